// Soap bubbles and moon against straightforward computations of their rules on
// small pictures with small synthetic textures.

#include "tests/engine/operators/texture/tx_test_util.h"

#include "engine/core/mp_samplers.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

constexpr int kW = 40, kH = 30;

// ---------------------------------------------------------------- soap bubbles
// Six 8 x 8 sprites, each channel a different function of slot and texel.
struct Sprites {
    // Arguments are slot number, width, height, bytes per pixel (6 for 16-bit RGB) and the texel
    // function, whose values here all stay within 0 to 65535. The engine and the reference both
    // read these slots, so a Sprites object must be alive before either is called.
    Slot s0{40, 8, 8, 6, [](int x, int y, int c) { return 1000 * (c + 1) + 600 * x + 50 * y; }};
    Slot s1{41, 8, 8, 6, [](int x, int y, int c) { return 20000 + 300 * x * c + 100 * y; }};
    Slot s2{42, 8, 8, 6, [](int x, int y, int c) { return 65535 - 4000 * c - 500 * y; }};
    Slot s3{43, 8, 8, 6, [](int x, int y, int c) { return (x * y * 700 + c * 3000) % 65536; }};
    Slot s4{44, 8, 8, 6, [](int x, int y, int c) { return 30000 + 1000 * (x - y) + c; }};
    Slot s5{45, 8, 8, 6, [](int x, int y, int c) { return 12345 * (c + 1) % 65536; }};
};

// Rows 0 to 3 hold density, size, strength and spread, row 4 the emitter position as fractions of
// the picture, row 5 the layer mode and opacity. The preview scale of 2 doubles the radii, which
// are otherwise small with sprites only 8 texels wide.
MP_Params bubbleParams(float density, float size, float strength, float spread, float ex, float ey)
{
    MP_Params p = optest::baseParams();
    p.previewscalingfactor = 2.0f;
    p.p[0][0] = density;
    p.p[1][0] = size;
    p.p[2][0] = strength;
    p.p[3][0] = spread;
    p.p[4][0] = ex;
    p.p[4][1] = ey;
    p.p[5][1] = 100.0f;
    return p;
}

