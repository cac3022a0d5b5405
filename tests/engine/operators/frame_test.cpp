// The operator front frame: worker choice, bands and waves, progress per wave,
// in-place runs, the final blend, the shared table workers and the refusal path.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry_tables.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_spline.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A float back to 16 bits: the product in double precision, truncated.
uint16_t back(float v) { return static_cast<uint16_t>(static_cast<int>(static_cast<double>(v) * 65535.0)); }

// A repeatable generator: the same seed gives the same picture, and the unsigned state wraps by
// definition. The upper 16 bits of the state become the value.
std::vector<uint16_t> picture(int w, int h, uint32_t seed)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    for (auto& v : p) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(seed >> 16);
    }
    return p;
}

// A point effect: the inverse colour scaled by 'gain' (out of range above 1).
struct InvertOp {
    float gain = 1.0f;
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        return {gain * (1.0f - mpf::unit(px[0])), gain * (1.0f - mpf::unit(px[1])), gain * (1.0f - mpf::unit(px[2]))};
    }
};

// A neighbourhood effect: the mean of the pixel and its right neighbour (clamped).
struct PairMeanOp {
    // Must point at the picture the pass reads, because effect() reaches beyond the pixel it is
    // given.
    const uint16_t* src = nullptr;
    int width = 0;
    struct Row {
        const uint16_t* row;
    };
    // Finds the start of the row once, so effect() can reach any column by x alone.
    Row row(int y) const { return {src + static_cast<size_t>(y) * width * 3}; }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        // The last column has no right neighbour and pairs with itself, so nothing past the row is
        // read.
        const uint16_t* n = r.row + 3 * (x + 1 < width ? x + 1 : x);
        return {(mpf::unit(px[0]) + mpf::unit(n[0])) * 0.5f, (mpf::unit(px[1]) + mpf::unit(n[1])) * 0.5f,
                (mpf::unit(px[2]) + mpf::unit(n[2])) * 0.5f};
    }
};

// Runs InvertOp through the whole front. Row 2 supplies blend mode and opacity and row 3 the
// geometry, which is why the tests below edit those two rows.
MP_Result runInvert(int w, int h, const uint16_t* src, uint16_t* dst, MP_Params* params, float gain = 1.0f)
{
    InvertOp op;
    op.gain = gain;
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 2;
    frontSpec.geometryRow = 3;
    return mpf::runPointFront(w, h, src, dst, 6, params, frontSpec, op);
}

class Frame : public ::testing::Test {
protected:
    // All-zero parameters would mean an opacity of 0, so it is raised to 100 percent. Every test
    // therefore starts with mode 0, full opacity and no geometry, which selects the plain worker.
    void SetUp() override { std::memset(&params, 0, sizeof(params)); params.p[2][1] = 100.0f; }
    MP_Params params;
};

TEST_F(Frame, WorkerChoice)
{
    const mpf::Layer plain = mpf::readLayer(params, 2, 3);
    EXPECT_FALSE(plain.layered());
    // Anything below 100 percent is enough to need the layer worker.
    params.p[2][1] = 99.99f;
    EXPECT_TRUE(mpf::readLayer(params, 2, 3).layered());
    params.p[2][1] = 100.0f;
    // The mode is stored as a float and truncated: 3.7 selects mode 3. The 57 further down is not
    // an accepted mode and reads as 0.
    params.p[2][0] = 3.7f;
    EXPECT_EQ(mpf::readLayer(params, 2, 3).mode, 3);
    params.p[2][0] = 57.0f;
    EXPECT_EQ(mpf::readLayer(params, 2, 3).mode, 0);
    params.p[2][0] = 0.0f;
    // The flag counts only when the operator names a geometry row; with -1 it is ignored.
    params.geometry_needed = 1;
    EXPECT_TRUE(mpf::readLayer(params, 2, 3).layered());
    EXPECT_FALSE(mpf::readLayer(params, 2, -1).layered()); // no geometry row

    // Plain: the effect clamped; layer at 99.99 %: mixed with the source.
    std::vector<uint16_t> src(3 * 4, 0), dst(3 * 4);
    params.geometry_needed = 0;
    // A black source inverts to 1, so a gain of 0.5 gives 0.5 * 65535 = 32767.5, stored as 32767.
    ASSERT_EQ(runInvert(4, 1, src.data(), dst.data(), &params, 0.5f), MP_SUCCESS);
    EXPECT_EQ(dst[0], static_cast<uint16_t>(0.5f * 65535.0f));
    params.p[2][1] = 99.99f;
    ASSERT_EQ(runInvert(4, 1, src.data(), dst.data(), &params, 0.5f), MP_SUCCESS);
    // The source contributes 0, so the layered result is 0.9999 * 0.5 * 65535, about 32764.2 and
    // stored as 32764. Being different from the plain 32767, it shows which worker ran.
    const float o = 99.99f * 0.01f;
    EXPECT_EQ(dst[0], static_cast<uint16_t>(static_cast<int>(static_cast<double>(o * 0.5f + (1.0f - o) * 0.0f) * 65535.0)));
    params.p[2][1] = 100.0f;
    ASSERT_EQ(runInvert(4, 1, src.data(), dst.data(), &params, 2.0f), MP_SUCCESS);
    EXPECT_EQ(dst[0], 65535); // plain worker clamps
}

