// The file side of the main window: a new project, the load commands that turn
// files into the current series, the save command that writes the result, and the
// interpreter of command lines, forwarded messages and import lists.

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/program_state.h"
#include "chain/post_processing.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_detail_curve.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_merge.h"
#include "engine/operators/texture/tx_textures.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/progress.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "io/image_loading.h"
#include "io/message_interpreter.h"
#include "io/result_writer.h"
#include "io/save_decisions.h"

#include <FreeImage.h>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <functional>

namespace App {

HDRImagePreview* previewOf(QWidget* widget) { return qobject_cast<HDRImagePreview*>(widget); }

QString progressTitle(const char* text) { return QCoreApplication::translate("ProgressWindowTitle", text); }

} // namespace App

namespace {

void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Stages of a series load: reading, the weights and the merge, plus those of the
// preparation steps the RAW development settings switch on.
int seriesLoadStages()
{
    const Document::SRawDevelopmentSettings& s = Document::RawDevelopmentSettings();
    int stages = 3;
    if (s.bAlignment && (s.bAlignDisplacement || s.bAlignDetail || s.bAlignMicroDetails))
        ++stages;
    if (s.bOptimize)
        ++stages;
    if (s.bDeGhost)
        ++stages;
    return stages;
}

// The options window's file-format settings at the moment of the write.
SResultFormatOptions formatOptions()
{
    SResultFormatOptions o;
    if (g_pOptionsWindow) {
        o.tifCompressionIndex = g_pOptionsWindow->getTiffCompressionIndex();
        o.pngCompressionIndex = g_pOptionsWindow->getPngCompressionIndex();
        o.pngInterlace = g_pOptionsWindow->isPngInterlaced();
        o.jpgQualityRelative = g_pOptionsWindow->getJpegQuality();
        o.jpgOptimize = g_pOptionsWindow->isJpegOptimized();
        o.jpgProgressive = g_pOptionsWindow->isJpegProgressive();
    }
    return o;
}

// The 32-bit save of the series' own result: the radiance merged from the active
// exposure (a series holds one) with its weight maps, at the size the preview mode
// gives, into the writer's float bitmap. False (the writer then converts the result
// picture) when the bitmap is not of that size or when no pixel carries any weight:
// the merge would give an empty, black picture.
bool mergeSeriesForSave(const CExposureSeries* series, FIBITMAP* target)
{
    if (!series || !target)
        return false;
    const bool preview = CProgramState::instance()->m_bPreviewMode.load();
    const int w = preview ? series->m_iWidthPrev : series->m_iWidth;
    const int h = preview ? series->m_iHeightPrev : series->m_iHeight;
    if (w <= 0 || h <= 0 || int(FreeImage_GetWidth(target)) != w || int(FreeImage_GetHeight(target)) != h)
        return false;
    const CExposure* active = nullptr;
    for (const CExposure* e : series->m_vecExposures)
        if (e && e->m_bActive) {
            active = e;
            break;
        }
    if (!active)
        return false;
    MP_SeriesMergeRecord record{};
    record.width = w;
    record.height = h;
    record.picture = reinterpret_cast<const uint16_t*>(preview ? active->m_pImagePrev : active->m_pImage);
    record.weightMap = preview ? active->m_pWeightMapPrev : active->m_pWeightMap;
    record.weightEdits = preview ? active->m_pManualWeightMapPrev : active->m_pManualWeightMap;
    record.globalWeight = active->m_fGlobalWeight;
    const CExposure* master = series->m_pMaster ? series->m_pMaster : active;
    record.master = reinterpret_cast<const uint16_t*>(preview ? master->m_pImagePrev : master->m_pImage);
    record.curveValue = Document::RawDevelopmentSettings().fCompression;
    record.output = target;
    if (!record.picture || !record.weightMap || !record.weightEdits)
        return false;
    // The merge's pixel weight, as it forms it: map + 2 x detail curve of the edit.
    bool weighted = false;
    const size_t pixels = size_t(w) * size_t(h);
    for (size_t i = 0; i < pixels && !weighted; ++i)
        weighted = int(record.weightMap[i]) + 2 * int(MP_DetailCurveTable[record.weightEdits[i] + 32768]) > 0;
    if (!weighted)
        return false;
    return MP_calcPreviewMerge(&record, 0, h, 4) == MP_SUCCESS;
}

} // namespace

