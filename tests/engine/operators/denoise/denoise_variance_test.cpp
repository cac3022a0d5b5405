// Variance denoise against a straightforward computation of its disc average, with
// its radius, power, edges, panorama wrap, layer steps and refusal.

#include "tests/engine/operators/operator_test_util.h"

#include <algorithm>
#include <cmath>

using namespace optest;

namespace {

// Gives one curve value per 16-bit level, so L0 can serve as the index without interpolation.
std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// The product is truncated and raised to at least 1, which also keeps 2 * r * r from being zero.
// There is no upper limit here, so the reference suits only radii within the operator's own bound.
int radiusOf(const MP_Params& p)
{
    const float rf = p.p[0][0] * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier;
    return std::max(1, int(rf));
}

Picture varianceReference(const Picture& src, int w, int h, MP_Params p, bool pano)
{
    const int r = radiusOf(p);
    // Maps the slider 0..1 to an exponent of 0.001..1, so it does not reach 0 even at the lowest
    // setting.
    const float sigma = p.p[1][0] * 0.999f + 0.001f;
    // Scales a squared distance to a table index. For r = 10 the factor is 327.675, so one step
    // sideways reads entry 327 and the rim at distance 10 reads entry 32767.
    const float sc = 65535.0f / float(2 * r * r);
    MP_Params widths = p;
    // Fills the half-width of each disc row into a copy of the parameters. Row dy is stored at 500
    // + dy, so the centre row is entry 500.
    MP_calcKernelWidths(r, &widths);
    auto half = [&](int dy) { return int(widths.lx[500 + dy]); };
    auto radial = [&](int dx, int dy) {
        const float k = sc * float(dx * dx + dy * dy);
        return g_ExpTable[k >= 65535.0f ? 65535 : int(k)];
    };
    // Both tables are indexed by a luminance difference. 'similar' falls from 20 for equal
    // luminance to about 0.95 for the largest difference, so like neighbours dominate the average;
    // 'power' measures how strongly a neighbour differs.
    std::vector<float> power(65536), similar(65536);
    for (int i = 0; i < 65536; ++i) {
        power[i] = float(std::pow(double(i) * double(1.0f / 65535.0f), double(sigma)));
        similar[i] = 1.0f / (float(i) * (1.0f / 65535.0f) + 0.05f);
    }
    const std::vector<float> curve = curveTable(p, 2);
    const int mode = int(p.p[3][0]);
    const float opacity = p.p[3][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, 4, w, h);
    MP_Params prepared = p;
    MP_calcGeometryPrepare(w, h, 4, &prepared);
    const bool layer = mode > 0 || opacity < 1.0f || prepared.geometry_needed != 0;
    const int64_t wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* cp = at(src, w, x, y);
            uint16_t* o = out.data() + (size_t(y) * w + x) * 3;
            const MP_RGBf c0 = {unit(cp[0]), unit(cp[1]), unit(cp[2])};
            const float gw = g[size_t(y) * w + x];
            if (layer && !(gw > 0.0f)) {
                o[0] = to16(c0.r);
                o[1] = to16(c0.g);
                o[2] = to16(c0.b);
                continue;
            }
            float c[3];
            int L0;
            // The layer path works on 0..1 floats and the plain path on 0..65535 values. The two
            // round differently, so each follows its own scale to stay exact, including in L0.
            if (layer) {
                c[0] = c0.r, c[1] = c0.g, c[2] = c0.b;
                L0 = std::min(65535, int(65535.0f * (c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb)));
            } else {
                c[0] = cp[0], c[1] = cp[1], c[2] = cp[2];
                L0 = std::min(65535, int(c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb));
            }
            float A = 0, P = 0, S[3] = {0, 0, 0};
            // Rows are cut at the picture's edges in both modes. Columns are cut only without
            // panorama; with it the full disc row is used.
            for (int dy = std::max(-r, -y); dy <= std::min(r, h - 1 - y); ++dy)
                for (int dx = pano ? -half(dy) : std::max(-half(dy), -x);
                     dx <= (pano ? half(dy) : std::min(half(dy), w - 1 - x)); ++dx) {
                    // The double modulo brings far negative columns back: x = 0, dx = -10 and w =
                    // 3 give -1, then 2.
                    const uint16_t* n = at(src, w, ((x + dx) % w + w) % w, y + dy);
                    const int64_t Ln = (n[0] * wr + n[1] * wg + n[2] * wb) >> 14;
                    // L0 comes from floats and Ln from truncated fixed-point weights, so the
                    // difference can be above 0 even at the centre itself.
                    const int d = int(std::llabs(L0 - Ln));
                    const float a = radial(dx, dy) * similar[d];
                    A += a;
                    P += a * power[d];
                    for (int k = 0; k < 3; ++k)
                        S[k] += a * float(n[k]);
                }
            // The centre is inside the loops at every pixel, so A has at least one term. tt is the
            // weighted mean of 'power', and k * S amounts to (1 - tt) times the weighted mean
            // colour: strong differences hold on to the pixel, small ones let the average through.
            const float tt = (1.0f / A) * P;
            float k = (1.0f - tt) * (1.0f / A);
            // S sums 16-bit values, while c is in 0..1 on the layer path, so k carries the
            // conversion.
            if (layer)
                k = k * (1.0f / 65535.0f);
            const float v = curve[L0];
            float e[3];
            for (int ch = 0; ch < 3; ++ch)
                e[ch] = v * (tt * c[ch] + k * S[ch]) + (1.0f - v) * c[ch];
            if (layer) {
                const MP_RGBf rr = layered(c0, {e[0], e[1], e[2]}, mode, opacity, gw);
                o[0] = to16(rr.r);
                o[1] = to16(rr.g);
                o[2] = to16(rr.b);
            } else {
                // The plain path is already on the 16-bit scale and is truncated directly, without
                // the trip through to16. The cap keeps a sum slightly above 65535 from overflowing
                // the cast.
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = uint16_t(std::min(65535.0f, e[ch]));
            }
        }
    return out;
}

