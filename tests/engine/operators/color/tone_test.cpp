// The point operators of the colour family against computations written from their
// rules: colour temperature and time of day in fixed point, brightness/contrast/
// gamma and hue/saturation/value in single precision, with their worked values,
// layer and geometry rows, and slider rows beyond their ends.

#include "tests/engine/operators/color/color_test_util.h"

#include <algorithm>

namespace {

using namespace colortest;

// ---------------------------------------------------------------- colour temperature and time of day
struct Light {
    // Luminance weights and the factors for red, green and blue in fixed point with 14 fraction
    // bits, so 16384 stands for 1.0. Products with them are shifted right by 14.
    int32_t wr, wg, wb, k[3];
};

// Turns a light's colour into a correction that works against it. Each factor is 1.0 plus the
// light's mean minus its own channel, so a channel stronger than the mean is lowered and a weaker
// one raised. A light of (1, 0.5, 0) has the mean 8192 and gives the factors 8192, 16384 and
// 24576: red halves, green stays, blue grows by half.
Light lightOf(const MP_Params& p, float kelvin)
{
    float rT, gT, bT;
    // The light's colour comes from the engine's own function, so this reference checks the
    // arithmetic built on that colour and not the colour itself.
    GetRGBFromTemperatur(kelvin, &rT, &gT, &bT);
    rT = clamp01(rT);
    gT = clamp01(gT);
    bT = clamp01(bT);
    Light l;
    l.wr = static_cast<int32_t>(p.lumr * 16384.0f);
    l.wg = static_cast<int32_t>(p.lumg * 16384.0f);
    l.wb = static_cast<int32_t>(p.lumb * 16384.0f);
    // The mean and each channel are cut to integers separately before the subtraction. Subtracting
    // in float and converting once can differ by one step, which the exact comparisons would
    // report. With the channels held to 0..1 the factors stay between 5461 and 27306, so none is
    // negative.
    const int32_t A = static_cast<int32_t>(16384.0f * ((rT + gT + bT) / 3.0f));
    const float t[3] = {rT, gT, bT};
    for (int c = 0; c < 3; ++c)
        l.k[c] = A - static_cast<int32_t>(16384.0f * t[c]) + 16384;
    return l;
}

// Applies a 14-bit factor and saturates to the 16-bit range. With k = 24576, 40000 becomes 60000,
// while 50000 would become 75000 and is held at 65535.
int scaled(int v, int32_t k)
{
    const int64_t n = (static_cast<int64_t>(v) * k) >> 14;
    return static_cast<int>(std::clamp<int64_t>(n, 0, 65535));
}

// Samples the mask curve of a parameter row at all 65536 luminance values and cuts it to 15-bit
// weights, 1.0 becoming 32767. The integer mixes use m and 32767 - m as the two shares.
std::vector<int32_t> maskInts(const MP_Params& p, int row)
{
    const std::vector<float> curve = curveTable(p, row);
    std::vector<int32_t> m(65536);
    for (int i = 0; i < 65536; ++i)
        m[i] = static_cast<int32_t>(curve[i] * 32767.0f);
    return m;
}

// Expected picture of the temperature operator at full opacity, with the slider in row 0 and the
// mask curve in row 1. It corrects each channel by its factor and mixes the result with the source
// by the mask at the pixel's luminance.
Picture referenceTemperature(const MP_Params& p, const Picture& src)
{
    // Maps the slider 0..1 linearly to 1000..16500 K; 0.353851852 gives about 6485 K. The slider
    // is not clamped here, so values beyond the ends reach the light function as they are.
    const Light l = lightOf(p, p.p[0][0] * 15500.0f + 1000.0f);
    const std::vector<int32_t> mask = maskInts(p, 1);
    Picture out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        // Luminance is taken from the source pixel, before any correction, so the mask does not
        // depend on the light.
        const int64_t lum = (int64_t{src[i]} * l.wr + int64_t{src[i + 1]} * l.wg + int64_t{src[i + 2]} * l.wb) >> 14;
        // Truncated weights can still add up to more than 1.0 for other parameters, so the index
        // is held to the last entry of the table.
        const int m = mask[std::min<int64_t>(lum, 65535)];
        // The corrected channel saturates inside scaled before the mix, not after it. The two
        // shares add up to 32767 while the shift divides by 32768, so even a full mask loses a
        // little.
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<uint16_t>(((32767 - m) * int64_t{src[i + c]} + int64_t{m} * scaled(src[i + c], l.k[c])) >> 15);
    }
    return out;
}

