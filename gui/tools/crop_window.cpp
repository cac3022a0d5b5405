/*
 * Lets the user set a crop frame, an aspect ratio, help lines and a subtitle over a preview of the
 * displayed picture, and returns the choices. The label passes mouse events to CCropFrame, which
 * changes the frame, and then emits SigUpdate; UpdateView thereupon renders the overlay and places
 * the handles again. The frame keeps its bounds until Clear empties them, and the next UpdateView
 * builds a new one for the current ratio. Frame and handles are in label pixels, while the overlay
 * and the result use fractions of the picture.
 */
#include "gui/tools/crop_window.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/kit_host.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "gui/tools/drag_handles.h"
#include "gui/tools/tool_picture.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Distance between the edges, not a count of pixels: a frame from 6 to 605 has width 599. Reversed
// edges give 0.
int Width(const SClampedIntRect& r) { return std::max(0, r.Right() - r.Left()); }
int Height(const SClampedIntRect& r) { return std::max(0, r.Bottom() - r.Top()); }

bool SameRect(const SClampedIntRect& a, const SClampedIntRect& b)
{
    return a.Left() == b.Left() && a.Top() == b.Top() && a.Right() == b.Right() && a.Bottom() == b.Bottom();
}

// An empty rectangle with an empty range. As bounds it means that no picture has been placed yet.
SClampedIntRect ZeroRect()
{
    SClampedIntRect r;
    r.SetRange(0, 0, 0, 0);
    r.SetValue(0, 0, 0, 0);
    return r;
}

} // namespace

// ---------------------------------------------------------------- handles and frame

void SCropHandle::HoverTest(const QPoint& point)
{
    // A handle being dragged keeps its state, even when the cursor runs ahead of it.
    if (!bVisible || bDragging)
        return;
    // The move handle reacts to the whole area of the frame. A frame that fills the picture has
    // nowhere to go, so IsValid excludes it.
    if (iFlags == eMove) {
        const SClampedIntRect& f = pFrame->m_rFrame;
        bHovered = pFrame->IsValid() && point.x() >= f.Left() && point.x() <= f.Right() && point.y() >= f.Top()
                   && point.y() <= f.Bottom();
        return;
    }
    const double dx = point.x() - x, dy = point.y() - y;
    // The other handles react within a circle of 9 pixels around their position.
    bHovered = std::sqrt(dx * dx + dy * dy) <= 9.0;
}

CCropFrame::CCropFrame(CCropLabel* label) : m_pLabel(label)
{
    // Bit 1 is the left edge, 2 top, 4 right, 8 bottom, and 16 moves the frame; corners combine
    // two edges, so 3 is top left. The order must match the coordinate tables in UpdateHandles,
    // and 16 stays last so that edges and corners win over moving.
    static const int flags[kHandles] = {3, 6, 12, 9, 2, 8, 1, 4, 16};
    for (int i = 0; i < kHandles; ++i) {
        m_apHandles[i] = new SCropHandle;
        m_apHandles[i]->pFrame = this;
        m_apHandles[i]->iFlags = flags[i];
    }
    Clear();
}

CCropFrame::~CCropFrame()
{
    for (SCropHandle* h : m_apHandles)
        delete h;
}

// Drops frame and bounds. The empty bounds are the signal for InitFrame to start over at the next
// UpdateView.
void CCropFrame::Clear()
{
    m_rBounds = ZeroRect();
    m_rFrame = ZeroRect();
    for (SCropHandle* h : m_apHandles) {
        // Flags and owner are fixed in the constructor and must survive the reset of the handle.
        const int flags = h->iFlags;
        CCropFrame* frame = h->pFrame;
        *h = SCropHandle();
        h->iFlags = flags;
        h->pFrame = frame;
    }
}

// A value of 0 or less means a free ratio, which is also the answer without a label or window.
float CCropFrame::AspectRatio() const
{
    return m_pLabel && m_pLabel->m_pWindow ? m_pLabel->m_pWindow->Settings().fRatio : -1.0f;
}

bool CCropFrame::BoundsEmpty() const { return Width(m_rBounds) <= 0 || Height(m_rBounds) <= 0; }

// There is a crop only if the frame differs from the whole picture. A frame fitted to a ratio that
// the picture already has therefore counts as none.
bool CCropFrame::IsValid() const { return !BoundsEmpty() && !SameRect(m_rFrame, m_rBounds); }

bool CCropFrame::AnyDragging() const
{
    for (const SCropHandle* h : m_apHandles)
        if (h->bDragging)
            return true;
    return false;
}

// Called on each UpdateView but effective only while the bounds are empty; otherwise every mouse
// move would throw away the user's frame.
void CCropFrame::InitFrame(const SClampedIntRect& picture)
{
    if (!BoundsEmpty())
        return;
    m_rBounds = picture;
    // Right and bottom name the last pixel inside the picture, so a picture from 6 to 606 gets
    // bounds from 6 to 605.
    m_rBounds.SetRight(picture.Right() - 1);
    m_rBounds.SetBottom(picture.Bottom() - 1);
    // The limits of the bounds become their own edges. FitAspect hands them on to the frame.
    m_rBounds.SetRangeToValue();
    m_rFrame = m_pLabel->FitAspect(m_rBounds);
}

