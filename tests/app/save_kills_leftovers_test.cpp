// What earlier saves left beside a project, through the program as start-up builds
// it: a save of an earlier build is undone where it can be and otherwise left in the
// way, and nothing under the recovery project's names stops the fatal-error
// handler's save, which goes through on a disk without links too.

#include "app/hdr_application.h"
#include "tests/app/save_kills.h"
#include "tests/support/sanitizer_runtime.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>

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
