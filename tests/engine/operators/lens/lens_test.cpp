// Frame, vignette, centre light, lens correction and chromatic move against
// computations written from their rules, worked numbers, in-place runs and rows
// beyond their ends.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/lens/mp_lens.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace optest;

namespace {

// Written as "not above 0" so that NaN, which fails the comparison, becomes 0 instead of reaching
// the integer cast.
float clamp01(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }
// The product is formed in double and then truncated: 0.5 gives 32767.5 and is stored as 32767.
uint16_t store16(float v) { return static_cast<uint16_t>(static_cast<int>(static_cast<double>(clamp01(v)) * 65535.0)); }
// One entry of a power table with index 0..65535. Callers truncate their argument to an index
// first; raising the argument itself would give slightly different values and break the
// comparisons that allow no difference.
float tableEntry(int i, float e) { return static_cast<float>(std::pow(i / 65535.0, static_cast<double>(e))); }

// The zero fill matters: lensReference skips pixels that have no source and relies on them being
// black already.
Picture sized(int w, int h) { return Picture(static_cast<size_t>(w) * h * 3, 0); }

// ---------------------------------------------------------------- frame
Picture borderReference(const Picture& src, int w, int h, const MP_Params& p)
{
    Picture out = sized(w, h);
    const float e = p.p[0][0] * 0.25f + 0.1f;
    const float s = p.p[1][0] * 0.32f + 0.001f;
    const float m = static_cast<float>(std::min(w, h));
    const float col[3] = {p.p[2][2], p.p[2][3], p.p[2][4]};
    for (int y = 0; y < h; ++y) {
        // Distance to the nearer edge as a fraction of the height, less the frame. Scaling s by w
        // / m here and by h / m for the columns gives both frames the same thickness of s * max(w,
        // h) pixels: for 60 x 30 and s = 0.081, 0.162 * 30 and 0.081 * 60 are both 4.86.
        const float dy = 0.5f - std::fabs(static_cast<float>(h - 1 - y) / h - 0.5f) - s * w / m;
        for (int x = 0; x < w; ++x) {
            const float dx = 0.5f - std::fabs(static_cast<float>(w - 1 - x) / w - 0.5f) - s * h / m;
            const uint16_t* px = at(src, w, x, y);
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            for (int c = 0; c < 3; ++c) {
                // Three cases: outside the opening the plain frame colour, for a square opening
                // the untouched source value, otherwise a soft rounded edge. Round 0 gives e = 0.1
                // and takes the square case; round 0.6 gives e = 0.25.
                if (dx < 0.0f || dx > 1.0f || dy < 0.0f || dy > 1.0f) {
                    o[c] = store16(col[c]);
                } else if (e <= 0.1f) {
                    o[c] = px[c];
                } else {
                    const float py = static_cast<float>(std::pow(static_cast<double>(dy), static_cast<double>(e)));
                    // The rounded corner comes from the sum of two small powers, cut at 1. With e
                    // = 0.25 and dx = dy = 1/16 both terms are about 0.5, so the picture shows
                    // fully; at 0.01 the sum is about 0.63, and its eighth power leaves under 3
                    // percent of the picture.
                    float v = clamp01(tableEntry(static_cast<int>(dx * 65535.0f), e) + py);
                    v = std::pow(v, 8.0f);
                    v = v * 1.0f;
                    // The mix runs on the 0..65535 scale, not on 0..1, and is cut at the top
                    // before it is narrowed to 16 bits.
                    const float f = static_cast<float>(px[c]) * v + col[c] * 65535.0f * (1.0f - v);
                    o[c] = static_cast<uint16_t>(std::min(65535, static_cast<int>(f)));
                }
            }
        }
    }
    return out;
}

// Row 2 holds the frame colour in columns 2 to 4. The 100 in row 3 keeps the layer blend out, so
// the output can be compared with the bare effect.
MP_Params borderParams(float round, float size)
{
    MP_Params p = baseParams();
    p.p[0][0] = round;
    p.p[1][0] = size;
    p.p[2][2] = 0.9f;
    p.p[2][3] = 0.5f;
    p.p[2][4] = 0.1f;
    p.p[3][1] = 100.0f;
    return p;
}

TEST(LensBorder, EveryRowOfTheRuleOnANonSquarePicture)
{
    // With unequal sides, a swap of w and h in the frame width would show. The cases below include
    // the square opening and the thinnest frame, s = 0.001.
    const int w = 41, h = 23;
    const Picture src = randomPicture(w, h, 3);
    const struct {
        float round, size;
    } cases[] = {{0.6f, 0.3f}, {0.0f, 0.2f}, {1.0f, 0.0f}, {0.3f, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.round << " size " << c.size);
        const MP_Params p = borderParams(c.round, c.size);
        const Picture out = run("MP_calcPixelBorder", w, h, src, p);
        const Picture ref = borderReference(src, w, h, p);
        // v^8 by three squarings against pow: the reference allows one step.
        EXPECT_LE(maxDiff(out, ref), 1);
    }
}

TEST(LensBorder, SquareOpeningKeepsThePictureAndTheFrameIsEqualOnAllSides)
{
    const int w = 60, h = 30;
    const Picture src = randomPicture(w, h, 4, 1000, 60000);
    const MP_Params p = borderParams(0.0f, 0.25f); // e = 0.1: square opening
    const Picture out = run("MP_calcPixelBorder", w, h, src, p);
    auto isFrame = [&](int x, int y) {
        const uint16_t* o = at(out, w, x, y);
        return o[0] == store16(0.9f) && o[1] == store16(0.5f) && o[2] == store16(0.1f);
    };
    // Frame pixels are counted inwards along the middle row and the middle column until one
    // differs from the colour.
    int left = 0, right = 0, top = 0, bottom = 0;
    while (isFrame(left, h / 2))
        ++left;
    while (isFrame(w - 1 - right, h / 2))
        ++right;
    while (isFrame(w / 2, top))
        ++top;
    while (isFrame(w / 2, h - 1 - bottom))
        ++bottom;
    // s = 0.081, about s * max(w, h) = 4.86 pixels on every side.
    for (int n : {left, right, top, bottom}) {
        // The sides may differ by one pixel because the edge distance is counted from h - 1 - y.
        // The last row has distance 0 and the first 1 / h, so 4.86 gives 5 frame rows at the
        // bottom and 4 at the top.
        EXPECT_GE(n, 4);
        EXPECT_LE(n, 5);
    }
    // The square opening copies 16-bit values without going through float, so equality with the
    // source is exact and needs no roundTrip.
    for (int y = top; y < h - bottom; ++y)
        for (int x = left; x < w - right; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(at(out, w, x, y)[c], at(src, w, x, y)[c]) << x << "," << y;
}

TEST(LensBorder, AFrameThatLeavesNoOpeningIsAllColour)
{
    // Rows: dy = 0.5 - ... - 0.321 * 40 / 20 is below 0 on every row.
    const int w = 40, h = 20;
    const Picture src = randomPicture(w, h, 5);
    const Picture out = run("MP_calcPixelBorder", w, h, src, borderParams(0.5f, 1.0f));
    for (size_t i = 0; i < out.size(); i += 3)
        ASSERT_EQ((std::vector<uint16_t>{out[i], out[i + 1], out[i + 2]}),
                  (std::vector<uint16_t>{store16(0.9f), store16(0.5f), store16(0.1f)}));
}

// ---------------------------------------------------------------- vignette and centre light
struct Off {
    float dx, dy;
};
// Offset from the centre, mixed between two measures. With a = 1 it is a fraction of the width and
// height, so equal distances form an ellipse shaped like the picture; with a = 0 it is in units of
// the shorter side and they form a circle. On 40 x 20 the right edge is then 1.0 from the middle
// and the lower edge 0.5.
Off offset(int x, int y, int w, int h, float a, float cx, float cy)
{
    const float m = static_cast<float>(std::min(w, h));
    const float dx0 = static_cast<float>(x) / w - cx, dy0 = static_cast<float>(y) / h - cy;
    return {a * dx0 + (1.0f - a) * (static_cast<float>(w) / m) * dx0,
            a * dy0 + (1.0f - a) * (static_cast<float>(h) / m) * dy0};
}

// Strength sets k, 0 in the middle and 1.95 in size at both ends. Its size lowers the height z
// from 2 to 0.05, which makes the falloff steeper, and its sign decides whether the edge is
// brightened or darkened.
MP_RGBf vignettePixel(const uint16_t* px, int x, int y, int w, int h, const MP_Params& p)
{
    const float k0 = p.p[0][0] - 0.5f;
    const float k = (k0 > 0 ? 1.0f : (k0 < 0 ? -1.0f : 0.0f)) * std::fabs(k0) * 3.9f;
    const float q = (p.p[1][0] * 5 + 1) * (p.p[1][0] * 5 + 1);
    const Off o = offset(x, y, w, h, p.p[2][0], p.p[3][0], p.p[3][1]);
    const float z = 2.0f - std::fabs(k);
    // Cosine of the angle seen from height z above the centre: 1 at the centre and falling
    // outwards. Sharpness raises its exponent 3 * q from 3 to 108.
    const float alpha = z / std::sqrt(o.dx * o.dx + o.dy * o.dy + z * z);
    const float A = tableEntry(static_cast<int>(alpha * 65535.0f), 3.0f * q);
    // From A = 0.75 upwards the pixel keeps its colour, and from 0.25 downwards it is fully the
    // tinted luminance.
    const float v = clamp01((A - 0.25f) * 2.0f);
    const MP_RGBf c{unit(px[0]), unit(px[1]), unit(px[2])};
    const float L = p.lumr * c.r + p.lumg * c.g + p.lumb * c.b;
    const float t[3] = {p.p[4][2], p.p[4][3], p.p[4][4]};
    float r[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        // The tint is mixed in before the gain, so the gain acts on the mixed colour. Dividing by
        // a small A can push the value far above 1; store16 cuts it when the reference is written.
        r[i] = (1.0f - v) * (L * t[i]) + v * r[i];
        if (k > 0)
            r[i] *= 1.0f / A;
        else if (k < 0)
            r[i] *= A;
    }
    return {r[0], r[1], r[2]};
}

MP_Params vignetteParams(float strength, float sharp, float aspect, float cx, float cy)
{
    MP_Params p = baseParams();
    p.p[0][0] = strength;
    p.p[1][0] = sharp;
    p.p[2][0] = aspect;
    p.p[3][0] = cx;
    p.p[3][1] = cy;
    // Unequal tint values make a mix-up of channels visible.
    p.p[4][2] = 1.0f;
    p.p[4][3] = 0.8f;
    p.p[4][4] = 0.6f;
    p.p[5][1] = 100.0f;
    return p;
}

// Reference for effects whose result depends on the pixel's own colour and position. The callback
// returns unclamped floats; clamping and truncation happen here, after the whole effect.
template <class F>
Picture pointReference(const Picture& src, int w, int h, F effect)
{
    Picture out = sized(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf e = effect(at(src, w, x, y), x, y);
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            o[0] = store16(e.r);
            o[1] = store16(e.g);
            o[2] = store16(e.b);
        }
    return out;
}

TEST(LensVignette, StrengthSharpnessAspectAndCentreRows)
{
    const int w = 37, h = 21;
    const Picture src = randomPicture(w, h, 6);
    const struct {
        float strength, sharp, aspect, cx, cy;
    } cases[] = {{0.5f, 0.2f, 0.0f, 0.5f, 0.5f}, {1.0f, 0.4f, 1.0f, 0.3f, 0.6f}, {0.0f, 0.0f, 0.5f, 0.5f, 0.5f},
                 {0.8f, 1.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.6f, 0.3f, 1.0f, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << " sharpness " << c.sharp);
        const MP_Params p = vignetteParams(c.strength, c.sharp, c.aspect, c.cx, c.cy);
        const Picture out = run("MP_calcPixelVignette", w, h, src, p);
        const Picture ref =
            pointReference(src, w, h, [&](const uint16_t* px, int x, int y) { return vignettePixel(px, x, y, w, h, p); });
        // No difference is allowed, so vignettePixel has to keep its order of float operations and
        // its truncated table index.
        EXPECT_EQ(maxDiff(out, ref), 0);
    }
}

TEST(LensVignette, MiddleStrengthKeepsTheCentreAndGreysTheCornersWithAWhiteTint)
{
    const int w = 40, h = 40;
    const Picture src = flatPicture(w, h, 60000, 20000, 5000);
    MP_Params p = vignetteParams(0.5f, 0.6f, 0.0f, 0.5f, 0.5f);
    p.p[4][3] = p.p[4][4] = 1.0f;
    const Picture out = run("MP_calcPixelVignette", w, h, src, p);
    // Pixel 20 of 40 lies exactly on the centre 0.5, so A is 1 there and the colour is kept apart
    // from the float round trip.
    const uint16_t* centre = at(out, w, 20, 20);
    EXPECT_EQ(centre[0], roundTrip(60000));
    EXPECT_EQ(centre[2], roundTrip(5000));
    // The corner is about 0.707 from the centre and z is 2, so the cosine is 0.943. Sharpness 0.6
    // gives exponent 48 and A near 0.06, well below 0.25.
    const uint16_t* corner = at(out, w, 0, 0);
    // Fully mixed to the luminance: grey, at the same brightness.
    const uint16_t grey = store16(0.299f * unit(60000) + 0.587f * unit(20000) + 0.114f * unit(5000));
    EXPECT_EQ(corner[0], grey);
    EXPECT_EQ(corner[1], grey);
    EXPECT_EQ(corner[2], grey);
}

// The effect is a power whose exponent e depends on the distance: below 1 it brightens, above 1 it
// darkens. Both sliders are neutral at 0.5, where kc and kb are 0.
MP_RGBf centreLightPixel(const uint16_t* px, int x, int y, int w, int h, const MP_Params& p)
{
    const float kc = p.p[0][0] * 2 - 1, kb = (1 - p.p[1][0]) * 2 - 1;
    const Off o = offset(x, y, w, h, p.p[2][0], p.p[3][0], p.p[3][1]);
    // d is 1.5 at the centre and 0.5 at distance 0.5. There both branches give e = 1, so the inner
    // and outer zones meet without a step.
    const float d = 1.0f - (std::sqrt(o.dx * o.dx + o.dy * o.dy) * 2.0f - 0.5f);
    float e;
    if (d > 0.5f) {
        e = 1.0f - clamp01(d - 0.5f) * kc;
    } else {
        // Mid 0.8 gives exponent 0.4 at the centre. Edge 0.3 gives kb = 0.4 and, from distance 1
        // outwards, exponent 1.4^3, about 2.74.
        const float v = 1.0f + clamp01(1.0f - (d + 0.5f)) * kb;
        e = v * v * v;
    }
    auto f = [&](uint16_t v) { return static_cast<float>(std::pow(static_cast<double>(unit(v)), static_cast<double>(e))); };
    return {f(px[0]), f(px[1]), f(px[2])};
}

MP_Params centreParams(float mid, float edge, float aspect, float cx, float cy)
{
    MP_Params p = baseParams();
    p.p[0][0] = mid;
    p.p[1][0] = edge;
    p.p[2][0] = aspect;
    p.p[3][0] = cx;
    p.p[3][1] = cy;
    p.p[4][1] = 100.0f;
    return p;
}

TEST(LensCenterLight, EveryRowAgainstThePowerRule)
{
    const int w = 33, h = 25;
    const Picture src = randomPicture(w, h, 7);
    const struct {
        float mid, edge, aspect, cx, cy;
    } cases[] = {{0.8f, 0.3f, 0.0f, 0.5f, 0.5f}, {0.2f, 0.9f, 1.0f, 0.3f, 0.7f}, {1.0f, 0.0f, 0.5f, 0.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mid " << c.mid << " edge " << c.edge);
        const MP_Params p = centreParams(c.mid, c.edge, c.aspect, c.cx, c.cy);
        const Picture out = run("MP_calcPixelCenterLight", w, h, src, p);
        const Picture ref = pointReference(
            src, w, h, [&](const uint16_t* px, int x, int y) { return centreLightPixel(px, x, y, w, h, p); });
        EXPECT_EQ(maxDiff(out, ref), 0);
    }
}

TEST(LensCenterLight, MiddleSlidersOnlyTruncateAndFullCentreTurnsBlackWhite)
{
    const int w = 21, h = 21;
    const Picture src = randomPicture(w, h, 8);
    const Picture same = run("MP_calcPixelCenterLight", w, h, src, centreParams(0.5f, 0.5f, 0.0f, 0.5f, 0.5f));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(same[i], roundTrip(src[i])) << i;
    Picture black = flatPicture(w, h, 0, 0, 0);
    // Centre exactly on pixel (10, 10): 10 / 21 as the float the rule computes.
    const float c = 10.0f / 21.0f;
    // With mid at 1 the exponent at the centre is 0, and pow(0, 0) is 1, so black becomes white.
    // The offset must be exactly 0 for this: any exponent above 0 would leave black at 0.
    const Picture out = run("MP_calcPixelCenterLight", w, h, black, centreParams(1.0f, 0.5f, 0.0f, c, c));
    EXPECT_EQ(at(out, w, 10, 10)[0], 65535);
    EXPECT_EQ(at(out, w, 10, 10)[2], 65535);
    EXPECT_EQ(at(out, w, 0, 0)[0], 0);
}

// ---------------------------------------------------------------- lens correction and chromatic move
int bilinearRef(const Picture& s, int w, int h, float tx, float ty, int c)
{
    // Truncation equals rounding down just for coordinates of 0 and above, so callers must not
    // pass negative ones. The right and lower neighbours are held at the last column and row.
    const int ix = static_cast<int>(tx), iy = static_cast<int>(ty);
    const int ix1 = std::min(ix + 1, w - 1), iy1 = std::min(iy + 1, h - 1);
    // The fractions become 14-bit weights that add up to 16384. The largest sum, 65535 * 16384,
    // still fits in a 32-bit int.
    const int fx = static_cast<int>((tx - ix) * 16384.0f), fy = static_cast<int>((ty - iy) * 16384.0f);
    auto S = [&](int yy, int xx) { return static_cast<int>(at(s, w, xx, yy)[c]); };
    // Columns are blended first and then the row, and each shift drops its remainder. Another
    // order or a single final shift could change the last digit.
    const int left = (fy * S(iy1, ix) + (16384 - fy) * S(iy, ix)) >> 14;
    const int right = (fy * S(iy1, ix1) + (16384 - fy) * S(iy, ix1)) >> 14;
    return (fx * right + (16384 - fx) * left) >> 14;
}

Picture lensReference(const Picture& src, int w, int h, float st, float cx, float cy)
{
    const float sgn = st > 0.5f ? 1.0f : (st < 0.5f ? -1.0f : 0.0f);
    // The sign vanishes again in the absolute value on the next line. With t = |st - 0.5| * 2 the
    // two roots make an eighth root, so z = 10 - 9.5 * t^(1/8) drops quickly near the middle: st =
    // 0.6 already gives about 2.2.
    const float lensV = sgn * std::pow(std::fabs(st - 0.5f) * 2.0f, 0.5f) * 0.5f + 0.5f;
    const float z = 10.0f - std::pow(std::fabs(lensV - 0.5f) * 2.0f, 0.25f) * 9.5f;
    // The zoom works against the change of size at the rim. It is 1 / 1.4 at strength 0 and, after
    // the inversion, 1.4 at strength 1.
    float zoom = 1.0f / (1.0f + std::pow(std::fabs(st - 0.5f) * 2.0f, 4.0f) * 0.4f);
    if (st > 0.5f)
        zoom = 1.0f / zoom;
    const float m = static_cast<float>(std::min(w, h));
    Picture out = sized(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) / w - cx) * (w / m);
            const float dy = (static_cast<float>(y) / h - cy) * (h / m);
            const float len = std::sqrt(dx * dx + dy * dy + z * z);
            // Below 0.5 the factor grows outwards and samples move away from the middle; above 0.5
            // it shrinks and they move towards it. The middle needs its own case, since z is 10
            // there and z / len would still bend the picture slightly.
            float a = st == 0.5f ? 1.0f : (st > 0.5f ? z / len : len / z);
            a = a * zoom;
            // The bend is measured from (cx, cy), but the sample moves along the line through the
            // middle of the picture.
            const float tx = w / 2.0f + (x - w / 2.0f) * a, ty = h / 2.0f + (y - h / 2.0f) * a;
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            // A pixel whose source position lies outside, or at or past the last column or row,
            // stays black.
            if (tx >= 0 && tx < w - 1 && ty >= 0 && ty < h - 1)
                for (int c = 0; c < 3; ++c)
                    o[c] = static_cast<uint16_t>(bilinearRef(src, w, h, tx, ty, c));
        }
    return out;
}

MP_Params lensParams(float st, float cx, float cy)
{
    MP_Params p = baseParams();
    p.p[0][0] = st;
    p.p[1][0] = cx;
    p.p[1][1] = cy;
    p.p[2][1] = 100.0f;
    return p;
}

TEST(LensCorrection, DerivedEyeHeightAndZoom)
{
    const struct {
        float st, z, zoom;
    } cases[] = {{0.5f, 10.0f, 1.0f}, {1.0f, 0.5f, 1.4f}, {0.0f, 0.5f, 1.0f / 1.4f}};
    for (const auto& c : cases) {
        // At both ends t is 1, so z = 10 - 9.5 = 0.5; in the middle t is 0 and nothing is bent or
        // zoomed.
        const MP_LensGeometry g = MP_calcLensGeometry(c.st);
        EXPECT_NEAR(g.z, c.z, 1e-5f) << c.st;
        EXPECT_NEAR(g.zoom, c.zoom, 1e-5f) << c.st;
    }
}

TEST(LensCorrection, BarrelPincushionAndNeutralAgainstTheRule)
{
    const int w = 45, h = 31;
    const Picture src = randomPicture(w, h, 9);
    const struct {
        float st, cx, cy;
    } cases[] = {{0.5f, 0.5f, 0.5f}, {0.1f, 0.5f, 0.5f}, {0.3f, 0.2f, 0.7f}, {0.8f, 0.5f, 0.5f}, {1.0f, 0.9f, 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.st);
        const Picture out = run("MP_calcPixelLensCorrection", w, h, src, lensParams(c.st, c.cx, c.cy));
        EXPECT_EQ(maxDiff(out, lensReference(src, w, h, c.st, c.cx, c.cy)), 0);
    }
}

TEST(LensCorrection, NeutralStrengthCopiesAllButTheLastColumnAndRow)
{
    const int w = 12, h = 9;
    // Source values start at 1, so a 0 in the output can be told from a copied pixel.
    const Picture src = randomPicture(w, h, 10, 1, 65535);
    const Picture out = run("MP_calcPixelLensCorrection", w, h, src, lensParams(0.5f, 0.3f, 0.3f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const uint16_t want = (x == w - 1 || y == h - 1) ? 0 : at(src, w, x, y)[c];
                ASSERT_EQ(at(out, w, x, y)[c], want) << x << "," << y;
            }
}

TEST(LensCorrection, BarrelUncoversBlackCorners)
{
    const int w = 40, h = 30;
    const Picture src = flatPicture(w, h, 30000, 30000, 30000);
    // For the corner the factor is about 1.94 * 0.714 = 1.39, which puts its source column near
    // -7.8. Pixel (20, 15) is the fixed point of the scaling.
    const Picture out = run("MP_calcPixelLensCorrection", w, h, src, lensParams(0.0f, 0.5f, 0.5f));
    EXPECT_EQ(at(out, w, 0, 0)[0], 0);
    EXPECT_EQ(at(out, w, 20, 15)[0], 30000);
}

Picture chromaticReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // The added 0.001 keeps g above 0 when the slider is 0; zc divides by g.
    const float g = std::pow(p.p[0][0] + 0.001f, 0.125f) * 8.0f;
    const float m = static_cast<float>(std::min(w, h));
    Picture out = sized(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) / w - p.p[4][0]) * (w / m);
            const float dy = (static_cast<float>(y) / h - p.p[4][1]) * (h / m);
            for (int c = 0; c < 3; ++c) {
                // Each channel has its own height. With the first slider at 0.5, g is about 7.34,
                // and channel sliders of 0.1 and 0.9 give heights near 2.69 and 2.91, so the
                // planes differ slightly in size.
                const float zc = 10.0f + p.p[1 + c][0] * 0.25f / (g * 0.125f) - g;
                const float a = zc / std::sqrt(dx * dx + dy * dy + zc * zc);
                // The factor a is at most 1, so a sample lies between the pixel and the middle of
                // the picture. That is why no bounds test is needed here, unlike in lensReference.
                const float tx = w / 2.0f + (x - w / 2.0f) * a, ty = h / 2.0f + (y - h / 2.0f) * a;
                out[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(bilinearRef(src, w, h, tx, ty, c));
            }
        }
    return out;
}

