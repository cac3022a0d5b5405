// Saves and their recovery killed at each of their file operations, through the
// program as start-up builds it: whatever point a kill (a crash, a power cut) stops
// a save at, the next start opens the last saved project, the next save goes
// through and nothing of the save's staging is left; the same holds for a kill of
// the recovery itself. Entries that a save of the program's own did not mark (the
// user's backups, another project's data folder) are never touched, and the save
// that needs their name says so; a save that fails at its last steps never says
// "Projekt gespeichert".

#include "app/hdr_application.h"
#include "app/program_seams.h"
#include "tests/app/file_kill_points.h"
#include "tests/app/main_road.h"
#include "tests/support/other_programs_save.h"
#include "tests/support/sanitizer_pace.h"
#include "tests/support/sanitizer_runtime.h"

#include "document/exposure_series.h"
#include "document/project_file.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/progress.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/timeline/timeline_dock.h"
#include "tests/support/file_bytes.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {

using tk_tests::ReadAll;
using tk_tests::WriteAll;

QString photoPath(const char* name) { return QString(TK_SAMPLE_PHOTOS) + QStringLiteral("/") + name; }

class SaveKills : public ProjectFilesRoadTest {
protected:
    void TearDown() override
    {
        tk_kill::Disarm();
        ProjectFilesRoadTest::TearDown();
    }
};

HDRSlider* sigmoid(HDRMainWindow& w)
{
    return qobject_cast<HDROperatorDockWidget*>(w.m_pHDROperatorDock)->m_pSigmoidSlider;
}

// A change the project carries: the HDR method's dynamics; the merge runs again.
void change(HDRMainWindow& w, float value)
{
    sigmoid(w)->setValueRelative(value);
    w.operatorUpdatedForced();
}

// The window's project saved under project with the dynamics at value.
void saveUnder(HDRMainWindow& w, const QString& project, float value)
{
    w.m_strProjectPath = project;
    change(w, value);
    w.saveProject();
}

// Every entry of a folder (hidden ones too), sorted.
QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    entries.sort();
    return entries;
}

const QStringList kWholeProject = {QStringLiteral("p.tavrinProject"), QStringLiteral("p.tavrindata")};

// The program with a picture and two undo points, as the user has it before saving.
struct CWorkingWindow {
    CUserAnswers user;
    std::unique_ptr<HDRMainWindow> window;

    bool open()
    {
        window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Debian"));
        window->loadImage(photoPath("astronaut.png"), true);
        if (!window->m_pExposureSeries)
            return false;
        for (float v : {0.4f, 0.6f}) {
            change(*window, v);
            window->setUndoAct->trigger();
        }
        return window->m_iUndoLevel == 1;
    }
    HDRMainWindow& w() { return *window; }
};

// In folder, the project "p" saved with the dynamics at 0.25, then a save with 0.75
// run under the kill points as armed. The calls the killed save counted are returned.
QStringList saveThenKill(CWorkingWindow& work, const QString& folder, tk_kill::SArm arm)
{
    HDRMainWindow& w = work.w();
    w.m_strProjectPath = folder + QStringLiteral("/p.tavrinProject");
    const int errors = work.user.errorsShown;
    change(w, 0.25f);
    w.saveProject();
    EXPECT_EQ(work.user.errorsShown, errors) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_EQ(entriesOf(folder), kWholeProject);
    change(w, 0.75f);
    arm.folder = folder;
    tk_kill::Arm(arm);
    w.saveProject();
    tk_kill::Disarm();
    return tk_kill::Operations();
}

// The next start: the project opens with the dynamics last saved, without a word;
// a change is saved again; then the folder holds the project and nothing else.
void reopenAndSave(CWorkingWindow& work, const QString& folder, float saved)
{
    HDRMainWindow& w = work.w();
    const QString project = folder + QStringLiteral("/p.tavrinProject");
    const int errors = work.user.errorsShown;
    const int warnings = work.user.warnings;
    w.openProject(project);
    ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
    EXPECT_EQ(w.m_pExposureSeries->GetExposureCount(), 1);
    EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
    EXPECT_EQ(work.user.errorsShown, errors);
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), saved, 0.02f);
    EXPECT_EQ(w.m_iUndoLevel, 1) << "the undo points came back";
    change(w, 0.5f);
    w.saveProject();
    EXPECT_EQ(work.user.errorsShown, errors) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_FALSE(w.saveProjectAct->isEnabled()) << "the next save did not go through";
    EXPECT_EQ(entriesOf(folder), kWholeProject);
    EXPECT_EQ(Document::CheckProjectFiles(project), QString());
}

// The index of the first (or the last) call that puts a file in place under a path
// ending so (a rename or a link to it); -1 when none.
int placing(const QStringList& operations, const QString& ending, bool last = false)
{
    int found = -1;
    for (int i = 0; i < operations.size(); ++i) {
        const QString& line = operations[i];
        if ((line.startsWith(QLatin1String("rename ")) || line.startsWith(QLatin1String("link "))) &&
            line.contains(QLatin1String(" -> ")) && line.section(QLatin1String(" -> "), 1).endsWith(ending)) {
            found = i;
            if (!last)
                break;
        }
    }
    return found;
}

// The index of the first (or last) call that puts a file in place under a path whose
// last part matches the pattern (a regular expression over the whole name); -1 when none.
int placingNamed(const QStringList& operations, const QString& pattern, bool last = false)
{
    const QRegularExpression name(QRegularExpression::anchoredPattern(pattern));
    int found = -1;
    for (int i = 0; i < operations.size(); ++i) {
        const QString& line = operations[i];
        if ((line.startsWith(QLatin1String("rename ")) || line.startsWith(QLatin1String("link "))) &&
            line.contains(QLatin1String(" -> ")) &&
            name.match(line.section(QLatin1String(" -> "), 1).section(QLatin1Char('/'), -1)).hasMatch()) {
            found = i;
            if (!last)
                break;
        }
    }
    return found;
}

// The index of the first call of this kind whose path matches the pattern (a regular
// expression over the path's end); -1 when none.
int findMatching(const QStringList& operations, const QString& kind, const QString& pattern)
{
    const QRegularExpression path(pattern + QStringLiteral("$"));
    for (int i = 0; i < operations.size(); ++i)
        if (operations[i].startsWith(kind + QLatin1Char(' ')) && path.match(operations[i]).hasMatch())
            return i;
    return -1;
}

// A save's own token, as its entries' names carry it.
const QString kToken = QStringLiteral("-[0-9a-f]{16}");

// The one entry of folder whose name is prefix followed by a save's token ("" when
// there is none or more than one).
QString markedEntry(const QString& folder, const QString& prefix)
{
    const QRegularExpression name(QRegularExpression::anchoredPattern(QRegularExpression::escape(prefix) + kToken));
    QStringList found;
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (name.match(entry).hasMatch())
            found << folder + QLatin1Char('/') + entry;
    return found.size() == 1 ? found[0] : QString();
}

// The disks a save runs on: one with hard links and files without a name (ext4),
// and one without either (FAT32, exFAT, network shares).
struct CDisk {
    explicit CDisk(bool withoutLinks) { tk_kill::SetDiskWithoutLinks(withoutLinks); }
    ~CDisk() { tk_kill::SetDiskWithoutLinks(false); }
};
std::string diskName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithoutLinks" : "Ext4"; }

// Copies everything in from into to with cp (how: "-a" keeps times and modes).
bool copyFolder(const QString& from, const QString& to, const char* how = "-a")
{
    return QProcess::execute(QStringLiteral("cp"), {QLatin1String(how), from + QStringLiteral("/."), to}) == 0;
}

std::string shareName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info)
{
    return std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "WithoutLinks" : "Ext4");
}

} // namespace

// A kill before each of the save's file operations in turn, on either disk; the
// points are dealt to a few tests that run side by side.
constexpr int kShares = 3;
class SaveKillShares : public SaveKills, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(SaveKillShares, AKillAtAnyFileOperationOfASaveKeepsTheLastSavedProjectAndTheNextSaveGoesThrough)
{
    const CDisk disk(std::get<1>(GetParam()));
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    int points = 0;
    for (int at = std::get<0>(GetParam());; at += kShares) {
        SCOPED_TRACE(at);
        QTemporaryDir dir;
        const QStringList operations = saveThenKill(work, dir.path(), {QString(), at});
        if (operations.size() <= at) {
            // The save ran to its end: every point before it has been tried.
            EXPECT_EQ(operations.value(operations.size() - 1),
                      QStringLiteral("unlink ") + dir.path() + QStringLiteral("/p.tavrinProject.journal"))
                << "the save's mark goes last";
            break;
        }
        SCOPED_TRACE(operations[at].toStdString());
        const int committed = placing(operations, dir.path() + QStringLiteral("/p.tavrinProject"));
        reopenAndSave(work, dir.path(), committed >= 0 && committed < at ? 0.75f : 0.25f);
        ++points;
        if (HasFailure())
            break;
    }
    std::printf("a save killed at %d of its file operations\n", points);
    EXPECT_GT(points, 40 / kShares);
}

INSTANTIATE_TEST_SUITE_P(Shares, SaveKillShares, ::testing::Combine(::testing::Range(0, kShares), ::testing::Bool()),
                         shareName);

// The points where a cut-off save used to leave a staging folder that blocked every
// later save: each leaves what it names, and still the next start opens the last
// saved project and saves again.
TEST_F(SaveKills, TheKillsThatLeaveHalfMadeFilesInTheStagingFolder)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const QStringList operations = saveThenKill(work, first.path(), {});
    const QString staging = QStringLiteral("/p\\.tavrindata\\.saving") + kToken;
    const QString undoFile = QStringLiteral("/temp0/undo.tavrindata/CMap0000.dat");
    const qint64 undoFileBytes = QFileInfo(m_home.userFolder() + "temp0/undo.tavrindata/CMap0000.dat").size();
    ASSERT_GT(undoFileBytes, 100);
    const int opened = findMatching(operations, "open", staging + undoFile);
    const int written = findMatching(operations, "write", staging + undoFile);
    const int timeline = placing(operations, QStringLiteral("/timeline.ini"));
    const int projectLock =
        findMatching(operations, "open", staging + QStringLiteral("/p\\.tavrinProject\\.draft") + kToken + "\\.lock");
    const int secondPoint = findMatching(operations, "mkdir", staging + QStringLiteral("/temp1"));
    const int finalRename = placing(operations, first.path() + QStringLiteral("/p.tavrinProject"));
    ASSERT_GE(opened, 0) << operations.join('\n').toStdString();
    ASSERT_GT(written, opened);
    ASSERT_GE(timeline, 0) << operations.join('\n').toStdString();
    ASSERT_GE(projectLock, 0) << operations.join('\n').toStdString();
    ASSERT_GE(secondPoint, 0);
    ASSERT_GT(finalRename, secondPoint);

    const auto staged = [](const QString& d) { return markedEntry(d, QStringLiteral("p.tavrindata.saving")); };
    const struct {
        const char* what;
        tk_kill::SArm arm;
        std::function<bool(const QString& folder)> left; // what the kill leaves
    } kills[] = {
        {"an undo file opened and empty", {QString(), opened + 1},
         [&](const QString& d) {
             const QFileInfo file(staged(d) + undoFile);
             return file.exists() && file.size() == 0;
         }},
        {"an undo file cut in half", {QString(), written, true},
         [&](const QString& d) { return QFileInfo(staged(d) + undoFile).size() == undoFileBytes / 2; }},
        {"the undo points copied, the undo list not yet in place", {QString(), timeline},
         [&](const QString& d) {
             return QFileInfo::exists(staged(d) + "/temp1/datetime.ini") && !QFileInfo::exists(staged(d) + "/timeline.ini");
         }},
        {"the project file's lock file present", {QString(), projectLock + 1},
         [&](const QString& d) {
             const QString s = staged(d);
             return !s.isEmpty() &&
                    !QDir(s).entryList({QStringLiteral("p.tavrinProject.draft-*.lock")}, QDir::Files | QDir::Hidden)
                         .isEmpty();
         }},
        {"between two undo points", {QString(), secondPoint},
         [&](const QString& d) {
             return QFileInfo::exists(staged(d) + "/temp0/datetime.ini") && !QFileInfo::exists(staged(d) + "/temp1");
         }},
        {"before the final rename", {QString(), finalRename},
         [&](const QString& d) {
             return !markedEntry(d, QStringLiteral("p.tavrindata.old")).isEmpty() && staged(d).isEmpty();
         }},
    };
    for (const auto& k : kills) {
        SCOPED_TRACE(k.what);
        QTemporaryDir dir;
        saveThenKill(work, dir.path(), k.arm);
        EXPECT_TRUE(k.left(dir.path())) << tk_tests::FolderTree(dir.path()).join('\n').toStdString();
        reopenAndSave(work, dir.path(), 0.25f);
    }
}

// A save killed before its final rename, then the recovery of the next open killed
// at each of its own file operations in turn: a plain open after it gives the last
// saved project.
class RecoveryKills : public SaveKills, public ::testing::WithParamInterface<bool> {};

TEST_P(RecoveryKills, AKillAtAnyFileOperationOfTheRecoveryIsCompletedByTheNextOpen)
{
    const CDisk disk(GetParam());
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const QString finalRenameTarget = QStringLiteral("/p.tavrinProject");
    const int finalRename = placing(saveThenKill(work, first.path(), {}), first.path() + finalRenameTarget);
    ASSERT_GT(finalRename, 0);
    int points = 0;
    for (int at = 0;; ++at) {
        SCOPED_TRACE(at);
        QTemporaryDir dir;
        const QString project = dir.path() + finalRenameTarget;
        const QStringList save = saveThenKill(work, dir.path(), {QString(), finalRename});
        ASSERT_EQ(placing(save, project), finalRename) << "the save took another course";
        tk_kill::Arm({dir.path(), at});
        work.w().openProject(project);
        const int counted = tk_kill::Disarm();
        const QStringList recovery = tk_kill::Operations();
        if (counted <= at) {
            EXPECT_EQ(recovery.value(counted - 1),
                      QStringLiteral("unlink ") + dir.path() + QStringLiteral("/p.tavrinProject.journal"));
            break;
        }
        SCOPED_TRACE(recovery[at].toStdString());
        {
            // The user deleting the data folder then: the open gives the last save (its
            // old folder was still aside), the new save while its staging is still
            // whole (the old folder it replaced is then gone), or says what is missing;
            // a staging the recovery had begun to remove is never taken for a whole save.
            const int stagedGone =
                findMatching(recovery, "unlink", QStringLiteral("/p\\.tavrinProject\\.saving") + kToken);
            const bool stagingWhole = stagedGone < 0 || at <= stagedGone; // the calls end at the kill
            QTemporaryDir copy;
            ASSERT_TRUE(copyFolder(dir.path(), copy.path()));
            QDir(copy.path() + QStringLiteral("/p.tavrindata")).removeRecursively();
            const int warnings = work.user.warnings;
            work.w().openProject(copy.path() + finalRenameTarget);
            if (work.w().m_pExposureSeries) {
                const float value = sigmoid(work.w())->getValueRelative();
                EXPECT_TRUE(std::abs(value - 0.25f) < 0.02f || (std::abs(value - 0.75f) < 0.02f && stagingWhole))
                    << value;
                EXPECT_EQ(work.w().m_iUndoLevel, 1);
                EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
            } else {
                EXPECT_EQ(work.user.warnings, warnings + 1);
                EXPECT_EQ(work.user.lastWarning.toStdString(), "Projektdateien unvollständig.");
            }
        }
        reopenAndSave(work, dir.path(), 0.25f);
        ++points;
        if (HasFailure())
            break;
    }
    std::printf("the recovery killed at each of its %d file operations\n", points);
    EXPECT_GT(points, 5);
}

INSTANTIATE_TEST_SUITE_P(Disks, RecoveryKills, ::testing::Bool(), diskName);

// What the save marked is the program's own whatever it holds, and goes quickly: a
// staging folder whose undo points all hold one side file that claims a picture of
// gigabytes is removed without being read.
TEST_F(SaveKills, AMarkedStagingFolderIsRemovedWithoutReadingIt)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const int made =
        findMatching(saveThenKill(work, first.path(), {}), "mkdir", QStringLiteral("/p\\.tavrindata\\.saving") + kToken);
    ASSERT_GE(made, 0);
    QTemporaryDir dir;
    saveThenKill(work, dir.path(), {QString(), made + 1});
    const QString staged = markedEntry(dir.path(), QStringLiteral("p.tavrindata.saving"));
    ASSERT_TRUE(QFileInfo(staged).isDir());
    // A stream that states 4 GB; its start only, linked into every undo point.
    QByteArray claim(4, '\0');
    qToBigEndian<quint32>(4294967292u, claim.data());
    claim += QByteArray(4 << 20, '\x78');
    WriteText(dir.path() + "/big.dat", claim);
    for (int n = 0; n < 8; ++n) {
        const QString point = staged + QStringLiteral("/temp%1/undo.tavrindata").arg(n);
        QDir().mkpath(point);
        WriteText(staged + QStringLiteral("/temp%1/undo.tavrinProject").arg(n), "[General]\nVersion=200\nSaveMode=8\n");
        ASSERT_TRUE(QFile::link(dir.path() + "/big.dat", point + "/link")); // a link: not followed
        ASSERT_EQ(::link(QFile::encodeName(dir.path() + "/big.dat").constData(),
                         QFile::encodeName(point + "/CMap0000.dat").constData()),
                  0);
    }
    WriteText(staged + "/notes.txt", "what a cut-off write might leave");
    QFile::remove(dir.path() + "/big.dat");
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(Document::RecoverInterruptedSave(dir.path() + QStringLiteral("/p.tavrinProject")));
    EXPECT_LT(timer.elapsed(), 1000);
    reopenAndSave(work, dir.path(), 0.25f);
}

// ---------------------------------------------------------------- what is not the program's

// Entries under the names a save uses that no save of the program's marked: the
// user's backup of the project as ".old", another project's data folder left under
// the name. Opening keeps them, and a save that needs the name stops and names it.
// What the program's own interrupted first or second save left is still recovered.
TEST_F(SaveKills, OnlyWhatAnInterruptedSaveMarkedIsRecoveredAndTheUsersEntriesAreKept)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir other;
    const QString otherProject = other.path() + QStringLiteral("/q.tavrinProject");
    {
        // Another project with an undo point, and one without.
        work.w().m_strProjectPath = otherProject;
        work.w().saveProject();
        ASSERT_TRUE(QFileInfo::exists(other.path() + "/q.tavrindata/temp1/undo.tavrinProject"));
        MP_UI_SetUndoSave(0);
        work.w().m_strProjectPath = other.path() + QStringLiteral("/r.tavrinProject");
        work.w().saveProject();
        MP_UI_SetUndoSave(1);
        ASSERT_TRUE(QFileInfo::exists(other.path() + "/r.tavrindata/CMap0000.dat"));
        ASSERT_FALSE(QFileInfo::exists(other.path() + "/r.tavrindata/timeline.ini"));
    }
    // A first save of "p" into folder killed `before` calls ahead of its final rename.
    const auto firstSaveKilledAt = [&](const QString& folder, int before) {
        work.w().m_strProjectPath = folder + "/p.tavrinProject";
        tk_kill::Arm({folder});
        work.w().saveProject();
        const int last = placing(tk_kill::Operations(), folder + "/p.tavrinProject");
        tk_kill::Disarm();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        tk_kill::Arm({folder, last - before});
        work.w().saveProject();
        tk_kill::Disarm();
    };
    enum class EStep { Open, FirstSave, Save };
    const struct {
        const char* what;
        std::function<void(const QString& folder)> make;
        EStep step;
        const char* inTheWay; // the entry the save stops at; none: the save goes through
        QStringList keeps = {}; // the user's entries a save that goes through keeps as they are
    } cases[] = {
        {"the user's backup pair beside the whole project",
         [&](const QString& d) {
             saveThenKill(work, d, {QString(), 0}); // the whole project, saved
             Document::CopyDir(d + "/p.tavrindata", d + "/p.tavrindata.old", false);
             QFile::copy(d + "/p.tavrinProject", d + "/p.tavrinProject.old");
         },
         EStep::Save, nullptr, {"p.tavrindata.old", "p.tavrinProject.old"}},
        {"another project's data folder with undo points under the name",
         [&](const QString& d) { Document::CopyDir(other.path() + "/q.tavrindata", d + "/p.tavrindata", false); },
         EStep::FirstSave, "p.tavrindata"},
        {"another project's data folder under the name",
         [&](const QString& d) { Document::CopyDir(other.path() + "/r.tavrindata", d + "/p.tavrindata", false); },
         EStep::FirstSave, "p.tavrindata"},
        {"another project's data folder under the staging name",
         [&](const QString& d) {
             saveThenKill(work, d, {QString(), 0});
             Document::CopyDir(other.path() + "/q.tavrindata", d + "/p.tavrindata.saving", false);
         },
         EStep::Save, nullptr, {"p.tavrindata.saving"}},
        {"a file of the user's under the journal's name",
         [&](const QString& d) { WriteText(d + "/p.tavrinProject.journal", "my diary of this project"); },
         EStep::FirstSave, "p.tavrinProject.journal"},
        {"a first save cut off with everything staged", [&](const QString& d) { firstSaveKilledAt(d, 1); },
         EStep::FirstSave, nullptr},
        {"a first save cut off after its data folder moved in",
         [&](const QString& d) {
             firstSaveKilledAt(d, 0);
             ASSERT_TRUE(QFileInfo::exists(d + "/p.tavrindata"));
             ASSERT_FALSE(QFileInfo::exists(d + "/p.tavrinProject"));
         },
         EStep::FirstSave, nullptr},
        {"a second save cut off after the old data folder moved aside",
         [&](const QString& d) {
             const QStringList operations = saveThenKill(work, d, {});
             const int aside = findMatching(operations, "rename", QStringLiteral("/p\\.tavrindata\\.old") + kToken);
             ASSERT_GE(aside, 0);
             QDir(d).removeRecursively();
             QDir().mkpath(d);
             saveThenKill(work, d, {QString(), aside + 1});
             ASSERT_FALSE(markedEntry(d, QStringLiteral("p.tavrindata.old")).isEmpty());
         },
         EStep::Open, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
        c.make(dir.path());
        if (HasFatalFailure())
            return;
        const QStringList before = tk_tests::FolderTree(dir.path());
        QStringList kept;
        for (const QString& entry : c.keeps)
            kept << tk_tests::EntryWithTimes(dir.path() + QLatin1Char('/') + entry);
        HDRMainWindow& w = work.w();
        const int errors = work.user.errorsShown;
        if (c.step == EStep::Open || c.step == EStep::Save) {
            w.openProject(project);
            ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
            EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.25f, 0.02f);
            if (c.inTheWay) {
                EXPECT_EQ(tk_tests::FolderTree(dir.path()), before) << "opening changed what is not the program's";
            }
        }
        change(w, 0.9f);
        if (c.step == EStep::FirstSave) {
            work.user.fileName = project;
            w.saveProjectAsAct->trigger();
        } else {
            w.saveProject();
        }
        if (c.inTheWay) {
            const QString taken = dir.path() + QLatin1Char('/') + QLatin1String(c.inTheWay);
            EXPECT_GT(work.user.errorsShown, errors);
            EXPECT_TRUE(work.user.errorLogs.value(work.user.errorLogs.size() - 1)
                            .contains(QStringLiteral("Projekt nicht gespeichert: ") + taken +
                                      QStringLiteral(" ist belegt. Bitte umbenennen oder entfernen.")))
                << work.user.errorLogs.join('\n').toStdString();
            EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
            EXPECT_TRUE(w.saveProjectAct->isEnabled());
        } else {
            EXPECT_EQ(work.user.errorsShown, errors) << work.user.errorLogs.join('\n').toStdString();
            QStringList expected = kWholeProject + c.keeps;
            expected.sort();
            EXPECT_EQ(entriesOf(dir.path()), expected);
            QStringList keptAfter;
            for (const QString& entry : c.keeps)
                keptAfter << tk_tests::EntryWithTimes(dir.path() + QLatin1Char('/') + entry);
            EXPECT_EQ(keptAfter, kept);
            EXPECT_EQ(Document::CheckProjectFiles(project), QString());
            EXPECT_FALSE(w.saveProjectAct->isEnabled());
        }
    }
}

