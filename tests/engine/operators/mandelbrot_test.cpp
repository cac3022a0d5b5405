// The Mandelbrot front: the start picture of MP_UI_Init against a computation
// written from the escape-time rules, worked pixels, the dispatcher route, layer
// and geometry, and the placeholder list.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One pixel of the escape-time picture, in single precision as specified.
void referencePixel(const MP_Params& p, int w, int h, int x, int y, uint16_t out[3])
{
    // The slider 0..1 maps to 16..10000 iterations, truncated: the start value 0.0241 gives 256.6,
    // so 256.
    const int n = static_cast<int>(static_cast<double>(p.p[0][0]) * 9984.0 + 16.0);
    const float z = (p.p[1][0] * 9900.0f + 100.0f) / 100.0f;
    const double o = p.p[2][0] * 2.0f;
    // The sliders move the view centre over -2.3..1.0 and -1.3..1.3; 0.5 and 0.5 give (-0.65, 0).
    const float cx = p.p[3][0] * 3.3f - 2.3f, cy = p.p[3][1] * 2.6f - 1.3f;
    // The small offset keeps black tints above zero, and dividing by the largest channel later
    // puts that channel at full brightness.
    const float k[3] = {p.p[4][2] + 0.001f, p.p[4][3] + 0.001f, p.p[4][4] + 0.001f};
    float q = std::max(k[0], std::max(k[1], k[2]));
    if (q <= 0.0f)
        q = 0.001f;
    const float x0 = cx - 1.65f / z, x1 = cx + 1.65f / z, y0 = cy - 1.3f / z, y1 = cy + 1.3f / z;
    const float pw = (x1 - x0) / static_cast<float>(w), ph = (y1 - y0) / static_cast<float>(h);
    float ci = y0 + static_cast<float>(y) * ph;
    // Rounding can leave the row on the real axis slightly off zero, so a row within half a pixel
    // of it is snapped to exactly 0.
    if (std::fabs(ci) < ph * 0.5f)
        ci = 0.0f;
    const float cr = x0 + static_cast<float>(x) * pw;
    float a = 0, b = 0, a2 = 0, b2 = 0, ra = 1, rb = 1;
    int count = 0, length = 1, j = 0;
    float level = 0.0f;
    while (true) {
        // The test precedes the step, so j counts the steps already done. An orbit that leaves
        // radius 2 only on step n ends at the limit below and stays black.
        if (a2 + b2 >= 4.0f) {
            // Brightness is a triangle wave of period 2: it falls from 1 to 0 as v goes from 0 to
            // 1, then rises again. With o = 0.5, j = 192 gives v = 1.25, folded to 0.75, so level
            // 0.25.
            double v = std::fmod(j / 256.0 + o, 2.0);
            if (v > 1.0)
                v = 2.0 - v;
            level = static_cast<float>(1.0 - v);
            break;
        }
        // Both new parts need the old a and b, so neither may be assigned before both are
        // computed.
        const float nb = 2.0f * a * b + ci;
        const float na = a2 - b2 + cr;
        a = na;
        b = nb;
        a2 = a * a;
        b2 = b * b;
        // An orbit back at its stored point is periodic and cannot escape, so level stays 0
        // without running all n steps.
        if (std::fabs(a - ra) < 1e-8f && std::fabs(b - rb) < 1e-8f)
            break;
        // The stored point is renewed after steps 1, 3, 6, 10 and so on; the growing gap lets
        // longer cycles fit between two renewals.
        if (++count == length) {
            count = 0;
            ++length;
            ra = a;
            rb = b;
        }
        if (++j == n)
            break;
    }
    // The product is formed in float and only then widened and truncated; another order could
    // shift a value by one and break the exact comparison.
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<uint16_t>(static_cast<int>(static_cast<double>((k[c] / q) * level) * 65535.0));
}

// These values must equal those MP_UI_Init renders with, because the first test allows no
// differing pixel. Fields left at zero count too: p[1][0] = 0 means zoom 1.
MP_Params startParams()
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.p[0][0] = 0.0241f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][2] = 0.5f;
    p.p[4][3] = 0.7f;
    p.p[4][4] = 0.7f;
    p.p[5][1] = 100.0f;
    return p;
}

