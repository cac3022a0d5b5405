// The HDR-method dock's presets, method choice, smoothing shortcut, fusion mode, HDR
// dynamics, dynamic-range label, de-ghosting mirror and the start-up and new-project
// sequences of the main window.
#include "settings_fixture.h"

#include "engine/core/mp_engine.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include "document/services.h"

#include <cmath>
#include <vector>

namespace {

class DockTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        dock = MakeDock();
    }
    int PresetIndex(const char* name) const { return dock->m_pPresetComboBox->findText(QLatin1String(name)); }
    float Rel(int row, int slot) const { return dock->parameterSlider(row, slot)->getValueRelative(); }
    // The main window's reset at start-up and for every new project (dock signals blocked).
    void ResetAll()
    {
        const bool b = dock->blockSignals(true);
        dock->resetAll();
        dock->blockSignals(b);
    }
    HDROperatorDockWidget* dock = nullptr;
};

} // namespace

TEST_F(DockTest, ConstructionShowsOnlyThePresetBoxWithTwentyOnePresets)
{
    QComboBox* presets = dock->m_pPresetComboBox;
    ASSERT_EQ(presets->count(), 21);
    EXPECT_EQ(presets->itemText(0), QStringLiteral("HDR Preset Durchschintt"));
    EXPECT_EQ(presets->itemText(20), QStringLiteral("HDR Preset linLum sehr weich"));
    // Shown at index 3 without having been applied: row 0 and every default hold.
    EXPECT_EQ(presets->currentIndex(), 3);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
    EXPECT_FLOAT_EQ(Rel(1, 4), 0.5f);
    EXPECT_EQ(dock->m_pFusionComboBox->currentIndex(), 0);
    EXPECT_TRUE(dock->m_pHDRMode2Button->isChecked());
    EXPECT_EQ(dock->height(), 90);
    EXPECT_EQ(g_pOperatorDock, dock);
    EXPECT_FALSE(dock->m_pPresetGroupBox->isHidden());
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             dock->m_pOperatorList, dock->m_pSmoothingGroupBox, dock->m_pParameterGroupBox, dock->m_pHDRMethodGroupBox,
             dock->m_pSigmoidGroupBox, dock->m_pDeGhostGroupBox, dock->m_pDepthmapGroupBox})
        EXPECT_TRUE(hidden->isHidden());
    // The HDR dynamics and de-ghosting widgets start as they are built.
    EXPECT_FLOAT_EQ(dock->getSigmoid(), 0.5f);
    EXPECT_EQ(dock->m_pSigmoidSlider->value(), 0);
    EXPECT_EQ(dock->m_pDeGhostBlendSlider->getDefaultValue(), 100);
    EXPECT_EQ(dock->m_pDeGhostSlider->getDefaultValue(), 50);
    EXPECT_EQ(dock->m_pDepthmapSmoothSlider->value(), 50);
    EXPECT_FALSE(dock->m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_FALSE(dock->m_pSigmoidPreviewLabel->pixmap().isNull());
}

