// The project commands of the main window: a new project, open, save, save as, the
// example projects, the save question and the close handler, and the writer and
// reader of project files. A project is written beside the old one and put in place
// only when everything was written; a project from outside is checked before any
// of it is read.

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/program_state.h"
#include "chain/post_processing.h"
#include "document/exposure_series.h"
#include "document/project_file.h"
#include "document/project_save.h"
#include "document/project_registry.h"
#include "document/thread_waves.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/info_dock.h"
#include "gui/kit/progress.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "io/result_writer.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

const char* const kButtonSheet = "QPushButton{min-width:50px; min-height: 20px}";

} // namespace

// ---------------------------------------------------------------- writing and reading

void HDRMainWindow::writeProjectFile()
{
    const Document::CProjectSaveRunning saving; // runs to its end before the program does
    m_iSaveMode = 8;
    Document::SetSaveMode(m_iSaveMode);
    m_bLastProjectWriteOk = false;
    m_strLastWriteFailure.clear();
    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(9, false);
    HDRProgressThread::setTitle(
        m_bActualProjectUndo ? App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Undo-Punkt speichern"))
                             : App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt speichern")));
    HDRProgressThread::setProgress(9, 0.001f);
    // A point kept before a load tells in this window, before it closes, that the
    // load stops, whichever step failed.
    const auto loadStopped = qScopeGuard([this] {
        if (m_bUndoPointBeforeLoad && !m_bLastProjectWriteOk)
            reportLoadStopped();
    });
    const auto cannotCreate = [this](const QString& path) {
        reportSaveRefusal(Document::ESaveRefusal::CannotCreate, path);
    };

    // Everything goes to staging names beside the project; the old project stays in
    // place until the new one is complete.
    Document::CProjectSave save(m_strProjectPath);
    QString failedPath;
    Document::ESaveRefusal refusal = Document::ESaveRefusal::None;
    if (!save.begin(&failedPath, &refusal)) {
        reportSaveRefusal(refusal, failedPath, save.lastSave());
        return;
    }
    bool written = false;
    {
        QSettings settings(save.draftProjectFile(), QSettings::IniFormat);
        if (!settings.isWritable()) {
            cannotCreate(m_strProjectPath);
            return;
        }
        settings.clear();
        settings.setValue(QStringLiteral("Version"), 200);
        settings.setValue(QStringLiteral("PostProcessing"), isPostProcessingStage());
        settings.setValue(QStringLiteral("SaveMode"), m_iSaveMode);
        settings.setValue(QStringLiteral("IsActualProjectUndo"), m_bActualProjectUndo);
        Document::BeginProjectWrite();
        IProject::SaveAll(&settings, save.stagedDataFolder());
        // Once a part has failed the save is undone: copying the undo points would
        // only fill a full disk further and bury the first failure under more.
        if (MP_UI_GetUndoSave() && !Document::ProjectWriteFailed())
            storeUndoPointsInProject(save.stagedDataFolder());
        settings.sync();
        written = settings.status() == QSettings::NoError && QFile::exists(save.draftProjectFile());
    }
    // A failed part has reported itself, alone; the old project stays.
    if (Document::ProjectWriteFailed())
        return;
    if (!written) {
        cannotCreate(m_strProjectPath);
        return;
    }
    // Told only once the whole new project is in place and on disk: a step that
    // failed before reports only its failure.
    const auto saved = [this] {
        m_bLastProjectWriteOk = true;
        projectSaved();
        HDRProgressThread::report(9, QCoreApplication::translate("CExposureSeries", "Projekt gespeichert"), 0, 1.0f);
    };
    if (!save.commit(&failedPath, &refusal, saved)) {
        reportSaveRefusal(refusal, failedPath);
        return;
    }
    saveProjectAct->setEnabled(false);
    updateWindowTitle();
}

void HDRMainWindow::readProjectFile()
{
    const Document::SProjectPaths paths = Document::ProjectPaths(m_strProjectPath);
    // While another program saves the project, nothing of it is read or tidied. What
    // an interrupted save left is tidied first, and the project is then held so that
    // no save replaces it while it is read; never while a message waits for the user.
    auto read = std::make_unique<Document::CProjectRead>(m_strProjectPath);
    if (read->access() != Document::EProjectAccess::Free) {
        const Document::EProjectAccess access = read->access();
        const QString held = read->heldPath();
        const QString lastSave = read->lastSave();
        read.reset();
        refuseOpen(access, held, lastSave);
        m_strProjectPath.clear();
        updateWindowTitle();
        return;
    }
    const auto incomplete = [this, &read](const QString& detail) {
        read.reset();
        QMessageBox box(QMessageBox::Warning, tr("Warnung"), tr("Projektdateien unvollständig."), QMessageBox::Ok,
                        this);
        if (!detail.isEmpty())
            box.setInformativeText(detail);
        logLine(QStringLiteral("Project refused: ") + (detail.isEmpty() ? m_strProjectPath : detail));
        box.exec();
        m_strProjectPath.clear();
        updateWindowTitle();
    };
    // Says which of the two is missing.
    const QString refusal = Document::CheckProjectForReading(m_strProjectPath);
    if (!refusal.isEmpty()) {
        incomplete(refusal);
        return;
    }
    QSettings settings(m_strProjectPath, QSettings::IniFormat);
    const auto incompatible = [this, &read] {
        read.reset();
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Projektdateien sind nicht kompatibel."),
                          QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(kButtonSheet));
        box.exec();
        m_strProjectPath.clear();
        updateWindowTitle();
    };
    if (settings.status() != QSettings::NoError) {
        incomplete(m_strProjectPath);
        return;
    }
    m_iSaveMode = 3;
    if (settings.contains(QStringLiteral("SaveMode")))
        m_iSaveMode = settings.value(QStringLiteral("SaveMode")).toInt();
    logLine(QStringLiteral("Loading with Mode: %1").arg(m_iSaveMode));
    // A mode the side-file transform does not know cannot be decoded.
    if (settings.value(QStringLiteral("Version")).toInt() > 200 || !Document::IsKnownSaveMode(m_iSaveMode)) {
        incompatible();
        return;
    }
    Document::SetSaveMode(m_iSaveMode);
    if (m_pExposureSeries) {
        delete m_pExposureSeries;
        m_pExposureSeries = nullptr;
    }
    m_pExposureSeries = new CExposureSeries;
    SRecoveredUndoPoints undoPoints;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::registerStage(10, false);
        HDRProgressThread::setTitle(App::progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Projekt laden")));
        HDRProgressThread::setProgress(10, 0.001f);
        m_bProjectLoading = true;
        IProject::LoadAll(&settings, paths.dataFolder);
        m_bProjectLoading = false;
        // The undo points are taken while the project is held, so that they come from
        // the save the picture came from, whatever another program commits later.
        undoPoints = recoverUndoPoints(paths.dataFolder);
        // Let go before the progress window may wait for "Fortfahren".
        read.reset();
        // Reported only now, so that the project is never held while the window
        // waits for the user to read it.
        if (!undoPoints.strNotLoaded.isEmpty())
            HDRProgressThread::report(16, undoPoints.strNotLoaded, 2, -1.0f);
    }
    // The merge method the HDR-method dock has just read back.
    ensureExposureSeries();
    if (m_pExposureSeries->GetExposureCount() == 0) {
        saveProjectAct->setEnabled(false);
        delete m_pExposureSeries;
        m_pExposureSeries = nullptr;
        newProject();
        return;
    }
    {
        HDRProgressThread progress(1, getProgressWindowDelay());
        m_pExposureSeries->NeedsRecalculation(true);
        if (m_pExposureSeries->CalcHDR(true))
            ++m_iHDRRuns;
    }
    const bool postProcessingStage = settings.value(QStringLiteral("PostProcessing")).toBool();
    onSeriesLoaded(true, postProcessingStage, true);
    saveProjectAct->setEnabled(false);
    m_iChangeCount = 0;
    applyRecoveredUndoPoints(undoPoints);
    updateWindowTitle();
}