class ColorTemperature : public ::testing::TestWithParam<float> {};

// Compares whole pictures for equality with no tolerance, so any change in truncation or in the
// order of the integer steps fails. The rising curve makes the mask vary with luminance, and mode
// 0 at 100 % leaves out blending.
TEST_P(ColorTemperature, MatchesTheFixedPointRule)
{
    const int w = 29, h = 19;
    const Picture src = picture(w, h, 3);
    MP_Params p = baseParams();
    p.p[0][0] = GetParam();
    setRisingCurve(p, 1);
    setCombo(p, 2, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelColorTemperature", w, h, src.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out, referenceTemperature(p, src));
}

// The last three values lie outside the slider's range: -0.5 stands for -6750 K, 4.0 for 63000 K,
// and the third is not a number. The operator has to agree with the reference there too.
INSTANTIATE_TEST_SUITE_P(Sliders, ColorTemperature,
                         ::testing::Values(0.0f, 0.2f, 0.353851852f, 0.7f, 1.0f, -0.5f, 4.0f, std::nanf("")));

TEST(ColorTemperatureValues, FifteenBitMixOfTheUnchangedChannel)
{
    // Where the correction leaves a channel (a factor of 16384, or a mask of 0) the
    // 15-bit mix turns v into (32767 v) >> 15: 65535 becomes 65533, 32768 becomes
    // 32767, 1 becomes 0, whatever the light.
    const Picture src = {65535, 32768, 1, 1, 65535, 32768, 0, 100, 40000};
    MP_Params p = baseParams();
    setFlatCurve(p, 1, 0.0f);
    setCombo(p, 2, 0, 100);
    // The three sliders give quite different lights, yet one expected picture serves them all,
    // because a mask of 0 gives the corrected channel no share.
    for (float slider : {0.0f, 0.353851852f, 1.0f}) {
        p.p[0][0] = slider;
        Picture out(src.size());
        ASSERT_EQ(run("MP_calcPixelColorTemperature", 3, 1, src.data(), out.data(), p), MP_SUCCESS);
        // For 40000 the exact quotient is 39998.78, and for 100 it is 99.997. Both are cut, not
        // rounded, which gives 39998 and 99.
        const Picture expected = {65533, 32767, 0, 0, 65533, 32767, 0, 99, 39998};
        EXPECT_EQ(out, expected) << slider;
    }
}

TEST(ColorTemperatureValues, WarmLightCoolsAndColdLightWarms)
{
    const int w = 1, h = 1;
    const Picture grey = {30000, 30000, 30000};
    MP_Params p = baseParams();
    // A full mask makes the corrected value the whole result, so the direction of the correction
    // shows directly in the output.
    setFlatCurve(p, 1, 1.0f);
    setCombo(p, 2, 0, 100);
    Picture out(3);
    p.p[0][0] = 0.0f; // 1000 K, reddish light: red lowered, blue raised
    ASSERT_EQ(run("MP_calcPixelColorTemperature", w, h, grey.data(), out.data(), p), MP_SUCCESS);
    EXPECT_LT(out[0], 30000);
    EXPECT_GT(out[2], 30000);
    p.p[0][0] = 1.0f; // 16500 K, bluish light: the reverse
    ASSERT_EQ(run("MP_calcPixelColorTemperature", w, h, grey.data(), out.data(), p), MP_SUCCESS);
    EXPECT_GT(out[0], 30000);
    EXPECT_LT(out[2], 30000);
    // Raised channels saturate before the mix: 65535 * (k > 16384) stays 65535 >> 15 of the mix.
    const Picture white = {65535, 65535, 65535};
    p.p[0][0] = 0.0f;
    ASSERT_EQ(run("MP_calcPixelColorTemperature", w, h, white.data(), out.data(), p), MP_SUCCESS);
    // Blue's factor is above 16384 here, so scaled holds it at 65535, and the full mask then gives
    // 32767 * 65535 >> 15 = 65533. A product that wrapped at 16 bits would come out dark instead.
    EXPECT_EQ(out[2], (32767 * 65535 >> 15));
}

// Checks the road with a blend mode, partial opacity and a geometry row. The expected effect is
// first stored as a 16-bit picture and only then blended, so the rounding of both stages has to
// match.
TEST(ColorTemperatureValues, LayeredRowsBlendTheIntegerResult)
{
    const int w = 31, h = 23;
    const Picture src = picture(w, h, 5);
    MP_Params p = baseParams();
    p.p[0][0] = 0.15f;
    setRisingCurve(p, 1);
    setCombo(p, 2, 9, 70); // screen at 70 %
    setGeometry(p, 3);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelColorTemperature", w, h, src.data(), out.data(), p), MP_SUCCESS);
    const Picture effect = referenceTemperature(p, src);
    // The reference blends with its own prepared copy of the parameters. The operator was given p
    // without this step, so p must not be prepared before the run.
    MP_Params prepared = p;
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, 3, &prepared), MP_SUCCESS);
    Picture ref(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            // The integer effect goes back to float through unit, the same reading that source
            // channels get. Passing an unrounded effect here would not match the operator's
            // output.
            const MP_RGBf e{unit(effect[i]), unit(effect[i + 1]), unit(effect[i + 2])};
            layeredWrite(prepared, 3, 9, p.p[2][1] * 0.01f, x, y, w, h, &src[i], e, &ref[i]);
        }
    EXPECT_EQ(out, ref);
}

