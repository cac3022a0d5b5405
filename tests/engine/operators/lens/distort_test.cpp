// The geometric and wave distortions against mappings written out from their rules
// (own sine table, the 2.14 bilinear read), on a picture whose red and green code
// the pixel's own column and row, so every output pixel shows where it was read.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace optest;

namespace {

constexpr float kPi = 3.1415927f;

// Red and green grow by 997 a column and a row, blue by 300 along the diagonal: a
// plane, so a source point a hair apart changes a value by a few steps only.
Picture coordinatePicture(int w, int h)
{
    Picture p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* o = p.data() + (static_cast<size_t>(y) * w + x) * 3;
            // Index 64 gives 64808, the last value that fits 16 bits; larger columns or rows wrap.
            // A value is turned back into a position by (v - 1000) / 997.
            o[0] = static_cast<uint16_t>(1000 + x * 997);
            o[1] = static_cast<uint16_t>(1000 + y * 997);
            o[2] = static_cast<uint16_t>(1000 + (x + y) * 300);
        }
    return p;
}

const std::vector<float>& sineTable()
{
    // Built on the first call and then shared by all mappings. Entry i is the sine of i / 65536 of
    // a circle.
    static const std::vector<float> t = [] {
        std::vector<float> v(65536);
        for (int i = 0; i < 65536; ++i)
            v[i] = static_cast<float>(std::sin(i * 6.283185307179586 / 65536.0));
        return v;
    }();
    return t;
}
// The mask wraps whole turns and also negative indices: -1 becomes 65535. The cosine is the same
// table read a quarter turn, 16384 entries, further on.
float sinAt(int n) { return sineTable()[n & 0xFFFF]; }
float cosAt(int n) { return sineTable()[(n + 16384) & 0xFFFF]; }

// The 2.14 fixed-point bilinear read with the right and lower neighbours clamped.
void bilinear(const Picture& s, int w, int h, float x, float y, int* v)
{
    // Floor rather than a cast, so a position of -0.5 gives column -1 and a fraction of 0.5, or
    // 8192 in 2.14, instead of a negative fraction.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const int fx = static_cast<int>((x - static_cast<float>(ix)) * 16384.0f);
    const int fy = static_cast<int>((y - static_cast<float>(iy)) * 16384.0f);
    // In the last column ix + 1 is clamped back to w - 1, so the pixel is mixed with itself; rows
    // behave alike.
    const int x0 = std::clamp(ix, 0, w - 1), x1 = std::clamp(ix + 1, 0, w - 1);
    const int y0 = std::clamp(iy, 0, h - 1), y1 = std::clamp(iy + 1, 0, h - 1);
    for (int c = 0; c < 3; ++c) {
        const int a = at(s, w, x0, y0)[c], b = at(s, w, x0, y1)[c];
        const int d = at(s, w, x1, y0)[c], e = at(s, w, x1, y1)[c];
        // The columns are mixed vertically first and then with each other. Each shift cuts the
        // fraction, so another order could give another last bit.
        const int left = ((16384 - fy) * a + fy * b) >> 14;
        const int right = ((16384 - fy) * d + fy * e) >> 14;
        v[c] = ((16384 - fx) * left + fx * right) >> 14;
    }
}

using Mapping = std::function<void(int x, int y, float& xs, float& ys)>;

// The plain road of a remap: the read at the mapped point, black outside; the float
// reads are written back through 0..1, the integer reads unchanged.
Picture remapReference(const Picture& src, int w, int h, const Mapping& map, bool integerStore)
{
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float xs, ys;
            map(x, y, xs, ys);
            // The zeros stand for a point outside. The inside test is half open: a position of
            // exactly w is black, one between w - 1 and w still reads the last column. A position
            // that is not a number fails the comparisons and is black too.
            int v[3] = {0, 0, 0};
            if (xs >= 0.0f && xs < static_cast<float>(w) && ys >= 0.0f && ys < static_cast<float>(h))
                bilinear(src, w, h, xs, ys, v);
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c)
                o[c] = integerStore ? static_cast<uint16_t>(v[c]) : roundTrip(static_cast<uint16_t>(v[c]));
        }
    return out;
}

// Pixels whose sine-table index or inside test flips on a last-bit difference of
// the arctangent may differ by a few steps of the plane; nearly all match to the
// write-back step.
void expectClose(const Picture& out, const Picture& ref, int w)
{
    // Counts channel values, not pixels, that differ by more than one step, and remembers the
    // worst for the message. One step of the sine table turns by about 0.000096 radians, which at
    // a radius of 39 moves the read by 0.0037 pixels or nearly 4 steps of the plane.
    size_t off = 0;
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const int d = std::abs(static_cast<int>(out[i]) - static_cast<int>(ref[i]));
        off += d > 1;
        if (d > worst) {
            worst = d;
            worstAt = i;
        }
    }
    // On a 64 x 45 picture the limit is 86 of 8640 values. The index is divided by 3 to name the
    // pixel.
    EXPECT_LE(off, out.size() / 100) << "worst " << worst << " at pixel " << (worstAt / 3) % w << ","
                                     << (worstAt / 3) / w << " out " << out[worstAt] << " ref " << ref[worstAt];
    EXPECT_LE(worst, 40);
}

