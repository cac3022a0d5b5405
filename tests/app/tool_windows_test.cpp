// The free-style selection and the welcome page inside the main window as the program
// builds it.

#include "app/style_resolver.h"
#include "app/tools_hookup.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/tools/benchmark_window.h"
#include "gui/tools/panorama_view.h"
#include "gui/tools/sequence_player.h"
#include "gui/tools/style_select_window.h"
#include "gui/tools/welcome_window.h"
#include "tests/app/main_road.h"

#include <QCheckBox>
#include <QSettings>
#include <QTest>

namespace {

// Fixture for the tests of the tool windows. Each test builds its own main window, reaches a tool
// window by casting one of its members to the concrete class, and stops at once if the cast gives
// null.
class ToolWindowsTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        // The installation has to precede the first HDRMainWindow, and the test bodies build
        // theirs after SetUp, so the members they cast already hold the concrete windows.
        MainRoadTest::SetUp();
        App::InstallToolWindows();
    }
};

} // namespace

TEST_F(ToolWindowsTest, FreeStyleChosenInTheWindowBecomesTheProgramsStyle)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    auto* styles = qobject_cast<HDRStyleSelectWindow*>(window.m_pStyleSelectWindow);
    ASSERT_NE(styles, nullptr);
    ASSERT_TRUE(window.styleSheetFreeAct->isEnabled());
    // Kept to show that the click really changed something: if the picked colour equalled this
    // one, the later comparison would pass even with a confirm that did nothing.
    const int before = window.readStyleColor();
    int chosen = -1;
    // The user picks a colour in the field and confirms, while the window runs modally.
    QTimer::singleShot(200, [&] {
        QTest::mouseClick(styles->m_pColorField, Qt::LeftButton, Qt::NoModifier, QPoint(60, 30));
        // Read before the confirm click, while the choice is still pending. The -1 set above
        // survives only if this callback never ran.
        chosen = styles->m_iPendingColor;
        styles->m_pConfirmButton->click();
    });
    // Does not return until the modal window closes, so the timer is armed beforehand and fires
    // inside the window's own event loop. Without that click the test would hang here.
    window.styleSheetFreeAct->trigger();
    ASSERT_NE(chosen, -1);
    ASSERT_NE(chosen, before);
    EXPECT_EQ(window.readStyleColor(), chosen);
    EXPECT_EQ(window.readStyleCode(), App::kFreeStyleCode);

    // Discarding leaves the style as it was.
    QTimer::singleShot(200, [&] {
        // Another spot than the first click, (300, 120) instead of (60, 30), so a pending colour
        // that slipped through the discard can show up as a change.
        QTest::mouseClick(styles->m_pColorField, Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
        styles->m_pDiscardButton->click();
    });
    window.styleSheetFreeAct->trigger();
    EXPECT_EQ(window.readStyleColor(), chosen);
    window.close();
}

TEST_F(ToolWindowsTest, ResettingTheWindowsShowsTheWelcomePageAgain)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    auto* welcome = qobject_cast<HDRWelcomeWindow*>(window.m_pWelcomeWindow);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->m_strPath, window.m_strUserDataPath);
    // One click toggles the box, so the false expected below relies on it being checked at the
    // start.
    welcome->m_pShowAlwaysCheckBox->click();
    const QString ini = window.m_strUserDataPath + "welcome.ini";
    EXPECT_FALSE(QSettings(ini, QSettings::IniFormat).value("ShowAlways").toBool());
    window.restoreDefaultWindowStateAct->trigger();
    EXPECT_TRUE(welcome->m_pShowAlwaysCheckBox->isChecked());
    // This check proves a stored key, since a missing one would also read as false.
    EXPECT_TRUE(QSettings(ini, QSettings::IniFormat).value("ShowAlways").toBool());
    // The page shows at most once a run, without modality.
    window.showWelcomeWindow();
    EXPECT_TRUE(welcome->isVisible());
    EXPECT_FALSE(welcome->isModal());
    // Closed first, because a page still open from the first call would stay visible whatever the
    // second call does.
    welcome->m_pCloseButton->click();
    window.showWelcomeWindow();
    EXPECT_FALSE(welcome->isVisible());
}

