// The undo points a save carries, and an undo point whose write is refused, through
// the program as start-up builds it: a point is copied whole or left out with those
// after it, and named; a write refused or a full disk stops the save with the
// system's reason; an undo point that cannot be written whole is not listed.

#include "gui/timeline/timeline_dock.h"
#include "tests/app/save_kills.h"

#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <cerrno>
#include <cstring>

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

namespace {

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

} // namespace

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

// A full disk met by the side file's write, or by the undo list's (the last file of
// the staging, small enough to be written out only when it is put in place), stops
// the save there, with two undo points in the store: nothing goes into an undo
// point's copy or the undo list of the staging after it, the log tells that first
// failure alone, and the last save stays byte for byte with nothing of the new one
// left.
TEST_F(SaveKills, AFullDiskMetByTheSideFileOrTheUndoListStopsTheSave)
{
    // Without links a file has a temporary name of its own while it is written; with
    // them it is a file without a name until it is in place.
    const CDisk disk(true);
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    const struct {
        const char* what;
        const char* file; // the file that meets the full disk, in the staging
    } cases[] = {
        {"the side file", "/CMap0000.dat"},
        {"the undo list", "/timeline.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/p.tavrindata");
        const int errors = work.user.errorsShown;
        saveUnder(work.w(), dir.path() + QStringLiteral("/p.tavrinProject"), 0.25f);
        ASSERT_EQ(work.user.errorsShown, errors) << work.user.errorLogs.join('\n').toStdString();
        ASSERT_EQ(entriesOf(dir.path()), kWholeProject);
        ASSERT_EQ(undoPointsOf(data), firstPoints(2));
        change(work.w(), 0.8f);
        const QStringList before = tk_tests::FolderTree(dir.path());
        tk_kill::SArm arm{dir.path()};
        arm.fullDiskEnding = QLatin1String(c.file) + QStringLiteral(".??????");
        tk_kill::Arm(arm);
        work.w().saveProject();
        tk_kill::Disarm();

        const QStringList operations = tk_kill::Operations();
        const QString staging =
            QRegularExpression::escape(data + QStringLiteral(".saving-")) + QStringLiteral("[0-9a-f]{16}");
        const QString file = QRegularExpression::escape(QLatin1String(c.file));
        const int met = findMatching(operations, QStringLiteral("write"), staging + file + QStringLiteral("\\.[^/]{6}"));
        ASSERT_GE(met, 0) << operations.join('\n').toStdString();
        const QRegularExpression intoUndo(QStringLiteral("^(open|write|truncate|mkdir|rename|link) .*") + staging +
                                          QStringLiteral("/(temp\\d+(/|$)|timeline\\.ini)"));
        // The refused write taken up again, for the system's reason, is the same one.
        for (int i = met + 1; i < operations.size(); ++i)
            EXPECT_TRUE(operations[i] == operations[met] || !intoUndo.match(operations[i]).hasMatch())
                << operations[i].toStdString();

        ASSERT_GT(work.user.errorsShown, errors);
        const QString log = work.user.errorLogs.last();
        const QStringList fileErrors = log.split(QLatin1Char('\n')).filter(QStringLiteral("Dateifehler"));
        ASSERT_EQ(fileErrors.size(), 1) << log.toStdString();
        EXPECT_TRUE(fileErrors[0].contains(QRegularExpression(QStringLiteral("Dateifehler: ") + staging + file +
                                                              QStringLiteral(": No space left on device"))))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("nicht gespeichert"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Projekt gespeichert"))) << log.toStdString();
        EXPECT_TRUE(work.w().saveProjectAct->isEnabled());
        EXPECT_EQ(tk_tests::FolderTree(dir.path()), before);
        EXPECT_EQ(entriesOf(dir.path()), kWholeProject);
    }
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
