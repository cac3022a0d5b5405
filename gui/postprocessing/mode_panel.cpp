// The mode row at the top of the dock and the visibility switch of the dock's groups:
// the finishing mode shows the panels with which a chain is finished, the expert mode
// the catalogue, the chain with its parameter page and the information panel.

#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/assistant_panel_util.h"

#include "chain/post_processing.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Visibility of the groups in the two modes. The parameter stack is shown in the
// expert mode only when the chain list has rows. The mode row, the export buttons
// and the magnifier are not in the table: the switch leaves them alone.
enum EShow { kHidden, kShown, kWhenChainHasRows };
struct SModeRow {
    const char* group;
    EShow expert;
    EShow finishing;
};
const SModeRow kModeTable[] = {
    {"TonemappingCollapsible", kHidden, kHidden},
    {"FilterCollapsible", kShown, kHidden},
    {"ChainGroupBox", kShown, kHidden},
    {"ParameterStack", kWhenChainHasRows, kHidden},
    {"InfoGroupBox", kShown, kHidden},
    {"FilmTypGroupBox", kHidden, kShown},
    {"OptimizerGroupBox", kHidden, kShown},
    {"ColorTonesGroupBox", kHidden, kShown},
    {"ColorSpaceGroup", kHidden, kShown},
    {"HSLBlendGroup", kHidden, kShown},
    {"StencilGroup", kHidden, kShown},
    {"GreyscaleGroup", kHidden, kHidden},
    {"LightGroup", kHidden, kHidden},
    {"StructureGroup", kHidden, kHidden},
    {"WebAnimGroupBox", kHidden, kHidden},
};

} // namespace

void HDRPostProcessingDockWidget::registerGroup(const QString& name, QWidget* group) { m_mGroups.insert(name, group); }

QWidget* HDRPostProcessingDockWidget::group(const QString& name) const { return m_mGroups.value(name).data(); }

void HDRPostProcessingDockWidget::createModePanel()
{
    auto* row = new QHBoxLayout;
    m_pFinishModeButton = new QPushButton(tr("Finalisieren"), m_pContent);
    m_pFinishModeButton->setCheckable(true);
    m_pFinishModeButton->setChecked(true);
    m_pFinishModeButton->setToolTip(PP::WrapTooltip(tr("tooltip Finalisieren Button")));
    m_pExpertModeButton = new QPushButton(tr("Experte"), m_pContent);
    m_pExpertModeButton->setCheckable(true);
    m_pExpertModeButton->setChecked(false);
    m_pExpertModeButton->setToolTip(PP::WrapTooltip(tr("tooltip Expertenmodus Button")));
    row->addWidget(m_pFinishModeButton);
    row->addWidget(m_pExpertModeButton);
    m_pContentLayout->addLayout(row);
    connect(m_pFinishModeButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
    connect(m_pExpertModeButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::modeButtonClicked);
}

void HDRPostProcessingDockWidget::modeButtonClicked()
{
    QObject* s = sender();
    if (s == m_pExpertModeButton) {
        m_pExpertModeButton->setChecked(true);
        m_pFinishModeButton->setChecked(false);
        // The information panel refreshes itself when it is part of the dock.
        if (metaObject()->indexOfMethod("updateInfoPanel()") >= 0)
            QMetaObject::invokeMethod(this, "updateInfoPanel", Qt::DirectConnection);
    } else if (s == m_pFinishModeButton) {
        m_pExpertModeButton->setChecked(false);
        m_pFinishModeButton->setChecked(true);
    }
    applyDockMode();
}

void HDRPostProcessingDockWidget::finishModeButtonClicked()
{
    m_pExpertModeButton->setChecked(false);
    m_pFinishModeButton->setChecked(true);
    applyDockMode();
}

void HDRPostProcessingDockWidget::applyDockMode()
{
    auto apply = [this](bool expert) {
        for (const SModeRow& row : kModeTable) {
            QWidget* w = group(QLatin1String(row.group));
            if (!w)
                continue;
            const EShow show = expert ? row.expert : row.finishing;
            w->setVisible(show == kShown || (show == kWhenChainHasRows && m_pChainList->count() > 0));
        }
    };
    if (m_pExpertModeButton->isChecked())
        apply(true);
    if (m_pFinishModeButton->isChecked())
        apply(false);
}

void HDRPostProcessingDockWidget::assistantChanged(bool tiles)
{
    if (tiles && m_host.stopPreviewRendering)
        m_host.stopPreviewRendering();
    markAssistantChanged();
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->m_bForceRecalc = true;
    emit updateCurrentPostProcessing();
    if (tiles && m_host.refreshPreviews)
        m_host.refreshPreviews(true);
}
