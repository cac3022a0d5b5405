// Tilt shift, fog, colour and gamma against their rules written out: the distance
// from the line through two points, the window mean, the fog texture and the curves.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/core/mp_samplers.h"
#include "engine/operators/lens/mp_lens.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace optest;

namespace {

// Recomputes each tilt kernel's rule pixel by pixel and compares the result with what the engine
// writes, allowing a step or so of 16-bit rounding. The parameter builders fill one record, which
// goes both to the engine and to the reference, so the two sides read the same numbers. The
// references start from the distance computed here, and most of them pass a per-pixel rule to
// pointReference. The fog texture lives in an engine slot shared by the process, so a fog run
// needs setFogTexture before it and the slot freed afterwards. The closing test sends the four
// kernels through blending, in-place and out-of-range runs.
float lineDist(const float* row, int w, int h, int x, int y)
{
    const float ex = row[2] - row[0], ey = row[3] - row[1];
    float q = ex * ex + ey * ey;
    // Two equal points give q = 0. The substitute avoids 0 / 0, and since ex and ey are 0 too,
    // lambda becomes 0 and the result is the distance to that single point.
    q = q > 0.0f ? q : 0.001f;
    // Each axis is divided by its own side, so distances are fractions of the picture and not
    // pixels. On a picture that is not square, equal distances from one point therefore form an
    // ellipse in pixels.
    const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
    // Projects the pixel onto the line. lambda is not limited to 0..1, so the line runs on past
    // both points.
    const float lambda = ((u * ex + v * ey) - (ex * row[0] + ey * row[1])) / q;
    const float fx = row[0] + lambda * ex, fy = row[1] + lambda * ey;
    return std::sqrt((u - fx) * (u - fx) + (v - fy) * (v - fy));
}

// Stores the points in the column order lineDist reads back: x1, y1, x2, y2, as fractions of width
// and height.
void setLine(MP_Params& p, int row, float x1, float y1, float x2, float y2)
{
    p.p[row][0] = x1;
    p.p[row][1] = y1;
    p.p[row][2] = x2;
    p.p[row][3] = y2;
}

// Applies e to the pixels as 0..1 floats and converts its result back to 16 bits. e also receives
// the position, so a rule can measure its distance to the line or read neighbours from the source.
Picture pointReference(const Picture& src, int w, int h, const std::function<MP_RGBf(int, int, MP_RGBf)>& e)
{
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* s = at(src, w, x, y);
            const MP_RGBf c = e(x, y, {unit(s[0]), unit(s[1]), unit(s[2])});
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            o[0] = to16(c.r);
            o[1] = to16(c.g);
            o[2] = to16(c.b);
        }
    return out;
}

// ---------------------------------------------------------------- tilt shift
MP_Params shiftParams(float radius, float width, float colour, float x1, float y1, float x2, float y2)
{
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = width;
    p.p[2][0] = colour;
    setLine(p, 3, x1, y1, x2, y2);
    // Column 1 of this row is the opacity in percent; 100 leaves the effect unmixed with the
    // source.
    p.p[4][1] = 100.0f;
    // The slider counts in 500ths: 0.01 gives radius 5 and 0.006 gives 3. The reference looks up
    // its row widths in p.lx, so this radius has to agree with the slider stored above.
    const int r = static_cast<int>(radius * 500.0f);
    MP_calcKernelWidths(r, &p);
    return p;
}

