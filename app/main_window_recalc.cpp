// Recalculation: every change that affects the picture becomes a merge of the series
// and, in the post-processing stage, a run of the current chain, each inside one
// progress scope, ending with the result in the preview.

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/program_state.h"
#include "chain/post_processing.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "document/raw_adjust.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/progress.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QTimer>
#include <QCoreApplication>

namespace {

// Keeps the presets dock's tile timer stopped while main-window calculations run;
// nested holds stop it once and start it once.
unsigned g_iPresetsRefreshHold = 0;

// Scope form of the hold, so each early return in a method still gives it back. Copying is deleted
// because a second destructor would release a hold that was taken only once. The window must
// outlive the object.
class CPresetsHold {
public:
    explicit CPresetsHold(HDRMainWindow* window) : m_window(window) { m_window->holdPresetsDockRefresh(); }
    ~CPresetsHold() { m_window->releasePresetsDockRefresh(); }
    CPresetsHold(const CPresetsHold&) = delete;
    CPresetsHold& operator=(const CPresetsHold&) = delete;

private:
    HDRMainWindow* m_window;
};

// Reads the flag afresh on each call, so two calls in one method can differ if the mode is
// switched while a calculation runs in between.
bool realTime() { return CProgramState::instance()->m_bRealTimeMode.load(); }

// The progress of a chain run for the main view: its stages, message and title.
void chainProgressPreamble()
{
    // The callers open their HDRProgressThread before they come here, so the stages, message and
    // title go to a scope that already exists.
    for (int stage : {5, 12, 13})
        HDRProgressThread::registerStage(stage, false);
    HDRProgressThread::message(5, QCoreApplication::translate("HDRMainWindow", "Berechne Post Processing"), 0);
    HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Tonemapping")));
}

// Either flag asks for a run. After a run updateCurrentPostProcessing clears m_bEdited;
// m_bNeedsRecalc is only read here.
bool chainEdited(const CPostProcessing* chain) { return chain->m_bEdited || chain->m_bNeedsRecalc; }

// Gives null when the dock is missing or is of another class, so the result has to be tested
// before use.
HDRPostProcessingDockWidget* postDock(QDockWidget* dock) { return qobject_cast<HDRPostProcessingDockWidget*>(dock); }

} // namespace

// ---------------------------------------------------------------- helpers

int HDRMainWindow::getProgressWindowDelay() const
{
    // The size of the current picture decides the delay: up to the preview size in megapixels it
    // is 500, above it 0. With a preview size of 2, a picture of 1500 x 1000 has 1.5 megapixels
    // and gets 500, while 6000 x 4000 has 24 and gets 0. Without a series the answer is 0.
    if (!m_pExposureSeries)
        return 0;
    // A negative size is raised to 0 before the cast, since it would otherwise turn into a huge
    // unsigned number.
    const unsigned width = static_cast<unsigned>(std::max(0, m_pExposureSeries->CurrentWidth()));
    const unsigned height = static_cast<unsigned>(std::max(0, m_pExposureSeries->CurrentHeight()));
    // Widening to double before the multiplication keeps the pixel count of a very large picture
    // from overflowing.
    const double megapixels = double(width) * double(height) / 1000000.0;
    return megapixels <= double(MP_UI_GetPreviewSize()) ? 500 : 0;
}

void HDRMainWindow::holdPresetsDockRefresh()
{
    // Tested before the count goes up, so only the outermost hold stops the timer. Two nested
    // holds count 0, 1, 2 and back to 1, 0, with one stop at the start and one start at the end.
    if (g_iPresetsRefreshHold == 0 && m_pPresetsDockWidget)
        App::callMethod(m_pPresetsDockWidget, "stopPreviewTimer()");
    ++g_iPresetsRefreshHold;
}

void HDRMainWindow::releasePresetsDockRefresh()
{
    // The count is unsigned: taking one from 0 would wrap to a huge value, and the timer would
    // then not start again.
    if (g_iPresetsRefreshHold > 0)
        --g_iPresetsRefreshHold;
    if (g_iPresetsRefreshHold == 0 && m_pPresetsDockWidget)
        App::callMethod(m_pPresetsDockWidget, "startPreviewTimer(int)", Q_ARG(int, 20));
}

