// The dock's group of a project file, "PostProcessingDock": the expanded state of the
// catalogue groups, the category filter buttons, the panorama and radius switches and
// the engine switches the dock owns. The operator chain is not part of it.
//
// Keys are written in a fixed order; the assistant panels of the dock add theirs at
// the places marked below, in the same order, when they are part of the dock.

#include "engine/core/mp_engine.h"
#include "gui/kit/collapsible.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("PostProcessingDock/");

// The category filter buttons 1..6 in the order of their keys.
const char* const kCategoryKeys[6] = {"EnhanceButton",  "GeometryButton", "ExposureButton",
                                      "ColorizeButton", "SmoothButton",   "ArtisticButton"};

QString key(const char* name) { return kGroup + QLatin1String(name); }

} // namespace

void HDRPostProcessingDockWidget::SaveProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    settings->setValue(key("ToneMapping"), m_pTonemappingCollapsible->isExpanded());
    settings->setValue(key("PostProcess"), m_pFilterCollapsible->isExpanded());
    // Magnifier panel: "Radar".
    for (int i = 0; i < 6; ++i)
        settings->setValue(key(kCategoryKeys[i]), m_apFilterButtons[i + 1]->isChecked());
    settings->setValue(key("PanoramaButton"), m_apFilterButtons[7]->isChecked());
    settings->setValue(key("ParnoramaMode"), m_pPanoramaCheckBox->isChecked());
    settings->setValue(key("RadiusDisplay"), m_pRadiusDisplayButton->isChecked());
    // Greyscale panel: "GreyScaleColor", "GreyScaleSaturation"; film type panel: "FilmTyp".
    settings->setValue(key("FilmTypPrePost"), MP_UI_GetFilmTypPrePost());
    // Film type panel: "FilmTypIntensitySlider", "FilmTypGrainingSlider".
    settings->setValue(key("TonemappingMultipleMode"), MP_UI_GetTonemappingMultipleMode());
    // Light panel: "TonemappingEdgeProtectExponent"; structure assistant: its type, its
    // five sliders and the values it keeps per type; optimizer panel: the five check
    // boxes and trends; luminance blending panel: value and method; colour tones panel:
    // the eight types and three sliders; the stencil painter's units.
    settings->setValue(key("StencilActive"), MP_UI_GetStencilActive() != 0);
    // Magnifier panel: positions and lock; colour space panel: "ScaSelectIndex".
}

void HDRPostProcessingDockWidget::LoadProject(QSettings* settings, const QString& dataFolder)
{
    (void)dataFolder;
    m_pTonemappingCollapsible->setExpanded(settings->value(key("ToneMapping"), false).toBool());
    m_pFilterCollapsible->setExpanded(settings->value(key("PostProcess"), false).toBool());
    // Each category button takes the state the project stored (a missing key: off);
    // a click runs the category filter as the user's click does.
    for (int i = 0; i < 6; ++i) {
        QToolButton* button = m_apFilterButtons[i + 1];
        if (button->isChecked() != settings->value(key(kCategoryKeys[i]), false).toBool())
            button->click();
    }
    m_apFilterButtons[7]->setChecked(false);
    if (settings->value(key("PanoramaButton"), false).toBool())
        m_apFilterButtons[7]->click();
    m_pPanoramaCheckBox->setChecked(settings->value(key("ParnoramaMode"), false).toBool());
    MP_UI_SetPanoramaMode(m_pPanoramaCheckBox->isChecked() ? 1 : 0);
    m_pRadiusDisplayButton->setChecked(settings->value(key("RadiusDisplay"), false).toBool());
    MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);
    // Greyscale and film type panels restore their keys here.
    // The tone-mapping light always starts from its first mode.
    MP_UI_SetTonemappingMultipleMode(0);
    const int prePost = settings->contains(key("FilmTypPrePost")) ? settings->value(key("FilmTypPrePost")).toInt() : 1;
    MP_UI_SetFilmTypPrePost(std::clamp(prePost, 0, 1));
    // Structure assistant, optimizer, luminance blending, colour tones and the stencil
    // painter's units restore theirs here.
    if (settings->contains(key("StencilActive")))
        MP_UI_SetStencilActive(settings->value(key("StencilActive")).toBool() ? 1 : 0);
    // Colour space panel: "ScaSelectIndex".
    updateFilterList();
}