// The frame as fractions of the bounds; without a crop exactly 0, 0, 1, 1. With bounds from 6 to
// 605, a left edge at 306 gives 300 / 599, about 0.501.
SClampedRect CCropFrame::GetRelativeFrame() const
{
    SClampedRect r;
    r.SetValue(0.0f, 0.0f, 1.0f, 1.0f);
    if (BoundsEmpty() || SameRect(m_rFrame, m_rBounds))
        return r;
    const float bw = float(Width(m_rBounds)), bh = float(Height(m_rBounds));
    const int bx = m_rBounds.Left(), by = m_rBounds.Top();
    r.SetValue(float(std::max(m_rFrame.Left() - bx, 0)) / bw, float(std::max(m_rFrame.Top() - by, 0)) / bh,
               float(std::max(m_rFrame.Right() - bx, 0)) / bw, float(std::max(m_rFrame.Bottom() - by, 0)) / bh);
    return r;
}

// Places the handles on the current frame and decides which of them can be used. It has to run
// after each change of the frame, because DragTo measures a move from the stored handle position.
void CCropFrame::UpdateHandles()
{
    if (BoundsEmpty())
        return;
    const int x1 = m_rFrame.Left(), y1 = m_rFrame.Top(), x2 = m_rFrame.Right(), y2 = m_rFrame.Bottom();
    const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const int px[kHandles] = {x1, x2, x2, x1, mx, mx, x1, x2, mx};
    const int py[kHandles] = {y1, y1, y2, y2, y1, y2, my, my, my};
    // With a fixed ratio one edge already determines the whole frame, so the corners are offered
    // only for a free one.
    const bool freeAspect = !(AspectRatio() > 0.0f);
    const bool wide = Width(m_rFrame) >= kMinSize, high = Height(m_rFrame) >= kMinSize;
    for (int i = 0; i < kHandles; ++i) {
        SCropHandle& h = *m_apHandles[i];
        h.x = px[i];
        h.y = py[i];
        if (h.iFlags == SCropHandle::eMove)
            h.bVisible = true;
        else if (h.IsCorner())
            h.bVisible = freeAspect && wide && high;
        else if (h.iFlags & (SCropHandle::eLeft | SCropHandle::eRight))
            h.bVisible = wide;
        else
            h.bVisible = high;
    }
}

// Several handles can be hovered at once, for example an edge and the move area behind it, and
// each of them is marked as dragging; MouseMove then follows the first in the list.
void CCropFrame::MousePress(const QPoint& point, Qt::MouseButton button)
{
    if (BoundsEmpty() || button != Qt::LeftButton)
        return;
    for (SCropHandle* h : m_apHandles)
        if (h->bVisible && h->bHovered) {
            // Keeps the distance between cursor and handle, so that the edge does not jump to the
            // cursor at the first move.
            h->iGrabDx = point.x() - h->x;
            h->iGrabDy = point.y() - h->y;
            h->bDragging = true;
        }
}

// A running drag goes before hovering, and the first dragged handle ends the search, so that one
// mouse move changes the frame once.
void CCropFrame::MouseMove(const QPoint& point, Qt::MouseButtons buttons)
{
    if (BoundsEmpty())
        return;
    for (SCropHandle* h : m_apHandles)
        if (h->bDragging) {
            DragTo(*h, point);
            return;
        }
    // With a button held down nothing new lights up; a press beside a handle cannot turn into a
    // drag on the way.
    if (buttons != Qt::NoButton)
        return;
    for (SCropHandle* h : m_apHandles)
        h->HoverTest(point);
}

