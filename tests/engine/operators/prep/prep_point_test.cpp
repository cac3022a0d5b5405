// Colour-space conversion, channel exchange, exposure shifts and the combined
// pre-pass against computations written from their rules.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/prep/mp_prep.h"

#include <algorithm>
#include <cmath>

using namespace optest;

namespace {

// ---------------------------------------------------------------- colour-space conversion
void setMatrices(MP_Params& p, const float* m, const float* n)
{
    // Row 3 takes the matrix applied first and row 4 the one applied to its result. Both are
    // stored row by row, so entry 3 * r + c weighs input c in output r.
    for (int i = 0; i < 9; ++i) {
        p.p[3][i] = m[i];
        p.p[4][i] = n[i];
    }
}

// The fixed-point rule, written with 64-bit integers and floor division.
uint16_t convertChannel(const float* M, const float* N, const uint16_t* px, int c)
{
    // Coefficients keep ten fractional bits and are cut towards zero, so 0.2126 becomes 217 and
    // not 218.
    auto fix = [](float v) { return static_cast<int64_t>(std::trunc(static_cast<double>(v) * 1024.0)); };
    // Floor matters for negative sums: -1 shifted by 8 must give -1, where an integer division
    // would give 0. The doubles hold these sums exactly, as they stay far below 2^53.
    auto shr = [](int64_t v, int s) { return static_cast<int64_t>(std::floor(static_cast<double>(v) / (1 << s))); };
    int64_t xyz[3];
    // Ten fractional bits less the shift by 8 leave two, so the middle values are four times the
    // sample scale: 65535 through an identity row gives 262140.
    for (int r = 0; r < 3; ++r)
        xyz[r] = shr(fix(M[3 * r]) * px[0] + fix(M[3 * r + 1]) * px[1] + fix(M[3 * r + 2]) * px[2], 8);
    // Two fractional bits times ten make twelve, so full scale here is 65535 * 4096 and the first
    // sum that no longer fits 16 bits is 65536 * 4096, which is 2^28.
    const int64_t s = fix(N[3 * c]) * xyz[0] + fix(N[3 * c + 1]) * xyz[1] + fix(N[3 * c + 2]) * xyz[2];
    if (s < 0)
        return 0;
    if (s >= (int64_t(1) << 28))
        return 65535;
    // Both clips are behind us, so the shifted value is at most 65535 and the cast cannot wrap.
    return static_cast<uint16_t>(shr(s, 12));
}

TEST(PrepColorSpace, WorkedNumbersOfTheRule)
{
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Picture white = flatPicture(3, 2, 65535, 65535, 65535);
    // The round trip does not return to 65535 because the coefficients of both matrices are
    // truncated. The identity row has nothing to truncate and comes back exact.
    struct Case {
        const char* label;
        const float* m;
        const float* n;
        uint16_t expect[3];
    } cases[] = {
        {"sRGB round trip", MP_SRGBToXYZ, MP_ColorSpaces[0].xyzToRgb, {65519, 65363, 65449}},
        {"ProPhoto clips green and blue", MP_SRGBToXYZ, MP_ColorSpaces[2].xyzToRgb, {63420, 65535, 65535}},
        {"identity", identity, identity, {65535, 65535, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MP_Params p = baseParams();
        setMatrices(p, c.m, c.n);
        const Picture out = run("MP_calcPixelColorSpaceConversion", 3, 2, white, p);
        // Six equal pixels go in, so each must give the same triple. Comparing whole triples
        // prints all three channels when one is off.
        for (size_t i = 0; i < out.size(); i += 3)
            EXPECT_EQ((std::vector<uint16_t>{out[i], out[i + 1], out[i + 2]}),
                      (std::vector<uint16_t>{c.expect[0], c.expect[1], c.expect[2]}));
    }
    // The first case relies on entry 0 of the table being sRGB, so a reordered table shows up here
    // by name.
    EXPECT_STREQ(MP_ColorSpaces[0].name, "sRGB");
}

TEST(PrepColorSpace, EverySpaceMatchesTheFixedPointRuleAndClips)
{
    const int w = 37, h = 23;
    const Picture src = randomPicture(w, h, 5);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    {
        // Exactness follows from the shifts: v * 1024 >> 8 is 4v, and 4v * 1024 >> 12 is v again,
        // so no tolerance is needed.
        MP_Params p = baseParams();
        setMatrices(p, identity, identity);
        EXPECT_EQ(run("MP_calcPixelColorSpaceConversion", w, h, src, p), src) << "identity returns every value";
    }
    for (const MP_ColorSpace& space : MP_ColorSpaces) {
        SCOPED_TRACE(space.name);
        MP_Params p = baseParams();
        setMatrices(p, MP_SRGBToXYZ, space.xyzToRgb);
        const Picture out = run("MP_calcPixelColorSpaceConversion", w, h, src, p);
        // The index steps by whole pixels, since the reference reads three samples from the
        // pointer it is given. The assertion ends the test at the first wrong sample instead of
        // printing hundreds.
        for (size_t i = 0; i < src.size(); i += 3)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out[i + c], convertChannel(MP_SRGBToXYZ, space.xyzToRgb, &src[i], c)) << "sample " << i;
    }
    // Far outside the target: negative results become 0, huge ones 65535.
    const float negative[9] = {-1, 0, 0, 0, 4, 0, 0, 0, 1};
    MP_Params p = baseParams();
    // The grey reaches the second matrix as 160000 per channel. Red becomes negative, green is
    // 4096 * 160000, well above 2^28, and blue passes through with coefficient 1.
    setMatrices(p, identity, negative);
    const Picture grey = flatPicture(2, 2, 40000, 40000, 40000);
    const Picture out = run("MP_calcPixelColorSpaceConversion", 2, 2, grey, p);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 65535);
    EXPECT_EQ(out[2], 40000);
}

// ---------------------------------------------------------------- channel exchange
TEST(PrepColorExchange, SwapsAndMeansOnTheSixteenBitScale)
{
    const Picture px = {1000, 20000, 50001};
    // The amounts a, b and c mix red with green, red with blue and green with blue, in that order,
    // each on the result of the one before. With all three at 1 the pixel goes 20000, 1000, 50001,
    // then 50001, 1000, 20000, then 50001, 20000, 1000. An amount of 0.5 gives both channels their
    // mean.
    struct Case {
        float a, b, c;
        uint16_t expect[3];
    } cases[] = {
        {1, 0, 0, {20000, 1000, 50001}},
        {0, 1, 0, {50001, 20000, 1000}},
        {0, 0, 1, {1000, 50001, 20000}},
        {1, 1, 1, {50001, 20000, 1000}},
        {0.5f, 0, 0, {10500, 10500, 50001}},
        {0, 0, 0, {1000, 20000, 50001}},
    };
    for (const Case& c : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = c.a;
        p.p[1][0] = c.b;
        p.p[2][0] = c.c;
        // Opacity is a percentage, so 100 lets the exchanged colour through in full and the
        // expected numbers are those of the exchange alone.
        p.p[3][1] = 100.0f;
        const Picture out = run("MP_calcPixelColorExchange", 1, 1, px, p);
        EXPECT_EQ(out, (Picture{c.expect[0], c.expect[1], c.expect[2]})) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(PrepColorExchange, LayerModeOpacityAndGeometryThroughTheBlend)
{
    const int w = 31, h = 27;
    const Picture src = randomPicture(w, h, 9);
    MP_Params p = baseParams();
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.55f;
    p.p[3][0] = 9.0f; // screen
    p.p[3][1] = 60.0f;
    setGeometry(p, 4);
    // The same parameter row that the operator reads gives the reference its weights, one per
    // pixel in row order.
    const std::vector<float> g = geometryWeights(p, 4, w, h);
    const Picture out = run("MP_calcPixelColorExchange", w, h, src, p);
    const float a = 0.3f, b = 0.8f, c = 0.55f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* s = at(src, w, x, y);
            const MP_RGBf c0{unit(s[0]), unit(s[1]), unit(s[2])};
            const float gw = g[static_cast<size_t>(y) * w + x];
            // Where the geometry weight is zero the expected pixel is the source itself, so
            // neither the exchange nor the blend is computed for it.
            MP_RGBf r = c0;
            if (gw > 0.0f) {
                // The suffix counts how often a channel has been mixed. Each line must take the
                // latest values, R1 and then G1 and B1, because the three exchanges do not
                // commute.
                const float R1 = (1 - a) * c0.r + a * c0.g, G1 = (1 - a) * c0.g + a * c0.r;
                const float R2 = (1 - b) * R1 + b * c0.b, B1 = (1 - b) * c0.b + b * R1;
                const float G2 = (1 - c) * G1 + c * B1, B2 = (1 - c) * B1 + c * G1;
                // Mode 9 and opacity 0.6 repeat what rows 3 and 4 of the parameters ask for, so
                // they have to change together with the values set above.
                r = layered(c0, {R2, G2, B2}, 9, 0.6f, gw);
            }
            const uint16_t* o = at(out, w, x, y);
            EXPECT_NEAR(o[0], to16(r.r), 1);
            EXPECT_NEAR(o[1], to16(r.g), 1);
            EXPECT_NEAR(o[2], to16(r.b), 1);
        }
}

// ---------------------------------------------------------------- exposure shifts
TEST(PrepReExpose, CurveOfTheExponentFromTheTwoExposureValues)
{
    const int w = 256, h = 1;
    // The largest sample is 767 * 85 + 4 = 65199, so the ramp covers nearly the whole range
    // without wrapping. The i % 7 term keeps the steps from being perfectly even.
    Picture ramp(static_cast<size_t>(w) * 3);
    for (int i = 0; i < w * 3; ++i)
        ramp[i] = static_cast<uint16_t>(i * 85 + (i % 7));
    // The exponent is a rounded number worked out by hand. The value 1.3 in the last row only
    // marks a case whose exponent is not compared with such a number.
    struct Case {
        float from, to;
        double exponent;
    } cases[] = {{0.5f, 0.0f, 1.694}, {0.5f, 1.0f, 0.406}, {0.3f, 0.3f, 1.0}, {0.5f, 0.25f, 1.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        MP_Params p = baseParams();
        p.p[0][0] = c.from;
        p.p[1][0] = c.to;
        const Picture out = run("MP_calcPixelReExposePicture", w, h, ramp, p);
        // A start value of 0.5 makes the divisor 1, so a target of 0 gives 1.5^1.3 = 1.694, which
        // darkens, and a target of 1 gives 0.5^1.3 = 0.406, which brightens.
        const double x = std::pow(1.5 - c.to, 1.3) / std::pow(1.5 - c.from, 1.3);
        if (c.exponent != 1.3) {
            EXPECT_NEAR(x, c.exponent, 0.001);
        }
        for (size_t i = 0; i < ramp.size(); ++i) {
            const double v = std::pow(ramp[i] / 65535.0, x) * 65535.0;
            EXPECT_NEAR(out[i], std::floor(v), 1.0) << ramp[i];
            // Equal exposure values give an exponent of 1, yet a sample may still lose one step on
            // the way. It may not gain one, which the tolerance above would let pass.
            if (c.from == c.to) {
                EXPECT_TRUE(out[i] == ramp[i] || out[i] + 1 == ramp[i]) << ramp[i];
            }
        }
    }
}

TEST(PrepSyntheticExpose, GainCurveAndOffsetOfBothWorkers)
{
    // Four pixels: black, a mixed one, white and another mixed one. The white pixel starts at
    // sample 6, which the check after the loop reads.
    const Picture src = {0, 0, 0, 16384, 30000, 8000, 65535, 65535, 65535, 500, 60000, 20000};
    struct Case {
        float v;
    } cases[] = {{0.0f}, {0.2f}, {0.5f}, {0.75f}, {1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        MP_Params p = baseParams();
        p.p[0][0] = c.v;
        const Picture out = run("MP_calcPixelSyntheticExposePicture", 4, 1, src, p);
        const bool bright = c.v > 0.5f;
        // The distance from the middle is stretched to 0..1. At v = 1 this gives a = 1 and e =
        // 1/3, at v = 0 it gives a = 1 and e = 3, and v = 0.5 falls into the darkening branch with
        // a = 0 and e = 1.
        const float a = bright ? (c.v - 0.5f) * 2.0f : (0.5f - c.v) * 2.0f;
        const double e = bright ? 1.0 / (2.0 * a + 1.0) : 2.0 * a + 1.0;
        for (int x = 0; x < 4; ++x) {
            const uint16_t* s = &src[3 * x];
            const float L = unit(s[0]) * p.lumr + unit(s[1]) * p.lumg + unit(s[2]) * p.lumb;
            // The added 0.001 puts black at index 65 and not 0. When brightening, the power below
            // is negative, and a base of zero would make the gain infinite. The upper limit
            // catches white, which the same offset pushes past the last entry.
            const int idx = std::min(65535, static_cast<int>((L + 0.001f) * 65535.0f));
            const double gain = std::pow(idx / 65535.0, e - 1.0);
            for (int k = 0; k < 3; ++k) {
                // The offset is added after the gain and is the same for all three channels: up to
                // +0.5 when brightening, down to -0.125 when darkening. The sum can leave 0..1, as
                // white does at v = 1 with 1.5.
                double o = unit(s[k]) * gain + (bright ? a * 0.5 : -a * 0.125);
                EXPECT_NEAR(out[3 * x + k], to16(o), 1) << x << " " << k;
            }
        }
        // A white pixel reads the last entry (gain 1): white when brightening, 1 - a/8 when darkening.
        EXPECT_EQ(out[6], bright ? 65535 : to16(1.0f - a * 0.125f));
    }
    // v = 0.5: gain 1 everywhere, nothing subtracted.
    MP_Params p = baseParams();
    p.p[0][0] = 0.5f;
    const Picture out = run("MP_calcPixelSyntheticExposePicture", 4, 1, src, p);
    for (size_t i = 0; i < src.size(); ++i)
        EXPECT_EQ(out[i], roundTrip(src[i]));
}

// ---------------------------------------------------------------- combined pre-pass
MP_Params prePassParams(float s, float d, float wr, float wg, float wb)
{
    MP_Params p = baseParams();
    p.p[0][0] = s;
    p.p[1][0] = d;
    p.p[2][0] = wr;
    p.p[2][1] = wg;
    p.p[2][2] = wb;
    // Steps of four visit entries 0, 4 and 8, the diagonals of both matrices.
    for (int i = 0; i < 9; i += 4)
        p.p[3][i] = p.p[4][i] = 1.0f;
    return p;
}

TEST(PrepCombinedPrePass, WhiteMultipliersAndDarkStep)
{
    const Picture px = {1000, 30000, 65535};
    // White values 1, 1, 1 give the multipliers 0.99999: every non-zero channel one lower.
    EXPECT_EQ(run("MP_calcPixelCombinedPrePass", 1, 1, px, prePassParams(-1, 0, 1, 1, 1)), (Picture{999, 29999, 65534}));
    // (0.9, 1.0, 1.1) give 1.09999, 0.99999, 0.89999.
    const Picture out = run("MP_calcPixelCombinedPrePass", 1, 1, px, prePassParams(-1, 0, 0.9f, 1.0f, 1.1f));
    // Each multiplier is the sum of the white values times 0.33333, plus 1, minus the channel's
    // own white value. For red that is 0.99999 + 1 - 0.9 = 1.09999. The cast drops the fraction,
    // so 1099.99 is expected as 1099.
    EXPECT_EQ(out[0], static_cast<uint16_t>(1000.0f * 1.09999f));
    EXPECT_EQ(out[1], static_cast<uint16_t>(30000.0f * 0.99999f));
    EXPECT_EQ(out[2], static_cast<uint16_t>(65535.0f * 0.89999f));
    // Dark step with d = 1: a grey of luminance 0.25 becomes 0.75 c + 0.0625 (before the white step).
    MP_Params p = prePassParams(-1, 1, 1, 1, 1);
    // Equal weights make the luminance of a grey pixel its own level, which the worked number
    // needs.
    p.lumr = p.lumg = p.lumb = 1.0f / 3.0f;
    const Picture grey = flatPicture(1, 1, 16384, 16384, 16384);
    const float L = (16384.0f * p.lumr + 16384.0f * p.lumg + 16384.0f * p.lumb) / 65535.0f;
    ASSERT_NEAR(L, 0.25, 1e-4);
    // The weight of the dark step is the squared distance below middle grey, scaled to 1 at black:
    // for L = 0.25 it is (2 * 0.25)^2 = 0.25.
    const float i = (2.0f * (0.5f - L)) * (2.0f * (0.5f - L));
    // The factors 1 - 1 and 1 are 1 - d and d for d = 1. L stays on the 0..1 scale while the
    // channel is on the 16-bit scale, so the L * i term adds only about 0.0625.
    const float c = 16384.0f * (1.0f - 1.0f) + 1.0f * (L * i + 16384.0f * (1.0f - i));
    const Picture dark = run("MP_calcPixelCombinedPrePass", 1, 1, grey, p);
    EXPECT_EQ(dark[0], static_cast<uint16_t>(c * 0.99999f));
    EXPECT_NEAR(c, 0.75 * 16384 + 0.0625, 0.5);
    // A black pixel stays black.
    EXPECT_EQ(run("MP_calcPixelCombinedPrePass", 1, 1, flatPicture(1, 1, 0, 0, 0), p), (Picture{0, 0, 0}));
}

// The equaliser written from the rule, with the neighbourhood counted explicitly.
Picture equaliserReference(const Picture& src, int w, int h, const MP_Params& p, bool pano, int* counts)
{
    Picture out(src.size());
    const float s = p.p[0][0];
    // The neighbourhood uses integer luminance with 14-bit weights. With weights that add up to
    // one, the sum below stays near 2^30 at full white and fits a signed int.
    const int qR = static_cast<int>(p.lumr * 16383.0f), qG = static_cast<int>(p.lumg * 16383.0f),
              qB = static_cast<int>(p.lumb * 16383.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* px = at(src, w, x, y);
            float c[3] = {float(px[0]), float(px[1]), float(px[2])};
            // The centre's own luminance comes from the float weights, so it can differ slightly
            // from the integer value the same pixel adds to the neighbourhood sum.
            const int L0 = static_cast<int>(65535.0f * ((c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb) * (1.0f / 65535.0f)));
            int sum = 0, lo = 1 << 30, hi = -1, n = 0;
            // Rows are cut off at the top and bottom in both modes; only columns wrap in a
            // panorama.
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy)
                for (int xx = x - 1; xx <= x + 1; ++xx) {
                    int cx = xx;
                    if (cx < 0 || cx >= w) {
                        if (!pano)
                            continue;
                        // Adding w first keeps the remainder non-negative: column -1 becomes w -
                        // 1, and column w becomes 0.
                        cx = (cx + w) % w;
                    }
                    const uint16_t* q = at(src, w, cx, yy);
                    const int l = (q[0] * qR + q[1] * qG + q[2] * qB) >> 14;
                    sum += l;
                    lo = std::min(lo, l);
                    hi = std::max(hi, l);
                    ++n;
                }
            // The caller provides room for w * h counts. The centre is always counted, so n is at
            // least 1 and the division below is defined.
            counts[y * w + x] = n;
            if (hi - lo >= 1) {
                // The edge factor k runs from 11 at s = 0 down to 1 at s = 1; at s = 0.6 it is
                // about 9.7. There a luminance range of a tenth of full scale already brings f
                // down to about 0.03, so strong edges are hardly changed.
                const float k = (1.0f - s * s * s * s) * 10.0f + 1.0f;
                const float f = 1.0f - std::min(k * float(hi - lo) / 65535.0f, 1.0f);
                // The ratio pulls the pixel towards the mean of its neighbourhood. The 0.001 keeps
                // a black centre from dividing by zero.
                const float ratio = (float(sum) / float(n) / 65535.0f) / (float(L0) / 65535.0f + 0.001f);
                // The fourth root needs s to be zero or more, so this reference cannot stand in
                // for the runs with s = -1. At s = 0.6 the blend share z is about 0.88.
                const float z = std::pow(s, 0.25f);
                // All three channels get the same factor, so their proportions survive the
                // equaliser.
                for (float& v : c)
                    v = z * (f * (v * ratio) + (1.0f - f) * v) + (1.0f - z) * v;
            }
            for (int k = 0; k < 3; ++k) {
                // This is the white multiplier for white values of 1, 1, 1 written out. The
                // reference holds only for those, with no dark step and identity matrices.
                const float v = c[k] * ((3.0f * 0.33333f + 1.0f) - 1.0f);
                // The clamp has to come before the cast, because converting a float outside the
                // 16-bit range is undefined.
                out[(static_cast<size_t>(y) * w + x) * 3 + k] = static_cast<uint16_t>(std::clamp(v, 0.0f, 65535.0f));
            }
        }
    return out;
}

TEST(PrepCombinedPrePass, EqualiserNeighbourhoodWithAndWithoutPanorama)
{
    const int w = 9, h = 7;
    const Picture src = randomPicture(w, h, 31, 10000, 40000);
    for (int pano = 0; pano <= 1; ++pano) {
        SCOPED_TRACE(pano);
        // The mode is global state that the run below picks up. It is set back to 0 at the end of
        // each pass so that later runs and tests do not wrap.
        MP_UI_SetPanoramaMode(pano);
        MP_Params p = prePassParams(0.6f, 0, 1, 1, 1);
        std::vector<int> counts(static_cast<size_t>(w) * h);
        const Picture ref = equaliserReference(src, w, h, p, pano == 1, counts.data());
        const Picture out = run("MP_calcPixelCombinedPrePass", w, h, src, p);
        EXPECT_LE(maxDiff(out, ref), 1);
        // These counts check the reference itself. A corner sees two rows of two columns, or two
        // rows of three once columns wrap; the top edge stays at 6 in both modes because rows do
        // not wrap.
        EXPECT_EQ(counts[0], pano ? 6 : 4);             // corner
        EXPECT_EQ(counts[3 * w], pano ? 9 : 6);         // left edge
        EXPECT_EQ(counts[3], 6);                        // top edge
        EXPECT_EQ(counts[3 * w + 4], 9);                // inside
        MP_UI_SetPanoramaMode(0);
    }
    // s = 0 leaves every pixel to the white step (z = 0); a flat area is unchanged whatever s is.
    const Picture zero = run("MP_calcPixelCombinedPrePass", w, h, src, prePassParams(0.0f, 0, 1, 1, 1));
    const Picture off = run("MP_calcPixelCombinedPrePass", w, h, src, prePassParams(-1.0f, 0, 1, 1, 1));
    EXPECT_EQ(zero, off);
    const Picture flat = flatPicture(5, 5, 20000, 21000, 22000);
    EXPECT_EQ(run("MP_calcPixelCombinedPrePass", 5, 5, flat, prePassParams(1.0f, 0, 1, 1, 1)),
              run("MP_calcPixelCombinedPrePass", 5, 5, flat, prePassParams(-1.0f, 0, 1, 1, 1)));
}

TEST(PrepCombinedPrePass, ResultsAreClampedAfterTheMatrices)
{
    MP_Params p = prePassParams(-1, 0, 1, 1, 1);
    p.p[4][0] = 3.0f;  // red far above full scale
    p.p[4][4] = -1.0f; // green below zero
    const Picture out = run("MP_calcPixelCombinedPrePass", 1, 1, Picture{40000, 40000, 40000}, p);
    // Blue shows the plain path: 40000 * 0.99999 is 39999.6, cut to 39999.
    EXPECT_EQ(out, (Picture{65535, 0, 39999}));
}

// ---------------------------------------------------------------- RAW geometry
Picture gradient(int w, int h)
{
    // No sample is ever 0, so a black pixel in a result means the mapping read outside the
    // picture. The ramps fit 16 bits up to a width of 72 and a height of 58; larger sizes would
    // wrap.
    Picture pic(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* px = pic.data() + (static_cast<size_t>(y) * w + x) * 3;
            px[0] = static_cast<uint16_t>(1000 + x * 900);
            px[1] = static_cast<uint16_t>(2000 + y * 1100);
            px[2] = static_cast<uint16_t>(30000 + (x - y) * 300);
        }
    return pic;
}

MP_Params neutralGeometry()
{
    // For the rows set here 0.5 means no change. Zoom (row 4) and the automatic zoom (row 8) keep
    // their base values.
    MP_Params p = baseParams();
    for (int k : {0, 1, 2, 3, 5})
        p.p[k][0] = 0.5f;
    p.p[6][0] = p.p[6][1] = 0.5f;
    p.p[7][0] = p.p[7][1] = 0.5f;
    return p;
}

// This is only meaningful for sources without black pixels, such as those from gradient.
bool borderHasBlack(const Picture& pic, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y == 0 || y == h - 1 || x == 0 || x == w - 1) {
                const uint16_t* px = at(pic, w, x, y);
                if (px[0] == 0 && px[1] == 0 && px[2] == 0)
                    return true;
            }
    return false;
}

TEST(PrepRAWGeometry, NeutralRowsScaleUpSlightlyWithoutBorder)
{
    const int w = 48, h = 32;
    const Picture src = gradient(w, h);
    const MP_Params p = neutralGeometry();
    const Picture out = run("MP_calcPixelRAWGeometry", w, h, src, p);
    EXPECT_FALSE(borderHasBlack(out, w, h));
    // Pixel (x, y) reads the source at centre + (x - centre) * 0.9995.
    for (int y = 1; y < h - 1; y += 5)
        for (int x = 1; x < w - 1; x += 3) {
            const double tx = 24.0 + (x - 24.0) * 0.9995, ty = 16.0 + (y - 16.0) * 0.9995;
            // One column is worth 900 steps of red, so a tolerance of 3 pins the position to about
            // 1/300 of a pixel.
            EXPECT_NEAR(at(out, w, x, y)[0], 1000 + tx * 900, 3) << x << "," << y;
            EXPECT_NEAR(at(out, w, x, y)[1], 2000 + ty * 1100, 3) << x << "," << y;
        }
}

TEST(PrepRAWGeometry, RotationLeavesCornersEmptyUntilTheAutomaticZoomFillsThem)
{
    const int w = 60, h = 40;
    const Picture src = gradient(w, h);
    MP_Params p = neutralGeometry();
    p.p[3][0] = 1.0f; // ten degrees
    EXPECT_TRUE(borderHasBlack(run("MP_calcPixelRAWGeometry", w, h, src, p), w, h));
    p.p[8][0] = 1.0f;
    EXPECT_FALSE(borderHasBlack(run("MP_calcPixelRAWGeometry", w, h, src, p), w, h));
    // With everything else neutral the search ends near zoom 0.9995: the picture comes back.
    MP_Params q = neutralGeometry();
    q.p[8][0] = 1.0f;
    const Picture same = run("MP_calcPixelRAWGeometry", w, h, src, q);
    EXPECT_FALSE(borderHasBlack(same, w, h));
    // The last row and column are left out. A difference of 12 in red is about 0.013 of a column.
    for (int y = 0; y < h - 1; ++y)
        for (int x = 0; x < w - 1; ++x)
            EXPECT_NEAR(at(same, w, x, y)[0], at(src, w, x, y)[0], 12) << x << "," << y;
}

TEST(PrepRAWGeometry, LensBranchesAboveAndBelowTheMiddle)
{
    const int w = 40, h = 40;
    const Picture src = gradient(w, h);
    MP_Params barrel = neutralGeometry(), pin = neutralGeometry();
    barrel.p[0][0] = 0.6f;
    pin.p[0][0] = 0.4f;
    const Picture a = run("MP_calcPixelRAWGeometry", w, h, src, barrel);
    const Picture b = run("MP_calcPixelRAWGeometry", w, h, src, pin);
    // Above 0.5 the mapping pulls positions towards the centre (alpha = dz / len < 1),
    // below it pushes them out: the red ramp at a column right of centre goes opposite ways.
    const int x = 34, y = 20;
    const int centre = at(src, w, x, y)[0];
    EXPECT_LT(at(a, w, x, y)[0], centre);
    // A position pushed outwards may leave the picture and come back black, so 0 is accepted as
    // well as a brighter red.
    EXPECT_TRUE(at(b, w, x, y)[0] > centre || at(b, w, x, y)[0] == 0);
}


// The inverse mapping written from the rule in double precision.
void rawMapReference(const MP_Params& p, int w, int h, int x, int y, double zoom, double& tx, double& ty)
{
    const double L = p.p[0][0], sv = p.p[1][0] - 0.5, sh = p.p[2][0] - 0.5;
    // The neutral angle is three quarters of a turn, and the row value moves it by up to 10
    // degrees either way. The sine and cosine at the end are arranged so that 270 degrees gives
    // back the original direction.
    const double rho = (0.75 - (p.p[3][0] - 0.5) / 18.0) * 2.0 * 3.1415927;
    const double a = (p.p[5][0] - 0.5) * 0.4, sx = (p.p[6][0] - 0.5) * 0.4, sy = (p.p[6][1] - 0.5) * 0.4;
    const double cx = p.p[7][0] * w, cy = p.p[7][1] * h;
    const double d = 2.0 * std::fabs(L - 0.5);
    const double lens = (L > 0.5 ? 1 : -1) * std::pow(d, 0.25) * 0.5 + 0.5;
    // The depth dz is 10 for no distortion and falls to 0.5 at either end of the slider. A smaller
    // depth bends the picture more; at L = 0.65 it is already about 1.19.
    const double dz = 10.0 - std::pow(2.0 * std::fabs(lens - 0.5), 0.25) * 9.5;
    double k = 1.0 / (std::pow(d, 4.0) * 0.4 + 1.0);
    if (L > 0.5)
        k = 1.0 / k;
    // Scaling by the shorter side keeps the lens circular in pictures that are not square.
    const double s = 1.0 / std::min(w, h);
    tx = x;
    ty = y;
    if (L != 0.5) {
        const double dx = (x - cx) * s, dy = (y - cy) * s, len = std::sqrt(dx * dx + dy * dy + dz * dz);
        const double alpha = (L > 0.5 ? dz / len : len / dz) * k;
        // The lens distance is measured from the centre in row 7, but the scaling is about the
        // middle of the picture. The two agree only while that centre is at 0.5.
        tx = w / 2.0 + (x - w / 2.0) * alpha;
        ty = h / 2.0 + (y - h / 2.0) * alpha;
    }
    // Vertical perspective comes first, and the horizontal one works on its results. With sv = 0.2
    // and h = 48 the top row gives log(0.9), about -0.105, so positions there spread by roughly a
    // tenth. A neutral row gives log(1) = 0.
    double m = std::log((ty - cy) * sv / h + 1.0);
    const double x3 = tx - m * (tx - cx), y3 = ty - m * (ty - cy);
    m = std::log((x3 - cx) * sh / w + 1.0);
    const double dxr = x3 - m * (x3 - cx) - cx, dyr = y3 - m * (y3 - cy) - cy;
    const double r = std::sqrt(dxr * dxr + dyr * dyr) * 0.9995 / zoom;
    const double th = std::atan2(dyr, dxr) + rho;
    // Aspect divides x and multiplies y by the same factor. Shifts come last and are fractions of
    // the side: a row value of 0.6 at width 64 moves the read position by 2.56 pixels.
    tx = cx + (-std::sin(th) * r) / (1.0 + a) - w * sx;
    ty = cy + (1.0 + a) * std::cos(th) * r - h * sy;
}

TEST(PrepRAWGeometry, EveryRowMovesPixelsAsTheMappingSays)
{
    // On a picture linear in x (red) and y (green) the bilinear read gives back the
    // source position of each destination pixel.
    const int w = 64, h = 48;
    Picture src(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* px = src.data() + (static_cast<size_t>(y) * w + x) * 3;
            px[0] = static_cast<uint16_t>(500 + x * 1000);
            px[1] = static_cast<uint16_t>(500 + y * 1300);
            // Constant blue keeps every source pixel non-zero, so a sum of 0 in the result can
            // only be an empty pixel.
            px[2] = 20000;
        }
    struct Case {
        const char* label;
        int row, index;
        float value;
    } cases[] = {{"lens barrel", 0, 0, 0.65f},   {"lens pincushion", 0, 0, 0.35f}, {"vertical perspective", 1, 0, 0.7f},
                 {"horizontal perspective", 2, 0, 0.3f}, {"rotation", 3, 0, 0.2f}, {"zoom", 4, 0, 0.3f},
                 {"aspect", 5, 0, 0.8f},         {"shift x", 6, 0, 0.6f},          {"shift y", 6, 1, 0.35f},
                 {"centre", 7, 0, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MP_Params p = neutralGeometry();
        p.p[c.row][c.index] = c.value;
        const double zoom = p.p[4][0] + 1.0;
        const Picture out = run("MP_calcPixelRAWGeometry", w, h, src, p);
        int checked = 0;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                double tx, ty;
                rawMapReference(p, w, h, x, y, zoom, tx, ty);
                const uint16_t* o = at(out, w, x, y);
                // Within 0.05 pixel of the picture's edge, rounding may decide either way, so such
                // positions are not judged. Further out the result must be black, further in it
                // must match.
                if (tx < 0.05 || ty < 0.05 || tx > w - 1.05 || ty > h - 1.05) {
                    if (tx < -0.05 || ty < -0.05 || tx > w - 0.95 || ty > h - 0.95) {
                        EXPECT_EQ(o[0] + o[1] + o[2], 0) << x << "," << y << " maps outside";
                    }
                    continue;
                }
                EXPECT_NEAR((o[0] - 500.0) / 1000.0, tx, 0.01) << x << "," << y;
                EXPECT_NEAR((o[1] - 500.0) / 1300.0, ty, 0.01) << x << "," << y;
                ++checked;
            }
        // Of 352 sampled positions more than 100 must really be compared; otherwise a mapping that
        // throws nearly everything outside would pass.
        EXPECT_GT(checked, 100);
    }
}
} // namespace
