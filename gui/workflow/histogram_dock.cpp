/*
 * Shows a histogram picture under a row of five check boxes and keeps no copy of their states. A
 * toggled box emits updateHistogram; the receiver reads the switches and the label size through
 * the properties and hands the finished picture back through setHistogramPixmap. A press on the
 * picture emits showHistogram. The dock's size is computed once, in the constructor, from the row
 * of boxes and the fixed picture size.
 */
#include "gui/workflow/histogram_dock.h"

#include "gui/kit/kit_host.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace Kit {

QLabel::QLabel(QWidget* parent) : ::QLabel(parent) {}
QLabel::~QLabel() = default;

void QLabel::mousePressEvent(QMouseEvent* event)
{
    ::QLabel::mousePressEvent(event);
    // Emitted on the press, whichever mouse button it was, after the base class has handled the
    // event.
    emit clicked();
}

} // namespace Kit

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    contentLayout()->setSizeConstraint(QLayout::SetFixedSize);

    // One row of the table below. box points to the member that receives the new check box, and a
    // null style keeps the default look.
    struct SBox {
        QCheckBox** box;
        const char* text;
        bool checked;
        const char* style;
        const char* tip;
    };
    // The order here is the order from left to right. QT_TR_NOOP just marks the texts for
    // translation; tr() in the loop translates them.
    const SBox boxes[5] = {
        {&m_pLuminanceCheckBox, QT_TR_NOOP("Luminanz"), true, nullptr, QT_TR_NOOP("tooltip Histogramm Luminanz")},
        {&m_pRedCheckBox, QT_TR_NOOP("R"), true, "QCheckBox { color: red; }",
         QT_TR_NOOP("tooltip Histogramm Rotanteil")},
        {&m_pGreenCheckBox, QT_TR_NOOP("G"), true, "QCheckBox { color: green; }",
         QT_TR_NOOP("tooltip Histogramm Grünanteil")},
        {&m_pBlueCheckBox, QT_TR_NOOP("B"), true, "QCheckBox { color: blue; }",
         QT_TR_NOOP("tooltip Histogramm Blauanteil")},
        {&m_pCumulativeCheckBox, QT_TR_NOOP("kumulativ"), false, nullptr,
         QT_TR_NOOP("tooltip Histogramm kumulativ")},
    };
    auto* row = new QHBoxLayout;
    for (const SBox& b : boxes) {
        auto* box = new QCheckBox(tr(b.text), content());
        box->setToolTip(GUI::ToolTipText(tr(b.tip)));
        box->setChecked(b.checked);
        if (b.style)
            box->setStyleSheet(b.style);
        // States are set before the connection, so building emits nothing.
        connect(box, &QCheckBox::toggled, this, &HDRHistogramDockWidget::checkBoxToggled);
        row->addWidget(box);
        *b.box = box;
    }
    contentLayout()->addLayout(row);

    m_pHistogramLabel = new Kit::QLabel(this);
    m_pHistogramLabel->setFixedSize(270, 160);
    contentLayout()->addWidget(m_pHistogramLabel);
    connect(m_pHistogramLabel, &Kit::QLabel::clicked, this, &HDRHistogramDockWidget::labelClicked);

    // The picture is 270 pixels wide: the dock is as wide as it needs and never scrolls.
    contentLayout()->setContentsMargins(4, 4, 4, 4);
    scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Polishing applies the style first, so that the size hint below is measured with the final
    // fonts.
    content()->ensurePolished();
    // The 8 are the left and right margins of 4 each. If the check boxes need 240 pixels, the
    // picture decides with 278, and the dock becomes 288 wide; a wider row of boxes wins instead.
    content()->setFixedWidth(std::max(contentLayout()->sizeHint().width(), 270 + 8));
    setFixedWidth(content()->width() + 10);
    content()->adjustSize();
    setFixedHeight(content()->height() + 25);
}

HDRHistogramDockWidget::~HDRHistogramDockWidget() = default;

// An empty text: this dock has no help of its own.
void HDRHistogramDockWidget::getHelpText(QString& text) { text.clear(); }

void HDRHistogramDockWidget::setHistogramPixmap(const QPixmap& pixmap) { m_pHistogramLabel->setPixmap(pixmap); }

bool HDRHistogramDockWidget::luminance() const { return m_pLuminanceCheckBox->isChecked(); }
bool HDRHistogramDockWidget::red() const { return m_pRedCheckBox->isChecked(); }
bool HDRHistogramDockWidget::green() const { return m_pGreenCheckBox->isChecked(); }
bool HDRHistogramDockWidget::blue() const { return m_pBlueCheckBox->isChecked(); }
bool HDRHistogramDockWidget::cumulative() const { return m_pCumulativeCheckBox->isChecked(); }
QSize HDRHistogramDockWidget::histogramLabelSize() const { return m_pHistogramLabel->size(); }

void HDRHistogramDockWidget::checkBoxToggled() { emit updateHistogram(); }

void HDRHistogramDockWidget::labelClicked() { emit showHistogram(); }

void HDRHistogramDockWidget::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, so listeners run while the dock is still open.
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
