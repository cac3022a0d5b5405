// The RAW development window: the fresh window, its queries, the button rules, group
// states, confirm and close, the colour-temperature list, bar and number, and the
// snapshot the exposure documents read.
#include "settings_fixture.h"

#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/info_dock.h"
#include "gui/settings/white_balance_widgets.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives a real RAW development window through its widgets and checks three places that must
// agree: the widgets, the settings the documents read, and the ini file or engine switch behind
// them. The base fixture redirects HOME first, so the window built afterwards finds an empty
// settings folder. Tests change widgets with setters or clicks; the difference matters, because
// setters do not emit clicked and so leave the click rules unapplied. The de-ghost panorama switch
// lives in the engine and outlasts a window, so it is cleared before and after each test.
class RawWindowTest : public SettingsTest {
protected:
    // The order matters: the base set-up supplies the temporary home, the switch is cleared, and
    // only then is the window built, so nothing from an earlier test can show up in its defaults.
    void SetUp() override
    {
        SettingsTest::SetUp();
        MP_UI_SetDeGhostPanorama(0);
        window = MakeWindow();
    }
    // Clears the engine switch for whichever test runs next, then lets the base destroy the window
    // and the dock and reset the documents' settings.
    void TearDown() override
    {
        MP_UI_SetDeGhostPanorama(0);
        SettingsTest::TearDown();
    }
    // The bar's colour at a column, as the engine colours a temperature.
    static QRgb Plain(int column)
    {
        // Maps 100 columns onto 15500 K above 1000 K: column 0 is 1000 K, column 50 is 8750 K and
        // column 99 is 16345 K. The channels are truncated, not rounded, because the tests compare
        // whole pixels for equality.
        float r, g, b;
        GetRGBFromTemperatur(1000.0f + float(column) / 100.0f * 15500.0f, &r, &g, &b);
        return qRgb(int(255.0f * r), int(255.0f * g), int(255.0f * b));
    }
    // Gives a picture of the bar at the time of the call; after a temperature change it has to be
    // fetched again to see the new marker.
    QImage Bar() const { return window->m_pWhiteBalanceLabel->pixmap().toImage(); }
    // Borrowed from the base fixture, which owns the window; another MakeWindow call would destroy
    // the object this points to.
    HDRRAWDevelopmentWindow* window = nullptr;
};

} // namespace