TEST_F(DockTest, PresetsSetMethodAndSlidersAndTellTheMainWindow)
{
    QSignalSpy updated(dock, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(dock, &HDROperatorDockWidget::operatorUpdatedForced);
    // From another method: the method change and the preset each report once.
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset LumDist weich"));
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 2);
    EXPECT_EQ(dock->m_pParameterStack->currentIndex(), 2);
    EXPECT_EQ(dock->parameterSlider(2, 0), nullptr);
    EXPECT_FLOAT_EQ(Rel(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(Rel(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(Rel(2, 3), 0.5f);
    EXPECT_FLOAT_EQ(Rel(2, 4), 0.5f);
    EXPECT_EQ(dock->m_pSmoothingComboBox->currentText(), QStringLiteral("weich"));
    EXPECT_EQ(dock->m_pParameterGroupBox->title(), QStringLiteral("Luminanz Distanz"));
    EXPECT_EQ(dock->m_pSmoothingGroupBox->title(), QStringLiteral("Luminanz Distanz Glättung"));
    EXPECT_EQ(updated.count(), 2);
    // Within the same method: once.
    updated.clear();
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset LumDist scharf"));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(dock->m_pSmoothingComboBox->currentText(), QStringLiteral("scharf"));
    // Slot 4 at 1.0 matches no smoothing entry.
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset Entropie sehr weich"));
    EXPECT_FLOAT_EQ(Rel(1, 4), 1.0f);
    EXPECT_FLOAT_EQ(Rel(1, 2), 0.1f);
    EXPECT_EQ(dock->m_pSmoothingComboBox->currentText(), QStringLiteral("individuell"));
    EXPECT_EQ(forced.count(), 0);
}

TEST_F(DockTest, SmoothingAndMethodChoiceFollowThePresetRules)
{
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset Farbmix weich"));
    ASSERT_EQ(dock->m_pOperatorList->currentRow(), 3);
    QSignalSpy updated(dock, &HDROperatorDockWidget::operatorUpdated);
    // A smoothing choice moves slot 4, leaves the preset box at its first entry
    // without applying it, and keeps the method.
    dock->m_pSmoothingComboBox->setCurrentIndex(4);   // "sehr weich"
    EXPECT_FLOAT_EQ(Rel(3, 4), 0.75f);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 3);
    EXPECT_FLOAT_EQ(Rel(0, 2), 0.0f);   // preset 0 not applied
    EXPECT_EQ(updated.count(), 1);

    // Choosing another method while the preset does not hold applies preset 0.
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset LumEntr scharf"));
    ASSERT_EQ(dock->m_pOperatorList->currentRow(), 4);
    dock->m_pOperatorList->setCurrentRow(5);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
    EXPECT_FLOAT_EQ(Rel(0, 2), 0.2f);
    // Row 0: the smoothing box holds only "individuell" and is disabled.
    EXPECT_FALSE(dock->m_pSmoothingComboBox->isEnabled());
    EXPECT_EQ(dock->m_pSmoothingComboBox->count(), 1);
    EXPECT_EQ(dock->m_pSmoothingComboBox->itemData(0, Qt::UserRole).toFloat(), -1.0f);

    // A slider moved by the user leaves the preset; a double click resets the method.
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset Entropie normal"));
    MoveSlider(dock->parameterSlider(1, 4), 10);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset Entropie normal"));
    dock->parameterSlider(1, 3)->setValueRelative(0.9f);
    updated.clear();
    dock->itemDoubleClicked(dock->m_pOperatorList->item(1));
    EXPECT_FLOAT_EQ(Rel(1, 3), 0.5f);
    EXPECT_FLOAT_EQ(Rel(1, 4), 0.5f);   // the method's default, no longer the preset's 0.25
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_GE(updated.count(), 1);
}

TEST_F(DockTest, StartUpAndNewProjectSequences)
{
    // Start-up: the reset selects row 1, whose default sliders are what preset 3
    // ("Entropie weich") sets, so the box keeps showing it.
    ResetAll();
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->m_pPresetComboBox->currentText(), QStringLiteral("HDR Preset Entropie weich"));
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 1);
    EXPECT_FALSE(dock->isPresetModified());
    // After the user chose another preset, a new project's reset no longer matches it:
    // preset 0 is applied on the way, then the box returns to preset 3.
    dock->m_pPresetComboBox->setCurrentIndex(PresetIndex("HDR Preset LumDist normal"));
    ResetAll();
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
    EXPECT_FLOAT_EQ(Rel(0, 2), 0.2f);
    dock->resetPreset();
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 1);
    EXPECT_FLOAT_EQ(Rel(1, 4), 0.5f);
    EXPECT_FLOAT_EQ(Rel(2, 4), 0.5f);   // the reset put every row back to its defaults
    // A second new project changes no index.
    QSignalSpy updated(dock, &HDROperatorDockWidget::operatorUpdated);
    ResetAll();
    dock->resetPreset();
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 1);
    EXPECT_EQ(updated.count(), 0);
}

