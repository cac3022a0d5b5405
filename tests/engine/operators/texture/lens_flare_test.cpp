// Lens flare and lens glow against a straightforward computation of the element
// model: superellipse test, ray factor, the five profiles, clamped sums.

#include "tests/engine/operators/texture/tx_test_util.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

constexpr int kW = 48, kH = 32;

// t places an element on the line from the light (0) through the picture centre (1) and beyond.
// With the light at x = 36 in a 48 wide picture, t = 2 lands at 12. a is the radius as a share of
// the short side, before the size row scales it, and rho is the share of the brightness that the
// rays modulate.
struct El {
    float t, a;
    int type;
    float rho, r, g, b;
};
// reference() takes the first 20 entries by a literal count, so adding or removing a row means
// changing that count as well.
const El kFlare[] = {
    {-0.72f, 0.11f, 3, 0.5f, 0.12f, 0.12f, 0.26f}, {-0.55f, 0.04f, 2, 0.2f, 0.12f, 0.28f, 0.16f},
    {-0.3f, 0.15f, 1, 0.2f, 0.16f, 0.15f, 0.10f},  {0.0f, 2.0f, 2, 1.0f, 0.8f, 0.8f, 0.8f},
    {0.0f, 2.0f, 5, 0.0f, 0.8f, 0.8f, 0.8f},       {0.0f, 0.43f, 4, 0.3f, 0.08f, 0.04f, 0.04f},
    {0.55f, 0.1f, 3, 0.5f, 0.10f, 0.10f, 0.26f},   {0.6f, 0.2f, 3, 0.5f, 0.12f, 0.12f, 0.26f},
    {0.65f, 0.13f, 3, 0.5f, 0.15f, 0.20f, 0.25f},  {0.9f, 0.11f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.05f, 0.01f, 2, 0.2f, 0.10f, 0.30f, 0.10f},  {1.2f, 0.02f, 2, 0.2f, 0.10f, 0.20f, 0.10f},
    {1.38f, 0.12f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.53f, 0.17f, 3, 0.5f, 0.18f, 0.17f, 0.12f},
    {1.58f, 0.08f, 3, 0.5f, 0.18f, 0.17f, 0.12f},  {1.82f, 0.09f, 3, 0.5f, 0.08f, 0.14f, 0.06f},
    {1.85f, 0.04f, 2, 0.2f, 0.06f, 0.08f, 0.16f},  {2.3f, 0.28f, 3, 0.5f, 0.19f, 0.17f, 0.04f},
    {2.7f, 0.5f, 4, 0.3f, 0.10f, 0.10f, 0.10f},    {3.3f, 0.9f, 4, 0.3f, 0.09f, 0.05f, 0.03f},
};
// Both entries have t = 0, so the glow stays centred on the light wherever the picture centre is.
const El kGlow[] = {{0.0f, 2.0f, 2, 1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 2.0f, 5, 0.0f, 1.0f, 1.0f, 1.0f}};

MP_Params flareParams(float I, float Z, float form, float rays, float k, float px, float py, float r, float g, float b)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = I;
    p.p[1][0] = Z;
    p.p[2][0] = form;
    p.p[3][0] = rays;
    p.p[4][0] = k;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][2] = r;
    p.p[6][3] = g;
    p.p[6][4] = b;
    p.p[7][1] = 100.0f;
    return p;
}

// Rises from 0 to 1 at u = 0.9, then drops back to 0 at u = 1, so u = 0.95 gives 0.5. Callers pass
// one minus the falloff, which puts the bright ring near the rim.
float ringProfile(float u) { return u < 0.9f ? u / 0.9f : 1.0f - 10.0f * (u - 0.9f); }

Picture reference(const Picture& src, const MP_Params& p, bool glow)
{
    const float I = glow ? p.p[0][0] : 2.0f * p.p[0][0];
    // The exponent of the superellipse: form 0.5 gives 2, a circle, form 0 gives 0.4 and form 1
    // gives 3.6.
    const float e = (0.5f + 0.8f * (p.p[2][0] - 0.5f)) * 4.0f;
    // The flare rounds down to a whole ray count, 0.15 giving int(7.52) + 3 = 10, so the sine
    // meets itself where atan2 jumps from pi to -pi. The glow keeps the fraction, 0.2 giving 12.4.
    const float r = glow ? 3.0f + 47.0f * p.p[3][0] : static_cast<float>(static_cast<int>(47.0f * (p.p[3][0] + 0.01f)) + 3);
    // The small offset keeps the length above zero for a black colour, so the division below stays
    // defined.
    float n[3] = {p.p[6][2] + 0.001f, p.p[6][3] + 0.001f, p.p[6][4] + 0.001f};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& v : n)
        v /= len;
    Picture out(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint16_t* px = optest::at(src, kW, x, y);
            float c[3] = {optest::unit(px[0]), optest::unit(px[1]), optest::unit(px[2])};
            for (const El& el : glow ? std::vector<El>(kGlow, kGlow + 2) : std::vector<El>(kFlare, kFlare + 20)) {
                const float cx = el.t * (kW / 2.0f - kW * p.p[5][0]) + kW * p.p[5][0];
                const float cy = el.t * (kH / 2.0f - kH * p.p[5][1]) + kH * p.p[5][1];
                // The radius in pixels: a = 2 at size 0.5 gives 2 * 32 * 0.5 = 32.
                const float s = el.a * std::min<float>(kW, kH) * p.p[1][0];
                const float se = std::pow(s, e);
                const float dy = cy - y, dx = cx - x;
                const float d = std::pow(std::fabs(dy), e) + std::pow(std::fabs(dx), e);
                // Written as a negated test so that a zero radius, or a NaN, also skips the
                // element before d is divided by se.
                if (!(d < se))
                    continue;
                // With k up to 1 this factor stays at or above 0, which the fractional power of
                // type 3 needs. Above 1 it can go negative, as in the glow case with 2.5, but the
                // glow has just types 2 and 5, whose even powers accept that.
                const float A = el.rho * (0.5f + 0.5f * p.p[4][0] * std::sin(r * std::atan2(dy, dx))) + (1.0f - el.rho);
                const float v = (1.0f - std::sqrt(d / se)) * A;
                float f = 0;
                if (el.type == 1)
                    f = ringProfile(1.0f - v);
                else if (el.type == 2)
                    f = v * v;
                else if (el.type == 3)
                    f = ringProfile(1.0f - std::pow(v * v * v, 0.25f));
                else if (el.type == 4) {
                    // A thin band at the rim: nothing below u = 0.9, the peak at 0.95 and 0 again
                    // at 1.
                    const float u = 1.0f - v;
                    if (u < 0.9f)
                        continue;
                    f = u < 0.95f ? 20.0f * (u - 0.9f) : 1.0f - 20.0f * (u - 0.95f);
                } else
                    f = v * v * v * v;
                const float col[3] = {el.r * n[0] * I, el.g * n[1] * I, el.b * n[2] * I};
                for (int ch = 0; ch < 3; ++ch)
                    c[ch] += f * col[ch];
            }
            // Clamping waits until the contributions of all elements are summed; clamping after
            // each one could change the result.
            for (int ch = 0; ch < 3; ++ch)
                out[(static_cast<size_t>(y) * kW + x) * 3 + ch] = optest::to16(std::clamp(c[ch], 0.0f, 1.0f));
        }
    return out;
}