void HDRMainWindow::refreshCompareDock()
{
    // The comparison is refreshed only while the operator dock or the post-processing dock is
    // visible.
    const bool shown = (m_pHDROperatorDock && m_pHDROperatorDock->isVisible()) ||
                       (m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isVisible());
    if (!shown || !m_pCompareDock)
        return;
    bool refreshed = false;
    const int index = App::methodIndex(m_pCompareDock, "Refresh()");
    // The direct connection runs the method at once in this thread, which is what makes its return
    // value available on the next line. If the dock has no such method, refreshed stays false and
    // nothing is printed.
    if (index >= 0)
        m_pCompareDock->metaObject()->method(index).invoke(m_pCompareDock, Qt::DirectConnection,
                                                           Q_RETURN_ARG(bool, refreshed));
    if (refreshed) {
        std::printf("m_pCompareDock->Refresh()\n");
        std::fflush(stdout);
    }
}

void HDRMainWindow::showHistogramImage(IExposure* exposure, bool chainResult, int width, int height, bool intoDock)
{
    // The histogram dock's channel switches; all on while there is no such dock.
    bool channels[5] = {true, true, true, true, false};
    // A property that the dock does not offer leaves its default in place: luminance and the three
    // colours on, cumulative off.
    if (m_pHistogramDock) {
        const char* names[5] = {"luminance", "red", "green", "blue", "cumulative"};
        for (int i = 0; i < 5; ++i) {
            const QVariant v = m_pHistogramDock->property(names[i]);
            if (v.isValid())
                channels[i] = v.toBool();
        }
    }
    QPixmap picture, icon;
    // A given exposure takes precedence over the chain result. If there is neither an exposure nor
    // a result buffer, both pixmaps stay null: the null picture is still passed on, but the action
    // keeps its old icon.
    if (exposure) {
        picture = exposure->GetHistogramPixmap(width, height, channels[0], channels[1], channels[2], channels[3],
                                               channels[4]);
        // The icon is drawn separately at 32 x 28 instead of being scaled down from the large
        // picture.
        icon = exposure->GetHistogramPixmap(32, 28, channels[0], channels[1], channels[2], channels[3], channels[4]);
    } else if (chainResult && CPostProcessing::GetResultBuffer()) {
        picture = CPostProcessing::GetResultHistogramPixmap(width, height, channels[0], channels[1], channels[2],
                                                            channels[3], channels[4]);
        icon = CPostProcessing::GetResultHistogramPixmap(32, 28, channels[0], channels[1], channels[2], channels[3],
                                                         channels[4]);
    }
    // With intoDock set and no histogram dock, no picture is shown anywhere; the main view is not
    // used as a substitute, though the action's icon is still renewed.
    if (intoDock) {
        if (m_pHistogramDock)
            App::callMethod(m_pHistogramDock, "setHistogramPixmap(QPixmap)", Q_ARG(QPixmap, picture));
    } else if (HDRImagePreview* view = App::previewOf(m_pImagePreview)) {
        view->setImage(picture);
    }
    if (!icon.isNull())
        showHistogramAct->setIcon(QIcon(icon));
}

// Puts the histogram into the main view in place of the picture. Before the post-processing stage
// it belongs to the selected exposure, or to the series if none is selected; in that stage it
// comes from the buffer of the last chain run.
void HDRMainWindow::showHistogram()
{
    if (!m_pExposureSeries)
        return;
    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    if (!isPostProcessingStage()) {
        // The cast gives both branches of the conditional the common type IExposure, which
        // showHistogramImage accepts.
        showHistogramImage(m_pSelectedExposure ? static_cast<IExposure*>(m_pSelectedExposure) : m_pExposureSeries,
                           false, -1, -1, false);
    } else {
        if (!m_pCurrentPostProcessing)
            return;
        showHistogramImage(nullptr, true, m_pExposureSeries->CurrentWidth(), m_pExposureSeries->CurrentHeight(),
                           false);
    }
    if (view)
        view->setHistogramShown(true);
}

// Renews the dock's histogram at label size, and then the large one if the main view is showing a
// histogram at the moment. Call it after the data has changed; it calculates no merge and no chain
// itself.
void HDRMainWindow::updateHistogram()
{
    if (!m_pExposureSeries)
        return;
    const QSize label = histogramLabelSize();
    if (!isPostProcessingStage()) {
        showHistogramImage(m_pSelectedExposure ? static_cast<IExposure*>(m_pSelectedExposure) : m_pExposureSeries,
                           false, label.width(), label.height(), true);
    } else if (m_pCurrentPostProcessing) {
        showHistogramImage(nullptr, true, label.width(), label.height(), true);
    }
    if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
        if (view->m_bHistogramShown)
            showHistogram();
}

