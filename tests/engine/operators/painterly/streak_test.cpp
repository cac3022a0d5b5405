// The streak engine's shared steps against their rules written out: derived values,
// weight tables, the gradient field, the reduced copy, random vectors, pre-scaling,
// turning, the accumulator, glow normalisation, the tracing split and timing lines.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/painterly/streak.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <cmath>
#include <regex>
#include <string>

using namespace pttest;

namespace {

// The rule of the gradient field written out for pixel (x, y).
void gradientRule(int w, int h, const Picture& pic, const MP_Params& p, int r, int x, int y, uint16_t out[3])
{
    // The weights are truncated to fixed point with 14 fractional bits, so a plane value is a
    // whole 16-bit code divided by 65535. The centre luminance A below is computed in float
    // without that truncation, which is why even a flat picture leaves small differences between
    // the two.
    auto plane = [&](int xx, int yy) {
        const uint16_t* s = &pic[(static_cast<size_t>(yy) * w + xx) * 3];
        const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
                  wb = static_cast<int>(p.lumb * 16384.0f);
        return static_cast<float>((s[0] * wr + s[1] * wg + s[2] * wb) >> 14) * (1.0f / 65535.0f);
    };
    // The weight is odd in k and falls with distance: for r = 25 it is 6.25 at k = 3, -6.25 at k =
    // -3 and 0 at the centre. Over a symmetric window equal differences therefore cancel, and the
    // pixel itself adds nothing to the slope.
    auto T1 = [&](int k) { return MP_signf(static_cast<float>(k)) * static_cast<float>(r) / (std::fabs(static_cast<float>(k)) + 1.0f); };
    auto T2 = [&](int k) { return std::fabs(T1(k)); };
    const uint16_t* s = &pic[(static_cast<size_t>(y) * w + x) * 3];
    const float A = p.lumb * static_cast<float>(s[2]) / 65535.0f + p.lumg * static_cast<float>(s[1]) / 65535.0f +
                    p.lumr * static_cast<float>(s[0]) / 65535.0f;
    float sx = 0, nx = 0, sy = 0, ny = 0, total = 0;
    int count = 0;
    // The window is cut at the picture's edge instead of repeating border pixels. Near a border it
    // becomes one-sided, so the sums of absolute weights are gathered along with it and count just
    // the samples really used.
    for (int j = std::max(-r, -y); j <= std::min(r, h - 1 - y); ++j) {
        // The half width of row j sits at index 500 + j. A negative width makes the inner loop run
        // zero times, so the row adds neither to the sums nor to the sample count.
        const int l = p.lx[500 + j];
        float F = 0;
        int c = 0;
        for (int k = std::max(-l, -x); k <= std::min(l, w - 1 - x); ++k) {
            const float d = A - plane(x + k, y + j);
            sx += T1(k) * d;
            nx += T2(k);
            F += d;
            ++c;
        }
        total += F;
        count += c;
        // Vertical weights depend on the row alone, so the row's summed difference is weighted
        // once instead of per sample. The norm must then count the weight c times, once for each
        // sample in the row.
        sy += F * T1(j);
        ny += static_cast<float>(c) * T2(j);
    }
    // Dividing by the weight sum makes the slope independent of radius and clipping. If no
    // neighbour was sampled the norm is 0 and so is the sum, which leaves the slope 0 and its code
    // in the middle.
    const float gx = nx > 0 ? 10.0f * sx / nx : sx;
    const float gy = ny > 0 ? 10.0f * sy / ny : sy;
    // This division needs at least one sample. The test that makes all row widths negative
    // compares the field with the middle code directly and does not call this rule.
    const float mean = total / static_cast<float>(count);
    // Codes are clamped to 0..1 and truncated, not rounded: a zero slope gives 0.5 * 65535 =
    // 32767.5 and is stored as 32767, the middle code the tests below look for.
    auto q = [](float v) { return static_cast<uint16_t>(static_cast<int>(clamp01(v) * 65535.0f)); };
    out[0] = q(gx + 0.5f);
    // The mean difference is taken relative to the centre's own luminance, so the same step counts
    // for more in a dark place. The added 0.001 keeps the quotient finite on black.
    out[1] = q(0.5f * mean / (A + 0.001f) + 0.5f);
    out[2] = q(gy + 0.5f);
}

// Runs the steps in the order they depend on each other: the luminance plane and the weight tables
// for r must exist before the field is made. The row widths in p.lx are the caller's job, so that
// tests can alter them first. The 0xBEEF fill makes a code that was not written stand out.
Picture gradientOf(int w, int h, const Picture& pic, MP_Params& p, int r)
{
    std::vector<float> plane(static_cast<size_t>(w) * h);
    Picture field(pic.size(), 0xBEEF);
    streak::fillLuminancePlane(w, h, pic.data(), plane.data(), p);
    MP_calcStreakGradientTables(r);
    streak::makeGradientField(w, h, pic.data(), plane.data(), field.data(), r, &p);
    return field;
}

// Sets the thread count for one scope. The destructor goes back to 8 even when an ASSERT leaves
// the test early, so later tests do not inherit a count of 1 or 3.
struct Threads {
    explicit Threads(int n) { MP_UI_Init("./textures/", n); }
    ~Threads() { MP_UI_Init("./textures/", 8); }
};

} // namespace