// Changes the frame for one handle and keeps it inside the bounds. The handle itself stays where
// it was until UpdateView calls UpdateHandles.
void CCropFrame::DragTo(SCropHandle& h, const QPoint& point)
{
    const int bx1 = m_rBounds.Left(), by1 = m_rBounds.Top(), bx2 = m_rBounds.Right(), by2 = m_rBounds.Bottom();
    const int cx = std::clamp(point.x() - h.iGrabDx, bx1, bx2);
    const int cy = std::clamp(point.y() - h.iGrabDy, by1, by2);
    int x1 = m_rFrame.Left(), y1 = m_rFrame.Top(), x2 = m_rFrame.Right(), y2 = m_rFrame.Bottom();

    if (h.iFlags == SCropHandle::eMove) {
        const int w = x2 - x1, hh = y2 - y1;
        // The shift is counted from the handle's last position. In bounds from 0 to 599, a frame
        // 200 wide that is pulled to 450 stops at 399, so it keeps its size instead of shrinking
        // at the border.
        int nx = x1 + (cx - h.x), ny = y1 + (cy - h.y);
        nx = std::max(bx1, std::min(nx, bx2 - w));
        ny = std::max(by1, std::min(ny, by2 - hh));
        m_rFrame.SetLeft(nx);
        m_rFrame.SetTop(ny);
        m_rFrame.SetRight(nx + w);
        m_rFrame.SetBottom(ny + hh);
        return;
    }

    // How far each edge may go before the frame falls below kMinSize. Clamping the limits to the
    // bounds keeps the lower limit from exceeding the upper one, which std::clamp requires.
    const int maxLeft = std::clamp(x2 - kMinSize, bx1, bx2);
    const int maxTop = std::clamp(y2 - kMinSize, by1, by2);
    const int minRight = std::clamp(x1 + kMinSize, bx1, bx2);
    const int minBottom = std::clamp(y1 + kMinSize, by1, by2);
    const float a = AspectRatio();
    // With a free ratio each edge named in the flags moves alone; a corner handle passes two of
    // these tests.
    if (!(a > 0.0f)) {
        if (h.iFlags & SCropHandle::eLeft)
            x1 = std::clamp(cx, bx1, maxLeft);
        if (h.iFlags & SCropHandle::eTop)
            y1 = std::clamp(cy, by1, maxTop);
        if (h.iFlags & SCropHandle::eRight)
            x2 = std::clamp(cx, minRight, bx2);
        if (h.iFlags & SCropHandle::eBottom)
            y2 = std::clamp(cy, minBottom, by2);
    } else {
        // With a fixed ratio the frame grows evenly to both sides of its centre line across the
        // drag direction, while the edge opposite the handle stays in place.
        const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        if (h.iFlags & (SCropHandle::eLeft | SCropHandle::eRight)) {
            const bool left = h.iFlags & SCropHandle::eLeft;
            if (left)
                x1 = std::clamp(cx, bx1, maxLeft);
            else
                x2 = std::clamp(cx, minRight, bx2);
            // Half the height that fits the new width, limited by the room above and below the
            // centre. For ratio 2 and edges 100 and 400 it is 301 / 4, rounded to 75.
            int d = GUI::Round(float(x2 - x1 + 1) / (2.0f * a));
            d = d < 20 ? 20 : std::min({d, my - by1, by2 - my});
            y1 = my - d;
            y2 = my + d;
            // The width is derived again from the height, since the room may have cut it. In the
            // example 75 gives 2 x 151 = 302; with just 60 pixels of room it would be 2 x 121 =
            // 242, and the dragged edge stays behind the cursor.
            const int span = GUI::Round(a * float(2 * d + 1));
            if (left)
                x1 = x2 - span;
            else
                x2 = x1 + span;
        } else {
            const bool top = h.iFlags & SCropHandle::eTop;
            if (top)
                y1 = std::clamp(cy, by1, maxTop);
            else
                y2 = std::clamp(cy, minBottom, by2);
            // The same with the axes exchanged. For ratio 1.5 and edges 100 and 200 the half width
            // is 0.75 x 101, rounded to 76, and the height becomes 153 / 1.5 = 102.
            int r = GUI::Round(a * 0.5f * float(y2 - y1 + 1));
            r = r < 20 ? 20 : std::min({r, mx - bx1, bx2 - mx});
            x1 = mx - r;
            x2 = mx + r;
            const int span = GUI::Round(float(2 * r + 1) / a);
            if (top)
                y1 = y2 - span;
            else
                y2 = y1 + span;
        }
        // The minimum of 20 was taken without a look at the room, and the derived span can pass
        // the border, so the edges are brought back inside the bounds here.
        x1 = std::clamp(x1, bx1, maxLeft);
        y1 = std::clamp(y1, by1, maxTop);
        x2 = std::clamp(x2, minRight, bx2);
        y2 = std::clamp(y2, minBottom, by2);
    }
    m_rFrame.SetLeft(x1);
    m_rFrame.SetTop(y1);
    m_rFrame.SetRight(x2);
    m_rFrame.SetBottom(y2);
}

// Releasing the left button ends the drags; another button leaves them running.
void CCropFrame::MouseRelease(const QPoint& point, Qt::MouseButton button)
{
    if (BoundsEmpty())
        return;
    for (SCropHandle* h : m_apHandles) {
        if (!h->bVisible)
            continue;
        if (button == Qt::LeftButton) {
            // The drag must be cleared before HoverTest, which skips a dragged handle. The test
            // then shows at once what lies under the cursor.
            h->iGrabDx = h->iGrabDy = 0;
            h->bHovered = false;
            h->bDragging = false;
        }
        h->HoverTest(point);
    }
}

// No further moves reach the label once the cursor is outside, so nothing may stay highlighted or
// dragging.
void CCropFrame::Leave()
{
    if (BoundsEmpty())
        return;
    for (SCropHandle* h : m_apHandles)
        if (h->bVisible) {
            h->bHovered = false;
            h->bDragging = false;
            h->iGrabDx = h->iGrabDy = 0;
        }
}

// A double click inside a crop removes it. True tells the label to request an update, in which
// InitFrame sets up the starting frame again; without a crop nothing happens.
bool CCropFrame::MouseDoubleClick(const QPoint& point)
{
    if (!IsValid())
        return false;
    if (point.x() < m_rFrame.Left() || point.x() > m_rFrame.Right() || point.y() < m_rFrame.Top()
        || point.y() > m_rFrame.Bottom())
        return false;
    Clear();
    return true;
}

// ---------------------------------------------------------------- label

CCropLabel::CCropLabel(CCropWindow* window, QWidget* parent)
    : GUI::CBaseLabel(parent), m_pWindow(window), m_pFrame(new CCropFrame(this))
{
    // Needed for hovering, since without it moves arrive only while a button is pressed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_rPicture = ZeroRect();
}