// Takes the window mean, mixes it in by distance from the line, then applies the colour curve. R
// is passed separately because a slider of 0 still uses a window of radius 1.
Picture shiftReference(const Picture& src, int w, int h, const MP_Params& p, int R)
{
    // The added 0.001 keeps the exponent above 0. With exponent 0, pow(0, 0) would be 1 and pixels
    // on the line would take the full mean instead of staying sharp.
    const double t = p.p[1][0] * 3.99f + 0.001f;
    float cf = p.p[2][0];
    // Two slopes that meet at slider 0.5, where both give 0.125 and so k = 1.25. Slider 0.2 gives
    // k = 0.5 and slider 1 gives 6.25. The first branch ends below 0.125, so the second test
    // cannot catch its result.
    if (cf < 0.5f)
        cf *= 0.25f;
    if (cf >= 0.5f)
        cf -= 0.375f;
    const double k = cf * 10.0f;
    auto colourCurve = [&](float v) {
        // The curve is evaluated on 65536 steps, so the input is cut to a 16-bit index first.
        // Index 0 gives 0 for k above 0, and index 65535 gives 1.
        const int i = static_cast<int>(v * 65535.0f) & 0xFFFF;
        return static_cast<float>(std::pow(std::log(1.0 + i / 65535.0), k) / std::pow(std::log(2.0), k));
    };
    return pointReference(src, w, h, [&](int x, int y, MP_RGBf c0) {
        float s[3] = {0, 0, 0};
        int n = 0;
        // The window is cut at the picture's edges and n counts only the samples inside, so
        // borders are averaged over fewer pixels and not darkened.
        for (int ky = std::max(-R, -y); ky <= std::min(R, h - 1 - y); ++ky) {
            // Half width of this window row, with index 500 as the centre row. Below a radius of
            // one pixel the half width is 1, which with R = 1 makes a 3 x 3 window.
            const int L = R >= 1 && p.p[0][0] * 500.0f >= 1.0f ? static_cast<int>(p.lx[500 + ky]) : 1;
            long rs[3] = {0, 0, 0};
            for (int kx = std::max(-L, -x); kx <= std::min(L, w - 1 - x); ++kx) {
                for (int c = 0; c < 3; ++c)
                    rs[c] += at(src, w, x + kx, y + ky)[c];
                ++n;
            }
            for (int c = 0; c < 3; ++c)
                s[c] += static_cast<float>(rs[c]);
        }
        const float mean[3] = {s[0] / n * (1.0f / 65535.0f), s[1] / n * (1.0f / 65535.0f), s[2] / n * (1.0f / 65535.0f)};
        // The mix saturates at distance 0.5. At distance 0.25, d is 0.5; with width 0.5 the
        // exponent is 1.996 and a comes to about 0.25.
        const float d = std::min(2.0f * lineDist(p.p[3], w, h, x, y), 1.0f);
        const float a = static_cast<float>(std::pow(static_cast<int>(d * 65535.0f) / 65535.0, t));
        float c3[3] = {c0.r, c0.g, c0.b};
        // The mix is applied three times, which leaves (1 - a)^3 of the source: with a = 0.25
        // about 0.42 of the source and 0.58 of the mean.
        for (int rep = 0; rep < 3; ++rep)
            for (int c = 0; c < 3; ++c)
                c3[c] = (1.0f - a) * c3[c] + a * mean[c];
        const float T[3] = {colourCurve(c3[0]), colourCurve(c3[1]), colourCurve(c3[2])};
        const float l2 = T[0] + T[1] + T[2];
        // Scales the curved channels so that their sum is the one before the curve. Black has l2 =
        // 0 and takes factor 1 to avoid 0 / 0. The limit at 1 below can still lower the sum of
        // bright pixels.
        const float f = l2 > 0.0f ? (c3[0] + c3[1] + c3[2]) / l2 : 1.0f;
        return MP_RGBf{std::min(T[0] * f, 1.0f), std::min(T[1] * f, 1.0f), std::min(T[2] * f, 1.0f)};
    });
}