TEST_F(RawWindowTest, FreshWindowShowsTwoGroupsAtTheirDefaults)
{
    EXPECT_EQ(g_pRAWDevelopmentWindow, window);
    // The window has not been shown yet, so isVisible would be false for every group. isHidden
    // tells the groups that were hidden on purpose from those that will appear with the window.
    for (QGroupBox* g : {window->m_pColorspaceGroupBox, window->m_pWhiteBalanceGroupBox}) {
        EXPECT_FALSE(g->isHidden());
        EXPECT_FALSE(g->isChecked());
    }
    for (QGroupBox* g : {window->m_pImageTypeGroupBox, window->m_pScaleGroupBox, window->m_pOrientationGroupBox,
                         window->m_pDenoiseGroupBox, window->m_pOptimizeGroupBox, window->m_pAlignmentGroupBox,
                         window->m_pDeGhostGroupBox})
        EXPECT_TRUE(g->isHidden()) << g->title().toStdString();
    EXPECT_EQ(window->m_pColorspaceComboBox->count(), 16);
    EXPECT_EQ(window->m_pColorspaceComboBox->currentText(), QStringLiteral("Colorspace Adobe RGB"));
    EXPECT_EQ(window->m_pWhiteBalanceListWidget->currentRow(), 0);
    // A negative temperature stands for automatic white balance, which is list row 0. The number
    // field cannot express that, so its digits are made transparent instead.
    EXPECT_LT(window->m_fColorTemperature, 0.0f);
    EXPECT_TRUE(window->m_pWhiteBalanceSpinBox->styleSheet().contains("color: transparent;"));
    EXPECT_EQ(window->getImageType(), 0);
    // Quality 0 here means the first button is checked: with no button checked the query would
    // answer 1, as the table in the next test shows.
    EXPECT_EQ(window->getDenoiseQuality(), 0);
    EXPECT_EQ(window->getAlignQuality(), 1);
    // Every default of the hidden groups.
    EXPECT_EQ(window->m_pScaleSpinBox->value(), 100.0);
    EXPECT_EQ(window->m_pScaleComboBox->currentText(), QStringLiteral("O-Spline"));
    EXPECT_EQ(window->m_pDenoiseSlider->value(), 25);
    EXPECT_TRUE(window->m_pDenoiseDarkCheckBox->isChecked());
    EXPECT_TRUE(window->m_pOptimizeExposureCheckBox->isChecked());
    EXPECT_TRUE(window->m_pOptimizeUseSensorDataCheckBox->isChecked());
    EXPECT_EQ(window->m_pAlignmentAccuracySlider->value(), 50);
    EXPECT_EQ(window->m_pAlignmentSearchRadiusSlider->value(), 50);
    EXPECT_EQ(window->m_pDeGhostBlendSlider->value(), 100);
    EXPECT_EQ(window->m_pDeGhostSlider->value(), 50);
    EXPECT_TRUE(window->m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(window->m_pDeGhostLocalComboBox->currentText(), QStringLiteral("Menschen/Tiere"));
    // The local box is checked, yet its method list stays disabled because the de-ghosting group
    // itself is off; both conditions are needed.
    EXPECT_FALSE(window->m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(window->m_pWhiteBalanceListWidget->count(), 15);
    // Row 14 is the hidden entry that becomes current when a temperature comes from the bar or the
    // number field instead of a named light source.
    EXPECT_TRUE(window->m_pWhiteBalanceListWidget->item(14)->isHidden());
    EXPECT_EQ(window->m_pWhiteBalanceListWidget->item(9)->data(Qt::UserRole).toInt(), 5700);
    for (int i : {2, 6, 7})
        EXPECT_TRUE(window->m_pTypButtons[i]->isHidden());
    // The documents hold the same settings.
    const Document::SRawDevelopmentSettings& s = Document::RawDevelopmentSettings();
    // Index 1 is the Adobe RGB entry checked above, and filter 4 below is O-Spline. The choice is
    // handed over even while its group is off; bColorspace carries the on/off state separately.
    EXPECT_EQ(s.iColorspace, 1);
    EXPECT_FALSE(s.bColorspace);
    EXPECT_LT(s.fColorTemperature, 0.0f);
    EXPECT_EQ(s.iScaleFilter, 4);
    EXPECT_TRUE(s.bDeGhostLocal);
}

TEST_F(RawWindowTest, QueriesPickTheStatedButton)
{
    // One row sets both button rows. b4 exists only for alignment, so {false, false, false, true}
    // leaves denoise with nothing checked and its fallback 1, while alignment answers 3. With
    // several checked the highest wins: {true, false, true, true} gives 2 and 3.
    struct Case {
        bool b1, b2, b3, b4;
        int denoise, align;
    };
    // Denoise uses buttons 1..3; alignment 1..4. None checked: high / normal.
    for (const Case& c : {Case{false, false, false, false, 1, 1}, Case{true, false, false, false, 0, 0},
                          Case{true, true, false, false, 1, 1}, Case{true, true, true, false, 2, 2},
                          Case{false, false, false, true, 1, 3}, Case{true, false, true, true, 2, 3}}) {
        // setChecked does not emit clicked, so combinations that a user could not click together
        // stay in place and the queries have to resolve them.
        window->m_pDenoiseQualityButton1->setChecked(c.b1);
        window->m_pDenoiseQualityButton2->setChecked(c.b2);
        window->m_pDenoiseQualityButton3->setChecked(c.b3);
        window->m_pAlignmentQualityButton1->setChecked(c.b1);
        window->m_pAlignmentQualityButton2->setChecked(c.b2);
        window->m_pAlignmentQualityButton3->setChecked(c.b3);
        window->m_pAlignmentQualityButton4->setChecked(c.b4);
        EXPECT_EQ(window->getDenoiseQuality(), c.denoise);
        EXPECT_EQ(window->getAlignQuality(), c.align);
    }
    // A click leaves exactly one quality button of its row checked (the buttons take
    // clicks while their group is switched on).
    window->m_pDenoiseGroupBox->setChecked(true);
    // A checkable group box disables its children while unchecked, and click() does nothing on a
    // disabled button, so both groups must be on before the clicks below.
    window->m_pAlignmentGroupBox->setChecked(true);
    window->m_pDenoiseQualityButton2->click();
    EXPECT_EQ(window->getDenoiseQuality(), 1);
    EXPECT_FALSE(window->m_pDenoiseQualityButton3->isChecked());
    // Button 1 is still checked from the last table row, together with 3 and 4. Quality 0 after
    // two clicks shows that clicking the checked button does not leave the row empty, since an
    // empty row would answer 1.
    window->m_pAlignmentQualityButton1->click();
    window->m_pAlignmentQualityButton1->click();
    EXPECT_EQ(window->getAlignQuality(), 0);
    EXPECT_FALSE(window->m_pAlignmentQualityButton4->isChecked());

    // Picture type: the first checked of several; a click keeps at most one; clicking
    // the checked one leaves none.
    window->m_pTypButtons[4]->setChecked(true);
    // Buttons 4 and 1 are now both checked. The query returns the lowest checked index plus one,
    // so the answer is 2, and 0 is left free to mean no type. The quality rows work the other way
    // round and take the highest.
    window->m_pTypButtons[1]->setChecked(true);
    EXPECT_EQ(window->getImageType(), 2);
    window->m_pTypButtons[8]->click();
    EXPECT_EQ(window->getImageType(), 9);
    EXPECT_FALSE(window->m_pTypButtons[4]->isChecked());
    // Unlike the quality rows, a second click on the checked type button clears it, and the type
    // falls back to 0.
    window->m_pTypButtons[8]->click();
    EXPECT_EQ(window->getImageType(), 0);
}

TEST_F(RawWindowTest, GeneticBoxAndLocalMethodFollowTheirRules)
{
    QCheckBox* genetic = window->m_pAlignmentAlignGeneticCheckBox;
    EXPECT_FALSE(genetic->isEnabled());   // the defaults unchecked the correction boxes
    // The genetic option needs at least one correction box. Zoom enables it, micro details then
    // keeps it enabled when zoom goes off, and it is disabled again once both are off.
    window->m_pAlignmentZoomCheckBox->setChecked(true);
    EXPECT_TRUE(genetic->isEnabled());
    window->m_pAlignmentMicroDetailsCheckBox->setChecked(true);
    window->m_pAlignmentZoomCheckBox->setChecked(false);
    EXPECT_TRUE(genetic->isEnabled());
    window->m_pAlignmentMicroDetailsCheckBox->setChecked(false);
    EXPECT_FALSE(genetic->isEnabled());

    // "use local MTB" alone does not enable the method while de-ghosting is off.
    window->m_pDeGhostLocalCheckBox->setChecked(false);
    window->m_pDeGhostLocalCheckBox->setChecked(true);
    // Called by hand because setChecked on the box emits no click, so the rule would not run by
    // itself.
    window->deGhostLocalClicked();
    EXPECT_FALSE(window->m_pDeGhostLocalComboBox->isEnabled());
    window->m_pDeGhostGroupBox->setChecked(true);
    window->deGhostLocalClicked();
    EXPECT_TRUE(window->m_pDeGhostLocalComboBox->isEnabled());
    // A real click this time: it switches the box off and reaches the rule through the signal,
    // with the group still on, so the box alone decides the result.
    window->m_pDeGhostLocalCheckBox->click();
    EXPECT_FALSE(window->m_pDeGhostLocalComboBox->isEnabled());
}

TEST_F(RawWindowTest, GroupStatesSurviveUncheckingAll)
{
    // A mix of on and off groups; the orientation group is not checkable.
    window->m_pColorspaceGroupBox->setChecked(true);
    window->m_pDenoiseGroupBox->setChecked(true);
    window->m_pAlignmentGroupBox->setChecked(true);
    // The orientation group is in the list although it is not checkable. QGroupBox reports such a
    // group as unchecked, so its state is false before, during and after the round trip.
    QGroupBox* groups[7] = {window->m_pColorspaceGroupBox, window->m_pWhiteBalanceGroupBox,
                            window->m_pOrientationGroupBox, window->m_pDenoiseGroupBox,
                            window->m_pOptimizeGroupBox,   window->m_pAlignmentGroupBox,
                            window->m_pDeGhostGroupBox};
    bool before[7];
    for (int i = 0; i < 7; ++i)
        before[i] = groups[i]->isChecked();
    // Must come before the unchecking, otherwise the states to bring back would all be off.
    window->saveGroupStates();
    window->uncheckAllGroups();
    for (QGroupBox* g : groups)
        EXPECT_FALSE(g->isChecked());
    // Unchecking and restoring have to reach the documents as well as the widgets; bAlignment
    // below shows the same for the way back.
    EXPECT_FALSE(Document::RawDevelopmentSettings().bColorspace);
    window->restoreGroupStates();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(groups[i]->isChecked(), before[i]) << i;
    EXPECT_TRUE(Document::RawDevelopmentSettings().bAlignment);
}

TEST_F(RawWindowTest, ConfirmAndCloseStoreAndMirror)
{
    // The dock has to exist before the window closes, because it receives the de-ghost values at
    // that moment.
    HDROperatorDockWidget* dock = MakeDock();
    QSignalSpy closed(window, &HDRRAWDevelopmentWindow::closed);
    // Closing without confirming: the change is stored and mirrored, not confirmed.
    window->show();
    window->m_pColorspaceComboBox->setCurrentIndex(5);
    // Relative 0 is the lower end of the slider, which is the value 1, not 0; the dock must show
    // that same 1 after closing.
    window->m_pDeGhostSlider->setValueRelative(0.0f);
    window->m_pDeGhostPanoramaCheckBox->setChecked(true);
    window->reject();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->m_bConfirmed);
    // Closing without confirming copies the panorama box to the dock but leaves the engine switch
    // alone. Only the confirm button sets it.
    EXPECT_EQ(MP_UI_GetDeGhostPanorama(), 0);
    EXPECT_EQ(dock->m_pDeGhostSlider->value(), 1);
    EXPECT_TRUE(dock->m_pDeGhostPanoramaCheckBox->isChecked());
    // Opened after the window has closed, so it reads what was stored on disk. The keys are the
    // names of the widget members.
    QSettings file(IniPath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("m_pColorspaceComboBox").toInt(), 5);

    // Showing re-reads the engine's switch; confirming sets it.
    window->show();
    // The box was checked when the window closed, but the engine switch is still 0 and takes
    // precedence on showing.
    EXPECT_FALSE(window->m_pDeGhostPanoramaCheckBox->isChecked());
    window->m_pDeGhostPanoramaCheckBox->setChecked(true);
    window->m_pConfirmButton->click();
    EXPECT_TRUE(window->m_bConfirmed);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(MP_UI_GetDeGhostPanorama(), 1);
    // Confirming emits closed as well, so the count covers both ways out; m_bConfirmed is what
    // tells them apart, and the next show clears it.
    EXPECT_EQ(closed.count(), 2);
    window->show();
    EXPECT_TRUE(window->m_pDeGhostPanoramaCheckBox->isChecked());
    EXPECT_FALSE(window->m_bConfirmed);
    window->reject();
}

TEST_F(RawWindowTest, ColourTemperatureListBarAndNumberStayInStep)
{
    QListWidget* list = window->m_pWhiteBalanceListWidget;
    QSpinBox* number = window->m_pWhiteBalanceSpinBox;
    // Automatic: negative temperature, 1000 with invisible digits, no marker.
    QImage bar = Bar();
    // An assertion, because the pixel reads below use fixed coordinates that have to lie inside
    // the picture.
    ASSERT_EQ(bar.size(), QSize(100, 30));
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(bar.pixel(x, 15), Plain(x)) << x;
    EXPECT_EQ(number->value(), 1000);

    // The widgets take input while white balance is switched on.
    window->m_pWhiteBalanceGroupBox->setChecked(true);
    // "Kerzenschein": 1500 K, digits in the text colour, marker in column 3.
    list->setCurrentRow(1);
    // The marker column comes from (1500 - 1000) / 15500 * 100 = 3.2, truncated to 3.
    EXPECT_FLOAT_EQ(window->m_fColorTemperature, 1500.0f);
    EXPECT_EQ(number->value(), 1500);
    EXPECT_FALSE(number->styleSheet().contains("transparent"));
    bar = Bar();
    float r, g, b;
    // At its own column the marker has the inverse of the bar's colour. The neighbours at 2 and 5
    // are merely changed, while 0 and 6 keep the plain colour, which bounds the marker's width.
    GetRGBFromTemperatur(1000.0f + 3.0f / 100.0f * 15500.0f, &r, &g, &b);
    EXPECT_EQ(bar.pixel(3, 0), qRgb(int(255.0f * (1.0f - r)), int(255.0f * (1.0f - g)), int(255.0f * (1.0f - b))));
    EXPECT_NE(bar.pixel(2, 0), Plain(2));
    EXPECT_NE(bar.pixel(5, 0), Plain(5));
    EXPECT_EQ(bar.pixel(6, 0), Plain(6));
    EXPECT_EQ(bar.pixel(0, 0), Plain(0));
    // The same row again changes nothing.
    QSignalSpy rows(list, &QListWidget::currentRowChanged);
    list->setCurrentRow(1);
    EXPECT_EQ(rows.count(), 0);

    // Clicks on the 260-pixel bar: left edge 1000 K; x = 259 about 16440 K.
    HDRWhiteBalanceLabel* label = window->m_pWhiteBalanceLabel;
    // The expected temperatures depend on this width: each pixel is worth 15500 / 260, about 59.6
    // K, so x = 259 gives 1000 + 15440.4 K and the number field shows 16440.
    ASSERT_EQ(label->width(), 260);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(0, 10));
    EXPECT_FLOAT_EQ(window->m_fColorTemperature, 1000.0f);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(259, 10));
    EXPECT_NEAR(window->m_fColorTemperature, 259.0f / 260.0f * 15500.0f + 1000.0f, 0.01f);
    EXPECT_EQ(number->value(), 16440);
    // A temperature picked on the bar belongs to no named source, so the hidden row becomes
    // current.
    EXPECT_EQ(list->currentRow(), 14);
    EXPECT_NE(Bar().pixel(99, 0), Plain(99));
    EXPECT_TRUE(number->styleSheet().contains("color: black;"));
    // Dragging beyond the right edge stays at 16500 K.
    label->valueSelected(label->kelvinAt(400));
    EXPECT_FLOAT_EQ(window->m_fColorTemperature, 16500.0f);
    EXPECT_EQ(number->value(), 16500);
    // A typed number: bar and hidden row follow.
    list->setCurrentRow(0);
    // The list was put back to automatic first, so row 14 below can only come from this number.
    // The update is called directly, as a value set from code is not typed input.
    number->setValue(4321);
    window->whiteBalanceSpinboxUpdated();
    EXPECT_FLOAT_EQ(window->m_fColorTemperature, 4321.0f);
    EXPECT_EQ(list->currentRow(), 14);
    EXPECT_FLOAT_EQ(Document::RawDevelopmentSettings().fColorTemperature, 4321.0f);
    // The row colours: light sources tinted with their temperature, automatic plain.
    EXPECT_EQ(list->item(0)->background().style(), Qt::NoBrush);
    // Alpha 64 of 255 is about a quarter opaque, a tint over the row's normal background.
    EXPECT_EQ(list->item(13)->background().color().alpha(), 64);
}

