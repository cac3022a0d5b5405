// Double exposure, film frame, projection and vignette structure against
// straightforward computations of their rules on small pictures and textures.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/texture/tx_common.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

constexpr int kW = 36, kH = 24;

// Different steps per column, row and channel make swapped axes or channels visible. The sum wraps
// at 256: x = 15, y = 11, c = 2 gives 593, stored as 81.
int texel(int x, int y, int c) { return (25 + 19 * x + 13 * y + 70 * c) % 256; }

template <class Effect>
Picture perPixel(const Picture& src, Effect effect)
{
    // The effect gets the position, the source pixel and a pointer to three output values, which
    // it must fill itself. Output goes to a separate picture, so an effect may also sample src at
    // other positions.
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            effect(x, y, optest::at(src, kW, x, y), out.data() + (static_cast<size_t>(y) * kW + x) * 3);
    return out;
}

float unit3(const uint16_t* px, int k) { return optest::unit(px[k]); }

// ---------------------------------------------------------------- double exposure
MP_Params doubleParams(float type, float I, float Q, float D, float px, float py, float mask = 1.0f)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = I;
    p.p[2][0] = Q;
    p.p[3][0] = D;
    p.p[4][0] = px;
    p.p[4][1] = py;
    // The mask is a constant curve in row 5; doubleReference reads the same value back from
    // p.p[5][1]. Row 6 is the layer row.
    optest::setFlatCurve(p, 5, mask);
    p.p[6][1] = 100.0f;
    return p;
}

Picture doubleReference(const Picture& src, const MP_Params& p, const uint8_t* tex, int tw, int th)
{
    // Slider values are rescaled here: I = 0.8 becomes 0.6, so the second picture contributes at
    // most 0.75; Q = 0.9 becomes a contrast of 1.8; D = 0.8 becomes a saturation offset of 0.6,
    // with 0.5 as the neutral middle.
    const float I = 0.75f * p.p[1][0], Q = 2.0f * p.p[2][0], D = 2.0f * p.p[3][0] - 1.0f, M = p.p[5][1];
    return perPixel(src, [&](int x, int y, const uint16_t* px, uint16_t* out) {
        MP_FloatRGB t;
        // The picture shows a window half as wide and half as high as the texture, and the
        // position moves it in reverse. Position 0.3 starts the window at 0.35 of the width, 0.5
        // centres it at 0.25, and 1 starts it at 0.
        MP_tex2D8intBilinear(&t, tw * (0.5f * x / kW + 0.5f * (1.0f - p.p[4][0])), th * (0.5f * y / kH + 0.5f * (1.0f - p.p[4][1])),
                             tw, th, tex);
        const float tv[3] = {t.r, t.g, t.b};
        float ts[3];
        tx::hsvTint(tv, 0.0f, D, ts);
        for (int k = 0; k < 3; ++k) {
            const float s = unit3(px, k);
            // Contrast pivots on 0.5 before the mix with the source. The mix is limited on both
            // sides ahead of the mask, unlike in the layered run, where negative values go on.
            const float c = std::clamp(I * ((ts[k] - 0.5f) * Q + 0.5f) + s * (1.0f - I), 0.0f, 1.0f);
            out[k] = optest::to16(M * c + s * (1.0f - M));
        }
    });
}

