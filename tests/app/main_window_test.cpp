// The main window as start-up builds it: the seams, the menu bar, the central area,
// the start-page dock, the counters of a start, and a picture of it for a look.

#include "app/main_window.h"
#include "app/window_seams.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/info_dock.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/preferences/options_window.h"
#include "tests/app/temp_home.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include "gui/kit/dialog_bases.h"
#include <QTest>
#include <QToolBar>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include <gtest/gtest.h>

namespace {

// Builds real main windows and checks them from outside through their actions, docks, global
// pointers and the settings files they leave. A test first fills the seams, writes files or
// changes the current folder, and only then constructs the window, because the constructor reads
// all of these and may even ask a question. The seams, the global window pointers and the current
// folder are shared by the whole process, so each test has to leave them as the next one expects.
// gtest makes a new fixture for each test, and windows are locals of the test body, gone before
// TearDown runs.
class MainWindowTest : public ::testing::Test {
protected:
    // gtest calls this after the fixture's members are constructed, so m_home already stands when
    // the engine starts.
    void SetUp() override { MP_UI_Init("/nonexistent/", 2); }
    // The test body has ended here, and with it the locals that seam lambdas captured by
    // reference. The global seams are therefore replaced by empty ones, or the next window would
    // call into dead variables.
    void TearDown() override
    {
        App::WindowSeams() = App::SWindowSeams();
        MP_UI_Exit();
    }
    // A member, not a local of SetUp, so that it outlives the engine: it is destroyed only after
    // TearDown. Tests that count starts from 1 rely on finding no settings of an earlier test in
    // it.
    CTempHome m_home;
};

// The folder depends on the current directory at the moment of the call, so a test that changes
// that directory also moves its pictures.
QString ScreenshotFolder()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// The window lives in an inner block so that its destructor has run before the global pointers and
// the statistic file are checked.
TEST_F(MainWindowTest, BuildsShowsAndCloses)
{
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian (x86_64 Client)"));
        EXPECT_EQ(g_pMainWindow, &window);
        EXPECT_EQ(g_pInfoDockWidget, window.m_pInfoDockWidget);
        EXPECT_EQ(window.getUserDataPath(), m_home.userFolder());
        EXPECT_EQ(window.m_strOperatingSystem, QStringLiteral("Debian (x86_64 Client)"));
        EXPECT_TRUE(window.m_strOpenCLVersion.isEmpty());
        ASSERT_NE(window.m_pOptionsWindow, nullptr);
        EXPECT_EQ(window.m_pOptionsWindow->objectName(), QStringLiteral("options_window"));
        EXPECT_EQ(g_pOptionsWindow, window.m_pOptionsWindow);
        EXPECT_EQ(window.m_pInfoDockWidget->objectName(), QStringLiteral("m_pInfoDockWidget"));
        EXPECT_EQ(window.m_pInfoDockWidgetStart->objectName(), QStringLiteral("m_pInfoDockWidgetStart"));
        EXPECT_EQ(window.contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_TRUE(window.acceptDrops());
        EXPECT_EQ(window.m_strProjectFilter, QStringLiteral("Tavrin-Kelvanis Projektdatei(*.tavrinProject)"));
        EXPECT_EQ(window.m_strSaveFilter,
                  QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png);;"
                                 "Jpeg 16-Bit (*.jp2)"));
        QStringList titles;
        for (QAction* action : window.menuBar()->actions())
            titles << action->text();
        EXPECT_EQ(titles, (QStringList{"Datei", "Bearbeiten", "Ansicht", "Extras", "Addons", "Information"}));
        ASSERT_NE(window.centralWidget(), nullptr);

