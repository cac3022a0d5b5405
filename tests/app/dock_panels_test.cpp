// The post-processing dock's mode row and assistant panels inside the main window as
// the program builds it, with a camera photo open: what each control reaches (the
// chain, the preset tiles' chains, the engine, the options, the result picture), the
// magnifier over the preview, the stencil painter's seam and the hand-back to an
// outside editor.

#include "app/program_seams.h"
#include "tests/app/main_road.h"

#include "engine/core/mp_display_pictures.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/kit_host.h"
#include "io/exchange_send.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/preferences/options_window.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <set>

namespace {

class DockPanelsTest : public ProgramFolderRoadTest {
protected:
    void SetUp() override
    {
        ProgramFolderRoadTest::SetUp();
        m_source = writeCameraJpeg(m_dir.path() + "/Foto.jpg", "coffee.png", 1);
        ASSERT_FALSE(m_source.isEmpty());
    }
    void TearDown() override
    {
        PP_SetStencilPainterOpen(nullptr);
        ProgramFolderRoadTest::TearDown();
    }
    HDRPostProcessingDockWidget* dockOf(HDRMainWindow& window)
    {
        auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
        EXPECT_NE(dock, nullptr);
        return dock;
    }
    QTemporaryDir m_dir;
    QString m_source;
};

std::vector<uint16_t> resultOf(HDRMainWindow& window)
{
    int w = 0, h = 0;
    const auto* p = reinterpret_cast<const uint16_t*>(window.getPostProcessedImageBuffer(w, h));
    return p ? std::vector<uint16_t>(p, p + size_t(w) * size_t(h) * 3) : std::vector<uint16_t>();
}

// Every group name the mode switch knows, with its column (E expert, F finishing;
// P: the parameter stack, shown in the expert mode while the chain has rows).
struct SModeCase {
    const char* group;
    char expert;
    char finishing;
};
const SModeCase kModeCases[] = {
    {"TonemappingCollapsible", '-', '-'}, {"FilterCollapsible", 'S', '-'}, {"ChainGroupBox", 'S', '-'},
    {"ParameterStack", 'P', '-'},         {"InfoGroupBox", 'S', '-'},      {"FilmTypGroupBox", '-', 'S'},
    {"OptimizerGroupBox", '-', 'S'},      {"ColorTonesGroupBox", '-', 'S'}, {"ColorSpaceGroup", '-', 'S'},
    {"HSLBlendGroup", '-', 'S'},          {"StencilGroup", '-', 'S'},      {"GreyscaleGroup", '-', '-'},
    {"LightGroup", '-', '-'},             {"StructureGroup", '-', '-'},    {"WebAnimGroupBox", '-', '-'},
};

// A pointer move without a button held, delivered to the widget.
void hoverTo(QWidget* widget, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A click on the slider's groove at the fraction of its width: the slider jumps there.
void clickGroove(HDRSlider* slider, float fraction)
{
    QSlider* inner = slider->innerSlider();
    const QPoint p(int(float(inner->width() - 1) * fraction), inner->height() / 2);
    QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, p);
}

// Chooses an item of a combo box as a user does: a click opens the list, the arrow
// keys move to the row, Return takes it.
void chooseByMouse(QComboBox* combo, int index)
{
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    const int from = combo->currentIndex();
    for (int i = from; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    for (int i = from; i > index; --i)
        QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

} // namespace

// The visibility table row by row: in each mode exactly the groups it names show. The
// groups of panels this build does not have yet stand in as plain widgets under the
// name the dock gives them, so the whole table is checked.
TEST_F(DockPanelsTest, TheModeSwitchShowsExactlyTheGroupsOfEachMode)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    ASSERT_TRUE(dock->isVisible());
    for (const SModeCase& c : kModeCases)
        if (!dock->group(QLatin1String(c.group))) {
            auto* standIn = new QGroupBox(dock->widget());
            dock->registerGroup(QLatin1String(c.group), standIn);
        }
    // The dock opened in the finishing mode.
    EXPECT_TRUE(dock->m_pFinishModeButton->isChecked());
    EXPECT_FALSE(dock->m_pExpertModeButton->isChecked());
    auto check = [&](bool expert, bool chainHasRows, const std::string& where) {
        for (const SModeCase& c : kModeCases) {
            const char column = expert ? c.expert : c.finishing;
            const bool shown = column == 'S' || (column == 'P' && chainHasRows);
            EXPECT_EQ(dock->group(QLatin1String(c.group))->isVisibleTo(dock), shown) << where << " " << c.group;
        }
        // Never touched by the switch.
        EXPECT_TRUE(dock->m_pRadarCollapsible->isVisibleTo(dock)) << where;
        EXPECT_TRUE(dock->m_pFinishModeButton->isVisibleTo(dock)) << where;
        EXPECT_FALSE(dock->m_pExportLightroomButton->isVisibleTo(dock)) << where;
    };
    dock->applyDockMode();
    check(false, false, "start");

    QSignalSpy edits(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    EXPECT_TRUE(dock->m_pExpertModeButton->isChecked());
    EXPECT_FALSE(dock->m_pFinishModeButton->isChecked());
    check(true, true, "expert, the preset's chain");
    dock->removeAllOperators();
    ASSERT_EQ(dock->chainList()->count(), 0);
    check(true, false, "expert, empty chain");
    // One row in the chain: the page stack shows in the expert mode.
    QListWidgetItem* item = dock->postProcessList()->item(0);
    ASSERT_NE(item, nullptr);
    dock->addNewOperator(item);
    ASSERT_EQ(dock->chainList()->count(), 1);
    dock->applyDockMode();
    check(true, true, "expert, one row");

    QTest::mouseClick(dock->m_pFinishModeButton, Qt::LeftButton);
    check(false, true, "finishing");
    // A click on the checked finishing button keeps it checked and applies its column again.
    dock->group(QStringLiteral("StencilGroup"))->hide();
    QTest::mouseClick(dock->m_pFinishModeButton, Qt::LeftButton);
    EXPECT_TRUE(dock->m_pFinishModeButton->isChecked());
    check(false, true, "finishing again");
    // The information panel's buttons lead back to the finishing mode.
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    dock->finishModeButtonClicked();
    check(false, true, "finishModeButtonClicked");

    // Both flags (a project can set them): the expert column, then the finishing one,
    // which decides every group. Neither: nothing changes.
    dock->m_pExpertModeButton->setChecked(true);
    dock->m_pFinishModeButton->setChecked(true);
    dock->applyDockMode();
    check(false, true, "both flags");
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    dock->m_pExpertModeButton->setChecked(false);
    dock->applyDockMode();
    check(true, true, "neither flag");
    // Switching modes is no edit of the chain (emptying it and adding a row were two).
    EXPECT_EQ(edits.count(), 2);
}

// The greyscale group is hidden; its buttons and sliders, driven through the panel,
// put the filter into the current chain and every preset tile's chain and recalculate.
TEST_F(DockPanelsTest, TheGreyscaleFilterReachesTheCurrentChainAndEveryTile)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    CPostProcessing* chain = dock->currentPostProcessing();
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(g_pPresetsDock, nullptr);
    ASSERT_GT(g_pPresetsDock->presetCount(), 0);
    EXPECT_FALSE(dock->m_pGreyscaleGroup->isVisible());
    EXPECT_FALSE(dock->m_pGreyscaleResetButton->isEnabled());
    // Binding a chain pushed "no filter" into it.
    EXPECT_FLOAT_EQ(chain->m_fGreyScaleColor, 0.5f);
    EXPECT_FLOAT_EQ(chain->m_fGreyScaleSaturation, 0.0f);

    QSignalSpy edits(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    const struct {
        int button; // 0 reset, 1..8 white..violet
        int hue, intensity;
    } cases[] = {{3, 0, 100}, {4, 30, 100}, {5, 60, 100}, {6, 120, 100}, {7, 180, 100},
                 {8, 240, 100}, {9, 300, 100}, {2, 180, 0},  {1, 180, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const int before = edits.count();
        QPushButton* b = c.button == 1 ? dock->m_pGreyscaleResetButton : dock->m_apGreyscaleFilterButtons[c.button - 2];
        b->setEnabled(true);
        b->click();
        EXPECT_EQ(dock->m_pGreyscaleHueSlider->value(), c.hue);
        EXPECT_EQ(dock->m_pGreyscaleIntensitySlider->value(), c.intensity);
        const float h = float(c.hue) / 360.0f, s = float(c.intensity) / 300.0f;
        EXPECT_FLOAT_EQ(chain->m_fGreyScaleColor, h);
        EXPECT_FLOAT_EQ(chain->m_fGreyScaleSaturation, s);
        for (int i = 0; i < g_pPresetsDock->presetCount(); ++i) {
            const CPostProcessing* tile = g_pPresetsDock->getPreset(i)->m_pPostProcessing;
            EXPECT_FLOAT_EQ(tile->m_fGreyScaleColor, h);
            EXPECT_FLOAT_EQ(tile->m_fGreyScaleSaturation, s);
        }
        // Even "no filter" over "no filter" recalculates.
        EXPECT_EQ(edits.count(), before + 1);
        EXPECT_EQ(dock->m_pGreyscaleResetButton->isEnabled(), c.intensity != 0);
    }
    // The reset button's threshold: hue 181 with no intensity counts as a filter.
    dock->m_pGreyscaleHueSlider->setValue(181);
    dock->GreyScaleChanged();
    EXPECT_TRUE(dock->m_pGreyscaleResetButton->isEnabled());
    dock->m_pGreyscaleHueSlider->setValue(180);
    dock->GreyScaleChanged();
    EXPECT_FALSE(dock->m_pGreyscaleResetButton->isEnabled());
}

// The luminance blending panel by mouse: a method alone enables the reset but leaves
// the picture; an intensity blends the picture; the reset brings the picture back.
TEST_F(DockPanelsTest, LuminanceBlendingByMouseChangesThePictureOnlyWithAnIntensity)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.resize(1600, 1000);
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    CPostProcessing* chain = dock->currentPostProcessing();
    ASSERT_NE(chain, nullptr);
    // A chain whose result differs from its source, so that a blend shows.
    chain->m_vOperators.append(entry("MP_calcPixelSepia", {0.8f}));
    chain->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();
    ASSERT_TRUE(dock->m_pHSLBlendGroup->isVisible());
    dock->scrollArea()->ensureWidgetVisible(dock->m_pHSLBlendGroup);
    const std::vector<uint16_t> plain = resultOf(window);
    ASSERT_FALSE(plain.empty());

    QSignalSpy edits(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    chooseByMouse(dock->m_pHSLBlendComboBox, 3);
    EXPECT_EQ(dock->m_pHSLBlendComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->getHSLBlendType(), 3);
    EXPECT_EQ(edits.count(), 1);
    EXPECT_TRUE(dock->m_pHSLBlendResetButton->isEnabled());
    EXPECT_TRUE(resultOf(window) == plain) << "no intensity, no blend";

    clickGroove(dock->m_pHSLBlendSlider, 0.6f);
    EXPECT_GT(dock->getHSLBlendAmount(), 0.3f);
    EXPECT_EQ(edits.count(), 2);
    const std::vector<uint16_t> blended = resultOf(window);
    EXPECT_FALSE(blended == plain) << "the blend changed the picture";

    QTest::mouseClick(dock->m_pHSLBlendResetButton, Qt::LeftButton);
    EXPECT_EQ(dock->m_pHSLBlendComboBox->currentIndex(), 0);
    EXPECT_EQ(dock->m_pHSLBlendSlider->value(), 0);
    EXPECT_FALSE(dock->m_pHSLBlendResetButton->isEnabled());
    EXPECT_EQ(edits.count(), 3);
    EXPECT_TRUE(resultOf(window) == plain);
}

// The light group is hidden: its buttons and the hidden detail slider, driven through
// the panel, write the engine's light mode and detail protection.
TEST_F(DockPanelsTest, TheLightPanelWritesTheEnginesLightModeAndDetailProtection)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    EXPECT_FALSE(dock->m_pLightGroup->isVisible());
    EXPECT_TRUE(dock->m_pEdgeProtectSlider->isHidden());
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 0);
    // Count the tiles' refreshes the panel asks for.
    int refreshes = 0;
    SPPDockHost& host = dock->host();
    const auto refresh = host.refreshPreviews;
    host.refreshPreviews = [&](bool restart) {
        ++refreshes;
        refresh(restart);
    };
    QSignalSpy edits(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    const struct {
        QPushButton* button;
        int mode;
        int newEdits;
    } clicks[] = {{dock->m_pLightDaylightButton, 0, 0}, {dock->m_pLightDuskButton, 1, 1},
                  {dock->m_pLightNightButton, 2, 1},    {dock->m_pLightDuskButton, 1, 1},
                  {dock->m_pLightDuskButton, 1, 0},     {dock->m_pLightDaylightButton, 0, 1}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.mode);
        const int before = edits.count();
        const int refreshesBefore = refreshes;
        c.button->click();
        EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), c.mode);
        EXPECT_TRUE(c.button->isChecked());
        int checked = 0;
        for (QPushButton* b : {dock->m_pLightDaylightButton, dock->m_pLightDuskButton, dock->m_pLightNightButton})
            checked += b->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(edits.count(), before + c.newEdits);
        EXPECT_EQ(refreshes, refreshesBefore + c.newEdits);
    }
    // The detail slider recalculates the current chain without refreshing the tiles.
    const int refreshesBefore = refreshes;
    dock->m_pEdgeProtectSlider->setValue(60);
    dock->tonemappingEdgeProtectSliderClicked();
    EXPECT_FLOAT_EQ(MP_UI_GetTMEdgeProtectMul(), 0.6f);
    EXPECT_NEAR(MP_UI_GetTMEdgeProtectExp(), 1.0f - 0.7f * std::pow(0.6f, 0.4f), 1e-6f);
    EXPECT_EQ(refreshes, refreshesBefore);
    EXPECT_EQ(edits.count(), 5);
}

