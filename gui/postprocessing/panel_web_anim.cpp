// The web animation panel: title, author and JPEG quality handed to the main
// window's web animation and movie exports. The group is built but never shown.

#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/pp_panels.h"

#include "gui/kit/kit_host.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Builds the group from top to bottom: two text rows, a one-pixel divider, the quality slider and
// the save button. exportAnimation dereferences the slider and both edits, so this has to run
// before either save slot does.
void HDRPostProcessingDockWidget::createWebAnimPanel()
{
    m_pWebAnimGroupBox = new QGroupBox(tr("Web-Animationen"), m_pContent);
    m_pWebAnimGroupBox->setObjectName(QStringLiteral("WebAnimGroupBox"));
    registerGroup(QStringLiteral("WebAnimGroupBox"), m_pWebAnimGroupBox);
    m_pWebAnimGroupBox->setMaximumWidth(260);
    m_pWebAnimGroupBox->setToolTip(PP_Tooltip(tr("tooltip Web-Animationen")));
    m_pContentLayout->addWidget(m_pWebAnimGroupBox);
    auto* layout = new QVBoxLayout(m_pWebAnimGroupBox);
    // Adds one label and edit pair to the group's layout and hands back the edit, so the caller
    // can keep it for the export. The fixed label width makes both edits start at the same x.
    auto textRow = [&](const QString& label, const QString& tip) {
        auto* row = new QHBoxLayout;
        auto* l = new QLabel(label, m_pWebAnimGroupBox);
        l->setFixedWidth(50);
        auto* edit = new QLineEdit(m_pWebAnimGroupBox);
        edit->setFixedHeight(22);
        edit->setToolTip(PP_Tooltip(tip));
        row->addWidget(l);
        row->addWidget(edit);
        layout->addLayout(row);
        return edit;
    };
    m_pWebAnimTitleEdit = textRow(tr("Titel:"), tr("Tooltip WebAnim Title"));
    m_pWebAnimAuthorEdit = textRow(tr("Autor:"), tr("Tooltip WebAnim Autor"));
    auto* line = new QWidget(m_pWebAnimGroupBox);
    line->setFixedHeight(1);
    line->setStyleSheet(GUI::ResolveStyleSheet(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;")));
    layout->addWidget(line);
    m_pWebAnimQualitySlider = new HDRSlider(
        m_pWebAnimGroupBox, tr("Jpg-Qualität"), tr("gering"), tr("hoch"), QStringLiteral("%"), 10, 100, 10, 1, false,
        QStringLiteral("stop:0 #af3f3f, stop:0.25 #af3f3f, stop:0.35 #afaf3f, stop:0.65 #afaf3f, stop:0.75 #3faf3f, "
                       "stop:1 #3faf3f"),
        false);
    // 0.778 of the way from 10 to 100 is 10 + 90 * 0.778 = 80.02, which exportAnimation cuts to
    // quality 80.
    m_pWebAnimQualitySlider->setValueRelative(0.778f);
    m_pWebAnimQualitySlider->setDefaultValueRelative(0.778f);
    m_pWebAnimQualitySlider->setToolTip(PP_Tooltip(tr("tooltip Jpg-Qualität")));
    layout->addWidget(m_pWebAnimQualitySlider);
    m_pWebAnimSaveButton = new QPushButton(PP_ThemeIcon("AnimWeb"), tr("Web-Animation speichern"), m_pWebAnimGroupBox);
    m_pWebAnimSaveButton->setToolTip(PP_Tooltip(tr("tooltip Web-Animation speichern")));
    m_pWebAnimSaveButton->setCheckable(false);
    m_pWebAnimSaveButton->setFixedHeight(40);
    layout->addWidget(m_pWebAnimSaveButton);
    connect(m_pWebAnimSaveButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::webAnimSaveButtonClicked);
    // An explicit hide outlasts the parent being shown, so the group stays out of sight when the
    // dock opens.
    m_pWebAnimGroupBox->hide();
}

// Common part of both save slots, which differ in the host callback they pass. With an empty
// callback nothing is exported.
void HDRPostProcessingDockWidget::exportAnimation(const SPPDockHost::AnimationExport& exporter)
{
    const float s = m_pWebAnimQualitySlider->getValueRelative();
    // Repeats the slider's 10 to 100 scale: 0 gives 10, 0.5 gives 55 and 1 gives 100. The clamp
    // keeps the quality within 1 to 100 even if the relative value leaves 0 to 1.
    const int quality = int(std::clamp(10.0f + 90.0f * s, 1.0f, 100.0f));
    const QString author = m_pWebAnimAuthorEdit->text();
    const QString title = m_pWebAnimTitleEdit->text();
    if (exporter)
        exporter(false, quality, 0, 0, 0, 0, 0, author, title);
}

void HDRPostProcessingDockWidget::webAnimSaveButtonClicked() { exportAnimation(m_host.exportWebAnimation); }

void HDRPostProcessingDockWidget::webAnimVideoSaveButtonClicked() { exportAnimation(m_host.exportVideo); }
