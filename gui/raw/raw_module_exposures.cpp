// The exposure strip of the RAW adjustment dialog (one thumbnail per real exposure,
// computed only while visible) and the histogram of the picture the large view shows.
#include "gui/raw/raw_module.h"

#include "document/exposure_series.h"
#include "engine/core/mp_display_pictures.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "gui/raw/raw_module_host.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- thumbnail

CRawModuleExposureLabel::CRawModuleExposureLabel(CRawModuleExposure* exposure)
    : CRawModuleLabel(exposure, true), m_pExposure(exposure)
{
    setFixedSize(160, 120);
}

// The pixmap goes before the base destructor runs, and that one may block until a worker started
// by this thumbnail has ended.
CRawModuleExposureLabel::~CRawModuleExposureLabel() { ClearPixmap(); }

Helper::CGrowingBuffer<unsigned short>& CRawModuleExposureLabel::GetCalcBuffer()
{
    // Every thumbnail works in this one buffer, so its contents belong to the label that computed
    // last. That holds because only one worker runs at a time and its result becomes a pixmap
    // before another can start.
    return g_RawModuleThumbnailBuffer;
}

// Pending() both records a restart and tells whether there is work; when there is none it has
// already scheduled a repaint. Calc() returns at once while a worker runs, so a pass over all
// thumbnails starts one computation at most and the others stay pending.
void CRawModuleExposureLabel::Update(bool restart, const SRawModuleParams& params)
{
    if (!Pending(restart))
        return;
    // Thumbnails scrolled out of view stay pending until they are seen again.
    if (!visibleRegion().isEmpty())
        Calc(m_pExposure->m_iExposureIndex, params);
}

void CRawModuleExposureLabel::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own on the same
        // widget, since Qt allows only one active painter per paint device.
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QRect c = contentsRect();
        painter.fillRect(c, GetBackgroundColor());
        const QPixmap pm = pixmap();
        if (GUI::IsValidPixmap(&pm)) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            const QSize fitted = GUI::InscribeAspect(c.size(), pm.size());
            // The + 1 rounds an odd remainder up: with 13 spare rows the picture gets 7 above it
            // and 6 below.
            const QSize offset((c.width() - fitted.width() + 1) / 2, (c.height() - fitted.height() + 1) / 2);
            const QPoint at(std::max(0, offset.width()), std::max(0, offset.height()));
            painter.drawPixmap(QRect(c.topLeft() + at, fitted), pm);
        }
        if (m_pExposure->m_bSelected)
            DrawSelection(painter);
    }
    CRawModuleLabel::paintEvent(event);
}

// Draws four nested one-pixel rectangles, the outermost and innermost dark and the two between in
// the style's colour, so the frame stands out on light and dark pictures. In a contents rectangle
// of 160 x 120 at the origin the innermost one runs from (3, 3) to (156, 116).
void CRawModuleExposureLabel::DrawSelection(QPainter& painter)
{
    painter.save();
    const QRect c = contentsRect();
    if (!c.isEmpty()) {
        bool ok = false;
        const unsigned colour = GUI::ResolveStyleSheet(QStringLiteral("STYLE_SELECTCOLOR")).toUInt(&ok, 16);
        // A style value that does not parse as a hexadecimal number leaves the thumbnail without a
        // frame.
        if (ok) {
            for (int i = 0; i < 4; ++i) {
                painter.setPen(QPen(i == 0 || i == 3 ? QColor(0x2e, 0x2e, 0x2e) : QColor(QRgb(0xff000000u | colour)),
                                    1, Qt::SolidLine));
                const int l = c.left() + i;
                const int t = c.top() + i;
                const int r = c.right() - i;
                const int b = c.bottom() - i;
                painter.drawLine(l, t, r, t);
                painter.drawLine(r, t, r, b);
                painter.drawLine(r, b, l, b);
                painter.drawLine(l, b, l, t);
            }
        }
    }
    painter.restore();
}

// ---------------------------------------------------------------- strip entry

CRawModuleExposure::CRawModuleExposure(QWidget* parent) : QGroupBox(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    m_pLabel = new CRawModuleExposureLabel(this);
    layout->addWidget(m_pLabel, 0, Qt::AlignHCenter);
    if (g_pRawModule)
        connect(m_pLabel, &CRawModuleLabel::SigUpdate, g_pRawModule, &CRawModule::OnUpdate);
    m_pMasterLabel = new QLabel(QCoreApplication::translate("CRawModuleExposure", "Masterbild"), this);
    layout->addWidget(m_pMasterLabel, 0, Qt::AlignLeft);
    // Must come last, because Reset() uses both child labels.
    Reset();
}

