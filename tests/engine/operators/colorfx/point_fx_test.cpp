// Underwater, solarize, grey ink and red-eye against straightforward computations
// of their rules on small pictures, plain and layered, with the worked numbers.

#include "tests/engine/operators/color/color_test_util.h"

#include <cmath>
#include <array>
#include <limits>

using namespace colortest;

namespace {

// Straightforward weights of one row: 16384 - trunc(clamp((t - o) * 1.5) * 16384).
int water(float t, float o)
{
    // The offset o is the depth at which a channel starts to fade; 2/3 further down it is gone.
    // For t = 0.3 red (o = 0) loses 0.45 * 16384 = 7372 and keeps 9012, green (o = 0.25) keeps
    // 15156, and blue (o = 0.5) is still whole.
    float a = (t - o) * 1.5f;
    a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
    return 16384 - static_cast<int>(a * 16384.0f);
}

Picture runOp(const char* name, int w, int h, const Picture& src, const MP_Params& p)
{
    // The fill value shows up in the comparison wherever an operator skips a sample.
    Picture out(src.size(), 0xBEEF);
    EXPECT_EQ(run(name, w, h, src.data(), out.data(), p), MP_SUCCESS) << name;
    return out;
}

// Layered reference: the effect colour of every pixel through the frame's blend.
template <class Effect>
Picture layeredReference(const MP_Params& params, int comboRow, int geometryRow, int w, int h, const Picture& src,
                         Effect effect)
{
    MP_Params prepared = params;
    // The prepared copy has to exist before the pixel loop, because layeredWrite takes the
    // geometry from it. The caller's record stays as the operator saw it.
    MP_calcGeometryPrepare(w, h, geometryRow, &prepared);
    const float m = params.p[comboRow][0];
    // Modes count as whole numbers 1 to 42. Values outside that range, fractions below 1 and NaN,
    // for which both comparisons fail, select mode 0; 13.7 selects 13.
    const int mode = m > 0.0f && m < 43.0f ? static_cast<int>(m) : 0;
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            // The row holds the opacity in percent, so 70 becomes 0.7. The effect sees only the
            // source pixel and its position, and the blending is left to layeredWrite.
            layeredWrite(prepared, geometryRow, mode, params.p[comboRow][1] * 0.01f, x, y, w, h, &src[i],
                         effect(x, y, &src[i]), &out[i]);
        }
    return out;
}

// ---------------------------------------------------------------- underwater
TEST(UnderWater, WorkedRowWeights)
{
    // Depth 0: top row whole; the bottom row of 10 rows (t = 0.18) keeps red at
    // 11961 / 16384, of 10000 rows (t just below 0.2) at 11470 / 16384.
    int w[3];
    const struct {
        int y, height;
        float depth;
        int r, g, b;
    } cases[] = {
        {0, 10, 0.0f, 16384, 16384, 16384}, {9, 10, 0.0f, 11961, 16384, 16384}, {9999, 10000, 0.0f, 11470, 16384, 16384}, {0, 10, 0.3f, 9012, 15156, 16384},
        {0, 10, 0.5f, 4096, 10240, 16384},  {0, 10, 1.0f, 0, 0, 4096},
    };
    for (const auto& c : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = c.depth;
        p.p[1][1] = 100.0f;
        const Picture src = flat(3, c.height, 65535, 65535, 65535);
        const Picture out = runOp("MP_calcPixelUnderWater", 3, c.height, src, p);
        // The picture is 3 pixels wide with 3 samples each, so this is the red sample of the
        // middle pixel in row y.
        const size_t i = static_cast<size_t>(c.y) * 3 * 3 + 3;
        // 65535 * w >> 14 recovers w's share of full scale.
        EXPECT_EQ(out[i], (65535u * c.r) >> 14) << c.depth;
        EXPECT_EQ(out[i + 1], (65535u * c.g) >> 14) << c.depth;
        EXPECT_EQ(out[i + 2], (65535u * c.b) >> 14) << c.depth;
    }
    (void)w;
}