namespace {

// The main view's run of a chain over a source picture (P: the preview buffer).
void runMainViewChain(HDRMainWindow* window, CPostProcessing* chain, bool preview, const RGB48* source, QSize size,
                      bool show)
{
    // The order is fixed: the chain gets its series, the shared buffer is filled, then the chain
    // processes it. Buffer and result are reached through static calls and so are not tied to one
    // chain; the result has to be fetched before another chain runs.
    CExposureSeries* series = window->m_pExposureSeries;
    chain->SetExposureSeries(series);
    // Source and target size are the same here, unlike for a tile. If the buffer can't be set up,
    // nothing runs, the run counter stays as it is and the view keeps its old picture.
    if (!CPostProcessing::InitBuffer(source, size, size, preview))
        return;
    // The chain is told the series' own width and height, even when the buffer holds the smaller
    // preview picture.
    chain->Process(series->m_iWidth, series->m_iHeight, preview);
    ++window->m_iMainChainRuns;
    if (!show)
        return;
    if (HDRImagePreview* view = App::previewOf(window->m_pImagePreview))
        view->setImage(CPostProcessing::GetResultPixmap(true, preview));
    // Without a histogram dock 256 x 128 stands in for its size; showHistogramImage then renews
    // only the action's icon.
    const QSize label = window->m_pHistogramDock ? window->m_pHistogramDock->size() : QSize(256, 128);
    window->showHistogramImage(nullptr, true, label.width(), label.height(), true);
    window->updateWindowTitle();
}

// The run of a chain for a preset tile, at the tile label's size.
void runTileChain(HDRMainWindow* window, CPostProcessing* chain, HDRPresetGroupBox* tile, const RGB48* source,
                  QSize size)
{
    // This cast does not adjust the pointer, so it relies on the QObject part lying at the very
    // start of the group box object.
    auto* tileObject = reinterpret_cast<QObject*>(tile);
    QSize box = size;
    // A tile without a previewSize property is calculated at the size of the source picture.
    if (tileObject) {
        const QVariant v = tileObject->property("previewSize");
        if (v.isValid())
            box = v.toSize();
    }
    chain->SetExposureSeries(window->m_pExposureSeries);
    if (!CPostProcessing::InitBuffer(source, size, box, true))
        return;
    // A tile run is flagged as a preview run even when the caller passes the full picture as its
    // source.
    chain->Process(window->m_pExposureSeries->m_iWidth, window->m_pExposureSeries->m_iHeight, true);
    ++window->m_iTileChainRuns;
    if (tileObject)
        App::callMethod(tileObject, "updatePreviewPixmap()");
}

} // namespace

// ---------------------------------------------------------------- project state

void HDRMainWindow::refreshPreviewOnce()
{
    // The first result is fitted to the screen once. The flag is cleared only after the fit, so a
    // call that finds no view, or comes in batch mode, leaves it for a later one.
    if (MP_UI_GetBatchMode() || !m_bFirstResult)
        return;
    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    if (!view)
        return;
    view->fitToScreenAndCheck();
    m_bFirstResult = false;
}

// ---------------------------------------------------------------- series and merge

