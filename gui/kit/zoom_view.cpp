/*
 * Turns view and picture sizes, a zoom and a centre into a display rectangle, and maps points
 * between widget and picture through it. Sizes come first, then zoom and centre, then Layout,
 * which derives the rectangle that the mapping and visibility queries read; setters and panning
 * leave it stale until the next Layout. The overview label keeps a layout of its own for a small
 * copy of the picture. It changes no view itself: pointer and wheel input leave it as signals, and
 * the visible part is handed to it for painting.
 */
#include "gui/kit/zoom_view.h"

#include "gui/kit/kit_functions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace GUI {

void CZoomView::Reset()
{
    // The empty display rectangle makes HasLayout false, so the mapping functions give their
    // fallback values until Layout runs again.
    m_fZoom = 1.0f;
    m_Center = QPointF(0.5, 0.5);
    m_FitRatios = QPointF(1.0, 1.0);
    m_Fitted = QSizeF();
    m_Display = QRectF();
    m_CenterRange = QRectF();
    m_bPanning = false;
    m_PanLast = QPointF();
}

void CZoomView::SetViewRects(const QRectF& contents, const QRectF& inner)
{
    // The zoom is not limited again here: after a size change it can exceed the new GetMaxZoom
    // until SetZoom is called.
    m_Contents = contents;
    m_Inner = inner;
}

void CZoomView::SetPictureSize(const QSizeF& size)
{
    m_Picture = size;
}

bool CZoomView::IsUsable() const
{
    return m_Inner.width() > 0.0 && m_Inner.height() > 0.0 && m_Picture.width() > 0.0 && m_Picture.height() > 0.0;
}

float CZoomView::GetMaxZoom() const
{
    if (!IsUsable())
        return 1.0f;
    // At zoom 1 the tighter axis sets the scale, so the larger quotient counts. A 4000 x 3000
    // picture in an 800 x 600 view gives 50: 800 * 50 / 4000 is ten screen pixels per picture
    // pixel.
    const float zx = 10.0f * float(m_Picture.width() / m_Inner.width());
    const float zy = 10.0f * float(m_Picture.height() / m_Inner.height());
    return std::max({1.0f, zx, zy});
}

void CZoomView::SetZoom(float zoom)
{
    const float maxZoom = GetMaxZoom();
    // The negated test also catches NaN, which would fail a plain zoom < 1 and be stored.
    if (!(zoom >= 1.0f))
        zoom = 1.0f;
    m_fZoom = zoom > maxZoom ? maxZoom : zoom;
}

void CZoomView::ZoomBy(float factor)
{
    if (!IsUsable())
        return;
    SetZoom(m_fZoom * factor);
    Layout();
}

void CZoomView::ZoomTo(const QPointF& centre, float factor)
{
    if (!IsUsable())
        return;
    const float zx = float(m_Picture.width() / m_Inner.width()) * factor;
    const float zy = float(m_Picture.height() / m_Inner.height()) * factor;
    SetZoom(std::max(zx, zy));
    // The centre is stored unchecked; Layout clamps it, and needs the new zoom for that because
    // the permitted range depends on the displayed size.
    m_Center = centre;
    Layout();
}

float CZoomView::GetZoomNormalized() const
{
    // A maximum of 1 has logarithm 0 and would divide by zero below, hence the early return.
    const float maxLog = LogN(kZoomStep, GetMaxZoom());
    if (maxLog <= 0.0f)
        return 0.0f;
    return ClampF(LogN(kZoomStep, m_fZoom) / maxLog, 0.0f, 1.0f);
}

void CZoomView::SetZoomNormalized(float t)
{
    t = ClampF(t, 0.0f, 1.0f);
    // Equal slider steps multiply the zoom by equal factors. With a maximum of 50, t = 0.5 gives
    // the square root of 50, about 7.07. The caller has to run Layout afterwards.
    SetZoom(std::pow(kZoomStep, t * LogN(kZoomStep, GetMaxZoom())));
}

float CZoomView::WheelFactor(int delta)
{
    return delta >= 0 ? kZoomStep : 1.0f / kZoomStep;
}

