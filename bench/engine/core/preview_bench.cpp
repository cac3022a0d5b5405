// Rendering a 24-megapixel picture into a 1600 x 1000 view, against a banded copy
// of the view's bytes.

#include "bench_common.h"
#include "engine/core/mp_display.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_tasks.h"

#include <atomic>

namespace {

constexpr int kViewW = 1600, kViewH = 1000;

std::vector<uint16_t>& picture()
{
    static std::vector<uint16_t> pic = bench::makePicture();
    return pic;
}

void BM_ViewBytesBandedCopy(benchmark::State& state)
{
    // 1600 x 1000 ARGB32 words are (about) the bytes of 1600 x 667 RGB48 rows.
    constexpr int rows = kViewH * 4 / 6 + 1;
    std::vector<uint16_t> src(static_cast<size_t>(kViewW) * rows * 3), dst(src.size());
    for (auto _ : state)
        bench::bandedCopy(src.data(), dst.data(), kViewW, rows);
    bench::setMegapixels(state, kViewW, kViewH);
}
BENCHMARK(BM_ViewBytesBandedCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PreviewPixmap24MPTo1600x1000(benchmark::State& state)
{
    auto& src = picture();
    std::vector<ARGB32> view(static_cast<size_t>(kViewW) * kViewH);
    const int gamma = static_cast<int>(state.range(0));
    for (auto _ : state)
        MP_UI_calcPreviewPixmap(kViewW, kViewH, kViewW, bench::kWidth, 0, 0, bench::kWidth, bench::kHeight, src.data(),
                                view.data(), gamma);
    bench::setMegapixels(state, kViewW, kViewH);
}
BENCHMARK(BM_PreviewPixmap24MPTo1600x1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The least memory traffic of any stepped rendering of this view: one 16-bit
// load from every cache line of the source rows the view samples (every fourth
// row here), the rows handed out to the tasks as the rendering does. What the
// rendering costs beyond this is its own; the rest is the machine's memory
// bandwidth.
struct ReadFloorJob {
    const uint16_t* src;
    int rowStep;
    std::atomic<uint32_t> sink{0};
};

void readFloorRows(TaskFuncParams t)
{
    auto* job = reinterpret_cast<ReadFloorJob*>(t.w[MP_TW_JOB]);
    const size_t rowValues = static_cast<size_t>(bench::kWidth) * 3;
    uint32_t sum = 0;
    for (intptr_t i = t.w[MP_TW_BEGIN]; i < t.w[MP_TW_END]; ++i) {
        const uint16_t* row = job->src + static_cast<size_t>(i) * job->rowStep * rowValues;
        for (size_t k = 0; k < rowValues; k += 32)
            sum += row[k];
    }
    job->sink.fetch_add(sum, std::memory_order_relaxed);
}

void BM_PreviewSourceReadFloor(benchmark::State& state)
{
    auto& src = picture();
    ReadFloorJob job;
    job.src = src.data();
    job.rowStep = bench::kHeight / kViewH;
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    for (auto _ : state) {
        MP_SharedRows rows;
        MP_RunSharedRows(rows, readFloorRows, t, 0, kViewH, MP_UI_GetIdealThreadCount(), 8);
        MP_WaitAllTasks();
    }
    benchmark::DoNotOptimize(job.sink.load());
    bench::setMegapixels(state, kViewW, kViewH);
}
BENCHMARK(BM_PreviewSourceReadFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
