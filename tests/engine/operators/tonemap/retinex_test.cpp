// The Retinex core: recursive Gaussian coefficients and lines, scale lists, the
// whole picture against a double-precision computation written from the formulas,
// bands with more tasks than rows, memory refusal and the stop request.

#include "engine/core/mp_engine.h"
#include "engine/operators/tonemap/mp_retinex.h"
#include "engine/operators/tonemap/mp_tonemap.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The same arguments give the same picture: seed runs through a linear congruential step whose
// unsigned overflow wraps by definition, once per sample. The waves lie between 0.10 and 0.80 and
// the noise adds up to 0.1, so after the factor 60000 samples stay between about 6000 and 54000
// and the cast cannot overflow.
std::vector<uint16_t> picture(int w, int h, int step, uint32_t seed)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * step);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < step; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const double base = 0.45 + 0.35 * std::sin(0.3 * x + c) * std::cos(0.23 * y - 0.5 * c);
                p[(static_cast<size_t>(y) * w + x) * step + c] =
                    static_cast<uint16_t>((base + ((seed >> 16) & 1023) / 1023.0 * 0.1) * 60000.0);
            }
    return p;
}

struct Coefs {
    double B, b0, b1, b2, b3;
    double inv; // 1 / b0 in single precision, as the recursion multiplies by it
};

// The coefficients are single precision by definition (q, q^2, q^3 each stored in
// single precision): the recursion's poles sit close to 1, so their rounding shows in
// the smoothed values and is part of the result.
Coefs coefficients(double sigma)
{
    const float s = static_cast<float>(sigma);
    float q;
    // The constant used below 0.5 equals the middle formula at s = 0.5, so q does not jump there;
    // at 2.5 it drops from about 1.598 to 1.504. For s = 2 the middle branch gives 3.97156 -
    // 4.14554 * sqrt(0.46218) = 1.15326.
    if (s >= 2.5f)
        q = 0.98711f * s - 0.96330f;
    else if (s >= 0.5f)
        q = 3.97156f - 4.14554f * std::sqrt(1.0f - 0.26891f * s);
    else
        q = 0.1147705f;
    const float q2 = q * q;
    const float q3 = q2 * q;
    Coefs c;
    c.b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    c.b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    c.b2 = -(1.4281f * q2 + 1.26661f * q3);
    c.b3 = 0.422205f * q3;
    // The struct holds doubles, so the values are narrowed again here; otherwise B and inv would
    // be computed in double and differ from the single-precision definition.
    const float b0 = static_cast<float>(c.b0), b1 = static_cast<float>(c.b1), b2 = static_cast<float>(c.b2),
                b3 = static_cast<float>(c.b3);
    // B is the gain that lets a constant line pass unchanged. The sum b1 + b2 + b3 comes to b0 -
    // 1.57825 up to rounding, so B is about 1.57825 / b0, or 0.2273 for sigma 2.
    c.B = 1.0f - (b1 + b2 + b3) / b0;
    c.inv = 1.0f / b0;
    return c;
}

// One line, forward then backward, as the recursion is written.
void line(std::vector<double>& v, size_t first, size_t stride, int m, const Coefs& c)
{
    // Three extra entries give the recursion its history without border tests. Sample n sits at
    // f[n + 3] in the forward line but at b[n] in the backward line.
    std::vector<double> f(static_cast<size_t>(m) + 3), b(static_cast<size_t>(m) + 3);
    // The line is treated as if its first value went on forever to the left, so a bright start is
    // not darkened by an imaginary black border.
    f[0] = f[1] = f[2] = v[first];
    for (int n = 0; n < m; ++n)
        f[n + 3] = c.B * v[first + n * stride] + (c.b1 * f[n + 2] + c.b2 * f[n + 1] + c.b3 * f[n]) * c.inv;
    // The backward pass starts from the last forward result, f[m + 2], repeated three times to the
    // right of the line.
    b[m] = b[m + 1] = b[m + 2] = f[m + 2];
    for (int n = m - 1; n >= 0; --n) {
        b[n] = c.B * f[n + 3] + (c.b1 * b[n + 1] + c.b2 * b[n + 2] + c.b3 * b[n + 3]) * c.inv;
        // Writing into v is possible here because the forward pass has already read all of it; the
        // backward pass works from f and b alone.
        v[first + n * stride] = b[n];
    }
}