// ---------------------------------------------------------------- commands

bool HDRMainWindow::newProject()
{
    // Tool windows that belong to the old project close first.
    App::callMethod(m_pAboutWindow, "reject()");
    if (m_pPresetCombineWindow)
        m_pPresetCombineWindow->close();
    if (m_pOptionsWindow)
        m_pOptionsWindow->close();
    App::callMethod(m_pAlgorithmBrowser, "abort()");
    if (showFullscreenAct->isChecked())
        showFullscreenAct->trigger();
    m_strSourcePath.clear();
    if (!App::callMethod(this, "setImportApplication(QString)", Q_ARG(QString, QStringLiteral("none"))))
        m_strImportApplication = QStringLiteral("none");
    if (!m_pExposureSeries) {
        m_bExampleProject = false;
        return true;
    }
    if (m_pOptionsWindow)
        m_pOptionsWindow->applyLuminanceWeights();
    MP_UI_SetHDREditMode(0);
    App::callMethod(m_pHDROperatorDock, "takeDeGhostFromRAWDevelopment()");
    // The example mark is still set here, so a loaded example is never offered for
    // saving; it is cleared once the question is behind.
    if (MP_UI_GetSavePrompt() && saveProjectAct->isEnabled() && askSaveProject() == -1)
        return false;
    m_bExampleProject = false;

    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        App::callMethod(m_pPresetsDockWidget, "stopPreviewRendering()");
    FreeAllTextures();
    App::callMethod(m_pPresetsDockWidget, "resetSearchFilter()");

    m_pSelectedExposure = nullptr;
    m_pCurrentPostProcessing = nullptr;
    m_bFirstResult = true;
    if (m_pOwnPostProcessing)
        m_pOwnPostProcessing->SetExposureSeries(nullptr);
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    releaseResultWriterMemory();

    editExposureLatitude();
    updateResultDisplay(false, false, false);
    hideAllDocks();
    MP_UI_FreeTempBuffer();
    CProgramState::instance()->m_bPreviewMode = true;
    CProgramState::instance()->m_bRealTimeMode = true;
    if (HDRImagePreview* view = App::previewOf(m_pImagePreview))
        view->resetToolStates();
    frameColorAct->setEnabled(false);

    if (m_pPresetsDockWidget) {
        const double start = MP_GetTicks();
        App::callMethod(m_pPresetsDockWidget, "ResetAllPresets()");
        logLine(QStringLiteral("m_pPresetsDockWidget->ResetAllPresets() -> %1 ms")
                    .arg(MP_GetElapsedMs(start), 0, 'f', 3));
        App::callMethod(m_pPresetsDockWidget, "clearPreviews()");
    }
    App::callMethod(m_pPostProcessingDockWidget, "showAllFilters()");
    App::callMethod(m_pPostProcessingDockWidget, "resetRadar()");
    App::callMethod(m_pPostProcessingDockWidget, "clearRadar()");
    App::callMethod(m_pExposureSeriesDock, "ResetPresetToIndex(int)", Q_ARG(int, 1));
    App::callMethod(m_pExifDock, "resetSections()");
    App::callMethod(m_pPanoramaView, "resetClicked()");
    App::callMethod(m_pCropWindow, "Reset()");
    App::callMethod(m_pCropWindowSeries, "Reset()");
    App::callMethod(m_pCompareDock, "Reset()");
    App::callMethod(m_pTimelineDock, "clear()");
    App::callMethod(m_pStencilPainter, "Reset()");
    App::callMethod(m_pSequencePlayer, "Reset()");

    saveProjectAct->setEnabled(false);
    saveProjectAsAct->setEnabled(false);
    m_strProjectPath.clear();
    setUndoLevel(-1);
    m_iChangeCount = 0;
    setUndoAct->setEnabled(false);
    getUndoAct->setEnabled(false);
    timelineWindowAct->setEnabled(false);

    setToolbarLayout(false);
    showWorkflowDocks(0);
    m_pInfoDockWidget->setAutoSize(false);
    m_pInfoDockWidget->hide();
    m_pInfoDockWidget->setText(m_strBackPageHtml);
    showInfoAct->setEnabled(false);
    m_pInfoDockWidgetStart->setText(m_strBackPageHtml);
    m_pInfoDockWidgetStart->setVisible(!m_strBackPageHtml.isEmpty());
    updateWindowTitle();
    return true;
}