// The colour space panel by mouse: the engine's per-pixel flags and the preferences'
// two boxes follow the mode; the preferences never move the combo box.
TEST_F(DockPanelsTest, TheColourSpaceModeMovesTheEngineFlagsAndTheOptionsNotTheOtherWay)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.resize(1600, 1000);
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    ASSERT_NE(g_pOptionsWindow, nullptr);
    ASSERT_TRUE(dock->m_pColorSpaceGroup->isVisible());
    // The first start's preferences hold the averaged weights.
    EXPECT_EQ(dock->m_pColorSpaceComboBox->currentIndex(), 1);
    EXPECT_FALSE(dock->m_pColorSpaceShowButton->isVisible());
    dock->scrollArea()->ensureWidgetVisible(dock->m_pColorSpaceGroup);
    QSignalSpy edits(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    const struct {
        int index;
        int flags;
        bool automatic, perPixel;
    } cases[] = {{2, 4641, true, true}, {0, 0, false, false}, {1, 0, true, false}, {2, 0x1221, true, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        chooseByMouse(dock->m_pColorSpaceComboBox, c.index);
        EXPECT_EQ(MP_UI_GetLuminancePerPixel(), c.flags);
        EXPECT_EQ(g_pOptionsWindow->m_pLuminanceAutoCheckBox->isChecked(), c.automatic);
        EXPECT_EQ(g_pOptionsWindow->m_pLuminanceAutoPerPixelCheckBox->isChecked(), c.perPixel);
        EXPECT_EQ(edits.count(), ++n);
    }
    // The options do not move the dock's choice; switching SCA off in the options
    // switches the engine's per-pixel flags off, as the options window does.
    g_pOptionsWindow->m_pLuminanceAutoCheckBox->click();
    g_pOptionsWindow->setLuminanceAuto(false, false);
    EXPECT_EQ(dock->m_pColorSpaceComboBox->currentIndex(), 2);
    EXPECT_EQ(MP_UI_GetLuminancePerPixel(), 0);
}

// A second program start keeps the luminance choice the preferences hold.
TEST_F(DockPanelsTest, BuildingTheDockKeepsTheStoredLuminanceChoice)
{
    CUserAnswers user;
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        HDRPostProcessingDockWidget* dock = dockOf(window);
        dock->m_pColorSpaceComboBox->setCurrentIndex(2);
        g_pOptionsWindow->applyClicked();
    }
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    HDRPostProcessingDockWidget* dock = dockOf(window);
    EXPECT_EQ(dock->m_pColorSpaceComboBox->currentIndex(), 2);
    EXPECT_EQ(MP_UI_GetLuminancePerPixel(), 4641);
    EXPECT_TRUE(g_pOptionsWindow->m_pLuminanceAutoPerPixelCheckBox->isChecked());
}

