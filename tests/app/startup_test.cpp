// Helpers of start-up checked on their own: argument text, the initialise-only
// switches, plugin.ini, the start-page counter, the start-up log and the
// fatal-error message.

#include "app/hdr_application.h"
#include "app/program_info.h"
#include "app/startup.h"
#include "engine/core/mp_engine.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include "tests/app/temp_home.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

// Calls the start-up helpers directly and compares their return values, or the whole text of the
// files they write, with fixed expectations. Tests that touch files first create a CTempHome, so
// the paths the helpers work out lie below a temporary home, and they make the user folder before
// writing into it. Some tests change state that belongs to the whole process: the standard output,
// the fatal-error presenter and the playback flags. Each of these puts the state back before it
// ends, so that later tests in the same run don't inherit it.
TEST(Startup, ArgumentTextJoinsWithSingleBlanks)
{
    EXPECT_EQ(App::JoinArguments({}), QString());
    // The blank inside "b c" is neither quoted nor escaped, so the joined text no longer shows
    // where one argument ended: three arguments read like four.
    EXPECT_EQ(App::JoinArguments({QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")}),
              QStringLiteral("a b c d"));
}

TEST(Startup, RelativeFileArgumentsGetTheirFullPaths)
{
    // The program changes into its own folder at start-up: a picture named relative
    // to where it was started must still be found, here and in a running instance.
    QTemporaryDir dir;
    // Opening for writing creates the empty file on disk. It has to exist, because a relative name
    // without a file behind it, like missing.png below, is passed on unchanged.
    QFile picture(dir.filePath(QStringLiteral("Foto Übersicht.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    const QDir start(dir.path());
    // Only the first argument changes: it names a file in the start folder. The switch, the
    // missing file and the path that is already absolute come back as they were, in the same order
    // and number.
    const QStringList got = App::AbsoluteFileArguments(
        {QStringLiteral("Foto Übersicht.png"), QStringLiteral("-rawdevelopment"), QStringLiteral("missing.png"),
         dir.filePath(QStringLiteral("Foto Übersicht.png"))},
        start);
    EXPECT_EQ(got, (QStringList{dir.filePath(QStringLiteral("Foto Übersicht.png")), QStringLiteral("-rawdevelopment"),
                                QStringLiteral("missing.png"), dir.filePath(QStringLiteral("Foto Übersicht.png"))}));
}

TEST(Startup, InitializeOnlySwitches)
{
    struct Case {
        QStringList arguments;
        bool active;
        const char* locale;
    };
    // The switch counts only in its exact spelling and as the first argument; after "/a.jpg" it is
    // ignored. A language that is not known, or is spelled in another case, leaves the mode active
    // with an empty locale, while a valid language after a misspelled switch yields no locale
    // either.
    const Case cases[] = {
        {{}, false, ""},
        {{"-InitializeAndExit"}, true, ""},
        {{"-InitializeAndExit", "-Lang_DE"}, true, "de_DE"},
        {{"-InitializeAndExit", "-Lang_EN"}, true, "en_GB"},
        {{"-InitializeAndExit", "-Lang_FR"}, true, "fr_FR"},
        {{"-InitializeAndExit", "-Lang_IT"}, true, ""},
        {{"-InitializeAndExit", "-lang_de"}, true, ""},
        {{"-initializeandexit", "-Lang_DE"}, false, ""},
        {{"/a.jpg", "-InitializeAndExit"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const App::SInitializeOnly result = App::ParseInitializeOnly(c.arguments);
        EXPECT_EQ(result.bActive, c.active);
        EXPECT_EQ(result.strLocale, QString::fromLatin1(c.locale));
    }
}

TEST(Startup, PluginIniAsTheExportPluginReadsItAndForeignKeysSurvive)
{
    CTempHome home;
    QDir().mkpath(home.userFolder());
    // The file starts with an outdated path, which must be replaced, and a key the program does
    // not write itself, which must stay.
    WriteText(App::PluginIniPath(), "[General]\nApplicationPath=/somewhere/else\nLastExport=/tmp/x.ppm\n");
    App::WritePluginIni(QStringLiteral("/opt/Tavrin Kelvanis 3"));
    EXPECT_EQ(App::PluginIniPath(), home.userFolder() + QStringLiteral("plugin.ini"));
    // The comparison covers the whole file, so it also fixes the key order and the path being
    // written without quotes despite its blanks.
    EXPECT_EQ(ReadText(App::PluginIniPath()), QStringLiteral("[General]\n"
                                                             "ApplicationPath=/opt/Tavrin Kelvanis 3\n"
                                                             "LastExport=/tmp/x.ppm\n"
                                                             "MaxImages=1\n"));
}

TEST(Startup, StartPageCounterCountsUp)
{
    CTempHome home;
    QDir().mkpath(home.userFolder());
    // No oem.ini exists yet, which counts as 0. The call returns the number already raised, the
    // same one it stores.
    EXPECT_EQ(App::UpdateStartPageCounter(), 1u);
    EXPECT_EQ(ReadText(home.userFolder() + QStringLiteral("oem.ini")), QStringLiteral("[General]\nloaded=1\n"));
    EXPECT_EQ(App::UpdateStartPageCounter(), 2u);
    EXPECT_EQ(App::UpdateStartPageCounter(), 3u);
    WriteText(home.userFolder() + QStringLiteral("oem.ini"), "[General]\nloaded=abc\n");
    EXPECT_EQ(App::UpdateStartPageCounter(), 1u) << "a value that is no number reads as 0";
}

TEST(Startup, LogTakesTheStandardOutputAndGivesItBack)
{
    CTempHome home;
    const QString path = home.userFolder() + QStringLiteral("startup.log");
    QDir().mkpath(home.userFolder());
    // The old line is missing from the text expected at the end: redirecting starts the file
    // afresh instead of appending.
    WriteText(path, "an older start's lines\n");
    {
        App::CStartupLog log;
        ASSERT_TRUE(log.Redirect(path));
        // While the log is active this holds a descriptor for the console; after Restore() it is
        // -1 again.
        EXPECT_GE(App::CStartupLog::ConsoleOutput(), 0);
        std::printf("Programm-ID: %s\n", "TEST");
        // The text must leave the stdio buffer before the child runs, since the child writes
        // straight to the descriptor; otherwise the two lines could land in the wrong order.
        std::fflush(stdout);
        // A child's output (the probe's) lands there too.
        std::system("echo ComputeProbe: child line");
        log.Restore();
        EXPECT_EQ(App::CStartupLog::ConsoleOutput(), -1);
        std::printf("Startup-Time: 1 ms\n");
        // Flushed before the file is read, so that a line still going to the log after Restore()
        // would show up in the comparison.
        std::fflush(stdout);
    }
    EXPECT_EQ(ReadText(path), QStringLiteral("Programm-ID: TEST\nComputeProbe: child line\n"));
}

TEST(Startup, FatalErrorTextTable)
{
    const QString os = QStringLiteral("Betriebssystem: Debian");
    const QString head = QStringLiteral("Client Version: V3.21.02375 (64-Bit)\r\nBetriebssystem: Debian\r\n\r\n");
    const QString recovery = QStringLiteral("Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten "
                                            "regulären Programmstart automatisch geladen.\r\n\r\n");
    // Passed in for all four cases, but expected only in the two memory texts, where it comes
    // last, after the recovery note if there is one.
    const QString detail = QStringLiteral("Error std::bad_alloc sending event 6QEvent to object w (7QWidget)");
    struct Case {
        const char* name;
        bool outOfMemory;
        bool saved;
        QString expected;
    };
    // The plain message ends without a line break; the blank line after it appears only when the
    // recovery note follows.
    const Case cases[] = {
        {"memory, not saved", true, false,
         head + QStringLiteral("Ein schwerwiegender Speicherfehler ist aufgetreten\r\n\r\n") + detail},
        {"memory, saved", true, true,
         head + QStringLiteral("Ein schwerwiegender Speicherfehler ist aufgetreten\r\n\r\n") + recovery + detail},
        {"other, not saved", false, false, head + QStringLiteral("Ein schwerwiegender Fehler ist aufgetreten")},
        {"other, saved", false, true,
         head + QStringLiteral("Ein schwerwiegender Fehler ist aufgetreten\r\n\r\n") + recovery},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HDRApplication::fatalErrorText(c.outOfMemory, os, c.saved, detail), c.expected);
    }
}

TEST(Startup, FatalErrorEndsWithAFailureCodeAndTheMessage)
{
    QString shown;
    auto saved = HDRApplication::fatalErrorPresenter();
    // The lambda refers to the local variable shown, so the old presenter has to be back in place
    // before this test returns.
    HDRApplication::fatalErrorPresenter() = [&](const QString& text) { shown = text; };
    // No main window: no recovery project can be saved.
    const int code = HDRApplication::reportFatalError(false, QString());
    HDRApplication::fatalErrorPresenter() = saved;
    EXPECT_NE(code, 0);
    EXPECT_TRUE(shown.contains(QStringLiteral("Ein schwerwiegender Fehler ist aufgetreten")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Projektdatei")));
}

TEST(Startup, PerUserFolderFollowsHome)
{
    CTempHome home;
    // The path ends with a slash, which other tests rely on when they append a file name directly.
    EXPECT_EQ(App::UserDataPath(), home.path() + QStringLiteral("/Tavrin Kelvanis 3/"));
    EXPECT_TRUE(App::EnsureUserDataPath());
    EXPECT_TRUE(QDir(home.userFolder()).exists());
    EXPECT_EQ(App::SingleInstanceKey(), QStringLiteral("TAVRIN_KELVANIS_3_2_38D54FE3"));
}

TEST(Startup, PlaybackHoldsBackInputButNotPaintingAndEscapeStopsIt)
{
    MP_UI_SetAnimStop(0);
    MP_UI_SetAnimMode(0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_FALSE(HDRApplication::holdBackDuringPlayback(&press)) << "nothing is held back without playback";
    MP_UI_SetAnimMode(1);
    QPaintEvent paint(QRect(0, 0, 1, 1));
    QResizeEvent resize(QSize(1, 1), QSize(2, 2));
    QEvent leave(QEvent::Leave);
    QEvent updateRequest(QEvent::UpdateRequest);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    struct Case {
        const char* name;
        QEvent* event;
        bool held;
    };
    // A key press passes while a key release is held back, so the two must not be treated alike.
    const Case cases[] = {{"mouse press", &press, true}, {"paint", &paint, false},  {"resize", &resize, false},
                          {"leave", &leave, false},      {"repaint request", &updateRequest, false}, {"key A", &other, false},  {"key release", &release, true},
                          {"wheel", &wheel, true}};
    for (const Case& c : cases)
        EXPECT_EQ(HDRApplication::holdBackDuringPlayback(c.event), c.held) << c.name;
    // None of the events so far has set the stop flag, so the 1 found below comes from the Escape
    // press, which is itself held back too.
    EXPECT_EQ(MP_UI_GetAnimStop(), 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(HDRApplication::holdBackDuringPlayback(&escape));
    EXPECT_EQ(MP_UI_GetAnimStop(), 1);
    MP_UI_SetAnimMode(0);
    MP_UI_SetAnimStop(0);
}
