/*
 * Shows HTML in a read-only browser inside a dock and decides how large both may become. Text goes
 * straight to the browser; with auto size on, the dock's limits follow its position: floating,
 * along the top or bottom, or at a side. Those limits are set when auto size is switched on and
 * again when the dock is shown, while a resize gives the content and the browser fixed sizes.
 * Start mode uses other margins and keeps the page centred without scroll bars.
 */
#include "gui/kit/info_dock.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

HDRInfoDockWidget* HDRInfoDockWidget::s_pInstance = nullptr;

namespace {
// Qt's default maximum widget size, so setting it lifts an upper limit.
constexpr int kFree = 16777215;
}

HDRInfoDockWidget::HDRInfoDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pBrowser = new QTextBrowser;
    m_pBrowser->setReadOnly(true);
    m_pBrowser->setOpenExternalLinks(true);
    m_pBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pContentLayout->addWidget(m_pBrowser);
}

HDRInfoDockWidget::~HDRInfoDockWidget()
{
    // Two docks can exist, so destroying the unregistered one must leave the pointer alone.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

QSize HDRInfoDockWidget::sizeHint() const { return QSize(1, 1); }

void HDRInfoDockWidget::getHelpText(QString&) {}

void HDRInfoDockWidget::setText(const QString& html)
{
    m_strText = html;
    m_pBrowser->setHtml(html);
}

QString HDRInfoDockWidget::getText() const { return m_pBrowser->toHtml(); }

void HDRInfoDockWidget::setAutoSize(bool on)
{
    m_bAutoSize = on;
    if (on) {
        applyAutoSize();
        return;
    }
    setMinimumSize(1, 1);
    setMaximumSize(kFree, kFree);
}

// setFixedWidth and setFixedHeight set minimum and maximum together, so each branch writes all
// four limits; otherwise a dock moved from the top to a side would keep its fixed height of 188.
void HDRInfoDockWidget::applyAutoSize()
{
    if (isFloating()) {
        setMinimumWidth(282);
        setMaximumWidth(kFree);
        setMinimumHeight(200);
        setMaximumHeight(kFree);
        return;
    }
    Qt::DockWidgetArea area = Qt::RightDockWidgetArea;
    if (auto* main = qobject_cast<QMainWindow*>(parentWidget()))
        area = main->dockWidgetArea(this);
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        setMinimumWidth(1);
        setMaximumWidth(kFree);
        setFixedHeight(188);
    } else {
        setFixedWidth(282);
        setMinimumHeight(200);
        setMaximumHeight(kFree);
    }
}

void HDRInfoDockWidget::centreAndHideScrollBars()
{
    for (QScrollBar* bar : {m_pBrowser->horizontalScrollBar(), m_pBrowser->verticalScrollBar()})
        bar->setValue(bar->maximum() / 2);
    m_pBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void HDRInfoDockWidget::showEvent(QShowEvent* event)
{
    if (m_bStartMode)
        centreAndHideScrollBars();
    if (m_bAutoSize && isVisible())
        applyAutoSize();
    HDRDockWidget::showEvent(event);
}

// A 300 x 200 event gives 290 x 170 content and a 280 x 170 browser; in start mode 290 x 190 and
// 290 x 192.
void HDRInfoDockWidget::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    if (m_bStartMode) {
        m_pContent->setFixedSize(std::max(0, w - 10), std::max(0, h - 10));
        m_pBrowser->setFixedSize(m_pContent->width(), m_pContent->height() + 2);
        centreAndHideScrollBars();
    } else {
        m_pContent->setFixedSize(std::max(0, w - 10), std::max(0, h - 30));
        m_pBrowser->setFixedSize(std::max(0, m_pContent->width() - 10), m_pContent->height());
    }
    HDRDockWidget::resizeEvent(event);
}

void HDRInfoDockWidget::closeEvent(QCloseEvent* event)
{
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
