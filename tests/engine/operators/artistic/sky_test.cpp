// Night sky and water reflection against straightforward computations.

#include "engine/core/mp_samplers.h"
#include "tests/engine/operators/artistic/artistic_test_util.h"

namespace {

using namespace arttest;
using optest::baseParams;
using optest::Picture;

// Compares the night sky and water reflection kernels with plain per-pixel computations. For
// stars, a layer is first drawn on black from the seeded engine generator, then mixed into the
// picture by height above the horizon, likeness to a sky colour and darkness of the pixel. The
// reflection uses no random draws: each row below the horizon samples a mirrored, rippled source
// row. A separate test works out the reflection blended as a layer, where reflected pixels are
// also darkened.
int fmod(int i, int n) { return ((i % n) + n) % n; }

// The star layer of the rules, drawn from the engine generator.
Picture starLayer(int w, int h, float D, float Z)
{
    Picture layer(static_cast<size_t>(w) * h * 3, 0);
    MP_UI_SetRandomSeed(0x12345678);
    // Rounding up gives at least one star for a positive D and none for D = 0.
    const int count = static_cast<int>(std::ceil(D * 10000.0f));
    for (int s = 0; s < count; ++s) {
        // Declarators are evaluated from left to right, so the draw order is fixed. As arguments
        // of one function call they would have no set order.
        const float fx = MP_Random() / 32767.0f, fy = MP_Random() / 32767.0f;
        const float ox = MP_Random() / 32767.0f, oy = MP_Random() / 32767.0f;
        // The value is unused, but the draw must stay: without it the later values of the sequence
        // would shift.
        MP_Random();
        // The added 0.001 keeps the radius above zero for the division by rho below. Z = 0.1 gives
        // radii up to about 4 pixels.
        const float rho = (MP_Random() & 0x3fff) * (1.0f / 16384.0f) * Z * 40.0f + 0.001f;
        const float T = (MP_Random() & 0x3fff) / 16383.0f * 2.0f;
        // T runs from bluish at 0 through white at 1 to reddish at 2. At T = 0 the peaks are
        // 26214, 39321 and 65535; near white the clamp holds them at 65535.
        const float u = T < 1 ? T : 2 - T, rs = T < 1 ? 0.2f : 0.5f, bs = T < 1 ? 0.5f : 0.2f;
        const float peak[3] = {std::min((rs * (1 - u) + u) * 131070.0f, 65535.0f),
                               std::min((0.3f * (1 - u) + u) * 131070.0f, 65535.0f),
                               std::min((bs * (1 - u) + u) * 131070.0f, 65535.0f)};
        // The offsets ox and oy lie in 0..1 and only shift the distances upward, so the half-open
        // range -e..e-1 still covers the whole disc.
        const int cx = static_cast<int>(w * fx), cy = static_cast<int>(h * fy), e = static_cast<int>(1 + rho);
        for (int i = -e; i < e; ++i)
            for (int j = -e; j < e; ++j) {
                const float dx = j + ox, dy = i + oy;
                if (!(dx * dx + dy * dy < rho * rho))
                    continue;
                // Cubed below, so light falls off fast: halfway to the rim a pixel has 1/8 of the
                // peak.
                const float q = 1 - std::sqrt(dx * dx + dy * dy) / rho;
                uint16_t* d = layer.data() + (static_cast<size_t>(fmod(cy + i, h)) * w + fmod(cx + j, w)) * 3;
                // Overlapping stars keep the brighter value instead of adding up, so the layer
                // can't overflow and doesn't depend on the order of stars.
                for (int c = 0; c < 3; ++c)
                    d[c] = std::max<uint16_t>(d[c], static_cast<uint16_t>(static_cast<int>(q * q * q * peak[c])));
            }
    }
    return layer;
}

Picture starsReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // The density is squared: a setting of 0.05 gives D = 0.0025, about 25 stars.
    const Picture layer = starLayer(w, h, p.p[0][0] * p.p[0][0], p.p[1][0] * p.previewscalingfactor);
    const float k = p.p[2][0] * 46.0f + 1.0f, Hy = p.p[3][1] * h;
    // The small offset lets a black colour be normalised; the pixel colour below gets the same
    // one.
    float S[3] = {p.p[4][2] + 0.001f, p.p[4][3] + 0.001f, p.p[4][4] + 0.001f};
    MP_normalize3(&S[0], &S[1], &S[2]);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = px(src, w, x, y), a = px(layer, w, x, y);
            float g = 0;
            // With the horizon at 0 no row passes, which also keeps Hy = 0 out of the division.
            if (y < Hy) {
                float P[3] = {c.r + 0.001f, c.g + 0.001f, c.b + 0.001f};
                const float len = std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]);
                for (float& v : P)
                    v /= len;
                const float sigma =
                    1 - (std::fabs(S[1] - P[1]) + std::fabs(S[0] - P[0]) + std::fabs(S[2] - P[2])) * 0.33333f;
                // The likeness is cut to 16-bit steps before the power is taken. The first factor
                // fades the stars from 1 in the top row towards 0 at the horizon.
                g = (Hy - y) / Hy *
                    std::pow(static_cast<float>(static_cast<int>(sigma * 65535.0f)) / 65535.0f, k);
            }
            const float l = c.r * p.lumr + c.g * p.lumg + c.b * p.lumb;
            // Bright pixels hide the stars: luminance 0.5 leaves 0.75 of g, and white leaves none.
            const float al = (1 - l * l) * g;
            put(out, w, x, y, {al * a.r + (1 - al) * c.r, al * a.g + (1 - al) * c.g, al * a.b + (1 - al) * c.b});
        }
    return out;
}