// The stamping written out; 'draws' returns how many bubbles were drawn.
Picture bubblesReference(const Picture& src, const MP_Params& p, bool panorama, int* bubbles = nullptr)
{
    // Stamps accumulate in w, so overlapping bubbles add up.
    Picture w = src;
    const float d = 0.99f * p.p[0][0] + 0.01f;
    // The product must be taken in double. 0.01f is slightly below 0.01, so density 0 gives
    // 9.9999998 and truncates to 9, while a float product would round to 10.
    const int n = static_cast<int>(1000.0 * static_cast<double>(d));
    const float s = 0.99f * p.p[1][0] + 0.01f;
    // Strength in 14-bit fixed point, just short of 1.0 at full strength: a sprite value of 60000
    // then adds 59996.
    const int I = static_cast<int>(16383.0f * p.p[2][0]);
    const int tw = 8, th = 8;
    if (bubbles)
        *bubbles = n;
    // The seed and the order of the draws have to match the engine: x, y, radius, slot for each
    // bubble. Swapping two of them changes the whole picture.
    Lcg rng{0x86315279u};
    for (int i = 0; i < n; ++i) {
        // Eleven random bits become an offset of -0.5 to 0.5, scaled by the spread around the
        // emitter. Spread 0.85 around 0.5 covers 0.075 to 0.925 of the width; spread 0 puts each
        // bubble on the emitter itself.
        const float bx = (static_cast<float>(rng.next() & 0x7ff) / 2047.0f - 0.5f) * p.p[3][0] + p.p[4][0];
        const float by = (static_cast<float>(rng.next() & 0x7ff) / 2047.0f - 0.5f) * p.p[3][0] + p.p[4][1];
        const int r3 = rng.next() & 0xff;
        // With r3 = 128, size 0.8 (s = 0.802) and preview scale 2 this is 2 * 0.5 * 0.802 * 2 * 8
        // = 12.8, so R = 12. Small draws truncate to 0.
        const int R = static_cast<int>(2.0f * (static_cast<float>(r3) / 256.0f) * s * p.previewscalingfactor * tw);
        const int X = static_cast<int>(kW * bx), Y = static_cast<int>(kH * by);
        const int slot = 40 + rng.next() % 6;
        // R is a divisor below. The skip comes after all four draws, so an empty bubble does not
        // shift the random numbers of the next ones.
        if (R == 0)
            continue;
        const unsigned char* bytes = MP_UI_GetTextureData(slot);
        const auto* sprite = reinterpret_cast<const uint16_t*>(bytes);
        // Offsets of -R to R are scaled to -3 to 3 texels around the middle of the sprite, which
        // keeps the lookup inside its 8 columns.
        const float xs = static_cast<float>((tw >> 1) - 1) / R, ys = static_cast<float>((th >> 1) - 1) / R;
        for (int y = Y - R; y <= Y + R; ++y) {
            // Rows are read upside down: the top row of the bubble takes texel row 6, the centre
            // row 3 and the bottom row 0. Rows outside the picture are dropped in panorama mode
            // too; only columns wrap.
            const int ty = th - static_cast<int>(static_cast<float>(y - Y) * ys) - (th >> 1) - 1;
            if (y < 0 || y >= kH || ty < 0 || ty >= th)
                continue;
            for (int x = X - R; x <= X + R; ++x) {
                int c = x;
                if (panorama) {
                    // Wrapping is repeated until the column fits. R can reach 31, so a stamp may
                    // be 63 columns wide on a picture of 40 and add to the same pixel twice.
                    while (c < 0)
                        c += kW;
                    while (c >= kW)
                        c -= kW;
                } else if (c < 0 || c >= kW) {
                    continue;
                }
                const int tx = static_cast<int>(static_cast<float>(x - X) * xs) + (tw >> 1);
                if (tx < 0 || tx >= tw)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    uint16_t& v = w[(static_cast<size_t>(y) * kW + c) * 3 + k];
                    // Clamping before the cast keeps a bright sum at 65535 instead of letting it
                    // wrap around to a dark value.
                    v = static_cast<uint16_t>(std::min(65535, v + ((sprite[(ty * tw + tx) * 3 + k] * I) >> 14)));
                }
            }
        }
    }
    return w;
}