TEST(StreakEngine, DerivedValues)
{
    MP_Params p = baseParams();
    // Radius: trunc(ukm * (psf * 25)), at least 1 and at most the tables' reach.
    struct {
        // Worked cases: 1 * (0.5 * 25) = 12.5 truncates to 12, 0.03 * 25 = 0.75 truncates to 0 and
        // is raised to 1, and 100 * 250 = 25000 is cut to 500. A negative scale also ends at 1.
        float ukm, psf;
        int r;
    } radii[] = {{1, 1, 25}, {1, 0.5f, 12}, {1, 0.03f, 1}, {0.01f, 1, 1}, {4, 2, 200}, {100, 10, 500}, {1, -1, 1}};
    for (auto c : radii) {
        p.unit_kernel_multiplier = c.ukm;
        p.previewscalingfactor = c.psf;
        EXPECT_EQ(streak::gradientRadius(p), c.r) << c.ukm << " " << c.psf;
    }
    p.previewscalingfactor = 1.0f;
    EXPECT_EQ(streak::smoothingRadius(p, 0.4f), 10);
    EXPECT_EQ(streak::smoothingRadius(p, 0.0f), 0);
    EXPECT_EQ(streak::smoothingRadius(p, 1e9f), 500);
    EXPECT_EQ(streak::smoothingRadius(p, -3.0f), 0);
    // A quarter of the scale halves the radius, from 10 to 5, as a square-root law gives. Scaling
    // in proportion, as the gradient radius does, would give 2.
    p.previewscalingfactor = 0.25f;
    EXPECT_EQ(streak::smoothingRadius(p, 0.4f), 5);

    EXPECT_FLOAT_EQ(streak::decay(0.5f, 1.0f), 0.989f + 0.01f * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(streak::glowStart(0.35f, 1.0f), 0.35f * 2.0f * 0.006f + 0.001f);
    // Decay steps until the intensity falls below 0.0001, bounded by the cap.
    EXPECT_EQ(streak::maxSteps(0.00005f, 0.99f, 5000), 0);
    // An intensity of exactly 0.0001 still earns a step because the walk stops below that value,
    // not at it: one step is counted, the next intensity is 0.00005 and the walk ends.
    EXPECT_EQ(streak::maxSteps(0.0001f, 0.5f, 5000), 1);
    EXPECT_EQ(streak::maxSteps(0.0004f, 0.5f, 5000), 3); // 0.0004, 0.0002, 0.0001
    EXPECT_EQ(streak::maxSteps(0.01f, 1.001f, 77), 77);   // growing intensity stops at the cap
    const MP_RGBf c = streak::unitColour(3.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(c.r, 0.6f);
    EXPECT_FLOAT_EQ(c.b, 0.8f);
    // The squared length has a floor of 0.001, so black is divided by about 0.0316 instead of by
    // zero and stays 0. The dim colour below has a squared length of 0.0001 and comes out near
    // 0.316, not at unit length.
    const MP_RGBf black = streak::unitColour(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(black.r, 0.0f);
    const MP_RGBf dim = streak::unitColour(0.01f, 0.0f, 0.0f); // below the floor of c.c
    EXPECT_FLOAT_EQ(dim.r, 0.01f / std::sqrt(0.001f));
    // Fixed point: 100.0 falls in cell 99 (scale 32767, shift 15).
    EXPECT_EQ(streak::cellOf(streak::toFixed(100.0f)), 99);
    // The cell must be rounded down, not toward zero: -0.25 becomes about -8191 in fixed point and
    // shifts to -1. Truncation would give cell 0 and place a point left of the picture inside it.
    EXPECT_EQ(streak::cellOf(streak::toFixed(-0.25f)), -1);
    // The limit applies to each side by itself: 32766 is still accepted for both sides together,
    // while a single side of 32767 is refused even when the other is 2.
    EXPECT_TRUE(streak::fixedPoint(32766, 32766));
    EXPECT_FALSE(streak::fixedPoint(32767, 2));
    // Casting a NaN or a float beyond the int range is undefined in C++, so such values have to be
    // settled before the cast: NaN becomes 0 and large values stop at 1073741824, which is 2 to
    // the power 30. Ordinary values truncate toward zero.
    EXPECT_EQ(streak::truncBounded(std::nanf("")), 0);
    EXPECT_EQ(streak::truncBounded(-2.7f), -2);
    EXPECT_EQ(streak::truncBounded(1e20f), 1073741824);
}

TEST(StreakEngine, WeightTables)
{
    MP_calcStreakGradientTables(1);
    // The job's table pointers point at the middle entry, not at the start of the arrays, so a
    // signed offset can be used as the index directly. The global arrays checked further down need
    // MP_STREAK_WEIGHT_REACH added instead.
    const auto* T1 = static_cast<const float*>(g_CalcJob.tables[0]);
    const auto* T2 = static_cast<const float*>(g_CalcJob.tables[1]);
    EXPECT_EQ(T1[-1], -0.5f);
    EXPECT_EQ(T1[0], 0.0f);
    EXPECT_EQ(T1[1], 0.5f);
    EXPECT_EQ(T2[-1], 0.5f);
    MP_calcStreakGradientTables(25);
    // The tables are filled over their whole reach whatever the radius is: with r = 25 the entry
    // at k = 500 still holds 25 / 501, about 0.05. Rows wider than the radius depend on those
    // outer entries.
    for (int k : {-500, -25, -3, 0, 7, 25, 500}) {
        const float t1 = MP_signf(static_cast<float>(k)) * 25.0f / (std::fabs(static_cast<float>(k)) + 1.0f);
        EXPECT_EQ(MP_StreakGradientWeights[k + MP_STREAK_WEIGHT_REACH], t1) << k;
        EXPECT_EQ(MP_StreakGradientAbsWeights[k + MP_STREAK_WEIGHT_REACH], std::fabs(t1)) << k;
    }
}

TEST(StreakEngine, GradientFieldFollowsTheRule)
{
    MP_Params p = baseParams();
    // 1 x 1: no neighbour to slope towards, so the slope codes are the middle; the
    // contrast code differs from it only by the plane's fixed-point rounding.
    {
        const Picture one = flat(1, 1, 40000, 20000, 9000);
        MP_calcKernelWidths(3, &p);
        const Picture f = gradientOf(1, 1, one, p, 3);
        EXPECT_EQ(f[0], 32767);
        EXPECT_NEAR(f[1], 32767, 5);
        EXPECT_EQ(f[2], 32767);
    }
    // A flat picture: the contrast codes stay within a few steps of the middle (far
    // below a seed's threshold of 0.005); the slopes too, away from the border, where
    // the one-sided windows turn the rounding into a small slope.
    {
        const int w = 23, h = 17, r = 4;
        MP_calcKernelWidths(r, &p);
        const Picture f = gradientOf(w, h, flat(w, h, 30000, 41000, 12345), p, r);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                EXPECT_NEAR(f[i + 1], 32767, 5);
                // This turns the code back into a contrast between 0 and 1. Five codes away from
                // the middle come to at most about 0.00017, far under 0.005, so rounding noise on
                // a flat area cannot pass for contrast.
                EXPECT_LT(std::fabs(static_cast<float>(f[i + 1]) / 65535.0f - 0.5f) * 2.0f, 0.005f);
                const bool inner = x >= r && y >= r && x < w - r && y < h - r;
                EXPECT_NEAR(f[i], 32767, inner ? 3 : 100);
                EXPECT_NEAR(f[i + 2], 32767, inner ? 3 : 100);
            }
    }
    // A textured picture, several radii, and kernel widths wider than the radius or
    // negative (rows without samples): every code as the rule gives it.
    const int w = 31, h = 22;
    const Picture pic = picture(w, h, 5);
    for (int r : {1, 2, 5}) {
        for (int widths : {0, 1, 2}) {
            // The widths are computed afresh on each pass because the variants below write into
            // p.lx, and their changes would otherwise carry over into the next case.
            MP_calcKernelWidths(r, &p);
            if (widths == 1)
                for (int j = -r; j <= r; ++j)
                    p.lx[500 + j] = static_cast<int16_t>(r + 3);
            if (widths == 2)
                p.lx[500 + r] = -1;
            const Picture f = gradientOf(w, h, pic, p, r);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint16_t e[3];
                    gradientRule(w, h, pic, p, r, x, y, e);
                    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                    // The codes are compared exactly, so the field depends on the order of its
                    // float additions as well as on the formula. Regrouping the sums, for example
                    // for vector code, can move a value across a truncation step and fail here by
                    // one code.
                    ASSERT_EQ(f[i], e[0]) << r << " " << widths << " at " << x << "," << y;
                    ASSERT_EQ(f[i + 1], e[1]) << r << " " << widths << " at " << x << "," << y;
                    ASSERT_EQ(f[i + 2], e[2]) << r << " " << widths << " at " << x << "," << y;
                }
        }
    }
    // Widths far beyond the tables (a record from elsewhere) read nothing outside.
    MP_calcKernelWidths(2, &p);
    for (int j = -2; j <= 2; ++j)
        p.lx[500 + j] = 32000;
    const Picture wide = gradientOf(w, h, pic, p, 2);
    EXPECT_EQ(wide.size(), pic.size());
    // Every row width negative: no sample anywhere, no contrast, no slope.
    for (int j = -2; j <= 2; ++j)
        p.lx[500 + j] = -1;
    // With no samples the mean would be 0 divided by 0. The field has to answer with the middle
    // code in all three channels instead of letting a NaN reach the integer cast.
    const Picture none = gradientOf(w, h, pic, p, 2);
    for (uint16_t v : none)
        EXPECT_EQ(v, 32767);
}

TEST(StreakEngine, SmoothingBlursOnlyTheSlopes)
{
    MP_Params p = baseParams();
    const int w = 40, h = 30;
    MP_calcKernelWidths(3, &p);
    const Picture f = gradientOf(w, h, picture(w, h, 9), p, 3);
    Picture s0 = f, s2 = f;
    streak::smoothGradientField(0, w, h, s0.data());
    EXPECT_EQ(s0, f);
    streak::smoothGradientField(2, w, h, s2.data());
    Picture ref = f;
    ASSERT_EQ(MP_calcBoxBlurVector48MT(10, 5, w, h, ref.data(), ref.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(s2, ref);
    // Index 1 of each triple is the contrast code. It has to pass through the blur untouched,
    // since only the slopes at indices 0 and 2 are smoothed.
    for (size_t i = 1; i < f.size(); i += 3)
        ASSERT_EQ(s2[i], f[i]);
    // Guards the comparison with the reference: if the blur did nothing at all, both pictures
    // would still be equal to each other, and this line would catch it.
    EXPECT_NE(s2, f);
}

// The reduced copy is the local-contrast operator with the lowering rows, and it
// reports no progress and leaves the caller's record alone.
TEST(StreakEngine, ReducedCopyIsTheLoweredLocalContrast)
{
    const int w = 48, h = 36;
    const Picture src = picture(w, h, 3);
    MP_Params p = baseParams();
    // These rows are set to values that differ from the lowering ones on purpose. If the reduction
    // let any of them through to the local-contrast operator, the result would no longer match the
    // reference, which overwrites rows 0 to 3 and clears row 4.
    p.p[0][0] = 0.7f; // the streak operator's own rows
    p.p[1][0] = 0.9f;
    p.p[4][0] = 1.0f;
    p.p[4][1] = 0.5f;
    MP_calcKernelWidths(25, &p);
    const MP_Params before = p;

    MP_Params ref = p;
    ref.p[0][0] = 0.2f;
    ref.p[1][0] = 0.0f;
    curve(ref, 2, {1, 1, 1, 1, 1, 1});
    ref.p[3][0] = 0.0f;
    ref.p[3][1] = 100.0f;
    clearRow(ref, 4);
    Picture expect(src.size());
    ASSERT_EQ(MP_calcPixelLocalContrast(w, h, src.data(), expect.data(), 6, 6, &ref), MP_SUCCESS);

    ProgressLog log;
    // An active progress id and a full span are set so that a report from the inner operator would
    // land in the log. The log staying empty then shows silence, not just a disabled channel.
    g_ProgressId = 7;
    g_ProgressOffset = 0.0f;
    g_ProgressSpan = 1.0f;
    // With the per-pixel luminance option on, the plain luminance is used all the same.
    MP_UI_SetLuminancePerPixel(1);
    Picture got(src.size(), 1);
    EXPECT_EQ(streak::reduceLocalContrast(w, h, src.data(), got.data(), p), MP_SUCCESS);
    // The reference was made with the option off, so a matching result shows it had no influence.
    // The caller must still find it switched on afterwards.
    EXPECT_EQ(MP_UI_GetLuminancePerPixel(), 1);
    MP_UI_SetLuminancePerPixel(0);
    g_ProgressId = -1;
    EXPECT_EQ(got, expect);
    EXPECT_TRUE(ProgressLog::values().empty());
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    // The contrast is lowered: the picture's spread shrinks.
    double ds = 0, dg = 0;
    // Sums the absolute differences between the same channel of neighbouring pixels, hence the
    // distance of 3. The jumps from one row's end to the next row's start are included, but
    // equally for both pictures, so the comparison stays fair.
    for (size_t i = 3; i < src.size(); ++i) {
        ds += std::abs(static_cast<int>(src[i]) - static_cast<int>(src[i - 3]));
        dg += std::abs(static_cast<int>(got[i]) - static_cast<int>(got[i - 3]));
    }
    EXPECT_LT(dg, ds);
}

TEST(StreakEngine, RandomVectorsRepeatFromTheFixedSeed)
{
    const int w = 7, h = 5;
    std::vector<int16_t> a(w * h * 2), b(w * h * 2);
    // Two different seeds are set before the two calls. Equal results show that the filler starts
    // from its own seed and ignores the one the user has chosen.
    MP_UI_SetRandomSeed(99);
    streak::fillRandomVectors(a.data(), w, h);
    MP_UI_SetRandomSeed(12345);
    streak::fillRandomVectors(b.data(), w, h);
    EXPECT_EQ(a, b);
    MP_UI_SetRandomSeed(0x12345678);
    for (size_t i = 0; i < a.size(); ++i) {
        // Replays the generator from the fixed seed, one draw per component in memory order, so
        // changing the order or splitting the fill among threads would show. Twice a whole number
        // minus 32767 is odd: 16383 gives -1 and 16384 gives 1, so no component is zero.
        ASSERT_EQ(a[i], MP_Random() * 2 - 32767) << i;
        ASSERT_NE(a[i] % 2, 0);
    }
}

TEST(StreakEngine, PrescalingOfTheSlopeCodes)
{
    const int w = 4, h = 2;
    Picture f(w * h * 3);
    // The eight codes cover both ends and both sides of the middle, one for each pixel of the 4 x
    // 2 field. The third channel runs through them backwards, so mixing up the two slope channels
    // would be noticed.
    const uint16_t codes[] = {0, 1, 16000, 32767, 32768, 40000, 65534, 65535};
    for (int i = 0; i < w * h; ++i) {
        f[3 * i] = codes[i];
        f[3 * i + 1] = 777;
        f[3 * i + 2] = codes[w * h - 1 - i];
    }
    for (auto fk : {std::array<float, 3>{1.0f, 1.0f, 0.0f}, std::array<float, 3>{0.06f, -0.5f, 0.15f},
                    std::array<float, 3>{2.0f, 1.0f, -0.15f}}) {
        Picture g = f;
        streak::prescaleGradient(g.data(), w, h, fk[0], fk[1], fk[2]);
        for (int i = 0; i < w * h; ++i) {
            auto rule = [](uint16_t q, float fac, float off) {
                // With factor 1 and no offset, code 65535 gives -16383.75, truncated to -16383,
                // and is stored as 32769 + 16383 = 49152; code 0 is stored as 16386. The offset
                // applies to the third channel alone: 0.15 moves a middle code down by 4915 to
                // 27854.
                const float v = (static_cast<float>(q - 32767) * fac * (1.0f / 65535.0f) - off) * -32767.0f;
                return static_cast<uint16_t>(32769 - static_cast<int>(v));
            };
            EXPECT_EQ(g[3 * i], rule(f[3 * i], fk[0], 0.0f)) << i;
            EXPECT_EQ(g[3 * i + 1], 777);
            EXPECT_EQ(g[3 * i + 2], rule(f[3 * i + 2], fk[1], fk[2])) << i;
        }
    }
    // The middle code carries +2: a fixed-point tracer's increment is never zero.
    Picture mid = flat(1, 1, 32767, 0, 32767);
    streak::prescaleGradient(mid.data(), 1, 1, 0.3f, 0.3f);
    EXPECT_EQ(mid[0], 32769);
    EXPECT_EQ(mid[2], 32769);
}

TEST(StreakEngine, TurningIsTheTransposition)
{
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{37, 70}, std::pair{130, 3}}) {
        const Picture src = picture(w, h, 11);
        Picture turned(src.size()), back(src.size());
        // The turned picture is h wide and w high: column x of the source becomes row x, so pixel
        // (x, y) is found at x * h + y.
        streak::transpose48(src.data(), turned.data(), w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(turned[(static_cast<size_t>(x) * h + y) * 3 + c], src[(static_cast<size_t>(y) * w + x) * 3 + c]);
        Picture inPlace = src, scratch(src.size());
        streak::turnInPlace48(inPlace.data(), scratch.data(), w, h);
        EXPECT_EQ(inPlace, turned);
        // Turning back needs the sides swapped, because the buffer now holds a picture that is h
        // wide and w high. Scratch must hold a full picture; the result ends up in the first
        // buffer both times.
        streak::turnInPlace48(inPlace.data(), scratch.data(), h, w);
        EXPECT_EQ(inPlace, src);
    }
}

TEST(StreakEngine, AccumulatorKeepsEveryDepositInAnyOrder)
{
    // Many tasks adding into few cells: the sums are exact whatever the order.
    streak::Accumulator acc;
    ASSERT_TRUE(acc.allocate(5, 3));
    struct Job {
        streak::Accumulator* acc;
    } job{&acc};
    auto worker = [](TaskFuncParams t) {
        const auto& j = streak::tracingJob<Job>(t);
        for (int i = 0; i < 1000; ++i)
            j.acc->add3(static_cast<size_t>(i % 5), 0.001f * static_cast<float>(t.w[MP_TW_SLICE] + 1), 0.25f, -0.5f);
    };
    MP_Params p = baseParams();
    // One row makes a single chunk, so the worker runs once on each thread. Each run spreads 1000
    // deposits over 5 cells, 200 per cell, which gives 200 * 0.25 = 50 and 200 * -0.5 = -100 per
    // thread in the second and third channels.
    streak::runTracing(worker, &job, &p, 1, 1, 8);
    float* v = acc.toFloat();
    const int n = mpf::threadCount();
    double sumR = 0;
    // Each deposit is truncated to 32 fractional bits before it is added, so the expected sum is
    // built from truncated values too. Whole-number addition does not depend on order, which float
    // addition could not promise across threads.
    for (int j = 0; j < n; ++j)
        sumR += 200.0 * (static_cast<double>(static_cast<int64_t>(0.001f * static_cast<float>(j + 1) * 4294967296.0)) / 4294967296.0);
    for (int c = 0; c < 5; ++c) {
        EXPECT_NEAR(v[3 * c], sumR, 1e-6);
        EXPECT_EQ(v[3 * c + 1], 50.0f * static_cast<float>(n));
        EXPECT_EQ(v[3 * c + 2], -100.0f * static_cast<float>(n));
    }
    // The conversion where the values lie, for sizes around the rounds' ends and one
    // large enough for the parallel rounds.
    for (size_t count : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{64}, size_t{65}, size_t{300001}}) {
        // Float i takes bytes 4i to 4i + 3, sum i bytes 8i to 8i + 7. Writing float i thus
        // destroys part of sum i / 2, which must have been converted by then: float 5 lies on the
        // upper half of sum 2. This limits how much can be converted in parallel at once.
        streak::Accumulator a;
        ASSERT_TRUE(a.allocate(count, 1));
        for (size_t i = 0; i < count; ++i)
            a.add(i, static_cast<float>(i % 1000) * 0.5f + 0.25f);
        const float* f = a.toFloat();
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(f[i], static_cast<float>(i % 1000) * 0.5f + 0.25f) << count << " " << i;
    }
    // Deposits gathered per cell give the same sums as deposits added one by one,
    // also when saturated values wrap around.
    {
        streak::Accumulator one, gathered;
        ASSERT_TRUE(one.allocate(4, 3));
        ASSERT_TRUE(gathered.allocate(4, 3));
        // Cell 0 comes back after cells 2 and 1, so a gathered run has to be added to what the
        // cell already holds instead of replacing it. Cell 3 comes last and has no later change of
        // cell to hand its deposits over.
        const size_t cells[] = {0, 0, 0, 2, 2, 1, 0, 3, 3, 3, 3};
        const float vals[] = {0.3f, 1e30f, 1e30f, -0.7f, 0.001f, 5.0f, 1e-9f, -1e30f, -1e30f, 2.5f, 0.25f};
        {
            // The inner scope ends the run before the sums are read, so that the deposits still
            // gathered for the last cell reach the accumulator before toFloat converts it.
            streak::CellRun3 run(gathered);
            for (size_t i = 0; i < std::size(cells); ++i) {
                one.add3(cells[i], vals[i], -vals[i], 0.5f * vals[i]);
                run.add(cells[i], vals[i], -vals[i], 0.5f * vals[i]);
            }
        }
        const float* a = one.toFloat();
        const float* b = gathered.toFloat();
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(a[i], b[i]) << i;
    }
    // Saturation instead of overflow for values beyond any glow.
    EXPECT_EQ(streak::Accumulator::fixed(1e30f), static_cast<int64_t>(4.6e18));
    EXPECT_EQ(streak::Accumulator::fixed(std::nanf("")), 0);
    // No memory: false, nothing held.
    streak::AllocFn old = streak::g_StreakMalloc;
    // The allocator is a global hook, so it has to be put back before the next test. The checks in
    // between are EXPECTs, which carry on after a failure, so the restoring line is reached either
    // way.
    streak::g_StreakMalloc = [](size_t) -> void* { return nullptr; };
    streak::Accumulator none;
    EXPECT_FALSE(none.allocate(10, 3));
    EXPECT_TRUE(none.empty());
    streak::g_StreakMalloc = old;
}

TEST(StreakEngine, ClearingInSlicesReachesEveryByte)
{
    for (size_t bytes : {size_t{7}, size_t{1048575}, size_t{1048579}, size_t{3000001}}) {
        std::vector<unsigned char> b(bytes + 8, 0xAB);
        // Clearing starts one byte into the vector, so the start is unaligned, and the bytes
        // directly before and after the range must keep 0xAB. Two of the sizes lie just under and
        // just over 1048576, where a slice count could go wrong.
        streak::clearBuffer(b.data() + 1, bytes);
        EXPECT_EQ(b[0], 0xAB);
        for (size_t i = 1; i <= bytes; ++i)
            ASSERT_EQ(b[i], 0) << bytes << " " << i;
        EXPECT_EQ(b[bytes + 1], 0xAB);
    }
}

TEST(StreakEngine, GlowNormalisation)
{
    std::vector<float> v = {0.0f, 1.5f, 6.0f, 3.0f, 0.5f};
    const float q = streak::normaliseGlow(v.data(), v.size(), 3.19f);
    EXPECT_FLOAT_EQ(q, 3.19f / 6.0f);
    EXPECT_FLOAT_EQ(v[2], 3.19f);
    EXPECT_FLOAT_EQ(v[1], 1.5f * (3.19f / 6.0f));
    // Nothing deposited: unchanged, and the factor is the maximum 0.
    std::vector<float> z(10, 0.0f);
    EXPECT_EQ(streak::normaliseGlow(z.data(), z.size(), 3.19f), 0.0f);
    EXPECT_EQ(z, std::vector<float>(10, 0.0f));
    // More values than one slice: the maximum of every slice counts.
    std::vector<float> big(200000, 1.0f);
    // The maximum is placed in the very last element, so a search that dropped the tail would
    // scale by 2 instead of 2 / 4 = 0.5. The first element shows that the factor reaches the far
    // end too.
    big[199999] = 4.0f;
    EXPECT_FLOAT_EQ(streak::normaliseGlow(big.data(), big.size(), 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(big[0], 0.5f);
    EXPECT_FLOAT_EQ(big[199999], 2.0f);
}

// Every seed of the traced picture once, chunks of divisor x N rows, progress after
// every chunk and ending at offset + span, the same for any thread count.
TEST(StreakEngine, TracingVisitsEverySeedOnce)
{
    struct Job {
        std::vector<std::atomic<int>>* hits;
        int w;
        int rowStep;
    };
    auto worker = [](TaskFuncParams t) {
        const auto& j = streak::tracingJob<Job>(t);
        // All tasks of a chunk share its rows and divide the columns: with three tasks and w = 11,
        // task 1 takes columns 1, 4, 7 and 10. The column stride is the task count times the seed
        // spacing, so the worker must use it as given.
        for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; y += j.rowStep)
            for (intptr_t x = t.w[MP_TW_SLICE]; x < j.w; x += t.w[MP_TW_SLICES])
                (*j.hits)[static_cast<size_t>(y * j.w + x)].fetch_add(1);
    };
    for (int threads : {1, 3, 8}) {
        Threads th(threads);
        for (int h : {1, 7, 23, 64, 65, 300}) {
            for (int divisor : {8, 32}) {
                const int w = 11;
                std::vector<std::atomic<int>> hits(static_cast<size_t>(w) * h);
                Job job{&hits, w, 1};
                ProgressLog log;
                g_ProgressId = 7;
                g_ProgressOffset = 0.25f;
                g_ProgressSpan = 0.5f;
                MP_Params p = baseParams();
                streak::runTracing(worker, &job, &p, w, h, divisor);
                g_ProgressId = -1;
                for (auto& c : hits)
                    ASSERT_EQ(c.load(), 1) << threads << " " << h << " " << divisor;
                const auto& pr = ProgressLog::values();
                // A chunk count that divides to zero becomes one. With 3 threads and a divisor of
                // 8, 300 rows make 300 / 24 = 12 chunks and as many reports, while 23 rows make a
                // single one.
                const int chunks = std::max(1, h / (divisor * threads));
                ASSERT_EQ(static_cast<int>(pr.size()), std::min(chunks, h)) << threads << " " << h;
                for (size_t i = 1; i < pr.size(); ++i)
                    EXPECT_GT(pr[i], pr[i - 1]);
                EXPECT_FLOAT_EQ(pr.back(), 0.75f);
            }
        }
        // Every second column and row (spacing 2, the worker steps its rows by 2).
        const int w = 10, h = 40;
        std::vector<std::atomic<int>> hits(static_cast<size_t>(w) * h);
        Job job{&hits, w, 2};
        MP_Params p = baseParams();
        streak::runTracing(worker, &job, &p, w, h, 8, 2);
        const int chunks = std::max(1, h / (8 * threads));
        int total = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int c = hits[static_cast<size_t>(y) * w + x].load();
                if (x % 2 == 1) {
                    EXPECT_EQ(c, 0);
                }
                EXPECT_LE(c, 1);
                total += c;
            }
        // A worker begins its steps of two at its chunk's first row, so a chunk with an odd number
        // of rows seeds one row more than half, for example 4 out of 7. Hence the upper bound
        // allows one extra row per chunk, times the 5 even columns.
        EXPECT_GE(total, 5 * (h / 2));
        EXPECT_LE(total, 5 * (h / 2 + chunks));
    }
}

TEST(StreakEngine, TimingLinesHaveTheirExactText)
{
    testing::internal::CaptureStdout();
    streak::StepClock clock;
    clock.line(streak::StepLine::ReduceLocalContrast);
    clock.line(streak::StepLine::CreateTables);
    clock.line(streak::StepLine::CreateGradient);
    clock.line(streak::StepLine::SmoothGradient);
    clock.line(streak::StepLine::CreateRandomField);
    clock.line(streak::StepLine::CreateSwirlField);
    clock.line(streak::StepLine::RotateBuffer);
    clock.line(streak::StepLine::CalcStreaks);
    clock.line(streak::StepLine::RotateBack);
    // This step carries a value, which is printed with six decimals: 0.53166 appears as 0.531660.
    // The times vary from run to run, so the pattern fixes their format and not their digits.
    clock.line(streak::StepLine::NormalizeGlow, 0.53166f);
    clock.line(streak::StepLine::MergeBase);
    clock.line(streak::StepLine::Soften);
    clock.line(streak::StepLine::Merge);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::regex lines(" *[0-9]+\\.[0-9]{2} ms reduce LocalContrast\r\n"
                           " *[0-9]+\\.[0-9]{2} ms create tables\r\n"
                           " *[0-9]+\\.[0-9]{2} ms create gradient data\r\n"
                           " *[0-9]+\\.[0-9]{2} ms smooth gradient data\r\n"
                           " *[0-9]+\\.[0-9]{2} ms create random vector field\r\n"
                           " *[0-9]+\\.[0-9]{2} ms create alldata vector field\r\n"
                           " *[0-9]+\\.[0-9]{2} ms Rotate Buffer\r\n"
                           " *[0-9]+\\.[0-9]{2} ms calc streaks\r\n"
                           " *[0-9]+\\.[0-9]{2} ms rotate Back\r\n"
                           " *[0-9]+\\.[0-9]{2} ms normalize glow - 0\\.531660\r\n"
                           " *[0-9]+\\.[0-9]{2} ms merge base\r\n"
                           " *[0-9]+\\.[0-9]{2} ms soften\r\n"
                           " *[0-9]+\\.[0-9]{2} ms merge\r\n");
    EXPECT_TRUE(std::regex_match(out, lines)) << out;
    // Eight characters before " ms".
    EXPECT_EQ(out.find(" ms "), 8u);
}

// The stripe pass: in every wave the zones of the tasks are disjoint and each holds
// its task's block; the blocks seed every row once; every walker a task lists is
// walked on once after its wave, however the lists were filled.
TEST(StreakEngine, StripesSeedEveryRowOnceInDisjointZones)
{
    struct Call {
        int task, begin, end, lo, hi;
    };
    struct Job {
        std::mutex* m;
        std::vector<Call>* calls;
        std::vector<std::atomic<int>>* walked;
        int w;
    };
    auto trace = [](TaskFuncParams t) {
        streak::StripeJob& sj = streak::stripeJobOf(t);
        const Job& j = *static_cast<const Job*>(sj.trace);
        const int task = static_cast<int>(t.w[MP_TW_SPARE0]);
        // The zone holds the rows this task may touch while its wave runs, and it is wider than or
        // equal to the block of rows it seeds. Streaks that would leave it have to be listed
        // instead of walked on.
        const streak::Zone zone(t, true);
        streak::SeedCursor seeds(t, 1, j.w, 2);
        int* list = streak::listOf<int>(sj, task);
        int listed = 0, x, y;
        // Every second seed is listed, as a streak leaving the zone would be.
        while (seeds.next(x, y))
            if ((x + y) % 2 == 0)
                list[listed++] = y * j.w + x;
        // The runner learns from this count how many entries of the task's list are valid. The
        // list belongs to the task alone and needs no lock; the shared call log does, which is why
        // the lock is taken just for the push below.
        sj.counts[static_cast<size_t>(task)] = listed;
        std::lock_guard<std::mutex> lock(*j.m);
        j.calls->push_back({task, static_cast<int>(t.w[MP_TW_BEGIN]), static_cast<int>(t.w[MP_TW_END]), zone.lo,
                            zone.hi});
    };
    auto walkOn = [](TaskFuncParams t) {
        streak::StripeJob& sj = streak::stripeJobOf(t);
        const Job& j = *static_cast<const Job*>(sj.trace);
        // The range indexes the shared list memory directly, so it must cover listed entries and
        // no unused gaps between the tasks' lists. A leftover or repeated entry would show as a
        // wrong count in walked.
        for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k)
            (*j.walked)[static_cast<size_t>(static_cast<int*>(sj.lists)[k])].fetch_add(1);
    };
    for (int threads : {1, 3, 8}) {
        Threads th(threads);
        for (int perTask : {1, 4}) {
            for (int h : {1, 7, 65, 300}) {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << perTask << " stripes each, " << h
                                                << " rows");
                const int w = 5;
                std::mutex m;
                std::vector<Call> calls;
                std::vector<std::atomic<int>> walked(static_cast<size_t>(w) * h);
                Job job{&m, &calls, &walked, w};
                streak::StripeJob sj;
                sj.trace = &job;
                // The call also writes the capacity into sj. The buffer owns the memory while sj
                // keeps a plain pointer to it, so the buffer must outlive runStripes. No spare
                // list is set here, so walkers are finished in one pass and not in rounds.
                streak::Buffer<int> lists =
                    streak::allocateLists<int>(streak::listCapacity(w, h, 1, perTask), sj.capacity, perTask);
                ASSERT_TRUE(lists);
                sj.lists = lists.get();
                sj.walkerBytes = sizeof(int);
                MP_Params p = baseParams();
                streak::runStripes(trace, walkOn, sj, &p, w, h, 1, perTask);

                std::vector<int> rows(static_cast<size_t>(h));
                std::vector<bool> inWave(static_cast<size_t>(threads * perTask));
                // Waves run one after another, but the calls inside one are logged in any order.
                // For the task sequence 0, 2, 1, 0 the second 0 opens a new wave at index 3, and
                // zones are compared from there on.
                size_t first = 0; // first call of the running wave
                for (size_t k = 0; k < calls.size(); ++k) {
                    const Call& c = calls[k];
                    ASSERT_LT(c.task, threads * perTask);
                    if (inWave[static_cast<size_t>(c.task)]) { // a task seen twice: the next wave
                        std::fill(inWave.begin(), inWave.end(), false);
                        first = k;
                    }
                    inWave[static_cast<size_t>(c.task)] = true;
                    EXPECT_LE(c.lo, c.begin);
                    EXPECT_GE(c.hi, c.end);
                    EXPECT_GE(c.lo, 0);
                    EXPECT_LE(c.hi, h);
                    // Zones are half-open, so two that merely touch are disjoint. Comparing each
                    // call with the earlier ones of its wave covers every pair once.
                    for (size_t o = first; o < k; ++o)
                        EXPECT_TRUE(c.hi <= calls[o].lo || calls[o].hi <= c.lo)
                            << "zones [" << c.lo << ", " << c.hi << ") and [" << calls[o].lo << ", " << calls[o].hi
                            << ")";
                    for (int y = c.begin; y < c.end; ++y)
                        ++rows[static_cast<size_t>(y)];
                }
                for (int y = 0; y < h; ++y)
                    EXPECT_EQ(rows[static_cast<size_t>(y)], 1) << "row " << y;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        EXPECT_EQ(walked[static_cast<size_t>(y * w + x)].load(), (x + y) % 2 == 0 ? 1 : 0)
                            << x << ", " << y;
            }
        }
    }
}

