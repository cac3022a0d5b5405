/*
 * Shows the EXIF data of one exposure in a dock, as a column of collapsible sections that each
 * hold an HTML table. setExposure() fills the sections from maps of titles and tables, then calls
 * resizeContent(), which fixes the size of every shown section and of the content around them. The
 * same sizing runs again when a section reports a collapse and when the dock is shown, so it must
 * cope with being called before any exposure has been set.
 */
#include "gui/workflow/exif_dock.h"

#include "document/exposure.h"
#include "document/exposure_series.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/kit_host.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

HDRExifDockwidget::HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setMinimumSize(282, 282);
    // 16777215 is Qt's own maximum widget size, so the dock starts with no upper limit;
    // resizeContent() and showEvent() narrow the width later.
    setMaximumSize(16777215, 16777215);
    // The tables are 580 pixels wide: a narrower dock scrolls sideways instead of
    // cutting them off.
    scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QVBoxLayout* layout = contentLayout();
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int i = 0; i < kSections; ++i) {
        auto* section = new HDRCollapsible(this);
        section->setStyleSheet("padding-top: 0px;");
        layout->addWidget(section);
        auto* browser = new QTextBrowser(this);
        // Tables are shown, links never followed: the texts come from the file.
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        browser->setStyleSheet("padding-top: 6px;");
        section->addWidget(browser, true, true);
        section->setExpanded(i < 2);
        // Connected after the first setExpanded(), so building a section cannot trigger
        // resizeContent() while later entries of m_pSections are still unset.
        connect(section, &HDRCollapsible::collapse, this, &HDRExifDockwidget::resizeContent);
        m_pSections[i] = section;
        m_pBrowsers[i] = browser;
    }

    auto* gap = new QLabel(this);
    gap->setFixedHeight(10);
    layout->addWidget(gap);
    m_pGpsButton = new QPushButton(tr("GPS auf Google Maps öffnen"), this);
    m_pGpsButton->setToolTip(GUI::ToolTipText(tr("tooltip GPS auf Google Maps öffnen")));
    m_pGpsButton->setFixedHeight(30);
    connect(m_pGpsButton, &QPushButton::clicked, this, &HDRExifDockwidget::gpsButtonClicked);
    layout->addWidget(m_pGpsButton);

    for (int i = 0; i < kSections; ++i) {
        const QSignalBlocker block(m_pSections[i]);
        m_pSections[i]->setExpanded(i < 2);
    }
}

HDRExifDockwidget::~HDRExifDockwidget() = default;

// Clears the caller's string, so no earlier help text is left in it.
void HDRExifDockwidget::getHelpText(QString& text) { text.clear(); }

// A null exposure leaves the previous title and tables in place.
void HDRExifDockwidget::setExposure(CExposure* exposure)
{
    if (!exposure)
        return;
    setWindowTitle(m_strTitle + ": " + exposure->GetFileName().section('/', -1));
    const auto exif = exposure->GetExif();
    m_pExifTitles = &exif.first;
    m_pExifTables = &exif.second;
    // The maps are keyed from 1 and the arrays from 0: key 1 fills section 0. A section whose key
    // is missing is hidden, and resizeContent() then leaves it out of the total.
    for (unsigned k = 1; k <= kSections; ++k) {
        const int i = int(k) - 1;
        if (m_pExifTitles->contains(k)) {
            m_pSections[i]->setTitle(m_pExifTitles->value(k));
            m_pBrowsers[i]->setHtml(m_pExifTables->value(k));
            m_pSections[i]->show();
        } else {
            m_pSections[i]->hide();
        }
    }
    resizeContent();
}

// Reopens the first two sections and closes the rest. With signals blocked, resizeContent() does
// not run from here, so the fixed heights stay until its next call.
void HDRExifDockwidget::resetSections()
{
    for (int i = 0; i < kSections; ++i) {
        const QSignalBlocker block(m_pSections[i]);
        m_pSections[i]->setExpanded(i < 2);
    }
}