TEST(SoapBubbles, StampsTheDrawnSpritesExactly)
{
    Sprites sprites;
    const Picture src = optest::randomPicture(kW, kH, 11, 0, 60000);
    struct Case {
        const char* what;
        float density, size, strength, spread, ex, ey;
        bool panorama;
    } cases[] = {
        {"defaults", 0.495f, 0.80f, 0.5f, 0.85f, 0.5f, 0.5f, false},
        {"fewest", 0.0f, 0.8f, 1.0f, 0.85f, 0.5f, 0.5f, false},
        {"most and largest", 1.0f, 1.0f, 0.3f, 1.0f, 0.5f, 0.5f, false},
        {"emitter 0 stacks every bubble on the point", 0.2f, 0.5f, 0.2f, 0.0f, 0.3f, 0.6f, false},
        {"across the left edge", 0.3f, 0.9f, 0.6f, 0.2f, 0.02f, 0.5f, false},
        {"across the left edge in panorama", 0.3f, 0.9f, 0.6f, 0.2f, 0.02f, 0.5f, true},
        {"across the right edge in panorama", 0.3f, 0.9f, 0.6f, 0.2f, 0.97f, 0.05f, true},
    };
    // Each case is compared bit for bit, which works because the layer row is at full opacity with
    // no geometry. The reference runs under the same panorama flag as the engine.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panorama pano(c.panorama);
        const MP_Params p = bubbleParams(c.density, c.size, c.strength, c.spread, c.ex, c.ey);
        const Picture want = bubblesReference(src, p, c.panorama);
        EXPECT_EQ(optest::run("MP_calcPixelSoapBubbles", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelSoapBubbles", kW, kH, src, p), want);
    }
}

TEST(SoapBubbles, DensityEndsGiveNineAndAThousandBubbles)
{
    Sprites sprites;
    const Picture src = optest::flatPicture(kW, kH, 100, 100, 100);
    for (auto [density, expected] : {std::pair{0.0f, 9}, std::pair{1.0f, 1000}}) {
        int n = 0;
        // Only the count is wanted here; the returned picture is dropped.
        bubblesReference(src, bubbleParams(density, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f), false, &n);
        EXPECT_EQ(n, expected);
        // The run leaves the generator after four draws a bubble.
        optest::run("MP_calcPixelSoapBubbles", kW, kH, src, bubbleParams(density, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f));
        // Equal next values show that the run took exactly four draws a bubble, including those
        // whose radius came out as 0. MP_Random continues the engine's own sequence, so nothing
        // else may draw between the run and this check.
        Lcg rng{0x86315279u};
        for (int i = 0; i < 4 * expected; ++i)
            rng.next();
        EXPECT_EQ(MP_Random(), rng.next()) << density;
    }
}

TEST(SoapBubbles, NothingIsAddedWithoutStrengthOrWithoutAllSixSprites)
{
    const Picture src = optest::randomPicture(kW, kH, 12);
    {
        Sprites sprites;
        // Strength 0 makes the fixed-point weight 0, so each stamp adds nothing and the source
        // comes back bit for bit.
        EXPECT_EQ(optest::run("MP_calcPixelSoapBubbles", kW, kH, src, bubbleParams(0.5f, 0.8f, 0.0f, 0.8f, 0.5f, 0.5f)),
                  src);
    }
    {
        // Slot 45 missing.
        EmptySlots missing{45};
        // Five bright sprites at full strength would visibly change the picture, so an unchanged
        // result means that none of them was stamped.
        Slot a{40, 8, 8, 6, [](int, int, int) { return 60000; }}, b{41, 8, 8, 6, [](int, int, int) { return 60000; }};
        Slot c{42, 8, 8, 6, [](int, int, int) { return 60000; }}, d{43, 8, 8, 6, [](int, int, int) { return 60000; }};
        Slot e{44, 8, 8, 6, [](int, int, int) { return 60000; }};
        EXPECT_EQ(optest::run("MP_calcPixelSoapBubbles", kW, kH, src, bubbleParams(0.5f, 0.8f, 1.0f, 0.8f, 0.5f, 0.5f)),
                  src);
        // A sixth sprite of another size would be read outside its pixels: the set is
        // treated as missing.
        Slot f{45, 4, 4, 6, [](int, int, int) { return 60000; }};
        EXPECT_EQ(optest::run("MP_calcPixelSoapBubbles", kW, kH, src, bubbleParams(0.5f, 0.8f, 1.0f, 0.8f, 0.5f, 0.5f)),
                  src);
    }
}

TEST(SoapBubbles, BlendsTheStampedPictureByModeOpacityAndGeometry)
{
    Sprites sprites;
    const Picture src = optest::randomPicture(kW, kH, 13, 0, 50000);
    struct Case {
        float mode, opacity;
        bool geometry;
    } cases[] = {{0, 40, false}, {5, 100, false}, {2, 70, true}, {0, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " opacity " << c.opacity << " geometry " << c.geometry);
        // The helper sets opacity 100; the mode and opacity of the case then overwrite row 5.
        MP_Params p = bubbleParams(0.3f, 0.9f, 0.7f, 0.7f, 0.5f, 0.5f);
        p.p[5][0] = c.mode;
        p.p[5][1] = c.opacity;
        if (c.geometry)
            optest::setGeometry(p, 6);
        // The reference stamps the whole picture first and blends afterwards. Its stamped picture
        // has 16-bit values, hence the tolerance of one unit against the engine, while the
        // in-place run has to equal the normal run exactly.
        const Picture stamped = bubblesReference(src, p, false);
        const Picture want = layerOver(src, stamped, p, 5, 6, kW, kH);
        const Picture got = optest::run("MP_calcPixelSoapBubbles", kW, kH, src, p);
        EXPECT_LE(optest::maxDiff(got, want), 1);
        EXPECT_EQ(runInPlace("MP_calcPixelSoapBubbles", kW, kH, src, p), got);
        if (c.geometry) {
            const std::vector<float> g = optest::geometryWeights(p, 6, kW, kH);
            for (size_t i = 0; i < g.size(); ++i) {
                // Where the geometry weight is 0, the pixel must be the source after conversion to
                // float and back, so it is compared with roundTrip and not with the raw source
                // value.
                if (g[i] > 0.0f)
                    continue;
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(got[3 * i + k], optest::roundTrip(src[3 * i + k])) << i;
            }
        }
    }
}

TEST(SoapBubbles, RowsFarOutsideTheirRangeStayInsideThePicture)
{
    Sprites sprites;
    const Picture src = optest::randomPicture(kW, kH, 14);
    // Columns are density, size, strength, spread and emitter x and y. The reference is not used
    // here: it casts positions straight to int, which C++ leaves undefined for values such as
    // 1e30.
    const float odd[][6] = {{3.0f, 40.0f, 2.0f, 50.0f, -5.0f, 9.0f},
                            {-1.0f, -3.0f, -1.0f, -2.0f, 0.5f, 0.5f},
                            {0.01f, 1e9f, 1.0f, 0.0f, 0.5f, 0.5f},
                            {0.2f, 1.0f, 1.0f, 1e30f, 1e30f, -1e30f}};
    for (const auto& r : odd) {
        Panorama pano(true);
        Picture dst(src.size());
        EXPECT_EQ(runInto("MP_calcPixelSoapBubbles", kW, kH, src, dst, bubbleParams(r[0], r[1], r[2], r[3], r[4], r[5])),
                  MP_SUCCESS);
    }
}

// ---------------------------------------------------------------- moon
// A 10 x 10 8-bit moon with structure in every channel.
Slot moonTexture() { return Slot(1, 10, 10, 3, [](int x, int y, int c) { return (40 + 20 * x + 3 * y + 50 * c) % 256; }); }

// Rows 0 to 4 hold size, phase, intensity, colour and glow, row 5 the centre as fractions of the
// picture, row 6 the layer mode and opacity. The layered test puts its geometry in row 7.
MP_Params moonParams(float size, float phase, float k, float colour, float glow, float px, float py)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = size;
    p.p[1][0] = phase;
    p.p[2][0] = k;
    p.p[3][0] = colour;
    p.p[4][0] = glow;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][1] = 100.0f;
    return p;
}

