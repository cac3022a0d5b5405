// Chromatic aberration correction against a straightforward computation of its
// neighbourhood rule, in normal and panorama mode, with the worked pictures.

#include "tests/engine/operators/color/color_test_util.h"

#include <cmath>
#include <limits>

using namespace colortest;

namespace {

Picture runCA(int w, int h, const Picture& src, const MP_Params& p)
{
    // The fill value 0xBEEF makes a sample the operator leaves unwritten stand out against the
    // reference.
    Picture out(src.size(), 0xBEEF);
    EXPECT_EQ(run("MP_calcPixelChromaticAberration", w, h, src.data(), out.data(), p), MP_SUCCESS);
    return out;
}

// The whole rule, written out: luminance plane, radial weights, reciprocal table,
// superquadric rows of the record's widths (one wider than the radius where it is
// even), rows cut at the
// picture edge, columns cut or wrapped.
Picture reference(const Picture& src, int W, int H, const MP_Params& params, bool panorama)
{
    MP_Params p = params;
    // With both scale factors at 1, a slider of 0.1 gives radius 3, and 0.02 gives 0.6, which
    // truncates to 0 and is raised to 1. Without that lower bound the division in s would be by
    // zero.
    const int r = std::max(1, static_cast<int>(p.p[0][0] * 30.0f * p.previewscalingfactor * p.unit_kernel_multiplier));
    const float a = p.p[1][0] * 20.0f;
    const float s = 1.0f / static_cast<float>(r * r);
    MP_calcKernelWidths(r, &p);
    std::vector<int> plane(static_cast<size_t>(W) * H);
    // Weights in 14-bit fixed point, truncated: 0.299 becomes 4898. For weights that add up to 1
    // the sum of products stays under 2^30 and so fits an int before the shift.
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = static_cast<uint16_t>((src[3 * i] * wr + src[3 * i + 1] * wg + src[3 * i + 2] * wb) >> 14);
    Picture out(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = static_cast<size_t>(y) * W + x;
            const float c0[3] = {unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
            const int C[3] = {static_cast<int>(c0[0] * 65535.0f), static_cast<int>(c0[1] * 65535.0f),
                              static_cast<int>(c0[2] * 65535.0f)};
            const int L0 = plane[i];
            float acc = 0.0f, sum = 0.0f;
            for (int dy = -r; dy <= r; ++dy) {
                // A row outside the picture adds to neither acc nor sum, so their quotient stays a
                // weighted mean of the pixels that remain.
                if (y + dy < 0 || y + dy > H - 1)
                    continue;
                const int h = p.lx[500 + dy];
                for (int dx = -h; dx <= h; ++dx) {
                    int xn = x + dx;
                    // In C++ the remainder keeps the sign of the left side, hence the second step:
                    // in a picture 31 wide, column -3 gives -3, then 28. The first remainder also
                    // covers offsets longer than the width.
                    if (panorama)
                        xn = ((xn % W) + W) % W;
                    else if (xn < 0 || xn > W - 1)
                        continue;
                    const size_t j = static_cast<size_t>(y + dy) * W + xn;
                    const float kq = s * static_cast<float>(dx * dx + dy * dy);
                    // The squared distance in units of r * r is cut to a whole table index, so
                    // inside the radius it is 0 and the weight is 1. With r = 3, dx = 3 and dy = 0
                    // give index 1, which barely lowers the weight.
                    const int gi = kq >= 65535.0f ? 65535 : static_cast<int>(kq);
                    const float radial = std::exp(-static_cast<float>(gi) / 65535.0f);
                    // Neighbours of like luminance count most: equal values give 1 / 0.05 = 20, a
                    // scaled difference of 0.95 gives 1. The 0.05 also keeps the divisor above
                    // zero.
                    const float d = 1.0f / (static_cast<float>(std::abs(L0 - plane[j])) * kInv + 0.05f) * radial;
                    const int D = std::abs(C[0] - src[3 * j]) + std::abs(C[1] - src[3 * j + 1]) +
                                  std::abs(C[2] - src[3 * j + 2]);
                    acc += static_cast<float>(D) * d;
                    sum += d;
                }
            }
            float q = acc * (0.3333f / 65535.0f) / sum;
            // A mean channel difference of up to 0.02 leaves the pixel alone. With sharpness 0.5
            // the gain a is 10, so 0.07 gives q = 0.5, and 0.12 or more gives full grey.
            q = clamp01((q - 0.02f) * a);
            for (int c = 0; c < 3; ++c)
                out[3 * i + c] = write16(c0[c] * (1.0f - q) + static_cast<float>(L0) * kInv * q);
        }
    return out;
}

// One-pixel red and green stripes of nearly equal luminance between rows of the test picture.
Picture fringes(int W, int H)
{
    Picture p = picture(W, H, 61);
    for (int y = 4; y < H - 4; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (static_cast<size_t>(y) * W + x) * 3;
            // With weights 0.299, 0.587 and 0.114 a red stripe has luminance 25710 and a green one
            // about 25725, so the stripes weigh heavily on each other although their colours lie
            // far apart.
            const bool red = x % 2 == 0;
            p[i] = red ? 50000 : 10000;
            p[i + 1] = red ? 16000 : 36400;
            p[i + 2] = 12000;
        }
    return p;
}

TEST(ChromaticAberration, MatchesTheNeighbourhoodRule)
{
    const int W = 31, H = 19;
    const Picture src = fringes(W, H);
    const struct {
        float radius, sharpness;
        bool panorama;
    } cases[] = {{0.1f, 0.5f, false}, {0.1f, 0.5f, true}, {0.2f, 1.0f, false}, {0.02f, 0.3f, false},
                 {0.4f, 0.5f, true}};
    for (const auto& c : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = c.radius;
        p.p[1][0] = c.sharpness;
        p.p[2][1] = 100.0f;
        // The mode is state outside the record. It is reset right after the run so that later runs
        // start in normal mode, and the reference gets it as an argument instead.
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        const Picture out = runCA(W, H, src, p);
        MP_UI_SetPanoramaMode(0);
        EXPECT_LE(maxDiff(out, reference(src, W, H, p, c.panorama)), 1) << c.radius << " " << c.panorama;
    }
}

TEST(ChromaticAberration, WorkedPictures)
{
    MP_Params p = baseParams();
    p.p[0][0] = 0.1f;
    p.p[1][0] = 0.5f;
    p.p[2][1] = 100.0f;
    // A neutral grey comes back unchanged up to the frame's round trip of the centre.
    const Picture grey = flat(12, 10, 30001, 30001, 30001);
    const Picture g = runCA(12, 10, grey, p);
    for (size_t i = 0; i < g.size(); ++i)
        ASSERT_EQ(g[i], write16(unit(30001)));
    // Sharpness 0 only copies.
    p.p[1][0] = 0.0f;
    const Picture src = fringes(20, 14);
    const Picture copy = runCA(20, 14, src, p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(copy[i], write16(unit(src[i])));
    // Red and green stripes of like luminance become the grey of their luminance.
    p.p[1][0] = 0.5f;
    const Picture out = runCA(20, 14, src, p);
    // Pixel (10, 7) lies within the striped rows 4 to 9. About half of its neighbours have the
    // other colour, a mean difference near 0.15, which the gain of 10 takes to q = 1.
    const size_t mid = (7 * 20 + 10) * 3;
    EXPECT_LE(std::abs(out[mid] - out[mid + 1]), 2);
    EXPECT_LE(std::abs(out[mid + 1] - out[mid + 2]), 2);
}

TEST(ChromaticAberration, LayeredRoadAndInPlace)
{
    const int W = 25, H = 17;
    const Picture src = fringes(W, H);
    MP_Params p = baseParams();
    p.p[0][0] = 0.1f;
    p.p[1][0] = 0.7f;
    setCombo(p, 2, 0.0f, 60.0f);
    setGeometry(p, 3);
    const Picture out = runCA(W, H, src, p);
    MP_Params plain = p;
    setCombo(plain, 2, 0.0f, 100.0f);
    for (int k = 0; k < 8; ++k)
        plain.p[3][k] = 0.0f;
    // The effect is rounded to 16 bits here before it is blended, which is why the comparison
    // below allows 2 instead of 1.
    const Picture effect = reference(src, W, H, plain, false);
    MP_Params prepared = p;
    MP_calcGeometryPrepare(W, H, 3, &prepared);
    Picture ref(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (static_cast<size_t>(y) * W + x) * 3;
            // the effect colour itself, before the plain write
            layeredWrite(prepared, 3, 0, 0.6f, x, y, W, H, &src[i],
                         {unit(effect[i]), unit(effect[i + 1]), unit(effect[i + 2])}, &ref[i]);
        }
    EXPECT_LE(maxDiff(out, ref), 2);
    // Source and destination may be the same picture.
    Picture inPlace = src;
    // Exact equality holds only if the neighbours are read from the untouched picture although the
    // output overwrites it.
    ASSERT_EQ(run("MP_calcPixelChromaticAberration", W, H, inPlace.data(), inPlace.data(), p), MP_SUCCESS);
    EXPECT_EQ(maxDiff(inPlace, out), 0);
}

TEST(ChromaticAberration, RowsBeyondTheirEndsAndTinyPictures)
{
    const float values[] = {-5.0f, 0.0f, 1.0f, 40.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
    for (int W : {1, 3, 40})
        for (float v : values) {
            const Picture src = picture(W, 5, 7);
            MP_Params p = baseParams();
            p.p[0][0] = v;
            p.p[1][0] = v;
            p.p[2][1] = 100.0f;
            // The picture 3 wide runs in panorama mode, where one kernel row can wrap around the
            // picture several times.
            MP_UI_SetPanoramaMode(W == 3 ? 1 : 0);
            const Picture out = runCA(W, 5, src, p);
            MP_UI_SetPanoramaMode(0);
            EXPECT_EQ(out.size(), src.size());
        }
}

} // namespace
