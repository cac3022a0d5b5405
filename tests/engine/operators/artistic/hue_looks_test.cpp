// Pop-art grid and psychedelic hue turn against straightforward computations.

#include "engine/core/mp_samplers.h"
#include "tests/engine/operators/artistic/artistic_test_util.h"

namespace {

using namespace arttest;
using optest::baseParams;
using optest::Picture;

// Gives a gain for the colour, not a level: x is lowered to the multiple of q below it and divided
// by x. For x = 0.7 and q = 0.25 that is 0.5 / 0.7 * 0.99 + 0.005 = 0.712.
float posterize(float x, float q)
{
    // Zero has no ratio to take; the division below would give NaN.
    if (x == 0.0f)
        return 0.0f;
    const double xd = x;
    const float m = static_cast<float>(std::fmod(xd, static_cast<double>(q)));
    return static_cast<float>((xd - m) / xd * 0.99 + 0.005);
}

Picture popartReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // Sliders 0, 0.12, 0.25 and 1 give n = 1, 2, 3 and 10; 9.01 instead of 9 keeps the full slider
    // at 10 in spite of rounding.
    const int n = static_cast<int>(p.p[0][0] * 9.01f + 1.0f);
    const float H = (p.p[1][0] - 0.5f) * 360.0f, ds = p.p[2][0] * 2.0f - 1.0f, d = p.p[3][0] * 10.0f + 1.0f;
    // From 0.5 at slider 0 down to 0.005 at slider 1, so posterize never takes fmod by zero within
    // that range.
    const float q = (0.5f - p.p[4][0] * 0.5f) * 0.99f + 0.005f;
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float X = static_cast<float>(x * n), Y = static_cast<float>(y * n);
            int t = 0;
            // Each multiple of w reached adds 1 and each multiple of h reached adds n, so t =
            // column + n * row. Nine thresholds are enough for ten tiles a side.
            for (int i = 1; i <= 9; ++i) {
                t += X >= static_cast<float>(w * i) ? 1 : 0;
                t += Y >= static_cast<float>(h * i) ? n : 0;
            }
            // A single copy has t = 0 and still turns by H - 144 degrees; later tiles move up from
            // there.
            const float S = H + (static_cast<float>(t) * d * 0.8f / static_cast<float>(n * n) - 0.4f) * 360.0f;
            // The comparison is strict: X == w stays as it is and the sampler wraps it to column
            // 0.
            while (X > w)
                X -= w;
            while (Y > h)
                Y -= h;
            MP_FloatRGB c;
            MP_tex2D16intBilinearSeemless(&c, X, Y, w, h, src.data());
            const float l = c.r * p.lumr + c.g * p.lumg + c.b * p.lumb;
            const MP_RGBf e = hsvRef({c.r, c.g, c.b}, S, ds, 0.001f);
            // The luma is cut to a 16-bit step before the posterisation, as an index into a table
            // would be.
            const float F = posterize(static_cast<float>(static_cast<int>(l * 65535.0f)) / 65535.0f, q);
            put(out, w, x, y, {std::min(e.r * F, 1.0f), std::min(e.g * F, 1.0f), std::min(e.b * F, 1.0f)});
        }
    return out;
}

MP_Params popartParams(float count, float hue, float sat, float dist, float steps)
{
    MP_Params p = baseParams();
    p.p[0][0] = count;
    p.p[1][0] = hue;
    p.p[2][0] = sat;
    p.p[3][0] = dist;
    p.p[4][0] = steps;
    p.p[5][1] = 100.0f;
    return p;
}

TEST(Popart, MatchesTheRulesForGridSizesAndSliders)
{
    const int w = 30, h = 22;
    const Picture src = optest::randomPicture(w, h, 17);
    const MP_Params cases[] = {
        popartParams(0.0f, 0.5f, 0.5f, 0.0f, 0.3f), // one copy
        popartParams(0.12f, 0.3f, 0.7f, 0.4f, 0.8f), // two
        popartParams(0.25f, 0.9f, 0.2f, 1.0f, 1.0f), // three, finest steps
        popartParams(1.0f, 0.0f, 1.0f, 0.5f, 0.0f),  // ten
    };
    for (const MP_Params& p : cases) {
        SCOPED_TRACE(p.p[0][0]);
        // The posterisation table is the engine's double-precision one: one step.
        expectSame(runWith("MP_calcPixelPopart", w, h, src, p), popartReference(src, w, h, p), w, 1);
    }
}

