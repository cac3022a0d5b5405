// Kit arithmetic, rectangles, elision and the clamped value types, as tables of cases.
#include "gui/kit/kit_functions.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

// Checks the kit's calculation helpers, text elision, shadow drawing and clamped value types by
// comparing direct calls with expected results. Much of it is laid out as tables whose loops print
// the input when a case fails. Edge cases share one pattern: out-of-range input is clamped, and
// empty ranges give a defined value instead of a division by zero. The clamped types carry their
// range with them, so the order of SetRange and SetValue calls matters in those tests.
TEST(KitArithmetic, RoundHalvesAwayFromZero)
{
    // Values too large for an int saturate at its limits and NaN gives 0, since converting them
    // directly would be undefined behaviour.
    const struct { float v; int r; } cases[] = {
        {2.5f, 3}, {-2.5f, -3}, {-0.4f, 0}, {0.4f, 0}, {1.49f, 1}, {-1.5f, -2}, {0.0f, 0},
        {1e20f, INT_MAX}, {-1e20f, INT_MIN}, {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUI::Round(c.v), c.r) << c.v;
}

TEST(KitArithmetic, InterpolateAndPulse)
{
    // Results are rounded, so 10 to 0 at 0.25 is 7.5 and gives 8, and t is clamped to 0..1. In the
    // last case the distance is 4294967295, which does not fit in an int, yet the end must be hit
    // exactly.
    const struct { int a, b; float t; int r; } interp[] = {
        {10, 0, 0.25f, 8}, {0, 10, 0.25f, 3}, {0, 10, 0.0f, 0}, {0, 10, 1.0f, 10},
        {10, 0, 0.0f, 10}, {10, 0, 1.0f, 0}, {0, 10, 2.0f, 10}, {0, 10, -1.0f, 0},
        {-5, 5, 0.5f, 0}, {INT_MIN, INT_MAX, 1.0f, INT_MAX},
    };
    for (const auto& c : interp)
        EXPECT_EQ(GUI::Interpolate(c.a, c.b, c.t), c.r) << c.a << " " << c.b << " " << c.t;

    // The pulse rises from a to b at t = 0.5 and falls back to a at 1, so 0.25 and 0.75 both give
    // 50. A t outside 0..1 gives a.
    const struct { int a, b; float t; int r; } pulse[] = {
        {0, 100, 0.25f, 50}, {0, 100, 0.5f, 100}, {0, 100, 1.2f, 0}, {0, 100, 0.75f, 50},
        {0, 100, 1.0f, 0}, {0, 100, -0.1f, 0},
    };
    for (const auto& c : pulse)
        EXPECT_EQ(GUI::InterpolatePulse(c.a, c.b, c.t), c.r) << c.t;

    // At 0.25 the pulse is half way up, alpha included: 127.5 rounds to 128.
    const QColor m = GUI::PulseColor(QColor(0, 0, 0, 0), QColor(200, 100, 50, 255), 0.25f);
    EXPECT_EQ(m, QColor(100, 50, 25, 128));
}

TEST(KitArithmetic, PhaseWrapLogNormalize)
{
    EXPECT_FLOAT_EQ(GUI::CalcPhase(3, 2, 0), 1.0f);
    // The quotient is clamped before the offset is taken off: 3/2 becomes 1, and 1 - 0.25 is 0.75.
    // Clamping only at the end would give 1.
    EXPECT_FLOAT_EQ(GUI::CalcPhase(3, 2, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(GUI::CalcPhase(1, 4, 0), 0.25f);
    EXPECT_FLOAT_EQ(GUI::CalcPhase(0, 2, 0.5f), 0.0f);
    // A zero divisor gives phase 0.
    EXPECT_FLOAT_EQ(GUI::CalcPhase(1, 0, 0), 0.0f);

    // Both ends belong to the range, so 0..9 has ten values and 23 becomes 3. For -5..5 the length
    // is 11, and -30 + 33 is 3. An inverted range gives its first bound, and the full int range
    // has a length that does not fit in an int.
    const struct { int v, lo, hi, r; } wraps[] = {
        {-1, 0, 9, 9}, {23, 0, 9, 3}, {5, 9, 0, 9}, {9, 0, 9, 9}, {10, 0, 9, 0}, {-10, 0, 9, 0},
        {-11, 0, 9, 9}, {7, 3, 3, 3}, {0, INT_MIN, INT_MAX, 0},
        {-30, -5, 5, 3},
    };
    for (const auto& c : wraps)
        EXPECT_EQ(GUI::Wrap(c.v, c.lo, c.hi), c.r) << c.v << " in " << c.lo << ".." << c.hi;
    // Far outside the range the single-precision quotient is inexact; the result
    // still lies inside the range.
    EXPECT_TRUE(GUI::IsInRange(GUI::Wrap(INT_MIN, 0, 9), 0, 9));
    EXPECT_TRUE(GUI::IsInRange(GUI::Wrap(INT_MAX, -7, 9), -7, 9));

    // The base comes first. Values below 1 give 0 instead of a negative logarithm, and base 1
    // gives 0 because its own logarithm is 0 and cannot be divided by.
    EXPECT_FLOAT_EQ(GUI::LogN(10, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(GUI::LogN(1, 8), 0.0f);
    EXPECT_NEAR(GUI::LogN(2, 8), 3.0f, 1e-6f);
    EXPECT_NEAR(GUI::LogN(10, 1000), 3.0f, 1e-6f);

    EXPECT_FLOAT_EQ(GUI::Normalize(0, 200, 50), 0.25f);
    EXPECT_FLOAT_EQ(GUI::Normalize(0, 200, 500), 1.0f);
    EXPECT_FLOAT_EQ(GUI::Normalize(0, 200, -5), 0.0f);
    EXPECT_FLOAT_EQ(GUI::Normalize(5, 5, 5), 0.0f);
}

TEST(KitArithmetic, Predicates)
{
    // The second argument is the last valid index, not a count: passing a container's size would
    // accept one index too many.
    EXPECT_TRUE(GUI::IsIndexInRange(5, 5));
    EXPECT_FALSE(GUI::IsIndexInRange(-1, 5));
    EXPECT_FALSE(GUI::IsInRange(5, 6, 4));
    EXPECT_TRUE(GUI::IsInRange(4, 4, 6));
    // In C++ -3 % 2 is -1, so a test for a remainder of 1 would miss negative odd numbers.
    EXPECT_TRUE(GUI::IsOdd(-3));
    EXPECT_FALSE(GUI::IsOdd(4));
    EXPECT_TRUE(GUI::IsEqual(1.0f, 1.0f + 1.0e-6f));
    EXPECT_FALSE(GUI::IsEqual(1.0f, 1.0f + 2.0e-6f));
    EXPECT_TRUE(GUI::IsLeftButton(Qt::LeftButton));
    EXPECT_TRUE(GUI::IsRightButton(Qt::RightButton));
    EXPECT_FALSE(GUI::IsLeftButton(Qt::RightButton));
    EXPECT_TRUE(GUI::IsLargerThan(QRect(0, 0, 11, 11), QSize(10, 10)));
    // Both sides must be strictly larger; a width of 10 against 10 is not enough.
    EXPECT_FALSE(GUI::IsLargerThan(QRect(0, 0, 10, 11), QSize(10, 10)));
    // The corners are reversed, so QRect reports a negative width and height.
    EXPECT_FALSE(GUI::IsLargerThan(QRect(QPoint(5, 5), QPoint(0, 0)), QSize(1, 1)));
    QPixmap none;
    EXPECT_FALSE(GUI::IsValidPixmap(nullptr));
    EXPECT_FALSE(GUI::IsValidPixmap(&none));
    QPixmap one(2, 2);
    EXPECT_TRUE(GUI::IsValidPixmap(&one));
    EXPECT_EQ(GUI::Clamp(5, 0, 3), 3);
    EXPECT_EQ(GUI::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(GUI::ClampF(0.5f, 0.6f, 1.0f), 0.6f);
    EXPECT_EQ(GUI::Scaled(17), 17);
}

TEST(KitGeometry, InscribeAspectAndPoints)
{
    // The largest size of the given aspect that fits the box: 16:9 in 400x300 uses the full width
    // and 400 * 9 / 16 = 225 of the height. An aspect with a zero side, or a box without width,
    // gives the box back.
    const struct { QSize box, aspect, r; } cases[] = {
        {{400, 300}, {1, 1}, {300, 300}},
        {{400, 300}, {0, 1}, {400, 300}},
        {{400, 300}, {16, 9}, {400, 225}},
        {{400, 300}, {4, 3}, {400, 300}},
        {{100, 300}, {1, 2}, {100, 200}},
        {{0, 300}, {1, 2}, {0, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUI::InscribeAspect(c.box, c.aspect), c.r) << c.aspect.width() << "x" << c.aspect.height();

    EXPECT_EQ(GUI::ToPoint(QPointF(2.5, -2.5), true), QPoint(3, -3));
    // With false the fraction is cut off toward zero, so -2.7 becomes -2, not -3.
    EXPECT_EQ(GUI::ToPoint(QPointF(2.7, -2.7), false), QPoint(2, -2));

    QRect r(QPoint(-5, 3), QPoint(50, 80));
    GUI::ClampRect(r, QRect(0, 0, 20, 20));
    // QRect's corners are inclusive, so a 20 pixel wide bound starting at 0 ends at 19.
    EXPECT_EQ(r, QRect(QPoint(0, 3), QPoint(19, 19)));
    EXPECT_EQ(GUI::ClampPoint(QPoint(-3, 30), QPoint(0, 0), QPoint(10, 10)), QPoint(0, 10));
    EXPECT_EQ(GUI::ClampPointF(QPointF(0.5, 3), QPointF(0, 0), QPointF(1, 1)), QPointF(0.5, 1));
}

TEST(KitText, ElideMiddle)
{
    const QString dots = "...";
    // The number counts the kept characters without the dots. An odd one favours the end: 5 keeps
    // 2 in front and 3 behind. A count of 1 gives an empty string, and from 8 on the text is
    // returned whole.
    const struct { int n; const char* r; } cases[] = {
        {5, "ab...fgh"}, {1, ""}, {0, ""}, {-4, ""}, {8, "abcdefgh"}, {20, "abcdefgh"}, {2, "a...h"}, {7, "abc...efgh"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUI::ElideMiddle("abcdefgh", dots, c.n), QString(c.r)) << c.n;

    QFont font;
    const QFontMetrics m(font);
    const QString text = "a/very/long/folder/name/with/a/file.tif";
    // Two average character widths are held back as a margin, so they are added here and
    // subtracted in the check. Measuring with the same font keeps the test independent of which
    // fonts are installed.
    const int width = m.horizontalAdvance("a/very/long") + 2 * m.averageCharWidth();
    const QString e = GUI::ElideMiddleToWidth(text, "...", font, width);
    EXPECT_LE(m.horizontalAdvance(e), width - 2 * m.averageCharWidth());
    EXPECT_TRUE(e.contains("...") || e.isEmpty());
    EXPECT_EQ(GUI::ElideMiddleToWidth(text, "...", font, 10000), text);
    // One pixel is less than the margin, so not even the dots fit.
    EXPECT_EQ(GUI::ElideMiddleToWidth(text, "...", font, 1), QString());
}

TEST(KitText, EmptyLayouts)
{
    // Layouts made without a parent have no owner, so the test deletes them itself.
    std::unique_ptr<QVBoxLayout> v(GUI::NewVBoxLayout());
    std::unique_ptr<QGridLayout> g(GUI::NewGridLayout());
    EXPECT_EQ(v->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(v->spacing(), 0);
    EXPECT_EQ(g->spacing(), 0);
}

TEST(KitPainting, EmptyFiguresDrawNothingAndShadowsSitOneRightOneDown)
{
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The painter ends with this block, before the pixels are read.
        QPainter p(&img);
        GUI::DrawCircle(&p, QPoint(10, 10), 0);
        GUI::DrawPolygon(&p, nullptr, 0);
        GUI::DrawShadowedCircle(&p, QPoint(10, 10), 0, 3);
        GUI::DrawArc(&p, QPoint(10, 10), 0, 0, 90);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255));
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::red, 1));
        // The line runs along y = 5 and its shadow along y = 6, shifted one pixel right; the dark
        // grey at (6, 6) is the shadow, and y = 7 stays white.
        GUI::DrawShadowedLine(&p, QLine(2, 5, 12, 5), 1);
    }
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(6, 6), qRgb(46, 46, 46));
    EXPECT_EQ(img.pixel(5, 7), qRgb(255, 255, 255));
}

TEST(ClampedTypes, FloatTypes)
{
    SClampedValue v(1.5f);
    EXPECT_FLOAT_EQ(v.fValue, 1.0f);
    // SetValue returns the stored, clamped value, not its argument.
    EXPECT_FLOAT_EQ(v.SetValue(-2.0f), 0.0f);

    SClampedPoint p(2.0f, 0.5f);
    EXPECT_EQ(p.GetValue(), std::make_pair(1.0f, 0.5f));
    // Clear also shrinks the range to [0, 0], so later values stay 0 until a new range is set.
    p.Clear();
    EXPECT_FLOAT_EQ(p.x.fMax, 0.0f);
    EXPECT_FLOAT_EQ(p.x.SetValue(0.7f), 0.0f);

    SClampedRect r;
    r.SetValue(0, 0, 1, 1);
    // Narrowing the range moves the stored x values at once: 0 and 1 become 0.2 and 0.8, while y
    // keeps its own range.
    r.SetRangeX(0.2f, 0.8f);
    auto q = r.GetValue();
    EXPECT_FLOAT_EQ(q[0], 0.2f);
    EXPECT_FLOAT_EQ(q[2], 0.8f);
    EXPECT_FLOAT_EQ(q[3], 1.0f);
    r.Clear();
    q = r.GetValue();
    EXPECT_FLOAT_EQ(q[3], 0.0f);
    EXPECT_FLOAT_EQ(r.y2.fMax, 0.0f);

    int a = 0, b = 0;
    SImageView iv(&a, QSize(3, 2));
    EXPECT_TRUE(iv.IsValid());
    // Views compare by address as well as size, not by what they point to.
    EXPECT_FALSE(iv == SImageView(&b, QSize(3, 2)));
    EXPECT_TRUE(iv == SImageView(&a, QSize(3, 2)));
    iv.Clear();
    EXPECT_FALSE(iv.IsValid());
    EXPECT_FALSE(SImageView(&a, QSize(0, 2)).IsValid());
}

TEST(ClampedTypes, IntRect)
{
    SClampedIntRect r;
    r.SetValue(5, 5, 5, 5);
    EXPECT_EQ(r.Right(), 0); // new rectangles have ranges [0, 0]

    // SetRange takes both x limits and then both y limits, while SetValue takes left, top, right,
    // bottom. The range has to come first, or the values would be clamped to the old one.
    r.SetRange(0, 100, 0, 50);
    r.SetValue(-3, 20, 130, 40);
    EXPECT_EQ(r.Left(), 0);
    EXPECT_EQ(r.Right(), 100);
    r.SetRangeX(30, 60); // both x values moved into the new range
    EXPECT_EQ(r.Left(), 30);
    EXPECT_EQ(r.Right(), 60);
    r.SetRange(0, 640, 0, 480);
    r.SetToRange();
    EXPECT_EQ(QRect(QPoint(r.Left(), r.Top()), QPoint(r.Right(), r.Bottom())), QRect(QPoint(0, 0), QPoint(640, 480)));
    r.SetValue(10, 20, 30, 40);
    // The current edges become the limits, x 10..30 here, so from now on the rectangle can shrink
    // but not grow.
    r.SetRangeToValue();
    r.SetRight(500);
    EXPECT_EQ(r.Right(), 30);
    r.SetLeft(0);
    EXPECT_EQ(r.Left(), 10);

    // Inverted range: a value at or above the minimum ends at the maximum.
    SClampedInt c;
    c.SetRange(10, 5);
    c.SetValue(12);
    EXPECT_EQ(c.iValue, 5);
    c.SetValue(3);
    // 3 is raised to the minimum 10, and the result is not compared with the maximum 5 afterwards.
    EXPECT_EQ(c.iValue, 10);

    SClampedIntPoint pt;
    pt.x.SetRange(3, 9);
    // Zero is clamped like other values, so x lands on its minimum 3, while y still has its
    // initial range [0, 0].
    pt.SetToZero();
    EXPECT_EQ(pt.x.iValue, 3);
    EXPECT_EQ(pt.y.iValue, 0);
}

TEST(ClampedTypes, FromRelative)
{
    SClampedIntRect bounds;
    bounds.SetRange(0, 1000, 0, 1000);
    bounds.SetValue(100, 50, 300, 250);
    SClampedRect rel;
    rel.SetValue(0.25f, 0.5f, 0.75f, 1.0f);
    // Fractions are taken of the bounds' current values, not of their ranges: left is 100 + 0.25 *
    // 200 = 150 and top is 50 + 0.5 * 200 = 150.
    SClampedIntRect s = SClampedIntRect::FromRelative(bounds, rel);
    EXPECT_EQ(s.Left(), 150);
    EXPECT_EQ(s.Top(), 150);
    EXPECT_EQ(s.Right(), 250);
    EXPECT_EQ(s.Bottom(), 250);
    // The result also takes over the ranges of the bounds, so it can be moved further within the
    // same limits.
    EXPECT_EQ(s.p1.x.iMax, 1000);

    // 2.5 rounds away from zero.
    bounds.SetValue(0, 0, 5, 5);
    rel.SetValue(0.5f, 0.5f, 0.5f, 0.5f);
    s = SClampedIntRect::FromRelative(bounds, rel);
    EXPECT_EQ(s.Left(), 3);

    // Width 0: both x values are the bounds' left.
    bounds.SetValue(40, 0, 40, 10);
    rel.SetValue(0.1f, 0.0f, 0.9f, 1.0f);
    s = SClampedIntRect::FromRelative(bounds, rel);
    EXPECT_EQ(s.Left(), 40);
    EXPECT_EQ(s.Right(), 40);

    // Results are clamped into the bounds' ranges.
    SClampedIntRect small;
    small.SetRange(0, 10, 0, 10);
    small.SetValue(8, 8, 10, 10);
    rel.SetValue(0.0f, 0.0f, 1.0f, 1.0f);
    s = SClampedIntRect::FromRelative(small, rel);
    // 8 + 1.0 * 2 is 10, exactly the upper limit.
    EXPECT_EQ(s.Right(), 10);
}
