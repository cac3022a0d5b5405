#include "engine/core/mp_display.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_samplers.h"
#include "engine_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr ARGB32 kSentinel = 0x12345678u;

std::vector<uint16_t> flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.size(); i += 3)
        p[i] = r, p[i + 1] = g, p[i + 2] = b;
    return p;
}

std::vector<uint16_t> ramp(int w, int h)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[(size_t(y) * w + x) * 3 + c] = uint16_t((x * 997 + y * 7919 + c * 3001) & 0xFFFF);
    return p;
}

ARGB32 rgb(int r, int g, int b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
ARGB32 grey(int v) { return rgb(v, v, v); }
ARGB32 bytesOf(const uint16_t* p) { return rgb(p[0] >> 8, p[1] >> 8, p[2] >> 8); }
ARGB32 background() { return 0xFF000000u | uint32_t(MP_UI_GetBackgroundColor()); }

struct FitCase {
    int W, H, w, h;
    float x0, y0, x1, y1;
};

// Draws the compare view of A (left) and B (right) with defaults for the rest.
int compare(std::vector<ARGB32>& d, int W, int H, int w, int h, const std::vector<uint16_t>& A,
            const std::vector<uint16_t>& B, float xa, float ya, float xb, float yb, int zoneMode = 0, float z1 = 0,
            float z2 = 1, int colourLeft = 1, int swap = 0)
{
    return MP_UI_calcCompareView(W, H, d.data(), w, h, A.data(), B.data(), 0, 0, xa, ya, xb, yb, swap, z1, z2,
                                 zoneMode, colourLeft);
}

} // namespace

TEST(CompareFit, PlacementTable)
{
    const FitCase cases[] = {
        {100, 50, 200, 100, 0, 0, 1, 1},          // same aspect fills the view
        {100, 100, 200, 100, 0, 0.25f, 1, 0.75f}, // wider: full width, centred rows
        {100, 100, 100, 200, 0.25f, 0, 0.75f, 1}, // taller
        {101, 100, 1, 1, 0, 0, 0.990099f, 1},
    };
    for (const auto& c : cases) {
        float x0, y0, x1, y1;
        EXPECT_EQ(MP_UI_calcCompareFit(c.W, c.H, c.w, c.h, &x0, &y0, &x1, &y1), 1);
        EXPECT_FLOAT_EQ(x0, c.x0) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(y0, c.y0);
        EXPECT_FLOAT_EQ(x1, c.x1);
        EXPECT_FLOAT_EQ(y1, c.y1);
        float gx0, gy0, gx1, gy1;
        EXPECT_EQ(MP_UI_calcGeometryFit(c.W, c.H, c.w, c.h, &gx0, &gy0, &gx1, &gy1), 1);
        EXPECT_NEAR(gx0, c.x0, 0.01f);
        EXPECT_NEAR(gy1, c.y1, 0.01f);
    }
    EXPECT_EQ(MP_UI_calcCompareFit(10, 10, 0, 0, nullptr, nullptr, nullptr, nullptr), 1);
    // Exact floating placement of the geometry view: 300 x 100 in 100 x 100.
    float gx0, gy0, gx1, gy1;
    MP_UI_calcGeometryFit(100, 100, 300, 100, &gx0, &gy0, &gx1, &gy1);
    EXPECT_FLOAT_EQ(gy0, (1.0f - 1.0f / 3.0f) / 2.0f);
    EXPECT_FLOAT_EQ(gx0, 0.0f);
    EXPECT_FLOAT_EQ(gx1, 1.0f);
}