// ---------------------------------------------------------------- time of day
TEST(Daytime, LightOfTheHour)
{
    struct Case {
        float slider, G, kelvin;
    };
    // Brightness exponents and temperatures of the hour tables (0:00, 11:59, 15:36, 5:59).
    const Case cases[] = {
        {0.0f, 3.980025f, 4875.0f},
        {1.0f, 3.980025f, 4875.0f},
        {0.5f, 0.99999f, 6484.0f},
        {0.65f, 1.25288f, 7540.0f},
        {0.25f, 1.43774f, 7664.0f},
    };
    for (const Case& c : cases) {
        float G, K;
        MP_calcDaytimeLight(c.slider, &G, &K);
        EXPECT_NEAR(G, c.G, 2e-5f) << c.slider;
        EXPECT_NEAR(K, c.kelvin, 8.0f) << c.slider;
    }
    // Sliders beyond their ends act as the ends (the hour tables have 25 entries).
    for (float s : {-3.0f, 1.0001f, 7.0f, std::nanf("")}) {
        // Low, high and not-a-number sliders can share one expected value because both ends of the
        // day have the same exponent, 3.980025.
        float G, K;
        MP_calcDaytimeLight(s, &G, &K);
        EXPECT_TRUE(std::isfinite(G) && std::isfinite(K)) << s;
        EXPECT_NEAR(G, 3.980025f, 2e-5f) << s;
    }
}