void HDRExifDockwidget::resizeContent()
{
    if (!m_pExifTables)
        return;
    int total = 0;
    for (int i = 0; i < kSections; ++i) {
        HDRCollapsible* section = m_pSections[i];
        // isHidden() is true only for sections hidden explicitly, so the others are measured even
        // while the dock itself is not yet on screen.
        if (section->isHidden())
            continue;
        int h = 50;
        // The width must be set before wholeTableHeight(), which reads it to wrap the table.
        section->setFixedWidth(580);
        if (section->isExpanded()) {
            const int rows = int(m_pExifTables->value(unsigned(i + 1)).count("<tr>", Qt::CaseInsensitive));
            // The row estimate is a lower bound: 10 rows give 15 * 10 + 65 = 215 pixels, and a
            // taller laid-out table wins. A collapsed section keeps 50.
            h = std::max(15 * rows + 65, wholeTableHeight(i));
        }
        section->setFixedHeight(h);
        total += h;
    }
    content()->setFixedWidth(m_pSections[0]->width() + 20);
    content()->setFixedHeight(total + 50);
    setMaximumWidth(content()->width() + 20);
}

int HDRExifDockwidget::wholeTableHeight(int i) const
{
    // Fifteen pixels a row fit the tables where the screen's font is small; a larger
    // font draws taller rows, and the last of them would be cut in half. The section
    // then takes the height its layout needs for the whole table at the section's
    // width.
    QTextBrowser* table = m_pBrowsers[i];
    HDRCollapsible* section = m_pSections[i];
    const QMargins margins = section->layout()->contentsMargins();
    const int frame = 2 * table->frameWidth();
    // The table's width and the browser's border around it (frame and the style's
    // padding), as laid out once the dock has been shown; estimated before.
    int width = section->width() - margins.left() - margins.right() - frame -
                table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    int border = frame + 8;
    if (table->viewport()->height() > 0 && table->viewport()->width() > 100) {
        width = std::min(width, table->viewport()->width());
        border = table->height() - table->viewport()->height();
    }
    QTextDocument* document = table->document();
    document->setTextWidth(width);
    // The browser's minimum height feeds the section layout's size hint, so it has to be set
    // before the hint is read. This changes the widget although the method is const.
    table->setMinimumHeight(int(std::ceil(document->size().height())) + border);
    return section->minimumSizeHint().height();
}

// Joins the coordinates unparsed: "48.1" and "11.5" become q=48.1,11.5.
QUrl HDRExifDockwidget::MapUrl(const QString& latitude, const QString& longitude)
{
    QUrl url("https://maps.google.com/maps");
    QUrlQuery query;
    query.addQueryItem("q", latitude + "," + longitude);
    url.setQuery(query);
    return url;
}

void HDRExifDockwidget::gpsButtonClicked()
{
    QString latitude, longitude;
    // The position is that of the series' master, which need not be the exposure shown in the
    // tables.
    if (g_pExposureSeries && g_pExposureSeries->m_pMaster) {
        latitude = g_pExposureSeries->m_pMaster->GetGPSLatitude();
        longitude = g_pExposureSeries->m_pMaster->GetGPSLongitude();
    }
    QDesktopServices::openUrl(MapUrl(latitude, longitude));
}

void HDRExifDockwidget::showEvent(QShowEvent* event)
{
    m_pGpsButton->hide();
    HDRDockWidget::showEvent(event);
    resizeContent();
    if (isVisible()) {
        if (isFloating()) {
            setMinimumWidth(282);
            setMaximumWidth(content()->width() + 20);
        } else {
            // Comes after resizeContent(), which sets a maximum width of its own and would
            // otherwise replace this one.
            setFixedWidth(282);
        }
    }
}

void HDRExifDockwidget::closeEvent(QCloseEvent* event)
{
    // Listeners are told before the base class handles the event.
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