// Collects the row ranges handed to the workers. They may arrive from several threads at once,
// hence the lock, and in no fixed order, so the checks count rows and do not compare sequences.
struct BandRecord {
    std::mutex lock;
    std::vector<std::pair<int, int>> bands;
};
BandRecord g_bands;
// Stands in the place of a row worker and touches no pixels, which lets the job below go without
// any pictures. A band is half-open: BEGIN is included, END is not.
void recordRows(TaskFuncParams t)
{
    std::lock_guard<std::mutex> guard(g_bands.lock);
    g_bands.bands.emplace_back(static_cast<int>(t.w[MP_TW_BEGIN]), static_cast<int>(t.w[MP_TW_END]));
}
std::vector<std::pair<int, float>> g_reports;
void recordProgress(int stage, float fraction) { g_reports.emplace_back(stage, fraction); }

TEST_F(Frame, BandsWavesAndProgressCoverEveryRowOnce)
{
    MP_SetProgressSink(&recordProgress);
    for (int threads : {1, 3, 8}) {
        MP_UI_Init("./textures/", threads);
        // The heights sit on both sides of the 64-rows-per-thread step at which the wave count
        // changes, and include pictures with fewer rows than threads.
        for (int h : {1, 2, 7, 63, 64 * threads - 1, 64 * threads, 64 * threads + 1, 582, 1000, 3001}) {
            for (int every : {1, 4, 0}) {
                g_bands.bands.clear();
                g_reports.clear();
                // Reports are mapped into a part of the overall progress: offset 0.2 plus span 0.5
                // must end at 0.7 once the last wave is done.
                g_ProgressId = 5;
                g_ProgressOffset = 0.2f;
                g_ProgressSpan = 0.5f;
                mpf::FrameJob job;
                job.width = 1;
                job.height = h;
                mpf::PassOptions options;
                options.progressEvery = every;
                const int waves = mpf::runRowPass(recordRows, job, options);
                SCOPED_TRACE(testing::Message() << "T " << threads << " h " << h << " every " << every);
                // Integer division with a minimum of one: 1000 rows on one thread make 15 waves,
                // on eight threads 1000 / 512 = 1.
                EXPECT_EQ(waves, std::max(1, h / (64 * threads)));
                // Counts the visits to each row, so both a gap and an overlap between bands show
                // up; the total number of rows alone could hide one behind the other.
                std::vector<int> hits(static_cast<size_t>(h), 0);
                for (auto [b, e] : g_bands.bands) {
                    ASSERT_LT(b, e);
                    for (int y = b; y < e; ++y)
                        ++hits[static_cast<size_t>(y)];
                }
                EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), h);
                EXPECT_LE(static_cast<int>(g_bands.bands.size()), waves * threads);
                // The wave count divided by 'every', rounded up: 15 waves reported every 4 give
                // (15 + 3) / 4 = 4 reports. An interval of 0 turns reporting off.
                const int expectedReports = every == 0 ? 0 : (waves + every - 1) / every;
                ASSERT_EQ(static_cast<int>(g_reports.size()), expectedReports);
                // Progress has to rise strictly; an equal or smaller fraction would mean a wave
                // was counted twice or out of order.
                for (size_t i = 1; i < g_reports.size(); ++i)
                    EXPECT_GT(g_reports[i].second, g_reports[i - 1].second);
                if (every == 1) {
                    EXPECT_EQ(g_reports.back().first, 5);
                    EXPECT_FLOAT_EQ(g_reports.back().second, 0.7f);
                }
            }
        }
        // A pass over a row range keeps the wave count of the whole picture.
        g_bands.bands.clear();
        mpf::FrameJob job;
        job.height = 1000;
        mpf::PassOptions range;
        // Only rows 100..349 may be handed out, in at most two bands per wave. The limit still
        // uses the waves of all 1000 rows: on one thread that is 15 waves and so up to 30 bands.
        range.lo = 100;
        range.hi = 350;
        range.maxBands = 2;
        mpf::runRowPass(recordRows, job, range);
        int rows = 0;
        for (auto [b, e] : g_bands.bands) {
            EXPECT_GE(b, 100);
            EXPECT_LE(e, 350);
            rows += e - b;
        }
        EXPECT_EQ(rows, 250);
        EXPECT_LE(static_cast<int>(g_bands.bands.size()), 2 * std::max(1, 1000 / (64 * threads)));
    }
    // The sink, the progress id and the worker count are global, so they are put back for the
    // tests that follow.
    MP_SetProgressSink(nullptr);
    g_ProgressId = -1;
    MP_UI_Init("./textures/", 8);
}

