// The colour tones panel: eight toning looks for the whole picture with opacity,
// saturation and hue; the hue gives a pair of tone colours (the hue and its opposite
// on the six-colour hue ring).

#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_panels.h"

#include "engine/operators/colorgrade/colorgrade_fronts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Opacity, saturation and hue (relative) of the reset button and tones 1..8.
const float kTonePresets[9][3] = {{0.0f, 0.0f, 0.0f},     {0.5f, 0.5f, 0.0556f}, {0.75f, 0.75f, 0.65f},
                                  {0.5f, 0.4f, 0.3f},     {0.5f, 0.6f, 0.5f},    {0.4f, 0.6f, 0.4f},
                                  {0.6f, 0.4f, 0.75f},    {0.5f, 0.4f, 0.16f},   {0.5f, 0.35f, 0.0f}};

// The colour at relative hue h, blended between the two ring colours around it.
void ringColour(float h, float out[3])
{
    // Scales the hue to six ring steps; the whole part picks the colour pair and the fraction
    // blends it. For h = 0.65, c is 3.9, so the result is 0.1 of ring colour 3 plus 0.9 of ring
    // colour 4.
    const float c = 6.0f * h;
    // A hue from outside (a project file) is never NaN here: the slider holds it.
    const int e = int(c);
    const float f = c - std::floor(c);
    // The double modulo keeps both indices in 0..5 even for a negative e. At h = 1, e is 6 and
    // wraps to 0 with f = 0, which gives the same colour as h = 0.
    const int a = ((e % 6) + 6) % 6, b = (((e + 1) % 6) + 6) % 6;
    for (int i = 0; i < 3; ++i)
        out[i] = (1.0f - f) * MP_HueRing[a][i] + f * MP_HueRing[b][i];
}

QString hex(float r, float g, float b)
{
    // Clamping keeps each channel at exactly two hex digits, as the gradient text needs. The
    // conversion truncates: 0.5 gives 127, written 7f.
    auto channel = [](float v) { return std::clamp(int(v * 255.0f), 0, 255); };
    return QString::asprintf("%02x%02x%02x", channel(r), channel(g), channel(b));
}

} // namespace

