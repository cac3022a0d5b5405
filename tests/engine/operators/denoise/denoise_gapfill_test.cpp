// Gap-fill denoise against a straightforward computation of its passes and final
// blend, with its pass counts, thresholds, edges, selection and progress.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/core/mp_progress.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace optest;

namespace {

int clampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Reads the knots of one parameter row and expands them into 65536 entries, so a 16-bit luminance
// can index the curve directly without interpolation.
std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// One pass from src into a fresh picture. Neighbours are therefore read as they were before the
// pass, whatever the scan order. t is the upper difference limit and s the share of the mean
// against the median.
Picture gapfillPass(const Picture& src, int w, int h, float t, float s, bool pano, const MP_Params& p,
                    const std::vector<float>& curve, const std::vector<float>& g, bool gated)
{
    // Luminance weights in 14-bit fixed point, truncated: 0.25 becomes 4096. They serve the nine
    // neighbours, while the centre pixel uses the float weights.
    const int64_t wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    // The lower bound follows t until t reaches 0.08 and stays at 0.02 above that: t = 0.04 gives
    // 0.01, t = 0.25 gives 0.02.
    const float b = std::min(0.25f * t, 0.02f);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* cp = at(src, w, x, y);
            const float c[3] = {unit(cp[0]), unit(cp[1]), unit(cp[2])};
            uint16_t* o = out.data() + (size_t(y) * w + x) * 3;
            // A kept pixel still goes through unit and to16 instead of being copied, which is why
            // the tests below compare kept values with roundTrip.
            auto keep = [&] {
                for (int k = 0; k < 3; ++k)
                    o[k] = to16(c[k]);
            };
            if (gated && !(g[size_t(y) * w + x] > 0.0f)) {
                keep();
                continue;
            }
            // The order of the float sum, G first, is part of the rule. Another order can round
            // differently and move the truncated value by a step, which the exact comparison would
            // report.
            const int L0 = std::min(65535, int(65535.0f * (c[1] * p.lumg + c[0] * p.lumr + c[2] * p.lumb)));
            std::array<const uint16_t*, 9> nb{};
            int i = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Columns wrap in panorama mode and clamp otherwise, while rows clamp in both.
                    // The extra + w is needed because % keeps the sign: x = 0, dx = -1, w = 23
                    // gives -1, then 22.
                    const int xx = pano ? ((x + dx) % w + w) % w : clampI(x + dx, 0, w - 1);
                    nb[i++] = at(src, w, xx, clampI(y + dy, 0, h - 1));
                }
            int64_t big = 0;
            // The largest distance of the nine luminances from L0. The centre is among them, so
            // its own fixed-point value is also compared with its float luminance.
            for (const uint16_t* n : nb)
                big = std::max<int64_t>(big, std::llabs(((n[0] * wr + n[1] * wg + n[2] * wb) >> 14) - L0));
            const float delta = float(big) * (1.0f / 65535.0f);
            // Only differences in [b, t) are filtered: with t = 0.25, 0.01 is flat and kept, 0.1
            // is filtered and 0.25 is an edge and kept. With t = 0 the second test holds for any
            // difference.
            if (delta < b || delta >= t) {
                keep();
                continue;
            }
            const float v = curve[L0];
            for (int k = 0; k < 3; ++k) {
                std::array<int, 9> vals{};
                int sum = 0;
                for (int q = 0; q < 9; ++q) {
                    vals[q] = nb[q][k];
                    sum += vals[q];
                }
                // Index 4 of nine sorted values is the median. Each channel is ranked by itself,
                // so the result can be a colour that none of the nine pixels has.
                std::nth_element(vals.begin(), vals.begin() + 4, vals.end());
                // s = 0 gives the median and s = 1 the mean. Eight values of 30000 and one of
                // 39000 have median 30000 and mean 31000, so s = 0.5 gives 30500 / 65535.
                const float e = float(vals[4]) * (1.0f - s) / 65535.0f + float(sum) * (s * (1.0f / (9.0f * 65535.0f)));
                o[k] = to16(v * e + (1.0f - v) * c[k]);
            }
        }
    return out;
}

