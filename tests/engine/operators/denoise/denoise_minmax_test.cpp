// Min-max and iterative denoise against straightforward computations of the 3 x 3
// luminance rule, the variance pass and the final blend.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/core/mp_progress.h"

#include <algorithm>
#include <cmath>

using namespace optest;

namespace {

int clampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// Fixed-point luminance of each pixel in 14-bit weights. The mask keeps the value within 16 bits,
// so it can index the 65536-entry curve.
std::vector<int> lumPlane(const Picture& src, const MP_Params& p)
{
    const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    std::vector<int> l(src.size() / 3);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = ((src[3 * i] * wr + src[3 * i + 1] * wg + src[3 * i + 2] * wb) >> 14) & 0xFFFF;
    return l;
}

// The factor g of the rule at (x, y).
float factor(const std::vector<int>& L, int w, int h, int x, int y, float s, bool pano)
{
    const int L0 = L[size_t(y) * w + x];
    // The starting values lie outside the 16-bit range, so the first neighbour replaces both.
    int lo = 1 << 30, hi = -1, sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int xx = pano ? ((x + dx) % w + w) % w : clampI(x + dx, 0, w - 1);
            const int v = L[size_t(clampI(y + dy, 0, h - 1)) * w + xx];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
    // A black centre or a block of one luminance is left alone. Without this, a zero centre would
    // divide the mean by 0.001 and give an enormous factor.
    if (L0 == 0 || hi - lo < 1)
        return 1.0f;
    const float s4 = ((s * s) * s) * s, s14 = std::pow(s, 0.25f);
    // The range of the block, amplified by 1 at s = 1 and by 11 at s = 0. For s = 0.5 the factor
    // is 10.375, so a range of 0.05 gives f = 0.52. From 1 on the block counts as an edge.
    const float f = std::min(1.0f, float(hi - lo) * (1.0f / 65535.0f) * (1.0f + 10.0f * (1.0f - s4)));
    // The ratio of the block's mean to the centre: above 1 it brightens, below 1 it darkens. The
    // rounded 0.111111 is part of the rule and must not become a division by 9.
    const float q = float(sum) * 0.111111f / (float(L0) + 0.001f);
    // An edge (f = 1) gives 1 and a nearly flat block gives q, faded in by the fourth root of s.
    // With s = 0.99, a centre of 2100 among 2000 has q = 0.9577 and a result of about 0.958.
    return (f + q * (1.0f - f)) * s14 + (1.0f - s14);
}

// One min-max pass; with a layer setting the layer step of the fronts.
Picture minMaxPass(const Picture& src, int w, int h, float s, const MP_Params& p, int curveRow, bool pano, int mode,
                   float opacity, const std::vector<float>* g)
{
    // The luminance plane is taken from this pass's input before any output is written, so
    // repeated passes each work on the result of the one before.
    const std::vector<int> L = lumPlane(src, p);
    const std::vector<float> curve = curveTable(p, curveRow);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const uint16_t* c = &src[3 * i];
            uint16_t* o = &out[3 * i];
            const float v = curve[L[i]];
            // A null g selects the plain path, which works on the 16-bit scale and truncates. The
            // layer path works in 0 to 1 and converts with to16, so the two can differ in the last
            // step.
            if (!g) {
                const float gg = factor(L, w, h, x, y, s, pano);
                for (int k = 0; k < 3; ++k) {
                    const float cf = float(c[k]);
                    // The factor can exceed 1, so a bright channel may pass 65535. The clamp has
                    // to come before the cast, because converting an out-of-range float to
                    // uint16_t is undefined.
                    o[k] = uint16_t(std::clamp(v * (gg * cf) + (1.0f - v) * cf, 0.0f, 65535.0f));
                }
                continue;
            }
            const MP_RGBf c0 = {unit(c[0]), unit(c[1]), unit(c[2])};
            const float gw = (*g)[i];
            MP_RGBf r = c0;
            // Pixels of weight zero skip the filter and keep the source colour, though they still
            // pass through to16.
            if (gw > 0.0f) {
                const float gg = factor(L, w, h, x, y, s, pano);
                const MP_RGBf e = {v * (gg * c0.r) + (1.0f - v) * c0.r, v * (gg * c0.g) + (1.0f - v) * c0.g,
                                   v * (gg * c0.b) + (1.0f - v) * c0.b};
                r = layered(c0, e, mode, opacity, gw);
            }
            o[0] = to16(r.r);
            o[1] = to16(r.g);
            o[2] = to16(r.b);
        }
    return out;
}

