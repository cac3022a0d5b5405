// A step of the recovery that fails, through the program as start-up builds it: on
// each of the recovery's roads the open shows no mix of two saves, removes nothing
// more and says why, and with the disk well again the next open gives the road's
// save whole.

#include "tests/app/save_kills.h"

#include <QMap>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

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