// ---------------------------------------------------------------- success told once committed

// A save whose project file cannot be written, or whose final rename is refused,
// reports the failure only: "Projekt gespeichert" is never shown for it.
TEST_F(SaveKills, ASaveThatFailsAtItsLastStepsNeverSaysItWasSaved)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const QStringList operations = saveThenKill(work, first.path(), {});
    const int stagedFile = placingNamed(operations, QStringLiteral("p\\.tavrinProject\\.saving") + kToken, true);
    const int finalRename = placing(operations, first.path() + "/p.tavrinProject");
    ASSERT_GE(stagedFile, 0) << operations.join('\n').toStdString();
    ASSERT_GT(finalRename, stagedFile);
    const struct {
        const char* what;
        int failOnly;
        bool folderInPlace; // the project's path is a folder
    } cases[] = {
        {"the project file's write refused", stagedFile, false},
        {"the final rename refused", finalRename, false},
        {"the project path taken by a folder", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
        if (c.folderInPlace) {
            QDir().mkpath(project);
            work.w().m_strProjectPath = project;
            change(work.w(), 0.75f);
        } else {
            saveThenKill(work, dir.path(), {}); // saved once, the next save to be refused
            change(work.w(), 0.8f);
        }
        const QStringList before = tk_tests::FolderTree(dir.path());
        const int errors = work.user.errorsShown;
        tk_kill::Arm({dir.path(), -1, false, c.failOnly});
        work.w().saveProject();
        tk_kill::Disarm();
        ASSERT_GT(work.user.errorsShown, errors);
        const QString log = work.user.errorLogs.value(work.user.errorLogs.size() - 1);
        // The staged project file's rename names that file and the system's reason.
        const QString expected =
            c.failOnly == stagedFile
                ? QRegularExpression::escape(QStringLiteral("Dateifehler: ") + dir.path() +
                                             QStringLiteral("/p.tavrindata.saving-")) +
                      QStringLiteral("[0-9a-f]{16}/p\\.tavrinProject\\.saving-[0-9a-f]{16}: ") +
                      QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EIO)))
                : QRegularExpression::escape(QStringLiteral("Dateifehler: ") + project +
                                             QStringLiteral(" konnte nicht erstellt werden"));
        EXPECT_TRUE(log.contains(QRegularExpression(expected))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
        EXPECT_TRUE(work.w().saveProjectAct->isEnabled());
        EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    }
    // A save that goes through says so.
    QTemporaryDir dir;
    work.w().m_strProjectPath = dir.path() + QStringLiteral("/p.tavrinProject");
    change(work.w(), 0.3f);
    work.w().saveProject();
    EXPECT_FALSE(work.w().saveProjectAct->isEnabled());
}

// ---------------------------------------------------------------- names the user picks

namespace {

// An entry of the user's under a name beside the project, with times of the past.
void makeUsersEntry(const QString& path, bool folder, bool full)
{
    if (folder) {
        QDir().mkpath(path);
        if (full) {
            QDir().mkpath(path + "/holiday");
            WriteText(path + "/holiday/beach.jpg", "the only copy");
            WriteText(path + "/p.tavrinProject", "[General]\nVersion=200\nSaveMode=8\n");
        }
    } else {
        WriteText(path, full ? QByteArray("a backup of mine") : QByteArray());
    }
    const struct timespec past[2] = {{1600000000, 123456789}, {1600000000, 123456789}};
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList all{path};
    while (it.hasNext())
        all << it.next();
    std::reverse(all.begin(), all.end()); // the folders' times last: setting a child's changes nothing above it
    for (const QString& p : all)
        ::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), past, AT_SYMLINK_NOFOLLOW);
}

} // namespace

// The names a user gives backups beside a project, as folder and as file, empty and
// full, are never needed by a save: opening, Strg+S and Ja at quit go through, and
// the entry stays as it was, to its bytes and times.
TEST_F(SaveKills, TheUsersEntriesUnderPlainNamesNeverStopASaveAndStayAsTheyWere)
{
    for (const char* name : {"p.tavrindata.old", "p.tavrindata.saving", "p.tavrinProject.old"}) {
        for (const bool folder : {true, false}) {
            for (const bool full : {false, true}) {
                SCOPED_TRACE(std::string(name) + (folder ? " folder" : " file") + (full ? " full" : " empty"));
                QTemporaryDir dir;
                const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
                const QString entry = dir.path() + QLatin1Char('/') + QLatin1String(name);
                CWorkingWindow work;
                ASSERT_TRUE(work.open());
                HDRMainWindow& w = work.w();
                w.m_strProjectPath = project;
                change(w, 0.25f);
                w.saveProject();
                makeUsersEntry(entry, folder, full);
                const QStringList before = tk_tests::EntryWithTimes(entry);
                QStringList expected = kWholeProject + QStringList{QLatin1String(name)};
                expected.sort();

                w.openProject(project);
                ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
                change(w, 0.6f);
                w.saveProject();
                EXPECT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
                EXPECT_FALSE(w.saveProjectAct->isEnabled()) << "Strg+S did not go through";
                EXPECT_EQ(entriesOf(dir.path()), expected);
                EXPECT_EQ(tk_tests::EntryWithTimes(entry), before);

                change(w, 0.7f);
                work.user.saveAnswer = QStringLiteral("Ja");
                MP_UI_SetSavePrompt(1);
                EXPECT_TRUE(w.close()) << "Ja at quit did not save";
                MP_UI_SetSavePrompt(0);
                EXPECT_EQ(work.user.saveQuestions, 1);
                EXPECT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
                EXPECT_EQ(entriesOf(dir.path()), expected);
                EXPECT_EQ(tk_tests::EntryWithTimes(entry), before);
                work.window.reset();
                HDRMainWindow again(-1, QString(), QStringLiteral("Debian"));
                again.openProject(project);
                ASSERT_TRUE(again.m_pExposureSeries);
                EXPECT_NEAR(sigmoid(again)->getValueRelative(), 0.7f, 0.02f);
            }
        }
    }
}

// A save killed after each step of its commit, its moved-aside folder then deleted
// by hand where it is left and a folder of the user's made under the plain ".old"
// name: the next open, and the save after it, keep that folder.
TEST_F(SaveKills, AFolderTheUserMakesUnderThePlainOldNameAfterACutOffSaveIsKept)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const QStringList operations = saveThenKill(work, first.path(), {});
    const QString aside = QStringLiteral("p\\.tavrindata\\.old") + kToken;
    const struct {
        const char* step;
        int index;
    } steps[] = {
        {"the data folder moved aside", placingNamed(operations, aside)},
        {"the new data folder moved in", placing(operations, first.path() + QStringLiteral("/p.tavrindata"))},
        {"the project file moved in", placing(operations, first.path() + QStringLiteral("/p.tavrinProject"))},
        {"the old data folder removed", findMatching(operations, "rmdir", QLatin1Char('/') + aside)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        ASSERT_GE(step.index, 0) << operations.join('\n').toStdString();
        if (!work.window->m_pExposureSeries) {
            ASSERT_TRUE(work.open());
        }
        QTemporaryDir dir;
        saveThenKill(work, dir.path(), {QString(), step.index + 1});
        const QString leftover = markedEntry(dir.path(), QStringLiteral("p.tavrindata.old"));
        if (!leftover.isEmpty())
            QDir(leftover).removeRecursively();
        const QString users = dir.path() + QStringLiteral("/p.tavrindata.old");
        makeUsersEntry(users, true, true);
        const QStringList before = tk_tests::EntryWithTimes(users);
        HDRMainWindow& w = work.w();
        w.openProject(dir.path() + QStringLiteral("/p.tavrinProject"));
        EXPECT_EQ(tk_tests::EntryWithTimes(users), before) << "the open";
        // Every step came after the new save was whole, and the old one is gone: the
        // new one is what opens.
        ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
        EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.75f, 0.02f);
        change(w, 0.5f);
        w.saveProject();
        EXPECT_FALSE(w.saveProjectAct->isEnabled()) << work.user.errorLogs.join('\n').toStdString();
        EXPECT_EQ(tk_tests::EntryWithTimes(users), before) << "the save";
        EXPECT_TRUE(markedEntry(dir.path(), QStringLiteral("p.tavrindata.saving")).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/p.tavrinProject.journal")));
    }
}

// A save cut off at a point of its commit, on either disk, with its moved-aside
// folder then deleted by hand where one is left: the open gives back the one whole
// save there is. Past the first commit step with the old folder gone that is the new
// save, finished; with the old folder kept, before the commit and in a first save,
// the save is undone. The next save goes through and nothing of the staging is left.
// The first counted call whose line holds the text; -1 when none.
int firstHolding(const QStringList& operations, const QString& text)
{
    for (int i = 0; i < operations.size(); ++i)
        if (operations[i].contains(text))
            return i;
    return -1;
}

// The open of a project whose files a kill and a user's tidying left incomplete:
// the open says so, naming the data folder, and shows no picture as the project.
void expectMissingData(CWorkingWindow& work, const QString& folder)
{
    HDRMainWindow& w = work.w();
    const int warnings = work.user.warnings;
    w.openProject(folder + QStringLiteral("/p.tavrinProject"));
    EXPECT_EQ(work.user.warnings, warnings + 1);
    EXPECT_EQ(work.user.lastWarning.toStdString(), "Projektdateien unvollständig.");
    EXPECT_TRUE(work.user.lastWarningDetail.startsWith(folder + QStringLiteral("/p.tavrindata:")))
        << work.user.lastWarningDetail.toStdString();
    EXPECT_FALSE(w.m_pExposureSeries) << "an incomplete save was shown as the project";
}

constexpr float kMissing = -1.0f;

// The calls at which a save of the window, as it now makes it, reaches each of its
// steps (a window opened anew may write its project file once more or less).
enum ESavePoint { Aside, DataIn, Commit, AsideRemoval, SideFile, Draft, UndoCopy, Whole, kSavePoints };
using SSavePoints = std::array<int, kSavePoints>;

bool findSavePoints(CWorkingWindow& work, SSavePoints& at)
{
    QTemporaryDir dry;
    const QStringList operations = saveThenKill(work, dry.path(), {});
    at[Aside] = placingNamed(operations, QStringLiteral("p\\.tavrindata\\.old") + kToken);
    at[DataIn] = placing(operations, dry.path() + QStringLiteral("/p.tavrindata"));
    at[Commit] = placing(operations, dry.path() + QStringLiteral("/p.tavrinProject"));
    at[AsideRemoval] = findMatching(operations, "unlink", QStringLiteral("/p\\.tavrindata\\.old") + kToken + "/.*");
    at[SideFile] = placing(operations, QStringLiteral("/CMap0000.dat"));
    at[Draft] = firstHolding(operations, QStringLiteral("/p.tavrinProject.draft-"));
    at[UndoCopy] = findMatching(operations, "write", QStringLiteral("/temp0/undo\\.tavrindata/CMap0000\\.dat"));
    at[Whole] = placingNamed(operations, QStringLiteral("p\\.tavrinProject\\.saving") + kToken, true);
    return at[Aside] >= 0 && at[DataIn] > at[Aside] && at[Commit] > at[DataIn] && at[AsideRemoval] > at[Commit] &&
           at[SideFile] >= 0 && at[SideFile] < at[Aside] && at[Draft] >= 0 && at[Draft] < at[SideFile] &&
           at[UndoCopy] > at[SideFile] && at[Whole] > at[UndoCopy] && at[Whole] < at[Aside];
}

// Deletes, as a user would, the entry of folder named so: the data folder itself, or
// the one entry whose name is that name followed by a save's token.
bool deleteEntry(const QString& folder, const QString& name)
{
    const QString entry = name == QLatin1String("p.tavrindata") ? folder + QLatin1Char('/') + name
                                                                : markedEntry(folder, name);
    return !entry.isEmpty() && QDir(entry).removeRecursively();
}


class CommitKills : public SaveKills, public ::testing::WithParamInterface<bool> {};

TEST_P(CommitKills, ARecoveryNeverRemovesTheOnlyWholeDataFolder)
{
    const CDisk disk(GetParam());
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    // The calls of a save as the window now makes it (a window opened anew may write
    // its project file once more or less).
    SSavePoints at{};
    ASSERT_TRUE(findSavePoints(work, at));
    const struct {
        const char* row;
        ESavePoint point;
        int after;           // the kill comes this many calls after the point
        const char* removed; // the entry the user deletes after the kill
        float opens;         // the dynamics the open gives, or kMissing
    } rows[] = {
        {"after the first step, the old folder deleted", Aside, 1, "p.tavrindata.old", 0.75f},
        {"after the second step, the old folder deleted", DataIn, 1, "p.tavrindata.old", 0.75f},
        {"after the first step, the old folder kept", Aside, 1, nullptr, 0.25f},
        {"after the second step, the old folder kept", DataIn, 1, nullptr, 0.25f},
        {"before the first step", Aside, 0, nullptr, 0.25f},
        {"during the side files", SideFile, 0, nullptr, 0.25f},
        {"after the first step, the staging deleted", Aside, 1, "p.tavrindata.saving", 0.25f},
        {"after the second step, the new data folder deleted", DataIn, 1, "p.tavrindata", 0.25f},
        {"after the commit point, the new data folder deleted", Commit, 1, "p.tavrindata", kMissing},
        {"during the old folder's removal, the new data folder deleted", AsideRemoval, 0, "p.tavrindata", kMissing},
        {"at the project file's first write, the data folder deleted", Draft, 0, "p.tavrindata", kMissing},
        {"during the side files, the data folder deleted", SideFile, 0, "p.tavrindata", kMissing},
        {"during the undo-point copies, the data folder deleted", UndoCopy, 0, "p.tavrindata", kMissing},
        {"once the staging is whole, the data folder deleted", Whole, 1, "p.tavrindata", 0.75f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        if (!work.window->m_pExposureSeries) {
            ASSERT_TRUE(work.open());
            ASSERT_TRUE(findSavePoints(work, at));
        }
        QTemporaryDir dir;
        const int dieAt = at[row.point] + row.after;
        saveThenKill(work, dir.path(), {QString(), dieAt});
        const QString leftover = markedEntry(dir.path(), QStringLiteral("p.tavrindata.old"));
        ASSERT_EQ(leftover.isEmpty(), dieAt <= at[Aside]) << entriesOf(dir.path()).join(' ').toStdString();
        if (row.removed) {
            ASSERT_TRUE(deleteEntry(dir.path(), QLatin1String(row.removed))) << entriesOf(dir.path()).join(' ').toStdString();
        }
        if (row.opens == kMissing) {
            expectMissingData(work, dir.path());
            // Nothing of the old save is put under a project file that is not its own,
            // nor is anything of it left once the new project file is in place.
            EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("p.tavrinProject")});
        } else {
            reopenAndSave(work, dir.path(), row.opens);
        }
        if (HasFailure())
            return;
    }

    // A first save cut off once its staging folder moved in: undone, nothing is left.
    QTemporaryDir firstDry, first;
    HDRMainWindow& w = work.w();
    w.m_strProjectPath = firstDry.path() + QStringLiteral("/p.tavrinProject");
    tk_kill::Arm({firstDry.path()});
    w.saveProject();
    tk_kill::Disarm();
    const int firstIn = placing(tk_kill::Operations(), firstDry.path() + QStringLiteral("/p.tavrindata"));
    ASSERT_GE(firstIn, 0);
    w.m_strProjectPath = first.path() + QStringLiteral("/p.tavrinProject");
    change(w, 0.3f);
    tk_kill::Arm({first.path(), firstIn + 1});
    w.saveProject();
    tk_kill::Disarm();
    ASSERT_TRUE(QFileInfo::exists(first.path() + QStringLiteral("/p.tavrindata")));
    const int warnings = work.user.warnings;
    w.openProject(first.path() + QStringLiteral("/p.tavrinProject"));
    EXPECT_EQ(work.user.warnings, warnings + 1) << "there is no saved project to open";
    EXPECT_EQ(entriesOf(first.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Disks, CommitKills, ::testing::Bool(), diskName);

// ---------------------------------------------------------------- a user tidying after a kill

namespace {

// True when the folder holds a save's staged project file (the mark that its staging
// was written whole).
bool holdsStagedProjectFile(const QString& folder)
{
    return !folder.isEmpty() &&
           !QDir(folder).entryList({QStringLiteral("p.tavrinProject.saving-*")}, QDir::Files | QDir::Hidden).isEmpty();
}

} // namespace

// A save killed before each of its file operations in turn, and after each kill the
// user deleting one of the entries the save left beside the project (the staging
// folder, the moved-aside folder, the data folder then in place), each in a copy of
// its own: the open gives the last save whole, or the new save whole, or says what
// is missing. It never removes a data folder that held the last whole save, never
// shows an incomplete save as whole, and never opens one save's project file over
// another's data folder: the new save has one undo point more than the last one.
constexpr int kTidyShares = 4;
class TidyingKills : public SaveKills, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// One share of the sweep below, its folders made under root.
void tidyingSweep(CWorkingWindow& work, int share, const QString& root)
{
    enum EOutcome { LastSave, NewSave, Missing };
    int counts[3] = {};
    int points = 0;
    // The last save, made once: the dynamics at 0.25 with two undo points.
    QTemporaryDir last(root + QStringLiteral("/last-XXXXXX"));
    {
        HDRMainWindow& w = work.w();
        w.m_strProjectPath = last.path() + QStringLiteral("/p.tavrinProject");
        change(w, 0.25f);
        w.saveProject();
        ASSERT_EQ(entriesOf(last.path()), kWholeProject);
    }
    for (int at = share;; at += kTidyShares) {
        SCOPED_TRACE(at);
        // The window as the user has it before the new save: the dynamics at 0.75 and
        // three undo points (an open of the new save leaves it so).
        HDRMainWindow& w = work.w();
        if (!w.m_pExposureSeries)
            w.openProject(last.path() + QStringLiteral("/p.tavrinProject"));
        ASSERT_TRUE(w.m_pExposureSeries);
        if (w.m_iUndoLevel == 1)
            w.setUndoAct->trigger();
        ASSERT_EQ(w.m_iUndoLevel, 2);
        change(w, 0.75f);

        QTemporaryDir dir(root + QStringLiteral("/p-XXXXXX"));
        const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
        ASSERT_TRUE(copyFolder(last.path(), dir.path()));
        w.m_strProjectPath = project;
        tk_kill::Arm({dir.path(), at});
        w.saveProject();
        tk_kill::Disarm();
        const QStringList operations = tk_kill::Operations();
        if (operations.size() <= at)
            break; // the save ran to its end: every point before it has been tried
        SCOPED_TRACE(operations[at].toStdString());
        const int placed = placing(operations, project);
        const bool committed = placed >= 0 && placed < at;
        const QStringList entries = {markedEntry(dir.path(), QStringLiteral("p.tavrindata.saving")),
                                     markedEntry(dir.path(), QStringLiteral("p.tavrindata.old")),
                                     QFileInfo::exists(dir.path() + QStringLiteral("/p.tavrindata"))
                                         ? dir.path() + QStringLiteral("/p.tavrindata")
                                         : QString()};
        for (const QString& entry : entries) {
            if (entry.isEmpty())
                continue;
            const QString name = QFileInfo(entry).fileName();
            SCOPED_TRACE(name.toStdString() + " deleted");
            QTemporaryDir copy(root + QStringLiteral("/copy-XXXXXX"));
            ASSERT_TRUE(copyFolder(dir.path(), copy.path()));
            {
                QFile notes(copy.path() + QStringLiteral("/notes.txt"));
                ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("the user's own") == 14);
            }
            ASSERT_TRUE(QDir(copy.path() + QLatin1Char('/') + name).removeRecursively());
            // What the folders then hold, as the user sees them.
            const QString staging = markedEntry(copy.path(), QStringLiteral("p.tavrindata.saving"));
            const bool hasAside = !markedEntry(copy.path(), QStringLiteral("p.tavrindata.old")).isEmpty();
            const QString data = copy.path() + QStringLiteral("/p.tavrindata");
            const bool hasData = QFileInfo::exists(data);
            const bool dataIsNew = hasData && holdsStagedProjectFile(data);
            EOutcome expected = Missing;
            if (committed)
                expected = hasData ? NewSave : Missing;
            else if (hasAside || (hasData && !dataIsNew))
                expected = LastSave;
            else if (dataIsNew || holdsStagedProjectFile(staging))
                expected = NewSave;

            HDRMainWindow& w = work.w();
            const int warnings = work.user.warnings;
            w.openProject(copy.path() + QStringLiteral("/p.tavrinProject"));
            if (expected == Missing) {
                EXPECT_EQ(work.user.warnings, warnings + 1);
                EXPECT_EQ(work.user.lastWarning.toStdString(), "Projektdateien unvollständig.");
                EXPECT_TRUE(work.user.lastWarningDetail.startsWith(data + QLatin1Char(':')))
                    << work.user.lastWarningDetail.toStdString();
                EXPECT_FALSE(w.m_pExposureSeries) << "an incomplete save was shown as the project";
                EXPECT_EQ(entriesOf(copy.path()), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("p.tavrinProject")}));
            } else {
                ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString() << " "
                                                 << work.user.lastWarningDetail.toStdString();
                EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
                // The project file and the data folder of one save: its dynamics with its
                // own undo points.
                EXPECT_NEAR(sigmoid(w)->getValueRelative(), expected == LastSave ? 0.25f : 0.75f, 0.02f);
                EXPECT_EQ(w.m_iUndoLevel, expected == LastSave ? 1 : 2);
                EXPECT_EQ(entriesOf(copy.path()), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("p.tavrinProject"),
                                                               QStringLiteral("p.tavrindata")}));
            }
            {
                QFile notes(copy.path() + QStringLiteral("/notes.txt"));
                EXPECT_TRUE(notes.open(QIODevice::ReadOnly) && notes.readAll() == "the user's own");
            }
            ++counts[expected];
            if (::testing::Test::HasFailure())
                break;
        }
        ++points;
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("a save killed at %d of its file operations, then one entry deleted: %d opened the last save, %d the "
                "new save, %d said what is missing\n",
                points, counts[LastSave], counts[NewSave], counts[Missing]);
    EXPECT_GT(points, 40 / kTidyShares);
}

