/*
 * Shows an HTML report of the program's counters in a fixed-size, read-only browser above an exit
 * button. The widgets are built once in the constructor, while the text comes in showEvent through
 * the static s_statistic callback, so the callback has to be set before the window is shown for a
 * report to appear.
 */
#include "gui/preferences/statistic_window.h"

#include "gui/kit/kit_host.h"
#include "gui/preferences/hdr_statistic.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

std::function<HDRStatistic*()> HDRStatisticWindow::s_statistic;

HDRStatisticWindow::HDRStatisticWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setWindowTitle(tr("Statistic Window Title"));
    auto* content = new QVBoxLayout();
    content->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pMainLayout->insertLayout(0, content);
    auto* browser = new Kit::QTextBrowser(this);
    m_pTextBrowser = browser;
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(600, 600);
    m_pTextBrowser->setOpenExternalLinks(true);
    content->addWidget(m_pTextBrowser);
    setScrollingPart(m_pTextBrowser);
    auto* buttons = new QHBoxLayout();
    m_pExitButton = new QPushButton(tr("Statistic Exit"), this);
    m_pExitButton->setMinimumWidth(76);
    m_pExitButton->setFixedHeight(34);
    m_pExitButton->setToolTip(GUI::ToolTipText(tr("tooltip StatistikWindow verlassen")));
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    content->addLayout(buttons);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRStatisticWindow::exitClicked);
    createInfoPanel();
}

HDRStatisticWindow::~HDRStatisticWindow() = default;

void HDRStatisticWindow::showEvent(QShowEvent* event)
{
    // Either the callback or the object it returns may be absent; both cases give an empty page,
    // which also wipes the report of an earlier showing.
    HDRStatistic* statistic = s_statistic ? s_statistic() : nullptr;
    // Filled before the base class handles the event, so the new text is already in place there.
    m_pTextBrowser->setHtml(statistic ? statistic->createReport() : QString());
    HDRInfoDialog::showEvent(event);
}

void HDRStatisticWindow::exitClicked() { close(); }

void HDRStatisticWindow::done(int result) { HDRInfoDialog::done(result); }
