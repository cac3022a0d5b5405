// The free-style selection's picks and answers, and the welcome page's welcome.ini.

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/tools/style_select_window.h"
#include "gui/tools/welcome_window.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture starts the engine before each free-style test and shuts it down afterwards, so no
// engine state passes from one test to the next. The tests build their window inside the test
// body, so it is destroyed before TearDown runs. The welcome page's test is a plain TEST and runs
// without the engine.
class StyleSelectTest : public ::testing::Test {
protected:
    void SetUp() override { MP_UI_Init("/nonexistent/", 2); }
    void TearDown() override { MP_UI_Exit(); }
};

// Returns an image of its own, so a swatch taken earlier can still be compared after the label has
// been given a new pixmap.
QImage swatchOf(HDRStyleSelectWindow& w) { return w.m_pSwatch->pixmap().toImage(); }

} // namespace

TEST_F(StyleSelectTest, BrightRangeFollowsTheColourAtEveryShow)
{
    HDRStyleSelectWindow window(nullptr);
    struct Case { int colour; bool bright; };
    // 0x7F7F7F and 0x808080 lie one step apart on either side of the switch. The expected state
    // alternates, so a check box left over from the previous show fails the next case.
    for (const Case c : {Case{0x808080, true}, Case{0x7F7F7F, false}, Case{0xFFFFFF, true}, Case{0x000000, false}}) {
        window.setStyle(c.colour, false);
        window.show();
        EXPECT_EQ(window.m_pBrightCheckBox->isChecked(), c.bright) << std::hex << c.colour;
        EXPECT_FALSE(window.m_pRoundCheckBox->isChecked());
        // The marker starts where the field's colour is closest to the style colour.
        float x = 0, y = 0;
        MP_UI_FindStylePickerPosition(400, 100, c.colour, c.bright, &x, &y);
        EXPECT_FLOAT_EQ(window.m_fPickX, x);
        EXPECT_FLOAT_EQ(window.m_fPickY, y);
        // show() does nothing on a visible window, so it has to be closed for the next case to
        // count as a new show.
        window.close();
    }
}

TEST_F(StyleSelectTest, PicksAreClampedAndOnlyConfirmHandsThemBack)
{
    HDRStyleSelectWindow window(nullptr);
    window.setStyle(0x336699, true);
    window.show();
    QSignalSpy picks(window.m_pColorField, &HDRStyleColorLabel::valueSelected);
    // The press alone already emits a pick, and x = 0 comes out as 0.001 instead of 0.
    QTest::mousePress(window.m_pColorField, Qt::LeftButton, Qt::NoModifier, QPoint(0, 75));
    ASSERT_EQ(picks.count(), 1);
    EXPECT_FLOAT_EQ(picks.at(0).at(0).toFloat(), 0.001f);
    // Built by hand because a drag names no button of its own but reports the left one as held. x
    // = 500 is cut to 0.999.
    QMouseEvent drag(QEvent::MouseMove, QPointF(500, 75), window.m_pColorField->mapToGlobal(QPointF(500, 75)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.m_pColorField, &drag);
    QTest::mouseRelease(window.m_pColorField, Qt::LeftButton, Qt::NoModifier, QPoint(500, 75));
    // Still two picks, one from the press and one from the move: the release adds none.
    ASSERT_EQ(picks.count(), 2);
    EXPECT_FLOAT_EQ(picks.at(1).at(0).toFloat(), 0.999f);
    EXPECT_FLOAT_EQ(window.m_fPickX, 0.999f);

    // The bright range changes the colour under the unmoved marker, and the swatch.
    const int dark = window.m_iPendingColor;
    const QImage darkSwatch = swatchOf(window);
    window.m_pBrightCheckBox->click();
    EXPECT_FLOAT_EQ(window.m_fPickX, 0.999f);
    EXPECT_NE(window.m_iPendingColor, dark);
    EXPECT_NE(swatchOf(window), darkSwatch);
    // The pending colour has no alpha while pixel() returns an opaque one, so 0x336699 would have
    // to be compared as 0xFF336699.
    EXPECT_EQ(swatchOf(window).pixel(75, 75), QRgb(unsigned(window.m_iPendingColor) | 0xFF000000u));

    // Clicking the swatch does nothing; discarding keeps the caller's values.
    const int pending = window.m_iPendingColor;
    QTest::mouseClick(window.m_pSwatch, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(window.m_iPendingColor, pending);
    // Round goes from true to false and the colour was picked anew, so both values differ from the
    // caller's when the discard is tested.
    window.m_pRoundCheckBox->click();
    window.m_pDiscardButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.property("m_iColor").toInt(), 0x336699);
    EXPECT_TRUE(window.property("m_bRound").toBool());

    // Confirming hands back the colour under the marker and the round state last clicked.
    window.setStyle(0x336699, true);
    // The round box was left unchecked by the discard. It must be back to true here, or the single
    // click below would not end at false.
    window.show();
    QTest::mouseClick(window.m_pColorField, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    const int chosen = window.m_iPendingColor;
    window.m_pRoundCheckBox->click();
    window.m_pConfirmButton->click();
    EXPECT_EQ(window.property("m_iColor").toInt(), chosen);
    EXPECT_FALSE(window.property("m_bRound").toBool());
}

TEST(WelcomeWindow, ShowAlwaysLivesInWelcomeIni)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    {
        HDRWelcomeWindow window("<h2>Hallo</h2>", folder, nullptr);
        EXPECT_TRUE(window.m_pShowAlwaysCheckBox->isChecked());
        EXPECT_FALSE(QFile::exists(folder + "welcome.ini"));
        EXPECT_EQ(window.m_pTextBrowser->toPlainText(), "Hallo");
        window.show();
        window.m_pCloseButton->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(QFile::exists(folder + "welcome.ini"));
        // The file is read only after this block, so the setting may be written at the click or
        // when the window is destroyed.
        window.m_pShowAlwaysCheckBox->click();
    }
    EXPECT_FALSE(QSettings(folder + "welcome.ini", QSettings::IniFormat).value("ShowAlways").toBool());
    {
        // The main window's own key in the same file stays.
        QSettings(folder + "welcome.ini", QSettings::IniFormat).setValue("Hash", "abc");
        // The temporary QSettings above is destroyed at the end of its statement, which puts Hash
        // into the file before this window opens it.
        HDRWelcomeWindow window("x", folder, nullptr);
        EXPECT_FALSE(window.m_pShowAlwaysCheckBox->isChecked());
        window.resetShowAlways();
        EXPECT_TRUE(window.m_pShowAlwaysCheckBox->isChecked());
    }
    QSettings settings(folder + "welcome.ini", QSettings::IniFormat);
    EXPECT_TRUE(settings.value("ShowAlways").toBool());
    // Hash survives only if the window changes its own key and does not rewrite the whole file.
    EXPECT_EQ(settings.value("Hash").toString(), "abc");
}