TEST(CompareView, SamplingMarginsAndSides)
{
    const int W = 120, H = 90, w = 200, h = 100; // fitted 120 x 60 at rows 15..74
    auto A = ramp(w, h);
    auto B = flat(w, h, 0xFFFF, 0, 0);
    std::vector<ARGB32> d(W * H, kSentinel);
    // Vertical split at the very right: the left picture everywhere but the last column.
    ASSERT_EQ(compare(d, W, H, w, h, A, B, 1.0f, 0.0f, 1.0f, 1.0f), 1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const ARGB32 px = d[y * W + x];
            if (y < 15 || y >= 75) {
                ASSERT_EQ(px, background()) << x << "," << y;
                continue;
            }
            const int sy = int(float(h) * (float(y - 15) / 60.0f));
            const int sx = int((float(w) / 120.0f) * float(x));
            if (x == W - 1)
                ASSERT_EQ(px, rgb(255, 0, 0));
            else
                ASSERT_EQ(px, bytesOf(&A[(size_t(sy) * w + sx) * 3])) << x << "," << y;
        }
    // Colour off on the left: grey of the bytes; swapped sides put B on the left.
    ASSERT_EQ(compare(d, W, H, w, h, A, B, 0.5f, 0.0f, 0.5f, 1.0f, 0, 0, 1, 0, 1), 1);
    EXPECT_EQ(d[40 * W + 10], grey(255 / 3));
    const int sx = int((float(w) / 120.0f) * 100.0f), sy = int(float(h) * (25.0f / 60.0f));
    EXPECT_EQ(d[40 * W + 100], bytesOf(&A[(size_t(sy) * w + sx) * 3]));
}

TEST(CompareView, SplitLineShapes)
{
    const int S = 101;
    auto A = flat(S, S, 0, 0xFFFF, 0);
    auto B = flat(S, S, 0, 0, 0xFFFF);
    std::vector<ARGB32> d(S * S);
    const ARGB32 left = rgb(0, 255, 0), right = rgb(0, 0, 255);
    // Both points at one height: rows above split at x1 (only the clamped last column is
    // right), rows from P on show the right picture.
    ASSERT_EQ(compare(d, S, S, S, S, A, B, 0.1f, 0.5f, 0.9f, 0.5f), 1);
    EXPECT_EQ(d[49 * S + 0], left);
    EXPECT_EQ(d[49 * S + 99], left);
    EXPECT_EQ(d[49 * S + 100], right);
    EXPECT_EQ(d[50 * S + 0], right);
    // Both at one x: every row at M = trunc(0.3 * 100) = 30.
    ASSERT_EQ(compare(d, S, S, S, S, A, B, 0.3f, 0.1f, 0.3f, 0.9f), 1);
    for (int y : {0, 50, 100}) {
        EXPECT_EQ(d[y * S + 29], left);
        EXPECT_EQ(d[y * S + 30], right);
    }
    // Oblique from (20, 0) to (60, 100), extended: row y splits at trunc(20 + 40 y / 99);
    // the points may come in either order.
    for (bool swapped : {false, true}) {
        if (swapped)
            ASSERT_EQ(compare(d, S, S, S, S, A, B, 0.6f, 1.0f, 0.2f, 0.0f), 1);
        else
            ASSERT_EQ(compare(d, S, S, S, S, A, B, 0.2f, 0.0f, 0.6f, 1.0f), 1);
        for (int y : {0, 33, 50, 99, 100}) {
            const int split = int(20.0f * (1.0f - float(y) / 99.0f) + 60.0f * (float(y) / 99.0f));
            EXPECT_EQ(d[y * S + split - 1], left) << y;
            EXPECT_EQ(d[y * S + split], right) << y;
        }
    }
}