        window.show();
        // Visibility and size are read only after the window is exposed; show() alone may return
        // before the window system has put it on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The start area shows the back page, and only when there is one (no empty panel).
        EXPECT_EQ(window.m_pInfoDockWidgetStart->isVisible(), !window.m_strBackPageHtml.isEmpty());
        EXPECT_FALSE(window.m_pInfoDockWidget->isVisible());
        // 80 % of the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The window's size is cut to whole pixels, not rounded: a screen 1366 wide gives 1092.8
        // and so 1092, one 1920 wide gives 1536. The factor stays the float 0.8f, which lies
        // slightly above 0.8, so that test and window compute with the same value.
        EXPECT_EQ(window.width(), static_cast<int>(screen.width() * static_cast<double>(0.8f)));
        EXPECT_EQ(window.height(), static_cast<int>(screen.height() * static_cast<double>(0.8f)));
        // qWait runs the event loop, so outstanding layout and paint events are handled before the
        // picture is taken.
        QTest::qWait(100);
        // The result of save() is not checked: a picture that cannot be written does not fail the
        // test.
        window.grab().save(ScreenshotFolder() + QStringLiteral("/main_window.png"));
        // Window id 0 stands for the whole desktop on X11, so this picture also shows what
        // surrounds the window. Other platforms need not support that, hence the check of the
        // platform name.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(ScreenshotFolder() + QStringLiteral("/main_window_screen.png"));
        EXPECT_TRUE(window.close());
    }
    // close() alone does not destroy a window on the stack; the pointers become null through the
    // end of the block above.
    EXPECT_EQ(g_pMainWindow, nullptr);
    EXPECT_EQ(g_pInfoDockWidget, nullptr);
    QSettings statistic(m_home.userFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat);
    EXPECT_EQ(statistic.value(QStringLiteral("m_iProgramStarted")).toInt(), 1);
    EXPECT_EQ(statistic.value(QStringLiteral("m_iWindowsResetted")).toInt(), 0);
}

TEST_F(MainWindowTest, SeamsBuildTheirWindowsAndTakeTheMessages)
{
    QStringList messages;
    QDockWidget* made = nullptr;
    // The factory notes the dock it hands out, so the test can check that the window keeps this
    // very object and not another one.
    App::WindowSeams().presetsDock = [&](HDRMainWindow* window) {
        made = new QDockWidget(QStringLiteral("Voreinstellungen"), window);
        return made;
    };
    App::WindowSeams().cropWindowSeries = [](HDRMainWindow* window) { return new QWidget(window, Qt::Dialog); };
    App::WindowSeams().messageInterpreter = [&](HDRMainWindow*, const QString& text) { messages << text; };
    // The start message has to reach the interpreter from within the constructor: no event loop
    // runs before the list is compared. The blank in the path shows that the text arrives in one
    // piece.
    HDRMainWindow window(0, QStringLiteral("/a b/c.jpg"), QString());
    ASSERT_EQ(window.m_pPresetsDockWidget, made);
    // The factory gives no object name, so it must come from the window. QMainWindow needs such
    // names to find a dock again when it restores a saved layout.
    EXPECT_EQ(made->objectName(), QStringLiteral("m_pPresetsDockWidget"));
    // isVisible() would be false for any child of a window not yet shown; isHidden() looks at the
    // dock's own state.
    EXPECT_TRUE(made->isHidden());
    ASSERT_NE(window.m_pCropWindowSeries, nullptr);
    EXPECT_EQ(window.m_pCropWindowSeries->objectName(), QStringLiteral("crop_window_es"));
    // Seams left empty make nothing.
    EXPECT_EQ(window.m_pExposureSeriesDock, nullptr);
    EXPECT_EQ(window.m_pBatchWindow, nullptr);
    EXPECT_EQ(window.m_pImagePreview, nullptr);
    // The start message, then a forwarded one.
    window.receiveMessage(QStringLiteral("/d.tif"));
    EXPECT_EQ(messages, (QStringList{"/a b/c.jpg", "/d.tif"}));
}

// A refused save must also leave no file behind, since a Recover.tavrinProject in this folder
// makes the next start without a file ask about it.
TEST_F(MainWindowTest, NothingToSaveForARecoveryYet)
{
    HDRMainWindow window(-1, QString(), QString());
    EXPECT_FALSE(window.saveProjectTo(window.getUserDataPath() + QStringLiteral("Recover.tavrinProject")));
    EXPECT_FALSE(QFile::exists(window.getUserDataPath() + QStringLiteral("Recover.tavrinProject")));
}

// No seam is filled here, so these commands have nothing to open. The availability is then
// computed again, because that step must not switch on a command whose window does not exist.
TEST_F(MainWindowTest, CommandsOfWindowsThatAreNotBuiltStayDisabled)
{
    HDRMainWindow w(-1, QString(), QString());
    for (const QAction* action : {w.exposureSeriesBrowseAct, w.batchProcessingAct, w.panoramaViewAct,
                                  w.compareWindowAct, w.rawDevelopmentAct, w.statisticAct, w.benchmarkAct,
                                  w.aboutAct, w.sequencePlayerAct, w.timelineWindowAct, w.rawModuleAct,
                                  w.propertiesAct})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // The result commands come on with a result, the command of a missing window does not.
    w.applyCommandAvailability();
    EXPECT_FALSE(w.rawModuleAct->isEnabled());
}

