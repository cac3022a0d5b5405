// Saves and their recovery killed at each of their file operations, through the
// program as start-up builds it: whatever point a kill (a crash, a power cut) stops
// a save at, the next start opens the last saved project, the next save goes
// through and nothing of the save's staging is left; the same holds for a kill of
// the recovery itself, for a kill at each step of the commit with the user's
// deletions after it, and for a copy of the folder a kill left.

#include "document/project_save.h"
#include "tests/app/save_kills.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <unistd.h>

namespace {

std::string diskName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithoutLinks" : "Ext4"; }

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

// A save cut off at a point of its commit, on either disk, with its moved-aside
// folder then deleted by hand where one is left: the open gives back the one whole
// save there is. Past the first commit step with the old folder gone that is the new
// save, finished; with the old folder kept, before the commit and in a first save,
// the save is undone. The next save goes through and nothing of the staging is left.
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
