// The embossed tiled structures against straightforward computations of their
// rules on small pictures with small 8-bit textures.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

// Rebuilds the result of five emboss kernels from per-pixel formulas and compares it with their
// output. A texture sample does two jobs in each effect: it shifts the point where the source
// picture is read, and it scales the brightness of what was read there. The tests put small
// textures into numbered slots, and both the kernel and the formula then work from the same slot
// and the same MP_Params. Effect runs are compared exactly, so the order of float operations in
// the formulas matters.
constexpr int kW = 40, kH = 28;

// Different steps for x, y and channel make swapped axes or channels visible. Values wrap at 256:
// x = 9, y = 7, c = 2 gives 370, stored as 114.
int relief(int x, int y, int c) { return (20 + 23 * x + 9 * y + 40 * c) % 256; }

// Calls effect once per pixel and converts to 16 bits. It applies no limit of its own, so a caller
// whose rule has one must clamp inside effect.
template <class Effect>
Picture plain(const Picture& src, Effect effect)
{
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const MP_RGBf e = effect(x, y);
            uint16_t* d = out.data() + (static_cast<size_t>(y) * kW + x) * 3;
            d[0] = optest::to16(e.r);
            d[1] = optest::to16(e.g);
            d[2] = optest::to16(e.b);
        }
    return out;
}

MP_Params params4(float type, float fine, float emboss, float blur, float psf = 1.0f)
{
    MP_Params p = optest::baseParams();
    p.previewscalingfactor = psf;
    p.p[0][0] = type;
    p.p[1][0] = fine;
    p.p[2][0] = emboss;
    p.p[3][0] = blur;
    p.p[4][1] = 100.0f;
    return p;
}

MP_RGBf clothEffect(const Picture& src, const MP_Params& p, const uint8_t* tex, int tw, int th, int x, int y)
{
    // The shorter side holds 5 * fine + 1 tiles, counted from the picture centre: fine 0.25 gives
    // 2.25 tiles over 28 pixels. Both axes share k, so even a 10 x 8 texture covers a square.
    const float k = (5.0f * p.p[1][0] + 1.0f) / std::min(kW, kH);
    const float t = MP_tex2D8intBilinearSeemlessG((x - kW / 2.0f) * k * tw, (y - kH / 2.0f) * k * th, tw, th, tex);
    // A sample of 0.5 moves nothing. With blur 0.25 and scaling factor 1, a sample of 0.9 gives r
    // = 4, so the source is read 4 pixels to the left and 4 further down.
    const float r = (2.0f * t - 1.0f) * (20.0f * p.p[3][0] * p.previewscalingfactor);
    MP_FloatRGB S;
    MP_tex2D16intBilinear(&S, x - r, y + r, kW, kH, src.data());
    // Emboss 0.5 and a sample of 0.9 give 0.81 + 0.5 = 1.31. The product is returned unlimited,
    // because the layered run needs it that way.
    const float m = p.p[2][0], f = m * 1.8f * t + 1.0f - m;
    return {S.r * f, S.g * f, S.b * f};
}