TEST_F(MainWindowTest, CommandsStartEnabledOrDisabledAsTheWorkflowNeeds)
{
    App::SWindowSeams& seams = App::WindowSeams();
    const auto window = [](HDRMainWindow* parent) { return new QWidget(parent, Qt::Dialog); };
    const auto dock = [](HDRMainWindow* parent) { return new QDockWidget(parent); };
    // One factory serves all the windows, since the test looks only at the commands and never at
    // what the seams build.
    seams.batchWindow = seams.panoramaView = seams.rawDevelopmentWindow = seams.statisticWindow =
        seams.benchmarkWindow = seams.aboutWindow = seams.sequencePlayer = seams.rawModule = window;
    seams.compareDock = seams.timelineDock = dock;
    // It adds no page. Being set is what counts: with this seam empty, the test above finds
    // propertiesAct disabled.
    seams.optionsPages = [](HDROptionsWindow*) {};
    HDRMainWindow w(-1, QString(), QString());
    // The timeline, the sequence player and the raw module are in this list although their seams
    // are filled: a window that can be built is not enough to enable them.
    const QAction* disabled[] = {w.saveProjectAct, w.saveProjectAsAct, w.saveResultImageAct, w.printResultImageAct,
                                 w.sendResultImageToKelvanisAct, w.sendResultImageToAct, w.setUndoAct, w.getUndoAct,
                                 w.timelineWindowAct, w.sequencePlayerAct, w.rawModuleAct, w.postProcessingAct,
                                 w.showInfoAct, w.showExifAct, w.showHistogramAct, w.showHistogramMenuAct,
                                 w.showFullscreenAct, w.frameColorAct};
    const QAction* enabled[] = {w.newProjectAct, w.openProjectAct, w.example1Act, w.example2Act, w.example3Act,
                                w.loadImageAct, w.exposureSeriesBrowseAct, w.panoramaViewAct, w.compareWindowAct,
                                w.exitAct, w.rawDevelopmentAct, w.restoreDefaultWindowStateAct, w.propertiesAct,
                                w.batchProcessingAct, w.homepageAct, w.updatePageAct, w.statisticAct, w.benchmarkAct,
                                w.aboutAct, w.styleSheet1Act, w.styleSheet7Act, w.styleSheetFreeAct,
                                w.importAddonAct, w.removeAddonAct, w.infoAddonAct};
    for (const QAction* action : disabled)
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    for (const QAction* action : enabled)
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    // Checkable ones start unchecked; the frame colour is toggled off by the default layout.
    for (const QAction* action : {w.timelineWindowAct, w.compareWindowAct, w.postProcessingAct, w.showInfoAct,
                                  w.showExifAct, w.showHistogramAct, w.showFullscreenAct})
        EXPECT_TRUE(action->isCheckable() && !action->isChecked()) << action->text().toStdString();
    // A first start shows the free style, and the style menu marks it.
    EXPECT_TRUE(w.styleSheetFreeAct->isChecked());
    EXPECT_FALSE(w.styleSheet1Act->isChecked());
    EXPECT_TRUE(w.frameColorAct->isCheckable());
    EXPECT_FALSE(w.frameColorAct->isChecked());
    EXPECT_FALSE(w.importAddonAct->isCheckable());
    // The logo sits in the start toolbar, which gives it its size once on screen.
    w.show();
    // The toolbar gives the button its size while handling events after show(), so the size is not
    // settled before this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.logoButton->size(), QSize(68, 32));
    // ASSERT rather than EXPECT, because the loop below uses the menu pointer.
    ASSERT_NE(w.sendResultImageToAct->menu(), nullptr);
    QStringList editors;
    for (QAction* action : w.sendResultImageToAct->menu()->actions())
        editors << action->text();
    EXPECT_EQ(editors, (QStringList{"Bildbearbeiter", "Bildbearbeiter CS6", "Bildbearbeiter LR4", "Bildbearbeiter ELE11"}));
}

