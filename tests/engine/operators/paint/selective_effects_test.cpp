// Selective-painting effects and masks against the rules computed here per pixel:
// the ten standard effects, the processed rectangle, skipped effects, the texture
// mask's relief and colour transfer, and the composite mask's geometry and gradation.
#include "engine/operators/paint/mp_selective_effects.h"
#include "engine/operators/paint/selective_masks.h"

#include "../operators_fixture.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int W = 48, H = 36;

std::vector<RGB48> colourPicture(unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> d(2000, 63000);
    std::vector<RGB48> p(size_t(W) * H);
    for (RGB48& px : p)
        px = {uint16_t(d(gen)), uint16_t(d(gen)), uint16_t(d(gen))};
    return p;
}

struct Fixture {
    std::vector<RGB48> unprocessed = colourPicture(1), base = colourPicture(2), result = colourPicture(3);
    std::vector<uint16_t> mask;
    MP_SPEffectsContext ctx{};
    explicit Fixture(uint16_t maskValue = 65535) : mask(size_t(W) * H, maskValue)
    {
        ctx.brushX = -1;
        ctx.brushY = -1;
        ctx.width = W;
        ctx.height = H;
        ctx.unprocessed = unprocessed.data();
        ctx.base = base.data();
        ctx.result = result.data();
        ctx.maskWidth = W;
        ctx.maskHeight = H;
    }
    void use(int effect, float strength)
    {
        ctx.settings.mask[effect] = mask.data();
        ctx.settings.active[effect] = 1;
        ctx.settings.strength[effect] = strength;
    }
};

uint16_t word(float f) { return uint16_t(int(f * 65535.0f)); }

using PixelRule = std::function<RGB48(const RGB48& base, const RGB48& unprocessed, int m, float strength)>;

float weightOf(int m, float strength) { return float((m * int(strength * 16384.0f)) >> 14) / 65535.0f; }

RGB48 fractions(const RGB48& p, const std::function<float(float, float, float, float)>& f)
{
    const float r = p.r / 65535.0f, g = p.g / 65535.0f, b = p.b / 65535.0f;
    return {word(f(r, r, g, b)), word(f(g, r, g, b)), word(f(b, r, g, b))};
}

} // namespace

TEST(SelectiveEffects, PointEffectsFollowTheirRules)
{
    struct Case {
        const char* name;
        int effect;
        PixelRule rule;
    };
    const Case cases[] = {
        {"OriginalBlend", MP_SP_ORIGINALBLEND,
         [](const RGB48& p, const RGB48& u, int m, float s) {
             const int A = (m * int(s * 16384.0f)) >> 16;
             if (A == 0)
                 return p;
             return RGB48{uint16_t((A * u.r + (16384 - A) * p.r) >> 14), uint16_t((A * u.g + (16384 - A) * p.g) >> 14),
                          uint16_t((A * u.b + (16384 - A) * p.b) >> 14)};
         }},
        {"Expose", MP_SP_EXPOSE,
         [](const RGB48& p, const RGB48&, int m, float s) {
             const float a = weightOf(m, s);
             return fractions(p, [a](float c, float, float, float) { return std::sqrt(0.001f + 0.999f * c) * a + c * (1 - a); });
         }},
        {"Expose_Neg", MP_SP_EXPOSE_NEG,
         [](const RGB48& p, const RGB48&, int m, float s) {
             const float a = weightOf(m, s);
             return fractions(p, [a](float c, float, float, float) {
                 const float v = 0.999f * c;
                 return a * (v * v * v) + c * (1 - a);
             });
         }},
        {"ColorIntensity", MP_SP_COLORINTENSITY,
         [](const RGB48& p, const RGB48&, int m, float s) {
             const float a = weightOf(m, s);
             return fractions(p, [a](float c, float r, float g, float b) {
                 const float t = (r + g + b) * 0.333333f;
                 return std::clamp(c + a * 2.0f * (c - t), 0.0f, 1.0f);
             });
         }},
        {"ColorIntensity_Neg", MP_SP_COLORINTENSITY_NEG,
         [](const RGB48& p, const RGB48&, int m, float s) {
             const float a = weightOf(m, s);
             return fractions(p, [a](float c, float r, float g, float b) { return a * ((r + g + b) * 0.333333f) + c * (1 - a); });
         }},
    };
    for (uint16_t maskValue : {uint16_t(65535), uint16_t(20000)})
        for (const Case& c : cases) {
            Fixture f(maskValue);
            f.use(c.effect, 0.7f);
            ASSERT_EQ(MP_UI_CalcSPEffects(&f.ctx), MP_SUCCESS);
            for (size_t i = 0; i < f.result.size(); ++i) {
                const RGB48 want = c.rule(f.base[i], f.unprocessed[i], maskValue, 0.7f);
                ASSERT_EQ(f.result[i].r, want.r) << c.name << " " << i;
                ASSERT_EQ(f.result[i].g, want.g) << c.name << " " << i;
                ASSERT_EQ(f.result[i].b, want.b) << c.name << " " << i;
            }
        }
}

