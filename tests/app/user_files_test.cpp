// The user's own files kept safe, through the program as start-up builds it: the
// settings files of the per-user folder as pipes, devices and link loops neither
// hang nor flood any of their readers and writers; closing leaves every folder the
// undo store did not write; a tampered undo point is refused before the current
// project is dropped; leftovers that merely carry the staging names of a save are
// left alone when a project is opened, and a first save replaces only what the
// program's own project writer made.

#include "app/program_seams.h"
#include "app/style_resolver.h"
#include "tests/app/main_road.h"
#include "tests/app/write_rights.h"
#include "tests/hostile_paths.h"
#include "tests/peak_memory.h"
#include "tests/support/other_programs_save.h"
#include "tests/support/sanitizer_pace.h"
#include "tests/support/threads_at_rest.h"

#include "chain/post_processing.h"
#include "document/exposure_series.h"
#include "document/project_file.h"
#include "document/project_save.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "gui/kit/exposure_label.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/settings/raw_development_window.h"
#include "gui/timeline/timeline_dock.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString photoPath(const char* name) { return QString(TK_SAMPLE_PHOTOS) + QStringLiteral("/") + name; }

// Opens the astronaut in window and saves it as project through the save-as dialog,
// as the user does; false when the picture did not open.
bool saveAstronautAs(HDRMainWindow& window, CUserAnswers& user, const QString& project)
{
    window.loadImage(photoPath("astronaut.png"), true);
    if (!window.m_pExposureSeries)
        return false;
    user.fileName = project;
    window.saveProjectAsAct->trigger();
    return true;
}

class UserFilesTest : public ProjectFilesRoadTest {};

// ---------------------------------------------------------------- settings files

// What stands in a settings file's place.
enum class EHostile { Pipe, DevZero, LinkLoop };

const char* hostileName(EHostile h)
{
    switch (h) {
    case EHostile::Pipe: return "a named pipe";
    case EHostile::DevZero: return "a link to /dev/zero";
    case EHostile::LinkLoop: return "a link loop";
    }
    return "";
}

// The device a "link to /dev/zero" points at. A writer that follows the link and
// puts a file in the device's place (a save through a temporary file and a rename
// does) replaces the device itself when it runs as root: the test then links to a
// private node of the same device beside the files, so such a writer spoils only
// that node. Without the right to make one, /dev/zero is safe from the writer.
QString zeroDevice(const QString& folder)
{
    const QString node = folder + QStringLiteral("/.zero-device");
    struct stat st {};
    if (::lstat(QFile::encodeName(node).constData(), &st) == 0 && S_ISCHR(st.st_mode))
        return node;
    QFile::remove(node);
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        return node;
    return QStringLiteral("/dev/zero");
}