TEST_F(DockTest, FusionModeButtonsAndLog)
{
    QSignalSpy forced(dock, &HDROperatorDockWidget::operatorUpdatedForced);
    testing::internal::CaptureStdout();
    dock->m_pHDRMode2Button->click();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fusionComboBoxIndexChanged: 1\n");
    EXPECT_EQ(dock->m_pFusionComboBox->currentIndex(), 1);
    EXPECT_EQ(forced.count(), 1);
    EXPECT_FALSE(dock->m_pFusionMetricComboBox->isHidden());
    EXPECT_FALSE(dock->m_pMetricLabel->isHidden());
    // Again: index stays, the button is checked again, nothing is recalculated.
    dock->m_pHDRMode2Button->click();
    EXPECT_EQ(dock->m_pFusionComboBox->currentIndex(), 1);
    EXPECT_TRUE(dock->m_pHDRMode2Button->isChecked());
    EXPECT_FALSE(dock->m_pHDRMode1Button->isChecked());
    EXPECT_EQ(forced.count(), 1);
    testing::internal::CaptureStdout();
    dock->m_pFusionMetricComboBox->setCurrentIndex(4);
    dock->m_pHDRMode1Button->click();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "fusionMetricComboBoxIndexChanged: 4\nfusionComboBoxIndexChanged: 0\n");
    EXPECT_TRUE(dock->m_pFusionMetricComboBox->isHidden());
    EXPECT_TRUE(dock->m_pHDRMode1Button->isChecked());
    EXPECT_EQ(forced.count(), 3);
}

TEST_F(DockTest, DynamicRangeLabel)
{
    Settings::SSettingsHost& host = Settings::SettingsHost();
    dock->m_pDynamicLabel->setText(QStringLiteral("before"));
    dock->updateDynamicLabel();   // no series: unchanged
    EXPECT_EQ(dock->m_pDynamicLabel->text(), QStringLiteral("before"));
    float range = 1.0f;
    bool preview = false;
    host.hasSeries = [] { return true; };
    host.dynamicRange = [&range] { return range; };
    host.previewViewShown = [&preview] { return preview; };
    struct Case {
        float r;
        const char* text;
    };
    for (const Case& c : {Case{1.0f, "Dynamik: 1:1 ( 1.00 EV)"}, Case{1000.0f, "Dynamik: 1000:1 ( 9.97 EV)"},
                          Case{65535.0f, "Dynamik: 65535:1 (16.00 EV)"}}) {
        range = c.r;
        dock->updateDynamicLabel();
        EXPECT_EQ(dock->m_pDynamicLabel->text(), QLatin1String(c.text));
    }
    preview = true;
    dock->updateDynamicLabel();
    EXPECT_EQ(dock->m_pDynamicLabel->text(), QStringLiteral("Dynamik: nur im Vollbild-Modus"));
}

