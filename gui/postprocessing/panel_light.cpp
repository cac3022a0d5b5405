// The light panel ("Lichtwirkung"): two engine-wide settings of the tone mapping, the
// light mode (daylight, dusk, night) and the detail protection. They live in the
// processing core, not in a chain; the chains' processing reads them there.

#include "gui/postprocessing/assistant_panel_util.h"
#include "gui/postprocessing/post_processing_dock.h"

#include "engine/core/mp_engine.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the group with three light mode buttons and one slider and passes their state to the
// engine through the MP_UI setters. The widgets hold the choice on screen, the engine holds the
// value in force, and the slots copy one to the other before they report the change with
// assistantChanged. At the end of the build the start state is pushed once, so both sides agree
// before the first click. The group is left hidden.
void HDRPostProcessingDockWidget::createLightPanel()
{
    auto* layout = new QVBoxLayout;
    m_pLightGroup = new QGroupBox(tr("Lichtwirkung"), this);
    m_pLightGroup->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pLightGroup);
    m_pLightGroup->setToolTip(PP::WrapTooltip(tr("tooltip Lichtwirkung im Tonemapping")));
    m_pLightGroup->setLayout(layout);
    registerGroup(QStringLiteral("LightGroup"), m_pLightGroup);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto makeButton = [&](const QString& text, const QString& tooltip, bool checked) {
        auto* b = new QPushButton(text, m_pLightGroup);
        b->setToolTip(PP::WrapTooltip(tooltip));
        b->setCheckable(true);
        b->setChecked(checked);
        b->setFixedHeight(20);
        // clicked comes from a click, not from setChecked, so the slot can set the buttons without
        // calling itself again.
        connect(b, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked);
        row->addWidget(b);
        return b;
    };
    m_pLightDaylightButton = makeButton(tr("Tageslicht"), tr("tooltip Lichtwirkung Tageslicht"), true);
    m_pLightDuskButton = makeButton(tr("Dämmerung"), tr("tooltip Lichtwirkung Dämmerung"), false);
    m_pLightNightButton = makeButton(tr("Nacht"), tr("tooltip Lichtwirkung Nacht"), false);

    m_pEdgeProtectSlider = new HDRSlider(m_pLightGroup, tr("Detailschutz"), tr("-"), tr("+"), QStringLiteral("%"), 0,
                                         100, 10, 1, false, QStringLiteral("stop:0 #7f7f7f, stop:1 #2f2f2f"), false);
    m_pEdgeProtectSlider->setToolTip(PP::WrapTooltip(tr("tooltip TM Detailschutz Slider")));
    m_pEdgeProtectSlider->setDefaultValueRelative(0.0f);
    m_pEdgeProtectSlider->resetToDefault();
    PP::SetAssistantKeyInterval(m_pEdgeProtectSlider);
    connect(m_pEdgeProtectSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked);
    layout->addWidget(m_pEdgeProtectSlider);

    applyTonemappingMultipleMode();
    MP_UI_SetTMEdgeProtect(m_pEdgeProtectSlider->getValueRelative());
    m_pEdgeProtectSlider->hide();
    m_pLightGroup->hide();
}

// The place in the array is the mode number the engine gets: daylight 0, dusk 1, night 2.
void HDRPostProcessingDockWidget::applyTonemappingMultipleMode()
{
    // Tested in order, so the last checked button wins; none checked keeps the mode.
    const QPushButton* buttons[3] = {m_pLightDaylightButton, m_pLightDuskButton, m_pLightNightButton};
    for (int mode = 0; mode < 3; ++mode)
        if (buttons[mode]->isChecked())
            MP_UI_SetTonemappingMultipleMode(mode);
}

// Makes the three checkable buttons act like radio buttons: the sender is checked, the others are
// cleared.
void HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked()
{
    // Read before the buttons change. Clicking the active button makes Qt uncheck it, the loop
    // checks it again, the mode stays the same and no change is reported.
    const int before = MP_UI_GetTonemappingMultipleMode();
    QObject* s = sender();
    for (QPushButton* b : {m_pLightDaylightButton, m_pLightDuskButton, m_pLightNightButton})
        b->setChecked(b == s);
    applyTonemappingMultipleMode();
    if (MP_UI_GetTonemappingMultipleMode() != before)
        assistantChanged(true);
}

void HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked()
{
    // The engine gets the new value first, so that whatever assistantChanged starts already finds
    // it.
    MP_UI_SetTMEdgeProtect(m_pEdgeProtectSlider->getValueRelative());
    assistantChanged(false);
}
