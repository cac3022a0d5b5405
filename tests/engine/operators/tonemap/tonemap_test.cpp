// The tone mappers: the finishing chain's worked values, each mapper against a
// double-precision computation written from its formulas (plain, layered with
// geometry, panorama, per-pixel weights, masking spline), and the front's
// guarantees: in-place runs, thread count, stale kernel widths, band ends, memory
// refusal and the stop request.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry_tables.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_progress.h"
#include "engine/operators/mp_color_contrast.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/tonemap/mp_tonemap.h"
#include "tests/engine/operators/operators_fixture.h"
#include "tests/engine/operators/tonemap/tonemap_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct MapperCase {
    // Serves twice: MP_calcKernelCPU finds the front by this name, and the part after the first
    // twelve characters names the test instance.
    const char* name;
    MP_KernelFront front;
    tmref::Mapper id;
    int tolerance; // largest channel difference to the reference, in 16-bit steps
};

// The float path against the double reference: table lookups with truncated
// indices and single-precision sums move results by a few steps at most. The
// sigmoid and the log ratio raise small mean differences steeply, so they get more.
const MapperCase kMappers[] = {
    {"MP_calcPixelTMmeandiff", &MP_calcPixelTMmeandiff, tmref::MeanDiff, 4},
    {"MP_calcPixelTMmeanlog", &MP_calcPixelTMmeanlog, tmref::MeanLog, 8},
    {"MP_calcPixelTMmeanlin", &MP_calcPixelTMmeanlin, tmref::MeanLin, 4},
    {"MP_calcPixelTMmeanexp", &MP_calcPixelTMmeanexp, tmref::MeanExp, 4},
    {"MP_calcPixelTMfattal", &MP_calcPixelTMfattal, tmref::Fattal, 4},
    {"MP_calcPixelTMintense", &MP_calcPixelTMintense, tmref::Intense, 4},
    {"MP_calcPixelTMgradlum", &MP_calcPixelTMgradlum, tmref::GradLum, 4},
    {"MP_calcPixelTMconstgradlum", &MP_calcPixelTMconstgradlum, tmref::ConstGradLum, 4},
    {"MP_calcPixelTMsigmoid", &MP_calcPixelTMsigmoid, tmref::Sigmoid, 8},
    {"MP_calcPixelTMlummeangrad", &MP_calcPixelTMlummeangrad, tmref::LumMeanGrad, 4},
};

// A smooth picture with texture, channels in 0.1..0.9 so that no formula sits on a
// clamp everywhere.
std::vector<uint16_t> picture(int w, int h, uint32_t seed)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // The sequence depends on the seed alone, so two calls with equal arguments agree.
                // The per-pixel weight test relies on this: it rebuilds the picture with seed 11
                // that compare uses.
                seed = seed * 1664525u + 1013904223u;
                const double base = 0.5 + 0.25 * std::sin(0.21 * x + 0.7 * c) * std::cos(0.17 * y - 0.4 * c);
                const double noise = ((seed >> 16) & 4095) / 4095.0 * 0.3 - 0.15;
                p[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>((base + noise) * 65535.0);
            }
    return p;
}

void defaults(MP_Params& p)
{
    // Everything not set below stays 0, in particular the geometry row 7 and geometry_needed, so a
    // test starts without a mask.
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.3333f;
    p.lumg = 0.3334f;
    p.lumb = 0.3333f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 4.0f;
    // The product is 10.2375; the step formula uses only its integer part, 10.
    p.cpu_loopstep_mulitplier = 0.65f * 0.9f * 17.5f;
    p.unit_kernel_multiplier = 0.5f;
    p.tmedgeprotectmul = 0.5f;
    p.tmedgeprotectexp = 1.0f - 0.7f * std::pow(0.5f, 0.4f);
    p.p[0][0] = 0.05f; // r0 = 12, step 2
    p.p[1][0] = 0.701f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.1f;
    // Six x, y pairs at 0, 0.2 and so on up to 1. With every y at 1 the spline leaves the effect
    // unmasked until a test changes it.
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = i * 0.2f;
        p.p[5][2 * i + 1] = 1.0f; // full effect everywhere
    }
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
}

int maxDifference(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return worst;
}

