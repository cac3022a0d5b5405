// Black-and-white conversion against a straightforward computation of its rule:
// the histogram of the disk on the step grid, the quantile threshold, the mask.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <memory>

using namespace txtest;
using optest::Picture;

namespace {

constexpr int kW = 30, kH = 22;

// Row 0 holds the radius as a fraction of 500, row 1 the quantile, row 2 the flat mask curve and
// row 3 the layer mode and opacity, here 100 %. The multiplier takes part in choosing the sampling
// step: radius 6 gets step 2 at multiplier 5, radius 5 gets step 1 at 17.5.
MP_Params bwParams(float radius, float q, float mask = 1.0f, float multiplier = 17.5f)
{
    MP_Params p = optest::baseParams();
    p.cpu_loopstep_mulitplier = multiplier;
    p.p[0][0] = radius;
    p.p[1][0] = q;
    optest::setFlatCurve(p, 2, mask);
    p.p[3][1] = 100.0f;
    return p;
}

Picture reference(const Picture& src, const MP_Params& p, bool panorama)
{
    const mpf::Reach r = mpf::reach(p.p[0][0], 500.0f, p);
    const int B = r.radius, S = r.step;
    // The half-widths in lx are filled through a writable pointer, and p is const, so a copy takes
    // them.
    auto disk = std::make_unique<MP_Params>(p);
    MP_calcKernelWidths(B, disk.get());
    // Weights in 14-bit fixed point: 16384 stands for 1.0, the shift by 14 returns to 16 bits and
    // the shift by 8 gives the bin. With weights that sum to one, a grey of 40000 lands in bin
    // 156.
    const int Lr = static_cast<int>(16384.0f * p.lumr), Lg = static_cast<int>(16384.0f * p.lumg),
              Lb = static_cast<int>(16384.0f * p.lumb);
    std::vector<int> Y8(static_cast<size_t>(kW) * kH);
    for (size_t i = 0; i < Y8.size(); ++i)
        Y8[i] = static_cast<uint16_t>((Lr * src[3 * i] + Lg * src[3 * i + 1] + Lb * src[3 * i + 2]) >> 14) >> 8;
    const float mu = p.p[2][1];
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int bins[256] = {}, n = 0;
            // The top edge is cut in two ways, which differ once S exceeds 1. With B = 6, S = 2
            // and y = 1, panorama starts at dy = -1, picture row 0, while the plain mode stays on
            // the grid counted from -B and starts at dy = 0.
            int dy0 = -B;
            if (panorama)
                dy0 = y - B < 0 ? -y : -B;
            else
                while (y + dy0 < 0)
                    dy0 += S;
            const int dy1 = y + B >= kH - 1 ? kH - 1 - y : B;
            for (int dy = dy0; dy <= dy1; dy += S) {
                // The table is centred on index 500, so B must not exceed 500.
                const int c = disk->lx[500 + dy];
                if (panorama) {
                    for (int dx = -c; dx <= c; dx += S) {
                        // The remainder of a negative column is negative in C++, hence the second
                        // addition: column -7 becomes 23.
                        ++bins[Y8[(y + dy) * kW + ((x + dx) % kW + kW) % kW]];
                        ++n;
                    }
                } else {
                    int dx = -c;
                    while (x + dx < 0)
                        dx += S;
                    for (; dx <= (x + c >= kW - 1 ? kW - 1 - x : c); dx += S) {
                        ++bins[Y8[(y + dy) * kW + x + dx]];
                        ++n;
                    }
                }
            }
            const int v = static_cast<int>(n * p.p[1][0]);
            // The first bin whose running count exceeds v sets the threshold at its upper end.
            // With q = 1, v equals n, no count exceeds it and k stays 256, so a pixel below full
            // luminance turns black.
            int sum = 0, k = 256;
            for (int i = 0; i < 256; ++i)
                if ((sum += bins[i]) > v) {
                    k = i + 1;
                    break;
                }
            const uint16_t* px = optest::at(src, kW, x, y);
            const float s[3] = {optest::unit(px[0]), optest::unit(px[1]), optest::unit(px[2])};
            const float Y = p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2];
            // The comparison uses the float luminance of the pixel, not its 8-bit bin.
            const float b = Y < k / 256.0f ? 0.0f : 1.0f;
            for (int ch = 0; ch < 3; ++ch)
                out[(static_cast<size_t>(y) * kW + x) * 3 + ch] = optest::to16(mu * b + (1.0f - mu) * s[ch]);
        }
    return out;
}

