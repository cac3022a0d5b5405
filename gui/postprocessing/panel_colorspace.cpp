// The colour space panel ("intelligenter Farbraum (SCA)"): how the luminance of a
// picture is weighted from its colour channels. It keeps no value of its own: it
// switches the preferences' luminance check boxes and the engine's per-pixel
// luminance flags, which chain processing consults.

#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/assistant_panel_util.h"

#include "engine/core/mp_engine.h"
#include "gui/preferences/options_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What each mode writes: the engine's per-pixel flags and the two preference boxes.
struct SColorSpaceMode {
    const char* text;
    int perPixelFlags;
    bool automatic;
    bool perPixel;
};
const SColorSpaceMode kModes[3] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "inaktiv"), 0, false, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Bildmittelwert"), 0, true, false},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Supersampling"), 0x1221, true, true},
};

} // namespace

void HDRPostProcessingDockWidget::createSCAPanel()
{
    auto* layout = new QVBoxLayout;
    m_pColorSpaceGroup = new QGroupBox(tr("intelligenter Farbraum (SCA)"), this);
    m_pColorSpaceGroup->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pColorSpaceGroup);
    m_pColorSpaceGroup->setToolTip(PP::WrapTooltip(tr("tooltip intelligenter Farbraum (SCA) Groupbox")));
    m_pColorSpaceGroup->setLayout(layout);
    registerGroup(QStringLiteral("ColorSpaceGroup"), m_pColorSpaceGroup);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_pColorSpaceComboBox = new QComboBox(m_pColorSpaceGroup);
    m_pColorSpaceComboBox->setToolTip(PP::WrapTooltip(tr("Tooltip SCA ComboBox")));
    for (const SColorSpaceMode& mode : kModes)
        m_pColorSpaceComboBox->addItem(QIcon(), tr(mode.text));
    m_pColorSpaceComboBox->setMaxVisibleItems(5);
    // The mode the preferences hold when the dock is built (the averaged picture
    // weights when there are no preferences): building the dock must not overwrite
    // the user's stored luminance choice.
    int start = 1;
    if (g_pOptionsWindow && g_pOptionsWindow->m_pLuminanceAutoCheckBox)
        start = !g_pOptionsWindow->m_pLuminanceAutoCheckBox->isChecked()        ? 0
                : g_pOptionsWindow->m_pLuminanceAutoPerPixelCheckBox->isChecked() ? 2
                                                                                  : 1;
    m_pColorSpaceComboBox->setCurrentIndex(start);
    m_pColorSpaceShowButton = new QPushButton(m_pColorSpaceGroup);
    m_pColorSpaceShowButton->setIcon(QIcon::fromTheme(QStringLiteral("StencilView")));
    m_pColorSpaceShowButton->setToolTip(PP::WrapTooltip(tr("tooltip SCA anzeigen an/aus")));
    m_pColorSpaceShowButton->setFixedSize(22, 22);
    m_pColorSpaceShowButton->setCheckable(true);
    m_pColorSpaceShowButton->setChecked(false);
    row->addWidget(m_pColorSpaceComboBox);
    row->addWidget(m_pColorSpaceShowButton);

    connect(m_pColorSpaceComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::SCAComboBoxClicked);
    applyColorSpaceMode();
    connect(m_pColorSpaceShowButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::SCAActiveButtonClicked);
    m_pColorSpaceShowButton->hide();
}

void HDRPostProcessingDockWidget::applyColorSpaceMode()
{
    const int index = m_pColorSpaceComboBox->currentIndex();
    if (index < 0 || index > 2)
        return;
    MP_UI_SetLuminancePerPixel(kModes[index].perPixelFlags);
    if (g_pOptionsWindow)
        g_pOptionsWindow->setLuminanceAuto(kModes[index].automatic, kModes[index].perPixel);
}

void HDRPostProcessingDockWidget::SCAComboBoxClicked()
{
    applyColorSpaceMode();
    assistantChanged(false);
}

void HDRPostProcessingDockWidget::SCAActiveButtonClicked() { assistantChanged(false); }

bool HDRPostProcessingDockWidget::isLuminanceViewOn() const
{
    return m_pColorSpaceShowButton && m_pColorSpaceShowButton->isChecked();
}