// Expected picture of the time of day operator. Each channel passes through an exposure power that
// depends on the picture's average, then the factor of the hour's light, then the hour's
// brightness power. The mask finally mixes this with the exposed channel, not with the source.
Picture referenceDaytime(const MP_Params& p, const Picture& src, int w, int h)
{
    float G, K;
    MP_calcDaytimeLight(p.p[0][0], &G, &K);
    const Light l = lightOf(p, K);
    // An average of 0.5 gives the exponent 1 and leaves the picture alone. An average of 0.2 gives
    // 0.49 and brightens it, 0.8 gives 1.51 and darkens it. Pictures with a side below 4 skip the
    // average and keep 1.
    float E = 1.0f;
    if (w >= 4 && h >= 4)
        E = (MP_UI_GetAverageLuminance(static_cast<float>(w), static_cast<float>(h), src.data()) - 0.5f) * 1.7f + 1.0f;
    const std::vector<int32_t> mask = maskInts(p, 1);
    Picture out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        int e[3];
        // The exposed values are cut to integers before the light is applied. They feed the
        // luminance, the factor and the mix alike, so all three must use these same rounded
        // numbers.
        for (int c = 0; c < 3; ++c)
            e[c] = static_cast<int>(std::pow(static_cast<float>(src[i + c]) / 65535.0f, E) * 65535.0f);
        const int64_t lum = (int64_t{e[0]} * l.wr + int64_t{e[1]} * l.wg + int64_t{e[2]} * l.wb) >> 14;
        const int m = mask[std::min<int64_t>(lum, 65535)];
        for (int c = 0; c < 3; ++c) {
            // Saturation comes before the power, so its base stays within 0..1. At midnight the
            // exponent 3.98 turns a value of 32768 into about 4150.
            const int n = scaled(e[c], l.k[c]);
            const int g = static_cast<int>(std::pow(static_cast<float>(n) / 65535.0f, G) * 65535.0f);
            // With m = 0 the result is the exposed channel times 32767 / 32768, so a mask of 0
            // does not give back the source unless the exposure exponent is 1.
            out[i + c] = static_cast<uint16_t>((int64_t{g} * m + int64_t{32767 - m} * e[c]) >> 15);
        }
    }
    return out;
}

class Daytime : public ::testing::TestWithParam<float> {};