CCropLabel::~CCropLabel() { delete m_pFrame; }

bool CCropLabel::HasPicture() const { return !pixmap().isNull(); }

// Turns the picture's place in the overlay from fractions into label pixels. The margin of 6
// pixels must be the one paintEvent uses, or the frame would not lie on the picture.
void CCropLabel::SetPictureRect(const SClampedRect& relative)
{
    SClampedIntRect b;
    b.SetRange(6, width() - 6, 6, height() - 6);
    b.SetToRange();
    m_rPicture = SClampedIntRect::FromRelative(b, relative);
    m_pFrame->InitFrame(m_rPicture);
}

// The largest centred rectangle of the chosen ratio inside b, or b itself for a free ratio. In 600
// x 400, ratio 2 gives 600 x 300 with 50 pixels above, and ratio 1 gives 400 x 400 with 100 pixels
// at the left.
SClampedIntRect CCropLabel::FitAspect(const SClampedIntRect& b) const
{
    const float a = m_pWindow ? m_pWindow->Settings().fRatio : -1.0f;
    if (!(a > 0.0f))
        return b;
    const int w = Width(b), h = Height(b);
    int fw = w, fh = h;
    if (h > 0 && a <= float(w) / float(h))
        fw = GUI::Round(a * float(h));
    else
        fh = GUI::Round(float(w) / a);
    SClampedIntRect f;
    // Takes over the limits of b, so that later changes of the frame are bound to the same area.
    f.SetRangeX(b.p1.x.iMin, b.p1.x.iMax);
    f.SetRangeY(b.p1.y.iMin, b.p1.y.iMax);
    const int x1 = b.Left() + std::max((w - fw) / 2, 0);
    const int y1 = b.Top() + std::max((h - fh) / 2, 0);
    f.SetValue(x1, y1, x1 + fw, y1 + fh);
    return f;
}

// Draws for the preview and for the final picture alike, so both follow the same layout. Position
// and font size come from the rectangle r.
void CCropLabel::DrawSubTitle(QPainter* painter, const SClampedIntRect& r, const SCropData& s, bool preview)
{
    const int w = r.Right() - r.Left(), h = r.Bottom() - r.Top();
    if (w <= 0 || h <= 0)
        return;
    int divisor = 0;
    switch (s.iSubTitleSize) {
    case 0: divisor = 40; break;
    case 1: divisor = 30; break;
    case 2: divisor = 20; break;
    // An unknown size draws nothing. It leaves before painter->save, so save and restore stay
    // paired.
    default: return;
    }
    painter->save();
    // The size follows the shorter side: 600 x 400 at the medium size gives 400 / 30, about 13.3
    // points. The lower limit is there because Qt accepts only point sizes above 0.
    const float f = std::max(float(std::min(w, h)) / float(divisor), 0.01f);
    // A twentieth of the height stays free above and below the text.
    const int m = std::max(h / 20, 1);
    const int dw = painter->device() ? painter->device()->width() : w;
    const int dh = painter->device() ? painter->device()->height() : h;
    const QRect text(r.Left(), r.Top() + m, std::min(w, dw), std::min(h - 2 * m, dh));
    const int align = Qt::AlignHCenter | (s.bSubTitleBottom ? Qt::AlignBottom : Qt::AlignTop);
    QFont font(s.strFontName);
    font.setPointSizeF(f);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    // The grey box belongs to the preview; PaintSubTitle passes false and gets just the text.
    if (preview && !s.strText.isEmpty() && s.bTextBackground) {
        // Measured for the painter's own device, because the size of a font in points depends on
        // the device's resolution. The box is then widened in proportion to the font and cut off
        // at r.
        QRect b = QFontMetrics(font, painter->device()).boundingRect(text, align, s.strText);
        b.setLeft(std::max(b.left() - GUI::Round(0.35f * f), r.Left()));
        b.setRight(std::min(b.right() + GUI::Round(0.25f * f), r.Right()));
        b.setTop(std::max(b.top() - GUI::Round(0.2f * f), r.Top()));
        b.setBottom(std::min(b.bottom() + GUI::Round(0.15f * f), r.Bottom()));
        // The box is half transparent and needs blending; the text afterwards is written straight
        // over it.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setPen(Qt::NoPen);
        painter->fillRect(b, QColor(64, 64, 64, 128));
    }
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->setPen(QColor(255, 255, 255));
    painter->drawText(text, align, s.strText);
    painter->restore();
}