// ---------------------------------------------------------------- the mappings of the rules
MP_Params rotateParams(float angle, float twist, float zoom, float cx, float cy)
{
    // Angle and twist are neutral at 0.5, zoom at 0. Row 3 holds the centre as fractions of width
    // and height, and row 4 the layer, with opacity in column 1.
    MP_Params p = baseParams();
    p.p[0][0] = angle;
    p.p[1][0] = twist;
    p.p[2][0] = zoom;
    p.p[3][0] = cx;
    p.p[3][1] = cy;
    p.p[4][1] = 100.0f;
    return p;
}
Mapping turnMapping(float angle, float twist, float z, float cx, float cy)
{
    // Source pixels per output pixel. The 0.9995 draws every read slightly towards the centre,
    // even without zoom; a magnification of 2 gives 0.49975.
    const float k = (1.0f / z) * 0.9995f;
    return [=](int x, int y, float& xs, float& ys) {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float r = std::sqrt(dx * dx + dy * dy) * k;
        // The twist grows with the radius after zoom: at -0.003 a source radius of 40 adds -0.12
        // radians.
        const float theta = std::atan2(dy, dx) + angle + r * twist;
        // 10430.378 is 65536 / (2 pi), radians to table entries. The cast cuts towards zero, so
        // positive and negative angles are cut in opposite directions.
        const int n = static_cast<int>(theta * 10430.378f);
        // Sine and cosine are swapped against the usual form, so an angle of -pi / 2 is the one
        // that reads the pixel's own direction: -sin(t - pi / 2) is cos(t) and cos(t - pi / 2) is
        // sin(t).
        xs = cx - r * sinAt(n);
        ys = cy + r * cosAt(n);
    };
}
Mapping rotateMapping(const MP_Params& p, int w, int h)
{
    // Slider 0.5 gives (0.5 - 0.75) * 2 pi = -pi / 2, no turn. Slider 0.25 gives 0, a quarter
    // turn, and slider 0 gives pi / 2, half a turn. Twist 0.5 cancels to 0.
    return turnMapping(((1.0f - p.p[0][0]) - 0.75f) * 2.0f * kPi, ((1.0f - p.p[1][0]) - 0.5f) * 0.01f, p.p[2][0] + 1.0f,
                       p.p[3][0] * w, p.p[3][1] * h);
}

MP_Params horizonParams(float minutes, float zoom)
{
    MP_Params p = baseParams();
    p.p[0][0] = minutes;
    p.p[1][0] = zoom;
    p.p[2][0] = 0.5f;
    p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
    return p;
}
Mapping horizonMapping(const MP_Params& p, int w, int h)
{
    // At 0.5 the bracket is 0.75 of a circle, the same direction as -pi / 2 and so no turn. The
    // ends change it by 0.5 / 18 of a circle, which is 10 degrees either way.
    return turnMapping(((1.0f - (p.p[0][0] - 0.5f) / 18.0f + 0.5f) - 0.75f) * 2.0f * kPi, 0.0f, p.p[1][0] + 1.0f,
                       p.p[2][0] * w, p.p[2][1] * h);
}

MP_Params twirlParams(float size, float twist, float zoom)
{
    MP_Params p = baseParams();
    p.p[0][0] = size;
    p.p[1][0] = twist;
    p.p[2][0] = zoom;
    p.p[3][0] = 0.45f;
    p.p[3][1] = 0.55f;
    p.p[4][1] = 100.0f;
    return p;
}
Mapping twirlMapping(const MP_Params& p, int w, int h)
{
    // The 0.001 keeps the radius above zero at size 0, where d / R would otherwise divide by it.
    // Size 0.8 on a height of 45 gives R = 18.02.
    const float R = (p.p[0][0] + 0.001f) * std::min(w, h) * 0.5f;
    const float twist = ((1.0f - p.p[1][0]) - 0.5f) * 0.01f;
    const float k = (1.0f / (p.p[2][0] + 1.0f)) * 0.9995f;
    const float cx = p.p[3][0] * w, cy = p.p[3][1] * h;
    return [=](int x, int y, float& xs, float& ys) {
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        float theta = std::atan2(dy, dx) - 1.5707964f;
        // The added angle is d * twist * (1 - d / R) squared. It is zero at the centre and at the
        // rim, so the disc joins the rest without a seam, and is largest at R / 3: with R = 18.02
        // and twist 0.004 it reaches about 0.011 radians.
        if (d < R)
            theta += (1.0f - d / R) * (d * twist * (1.0f - d / R));
        const int n = static_cast<int>(theta * 10430.378f);
        // The zoom is applied after the twist, so disc and twist are measured in output pixels,
        // unlike turnMapping, where the radius is scaled first.
        xs = cx + (-d * sinAt(n)) * k;
        ys = cy + k * (d * cosAt(n));
    };
}

