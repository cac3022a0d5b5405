// Worked numbers of the colour grading operators: single pixels and small pictures
// whose results follow from the rules by hand, neutral settings, and the cases the
// rules single out.

#include "tests/engine/operators/colorgrade/colorgrade_operators_ref.h"
#include "tests/engine/operators/operators_fixture.h"

#include "engine/operators/colorgrade/colorgrade_fronts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

using namespace cgref;
using Px = std::array<uint16_t, 3>;

Picture onePixel(Px v, int copies = 1)
{
    Picture p{copies, 1, {}};
    for (int i = 0; i < copies; ++i)
        p.px.insert(p.px.end(), v.begin(), v.end());
    return p;
}

Px runPixel(const char* kernel, Px v, const MP_Params& params)
{
    const Picture out = run(kernel, onePixel(v), params);
    return {out.px[0], out.px[1], out.px[2]};
}

int worstDifference(const Picture& a, const Picture& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        worst = std::max(worst, std::abs(int(a.px[i]) - int(b.px[i])));
    return worst;
}

// The engine's 16-bit round trip: v read with the single-precision 1/65535 and
// written back truncated.
uint16_t roundTrip(uint16_t v) { return to16(v * k); }

class ColourGradeWorked : public ::testing::Test {
protected:
    void SetUp() override { MP_UI_SetLuminancePerPixel(0); }
    MP_Params params(int comboRow) const
    {
        MP_Params p = baseParams();
        p.p[comboRow][1] = 100.0f;
        return p;
    }
};

TEST_F(ColourGradeWorked, GreyscaleWeighsThePixelByItsHueBands)
{
    MP_Params p = params(6);
    for (int r = 0; r < 6; ++r)
        p.p[r][0] = 0.5f;
    // Weight 1 everywhere: the channel mean (times 0.3333).
    const Px mean = runPixel("MP_calcPixelGreyscale", {30000, 20000, 10000}, p);
    EXPECT_NEAR(mean[0], 19998, 1);
    EXPECT_EQ(mean[0], mean[1]);
    EXPECT_EQ(mean[1], mean[2]);
    EXPECT_EQ(runPixel("MP_calcPixelGreyscale", {0, 0, 0}, p), (Px{0, 0, 0}));
    // Pure red, red at 200 %: twice its mean 21842.8; at 0 % black.
    p.p[0][0] = 1.0f;
    EXPECT_EQ(runPixel("MP_calcPixelGreyscale", {65535, 0, 0}, p), (Px{43685, 43685, 43685}));
    p.p[0][0] = 0.0f;
    EXPECT_EQ(runPixel("MP_calcPixelGreyscale", {65535, 0, 0}, p), (Px{0, 0, 0}));
    // Hue exactly 60 (yellow) belongs to the yellow band: red has no share in it.
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    EXPECT_EQ(runPixel("MP_calcPixelGreyscale", {65535, 65535, 0}, p), (Px{0, 0, 0}));
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.75f; // weight 1.5: 1.5 * 43685.6
    EXPECT_EQ(runPixel("MP_calcPixelGreyscale", {65535, 65535, 0}, p), (Px{65528, 65528, 65528}));
}

TEST_F(ColourGradeWorked, ColourFilterCases)
{
    const Picture in = randomPicture(31, 17, 5);
    MP_Params p = params(3);
    // Intensity 0: the neutral grey filter gives the picture back within one step.
    p.p[0][0] = 0.37f;
    EXPECT_LE(worstDifference(run("MP_calcPixelColorFilter", in, p), in), 1);
    // Hue positions 0 and 1 are both red.
    p.p[1][0] = 0.3f;
    p.p[0][0] = 0.0f;
    const Picture red0 = run("MP_calcPixelColorFilter", in, p);
    p.p[0][0] = 1.0f;
    EXPECT_EQ(run("MP_calcPixelColorFilter", in, p).px, red0.px);
    float f[3];
    MP_calcColorFilterFactors(6.0f, 1.0f, f);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], 0.1f);
    // A position below the ring's start wraps around (-1 is magenta's place).
    MP_calcColorFilterFactors(-1.0f, 1.0f, f);
    EXPECT_FLOAT_EQ(f[0], 1.0f);
    EXPECT_FLOAT_EQ(f[1], 0.1f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
    // Black stays black.
    EXPECT_EQ(runPixel("MP_calcPixelColorFilter", {0, 0, 0}, p), (Px{0, 0, 0}));
    // Decolouring 100 %: grey at the filtered brightness.
    p.p[2][0] = 1.0f;
    const Picture grey = run("MP_calcPixelColorFilter", in, p);
    for (size_t i = 0; i < grey.px.size(); i += 3) {
        EXPECT_EQ(grey.px[i], grey.px[i + 1]);
        EXPECT_EQ(grey.px[i], grey.px[i + 2]);
    }
    // Intensity 500 % (s = 4): a cyan pixel through the red filter has a negative
    // brightness: every channel 0.
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.0f;
    EXPECT_EQ(runPixel("MP_calcPixelColorFilter", {0, 65535, 65535}, p), (Px{0, 0, 0}));
}

