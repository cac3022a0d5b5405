// The main window with the main preview in its central area, showing a real photo:
// pictures of it for a look, fitted and at 1:1.

#include "app/main_window.h"
#include "app/preview_hookup.h"
#include "app/window_seams.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "tests/app/temp_home.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh engine and a private home. The preview hooks are process-wide, so
// TearDown puts default-constructed ones back before the engine exits; otherwise a later test in
// the same process would inherit them.
class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override { MP_UI_Init("/nonexistent/", 2); }
    void TearDown() override
    {
        App::WindowSeams() = App::SWindowSeams();
        HDRImagePreview::host() = SPreviewHost();
        MP_UI_Exit();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the temporary home
    // outlasts the engine.
    CTempHome m_home;
};

} // namespace

TEST_F(PreviewWindowTest, ShowsAPhotoFittedAndAtActualSize)
{
    // Has to run before the window is built, because the checks below expect the preview to be in
    // place straight after construction.
    App::InstallImagePreview();
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian (x86_64 Client)"));
    auto* preview = qobject_cast<HDRImagePreview*>(window.m_pImagePreview);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(HDRImagePreview::s_pInstance, preview);
    EXPECT_EQ(window.centralWidget(), preview);
    // The tools sit in the image toolbar.
    EXPECT_EQ(preview->m_pZoomSlider->parentWidget(), window.toolBarImage);

    QImage photo((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/astronaut.png")));
    ASSERT_FALSE(photo.isNull());
    window.resize(1600, 1000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    preview->show();
    preview->setImage(QPixmap::fromImage(photo));
    preview->fitToScreenAndCheck();
    // Runs the event loop so that pending layout and resize events are handled before the sizes
    // are read.
    QTest::qWait(100);
    // At most, not equal: a photo that keeps its proportions may fill the area in one direction
    // only.
    EXPECT_LE(preview->m_pLabel->width(), preview->m_pScrollArea->width());
    EXPECT_LE(preview->m_pLabel->height(), preview->m_pScrollArea->height());
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/main_window_preview_fit.png")));

    // The zoom shortcut reaches the preview where the shortcut settings made one.
    if (window.zoomInShortcut)
        emit window.zoomInShortcut->activated();
    else
        preview->zoomInClicked();
    // Holds for both branches above: a zoom step by hand has to leave fit mode.
    EXPECT_FALSE(preview->m_pFitButton->isChecked());
    preview->actualSizeClicked();
    preview->m_pExtraToolsButton->setChecked(true);
    QTest::qWait(50);
    // One label pixel per photo pixel, even with the extra tools switched on.
    EXPECT_EQ(preview->m_pLabel->size(), photo.size());
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/main_window_preview_1to1.png")));
    EXPECT_TRUE(window.close());
}