TEST_F(Frame, InPlaceEqualsSeparatePictures)
{
    const int w = 37, h = 300;
    const std::vector<uint16_t> src = picture(w, h, 7);
    // Neighbourhood operator through the scratch picture.
    std::vector<uint16_t> separate(src.size()), inPlace = src;
    PairMeanOp op;
    op.width = w;
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 2;
    frontSpec.geometryRow = 3;
    // PairMeanOp reads the pixel to the right and bands run in parallel, so the output goes
    // through a scratch picture and no effect sees a value that was already replaced.
    frontSpec.output = mpf::Output::ScratchCopy;
    op.src = src.data();
    ASSERT_EQ(mpf::runPointFront(w, h, src.data(), separate.data(), 6, &params, frontSpec, op), MP_SUCCESS);
    // The operator now reads the very buffer that will receive the result.
    op.src = inPlace.data();
    ASSERT_EQ(mpf::runPointFront(w, h, inPlace.data(), inPlace.data(), 6, &params, frontSpec, op), MP_SUCCESS);
    EXPECT_EQ(inPlace, separate);
    // Point operator writing directly, layered with geometry.
    params.p[2][0] = 9;
    // Switches on one geometry set in row 3, so the layer worker has soft weights to apply. It
    // needs the original pixel for the mix as well as for the effect, while that pixel is also its
    // destination.
    params.p[3][0] = 1;
    params.p[3][1] = params.p[3][2] = 0.4f;
    params.p[3][5] = 1;
    params.p[3][6] = params.p[3][7] = 0.5f;
    std::vector<uint16_t> sep2(src.size()), inPlace2 = src;
    ASSERT_EQ(runInvert(w, h, src.data(), sep2.data(), &params), MP_SUCCESS);
    ASSERT_EQ(runInvert(w, h, inPlace2.data(), inPlace2.data(), &params), MP_SUCCESS);
    EXPECT_EQ(inPlace2, sep2);
}