TEST(DoubleExposure, MixesTheSecondPictureExactly)
{
    // Type 3/11 over 11 steps selects 280 + 3 = 283. That texture swaps axes and reverses
    // channels, so reading slot 280 by mistake would give a different picture.
    Slot photoSlot{280, 16, 12, 3, texel}, other{283, 16, 12, 3, [](int x, int y, int c) { return texel(y, x, 2 - c); }};
    const Picture src = optest::randomPicture(kW, kH, 61);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"third picture, contrast and saturation", doubleParams(3.0f / 11.0f, 0.8f, 0.9f, 0.8f, 0.3f, 0.7f)},
        {"less saturation, half mask", doubleParams(3.0f / 11.0f, 1.0f, 0.2f, 0.1f, 0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture want = doubleReference(src, c.p, MP_UI_GetTextureData(283), 16, 12);
        EXPECT_EQ(optest::run("MP_calcPixelStructureDouble", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureDouble", kW, kH, src, c.p), want);
    }
    // No intensity: the picture up to the round trip.
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructureDouble", kW, kH, src, doubleParams(0.3f, 0.0f, 0.7f, 0.7f, 0.5f, 0.5f)), src), 1);
}

TEST(DoubleExposure, TheFirstEntryIsThePhotographAndTheSlotStaysAsLoaded)
{
    Slot photoSlot{280, 16, 12, 3, texel};
    // The bytes are copied before the run because the pointer refers to the live slot; without a
    // copy the last check would compare the slot with itself.
    const std::vector<uint8_t> loaded(MP_UI_GetTextureData(280), MP_UI_GetTextureData(280) + 16 * 12 * 3);
    const Picture src = optest::randomPicture(kW, kH, 62);
    const MP_Params p = doubleParams(0.0f, 0.9f, 0.6f, 0.6f, 0.5f, 0.5f);
    Picture small(16 * 12 * 3);
    // For type 0 the second picture is the source itself, shrunk to the 16 x 12 of slot 280. The
    // reference repeats that with the engine's own zoom function, so both sides share its
    // filtering.
    MP_UI_zoomPreviewPictureMT(16, 12, 16, kW, kH, 0, 0, kW, kH, src.data(), small.data());
    std::vector<uint8_t> photo(small.size());
    // The texture has 8 bits per channel, so the high byte is kept: 0xBEEF becomes 0xBE.
    for (size_t i = 0; i < small.size(); ++i)
        photo[i] = static_cast<uint8_t>(small[i] >> 8);
    EXPECT_EQ(optest::run("MP_calcPixelStructureDouble", kW, kH, src, p), doubleReference(src, p, photo.data(), 16, 12));
    EXPECT_EQ(std::vector<uint8_t>(MP_UI_GetTextureData(280), MP_UI_GetTextureData(280) + loaded.size()), loaded);
}

TEST(DoubleExposure, LayeredRunLimitsOnlyAboveBeforeTheBlend)
{
    Slot photoSlot{280, 16, 12, 3, texel}, other{281, 16, 12, 3, texel};
    const Picture src = optest::randomPicture(kW, kH, 63);
    // These values fix the constants written out below: type 1/11 selects slot 281, I = 1 gives
    // the 0.75 and 0.25 weights, Q = 1 a contrast of 2, D = 0.5 a saturation offset of 0, and
    // position 0.5 the window offset 0.25. The mask is 0.6.
    MP_Params p = doubleParams(1.0f / 11.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.6f);
    // Row 6 holds blend mode 10 and 90 percent opacity, passed to layered below as 10 and 0.9. The
    // geometry begins at row 7.
    p.p[6][0] = 10;
    p.p[6][1] = 90;
    optest::setGeometry(p, 7);
    const std::vector<float> g = optest::geometryWeights(p, 7, kW, kH);
    const unsigned char* tex = MP_UI_GetTextureData(281);
    const Picture want = perPixel(src, [&](int x, int y, const uint16_t* px, uint16_t* out) {
        const MP_RGBf s = {unit3(px, 0), unit3(px, 1), unit3(px, 2)};
        const float gw = g[static_cast<size_t>(y) * kW + x];
        MP_RGBf r = s;
        // Where the geometry weight is zero the source colour passes through, subject just to the
        // conversion to float and back.
        if (gw > 0.0f) {
            MP_FloatRGB t;
            MP_tex2D8intBilinear(&t, 16 * (0.5f * x / kW + 0.25f), 12 * (0.5f * y / kH + 0.25f), 16, 12, tex);
            const float tv[3] = {t.r, t.g, t.b};
            float ts[3];
            tx::hsvTint(tv, 0.0f, 0.0f, ts);
            float e[3];
            for (int k = 0; k < 3; ++k) {
                const float c = 0.75f * ((ts[k] - 0.5f) * 2.0f + 0.5f) + (&s.r)[k] * 0.25f;
                // There is no lower limit: a texture value of 0 gives 0.75 * (-0.5 * 2 + 0.5) =
                // -0.375 before the source is added, and a negative result must reach the blend
                // unchanged. Clamping at 0 here would change the blended colour.
                e[k] = std::min(1.0f, 0.6f * c + (&s.r)[k] * 0.4f);
            }
            r = optest::layered(s, {e[0], e[1], e[2]}, 10, 0.9f, gw);
        }
        out[0] = optest::to16(r.r);
        out[1] = optest::to16(r.g);
        out[2] = optest::to16(r.b);
    });
    // The mask curve's table holds 0.6 up to its float rounding.
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructureDouble", kW, kH, src, p), want), 1);
}

// ---------------------------------------------------------------- film frame
TEST(FilmFrame, MultipliesTheStretchedFrameExactly)
{
    // 300 + 29 = 329 is the last frame. Its columns alternate between black and white, so a small
    // error in the horizontal sampling position changes the result strongly.
    Slot first{300, 16, 12, 3, texel}, last{329, 16, 12, 3, [](int x, int, int) { return x % 2 ? 255 : 0; }};
    const Picture src = optest::randomPicture(kW, kH, 64);
    // The third case sets an intensity of 1.6, above the normal range, and expects the same
    // picture as an intensity of 1 would give.
    for (auto [type, I, slot] : {std::tuple{0.0f, 0.7f, 300}, std::tuple{1.0f, 1.0f, 329}, std::tuple{0.0f, 1.6f, 300}}) {
        SCOPED_TRACE(I);
        MP_Params p = optest::baseParams();
        p.p[0][0] = type;
        p.p[1][0] = I;
        p.p[2][1] = 100.0f;
        const unsigned char* tex = MP_UI_GetTextureData(slot);
        const float Ic = std::min(I, 1.0f); // the plain worker clamps the intensity
        const Picture want = perPixel(src, [&](int x, int y, const uint16_t* px, uint16_t* out) {
            MP_FloatRGB t;
            // The frame is stretched over the picture whatever its aspect ratio: column 35 of 36
            // reads texture column 15.56.
            MP_tex2D8intBilinear(&t, x * 16.0f / kW, y * 12.0f / kH, 16, 12, tex);
            const float tv[3] = {t.r, t.g, t.b};
            for (int k = 0; k < 3; ++k)
                out[k] = optest::to16(Ic * (tv[k] * unit3(px, k)) + unit3(px, k) * (1.0f - Ic));
        });
        EXPECT_EQ(optest::run("MP_calcPixelStructureFilmframe", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureFilmframe", kW, kH, src, p), want);
    }
}

// ---------------------------------------------------------------- projection
MP_Params projectionParams(float L, float P, float mirror)
{
    MP_Params p = optest::baseParams();
    p.p[1][0] = L;
    p.p[2][0] = P;
    p.p[3][0] = mirror;
    // Row 4 is the layer row at full opacity. Row 0, which chooses the wall, is set by the test
    // loop according to the slot of the case.
    p.p[4][1] = 100.0f;
    return p;
}

Picture projectionReference(const Picture& src, const MP_Params& p, const uint8_t* tex, int tw, int th)
{
    // L is squeezed into 0.1 to 0.9, so wall and photograph both stay visible for slider values
    // from 0 to 1. P runs against its slider: 1 gives 0, 0.1 gives 0.56, and 0 gives 0.68.
    const float L = 0.8f * p.p[1][0] + 0.1f, P = 1.0f - std::sqrt(0.9f * p.p[2][0] + 0.1f);
    return perPixel(src, [&](int x, int y, const uint16_t*, uint16_t* out) {
        const float fx = static_cast<float>(x) / kW, fy = static_cast<float>(y) / kH;
        float ar[2];
        MP_tex2D8intBilinear2(ar, fx * tw, fy * th, tw, th, tex);
        // The relief value ar[1] and P enlarge the divisor, which narrows the part of the
        // photograph that is read. At d = 1 the coordinates pass unchanged; at d = 2 they run from
        // 0.25 to 0.75, so the centre appears twice as large.
        const float d = ar[1] + 1.0f + P;
        float u = (fx - 0.5f) / d + 0.5f, v = (fy - 0.5f) / d + 0.5f;
        if (p.p[3][0] > 0.5f) {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        // Points outside the photograph receive no projected light. With mirroring and d = 1,
        // column 0 gives u = 1, just past the last column, and S stays black.
        MP_FloatRGB S = {0, 0, 0};
        if (u >= 0 && u < 1 && v >= 0 && v < 1)
            MP_tex2D16intBilinear(&S, u * kW, v * kH, kW, kH, src.data());
        const float Sv[3] = {S.r, S.g, S.b};
        // The wall's own brightness ar[0] is mixed with the projected colour, and then the relief
        // darkens the sum by up to one half.
        for (int k = 0; k < 3; ++k)
            out[k] = optest::to16((1.0f - 0.5f * ar[1]) * (ar[0] * (1.0f - L) + L * Sv[k]));
    });
}

TEST(Projection, ThrowsThePhotographOntoTheWallExactly)
{
    // The second wall has a value in its first channel alone, so its relief is zero. With full
    // perspective d becomes exactly 1, which is the case where the photograph fills the picture.
    Slot wall{340, 16, 12, 3, texel}, flat{341, 16, 12, 3, [](int, int, int c) { return c == 0 ? 200 : 0; }};
    const Picture src = optest::randomPicture(kW, kH, 65);
    struct Case {
        const char* what;
        MP_Params p;
        int slot;
    } cases[] = {
        {"defaults, mirrored", projectionParams(0.498f, 0.7f, 1.0f), 340},
        {"upright, low perspective", projectionParams(0.9f, 0.1f, 0.0f), 340},
        {"flat relief at full perspective fills the picture", projectionParams(1.0f, 1.0f, 0.0f), 341},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The family has five steps, so 0.2 selects 340 + 1 = 341 and 0 selects 340.
        c.p.p[0][0] = c.slot == 341 ? 0.2f : 0.0f;
        const Picture want = projectionReference(src, c.p, MP_UI_GetTextureData(c.slot), 16, 12);
        EXPECT_EQ(optest::run("MP_calcPixelStructureProjection", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureProjection", kW, kH, src, c.p), want);
    }
}

// ---------------------------------------------------------------- vignette
MP_Params vignetteParams(float type, float strength, float rounding, float px, float py)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = strength;
    p.p[2][0] = rounding;
    p.p[3][0] = px;
    p.p[3][1] = py;
    p.p[4][1] = 100.0f;
    return p;
}

TEST(VignetteStructure, DarkensAndBrightensByTheGreenChannelExactly)
{
    // Brightness grows by 36 per texel from the nearest edge: 40 at the border, 220 five texels
    // in, and 255 from the sixth on, where 256 is limited.
    Slot vig{240, 16, 16, 3, [](int x, int y, int) { return std::min(255, 40 + 12 * std::min(std::min(x, 15 - x), std::min(y, 15 - y)) * 3); }};
    const Picture src = optest::randomPicture(kW, kH, 66);
    const unsigned char* tex = MP_UI_GetTextureData(240);
    struct Case {
        const char* what;
        float strength, rounding, px, py;
    } cases[] = {{"defaults (darkening)", 0.75f, 0.0f, 0.5f, 0.5f},
                 {"rounded and moved", 1.0f, 1.0f, 0.2f, 0.9f},
                 {"brightening saturates", 0.0f, 0.4f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MP_Params p = vignetteParams(0.0f, c.strength, c.rounding, c.px, c.py);
        // Strength 0.5 is neutral with D = 0; 0.75 gives 1, 1 gives 2, and 0 gives -2, which
        // brightens. The exponent e runs from 1, no rounding, to 2.
        const float D = 4.0f * c.strength - 2.0f, e = 1.0f + c.rounding;
        const Picture want = perPixel(src, [&](int x, int y, const uint16_t* px, uint16_t* out) {
            const float u = 2.0f * (static_cast<float>(x) / kW - 0.5f), v = 2.0f * (static_cast<float>(y) / kH - 0.5f);
            // The horizontal distance is cut to 16-bit steps before the power, 0.5 becoming 32767
            // / 65535, whereas the vertical one is used directly. The exact comparison depends on
            // keeping this difference.
            const float ur = std::pow(static_cast<float>(static_cast<int>(65535.0f * std::fabs(u))) / 65535.0f, e);
            const float vr = std::pow(std::fabs(v), e);
            // The power is taken of the magnitude and the sign put back afterwards. The window
            // covers three quarters of the texture; at position 0.5 the middle of the picture
            // reads 16 * (0.375 + 0.125) = 8, the texture's centre.
            const float tx = 16 * (0.75f * (0.5f * (u < 0 ? -ur : ur) + 0.5f) + 0.25f * (1.0f - c.px));
            const float ty = 16 * (0.75f * (0.5f * (v < 0 ? -vr : vr) + 0.5f) + 0.25f * (1.0f - c.py));
            // A full texel gives factor 1 whatever D is. At the border, 40 / 255 = 0.157 gives
            // 0.157 for D = 1 and 2.69 for D = -2; with D = 2 the factor is negative.
            const float k = 1.0f - D * (1.0f - MP_tex2D8intBilinearG(tx, ty, 16, 16, tex) / 65535.0f);
            // The factor is applied to the 16-bit values themselves. Limiting must come before the
            // cast, since 40000 * 2.69 does not fit in 16 bits and a negative product cannot be
            // converted meaningfully.
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = static_cast<uint16_t>(std::clamp(px[ch] * k, 0.0f, 65535.0f));
        });
        EXPECT_EQ(optest::run("MP_calcPixelStructureVignette", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureVignette", kW, kH, src, p), want);
    }
    // Strength 0 leaves the picture exactly (the plain worker multiplies the 16-bit values by 1).
    EXPECT_EQ(optest::run("MP_calcPixelStructureVignette", kW, kH, src, vignetteParams(0, 0.5f, 0.3f, 0.5f, 0.5f)), src);
}

// ---------------------------------------------------------------- shared
TEST(FramesProjection, FailWithoutTextureAndTolerateWildRows)
{
    const Picture src = optest::randomPicture(kW, kH, 67);
    const char* kernels[] = {"MP_calcPixelStructureDouble", "MP_calcPixelStructureFilmframe", "MP_calcPixelStructureProjection",
                             "MP_calcPixelStructureVignette"};
    {
        // These are the first slots of the four families. The inner block ends the object's
        // lifetime before the same slots are filled below.
        EmptySlots missing{280, 300, 340, 240};
        for (const char* k : kernels) {
            Picture dst(src.size(), 0xBEEF);
            EXPECT_EQ(runInto(k, kW, kH, src, dst, optest::baseParams()), MP_OUTOFMEMORY) << k;
            EXPECT_EQ(dst, Picture(src.size(), 0xBEEF)) << k;
        }
    }
    Slot a{280, 16, 12, 3, texel}, b{300, 16, 12, 3, texel}, c{340, 16, 12, 3, texel}, d{240, 16, 12, 3, texel};
    for (float v : {-3.0f, 4.0f, 1e6f})
        for (const char* k : kernels) {
            SCOPED_TRACE(testing::Message() << k << " " << v);
            MP_Params p = optest::baseParams();
            // Rows 1 to 4 get the wild value in both columns, while row 0 keeps its default so
            // that the texture choice stays on a loaded slot. The check is that the kernels finish
            // and report success, not what they draw.
            for (int r = 1; r < 5; ++r)
                p.p[r][0] = p.p[r][1] = v;
            Picture dst(src.size());
            EXPECT_EQ(runInto(k, kW, kH, src, dst, p), MP_SUCCESS);
        }
}

} // namespace
