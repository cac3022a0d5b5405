// The built program started as processes: the files of a first start compared with
// files written by hand, the hand-over of a second start, a crashed instance, the
// initialise-only start, damaged settings files and repeated clean ends.

#include "tests/app/program_run.h"
#include "tests/support/sanitizer_pace.h"
#include "tests/app/temp_home.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString DataFile(const char* name)
{
    return QString::fromUtf8(TK_APP_TEST_DATA) + u'/' + QLatin1String(name);
}

QString ProgramFolder()
{
    return QFileInfo(QString::fromUtf8(TK_PROGRAM_PATH)).absolutePath();
}

// Every key of the hand-written file with its value; numbers compare to four places.
void ExpectSameSettings(const QString& written, const QString& expectedFile,
                        const QMap<QString, QString>& placeholders = {})
{
    QTemporaryDir folder;
    QString expectedText = ReadText(expectedFile);
    for (auto it = placeholders.begin(); it != placeholders.end(); ++it)
        expectedText.replace(it.key(), it.value());
    const QString expectedCopy = folder.path() + QStringLiteral("/expected.ini");
    WriteText(expectedCopy, expectedText.toUtf8());
    QSettings expected(expectedCopy, QSettings::IniFormat);
    QSettings actual(written, QSettings::IniFormat);
    ASSERT_EQ(actual.status(), QSettings::NoError);
    QStringList expectedKeys = expected.allKeys();
    QStringList actualKeys = actual.allKeys();
    expectedKeys.sort();
    actualKeys.sort();
    EXPECT_EQ(actualKeys, expectedKeys);
    for (const QString& key : expectedKeys) {
        const QString want = expected.value(key).toString();
        const QString got = actual.value(key).toString();
        bool wantNumber = false, gotNumber = false;
        const double a = want.toDouble(&wantNumber);
        const double b = got.toDouble(&gotNumber);
        if (wantNumber && gotNumber)
            EXPECT_NEAR(b, a, 1e-4) << key.toStdString();
        else
            EXPECT_EQ(got, want) << key.toStdString();
    }
}

// The log against a template: "~" lines are patterns, "*" stands for any lines.
void ExpectLogMatches(const QString& log, const QString& templateFile, const QString& picture)
{
    QStringList want = ReadText(templateFile).replace(QStringLiteral("@PICTURE@"), picture).split(u'\n');
    if (want.last().isEmpty())
        want.removeLast();
    QStringList got = log.split(u'\n');
    if (got.last().isEmpty())
        got.removeLast();
    auto matches = [](const QString& pattern, const QString& line) {
        if (pattern.startsWith(u'~'))
            return QRegularExpression(QRegularExpression::anchoredPattern(pattern.mid(1))).match(line).hasMatch();
        return pattern == line;
    };
    int g = 0;
    for (int w = 0; w < want.size(); ++w) {
        if (want[w] == QLatin1String("*")) {
            // Skip to the next line that matches the line after the star.
            ASSERT_LT(w + 1, want.size());
            while (g < got.size() && !matches(want[w + 1], got[g]))
                ++g;
            continue;
        }
        ASSERT_LT(g, got.size()) << "log ends before: " << want[w].toStdString();
        EXPECT_TRUE(matches(want[w], got[g])) << "expected " << want[w].toStdString() << "\n got " << got[g].toStdString();
        ++g;
    }
    EXPECT_EQ(g, got.size()) << "extra lines at the end of the log";
}

} // namespace

