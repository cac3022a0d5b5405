// Commands on the exposures of the series (switching, synthetic copies, display,
// weights), mirror, flip and rotations, the series crop, and the commands that open
// tool windows, toggle docks and switch to full-screen viewing.

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/program_state.h"
#include "chain/post_processing.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/progress.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/raw/raw_module.h"
#include "io/result_writer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

#include <cmath>
#include <cstdio>

namespace {

// The flag decides how the exposure commands below react to an edit: when it is set they
// recalculate the HDR result at once, otherwise they only set the refresh-pending state on the
// preview.
bool realTime() { return CProgramState::instance()->m_bRealTimeMode.load(); }

void count(HDRMainWindow* window, const char* key)
{
    // Without a statistics object nothing is counted, so callers can count without a check of
    // their own.
    if (window->m_pStatistic)
        window->m_pStatistic->addValue(QLatin1String(key), 1);
}

// Runs a tool window modally (a dialog) or shows it (any other window).
void runWindow(QWidget* window)
{
    // A tool window that was not created arrives here as null, and its command then does nothing.
    if (!window)
        return;
    // exec() returns only when the dialog is closed, so a caller may read its outcome straight
    // afterwards. show() returns at once, and the caller goes on while the window is still open.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->exec();
    else
        window->show();
}

} // namespace

// ---------------------------------------------------------------- exposures

void HDRMainWindow::activateExposure(CExposure* pExposure, bool bActive)
{
    if (pExposure && m_pExposureSeries) {
        // The state has to be stored before the next line overwrites the old value of the flag.
        m_pExposureSeries->StoreCalculationState();
        pExposure->m_bActive = bActive;
        if (realTime()) {
            HDRProgressThread progress(1, getProgressWindowDelay());
            // Only a run that reports success is counted and shown; otherwise the display keeps
            // what it had. The update drops a selected exposure, so the view goes back to the
            // result of the series.
            if (m_pExposureSeries->CalcHDR(false)) {
                ++m_iHDRRuns;
                updateResultDisplay(false, true, false);
            }
        } else if (HDRImagePreview* view = App::previewOf(m_pImagePreview)) {
            view->setRefreshPending(true);
        }
    }
    // Runs on all paths, even for a null exposure or without a series, so the command ends in the
    // exposure stage either way.
    showWorkflowDocks(1);
}

// Lets the series create, change or remove a synthetic exposure and then compares the exposure
// count before and after to learn which kind of change it was. An exposure that is already
// synthetic and has a file path is also preprocessed again and the HDR result recalculated within
// the same progress display.
void HDRMainWindow::syntheticExposure(CExposure* pExposure)
{
    if (!m_pExposureSeries) {
        showWorkflowDocks(1);
        return;
    }
    const int before = m_pExposureSeries->GetExposureCount();
    // Evaluated before SetSyntheticExposure, because that call may change the very flag that is
    // tested here.
    const bool reprepare = pExposure && pExposure->m_bSynthetic && !pExposure->GetFilePath().isEmpty();
    int stages = 1;
    int delay = getProgressWindowDelay();
    if (reprepare) {
        const Document::SRawDevelopmentSettings& s = Document::RawDevelopmentSettings();
        // Two stages are the base, and each enabled step adds one. Alignment counts only if at
        // least one of its three parts is on too. With alignment and displacement on, optimizing
        // off and deghosting on, this gives 2 + 1 + 0 + 1 = 4.
        stages = 2 + ((s.bAlignment && (s.bAlignDisplacement || s.bAlignDetail || s.bAlignMicroDetails)) ? 1 : 0) +
                 (s.bOptimize ? 1 : 0) + (s.bDeGhost ? 1 : 0);
        delay = 0;
    }
    {
        // The inner block ends the progress display before the result is shown.
        HDRProgressThread progress(stages, delay);
        m_pExposureSeries->SetSyntheticExposure(pExposure, -1.0f, true, true);
        if (reprepare) {
            m_pExposureSeries->PreProcess(pExposure);
            if (m_pExposureSeries->CalcHDR(false))
                ++m_iHDRRuns;
        }
    }
    const int after = m_pExposureSeries->GetExposureCount();
    // An unchanged count means the exposure was changed in place, so a selected exposure stays on
    // view. After a change of the count the selection is dropped, since it could point at an
    // exposure that has left the series.
    updateResultDisplay(after == before, true, false);
    if (!realTime() && after != before)
        if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
            view->setRefreshPending(true);
    showWorkflowDocks(1);
}

