// Dust and light structure against straightforward computations of their rules on
// small pictures with synthetic textures.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_samplers.h"
#include "engine/operators/texture/tx_common.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

// Recomputes two picture effects pixel by pixel and compares the kernels' output with the result.
// Each test fills or empties numbered texture slots, packs slider values into MP_Params rows and
// runs a kernel by name; the reference functions get the same parameters and find their texture
// through the slot number. The slots are shared state and must be filled before either side runs.
// Plain dust runs must match exactly, while blended dust and the stretched light result may differ
// by 1.
constexpr int kW = 96, kH = 64;

// A 512 x 512 atlas: white, with dark specks in some rows of every tile.
Slot dustAtlas(int slot)
{
    // Tiles are 128 pixels wide and counted row by row, so x = 130, y = 140 lies in tile 1 * 4 + 1
    // = 5. Specks stay between 8000 and 24002, far below the 65000 from which dustReference treats
    // a sample as background.
    return Slot(slot, 512, 512, 6, [](int x, int y, int c) {
        const int t = (y / 128) * 4 + x / 128;
        if ((y % 128) % 8 < 5 && (x * 7 + y * 3 + t) % 23 == 0)
            return 8000 + 2000 * ((x + y) % 9) + c;
        return 65535;
    });
}

// Type picks the slot in steps of a sixth from 61: 0.5 is slot 64, 1/6 is slot 62. The 100 in row
// 6 is full layer opacity, so the stamped picture comes out unblended.
MP_Params dustParams(float type, float density, float size, float intensity, float chance, float px, float py)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = density;
    p.p[2][0] = size;
    p.p[3][0] = intensity;
    p.p[4][0] = chance;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][1] = 100.0f;
    return p;
}

Picture dustReference(const Picture& src, const MP_Params& p, int slot)
{
    const auto* tex = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot));
    Picture W = src;
    // Density 0.4 gives int(51.8) = 51 pieces. Size 0.25 on the 96 pixel side gives a piece of
    // int(4.8) = 4 pixels, so q steps 32 atlas texels per pixel. The sign of k chooses darkening
    // or lightening.
    const int n = static_cast<int>(127.0f * p.p[1][0] + 1.0f);
    const int P = static_cast<int>(128.0f * (std::max(kW, kH) * p.p[2][0] / 640.0f));
    const float q = 128.0f / P;
    const float k = 2.0f * p.p[3][0] - 1.0f;
    Lcg rng{0x12345678u};
    for (int i = 0; i < static_cast<int>(1000.0f * p.p[4][0]); ++i) {
        // Separate declarators guarantee that a is drawn before b; inside one expression the order
        // would be open. Chance 0.5 means 500 such reseedings, chance 0 keeps the bare seed.
        const uint32_t a = static_cast<uint32_t>(rng.next()), b = static_cast<uint32_t>(rng.next());
        rng.state = (a << 16) + b;
    }
    int F[16][128] = {};
    for (int t = 0; t < 16; ++t) {
        bool has[128] = {};
        for (int i = 0; i < 128; ++i)
            for (int c = 0; c < 128; ++c)
                if (tex[((128 * (t / 4) + i) * 512 + 128 * (t % 4) + c) * 3 + 1] < 65000)
                    has[i] = true;
        // A row also counts when the next one has a speck, because a bilinear read between the two
        // can pick it up. In this atlas rows 5 and 6 of each group of eight are skipped, and so is
        // row 127, which has no next row in its tile.
        for (int i = 0; i < 128; ++i)
            F[t][i] = has[i] || (i < 127 && has[i + 1]);
    }
    std::vector<int> X(n), Y(n);
    // X is drawn before Y for each piece, and swapping them would change the layout. A draw of 0.6
    // with position 0.5 gives int(105.6) = 105, which wraps to 9.
    for (int i = 0; i < n; ++i) {
        X[i] = static_cast<int>((rng.next() & 0x7fff) / 32767.0f * kW + p.p[5][0] * kW);
        X[i] -= X[i] >= kW ? kW : 0;
        Y[i] = static_cast<int>((rng.next() & 0x7fff) / 32767.0f * kH + p.p[5][1] * kH);
        Y[i] -= Y[i] >= kH ? kH : 0;
    }
    // Pieces are stamped in index order on the running result, so an overlapping piece works on
    // pixels already changed. Piece 6 takes tile column 2 and tile row 1.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < P; ++j) {
            const int y = Y[i] + j - (P >> 1);
            if (y < 0 || y >= kH || !F[i % 16][static_cast<int>(q * j)])
                continue;
            const float ty = 128.0f * (static_cast<float>(j) / P) + 128.0f * ((i / 4) % 4);
            for (int col = 0; col < P; ++col) {
                const int x = X[i] + col - (P >> 1);
                if (x < 0 || x >= kW)
                    continue;
                const int c = MP_tex2D16intBilinearG(q * col + 128.0f * (i % 4), ty, 512, 512, tex);
                if (c >= 65000)
                    continue;
                for (int ch = 0; ch < 3; ++ch) {
                    uint16_t& v = W[(static_cast<size_t>(y) * kW + x) * 3 + ch];
                    if (k >= 0.0f) {
                        // Intensity 0.9 gives K = 819. A speck of 8001 then makes the factor 99 -
                        // 819 + 1024 = 304, and a pixel of 40000 drops to 11875.
                        const int K = static_cast<int>(1024.0f * k);
                        v = static_cast<uint16_t>((v * (((K * c) >> 16) - K + 1024)) >> 10);
                    } else {
                        // Intensity 0.1 gives K = 819 again, now to lighten: a pixel of 10000
                        // under a speck of 8001 becomes 53586 + 2001 = 55587. Brighter pixels can
                        // pass 65535, hence the limit.
                        const int K = static_cast<int>(-1024.0f * k);
                        v = static_cast<uint16_t>(std::min(65535, (((v + 65000 - c) * K) >> 10) + (((1024 - K) * v) >> 10)));
                    }
                }
            }
        }
    return W;
}