TEST(BlackWhite, ThresholdsByTheLocalQuantileExactly)
{
    const Picture src = optest::randomPicture(kW, kH, 101);
    struct Case {
        const char* what;
        float radius, q;
        bool panorama;
        float multiplier;
    } cases[] = {
        {"radius 0 is a three-row disk", 0.0f, 0.5f, false, 17.5f},
        {"radius 6 in steps of 2 (multiplier 5)", 0.012f, 0.5f, false, 5.0f},
        {"white point 0", 0.01f, 0.0f, false, 17.5f},
        {"white point 1: all black", 0.01f, 1.0f, false, 17.5f},
        {"panorama wraps the columns", 0.014f, 0.4f, true, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panorama pano(c.panorama);
        const MP_Params p = bwParams(c.radius, c.q, 1.0f, c.multiplier);
        const Picture want = reference(src, p, c.panorama);
        // Exact equality is possible because a mask of 1 leaves pure 0 or 1 to convert. The
        // in-place run would differ if the histogram counted pixels that were already converted.
        EXPECT_EQ(optest::run("MP_calcPixelBlackWhite", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelBlackWhite", kW, kH, src, p), want);
    }
    // A white point of 100 % turns every pixel below full luminance black.
    const Picture black = optest::run("MP_calcPixelBlackWhite", kW, kH, src, bwParams(0.01f, 1.0f));
    EXPECT_EQ(black, Picture(src.size(), 0));
    // A zero mask leaves the picture up to the round trip; a half mask mixes.
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelBlackWhite", kW, kH, src, bwParams(0.01f, 0.5f, 0.0f)), src), 1);
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelBlackWhite", kW, kH, src, bwParams(0.01f, 0.5f, 0.5f)),
                              reference(src, bwParams(0.01f, 0.5f, 0.5f), false)),
              1);
}

TEST(BlackWhite, PanoramaCountsTheOtherEdgeAtTheLeftEdge)
{
    // Left half dark, a bright band at the right edge: a left-edge pixel of middle
    // luminance sees the bright band only in panorama mode.
    Picture src = optest::flatPicture(kW, kH, 20000, 20000, 20000);
    for (int y = 0; y < kH; ++y)
        for (int x = kW - 3; x < kW; ++x)
            for (int c = 0; c < 3; ++c)
                src[(static_cast<size_t>(y) * kW + x) * 3 + c] = 65535;
    for (int y = 0; y < kH; ++y)
        for (int c = 0; c < 3; ++c)
            src[(static_cast<size_t>(y) * kW) * 3 + c] = 40000;
    // The tested pixel has luminance 0.610 and bin 156. Without wrapping, the quantile falls in
    // the dark bin 78 and the threshold is 79/256 = 0.309, so it turns white. The wrapped bright
    // columns push the threshold to at least 157/256 = 0.613, so it turns black.
    const MP_Params p = bwParams(0.01f, 0.6f, 1.0f, 17.5f); // radius 5, step 1
    // This run must come before the Panorama object below switches the mode.
    const Picture flat = optest::run("MP_calcPixelBlackWhite", kW, kH, src, p);
    Panorama pano(true);
    const Picture wrapped = optest::run("MP_calcPixelBlackWhite", kW, kH, src, p);
    EXPECT_EQ(*optest::at(flat, kW, 0, 10), 65535);
    EXPECT_EQ(*optest::at(wrapped, kW, 0, 10), 0);
}

TEST(BlackWhite, LayeredRunKeepsPixelsOutsideTheMask)
{
    const Picture src = optest::randomPicture(kW, kH, 102);
    // The reference knows neither layer nor geometry, so it is computed at full opacity and
    // layerOver then applies rows 3 and 4.
    MP_Params p = bwParams(0.01f, 0.5f);
    p.p[3][0] = 1;
    p.p[3][1] = 80;
    optest::setGeometry(p, 4);
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelBlackWhite", kW, kH, src, p),
                              layerOver(src, reference(src, bwParams(0.01f, 0.5f), false), p, 3, 4, kW, kH)),
              1);
}

TEST(BlackWhite, RadiusBeyondItsRangeStaysInsideTheDiskTable)
{
    const Picture src = optest::randomPicture(kW, kH, 103);
    // Taken as it stands, 2.0 means a radius of 1000, twice the offset at which lx is centred.
    // Only the return code is compared, not the pixels.
    for (float r : {2.0f, 50.0f, -4.0f})
        for (bool pano : {false, true}) {
            Panorama mode(pano);
            MP_Params p = bwParams(r, 0.5f);
            p.previewscalingfactor = 3.0f;
            p.unit_kernel_multiplier = 2.0f;
            Picture dst(src.size());
            EXPECT_EQ(runInto("MP_calcPixelBlackWhite", kW, kH, src, dst, p), MP_SUCCESS);
        }
}

} // namespace