TEST(UnderWater, EveryPixelOfARowScaledByTheRowWeights)
{
    const int W = 9, H = 23;
    const Picture src = picture(W, H, 3);
    // The last two depths lie outside the slider's range. At 2 the clamp takes the three weights
    // to 0 and the picture turns black; at -1 they stay at 16384 and the picture is unchanged.
    for (float depth : {0.0f, 0.3f, 0.77f, 1.0f, 2.0f, -1.0f}) {
        MP_Params p = baseParams();
        p.p[0][0] = depth;
        p.p[1][1] = 100.0f;
        const Picture out = runOp("MP_calcPixelUnderWater", W, H, src, p);
        for (int y = 0; y < H; ++y) {
            // Dividing by H and not by H - 1 means the last row stays short of the full 0.2: with
            // 23 rows it gets 22 / 23 * 0.2, about 0.191. The weights depend on the row alone.
            const float t = static_cast<float>(y) / static_cast<float>(H) * 0.2f + depth;
            const int wt[3] = {water(t, 0.0f), water(t, 0.25f), water(t, 0.5f)};
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (static_cast<size_t>(y) * W + x) * 3 + c;
                    // The product is at most 65535 * 16384, which fits 32 bits, and a weight of
                    // 16384 returns the sample exactly.
                    ASSERT_EQ(out[i], (static_cast<uint32_t>(src[i]) * wt[c]) >> 14) << depth << " " << x << "," << y;
                }
        }
    }
}

TEST(UnderWater, LayeredRoadBlendsTheFixedPointColour)
{
    const int W = 17, H = 13;
    const Picture src = picture(W, H, 5);
    MP_Params p = baseParams();
    p.p[0][0] = 0.3f;
    setCombo(p, 1, 13.0f, 70.0f);
    setGeometry(p, 2);
    const Picture out = runOp("MP_calcPixelUnderWater", W, H, src, p);
    // The effect is scaled and shifted as integers first and only then taken to 0..1. A
    // multiplication in floats would keep the fraction that the shift drops, and the exact
    // comparison below would no longer hold.
    const Picture ref = layeredReference(p, 1, 2, W, H, src, [&](int, int y, const uint16_t* px) {
        const float t = static_cast<float>(y) / static_cast<float>(H) * 0.2f + 0.3f;
        const int wt[3] = {water(t, 0.0f), water(t, 0.25f), water(t, 0.5f)};
        return MP_RGBf{unit(static_cast<uint16_t>((px[0] * wt[0]) >> 14)),
                       unit(static_cast<uint16_t>((px[1] * wt[1]) >> 14)),
                       unit(static_cast<uint16_t>((px[2] * wt[2]) >> 14))};
    });
    EXPECT_EQ(maxDiff(out, ref), 0);
}

// ---------------------------------------------------------------- solarize
MP_RGBf solarize(const uint16_t* px, float g)
{
    const float r = unit(px[0]), gg = unit(px[1]), b = unit(px[2]);
    const float L0 = 0.299f * r + 0.587f * gg + 0.114f * b;
    float L = g * L0;
    // The brightness folds with period 2. Two steps are enough for the slider's range, as the gain
    // is at most 5.999 and a luminance of 1 then ends at 1.999.
    for (int k = 0; k < 2 && L >= 2.0f; ++k)
        L -= 2.0f;
    // Black pixels, and a brightness that lands exactly on a multiple of 2, keep their colour. The
    // early return also avoids dividing by a largest channel of 0 below, and the negated test
    // sends NaN the same way.
    if (!(L > 0.0f && L0 > 0.0f))
        return {r, gg, b};
    const float u = 1.0f / std::sqrt(r * r + gg * gg + b * b + 0.001f);
    const float n[3] = {r * u, gg * u, b * u};
    // F rises from 0 to 1 and falls back to 0 as L runs from 0 to 2, so L = 1.5 gives 0.5.
    const float F = L > 1.0f ? 2.0f - L : L;
    const float mx = std::fmax(std::fmax(n[0], n[1]), n[2]);
    // The brightest channel becomes F and the others keep their ratio to it: (0.8, 0.4, 0) with F
    // = 0.5 becomes (0.5, 0.25, 0). The factor u cancels out and matters only for rounding.
    return {n[0] * F / mx, n[1] * F / mx, n[2] * F / mx}; // left to right: (n F) / max
}