bool HDRMainWindow::ensureExposureSeries()
{
    // Creates the series if there is none and in any case copies the operator settings from the
    // dock into it. The result is false only if the RAW development step was shown and returned
    // false; the series exists afterwards even then.
    bool confirmed = true;
    if (!m_pExposureSeries) {
        if (MP_UI_GetRawDevelopment() == 1 && m_pRAWDevelopmentWindow &&
            m_pRAWDevelopmentWindow->property("showAlways").toBool())
            confirmed = rawDevelopment();
        // Done only when a series is about to be created, and after the RAW development step, so
        // the dock takes over what was chosen there.
        if (m_pHDROperatorDock)
            App::callMethod(m_pHDROperatorDock, "takeDeGhostFromRAWDevelopment()");
        m_pExposureSeries = new CExposureSeries;
    }
    if (m_pHDROperatorDock) {
        QString kernel;
        const int index = App::methodIndex(m_pHDROperatorDock, "getOperatorKernel()");
        if (index >= 0) {
            m_pHDROperatorDock->metaObject()->method(index).invoke(m_pHDROperatorDock, Qt::DirectConnection,
                                                                   Q_RETURN_ARG(QString, kernel));
            // If the dock does not have the method, the series keeps the kernel it already had.
            m_pExposureSeries->m_strOperatorKernel = kernel;
        }
        // The dock gets the address of the first element and writes straight into the array of the
        // series, so the values are in place when the call returns.
        App::callMethod(m_pHDROperatorDock, "getOperatorParameters(float*)",
                        Q_ARG(float*, &m_pExposureSeries->m_afOperatorParams[0][0]));
    }
    return confirmed;
}

// Answers a change in the operator dock. With real-time mode on, a needed merge runs at once; with
// it off, the view is only marked as waiting for a refresh.
void HDRMainWindow::operatorUpdated()
{
    if (m_pExposureSeries) {
        // The state is stored before ensureExposureSeries overwrites kernel and parameters, so
        // what is kept is the state before the change.
        m_pExposureSeries->StoreCalculationState();
        ensureExposureSeries();
        if (m_pExposureSeries->NeedsRecalculation(false)) {
            if (realTime()) {
                HDRProgressThread progress(1, getProgressWindowDelay());
                if (m_pExposureSeries->CalcHDR(false)) {
                    ++m_iHDRRuns;
                    updateResultDisplay(m_pSelectedExposure && !m_bSelectedShowsColour, true, true);
                }
            }
            // Asked again after the merge instead of with an else, so that real-time mode switched
            // off during the merge also leaves the view marked.
            if (!realTime())
                if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
                    view->setRefreshPending(true);
        }
    }
    showWorkflowDocks(2);
}

// Like operatorUpdated, but without asking whether a merge is needed, and with a forced one. The
// ghost removal methods end here, because they change weights while kernel and parameters may be
// the same as before.
void HDRMainWindow::operatorUpdatedForced()
{
    if (m_pExposureSeries) {
        m_pExposureSeries->StoreCalculationState();
        ensureExposureSeries();
        if (realTime()) {
            HDRProgressThread progress(1, getProgressWindowDelay());
            if (m_pExposureSeries->CalcHDR(true)) {
                ++m_iHDRRuns;
                updateResultDisplay(m_pSelectedExposure && !m_bSelectedShowsColour, true, true);
            }
        } else if (HDRImagePreview* view = App::previewOf(m_pImagePreview)) {
            view->setRefreshPending(true);
        }
    }
    showWorkflowDocks(2);
}

void HDRMainWindow::previewModeToggled(bool bEnabled)
{
    App::CChainRunGuard running(this);
    CPresetsHold hold(this);
    // Switched first, so that the delay, the merge and the picture sizes below are all taken with
    // the new mode in force. Without exposures this switch is the only effect.
    CProgramState::instance()->m_bPreviewMode = bEnabled;
    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    if (m_pExposureSeries && m_pExposureSeries->GetExposureCount() > 0) {
        // Read once, so that progress, calculation and display follow the same branch to the end.
        const bool chainStage = m_pCurrentPostProcessing && isPostProcessingStage();
        {
            HDRProgressThread progress(chainStage ? 4 : 1, getProgressWindowDelay());
            // The return value is dropped; the call is made for its effect on the series ahead of
            // the unforced merge in the next line.
            m_pExposureSeries->NeedsRecalculation(true);
            if (m_pExposureSeries->CalcHDR(false))
                ++m_iHDRRuns;
            if (chainStage) {
                chainProgressPreamble();
                // Runs without showing anything, since the result is put into the view further
                // down, once the progress scope has closed.
                runMainViewChain(this, m_pCurrentPostProcessing, false, m_pExposureSeries->CurrentImage(),
                                 QSize(m_pExposureSeries->CurrentWidth(), m_pExposureSeries->CurrentHeight()), false);
                refreshCompareDock();
                App::callMethod(m_pPostProcessingDockWidget, "updateRadar(float,float)", Q_ARG(float, -1.0f),
                                Q_ARG(float, -1.0f));
            }
        }
        if (chainStage) {
            if (view)
                view->setImage(CPostProcessing::GetResultPixmap(true, false));
            const QSize label = histogramLabelSize();
            showHistogramImage(nullptr, true, label.width(), label.height(), true);
        } else {
            updateResultDisplay(true, true, true);
        }
        if (view) {
            view->setRefreshPending(false);
            view->actualSizeClicked();
        }
        App::callMethod(m_pHDROperatorDock, "updateDynamicLabel()");
    }
}

