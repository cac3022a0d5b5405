// Metal, wave and puzzle lit relief structures against straightforward
// computations of their rules, with the worked light values.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_samplers.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

// Compares three relief kernels with pictures computed here pixel by pixel from a small random
// photograph. A Slot guard puts the synthetic texture into the engine, plain walks the picture,
// and slopeLight holds the rule that metal and wave share, while puzzle has its rule inside its
// own test. The guard has to be alive before a reference or a kernel runs, since both read the
// texture from the slot. Further tests cover zero embossing, a hand-worked flat texture, empty
// slots and parameters far out of range.
constexpr int kW = 40, kH = 28;

// Stays within 0 to 255, so each value fits a byte texel. The step differs for x, y and channel,
// so a swapped axis or channel shows up: texel (1, 0) holds 81, 126 and 171.
int slopes(int x, int y, int c) { return (60 + 21 * x + 13 * y + 45 * c) % 256; }

template <class Effect>
Picture plain(const Picture& src, Effect effect)
{
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const MP_RGBf e = effect(x, y, optest::at(src, kW, x, y));
            uint16_t* d = out.data() + (static_cast<size_t>(y) * kW + x) * 3;
            d[0] = optest::to16(e.r);
            d[1] = optest::to16(e.g);
            d[2] = optest::to16(e.b);
        }
    return out;
}

// Metal measures texture coordinates from the picture centre at scale k; wave ignores k and
// spreads the texture once over the picture. Red and blue carry the slopes, and s turns a slope
// into a shift in pixels.
MP_RGBf slopeLight(const Picture& src, const uint8_t* tex, int tw, int th, bool wave, float k, float m, float s, float rootP,
                   float lx, float ly, int x, int y)
{
    MP_FloatRGB t;
    if (wave)
        MP_tex2D8intBilinearSeemless(&t, static_cast<float>(x) * tw / kW, static_cast<float>(y) * th / kH, tw, th, tex);
    else
        MP_tex2D8intBilinearSeemless(&t, (x - kW / 2.0f) * k * tw, (y - kH / 2.0f) * k * th, tw, th, tex);
    // A texture value of 0.5 is level ground; 0 and 1 give slopes of 8 and -8.
    const float nx = 8.0f - 16.0f * t.r, ny = 8.0f - 16.0f * t.b;
    MP_FloatRGB S;
    MP_tex2D16intBilinear(&S, x - s * nx, y + s * ny, kW, kH, src.data());
    // Wave takes the shade from the displaced photograph, so S has to be sampled first; metal
    // takes it from the texture's green channel.
    const float g = wave ? 2.0f * 0.33333f * (S.r + S.g + S.b) - 1.0f : 2.0f * t.g - 1.0f;
    const float dot = nx * lx + ny * ly + 1.0f;
    // Cosine between the surface direction (nx, ny, 1) and the light (lx, ly, 1). A surface turned
    // away gets 0, because the square below would otherwise light it.
    const float c = dot > 0 ? dot / std::sqrt((1 + nx * nx + ny * ny) * (lx * lx + ly * ly + 1)) : 0.0f;
    // W pulls the colour towards white and X scales it. With m and rootP at 0 they become 0 and 1,
    // which leaves S as it is.
    const float W = g * std::sqrt(m), X = m * g + (1 - m) + c * c * rootP;
    return {X * (W + (1 - W) * S.r), X * (W + (1 - W) * S.g), X * (W + (1 - W) * S.b)};
}

MP_RGBf clamp(MP_RGBf e) { return {std::clamp(e.r, 0.0f, 1.0f), std::clamp(e.g, 0.0f, 1.0f), std::clamp(e.b, 0.0f, 1.0f)}; }

