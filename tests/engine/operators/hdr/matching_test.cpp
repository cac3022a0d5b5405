#include "engine/operators/hdr/mp_matching.h"

#include "engine/core/mp_engine.h"
#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Picture = std::vector<uint16_t>;

std::unique_ptr<MP_Params> curveParams(float a, float b)
{
    auto p = std::make_unique<MP_Params>();
    p->p[0][0] = a;
    p->p[1][0] = b;
    return p;
}

Picture gradientPicture(int w, int h, float scale)
{
    Picture p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint16_t>(scale * 65535.0f * (0.1f + 0.8f * (x + y + 7 * c) / (w + h + 14)));
    return p;
}

float luminance(const Picture& p, int w, int h)
{
    return MP_UI_GetAverageLuminanceFull(static_cast<float>(w), static_cast<float>(h), p.data());
}

TEST(ReExposeSimple, CurveTable)
{
    // Every 16-bit value once, so the picture is the table.
    Picture src(65536 * 3);
    for (int i = 0; i < 65536; ++i)
        src[i * 3] = src[i * 3 + 1] = src[i * 3 + 2] = static_cast<uint16_t>(i);
    Picture dst(src.size());

    // a = b = 0.5: exponent 1, the identity up to the 65537 / 2^32 factor (which lowers
    // some values by one unit and keeps the top at 65535).
    ASSERT_EQ(MP_ReExposeSimple(65536, 1, src.data(), dst.data(), 6, 6, curveParams(0.5f, 0.5f).get()), 0);
    EXPECT_EQ(dst[65535 * 3], 65535);
    EXPECT_EQ(dst[0], 0);
    for (int i = 0; i < 65536; ++i)
        ASSERT_LE(std::abs(dst[i * 3] - i), 1) << i;

    // Larger b brightens, smaller b darkens; values in between follow the power curve.
    struct Case {
        float b;
        int value;
    } cases[] = {{1.0f, 32768}, {0.0f, 32768}, {0.75f, 16384}};
    for (const Case& c : cases) {
        ASSERT_EQ(MP_ReExposeSimple(65536, 1, src.data(), dst.data(), 6, 6, curveParams(0.5f, c.b).get()), 0);
        const double e = std::pow(1.5 - c.b, static_cast<double>(1.3f)) / 1.0;
        const double expected = std::pow(c.value * 65537.0 / 4294967296.0, e) * 65535.0;
        EXPECT_NEAR(dst[c.value * 3], expected, 1.0) << c.b;
        EXPECT_EQ(dst[65535 * 3], 65535);
    }
    // In place equals separate buffers.
    Picture inPlace = src;
    MP_ReExposeSimple(65536, 1, inPlace.data(), inPlace.data(), 6, 6, curveParams(0.5f, 0.75f).get());
    EXPECT_EQ(inPlace, dst);
}

Picture flatPicture(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    Picture p(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.size(); i += 3) {
        p[i] = r;
        p[i + 1] = g;
        p[i + 2] = b;
    }
    return p;
}

TEST(AdjustExposure, ReachesTheTargetLuminance)
{
    // A flat colour keeps its mean through the quarter-size copy, so the search sees
    // the preview's own luminance.
    const int w = 160, h = 120, pw = 80, ph = 60;
    for (float target : {0.1f, 0.2f, 0.35f, 0.5f, 0.62f, 0.8f}) {
        Picture pic = flatPicture(w, h, 30000, 24000, 12000);
        Picture preview = flatPicture(pw, ph, 30000, 24000, 12000);
        const float current = luminance(preview, pw, ph);
        ASSERT_EQ(MP_AdjustExposureToLuminance(w, h, pw, ph, current, target, pic.data(), nullptr, preview.data()),
                  MP_SUCCESS);
        // The search stops within 0.001 of the target, or after its seven halvings with
        // the curve position r (0..128) found to one step: then the result lies within
        // one step's change of luminance of the best position there is.
        auto lumAt = [&](int r) {
            Picture px = flatPicture(1, 1, 30000, 24000, 12000);
            const float param = current < target ? 0.5f + r / 128.0f : 0.5f - r / 128.0f;
            MP_ReExposeSimple(1, 1, px.data(), px.data(), 6, 6, curveParams(0.5f, param).get());
            return luminance(px, 1, 1);
        };
        std::vector<float> lum(129);
        for (int r = 0; r <= 128; ++r)
            lum[r] = lumAt(r);
        int bestR = 0;
        for (int r = 0; r <= 128; ++r)
            if (std::fabs(lum[r] - target) < std::fabs(lum[bestR] - target))
                bestR = r;
        const float step = std::max(std::fabs(lum[std::min(bestR + 1, 128)] - lum[bestR]),
                                    std::fabs(lum[bestR] - lum[std::max(bestR - 1, 0)]));
        const float tolerance = std::max(0.001f, step);
        EXPECT_NEAR(luminance(preview, pw, ph), target, tolerance) << target << " best r " << bestR;
        EXPECT_NEAR(luminance(pic, w, h), target, tolerance) << target;
        if (target > current)
            EXPECT_GT(luminance(preview, pw, ph), current);
        else
            EXPECT_LT(luminance(preview, pw, ph), current);
    }
}

