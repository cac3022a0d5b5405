// Box blur family against a direct computation of the window rule: each output the
// scaled sum of its 2r taps (clamped or wrapped), pass after pass in place. Every
// member over a table of sizes (1x1, 1xn, nx1, odd widths, radius beyond the picture)
// and radii; worked values; failure and edge paths.

#include "engine/core/mp_picture.h"
#include "engine_fixture.h"
#include "picture_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

enum class Scaling { Int, Float3, Float1 };

// One member described for the reference: elements a pixel, channels blurred,
// scaling, and whether taps wrap.
struct Rule {
    int pixel;
    int mask;
    Scaling scaling;
    bool wrap;
};

long tapIndex(long i, int n, bool wrap)
{
    if (wrap)
        return ((i % n) + n) % n;
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// The blur rule written out directly (no running sums). Integer elements go through
// int64 sums; the in-place passes re-blur the previous result.
template <class T>
std::vector<T> reference(std::vector<T> pic, int w, int h, int radius, int passes, const Rule& rule)
{
    if (passes <= 0 || radius / passes <= 0)
        return pic;
    int r = radius / passes;
    const int cap = w - 1 > 1 ? w - 1 : 1;
    r = r < cap ? r : cap;
    const int P = rule.pixel;
    auto at = [&](const std::vector<T>& v, long x, long y, int c) -> T {
        return v[(static_cast<size_t>(y) * w + x) * P + c];
    };
    auto scaleInt = [r](int64_t s) { return ((s >> 8) * (65536 / (2 * r))) >> 8; };
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<T> mid(pic.size()), out = pic;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < P; ++c) {
                    if (!(rule.mask & (1 << c)))
                        continue;
                    if (rule.scaling == Scaling::Int) {
                        int64_t s = 0;
                        for (long k = x - r + 1; k <= x + r; ++k)
                            s += at(pic, tapIndex(k, w, rule.wrap), y, c);
                        mid[(static_cast<size_t>(y) * w + x) * P + c] = static_cast<T>(scaleInt(s));
                    } else {
                        float s = 0;
                        for (long k = x - r + 1; k <= x + r; ++k)
                            s += static_cast<float>(at(pic, tapIndex(k, w, rule.wrap), y, c));
                        const float f = rule.scaling == Scaling::Float3 ? 1.0f : 1.0f / static_cast<float>(2 * r);
                        mid[(static_cast<size_t>(y) * w + x) * P + c] = static_cast<T>(s * f);
                    }
                }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < P; ++c) {
                    if (!(rule.mask & (1 << c)))
                        continue;
                    T& d = out[(static_cast<size_t>(y) * w + x) * P + c];
                    if (rule.scaling == Scaling::Int) {
                        int64_t s = 0;
                        for (long k = y - r + 1; k <= y + r; ++k)
                            s += at(mid, x, tapIndex(k, h, rule.wrap), c);
                        d = static_cast<T>(scaleInt(s));
                    } else {
                        float s = 0;
                        for (long k = y - r + 1; k <= y + r; ++k)
                            s += static_cast<float>(at(mid, x, tapIndex(k, h, rule.wrap), c));
                        if (rule.scaling == Scaling::Float3) {
                            d = static_cast<T>(s * ((1.0f / static_cast<float>(2 * r)) / static_cast<float>(2 * r)));
                        } else {
                            const float v = s * (1.0f / static_cast<float>(2 * r));
                            d = static_cast<T>(v > 0.0f ? v : 0.0f);
                        }
                    }
                }
        pic = out;
    }
    return pic;
}

struct Size {
    int w, h;
};
const Size kSizes[] = {{1, 1}, {1, 9}, {9, 1}, {7, 5}, {13, 6}, {2, 2}, {31, 17}, {3, 40}};
const int kRadii[][2] = {{10, 5}, {3, 1}, {1, 1}, {7, 2}, {100, 1}, {9, 3}};

std::vector<int16_t> signedPlane(size_t n, uint32_t seed)
{
    const auto u = pictest::randomPlane(n, seed);
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(static_cast<int>(u[i]) - 32768);
    return s;
}