MP_Params starsParams(float density, float size, float sharp, float horizon)
{
    MP_Params p = baseParams();
    p.p[0][0] = density;
    p.p[1][0] = size;
    p.p[2][0] = sharp;
    p.p[3][1] = horizon;
    p.p[4][2] = 0.3f;
    p.p[4][3] = 0.45f;
    p.p[4][4] = 0.8f;
    p.p[5][1] = 100.0f;
    return p;
}

// A sky of bluish pixels over darker ground.
Picture skyPicture(int w, int h, uint32_t seed)
{
    Picture pic = optest::randomPicture(w, h, seed, 0, 20000);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x) {
            // With input up to 20000, blue lands in 25000..45000 and the others stay below 20000,
            // so no cast overflows and the upper half comes close to the colour in starsParams.
            uint16_t* d = pic.data() + (static_cast<size_t>(y) * w + x) * 3;
            d[0] = static_cast<uint16_t>(d[0] / 2 + 4000);
            d[1] = static_cast<uint16_t>(d[1] / 2 + 9000);
            d[2] = static_cast<uint16_t>(d[2] + 25000);
        }
    return pic;
}

TEST(Stars, MatchesTheRulesAndRepeatsItsStarField)
{
    const int w = 40, h = 30;
    const Picture src = skyPicture(w, h, 3);
    const MP_Params cases[] = {starsParams(0.05f, 0.1f, 0.2f, 0.6f), starsParams(0.1f, 0.25f, 0.5f, 0.9f),
                               starsParams(0.0f, 0.3f, 0.1f, 0.5f), starsParams(0.08f, 0.05f, 1.0f, 0.0f)};
    for (const MP_Params& p : cases) {
        SCOPED_TRACE(p.p[0][0]);
        const Picture first = runWith("MP_calcPixelStars", w, h, src, p);
        expectSame(first, starsReference(src, w, h, p), w);
        // Exact equality, since a star field that depended on the generator's earlier state would
        // differ here.
        EXPECT_EQ(runWith("MP_calcPixelStars", w, h, src, p), first);
    }
    // Horizon at the top: nothing changes (the frame's write back of the 16-bit value).
    const Picture top = runWith("MP_calcPixelStars", w, h, src, starsParams(0.1f, 0.2f, 0.5f, 0.0f));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(top[i], optest::roundTrip(src[i]));
}

TEST(Stars, StarsWrapAroundAllFourEdges)
{
    // Big stars on a tiny picture: every star crosses an edge, none is lost.
    const int w = 12, h = 9;
    const Picture layer = starLayer(w, h, 0.02f, 0.2f);
    int lit = 0;
    // Counts rows lit in both the first and the last column.
    for (int y = 0; y < h; ++y)
        lit += px(layer, w, 0, y).b > 0 && px(layer, w, w - 1, y).b > 0;
    EXPECT_GT(lit, 0);
    const Picture black(static_cast<size_t>(w) * h * 3, 0);
    // The square root undoes the squaring of the density, so the kernel draws the same field as
    // the layer above.
    MP_Params p = starsParams(std::sqrt(0.02f), 0.2f, 0.0f, 1.0f);
    expectSame(runWith("MP_calcPixelStars", w, h, black, p), starsReference(black, w, h, p), w);
}

Picture reflectionReference(const Picture& src, int w, int h, const MP_Params& p)
{
    const float t = p.p[0][0], f = p.p[1][0] * 2.0f + 0.5f, o = p.p[2][0], Hy = p.p[3][1] * h;
    // Starting from the source leaves skipped rows bit for bit as they were, with no trip through
    // float.
    Picture out = src;
    for (int y = 0; y < h; ++y) {
        const float th = static_cast<float>(y) / h * 3.1415927f;
        // f stretches the distance from the horizon; a setting of 0.25 gives f = 1. The ripple
        // term grows with that distance, so it vanishes at the waterline, and o = 0 removes it.
        const float K = Hy - (y - Hy) * f +
                        o * 0.05f * std::fabs(Hy - y) * (std::sin(67.73521f * o * th) + std::cos(91.56325f * o * th));
        // Rows above the horizon, and rows whose mirrored position falls outside the picture, keep
        // their colour.
        if (!(y >= Hy && K >= 0 && K < h))
            continue;
        for (int x = 0; x < w; ++x) {
            MP_FloatRGB r;
            MP_tex2D16intBilinear(&r, static_cast<float>(x), K, w, h, src.data());
            const MP_RGBf c = px(src, w, x, y);
            put(out, w, x, y, {t * r.r + (1 - t) * c.r, t * r.g + (1 - t) * c.g, t * r.b + (1 - t) * c.b});
        }
    }
    return out;
}

