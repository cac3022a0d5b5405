// Saves and their recovery killed at each of their file operations, through the
// program as start-up builds it: whatever point a kill (a crash, a power cut) stops
// a save at, the next start opens the last saved project, the next save goes
// through and nothing of the save's staging is left; the same holds for a kill of
// the recovery itself. Entries that a save of the program's own did not mark (the
// user's backups, another project's data folder) are never touched, and the save
// that needs their name says so; a save that fails at its last steps never says
// "Projekt gespeichert".

#include "app/program_seams.h"
#include "tests/app/file_kill_points.h"
#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "document/project_file.h"
#include "gui/kit/hdr_slider.h"
#include "gui/settings/hdr_operator_dock.h"
#include "gui/timeline/timeline_dock.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QtEndian>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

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

} // namespace

// A kill before each of the save's file operations in turn; the points are dealt to
// a few tests that run side by side.
constexpr int kShares = 3;
class SaveKillShares : public SaveKills, public ::testing::WithParamInterface<int> {};

TEST_P(SaveKillShares, AKillAtAnyFileOperationOfASaveKeepsTheLastSavedProjectAndTheNextSaveGoesThrough)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    int points = 0;
    for (int at = GetParam();; at += kShares) {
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

INSTANTIATE_TEST_SUITE_P(Shares, SaveKillShares, ::testing::Range(0, kShares));

// The points where a cut-off save used to leave a staging folder that blocked every
// later save: each leaves what it names, and still the next start opens the last
// saved project and saves again.
TEST_F(SaveKills, TheKillsThatLeaveHalfMadeFilesInTheStagingFolder)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const QStringList operations = saveThenKill(work, first.path(), {});
    const QString undoFile = QStringLiteral("/p.tavrindata.saving/temp0/undo.tavrindata/CMap0000.dat");
    const qint64 undoFileBytes = QFileInfo(m_home.userFolder() + "temp0/undo.tavrindata/CMap0000.dat").size();
    ASSERT_GT(undoFileBytes, 100);
    const int opened = tk_kill::Find(operations, "open", undoFile);
    const int written = tk_kill::Find(operations, "write", undoFile);
    const int lock = tk_kill::Find(operations, "open", QStringLiteral("/p.tavrindata.saving/timeline.ini.lock"));
    const int projectLock = tk_kill::Find(operations, "open", QStringLiteral("/p.tavrinProject.saving.lock"));
    const int secondPoint = tk_kill::Find(operations, "mkdir", QStringLiteral("/p.tavrindata.saving/temp1"));
    const int finalRename = placing(operations, first.path() + QStringLiteral("/p.tavrinProject"));
    ASSERT_GE(opened, 0) << operations.join('\n').toStdString();
    ASSERT_GT(written, opened);
    ASSERT_GE(lock, 0) << operations.join('\n').toStdString();
    ASSERT_GE(projectLock, 0) << operations.join('\n').toStdString();
    ASSERT_GE(secondPoint, 0);
    ASSERT_GT(finalRename, secondPoint);

    const struct {
        const char* what;
        tk_kill::SArm arm;
        std::function<bool(const QString& folder)> left; // what the kill leaves
    } kills[] = {
        {"an undo file opened and empty", {QString(), opened + 1},
         [&](const QString& d) { return QFileInfo(d + undoFile).exists() && QFileInfo(d + undoFile).size() == 0; }},
        {"an undo file cut in half", {QString(), written, true},
         [&](const QString& d) { return QFileInfo(d + undoFile).size() == undoFileBytes / 2; }},
        {"the undo list's lock file present", {QString(), lock + 1},
         [&](const QString& d) { return QFileInfo::exists(d + "/p.tavrindata.saving/timeline.ini.lock"); }},
        {"the project file's lock file present", {QString(), projectLock + 1},
         [&](const QString& d) {
             return QFileInfo::exists(d + "/p.tavrindata.saving/p.tavrinProject.saving.lock") ||
                    QFileInfo::exists(d + "/p.tavrinProject.saving.lock");
         }},
        {"between two undo points", {QString(), secondPoint},
         [&](const QString& d) {
             return QFileInfo::exists(d + "/p.tavrindata.saving/temp0/datetime.ini") &&
                    !QFileInfo::exists(d + "/p.tavrindata.saving/temp1");
         }},
        {"before the final rename", {QString(), finalRename},
         [&](const QString& d) {
             return QFileInfo::exists(d + "/p.tavrindata.old") && !QFileInfo::exists(d + "/p.tavrindata.saving");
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
TEST_F(SaveKills, AKillAtAnyFileOperationOfTheRecoveryIsCompletedByTheNextOpen)
{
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
        reopenAndSave(work, dir.path(), 0.25f);
        ++points;
        if (HasFailure())
            break;
    }
    std::printf("the recovery killed at each of its %d file operations\n", points);
    EXPECT_GT(points, 5);
}

// What the save marked is the program's own whatever it holds, and goes quickly: a
// staging folder whose undo points all hold one side file that claims a picture of
// gigabytes is removed without being read.
TEST_F(SaveKills, AMarkedStagingFolderIsRemovedWithoutReadingIt)
{
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    QTemporaryDir first;
    const int made = tk_kill::Find(saveThenKill(work, first.path(), {}), "mkdir",
                                   first.path() + QStringLiteral("/p.tavrindata.saving"));
    ASSERT_GE(made, 0);
    QTemporaryDir dir;
    saveThenKill(work, dir.path(), {QString(), made + 1});
    const QString staged = dir.path() + QStringLiteral("/p.tavrindata.saving");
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
    } cases[] = {
        {"the user's backup pair beside the whole project",
         [&](const QString& d) {
             saveThenKill(work, d, {QString(), 0}); // the whole project, saved
             Document::CopyDir(d + "/p.tavrindata", d + "/p.tavrindata.old", false);
             QFile::copy(d + "/p.tavrinProject", d + "/p.tavrinProject.old");
         },
         EStep::Save, "p.tavrindata.old"},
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
         EStep::Save, "p.tavrindata.saving"},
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
             const int aside = tk_kill::Find(operations, "rename", d + "/p.tavrindata.old");
             ASSERT_GE(aside, 0);
             QDir(d).removeRecursively();
             QDir().mkpath(d);
             saveThenKill(work, d, {QString(), aside + 1});
             ASSERT_TRUE(QFileInfo::exists(d + "/p.tavrindata.old"));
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
        HDRMainWindow& w = work.w();
        const int errors = work.user.errorsShown;
        if (c.step == EStep::Open || c.step == EStep::Save) {
            w.openProject(project);
            ASSERT_TRUE(w.m_pExposureSeries) << work.user.lastWarning.toStdString();
            EXPECT_NEAR(sigmoid(w)->getValueRelative(), 0.25f, 0.02f);
            if (c.inTheWay)
                EXPECT_EQ(tk_tests::FolderTree(dir.path()), before) << "opening changed what is not the program's";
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
            EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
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
    const int stagedFile = placing(operations, QStringLiteral("/p.tavrinProject.saving"), true);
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
        EXPECT_TRUE(log.contains(QStringLiteral("Dateifehler: ") + project + QStringLiteral(" konnte nicht erstellt werden")))
            << log.toStdString();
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
        tk_kill::Find(operations, "link", QStringLiteral("/undo.tavrindata.saving/CMap0000.dat")) - 1;
    const int projectFile = placing(operations, QStringLiteral("/undo.tavrindata.saving/undo.tavrinProject.saving"), true);
    const int finalRename = placing(operations, point + QStringLiteral("/undo.tavrinProject"));
    ASSERT_GE(sideFile, 0) << operations.join('\n').toStdString();
    ASSERT_TRUE(operations[sideFile].startsWith(QLatin1String("write "))) << operations[sideFile].toStdString();
    ASSERT_GE(projectFile, 0) << operations.join('\n').toStdString();
    ASSERT_GT(finalRename, projectFile);

    const struct {
        const char* what;
        int failOnly;
        QString error;
    } cases[] = {
        {"a side file's write refused", sideFile,
         QStringLiteral("Dateifehler: Eine Datei konnte nicht geschrieben werden")},
        {"the project file's write refused", projectFile,
         QStringLiteral("Dateifehler: ") + point + QStringLiteral("/undo.tavrinProject konnte nicht erstellt werden")},
        {"the final rename refused", finalRename,
         QStringLiteral("Dateifehler: ") + point + QStringLiteral("/undo.tavrinProject konnte nicht erstellt werden")},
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
        EXPECT_TRUE(log.contains(c.error)) << log.toStdString();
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
