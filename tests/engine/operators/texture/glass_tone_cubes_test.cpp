// Glass pane, tone structure and cubes against straightforward computations of
// their rules on small pictures with small synthetic textures.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/core/mp_samplers.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

constexpr int kW = 36, kH = 28;

// Writes an effect picture the way the plain workers do (clamped, truncated).
template <class Effect>
Picture plainReference(const Picture& src, Effect effect)
{
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The effect returns colours on a 0 to 1 scale and may exceed it; limiting is left to
            // to16. The same effect can therefore be handed to layeredReference, which needs the
            // values before they are limited.
            const MP_RGBf e = effect(x, y, optest::at(src, kW, x, y));
            uint16_t* d = out.data() + (static_cast<size_t>(y) * kW + x) * 3;
            d[0] = optest::to16(e.r);
            d[1] = optest::to16(e.g);
            d[2] = optest::to16(e.b);
        }
    return out;
}

// The layered result from the unclamped effect colours, written out.
template <class Effect>
Picture layeredReference(const Picture& src, const MP_Params& p, int comboRow, int geoRow, Effect effect)
{
    // Geometry weights are computed once for the whole picture. The row comboRow holds the blend
    // mode and the opacity in percent, so 70 becomes 0.7.
    const std::vector<float> g = optest::geometryWeights(p, geoRow, kW, kH);
    const int mode = static_cast<int>(p.p[comboRow][0]);
    const float o = 0.01f * p.p[comboRow][1];
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = static_cast<size_t>(y) * kW + x;
            const uint16_t* s = optest::at(src, kW, x, y);
            const MP_RGBf c0 = {optest::unit(s[0]), optest::unit(s[1]), optest::unit(s[2])};
            // With weight zero the source colour is kept and the effect is not evaluated at all.
            MP_RGBf r = c0;
            if (g[i] > 0.0f)
                r = optest::layered(c0, effect(x, y, s), mode, o, g[i]);
            out[3 * i] = optest::to16(r.r);
            out[3 * i + 1] = optest::to16(r.g);
            out[3 * i + 2] = optest::to16(r.b);
        }
    return out;
}

// ---------------------------------------------------------------- glass pane
Slot glassTexture()
{
    // Six bytes per texel mean three 16-bit channels. Green stays zero because the effect takes
    // its slopes from red and blue. Values wrap: x = 5, y = 5, c = 2 gives 110000, stored as
    // 44464, which puts steep jumps into the slopes.
    return Slot(2, 6, 6, 6, [](int x, int y, int c) { return c == 1 ? 0 : (9000 * x + 5000 * y + 20000 * c) % 65536; });
}

MP_Params glassParams(float structure, float refraction, float lx, float ly)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = structure;
    p.p[1][0] = refraction;
    p.p[2][0] = lx;
    p.p[2][1] = ly;
    p.p[3][1] = 100.0f;
    return p;
}