void HDRMainWindow::deleteExposure(CExposure* pExposure)
{
    if (pExposure && m_pExposureSeries) {
        {
            HDRProgressThread progress(1, getProgressWindowDelay());
            // The selection is cleared before the removal, so that no later display code follows a
            // pointer to the removed exposure.
            if (m_pSelectedExposure == pExposure)
                m_pSelectedExposure = nullptr;
            m_pExposureSeries->RemoveExposure(pExposure, true, false);
        }
        // If that was the last exposure, updateResultDisplay finds an empty series, clears the
        // view and disables the result commands.
        updateResultDisplay(false, true, false);
        if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
            view->setRefreshPending(false);
    }
    showWorkflowDocks(1);
}

// Works as a toggle: a second call for the exposure whose colours are on view returns to the
// result. m_pSelectedExposure and m_bSelectedShowsColour together record what is shown, so a call
// while the weight map of the same exposure is on view switches to its colours instead.
void HDRMainWindow::displayExposureColour(CExposure* pExposure)
{
    if (pExposure) {
        if (m_pSelectedExposure == pExposure && m_bSelectedShowsColour) {
            showResultImage();
        } else {
            if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
                view->setImage(pExposure->GetPixmap(-1, -1));
            const QSize label = histogramLabelSize();
            showHistogramImage(pExposure, false, label.width(), label.height(), true);
            m_pSelectedExposure = pExposure;
            m_bSelectedShowsColour = true;
            // The EXIF dock follows the selected exposure; showResultImage later hands it the
            // master again.
            App::callMethod(m_pExifDock, "setExposure(CExposure*)", Q_ARG(CExposure*, pExposure));
        }
    }
    showWorkflowDocks(1);
}

// The counterpart of displayExposureColour with the flag reversed. For one exposure, colour
// followed by weight map switches the picture, and asking for the weight map once more returns to
// the result.
void HDRMainWindow::displayExposureWeightmap(CExposure* pExposure)
{
    if (pExposure) {
        if (m_pSelectedExposure == pExposure && !m_bSelectedShowsColour) {
            showResultImage();
        } else {
            if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
                view->setImage(pExposure->GetWeightMapPixmap(-1, -1));
            const QSize label = histogramLabelSize();
            showHistogramImage(pExposure, false, label.width(), label.height(), true);
            m_pSelectedExposure = pExposure;
            m_bSelectedShowsColour = false;
            App::callMethod(m_pExifDock, "setExposure(CExposure*)", Q_ARG(CExposure*, pExposure));
        }
    }
    showWorkflowDocks(1);
}

void HDRMainWindow::globalWeightChanged(CExposure* pExposure, float fGlobalWeight)
{
    if (pExposure && m_pExposureSeries) {
        // This looks at the old weight, so it must stay ahead of the assignment. A change from -1
        // to 0.5 leaves the preset alone, while one from 0.5 to 0.7 sets it back to index 0.
        if (pExposure->m_fGlobalWeight != -1.0f)
            App::callMethod(m_pExposureSeriesDock, "ResetPresetToIndex(int)", Q_ARG(int, 0));
        m_pExposureSeries->StoreCalculationState();
        pExposure->m_fGlobalWeight = fGlobalWeight;
        // When the series sees no need to recalculate, the command neither runs the calculation
        // nor marks the preview as pending.
        if (m_pExposureSeries->NeedsRecalculation(false)) {
            if (realTime()) {
                HDRProgressThread progress(1, getProgressWindowDelay());
                if (m_pExposureSeries->CalcHDR(false)) {
                    ++m_iHDRRuns;
                    // Here the selection is kept, so an exposure or weight map on view is redrawn
                    // with the new weight instead of giving way to the result.
                    updateResultDisplay(true, true, true);
                }
            } else if (HDRImagePreview* view = App::previewOf(m_pImagePreview)) {
                view->setRefreshPending(true);
            }
        }
    }
    showWorkflowDocks(1);
}

void HDRMainWindow::weightSliderUpdated() { showResultImage(); }

void HDRMainWindow::editExposureLatitude()
{
    MP_UI_SetHDREditMode(1);
    updateResultDisplay(false, true, false);
    // The visibility must be asked before showWorkflowDocks(1), which shows this dock and would
    // make the test fail each time. A hidden dock means the command comes from the post-processing
    // stage.
    if (!m_pExposureSeriesDock || !m_pExposureSeriesDock->isVisible())
        showResultImage();
    // Without a current chain getPostProcessedImageBuffer has nothing to return, and the chain is
    // no longer treated as the one being edited.
    m_pCurrentPostProcessing = nullptr;
    showWorkflowDocks(1);
    refreshCompareDock();
}