class ToneMap : public ::testing::TestWithParam<MapperCase> {
protected:
    void SetUp() override
    {
        // The tests call the fronts by name, so the operators have to be registered before the
        // first run.
        MP_RegisterToneMapOperators();
        defaults(params);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetLuminancePerPixel(0);
        MP_UI_SetAbort(0);
    }
    void TearDown() override
    {
        // The switches are global and would leak into the next test. Clearing them here works even
        // when an ASSERT ended the body early.
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetLuminancePerPixel(0);
        MP_UI_SetAbort(0);
        MP_UI_Init("./textures/", 8);
    }
    MP_Result run(int w, int h, const uint16_t* src, uint16_t* dst, MP_Params& p)
    {
        // The last three arguments are the progress stage, its start and its span, as
        // ReportsProgressAfterEveryBatch shows. The parameters are passed by reference because the
        // front writes its kernel widths into them.
        return MP_calcKernelCPU(GetParam().name, w, h, src, dst, 6, 6, &p, -1, 0.0f, 1.0f);
    }
    // Runs the front by name and compares with the reference.
    void compare(int w, int h, const tmref::Setup& setup, const char* what)
    {
        SCOPED_TRACE(what);
        const std::vector<uint16_t> src = picture(w, h, 11);
        // A fill value that the effect does not produce as a whole picture makes unwritten pixels
        // stand out as large differences from the reference.
        std::vector<uint16_t> dst(src.size(), 0x5A5A);
        // The run changes the parameters, so it gets a copy and the fixture's set stays as the
        // test left it.
        MP_Params p = params;
        ASSERT_EQ(run(w, h, src.data(), dst.data(), p), MP_SUCCESS);
        // The order matters: the reference takes p after the front has run, since it reads the
        // geometry state that the run prepared.
        const std::vector<uint16_t> ref = tmref::run(GetParam().id, w, h, src, p, setup);
        EXPECT_LE(maxDifference(dst, ref), GetParam().tolerance);
        // The result must be an effect, not the source passed through.
        EXPECT_GT(maxDifference(dst, src), 200);
    }
    MP_Params params;
};

TEST_P(ToneMap, MatchesTheReferencePlain)
{
    compare(41, 29, {}, "plain");
    // The settings add up within this test, so the radius 1 comparison below also runs without
    // edge protection.
    params.tmedgeprotectmul = 0.0f; // edge protection off
    compare(41, 29, {}, "no edge protection");
    params.p[0][0] = 0.0f; // radius slider 0: r = 1
    compare(17, 13, {}, "radius 1");
}

TEST_P(ToneMap, MatchesTheReferenceLayeredWithGeometryAndSpline)
{
    // Multiply mode, partial opacity, a geometry set and an uneven mask are active together, which
    // sends the reference through every blending step after the effect.
    params.p[6][0] = 3.0f;  // multiply
    params.p[6][1] = 70.0f; // opacity
    const float set[8] = {1, 0.5f, 0.45f, 0.5f, 0.0f, 1.0f, 0.4f, 0.55f};
    std::memcpy(params.p[7], set, sizeof(set));
    // The y values rise from 0.3 to 0.9, so dark pixels keep more of their source than bright
    // ones.
    for (int i = 0; i < 6; ++i)
        params.p[5][2 * i + 1] = 0.3f + 0.12f * i; // a rising masking spline
    compare(40, 32, {}, "layered");
}

TEST_P(ToneMap, MatchesTheReferenceInPanoramaMode)
{
    // The front reads the global switch and the reference reads Setup, so both have to be set;
    // with only one of them the windows would differ at the left and right borders.
    MP_UI_SetPanoramaMode(1);
    tmref::Setup setup;
    setup.panorama = true;
    compare(23, 31, setup, "panorama");
    // A half-width wider than the picture still wraps.
    params.p[0][0] = 0.08f; // r0 = 20 on a 9-pixel-wide picture
    compare(9, 30, setup, "narrow panorama");
}