// The structure assistant, driven through its calls as the other windows do: its
// eleven types, the per-type memory, to zero and to full, and the hand-over that
// reaches every preset tile's chain.
TEST_F(DockPanelsTest, TheStructureAssistantRemembersPerTypeAndHandsOverToEveryTile)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    ASSERT_NE(g_pPresetsDock, nullptr);
    ASSERT_GT(g_pPresetsDock->presetCount(), 0);
    EXPECT_FALSE(dock->m_pStructureGroup->isVisible());
    EXPECT_EQ(dock->getStructureDetectionType(), 0);
    EXPECT_FALSE(dock->m_pStructureShowButton->isEnabled());
    for (HDRSlider* s : dock->m_apStructureSliders)
        EXPECT_TRUE(s->isHidden());
    EXPECT_EQ(dock->m_pStructureSmoothSlider->value(), 25);
    auto tile = [](int i) { return g_pPresetsDock->getPreset(i)->m_pPostProcessing; };
    auto expectTiles = [&](int type, std::initializer_list<int> values, std::initializer_list<int> colours) {
        for (int i = 0; i < g_pPresetsDock->presetCount(); ++i) {
            const CPostProcessing* c = tile(i);
            EXPECT_EQ(c->m_iStructureType, type);
            EXPECT_FLOAT_EQ(c->m_fStructureSmoothing, dock->m_pStructureSmoothSlider->getValueRelative());
            int k = 0;
            for (int v : values)
                EXPECT_FLOAT_EQ(c->m_afStructureStrength[k++], float(v) / 100.0f) << "class " << k;
            k = 0;
            for (int colour : colours)
                EXPECT_EQ(c->m_aiStructureColor[k++], colour) << "class " << k;
        }
    };
    QSignalSpy edits(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);

    // Type 1: the landscape's classes, colours and captions, the fourth slider shown.
    dock->m_apStructureTypeButtons[1]->click();
    EXPECT_EQ(dock->getStructureDetectionType(), 1);
    EXPECT_EQ(edits.count(), 1);
    EXPECT_TRUE(dock->m_pStructureShowButton->isEnabled());
    EXPECT_FALSE(dock->m_apStructureSliders[3]->isHidden());
    EXPECT_EQ(dock->m_apStructureSliders[1]->getName(), QStringLiteral("blauer Himmel"));
    expectTiles(1, {100, 100, 100, 100}, {0x1fdf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf});

    // A slider change is stored under type 1 and handed over.
    dock->m_apStructureSliders[0]->setValue(40);
    dock->m_apStructureSliders[2]->setValue(70);
    dock->structureSliderChanged();
    EXPECT_EQ(edits.count(), 2);
    expectTiles(1, {40, 100, 70, 100}, {0x1fdf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf});
    // Type 2 was never used: full on every class; back to 1: its values return.
    dock->m_apStructureTypeButtons[2]->click();
    expectTiles(2, {100, 100, 100, 100}, {0x1f1fdf, 0xdfaf1f, 0xdfdfdf, 0xdf1fdf});
    dock->m_apStructureTypeButtons[1]->click();
    expectTiles(1, {40, 100, 70, 100}, {0x1fdf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf});

    // To zero, then to zero again (nothing), then a click on the selected type undoes it.
    const int before = edits.count();
    dock->m_pStructureToZeroButton->click();
    EXPECT_EQ(edits.count(), before + 1);
    expectTiles(1, {0, 0, 0, 0}, {0x1fdf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf});
    dock->m_pStructureToZeroButton->click();
    EXPECT_EQ(edits.count(), before + 1);
    dock->m_apStructureTypeButtons[1]->click();
    EXPECT_EQ(dock->getStructureDetectionType(), 1);
    EXPECT_EQ(edits.count(), before + 2);
    expectTiles(1, {40, 100, 70, 100}, {0x1fdf1f, 0x1f1fdf, 0xdfdfdf, 0xdf1fdf});
    dock->m_pStructureToFullButton->click();
    dock->m_pStructureToFullButton->click();
    EXPECT_EQ(edits.count(), before + 3);

    // Types 8 to 10 hide the fourth class, which still travels with 0x0f0f0f.
    for (int type : {8, 9, 10}) {
        dock->m_apStructureTypeButtons[type]->click();
        EXPECT_TRUE(dock->m_apStructureSliders[3]->isHidden()) << type;
        EXPECT_EQ(tile(0)->m_aiStructureColor[3], 0x0f0f0f) << type;
        EXPECT_EQ(tile(0)->m_iStructureType, type);
    }
    EXPECT_EQ(tile(0)->m_aiStructureColor[1], 0xdfdf7f);

    // The show button changes neither type nor values; while on, the tiles keep their previews.
    int refreshes = 0;
    SPPDockHost& host = dock->host();
    const auto refresh = host.refreshPreviews;
    host.refreshPreviews = [&](bool restart) {
        ++refreshes;
        refresh(restart);
    };
    dock->m_pStructureShowButton->click();
    EXPECT_TRUE(tile(0)->m_bShowStructure);
    EXPECT_EQ(tile(0)->m_iStructureType, 10);
    EXPECT_EQ(refreshes, 0);
    dock->m_pStructureShowButton->click();
    EXPECT_FALSE(tile(0)->m_bShowStructure);
    EXPECT_EQ(refreshes, 1);

    // The calls of the batch window and the project loader hand nothing over.
    const int edited = edits.count();
    dock->setStructureDetectionType(0);
    EXPECT_EQ(dock->getStructureDetectionType(), 0);
    EXPECT_EQ(dock->m_apStructureSliders[0]->getName(), QStringLiteral("leer"));
    EXPECT_TRUE(dock->m_pStructureSmoothSlider->isHidden());
    EXPECT_EQ(tile(0)->m_iStructureType, 10);
    dock->setStructureDetectionType(11);
    EXPECT_EQ(dock->getStructureDetectionType(), 0);
    for (QPushButton* b : dock->m_apStructureTypeButtons)
        EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(edits.count(), edited);
}

