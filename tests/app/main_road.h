#pragma once
// The program as start-up wires it, in the test process: the operator fronts, the
// engine, the documents' host, the preview and the message interpreter, with a
// private home folder. A helper answers the modal questions, file dialogs and the
// progress window's Continue as a user would.

#include "app/document_host.h"
#include "app/main_window.h"
#include "app/message_hookup.h"
#include "app/preview_hookup.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "app/timeline_hookup.h"
#include "app/window_seams.h"
#include "chain/post_processing.h"
#include "chain/pp_entries.h"
#include "document/engine_services.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/kit/dialog_bases.h"
#include "gui/kit/progress.h"
#include "tests/app/file_dialog_answer.h"
#include "tests/app/temp_home.h"
#include "tests/support/folder_tree.h"
#include "tests/support/sanitizer_pace.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

class MainRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 4);
        Document::InstallEngineServices();
        App::InstallImagePreview();
        App::InstallTimelineDock();
        App::InstallDocumentHost();
        App::InstallMessageInterpreter();
        // Closing a window with changes asks only in the tests of that question.
        MP_UI_SetSavePrompt(0);
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
    }
    void TearDown() override
    {
        App::RemoveDocumentHost();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
    }
    CTempHome m_home;
};

// The main window as the program builds it: every seam start-up fills, working in
// the program folder (shortcuts, translations, textures), with a private home.
class ProgramWindowFixture : public ::testing::Test {
protected:
    explicit ProgramWindowFixture(int iThreads = 4) : m_iThreads(iThreads) {}
    void SetUp() override
    {
        m_strFolderBefore = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", m_iThreads);
        App::InstallProgramSeams();
        // Closing a window with changes asks only in the tests of that question.
        MP_UI_SetSavePrompt(0);
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
    }
    void TearDown() override
    {
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }
    CTempHome m_home;
    QString m_strFolderBefore;
    int m_iThreads;
};

// The main road with every seam start-up fills, working in the program folder
// (factory presets, shortcuts, translations, textures), as the window tests use it.
class ProgramFolderRoadTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        m_strFolderBefore = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        App::InstallProgramSeams();
    }
    void TearDown() override
    {
        App::RemoveProgramSeams();
        MainRoadTest::TearDown();
        QDir::setCurrent(m_strFolderBefore);
    }
    QString m_strFolderBefore;
};

// The main road as the tests of the user's project files use it: no RAW development,
// no save question, compressed side files, undo points carried in projects, the
// per-user folder made.
class ProjectFilesRoadTest : public ProgramFolderRoadTest {
protected:
    void SetUp() override
    {
        ProgramFolderRoadTest::SetUp();
        MP_UI_SetRawDevelopment(0);
        MP_UI_SetSavePrompt(0);
        MP_UI_SetCompression(1);
        MP_UI_SetUndoSave(1);
        QDir().mkpath(m_home.userFolder());
    }
};

// Answers what the program asks while a command runs: the question box (yes or no),
// the save or open dialog (with the file name set beforehand) and the Continue of a
// progress window that shows an error. Counts what it answered.
class CUserAnswers : public QObject {
public:
    CUserAnswers()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    bool yes = true;
    QString fileName;
    int questions = 0;
    int dialogs = 0;
    int errorsShown = 0;
    QString lastQuestion;
    QString saveAnswer = QStringLiteral("Nein");
    int saveQuestions = 0;
    // The crop window of a save is accepted as it opens (the whole picture, no
    // subtitle) unless a test drives it itself.
    bool acceptCropWindow = true;
    int cropWindows = 0;
    int warnings = 0;
    QString lastWarning;
    QString lastWarningDetail; // the warning's informative text
    // The folder the last file dialog opened in, and the log of each progress window
    // that stopped for Continue.
    QString lastDialogFolder;
    // What the last file dialog offered in its name field as it opened.
    QString lastDialogName;
    QStringList errorLogs;
    // The title of each of those windows, beside its log.
    QStringList errorTitles;

private:
    void answer()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal->objectName() == QLatin1String("crop_window") && modal->isVisible()) {
                if (!acceptCropWindow)
                    return;
                if (auto* accept = modal->findChild<QPushButton*>(QStringLiteral("crop_accept"))) {
                    ++cropWindows;
                    accept->click();
                }
                return;
            }
            // The save question of a new project or of closing: saveAnswer is the
            // button's text ("Nein" unless a test says otherwise).
            if (auto* question = qobject_cast<QMessageBox*>(modal);
                question && question->objectName() == QLatin1String("saveProjectQuestion")) {
                ++saveQuestions;
                for (QAbstractButton* button : question->buttons())
                    if (button->text() == saveAnswer) {
                        button->click();
                        return;
                    }
                return;
            }
            if (auto* box = dynamic_cast<HDRMessageBox*>(modal)) {
                ++questions;
                lastQuestion = box->text();
                QPushButton* button = yes && box->yesButton() ? box->yesButton() : box->noButton();
                button->click();
                return;
            }
            // Any other message box (a warning with one button) is read and closed.
            if (auto* plain = qobject_cast<QMessageBox*>(modal); plain && !dynamic_cast<HDRMessageBox*>(modal)) {
                ++warnings;
                lastWarning = plain->text();
                lastWarningDetail = plain->informativeText();
                if (QAbstractButton* button = plain->escapeButton() ? plain->escapeButton() : plain->defaultButton())
                    button->click();
                else
                    plain->done(0);
                return;
            }
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (!dialog->isVisible())
                    return;
                ++dialogs;
                lastDialogFolder = dialog->directory().absolutePath();
                if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    lastDialogName = edit->text();
                if (fileName.isEmpty()) {
                    dialog->reject();
                } else {
                    AnswerFileDialog(dialog, fileName);
                }
                return;
            }
        }
        if (HDRProgressThread* scope = HDRProgressThread::current())
            if (HDRProgressWindow* window = scope->window())
                if (window->continueButton()->isVisible()) {
                    ++errorsShown;
                    errorLogs << window->log()->toPlainText();
                    errorTitles << window->windowTitle();
                    window->continueButton()->click();
                }
    }
    QTimer m_timer;
};

