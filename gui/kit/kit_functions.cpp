/*
 * Supplies the small shared helpers of the interface: rectangles whose coordinates carry their own
 * limits, shadowed drawing, rounding and interpolation, aspect fitting, text shortening and bare
 * layouts. The helpers keep no state between calls, and the drawing ones work with the pen the
 * caller has set on the painter. Conversions from float to int go through Round or TruncToInt in
 * most places, and differences of two ints are formed in 64 bits where they could overflow.
 */
#include "gui/kit/kit_functions.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLine>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

// ---------------------------------------------------------------- value types

void SClampedRect::Clear()
{
    for (SClampedValue* v : {&x1, &y1, &x2, &y2}) {
        v->fValue = 0.0f;
        v->fMin = 0.0f;
        v->fMax = 0.0f;
    }
}

void SClampedRect::SetRangeX(float min, float max)
{
    x1.SetRange(min, max);
    x2.SetRange(min, max);
}

void SClampedRect::SetRangeY(float min, float max)
{
    y1.SetRange(min, max);
    y2.SetRange(min, max);
}

void SClampedRect::SetValue(float vx1, float vy1, float vx2, float vy2)
{
    x1.SetValue(vx1);
    y1.SetValue(vy1);
    x2.SetValue(vx2);
    y2.SetValue(vy2);
}

void SClampedIntRect::SetValue(int x1, int y1, int x2, int y2)
{
    p1.x.SetValue(x1);
    p1.y.SetValue(y1);
    p2.x.SetValue(x2);
    p2.y.SetValue(y2);
}

void SClampedIntRect::SetRangeX(int min, int max)
{
    p1.x.SetRange(min, max);
    p2.x.SetRange(min, max);
}

void SClampedIntRect::SetRangeY(int min, int max)
{
    p1.y.SetRange(min, max);
    p2.y.SetRange(min, max);
}

void SClampedIntRect::SetRange(int xMin, int xMax, int yMin, int yMax)
{
    SetRangeX(xMin, xMax);
    SetRangeY(yMin, yMax);
}

// Opens the rectangle to its full extent: the first corner takes its minima, the second its
// maxima.
void SClampedIntRect::SetToRange()
{
    p1.x.SetValue(p1.x.iMin);
    p1.y.SetValue(p1.y.iMin);
    p2.x.SetValue(p2.x.iMax);
    p2.y.SetValue(p2.y.iMax);
}

// Narrows the limits of both corners to the present rectangle. The first corner must be left of
// and above the second, or the minimum passed on exceeds the maximum.
void SClampedIntRect::SetRangeToValue()
{
    SetRangeX(p1.x.iValue, p2.x.iValue);
    SetRangeY(p1.y.iValue, p2.y.iValue);
}

SClampedIntRect SClampedIntRect::FromRelative(const SClampedIntRect& bounds, const SClampedRect& relative)
{
    SClampedIntRect s;
    s.SetRangeX(bounds.p1.x.iMin, bounds.p1.x.iMax);
    s.SetRangeY(bounds.p1.y.iMin, bounds.p1.y.iMax);
    const int64_t w = std::max<int64_t>(0, int64_t(bounds.Right()) - bounds.Left());
    const int64_t h = std::max<int64_t>(0, int64_t(bounds.Bottom()) - bounds.Top());
    const auto offset = [](int base, int64_t extent, float fraction) {
        const int64_t v = int64_t(base) + GUI::Round(float(extent) * fraction);
        return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
    };
    s.SetValue(offset(bounds.Left(), w, relative.x1.fValue), offset(bounds.Top(), h, relative.y1.fValue),
               offset(bounds.Left(), w, relative.x2.fValue), offset(bounds.Top(), h, relative.y2.fValue));
    return s;
}

namespace GUI {

namespace {

const QColor kShadowColor(46, 46, 46);

// Radius 3 gives a rectangle 7 wide, which keeps the centre on a whole pixel.
QRect CircleRect(const QPoint& c, int r)
{
    // Inclusive corners (cx - r, cy - r) and (cx + r, cy + r).
    return QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r));
}