// The event changes the frame first; SigUpdate then leads to UpdateView, which draws the new
// state. Without a picture, as after hideEvent, only the base class sees it. The other mouse
// handlers follow the same pattern.
void CCropLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        m_pFrame->MousePress(event->position().toPoint(), event->button());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCropLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        m_pFrame->MouseMove(event->position().toPoint(), event->buttons());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCropLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        m_pFrame->MouseRelease(event->position().toPoint(), event->button());
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CCropLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // An update is requested only if the double click really removed a crop.
    if (HasPicture() && m_pFrame->MouseDoubleClick(event->position().toPoint()))
        emit SigUpdate();
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CCropLabel::leaveEvent(QEvent* event)
{
    if (HasPicture()) {
        m_pFrame->Leave();
        emit SigUpdate();
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CCropLabel::paintEvent(QPaintEvent*)
{
    const QPixmap pix = pixmap();
    if (pix.isNull())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The pixmap has the size of the label and is scaled into the area inside the margin, the area
    // to which SetPictureRect relates the frame. The margin leaves room for handles at the
    // picture's border.
    painter.drawPixmap(QRect(6, 6, pix.width() - 12, pix.height() - 12), pix);

    const SCropData& s = m_pWindow->Settings();
    // The subtitle is laid out in the crop, not in the whole picture, since it is the crop that
    // remains in the end.
    DrawSubTitle(&painter, SClampedIntRect::FromRelative(m_rPicture, m_pFrame->GetRelativeFrame()), s, true);

    if (m_pFrame->BoundsEmpty())
        return;
    const SClampedIntRect& f = m_pFrame->m_rFrame;
    const int x1 = f.Left(), y1 = f.Top(), x2 = f.Right(), y2 = f.Bottom();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor::fromRgb(QRgb(MP_UI_GetLineColorShade(1))), 1, Qt::DashDotLine));
    painter.drawLine(x1, y1, x2, y1);
    painter.drawLine(x2, y1, x2, y2);
    painter.drawLine(x2, y2, x1, y2);
    painter.drawLine(x1, y2, x1, y1);

    if (s.fHelpLineRatio > 0.0f) {
        // Draws two lines per direction, mirrored about the centre: a ratio of one third puts them
        // at 100 and 200 in a frame 300 wide. The limits keep them off the frame's edges.
        const float a = std::clamp(s.fHelpLineRatio, 0.1f, 0.9f);
        const float b = std::clamp(1.0f - s.fHelpLineRatio, 0.1f, 0.9f);
        const int w = x2 - x1, h = y2 - y1;
        painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
        for (float t : {a, b}) {
            const int x = x1 + GUI::Round(float(w) * t);
            const int y = y1 + GUI::Round(float(h) * t);
            GUI::DrawShadowedLine(&painter, QLine(x, y1, x, y2), 1);
            GUI::DrawShadowedLine(&painter, QLine(x1, y, x2, y), 1);
        }
    }

    // During a drag the handles are hidden, so they do not cover the edge being placed.
    if (m_pFrame->AnyDragging())
        return;
    for (const SCropHandle* h : m_pFrame->m_apHandles) {
        if (!h->bVisible || h->iFlags == SCropHandle::eMove)
            continue;
        painter.setPen(QPen(h->bHovered ? QColor(64, 64, 64) : QColor(32, 32, 32), 1, Qt::SolidLine));
        painter.setBrush(h->bHovered ? QColor(255, 255, 255) : QColor(160, 160, 160));
        // The two signs point from the corner into the frame. The move handle was skipped above,
        // so the default case is left with the top and bottom edges.
        switch (h->iFlags) {
        case 3: DrawCornerHandle(&painter, h->x, h->y, 1, 1); break;
        case 6: DrawCornerHandle(&painter, h->x, h->y, -1, 1); break;
        case 12: DrawCornerHandle(&painter, h->x, h->y, -1, -1); break;
        case 9: DrawCornerHandle(&painter, h->x, h->y, 1, -1); break;
        case 1:
        case 4: DrawEdgeHandle(&painter, h->x, h->y, false); break;
        default: DrawEdgeHandle(&painter, h->x, h->y, true); break;
        }
    }
}

// ---------------------------------------------------------------- window

float CCropWindow::AspectPreset(int id)
{
    static const float ratios[8] = {-1.0f, 1.0f, 2.0f, 1.5f, 4.0f / 3.0f, 16.0f / 9.0f, 0.5f, 2.0f / 3.0f};
    return id >= 0 && id < 8 ? ratios[id] : -1.0f;
}

// Id 1 is the golden section, (3 - 2.236) / 2 = 0.382, whose mirrored line lies at 0.618. A
// negative value means no help lines.
float CCropWindow::HelpLinePreset(int id)
{
    switch (id) {
    case 1: return float((3.0 - std::sqrt(5.0)) / 2.0);
    case 2: return 1.0f / 3.0f;
    default: return -1.0f;
    }
}

QPushButton* CCropWindow::MakeButton(const QString& icon, const QString& tooltip, int w, int h, bool checkable)
{
    auto* b = new QPushButton(this);
    b->setIcon(GUI::ThemeIcon(icon));
    b->setToolTip(GUI::ToolTipText(tooltip));
    b->setFixedSize(w, h);
    b->setCheckable(checkable);
    return b;
}