TEST_P(TidyingKills, AUserTidyingAfterAnyKillNeverLosesTheLastSaveNorShowsAnIncompleteOne)
{
    const CDisk disk(std::get<1>(GetParam()));
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    tidyingSweep(work, std::get<0>(GetParam()), QDir::tempPath());
}

INSTANTIATE_TEST_SUITE_P(Shares, TidyingKills, ::testing::Combine(::testing::Range(0, kTidyShares), ::testing::Bool()),
                         shareName);

// ---------------------------------------------------------------- journals of earlier builds

// A save of an earlier build, whose journal had no layout line (and, earlier still,
// no line on the data folder it replaces), did not mark its commit point: it is
// undone where its staging or moved-in folder shows that point was not reached and
// the old data folder is there, in place or moved aside; any other state is left as
// it is and the open names the journal as being in the way.
TEST_F(SaveKills, ASaveOfAnEarlierBuildIsUndoneWhereItCanBeAndOtherwiseLeftInTheWay)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    // The calls of a save as the window now makes it (a window opened anew may write
    // its project file once more or less).
    SSavePoints at{};
    ASSERT_TRUE(findSavePoints(work, at));
    const struct {
        const char* row;
        ESavePoint point;
        int after;
        const char* removed; // the entry the user deletes after the kill
        bool undone;
    } rows[] = {
        {"while writing", SideFile, 0, nullptr, true},
        {"after the first step", Aside, 1, nullptr, true},
        {"after the second step", DataIn, 1, nullptr, true},
        {"after the first step, the old folder deleted", Aside, 1, "p.tavrindata.old", false},
        {"after the second step, the old folder deleted", DataIn, 1, "p.tavrindata.old", false},
        {"after the first step, the staging deleted", Aside, 1, "p.tavrindata.saving", false},
        {"after the second step, the new data folder deleted", DataIn, 1, "p.tavrindata", false},
    };
    for (const bool withReplaces : {true, false}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.row) + (withReplaces ? ", with the replaces line" : ", names only"));
            if (!work.window->m_pExposureSeries) {
                ASSERT_TRUE(work.open());
                ASSERT_TRUE(findSavePoints(work, at));
            }
            QTemporaryDir dir;
            saveThenKill(work, dir.path(), {QString(), at[row.point] + row.after});
            const QString journal = dir.path() + QStringLiteral("/p.tavrinProject.journal");
            QByteArray text;
            {
                QFile file(journal);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                text = file.readAll();
            }
            ASSERT_TRUE(text.contains("\nlayout 3\n")) << text.toStdString();
            text.replace("\nlayout 3\n", "\n");
            if (!withReplaces) {
                text.replace("replaces data\n", "");
                text.replace("replaces nothing\n", "");
            }
            {
                QFile file(journal);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size());
            }
            if (row.removed) {
                ASSERT_TRUE(deleteEntry(dir.path(), QLatin1String(row.removed)))
                    << entriesOf(dir.path()).join(' ').toStdString();
            }
            if (row.undone) {
                reopenAndSave(work, dir.path(), 0.25f);
            } else {
                const QStringList before = tk_tests::FolderTree(dir.path());
                const int warnings = work.user.warnings;
                work.w().openProject(dir.path() + QStringLiteral("/p.tavrinProject"));
                EXPECT_EQ(work.user.warnings, warnings + 1);
                // Where the last save lies in the moved-aside folder, the text says so.
                const QString aside = markedEntry(dir.path(), QStringLiteral("p.tavrindata.old"));
                EXPECT_EQ(work.user.lastWarning,
                          QStringLiteral("Projekt nicht geöffnet: ") + journal +
                              QStringLiteral(" ist belegt. Bitte umbenennen oder entfernen.") +
                              (aside.isEmpty() ? QString()
                                               : QStringLiteral(" Der zuletzt gespeicherte Stand liegt in ") + aside +
                                                     QLatin1Char('.')));
                EXPECT_EQ(tk_tests::FolderTree(dir.path()), before) << "nothing is removed";
            }
            if (HasFailure())
                return;
        }
    }
}

// ---------------------------------------------------------------- the undo points a save carries

// A write refused inside an undo point's copy or of the undo list stops the save
// with the file and the reason: the last save stays byte for byte and nothing of the
// new one is left. A point of the per-user store that cannot be read is left out,
// and said so; the save goes through with the points before it, which load again.
TEST_F(SaveKills, AnUndoPointCopyOrUndoListThatCannotBeWrittenStopsTheSave)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    const struct {
        const char* what;
        const char* kind; // the call refused: the one that writes the file, or puts it in place unnamed
        const char* file;
    } cases[] = {
        {"a write of an undo point's copy refused", "write", "/temp1/undo.tavrindata/CMap0000.dat"},
        {"the undo list's write refused", "link", "/timeline.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        saveThenKill(work, dir.path(), {});
        change(work.w(), 0.8f);
        const QStringList before = tk_tests::FolderTree(dir.path());
        const int errors = work.user.errorsShown;
        tk_kill::SArm arm{dir.path()};
        arm.failKind = QLatin1String(c.kind);
        arm.failEnding = QLatin1String(c.file);
        tk_kill::Arm(arm);
        work.w().saveProject();
        tk_kill::Disarm();
        ASSERT_TRUE(tk_kill::Operations().filter(QRegularExpression(QStringLiteral("^") + c.kind + " .*" +
                                                                    QRegularExpression::escape(c.file) + "$"))
                        .size() == 1)
            << tk_kill::Operations().join('\n').toStdString();
        ASSERT_GT(work.user.errorsShown, errors);
        const QString log = work.user.errorLogs.value(work.user.errorLogs.size() - 1);
        EXPECT_TRUE(log.contains(QStringLiteral("Dateifehler: ")) && log.contains(QLatin1String(c.file)))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
        EXPECT_TRUE(work.w().saveProjectAct->isEnabled());
        EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    }

    // The second point of the store gone (a cleaner took it): the save keeps the
    // first and says which one it left out.
    QTemporaryDir dir;
    saveThenKill(work, dir.path(), {});
    ASSERT_TRUE(QDir(m_home.userFolder() + QStringLiteral("temp1")).removeRecursively());
    change(work.w(), 0.6f);
    const int errors = work.user.errorsShown;
    work.w().saveProject();
    ASSERT_GT(work.user.errorsShown, errors);
    const QString log = work.user.errorLogs.value(work.user.errorLogs.size() - 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Undo-Punkt 2 nicht gespeichert: ") + m_home.userFolder() +
                             QStringLiteral("temp1 konnte nicht gelesen werden")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
    EXPECT_FALSE(work.w().saveProjectAct->isEnabled());
    const int warnings = work.user.warnings;
    work.w().openProject(dir.path() + QStringLiteral("/p.tavrinProject"));
    ASSERT_TRUE(work.w().m_pExposureSeries);
    EXPECT_EQ(work.user.warnings, warnings);
    EXPECT_NEAR(sigmoid(work.w())->getValueRelative(), 0.6f, 0.02f);
    EXPECT_EQ(work.w().m_iUndoLevel, 0);
    EXPECT_EQ(entriesOf(dir.path() + QStringLiteral("/p.tavrindata")).filter(QStringLiteral("temp")),
              QStringList{QStringLiteral("temp0")});
}

// The undo points of a project's data folder (its numbered folders), sorted.
QStringList undoPointsOf(const QString& dataFolder)
{
    return entriesOf(dataFolder).filter(QRegularExpression(QStringLiteral("^temp\\d+$")));
}

// The level the undo list of a project's data folder gives.
int undoLevelOf(const QString& dataFolder)
{
    return QSettings(dataFolder + QStringLiteral("/timeline.ini"), QSettings::IniFormat).value("undolevel").toInt();
}

QStringList firstPoints(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("temp%1").arg(i);
    return names;
}

// An undo point is copied whole or left out with those after it, and named: at a
// save from the per-user store into the project, at an open from the project into
// the store. A folder the system does not list (which a plain listing takes for an
// empty one), a file it does not let be read, or a write into the store it refuses,
// never leaves an empty or partial point behind; the open touches nothing of the
// project, and its next save keeps only the points before the one left out. Where
// the store refuses the removal of a partial copy, the text names what is left
// there and the system's reason, and the point is left out all the same.
TEST_F(SaveKills, AnUndoPointIsCopiedWholeOrLeftOutWithThoseAfterItAndNamed)
{
    enum EWhere { Save, Open };
    const struct {
        const char* what;
        EWhere where;
        int point; // the index of the point left out
        // Below the point's source (the store at a save, the project's data folder
        // at an open): what cannot be read; or below the store: a write refused.
        const char* unreadable;
        const char* unwritable;
        const char* text; // %1: the path named; %2: the partial copy left in the store
        // At an open, below the store: the removal of the partial copy that is
        // refused, its kind ("rmdir", "unlink") and its path.
        const char* unremovableKind = nullptr;
        const char* unremovable = nullptr;
    } rows[] = {
        {"save, the store's second point cannot be listed", Save, 1, "temp1", nullptr,
         "Undo-Punkt 2 nicht gespeichert: %1 konnte nicht gelesen werden (Permission denied). Das Projekt enthält die "
         "Undo-Punkte davor."},
        {"save, a file of the store's second point cannot be read", Save, 1, "temp1/undo.tavrindata/CMap0000.dat",
         nullptr,
         "Undo-Punkt 2 nicht gespeichert: %1 konnte nicht gelesen werden (Permission denied). Das Projekt enthält die "
         "Undo-Punkte davor."},
        {"save, a folder of the store's first point cannot be listed", Save, 0, "temp0/undo.tavrindata", nullptr,
         "Undo-Punkt 1 nicht gespeichert: %1 konnte nicht gelesen werden (Permission denied). Das Projekt enthält "
         "keinen Undo-Punkt."},
        {"open, the project's second point cannot be listed", Open, 1, "temp1", nullptr,
         "Undo-Punkt 2 nicht geladen: %1 konnte nicht gelesen werden (Permission denied). Das nächste Speichern behält "
         "nur die Undo-Punkte davor."},
        {"open, a file of the project's second point cannot be read", Open, 1, "temp1/undo.tavrindata/CMap0000.dat",
         nullptr,
         "Undo-Punkt 2 nicht geladen: %1 konnte nicht gelesen werden (Permission denied). Das nächste Speichern behält "
         "nur die Undo-Punkte davor."},
        {"open, a write into the store's second point refused", Open, 1, nullptr, "temp1/undo.tavrindata/CMap0000.dat",
         "Undo-Punkt 2 nicht geladen: %1 konnte nicht geschrieben werden (Input/output error). Das nächste Speichern "
         "behält nur die Undo-Punkte davor."},
        {"open, a file of the project's second point cannot be read and its partial copy's folder not removed", Open,
         1, "temp1/undo.tavrindata/CMap0000.dat", nullptr,
         "Undo-Punkt 2 nicht geladen: %1 konnte nicht gelesen werden (Permission denied). Die unvollständige Kopie "
         "%2 konnte nicht entfernt werden (Input/output error). Das nächste Speichern behält nur die Undo-Punkte "
         "davor.",
         "rmdir", "temp1"},
        {"open, the project's second point cannot be listed and a file of its partial copy not removed", Open, 1,
         "temp1/undo.tavrindata", nullptr,
         "Undo-Punkt 2 nicht geladen: %1 konnte nicht gelesen werden (Permission denied). Die unvollständige Kopie "
         "%2 konnte nicht entfernt werden (Input/output error). Das nächste Speichern behält nur die Undo-Punkte "
         "davor.",
         "unlink", "temp1/undo.tavrinProject"},
        {"open, the project's first point cannot be listed", Open, 0, "temp0", nullptr,
         "Undo-Punkt 1 nicht geladen: %1 konnte nicht gelesen werden (Permission denied). Das nächste Speichern behält "
         "keinen Undo-Punkt."},
    };
    const QString store = m_home.userFolder();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CWorkingWindow work;
        ASSERT_TRUE(work.open());
        HDRMainWindow& w = work.w();
        auto* timeline = qobject_cast<HDRTimelineDockWidget*>(w.m_pTimelineDock);
        ASSERT_TRUE(timeline);
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
        const QString data = dir.path() + QStringLiteral("/p.tavrindata");
        saveUnder(w, project, 0.25f);
        ASSERT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
        ASSERT_EQ(undoPointsOf(data), firstPoints(2));
        const QStringList before = tk_tests::FolderTree(dir.path());
        const QString source = (row.where == Save ? store : data + QLatin1Char('/'));
        const QString named = row.unreadable ? source + QLatin1String(row.unreadable)
                                             : store + QLatin1String(row.unwritable);
        const QString copy = store + QStringLiteral("temp%1").arg(row.point);
        const int errors = work.user.errorsShown;
        if (row.unreadable)
            tk_kill::SetReadRefusal(named);
        if (row.unwritable) {
            tk_kill::SArm arm{store};
            arm.failKind = QStringLiteral("write");
            arm.failEnding = named;
            tk_kill::Arm(arm);
        }
        if (row.unremovable) {
            // The store holds no point of that number before (as at a start), so that
            // the removal refused is the partial copy's, not that of an older point.
            ASSERT_TRUE(QDir(copy).removeRecursively());
            tk_kill::SArm arm{store};
            arm.failKind = QLatin1String(row.unremovableKind);
            arm.failEnding = store + QLatin1String(row.unremovable);
            tk_kill::Arm(arm);
        }
        if (row.where == Save) {
            change(w, 0.6f);
            w.saveProject();
        } else {
            w.openProject(project);
        }
        tk_kill::SetReadRefusal(QString());
        tk_kill::Disarm();
        ASSERT_GT(work.user.errorsShown, errors);
        const int shown = work.user.errorsShown;
        const QString log = work.user.errorLogs.last();
        QString text = QString::fromUtf8(row.text).arg(named);
        if (row.unremovable)
            text = text.arg(copy);
        EXPECT_TRUE(log.contains(text)) << log.toStdString();
        ASSERT_TRUE(w.m_pExposureSeries);
        if (row.where == Save) {
            EXPECT_TRUE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
            EXPECT_FALSE(w.saveProjectAct->isEnabled());
            // The save keeps in the project only what the store had in full.
            EXPECT_EQ(undoLevelOf(data), row.point - 1);
            EXPECT_EQ(undoPointsOf(data), firstPoints(row.point));
            for (int i = 0; i < row.point; ++i)
                EXPECT_EQ(tk_tests::FolderTree(data + QStringLiteral("/temp%1").arg(i)),
                          tk_tests::FolderTree(store + QStringLiteral("temp%1").arg(i)));
            w.openProject(project);
            EXPECT_EQ(work.user.errorsShown, shown) << work.user.errorLogs.join('\n').toStdString();
            EXPECT_EQ(w.m_iUndoLevel, row.point - 1);
            EXPECT_EQ(timeline->entryCount(), row.point);
        } else {
            // The open leaves the project as it was and takes into the store only
            // whole points: those before the one it names.
            EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
            EXPECT_EQ(w.m_iUndoLevel, row.point - 1);
            EXPECT_EQ(timeline->entryCount(), row.point);
            for (int i = 0; i < row.point; ++i)
                EXPECT_EQ(tk_tests::FolderTree(store + QStringLiteral("temp%1").arg(i)),
                          tk_tests::FolderTree(data + QStringLiteral("/temp%1").arg(i)));
            if (row.unremovable)
                EXPECT_TRUE(QFileInfo::exists(store + QLatin1String(row.unremovable)))
                    << "the partial copy's removal was not refused";
            else
                EXPECT_FALSE(QFileInfo::exists(copy)) << "a partial point is left in the store";
            change(w, 0.6f);
            w.saveProject();
            EXPECT_EQ(work.user.errorsShown, shown) << work.user.errorLogs.join('\n').toStdString();
            EXPECT_FALSE(w.saveProjectAct->isEnabled());
            EXPECT_EQ(undoLevelOf(data), row.point - 1);
            EXPECT_EQ(undoPointsOf(data), firstPoints(row.point));
        }
        EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
        if (HasFailure())
            return;
    }
}

// One refused permission reads the same in every text of the project's files and
// folders, whether a file's read or a folder's listing met it, and in the program's
// language: with Qt's German catalogue installed as the program installs it, and the
// C library left in the test's locale, both undo points' texts say "Zugriff
// verweigert". Each error the project names has the words QFile gives it.
TEST_F(SaveKills, OneErrorReadsTheSameInEveryTextOfTheProjectsFilesInTheProgramsLanguage)
{
    QTranslator qtGerman;
    ASSERT_TRUE(qtGerman.load(QLocale(QStringLiteral("de_DE")), QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&qtGerman);
    const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&qtGerman); });
    const QString denied = QStringLiteral("Zugriff verweigert");
    ASSERT_NE(QString::fromLocal8Bit(std::strerror(EACCES)), denied) << "the C library speaks the program's language here";

    const struct {
        const char* what;
        const char* unreadable; // below the project's data folder
    } rows[] = {
        {"a file of a point that cannot be read", "temp1/undo.tavrindata/CMap0000.dat"},
        {"a folder of a point that cannot be listed", "temp1/undo.tavrindata"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CWorkingWindow work;
        ASSERT_TRUE(work.open());
        HDRMainWindow& w = work.w();
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
        saveUnder(w, project, 0.25f);
        ASSERT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
        const QString named = dir.path() + QStringLiteral("/p.tavrindata/") + QLatin1String(row.unreadable);
        tk_kill::SetReadRefusal(named);
        w.openProject(project);
        tk_kill::SetReadRefusal(QString());
        ASSERT_GT(work.user.errorsShown, 0);
        const QString log = work.user.errorLogs.last();
        EXPECT_TRUE(log.contains(named + QStringLiteral(" konnte nicht gelesen werden (") + denied + QLatin1Char(')')))
            << log.toStdString();
    }

    // The words of each error as QFile gives them: a file the system does not let be
    // read, one that is not there; a full disk and a process out of descriptors, as
    // Qt words the number for every file it reports on.
    QTemporaryDir dir;
    const QString unreadable = dir.path() + QStringLiteral("/unreadable");
    WriteAll(unreadable, "x");
    QFile refused(unreadable);
    tk_kill::SetReadRefusal(unreadable);
    ASSERT_FALSE(refused.open(QIODevice::ReadOnly));
    tk_kill::SetReadRefusal(QString());
    QFile missing(dir.path() + QStringLiteral("/missing"));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    const struct {
        int error;
        QString qfile;
    } reasons[] = {
        {EACCES, refused.errorString()},
        {ENOENT, missing.errorString()},
        {ENOSPC, qt_error_string(ENOSPC)},
        {EMFILE, qt_error_string(EMFILE)},
    };
    for (const auto& r : reasons) {
        SCOPED_TRACE(std::strerror(r.error));
        EXPECT_EQ(Document::SystemReason(r.error).toStdString(), r.qfile.toStdString());
    }
}