// Whole lists are compared, so an entry that is added, missing, renamed or moved fails the test,
// and so does a changed separator.
TEST_F(MainWindowTest, MenusHoldTheirCommandsInOrder)
{
    HDRMainWindow w(-1, QString(), QString());
    // Turns a menu into plain texts: a separator becomes "-", a submenu its title with ">" after
    // it, anything else its own text. The project submenu thus appears as "Projekte...>" in the
    // file menu, while its entries are compared separately.
    auto entries = [](QMenu* menu) {
        QStringList list;
        for (QAction* action : menu->actions())
            list << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->menu()->title() + u'>'
                                                                                   : action->text());
        return list;
    };
    EXPECT_EQ(entries(w.fileMenu),
              (QStringList{"Startseite", "-", "tavrin kelvanis Einzelbild laden...", "Bilddaten-Browser...", "-",
                           "Ergebnisbild speichern...", "Ergebnisbild extern öffnen>", "-", "Projekte...>", "-",
                           "Beenden"}));
    EXPECT_EQ(entries(w.projectMenu),
              (QStringList{"Projekt öffnen...", "Projekt speichern", "Projekt speichern unter..."}));
    EXPECT_EQ(entries(w.editMenu), (QStringList{"Raw Adjust Window", "Tonemapping/Post-Processing"}));
    // Two dashes in a row are expected: actions() returns each separator, even where the menu
    // draws neighbouring ones as one. The style submenu's title names the free style, the one a
    // first start has checked.
    EXPECT_EQ(entries(w.viewMenu),
              (QStringList{"Informationsfenster", "Exif", "Histogramm", "Interface ein/ausblenden", "-", "-",
                           "Styles... (StyleSheet free)>", "-", "Rahmenfarbe: Graukarte", "-", "Fenster zurücksetzen"}));
    EXPECT_EQ(entries(w.styleMenu),
              (QStringList{"StyleSheet free", "StyleSheet 1", "StyleSheet 2", "StyleSheet 3", "StyleSheet 4",
                           "StyleSheet 5", "StyleSheet 6", "StyleSheet 7"}));
    EXPECT_EQ(entries(w.extrasMenu),
              (QStringList{"Stapelverarbeitung...", "RAW-Entwicklung tavrin...", "-", "Einstellungen...", "-",
                           "Undopunkt setzen", "Timeline"}));
    EXPECT_EQ(entries(w.addonMenu), (QStringList{"Addon importieren", "Addon entfernen", "Addon Informationen"}));
    EXPECT_EQ(entries(w.informationMenu), (QStringList{"Tavrin Kelvanis Homepage", "-", "Über Tavrin Kelvanis..."}));
    // Commands no menu offers.
    QList<QAction*> inMenus;
    // actions() does not descend into submenus, so the project and style menus have to be listed
    // beside the menus that hold them.
    for (QMenu* menu : {w.fileMenu, w.projectMenu, w.editMenu, w.viewMenu, w.styleMenu, w.extrasMenu, w.addonMenu,
                        w.informationMenu})
        inMenus += menu->actions();
    for (QAction* action : {w.statisticAct, w.benchmarkAct, w.printResultImageAct, w.panoramaViewAct,
                            w.sequencePlayerAct, w.getUndoAct, w.updatePageAct})
        EXPECT_FALSE(inMenus.contains(action)) << action->text().toStdString();
}