TEST(LensTiltShift, RowsAgainstTheWindowMeanAndTheColourCurve)
{
    const int w = 45, h = 33;
    const Picture src = randomPicture(w, h, 61);
    const struct {
        MP_Params p;
        int R;
    } cases[] = {
        {shiftParams(0.01f, 0.5f, 0.5f, 0.1f, 0.3f, 0.9f, 0.6f), 5},  // radius 5, colour at the middle
        {shiftParams(0.006f, 0.1f, 0.2f, 0.5f, 0.0f, 0.5f, 1.0f), 3}, // vertical line, colour below the middle
        {shiftParams(0.004f, 1.0f, 1.0f, 0.4f, 0.4f, 0.4f, 0.4f), 2}, // one point: an ellipse
        {shiftParams(0.0f, 0.3f, 0.8f, 0.0f, 0.5f, 1.0f, 0.5f), 1},   // r = 0: the radius-1 window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.R);
        EXPECT_LE(maxDiff(run("MP_calcPixelTiltShift", w, h, src, c.p), shiftReference(src, w, h, c.p, c.R)), 1);
    }
}

TEST(LensTiltShift, OnTheLineOnlyTheColourActsAndFarAwayTheFullMean)
{
    const int w = 41, h = 41;
    const Picture src = randomPicture(w, h, 62);
    // Colour slider 0.4: k = 2.5 * 0.4 = 1; ln(1 + x) / ln 2 per channel, channel sum kept.
    const MP_Params p = shiftParams(0.01f, 0.5f, 0.4f, 0.0f, 0.5f, 1.0f, 0.5f);
    MP_Params onLine = p;
    // With 41 rows, 0.5 falls between rows 20 and 21. Moving the line to 20 / 41 puts row 20
    // exactly on it, so the distance and the share of the mean are 0 there.
    setLine(onLine, 3, 0.0f, 20.0f / 41.0f, 1.0f, 20.0f / 41.0f);
    const Picture o2 = run("MP_calcPixelTiltShift", w, h, src, onLine);
    for (int x = 0; x < w; ++x) {
        const uint16_t* q = at(src, w, x, 20);
        float T[3], l1 = 0.0f, l2 = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float v = unit(q[c]);
            T[c] = static_cast<float>(std::log(1.0 + (static_cast<int>(v * 65535.0f) / 65535.0)) / std::log(2.0));
            l1 += v;
            l2 += T[c];
        }
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(at(o2, w, x, 20)[c], to16(std::min(T[c] * (l1 / l2), 1.0f)), 1) << x;
    }
    // Rows at 0.5 or more from the line take the full mean: with the line through
    // the bottom row the top rows are the colour step of the window mean alone, so a
    // flat picture stays flat there whatever the sharpness.
    const Picture flat = flatPicture(w, h, 20000, 30000, 40000);
    MP_Params bottom = shiftParams(0.01f, 0.9f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f);
    const Picture fo = run("MP_calcPixelTiltShift", w, h, flat, bottom);
    for (int x = 0; x < w; ++x)
        ASSERT_EQ(at(fo, w, x, 0)[1], at(fo, w, 0, 0)[1]) << x;
    EXPECT_EQ(maxDiff(fo, shiftReference(flat, w, h, bottom, 5)), 0);
}

// ---------------------------------------------------------------- colour
MP_Params colourParams(float size, float lc, float r, float g, float b)
{
    MP_Params p = baseParams();
    p.p[0][0] = size;
    p.p[1][0] = lc;
    // The line is in row 2, the tint in columns 2 to 4 of row 3 and the opacity in row 4.
    setLine(p, 2, 0.2f, 0.1f, 0.7f, 0.9f);
    p.p[3][2] = r;
    p.p[3][3] = g;
    p.p[3][4] = b;
    p.p[4][1] = 100.0f;
    return p;
}