// A write refused during an undo point's copy stops the save with the system's
// reason, whatever came before it in the same point: on a full disk the reason is
// the system's ("No space left on device"), not a short count's "Unknown error";
// after a file of the point that could not be read, it is still the write that is
// told, never a point left out of a save that goes on. The last save stays byte for
// byte and nothing of the new one is left.
TEST_F(SaveKills, AWriteRefusedInAnUndoPointsCopyStopsTheSaveWithTheSystemsReason)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    const QString store = m_home.userFolder();
    const struct {
        const char* what;
        const char* fullDisk;   // the copy that meets a full disk, below the staging
        const char* refused;    // or the copy whose write is refused, below the staging
        const char* unreadable; // below the store: a file that cannot be read first
        const char* reason;
    } cases[] = {
        {"a full disk met by an undo point's copy", "/temp1/undo.tavrindata/CMap0000.dat", nullptr, nullptr,
         "No space left on device"},
        {"a write refused after a file of the same point could not be read", nullptr, "/temp1/undo.tavrinProject",
         "temp1/undo.tavrindata/CMap0000.dat", "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        saveUnder(work.w(), dir.path() + QStringLiteral("/p.tavrinProject"), 0.25f);
        ASSERT_EQ(entriesOf(dir.path()), kWholeProject);
        change(work.w(), 0.8f);
        const QStringList before = tk_tests::FolderTree(dir.path());
        const int errors = work.user.errorsShown;
        tk_kill::SArm arm{dir.path()};
        const QString file = QLatin1String(c.fullDisk ? c.fullDisk : c.refused);
        if (c.fullDisk) {
            arm.fullDiskEnding = file;
        } else {
            arm.failKind = QStringLiteral("write");
            arm.failEnding = file;
        }
        if (c.unreadable)
            tk_kill::SetReadRefusal(store + QLatin1String(c.unreadable));
        tk_kill::Arm(arm);
        work.w().saveProject();
        tk_kill::Disarm();
        tk_kill::SetReadRefusal(QString());
        ASSERT_FALSE(tk_kill::Operations().filter(QRegularExpression(QStringLiteral("^write .*") +
                                                                     QRegularExpression::escape(file) + "$"))
                         .isEmpty())
            << tk_kill::Operations().join('\n').toStdString();
        ASSERT_GT(work.user.errorsShown, errors);
        const QString log = work.user.errorLogs.last();
        EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("Dateifehler: ") +
                                                    QRegularExpression::escape(dir.path()) + QStringLiteral("/[^ ]*") +
                                                    QRegularExpression::escape(file + QStringLiteral(": ") +
                                                                               QLatin1String(c.reason)))))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("nicht gespeichert"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
        EXPECT_TRUE(work.w().saveProjectAct->isEnabled());
        EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
        EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
        if (HasFailure())
            return;
    }
}

// A full disk met by the side file's write stops the save there, with two undo
// points in the store: nothing goes into an undo point's copy or the undo list of
// the staging after it, the log tells that first failure alone, and the last save
// stays byte for byte with nothing of the new one left.
TEST_F(SaveKills, AFullDiskMetByTheSideFileStopsTheSaveBeforeTheUndoPoints)
{
    // Without links the side file has a temporary name of its own while it is
    // written; with them it is a file without a name until it is in place.
    const CDisk disk(true);
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/p.tavrindata");
    saveUnder(work.w(), dir.path() + QStringLiteral("/p.tavrinProject"), 0.25f);
    ASSERT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
    ASSERT_EQ(entriesOf(dir.path()), kWholeProject);
    ASSERT_EQ(undoPointsOf(data), firstPoints(2));
    change(work.w(), 0.8f);
    const QStringList before = tk_tests::FolderTree(dir.path());
    const int errors = work.user.errorsShown;
    tk_kill::SArm arm{dir.path()};
    arm.fullDiskEnding = QStringLiteral("/CMap0000.dat.??????");
    tk_kill::Arm(arm);
    work.w().saveProject();
    tk_kill::Disarm();

    const QStringList operations = tk_kill::Operations();
    const QString staging =
        QRegularExpression::escape(data + QStringLiteral(".saving-")) + QStringLiteral("[0-9a-f]{16}");
    const int met =
        findMatching(operations, QStringLiteral("write"), staging + QStringLiteral("/CMap0000\\.dat\\.[^/]{6}"));
    ASSERT_GE(met, 0) << operations.join('\n').toStdString();
    const QRegularExpression intoUndo(QStringLiteral("^(open|write|truncate|mkdir|rename|link) .*") + staging +
                                      QStringLiteral("/(temp\\d+(/|$)|timeline\\.ini)"));
    for (int i = met; i < operations.size(); ++i)
        EXPECT_FALSE(intoUndo.match(operations[i]).hasMatch()) << operations[i].toStdString();

    ASSERT_GT(work.user.errorsShown, errors);
    const QString log = work.user.errorLogs.last();
    const QStringList fileErrors = log.split(QLatin1Char('\n')).filter(QStringLiteral("Dateifehler"));
    ASSERT_EQ(fileErrors.size(), 1) << log.toStdString();
    EXPECT_TRUE(fileErrors[0].contains(QRegularExpression(QStringLiteral("Dateifehler: ") + staging +
                                                          QStringLiteral("/CMap0000\\.dat: No space left on device"))))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("nicht gespeichert"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
    EXPECT_TRUE(work.w().saveProjectAct->isEnabled());
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
}

// ---------------------------------------------------------------- a copy recovers as the original

// A save killed before and after each step of its commit, the folder then copied
// elsewhere (keeping times, and not): the copy opens to the last saved project (the
// new one once the commit point was passed), its next save goes through and nothing
// of the staging is left in it.
TEST_F(SaveKills, ACopyOfAFolderHoldingACutOffSaveRecoversAsTheOriginal)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const QStringList operations = saveThenKill(work, first.path(), {});
    const int aside = placingNamed(operations, QStringLiteral("p\\.tavrindata\\.old") + kToken);
    const int moveIn = placing(operations, first.path() + QStringLiteral("/p.tavrindata"));
    const int commit = placing(operations, first.path() + QStringLiteral("/p.tavrinProject"));
    const int removed = findMatching(operations, "rmdir", QStringLiteral("/p\\.tavrindata\\.old") + kToken);
    ASSERT_TRUE(aside >= 0 && moveIn > aside && commit > moveIn && removed > commit)
        << operations.join('\n').toStdString();
    const struct {
        const char* step;
        int killAt;
    } steps[] = {
        {"everything staged", aside},
        {"the data folder moved aside", aside + 1},
        {"the new data folder moved in", moveIn + 1},
        {"the project file moved in", commit + 1},
        {"the old data folder removed", removed + 1},
    };
    for (const auto& step : steps) {
        for (const char* copy : {"-a", "-r"}) {
            SCOPED_TRACE(std::string(step.step) + ", cp " + copy);
            QTemporaryDir dir;
            saveThenKill(work, dir.path(), {QString(), step.killAt});
            QTemporaryDir elsewhere;
            ASSERT_TRUE(copyFolder(dir.path(), elsewhere.path(), copy));
            reopenAndSave(work, elsewhere.path(), step.killAt > commit ? 0.75f : 0.25f);
            if (HasFailure())
                return;
        }
    }
}

// ---------------------------------------------------------------- one save at a time

// While another running program saves the project, Strg+S here stops with a text
// that says so and the open of it is refused with one, keeping the project that is
// open; the other save then commits whole. Killed while it saves, the other program
// leaves its lock free, and the next open gives back the last save.
TEST_F(SaveKills, AProjectAnotherProgramIsSavingIsNeitherSavedNorOpenedHere)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    saveUnder(w, project, 0.25f);
    ASSERT_EQ(entriesOf(dir.path()), kWholeProject);

    tk_tests::COtherProgramsSave other(project, [&](Document::CProjectSave& save) {
        return Document::CopyDir(save.dataFolder(), save.stagedDataFolder(), false) &&
               QFile::copy(project, save.draftProjectFile());
    });
    ASSERT_TRUE(other.begun());
    const QStringList during = tk_tests::FolderTree(dir.path());
    change(w, 0.6f);
    const int errors = work.user.errorsShown;
    w.saveProject();
    ASSERT_GT(work.user.errorsShown, errors) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_TRUE(work.user.errorLogs.last().contains(
        QStringLiteral("Projekt nicht gespeichert: ") + project +
        QStringLiteral(" wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut versuchen.")))
        << work.user.errorLogs.join('\n').toStdString();
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    const int warnings = work.user.warnings;
    w.openProject(project);
    EXPECT_EQ(work.user.warnings, warnings + 1);
    EXPECT_EQ(work.user.lastWarning,
              QStringLiteral("Projekt nicht geöffnet: ") + project +
                  QStringLiteral(" wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut "
                                 "versuchen."));
    ASSERT_TRUE(w.m_pExposureSeries) << "the open project was dropped";
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.6f, 0.02f);
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), during) << "the other program's save was touched";
    ASSERT_TRUE(other.commit());
    EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    EXPECT_EQ(Document::CheckProjectFiles(project), QString());
    reopenAndSave(work, dir.path(), 0.25f);

    tk_tests::COtherProgramsSave killed(project, [](Document::CProjectSave&) { return true; });
    ASSERT_TRUE(killed.begun());
    killed.kill();
    reopenAndSave(work, dir.path(), 0.5f);
}

// Another running program saving or opening one project of a folder never stops
// this program's save, save-as or open of another project there, nor its open of
// that same project: no busy text comes, and the other program's save commits whole.
TEST_F(SaveKills, AnotherProgramsSaveOrOpenOfOneProjectNeverStopsAnotherHere)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a.tavrinProject");
    const QString b = dir.path() + QStringLiteral("/b.tavrinProject");
    for (const QString& project : {b, a})
        saveUnder(w, project, 0.25f);
    const int errors = work.user.errorsShown;
    const int warnings = work.user.warnings;
    const auto expectNoRefusal = [&](const char* what) {
        EXPECT_EQ(work.user.errorsShown, errors) << what << ": " << work.user.errorLogs.join('\n').toStdString();
        EXPECT_EQ(work.user.warnings, warnings) << what << ": " << work.user.lastWarning.toStdString();
    };
    const auto saveOpenAndSaveAsA = [&](float value, const QString& as) {
        change(w, value);
        w.saveProject();
        expectNoRefusal("the save");
        EXPECT_FALSE(w.saveProjectAct->isEnabled());
        w.openProject(a);
        expectNoRefusal("the open");
        ASSERT_TRUE(w.m_pExposureSeries);
        EXPECT_NEAR(sigmoid(w)->getValueRelative(), value, 0.02f);
        change(w, value + 0.1f);
        work.user.fileName = as;
        w.saveProjectAsAct->trigger();
        expectNoRefusal("the save-as");
        EXPECT_EQ(Document::CheckProjectFiles(as), QString());
        w.openProject(a);
    };

    {
        SCOPED_TRACE("b being saved");
        tk_tests::COtherProgramsSave other(b, [&](Document::CProjectSave& save) {
            return Document::CopyDir(save.dataFolder(), save.stagedDataFolder(), false) &&
                   QFile::copy(b, save.draftProjectFile());
        });
        ASSERT_TRUE(other.begun());
        saveOpenAndSaveAsA(0.4f, dir.path() + QStringLiteral("/c.tavrinProject"));
        ASSERT_TRUE(other.commit());
        EXPECT_EQ(Document::CheckProjectFiles(b), QString());
    }
    {
        SCOPED_TRACE("b being opened");
        tk_tests::COtherProgramsRead other(b);
        ASSERT_TRUE(other.begun());
        saveOpenAndSaveAsA(0.6f, dir.path() + QStringLiteral("/d.tavrinProject"));
        // Two programs open one project at once.
        w.openProject(b);
        expectNoRefusal("the open of the project the other program opens");
        ASSERT_TRUE(w.m_pExposureSeries);
        EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.25f, 0.02f);
        EXPECT_TRUE(other.finish());
    }
    {
        // Killed while it reads, the other program holds nothing any more: a save of
        // that project here commits at once.
        SCOPED_TRACE("b's reader killed");
        tk_tests::COtherProgramsRead other(b);
        ASSERT_TRUE(other.begun());
        other.kill();
        w.openProject(b);
        ASSERT_TRUE(w.m_pExposureSeries);
        change(w, 0.35f);
        QElapsedTimer clock;
        clock.start();
        w.saveProject();
        expectNoRefusal("the save of the project the killed program read");
        EXPECT_FALSE(w.saveProjectAct->isEnabled());
        EXPECT_LT(clock.elapsed(), 5000) << "the save waited for a reader that is gone";
        w.openProject(a);
    }
    QStringList left = entriesOf(dir.path());
    EXPECT_EQ(left, (QStringList{"a.tavrinProject", "a.tavrindata", "b.tavrinProject", "b.tavrindata",
                                 "c.tavrinProject", "c.tavrindata", "d.tavrinProject", "d.tavrindata"}));
}

namespace {

// Arms the open hook: when an open of this program first opens a file whose path
// holds `reached`, another program begins a save of project with the data folder
// `data` and the project file `next`, is told to commit and is given five seconds;
// `committed` says whether it committed meanwhile.
void commitElsewhereWhenTheOpenReaches(const char* reached, const QString& project, const QString& data,
                                       const QString& next, std::unique_ptr<tk_tests::COtherProgramsSave>& other,
                                       bool& held, bool& committed)
{
    tk_kill::SetOpenHook([=, &other, &held, &committed](const std::string& path) {
        if (held || path.find(reached) == std::string::npos)
            return;
        held = true;
        other = std::make_unique<tk_tests::COtherProgramsSave>(project, [&](Document::CProjectSave& save) {
            return Document::CopyDir(data, save.stagedDataFolder(), false) && QFile::copy(next, save.draftProjectFile());
        });
        if (!other->begun())
            return;
        other->tell();
        committed = other->endsWithin(5000);
    });
}

} // namespace

// An open here whose read is held while another program commits a save of that
// project reads one save whole: the other program's commit waits for the read, the
// open gives the old save, and the next open the new one.
TEST_F(SaveKills, AnOpenWhoseReadIsHeldWhileAnotherProgramCommitsReadsOneSaveWhole)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir, elsewhere;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    const int oldWidth = w.m_pExposureSeries->m_iWidth;
    saveUnder(w, project, 0.25f);
    // The save the other program commits: another photo, another size.
    const QString next = elsewhere.path() + QStringLiteral("/p.tavrinProject");
    w.loadImage(photoPath("coffee.png"), true);
    ASSERT_TRUE(w.m_pExposureSeries);
    const int newWidth = w.m_pExposureSeries->m_iWidth;
    ASSERT_NE(newWidth, oldWidth);
    saveUnder(w, next, 0.75f);
    ASSERT_EQ(Document::CheckProjectFiles(next), QString());

    // As this open reads the first side file, the other program begins its save of
    // the project, stages it and is told to commit; it is given five seconds.
    std::unique_ptr<tk_tests::COtherProgramsSave> other;
    bool held = false;
    bool committedDuringTheRead = false;
    commitElsewhereWhenTheOpenReaches("/p.tavrindata/CMap0000.dat", project, elsewhere.path() + QStringLiteral("/p.tavrindata"), next,
                                      other, held, committedDuringTheRead);
    const int warnings = work.user.warnings;
    w.openProject(project);
    tk_kill::SetOpenHook({});
    ASSERT_TRUE(held);
    ASSERT_TRUE(other && other->begun()) << "a save elsewhere begins while the project is read here";
    EXPECT_FALSE(committedDuringTheRead) << "the commit did not wait for the read";
    EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
    ASSERT_TRUE(w.m_pExposureSeries);
    EXPECT_EQ(w.m_pExposureSeries->m_iWidth, oldWidth);
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.25f, 0.02f);
    ASSERT_TRUE(committedDuringTheRead || other->endsWithin(30000));
    EXPECT_EQ(other->ended(), 0) << "the other program's commit";
    w.openProject(project);
    ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
    EXPECT_EQ(w.m_pExposureSeries->m_iWidth, newWidth);
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.75f, 0.02f);
}

// A program that holds the project's folder past the bound (a step of its save that
// does not end) stops a save and an open here with a text of their own, never the
// busy text; nothing is changed.
TEST_F(SaveKills, AFolderHeldPastTheBoundStopsASaveAndAnOpenWithTheirOwnText)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    saveUnder(w, project, 0.25f);
    const QStringList before = tk_tests::FolderTree(dir.path());

    tk_tests::COtherProgramsFolderHold other(dir.path());
    ASSERT_TRUE(other.begun());
    change(w, 0.5f);
    const int errors = work.user.errorsShown;
    w.saveProject();
    ASSERT_GT(work.user.errorsShown, errors);
    EXPECT_TRUE(work.user.errorLogs.last().contains(QStringLiteral("Projekt nicht gespeichert: Ein anderes laufendes "
                                                                   "Programm gibt ") +
                                                    dir.path() +
                                                    QStringLiteral(" nicht frei. Bitte später erneut versuchen.")))
        << work.user.errorLogs.last().toStdString();
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    const int warnings = work.user.warnings;
    w.m_bExampleProject = false;
    w.m_iChangeCount = 0;
    w.openProject(project);
    EXPECT_EQ(work.user.warnings, warnings + 1);
    EXPECT_EQ(work.user.lastWarning, QStringLiteral("Projekt nicht geöffnet: Ein anderes laufendes Programm gibt ") +
                                         dir.path() + QStringLiteral(" nicht frei. Bitte später erneut versuchen."));
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    ASSERT_TRUE(other.finish());
    reopenAndSave(work, dir.path(), 0.25f);
}

namespace {

// The undo points the window has: its level, every file of each point's folder in
// the store (by a digest of its bytes) and the timeline's entries (title and picture).
QStringList undoPointsShown(HDRMainWindow& w)
{
    const auto digest = [](QByteArrayView bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    };
    QStringList shown{QStringLiteral("level %1").arg(w.m_iUndoLevel)};
    for (int i = 0; i <= w.m_iUndoLevel; ++i) {
        const QStringList files = tk_tests::FolderTree(w.undoFolder(i));
        shown << QStringLiteral("temp%1: %2 entries").arg(i).arg(files.size());
        for (const QString& file : files)
            shown << QStringLiteral("temp%1").arg(i) + file.section(QStringLiteral(" = "), 0, 0) +
                         QStringLiteral(" = ") + digest(file.section(QStringLiteral(" = "), 1).toLatin1());
    }
    const auto* timeline = qobject_cast<HDRTimelineDockWidget*>(w.m_pTimelineDock);
    for (int j = 0; timeline && j < timeline->entryCount(); ++j) {
        const QImage picture = timeline->thumbnail(j)->pixmap().toImage();
        shown << QStringLiteral("entry %1 \"%2\" %3")
                     .arg(j)
                     .arg(timeline->entryBox(j)->title(),
                          picture.isNull() ? QStringLiteral("no picture")
                                           : digest(QByteArrayView(picture.constBits(), picture.sizeInBytes())));
    }
    return shown;
}

} // namespace