TEST(SelectiveEffects, ColorShiftTurnsTheHue)
{
    // A full turn leaves every colour as it was (up to rounding); a third of a turn
    // takes pure red to pure green.
    Fixture f;
    f.use(MP_SP_COLORSHIFT, 1.0f);
    ASSERT_EQ(MP_UI_CalcSPEffects(&f.ctx), MP_SUCCESS);
    for (size_t i = 0; i < f.result.size(); ++i) {
        ASSERT_NEAR(f.result[i].r, f.base[i].r, 24) << i;
        ASSERT_NEAR(f.result[i].g, f.base[i].g, 24) << i;
        ASSERT_NEAR(f.result[i].b, f.base[i].b, 24) << i;
    }
    Fixture red;
    std::fill(red.base.begin(), red.base.end(), RGB48{60000, 0, 0});
    red.use(MP_SP_COLORSHIFT, 1.0f / 3.0f);
    MP_UI_CalcSPEffects(&red.ctx);
    EXPECT_LT(red.result[5].r, 300);
    EXPECT_GT(red.result[5].g, 59500);
    EXPECT_LT(red.result[5].b, 300);
}

TEST(SelectiveEffects, BlurDetailsAndSharpenUseTheirPlanes)
{
    // Blur: the base blurred with radius max(w, h) / 10 in two passes, mixed in by A.
    {
        Fixture f;
        f.use(MP_SP_BLUR, 0.5f);
        MP_UI_CalcSPEffects(&f.ctx);
        std::vector<RGB48> blurred = f.base;
        MP_calcBoxBlurRGB48MT(std::max(W, H) / 10, 2, W, H, reinterpret_cast<uint16_t*>(blurred.data()),
                              reinterpret_cast<uint16_t*>(blurred.data()), 6, 6);
        const int A = (65535 * int(0.5f * 16384.0f)) >> 16;
        for (size_t i = 0; i < f.result.size(); ++i)
            ASSERT_EQ(f.result[i].g, uint16_t((f.base[i].g * (16384 - A) + blurred[i].g * A) >> 14)) << i;
    }
    // Details against the plane of the unprocessed picture blurred with r = trunc(0.1 max(w, h)).
    std::vector<uint16_t> plane(size_t(W) * H);
    Fixture probe;
    for (size_t i = 0; i < plane.size(); ++i) {
        const RGB48& u = probe.unprocessed[i];
        plane[i] = uint16_t(((u.r + u.g + u.b) * 5461) >> 14);
    }
    MP_calcBoxBlur16uMT(int(float(std::max(W, H)) * 0.1f), 2, W, H, plane.data(), plane.data(), 2, 2);
    for (int effect : {MP_SP_DETAILS, MP_SP_DETAILS_NEG}) {
        Fixture f;
        f.use(effect, 1.0f);
        MP_UI_CalcSPEffects(&f.ctx);
        const float a = effect == MP_SP_DETAILS ? weightOf(65535, 1.0f) : -float((65535 * 16384) >> 15) / 65535.0f;
        for (size_t i = 0; i < f.result.size(); ++i) {
            const RGB48& p = f.base[i];
            const float fac = std::sqrt(float(p.r + p.g + p.b) * 0.333333f / (float(plane[i]) + 0.001f)) * a + (1 - a);
            ASSERT_EQ(f.result[i].r, uint16_t(int(std::clamp(float(p.r) * fac, 0.0f, 65535.0f)))) << effect << " " << i;
        }
    }
    // Sharpen: a flat plane (L = N) leaves the pixel as it was.
    Fixture flat;
    std::fill(flat.unprocessed.begin(), flat.unprocessed.end(), RGB48{30000, 30000, 30000});
    flat.use(MP_SP_SHARPEN, 1.0f);
    MP_UI_CalcSPEffects(&flat.ctx);
    for (size_t i = 0; i < flat.result.size(); ++i)
        ASSERT_NEAR(flat.result[i].r, flat.base[i].r, 1) << i;
    // A bright dot on a dark plane: the dot's pixel is raised, its ring lowered.
    Fixture dot;
    std::fill(dot.unprocessed.begin(), dot.unprocessed.end(), RGB48{10000, 10000, 10000});
    dot.unprocessed[size_t(18) * W + 24] = RGB48{40000, 40000, 40000};
    std::fill(dot.base.begin(), dot.base.end(), RGB48{30000, 30000, 30000});
    dot.use(MP_SP_SHARPEN, 1.0f);
    MP_UI_CalcSPEffects(&dot.ctx);
    EXPECT_GT(dot.result[size_t(18) * W + 24].r, 30000);
    EXPECT_LT(dot.result[size_t(18) * W + 25].r, 30000);
    EXPECT_EQ(dot.result[size_t(5) * W + 5].r, 30000);
}

