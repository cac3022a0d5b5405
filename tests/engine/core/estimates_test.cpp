/*
 * Checks the estimates the engine derives from a 16-bit picture, namely noise, sharpness,
 * contrast, gamma and colour cast, and the luminance weights it measures. Flat pictures give
 * results that can be worked out by hand, and textured ones with repeatable noise test a reference
 * formula and the direction in which an estimate moves. The estimates return their value directly,
 * but the luminance weights are engine state: one call measures them and a second reads them back,
 * so the order of calls matters there.
 */
#include "engine/core/mp_estimates.h"
#include "engine_fixture.h"

#include <cmath>
#include <vector>

namespace {

std::vector<uint16_t> flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    std::vector<uint16_t> pic(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < pic.size(); i += 3)
        pic[i] = r, pic[i + 1] = g, pic[i + 2] = b;
    return pic;
}

// A textured picture with optional noise of the given amplitude.
std::vector<uint16_t> textured(int w, int h, int noise, uint32_t seed = 7)
{
    std::vector<uint16_t> pic(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // The generator advances even when noise is 0. Its low bits repeat after short
                // periods, so the next line drops the lowest eight.
                seed = seed * 1103515245u + 12345u;
                // The remainder lies in 0 .. 2 * noise, so n covers -noise .. noise: for 2000, a
                // remainder of 4000 gives 2000.
                const int n = noise ? static_cast<int>((seed >> 8) % (2 * noise + 1)) - noise : 0;
                const int v = 20000 + static_cast<int>(8000 * std::sin(x * 0.05) * std::cos(y * 0.07)) + c * 500 + n;
                pic[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(std::clamp(v, 0, 65535));
            }
    return pic;
}

std::vector<uint16_t> boxBlur3(const std::vector<uint16_t>& src, int w, int h)
{
    // Starting from a copy leaves the one-pixel border unblurred. The sums read src and not out,
    // so pixels already blurred do not feed into later ones.
    std::vector<uint16_t> out(src);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            for (int c = 0; c < 3; ++c) {
                int s = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        s += src[((y + dy) * w + x + dx) * 3 + c];
                out[(y * w + x) * 3 + c] = static_cast<uint16_t>(s / 9);
            }
    return out;
}

// Double-precision reference of the noise estimate's formula.
double referenceNoise(const std::vector<uint16_t>& pic, int w, int h, int s)
{
    auto sum = [&](int x, int y) {
        const uint16_t* p = &pic[(static_cast<size_t>(y) * w + x) * 3];
        return static_cast<double>(p[0] + p[1] + p[2]);
    };
    double S = 0;
    // The mask 1 -2 1 / -2 4 -2 / 1 -2 1 cancels flat areas and even slopes, which leaves mainly
    // noise. Starting at 1 and stopping before the last row and column keeps the neighbours
    // inside.
    for (int y = 1; y < h - 1; y += s)
        for (int x = 1; x < w - 1; x += s)
            S += std::fabs(4 * sum(x, y) - 2 * (sum(x - 1, y) + sum(x + 1, y) + sum(x, y - 1) + sum(x, y + 1)) +
                           sum(x - 1, y - 1) + sum(x + 1, y - 1) + sum(x - 1, y + 1) + sum(x + 1, y + 1));
    // The divisor counts two grid columns and rows fewer than (w - 2) / s and (h - 2) / s: for 120
    // x 90 with s = 2 it is 57 * 42 * 6 = 14364. It must not be 0, so callers need a large enough
    // picture.
    const double d = static_cast<double>((w - 2) / s - 2) * ((h - 2) / s - 2) * 6;
    return std::sqrt(M_PI / 2) * (S * 0.33333 / 65535.0) / d * 10.0;
}

// Whole-picture estimates of a large flat picture: exact to float precision (sums
// per row, then over the rows, in wide arithmetic).
TEST(Estimates, LargeFlatPicturesAreExact)
{
    const int w = 4000, h = 3000;
    const auto grey = flat(w, h, 30000, 30000, 30000);
    // Gamma: the mean channel value on the 0..1 scale times 0.33333 x 3.
    EXPECT_NEAR(MP_UI_EstimateGamma(w, h, grey.data()), 3.0 * 30000.0 * 0.33333f / 65535.0, 2e-6);
    const auto cast = flat(w, h, 36000, 30000, 24000);
    // Per sample: m = 90000 x 0.33333 (single precision), l = trunc(m) = 29999, and
    // (|l - 36000| + |l - 30000| + |l - 24000|) / (m + 0.001); 1000 x 1334 samples
    // over the divisor 4000 x 3000 / 9, times 0.33333.
    const float m = 90000.0f * 0.33333f;
    // The three distances from 29999 are 6001, 1 and 5999, together 12001, so a sample is about
    // 0.40004.
    const float sample = 12001.0f / (m + 0.001f);
    EXPECT_NEAR(MP_UI_EstimateColor(w, h, cast.data()), sample * 1334000.0 / 1333333.0 * 0.33333f, 2e-6);
}

TEST(Estimates, UniformGrey)
{
    auto grey = flat(64, 48, 30000, 30000, 30000);
    EXPECT_EQ(MP_UI_EstimateDeNoise(64, 48, grey.data(), 2), 0.0f);
    EXPECT_EQ(MP_UI_EstimateSharpen(64, 48, 3, grey.data()), 0.0f);
    EXPECT_EQ(MP_UI_EstimateContrast(64, 48, grey.data()), 0.0f);
    EXPECT_NEAR(MP_UI_EstimateGamma(64, 48, grey.data()), 30000.0 / 65535.0, 1e-4);
    // Not exactly 0, because the mean 29999.7 is truncated to 29999: three distances of 1 over
    // 29999.7, times 0.33333, are about 3.3e-5.
    EXPECT_NEAR(MP_UI_EstimateColor(64, 48, grey.data()), 3.3e-5, 0.3e-5);
    auto black = flat(9, 9, 0, 0, 0);
    // The 0.001 added to the divisor turns 0 / 0 into 0 for black.
    EXPECT_EQ(MP_UI_EstimateColor(9, 9, black.data()), 0.0f);
    auto one = flat(9, 9, 1, 1, 1);
    // For value 1 the mean 0.99999 truncates to 0, so each channel is a full 1 away and the
    // estimate is close to 1.
    EXPECT_NEAR(MP_UI_EstimateColor(9, 9, one.data()), 1.0, 0.01);
}

TEST(Estimates, NoiseMatchesFormulaAndRisesWithNoise)
{
    const int w = 120, h = 90;
    auto clean = textured(w, h, 0);
    auto noisy = textured(w, h, 2000);
    for (int s : {1, 2, 3}) {
        // The tolerance is relative, 1e-4 of the reference, because the estimate changes in size
        // with the step.
        EXPECT_NEAR(MP_UI_EstimateDeNoise(w, h, noisy.data(), s), referenceNoise(noisy, w, h, s),
                    1e-4 * referenceNoise(noisy, w, h, s))
            << s;
    }
    EXPECT_GT(MP_UI_EstimateDeNoise(w, h, noisy.data(), 1), 5 * MP_UI_EstimateDeNoise(w, h, clean.data(), 1));
    // A step of 0 is taken as 1; used as it is, it would never advance the grid.
    EXPECT_EQ(MP_UI_EstimateDeNoise(w, h, noisy.data(), 0), MP_UI_EstimateDeNoise(w, h, noisy.data(), 1));
    EXPECT_GT(MP_UI_EstimateContrast(w, h, noisy.data()), MP_UI_EstimateContrast(w, h, clean.data()));
}

TEST(Estimates, ColourCastAndBlurMoveTheirEstimates)
{
    const int w = 90, h = 60;
    auto neutral = flat(w, h, 30000, 30000, 30000);
    auto cast = flat(w, h, 36000, 30000, 24000);
    EXPECT_GT(MP_UI_EstimateColor(w, h, cast.data()), 0.1f);
    // (|30000-36000| + 0 + |30000-24000|) / 30000 per sample, times 0.33333: 0.13333
    EXPECT_NEAR(MP_UI_EstimateColor(w, h, cast.data()), 0.4 * 0.33333, 1e-3);
    EXPECT_LT(MP_UI_EstimateColor(w, h, neutral.data()), 1e-3f);

    auto sharp = textured(w, h, 3000);
    auto soft = boxBlur3(sharp, w, h);
    // The blur is applied to the very picture it is compared with, so only the lost detail can
    // lower the estimate.
    EXPECT_LT(MP_UI_EstimateSharpen(w, h, 3, soft.data()), 0.5f * MP_UI_EstimateSharpen(w, h, 3, sharp.data()));
}

TEST(Estimates, TinyPicturesGiveZeroNotInfinity)
{
    auto pic = textured(5, 5, 100);
    // The sizes reuse one 5 x 5 buffer, so none may need more than 25 pixels; 3 x 7 needs 21.
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 7}, {5, 5}}) {
        EXPECT_TRUE(std::isfinite(MP_UI_EstimateDeNoise(w, h, pic.data(), 1)));
        EXPECT_TRUE(std::isfinite(MP_UI_EstimateSharpen(w, h, 3, pic.data())));
        EXPECT_TRUE(std::isfinite(MP_UI_EstimateContrast(w, h, pic.data())));
        EXPECT_TRUE(std::isfinite(MP_UI_EstimateColor(w, h, pic.data())));
        EXPECT_TRUE(std::isfinite(MP_UI_EstimateGamma(w, h, pic.data())));
    }
    EXPECT_EQ(MP_UI_EstimateDeNoise(4, 4, pic.data(), 1), 0.0f); // (4 - 2) - 2 = 0 grid columns: no divisor
}