std::vector<uint16_t> reference(const std::vector<uint16_t>& src, int w, int h, int step, double d, int n)
{
    n = std::clamp(n, 1, 16);
    // Integer division first, then the bounds: a longest side of 4000 gives 200, 300 gives 15 and
    // is raised to 20, 100000 gives 5000 and is cut to 250.
    const int size = std::clamp(std::max(w, h) / 20, 20, 250);
    std::vector<double> scales;
    if (n == 1)
        scales = {size * 0.5};
    else if (n == 2)
        scales = {size * 0.5, static_cast<double>(size)};
    else
        for (int i = 0; i < n; ++i)
            scales.push_back(i * (static_cast<double>(size) / n) + 2);
    const size_t pixels = static_cast<size_t>(w) * h;
    std::vector<double> acc(pixels * 3, 0.0), plane(pixels);
    for (int c = 0; c < 3; ++c) {
        // Scaling to 0..256 and adding 1 keeps the logarithm defined: a black sample becomes 1 and
        // contributes log 1 = 0.
        for (size_t i = 0; i < pixels; ++i)
            plane[i] = src[i * step + c] / 256.0 + 1;
        // The plane is not reloaded between scales, so each scale smooths the result of the one
        // before it. The order of the list is therefore part of the result.
        for (double sigma : scales) {
            const Coefs k = coefficients(sigma);
            for (int y = 0; y < h; ++y)
                line(plane, static_cast<size_t>(y) * w, 1, w, k);
            for (int x = 0; x < w; ++x)
                line(plane, static_cast<size_t>(x), static_cast<size_t>(w), h, k);
            for (size_t i = 0; i < pixels; ++i)
                acc[i * 3 + c] += std::log(plane[i]);
        }
    }
    // The output window is centred on 20 and is 6 * d wide. With d = 1.5 it runs from 15.5 to
    // 24.5, and a value outside it ends at 0 or 65535.
    const double lower = 20 - 3 * d;
    double range = 6 * d;
    if (range == 0)
        range = 1;
    // Starting from a copy of the source means that a fourth sample keeps its source value here,
    // which MatchesTheReference has to allow for.
    std::vector<uint16_t> out = src;
    for (size_t i = 0; i < pixels; ++i) {
        const uint16_t* px = &src[i * step];
        // The 3.0 is the sum of the three + 1 offsets used for x below, so L is the logarithm of
        // the sum of the offset channels.
        const double L = std::log(px[0] + px[1] + px[2] + 3.0);
        for (int c = 0; c < 3; ++c) {
            const double x = px[c] + 1.0;
            // The first factor compares the sample with its smoothed surroundings, the second with
            // the pixel's own channel sum. In a flat bright grey area they are about log 256 =
            // 5.545 and log(128 / 3) = 3.753, so v is near 20.8, just above the centre of the
            // output window.
            const double v = (std::log(x) - acc[i * 3 + c] / n) * (std::log(128 * x) - L);
            out[i * step + c] = static_cast<uint16_t>(std::clamp((v - lower) * 65535 / range, 0.0, 65535.0));
        }
    }
    return out;
}

// Float planes and sums against double: 3e-4 of the log ratio, in 16-bit steps of
// the linear mapping (65535 / range steps per unit), at least two steps.
int tolerance(double d)
{
    // Repeats the zero case of reference, which also falls back to a range of 1. The limit is 20
    // steps for d = 0, 7 for d = 0.5 and 3 for d = 1.5.
    const double range = d == 0.0 ? 1.0 : 6.0 * d;
    return std::max(2, static_cast<int>(std::ceil(3e-4 * 65535.0 / range)));
}

int maxDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return worst;
}

MP_Result quiet(const std::vector<uint16_t>& src, std::vector<uint16_t>& dst, int w, int h, int step, float d, int n,
                std::string* log = nullptr)
{
    // The core prints a line per stage; capturing keeps it out of the test output and lets a
    // caller inspect it through log. The capture has to be ended before the next one starts, so
    // both calls stay together here.
    testing::internal::CaptureStdout();
    const MP_Result r = MP_calcRetinexMSR(src.data(), dst.data(), w, h, step, d, n);
    const std::string out = testing::internal::GetCapturedStdout();
    if (log)
        *log = out;
    return r;
}

// Read during static initialisation, before a test can replace the allocator, so that TearDown has
// the original to put back.
const MP_RetinexAllocFn g_defaultRetinexMalloc = g_RetinexMalloc;

class Retinex : public ::testing::Test {
protected:
    // The allocator, the stop flag and the thread count are process-wide. Resetting them here also
    // covers a test that left early through a failed ASSERT.
    void TearDown() override
    {
        g_RetinexMalloc = g_defaultRetinexMalloc;
        MP_UI_SetAbort(0);
        MP_UI_Init("./textures/", 8);
    }
};

TEST_F(Retinex, CoefficientsWorkedValues)
{
    MP_RecursiveGaussCoefs c;
    MP_calcRecursiveGaussCoefficients(&c, 2.0f); // q = 1.15326
    EXPECT_NEAR(c.b0, 6.94397f, 2e-4f);
    EXPECT_NEAR(c.b1, 8.56031f, 2e-4f);
    EXPECT_NEAR(c.b2, -3.84220f, 2e-4f);
    EXPECT_NEAR(c.b3, 0.64760f, 2e-5f);
    EXPECT_NEAR(c.B, 0.227285f, 2e-5f);
    // All sigmas below 0.5 share one constant q, so B must come out the same for each, down to
    // sigma 0.
    for (float sigma : {0.0f, 0.3f, 0.4999f}) {
        MP_calcRecursiveGaussCoefficients(&c, sigma);
        EXPECT_NEAR(c.B, 0.840293f, 2e-6f) << sigma;
    }
    // Every branch: B + (b1 + b2 + b3) / b0 = 1.
    for (float sigma : {0.5f, 1.7f, 2.5f, 40.0f, 250.0f}) {
        MP_calcRecursiveGaussCoefficients(&c, sigma);
        EXPECT_NEAR(c.B + (c.b1 + c.b2 + c.b3) / c.b0, 1.0f, 1e-5f) << sigma;
        const Coefs r = coefficients(sigma);
        EXPECT_NEAR(c.B, r.B, 1e-5 * std::max(1.0, std::fabs(r.B))) << sigma;
    }
}

TEST_F(Retinex, LinesConstantStaysConstantAndStrideIsHonoured)
{
    MP_RecursiveGaussCoefs c;
    MP_calcRecursiveGaussCoefficients(&c, 7.5f);
    const int m = 50;
    // Only every third element belongs to the line. The output starts at 0, so a write that
    // ignores the stride shows up in the elements between the samples.
    std::vector<float> in(static_cast<size_t>(m) * 3, 42.0f), out(in.size(), 0.0f), w1(m + 3), w2(m + 3);
    MP_calcRecursiveGaussLine(in.data(), out.data(), w1.data(), w2.data(), m, 3, &c);
    for (int i = 0; i < m; ++i) {
        EXPECT_NEAR(out[static_cast<size_t>(i) * 3], 42.0f, 1e-3f) << i;
        EXPECT_EQ(out[static_cast<size_t>(i) * 3 + 1], 0.0f); // between the samples: untouched
    }
    // A step edge against the double recursion.
    std::vector<float> edge(m);
    std::vector<double> ref(m);
    // The inner assignment keeps the double value for the reference and the outer one narrows it
    // for the engine. The edge lies between samples 24 and 25.
    for (int i = 0; i < m; ++i)
        edge[i] = static_cast<float>(ref[i] = i < m / 2 ? 10.0 : 200.0);
    std::vector<float> smooth(m);
    MP_calcRecursiveGaussLine(edge.data(), smooth.data(), w1.data(), w2.data(), m, 1, &c);
    line(ref, 0, 1, m, coefficients(7.5));
    for (int i = 0; i < m; ++i)
        EXPECT_NEAR(smooth[i], ref[i], 2e-3) << i;
}