CRawModuleExposure::~CRawModuleExposure() { m_pLabel->ClearPixmap(); }

void CRawModuleExposure::Reset()
{
    m_pLabel->ClearPixmap();
    m_bSelected = false;
    m_bMaster = false;
    // -1 means no exposure; UpdateTitle() then leaves the placeholder title alone.
    m_iExposureIndex = -1;
    m_pLabel->ResetCalcState();
    m_pMasterLabel->hide();
    setTitle(QStringLiteral(RAW_MODULE_EMPTY));
}

void CRawModuleExposure::UpdateTitle()
{
    CExposureSeries* series = Raw::CurrentSeries();
    // The index was stored when the strip was built, so it is checked against the series that is
    // current now.
    if (!series || m_iExposureIndex < 0 || m_iExposureIndex >= series->GetExposureCount() ||
        !series->m_vecExposures[m_iExposureIndex])
        return;
    const QString name = series->m_vecExposures[m_iExposureIndex]->GetFileName();
    // The title is shortened to the present width, which is why showing and resizing both come
    // here; the tooltip is built from the whole name.
    setTitle(GUI::ElideMiddleToWidth(name, QStringLiteral("..."), font(), width()));
    setToolTip(GUI::ToolTipText(name));
}

void CRawModuleExposure::showEvent(QShowEvent* event)
{
    // Rebuild() sets m_bMaster only after the constructor has hidden the label, so the flag takes
    // effect here.
    m_pMasterLabel->setVisible(m_bMaster);
    UpdateTitle();
    QGroupBox::showEvent(event);
}

void CRawModuleExposure::resizeEvent(QResizeEvent* event)
{
    UpdateTitle();
    QGroupBox::resizeEvent(event);
}

void CRawModuleExposure::mousePressEvent(QMouseEvent* event)
{
    if (GUI::IsLeftButton(int(event->button())))
        emit SigClicked();
    QGroupBox::mousePressEvent(event);
}

// ---------------------------------------------------------------- strip

CRawModuleExposureSeries::CRawModuleExposureSeries(QWidget* parent) : QScrollArea(parent)
{
    setFixedWidth(210);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // Scrolling can bring thumbnails into view whose computation was put off while they were
    // hidden.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CRawModuleExposureSeries::OnSliderValueChanged);
    auto* content = new QWidget(this);
    m_pLayout = new QVBoxLayout(content);
    // Keeps the content widget at the size its layout asks for, so the scroll range follows as
    // entries are added and removed.
    m_pLayout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(content);
}

CRawModuleExposureSeries::~CRawModuleExposureSeries() { Clear(); }

// Null and synthetic exposures get no entry, so a position in m_Exposures is not an exposure
// index. With exposures 0 and 2 real and 1 synthetic, the strip holds positions 0 and 1, whose
// m_iExposureIndex are 0 and 2.
void CRawModuleExposureSeries::Rebuild()
{
    Clear();
    if (CExposureSeries* series = Raw::CurrentSeries()) {
        for (int i = 0; i < series->GetExposureCount(); ++i) {
            CExposure* e = series->m_vecExposures[i];
            if (!e || e->m_bSynthetic)
                continue;
            auto* entry = new CRawModuleExposure(widget());
            entry->m_iExposureIndex = i;
            entry->m_bMaster = e->m_bMaster;
            m_pLayout->addWidget(entry);
            m_Exposures.append(entry);
        }
    }
    for (int j = 0; j < m_Exposures.size(); ++j) {
        CRawModuleExposure* entry = m_Exposures[j];
        connect(entry, &CRawModuleExposure::SigClicked, this, [this, entry] {
            // The position is looked up at the time of the click from the entry itself; an entry
            // no longer in the list would give the list size, which Select() rejects.
            const int position = int(std::find(m_Exposures.begin(), m_Exposures.end(), entry) - m_Exposures.begin());
            OnExposureClicked(position);
        });
        // Without a master exposure nothing is selected and GetSelectedIndex() returns -1.
        if (entry->m_bMaster)
            Select(j);
    }
    // With a single exposure there is nothing to choose. A hidden strip also computes no
    // thumbnails, because Update() returns early.
    setVisible(m_Exposures.size() > 1);
}