MP_Params paramsFor(float radius, float passes)
{
    MP_Params p{};
    p.p[0][0] = radius;
    p.p[1][0] = passes;
    return p;
}

TEST(BoxBlur, IntegerMembersFollowTheWindowRule)
{
    for (const Size& s : kSizes) {
        for (const auto& rp : kRadii) {
            const int R = rp[0], P = rp[1];
            SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h << " R" << R << " P" << P);
            const size_t n = static_cast<size_t>(s.w) * s.h;

            auto s16 = signedPlane(n, 1 + R);
            const auto want16s = reference(s16, s.w, s.h, R, P, {1, 1, Scaling::Int, false});
            auto mt = s16;
            ASSERT_EQ(MP_calcBoxBlur16sMT(R, P, s.w, s.h, mt.data(), mt.data(), 2, 2), MP_SUCCESS);
            EXPECT_EQ(mt, want16s);
            const MP_Params params = paramsFor(static_cast<float>(R), static_cast<float>(P));
            ASSERT_EQ(MP_calcBoxBlur16s(s.w, s.h, s16.data(), s16.data(), 2, 2, &params), MP_SUCCESS);
            EXPECT_EQ(s16, want16s);

            auto u16 = pictest::randomPlane(n, 2 + R);
            const auto want16u = reference(u16, s.w, s.h, R, P, {1, 1, Scaling::Int, false});
            ASSERT_EQ(MP_calcBoxBlur16uMT(R, P, s.w, s.h, u16.data(), u16.data(), 2, 2), MP_SUCCESS);
            EXPECT_EQ(u16, want16u);

            auto rgb = pictest::randomRGB48(s.w, s.h, 3 + R);
            const auto wantRGB = reference(rgb, s.w, s.h, R, P, {3, 7, Scaling::Int, false});
            ASSERT_EQ(MP_calcBoxBlurRGB48MT(R, P, s.w, s.h, rgb.data(), rgb.data(), 6, 6), MP_SUCCESS);
            EXPECT_EQ(rgb, wantRGB);

            auto vec = pictest::randomRGB48(s.w, s.h, 4 + R);
            const auto before = vec;
            const auto wantVec = reference(vec, s.w, s.h, R, P, {3, 5, Scaling::Int, false});
            ASSERT_EQ(MP_calcBoxBlurVector48MT(R, P, s.w, s.h, vec.data(), vec.data(), 6, 6), MP_SUCCESS);
            EXPECT_EQ(vec, wantVec);
            for (size_t i = 1; i < vec.size(); i += 3)
                ASSERT_EQ(vec[i], before[i]); // the middle value is never touched
        }
    }
}