TEST(Popart, TheSecondTileOfTwoStartsWithColumnZero)
{
    // n = 2 on 100 x 100: pixel (50, 0) has X = 100, tile 1, and reads column 0.
    const int w = 100, h = 100;
    Picture src = optest::randomPicture(w, h, 23);
    MP_Params p = popartParams(0.12f, 0.5f, 0.5f, 0.0f, 1.0f);
    const Picture out = runWith("MP_calcPixelPopart", w, h, src, p);
    // Tile 1 turns by H + (1 * 1 * 0.8 / 4 - 0.4) * 360 = -72 degrees; the sample is pixel (0, 0).
    const MP_RGBf c = px(src, w, 0, 0);
    MP_FloatRGB b;
    MP_tex2D16intBilinearSeemless(&b, 100.0f, 0.0f, w, h, src.data());
    // 65537 / 2^32 takes 65535 to 1 - 2^-32, which a float rounds to 1. Exact equality shows that
    // X = w reads column 0 with no share of a neighbour.
    EXPECT_EQ(b.r, static_cast<float>(src[0]) * (65537.0f / 4294967296.0f));
    const MP_RGBf e = hsvRef({b.r, b.g, b.b}, -72.0f, 0.0f, 0.001f);
    const float l = b.r * p.lumr + b.g * p.lumg + b.b * p.lumb;
    // Steps at 1.0 give q = (0.5 - 0.5) * 0.99 + 0.005 = 0.005.
    const float F = posterize(static_cast<float>(static_cast<int>(l * 65535.0f)) / 65535.0f, 0.005f);
    const uint16_t* o = optest::at(out, w, 50, 0);
    EXPECT_NEAR(o[0], optest::to16(std::min(e.r * F, 1.0f)), 1);
    EXPECT_NEAR(o[1], optest::to16(std::min(e.g * F, 1.0f)), 1);
    (void)c;
}

Picture psychoReference(const Picture& src, int w, int h, const MP_Params& p)
{
    const float H = (p.p[0][0] - 0.5f) * 360.0f, ds = p.p[1][0] * 2.0f - 1.0f, d = p.p[2][0] * 10.0f;
    const std::vector<float> mask = curveTable(p, 3);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = px(src, w, x, y);
            const float l = c.r * p.lumr + c.g * p.lumg + c.b * p.lumb;
            // A luma of 0.5 turns by H alone. At d = 10, black and white turn by 1800 degrees,
            // five full circles, in opposite directions.
            const MP_RGBf e = hsvRef(c, H + (l - 0.5f) * d * 360.0f, ds, 0.001f);
            // The curve is read at the pixel's luma; 1 takes the full effect and 0 keeps the
            // source.
            const float m = mask[static_cast<int>(l * 65535.0f)];
            put(out, w, x, y, {e.r * m + c.r * (1 - m), e.g * m + c.g * (1 - m), e.b * m + c.b * (1 - m)});
        }
    return out;
}

TEST(Psycho, MatchesTheRulesIncludingGreysBlackAndTheFullTurn)
{
    const int w = 26, h = 18;
    Picture src = optest::randomPicture(w, h, 29);
    const uint16_t special[][3] = {{0, 0, 0}, {30000, 30000, 30000}, {65535, 65535, 65535},
                                   {65535, 0, 1},     // hue just below 360 degrees
                                   {65535, 0, 65534}}; // magenta side
    // The special colours replace the first five pixels of row 0; black lands on pixel 0, which
    // the last check of the test reads.
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < 3; ++c)
            src[3 * k + c] = special[k][c];
    struct Rows {
        float hue, sat, dist;
    } cases[] = {{0.5f, 0.5f, 0.0f}, {0.8f, 0.7f, 0.3f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.5f}};
    for (const Rows& r : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = r.hue;
        p.p[1][0] = r.sat;
        p.p[2][0] = r.dist;
        optest::setCurve(p, 3, {0.0f, 0.5f, 1.0f, 1.0f, 0.7f, 0.4f});
        p.p[4][1] = 100.0f;
        SCOPED_TRACE(r.hue);
        const Picture got = runWith("MP_calcPixelPsycho", w, h, src, p);
        expectSame(got, psychoReference(src, w, h, p), w);
        EXPECT_EQ(got[0], 0); // black stays black
    }
}

TEST(HueLooks, LayerRowsBlendOverTheSource)
{
    const int w = 24, h = 16;
    const Picture src = optest::randomPicture(w, h, 31);
    MP_Params p = baseParams();
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.2f;
    optest::setFlatCurve(p, 3, 0.8f);
    p.p[4][1] = 100.0f;
    const Picture plain = psychoReference(src, w, h, p);
    // The reference reads neither row 4 nor row 5, so mode, opacity and geometry act only on the
    // engine's run and on the blend below.
    p.p[4][0] = 13.0f;
    p.p[4][1] = 80.0f;
    optest::setGeometry(p, 5);
    const std::vector<float> g = optest::geometryWeights(p, 5, w, h);
    Picture want(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wt = g[static_cast<size_t>(y) * w + x];
            const MP_RGBf s = px(src, w, x, y);
            // Outside the geometry the source must come through untouched, so the blend is skipped
            // at weight 0.
            put(want, w, x, y, wt > 0.0f ? optest::layered(s, px(plain, w, x, y), 13, 0.8f, wt) : s);
        }
    expectSame(runWith("MP_calcPixelPsycho", w, h, src, p), want, w, 1);
}

} // namespace