// Each entry leaves the layout and the list before it is deleted, so neither holds a dangling
// pointer. Deleting an entry whose thumbnail is being computed blocks until that worker has ended.
void CRawModuleExposureSeries::Clear()
{
    while (!m_Exposures.isEmpty()) {
        CRawModuleExposure* entry = m_Exposures.first();
        m_pLayout->removeWidget(entry);
        m_Exposures.remove(0);
        delete entry;
    }
}

// An invalid position leaves the old selection in place. Only the flags change here; repainting is
// up to the caller.
void CRawModuleExposureSeries::Select(int position)
{
    if (position < 0 || position >= m_Exposures.size())
        return;
    for (CRawModuleExposure* e : m_Exposures)
        e->m_bSelected = false;
    m_Exposures[position]->m_bSelected = true;
}

// Returns the position in the strip, not the index in the series, which is the entry's
// m_iExposureIndex.
int CRawModuleExposureSeries::GetSelectedIndex() const
{
    for (int j = 0; j < m_Exposures.size(); ++j)
        if (m_Exposures[j]->m_bSelected)
            return j;
    return -1;
}

void CRawModuleExposureSeries::ScrollToSelected()
{
    const int j = GetSelectedIndex();
    if (j >= 0) {
        // Starting from the very end makes ensureWidgetVisible() scroll upwards only as far as
        // needed, so an entry further up lands near the top edge with later ones below it.
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        ensureWidgetVisible(m_Exposures[j], 50, 50);
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
}

void CRawModuleExposureSeries::Update(bool restart, const SRawModuleParams& params)
{
    if (!isVisible())
        return;
    for (CRawModuleExposure* e : m_Exposures)
        e->m_pLabel->Update(restart, params);
}

void CRawModuleExposureSeries::OnExposureClicked(int iIdx)
{
    Select(iIdx);
    emit SigUpdate(true, false);
}

void CRawModuleExposureSeries::OnSliderValueChanged(int)
{
    // One signal is enough however many thumbnails wait, so the loop stops at the first.
    for (CRawModuleExposure* e : m_Exposures)
        if (e->m_pLabel->m_bCalcPending) {
            emit SigUpdate(false, false);
            return;
        }
}

void CRawModuleExposureSeries::showEvent(QShowEvent* event)
{
    ScrollToSelected();
    QScrollArea::showEvent(event);
}

// ---------------------------------------------------------------- histogram

CRawModuleHistogramm::CRawModuleHistogramm(QSize size, QWidget* parent)
    : QLabel(parent), m_iWidth(size.width()), m_iHeight(size.height())
{
}

CRawModuleHistogramm::~CRawModuleHistogramm() = default;

void CRawModuleHistogramm::ShowBuffer()
{
    // The image only borrows the memory of m_Buffer, so the pixmap has to be made before the
    // buffer is resized or refilled. Rows are packed: a width of 200 gives 800 bytes per row.
    const QImage image(reinterpret_cast<const uchar*>(m_Buffer.Data()), m_iWidth, m_iHeight, qsizetype(m_iWidth) * 4,
                       QImage::Format_ARGB32);
    CThreadSafePixmap pixmap(&image);
    setPixmap(pixmap.pixmap);
}

void CRawModuleHistogramm::Clear()
{
    if (m_iWidth <= 0 || m_iHeight <= 0)
        return;
    m_Buffer.Resize(uint32_t(m_iWidth) * uint32_t(m_iHeight));
    // Without a picture the engine leaves its empty chart in the buffer.
    MP_UI_calcHistogram(nullptr, reinterpret_cast<ARGB32*>(m_Buffer.Data()), m_iWidth, 0, 0, m_iWidth, m_iHeight, 0,
                        0, 0, 0, 0, 0);
    ShowBuffer();
}

void CRawModuleHistogramm::SetImage(const SRawModuleBuffer& buffer)
{
    if (m_iWidth <= 0 || m_iHeight <= 0 || !buffer.pData || buffer.iWidth <= 0 || buffer.iHeight <= 0)
        return;
    m_Buffer.Resize(uint32_t(m_iWidth) * uint32_t(m_iHeight));
    // A nonzero return skips ShowBuffer(), so the label keeps the chart it already shows.
    if (MP_UI_calcHistogram(buffer.pData, reinterpret_cast<ARGB32*>(m_Buffer.Data()), m_iWidth, buffer.iWidth,
                            buffer.iHeight, m_iWidth, m_iHeight, 1, 1, 1, 1, 0, 0) != 0)
        return;
    ShowBuffer();
}