// An open whose read is held while another program commits a save of that project
// takes its undo points from the save whose picture it shows: the commit waits while
// the open copies them, the window has the old picture with the old save's level,
// every point whole in the store and its timeline; the next open gives the new save
// with its own. What each save shows is taken from an open that nothing disturbed.
TEST_F(SaveKills, AnOpenTakesTheUndoPointsOfTheSaveItShowsWhileAnotherProgramCommits)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir, elsewhere, undisturbed;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    const int oldWidth = w.m_pExposureSeries->m_iWidth;
    saveUnder(w, project, 0.25f); // two undo points
    ASSERT_TRUE(Document::CopyDir(dir.path(), undisturbed.path(), false));
    // The save the other program commits: another photo with one undo point of its own.
    const QString next = elsewhere.path() + QStringLiteral("/p.tavrinProject");
    w.loadImage(photoPath("coffee.png"), true);
    ASSERT_TRUE(w.m_pExposureSeries);
    const int newWidth = w.m_pExposureSeries->m_iWidth;
    ASSERT_NE(newWidth, oldWidth);
    change(w, 0.3f);
    w.setUndoAct->trigger();
    ASSERT_EQ(w.m_iUndoLevel, 0);
    saveUnder(w, next, 0.75f);
    ASSERT_EQ(Document::CheckProjectFiles(next), QString());
    ASSERT_TRUE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/p.tavrindata/temp0/undo.dat")));
    ASSERT_FALSE(QFileInfo::exists(elsewhere.path() + QStringLiteral("/p.tavrindata/temp1")));

    // Each open begins with an empty store, so that a point the open did not copy is missing.
    w.clearUndo();
    w.openProject(undisturbed.path() + QStringLiteral("/p.tavrinProject"));
    const QStringList oldShown = undoPointsShown(w);
    ASSERT_EQ(oldShown.value(0), QStringLiteral("level 1"));
    ASSERT_EQ(oldShown.filter(QRegularExpression(QStringLiteral("^entry \\d \"\\S.*\" [0-9a-f]{40}$"))).size(), 2)
        << oldShown.join('\n').toStdString();
    w.clearUndo();
    w.openProject(next);
    const QStringList newShown = undoPointsShown(w);
    ASSERT_EQ(newShown.value(0), QStringLiteral("level 0"));
    ASSERT_NE(newShown.filter(QStringLiteral("entry 0")), oldShown.filter(QStringLiteral("entry 0")));

    // As this open copies the first undo point, the other program begins its save of
    // the project, stages it and is told to commit; it is given five seconds.
    std::unique_ptr<tk_tests::COtherProgramsSave> other;
    bool held = false;
    bool committedDuringTheCopies = false;
    commitElsewhereWhenTheOpenReaches("/p.tavrindata/temp0/", project, elsewhere.path() + QStringLiteral("/p.tavrindata"), next,
                                      other, held, committedDuringTheCopies);
    w.clearUndo();
    const int warnings = work.user.warnings;
    w.openProject(project);
    tk_kill::SetOpenHook({});
    ASSERT_TRUE(held);
    ASSERT_TRUE(other && other->begun()) << "a save elsewhere begins while the undo points are copied here";
    EXPECT_FALSE(committedDuringTheCopies) << "the commit did not wait for the undo points' copies";
    EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
    ASSERT_TRUE(w.m_pExposureSeries);
    EXPECT_EQ(w.m_pExposureSeries->m_iWidth, oldWidth);
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.25f, 0.02f);
    EXPECT_EQ(undoPointsShown(w).join('\n').toStdString(), oldShown.join('\n').toStdString());
    ASSERT_TRUE(committedDuringTheCopies || other->endsWithin(30000));
    EXPECT_EQ(other->ended(), 0) << "the other program's commit";

    w.clearUndo();
    w.openProject(project);
    ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
    EXPECT_EQ(w.m_pExposureSeries->m_iWidth, newWidth);
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.75f, 0.02f);
    EXPECT_EQ(undoPointsShown(w).join('\n').toStdString(), newShown.join('\n').toStdString());
}

// ---------------------------------------------------------------- what a project file holds, and links

// A project file without Version or SaveMode opens and is saved over like any other:
// whose it is follows from the user's choice, not from its keys. A project file that
// is a link is never written through nor replaced: save-as onto one stops and names
// the link, with and without a data folder beside it.
TEST_F(SaveKills, AProjectFileIsSavedOverWhateverKeysItHoldsButNeverThroughALink)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    for (const QStringList& missing : {QStringList{"Version"}, QStringList{"SaveMode"}, QStringList{"Version", "SaveMode"}}) {
        SCOPED_TRACE(missing.join(" and ").toStdString());
        HDRMainWindow& w = work.w();
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
        saveUnder(w, project, 0.25f);
        {
            QSettings ini(project, QSettings::IniFormat);
            for (const QString& key : missing)
                ini.remove(key);
        }
        ASSERT_FALSE(QSettings(project, QSettings::IniFormat).contains(missing[0]));
        w.openProject(project);
        ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
        change(w, 0.6f);
        const int errors = work.user.errorsShown;
        w.saveProject();
        EXPECT_EQ(work.user.errorsShown, errors) << work.user.errorLogs.join('\n').toStdString();
        EXPECT_FALSE(w.saveProjectAct->isEnabled());
        w.openProject(project);
        ASSERT_TRUE(w.m_pExposureSeries);
        EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.6f, 0.02f);
        EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    }

    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/real.tavrinProject");
    WriteText(target, "[General]\nVersion=200\nSaveMode=8\n");
    for (const bool withData : {false, true}) {
        SCOPED_TRACE(withData ? "with a data folder" : "without a data folder");
        QTemporaryDir dir;
        const QString link = dir.path() + QStringLiteral("/l.tavrinProject");
        ASSERT_TRUE(QFile::link(target, link));
        if (withData)
            WriteText(dir.path() + QStringLiteral("/l.tavrindata/CMap0000.dat"), "the user's");
        const QStringList before = tk_tests::FolderTree(dir.path());
        const QStringList outside = tk_tests::EntryWithTimes(elsewhere.path());
        HDRMainWindow& w = work.w();
        const QString previous = w.m_strProjectPath;
        change(w, 0.8f);
        const int errors = work.user.errorsShown;
        work.user.fileName = link;
        // The dialog's question whether to replace the existing file is answered Yes
        // (it opens inside the answer to the dialog, so another timer answers it).
        QTimer replace;
        QObject::connect(&replace, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
        });
        replace.start(20);
        w.saveProjectAsAct->trigger();
        replace.stop();
        work.user.fileName.clear();
        ASSERT_GT(work.user.errorsShown, errors);
        EXPECT_TRUE(work.user.errorLogs.last().contains(QStringLiteral("Projekt nicht gespeichert: ") + link +
                                                        QStringLiteral(" ist belegt. Bitte umbenennen oder entfernen.")))
            << work.user.errorLogs.last().toStdString();
        EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
        EXPECT_EQ(tk_tests::EntryWithTimes(elsewhere.path()), outside);
        EXPECT_EQ(w.m_strProjectPath, previous);
    }
}

// ---------------------------------------------------------------- disks without links

// The fatal-error handler's recovery save in a program whose disk has no links: the
// recovery project is written whole.
TEST_F(SaveKills, TheFatalErrorHandlersSaveGoesThroughOnADiskWithoutLinks)
{
    const SCrashSaveRun crashing =
        RunCrashSaveProgram(QString::fromUtf8(TK_CRASH_PROGRAM), m_home, photoPath("coffee.png"),
                            {{QStringLiteral("LD_PRELOAD"), tk_tests::PreloadOf(QString::fromUtf8(TK_DISK_WITHOUT_LINKS))}});
    ASSERT_NE(crashing.exitCode, -1) << "the program did not end";
    const QString& output = crashing.output;
    EXPECT_TRUE(output.contains("LOADED 1")) << output.right(3000).toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Eine Projektdatei wurde gespeichert"))) << output.right(3000).toStdString();
    const QString recovery = m_home.userFolder() + QStringLiteral("Recover.tavrinProject");
    EXPECT_EQ(Document::CheckProjectFiles(recovery), QString());
    EXPECT_EQ(entriesOf(m_home.userFolder()).filter(QStringLiteral("Recover.")),
              (QStringList{"Recover.tavrinProject", "Recover.tavrindata"}));
}

// ---------------------------------------------------------------- the recovery project's names

namespace {

// A file with its text, its folders made.
void writeWithFolders(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    WriteText(path, text);
}

} // namespace

// Whatever stands under the recovery project's names in the per-user folder (a
// cut-off save of the previous build's journal layout, a save of this build or an
// earlier one in a state the recovery leaves in the way, anything under the
// journal's name, the data folder a kill while the start removed the project left,
// links, stray temporaries) never stops the fatal-error handler's save: the recovery
// project is written whole and the next start offers it. Nothing else changes: the
// folder's other entries, those whose names only resemble the recovery project's,
// and what a link there leads to. Where a project file stands in place, the crashing
// program's start would ask about it: the handler then runs in this program, on a
// window that has loaded the photo before that state was made.
TEST_F(SaveKills, NoLeftoverUnderTheRecoveryProjectsNamesStopsTheFatalErrorHandlersSave)
{
    const QString user = m_home.userFolder();
    const QString recovery = user + QStringLiteral("Recover.tavrinProject");
    QTemporaryDir elsewhere;
    WriteText(elsewhere.path() + "/diary.txt", "the user's diary");
    writeWithFolders(elsewhere.path() + "/photos/CMap0000.dat", "the user's photos");
    const QStringList others = {"notes.txt",
                                "Recover.tavrinProject.old",
                                "Recover.tavrindata.bak",
                                "Recover.tavrindata.saving-mine",
                                "Recover.tavrindata.old-0123456789ABCDEF",
                                "Recover.tavrinProject.journal.0123",
                                "Recover.tavrinProject.journal.0123456789abcdefa",
                                "Other.tavrinProject.journal"};
    for (const QString& name : others)
        WriteText(user + name, name.toUtf8());
    writeWithFolders(user + "Recover.tavrindata.old-0123456789abcdeg/CMap0000.dat", "a folder of mine");
    QStringList namesOfOthers = others;
    namesOfOthers << "Recover.tavrindata.old-0123456789abcdeg";

    // The previous layout's journal and its staging folder: the head line, then the
    // data folder the save moves aside ("-" for a first save).
    const auto previousLayout = [&](const QByteArray& data) {
        WriteText(user + "Recover.tavrinProject.journal", "Tavrin Kelvanis project save\ndata " + data + "\n");
        writeWithFolders(user + "Recover.tavrindata.saving/Recover.tavrinProject.saving",
                         "[General]\nVersion=200\nSaveMode=8\n");
        WriteText(user + "Recover.tavrindata.saving/CMap0000.dat", "cut off");
    };
    // A save's journal as this build writes it ("layout 3") and as the two earlier
    // layouts did (no layout line; with the line on the data folder the save
    // replaces, or the names alone), the entries its token names, and what stands in
    // place.
    const QString token = QStringLiteral("5a5a5a5a00c0ffee");
    const QString staged = QStringLiteral("Recover.tavrinProject.saving-") + token;
    const QByteArray projectText = "[General]\nVersion=200\nSaveMode=8\n";
    enum EJournalLayout { Current, EarlierWithReplaces, EarlierNamesOnly };
    const auto journal = [&](EJournalLayout layout) {
        QByteArray text = "Tavrin Kelvanis project save\n";
        if (layout == Current)
            text += "layout 3\n";
        const QByteArray t = token.toLatin1();
        text += "token " + t + "\nstaging Recover.tavrindata.saving-" + t + "\naside Recover.tavrindata.old-" + t +
                "\nproject " + QFile::encodeName(staged) + "\n";
        if (layout != EarlierNamesOnly)
            text += "replaces data\n";
        WriteText(user + "Recover.tavrinProject.journal", text);
    };
    const auto aside = [&] {
        writeWithFolders(user + "Recover.tavrindata.old-" + token + "/CMap0000.dat", "the last save");
    };
    const auto staging = [&] {
        writeWithFolders(user + "Recover.tavrindata.saving-" + token + "/" + staged, projectText);
        WriteText(user + "Recover.tavrindata.saving-" + token + "/CMap0000.dat", "the new save");
    };
    const auto dataInPlace = [&] { writeWithFolders(user + "Recover.tavrindata/CMap0000.dat", "a data folder"); };
    const auto newDataMovedIn = [&] {
        writeWithFolders(user + "Recover.tavrindata/" + staged, projectText);
        WriteText(user + "Recover.tavrindata/CMap0000.dat", "the new save");
    };
    const auto projectFile = [&](bool commitMark) {
        WriteText(recovery, projectText + (commitMark ? "SaveToken=" + token.toLatin1() + "\n" : QByteArray()));
    };
    const struct {
        const char* what;
        std::function<void()> make;
        bool projectFileInPlace = false;
        bool recoveryStepFails = false; // the recovery's first folder sync answers EIO
    } cases[] = {
        {"a first save of the previous layout, cut off", [&] { previousLayout("-"); }},
        {"a save of the previous layout cut off after the old data folder moved aside, its project file "
         "removed by the next start",
         [&] {
             writeWithFolders(user + "Recover.tavrindata.old/CMap0000.dat", "the last save");
             struct stat st {};
             ASSERT_EQ(::lstat(QFile::encodeName(user + "Recover.tavrindata.old").constData(), &st), 0);
             previousLayout(QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)));
         }},
        {"an empty file under the journal's name", [&] { WriteText(user + "Recover.tavrinProject.journal", ""); }},
        {"a folder under the journal's name",
         [&] { writeWithFolders(user + "Recover.tavrinProject.journal/entry", "x"); }},
        {"a link under the journal's name",
         [&] { ASSERT_TRUE(QFile::link(elsewhere.path() + "/diary.txt", user + "Recover.tavrinProject.journal")); }},
        {"a data folder without its project file",
         [&] { writeWithFolders(user + "Recover.tavrindata/CMap0000.dat", "left by a kill"); }},
        {"a link under the data folder's name",
         [&] { ASSERT_TRUE(QFile::link(elsewhere.path() + "/photos", user + "Recover.tavrindata")); }},
        // A link that leads to a file would be offered at the crashing program's own start.
        {"a link under the project file's name",
         [&] { ASSERT_TRUE(QFile::link(elsewhere.path() + "/gone.tavrinProject", recovery)); }},
        {"journal temporaries, and token-named staging and moved-aside folders no journal names",
         [&] {
             WriteText(user + "Recover.tavrinProject.journal.0123456789abcdef", "Tavrin Kelvanis project save\n");
             writeWithFolders(user + "Recover.tavrinProject.journal.fedcba9876543210/entry", "x");
             writeWithFolders(user + "Recover.tavrindata.saving-0123456789abcdef/CMap0000.dat", "x");
             writeWithFolders(user + "Recover.tavrindata.old-0123456789abcdef/CMap0000.dat", "x");
         }},
        // Saves of the earlier layouts, which are never finished, in the states the
        // recovery cannot undo either.
        {"an earlier save with the replaces line, its old data folder aside and a data folder in place, as a kill "
         "while the old folder was removed leaves it",
         [&] { journal(EarlierWithReplaces); aside(); dataInPlace(); }},
        {"an earlier save of the names alone, its old data folder aside and a data folder in place, as a kill "
         "while the old folder was removed leaves it",
         [&] { journal(EarlierNamesOnly); aside(); dataInPlace(); }},
        {"an earlier save with the replaces line, its old data folder aside alone",
         [&] { journal(EarlierWithReplaces); aside(); }},
        {"an earlier save of the names alone, its old data folder aside alone",
         [&] { journal(EarlierNamesOnly); aside(); }},
        {"an earlier save with the replaces line, its staging alone", [&] { journal(EarlierWithReplaces); staging(); }},
        {"an earlier save of the names alone, its staging alone", [&] { journal(EarlierNamesOnly); staging(); }},
        {"an earlier save with the replaces line, its new data folder moved in alone",
         [&] { journal(EarlierWithReplaces); newDataMovedIn(); }},
        {"an earlier save of the names alone, its new data folder moved in alone",
         [&] { journal(EarlierNamesOnly); newDataMovedIn(); }},
        // Saves of this build in the states the recovery leaves in the way.
        {"a save with a data folder in place beside its moved-aside folder",
         [&] { journal(Current); aside(); dataInPlace(); }},
        {"a save with a data folder in place beside its moved-aside folder, and a project file",
         [&] { journal(Current); aside(); dataInPlace(); projectFile(false); }, true},
        {"a save whose new data folder moved in beside its staging",
         [&] { journal(Current); newDataMovedIn(); staging(); }},
        // The commit mark cannot have been written while the staging, or the staged
        // name inside the data folder, is still there.
        {"a project file carrying a save's commit mark while its staging is still there",
         [&] { journal(Current); dataInPlace(); staging(); projectFile(true); }, true},
        {"a project file carrying a save's commit mark while its staged name is still inside the data folder",
         [&] { journal(Current); newDataMovedIn(); projectFile(true); }, true},
        // A save the recovery can undo, whose undo fails at its first step.
        {"a save whose undo cannot put its first rename on disk",
         [&] { journal(Current); aside(); staging(); projectFile(false); }, true, true},
    };
    const auto recoveryEntries = [&] {
        QStringList entries;
        for (const QString& entry : entriesOf(user))
            if (entry.startsWith(QStringLiteral("Recover.")) && !namesOfOthers.contains(entry))
                entries << entry;
        return entries;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList kept;
        QStringList outside;
        const auto made = [&] {
            c.make();
            for (const QString& name : namesOfOthers)
                kept << tk_tests::EntryWithTimes(user + name);
            outside = tk_tests::EntryWithTimes(elsewhere.path());
        };
        QString output;
        if (!c.projectFileInPlace) {
            made();
            if (HasFatalFailure())
                return;
            ASSERT_FALSE(QFileInfo::exists(recovery)) << "the crashing program would ask about it at its start";
            const SCrashSaveRun crashing =
                RunCrashSaveProgram(QString::fromUtf8(TK_CRASH_PROGRAM), m_home, photoPath("coffee.png"));
            ASSERT_NE(crashing.exitCode, -1) << "the program did not end";
            EXPECT_TRUE(crashing.output.contains("LOADED 1")) << crashing.output.right(3000).toStdString();
            output = crashing.output;
        } else {
            CUserAnswers answers;
            HDRMainWindow crashingWindow(-1, QString(), QStringLiteral("Debian"));
            crashingWindow.loadImage(photoPath("coffee.png"), true);
            ASSERT_TRUE(crashingWindow.m_pExposureSeries);
            made();
            if (HasFatalFailure())
                return;
            const auto presenter = HDRApplication::fatalErrorPresenter();
            HDRApplication::fatalErrorPresenter() = [&](const QString& text) { output += text; };
            if (c.recoveryStepFails) {
                tk_kill::SArm arm;
                arm.folder = user.chopped(1);
                arm.failSyncEnding = arm.folder;
                arm.failSyncError = EIO;
                tk_kill::Arm(arm);
            }
            HDRApplication::reportFatalError(false, QString());
            tk_kill::Disarm();
            if (c.recoveryStepFails) {
                EXPECT_TRUE(tk_kill::Trail().contains(QStringLiteral("rename ") + user + "Recover.tavrindata.old-" + token +
                                                      " -> " + user + "Recover.tavrindata"))
                    << tk_kill::Trail().join('\n').toStdString();
            }
            HDRApplication::fatalErrorPresenter() = presenter;
            EXPECT_EQ(answers.errorsShown, 0) << answers.errorLogs.join('\n').toStdString();
        }
        EXPECT_TRUE(output.contains(QStringLiteral("Eine Projektdatei wurde gespeichert")))
            << output.right(3000).toStdString();
        EXPECT_EQ(Document::CheckProjectFiles(recovery), QString());
        EXPECT_EQ(recoveryEntries().join(QStringLiteral(", ")), QStringLiteral("Recover.tavrinProject, Recover.tavrindata"));
        QStringList keptAfter;
        for (const QString& name : namesOfOthers)
            keptAfter << tk_tests::EntryWithTimes(user + name);
        EXPECT_EQ(keptAfter, kept);
        EXPECT_EQ(tk_tests::EntryWithTimes(elsewhere.path()), outside);

        {
            // The next start offers it, and Ja opens the photo's project.
            CUserAnswers answers;
            answers.yes = true;
            HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
            EXPECT_EQ(answers.questions, 1);
            ASSERT_TRUE(window.m_pExposureSeries);
            EXPECT_EQ(window.m_pExposureSeries->m_pMaster->GetFilePath(), photoPath("coffee.png"));
        }
        // The next case starts without a recovery project.
        for (const QString& entry : recoveryEntries())
            ASSERT_TRUE(Document::RemoveDir(user + entry));
    }
}

namespace {

// An exFAT volume of its own for the time of a test: an image made with mkfs.exfat,
// put on a loop device and mounted in user space with exfat-fuse; unmounted and
// let go when it goes, also after a failure. exFAT has neither hard links nor files
// without a name, as FAT32 has not. (fusefat, the user-space FAT32 driver, loses
// the contents of a folder it renames, so no save can be tried on it.)
class CExFatVolume {
public:
    CExFatVolume()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            m_strWhyNot = QStringLiteral("this machine has no /dev/fuse");
            return;
        }
        QStringList tools;
        for (const char* tool : {"mkfs.exfat", "losetup", "mount.exfat-fuse", "fusermount"}) {
            tools << QStandardPaths::findExecutable(QLatin1String(tool), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
            if (tools.last().isEmpty()) {
                m_strWhyNot = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
                return;
            }
        }
        m_strLosetup = tools[1];
        m_strUnmount = tools[3];
        const QString image = m_dir.path() + QStringLiteral("/exfat.img");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(64) << 20)) {
            m_strWhyNot = QStringLiteral("the image could not be made");
            return;
        }
        file.close();
        QDir().mkpath(mountPoint());
        if (run(tools[0], {image}) != 0) {
            m_strWhyNot = QStringLiteral("mkfs.exfat failed");
            return;
        }
        QString device;
        if (run(m_strLosetup, {"-f", "--show", image}, &device) != 0 || device.isEmpty()) {
            m_strWhyNot = QStringLiteral("no loop device could be set up (losetup needs the right to)");
            return;
        }
        m_strDevice = device;
        if (run(tools[2], {m_strDevice, mountPoint()}) != 0) {
            m_strWhyNot = QStringLiteral("exfat-fuse could not mount the volume (no right to mount in user space?)");
            return;
        }
        m_bMounted = true;
    }
    ~CExFatVolume()
    {
        if (m_bMounted)
            run(m_strUnmount, {"-u", mountPoint()});
        if (!m_strDevice.isEmpty())
            run(m_strLosetup, {"-d", m_strDevice});
    }
    bool mounted() const { return m_bMounted; }
    QString whyNot() const { return m_strWhyNot; }
    QString mountPoint() const { return m_dir.path() + QStringLiteral("/volume"); }