TEST_F(DockTest, AutomaticSigmoidMeasuresUntilTheResultSettles)
{
    Settings::SSettingsHost& host = Settings::SettingsHost();
    std::vector<std::string> counted;
    host.addStatistic = [&counted](const char* key, double) { counted.emplace_back(key); };
    // Without a result the measured luminance is 0: two passes, slider at its maximum.
    QSignalSpy forced(dock, &HDROperatorDockWidget::operatorUpdatedForced);
    dock->m_pSigmoidOptimalButton->click();
    EXPECT_EQ(forced.count(), 2);
    EXPECT_EQ(dock->m_pSigmoidSlider->value(), 100);

    // A flat grey result whose brightness each recalculation moves: the loop stops
    // when two measurements lie within 0.01.
    const std::vector<uint16_t> levels = {32768, 19661, 19400, 19300};
    std::vector<uint16_t> picture(size_t(8) * 8 * 3);
    int calculations = 0;
    auto fill = [&] {
        std::fill(picture.begin(), picture.end(), levels[size_t(std::min(calculations, 3))]);
    };
    fill();
    host.hdrImageBuffer = [&picture](int& w, int& h) -> const uint16_t* {
        w = h = 8;
        return picture.data();
    };
    QObject::connect(dock, &HDROperatorDockWidget::operatorUpdatedForced, [&] {
        ++calculations;
        fill();
    });
    forced.clear();
    dock->m_pSigmoidDarkButton->click();
    // Measured 0.5, 0.3, 0.296: stops at the third pass.
    EXPECT_EQ(forced.count(), 3);
    HDRSlider expected(nullptr, "", "", "", "%", -100, 100, 10, 1, false, " ", false);
    // The slider ends at the value of the last measurement.
    std::fill(picture.begin(), picture.end(), uint16_t(19400));
    expected.setValueRelative(std::pow(1.0f - MP_UI_GetAverageLuminanceFull(8.0f, 8.0f, picture.data()), 6.0f));
    EXPECT_EQ(dock->m_pSigmoidSlider->value(), expected.value());
    EXPECT_EQ(counted, (std::vector<std::string>{"m_iHDRDynamicOptimalUsed", "m_iHDRDynamicHighUsed"}));
}