bool isCharacterDevice(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

void makeHostile(const QString& path, EHostile h)
{
    QFile::remove(path);
    switch (h) {
    case EHostile::Pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case EHostile::DevZero:
        ASSERT_TRUE(QFile::link(zeroDevice(QFileInfo(path).absolutePath() + QStringLiteral("/..")), path));
        break;
    case EHostile::LinkLoop:
        QFile::remove(path + QStringLiteral(".loop"));
        ASSERT_TRUE(QFile::link(path + QStringLiteral(".loop"), path));
        ASSERT_TRUE(QFile::link(path, path + QStringLiteral(".loop")));
        break;
    }
}

// What the entry is now: "pipe", "link:<target>", "file", "none".
QString entryKind(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link:") + QFileInfo(path).symLinkTarget();
    return S_ISREG(st.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

// Runs the reader on this thread. A watchdog lets a reader blocked on one of the
// pipes go after the time-out (it opens and closes each pipe for writing), and an
// address-space limit turns a read without end into a failed allocation instead of
// the machine's memory. False when the reader was late.
bool runBounded(const QStringList& pipes, const std::function<void()>& reader,
                std::chrono::milliseconds timeout = std::chrono::seconds(3))
{
    return hostile::RunReleasingPipes(std::vector<QString>(pipes.begin(), pipes.end()), [&] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        rlimit before {};
        ::getrlimit(RLIMIT_AS, &before);
        rlimit capped = before;
        capped.rlim_cur = rlim_t(peak::StatusKilobytes("VmSize:")) * 1024 + (rlim_t(2) << 30);
        ::setrlimit(RLIMIT_AS, &capped);
#endif
        reader();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        ::setrlimit(RLIMIT_AS, &before);
#endif
    }, tk_tests::Paced(timeout));
}

struct SSettingsReader {
    const char* file;
    std::function<void(HDRMainWindow&)> read;
    std::function<void(HDRMainWindow&)> write;
};

std::vector<SSettingsReader> settingsReaders()
{
    const auto rawWindow = [](HDRMainWindow& w) {
        return qobject_cast<HDRRAWDevelopmentWindow*>(w.m_pRAWDevelopmentWindow);
    };
    const auto ppDock = [](HDRMainWindow& w) {
        return qobject_cast<HDRPostProcessingDockWidget*>(w.m_pPostProcessingDockWidget);
    };
    const auto welcome = [](HDRMainWindow& w, const char* method) {
        ASSERT_TRUE(w.m_pWelcomeWindow);
        QMetaObject::invokeMethod(w.m_pWelcomeWindow, method, Qt::DirectConnection);
    };
    return {
        {"window.ini", [](HDRMainWindow& w) { w.saveLoadWindowState(false); },
         [](HDRMainWindow& w) { w.saveLoadWindowState(true); }},
        {"collapsibles.ini", [=](HDRMainWindow& w) { ppDock(w)->loadCollapsibleStates(); },
         [=](HDRMainWindow& w) { ppDock(w)->saveCollapsibleStates(); }},
        {"welcome.ini", [=](HDRMainWindow& w) { welcome(w, "readSettings"); },
         [=](HDRMainWindow& w) { welcome(w, "writeSettings"); }},
        {"statistic.ini", [](HDRMainWindow& w) { w.m_pStatistic->readStatistic(); },
         [](HDRMainWindow& w) { w.m_pStatistic->writeStatistic(); }},
        {"options.ini", [](HDRMainWindow& w) { w.m_pOptionsWindow->readOptions(); },
         [](HDRMainWindow& w) { w.m_pOptionsWindow->applyClicked(); }},
        {"favourites.ini", [](HDRMainWindow&) { HDRPresetGroupBox::isFavourite(QStringLiteral("/a/preset.ini")); },
         [](HDRMainWindow&) { HDRPresetGroupBox::setFavourite(true, QStringLiteral("/a/preset.ini")); }},
        {"rawdev.ini", [=](HDRMainWindow& w) { rawWindow(w)->readSettings(); },
         [=](HDRMainWindow& w) { rawWindow(w)->writeSettings(); }},
        {"stylecode.ini", [](HDRMainWindow&) { App::ReadStyleCode(); App::ReadStyleColor(); App::ReadStyleBorder(); },
         [](HDRMainWindow&) { App::WriteStyleCode(2, 6116943, true); }},
        {"language.ini", [](HDRMainWindow&) { CProgramState::instance()->loadTranslation(); },
         [](HDRMainWindow&) { CProgramState::instance()->setLocale(QStringLiteral("de_DE")); }},
    };
}

} // namespace

// Each settings reader and writer of the program on a pipe, /dev/zero and a link
// loop in its file's place: each returns at once, reads nothing without end, and
// leaves the entry as it found it.
TEST_F(UserFilesTest, EverySettingsFileReaderAndWriterPassesPipesDevicesAndLinkLoopsBy)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    ASSERT_TRUE(window.m_pStatistic && window.m_pOptionsWindow && window.m_pRAWDevelopmentWindow);
    for (const SSettingsReader& r : settingsReaders()) {
        for (EHostile h : {EHostile::Pipe, EHostile::DevZero, EHostile::LinkLoop}) {
            SCOPED_TRACE(std::string(r.file) + " as " + hostileName(h));
            const QString path = m_home.userFolder() + QLatin1String(r.file);
            makeHostile(path, h);
            const QString kind = entryKind(path);
            for (const auto& [what, call] : {std::pair<const char*, const std::function<void(HDRMainWindow&)>*>{
                                                 "read", &r.read},
                                             {"write", &r.write}}) {
                // The peak is the whole process's: it is taken while no other thread
                // of the process runs (the call is repeated until one such run), so
                // that only this reader's own memory counts. The time is the slowest
                // call's.
                long rise = 0;
                qint64 ms = 0;
                bool alone = false;
                EXPECT_TRUE(runBounded({path}, [&] {
                    alone = tk_tests::RunWhileOtherThreadsRest([&] {
                        const long base = peak::Reset();
                        QElapsedTimer timer;
                        timer.start();
                        (*call)(window);
                        ms = std::max(ms, timer.elapsed());
                        rise = peak::RiseSince(base);
                    });
                })) << what << " blocked";
                std::printf("%-17s %-20s %-5s %4lld ms, peak +%ld KB%s\n", r.file, hostileName(h), what,
                            qlonglong(ms), rise, alone ? "" : " (other threads ran meanwhile)");
                EXPECT_LT(ms, 1000) << what;
                EXPECT_LT(rise, 32 * 1024) << what << (alone ? "" : ", other threads ran meanwhile");
                EXPECT_EQ(entryKind(path), kind) << what << " changed the entry";
                if (h == EHostile::DevZero)
                    EXPECT_TRUE(isCharacterDevice(QFileInfo(path).symLinkTarget())) << what << " replaced the device";
            }
            QFile::remove(path);
            QFile::remove(path + QStringLiteral(".loop"));
        }
    }
}