TEST_F(RawWindowTest, DefaultsButtonRestoresEverything)
{
    // Each setting is moved away from its default first, across visible and hidden groups, so a
    // control missed by the button would keep its changed value and fail below.
    window->m_pScaleSpinBox->setValue(250);
    window->m_pColorspaceGroupBox->setChecked(true);
    window->m_pColorspaceComboBox->setCurrentIndex(9);
    window->m_pWhiteBalanceListWidget->setCurrentRow(4);
    window->m_pTypButtons[3]->setChecked(true);
    window->m_pDenoiseSlider->setValueRelative(1.0f);
    window->m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(6);
    window->m_pDeGhostGroupBox->setChecked(true);
    window->m_pDefaultButton->click();
    EXPECT_EQ(window->m_pScaleSpinBox->value(), 100.0);
    EXPECT_FALSE(window->m_pColorspaceGroupBox->isChecked());
    EXPECT_EQ(window->m_pColorspaceComboBox->currentIndex(), 1);
    EXPECT_EQ(window->m_pWhiteBalanceListWidget->currentRow(), 0);
    EXPECT_LT(window->m_fColorTemperature, 0.0f);
    EXPECT_EQ(window->getImageType(), 0);
    EXPECT_EQ(window->m_pDenoiseSlider->value(), 25);
    EXPECT_EQ(window->m_pAlignmentReduceArtifactsComboBox->currentIndex(), 0);
    EXPECT_FALSE(window->m_pDeGhostGroupBox->isChecked());
    // The method list must follow the group: de-ghosting was switched on above, and the reset that
    // switches it off has to disable the list too.
    EXPECT_FALSE(window->m_pDeGhostLocalComboBox->isEnabled());
}