TEST_F(Retinex, ScaleLists)
{
    float list[16];
    MP_calcRetinexScales(list, 1, 200); // 4000 x 3000: s = 200
    EXPECT_EQ(list[0], 100.0f);
    MP_calcRetinexScales(list, 2, 80);
    EXPECT_EQ(list[0], 40.0f);
    EXPECT_EQ(list[1], 80.0f);
    MP_calcRetinexScales(list, 3, 20); // 300 x 200: s = 20
    EXPECT_EQ(list[0], 2.0f);
    EXPECT_NEAR(list[1], 8.6667f, 1e-4f);
    EXPECT_NEAR(list[2], 15.3333f, 1e-4f);

    // Counts and sizes as the core bounds them.
    const int w = 30, h = 8;
    const std::vector<uint16_t> src = picture(w, h, 3, 1);
    std::vector<uint16_t> dst(src.size());
    // The core leaves the list it used in MP_RetinexScaleList, which makes its bounds visible from
    // outside. A width of 30 gives a size of 20, the lower bound.
    ASSERT_EQ(quiet(src, dst, w, h, 3, 1.0f, 0), MP_SUCCESS); // 0 -> 1 scale of 20 / 2
    EXPECT_EQ(MP_RetinexScaleList[0], 10.0f);
    ASSERT_EQ(quiet(src, dst, w, h, 3, 1.0f, 20), MP_SUCCESS); // 20 -> 16
    EXPECT_NEAR(MP_RetinexScaleList[15], 15 * (20.0f / 16) + 2, 1e-5f);
    const int wide = 100000;
    const std::vector<uint16_t> strip = picture(wide, 2, 3, 2);
    std::vector<uint16_t> stripOut(strip.size());
    ASSERT_EQ(quiet(strip, stripOut, wide, 2, 3, 1.0f, 1), MP_SUCCESS); // s clamped to 250
    EXPECT_EQ(MP_RetinexScaleList[0], 125.0f);
}

TEST_F(Retinex, MatchesTheReference)
{
    const struct {
        int w, h, step, n;
        float d;
    } cases[] = {{24, 17, 3, 3, 1.5f}, {31, 22, 4, 1, 2.5f}, {19, 40, 3, 2, 0.5f}, {12, 9, 3, 5, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " step " << c.step << " n " << c.n);
        const std::vector<uint16_t> src = picture(c.w, c.h, c.step, 7);
        std::vector<uint16_t> dst(src.size(), 777);
        ASSERT_EQ(quiet(src, dst, c.w, c.h, c.step, c.d, c.n), MP_SUCCESS);
        const std::vector<uint16_t> ref = reference(src, c.w, c.h, c.step, c.d, c.n);
        for (size_t i = 0; i < dst.size(); ++i) {
            if (c.step > 3 && i % c.step == 3) {
                ASSERT_EQ(dst[i], 777) << "fourth sample written at " << i;
                // The comparison must be skipped here, because the reference holds the source
                // value in the fourth sample while the core has to leave the 777 alone.
                continue;
            }
            ASSERT_LE(std::abs(static_cast<int>(dst[i]) - static_cast<int>(ref[i])), tolerance(c.d)) << i;
        }
        EXPECT_GT(maxDifference(dst, src), 1000);
    }
}

