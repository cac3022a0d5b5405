// A user tidying after a save was killed, through the program as start-up builds
// it: whichever entry the save left beside the project the user deletes, the open
// gives the last save whole, or the new save whole, or says what is missing; on
// ext4, on a disk without links and on a real exFAT volume.

#include "tests/app/save_kills.h"

#include <QStandardPaths>

// ---------------------------------------------------------------- a user tidying after a kill

// A save killed before each of its file operations in turn, and after each kill the
// user deleting one of the entries the save left beside the project (the staging
// folder, the moved-aside folder, the data folder then in place), each in a copy of
// its own: the open gives the last save whole, or the new save whole, or says what
// is missing. It never removes a data folder that held the last whole save, never
// shows an incomplete save as whole, and never opens one save's project file over
// another's data folder: the new save has one undo point more than the last one.
constexpr int kTidyShares = 4;
class TidyingKills : public SaveKills, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

namespace {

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

} // namespace

TEST_P(TidyingKills, AUserTidyingAfterAnyKillNeverLosesTheLastSaveNorShowsAnIncompleteOne)
{
    const CDisk disk(std::get<1>(GetParam()));
    CWorkingWindow work;
    ASSERT_TRUE(work.open());
    tidyingSweep(work, std::get<0>(GetParam()), QDir::tempPath());
}

INSTANTIATE_TEST_SUITE_P(Shares, TidyingKills, ::testing::Combine(::testing::Range(0, kTidyShares), ::testing::Bool()),
                         shareName);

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
