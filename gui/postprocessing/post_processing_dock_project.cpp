// The dock's group of a project file, "PostProcessingDock": the expanded state of the
// catalogue groups, the category filter buttons, the state of the assistant panels,
// the engine switches the dock owns and the stencil painter's correction units. The
// operator chain is not part of it.
//
// Keys are written in a fixed order. Reading restores most of them; the tone-mapping
// light and the structure assistant always start afresh, and the magnifier keeps its
// current state. Sliders are stored as relative values (0..1).

#include "engine/core/mp_engine.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QPushButton>

#include <algorithm>

namespace {

// The trailing slash makes this a QSettings group, so key("Radar") becomes
// "PostProcessingDock/Radar". The names passed to key() are the file format itself: SaveProject
// and LoadProject must spell them alike, and a renamed key makes the value in existing projects
// look missing.
const QString kGroup = QStringLiteral("PostProcessingDock/");

// The category filter buttons 1..6 in the order of their keys.
const char* const kCategoryKeys[6] = {"EnhanceButton",  "GeometryButton", "ExposureButton",
                                      "ColorizeButton", "SmoothButton",   "ArtisticButton"};
// The optimizer's tools in the order of their keys (the order of Chain::EOptimizerTool).
const char* const kOptimizerKeys[Chain::eOPT_TOOLS] = {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"};
// Entry 0 belongs to the smoothing slider, entries 1 to 4 to m_apStructureSliders[0] to [3], hence
// the k + 1 where SaveProject writes them.
const char* const kStructureKeys[5] = {"StructureDetectionValueSmooth", "StructureDetectionValue1",
                                       "StructureDetectionValue2", "StructureDetectionValue3",
                                       "StructureDetectionValue4"};
// The painter keeps no units from this number on; a larger stored count is not read further.
constexpr int kStencilLimit = 200;

QString key(const char* name) { return kGroup + QLatin1String(name); }
QString key(const QString& name) { return kGroup + name; }
// Each unit has a subgroup of its own, numbered from 0: the fields of the first one lie under
// "PostProcessingDock/Stencil0/". The colour tone keys, by contrast, count from 1.
QString stencilKey(int n, const char* field) { return kGroup + QStringLiteral("Stencil%1/").arg(n) + QLatin1String(field); }

} // namespace

// Takes the mode from the engine, not from the buttons, so it has to run after
// MP_UI_SetTonemappingMultipleMode, as in LoadProject. A mode other than 1 or 2 shows as daylight,
// which leaves no value without a lit button.
void HDRPostProcessingDockWidget::updateTonemappingModeButtons()
{
    const int mode = MP_UI_GetTonemappingMultipleMode();
    m_pLightDaylightButton->setChecked(mode != 1 && mode != 2);
    m_pLightDuskButton->setChecked(mode == 1);
    m_pLightNightButton->setChecked(mode == 2);
}

// Moves the five sliders without telling anyone: their signals are blocked, so slots connected to
// them do not run. A caller that wants the engine to know the values has to pass them on itself.
// The values are relative, 0 to 1.
void HDRPostProcessingDockWidget::setStructureSliderValues(float smooth, float value1, float value2, float value3,
                                                           float value4)
{
    const float values[5] = {smooth, value1, value2, value3, value4};
    HDRSlider* sliders[5] = {m_pStructureSmoothSlider, m_apStructureSliders[0], m_apStructureSliders[1],
                             m_apStructureSliders[2], m_apStructureSliders[3]};
    for (int i = 0; i < 5; ++i) {
        const QSignalBlocker block(sliders[i]);
        sliders[i]->setValueRelative(values[i]);
    }
}

// Collects the state from three places: most values come from the widgets, the film type's
// pre/post switch and the tone-mapping mode from the engine, and the structure memory, optimizer
// trends and radar position from members. It changes nothing in the dock, so it can run at any
// time once the widgets exist.
void HDRPostProcessingDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    settings->setValue(key("ToneMapping"), m_pTonemappingCollapsible->isExpanded());
    settings->setValue(key("PostProcess"), m_pFilterCollapsible->isExpanded());
    settings->setValue(key("Radar"), m_pRadarCollapsible->isExpanded());
    // The buttons are numbered from 1 and the key table from 0: kCategoryKeys[0] goes with
    // m_apFilterButtons[1]. Button 7, the panorama filter, is not in the table and has its own key
    // below.
    for (int i = 0; i < 6; ++i)
        settings->setValue(key(kCategoryKeys[i]), m_apFilterButtons[i + 1]->isChecked());
    settings->setValue(key("PanoramaButton"), m_apFilterButtons[7]->isChecked());
    // The odd spelling is part of the file format. LoadProject asks for the same string, so a
    // correction on one side alone would lose the setting.
    settings->setValue(key("ParnoramaMode"), m_pPanoramaCheckBox->isChecked());
    settings->setValue(key("RadiusDisplay"), m_pRadiusDisplayButton->isChecked());
    settings->setValue(key("GreyScaleColor"), m_pGreyscaleHueSlider->getValueRelative());
    settings->setValue(key("GreyScaleSaturation"), m_pGreyscaleIntensitySlider->getValueRelative());
    settings->setValue(key("FilmTyp"), m_pFilmTypComboBox->currentIndex());
    settings->setValue(key("FilmTypPrePost"), MP_UI_GetFilmTypPrePost());
    settings->setValue(key("FilmTypIntensitySlider"), m_pFilmTypIntensitySlider->getValueRelative());
    settings->setValue(key("FilmTypGrainingSlider"), m_pFilmTypGrainingSlider->getValueRelative());
    settings->setValue(key("TonemappingMultipleMode"), MP_UI_GetTonemappingMultipleMode());
    settings->setValue(key("TonemappingEdgeProtectExponent"), m_pEdgeProtectSlider->getValueRelative());
    settings->setValue(key("StructureDetectionTyp"), getStructureDetectionType());
    settings->setValue(key(kStructureKeys[0]), m_pStructureSmoothSlider->getValueRelative());
    for (int k = 0; k < 4; ++k)
        settings->setValue(key(kStructureKeys[k + 1]), m_apStructureSliders[k]->getValueRelative());
    // Writes the four remembered slider values of each structure type 0 to 10, 44 keys in all. For
    // t = 2 and k = 0 the key ends in "StructureDetectionRecoverTyp2/Value1": the type counts from
    // 0, the value from 1.
    for (int t = 0; t <= 10; ++t)
        for (int k = 0; k < 4; ++k)
            settings->setValue(key(QStringLiteral("StructureDetectionRecoverTyp%1/Value%2").arg(t).arg(k + 1)),
                               m_afStructureMemory[t][k]);
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        settings->setValue(key(QStringLiteral("Optimizer%1Checked").arg(QLatin1String(kOptimizerKeys[t]))),
                           m_aOptimizerTools[size_t(t)].pButton->isChecked());
    // The trend is stored for unchecked tools too, so a tool that is switched off keeps its
    // setting across a save.
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t)
        settings->setValue(key(QStringLiteral("Optimizer%1Trend").arg(QLatin1String(kOptimizerKeys[t]))),
                           m_aOptimizerTools[size_t(t)].fTrend);
    settings->setValue(key("HSLBlendValue"), m_pHSLBlendSlider->getValueRelative());
    settings->setValue(key("HSLBlendMethod"), m_pHSLBlendComboBox->currentIndex());
    for (int n = 0; n < 8; ++n)
        settings->setValue(key(QStringLiteral("ColorTonesTyp%1").arg(n + 1)), m_pColorTonesTypButtons[n]->isChecked());
    settings->setValue(key("ColorTonesSlider1"), m_pColorTonesOpacitySlider->getValueRelative());
    settings->setValue(key("ColorTonesSlider2"), m_pColorTonesSaturationSlider->getValueRelative());
    settings->setValue(key("ColorTonesSlider3"), m_pColorTonesHueSlider->getValueRelative());
    // Both callbacks are needed, one for the count and one for the data; if either is missing, the
    // project gets a count of 0. The lower bound matters because the count is written as unsigned:
    // -1 would become 4294967295.
    const int stencils = m_host.stencilCount && m_host.stencil ? std::max(0, m_host.stencilCount()) : 0;
    // LoadProject runs its loop by this number. Subgroups left in the same settings by an earlier,
    // longer list are therefore ignored: with a count of 2, an old "Stencil2/" is not read.
    settings->setValue(key("StencilAmount"), unsigned(stencils));
    for (int n = 0; n < stencils; ++n) {
        const SStencilData unit = m_host.stencil(n);
        settings->setValue(stencilKey(n, kStencilKeySrcX), unit.dSrcX);
        settings->setValue(stencilKey(n, kStencilKeySrcY), unit.dSrcY);
        settings->setValue(stencilKey(n, kStencilKeyRadius), unit.fRadius);
        settings->setValue(stencilKey(n, kStencilKeyOpacity), unit.fOpacity);
        settings->setValue(stencilKey(n, kStencilKeyDstX), unit.dDstX);
        settings->setValue(stencilKey(n, kStencilKeyDstY), unit.dDstY);
        settings->setValue(stencilKey(n, kStencilKeyFindBestMatch), unit.bFindBestMatch);
    }
    settings->setValue(key("StencilActive"), m_pStencilActiveButton->isChecked());
    settings->setValue(key("RadarActualX"), m_fRadarX);
    settings->setValue(key("RadarActualY"), m_fRadarY);
    settings->setValue(key("RadarLastX"), m_fRadarLastX);
    settings->setValue(key("RadarLastY"), m_fRadarLastY);
    settings->setValue(key("RadarLocked"), m_bRadarLocked);
    settings->setValue(key("ScaSelectIndex"), m_pColorSpaceComboBox->currentIndex());
}