// Row 0 holds the sharpness, row 1 the curve and row 2 the blend, with opacity in percent. The
// tests add mode and geometry themselves.
MP_Params minMaxParams(float sharp)
{
    MP_Params p = baseParams();
    p.p[0][0] = sharp;
    setFlatCurve(p, 1);
    p.p[2][1] = 100.0f;
    return p;
}

TEST(DenoiseMinMax, EveryRowEdgeAndBlendMatchesTheRule)
{
    struct Case {
        int w, h;
        float sharp;
        bool curve;
        int pano, mode;
        float opacity;
        bool geometry;
    } cases[] = {
        {23, 17, 0.5f, false, 0, 0, 100, false}, {23, 17, 1.0f, true, 0, 0, 100, false},
        {23, 17, 0.3f, false, 1, 0, 100, false}, {23, 17, 0.5f, false, 0, 0, 50, false},
        {23, 17, 0.5f, false, 0, 4, 100, false}, {23, 17, 0.7f, true, 1, 0, 100, true},
        {9, 1, 0.5f, false, 0, 0, 100, false},   {1, 5, 0.5f, false, 1, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sharp " << c.sharp << " pano " << c.pano
                                        << " mode " << c.mode << " opacity " << c.opacity << " geometry " << c.geometry);
        MP_UI_SetPanoramaMode(c.pano);
        MP_Params p = minMaxParams(c.sharp);
        if (c.curve)
            setCurve(p, 1, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
        p.p[2][0] = float(c.mode);
        p.p[2][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 3);
        // The strength is the fourth root of the row value times 0.99, so the fourth power inside
        // factor brings back nearly the row value: 0.5 gives s = 0.8325 and s4 = 0.48.
        const float s = std::pow(c.sharp, 0.25f) * 0.99f;
        const Picture src = randomPicture(c.w, c.h, 71, 20000, 45000);
        // The same condition chooses the path in the reference: no weight plane is handed over
        // unless mode, opacity or geometry asks for a layer.
        const bool layer = c.mode > 0 || c.opacity < 100 || c.geometry;
        const std::vector<float> g = geometryWeights(p, 3, c.w, c.h);
        EXPECT_EQ(run("MP_calcPixelDeNoiseMinMax", c.w, c.h, src, p),
                  minMaxPass(src, c.w, c.h, s, p, 1, c.pano == 1, c.mode, c.opacity * 0.01f, layer ? &g : nullptr));
    }
    // The panorama mode outlives the test, so it is switched off again here.
    MP_UI_SetPanoramaMode(0);
}

TEST(DenoiseMinMax, NeutralCasesPassThrough)
{
    const Picture src = randomPicture(15, 9, 3);
    // Strength 0 has a fourth root of 0, so the factor reduces to 1 for each pixel, and the plain
    // path returns the source without a rounding loss.
    EXPECT_EQ(run("MP_calcPixelDeNoiseMinMax", 15, 9, src, minMaxParams(0.0f)), src) << "Schaerfe 0: g = 1";
    const Picture flat = flatPicture(6, 4, 1000, 50000, 3000);
    EXPECT_EQ(run("MP_calcPixelDeNoiseMinMax", 6, 4, flat, minMaxParams(1.0f)), flat) << "one luminance";
    // A slightly bright pixel in a darker block is darkened toward the block's mean;
    // a strong edge keeps its colour (f = 1 gives g = 1).
    Picture spot = flatPicture(3, 3, 2000, 2000, 2000);
    // Samples 12 to 14 are the three channels of the centre pixel in a 3 x 3 picture.
    spot[12] = spot[13] = spot[14] = 2100;
    EXPECT_LT(run("MP_calcPixelDeNoiseMinMax", 3, 3, spot, minMaxParams(1.0f))[12], 2100);
    // The range is 58000 / 65535 = 0.885, and with s = 0.99 it is amplified by about 1.39, which
    // passes 1 and makes this an edge.
    spot[12] = spot[13] = spot[14] = 60000;
    EXPECT_EQ(run("MP_calcPixelDeNoiseMinMax", 3, 3, spot, minMaxParams(1.0f))[12], 60000);
    // A red-clipped pixel a little darker than its block is raised past 65535 in R:
    // the plain worker clamps it.
    Picture hole = flatPicture(3, 3, 63000, 63000, 63000);
    // Only R is clipped. G and B are lowered so that the centre's luminance falls below the
    // block's and the factor rises above 1; G has room to show the rise.
    hole[12] = 65535;
    hole[13] = hole[14] = 61000;
    EXPECT_EQ(run("MP_calcPixelDeNoiseMinMax", 3, 3, hole, minMaxParams(1.0f))[12], 65535);
    EXPECT_GT(run("MP_calcPixelDeNoiseMinMax", 3, 3, hole, minMaxParams(1.0f))[13], 61000);
}

MP_Params iterativeParams(float passes, float sharp)
{
    MP_Params p = baseParams();
    p.p[0][0] = 0.06f; // radius 3
    p.p[1][0] = passes;
    p.p[2][0] = sharp;
    setFlatCurve(p, 3);
    p.p[4][1] = 100.0f;
    return p;
}

Picture iterativeReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // Rearranges the record for the variance kernel: the radius stays in row 0, the sharpness
    // moves to row 1 and the curve to row 2. Mode 0, full opacity and a cleared row 4 keep the
    // final blend out of this step.
    MP_Params q = p;
    q.p[1][0] = p.p[2][0];
    std::copy(p.p[3], p.p[3] + 256, q.p[2]);
    q.p[3][0] = 0.0f;
    q.p[3][1] = 100.0f;
    std::fill(q.p[4], q.p[4] + 256, 0.0f);
    Picture a = run("MP_calcPixelDeNoiseVariance", w, h, src, q);
    // The number of min-max passes: 0.334 gives 4.006 and so 4, 0 gives 1 and 1 gives 10. There is
    // no cap, so this holds for row values up to 1.
    const int n = std::max(1, int(p.p[1][0] * 9.0f + 1.0f));
    const float s0 = p.p[2][0] * 0.99f;
    // The strength falls linearly without reaching zero: sharpness 0.25 and four passes give
    // 0.2475, 0.1856, 0.1238 and 0.0619. Here s is used without the fourth root that the single
    // min-max kernel applies, and the curve comes from row 3.
    for (int k = 0; k < n; ++k)
        a = minMaxPass(a, w, h, s0 - s0 * float(k) / float(n), p, 3, MP_UI_GetPanoramaMode() == 1, 0, 1.0f, nullptr);
    const int mode = int(p.p[4][0]);
    const float opacity = p.p[4][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, 5, w, h);
    Picture out(src.size());
    for (size_t i = 0; i < src.size() / 3; ++i) {
        const MP_RGBf c0 = {unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
        const MP_RGBf e = {unit(a[3 * i]), unit(a[3 * i + 1]), unit(a[3 * i + 2])};
        // The blend runs against the original source even at mode 0 and full opacity, so each
        // pixel goes through to16 once more after the passes.
        const MP_RGBf r = g[i] > 0.0f ? layered(c0, e, mode, opacity, g[i]) : c0;
        out[3 * i] = to16(r.r);
        out[3 * i + 1] = to16(r.g);
        out[3 * i + 2] = to16(r.b);
    }
    return out;
}

TEST(DenoiseIterative, VariancePassThenFallingMinMaxPassesThenBlend)
{
    // The case with sharpness 0 turns the min-max passes into plain copies, which leaves the
    // variance pass and the blend to be compared alone.
    struct Case {
        float passes, sharp;
        int mode;
        float opacity;
        bool geometry;
    } cases[] = {{0.334f, 0.25f, 0, 100, false}, {0.0f, 0.8f, 0, 100, false}, {1.0f, 0.5f, 0, 60, false},
                 {0.334f, 0.0f, 2, 100, false},  {0.5f, 0.5f, 0, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "passes " << c.passes << " sharp " << c.sharp << " mode " << c.mode
                                        << " opacity " << c.opacity << " geometry " << c.geometry);
        MP_Params p = iterativeParams(c.passes, c.sharp);
        p.p[4][0] = float(c.mode);
        p.p[4][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 5);
        const Picture src = randomPicture(21, 16, 13, 20000, 45000);
        EXPECT_EQ(run("MP_calcPixelDeNoiseIterative", 21, 16, src, p), iterativeReference(src, 21, 16, p));
    }
}

std::vector<float>& reports()
{
    static std::vector<float> r;
    return r;
}
void recordReport(int stage, float fraction)
{
    // Keeps the reports of the stage number that the test passes to the kernel, so other stages
    // cannot disturb the count.
    if (stage == 3)
        reports().push_back(fraction);
}

// The min-max passes report offset + span/2 + span/2 (k + 1)/N after the variance
// pass's reports inside the first half: 1, 4 and 10 passes.
TEST(DenoiseIterative, PassCountAndProgress)
{
    MP_ProgressSink previous = MP_GetProgressSink();
    MP_SetProgressSink(&recordReport);
    // A row value of 3.0 lies beyond the range and must still give ten passes.
    for (auto [row, n] : {std::pair{0.0f, 1}, std::pair{0.334f, 4}, std::pair{1.0f, 10}, std::pair{3.0f, 10}}) {
        reports().clear();
        MP_Params p = iterativeParams(row, 0.25f);
        const Picture src = randomPicture(6, 5, 2);
        Picture dst(src.size());
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseIterative", 6, 5, src.data(), dst.data(), 6, 6, &p, 3, 0.2f,
                                   0.5f),
                  MP_SUCCESS);
        // The variance pass sends reports of its own, and their number is left open. The last n
        // entries are therefore taken as those of the min-max passes.
        ASSERT_GE(int(reports().size()), n) << row;
        const size_t first = reports().size() - size_t(n);
        // The variance reports must stay within the first half of the span, up to 0.45. The small
        // margin allows for float rounding.
        for (size_t i = 0; i < first; ++i)
            EXPECT_LE(reports()[i], 0.2f + 0.25f + 1e-6f);
        // Four passes report 0.5125, 0.575, 0.6375 and 0.7, so the last one reaches offset + span.
        for (int k = 0; k < n; ++k)
            EXPECT_FLOAT_EQ(reports()[first + size_t(k)], 0.2f + 0.25f + 0.25f * float(k + 1) / float(n));
    }
    MP_SetProgressSink(previous);
}