TEST_P(ToneMap, MatchesTheReferenceWithPerPixelWeights)
{
    const int w = 33, h = 27;
    MP_UI_SetLuminancePerPixel(0x1221);
    const std::vector<uint16_t> src = picture(w, h, 11);
    std::vector<uint16_t> weights(src.size());
    // The reference borrows weights made by the engine, so this test covers how the front uses
    // them; their values are checked in the ColorContrast tests. Slider, size and picture must
    // match those of the compared run, or the front would work with other weights.
    ASSERT_EQ(MP_calcColorContrastPrePass(params.p[0][0], src.data(), weights.data(), w, h, 6, 6), MP_SUCCESS);
    tmref::Setup setup;
    setup.perPixel = true;
    setup.weights = weights.data();
    compare(w, h, setup, "per-pixel weights");
}

TEST_P(ToneMap, InPlaceThreadsAndStaleWidthsGiveOneResult)
{
    const int w = 37, h = 150;
    const std::vector<uint16_t> src = picture(w, h, 5);
    std::vector<uint16_t> separate(src.size());
    MP_Params p = params;
    ASSERT_EQ(run(w, h, src.data(), separate.data(), p), MP_SUCCESS);

    std::vector<uint16_t> inPlace = src;
    // Every run gets fresh parameters, because the previous one has written into p.
    p = params;
    // A window reads rows above and below its centre. In place, a finished row would feed its
    // result into later windows unless the front keeps the source values it still needs.
    ASSERT_EQ(run(w, h, inPlace.data(), inPlace.data(), p), MP_SUCCESS);
    EXPECT_EQ(inPlace, separate) << "in place";

    // Kernel widths and the kernel table left from a wider run must not show.
    p = params;
    // A width of 401 in every entry and a radial table for radius 500 are much wider than the
    // radius 12 of this run. Any entry that is not refilled changes the window sums.
    for (auto& v : p.lx)
        v = 401;
    mpf::fillRadialWeights(500, 0.5f);
    std::vector<uint16_t> stale(src.size());
    ASSERT_EQ(run(w, h, src.data(), stale.data(), p), MP_SUCCESS);
    EXPECT_EQ(stale, separate) << "stale widths";

    // The comparison is exact: a different number of row bands must not alter a single sample.
    for (int threads : {1, 3}) {
        MP_UI_Init("./textures/", threads);
        std::vector<uint16_t> again(src.size());
        p = params;
        ASSERT_EQ(run(w, h, src.data(), again.data(), p), MP_SUCCESS);
        EXPECT_EQ(again, separate) << threads << " threads";
    }
    MP_UI_Init("./textures/", 8);

    // Rows 3 and 4 are carried only.
    p = params;
    // The defaults are 0.5 and 0.1. Changing both rows must leave the picture as it was, so these
    // values have no part in the tone mapping.
    p.p[3][0] = 0.9f;
    p.p[4][0] = 0.7f;
    std::vector<uint16_t> detail(src.size());
    ASSERT_EQ(run(w, h, src.data(), detail.data(), p), MP_SUCCESS);
    EXPECT_EQ(detail, separate) << "rows 3 and 4";
}

TEST_P(ToneMap, FillsTheKernelWidthsOfItsOwnRadius)
{
    const int w = 30, h = 20;
    const std::vector<uint16_t> src = picture(w, h, 3);
    std::vector<uint16_t> dst(src.size());
    MP_Params p = params;
    // The widths start at zero, so entries that match the expected ones must come from this run.
    std::memset(p.lx, 0, sizeof(p.lx));
    ASSERT_EQ(run(w, h, src.data(), dst.data(), p), MP_SUCCESS);
    MP_Params expected = params;
    // This is the radius the defaults lead to: 0.05 * 500 * 0.5 = 12.5, truncated to 12, which is
    // already a multiple of step 2. Only rows -12 to 12 are compared.
    MP_calcKernelWidths(12, &expected); // r0 = 12, step 2, r = 12
    for (int ky = -12; ky <= 12; ++ky)
        EXPECT_EQ(p.lx[500 + ky], expected.lx[500 + ky]) << ky;
    // Guards against both tables being empty, in which case the loop above would agree without
    // proving anything.
    EXPECT_NE(p.lx[500], 0);
}