TEST(ProgramProcess, FirstStartWritesItsFilesAsTheyAreLaidOut)
{
    CTempHome home;
    const QString picture = QString::fromUtf8(TK_EXAMPLE_PICTURE);
    CProgramRun run(home.path(), QStringLiteral("de_CH.UTF-8"));
    run.start({picture});
    ASSERT_TRUE(run.waitForOutput(QStringLiteral("Startup-Time: "))) << run.output().toStdString();
    ASSERT_TRUE(run.terminate());
    EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
    // The last line no longer reaches the log.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Startup-Time: [0-9]+ ms\n")).match(run.output()).hasMatch());

    const QString folder = home.userFolder();
    EXPECT_EQ(ReadText(folder + QStringLiteral("plugin.ini")),
              ReadText(DataFile("plugin.ini")).replace(QStringLiteral("@PROGRAM_FOLDER@"), ProgramFolder()));
    // The picture's chain ran once: the longest run is its time, whatever it took.
    const int highest = QSettings(folder + QStringLiteral("statistic.ini"), QSettings::IniFormat)
                            .value(QStringLiteral("m_iHighestPPCalcTime"), -1)
                            .toInt();
    EXPECT_GE(highest, 0);
    EXPECT_LT(highest, 600000);
    ExpectSameSettings(folder + QStringLiteral("statistic.ini"), DataFile("statistic_first_start.ini"),
                       {{QStringLiteral("@HIGHEST_PP_TIME@"), QString::number(highest)}});
    double totalGb = static_cast<double>(QStorageInfo(home.path()).bytesTotal()) / (1024.0 * 1024.0 * 1024.0);
    ExpectSameSettings(folder + QStringLiteral("options.ini"), DataFile("options_defaults.ini"),
                       {{QStringLiteral("@TENTH_OF_DRIVE_GB@"), QString::number(std::trunc(totalGb / 10.0))}});
    // The system locale de_CH becomes de_DE.
    EXPECT_EQ(ReadText(folder + QStringLiteral("language.ini")), QStringLiteral("[General]\nlocale=de_DE\n"));
    ExpectLogMatches(ReadText(folder + QStringLiteral("startup.log")), DataFile("startup_first_start.log"), picture);
    // The registrations of every start.
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Kelvanis Series/Tavrin Kelvanis 3.ini")));
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/.local/share/applications/tavrin-kelvanis-project.desktop")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("oem.ini"))) << "no link file: no counter";

    // A second start counts a second program start.
    CProgramRun again(home.path());
    again.start({});
    ASSERT_TRUE(again.waitForOutput(QStringLiteral("Startup-Time: ")));
    ASSERT_TRUE(again.terminate());
    EXPECT_EQ(QSettings(folder + QStringLiteral("statistic.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("m_iProgramStarted")).toInt(), 2);
    EXPECT_TRUE(ReadText(folder + QStringLiteral("startup.log")).contains(QStringLiteral("Argc: 1 Argv: \n")));
}

TEST(ProgramProcess, SecondStartHandsItsArgumentsOverAndEnds)
{
    CTempHome home;
    CProgramRun first(home.path());
    first.start({});
    ASSERT_TRUE(first.waitForOutput(QStringLiteral("Startup-Time: ")));

    // A picture in a folder with a blank, its name split at its blank as a shell does.
    const QString folder = home.path() + QStringLiteral("/Urlaub 2014");
    QDir().mkpath(folder);
    QFile::copy(QString::fromUtf8(TK_EXAMPLE_PICTURE), folder + QStringLiteral("/a b c.png"));
    CProgramRun second(home.path());
    second.start({folder + QStringLiteral("/a"), QStringLiteral("b c.png")});
    ASSERT_TRUE(second.finish(30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(ReadText(home.userFolder() + QStringLiteral("startup.log")),
              QStringLiteral("Programm-ID: TAVRIN_KELVANIS_3_2_38D54FE3\n"
                             "Programm-Version: 3.21.2375\n"
                             "Application already running: terminating\n"
                             "SendMessage: ") + folder + QStringLiteral("/a b c.png\n"));
    EXPECT_FALSE(second.output().contains(QStringLiteral("Startup-Time")));

    // The running program opens it.
    EXPECT_TRUE(first.waitForOutput(QStringLiteral("Message received: ") + folder + QStringLiteral("/a b c.png\n"), 10000))
        << first.output().toStdString();
    EXPECT_TRUE(first.waitForOutput(QStringLiteral("InterpretReceivedMessage: "), 30000)) << first.output().toStdString();
    ASSERT_TRUE(first.terminate());
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(ProgramProcess, CrashedInstanceDoesNotStopTheNextStart)
{
    CTempHome home;
    {
        CProgramRun crashed(home.path());
        crashed.start({});
        ASSERT_TRUE(crashed.waitForOutput(QStringLiteral("Startup-Time: ")));
        crashed.crash(); // its lock file and its shared segment stay behind
    }
    EXPECT_TRUE(QFile::exists(home.userFolder() + QStringLiteral("TAVRIN_KELVANIS_3_2_38D54FE3.lock")));
    const QString picture = QString::fromUtf8(TK_EXAMPLE_PICTURE);
    CProgramRun next(home.path());
    next.start({picture});
    ASSERT_TRUE(next.waitForOutput(QStringLiteral("Startup-Time: "))) << next.output().toStdString();
    EXPECT_TRUE(ReadText(home.userFolder() + QStringLiteral("startup.log")).contains(QStringLiteral("Starting...")));

    // And it owns the channel: a further start reaches it.
    CProgramRun further(home.path());
    further.start({picture});
    ASSERT_TRUE(further.finish(30000));
    EXPECT_TRUE(next.waitForOutput(QStringLiteral("Message received: ") + picture, 10000));
    ASSERT_TRUE(next.terminate());
    EXPECT_EQ(next.exitCode(), 0);
}

TEST(ProgramProcess, InitializeOnlyRegistersStoresTheLanguageAndEnds)
{
    struct Case {
        QStringList arguments;
        const char* language; // nullptr: no language.ini
    };
    const Case cases[] = {
        {{"-InitializeAndExit", "-Lang_EN"}, "[General]\nlocale=en_GB\n"},
        {{"-InitializeAndExit", "-Lang_FR"}, "[General]\nlocale=fr_FR\n"},
        {{"-InitializeAndExit"}, nullptr},
        {{"-InitializeAndExit", "/a.jpg"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        CTempHome home;
        CProgramRun run(home.path());
        run.start(c.arguments);
        ASSERT_TRUE(run.finish(30000));
        EXPECT_EQ(run.exitCode(), 0);
        const QString folder = home.userFolder();
        EXPECT_EQ(ReadText(folder + QStringLiteral("plugin.ini")),
                  ReadText(DataFile("plugin.ini")).replace(QStringLiteral("@PROGRAM_FOLDER@"), ProgramFolder()));
        EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Kelvanis Series/Tavrin Kelvanis 3.ini")));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("startup.log")));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("statistic.ini")));
        if (c.language)
            EXPECT_EQ(ReadText(folder + QStringLiteral("language.ini")), QString::fromLatin1(c.language));
        else
            EXPECT_FALSE(QFile::exists(folder + QStringLiteral("language.ini")));
    }
}

TEST(ProgramProcess, DamagedOrUnreadableSettingsBecomeDefaults)
{
    struct Case {
        const char* name;
        QByteArray options;
        QByteArray statistic;
        bool unreadable;     // a folder stands where the files should be
        const char* message; // the log names the file and says this
    };
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) & 0xff));
    const Case cases[] = {
        {"binary garbage", garbage, garbage, false, "is damaged"},
        {"values out of range",
         "[compression]\nlevel=7\nundoamountindex=99\n[quality]\nquality=nan\nsamplerate=-3\n"
         "[previewsize]\nvalue=1e300\nmode=9\n[external]\nindex=7\nsaveformat=-4\n",
         "[General]\nm_iProgramStarted=99999999999\nm_iImagesSaved=abc\n", false, nullptr},
        {"unreadable", {}, {}, true, "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempHome home;
        QDir().mkpath(home.userFolder());
        const QString options = home.userFolder() + QStringLiteral("options.ini");
        const QString statistic = home.userFolder() + QStringLiteral("statistic.ini");
        if (c.unreadable) {
            QDir().mkpath(options);
            QDir().mkpath(statistic);
        } else {
            WriteText(options, c.options);
            WriteText(statistic, c.statistic);
        }
        CProgramRun run(home.path());
        run.start({});
        ASSERT_TRUE(run.waitForOutput(QStringLiteral("Startup-Time: "))) << run.output().toStdString();
        ASSERT_TRUE(run.terminate());
        EXPECT_EQ(run.exitCode(), 0);
        const QString log = ReadText(home.userFolder() + QStringLiteral("startup.log"));
        if (c.message) {
            EXPECT_TRUE(log.contains(QStringLiteral("options.ini ") + QLatin1String(c.message))) << log.toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("statistic.ini ") + QLatin1String(c.message))) << log.toStdString();
        }
        if (c.unreadable) {
            EXPECT_TRUE(QFileInfo(options).isDir()) << "a folder is never removed";
            continue;
        }
        QSettings written(options, QSettings::IniFormat);
        ASSERT_EQ(written.status(), QSettings::NoError);
        const float level = written.value(QStringLiteral("compression/level")).toFloat();
        EXPECT_GE(level, 0.0f);
        EXPECT_LE(level, 1.0f);
        const int undo = written.value(QStringLiteral("compression/undoamountindex")).toInt();
        EXPECT_GE(undo, 0);
        EXPECT_LE(undo, 5);
        const double quality = written.value(QStringLiteral("quality/quality")).toDouble();
        EXPECT_TRUE(quality >= 0.0 && quality <= 1.0);
        const double preview = written.value(QStringLiteral("previewsize/value")).toDouble();
        EXPECT_GE(preview, 0.3);
        EXPECT_LE(preview, 2.5);
        const int mode = written.value(QStringLiteral("previewsize/mode")).toInt();
        EXPECT_GE(mode, 0);
        EXPECT_LE(mode, 2);
        EXPECT_EQ(written.value(QStringLiteral("external/index")).toInt(), 0);
        const int format = written.value(QStringLiteral("external/saveformat")).toInt();
        EXPECT_GE(format, 0);
        EXPECT_LE(format, 2);
        EXPECT_NEAR(written.value(QStringLiteral("quality/samplerate")).toDouble(), 0.65, 1e-6);
        QSettings counters(statistic, QSettings::IniFormat);
        ASSERT_EQ(counters.status(), QSettings::NoError);
        EXPECT_EQ(counters.allKeys().size(), 81);
        EXPECT_EQ(counters.value(QStringLiteral("VERSION")).toInt(), 200);
        const qint64 started = counters.value(QStringLiteral("m_iProgramStarted")).toLongLong();
        EXPECT_GE(started, 1);
        EXPECT_LE(started, 2147483647);
        EXPECT_EQ(counters.value(QStringLiteral("m_iImagesSaved")).toInt(), 0);
    }
}

TEST(ProgramProcess, TenStartsAndEndsLeaveNothingRunning)
{
    CTempHome home;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        CProgramRun run(home.path());
        run.start({});
        ASSERT_TRUE(run.waitForOutput(QStringLiteral("Startup-Time: "), 60000)) << run.errors().toStdString();
        // Past the moment the main window is shown (2.5 s after the event loop starts).
        QThread::msleep(2700);
        ASSERT_TRUE(run.terminate(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
        EXPECT_FALSE(run.errors().contains(QStringLiteral("Sanitizer"))) << run.errors().toStdString();
        EXPECT_FALSE(run.errors().contains(QStringLiteral("Threads still running"))) << run.errors().toStdString();
    }
    EXPECT_EQ(QSettings(home.userFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("m_iProgramStarted")).toInt(), 10);
}

TEST(ProgramProcess, TerminationDuringStartUpStillShutsDownInOrder)
{
    CTempHome home;
    CProgramRun run(home.path());
    run.start({});
    // As soon as the start-up log exists, long before the event loop runs.
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(home.userFolder() + QStringLiteral("startup.log")) &&
           timer.elapsed() < tk_tests::Paced(30000))
        QThread::msleep(5);
    ASSERT_TRUE(run.terminate());
    EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
    EXPECT_FALSE(QFile::exists(home.userFolder() + QStringLiteral("TAVRIN_KELVANIS_3_2_38D54FE3.lock")))
        << "the channel was given back";
}

TEST(ProgramProcess, TerminationEndsTheProgramWhileAnErrorWaitsForContinue)
{
    // A file on the command line that does not exist: its error waits for Continue
    // over the splash, and a termination request still ends the program in order.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        CTempHome home;
        CProgramRun run(home.path());
        const QString missing = home.path() + QStringLiteral("/gibt es nicht.jpg");
        run.start({missing});
        const QString log = home.userFolder() + QStringLiteral("startup.log");
        QElapsedTimer timer;
        timer.start();
        while (!ReadText(log).contains(missing + QStringLiteral(": ")) && timer.elapsed() < tk_tests::Paced(60000))
            QThread::msleep(20);
        ASSERT_TRUE(ReadText(log).contains(missing + QStringLiteral(": "))) << ReadText(log).toStdString();
        // Into the pause that follows the error line.
        QThread::msleep(500);
        ::kill(static_cast<pid_t>(run.pid()), signal);
        ASSERT_TRUE(run.finish(30000)) << "the program still waits for Continue";
        EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
        EXPECT_FALSE(run.errors().contains(QStringLiteral("Threads still running"))) << run.errors().toStdString();
        EXPECT_FALSE(QFile::exists(home.userFolder() + QStringLiteral("TAVRIN_KELVANIS_3_2_38D54FE3.lock")))
            << "the channel was given back";
    }
}

TEST(ProgramProcess, StartsAnewOnceWithLargeBlocksOnHugePages)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "built with a sanitizer: its own allocator takes the place of the C library's, so the "
                    "program neither restarts nor gets huge-page blocks";
#endif
    CTempHome home;
    CProgramRun run(home.path());
    run.start({});
    ASSERT_TRUE(run.waitForOutput(QStringLiteral("Startup-Time: "))) << run.output().toStdString();
    // The image that runs is the restarted one: its start-up environment carries the
    // note of what the environment was before (the program itself has dropped it).
    QFile environment(QStringLiteral("/proc/%1/environ").arg(run.pid()));
    ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
    EXPECT_TRUE(environment.readAll().split('\0').contains(QByteArray("TK_TUNABLES_BEFORE=")));
    // After the restart the process lists still show the program's own name (the
    // system keeps the first 15 characters of the file name).
    QFile name(QStringLiteral("/proc/%1/comm").arg(run.pid()));
    ASSERT_TRUE(name.open(QIODevice::ReadOnly));
    EXPECT_EQ(name.readAll().trimmed(), QFileInfo(QString::fromUtf8(TK_PROGRAM_PATH)).fileName().left(15).toLocal8Bit());
    ASSERT_TRUE(run.terminate());
    EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
}

// A home folder whose per-user folder cannot be made (the desktop and family folders
// can): before anything else of the program shows, the user is told once, in the
// language of the system, that settings and projects cannot be saved there. A
// writable home says nothing.
TEST(ProgramProcess, AnUnwritableHomeIsSaidOnceInTheUsersLanguage)
{
    const struct {
        const char* locale;
        bool writable;
        const char* expected;
    } cases[] = {
        {"en_GB.UTF-8", false, "Nothing can be saved in the folder"},
        {"de_DE.UTF-8", false, "kann nichts gespeichert werden"},
        {"en_GB.UTF-8", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.writable ? " writable" : " locked"));
        QTemporaryDir outer;
        const QString home = outer.path() + QStringLiteral("/home");
        const QString temporary = outer.path() + QStringLiteral("/tmp");
        for (const QString& folder : {home + QStringLiteral("/.local/share"), home + QStringLiteral("/.config"),
                                      home + QStringLiteral("/Kelvanis Series"), temporary})
            ASSERT_TRUE(QDir().mkpath(folder));
        if (!c.writable)
            ASSERT_TRUE(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        CProgramRun run(home, QLatin1String(c.locale));
        run.setTemporaryFolder(temporary);
        run.withoutOverrideRights();
        run.start({});
        if (c.expected) {
            ASSERT_TRUE(run.waitForOutput(QLatin1String(c.expected), 60000))
                << run.output().toStdString() << run.errors().toStdString();
            // The warning waits for the user, before the splash; nobody answers it here.
            QThread::msleep(500);
            run.crash();
            EXPECT_EQ(run.output().count(QLatin1String(c.expected)), 1) << run.output().toStdString();
            EXPECT_TRUE(run.output().contains(home + QStringLiteral("/Tavrin Kelvanis 3/")));
            EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Tavrin Kelvanis 3")));
        } else {
            ASSERT_TRUE(run.waitForOutput(QStringLiteral("Startup-Time: "), 60000)) << run.errors().toStdString();
            ASSERT_TRUE(run.terminate());
            EXPECT_FALSE(run.output().contains(QStringLiteral("Nothing can be saved")));
            EXPECT_FALSE(ReadText(home + QStringLiteral("/Tavrin Kelvanis 3/startup.log"))
                             .contains(QStringLiteral("Nothing can be saved")));
            EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
        }
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A termination request while a start-up box waits for its answer (the recovery
// question inside the main window's construction, the warning about a per-user
// folder that takes no file) ends the program within seconds, and the recovery
// project the box was about stays on disk for the next start.
TEST(ProgramProcess, TerminationWhileAStartUpBoxWaitsEndsTheProgramAndKeepsTheRecoveredWork)
{
    const struct {
        const char* box;
        bool writable;
    } cases[] = {
        {"recovery question", true},
        {"unwritable per-user folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QTemporaryDir outer;
        const QString home = outer.path() + QStringLiteral("/home");
        const QString temporary = outer.path() + QStringLiteral("/tmp");
        const QString user = home + QStringLiteral("/Tavrin Kelvanis 3/");
        for (const QString& folder : {home + QStringLiteral("/.local/share"), home + QStringLiteral("/.config"),
                                      user + QStringLiteral("Recover.tavrindata"), temporary})
            ASSERT_TRUE(QDir().mkpath(folder));
        const QString project = user + QStringLiteral("Recover.tavrinProject");
        const QString side = user + QStringLiteral("Recover.tavrindata/CMap0000.dat");
        WriteText(project, "[General]\n");
        WriteText(side, "x");
        if (!c.writable)
            ASSERT_TRUE(QFile::setPermissions(user, QFile::ReadOwner | QFile::ExeOwner));
        CProgramRun run(home, QStringLiteral("en_GB.UTF-8"));
        run.setTemporaryFolder(temporary);
        run.withoutOverrideRights();
        run.start({});
        if (c.writable) {
            // The question follows the construction's log line at once.
            QElapsedTimer timer;
            timer.start();
            while (!ReadText(user + QStringLiteral("startup.log")).contains(QStringLiteral("ms - MainWindow Init")) &&
                   timer.elapsed() < tk_tests::Paced(60000))
                QThread::msleep(20);
            ASSERT_TRUE(ReadText(user + QStringLiteral("startup.log")).contains(QStringLiteral("ms - MainWindow Init")))
                << run.errors().toStdString();
        } else {
            ASSERT_TRUE(run.waitForOutput(QStringLiteral("Nothing can be saved in the folder"), 60000))
                << run.output().toStdString() << run.errors().toStdString();
        }
        // The box is up and waits for a user who is not there.
        QThread::msleep(1000);
        EXPECT_TRUE(run.terminate(5000)) << "the program outlived the termination request";
        EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
        EXPECT_TRUE(QFile::exists(project));
        EXPECT_TRUE(QFile::exists(side));
        if (!c.writable)
            EXPECT_FALSE(run.output().contains(QStringLiteral("Startup-Time: ")))
                << "start-up went on after the warning was turned down";
        QFile::setPermissions(user, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// A camera RAW file opened and the program ended: the decoder's helper threads end
// with it, as every thread of the program does.
TEST(ProgramProcess, AfterARawFileEveryThreadEndsBeforeExit)
{
    CTempHome home;
    QTemporaryDir dir;
    const int w = 640, h = 480;
    QByteArray mosaic;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char le[2];
            qToLittleEndian<quint16>(quint16((x * 97 + y * 61) & 0xFFFF), le);
            mosaic.append(le, 2);
        }
    const QString dng = dir.path() + QStringLiteral("/camera.dng");
    ASSERT_TRUE(testfiles::WriteFile(dng, testfiles::BayerDngFile(w, h, mosaic)));
    CProgramRun run(home.path());
    run.start({dng});
    ASSERT_TRUE(run.waitForOutput(QStringLiteral("Startup-Time: "), 60000)) << run.errors().toStdString();
    ASSERT_TRUE(ReadText(home.userFolder() + QStringLiteral("startup.log")).contains(QStringLiteral("camera.dng")));
    ASSERT_TRUE(run.terminate());
    EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
    EXPECT_FALSE(run.errors().contains(QStringLiteral("Threads still running"))) << run.errors().toStdString();
}

namespace {

const QString kRecoveryProject = QStringLiteral("Recover.tavrinProject");
const QString kRecoveryData = QStringLiteral("Recover.tavrindata");

// A recovery project as the program writes one: the example picture opened and saved
// under the recovery project's name in the per-user folder. Its data folder holds
// what a recovery project holds (the picture's side file).
void MakeRecoveryProject(const CTempHome& home)
{
    const QString project = home.userFolder() + kRecoveryProject;
    CProgramRun run(home.path(), QStringLiteral("de_DE.UTF-8"));
    run.withAgent(QStringLiteral("shown;trigger:Projekt speichern unter...;file:") + project +
                  QStringLiteral(";written:") + project);
    run.start({QString::fromUtf8(TK_EXAMPLE_PICTURE)});
    ASSERT_TRUE(run.waitForAgent(QStringLiteral("written:"), 120000))
        << run.errors().toStdString() << run.output().right(2000).toStdString();
    ASSERT_TRUE(run.terminate());
    ASSERT_TRUE(QFileInfo(home.userFolder() + kRecoveryData).isDir());
    ASSERT_FALSE(QDir(home.userFolder() + kRecoveryData).isEmpty());
}

bool RecoveryFilesThere(const CTempHome& home)
{
    return QFileInfo(home.userFolder() + kRecoveryProject).isFile() &&
           QFileInfo(home.userFolder() + kRecoveryData).isDir() &&
           !QDir(home.userFolder() + kRecoveryData).isEmpty();
}

bool RecoveryFilesGone(const CTempHome& home)
{
    return !QFileInfo::exists(home.userFolder() + kRecoveryProject) &&
           !QFileInfo::exists(home.userFolder() + kRecoveryData);
}

} // namespace

// "Ja" on the recovery question takes the work back into memory only: until it is
// saved, or the user closes the program where the save question is asked, the
// recovery project stays on disk, and a program ended by the session in between
// offers it again at the next start. "Nein" deletes it at once.
TEST(ProgramProcess, RecoveredWorkStaysOnDiskUntilItIsSavedOrTheUserCloses)
{
    const QString saved = QStringLiteral("/gerettet.tavrinProject");
    const struct {
        const char* name;
        QString steps;          // after "Ja" on the recovery question
        const char* waitFor;    // the agent's last step before the end
        bool endsByItself;      // the user closed it; otherwise the session ends it
        bool filesStay;
    } cases[] = {
        {"ended before the window shows", QString(), "answer:Ja", false, true},
        {"ended after the window shows", QStringLiteral(";shown"), "shown", false, true},
        {"saved", QStringLiteral(";shown;trigger:Projekt speichern;file:@HOME@") + saved +
                      QStringLiteral(";written:@HOME@") + saved,
         "written:", false, false},
        {"closed, not saved", QStringLiteral(";shown;close;answer:Nein"), "answer:Nein", true, false},
        {"close cancelled", QStringLiteral(";shown;close;answer:Abbrechen"), "answer:Abbrechen", false, true},
    };
    CTempHome made;
    MakeRecoveryProject(made);
    if (HasFatalFailure())
        return;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempHome home;
        ASSERT_TRUE(QDir().mkpath(home.userFolder()));
        for (const QString& entry : {kRecoveryProject, kRecoveryData})
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), made.userFolder() + entry,
                                                                home.userFolder() + entry}),
                      0);
        CProgramRun run(home.path(), QStringLiteral("de_DE.UTF-8"));
        QString steps = QStringLiteral("answer:Ja") + c.steps;
        run.withAgent(steps.replace(QStringLiteral("@HOME@"), home.path()));
        run.start({});
        ASSERT_TRUE(run.waitForAgent(QLatin1String(c.waitFor), 120000)) << run.errors().toStdString();
        EXPECT_TRUE(run.errors().contains(QStringLiteral("Automatisch gespeichertes Projekt")));
        if (QLatin1String(c.waitFor) == QLatin1String("answer:Ja")) {
            // The window's construction has ended (the recovered project is loaded) and
            // the window waits for its 2.5 s to show.
            ASSERT_TRUE(run.waitForOutput(QStringLiteral("Startup-Time: "), 120000)) << run.errors().toStdString();
        }
        if (c.endsByItself) {
            ASSERT_TRUE(run.finish(60000)) << "the program did not end when its window was closed";
        } else {
            if (QLatin1String(c.name) == QLatin1String("close cancelled"))
                QThread::msleep(500); // the window stays open: nothing may go before the end
            ASSERT_TRUE(run.terminate());
        }
        EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
        if (QLatin1String(c.waitFor) == QLatin1String("written:")) {
            EXPECT_TRUE(QFileInfo::exists(home.path() + saved));
        }
        if (!c.filesStay) {
            EXPECT_TRUE(RecoveryFilesGone(home));
        } else if (RecoveryFilesThere(home)) {
            // The next start offers the work again; "Nein" discards it at once.
            CProgramRun next(home.path(), QStringLiteral("de_DE.UTF-8"));
            next.withAgent(QStringLiteral("answer:Nein"));
            next.start({});
            ASSERT_TRUE(next.waitForAgent(QStringLiteral("answer:Nein"), 120000)) << next.errors().toStdString();
            ASSERT_TRUE(next.waitForOutput(QStringLiteral("Startup-Time: "), 120000));
            EXPECT_TRUE(RecoveryFilesGone(home));
            ASSERT_TRUE(next.terminate());
        } else {
            ADD_FAILURE() << "the recovery project is gone";
        }
    }
}

// A picture whose read in the image library does not return (the library spends
// minutes on some hostile headers and cannot be stopped): a termination request still
// ends the program within 5 s, whether the picture came on the command line (start-up
// waits for it) or from a second start while the window is up. The channel to further
// starts is given back.
TEST(ProgramProcess, TerminationEndsTheProgramWhileTheImageLibraryHoldsALoader)
{
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over by a second start" : "on the command line");
        CTempHome home;
        QTemporaryDir pictures;
        const QString picture = pictures.path() + QStringLiteral("/hangs.png");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(TK_EXAMPLE_PICTURE), picture));
        CProgramRun run(home.path());
        run.withAgent(QStringLiteral("shown"), picture);
        if (handedOver) {
            run.start({});
            ASSERT_TRUE(run.waitForAgent(QStringLiteral("shown"), 120000)) << run.errors().toStdString();
            CProgramRun second(home.path());
            second.start({picture});
            ASSERT_TRUE(second.finish(30000));
        } else {
            run.start({picture});
        }
        ASSERT_TRUE(run.waitForAgent(QStringLiteral("holding"), 120000)) << run.errors().toStdString();
        QElapsedTimer timer;
        timer.start();
        ::kill(static_cast<pid_t>(run.pid()), SIGTERM);
        ASSERT_TRUE(run.finish(5000)) << "the program outlived the termination request";
        EXPECT_LT(timer.elapsed(), tk_tests::Paced(5000));
        EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();
        EXPECT_FALSE(QFile::exists(home.userFolder() + QStringLiteral("TAVRIN_KELVANIS_3_2_38D54FE3.lock")))
            << "the channel was given back";
        // The next start runs as usual.
        CProgramRun next(home.path());
        next.start({});
        ASSERT_TRUE(next.waitForOutput(QStringLiteral("Startup-Time: "), 120000)) << next.errors().toStdString();
        ASSERT_TRUE(next.terminate());
        EXPECT_EQ(next.exitCode(), 0);
    }
}