// The program built to meet an exception in an event handler (its last-resort
// handler saves the recovery project), run offscreen in home on photo with the
// environment's further values; its standard output, and its exit code (-1 when it
// did not end in time).
struct SCrashSaveRun {
    int exitCode = -1;
    QString output;
};
inline SCrashSaveRun RunCrashSaveProgram(const QString& program, const CTempHome& home, const QString& photo,
                                         const QList<QPair<QString, QString>>& environment = {})
{
    QProcess crashing;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("TMPDIR", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    crashing.setProcessEnvironment(env);
    crashing.start(program, {photo});
    SCrashSaveRun run;
    const bool finished = crashing.waitForFinished(tk_tests::Paced(120000));
    run.output = QString::fromLocal8Bit(crashing.readAllStandardOutput());
    if (finished && crashing.exitStatus() == QProcess::NormalExit)
        run.exitCode = crashing.exitCode();
    return run;
}

// A JPEG of a real photo carrying an EXIF block with Make, Model and an Orientation,
// as a camera writes it.
inline QString writeCameraJpeg(const QString& path, const char* photo, int orientation, int scale = 1,
                               const char* make = "TkTestCam")
{
    std::vector<uint8_t> e = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 3, 0};
    auto put16 = [&](unsigned v) {
        e.push_back(uint8_t(v));
        e.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // The strings follow the directory of three entries: 8 + 2 + 3 * 12 + 4 = 50.
    const unsigned makeLength = unsigned(std::strlen(make)) + 1;
    put16(0x010F); put16(2); put32(makeLength); put32(50);
    put16(0x0110); put16(2); put32(8); put32(50 + makeLength);
    put16(0x0112); put16(3); put32(1); put16(unsigned(orientation)); put16(0);
    put32(0);
    for (const char* t : {make, "Model 7"})
        e.insert(e.end(), t, t + std::strlen(t) + 1);
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/" + photo).constData(), 0);
    FIBITMAP* b = FreeImage_ConvertTo24Bits(source);
    FreeImage_Unload(source);
    if (scale > 1) {
        FIBITMAP* big = FreeImage_Rescale(b, int(FreeImage_GetWidth(b)) * scale, int(FreeImage_GetHeight(b)) * scale,
                                          FILTER_CATMULLROM);
        FreeImage_Unload(b);
        b = big;
    }
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "ExifRaw");
    FreeImage_SetTagType(tag, FIDT_BYTE);
    FreeImage_SetTagLength(tag, DWORD(e.size()));
    FreeImage_SetTagCount(tag, DWORD(e.size()));
    FreeImage_SetTagValue(tag, e.data());
    FreeImage_SetMetadata(FIMD_EXIF_RAW, b, "ExifRaw", tag);
    FreeImage_DeleteTag(tag);
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 95);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

// A chain entry of slider values with its blend and geometry rows, as the dock builds it.
inline SPPParameter slider(float v)
{
    SPPParameter p;
    p.eType = eSLIDER;
    p.pfValues[0] = v;
    return p;
}

inline SPPOperator entry(const char* kernel, std::initializer_list<float> sliders)
{
    SPPOperator e;
    e.strKernel = kernel;
    e.uiId = PP_KernelId(e.strKernel);
    for (float v : sliders)
        e.vParameters.append(slider(v));
    SPPParameter blend;
    blend.eType = eCOMBO;
    blend.pfValues[1] = 100.0f;
    e.vParameters.append(blend);
    SPPParameter geometry;
    geometry.eType = eGEO;
    e.vParameters.append(geometry);
    return e;
}

inline QString tagText(FIBITMAP* b, FREE_IMAGE_MDMODEL model, const char* key)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(model, b, key, &tag) || !tag)
        return QString();
    return QString::fromUtf8(FreeImage_TagToString(model, tag));
}

inline FIBITMAP* readBack(const QString& path)
{
    const QByteArray n = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(n.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(n.constData());
    return FreeImage_Load(fif, n.constData(), 0);
}