TEST_P(ToneMap, EveryRowIsWrittenWhateverTheBands)
{
    // h = 582 with one worker is a pair whose last row a float band end loses.
    for (int threads : {1, 7}) {
        MP_UI_Init("./textures/", threads);
        const int w = 3, h = 582;
        const std::vector<uint16_t> src = picture(w, h, 9);
        std::vector<uint16_t> dst(src.size(), 0x5A5A);
        MP_Params p = params;
        // The radius becomes trunc(2.5) = 2 at step 1, so a window is up to five columns wide on a
        // picture of three and gets cut at both sides.
        p.p[0][0] = 0.01f;
        ASSERT_EQ(run(w, h, src.data(), dst.data(), p), MP_SUCCESS);
        // A band that skips a row leaves 0x5A5A there, far outside the tolerance at some sample of
        // the row.
        EXPECT_LE(maxDifference(dst, tmref::run(GetParam().id, w, h, src, p, {})), GetParam().tolerance)
            << threads << " threads";
    }
}

// Collects stage and fraction of each report in the order of arrival. It has to be cleared before
// each case, or the counts would add up.
std::vector<std::pair<int, float>> g_reports;
void recordProgress(int stage, float fraction) { g_reports.emplace_back(stage, fraction); }

TEST_P(ToneMap, ReportsProgressAfterEveryBatch)
{
    MP_UI_Init("./textures/", 2);
    MP_SetProgressSink(&recordProgress);
    const struct {
        int h, reports;
    } cases[] = {{100, 1}, {127, 1}, {128, 1}, {300, 2}, {520, 4}}; // batches: max(1, h / 128)
    for (const auto& c : cases) {
        g_reports.clear();
        const std::vector<uint16_t> src = picture(3, c.h, 1);
        std::vector<uint16_t> dst(src.size());
        MP_Params p = params;
        p.p[0][0] = 0.01f;
        // Stage 4 starts at 0.2 and spans 0.5, so the last report has to arrive at 0.7 whatever
        // the number of batches.
        ASSERT_EQ(MP_calcKernelCPU(GetParam().name, 3, c.h, src.data(), dst.data(), 6, 6, &p, 4, 0.2f, 0.5f),
                  MP_SUCCESS);
        ASSERT_EQ(static_cast<int>(g_reports.size()), c.reports) << c.h;
        // Strictly rising fractions also rule out a batch that is reported twice.
        for (size_t i = 1; i < g_reports.size(); ++i)
            EXPECT_GT(g_reports[i].second, g_reports[i - 1].second);
        EXPECT_EQ(g_reports.back().first, 4);
        EXPECT_FLOAT_EQ(g_reports.back().second, 0.7f);
    }
    // The sink stays installed across runs, so it is removed here; later tests would otherwise
    // keep adding to g_reports.
    MP_SetProgressSink(nullptr);
}

void* refuse(size_t) { return nullptr; }

TEST_P(ToneMap, RefusedMemoryLeavesTheDestination)
{
    const int w = 20, h = 16;
    const std::vector<uint16_t> src = picture(w, h, 2);
    std::vector<uint16_t> dst(src.size(), 1234);
    MP_Params p = params;
    MP_UI_SetLuminancePerPixel(0x1221);
    // The tone mapper and the geometry code allocate through separate hooks, so each gets its own
    // refusal. The same destination serves both runs and must still hold 1234 everywhere after the
    // second.
    g_ToneMapMalloc = &refuse;
    EXPECT_EQ(run(w, h, src.data(), dst.data(), p), MP_OUTOFMEMORY);
    g_ToneMapMalloc = &std::malloc;
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 1234), static_cast<long>(dst.size()));
    MP_UI_SetLuminancePerPixel(0);

    p = params;
    p.p[7][0] = 1.0f;
    p.p[7][1] = 0.5f;
    p.p[7][2] = 0.5f;
    p.p[7][5] = 1.0f;
    // Drops geometry tables left by an earlier run. If they were still in place, the front might
    // not need memory and the refusing hook would not be asked.
    MP_calcGeometryFree();
    g_GeometryMalloc = &refuse;
    EXPECT_EQ(run(w, h, src.data(), dst.data(), p), MP_OUTOFMEMORY);
    g_GeometryMalloc = &std::malloc;
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 1234), static_cast<long>(dst.size()));
}