// The moon picture E written out.
Picture moonPicture(const MP_Params& p, bool panorama)
{
    // The texture comes from slot 1, so the test must have filled that slot before calling this.
    const unsigned char* tex = MP_UI_GetTextureData(1);
    const int tw = MP_UI_GetTextureWidth(1), th = MP_UI_GetTextureHeight(1);
    Picture E(static_cast<size_t>(kW) * kH * 3, 0);
    // Radius in pixels, measured on the shorter side: size 0.2 gives 0.5 * 0.2 * 30 + 1 = 4 and Q
    // = 5. The added 1 keeps M positive, so size 0 still lights one pixel and the divisions by M
    // hold.
    const float M = 0.5f * p.p[0][0] * std::min(static_cast<float>(kW), static_cast<float>(kH)) + 1.0f;
    const int Q = static_cast<int>(M + 1.0f);
    const float phi = p.p[1][0];
    const float a = 2.0f * 3.14159265f * phi;
    // A point is lit where its normal has a negative product with L. Phase 0.5 gives L = (0, 0,
    // -2), which lights the whole disc; phase 0 gives (0, 0, 2), which lights nothing; phase 0.25
    // lights roughly the left half.
    const float L[3] = {2.0f * std::sin(a), -0.4f * std::sin(a), 2.0f * std::cos(a)};
    const float c = 2.0f * p.p[3][0];
    float col[3] = {1.0f, 0, 0};
    // Two linear ramps that meet at c = 1: white to (255, 240, 96), then on to (255, 96, 32), with
    // red constant. Colour 0.25 gives c = 0.5, hence green 247.5/255 and blue 175.5/255.
    if (c < 1.0f) {
        col[1] = ((1.0f - c) * 255.0f + c * 240.0f) / 255.0f;
        col[2] = ((1.0f - c) * 255.0f + c * 96.0f) / 255.0f;
    } else {
        const float d = c - 1.0f;
        col[1] = ((1.0f - d) * 240.0f + d * 96.0f) / 255.0f;
        col[2] = ((1.0f - d) * 96.0f + d * 32.0f) / 255.0f;
    }
    const float g = 3.0f * p.p[4][0];
    const int cx = static_cast<int>(p.p[5][0] * kW), cy = static_cast<int>(p.p[5][1] * kH);
    const float LL = L[0] * L[0] + L[1] * L[1] + L[2] * L[2];
    // Shifts by one picture width at most, unlike the loop for the bubbles. A column still outside
    // after that is skipped by the caller's range check.
    auto column = [&](int dx) {
        int x = cx + dx;
        if (panorama)
            x = x < 0 ? x + kW : (x >= kW ? x - kW : x);
        return x;
    };
    // Q is greater than M, so the half-open range misses no pixel of the disc.
    for (int dy = -Q; dy < Q; ++dy) {
        const int y = cy + dy;
        if (y < 0 || y >= kH)
            continue;
        for (int dx = -Q; dx < Q; ++dx) {
            const int x = column(dx);
            if (x < 0 || x >= kW)
                continue;
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / M;
            if (!(d < 1.0f))
                continue;
            // This is the root of 1 - d, not of 1 - d * d, so the normal is not of unit length: at
            // d = 0.5 its squared length is 0.25 + 0.5 = 0.75. The shading therefore divides by
            // the length.
            const float z = std::sqrt(1.0f - d);
            const float n[3] = {dx / M, dy / M, z};
            const float q = n[0] * L[0] + n[1] * L[1] + n[2] * L[2];
            if (!(q < 0.0f))
                continue;
            // Cosine to the light times z, lifted so that lit points never drop below 0.01. The
            // centre of a full moon gets 1.
            const float shade = (-q / std::sqrt((n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) * LL)) * z * 0.99f + 0.01f;
            MP_FloatRGB t;
            // Texture coordinates span Q, not M: with Q = 5 and a 10-texel texture, dx from -5 to
            // 4 maps to 0 to 9.
            MP_tex2D8intBilinear(&t, (0.5f + 0.5f * dx / static_cast<float>(Q)) * tw,
                                 (0.5f + 0.5f * dy / static_cast<float>(Q)) * th, tw, th, tex);
            const float tv[3] = {t.r, t.g, t.b};
            for (int k = 0; k < 3; ++k)
                E[(static_cast<size_t>(y) * kW + x) * 3 + k] =
                    static_cast<uint16_t>(std::min(65535, static_cast<int>(tv[k] * col[k] * 65535.0f * shade)));
        }
    }
    // The glow reaches out to 2g + 1 disc radii: glow 0.2 gives g = 0.6 and, with M = 4, U = 8.8.
    // It must follow the disc pass, which assigns its pixels and would erase a glow added earlier.
    const float U = (2.0f * g + 1.0f) * M;
    const int V = static_cast<int>(U + 1.0f);
    for (int dy = -V; dy < V; ++dy) {
        const int y = cy + dy;
        if (y < 0 || y >= kH)
            continue;
        for (int dx = -V; dx < V; ++dx) {
            const int x = column(dx);
            if (x < 0 || x >= kW)
                continue;
            const float d2 = std::sqrt(static_cast<float>(dx * dx + dy * dy)) / U;
            if (!(d2 < 1.0f))
                continue;
            const float z = std::sqrt(1.0f - d2);
            const float n[3] = {dx / U, dy / U, z};
            const float q = n[0] * L[0] + n[1] * L[1] + n[2] * L[2];
            if (!(q < 0.0f))
                continue;
            const float S = q / std::sqrt(LL * (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
            // The phase factor is 1 at full moon and 0 at phases 0 and 1, and 1 - d2 fades the
            // glow towards its rim.
            const float wgt = (1.0f - 2.0f * std::fabs(phi - 0.5f)) * 1.5f * (1.0f - d2) * (-S * z * 0.99f + 0.01f);
            for (int k = 0; k < 3; ++k) {
                uint16_t& v = E[(static_cast<size_t>(y) * kW + x) * 3 + k];
                // The glow adds to the disc beneath it. At the centre of a full moon with g = 0.6,
                // red gains about 14745. With g = 0 nothing is added.
                v = static_cast<uint16_t>(std::min(65535, v + static_cast<int>(0.25f * g * col[k] * 65535.0f * wgt)));
            }
        }
    }
    return E;
}

Picture moonPlain(const Picture& src, const Picture& E, float k)
{
    const long long K = static_cast<int>(16384.0f * k);
    Picture out(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // The sum equals 16384 * src + K * E, so the result is src plus the weighted moon,
        // truncated. With src 40000, E 30000 and k 0.8, K is 13107 and the output 63999.
        const long long v = (16384 - K) * src[i] + K * (src[i] + E[i]);
        // 1 << 30 is 65536 in this fixed point, the first value that no longer fits in 16 bits.
        out[i] = v < (1LL << 30) ? static_cast<uint16_t>(v >> 14) : 65535;
    }
    return out;
}

TEST(Moon, DiscAndGlowFollowTheRulesExactly)
{
    Slot tex = moonTexture();
    const Picture src = optest::randomPicture(kW, kH, 21, 0, 40000);
    struct Case {
        const char* what;
        float size, phase, k, colour, glow, px, py;
        bool panorama;
    } cases[] = {
        {"defaults", 0.20f, 0.50f, 0.80f, 0.25f, 0.20f, 0.5f, 0.2f, false},
        {"waxing, red, strong glow", 0.6f, 0.3f, 1.0f, 0.9f, 0.7f, 0.4f, 0.5f, false},
        {"white, no glow", 0.5f, 0.62f, 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, false},
        {"size 0 is a disc of radius 1", 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f, false},
        {"cut at the left edge", 0.5f, 0.45f, 0.9f, 0.3f, 0.3f, 0.02f, 0.5f, false},
        {"wrapped at the left edge", 0.5f, 0.45f, 0.9f, 0.3f, 0.3f, 0.02f, 0.5f, true},
        {"wrapped at the right edge", 0.5f, 0.55f, 0.9f, 0.3f, 0.3f, 0.98f, 0.9f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panorama pano(c.panorama);
        const MP_Params p = moonParams(c.size, c.phase, c.k, c.colour, c.glow, c.px, c.py);
        const Picture E = moonPicture(p, c.panorama);
        const Picture want = moonPlain(src, E, c.k);
        EXPECT_EQ(optest::run("MP_calcPixelMoon", kW, kH, src, p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelMoon", kW, kH, src, p), want);
        // Guards the comparison itself: a moon that lit no pixel would let both checks above pass
        // without testing anything.
        EXPECT_NE(want, src);
    }
}

TEST(Moon, NewMoonAndZeroIntensityLeaveThePicture)
{
    Slot tex = moonTexture();
    const Picture src = optest::randomPicture(kW, kH, 22);
    // At both phases the light points away from the visible side and the phase factor of the glow
    // is 0, so even glow 1 adds nothing.
    for (float phase : {0.0f, 1.0f})
        EXPECT_EQ(optest::run("MP_calcPixelMoon", kW, kH, src, moonParams(0.5f, phase, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f)),
                  src)
            << phase;
    EXPECT_EQ(optest::run("MP_calcPixelMoon", kW, kH, src, moonParams(0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.5f)), src);
}

TEST(Moon, BrightResultsSaturate)
{
    Slot tex{1, 10, 10, 3, [](int, int, int) { return 255; }};
    const Picture src = optest::flatPicture(kW, kH, 60000, 60000, 60000);
    // The checked pixel (20, 15) is the centre of the disc, where a white texture, white colour
    // and full intensity add far more than the 5535 units left above 60000.
    const Picture out = optest::run("MP_calcPixelMoon", kW, kH, src, moonParams(0.8f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f));
    EXPECT_EQ(*optest::at(out, kW, kW / 2, kH / 2), 65535);
    EXPECT_EQ(out, moonPlain(src, moonPicture(moonParams(0.8f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f), false), 1.0f));
}

TEST(Moon, LayeredRunBlendsTheAddedMoonAndKeepsPixelsOutsideTheMask)
{
    Slot tex = moonTexture();
    const Picture src = optest::randomPicture(kW, kH, 23, 0, 50000);
    MP_Params p = moonParams(0.6f, 0.4f, 0.7f, 0.4f, 0.5f, 0.5f, 0.5f);
    p.p[6][0] = 3;
    p.p[6][1] = 60;
    optest::setGeometry(p, 7);
    // moonPicture does not read rows 6 and 7, so the layered parameters can be passed unchanged.
    const Picture E = moonPicture(p, false);
    Picture effect(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        effect[i] = optest::to16(std::min(1.0f, optest::unit(src[i]) + 0.7f * optest::unit(E[i])));
    // The reference converts the effect to 16 bits before blending; the front blends
    // the float effect, so allow one unit.
    const Picture want = layerOver(src, effect, p, 6, 7, kW, kH);
    const Picture got = optest::run("MP_calcPixelMoon", kW, kH, src, p);
    EXPECT_LE(optest::maxDiff(got, want), 1);
    EXPECT_EQ(runInPlace("MP_calcPixelMoon", kW, kH, src, p), got);
}

TEST(Moon, FailsWithoutItsTextureAndLeavesTheDestination)
{
    EmptySlots missing{1};
    const Picture src = optest::randomPicture(kW, kH, 24);
    // The fill value makes any write visible, so the last check covers both refused runs at once.
    Picture dst(src.size(), 0xBEEF);
    const MP_Params p = moonParams(0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(runInto("MP_calcPixelMoon", kW, kH, src, dst, p), MP_OUTOFMEMORY);
    // A 16-bit picture in the 8-bit slot is refused as well.
    Slot wrong{1, 10, 10, 6, [](int, int, int) { return 1000; }};
    EXPECT_EQ(runInto("MP_calcPixelMoon", kW, kH, src, dst, p), MP_OUTOFMEMORY);
    EXPECT_EQ(dst, Picture(src.size(), 0xBEEF));
}

TEST(Moon, RowsFarOutsideTheirRangeStayInsideThePicture)
{
    Slot tex = moonTexture();
    const Picture src = optest::randomPicture(kW, kH, 25);
    // Used as it stands, size 5 would give a radius of 76 on a picture 40 wide, where one wrap no
    // longer brings each column inside. The last row puts the centre far beyond the range of int.
    const float odd[][7] = {{5.0f, 0.5f, 2.0f, 3.0f, 4.0f, 0.5f, 0.5f},
                            {-2.0f, 2.5f, -1.0f, -1.0f, -1.0f, -3.0f, 4.0f},
                            {0.5f, 0.5f, 1.0f, 0.5f, 1.0f, 1e9f, -1e9f}};
    for (const auto& r : odd) {
        Panorama pano(true);
        Picture dst(src.size());
        EXPECT_EQ(runInto("MP_calcPixelMoon", kW, kH, src, dst, moonParams(r[0], r[1], r[2], r[3], r[4], r[5], r[6])),
                  MP_SUCCESS);
    }
}

} // namespace