TEST_P(Daytime, MatchesTheFixedPointRule)
{
    const int w = 27, h = 21;
    const Picture src = picture(w, h, 8);
    MP_Params p = baseParams();
    p.p[0][0] = GetParam();
    setRisingCurve(p, 1);
    setCombo(p, 2, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelDaytime", w, h, src.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out, referenceDaytime(p, src, w, h));
}

// 1.7 and -0.4 lie beyond the ends of the day. The reference hands them to the same light
// function, so only the handling inside the operator is compared.
INSTANTIATE_TEST_SUITE_P(Hours, Daytime, ::testing::Values(0.0f, 0.25f, 0.5f, 0.65f, 0.9f, 1.0f, 1.7f, -0.4f));

TEST(DaytimeValues, TinyPicturesKeepTheirExposureAndMiddleGreyIsTheIdentityCurve)
{
    // 3 x 3: no average, E = 1; the mask 0 leaves the exposed values, which are the source.
    const Picture src = picture(3, 3, 2);
    MP_Params p = baseParams();
    p.p[0][0] = 0.3f;
    setFlatCurve(p, 1, 0.0f);
    setCombo(p, 2, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelDaytime", 3, 3, src.data(), out.data(), p), MP_SUCCESS);
    // Dividing by 65535, raising to the power 1 and multiplying back can fall just short of the
    // integer and be cut one lower. This check therefore allows one step, while the next one
    // demands the exact reference.
    for (size_t i = 0; i < src.size(); ++i)
        EXPECT_LE(std::abs(int(out[i]) - int(src[i] * int64_t{32767} >> 15)), 1) << i;
    EXPECT_EQ(out, referenceDaytime(p, src, 3, 3));
}

// ---------------------------------------------------------------- brightness, contrast, gamma
struct BasicCase {
    // Raw slider positions, with 0.5 neutral for all three: no shift in brightness, a contrast
    // factor of 1 and an exponent of 1.
    float br, ct, gamma;
    int curve; // 0 flat 1, 1 flat 0, 2 rising
};

// Expected picture of brightness, contrast and gamma under a mask. The mask enters three times: it
// scales the brightness shift, mixes after contrast and mixes again after gamma. With m = 0.5, a
// shift of 0.4, neutral contrast and gamma, a channel of 0.3 goes to 0.5, then 0.4, and ends at
// 0.35.
Picture referenceBasic(const MP_Params& p, const Picture& src)
{
    const float br = (p.p[0][0] - 0.5f) * 2.0f;
    const float ct = p.p[1][0] * 2.0f;
    const float g0 = (1.0f - p.p[2][0]) * 1.99f + 0.005f;
    // Exponents above 1 are squared to widen the darkening side; the curve stays continuous
    // because 1 squared is 1. Slider 0 gives 1.995 * 1.995 = 3.98, slider 0.5 gives 1, and slider
    // 1 gives 0.005, which brightens strongly.
    const float g = g0 >= 1.0f ? g0 * g0 : g0;
    const std::vector<float> mask = curveTable(p, 3);
    Picture out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float c[3] = {unit(src[i]), unit(src[i + 1]), unit(src[i + 2])};
        const float L = c[0] * p.lumr + c[1] * p.lumg + c[2] * p.lumb;
        const float m = mask[index16(L)];
        for (int k = 0; k < 3; ++k) {
            // Contrast turns around 0.5 and acts on the value already shifted by brightness.
            // Swapping the two steps would multiply the shift by the contrast factor no longer and
            // change the picture.
            const float c1 = c[k] + m * br;
            const float c2 = clamp01(m * ((c1 - 0.5f) * ct + 0.5f) + (1.0f - m) * c[k]);
            // The gamma table's base: the entry's value read as a channel is read.
            const double base = unit(static_cast<uint16_t>(nearest16(c2)));
            // The power is computed in double precision and narrowed once at the end. Computing it
            // in single precision can move the last bit and so the written 16-bit value.
            const float gamma = static_cast<float>(std::pow(base, static_cast<double>(g)));
            out[i + k] = write16(m * gamma + (1.0f - m) * c[k]);
        }
    }
    return out;
}

class BasicTools : public ::testing::TestWithParam<BasicCase> {};

TEST_P(BasicTools, MatchesTheRule)
{
    const BasicCase bc = GetParam();
    const int w = 33, h = 17;
    const Picture src = picture(w, h, 4);
    MP_Params p = baseParams();
    p.p[0][0] = bc.br;
    p.p[1][0] = bc.ct;
    p.p[2][0] = bc.gamma;
    if (bc.curve == 2)
        setRisingCurve(p, 3);
    else
        setFlatCurve(p, 3, bc.curve == 0 ? 1.0f : 0.0f);
    setCombo(p, 4, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelBasicTools", w, h, src.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out, referenceBasic(p, src));
}

// The last row goes far past the sliders' ends: a shift of -3, a contrast factor of 6 and an
// exponent of -0.99. Since that exponent is below 1 it is not squared.
INSTANTIATE_TEST_SUITE_P(Rows, BasicTools,
                         ::testing::Values(BasicCase{0.5f, 0.5f, 0.5f, 0}, BasicCase{0.7f, 0.3f, 0.2f, 2},
                                           BasicCase{1.0f, 0.5f, 0.5f, 0}, BasicCase{0.5f, 0.0f, 0.5f, 0},
                                           BasicCase{0.5f, 0.5f, 0.0f, 2}, BasicCase{0.5f, 0.5f, 1.0f, 0},
                                           BasicCase{0.2f, 0.9f, 0.8f, 1}, BasicCase{-1.0f, 3.0f, 1.5f, 2}));

TEST(BasicToolsValues, LargePicturesWithAFlatMaskGiveTheSameValues)
{
    // Above 65,536 pixels a flat mask lets the front read each channel from one
    // table; the values are those of the per-pixel rule.
    const int w = 300, h = 240;
    // 300 x 240 is 72,000 pixels, enough to pass the limit. The level 0.4 matters beside 1.0
    // because the source then keeps a share in each mixing step.
    const Picture src = picture(w, h, 14);
    for (float level : {1.0f, 0.4f}) {
        MP_Params p = baseParams();
        p.p[0][0] = 0.58f;
        p.p[1][0] = 0.8f;
        p.p[2][0] = 0.3f;
        setFlatCurve(p, 3, level);
        setCombo(p, 4, 0, 100);
        Picture out(src.size());
        ASSERT_EQ(run("MP_calcPixelBasicTools", w, h, src.data(), out.data(), p), MP_SUCCESS);
        EXPECT_EQ(out, referenceBasic(p, src)) << level;
    }
}

TEST(BasicToolsValues, WorkedSettings)
{
    const int w = 64, h = 4;
    Picture src(static_cast<size_t>(w) * h * 3);
    // 977 is odd, so its multiples repeat only after 65536 steps. The 768 samples are therefore
    // all different and spread over the whole 16-bit range.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint16_t>((i * 977) % 65536);
    MP_Params p = baseParams();
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    setFlatCurve(p, 3, 1.0f);
    setCombo(p, 4, 0, 100);
    Picture out(src.size());
    // Defaults with a full mask: at most one step of loss.
    ASSERT_EQ(run("MP_calcPixelBasicTools", w, h, src.data(), out.data(), p), MP_SUCCESS);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_LE(int(src[i]) - int(out[i]), 1) << "sample " << i << " value " << src[i];
    // Together with the loop above this pins the direction of the loss: a sample may drop by one
    // step but may never rise.
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_GE(int(src[i]) - int(out[i]), 0);
    // Brightness 1: white.
    p.p[0][0] = 1.0f;
    ASSERT_EQ(run("MP_calcPixelBasicTools", w, h, src.data(), out.data(), p), MP_SUCCESS);
    // The shift of 1 lifts even a black channel to 1.0, the clamp holds brighter ones there, and
    // the neutral gamma keeps them at full scale.
    EXPECT_EQ(std::count(out.begin(), out.end(), 65535), static_cast<long>(out.size()));
    // Contrast 0: every channel 0.5, then gamma 1.
    p.p[0][0] = 0.5f;
    // A contrast factor of 0 removes the source from the formula and leaves only its centre, 0.5.
    p.p[1][0] = 0.0f;
    ASSERT_EQ(run("MP_calcPixelBasicTools", w, h, src.data(), out.data(), p), MP_SUCCESS);
    for (uint16_t v : out)
        ASSERT_TRUE(v == 32766 || v == 32767) << v;
    // Mask 0: every channel stays (through the frame's 16-bit round trip).
    p.p[1][0] = 0.9f;
    // Contrast and gamma are set far from neutral on purpose, so that an unchanged picture can
    // only come from the mask.
    p.p[2][0] = 0.1f;
    setFlatCurve(p, 3, 0.0f);
    ASSERT_EQ(run("MP_calcPixelBasicTools", w, h, src.data(), out.data(), p), MP_SUCCESS);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], write16(unit(src[i])));
}