TEST(CompareView, ZoneHatchingAndGamma)
{
    const int S = 40;
    auto A = flat(S, S, 0x8000, 0x8000, 0x8000);
    std::vector<ARGB32> d(S * S);
    ASSERT_EQ(compare(d, S, S, S, S, A, A, 0.5f, 0, 0.5f, 1, 0), 1);
    for (ARGB32 px : d)
        ASSERT_EQ(px, grey(0x80));
    ASSERT_EQ(compare(d, S, S, S, S, A, A, 0.5f, 0, 0.5f, 1, 2, 0.0f, 1.0f), 1); // everything marked
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const bool hatch = (x & 3) == (y & 3) || ((x + y) & 3) == 2;
            ASSERT_EQ(d[y * S + x], grey(hatch ? 255 - 0x80 : 0x80)) << x << "," << y;
        }
    // Mode 1: a band of +-1/22 around z1 = 0.5 marks the level 32768, one around 0.9 does not.
    ASSERT_EQ(compare(d, S, S, S, S, A, A, 0.5f, 0, 0.5f, 1, 1, 0.5f, 0.9f), 1);
    EXPECT_EQ(d[0], grey(255 - 0x80));
    ASSERT_EQ(compare(d, S, S, S, S, A, A, 0.5f, 0, 0.5f, 1, 1, 0.2f, 0.9f), 1);
    EXPECT_EQ(d[0], grey(0x80));
    // Mode 3: outside the bounds.
    ASSERT_EQ(compare(d, S, S, S, S, A, A, 0.5f, 0, 0.5f, 1, 3, 0.2f, 0.45f), 1);
    EXPECT_EQ(d[0], grey(255 - 0x80));
    ASSERT_EQ(compare(d, S, S, S, S, A, A, 0.5f, 0, 0.5f, 1, 3, 0.2f, 0.55f), 1);
    EXPECT_EQ(d[0], grey(0x80));

    // Gamma on the left side only.
    const float old = MP_UI_GetGamma();
    MP_UI_SetGamma(2.2f);
    ASSERT_EQ(MP_UI_calcCompareView(S, S, d.data(), S, S, A.data(), A.data(), 1, 0, 0.5f, 0, 0.5f, 1, 0, 0, 1, 0, 1),
              1);
    const int g = int(float(std::pow(0x8000 / 65535.0, 2.2)) * 65535.0f) >> 8;
    EXPECT_EQ(d[5 * S + 2], grey(g));
    EXPECT_EQ(d[5 * S + 30], grey(0x80));
    MP_UI_SetGamma(old);
}