MP_RGBf glassEffect(const Picture& src, const MP_Params& p, int x, int y)
{
    const int tw = MP_UI_GetTextureWidth(2), th = MP_UI_GetTextureHeight(2);
    const auto* tex = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(2));
    // The structure slider sets how often the texture repeats over the picture: 0.2 gives 0.6
    // repeats and 1 gives 2.6.
    const float o = 2.5f * p.p[0][0] + 0.1f, v = p.p[1][0];
    const float Lx = p.p[2][0] - 0.5f, Ly = p.p[2][1] - 0.5f;
    MP_FloatRGB t;
    // Coordinates are measured from the picture's centre, so they are negative on the left and at
    // the top: column 0 with o = 0.6 reads -18 * 0.6 * 6 / 36 = -1.8. That calls for the wrapping
    // sampler.
    MP_tex2D16intBilinearSeemless(&t, (x - kW / 2.0f) * o * tw / kW, (y - kH / 2.0f) * o * th / kH, tw, th, tex);
    // A texture value of 0.5 is level glass; 0 gives a slope of 2 and 1 a slope of -2.
    const float nx = 2.0f - 4.0f * t.r, ny = 2.0f - 4.0f * t.b;
    const float q = nx * Lx + ny * Ly + 1.0f;
    // This is the cosine between (nx, ny, 1) and (Lx, Ly, 1). Surfaces turned away from the light
    // get 0. Level glass under a centred light gives 1.
    const float shade = q > 0.0f ? q / std::sqrt((1.0f + nx * nx + ny * ny) * (Lx * Lx + Ly * Ly + 1.0f)) : 0.0f;
    MP_FloatRGB s;
    // The shift is at most 0.025 of the picture size: at v = 1 that is 0.9 columns for a width of
    // 36. Near the edges the position can leave the picture.
    MP_tex2D16intBilinear(&s, x + (t.r - 0.5f) * 0.05f * v * kW, y + (t.b - 0.5f) * 0.05f * v * kH, kW, kH, src.data());
    // Shade 0.5 is neutral, and v enters squared: shade 1 at v = 0.5 gives 1.125, and v = 0 gives
    // exactly 1. The product is returned without a limit so that the layered blend can use values
    // above 1.
    const float f = (shade - 0.5f) * v * v + 1.0f;
    return {s.r * f, s.g * f, s.b * f};
}