// Switching on catches up on what is waiting by way of refreshClicked, which also clears the
// view's mark. Switching off only clears the mark.
void HDRMainWindow::realTimeModeToggled(bool bEnabled)
{
    CProgramState::instance()->m_bRealTimeMode = bEnabled;
    if (bEnabled)
        refreshClicked();
    else if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
        view->setRefreshPending(false);
}

// Before the post-processing stage this is a merge, and only if the view has its refresh enabled.
// In that stage it is one run of the current chain, whatever the real-time mode.
void HDRMainWindow::refreshClicked()
{
    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    if (!isPostProcessingStage()) {
        if (m_pExposureSeries && m_pExposureSeries->GetExposureCount() > 0 && view && view->isRefreshEnabled()) {
            {
                HDRProgressThread progress(1, getProgressWindowDelay());
                if (m_pExposureSeries->CalcHDR(false))
                    ++m_iHDRRuns;
            }
            updateResultDisplay(true, true, true);
        }
    } else {
        const bool before = CProgramState::instance()->m_bRealTimeMode.load();
        // updateCurrentPostProcessing does no run while real-time mode is off, so the mode is
        // switched on for this one call and then put back. With the mode off it goes from false to
        // true, the chain runs, and it returns to false.
        CProgramState::instance()->m_bRealTimeMode = true;
        // Without this mark a chain that has not been edited would be passed over.
        if (m_pCurrentPostProcessing)
            m_pCurrentPostProcessing->m_bForceRecalc = true;
        updateCurrentPostProcessing();
        CProgramState::instance()->m_bRealTimeMode = before;
        // updateCurrentPostProcessing leaves this mark alone, so it is taken back here; otherwise
        // later updates would go on running an unedited chain.
        if (m_pCurrentPostProcessing)
            m_pCurrentPostProcessing->m_bForceRecalc = false;
    }
    if (view) {
        view->setKeepRefreshState(false);
        view->setRefreshPending(false);
    }
}

void HDRMainWindow::showLimitsClicked()
{
    if (!m_pExposureSeries)
        return;
    App::CChainRunGuard running(this);
    updateResultDisplay(true, !isPostProcessingStage(), false);
    if (!isPostProcessingStage())
        return;
    HDRProgressThread progress(3, getProgressWindowDelay());
    chainProgressPreamble();
    CPostProcessing* chain = m_pCurrentPostProcessing;
    // Forgetting the current chain makes updatePostProcessing see the next one as new and run it,
    // even if it is the same chain. Its pointer is kept in a local for the case without a presets
    // dock.
    m_pCurrentPostProcessing = nullptr;
    if (m_pPresetsDockWidget)
        App::callMethod(m_pPresetsDockWidget, "refreshPreviews(bool)", Q_ARG(bool, true));
    else if (chain)
        updatePostProcessing(chain, nullptr, false);
    if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
        view->setRefreshPending(false);
}

void HDRMainWindow::showHeatmapClicked()
{
    (void)MP_UI_GetHeatmap();
    if (!m_pExposureSeries)
        return;
    // Half the usual delay: 250 instead of 500 for a small picture, still 0 for a large one.
    HDRProgressThread progress(1, getProgressWindowDelay() / 2);
    m_pExposureSeries->NeedsRecalculation(true);
    if (m_pExposureSeries->CalcHDR(false))
        ++m_iHDRRuns;
    updateResultDisplay(true, !isPostProcessingStage() || showFullscreenAct->isChecked(), true);
}