TEST(BasicToolsValues, DefaultsGiveTheChannelAsReadThroughTheGammaTable)
{
    // At the defaults the gamma curve's entry is the channel as every 16-bit read
    // makes it (v times the single-precision 1/65535), so the picture comes back with
    // the frame's round trip alone: 26176 reads as a float whose 16-bit write is
    // 26175. A table based on v / 65535 in double precision gives 26176.
    const Picture src = {26176, 26176, 26176, 1, 32768, 65535};
    MP_Params p = baseParams();
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    setFlatCurve(p, 3, 1.0f);
    setCombo(p, 4, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelBasicTools", 2, 1, src.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out, (Picture{26175, 26175, 26175, write16(unit(1)), write16(unit(32768)), 65535}));
}

// ---------------------------------------------------------------- hue, saturation, value
MP_RGBf referenceHsv(float r, float g, float b, float dh, float ds, float dv)
{
    const float mx = std::max(std::max(r, g), b), mn = std::min(std::min(r, g), b);
    float d = mx - mn;
    // A grey pixel has no spread, so a small one is put in its place to keep the hue division
    // finite. Saturation then becomes 0.001 / mx instead of 0. For very dark greys this exceeds 1
    // and is cut back by the clamp below.
    if (!(d > 0.0f))
        d = 0.001f;
    float h = 0, s = 0, v = mx;
    // Black has no largest channel to divide by, so hue and saturation stay 0. A raised value then
    // gives a nearly grey colour at hue 0.
    if (mx == 0.0f) {
        v = 0;
    } else {
        s = d / mx;
        // Ties are settled in the order red, green, blue, which puts every grey at hue 0. Pure
        // blue gives 4 * 60 = 240 degrees, and a red with more blue than green starts negative and
        // is moved up by a full turn.
        h = r == mx ? (g - b) / d : (g == mx ? 2.0f + (b - r) / d : 4.0f + (r - g) / d);
        h *= 60.0f;
        if (h < 0)
            h += 360.0f;
    }
    v = clamp01(v + dv);
    s = std::clamp(s + ds, 0.001f, 1.0f);
    // The hue is brought back by one turn at most. Offsets of more than a turn can leave it
    // outside 0..360, and such a pixel falls to the default branch and keeps its source colour.
    h += dh;
    if (h < 0)
        h += 360.0f;
    if (h >= 360.0f)
        h -= 360.0f;
    const float hh = h * (1.0f / 60.0f);
    const float fl = std::floor(hh);
    const float f = hh - fl, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // Each sector of 60 degrees places the largest value v, the smallest p and one moving channel.
    // q falls through the sector and t rises. At hue 180 the sector is 3 with f = 0, so full red
    // turned by half a circle gives (0, 1, 1).
    switch (static_cast<int>(fl)) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    case 5: return {v, p, q};
    default: return {r, g, b};
    }
}

