// Brush strokes: the layers of stamps against the rule written out on a small
// picture with a brush of our own, the fixed seed, texels below the brush
// threshold, the relief switch, and a missing texture.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include <cmath>

using namespace pttest;

namespace {

// Paints the same strokes twice, once through the engine's paintbrush kernel and once in
// strokesRule, a plain loop that reads the same MP_Params. A test builds a brush in memory, Slot
// lends it to texture slot 440, and the layer test then wants both pictures equal to the last bit.
// This holds only while random numbers are drawn in the same number and order, so the loops that
// draw must not be rearranged. The relief is compared with a separate run of the wax kernel
// instead.
constexpr int kTex = 64;

// A round brush: coverage falls off from the centre, the rim below the threshold.
std::vector<uint16_t> roundBrush(uint16_t peak)
{
    std::vector<uint16_t> t(kTex * kTex * 3);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
            const uint16_t g = d < 1.0f ? static_cast<uint16_t>(peak * (1.0f - d)) : 0;
            // Coverage goes into the green channel alone, the one strokesRule reads; red and blue
            // stay 0.
            t[(y * kTex + x) * 3 + 1] = g;
        }
    return t;
}

// Lends a brush to a texture slot and puts the former texture back on destruction. Declare it
// after the vector it points into, so that it is destroyed first.
struct Slot {
    int slot;
    unsigned char* old;
    int w, h, c;
    explicit Slot(int s, std::vector<uint16_t>& data) : slot(s)
    {
        old = MP_UI_GetTextureData(s);
        w = MP_UI_GetTextureWidth(s), h = MP_UI_GetTextureHeight(s), c = MP_UI_GetTextureChannels(s);
        MP_UI_SetTexture(s, kTex, kTex, reinterpret_cast<unsigned char*>(data.data()), 6);
    }
    ~Slot() { MP_UI_SetTexture(slot, w, h, old, c); }
};

MP_Params brushRecord(float layers, float size, float opacity, float chance, float relief)
{
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = layers;
    p.p[2][0] = size;
    p.p[3][0] = opacity;
    p.p[4][0] = chance;
    p.p[5][0] = relief;
    p.p[6][0] = 0.6f, p.p[6][1] = 0.4f;
    plain(p, 7);
    return p;
}

Picture strokesRule(int W, int H, const Picture& src, const std::vector<uint16_t>& tex, const MP_Params& p)
{
    Picture canvas = src;
    // A slider from 0 to 1 gives 5 to 100 layers; 0.05 gives trunc(9.75) = 9.
    const int L = static_cast<int>(p.p[1][0] * 95.0f + 5.0f);
    const float z = p.p[2][0] * p.previewscalingfactor;
    const int e = static_cast<int>(p.p[3][0] * 16384.0f);
    // runLook leaves the generator at kSeed, so an exact match needs the kernel to start from this
    // seed itself.
    MP_UI_SetRandomSeed(0x12345678);
    for (int i = 0; i < static_cast<int>(p.p[4][0] * 1000.0f); ++i) {
        const uint32_t a = MP_Random(), b = MP_Random();
        // Each round draws a before b and reseeds from both; the masks keep the seed non-negative.
        // A chance of 0.003 makes 3 rounds.
        MP_UI_SetRandomSeed(static_cast<int>(((a << 16) & 0x7fffffffu) | (b & 0x7fffu)));
    }
    std::vector<int> R(65536);
    for (int q = 0; q < L; ++q) {
        // Stamps shrink from layer to layer: with L = 5 and z = 0.1, B runs 19, 16, 13, 9, 6. It
        // is at least 1 because 2 * B is both a divisor and the grid step.
        const int B = std::max(1, static_cast<int>((1.0f - static_cast<float>(q) / L * 0.8f) * (kTex * z * 3.0f)));
        // Every layer takes 65536 draws, however many stamps it has, so the picture size does not
        // shift the random sequence.
        for (int &r : R)
            r = MP_Random() % (2 * B) - B;
        const float sx = kTex * (1.0f / (2 * B)), sy = sx;
        for (int y = -B; y < H + B; y += 2 * B)
            for (int x = -B; x < W + B; x += 2 * B) {
                // The grid position picks the offsets. The mask brings negative sums into 0..65535
                // too, and h and 65535 - h are never the same entry.
                const int h = static_cast<int>(static_cast<int64_t>(x * 0.1415926L * 17 + y * 0.71281826L * 31) & 0xffff);
                const int cx = x + R[h], cy = y + R[65535 - h];
                auto texel = [&](int xx, int yy) {
                    return tex[(static_cast<int>((yy - cy + B) * sy) * kTex + static_cast<int>((xx - cx + B) * sx)) * 3 + 1];
                };
                uint32_t sum[3] = {0, 0, 0}, n = 0;
                for (int yy = std::max(0, cy - B); yy < std::min(cy + B, H); ++yy)
                    for (int xx = std::max(0, cx - B); xx < std::min(cx + B, W); ++xx)
                        if (texel(xx, yy) >= 1024) {
                            // Colours come from the source, not the canvas, so earlier strokes do
                            // not tint later ones. Dropping 3 bits lets 32 bits hold the sum of
                            // over 500,000 pixels.
                            for (int c = 0; c < 3; ++c)
                                sum[c] += src[(yy * W + xx) * 3 + c] >> 3;
                            ++n;
                        }
                for (int yy = std::max(0, cy - B); yy < std::min(cy + B, H); ++yy)
                    for (int xx = std::max(0, cx - B); xx < std::min(cx + B, W); ++xx) {
                        // 1024 >> 8 is 4, so the pixels painted are exactly those averaged above.
                        const uint32_t a = texel(xx, yy) >> 8;
                        if (a < 4)
                            continue;
                        for (int c = 0; c < 3; ++c) {
                            uint16_t& v = canvas[(yy * W + xx) * 3 + c];
                            const uint32_t mean = n ? sum[c] / n : 0;
                            const uint32_t t = (v * uint32_t(16384 - e) + mean * 8 * uint32_t(e)) >> 14;
                            v = static_cast<uint16_t>((t * a + v * (256 - a)) >> 8);
                        }
                    }
            }
    }
    return canvas;
}

} // namespace