TEST(CompareView, DegenerateSizesAndMissingBuffers)
{
    auto A = ramp(7, 5);
    struct Case {
        int W, H, w, h;
    } cases[] = {{1, 1, 7, 5}, {1, 40, 7, 5}, {40, 1, 7, 5}, {3, 2, 1, 1}, {10, 10, 1000, 1}, {10, 10, 1, 1000}};
    for (const auto& c : cases) {
        auto src = ramp(c.w, c.h);
        std::vector<ARGB32> d(c.W * c.H, kSentinel);
        ASSERT_EQ(compare(d, c.W, c.H, c.w, c.h, src, src, 0.3f, 0.2f, 0.7f, 0.9f, 2, 0, 1), 1);
        for (ARGB32 px : d)
            ASSERT_NE(px, kSentinel) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
        std::vector<ARGB32> e(c.W * c.H, kSentinel);
        ASSERT_EQ(MP_UI_calcCropOverlay(c.W, c.H, e.data(), c.w, c.h, src.data(), 0.1f, 0.1f, 0.9f, 0.9f, nullptr,
                                        nullptr, nullptr, nullptr),
                  1);
        for (ARGB32 px : e)
            ASSERT_NE(px, kSentinel);
    }
    std::vector<ARGB32> d(16, kSentinel);
    EXPECT_EQ(MP_UI_calcCompareView(4, 4, d.data(), 7, 5, A.data(), nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(MP_UI_calcCompareView(4, 4, nullptr, 7, 5, A.data(), A.data(), 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(d[0], kSentinel);
}

TEST(LuminanceLabel, RampTicksMarksAndStripes)
{
    const int W = 110, H = 6;
    std::vector<ARGB32> d(W * H, kSentinel);
    ASSERT_EQ(MP_UI_calcLuminanceLabel(W, H, d.data(), 0.25f, 0.5f, 0, 0), 1);
    for (int i : {0, 5, 55, 109}) {
        const int t = i * 255 / W;
        EXPECT_EQ(d[3 * W + i], grey((t >> 2) + 63)) << i;
    }
    for (int k = 1; k <= 10; ++k) {
        const int i = k * W / 11, t = i * 255 / W;
        EXPECT_EQ(d[0 * W + i], grey((303 - t) >> 1)) << i;
    }
    // Mode 2 marks the levels above trunc(255 z1) up to trunc(255 z2): 64..127 here.
    const int phase = 2;
    ASSERT_EQ(MP_UI_calcLuminanceLabel(W, H, d.data(), 0.25f, 0.5f, 2, phase), 1);
    for (int i = 1; i < W; ++i) {
        const int t = i * 255 / W;
        if (i % 10 == 0)
            continue; // ticks
        const bool marked = t > 63 && t <= 127;
        const int v = marked ? (t * 176 + (255 - t) * 80) >> 8 : t;
        for (int j = 0; j < H; ++j) {
            const int dd = (phase + j) % 6;
            const bool stripe = (i % 6) == dd || 5 - ((i + 1) % 6) == dd;
            ASSERT_EQ(d[j * W + i], grey(stripe ? v : t)) << i << "," << j;
        }
    }
    // Mode 3 marks the levels below trunc(255 z1) and from trunc(255 z2) on.
    ASSERT_EQ(MP_UI_calcLuminanceLabel(256, 1, d.data(), 0.25f, 0.5f, 3, 0), 1);
    auto isMarkedAt = [&](int i) { // a stripe pixel differs from its ramp grey when marked
        return d[i] != grey(i * 255 / 256);
    };
    EXPECT_TRUE(isMarkedAt(0));    // level 0, stripe
    EXPECT_TRUE(isMarkedAt(60));   // level 59 lies below 63
    EXPECT_FALSE(isMarkedAt(64));  // level 63 itself is not marked
    EXPECT_FALSE(isMarkedAt(66));  // level 65
    EXPECT_TRUE(isMarkedAt(132));  // level 131, from 127 on
    EXPECT_EQ(MP_UI_calcLuminanceLabel(0, 5, d.data(), 0, 1, 1, 0), 0);
    EXPECT_EQ(MP_UI_calcLuminanceLabel(5, 5, nullptr, 0, 1, 1, 0), 0);
    std::vector<ARGB32> one(1, kSentinel);
    EXPECT_EQ(MP_UI_calcLuminanceLabel(1, 1, one.data(), 0, 1, 2, -7), 1);
    EXPECT_NE(one[0], kSentinel);
}

TEST(CropOverlay, FrameDimsTheCutAwayPart)
{
    const int S = 101;
    auto src = flat(S, S, 0xF000, 0x8000, 0x1000);
    const ARGB32 keep = rgb(0xF0, 0x80, 0x10);
    const int g = (((0xF0 + 2 * 0x80 + 0x10) >> 2) + 32) >> 1;
    std::vector<ARGB32> d(S * S, kSentinel);
    float o[4];
    ASSERT_EQ(MP_UI_calcCropOverlay(S, S, d.data(), S, S, src.data(), 0.25f, 0.25f, 0.75f, 0.75f, &o[0], &o[1], &o[2],
                                    &o[3]),
              1);
    EXPECT_EQ(d[0], kSentinel); // placement only
    EXPECT_EQ(o[2], 1.0f);
    ASSERT_EQ(MP_UI_calcCropOverlay(S, S, d.data(), S, S, src.data(), 0.25f, 0.25f, 0.75f, 0.75f, nullptr, nullptr,
                                    nullptr, &o[3]),
              1);
    EXPECT_EQ(o[3], 1.0f);
    // Lines at 25 and 75 (0.25 * 100 and 0.75 * 100 rounded): pixels strictly between keep.
    EXPECT_EQ(d[50 * S + 25], grey(g));
    EXPECT_EQ(d[50 * S + 26], keep);
    EXPECT_EQ(d[50 * S + 74], keep);
    EXPECT_EQ(d[50 * S + 75], grey(g));
    EXPECT_EQ(d[25 * S + 50], grey(g));
    EXPECT_EQ(d[26 * S + 50], keep);
    // The full crop leaves the outermost rows and columns dimmed.
    ASSERT_EQ(MP_UI_calcCropOverlay(S, S, d.data(), S, S, src.data(), 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(d[50 * S + 0], grey(g));
    EXPECT_EQ(d[50 * S + 1], keep);
    EXPECT_EQ(d[50 * S + 99], keep);
    EXPECT_EQ(d[50 * S + 100], grey(g));
    EXPECT_EQ(d[0 * S + 50], grey(g));
    EXPECT_EQ(d[100 * S + 50], grey(g));
    // Margins of a wide picture are background.
    std::vector<ARGB32> e(S * S);
    auto wide = flat(300, 100, 0xF000, 0x8000, 0x1000);
    MP_UI_calcCropOverlay(S, S, e.data(), 300, 100, wide.data(), 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(e[0], background());
    EXPECT_EQ(e[100 * S + 100], background());
    // Missing buffers: every given output -1.
    o[0] = o[1] = o[2] = o[3] = 0;
    EXPECT_EQ(MP_UI_calcCropOverlay(S, S, nullptr, S, S, src.data(), 0, 0, 1, 1, &o[0], nullptr, &o[2], &o[3]), 0);
    EXPECT_EQ(o[0], -1.0f);
    EXPECT_EQ(o[1], 0.0f);
    EXPECT_EQ(o[3], -1.0f);
}

TEST(SubtitleShadow, HaloNextToTheText)
{
    const int PW = 40, PH = 30;
    auto pic = flat(PW, PH, 40000, 20000, 10000);
    const auto original = pic;
    // Crop (5, 5) - (35, 25): a 30 x 20 mask with one text pixel at mask (15, 10) = picture (20, 15).
    const int MW = 30, MH = 20;
    std::vector<uint16_t> mask(MW * MH * 3, 0);
    for (int c = 0; c < 3; ++c)
        mask[(10 * MW + 15) * 3 + c] = 0xFFFF;
    // Text box given wider than the text, so the area holds pixels with no text nearby.
    MP_UI_calcPreviewCrop(pic.data(), mask.data(), PW, MW, MH, 10, 30, 15, 16, 5, 35, 5, 25);
    auto at = [&](const std::vector<uint16_t>& p, int x, int y, int c) { return p[(size_t(y) * PW + x) * 3 + c]; };
    EXPECT_EQ(at(pic, 20, 15, 0), 40000); // the text pixel itself
    const int f = int(120.0f / 121.0f * 256.0f);
    EXPECT_EQ(at(pic, 21, 15, 0), (40000 * f) >> 8);
    EXPECT_EQ(at(pic, 21, 15, 2), (10000 * f) >> 8);
    EXPECT_EQ(at(pic, 25, 20, 1), (20000 * f) >> 8); // the window's corner still sees the text
    EXPECT_EQ(at(pic, 26, 15, 0), 40000);            // 6 columns away: f = 256
    EXPECT_EQ(at(pic, 10, 15, 0), 40000);
    EXPECT_EQ(at(pic, 4, 15, 0), 40000); // outside the crop
    // The window is clipped to the mask near its edge: text at mask (0, 0).
    auto pic2 = original;
    std::vector<uint16_t> mask2(MW * MH * 3, 0);
    mask2[0] = 0xFFFF;
    MP_UI_calcPreviewCrop(pic2.data(), mask2.data(), PW, MW, MH, 5, 6, 5, 6, 5, 35, 5, 25);
    EXPECT_EQ(at(pic2, 6, 5, 0), (40000 * int(41.0f / 42.0f * 256.0f)) >> 8); // 7 x 6 window
    // A crop larger than the mask or the picture stays inside both buffers.
    auto pic3 = original;
    MP_UI_calcPreviewCrop(pic3.data(), mask.data(), PW, MW, MH, -100, 100, -100, 100, -10, 100, -10, 100);
    MP_UI_calcPreviewCrop(nullptr, mask.data(), PW, MW, MH, 0, 1, 0, 1, 0, 1, 0, 1);
}

TEST(GeometryView, PlainDarkenedAndMaskOverThePicture)
{
    const int W = 90, H = 60, w = 200, h = 100; // fitted 90 x 45 at rows 7 .. 51
    auto src = ramp(w, h);
    std::vector<ARGB32> d(W * H, kSentinel);
    const int x0 = 0, y0 = 7, pw = 90, ph = 45;
    auto sample = [&](int x, int y, int c[3]) {
        const float xs = float(x - x0) * float(w) / float(pw + 1), ys = float(y - y0) * float(h) / float(ph + 1);
        MP_tex2D16intBilinearInt(xs, ys, w, h, src.data(), &c[0], &c[1], &c[2]);
    };
    ASSERT_EQ(MP_UI_calcGeometryView(W, H, d.data(), w, h, src.data(), nullptr, 0, 1.0f), 1);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (y < y0 || y >= y0 + ph) {
                ASSERT_EQ(d[y * W + x], background());
                continue;
            }
            int c[3];
            sample(x, y, c);
            ASSERT_EQ(d[y * W + x], rgb(c[0] >> 8, c[1] >> 8, c[2] >> 8)) << x << "," << y;
        }
    // Values without an active set: the picture darkened by the strength and halved;
    // strength 0 is half brightness.
    float values[256] = {};
    ASSERT_EQ(MP_UI_calcGeometryView(W, H, d.data(), w, h, src.data(), values, 256, 0.0f), 1);
    int c[3];
    sample(40, 30, c);
    EXPECT_EQ(d[30 * W + 40], rgb(c[0] >> 9, c[1] >> 9, c[2] >> 9));
    ASSERT_EQ(MP_UI_calcGeometryView(W, H, d.data(), w, h, src.data(), values, 256, 0.25f), 1);
    EXPECT_EQ(d[30 * W + 40], rgb((192 * c[0]) >> 17, (192 * c[1]) >> 17, (192 * c[2]) >> 17));
    // One additive set in the middle: light where the mask is.
    const float set[8] = {1, 0.3f, 0.3f, 0.5f, 0.5f, 1, 0.5f, 0.5f};
    std::memcpy(values, set, sizeof(set));
    ASSERT_EQ(MP_UI_calcGeometryView(W, H, d.data(), w, h, src.data(), values, 8, 0.5f), 1);
    MP_Params ref;
    std::memset(&ref, 0, sizeof(ref));
    std::memcpy(ref.p[0], set, sizeof(set));
    ASSERT_EQ(MP_calcGeometryPrepare(pw, ph, 0, &ref), MP_SUCCESS);
    EXPECT_GT(MP_calcGeometryMethodOpacity(45, 22, pw, ph, 0, &ref), 0.99f); // the middle is lit
    for (int y = y0; y < y0 + ph; y += 3)
        for (int x = 0; x < W; x += 2) {
            sample(x, y, c);
            const float o = MP_calcGeometryMethodOpacity(x - x0, y - y0, pw, ph, 0, &ref);
            const int64_t A = int64_t(int(o * 65535.0f)) * 128;
            ASSERT_EQ(d[y * W + x], rgb(int((A + 128 * c[0]) >> 17), int((A + 128 * c[1]) >> 17),
                                        int((A + 128 * c[2]) >> 17)))
                << x << "," << y;
        }
    // Refused while the engine calculates; missing buffers; tiny views.
    std::vector<ARGB32> e(W * H, kSentinel);
    MP_UI_SetCalculating(1);
    EXPECT_EQ(MP_UI_calcGeometryView(W, H, e.data(), w, h, src.data(), values, 8, 0.5f), 0);
    MP_UI_SetCalculating(0);
    EXPECT_EQ(e[0], kSentinel);
    EXPECT_EQ(MP_UI_calcGeometryView(W, H, e.data(), w, h, nullptr, values, 8, 0.5f), 0);
    for (auto [VW, VH] : {std::pair{1, 1}, std::pair{1, 30}, std::pair{30, 1}, std::pair{2, 3}}) {
        std::vector<ARGB32> t(VW * VH, kSentinel);
        ASSERT_EQ(MP_UI_calcGeometryView(VW, VH, t.data(), w, h, src.data(), values, 8, 1.0f), 1);
        for (ARGB32 px : t)
            ASSERT_NE(px, kSentinel);
    }
    auto one = ramp(1, 1);
    std::vector<ARGB32> t(5 * 5, kSentinel);
    ASSERT_EQ(MP_UI_calcGeometryView(5, 5, t.data(), 1, 1, one.data(), values, 300, 1.0f), 1);
    for (ARGB32 px : t)
        ASSERT_NE(px, kSentinel);
}