MP_Params chromaticParams(float diffraction, float r, float g, float b, float cx, float cy)
{
    MP_Params p = baseParams();
    p.p[0][0] = diffraction;
    p.p[1][0] = r;
    p.p[2][0] = g;
    p.p[3][0] = b;
    p.p[4][0] = cx;
    p.p[4][1] = cy;
    p.p[5][1] = 100.0f;
    return p;
}

TEST(LensChromaticMove, EveryChannelFromItsOwnEnlargedPlane)
{
    const int w = 39, h = 27;
    const Picture src = randomPicture(w, h, 11);
    const MP_Params cases[] = {chromaticParams(0.5f, 0.1f, 0.5f, 0.9f, 0.5f, 0.5f),
                               chromaticParams(0.0f, 1.0f, 0.0f, 0.3f, 0.2f, 0.8f),
                               chromaticParams(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f)};
    for (const MP_Params& p : cases) {
        const Picture out = run("MP_calcPixelChromaticMove", w, h, src, p);
        EXPECT_EQ(maxDiff(out, chromaticReference(src, w, h, p)), 0);
    }
}

TEST(LensChromaticMove, EqualChannelSlidersGiveNoFringes)
{
    const int w = 30, h = 20;
    Picture src = sized(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                src[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>((x * 2000 + y * 1300) % 65536);
    const Picture out = run("MP_calcPixelChromaticMove", w, h, src, chromaticParams(0.3f, 0.6f, 0.6f, 0.6f, 0.5f, 0.5f));
    for (size_t i = 0; i < out.size(); i += 3) {
        ASSERT_EQ(out[i], out[i + 1]) << i;
        ASSERT_EQ(out[i], out[i + 2]) << i;
    }
}


// ---------------------------------------------------------------- focus
MP_Params focusParams(float blur, float zone, float cx, float cy)
{
    MP_Params p = baseParams();
    p.p[0][0] = blur;
    p.p[1][0] = zone;
    p.p[2][0] = cx;
    p.p[2][1] = cy;
    p.p[3][1] = 100.0f;
    const int r = static_cast<int>(blur * 500.0f);
    // Fills the row widths that focusReference reads from p.lx, so it must get the radius
    // belonging to this blur: 0.02 gives 10. Radius 0 is raised to 1.
    MP_calcKernelWidths(std::max(1, r), &p);
    return p;
}

// The rule written out: window on the step lattice cut at the edges, spatial weight
// of each sample's own offset, range weight of the integer luminance difference.
Picture focusReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // The step grows with the radius, and R is cut to a multiple of it so that the lattice
    // includes offset 0. For example, r = 50 with s = 12 gives R = 48.
    const int r = static_cast<int>(p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier);
    const int s = p.loopstep + r / static_cast<int>(p.cpu_loopstep_mulitplier);
    const int R = std::max(1, r - r % s);
    // Scales the squared offset to a table index, so that the weight is exp(-d^2 / (2 R^2)): about
    // 0.61 at distance R.
    const float sc = 65535.0f / (2.0f * R * R);
    // Height for the sharp zone: 2 at zone 1, where the falloff is gentle, and 0.01 at zone 0,
    // where little beyond the centre stays sharp.
    const float zf = 2.0f - std::fabs(std::pow(1.0f - p.p[1][0], 0.33f) * 1.99f);
    const float m = static_cast<float>(std::min(w, h));
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    Picture out = sized(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* px = at(src, w, x, y);
            const float c[3] = {unit(px[0]), unit(px[1]), unit(px[2])};
            // The centre luminance is computed in float and the neighbours' in 14-bit integers.
            // The two can differ slightly even for the same pixel, so they must not be unified.
            const int L0 = static_cast<int>(65535.0f * (p.lumr * c[0] + p.lumg * c[1] + p.lumb * c[2]));
            float sum[3] = {0, 0, 0}, sw = 0;
            int ky = -R;
            // Rows above the picture are skipped in whole steps, which keeps the samples on the
            // lattice. With y = 2, R = 48 and s = 12 the first row used is y itself, not row 0.
            while (y + ky < 0)
                ky += s;
            for (; ky <= std::min(R, h - 1 - y); ky += s) {
                // Half width of the window in this row; index 500 of the table belongs to offset
                // 0.
                const int half = r == 0 ? 1 : p.lx[500 + ky];
                int kx = -half;
                while (x + kx < 0)
                    kx += s;
                for (; kx <= std::min(half, w - 1 - x); kx += s) {
                    const uint16_t* q = at(src, w, x + kx, y + ky);
                    const int L1 = (q[0] * wr + q[1] * wg + q[2] * wb) >> 14;
                    // Equal luminance gives weight 4 and full contrast 0.8, so edges are blurred
                    // less than even areas.
                    const float range = 1.0f / (static_cast<float>(std::abs(L0 - L1)) * (1.0f / 65535.0f) + 0.25f);
                    const float k = sc * static_cast<float>(kx * kx + ky * ky);
                    const int ki = k >= 65535.0f ? 65535 : static_cast<int>(k);
                    const float wt = range * static_cast<float>(std::exp(-ki / 65535.0));
                    for (int i = 0; i < 3; ++i)
                        sum[i] += static_cast<float>(q[i]) * wt;
                    sw += wt;
                }
            }
            const float dx = (static_cast<float>(x) / w - p.p[2][0]) * (w / m);
            const float dy = (static_cast<float>(y) / h - p.p[2][1]) * (h / m);
            const float alpha = zf / std::sqrt(dx * dx + dy * dy + zf * zf);
            const float a = alpha * alpha * alpha * alpha;
            // The fourth power of the cosine is the share of the sharp pixel. Dividing by sw needs
            // at least one sample in the window.
            for (int i = 0; i < 3; ++i)
                out[(static_cast<size_t>(y) * w + x) * 3 + i] =
                    store16(a * c[i] + (1.0f - a) * (sum[i] / sw * (1.0f / 65535.0f)));
        }
    return out;
}

TEST(LensFocus, BlurZoneAndCentreRowsAgainstTheRule)
{
    const int w = 36, h = 26;
    const Picture src = randomPicture(w, h, 16);
    const struct {
        // Blur 0 covers the radius 0 case, and blur 0.1 gives radius 50, wider than the picture,
        // so its windows are cut at the edges.
        float blur, zone, cx, cy;
    } cases[] = {{0.01f, 0.5f, 0.5f, 0.5f}, {0.0f, 0.2f, 0.3f, 0.6f}, {0.1f, 1.0f, 0.0f, 0.0f}, {0.04f, 0.0f, 1.0f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "blur " << c.blur << " zone " << c.zone);
        const MP_Params p = focusParams(c.blur, c.zone, c.cx, c.cy);
        const Picture out = run("MP_calcPixelFocus", w, h, src, p);
        // Exp table against std::exp, float sums in the same order: one step.
        EXPECT_LE(maxDiff(out, focusReference(src, w, h, p)), 1);
    }
}

TEST(LensFocus, AFlatPictureStaysFlatAndTheCentreStaysSharp)
{
    const int w = 30, h = 20;
    const Picture flat = flatPicture(w, h, 40000, 20000, 10000);
    const Picture out = run("MP_calcPixelFocus", w, h, flat, focusParams(0.02f, 0.5f, 0.5f, 0.5f));
    // Dividing by the weight sum makes the blur of a flat picture its own colour, whatever the
    // weights; the step of 1 allows for float rounding.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], roundTrip(flat[i]), 1) << i;
}

// ---------------------------------------------------------------- layer road, in place, ends of the rows
TEST(LensOperators, LayeredRoadBlendsTheEffectWithTheSourceByGeometry)
{
    const int w = 36, h = 24;
    const Picture src = randomPicture(w, h, 12);
    MP_Params p = lensParams(0.2f, 0.5f, 0.5f);
    // The bare effect has to be taken before the layer row and the geometry are set, because the
    // expected picture is blended from it.
    const Picture effect = run("MP_calcPixelLensCorrection", w, h, src, p);
    p.p[2][0] = 9.0f; // screen
    p.p[2][1] = 70.0f;
    setGeometry(p, 3);
    const std::vector<float> g = geometryWeights(p, 3, w, h);
    const Picture out = run("MP_calcPixelLensCorrection", w, h, src, p);
    Picture ref = sized(w, h);
    for (int i = 0; i < w * h; ++i) {
        const MP_RGBf c0{unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
        // A pixel with no geometry weight shows the source, but after the float round trip and not
        // as a plain copy.
        if (!(g[i] > 0.0f)) {
            for (int c = 0; c < 3; ++c)
                ref[3 * i + c] = roundTrip(src[3 * i + c]);
            continue;
        }
        const MP_RGBf e{unit(effect[3 * i]), unit(effect[3 * i + 1]), unit(effect[3 * i + 2])};
        const MP_RGBf r = layered(c0, e, 9, 0.7f, g[i]);
        ref[3 * i] = to16(r.r);
        ref[3 * i + 1] = to16(r.g);
        ref[3 * i + 2] = to16(r.b);
    }
    EXPECT_EQ(maxDiff(out, ref), 0);
}

struct Row {
    const char* kernel;
    MP_Params params;
};

// Settings in which no effect is neutral, shared by the tests that run the whole group. A kernel
// added here is covered by the in-place, range and null tests.
std::vector<Row> defaultRows()
{
    return {{"MP_calcPixelBorder", borderParams(0.6f, 0.3f)},
            {"MP_calcPixelVignette", vignetteParams(0.2f, 0.4f, 0.5f, 0.4f, 0.6f)},
            {"MP_calcPixelCenterLight", centreParams(0.8f, 0.3f, 0.5f, 0.4f, 0.5f)},
            {"MP_calcPixelLensCorrection", lensParams(0.25f, 0.4f, 0.6f)},
            {"MP_calcPixelChromaticMove", chromaticParams(0.5f, 0.1f, 0.5f, 0.9f, 0.5f, 0.5f)},
            {"MP_calcPixelFocus", focusParams(0.02f, 0.4f, 0.4f, 0.6f)}};
}

TEST(LensOperators, InPlaceEqualsTwoBuffers)
{
    const int w = 50, h = 140; // several bands, so a band's reads cross what others write
    const Picture src = randomPicture(w, h, 13);
    for (Row& r : defaultRows()) {
        SCOPED_TRACE(r.kernel);
        const Picture two = run(r.kernel, w, h, src, r.params);
        // Source and target are the same memory here. A kernel that samples other pixels must not
        // see values already written, or the result would differ from the two-buffer run.
        Picture inplace = src;
        MP_Params p = r.params;
        ASSERT_EQ(MP_calcKernelCPU(r.kernel, w, h, inplace.data(), inplace.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(maxDiff(inplace, two), 0);
    }
}

TEST(LensOperators, RowsBeyondTheirEndsReadNothingOutside)
{
    const int w = 17, h = 11;
    const Picture src = randomPicture(w, h, 14);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {-1.0f, 2.0f, 40.0f, -40.0f, nan};
    for (Row& r : defaultRows())
        for (float v : values)
            for (int row = 0; row < 5; ++row) {
                // A fresh copy per run keeps the bad value to one row. For the focus kernel p.lx
                // still holds the widths of the default blur while the blur value itself is
                // replaced.
                MP_Params p = r.params;
                p.p[row][0] = v;
                // Column 1 is replaced as well in rows 1, 3 and 4, where several of these kernels
                // keep the second centre coordinate or the opacity.
                p.p[row][1] = row == 4 || row == 3 || row == 1 ? v : p.p[row][1];
                Picture out(src.size());
                EXPECT_EQ(MP_calcKernelCPU(r.kernel, w, h, src.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                          MP_SUCCESS)
                    << r.kernel;
            }
}

TEST(LensOperators, OutOfRangeFrameColoursAreClampedAndNarrowFocusWindowsKeepThePixel)
{
    const Picture src = randomPicture(40, 20, 17);
    MP_Params p = borderParams(0.5f, 1.0f); // all frame
    // One colour value above the range, one below it and one NaN; the last two must both end as 0.
    p.p[2][2] = 2.0f;
    p.p[2][3] = -1.0f;
    p.p[2][4] = std::numeric_limits<float>::quiet_NaN();
    const Picture out = run("MP_calcPixelBorder", 40, 20, src, p);
    EXPECT_EQ(out[0], 65535);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    // Loop step 12 on a 3-pixel-wide picture: every window row's first column lies
    // beyond the last one, no sample is summed and the pixel keeps its colour.
    const int w = 3, h = 12;
    const Picture narrow = randomPicture(w, h, 18);
    MP_Params f = focusParams(0.1f, 0.0f, 0.5f, 0.5f);
    // Set after focusParams, since baseParams fills in the defaults first. The radius of 50 adds
    // the rest of the step.
    f.loopstep = 10;
    const Picture fo = run("MP_calcPixelFocus", w, h, narrow, f);
    for (size_t i = 0; i < fo.size(); ++i)
        ASSERT_NEAR(fo[i], roundTrip(narrow[i]), 1) << i;
}

TEST(LensOperators, NullPicturesAreRefused)
{
    const Picture src = randomPicture(4, 4, 15);
    Picture out(src.size());
    for (Row& r : defaultRows()) {
        // Source and target are tested separately, so a check on just one of the two pointers
        // would not pass.
        EXPECT_EQ(MP_calcKernelCPU(r.kernel, 4, 4, nullptr, out.data(), 6, 6, &r.params, -1, 0.0f, 1.0f), MP_ZEROPOINTER);
        EXPECT_EQ(MP_calcKernelCPU(r.kernel, 4, 4, src.data(), nullptr, 6, 6, &r.params, -1, 0.0f, 1.0f), MP_ZEROPOINTER);
    }
}

} // namespace