TEST_F(ColourGradeWorked, ColourIntensityShiftsEveryChannelAwayFromZero)
{
    for (float maskLevel : {1.0f, 0.0f}) {
        MP_Params p = params(2);
        p.p[0][0] = 0.8f;
        setCurve(p, 1, {maskLevel, maskLevel, maskLevel, maskLevel, maskLevel, maskLevel});
        const std::pair<uint16_t, uint16_t> grey[] = {{0, 65}, {100, 165}, {32768, 32800}, {65534, 65534}, {65535, 65535}};
        for (auto [in, out] : grey)
            EXPECT_EQ(runPixel("MP_calcPixelColorIntensity", {in, in, in}, p), (Px{out, out, out}))
                << "grey " << in << " mask " << maskLevel;
    }
    // Strength 0: grey where the mask is 1 (each channel the mean of the shifted ones).
    MP_Params p = params(2);
    setCurve(p, 1, {1, 1, 1, 1, 1, 1});
    const Px g = runPixel("MP_calcPixelColorIntensity", {60000, 30000, 3000}, p);
    EXPECT_LE(std::abs(int(g[0]) - int(g[1])), 1);
    EXPECT_LE(std::abs(int(g[1]) - int(g[2])), 1);
    EXPECT_NEAR(g[0], (60000 + 30000 + 3000) / 3 * 0.999 + 65.5, 2);
    // A mask of 0 leaves only the shift.
    setCurve(p, 1, {0, 0, 0, 0, 0, 0});
    p.p[0][0] = 1.0f;
    EXPECT_EQ(runPixel("MP_calcPixelColorIntensity", {60000, 30000, 3000}, p),
              (Px{to16(60000 * k * 0.999f + 0.001f), to16(30000 * k * 0.999f + 0.001f), to16(3000 * k * 0.999f + 0.001f)}));
}

TEST_F(ColourGradeWorked, BlendBackAtItsEnds)
{
    const Picture org = randomPicture(29, 13, 11);
    const Picture cur = randomPicture(29, 13, 12);
    auto blend = [&](float slider, std::initializer_list<float> mask, const Picture& source) {
        MP_Params p = params(2);
        p.p[0][0] = slider;
        setCurve(p, 1, mask);
        Picture out = cur;
        EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelOriginalBlend", cur.w, cur.h, source.px.data(), out.px.data(), 6, 6, &p,
                                   -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        return out;
    };
    // The catalogue default (k = 0) leaves the picture unchanged, whatever the mask.
    EXPECT_EQ(blend(0.5f, {1, 1, 1, 1, 1, 1}, org).px, cur.px);
    EXPECT_EQ(blend(0.5f, {0.1f, 0.7f, 0.3f, 0.9f, 0.5f, 0.2f}, org).px, cur.px);
    // k = 1 with a mask of 1: the picture before the chain comes back.
    EXPECT_EQ(blend(1.0f, {1, 1, 1, 1, 1, 1}, org).px, org.px);
    // k = -1: differences to the picture before the chain are doubled.
    const Picture away = blend(0.0f, {1, 1, 1, 1, 1, 1}, org);
    for (size_t i = 0; i < away.px.size(); ++i) {
        const int want = std::clamp(2 * int(cur.px[i]) - int(org.px[i]), 0, 65535);
        ASSERT_LE(std::abs(int(away.px[i]) - want), 1) << i;
    }
    // Source and destination the same picture: unchanged.
    EXPECT_EQ(blend(0.9f, {1, 1, 1, 1, 1, 1}, cur).px, cur.px);
    // A mask that is 0 for dark luminances returns only the bright areas.
    const Picture bright = blend(1.0f, {0, 0, 0, 1, 1, 1}, org);
    const Px black = {bright.px[0], bright.px[1], bright.px[2]}; // the first pixel is black in 'cur'
    EXPECT_EQ(black, (Px{0, 0, 0}));
}