private:
    static int run(const QString& program, const QStringList& arguments, QString* output = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return -1;
        if (output)
            *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QTemporaryDir m_dir;
    bool m_bMounted = false;
    QString m_strWhyNot;
    QString m_strLosetup;
    QString m_strUnmount;
    QString m_strDevice;
};

} // namespace

// On a real exFAT volume: save, add an undo point, save again, reopen and save once
// more; each save goes through and leaves only the project and its data folder.
TEST_F(SaveKills, AProjectIsSavedReopenedAndSavedAgainOnAnExFatVolume)
{
    const CExFatVolume volume;
    if (!volume.mounted())
        GTEST_SKIP() << "no exFAT volume here: " << volume.whyNot().toStdString();
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    const QString folder = volume.mountPoint();
    const QString project = folder + QStringLiteral("/p.tavrinProject");
    saveUnder(w, project, 0.25f);
    EXPECT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_EQ(entriesOf(folder), kWholeProject);
    change(w, 0.4f);
    w.setUndoAct->trigger();
    EXPECT_EQ(w.m_iUndoLevel, 2);
    w.saveProject();
    EXPECT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/p.tavrindata/temp2/undo.tavrinProject")));
    EXPECT_EQ(entriesOf(folder), kWholeProject);
    w.openProject(project);
    ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.4f, 0.02f);
    EXPECT_EQ(w.m_iUndoLevel, 2);
    change(w, 0.5f);
    w.saveProject();
    EXPECT_EQ(work.user.errorsShown, 0) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(entriesOf(folder), kWholeProject);
    EXPECT_EQ(Document::CheckProjectFiles(project), QString());
}

// The sweep of a user's tidying after each kill, on an exFAT volume.
class TidyingKillsOnExFat : public SaveKills, public ::testing::WithParamInterface<int> {};

TEST_P(TidyingKillsOnExFat, AUserTidyingAfterAnyKillNeverLosesTheLastSaveNorShowsAnIncompleteOne)
{
    const CExFatVolume volume;
    if (!volume.mounted())
        GTEST_SKIP() << "no exFAT volume here: " << volume.whyNot().toStdString();
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    tidyingSweep(work, GetParam(), volume.mountPoint());
}

INSTANTIATE_TEST_SUITE_P(Shares, TidyingKillsOnExFat, ::testing::Range(0, kTidyShares));

// ---------------------------------------------------------------- an undo point refused

// An undo point whose project cannot be written whole is not listed: the error is
// shown, and the undo level, the Undo command, the timeline and the undo store stay
// as they were. The next point, written whole, is listed and loads.
TEST_F(SaveKills, AnUndoPointWhoseWriteIsRefusedIsNotListedAndTheNextOneIs)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    auto* strip = qobject_cast<HDRTimelineDockWidget*>(w.m_pTimelineDock);
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->entryCount(), 2);
    const QString store = m_home.userFolder();
    const QString point = store + QStringLiteral("temp2");

    // The file calls of a third point written whole; the point is deleted again.
    change(w, 0.3f);
    tk_kill::Arm({point});
    w.setUndoAct->trigger();
    tk_kill::Disarm();
    const QStringList operations = tk_kill::Operations();
    ASSERT_EQ(strip->entryCount(), 3);
    strip->deleteButton(2)->click();
    ASSERT_EQ(w.m_iUndoLevel, 1);
    ASSERT_FALSE(QFileInfo::exists(point));
    // A side file is written unnamed and then linked in: the write before its link.
    const int sideFile =
        findMatching(operations, "link", QStringLiteral("/undo\\.tavrindata\\.saving") + kToken + "/CMap0000\\.dat") - 1;
    const int projectFile = placingNamed(operations, QStringLiteral("undo\\.tavrinProject\\.saving") + kToken, true);
    const int finalRename = placing(operations, point + QStringLiteral("/undo.tavrinProject"));
    ASSERT_GE(sideFile, 0) << operations.join('\n').toStdString();
    ASSERT_TRUE(operations[sideFile].startsWith(QLatin1String("write "))) << operations[sideFile].toStdString();
    ASSERT_GE(projectFile, 0) << operations.join('\n').toStdString();
    ASSERT_GT(finalRename, projectFile);

    // The line names the file that failed; a refused side file also gives the
    // system's reason (the harness refuses with EIO).
    const QString cannotCreate = QRegularExpression::escape(
        QStringLiteral("Dateifehler: ") + point + QStringLiteral("/undo.tavrinProject konnte nicht erstellt werden"));
    // The staged project file's rename names that file and the system's reason.
    const QString stagedFileAndReason =
        QRegularExpression::escape(point) +
        QStringLiteral("/undo\\.tavrindata\\.saving-[0-9a-f]{16}/undo\\.tavrinProject\\.saving-[0-9a-f]{16}: ") +
        QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EIO)));
    const QString stagedRefused = QRegularExpression::escape(QStringLiteral("Dateifehler: ")) + stagedFileAndReason;
    const struct {
        const char* what;
        int failOnly;
        QString error;
    } cases[] = {
        {"a side file's write refused", sideFile,
         QRegularExpression::escape(QStringLiteral("Dateifehler: ") + point) +
             QStringLiteral("/[^/\\n]+/CMap0000\\.dat: ") +
             QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(EIO))) + QStringLiteral("$")},
        {"the project file's write refused", projectFile, stagedRefused},
        {"the final rename refused", finalRename, cannotCreate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        change(w, 0.6f);
        const QStringList storeBefore = tk_tests::FolderTree(store);
        const QString stripTitle = strip->windowTitle();
        const QString undoIcon = w.getUndoAct->property("iconName").toString();
        const int changes = w.m_iChangeCount;
        const bool changed = w.saveProjectAct->isEnabled();
        const int errors = work.user.errorsShown;
        tk_kill::Arm({point, -1, false, c.failOnly});
        w.setUndoAct->trigger();
        tk_kill::Disarm();
        ASSERT_GT(work.user.errorsShown, errors);
        const QString log = work.user.errorLogs.value(work.user.errorLogs.size() - 1);
        EXPECT_TRUE(log.contains(QRegularExpression(c.error, QRegularExpression::MultilineOption)))
            << log.toStdString();
        // The window names the undo point, and no load was asked for.
        EXPECT_EQ(work.user.errorTitles.value(work.user.errorTitles.size() - 1).toStdString(),
                  "Fortschritt Undo-Punkt speichern");
        EXPECT_FALSE(log.contains(QStringLiteral("nicht geladen"))) << log.toStdString();
        EXPECT_EQ(strip->entryCount(), 2);
        EXPECT_EQ(strip->windowTitle().toStdString(), stripTitle.toStdString());
        EXPECT_EQ(w.m_iUndoLevel, 1);
        EXPECT_EQ(w.getUndoAct->property("iconName").toString().toStdString(), undoIcon.toStdString());
        EXPECT_TRUE(w.getUndoAct->isEnabled());
        EXPECT_EQ(w.m_iChangeCount, changes);
        EXPECT_EQ(w.saveProjectAct->isEnabled(), changed);
        const QStringList storeAfter = tk_tests::FolderTree(store);
        QStringList entries;
        for (const QString& entry : storeAfter)
            entries << entry.section(QStringLiteral(" = "), 0, 0);
        EXPECT_FALSE(QFileInfo::exists(point)) << entries.join('\n').toStdString();
        EXPECT_TRUE(storeAfter == storeBefore) << entries.join('\n').toStdString();
    }

    // The same point kept before the timeline loads an older one: the load stops,
    // and the window says so with the file that could not be written.
    for (float value : {0.61f, 0.62f, 0.63f, 0.64f})
        change(w, value);
    ASSERT_GT(w.m_iChangeCount, 3) << "enough changes for the load button to keep them";
    {
        const int errors = work.user.errorsShown;
        tk_kill::Arm({point, -1, false, projectFile});
        strip->loadButton(0)->click();
        tk_kill::Disarm();
        ASSERT_GT(work.user.errorsShown, errors);
        const QString log = work.user.errorLogs.value(work.user.errorLogs.size() - 1);
        EXPECT_TRUE(log.contains(QRegularExpression(
            QRegularExpression::escape(QStringLiteral("Der aktuelle Stand konnte nicht als Undo-Punkt gesichert werden: ")) +
            stagedFileAndReason +
            QRegularExpression::escape(QStringLiteral(". Der ältere Undo-Punkt wurde deshalb nicht geladen.")))))
            << log.toStdString();
        EXPECT_EQ(work.user.errorTitles.value(work.user.errorTitles.size() - 1).toStdString(),
                  "Fortschritt Undo-Punkt speichern");
        EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.64f, 0.02f) << "the older point was loaded";
        EXPECT_EQ(strip->entryCount(), 2);
        EXPECT_EQ(w.m_iUndoLevel, 1);
        EXPECT_FALSE(QFileInfo::exists(point));
    }

    // With the write allowed the next point is listed, and loading it brings its
    // settings back without a word.
    change(w, 0.7f);
    const int errors = work.user.errorsShown;
    const int warnings = work.user.warnings;
    w.setUndoAct->trigger();
    EXPECT_EQ(work.user.errorsShown, errors) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_EQ(w.m_iUndoLevel, 2);
    ASSERT_EQ(strip->entryCount(), 3);
    EXPECT_EQ(Document::CheckProjectFiles(point + QStringLiteral("/undo.tavrinProject")), QString());
    sigmoid(w)->setValueRelative(0.2f);
    strip->loadButton(2)->click();
    EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.7f, 0.02f);
}

// ---------------------------------------------------------------- another program's recovery, and locks of others

namespace {

// Another program holding a lock of its own on a file (a backup tool reading it, or
// a program that took it first), shared or exclusive; let go when told.
class COtherProgramsLock : public tk_tests::COtherProgram {
public:
    COtherProgramsLock(const QString& path, int operation)
        : COtherProgram([path, operation]() -> std::function<bool()> {
              const int fd =
                  ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
              if (fd < 0 || ::flock(fd, operation | LOCK_NB) != 0)
                  return nullptr;
              return [fd] { return ::close(fd) == 0; };
          })
    {
    }
};

// Another program's open of a project that recovers what a cut-off save left there:
// it stops as it begins to remove the staging folder (its renames done) and goes on
// when told; its last part says whether its read then got the project.
class COtherProgramsRecovery : public tk_tests::COtherProgram {
public:
    explicit COtherProgramsRecovery(const QString& project)
        : COtherProgram([project]() -> std::function<bool()> {
              struct SPause {
                  std::mutex mutex;
                  std::condition_variable changed;
                  bool paused = false;
                  bool go = false;
                  bool ended = false;
                  Document::EProjectAccess access = Document::EProjectAccess::Busy;
              };
              auto pause = std::make_shared<SPause>();
              tk_kill::SetOpenHook([pause](const std::string& path) {
                  // Inside the staging: its removal. (The staging itself is opened
                  // before, to put the renames on disk, under the folder's lock.)
                  const size_t staging = path.find(".tavrindata.saving-");
                  if (staging == std::string::npos || path.find('/', staging) == std::string::npos)
                      return;
                  std::unique_lock<std::mutex> lock(pause->mutex);
                  if (pause->paused)
                      return;
                  pause->paused = true;
                  pause->changed.notify_all();
                  pause->changed.wait(lock, [&] { return pause->go; });
              });
              auto open = std::make_shared<std::thread>([project, pause] {
                  const Document::CProjectRead read(project);
                  std::lock_guard<std::mutex> lock(pause->mutex);
                  pause->access = read.access();
                  pause->ended = true;
                  pause->changed.notify_all();
              });
              std::unique_lock<std::mutex> lock(pause->mutex);
              pause->changed.wait(lock, [&] { return pause->paused || pause->ended; });
              const bool paused = pause->paused;
              lock.unlock();
              if (!paused) {
                  open->join();
                  return nullptr;
              }
              return [pause, open] {
                  {
                      std::lock_guard<std::mutex> go(pause->mutex);
                      pause->go = true;
                      pause->changed.notify_all();
                  }
                  open->join();
                  return pause->access == Document::EProjectAccess::Free;
              };
          })
    {
    }
};

// Another program's save of project, killed once its staging is made: its journal
// and staging folder are left.
bool cutOffSave(const QString& project)
{
    tk_tests::COtherProgramsSave killed(project, [&](Document::CProjectSave& save) {
        return Document::CopyDir(save.dataFolder(), save.stagedDataFolder(), false) &&
               QFile::copy(project, save.draftProjectFile());
    });
    const bool begun = killed.begun();
    killed.kill();
    return begun;
}

QString stalledText(const char* what, const QString& path)
{
    return QStringLiteral("Projekt nicht %1: Ein anderes laufendes Programm gibt %2 nicht frei. Bitte später erneut "
                          "versuchen.")
        .arg(QString::fromUtf8(what), path);
}

} // namespace

// While another program's open removes what a save killed there left (its renames
// done, the project in place final), the open here reads that project at once and
// without the busy text, touching nothing of the other program's. A save here waits
// for the other program's end and, past the bound, says that it does not let the
// project go; once the other program is through, the save goes through. Killed while
// it removes, the other program leaves a recovery that the next open here completes.
TEST_F(SaveKills, AnOpenWhileAnotherProgramTidiesAfterACutOffSaveReadsTheProjectAtOnce)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    saveUnder(w, project, 0.25f);
    ASSERT_TRUE(cutOffSave(project));
    ASSERT_FALSE(markedEntry(dir.path(), QStringLiteral("p.tavrindata.saving")).isEmpty());

    COtherProgramsRecovery other(project);
    ASSERT_TRUE(other.begun()) << "the other program's open removes a staging folder";
    const QStringList during = tk_tests::FolderTree(dir.path());
    change(w, 0.6f);
    w.m_iChangeCount = 0;
    const int warnings = work.user.warnings;
    const int errors = work.user.errorsShown;
    w.openProject(project);
    EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
    ASSERT_TRUE(w.m_pExposureSeries);
    EXPECT_EQ(w.m_strProjectPath, project);
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.25f, 0.02f);
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), during) << "the open touched what the other program removes";

    change(w, 0.5f);
    w.saveProject();
    ASSERT_GT(work.user.errorsShown, errors);
    EXPECT_TRUE(work.user.errorLogs.last().contains(stalledText("gespeichert", project)))
        << work.user.errorLogs.join('\n').toStdString();
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), during);
    ASSERT_TRUE(other.finish()) << "the other program's open";
    EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    const int refused = work.user.errorsShown;
    w.saveProject();
    EXPECT_EQ(work.user.errorsShown, refused) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_FALSE(w.saveProjectAct->isEnabled());

    ASSERT_TRUE(cutOffSave(project));
    {
        COtherProgramsRecovery killed(project);
        ASSERT_TRUE(killed.begun());
        killed.kill();
    }
    EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral(".journal")));
    EXPECT_FALSE(markedEntry(dir.path(), QStringLiteral("p.tavrindata.saving")).isEmpty());
    reopenAndSave(work, dir.path(), 0.5f);
}

// The journal of a cut-off save that another program holds with a lock of its own,
// shared (a backup tool reading it), stops the recovery: the look before the open's
// save question gives the answer the open's read gives, so the open is refused
// before the project that is open is closed. Once the lock is let go the open
// recovers the last save.
TEST_F(SaveKills, TheLookBeforeAnOpenAndTheOpenAgreeAboutAJournalAnotherProgramHoldsShared)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    saveUnder(w, project, 0.25f);
    ASSERT_TRUE(cutOffSave(project));
    COtherProgramsLock reader(project + QStringLiteral(".journal"), LOCK_SH);
    ASSERT_TRUE(reader.begun());
    const QStringList before = tk_tests::FolderTree(dir.path());
    {
        const Document::CProjectRead read(project);
        EXPECT_EQ(read.access(), Document::EProjectAccess::Busy);
        EXPECT_EQ(Document::ProjectSaveRunning(project), read.access());
    }

    change(w, 0.6f);
    w.m_iChangeCount = 0;
    const int warnings = work.user.warnings;
    w.openProject(project);
    EXPECT_EQ(work.user.warnings, warnings + 1);
    EXPECT_EQ(work.user.lastWarning,
              QStringLiteral("Projekt nicht geöffnet: ") + project +
                  QStringLiteral(" wird gerade von einem anderen laufenden Programm gespeichert. Bitte später erneut "
                                 "versuchen."));
    ASSERT_TRUE(w.m_pExposureSeries) << "the open project was closed before the open was refused";
    EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.6f, 0.02f);
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    ASSERT_TRUE(reader.finish());
    reopenAndSave(work, dir.path(), 0.25f);
}

// A program that holds the project file with a lock of its own past the bound stops
// an open here with the text that names the project file; nothing is changed.
TEST_F(SaveKills, AProjectFileHeldPastTheBoundStopsAnOpenWithATextNamingIt)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    saveUnder(w, project, 0.25f);
    const QStringList before = tk_tests::FolderTree(dir.path());
    COtherProgramsLock other(project, LOCK_EX);
    ASSERT_TRUE(other.begun());
    const int warnings = work.user.warnings;
    w.openProject(project);
    EXPECT_EQ(work.user.warnings, warnings + 1);
    EXPECT_EQ(work.user.lastWarning, stalledText("geöffnet", project));
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    ASSERT_TRUE(other.finish());
    reopenAndSave(work, dir.path(), 0.25f);
}

// Another program that takes the lock of the journal's temporary file before the
// save here does (the save could then never show other programs that it runs)
// stops the save with the text that the project is not let go; nothing is changed,
// and once the lock is let go the next save goes through.
TEST_F(SaveKills, ASaveWhoseJournalAnotherProgramLockedFirstStopsAndChangesNothing)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
    saveUnder(w, project, 0.25f);
    const QStringList before = tk_tests::FolderTree(dir.path());

    const QRegularExpression temporary(QStringLiteral("/p\\.tavrinProject\\.journal\\.[0-9a-f]{16}$"));
    bool taken = false;
    std::unique_ptr<COtherProgramsLock> other;
    tk_kill::SetLockHook([&](const std::string& path) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(path));
        if (taken || !temporary.match(name).hasMatch())
            return;
        taken = true;
        other = std::make_unique<COtherProgramsLock>(name, LOCK_EX);
    });
    change(w, 0.5f);
    const int errors = work.user.errorsShown;
    w.saveProject();
    tk_kill::SetLockHook({});
    ASSERT_TRUE(other && other->begun()) << "the other program took the lock of the journal's temporary file";
    ASSERT_GT(work.user.errorsShown, errors);
    EXPECT_TRUE(work.user.errorLogs.last().contains(stalledText("gespeichert", project)))
        << work.user.errorLogs.join('\n').toStdString();
    EXPECT_TRUE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
    ASSERT_TRUE(other->finish());
    const int refused = work.user.errorsShown;
    w.saveProject();
    EXPECT_EQ(work.user.errorsShown, refused) << work.user.errorLogs.join('\n').toStdString();
    EXPECT_FALSE(w.saveProjectAct->isEnabled());
    EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    reopenAndSave(work, dir.path(), 0.5f);
}

// The fatal-error handler clears what stands under the recovery project's names
// before its save. A save of the recovery project that another program's fatal-error
// handler begins meanwhile (once the clearing has looked for an interrupted save,
// before it removes anything) stays whole: its journal and staging are kept, it
// commits, and the next start offers its project. What no running save owns is
// cleared all the same, and this program's save of the recovery project is refused.
TEST_F(SaveKills, ARecoverySaveAnotherProgramBeginsWhileTheRecoveryNamesAreClearedStaysWhole)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir elsewhere;
    const QString saved = elsewhere.path() + QStringLiteral("/p.tavrinProject");
    saveUnder(w, saved, 0.3f);
    change(w, 0.7f);
    const QString user = m_home.userFolder();
    const QString recovery = w.recoveryProjectPath();
    ASSERT_EQ(recovery, user + QStringLiteral("Recover.tavrinProject"));
    writeWithFolders(user + QStringLiteral("Recover.tavrindata.old-0123456789abcdef/CMap0000.dat"), "cut off");

    // The other program's save begins at the second time the per-user folder is
    // opened while no step holds its lock: the first is the clearing's look for an
    // interrupted save.
    const std::string folder = QFile::encodeName(QDir::cleanPath(user)).toStdString();
    int freeOpens = 0;
    bool inHook = false;
    std::unique_ptr<tk_tests::COtherProgramsSave> other;
    tk_kill::SetOpenHook([&](std::string path) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (inHook || other || path != folder)
            return;
        inHook = true;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        if (free && ++freeOpens == 2)
            other = std::make_unique<tk_tests::COtherProgramsSave>(recovery, [&](Document::CProjectSave& save) {
                return Document::CopyDir(elsewhere.path() + QStringLiteral("/p.tavrindata"), save.stagedDataFolder(),
                                         false) &&
                       QFile::copy(saved, save.draftProjectFile());
            });
        inHook = false;
    });
    QString shown;
    const auto presenter = HDRApplication::fatalErrorPresenter();
    HDRApplication::fatalErrorPresenter() = [&](const QString& text) { shown = text; };
    HDRApplication::reportFatalError(false, QString());
    HDRApplication::fatalErrorPresenter() = presenter;
    tk_kill::SetOpenHook({});
    ASSERT_TRUE(other && other->begun()) << "another program's save of the recovery project began meanwhile";
    EXPECT_FALSE(shown.contains(QStringLiteral("Projektdatei"))) << shown.toStdString();
    ASSERT_TRUE(other->commit()) << "the other program's save lost its journal or its staging";
    EXPECT_EQ(Document::CheckProjectFiles(recovery), QString());
    EXPECT_EQ(entriesOf(user).filter(QStringLiteral("Recover.")),
              (QStringList{"Recover.tavrinProject", "Recover.tavrindata"}));

    // The next start offers it, and Ja opens the other program's project.
    const int questions = work.user.questions;
    work.window.reset();
    HDRMainWindow next(-1, QString(), QStringLiteral("Debian"));
    EXPECT_EQ(work.user.questions, questions + 1);
    ASSERT_TRUE(next.m_pExposureSeries);
    EXPECT_NEAR(sigmoid(next)->getValueRelative(), 0.3f, 0.02f);
}