TEST_P(ToneMap, StopRequestIsReportedAndWritesNothing)
{
    const int w = 20, h = 16;
    std::vector<uint16_t> src = picture(w, h, 4);
    std::vector<uint16_t> dst(src.size(), 4321);
    MP_Params p = params;
    MP_UI_SetAbort(1);
    EXPECT_EQ(run(w, h, src.data(), dst.data(), p), MP_RUN_STOPPED);
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 4321), static_cast<long>(dst.size()));
    // In place the source is also the destination, so a copy is needed to see whether the stopped
    // run wrote anything.
    const std::vector<uint16_t> kept = src;
    EXPECT_EQ(run(w, h, src.data(), src.data(), p), MP_RUN_STOPPED);
    EXPECT_EQ(src, kept); // in place
    MP_UI_SetAbort(0);
    // Once the flag is cleared the same call must succeed, which shows that a stopped run leaves
    // no state behind that blocks the next one.
    EXPECT_EQ(run(w, h, src.data(), dst.data(), p), MP_SUCCESS);
}

TEST_P(ToneMap, ZeroGeometryOpacityKeepsTheSource)
{
    // One small additive set: outside it the mask is 0.
    const int w = 16, h = 12;
    const std::vector<uint16_t> src = picture(w, h, 8);
    std::vector<uint16_t> dst(src.size());
    MP_Params p = params;
    const float set[8] = {1, 0.3f, 0.3f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f};
    std::memcpy(p.p[7], set, sizeof(set));
    ASSERT_EQ(run(w, h, src.data(), dst.data(), p), MP_SUCCESS);
    int outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Asked after the run, when the geometry tables for this size and this set are
            // prepared. Pixels with any opacity above 0 are left out.
            if (MP_calcGeometryMethodOpacity(x, y, w, h, 7, &p) > 0.0f)
                continue;
            ++outside;
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            // The expected value takes the same trip through float and back as an engine sample,
            // so the test does not demand more than that conversion can return.
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(dst[i + c], mpf::to16(mpf::unit(src[i + c]))) << x << " " << y;
        }
    // More than 96 of the 192 pixels must lie outside the set; otherwise the loop above would have
    // checked too little.
    EXPECT_GT(outside, w * h / 2);
    EXPECT_GT(maxDifference(dst, src), 200); // inside the set the effect shows
}

INSTANTIATE_TEST_SUITE_P(Mappers, ToneMap, ::testing::ValuesIn(kMappers),
                         [](const testing::TestParamInfo<MapperCase>& info) {
                             // Cuts the twelve characters of MP_calcPixel, so the first instance
                             // is called TMmeandiff.
                             return std::string(info.param.name + 12);
                         });

// ---------------------------------------------------------------- finishing chain
class Finishing : public ::testing::Test {};

TEST_F(Finishing, ToneCompressionWorkedValues)
{
    // The colour function reads a global table, so the table has to be filled for the same light
    // value before each group of calls.
    MP_calcTMtonecompressionLUT(0.25f); // q = 1.25075
    EXPECT_NEAR(MP_TMToneCompressionTable[52428], std::pow(52428 / 65535.0, 1.25075), 1e-6);
    // The share is f = (0.9 - 0.7425) / 0.2575 = 0.6117 and 0.8 ^ 1.25075 is about 0.7565, so the
    // result is 0.7565 * 0.6117 + 0.8 * 0.3883 = 0.7734.
    const MP_RGBf c = MP_calcTMtonecompression({0.8f, 0.8f, 0.8f}, 0.9f, 0.25f);
    EXPECT_NEAR(c.r, 0.77337f, 2e-5f);
    // Luminance at or below 1 - v keeps the colour.
    const MP_RGBf kept = MP_calcTMtonecompression({0.8f, 0.3f, 0.1f}, 0.7425f, 0.25f);
    EXPECT_EQ(kept.r, 0.8f);
    EXPECT_EQ(kept.b, 0.1f);
    // Light compression 0: only luminances above 0.99 move (q = 1.001).
    MP_calcTMtonecompressionLUT(0.0f);
    EXPECT_EQ(MP_calcTMtonecompression({0.5f, 0.5f, 0.5f}, 0.99f, 0.0f).r, 0.5f);
    EXPECT_LT(MP_calcTMtonecompression({0.5f, 0.5f, 0.5f}, 1.0f, 0.0f).r, 0.5f);
    // Light compression 1: every pixel moves towards its square by its luminance.
    MP_calcTMtonecompressionLUT(1.0f);
    // Here q is 2 and v is 1, so the share equals the luminance: 0.36 * 0.6 + 0.6 * 0.4 = 0.456.
    // The expected value uses the truncated table index, as the lookup does.
    const MP_RGBf sq = MP_calcTMtonecompression({0.6f, 0.6f, 0.6f}, 0.6f, 1.0f);
    const float idx = static_cast<float>(static_cast<int>(0.6f * 65535.0f)) / 65535.0f;
    EXPECT_NEAR(sq.r, idx * idx * 0.6f + 0.6f * 0.4f, 2e-6f);
}