TEST(Solarize, PlainRoadFollowsTheFoldAtEveryStrength)
{
    const int W = 21, H = 11;
    Picture src = picture(W, H, 9);
    src[0] = src[1] = src[2] = 0; // black stays black
    for (float slider : {0.0f, 0.2f, 0.5f, 1.0f}) {
        MP_Params p = baseParams();
        p.p[0][0] = slider;
        p.p[1][1] = 100.0f;
        const Picture out = runOp("MP_calcPixelColorSolarize", W, H, src, p);
        // The gain runs from 0.999 at slider 0 to 5.999 at slider 1, so the higher strengths pass
        // the fold more than once.
        const float g = slider * 5.0f + 0.999f;
        for (size_t i = 0; i < src.size(); i += 3) {
            const MP_RGBf e = solarize(&src[i], g);
            // The plain road truncates the scaled value and does not round it, and the comparison
            // is exact.
            ASSERT_EQ(out[i], static_cast<uint16_t>(static_cast<int>(e.r * 65535.0f))) << slider << " at " << i;
            ASSERT_EQ(out[i + 1], static_cast<uint16_t>(static_cast<int>(e.g * 65535.0f))) << slider;
            ASSERT_EQ(out[i + 2], static_cast<uint16_t>(static_cast<int>(e.b * 65535.0f))) << slider;
        }
        EXPECT_EQ(out[0], 0);
    }
}

TEST(Solarize, WorkedFolds)
{
    // A grey of luminance 0.5: g = 2 puts L on the fold's peak (1); g = 3 gives 1.5,
    // folded to 0.5; g = 4 lands exactly on 2 and leaves the pixel unchanged.
    MP_Params p = baseParams();
    // These weights are exact binary fractions that add up to 1, so the luminance of a grey equals
    // its value without rounding.
    p.lumr = 0.25f;
    p.lumg = 0.5f;
    p.lumb = 0.25f;
    p.p[1][1] = 100.0f;
    const Picture src = flat(2, 2, 32768, 32768, 32768);
    const float L0 = unit(32768) * 1.0f;
    struct {
        // Each slider is solved backwards from gain = slider * 5 + 0.999. For a peak at L = 1 the
        // gain must be 1 / L0, just under 2, which gives a slider of about 0.2.
        float slider;
        float brightness;
    } cases[] = {{(1.0f / L0 - 0.999f) / 5.0f, 1.0f}, {(1.5f / L0 - 0.999f) / 5.0f, 0.5f}};
    for (const auto& c : cases) {
        p.p[0][0] = c.slider;
        const Picture out = runOp("MP_calcPixelColorSolarize", 2, 2, src, p);
        EXPECT_NEAR(out[0], c.brightness * 65535.0f, 3.0f) << c.slider;
        EXPECT_EQ(out[0], out[1]);
        EXPECT_EQ(out[1], out[2]);
    }
    // At Staerke 0 a saturated red becomes dark red: its brightest channel is 0.999 x its luminance.
    MP_Params q = baseParams();
    q.p[1][1] = 100.0f;
    // Full red has luminance 0.299, and the gain of 0.999 leaves it on the rising side of the
    // fold, so red is written as about 19575.
    const Picture red = flat(1, 1, 65535, 0, 0);
    const Picture out = runOp("MP_calcPixelColorSolarize", 1, 1, red, q);
    EXPECT_NEAR(out[0], 0.999f * 0.299f * 65535.0f, 2.0f);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
}

TEST(Solarize, LayeredRoadBlendsTheFoldedColour)
{
    const int W = 17, H = 13;
    const Picture src = picture(W, H, 11);
    MP_Params p = baseParams();
    p.p[0][0] = 0.6f;
    setCombo(p, 1, 9.0f, 70.0f);
    setGeometry(p, 2);
    const Picture out = runOp("MP_calcPixelColorSolarize", W, H, src, p);
    const Picture ref = layeredReference(p, 1, 2, W, H, src,
                                         [&](int, int, const uint16_t* px) { return solarize(px, 0.6f * 5.0f + 0.999f); });
    EXPECT_EQ(maxDiff(out, ref), 0);
}

// Luminance weights far above 1 would drive the fold below 0; the write stays in range.
TEST(Solarize, OversizedLuminanceWeightsDoNotWrapSamples)
{
    MP_Params p = baseParams();
    p.lumr = p.lumg = p.lumb = 3.0f;
    p.p[0][0] = 1.0f;
    p.p[1][1] = 100.0f;
    const Picture src = picture(16, 4, 2);
    const Picture out = runOp("MP_calcPixelColorSolarize", 16, 4, src, p);
    for (size_t i = 0; i < src.size(); i += 3) {
        const uint16_t mx = std::max(out[i], std::max(out[i + 1], out[i + 2]));
        const float L = 3.0f * 5.999f * (unit(src[i]) + unit(src[i + 1]) + unit(src[i + 2]));
        // Two folds take off at most 4, so from L = 6 on at least 2 remains and 2 - L is zero or
        // negative. L = 7 leaves 3 and a fold of -1.
        if (L >= 6.0f) {
            EXPECT_EQ(mx, 0) << i; // a negative fold is written as black, not as a wrapped bright value
        }
    }
}