void HDRMainWindow::editWeightMaps() { editWeightMaps(true); }

// The argument is ignored, so both overloads act alike. Unlike editExposureLatitude, this leaves
// the docks and the current chain as they are.
void HDRMainWindow::editWeightMaps(bool)
{
    MP_UI_SetHDREditMode(1);
    updateResultDisplay(false, true, false);
    refreshCompareDock();
}

// ---------------------------------------------------------------- mirror, flip, rotations

namespace {

// The common frame of the four geometry commands. op is a plain function pointer, so the lambdas
// passed in cannot capture anything. The title comes in untranslated and is looked up here, which
// is why the callers mark their literals with QT_TRANSLATE_NOOP for the translation tools.
void transformSeries(HDRMainWindow* window, const char* title, const char* counter, int (*op)(CExposureSeries&))
{
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::registerStage(26, false);
        HDRProgressThread::setTitle(QCoreApplication::translate("HDRMainWindow", title));
        HDRProgressThread::setProgress(26, 0.01f);
        count(window, counter);
        // An absent or empty series skips only the operation itself; the click is still counted,
        // the progress still runs to its end and geometryClicked is still called.
        if (window->m_pExposureSeries && window->m_pExposureSeries->GetExposureCount() > 0)
            op(*window->m_pExposureSeries);
        HDRProgressThread::setProgress(26, 0.5f);
        HDRProgressThread::setProgress(26, 1.0f);
        // Called inside the block so that the progress display also covers the work that follows
        // the change of geometry.
        window->geometryClicked();
    }
}

} // namespace

void HDRMainWindow::Mirror()
{
    transformSeries(this, QT_TRANSLATE_NOOP("HDRMainWindow", "Bilddaten werden gespiegelt"), "m_iHMirrorClicked",
                    [](CExposureSeries& s) { return s.Mirror(); });
}

void HDRMainWindow::Flip()
{
    transformSeries(this, QT_TRANSLATE_NOOP("HDRMainWindow", "Bilddaten werden gespiegelt"), "m_iVMirrorClicked",
                    [](CExposureSeries& s) { return s.Flip(); });
}

void HDRMainWindow::RotateLeft()
{
    transformSeries(this, QT_TRANSLATE_NOOP("HDRMainWindow", "Bilddaten werden gedreht"), "m_iRotateLeftClicked",
                    [](CExposureSeries& s) { return s.RotateLeft(); });
}

void HDRMainWindow::RotateRight()
{
    transformSeries(this, QT_TRANSLATE_NOOP("HDRMainWindow", "Bilddaten werden gedreht"), "m_iRotateRightClicked",
                    [](CExposureSeries& s) { return s.RotateRight(); });
}

// ---------------------------------------------------------------- series crop

int HDRMainWindow::CalcCropRectCoordsFromCropData(SCropData* CropData, qint32* x1, qint32* x2, qint32* y1,
                                                  qint32* y2)
{
    // Each output may be null if the caller does not need it. The order is left, right, top,
    // bottom, as in the parameter list.
    const auto store = [&](qint32 l, qint32 r, qint32 t, qint32 b) {
        if (x1)
            *x1 = l;
        if (x2)
            *x2 = r;
        if (y1)
            *y1 = t;
        if (y2)
            *y2 = b;
    };
    // The outputs get a valid range even here, so a caller that ignores the code does not read
    // unset values.
    if (!CropData || !m_pExposureSeries) {
        store(0, 500, 0, 500);
        return -2;
    }
    const qint32 W = m_pExposureSeries->m_iWidth;
    const qint32 H = m_pExposureSeries->m_iHeight;
    // Fractions from outside are clamped before they are converted.
    const auto pixels = [](float fraction, qint32 size) {
        const double v = double(fraction) * double(size);
        // The negated comparison also catches NaN, which is false in any comparison and would
        // otherwise reach the conversion to an integer.
        if (!(v > 0.0))
            return qint32(0);
        // Fractions of a pixel are cut off: 0.25 of 6001 is 1500.25 and gives 1500. Values at or
        // beyond the size end at the size.
        return v >= double(size) ? size : qint32(std::trunc(v));
    };
    qint32 left = pixels(CropData->rect.x1, W);
    qint32 right = pixels(CropData->rect.x2, W);
    qint32 top = pixels(CropData->rect.y1, H);
    qint32 bottom = pixels(CropData->rect.y2, H);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, W);
    bottom = std::min(bottom, H);
    // Decided before the rectangle grows, so -9 reports that the requested crop was too small
    // although the outputs already hold the enlarged one. A rectangle with swapped edges has a
    // negative extent and also ends here.
    const int result = (right - left < 500 || bottom - top < 500) ? -9 : 0;
    // Each pass moves both edges out by one pixel until 500 is reached or the whole width is used.
    // With a width of 6000, 1000 to 1300 becomes 900 to 1400 after 100 passes. From 0 to 300 the
    // left edge cannot move, so the right one goes alone to 500. An odd start such as 301 ends at
    // 501.
    while (right - left < 500 && right - left < W) {
        left = std::max(left - 1, 0);
        right = std::min(right + 1, W);
    }
    while (bottom - top < 500 && bottom - top < H) {
        top = std::max(top - 1, 0);
        bottom = std::min(bottom + 1, H);
    }
    store(left, right, top, bottom);
    return result;
}