TEST_F(Finishing, DampingAndDarkCompressionWorkedValues)
{
    const MP_RGBf w{0.25f, 0.5f, 0.25f};
    const MP_RGBf c0b{0.5f, 0.4f, 0.3f};
    const MP_RGBf ce{0.6f, 0.6f, 0.6f}; // luminance 0.6: v = 1 - 0.6 * 0.7 = 0.58
    // Luminance 0 and 1: t = 1, the compressed colour comes back unchanged.
    for (float lum : {0.0f, 1.0f}) {
        // Both ends give ((0.5 - lum) * 2) ^ 6 = 1 because the even power removes the sign, so
        // neither the effect nor its damping has any weight.
        const MP_RGBf r = MP_calcTMdampdarkcompression(c0b, ce, w, 0.7f, lum);
        EXPECT_FLOAT_EQ(r.r, c0b.r);
        EXPECT_FLOAT_EQ(r.g, c0b.g);
    }
    // Luminance 0.5: t = 0, the damped mix by v.
    const MP_RGBf mid = MP_calcTMdampdarkcompression(c0b, ce, w, 0.7f, 0.5f);
    EXPECT_NEAR(mid.r, 0.5f * 0.42f + 0.6f * 0.58f, 1e-6f);
    // Luminance 0.25 or 0.75: t = 0.015625, 98.4 % of the damped effect kept.
    for (float lum : {0.25f, 0.75f}) {
        const MP_RGBf r = MP_calcTMdampdarkcompression(c0b, ce, w, 0.7f, lum);
        const float t = 0.015625f;
        EXPECT_NEAR(r.g, 0.4f * (t + 0.42f * (1 - t)) + 0.6f * 0.58f * (1 - t), 1e-6f) << lum;
    }
    // An effect of luminance 1 or more damps to v = 0.3.
    const MP_RGBf bright = MP_calcTMdampdarkcompression(c0b, {1.5f, 1.5f, 1.5f}, w, 0.7f, 0.5f);
    EXPECT_NEAR(bright.r, 0.5f * 0.7f + 1.5f * 0.3f, 1e-6f);
}

TEST_F(Finishing, EdgeProtectionTable)
{
    MP_calcTMedgeprotectLUT(0.3f, 1.0f);
    EXPECT_EQ(MP_TMEdgeProtectTable[0], 1.0f);
    // With strength 1 the last entry is 1 - 1 * 1 ^ 0.3 = 0.
    EXPECT_EQ(MP_TMEdgeProtectTable[65535], 0.0f); // D * strength = 1 gives c0b
    EXPECT_NEAR(MP_TMEdgeProtectTable[32768], 1.0 - std::pow(32768 / 65535.0, 0.3), 1e-6);
    // Below 0.001 the table is left as it was.
    MP_calcTMedgeprotectLUT(0.9f, 0.0009f);
    EXPECT_EQ(MP_TMEdgeProtectTable[65535], 0.0f);
    const float m = 0.5f;
    const float e = 1.0f - 0.7f * std::pow(m, 0.4f);
    MP_calcTMedgeprotectLUT(e, m);
    // Samples sixteen entries from 0 to 61455. None may fall below 1 - m = 0.5, the value the
    // formula reaches at index 65535.
    for (int i = 0; i < 65536; i += 4097) {
        EXPECT_GE(MP_TMEdgeProtectTable[i], 1.0f - m);
        EXPECT_LE(MP_TMEdgeProtectTable[i], 1.0f);
    }
}