// Resets both crop windows, forces a merge and, in the post-processing stage, lets the chain run
// on the new picture. rawDevelopSeries also ends here, since new RAW data needs the same steps.
void HDRMainWindow::geometryClicked()
{
    if (!m_pExposureSeries)
        return;
    App::CChainRunGuard running(this);
    for (QWidget* crop : {m_pCropWindow, m_pCropWindowSeries})
        App::callMethod(crop, "Reset()");
    const bool chainStage = isPostProcessingStage();
    HDRProgressThread progress(chainStage ? 4 : 1, getProgressWindowDelay());
    m_pExposureSeries->NeedsRecalculation(true);
    if (m_pExposureSeries->CalcHDR(true))
        ++m_iHDRRuns;
    updateResultDisplay(true, !chainStage, true);
    if (chainStage) {
        chainProgressPreamble();
        CPostProcessing* chain = m_pCurrentPostProcessing;
        // Cleared so that the chain does not count as already shown: its last result belongs to
        // the picture before this merge.
        m_pCurrentPostProcessing = nullptr;
        if (m_pPresetsDockWidget)
            App::callMethod(m_pPresetsDockWidget, "refreshPreviews(bool)", Q_ARG(bool, true));
        else if (chain)
            updatePostProcessing(chain, nullptr, false);
        if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
            view->setRefreshPending(false);
    }
}

// ---------------------------------------------------------------- chains

void HDRMainWindow::postProcessing()
{
    // Clicking the action while it is checked unchecks it. The stage is already open then, so the
    // check mark is restored and only the docks are brought up, without a new calculation.
    if (sender() == postProcessingAct && !postProcessingAct->isChecked()) {
        showWorkflowDocks(3);
        postProcessingAct->setChecked(true);
        return;
    }
    MP_UI_SetHDREditMode(0);
    const int heatmap = MP_UI_GetHeatmap();
    // With real-time mode off a merge may still be waiting, and the chain works on the merged
    // picture, so it is caught up first. Within the stage refreshClicked would run the chain
    // instead, hence the second condition.
    if (!realTime() && !isPostProcessingStage())
        refreshClicked();
    if (!m_pExposureSeries)
        return;
    if (heatmap) {
        HDRProgressThread progress(1, getProgressWindowDelay());
        m_pExposureSeries->NeedsRecalculation(true);
        if (m_pExposureSeries->CalcHDR(true)) {
            ++m_iHDRRuns;
            updateResultDisplay(false, true, false);
        }
    }
    // The stage first: the chain's result is what the view shows from now on.
    App::CChainRunGuard running(this);
    showWorkflowDocks(3);
    {
        HDRProgressThread progress(3, getProgressWindowDelay());
        chainProgressPreamble();
        if (m_pPresetsDockWidget) {
            App::callMethod(m_pPresetsDockWidget, "refreshPreviews(bool)", Q_ARG(bool, true));
        } else {
            // Without preset tiles the window's own chain is the one the dock edits.
            if (!m_pOwnPostProcessing)
                m_pOwnPostProcessing = new CPostProcessing;
            // The window's chain is created once and used again on later visits, so its settings
            // last.
            updatePostProcessing(m_pOwnPostProcessing, nullptr, false);
        }
        if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
            view->setRefreshPending(false);
        if (m_pExifDock && m_pExposureSeries)
            App::callMethod(m_pExifDock, "setExposure(CExposure*)", Q_ARG(CExposure*, m_pExposureSeries->m_pMaster));
        showWorkflowDocks(3);
        refreshCompareDock();
        App::callMethod(m_pPostProcessingDockWidget, "updateRadar(float,float)", Q_ARG(float, -1.0f),
                        Q_ARG(float, -1.0f));
    }
}

// Entry for choosing a chain for the view: it sets up docks and progress and leaves the work to
// the overload with bPreview. A null chain only brings up the docks and clears the refresh mark.
void HDRMainWindow::updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox)
{
    App::CChainRunGuard running(this);
    CPresetsHold hold(this);
    showWorkflowDocks(3);
    if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
        view->setRefreshPending(false);
    if (!pPostProcessing)
        return;
    HDRProgressThread progress(3, getProgressWindowDelay());
    chainProgressPreamble();
    // The forced run also covers the tile, if there is one. The overload clears the mark again at
    // its end.
    if (!realTime())
        pPostProcessing->m_bForceRecalc = true;
    updatePostProcessing(pPostProcessing, pPresetGroupBox, false);
}