TEST(LensTiltColor, RowsAgainstTheTintRule)
{
    const int w = 40, h = 30;
    const Picture src = randomPicture(w, h, 63);
    for (const MP_Params& p : {colourParams(0.5f, 0.0f, 1.0f, 0.5f, 0.0f), colourParams(0.2f, 1.0f, 0.1f, 0.2f, 0.9f),
                               colourParams(1.0f, 0.6f, 0.9f, 0.9f, 0.2f)}) {
        const Picture ref = pointReference(src, w, h, [&](int x, int y, MP_RGBf c) {
            // Tint strength grows with distance: at size 0.5 it is twice the distance and full
            // from 0.5 on.
            const float U = std::min(1.0f, p.p[0][0] * 2.0f * 2.0f * lineDist(p.p[2], w, h, x, y));
            const float L = p.lumr * c.r + p.lumg * c.g + p.lumb * c.b;
            const float t[3] = {p.p[3][2], p.p[3][3], p.p[3][4]};
            const float c1[3] = {U * (L * t[0]) + (1 - U) * c.r, U * (L * t[1]) + (1 - U) * c.g, U * (L * t[2]) + (1 - U) * c.b};
            // Brings the tinted pixel back to its old luminance. With weights that sum to 1, a
            // fully tinted pixel of L = 0.4 and a tint of 0.5 in each channel drops to 0.2; the
            // ratio 0.4 / 0.201 lifts it to about 0.398. The 0.001 avoids a division by zero on
            // black.
            const float ratio = L / (p.lumr * c1[0] + p.lumg * c1[1] + p.lumb * c1[2] + 0.001f);
            const float lc = p.p[1][0];
            return MP_RGBf{std::min(lc * (c1[0] * ratio) + (1 - lc) * c1[0], 1.0f),
                           std::min(lc * (c1[1] * ratio) + (1 - lc) * c1[1], 1.0f),
                           std::min(lc * (c1[2] * ratio) + (1 - lc) * c1[2], 1.0f)};
        });
        EXPECT_LE(maxDiff(run("MP_calcPixelTiltColor", w, h, src, p), ref), 1);
    }
}

// ---------------------------------------------------------------- gamma
MP_Params gammaParams(float brightness, float softness)
{
    MP_Params p = baseParams();
    p.p[0][0] = brightness;
    p.p[1][0] = softness;
    setLine(p, 2, 0.0f, 0.3f, 1.0f, 0.7f);
    p.p[3][1] = 100.0f;
    return p;
}

TEST(LensTiltGamma, RowsAgainstTheWeightedGammaAndTheMiddleIsNeutral)
{
    const int w = 40, h = 30;
    const Picture src = randomPicture(w, h, 64);
    for (const MP_Params& p : {gammaParams(0.2f, 0.5f), gammaParams(0.9f, 0.0f), gammaParams(0.0f, 1.0f)}) {
        // Brightness 0.9 gives gamma 0.28, which brightens. Brightness 0.2 gives 1.54, which is
        // cubed to about 3.65, so the dark half of the slider acts far more strongly.
        float g = (1.0f - p.p[0][0]) * 1.8f + 0.1f;
        if (g > 1.0f)
            g = g * g * g;
        const Picture ref = pointReference(src, w, h, [&](int x, int y, MP_RGBf c) {
            const float d = lineDist(p.p[2], w, h, x, y);
            // The square and the factor 0.5 cancel, so the weight is the distance to the power 1 +
            // 2 * softness: distance squared for softness 0.5, limited to 1.
            const float lw = std::min(1.0f, static_cast<float>(std::pow(d * d, (1.0f + p.p[1][0] * 2.0f) * 0.5)));
            auto ch = [&](float v) {
                const float t = static_cast<float>(std::pow(static_cast<double>(static_cast<float>(static_cast<int>(v * 65535.0f)) * (1.0f / 65535.0f)), static_cast<double>(g)));
                return lw * t + (1.0f - lw) * v;
            };
            return MP_RGBf{ch(c.r), ch(c.g), ch(c.b)};
        });
        EXPECT_LE(maxDiff(run("MP_calcPixelTiltGamma", w, h, src, p), ref), 1);
    }
    // The middle: gamma 1, unchanged up to the write-back.
    const Picture mid = run("MP_calcPixelTiltGamma", w, h, src, gammaParams(0.5f, 0.3f));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_NEAR(mid[i], roundTrip(src[i]), 1) << i;
}

// ---------------------------------------------------------------- fog
constexpr int kFogSlot = 523;