Picture referenceHSL(const MP_Params& p, const Picture& src)
{
    // The slider 0..1 becomes -180..180 degrees. The product is formed in double precision and
    // narrowed afterwards, which the exact comparison relies on.
    const float dh = static_cast<float>(static_cast<double>(p.p[0][0] - 0.5f) * 360.0);
    const float ds = p.p[1][0] * 2.0f - 1.0f, dv = p.p[2][0] * 2.0f - 1.0f;
    const std::vector<float> mask = curveTable(p, 3);
    Picture out(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        const float r = unit(src[i]), g = unit(src[i + 1]), b = unit(src[i + 2]);
        const MP_RGBf n = referenceHsv(r, g, b, dh, ds, dv);
        // The mask is looked up by the luminance of the source colour, so changing hue or value
        // does not move a pixel to another place on the curve.
        const float m = mask[index16(r * p.lumr + g * p.lumg + b * p.lumb)];
        out[i] = write16(m * n.r + (1 - m) * r);
        out[i + 1] = write16(m * n.g + (1 - m) * g);
        out[i + 2] = write16(m * n.b + (1 - m) * b);
    }
    return out;
}

struct HslCase {
    float h, s, v;
    bool rising;
};

class HSL : public ::testing::TestWithParam<HslCase> {};

TEST_P(HSL, MatchesTheHexconeRule)
{
    const HslCase c = GetParam();
    const int w = 35, h = 13;
    Picture src = picture(w, h, 6);
    // These two pixels make sure that the branch for black and the replaced spread for grey are
    // reached, whatever the generated picture holds.
    src[0] = src[1] = src[2] = 0;          // black
    src[3] = src[4] = src[5] = 40000;      // grey
    MP_Params p = baseParams();
    p.p[0][0] = c.h;
    p.p[1][0] = c.s;
    p.p[2][0] = c.v;
    if (c.rising)
        setRisingCurve(p, 3);
    else
        setFlatCurve(p, 3, 1.0f);
    setCombo(p, 4, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelHSL", w, h, src.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out, referenceHSL(p, src));
}

// The last two rows turn the hue by 684 and -756 degrees. For -756 one added turn still leaves
// each hue negative, so the source colours come back; for 684 only hues below 36 degrees land in a
// valid sector.
INSTANTIATE_TEST_SUITE_P(Rows, HSL,
                         ::testing::Values(HslCase{0.5f, 0.5f, 0.5f, false}, HslCase{1.0f, 0.5f, 0.5f, false},
                                           HslCase{0.0f, 0.2f, 0.7f, true}, HslCase{0.62f, 0.0f, 0.5f, false},
                                           HslCase{0.3f, 1.0f, 1.0f, true}, HslCase{2.4f, 0.5f, 0.5f, false},
                                           HslCase{-1.6f, 0.6f, 0.4f, false}));

TEST(HSLValues, WorkedColours)
{
    struct Case {
        uint16_t in[3];
        float h, s, v;
        uint16_t out[3];
        int tolerance;
    };
    const Case cases[] = {
        {{65535, 0, 0}, 1.0f, 0.5f, 0.5f, {0, 65535, 65535}, 1},     // red + 180 degrees: cyan
        {{0, 0, 65535}, 1.0f, 0.5f, 0.5f, {65535, 65535, 0}, 1},     // blue + 180: 420 - 360 = 60, yellow
        {{0, 0, 0}, 0.5f, 0.5f, 0.5f, {0, 0, 0}, 0},                 // black stays black
        {{0, 0, 0}, 0.5f, 0.5f, 0.75f, {32767, 32734, 32734}, 1},   // value 0.5, saturation floor, hue 0
        {{40000, 30000, 20000}, 0.5f, 0.5f, 0.5f, {40000, 30000, 20000}, 2}, // neutral
    };
    MP_Params p = baseParams();
    setFlatCurve(p, 3, 1.0f);
    setCombo(p, 4, 0, 100);
    for (const Case& c : cases) {
        p.p[0][0] = c.h;
        p.p[1][0] = c.s;
        p.p[2][0] = c.v;
        uint16_t out[3];
        ASSERT_EQ(run("MP_calcPixelHSL", 1, 1, c.in, out, p), MP_SUCCESS);
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(int(out[k]) - int(c.out[k])), c.tolerance)
                << c.in[0] << "," << c.in[1] << "," << c.in[2] << " channel " << k << " gives " << out[k];
    }
    // A neutral grey g takes a faint red tint: (g, g - 0.001, g - 0.001).
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    const uint16_t grey[3] = {30000, 30000, 30000};
    uint16_t out[3];
    ASSERT_EQ(run("MP_calcPixelHSL", 1, 1, grey, out, p), MP_SUCCESS);
    EXPECT_LE(std::abs(int(out[0]) - 30000), 1);
    EXPECT_LE(std::abs(int(out[1]) - (30000 - 66)), 1);
    // At hue 0 the fraction f is 0, so t and p are the same number and green and blue must be
    // equal exactly, not just within a step.
    EXPECT_EQ(out[1], out[2]);
    // Saturation 0: every pixel nearly grey at its largest channel.
    p.p[1][0] = 0.0f;
    const uint16_t orange[3] = {60000, 30000, 1000};
    ASSERT_EQ(run("MP_calcPixelHSL", 1, 1, orange, out, p), MP_SUCCESS);
    // The offset -1 pushes saturation to its floor of 0.001, so the smallest channel lies 0.1 %
    // below the largest: 60 steps at 60000, plus two for rounding.
    EXPECT_LE(60000 - int(out[2]), 62);
    EXPECT_LE(int(out[0]) - int(out[2]), 62);
}