TEST_F(ToolWindowsTest, BenchmarkRunsItsFirstTestFromTheMenuAndEndsOnExit)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    window.show();
    auto* benchmark = qobject_cast<HDRBenchmarkWindow*>(window.m_pBenchmarkWindow);
    ASSERT_NE(benchmark, nullptr);
    ASSERT_TRUE(window.benchmarkAct->isEnabled());
    // The test compares against this starting count, so it does not depend on the counter
    // beginning at zero.
    const int opened = window.m_pStatistic->value("m_iBenchmarkOpened");
    float frames = 0.0f;
    QString report;
    // The user watches for a moment and leaves with the exit button.
    QTimer::singleShot(1500, [&] {
        // Copied while the benchmark is still running, before the exit click ends it; the checks
        // after the trigger use these copies.
        frames = benchmark->m_afTestFrames[1];
        report = benchmark->m_pReportBrowser->toPlainText();
        // For looking at: TK_SHOT_DIR=<folder> leaves a picture of the window there.
        if (!qEnvironmentVariable("TK_SHOT_DIR").isEmpty())
            benchmark->grab().save(qEnvironmentVariable("TK_SHOT_DIR") + "/benchmark_window.png");
        benchmark->m_pExitButton->click();
    });
    window.benchmarkAct->trigger();
    EXPECT_FALSE(benchmark->isVisible());
    EXPECT_GT(frames, 2.0f);
    EXPECT_GT(benchmark->throughput(1), 0.0f);
    // The name is the one given to the main window's constructor above.
    EXPECT_TRUE(report.contains("Debian")) << report.toStdString();
    EXPECT_EQ(window.m_pStatistic->value("m_iBenchmarkOpened"), opened + 1);
    // Leaving must clear the timer pointer, not merely stop the timer.
    EXPECT_EQ(benchmark->m_pTimer, nullptr);
    window.close();
}

TEST_F(ToolWindowsTest, SequencePlayerOpensOnTheLoadedPhotoAndPlaysItsState)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    // Declared before the window, so it is destroyed after it and is still there while the window
    // closes.
    CUserAnswers user;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    auto* player = qobject_cast<CSequencePlayer*>(window.m_pSequencePlayer);
    ASSERT_NE(player, nullptr);
    bool timerRan = false;
    QTimer::singleShot(300, [&] {
        timerRan = player->m_pTimer->isActive();
        if (!qEnvironmentVariable("TK_SHOT_DIR").isEmpty())
            player->grab().save(qEnvironmentVariable("TK_SHOT_DIR") + "/sequence_player.png");
        player->m_pPlayButton->click();
        // Closing straight after Play stops the timer but leaves m_bPlaying set, as the checks
        // below expect; only Reset clears the flag.
        player->m_pCloseButton->click();
    });
    // The action stays disabled (no menu offers it); its slot opens the player.
    window.sequencePlayer();
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(player->m_bPlaying);
    EXPECT_FALSE(player->m_pTimer->isActive());
    // A new project puts the player back to its start.
    player->Reset();
    EXPECT_FALSE(player->m_bPlaying);
    window.close();
}

TEST_F(ToolWindowsTest, PanoramaViewerTurnsAroundTheShownPicture)
{
    QTemporaryDir dir;
    const QString photo = writeCameraJpeg(dir.path() + "/p.jpg", "astronaut.png", 1);
    ASSERT_FALSE(photo.isEmpty());
    CUserAnswers user;
    HDRMainWindow window(-1, photo, QStringLiteral("Debian"));
    window.show();
    auto* viewer = qobject_cast<HDRPanoramaView*>(window.m_pPanoramaView);
    ASSERT_NE(viewer, nullptr);
    bool shown = false;
    float yawSpeed = 0.0f;
    QTimer::singleShot(300, [&] {
        shown = !viewer->m_pViewLabel->pixmap().isNull();
        // A drag to the left of the press point turns the camera.
        QTest::mousePress(viewer->m_pViewArea->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
        // Built by hand to carry a held left button: no button changes during a move, so the first
        // argument is NoButton and the held one goes into the second. From x = 200 to x = 100 the
        // drag is 100 pixels left with no vertical part, and the test expects a positive yaw speed
        // from it.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), viewer->m_pViewArea->mapToGlobal(QPointF(100, 100)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewer->m_pViewArea, &move);
        yawSpeed = viewer->m_fYawSpeed;
        viewer->m_pExitButton->click();
    });
    window.panoramaView();
    EXPECT_TRUE(shown);
    EXPECT_GT(yawSpeed, 0.0f);
    // Unlike the sequence player, whose stopped timer can still be queried after closing, this
    // view must have no timer left.
    EXPECT_EQ(viewer->m_pTimer, nullptr);
    window.close();
}