// The start itself with all nine files as pipes: the window is built, shown and
// closed, and none of the files was opened.
TEST_F(UserFilesTest, TheProgramStartsAndClosesWithEverySettingsFileAPipe)
{
    QStringList pipes;
    for (const SSettingsReader& r : settingsReaders()) {
        pipes << m_home.userFolder() + QLatin1String(r.file);
        makeHostile(pipes.back(), EHostile::Pipe);
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(runBounded(pipes, [&] {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.show();
        QCoreApplication::processEvents();
        window.close();
    }, std::chrono::seconds(20)));
    std::printf("start and close with nine pipes: %lld ms\n", qlonglong(timer.elapsed()));
    for (const QString& pipe : pipes)
        EXPECT_EQ(entryKind(pipe), QStringLiteral("pipe")) << pipe.toStdString();
}

// ---------------------------------------------------------------- the undo store

// Closing deletes the folders the undo store wrote and nothing else of the per-user
// folder: names that merely contain "temp", numbers the store never writes, and a
// link named like a point all stay, with everything in them.
TEST_F(UserFilesTest, ClosingDeletesTheUndoPointsAndLeavesAFolderOfDecoysUntouched)
{
    const QString user = m_home.userFolder();
    QTemporaryDir outside;
    WriteText(outside.path() + "/keep.txt", "outside");
    for (const char* name : {"my templates", "Contemporary photos", "temp", "temp007", "temp12abc", "Temp3",
                             "tempo", ".temp1", "temp-2", "temp 4", "attempts"}) {
        QDir().mkpath(user + name + "/inner");
        WriteText(user + name + "/inner/photo.txt", QByteArray("the user's ") + name);
    }
    WriteText(user + "temp5", "a file, not a folder");
    QFile::link(outside.path(), user + "temp9");
    const QStringList decoys = tk_tests::FolderTree(user);
    const QStringList outsideBefore = tk_tests::FolderTree(outside.path());

    CUserAnswers answers;
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.loadImage(photoPath("coffee.png"), true);
        ASSERT_TRUE(window.m_pExposureSeries);
        window.setUndoAct->trigger();
        window.setUndoAct->trigger();
        EXPECT_TRUE(QFileInfo::exists(user + "temp0/undo.tavrinProject"));
        EXPECT_TRUE(QFileInfo::exists(user + "temp1/undo.tavrinProject"));
        EXPECT_TRUE(window.close());
    }
    EXPECT_FALSE(QFileInfo::exists(user + "temp0"));
    EXPECT_FALSE(QFileInfo::exists(user + "temp1"));
    const QStringList after = tk_tests::FolderTree(user);
    for (const QString& entry : decoys)
        EXPECT_TRUE(after.contains(entry)) << entry.toStdString();
    EXPECT_EQ(tk_tests::FolderTree(outside.path()), outsideBefore);
}