// Wide rows with a large radius: the column sums walk whole columns instead of row
// bands (the band's ring of rows would not stay small); same rule.
TEST(BoxBlur, WideRowsWithLargeRadius)
{
    const int w = 2000, h = 5, R = 400, P = 2;
    auto rgb = pictest::randomRGB48(w, h, 60);
    const auto wantRGB = reference(rgb, w, h, R, P, {3, 7, Scaling::Int, false});
    ASSERT_EQ(MP_calcBoxBlurRGB48MT(R, P, w, h, rgb.data(), rgb.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(rgb, wantRGB);
    auto u = pictest::randomPlane(static_cast<size_t>(w) * 3 * h, 61);
    const auto wantU = reference(u, w * 3, h, R * 3, P, {1, 1, Scaling::Int, false});
    ASSERT_EQ(MP_calcBoxBlur16uMT(R * 3, P, w * 3, h, u.data(), u.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(u, wantU);
}

TEST(BoxBlur, WrapMemberFollowsTheWrappedRule)
{
    for (const Size& s : kSizes) {
        for (const auto& rp : kRadii) {
            const size_t n = static_cast<size_t>(s.w) * s.h;
            auto pic = signedPlane(n, 5 + rp[0]);
            const auto want = reference(pic, s.w, s.h, rp[0], rp[1], {1, 1, Scaling::Int, true});
            const MP_Params params = paramsFor(static_cast<float>(rp[0]), static_cast<float>(rp[1]));
            ASSERT_EQ(MP_calcBoxBlur16sWrap(s.w, s.h, pic.data(), pic.data(), 2, 2, &params), MP_SUCCESS);
            EXPECT_EQ(pic, want) << s.w << "x" << s.h << " R" << rp[0];
        }
    }
    // Left half 10000, right half 20000: the first and last columns mix, and so do
    // the first and last rows of a top/bottom split.
    const int w = 8, h = 6;
    std::vector<int16_t> lr(w * h), tb(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            lr[y * w + x] = x < w / 2 ? 10000 : 20000;
            tb[y * w + x] = y < h / 2 ? 10000 : 20000;
        }
    const MP_Params params = paramsFor(2, 1);
    ASSERT_EQ(MP_calcBoxBlur16sWrap(w, h, lr.data(), lr.data(), 2, 2, &params), MP_SUCCESS);
    ASSERT_EQ(MP_calcBoxBlur16sWrap(w, h, tb.data(), tb.data(), 2, 2, &params), MP_SUCCESS);
    EXPECT_GT(lr[0], 10100);
    EXPECT_LT(lr[w - 1], 19900);
    EXPECT_GT(tb[0], 10100);
    EXPECT_LT(tb[(h - 1) * w], 19900);
}

TEST(BoxBlur, FloatMembersFollowTheRuleWithinRounding)
{
    for (const Size& s : kSizes) {
        for (const auto& rp : kRadii) {
            const int R = rp[0], P = rp[1];
            SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h << " R" << R << " P" << P);
            const size_t n = static_cast<size_t>(s.w) * s.h;
            const auto u = pictest::randomPlane(n * 3, 6 + R);
            std::vector<float> f3(n * 3), f1(n);
            for (size_t i = 0; i < n * 3; ++i)
                f3[i] = static_cast<float>(u[i]) / 65535.0f * 3.0f - 1.0f; // -1 .. 2
            for (size_t i = 0; i < n; ++i)
                f1[i] = f3[i * 3];
            const auto want3 = reference(f3, s.w, s.h, R, P, {3, 7, Scaling::Float3, false});
            const auto want1 = reference(f1, s.w, s.h, R, P, {1, 1, Scaling::Float1, false});
            ASSERT_EQ(MP_calcBoxBlurFloat3MT(R, P, s.w, s.h, f3.data(), f3.data(), 12, 12), MP_SUCCESS);
            ASSERT_EQ(MP_calcBoxBlurFloat(R, P, s.w, s.h, f1.data(), f1.data(), 4, 4), MP_SUCCESS);
            for (size_t i = 0; i < f3.size(); ++i)
                ASSERT_NEAR(f3[i], want3[i], 2e-5f) << i;
            for (size_t i = 0; i < f1.size(); ++i) {
                ASSERT_NEAR(f1[i], want1[i], 2e-5f) << i;
                ASSERT_GE(f1[i], 0.0f);
            }
        }
    }
    // The alias used by other operator families is the same blur.
    std::vector<float> a(40 * 3, 0.0f), b;
    a[60] = 1.0f;
    b = a;
    MP_calcBoxBlurFloat3MT(4, 2, 8, 5, a.data(), a.data(), 12, 12);
    MP_calcBoxBlurInt3MT(4, 2, 8, 5, b.data(), b.data(), 12, 12);
    EXPECT_EQ(a, b);
}

TEST(BoxBlur, WorkedValues)
{
    // A constant 65535 loses a little level through the pre-shift: 65408 after any
    // number of radius-1 passes.
    std::vector<uint16_t> white(20 * 10, 65535);
    ASSERT_EQ(MP_calcBoxBlur16uMT(3, 3, 20, 10, white.data(), white.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(white, std::vector<uint16_t>(200, 65408));
    std::vector<uint16_t> rgb(20 * 10 * 3, 65535);
    ASSERT_EQ(MP_calcBoxBlurRGB48MT(1, 1, 20, 10, rgb.data(), rgb.data(), 6, 6), MP_SUCCESS);
    EXPECT_EQ(rgb, std::vector<uint16_t>(600, 65408));

    // R = 10, P = 5 on a 100-pixel row: five passes of radius 2, each output the mean
    // of the taps at offsets -1, 0, +1, +2, so an impulse at 50 spreads 2 to the left
    // and 1 to the right per pass and ends inside [40, 55].
    std::vector<uint16_t> impulse(100, 0);
    impulse[50] = 60000;
    ASSERT_EQ(MP_calcBoxBlur16uMT(10, 5, 100, 1, impulse.data(), impulse.data(), 2, 2), MP_SUCCESS);
    for (int i = 0; i < 100; ++i) {
        if (i < 40 || i > 55) {
            EXPECT_EQ(impulse[i], 0) << i;
        }
    }
    EXPECT_GT(impulse[47], impulse[40]);
    EXPECT_GT(impulse[47], impulse[55]);

    // A float constant survives within single-precision accuracy.
    std::vector<float> c(30 * 7 * 3, 0.37f);
    MP_calcBoxBlurFloat3MT(6, 2, 30, 7, c.data(), c.data(), 12, 12);
    for (float v : c)
        EXPECT_NEAR(v, 0.37f, 1e-6f);

    // Negative signed values round towards minus infinity through the shifts: a
    // constant -1 with r = 2 sums to -4, (-4 >> 8) = -1, (-1 * 16384) >> 8 = -64.
    std::vector<int16_t> neg(10 * 3, -1);
    ASSERT_EQ(MP_calcBoxBlur16sMT(2, 1, 10, 3, neg.data(), neg.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(neg[0], -64);
    EXPECT_EQ(neg[29], -64);
}

TEST(BoxBlur, NothingToDoAndFailurePaths)
{
    // Per-pass radius 0 (R < P): unchanged, result 0.
    auto pic = pictest::randomPlane(50, 7);
    const auto before = pic;
    EXPECT_EQ(MP_calcBoxBlur16uMT(3, 5, 10, 5, pic.data(), pic.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(MP_calcBoxBlur16uMT(3, 0, 10, 5, pic.data(), pic.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(MP_calcBoxBlur16uMT(-8, 2, 10, 5, pic.data(), pic.data(), 2, 2), MP_SUCCESS);
    EXPECT_EQ(pic, before);
    // A pass count of 0 in the record would divide by zero: nothing is blurred.
    std::vector<int16_t> s(50, 123);
    s[7] = 9000;
    const auto sBefore = s;
    MP_Params zero = paramsFor(5, 0);
    EXPECT_EQ(MP_calcBoxBlur16s(10, 5, s.data(), s.data(), 2, 2, &zero), MP_SUCCESS);
    EXPECT_EQ(MP_calcBoxBlur16sWrap(10, 5, s.data(), s.data(), 2, 2, &zero), MP_SUCCESS);
    MP_Params huge = paramsFor(1e30f, 1);
    EXPECT_EQ(MP_calcBoxBlur16sWrap(10, 5, s.data(), s.data(), 2, 2, &huge), MP_SUCCESS);
    EXPECT_NE(s, sBefore);
    s = sBefore;
    EXPECT_EQ(MP_calcBoxBlur16s(10, 5, s.data(), s.data(), 2, 2, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcBoxBlurRGB48MT(2, 1, 10, 5, nullptr, nullptr, 6, 6), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcBoxBlurRGB48MT(2, 1, 0, 5, nullptr, nullptr, 6, 6), MP_SUCCESS);
    // Separate source and destination: every pass blurs the source again.
    auto src = pictest::randomPlane(64, 9);
    std::vector<uint16_t> once(64), twice(64);
    MP_calcBoxBlur16uMT(2, 1, 8, 8, src.data(), once.data(), 2, 2);
    MP_calcBoxBlur16uMT(4, 2, 8, 8, src.data(), twice.data(), 2, 2);
    EXPECT_EQ(once, twice);
}

TEST(BoxBlur, StopRequestStartsNoTask)
{
    auto pic = pictest::randomPlane(300, 8);
    const auto before = pic;
    MP_UI_SetAbort(1);
    EXPECT_EQ(MP_calcBoxBlur16uMT(4, 1, 30, 10, pic.data(), pic.data(), 2, 2), MP_SUCCESS);
    MP_UI_SetAbort(0);
    EXPECT_EQ(pic, before);
}

} // namespace