// The export panel shows the one button of the sending application by its exact name.
TEST_F(DockPanelsTest, TheExportButtonOfTheSendingApplicationShowsByExactName)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    const struct {
        const char* name;
        int shown; // 0 none, 1 Lightroom, 2 Photoshop, 3 Photoshop Elements
    } cases[] = {{"Lightroom", 1},  {"Photoshop", 2}, {"Photoshop Elements", 3}, {"photoshop", 0},
                 {"Photoshop ", 0}, {"", 0},          {"none", 0},               {"Lightroom", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dock->showExportButtons(QString::fromUtf8(c.name));
        EXPECT_EQ(dock->m_pExportLightroomButton->isVisible(), c.shown == 1);
        EXPECT_EQ(dock->m_pExportPhotoshopButton->isVisible(), c.shown == 2);
        EXPECT_EQ(dock->m_pExportPhotoshopElementsButton->isVisible(), c.shown == 3);
        const int editorSlot[4] = {-1, 2, 1, 3};
        EXPECT_EQ(Exchange::ExternalEditorForHost(QString::fromUtf8(c.name)), editorSlot[c.shown]);
    }
    EXPECT_EQ(dock->m_pExportPhotoshopButton->text(), QStringLiteral("  Export -> Photoshop"));
    EXPECT_EQ(dock->m_pExportLightroomButton->text(), QStringLiteral("  Export -> Lightroom"));
    QApplication::processEvents();
    EXPECT_EQ(dock->m_pExportLightroomButton->height(), 46);
}