TEST(GlassPane, RefractsAndShadesByTheSlopesExactly)
{
    // glassEffect fetches slot 2 through the texture table, as the kernel does, so this object
    // must stay alive while either of them runs.
    Slot tex = glassTexture();
    const Picture src = optest::randomPicture(kW, kH, 31);
    struct Case {
        const char* what;
        float structure, refraction, lx, ly;
    } cases[] = {
        {"defaults", 0.2f, 0.5f, 0.9f, 0.1f},
        {"light at the centre", 0.6f, 0.8f, 0.5f, 0.5f},
        {"strongest, reads clamped beyond the edges", 1.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MP_Params p = glassParams(c.structure, c.refraction, c.lx, c.ly);
        const Picture want = plainReference(src, [&](int x, int y, const uint16_t*) { return glassEffect(src, p, x, y); });
        EXPECT_EQ(optest::run("MP_calcPixelGlasStruct", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelGlasStruct", kW, kH, src, p), want);
    }
    // No refraction: the picture up to the 16-bit round trip.
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelGlasStruct", kW, kH, src, glassParams(0.4f, 0.0f, 0.9f, 0.1f)), src),
              1);
}

TEST(GlassPane, LayeredRunBlendsTheUnclampedEffect)
{
    Slot tex = glassTexture();
    const Picture src = optest::randomPicture(kW, kH, 32);
    MP_Params p = glassParams(0.3f, 0.9f, 0.8f, 0.2f);
    // Row 3 sets blend mode 4 at 70 percent and the geometry starts at row 4; layeredReference is
    // given the same two row numbers.
    p.p[3][0] = 4;
    p.p[3][1] = 70;
    optest::setGeometry(p, 4);
    const Picture want = layeredReference(src, p, 3, 4, [&](int x, int y, const uint16_t*) { return glassEffect(src, p, x, y); });
    EXPECT_EQ(optest::run("MP_calcPixelGlasStruct", kW, kH, src, p), want);
}

// ---------------------------------------------------------------- tone structure
Slot toneTexture(int slot)
{
    // ToneReference is written for this 8 x 8 size with 16-bit channels; changing either here
    // means changing its copy and its sampling too.
    return Slot(slot, 8, 8, 6, [](int x, int y, int c) { return (7000 * x + 3000 * y + 15000 * c + 2000) % 65536; });
}

MP_Params toneParams(float type, float I, float angle, float hue, float sat, float S, float G, float mask = 1.0f)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = I;
    p.p[2][0] = angle;
    p.p[3][0] = hue;
    p.p[4][0] = sat;
    p.p[5][0] = S;
    p.p[6][0] = G;
    // Row 7 carries the constant mask that ToneReference reads back from p.p[7][1], and row 8 is
    // the layer row.
    optest::setFlatCurve(p, 7, mask);
    p.p[8][1] = 100.0f;
    return p;
}

// Splits a colour into hue, saturation and value, shifts the hue by H degrees and the saturation
// by D, and puts it together again.
void tintReference(const float t[3], float H, float D, float out[3])
{
    const float mx = std::max({t[0], t[1], t[2]}), mn = std::min({t[0], t[1], t[2]});
    float c = mx - mn;
    // Grey has no spread between its channels, and the hue below divides by it. With 0.001 a grey
    // gets hue 0 and a tiny saturation instead of a NaN.
    if (c <= 0.0f)
        c = 0.001f;
    float sat = 0, hue = 0, value = 0;
    // Black skips the division by mx; its value stays 0, so the result is black whatever the
    // shifts are.
    if (mx != 0.0f) {
        sat = c / mx;
        // The largest channel picks the third of the colour circle, with ties going to red before
        // green. Red as the maximum with blue above green gives a negative angle, which the next
        // step lifts by 360.
        hue = mx == t[0] ? 60.0f * ((t[1] - t[2]) / c) : (mx == t[1] ? 60.0f * ((t[2] - t[0]) / c + 2.0f) : 60.0f * ((t[0] - t[1]) / c + 4.0f));
        if (hue < 0.0f)
            hue += 360.0f;
        value = std::min(mx, 1.0f);
    }
    const float s2 = std::clamp(sat + D, 0.001f, 1.0f);
    float h2 = hue + H;
    // One correction is enough because the hue lies between 0 and 360 and the tests shift it by at
    // most 180 either way: 300 + 108 = 408 becomes 48.
    h2 = h2 < 0.0f ? h2 + 360.0f : (h2 >= 360.0f ? h2 - 360.0f : h2);
    // The sextant k selects a row of the table below and f is the position inside it: 90 degrees
    // gives k = 1 and f = 0.5. The wrap above keeps k within 0 to 5.
    const int k = static_cast<int>(std::floor(h2 / 60.0f));
    const float f = h2 / 60.0f - std::floor(h2 / 60.0f);
    const float p = value * (1 - s2), q = value * (1 - s2 * f), u = value * (1 - s2 * (1 - f));
    const float table[6][3] = {{value, u, p}, {q, value, p}, {p, value, u}, {p, q, value}, {u, p, value}, {value, p, q}};
    for (int i = 0; i < 3; ++i)
        out[i] = table[k][i];
}

// Repeats the tone effect as a callable object. The constructor prepares what is constant over the
// picture, the turned texture and its zoom; the call operator then computes one pixel. It can be
// passed to plainReference and layeredReference alike.
struct ToneReference {
    Picture T;
    int tw = 8, th = 8;
    float N;
    MP_Params p;
    float mask; // the tests use flat mask curves
    explicit ToneReference(const MP_Params& params) : p(params), mask(params.p[7][1])
    {
        // The same rule as the slot choice of the kernels: type (10 - 0.04) / 31 gives 9.96 + 0.05
        // = 10.01 and so slot 150.
        const int slot = 140 + static_cast<int>(31.0f * p.p[0][0] + 0.05f);
        const auto* tex = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot));
        // The texels are copied first because the rotation works in place; turning the slot itself
        // would change the input of the kernel that runs afterwards.
        T.assign(tex, tex + 8 * 8 * 3);
        MP_rotatePicture(8, 8, T.data(), T.data(), 1.0f - p.p[2][0], 0.5f, 0.0f, 0.5f, 0.5f, 0);
        // The angle is folded into quarter turns, where 1 stands for a full circle. Slider 0.375
        // gives r = 0.125, so N = 0.95 - 0.5 * 0.85 = 0.525; slider 0.25 gives r = 0 and N = 0.95
        // again.
        const float r = std::fmod(std::fabs((1.0f - p.p[2][0]) - 0.5f), 0.25f);
        N = 0.95f - (0.5f - std::fabs(0.5f - 4.0f * r)) * 0.85f;
    }
    MP_RGBf operator()(int x, int y, const uint16_t* px) const
    {
        const float s[3] = {optest::unit(px[0]), optest::unit(px[1]), optest::unit(px[2])};
        const float l = p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2];
        MP_FloatRGB tc;
        // The zoomed window is centred: with N = 0.95 the first column reads 0.025 * 8 = 0.2
        // instead of 0.
        MP_tex2D16intBilinear(&tc, (N * x / kW + 0.5f * (1.0f - N)) * tw, (N * y / kH + 0.5f * (1.0f - N)) * th, tw, th,
                              T.data());
        const float t[3] = {tc.r, tc.g, tc.b};
        float c[3];
        // Both sliders are neutral at 0.5. Hue 0.8 means a shift of 108 degrees, and saturation
        // 0.9 an offset of 0.8.
        tintReference(t, (p.p[3][0] - 0.5f) * 360.0f, 2.0f * p.p[4][0] - 1.0f, c);
        for (float& v : c)
            v *= l;
        const float lc = p.lumr * c[0] + p.lumg * c[1] + p.lumb * c[2];
        // Scales the tinted colour back to the source's luminance: l = 0.4 and lc = 0.1 give a
        // factor of 4. A black tint would divide by zero, so its factor is 1.
        const float lambda = lc <= 0.0f ? 1.0f : l / lc;
        const float I = p.p[1][0], S = p.p[5][0], G = p.p[6][0];
        float a[3];
        for (int k = 0; k < 3; ++k)
            a[k] = I * (lambda * c[k]) + (1.0f - I) * s[k];
        // The added 0.001 keeps the division in the next step defined for a black pixel.
        const float l1 = p.lumr * a[0] + p.lumg * a[1] + p.lumb * a[2] + 0.001f;
        // Dark pixels are drawn towards a luminance of 0.5 by S. With l1 = 0.2 and S = 0.6 the
        // target is 0.08 + 0.3 = 0.38, a factor of about 1.9. Even at S = 0 the factor is 0.999
        // rather than 1, which the exact comparison requires.
        if (l1 < 0.5f)
            for (float& v : a)
                v = ((l1 * (1.0f - S) + 0.5f * S) * 0.999f / l1) * (v + 0.001f);
        // The luminance is measured again after the lift of the shadows, so the order of the two
        // steps matters. Bright pixels then move down towards 0.5: l2 = 0.8 with G = 0.5 aims at
        // 0.65.
        const float l2 = p.lumr * a[0] + p.lumg * a[1] + p.lumb * a[2] + 0.001f;
        if (l2 > 0.5f)
            for (float& v : a)
                v = ((l2 * (1.0f - G) + 0.5f * G) * 0.999f / l2) * (v + 0.001f);
        // The mask fades between the toned colour and the source. The result is limited just at
        // the top before it reaches a layered blend.
        const float M = mask;
        return {std::min(1.0f, M * a[0] + (1 - M) * s[0]), std::min(1.0f, M * a[1] + (1 - M) * s[1]),
                std::min(1.0f, M * a[2] + (1 - M) * s[2])};
    }
};