// ---------------------------------------------------------------- on disk in order

namespace {

// What a step of a save or its recovery waits for before it may rely on an earlier
// one: the syncs (of a folder or a file) that put that change on disk.
struct SPending {
    QString change;
    QStringList syncs;
    bool removal = false; // a removal's: only the journal's end relies on it
};

// The first step in the trail (as tk_kill::Trail gives it, with "said saved" where
// the save said "Projekt gespeichert") that relies on a rename or removal beside the
// project, or on the staged project file's rename or removal, before that change
// was synced; "" when every step waited. The steps that rely on earlier changes:
// every such rename or removal, the start of a folder's removal, the journal's
// temporary file (a recovery's last journal) and its removal, and the word "saved".
QString stepBeforeItsSync(const QStringList& trail, const QString& folder)
{
    const QString project = folder + QStringLiteral("/p.tavrinProject");
    const QString journal = project + QStringLiteral(".journal");
    const QRegularExpression staged(QStringLiteral("/p\\.tavrinProject\\.saving-[0-9a-f]{16}$"));
    const auto parent = [](const QString& path) { return path.section(QLatin1Char('/'), 0, -2); };
    QList<SPending> pending;
    const auto relies = [&](const QString& line, bool onRemovals) -> QString {
        for (const SPending& p : pending)
            if (onRemovals || !p.removal)
                return line + QStringLiteral(" before ") + p.syncs.join(QStringLiteral(", ")) +
                       QStringLiteral(" synced (") + p.change + QLatin1Char(')');
        return QString();
    };
    for (const QString& line : trail) {
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (kind == QLatin1String("sync")) {
            for (SPending& p : pending)
                p.syncs.removeAll(rest);
            pending.erase(std::remove_if(pending.begin(), pending.end(), [](const SPending& p) { return p.syncs.isEmpty(); }),
                          pending.end());
            continue;
        }
        if (line == QLatin1String("said saved")) {
            if (const QString fault = relies(line, true); !fault.isEmpty())
                return fault;
            continue;
        }
        if (kind == QLatin1String("rename")) {
            const QString from = rest.section(QStringLiteral(" -> "), 0, 0);
            const QString to = rest.section(QStringLiteral(" -> "), 1);
            const bool beside = parent(to) == folder || parent(from) == folder;
            if (!beside && !staged.match(to).hasMatch())
                continue; // a file written inside the staging: the staging's sync covers it
            if (const QString fault = relies(line, false); !fault.isEmpty())
                return fault;
            SPending p{line, {parent(to)}};
            if (parent(from) != parent(to))
                p.syncs << parent(from);
            if (to == project)
                p.syncs << project;
            pending << p;
            continue;
        }
        if (kind == QLatin1String("unlink") || kind == QLatin1String("rmdir")) {
            if (rest == journal) {
                if (const QString fault = relies(line, true); !fault.isEmpty())
                    return fault;
                continue;
            }
            if (!rest.startsWith(folder + QLatin1Char('/')) || rest.startsWith(journal + QLatin1Char('.')))
                continue;
            if (const QString fault = relies(line, false); !fault.isEmpty())
                return fault;
            if (staged.match(rest).hasMatch() || parent(rest) == folder)
                pending << SPending{line, {parent(rest)}, !staged.match(rest).hasMatch()};
            continue;
        }
        if (kind == QLatin1String("open") && rest.startsWith(journal + QLatin1Char('.'))) {
            if (const QString fault = relies(line, true); !fault.isEmpty())
                return fault;
        }
    }
    return QString();
}

// In a recovery's trail where the save had committed: "" when the first removal in
// the moved-aside folder and the journal's removal come only after the commit point
// was put on disk by the recovery itself (the data folder, the project file and the
// project folder synced); else the step that came first.
QString removalBeforeCommitSynced(const QStringList& trail, const QString& folder)
{
    const QString journal = folder + QStringLiteral("/p.tavrinProject.journal");
    const QRegularExpression oldFolder(QRegularExpression::escape(folder) + QStringLiteral("/p\\.tavrindata\\.old") +
                                       kToken + QStringLiteral("(/|$)"));
    QStringList waiting = {QStringLiteral("sync ") + folder + QStringLiteral("/p.tavrindata"),
                           QStringLiteral("sync ") + folder + QStringLiteral("/p.tavrinProject"),
                           QStringLiteral("sync ") + folder};
    for (const QString& line : trail) {
        // The syncs count once each is in order: data folder, project file, project folder.
        if (!waiting.isEmpty() && line == waiting.first())
            waiting.removeFirst();
        const bool removal = line.startsWith(QLatin1String("unlink ")) || line.startsWith(QLatin1String("rmdir "));
        const QString path = line.section(QLatin1Char(' '), 1);
        if (removal && (oldFolder.match(path).hasMatch() || path == journal) && !waiting.isEmpty())
            return line + QStringLiteral(" before ") + waiting.join(QStringLiteral(", "));
    }
    return QString();
}

// While set up, the trail gets "said saved" before the first call after the open
// progress window has said "Projekt gespeichert".
class CSavedInTrail {
public:
    CSavedInTrail()
    {
        tk_kill::SetTrailHook([this] {
            if (m_bSaid || QThread::currentThread() != qApp->thread())
                return;
            // Looked up among the windows, not through the progress scope, whose lock
            // may be held by the caller.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<HDRProgressWindow*>(top);
                if (window && window->isVisible() && window->log()->toPlainText().contains(QStringLiteral("Projekt gespeichert"))) {
                    m_bSaid = true;
                    tk_kill::Note(QStringLiteral("said saved"));
                    return;
                }
            }
        });
    }
    ~CSavedInTrail() { tk_kill::SetTrailHook({}); }

private:
    bool m_bSaid = false;
};

} // namespace

// Every rename and removal of a save, of a save over another project, of a first
// save, and of the recovery's undo, finish and committed roads is on disk (the folder
// that holds it synced; at the commit point also the data folder and the project
// file) before any step that relies on it, and "Projekt gespeichert" comes only once
// the commit point is on disk.
TEST_F(SaveKills, EveryRenameAndRemovalIsOnDiskBeforeTheStepThatReliesOnIt)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    const auto expectInOrder = [](const QStringList& trail, const QString& folder, const QStringList& mustHave) {
        for (const QString& step : mustHave)
            EXPECT_GE(placing(trail, step), 0) << "no " << step.toStdString() << " in\n"
                                                 << trail.join('\n').toStdString();
        const QString fault = stepBeforeItsSync(trail, folder);
        EXPECT_EQ(fault.toStdString(), "") << trail.join('\n').toStdString();
    };
    // The saves, each with the word "saved" in its trail.
    const auto savedTrail = [&](const QString& folder) {
        CSavedInTrail said;
        tk_kill::Arm({folder});
        w.saveProject();
        tk_kill::Disarm();
        return tk_kill::Trail();
    };
    {
        SCOPED_TRACE("a save over the last one");
        QTemporaryDir dir;
        saveUnder(w, dir.path() + QStringLiteral("/p.tavrinProject"), 0.25f);
        change(w, 0.75f);
        const QStringList trail = savedTrail(dir.path());
        expectInOrder(trail, dir.path(), {dir.path() + QStringLiteral("/p.tavrinProject")});
        const int said = trail.indexOf(QStringLiteral("said saved"));
        EXPECT_GT(said, placing(trail, dir.path() + QStringLiteral("/p.tavrinProject"))) << trail.join('\n').toStdString();
        EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    }
    {
        SCOPED_TRACE("a save as, over another project");
        QTemporaryDir dir;
        saveUnder(w, dir.path() + QStringLiteral("/p.tavrinProject"), 0.25f);
        QTemporaryDir before;
        saveUnder(w, before.path() + QStringLiteral("/q.tavrinProject"), 0.5f);
        w.m_strProjectPath = dir.path() + QStringLiteral("/p.tavrinProject");
        change(w, 0.75f);
        const QStringList trail = savedTrail(dir.path());
        expectInOrder(trail, dir.path(), {dir.path() + QStringLiteral("/p.tavrindata")});
        EXPECT_GT(trail.indexOf(QStringLiteral("said saved")), placing(trail, dir.path() + QStringLiteral("/p.tavrinProject")));
    }
    {
        SCOPED_TRACE("a first save");
        QTemporaryDir dir;
        w.m_strProjectPath = dir.path() + QStringLiteral("/p.tavrinProject");
        change(w, 0.6f);
        const QStringList trail = savedTrail(dir.path());
        expectInOrder(trail, dir.path(), {dir.path() + QStringLiteral("/p.tavrindata")});
        EXPECT_GT(trail.indexOf(QStringLiteral("said saved")), placing(trail, dir.path() + QStringLiteral("/p.tavrinProject")));
        EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    }

    // The recovery's roads: a save killed at a step (or stopped by a failed sync after
    // its commit point), the user's deletion where the road needs one, then the open,
    // whose trail is looked at.
    enum EEntered { Killed, SyncFailed, FirstSaveSyncFailed };
    const struct {
        const char* what;
        const char* killAt;  // the step the save is killed at: the rename to this name's end, or the first removal in the old folder
        bool deleteAside;    // the user deletes the moved-aside folder before the open
        float opens;         // the save the open then shows
        EEntered entered = Killed;
    } roads[] = {
        {"undone: killed before the staging moves in", "/p.tavrindata", false, 0.25f},
        {"undone: killed before the commit point", "/p.tavrinProject", false, 0.25f},
        {"finished: killed before the commit point, the old folder deleted", "/p.tavrinProject", true, 0.75f},
        {"finished: killed before the staging moves in, the old folder deleted", "/p.tavrindata", true, 0.75f},
        {"committed: killed while the old folder is removed", nullptr, false, 0.75f},
        {"committed: the save's data-folder sync failed after the commit point", nullptr, false, 0.75f, SyncFailed},
        {"committed: a first save's data-folder sync failed after the commit point", nullptr, false, 0.75f,
         FirstSaveSyncFailed},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        if (road.entered != Killed) {
            QTemporaryDir stopped;
            tk_kill::SArm arm;
            arm.folder = stopped.path();
            arm.failSyncEnding = stopped.path() + QStringLiteral("/p.tavrindata");
            arm.failSyncError = EIO;
            if (road.entered == SyncFailed) {
                saveThenKill(work, stopped.path(), arm);
            } else {
                w.m_strProjectPath = stopped.path() + QStringLiteral("/p.tavrinProject");
                change(w, 0.75f);
                tk_kill::Arm(arm);
                w.saveProject();
                tk_kill::Disarm();
            }
            ASSERT_TRUE(QFileInfo::exists(stopped.path() + QStringLiteral("/p.tavrinProject.journal")));
            tk_kill::Arm({stopped.path()});
            w.openProject(stopped.path() + QStringLiteral("/p.tavrinProject"));
            tk_kill::Disarm();
            const QStringList trail = tk_kill::Trail();
            EXPECT_GE(trail.filter(QRegularExpression(QStringLiteral("^(rename|unlink|rmdir) "))).size(),
                      road.entered == SyncFailed ? 2 : 1)
                << trail.join('\n').toStdString();
            EXPECT_EQ(stepBeforeItsSync(trail, stopped.path()).toStdString(), "") << trail.join('\n').toStdString();
            EXPECT_EQ(removalBeforeCommitSynced(trail, stopped.path()).toStdString(), "")
                << trail.join('\n').toStdString();
            ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
            EXPECT_NEAR(sigmoid(w)->getValueRelative(), road.opens, 0.02f);
            EXPECT_EQ(entriesOf(stopped.path()), kWholeProject);
            continue;
        }
        QTemporaryDir dir;
        const QStringList whole = saveThenKill(work, dir.path(), {});
        int at = -1;
        if (road.killAt) {
            // The second rename to the data folder is the staging's; the first its move aside.
            at = QString(road.killAt) == QLatin1String("/p.tavrindata")
                     ? placing(whole, dir.path() + QStringLiteral("/p.tavrindata"), true)
                     : placing(whole, dir.path() + QString::fromLatin1(road.killAt));
        } else {
            at = findMatching(whole, QStringLiteral("unlink"), QStringLiteral("/p\\.tavrindata\\.old") + kToken + "/.*");
        }
        ASSERT_GT(at, 0) << whole.join('\n').toStdString();
        QTemporaryDir killed;
        saveThenKill(work, killed.path(), {QString(), at});
        if (road.deleteAside)
            ASSERT_TRUE(QDir(markedEntry(killed.path(), QStringLiteral("p.tavrindata.old"))).removeRecursively());
        tk_kill::Arm({killed.path()});
        w.openProject(killed.path() + QStringLiteral("/p.tavrinProject"));
        tk_kill::Disarm();
        const QStringList trail = tk_kill::Trail();
        EXPECT_GE(trail.filter(QRegularExpression(QStringLiteral("^(rename|unlink|rmdir) "))).size(), 2)
            << trail.join('\n').toStdString();
        EXPECT_EQ(stepBeforeItsSync(trail, killed.path()).toStdString(), "") << trail.join('\n').toStdString();
        if (!road.killAt)
            EXPECT_EQ(removalBeforeCommitSynced(trail, killed.path()).toStdString(), "")
                << trail.join('\n').toStdString();
        ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
        EXPECT_NEAR(sigmoid(w)->getValueRelative(), road.opens, 0.02f);
        EXPECT_EQ(entriesOf(killed.path()), kWholeProject);
    }
}

// A sync that fails before the commit point stops the save and undoes it, the old
// project byte for byte; one that fails after it never lets the save say it was
// saved, and the journal stays for the next open, which completes the new save; a
// sync the file system cannot make lets the save go on.
TEST_F(SaveKills, AFailedSyncStopsTheSaveBeforeTheCommitPointAndIsNeverCalledSavedAfterIt)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    enum EOutcome { Undone, NotCalledSaved, Saved };
    const struct {
        const char* what;
        const char* ending;   // the synced path's end, in the folder
        int passing;          // how many of its syncs go through first
        int error;
        EOutcome outcome;
        const char* named;    // the path the error names, in the folder ("" for the folder itself)
    } cases[] = {
        {"the journal's", "", 0, EIO, Undone, ""},
        {"the staging's once its project file has its name", "/p.tavrindata.saving-????????????????", 1, EIO, Undone,
         "/p.tavrindata.saving-"},
        {"the folder's after the old data folder moved aside", "", 1, EIO, Undone, ""},
        {"the folder's after the staging moved in", "", 2, EIO, Undone, ""},
        {"the data folder's after the commit point", "/p.tavrindata", 0, EIO, NotCalledSaved, "/p.tavrindata"},
        {"the project file's after the commit point", "/p.tavrinProject", 0, EIO, NotCalledSaved, "/p.tavrinProject"},
        {"the folder's after the commit point", "", 3, EIO, NotCalledSaved, ""},
        // A file system turned read-only under a save was stopped by an error.
        {"the journal's own, on a file system turned read-only", "/p.tavrinProject.journal.????????????????", 0, EROFS,
         Undone, "/p.tavrinProject.journal."},
        {"the folder's after the old data folder moved aside, on a file system turned read-only", "", 1, EROFS, Undone,
         ""},
        {"the data folder's after the commit point, on a file system turned read-only", "/p.tavrindata", 0, EROFS,
         NotCalledSaved, "/p.tavrindata"},
        {"a file system that cannot sync, at the commit point", "/p.tavrinProject", 0, EINVAL, Saved, nullptr},
        {"a file system that cannot sync a folder", "", 1, EINVAL, Saved, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/p.tavrinProject");
        saveUnder(w, project, 0.25f);
        change(w, 0.75f);
        const QStringList before = tk_tests::FolderTree(dir.path());
        const int errors = work.user.errorsShown;
        tk_kill::SArm arm;
        arm.folder = dir.path();
        arm.failSyncEnding = dir.path() + QString::fromLatin1(c.ending);
        arm.syncsToPass = c.passing;
        arm.failSyncError = c.error;
        tk_kill::Arm(arm);
        w.saveProject();
        tk_kill::Disarm();
        const QString log = work.user.errorLogs.value(work.user.errorLogs.size() - 1);
        if (c.outcome == Saved) {
            EXPECT_EQ(work.user.errorsShown, errors) << log.toStdString();
            EXPECT_FALSE(w.saveProjectAct->isEnabled());
            EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
            continue;
        }
        ASSERT_GT(work.user.errorsShown, errors) << tk_kill::Trail().join('\n').toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Dateifehler: ") + dir.path() + QString::fromLatin1(c.named)))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
        EXPECT_TRUE(w.saveProjectAct->isEnabled());
        if (c.outcome == Undone) {
            EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
            continue;
        }
        EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral(".journal"))) << "the journal stays for the next recovery";
        // The next open completes the new save.
        w.openProject(project);
        ASSERT_TRUE(w.m_pExposureSeries);
        EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.75f, 0.02f);
        EXPECT_EQ(w.m_iUndoLevel, 1);
        EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    }
}

// ---------------------------------------------------------------- a recovery step that fails

namespace {

// The recovery's roads, each entered by a real save: killed at a step (the rename to
// the name's end, or the first removal in the old folder), or stopped by a failed sync
// after its commit point; and, for the finish roads, the user's deletion of the
// moved-aside folder after it.
struct SRecoveryRoad {
    const char* what;
    const char* killAt;   // as for the roads above; nullptr: the first removal in the old folder
    bool deleteAside;
    bool failedSync;      // the save's data-folder sync after its commit point answered EIO
    float gives;          // the save the road gives without a fault
};
const SRecoveryRoad kRecoveryRoads[] = {
    {"undo with the new folder moved in", "/p.tavrinProject", false, false, 0.25f},
    {"undo with the staging beside the old folder", "/p.tavrindata", false, false, 0.25f},
    {"finish with the new folder in place", "/p.tavrinProject", true, false, 0.75f},
    {"finish from a whole staging", "/p.tavrindata", true, false, 0.75f},
    {"committed, killed while the old folder is removed", nullptr, false, false, 0.75f},
    {"committed, the save's sync failed after its commit point", nullptr, false, true, 0.75f},
};

// Makes in folder what the road's save leaves: the project saved with 0.25, then a
// save with 0.75 stopped as the road says.
void makeRoad(CWorkingWindow& work, const QString& folder, const SRecoveryRoad& road)
{
    if (road.failedSync) {
        tk_kill::SArm arm;
        arm.failSyncEnding = folder + QStringLiteral("/p.tavrindata");
        arm.failSyncError = EIO;
        saveThenKill(work, folder, arm);
        ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/p.tavrinProject.journal")));
        return;
    }
    QTemporaryDir dry;
    const QStringList whole = saveThenKill(work, dry.path(), {});
    int at = -1;
    if (road.killAt)
        at = QString(road.killAt) == QLatin1String("/p.tavrindata")
                 ? placing(whole, dry.path() + QStringLiteral("/p.tavrindata"), true)
                 : placing(whole, dry.path() + QString::fromLatin1(road.killAt));
    else
        at = findMatching(whole, QStringLiteral("unlink"), QStringLiteral("/p\\.tavrindata\\.old") + kToken + "/.*");
    ASSERT_GT(at, 0) << whole.join('\n').toStdString();
    saveThenKill(work, folder, {QString(), at});
    if (road.deleteAside)
        ASSERT_TRUE(QDir(markedEntry(folder, QStringLiteral("p.tavrindata.old"))).removeRecursively());
}

// A fault of one step of the recovery, as the trail of an open without faults names
// it: a sync (the syncsToPass-th of its path), a rename to a path, or an unlink.
struct SStepFault {
    QString kind;   // "sync", "rename" or "unlink"
    QString ending; // the path, within the folder ("" the folder itself)
    int passing = 0;
    int at = 0;     // the step's index in the trail
    int error = EIO;
};

// Arms the fault in folder; again (from its first sync of that path) when a
// later road meets it anew.
void armFault(const QString& folder, const SStepFault& fault, bool anew)
{
    tk_kill::SArm arm;
    arm.folder = folder;
    if (fault.kind == QLatin1String("sync")) {
        arm.failSyncEnding = folder + fault.ending;
        arm.syncsToPass = anew ? 0 : fault.passing;
        arm.failSyncError = fault.error;
    } else {
        arm.failKind = fault.kind;
        arm.failEnding = folder + fault.ending;
    }
    tk_kill::Arm(arm);
}

// The step the fault fails in a trail: its line's index (-1 when it did not come).
int faultedLine(const QStringList& trail, const QString& folder, const SStepFault& fault)
{
    int syncs = 0;
    for (int i = 0; i < trail.size(); ++i) {
        const QString& line = trail[i];
        if (fault.kind == QLatin1String("sync")) {
            if (line == QStringLiteral("sync ") + folder + fault.ending && syncs++ == fault.passing)
                return i;
        } else if (line.startsWith(fault.kind + QLatin1Char(' ')) && line.endsWith(folder + fault.ending)) {
            return i;
        }
    }
    return -1;
}

} // namespace

