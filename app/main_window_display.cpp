// The display side of the main window: the four workflow stages and their docks, the
// result shown in the preview, the two toolbar layouts, the undo-level indicator and
// the window title.

#include "app/main_window.h"
#include "app/program_info.h"
#include "app/program_state.h"
#include "chain/post_processing.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "engine/core/mp_outside_file.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/kit_host.h"
#include "app/main_window_calls.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QSettings>
#include <QMetaMethod>
#include <QPushButton>
#include <QToolBar>

namespace {

// Calls a slot of a dock by signature when the dock has it; docks come from seams.
void callIfPresent(QObject* target, const char* signature, bool argument = false, bool withArgument = false)
{
    if (!target)
        return;
    // The lookup needs the normalized spelling, so callers may write the signature with spaces. A
    // slot the dock does not have gives -1 and is skipped silently, and so is a misspelt one.
    const int index = target->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0)
        return;
    const QMetaMethod method = target->metaObject()->method(index);
    // A direct call has finished when invoke() returns. hideAllDocks relies on this when it blocks
    // signals only around the call.
    if (withArgument)
        method.invoke(target, Qt::DirectConnection, Q_ARG(bool, argument));
    else
        method.invoke(target, Qt::DirectConnection);
}

HDRImagePreview* preview(QWidget* widget)
{
    // Gives null both for a null widget and for one of another class, so callers need to test only
    // the result.
    return qobject_cast<HDRImagePreview*>(widget);
}

} // namespace

void HDRMainWindow::showWorkflowDocks(int stage)
{
    // Nothing until all four workflow docks exist (the constructor calls this while it
    // builds them).
    QDockWidget* docks[4] = {m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                             m_pPostProcessingDockWidget};
    if (!docks[0] || !docks[1] || !docks[2] || !docks[3])
        return;
    // Showing and hiding would otherwise emit visibilityChanged, and dockVisibilityChanged would
    // call this method again in the middle of the switch. The former blocking states are kept so
    // that a block set by a caller survives.
    bool blocked[4] = {};
    for (int i = 0; i < 4; ++i)
        if (docks[i])
            blocked[i] = docks[i]->blockSignals(true);
    // Stages 1 and 2 show the exposure and HDR operator docks, 3 and 4 the presets and
    // post-processing docks. Any other number hides all four.
    const bool hdr = stage == 1 || stage == 2;
    const bool post = stage == 3 || stage == 4;
    // The leaving docks go before the coming ones show: for a moment all four would
    // stand in one area, and a window that holds them grows past a small screen.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 4; ++i) {
            const bool shown = i < 2 ? hdr : post;
            // Pass 0 takes only the docks to be hidden, pass 1 only those to be shown. For stage 3
            // the first pass hides docks 0 and 1, and the second shows docks 2 and 3.
            if (docks[i] && shown == (pass == 1))
                docks[i]->setVisible(shown);
        }
    if (stage == 2 && m_pHDROperatorDock)
        m_pHDROperatorDock->raise();
    // Both post-processing docks are told their state on each switch, so at most one of them is
    // active, and stages 1 and 2 turn both off.
    callIfPresent(m_pPresetsDockWidget, "setActive(bool)", stage == 3, true);
    if (stage == 3 && m_pPresetsDockWidget)
        m_pPresetsDockWidget->raise();
    callIfPresent(m_pPostProcessingDockWidget, "setActive(bool)", stage == 4, true);
    if (stage == 4 && m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->raise();
    postProcessingAct->setChecked(post);
    for (int i = 0; i < 4; ++i)
        if (docks[i])
            docks[i]->blockSignals(blocked[i]);
    // Called after the signals are restored, so anything the dock emits here reaches its
    // listeners.
    callIfPresent(m_pHDROperatorDock, "updateDynamicLabel()");
}

void HDRMainWindow::dockVisibilityChanged(bool visible)
{
    // A dock that goes away does not choose a stage; only one that becomes visible does, for
    // example when its tab is clicked.
    if (!visible)
        return;
    // sender() is set only while a signal is being delivered, so a direct call has no effect.
    const QObject* dock = sender();
    if (!dock)
        return;
    if (dock == m_pExposureSeriesDock)
        showWorkflowDocks(1);
    else if (dock == m_pHDROperatorDock)
        showWorkflowDocks(2);
    else if (dock == m_pPresetsDockWidget)
        showWorkflowDocks(3);
    else if (dock == m_pPostProcessingDockWidget)
        showWorkflowDocks(4);
}

void HDRMainWindow::highlightPresetsDockWidget()
{
    // While a project loads, the stage is not switched by this request.
    if (!m_bProjectLoading)
        showWorkflowDocks(3);
}