TEST(SelectiveEffects, RectangleSkipsAndRefusals)
{
    // A brush square: only it is written (from the base, then the effect).
    Fixture f;
    f.use(MP_SP_EXPOSE, 1.0f);
    f.ctx.brushX = 10;
    f.ctx.brushY = 8;
    f.ctx.brushRadius = 6.0f / 512.0f; // Q = 6: [4, 16) x [2, 14)
    const std::vector<RGB48> before = f.result;
    MP_UI_CalcSPEffects(&f.ctx);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = size_t(y) * W + x;
            const bool inside = x >= 4 && x < 16 && y >= 2 && y < 14;
            const bool same = f.result[i].r == before[i].r && f.result[i].g == before[i].g;
            EXPECT_EQ(!same, inside) << x << "," << y;
        }
    // Radius 0 at the corner: an empty rectangle, nothing written.
    Fixture corner;
    corner.use(MP_SP_EXPOSE, 1.0f);
    corner.ctx.brushX = 0;
    corner.ctx.brushY = 0;
    corner.ctx.brushRadius = 0.0f;
    const std::vector<RGB48> untouched = corner.result;
    MP_UI_CalcSPEffects(&corner.ctx);
    EXPECT_EQ(std::memcmp(corner.result.data(), untouched.data(), untouched.size() * sizeof(RGB48)), 0);
    // Strength 0 or an inactive word: the base is copied, no effect runs.
    for (auto [active, strength] : {std::pair{1, 0.0f}, {2, 1.0f}, {0, 1.0f}}) {
        Fixture s;
        s.use(MP_SP_EXPOSE, strength);
        s.ctx.settings.active[MP_SP_EXPOSE] = active;
        MP_UI_CalcSPEffects(&s.ctx);
        EXPECT_EQ(std::memcmp(s.result.data(), s.base.data(), s.base.size() * sizeof(RGB48)), 0);
    }
    // In place: result = base.
    Fixture in;
    in.use(MP_SP_EXPOSE_NEG, 1.0f);
    in.ctx.result = in.base.data();
    const RGB48 was = in.base[7];
    MP_UI_CalcSPEffects(&in.ctx);
    EXPECT_LT(in.base[7].r, was.r);
    // A weak OriginalBlend (m x S16 below 65536) leaves pixels alone.
    Fixture weak(3);
    weak.use(MP_SP_ORIGINALBLEND, 1.0f);
    MP_UI_CalcSPEffects(&weak.ctx);
    EXPECT_EQ(std::memcmp(weak.result.data(), weak.base.data(), weak.base.size() * sizeof(RGB48)), 0);
    // Missing pictures.
    EXPECT_EQ(MP_UI_CalcSPEffects(nullptr), MP_ZEROPOINTER);
    Fixture z;
    z.ctx.base = nullptr;
    EXPECT_EQ(MP_UI_CalcSPEffects(&z.ctx), MP_ZEROPOINTER);
}