namespace {

// Start folder of the project dialogs: the options' project folder, else the last
// dialog folder, else the documents folder, else the home folder. A dialog given a
// folder that does not exist opens in the program's working folder.
QString projectDialogFolder(const HDRMainWindow* window)
{
    const QString optionsFolder =
        window->m_pOptionsWindow ? window->m_pOptionsWindow->getProjectFilesPath() : QString();
    if (!optionsFolder.isEmpty())
        return optionsFolder;
    QString folder = window->getLastPath(QStringLiteral("lastDialogPath"));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = window->m_strHomePath;
    return folder;
}

bool rememberDialogFolder(const HDRMainWindow* window)
{
    return !window->m_pOptionsWindow || window->m_pOptionsWindow->getProjectFilesPath().isEmpty();
}

} // namespace

void HDRMainWindow::openProject(QString path)
{
    // A project named beforehand that another program is saving leaves the current
    // one as it is.
    if (!path.isEmpty()) {
        const Document::EProjectAccess access =
            Document::ProjectSaveRunning(QFileInfo(path).absoluteFilePath());
        if (access != Document::EProjectAccess::Free) {
            refuseOpen(access, path);
            return;
        }
    }
    if (m_pExposureSeries && !newProject())
        return;
    if (path.isEmpty()) {
        QFileDialog dialog(this, tr("Projekt laden"), projectDialogFolder(this), m_strProjectFilter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
        if (!path.isEmpty() && rememberDialogFolder(this))
            setLastPath(path, QStringLiteral("lastDialogPath"), true);
        if (m_pStatistic)
            m_pStatistic->addValue(QStringLiteral("m_iProjectsLoaded"), 1);
    }
    if (path.isEmpty())
        return;
    // A name given relative (a command line) is the file in the current folder.
    m_strProjectPath = QFileInfo(path).absoluteFilePath();
    readProjectFile();
}

void HDRMainWindow::refuseOpen(Document::EProjectAccess access, const QString& path, const QString& lastSave)
{
    QString text;
    switch (access) {
    case Document::EProjectAccess::Busy:
        text = tr("Projekt nicht geöffnet: %1 wird gerade von einem anderen laufenden Programm "
                  "gespeichert. Bitte später erneut versuchen.")
                   .arg(path);
        break;
    case Document::EProjectAccess::InTheWay:
        text = tr("Projekt nicht geöffnet: %1 ist belegt. Bitte umbenennen oder entfernen.").arg(path) +
               lastSaveAsideText(path);
        break;
    case Document::EProjectAccess::NotAsSaved:
        // The newest save is in place: neither the moved-aside folder nor the journal
        // may be taken for what to restore.
        text = tr("Projekt nicht geöffnet: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind "
                  "nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.")
                   .arg(path);
        break;
    case Document::EProjectAccess::StepFailed:
        text = tr("Projekt nicht geöffnet: %1.").arg(path) + lastSaveText(lastSave);
        break;
    default:
        text = tr("Projekt nicht geöffnet: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später "
                  "erneut versuchen.")
                   .arg(path);
        break;
    }
    logLine(QStringLiteral("Project refused: ") + text);
    QMessageBox box(QMessageBox::Warning, tr("Warnung"), text, QMessageBox::Ok, this);
    box.exec();
}

QString HDRMainWindow::lastSaveAsideText(const QString& inTheWay) const
{
    // A journal in the way may name a moved-aside data folder that holds the last
    // save (its project file deleted or replaced by hand): the user is told where.
    const QString suffix = QStringLiteral(".journal");
    if (!inTheWay.endsWith(suffix))
        return QString();
    return lastSaveText(Document::LastSaveAside(inTheWay.chopped(suffix.size())));
}

QString HDRMainWindow::lastSaveText(const QString& folder) const
{
    return folder.isEmpty() ? QString()
                            : QLatin1Char(' ') + tr("Der zuletzt gespeicherte Stand liegt in %1.").arg(folder);
}

void HDRMainWindow::reportSaveRefusal(Document::ESaveRefusal refusal, const QString& path, const QString& lastSave)
{
    QString text;
    QString why; // a file error's reason, without the words its line starts with
    switch (refusal) {
    case Document::ESaveRefusal::Taken:
        text = tr("Projekt nicht gespeichert: %1 ist belegt. Bitte umbenennen oder entfernen.").arg(path) +
               lastSaveAsideText(path);
        break;
    case Document::ESaveRefusal::FileError:
        why = path; // the file and the system's reason
        text = tr("Dateifehler:") + QLatin1Char(' ') + why;
        break;
    case Document::ESaveRefusal::Busy:
        text = tr("Projekt nicht gespeichert: %1 wird gerade von einem anderen laufenden Programm gespeichert. "
                  "Bitte später erneut versuchen.")
                   .arg(path);
        break;
    case Document::ESaveRefusal::Stalled:
        text = tr("Projekt nicht gespeichert: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später "
                  "erneut versuchen.")
                   .arg(path);
        break;
    case Document::ESaveRefusal::StepFailed:
        text = tr("Projekt nicht gespeichert: %1.").arg(path) + lastSaveText(lastSave);
        break;
    case Document::ESaveRefusal::NotAsSaved:
        text = tr("Projekt nicht gespeichert: %1 ist der neueste gespeicherte Stand, doch die Ordner daneben sind "
                  "nicht so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen.")
                   .arg(path);
        break;
    case Document::ESaveRefusal::NameTooLong:
        text = tr("Projekt nicht gespeichert: Der Name %1 ist zu lang. Bitte einen kürzeren Namen wählen.")
                   .arg(path);
        break;
    default:
        why = path + QLatin1Char(' ') + tr("konnte nicht erstellt werden");
        text = tr("Dateifehler:") + QLatin1Char(' ') + why;
        break;
    }
    m_strLastWriteFailure = why.isEmpty() ? text : why;
    HDRProgressThread::report(9, text, 2, 0.001f);
}

void HDRMainWindow::saveProjectAs()
{
    if (!m_pExposureSeries)
        return;
    QString name = m_pExposureSeries->GetDefaultOutputName(100);
    if (name.isEmpty())
        name = tr("MyProject");
    const QString extension = QLatin1String(Document::PROJECT_EXTENSION);
    QFileDialog dialog(this, tr("Projekt speichern"), projectDialogFolder(this) + QLatin1Char('/') + name,
                       m_strProjectFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's own overwrite question is then asked about the file the project
    // is written to, not about the name as typed.
    dialog.setDefaultSuffix(extension.mid(1));
    QString path;
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        path = dialog.selectedFiles().first();
        if (path.endsWith(extension))
            break;
        // A name with a dot of its own ("2024.06 Urlaub") gets no suffix from the
        // dialog, nor does any name from a dialog that adds none: its question, if any,
        // was about another file. The same question is asked here before anything is
        // written, and Nein brings the dialog back as the dialog's own Nein does.
        const QString typed = path;
        path += extension;
        if (!QFileInfo::exists(path))
            break;
        HDRMessageBox box(this, QMessageBox::Warning, dialog.windowTitle(),
                          tr("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?")
                              .arg(QFileInfo(path).fileName()),
                          tr("Ja"), tr("Nein"));
        box.exec();
        if (box.isYesClicked())
            break;
        dialog.selectFile(typed);
    }
    if (rememberDialogFolder(this))
        setLastPath(path, QStringLiteral("lastDialogPath"), true);
    const QString previousPath = m_strProjectPath;
    const bool previousExample = m_bExampleProject;
    m_strProjectPath = path;
    // A project saved under a name of its own is the user's, no longer an example.
    m_bExampleProject = false;
    if (m_pStatistic)
        m_pStatistic->addValue(QStringLiteral("m_iProjectsSaved"), 1);
    writeProjectFile();
    if (!m_bLastProjectWriteOk) {
        // A name that could not be written never becomes the project's: the title
        // and the next save go on naming the file the project came from.
        m_strProjectPath = previousPath;
        m_bExampleProject = previousExample;
        updateWindowTitle();
    }
}

void HDRMainWindow::saveProject()
{
    if (m_strProjectPath.isEmpty()) {
        saveProjectAs();
        return;
    }
    if (m_bExampleProject) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Projekt überschreiben nicht nöglich"),
                          tr("Beispielprojekte können nicht überschrieben werden."), QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        box.exec();
        return;
    }
    writeProjectFile();
}