// Seeds in tiles of columns: the same seeds as whole rows, each once, a tile through
// all its rows before the next tile.
TEST(StreakEngine, SeedTilesGiveTheSameSeedsTileByTile)
{
    const int w = 23;
    for (int rowStep : {1, 2})
        for (int first : {0, 1})
            for (int step : {1, 2, 5})
                for (int tile : {1, 3, 8, 23, 40}) {
                    SCOPED_TRACE(testing::Message() << "row step " << rowStep << ", columns " << first << " + k "
                                                    << step << ", tile " << tile);
                    // The task is filled in by hand and covers rows 3 to 9: starting away from
                    // zero shows that a row step of 2 counts from the block's first row, giving 3,
                    // 5, 7 and 9.
                    TaskFuncParams t{};
                    t.w[MP_TW_BEGIN] = 3;
                    t.w[MP_TW_END] = 10;
                    t.w[MP_TW_SLICE] = first;
                    t.w[MP_TW_SLICES] = step;
                    std::vector<std::pair<int, int>> rowsFirst, tiled;
                    int x, y;
                    streak::SeedCursor whole(t, rowStep, w);
                    while (whole.next(x, y))
                        rowsFirst.push_back({x, y});
                    streak::SeedCursor tiles(t, rowStep, w, tile);
                    while (tiles.next(x, y))
                        tiled.push_back({x, y});
                    ASSERT_EQ(tiled.size(), rowsFirst.size());
                    for (size_t k = 1; k < tiled.size(); ++k) {
                        // Tiles are counted from column 0, not from the first seed. With step 5
                        // and tile 3 the seeds 0, 5, 10, 15 and 20 fall in tiles 0, 1, 3, 5 and 6,
                        // so the cursor has to pass over tiles without a seed.
                        const int tilePrev = tiled[k - 1].first / tile, tileNow = tiled[k].first / tile;
                        ASSERT_LE(tilePrev, tileNow);
                        if (tilePrev == tileNow) { // row by row within a tile
                            // Pairs of row and column must rise strictly, which fixes the order
                            // inside a tile and also rules out a seed given twice.
                            ASSERT_LT(std::make_pair(tiled[k - 1].second, tiled[k - 1].first),
                                      std::make_pair(tiled[k].second, tiled[k].first));
                        }
                    }
                    std::sort(tiled.begin(), tiled.end());
                    std::sort(rowsFirst.begin(), rowsFirst.end());
                    EXPECT_EQ(tiled, rowsFirst);
                }
}

