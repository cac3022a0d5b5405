#pragma once
// What the tests of saves and their recovery killed at each of their file operations
// share: the fixture, the program's window as the user has it before saving, a save
// killed where the kill points are armed, the next start's open and save, and the
// looks at the calls a save made and at the entries it left beside the project.

#include "document/exposure_series.h"
#include "document/project_file.h"
#include "gui/kit/hdr_slider.h"
#include "gui/settings/hdr_operator_dock.h"
#include "tests/app/file_kill_points.h"
#include "tests/app/main_road.h"
#include "tests/support/file_bytes.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <string>
#include <tuple>

using tk_tests::ReadAll;
using tk_tests::WriteAll;

inline QString photoPath(const char* name) { return QString(TK_SAMPLE_PHOTOS) + QStringLiteral("/") + name; }

class SaveKills : public ProjectFilesRoadTest {
protected:
    void TearDown() override
    {
        tk_kill::Disarm();
        ProjectFilesRoadTest::TearDown();
    }
};

inline HDRSlider* sigmoid(HDRMainWindow& w)
{
    return qobject_cast<HDROperatorDockWidget*>(w.m_pHDROperatorDock)->m_pSigmoidSlider;
}

// A change the project carries: the HDR method's dynamics; the merge runs again.
inline void change(HDRMainWindow& w, float value)
{
    sigmoid(w)->setValueRelative(value);
    w.operatorUpdatedForced();
}

// The window's project saved under project with the dynamics at value.
inline void saveUnder(HDRMainWindow& w, const QString& project, float value)
{
    w.m_strProjectPath = project;
    change(w, value);
    w.saveProject();
}

// Every entry of a folder (hidden ones too), sorted.
inline QStringList entriesOf(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    entries.sort();
    return entries;
}

inline const QStringList kWholeProject = {QStringLiteral("p.tavrinProject"), QStringLiteral("p.tavrindata")};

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
inline QStringList saveThenKill(CWorkingWindow& work, const QString& folder, tk_kill::SArm arm)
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
inline void reopenAndSave(CWorkingWindow& work, const QString& folder, float saved)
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
inline int placing(const QStringList& operations, const QString& ending, bool last = false)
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
inline int placingNamed(const QStringList& operations, const QString& pattern, bool last = false)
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
inline int findMatching(const QStringList& operations, const QString& kind, const QString& pattern)
{
    const QRegularExpression path(pattern + QStringLiteral("$"));
    for (int i = 0; i < operations.size(); ++i)
        if (operations[i].startsWith(kind + QLatin1Char(' ')) && path.match(operations[i]).hasMatch())
            return i;
    return -1;
}

// A save's own token, as its entries' names carry it.
inline const QString kToken = QStringLiteral("-[0-9a-f]{16}");

// The one entry of folder whose name is prefix followed by a save's token ("" when
// there is none or more than one).
inline QString markedEntry(const QString& folder, const QString& prefix)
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

// Copies everything in from into to with cp (how: "-a" keeps times and modes).
inline bool copyFolder(const QString& from, const QString& to, const char* how = "-a")
{
    return QProcess::execute(QStringLiteral("cp"), {QLatin1String(how), from + QStringLiteral("/."), to}) == 0;
}

inline std::string shareName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info)
{
    return std::to_string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "WithoutLinks" : "Ext4");
}

// The first counted call whose line holds the text; -1 when none.
inline int firstHolding(const QStringList& operations, const QString& text)
{
    for (int i = 0; i < operations.size(); ++i)
        if (operations[i].contains(text))
            return i;
    return -1;
}

// The calls at which a save of the window, as it now makes it, reaches each of its
// steps (a window opened anew may write its project file once more or less).
enum ESavePoint { Aside, DataIn, Commit, AsideRemoval, SideFile, Draft, UndoCopy, Whole, kSavePoints };
using SSavePoints = std::array<int, kSavePoints>;

inline bool findSavePoints(CWorkingWindow& work, SSavePoints& at)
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
inline bool deleteEntry(const QString& folder, const QString& name)
{
    const QString entry = name == QLatin1String("p.tavrindata") ? folder + QLatin1Char('/') + name
                                                                : markedEntry(folder, name);
    return !entry.isEmpty() && QDir(entry).removeRecursively();
}

// True when the folder holds a save's staged project file (the mark that its staging
// was written whole).
inline bool holdsStagedProjectFile(const QString& folder)
{
    return !folder.isEmpty() &&
           !QDir(folder).entryList({QStringLiteral("p.tavrinProject.saving-*")}, QDir::Files | QDir::Hidden).isEmpty();
}

// A file with its text, its folders made.
inline void writeWithFolders(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    WriteText(path, text);
}
