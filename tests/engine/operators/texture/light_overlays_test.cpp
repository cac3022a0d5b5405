// Light border, fault exposure, glow, spot and firework against straightforward
// computations of their rules on small pictures with small 8-bit textures. The
// engine's own turn, blur and gamma table are used as the building blocks they are.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/texture/tx_common.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

constexpr int kW = 40, kH = 30;

// The black 2 by 2 corner gives lightPass pixels without light, next to a pattern that differs by
// column, row and channel. Texel (2, 0) in channel 0 is 64.
int texel(int x, int y, int c) { return (x < 2 && y < 2) ? 0 : (30 + 17 * x + 11 * y + 60 * c) % 256; }

// The slot must hold a packed three channel texture when this is called. Each byte goes to the
// high half of the sample, so 255 becomes 65280 and not 65535.
Picture widened(int slot)
{
    const unsigned char* b = MP_UI_GetTextureData(slot);
    const size_t n = static_cast<size_t>(MP_UI_GetTextureWidth(slot)) * MP_UI_GetTextureHeight(slot) * 3;
    Picture T(n);
    for (size_t i = 0; i < n; ++i)
        T[i] = static_cast<uint16_t>(b[i] << 8);
    return T;
}

// Draws T into a black picture over the bounds, as the placing rule says.
Picture placed(const Picture& T, int tw, int th, long long x0, long long x1, long long y0, long long y1, bool stretched,
               const Picture* jitter = nullptr)
{
    // Pixels that the loops skip keep this black, which lightPass treats as no light.
    Picture P(static_cast<size_t>(kW) * kH * 3, 0);
    for (long long y = std::max(0LL, y0); y < std::min<long long>(kH, y1); ++y) {
        // Both forms mean the same, but they round differently in float. The tests compare for
        // equality, so the order of multiplying and dividing has to stay as it is for each kind of
        // placing.
        const float v = stretched ? static_cast<float>(y - y0) * th / static_cast<float>(y1 - y0)
                                  : static_cast<float>(y - y0) / static_cast<float>(y1 - y0) * th;
        // Strict bounds leave out the first row, where v is 0, and keep v below the last texel
        // row. With th = 10 the accepted range is between 0 and 9. Empty bounds never reach the
        // division, since the loop does not run.
        if (!(v > 0 && v < th - 1.0f))
            continue;
        for (long long x = std::max(0LL, x0); x < std::min<long long>(kW, x1); ++x) {
            float u = static_cast<float>(x - x0) * tw / static_cast<float>(x1 - x0), vv = v;
            if (!(u > 0 && u < tw - 1.0f))
                continue;
            // The offsets are read at the undisturbed position, so the jitter picture must have
            // the size tw by th of the texture. Its red moves u and its green moves v.
            if (jitter) {
                uint16_t jr, jg, jb;
                MP_tex2D16intBilinearShort(u, v, tw, th, jitter->data(), &jr, &jg, &jb);
                // Maps 0 to -5 texels and 32767 to +5; the middle value 16384 gives about 0.00015.
                u = u + 10.0f * jr / 32767.0f - 5.0f;
                vv = v + 10.0f * jg / 32767.0f - 5.0f;
                // The shifted position may have left the texture, so the bounds are tested again.
                // Such a pixel stays black instead of taking the nearest edge texel.
                if (!(u > 0 && u < tw - 1.0f && vv > 0 && vv < th - 1.0f))
                    continue;
            }
            uint16_t* px = P.data() + (static_cast<size_t>(y) * kW + x) * 3;
            MP_tex2D16intBilinearShort(u, vv, tw, th, T.data(), px, px + 1, px + 2);
        }
    }
    return P;
}

