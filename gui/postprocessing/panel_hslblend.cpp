// The luminance blending panel ("Luminanz-Blending"): one of five blend methods and an
// intensity with which every chain blends its processed picture with its source at
// the end of its run. The chains read the combo box and the slider directly, so one
// setting serves the current chain and every preset tile alike.

#include "gui/postprocessing/assistant_panel_util.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Supplies the method and the strength for blending a processed picture with its source. Nothing
// is pushed to the chains: a change merely calls assistantChanged, and the values are read through
// getHSLBlendType and getHSLBlendAmount. Combo box, slider and reset button all end in
// hslblendComboBoxChanged, which also decides whether there is anything to reset. The order of
// this list matters, since the position of an entry is the method number that getHSLBlendType
// returns.
const char* const kMethods[5] = {
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: HSL Belichtung"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: RGB gleichmäßig"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: RGB gewichtet"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: RGB quadratisch"),
    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "HSL Blend: RGB Länge"),
};

} // namespace

void HDRPostProcessingDockWidget::createHSLBlendPanel()
{
    auto* layout = new QVBoxLayout;
    m_pHSLBlendGroup = new QGroupBox(tr("Luminanz-Blending"), this);
    m_pHSLBlendGroup->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pHSLBlendGroup);
    m_pHSLBlendGroup->setToolTip(PP::WrapTooltip(tr("tooltip Luminanz-Blending")));
    m_pHSLBlendGroup->setLayout(layout);
    registerGroup(QStringLiteral("HSLBlendGroup"), m_pHSLBlendGroup);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_pHSLBlendResetButton = new QPushButton(m_pHSLBlendGroup);
    m_pHSLBlendResetButton->setIcon(QIcon::fromTheme(QStringLiteral("ResetHSLBlend")));
    m_pHSLBlendResetButton->setFixedSize(22, 22);
    m_pHSLBlendResetButton->setToolTip(PP::WrapTooltip(tr("Tooltip Luminanz-Blending Reset")));
    m_pHSLBlendResetButton->setCheckable(false);
    // Nothing to reset yet: the panel starts with method 0 and the slider on its default.
    m_pHSLBlendResetButton->setEnabled(false);
    connect(m_pHSLBlendResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::hslblendResetButtonClicked);
    m_pHSLBlendComboBox = new QComboBox(m_pHSLBlendGroup);
    m_pHSLBlendComboBox->setToolTip(PP::WrapTooltip(tr("Tooltip Luminanz-Blending Combobox")));
    for (const char* method : kMethods)
        m_pHSLBlendComboBox->addItem(QIcon(), tr(method));
    m_pHSLBlendComboBox->setCurrentIndex(0);
    m_pHSLBlendComboBox->setMaxVisibleItems(10);
    // Connected after the list is filled and the index set, so building the panel reports no
    // change. The handler also needs the slider, which does not exist yet at this point.
    connect(m_pHSLBlendComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::hslblendComboBoxChanged);
    row->addWidget(m_pHSLBlendResetButton);
    row->addWidget(m_pHSLBlendComboBox);

    m_pHSLBlendSlider = new HDRSlider(m_pHSLBlendGroup, tr("Intensität"), tr("schwach"), tr("stark"),
                                      QStringLiteral("%"), 0, 100, 10, 1, false,
                                      QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pHSLBlendSlider->setToolTip(PP::WrapTooltip(tr("tooltip HSL Blend Slider")));
    m_pHSLBlendSlider->setDefaultValueRelative(0.0f);
    m_pHSLBlendSlider->resetToDefault();
    PP::SetAssistantKeyInterval(m_pHSLBlendSlider);
    connect(m_pHSLBlendSlider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::hslblendSliderChanged);
    layout->addWidget(m_pHSLBlendSlider);
}

// Either control alone is enough to enable the reset. Method 2 with the slider at 0 enables it,
// and so does method 0 with the slider at 0.01; a difference of up to 0.001 from the default
// counts as unmoved.
void HDRPostProcessingDockWidget::updateHSLBlendResetButton()
{
    const bool moved = std::fabs(m_pHSLBlendSlider->getValueRelative() - m_pHSLBlendSlider->getDefaultValueRelative()) >
                       0.001f;
    m_pHSLBlendResetButton->setEnabled(m_pHSLBlendComboBox->currentIndex() != 0 || moved);
}

// The index is not used, because the getters read the combo box itself; this lets the slider and
// the reset button call the handler as well.
void HDRPostProcessingDockWidget::hslblendComboBoxChanged(int index)
{
    (void)index;
    assistantChanged(true);
    updateHSLBlendResetButton();
}

void HDRPostProcessingDockWidget::hslblendResetButtonClicked()
{
    {
        // Without the block, the change of index would report at once, while the slider still has
        // its old amount. The block ends with the braces, so later choices by the user are
        // reported again.
        const QSignalBlocker block(m_pHSLBlendComboBox);
        m_pHSLBlendComboBox->setCurrentIndex(0);
    }
    m_pHSLBlendSlider->resetToDefault();
    // Stands in for the blocked signal: one report for both changes, after which the reset button
    // finds method 0 and the default amount and disables itself.
    hslblendComboBoxChanged(0);
}

void HDRPostProcessingDockWidget::hslblendSliderChanged() { hslblendComboBoxChanged(m_pHSLBlendComboBox->currentIndex()); }

// Gives 0, meaning no blending, as long as the slider does not exist. The information panel reads
// it too and treats anything below 0.001 as off.
float HDRPostProcessingDockWidget::getHSLBlendAmount() const
{
    return m_pHSLBlendSlider ? m_pHSLBlendSlider->getValueRelative() : 0.0f;
}

// Falls back to the first method before the panel is built.
int HDRPostProcessingDockWidget::getHSLBlendType() const
{
    return m_pHSLBlendComboBox ? m_pHSLBlendComboBox->currentIndex() : 0;
}
