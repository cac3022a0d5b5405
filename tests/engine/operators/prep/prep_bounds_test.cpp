// Parameter rows at and beyond their ends, on pictures down to one pixel: every
// front returns success, reads nothing outside the picture or its tables (run this
// under AddressSanitizer) and writes a picture that depends only on the bounded rows.

#include "tests/engine/operators/operator_test_util.h"

#include <cmath>
#include <string>

using namespace optest;

namespace {

// Runs the prep operators at the limits of their input and checks their inner loops and progress
// reports. The first tests call the kernels through MP_calcKernelCPU with extreme rows, tiny
// pictures and a size no memory request can meet. A later one feeds the same pseudo-random data to
// the baseline and AVX2 loop tables and demands equal results. The last swaps the global progress
// sink for a recorder, compares the reported fractions with the expected ones and puts the old
// sink back. rowsAt supplies the parameter records for most of the kernel runs.
const char* const kKernels[] = {
    "MP_calcPixelCombinedPrePass",  "MP_calcPixelRAWGeometry",     "MP_calcPixelReExposePicture",
    "MP_calcPixelSyntheticExposePicture", "MP_calcPixelColorExchange", "MP_calcPixelColorSpaceConversion",
    "MP_calcPixelDeNoiseMedian",    "MP_calcPixelDeNoiseLumHD",    "MP_calcPixelDeNoiseLumIterHD",
    "MP_calcPixelDeNoiseLumUHD",    "MP_calcPixelDeNoiseHD",       "MP_calcPixelHDSharpen",
    "MP_calcPixelHDLumSharpen",     "MP_calcPixelUHDLumSharpen",   "MP_calcPixelSharpen",
    "MP_calcPixelSubSharpen",
};

// Writes v to the first 12 cells of every row, whatever a row means to a kernel, so selectors and
// curve points get the extreme value as well as sliders.
MP_Params rowsAt(float v)
{
    MP_Params p = baseParams();
    for (int k = 0; k < MP_PARAM_ROWS; ++k)
        for (int i = 0; i < 12; ++i)
            p.p[k][i] = v;
    return p;
}

TEST(PrepBounds, RowsAtAndBeyondTheirEndsOnTinyAndSmallPictures)
{
    // Casting 1e9 times a factor, NaN or infinity to int is undefined in C++, so the kernels must
    // bound a row before they turn it into an index. NaN is the hardest: each ordered comparison
    // with it is false, so a clamp's result depends on how it is written.
    const float values[] = {-1e9f, -3.0f, 0.0f, 1.0f, 1.1f, 7.0f, 1e9f, NAN, INFINITY};
    const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {13, 9}, {45, 44}};
    for (const char* kernel : kKernels)
        for (const auto& size : sizes)
            for (float v : values) {
                SCOPED_TRACE(testing::Message() << kernel << " " << size[0] << "x" << size[1] << " rows " << v);
                const Picture src = randomPicture(size[0], size[1], 41);
                MP_Params p = rowsAt(v);
                // Only the return status is asserted; the contents are left to the sanitizer run
                // and the next test.
                Picture dst(src.size(), 7);
                ASSERT_EQ(MP_calcKernelCPU(kernel, size[0], size[1], src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                          MP_SUCCESS);
            }
}

TEST(PrepBounds, SlidersBeyondTheirEndsActAsTheirEnds)
{
    const int w = 17, h = 13;
    const Picture src = randomPicture(w, h, 43, 5000, 60000);
    struct Case {
        const char* kernel;
        int row;
        float beyond, end;
    } cases[] = {
        {"MP_calcPixelDeNoiseMedian", 0, 4.0f, 1.0f},     {"MP_calcPixelDeNoiseMedian", 0, -4.0f, 0.0f},
        {"MP_calcPixelSharpen", 0, 9.0f, 1.0f},           {"MP_calcPixelSubSharpen", 1, 3.0f, 1.0f},
        {"MP_calcPixelSyntheticExposePicture", 0, 2.0f, 1.0f}, {"MP_calcPixelSyntheticExposePicture", 0, -2.0f, 0.0f},
        {"MP_calcPixelReExposePicture", 1, 5.0f, 1.0f},  {"MP_calcPixelColorExchange", 0, 3.0f, 1.0f},
        {"MP_calcPixelRAWGeometry", 3, 40.0f, 1.0f},      {"MP_calcPixelCombinedPrePass", 1, 6.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kernel << " row " << c.row << " = " << c.beyond);
        MP_Params p = baseParams();
        p.p[0][0] = p.p[1][0] = 0.5f;
        for (int k = 2; k < MP_PARAM_ROWS; ++k)
            p.p[k][0] = 0.5f;
        p.p[2][1] = p.p[3][1] = 100.0f;
        if (std::string(c.kernel) == "MP_calcPixelCombinedPrePass")
            for (int i = 0; i < 9; i += 4)
                p.p[3][i] = p.p[4][i] = 1.0f;
        // The two records differ in one cell only, so equal pictures mean that the value beyond
        // the end was treated as the end itself, for example 4 as 1 in row 0 of the median.
        MP_Params a = p, b = p;
        a.p[c.row][0] = c.beyond;
        b.p[c.row][0] = c.end;
        EXPECT_EQ(run(c.kernel, w, h, src, a), run(c.kernel, w, h, src, b));
    }
}

} // namespace