TEST_F(Finishing, LookupTables)
{
    MP_Params p;
    defaults(p);
    MP_calcTMmeanlogLUT(&p, 0.702f);
    // This is the similarity weight 1 / (difference + 0.001): 1000 for equal luminances and 1 /
    // 1.001 for the full range, the same expression as d in the reference.
    EXPECT_NEAR(MP_SharedTable[0], 1000.0f, 1e-3f);
    EXPECT_NEAR(MP_SharedTable[65535], 1.0 / 1.001, 1e-6);
    EXPECT_NEAR(MP_GradationTable[16384], std::sqrt(16384 / 65535.0), 1e-6);
    EXPECT_EQ(MP_SharedTable2[100], 1.0f);
    // The table holds the divisor of the log ratio already inverted: 0.3219 ^ -0.7013 is about
    // 2.2141, with 0.7013 = 0.702 * 0.999.
    EXPECT_NEAR(MP_SharedTable3[16383], 2.2141f, 2e-4f);
    for (int i = 0; i < 6; ++i)
        p.p[5][2 * i + 1] = 0.0f;
    // Flattening the spline to 0 and refilling only its table must turn the mask off, which shows
    // that the earlier 1 came from the parameters.
    MP_calcTMSplineLUT(&p);
    EXPECT_EQ(MP_SharedTable2[40000], 0.0f);
}

// The reference's formulas reproduce the worked values of the mappers.
TEST(ToneMapReference, WorkedEffectValues)
{
    const double grey[3] = {0.5, 0.5, 0.5};
    double ce[3];
    tmref::Means m;
    m.L = 0.25;
    m.n[0] = m.n[1] = m.n[2] = 0.25;
    // The ratio is 0.501 / 0.251 = 1.996 and the mean colour has unit length 0.5758 per channel,
    // so 0.5 * 0.29601 + 0.5758 * 1.996 * 0.70399 = 0.9571.
    tmref::effect(tmref::MeanDiff, grey, 0.5, 32767, tmref::strength(tmref::MeanDiff, 0.701), m, ce);
    EXPECT_NEAR(ce[0], 0.95713, 2e-5);
    tmref::effect(tmref::MeanLog, grey, 0.5, 32767, tmref::strength(tmref::MeanLog, 0.701), m, ce);
    EXPECT_NEAR(ce[0], 0.9189, 2e-4);
    // The means are filled in step by step. T is set just before the first formula that reads it,
    // and D before Fattal, so the earlier results do not depend on them.
    m.T = 0.05;
    tmref::effect(tmref::MeanLin, grey, 0.5, 32767, tmref::strength(tmref::MeanLin, 0.701), m, ce);
    EXPECT_NEAR(ce[0], 0.65529, 2e-5);
    tmref::effect(tmref::MeanExp, grey, 0.5, 32767, tmref::strength(tmref::MeanExp, 0.701), m, ce);
    EXPECT_NEAR(ce[0], 1.25726, 2e-4);
    m.D = 0.1;
    // With s = 0.651, v is 2.604 * 0.384 ^ 0.15 = 2.2558 and the factor 0.349 + 0.651 * 2.2558 =
    // 1.8175.
    tmref::effect(tmref::Fattal, grey, 0.5, 32767, tmref::strength(tmref::Fattal, 0.65), m, ce);
    EXPECT_NEAR(ce[0], 0.5 * 1.8175, 2e-4);
    // Flat sigmoid at lum0 = 0.5: lum0 / v = 0.75340.
    tmref::Means flat;
    const double s = 0.702;
    // With all means at 0 the gain A is 1 and only t matters: x = 0.1699, v = 1 / (1 +
    // exp(-0.6797)) = 0.6637, and 0.5 / 0.6637 = 0.7534.
    tmref::effect(tmref::Sigmoid, grey, 0.5, 32767, s, flat, ce);
    double u[3];
    tmref::unitLength(grey, u);
    EXPECT_NEAR(ce[0], s * (0.5 + u[0]) * 0.5 * 0.75340 + 0.5 * (1 - s), 2e-5);
    // Intense: q1 = 2.556, q2 = 0.7995.
    const double dark[3] = {0.3, 0.3, 0.3};
    tmref::Means detail;
    detail.T = 0.05;
    // The strength 0.602 gives q1 = (0.2408 + 0.1) / 0.2 * 1.5 and q2 = 1 - 0.1505 - 0.05.
    tmref::effect(tmref::Intense, dark, 0.2, 13107, 0.602, detail, ce);
    EXPECT_NEAR(ce[0], std::pow(0.3 * 2.556, 0.7995), 1e-6);
}