TEST(AdjustExposure, NothingChangesWithinTheToleranceOrWithoutImprovement)
{
    const int w = 32, h = 24, pw = 16, ph = 12;
    const Picture pic0 = gradientPicture(w, h, 0.7f), prev0 = gradientPicture(pw, ph, 0.7f);
    Picture pic = pic0, prev = prev0;
    // Difference 0.0005 is below 0.001: nothing is measured or changed.
    EXPECT_EQ(MP_AdjustExposureToLuminance(w, h, pw, ph, 0.40f, 0.4005f, pic.data(), nullptr, prev.data()),
              MP_SUCCESS);
    EXPECT_EQ(pic, pic0);
    EXPECT_EQ(prev, prev0);
    // A black preview cannot be brightened by a power curve: no measurement comes
    // closer, bestParam stays 0.5, neither picture changes.
    Picture black(static_cast<size_t>(pw) * ph * 3, 0);
    EXPECT_EQ(MP_AdjustExposureToLuminance(w, h, pw, ph, 0.1f, 0.5f, pic.data(), nullptr, black.data()), MP_SUCCESS);
    EXPECT_EQ(pic, pic0);
    // A preview smaller than 8 pixels still gets a 2 × 2 quarter copy.
    Picture tiny = gradientPicture(3, 5, 0.5f);
    Picture tinyPic = gradientPicture(6, 10, 0.5f);
    const float before = luminance(tiny, 3, 5);
    EXPECT_EQ(MP_AdjustExposureToLuminance(6, 10, 3, 5, before, 0.6f, tinyPic.data(), nullptr, tiny.data()),
              MP_SUCCESS);
    EXPECT_GT(luminance(tiny, 3, 5), before);
}

TEST(MaxParallelJobs, EstimateFromFreeMemory)
{
    const uint64_t mib = 1024 * 1024;
    struct Case {
        int w, h, c;
        uint64_t available;
        int jobs;
    } cases[] = {
        {1000, 1000, 6, 0, 1},                     // not even two fit
        {1000, 1000, 6, 12 * 1000000ull + 65536, 2},
        {1000, 1000, 6, 12 * 1000000ull + 65535, 1},
        {1000, 1000, 6, 60 * 1000000ull + 65536, 10},
        {1000, 1000, 6, 4096 * mib, 32},           // capped
        {1000, 1000, 0, 0, 32},                    // a job of no size
        {60000, 60000, 6, 64 * 1024 * mib, 3},     // 21.6 GB a job: sizes in 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(MP_calcMaxParallelJobsFor(c.w, c.h, c.c, c.available), c.jobs)
            << c.w << "x" << c.h << "x" << c.c << " " << c.available;
    // The live estimate reads the system and stays in range.
    EXPECT_GT(MP_GetAvailableMemory(), 0u);
    const int live = MP_calcMaxParallelJobs(6000, 4000, 6);
    EXPECT_GE(live, 1);
    EXPECT_LE(live, 32);
}

TEST(StackAddImage, SumsExactly)
{
    for (int h : {1, 3, 37}) {
        const int w = 29;
        std::mt19937 rng(h);
        std::vector<uint32_t> acc(static_cast<size_t>(w) * h * 3);
        std::vector<uint64_t> expected(acc.size());
        for (size_t i = 0; i < acc.size(); ++i)
            expected[i] = acc[i] = 0xFFFF0000u + (rng() & 0xFF); // near the top: no saturation, wraps
        for (int frame = 0; frame < 3; ++frame) {
            Picture p(acc.size());
            for (size_t i = 0; i < p.size(); ++i) {
                p[i] = static_cast<uint16_t>(rng());
                expected[i] += p[i];
            }
            EXPECT_EQ(MP_StackAddImage(w, h, acc.data(), p.data()), 0);
        }
        for (size_t i = 0; i < acc.size(); ++i)
            ASSERT_EQ(acc[i], static_cast<uint32_t>(expected[i])) << h << " " << i;
    }
}

TEST(StackAddImage, StopRequestLeavesTheSumsUnchanged)
{
    std::vector<uint32_t> acc(8 * 8 * 3, 5);
    Picture p(acc.size(), 1000);
    MP_UI_SetAbort(1);
    MP_StackAddImage(8, 8, acc.data(), p.data());
    MP_UI_SetAbort(0);
    EXPECT_EQ(acc, std::vector<uint32_t>(acc.size(), 5));
}

} // namespace