// Missing keys are treated in two ways. Values read with a default, such as the expanded states
// and filter buttons, fall back to it; values guarded by has() keep what the dock shows now. Where
// signals are blocked, the matching engine, host or update call follows by hand, so a new setting
// needs both halves.
void HDRPostProcessingDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    // Tells a missing key from a stored zero, which toFloat alone cannot: it gives 0.0 for both.
    auto has = [settings](const QString& k) { return settings->contains(k); };
    auto toFloat = [settings](const QString& k) { return settings->value(k).toFloat(); };

    m_pTonemappingCollapsible->setExpanded(settings->value(key("ToneMapping"), false).toBool());
    m_pFilterCollapsible->setExpanded(settings->value(key("PostProcess"), false).toBool());
    // Each category button takes the state the project stored (a missing key: off);
    // a click runs the category filter as the user's click does.
    for (int i = 0; i < 6; ++i) {
        QPushButton* button = m_apFilterButtons[i + 1];
        // A click toggles, so it may only happen when the states differ. If the project says on
        // and the button is already on, a click would switch the category off.
        if (button->isChecked() != settings->value(key(kCategoryKeys[i]), false).toBool())
            button->click();
    }
    // Switching off first gives the click below a known start: it then turns the button on and
    // runs the click handler, even if the button was on before loading. setChecked alone does not
    // emit clicked.
    m_apFilterButtons[7]->setChecked(false);
    if (settings->value(key("PanoramaButton"), false).toBool())
        m_apFilterButtons[7]->click();
    m_pPanoramaCheckBox->setChecked(settings->value(key("ParnoramaMode"), false).toBool());
    // Told to the engine explicitly because a check box signals only a change. If the box already
    // had the stored state, nothing else would bring the engine into line. The radius display
    // below works the same way.
    MP_UI_SetPanoramaMode(m_pPanoramaCheckBox->isChecked() ? 1 : 0);
    m_pRadiusDisplayButton->setChecked(settings->value(key("RadiusDisplay"), false).toBool());
    MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);

    // Greyscale: both values or neither; the preset tiles take the result.
    {
        // Both sliders stay silent until the pair is complete; otherwise a slot on the first could
        // work with the new hue and the old intensity.
        const QSignalBlocker blockHue(m_pGreyscaleHueSlider);
        const QSignalBlocker blockIntensity(m_pGreyscaleIntensitySlider);
        const bool both = has(key("GreyScaleColor")) && has(key("GreyScaleSaturation"));
        // Without a complete pair the hue goes to the middle and the intensity to 0, so a file
        // with only one of the two keys does not mix its value with the previous project's.
        m_pGreyscaleHueSlider->setValueRelative(both ? toFloat(key("GreyScaleColor")) : 0.5f);
        m_pGreyscaleIntensitySlider->setValueRelative(both ? toFloat(key("GreyScaleSaturation")) : 0.0f);
        updateGreyscaleResetButton();
        if (m_host.setGreyScaleFilter)
            m_host.setGreyScaleFilter(m_pGreyscaleHueSlider->getValueRelative(),
                                      m_pGreyscaleIntensitySlider->getValueRelative());
    }

    // Film type: an index outside the list leaves the first entry.
    int filmType = 0;
    {
        const QSignalBlocker block(m_pFilmTypComboBox);
        // Selecting the first entry beforehand makes it the fallback. With 5 entries, a stored 4
        // is taken, while 5 or -1 leaves entry 0; handing such an index to the combo box would
        // leave it with no selection.
        m_pFilmTypComboBox->setCurrentIndex(0);
        const int index = settings->value(key("FilmTyp")).toInt();
        if (has(key("FilmTyp")) && index >= 0 && index < m_pFilmTypComboBox->count())
            m_pFilmTypComboBox->setCurrentIndex(index);
        // Fetched after the combo box has its final entry, since all that follows goes by this id:
        // the preset tiles, the grain default and the visibility of the sliders. Id 0 counts as no
        // film type, which disables the reset button and hides both sliders.
        filmType = getFilmTypeId();
        if (m_host.setPresetsFilmType)
            m_host.setPresetsFilmType(filmType);
        m_pFilmTypResetButton->setEnabled(filmType != 0);
    }
    {
        const QSignalBlocker block(m_pFilmTypGrainingSlider);
        const float grain =
            filmType >= 0 && filmType < m_vFilmTypes.size() ? m_vFilmTypes[filmType].grainstrength : 0.0f;
        // The film's own grain becomes the default and the current value, with 0 for an id outside
        // m_vFilmTypes. This has to come before the stored grain is read below, because
        // resetToDefault would overwrite it.
        m_pFilmTypGrainingSlider->setDefaultValueRelative(grain);
        m_pFilmTypGrainingSlider->resetToDefault();
    }
    if (has(key("FilmTypIntensitySlider"))) {
        const QSignalBlocker block(m_pFilmTypIntensitySlider);
        m_pFilmTypIntensitySlider->setValueRelative(toFloat(key("FilmTypIntensitySlider")));
    }
    if (has(key("FilmTypGrainingSlider"))) {
        const QSignalBlocker block(m_pFilmTypGrainingSlider);
        m_pFilmTypGrainingSlider->setValueRelative(toFloat(key("FilmTypGrainingSlider")));
    }
    m_pFilmTypIntensitySlider->setVisible(filmType != 0);
    m_pFilmTypGrainingSlider->setVisible(filmType != 0);

    // The tone-mapping light always starts from its first mode and default detail protection.
    MP_UI_SetTonemappingMultipleMode(0);
    {
        const QSignalBlocker block(m_pEdgeProtectSlider);
        m_pEdgeProtectSlider->resetToDefault();
    }
    // Reads the mode back from the engine, so it must follow the call that sets it to 0.
    updateTonemappingModeButtons();
    // The blocked slider did not report its reset, so the engine gets the value here.
    MP_UI_SetTMEdgeProtect(m_pEdgeProtectSlider->getValueRelative());

    // A missing key means 1, which lights the post button. Other numbers are pulled into the
    // range: 7 becomes 1, -3 becomes 0. The buttons are then set from the engine's answer, not
    // from the file.
    const int prePost = has(key("FilmTypPrePost")) ? settings->value(key("FilmTypPrePost")).toInt() : 1;
    MP_UI_SetFilmTypPrePost(std::clamp(prePost, 0, 1));
    {
        const QSignalBlocker blockPre(m_pFilmTypPreButton);
        const QSignalBlocker blockPost(m_pFilmTypPostButton);
        m_pFilmTypPreButton->setChecked(MP_UI_GetFilmTypPrePost() == 0);
        m_pFilmTypPostButton->setChecked(MP_UI_GetFilmTypPrePost() != 0);
    }

    // The structure assistant always starts without a type.
    setStructureDetectionType(0);
    // Comes after the type is set, so these positions stand whatever the change of type did to the
    // sliders.
    setStructureSliderValues(0.25f, 1.0f, 1.0f, 1.0f, 1.0f);

    // The trends are loaded before the tool buttons because setChecked is not blocked below: a
    // slot that runs on it already finds the new trends. The sliders and the all-buttons are
    // refreshed once, after both loops.
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t) {
        const QString k = key(QStringLiteral("Optimizer%1Trend").arg(QLatin1String(kOptimizerKeys[t])));
        if (has(k))
            m_aOptimizerTools[size_t(t)].fTrend = toFloat(k);
    }
    for (int t = 0; t < Chain::eOPT_TOOLS; ++t) {
        const QString k = key(QStringLiteral("Optimizer%1Checked").arg(QLatin1String(kOptimizerKeys[t])));
        if (has(k))
            m_aOptimizerTools[size_t(t)].pButton->setChecked(settings->value(k).toBool());
    }
    updateOptimizerSliders();
    updateOptimizerAllButtons();

    if (has(key("SplittedModeExpertChecked")))
        m_pExpertModeButton->setChecked(settings->value(key("SplittedModeExpertChecked")).toBool());
    if (has(key("SplittedModeFinishChecked")))
        m_pFinishModeButton->setChecked(settings->value(key("SplittedModeFinishChecked")).toBool());
    // Runs after both mode buttons have been handled, so the mode is applied from their final
    // combination.
    applyDockMode();

    if (has(key("HSLBlendValue"))) {
        const QSignalBlocker block(m_pHSLBlendSlider);
        m_pHSLBlendSlider->setValueRelative(toFloat(key("HSLBlendValue")));
    }
    if (has(key("HSLBlendMethod"))) {
        const QSignalBlocker block(m_pHSLBlendComboBox);
        m_pHSLBlendComboBox->setCurrentIndex(settings->value(key("HSLBlendMethod")).toInt());
    }
    // The blocked slider and combo box could not trigger this themselves.
    updateHSLBlendResetButton();

    for (int n = 0; n < 8; ++n) {
        const QString k = key(QStringLiteral("ColorTonesTyp%1").arg(n + 1));
        if (has(k))
            m_pColorTonesTypButtons[n]->setChecked(settings->value(k).toBool());
    }
    // The order must match the keys SaveProject writes: 1 opacity, 2 saturation, 3 hue.
    HDRSlider* toneSliders[3] = {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesHueSlider};
    for (int n = 0; n < 3; ++n) {
        const QString k = key(QStringLiteral("ColorTonesSlider%1").arg(n + 1));
        if (has(k)) {
            const QSignalBlocker block(toneSliders[n]);
            toneSliders[n]->setValueRelative(toFloat(k));
        }
    }
    updateColorTonesControls();

    // Stencil units: each starts from the defaults and takes the fields the file has.
    if (m_host.resetStencils)
        m_host.resetStencils();
    // A stored count of 500 reads 200 units; a missing, zero or negative count reads none. The
    // units of the previous project are already gone by then, cleared by the reset above.
    const int stencils = std::min(settings->value(key("StencilAmount"), 0).toInt(), kStencilLimit);
    for (int n = 0; n < stencils && m_host.setStencil; ++n) {
        // Built anew in each round, so a field missing in one unit takes its default and not the
        // value of the unit before.
        SStencilData unit;
        auto read = [&](const char* field, auto& target) {
            const QString k = stencilKey(n, field);
            if (has(k))
                target = settings->value(k).toFloat();
        };
        read(kStencilKeySrcX, unit.dSrcX);
        read(kStencilKeySrcY, unit.dSrcY);
        read(kStencilKeyRadius, unit.fRadius);
        read(kStencilKeyOpacity, unit.fOpacity);
        read(kStencilKeyDstX, unit.dDstX);
        read(kStencilKeyDstY, unit.dDstY);
        if (has(stencilKey(n, kStencilKeyFindBestMatch)))
            unit.bFindBestMatch = settings->value(stencilKey(n, kStencilKeyFindBestMatch)).toBool();
        m_host.setStencil(unsigned(n), unit);
    }

    if (has(key("StencilActive")))
        m_pStencilActiveButton->setChecked(settings->value(key("StencilActive")).toBool());
    // Sent even when the key is missing, so that the engine follows the button in either case.
    MP_UI_SetStencilActive(m_pStencilActiveButton->isChecked() ? 1 : 0);

    // The colour space goes to the engine and the options window without a re-run.
    if (has(key("ScaSelectIndex"))) {
        {
            const QSignalBlocker block(m_pColorSpaceComboBox);
            m_pColorSpaceComboBox->setCurrentIndex(settings->value(key("ScaSelectIndex")).toInt());
        }
        // Stands in for the combo box's blocked signal. A project without the key leaves the
        // colour space as it is.
        applyColorSpaceMode();
    }

    // Both come last because they refresh the display from the state restored above.
    updateFilterList();
    updateInfoPanel();
}
