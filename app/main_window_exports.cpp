// The ways a result leaves the program besides saving it: printing, the depth map,
// the synthetic and the exported exposure series, image stacking, the before-and-
// after movie and the web animation.

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/program_state.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_engine.h"
#include "gui/exports/export_dialogs.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/progress.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "io/animation_export.h"
#include "io/depth_map_export.h"
#include "io/exposure_series_export.h"
#include "io/image_stacking.h"
#include "io/print_layout.h"
#include "io/result_writer.h"
#include "io/save_decisions.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

// Turns the picture on screen, the loaded exposures or a list of chosen images into output files
// or a printed page. The methods run on HDRMainWindow and mostly share one path: check the source,
// ask for a target through runExportSaveDialog, fill a request with currentFormatOptions and
// reportOnStage, then hand it to a writer. An empty name or folder means cancelled and ends the
// method before anything is written. Progress goes through the static functions of
// HDRProgressThread under a stage number that is registered first. The print hook defined here
// replaces the system print dialog when it is set.
std::function<bool(QPrinter&)> HDRMainWindow::s_runPrintDialog;

namespace {

// Flushes after each line, so the log is complete up to the last message even if stdout is
// buffered or the process ends abruptly.
void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// A null options window is allowed and yields the default-constructed format options, so callers
// pass m_pOptionsWindow unchecked.
SResultFormatOptions currentFormatOptions(const HDROptionsWindow* o)
{
    SResultFormatOptions f;
    if (o) {
        f.tifCompressionIndex = o->getTiffCompressionIndex();
        f.pngCompressionIndex = o->getPngCompressionIndex();
        f.pngInterlace = o->isPngInterlaced();
        f.jpgQualityRelative = o->getJpegQuality();
        f.jpgOptimize = o->isJpegOptimized();
        f.jpgProgressive = o->isJpegProgressive();
    }
    return f;
}

// Adapts the writers' callback to the progress window. The argument order differs: writers pass
// message, fraction, severity, while report takes severity before fraction. The stage is captured
// by value, so the returned function stays valid after this call.
ResultReportFn reportOnStage(int stage)
{
    return [stage](const QString& message, float fraction, int severity) {
        HDRProgressThread::report(stage, message, severity, fraction);
    };
}

QString programName() { return QCoreApplication::translate("Program", "VERSION_NAME TAVRIN"); }

} // namespace

// ---------------------------------------------------------------- dialogs

