// Workflow stages: which docks each stage shows, the stage that follows a dock brought
// to the front, the undo indicator, the toolbar layouts and the window title.

#include "app/main_window.h"
#include "app/window_seams.h"
#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "tests/app/temp_home.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the engine's UI side is started and
// stopped around each one. m_home is a member, so it exists before SetUp runs and outlives
// TearDown; windows built in a test body find it in place throughout.
class WorkflowStagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_UI_Init("/nonexistent/", 2);
        // The seams are shared state reached by reference, so they have to be filled before a test
        // builds its window. The docks are plain QDockWidgets with the window as parent, so Qt
        // deletes them together with the window.
        App::SWindowSeams& seams = App::WindowSeams();
        auto dock = [](HDRMainWindow* window) { return new QDockWidget(window); };
        seams.exposureSeriesDock = dock;
        seams.hdrOperatorDock = dock;
        seams.presetsDock = dock;
        seams.postProcessingDock = dock;
    }
    void TearDown() override
    {
        // Assigning a default-built object drops the four dock factories, and also the empty
        // presetsDock that StagesWaitForAllFourDocks leaves behind, so no setting reaches the next
        // test.
        App::WindowSeams() = App::SWindowSeams();
        MP_UI_Exit();
    }
    CTempHome m_home;
};

} // namespace

TEST_F(WorkflowStagesTest, EachStageShowsItsDocks)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    // A dock reports isVisible() only while its window is shown as well, so the window has to be
    // up before the docks are checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case { int stage; bool hdr, post; };
    // Stages 1 and 2 show the exposure series and operator docks, 3 and 4 the presets and
    // post-processing docks, and 0 shows none. The order jumps between the pairs: from 3 to 1, 1
    // to 4 and 4 to 2, one pair has to go and the other has to come.
    const Case cases[] = {{3, false, true}, {1, true, false}, {4, false, true}, {2, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        window.showWorkflowDocks(c.stage);
        EXPECT_EQ(window.m_pExposureSeriesDock->isVisible(), c.hdr) << c.stage;
        EXPECT_EQ(window.m_pHDROperatorDock->isVisible(), c.hdr) << c.stage;
        EXPECT_EQ(window.m_pPresetsDockWidget->isVisible(), c.post) << c.stage;
        EXPECT_EQ(window.m_pPostProcessingDockWidget->isVisible(), c.post) << c.stage;
        EXPECT_EQ(window.postProcessingAct->isChecked(), c.post) << c.stage;
    }
    // A dock that becomes visible brings its whole stage; one that is hidden changes nothing.
    window.showWorkflowDocks(1);
    // Connected after the table above, so those stage changes did not pass through this
    // connection. From stage 1, showing the presets dock alone must switch the window to the
    // post-processing stage.
    QObject::connect(window.m_pPresetsDockWidget, &QDockWidget::visibilityChanged, &window,
                     &HDRMainWindow::dockVisibilityChanged);
    window.m_pPresetsDockWidget->show();
    QApplication::processEvents();
    EXPECT_FALSE(window.m_pExposureSeriesDock->isVisible());
    EXPECT_TRUE(window.m_pPostProcessingDockWidget->isVisible());
    EXPECT_TRUE(window.postProcessingAct->isChecked());
    // Hiding one dock also emits visibilityChanged, this time with false; the other dock of the
    // stage has to stay.
    window.m_pPresetsDockWidget->hide();
    QApplication::processEvents();
    EXPECT_TRUE(window.m_pPostProcessingDockWidget->isVisible());
    // A click in the post-processing dock while a project is read keeps the stage.
    window.showWorkflowDocks(1);
    // The same call is made twice and just this flag differs: while it is set, stage 1 stays, and
    // once it is cleared the post-processing stage replaces it.
    window.m_bProjectLoading = true;
    window.highlightPostProcessingDockWidget();
    EXPECT_TRUE(window.m_pExposureSeriesDock->isVisible());
    window.m_bProjectLoading = false;
    window.highlightPostProcessingDockWidget();
    EXPECT_FALSE(window.m_pExposureSeriesDock->isVisible());
    window.hideAllDocks();
    EXPECT_FALSE(window.m_pPostProcessingDockWidget->isVisible());
    EXPECT_EQ(window.m_pCurrentPostProcessing, nullptr);
    window.close();
}

