/*
 * Pins the engine's small services to worked-out values: random numbers, progress, maths, picture
 * statistics, colour temperature, size limits, alignment presets and timers. The pictures are
 * built in memory as three interleaved 16-bit samples per pixel, except for the border test, which
 * uses packed ARGB words. The seed, progress value, luminance weights, size divisor and alignment
 * settings live in the engine and outlast a test. So the tests set what they depend on first, and
 * several end with a fresh MP_UI_Init or their own reset.
 */
#include "engine/core/mp_engine.h"
#include "engine/core/mp_progress.h"
#include "engine_fixture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Builds a picture of one colour, whose mean is known without adding anything up. The cast comes
// first so that the whole product is computed in size_t.
std::vector<uint16_t> flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    std::vector<uint16_t> pic(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pic.size(); i += 3)
        pic[i] = r, pic[i + 1] = g, pic[i + 2] = b;
    return pic;
}

TEST(RandomGenerator, Sequence)
{
    MP_UI_SetRandomSeed(0);
    // From seed 0 the state becomes 0 * 214013 + 2531011 = 2531011, and bits 16 to 30 of that give
    // the draw: 2531011 >> 16 = 38. The next check reads the full state, not the draw.
    EXPECT_EQ(MP_Random(), 38);
    EXPECT_EQ(MP_UI_GetRandomSeed(), 2531011);
    // A second draw from the classic generator: (2531011 * 214013 + 2531011) mod 2^32.
    const uint32_t s2 = 2531011u * 214013u + 2531011u;
    EXPECT_EQ(MP_Random(), static_cast<int>((s2 >> 16) & 0x7FFF));

    MP_UI_SetRandomSeed(0x12345678);
    MP_Random();
    // The state wraps modulo 2^32 and may have its top bit set, so it is compared as unsigned
    // bits.
    EXPECT_EQ(static_cast<uint32_t>(MP_UI_GetRandomSeed()), 0x12345678u * 214013u + 2531011u);

    MP_UI_SetRandomSeed(0);
    MP_UI_StepRandom();
    // Unlike MP_Random, the step leaves the 15-bit draw itself as the new seed: 38 rather than
    // 2531011.
    EXPECT_EQ(MP_UI_GetRandomSeed(), 38);
    // Every result stays within 15 bits.
    for (int i = 0; i < 1000; ++i) {
        const int v = MP_Random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

// The sink is a plain function without a context argument, so what it receives has to be kept at
// namespace scope.
std::vector<std::pair<int, float>> g_reports;
void recordSink(int stage, float f) { g_reports.emplace_back(stage, f); }

TEST(Progress, NeverGoesBackAndReachesTheSink)
{
    MP_UI_ResetProgress();
    MP_UI_SetProgress(0.6f);
    // A lower value is ignored and 0.6 stays. Further down, 1.7 is cut to 1.0 and NaN leaves the
    // value alone; the reset is what takes it back to 0.
    MP_UI_SetProgress(0.3f);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.6f);
    MP_UI_SetProgress(1.7f);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 1.0f);
    MP_UI_SetProgress(NAN);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 1.0f);
    MP_UI_ResetProgress();
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.0f);

    g_reports.clear();
    MP_SetProgressSink(recordSink);
    MP_ProgressReport(-1, 0.25f); // no stage: only the engine's own value
    MP_ProgressReport(3, 0.5f);
    MP_SetProgressSink(nullptr);
    // With the sink removed, the 0.75 report still moves the engine's own value, which is why just
    // one entry is recorded below.
    MP_ProgressReport(3, 0.75f);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].first, 3);
    EXPECT_FLOAT_EQ(g_reports[0].second, 0.5f);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.75f);
    MP_UI_ResetProgress();
}

