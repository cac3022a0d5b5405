// Fork/join cost of the task runner, and a per-pixel table pass against the
// banded copy of the same picture.

#include "bench_common.h"

namespace {

void emptyTask(TaskFuncParams) {}

// The band count is also passed as the number of rows, so 8 bands share 8 empty rows and only the
// handing out and the waiting are timed. The lock is taken once, before the loop, and adds nothing
// to an iteration.
void BM_ForkJoinEmptyBands(benchmark::State& state)
{
    const int bands = static_cast<int>(state.range(0));
    MP_EngineLock lock;
    TaskFuncParams t{};
    for (auto _ : state) {
        MP_RunBands(emptyTask, t, bands, bands);
        MP_WaitAllTasks();
    }
    state.SetLabel("microseconds per fork/join");
}
BENCHMARK(BM_ForkJoinEmptyBands)->Arg(1)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->UseRealTime();

struct LutJob {
    const uint16_t* src;
    uint16_t* dst;
    const uint16_t* lut;
    int w;
};

// Rows lie without gaps, so a band is one flat run of values: at width 10, rows 2 to 4 (end 5)
// start at value 60 and cover 90. The restrict pointers require that the destination overlaps
// neither source nor table.
void lutRows(TaskFuncParams t)
{
    auto* job = reinterpret_cast<const LutJob*>(t.w[MP_TW_JOB]);
    const size_t row = static_cast<size_t>(job->w) * 3;
    const uint16_t* __restrict s = job->src + static_cast<size_t>(t.w[MP_TW_BEGIN]) * row;
    uint16_t* __restrict d = job->dst + static_cast<size_t>(t.w[MP_TW_BEGIN]) * row;
    const size_t n = static_cast<size_t>(t.w[MP_TW_END] - t.w[MP_TW_BEGIN]) * row;
    const uint16_t* __restrict lut = job->lut;
    for (size_t i = 0; i < n; ++i)
        d[i] = lut[s[i]];
}

BENCHMARK(bench::BandedCopy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LookupTablePass24MP(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    std::vector<uint16_t> dst(src.size());
    // One entry for each 16-bit value, so the lookup needs no range check.
    std::vector<uint16_t> lut(65536);
    for (int i = 0; i < 65536; ++i)
        lut[i] = static_cast<uint16_t>(65535 - i);
    LutJob job{src.data(), dst.data(), lut.data(), bench::kWidth};
    for (auto _ : state) {
        MP_EngineLock lock;
        TaskFuncParams t{};
        t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
        MP_RunBands(lutRows, t, bench::kHeight, MP_UI_GetIdealThreadCount());
        // The tasks hold a plain pointer to the local job, so they must finish before it goes
        // away.
        MP_WaitAllTasks();
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_LookupTablePass24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