TEST(Dust, StampsTheAtlasPiecesExactly)
{
    Slot first = dustAtlas(61), fourth = dustAtlas(64);
    const Picture src = optest::randomPicture(kW, kH, 41, 2000, 60000);
    struct Case {
        const char* what;
        MP_Params p;
        int slot;
    } cases[] = {
        {"defaults", dustParams(0.0f, 0.4f, 0.25f, 0.9f, 0.5f, 0.5f, 0.5f), 61},
        {"bare seed, one piece", dustParams(0.0f, 0.0f, 0.8f, 1.0f, 0.0f, 0.5f, 0.5f), 61},
        {"128 pieces, lightening", dustParams(0.5f, 1.0f, 0.5f, 0.1f, 0.3f, 0.2f, 0.7f), 64},
        {"positions that wrap once", dustParams(0.0f, 0.7f, 1.0f, 0.8f, 0.77f, 0.95f, 0.9f), 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison with src rules out a case whose pieces change nothing and which would
        // prove little.
        const Picture want = dustReference(src, c.p, c.slot);
        EXPECT_NE(want, src);
        EXPECT_EQ(optest::run("MP_calcPixelStructureDust", kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureDust", kW, kH, src, c.p), want);
    }
    // Intensity 0.5 (k = 0) stamps with factor 1024: nothing changes.
    EXPECT_EQ(optest::run("MP_calcPixelStructureDust", kW, kH, src, dustParams(0.0f, 1.0f, 0.6f, 0.5f, 0.5f, 0.5f, 0.5f)),
              src);
    // Another "Zufall" gives another, repeatable layout.
    const Picture a = optest::run("MP_calcPixelStructureDust", kW, kH, src, dustParams(0, 0.5f, 0.5f, 1.0f, 0.1f, 0.5f, 0.5f));
    const Picture b = optest::run("MP_calcPixelStructureDust", kW, kH, src, dustParams(0, 0.5f, 0.5f, 1.0f, 0.2f, 0.5f, 0.5f));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, optest::run("MP_calcPixelStructureDust", kW, kH, src, dustParams(0, 0.5f, 0.5f, 1.0f, 0.1f, 0.5f, 0.5f)));
}

TEST(Dust, LayeredRunBlendsTheStampedCopy)
{
    Slot first = dustAtlas(61);
    const Picture src = optest::randomPicture(kW, kH, 42, 2000, 60000);
    MP_Params p = dustParams(0.0f, 0.8f, 0.7f, 1.0f, 0.5f, 0.5f, 0.5f);
    p.p[6][0] = 9;
    p.p[6][1] = 60;
    optest::setGeometry(p, 7);
    // dustReference reads only rows 1 to 5, so the layer and geometry rows can already be set in
    // the same p.
    const Picture want = layerOver(src, dustReference(src, p, 61), p, 6, 7, kW, kH);
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructureDust", kW, kH, src, p), want), 1);
}

// ---------------------------------------------------------------- light structure
Slot lightTexture(int slot)
{
    return Slot(slot, 16, 16, 6, [](int x, int y, int c) {
        if (x < 3)
            return 0; // a black band adds nothing
        return (3000 * x + 1500 * y + 11000 * c) % 65536;
    });
}

MP_Params lightParams(float type, float I, float hue, float sat, float px, float py, float mask = 1.0f)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = type;
    p.p[1][0] = I;
    p.p[2][0] = hue;
    p.p[3][0] = sat;
    p.p[4][0] = px;
    p.p[4][1] = py;
    optest::setFlatCurve(p, 5, mask);
    p.p[6][1] = 100.0f;
    return p;
}

// The overlay before the stretch.
Picture lightOverlay(const Picture& src, const MP_Params& p, int slot)
{
    const auto* tex = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot));
    const float M = p.p[5][1];
    // Hue 0.5 means no turn and 0.8 turns by 108 degrees; saturation 0.5 gives D = 0.
    const float I = p.p[1][0], H = (p.p[2][0] - 0.5f) * 360.0f, D = 2.0f * p.p[3][0] - 1.0f;
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint16_t* px = optest::at(src, kW, x, y);
            const float s[3] = {optest::unit(px[0]), optest::unit(px[1]), optest::unit(px[2])};
            MP_FloatRGB tc;
            // The picture spans half the texture in each direction, and the position slides that
            // window: 0.5 reads from texel 4 to 12 of 16, 0.3 starts at 5.6.
            MP_tex2D16intBilinear(&tc, (0.5f * x / kW + 0.5f * (1.0f - p.p[4][0])) * 16,
                                  (0.5f * y / kH + 0.5f * (1.0f - p.p[4][1])) * 16, 16, 16, tex);
            const float t[3] = {tc.r, tc.g, tc.b};
            float c[3];
            tx::hsvTint(t, H, D, c);
            // Raised saturation is mixed back by the texel's brightness: a mean of 0.8 leaves 80
            // percent of the texture's own colour, while dark texels keep mostly the tint.
            if (D > 0.0f) {
                const float Q = 0.33333f * (t[0] + t[1] + t[2]);
                for (int k = 0; k < 3; ++k)
                    c[k] = Q * t[k] + (1.0f - Q) * c[k];
            }
            for (int k = 0; k < 3; ++k)
                out[(static_cast<size_t>(y) * kW + x) * 3 + k] = optest::to16(std::min(1.0f, M * (s[k] + I * c[k]) + (1.0f - M) * s[k]));
        }
    return out;
}