namespace {

// A picture too large for any scratch request: the fronts that need scratch or a
// heap picture refuse before they read the source or write the destination (the
// pictures here are a few pixels; the size alone makes the request fail).
TEST(PrepBounds, RefusedScratchReturnsOutOfMemoryAndWritesNothing)
{
    // At 6 bytes a pixel this is about 2.8e19 bytes, more than 64 bits can count. A size computed
    // without regard to overflow could wrap to a small request that succeeds.
    const int huge = 2147483647;
    // List only kernels that request memory before they touch pixels: any other would run far past
    // the 12 samples allocated here.
    const char* const kernels[] = {
        "MP_calcPixelCombinedPrePass", "MP_calcPixelRAWGeometry",   "MP_calcPixelDeNoiseMedian",
        "MP_calcPixelDeNoiseLumHD",    "MP_calcPixelDeNoiseLumIterHD", "MP_calcPixelDeNoiseLumUHD",
        "MP_calcPixelDeNoiseHD",       "MP_calcPixelHDSharpen",     "MP_calcPixelHDLumSharpen",
        "MP_calcPixelUHDLumSharpen",   "MP_calcPixelSharpen",
    };
    for (const char* kernel : kernels) {
        SCOPED_TRACE(kernel);
        const Picture src(12, 100);
        Picture dst(12, 4321);
        MP_Params p = rowsAt(0.5f);
        EXPECT_EQ(MP_calcKernelCPU(kernel, huge, huge, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
        // The fill value differs from the source's 100, so even a plain copy of the first pixels
        // would be noticed.
        EXPECT_EQ(dst, Picture(12, 4321));
    }
}

} // namespace

#include "engine/operators/prep/prep_internal.h"

namespace {

// The AVX2 form of the vector loops gives bit for bit what the baseline form gives.
TEST(PrepLoops, AVX2FormEqualsTheBaselineForm)
{
    // Has to come before any AVX2 loop is called, since those instructions fault on a processor
    // without them.
    if (!MP_CpuHasAVX2())
        GTEST_SKIP() << "no AVX2 on this processor";
    const prep::Loops& a = prep::baseLoops();
    const prep::Loops& b = prep::avx2Loops();
    uint32_t s = 7;
    auto next = [&s] {
        // A linear congruential generator with a fixed seed, so failures repeat. Its low bits have
        // short periods, which is why the lowest 8 are dropped.
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    std::vector<uint16_t> r0(300), r1(300), r2(300), o1(300, 0), o2(300, 0);
    for (size_t i = 0; i < 300; ++i) {
        r0[i] = static_cast<uint16_t>(next());
        r1[i] = static_cast<uint16_t>(next());
        r2[i] = static_cast<uint16_t>(next());
    }
    // The range 3 to 297 leaves one pixel of three samples free at both ends for neighbours.
    // Samples outside it start at 0 in both outputs, so a stray write by one form alone can show.
    a.medianSamples(o1.data(), r0.data(), r1.data(), r2.data(), 3, 297);
    b.medianSamples(o2.data(), r0.data(), r1.data(), r2.data(), 3, 297);
    EXPECT_EQ(o1, o2);
    // 61 is not a multiple of the 8 floats in an AVX2 register: seven full registers leave 5
    // values, so the remainder handling is tested too.
    constexpr int n = 61, taps = 13;
    std::vector<float> planes(taps * 2 * 80), wn(taps), D1(n), D2(n);
    for (float& v : planes)
        v = static_cast<float>(next() % 65536) / 65535.0f;
    for (float& v : wn)
        v = static_cast<float>(next() % 1000) * 3.7f;
    const float* cand[taps];
    const float* ref[taps];
    // Each tap owns 160 floats, 80 for cand and 80 for ref, which gives the 61 values of a row
    // room to spare.
    for (int t = 0; t < taps; ++t) {
        cand[t] = planes.data() + t * 160;
        ref[t] = planes.data() + t * 160 + 80;
    }
    a.patchDistances(D1.data(), n, taps, cand, ref, wn.data());
    b.patchDistances(D2.data(), n, taps, cand, ref, wn.data());
    // Exact equality of floats: both forms must add in the same order and round alike, so a fused
    // multiply-add in just one of them could break this.
    EXPECT_EQ(D1, D2);
    std::vector<int> i1(n), i2(n);
    a.weightIndices(i1.data(), D1.data(), n);
    b.weightIndices(i2.data(), D2.data(), n);
    EXPECT_EQ(i1, i2);
    std::vector<float> W1(n, 0.5f), W2(n, 0.5f), C1(3 * n, 0.25f), C2(3 * n, 0.25f);
    // Both forms get D1 here, so a difference in the distances cannot pass itself off as one in
    // the accumulation. The sums start above 0, which exposes a form that overwrites where the
    // other adds.
    a.accumulate(W1.data(), C1.data(), C1.data() + n, C1.data() + 2 * n, D1.data(), cand[0], cand[1], cand[2], n);
    b.accumulate(W2.data(), C2.data(), C2.data() + n, C2.data() + 2 * n, D1.data(), cand[0], cand[1], cand[2], n);
    a.accumulateOne(W1.data(), C1.data(), D1.data(), cand[3], n);
    b.accumulateOne(W2.data(), C2.data(), D1.data(), cand[3], n);
    EXPECT_EQ(W1, W2);
    EXPECT_EQ(C1, C2);
    // Different start values, so a sample that one or both forms fail to write makes the
    // comparison fail.
    std::vector<uint16_t> m1(300, 1), m2(300, 2);
    for (float share : {0.0f, 0.37f, 1.0f}) {
        a.medianMix(m1.data(), r0.data(), r1.data(), 300, share, 1.0f - share);
        b.medianMix(m2.data(), r0.data(), r1.data(), 300, share, 1.0f - share);
        EXPECT_EQ(m1, m2) << share;
    }
}

} // namespace

#include "engine/core/mp_progress.h"

namespace {

// The sink is a plain function without captured state, so its reports are collected in this static
// list, which runWith clears before each run.
std::vector<std::pair<int, float>>& reports()
{
    static std::vector<std::pair<int, float>> r;
    return r;
}
void recordReport(int stage, float fraction) { reports().emplace_back(stage, fraction); }

// The progress each front reports through the dispatcher's slots (stage 3, offset
// 0.2, span 0.5): one report a column block for the luminance patch operators, every
// fourth row batch (every batch from quality 5) for the chroma patch operators,
// every eighth wave for the median.
TEST(PrepProgress, ReportsFollowBlocksBatchesAndWaves)
{
    const int T = MP_UI_GetIdealThreadCount();
    MP_ProgressSink previous = MP_GetProgressSink();
    MP_SetProgressSink(&recordReport);
    auto runWith = [&](const char* kernel, int w, int h, MP_Params p) {
        reports().clear();
        const Picture src = randomPicture(w, h, 1);
        Picture dst(src.size());
        EXPECT_EQ(MP_calcKernelCPU(kernel, w, h, src.data(), dst.data(), 6, 6, &p, 3, 0.2f, 0.5f), MP_SUCCESS);
        std::vector<float> f;
        // The recorder takes reports of any stage; only those of stage 3, passed in the call
        // above, are kept.
        for (auto [stage, value] : reports())
            if (stage == 3)
                f.push_back(value);
        return f;
    };
    MP_Params p = rowsAt(0.0f);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.223f;
    p.p[3][1] = 100.0f;
    // The widths follow the thread count. With T = 4 this is 773 columns, three blocks of 256 and
    // 5 left over; three reports are expected, so the remainder gets none of its own.
    const int wide = 64 * T * 3 + 5;
    struct Block {
        const char* kernel;
        int blocks;
    } blocks[] = {{"MP_calcPixelDeNoiseLumHD", 3}, {"MP_calcPixelDeNoiseLumUHD", 15}, {"MP_calcPixelHDLumSharpen", 3},
                  {"MP_calcPixelUHDLumSharpen", 3}};
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.kernel);
        const std::vector<float> f = runWith(b.kernel, wide, 3, p);
        ASSERT_EQ(static_cast<int>(f.size()), b.blocks);
        for (int r = 0; r < b.blocks; ++r)
            EXPECT_FLOAT_EQ(f[r], 0.2f + 0.5f * static_cast<float>(r + 1) / static_cast<float>(b.blocks));
    }
    // Nine batches of 16 x T rows. At the lower quality batches 0, 4 and 8 report, giving about
    // 0.256, 0.478 and 0.7; at 0.6 all nine do.
    const int tall = 16 * T * 9;
    for (float quality : {0.223f, 0.6f}) { // quality index 2 and 5
        MP_Params q = p;
        q.p[1][0] = quality;
        const std::vector<float> f = runWith("MP_calcPixelDeNoiseHD", 3, tall, q);
        const std::vector<int> batches = quality < 0.6f ? std::vector<int>{0, 4, 8} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_EQ(f.size(), batches.size());
        for (size_t k = 0; k < f.size(); ++k)
            EXPECT_FLOAT_EQ(f[k], 0.2f + 0.5f * static_cast<float>((batches[k] + 1) * tall / 9) / static_cast<float>(tall));
    }
    MP_Params m = rowsAt(0.0f);
    m.p[0][0] = 1.0f;
    m.p[2][1] = 100.0f;
    // Nine waves of 64 x T rows, of which the first and the ninth report; the ninth ends the
    // picture, hence 0.2 + 0.5 = 0.7.
    const std::vector<float> f = runWith("MP_calcPixelDeNoiseMedian", 2, 64 * T * 9, m);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_FLOAT_EQ(f[1], 0.7f);
    MP_SetProgressSink(previous);
}

} // namespace