TEST(Emboss, ClothLinenAndCrackShareTheirWorkersWithTheirOwnSlots)
{
    // Type counts in sixths from each kernel's first slot: linen starts at 46, so type 1 reads 52,
    // and crack starts at 11, so type 3/6 reads 14.
    Slot fabric{4, 10, 8, 3, relief}, linen{52, 10, 8, 3, [](int x, int y, int c) { return relief(y, x, c); }},
        crack{14, 12, 12, 3, [](int x, int y, int) { return (x * y * 7) % 256; }};
    const Picture src = optest::randomPicture(kW, kH, 71);
    struct Case {
        const char* kernel;
        int slot;
        MP_Params p;
    } cases[] = {
        {"MP_calcPixelStructureCloth", 4, params4(0.0f, 0.25f, 0.5f, 0.25f)},
        {"MP_calcPixelStructureLinen", 52, params4(1.0f, 1.0f, 1.0f, 0.6f, 0.5f)},
        {"MP_calcPixelStructureCrack", 14, params4(3.0f / 6.0f, 0.0f, 0.8f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        const uint8_t* tex = MP_UI_GetTextureData(c.slot);
        const int tw = MP_UI_GetTextureWidth(c.slot), th = MP_UI_GetTextureHeight(c.slot);
        const Picture want = plain(src, [&](int x, int y) {
            const MP_RGBf e = clothEffect(src, c.p, tex, tw, th, x, y);
            return MP_RGBf{std::clamp(e.r, 0.0f, 1.0f), std::clamp(e.g, 0.0f, 1.0f), std::clamp(e.b, 0.0f, 1.0f)};
        });
        EXPECT_EQ(optest::run(c.kernel, kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace(c.kernel, kW, kH, src, c.p), want);
        // No embossing, no displacement: the picture up to the round trip.
        EXPECT_LE(optest::maxDiff(optest::run(c.kernel, kW, kH, src, params4(c.p.p[0][0], 0.7f, 0.0f, 0.0f)), src), 1);
    }
}

TEST(Emboss, ClothLayeredRunBlendsTheUnlimitedEffect)
{
    Slot fabric{4, 10, 8, 3, relief};
    const Picture src = optest::randomPicture(kW, kH, 72);
    MP_Params p = params4(0.0f, 0.6f, 1.0f, 0.5f);
    p.p[4][0] = 3;
    p.p[4][1] = 70;
    optest::setGeometry(p, 5);
    const std::vector<float> g = optest::geometryWeights(p, 5, kW, kH);
    const Picture want = plain(src, [&](int x, int y) {
        const uint16_t* s = optest::at(src, kW, x, y);
        const MP_RGBf c0 = {optest::unit(s[0]), optest::unit(s[1]), optest::unit(s[2])};
        const float gw = g[static_cast<size_t>(y) * kW + x];
        // The effect enters the blend unclamped; limiting it first would change pixels where the
        // brightened value exceeds 1. Weight 0 leaves the source, apart from the 16-bit round
        // trip.
        return gw > 0.0f ? optest::layered(c0, clothEffect(src, p, MP_UI_GetTextureData(4), 10, 8, x, y), 3, 0.7f, gw) : c0;
    });
    EXPECT_EQ(optest::run("MP_calcPixelStructureCloth", kW, kH, src, p), want);
}

MP_Params stoneParams(float type, float fine, float emboss, float blur, float angle, float px, float py)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = fine;
    p.p[2][0] = emboss;
    p.p[3][0] = blur;
    p.p[4][0] = angle;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][1] = 100.0f;
    return p;
}

TEST(Emboss, StoneReadsTheTurnedTileSlidByThePosition)
{
    Slot stone{200, 12, 10, 3, relief};
    const Picture src = optest::randomPicture(kW, kH, 73);
    for (const MP_Params& p : {stoneParams(0.0f, 0.25f, 0.5f, 0.25f, 0.0f, 0.5f, 0.5f),
                               stoneParams(0.0f, 1.0f, 0.9f, 0.7f, 1.0f, 0.2f, 0.8f),
                               stoneParams(0.0f, 0.5f, 0.3f, 0.4f, 0.37f, 0.6f, 0.4f)}) {
        SCOPED_TRACE(p.p[4][0]);
        Picture T(12 * 10 * 3), turned(12 * 10 * 3);
        const uint8_t* tex = MP_UI_GetTextureData(200);
        // The shift turns 255 into 65280, not 65535, and the exact comparison depends on it. The
        // tile is widened and turned once, before any sampling.
        for (size_t i = 0; i < T.size(); ++i)
            T[i] = static_cast<uint16_t>(tex[i] << 8);
        MP_rotatePicture(12, 10, T.data(), turned.data(), 0.5f + 0.5f * p.p[4][0], 0.5f, 0.0f, 0.5f, 0.5f, 1);
        // Half the scale of a 3 * fine + 1 tile count: fine 0.25 puts 0.875 of a tile on the
        // shorter side.
        const float k = (3.0f * p.p[1][0] + 1.0f) / (2.0f * std::min(kW, kH));
        const float u = 20.0f * p.p[3][0], m = p.p[2][0];
        const Picture want = plain(src, [&](int x, int y) {
            // Position 0.5 leaves the tile in place, and 0.2 moves the reading point by +3.6
            // texels in x.
            const float t = MP_tex2D16intBilinearSeemlessG((x - kW / 2.0f) * k * 12 - (p.p[5][0] - 0.5f) * 12,
                                                           (y - kH / 2.0f) * k * 10 - (p.p[5][1] - 0.5f) * 10, 12, 10,
                                                           turned.data());
            const float r = (2.0f * t - 1.0f) * u;
            MP_FloatRGB S;
            MP_tex2D16intBilinear(&S, x - r, y + r, kW, kH, src.data());
            const float f = m * 2.5f * t + 1.0f - m;
            return MP_RGBf{std::min(1.0f, S.r * f), std::min(1.0f, S.g * f), std::min(1.0f, S.b * f)};
        });
        EXPECT_EQ(optest::run("MP_calcPixelStructureStone", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureStone", kW, kH, src, p), want);
    }
}

TEST(Emboss, PaperDisplacesByRedAndBlueAndShadesByGreenWithTheTint)
{
    Slot paper{18, 10, 10, 3, relief};
    const Picture src = optest::randomPicture(kW, kH, 74);
    struct Case {
        float emboss, r, g, b;
    } cases[] = {{0.5f, 1.0f, 1.0f, 1.0f}, {0.8f, 1.0f, 0.0f, 0.0f}, {0.3f, 0.2f, 0.6f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emboss);
        MP_Params p = params4(0.0f, 0.1f, c.emboss, 0.0f);
        p.p[3][2] = c.r;
        p.p[3][3] = c.g;
        p.p[3][4] = c.b;
        // The floor of 0.001 keeps top above zero, so a black tint cannot cause a division by zero
        // below.
        const float tint[3] = {std::max(c.r, 0.001f), std::max(c.g, 0.001f), std::max(c.b, 0.001f)};
        const float top = std::max({tint[0], tint[1], tint[2]});
        const float m = c.emboss, u = 30.0f * c.emboss;
        // The 0.1 repeats the fine value given to params4 above; change both together.
        const float k = (5.0f * 0.1f + 1.0f) / std::min(kW, kH);
        const Picture want = plain(src, [&](int x, int y) {
            MP_FloatRGB t;
            MP_tex2D8intBilinearSeemless(&t, (x - kW / 2.0f) * k * 10, (y - kH / 2.0f) * k * 10, 10, 10, MP_UI_GetTextureData(18));
            MP_FloatRGB S;
            MP_tex2D16intBilinear(&S, x + u * (2.0f * t.r - 1.0f), y - u * (2.0f * t.b - 1.0f), kW, kH, src.data());
            // The tint counts relative to its strongest channel. For emboss 0.3, tint 0.2, 0.6,
            // 0.4 and a green sample of 0.5, the factors are 0.825, 0.925 and 0.875.
            auto f = [&](int ch) { return t.g * (m * (tint[ch] / top + 0.5f)) + 1.0f - m; };
            return MP_RGBf{std::clamp(S.r * f(0), 0.0f, 1.0f), std::clamp(S.g * f(1), 0.0f, 1.0f), std::clamp(S.b * f(2), 0.0f, 1.0f)};
        });
        EXPECT_EQ(optest::run("MP_calcPixelStructurePaper", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructurePaper", kW, kH, src, p), want);
    }
    // Embossing 0: no displacement and factor 1.
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructurePaper", kW, kH, src, params4(0.0f, 0.4f, 0.0f, 0.0f)), src), 1);
}

TEST(Emboss, FailWithoutTextureAndTolerateWildRows)
{
    const Picture src = optest::randomPicture(kW, kH, 75);
    const char* kernels[] = {"MP_calcPixelStructureCloth", "MP_calcPixelStructureLinen", "MP_calcPixelStructureCrack",
                             "MP_calcPixelStructureStone", "MP_calcPixelStructurePaper"};
    {
        // The inner block ends the emptied state before the slots are filled below.
        EmptySlots missing{4, 46, 11, 200, 18};
        for (const char* k : kernels) {
            Picture dst(src.size(), 0xBEEF);
            EXPECT_EQ(runInto(k, kW, kH, src, dst, optest::baseParams()), MP_OUTOFMEMORY) << k;
            EXPECT_EQ(dst, Picture(src.size(), 0xBEEF)) << k;
        }
    }
    Slot a{4, 10, 8, 3, relief}, b{46, 10, 8, 3, relief}, c{11, 10, 8, 3, relief}, d{200, 10, 8, 3, relief},
        e{18, 10, 8, 3, relief};
    for (float v : {-3.0f, 5.0f, 1e7f})
        for (const char* k : kernels) {
            SCOPED_TRACE(testing::Message() << k << " " << v);
            MP_Params p = optest::baseParams();
            // Row 0 is left alone so that each kernel still finds its first slot. For all but
            // stone, row 4 holds the layer settings, so mode and opacity go wild too.
            for (int r = 1; r < 6; ++r)
                for (int i = 0; i < 5; ++i)
                    p.p[r][i] = v;
            Picture dst(src.size());
            EXPECT_EQ(runInto(k, kW, kH, src, dst, p), MP_SUCCESS);
        }
}

} // namespace