// A main window's own context menu offers the toggle action of each toolbar, so disabling that
// action takes away this way of hiding the bar.
TEST_F(MainWindowTest, ToolbarsStayAtTopOrBottomAndCannotBeHidden)
{
    HDRMainWindow w(-1, QString(), QString());
    for (QToolBar* bar : {w.toolBar, w.toolBarImage}) {
        EXPECT_EQ(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
        EXPECT_FALSE(bar->toggleViewAction()->isEnabled());
        EXPECT_EQ(bar->iconSize(), QSize(32, 32));
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // The allowed areas only limit where a bar can be moved; this checks where it really
        // starts.
        EXPECT_EQ(w.toolBarArea(bar), Qt::TopToolBarArea);
    }
    EXPECT_EQ(w.toolBar->objectName(), QStringLiteral("toolBar"));
    EXPECT_EQ(w.toolBarImage->windowTitle(), QStringLiteral("Bildfunktionen"));
}

TEST_F(MainWindowTest, ShortcutsComeFromTheProgramsSettingsFolder)
{
    QTemporaryDir program;
    QDir().mkpath(program.path() + QStringLiteral("/settings"));
    // The file covers three ways to write a value: key text, the name of a standard key, and
    // Qt::Nothing for no key at all.
    WriteText(program.path() + QStringLiteral("/settings/shortcuts.ini"),
              "[Menu]\nexitAct=Ctrl+Q\nloadImageAct=QKeySequence::Open\nnewProjectAct=Qt::Nothing\n"
              "[Other]\nzoomIn=Ctrl+I\n");
    const QString before = QDir::currentPath();
    // The window looks for settings/shortcuts.ini below the current directory, so the change must
    // come before the constructor. The directory belongs to the whole process and is put back at
    // the end.
    QDir::setCurrent(program.path());
    {
        HDRMainWindow w(-1, QString(), QString());
        EXPECT_EQ(w.exitAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // The standard key differs between platforms, so the expected value is asked from Qt.
        // value(0) yields an empty sequence where a platform has no binding, instead of reading
        // past the list.
        EXPECT_EQ(w.loadImageAct->shortcut(), QKeySequence::keyBindings(QKeySequence::Open).value(0));
        EXPECT_TRUE(w.newProjectAct->shortcut().isEmpty());
        ASSERT_NE(w.zoomInShortcut, nullptr);
        EXPECT_EQ(w.zoomInShortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_I));
        // zoomOut has no entry in the file, so no shortcut object is made. A menu command without
        // a key still exists and merely has an empty shortcut, as newProjectAct shows.
        EXPECT_EQ(w.zoomOutShortcut, nullptr);
        EXPECT_EQ(w.m_pShortcutSettings, nullptr) << "the reader lives only while shortcuts are read";
    }
    QDir::setCurrent(before);
}

TEST_F(MainWindowTest, SavedLayoutIsRestoredOverTheDefault)
{
    QDir().mkpath(m_home.userFolder());
    {
        // The first window is destroyed before the second is built, so the two never share the
        // global window pointer and the second can get its state only from the saved file.
        HDRMainWindow w(-1, QString(), QString());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // All three are unchecked by default, so finding them checked later proves the restore.
        // setChecked() also works on disabled actions, which matters because no seam is filled
        // here.
        w.compareWindowAct->setChecked(true);
        w.showHistogramAct->setChecked(true);
        w.frameColorAct->setChecked(true);
        w.saveLoadWindowState(true);
    }
    QSettings saved(m_home.userFolder() + QStringLiteral("window.ini"), QSettings::IniFormat);
    // The exif, info and timeline keys must be there too, although the test never touched those
    // actions: unchecked states are written as well.
    for (const char* key : {"window/geometry", "window/state", "infoact/checked", "infodock/width", "infodock/height",
                            "exifact/checked", "histogramact/checked", "framecoloract/checked",
                            "comparewindowact/checked", "timelinewindowact/checked"})
        EXPECT_TRUE(saved.contains(QLatin1String(key))) << key;
    HDRMainWindow restored(-1, QString(), QString());
    EXPECT_TRUE(restored.compareWindowAct->isChecked());
    EXPECT_TRUE(restored.showHistogramAct->isChecked());
    // Neither set by the test nor among the saved keys above: it has to follow showHistogramAct.
    EXPECT_TRUE(restored.showHistogramMenuAct->isChecked());
    EXPECT_TRUE(restored.frameColorAct->isChecked());
    EXPECT_FALSE(restored.m_pInfoDockWidget->isVisible());
    // Starting counts no reset; the command counts one.
    QSettings statistic(m_home.userFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat);
    EXPECT_EQ(statistic.value(QStringLiteral("m_iWindowsResetted")).toInt(), 0);
    // One trigger must do two things: raise the counter from 0 to 1 and undo the restored layout,
    // seen in the frame colour going off again.
    restored.restoreDefaultWindowStateAct->trigger();
    statistic.sync();
    EXPECT_EQ(QSettings(m_home.userFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("m_iWindowsResetted")).toInt(), 1);
    EXPECT_FALSE(restored.frameColorAct->isChecked()) << "the default frame colour is the grey card";
}

// The ini holds a width but no height, and half a size must not be applied: the dock may not come
// out 333 wide.
TEST_F(MainWindowTest, PresetsDockSizeNeedsBothKeys)
{
    QDir().mkpath(m_home.userFolder());
    WriteText(m_home.userFolder() + QStringLiteral("window.ini"), "[presetsdock]\nwidth=333\n");
    App::WindowSeams().presetsDock = [](HDRMainWindow* window) { return new QDockWidget(window); };
    HDRMainWindow w(-1, QString(), QString());
    EXPECT_NE(w.m_pPresetsDockWidget->width(), 333);
    int width = 0, height = 0;
    w.getScreenThumbnailSize(width, height);
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // Both divisions drop the remainder, and the height starts from the width already cut: a
    // screen 1366 wide gives 273, then 819 / 4 = 204.
    EXPECT_EQ(width, screenWidth / 5);
    EXPECT_EQ(height, width * 3 / 4);
}

// Runs one start per table row, each with a recovery file and its data folder or link in place.
// The question appears inside the window's constructor, which blocks until it is answered, so a
// timer has to click the button.
TEST_F(MainWindowTest, RecoveryProjectIsOfferedOnlyForAStartWithoutAFile)
{
    struct Case {
        const char* name;
        bool interpreter;     // something can open projects
        const char* message;  // start message
        int answer;           // 1 yes, 0 no, -1 no question expected
        // The exact calls expected. A list with one empty string means the interpreter got the
        // empty start message after a "no"; an empty list means it was never called.
        QStringList interpreted;
        // Holds for the recovery file and the data folder alike: they stay together or go
        // together.
        bool filesStay;
        bool dataFolderIsLink = false; // a link to a folder elsewhere stands in the data folder's place
    };
    const QString recovery = m_home.userFolder() + QStringLiteral("Recover.tavrinProject");
    const Case cases[] = {
        {"yes opens it and keeps it until it is saved", true, "", 1, {recovery}, true},
        {"no discards it", true, "", 0, {QString()}, false},
        {"no discards a link in the data folder's place, not what it leads to", true, "", 0, {QString()}, false, true},
        {"a file given: no question", true, "/a.jpg", -1, {"/a.jpg"}, true},
        {"nothing opens projects yet", false, "", -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir elsewhere;
        // A witness outside the user folder: its text must survive each case, above all the one
        // where the data folder is a link to here.
        WriteText(elsewhere.path() + QStringLiteral("/photo.jpg"), "the user's");
        if (c.dataFolderIsLink) {
            // QFile::link() does not replace an existing name, so a folder left by an earlier case
            // has to go first.
            QDir(m_home.userFolder() + QStringLiteral("Recover.tavrindata")).removeRecursively();
            ASSERT_TRUE(QFile::link(elsewhere.path(), m_home.userFolder() + QStringLiteral("Recover.tavrindata")));
        } else {
            QDir().mkpath(m_home.userFolder() + QStringLiteral("Recover.tavrindata"));
            WriteText(m_home.userFolder() + QStringLiteral("Recover.tavrindata/side.bin"), "x");
        }
        WriteText(recovery, "[General]\n");
        QStringList interpreted;
        // The lambda of the previous pass captured that pass's own list, which no longer exists,
        // so the seam is emptied before a case without an interpreter builds its window.
        App::WindowSeams().messageInterpreter = nullptr;
        if (c.interpreter)
            App::WindowSeams().messageInterpreter = [&](HDRMainWindow*, const QString& text) { interpreted << text; };
        int questions = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // The cast gives null when no modal window is open or it is of another kind; the next
            // tick, 20 ms later, looks again. The click closes the box, so one question is counted
            // once.
            auto* box = dynamic_cast<HDRMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++questions;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Automatisch gespeichertes Projekt"));
            (c.answer == 1 ? box->yesButton() : box->noButton())->click();
        });
        // Started before the constructor, whose modal question runs its own event loop; the timer
        // fires in there. Started any later, it would never get a turn.
        answer.start(20);
        HDRMainWindow w(-1, QString::fromLatin1(c.message), QString());
        answer.stop();
        EXPECT_EQ(questions, c.answer < 0 ? 0 : 1);
        EXPECT_EQ(interpreted, c.interpreted);
        EXPECT_EQ(QFile::exists(recovery), c.filesStay);
        // For a link, exists() tells whether its target exists. The folder elsewhere lives until
        // the end of the pass, so false here means that the link itself is gone.
        EXPECT_EQ(QFileInfo(m_home.userFolder() + QStringLiteral("Recover.tavrindata")).exists(), c.filesStay);
        // Only after a "yes" is a recovered project open and still to be saved under a name, so
        // only then is the save command enabled.
        EXPECT_EQ(w.saveProjectAct->isEnabled(), c.answer == 1);
        EXPECT_EQ(ReadText(elsewhere.path() + QStringLiteral("/photo.jpg")), QStringLiteral("the user's"));
    }
}