TEST(ToneStructure, TintsByTheTurnedTextureExactly)
{
    // The three slots answer to the types used below: 0 for 140, 1 for 140 + 31 = 171, and the
    // value just under ten steps for 150.
    Slot first = toneTexture(140), last = toneTexture(171), tenth = toneTexture(150);
    const Picture src = optest::randomPicture(kW, kH, 33);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"defaults", toneParams(0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f)},
        {"last slot, 45 degrees, hue and saturation", toneParams(1.0f, 0.9f, 0.375f, 0.8f, 0.9f, 0.0f, 0.0f)},
        {"just under a step selects it", toneParams((10.0f - 0.04f) / 31.0f, 1.0f, 0.625f, 0.1f, 0.1f, 0.6f, 0.7f)},
        {"a turn by a quarter", toneParams(0.0f, 1.0f, 0.25f, 0.5f, 0.5f, 0.3f, 0.3f)},
        {"a half mask", toneParams(0.0f, 1.0f, 0.5f, 0.3f, 0.7f, 0.1f, 0.1f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built once per case, since the constructor turns the texture; the references then call
        // it for the pixels they need.
        const ToneReference ref(c.p);
        const Picture want = plainReference(src, ref);
        EXPECT_EQ(optest::run("MP_calcPixelStructureTone", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureTone", kW, kH, src, c.p), want);
    }
    // Zoom of the texture: 0.95 unturned, 0.525 at 45 degrees.
    EXPECT_FLOAT_EQ(ToneReference(toneParams(0, 1, 0.5f, 0.5f, 0.5f, 0, 0)).N, 0.95f);
    // 0.375 and 0.625 are 45 degrees to either side of the neutral 0.5, and the absolute value in
    // the constructor gives them the same zoom.
    EXPECT_FLOAT_EQ(ToneReference(toneParams(0, 1, 0.375f, 0.5f, 0.5f, 0, 0)).N, 0.525f);
    EXPECT_FLOAT_EQ(ToneReference(toneParams(0, 1, 0.625f, 0.5f, 0.5f, 0, 0)).N, 0.525f);
}

TEST(ToneStructure, AZeroMaskLeavesThePictureAndLayersBlend)
{
    Slot first = toneTexture(140);
    const Picture src = optest::randomPicture(kW, kH, 34);
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructureTone", kW, kH, src,
                                          toneParams(0.0f, 1.0f, 0.5f, 0.2f, 0.9f, 0.5f, 0.5f, 0.0f)),
                              src),
              1);
    MP_Params p = toneParams(0.0f, 0.8f, 0.4f, 0.6f, 0.6f, 0.2f, 0.2f);
    // Blend mode 7 at 80 percent goes into row 8 and the geometry starts at row 9, the rows named
    // again in the call to layeredReference.
    p.p[8][0] = 7;
    p.p[8][1] = 80;
    optest::setGeometry(p, 9);
    const ToneReference ref(p);
    EXPECT_EQ(optest::run("MP_calcPixelStructureTone", kW, kH, src, p), layeredReference(src, p, 8, 9, ref));
}