TEST_F(WorkflowStagesTest, UndoIndicatorAndResultActions)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    struct Case { int level; const char* icon; bool enabled; };
    // Below 0 the plain icon is shown and the action is disabled. From 0 to 9 the icon number is
    // the level plus one in two digits, so 0 gives "01" and 9 gives "10"; from 10 upwards the icon
    // stays at "10p".
    const Case cases[] = {{-1, "UndoLaden", false}, {-5, "UndoLaden", false}, {0, "UndoLaden01", true},
                          {9, "UndoLaden10", true}, {10, "UndoLaden10p", true}, {42, "UndoLaden10p", true}};
    for (const Case& c : cases) {
        window.setUndoLevel(c.level);
        EXPECT_EQ(window.getUndoAct->property("iconName").toString(), QLatin1String(c.icon)) << c.level;
        EXPECT_EQ(window.getUndoAct->isEnabled(), c.enabled) << c.level;
        // Negative levels are stored as -1, so -5 becomes -1, but there is no upper cap: 42 is
        // kept although its icon is the same as that of 10.
        EXPECT_EQ(window.m_iUndoLevel, c.level < 0 ? -1 : c.level);
    }
    EXPECT_EQ(window.m_iMaxUndoLevel, 42);
    // Without a series every result action is disabled.
    window.updateResultDisplay(false, true, false);
    for (QAction* action : window.resultActions())
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

TEST_F(WorkflowStagesTest, ToolbarLayoutsAndTitle)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.setToolbarLayout(true);
    QList<QAction*> actions;
    // Separators are left out, so the comparison covers which actions there are and their order,
    // not how they are grouped.
    for (QAction* a : window.toolBar->actions())
        if (!a->isSeparator())
            actions << a;
    EXPECT_EQ(actions, (QList<QAction*>{window.newProjectAct, window.saveProjectAct, window.rawModuleAct,
                                        window.postProcessingAct, window.saveResultImageAct,
                                        window.sendResultImageToAct, window.setUndoAct, window.timelineWindowAct,
                                        window.compareWindowAct, window.showHistogramAct}));
    // For the other layout two actions are enough to tell it apart: loading an image is offered
    // and saving a project is not.
    window.setToolbarLayout(false);
    EXPECT_TRUE(window.toolBar->actions().contains(window.loadImageAct));
    EXPECT_FALSE(window.toolBar->actions().contains(window.saveProjectAct));

    window.m_strProjectPath.clear();
    window.updateWindowTitle();
    // With an empty project path the title ends at the version, with no dash and no double space.
    // The version is spelled out in the expected text, so the two must change together.
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("  ")));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("V3.21.02375"))) << window.windowTitle().toStdString();
    window.m_strProjectPath = QStringLiteral("/p/a.tavrinProject");
    // The title takes its mark for unsaved work from the enabled state of the save action: enabled
    // puts a star right before the path, disabled leaves the path bare.
    window.saveProjectAct->setEnabled(true);
    window.updateWindowTitle();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("V3.21.02375 - */p/a.tavrinProject")))
        << window.windowTitle().toStdString();
    window.saveProjectAct->setEnabled(false);
    window.updateWindowTitle();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - /p/a.tavrinProject")));
}