// Each step of each of the recovery's roads fails in turn (each sync with EIO, each
// rename, the staged project file's removal, the first removal in the old folder):
// while a rename of the road is still to run, the open reads nothing and names the
// failed step, its reason and where the last save lies; once the renames are done, it
// shows the save the road gives. Nothing is renamed or removed after the failure, and
// the journal stays. A save onto the project meeting the fault again says what failed
// and never that the journal is in the way. With the disk well again, the next open
// gives what the road gives, whole. The recovery's last journal is not relied on: a
// failed sync of it changes nothing of the road.
class RecoveryStepFaults : public SaveKills, public ::testing::WithParamInterface<int> {};

TEST_P(RecoveryStepFaults, AFailedStepShowsNoMixRemovesNothingMoreAndSaysWhy)
{
    const SRecoveryRoad& road = kRecoveryRoads[GetParam()];
    SCOPED_TRACE(road.what);
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir root;
    const QString state = root.path() + QStringLiteral("/state");
    ASSERT_TRUE(QDir().mkpath(state));
    makeRoad(work, state, road);
    if (HasFatalFailure())
        return;
    const QString journalName = QStringLiteral("/p.tavrinProject.journal");
    // The road's steps, from an open of a copy without faults.
    QStringList clean;
    {
        const QString copy = root.path() + QStringLiteral("/clean");
        ASSERT_TRUE(QDir().mkpath(copy) && copyFolder(state, copy));
        tk_kill::Arm({copy});
        work.w().openProject(copy + QStringLiteral("/p.tavrinProject"));
        tk_kill::Disarm();
        ASSERT_TRUE(work.w().m_pExposureSeries) << work.user.lastWarning.toStdString();
        EXPECT_NEAR(sigmoid(work.w())->getValueRelative(), road.gives, 0.02f);
        const QStringList trail = tk_kill::Trail();
        for (const QString& line : trail)
            clean << QString(line).replace(copy, QStringLiteral("<f>"));
    }
    std::vector<SStepFault> faults;
    QMap<QString, int> syncsOf;
    bool oldFolderRemoval = false;
    int tidyingRename = -1;
    int tidyingSync = -1; // the folder's sync that puts the recovery's last journal on disk
    for (int i = 0; i < clean.size(); ++i) {
        const QString& line = clean[i];
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        const QString path = line.section(QLatin1Char(' '), 1).section(QStringLiteral(" -> "), -1).mid(3);
        if (kind == QLatin1String("sync")) {
            if (tidyingRename >= 0 && tidyingSync < 0 && path.isEmpty())
                tidyingSync = i;
            faults.push_back({kind, path, syncsOf[path]++, i});
        } else if (kind == QLatin1String("rename")) {
            if (path == journalName)
                tidyingRename = i;
            else
                faults.push_back({kind, path, 0, i});
        } else if (kind == QLatin1String("unlink") && path.contains(QStringLiteral("/p.tavrinProject.saving-"))) {
            faults.push_back({kind, path, 0, i});
        } else if (kind == QLatin1String("unlink") && path.contains(QStringLiteral("/p.tavrindata.old-")) &&
                   !oldFolderRemoval) {
            oldFolderRemoval = true;
            faults.push_back({kind, path, 0, i});
        }
    }
    ASSERT_FALSE(faults.empty()) << clean.join('\n').toStdString();
    // A read-only file system's answer to a sync is a failure like any other.
    SStepFault readOnly = *std::find_if(faults.begin(), faults.end(), [](const SStepFault& f) { return f.kind == "sync"; });
    readOnly.error = EROFS;
    faults.push_back(readOnly);
    const auto renameStillToRun = [&](int at) {
        for (int i = at; i < clean.size(); ++i)
            if (clean[i].startsWith(QLatin1String("rename ")) && i != tidyingRename)
                return true;
        return false;
    };
    int refused = 0, read = 0, tidying = 0, rows = 0;
    for (const SStepFault& fault : faults) {
        const std::string row = fault.kind.toStdString() + " " + fault.ending.toStdString() + " #" +
                                std::to_string(fault.passing) + " " + std::strerror(fault.error);
        SCOPED_TRACE(row);
        const QString copy = root.path() + QStringLiteral("/row%1").arg(rows++);
        ASSERT_TRUE(QDir().mkpath(copy) && copyFolder(state, copy));
        const QString project = copy + QStringLiteral("/p.tavrinProject");
        const QString aside = markedEntry(copy, QStringLiteral("p.tavrindata.old"));
        HDRMainWindow* w = &work.w();
        const int warnings = work.user.warnings;
        // The recovery's last journal: at the first removal in the old folder, the
        // journal in place is held by the recovery, whatever its sync answered.
        bool journalHeldAtRemoval = true;
        bool looked = false;
        const bool lastJournal = fault.kind == QLatin1String("sync") &&
                                 (fault.ending.startsWith(journalName + QLatin1Char('.')) || fault.at == tidyingSync);
        if (lastJournal) {
            tk_kill::SetOpenHook([&](const std::string& path) {
                if (looked || path.find("/p.tavrindata.old-") == std::string::npos)
                    return;
                looked = true;
                const int fd = ::open(QFile::encodeName(project + QStringLiteral(".journal")).constData(),
                                      O_RDONLY | O_CLOEXEC);
                journalHeldAtRemoval = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
                if (fd >= 0)
                    ::close(fd);
            });
        }
        armFault(copy, fault, false);
        w->openProject(project);
        tk_kill::Disarm();
        tk_kill::SetOpenHook({});
        const QStringList trail = tk_kill::Trail();
        const int failedAt = faultedLine(trail, copy, fault);
        ASSERT_GE(failedAt, 0) << trail.join('\n').toStdString();
        if (lastJournal) {
            ++tidying;
            EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
            ASSERT_TRUE(w->m_pExposureSeries);
            EXPECT_NEAR(sigmoid(*w)->getValueRelative(), road.gives, 0.02f);
            EXPECT_EQ(entriesOf(copy), kWholeProject) << "the journal of the recovery was left";
            if (!road.killAt)
                EXPECT_TRUE(looked && journalHeldAtRemoval) << "the old folder was removed under no journal's lock";
            continue;
        }
        // Nothing is renamed or removed after the failed step.
        for (int i = failedAt + 1; i < trail.size(); ++i)
            EXPECT_FALSE(trail[i].startsWith(QLatin1String("rename ")) || trail[i].startsWith(QLatin1String("unlink ")) ||
                         trail[i].startsWith(QLatin1String("rmdir ")))
                << trail[i].toStdString() << " after the failure\n" << trail.join('\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral(".journal"))) << "the journal went";
        const QString reason = QString::fromLocal8Bit(std::strerror(fault.error));
        if (renameStillToRun(fault.at)) {
            ++refused;
            EXPECT_EQ(work.user.warnings, warnings + 1);
            const QString& text = work.user.lastWarning;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Projekt nicht geöffnet: ") + copy) &&
                        text.contains(QStringLiteral(": ") + reason + QLatin1Char('.')))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("belegt"))) << text.toStdString();
            EXPECT_FALSE(w->m_pExposureSeries) << "a state half-way through the recovery was read";
            if (road.gives < 0.5f && QFileInfo::exists(aside)) {
                EXPECT_TRUE(text.endsWith(QStringLiteral(" Der zuletzt gespeicherte Stand liegt in ") + aside +
                                          QLatin1Char('.')))
                    << text.toStdString();
            } else if (road.gives > 0.5f) {
                const QString named = text.section(QStringLiteral(" Der zuletzt gespeicherte Stand liegt in "), 1).chopped(1);
                EXPECT_TRUE(holdsStagedProjectFile(named)) << text.toStdString();
            }
        } else {
            ++read;
            EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
            ASSERT_TRUE(w->m_pExposureSeries) << work.user.lastWarning.toStdString();
            EXPECT_NEAR(sigmoid(*w)->getValueRelative(), road.gives, 0.02f);
        }
        // A save onto the project meets the fault again.
        if (!w->m_pExposureSeries) {
            ASSERT_TRUE(work.open());
            w = &work.w();
        }
        const int errors = work.user.errorsShown;
        w->m_strProjectPath = project;
        change(*w, 0.5f);
        armFault(copy, fault, true);
        w->saveProject();
        tk_kill::Disarm();
        ASSERT_GT(work.user.errorsShown, errors) << tk_kill::Trail().join('\n').toStdString();
        const QString said = work.user.errorLogs.last();
        EXPECT_TRUE(said.contains(QStringLiteral("Projekt nicht gespeichert: ") + copy) &&
                    said.contains(QStringLiteral(": ") + reason + QLatin1Char('.')))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("belegt"))) << said.toStdString();
        // With the disk well again, the road's save whole.
        const int warningsBefore = work.user.warnings;
        w->openProject(project);
        EXPECT_EQ(work.user.warnings, warningsBefore) << work.user.lastWarning.toStdString();
        ASSERT_TRUE(w->m_pExposureSeries);
        EXPECT_NEAR(sigmoid(*w)->getValueRelative(), road.gives, 0.02f);
        EXPECT_EQ(w->m_iUndoLevel, 1) << "the undo points came back";
        EXPECT_EQ(entriesOf(copy), kWholeProject);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(read, 0);
    if (tidyingRename >= 0)
        EXPECT_GT(tidying, 0);
    if (road.killAt)
        EXPECT_GT(refused, 0);
    else
        EXPECT_EQ(refused, 0) << "the committed road has no rename to run";
}

INSTANTIATE_TEST_SUITE_P(Roads, RecoveryStepFaults, ::testing::Range(0, int(std::size(kRecoveryRoads))));

// ---------------------------------------------------------------- the commit mark as the open reads it

namespace {

// The SaveToken line of a project file's text, and the text without it.
QByteArray tokenLine(const QByteArray& text)
{
    const QRegularExpression line(QStringLiteral("^SaveToken=[^\\r\\n]*"), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(text)).captured(0).toUtf8();
}

} // namespace

// A save killed after each of its commit's three renames, then the project file in
// place edited or copied by hand into each form its commit mark can take: the open
// reads the mark as it reads the project file itself. The program's own file (also
// with Windows line ends, the key moved to the first line or written with blanks)
// gives the last save before the commit point and the new save after it; a mark the
// settings reader takes for the new save while the staging or its project file is
// still there is in the way and nothing is touched: its text says that the newest
// save is in place and the folders beside it are not as a save leaves them, never
// pointing at the old folder or the journal (where the project file in place is not
// the save's, the text names where the last save lies); a committed save whose data
// folder the user deleted says what is missing. Never is the last whole save removed, nor one save's project file opened
// over another save's data folder.
TEST_F(SaveKills, TheCommitMarkIsReadAsTheOpenReadsTheProjectFile)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    HDRMainWindow& w = work.w();
    QTemporaryDir root;
    enum EOutcome { Last, New, InTheWay, NotAsSaved, Missing, NotTried };
    struct SForm {
        const char* what;
        // The edit of the project file in place: its text, the last save's and the new
        // save's tokens, and the folder; an empty answer leaves the file as it is.
        std::function<void(const QString& folder, const QByteArray& last, const QByteArray& next)> edit;
        EOutcome outcome[3]; // after the first, second and third rename
    };
    const QString projectName = QStringLiteral("/p.tavrinProject");
    const auto editText = [&](const QString& folder, const std::function<QByteArray(QByteArray)>& how) {
        const QByteArray text = ReadAll(folder + projectName);
        ASSERT_FALSE(tokenLine(text).isEmpty()) << text.toStdString();
        WriteAll(folder + projectName, how(text));
    };
    const std::vector<SForm> forms = {
        {"the program's own", [](const QString&, const QByteArray&, const QByteArray&) {}, {Last, Last, New}},
        {"with Windows line ends",
         [&](const QString& f, const QByteArray&, const QByteArray&) {
             editText(f, [](QByteArray t) { return t.replace("\n", "\r\n"); });
         },
         {Last, Last, New}},
        {"the key moved to the first line",
         [&](const QString& f, const QByteArray&, const QByteArray&) {
             editText(f, [](QByteArray t) {
                 const QByteArray line = tokenLine(t);
                 return line + "\n" + t.replace(line + "\n", "");
             });
         },
         {Last, Last, New}},
        {"blanks around the key's '='",
         [&](const QString& f, const QByteArray&, const QByteArray&) {
             editText(f, [](QByteArray t) { return t.replace("SaveToken=", "SaveToken = "); });
         },
         {Last, Last, New}},
        {"the new save's token under another group",
         [&](const QString& f, const QByteArray& last, const QByteArray& next) {
             editText(f, [&](QByteArray t) {
                 // After the commit point the general group's key goes: only the other
                 // group names the new save.
                 if (tokenLine(t) == "SaveToken=" + next)
                     t.replace(tokenLine(t) + "\n", "");
                 (void)last;
                 return t + "\n[Other]\nSaveToken=" + next + "\n";
             });
         },
         {Last, Last, InTheWay}},
        {"two lines, the new save's token last",
         [&](const QString& f, const QByteArray& last, const QByteArray& next) {
             editText(f, [&](QByteArray t) {
                 return t.replace(tokenLine(t), "SaveToken=" + last + "\nSaveToken=" + next);
             });
         },
         {NotAsSaved, NotAsSaved, New}},
        {"two lines, the last save's token last",
         [&](const QString& f, const QByteArray& last, const QByteArray& next) {
             editText(f, [&](QByteArray t) {
                 return t.replace(tokenLine(t), "SaveToken=" + next + "\nSaveToken=" + last);
             });
         },
         {Last, Last, InTheWay}},
        // A byte order mark before a key is dropped.
        {"a byte order mark before the key",
         [&](const QString& f, const QByteArray&, const QByteArray&) {
             editText(f, [](QByteArray t) { return t.replace(tokenLine(t), "\xef\xbb\xbf" + tokenLine(t)); });
         },
         {Last, Last, New}},
        // At the start it stays in the first line: with a vertical tab after it the
        // key is no mark.
        {"the new save's token as the first line behind a byte order mark and a vertical tab",
         [&](const QString& f, const QByteArray&, const QByteArray& next) {
             editText(f, [&](QByteArray t) {
                 return "\xef\xbb\xbf\vSaveToken=" + next + "\n" + t.replace(tokenLine(t) + "\n", "");
             });
         },
         {Last, Last, InTheWay}},
        {"two lines, the new save's token last behind a byte order mark",
         [&](const QString& f, const QByteArray& last, const QByteArray& next) {
             editText(f, [&](QByteArray t) {
                 return t.replace(tokenLine(t), "SaveToken=" + last + "\n\xef\xbb\xbfSaveToken=" + next);
             });
         },
         {NotAsSaved, NotAsSaved, New}},
        {"the staged project file copied over the project file",
         [&](const QString& f, const QByteArray&, const QByteArray& next) {
             const QString staged = QStringLiteral("/p.tavrinProject.saving-") + QString::fromLatin1(next);
             QString from = markedEntry(f, QStringLiteral("p.tavrindata.saving")) + staged;
             if (!QFileInfo::exists(from))
                 from = f + QStringLiteral("/p.tavrindata") + staged;
             ASSERT_TRUE(QFileInfo::exists(from));
             WriteAll(f + projectName, ReadAll(from));
         },
         {NotAsSaved, NotAsSaved, NotTried}}, // (the file is gone after the third)
        // What a power cut leaves when it splits the commit point's rename: the new
        // project file is in place and its staged name is still in the data folder.
        {"the project file in place linked back under its staged name",
         [&](const QString& f, const QByteArray&, const QByteArray& next) {
             const QString staged = f + QStringLiteral("/p.tavrindata/p.tavrinProject.saving-") + QString::fromLatin1(next);
             ASSERT_EQ(::link(QFile::encodeName(f + projectName).constData(), QFile::encodeName(staged).constData()), 0);
         },
         {NotTried, NotTried, NotAsSaved}},
        {"committed, the data folder deleted by hand",
         [&](const QString& f, const QByteArray&, const QByteArray&) {
             ASSERT_TRUE(QDir(f + QStringLiteral("/p.tavrindata")).removeRecursively());
         },
         {Last, Last, Missing}},
    };
    // A project the window goes back to where an open left it without one.
    QTemporaryDir home(root.path() + QStringLiteral("/home-XXXXXX"));
    saveUnder(w, home.path() + projectName, 0.5f);
    int tried = 0;
    for (int rename = 0; rename < 3; ++rename) {
        SCOPED_TRACE("killed after the commit's rename " + std::to_string(rename + 1));
        // The last save, then one more undo point and the new save, killed after the
        // rename. Where the kill falls is found by the same save in a copy.
        QTemporaryDir dir(root.path() + QStringLiteral("/killed-XXXXXX"));
        saveUnder(w, dir.path() + projectName, 0.25f);
        const int lastLevel = w.m_iUndoLevel;
        const QByteArray last = tokenLine(ReadAll(dir.path() + projectName)).mid(10);
        w.setUndoAct->trigger();
        change(w, 0.75f);
        const int newLevel = w.m_iUndoLevel;
        QTemporaryDir trial(root.path() + QStringLiteral("/trial-XXXXXX"));
        ASSERT_TRUE(copyFolder(dir.path(), trial.path()));
        w.m_strProjectPath = trial.path() + projectName;
        tk_kill::Arm({trial.path()});
        w.saveProject();
        tk_kill::Disarm();
        const QStringList operations = tk_kill::Operations();
        const int renames[3] = {findMatching(operations, QStringLiteral("rename"),
                                             QStringLiteral("/p\\.tavrindata -> .*/p\\.tavrindata\\.old") + kToken),
                                placing(operations, trial.path() + QStringLiteral("/p.tavrindata")),
                                placing(operations, trial.path() + projectName)};
        ASSERT_TRUE(renames[0] >= 0 && renames[0] < renames[1] && renames[1] < renames[2])
            << operations.join('\n').toStdString();
        w.m_strProjectPath = dir.path() + projectName;
        tk_kill::Arm({dir.path(), renames[rename] + 1});
        w.saveProject();
        tk_kill::Disarm();
        QByteArray next;
        {
            const QByteArray journal = ReadAll(dir.path() + projectName + QStringLiteral(".journal"));
            const QRegularExpression token(QStringLiteral("^token ([0-9a-f]{16})$"), QRegularExpression::MultilineOption);
            next = token.match(QString::fromLatin1(journal)).captured(1).toLatin1();
            ASSERT_EQ(next.size(), 16) << journal.toStdString();
        }
        for (const SForm& form : forms) {
            if (form.outcome[rename] == NotTried)
                continue;
            SCOPED_TRACE(form.what);
            QTemporaryDir copy(root.path() + QStringLiteral("/copy-XXXXXX"));
            ASSERT_TRUE(copyFolder(dir.path(), copy.path()));
            form.edit(copy.path(), last, next);
            if (HasFatalFailure())
                return;
            const QStringList before = tk_tests::FolderTree(copy.path());
            const QString aside = markedEntry(copy.path(), QStringLiteral("p.tavrindata.old"));
            const int warnings = work.user.warnings;
            w.openProject(copy.path() + projectName);
            const EOutcome expected = form.outcome[rename];
            switch (expected) {
            case Last:
            case New:
                ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString() << " "
                                                 << work.user.lastWarningDetail.toStdString();
                EXPECT_EQ(work.user.warnings, warnings) << work.user.lastWarning.toStdString();
                EXPECT_NEAR(sigmoid(w)->getValueRelative(), expected == Last ? 0.25f : 0.75f, 0.02f);
                EXPECT_EQ(w.m_iUndoLevel, expected == Last ? lastLevel : newLevel);
                EXPECT_EQ(entriesOf(copy.path()), kWholeProject);
                break;
            case InTheWay: {
                EXPECT_EQ(work.user.warnings, warnings + 1);
                QString text = QStringLiteral("Projekt nicht geöffnet: ") + copy.path() + projectName +
                               QStringLiteral(".journal ist belegt. Bitte umbenennen oder entfernen.");
                if (!aside.isEmpty())
                    text += QStringLiteral(" Der zuletzt gespeicherte Stand liegt in ") + aside + QLatin1Char('.');
                EXPECT_EQ(work.user.lastWarning, text);
                EXPECT_FALSE(w.m_pExposureSeries);
                EXPECT_EQ(tk_tests::FolderTree(copy.path()), before) << "something was touched";
                break;
            }
            case NotAsSaved:
                // The newest save is in place: nothing points the user at the old folder
                // or the journal.
                EXPECT_EQ(work.user.warnings, warnings + 1);
                EXPECT_EQ(work.user.lastWarning,
                          QStringLiteral("Projekt nicht geöffnet: ") + copy.path() + projectName +
                              QStringLiteral(" ist der neueste gespeicherte Stand, doch die Ordner daneben sind nicht "
                                             "so, wie eine Speicherung sie hinterlässt. Bitte den Datenträger prüfen."));
                EXPECT_FALSE(w.m_pExposureSeries);
                EXPECT_EQ(tk_tests::FolderTree(copy.path()), before) << "something was touched";
                break;
            case NotTried:
                break;
            case Missing:
                EXPECT_EQ(work.user.warnings, warnings + 1);
                EXPECT_EQ(work.user.lastWarning.toStdString(), "Projektdateien unvollständig.");
                EXPECT_TRUE(work.user.lastWarningDetail.startsWith(copy.path() + QStringLiteral("/p.tavrindata:")))
                    << work.user.lastWarningDetail.toStdString();
                EXPECT_FALSE(w.m_pExposureSeries);
                break;
            }
            ++tried;
            if (!w.m_pExposureSeries)
                w.openProject(home.path() + projectName);
            ASSERT_TRUE(w.m_pExposureSeries);
        }
    }
    EXPECT_EQ(tried, 3 * 13 - 3);
}
