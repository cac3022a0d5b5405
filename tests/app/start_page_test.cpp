// What a new user meets before any picture is open, in the main window as the program
// builds it: the start commands in the main toolbar at the very first start, and the
// start page alone (no work-stage docks) at a later start that restores the layout of
// an earlier session.

#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "gui/kit/info_dock.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

class StartPageTest : public ProgramWindowFixture {};

// The toolbar buttons that are on screen, in their order.
QList<QAction*> shownToolbarActions(HDRMainWindow& window)
{
    QList<QAction*> shown;
    for (QAction* action : window.toolBar->actions()) {
        QWidget* button = window.toolBar->widgetForAction(action);
        if (!action->isSeparator() && button && button != window.logoButton && button->isVisible())
            shown << action;
    }
    return shown;
}

// Every dock that belongs to working on a picture, with its name for the message.
std::vector<std::pair<QWidget*, const char*>> workDocks(HDRMainWindow& window)
{
    return {{window.m_pExposureSeriesDock, "exposure dock"},
            {window.m_pHDROperatorDock, "HDR-method dock"},
            {window.m_pPresetsDockWidget, "presets dock"},
            {window.m_pPostProcessingDockWidget, "post-processing dock"},
            {window.m_pExifDock, "EXIF dock"},
            {window.m_pHistogramDock, "histogram dock"},
            {window.m_pCompareDock, "compare dock"},
            {window.m_pTimelineDock, "timeline dock"},
            {window.m_pInfoDockWidget, "information dock"},
            {window.m_pImagePreview, "preview"},
            {window.toolBarImage, "image toolbar"}};
}

void expectStartPage(HDRMainWindow& window)
{
    EXPECT_TRUE(window.toolBar->isVisible());
    EXPECT_TRUE(window.logoButton->isVisible());
    EXPECT_EQ(window.logoButton->size(), QSize(68, 32));
    const QList<QAction*> expected = {window.exposureSeriesBrowseAct, window.loadImageAct, window.openProjectAct,
                                      window.batchProcessingAct, window.example1Act, window.example2Act};
    EXPECT_EQ(shownToolbarActions(window), expected);
    for (const auto& [widget, name] : workDocks(window)) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->isVisible()) << name << " shows on the start page";
    }
    EXPECT_TRUE(window.m_pInfoDockWidgetStart->isVisible());
}

} // namespace

// A fresh home folder: the main toolbar holds the logo, the browser, load, open
// project, batch and the two examples, and its load button opens a picture.
TEST_F(StartPageTest, TheFirstStartOffersTheStartCommandsInTheToolbar)
{
    ASSERT_FALSE(QFileInfo::exists(m_home.userFolder() + QStringLiteral("window.ini")));
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectStartPage(window);

    // The user's click on the toolbar's load button.
    CUserAnswers user;
    user.fileName = photo;
    QWidget* load = window.toolBar->widgetForAction(window.loadImageAct);
    ASSERT_NE(load, nullptr);
    QTest::mouseClick(load, Qt::LeftButton);
    EXPECT_EQ(user.dialogs, 1);
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    EXPECT_TRUE(shownToolbarActions(window).contains(window.saveResultImageAct));
    EXPECT_FALSE(shownToolbarActions(window).contains(window.loadImageAct));
    window.close();
}

// A session that ends with the post-processing docks, the EXIF dock and the timeline
// on screen: the next start without a picture restores that layout's window and
// shows the start page alone, and a picture opened then brings the docks back.
TEST_F(StartPageTest, ALaterStartShowsTheStartPageWithoutTheDocksOfTheLastSession)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + QStringLiteral("/Foto.jpg"), "coffee.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    QRect placed;
    {
        CUserAnswers user;
        user.yes = false;
        HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_NE(window.m_pExposureSeries, nullptr);
        window.showWorkflowDocks(3);
        window.showExifAct->trigger();
        if (window.timelineWindowAct->isEnabled())
            window.timelineWindowAct->trigger();
        else
            window.m_pTimelineDock->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.m_pPresetsDockWidget->isVisible());
        ASSERT_TRUE(window.m_pExifDock->isVisible());
        ASSERT_TRUE(window.m_pTimelineDock->isVisible());
        window.move(window.pos() + QPoint(17, 11));
        placed = window.geometry();
        window.close();
    }
    ASSERT_TRUE(QFileInfo::exists(m_home.userFolder() + QStringLiteral("window.ini")));

    CUserAnswers user;
    user.yes = false;
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // The saved layout is applied: the window has the size it was left with, as far
    // as the screen holds it.
    EXPECT_EQ(window.geometry().size(), placed.size().boundedTo(window.screen()->availableGeometry().size()));
    expectStartPage(window);
    // The start page takes the window's whole width, not a strip beside docks.
    EXPECT_GE(window.m_pInfoDockWidgetStart->width(), window.width() - 20);

    window.loadImage(photo);
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.m_pImagePreview->isVisible());
    EXPECT_TRUE(window.m_pExposureSeriesDock->isVisible() || window.m_pPresetsDockWidget->isVisible());
    EXPECT_TRUE(window.m_pExifDock->isVisible()) << "the EXIF dock the user left open comes back with a picture";
    window.close();
}