TEST_F(Frame, LayerWorkerAndFinalBlendAreExact)
{
    const int w = 300, h = 48; // rows longer than one blend chunk
    const std::vector<uint16_t> base = picture(w, h, 11);
    const std::vector<uint16_t> effect = picture(w, h, 12);
    params.p[4][0] = 1; // one soft additive set, one subtractive
    params.p[4][1] = 0.45f;
    params.p[4][2] = 0.5f;
    params.p[4][3] = 0.6f;
    params.p[4][4] = 0.5f;
    params.p[4][5] = 0.9f;
    params.p[4][6] = 0.5f;
    params.p[4][7] = 0.5f;
    // Each set takes eight values, so the second one starts at index 8; its kind 2 cuts away from
    // the mask.
    params.p[4][8] = 2;
    params.p[4][9] = params.p[4][10] = 0.1f;
    params.p[4][13] = 1;
    params.p[4][14] = params.p[4][15] = 0.3f;
    for (float opacity : {1.0f, 0.5f}) {
        for (int mode : {0, 9, 36}) {
            // The geometry has to be prepared for this size and row before the blend reads its
            // weights.
            ASSERT_EQ(MP_calcGeometryPrepare(w, h, 4, &params), MP_SUCCESS);
            std::vector<uint16_t> out(base.size());
            mpf::FrameJob job;
            job.width = w;
            job.height = h;
            job.base = base.data();
            job.effect = effect.data();
            job.out = out.data();
            job.params = &params;
            // The fields are the mode, the opacity, the geometry row and whether a geometry
            // applies.
            job.layer = {mode, opacity, 4, true};
            mpf::runFinalBlend(job, true);
            int outside = 0, partial = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
                    const float k = 1.0f / 65535.0f;
                    const MP_RGBf s{base[i] * k, base[i + 1] * k, base[i + 2] * k};
                    const MP_RGBf e{effect[i] * k, effect[i + 1] * k, effect[i + 2] * k};
                    // The expected picture is built pixel by pixel from the engine's single-pixel
                    // functions, so the row code is checked against an independent order of work.
                    const float g = MP_calcGeometryMethodOpacity(x, y, w, h, 4, &params);
                    MP_RGBf r = s;
                    if (g > 0.0f) {
                        r = MP_calcLayerMethodOpacity(s, e, mode, opacity);
                        // The mix is made only for partial weights. At weight 1 the blended colour
                        // is taken as it is, which spares it a further rounding.
                        if (g < 1.0f)
                            r = {r.r * g + s.r * (1.0f - g), r.g * g + s.g * (1.0f - g), r.b * g + s.b * (1.0f - g)};
                        partial += g < 1.0f;
                    } else {
                        ++outside;
                    }
                    ASSERT_EQ(out[i], back(r.r)) << x << "," << y;
                    ASSERT_EQ(out[i + 1], back(r.g));
                    ASSERT_EQ(out[i + 2], back(r.b));
                }
            }
            // Guards the test itself: without enough pixels outside the mask and on its soft edge,
            // the branches above would pass unexercised.
            EXPECT_GT(outside, 100);
            EXPECT_GT(partial, 100);
            // The layer worker of an operator gives the same picture for the same effect.
            std::vector<uint16_t> viaLayer(base.size());
            // Returns the prepared effect picture as if an operator had just computed it, so the
            // layer worker blends the same two colours as the final blend and must reach identical
            // values.
            struct EffectOp {
                const uint16_t* fx;
                int width;
                struct Row {};
                Row row(int) const { return {}; }
                MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
                {
                    return mpf::unitPixel(fx + (static_cast<size_t>(y) * width + x) * 3);
                }
            } op{effect.data(), w};
            job.src = base.data();
            job.out = viaLayer.data();
            job.op = &op;
            // Calls the layer worker directly, past the choice a front would make, so it runs for
            // every mode and opacity here.
            mpf::runRowPass(&mpf::layerRows<EffectOp>, job);
            EXPECT_EQ(viaLayer, out);
        }
    }
    // Weight 0 takes the source after the float round trip: 1 gives 0, 65535 stays.
    std::vector<uint16_t> b2 = {1, 65535, 40000}, e2 = {7, 7, 7}, o2(3);
    std::memset(&params, 0, sizeof(params));
    params.p[4][0] = 1;
    // The set is too small and too far off to reach the single pixel, which leaves its weight at
    // 0.
    params.p[4][1] = params.p[4][2] = 0.01f;
    params.p[4][5] = 1;
    params.p[4][6] = params.p[4][7] = 0.9f;
    ASSERT_EQ(MP_calcGeometryPrepare(1, 1, 4, &params), MP_SUCCESS);
    mpf::FrameJob job;
    job.width = job.height = 1;
    job.base = b2.data();
    job.effect = e2.data();
    job.out = o2.data();
    job.params = &params;
    job.layer = {0, 1.0f, 4, true};
    mpf::runFinalBlend(job, true);
    // The single-precision 1/65535 lies just below the true quotient, so 1 comes back slightly
    // under 1 and truncates to 0, while 65535 rounds to exactly 1.0 and survives.
    EXPECT_EQ(o2[0], 0);
    EXPECT_EQ(o2[1], 65535);
    // Nothing set and not forced: the effect is copied.
    job.layer = {0, 1.0f, -1, false};
    mpf::runFinalBlend(job, false);
    EXPECT_EQ(o2, e2);
}

// An allocator that fails every request, whatever the size.
void* refuse(size_t) { return nullptr; }