TEST(DenoiseMinMaxIterative, InPlaceAndRefusal)
{
    const Picture src = randomPicture(20, 130, 5, 20000, 45000);
    for (const char* kernel : {"MP_calcPixelDeNoiseMinMax", "MP_calcPixelDeNoiseIterative"}) {
        SCOPED_TRACE(kernel);
        // The name is compared as a string, since comparing two character pointers would test
        // their addresses and not the text.
        MP_Params p = std::string(kernel) == "MP_calcPixelDeNoiseMinMax" ? minMaxParams(0.5f) : iterativeParams(0.334f, 0.25f);
        const Picture ref = run(kernel, 20, 130, src, p);
        // One buffer serves as source and destination, so the kernel must not read neighbours it
        // has already replaced.
        Picture inPlace = src;
        MP_Params q = p;
        ASSERT_EQ(MP_calcKernelCPU(kernel, 20, 130, inPlace.data(), inPlace.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        EXPECT_EQ(inPlace, ref);
        const int huge = 2147483647;
        // Twelve samples stand behind a picture of huge claimed size, so the kernel has to refuse
        // before touching a pixel; the 4321 fill makes a write visible.
        const Picture tiny(12, 100);
        Picture dst(12, 4321);
        EXPECT_EQ(MP_calcKernelCPU(kernel, huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
        EXPECT_EQ(dst, Picture(12, 4321));
    }
}

} // namespace