TEST(LuminanceWeights, MeasuredFromPicture)
{
    float r, g, b;
    // Both the single-threaded and the threaded path have to meet the same expectations.
    for (int threaded : {0, 1}) {
        auto grey = flat(40, 30, 30000, 30000, 30000);
        MP_UI_CalcLuminanceWeights(grey.data(), 40, 30, threaded);
        MP_UI_GetLuminanceWeights(&r, &g, &b);
        EXPECT_NEAR(r, 1.0f / 3, 1e-6) << threaded;
        EXPECT_NEAR(g, 1.0f / 3, 1e-6);
        EXPECT_NEAR(b, 1.0f / 3, 1e-6);

        auto red = flat(40, 30, 65535, 0, 0);
        MP_UI_CalcLuminanceWeights(red.data(), 40, 30, threaded);
        MP_UI_GetLuminanceWeights(&r, &g, &b);
        EXPECT_FLOAT_EQ(r, 1.0f) << threaded;
        EXPECT_EQ(g, 0.0f);
        EXPECT_EQ(b, 0.0f);

        // Pure black and pure white give no usable measurement and fall back to equal thirds. The
        // red picture before them left 1, 0, 0, so the thirds cannot be left over from it.
        for (uint16_t v : {uint16_t(0), uint16_t(65535)}) {
            auto bw = flat(40, 30, v, v, v);
            MP_UI_CalcLuminanceWeights(bw.data(), 40, 30, threaded);
            MP_UI_GetLuminanceWeights(&r, &g, &b);
            EXPECT_FLOAT_EQ(r, 0.33333334f) << v;
            EXPECT_FLOAT_EQ(g, 0.33333334f);
        }

        // A green-heavy picture: green carries most mid-tones, and the spread loop
        // pushes the weights apart.
        auto greenish = flat(40, 30, 20000, 40000, 22000);
        MP_UI_CalcLuminanceWeights(greenish.data(), 40, 30, threaded);
        MP_UI_GetLuminanceWeights(&r, &g, &b);
        EXPECT_GT(g, r);
        EXPECT_GT(g, b);
        EXPECT_NEAR(r + g + b, 1.0f, 1e-5);
    }
    // A null picture resets the weights to equal thirds; the green-heavy weights from the loop
    // would otherwise still be read back.
    MP_UI_CalcLuminanceWeights(nullptr, 4, 4, 1);
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.33333334f);
    // The weights outlive this test inside the engine, so the fixture's start-up call is repeated
    // with the same arguments.
    MP_UI_Init("./textures/", 8);
}

} // namespace