TEST_F(Frame, RefusedGeometryLeavesTheDestination)
{
    const int w = 20, h = 20;
    const std::vector<uint16_t> src = picture(w, h, 3);
    std::vector<uint16_t> dst(src.size(), 1234);
    params.p[3][0] = 1;
    // Releases the geometry memory first, so the next run has to allocate and cannot reuse an
    // earlier buffer.
    MP_calcGeometryFree();
    g_GeometryMalloc = &refuse;
    EXPECT_EQ(runInvert(w, h, src.data(), dst.data(), &params), MP_OUTOFMEMORY);
    // Restored before the next check. The expectation above does not abort the test, so this line
    // is reached even when it fails and later tests can allocate again.
    g_GeometryMalloc = &std::malloc;
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 1234), static_cast<long>(dst.size()));
}

TEST_F(Frame, GammaTableBaseIsTheSinglePrecisionRead)
{
    // Entry i = (i * the single-precision 1/65535)^g, the power in double, stored in
    // single precision: a gamma of 1 gives back exactly what a 16-bit read gives.
    const float k = 1.0f / 65535.0f;
    for (float g : {1.0f, 0.45f, 2.2f, 3.98f}) {
        mpf::fillGammaTable(g);
        for (int i : {0, 1, 2, 1175, 26176, 32768, 50001, 65534, 65535})
            EXPECT_EQ(MP_SharedTable[i],
                      static_cast<float>(std::pow(static_cast<double>(static_cast<float>(i) * k), static_cast<double>(g))))
                << "g " << g << " entry " << i;
    }
    // At gamma 1 the power changes nothing, so the whole table can be compared exactly; ASSERT
    // stops at the first wrong entry.
    mpf::fillGammaTable(1.0f);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(MP_SharedTable[i], static_cast<float>(i) * k) << i;
    // The operators' own power curves keep the quotient in double precision.
    mpf::fillPowerTable(2.2f);
    for (int i : {0, 1, 26176, 65535})
        EXPECT_EQ(MP_SharedTable[i], static_cast<float>(std::pow(i / 65535.0, static_cast<double>(2.2f)))) << i;
}

TEST_F(Frame, SharedTables)
{
    // The fills share one table and overwrite each other, so each group of checks has to follow
    // its own fill directly.
    mpf::fillGammaTable(1.0f);
    for (int i : {0, 1, 1000, 32768, 65535})
        EXPECT_FLOAT_EQ(MP_SharedTable[i], static_cast<float>(i / 65535.0));
    mpf::fillPosterizeTable(0.25f);
    EXPECT_EQ(MP_SharedTable[0], 0.0f);
    // The top entry has no remainder, as 1.0 is a multiple of 0.25, so it becomes 1 * 0.99 + 0.005
    // = 0.995.
    EXPECT_FLOAT_EQ(MP_SharedTable[65535], static_cast<float>((1.0 - static_cast<float>(std::fmod(1.0, 0.25f))) * 0.99 + 0.005));
    mpf::fillSineTable(); // one full turn over 65536 entries
    EXPECT_EQ(MP_SharedTable[0], 0.0f);
    EXPECT_NEAR(MP_SharedTable[16384], 1.0f, 1e-6f);
    // A quarter turn is 16384 entries, so the sine table also yields the cosine. The mask wraps
    // the index: 60000 + 16384 becomes 10848.
    for (int g : {0, 1000, 40000, 60000})
        EXPECT_NEAR(MP_SharedTable[(g + 16384) & 0xFFFF], std::cos(g * 2.0 * 3.14159265358979 / 65536.0), 1e-6) << g;
    EXPECT_NEAR(MP_SharedTable[65535], std::sin(65535 * 2.0 * 3.14159265358979 / 65536.0), 1e-6f);

    mpf::fillRadialWeights(1, 65535.0f / 2.0f);
    // The table has 1001 weights per row with the centre at (500, 500), which allows offsets of
    // -500..500 in both directions.
    auto weight = [](int dx, int dy) { return MP_KernelWeightTable[(dy + 500) * 1001 + dx + 500]; };
    EXPECT_EQ(weight(0, 0), 1.0f);
    // The squared distance times the scale gives the index: 1 * 32767.5 truncates to 32767, and
    // the diagonal's 2 * 32767.5 is 65535, the last entry.
    EXPECT_FLOAT_EQ(weight(1, 0), g_ExpTable[32767]);
    EXPECT_FLOAT_EQ(weight(-1, 1), g_ExpTable[65535]);
    mpf::fillRadialWeights(700, 0.001f); // bounded to 500
    // Squared distance 500000 times 0.001 gives entry 500.
    EXPECT_FLOAT_EQ(weight(500, -500), g_ExpTable[500]);

    // Luminance plane of white: 65531 with equal thirds, 65527 with 0.299/0.587/0.114.
    uint16_t white[6] = {65535, 65535, 65535, 65535, 65535, 65535};
    uint16_t plane[2] = {};
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    // A third becomes 5461 of 16384, so the weights sum to 16383 and white loses 65535 / 16384,
    // just under 4, ending at 65531 after the shift. The second set of weights sums to 16382 and
    // loses just under 8.
    p.lumr = p.lumg = p.lumb = 1.0f / 3.0f;
    mpf::FrameJob job;
    job.width = 2;
    job.height = 1;
    job.src = white;
    job.plane = plane;
    job.params = &p;
    mpf::fillLuminancePlane(job);
    EXPECT_EQ(plane[0], 65531);
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    mpf::fillLuminancePlane(job);
    EXPECT_EQ(plane[1], 65527);

    // Spline row into a table, as the row's own curve gives it.
    const float pts[12] = {0.0f, 0.1f, 0.2f, 0.4f, 0.4f, 0.5f, 0.6f, 0.55f, 0.8f, 0.9f, 1.0f, 0.95f};
    std::memcpy(p.p[3], pts, sizeof(pts));
    mpf::fillSplineTable(&p, 3, MP_GradationTable);
    float xs[6], ys[6];
    MP_getSplineRow(p, 3, xs, ys);
    std::vector<float> direct(65536);
    MP_calcSplineTable(0, 65536, direct.data(), xs, ys);
    // Compares the bytes, so even a difference in the last bit of one entry fails.
    EXPECT_EQ(std::memcmp(direct.data(), MP_GradationTable, sizeof(float) * 65536), 0);
}