// Mode 1 is the variant for exposure series: it hides the subtitle row, uses other texts and keeps
// the accept button for UpdateView to switch.
CCropWindow::CCropWindow(QWidget* parent, int mode) : QDialog(parent), m_iMode(mode)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1280, 720);
    // 60 % of the screen plus the margin of 6 pixels on both sides: 1920 x 1080 gives 1164 x 660.
    m_iLabelWidth = 12 + int(0.6 * sg.width());
    m_iLabelHeight = 12 + int(0.6 * sg.height());

    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowTitle(mode == 1 ? tr("Crop Window Exposure Series Title") : tr("Crop Window Title"));
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Aspect and help-line row.
    auto* top = new QHBoxLayout;
    top->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    m_pAspectGroup = new QButtonGroup(this);
    static const char* aspectIcons[8] = {"CropAspect_free", "CropAspect_1_1",  "CropAspect_2_1", "CropAspect_3_2",
                                         "CropAspect_4_3",  "CropAspect_16_9", "CropAspect_1_2", "CropAspect_2_3"};
    for (int id = 0; id < 8; ++id) {
        m_apAspectButtons[id] = MakeButton(QString::fromLatin1(aspectIcons[id]),
                                           id == 0 ? tr("tooltip Crop Window Aspect Free")
                                                   : tr("tooltip Crop Window Aspect Ratio"),
                                           35, 26, true);
        m_pAspectGroup->addButton(m_apAspectButtons[id], id);
        top->addWidget(m_apAspectButtons[id]);
        if (id == 0 || id == 5)
            top->addSpacing(15);
    }
    top->addSpacing(75);
    m_pHelpLineGroup = new QButtonGroup(this);
    const QString helpIcons[3] = {QStringLiteral("CropHelplines_None"), QStringLiteral("CropHelplines_GoldenerSchnitt"),
                                  QStringLiteral("CropHelplines_Drittel")};
    const QString helpTips[3] = {tr("tooltip Crop Window Helplines None"),
                                 tr("tooltip Crop Window Helplines GoldenerSchnitt"),
                                 tr("tooltip Crop Window Helplines Drittel")};
    for (int id = 0; id < 3; ++id) {
        m_apHelpLineButtons[id] = MakeButton(helpIcons[id], helpTips[id], 35, 26, true);
        m_pHelpLineGroup->addButton(m_apHelpLineButtons[id], id);
        top->addWidget(m_apHelpLineButtons[id]);
    }
    top->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    layout->addLayout(top);

    // Picture.
    m_pLabel = new CCropLabel(this, this);
    m_pLabel->setFixedSize(m_iLabelWidth, m_iLabelHeight);
    layout->addWidget(m_pLabel);
    connect(m_pLabel, &CCropLabel::SigUpdate, this, &CCropWindow::OnUpdate);

    // Subtitle row.
    m_pSubTitleRow = new QWidget(this);
    auto* sub = new QHBoxLayout(m_pSubTitleRow);
    sub->setContentsMargins(0, 0, 0, 0);
    sub->addSpacing(6);
    auto* caption = new QLabel(tr("Texteingabe"), m_pSubTitleRow);
    caption->setFixedWidth(90);
    sub->addWidget(caption);
    m_pSubTitleEdit = new QLineEdit(m_pSubTitleRow);
    m_pSubTitleEdit->setFixedWidth(std::max(50, int((m_iLabelWidth - 430) * 0.8)));
    m_pSubTitleEdit->setFixedHeight(26);
    m_pSubTitleEdit->setMaxLength(1000);
    m_pSubTitleEdit->setToolTip(GUI::ToolTipText(tr("tooltip Crop Window SubTitle")));
    sub->addWidget(m_pSubTitleEdit);
    m_pBackgroundButton = MakeButton(QStringLiteral("CropTextBackground"), tr("tooltip Crop Window Background"), 26,
                                     26, true);
    // As children of the row, its buttons vanish together with it in mode 1.
    m_pBackgroundButton->setParent(m_pSubTitleRow);
    sub->addWidget(m_pBackgroundButton, 1, Qt::AlignRight);
    m_pSizeGroup = new QButtonGroup(this);
    const QString sizeIcons[3] = {QStringLiteral("CropTextSmall"), QStringLiteral("CropTextMedium"),
                                  QStringLiteral("CropTextLarge")};
    const QString sizeTips[3] = {tr("tooltip Crop Window Font Small"), tr("tooltip Crop Window Font Normal"),
                                 tr("tooltip Crop Window Font Large")};
    for (int id = 0; id < 3; ++id) {
        m_apSizeButtons[id] = MakeButton(sizeIcons[id], sizeTips[id], 26, 26, true);
        m_apSizeButtons[id]->setParent(m_pSubTitleRow);
        m_pSizeGroup->addButton(m_apSizeButtons[id], id);
        sub->addWidget(m_apSizeButtons[id]);
    }
    m_pPositionGroup = new QButtonGroup(this);
    m_apPositionButtons[0] = MakeButton(QStringLiteral("CropTextBottom"), tr("tooltip Crop Window Position Bottom"),
                                        26, 26, true);
    m_apPositionButtons[1] = MakeButton(QStringLiteral("CropTextTop"), tr("tooltip Crop Window Position Top"), 26,
                                        26, true);
    for (int id = 0; id < 2; ++id) {
        m_apPositionButtons[id]->setParent(m_pSubTitleRow);
        m_pPositionGroup->addButton(m_apPositionButtons[id], id);
        sub->addWidget(m_apPositionButtons[id]);
    }
    sub->addSpacing(6);
    layout->addWidget(m_pSubTitleRow);
    m_pSubTitleRow->setVisible(mode != 1);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(6);
    QPushButton* reset = MakeButton(QString(), tr("tooltip Crop Window Reset"), 76, 34, false);
    reset->setText(tr("Reset"));
    buttons->addWidget(reset, 1, Qt::AlignLeft);
    QPushButton* accept = nullptr;
    QPushButton* cancel = nullptr;
    if (mode == 1) {
        accept = MakeButton(QString(), tr("tooltip Crop Window Exposure Series Übernehmen"), 76, 34, false);
        accept->setText(tr("Übernehmen"));
        cancel = MakeButton(QString(), tr("tooltip Crop Window Exposure Series Abbrechen"), 76, 34, false);
        // Stored in this mode alone; UpdateView enables the button once there is a crop.
        m_pAcceptButton = accept;
    } else {
        accept = MakeButton(QString(), tr("tooltip Crop Window Speichern"), 76, 34, false);
        accept->setText(tr("Speichern"));
        cancel = MakeButton(QString(), tr("tooltip Crop Window Abbrechen"), 76, 34, false);
    }
    cancel->setText(tr("Abbrechen"));
    accept->setObjectName(QStringLiteral("crop_accept"));
    cancel->setObjectName(QStringLiteral("crop_cancel"));
    buttons->addWidget(accept, 1, Qt::AlignRight);
    buttons->addWidget(cancel, 0, Qt::AlignRight);
    buttons->addSpacing(6);
    layout->addLayout(buttons);

    // The groups report presses and not setChecked, so Reset does not trigger these handlers. The
    // text field and the background button also report changes made by the program, so Reset can
    // reach UpdateView through them.
    connect(m_pAspectGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnAspectChanged);
    connect(m_pHelpLineGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnHelpLinesChanged);
    connect(m_pBackgroundButton, &QPushButton::toggled, this, &CCropWindow::OnBackgroundChanged);
    connect(m_pSubTitleEdit, &QLineEdit::textChanged, this, &CCropWindow::OnSubTitleChanged);
    connect(m_pSizeGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnSizeChanged);
    connect(m_pPositionGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnPositionChanged);
    connect(reset, &QPushButton::clicked, this, &CCropWindow::OnResetClicked);
    connect(accept, &QPushButton::clicked, this, &CCropWindow::OnAccept);
    connect(cancel, &QPushButton::clicked, this, &CCropWindow::OnReject);

    // Has to come last, as it uses the label, the text field and the buttons.
    Reset();
}