TEST(LitRelief, MetalShadesAndDisplacesBySlopesExactly)
{
    Slot metal{25, 10, 8, 3, slopes};
    const Picture src = optest::randomPicture(kW, kH, 81);
    struct Case {
        float fine, emboss, blur, lx, ly, psf;
    } cases[] = {{0.25f, 0.5f, 0.25f, 0.75f, 0.25f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.1f, 0.9f, 0.5f}, {0.0f, 0.3f, 0.6f, 0.5f, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emboss);
        MP_Params p = optest::baseParams();
        p.previewscalingfactor = c.psf;
        p.p[1][0] = c.fine;
        p.p[2][0] = c.emboss;
        p.p[3][0] = c.blur;
        p.p[4][0] = c.lx;
        p.p[4][1] = c.ly;
        p.p[5][1] = 100.0f;
        const float m = 0.4f * c.emboss;
        // With fine at 0, k is 1/28: the texture repeats every 28 pixels in both directions,
        // whatever its own proportions.
        const float k = (1.5f * c.fine + 1.0f) / std::min(kW, kH);
        const Picture want = plain(src, [&](int x, int y, const uint16_t*) {
            // In the first case m = 0.2 and s = 0.2 * 16 * 0.25 = 0.8, so a slope of 8 shifts by
            // 6.4 pixels. A light position of 0.5 becomes 0, straight above.
            return clamp(slopeLight(src, MP_UI_GetTextureData(25), 10, 8, false, k, m, m * (16.0f * c.blur * c.psf),
                                    std::sqrt(c.emboss), c.lx - 0.5f, c.ly - 0.5f, x, y));
        });
        EXPECT_EQ(optest::run("MP_calcPixelStructureMetal", kW, kH, src, p), want);
        // Results depend on source pixels some distance away, so an in-place run matches only if
        // no overwritten pixel is read as source.
        EXPECT_EQ(runInPlace("MP_calcPixelStructureMetal", kW, kH, src, p), want);
    }
}