// Each button hands the result to the editor of its application's slot: stand-in
// editor programs in the options' slots receive the exported file.
TEST_F(DockPanelsTest, EachExportButtonSendsTheResultToItsApplicationsEditor)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    ASSERT_NE(g_pOptionsWindow, nullptr);
    // Editor k copies the file it is given to "got<k>" beside it and records the name.
    QStringList received;
    for (int k = 0; k < 4; ++k) {
        const QString script = m_dir.path() + QStringLiteral("/editor%1.sh").arg(k);
        received << m_dir.path() + QStringLiteral("/got%1").arg(k);
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ncp \"$1\" \"%1.part\" && echo \"$1\" > \"%1.name\" && mv \"%1.part\" \"%1\"\n")
                    .arg(received.last())
                    .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        g_pOptionsWindow->m_pExternalEditorEdits[k]->setText(script);
    }
    const struct {
        const char* application;
        QPushButton* button;
        int slot;
    } cases[] = {{"Lightroom", dock->m_pExportLightroomButton, 2},
                 {"Photoshop", dock->m_pExportPhotoshopButton, 1},
                 {"Photoshop Elements", dock->m_pExportPhotoshopElementsButton, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.application);
        // The hand-back ends the project it sent: each case opens the photo again.
        if (!window.m_pExposureSeries)
            window.loadImage(m_source, true);
        ASSERT_TRUE(window.m_pExposureSeries);
        int w = 0, h = 0;
        window.getPostProcessedImageBuffer(w, h);
        // The sending application is the main window's; it shows the dock's button.
        window.setImportApplication(QString::fromUtf8(c.application));
        ASSERT_TRUE(c.button->isVisible());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(g_pOptionsWindow->externalEditorIndex(), c.slot);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(received[c.slot]), 10000);
        // The editor got a real picture of the result's size, under the series' name.
        FIBITMAP* b = readBack(received[c.slot]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(int(FreeImage_GetWidth(b)), w);
        FreeImage_Unload(b);
        QFile name(received[c.slot] + QStringLiteral(".name"));
        ASSERT_TRUE(name.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(name.readAll()).trimmed().endsWith(Exchange::ExportExtension(g_pOptionsWindow->getExportFormatIndex())));
        for (int k = 0; k < 4; ++k)
            if (k != c.slot)
                EXPECT_FALSE(QFileInfo::exists(received[k])) << k;
        QFile::remove(received[c.slot]);
    }
}