TEST_F(WorkflowStagesTest, LastDialogFolderAcrossRuns)
{
    {
        // This window lives in an inner block so that it is destroyed before the next one is
        // built; the folder can then reach the second window only through what was stored.
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        EXPECT_TRUE(window.getLastPath(QStringLiteral("lastDialogPath")).isEmpty());
        struct Case { const char* path; bool cut; const char* stored; };
        // Backslashes become slashes, and with cut set the part after the last slash is dropped:
        // "C:\Bilder\a.jpg" gives "C:/Bilder". Without cut the whole path stays, and a text with
        // no slash has nothing to drop.
        const Case cases[] = {{"C:\\Bilder\\a.jpg", true, "C:/Bilder"},
                              {"C:\\Bilder\\Urlaub", false, "C:/Bilder/Urlaub"},
                              {"/home/u/pics/b.tif", true, "/home/u/pics"},
                              {"noslash", true, "noslash"}};
        for (const Case& c : cases) {
            window.setLastPath(QString::fromLatin1(c.path), QStringLiteral("lastDialogPath"), c.cut);
            EXPECT_EQ(window.getLastPath(QStringLiteral("lastDialogPath")), QLatin1String(c.stored)) << c.path;
        }
        // The last value written is the one the second window must read back: "/x/y.png" is cut to
        // "/x". A key that was not written reads as empty.
        window.setLastPath(QStringLiteral("/x/y.png"), QStringLiteral("lastDialogPath"), true);
        EXPECT_TRUE(window.getLastPath(QStringLiteral("other")).isEmpty());
    }
    HDRMainWindow next(-1, QString(), QStringLiteral("Debian"));
    EXPECT_EQ(next.getLastPath(QStringLiteral("lastDialogPath")), QStringLiteral("/x"));
    QFile file(m_home.userFolder() + QStringLiteral("lastsaveformat.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // QSettings puts keys without a group under [General]. The expected text has the key directly
    // after that header, so another key written ahead of it would fail the check.
    EXPECT_TRUE(text.contains("[General]\nlastDialogPath=/x")) << text.toStdString();
}

TEST_F(WorkflowStagesTest, HistoryRecordsWithTheirDefaults)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    EXPECT_EQ(window.getHistoryPath(), m_home.userFolder() + QStringLiteral("History/"));
    // Creates the history folder along with a subfolder, which later shows that clearHistory
    // removes the records but leaves folders alone.
    QDir().mkpath(window.getHistoryPath() + QStringLiteral("sub"));
    const QString full = window.getHistoryPath() + QStringLiteral("a.ini");
    const QString empty = window.getHistoryPath() + QStringLiteral("b.ini");
    {
        // The block ends before anything is read, because a QSettings object writes its pending
        // changes to disk when it is destroyed.
        QSettings s(full, QSettings::IniFormat);
        s.setValue(QStringLiteral("Date"), QStringLiteral("1.2.2026"));
        s.setValue(QStringLiteral("Time"), QStringLiteral("10:00"));
        s.setValue(QStringLiteral("Images"), 2);
        s.setValue(QStringLiteral("NumberOfDay"), 3);
        s.setValue(QStringLiteral("Width"), 640);
        s.setValue(QStringLiteral("Height"), 480);
        // Image paths are numbered from 0 with five digits, and "Images" holds how many there are.
        s.setValue(QStringLiteral("ImagePath_00000"), QStringLiteral("/a.tif"));
        s.setValue(QStringLiteral("ImagePath_00001"), QStringLiteral("/b.tif"));
        QSettings e(empty, QSettings::IniFormat);
        // One key that the checks below do not read is set so that b.ini gets written; the readers
        // then have to fall back on their defaults.
        e.setValue(QStringLiteral("CameraData"), QString());
    }
    EXPECT_EQ(window.readHistoryDateTime(full), QStringLiteral("1.2.2026, 10:00"));
    EXPECT_EQ(window.readHistoryImageCount(full), 2);
    EXPECT_EQ(window.readHistoryNumberOfDay(full), 3);
    EXPECT_EQ(window.readHistoryWidth(full), 640);
    EXPECT_EQ(window.readHistoryHeight(full), 480);
    EXPECT_EQ(window.readHistoryImageList(full), (QStringList{"/a.tif", "/b.tif"}));
    // Date and time are joined with ", ", so only the separator is left when both are missing.
    EXPECT_EQ(window.readHistoryDateTime(empty), QStringLiteral(", "));
    // The default count is 1 although the image list of the same record is empty, so the count
    // alone does not show that a path can be read.
    EXPECT_EQ(window.readHistoryImageCount(empty), 1);
    EXPECT_EQ(window.readHistoryNumberOfDay(empty), 134217727);
    EXPECT_EQ(window.readHistoryWidth(empty), -1);
    EXPECT_EQ(window.readHistoryHeight(empty), -1);
    EXPECT_TRUE(window.readHistoryImageList(empty).isEmpty());
    window.clearHistory();
    EXPECT_FALSE(QFile::exists(full));
    EXPECT_FALSE(QFile::exists(empty));
    EXPECT_TRUE(QDir(window.getHistoryPath() + QStringLiteral("sub")).exists());
    // Without a series there is nothing to show or swap.
    int w = 7, h = 7;
    // w starts at 7, so the 0 afterwards shows that the call wrote it even though it returned no
    // buffer.
    EXPECT_EQ(window.getDisplayImageBuffer(w, h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(window.getSwapImagePixmap().isNull());
    EXPECT_TRUE(window.getCurrentResultPixmap().isNull());
    QPixmap untouched;
    // A null buffer leaves the pixmap as it was, even with a size of 10 by 10.
    window.bufferToPixmap(untouched, nullptr, 10, 10);
    EXPECT_TRUE(untouched.isNull());
}

TEST_F(WorkflowStagesTest, StagesWaitForAllFourDocks)
{
    // Without the presets dock no stage is shown: the window waits for all four.
    App::WindowSeams().presetsDock = nullptr;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showWorkflowDocks(4);
    EXPECT_FALSE(window.m_pPostProcessingDockWidget->isVisible());
    EXPECT_FALSE(window.postProcessingAct->isChecked());
    // Stage 1 does not show the presets dock, yet its absence still holds back the exposure series
    // dock.
    window.showWorkflowDocks(1);
    EXPECT_FALSE(window.m_pExposureSeriesDock->isVisible());
    window.close();
}