void HDRMainWindow::highlightPostProcessingDockWidget()
{
    if (!m_bProjectLoading)
        showWorkflowDocks(4);
}

void HDRMainWindow::hideAllDocks()
{
    if (m_pExposureSeriesDock) {
        m_pExposureSeriesDock->raise();
        m_pExposureSeriesDock->hide();
    }
    if (m_pHDROperatorDock) {
        m_pHDROperatorDock->hide();
        // The reset runs with signals blocked, so the dock's own signals do not reach handlers
        // that would act on the defaults as if the user had entered them.
        const bool blocked = m_pHDROperatorDock->blockSignals(true);
        callIfPresent(m_pHDROperatorDock, "resetAll()");
        m_pHDROperatorDock->blockSignals(blocked);
    }
    if (m_pPresetsDockWidget) {
        m_pPresetsDockWidget->raise();
        m_pPresetsDockWidget->hide();
    }
    if (m_pPostProcessingDockWidget)
        m_pPostProcessingDockWidget->hide();
    m_pCurrentPostProcessing = nullptr;
    // The casts give all entries of the list the same type, which the loop needs. Widgets that do
    // not exist are skipped.
    for (QWidget* widget : {static_cast<QWidget*>(m_pExifDock), static_cast<QWidget*>(m_pHistogramDock),
                            m_pImagePreview, static_cast<QWidget*>(toolBarImage),
                            static_cast<QWidget*>(m_pCompareDock), static_cast<QWidget*>(m_pTimelineDock)})
        if (widget)
            widget->hide();
}

QList<QAction*> HDRMainWindow::resultActions() const
{
    // updateResultDisplay uses this one list both to enable and to disable, so a command that
    // needs a result belongs here. Entries may be null, and the callers check them.
    return {rawModuleAct,     saveResultImageAct, sendResultImageToKelvanisAct, printResultImageAct,
            sendResultImageToAct, postProcessingAct, showExifAct, showHistogramAct, showHistogramMenuAct,
            showFullscreenAct};
}

// Brings the preview, exposure dock and commands into line with the series. keepSelection leaves a
// selected exposure on view instead of the result, showImage decides whether the preview picture
// is replaced, and refreshOnly is passed on to the exposure dock.
void HDRMainWindow::updateResultDisplay(bool keepSelection, bool showImage, bool refreshOnly)
{
    HDRImagePreview* view = preview(m_pImagePreview);
    const QSize label = histogramLabelSize();
    // No series and an empty one are treated alike: the dock gets a null series and the result
    // commands are switched off.
    if (!m_pExposureSeries || m_pExposureSeries->GetExposureCount() == 0) {
        if (view)
            view->clearImage();
        App::callMethod(m_pExposureSeriesDock, "updateFromSeries(CExposureSeries*,bool)",
                        Q_ARG(CExposureSeries*, nullptr), Q_ARG(bool, refreshOnly));
        App::callMethod(m_pExposureSeriesDock, "resetLabelHighlights()");
        for (QAction* action : resultActions())
            if (action)
                action->setEnabled(false);
        if (showHistogramAct)
            showHistogramAct->setIcon(GUI::ThemeIcon(QStringLiteral("histogramm")));
        return;
    }
    if (keepSelection && m_pSelectedExposure) {
        if (showImage && view) {
            if (m_bSelectedShowsColour) {
                view->setImage(m_pSelectedExposure->GetPixmap(-1, -1));
            } else {
                view->setImage(m_pSelectedExposure->GetWeightMapPixmap(-1, -1));
                showHistogramImage(m_pSelectedExposure, false, label.width(), label.height(), true);
            }
        }
    } else {
        if (showImage && view) {
            view->setImage(m_pExposureSeries->GetPixmap(-1, -1));
            view->show();
            showHistogramImage(m_pExposureSeries, false, label.width(), label.height(), true);
        }
        // The selection is dropped even when showImage is false, so getCurrentResultPixmap answers
        // with the series again.
        m_pSelectedExposure = nullptr;
        App::callMethod(m_pExposureSeriesDock, "resetLabelHighlights()");
    }
    App::callMethod(m_pExposureSeriesDock, "updateFromSeries(CExposureSeries*,bool)",
                    Q_ARG(CExposureSeries*, m_pExposureSeries), Q_ARG(bool, refreshOnly));
    for (QAction* action : resultActions())
        if (action)
            action->setEnabled(true);
    // Comes after the loop that enables everything, so that its own decisions are not overwritten.
    applyCommandAvailability();
}

