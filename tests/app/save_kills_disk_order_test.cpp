// The order in which a save and its recovery put their steps on disk, through the
// program as start-up builds it: every rename and removal is on disk before the step
// that relies on it; a save says "Projekt gespeichert" only once its commit point is
// on disk, and never when it fails at its last steps; the open reads the commit mark
// as it reads the project file.

#include "gui/kit/progress.h"
#include "tests/app/save_kills.h"

#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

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
// folder the user deleted says what is missing. Never is the last whole save
// removed, nor one save's project file opened over another save's data folder.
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
