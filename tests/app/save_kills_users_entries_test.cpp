// Saves and opens beside entries that are not the program's, through the program as
// start-up builds it: entries that a save of the program's own did not mark (the
// user's backups, another project's data folder) are never touched, and the save
// that needs their name says so; the names a user gives entries beside a project
// never stop a save; a project file is saved over whatever keys it holds, but never
// through a link.

#include "tests/app/save_kills.h"

#include <QDirIterator>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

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