// Builds the panel in its neutral state: no tone checked, sliders hidden and at 0, reset disabled.
// updateColorTonesControls later derives the same visibility from the checked button.
void HDRPostProcessingDockWidget::createColorTonesPanel()
{
    m_pColorTonesGroupBox = new QGroupBox(tr("Farbtonungen"), m_pContent);
    m_pColorTonesGroupBox->setObjectName(QStringLiteral("ColorTonesGroupBox"));
    // The mode switch finds the panel by this name, so it must match the entry in the mode table
    // exactly; a name without a registered group is skipped there silently.
    registerGroup(QStringLiteral("ColorTonesGroupBox"), m_pColorTonesGroupBox);
    m_pColorTonesGroupBox->setMaximumWidth(260);
    m_pColorTonesGroupBox->setToolTip(PP_Tooltip(tr("tooltip Farbtonungen Groupbox")));
    m_pContentLayout->addWidget(m_pColorTonesGroupBox);
    auto* layout = new QVBoxLayout(m_pColorTonesGroupBox);

    m_pColorTonesResetButton = new QPushButton(m_pColorTonesGroupBox);
    m_pColorTonesResetButton->setIcon(PP_ThemeIcon("FarbfilterToDefault"));
    m_pColorTonesResetButton->setToolTip(PP_Tooltip(tr("Tooltip ColorTones Reset")));
    m_pColorTonesResetButton->setFixedSize(18, 18);
    m_pColorTonesResetButton->setCheckable(false);
    m_pColorTonesResetButton->setEnabled(false);
    connect(m_pColorTonesResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::colortonesButtonClicked);
    // QT_TR_NOOP only marks the texts for the translation tools; the lookup happens through tr()
    // in the loop below.
    static const char* const kTips[8] = {
        QT_TR_NOOP("Tooltip Colortones 1"), QT_TR_NOOP("Tooltip Colortones 2"), QT_TR_NOOP("Tooltip Colortones 3"),
        QT_TR_NOOP("Tooltip Colortones 4"), QT_TR_NOOP("Tooltip Colortones 5"), QT_TR_NOOP("Tooltip Colortones 6"),
        QT_TR_NOOP("Tooltip Colortones 7"), QT_TR_NOOP("Tooltip Colortones 8")};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(m_pColorTonesGroupBox);
        b->setIcon(QIcon::fromTheme(QStringLiteral("Farbtonung%1").arg(i + 1), QIcon()));
        b->setToolTip(PP_Tooltip(tr(kTips[i])));
        b->setFixedSize(18, 18);
        // The buttons are checkable but not auto-exclusive: colortonesButtonClicked keeps at most
        // one of them checked.
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::colortonesButtonClicked);
        m_pColorTonesTypButtons[i] = b;
    }

    const QString grey = QStringLiteral("stop:0.0 #3f3f3f, stop:1.0 #bfbfbf");
    m_pColorTonesOpacitySlider = new HDRSlider(m_pColorTonesGroupBox, tr("Deckkraft"), tr("gering"), tr("hoch"),
                                               QStringLiteral("%"), 0, 100, 10, 1, false, grey, false);
    m_pColorTonesOpacitySlider->setToolTip(PP_Tooltip(tr("tooltip ColorTones Deckkraft Slider")));
    m_pColorTonesSaturationSlider = new HDRSlider(m_pColorTonesGroupBox, tr("Sättigung"), tr("gering"), tr("hoch"),
                                                  QStringLiteral("%"), 0, 100, 10, 1, false, grey, false);
    m_pColorTonesSaturationSlider->setToolTip(PP_Tooltip(tr("tooltip ColorTones Saturation Slider")));
    m_pColorTonesHueSlider = new HDRSlider(
        m_pColorTonesGroupBox, tr("Farbton"), tr("-180°"), tr("180°"), QStringLiteral("°"), 0, 360, 10, 1, false,
        QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, "
                       "stop:0.66 #0000ff, stop:0.83 #ff00ff, stop:1.0 #ff00ff"),
        false);
    m_pColorTonesHueSlider->setToolTip(PP_Tooltip(tr("tooltip ColorTones Angle Slider")));
    for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesHueSlider}) {
        // The start value is set before valueUpdated is connected, so building the panel does not
        // trigger a re-run of the chain.
        s->setValueRelative(0.0f);
        PP_SlowKeys(s);
        s->hide();
        connect(s, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::ColorTonesChanged);
    }

    auto* row = new QHBoxLayout;
    row->addWidget(m_pColorTonesResetButton);
    for (QPushButton* b : m_pColorTonesTypButtons)
        row->addWidget(b);
    layout->addLayout(row);
    layout->addWidget(m_pColorTonesHueSlider);
    layout->addWidget(m_pColorTonesSaturationSlider);
    layout->addWidget(m_pColorTonesOpacitySlider);
}

// The checked button is the only record of the chosen tone: 0 means none, 1..8 is the button index
// plus one.
int HDRPostProcessingDockWidget::getColorTonesType() const
{
    int type = 0;
    for (int i = 0; i < 8; ++i)
        if (m_pColorTonesTypButtons[i] && m_pColorTonesTypButtons[i]->isChecked())
            type = i + 1;
    return type;
}

float HDRPostProcessingDockWidget::getColorTonesOpacity() const
{
    // A slider that does not exist counts as 0, so the getter can be asked without one.
    return m_pColorTonesOpacitySlider ? m_pColorTonesOpacitySlider->getValueRelative() : 0.0f;
}

float HDRPostProcessingDockWidget::getColorTonesSaturation() const
{
    return m_pColorTonesSaturationSlider ? m_pColorTonesSaturationSlider->getValueRelative() : 0.0f;
}