// ---------------------------------------------------------------- grey ink
TEST(GreyInk, PlainRoadMixesTowardsWhiteUnderTheMask)
{
    const int W = 19, H = 9;
    const Picture src = picture(W, H, 13);
    for (float t : {0.0f, 0.1f, 0.6f, 1.0f}) {
        MP_Params p = baseParams();
        p.p[0][0] = t;
        const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
        const float ys[6] = {0.0f, 0.0f, 0.3f, 0.8f, 1.0f, 1.0f}; // dark areas unmasked
        setCurve(p, 1, xs, ys);
        p.p[2][1] = 100.0f;
        const std::vector<float> mask = curveTable(p, 1);
        const Picture out = runOp("MP_calcPixelColorTint", W, H, src, p);
        for (size_t i = 0; i < src.size(); i += 3) {
            const float L = 0.299f * src[i] + 0.587f * src[i + 1] + 0.114f * src[i + 2];
            // The mask is looked up by the truncated luminance on the 0..65535 scale, and the bit
            // mask keeps the index inside its 65536 entries.
            const float v = mask[static_cast<int>(L) & 65535];
            for (int c = 0; c < 3; ++c) {
                const float ch = src[i + c];
                // v (t 65535 + (1 - t) c) + (1 - v) c, written as c + v t (65535 - c) so that
                // the neutral ends are exact
                const int e = static_cast<int>(ch + v * t * (65535.0f - ch));
                ASSERT_EQ(out[i + c], e) << t << " at " << i;
            }
        }
        if (t == 0.0f) {
            EXPECT_EQ(maxDiff(out, src), 0);
        }
    }
}

TEST(GreyInk, FullBleachUnderAFullMaskIsWhite)
{
    MP_Params p = baseParams();
    p.p[0][0] = 1.0f;
    // With v = 1 and t = 1 the formula reduces to c + (65535 - c), so the result is white whatever
    // the picture holds.
    setFlatCurve(p, 1, 1.0f);
    p.p[2][1] = 100.0f;
    const Picture src = picture(8, 5, 1);
    const Picture out = runOp("MP_calcPixelColorTint", 8, 5, src, p);
    for (uint16_t v : out)
        ASSERT_EQ(v, 65535);
}

TEST(GreyInk, LayeredRoadBlendsTheBleachedColour)
{
    const int W = 17, H = 13;
    const Picture src = picture(W, H, 17);
    MP_Params p = baseParams();
    p.p[0][0] = 0.4f;
    setRisingCurve(p, 1);
    setCombo(p, 2, 4.0f, 85.0f);
    setGeometry(p, 3);
    const std::vector<float> mask = curveTable(p, 1);
    const Picture out = runOp("MP_calcPixelColorTint", W, H, src, p);
    const Picture ref = layeredReference(p, 2, 3, W, H, src, [&](int, int, const uint16_t* px) {
        const MP_RGBf c{unit(px[0]), unit(px[1]), unit(px[2])};
        // Here the luminance is in 0..1 and has to be scaled up before the lookup; white is 1 in
        // the mix that follows.
        const float v = mask[static_cast<int>(65535.0f * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b)) & 65535];
        auto ch = [&](float x) { return x + v * 0.4f * (1.0f - x); };
        return MP_RGBf{ch(c.r), ch(c.g), ch(c.b)};
    });
    EXPECT_EQ(maxDiff(out, ref), 0);
}

// ---------------------------------------------------------------- red-eye
float redEye(float R, float G, float B, float s)
{
    // Red is judged against the mean of green and blue. The ratio does not depend on the scale, so
    // the same function serves raw samples and values in 0..1. A mean of 0 becomes 0.001, which
    // makes pure red exceed the thresholds used here.
    float m = (G + B) * 0.5f;
    if (!(m > 0.0f))
        m = 0.001f;
    const float ratio = R / m;
    if (!(ratio > s))
        return R;
    // The correction fades in above the threshold and is complete 4/3 beyond it. With s = 2.5, red
    // 40000 over a mean of 8000 has ratio 5, so w is capped at 1 and red becomes 8000.
    const float w = std::fmin((ratio - s) * 0.75f, 1.0f);
    return R * (1.0f - w) + w * (G + B) * 0.5f;
}

