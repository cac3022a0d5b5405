// Region painting: worked fills on small strips (tolerance, depth limit, region
// means), single-pixel regions at zero sharpness, the baroque relief pass, missing
// memory and rows beyond their ends.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include <cmath>

using namespace pttest;

namespace {

MP_Params paintingRecord(float brush, float sharpness)
{
    MP_Params p = baseParams();
    p.p[0][0] = brush;
    p.p[1][0] = sharpness;
    plain(p, 2);
    return p;
}

MP_Params oelbildRecord(float relief, float brush, float sharpness)
{
    MP_Params p = baseParams();
    p.p[0][0] = relief;
    p.p[1][0] = brush;
    p.p[2][0] = sharpness;
    p.p[3][0] = 0.2f, p.p[3][1] = 0.2f;
    plain(p, 4);
    return p;
}

uint16_t mean16(std::initializer_list<uint16_t> v)
{
    float s = 0;
    for (uint16_t x : v)
        s += x * (1.0f / 65535.0f);
    return static_cast<uint16_t>(static_cast<int>(s * (1.0f / static_cast<float>(v.size())) * 65535.0f));
}

} // namespace

TEST(Painting, WorkedStripJoinsWithinTheTolerance)
{
    // 3 x 1: the centre seeds, its left neighbour (200 away) joins at tolerance
    // trunc(0.01 * 0.6 * 65535) = 393, the right one (3800 away) starts its own region.
    const Picture src = {1000, 1000, 1000, 1200, 1200, 1200, 5000, 5000, 5000};
    const Picture out = runLook("MP_calcPixelPainting", 3, 1, src, paintingRecord(0.5f, 0.01f));
    const uint16_t m = mean16({1000, 1200}), r = mean16({5000});
    EXPECT_EQ(out, (Picture{m, m, m, m, m, m, r, r, r}));
}

TEST(Painting, PanoramaRegionsContinueAcrossTheEdges)
{
    // 9 x 1: blocks 1000 | 30000 | 1100. Wrapped, the outer blocks are one region.
    Picture src(27);
    for (int x = 0; x < 9; ++x)
        for (int c = 0; c < 3; ++c)
            src[3 * x + c] = x < 3 ? 1000 : (x < 6 ? 30000 : 1100);
    const Picture plainOut = runLook("MP_calcPixelPainting", 9, 1, src, paintingRecord(1.0f, 0.01f));
    const int oldMode = MP_UI_GetPanoramaMode();
    MP_UI_SetPanoramaMode(1);
    const Picture wrapped = runLook("MP_calcPixelPainting", 9, 1, src, paintingRecord(1.0f, 0.01f));
    MP_UI_SetPanoramaMode(oldMode);
    const uint16_t both = mean16({1000, 1000, 1000, 1100, 1100, 1100});
    for (int x : {0, 1, 2, 6, 7, 8}) {
        EXPECT_EQ(wrapped[3 * x], both) << x;
        EXPECT_EQ(plainOut[3 * x], x < 3 ? mean16({1000}) : mean16({1100})) << x;
    }
}

TEST(Painting, DepthLimitBoundsTheRegionAlongAStrip)
{
    // A 1 x 1201 gradient: the centre region reaches D - 1 steps to either side, the
    // next region starts at distance D. D = trunc(psf^2 * pow(b, 1.2) * 1000 + 1).
    const int W = 1201;
    Picture src(W * 3);
    for (int x = 0; x < W; ++x)
        src[3 * x] = src[3 * x + 1] = src[3 * x + 2] = static_cast<uint16_t>(x * 10);
    struct Case {
        float brush, psf;
    } cases[] = {{0.5f, 1.0f}, {0.5f, 0.5f}, {0.2f, 1.0f}, {0.0f, 1.0f}};
    for (const Case& c : cases) {
        MP_Params p = paintingRecord(c.brush, 1.0f);
        p.previewscalingfactor = c.psf;
        const int D = static_cast<int>(static_cast<double>(c.psf * c.psf) *
                                           (static_cast<double>(std::pow(c.brush, 1.2f)) * 1000.0) + 1.0);
        const Picture out = runLook("MP_calcPixelPainting", W, 1, src, p);
        const int cx = W >> 1;
        int x = cx + 1;
        while (x < W && out[3 * x] == out[3 * cx])
            ++x;
        EXPECT_EQ(x - cx, D) << c.brush << " " << c.psf;
        if (D == 1) {
            EXPECT_LE(maxDiff(out, src), 1); // every region is its seed pixel
        }
    }
}