void HDRPostProcessingDockWidget::getColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2,
                                                       float* b2) const
{
    const float h = m_pColorTonesHueSlider ? m_pColorTonesHueSlider->getValueRelative() : 0.0f;
    float first[3], second[3];
    ringColour(h, first);
    // Half a turn further gives the opposite hue, wrapped back into 0..1. For h = 0.65 the sum
    // 1.15 becomes 0.15. A sum of exactly 1 is left as it is, since ringColour treats it like 0.
    float g = h + 0.5f;
    if (g > 1.0f)
        g -= 1.0f;
    ringColour(g, second);
    const float values[6] = {first[0], first[1], first[2], second[0], second[1], second[2]};
    float* outs[6] = {r1, g1, b1, r2, g2, b2};
    // Callers pass null for the values they do not need, as updateColorTonesGroove does for the
    // second colour.
    for (int i = 0; i < 6; ++i)
        if (outs[i])
            *outs[i] = values[i];
}

void HDRPostProcessingDockWidget::saturateToneColor(float r, float g, float b, float s, float* outR, float* outG,
                                                     float* outB) const
{
    Chain::SaturateToneColor(r, g, b, s, outR, outG, outB);
}

// Brings the controls in line with the checked button, so it has to run after the button state and
// the hue are set.
void HDRPostProcessingDockWidget::updateColorTonesControls()
{
    const bool any = getColorTonesType() > 0;
    for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesHueSlider})
        s->setVisible(any);
    m_pColorTonesResetButton->setEnabled(any);
    updateColorTonesGroove();
}

// Paints the saturation slider's groove from the first tone colour, saturated with 0 at the left
// end and 1 at the right. The colour depends on the hue slider, so the groove is repainted on
// every change.
void HDRPostProcessingDockWidget::updateColorTonesGroove()
{
    float c[3];
    getColorTonesColors(&c[0], &c[1], &c[2], nullptr, nullptr, nullptr);
    float left[3], right[3];
    saturateToneColor(c[0], c[1], c[2], 0.0f, &left[0], &left[1], &left[2]);
    saturateToneColor(c[0], c[1], c[2], 1.0f, &right[0], &right[1], &right[2]);
    m_pColorTonesSaturationSlider->setGrooveGradient(QStringLiteral("stop:0.0 #") + hex(left[0], left[1], left[2]) +
                                                     QStringLiteral(", stop:1.0 #") +
                                                     hex(right[0], right[1], right[2]));
}

void HDRPostProcessingDockWidget::colortonesButtonClicked()
{
    QObject* from = sender();
    // Every tone is unchecked first, including the one just clicked. Clicking the active tone
    // therefore applies its preset again instead of switching it off; the reset button is what
    // clears it.
    for (QPushButton* b : m_pColorTonesTypButtons)
        b->setChecked(false);
    // Stays -1 when the sender is neither the reset button nor a tone; the slider values are then
    // kept, though no tone is checked any more.
    int preset = -1;
    if (from == m_pColorTonesResetButton)
        preset = 0;
    for (int i = 0; i < 8; ++i)
        if (from == m_pColorTonesTypButtons[i])
            preset = i + 1;
    if (preset >= 0) {
        // Preset row 0 belongs to the reset button and row n to tone n. Tone 3 sets opacity 0.5,
        // saturation 0.4 and hue 0.3, all relative to the slider range, and then checks button
        // index 2.
        m_pColorTonesOpacitySlider->setValueRelative(kTonePresets[preset][0]);
        m_pColorTonesSaturationSlider->setValueRelative(kTonePresets[preset][1]);
        m_pColorTonesHueSlider->setValueRelative(kTonePresets[preset][2]);
        if (preset > 0)
            m_pColorTonesTypButtons[preset - 1]->setChecked(true);
    }
    // The preset becomes each slider's default (the value itself: its relative value
    // taken back through the range can land one step below it).
    for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesHueSlider})
        s->setDefaultValue(s->value());
    // Runs after the tone button is checked, because visibility and the reset button follow
    // getColorTonesType. The re-run comes last, when the whole preset is in place.
    updateColorTonesControls();
    rerunAssistant(true);
}

// Reached from all three sliders. A moved hue also changes the saturation groove, so the controls
// are refreshed before the chain runs again.
void HDRPostProcessingDockWidget::ColorTonesChanged()
{
    updateColorTonesControls();
    rerunAssistant(true);
}