MP_Params addFrameParams(float zoom, float cx, float cy)
{
    MP_Params p = baseParams();
    p.p[0][0] = zoom;
    p.p[1][0] = cx;
    p.p[1][1] = cy;
    p.p[2][1] = 100.0f;
    return p;
}
Mapping addFrameMapping(const MP_Params& p, int w, int h)
{
    // The slider runs the picture from half size to full size. The default 0.9 gives 0.95 and k =
    // 1.052, so reads near the border fall outside and form the black frame; slider 1 gives 0.9995
    // and no frame.
    const float k = (1.0f / (p.p[0][0] * 0.5f + 0.5f)) * 0.9995f;
    const float cx = p.p[1][0] * w, cy = p.p[1][1] * h;
    return [=](int x, int y, float& xs, float& ys) {
        xs = cx + k * (static_cast<float>(x) - cx);
        ys = cy + k * (static_cast<float>(y) - cy);
    };
}

MP_Params perspectiveParams(float v, float hz, float zoom)
{
    MP_Params p = baseParams();
    p.p[0][0] = v;
    p.p[1][0] = hz;
    p.p[2][0] = zoom;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.4f;
    p.p[4][1] = 100.0f;
    return p;
}
Mapping perspectiveMapping(const MP_Params& p, int w, int h)
{
    // Sliders at 0.5 make sv and sh zero, the logarithms become log(1) = 0, and only the zoom
    // remains.
    const float sv = -(p.p[0][0] - 0.5f), sh = -(p.p[1][0] - 0.5f), z = 1.0f / (p.p[2][0] + 1.0f);
    const float cx = p.p[3][0] * w, cy = p.p[3][1] * h, fw = static_cast<float>(w), fh = static_cast<float>(h);
    return [=](int x, int y, float& xs, float& ys) {
        const float y1 = cy + (static_cast<float>(y) - cy) * z;
        // With the slider and the centre in 0..1 and no shrinking zoom, the product stays within
        // half a unit, so the logarithm's argument is at least 0.5.
        const float mv = std::log(1.0f + (y1 - cy) * sv / fh);
        const float y3 = y1 - (y1 - cy) * mv;
        const float x1 = cx + z * (static_cast<float>(x) - cx);
        // The order matters: the vertical factor moves x as well as y, the horizontal factor is
        // then taken from the moved x3, and it scales both axes in turn.
        const float x3 = x1 - (x1 - cx) * mv;
        const float mh = std::log(1.0f + (x3 - cx) * sh / fw);
        xs = x3 - mh * (x3 - cx);
        ys = y3 - mh * (y3 - cy);
    };
}

MP_Params airbagParams(float power, float zoom)
{
    MP_Params p = baseParams();
    p.p[0][0] = power;
    p.p[1][0] = zoom;
    p.p[2][0] = 0.4f;
    p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
    return p;
}
Mapping airbagMapping(const MP_Params& p, int w, int h)
{
    // The exponent runs from 1, where distances stay as they are, to 1.5 at full power.
    const double s = p.p[0][0] * 0.5f + 1.0f;
    const float iz = 1.0f / (p.p[1][0] + 1.0f);
    const float cx = p.p[2][0] * w, cy = p.p[2][1] * h, fw = static_cast<float>(w), fh = static_cast<float>(h);
    return [=](int x, int y, float& xs, float& ys) {
        // Each axis is divided by its own side, so lines of equal strength are ellipses with the
        // picture's proportions.
        const float ndx = (static_cast<float>(x) - cx) / fw, ndy = (static_cast<float>(y) - cy) / fh;
        const float r = std::sqrt(ndx * ndx + ndy * ndy);
        // The radius is cut to a step of a table of 65536 entries before the power is taken, and 2
        // * i / 65535 gives it back nearly unchanged. At power 1 a radius of 0.25 becomes 0.125,
        // so f is about 0.5 and the centre is magnified.
        const int i = static_cast<int>(r * 32767.0f);
        const float t = static_cast<float>(std::pow(2.0 * i / 65535.0, s));
        // The 0.0001 avoids 0 / 0 at the centre. It also pulls small radii in a little, at 0.1 by
        // a factor of 0.999.
        const float f = t * iz / (r + 0.0001f);
        xs = cx + f * ndx * fw;
        ys = cy + f * ndy * fh;
    };
}