TEST_F(DockTest, DeGhostingMirrorsIntoTheRawWindowBeforeRecalculating)
{
    HDRRAWDevelopmentWindow* window = MakeWindow();
    Settings::SSettingsHost& host = Settings::SettingsHost();
    int recalculations = 0, blends = 0;
    bool windowLocalAtRecalc = true;
    host.recalculateDeGhost = [&] {
        ++recalculations;
        windowLocalAtRecalc = window->m_pDeGhostLocalCheckBox->isChecked();
    };
    host.recalculateDeGhostBlend = [&] { ++blends; };
    QSignalSpy updated(dock, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(dock, &HDROperatorDockWidget::operatorUpdatedForced);

    dock->m_pDeGhostLocalCheckBox->setChecked(true);
    dock->m_pDeGhostLocalCheckBox->click();   // unchecks "use local MTB"
    EXPECT_EQ(recalculations, 1);
    EXPECT_FALSE(windowLocalAtRecalc);
    EXPECT_FALSE(dock->m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_FALSE(window->m_pDeGhostLocalComboBox->isEnabled());

    MoveSlider(dock->m_pDeGhostSlider, 80);
    EXPECT_EQ(recalculations, 2);
    EXPECT_EQ(window->m_pDeGhostSlider->value(), 80);
    MoveSlider(dock->m_pDeGhostBlendSlider, 150);
    EXPECT_EQ(blends, 1);
    EXPECT_EQ(window->m_pDeGhostBlendSlider->value(), 150);
    dock->m_pDeGhostLocalComboBox->setCurrentIndex(0);
    dock->m_pDeGhostPanoramaCheckBox->click();
    EXPECT_EQ(recalculations, 4);
    EXPECT_EQ(window->m_pDeGhostLocalComboBox->currentIndex(), 0);
    EXPECT_TRUE(window->m_pDeGhostPanoramaCheckBox->isChecked());
    // The group is hidden: its click only mirrors.
    dock->m_pDeGhostGroupBox->setChecked(false);
    dock->deGhostGroupBoxClicked();
    EXPECT_FALSE(window->m_pDeGhostGroupBox->isChecked());
    EXPECT_EQ(recalculations, 4);
    // None of this is a dock signal of its own.
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(forced.count(), 0);

    // The other direction: the window's values into the dock, without dock slots.
    window->m_pDeGhostGroupBox->setChecked(true);
    window->m_pDeGhostLocalCheckBox->setChecked(true);
    window->m_pDeGhostLocalComboBox->setCurrentIndex(3);
    window->m_pDeGhostBlendSlider->setValueRelative(0.25f);
    window->m_pDeGhostSlider->setValueRelative(0.0f);
    window->m_pDeGhostPanoramaCheckBox->setChecked(false);
    dock->takeDeGhostFromRAWDevelopment();
    EXPECT_TRUE(dock->m_pDeGhostGroupBox->isChecked());
    EXPECT_TRUE(dock->m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_TRUE(dock->m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(dock->m_pDeGhostLocalComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->m_pDeGhostBlendSlider->value(), 50);
    EXPECT_EQ(dock->m_pDeGhostSlider->value(), 1);
    EXPECT_FALSE(dock->m_pDeGhostPanoramaCheckBox->isChecked());
    EXPECT_EQ(recalculations, 4);
}

TEST_F(DockTest, DeGhostingSwitchAsksFirstWhenTheGroupIsShown)
{
    Settings::SSettingsHost& host = Settings::SettingsHost();
    int on = 0, off = 0;
    host.recalculateDeGhost = [&on] { ++on; };
    host.applyDeGhostSettings = [&off] { ++off; };
    dock->m_pDeGhostGroupBox->show();
    dock->show();
    QApplication::processEvents();
    ASSERT_TRUE(dock->m_pDeGhostGroupBox->isVisible());
    // Without safety questions: straight to the recalculation of the new state.
    dock->m_pDeGhostGroupBox->setChecked(false);
    dock->deGhostGroupBoxClicked();
    EXPECT_EQ(off, 1);
    dock->m_pDeGhostGroupBox->setChecked(true);
    dock->deGhostGroupBoxClicked();
    EXPECT_EQ(on, 1);
    // With them: "Nein" puts the check back and recalculates nothing.
    host.safetyPrompts = [] { return true; };
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<HDRMessageBox*>(w))
                box->noButton()->click();
    });
    dock->m_pDeGhostGroupBox->setChecked(false);
    dock->deGhostGroupBoxClicked();
    EXPECT_TRUE(dock->m_pDeGhostGroupBox->isChecked());
    EXPECT_EQ(off, 1);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<HDRMessageBox*>(w))
                box->yesButton()->click();
    });
    dock->m_pDeGhostGroupBox->setChecked(false);
    dock->deGhostGroupBoxClicked();
    EXPECT_FALSE(dock->m_pDeGhostGroupBox->isChecked());
    EXPECT_EQ(off, 2);
}

TEST_F(DockTest, ListTooltipAndSigmoidReachTheDocuments)
{
    dock->listItemEntered(dock->m_pOperatorList->item(1));
    EXPECT_EQ(dock->m_pOperatorList->toolTip(),
              QStringLiteral("<H4><p>tooltip MP_calcPixelFastHDRentropy</p></H4><p></p>"));
    QSignalSpy forced(dock, &HDROperatorDockWidget::operatorUpdatedForced);
    const QImage before = dock->m_pSigmoidPreviewLabel->pixmap().toImage();
    MoveSlider(dock->m_pSigmoidSlider, 60);
    EXPECT_EQ(forced.count(), 1);
    EXPECT_FLOAT_EQ(dock->getSigmoid(), 0.8f);
    EXPECT_FLOAT_EQ(Document::RawDevelopmentSettings().fCompression, 0.8f);
    EXPECT_NE(dock->m_pSigmoidPreviewLabel->pixmap().toImage(), before);
    ResetAll();
    EXPECT_FLOAT_EQ(dock->getSigmoid(), 0.5f);
    EXPECT_EQ(dock->m_pSigmoidPreviewLabel->pixmap().toImage(), before);
    MoveSlider(dock->m_pDepthmapSmoothSlider, 70);
    dock->m_pDepthmapInvertButton->click();
    EXPECT_EQ(forced.count(), 3);
}