// Here the effect stays in float until the layer blend, unlike the temperature test, where it is
// rounded to 16 bits first. The reference follows the same order and must match without any
// difference.
TEST(HSLValues, LayeredWithGeometry)
{
    const int w = 30, h = 20;
    const Picture src = picture(w, h, 9);
    MP_Params p = baseParams();
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.45f;
    setRisingCurve(p, 3);
    setCombo(p, 4, 3, 80); // multiply at 80 %
    setGeometry(p, 5);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelHSL", w, h, src.data(), out.data(), p), MP_SUCCESS);
    MP_Params prepared = p;
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, 5, &prepared), MP_SUCCESS);
    const float dh = static_cast<float>(static_cast<double>(p.p[0][0] - 0.5f) * 360.0);
    const std::vector<float> mask = curveTable(p, 3);
    Picture ref(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const float r = unit(src[i]), g = unit(src[i + 1]), b = unit(src[i + 2]);
            const MP_RGBf n = referenceHsv(r, g, b, dh, p.p[1][0] * 2.0f - 1.0f, p.p[2][0] * 2.0f - 1.0f);
            const float m = mask[index16(r * p.lumr + g * p.lumg + b * p.lumb)];
            const MP_RGBf e{m * n.r + (1 - m) * r, m * n.g + (1 - m) * g, m * n.b + (1 - m) * b};
            layeredWrite(prepared, 5, 3, p.p[4][1] * 0.01f, x, y, w, h, &src[i], e, &ref[i]);
        }
    EXPECT_LE(maxDiff(out, ref), 0);
}

} // namespace
