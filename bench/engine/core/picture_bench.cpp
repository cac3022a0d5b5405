// Picture utilities on a 24-megapixel RGB48 picture, each reported as a ratio to the
// banded parallel copy of the same picture measured in the same run ("vs_copy").

#include "bench_common.h"
#include "engine/core/mp_freeimage.h"
#include "engine/core/mp_picture.h"

#include <FreeImage.h>

#ifdef TK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Runs op once per iteration, each time right after a banded copy of the picture, so
// both see the same machine; reports the op's time against the copy's ("vs_copy").
template <class Op>
void measure(benchmark::State& state, Op op)
{
    auto& src = bench::picture24MP();
    static std::vector<uint16_t> copy(src.size());
    op(); // the first run sets up the engine's work buffer, as in a running program
    bench::bandedCopy(src.data(), copy.data(), bench::kWidth, bench::kHeight);
    double opMs = 0.0, copyMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto c0 = Clock::now();
        bench::bandedCopy(src.data(), copy.data(), bench::kWidth, bench::kHeight);
        copyMs += std::chrono::duration<double, std::milli>(Clock::now() - c0).count();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        op();
        opMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    state.counters["vs_copy"] = opMs / copyMs;
    state.counters["copy_ms"] = copyMs / static_cast<double>(state.iterations());
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void BM_BandedCopy(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    std::vector<uint16_t> dst(src.size());
    measure(state, [&] { bench::bandedCopy(src.data(), dst.data(), bench::kWidth, bench::kHeight); });
}
BENCHMARK(BM_BandedCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bilinear reduction to about one megapixel (1224 x 816).
void BM_ZoomBilinearTo1MP(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    std::vector<uint16_t> dst(1224 * 816 * 3);
    measure(state, [&] {
        MP_zoomPictureBilinearMT(1224, 816, 1224, bench::kWidth, bench::kHeight, 0, 0, bench::kWidth, bench::kHeight,
                                 src.data(), dst.data());
    });
}
BENCHMARK(BM_ZoomBilinearTo1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef TK_HAVE_OPENCV
// The same reduction by OpenCV's bilinear resize, on the engine's thread count.
void BM_OpenCVResizeLinearTo1MP(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    const cv::Mat in(bench::kHeight, bench::kWidth, CV_16UC3, src.data());
    cv::Mat out(816, 1224, CV_16UC3);
    cv::setNumThreads(MP_UI_GetIdealThreadCount());
    measure(state, [&] { cv::resize(in, out, out.size(), 0.0, 0.0, cv::INTER_LINEAR); });
}
BENCHMARK(BM_OpenCVResizeLinearTo1MP)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The floor of that reduction: only reading the two source rows each output row
// takes its samples from (every cache line of them is touched at this scale), in
// the same bands on the same pool, summing them so the reads are not dropped.
struct RowReadJob {
    const uint16_t* src;
    uint64_t sums[64];
};

void readRowPairs(TaskFuncParams t)
{
    auto* job = reinterpret_cast<RowReadJob*>(t.w[MP_TW_JOB]);
    const size_t row = static_cast<size_t>(bench::kWidth) * 3;
    const float sy = static_cast<float>(bench::kHeight) / 816.0f;
    uint64_t sum = 0;
    for (intptr_t j = t.w[MP_TW_BEGIN]; j < t.w[MP_TW_END]; ++j) {
        const int y = std::min(static_cast<int>(static_cast<float>(j) * sy), bench::kHeight - 2);
        const uint16_t* r0 = job->src + static_cast<size_t>(y) * row;
        const uint16_t* r1 = r0 + row;
        for (size_t e = 0; e < row; ++e)
            sum += r0[e] + r1[e];
    }
    job->sums[t.w[MP_TW_SLICE] & 63] = sum;
}

void BM_ReadRowPairsTo1MPFloor(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    RowReadJob job{src.data(), {}};
    measure(state, [&] {
        MP_EngineLock lock;
        TaskFuncParams t{};
        t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
        MP_RunBands(readRowPairs, t, 816, MP_UI_GetIdealThreadCount());
        MP_WaitAllTasks();
        benchmark::DoNotOptimize(job.sums);
    });
}
BENCHMARK(BM_ReadRowPairsTo1MPFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same reduction through the path choice (a box average at this scale).
void BM_ZoomPreviewTo1MP(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    std::vector<uint16_t> dst(1224 * 816 * 3);
    measure(state, [&] {
        MP_UI_zoomPreviewPictureMT(1224, 816, 1224, bench::kWidth, bench::kHeight, 0, 0, bench::kWidth,
                                   bench::kHeight, src.data(), dst.data());
    });
}
BENCHMARK(BM_ZoomPreviewTo1MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// One box blur iteration of radius 10 in both directions, in place.
void BM_BoxBlurRGB48Radius10(benchmark::State& state)
{
    std::vector<uint16_t> pic = bench::picture24MP();
    measure(state, [&] { MP_calcBoxBlurRGB48MT(10, 1, bench::kWidth, bench::kHeight, pic.data(), pic.data(), 6, 6); });
}
BENCHMARK(BM_BoxBlurRGB48Radius10)->Unit(benchmark::kMillisecond)->UseRealTime();

// A turn by 7 degrees about the centre with clamped bilinear reads.
void BM_Rotate7Degrees(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    std::vector<uint16_t> dst(src.size());
    const float a = 0.75f + 7.0f / 360.0f;
    measure(state, [&] {
        MP_rotatePicture(bench::kWidth, bench::kHeight, src.data(), dst.data(), a, 0.5f, 0.0f, 0.5f, 0.5f, 0);
    });
}
BENCHMARK(BM_Rotate7Degrees)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same turn with tiled reads (the corners show wrapped picture content).
void BM_Rotate7DegreesTiled(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    std::vector<uint16_t> dst(src.size());
    const float a = 0.75f + 7.0f / 360.0f;
    measure(state, [&] {
        MP_rotatePicture(bench::kWidth, bench::kHeight, src.data(), dst.data(), a, 0.5f, 0.0f, 0.5f, 0.5f, 1);
    });
}
BENCHMARK(BM_Rotate7DegreesTiled)->Unit(benchmark::kMillisecond)->UseRealTime();

// The clamped turn in place: through the work buffer and back.
void BM_Rotate7DegreesInPlace(benchmark::State& state)
{
    std::vector<uint16_t> pic = bench::picture24MP();
    const float a = 0.75f + 7.0f / 360.0f;
    measure(state, [&] {
        MP_rotatePicture(bench::kWidth, bench::kHeight, pic.data(), pic.data(), a, 0.5f, 0.0f, 0.5f, 0.5f, 0);
    });
}
BENCHMARK(BM_Rotate7DegreesInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

// An 8-bit 24-bit-per-pixel FreeImage bitmap into an RGB48 work picture.
void BM_Convert8BitToRGB48(benchmark::State& state)
{
    FIBITMAP* bmp = FreeImage_Allocate(bench::kWidth, bench::kHeight, 24);
    const auto& src = bench::picture24MP();
    for (int y = 0; y < bench::kHeight; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < bench::kWidth * 3; ++x)
            line[x] = static_cast<BYTE>(src[static_cast<size_t>(y) * bench::kWidth * 3 + x] >> 8);
    }
    std::vector<uint16_t> dst(bench::picture24MP().size());
    const int pitch = static_cast<int>(FreeImage_GetPitch(bmp));
    measure(state, [&] { MP_UI_ConvertBitmapToRGB48(bench::kWidth, bench::kHeight, bmp, pitch, dst.data()); });
    FreeImage_Unload(bmp);
}
BENCHMARK(BM_Convert8BitToRGB48)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