void placedAtBounds(int tw, int th, float S, float px, float py, long long b[4])
{
    // Scales the texture so that its width becomes S times the longer picture side; the height
    // follows with the same factor, which keeps the proportions.
    const float s = std::max(kW, kH) * S / tw;
    const float cx = kW * px, cy = kH * py;
    // The casts cut toward zero, so a negative edge moves inward. For a 12 by 10 texture with S =
    // 1.005 centred at (20, 15), the top edge of -1.75 becomes -1 and the bottom edge of 31.75
    // becomes 31.
    b[0] = static_cast<long long>(cx - 0.5f * tw * s);
    b[1] = static_cast<long long>(cx + 0.5f * tw * s);
    b[2] = static_cast<long long>(cy - 0.5f * th * s);
    b[3] = static_cast<long long>(cy + 0.5f * th * s);
}

// One light pass, plain (m = 0, o = 1, no geometry) or layered with the weights g.
struct LightPass {
    // K scales the light, H and D go to the hue and saturation tint, and M mixes the lit result
    // with the base.
    float K, H, D, M; // M < 0: no mask
    int mode = 0;
    float opacity = 1.0f;
    // One weight per pixel, borrowed from the caller, so the vector must outlive the pass. Null
    // means a plain pass, in which mode and opacity are ignored.
    const std::vector<float>* g = nullptr;
};

Picture lightPass(const Picture& base, const Picture& P, const LightPass& lp)
{
    Picture out(base.size());
    for (size_t i = 0; i < base.size() / 3; ++i) {
        const float s[3] = {optest::unit(base[3 * i]), optest::unit(base[3 * i + 1]), optest::unit(base[3 * i + 2])};
        const float t[3] = {optest::unit(P[3 * i]), optest::unit(P[3 * i + 1]), optest::unit(P[3 * i + 2])};
        // Outside the geometry the pixel still goes through the conversion to float and back, as
        // the lit pixels do, instead of being copied.
        if (lp.g && !((*lp.g)[i] > 0.0f)) {
            for (int k = 0; k < 3; ++k)
                out[3 * i + k] = optest::to16(s[k]);
            continue;
        }
        float c[3] = {0, 0, 0};
        // Black light skips the tint and leaves c at 0. L is then 0 as well, and e falls back to
        // the base value s.
        if (t[0] > 0 || t[1] > 0 || t[2] > 0) {
            tx::hsvTint(t, lp.H, lp.D, c);
            if (lp.D > 0) {
                // When saturation is raised, bright light is drawn back to its own colour. For t =
                // (0.9, 0.6, 0.3) the average Q is about 0.6, so 60 percent of t is mixed with 40
                // percent of the tinted colour.
                const float Q = 0.33333f * (t[0] + t[1] + t[2]);
                for (int k = 0; k < 3; ++k)
                    c[k] = Q * t[k] + (1 - Q) * c[k];
            }
        }
        float r[3];
        for (int k = 0; k < 3; ++k) {
            const float L = lp.K * c[k];
            // A screen blend plus a share of the gamma table entry for the base: L = 0.5 over s =
            // 0.4 gives 0.7 plus half the entry. The table is shared state, so mpf::fillGammaTable
            // has to run before this function.
            const float e = L + s[k] * (1 - L) + MP_SharedTable[static_cast<int>(65535.0f * s[k])] * L;
            r[k] = std::min(1.0f, lp.M >= 0 ? lp.M * e + s[k] * (1 - lp.M) : e);
        }
        MP_RGBf v = {r[0], r[1], r[2]};
        // The blend is against the base of this pass, which for a second pass is the result of the
        // first and not the original source.
        if (lp.g)
            v = optest::layered({s[0], s[1], s[2]}, v, lp.mode, lp.opacity, (*lp.g)[i]);
        out[3 * i] = optest::to16(v.r);
        out[3 * i + 1] = optest::to16(v.g);
        out[3 * i + 2] = optest::to16(v.b);
    }
    return out;
}