CCropWindow::~CCropWindow() { m_aOverlay.Free(); }

// A dialog that was not accepted gives the untouched default result. The crop rectangle is filled
// in only if there is a crop, and the help lines are left out, being an aid for the view.
SCropDialogResult CCropWindow::MakeResult(bool accepted) const
{
    SCropDialogResult result;
    if (!accepted)
        return result;
    SCropData& d = result.sCropData;
    if (m_pLabel->HasCropFrame()) {
        d.bCrop = true;
        const SClampedRect r = m_pLabel->m_pFrame->GetRelativeFrame();
        d.rect = SCropRect{r.x1.fValue, r.y1.fValue, r.x2.fValue, r.y2.fValue};
    }
    d.strText = m_sCropData.strText;
    d.bTextBackground = m_sCropData.bTextBackground;
    d.strFontName = m_sCropData.strFontName;
    d.iSubTitleSize = m_sCropData.iSubTitleSize;
    d.bSubTitleBottom = m_sCropData.bSubTitleBottom;
    d.fRatio = m_sCropData.fRatio;
    // The writer burns the subtitle in through the window's painter.
    SCropData settings = d;
    // Captures its own copy of the settings and calls a static method, so it still works after the
    // window is gone. The copy was made before this assignment and so does not contain the
    // function itself.
    d.paintSubTitle = [settings](QPainter& painter, const QImage&) { CCropWindow::PaintSubTitle(&painter, settings); };
    result.bCancelled = 0;
    return result;
}

// Blocks until the dialog closes. Hiding it drops the pixmap but not the frame or the settings, so
// the result can still be read afterwards.
SCropDialogResult CCropWindow::GetCropData() { return MakeResult(exec() == QDialog::Accepted); }

// Uses the painter's whole device as the area. It matches the preview when the device holds the
// picture already cropped.
void CCropWindow::PaintSubTitle(QPainter* painter, const SCropData& settings)
{
    if (!painter || !painter->device())
        return;
    const int w = painter->device()->width(), h = painter->device()->height();
    if (w < 1 || h < 1)
        return;
    SClampedIntRect r;
    r.SetRange(0, w, 0, h);
    r.SetValue(0, 0, w, h);
    CCropLabel::DrawSubTitle(painter, r, settings, false);
}

// Leaves the view as it is; OnResetClicked and showEvent call UpdateView afterwards.
void CCropWindow::Reset()
{
    std::cout << "CCropWindow::Reset() - Window mode: " << m_iMode << std::endl;
    // Comes first, because clearing the text can already lead to UpdateView, and a frame built
    // there must use the default ratio.
    m_sCropData.SetDefaults();
    m_pLabel->m_pFrame->Clear();
    m_pLabel->m_rPicture = SClampedIntRect();
    m_pLabel->m_rPicture.SetRange(0, 0, 0, 0);
    m_pSubTitleEdit->clear();
    // setChecked on the group buttons does not write to m_sCropData, so the buttons marked here
    // have to agree with what SetDefaults stores.
    m_apAspectButtons[0]->setChecked(true);
    m_apHelpLineButtons[0]->setChecked(true);
    m_pBackgroundButton->setChecked(m_sCropData.bTextBackground);
    m_apPositionButtons[0]->setChecked(true);
    m_apSizeButtons[1]->setChecked(true);
}