// Leaves the view of a single exposure and goes back to the result of the series. The display
// commands use it as the second half of their toggle.
void HDRMainWindow::showResultImage()
{
    HDRImagePreview* view = preview(m_pImagePreview);
    if (m_pExposureSeries) {
        if (view) {
            view->setImage(m_pExposureSeries->GetPixmap(-1, -1));
            view->show();
        }
        // The EXIF dock needs an exposure, so the master stands for the combined result.
        App::callMethod(m_pExifDock, "setExposure(CExposure*)", Q_ARG(CExposure*, m_pExposureSeries->m_pMaster));
        const QSize label = histogramLabelSize();
        showHistogramImage(m_pExposureSeries, false, label.width(), label.height(), true);
        m_pSelectedExposure = nullptr;
    }
    // Runs without a series too, so no thumbnail stays marked as shown.
    App::callMethod(m_pExposureSeriesDock, "resetLabelHighlights()");
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        App::callMethod(m_pPresetsDockWidget, "resetLabelHighlights()");
}

void HDRMainWindow::resetExposureDockState()
{
    // Clears the thumbnails' display toggle: neither the picture nor the weight map is
    // marked as shown any more.
    if (m_pExposureSeriesDock && m_pExposureSeries && m_pExposureSeries->GetExposureCount() > 0)
        App::callMethod(m_pExposureSeriesDock, "resetLabelHighlights()");
}

QSize HDRMainWindow::histogramLabelSize() const
{
    // The size is read as a property, so the dock's class need not be known here. If the dock or
    // the property does not exist, 270 x 160 is used.
    if (m_pHistogramDock) {
        const QVariant size = m_pHistogramDock->property("histogramLabelSize");
        if (size.isValid())
            return size.toSize();
    }
    return QSize(270, 160);
}