// The magnifier shows the loupe of the pixels under the mouse on the preview, follows
// the mouse and stays where it is while locked.
TEST_F(DockPanelsTest, TheMagnifierFollowsTheMouseOverThePreviewAndLocks)
{
    // The German program: its tooltip text names the lock key.
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("hdrkelvanis_de_DE"), (QString::fromUtf8(TK_PROGRAM_FOLDER) + QStringLiteral("/translations"))));
    QCoreApplication::installTranslator(&translator);
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.resize(1600, 1000);
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    ASSERT_TRUE(dock->isVisible());
    Kit::QPreviewLabel* label = Kit::QPreviewLabel::s_pInstance;
    ASSERT_NE(label, nullptr);
    int w = 0, h = 0;
    ASSERT_NE(window.getPostProcessedImageBuffer(w, h), nullptr);
    auto expected = [&](float x, float y, int locked) {
        int hw = 0, hh = 0, pw = 0, ph = 0;
        const RGB48* hdr = window.getHDRImageBuffer(hw, hh);
        const RGB48* processed = window.getPostProcessedImageBuffer(pw, ph);
        QImage image(230, 172, QImage::Format_ARGB32);
        MP_UI_calcLoupe(reinterpret_cast<ARGB32*>(image.bits()), 230, 172, 230, x, y, pw, ph,
                        reinterpret_cast<const uint16_t*>(hdr), reinterpret_cast<const uint16_t*>(processed), 0,
                        locked);
        return image;
    };
    auto shown = [&] { return dock->m_pRadarLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(dock->m_pRadarLabel->size(), QSize(230, 172));
    // Its tooltip names the lock key the program loaded.
    ASSERT_NE(window.magnifierLockShortcut, nullptr);
    ASSERT_FALSE(window.magnifierLockShortcut->key().isEmpty());
    EXPECT_TRUE(dock->m_pRadarCollapsible->toolTip().contains(
            window.magnifierLockShortcut->key().toString(QKeySequence::NativeText)));

    // Over the preview: the magnifier takes the position under the mouse.
    const QPoint at(label->width() / 3, label->height() / 4);
    QEnterEvent enter{QPointF(at), QPointF(at), label->mapToGlobal(QPointF(at))};
    QApplication::sendEvent(label, &enter);
    hoverTo(label, at);
    const float x1 = dock->m_fRadarX, y1 = dock->m_fRadarY;
    EXPECT_GT(x1, 0.0f);
    EXPECT_LT(x1, 0.6f);
    EXPECT_GT(y1, 0.0f);
    EXPECT_LT(y1, 0.5f);
    EXPECT_TRUE(shown() == expected(x1, y1, 0));
    const QImage first = shown();
    hoverTo(label, QPoint(label->width() * 2 / 3, label->height() * 3 / 4));
    EXPECT_GT(dock->m_fRadarX, x1);
    EXPECT_GT(dock->m_fRadarY, y1);
    EXPECT_FALSE(shown() == first);

    // Locked: the mouse no longer moves it; unlocked, it jumps to the last position.
    const float x2 = dock->m_fRadarX, y2 = dock->m_fRadarY;
    ASSERT_TRUE(label->m_bMouseInside);
    dock->OnRadarLock();
    EXPECT_TRUE(dock->m_bRadarLocked);
    EXPECT_TRUE(shown() == expected(x2, y2, 1));
    hoverTo(label, at);
    EXPECT_EQ(dock->m_fRadarX, x2);
    EXPECT_EQ(dock->m_fRadarY, y2);
    dock->OnRadarLock();
    EXPECT_FALSE(dock->m_bRadarLocked);
    EXPECT_FLOAT_EQ(dock->m_fRadarX, x1);
    EXPECT_FLOAT_EQ(dock->m_fRadarY, y1);

    // The top row never moves it; (-1, -1) redraws where it is and is remembered.
    dock->updateRadar(0.3f, 0.0f);
    EXPECT_FLOAT_EQ(dock->m_fRadarX, x1);
    dock->updateRadar(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(dock->m_fRadarX, 0.0f);
    dock->updateRadar(-1.0f, -1.0f);
    EXPECT_FLOAT_EQ(dock->m_fRadarX, 0.0f);
    EXPECT_FLOAT_EQ(dock->m_fRadarLastX, -1.0f);
    dock->OnRadarLock();
    dock->OnRadarLock();
    EXPECT_FLOAT_EQ(dock->m_fRadarX, 0.0f);

    // Without a processed result the label keeps its picture.
    const QImage kept = shown();
    SPPDockHost& host = dock->host();
    const auto processed = host.processedPicture;
    host.processedPicture = [](int&, int&) -> RGB48* { return nullptr; };
    dock->updateRadar(0.9f, 0.9f);
    EXPECT_TRUE(shown() == kept);
    host.processedPicture = processed;

    // Outside the preview the lock shortcut does nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    dock->OnRadarLock();
    EXPECT_FALSE(dock->m_bRadarLocked);
    // A new project empties it and unlocks it.
    dock->clearRadar();
    dock->resetRadar();
    EXPECT_FLOAT_EQ(dock->m_fRadarX, 0.5f);
    EXPECT_FALSE(shown() == first);
}

// The stencil panel: its open button waits for a registered painter; opening computes
// a stencil-free preview for the painter and leaves the stencils applied and the
// preview mode as it was.
TEST_F(DockPanelsTest, TheStencilPanelOpensThePainterOnAStencilFreePreview)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    EXPECT_TRUE(dock->m_pStencilGroup->isVisible());
    EXPECT_TRUE(dock->m_pStencilActiveButton->isChecked());
    // The program registers its painter at start-up; without one the button waits.
    EXPECT_TRUE(dock->m_pStencilOpenButton->isEnabled()) << "the program's painter";
    const PP_StencilPainterOpenFn programs = PP_StencilPainterOpen();
    PP_SetStencilPainterOpen(nullptr);
    EXPECT_FALSE(dock->m_pStencilOpenButton->isEnabled()) << "no painter registered";

    QSignalSpy edits(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    QTest::mouseClick(dock->m_pStencilActiveButton, Qt::LeftButton);
    EXPECT_EQ(MP_UI_GetStencilActive(), 0);
    EXPECT_EQ(edits.count(), 1);

    int opened = 0;
    bool previewWhileOpen = false;
    QSize size;
    PP_SetStencilPainterOpen([&](RGB48* picture, int w, int h) {
        ++opened;
        EXPECT_NE(picture, nullptr);
        size = QSize(w, h);
        previewWhileOpen = CProgramState::instance()->m_bPreviewMode.load();
    });
    EXPECT_TRUE(dock->m_pStencilOpenButton->isEnabled());
    // From full-size mode: a preview for the painter, then back to full size.
    HDRImagePreview* preview = HDRImagePreview::s_pInstance;
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(CProgramState::instance()->m_bPreviewMode.load());
    preview->m_pPreviewModeButton->toggle();
    ASSERT_FALSE(CProgramState::instance()->m_bPreviewMode.load());
    QTest::mouseClick(dock->m_pStencilOpenButton, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(previewWhileOpen);
    EXPECT_FALSE(CProgramState::instance()->m_bPreviewMode.load());
    EXPECT_GT(size.width(), 0);
    EXPECT_TRUE(dock->m_pStencilActiveButton->isChecked());
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);
    // In preview mode: recalculated before opening and after closing.
    preview->m_pPreviewModeButton->toggle();
    ASSERT_TRUE(CProgramState::instance()->m_bPreviewMode.load());
    const int before = edits.count();
    QTest::mouseClick(dock->m_pStencilOpenButton, Qt::LeftButton);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(edits.count(), before + 2);
    EXPECT_TRUE(CProgramState::instance()->m_bPreviewMode.load());
    PP_SetStencilPainterOpen(nullptr);
    EXPECT_FALSE(dock->m_pStencilOpenButton->isEnabled());
    PP_SetStencilPainterOpen(programs);
}

// A look at the groups the dock never shows, and at an export button: shown by hand
// and grabbed (saved when TK_SHOT_DIR names a folder). Every group keeps within its
// 260 pixels and shows its controls whole.
TEST_F(DockPanelsTest, ScreenshotOfTheHiddenGroupsAndAnExportButton)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.resize(1600, 1000);
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    dock->showExportButtons(QStringLiteral("Photoshop Elements"));
    dock->m_apStructureTypeButtons[1]->click();
    for (QWidget* group : {static_cast<QWidget*>(dock->m_pGreyscaleGroup), static_cast<QWidget*>(dock->m_pLightGroup),
                           static_cast<QWidget*>(dock->m_pStructureGroup)})
        group->show();
    dock->m_pEdgeProtectSlider->show();
    QApplication::processEvents();
    for (QGroupBox* group : {dock->m_pGreyscaleGroup, dock->m_pLightGroup, dock->m_pStructureGroup,
                             dock->m_pHSLBlendGroup, dock->m_pColorSpaceGroup, dock->m_pStencilGroup}) {
        SCOPED_TRACE(group->title().toStdString());
        EXPECT_LE(group->width(), 260);
        for (QPushButton* b : group->findChildren<QPushButton*>())
            if (b->isVisible() && !b->text().isEmpty())
                EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->text().toStdString();
    }
    QWidget* content = dock->widget();
    const QPixmap shot = content->grab();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("TK_SHOT_DIR");
    if (!folder.isEmpty())
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dock_hidden_groups.png")));
}

// A position picker's row of button and coordinates stands on the style's box colour
// in the program's dark style, not on a light strip of the system palette.
TEST_F(DockPanelsTest, APickersCoordinateRowTakesTheStylesBoxColour)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = dockOf(window);
    QString hex = GUI::ResolveStyleSheet(QStringLiteral("#STYLE_BOXCOLOR+1")).trimmed();
    if (!hex.startsWith(QLatin1Char('#')))
        hex.prepend(QLatin1Char('#'));
    const QColor box(hex);
    ASSERT_TRUE(box.isValid()) << hex.toStdString();
    auto* picker = new HDRPositionPicker(HDRPositionPicker::ePickPoint, QStringLiteral("Position"), dock->widget());
    picker->show();
    QWidget* row = picker->spinBox(0)->parentWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.windowHandle()));
    const QImage shot = row->grab().toImage();
    // Just right of the button, at the top: nothing there but the row's background
    // (the coordinate's label is right-aligned).
    const int x = picker->positionButton()->geometry().right() + 3;
    ASSERT_LT(x, shot.width());
    EXPECT_EQ(QColor(shot.pixel(x, 1)).rgb(), box.rgb());
    delete picker;
}
