// The stencil panel ("Kratzer/Sensorverunreinigungen"): opens the stencil painter on
// the processed picture and switches the application of the painted stencils, an
// engine-wide switch that chain processing consults.

#include "gui/postprocessing/assistant_panel_util.h"
#include "gui/postprocessing/post_processing_dock.h"

#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"
#include "gui/preferences/options_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Holds the function that opens the stencil painter and connects it with the panel's two buttons.
// The function is registered from outside with PP_SetStencilPainterOpen, and the open button is
// enabled only while one is set. Opening switches the stencils off, has the picture recalculated,
// hands it to the painter and then switches the stencils on. The host's callbacks are optional and
// tested before use.
PP_StencilPainterOpenFn& stencilPainterOpen()
{
    static PP_StencilPainterOpenFn open;
    return open;
}

} // namespace

void PP_SetStencilPainterOpen(PP_StencilPainterOpenFn open)
{
    stencilPainterOpen() = std::move(open);
    // The dock may not exist yet; in that case createStencilPanel picks up the function when it
    // sets the button.
    if (g_pPostProcessingDock)
        g_pPostProcessingDock->updateStencilOpenButton();
}

const PP_StencilPainterOpenFn& PP_StencilPainterOpen() { return stencilPainterOpen(); }

void HDRPostProcessingDockWidget::createStencilPanel()
{
    auto* layout = new QVBoxLayout;
    m_pStencilGroup = new QGroupBox(tr("Kratzer/Sensorverunreinigungen"), this);
    m_pStencilGroup->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pStencilGroup);
    m_pStencilGroup->setToolTip(PP::WrapTooltip(tr("tooltip Kratzer & Sensorfehler")));
    m_pStencilGroup->setLayout(layout);
    registerGroup(QStringLiteral("StencilGroup"), m_pStencilGroup);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_pStencilOpenButton = new QPushButton(tr("Korrekturfenster Öffnen"), m_pStencilGroup);
    m_pStencilOpenButton->setToolTip(PP::WrapTooltip(tr("tooltip Korrekturfenster Öffnen")));
    m_pStencilOpenButton->setFixedHeight(22);
    connect(m_pStencilOpenButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::stencilOpenButtonClicked);
    m_pStencilActiveButton = new QPushButton(m_pStencilGroup);
    m_pStencilActiveButton->setIcon(QIcon::fromTheme(QStringLiteral("StencilView")));
    m_pStencilActiveButton->setToolTip(PP::WrapTooltip(tr("tooltip Stencil an/aus")));
    m_pStencilActiveButton->setFixedSize(22, 22);
    m_pStencilActiveButton->setCheckable(true);
    m_pStencilActiveButton->setChecked(true);
    connect(m_pStencilActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::stencilActiveButtonClicked);
    row->addWidget(m_pStencilOpenButton);
    row->addWidget(m_pStencilActiveButton);
    updateStencilOpenButton();
}

void HDRPostProcessingDockWidget::updateStencilOpenButton()
{
    // The dock can be called from PP_SetStencilPainterOpen before this button is built.
    if (m_pStencilOpenButton)
        m_pStencilOpenButton->setEnabled(bool(PP_StencilPainterOpen()));
}

void HDRPostProcessingDockWidget::stencilActiveButtonClicked()
{
    MP_UI_SetStencilActive(m_pStencilActiveButton->isChecked() ? 1 : 0);
    assistantChanged(false);
}

void HDRPostProcessingDockWidget::stencilOpenButtonClicked()
{
    // A copy, so the call below stays valid even if another function is registered while events
    // are processed.
    const PP_StencilPainterOpenFn open = PP_StencilPainterOpen();
    if (!open)
        return;
    // The undo step comes first, while the state is still unchanged.
    if (g_pOptionsWindow && g_pOptionsWindow->isAutoUndoBeforeStencil() && m_host.setUndo)
        m_host.setUndo();
    if (m_host.countUsage)
        m_host.countUsage(QStringLiteral("m_iStencilWindowOpened"));
    // The painter works on the preview-size picture without stencils.
    const int stencil = MP_UI_GetStencilActive();
    MP_UI_SetStencilActive(0);
    // Without the callback preview mode is assumed, so no switch is tried.
    const bool previewMode = m_host.isPreviewMode ? m_host.isPreviewMode() : true;
    if (!previewMode && m_host.togglePreviewMode)
        m_host.togglePreviewMode();
    else
        assistantChanged(false);
    // Lets queued work run while the stencils are still off, before the picture is fetched.
    QApplication::processEvents();
    MP_UI_SetStencilActive(stencil);

    int w = 0, h = 0;
    RGB48* picture = m_host.processedPicture ? m_host.processedPicture(w, h) : nullptr;
    if (picture && w > 0 && h > 0)
        open(picture, w, h);

    // Opening the painter always leaves the stencils applied.
    m_pStencilActiveButton->setChecked(true);
    // setChecked does not emit clicked, so the engine has to be set separately to match the
    // button.
    MP_UI_SetStencilActive(1);
    markAssistantChanged();
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->m_bForceRecalc = true;
    // Asked again, because the mode may have changed above. It is switched back only if it differs
    // from the mode at the start; otherwise the signal requests the update.
    const bool nowPreview = m_host.isPreviewMode ? m_host.isPreviewMode() : true;
    if (nowPreview != previewMode && m_host.togglePreviewMode)
        m_host.togglePreviewMode();
    else
        emit updateCurrentPostProcessing();
}