// Fills the slot with a fixed pattern whose three bytes differ within a texel, for example 128,
// 178, 228 at (1, 1). The copy relies on the slot being allocated with 3 channels, and the caller
// frees the slot.
void setFogTexture(int tw, int th)
{
    std::vector<unsigned char> tex(static_cast<size_t>(tw) * th * 3);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c)
                tex[(static_cast<size_t>(y) * tw + x) * 3 + c] = static_cast<unsigned char>((x * 37 + y * 91 + c * 50) % 256);
    MP_UI_AllocTexture(kFogSlot, tw, th, 3, 0);
    std::memcpy(MP_UI_GetTextureData(kFogSlot), tex.data(), tex.size());
}

MP_Params fogParams(float width, float density, float structure)
{
    MP_Params p = baseParams();
    p.p[0][0] = 3.0f / 7.0f; // slot 523
    p.p[1][0] = width;
    p.p[2][0] = density;
    p.p[3][0] = structure;
    setLine(p, 4, 0.1f, 0.8f, 0.9f, 0.2f);
    p.p[5][2] = 0.8f;
    p.p[5][3] = 0.85f;
    p.p[5][4] = 0.9f;
    p.p[6][1] = 100.0f;
    return p;
}

TEST(LensTiltFog, RowsAgainstTheFogAmountAndAnEmptySlotKeepsThePicture)
{
    const int w = 50, h = 34, tw = 13, th = 9;
    setFogTexture(tw, th);
    const Picture src = randomPicture(w, h, 65);
    const unsigned char* tex = MP_UI_GetTextureData(kFogSlot);
    for (const MP_Params& p : {fogParams(0.5f, 0.8f, 0.5f), fogParams(1.0f, 1.0f, 0.0f), fogParams(0.1f, 0.3f, 1.0f)}) {
        Picture ref(src.size());
        const float f = 4.0f - 4.0f * p.p[1][0];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint16_t* s = at(src, w, x, y);
                // Fog falloff: width 0.5 gives f = 2, so e reaches 1 at distance 0.25 and no fog
                // is left beyond it.
                const float e = std::min(1.0f, lineDist(p.p[4], w, h, x, y) * 2.0f * f);
                const float lum = (p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2]) * (1.0f / 65535.0f);
                const float T = MP_tex2D8intBilinearSeemlessG(static_cast<float>(x) * tw / w, static_cast<float>(y) * th / h,
                                                              tw, th, tex);
                // Fog is thickest on the line and thinner on bright pixels. T = 0.8, e = 0.5,
                // density 0.8, luminance 0.4 and structure 0.5 give 0.8 * 0.75 * 0.8 * 0.8 =
                // 0.384.
                const float F = T * (1.0f - e * e) * p.p[2][0] * (1.0f - lum * p.p[3][0]);
                for (int c = 0; c < 3; ++c) {
                    const float v = F * (p.p[5][2 + c] * 65535.0f) + (1.0f - F) * s[c];
                    ref[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(std::min(65535.0f, v));
                }
            }
        EXPECT_LE(maxDiff(run("MP_calcPixelTiltFog", w, h, src, p), ref), 1);
    }
    // Width 1 (f = 0): the line has no effect, only texture, density and luminance.
    // An empty slot: success, and a separate destination receives the picture as it is.
    MP_UI_FreeTexture(kFogSlot);
    MP_Params p = fogParams(0.5f, 0.8f, 0.5f);
    // The fill of 7 shows whether the picture was really copied into the destination.
    Picture out(src.size(), 7);
    EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelTiltFog", w, h, src.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(out, src);
}

TEST(LensTiltFog, WidthOneIgnoresTheLine)
{
    const int w = 30, h = 20;
    setFogTexture(7, 5);
    const Picture src = randomPicture(w, h, 66);
    MP_Params a = fogParams(1.0f, 0.7f, 0.3f);
    MP_Params b = a;
    setLine(b, 4, 0.9f, 0.0f, 0.2f, 1.0f);
    EXPECT_EQ(maxDiff(run("MP_calcPixelTiltFog", w, h, src, a), run("MP_calcPixelTiltFog", w, h, src, b)), 0);
    MP_UI_FreeTexture(kFogSlot);
}

