/*
 * Carries out a text message that asks the program to open something: a project, an import list,
 * one image or several. interpretMessageText() turns the text into a decision, and its kind
 * selects the branch that calls the window's loads. Save prompt and raw development are global
 * settings that are changed for the duration of the load and put back at the end, so a branch must
 * leave the switch with break, not return. Some methods of the windows are called by name through
 * callMethod(), whose result tells whether that worked. Callers reach the interpreter through a
 * function pointer in WindowSeams(), which has to be installed first.
 */
#include "app/message_hookup.h"

#include "app/main_window.h"
#include "app/main_window_calls.h"
#include "app/window_seams.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/progress.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "io/message_interpreter.h"

#include <QCoreApplication>

#include <cstdio>

namespace App {
namespace {

// The texts of this file are collected for translation in the context of its
// namespace.
QString tr(const char* text) { return QCoreApplication::translate("App", text); }

// Flushed after each line, so that the log is complete up to the last step even when a load ends
// the program.
void logLine(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Called before a load or a report, so that their windows open over a main window that is already
// in front. It also sets m_iWelcomeShown, so it does more than change the window order.
void bringToFront(HDRMainWindow* window)
{
    window->activateWindow();
    window->raise();
    window->m_iWelcomeShown = 1;
}

// Without a statistic object the count is dropped. The key is read as Latin-1, so it has to stay
// plain ASCII or Latin-1.
void count(HDRMainWindow* window, const char* key, int amount)
{
    if (window->m_pStatistic)
        window->m_pStatistic->addValue(QLatin1String(key), amount);
}

const QString kRule = QStringLiteral("---------------------------------------------------------------");

// Names what was given but is not opened, with the reason, in the progress window
// the loads use for theirs: nothing given to the program goes unanswered.
void reportNotOpened(HDRMainWindow* window, const QString& path, const QString& reason)
{
    const QString line = path + QStringLiteral(": ") + reason;
    // Replaces the list instead of adding to it: rejections of an earlier load are gone
    // afterwards.
    window->m_listLoadRejected = QStringList{line};
    logLine(line);
    // The object spans the rest of the function, and the static calls below report while it
    // exists. There is no work to measure, so the stage goes straight to 1.0 once the message is
    // in.
    HDRProgressThread progress(1, 0);
    HDRProgressThread::registerStage(1, false);
    HDRProgressThread::setTitle(progressTitle(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Ladevorgang")));
    HDRProgressThread::message(1, line, 2);
    HDRProgressThread::setProgress(1, 1.0f);
}

} // namespace

void InterpretMessage(HDRMainWindow* window, const QString& message)
{
    const double start = MP_GetTicks();
    QWidget* batch = window->m_pBatchWindow;
    // Checked before a setting is touched, so this return has nothing to restore. The message is
    // dropped, not kept for after the batch.
    if (batch && batch->isVisible()) {
        HDRMessageBox box(window, QMessageBox::Information, tr("Ladevorgang abgelehnt"),
                          tr("Der Ladevorgang konnte nicht während des Batch ausgeführt werden."), QString(),
                          tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        // Set before exec(), since changing the flags of a visible window hides it. On top, the
        // refusal is seen even when another program is in front.
        box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
        box.exec();
        return;
    }
    // Both values are read before the first change; the end of the function writes them back.
    const int rawDevelopmentBefore = MP_UI_GetRawDevelopment();
    const int savePromptBefore = MP_UI_GetSavePrompt();
    MP_UI_SetSavePrompt(0);
    // A missing options window counts as preparation switched off.
    const bool preparationOnImport = g_pOptionsWindow && g_pOptionsWindow->isImagePreparationOnImport();
    QWidget* rawWindow = window->m_pRAWDevelopmentWindow;
    bool restoreGroups = false;

    if (!message.isEmpty()) {
        // Has to come before uncheckAllGroups() below, or the user's choice of groups would be
        // lost.
        if (!preparationOnImport)
            callMethod(rawWindow, "saveGroupStates()");
        const SMessageDecision decision = interpretMessageText(message);
        // Raw development is on when the message or the user's option asks for it. Otherwise it is
        // switched off and the groups are unchecked for the load. With the option off and a
        // message without the request, the setting becomes 0 and restoreGroups true; with the
        // request it becomes 1 and the groups stay as they are.
        if (decision.rawDevelopment) {
            MP_UI_SetRawDevelopment(1);
        } else if (preparationOnImport) {
            MP_UI_SetRawDevelopment(1);
        } else {
            MP_UI_SetRawDevelopment(0);
            callMethod(rawWindow, "uncheckAllGroups()");
            restoreGroups = true;
        }
        QString text = message;
        // Shortens the logged text only; the decision was made from the full message.
        text.remove(QLatin1String("-rawdevelopment "));
        logLine(text);
        switch (decision.kind) {
        case SMessageDecision::Project:
            // Unlike the image loads, a project is opened with the save prompt on, whatever the
            // user's setting.
            MP_UI_SetSavePrompt(1);
            logLine(QStringLiteral("OpenProject: ") + decision.path);
            bringToFront(window);
            // Project files are opened by the project commands; while the program has
            // none, the user is told so.
            if (!callMethod(window, "openProject(QString)", Q_ARG(QString, decision.path)))
                reportNotOpened(window, decision.path, tr("Dieses Programm kann keine Projektdateien öffnen"));
            logLine(QStringLiteral("Command Line Load:"));
            logLine(QStringLiteral("Command Line Lower:"));
            break;
        case SMessageDecision::ImportList: {
            logLine(QStringLiteral("Command Line Load:") + text);
            logLine(QStringLiteral("Command Line Lower:") + text.toLower());
            logLine(kRule);
            logLine(QStringLiteral("Open .lif File: ") + decision.path);
            // The groups come back before the list is loaded, while raw development keeps the
            // value chosen above. If they were unchecked, the call after the switch restores them
            // a second time.
            if (!preparationOnImport)
                callMethod(rawWindow, "restoreGroupStates()");
            // A list that cannot be read is named with the reason; a readable one that
            // names no image lets the user choose the images.
            const QString problem = fileOpenProblem(decision.path);
            // An empty text means the file can be read. The break leads to the restoring code
            // after the switch, which a return would skip.
            if (!problem.isEmpty()) {
                bringToFront(window);
                reportNotOpened(window, decision.path, problem);
                break;
            }
            const SImportList list = readImportList(decision.path);
            logLine(QStringLiteral("SourceApplication: ") + list.sourceApplication);
            logLine(QStringLiteral("ImageCount: ") + QString::number(list.imageCount));
            logLine(QStringLiteral("ImportPath: ") + list.importPath);
            logLine(QStringLiteral("SourcePath: ") + list.sourcePath);
            for (int k = 0; k < list.images.size(); ++k)
                logLine(QStringLiteral("Path of Image %1: %2").arg(k).arg(list.images[k]));
            logLine(kRule);
            bringToFront(window);
            // Counted before the load: a list of five images adds 5 even when one of them then
            // fails to load.
            count(window, "m_iLIFImports", 1);
            count(window, "m_iLIFImagesLoaded", int(list.images.size()));
            // A list that names no image lets the user choose the images.
            window->loadExposureLatitude(list.images, true);
            window->m_strSourcePath = list.sourcePath;
            // When the window has no such method to call, the name is stored directly, so that it
            // is not lost.
            if (!callMethod(window, "setImportApplication(QString)", Q_ARG(QString, list.sourceApplication)))
                window->m_strImportApplication = list.sourceApplication;
            break;
        }
        case SMessageDecision::Image:
            logLine(QStringLiteral("Command Line Load:") + text);
            logLine(QStringLiteral("Command Line Lower:") + text.toLower());
            bringToFront(window);
            if (decision.fromPlugin)
                count(window, "m_iImagesFromPlugin", 1);
            // A single image is loaded with the groups still unchecked, if they were; they come
            // back only after the switch. The list branches restore them before loading.
            window->loadImage(decision.path, true);
            break;
        case SMessageDecision::ImageList:
            logLine(QStringLiteral("Command Line Load:") + text);
            logLine(QStringLiteral("Command Line Lower:") + text.toLower());
            if (!preparationOnImport)
                callMethod(rawWindow, "restoreGroupStates()");
            bringToFront(window);
            window->loadExposureLatitude(decision.paths, true);
            break;
        case SMessageDecision::Nothing:
            logLine(QStringLiteral("Command Line Load:") + text);
            logLine(QStringLiteral("Command Line Lower:") + text.toLower());
            // A name without a known image suffix: opened when it is a picture, and
            // otherwise named with the reason, never dropped in silence.
            if (!decision.path.isEmpty()) {
                bringToFront(window);
                window->loadImage(decision.path, true);
            }
            break;
        }
    }
    // An empty message skips the block above, so restoreGroups is still false and no group is
    // touched.
    if (!preparationOnImport && restoreGroups)
        callMethod(rawWindow, "restoreGroupStates()");
    // The values from the start are written back, so a change made to these two settings during
    // the load does not last.
    MP_UI_SetSavePrompt(savePromptBefore);
    MP_UI_SetRawDevelopment(rawDevelopmentBefore);
    std::printf("InterpretReceivedMessage: %g ms\n", MP_GetElapsedMs(start));
    std::fflush(stdout);
}

void InstallMessageInterpreter()
{
    WindowSeams().messageInterpreter = &InterpretMessage;
}

} // namespace App
