// The weight-map fronts on a 24-megapixel exposure, run by kernel name through the
// dispatcher: megapixels per second with 8 threads, and the parallel efficiency
// t(1 thread) / (8 t(8 threads)), measured in the same benchmark by starting the
// engine with 1 and then with 8 threads.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/weights/mp_weights.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

MP_Params operatorParams(const char* name)
{
    MP_Params p = bench::runParams(name);
    p.p[0][0] = 0.1f; // radius 5
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[5][0] = 0.8f;
    if (std::strstr(name, "linBlur")) {
        p.p[0][0] = 20.0f; // radius 10 in two passes
        p.p[1][0] = 2.0f;
    }
    return p;
}

double runOnce(const char* name, const std::vector<uint16_t>& src, uint16_t* dst, benchmark::State& state)
{
    MP_Params p = operatorParams(name);
    const bool blur = std::strstr(name, "linBlur") != nullptr;
    const auto t0 = std::chrono::steady_clock::now();
    const MP_Result r = MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, blur ? dst : src.data(), dst,
                                         blur ? 2 : 6, 2, &p, -1, 0.0f, 1.0f);
    const auto t1 = std::chrono::steady_clock::now();
    if (r != MP_SUCCESS)
        state.SkipWithError("weight front failed");
    return std::chrono::duration<double>(t1 - t0).count();
}

// Runs 'once' (returning its seconds) with the engine on 1 thread, then timed on 8
// threads, and reports megapixels per second and t(1) / (8 t(8)).
template <class Once>
void measureEfficiency(benchmark::State& state, Once&& once)
{
    once(); // warm-up: scratch buffer grown, tables and pages touched
    MP_UI_Init("./textures/", 1);
    // The best of two: one run on a processor whose sibling happens to be busy would
    // otherwise inflate the efficiency.
    const double first = once();
    const double second = once();
    const double single = first < second ? first : second;
    MP_UI_Init("./textures/", 8);
    double total = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        const double t = once();
        state.SetIterationTime(t);
        total += t;
        ++runs;
    }
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
    if (runs > 0)
        state.counters["efficiency8"] = single / (8.0 * (total / static_cast<double>(runs)));
    state.counters["seconds1"] = single;
}

void weightFront(benchmark::State& state, const char* name)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    const size_t pixels = static_cast<size_t>(bench::kWidth) * bench::kHeight;
    uint16_t* dst = bench::buffer(2, pixels); // a weight map
    std::fill(dst, dst + pixels, uint16_t{30000});
    measureEfficiency(state, [&] {
        const double t = runOnce(name, src, dst, state);
        benchmark::DoNotOptimize(dst);
        return t;
    });
}

// What this machine itself allows, measured the same way: the parallel efficiency
// of two loops with no synchronisation beyond the band join. A memory-bound front
// cannot scale better than the banded copy of its picture, and a front bound by
// floating-point throughput not better than one power function per pixel written
// as a weight map (the vCPUs share execution units).
struct CeilingJob {
    const uint16_t* src;
    uint16_t* dst;
};

void powRows(TaskFuncParams t)
{
    auto* job = reinterpret_cast<const CeilingJob*>(t.w[MP_TW_JOB]);
    const size_t w = bench::kWidth;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const uint16_t* s = job->src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = job->dst + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const float l = (s[3 * x] + 2.0f * s[3 * x + 1] + s[3 * x + 2]) * (1.0f / 262140.0f);
            d[x] = MP_encodeWeight(std::pow(l, 0.37f) * std::pow(1.0f - l, 1.7f));
        }
    }
}

double timedBands(MP_TaskFunc rows, const void* job)
{
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(job);
    const auto t0 = std::chrono::steady_clock::now();
    {
        MP_EngineLock lock;
        MP_RunBands(rows, t, bench::kHeight, MP_UI_GetIdealThreadCount());
        MP_WaitAllTasks();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void ceilingCopy(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    const bench::CopyJob job{src.data(), bench::output24MP(), bench::kWidth};
    measureEfficiency(state, [&] { return timedBands(bench::copyRows, &job); });
}

void ceilingPow(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    const CeilingJob job{src.data(), bench::buffer(2, static_cast<size_t>(bench::kWidth) * bench::kHeight)};
    measureEfficiency(state, [&] { return timedBands(powRows, &job); });
}

} // namespace

#define TK_WEIGHT_BENCH(front)                                                                                     \
    BENCHMARK_CAPTURE(weightFront, front, "MP_calcPixel" #front)->Unit(benchmark::kMillisecond)->UseManualTime()

BENCHMARK(ceilingCopy)->Name("machineCeiling/bandedCopy")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ceilingPow)->Name("machineCeiling/powPerPixel")->Unit(benchmark::kMillisecond)->UseManualTime();
TK_WEIGHT_BENCH(HDRaverage);
TK_WEIGHT_BENCH(FastHDRentropy);
TK_WEIGHT_BENCH(FastHDRmaxentropy);
TK_WEIGHT_BENCH(FastHDRabsdist);
TK_WEIGHT_BENCH(FastHDRrgbabsdist);
TK_WEIGHT_BENCH(FastHDRdistance);
TK_WEIGHT_BENCH(FastHDRrgrbgb);
TK_WEIGHT_BENCH(HDRdetail);
TK_WEIGHT_BENCH(HDRrgbdetail);
TK_WEIGHT_BENCH(HDRlinear);
TK_WEIGHT_BENCH(HDRlumrgb);
TK_WEIGHT_BENCH(HDRloglinear);
TK_WEIGHT_BENCH(HDRquadriclinear);
TK_WEIGHT_BENCH(HDRsatlig);
TK_WEIGHT_BENCH(HDRlumentropy);
TK_WEIGHT_BENCH(HDRfocusstacklin);
TK_WEIGHT_BENCH(HDRfocusstacklum);
TK_WEIGHT_BENCH(HDRfocusstackrgb);
TK_WEIGHT_BENCH(HDRfocusstackvar);
TK_WEIGHT_BENCH(HDRfocusstackmse);
TK_WEIGHT_BENCH(HDRfocusstackmce);
TK_WEIGHT_BENCH(HDRfocusstackpyramidmse);
TK_WEIGHT_BENCH(HDRfocusstackpyramidmce);
TK_WEIGHT_BENCH(HDRlinBlurHorVer);