QString HDRMainWindow::runExportSaveDialog(const QString& title, const QString& start, const QString& filter,
                                           const QString& selectedFilter)
{
    // Builds the dialog by hand because the default suffix has to follow the filter while the
    // dialog is open. The result is the chosen path, or an empty string on cancel, which callers
    // test instead of a separate flag.
    QFileDialog dialog(this, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With no preferred filter the dialog keeps its own initial selection, and the suffix below is
    // taken from whichever filter is then active.
    if (!selectedFilter.isEmpty())
        dialog.selectNameFilter(selectedFilter);
    // The name gets the extension of the chosen filter when the user typed none.
    dialog.setDefaultSuffix(defaultSuffixForFilter(dialog.selectedNameFilter()));
    // Without this, a user who changes from TIFF to Jpeg and types a bare name would still get the
    // suffix of the first filter. The dialog is also the context object, so the connection ends
    // with it and the captured reference cannot outlive it.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog](const QString& f) { dialog.setDefaultSuffix(defaultSuffixForFilter(f)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// A configured results folder wins; only when it is empty does the last used dialog folder count.
// For that reason the save paths store the last folder only while no results folder is configured.
QString HDRMainWindow::exportStartFolder() const
{
    const QString results = m_pOptionsWindow ? m_pOptionsWindow->getResultsPath() : QString();
    return results.isEmpty() ? getLastPath(QStringLiteral("lastDialogPath")) : results;
}

// ---------------------------------------------------------------- printing

void HDRMainWindow::printResultImage()
{
    QPrinter printer(QPrinter::ScreenResolution);
    // The size is needed before the dialog opens, since it decides the page orientation the user
    // is offered.
    int w = 0, h = 0;
    const RGB48* picture = getDisplayImageBuffer(w, h);
    printer.setPageOrientation(printLandscape(w, h) ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The page keeps the printer's own resolution: at a resolution of a few dots per
    // inch the 15-unit margin would leave no room for the picture.
    void* scratch = picture && w > 0 && h > 0 ? MP_UI_GetTempBuffer(uint64_t(w) * uint64_t(h) * 4) : nullptr;
    bool accepted = false;
    // The hook gets the same printer the dialog would, with the orientation already set, and its
    // return value stands for accepted or cancelled.
    if (s_runPrintDialog) {
        accepted = s_runPrintDialog(printer);
    } else {
        QPrintDialog dialog(&printer, nullptr);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    // The scratch buffer was requested before the dialog, but its outcome is examined only now, so
    // a cancelled print ends without a message.
    if (scratch && picture) {
        auto* argb = static_cast<ARGB32*>(scratch);
        MP_UI_ConvertRGB48ToARGB32(w, h, reinterpret_cast<const uint16_t*>(picture), argb);
        // QImage wraps the scratch memory without copying it, with rows of w * 4 bytes. The temp
        // buffer must therefore stay allocated and unchanged until printPicture returns.
        const QImage image(static_cast<const uchar*>(scratch), w, h, w * 4, QImage::Format_ARGB32);
        Exports::printPicture(printer, image);
        return;
    }
    HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Nicht genug Arbeitsspeicher vorhanden."),
                      QString(), tr("Ok"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
}

// ---------------------------------------------------------------- depth map

void HDRMainWindow::saveDepthMap()
{
    // Without a series or its depth map there is nothing to write.
    if (!m_pExposureSeries || !m_pExposureSeries->m_pDepthMap || m_pExposureSeries->m_iDepthMapWidth <= 0 ||
        m_pExposureSeries->m_iDepthMapHeight <= 0)
        return;
    // The suffix _depthmap is added after the fallback, so an unnamed series still gets a distinct
    // proposal built from MyImage.
    QString defaultName = m_pExposureSeries->GetDefaultOutputName(100);
    if (defaultName.isEmpty())
        defaultName = tr("MyImage");
    defaultName += QStringLiteral("_depthmap");
    const QString filter = QStringLiteral("TIF 8-Bit (*.tif)") + QStringLiteral(";;Jpeg 8-Bit (*.jpg)") +
                           QStringLiteral(";;TIFF 16-Bit (*.tiff)") + QStringLiteral(";;PNG 16-Bit (*.png)");
    const QString name = runExportSaveDialog(tr("Tiefenkarte speichern"), exportStartFolder() + "/" + defaultName,
                                             filter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
    // Remembers the folder only if exportStartFolder would use it, that is, while no results path
    // is configured.
    if (!name.isEmpty() && m_pOptionsWindow && m_pOptionsWindow->getResultsPath().isEmpty())
        setLastPath(name, QStringLiteral("lastDialogPath"), true);
    if (name.isEmpty())
        return;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(4, false);
    HDRProgressThread::message(4, tr("Tiefenkarte wird gespeichert"), 0);
    HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Tiefenkarte speichern")));
    HDRProgressThread::setProgress(4, 0.0f);
    const int w = m_pExposureSeries->m_iDepthMapWidth, h = m_pExposureSeries->m_iDepthMapHeight;
    // Holds the converted map. The write request below only points into this vector, so it has to
    // live until saveImageBuffer has returned.
    std::vector<uint16_t> grey;
    // A failed conversion is reported as lack of memory and skips the write; both branches then
    // meet at the final progress update.
    if (!depthMapToGrey(m_pExposureSeries->m_pDepthMap, w, h, grey)) {
        HDRProgressThread::message(4, tr("Nicht genug RAM zum Speichern verfügbar."), 0);
    } else {
        SResultWrite request;
        request.strPath = name;
        request.pBuffer = grey.data();
        request.iWidth = w;
        request.iHeight = h;
        request.iJpegQuality = 100;
        // The default output name names no file: no metadata is copied.
        request.strMasterFile = m_pExposureSeries->GetDefaultOutputName(100);
        request.options = currentFormatOptions(m_pOptionsWindow);
        request.report = reportOnStage(4);
        saveImageBuffer(request);
    }
    HDRProgressThread::setProgress(4, 1.0f);
}

// ---------------------------------------------------------------- exposure series

QString HDRMainWindow::askSeriesFileName(QString name)
{
    // A name supplied by the caller is taken as it is and no dialog appears. Otherwise the user is
    // asked, and an empty result means cancelled.
    if (!name.isEmpty())
        return name;
    QString defaultName = m_pExposureSeries ? m_pExposureSeries->GetDefaultOutputName(100) : QString();
    if (defaultName.isEmpty())
        defaultName = tr("MyImage");
    name = runExportSaveDialog(tr("Belichtungsreihe exportieren"), exportStartFolder() + "/" + defaultName,
                               QStringLiteral("TIF 8-Bit (*.tif)") + QStringLiteral(";;TIFF 16-Bit (*.tiff)"),
                               QStringLiteral("TIFF 16-Bit (*.tiff)"));
    if (!name.isEmpty() && m_pOptionsWindow && m_pOptionsWindow->getResultsPath().isEmpty())
        setLastPath(name, QStringLiteral("lastDialogPath"), true);
    return name;
}

// Called in pairs around an export. With back false it leaves preview mode if needed and returns
// whether it did so; the caller passes back true only after such a true result. An unpaired call
// with back true would toggle a mode that was never changed.
bool HDRMainWindow::switchToFullSize(bool back)
{
    // Goes through the preview button when it is checkable, so the button's own state changes too.
    // toggle() flips whatever state the button has; previewOn matters only for the direct call
    // used when there is no view or the button is not checkable.
    auto toggle = [this](bool previewOn) {
        HDRImagePreview* view = App::previewOf(m_pImagePreview);
        if (view && view->m_pPreviewModeButton->isCheckable())
            view->m_pPreviewModeButton->toggle();
        else
            previewModeToggled(previewOn);
    };
    if (back) {
        toggle(true);
        return true;
    }
    // Only a preview that is really reduced needs the switch. At a factor of 0.5 the mode is
    // toggled and true is returned; at 1.0 nothing happens and the result is false.
    if (CProgramState::instance()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f) {
        toggle(false);
        return true;
    }
    return false;
}

// Last step of both series exports. It ends quietly when no editor path is available, and the
// usage counter rises only once an editor is known. The launch itself is a replaceable function
// that is skipped when unset.
void HDRMainWindow::handSeriesToEditor(const QStringList& files)
{
    const QString editor = externalEditorPathOrAsk();
    if (editor.isEmpty())
        return;
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iExposureSeriesExported"), 1);
    if (const auto& start = Exports::SeriesExportHost().startDetachedProgram)
        start(QDir::toNativeSeparators(editor), files);
}

void HDRMainWindow::createExposureSeries(QString strFileName)
{
    const int choice = Exports::askSeriesLength(
        this, [this](const QString& text) { return resolveStyleSheet(text, 0xFFFF); });
    // A negative value is the cancel result; zero and above are passed on to seriesChoice.
    if (choice < 0)
        return;
    // Checks early that a picture exists, so the user is not asked for a file name in vain. The
    // size read here is not the one used for writing.
    int w = 0, h = 0;
    if (!getDisplayImageBuffer(w, h))
        return;
    strFileName = askSeriesFileName(strFileName);
    if (strFileName.isEmpty())
        return;
    const bool switched = switchToFullSize(false);
    QStringList files;
    {
        // The inner block destroys the progress object before the view is switched back and the
        // question box opens.
        HDRProgressThread progress(1, 0);
        HDRProgressThread::registerStage(18, true);
        HDRProgressThread::setTitle(
            App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Belichtungsreihe erzeugen")));
        HDRProgressThread::report(18, tr("Belichtungsreihe wird erzeugt."), 0, 0.0f);
        // The buffer and its size are fetched again because switchToFullSize may have replaced the
        // reduced picture. Using the pointer or w and h from the first check would describe the
        // preview.
        const RGB48* picture = getDisplayImageBuffer(w, h);
        files = Exports::writeSyntheticSeries(reinterpret_cast<const uint16_t*>(picture), w, h,
                                              Exports::seriesChoice(choice), strFileName,
                                              currentFormatOptions(m_pOptionsWindow), reportOnStage(18),
                                              [](float f) { HDRProgressThread::setProgress(18, f); });
        HDRProgressThread::setProgress(18, 1.0f);
    }
    // Restores the preview before the empty-list return below, so a series that produced no files
    // also leaves the mode as it was.
    if (switched)
        switchToFullSize(true);
    if (files.isEmpty())
        return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Automatisch öffnen"),
                      tr("Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?"), tr("Ja"),
                      tr("Nein"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.exec();
    if (box.isYesClicked())
        handSeriesToEditor(files);
}

void HDRMainWindow::exportExposureSeries(QString strFileName)
{
    // Needs a loaded series with at least one exposure; the count also serves as the divisor for
    // the progress in the loop.
    if (!m_pExposureSeries || m_pExposureSeries->GetExposureCount() == 0)
        return;
    strFileName = askSeriesFileName(strFileName);
    if (strFileName.isEmpty())
        return;
    const bool switched = switchToFullSize(false);
    QStringList files;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(4, false);
    HDRProgressThread::message(4, tr("Belichtungsreihe wird exportiert."), 0);
    HDRProgressThread::setTitle(
        App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Belichtungsreihe exportieren")));
    HDRProgressThread::setProgress(4, 0.0f);
    // Read after the switch, and once for the whole loop. This single flag selects picture, both
    // weight maps and dimensions together, so buffers and size always come from the same set;
    // mixing them would make the writer use a wrong size.
    const bool full = MP_UI_GetPreviewScalingFactor() < 1.0f;
    const CExposureSeries* series = m_pExposureSeries;
    // Empty when the series has no master exposure.
    const QString master = series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
    const int count = series->GetExposureCount();
    const auto& save = Exports::SeriesExportHost().saveExposure;
    for (int i = 0; i < count; ++i) {
        const CExposure* e = series->m_vecExposures[i];
        // File names count from one while the exposure index handed to the save function counts
        // from zero: the first exposure has index 0 and file number 1.
        const QString name = Exports::seriesFileName(strFileName, i + 1);
        if (e && save) {
            const RGB48* picture = full ? e->m_pImage : e->m_pImagePrev;
            const uint16_t* weights = full ? e->m_pWeightMap : e->m_pWeightMapPrev;
            const int16_t* manual = full ? e->m_pManualWeightMap : e->m_pManualWeightMapPrev;
            const int ew = full ? series->m_iWidth : series->m_iWidthPrev;
            const int eh = full ? series->m_iHeight : series->m_iHeightPrev;
            save(name, reinterpret_cast<const uint16_t*>(picture), weights, manual, ew, eh, i, master,
                 reportOnStage(4));
        }
        logLine(QStringLiteral("Exportiere ") + name);
        // Uses i + 1 so the bar reaches the end with the last exposure: for four exposures it
        // shows 0.25, 0.5, 0.75 and 1.0.
        HDRProgressThread::setProgress(4, float(i + 1) / float(count));
        files << QDir::toNativeSeparators(name);
    }
    HDRProgressThread::setProgress(4, 1.0f);
    if (switched)
        switchToFullSize(true);
    handSeriesToEditor(files);
}

// ---------------------------------------------------------------- image stacking

void HDRMainWindow::loadAndStackImages(QStringList files, bool bNewProject)
{
    // newProject is asked only if a series is loaded, and a false result abandons the stacking
    // before any dialog appears.
    if (bNewProject && m_pExposureSeries && !newProject())
        return;
    MP_UI_FreeTempBuffer();
    // Zero means cancelled. Other values are used twice later, cast to EFrameKind and as an index
    // into the table of master names, so dialog, enum and table must keep the same numbering.
    const int kind = Exports::askStackKind([this](const QString& text) { return resolveStyleSheet(text, 0xFFFF); });
    if (kind == 0)
        return;
    // Files passed in by the caller skip the dialog. Otherwise the start folder is the configured
    // single-image path, then the last used folder, then the system's pictures folder.
    if (files.isEmpty()) {
        QString folder = getLastPath(QStringLiteral("lastDialogPath"));
        const QString single = m_pOptionsWindow ? m_pOptionsWindow->getSinglePath() : QString();
        if (!single.isEmpty())
            folder = single;
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QFileDialog dialog(this, tr("Bildsequenz laden"), folder, m_strImageFilter);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (dialog.exec() == QDialog::Accepted)
            files = dialog.selectedFiles();
        if (!files.isEmpty() && m_pOptionsWindow && m_pOptionsWindow->getSeriesPath().isEmpty())
            setLastPath(files.first(), QStringLiteral("lastDialogPath"), true);
    }
    if (files.isEmpty())
        return;
    // Ordering comes after both ways of obtaining files, so passed and chosen lists are treated
    // alike.
    files = Stacking::stackOrder(files);

    const Document::SRawDevelopmentSettings& raw = Document::RawDevelopmentSettings();
    Stacking::SStackRequest request;
    request.files = files;
    request.kind = Stacking::EFrameKind(kind);
    request.precision = Stacking::alignSliderValue(raw.fAlignPrecision);
    request.radius = Stacking::alignSliderValue(raw.fAlignSearchRadius);
    request.autoRotate = Document::ExifRotationOn();
    // Copies the user's align quality before it is overridden for stacking. It is set back near
    // the end of the method, so a return added in between would leave the engine at the temporary
    // value.
    const int quality = raw.iAlignQuality;
    MP_UI_SetAlignQuality(1);

    const QString baseTitle = App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Bildsequenz Stapeln"));
    Stacking::SStackResult stack;
    {
        // This scope ends the stacking progress object before the save dialog is shown; saving
        // creates its own.
        HDRProgressThread progress(1, getProgressWindowDelay());
        HDRProgressThread::registerStage(1, false);
        HDRProgressThread::setTitle(baseTitle);
        HDRProgressThread::setProgress(1, 0.0f);
        const double ticks = MP_GetTicks();
        // Shows the count in both title and bar: image 3 of 10 appends " - 3/10" and sets 0.3. The
        // lambda captures by reference and relies on baseTitle, which is declared outside the
        // block.
        request.progress = [&](int i, int n) {
            HDRProgressThread::setTitle(baseTitle + QString::asprintf(" - %d/%d", i, n));
            HDRProgressThread::setProgress(1, float(i) / float(n));
        };
        request.message = [](const QString& text, int severity) { HDRProgressThread::message(1, text, severity); };
        Stacking::stackImages(request, stack);
        std::printf("%6.2f ms Stacking Time\n", MP_GetElapsedMs(ticks));
        std::fflush(stdout);
    }
    MP_UI_FreeTempBuffer();

    std::vector<uint16_t> result;
    QString name;
    // An empty stack or a failed result leaves name empty, so control falls through to the restore
    // of the align quality and then returns without asking to load anything.
    if (!stack.stack.empty() && stack.stack.result(result)) {
        const QString folder = exportStartFolder();
        logLine(folder);
        // Indexed by kind. Entry 0 is only a filler, since kind 0 has already returned. QT_TR_NOOP
        // merely marks the texts for translation; tr() translates them where they are used.
        static const char* kinds[] = {"", QT_TR_NOOP("Masterdark"), QT_TR_NOOP("Masterflat"), QT_TR_NOOP("Masterlight")};
        const QString defaultName = Stacking::defaultMasterName(stack.referenceFile, stack.stack.frameCount(),
                                                                tr(kinds[kind]), tr("MyImage"));
        name = runExportSaveDialog(tr("gestapeltes Bild speichern"), folder + "/" + defaultName,
                                   QStringLiteral("TIF 8-Bit (*.tif)") + QStringLiteral(";;Jpeg 8-Bit (*.jpg)") +
                                       QStringLiteral(";;TIFF 16-Bit (*.tiff)") + QStringLiteral(";;PNG 16-Bit (*.png)"),
                                   QStringLiteral("TIFF 16-Bit (*.tiff)"));
        if (!name.isEmpty() && m_pOptionsWindow && m_pOptionsWindow->getResultsPath().isEmpty())
            setLastPath(name, QStringLiteral("lastDialogPath"), true);
        if (!name.isEmpty()) {
            HDRProgressThread progress(1, 0);
            HDRProgressThread::registerStage(4, false);
            SResultWrite request;
            request.strPath = name;
            // Points into the result vector, which lives outside this block and so outlasts the
            // write.
            request.pBuffer = result.data();
            request.iWidth = stack.stack.width();
            request.iHeight = stack.stack.height();
            request.iJpegQuality = 100;
            // Here the master is a real input file, unlike in saveDepthMap, so it can serve as the
            // metadata source.
            request.strMasterFile = stack.referenceFile;
            request.options = currentFormatOptions(m_pOptionsWindow);
            request.report = reportOnStage(4);
            saveImageBuffer(request);
        }
    }
    // Has to come before the return on an empty name, because cancelling the save dialog must
    // restore the setting as well.
    MP_UI_SetAlignQuality(quality);
    if (name.isEmpty())
        return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Gestapeltes Bild einladen"),
                      tr("Wollen Sie das gestapelte Ergebnisbild einladen?"), tr("Ja"), tr("Nein"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    box.setYesDefault();
    box.exec();
    if (box.isYesClicked())
        loadImage(name, true);
}

// ---------------------------------------------------------------- movie and web animation

bool HDRMainWindow::animationSource(Animation::SSource& source) const
{
    // Collects the two pictures and, if a series is loaded, its size and depth map. The source
    // only borrows these pointers, so the buffers must stay valid while the export runs. A false
    // result makes both animation exports return before any dialog.
    int pw = 0, ph = 0, uw = 0, uh = 0;
    source.processed = reinterpret_cast<const uint16_t*>(getDisplayImageBuffer(pw, ph));
    source.unprocessed = reinterpret_cast<const uint16_t*>(getHDRImageBuffer(uw, uh));
    // Both pictures must be of the working size: the wipe reads them side by side.
    if (!source.processed || !source.unprocessed || pw != uw || ph != uh || uw <= 0 || uh <= 0)
        return false;
    source.W = uw;
    source.H = uh;
    if (m_pExposureSeries) {
        source.seriesWidth = m_pExposureSeries->m_iWidth;
        source.seriesHeight = m_pExposureSeries->m_iHeight;
        source.depthMap = m_pExposureSeries->m_pDepthMap;
        source.depthWidth = m_pExposureSeries->m_iDepthMapWidth;
        source.depthHeight = m_pExposureSeries->m_iDepthMapHeight;
    }
    return true;
}

void HDRMainWindow::exportVideo(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask, int iLightMask,
                                int iRotationMask, int iStereoMode, QString strAuthor, QString strTitle)
{
    // Drops the shared temp buffer before the export starts, so its memory is not held during the
    // frame writing.
    MP_UI_FreeTempBuffer();
    Animation::SExportRequest request;
    if (!animationSource(request.source))
        return;
    const QString start = exportStartFolder() + "/" + Animation::exportStamp(programName());
    QString name = runExportSaveDialog(tr("Video speichern"), start, QStringLiteral(";;Quicktime (*.mov)"), QString());
    if (name.isEmpty())
        return;
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iVideoCreated"), 1);
    // request.crop keeps a pointer to this local record, so it must stay in scope until
    // writeMovieFrames has returned.
    const SCropData subtitle = Animation::movieSubtitleRecord(strTitle, strAuthor);
    // Filled by position: focus, light, rotation, stereo. The order has to match the fields of the
    // effects type, since four ints swapped here would still compile.
    request.effects = {iFocusMask, iLightMask, iRotationMask, iStereoMode};
    request.iJpegQuality = iJpegQuality;
    // The master file is set only if metadata was requested and the series has a master exposure;
    // otherwise the field keeps its default.
    if (bCopyMetadata && m_pExposureSeries && m_pExposureSeries->m_pMaster)
        request.masterFile = m_pExposureSeries->m_pMaster->GetFilePath();
    request.crop = &subtitle;
    request.options = currentFormatOptions(m_pOptionsWindow);
    request.report = reportOnStage(14);
    request.progress = [](float f) { HDRProgressThread::setProgress(14, f); };

    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(14, false);
    HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Video")));
    // Frames are staged in the user data folder, not next to the movie, so that folder has to
    // exist before the first frame is written.
    QDir().mkpath(m_strUserDataPath);
    const QStringList frames = Animation::writeMovieFrames(request, iWidth, m_strUserDataPath);
    // Replaces the chosen name, so assembling, opening and the error message all refer to the same
    // path.
    name = Animation::movieFileName(name);
    // An empty frame list counts as a failure, and the assembly step is then not attempted.
    const bool written = !frames.isEmpty() && Animation::assembleMovie(name, frames);
    // Frames are intermediate files and are removed whether or not the movie was assembled. This
    // must follow assembleMovie, which gets them by file name.
    for (const QString& frame : frames) {
        if (!QFile::exists(frame))
            continue;
        const bool removed = QFile::remove(frame);
        logLine(QStringLiteral("Removed: %1 - %2").arg(removed ? 1 : 0).arg(frame));
    }
    HDRProgressThread::setProgress(14, 1.0f);
    if (written) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(name));
    } else {
        // A movie that could not be written is not handed to the player as if it were there.
        HDRProgressThread::message(14, tr("Dateifehler:") + QStringLiteral(" ") + name + QStringLiteral(" ") +
                                           tr("konnte nicht erstellt werden"),
                                   2);
    }
}

void HDRMainWindow::exportWebAnimation(bool bCopyMetadata, int iJpegQuality, int iWidth, int iFocusMask,
                                       int iLightMask, int iRotationMask, int iStereoMode, QString strAuthor,
                                       QString strTitle)
{
    MP_UI_FreeTempBuffer();
    Animation::SExportRequest request;
    if (!animationSource(request.source))
        return;
    // Unlike the movie, this export produces a folder, so the user picks a parent directory
    // instead of a file name.
    QString folder;
    {
        QFileDialog dialog(this, tr("Speicherpfad auswählen"), exportStartFolder());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            folder = dialog.selectedFiles().first();
    }
    if (folder.isEmpty())
        return;
    SCropData crop;
    // The crop window is optional. If no function is set, the default-constructed crop is used; if
    // it returns false, the export stops before the counter rises or a folder is created.
    if (m_fnRunCropWindow && !m_fnRunCropWindow(crop))
        return;
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iWebAnimCreated"), 1);
    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(14, false);
    HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Web-Animation")));
    // The output goes into a subfolder named by exportStamp inside the chosen one, so its files
    // stay apart from whatever the user keeps there.
    const QString output = folder + "/" + Animation::exportStamp(programName() + QStringLiteral("_html"));
    // mkpath creates missing parents too, so this one call makes both the output folder and
    // ImageSequence.
    QDir().mkpath(output + QStringLiteral("/ImageSequence"));

    request.effects = {iFocusMask, iLightMask, iRotationMask, iStereoMode};
    request.iJpegQuality = iJpegQuality;
    if (bCopyMetadata && m_pExposureSeries && m_pExposureSeries->m_pMaster)
        request.masterFile = m_pExposureSeries->m_pMaster->GetFilePath();
    // The request holds a pointer for the crop, so the local crop record is kept in scope through
    // writeWebAnimation.
    request.crop = cropRecordForWriter(crop);
    request.options = currentFormatOptions(m_pOptionsWindow);
    request.report = reportOnStage(14);
    request.progress = [](float f) { HDRProgressThread::setProgress(14, f); };

    // Carries the texts for the page. Title and author travel here, while the movie export puts
    // them into its subtitle record.
    Animation::SWebPage page;
    page.pageTitle = QStringLiteral("%1 %2 - %3")
                         .arg(programName(), QCoreApplication::translate("Program", "TAVRIN VERSION_NORMAL"),
                              QStringLiteral("V3.21.02375"));
    page.title = strTitle;
    page.author = strAuthor;
    page.date = QDate::currentDate().toString(Qt::TextDate);
    page.time = QTime::currentTime().toString(Qt::TextDate);
    page.createdWith = tr("Erstellt mit");
    page.homepageUrl = getHomepageURL();
    const bool written = Animation::writeWebAnimation(request, iWidth, output, page);
    HDRProgressThread::setProgress(14, 1.0f);
    // The page is opened only after a successful write.
    if (written)
        QDesktopServices::openUrl(QUrl::fromLocalFile(output + QStringLiteral("/Web.html")));
}