TEST_F(Retinex, BlackPictureAndZeroDynamic)
{
    const int w = 20, h = 10;
    // For black every logarithm is 0, so v is 0, far below the lower bound 15.5 for d = 1.5, and
    // clamps to 0. The destination starts at 5 so that the zeros must have been written.
    std::vector<uint16_t> black(static_cast<size_t>(w) * h * 3, 0), dst(black.size(), 5);
    ASSERT_EQ(quiet(black, dst, w, h, 3, 1.5f, 3), MP_SUCCESS);
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 0), static_cast<long>(dst.size()));
    // d = 0: range 1, lower bound 20.
    const std::vector<uint16_t> src = picture(w, h, 3, 3);
    ASSERT_EQ(quiet(src, dst, w, h, 3, 0.0f, 2), MP_SUCCESS);
    EXPECT_LE(maxDifference(dst, reference(src, w, h, 3, 0.0, 2)), tolerance(0.0));
}

TEST_F(Retinex, ThreadCountAndEmptyBandsDoNotChangeTheResult)
{
    const int w = 45, h = 10;
    const std::vector<uint16_t> src = picture(w, h, 3, 4);
    MP_UI_Init("./textures/", 1);
    std::vector<uint16_t> one(src.size());
    ASSERT_EQ(quiet(src, one, w, h, 3, 1.2f, 3), MP_SUCCESS);
    // With ten rows, 32 and 40 tasks leave some row bands empty. The comparison is exact, since
    // splitting the work must not change a single bit.
    for (int threads : {8, 32, 40}) {
        MP_UI_Init("./textures/", threads);
        std::vector<uint16_t> many(src.size());
        ASSERT_EQ(quiet(src, many, w, h, 3, 1.2f, 3), MP_SUCCESS);
        EXPECT_EQ(many, one) << threads;
    }
}

// Number of requests that limited still grants. It counts on below zero after the first refusal,
// so later requests are refused too.
int g_allowed = 0;
void* limited(size_t n) { return g_allowed-- > 0 ? std::malloc(n) : nullptr; }

TEST_F(Retinex, RefusedMemoryIsReportedAndWritesNothing)
{
    const int w = 20, h = 12;
    const std::vector<uint16_t> src = picture(w, h, 3, 5);
    g_RetinexMalloc = &limited;
    for (int allowed : {0, 1, 2, 3, 6}) { // planes, then work lines
        g_allowed = allowed;
        std::vector<uint16_t> dst(src.size(), 999);
        std::string log;
        // The log must show that memory was released but not that the first working stage, memset,
        // was reached: the refusal has to be noticed before any processing.
        EXPECT_EQ(quiet(src, dst, w, h, 3, 1.0f, 3, &log), MP_OUTOFMEMORY) << allowed;
        EXPECT_EQ(std::count(dst.begin(), dst.end(), 999), static_cast<long>(dst.size()));
        EXPECT_EQ(log.find("memset"), std::string::npos);
        EXPECT_NE(log.find("FreeMem: "), std::string::npos);
    }
    g_RetinexMalloc = g_defaultRetinexMalloc;
    std::vector<uint16_t> dst(src.size(), 999);
    std::string log;
    EXPECT_EQ(quiet(src, dst, w, h, 3, 1.0f, 3, &log), MP_SUCCESS);
    for (const char* line : {"memset: ", "Smooth&Sum: ", "Saturate: ", "Variance: ", "Finalize: ", "FreeMem: "})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(Retinex, StopRequestIsReportedAndWritesNothing)
{
    const int w = 20, h = 12;
    const std::vector<uint16_t> src = picture(w, h, 3, 6);
    std::vector<uint16_t> dst(src.size(), 888);
    // The flag is raised before the call, so the run has to notice it on its own and return
    // without touching the 888 values.
    MP_UI_SetAbort(1);
    EXPECT_EQ(quiet(src, dst, w, h, 3, 1.0f, 3), MP_RUN_STOPPED);
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 888), static_cast<long>(dst.size()));
    MP_UI_SetAbort(0);
    EXPECT_EQ(MP_calcRetinexMSR(nullptr, dst.data(), w, h, 3, 1.0f, 3), MP_ZEROPOINTER);
}

} // namespace