// ---------------------------------------------------------------- cubes
// A 50 x 512 sprite sheet: texels with red 0 (empty) on a diagonal pattern.
Slot cubeTexture()
{
    // The 512 rows form eight bands of 64, one for each cube size. Empty texels keep 40000 in
    // green and blue, so a test on a channel other than red would miss them. Elsewhere red peaks
    // at 20000 + 39200 + 5670 = 64870, so it does not wrap round to an accidental 0.
    return Slot(3, 50, 512, 6, [](int x, int y, int c) {
        if ((x + 2 * y) % 7 == 0)
            return c == 0 ? 0 : 40000;
        return (20000 + 800 * x + 90 * (y % 64) + 7000 * c) % 65536;
    });
}

MP_Params cubeParams(float size, float transparency, float border, float mask = 1.0f)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = size;
    p.p[1][0] = transparency;
    p.p[2][0] = border;
    // Row 3 holds the constant mask, read back from there by the test, and row 4 is the layer row.
    optest::setFlatCurve(p, 3, mask);
    p.p[4][1] = 100.0f;
    return p;
}

// Lays out the cubes over the whole picture without the mask. It needs a full pass of its own
// because a cube's colour depends on the average of its area, not on one pixel.
Picture cubeLayout(const Picture& src, const MP_Params& p)
{
    const auto* tex = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(3));
    // Size gives K from 1 to 8 and border B from 0 to 8. The defaults 0.43 and 0.125 give K = 4, B
    // = 1 and a half cell of D = 10. The largest D of 25 makes a cell 50 wide, exactly the width
    // of the sheet.
    const int K = static_cast<int>(7.0f * p.p[0][0] + 1.0f), B = static_cast<int>(8.0f * p.p[2][0] + 0.05f);
    const int D = B + 2 * K + 1;
    const float V = p.p[1][0];
    // Starting from black matters: pixels that no cube covers keep this value.
    Picture E(src.size(), 0);
    // Cell centres are 2D - K apart vertically while a cell is 2D high, so neighbouring rows
    // overlap by K. For D = 10 and K = 4 they are 16 apart. The loop starts outside the picture so
    // that cells cut by the edge are included.
    for (int k = 0; -2 * D + k * (2 * D - K) < kH + 2 * D; ++k) {
        const int cy = -2 * D + k * (2 * D - K), flag = k % 2;
        for (int j = 0; flag * D - 2 * D + j * 2 * D < kW + (flag + 2) * D; ++j) {
            // Odd rows are moved by half a cell, D, and the cells of a row stand 2D apart without
            // overlapping.
            const int cx = flag * D - 2 * D + j * 2 * D;
            // The top left corner of the cell maps to column 0 of band K - 1, so K = 4 begins at
            // sheet row 192.
            auto texel = [&](int x, int y) { return tex + ((y - (cy - D) + 64 * (K - 1)) * 50 + (x - (cx - D))) * 3; };
            // The first pass averages the source under the filled texels. It is clipped to the
            // picture, so a cut cell takes its mean from its visible part alone.
            long long sum[3] = {}, n = 0;
            for (int y = std::max(cy - D, 0); y < std::min(cy + D, kH); ++y)
                for (int x = std::max(cx - D, 0); x < std::min(cx + D, kW); ++x)
                    if (texel(x, y)[0] != 0) {
                        for (int c = 0; c < 3; ++c)
                            sum[c] += *(optest::at(src, kW, x, y) + c);
                        ++n;
                    }
            // The second pass runs after the mean is complete. Later cells overwrite earlier ones
            // where rows overlap, so the order of the loops decides which cube is in front.
            for (int y = std::max(cy - D, 0); y < std::min(cy + D, kH); ++y)
                for (int x = std::max(cx - D, 0); x < std::min(cx + D, kW); ++x) {
                    const uint16_t* t = texel(x, y);
                    // An empty texel leaves what an earlier cell put there, which lets the row
                    // above show through.
                    if (t[0] == 0)
                        continue;
                    for (int c = 0; c < 3; ++c) {
                        // The mean is an integer division that drops the fraction. A cell with no
                        // filled texel inside the picture has n = 0 and must not divide.
                        const long long mean = n ? sum[c] / n : 0;
                        // V fades from the flat mean at 0 to the pixel itself at 1. The sheet then
                        // shades it by up to 1.5, with 43690 as the neutral value, so bright
                        // texels can exceed 16 bits and are limited afterwards.
                        const float v = (t[c] * 1.5f / 65535.0f) * (V * *(optest::at(src, kW, x, y) + c) + (1.0f - V) * mean);
                        E[(static_cast<size_t>(y) * kW + x) * 3 + c] = static_cast<uint16_t>(std::min(65535, static_cast<int>(v)));
                    }
                }
        }
    }
    return E;
}