MP_Params magnetParams(float strength, float size, float zoom)
{
    MP_Params p = baseParams();
    p.p[0][0] = strength;
    p.p[1][0] = size;
    p.p[2][0] = zoom;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
    return p;
}
Mapping magnetMapping(const MP_Params& p, int w, int h)
{
    // Strength 0.5 gives 0, the ends give -0.05 and 0.05 of the reach S.
    const float a = (p.p[0][0] * 2.0f - 1.0f) * 0.05f;
    const float S = p.p[1][0] * std::min(w, h);
    const float iz = 1.0f / (p.p[2][0] + 1.0f);
    const float cx = p.p[3][0] * w, cy = p.p[3][1] * h;
    return [=](int x, int y, float& xs, float& ys) {
        float ux = cx - x, uy = cy - y;
        const float q = ux * ux + uy * uy;
        float xm = static_cast<float>(x), ym = static_cast<float>(y);
        // The first test keeps 1 / S from dividing by zero at size 0; pixels beyond the reach are
        // only zoomed.
        if (S > 0.0f && q <= S * S) {
            const float m = std::sqrt(q);
            // At the centre itself the vector has no direction and stays zero instead of being
            // divided by zero.
            if (m > 0.0f) {
                ux /= m;
                uy /= m;
            }
            // t is 1 at the centre and at the rim and 0 halfway, so the shift fades out at both
            // ends. Strength 0.9 and S = 31.5 give at most 0.04 * 31.5 = 1.26 pixels, read from
            // nearer the centre, which pushes the content outwards.
            const float t = std::fabs((m * (1.0f / S) - 0.5f) * 2.0f);
            const float amount = (1.0f - std::pow(t, 8.0f)) * (a * S);
            xm += ux * amount;
            ym += uy * amount;
        }
        xs = cx + (xm - cx) * iz;
        ys = cy + (ym - cy) * iz;
    };
}

// One row of the shared case table. The mapping member is a maker: it takes the parameters and the
// picture size and returns the function per pixel, so tests of different sizes can use the same
// rows. integerStore tells remapReference how the kernel writes its plain result.
struct MapCase {
    const char* name;
    const char* kernel;
    MP_Params params;
    std::function<Mapping(const MP_Params&, int, int)> mapping;
    bool integerStore;
};

std::vector<MapCase> mapCases()
{
    return {
        {"rotate defaults", "MP_calcPixelRotate", rotateParams(0.5f, 0.5f, 0.0f, 0.5f, 0.5f), rotateMapping, false},
        {"rotate quarter", "MP_calcPixelRotate", rotateParams(0.25f, 0.5f, 0.0f, 0.5f, 0.5f), rotateMapping, false},
        {"rotate twist zoom", "MP_calcPixelRotate", rotateParams(0.6f, 0.8f, 0.4f, 0.3f, 0.6f), rotateMapping, false},
        {"horizon low end", "MP_calcPixelHorizon", horizonParams(0.0f, 0.0f), horizonMapping, true},
        {"horizon high end zoomed", "MP_calcPixelHorizon", horizonParams(1.0f, 0.3f), horizonMapping, true},
        {"twirl", "MP_calcPixelTwirl", twirlParams(0.8f, 0.1f, 0.2f), twirlMapping, false},
        {"twirl neutral twist", "MP_calcPixelTwirl", twirlParams(0.5f, 0.5f, 0.0f), twirlMapping, false},
        {"add frame default", "MP_calcPixelAddFrame", addFrameParams(0.9f, 0.5f, 0.5f), addFrameMapping, true},
        {"add frame off centre", "MP_calcPixelAddFrame", addFrameParams(0.3f, 0.2f, 0.7f), addFrameMapping, true},
        {"perspective", "MP_calcPixelPerspective", perspectiveParams(0.9f, 0.2f, 0.1f), perspectiveMapping, false},
        {"perspective neutral zoom", "MP_calcPixelPerspective", perspectiveParams(0.5f, 0.5f, 0.5f), perspectiveMapping,
         false},
        {"airbag", "MP_calcPixelAirbag", airbagParams(0.7f, 0.3f), airbagMapping, false},
        {"airbag neutral", "MP_calcPixelAirbag", airbagParams(0.0f, 0.0f), airbagMapping, false},
        {"magnet push", "MP_calcPixelMagnet", magnetParams(0.9f, 0.7f, 0.0f), magnetMapping, false},
        {"magnet pull zoom", "MP_calcPixelMagnet", magnetParams(0.1f, 0.4f, 0.5f), magnetMapping, false},
    };
}

TEST(LensDistort, EveryMappingAgainstItsRuleOnTheCoordinatePicture)
{
    const int w = 64, h = 45;
    const Picture src = coordinatePicture(w, h);
    for (const MapCase& c : mapCases()) {
        SCOPED_TRACE(c.name);
        const Picture out = run(c.kernel, w, h, src, c.params);
        // The reference gets the very parameters the kernel got, and the maker is called with this
        // test's size.
        expectClose(out, remapReference(src, w, h, c.mapping(c.params, w, h), c.integerStore), w);
    }
}