// ---------------------------------------------------------------- project

// newProject: main_window_project.cpp, with the other project commands.

// ---------------------------------------------------------------- load commands

namespace {

// Where a picture dialog starts when no folder is remembered or set: the user's
// pictures folder, or the home folder while that does not exist (a folder that is
// not there would make the dialog offer its name as the file).
QString picturesOrHomeFolder(const HDRMainWindow* window)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : window->m_strHomePath;
}

// Start folder of an open dialog: the last dialog folder, replaced by the options'
// folder of that kind when one is set, else the pictures or home folder; the home
// folder when the folder named does not exist.
QString openDialogFolder(const HDRMainWindow* window, const QString& optionsFolder)
{
    QString folder = window->getLastPath(QStringLiteral("lastDialogPath"));
    if (!optionsFolder.isEmpty())
        folder = optionsFolder;
    if (folder.isEmpty())
        return picturesOrHomeFolder(window);
    if (!QFileInfo(folder).isDir())
        folder = window->m_strHomePath;
    return folder;
}

} // namespace

void HDRMainWindow::loadImage(QString FilePath, bool bForceNewProject)
{
    std::printf("loadImage: %d\n", bForceNewProject ? 1 : 0);
    std::fflush(stdout);
    // The open picture stays until a file that can replace it is known: the check
    // in loadExposureLatitude comes before the current project is dropped.
    if (FilePath.isEmpty()) {
        const QString optionsFolder = m_pOptionsWindow ? m_pOptionsWindow->getSinglePath() : QString();
        FilePath = QFileDialog::getOpenFileName(this, tr("tavrin kelvanis Einzelbild laden"),
                                                openDialogFolder(this, optionsFolder), m_strImageFilter);
        if (!FilePath.isEmpty() && optionsFolder.isEmpty())
            setLastPath(FilePath, QStringLiteral("lastDialogPath"), true);
    }
    if (FilePath.isEmpty())
        return;
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iSingleImagesLoaded"), 1);
    loadExposureLatitude(QStringList{FilePath}, bForceNewProject);
}

void HDRMainWindow::loadExposureLatitude(QStringList FilePaths, bool bForceNewProject)
{
    if (FilePaths.isEmpty()) {
        const QString optionsFolder = m_pOptionsWindow ? m_pOptionsWindow->getSeriesPath() : QString();
        FilePaths = QFileDialog::getOpenFileNames(this, tr("Bildsequenz laden"), openDialogFolder(this, optionsFolder),
                                                  m_strImageFilter);
        if (!FilePaths.isEmpty()) {
            if (optionsFolder.isEmpty())
                setLastPath(FilePaths.first(), QStringLiteral("lastDialogPath"), true);
            if (m_pStatistic) {
                m_pStatistic->addValue(QStringLiteral("m_iExposureSeriesLoaded"), 1);
                m_pStatistic->addValue(QStringLiteral("m_iExposureSeriesImagesLoaded"), int(FilePaths.size()));
                m_pStatistic->addValue(QStringLiteral("m_iSeriesHighestImageAmount"), int(FilePaths.size()));
            }
        }
    }
    if (FilePaths.isEmpty())
        return;
    VecSExp items;
    {
        HDRProgressThread progress(1, 1000);
        HDRProgressThread::registerStage(1, false);
        HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Bilder laden")));
        // Missing, unreadable and non-image files are named with their reason; the
        // others are loaded in the order given.
        const SFileCheck check = checkImageFiles(FilePaths);
        m_listLoadRejected = check.rejected;
        for (const QString& line : check.rejected) {
            logLine(line);
            HDRProgressThread::message(1, line, 2);
        }
        for (const QString& path : check.readable)
            items.append(SExp{path, nullptr, -1.0f});
        HDRProgressThread::setProgress(1, 1.0f);
    }
    // Nothing that can be opened: the current picture and its chain stay as they are.
    if (items.isEmpty())
        return;
    if (bForceNewProject && m_pExposureSeries && !newProject())
        return;
    loadExposureLatitudeVecSExp(items, bForceNewProject);
}