// A point whose files were changed after it was written is refused before the
// current project is dropped: the picture on screen and the project stay.
TEST_F(UserFilesTest, ATamperedUndoPointIsRefusedBeforeTheCurrentProjectIsDropped)
{
    QTemporaryDir outside;
    const struct {
        const char* name;
        std::function<void(const QString& data)> tamper;
    } cases[] = {
        {"side file cut to less than its stated length",
         [](const QString& d) {
             QFile f(d + "/CMap0000.dat");
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.resize(3);
         }},
        {"side file grown beyond what its stated length can take",
         [](const QString& d) {
             QFile f(d + "/MWMap0000.dat");
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(4 << 20, 'x'));
         }},
        {"weights missing", [](const QString& d) { QFile::remove(d + "/MWMap0000.dat"); }},
        {"side file a pipe",
         [](const QString& d) {
             QFile::remove(d + "/CMap0000.dat");
             ::mkfifo(QFile::encodeName(d + "/CMap0000.dat").constData(), 0600);
         }},
        {"side file a link",
         [&](const QString& d) {
             QFile::rename(d + "/CMap0000.dat", outside.path() + "/CMap0000.dat");
             QFile::link(outside.path() + "/CMap0000.dat", d + "/CMap0000.dat");
         }},
        {"stated size changed",
         [](const QString& d) {
             QFile f(d + "/CMap0000.dat");
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray("\x7F\x00\x00\x00", 4));
         }},
        {"project names another size",
         [](const QString& d) {
             QSettings s(d + "/../undo.tavrinProject", QSettings::IniFormat);
             s.setValue("ExposureSeries/Width", s.value("ExposureSeries/Width").toInt() + 1);
         }},
        {"data folder gone", [](const QString& d) { QDir(d).removeRecursively(); }},
    };
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("chelsea.png"), true);
    ASSERT_TRUE(window.m_pExposureSeries);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.setUndoAct->trigger();
        const int level = window.m_iUndoLevel;
        c.tamper(m_home.userFolder() + QStringLiteral("temp%1/undo.tavrindata").arg(level));
        CExposureSeries* before = window.m_pExposureSeries;
        const int warnings = user.warnings;
        window.loadUndoPoint(level);
        EXPECT_EQ(user.warnings, warnings + 1);
        EXPECT_EQ(user.lastWarning, QStringLiteral("Projektdateien unvollständig."));
        EXPECT_EQ(window.m_pExposureSeries, before) << "the current project was dropped";
        EXPECT_EQ(window.m_iUndoLevel, level);
    }
    // An untouched point still loads as it always did.
    window.setUndoAct->trigger();
    const int warnings = user.warnings;
    window.loadUndoPoint(window.m_iUndoLevel);
    EXPECT_EQ(user.warnings, warnings);
    EXPECT_EQ(user.errorsShown, 0);
    ASSERT_TRUE(window.m_pExposureSeries);
    EXPECT_EQ(window.m_pExposureSeries->GetExposureCount(), 1);
}

// ---------------------------------------------------------------- interrupted saves

// A project folder holding files under the staging names of a save that are not
// the program's own (a note, a folder of photos) opens as saved, and those files
// stay.
TEST_F(UserFilesTest, AProjectOpensWithDecoysUnderTheStagingNamesAndKeepsThem)
{
    QTemporaryDir dir;
    CUserAnswers user;
    const QString project = dir.path() + "/p.tavrinProject";
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        ASSERT_TRUE(saveAstronautAs(window, user, project));
        ASSERT_TRUE(QFileInfo::exists(dir.path() + "/p.tavrindata/CMap0000.dat"));
    }
    WriteText(project + ".saving", "my notes about this project\n");
    QDir().mkpath(dir.path() + "/p.tavrindata.old");
    WriteText(dir.path() + "/p.tavrindata.old/holiday.jpg", "the only copy");
    const QStringList before = tk_tests::FolderTree(dir.path());

    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.openProject(project);
    ASSERT_TRUE(window.m_pExposureSeries) << user.lastWarning.toStdString();
    EXPECT_EQ(window.m_pExposureSeries->GetExposureCount(), 1);
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
}