// A termination request while a project save waits for its side files (held 6 s by
// the agent, as a slow disk would): the save runs to its commit, undo points and all,
// and the program ends within seconds after it. The close must neither cut the save
// nor run inside it. The next start opens the new project whole, with its undo points.
TEST(ProgramProcess, TerminationDuringAProjectSaveLetsTheSaveEndFirst)
{
    const QString name = QStringLiteral("gesichert");
    const struct {
        const char* road;
        QString steps; // after the picture has two undo points; @PROJECT@ is the project
    } cases[] = {
        {"Strg+S", QStringLiteral("trigger:Projekt speichern;file:@PROJECT@")},
        {"Ja on the save question at closing", QStringLiteral("close;answer:Ja;file:@PROJECT@")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        CTempHome home;
        const QString project = home.path() + u'/' + name + QStringLiteral(".tavrinProject");
        const QString data = home.path() + u'/' + name + QStringLiteral(".tavrindata");
        const QString undo = home.userFolder();
        CProgramRun run(home.path(), QStringLiteral("de_DE.UTF-8"));
        QString steps = QStringLiteral("shown;trigger:Undopunkt setzen;written:") + undo +
                        QStringLiteral("temp0/datetime.ini;trigger:Undopunkt setzen;written:") + undo +
                        QStringLiteral("temp1/datetime.ini;") + c.steps;
        run.withAgent(steps.replace(QStringLiteral("@PROJECT@"), project));
        // The side files are the first the save's threads write into its staging folder.
        run.holdWrite(u'/' + name + QStringLiteral(".tavrindata.saving-"), 6000);
        run.start({QString::fromUtf8(TK_EXAMPLE_PICTURE)});
        ASSERT_TRUE(run.waitForAgent(QStringLiteral("holding write"), 120000))
            << run.errors().toStdString() << run.output().right(2000).toStdString();
        QThread::msleep(500);
        ::kill(static_cast<pid_t>(run.pid()), SIGTERM);
        ASSERT_TRUE(run.waitForAgent(QStringLiteral("released write"), 30000))
            << "the program ended in the middle of the save\n"
            << run.errors().toStdString();
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(run.finish(30000)) << "the program outlived the save";
        EXPECT_LT(timer.elapsed(), tk_tests::Paced(5000)) << "the program did not end as soon as the save had";
        EXPECT_EQ(run.exitCode(), 0) << run.errors().toStdString();

        // Committed: the project and its data folder, nothing of the save's staging.
        QStringList entries = QDir(home.path()).entryList({name + u'*'}, QDir::AllEntries | QDir::Hidden);
        entries.sort();
        EXPECT_EQ(entries, QStringList({name + QStringLiteral(".tavrinProject"), name + QStringLiteral(".tavrindata")}));
        ASSERT_TRUE(QFileInfo(project).isFile());
        for (const char* entry : {"CMap0000.dat", "MWMap0000.dat", "temp0/undo.tavrinProject",
                                  "temp1/undo.tavrinProject", "temp1/undo.dat"})
            EXPECT_TRUE(QFileInfo::exists(data + u'/' + QLatin1String(entry))) << entry;
        EXPECT_EQ(QSettings(data + QStringLiteral("/timeline.ini"), QSettings::IniFormat)
                      .value(QStringLiteral("undolevel"))
                      .toInt(),
                  1);

        // The next start opens it without a word, and both undo points come back.
        CProgramRun next(home.path(), QStringLiteral("de_DE.UTF-8"));
        next.start({project});
        ASSERT_TRUE(next.waitForOutput(QStringLiteral("Startup-Time: "), 120000)) << next.errors().toStdString();
        const QString log = ReadText(home.userFolder() + QStringLiteral("startup.log"));
        EXPECT_TRUE(log.contains(QStringLiteral("Loading with Mode"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Project refused"))) << log.toStdString();
        for (const char* point : {"/temp0 -> ", "/temp1 -> "})
            EXPECT_TRUE(log.contains(QStringLiteral("copyDir: ") + data + QLatin1String(point))) << log.toStdString();
        ASSERT_TRUE(next.terminate());
        EXPECT_EQ(next.exitCode(), 0);
    }
}