TEST_F(Frame, SeedingAndWrap)
{
    // The generator: state = state * 214013 + 2531011, draw (state >> 16) & 0x7fff.
    auto draw = [](uint32_t& state) {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7fffu;
    };
    uint32_t state = 0x12345678u;
    // Three rounds, as requested by seedRandom(3). Each takes two draws, and their order matters
    // because the first one fills the upper bits.
    for (int i = 0; i < 3; ++i) {
        const uint32_t a = draw(state), b = draw(state);
        // The first draw lands from bit 16 upwards and is cut to 31 bits; the second fills the low
        // 15, so bit 15 stays 0.
        state = ((a << 16) & 0x7fffffffu) | (b & 0x7fffu);
    }
    const uint32_t want = draw(state);
    mpf::seedRandom(3);
    // Has to follow the seeding directly, since any draw in between would advance the state.
    EXPECT_EQ(static_cast<uint32_t>(MP_Random()), want);
    state = 0x12345678u;
    const uint32_t a = draw(state), b = draw(state);
    // With a shift of 15 the two 15-bit draws meet without a gap and need no mask.
    state = (a << 15) + b;
    const uint32_t want15 = draw(state);
    mpf::seedRandom(1, 15, false);
    EXPECT_EQ(static_cast<uint32_t>(MP_Random()), want15);

    EXPECT_EQ(mpf::wrapColumn(-1, 10), 9);
    // A column far outside still wraps correctly: the remainder of -2000000001 by 10 is -1, which
    // becomes 9.
    EXPECT_EQ(mpf::wrapColumn(-2000000001, 10), 9);
    EXPECT_EQ(mpf::wrapColumn(10, 10), 0);
    EXPECT_EQ(mpf::wrapColumn(3, 10), 3);
}