TEST(RedEyes, PlainRoadAtEveryCorrection)
{
    const int W = 23, H = 7;
    Picture src = picture(W, H, 19);
    const uint16_t cases[][3] = {{60000, 0, 0},   {30000, 10000, 10000}, {20000, 20000, 20000},
                                 {5000, 30000, 30000}, {0, 0, 0}, {65535, 65535, 0}, {40000, 8000, 8000}};
    for (size_t k = 0; k < 7; ++k)
        for (int c = 0; c < 3; ++c)
            src[3 * k + c] = cases[k][c];
    for (float slider : {0.0f, 0.5f, 0.9f, 1.0f}) {
        MP_Params p = baseParams();
        p.p[0][0] = slider;
        p.p[1][1] = 100.0f;
        // The slider lowers the threshold from 5 at 0 to 0 at 1, where a pixel with some red is
        // corrected whatever its ratio.
        const float s = (1.0f - slider) * 5.0f;
        const Picture out = runOp("MP_calcPixelRedEyes", W, H, src, p);
        for (size_t i = 0; i < src.size(); i += 3) {
            ASSERT_EQ(out[i], static_cast<int>(redEye(src[i], src[i + 1], src[i + 2], s))) << slider << " at " << i;
            ASSERT_EQ(out[i + 1], src[i + 1]);
            ASSERT_EQ(out[i + 2], src[i + 2]);
        }
        EXPECT_EQ(out[0], 0) << "pure red loses its red";
        // At slider 0.9 the ratio of 1 does exceed the threshold of 0.5, but mixing 20000 with a
        // mean of 20000 changes nothing.
        EXPECT_EQ(out[6], 20000) << "grey keeps its value";
        if (slider == 1.0f) {
            // The pixel (5000, 30000, 30000) has ratio 1/6, so w = 0.125 and red rises to 4375 +
            // 3750 = 8125.
            EXPECT_GT(out[9], 5000) << "less red than the green-blue mean gets more at 100 %";
        }
        if (slider == 0.5f) {
            // 3 x the mean at s = 2.5: w = 0.375, R = 30000 * 0.625 + 0.375 * 10000
            EXPECT_EQ(out[3], 22500);
        }
    }
}

TEST(RedEyes, LayeredRoadBlendsTheCorrectedRed)
{
    const int W = 17, H = 13;
    const Picture src = picture(W, H, 23);
    MP_Params p = baseParams();
    p.p[0][0] = 0.8f;
    setCombo(p, 1, 13.0f, 60.0f);
    setGeometry(p, 2);
    const Picture out = runOp("MP_calcPixelRedEyes", W, H, src, p);
    const float s = (1.0f - 0.8f) * 5.0f;
    const Picture ref = layeredReference(p, 1, 2, W, H, src, [&](int, int, const uint16_t* px) {
        const MP_RGBf c{unit(px[0]), unit(px[1]), unit(px[2])};
        return MP_RGBf{redEye(c.r, c.g, c.b, s), c.g, c.b};
    });
    EXPECT_EQ(maxDiff(out, ref), 0);
}

// Rows beyond their ends and values that are no number give no read outside the
// pictures or the mask table.
TEST(PointEffects, RowsBeyondTheirEnds)
{
    const Picture src = picture(13, 6, 4);
    const float values[] = {-5.0f, 0.0f, 1.0f, 7.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
    for (const char* name : {"MP_calcPixelUnderWater", "MP_calcPixelColorSolarize", "MP_calcPixelColorTint",
                             "MP_calcPixelRedEyes"})
        for (float v : values) {
            MP_Params p = baseParams();
            p.p[0][0] = v;
            // The value goes into the curve levels as well, so the mask table is built from levels
            // outside 0..1 and from NaN. The temporary arrays live until the call returns.
            setCurve(p, 1, std::array<float, 6>{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}.data(),
                     std::array<float, 6>{v, -v, v, 2, -1, v}.data());
            // Row 1 is the layer row of three of these operators and row 2 that of the grey ink,
            // so both get full opacity.
            p.p[1][1] = 100.0f;
            p.p[2][1] = 100.0f;
            p.lumr = v;
            const Picture out = runOp(name, 13, 6, src, p);
            EXPECT_EQ(out.size(), src.size());
        }
}

} // namespace