TEST(LensDistort, QuarterTurnShowsTheSourceBelowTheCentreRightOfIt)
{
    const int w = 64, h = 45;
    const Picture src = coordinatePicture(w, h);
    const Picture out = run("MP_calcPixelRotate", w, h, src, rotateParams(0.25f, 0.5f, 0.0f, 0.5f, 0.5f));
    // Pixel (32 + 10, 22.5 - 0.5) right of the centre (32, 22.5) reads (32 + 0.5 k, 22.5 + 10 k) with
    // k = 0.9995: column 32 and a row about 10 below the centre.
    const uint16_t* o = at(out, w, 42, 22);
    EXPECT_NEAR((o[0] - 1000) / 997.0, 32.0 + 0.5 * 0.9995, 0.01);
    EXPECT_NEAR((o[1] - 1000) / 997.0, 22.5 + 10.0 * 0.9995, 0.01);
    // Wider than high: the corners' source points lie above and below the picture.
    EXPECT_EQ(at(out, w, 0, 0)[0], 0);
    // The last corner is 31 right of and 21.5 below the centre, so it reads row 22.5 + 31 * 0.9995
    // = 53.5, past the 45 rows.
    EXPECT_EQ(at(out, w, w - 1, h - 1)[1], 0);
    // Slider ends both turn by half a circle.
    const Picture a = run("MP_calcPixelRotate", w, h, src, rotateParams(0.0f, 0.5f, 0.0f, 0.5f, 0.5f));
    const Picture b = run("MP_calcPixelRotate", w, h, src, rotateParams(1.0f, 0.5f, 0.0f, 0.5f, 0.5f));
    // The two angles are pi / 2 and -3 pi / 2, a full turn apart. One index is positive and one
    // negative, so the cut towards zero can leave them one table entry apart, a few steps of the
    // plane.
    EXPECT_LE(maxDiff(a, b), 8);
    // After half a turn the pixel 10 to the right of the centre reads 10 to the left of it.
    EXPECT_NEAR((at(a, w, 42, 22)[0] - 1000) / 997.0, 32.0 - 10.0 * 0.9995, 0.02);
}

TEST(LensDistort, AddFrameDefaultLeavesAFrameOfAboutTwoAndAHalfPercent)
{
    const int w = 200, h = 100;
    const Picture src = flatPicture(w, h, 30000, 20000, 10000);
    const Picture out = run("MP_calcPixelAddFrame", w, h, src, addFrameParams(0.9f, 0.5f, 0.5f));
    // No channel of the source is 0, so a zero in red can only mean a point outside. The loops
    // below stop at the latest at the picture's middle, which is inside.
    auto black = [&](int x, int y) { return at(out, w, x, y)[0] == 0; };
    int left = 0, right = 0, top = 0, bottom = 0;
    while (black(left, h / 2))
        ++left;
    while (black(w - 1 - right, h / 2))
        ++right;
    while (black(w / 2, top))
        ++top;
    while (black(w / 2, h - 1 - bottom))
        ++bottom;
    // k = 0.9995 / 0.95: source columns below 0 for x < 100 (1 - 1/k) = 4.95, at 200
    // and beyond for x >= 195.05; rows below 0 for y < 2.48, at 100 for y >= 97.5.
    EXPECT_EQ(left, 5);
    // Left are columns 0 to 4, right only 196 to 199. The centre 100 lies half a pixel beyond the
    // middle of the columns 0 to 199, so the frame is not even.
    EXPECT_EQ(right, 4);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom, 2);
    // The integer read of a flat picture stores the value itself.
    EXPECT_EQ(at(out, w, 100, 50)[0], 30000);
}