// The stretch of the automatic black and white point: min luminance to 0, max to 65535.
Picture stretched(const Picture& pic)
{
    float lo = 0, hi = 0;
    MP_UI_GetMinMaxLuminance(kW, kH, pic.data(), &lo, &hi);
    Picture out(pic.size());
    // A flat picture has hi equal to lo, and the factor 1 avoids dividing by zero. The clamp below
    // is needed because a single channel can lie outside the luminance range: with lo 0.1 and hi
    // 0.9, a channel of 0.95 would reach 1.06.
    const float f = hi > lo ? 1.0f / (hi - lo) : 1.0f;
    for (size_t i = 0; i < pic.size(); ++i)
        out[i] = static_cast<uint16_t>(65535.0f * std::clamp((pic[i] / 65535.0f - lo) * f, 0.0f, 1.0f));
    return out;
}

TEST(LightStructure, AddsTheTintedTextureThenStretches)
{
    Slot first = lightTexture(110), last = lightTexture(139);
    const Picture src = optest::randomPicture(kW, kH, 43, 5000, 50000);
    struct Case {
        const char* what;
        MP_Params p;
        int slot;
    } cases[] = {
        {"defaults", lightParams(0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f), 110},
        {"hue turned, more saturation (mixed back)", lightParams(1.0f, 0.9f, 0.8f, 0.9f, 0.3f, 0.6f), 139},
        {"less saturation", lightParams(0.0f, 0.7f, 0.2f, 0.1f, 0.7f, 0.2f, 0.6f), 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture want = stretched(lightOverlay(src, c.p, c.slot));
        const Picture got = optest::run("MP_calcPixelStructureLight", kW, kH, src, c.p);
        EXPECT_LE(optest::maxDiff(got, want), 1);
        EXPECT_EQ(runInPlace("MP_calcPixelStructureLight", kW, kH, src, c.p), got);
    }
    // A zero mask leaves only the 16-bit round trip and the stretch.
    const MP_Params none = lightParams(0, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f);
    Picture trip = src;
    for (auto& v : trip)
        v = optest::roundTrip(v);
    EXPECT_EQ(lightOverlay(src, none, 110), trip);
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelStructureLight", kW, kH, src, none), stretched(trip)), 1);
}

TEST(LightStructure, LeavesTheCallersRowsAsTheyWere)
{
    Slot first = lightTexture(110);
    const Picture src = optest::randomPicture(kW, kH, 44);
    MP_Params p = lightParams(0.0f, 0.6f, 0.4f, 0.7f, 0.5f, 0.5f);
    p.p[6][0] = 2;
    p.p[6][1] = 80;
    const MP_Params before = p;
    Picture dst(src.size());
    // Calls the kernel directly with the address of p, so that changes to the caller's own rows
    // would show.
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelStructureLight", kW, kH, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(std::memcmp(p.p[row], before.p[row], sizeof(p.p[row])), 0) << row;
}

// ---------------------------------------------------------------- shared
TEST(DustLight, FailWithoutTheirTextureAndTolerateWildRows)
{
    const Picture src = optest::randomPicture(kW, kH, 45);
    EmptySlots missing{61, 110};
    Picture dst(src.size(), 0xBEEF);
    EXPECT_EQ(runInto("MP_calcPixelStructureDust", kW, kH, src, dst, dustParams(0, 0.4f, 0.25f, 0.9f, 0.5f, 0.5f, 0.5f)),
              MP_OUTOFMEMORY);
    EXPECT_EQ(runInto("MP_calcPixelStructureLight", kW, kH, src, dst, lightParams(0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f)),
              MP_OUTOFMEMORY);
    EXPECT_EQ(dst, Picture(src.size(), 0xBEEF));

    // Filled only after the failing runs, since these are the slots that had to be empty there.
    Slot dust = dustAtlas(61);
    Slot light = lightTexture(110);
    Slot small{62, 100, 50, 6, [](int x, int, int) { return x % 3 ? 65535 : 100; }}; // an atlas smaller than 512
    // Only the status is checked here, as the references do not define a result for such sliders.
    // Type 1/6 selects the undersized atlas in slot 62.
    for (float v : {-2.0f, 3.0f, 30.0f})
        for (float type : {0.0f, 1.0f / 6.0f}) {
            SCOPED_TRACE(v);
            EXPECT_EQ(runInto("MP_calcPixelStructureDust", kW, kH, src, dst, dustParams(type, v, v, v, v, v, -v)), MP_SUCCESS);
            EXPECT_EQ(runInto("MP_calcPixelStructureLight", kW, kH, src, dst, lightParams(0, v, v, v, v, -v)), MP_SUCCESS);
        }
}

} // namespace