MP_Params reflectionParams(float t, float angle, float ripple, float horizon)
{
    MP_Params p = baseParams();
    p.p[0][0] = t;
    p.p[1][0] = angle;
    p.p[2][0] = ripple;
    p.p[3][1] = horizon;
    p.p[4][1] = 100.0f;
    return p;
}

TEST(Reflection, MatchesTheRulesForAnglesRipplesAndHorizons)
{
    const int w = 37, h = 41;
    const Picture src = optest::randomPicture(w, h, 7);
    const MP_Params cases[] = {
        reflectionParams(0.8f, 0.25f, 0.0f, 0.5f), // a true mirror
        reflectionParams(0.5f, 0.0f, 0.0f, 0.4f),  // f = 0.5
        reflectionParams(1.0f, 1.0f, 0.0f, 0.3f),  // f = 2.5, rows above the picture keep their colour
        reflectionParams(0.7f, 0.3f, 0.6f, 0.55f), // ripples
        reflectionParams(0.9f, 0.25f, 0.3f, 1.0f), // horizon at the bottom: unchanged
    };
    for (const MP_Params& p : cases) {
        SCOPED_TRACE(p.p[1][0]);
        expectSame(runWith("MP_calcPixelReflection", w, h, src, p), reflectionReference(src, w, h, p), w);
    }
    // A true mirror without ripples: row Hy + d shows row Hy - d at full strength.
    const Picture mirror = runWith("MP_calcPixelReflection", w, h, src, reflectionParams(1.0f, 0.25f, 0.0f, 0.5f));
    const int Hy = 20; // 0.5 * 41 = 20.5: row 21 reflects row 20
    for (int x = 0; x < w; ++x)
        EXPECT_NEAR(optest::at(mirror, w, x, Hy + 1)[0], optest::at(src, w, x, Hy)[0], 1);
}

TEST(Reflection, LayerWorkerDarkensTheWaterThenBlends)
{
    const int w = 29, h = 33;
    const Picture src = optest::randomPicture(w, h, 11);
    MP_Params p = reflectionParams(0.6f, 0.25f, 0.2f, 0.5f);
    p.p[4][0] = 9.0f;
    p.p[4][1] = 90.0f;
    optest::setGeometry(p, 5);
    const std::vector<float> g = optest::geometryWeights(p, 5, w, h);
    // For t = 0.6 this is 0.7. It applies to reflected pixels in the layered run only; the plain
    // reference has no such factor.
    const float t = 0.6f, Hy = 0.5f * h, dark = (1 - t) * 0.5f + 0.5f;
    Picture want(src.size());
    for (int y = 0; y < h; ++y) {
        const float th = static_cast<float>(y) / h * 3.1415927f;
        // The 1.0f and 0.2f are f and the ripple worked out from the parameters above, so they
        // must change together with that call.
        const float K = Hy - (y - Hy) * 1.0f +
                        0.2f * 0.05f * std::fabs(Hy - y) * (std::sin(67.73521f * 0.2f * th) + std::cos(91.56325f * 0.2f * th));
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = px(src, w, x, y);
            const float wt = g[static_cast<size_t>(y) * w + x];
            // Pixels without weight are copied as 16-bit values instead of being converted to
            // float and back.
            if (!(wt > 0)) {
                std::copy_n(optest::at(src, w, x, y), 3, want.data() + (static_cast<size_t>(y) * w + x) * 3);
                continue;
            }
            // Weighted pixels without a reflection still go through the layer blend, with their
            // own colour as the upper layer.
            MP_RGBf e = c;
            if (y >= Hy && K >= 0 && K < h) {
                MP_FloatRGB r;
                MP_tex2D16intBilinear(&r, static_cast<float>(x), K, w, h, src.data());
                e = {(t * r.r + (1 - t) * c.r) * dark, (t * r.g + (1 - t) * c.g) * dark, (t * r.b + (1 - t) * c.b) * dark};
            }
            put(want, w, x, y, optest::layered(c, e, 9, 0.9f, wt));
        }
    }
    expectSame(runWith("MP_calcPixelReflection", w, h, src, p), want, w);
}

} // namespace