// ---------------------------------------------------------------- light border
MP_Params borderParams(float type, float size, float angle, float K, float aura, float hue, float sat, float mask = 1.0f)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = size;
    p.p[2][0] = angle;
    p.p[3][0] = K;
    p.p[4][0] = aura;
    p.p[5][0] = hue;
    p.p[6][0] = sat;
    // The curve is flat, which lets borderReference read a single point of it, p[7][1], as the
    // mask for the whole picture.
    optest::setFlatCurve(p, 7, mask);
    p.p[8][1] = 100.0f;
    return p;
}

Picture borderReference(const Picture& src, const MP_Params& p, int slot, const std::vector<float>* g = nullptr)
{
    const int tw = MP_UI_GetTextureWidth(slot), th = MP_UI_GetTextureHeight(slot);
    Picture T = widened(slot);
    MP_rotatePicture(tw, th, T.data(), T.data(), 0.5f - p.p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    // Filled here so that the reference does not depend on what a kernel left in the shared table.
    // It follows the main strength alone: the aura pass below changes lp.K but keeps this table.
    mpf::fillGammaTable(1.0f + 1.2f * p.p[3][0]);
    const float S = 1.0f + 0.5f * p.p[1][0];
    // Width and height are stretched separately to the picture, whatever the texture's
    // proportions. At size 1, S is 1.5 and x runs from -10 to 50, so the outer parts of the
    // texture are cut off.
    const long long x0 = static_cast<long long>(kW / 2.0f - S * kW / 2.0f), x1 = static_cast<long long>(kW / 2.0f + S * kW / 2.0f);
    const long long y0 = static_cast<long long>(kH / 2.0f - S * kH / 2.0f), y1 = static_cast<long long>(kH / 2.0f + S * kH / 2.0f);
    Picture B = placed(T, tw, th, x0, x1, y0, y1, true);
    const float A = 3.0f * p.p[4][0];
    // The middle setting 0.5 means no change for both hue and saturation; the ends give -180 to
    // 180 degrees and -1 to 1.
    LightPass lp{p.p[3][0], (p.p[5][0] - 0.5f) * 360.0f, 2.0f * p.p[6][0] - 1.0f, p.p[7][1]};
    lp.g = g;
    lp.mode = static_cast<int>(p.p[8][0]);
    lp.opacity = 0.01f * p.p[8][1];
    const Picture R1 = lightPass(src, B, lp);
    // Blurs the placed border in place, so the sharp pass must be finished first. The radius grows
    // with the aura: int(4.5 * A) is 1 for aura 0.1 and 13 for aura 1.
    MP_calcBoxBlurRGB48MT(static_cast<int>(std::min(kW, kH) * 0.3f * 0.5f * A), 4, kW, kH, B.data(), B.data(), 6, 6);
    lp.K = A;
    // Blend mode and opacity count once, in the first pass. The geometry weights stay set, so the
    // aura is still limited to the same area.
    lp.mode = 0;
    lp.opacity = 1.0f;
    return lightPass(R1, B, lp);
}

TEST(LightBorder, StretchesTurnsAndAddsLightInTwoPassesExactly)
{
    // Type 0 uses slot 630 and type 1 uses slot 639. The second texture is transposed with its
    // channels reversed, so picking the wrong slot changes the result.
    Slot first{630, 12, 10, 3, texel}, last{639, 12, 10, 3, [](int x, int y, int c) { return texel(y, x, 2 - c); }};
    const Picture src = optest::randomPicture(kW, kH, 51, 0, 60000);
    struct Case {
        const char* what;
        MP_Params p;
        int slot;
    } cases[] = {
        {"defaults", borderParams(0.0f, 0.0f, 0.0f, 0.4f, 0.1f, 0.5f, 0.5f), 630},
        {"largest, quarter turn, strong aura", borderParams(1.0f, 1.0f, 0.25f, 0.8f, 1.0f, 0.3f, 0.8f), 639},
        {"no aura, less saturation, half mask", borderParams(0.0f, 0.4f, 0.6f, 0.9f, 0.0f, 0.7f, 0.2f, 0.5f), 630},
        {"no light at all", borderParams(0.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.5f, 0.5f), 630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No check that the result differs from the source, since the last case adds no light on
        // purpose.
        const Picture want = borderReference(src, c.p, c.slot);
        EXPECT_EQ(optest::run("MP_calcPixelLightBorder", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelLightBorder", kW, kH, src, c.p), want);
    }
}

TEST(LightBorder, FaultExposureIsTheSameWithItsOwnSlots)
{
    Slot border{630, 12, 10, 3, texel}, fault{680, 12, 10, 3, texel};
    Slot otherFault{689, 12, 10, 3, [](int x, int, int c) { return 40 * c + 10 * x; }};
    const Picture src = optest::randomPicture(kW, kH, 52);
    const MP_Params p = borderParams(0.0f, 0.5f, 0.1f, 0.7f, 0.4f, 0.5f, 0.6f);
    // Slots 630 and 680 hold the same texels, so at type 0 the two kernels must agree without any
    // reference. Type 1 below moves to slot 689, whose pattern differs from both.
    EXPECT_EQ(optest::run("MP_calcPixelFaultExposure", kW, kH, src, p), optest::run("MP_calcPixelLightBorder", kW, kH, src, p));
    EXPECT_EQ(optest::run("MP_calcPixelFaultExposure", kW, kH, src, borderParams(1.0f, 0.5f, 0.1f, 0.7f, 0.4f, 0.5f, 0.6f)),
              borderReference(src, borderParams(1.0f, 0.5f, 0.1f, 0.7f, 0.4f, 0.5f, 0.6f), 689));
}

TEST(LightBorder, LayeredPassesBlendAndKeepPixelsOutsideTheMask)
{
    Slot first{630, 12, 10, 3, texel};
    const Picture src = optest::randomPicture(kW, kH, 53);
    MP_Params p = borderParams(0.0f, 0.6f, 0.2f, 0.8f, 0.5f, 0.4f, 0.6f);
    p.p[8][0] = 6;
    p.p[8][1] = 75;
    optest::setGeometry(p, 9);
    // Kept from before the first run so that the repeat starts from the caller's own values.
    const MP_Params caller = p;
    const std::vector<float> g = optest::geometryWeights(p, 9, kW, kH);
    const Picture want = borderReference(src, p, 630, &g);
    const Picture got = optest::run("MP_calcPixelLightBorder", kW, kH, src, p);
    EXPECT_LE(optest::maxDiff(got, want), 1);
    // Both passes prepare the geometry from the row as the caller passed it.
    MP_Params again = caller;
    EXPECT_EQ(optest::run("MP_calcPixelLightBorder", kW, kH, src, again), got);
}

// ---------------------------------------------------------------- glow
MP_Params glowParams(float size, float angle, float K, float hue, float sat, float px, float py)
{
    MP_Params p = optest::baseParams();
    p.p[1][0] = size;
    p.p[2][0] = angle;
    p.p[3][0] = K;
    p.p[4][0] = hue;
    p.p[5][0] = sat;
    p.p[6][0] = px;
    p.p[6][1] = py;
    optest::setFlatCurve(p, 7, 1.0f);
    p.p[8][1] = 100.0f;
    return p;
}

Picture glowReference(const Picture& src, const MP_Params& p)
{
    // Fixed to the size of the texture that the test puts in slot 600; the two must change
    // together.
    const int tw = 12, th = 10;
    Picture T = widened(600);
    MP_rotatePicture(tw, th, T.data(), T.data(), 1.0f - p.p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    mpf::fillGammaTable(1.0f + 1.2f * p.p[3][0]);
    long long b[4];
    // The constant 0.01 keeps the width above zero at size 0; size 0.5 gives S = 1.005.
    placedAtBounds(tw, th, 1.99f * p.p[1][0] + 0.01f, p.p[6][0], p.p[6][1], b);
    Picture P = placed(T, tw, th, b[0], b[1], b[2], b[3], false);
    const LightPass lp{p.p[3][0], (p.p[4][0] - 0.5f) * 360.0f, 2.0f * p.p[5][0] - 1.0f, 1.0f};
    const Picture R1 = lightPass(src, P, lp);
    // The halo radius depends on the picture alone, int(0.48 * 30) = 14, and the second pass
    // reuses the full strength K.
    MP_calcBoxBlurRGB48MT(static_cast<int>(0.48f * std::min(kW, kH)), 4, kW, kH, P.data(), P.data(), 6, 6);
    return lightPass(R1, P, lp);
}

TEST(Glow, PlacesTheGlowAndAddsItSharpAndAsAHalo)
{
    Slot glow{600, 12, 10, 3, texel};
    const Picture src = optest::randomPicture(kW, kH, 54, 0, 50000);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"defaults", glowParams(0.5f, 0.5f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f)},
        {"cut at the corner, turned", glowParams(0.8f, 0.3f, 0.5f, 0.2f, 0.9f, 0.05f, 0.9f)},
        {"far outside: nothing drawn", glowParams(0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 9.0f, -4.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case far outside has its centre at (360, -120), so placed() returns a black picture
        // and just the conversion remains. That is why nothing here demands a visible change.
        const Picture want = glowReference(src, c.p);
        EXPECT_EQ(optest::run("MP_calcPixelStructureGlow", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureGlow", kW, kH, src, c.p), want);
    }
}

// ---------------------------------------------------------------- spot
MP_Params spotParams(float size, float angle, float K, float sat, float px, float py, float r, float g, float b)
{
    MP_Params p = optest::baseParams();
    p.p[1][0] = size;
    p.p[2][0] = angle;
    p.p[3][0] = K;
    p.p[4][0] = sat;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][2] = r;
    p.p[6][3] = g;
    p.p[6][4] = b;
    p.p[7][1] = 100.0f;
    return p;
}

Picture spotReference(const Picture& src, const MP_Params& p)
{
    const unsigned char* tex = MP_UI_GetTextureData(760);
    // The texture is set into a much larger square canvas with its right and bottom edges at 1099.
    // A 12 by 10 texture covers columns 1087 to 1098 and rows 1089 to 1098.
    const int tw = 12, th = 10, C = 1174;
    // The saturation row acts as a power from 1 to 3 here, not as a tint. With q = 2 a texel of
    // 128 becomes 32768 and then about 16384, so mid tones darken while black stays black.
    const float q = 2.0f * p.p[4][0] + 1.0f;
    Picture Z(static_cast<size_t>(C) * C * 3, 0);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) {
                const int i = tex[(y * tw + x) * 3 + c] * 256;
                Z[(static_cast<size_t>(1099 - th + y) * C + (1099 - tw + x)) * 3 + c] =
                    static_cast<uint16_t>(static_cast<int>(std::pow(i / 65535.0f, q) * 65535.0f));
            }
    // The canvas is turned as a whole, so the texture near its corner changes place as well as
    // direction. The offset is an eighth less than the 1.0 used for glow and firework.
    MP_rotatePicture(C, C, Z.data(), Z.data(), 0.875f - p.p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    long long b[4];
    placedAtBounds(C, C, 2.99f * p.p[1][0] + 0.01f, p.p[5][0], p.p[5][1], b);
    const Picture P = placed(Z, C, C, b[0], b[1], b[2], b[3], false);
    Picture out(src.size());
    // A plain sum clamped at 1, with no screen blend, gamma table or halo. i counts channels, so i
    // % 3 picks the matching colour column.
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = optest::to16(std::min(1.0f, p.p[3][0] * (p.p[6][2 + i % 3] * optest::unit(P[i])) + optest::unit(src[i])));
    return out;
}

TEST(Spot, ShapesTheCanvasByThePowerAndAddsTheColouredLight)
{
    Slot spot{760, 12, 10, 3, texel};
    const Picture src = optest::randomPicture(kW, kH, 55, 0, 50000);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"defaults (q = 2)", spotParams(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 1, 1, 1)},
        {"q = 1, large, coloured", spotParams(1.0f, 0.3f, 1.0f, 0.0f, 0.4f, 0.6f, 1.0f, 0.5f, 0.2f)},
        {"q = 3, small", spotParams(0.1f, 0.8f, 0.9f, 1.0f, 0.3f, 0.3f, 0.7f, 0.9f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture want = spotReference(src, c.p);
        EXPECT_EQ(optest::run("MP_calcPixelStructureSpot", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureSpot", kW, kH, src, c.p), want);
    }
    // Black light adds nothing.
    Picture trip = src;
    // Even without light the kernel converts each sample to float and back, so the expected
    // picture is the round trip of the source and not the source itself.
    for (auto& v : trip)
        v = optest::roundTrip(v);
    EXPECT_EQ(optest::run("MP_calcPixelStructureSpot", kW, kH, src, spotParams(1.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0, 0, 0)), trip);
}

TEST(Spot, RefusesATextureLargerThanItsCanvas)
{
    // One texel wider than the 1099 columns left of the canvas edge position, so its first column
    // would fall at -1.
    Slot spot{760, 1100, 4, 3, [](int, int, int) { return 200; }};
    const Picture src = optest::randomPicture(kW, kH, 56);
    // The fill value shows that a refused call leaves the destination untouched.
    Picture dst(src.size(), 0xBEEF);
    EXPECT_EQ(runInto("MP_calcPixelStructureSpot", kW, kH, src, dst, spotParams(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 1, 1, 1)),
              MP_OUTOFMEMORY);
    EXPECT_EQ(dst, Picture(src.size(), 0xBEEF));
}

// ---------------------------------------------------------------- firework
MP_Params fireworkParams(float size, float angle, float K, float hue, float sat, float chance, float px, float py)
{
    MP_Params p = optest::baseParams();
    p.p[1][0] = size;
    p.p[2][0] = angle;
    p.p[3][0] = K;
    p.p[4][0] = hue;
    p.p[5][0] = sat;
    p.p[6][0] = chance;
    p.p[7][0] = px;
    p.p[7][1] = py;
    p.p[8][1] = 100.0f;
    return p;
}

Picture fireworkReference(const Picture& src, const MP_Params& p)
{
    const int tw = 12, th = 10;
    const float K = 1.9f * p.p[3][0];
    // Used twice: as the number of reseeding rounds and as the jitter strength in thousandths. A
    // chance of 0.5 gives 500 for both.
    const int z = static_cast<int>(1000.0f * p.p[6][0]);
    Picture T1 = widened(720);
    MP_rotatePicture(tw, th, T1.data(), T1.data(), 1.0f - p.p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
    mpf::fillGammaTable(1.0f + 1.2f * K);
    // The fixed seed makes the jitter the same on every run, which the exact comparison relies on.
    Lcg rng{0x12345678u};
    for (int i = 0; i < z; ++i) {
        const uint32_t a = static_cast<uint32_t>(rng.next()), b = static_cast<uint32_t>(rng.next());
        // Each round builds the next state from the low 16 bits of two draws, a taken before b.
        // The largest sum, 2147516415, still fits in 32 bits.
        rng.state = ((a & 0xffff) << 15) + (b & 0xffff);
    }
    Picture T2(static_cast<size_t>(tw) * th * 3, 0);
    for (size_t i = 0; i < T2.size(); i += 3)
        for (int c = 0; c < 2; ++c) {
            // The draws must keep their order: size, then sign, red before green. At z = 1000 d
            // reaches 16383, so the stored values run from 1 to 32767; at z = 0 each is 16384,
            // practically no shift.
            int d = ((rng.next() & 0x3fff) * z) / 1000;
            if (rng.next() & 1)
                d = -d;
            T2[i + c] = static_cast<uint16_t>(16384 + d);
        }
    long long b[4];
    placedAtBounds(tw, th, 0.29f * p.p[1][0] + 0.01f, p.p[7][0], p.p[7][1], b);
    Picture P = placed(T1, tw, th, b[0], b[1], b[2], b[3], false, &T2);
    const LightPass lp{K, (p.p[4][0] - 0.5f) * 360.0f, 2.0f * p.p[5][0] - 1.0f, -1.0f};
    Picture R = lightPass(src, P, lp);
    // On this picture the radius is int(0.6) = 0, and the next blur gets int(1.8) = 1. That one
    // works on P as this call left it, so the blurs add up.
    MP_calcBoxBlurRGB48MT(static_cast<int>(0.02f * std::min(kW, kH)), 4, kW, kH, P.data(), P.data(), 6, 6);
    R = lightPass(R, P, lp);
    MP_calcBoxBlurRGB48MT(static_cast<int>(0.06f * std::min(kW, kH)), 4, kW, kH, P.data(), P.data(), 6, 6);
    return lightPass(R, P, lp);
}

TEST(Firework, JittersThePlacedBurstAndAddsItThreeTimes)
{
    Slot fw{720, 12, 10, 3, texel};
    const Picture src = optest::randomPicture(kW, kH, 57, 0, 50000);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"defaults", fireworkParams(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f)},
        {"no jitter", fireworkParams(1.0f, 0.4f, 0.8f, 0.3f, 0.8f, 0.0f, 0.5f, 0.5f)},
        {"strongest jitter", fireworkParams(1.0f, 0.6f, 1.0f, 0.7f, 0.2f, 1.0f, 0.4f, 0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture want = fireworkReference(src, c.p);
        // Each case must leave a visible burst, including the one without jitter.
        EXPECT_NE(want, src);
        EXPECT_EQ(optest::run("MP_calcPixelStructureFirework", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureFirework", kW, kH, src, c.p), want);
    }
}

// ---------------------------------------------------------------- shared
TEST(LightOverlays, FailWithoutTextureAndTolerateWildRows)
{
    const Picture src = optest::randomPicture(kW, kH, 58);
    const char* kernels[] = {"MP_calcPixelLightBorder", "MP_calcPixelFaultExposure", "MP_calcPixelStructureGlow",
                             "MP_calcPixelStructureSpot", "MP_calcPixelStructureFirework"};
    EmptySlots missing{630, 680, 600, 760, 720};
    for (const char* k : kernels) {
        Picture dst(src.size(), 0xBEEF);
        // One set of rows serves all the kernels, since here just the missing texture matters.
        // Type 0 points border and fault exposure at slots 630 and 680.
        MP_Params p = borderParams(0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_EQ(runInto(k, kW, kH, src, dst, p), MP_OUTOFMEMORY) << k;
        EXPECT_EQ(dst, Picture(src.size(), 0xBEEF)) << k;
    }
    // Loaded after the loop above, which needs these slots empty.
    Slot a{630, 12, 10, 3, texel}, b{680, 12, 10, 3, texel}, c{600, 12, 10, 3, texel}, d{760, 12, 10, 3, texel},
        e{720, 12, 10, 3, texel};
    for (float v : {-2.0f, 3.0f, 25.0f})
        for (const char* k : kernels) {
            SCOPED_TRACE(testing::Message() << k << " " << v);
            MP_Params p = optest::baseParams();
            // Row 0 is left alone because it selects the texture slot for border and fault
            // exposure, and a wild value could pick one without a texture.
            for (int r = 1; r < 8; ++r)
                p.p[r][0] = p.p[r][1] = p.p[r][2] = p.p[r][3] = p.p[r][4] = v;
            Picture dst(src.size());
            EXPECT_EQ(runInto(k, kW, kH, src, dst, p), MP_SUCCESS);
        }
}

} // namespace