TEST(Mandelbrot, StartPictureMatchesTheEscapeTimeRules)
{
    const MP_Params p = startParams();
    const int s = MP_MANDELBROT_PICTURE_SIZE;
    int mismatches = 0, black = 0;
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            uint16_t want[3];
            referencePixel(p, s, s, x, y, want);
            const uint16_t* got = g_MandelbrotPicture + (y * s + x) * 3;
            mismatches += std::memcmp(want, got, sizeof(want)) != 0;
            black += got[0] == 0 && got[1] == 0 && got[2] == 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Guards against both sides agreeing on a view that misses the set.
    EXPECT_GT(black, 1000);
    // The centre (-0.65, 0) is in the set; the corner escapes at the first step:
    // brightness 1 - (1/256 + 0.5), tint (0.501, 0.701, 0.701) / 0.701.
    const uint16_t* centre = g_MandelbrotPicture + (125 * s + 125) * 3;
    EXPECT_EQ(centre[1], 0);
    const uint16_t* corner = g_MandelbrotPicture;
    EXPECT_EQ(corner[1], static_cast<uint16_t>(0.49609375 * 65535.0));
    EXPECT_EQ(corner[0], static_cast<uint16_t>(static_cast<double>((0.501f / 0.701f) * 0.49609375f) * 65535.0));
}

TEST(Mandelbrot, DispatcherRouteLayerAndInPlace)
{
    const int w = 120, h = 90;
    MP_Params p = startParams();
    p.p[0][0] = 0.0f; // 16 iterations
    p.p[1][0] = 0.01f;
    std::vector<uint16_t> src(static_cast<size_t>(w) * h * 3, 30000), viaName(src.size()), direct(src.size());
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelMandelbrot", w, h, src.data(), viaName.data(), 6, 6, &p, -1, 0, 1),
              MP_SUCCESS);
    ASSERT_EQ(MP_FindKernelFront("MP_calcPixelMandelbrot")(w, h, src.data(), direct.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(viaName, direct);
    // Coprime-looking strides sample 7 rows and 18 columns, enough to catch a wrong stride or
    // swapped axes on this non-square picture.
    for (int y = 0; y < h; y += 13)
        for (int x = 0; x < w; x += 7) {
            uint16_t want[3];
            referencePixel(p, w, h, x, y, want);
            EXPECT_EQ(std::memcmp(want, &direct[(static_cast<size_t>(y) * w + x) * 3], 6), 0) << x << "," << y;
        }

    // Multiply over the source, only inside a geometry set; in place equals separate.
    p.p[5][0] = 3;
    p.p[6][0] = 1;
    p.p[6][1] = p.p[6][2] = 0.2f;
    p.p[6][5] = 1;
    p.p[6][6] = p.p[6][7] = 0.5f;
    // inPlace starts as a copy of the source and serves as input and output, so reading a pixel
    // after overwriting it would show up as a difference.
    std::vector<uint16_t> layered(src.size()), inPlace = src;
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelMandelbrot", w, h, src.data(), layered.data(), 6, 6, &p, -1, 0, 1),
              MP_SUCCESS);
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelMandelbrot", w, h, inPlace.data(), inPlace.data(), 6, 6, &p, -1, 0, 1),
              MP_SUCCESS);
    EXPECT_EQ(inPlace, layered);
    const uint16_t kept = static_cast<uint16_t>(static_cast<double>(30000 * (1.0f / 65535.0f)) * 65535.0);
    EXPECT_EQ(layered[0], kept); // outside the set: the source after the float round trip
}

TEST(Placeholders, NamesStillWithoutAFront)
{
    int remaining = 0;
    std::string list;
    for (int i = 0; i < MP_KernelNameCount(); ++i) {
        if (MP_isKernelPlaceholder(MP_KernelNameAt(i))) {
            ++remaining;
            list += std::string(" ") + MP_KernelNameAt(i);
        }
    }
    std::printf("Kernel names still on the placeholder front (%d):%s\n", remaining, list.c_str());
    EXPECT_FALSE(MP_isKernelPlaceholder("MP_calcPixelMandelbrot"));
    // The count is printed, not pinned, so giving another name a front needs no change here.
    EXPECT_LT(remaining, MP_KernelNameCount());
}

} // namespace
