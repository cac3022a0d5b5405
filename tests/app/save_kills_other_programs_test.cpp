// Saves and opens while other running programs save, open, recover or lock the same
// project, through the program as start-up builds it: one save of a project runs at
// a time, an open reads one save whole while another program commits, and a lock
// another program holds stops a save or an open with a text of its own.

#include "app/hdr_application.h"
#include "document/project_save.h"
#include "gui/timeline/timeline_dock.h"
#include "tests/app/save_kills.h"
#include "tests/support/other_programs_save.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>

#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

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