// Decides between tile and main view. Preview with a tile and no force calculates the tile alone.
// Force with a tile calculates the tile and then the view. Otherwise only the view is served, and
// only if the chain is not already the current one.
void HDRMainWindow::updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox,
                                         bool bPreview)
{
    App::CChainRunGuard running(this);
    CPresetsHold hold(this);
    if (pPostProcessing && m_pExposureSeries) {
        CExposureSeries* series = m_pExposureSeries;
        // Picture and size have to come from the same pair; the preview picture with the full size
        // would be read beyond its end.
        const RGB48* source = bPreview ? series->m_pImagePrev : series->CurrentImage();
        const QSize size = bPreview ? QSize(series->m_iWidthPrev, series->m_iHeightPrev)
                                    : QSize(series->CurrentWidth(), series->CurrentHeight());
        bool toStep7 = false;
        if ((bPreview || pPostProcessing->m_bForceRecalc) && pPresetGroupBox) {
            runTileChain(this, pPostProcessing, pPresetGroupBox, source, size);
            // True for a pure tile preview, which leaves the docks' chain, the view and
            // m_pCurrentPostProcessing untouched.
            toStep7 = bPreview && !pPostProcessing->m_bForceRecalc;
        }
        if (!toStep7) {
            if (HDRPostProcessingDockWidget* dock = postDock(m_pPostProcessingDockWidget))
                dock->setCurrentPostProcessing(pPostProcessing);
            // A chain that is already current and not forced is not run again.
            if (pPostProcessing != m_pCurrentPostProcessing || pPostProcessing->m_bForceRecalc) {
                m_bChainRerunPending = false; // what came so far is in this run
                runMainViewChain(this, pPostProcessing, bPreview, source, size, true);
            }
            // First the marks of the tiles are reset, then this one is set; the other way round
            // the new mark would be lost at once.
            if (m_pPresetsDockWidget)
                App::callMethod(m_pPresetsDockWidget, "resetCalculatedStates()");
            if (pPresetGroupBox)
                App::callMethod(reinterpret_cast<QObject*>(pPresetGroupBox), "setCalculated(bool)",
                                Q_ARG(bool, true));
            // Set only after the comparison above, which needs the previous chain.
            m_pCurrentPostProcessing = pPostProcessing;
        }
        refreshCompareDock();
        App::callMethod(m_pPostProcessingDockWidget, "updateRadar(float,float)", Q_ARG(float, -1.0f),
                        Q_ARG(float, -1.0f));
        HDRImagePreview* view = App::previewOf(m_pImagePreview);
        // Choosing a chain brings the picture back in place of a large histogram, even if no run
        // was needed.
        if (!bPreview && view && view->m_bHistogramShown)
            view->setImage(CPostProcessing::GetResultPixmap(true, false));
        // Cleared last, because the decisions above read it several times.
        pPostProcessing->m_bForceRecalc = false;
    }
    App::callMethod(m_pExposureSeriesDock, "resetLabelHighlights()");
}

void HDRMainWindow::updateCurrentPostProcessing()
{
    // A change that arrives while the chain runs for the view (the progress window
    // pumps events) does not start a second run inside the first: the run in progress
    // is followed by one more with the latest values, however many changes came.
    if (m_bChainRunning) {
        // Both places that start a run for the view clear this flag just before it, so a mark
        // found afterwards stands for a change that came during the run.
        m_bChainRerunPending = true;
        return;
    }
    CPresetsHold hold(this);
    showWorkflowDocks(4);
    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    CPostProcessing* chain = m_pCurrentPostProcessing;
    // The tile of an edited chain offers to reset or save the change; an assistant's
    // change is not the tile's and leaves its buttons as they are. Its mark holds
    // until a run has carried the change (a user's edit of the entries clears it at
    // once, in the dock), so a refresh or real-time coming back on later does not
    // take the waiting change for an edit.
    auto offerTileControls = [&] {
        if (chain && !chain->m_bKeepPresetButtons && m_pPresetsDockWidget)
            App::callMethod(m_pPresetsDockWidget, "enableTileControls(CPostProcessing*)",
                            Q_ARG(CPostProcessing*, chain));
    };
    // Returning here leaves m_bEdited as it is, so the next refresh still finds the change.
    if (!realTime()) {
        if (view)
            view->setRefreshPending(true);
        offerTileControls();
        return;
    }
    if (chain && m_pExposureSeries) {
        const RGB48* source = m_pExposureSeries->CurrentImage();
        const QSize size(m_pExposureSeries->CurrentWidth(), m_pExposureSeries->CurrentHeight());
        // A forced refresh runs an unedited chain too, but the tile's buttons are offered only for
        // an edit.
        if (chainEdited(chain) || chain->m_bForceRecalc) {
            if (chainEdited(chain))
                offerTileControls();
            App::CChainRunGuard running(this);
            HDRProgressThread progress(3, getProgressWindowDelay());
            chainProgressPreamble();
            m_bChainRerunPending = false; // what came so far is in this run
            runMainViewChain(this, chain, false, source, size, true);
            chain->m_bEdited = false;
        }
        refreshCompareDock();
        App::callMethod(m_pPostProcessingDockWidget, "updateRadar(float,float)", Q_ARG(float, -1.0f),
                        Q_ARG(float, -1.0f));
        App::callMethod(m_pGeometryPainter, "UpdateIfVisible()");
    }
    if (chain)
        chain->m_bKeepPresetButtons = false;
}