// ---------------------------------------------------------------- shared contract
struct KernelRow {
    const char* kernel;
    MP_Params params;
    // Row that holds the blend mode in column 0 and the opacity in column 1; the geometry follows
    // in the next row.
    int combo;
};

std::vector<KernelRow> tiltRows()
{
    return {{"MP_calcPixelTiltShift", shiftParams(0.01f, 0.5f, 0.7f, 0.1f, 0.3f, 0.9f, 0.6f), 4},
            {"MP_calcPixelTiltFog", fogParams(0.5f, 0.8f, 0.5f), 6},
            {"MP_calcPixelTiltColor", colourParams(0.5f, 0.5f, 1.0f, 0.5f, 0.0f), 4},
            {"MP_calcPixelTiltGamma", gammaParams(0.2f, 0.5f), 3}};
}

TEST(LensTilt, LayeredRoadInPlaceAndRowsBeyondTheirEnds)
{
    const int w = 50, h = 140;
    setFogTexture(11, 7);
    const Picture src = randomPicture(w, h, 67);
    for (KernelRow& r : tiltRows()) {
        SCOPED_TRACE(r.kernel);
        // The effect at full opacity serves as the upper layer when the blended result is worked
        // out below.
        const Picture effect = run(r.kernel, w, h, src, r.params);
        MP_Params p = r.params;
        p.p[r.combo][0] = 9.0f;
        p.p[r.combo][1] = 60.0f;
        setGeometry(p, r.combo + 1);
        const std::vector<float> g = geometryWeights(p, r.combo + 1, w, h);
        const Picture out = run(r.kernel, w, h, src, p);
        size_t off = 0;
        for (int i = 0; i < w * h; ++i) {
            const MP_RGBf c0{unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
            const MP_RGBf e{unit(effect[3 * i]), unit(effect[3 * i + 1]), unit(effect[3 * i + 2])};
            // A pixel with geometry weight 0 has to keep its source; elsewhere mode 9 at opacity
            // 0.6 is scaled by the weight.
            const MP_RGBf b = g[i] > 0.0f ? layered(c0, e, 9, 0.6f, g[i]) : c0;
            off += std::abs(out[3 * i + 1] - to16(b.g)) > 2;
        }
        EXPECT_EQ(off, 0u);
        // Source and destination are the same buffer here. The tilt shift reads neighbours, so it
        // must not average pixels it has already overwritten.
        Picture inplace = src;
        MP_Params q = r.params;
        ASSERT_EQ(MP_calcKernelCPU(r.kernel, w, h, inplace.data(), inplace.data(), 6, 6, &q, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(maxDiff(inplace, effect), 0);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Picture small = randomPicture(17, 11, 68);
    for (KernelRow& r : tiltRows())
        for (float v : {-1.0f, 2.0f, 40.0f, -40.0f, 1.0e30f, nan})
            for (int row = 0; row < 6; ++row)
                for (int col = 0; col < 5; ++col) {
                    MP_Params p = r.params;
                    p.p[row][col] = v;
                    // For row 0 some window widths are also set far too large or negative. NaN
                    // fails v > 0 and so takes the negative width.
                    for (int k = 0; k < 1001; k += 97)
                        p.lx[k] = row == 0 ? static_cast<int16_t>(v > 0.0f ? 32000 : -5) : p.lx[k];
                    Picture out(small.size());
                    // Only the return code is checked; the output for such values is left open.
                    EXPECT_EQ(MP_calcKernelCPU(r.kernel, 17, 11, small.data(), out.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                              MP_SUCCESS)
                        << r.kernel;
                }
    MP_UI_FreeTexture(kFogSlot);
}

} // namespace