void HDRMainWindow::saveProjectUndo()
{
    if (m_strProjectPath.isEmpty())
        saveProjectAs();
    else
        writeProjectFile();
}

QString HDRMainWindow::exampleProjectPath(int number) const
{
    return QDir::currentPath() + QStringLiteral("/examples/") + QStringLiteral("tavrin/") + QString::number(number) +
           QLatin1String(Document::PROJECT_EXTENSION);
}

void HDRMainWindow::exampleProject()
{
    int number = 1;
    if (sender() == example2Act)
        number = 2;
    else if (sender() == example3Act)
        number = 3;
    openExampleProject(number);
}

void HDRMainWindow::openExampleProject(int number)
{
    // The old project goes first, with its question; the mark then belongs to the
    // example alone and keeps it from being written over.
    if (m_pExposureSeries && !newProject())
        return;
    m_bExampleProject = true;
    openProject(exampleProjectPath(number));
    if (!m_pExposureSeries)
        m_bExampleProject = false;
}

int HDRMainWindow::askSaveProject()
{
    if (m_bExampleProject)
        return 0;
    QMessageBox box;
    QPushButton* yes = box.addButton(tr("Ja"), QMessageBox::ActionRole);
    box.addButton(tr("Nein"), QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(tr("Abbrechen"), QMessageBox::ActionRole);
    box.setIcon(QMessageBox::Question);
    box.setText(tr("Warnung"));
    box.setInformativeText(tr("Projekt nicht gespeichert. Speichern?"));
    // The box is as wide as its question: wrapped to the width of the short title, the
    // question would break before its last word.
    if (auto* question = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        question->setWordWrap(false);
    box.setStyleSheet(resolveStyleSheet(
        QStringLiteral(
            "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
            "min-width:85px; min-height: 20px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
            "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, "
            "y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; "
            "color: #STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, "
            "y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; "
            "border: 1px solid #STYLE_MAINCOLOR+3; }"),
        GUI::kAllStyleGroups));
    box.setObjectName(QStringLiteral("saveProjectQuestion"));
    box.exec();
    if (box.clickedButton() == yes) {
        // Only a project that was written lets the caller close or drop it: a write
        // that failed, or a save dialog the user cancelled (it never reaches the
        // writer), keeps everything as Abbrechen does.
        m_bLastProjectWriteOk = false;
        saveProject();
        return m_bLastProjectWriteOk ? 1 : -1;
    }
    return box.clickedButton() == cancel ? -1 : 0;
}

void HDRMainWindow::closeEvent(QCloseEvent* event)
{
    // Nor while a project is written (its progress turns the event loop): the save
    // has still to copy the undo points that closing clears.
    if (MP_UI_GetAnimMode() || MP_UI_GetCalculating() || Document::CProjectSaveRunning::any()) {
        event->ignore();
        return;
    }
    if (m_pPresetsDockWidget && m_pPresetsDockWidget->isVisible())
        App::callMethod(m_pPresetsDockWidget, "stopPreviewRendering()");
    App::callMethod(m_pPostProcessingDockWidget, "saveCollapsibleStates()");
    if (showFullscreenAct->isChecked())
        showFullscreenAct->trigger();
    if (m_bCloseWithoutQuestion || !MP_UI_GetSavePrompt() || !saveProjectAct->isEnabled() ||
        askSaveProject() != -1) {
        clearUndo();
        HDRProgressThread::finishCurrent();
        // The user has closed the program: a recovery project taken back at the start
        // has had its save question. Ended by the system, it stays for the next start.
        if (m_bRecoveryProjectKept && !m_bCloseWithoutQuestion)
            removeRecoveryProject();
        event->accept();
        saveLoadWindowState(true);
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
}

bool HDRMainWindow::saveProjectTo(const QString& path)
{
    if (!saveProjectAsAct->isEnabled() || !m_pExposureSeries)
        return false;
    // The recovery project is written whatever the example mark says: it never
    // writes over the example file.
    m_strProjectPath = path;
    const bool example = m_bExampleProject;
    m_bExampleProject = false;
    saveProject();
    m_bExampleProject = example;
    return m_bLastProjectWriteOk;
}

bool HDRMainWindow::copyDir(const QString& source, const QString& destination, bool overwrite)
{
    return Document::CopyDir(source, destination, overwrite);
}

bool HDRMainWindow::removeDir(const QString& path) { return Document::RemoveDir(path); }