TEST(Paintbrush, LayersOfStampsFollowTheRule)
{
    const int W = 57, H = 41;
    const Picture src = picture(W, H, 80);
    auto tex = roundBrush(60000);
    Slot slot(440, tex);
    const float cases[][4] = {{0.0f, 0.1f, 0.6f, 0.0f}, {0.05f, 0.05f, 1.0f, 0.5f}, {0.1f, 0.2f, 0.3f, 0.003f}};
    for (const auto& c : cases) {
        const MP_Params p = brushRecord(c[0], c[1], c[2], c[3], 0.0f);
        const Picture out = runLook("MP_calcPixelPaintbrush", W, H, src, p);
        EXPECT_EQ(out, strokesRule(W, H, src, tex, p)) << c[0] << " " << c[1];
        EXPECT_EQ(runLook("MP_calcPixelPaintbrush", W, H, src, p), out); // the same seed, the same strokes
        // Rules out that both sides agree only because nothing was painted.
        EXPECT_GT(maxDiff(out, src), 1000);
    }
}

TEST(Paintbrush, FaintBrushesDrawNothingAndTheReliefFollowsItsSwitch)
{
    const int W = 40, H = 30;
    const Picture src = picture(W, H, 81);
    auto faint = roundBrush(1000); // every texel below 1024
    {
        Slot slot(440, faint);
        EXPECT_EQ(runLook("MP_calcPixelPaintbrush", W, H, src, brushRecord(0.0f, 0.1f, 0.6f, 0.5f, 0.0f)), src);
    }
    auto tex = roundBrush(60000);
    Slot slot(440, tex);
    const Picture flatRelief = runLook("MP_calcPixelPaintbrush", W, H, src, brushRecord(0.0f, 0.1f, 0.6f, 0.5f, 0.01f));
    const Picture none = runLook("MP_calcPixelPaintbrush", W, H, src, brushRecord(0.0f, 0.1f, 0.6f, 0.5f, 0.0f));
    EXPECT_EQ(flatRelief, none); // 0.01 or below: no relief pass
    MP_Params p = brushRecord(0.0f, 0.1f, 0.6f, 0.5f, 0.5f);
    const Picture relief = runLook("MP_calcPixelPaintbrush", W, H, src, p);
    MP_Params r = p;
    // The wax kernel reads its own row layout: row 1 takes the relief value 0.5, row 2 the pair
    // from the brush's row 6.
    r.p[0][0] = 0.1f, r.p[1][0] = 0.5f, r.p[2][0] = 0.6f, r.p[2][1] = 0.4f, r.p[3][0] = 0.0f, r.p[3][1] = 50.0f;
    // Row 4 still holds the brush's chance of 0.5, which the wax kernel must not see.
    clearRow(r, 4);
    Picture ref = none;
    MP_calcKernelCPU("MP_calcPixelWaxPaint", W, H, ref.data(), ref.data(), 6, 6, &r, -1, 0, 1);
    EXPECT_EQ(relief, ref);
}

TEST(Paintbrush, MissingTextureOrMemoryAndRowsBeyondTheirEnds)
{
    const int W = 30, H = 20;
    const Picture src = picture(W, H, 82);
    std::vector<uint16_t> none;
    {
        unsigned char* old = MP_UI_GetTextureData(440);
        const int w = MP_UI_GetTextureWidth(440), h = MP_UI_GetTextureHeight(440), c = MP_UI_GetTextureChannels(440);
        MP_UI_SetTexture(440, 0, 0, nullptr, 0);
        // runLook fills the output with 0xBEEF beforehand, so an equal picture proves nothing was
        // written. EXPECT does not leave the test on failure, so the slot is still restored below.
        EXPECT_EQ(runLook("MP_calcPixelPaintbrush", W, H, src, brushRecord(0, 0.1f, 0.6f, 0, 0), MP_OUTOFMEMORY),
                  Picture(src.size(), 0xBEEF));
        MP_UI_SetTexture(440, w, h, old, c);
    }
    auto tex = roundBrush(60000);
    Slot slot(440, tex);
    {
        NoMemory nomem;
        EXPECT_EQ(runLook("MP_calcPixelPaintbrush", W, H, src, brushRecord(0, 0.1f, 0.6f, 0, 0), MP_OUTOFMEMORY),
                  Picture(src.size(), 0xBEEF));
    }
    const float nan = std::nanf("");
    // Only the status is checked: strokesRule casts these rows to int, which is undefined for NaN
    // or 1e30.
    for (float v : {-1.0f, 3.0f, nan})
        runLook("MP_calcPixelPaintbrush", W, H, src, brushRecord(v, v, v, v, v));
    runLook("MP_calcPixelPaintbrush", W, H, src, brushRecord(0.0f, 1e30f, 0.5f, 0.0f, 0.0f));
}