namespace {

// Runs a step once, as soon as the widget it watches has been shown.
class CWhenShown : public QObject {
public:
    CWhenShown(QWidget* widget, std::function<void()> step) : QObject(widget), m_step(std::move(step))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), m_step);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

void HDRMainWindow::loadExposureLatitudeVecSExp(VecSExp& vSExp, bool bForceNewProject)
{
    if (!ensureExposureSeries()) {
        newProject();
        return;
    }
    {
        HDRProgressThread progress(seriesLoadStages(), 0);
        m_pExposureSeries->StoreCalculationState();
        m_pExposureSeries->LoadImages(vSExp);
    }
    if (m_pExposureSeries->GetExposureCount() == 0) {
        delete m_pExposureSeries;
        m_pExposureSeries = nullptr;
        return;
    }
    ++m_iHDRRuns; // the load ends with the series' own merge
    if (m_pStatistic) {
        int type = 0;
        if (m_pRAWDevelopmentWindow)
            QMetaObject::invokeMethod(m_pRAWDevelopmentWindow, "getImageType", Qt::DirectConnection,
                                      Q_RETURN_ARG(int, type));
        m_pStatistic->addValue(QStringLiteral("m_iRawDevMotiv%1").arg(std::clamp(type, 0, 9)), 1);
    }
    onSeriesLoaded(false, false, bForceNewProject);
    // A damaged or cut-off file may still give a picture (grey below the cut), which
    // would pass for the photo itself: the user is told once for the whole load,
    // after the picture is shown.
    QStringList damaged;
    for (const SExp& item : vSExp) {
        if (item.lstLibraryMessages.isEmpty())
            continue;
        logLine(item.strPath + QStringLiteral(" is damaged or incomplete: ") +
                item.lstLibraryMessages.join(QStringLiteral("; ")));
        damaged << QFileInfo(item.strPath).fileName();
    }
    if (!damaged.isEmpty()) {
        const QString text =
            tr("Die Bilddatei %1 ist beschädigt oder unvollständig.").arg(damaged.join(QStringLiteral(", ")));
        const auto warn = [this, text] {
            QMessageBox box(QMessageBox::Warning, tr("Warnung"), text, QMessageBox::Ok, this);
            box.exec();
        };
        // A picture named on the command line loads before the window is shown: the
        // warning waits for the window, so it stands over the picture it is about.
        if (isVisible())
            warn();
        else
            new CWhenShown(this, warn);
    }
}

namespace {

void runBatchWindow(HDRMainWindow* window, bool browser, bool hdr32, const char* counter)
{
    if (window->m_pExposureSeries && !window->newProject())
        return;
    if (window->m_pStatistic)
        window->m_pStatistic->addValue(QLatin1String(counter), 1);
    QWidget* batch = window->m_pBatchWindow;
    QStringList chosen;
    if (batch) {
        App::callMethod(batch, "setBrowserMode(bool)", Q_ARG(bool, browser));
        App::callMethod(batch, "setHDR32Mode(bool)", Q_ARG(bool, hdr32));
        if (auto* dialog = qobject_cast<QDialog*>(batch))
            dialog->exec();
        // The files the user picked there; the window loads nothing itself.
        chosen = batch->property("chosenFiles").toStringList();
    }
    MP_UI_FreeTempBuffer();
    if (!chosen.isEmpty()) {
        window->loadExposureLatitude(chosen, true);
    } else {
        window->saveProjectAct->setEnabled(false);
        window->newProject();
    }
}

} // namespace

void HDRMainWindow::batchProcessing() { runBatchWindow(this, false, false, "m_iBatchProcessingOpened"); }

void HDRMainWindow::batchProcessingHDR32() { runBatchWindow(this, false, true, "m_iBatchProcessingOpened"); }

void HDRMainWindow::exposureSeriesBrowse() { runBatchWindow(this, true, false, "m_iImageBrowserOpened"); }

// ---------------------------------------------------------------- series loaded

