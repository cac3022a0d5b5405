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
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { MP_UI_Init("/nonexistent/", 2); }
    void TearDown() override
    {
        App::WindowSeams() = App::SWindowSeams();
        MP_UI_Exit();
    }
    CTempHome m_home;
};

QString ScreenshotFolder()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.m_pInfoDockWidgetStart->isVisible());
        EXPECT_FALSE(window.m_pInfoDockWidget->isVisible());
        // 80 % of the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(window.width(), static_cast<int>(screen.width() * static_cast<double>(0.8f)));
        EXPECT_EQ(window.height(), static_cast<int>(screen.height() * static_cast<double>(0.8f)));
        QTest::qWait(100);
        window.grab().save(ScreenshotFolder() + QStringLiteral("/main_window.png"));
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(ScreenshotFolder() + QStringLiteral("/main_window_screen.png"));
        EXPECT_TRUE(window.close());
    }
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
    App::WindowSeams().presetsDock = [&](HDRMainWindow* window) {
        made = new QDockWidget(QStringLiteral("Voreinstellungen"), window);
        return made;
    };
    App::WindowSeams().cropWindowSeries = [](HDRMainWindow* window) { return new QWidget(window, Qt::Dialog); };
    App::WindowSeams().messageInterpreter = [&](HDRMainWindow*, const QString& text) { messages << text; };
    HDRMainWindow window(0, QStringLiteral("/a b/c.jpg"), QString());
    ASSERT_EQ(window.m_pPresetsDockWidget, made);
    EXPECT_EQ(made->objectName(), QStringLiteral("m_pPresetsDockWidget"));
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

TEST_F(MainWindowTest, NothingToSaveForARecoveryYet)
{
    HDRMainWindow window(-1, QString(), QString());
    EXPECT_FALSE(window.saveProjectTo(window.getUserDataPath() + QStringLiteral("Recover.tavrinProject")));
    EXPECT_FALSE(QFile::exists(window.getUserDataPath() + QStringLiteral("Recover.tavrinProject")));
}