// The walk-on in rounds: a listed walker goes to the task of the stripe it stands in,
// walks only inside that stripe, and is listed again when it leaves it, until it
// ends; here every walker moves three rows a step to the picture's foot.
TEST(StreakEngine, WalkOnInRoundsKeepsEachWalkerInsideItsStripe)
{
    struct Walker {
        int x, y;
    };
    struct Job {
        std::vector<std::atomic<int>>* visits;
        std::atomic<int>* strays;
        int w, h;
    };
    auto trace = [](TaskFuncParams t) {
        streak::StripeJob& sj = streak::stripeJobOf(t);
        const Job& j = *static_cast<const Job*>(sj.trace);
        const int task = static_cast<int>(t.w[MP_TW_SPARE0]);
        streak::SeedCursor seeds(t, 1, j.w);
        Walker* list = streak::listOf<Walker>(sj, task);
        int listed = 0, x, y;
        while (seeds.next(x, y))
            list[listed++] = {x, y}; // all of them: the rounds do every step
        sj.counts[static_cast<size_t>(task)] = listed;
    };
    auto walkOn = [](TaskFuncParams t) {
        streak::StripeJob& sj = streak::stripeJobOf(t);
        const Job& j = *static_cast<const Job*>(sj.trace);
        ASSERT_NE(sj.walking, nullptr);
        const streak::Zone zone(t, true);
        const Walker* walking = static_cast<const Walker*>(sj.walking);
        // Each task writes its leavers from the start of its own range in the second list. It can
        // list at most as many walkers as it was given, so tasks stay out of each other's sections
        // without a lock.
        Walker* leaving = static_cast<Walker*>(sj.leaving) + t.w[MP_TW_BEGIN];
        int listed = 0;
        for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
            Walker w = walking[k];
            if (!zone.has(w.y))
                j.strays->fetch_add(1);
            while (w.y < j.h && zone.has(w.y)) {
                (*j.visits)[static_cast<size_t>(w.y * j.w + w.x)].fetch_add(1);
                w.y += 3;
            }
            // A walker that has passed the last row is dropped, while one that merely left the
            // stripe is listed with its new position. Testing the zone here instead would keep
            // finished walkers going round forever.
            if (w.y < j.h)
                leaving[listed++] = w;
        }
        sj.counts[static_cast<size_t>(t.w[MP_TW_SPARE0])] = listed;
    };
    for (int threads : {1, 3, 8}) {
        Threads th(threads);
        for (int h : {1, 9, 65, 300}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << h << " rows");
            const int w = 4;
            // Row 7 is reached by the walkers seeded in rows 7, 4 and 1, so it expects 7 / 3 + 1 =
            // 3 visits. A walker lost on its way between stripes, or a step repeated after the
            // hand-over, would change that number.
            std::vector<std::atomic<int>> visits(static_cast<size_t>(w) * h);
            std::atomic<int> strays{0};
            Job job{&visits, &strays, w, h};
            streak::StripeJob sj;
            sj.trace = &job;
            streak::Buffer<Walker> lists =
                streak::allocateLists<Walker>(streak::listCapacity(w, h, 1, 4), sj.capacity, 4);
            size_t spareCapacity = 0;
            // The second list has the capacity of the first because in a round all walkers may
            // leave their stripes, and the walkers read and the walkers listed have to lie in
            // separate memory.
            streak::Buffer<Walker> spare = streak::allocateLists<Walker>(sj.capacity, spareCapacity, 4);
            ASSERT_TRUE(lists && spare);
            sj.lists = lists.get();
            sj.spare = spare.get();
            sj.walkerBytes = sizeof(Walker);
            // The runner handles walkers as raw items of walkerBytes and does not know their
            // layout. This function gives it the row by which it picks the stripe for the next
            // round, so it must return the walker's current position, not its seed.
            sj.rowOf = [](const void* walker) { return static_cast<const Walker*>(walker)->y; };
            MP_Params p = baseParams();
            streak::runStripes(trace, walkOn, sj, &p, w, h, 1, 4);
            EXPECT_EQ(strays.load(), 0);
            // Cell (x, y) is visited by the walkers of seeds y, y - 3, y - 6, ...
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(visits[static_cast<size_t>(y * w + x)].load(), y / 3 + 1) << x << ", " << y;
        }
    }
}