TEST(MathHelpers, Table)
{
    EXPECT_EQ(MP_signf(-0.0f), 0.0f);
    EXPECT_EQ(MP_signf(2.0f), 1.0f);
    EXPECT_EQ(MP_signf(-2.0f), -1.0f);
    EXPECT_EQ(MP_clampf(5, 0, 1), 1.0f);
    EXPECT_EQ(MP_clampf(-5, 0, 1), 0.0f);
    EXPECT_EQ(MP_clampf(0.5f, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(MP_log2f(8.0f), 3.0f);
    EXPECT_FLOAT_EQ(MP_logbf(100.0f, 10.0f), 2.0f);
    EXPECT_EQ(MP_mini(3, -2), -2);
    EXPECT_EQ(MP_maxi(3, -2), 3);
    EXPECT_EQ(MP_fminf(3, -2), -2.0f);
    EXPECT_EQ(MP_fmaxf(3, -2), 3.0f);
    float x = 0, y = 0, z = 0;
    // A zero vector has no length to divide by. The expected answer is three equal components near
    // 1/sqrt(3), so callers still receive a direction of about unit length.
    MP_normalize3(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 0.57735f);
    EXPECT_FLOAT_EQ(y, 0.57735f);
    EXPECT_FLOAT_EQ(z, 0.57735f);
    // The length is sqrt(9 + 16) = 5, hence 3/5 and 4/5.
    x = 3, y = 0, z = 4;
    MP_normalize3(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 0.6f);
    EXPECT_FLOAT_EQ(z, 0.8f);
}

TEST(Statistics, AverageLuminanceIsTheMeanOfTheSampleGrid)
{
    // Weights of 1 act as one third each, so they are scaled by their sum. The truncated weights
    // add up to 255 instead of 256, which is why white measures slightly below 1.
    MP_UI_SetLuminanceWeights(1, 1, 1);
    // trunc(256/3) = 85 per channel: (85 * 3 * 65535) >> 8 = 65279 -> 65279 / 65536.
    const float white = 65279.0f / 65536.0f;
    for (int side : {1, 2, 3, 4, 6, 9, 16}) {
        auto pic = flat(side, side, 65535, 65535, 65535);
        EXPECT_NEAR(MP_UI_GetAverageLuminance(side, side, pic.data()), white, 1e-6) << side;
    }
    // Only grid pixels count: a picture bright on rows 0, 4, ... and dark elsewhere.
    auto pic = flat(8, 8, 0, 0, 0);
    // Rows 0 and 4 hold 16 of the 64 pixels. A mean over all rows would give a quarter of the
    // white value, so the full value shows that the dark rows are not read.
    for (int y = 0; y < 8; y += 4)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c)
                pic[(y * 8 + x) * 3 + c] = 65535;
    EXPECT_NEAR(MP_UI_GetAverageLuminance(8, 8, pic.data()), white, 1e-6);
    EXPECT_EQ(MP_UI_GetAverageLuminance(8, 8, nullptr), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminance(0, 0, pic.data()), 0.0f);
    MP_UI_Init("./textures/", 8);
}

TEST(Statistics, AverageLuminanceInBandsIsTheSameNumber)
{
    MP_UI_SetLuminanceWeights(0.3f, 0.55f, 0.15f);
    // Sizes no band or grid step divides, a picture of fewer grid rows than bands.
    for (int threads : {1, 3, 8}) {
        MP_UI_Init("./textures/", threads);
        // The weights are set again after each MP_UI_Init, so both measurements use the same ones
        // whatever the initialisation leaves behind.
        MP_UI_SetLuminanceWeights(0.3f, 0.55f, 0.15f);
        for (const auto& [w, h] : {std::pair{1, 1}, {7, 5}, {333, 201}, {1001, 13}}) {
            std::vector<uint16_t> pic(static_cast<size_t>(w) * h * 3);
            // The noise restarts from the same seed for each size, so a mismatch can be repeated.
            // The upper half of the 32-bit state fills the whole 16-bit sample range.
            uint32_t s = 12345;
            for (uint16_t& v : pic) {
                s = s * 1103515245u + 12345u;
                v = static_cast<uint16_t>(s >> 16);
            }
            const float one = MP_UI_GetAverageLuminance(float(w), float(h), pic.data());
            // The comparison is exact on purpose: splitting the work into bands must not change
            // even the last bit of the result.
            EXPECT_EQ(MP_UI_GetAverageLuminanceMT(float(w), float(h), pic.data()), one) << threads << " " << w;
        }
    }
    EXPECT_EQ(MP_UI_GetAverageLuminanceMT(8, 8, nullptr), 0.0f);
    MP_UI_Init("./textures/", 8);
}

TEST(Statistics, FullMeanMinMaxAndColour)
{
    MP_UI_SetLuminanceWeights(0.25f, 0.5f, 0.25f);
    // The pixels are black, white, red and green. With these weights their luminances are 0, 1,
    // 0.25 and 0.5, so the mean is 0.4375.
    std::vector<uint16_t> pic = {0, 0, 0, 65535, 65535, 65535, 65535, 0, 0, 0, 65535, 0}; // 2 x 2
    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(2, 2, pic.data()), (0 + 1 + 0.25 + 0.5) / 4.0, 1e-6);
    float lo = -1, hi = -1;
    MP_UI_GetMinMaxLuminance(2, 2, pic.data(), &lo, &hi);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_NEAR(hi, 1.0f, 1e-6);
    MP_UI_GetMinMaxLuminance(2, 2, nullptr, &lo, &hi);
    EXPECT_LE(lo, hi); // no measurement must not report min above max
    EXPECT_EQ(MP_UI_GetAverageLuminanceFull(2, 2, nullptr), 0.0f);

    float r, g, b;
    auto cast = flat(9, 9, 65535, 32768, 0);
    MP_UI_GetAverageColor(9, 9, cast.data(), &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_NEAR(g, 32768.0f / 65535.0f, 1e-6);
    EXPECT_EQ(b, 0.0f);
    // An empty picture must write zero instead of dividing by a pixel count of zero; r still holds
    // 1.0 from the call before.
    MP_UI_GetAverageColor(0, 0, cast.data(), &r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    MP_UI_Init("./textures/", 8);
}

// Means over a large flat picture are exact to float precision: the sums run per
// row and then over the rows in wide arithmetic (one single-precision running sum
// over 12 megapixels of 30000 drifts by several percent).
TEST(Statistics, LargeFlatPictureMeansAreExact)
{
    MP_UI_SetLuminanceWeights(0.3f, 0.59f, 0.11f);
    const int w = 4000, h = 3000;
    const auto pic = flat(w, h, 30000, 30000, 30000);
    // The weights add up to about 1, so the mean is close to 30000 / 65535 = 0.45777.
    const double want = (0.3f * 30000.0 + 0.59f * 30000.0 + 0.11f * 30000.0) / 65535.0;
    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(w, h, pic.data()), want, 2e-6);
    // The grid mean works in 8-bit fixed weights: trunc(256 w) per channel, >> 8.
    const double grid = static_cast<double>((76 * 30000 + 151 * 30000 + 28 * 30000) >> 8) / 65536.0;
    // The truncated weights 76 + 151 + 28 = 255 give 7650000 >> 8 = 29882, or about 0.45596. That
    // is 0.0018 below the full mean, far more than the tolerance, so the two methods need separate
    // expected values.
    EXPECT_NEAR(MP_UI_GetAverageLuminance(w, h, pic.data()), grid, 2e-6);
    MP_UI_SetLuminanceWeights(0.33333334f, 0.33333334f, 0.33333334f);
}

TEST(Statistics, BorderColour)
{
    // 100 x 100: bx = by = 4; a red frame 4 pixels wide around a blue centre.
    const int n = 100;
    // ARGB words hold alpha in the top byte, then red, green and blue, so this is opaque blue.
    std::vector<ARGB32> pic(n * n, 0xFF0000FFu);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (x < 4 || y < 4 || x >= n - 4 || y >= n - 4)
                pic[y * n + x] = 0xFFFF0000u;
    unsigned char r, g, b;
    // Exactly 255, 0, 0 is expected, so not even a few blue pixels from the centre may enter the
    // mean.
    MP_UI_GetBorderColor(n, n, pic.data(), &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    // Tiny pictures have no border band; their mean colour is used.
    std::vector<ARGB32> tiny = {0xFF204060u};
    MP_UI_GetBorderColor(1, 1, tiny.data(), &r, &g, &b);
    EXPECT_EQ(r, 0x20);
    EXPECT_EQ(g, 0x40);
    EXPECT_EQ(b, 0x60);
}

TEST(ColourTemperature, BranchesAndWhiteValue)
{
    // Computes the curves again in double precision. Each channel is clamped to 0..255, scaled to
    // 0..1 and squared to give a linear value.
    auto reference = [](double T, double* r, double* g, double* b) {
        const double x = std::pow(T, -1.5), y = std::log(T);
        double red = T >= 800 ? 56100000 * x + 148 : 36.09 * y - 2204;
        double green = T > 6500 ? 35200000 * x + 184 : 100.04 * y - 623.6;
        double blue = 194.18 * y - 1448.6;
        auto f = [](double v) {
            v = std::min(255.0, std::max(0.0, v)) / 255.0;
            return v * v;
        };
        *r = f(red), *g = f(green), *b = f(blue);
    };
    // The values lie on both sides of the limits at 800 (red) and 6500 (green). At 500 all three
    // formulas are negative and clamp to 0; at 800 red is far above 255 and clamps to 1.
    for (float T : {500.0f, 800.0f, 3200.0f, 6500.0f, 6501.0f, 12000.0f}) {
        float r, g, b;
        double rr, rg, rb;
        GetRGBFromTemperatur(T, &r, &g, &b);
        reference(T, &rr, &rg, &rb);
        EXPECT_NEAR(r, rr, 1e-4) << T;
        EXPECT_NEAR(g, rg, 1e-4) << T;
        EXPECT_NEAR(b, rb, 1e-4) << T;
    }
    float g6500, g6501, r, b;
    GetRGBFromTemperatur(6500, &r, &g6500, &b);
    GetRGBFromTemperatur(6501, &r, &g6501, &b);
    // 6500 takes the logarithmic green branch, 6501 the power branch.
    EXPECT_NEAR(g6500, std::pow((100.04 * std::log(6500.0) - 623.6) / 255.0, 2.0), 1e-4);
    // The branches give about 0.998 at 6500 and 0.970 at 6501, so a tolerance of 1e-4 tells them
    // apart.
    EXPECT_NEAR(g6501, std::pow((35200000.0 * std::pow(6501.0, -1.5) + 184.0) / 255.0, 2.0), 1e-4);

    auto pic = flat(8, 8, 32768, 65535, 0);
    float wr, wg, wb;
    // With -1 the white value comes from the picture: the mean colour, squared per channel. With
    // 5000 below, the picture has no influence and the temperature colour is returned unchanged.
    MP_GetWhiteValue(-1, 8, 8, pic.data(), &wr, &wg, &wb);
    EXPECT_NEAR(wr, std::pow(32768.0 / 65535.0, 2.0), 1e-6);
    EXPECT_FLOAT_EQ(wg, 1.0f);
    EXPECT_EQ(wb, 0.0f);
    MP_GetWhiteValue(5000, 8, 8, pic.data(), &wr, &wg, &wb);
    float tr, tg, tb;
    GetRGBFromTemperatur(5000, &tr, &tg, &tb);
    EXPECT_EQ(wr, tr);
}

TEST(PictureSize, LimitAndPreviewSize)
{
    int w, h;
    // 40000 x 20000 is 8e8 pixels; one halving of both sides brings it to 2e8 and is reported as
    // divisor 2.
    MP_UI_LimitPictureSize(40000, 20000, &w, &h);
    EXPECT_EQ(w, 20000);
    EXPECT_EQ(h, 10000);
    EXPECT_EQ(MP_UI_GetPictureSizeDivisor(), 2);
    MP_UI_LimitPictureSize(300, 200, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(MP_UI_GetPictureSizeDivisor(), 2); // small pictures leave it
    MP_UI_LimitPictureSize(30000, 30000, &w, &h); // 9e8 pixels: one halving
    EXPECT_EQ(w, 15000);
    EXPECT_EQ(MP_UI_GetPictureSizeDivisor(), 2);
    // Unlike the 300 x 200 picture, this one needs no halving yet does set the divisor back to 1.
    MP_UI_LimitPictureSize(5000, 4000, &w, &h);
    EXPECT_EQ(MP_UI_GetPictureSizeDivisor(), 1);

    float nw, nh, f;
    // Twelve million pixels fit into one million at a factor of at most sqrt(1/12) = 0.2887. A
    // factor of 0.288 gives 1152 x 864 = 995328 pixels.
    MP_UI_CalcPreviewSize(4000, 3000, 1.0f, &nw, &nh, &f);
    EXPECT_NEAR(f, 0.288f, 0.0015f);
    EXPECT_LE(nw * nh, 1.0e6f);
    EXPECT_EQ(nw, std::trunc(4000 * f));
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewScalingFactor(), f);
    MP_UI_CalcPreviewSize(800, 600, 1.0f, &nw, &nh, &f); // already small
    EXPECT_EQ(nw, 800.0f);
    EXPECT_EQ(f, 1.0f);
    MP_UI_CalcPreviewSize(100000, 100000, 0.1f, &nw, &nh, &f); // stops below 0.02
    EXPECT_LT(f, 0.021f);
    MP_UI_Init("./textures/", 8);
}

TEST(AlignPresets, QualityTable)
{
    MP_UI_SetAlignQuality(0);
    EXPECT_EQ(g_AlignPasses, 4);
    EXPECT_EQ(g_AlignRotateGrid, 80);
    MP_UI_SetAlignQuality(3);
    EXPECT_EQ(g_AlignPasses, 7);
    EXPECT_FLOAT_EQ(g_AlignScrollRange, 0.24f);
    EXPECT_EQ(g_AlignDetailPatience, 90);
    EXPECT_FLOAT_EQ(g_AlignZoomRange, 0.15f);
    EXPECT_FLOAT_EQ(g_AlignRotateMaxAngle, 7.0f);
    testing::internal::CaptureStdout();
    // An unknown quality falls back to preset 1, and the printed line names the preset in use, not
    // the number passed in.
    MP_UI_SetAlignQuality(7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Align Quality: 1\r\n");
    EXPECT_EQ(g_AlignPasses, 5);
    EXPECT_EQ(g_AlignScrollPatience, 30);
    EXPECT_EQ(g_AlignScrollGrid, 37);
    EXPECT_EQ(g_AlignScrollRowPatience, 0x7FFFFFFF);
    EXPECT_FLOAT_EQ(g_AlignMinScore, 0.5f);
}

TEST(Timers, ElapsedGrows)
{
    MP_TimerStart();
    const double t = MP_GetTicks();
    // The volatile variable keeps the compiler from dropping the loop. The bounds below are loose
    // because the time taken depends on the machine's load.
    volatile double sink = 0;
    for (int i = 0; i < 100000; ++i)
        sink = sink + i;
    EXPECT_GE(MP_TimerElapsed(), 0.0);
    EXPECT_GE(MP_GetElapsedMs(t), 0.0);
    EXPECT_LT(MP_GetElapsedMs(t), 10000.0);
}

} // namespace