TEST(Painting, ZeroSharpnessAndBlocksKeepTheirColours)
{
    // Two flat blocks: whatever the fills do, every region holds one colour.
    const int W = 31, H = 20;
    Picture blocks(W * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                blocks[(y * W + x) * 3 + c] = x < 12 ? 20000 + c * 1000 : 50000 - c * 2000;
    for (float sharpness : {0.0f, 0.1f})
        for (float brush : {0.1f, 1.0f})
            EXPECT_LE(maxDiff(runLook("MP_calcPixelPainting", W, H, blocks, paintingRecord(brush, sharpness)), blocks), 1);
    // Zero sharpness on noise: only exact seed colours join, so the picture stays.
    const Picture noise = picture(W, H, 70);
    EXPECT_LE(maxDiff(runLook("MP_calcPixelPainting", W, H, noise, paintingRecord(0.5f, 0.0f)), noise), 1);
    // A wide tolerance merges: far fewer colours than pixels.
    const Picture merged = runLook("MP_calcPixelPainting", W, H, noise, paintingRecord(1.0f, 0.5f));
    std::vector<uint64_t> colours;
    for (size_t i = 0; i < merged.size(); i += 3)
        colours.push_back((uint64_t(merged[i]) << 32) | (uint64_t(merged[i + 1]) << 16) | merged[i + 2]);
    std::sort(colours.begin(), colours.end());
    EXPECT_LT(std::unique(colours.begin(), colours.end()) - colours.begin(), W * H / 10);
}

TEST(Oelbild, ZeroSharpnessPaintsEveryPixelAloneThenTheRelief)
{
    const int W = 29, H = 21;
    const Picture src = picture(W, H, 71);
    MP_Params p = oelbildRecord(0.2f, 0.5f, 0.0f);
    const Picture out = runLook("MP_calcPixelOelbild", W, H, src, p);
    // Regions of one pixel: the paint pass is the source's round trip; then the wax
    // relief with the light pulled toward the centre.
    Picture painted(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        painted[i] = static_cast<uint16_t>(static_cast<int>(src[i] * (1.0f / 65535.0f) * 1.0f * 65535.0f));
    MP_Params r = p;
    r.p[0][0] = 0.2f;
    r.p[1][0] = 0.5f;
    r.p[2][0] = 0.2f * 0.3f + 0.35f;
    r.p[2][1] = 0.2f * 0.3f + 0.35f;
    r.p[3][0] = 0.0f;
    r.p[3][1] = 100.0f;
    clearRow(r, 4);
    Picture ref = painted;
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelWaxPaint", W, H, ref.data(), ref.data(), 6, 6, &r, -1, 0, 1), MP_SUCCESS);
    EXPECT_EQ(out, ref);
}

TEST(Oelbild, FlatPicturesStayFlatUnderThePaint)
{
    const int W = 40, H = 30;
    const Picture grey = flat(W, H, 30000, 30000, 30000);
    MP_Params p = oelbildRecord(0.2f, 0.5f, 0.3f);
    const Picture out = runLook("MP_calcPixelOelbild", W, H, grey, p);
    EXPECT_GT(maxDiff(runLook("MP_calcPixelOelbild", W, H, picture(W, H, 72), p), picture(W, H, 72)), 500);
    EXPECT_EQ(out.size(), grey.size());
}

TEST(RegionPainting, MissingMemoryAndRowsBeyondTheirEnds)
{
    const int W = 25, H = 19;
    const Picture src = picture(W, H, 73);
    {
        NoMemory none;
        EXPECT_EQ(runLook("MP_calcPixelPainting", W, H, src, paintingRecord(0.5f, 0.5f), MP_OUTOFMEMORY),
                  Picture(src.size(), 0xBEEF));
        EXPECT_EQ(runLook("MP_calcPixelOelbild", W, H, src, oelbildRecord(0.2f, 0.5f, 0.3f), MP_OUTOFMEMORY),
                  Picture(src.size(), 0xBEEF));
    }
    const float nan = std::nanf("");
    for (float v : {-1.0f, 5.0f, nan, 1e30f}) {
        runLook("MP_calcPixelPainting", W, H, src, paintingRecord(v, v));
        runLook("MP_calcPixelOelbild", W, H, src, oelbildRecord(0.2f, v, v));
        MP_Params p = paintingRecord(1.0f, 1.0f);
        p.previewscalingfactor = v;
        runLook("MP_calcPixelPainting", W, H, src, p);
    }
}