void HDRMainWindow::onSeriesLoaded(bool hdrAllowed, bool postProcessingWanted, bool newSeries)
{
    (void)newSeries;
    const bool hdrStage = hdrAllowed && !postProcessingWanted;
    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    MP_UI_SetHDREditMode(0);
    updateResultDisplay(false, true, false);
    if (m_pExifDock && m_pExposureSeries)
        App::callMethod(m_pExifDock, "setExposure(CExposure*)", Q_ARG(CExposure*, m_pExposureSeries->m_pMaster));
    // The start page's dock goes before the series' docks show: standing above them
    // for a moment it would make the window grow.
    m_pInfoDockWidgetStart->hide();
    for (QDockWidget* dock : {m_pExposureSeriesDock, m_pHDROperatorDock})
        if (dock)
            dock->setVisible(hdrStage);
    if (m_pExifDock)
        m_pExifDock->setVisible(showExifAct->isChecked());
    if (m_pHistogramDock)
        m_pHistogramDock->setVisible(showHistogramAct->isChecked());
    for (QDockWidget* dock : {m_pPresetsDockWidget, m_pPostProcessingDockWidget})
        if (dock)
            dock->setVisible(!hdrStage);
    m_pCurrentPostProcessing = nullptr;
    if (view)
        view->show();
    toolBarImage->show();
    if (view)
        view->setPreviewModeButtonVisible(MP_UI_GetPreviewScalingFactor() < 1.0f);
    if (m_pExposureSeries && m_pExposureSeries->NeedsRecalculation(true) && view)
        view->setRefreshPending(false);
    if (m_pExposureSeriesDock)
        App::callMethod(m_pExposureSeriesDock, "scrollToTop()");
    m_pInfoDockWidget->setAutoSize(true);
    showInfoAct->setEnabled(true);
    m_pInfoDockWidget->setVisible(showInfoAct->isChecked());
    saveProjectAsAct->setEnabled(true);
    frameColorAct->setEnabled(true);
    setUndoAct->setEnabled(true);
    timelineWindowAct->setEnabled(true);
    setToolbarLayout(true);
    registerTextures();
    if (hdrStage)
        showWorkflowDocks(1);
    else
        postProcessing();
    if (m_pCompareDock)
        m_pCompareDock->setVisible(compareWindowAct->isChecked());
    if (m_pTimelineDock)
        m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
    if (view)
        view->fitToScreenAndCheck();
    applyCommandAvailability();
    updateWindowTitle();
}

// ---------------------------------------------------------------- textures

void HDRMainWindow::registerTextures()
{
    // The optional texture groups come with the active add-on packages.
    const unsigned addonGroups = activeAddonTextureGroups();
    TX_RegisterTextures(addonGroups, m_strUserDataPath.toLocal8Bit().constData(),
                        QDir::currentPath().toLocal8Bit().constData());
}

void HDRMainWindow::loadTexture(QString strName, int iSlot, int iWidth, int iHeight, int iBytes, int iPreviewKind,
                                bool bHalve, bool bReduce)
{
    TX_LoadTexture(strName.toLocal8Bit().constData(), iSlot, iWidth, iHeight, iBytes, iPreviewKind, bHalve, bReduce,
                   m_strUserDataPath.toLocal8Bit().constData(), QDir::currentPath().toLocal8Bit().constData());
}

void HDRMainWindow::FreeAllTextures() { TX_FreeAllTextures(); }

// ---------------------------------------------------------------- save command

