// The export panel: one large button that finishes the work and returns the result to
// the outside editor that sent the pictures. Which button shows depends on the
// sending application's exact name; every button leads to the same hand-back.

#include "io/exchange_send.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/postprocessing/assistant_panel_util.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

void HDRPostProcessingDockWidget::createExportPanel()
{
    struct SButton {
        QPushButton** member;
        const char* text;
        const char* tooltip;
        void (HDRPostProcessingDockWidget::*slot)();
    };
    const SButton buttons[3] = {
        {&m_pExportLightroomButton, QT_TR_NOOP("Export -> Lightroom"), QT_TR_NOOP("tooltip Abschließen and Export to LR"),
         &HDRPostProcessingDockWidget::exportLRButtonClicked},
        {&m_pExportPhotoshopButton, QT_TR_NOOP("Export -> Photoshop"),
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop"), &HDRPostProcessingDockWidget::exportPSButtonClicked},
        {&m_pExportPhotoshopElementsButton, QT_TR_NOOP("Export -> Photoshop Elements"),
         QT_TR_NOOP("tooltip Abschließen and Export to Photoshop Elements"),
         &HDRPostProcessingDockWidget::exportPSEButtonClicked},
    };
    for (const SButton& b : buttons) {
        auto* button = new QPushButton(m_pContent);
        m_pContentLayout->addWidget(button);
        button->setIcon(QIcon::fromTheme(QStringLiteral("sendResultImageTo")));
        button->setText(QStringLiteral("  ") + tr(b.text));
        button->setToolTip(PP::WrapTooltip(tr(b.tooltip)));
        button->setFlat(true);
        button->setFixedHeight(46);
        // The program's style sheet gives push buttons heights of its own, which would
        // undo the fixed height; 44 within its 1-pixel border make the 46.
        button->setStyleSheet(QStringLiteral("QPushButton { min-height: 44px; max-height: 44px; padding: 0px 6px; }"));
        connect(button, &QPushButton::clicked, this, b.slot);
        *b.member = button;
    }
    for (const SButton& b : buttons)
        (*b.member)->hide();
}

void HDRPostProcessingDockWidget::showExportButtons(const QString& application)
{
    m_strImportApplication = application;
    m_pExportLightroomButton->setVisible(application == QLatin1String("Lightroom"));
    m_pExportPhotoshopButton->setVisible(application == QLatin1String("Photoshop"));
    m_pExportPhotoshopElementsButton->setVisible(application == QLatin1String("Photoshop Elements"));
}

// All three go the same way: the hand-back finds the editor from the remembered
// application name itself.
void HDRPostProcessingDockWidget::exportLRButtonClicked() { Exchange::ReturnToImportApplication(); }

void HDRPostProcessingDockWidget::exportPSButtonClicked() { exportLRButtonClicked(); }

void HDRPostProcessingDockWidget::exportPSEButtonClicked() { exportLRButtonClicked(); }
