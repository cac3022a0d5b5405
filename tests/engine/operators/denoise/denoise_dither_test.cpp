// Floyd-Steinberg dither against a straightforward computation of its quantiser,
// with its level counts, edges, selection and blend.

#include "tests/engine/operators/operator_test_util.h"

#include <cmath>

using namespace optest;

namespace {

// Checks the error-diffusing dither for exact equality with ditherReference, both into a separate
// buffer and in place. The amount is first turned into a level count by a steep power, from 65535
// levels at 0 down to 32 at 1. The reference then walks the pixels in row order, cuts each channel
// to a level and adds the error to pixels not yet visited, so the scan order is part of the
// result. Blending comes last and does not feed back into the diffusion.
float levels(float v) { return 65503.0f * float(1.0 - std::pow(double(v), 0.001)) + 32.0f; }

Picture ditherReference(const Picture& src, int w, int h, const MP_Params& p)
{
    const float d = levels(p.p[0][0]);
    const float inv = 1.0f / d;
    const int mode = int(p.p[1][0]);
    const float opacity = p.p[1][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, 2, w, h);
    // Errors collect in work while src keeps the original values, which are still needed for the
    // blend and for scaling the error passed to each neighbour.
    Picture work = src, out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * w + x) * 3;
            const MP_RGBf c = {unit(src[i]), unit(src[i + 1]), unit(src[i + 2])};
            const float gw = g[size_t(y) * w + x];
            // An unselected pixel keeps its source value, drops any error it has received and
            // passes none on.
            if (!(gw > 0.0f)) {
                out[i] = to16(c.r), out[i + 1] = to16(c.g), out[i + 2] = to16(c.b);
                continue;
            }
            float q[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float a = unit(work[i + ch]);
                // The level is truncated, not rounded, so a channel is cut downwards and the error
                // passed on brightens its neighbours.
                q[ch] = float(int(a * d)) * inv;
                // The error is held in steps of 1/512, and anything smaller is lost. At 32 levels
                // it stays below 16 steps; above 512 levels it is 0 and diffusion stops.
                const int e = int((a - q[ch]) * 512.0f);
                const int nb[4][3] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
                for (const auto& n : nb) {
                    const int nx = x + n[0], ny = y + n[1];
                    if (nx < 0 || nx >= w || ny >= h)
                        continue;
                    const size_t j = (size_t(ny) * w + nx) * 3 + ch;
                    // The share scales with the neighbour's own source value: weight 7, source
                    // 40000 and error 11 add 3080000 >> 11 = 1503. The limit keeps the sum from
                    // wrapping in 16 bits.
                    work[j] = uint16_t(std::min(65535, work[j] + ((n[2] * src[j] * e) >> 11)));
                }
            }
            MP_RGBf r = MP_calcLayerMethodOpacity(c, {q[0], q[1], q[2]}, mode, opacity);
            r = {c.r * (1.0f - gw) + r.r * gw, c.g * (1.0f - gw) + r.g * gw, c.b * (1.0f - gw) + r.b * gw};
            out[i] = to16(r.r), out[i + 1] = to16(r.g), out[i + 2] = to16(r.b);
        }
    return out;
}

MP_Params ditherParams(float v)
{
    MP_Params p = baseParams();
    p.p[0][0] = v;
    p.p[1][1] = 100.0f;
    return p;
}

TEST(DenoiseDither, LevelCountsFollowTheSteepPower)
{
    // The curve falls fastest near zero: 0.01 already brings 65535 levels down to about 333, while
    // going from 0.5 to 1 only takes 77 down to 32.
    EXPECT_NEAR(levels(0.01f), 333.0f, 1.0f);
    EXPECT_NEAR(levels(0.1f), 183.0f, 1.0f);
    EXPECT_NEAR(levels(0.5f), 77.0f, 1.0f);
    EXPECT_FLOAT_EQ(levels(1.0f), 32.0f);
    EXPECT_FLOAT_EQ(levels(0.0f), 65535.0f);
}

TEST(DenoiseDither, EveryRowEdgeAndBlendMatchesTheQuantiser)
{
    // The one-pixel-wide and one-pixel-high pictures leave a single neighbour to receive error,
    // the one below or the one to the right.
    struct Case {
        int w, h;
        float v;
        int mode;
        float opacity;
        bool geometry;
    } cases[] = {{23, 17, 0.5f, 0, 100, false}, {23, 17, 1.0f, 0, 100, false}, {23, 17, 0.0f, 0, 100, false},
                 {23, 17, 0.1f, 0, 40, false},  {23, 17, 0.8f, 7, 100, false}, {23, 17, 0.9f, 0, 100, true},
                 {1, 9, 1.0f, 0, 100, false},   {9, 1, 1.0f, 0, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " v " << c.v << " mode " << c.mode << " opacity "
                                        << c.opacity << " geometry " << c.geometry);
        MP_Params p = ditherParams(c.v);
        p.p[1][0] = float(c.mode);
        p.p[1][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 2);
        const Picture src = randomPicture(c.w, c.h, 29);
        const Picture ref = ditherReference(src, c.w, c.h, p);
        EXPECT_EQ(run("MP_calcPixelDitherFS", c.w, c.h, src, p), ref);
        Picture inPlace = src;
        MP_Params q = p;
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelDitherFS", c.w, c.h, inPlace.data(), inPlace.data(), 6, 6, &q, -1,
                                   0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(inPlace, ref) << "in place";
    }
}

// At 32 levels a dark channel below 1/32 of full scale goes to 0 where no error
// reaches it: the first pixel has no left or upper neighbour.
TEST(DenoiseDither, ThirtyTwoLevelsCutDarkValuesAndDiffuseTheRest)
{
    const Picture src = flatPicture(4, 4, 1500, 40000, 65535);
    const Picture got = run("MP_calcPixelDitherFS", 4, 4, src, ditherParams(1.0f));
    // 1500 is 0.0229 of full scale, or 0.73 of a level at 32 levels, which truncates to 0.
    EXPECT_EQ(got[0], 0);
    const float inv = 1.0f / 32.0f;
    // 40000 lies at level 19.53 and is cut to 19/32, about 38911.
    EXPECT_EQ(got[1], to16(float(int(unit(40000) * 32.0f)) * inv));
    // With 65535 levels nothing is passed on: every value is cut to its level only.
    const Picture rnd = randomPicture(8, 6, 4);
    const Picture fine = run("MP_calcPixelDitherFS", 8, 6, rnd, ditherParams(0.0f));
    // Truncation costs up to one level, and the conversions to and from float add rounding, hence
    // the tolerance of 2.
    for (size_t i = 0; i < rnd.size(); ++i)
        EXPECT_LE(std::abs(int(fine[i]) - int(rnd[i])), 2) << i;
    const int huge = 2147483647;
    const Picture tiny(12, 100);
    Picture dst(12, 4321);
    MP_Params p = ditherParams(0.5f);
    EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelDitherFS", huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
              MP_OUTOFMEMORY);
    // The refused call must leave the destination as it was.
    EXPECT_EQ(dst, Picture(12, 4321));
}

} // namespace
