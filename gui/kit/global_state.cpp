/*
 * Runs the input capture as an event filter on the application object and fills the global
 * cursors. Start() makes the single instance, tells the receiver and installs the filter;
 * eventFilter() then hands the chosen events to the receiver until it returns true. The cursor
 * half is separate: InitCursors() loads each embedded picture or draws it with QPainter, and
 * ReleaseCursors() empties the cursors again before the application object is gone.
 */
#include "gui/kit/global_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Owned by Start() and Stop(). It stays set after the receiver has ended the capture, so a
// non-null pointer does not mean that events are still filtered.
CGlobalState* g_pGlobalState = nullptr;

CGlobalState::CGlobalState(IGlobalStateReceiver* receiver) : m_pReceiver(receiver) {}

CGlobalState::~CGlobalState()
{
    // The instance may outlive the application object, and then there is no filter to remove.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void CGlobalState::Start(IGlobalStateReceiver* receiver)
{
    // Deleting the old instance takes its filter off the application, so two captures never run
    // side by side.
    delete g_pGlobalState;
    g_pGlobalState = new CGlobalState(receiver);
    // The receiver is told before the filter goes in, so input handled during this call is not
    // captured.
    if (receiver)
        receiver->OnGlobalStateStart();
    QCoreApplication::instance()->installEventFilter(g_pGlobalState);
}

void CGlobalState::Stop()
{
    delete g_pGlobalState;
    g_pGlobalState = nullptr;
}

bool CGlobalState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Drop:
        break;
    // Everything else, mouse moves and painting included, passes untouched, so the windows stay
    // alive during a capture.
    default:
        return false;
    }
    if (!m_pReceiver)
        return false;
    // The two results run opposite ways: the receiver's false becomes true here, which tells Qt to
    // stop the event before it reaches its target.
    if (!m_pReceiver->eventFilter(watched, event))
        return true;
    // The receiver ends the capture; this event goes on to its target. The instance
    // stays until the next Start or Stop.
    m_pReceiver->OnGlobalStateStop();
    QCoreApplication::instance()->removeEventFilter(this);
    return false;
}

// ---------------------------------------------------------------- cursors

QCursor g_CursorArrow;
QCursor g_CursorPipette;
QCursor g_CursorClosedHand;
QCursor g_CursorOpenHand;
QCursor g_CursorCross;
QCursor g_CursorPaint;
QCursor g_CursorPaintStamp;
QCursor g_CursorSmooth;
QCursor g_CursorSmoothStamp;
QCursor g_CursorDeGhost;
QCursor g_CursorClear;
QCursor g_CursorClearStamp;
QCursor g_CursorDragDirection;

namespace {

// Ten figures serve thirteen cursors: the three stamp cursors reuse their tool's figure with a
// square added.
enum class Figure { Arrow, Pipette, ClosedHand, OpenHand, Cross, Paint, Smooth, DeGhost, Clear, DragDirection };

const QColor kInk(20, 20, 20);
const QColor kOutline(255, 255, 255);

// The fill covers the inner half of the 2 pixel stroke, which leaves a light rim of about 1 pixel
// that keeps the figure visible on dark ground.
void Outlined(QPainter& p, const QPainterPath& path, const QColor& fill = kInk)
{
    p.setPen(QPen(kOutline, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.fillPath(path, fill);
}

QPainterPath Hand(bool open)
{
    // A hand whose palm centre lies on the hot spot (8, 8).
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 5, 13, 11), 4, 4);
    if (open) {
        for (int i = 0; i < 4; ++i)
            path.addRoundedRect(QRectF(2.5 + i * 3.3, 0, 2.6, 7), 1.3, 1.3);
        path.addRoundedRect(QRectF(13, 8, 6, 2.6), 1.3, 1.3);
    } else {
        for (int i = 0; i < 4; ++i)
            path.addEllipse(QRectF(2.5 + i * 3.3, 3, 3, 3.5));
    }
    // The fingers overlap the palm, and a path fills by the odd-even rule by default. Without
    // merging the shapes, the overlaps would stay unfilled and the inner edges would be stroked.
    return path.simplified();
}

// Draws a cursor picture with its marked point where the hot spot lies.
QPixmap DrawCursor(Figure figure, bool stamp)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (figure) {
    case Figure::Arrow: {
        QPainterPath path;
        path.moveTo(1, 1);
        path.lineTo(1, 22);
        path.lineTo(6, 17);
        path.lineTo(10, 26);
        path.lineTo(13, 25);
        path.lineTo(9, 16);
        path.lineTo(16, 16);
        path.closeSubpath();
        Outlined(p, path);
        break;
    }
    case Figure::Pipette: {
        // The tip at the lower left corner (0, 31).
        QPainterPath path;
        path.moveTo(0.5, 31.5);
        path.lineTo(3, 26);
        path.lineTo(17, 12);
        path.lineTo(20, 15);
        path.lineTo(6, 29);
        path.closeSubpath();
        path.addEllipse(QRectF(19, 4, 9, 9));
        Outlined(p, path.simplified());
        break;
    }
    case Figure::ClosedHand:
    case Figure::OpenHand:
        Outlined(p, Hand(figure == Figure::OpenHand));
        break;
    case Figure::Cross: {
        // Centred on (16, 16) with a gap so the marked pixel stays visible.
        QPainterPath path;
        // The bars stop at 13 and start again at 19 on both axes, which leaves the middle open.
        for (const QRectF& r : {QRectF(15, 2, 2, 11), QRectF(15, 19, 2, 11), QRectF(2, 15, 11, 2), QRectF(19, 15, 11, 2)})
            path.addRect(r);
        Outlined(p, path);
        break;
    }
    case Figure::Paint: {
        QPainterPath path;
        path.moveTo(1, 1);
        path.cubicTo(6, 2, 9, 5, 8, 9);
        path.lineTo(20, 21);
        path.lineTo(17, 24);
        path.lineTo(5, 12);
        path.cubicTo(1, 11, 0, 6, 1, 1);
        Outlined(p, path);
        break;
    }
    case Figure::Smooth: {
        QPainterPath path;
        path.moveTo(1, 1);
        path.cubicTo(14, 8, 16, 14, 12, 18);
        path.cubicTo(8, 22, 2, 20, 2, 14);
        path.closeSubpath();
        Outlined(p, path, QColor(40, 90, 160));
        break;
    }
    case Figure::DeGhost: {
        QPainterPath path;
        path.moveTo(1, 1);
        path.lineTo(4, 1);
        // The arc starts at the left of the circle, (4, 10), and the negative sweep runs clockwise
        // over the top to (20, 10); a positive one would run along the bottom.
        path.arcTo(QRectF(4, 2, 16, 16), 180, -180);
        path.lineTo(20, 24);
        path.lineTo(16, 20);
        path.lineTo(12, 24);
        path.lineTo(8, 20);
        path.lineTo(4, 24);
        path.closeSubpath();
        Outlined(p, path, QColor(230, 230, 240));
        // The painter still holds the light outline pen from Outlined(), which would ring the
        // eyes.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QRectF(8, 8, 3, 4));
        p.drawEllipse(QRectF(13, 8, 3, 4));
        break;
    }
    case Figure::Clear: {
        QPainterPath path;
        path.moveTo(1, 1);
        path.lineTo(9, 1);
        path.lineTo(22, 14);
        path.lineTo(14, 22);
        path.lineTo(1, 9);
        path.closeSubpath();
        Outlined(p, path, QColor(220, 120, 140));
        break;
    }
    case Figure::DragDirection: {
        // Four arrow heads around the hot spot (8, 8).
        QPainterPath path;
        path.addRect(QRectF(7, 3, 2, 10));
        path.addRect(QRectF(3, 7, 10, 2));
        const QPointF c(8, 8);
        for (int k = 0; k < 4; ++k) {
            QTransform t;
            t.translate(c.x(), c.y());
            // Points are rotated first and moved to the centre last, so each head turns about the
            // hot spot: the tip (0, -8.5) lands on (8, -0.5) for k = 0 and on (16.5, 8) for k = 1.
            t.rotate(90.0 * k);
            QPolygonF head({QPointF(-3.5, -5), QPointF(3.5, -5), QPointF(0, -8.5)});
            path.addPolygon(t.map(head));
            path.closeSubpath();
        }
        Outlined(p, path.simplified());
        break;
    }
    }
    if (stamp) {
        // The stamp variants carry a small square beside the tool.
        QPainterPath box;
        box.addRect(QRectF(21, 21, 9, 9));
        Outlined(p, box, QColor(250, 210, 60));
    }
    p.end();
    return QPixmap::fromImage(img);
}