// The radius is one single-precision product, slider x maximum x preview scale x
// unit multiplier, truncated: the row value 0.02 is the slider's 10 pixels (a
// double product would give 9). Step 1 throughout, so the radius is not reduced.
TEST_F(Frame, ReachIsTheFloatProductTruncated)
{
    struct Case {
        float slider, maxRadius, scale, unit;
        int radius;
    };
    // clang-format off
    const Case cases[] = {
        {0.01f, 500.0f, 1.0f, 1.0f, 5},   {0.02f, 500.0f, 1.0f, 1.0f, 10},  {0.03f, 500.0f, 1.0f, 1.0f, 15},
        {0.004f, 500.0f, 1.0f, 1.0f, 2},  {0.06f, 500.0f, 1.0f, 1.0f, 30},  {0.022f, 500.0f, 1.0f, 1.0f, 11},
        {0.11f, 500.0f, 1.0f, 1.0f, 55},  {0.13f, 500.0f, 1.0f, 1.0f, 65},  {0.29f, 500.0f, 1.0f, 1.0f, 145},
        {0.7f, 500.0f, 1.0f, 1.0f, 350},  {0.9f, 500.0f, 1.0f, 1.0f, 450},  {1.0f, 500.0f, 1.0f, 1.0f, 500},
        {0.01f, 500.0f, 0.5f, 1.0f, 2},   {0.02f, 500.0f, 0.5f, 1.0f, 5},   {0.03f, 500.0f, 0.5f, 1.0f, 7},
        {0.004f, 500.0f, 0.5f, 1.0f, 1},  {0.06f, 500.0f, 0.5f, 1.0f, 15},  {0.033f, 500.0f, 0.5f, 1.0f, 8},
        {0.7f, 500.0f, 0.5f, 1.0f, 175},  {0.9f, 500.0f, 0.5f, 1.0f, 225},
        {0.05f, 500.0f, 1.0f, 0.5f, 12},  {0.02f, 500.0f, 1.0f, 0.5f, 5},   {0.06f, 500.0f, 0.5f, 0.5f, 7},
        {0.02f, 50.0f, 1.0f, 1.0f, 1},    {0.06f, 50.0f, 1.0f, 1.0f, 3},    {0.7f, 50.0f, 1.0f, 1.0f, 35},
        {0.9f, 50.0f, 1.0f, 1.0f, 45},    {0.01f, 50.0f, 1.0f, 1.0f, 1},    // 0 becomes the least radius 1
    };
    // clang-format on
    params.loopstep = 1;
    // A divisor far above the largest radius keeps the step at 1, so the table tests the product
    // alone.
    params.cpu_loopstep_mulitplier = 1000.0f;
    for (const Case& c : cases) {
        params.previewscalingfactor = c.scale;
        params.unit_kernel_multiplier = c.unit;
        const mpf::Reach r = mpf::reach(c.slider, c.maxRadius, params);
        EXPECT_EQ(r.radius, c.radius) << c.slider << " x " << c.maxRadius << " x " << c.scale << " x " << c.unit;
        EXPECT_EQ(r.step, 1);
    }
    // Not a number and absurd products stay inside 1..500.
    params.previewscalingfactor = 1.0f;
    params.unit_kernel_multiplier = 1.0f;
    // A NaN has no defined conversion to int, so it must be caught before the truncation; here it
    // ends at the least radius.
    EXPECT_EQ(mpf::reach(std::nanf(""), 500.0f, params).radius, 1);
    EXPECT_EQ(mpf::reach(1e30f, 500.0f, params).radius, 500);
    EXPECT_EQ(mpf::reach(-3.0f, 500.0f, params).radius, 1);
}

TEST_F(Frame, ReachIsBoundedAndAMultipleOfTheStep)
{
    params.previewscalingfactor = 1.0f;
    params.unit_kernel_multiplier = 1.0f;
    params.loopstep = 1;
    params.cpu_loopstep_mulitplier = 20.0f;
    mpf::Reach r = mpf::reach(0.5f, 500.0f, params);
    // The radius before reduction is 0.5 * 500 = 250, so the step is 1 + 12 = 13.
    EXPECT_EQ(r.step, 1 + 250 / 20);
    // 250 % 13 is 3, so the radius drops to 247, which is 19 whole steps.
    EXPECT_EQ(r.radius, 250 - 250 % r.step);
    r = mpf::reach(3.0f, 500.0f, params); // a preset value above 1
    EXPECT_LE(r.radius, 500);
    r = mpf::reach(0.0f, 500.0f, params);
    EXPECT_EQ(r.radius, 1);
    // With both step settings at 0 the result must still have a step of at least 1, since a loop
    // advancing by 0 would not end.
    params.cpu_loopstep_mulitplier = 0.0f;
    params.loopstep = 0;
    r = mpf::reach(0.0f, 500.0f, params);
    EXPECT_GE(r.step, 1);
}

} // namespace