TEST(SelectiveMasks, CompositeMapsTablesAndCheckerboard)
{
    // Gradation: 1 is the identity up to rounding, 2 the exponent 0.25, 0 the exponent 4.
    Fixture f;
    f.ctx.settings.compositeGradation[0] = 2.0f;
    MP_CalcSPCompositeTable(&f.ctx, 0);
    EXPECT_EQ(MP_SPGetCompositeTable()[16384], int(std::pow(16384.0f / 65535.0f, 0.25f) * 65535.0f));
    f.ctx.settings.compositeGradation[0] = 0.0f;
    MP_CalcSPCompositeTable(&f.ctx, 0);
    EXPECT_EQ(MP_SPGetCompositeTable()[40000], int(std::pow(40000.0f / 65535.0f, 4.0f) * 65535.0f));

    // Scale 1, no scroll, aspect 1, no tiling: the composite picture lies exactly on
    // the picture (mask and picture of one size).
    std::vector<RGB48> composite = colourPicture(9);
    f.ctx.settings.compositeMask[0] = f.mask.data();
    f.ctx.settings.compositePicture[0] = composite.data();
    f.ctx.settings.compositeActive[0] = 1;
    f.ctx.settings.compositeStrength[0] = 1.0f;
    f.ctx.settings.compositeScale[0] = 1.0f;
    f.ctx.settings.compositeAspect[0] = 1.0f;
    f.ctx.settings.compositeGradation[0] = 1.0f;
    MP_UI_CalcSPEffects(&f.ctx);
    for (size_t i = 0; i < f.result.size(); ++i)
        ASSERT_NEAR(f.result[i].r, composite[i].r, 16) << i; // 16383/16384 and the sampler's fixed point

    // Zoomed out: the checkerboard stands around the picture.
    Fixture z;
    z.ctx.settings = f.ctx.settings;
    z.ctx.settings.compositeMask[0] = z.mask.data();
    z.ctx.settings.compositeScale[0] = 0.5f;
    MP_UI_CalcSPEffects(&z.ctx);
    const int A = (65535 * 16384) >> 16;
    for (auto [x, y] : {std::pair{0, 0}, {16, 0}, {47, 35}})
        EXPECT_EQ(z.result[size_t(y) * W + x].g,
                  uint16_t(((((x ^ y) & 16) ? 40000 : 20000) * A + (16383 - A) * z.base[size_t(y) * W + x].g) >> 14))
            << x << "," << y;
}