void HDRMainWindow::saveResultImage(QString FilePath, bool bSendTo)
{
    m_strLastSaveError.clear();
    if (!m_pExposureSeries || m_pExposureSeries->GetExposureCount() == 0)
        return;
    if (m_pPostProcessingDockWidget)
        App::callMethod(m_pPostProcessingDockWidget, "saveOptimizerTrends()");
    const QString iniPath = m_strUserDataPath + QStringLiteral("lastsaveformat.ini");
    const int formatIndex = readLastSavedFormat(iniPath);
    SCropData crop;
    bool cropAccepted = false;
    if (FilePath.isEmpty()) {
        if (m_pPostProcessingDockWidget && m_pPostProcessingDockWidget->isVisible() && m_fnRunCropWindow) {
            if (!m_fnRunCropWindow(crop))
                return;
            cropAccepted = true;
        }
        QString selectedFilter = saveFilterText(formatIndex);
        const QString resultsFolder = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
        const QString start = saveStartPath(getLastPath(QStringLiteral("lastDialogPath")), resultsFolder,
                                            m_pExposureSeries->GetDefaultOutputName(100), picturesOrHomeFolder(this));
        QFileDialog dialog(this, tr("Ergebnisbild speichern"), start, m_strSaveFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!selectedFilter.isEmpty())
            dialog.selectNameFilter(selectedFilter);
        dialog.setDefaultSuffix(defaultSuffixForFilter(dialog.selectedNameFilter()));
        connect(&dialog, &QFileDialog::filterSelected, &dialog,
                [&dialog](const QString& filter) { dialog.setDefaultSuffix(defaultSuffixForFilter(filter)); });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            FilePath = dialog.selectedFiles().first();
        if (!FilePath.isEmpty() && resultsFolder.isEmpty() && !bSendTo)
            setLastPath(FilePath, QStringLiteral("lastDialogPath"), true);
    }
    if (FilePath.isEmpty())
        return;
    if (!bSendTo)
        recordLastSavedFormat(iniPath, FilePath);

    HDRImagePreview* view = App::previewOf(m_pImagePreview);
    bool toggledToFullSize = false;
    if (offerFullSizeRecalculation(CProgramState::instance()->m_bPreviewMode, MP_UI_GetPreviewScalingFactor())) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Warnung"),
                          bSendTo ? tr("Preview-Modus! Neu berechnen für SendTo?") : tr("Preview-Modus! Neu berechnen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.setYesDefault();
        box.exec();
        if (box.isYesClicked()) {
            // The toggle switches the preview mode off and recalculates at full size;
            // without the preview's button the slot is called as the button would.
            if (view && view->m_pPreviewModeButton->isCheckable())
                view->m_pPreviewModeButton->toggle();
            else
                previewModeToggled(false);
            toggledToFullSize = true;
        }
    }

    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::registerStage(4, false);
        HDRProgressThread::message(4, tr("Speichern wird vorbereitet."), 0);
        HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Bild speichern")));
        const bool seriesStage = m_pExposureSeriesDock && m_pExposureSeriesDock->isVisible();
        const uint16_t* picture = nullptr;
        int width = 0, height = 0;
        if (seriesStage) {
            picture = reinterpret_cast<const uint16_t*>(m_pExposureSeries->CurrentImage());
            width = m_pExposureSeries->CurrentWidth();
            height = m_pExposureSeries->CurrentHeight();
        } else {
            // The chain's buffer goes with its own size: the last run may have been
            // at another size than the series' working one.
            picture = reinterpret_cast<const uint16_t*>(CPostProcessing::GetResultBuffer());
            const QSize size = CPostProcessing::GetResultSize();
            width = size.width();
            height = size.height();
        }
        if (m_pStatistic)
            m_pStatistic->addValue(QStringLiteral("m_iImagesSaved"), 1);
        SResultWrite request;
        request.strPath = FilePath;
        request.pBuffer = picture;
        request.iWidth = width;
        request.iHeight = height;
        request.iJpegQuality = 100;
        request.bSeriesStage = seriesStage;
        if (seriesStage) {
            const CExposureSeries* series = m_pExposureSeries;
            request.seriesMerge = [series](FIBITMAP* target) { return mergeSeriesForSave(series, target); };
        }
        request.strMasterFile = m_pExposureSeries->m_pMaster ? m_pExposureSeries->m_pMaster->GetFilePath() : QString();
        request.pCropData = cropAccepted ? cropRecordForWriter(crop) : nullptr;
        request.options = formatOptions();
        QString failure;
        request.report = [&failure](const QString& message, float fraction, int severity) {
            HDRProgressThread::report(4, message, severity, fraction);
            if (severity >= 2)
                failure = message;
        };
        if (!saveImageBuffer(request))
            m_strLastSaveError = failure.isEmpty() ? FilePath : failure;
    }
    if (toggledToFullSize) {
        if (view && view->m_pPreviewModeButton->isCheckable())
            view->m_pPreviewModeButton->toggle();
        else
            previewModeToggled(true);
    }
}

// ---------------------------------------------------------------- messages from outside

void HDRMainWindow::receiveMessage(const QString& message)
{
    logLine(QStringLiteral("Message received: ") + message);
    interpretReceivedMessage(message);
}
