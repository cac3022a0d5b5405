// HSL blend: the worked pixels of each method, every method against a per-pixel
// computation of its formula on random pictures, amounts, unknown methods, sizes.

#include "engine/core/mp_picture.h"
#include "engine_fixture.h"
#include "picture_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kUnit = 65537.0f / 4294967296.0f;

uint16_t q(double v) { return static_cast<uint16_t>(v * 65535.0 + 0.5); }

// Blends one pixel: colour s, target t (16-bit), amount a, method m.
std::vector<uint16_t> blendOne(std::vector<uint16_t> s, std::vector<uint16_t> t, float a, int m)
{
    MP_UI_calcHSLBlend(1, 1, a, s.data(), t.data(), m);
    return t;
}

// The formulas on the 0..1 scale, in double precision.
std::vector<double> formula(const double s[3], const double t[3], double a, int m)
{
    std::vector<double> out(3);
    if (m == 0) {
        const double mx = std::max({s[0], s[1], s[2]}), mn = std::min({s[0], s[1], s[2]});
        double d = mx - mn;
        if (d <= 0)
            d = 0.001;
        double hue = 0, sat = 0;
        if (mx != 0) {
            sat = d / mx;
            hue = mx == s[0] ? 60 * ((s[1] - s[2]) / d) : (mx == s[1] ? 60 * ((s[2] - s[0]) / d + 2) : 60 * ((s[0] - s[1]) / d + 4));
            if (hue < 0)
                hue += 360;
        }
        const double v = std::clamp(t[1], 0.0, 1.0);
        sat = std::clamp(sat, 0.001, 1.0);
        const int i = std::min(5, static_cast<int>(std::floor(hue / 60)));
        const double f = hue / 60 - i;
        const double p = v * (1 - sat), qq = v * (1 - f * sat), tt = v * (1 - (1 - f) * sat);
        const double rgb[6][3] = {{v, tt, p}, {qq, v, p}, {p, v, tt}, {p, qq, v}, {tt, p, v}, {v, p, qq}};
        for (int c = 0; c < 3; ++c)
            out[c] = a * rgb[i][c] + (1 - a) * t[c];
        return out;
    }
    double k = 0;
    if (m == 1)
        k = std::max(t[1], 0.001) / std::max((s[0] + s[1] + s[2]) / 3, 0.001);
    else if (m == 2)
        k = std::max(t[1], 0.001) / std::max(0.2126 * s[0] + 0.7152 * s[1] + 0.0722 * s[2], 0.001);
    else if (m == 3)
        k = (t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) / std::max(s[0] * s[0] + s[1] * s[1] + s[2] * s[2], 0.001);
    else
        k = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) /
            std::max(std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]), 0.001);
    for (int c = 0; c < 3; ++c)
        out[c] = std::min(a * (k * s[c]) + (1 - a) * t[c], 1.0);
    return out;
}

TEST(HSLBlend, WorkedPixels)
{
    // Method 1, amount 1: lS = 0.4, k = 1.25 -> (0.25, 0.5, 0.75).
    auto r = blendOne({q(0.2), q(0.4), q(0.6)}, {q(0.5), q(0.5), q(0.5)}, 1.0f, 1);
    EXPECT_NEAR(r[0], 0.25 * 65535, 1.5);
    EXPECT_NEAR(r[1], 0.50 * 65535, 1.5);
    EXPECT_NEAR(r[2], 0.75 * 65535, 1.5);
    // Method 0: pure red over grey 0.5 -> (0.5, 0, 0).
    r = blendOne({65535, 0, 0}, {q(0.5), q(0.5), q(0.5)}, 1.0f, 0);
    EXPECT_NEAR(r[0], 0.5 * 65535, 1.5);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 0);
    // Method 0 with a black colour: hue 0, saturation 0.001 -> (v, 0.999 v, 0.999 v).
    r = blendOne({0, 0, 0}, {q(0.3), q(0.6), q(0.9)}, 1.0f, 0);
    EXPECT_NEAR(r[0], 0.6 * 65535, 1.5);
    EXPECT_NEAR(r[1], 0.999 * 0.6 * 65535, 1.5);
    EXPECT_NEAR(r[2], 0.999 * 0.6 * 65535, 1.5);
    // Method 4, amount 0.5: S = (1, 0, 0), T = (0, 0, 1), k = 1 -> (0.5, 0, 0.5).
    r = blendOne({65535, 0, 0}, {0, 0, 65535}, 0.5f, 4);
    EXPECT_NEAR(r[0], 0.5 * 65535, 1.5);
    EXPECT_EQ(r[1], 0);
    EXPECT_NEAR(r[2], 0.5 * 65535, 1.5);
    // A channel above 1 is stored as 65535 (method 1, dark colour, bright target).
    r = blendOne({q(0.1), q(0.2), q(0.05)}, {q(0.9), q(0.9), q(0.9)}, 1.0f, 1);
    EXPECT_EQ(r[1], 65535);
    // Method 3 uses the ratio of squared lengths without a square root.
    r = blendOne({q(0.5), q(0.5), q(0.5)}, {q(0.25), q(0.25), q(0.25)}, 1.0f, 3);
    EXPECT_NEAR(r[0], 0.125 * 65535, 1.5);
}

TEST(HSLBlend, EveryMethodFollowsItsFormula)
{
    const int w = 23, h = 17;
    const auto colour = pictest::randomRGB48(w, h, 51);
    const auto target = pictest::randomRGB48(w, h, 52);
    for (int m = 0; m < 5; ++m) {
        for (float a : {1.0f, 0.35f, 0.0f}) {
            auto out = target;
            MP_UI_calcHSLBlend(w, h, a, colour.data(), out.data(), m);
            for (size_t p = 0; p < out.size(); p += 3) {
                const double s[3] = {colour[p] * kUnit, colour[p + 1] * kUnit, colour[p + 2] * kUnit};
                const double t[3] = {target[p] * kUnit, target[p + 1] * kUnit, target[p + 2] * kUnit};
                const auto want = formula(s, t, a, m);
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(out[p + c], want[c] * 65535.0, 1.01) << "method " << m << " amount " << a << " px " << p / 3;
            }
        }
    }
}

TEST(HSLBlend, UnknownMethodsAndEmptyPicturesLeaveTheTarget)
{
    const auto colour = pictest::randomRGB48(4, 3, 53);
    const auto target = pictest::randomRGB48(4, 3, 54);
    for (int m : {5, -1, 100}) {
        auto out = target;
        MP_UI_calcHSLBlend(4, 3, 1.0f, colour.data(), out.data(), m);
        EXPECT_EQ(out, target);
    }
    auto out = target;
    MP_UI_calcHSLBlend(0, 3, 1.0f, colour.data(), out.data(), 1);
    MP_UI_calcHSLBlend(4, 3, 1.0f, nullptr, out.data(), 1);
    EXPECT_EQ(out, target);
    // Amount 0 keeps the target (up to the float round trip of one level).
    MP_UI_calcHSLBlend(4, 3, 0.0f, colour.data(), out.data(), 2);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], target[i], 1);
    // One row and one column pictures.
    const auto c1 = pictest::randomRGB48(1, 9, 55);
    auto t1 = pictest::randomRGB48(1, 9, 56);
    MP_UI_calcHSLBlend(1, 9, 0.7f, c1.data(), t1.data(), 4);
    MP_UI_calcHSLBlend(9, 1, 0.7f, c1.data(), t1.data(), 0);
}

} // namespace