TEST(SelectiveMasks, TextureReliefAndColourTransfer)
{
    // A flat 8-bit texture in a slot of its own: slopes of 128 everywhere, so the
    // normal is about 0 and the phong value about its brightest, 1.5.
    const int slot = 1000, tw = 32, th = 32;
    std::vector<unsigned char> texels(size_t(tw) * th * 3, 0);
    for (size_t i = 0; i < texels.size(); i += 3)
        texels[i] = 200, texels[i + 1] = 100, texels[i + 2] = 50;
    MP_UI_AllocTexture(slot, tw, th, 3, 0);
    ASSERT_NE(MP_UI_GetTextureData(slot), nullptr);
    std::memcpy(MP_UI_GetTextureData(slot), texels.data(), texels.size());
    Fixture probe;
    probe.ctx.settings.textureSlot[0] = slot;
    const uint8_t* uv = MP_CalcSPCreateUVMap(&probe.ctx, 0);
    ASSERT_NE(uv, nullptr);
    for (int i = 0; i < tw * th; ++i) {
        ASSERT_EQ(uv[3 * i], 128);
        ASSERT_EQ(uv[3 * i + 1], (200 + 100 + 50) / 3);
        ASSERT_EQ(uv[3 * i + 2], 128);
    }

    for (float mix : {0.0f, 1.0f}) {
        Fixture f;
        std::fill(f.unprocessed.begin(), f.unprocessed.end(), RGB48{30000, 30000, 30000});
        std::fill(f.base.begin(), f.base.end(), RGB48{8000, 4000, 2000}); // dark enough to stay below 1
        auto& s = f.ctx.settings;
        s.textureMask[0] = f.mask.data();
        s.textureActive[0] = 1;
        s.textureStrength[0] = 1.0f;
        s.textureSlot[0] = slot;
        s.textureScale[0] = 1.0f;
        s.texturePhong[0] = 1.0f;
        s.textureShine[0] = 1.0f;
        s.textureColorMix[0] = mix;
        ASSERT_EQ(MP_UI_CalcSPEffects(&f.ctx), MP_SUCCESS);
        const RGB48 p = f.result[size_t(10) * W + 10];
        if (mix == 0.0f) {
            // The picture keeps its hue: the channel ratios stay 4 : 2 : 1.
            EXPECT_NEAR(float(p.r) / float(p.b), 4.0f, 0.01f);
            EXPECT_NEAR(float(p.g) / float(p.b), 2.0f, 0.01f);
        } else {
            // The shaded texture colour replaces it: the texel ratios 200 : 100 : 50.
            EXPECT_NEAR(float(p.r) / float(p.g), 2.0f, 0.01f);
            EXPECT_NEAR(float(p.g) / float(p.b), 2.0f, 0.01f);
        }
        // The value itself follows the rule with the texel colour, P and T near 1.5.
        const float r = 8000 / 65535.0f, g = 4000 / 65535.0f, b = 2000 / 65535.0f;
        const float P = float(((30000 * 3) * 5461) >> 14);
        const float M = (r + 1.5f * P / 65535.0f + 1.0f / 2048.0f);
        const float tc[3] = {200 * 256 / 65535.0f * M, 100 * 256 / 65535.0f * M, 50 * 256 / 65535.0f * M};
        const float k2 = (tc[0] + tc[1] + tc[2]) / (r + g + b) * (1 - mix);
        const float X = r * k2 + tc[0] * mix;
        EXPECT_NEAR(float(p.r), std::min(1.0f, 1.5f * X) * 65535.0f, 300.0f) << mix;
    }
    MP_UI_FreeTexture(slot);
    // A slot without pixels leaves the mask without effect.
    Fixture empty;
    empty.ctx.settings.textureMask[0] = empty.mask.data();
    empty.ctx.settings.textureActive[0] = 1;
    empty.ctx.settings.textureStrength[0] = 1.0f;
    empty.ctx.settings.textureSlot[0] = slot;
    MP_UI_CalcSPEffects(&empty.ctx);
    EXPECT_EQ(std::memcmp(empty.result.data(), empty.base.data(), empty.base.size() * sizeof(RGB48)), 0);
}