void HDRMainWindow::CropExposureSeriesFromCropData(SCropData* CropData)
{
    if (!CropData || !m_pExposureSeries)
        return;
    qint32 left = 0, right = 0, top = 0, bottom = 0;
    const int result = CalcCropRectCoordsFromCropData(CropData, &left, &right, &top, &bottom);
    if (result == -2)
        return;
    // This is a warning and not a refusal: after the message the enlarged rectangle is used.
    if (result == -9) {
        QString text = tr("Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst");
        // The source text has no placeholder, but a translation may contain one. Calling arg()
        // without a placeholder would make Qt print a warning.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(500);
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), text, QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.exec();
    }
    // Resize takes left, top, right, bottom, unlike the calculation above. If it answers anything
    // but zero, the synthetic exposures and the button stay as they are.
    if (m_pExposureSeries->Resize(left, top, right, bottom, true) != 0)
        return;
    m_pExposureSeries->UpdateSyntheticExposures();
    if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
        view->setPreviewModeButtonVisible(MP_UI_GetPreviewScalingFactor() < 1.0f);
}

// ---------------------------------------------------------------- tool windows and docks

namespace {

// The presets dock's tiles stop rendering while a modal tool uses the engine. fn
// answers true when what it did has refreshed the tiles already.
template <typename Fn>
void withPresetsPaused(HDRMainWindow* window, Fn fn)
{
    QDockWidget* presets = window->m_pPresetsDockWidget;
    // The visibility is asked here and again after fn, because the tool may have changed the
    // workflow stage and with it the dock.
    if (presets && presets->isVisible())
        App::callMethod(presets, "stopPreviewRendering()");
    const bool refreshed = fn();
    if (!refreshed && presets && presets->isVisible())
        App::callMethod(presets, "refreshPreviews(bool)", Q_ARG(bool, true));
}

} // namespace

void HDRMainWindow::statistic() { runWindow(m_pStatisticWindow); }

void HDRMainWindow::benchmark()
{
    count(this, "m_iBenchmarkOpened");
    runWindow(m_pBenchmarkWindow);
}

void HDRMainWindow::about()
{
    count(this, "m_iAboutOpened");
    runWindow(m_pAboutWindow);
}

void HDRMainWindow::sequencePlayer()
{
    count(this, "m_iSequencePlayerOpened");
    withPresetsPaused(this, [this] {
        runWindow(m_pSequencePlayer);
        // False tells withPresetsPaused that the tiles have not been refreshed yet.
        return false;
    });
}

void HDRMainWindow::panoramaView()
{
    count(this, "m_iPanoramaViewerOpened");
    withPresetsPaused(this, [this] {
        runWindow(m_pPanoramaView);
        return false;
    });
}

void HDRMainWindow::OnCompareWindowAct()
{
    if (m_pCompareDock)
        m_pCompareDock->setVisible(compareWindowAct->isChecked());
}

// The way back from the dock to the action. If the action stayed ticked, the next click would only
// untick it and hide a dock that is already closed.
void HDRMainWindow::OnCompareWindowClosed() { compareWindowAct->setChecked(false); }

void HDRMainWindow::OnTimelineWindowAct()
{
    if (m_pTimelineDock)
        m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
}

void HDRMainWindow::OnTimelineWindowClosed() { timelineWindowAct->setChecked(false); }