// Renders in two passes. The first covers the whole picture and yields its place in the overlay,
// from which frame and handles are set up; the second overwrites the same buffer with the overlay
// for the frame. If a pass does not return 1, the previous pixmap stays.
void CCropWindow::UpdateView()
{
    const SToolPicture pic = ToolPictures::Displayed();
    const uint32_t n = uint32_t(m_iLabelWidth) * uint32_t(m_iLabelHeight);
    m_aOverlay.Resize(n);
    float qx1 = 0, qy1 = 0, qx2 = 0, qy2 = 0;
    // Fetched after Resize, which may have replaced the memory.
    ARGB32* target = reinterpret_cast<ARGB32*>(m_aOverlay.Data());
    if (MP_UI_calcCropOverlay(m_iLabelWidth, m_iLabelHeight, target, pic.iWidth, pic.iHeight, pic.pData, 0.0f, 0.0f,
                              1.0f, 1.0f, &qx1, &qy1, &qx2, &qy2)
        == 1) {
        SClampedRect q;
        q.SetValue(qx1, qy1, qx2, qy2);
        m_pLabel->SetPictureRect(q);
        // Comes after SetPictureRect, which may just have created the frame, and before the label
        // is repainted with the handles.
        m_pLabel->m_pFrame->UpdateHandles();
        const SClampedRect r = m_pLabel->m_pFrame->GetRelativeFrame();
        if (MP_UI_calcCropOverlay(m_iLabelWidth, m_iLabelHeight, target, pic.iWidth, pic.iHeight, pic.pData,
                                  r.x1.fValue, r.y1.fValue, r.x2.fValue, r.y2.fValue, nullptr, nullptr, nullptr,
                                  nullptr)
            == 1) {
            // Refers to the overlay buffer without owning it, so the pixmap is made before the
            // next pass can overwrite the buffer.
            const QImage image(reinterpret_cast<const uchar*>(m_aOverlay.Data()), m_iLabelWidth, m_iLabelHeight,
                               4 * m_iLabelWidth, QImage::Format_ARGB32);
            const CThreadSafePixmap converted(&image);
            m_pLabel->setPixmap(converted.pixmap);
            update();
        }
    }
    const CCropFrame* f = m_pLabel->m_pFrame;
    // In a picture that is too small a frame of fixed ratio has no room to work with. Before the
    // first successful pass the bounds are empty and the buttons are off as well.
    const bool room = Width(f->m_rBounds) >= 80 && Height(f->m_rBounds) >= 80;
    for (QPushButton* b : m_apAspectButtons)
        b->setEnabled(room);
    if (m_iMode == 1 && m_pAcceptButton)
        m_pAcceptButton->setEnabled(m_pLabel->HasCropFrame());
}

void CCropWindow::OnUpdate() { UpdateView(); }

void CCropWindow::OnAspectChanged(int id)
{
    // The ratio must be stored before UpdateView, which fits the new frame to it. Clearing the old
    // frame is what makes InitFrame act, so a change of ratio discards the user's crop.
    m_sCropData.fRatio = AspectPreset(id);
    m_pLabel->m_pFrame->Clear();
    m_pLabel->m_rPicture.SetRange(0, 0, 0, 0);
    UpdateView();
}

void CCropWindow::OnHelpLinesChanged(int id)
{
    m_sCropData.fHelpLineRatio = HelpLinePreset(id);
    UpdateView();
}

void CCropWindow::OnBackgroundChanged(bool on)
{
    m_sCropData.bTextBackground = on;
    UpdateView();
}

void CCropWindow::OnSubTitleChanged(const QString& text)
{
    m_sCropData.strText = text;
    UpdateView();
}

void CCropWindow::OnSizeChanged(int id)
{
    // The ids are the sizes that DrawSubTitle knows; another id keeps the current size.
    if (id >= 0 && id <= 2)
        m_sCropData.iSubTitleSize = id;
    UpdateView();
}

void CCropWindow::OnPositionChanged(int id)
{
    if (id == 0)
        m_sCropData.bSubTitleBottom = true;
    else if (id == 1)
        m_sCropData.bSubTitleBottom = false;
    UpdateView();
}

void CCropWindow::OnResetClicked()
{
    Reset();
    UpdateView();
}

void CCropWindow::OnAccept() { accept(); }

void CCropWindow::OnReject() { reject(); }

void CCropWindow::showEvent(QShowEvent* event)
{
    // Fetches the picture displayed at this moment, so the dialog opens with a current view.
    UpdateView();
    // Puts the focus on the dialog itself and not on the text field.
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void CCropWindow::hideEvent(QHideEvent* event)
{
    // An empty pixmap also makes the label ignore the mouse and paint nothing. Frame and settings
    // are kept, and the next showEvent renders the view again.
    m_pLabel->setPixmap(QPixmap());
    std::cout << "CCropWindow::hideEvent -> Pixmap has been destroyed." << std::endl;
    QDialog::hideEvent(event);
}
