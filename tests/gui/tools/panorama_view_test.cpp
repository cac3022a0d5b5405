// The panorama viewer's view size, camera motion, wheel, drags and panorama.ini.

#include "engine/core/mp_engine.h"
#include "gui/kit/global_state.h"
#include "gui/tools/panorama_view.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// The viewer's drag cursor comes from the cursor set the main window fills before it
// builds its windows.
class PanoramaView : public ::testing::Test {
protected:
    void SetUp() override { InitCursors(); }
};

TEST(PanoramaViewSize, ViewSizeFitsTheScreen)
{
    EXPECT_EQ(HDRPanoramaView::ViewSize(1600, 1000), QSize(1280, 640));
    EXPECT_EQ(HDRPanoramaView::ViewSize(1280, 720), QSize(1024, 512));
    EXPECT_EQ(HDRPanoramaView::ViewSize(1280, 400), QSize(768, 384));
}

TEST_F(PanoramaView, CameraMovesWithInertiaAndSettles)
{
    QTemporaryDir dir;
    HDRPanoramaView view(nullptr, dir.path() + "/");
    EXPECT_FLOAT_EQ(view.m_fYaw, -1.57f);
    EXPECT_FLOAT_EQ(view.m_fZoom, 1.3f);
    // After reset the zoom eases to 1 and the yaw keeps turning until the speed decays.
    const float yaw = view.m_fYaw;
    ASSERT_TRUE(view.step(30.0f));
    EXPECT_GT(view.m_fYaw, yaw);
    EXPECT_LT(view.m_fZoom, 1.3f);
    view.m_bRedraw = false;
    int frames = 0;
    while (view.step(30.0f) && frames < 10000)
        ++frames;
    EXPECT_LT(frames, 10000);
    EXPECT_NEAR(view.m_fZoom, 1.0f, 0.01f);
    EXPECT_FALSE(view.step(30.0f)); // settled: nothing to draw

    // Pitch stops at the poles; yaw is not wrapped.
    view.m_fPitchSpeed = 10.0f;
    view.step(30.0f);
    EXPECT_FLOAT_EQ(view.m_fPitch, 1.5707963f);
    EXPECT_FLOAT_EQ(view.m_fPitchSpeed, 0.0f);
    view.m_fYaw = 100.0f;
    view.m_fYawSpeed = 1.0f;
    view.step(30.0f);
    EXPECT_GT(view.m_fYaw, 100.0f);
}

TEST_F(PanoramaView, WheelAndDragsSteerAndEndTheFlight)
{
    QTemporaryDir dir;
    HDRPanoramaView view(nullptr, dir.path() + "/");
    view.m_fZoom = 1.0f;
    view.m_pAutoButton->click();
    EXPECT_TRUE(view.m_bAutomatic);
    view.wheelZoom(120);
    EXPECT_FLOAT_EQ(view.m_fTargetZoom, 1.48f);
    EXPECT_FALSE(view.m_bAutomatic);
    EXPECT_FALSE(view.m_pAutoButton->isChecked());
    view.wheelZoom(-10000);
    EXPECT_FLOAT_EQ(view.m_fTargetZoom, 0.5f);
    view.wheelZoom(100000);
    EXPECT_FLOAT_EQ(view.m_fTargetZoom, 5.0f);

    // Left of and above the press point: positive yaw speed, negative pitch speed.
    view.cursorDrag(150, 75);
    EXPECT_FLOAT_EQ(view.m_fYawSpeed, 0.01f);
    EXPECT_FLOAT_EQ(view.m_fPitchSpeed, -0.01f);
    view.m_pHorizontalButton->click();
    view.m_pVerticalButton->click();
    view.cursorDrag(150, 75);
    EXPECT_FLOAT_EQ(view.m_fYawSpeed, -0.01f);
    EXPECT_FLOAT_EQ(view.m_fPitchSpeed, 0.01f);

    // Both inversions are in panorama.ini and come back into a new viewer.
    QSettings settings(view.settingsFile(), QSettings::IniFormat);
    EXPECT_TRUE(settings.value("mousevertikalinvert").toBool());
    EXPECT_TRUE(settings.value("mousehorizontalinvert").toBool());
    HDRPanoramaView other(nullptr, dir.path() + "/");
    other.loadSettings();
    EXPECT_TRUE(other.m_bMouseVerticalInvert && other.m_pVerticalButton->isChecked());
    EXPECT_TRUE(other.m_bMouseHorizontalInvert && other.m_pHorizontalButton->isChecked());
    // Without the file nothing changes.
    QTemporaryDir empty;
    HDRPanoramaView third(nullptr, empty.path() + "/");
    third.loadSettings();
    EXPECT_FALSE(third.m_bMouseVerticalInvert);
}

TEST_F(PanoramaView, FramesShowTheSourceAsAPanorama)
{
    MP_UI_Init("/nonexistent/", 2);
    std::vector<uint16_t> picture(size_t(512) * 256 * 3);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint16_t((i * 37) & 0xFFFF);
    HDRPanoramaView::s_source = [&] { return SPanoramaSource{picture.data(), 512, 256}; };
    QTemporaryDir dir;
    HDRPanoramaView view(nullptr, dir.path() + "/");
    view.show();
    ASSERT_NE(view.m_pTimer, nullptr);
    EXPECT_FALSE(view.m_pViewLabel->pixmap().isNull());
    EXPECT_EQ(view.m_pViewLabel->pixmap().size(), QSize(view.m_iViewWidth, view.m_iViewHeight));
    EXPECT_GE(view.m_fFramePeriod, 1.0f);
    view.m_pExitButton->click();
    EXPECT_EQ(view.m_pTimer, nullptr);
    HDRPanoramaView::s_source = nullptr;
    MP_UI_Exit();
}