Picture gapfillReference(const Picture& src, int w, int h, const MP_Params& p, bool pano)
{
    // The 0.1 guards against a product just below a whole number: 0.3 gives 2.8, truncated to 2,
    // so 3 passes. There is no upper cap here, so this holds for row values from 0 to 1.
    const int n = int(p.p[1][0] * 9.0f + 0.1f) + 1;
    const float t0 = p.p[0][0], s0 = p.p[2][0];
    const std::vector<float> curve = curveTable(p, 3);
    // The prepare step writes into the record it is given, so it works on a copy and the caller's
    // p stays as it was.
    MP_Params prepared = p;
    MP_calcGeometryPrepare(w, h, 5, &prepared);
    const bool gated = prepared.geometry_needed != 0;
    const std::vector<float> g = geometryWeights(p, 5, w, h);
    Picture cur = src;
    // Both t and s fall linearly and stay above zero in the last pass if they start there: t0 =
    // 0.25 with three passes runs at 0.25, 0.167 and 0.083.
    for (int i = 0; i < n; ++i)
        cur = gapfillPass(cur, w, h, float(n - i) * t0 / float(n), float(n - i) * s0 / float(n), pano, p, curve, g,
                          gated);
    const int mode = int(p.p[4][0]);
    const float opacity = p.p[4][1] * 0.01f;
    // Without geometry, mode or reduced opacity the last pass is the result. Going on to the blend
    // would add one more conversion to float and back.
    if (!gated && mode == 0 && !(opacity < 1.0f))
        return cur;
    Picture out(src.size());
    for (size_t i = 0; i < src.size() / 3; ++i) {
        const MP_RGBf c0 = {unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
        const MP_RGBf e = {unit(cur[3 * i]), unit(cur[3 * i + 1]), unit(cur[3 * i + 2])};
        // The blend mixes the filtered picture with the original source, not with the previous
        // pass. A pixel of weight zero returns to the source colour.
        const MP_RGBf r = g[i] > 0.0f ? layered(c0, e, mode, opacity, g[i]) : c0;
        out[3 * i] = to16(r.r);
        out[3 * i + 1] = to16(r.g);
        out[3 * i + 2] = to16(r.b);
    }
    return out;
}

MP_Params gapfillParams(float t0, float passes, float s0)
{
    MP_Params p = baseParams();
    p.p[0][0] = t0;
    p.p[1][0] = passes;
    p.p[2][0] = s0;
    setFlatCurve(p, 3);
    p.p[4][1] = 100.0f;
    return p;
}

// A mid-grey picture with noise of a few percent, so differences fall below, inside
// and above the thresholds.
Picture noisyGrey(int w, int h, uint32_t seed) { return randomPicture(w, h, seed, 28000, 37000); }

TEST(DenoiseGapfill, EveryRowEdgeAndBlendMatchesThePasses)
{
    // Widths and heights of 1 make the neighbours fall on the pixel itself or its few neighbours,
    // by clamping or by wrapping, which tests both index rules at their smallest size.
    struct Case {
        int w, h;
        float t0, passes, s0;
        bool curve;
        int pano, mode;
        float opacity;
        bool geometry;
    } cases[] = {
        {23, 17, 0.25f, 0.30f, 0.0f, false, 0, 0, 100, false}, {23, 17, 0.1f, 0.0f, 0.5f, true, 0, 0, 100, false},
        {23, 17, 0.25f, 1.0f, 1.0f, false, 1, 0, 100, false},  {23, 17, 0.25f, 0.3f, 0.2f, false, 0, 0, 50, false},
        {23, 17, 0.25f, 0.3f, 0.0f, false, 0, 2, 100, false},  {23, 17, 0.3f, 0.5f, 0.3f, true, 1, 0, 100, true},
        {1, 9, 0.25f, 0.3f, 0.0f, false, 0, 0, 100, false},    {9, 1, 0.25f, 0.3f, 0.0f, false, 1, 0, 100, false},
        {1, 1, 0.25f, 0.3f, 0.0f, false, 0, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " t0 " << c.t0 << " passes " << c.passes << " s0 "
                                        << c.s0 << " pano " << c.pano << " mode " << c.mode << " opacity "
                                        << c.opacity << " geometry " << c.geometry);
        MP_UI_SetPanoramaMode(c.pano);
        MP_Params p = gapfillParams(c.t0, c.passes, c.s0);
        if (c.curve)
            setCurve(p, 3, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
        p.p[4][0] = float(c.mode);
        p.p[4][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 5);
        const Picture src = noisyGrey(c.w, c.h, 41);
        EXPECT_EQ(run("MP_calcPixelDeNoiseGapfill", c.w, c.h, src, p), gapfillReference(src, c.w, c.h, p, c.pano == 1));
    }
    // The panorama mode is global state, so it is set back for the tests that run afterwards.
    MP_UI_SetPanoramaMode(0);
}

// A single pixel raised in G above a flat ground of 30000: its largest difference is
// its own luminance step. The first G whose step reaches the lower bound b = 0.02 is
// filtered and the one before it kept; the first whose step reaches t is kept and the
// one before it filtered; t0 = 0 filters nothing.
TEST(DenoiseGapfill, ThresholdsAreHalfOpen)
{
    MP_Params p = gapfillParams(0.25f, 0.0f, 0.0f); // one pass: t = t0, b = 0.02
    p.lumr = 0.25f;
    p.lumg = 0.5f;
    p.lumb = 0.25f; // weights 4096, 8192, 4096: the ground's luminance is 30000 exactly
    // Repeats the kernel's truncated float luminance so that the search meets the same rounding. A
    // bound of 0.02 is 1310.7 steps, so the luminance must rise by 1311, a G raise of about 2622.
    auto delta = [&](int g) {
        const float l = unit(uint16_t(g)) * p.lumg + unit(30000) * p.lumr + unit(30000) * p.lumb;
        return float(int(65535.0f * l) - 30000) * (1.0f / 65535.0f);
    };
    auto centreAfter = [&](int g, const MP_Params& q) {
        Picture src = flatPicture(3, 3, 30000, 30000, 30000);
        // Sample 13 is G of the centre pixel: pixel 4 of the nine, times 3 channels, plus 1.
        src[13] = uint16_t(g);
        return run("MP_calcPixelDeNoiseGapfill", 3, 3, src, q)[13];
    };
    // The search ends only for bounds that G can reach. With weight 0.5, G = 65535 gives a step of
    // about 0.27, so 0.25 still fits.
    auto firstReaching = [&](float bound) {
        int g = 30000;
        while (delta(g) < bound)
            ++g;
        return g;
    };
    const int gb = firstReaching(0.02f);
    EXPECT_EQ(centreAfter(gb, p), roundTrip(30000)) << "at the lower bound: filtered to the median";
    EXPECT_EQ(centreAfter(gb - 1, p), roundTrip(uint16_t(gb - 1))) << "below it: flat, kept";
    const int gt = firstReaching(0.25f);
    EXPECT_EQ(centreAfter(gt, p), roundTrip(uint16_t(gt))) << "at the threshold: an edge, kept";
    EXPECT_EQ(centreAfter(gt - 1, p), roundTrip(30000)) << "below the threshold: filtered";
    MP_Params zero = p;
    zero.p[0][0] = 0.0f;
    EXPECT_EQ(centreAfter(40000, zero), roundTrip(40000));
}

// In a uniform picture the differences stay below the lower bound, so the passes only convert each
// value to float and back. The tolerance is therefore the number of passes.
TEST(DenoiseGapfill, UniformPictureLosesAtMostOneStepAPass)
{
    for (float passes : {0.0f, 0.3f, 1.0f}) {
        const int n = int(passes * 9.0f + 0.1f) + 1;
        for (uint16_t v : {uint16_t(1), uint16_t(3), uint16_t(20001), uint16_t(65535)}) {
            const Picture src = flatPicture(5, 4, v, v, v);
            const Picture got = run("MP_calcPixelDeNoiseGapfill", 5, 4, src, gapfillParams(0.25f, passes, 0.4f));
            for (uint16_t o : got) {
                EXPECT_LE(o, v);
                EXPECT_GE(o + n, v) << "passes " << n;
            }
        }
    }
}

// The sink receives just a stage and a fraction, so the collected values live in a static list
// that the test clears before each run.
std::vector<float>& reports()
{
    static std::vector<float> r;
    return r;
}
void recordReport(int stage, float fraction)
{
    // Stage 3 is the number the test hands to the kernel call, so reports for another stage are
    // left out of the count.
    if (stage == 3)
        reports().push_back(fraction);
}

// One report after each pass: 1, 3 and 10 passes at the row's two ends and default.
TEST(DenoiseGapfill, PassCountFollowsTheIterationRow)
{
    MP_ProgressSink previous = MP_GetProgressSink();
    MP_SetProgressSink(&recordReport);
    // The row value 4.0 lies beyond the range and must be capped at ten passes; the bare formula
    // would give 37.
    for (auto [row, n] : {std::pair{0.0f, 1}, std::pair{0.3f, 3}, std::pair{1.0f, 10}, std::pair{4.0f, 10}}) {
        reports().clear();
        MP_Params p = gapfillParams(0.25f, row, 0.0f);
        const Picture src = noisyGrey(6, 5, 2);
        Picture dst(src.size());
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseGapfill", 6, 5, src.data(), dst.data(), 6, 6, &p, 3, 0.2f, 0.5f),
                  MP_SUCCESS);
        ASSERT_EQ(int(reports().size()), n) << row;
        // With offset 0.2, span 0.5 and three passes the reports are 0.367, 0.533 and 0.7, so the
        // last one lands on offset + span.
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(reports()[size_t(i)], 0.2f + 0.5f * float(i + 1) / float(n));
    }
    MP_SetProgressSink(previous);
}

TEST(DenoiseGapfill, InPlaceAndRefusal)
{
    const Picture src = noisyGrey(30, 140, 9);
    MP_Params p = gapfillParams(0.25f, 0.3f, 0.2f);
    const Picture ref = run("MP_calcPixelDeNoiseGapfill", 30, 140, src, p);
    // Source and destination are one buffer here. The result matches only if no pass reads a
    // neighbour that has already been overwritten.
    Picture inPlace = src;
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseGapfill", 30, 140, inPlace.data(), inPlace.data(), 6, 6, &p, -1,
                               0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(inPlace, ref);
    const int huge = 2147483647;
    // The buffers hold 12 samples while the call claims a huge picture, so the refusal has to come
    // before any pixel is read or written. The 4321 fill shows a stray write.
    const Picture tiny(12, 100);
    Picture dst(12, 4321);
    EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseGapfill", huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f,
                               1.0f),
              MP_OUTOFMEMORY);
    EXPECT_EQ(dst, Picture(12, 4321));
}

} // namespace