// The hot spot applies to the embedded picture and the drawn one alike, so both must have their
// marked point at the same pixel.
void Load(QCursor& cursor, const char* name, Figure figure, bool stamp, int hotX, int hotY)
{
    const QString resource = QString(":/cursor/Cursor_%1.png").arg(name);
    QPixmap pixmap;
    if (QFile::exists(resource))
        pixmap.load(resource);
    // Covers a missing resource as well as one that fails to load.
    if (pixmap.isNull())
        pixmap = DrawCursor(figure, stamp);
    cursor = QCursor(pixmap, hotX, hotY);
}

} // namespace

void InitCursors()
{
    Load(g_CursorArrow, "Arrow", Figure::Arrow, false, 0, 0);
    Load(g_CursorPipette, "Pipette", Figure::Pipette, false, 0, 31);
    Load(g_CursorClosedHand, "ClosedHand", Figure::ClosedHand, false, 8, 8);
    Load(g_CursorOpenHand, "OpenHand", Figure::OpenHand, false, 8, 8);
    // Qt takes a hot spot of -1, -1 as the centre of the pixmap, here (16, 16).
    Load(g_CursorCross, "Cross", Figure::Cross, false, -1, -1);
    Load(g_CursorPaint, "Paint", Figure::Paint, false, 0, 0);
    Load(g_CursorPaintStamp, "PaintStamp", Figure::Paint, true, 0, 0);
    Load(g_CursorSmooth, "Smooth", Figure::Smooth, false, 0, 0);
    Load(g_CursorSmoothStamp, "SmoothStamp", Figure::Smooth, true, 0, 0);
    Load(g_CursorDeGhost, "DeGhost", Figure::DeGhost, false, 0, 0);
    Load(g_CursorClear, "Clear", Figure::Clear, false, 0, 0);
    Load(g_CursorClearStamp, "ClearStamp", Figure::Clear, true, 0, 0);
    Load(g_CursorDragDirection, "DragDirection", Figure::DragDirection, false, 8, 8);
    // The pictures must go before the application object does.
    static bool registered = false;
    // A second call refills the cursors but must not register the routine again.
    if (!registered) {
        registered = true;
        qAddPostRoutine(ReleaseCursors);
    }
}

void ReleaseCursors()
{
    // Assigning a default cursor drops the reference to the pixmap. A cursor added to the globals
    // must be added here too, or its picture outlives the application object.
    for (QCursor* c : {&g_CursorArrow, &g_CursorPipette, &g_CursorClosedHand, &g_CursorOpenHand, &g_CursorCross,
                       &g_CursorPaint, &g_CursorPaintStamp, &g_CursorSmooth, &g_CursorSmoothStamp, &g_CursorDeGhost,
                       &g_CursorClear, &g_CursorClearStamp, &g_CursorDragDirection})
        *c = QCursor();
}