void CZoomView::Layout()
{
    // Cleared before the test, so that an unusable view ends with no layout instead of the
    // previous one. The fit ratios and centre range keep their old values in that case.
    m_Display = QRectF();
    m_Fitted = QSizeF();
    if (!IsUsable() || m_fZoom <= 0.0f)
        return;
    m_Fitted = InscribeAspectF(m_Inner.size(), m_Picture);
    m_FitRatios = QPointF(m_Inner.width() / m_Fitted.width(), m_Inner.height() / m_Fitted.height());
    const double dw = m_Fitted.width() * double(m_fZoom);
    const double dh = m_Fitted.height() * double(m_fZoom);

    // Per axis: a picture larger than the view keeps its edges outside the view, a
    // smaller one is centred.
    auto range = [](double displayed, double view, double& lo, double& extent) {
        if (displayed > view) {
            // The centre may come no nearer to a picture edge than half a view. With 1600
            // displayed in a view of 800, lo is 0.25 and the extent 0.5, so the centre stays
            // within 0.25 to 0.75.
            lo = view / (2.0 * displayed);
            extent = 1.0 - 2.0 * lo;
        } else {
            lo = 0.5;
            extent = 0.0;
        }
    };
    double lx, ex, ly, ey;
    range(dw, m_Inner.width(), lx, ex);
    range(dh, m_Inner.height(), ly, ey);
    m_CenterRange = QRectF(lx, ly, ex, ey);
    m_Center.setX(std::clamp(m_Center.x(), lx, lx + ex));
    m_Center.setY(std::clamp(m_Center.y(), ly, ly + ey));

    // Puts the picture point m_Center on the middle of the inner rectangle. In the same example a
    // centre of 0.25 gives 400 - 1600 * 0.25 = 0, so the left edges meet exactly.
    const double x = m_Inner.x() + m_Inner.width() / 2.0 - dw * m_Center.x();
    const double y = m_Inner.y() + m_Inner.height() / 2.0 - dh * m_Center.y();
    m_Display = QRectF(x, y, dw, dh);
}

double CZoomView::DisplayScale() const
{
    if (!HasLayout() || m_Picture.width() <= 0.0)
        return 0.0;
    // One axis is enough, as both are scaled by the same zoom from a size fitted with the
    // picture's aspect.
    return m_Display.width() / m_Picture.width();
}

double CZoomView::DisplayedMinSide() const
{
    if (!HasLayout())
        return 0.0;
    return std::min(m_Display.width(), m_Display.height());
}

QPointF CZoomView::MapRelativeToWidget(const QPointF& relative) const
{
    if (!HasLayout())
        return QPointF(0, 0);
    return QPointF(m_Display.x() + m_Display.width() * relative.x(), m_Display.y() + m_Display.height() * relative.y());
}

QPointF CZoomView::MapWidgetToRelative(const QPointF& position) const
{
    if (!HasLayout())
        return QPointF(-1, -1);
    // Only the pointer is held to the contents rectangle, not the result, so callers can test it
    // with IsValidRelPos; the (-1, -1) fallback fails that test too.
    const double px = std::clamp(position.x(), m_Contents.left(), m_Contents.left() + std::max(0.0, m_Contents.width()));
    const double py = std::clamp(position.y(), m_Contents.top(), m_Contents.top() + std::max(0.0, m_Contents.height()));
    return QPointF((px - m_Display.x()) / m_Display.width(), (py - m_Display.y()) / m_Display.height());
}

QRectF CZoomView::GetVisibleRect() const
{
    if (!HasLayout())
        return QRectF();
    auto axis = [](double offset, double view, double displayed, double& start, double& extent) {
        // A gap at the start means Layout centred the picture, with an equal gap at the end, so
        // the extent comes to 1. Otherwise the view cuts the picture: offset -400, view 800 and
        // displayed 1600 give start 0.25 and extent 0.5.
        if (offset >= 0.0) {
            start = 0.0;
            extent = (view - 2.0 * offset) / displayed;
        } else {
            start = -offset / displayed;
            extent = view / displayed;
        }
    };
    double x, w, y, h;
    axis(m_Display.x() - m_Inner.x(), m_Inner.width(), m_Display.width(), x, w);
    axis(m_Display.y() - m_Inner.y(), m_Inner.height(), m_Display.height(), y, h);
    return QRectF(x, y, w, h);
}

bool CZoomView::IsValidRelPos(const QPointF& relative)
{
    return relative.x() >= 0.0 && relative.x() < 1.0 && relative.y() >= 0.0 && relative.y() < 1.0;
}

QPointF CZoomView::ContentsRelative(const QPointF& position) const
{
    const double w = m_Contents.width();
    const double h = m_Contents.height();
    if (w <= 0.0 || h <= 0.0)
        return QPointF(0, 0);
    // Beyond the contents rectangle the fraction stops changing, so a drag that leaves the view
    // moves the picture no further.
    return QPointF(std::clamp((position.x() - m_Contents.left()) / w, 0.0, 1.0),
                   std::clamp((position.y() - m_Contents.top()) / h, 0.0, 1.0));
}

void CZoomView::StartPan(const QPointF& position)
{
    m_bPanning = true;
    m_PanLast = ContentsRelative(position);
}

