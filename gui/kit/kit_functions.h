#pragma once
// Free functions of the widget kit (overlay painting, small arithmetic, rectangles,
// middle elision, empty layouts) and the plain value types of relative and integer
// view geometry. They hold no state; the painting and layout helpers run on the GUI
// thread, the arithmetic anywhere.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>

class QColor;
class QFont;
class QGridLayout;
class QHBoxLayout;
class QLine;
class QPainter;
class QPixmap;
class QVBoxLayout;

// A real value kept inside a range.
struct SClampedValue {
    float fValue = 0.0f;
    float fMin = 0.0f;
    float fMax = 1.0f;

    SClampedValue() = default;
    explicit SClampedValue(float value) : fValue(value) { Clamp(); }

    void Clamp()
    {
        if (fValue < fMin)
            fValue = fMin;
        else if (fValue > fMax)
            fValue = fMax;
    }
    float SetValue(float value)
    {
        fValue = value;
        Clamp();
        return fValue;
    }
    void SetRange(float min, float max)
    {
        fMin = min;
        fMax = max;
        Clamp();
    }
};

struct SClampedPoint {
    SClampedValue x;
    SClampedValue y;

    SClampedPoint() = default;
    SClampedPoint(float px, float py) : x(px), y(py) {}

    void Clear()
    {
        x = SClampedValue();
        y = SClampedValue();
        x.fMax = 0.0f;
        y.fMax = 0.0f;
    }
    std::pair<float, float> GetValue() const { return {x.fValue, y.fValue}; }
};

// Two corners; x1 and x2 share the x range, y1 and y2 the y range.
struct SClampedRect {
    SClampedValue x1;
    SClampedValue y1;
    SClampedValue x2;
    SClampedValue y2;

    void Clear();
    void SetRangeX(float min, float max);
    void SetRangeY(float min, float max);
    void SetValue(float vx1, float vy1, float vx2, float vy2);
    std::array<float, 4> GetValue() const { return {x1.fValue, y1.fValue, x2.fValue, y2.fValue}; }
};

// A view of a picture buffer that owns nothing.
struct SImageView {
    const void* pData = nullptr;
    int iWidth = 0;
    int iHeight = 0;

    SImageView() = default;
    SImageView(const void* data, const QSize& size) { Set(data, size); }
    void Set(const void* data, const QSize& size)
    {
        pData = data;
        iWidth = size.width();
        iHeight = size.height();
    }
    void Clear() { Set(nullptr, QSize(0, 0)); }
    bool IsValid() const { return pData != nullptr && iWidth > 0 && iHeight > 0; }
    bool operator==(const SImageView& o) const
    {
        return pData == o.pData && iWidth == o.iWidth && iHeight == o.iHeight;
    }
};

// A 32-bit integer kept inside a range. A range whose minimum lies above its maximum
// is not corrected: a value at or above the minimum then ends at the maximum.
struct SClampedInt {
    int32_t iValue = 0;
    int32_t iMin = 0;
    int32_t iMax = 0;

    void SetValue(int32_t value)
    {
        iValue = value;
        if (iValue < iMin)
            iValue = iMin;
        else if (iValue > iMax)
            iValue = iMax;
    }
    void SetRange(int32_t min, int32_t max)
    {
        iMin = min;
        iMax = max;
        SetValue(iValue);
    }
};

struct SClampedIntPoint {
    SClampedInt x;
    SClampedInt y;

    void SetToZero()
    {
        x.SetValue(0);
        y.SetValue(0);
    }
};

// Integer rectangle of two corners (x1, y1) and (x2, y2); x1 and x2 share the x range,
// y1 and y2 the y range.
struct SClampedIntRect {
    SClampedIntPoint p1;
    SClampedIntPoint p2;

    int Left() const { return p1.x.iValue; }
    int Top() const { return p1.y.iValue; }
    int Right() const { return p2.x.iValue; }
    int Bottom() const { return p2.y.iValue; }

    void SetValue(int x1, int y1, int x2, int y2);
    void SetLeft(int v) { p1.x.SetValue(v); }
    void SetTop(int v) { p1.y.SetValue(v); }
    void SetRight(int v) { p2.x.SetValue(v); }
    void SetBottom(int v) { p2.y.SetValue(v); }
    void SetRangeX(int min, int max);
    void SetRangeY(int min, int max);
    void SetRange(int xMin, int xMax, int yMin, int yMax);
    void SetToRange();
    void SetRangeToValue();

    // The relative rectangle mapped into the bounds' corners, rounded half away from
    // zero and clamped into the bounds' ranges.
    static SClampedIntRect FromRelative(const SClampedIntRect& bounds, const SClampedRect& relative);
};

namespace GUI {

// Painting; a shadow is a copy one pixel right and down in #2E2E2E. The pen width
// widens only the shadow.
void DrawCircle(QPainter* painter, const QPoint& centre, int radius);
void DrawArc(QPainter* painter, const QPoint& centre, int radius, int start, int span);
void DrawPolygon(QPainter* painter, const QPoint* points, unsigned count);
void DrawShadowedLine(QPainter* painter, const QLine& line, int penWidth);
void DrawShadowedCircle(QPainter* painter, const QPoint& centre, int radius, int penWidth);
void DrawShadowedArc(QPainter* painter, const QPoint& centre, int radius, int start, int span, int penWidth);
void DrawCross(QPainter* painter, const QPointF& centre, float size);
void DrawShadowedCross(QPainter* painter, const QPointF& centre, float size, int penWidth);

// Predicates.
bool IsValidPixmap(const QPixmap* pixmap);
bool IsLeftButton(int button);
bool IsRightButton(int button);
bool IsLargerThan(const QRect& rect, const QSize& size);
bool IsInRange(int value, int min, int max);
bool IsIndexInRange(int value, int max);
bool IsOdd(int value);
bool IsEqual(float a, float b);

// Arithmetic.
int Scaled(int pixels);
int Round(float value);
float LogN(float base, float value);
int Clamp(int value, int min, int max);
float ClampF(float value, float min, float max);
int Interpolate(int a, int b, float t);
int InterpolatePulse(int a, int b, float t);
QColor PulseColor(const QColor& a, const QColor& b, float t);
float CalcPhase(float time, float period, float offset);
int Wrap(int value, int min, int max);
float Normalize(int min, int max, int value);

// Points and rectangles.
QSizeF InscribeAspectF(const QSizeF& box, const QSizeF& aspect);
QSize InscribeAspect(const QSize& box, const QSize& aspect);
QPoint ToPoint(const QPointF& point, bool round);
void ClampRect(QRect& rect, const QRect& bounds);
QPoint ClampPoint(QPoint point, QPoint min, QPoint max);
QPointF ClampPointF(QPointF point, QPointF min, QPointF max);

// Texts and layouts.
QString ElideMiddle(const QString& text, const QString& separator, int n);
QString ElideMiddleToWidth(const QString& text, const QString& separator, const QFont& font, int width);
QVBoxLayout* NewVBoxLayout();
QHBoxLayout* NewHBoxLayout();
QGridLayout* NewGridLayout();

} // namespace GUI
