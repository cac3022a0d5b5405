// Pictures of the two windows as the user sees them, for people to look at: the
// HDR-method dock with its preset box, and the RAW development window with white
// balance switched on and a light source chosen.
#include "settings_fixture.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPixmap>

namespace {

bool IsFlat(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

TEST_F(SettingsTest, RenderTheDockAndTheRawWindow)
{
    m_main.palette = true;
    HDROperatorDockWidget* dock = MakeDock();
    dock->m_pPresetComboBox->setCurrentIndex(7);
    dock->show();
    QApplication::processEvents();
    const QPixmap dockShot = dock->grab();
    EXPECT_EQ(dockShot.height(), 90);
    EXPECT_FALSE(IsFlat(dockShot.toImage()));
    ASSERT_TRUE(dockShot.save(QString::fromUtf8(TK_TEST_OUTPUT) + QStringLiteral("/hdr_operator_dock.png")));

    HDRRAWDevelopmentWindow* window = MakeWindow();
    window->m_pWhiteBalanceGroupBox->setChecked(true);
    window->m_pColorspaceGroupBox->setChecked(true);
    window->m_pWhiteBalanceListWidget->setCurrentRow(9);
    window->show();
    QApplication::processEvents();
    const QPixmap windowShot = window->grab();
    EXPECT_GT(windowShot.height(), 400);
    EXPECT_FALSE(IsFlat(windowShot.toImage()));
    ASSERT_TRUE(windowShot.save(QString::fromUtf8(TK_TEST_OUTPUT) + QStringLiteral("/raw_development_window.png")));
    window->reject();
}