// Row 0 holds the radius, row 1 the sharpness, row 2 the curve. An opacity of 100 percent keeps
// the layer step off unless a test sets a mode or a geometry.
MP_Params varianceParams(float radius, float sharp)
{
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = sharp;
    setFlatCurve(p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

TEST(DenoiseVariance, EveryRowEdgeAndBlendMatchesTheDiscRule)
{
    struct Case {
        int w, h;
        float radius, sharp;
        bool curve;
        int pano, mode;
        float opacity;
        bool geometry;
    } cases[] = {
        {23, 17, 0.0f, 0.25f, false, 0, 0, 100, false}, // r = 1
        {23, 17, 0.1f, 0.0f, true, 0, 0, 100, false},   // r = 5, sigma 0.001
        {23, 17, 0.06f, 1.0f, false, 1, 0, 100, false}, // r = 3, wrap
        {23, 17, 0.04f, 0.25f, false, 0, 0, 50, false}, {23, 17, 0.04f, 0.25f, false, 0, 5, 100, false},
        {23, 17, 0.08f, 0.5f, true, 1, 0, 100, true},
        {3, 9, 0.2f, 0.25f, false, 1, 0, 100, false}, // r = 10 on a picture 3 wide: the wrap goes round repeatedly
        {9, 1, 0.1f, 0.25f, false, 0, 0, 100, false},  {1, 1, 0.2f, 0.25f, false, 0, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " radius " << c.radius << " sharp " << c.sharp
                                        << " pano " << c.pano << " mode " << c.mode << " opacity " << c.opacity
                                        << " geometry " << c.geometry);
        // This setting is global, so it is set for each case and reset after the loop to keep the
        // wrap out of later tests.
        MP_UI_SetPanoramaMode(c.pano);
        MP_Params p = varianceParams(c.radius, c.sharp);
        // A falling curve makes the strength depend on the centre's luminance, so a wrong L0 shows
        // up in the result.
        if (c.curve)
            setCurve(p, 2, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
        p.p[3][0] = float(c.mode);
        p.p[3][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 4);
        // Stale half-widths from an earlier run must not matter.
        for (auto& v : p.lx)
            v = 499;
        const Picture src = randomPicture(c.w, c.h, 61, 25000, 40000);
        EXPECT_EQ(run("MP_calcPixelDeNoiseVariance", c.w, c.h, src, p), varianceReference(src, c.w, c.h, p, c.pano == 1));
    }
    MP_UI_SetPanoramaMode(0);
}

TEST(DenoiseVariance, RadiusFollowsTheSingleProductAndSmallestIsOne)
{
    MP_Params p = varianceParams(0.2f, 0.25f);
    EXPECT_EQ(radiusOf(p), 10);
    p.p[0][0] = 0.02f;
    EXPECT_EQ(radiusOf(p), 1);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(radiusOf(p), 1);
    p.p[0][0] = 0.2f;
    // 0.2 * 50 * 0.5 = 5, the same radius that the slider 0.1 gives at full scale below.
    p.previewscalingfactor = 0.5f;
    EXPECT_EQ(radiusOf(p), 5);
    // One picture run at radius 5 by the preview factor equals one at the slider of 5.
    const Picture src = randomPicture(19, 14, 8, 20000, 45000);
    MP_Params q = varianceParams(0.1f, 0.25f);
    EXPECT_EQ(run("MP_calcPixelDeNoiseVariance", 19, 14, src, p), run("MP_calcPixelDeNoiseVariance", 19, 14, src, q));
}

TEST(DenoiseVariance, OnePixelAndZeroCurveKeepTheSource)
{
    const Picture one = {1234, 40000, 65535};
    // The only sample is the pixel itself, so the average returns it whatever the radius.
    EXPECT_EQ(run("MP_calcPixelDeNoiseVariance", 1, 1, one, varianceParams(0.2f, 0.25f)), one);
    MP_Params p = varianceParams(0.1f, 0.5f);
    // With a curve of 0 the result is 1 * c, and the plain path makes no float round trip, so the
    // source must return exactly and not just within a step.
    setFlatCurve(p, 2, 0.0f);
    const Picture src = randomPicture(13, 11, 2);
    EXPECT_EQ(run("MP_calcPixelDeNoiseVariance", 13, 11, src, p), src);
    // An even area: t = 0 and the pixel becomes the weighted mean, its own value.
    const Picture flat = flatPicture(9, 7, 30000, 20000, 10000);
    EXPECT_LE(maxDiff(run("MP_calcPixelDeNoiseVariance", 9, 7, flat, varianceParams(0.1f, 0.0f)), flat), 1);
}

TEST(DenoiseVariance, InPlaceOutOfRangeRowsAndRefusal)
{
    const Picture src = randomPicture(20, 130, 5, 20000, 45000);
    MP_Params p = varianceParams(0.08f, 0.3f);
    const Picture ref = run("MP_calcPixelDeNoiseVariance", 20, 130, src, p);
    // The average reads neighbours on all sides, so running over the source must not let finished
    // pixels enter later sums.
    Picture inPlace = src;
    MP_Params q = p;
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseVariance", 20, 130, inPlace.data(), inPlace.data(), 6, 6, &q, -1,
                               0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(inPlace, ref);
    // Rows beyond their ends act as their bounds: the radius stops at 50 (slider 1).
    const Picture small = randomPicture(7, 6, 3);
    EXPECT_EQ(run("MP_calcPixelDeNoiseVariance", 7, 6, small, varianceParams(40.0f, -2.0f)),
              run("MP_calcPixelDeNoiseVariance", 7, 6, small, varianceParams(1.0f, 0.0f)));
    const int huge = 2147483647;
    // Four pixels back the huge size given below, so the refusal has to come before any access;
    // dst keeping its 4321 values shows that no row was written.
    const Picture tiny(12, 100);
    Picture dst(12, 4321);
    EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseVariance", huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f,
                               1.0f),
              MP_OUTOFMEMORY);
    EXPECT_EQ(dst, Picture(12, 4321));
}

} // namespace
