// The greyscale panel ("Grauwandlung"): the colour filter of the black-and-white
// conversion, a hue and an intensity, with eight ready-made filter colours and a
// reset. Both values belong to every chain: they go into every preset tile's chain
// and into the current one.

#include "gui/postprocessing/assistant_panel_util.h"
#include "gui/postprocessing/post_processing_dock.h"

#include "chain/post_processing.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Turns a filter colour into two slider positions and hands them to the chains. A click on one of
// the nine buttons looks up its row in kButtons, moves both sliders and then goes the same way as
// a slider moved by hand, through GreyScaleChanged. The sliders are thus the one place where the
// setting lives; the buttons keep no state of their own. The position of a row in the table ties
// it to its button, so table, creation loop and click handler must keep the same order.
struct SFilterButton {
    const char* icon;
    const char* tooltip;
    // A fraction of the hue slider's 0 to 360 range: 1/12 for orange is 30 degrees, 2/3 for blue
    // is 240.
    float hue;
    // A fraction of the intensity slider's 0 to 300 range, so 0.333 comes to about 100%.
    float intensity;
};
// The reset button first, then the eight filter colours.
const SFilterButton kButtons[9] = {
    {"FarbfilterToDefault", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter Reset"), 0.5f, 0.0f},
    {"Farbfilter_weiss", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter weiss"), 0.5f, 0.0f},
    {"Farbfilter_rot", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter rot"), 0.0f, 0.333f},
    {"Farbfilter_orange", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter orange"), 1.0f / 12.0f,
     0.333f},
    {"Farbfilter_gelb", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter gelb"), 1.0f / 6.0f, 0.333f},
    {"Farbfilter_grun", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter grun"), 1.0f / 3.0f, 0.333f},
    {"Farbfilter_cyan", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter cyan"), 0.5f, 0.333f},
    {"Farbfilter_blau", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter blau"), 2.0f / 3.0f, 0.333f},
    {"Farbfilter_violett", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Farbfilter violett"), 5.0f / 6.0f,
     0.333f},
};

} // namespace

void HDRPostProcessingDockWidget::createGreyscalePanel()
{
    m_pGreyscaleGroup = new QGroupBox(tr("Grauwandlung"), this);
    m_pGreyscaleGroup->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pGreyscaleGroup);
    auto* layout = new QVBoxLayout(m_pGreyscaleGroup);
    registerGroup(QStringLiteral("GreyscaleGroup"), m_pGreyscaleGroup);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    // Index 0 is the reset button and has its own member; indices 1 to 8 land in slots 0 to 7 of
    // the filter array. farbfilterButtonClicked undoes this same shift, so the two loops must
    // change together.
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(m_pGreyscaleGroup);
        b->setIcon(QIcon::fromTheme(QLatin1String(kButtons[i].icon)));
        b->setToolTip(PP::WrapTooltip(tr(kButtons[i].tooltip)));
        b->setFixedSize(18, 18);
        b->setCheckable(false);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::farbfilterButtonClicked);
        row->addWidget(b);
        if (i == 0) {
            m_pGreyscaleResetButton = b;
            // Matches the neutral start of the sliders, hue 0.5 and intensity 0;
            // updateGreyscaleResetButton takes over with the first change.
            b->setEnabled(false);
        } else {
            m_apGreyscaleFilterButtons[i - 1] = b;
        }
    }

    m_pGreyscaleHueSlider =
        new HDRSlider(m_pGreyscaleGroup, tr("Farbton"), tr("-180°"), tr("180°"), QStringLiteral("°"), 0, 360, 10, 1,
                      false,
                      QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, "
                                     "stop:0.66 #0000ff, stop:0.83 #ff00ff, stop:1.0 #ff0000"),
                      false);
    m_pGreyscaleHueSlider->setToolTip(PP::WrapTooltip(tr("tooltip Greyscale Farbton Slider")));
    // No default is set here, unlike for the intensity. The neutral hue of 0.5 is written out
    // again in kButtons and in updateGreyscaleResetButton, and the three must agree.
    m_pGreyscaleHueSlider->setValueRelative(0.5f);
    PP::SetAssistantKeyInterval(m_pGreyscaleHueSlider);

    m_pGreyscaleIntensitySlider =
        new HDRSlider(m_pGreyscaleGroup, tr("Intensität"), tr("schwach"), tr("stark"), QStringLiteral("%"), 0, 300, 10,
                      1, false, QStringLiteral("stop:0 #7f7f7f, stop:1 #ffffff"), false);
    m_pGreyscaleIntensitySlider->setToolTip(PP::WrapTooltip(tr("tooltip Greyscale Intensity Slider")));
    m_pGreyscaleIntensitySlider->setDefaultValueRelative(0.0f);
    m_pGreyscaleIntensitySlider->resetToDefault();
    PP::SetAssistantKeyInterval(m_pGreyscaleIntensitySlider);

    // Both sliders share one handler, which reads the two values afresh, so it does not matter
    // which one moved.
    connect(m_pGreyscaleHueSlider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::GreyScaleChanged);
    connect(m_pGreyscaleIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::GreyScaleChanged);
    layout->addWidget(m_pGreyscaleHueSlider);
    layout->addWidget(m_pGreyscaleIntensitySlider);
    m_pGreyscaleGroup->hide();
}

// Finds the clicked button by comparing the sender with the nine members. Both sliders are set
// first and GreyScaleChanged is called once at the end, so a new colour causes one update with a
// matching pair instead of two, the first with a half-changed setting.
void HDRPostProcessingDockWidget::farbfilterButtonClicked()
{
    QObject* s = sender();
    for (int i = 0; i < 9; ++i) {
        QPushButton* b = i == 0 ? m_pGreyscaleResetButton : m_apGreyscaleFilterButtons[i - 1];
        if (s == b) {
            // Programmatic sets of the sliders report nothing.
            m_pGreyscaleHueSlider->setValueRelative(kButtons[i].hue);
            m_pGreyscaleIntensitySlider->setValueRelative(kButtons[i].intensity);
            break;
        }
    }
    GreyScaleChanged();
}

// The setting counts as neutral only if both values lie within 0.001 of hue 0.5 and intensity 0.
// Cyan has the neutral hue but intensity 0.333, so reset is enabled; white has exactly the neutral
// values and disables it. A hue of 0.2 at intensity 0 still enables it.
void HDRPostProcessingDockWidget::updateGreyscaleResetButton()
{
    const float h = m_pGreyscaleHueSlider->getValueRelative();
    const float s = m_pGreyscaleIntensitySlider->getValueRelative();
    m_pGreyscaleResetButton->setEnabled(!(std::fabs(h - 0.5f) < 0.001f && std::fabs(s) < 0.001f));
}

// The values must reach the chains before assistantChanged is called at the end, so that whatever
// it sets off finds the new filter in place.
void HDRPostProcessingDockWidget::GreyScaleChanged()
{
    updateGreyscaleResetButton();
    const float h = m_pGreyscaleHueSlider->getValueRelative();
    const float s = m_pGreyscaleIntensitySlider->getValueRelative();
    // The hook carries the pair to the chains outside this dock and may be unset.
    if (m_host.setGreyScaleFilter)
        m_host.setGreyScaleFilter(h, s);
    // There may be no current chain yet; the sliders keep the values in that case.
    if (m_pCurrentPostProcessing) {
        m_pCurrentPostProcessing->SetGreyScaleColor(h);
        m_pCurrentPostProcessing->SetGreyScaleSaturation(s);
    }
    assistantChanged(true);
}