TEST(LensFlare, ElementsFollowTheModelExactly)
{
    const Picture src = optest::randomPicture(kW, kH, 111, 0, 40000);
    struct Case {
        const char* what;
        const char* kernel;
        bool glow;
        MP_Params p;
    } cases[] = {
        {"flare defaults", "MP_calcPixelLensFlare", false, flareParams(0.6f, 0.5f, 0.5f, 0.15f, 0.3f, 0.75f, 0.35f, 1, 1, 1)},
        {"flare diamonds, 50 rays", "MP_calcPixelLensFlare", false, flareParams(0.8f, 0.3f, 0.0f, 1.0f, 1.0f, 0.2f, 0.8f, 1, 0.5f, 0.2f)},
        {"flare rectangles from the centre", "MP_calcPixelLensFlare", false, flareParams(0.5f, 0.4f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.3f, 0.6f, 1)},
        {"glow defaults (12.4 rays)", "MP_calcPixelLensGlow", true, flareParams(0.6f, 0.5f, 0.5f, 0.2f, 0.3f, 0.5f, 0.5f, 0.9f, 0.9f, 0.7f)},
        {"glow strong rays beyond 1", "MP_calcPixelLensGlow", true, flareParams(1.0f, 0.2f, 0.3f, 0.7f, 2.5f, 0.3f, 0.6f, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture want = reference(src, c.p, c.glow);
        // Guards against a reference that draws nothing, which a kernel that merely copies would
        // also match.
        EXPECT_NE(want, src);
        EXPECT_EQ(optest::run(c.kernel, kW, kH, src, c.p), want);
        EXPECT_EQ(runInPlace(c.kernel, kW, kH, src, c.p), want);
    }
    // Intensity 0 adds nothing.
    for (const char* k : {"MP_calcPixelLensFlare", "MP_calcPixelLensGlow"})
        EXPECT_LE(optest::maxDiff(optest::run(k, kW, kH, src, flareParams(0.0f, 0.5f, 0.5f, 0.2f, 0.3f, 0.5f, 0.5f, 1, 1, 1)), src), 1);
}

TEST(LensFlare, LayeredBlendUsesTheSavedSource)
{
    const Picture src = optest::randomPicture(kW, kH, 112);
    MP_Params p = flareParams(0.7f, 0.5f, 0.5f, 0.3f, 0.5f, 0.6f, 0.4f, 1, 1, 1);
    p.p[7][0] = 11;
    p.p[7][1] = 65;
    optest::setGeometry(p, 8);
    // Drawn from parameters without the blend and geometry rows, because layerOver applies those
    // once afterwards. The picture is already rounded to 16 bits at that point, hence the
    // tolerance of one step.
    const Picture drawn = reference(src, flareParams(0.7f, 0.5f, 0.5f, 0.3f, 0.5f, 0.6f, 0.4f, 1, 1, 1), false);
    const Picture want = layerOver(src, drawn, p, 7, 8, kW, kH);
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelLensFlare", kW, kH, src, p), want), 1);
    EXPECT_LE(optest::maxDiff(runInPlace("MP_calcPixelLensFlare", kW, kH, src, p), want), 1);
}

TEST(LensFlare, WildRowsStayDefined)
{
    const Picture src = optest::randomPicture(kW, kH, 113);
    for (float v : {-2.0f, 4.0f, 1e6f})
        for (const char* k : {"MP_calcPixelLensFlare", "MP_calcPixelLensGlow"}) {
            // Just the status is checked here; the pixels for such values are not specified by
            // this test.
            Picture dst(src.size());
            EXPECT_EQ(runInto(k, kW, kH, src, dst, flareParams(v, v, v, v, v, v, -v, v, v, v)), MP_SUCCESS) << k << v;
        }
}

} // namespace