void HDRMainWindow::showInfoClicked()
{
    // A disabled action hides the dock even while it is still ticked.
    m_pInfoDockWidget->setVisible(showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::infoDockClosed() { showInfoAct->setChecked(false); }

void HDRMainWindow::showExifClicked()
{
    // Only opening counts as a view, not the click that hides the dock.
    if (showExifAct->isChecked())
        count(this, "m_iExifViewed");
    if (m_pExifDock)
        m_pExifDock->setVisible(showExifAct->isChecked());
}

void HDRMainWindow::exifDockClosed() { showExifAct->setChecked(false); }

void HDRMainWindow::showHistogramClicked()
{
    // Two actions control this dock, and sender() tells which one was clicked so that the other
    // can be brought into line. A call that comes from neither of them does nothing.
    QAction* from = qobject_cast<QAction*>(sender());
    QAction* other = nullptr;
    if (from == showHistogramAct)
        other = showHistogramMenuAct;
    else if (from == showHistogramMenuAct)
        other = showHistogramAct;
    else
        return;
    // Blocked so that ticking the second action does not set off its own handlers. The earlier
    // blocking state is put back instead of simply unblocking.
    const bool blocked = other->blockSignals(true);
    other->setChecked(from->isChecked());
    other->blockSignals(blocked);
    if (m_pHistogramDock)
        m_pHistogramDock->setVisible(from->isChecked());
}

void HDRMainWindow::histogramDockClosed()
{
    showHistogramAct->setChecked(false);
    showHistogramMenuAct->setChecked(false);
}

namespace {

QWidget* fullscreenWidget(HDRMainWindow* w, int i)
{
    // The position in this table is also the index into m_abVisibleBeforeFullscreen, so entering
    // and leaving must see the same order. A new entry also needs a larger array and larger bounds
    // in both loops. Entries may be null.
    QWidget* widgets[10] = {w->m_pExposureSeriesDock, w->m_pHDROperatorDock, w->m_pPresetsDockWidget,
                            w->m_pPostProcessingDockWidget, w->m_pHistogramDock, w->m_pExifDock,
                            w->m_pInfoDockWidget, w->toolBar, w->m_pCompareDock, w->m_pTimelineDock};
    return widgets[i];
}

} // namespace

void HDRMainWindow::showFullscreenClicked()
{
    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    // These stay disabled in full-screen mode, so that they cannot change a dock whose visibility
    // has been saved for the return.
    QAction* guarded[6] = {postProcessingAct, showInfoAct, showExifAct, showHistogramAct, showHistogramMenuAct,
                           restoreDefaultWindowStateAct};
    if (showFullscreenAct->isChecked()) {
        // Saved before showFullScreen(), after which the geometry would be that of the full
        // screen.
        m_rectNormalGeometry = QMainWindow::geometry();
        m_bWasMaximized = isMaximized();
        showFullScreen();
        // toggle() would switch an active fit mode off, hence the test.
        if (view && !view->m_pFitButton->isChecked())
            view->m_pFitButton->toggle();
        for (int i = 0; i < 10; ++i) {
            QWidget* widget = fullscreenWidget(this, i);
            // The visibility has to be recorded before hide() changes it.
            m_abVisibleBeforeFullscreen[i] = widget && widget->isVisible();
            if (widget)
                widget->hide();
        }
        for (QAction* action : guarded)
            action->setEnabled(false);
    } else {
        setGeometry(m_rectNormalGeometry);
        if (m_bWasMaximized)
            showMaximized();
        else
            showNormal();
        if (view)
            view->m_pActualSizeButton->click();
        for (int i = 0; i < 10; ++i)
            if (QWidget* widget = fullscreenWidget(this, i))
                widget->setVisible(m_abVisibleBeforeFullscreen[i]);
        for (QAction* action : guarded)
            action->setEnabled(true);
    }
}

bool HDRMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Swallowing the wheel keeps a combo box from changing its value when the user scrolls across
    // it.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched))
        return true;
    if (showFullscreenAct && showFullscreenAct->isChecked() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // The action is unticked first, because showFullscreenClicked reads its state to choose
        // between entering and leaving. setChecked() does not emit triggered, so the handler is
        // called directly.
        showFullscreenAct->setChecked(false);
        showFullscreenClicked();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void HDRMainWindow::presetCombineClicked()
{
    // Hold and release must stay paired around the window.
    holdPresetsDockRefresh();
    runWindow(m_pPresetCombineWindow);
    releasePresetsDockRefresh();
}

void HDRMainWindow::frameColorClicked(bool bAmbient)
{
    frameColorAct->setText(bAmbient ? tr("Rahmenfarbe: Ambient") : tr("Rahmenfarbe: Graukarte"));
}

void HDRMainWindow::properties()
{
    // Without its pages the options window would open empty.
    if (!m_pOptionsWindow || !m_bOptionsPagesBuilt)
        return;
    count(this, "m_iOptionsOpened");
    m_pOptionsWindow->exec();
    // Closing the options without applying them ends here, after the visit has been counted.
    if (!m_pExposureSeries || !m_pOptionsWindow->wasApplied())
        return;
    App::callMethod(this, "cleanUndoStore(bool)", Q_ARG(bool, false));
    {
        HDRProgressThread progress(1, getProgressWindowDelay());
        m_pExposureSeries->NeedsRecalculation(true);
        if (m_pExposureSeries->CalcHDR(false))
            ++m_iHDRRuns;
    }
    // In the exposure stage showing the new HDR result is enough. In the post-processing stage the
    // chain has to run again on it, which follows below.
    if (!isPostProcessingStage()) {
        updateResultDisplay(true, true, false);
        return;
    }
    // Declared before the progress object and therefore destroyed after it; the guard covers the
    // method to its end.
    App::CChainRunGuard running(this);
    HDRProgressThread progress(3, getProgressWindowDelay());
    // The chain is remembered before the member is cleared, so that it can be rerun directly when
    // there is no presets dock to refresh.
    CPostProcessing* chain = m_pCurrentPostProcessing;
    m_pCurrentPostProcessing = nullptr;
    if (m_pPresetsDockWidget)
        App::callMethod(m_pPresetsDockWidget, "refreshPreviews(bool)", Q_ARG(bool, true));
    else if (chain)
        updatePostProcessing(chain, nullptr, false);
    if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
        view->setRefreshPending(false);
}

void HDRMainWindow::help()
{
    // Built from the current directory, not from the place of the executable. With the directory
    // /opt/app and the locale de this gives /opt/app/help/tavrinhelp2_de.pdf.
    const QString path = QDir::currentPath() + QStringLiteral("/help/") + QStringLiteral("tavrin") +
                         QStringLiteral("help%1_").arg(2) + CProgramState::instance()->m_strLocale +
                         QStringLiteral(".pdf");
    count(this, "m_iHelpOpened");
    std::printf("Öffne: %s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool HDRMainWindow::rawDevelopment()
{
    bool confirmed = false;
    if (m_pRAWDevelopmentWindow) {
        runWindow(m_pRAWDevelopmentWindow);
        // Read only after the window has run. A window that never set the property yields an
        // invalid value, which counts as not confirmed.
        confirmed = m_pRAWDevelopmentWindow->property("confirmed").toBool();
    }
    std::printf("rawDevelopment: %d\n", confirmed ? 1 : 0);
    std::fflush(stdout);
    return confirmed;
}

void HDRMainWindow::rawModule()
{
    // The undo point has to be saved before the raw window opens, while the old state still
    // exists.
    if (m_pOptionsWindow && m_pOptionsWindow->isAutoUndoBeforeRawDevelopment()) {
        App::callMethod(this, "saveUndoPoint()");
        App::callMethod(this, "cleanUndoStore(bool)", Q_ARG(bool, true));
    }
    count(this, "m_iRawWindowOpened");
    MP_UI_FreeTempBuffer();
    // Toggled only while the mode is off, since a toggle would otherwise switch it off.
    if (!CProgramState::instance()->m_bPreviewMode)
        if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
            view->m_pPreviewModeButton->toggle();
    // Lets the events already waiting, such as repaints, be handled before the raw window takes
    // over.
    QCoreApplication::processEvents();
    withPresetsPaused(this, [this] {
        // Applied values end in the recalculation after a geometry change, which in
        // the post-processing stage has just refreshed the tiles and rerun the
        // chain: a second refresh would only run the highlighted tile again.
        if (auto* dialog = qobject_cast<CRawModule*>(m_pRawModule))
            return dialog->Exec() && m_pExposureSeries && isPostProcessingStage();
        // Reached when the window is of another class or null, which runWindow accepts.
        runWindow(m_pRawModule);
        return false;
    });
}

void HDRMainWindow::showWelcomeWindow()
{
    if (m_iWelcomeShown == 1)
        return;
    // Set even without a window, so a later call returns at once.
    m_iWelcomeShown = 1;
    if (m_pWelcomeWindow) {
        // Set before show(), because Qt does not apply a new modality to a window that is already
        // visible.
        m_pWelcomeWindow->setWindowModality(Qt::NonModal);
        m_pWelcomeWindow->show();
    }
}