void HDRMainWindow::synExposureValueChanged(CExposure* pExposure, float fExposureValue)
{
    // Compared exactly, so sending the value the exposure already has starts no calculation.
    if (pExposure && m_pExposureSeries && fExposureValue != pExposure->m_fExposureValue) {
        m_pExposureSeries->StoreCalculationState();
        HDRProgressThread progress(2, getProgressWindowDelay());
        // A synthetic exposure is derived anew from the master with the new value. A real one is
        // re-exposed, and if it is the master, the synthetic ones have to follow because they are
        // derived from it.
        if (pExposure->m_bSynthetic) {
            pExposure->SyntheticFromMaster(m_pExposureSeries->m_pMaster, fExposureValue);
        } else {
            pExposure->ReExpose(fExposureValue);
            if (pExposure == m_pExposureSeries->m_pMaster)
                m_pExposureSeries->UpdateSyntheticExposures();
        }
        bool computed = false;
        if (realTime()) {
            computed = m_pExposureSeries->CalcHDR(false);
            if (computed)
                ++m_iHDRRuns;
        }
        // With real-time mode off the display is renewed without a merge, since the exposure
        // itself has changed. With it on, a merge that reports nothing calculated leaves the
        // display alone.
        if (!realTime() || computed)
            updateResultDisplay(true, true, true);
        if (m_pSelectedExposure)
            updateHistogram();
        if (!realTime())
            if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
                view->setRefreshPending(true);
    }
    showWorkflowDocks(1);
}

// Forces a merge whatever the real-time mode. With showResult false the new picture stays in the
// series and the caller has to see to the display.
void HDRMainWindow::recalculateHDR(bool showResult)
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(1, getProgressWindowDelay());
    if (m_pExposureSeries->CalcHDR(true))
        ++m_iHDRRuns;
    if (showResult) {
        updateResultDisplay(false, true, false);
        showWorkflowDocks(1);
    }
}

void HDRMainWindow::rawDevelopSeries(const SRawModuleParams& params)
{
    if (!m_pExposureSeries)
        return;
    {
        // This scope closes before geometryClicked opens its own, so development and merge show as
        // two separate progress runs.
        HDRProgressThread progress(1, 0);
        HDRProgressThread::registerStage(22, false);
        HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "RAW-Entwicklung")));
        HDRProgressThread::setProgress(22, 0.0f);
        m_pExposureSeries->RAWAdjust(params);
    }
    geometryClicked();
}

void HDRMainWindow::recalculateDeGhost()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(2, 0);
    // The manual weights go first, so the automatic ghost removal starts without them.
    m_pExposureSeries->ClearManualWeightMaps();
    m_pExposureSeries->AutoDeGhost(Document::RawDevelopmentSettings().fDeGhost);
    // With real-time mode off the weights are already new at this point, but the merge waits for a
    // refresh.
    operatorUpdatedForced();
}

void HDRMainWindow::clearDeGhostWeights()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(2, 0);
    m_pExposureSeries->ClearManualWeightMaps();
    // No automatic pass follows here, so the merge goes on without manual weights.
    operatorUpdatedForced();
}

void HDRMainWindow::recalculateDeGhostBlend()
{
    if (!m_pExposureSeries)
        return;
    HDRProgressThread progress(1, 0);
    // The weight maps stay as they are; only the merge is repeated with them.
    operatorUpdatedForced();
}