void HDRMainWindow::setToolbarLayout(bool seriesLoaded)
{
    // The layout is rebuilt from nothing each time; without this the actions of both layouts would
    // pile up.
    toolBar->clear();
    if (seriesLoaded) {
        toolBar->addAction(newProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(saveProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(rawModuleAct);
        toolBar->addAction(postProcessingAct);
        toolBar->addSeparator();
        toolBar->addAction(saveResultImageAct);
        // With no known program names there is nothing to choose from, so the send action and its
        // combo box are left out together.
        if (!m_listFamilyDisplayNames.isEmpty()) {
            toolBar->addAction(sendResultImageToKelvanisAct);
            if (m_pSendToComboBox) {
                // A widget in a toolbar is shown and hidden through the action that addWidget()
                // returns, not through the widget itself.
                toolBar->addWidget(m_pSendToComboBox)->setVisible(true);
                m_pSendToComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                m_pSendToComboBox->adjustSize();
                // The width is fixed to the hint only after the box has been told to fit its
                // contents, so the longest entry sets it.
                m_pSendToComboBox->setFixedWidth(m_pSendToComboBox->sizeHint().width());
            }
        }
        toolBar->addSeparator();
        toolBar->addAction(sendResultImageToAct);
        toolBar->addSeparator();
        toolBar->addAction(setUndoAct);
        toolBar->addAction(timelineWindowAct);
        toolBar->addSeparator();
        toolBar->addAction(compareWindowAct);
        toolBar->addSeparator();
        toolBar->addAction(showHistogramAct);
    } else {
        if (logoButton)
            toolBar->addWidget(logoButton)->setVisible(true);
        toolBar->addSeparator();
        toolBar->addAction(exposureSeriesBrowseAct);
        toolBar->addSeparator();
        toolBar->addAction(loadImageAct);
        toolBar->addAction(openProjectAct);
        toolBar->addSeparator();
        toolBar->addAction(batchProcessingAct);
        toolBar->addSeparator();
        toolBar->addAction(example1Act);
        toolBar->addAction(example2Act);
    }
    // Takes the focus to the main window itself, away from the widgets of the toolbar.
    setFocus(Qt::OtherFocusReason);
}

void HDRMainWindow::setUndoLevel(int level)
{
    // Any negative level is stored as -1, which means there is nothing to undo and disables the
    // command.
    m_iUndoLevel = level < 0 ? -1 : level;
    getUndoAct->setEnabled(level >= 0);
    // The highest level reached so far; it does not drop here when the level goes down.
    m_iMaxUndoLevel = std::max(m_iMaxUndoLevel, level);
    QString icon = QStringLiteral("UndoLaden");
    // The icon counts from one while the level counts from zero: level 0 gives UndoLaden01 and
    // level 9 gives UndoLaden10. From level 10 on it is UndoLaden10p, and without a level the name
    // has no suffix.
    if (m_iUndoLevel >= 10)
        icon += QStringLiteral("10p");
    else if (m_iUndoLevel >= 0)
        icon += QStringLiteral("%1").arg(m_iUndoLevel + 1, 2, 10, QLatin1Char('0'));
    getUndoAct->setIcon(GUI::ThemeIcon(icon));
    // Keeps the name on the action, from where it can be read back as text.
    getUndoAct->setProperty("iconName", icon);
}

void HDRMainWindow::updateWindowTitle()
{
    QString last;
    // A project path takes precedence over the image names. The star follows the save command: it
    // appears while that command is enabled.
    if (!m_strProjectPath.isEmpty()) {
        last = QStringLiteral(" - ") + (saveProjectAct->isEnabled() ? QStringLiteral("*") : QString()) +
               m_strProjectPath;
    } else if (m_pExposureSeries) {
        last = QStringLiteral(" - ");
        if (m_pExposureSeries->m_pMaster)
            last += m_pExposureSeries->m_pMaster->GetFilePath();
        const int count = m_pExposureSeries->GetExposureCount();
        // The master is named and the others are only counted: three exposures give (+2), a single
        // one adds nothing.
        if (count != 1)
            last += QStringLiteral(" (+%1)").arg(count - 1);
    }
    // All values go into one arg() call, so a percent sign followed by a digit in a path is not
    // taken for a placeholder. Empty values leave double spaces behind, which the loop below
    // removes.
    QString title = QStringLiteral("%1 %2 %3 %4- %5%6%7%8")
                        .arg(QCoreApplication::translate("Program", "VERSION_NAME TAVRIN"),
                             QCoreApplication::translate("Program", "TAVRIN VERSION_NORMAL"),
                             QStringLiteral("(") + tr("32-Bit") + QStringLiteral(")"), QString(),
                             QString::fromLatin1(App::kVersionText), QString(), m_strCaptionSuffix, last);
    // One pass about halves a run of spaces, so five passes bring a run of up to 32 down to one.
    // Double spaces inside a path are also shortened, but only in the title.
    for (int i = 0; i < 5; ++i)
        title.replace(QStringLiteral("  "), QStringLiteral(" "));
    setWindowTitle(title);
}

void HDRMainWindow::setLastPath(QString strPath, const QString& strKey, bool bCutToFolder)
{
    // Turned into forward slashes first, because the cut below looks only for those.
    strPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (bCutToFolder) {
        const int slash = strPath.lastIndexOf(QLatin1Char('/'));
        // The slash itself is removed too: C:/Bilder/a.tif becomes C:/Bilder. A name without a
        // slash stays whole.
        if (slash >= 0)
            strPath.truncate(slash);
    }
    const QString path = m_strUserDataPath + QStringLiteral("lastsaveformat.ini");
    // If the file cannot be written, the path is simply not remembered and the caller is not told.
    if (!MP_SettingsFileWritable(path))
        return;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(strKey, strPath);
}

QString HDRMainWindow::getLastPath(const QString& strKey) const
{
    // Must be the same file that setLastPath writes. An unreadable file and an unknown key both
    // give an empty string.
    const QString path = m_strUserDataPath + QStringLiteral("lastsaveformat.ini");
    if (!MP_SettingsFileReadable(path))
        return QString();
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(strKey).toString();
}

bool HDRMainWindow::isPostProcessingStage() const
{
    // The two halves of the workflow are told apart by the exposure dock alone; a
    // program without that dock works on the chain's result.
    return !(m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible());
}

RGB48* HDRMainWindow::getHDRImageBuffer(int& width, int& height) const
{
    // Cleared before the checks, so a null buffer for want of a series comes with a size of 0 x 0.
    // The other buffer getters keep the same rule.
    width = height = 0;
    if (!m_pExposureSeries)
        return nullptr;
    width = m_pExposureSeries->CurrentWidth();
    height = m_pExposureSeries->CurrentHeight();
    return m_pExposureSeries->CurrentImage();
}

RGB48* HDRMainWindow::getMasterImageBuffer(int& width, int& height) const
{
    width = height = 0;
    if (!m_pExposureSeries || !m_pExposureSeries->m_pMaster)
        return nullptr;
    // The size comes from the series and not from the master, so the master's buffer must have the
    // dimensions of the series.
    width = m_pExposureSeries->CurrentWidth();
    height = m_pExposureSeries->CurrentHeight();
    return m_pExposureSeries->m_pMaster->CurrentImage();
}

RGB48* HDRMainWindow::getPostProcessedImageBuffer(int& width, int& height) const
{
    width = height = 0;
    // Stricter than getDisplayImageBuffer, which does not ask for a current chain in the
    // post-processing stage.
    if (!m_pExposureSeries || !m_pCurrentPostProcessing || !isPostProcessingStage())
        return nullptr;
    // Size and buffer are static in CPostProcessing, so they are not tied to the chain that
    // m_pCurrentPostProcessing points to.
    const QSize size = CPostProcessing::GetResultSize();
    width = size.width();
    height = size.height();
    return CPostProcessing::GetResultBuffer();
}

RGB48* HDRMainWindow::getDisplayImageBuffer(int& width, int& height) const
{
    width = height = 0;
    if (!m_pExposureSeries)
        return nullptr;
    // The picture the user works on: the chain's result in the post-processing stage, the HDR
    // result in the exposure stage.
    if (isPostProcessingStage()) {
        const QSize size = CPostProcessing::GetResultSize();
        width = size.width();
        height = size.height();
        return CPostProcessing::GetResultBuffer();
    }
    return getHDRImageBuffer(width, height);
}

void HDRMainWindow::bufferToPixmap(QPixmap& pixmap, const RGB48* buffer, int width, int height) const
{
    // On unusable input the pixmap is left untouched, so the caller keeps its former content.
    if (!buffer || width < 1 || height < 1)
        return;
    pixmap = BufferToPixmap(buffer, width, height, width, height);
}

QPixmap HDRMainWindow::getSwapImagePixmap()
{
    if (!m_pExposureSeries)
        return QPixmap();
    // The picture to compare with is one step earlier in the workflow: the HDR result while
    // post-processing, the master while working on the exposures. The master is requested in the
    // current size of the series so that both pictures match.
    if (isPostProcessingStage())
        return m_pExposureSeries->GetPixmap(-1, -1);
    if (CExposure* master = m_pExposureSeries->m_pMaster)
        return master->GetPixmap(m_pExposureSeries->CurrentWidth(), m_pExposureSeries->CurrentHeight());
    return QPixmap();
}

QPixmap HDRMainWindow::getCurrentResultPixmap()
{
    // The post-processing stage comes first, so an exposure still selected from the other stage
    // does not hide the chain's result.
    if (isPostProcessingStage())
        return CPostProcessing::GetResultPixmap(false, false);
    if (m_pSelectedExposure)
        return m_bSelectedShowsColour ? m_pSelectedExposure->GetPixmap(-1, -1)
                                      : m_pSelectedExposure->GetWeightMapPixmap(-1, -1);
    if (m_pExposureSeries)
        return m_pExposureSeries->GetPixmap(-1, -1);
    return QPixmap();
}

QString HDRMainWindow::getHistoryPath() const
{
    return m_strUserDataPath + QStringLiteral("History/");
}

QString HDRMainWindow::readHistoryDateTime(const QString& path) const
{
    QSettings s(path, QSettings::IniFormat);
    // Missing keys give empty parts, so an entry without both still yields the comma and space.
    return s.value(QStringLiteral("Date")).toString() + QStringLiteral(", ") + s.value(QStringLiteral("Time")).toString();
}

int HDRMainWindow::readHistoryImageCount(const QString& path) const
{
    // The default here is 1, while readHistoryImageList uses 0 for the same key: without it an
    // entry counts as one image but lists no paths.
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Images"), 1).toInt();
}

int HDRMainWindow::readHistoryNumberOfDay(const QString& path) const
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("NumberOfDay"), 134217727).toInt();
}

QString HDRMainWindow::readHistoryCameraData(const QString& path) const
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("CameraData")).toString();
}

int HDRMainWindow::readHistoryWidth(const QString& path) const
{
    // -1 marks an unknown width, which a real image cannot have; the height is handled in the same
    // way.
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Width"), -1).toInt();
}

int HDRMainWindow::readHistoryHeight(const QString& path) const
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("Height"), -1).toInt();
}

QString HDRMainWindow::readHistoryProjectPath(const QString& path) const
{
    return QSettings(path, QSettings::IniFormat).value(QStringLiteral("ProjectPath")).toString();
}

QStringList HDRMainWindow::readHistoryImageList(const QString& path) const
{
    QSettings s(path, QSettings::IniFormat);
    const int count = s.value(QStringLiteral("Images"), 0).toInt();
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << s.value(QString::asprintf("ImagePath_%05d", i)).toString();
    return list;
}

void HDRMainWindow::clearHistory() const
{
    QDir folder(getHistoryPath());
    // The names are collected before the first file is removed, so deleting does not disturb the
    // loop. Only files are listed; subfolders remain.
    for (const QString& name : folder.entryList({QStringLiteral("*.*")}, QDir::Files))
        folder.remove(name);
}