TEST_F(ColourGradeWorked, ColourMixCases)
{
    MP_Params p = params(2);
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.7f;
    p.p[1][4] = 0.3f;
    // Strength 0: each value comes back as the engine's 16-bit round trip gives it.
    const Picture in = randomPicture(23, 11, 2);
    const Picture same = run("MP_calcPixelColorMix", in, p);
    for (size_t i = 0; i < in.px.size(); ++i)
        ASSERT_EQ(same.px[i], roundTrip(in.px[i]));
    p.p[0][0] = 1.0f;
    EXPECT_EQ(runPixel("MP_calcPixelColorMix", {0, 0, 0}, p), (Px{0, 0, 0}));
    // White at full strength, default tint, equal luminance weights.
    p.lumr = p.lumg = p.lumb = 1.0f / 3.0f;
    EXPECT_EQ(runPixel("MP_calcPixelColorMix", {65535, 65535, 65535}, p), (Px{65535, 65535, 43808}));
}

TEST_F(ColourGradeWorked, HueBandCases)
{
    MP_Params p = params(6);
    for (int r = 0; r < 6; ++r)
        p.p[r][0] = 0.5f;
    p.p[0][0] = 0.8333333f; // red turned by +120 degrees
    EXPECT_EQ(runPixel("MP_calcPixelHueShift", {65535, 0, 0}, p), (Px{0, 65535, 0}));
    EXPECT_EQ(runPixel("MP_calcPixelHueShift", {0, 0, 0}, p), (Px{0, 0, 0}));
    EXPECT_EQ(runPixel("MP_calcPixelHueExpose", {0, 0, 0}, p), (Px{0, 0, 0}));
    // HueExpose: a saturated band centre at +100 % doubles (and clips), at -100 % goes black.
    p.p[0][0] = 1.0f;
    EXPECT_EQ(runPixel("MP_calcPixelHueExpose", {65535, 0, 0}, p), (Px{65535, 0, 0}));
    EXPECT_EQ(runPixel("MP_calcPixelHueExpose", {30000, 0, 0}, p)[0], to16(30000 * k * (2.0f * (30000 * k * 0.299f) / (30000 * k * 0.299f + 0.001f))));
    p.p[0][0] = 0.0f;
    EXPECT_EQ(runPixel("MP_calcPixelHueExpose", {30000, 0, 0}, p), (Px{0, 0, 0}));
}