TEST_F(RawWindowTest, HelpTextTakesTheInformationDockWhileShown)
{
    // A local dock registered by hand as the shared instance, through which the window finds it.
    HDRInfoDockWidget info(QStringLiteral("Informationen"), nullptr);
    HDRInfoDockWidget::s_pInstance = &info;
    info.setText(QStringLiteral("<p>Belichtungsreihe geladen</p>"));
    info.show();
    window->show();
    // Showing the window replaces the dock's text with the help topic, hides the dock and fills
    // the window's own browser. The earlier text has to be kept meanwhile, since closing puts it
    // back.
    EXPECT_TRUE(info.getText().contains(QStringLiteral("HDRRAWDevelopmentWindow tavrin Topic")));
    EXPECT_TRUE(window->infoBrowser()->toHtml().contains(QStringLiteral("HDRRAWDevelopmentWindow tavrin VERSION_NORMAL")));
    EXPECT_TRUE(info.isHidden());
    window->reject();
    EXPECT_TRUE(info.getText().contains(QStringLiteral("Belichtungsreihe geladen")));
    // The instance pointer must be cleared before the local dock is destroyed. The checks above
    // are EXPECT, which do not leave the test early, so this line is reached even when one fails.
    HDRInfoDockWidget::s_pInstance = nullptr;
}