// ---------------------------------------------------------------- colour-contrast pre-pass
TEST(ColorContrast, FlagsDecode)
{
    const struct {
        int flags, exponent, passes;
        float factor;
    } cases[] = {{0x1221, 2, 2, 0.05f}, {0, 1, 1, 0.2f},        {0x900, 4, 1, 0.2f},
                 {0x3010, 1, 1, 0.1f},  {0x2C0, 2, 4, 0.2f},    {0x500, 3, 1, 0.2f},
                 {0x20, 1, 2, 0.2f}}; // no exponent bit: the weights are still filled, with exponent 1
    for (const auto& c : cases) {
        const MP_ColorContrastFlags f = MP_decodeColorContrastFlags(c.flags);
        EXPECT_EQ(f.exponent, c.exponent) << std::hex << c.flags;
        EXPECT_EQ(f.passes, c.passes) << std::hex << c.flags;
        // The factor is compared exactly, so the decoder has to return the float nearest to each
        // of these decimals.
        EXPECT_EQ(f.radiusFactor, c.factor) << std::hex << c.flags;
    }
}

TEST(ColorContrast, SquaredFractionsBlurredTwice)
{
    const int w = 40, h = 30;
    const std::vector<uint16_t> src = picture(w, h, 21);
    MP_UI_SetLuminancePerPixel(0x1221);
    std::vector<uint16_t> weights(src.size());
    ASSERT_EQ(MP_calcColorContrastPrePass(0.9f, src.data(), weights.data(), w, h, 6, 6), MP_SUCCESS);
    std::vector<uint16_t> expected(src.size());
    for (size_t i = 0; i < src.size(); i += 3) {
        double c[3];
        for (int k = 0; k < 3; ++k) {
            // The offset keeps the sum of the squares above zero for a black pixel, which would
            // otherwise divide by zero below.
            const double v = src[i + k] / 65535.0 + 0.001;
            c[k] = v * v;
        }
        // Scales the three squares to a sum of 32767 before truncation; an even grey gets 10922
        // for each channel. lum16 in the reference depends on that sum, because a larger one could
        // overflow its int product.
        const double s = 32767.0 / (c[0] + c[1] + c[2]);
        for (int k = 0; k < 3; ++k)
            expected[i + k] = static_cast<uint16_t>(c[k] * s);
    }
    // Radius max(2, trunc(30 * 0.05 * 0.9)) = 2, two passes.
    ASSERT_EQ(MP_calcBoxBlurRGB48MT(2, 2, w, h, expected.data(), expected.data(), 6, 6), MP_SUCCESS);
    EXPECT_LE(maxDifference(weights, expected), 1);

    // Flags without an exponent bit still fill every weight (exponent 1): each
    // pixel's three weights add up to about 32767 (less the truncations of the
    // weights and of the blur's integer means), never to the buffer's old content.
    MP_UI_SetLuminancePerPixel(0x20);
    // A pixel left unwritten would keep three times 65535, a sum of 196605, and fail the upper
    // limit below.
    std::fill(weights.begin(), weights.end(), 0xFFFF);
    ASSERT_EQ(MP_calcColorContrastPrePass(0.5f, src.data(), weights.data(), w, h, 6, 6), MP_SUCCESS);
    for (size_t i = 0; i < weights.size(); i += 3) {
        const int sum = weights[i] + weights[i + 1] + weights[i + 2];
        // The integer expression gives 31128, which leaves five percent for the truncations. The
        // upper limit has no slack, since truncation can only lower the sum.
        ASSERT_GE(sum, 32767 * 95 / 100) << i;
        ASSERT_LE(sum, 32767) << i;
    }
    MP_UI_SetLuminancePerPixel(0);
}

} // namespace