TEST_F(ColourGradeWorked, PercentilePointsFromTheHistogram)
{
    // 100 greys 600 apart: the median is the 50th, the white point the brightest.
    Picture ramp{10, 10, {}};
    for (int i = 0; i < 100; ++i)
        for (int c = 0; c < 3; ++c)
            ramp.px.push_back(static_cast<uint16_t>(600 * (99 - i)));
    MP_Params p = params(3);
    p.p[1][0] = 0.5f;
    p.p[2][0] = 1.0f;
    const int wsum = int(p.lumr * 16383.0f) + int(p.lumg * 16383.0f) + int(p.lumb * 16383.0f);
    auto index = [&](int g) { return (g * wsum) >> 14; };
    const MP_PercentilePoints pts = MP_calcPercentilePoints(ramp.px.data(), 10, 10, p, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(pts.black, 0.0f);
    EXPECT_EQ(pts.mid, index(600 * 49) / 65536.0f);
    EXPECT_EQ(pts.white, index(600 * 99) / 65536.0f);
    // Fractions above 1 find no index.
    EXPECT_EQ(MP_calcPercentilePoints(ramp.px.data(), 10, 10, p, 0.0f, 0.5f, 1.5f).white, -1.0f / 65536.0f);
    // The pixel at the mid point comes out near half scale, the brightest near full.
    const Picture out = run("MP_calcPixelpercentbwpoint", ramp, p);
    EXPECT_NEAR(out.px[3 * 50], 32768, 200); // grey 600 * 49
    EXPECT_NEAR(out.px[0], 65535 * (600 * 99 * k) / (600 * 99 * k + 0.001f), 2);
    // A flat grey picture comes out near white.
    const Picture flat = run("MP_calcPixelpercentbwpoint", onePixel({30000, 30000, 30000}, 12), p);
    for (uint16_t v : flat.px)
        EXPECT_GT(v, 65000);
    // Shadows at 1: the black point at the 33rd percentile blackens about a third.
    p.p[0][0] = 1.0f;
    const Picture in = randomPicture(60, 50, 19);
    const Picture dark = run("MP_calcPixelpercentbwpoint", in, p);
    int black = 0;
    for (size_t i = 0; i < dark.px.size(); i += 3)
        black += dark.px[i] == 0 && dark.px[i + 1] == 0 && dark.px[i + 2] == 0;
    EXPECT_NEAR(black / 3000.0, 0.33, 0.01);
}

TEST_F(ColourGradeWorked, LightShadowCases)
{
    MP_Params p = params(4);
    p.p[0][0] = 1.0f;
    p.p[2][0] = p.p[3][0] = 0.5f;
    // Defaults are not an identity: black gains 0.5 * 0.001 = 0.0005 (32 steps).
    EXPECT_EQ(runPixel("MP_calcPixelLightShadow", {0, 0, 0}, p), (Px{32, 32, 32}));
    // Shadow cut at 0.5: a pixel of luminance 0.25 is black before the curves, then
    // gets (1 - 0.25) * 0.5 * 0.001 = 0.000375.
    p.p[1][0] = 1.0f;
    const uint16_t quarter = 16384;
    const float L = quarter * k * (p.lumr + p.lumg + p.lumb);
    const uint16_t lifted = to16((1.0f - L) * 0.5f * static_cast<float>(std::pow(0.001, 1.0)));
    EXPECT_EQ(runPixel("MP_calcPixelLightShadow", {quarter, quarter, quarter}, p), (Px{lifted, lifted, lifted}));
    EXPECT_EQ(lifted, 24);
    // Light cut at 0.5: white is scaled down to luminance 0.5.
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.0f;
    const Px white = runPixel("MP_calcPixelLightShadow", {65535, 65535, 65535}, p);
    EXPECT_NEAR(white[0], 32767, 1);
    EXPECT_EQ(white[0], white[2]);
}

TEST_F(ColourGradeWorked, ColourOfLightsAndShadowsCases)
{
    for (float v : {0.0f, 0.3f, 1.0f}) {
        MP_Params p = params(2);
        p.p[0][0] = v;
        p.p[1][0] = 1.0f - v;
        for (uint16_t g : {uint16_t(1000), uint16_t(20000), uint16_t(50000)}) {
            const Px out = runPixel("MP_calcPixelColorLightShadow", {g, g, g}, p);
            for (uint16_t c : out)
                EXPECT_LE(std::abs(int(c) - int(g)), 1) << "grey " << g << " slider " << v;
        }
        EXPECT_EQ(runPixel("MP_calcPixelColorLightShadow", {0, 0, 0}, p), (Px{0, 0, 0}));
    }
    // Luminance index 32767 takes the lights branch with a strength of about
    // -0.000015: the pixel stays practically unchanged even with a strong curve.
    MP_Params p = params(2);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
    p.lumr = 1.0f;
    p.lumg = p.lumb = 0.0f;
    const Px at = runPixel("MP_calcPixelColorLightShadow", {32767, 60000, 1000}, p);
    EXPECT_LE(std::abs(int(at[0]) - 32767), 1);
    EXPECT_LE(std::abs(int(at[1]) - 60000), 2);
    const Px below = runPixel("MP_calcPixelColorLightShadow", {32766, 60000, 1000}, p);
    EXPECT_LE(std::abs(int(below[1]) - 60000), 4);
}

TEST_F(ColourGradeWorked, WhiteBalanceFactors)
{
    MP_Params p = params(1);
    p.p[0][2] = 0.9f;
    p.p[0][3] = 0.8f;
    p.p[0][4] = 0.7f;
    const Px out = runPixel("MP_calcPixelWhitebalance", {40000, 40000, 40000}, p);
    EXPECT_NEAR(out[0], 40000 * 0.81, 2); // damped
    EXPECT_NEAR(out[1], 40000, 2);        // kept
    EXPECT_NEAR(out[2], 40000 * 1.21, 2); // lifted
    EXPECT_EQ(runPixel("MP_calcPixelWhitebalance", {60000, 60000, 60000}, p)[2], 65535);
    // Black chosen colour: every factor 1 (the round trip only).
    p.p[0][2] = p.p[0][3] = p.p[0][4] = 0.0f;
    EXPECT_EQ(runPixel("MP_calcPixelWhitebalance", {40001, 123, 65535}, p),
              (Px{roundTrip(40001), roundTrip(123), roundTrip(65535)}));
    // White: 0.99999^2 darkens very slightly.
    p.p[0][2] = p.p[0][3] = p.p[0][4] = 1.0f;
    EXPECT_EQ(runPixel("MP_calcPixelWhitebalance", {65535, 65535, 65535}, p)[0], 65533);
}

TEST_F(ColourGradeWorked, BleachBypassCases)
{
    const Picture in = randomPicture(27, 19, 23);
    MP_Params p = params(3);
    setCurve(p, 2, {1, 1, 1, 1, 1, 1});
    // Strength 0 and no decolouring with a mask of 1: the picture within one step.
    EXPECT_LE(worstDifference(run("MP_calcPixelBleachBypass", in, p), in), 1);
    // Decolouring 100 %: every channel the curved luminance.
    p.p[0][0] = 0.25f;
    p.p[1][0] = 1.0f;
    const Picture grey = run("MP_calcPixelBleachBypass", in, p);
    for (size_t i = 0; i < grey.px.size(); i += 3) {
        EXPECT_LE(std::abs(int(grey.px[i]) - int(grey.px[i + 1])), 1);
        EXPECT_LE(std::abs(int(grey.px[i]) - int(grey.px[i + 2])), 1);
    }
    EXPECT_EQ(runPixel("MP_calcPixelBleachBypass", {0, 0, 0}, p), (Px{0, 0, 0}));
    // Strength 0: the tone curve is the diagonal through (0, 0), so the gain of the
    // darkest pixels is 1 as well (no lift of the shadows).
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.0f;
    EXPECT_EQ(runPixel("MP_calcPixelBleachBypass", {3, 2, 1}, p), (Px{3, 2, 1}));
    // The default curve's points.
    EXPECT_NEAR(MP_powf(0.2f, 1.25f), 0.1337f, 0.0001f);
    EXPECT_NEAR(MP_powf(0.4f, 1.25f), 0.3181f, 0.0001f);
}

TEST_F(ColourGradeWorked, EmptyAndMissingPictures)
{
    const char* kernels[] = {"MP_calcPixelGreyscale",       "MP_calcPixelColorFilter",   "MP_calcPixelWhitebalance",
                             "MP_calcPixelColorIntensity",  "MP_calcPixelColorMix",      "MP_calcPixelOriginalBlend",
                             "MP_calcPixelBleachBypass",    "MP_calcPixelHueShift",      "MP_calcPixelHueExpose",
                             "MP_calcPixelpercentbwpoint",  "MP_calcPixelLightShadow",   "MP_calcPixelColorLightShadow"};
    uint16_t pixel[3] = {1, 2, 3};
    for (const char* name : kernels) {
        EXPECT_EQ(MP_isKernelPlaceholder(name), 0) << name;
        MP_Params p = baseParams();
        EXPECT_EQ(MP_calcKernelCPU(name, 0, 0, pixel, pixel, 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS) << name;
        EXPECT_EQ(MP_calcKernelCPU(name, 0, 5, pixel, pixel, 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS) << name;
        EXPECT_EQ(pixel[0], 1);
        EXPECT_EQ(MP_calcKernelCPU(name, 1, 1, nullptr, pixel, 6, 6, &p, -1, 0.0f, 1.0f), MP_ZEROPOINTER) << name;
    }
}

} // namespace