TEST(LitRelief, WaveStretchesOnceAndShadesByTheDisplacedPhotograph)
{
    Slot wave{403, 16, 16, 3, slopes};
    const Picture src = optest::randomPicture(kW, kH, 82);
    for (float emboss : {0.5f, 1.0f}) {
        MP_Params p = optest::baseParams();
        // Type 1 reads slot 403; the tests that leave this row alone fill slot 400.
        p.p[0][0] = 1.0f;
        p.p[1][0] = emboss;
        p.p[2][0] = 0.02f;
        p.p[3][0] = 0.75f;
        p.p[3][1] = 0.25f;
        p.p[4][1] = 100.0f;
        const float m = 0.4f * emboss;
        const Picture want = plain(src, [&](int x, int y, const uint16_t*) {
            return clamp(slopeLight(src, MP_UI_GetTextureData(403), 16, 16, true, 0.0f, m, m * (256.0f * 0.02f),
                                    std::sqrt(emboss), 0.25f, -0.25f, x, y));
        });
        EXPECT_EQ(optest::run("MP_calcPixelStructureWave", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureWave", kW, kH, src, p), want);
    }
}

TEST(LitRelief, NoEmbossingLeavesMetalAndWaveUnchanged)
{
    Slot metal{25, 10, 8, 3, slopes}, wave{400, 16, 16, 3, slopes};
    const Picture src = optest::randomPicture(kW, kH, 83);
    MP_Params p = optest::baseParams();
    // The embossing rows, 2 for metal and 1 for wave, keep their base value, while other rows get
    // values that would show if they acted without embossing.
    p.p[1][0] = 0.6f;
    p.p[3][0] = 0.8f;
    p.p[4][0] = 0.2f;
    p.p[5][1] = 100.0f;
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructureMetal", kW, kH, src, p), src), 1);
    MP_Params q = optest::baseParams();
    q.p[2][0] = 0.9f;
    q.p[4][1] = 100.0f;
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructureWave", kW, kH, src, q), src), 1);
}

TEST(LitRelief, FlatMetalLitFromTheCentreAndFromACorner)
{
    // A flat texture (slopes 0.5, shade 0.5) at full embossing without displacement:
    // out = (1 - m + c^2) * source with m = 0.4, c = 1 lit from the centre and
    // c = 1 / sqrt(1.5) lit from a corner.
    Slot metal{25, 8, 8, 3, [](int, int, int) { return 128; }};
    const Picture src = optest::flatPicture(kW, kH, 20000, 20000, 20000);
    for (auto [lx, c2] : {std::pair{0.5f, 1.0f}, std::pair{0.0f, 1.0f / 1.5f}}) {
        MP_Params p = optest::baseParams();
        p.p[2][0] = 1.0f;
        p.p[4][0] = lx;
        p.p[4][1] = lx;
        p.p[5][1] = 100.0f;
        const Picture out = optest::run("MP_calcPixelStructureMetal", kW, kH, src, p);
        EXPECT_NEAR(out[0] / 20000.0, 0.6 + c2, 2e-3) << lx;
    }
}

TEST(LitRelief, PuzzleMultipliesByThePoweredLight)
{
    Slot puzzle{33, 16, 12, 3, slopes}, seventh{39, 8, 8, 3, [](int, int, int) { return 128; }};
    const Picture src = optest::randomPicture(kW, kH, 84);
    // Type 0 reads slot 33, type 1 slot 39. The third case has embossing 0, so the exponent is 0
    // and the light is 1.2 everywhere.
    for (auto [type, fine, emboss, lx, ly, slot, tw, th] :
         {std::tuple{0.0f, 0.25f, 0.5f, 0.9f, 0.1f, 33, 16, 12}, std::tuple{0.0f, 1.0f, 1.0f, 0.2f, 0.7f, 33, 16, 12},
          std::tuple{1.0f, 0.5f, 0.0f, 0.5f, 0.5f, 39, 8, 8}}) {
        SCOPED_TRACE(emboss);
        MP_Params p = optest::baseParams();
        p.p[0][0] = type;
        p.p[1][0] = fine;
        p.p[2][0] = emboss;
        p.p[3][0] = lx;
        p.p[3][1] = ly;
        p.p[4][1] = 100.0f;
        const float F = 3.0f * fine + 1.0f, Lx = lx - 0.5f, Ly = ly - 0.5f;
        const uint8_t* tex = MP_UI_GetTextureData(slot);
        const int W = tw, H = th;
        const Picture want = plain(src, [&](int x, int y, const uint16_t* px) {
            MP_FloatRGB t;
            MP_tex2D8intBilinearSeemless(&t, x * F * W / kW, y * F * H / kH, W, H, tex);
            const float a = t.r - 0.5f, b = t.b - 0.5f;
            // Slopes and light offsets stay within 0.5 either way, so dot is at least 1.5 and
            // needs no check for surfaces turned away.
            const float dot = a * Lx + b * Ly + 2.0f;
            const float c = dot / std::sqrt((a * a + b * b + 4.0f) * (Lx * Lx + Ly * Ly + 1.0f));
            // The cosine is cut to a 16-bit step before the power; the exact comparison depends on
            // this truncation.
            const float L = 1.2f * std::pow(static_cast<float>(static_cast<int>(65535.0f * c)) / 65535.0f, 4.0f * emboss);
            return clamp({L * optest::unit(px[0]), L * optest::unit(px[1]), L * optest::unit(px[2])});
        });
        EXPECT_EQ(optest::run("MP_calcPixelStructurePuzzle", kW, kH, src, p), want);
    }
}

TEST(LitRelief, FailWithoutTextureAndTolerateWildRows)
{
    const Picture src = optest::randomPicture(kW, kH, 85);
    const char* kernels[] = {"MP_calcPixelStructureMetal", "MP_calcPixelStructureWave", "MP_calcPixelStructurePuzzle"};
    {
        // The guard ends with this block, so the slots have their former content back before the
        // guards below save and refill them.
        EmptySlots missing{25, 400, 33};
        for (const char* k : kernels) {
            Picture dst(src.size(), 0xBEEF);
            EXPECT_EQ(runInto(k, kW, kH, src, dst, optest::baseParams()), MP_OUTOFMEMORY) << k;
            EXPECT_EQ(dst, Picture(src.size(), 0xBEEF)) << k;
        }
    }
    Slot a{25, 10, 8, 3, slopes}, b{400, 10, 8, 3, slopes}, c{33, 10, 8, 3, slopes};
    for (float v : {-3.0f, 5.0f, 1e7f})
        for (const char* k : kernels) {
            SCOPED_TRACE(testing::Message() << k << " " << v);
            MP_Params p = optest::baseParams();
            // Row 0 stays at its base value, which keeps wave and puzzle on the slots filled
            // above. For these two, row 4 column 1 is the opacity, so that goes wild as well.
            for (int r = 1; r < 5; ++r)
                p.p[r][0] = p.p[r][1] = v;
            Picture dst(src.size());
            EXPECT_EQ(runInto(k, kW, kH, src, dst, p), MP_SUCCESS);
        }
}

} // namespace
