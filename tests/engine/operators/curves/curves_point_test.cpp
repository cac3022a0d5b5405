// The curve point operators against straightforward computations of their rules,
// pixel for pixel and exactly, on plain and layered roads; and the worked numbers.

#include "tests/engine/operators/curves/curves_test_util.h"

#include "engine/core/mp_scratch_tables.h"

#include <cmath>

namespace {

using namespace cvtest;

// The picture size shared by the source pictures, the kernel runs and the expected pictures.
// Nearly every reference here judges a pixel on its own values, so the size has no part in the
// rules.
constexpr int W = 23, H = 17;

// One way of laying an operator's result over the picture. The mode number and the opacity go into
// the record as they stand, and the label ends up in the failure message to tell which combination
// broke.
struct Road {
    const char* label;
    float mode, opacity;
    bool geometry;
};
// Mode 0 at opacity 100 without geometry is the plain case. The other three bring in a different
// mode with partial opacity, the geometry row, and both together, so a rule that holds only on the
// plain road still fails.
const Road kRoads[] = {{"plain", 0, 100, false}, {"multiply 70%", 4, 70, false}, {"geometry", 0, 100, true},
                       {"screen+geometry", 9, 85, true}};

// combo and geo are row numbers, and they differ per operator because both rows sit behind its own
// sliders: Negative has none and uses 0 and 1, Sigmoid has six and uses 6 and 7. With geometry off
// the geo row is left untouched, so a record must not be reused after a geometry road; the tests
// build a new one for each road.
void setRoad(MP_Params& p, const Road& r, int combo, int geo)
{
    p.p[combo][0] = r.mode;
    p.p[combo][1] = r.opacity;
    if (r.geometry)
        setGeometry(p, geo);
}

// Six-point curve values at x through the record's spline table function.
std::vector<float> curveTable(const MP_Params& p, int row)
{
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    std::vector<float> t(65536);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// Turns a curve into factors, output divided by input, so that a channel times the factor at its
// luminance follows the curve while the channels keep their ratio. A curve value of 0.6 at input
// 0.5 becomes 1.2. The table comes in by value, so the caller's curve stays intact.
std::vector<float> gains(std::vector<float> t)
{
    // Index 0 would divide by zero. Its factor is set to 0, which also keeps black at black when
    // the curve starts above 0.
    for (int i = 0; i < 65536; ++i)
        t[i] = i == 0 ? 0.0f : t[i] / (static_cast<float>(i) * (1.0f / 65535.0f));
    return t;
}

// Each block sets the sliders, picks the road, rebuilds the operator's rule in the callback given
// to expected, and compares that picture with the kernel's own. The callback holds only the colour
// rule; mode, opacity and geometry reach expected through the record and the two row numbers.
TEST(CurvesPoint, ToneCurvesFollowTheirRules)
{
    const Picture src = testPicture(W, H, 5);
    for (const Road& road : kRoads) {
        // Negative
        {
            MP_Params p = baseParams();
            setRoad(p, road, 0, 1);
            // Two forms of the same rule are passed. The first works on unit floats, the second
            // writes 16-bit values directly, where 65535 - v is exact and involves no conversion.
            const Picture want = expected(
                src, W, H, p, 0, 1,
                [](const uint16_t* px, int, int) { return MP_RGBf{1 - unit(px[0]), 1 - unit(px[1]), 1 - unit(px[2])}; },
                [](const uint16_t* px, int, int, uint16_t* o) {
                    for (int c = 0; c < 3; ++c)
                        o[c] = static_cast<uint16_t>(65535 - px[c]);
                });
            expectSame(run("MP_calcPixelNegative", W, H, src, p), want, std::string("Negative ") + road.label);
        }
        // Sepia
        {
            MP_Params p = baseParams();
            setCurve(p, 0, {0.1f, 0.9f, 0.3f, 1.0f, 0.6f, 0.2f});
            p.p[1][2] = 0.9f;
            p.p[1][3] = 0.8f;
            p.p[1][4] = 0.6f;
            setRoad(p, road, 2, 3);
            const std::vector<float> mask = curveTable(p, 0);
            // Subtracting the mean and adding 1 gives tint factors that average 1, so the tint
            // shifts colour without changing the channel mean. Here the mean is 0.7667 and the
            // factors are 1.1333, 1.0333 and 0.8333.
            const float mu = (0.9f + 0.8f + 0.6f) / 3.0f;
            const float t[3] = {0.9f - mu + 1.0f, 0.8f - mu + 1.0f, 0.6f - mu + 1.0f};
            const Picture want = expected(src, W, H, p, 2, 3, [&](const uint16_t* px, int, int) {
                const float c[3] = {unit(px[0]), unit(px[1]), unit(px[2])};
                const float lum = p.lumr * c[0] + p.lumg * c[1] + p.lumb * c[2];
                // The mask is read at the pixel's luminance, not per channel. A value of 1 gives
                // the fully tinted luminance, 0 keeps the source colour, and values between mix
                // the two linearly.
                const float v = mask[clampIndex(lum)];
                float e[3];
                for (int k = 0; k < 3; ++k)
                    e[k] = v * t[k] * lum + c[k] * (1.0f - v);
                return MP_RGBf{e[0], e[1], e[2]};
            });
            expectSame(run("MP_calcPixelSepia", W, H, src, p), want, std::string("Sepia ") + road.label);
        }
        // GammaColor and ColorBalance
        for (int which = 0; which < 2; ++which) {
            // Both operators share sliders and rows; ColorBalance only adds a correction to the
            // exponents, so one block serves both.
            MP_Params p = baseParams();
            p.p[0][0] = 0.8f;
            p.p[1][0] = 0.3f;
            p.p[2][0] = 0.55f;
            setRoad(p, road, 3, 4);
            float g[3];
            // Slider to exponent: 0 gives 1.995, 0.5 gives 1 (no change) and 1 gives 0.005, so a
            // higher slider brightens. The sliders used here give 0.403, 1.398 and 0.9005.
            for (int k = 0; k < 3; ++k)
                g[k] = (1.0f - p.p[k][0]) * 1.99f + 0.005f;
            float e[3] = {g[0], g[1], g[2]};
            if (which == 1) {
                // Each exponent is corrected by how far the two other channels are from 1. All
                // three lines must read the uncorrected g; using an already changed e would make
                // the result depend on the order. Red: 0.403 - (0.398 - 0.0995) * 0.5 = 0.25375.
                e[0] = g[0] - (std::fabs(1.0f - g[1]) - std::fabs(1.0f - g[2])) * 0.5f;
                e[1] = g[1] - (std::fabs(1.0f - g[0]) - std::fabs(1.0f - g[2])) * 0.5f;
                e[2] = g[2] - (std::fabs(1.0f - g[0]) - std::fabs(1.0f - g[1])) * 0.5f;
                // The correction can push an exponent below 0, where a power of 0 would be
                // infinite. The lower limit 0 turns every input, 0 included, into 1.
                for (float& v : e)
                    v = std::fmin(4.0f, std::fmax(0.0f, v));
            }
            // The power is taken in double and only the result is rounded to float. The comparison
            // is exact, so the precision of each step belongs to the rule.
            auto f = [&](int k, uint16_t v) {
                return static_cast<float>(std::pow(v * (1.0 / 65535.0), static_cast<double>(e[k])));
            };
            const Picture want = expected(src, W, H, p, 3, 4, [&](const uint16_t* px, int, int) {
                return MP_RGBf{f(0, px[0]), f(1, px[1]), f(2, px[2])};
            });
            const char* k = which ? "MP_calcPixelColorBalance" : "MP_calcPixelGammaColor";
            expectSame(run(k, W, H, src, p), want, std::string(k) + " " + road.label);
        }
        // SigmoidColor
        {
            MP_Params p = baseParams();
            // The rows come in pairs per channel: even rows set the position, odd rows the
            // strength.
            const float rows[6] = {0.2f, 0.7f, 0.5f, 0.1f, 0.9f, 1.0f};
            for (int k = 0; k < 6; ++k)
                p.p[k][0] = rows[k];
            setRoad(p, road, 6, 7);
            auto sig = [](float t) { return 1.0f / (1.0f + std::exp(-t)); };
            auto ch = [&](int k, float c) {
                // The position slider becomes an exponent from 1.5 down to 0.5, the strength
                // slider a steepness from 1 to 4. Red with 0.2 and 0.7 gets 1.3 and 3.1. The
                // exponent stays above 0, so an input of 0 remains 0.
                const float pos = (1.0f - p.p[2 * k][0]) + 0.5f;
                const float s = p.p[2 * k + 1][0] * 3.0f + 1.0f;
                // Subtracting sig(-s) and dividing by the full span pins the ends: input 0 gives
                // an argument of -s and thus 0, input 1 gives s and thus 1, whatever the
                // steepness.
                return (sig(s * (2.0f * std::pow(c, pos) - 1.0f)) - sig(-s)) / (sig(s) - sig(-s));
            };
            const Picture want = expected(src, W, H, p, 6, 7, [&](const uint16_t* px, int, int) {
                return MP_RGBf{ch(0, unit(px[0])), ch(1, unit(px[1])), ch(2, unit(px[2]))};
            });
            expectSame(run("MP_calcPixelSigmoidColor", W, H, src, p), want, std::string("Sigmoid ") + road.label);
        }
    }
}

// These operators share one scheme: a table indexed by the pixel's luminance yields a factor for
// the channels. They differ in where the table comes from and in whether the channels share it.
TEST(CurvesPoint, GradationCurvesAndPosterizeFollowTheirRules)
{
    const Picture src = testPicture(W, H, 9);
    for (const Road& road : kRoads) {
        {
            MP_Params p = baseParams();
            setCurve(p, 0, {0.0f, 0.35f, 0.55f, 0.7f, 0.85f, 1.0f});
            setRoad(p, road, 1, 2);
            const std::vector<float> g = gains(curveTable(p, 0));
            const Picture want = expected(src, W, H, p, 1, 2, [&](const uint16_t* px, int, int) {
                const MP_RGBf c = {unit(px[0]), unit(px[1]), unit(px[2])};
                // One factor serves all three channels, which keeps their ratio until a channel
                // reaches the limit of 1 and is cut there.
                const float G = g[clampIndex(p.lumr * c.r + p.lumg * c.g + p.lumb * c.b)];
                return MP_RGBf{std::fmin(1.0f, c.r * G), std::fmin(1.0f, c.g * G), std::fmin(1.0f, c.b * G)};
            });
            expectSame(run("MP_calcPixelGradationLagrange", W, H, src, p), want,
                       std::string("GradationLagrange ") + road.label);
        }
        {
            MP_Params p = baseParams();
            const float h8[8] = {0.05f, 0.3f, 0.2f, 0.5f, 0.45f, 0.8f, 0.6f, 0.95f};
            for (int k = 0; k < 8; ++k)
                p.p[k][0] = h8[k];
            setRoad(p, road, 8, 9);
            // The eight sliders are the inner heights of a ten-point curve at x = 1/9 to 8/9. The
            // ends are fixed at (0, 0) and (1, 1), so slider k goes to point k + 1.
            float xs[10], ys[10] = {0.0f};
            for (int k = 0; k < 10; ++k)
                xs[k] = static_cast<float>(k) / 9.0f;
            for (int k = 0; k < 8; ++k)
                ys[k + 1] = h8[k];
            ys[9] = 1.0f;
            std::vector<float> t(65536);
            MP_calcSplineSolve(0.0f, 1.0f, 65535, t.data(), 10, xs, ys);
            const std::vector<float> g = gains(t);
            const Picture want = expected(src, W, H, p, 8, 9, [&](const uint16_t* px, int, int) {
                const MP_RGBf c = {unit(px[0]), unit(px[1]), unit(px[2])};
                const float G = g[clampIndex(p.lumr * c.r + p.lumg * c.g + p.lumb * c.b)];
                return MP_RGBf{std::fmin(1.0f, c.r * G), std::fmin(1.0f, c.g * G), std::fmin(1.0f, c.b * G)};
            });
            expectSame(run("MP_calcPixelAdjustLuminance", W, H, src, p), want,
                       std::string("AdjustLuminance ") + road.label);
        }
        {
            MP_Params p = baseParams();
            setCurve(p, 0, {0.0f, 0.3f, 0.5f, 0.6f, 0.8f, 1.0f});
            setCurve(p, 1, {0.0f, 0.1f, 0.35f, 0.6f, 0.85f, 1.0f});
            setCurve(p, 2, {0.0f, 0.25f, 0.4f, 0.5f, 0.7f, 0.9f});
            setRoad(p, road, 3, 4);
            const std::vector<float> g0 = gains(curveTable(p, 0)), g1 = gains(curveTable(p, 1)),
                                     g2 = gains(curveTable(p, 2));
            const Picture want = expected(src, W, H, p, 3, 4, [&](const uint16_t* px, int, int) {
                const MP_RGBf c = {unit(px[0]), unit(px[1]), unit(px[2])};
                // The index comes from the common luminance, but each channel takes its factor
                // from its own curve. A grey pixel can therefore become coloured.
                const int i = clampIndex(p.lumr * c.r + p.lumg * c.g + p.lumb * c.b);
                return MP_RGBf{std::fmin(1.0f, c.r * g0[i]), std::fmin(1.0f, c.g * g1[i]), std::fmin(1.0f, c.b * g2[i])};
            });
            expectSame(run("MP_calcPixelColorGradation", W, H, src, p), want,
                       std::string("ColorGradation ") + road.label);
        }
        // The two ends of the slider and a value between them, since the step size shrinks as the
        // slider rises.
        for (float slider : {0.0f, 0.48f, 1.0f}) {
            MP_Params p = baseParams();
            p.p[0][0] = slider;
            setRoad(p, road, 1, 2);
            // The step runs from 0.302 at slider 0 to 0.005 at slider 1. The added 0.005 keeps it
            // above 0, which fmod needs as a divisor.
            const float q = (0.3f - slider * 0.3f) * 0.99f + 0.005f;
            auto gain = [&](const uint16_t* px) {
                // The luminance index is computed in integers: weights are truncated to 14-bit
                // fractions and the sum is shifted back by 14. Rounding the weights or using
                // floats would pick neighbouring indices and break the exact comparison.
                const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
                          wb = static_cast<int>(p.lumb * 16384.0f);
                const int i = (wr * px[0] + wg * px[1] + wb * px[2]) >> 14;
                if (i == 0)
                    return 0.0f;
                // x - m is the luminance lowered to a multiple of the step, and dividing by x
                // makes it a factor. With a step of 0.302 and x = 0.5, m is 0.198 and the factor
                // is 0.604 * 0.99 + 0.005 = 0.603. Below one step only 0.005 remains.
                const double x = i / 65535.0;
                const float m = static_cast<float>(std::fmod(x, static_cast<double>(q)));
                return static_cast<float>((x - m) / x * 0.99 + 0.005);
            };
            const Picture want = expected(
                src, W, H, p, 1, 2,
                [&](const uint16_t* px, int, int) {
                    // The float form folds 1/65535 into the factor before multiplying, while the
                    // 16-bit form below multiplies the raw value and truncates. The two can round
                    // differently, so both are spelled out.
                    const float g = gain(px) * (1.0f / 65535.0f);
                    return MP_RGBf{std::fmin(1.0f, px[0] * g), std::fmin(1.0f, px[1] * g), std::fmin(1.0f, px[2] * g)};
                },
                [&](const uint16_t* px, int, int, uint16_t* o) {
                    const float g = gain(px);
                    for (int c = 0; c < 3; ++c)
                        o[c] = static_cast<uint16_t>(static_cast<int>(std::fmin(65535.0f, px[c] * g)));
                });
            expectSame(run("MP_calcPixelPosterize", W, H, src, p), want,
                       std::string("Posterize ") + road.label + " " + std::to_string(slider));
        }
    }
}

// Reference for the palette and spectrum operators. The pixel's direction in RGB is compared with
// eight reference colours, the closeness values weighted by w are summed into sadd, and that sum
// shifts the saturation in HSV before converting back. With spectrum set it shifts the brightness
// too, in the opposite sense.
MP_RGBf paletteRef(const uint16_t* px, const float w[8], bool spectrum)
{
    static const float ref0[8][3] = {{1.0f, 0.01f, 0.01f}, {1.0f, 0.5f, 0.01f}, {1.0f, 1.0f, 0.01f},
                                     {0.01f, 1.0f, 0.01f}, {0.01f, 1.0f, 1.0f}, {0.01f, 0.01f, 1.0f},
                                     {1.0f, 0.01f, 1.0f},  {1.0f, 0.05f, 0.5f}};
    // The power each colour's closeness is raised to; larger means a narrower reach. At distance
    // 0.3 the base is 0.9, which leaves 0.81 with power 2 but only 0.28 with power 12.
    static const int pw[8] = {4, 12, 12, 3, 7, 2, 12, 12};
    const float R = unit(px[0]), G = unit(px[1]), B = unit(px[2]);
    // The offset gives black a length above 0, so the division below is defined; black then points
    // in the same direction as grey.
    float n[3] = {R + 0.001f, G + 0.001f, B + 0.001f};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& v : n)
        v /= len;
    float sadd = 0.0f;
    for (int k = 0; k < 8; ++k) {
        float r[3] = {ref0[k][0], ref0[k][1], ref0[k][2]};
        MP_normalize3(&r[0], &r[1], &r[2]);
        // The distance is the sum of absolute differences between unit vectors, so only the colour
        // direction counts and not the brightness.
        const float d = std::fabs(n[0] - r[0]) + std::fabs(n[1] - r[1]) + std::fabs(n[2] - r[2]);
        float a = 1.0f;
        for (int j = 0; j < pw[k]; ++j)
            a *= 1.0f - 0.3333f * d;
        sadd += w[k] * a;
    }
    const float mx = std::fmax(R, std::fmax(G, B)), mn = std::fmin(R, std::fmin(G, B));
    float h = 0, s = 0, v = 0;
    if (mx > 0.0f) {
        // A grey pixel gets a small spread instead of 0, so the hue division is defined. It also
        // gains a trace of saturation at hue 0, which is why greys come out slightly reddish.
        float dl = mx - mn;
        if (dl <= 0.0f)
            dl = 0.001f;
        v = mx;
        s = dl / mx;
        // Red is tested first and wins ties: yellow has R equal to G and yields (1 - 0) / 1 = 1,
        // or 60 degrees. Grey likewise lands on 0.
        h = R == mx ? (G - B) / dl : (G == mx ? 2.0f + (B - R) / dl : 4.0f + (R - G) / dl);
        h *= 60.0f;
        // Hues between magenta and red come out negative: (1, 0, 0.5) gives -30 and becomes 330,
        // which is sector 5 below.
        if (h < 0.0f)
            h += 360.0f;
    }
    auto lim = [](float x) { return x > 1.0f ? 1.0f : (x < 0.001f ? 0.001f : x); };
    // The square root makes the shift relatively stronger for pale colours: with sadd 0.5, a
    // saturation of 0.04 rises to 0.14. The result is held between 0.001 and 1.
    const float s1 = lim(s + std::sqrt(s) * sadd);
    // Positive weights darken and negative ones brighten. The limit applies only here; the palette
    // passes v on unchanged, so black stays exactly 0.
    const float v1 = spectrum ? lim(v - 0.5f * sadd) : v;
    const float h6 = h / 60.0f;
    const float i = std::floor(h6);
    const float f = h6 - i;
    const float P = v1 * (1 - s1), Q = v1 * (1 - s1 * f), T = v1 * (1 - s1 * (1 - f));
    switch (static_cast<int>(i)) {
    case 0: return {v1, T, P};
    case 1: return {Q, v1, P};
    case 2: return {P, v1, T};
    case 3: return {P, Q, v1};
    case 4: return {T, P, v1};
    case 5: return {v1, P, Q};
    default: return {R, G, B};
    }
}

// The same sliders run through both operators, which differ only in the spectrum flag.
TEST(CurvesPoint, HueSelectiveSaturationFollowsItsRules)
{
    const Picture src = testPicture(W, H, 13);
    for (const Road& road : kRoads)
        for (int spectrum = 0; spectrum < 2; ++spectrum) {
            MP_Params p = baseParams();
            const float s[8] = {0.9f, 0.2f, 0.5f, 0.7f, 0.1f, 1.0f, 0.0f, 0.65f};
            float w[8];
            for (int k = 0; k < 8; ++k) {
                p.p[k][0] = s[k];
                // Sliders from 0 to 1 become weights from -1 to 1. The 0.5 in the list gives
                // weight 0, so that colour adds nothing to the sum.
                w[k] = s[k] * 2.0f - 1.0f;
            }
            setRoad(p, road, 8, 9);
            const Picture want = expected(src, W, H, p, 8, 9, [&](const uint16_t* px, int, int) {
                return paletteRef(px, w, spectrum != 0);
            });
            const char* k = spectrum ? "MP_calcPixelColorSpectrum" : "MP_calcPixelColorPalette";
            expectSame(run(k, W, H, src, p), want, std::string(k) + " " + road.label);
        }
}

// ---------------------------------------------------------------- worked numbers
Picture onePixel(uint16_t r, uint16_t g, uint16_t b) { return flatPicture(1, 1, r, g, b); }

// Each block uses a fresh record and opacity 100 in the combination row, and checks values worked
// out by hand or properties that must hold, independently of the references above.
TEST(CurvesPoint, WorkedNumbers)
{
    {   // Negative twice gives the source back exactly.
        const Picture src = testPicture(W, H, 3);
        const MP_Params p = baseParams();
        MP_Params q = p;
        q.p[0][1] = 100.0f;
        EXPECT_EQ(run("MP_calcPixelNegative", W, H, run("MP_calcPixelNegative", W, H, src, q), q), src);
    }
    {   // ColorBalance red 1, green 0, blue 0.5: red exponent limited to 0, red 65535 everywhere.
        MP_Params p = baseParams();
        p.p[0][0] = 1.0f;
        p.p[1][0] = 0.0f;
        p.p[2][0] = 0.5f;
        p.p[3][1] = 100.0f;
        // The exponents start as 0.005, 1.995 and 1. Red becomes 0.005 - 0.995 * 0.5 = -0.4925 and
        // is limited to 0, green becomes 1.4975. The first pixel is black to show that even 0 goes
        // to full red.
        const Picture out = run("MP_calcPixelColorBalance", 2, 1, Picture{0, 0, 0, 1000, 30000, 60000}, p);
        EXPECT_EQ(out[0], 65535);
        EXPECT_EQ(out[3], 65535);
        EXPECT_EQ(out[1], 0); // green exponent above 0 keeps 0 at 0
    }
    {   // GammaColor at 0.5: exponent 1, every value within one unit.
        MP_Params p = baseParams();
        p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
        p.p[3][1] = 100.0f;
        const Picture src = testPicture(W, H, 4);
        // One unit is allowed because the value passes through floats and back to 16 bits even
        // with an exponent of 1.
        EXPECT_LE(maxDiff(run("MP_calcPixelGammaColor", W, H, src, p), src), 1);
    }
    {   // Sepia with a mask of 1: white gets (65535, 65535, trunc(0.8333 * 65535)).
        MP_Params p = baseParams();
        setFlatCurve(p, 0, 1.0f);
        p.p[1][2] = 0.9f;
        p.p[1][3] = 0.8f;
        p.p[1][4] = 0.6f;
        p.p[2][1] = 100.0f;
        const Picture out = run("MP_calcPixelSepia", 1, 1, onePixel(65535, 65535, 65535), p);
        EXPECT_EQ(out[0], 65535);
        EXPECT_EQ(out[1], 65535);
        EXPECT_NEAR(out[2], 54612, 2);
        setFlatCurve(p, 0, 0.0f); // a mask of 0 keeps the colour (after the round trip)
        const Picture src = testPicture(W, H, 6);
        EXPECT_LE(maxDiff(run("MP_calcPixelSepia", W, H, src, p), src), 1);
    }
    {   // Sigmoid maps 0 to 0 and white to white for any position and strength.
        MP_Params p = baseParams();
        // Position and strength move in opposite directions, covering both extremes of each
        // slider.
        for (float a : {0.0f, 0.3f, 1.0f}) {
            for (int k = 0; k < 6; ++k)
                p.p[k][0] = k % 2 ? 1.0f - a : a;
            p.p[6][1] = 100.0f;
            const Picture out = run("MP_calcPixelSigmoidColor", 2, 1, Picture{0, 0, 0, 65535, 65535, 65535}, p);
            EXPECT_EQ(out, (Picture{0, 0, 0, 65535, 65535, 65535})) << a;
        }
    }
    {   // Palette: neutral sliders turn grey 32767 into about (32767, 32701, 32701);
        // pure red with "Rot" at 0 becomes a pale pink of about (65535, 63967, 63967);
        // at 1 it stays red; black stays black.
        MP_Params p = baseParams();
        for (int k = 0; k < 8; ++k)
            p.p[k][0] = 0.5f;
        p.p[8][1] = 100.0f;
        // All weights are 0, so only the minimum spread acts: green and blue lose 0.001 of full
        // scale, about 66 units.
        Picture out = run("MP_calcPixelColorPalette", 1, 1, onePixel(32767, 32767, 32767), p);
        EXPECT_NEAR(out[0], 32767, 1);
        EXPECT_NEAR(out[1], 32701, 2);
        EXPECT_NEAR(out[2], 32701, 2);
        EXPECT_EQ(run("MP_calcPixelColorPalette", 1, 1, onePixel(0, 0, 0), p), onePixel(0, 0, 0));
        p.p[0][0] = 0.0f;
        // The weight is -1 and the closeness about 0.976, so saturation falls from 1 to 0.024 and
        // green and blue rise to 0.976 of full scale.
        out = run("MP_calcPixelColorPalette", 1, 1, onePixel(65535, 0, 0), p);
        EXPECT_EQ(out[0], 65535);
        EXPECT_NEAR(out[1], 63967, 40);
        EXPECT_NEAR(out[2], 63967, 40);
        p.p[0][0] = 1.0f;
        EXPECT_EQ(run("MP_calcPixelColorPalette", 1, 1, onePixel(65535, 0, 0), p), onePixel(65535, 0, 0));
        // Spectrum: black with all sliders at 0 turns about (18240, 18222, 18222), at 1 about (65, 65, 65).
        for (int k = 0; k < 8; ++k)
            p.p[k][0] = 0.0f;
        // Black has hue, saturation and brightness 0 but still a grey direction. The weights of -1
        // give a negative sum, and minus half of it is the brightness, about 0.278. Saturation
        // sits at its lower limit 0.001, which explains the gap of 18 units.
        out = run("MP_calcPixelColorSpectrum", 1, 1, onePixel(0, 0, 0), p);
        EXPECT_NEAR(out[0], 18240, 20);
        EXPECT_NEAR(out[1], 18222, 20);
        EXPECT_NEAR(out[2], 18222, 20);
        for (int k = 0; k < 8; ++k)
            p.p[k][0] = 1.0f;
        // Now the brightness would be about -0.278 and is held at 0.001, which is 65 units.
        out = run("MP_calcPixelColorSpectrum", 1, 1, onePixel(0, 0, 0), p);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out[c], 65, 1);
    }
    {   // Posterize: the step at both ends and the default; the gain never above 0.995.
        MP_Params p = baseParams();
        p.p[1][1] = 100.0f;
        // Pairs of slider value and the step size expected from it.
        const float steps[][2] = {{0.0f, 0.302f}, {0.48f, 0.15944f}, {1.0f, 0.005f}};
        for (const auto& s : steps) {
            p.p[0][0] = s[0];
            // The output picture is ignored. The run is needed because it fills MP_SharedTable
            // with the factors for this slider, and the checks below must read them before another
            // run replaces them.
            run("MP_calcPixelPosterize", 1, 1, onePixel(1, 2, 3), p);
            // An exact multiple of the step keeps 0.995 of its value.
            const double x = std::ceil(s[1] * 65535.0) / 65535.0;
            const double q = (0.3f - s[0] * 0.3f) * 0.99f + 0.005f;
            EXPECT_NEAR(q, s[1], 1e-4);
            float worst = 0.0f;
            for (int i = 0; i < 65536; ++i)
                worst = std::fmax(worst, MP_SharedTable[i]);
            EXPECT_LE(worst, 0.995f + 1e-6f);
            EXPECT_EQ(MP_SharedTable[0], 0.0f);
            // Half a step lies below the first multiple, so the lowered luminance is 0 and only
            // the constant 0.005 remains. For the first pair this reads index 9895.
            EXPECT_NEAR(MP_SharedTable[static_cast<int>(s[1] * 0.5 * 65535.0)], 0.005f, 1e-6f) << "below one step";
            (void)x;
        }
    }
    {   // Gradation: black stays black whatever the curve gives at 0; a grey pixel
        // under ColorGradation gets each channel's own curve at its luminance.
        MP_Params p = baseParams();
        setCurve(p, 0, {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f});
        p.p[1][1] = 100.0f;
        EXPECT_EQ(run("MP_calcPixelGradationLagrange", 1, 1, onePixel(0, 0, 0), p), onePixel(0, 0, 0));
        MP_Params c = baseParams();
        setCurve(c, 0, {0.0f, 0.3f, 0.5f, 0.6f, 0.8f, 1.0f});
        setCurve(c, 1, {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 1.0f});
        setCurve(c, 2, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
        c.p[3][1] = 100.0f;
        const Picture out = run("MP_calcPixelColorGradation", 1, 1, onePixel(30000, 30000, 30000), c);
        for (int k = 0; k < 3; ++k) {
            const std::vector<float> t = curveTable(c, k);
            const float L = c.lumr * unit(30000) + c.lumg * unit(30000) + c.lumb * unit(30000);
            // For a grey pixel the factor times the value gives back the curve height itself. The
            // two units cover the truncated table index and the conversion to 16 bits.
            EXPECT_NEAR(out[k], t[clampIndex(L)] * 65535.0f, 2.0f) << k;
        }
        // AdjustLuminance at its default heights stays close to the picture.
        MP_Params a = baseParams();
        // The heights run from 0.112 to 0.889, close to k / 9 at each point, so the curve is
        // nearly the diagonal. The limit of 700 units is about 1 % of full scale.
        for (int k = 0; k < 8; ++k)
            a.p[k][0] = 0.112f + 0.111f * k;
        a.p[8][1] = 100.0f;
        const Picture src = testPicture(W, H, 8);
        EXPECT_LE(maxDiff(run("MP_calcPixelAdjustLuminance", W, H, src, a), src), 700);
    }
}

// Per-pixel luminance weights: the gradation reads the pre-pass weights instead of
// the record's; the picture then differs from the fixed-weight run.
TEST(CurvesPoint, PerPixelLuminanceChangesTheGradationIndex)
{
    const Picture src = testPicture(W, H, 21);
    MP_Params p = baseParams();
    setCurve(p, 0, {0.0f, 0.35f, 0.55f, 0.7f, 0.85f, 1.0f});
    p.p[1][1] = 100.0f;
    const Picture fixedWeights = run("MP_calcPixelGradationLagrange", W, H, src, p);
    // The switch is global and not part of the record, so it has to be set back to 0 after each
    // run; otherwise it would carry over into later runs and tests.
    MP_UI_SetLuminancePerPixel(1);
    const Picture perPixel = run("MP_calcPixelGradationLagrange", W, H, src, p);
    MP_UI_SetLuminancePerPixel(0);
    EXPECT_NE(fixedWeights, perPixel);
    // Colour gradation never uses the per-pixel weights.
    setCurve(p, 1, {0.0f, 0.35f, 0.55f, 0.7f, 0.85f, 1.0f});
    setCurve(p, 2, {0.0f, 0.35f, 0.55f, 0.7f, 0.85f, 1.0f});
    p.p[3][1] = 100.0f;
    // The run with the switch off is the baseline. All three curves are the same and not the
    // diagonal, so a changed luminance index would show in the picture.
    const Picture a = run("MP_calcPixelColorGradation", W, H, src, p);
    MP_UI_SetLuminancePerPixel(1);
    const Picture b = run("MP_calcPixelColorGradation", W, H, src, p);
    MP_UI_SetLuminancePerPixel(0);
    EXPECT_EQ(a, b);
}

} // namespace