// Pen of the shadow: the current pen in the shadow colour, widened when asked.
QPen ShadowPen(const QPainter* painter, int penWidth)
{
    QPen pen = painter->pen();
    pen.setColor(kShadowColor);
    if (penWidth > 0)
        pen.setWidth(penWidth);
    return pen;
}

// Converts a float to int, truncating toward zero; NaN and out-of-range values are
// clamped first, since converting them is undefined.
int TruncToInt(float v)
{
    if (std::isnan(v))
        return 0;
    // This is the largest float below 2^31, so any greater float lies outside int; the value
    // itself also becomes INT_MAX.
    if (v >= 2147483520.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return int(v);
}

} // namespace

void DrawCircle(QPainter* painter, const QPoint& centre, int radius)
{
    if (radius < 1)
        return;
    painter->drawEllipse(CircleRect(centre, radius));
}

// Takes whole degrees; Qt counts in sixteenths, so 90 becomes 1440. Positive spans run
// counter-clockwise from three o'clock.
void DrawArc(QPainter* painter, const QPoint& centre, int radius, int start, int span)
{
    if (radius < 1)
        return;
    painter->drawArc(QRectF(CircleRect(centre, radius)), start * 16, span * 16);
}

void DrawPolygon(QPainter* painter, const QPoint* points, unsigned count)
{
    if (count == 0)
        return;
    QPolygon polygon;
    polygon.resize(int(count));
    for (unsigned i = 0; i < count; ++i)
        polygon[int(i)] = points[i];
    painter->drawPolygon(polygon, Qt::OddEvenFill);
}

// The shadow goes first, one pixel right and down, so that the line in the caller's pen lies on
// top. penWidth changes only the shadow; 0 keeps the pen's own width. The other shadowed shapes
// follow the same order.
void DrawShadowedLine(QPainter* painter, const QLine& line, int penWidth)
{
    painter->save();
    const QPen pen = painter->pen();
    painter->setPen(ShadowPen(painter, penWidth));
    painter->drawLine(line.translated(1, 1));
    painter->setPen(pen);
    painter->drawLine(line);
    painter->restore();
}

void DrawShadowedCircle(QPainter* painter, const QPoint& centre, int radius, int penWidth)
{
    if (radius <= 0)
        return;
    painter->save();
    const QPen pen = painter->pen();
    painter->setPen(ShadowPen(painter, penWidth));
    painter->drawEllipse(CircleRect(centre, radius).translated(1, 1));
    painter->setPen(pen);
    DrawCircle(painter, centre, radius);
    painter->restore();
}

void DrawShadowedArc(QPainter* painter, const QPoint& centre, int radius, int start, int span, int penWidth)
{
    painter->save();
    const QPen pen = painter->pen();
    painter->setPen(ShadowPen(painter, penWidth));
    DrawArc(painter, centre + QPoint(1, 1), radius, start, span);
    painter->setPen(pen);
    DrawArc(painter, centre, radius, start, span);
    painter->restore();
}

// The centre snaps to whole pixels, and size is the full width of the cross: size 6 reaches 3 to
// each side.
void DrawCross(QPainter* painter, const QPointF& centre, float size)
{
    const float h = size / 2.0f;
    const float x = float(Round(float(centre.x())));
    const float y = float(Round(float(centre.y())));
    painter->drawLine(QPointF(x - h, y - h), QPointF(x + h, y + h));
    painter->drawLine(QPointF(x + h, y - h), QPointF(x - h, y + h));
}

void DrawShadowedCross(QPainter* painter, const QPointF& centre, float size, int penWidth)
{
    painter->save();
    const QPen pen = painter->pen();
    painter->setPen(ShadowPen(painter, penWidth));
    DrawCross(painter, centre + QPointF(1, 1), size);
    painter->setPen(pen);
    DrawCross(painter, centre, size);
    painter->restore();
}

bool IsValidPixmap(const QPixmap* pixmap) { return pixmap != nullptr && !pixmap->isNull(); }
bool IsLeftButton(int button) { return button == Qt::LeftButton; }
bool IsRightButton(int button) { return button == Qt::RightButton; }