void CZoomView::PanTo(const QPointF& position)
{
    if (!m_bPanning || m_fZoom <= 0.0f)
        return;
    // A contents fraction times the fit ratio is a fraction of the fitted picture; divided
    // by the zoom, a fraction of the displayed picture: the picture follows the pointer.
    const QPointF now = ContentsRelative(position);
    // Subtracted because dragging right brings in what lies to the left. At fit ratio 1 and zoom
    // 2, a move of 0.1 shifts the centre by 0.05.
    m_Center.rx() -= (now.x() - m_PanLast.x()) * m_FitRatios.x() / double(m_fZoom);
    m_Center.ry() -= (now.y() - m_PanLast.y()) * m_FitRatios.y() / double(m_fZoom);
    // Each call applies only the movement since the previous one.
    m_PanLast = now;
}

void CZoomView::EndPan()
{
    m_bPanning = false;
    m_PanLast = QPointF();
}

// --- overview ---

CZoomOverview::CZoomOverview(QWidget* parent) : CBaseLabel(parent)
{
    // Moves now arrive without a button held as well, so mouseMoveEvent has to check m_bPressed.
    setMouseTracking(true);
}

CZoomOverview::~CZoomOverview() = default;

void CZoomOverview::SetPicture(const QPixmap& pixmap)
{
    m_Picture = pixmap;
}

void CZoomOverview::Layout()
{
    m_Contents = contentsRect();
    // An empty target stands for no layout: paintEvent then draws nothing and MapFromRadar returns
    // (-1, -1).
    m_Target = QRectF();
    if (m_Picture.isNull() || m_Contents.width() <= 0 || m_Contents.height() <= 0)
        return;
    // Six pixels in total leave three on each side. Contents of 106 x 86 offer 100 x 80; a 4:3
    // picture becomes 100 x 75 at offset (3, 5.5).
    const QSizeF available(std::max(0, m_Contents.width() - 6), std::max(0, m_Contents.height() - 6));
    if (available.isEmpty())
        return;
    const QSizeF target = InscribeAspectF(available, QSizeF(m_Picture.size()));
    const double x = std::max(0.0, (m_Contents.width() - target.width()) / 2.0);
    const double y = std::max(0.0, (m_Contents.height() - target.height()) / 2.0);
    m_Target = QRectF(m_Contents.left() + x, m_Contents.top() + y, target.width(), target.height());
}

QRectF CZoomOverview::MapToRadar(const QRectF& relative) const
{
    return QRectF(m_Target.x() + m_Target.width() * relative.x(), m_Target.y() + m_Target.height() * relative.y(),
                  m_Target.width() * relative.width(), m_Target.height() * relative.height());
}

QPointF CZoomOverview::MapFromRadar(const QPoint& position) const
{
    if (m_Target.width() <= 0.0 || m_Target.height() <= 0.0)
        return QPointF(-1, -1);
    const double px = std::clamp(double(position.x()), double(m_Contents.left()), double(m_Contents.left() + m_Contents.width()));
    const double py = std::clamp(double(position.y()), double(m_Contents.top()), double(m_Contents.top() + m_Contents.height()));
    return QPointF((px - m_Target.x()) / m_Target.width(), (py - m_Target.y()) / m_Target.height());
}

void CZoomOverview::mousePressEvent(QMouseEvent* event)
{
    m_bPressed = true;
    // The point may lie outside 0 to 1 when the press is beside the picture; it is emitted
    // unclamped.
    emit SigSetZoomCenter(MapFromRadar(event->position().toPoint()));
    CBaseLabel::mousePressEvent(event);
}

void CZoomOverview::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bPressed)
        emit SigSetZoomCenter(MapFromRadar(event->position().toPoint()));
    CBaseLabel::mouseMoveEvent(event);
}

void CZoomOverview::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    CBaseLabel::mouseReleaseEvent(event);
}

void CZoomOverview::wheelEvent(QWheelEvent* event)
{
    // Falls back to the horizontal angle when there is no vertical one, so sideways scrolling is
    // reported too.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    emit SigWheel(delta, event->position().toPoint());
    // Accepting keeps the wheel event from going on to the parent widget.
    event->accept();
}

void CZoomOverview::paintEvent(QPaintEvent*)
{
    if (m_Picture.isNull() || m_Target.width() <= 0.0 || m_Target.height() <= 0.0)
        return;
    QPainter painter(this);
    // Source mode replaces the destination pixels, alpha included, instead of blending with them;
    // the frame below needs SourceOver again.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(contentsRect(), GetBackgroundColor());
    painter.drawPixmap(m_Target, m_Picture, QRectF(QPointF(0, 0), QSizeF(m_Picture.size())));

    QRectF frame = MapToRadar(m_Visible);
    // A one-pixel outline covers one pixel more than the rectangle's size, so the frame is reduced
    // to stay within the visible part.
    frame.setWidth(frame.width() - 1.0);
    frame.setHeight(frame.height() - 1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // Tested after the reduction: a part 5.5 pixels wide leaves 4.5 and gets the cross.
    if (frame.width() >= 5.0 && frame.height() >= 5.0)
        painter.drawRect(frame);
    else
        DrawCross(&painter, frame.center(), 6.0f);
}

} // namespace GUI
