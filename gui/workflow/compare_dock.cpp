/*
 * Compares two pictures of equal size in a dock, divided by a line the user can drag, with an
 * optional marking of luminance zones. Mouse events change only the state of the split line or the
 * threshold markers and then emit SigUpdate; the dock's OnUpdate answers by rendering both labels
 * again and repainting. The compare label takes its pictures from s_pictures, fits them into its
 * area, hands that area to the split line and passes the line's relative ends to the engine. The
 * overlay and the markers are drawn in paintEvent, on top of the rendered pixmap.
 */
#include "gui/workflow/compare_dock.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>

// While this is empty Render returns early and the label keeps whatever pixmap it has.
std::function<SComparePictures()> CCompareLabel::s_pictures;

namespace {

// Building a QColor from a QRgb ignores the alpha byte, so the shades are opaque.
QColor Shade(int type) { return QColor(QRgb(unsigned(MP_UI_GetLineColorShade(type)))); }

// The mouse handlers ask this first: before the first successful rendering there is nothing to
// drag.
bool HasPixmap(const QLabel* label) { return !label->pixmap().isNull(); }

// The render buffer grows to w x h pixels and is kept; false when memory runs out.
bool Grow(Helper::CGrowingBuffer<unsigned int>& buffer, int w, int h)
{
    // Running out of memory becomes a failed render, so the label keeps its last picture instead
    // of the exception leaving an event handler.
    try {
        buffer.Resize(uint32_t(w) * uint32_t(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return buffer.Data() != nullptr;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3. Truncation alone would pull both
// signs towards zero and shift the line.
int RoundAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// A rendered ARGB32 buffer as the label's pixmap.
void SetBufferPixmap(QLabel* label, const unsigned int* data, int w, int h)
{
    // The image only wraps the buffer, so the pixmap has to be made before the next render writes
    // into it.
    const QImage image(reinterpret_cast<const uchar*>(data), w, h, w * 4, QImage::Format_ARGB32);
    CThreadSafePixmap request(&image);
    label->setPixmap(request.pixmap);
}

} // namespace

// ---------------------------------------------------------------- CCompareSplitLine

void CCompareSplitLine::SetArea(const SClampedIntRect& rect)
{
    // The area starts empty, and a side under 10 pixels leaves it so, which switches off dragging
    // and drawing. The incoming right and bottom edges are exclusive and the stored ones
    // inclusive: 0 to 200 becomes 0 to 199.
    m_Area = SClampedIntRect();
    if (rect.Right() - rect.Left() < 10 || rect.Bottom() - rect.Top() < 10)
        return;
    m_Area = rect;
    m_Area.SetBottom(m_Area.Bottom() - 1);
    m_Area.SetRight(m_Area.Right() - 1);
    m_Area.SetRangeToValue();
}

// An area without width or height counts as empty. GetRelativeSegment can therefore divide by both
// after this test.
bool CCompareSplitLine::IsAreaEmpty() const
{
    return m_Area.Right() <= m_Area.Left() || m_Area.Bottom() <= m_Area.Top();
}

// This is the distance in pixels that the line covers, measured across itself, when the position
// runs from 0 to 1. For a diagonal it is twice the distance from a corner to the diagonal: 300 x
// 400 gives 2 * 120000 / 500 = 480.
float CCompareSplitLine::SweepLength() const
{
    if (IsAreaEmpty())
        return 0.0f;
    const float w = float(std::max(0, m_Area.Right() - m_Area.Left()));
    const float h = float(std::max(0, m_Area.Bottom() - m_Area.Top()));
    switch (m_iOrientation) {
    case 1: return w;
    case 2: return h;
    case 3:
    case 4: return (w > 0 && h > 0) ? 2.0f * w * h / std::sqrt(w * w + h * h) : 0.0f;
    default: return 0.0f;
    }
}

// The base line through the centre is shifted along its normal by the position, then both ends are
// cut back to the area. The result is in label pixels, and an empty area or an unknown orientation
// gives a line of no length.
QLine CCompareSplitLine::GetSegment() const
{
    if (IsAreaEmpty() || m_iOrientation < 1 || m_iOrientation > 4)
        return QLine(0, 0, 0, 0);
    const double x1 = m_Area.Left(), y1 = m_Area.Top(), x2 = m_Area.Right(), y2 = m_Area.Bottom();
    const double w = x2 - x1, h = y2 - y1;
    double ax, ay, bx, by;
    switch (m_iOrientation) {
    // Orientation 1 is vertical, 2 horizontal, 3 runs from top right to bottom left and 4 from top
    // left to bottom right. The order of the ends matters, as it sets the direction of the normal
    // and the sign in SignedDistance.
    case 1: ax = bx = x1 + w / 2; ay = y1; by = y2; break;
    case 2: ax = x1; bx = x2; ay = by = y1 + h / 2; break;
    case 3: ax = x2; ay = y1; bx = x1; by = y2; break;
    default: ax = x1; ay = y1; bx = x2; by = y2; break;
    }
    // The sweep runs along the base line's normal through the centre.
    const double dx = bx - ax, dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A growing position moves the vertical line right, the horizontal one up, orientation 3
    // towards the bottom right and orientation 4 towards the top right.
    const double nx = length > 0 ? dy / length : 0, ny = length > 0 ? -dx / length : 0;
    const double s = SweepLength();
    const double margin = (m_iOrientation <= 2) ? 10.0 : 20.0;
    // The margin keeps the line from vanishing at the border: with s = 200 a position of 0.01
    // would give 2 and is held at 10. When two margins do not fit the line stays in the middle,
    // which also keeps the bounds of the clamp in order.
    const double distance = (2 * margin < s) ? std::clamp(s * m_Position.fValue, margin, s - margin) : s / 2;
    const double shift = distance - s / 2;
    // In a vertical split 200 wide, position 0.75 gives distance 150 and shift 50, so the line
    // moves from x = 100 to 150.
    int px[2] = {RoundAway(ax + nx * shift), RoundAway(bx + nx * shift)};
    int py[2] = {RoundAway(ay + ny * shift), RoundAway(by + ny * shift)};
    // Both ends onto the area, moving along the segment: left, top, right, bottom.
    const double sx = px[1] - px[0], sy = py[1] - py[0];
    const int left = m_Area.Left(), top = m_Area.Top(), right = m_Area.Right(), bottom = m_Area.Bottom();
    // The slope is taken once from the uncut ends, and a zero component skips the cut that would
    // divide by it. Orientation 4 at position 0.6 in a 200 x 200 area starts as (20, -20) to (220,
    // 180). The top cut moves the first end to (40, 0) and the right cut moves the second to (200,
    // 160).
    for (int i = 0; i < 2; ++i) {
        if (px[i] < left && sx != 0) {
            py[i] += int(sy / sx * (left - px[i]));
            px[i] = left;
        }
        if (py[i] < top && sy != 0) {
            px[i] += int(sx / sy * (top - py[i]));
            py[i] = top;
        }
        if (px[i] > right && sx != 0) {
            py[i] += int(sy / sx * (right - px[i]));
            px[i] = right;
        }
        if (py[i] > bottom && sy != 0) {
            px[i] += int(sx / sy * (bottom - py[i]));
            py[i] = bottom;
        }
    }
    return QLine(px[0], py[0], px[1], py[1]);
}

void CCompareSplitLine::GetRelativeSegment(SClampedPoint& a, SClampedPoint& b) const
{
    if (IsAreaEmpty()) {
        a = SClampedPoint(0, 0);
        b = SClampedPoint(0, 0);
        return;
    }
    // The ends become fractions of the area, so the engine can apply them without knowing the
    // label's pixels: x = 150 in an area from 0 to 200 gives 0.75.
    const QLine line = GetSegment();
    const float x1 = float(m_Area.Left()), y1 = float(m_Area.Top());
    const float w = float(m_Area.Right() - m_Area.Left()), h = float(m_Area.Bottom() - m_Area.Top());
    a = SClampedPoint((line.x1() - x1) / w, (line.y1() - y1) / h);
    b = SClampedPoint((line.x2() - x1) / w, (line.y2() - y1) / h);
}

// The sign tells the side of the line. For a vertical line at x = 100 a point at 150 gives -50, so
// the callers subtract the distance to move the position towards the point. The other orientations
// keep the same relation to their normal.
float CCompareSplitLine::SignedDistance(const QPoint& p) const
{
    const QLine s = GetSegment();
    const float x1 = float(s.x1()), y1 = float(s.y1()), x2 = float(s.x2()), y2 = float(s.y2());
    const float d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // A line without length has no direction, so the largest float is answered instead of dividing
    // by zero.
    if (d == 0.0f)
        return 3.4028235e38f;
    return ((y1 - float(p.y())) * (x1 - x2) - (x1 - float(p.x())) * (y1 - y2)) / d;
}

bool CCompareSplitLine::Contains(const QPoint& p) const
{
    return !IsAreaEmpty() && p.x() >= m_Area.Left() && p.x() <= m_Area.Right() && p.y() >= m_Area.Top() &&
           p.y() <= m_Area.Bottom();
}

void CCompareSplitLine::UpdateHover(const QPoint& point)
{
    // The distance is truncated to whole pixels, so the line can be grabbed when the pointer is
    // less than 13 pixels away on either side. Contains comes first and keeps the distance from
    // being computed for an empty area.
    m_bHover = Contains(point) && std::abs(int(SignedDistance(point))) < 13;
}

// The offset from the middle of the line is kept so that the line does not jump when it is grabbed
// beside its centre. MouseMove takes it off the pointer again before measuring.
void CCompareSplitLine::BeginDrag(const QPoint& point)
{
    const QLine s = GetSegment();
    const QPoint middle(RoundAway((s.x1() + s.x2()) / 2.0), RoundAway((s.y1() + s.y2()) / 2.0));
    m_DragOffset = point - middle;
    m_bDragging = true;
}

// A press on the line grabs it where it is, while a press elsewhere in the area first brings the
// line there. Whether it was on the line comes from the hover state left by earlier moves.
void CCompareSplitLine::MousePress(const QPoint& point, Qt::MouseButton button)
{
    if (IsAreaEmpty() || button != Qt::LeftButton || !Contains(point))
        return;
    if (m_bHover && !m_bDragging) {
        BeginDrag(point);
        return;
    }
    // With a sweep of 200, the line at 0.5 and a press 50 pixels to its right, the distance is -50
    // and the position becomes 0.5 + 0.25 = 0.75.
    const float s = SweepLength();
    if (s > 0.0f) {
        // The line jumps to the pressed point and is dragged from there.
        m_Position.SetValue(m_Position.fValue - SignedDistance(point) / s);
        // The hover state and the drag offset both depend on the segment, so they follow the
        // change of position.
        UpdateHover(point);
        BeginDrag(point);
    }
}

void CCompareSplitLine::MouseMove(const QPoint& point, Qt::MouseButtons buttons)
{
    if (IsAreaEmpty())
        return;
    const float s = SweepLength();
    // The distance is measured from the line as it stands now, so each move adds only the
    // remaining step. Without a drag the hover state changes only while no button is held.
    if (m_bDragging && s > 0.0f)
        m_Position.SetValue(m_Position.fValue - SignedDistance(point - m_DragOffset) / s);
    else if (!m_bDragging && buttons == Qt::NoButton)
        UpdateHover(point);
}

void CCompareSplitLine::MouseRelease(const QPoint& point, Qt::MouseButton button)
{
    if (IsAreaEmpty() || button != Qt::LeftButton)
        return;
    // The drag must end before the hover state is taken afresh from the release point.
    ClearInteraction();
    UpdateHover(point);
}

void CCompareSplitLine::ClearInteraction()
{
    m_bHover = false;
    m_bDragging = false;
    m_DragOffset = QPoint();
}

// The area is emptied too, so the line stays inert until the next SetArea.
void CCompareSplitLine::Reset()
{
    ClearInteraction();
    m_Position = SClampedValue();
    m_Area = SClampedIntRect();
    m_iOrientation = 1;
    m_Position.SetValue(0.5f);
}

void CCompareSplitLine::Draw(QPainter& painter) const
{
    const QLine line = GetSegment();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A three pixel stroke lies under a one pixel core to form an edge. Hovering moves both to the
    // next shade.
    painter.setPen(QPen(Shade(m_bHover ? 1 : 0), 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line);
    painter.setPen(QPen(Shade(m_bHover ? 2 : 1), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line);
}

void CCompareSplitLine::DrawOverlay(QPainter& painter) const
{
    if (IsAreaEmpty())
        return;
    const int x1 = m_Area.Left(), y1 = m_Area.Top(), x2 = m_Area.Right(), y2 = m_Area.Bottom();
    painter.save();
    // The clip keeps the thick stroke inside the picture, and save and restore keep it from
    // affecting later drawing.
    painter.setClipRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    Draw(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Shade(0), 1));
    // Two frames of one pixel lie inside each other. Antialiasing is off for them, as it would
    // blur their straight edges.
    painter.drawRect(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2)));
    painter.setPen(QPen(Shade(1), 1));
    painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    painter.restore();
}

// ---------------------------------------------------------------- CCompareLabel

CCompareLabel::CCompareLabel(QWidget* parent) : GUI::CBaseLabel(parent), m_pSplit(new CCompareSplitLine)
{
    // Without tracking no moves would arrive between clicks, and the hover state that MousePress
    // relies on would never be set.
    setMouseTracking(true);
    setMinimumSize(100, 100);
    // The size hint of a label follows its pixmap. Ignoring it lets the layout alone decide the
    // size, so a large rendering cannot hold the dock open.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

CCompareLabel::~CCompareLabel() { delete m_pSplit; }

// Each early return leaves the previous pixmap in place. The split area is updated as soon as the
// pictures and the label size are usable, even if rendering then fails.
void CCompareLabel::Render(int engineMode, bool flip, bool grey, const CLuminanceLabel* zones)
{
    if (!s_pictures)
        return;
    const SComparePictures pictures = s_pictures();
    // One split line and one fit serve both pictures, so they must have the same size.
    if (!pictures.first || !pictures.second || pictures.firstWidth <= 0 || pictures.firstHeight <= 0 ||
        pictures.firstWidth != pictures.secondWidth || pictures.firstHeight != pictures.secondHeight)
        return;
    const int w = contentsRect().width(), h = contentsRect().height();
    if (w <= 0 || h <= 0)
        return;
    SClampedRect relative;
    float fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
    MP_UI_calcCompareFit(w, h, pictures.firstWidth, pictures.firstHeight, &fx0, &fy0, &fx1, &fy1);
    relative.SetValue(fx0, fy0, fx1, fy1);
    SClampedIntRect bounds;
    // The fit comes back as fractions of the label. The bounds have to span the whole label first,
    // since FromRelative turns the fractions into pixels within them.
    bounds.SetRange(0, w, 0, h);
    bounds.SetToRange();
    m_pSplit->SetArea(SClampedIntRect::FromRelative(bounds, relative));

    if (!Grow(m_Buffer, w, h))
        return;
    SClampedPoint a, b;
    // This must come after SetArea, otherwise the ends would belong to the area of the previous
    // size.
    m_pSplit->GetRelativeSegment(a, b);
    // Without a luminance label the default thresholds stand in.
    const float lower = zones ? zones->GetThreshold(0).fValue : CLuminanceLabel::kDefaultThresholds[0];
    const float upper = zones ? zones->GetThreshold(1).fValue : CLuminanceLabel::kDefaultThresholds[1];
    // The last argument is the reverse of grey: 0 when grey is wanted, 1 otherwise.
    if (!MP_UI_calcCompareView(w, h, reinterpret_cast<ARGB32*>(m_Buffer.Data()), pictures.firstWidth,
                               pictures.firstHeight, pictures.first, pictures.second, pictures.gammaFirst ? 1 : 0,
                               pictures.gammaSecond ? 1 : 0, a.x.fValue, a.y.fValue, b.x.fValue, b.y.fValue,
                               flip ? 1 : 0, lower, upper, engineMode, grey ? 0 : 1))
        return;
    SetBufferPixmap(this, m_Buffer.Data(), w, h);
}

void CCompareLabel::mousePressEvent(QMouseEvent* event)
{
    if (!HasPixmap(this))
        return;
    m_pSplit->MousePress(event->position().toPoint(), event->button());
    // The signal is sent even when the split line ignored the press, so each mouse event over a
    // picture costs a render.
    emit SigUpdate();
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCompareLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!HasPixmap(this))
        return;
    m_pSplit->MouseMove(event->position().toPoint(), event->buttons());
    emit SigUpdate();
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCompareLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!HasPixmap(this))
        return;
    m_pSplit->MouseRelease(event->position().toPoint(), event->button());
    emit SigUpdate();
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CCompareLabel::leaveEvent(QEvent* event)
{
    if (HasPixmap(this)) {
        // Leaving the label ends a drag as well as the hover highlight.
        if (!m_pSplit->IsAreaEmpty())
            m_pSplit->ClearInteraction();
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

// This replaces QLabel's own painting. The picture is copied with its alpha in Source mode, and
// SourceOver must be restored before the overlay so that its smoothed edges blend with the
// picture.
void CCompareLabel::paintEvent(QPaintEvent*)
{
    const QPixmap picture = pixmap();
    if (!GUI::IsValidPixmap(&picture))
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_pSplit->DrawOverlay(painter);
}

// ---------------------------------------------------------------- CLuminanceLabel

CLuminanceLabel::CLuminanceLabel(QWidget* parent) : GUI::CBaseLabel(parent)
{
    // The markers belong to this label and are deleted in its destructor. They must exist before
    // ResetThresholds writes to them.
    for (auto*& marker : m_pMarkers) {
        marker = new SLuminanceMarker;
        marker->owner = this;
    }
    ResetThresholds();
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

CLuminanceLabel::~CLuminanceLabel()
{
    for (auto* marker : m_pMarkers)
        delete marker;
}

void CLuminanceLabel::Render(int engineMode)
{
    // The rendering leaves out 8 pixels of width and 7 of height, where the triangles of the
    // markers reach beyond the strip.
    const int w = width() - 8, h = height() - 7;
    if (w <= 0 || h <= 0 || !Grow(m_Buffer, w, h))
        return;
    if (MP_UI_calcLuminanceLabel(w, h, reinterpret_cast<ARGB32*>(m_Buffer.Data()), GetThreshold(0).fValue,
                                 GetThreshold(1).fValue, engineMode, 2))
        SetBufferPixmap(this, m_Buffer.Data(), w, h);
}

SClampedValue CLuminanceLabel::GetThreshold(int index) const
{
    if (index < 0 || index >= 2 || !m_pMarkers[index])
        return SClampedValue();
    return m_pMarkers[index]->m_Threshold;
}

void CLuminanceLabel::SetThreshold(int index, float value)
{
    if (!m_pMarkers[0] || !m_pMarkers[1])
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    if (index == 0) {
        m_pMarkers[0]->m_Threshold.SetValue(value);
        m_pMarkers[1]->m_Threshold.SetValue(std::clamp(m_pMarkers[1]->m_Threshold.fValue, value + 0.05f, 1.0f));
    } else if (index == 1) {
        m_pMarkers[1]->m_Threshold.SetValue(value);
        m_pMarkers[0]->m_Threshold.SetValue(std::clamp(m_pMarkers[0]->m_Threshold.fValue, 0.0f, value - 0.05f));
    }
}

void CLuminanceLabel::ResetThresholds()
{
    for (int i = 0; i < 2; ++i) {
        m_pMarkers[i]->m_Threshold = SClampedValue();
        m_pMarkers[i]->m_Threshold.SetValue(kDefaultThresholds[i]);
        m_pMarkers[i]->m_bHover = false;
        m_pMarkers[i]->m_bDragging = false;
        m_pMarkers[i]->m_iDragOffset = 0;
    }
}

// The scale starts 4 pixels in and spans W - 7. With W = 107 the value 0.5 lands on 4 + 50 = 54,
// and the value 1 gives 104, which is held at 103. The inner max keeps the bounds ordered when the
// label is very narrow.
int CLuminanceLabel::ValueToX(float value) const
{
    const int W = Width();
    return std::clamp(RoundAway(4.0 + double(value) * (W - 7)), 4, std::max(4, W - 4));
}

float CLuminanceLabel::XToValue(int x) const
{
    const int W = Width();
    // A label with no room for the scale answers 0 instead of dividing by zero or a negative span.
    if (W - 7 <= 0)
        return 0.0f;
    x = std::clamp(x, 4, std::max(4, W - 4));
    return float(x - 4) / float(W - 7);
}

bool CLuminanceLabel::HitTest(int index, int x) const
{
    // A marker reacts up to 8 pixels to either side.
    return std::abs(x - ValueToX(m_pMarkers[index]->m_Threshold.fValue)) < 9;
}

void CLuminanceLabel::mousePressEvent(QMouseEvent* event)
{
    if (!HasPixmap(this))
        return;
    const int x = int(event->position().x());
    for (SLuminanceMarker* marker : m_pMarkers) {
        // The hover flags from the last move decide what is grabbed, so two close markers can both
        // start a drag; mouseMoveEvent then moves the first.
        if (marker->m_bHover && event->button() == Qt::LeftButton) {
            marker->m_bDragging = true;
            // The offset keeps the marker from jumping: one at x = 54 pressed at 57 stores -3, and
            // a move to 67 places it at 64.
            marker->m_iDragOffset = ValueToX(marker->m_Threshold.fValue) - x;
        }
    }
    emit SigUpdate();
    GUI::CBaseLabel::mousePressEvent(event);
}

void CLuminanceLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!HasPixmap(this))
        return;
    const int x = int(event->position().x());
    int dragged = -1;
    for (int i = 0; i < 2 && dragged < 0; ++i)
        if (m_pMarkers[i]->m_bDragging)
            dragged = i;
    if (dragged < 0) {
        // Hovering is tested only without a button held, so dragging over a marker from elsewhere
        // does not pick it up.
        if (event->buttons() == Qt::NoButton)
            for (int i = 0; i < 2; ++i)
                m_pMarkers[i]->m_bHover = HitTest(i, x);
    } else {
        const float v = XToValue(m_pMarkers[dragged]->m_iDragOffset + x);
        // These limits leave room for the gap of 0.05 that SetThreshold keeps on the other side.
        if (dragged == 0)
            SetThreshold(0, std::clamp(v, 0.0f, 0.95f));
        else
            SetThreshold(1, std::clamp(v, 0.05f, 1.0f));
    }
    emit SigUpdate();
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CLuminanceLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!HasPixmap(this))
        return;
    if (event->button() == Qt::LeftButton) {
        const int x = int(event->position().x());
        for (int i = 0; i < 2; ++i) {
            // Both markers are released, since both may have been grabbed, and then the hover
            // state is taken from the pointer again.
            m_pMarkers[i]->m_bHover = false;
            m_pMarkers[i]->m_bDragging = false;
            m_pMarkers[i]->m_iDragOffset = 0;
            m_pMarkers[i]->m_bHover = HitTest(i, x);
        }
    }
    emit SigUpdate();
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CLuminanceLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!HasPixmap(this))
        return;
    for (int i = 0; i < 2; ++i) {
        if (m_pMarkers[i]->m_bHover) {
            // Only the first hovered marker returns to its default, though SetThreshold may push
            // the other one along to keep the gap.
            SetThreshold(i, kDefaultThresholds[i]);
            break;
        }
    }
    emit SigUpdate();
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CLuminanceLabel::leaveEvent(QEvent* event)
{
    if (HasPixmap(this)) {
        // No drag survives leaving the label; the thresholds keep the values reached so far.
        for (SLuminanceMarker* marker : m_pMarkers) {
            marker->m_bHover = false;
            marker->m_bDragging = false;
        }
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CLuminanceLabel::paintEvent(QPaintEvent*)
{
    const QPixmap picture = pixmap();
    if (!GUI::IsValidPixmap(&picture))
        return;
    const int W = Width();
    const int h = height();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect pictureRect(4, 0, W - 7, h - 7);
    // The pixmap is stretched into this rectangle, so its size need not match exactly.
    painter.drawPixmap(pictureRect, picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Thin lines mark the default thresholds. They are drawn before the markers, which cover them
    // when a threshold is at its default.
    if (isEnabled()) {
        painter.setPen(QPen(QColor(192, 0, 255), 1));
        painter.drawLine(ValueToX(kDefaultThresholds[0]), 0, ValueToX(kDefaultThresholds[0]), h - 7);
        painter.setPen(QPen(QColor(255, 192, 0), 1));
        painter.drawLine(ValueToX(kDefaultThresholds[1]), 0, ValueToX(kDefaultThresholds[1]), h - 7);
    }
    QColor frame = Shade(1);
    // A factor of 255 divides the brightness by 2.55, which dims the frame of a disabled label.
    if (!isEnabled())
        frame = frame.darker(255);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(pictureRect.adjusted(0, 0, -1, -1));
    if (!isEnabled())
        return;
    for (const SLuminanceMarker* marker : m_pMarkers) {
        const int x = ValueToX(marker->m_Threshold.fValue);
        // The upright line stays sharp without antialiasing, while the slanted sides of the
        // triangle need it.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(marker->m_bHover ? QColor(255, 0, 0) : QColor(192, 0, 0), 1));
        painter.drawLine(x, 0, x, h - 8);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPoint triangle[3] = {QPoint(x, h - 8), QPoint(x - 4, h), QPoint(x + 4, h)};
        painter.setPen(QPen(Shade(marker->m_bHover ? 1 : 0), 1, Qt::SolidLine));
        painter.setBrush(Shade(marker->m_bHover ? 2 : 1));
        painter.drawPolygon(triangle, 3);
        painter.drawLine(triangle[0], triangle[1]);
        painter.drawLine(triangle[1], triangle[2]);
        painter.drawLine(triangle[2], triangle[0]);
    }
}

// ---------------------------------------------------------------- CCompareDockWidget

namespace {

// The tips are only marked for translation here, because the table is static data; the constructor
// passes them to tr() when it builds the buttons.
struct SOrientationIcons {
    const char* icon;
    const char* flipped;
    const char* tip;
};
// The index serves as button id, and the id plus one is the split line's orientation. The order
// here must therefore match the cases in GetSegment.
const SOrientationIcons kOrientations[4] = {
    {"CompareVertikal", "CompareVertikalFlipped", QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Vertikal")},
    {"CompareHorizontal", "CompareHorizontalFlipped",
     QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Horizontal")},
    {"CompareDiagonal1", "CompareDiagonal1Flipped",
     QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal1")},
    {"CompareDiagonal2", "CompareDiagonal2Flipped",
     QT_TRANSLATE_NOOP("CCompareDockWidget", "tooltip Compare Window Diagonal2")},
};

// Adding the spacer to a layout hands its ownership to that layout.
QSpacerItem* ExpandingSpacer() { return new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed); }

QPushButton* SmallButton(QWidget* parent, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(26, 26);
    button->setToolTip(GUI::ToolTipText(tip));
    return button;
}

} // namespace

CCompareDockWidget::CCompareDockWidget(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags)
{
    m_strTitle = tr("Compare Window");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    setFixedSize(282, 282);

    auto* body = new QWidget(this);
    setWidget(body);
    auto* layout = new QVBoxLayout(body);

    auto* orientation = new QHBoxLayout;
    layout->insertLayout(-1, orientation);
    orientation->addItem(ExpandingSpacer());
    m_pOrientationGroup = new QButtonGroup(this);
    m_pOrientationGroup->setExclusive(true);
    for (int id = 0; id < 4; ++id) {
        QPushButton* button = SmallButton(body, tr(kOrientations[id].tip));
        button->setCheckable(true);
        button->setChecked(false);
        m_pOrientationGroup->addButton(button, id);
        orientation->addWidget(button, 0, Qt::AlignHCenter);
        m_pOrientationButtons[id] = button;
    }
    // idPressed reports the user's press and not setChecked, so Reset can select a button without
    // coming back through OnOrientationChanged.
    connect(m_pOrientationGroup, &QButtonGroup::idPressed, this, &CCompareDockWidget::OnOrientationChanged);
    orientation->addSpacing(10);
    m_pFlipButton = SmallButton(body, tr("tooltip Compare Window Buffer Flip"));
    m_pFlipButton->setIcon(GUI::ThemeIcon("CompareBufferFlip"));
    m_pFlipButton->setCheckable(true);
    m_pFlipButton->setChecked(false);
    // toggled also fires on setChecked, which is why Reset blocks the signals of this button and
    // the luminance button.
    connect(m_pFlipButton, &QPushButton::toggled, this, &CCompareDockWidget::OnFlipSide);
    orientation->addWidget(m_pFlipButton);
    orientation->addItem(ExpandingSpacer());

    m_pCompareLabel = new CCompareLabel(body);
    connect(m_pCompareLabel, &CCompareLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    layout->addWidget(m_pCompareLabel);

    auto* zones = new QHBoxLayout;
    layout->addLayout(zones);
    zones->addItem(ExpandingSpacer());
    m_pLuminanceButton = SmallButton(body, tr("tooltip Compare Window Luminance Toggle"));
    m_pLuminanceButton->setIcon(GUI::ThemeIcon("CompareLuminanceSelectOnOff"));
    m_pLuminanceButton->setCheckable(true);
    m_pLuminanceButton->setChecked(false);
    connect(m_pLuminanceButton, &QPushButton::toggled, this, &CCompareDockWidget::OnLuminanceEnable);
    zones->addWidget(m_pLuminanceButton, 0, Qt::AlignRight);
    m_pLuminanceModeButton = SmallButton(body, tr("tooltip Compare Window Luminance Mode"));
    // This button is not checkable; each press steps to the next mode.
    connect(m_pLuminanceModeButton, &QPushButton::pressed, this, &CCompareDockWidget::OnLuminanceMode);
    zones->addWidget(m_pLuminanceModeButton, 0, Qt::AlignRight);
    m_pLuminanceLabel = new CLuminanceLabel(body);
    m_pLuminanceLabel->setFixedHeight(25);
    m_pLuminanceLabel->setMinimumWidth(26);
    m_pLuminanceLabel->setMaximumWidth(520);
    m_pLuminanceLabel->setToolTip(GUI::ToolTipText(tr("tooltip Compare Window Luminance Thresholds")));
    zones->addWidget(m_pLuminanceLabel, 1, Qt::AlignBottom);
    connect(m_pLuminanceLabel, &CLuminanceLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    zones->addItem(ExpandingSpacer());

    // Reset touches the buttons and both labels, so it comes last.
    Reset();
}

CCompareDockWidget::~CCompareDockWidget() = default;

// A hidden dock skips the rendering and reports false; showEvent catches up when it appears.
bool CCompareDockWidget::Refresh()
{
    if (!isVisible())
        return false;
    OnUpdate();
    return true;
}

void CCompareDockWidget::Reset()
{
    m_pCompareLabel->m_pSplit->Reset();
    m_pLuminanceLabel->ResetThresholds();
    {
        // Without the blockers each setChecked could start a render from half reset state. The
        // slots therefore do not run, and the fields are set by hand below.
        const QSignalBlocker flip(m_pFlipButton), lum(m_pLuminanceButton);
        // The group is exclusive, so checking the first button clears the others.
        m_pOrientationButtons[0]->setChecked(true);
        m_pFlipButton->setChecked(false);
        m_pLuminanceButton->setChecked(false);
    }
    m_bFlip = false;
    m_bLuminance = false;
    m_bGrey = false;
    m_iLuminanceMode = 0;
    // Only the icons are brought up to date; the pictures wait for the next Refresh or other
    // update.
    UpdateIcons();
}

void CCompareDockWidget::UpdateSizeConstraints(bool adjust)
{
    if (!isFloating()) {
        setFixedSize(282, 282);
        return;
    }
    // Floating, the dock may grow freely. The large maximum is Qt's own limit for widgets and
    // lifts the earlier fixed size.
    setMinimumSize(282, 282);
    setMaximumSize(16777215, 16777215);
    if (adjust)
        adjustSize();
}

void CCompareDockWidget::UpdateIcons()
{
    for (int id = 0; id < 4; ++id)
        m_pOrientationButtons[id]->setIcon(
            GUI::ThemeIcon(m_bFlip ? kOrientations[id].flipped : kOrientations[id].icon));
    static const char* const modeIcons[3] = {"CompareLuminanceSelect1", "CompareLuminanceSelect2",
                                             "CompareLuminanceSelect3"};
    m_pLuminanceModeButton->setIcon(GUI::ThemeIcon(modeIcons[m_iLuminanceMode]));
}

void CCompareDockWidget::OnUpdate()
{
    // The engine gets 0 while the zones are off and 1 to 3 for the modes 0 to 2.
    const int engineMode = m_bLuminance ? m_iLuminanceMode + 1 : 0;
    setWindowTitle(m_strTitle);
    m_pLuminanceLabel->Render(engineMode);
    // This call sets the split area, so the buttons can be enabled only after it. They stay
    // disabled while there is no area to divide.
    m_pCompareLabel->Render(engineMode, m_bFlip, m_bGrey, m_pLuminanceLabel);
    const bool area = !m_pCompareLabel->m_pSplit->IsAreaEmpty();
    for (QPushButton* button : m_pOrientationButtons)
        button->setEnabled(area);
    m_pFlipButton->setEnabled(area);
    m_pLuminanceModeButton->setEnabled(m_bLuminance);
    m_pLuminanceLabel->setEnabled(m_bLuminance);
    // Painting at once instead of queuing an update keeps the line close to the pointer during a
    // drag.
    repaint();
}

void CCompareDockWidget::OnOrientationChanged(int id)
{
    if (id >= 0 && id < 4) {
        m_pCompareLabel->m_pSplit->m_iOrientation = id + 1;
        // The position means another direction in each orientation, so the line starts again in
        // the middle.
        m_pCompareLabel->m_pSplit->m_Position.SetValue(0.5f);
    }
    OnUpdate();
}

void CCompareDockWidget::OnFlipSide(bool flip)
{
    m_bFlip = flip;
    UpdateIcons();
    OnUpdate();
}

void CCompareDockWidget::OnGreyEnable(bool grey)
{
    m_bGrey = grey;
    OnUpdate();
}

void CCompareDockWidget::OnLuminanceEnable(bool enable)
{
    m_bLuminance = enable;
    OnUpdate();
}

void CCompareDockWidget::OnLuminanceMode()
{
    // The modes go round in a circle: from 2 the next is (2 + 1) % 3 = 0.
    m_iLuminanceMode = (m_iLuminanceMode + 1) % 3;
    UpdateIcons();
    OnUpdate();
}

void CCompareDockWidget::showEvent(QShowEvent* event)
{
    // The size limits are set before the first rendering, as both labels render to their current
    // size.
    UpdateSizeConstraints(false);
    OnUpdate();
    QDockWidget::showEvent(event);
}

void CCompareDockWidget::resizeEvent(QResizeEvent* event)
{
    // The pixmaps are made for one size, so a new size needs a new rendering.
    OnUpdate();
    QDockWidget::resizeEvent(event);
}

void CCompareDockWidget::closeEvent(QCloseEvent* event)
{
    emit SigClosed();
    QDockWidget::closeEvent(event);
}