bool IsLargerThan(const QRect& rect, const QSize& size)
{
    return rect.isValid() && rect.width() > size.width() && rect.height() > size.height();
}

bool IsInRange(int value, int min, int max) { return min <= value && value <= max; }
// max is the last valid index, not the count.
bool IsIndexInRange(int value, int max) { return 0 <= value && value <= max; }
bool IsOdd(int value) { return (value & 1) != 0; }
// The tolerance is absolute. From 16 upwards neighbouring floats lie further apart than this, so
// only identical values match there. NaN equals nothing.
bool IsEqual(float a, float b) { return std::fabs(a - b) < 1.1920929e-6f; }

int Scaled(int pixels) { return pixels; }

int Round(float value)
{
    // Halves away from zero, the sum formed in single precision.
    return value >= 0.0f ? TruncToInt(value + 0.5f) : TruncToInt(value - 0.5f);
}

// Base 2 and value 8 give 3. Values below 1 and bases up to 1 give 0, so the result is not
// negative.
float LogN(float base, float value)
{
    if (base > 1.0f && value >= 1.0f)
        return std::log(value) / std::log(base);
    return 0.0f;
}

int Clamp(int value, int min, int max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float ClampF(float value, float min, float max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

// Works from the smaller end and flips t when a is larger, so halves round towards the larger end
// in both directions: 10 to 0 at 0.25 gives 7.5, then 8. A t of 1.5 stops at b.
int Interpolate(int a, int b, float t)
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    const float f = a <= b ? t : 1.0f - t;
    // Rounded in 64 bits: the span of two ints does not fit one.
    const float p = float(int64_t(hi) - lo) * f;
    int64_t r = 0;
    if (p >= 0.0f)
        r = p + 0.5f >= 9.2e18f ? INT64_MAX : int64_t(p + 0.5f);
    else if (p < 0.0f)
        r = p - 0.5f <= -9.2e18f ? INT64_MIN / 2 : int64_t(p - 0.5f);
    const int64_t v = int64_t(lo) + r;
    return int(std::clamp<int64_t>(v, lo, hi));
}

// Runs from a to b and back: t = 0.25 is halfway, 0.5 is b, 1 is a again. A t outside 0 to 1 gives
// a.
int InterpolatePulse(int a, int b, float t)
{
    float w = 0.0f;
    if (t >= 0.0f && t <= 0.5f)
        w = 2.0f * t;
    else if (t > 0.5f && t <= 1.0f)
        w = 2.0f - 2.0f * t;
    return Interpolate(a, b, w);
}

QColor PulseColor(const QColor& a, const QColor& b, float t)
{
    return QColor(InterpolatePulse(a.red(), b.red(), t), InterpolatePulse(a.green(), b.green(), t),
                  InterpolatePulse(a.blue(), b.blue(), t), InterpolatePulse(a.alpha(), b.alpha(), t));
}

// Without a positive offset the phase runs once and stays at 1; with one it repeats. Time 5 and
// period 2 give 1 for offset 0, but 2.75, thus 0.75, for offset 0.25. Time 0 gives 0 whatever the
// offset.
float CalcPhase(float time, float period, float offset)
{
    if (!(time > 0.0f) || !(period > 0.0f))
        return 0.0f;
    float p = time / period;
    if (offset > 0.0f) {
        const float q = p + offset;
        p = q - std::floor(q);
    }
    return ClampF(p, 0.0f, 1.0f);
}

// Both ends belong to the range, so 0 to 9 has n = 10: -1 moves up by 10 to 9, and 25 moves down
// by 20 to 5. A range too wide for the test gets no shift, and the value is clamped instead. The
// final clamp also catches a float quotient that was rounded for large values.
int Wrap(int value, int min, int max)
{
    int64_t shift = 0;
    if (uint32_t(int64_t(max) - min) <= 0x7FFFFFFEu) {
        const int64_t n = int64_t(max) - min + 1;
        if (value < min)
            shift = n * int64_t(std::ceil(float(int64_t(min) - value) / float(n)));
        else if (value > max)
            shift = n * int64_t(std::floor(float(int64_t(max) - value) / float(n)));
    }
    const int64_t v = int64_t(value) + shift;
    if (v < min)
        return min;
    if (v > max)
        return max;
    return int(v);
}

// 15 in 10 to 30 gives 0.25; an empty or inverted range gives 0 instead of dividing by zero.
float Normalize(int min, int max, int value)
{
    if (max <= min)
        return 0.0f;
    return ClampF(float(int64_t(value) - min) / float(int64_t(max) - min), 0.0f, 1.0f);
}

// Shrinks one side of the box to match the proportions: 4:3 in 200 x 100 keeps the height and
// gives a width of about 133.3, while 4:1 keeps the width and gives a height of 50. If any side is
// zero or negative, the box comes back unchanged.
QSizeF InscribeAspectF(const QSizeF& box, const QSizeF& aspect)
{
    if (box.width() <= 0 || box.height() <= 0 || aspect.width() <= 0 || aspect.height() <= 0)
        return box;
    const float ra = float(aspect.width() / aspect.height());
    const float rb = float(box.width() / box.height());
    QSizeF result = box;
    if (ra < rb)
        result.setWidth(qreal(ra) * box.height());
    else if (ra > rb)
        result.setHeight(box.width() / qreal(ra));
    return result;
}

QSize InscribeAspect(const QSize& box, const QSize& aspect)
{
    return InscribeAspectF(QSizeF(box), QSizeF(aspect)).toSize();
}

// Without round the fraction is dropped towards zero: -1.7 becomes -1, with round -2.
QPoint ToPoint(const QPointF& point, bool round)
{
    const float x = float(point.x());
    const float y = float(point.y());
    if (round)
        return QPoint(Round(x), Round(y));
    return QPoint(TruncToInt(x), TruncToInt(y));
}

// QRect's setters move one edge and leave the opposite one, so each is clamped by itself. A
// rectangle wholly outside collapses to one pixel at the border: 150 to 200 within 0 to 99 becomes
// 99 to 99.
void ClampRect(QRect& rect, const QRect& bounds)
{
    rect.setLeft(Clamp(rect.left(), bounds.left(), bounds.right()));
    rect.setRight(Clamp(rect.right(), bounds.left(), bounds.right()));
    rect.setTop(Clamp(rect.top(), bounds.top(), bounds.bottom()));
    rect.setBottom(Clamp(rect.bottom(), bounds.top(), bounds.bottom()));
}

QPoint ClampPoint(QPoint point, QPoint min, QPoint max)
{
    return QPoint(Clamp(point.x(), min.x(), max.x()), Clamp(point.y(), min.y(), max.y()));
}

QPointF ClampPointF(QPointF point, QPointF min, QPointF max)
{
    const auto c = [](qreal v, qreal lo, qreal hi) { return v < lo ? lo : (v > hi ? hi : v); };
    return QPointF(c(point.x(), min.x(), max.x()), c(point.y(), min.y(), max.y()));
}

// n counts the kept characters without the separator, and the end gets the odd one: "abcdefgh"
// with n = 5 keeps "ab" and "fgh".
QString ElideMiddle(const QString& text, const QString& separator, int n)
{
    if (n >= text.length())
        return text;
    if (n <= 1)
        return QString();
    return text.left(n / 2) + separator + text.right(n - n / 2);
}

// Drops one character at a time and returns the first candidate that fits, leaving two average
// characters of the width free. At n = 1 a longer text becomes empty, which fits, so the search
// ends there at the latest.
QString ElideMiddleToWidth(const QString& text, const QString& separator, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    const int available = width - 2 * metrics.averageCharWidth();
    if (available <= 0)
        return QString();
    for (int n = int(text.length()); n >= 0; --n) {
        const QString candidate = ElideMiddle(text, separator, n);
        if (metrics.horizontalAdvance(candidate) <= available)
            return candidate;
    }
    return QString();
}

// This and the next two clear the margins and spacing that the style would otherwise supply. The
// layout has no parent yet, so the caller must install it or delete it.
QVBoxLayout* NewVBoxLayout()
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QHBoxLayout* NewHBoxLayout()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QGridLayout* NewGridLayout()
{
    auto* layout = new QGridLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace GUI