TEST(Cubes, LaysStaggeredCellsAndMasksThemExactly)
{
    Slot tex = cubeTexture();
    const Picture src = optest::randomPicture(kW, kH, 35);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"defaults", cubeParams(0.43f, 0.0f, 0.125f)},
        {"smallest cells: size 1, border 0 (D = 3)", cubeParams(0.0f, 0.0f, 0.0f)},
        {"largest cells: size 8, border 8 (D = 25)", cubeParams(1.0f, 0.3f, 1.0f)},
        {"fully transparent cubes", cubeParams(0.3f, 1.0f, 0.3f)},
        {"half mask", cubeParams(0.5f, 0.2f, 0.2f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The layout is finished before the mask is applied, since the mask mixes complete cube
        // pixels with the source.
        const Picture E = cubeLayout(src, c.p);
        const float flat = c.p.p[3][1]; // the tests use flat mask curves
        const Picture want = plainReference(src, [&](int x, int y, const uint16_t* s) {
            const float M = flat;
            const uint16_t* e = optest::at(E, kW, x, y);
            // Both operands are 16-bit values here and the division comes after the mix. Dividing
            // first could round differently and break the exact comparison.
            auto ch = [&](int k) { return std::min(1.0f, (M * e[k] + (1.0f - M) * s[k]) / 65535.0f); };
            return MP_RGBf{ch(0), ch(1), ch(2)};
        });
        EXPECT_EQ(optest::run("MP_calcPixelCubify", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelCubify", kW, kH, src, c.p), want);
    }
}

TEST(Cubes, EmptyTexelsGoBlackUnderAFullMask)
{
    Slot tex{3, 50, 512, 6, [](int, int, int) { return 0; }}; // no cube anywhere
    const Picture src = optest::randomPicture(kW, kH, 36);
    // With no filled texel the layout stays black, and the full mask lets none of the source
    // through.
    EXPECT_EQ(optest::run("MP_calcPixelCubify", kW, kH, src, cubeParams(0.4f, 0.0f, 0.1f)), Picture(src.size(), 0));
}

// ---------------------------------------------------------------- shared
TEST(GlassToneCubes, FailWithoutTheirTextureAndLeaveTheDestination)
{
    const Picture src = optest::randomPicture(kW, kH, 37);
    const MP_Params params[] = {glassParams(0.2f, 0.5f, 0.9f, 0.1f), toneParams(0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f),
                                cubeParams(0.43f, 0.0f, 0.125f)};
    const char* kernels[] = {"MP_calcPixelGlasStruct", "MP_calcPixelStructureTone", "MP_calcPixelCubify"};
    // The three kernels read slot 2, slot 140, which tone type 0 selects, and slot 3. Sizes and
    // sliders are valid, so the absent texture is the remaining cause of failure.
    EmptySlots missing{2, 140, 3};
    for (int i = 0; i < 3; ++i) {
        Picture dst(src.size(), 0xBEEF);
        EXPECT_EQ(runInto(kernels[i], kW, kH, src, dst, params[i]), MP_OUTOFMEMORY) << kernels[i];
        EXPECT_EQ(dst, Picture(src.size(), 0xBEEF)) << kernels[i];
    }
    // An 8-bit picture where a 16-bit texture is read is refused too.
    Slot wrong{2, 6, 6, 3, [](int, int, int) { return 1; }};
    Picture dst(src.size(), 0xBEEF);
    EXPECT_EQ(runInto("MP_calcPixelGlasStruct", kW, kH, src, dst, params[0]), MP_OUTOFMEMORY);
}

TEST(GlassToneCubes, RowsFarOutsideTheirRangeStayInsideTextureAndPicture)
{
    Slot glass = glassTexture();
    Slot tone = toneTexture(140);
    Slot cubes = cubeTexture();
    const Picture src = optest::randomPicture(kW, kH, 38);
    Picture dst(src.size());
    // The values go below the range, moderately above it and far beyond it. The result pictures
    // are not compared; the runs must finish and report success.
    for (float v : {-3.0f, 5.0f, 40.0f, 1e9f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(runInto("MP_calcPixelGlasStruct", kW, kH, src, dst, glassParams(v, v, v, -v)), MP_SUCCESS);
        // The type stays at 0 so that the loaded slot 140 is used while the other sliders go wild.
        MP_Params tp = toneParams(0.0f, v, v, v, v, v, v);
        EXPECT_EQ(runInto("MP_calcPixelStructureTone", kW, kH, src, dst, tp), MP_SUCCESS);
        EXPECT_EQ(runInto("MP_calcPixelCubify", kW, kH, src, dst, cubeParams(v, v, v)), MP_SUCCESS);
        // Negating size and border but not transparency brings the opposite extremes together,
        // such as a hugely negative size with a hugely positive transparency.
        EXPECT_EQ(runInto("MP_calcPixelCubify", kW, kH, src, dst, cubeParams(-v, v, -v)), MP_SUCCESS);
    }
}

} // namespace