TEST(LensDistort, NeutralSlidersReadThePixelItself)
{
    const int w = 40, h = 30;
    const Picture src = randomPicture(w, h, 31);
    // The magnet writes through floats, so the expected picture is the source after the same round
    // trip.
    Picture trip(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        trip[i] = roundTrip(src[i]);
    // Magnet at strength 0.5 or size 0 moves nothing and has no zoom factor.
    EXPECT_EQ(maxDiff(run("MP_calcPixelMagnet", w, h, src, magnetParams(0.5f, 0.6f, 0.0f)), trip), 0);
    // At size 0 the reach S is 0 and no pixel counts as inside it, whatever the strength is.
    EXPECT_EQ(maxDiff(run("MP_calcPixelMagnet", w, h, src, magnetParams(0.9f, 0.0f, 0.0f)), trip), 0);
}

TEST(LensDistort, OutsidePointsAreBlackAndBlendAsBlack)
{
    const int w = 60, h = 40;
    const Picture src = randomPicture(w, h, 32, 100, 65535);
    // k is then 1.999, so only about the middle half of each axis shows the picture and the rest
    // is outside.
    MP_Params p = addFrameParams(0.0f, 0.5f, 0.5f); // z = 0.5
    p.p[2][0] = 0.0f;
    p.p[2][1] = 50.0f; // normal, half opacity
    const Picture out = run("MP_calcPixelAddFrame", w, h, src, p);
    // The run at full opacity delivers the effect layer alone. Add frame stores the integers it
    // read unchanged, so the blend can be rebuilt from this picture and compared for equality.
    const Picture full = run("MP_calcPixelAddFrame", w, h, src, addFrameParams(0.0f, 0.5f, 0.5f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const MP_RGBf c0{unit(at(src, w, x, y)[0]), unit(at(src, w, x, y)[1]), unit(at(src, w, x, y)[2])};
                const MP_RGBf e{unit(at(full, w, x, y)[0]), unit(at(full, w, x, y)[1]), unit(at(full, w, x, y)[2])};
                // Mode 0, opacity 0.5 and geometry weight 1, matching row 2 of p.
                const MP_RGBf r = layered(c0, e, 0, 0.5f, 1.0f);
                const float v = c == 0 ? r.r : (c == 1 ? r.g : r.b);
                ASSERT_EQ(at(out, w, x, y)[c], to16(v)) << x << "," << y;
            }
    // The corner is outside: half the source.
    EXPECT_EQ(at(out, w, 0, 0)[0], to16(0.5f * unit(at(src, w, 0, 0)[0])));
}

TEST(LensDistort, LayeredRoadBlendsTheSameMappingByGeometry)
{
    const int w = 48, h = 36;
    const Picture src = coordinatePicture(w, h);
    for (const MapCase& c : mapCases()) {
        SCOPED_TRACE(c.name);
        // The layer row follows the last slider row and the geometry row follows the layer. Most
        // kernels here have them at 4 and 5; horizon and airbag have one row fewer, add frame two.
        int combo = 4, geo = 5;
        if (std::string(c.kernel) == "MP_calcPixelHorizon" || std::string(c.kernel) == "MP_calcPixelAirbag")
            combo = 3, geo = 4;
        if (std::string(c.kernel) == "MP_calcPixelAddFrame")
            combo = 2, geo = 3;
        MP_Params p = c.params;
        p.p[combo][0] = 9.0f; // screen
        p.p[combo][1] = 80.0f;
        setGeometry(p, geo);
        const std::vector<float> g = geometryWeights(p, geo, w, h);
        const Picture out = run(c.kernel, w, h, src, p);
        // Layer and geometry rows do not enter the mapping, so the unchanged case parameters serve
        // here.
        const Mapping map = c.mapping(c.params, w, h);
        Picture ref(src.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint16_t* s = at(src, w, x, y);
                const MP_RGBf c0{unit(s[0]), unit(s[1]), unit(s[2])};
                uint16_t* o = ref.data() + (static_cast<size_t>(y) * w + x) * 3;
                const float wgt = g[static_cast<size_t>(y) * w + x];
                // Weight zero keeps the source, but through the float round trip, and the mapping
                // is not evaluated for it.
                if (!(wgt > 0.0f)) {
                    for (int k = 0; k < 3; ++k)
                        o[k] = roundTrip(s[k]);
                    continue;
                }
                float xs, ys;
                map(x, y, xs, ys);
                int v[3] = {0, 0, 0};
                if (xs >= 0.0f && xs < w && ys >= 0.0f && ys < h)
                    bilinear(src, w, h, xs, ys, v);
                const MP_RGBf r = layered(c0, {unit(v[0]), unit(v[1]), unit(v[2])}, 9, 0.8f, wgt);
                // On this road the result of the blend goes through to16 for every kernel, also
                // for those whose plain result is stored as integers.
                o[0] = to16(r.r);
                o[1] = to16(r.g);
                o[2] = to16(r.b);
            }
        expectClose(out, ref, w);
    }
}

TEST(LensDistort, AOnePixelPictureReadsItsPixel)
{
    const Picture src = {12345, 40000, 777};
    for (const MapCase& c : mapCases()) {
        SCOPED_TRACE(c.name);
        // All four neighbours are clamped to the one pixel, so a read gives either its value or,
        // outside, black.
        const Picture out = run(c.kernel, 1, 1, src, c.params);
        for (int k = 0; k < 3; ++k) {
            if (out[k] == 0)
                continue; // a zoom below 1 can map the one pixel's centre outside it
            EXPECT_NEAR(out[k], src[k], 1);
        }
    }
    // The rotation at its defaults keeps the point inside.
    const Picture r = run("MP_calcPixelRotate", 1, 1, src, rotateParams(0.5f, 0.5f, 0.0f, 0.5f, 0.5f));
    // The centre is at 0.5 and the pixel at 0, so it reads 0.5 - 0.5 * 0.9995 = 0.00025, just
    // inside.
    EXPECT_NEAR(r[1], 40000, 1);
}

// ---------------------------------------------------------------- wave
MP_Params waveParams(float fx, float fy, float ax, float ay, float zoom, float curve, float anim)
{
    // Rows 0 to 4 are frequencies, amplitudes and zoom, row 5 is the curve and row 6 the layer.
    // anim_count is the time that shifts the phases.
    MP_Params p = baseParams();
    p.p[0][0] = fx;
    p.p[1][0] = fy;
    p.p[2][0] = ax;
    p.p[3][0] = ay;
    p.p[4][0] = zoom;
    setFlatCurve(p, 5, curve);
    p.p[6][1] = 100.0f;
    p.anim_count = anim;
    return p;
}

Picture waveReference(const Picture& src, int w, int h, const MP_Params& p)
{
    std::vector<float> sn(65536), cs(65536), curve(65536);
    float xs6[6], ys6[6];
    // Row 5 holds six curve points, which are expanded into one entry for each 16-bit brightness.
    MP_getSplineRow(p, 5, xs6, ys6);
    MP_calcSplineTable(0, 65536, curve.data(), xs6, ys6);
    for (int i = 0; i < 65536; ++i) {
        // 65537 / 4294967296 is 1 / 65535 almost exactly, so the last entry reaches the full
        // circle. sineTable divides by 65536 instead, and the two tables are not interchangeable.
        const float a = static_cast<float>(i) * (65537.0f / 4294967296.0f) * kPi * 2.0f;
        sn[i] = static_cast<float>(std::sin(static_cast<double>(a)));
        cs[i] = static_cast<float>(std::cos(static_cast<double>(a)));
    }
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // Radians per pixel: slider 1 puts three periods across the side, 0.3 puts 0.9.
    const float Fx = p.p[0][0] * 3.0f * 2.0f * kPi * (1.0f / W), Fy = p.p[1][0] * 3.0f * 2.0f * kPi * (1.0f / H);
    // The amplitude is at most a tenth of the side; slider 0.3 on 70 columns shifts by up to 2.1
    // pixels.
    const float AX = W * (p.p[2][0] * 0.1f), AY = H * (p.p[3][0] * 0.1f), z = 1.0f / (p.p[4][0] + 1.0f);
    const float A = p.anim_count;
    // Turns a multiple c of the frequency F into table entries per pixel, with the 65535 that fits
    // the tables above.
    auto factor = [](float c, float F) { return c * F / 6.2831855f * 65535.0f; };
    auto sinT = [&](float u, float k) { return sn[static_cast<int>(u * k) & 0xFFFF]; };
    auto cosT = [&](float u, float k) { return cs[static_cast<int>(u * k) & 0xFFFF]; };
    // Zoom about the middle: with z = 0.5 and W = 40, column 30 becomes (0.5 + 0.5 * 0.25) * 40 =
    // 25.
    auto zx = [&](float v) { return (0.5f + z * (v / W - 0.5f)) * W; };
    auto zy = [&](float v) { return (0.5f + z * (v / H - 0.5f)) * H; };
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float x1 = zx(fx + sinT(static_cast<float>(x + y) + 5.0f * A, factor(1.0f, Fx)) * AX);
            const float y1 = zy(fy + cosT(static_cast<float>(y - x) - 6.7f * A, factor(1.0f, Fy)) * AY);
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            // An outside point ends the pixel as black before any brightness is computed.
            if (!(x1 >= 0.0f && x1 < W && y1 >= 0.0f && y1 < H)) {
                o[0] = o[1] = o[2] = 0;
                continue;
            }
            int v[3];
            bilinear(src, w, h, x1, y1, v);
            const float c[3] = {unit(v[0]), unit(v[1]), unit(v[2])};
            const float L = c[1] * p.lumg + c[0] * p.lumr + c[2] * p.lumb;
            // The second wave starts from a place shifted right and up by up to a tenth of the
            // side, in step with the brightness just read. It has three times the frequency and
            // 1.5 times the amplitude of the first.
            const float nx = fx + W * L * 0.1f, ny = fy - H * L * 0.1f;
            const float x2 = zx(nx + sinT(nx + ny + 2.1f * A, factor(3.0f, Fx)) * AX * 1.5f);
            const float y2 = zy(ny + cosT(ny - nx - 2.5f * A, factor(3.0f, Fy)) * AY * 1.5f);
            // The second position is not used to read the picture again; it only sets the phase of
            // this light pattern.
            const float g = std::fabs(sinT(x2 + y2 - 1.3f * A, factor(1.7f, Fx)) + cosT(y2 - x2 + 1.9f * A, factor(2.1f, Fy)));
            // g lies in 0..2, so l lies in 0..1 and l1 between 0.001 and 0.501. The light is
            // strongest where the two waves cancel.
            const float l = 1.0f - 0.5f * g;
            const float l1 = 0.5f * (l * l) * (l * l) + 0.001f;
            // The curve is looked up by brightness and decides how much of the brightened colour
            // is mixed in; altogether the channel is scaled by 1 + m * l1.
            const float m = curve[std::clamp(static_cast<int>(L * 65535.0f), 0, 65535)];
            for (int k = 0; k < 3; ++k)
                o[k] = to16(m * (c[k] * (1.0f + l1)) + (1.0f - m) * c[k]);
        }
    return out;
}

TEST(LensWave, RowsAndAnimationAgainstTheRule)
{
    const int w = 70, h = 50;
    const Picture src = coordinatePicture(w, h);
    const MP_Params cases[] = {
        waveParams(0.3f, 0.3f, 0.3f, 0.3f, 0.0f, 0.5f, 0.0f),  // catalogue defaults, half curve
        waveParams(0.8f, 0.1f, 0.2f, 0.6f, 0.3f, 1.0f, 2.5f),  // animated, zoomed, full curve
        waveParams(0.5f, 0.9f, 1.0f, 1.0f, 0.0f, 0.0f, -7.0f), // large amplitudes reach outside
    };
    for (const MP_Params& p : cases) {
        SCOPED_TRACE(p.anim_count);
        expectClose(run("MP_calcPixelWaveDistort", w, h, src, p), waveReference(src, w, h, p), w);
    }
    // A curve with a shape: the table of the spline row.
    MP_Params shaped = waveParams(0.4f, 0.6f, 0.3f, 0.2f, 0.1f, 0.0f, 1.0f);
    // Here m differs from pixel to pixel, while the flat curves above give one m for the whole
    // picture.
    setCurve(shaped, 5, {0.0f, 0.4f, 1.0f, 0.7f, 0.2f, 0.9f});
    expectClose(run("MP_calcPixelWaveDistort", w, h, src, shaped), waveReference(src, w, h, shaped), w);
}

TEST(LensWave, WorkedCases)
{
    const int w = 40, h = 30;
    const Picture src = randomPicture(w, h, 33);
    // No amplitude, no zoom, curve 0: every pixel reads itself, no brightening (the
    // zoom about the centre gives the position back within a last bit, which can
    // weigh in the neighbour by one 1/16384 step).
    const Picture still = run("MP_calcPixelWaveDistort", w, h, src, waveParams(0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f));
    // One 1/16384 step between neighbours at most 65535 apart is 4 units, and it can happen on
    // both axes, which makes the 8.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(still[i], roundTrip(src[i]), 8) << i;
    // Curve 1: brightened by 1 + l1, at most 50.1 %, limited to 65535.
    const Picture lit = run("MP_calcPixelWaveDistort", w, h, src, waveParams(0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
    // l1 is never below 0.001, so the lit picture cannot be darker than the still one; bright
    // values stop at 65535.
    for (size_t i = 0; i < src.size(); ++i) {
        ASSERT_GE(lit[i], still[i]) << i;
        ASSERT_LE(lit[i], std::min(65535.0, still[i] * 1.501 + 2)) << i;
    }
    // Zoom slider 1 magnifies by 2 about the centre: pixel (30, 22) reads (25, 18.5).
    const Picture coords = coordinatePicture(w, h);
    const Picture zoomed =
        run("MP_calcPixelWaveDistort", w, h, coords, waveParams(0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    // The plane is undone to give the source position, whose half row also shows that the read
    // interpolates.
    EXPECT_NEAR((at(zoomed, w, 30, 22)[0] - 1000) / 997.0, 25.0, 0.01);
    EXPECT_NEAR((at(zoomed, w, 30, 22)[1] - 1000) / 997.0, 18.5, 0.01);
}

// ---------------------------------------------------------------- shared contract
struct KernelRow {
    const char* kernel;
    MP_Params params;
};

std::vector<KernelRow> distortRows()
{
    return {{"MP_calcPixelRotate", rotateParams(0.4f, 0.7f, 0.2f, 0.4f, 0.6f)},
            {"MP_calcPixelHorizon", horizonParams(0.8f, 0.1f)},
            {"MP_calcPixelTwirl", twirlParams(0.8f, 0.1f, 0.2f)},
            {"MP_calcPixelAddFrame", addFrameParams(0.9f, 0.5f, 0.5f)},
            {"MP_calcPixelPerspective", perspectiveParams(0.9f, 0.2f, 0.1f)},
            {"MP_calcPixelAirbag", airbagParams(0.7f, 0.3f)},
            {"MP_calcPixelMagnet", magnetParams(0.9f, 0.7f, 0.0f)},
            {"MP_calcPixelWaveDistort", waveParams(0.3f, 0.3f, 0.3f, 0.3f, 0.0f, 0.5f, 1.0f)}};
}

TEST(LensDistort, InPlaceEqualsTwoBuffersAndNullPicturesAreRefused)
{
    const int w = 50, h = 140;
    const Picture src = randomPicture(w, h, 34);
    for (KernelRow& r : distortRows()) {
        SCOPED_TRACE(r.kernel);
        const Picture two = run(r.kernel, w, h, src, r.params);
        // A remap reads other pixels than the one it writes, so writing straight over the source
        // would feed changed pixels to later reads. The result must be the same as with two
        // buffers.
        Picture inplace = src;
        MP_Params p = r.params;
        ASSERT_EQ(MP_calcKernelCPU(r.kernel, w, h, inplace.data(), inplace.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(maxDiff(inplace, two), 0);
        Picture out(src.size());
        // Only the source is null here; the call has to return the error code.
        EXPECT_EQ(MP_calcKernelCPU(r.kernel, w, h, nullptr, out.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_ZEROPOINTER);
    }
}

TEST(LensDistort, RowsBeyondTheirEndsReadNothingOutside)
{
    const int w = 17, h = 11;
    const Picture src = randomPicture(w, h, 35);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {-1.0f, 2.0f, 40.0f, -40.0f, 1.0e30f, nan, inf};
    for (KernelRow& r : distortRows())
        for (float v : values)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 2; ++col) {
                    MP_Params p = r.params;
                    p.p[row][col] = v;
                    // With row 0 the time takes the value as well, so the wave phases also meet
                    // huge numbers, infinity and values that are not numbers.
                    p.anim_count = row == 0 ? v : p.anim_count;
                    Picture out(src.size());
                    // The call has to accept every such row; the picture it writes is not
                    // compared.
                    EXPECT_EQ(MP_calcKernelCPU(r.kernel, w, h, src.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                              MP_SUCCESS)
                        << r.kernel;
                }
}

} // namespace