// A first save as "p" where "p.tavrindata" is already the user's own (a file, or a
// folder of files and subfolders, also under the names the program gives its own
// files) stops, names that path, and leaves it as it was; neither the project file
// nor anything of the save's staging stays behind. The names a user may pick beside
// it (".saving", ".old") are never a save's: it goes through and keeps them.
TEST_F(UserFilesTest, AFirstSaveKeepsTheUsersFileOrFolderUnderTheDataFolderName)
{
    const struct {
        const char* what;
        const char* taken; // the name the save stops at
        std::function<void(const QString&)> make;
    } cases[] = {
        {"a file", "p.tavrindata", [](const QString& data) { WriteText(data, "the user's own notes"); }},
        {"a folder", "p.tavrindata",
         [](const QString& data) {
             QDir().mkpath(data + "/holiday");
             WriteText(data + "/holiday/beach.jpg", "the only copy");
             WriteText(data + "/list.txt", "what to print");
         }},
        {"a folder with only an INI file", "p.tavrindata",
         [](const QString& data) {
             QDir().mkpath(data);
             WriteText(data + "/printer settings.ini", "[Printer]\nDuplex=true\nPaper=A4\n");
         }},
        {"a folder with only a photo in a numbered folder", "p.tavrindata",
         [](const QString& data) {
             QDir().mkpath(data + "/temp1/holiday");
             WriteText(data + "/temp1/holiday/beach.jpg", "the only copy");
         }},
        {"a folder with only a file of the user's named like a side file", "p.tavrindata",
         [](const QString& data) {
             QDir().mkpath(data);
             WriteText(data + "/CMap0000.dat", "colour map of the coast, scanned");
         }},
        {"a folder under the staging name with notes in a numbered folder", "p.tavrindata.saving",
         [](const QString& folder) {
             QDir().mkpath(folder + "/temp2");
             WriteText(folder + "/temp2/notes.txt", "what to do next");
         }},
        {"an old folder with a side file's name and an INI file", "p.tavrindata.old",
         [](const QString& folder) {
             QDir().mkpath(folder);
             WriteText(folder + "/CMap0000.dat", "colour map of the coast, scanned");
             WriteText(folder + "/user.ini", "[General]\nname=Anna\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString project = dir.path() + "/p.tavrinProject";
        const QString taken = dir.path() + "/" + c.taken;
        c.make(taken);
        const QStringList before = tk_tests::FolderTree(dir.path());
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        if (QByteArray(c.taken) != "p.tavrindata") {
            const QStringList mine = tk_tests::EntryWithTimes(taken);
            EXPECT_TRUE(saveAstronautAs(window, user, project));
            EXPECT_EQ(user.errorsShown, 0) << user.errorLogs.join('\n').toStdString();
            EXPECT_FALSE(window.saveProjectAct->isEnabled());
            EXPECT_EQ(tk_tests::EntryWithTimes(taken), mine);
            continue;
        }
        ASSERT_TRUE(saveAstronautAs(window, user, project));
        EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
        EXPECT_TRUE(window.saveProjectAct->isEnabled());
        user.errorLogs.removeDuplicates();
        EXPECT_EQ(user.errorLogs.size(), 1);
        EXPECT_TRUE(user.errorLogs.value(0).contains(taken + QLatin1Char(' '))) << user.errorLogs.join('\n').toStdString();
    }
    // The data folder of the project being overwritten is replaced as before, even
    // with a file of the user's put into it.
    QTemporaryDir dir;
    CUserAnswers user;
    const QString project = dir.path() + "/p.tavrinProject";
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    ASSERT_TRUE(saveAstronautAs(window, user, project));
    WriteText(dir.path() + "/p.tavrindata/readme.txt", "put here by hand");
    ASSERT_EQ(window.m_strProjectPath, project);
    window.writeProjectFile();
    EXPECT_EQ(user.errorsShown, 0) << user.errorLogs.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/p.tavrindata/CMap0000.dat"));
}

// What looks like the leftovers of a save cut off, or like a data folder whose project
// file is gone, but carries no mark of a save of the program's own (copied there,
// or left by moving a project file without its folder), is the user's: a first save
// as "p" keeps it as it is, and names the entry in its way where it needs the name
// (the data folder's) or goes through beside it. The leftovers are made of
// what the program itself writes: a project with an edited tile and an undo point,
// so that every kind of file the project writer makes is among them.
TEST_F(UserFilesTest, AFirstSaveKeepsLeftoversThatNoSaveOfTheProgramsMarked)
{
    QTemporaryDir made;
    CUserAnswers user;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.loadImage(photoPath("astronaut.png"), true);
    ASSERT_TRUE(window.m_pExposureSeries);
    window.postProcessing();
    auto* presets = qobject_cast<HDRPresetsDockWidget*>(window.m_pPresetsDockWidget);
    ASSERT_TRUE(presets && presets->presetCount() > 0);
    HDRPresetGroupBox* tile = presets->getPreset(0);
    QTest::mouseClick(tile->m_pPreviewLabel, Qt::LeftButton);
    CPostProcessing* chain = window.m_pCurrentPostProcessing;
    ASSERT_EQ(chain, tile->m_pPostProcessing);
    bool edited = false;
    for (SPPOperator& entry : chain->m_vOperators)
        for (SPPParameter& parameter : entry.vParameters)
            if (!edited && parameter.eType == eSLIDER) {
                parameter.pfValues[0] = parameter.pfValues[0] * 0.9f + 0.0123f;
                edited = true;
            }
    ASSERT_TRUE(edited);
    chain->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();
    ASSERT_TRUE(tile->isResetEnabled());
    window.setUndoAct->trigger();
    const QString madeProject = made.path() + "/q.tavrinProject";
    const QString madeData = made.path() + "/q.tavrindata";
    user.fileName = madeProject;
    window.saveProjectAsAct->trigger();
    ASSERT_EQ(user.errorsShown, 0) << user.errorLogs.join("\n").toStdString();
    for (const char* file : {"CMap0000.dat", "MWMap0000.dat", "timeline.ini", "temp0/undo.tavrinProject",
                             "temp0/undo.tavrindata/CMap0000.dat", "temp0/undo.tavrindata/MWMap0000.dat",
                             "temp0/undo.png", "temp0/undo.dat", "temp0/datetime.ini"})
        ASSERT_TRUE(QFileInfo::exists(madeData + "/" + file)) << file;
    for (const QString& folder : {madeData, madeData + "/temp0/undo.tavrindata"})
        ASSERT_EQ(QDir(folder).entryList({QStringLiteral("tavrinpp_*.ini")}, QDir::Files).size(), 1)
            << folder.toStdString();

    const struct {
        const char* what;
        const char* taken; // the entry the save stops at; none: the save goes through
        std::function<void(const QString& folder)> leave;
    } cases[] = {
        {"a save's staging copied with everything in it", nullptr,
         [&](const QString& d) {
             QFile::copy(madeProject, d + "/p.tavrinProject.saving");
             Document::CopyDir(madeData, d + "/p.tavrindata.saving", false);
         }},
        {"a save's staging copied half-filled", nullptr,
         [&](const QString& d) {
             WriteText(d + "/p.tavrinProject.saving", QByteArray());
             QDir().mkpath(d + "/p.tavrindata.saving");
             QFile::copy(madeData + "/CMap0000.dat", d + "/p.tavrindata.saving/CMap0000.dat");
             QFile::copy(madeData + "/MWMap0000.dat", d + "/p.tavrindata.saving/MWMap0000.dat");
             Document::CopyDir(madeData + "/temp0", d + "/p.tavrindata.saving/temp0", false);
         }},
        {"a staged project file with a data folder copied in", "p.tavrindata",
         [&](const QString& d) {
             QFile::copy(madeProject, d + "/p.tavrinProject.saving");
             Document::CopyDir(madeData, d + "/p.tavrindata", false);
         }},
        {"a data folder copied under the old name", nullptr,
         [&](const QString& d) { Document::CopyDir(madeData, d + "/p.tavrindata.old", false); }},
        {"a data folder whose project file is gone", "p.tavrindata",
         [&](const QString& d) { Document::CopyDir(madeData, d + "/p.tavrindata", false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString project = dir.path() + "/p.tavrinProject";
        c.leave(dir.path());
        const QStringList before = tk_tests::FolderTree(dir.path());
        const int errors = user.errorsShown;
        window.operatorUpdatedForced();
        user.fileName = project;
        window.saveProjectAsAct->trigger();
        if (!c.taken) {
            EXPECT_EQ(user.errorsShown, errors) << user.errorLogs.join("\n").toStdString();
            EXPECT_FALSE(window.saveProjectAct->isEnabled());
            const QStringList after = tk_tests::FolderTree(dir.path());
            for (const QString& entry : before)
                EXPECT_TRUE(after.contains(entry)) << entry.toStdString();
            continue;
        }
        EXPECT_GT(user.errorsShown, errors);
        const QString taken = dir.path() + QLatin1Char('/') + QLatin1String(c.taken);
        EXPECT_TRUE(user.errorLogs.value(user.errorLogs.size() - 1).contains(taken + QStringLiteral(" ist belegt.")))
            << user.errorLogs.join("\n").toStdString();
        EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
        EXPECT_TRUE(window.saveProjectAct->isEnabled());
    }
}

// A save that stops because a name it needs is taken by something that is not the
// program's says which entry is in its way and what to do, in either language.
TEST_F(UserFilesTest, ASaveStoppedByATakenNameSaysWhichEntryIsInTheWay)
{
    const struct {
        const char* language;
        const char* text;
        const char* busySave;
        const char* busyOpen;
        const char* stalledSave;
        const char* stalledOpen;
        const char* tooLong;
    } languages[] = {
        {"de_DE", "Projekt nicht gespeichert: %1 ist belegt. Bitte umbenennen oder entfernen.",
         "Projekt nicht gespeichert: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später "
         "erneut versuchen.",
         "Projekt nicht geöffnet: %1 wird gerade von einem anderen laufenden Programm gespeichert. Bitte später "
         "erneut versuchen.",
         "Projekt nicht gespeichert: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.",
         "Projekt nicht geöffnet: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.",
         "Projekt nicht gespeichert: Der Name %1 ist zu lang. Bitte einen kürzeren Namen wählen."},
        {"en_GB", "Project not saved: %1 is in the way. Please rename or remove it.",
         "Project not saved: %1 is being saved by another running program. Please try again later.",
         "Project not opened: %1 is being saved by another running program. Please try again later.",
         "Project not saved: another running program does not let go of %1. Please try again later.",
         "Project not opened: another running program does not let go of %1. Please try again later.",
         "Project not saved: the name %1 is too long. Please choose a shorter name."}};
    const char* const german[] = {
        "Projekt nicht gespeichert: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen.",
        "Projekt nicht geöffnet: Ein anderes laufendes Programm gibt %1 nicht frei. Bitte später erneut versuchen."};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_") + QLatin1String(l.language),
                                    QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations")));
        QCoreApplication::installTranslator(&translator);
        CUserAnswers user;
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        window.loadImage(photoPath("astronaut.png"), true);
        ASSERT_TRUE(window.m_pExposureSeries);
        for (const char* name : {"p.tavrinProject.journal", "p.tavrindata"}) {
            SCOPED_TRACE(name);
            QTemporaryDir dir;
            const QString taken = dir.path() + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(taken + "/holiday");
            WriteText(taken + "/holiday/beach.jpg", "the only copy");
            const bool firstSave = QByteArray(name) == "p.tavrindata";
            user.fileName = dir.path() + "/p.tavrinProject";
            if (!firstSave) {
                // The project itself is whole: only the name its next save needs is taken.
                Document::RemoveDir(taken);
                window.saveProjectAsAct->trigger();
                ASSERT_FALSE(window.saveProjectAct->isEnabled()) << user.errorLogs.join('\n').toStdString();
                QDir().mkpath(taken + "/holiday");
                WriteText(taken + "/holiday/beach.jpg", "the only copy");
                window.operatorUpdatedForced();
            }
            const QStringList before = tk_tests::FolderTree(dir.path());
            const int errors = user.errorsShown;
            if (firstSave)
                window.saveProjectAsAct->trigger();
            else
                window.saveProjectAct->trigger();
            ASSERT_GT(user.errorsShown, errors);
            const QStringList lines = user.errorLogs.value(user.errorLogs.size() - 1).split('\n');
            EXPECT_TRUE(lines.contains(QString::fromUtf8(l.text).arg(taken))) << lines.join('\n').toStdString();
            EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
        }
        {
            // Another running program saving the project.
            SCOPED_TRACE("busy");
            QTemporaryDir dir;
            const QString project = dir.path() + "/p.tavrinProject";
            user.fileName = project;
            window.saveProjectAsAct->trigger();
            ASSERT_FALSE(window.saveProjectAct->isEnabled()) << user.errorLogs.join('\n').toStdString();
            window.operatorUpdatedForced();
            tk_tests::COtherProgramsSave other(project, [](Document::CProjectSave&) { return true; });
            ASSERT_TRUE(other.begun());
            const QStringList before = tk_tests::FolderTree(dir.path());
            const int errors = user.errorsShown;
            window.saveProjectAct->trigger();
            ASSERT_GT(user.errorsShown, errors);
            const QStringList lines = user.errorLogs.value(user.errorLogs.size() - 1).split('\n');
            EXPECT_TRUE(lines.contains(QString::fromUtf8(l.busySave).arg(project))) << lines.join('\n').toStdString();
            window.openProject(project);
            EXPECT_EQ(user.lastWarning, QString::fromUtf8(l.busyOpen).arg(project));
            EXPECT_TRUE(window.m_pExposureSeries) << "the open project was dropped";
            EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
        }
        {
            // A name whose save's own names would not fit the disk: refused before
            // anything is written.
            SCOPED_TRACE("too long");
            QTemporaryDir dir;
            const QString name = QString(211, QLatin1Char('n')) + QStringLiteral(".tavrinProject");
            user.fileName = dir.path() + QLatin1Char('/') + name;
            const int errors = user.errorsShown;
            window.saveProjectAsAct->trigger();
            ASSERT_GT(user.errorsShown, errors);
            const QStringList lines = user.errorLogs.value(user.errorLogs.size() - 1).split('\n');
            EXPECT_TRUE(lines.contains(QString::fromUtf8(l.tooLong).arg(name))) << lines.join('\n').toStdString();
            EXPECT_EQ(tk_tests::FolderTree(dir.path()), QStringList());
            // The longest name that fits is saved.
            user.fileName = dir.path() + QLatin1Char('/') + QString(210, QLatin1Char('n')) + ".tavrinProject";
            window.saveProjectAsAct->trigger();
            EXPECT_FALSE(window.saveProjectAct->isEnabled()) << user.errorLogs.join('\n').toStdString();
            EXPECT_EQ(Document::CheckProjectFiles(user.fileName), QString());
        }
        // The texts for a folder or file another program does not let go of (shown
        // through the window in German by the save's kill tests).
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(QCoreApplication::translate("HDRMainWindow", german[i]),
                      QString::fromUtf8(i == 0 ? l.stalledSave : l.stalledOpen));
        QCoreApplication::removeTranslator(&translator);
    }
}

// A project file the user has made read-only, or a folder that takes no new file,
// is not written by Ctrl+S: the save says the project cannot be created and leaves
// the file, its mode and its folder as they were. As the superuser the test thread
// gives up its right to pass over the mode bits, as an ordinary user has none.
TEST_F(UserFilesTest, AWriteProtectedProjectFileOrFolderIsNotReplacedBySaving)
{
    const struct {
        const char* what;
        mode_t file;
        mode_t folder;
        bool refused;
    } cases[] = {
        {"the project file read-only", 0444, 0755, true},
        {"the folder read-only", 0644, 0555, true},
        {"both writable", 0644, 0755, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        CUserAnswers user;
        const QString project = dir.path() + "/p.tavrinProject";
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        ASSERT_TRUE(saveAstronautAs(window, user, project));
        ASSERT_FALSE(window.saveProjectAct->isEnabled());
        window.operatorUpdatedForced();
        ASSERT_TRUE(window.saveProjectAct->isEnabled());
        ::chmod(QFile::encodeName(project).constData(), c.file);
        ::chmod(QFile::encodeName(dir.path()).constData(), c.folder);
        const QStringList before = tk_tests::FolderTree(dir.path());
        struct stat was {};
        ::stat(QFile::encodeName(project).constData(), &was);
        const int errors = user.errorsShown;
        {
            const CThreadWithoutOverrideRights asAUser;
            window.saveProjectAct->trigger();
        }
        struct stat st {};
        ::stat(QFile::encodeName(project).constData(), &st);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        if (c.refused) {
            ASSERT_GT(user.errorsShown, errors);
            // A read-only project file is refused before anything is made; in a folder
            // that takes no new file the save's journal cannot be made, and the system
            // says why.
            const QString expected = c.folder == 0555
                                         ? QRegularExpression::escape(QStringLiteral("Dateifehler: ") + project +
                                                                      QStringLiteral(".journal.")) +
                                               QStringLiteral("[0-9a-f]{16}: ") +
                                               QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EACCES)))
                                         : QRegularExpression::escape(QStringLiteral("Dateifehler: ") + project +
                                                                      QStringLiteral(" konnte nicht erstellt werden"));
            EXPECT_TRUE(user.errorLogs.value(user.errorLogs.size() - 1).contains(QRegularExpression(expected)))
                << user.errorLogs.join('\n').toStdString();
            EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
            EXPECT_EQ(st.st_mode & 0777, c.file);
            EXPECT_TRUE(window.saveProjectAct->isEnabled());
        } else {
            EXPECT_EQ(user.errorsShown, errors) << user.errorLogs.join('\n').toStdString();
            EXPECT_FALSE(window.saveProjectAct->isEnabled());
            EXPECT_NE(st.st_ino, was.st_ino) << "the project file was not written anew";
        }
    }
}
