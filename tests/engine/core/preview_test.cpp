/*
 * Checks the display side of the engine: 48-bit pictures turned into 32-bit screen pixels, the
 * pixel magnifier, the brush stamp and the curve view. Synthetic pictures go through the engine
 * calls, and the output is compared with small reference functions that repeat the expected
 * fixed-point and single-precision arithmetic. Gamma, clipping display, brush type and the stamp
 * picture are state shared across calls, so the tests set what they need and put a value back
 * before they end.
 */
#include "engine/core/mp_display.h"
#include "engine_fixture.h"

#include <cmath>
#include <vector>

namespace {

// The three factors give neighbouring columns, rows and channels different values, so a pixel
// fetched from the wrong place shows up. The mask wraps the sum into 16 bits.
std::vector<uint16_t> ramp(int w, int h)
{
    std::vector<uint16_t> pic(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                pic[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>((x * 997 + y * 7919 + c * 3001) & 0xFFFF);
    return pic;
}

ARGB32 plain(const uint16_t* p)
{
    return 0xFF000000u | (uint32_t(p[0] >> 8) << 16) | (uint32_t(p[1] >> 8) << 8) | uint32_t(p[2] >> 8);
}

// Source column and row of an output pixel from the stepping rule: 16.14 fixed
// point columns, single-precision rows.
int refCol(float x0, float x1, float W, int j)
{
    // The step is cut to 1/16384 of a pixel before it is multiplied, so the error grows with j and
    // has to be repeated here. For 97 columns shown in 48 the step is 33109, and column 47 reads
    // 47 * 33109 >> 14 = 94.
    const int64_t step = static_cast<int64_t>(static_cast<float>((x1 - x0) / W) * 16384.0f);
    const int64_t start = static_cast<int64_t>(x0 * 16384.0f);
    return static_cast<int>((start + j * step) >> 14);
}
int refRow(float y0, float y1, float H, int i)
{
    // Rows are computed afresh from i instead of by adding up a step. The casts hold each
    // intermediate result to single precision, where wider arithmetic could land on another row
    // near a whole number.
    const float g = (y1 - y0) / H;
    return static_cast<int>(static_cast<float>(y0 + static_cast<float>(i) * g));
}

// Output size W by H, followed by the source rectangle from (x0, y0) to (x1, y1) that is stretched
// over it.
struct Zoom {
    float W, H, x0, y0, x1, y1;
};

TEST(PreviewPixmap, NearestSteppingAtSeveralZooms)
{
    const int sw = 97, sh = 61;
    auto src = ramp(sw, sh);
    const Zoom zooms[] = {
        {97, 61, 0, 0, 97, 61},     // 1:1, step exactly 16384
        {48, 30, 0, 0, 97, 61},     // reduction
        {300, 200, 0, 0, 97, 61},   // view larger than the picture
        {40, 40, 10.5f, 3, 50, 43}, // inner rectangle, fractional start
        {1, 1, 0, 0, 97, 61},       // one output pixel
        {7, 3, 96, 60, 97, 61},     // last source pixel magnified
    };
    for (const auto& z : zooms) {
        const int W = static_cast<int>(z.W), H = static_cast<int>(z.H);
        // The stride is 5 pixels wider than the view, and the marker value in those pixels shows
        // whether a row is written past its end.
        const int stride = W + 5;
        std::vector<ARGB32> dst(static_cast<size_t>(stride) * H, 0x12345678u);
        MP_UI_calcPreviewPixmap(z.W, z.H, static_cast<float>(stride), sw, z.x0, z.y0, z.x1, z.y1, src.data(), dst.data(), 0);
        for (int i = 0; i < H; ++i) {
            for (int j = 0; j < W; ++j) {
                const int sx = refCol(z.x0, z.x1, z.W, j), sy = refRow(z.y0, z.y1, z.H, i);
                ASSERT_EQ(dst[static_cast<size_t>(i) * stride + j], plain(&src[(static_cast<size_t>(sy) * sw + sx) * 3]))
                    << z.W << "x" << z.H << " at " << j << "," << i;
            }
            for (int j = W; j < stride; ++j)
                ASSERT_EQ(dst[static_cast<size_t>(i) * stride + j], 0x12345678u); // stride gap untouched
        }
    }
    // 1:1 copies pixel for pixel.
    std::vector<ARGB32> same(sw * sh);
    MP_UI_calcZoomedARGB(sw, sh, sw, sw, 0, 0, sw, sh, src.data(), same.data());
    for (int k = 0; k < sw * sh; ++k)
        ASSERT_EQ(same[k], plain(&src[k * 3]));
}

TEST(PreviewPixmap, LargeViewInBandsEqualsReference)
{
    const int sw = 1200, sh = 900;
    auto src = ramp(sw, sh);
    const int W = 700, H = 500;
    std::vector<ARGB32> dst(W * H);
    MP_UI_calcPreviewPixmap(W, H, W, sw, 0, 0, sw, sh, src.data(), dst.data(), 0);
    // Steps of 13 and 7 sample rows and columns across the whole height and width without
    // comparing all 350000 pixels.
    for (int i = 0; i < H; i += 13)
        for (int j = 0; j < W; j += 7)
            ASSERT_EQ(dst[i * W + j], plain(&src[(static_cast<size_t>(refRow(0, sh, H, i)) * sw + refCol(0, sw, W, j)) * 3]));
}

TEST(PreviewPixmap, PackingTruncatesAndRejectsBadArguments)
{
    // The low byte is dropped without rounding: 0x00FF gives 0x00, 0xFF00 gives 0xFF and 0x80FF
    // gives 0x80, in the order red, green, blue.
    std::vector<uint16_t> src = {0x00FF, 0xFF00, 0x80FF};
    ARGB32 out = 0;
    MP_UI_calcPreviewPixmap(1, 1, 1, 1, 0, 0, 1, 1, src.data(), &out, 0);
    EXPECT_EQ(out, 0xFF00FF80u);

    // One marker pixel serves the refused calls in turn: null source, zero width, negative height
    // and zero conversion width. The call with a null destination has nothing to compare and just
    // has to return.
    ARGB32 untouched = 0xDEADBEEFu;
    MP_UI_calcPreviewPixmap(1, 1, 1, 1, 0, 0, 1, 1, nullptr, &untouched, 0);
    MP_UI_calcPreviewPixmap(0, 1, 1, 1, 0, 0, 1, 1, src.data(), &untouched, 0);
    MP_UI_calcPreviewPixmap(1, -3, 1, 1, 0, 0, 1, 1, src.data(), &untouched, 0);
    MP_UI_calcZoomedARGB(1, 1, 1, 1, 0, 0, 1, 1, src.data(), nullptr);
    MP_UI_ConvertRGB48ToARGB32(0, 5, src.data(), &untouched);
    MP_UI_ConvertRGB48ToARGB32(1, 1, nullptr, &untouched);
    EXPECT_EQ(untouched, 0xDEADBEEFu);
}

TEST(PreviewPixmap, GammaPathFollowsTheEngineGamma)
{
    auto src = ramp(64, 64);
    std::vector<ARGB32> plainOut(64 * 64), gammaOut(64 * 64);
    MP_UI_calcPreviewPixmap(64, 64, 64, 64, 0, 0, 64, 64, src.data(), plainOut.data(), 0);
    // A gamma of 1 maps a value to itself, so the gamma path must give the same bytes as the plain
    // path.
    MP_UI_SetGamma(1.0f);
    MP_UI_calcPreviewPixmap(64, 64, 64, 64, 0, 0, 64, 64, src.data(), gammaOut.data(), 1);
    EXPECT_EQ(plainOut, gammaOut);

    MP_UI_SetGamma(2.2f);
    MP_UI_calcPreviewPixmap(64, 64, 64, 64, 0, 0, 64, 64, src.data(), gammaOut.data(), 1);
    // The power is scaled back to 16 bits and truncated before the top byte is taken. For v =
    // 32768 this gives about 0.2176 * 65535 = 14263, and 14263 >> 8 = 55.
    auto byteOf = [](uint16_t v) {
        const float s = static_cast<float>(std::pow(v / 65535.0, 2.2));
        return static_cast<uint32_t>(static_cast<int>(s * 65535.0f) >> 8);
    };
    for (int k = 0; k < 64 * 64; k += 5) {
        const uint16_t* p = &src[k * 3];
        const ARGB32 expect = 0xFF000000u | (byteOf(p[0]) << 16) | (byteOf(p[1]) << 8) | byteOf(p[2]);
        ASSERT_EQ(gammaOut[k], expect) << k;
    }
    // Changing the gamma between calls takes effect at once.
    MP_UI_SetGamma(1.0f);
    MP_UI_calcPreviewPixmap(64, 64, 64, 64, 0, 0, 64, 64, src.data(), gammaOut.data(), 1);
    EXPECT_EQ(plainOut, gammaOut);
    // The gamma outlives the test, so it ends at 2.2 and not at the 1.0 used for the comparison
    // above.
    MP_UI_SetGamma(2.2f);
}

TEST(PreviewPixmap, WarningColours)
{
    struct Case {
        uint16_t v;
        ARGB32 expect;
    };
    // A grey pixel of value v has L = v.
    const Case cases[] = {
        {57344, 0xFFFFFF00u}, {65535, 0xFFFF0000u}, {8191, 0xFFFF00FFu}, {8192, 0xFF202020u}, {0, 0xFF0000FFu},
        {32768, 0xFF808080u},
    };
    g_ClippingDisplay = 1;
    for (const auto& c : cases) {
        uint16_t px[3] = {c.v, c.v, c.v};
        ARGB32 out = 0;
        MP_UI_calcPreviewPixmap(1, 1, 1, 1, 0, 0, 1, 1, px, &out, 1); // gamma switch ignored
        EXPECT_EQ(out, c.expect) << c.v;
    }
    // The switch is global and would recolour pictures in later tests if it stayed on. The loop
    // uses EXPECT, which does not return early, so a mismatch still reaches this line.
    g_ClippingDisplay = 0;
}

TEST(PreviewConvert, SameSizeConversionAllSizes)
{
    for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {7, 3}, {333, 77}}) {
        auto src = ramp(w, h);
        std::vector<ARGB32> dst(static_cast<size_t>(w) * h, 0);
        MP_UI_ConvertRGB48ToARGB32(w, h, src.data(), dst.data());
        for (int k = 0; k < w * h; ++k)
            ASSERT_EQ(dst[k], plain(&src[k * 3])) << w << "x" << h;
    }
}

TEST(GridView, SevenBySevenMagnifier)
{
    std::vector<ARGB32> cells(49);
    for (int k = 0; k < 49; ++k)
        cells[k] = 0x00102030u + k;
    // 105 pixels over 7 cells make 15 pixels a cell: cell (3,3) starts at 45 and has its middle at
    // 52. The cell values have alpha 0, and the picture is expected to have alpha 255.
    std::vector<ARGB32> pic(105 * 105, 0);
    MP_UI_calcGridView(105, 105, 7, 7, cells.data(), pic.data());
    auto at = [&](int x, int y) { return pic[y * 105 + x]; };
    EXPECT_EQ(at(7, 7), 0xFF102030u);             // inside cell (0,0)
    EXPECT_EQ(at(15 * 6 + 7, 15 * 6 + 7), 0xFF102030u + 48);
    EXPECT_EQ(at(0, 50), 0xFFFFFFFFu);            // outer frame
    EXPECT_EQ(at(104, 3), 0xFFFFFFFFu);
    EXPECT_EQ(at(14, 7), 0xFF2E2E2Eu);            // cell border
    EXPECT_EQ(at(45, 50), 0xFFFFFFFFu);           // centre cell (3,3) frame is white
    EXPECT_EQ(at(52, 45), 0xFFFFFFFFu);
    EXPECT_EQ(at(52, 52), 0xFF102030u + 24);
    std::vector<ARGB32> untouched(4, 7);
    MP_UI_calcGridView(2, 2, 0, 7, cells.data(), untouched.data());
    MP_UI_calcGridView(2, 2, 7, 7, nullptr, untouched.data());
    EXPECT_EQ(untouched[0], 7u);
}

TEST(BrushStamp, CachedAndShaped)
{
    g_BrushType = 2;
    MP_UI_calcPreviewLabel(129, 129, 10, 20, 30, 2.0f);
    ARGB32* first = g_BrushStampPicture;
    ASSERT_NE(first, nullptr);
    // For this brush type intensity 2 gives alpha 32 at the centre and intensity 3 gives 48 below.
    // The colour 10, 20, 30 is 0x0A141E.
    EXPECT_EQ(first[64 * 129 + 64], (32u << 24) | 0x0A141Eu);
    first[0] = 0x01020304u; // a redraw would overwrite this
    MP_UI_calcPreviewLabel(129, 129, 10, 20, 30, 2.0f);
    EXPECT_EQ(g_BrushStampPicture[0], 0x01020304u);
    MP_UI_calcPreviewLabel(129, 129, 10, 20, 30, 3.0f); // intensity change redraws
    EXPECT_EQ(g_BrushStampPicture[0], (48u << 24) | 0x0A141Eu);

    g_BrushType = 0; // soft disc
    MP_UI_calcPreviewLabel(129, 129, 255, 255, 255, 1.0f);
    const ARGB32* disc = g_BrushStampPicture;
    // Squared radius of the disc, half of 129 pixels. The alpha falls with the squared distance
    // d2: (255 - trunc(255 * d2 / L)) >> 3, but at least 1 inside the disc. At (64, 64) d2 = 0.5
    // gives 31; at (10, 64) d2 = 2970.5 gives (255 - 182) >> 3 = 9.
    const float L = 64.5f * 64.5f;
    auto discAlpha = [&](int x, int y) {
        const float dy = 64.5f - y, dx = 64.5f - x;
        const float d2 = dy * dy + dx * dx;
        if (d2 >= L)
            return 0;
        int a = (255 - static_cast<int>((1.0f - (1.0f / L) * (L - d2)) * 255.0f)) >> 3;
        return a < 1 ? 1 : a;
    };
    EXPECT_EQ(disc[0], 0u);                               // outside the disc: nothing at all
    EXPECT_EQ(disc[64 * 129 + 64] >> 24, uint32_t(discAlpha(64, 64)));
    EXPECT_EQ(disc[64 * 129 + 10] >> 24, uint32_t(discAlpha(10, 64)));
    EXPECT_EQ(MP_UI_GetBrushStampWidth(), 129);

    for (int type = 1; type <= 9; ++type) { // every shape stays within alpha 0..255 and is bright at the centre
        g_BrushType = type;
        MP_UI_calcPreviewLabel(64, 48, 1, 2, 3, 8.0f);
        ASSERT_NE(g_BrushStampPicture, nullptr);
        EXPECT_GT(g_BrushStampPicture[24 * 64 + 32] >> 24, 0u) << type;
        // Pixel 5 of the top row must hold the brush colour whatever its alpha is.
        EXPECT_EQ(g_BrushStampPicture[5] & 0xFFFFFFu, 0x010203u) << type;
    }
    g_BrushType = 3;
    MP_UI_calcPreviewLabel(1, 1, 1, 2, 3, 1.0f); // one pixel: no division by a zero half-width
    EXPECT_NE(g_BrushStampPicture, nullptr);
    g_BrushType = 0;
}

TEST(CurveView, SigmoidAndPicture)
{
    float p, q, lo, hi;
    MP_calcSigmoidParams(0.5f, &p, &q, &lo, &hi);
    EXPECT_FLOAT_EQ(p, 0.1f);
    EXPECT_FLOAT_EQ(q, 0.871f);
    EXPECT_NEAR(lo, 1.0 / (std::exp(0.5) * 0.871 + 1.0), 1e-6);
    EXPECT_NEAR(hi, 1.0 / (std::exp(-0.5) * 0.871 + 1.0), 1e-6);
    // The two limits are optional outputs and may be null.
    MP_calcSigmoidParams(0.0f, &p, &q, nullptr, nullptr);
    EXPECT_FLOAT_EQ(p, 0.8f);

    EXPECT_EQ(MP_UI_calcCurveView(nullptr, 236, 150, 236, 0.3f), MP_ZEROPOINTER);
    std::vector<ARGB32> pic(236 * 150, 0);
    EXPECT_EQ(MP_UI_calcCurveView(pic.data(), 236, 150, 236, 0.3f), MP_SUCCESS);
    EXPECT_EQ(pic[0 * 236 + 1], 0xFF000000u | uint32_t(MP_UI_GetBackgroundColor()));
    EXPECT_EQ(pic[149 * 236 + 0], 0xFF808080u); // the curve is 0 at the left: the guide stays
    EXPECT_EQ(pic[149 * 236 + 235], 0xFF000000u | 253u * 0x010101u); // trunc(235 / 236 * 255)
    EXPECT_EQ(pic[0 * 236 + 2], 0xFF808080u);   // dotted top guide line
    // The filled area rises from left to right.
    auto filled = [&](int x) {
        int n = 0;
        // Column x is filled with the grey trunc(x * 255 / 236), so counting that grey gives the
        // height of the fill: grey 32 for x = 30 and grey 216 for x = 200.
        for (int y = 0; y < 150; ++y)
            n += (pic[y * 236 + x] & 0xFFFFFFu) == (uint32_t(x * 255 / 236) * 0x010101u) ? 1 : 0;
        return n;
    };
    EXPECT_LT(filled(30), filled(200));
}

} // namespace
