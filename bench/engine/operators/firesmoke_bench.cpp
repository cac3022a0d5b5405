// Flames and smoke on a 24-megapixel RGB48 picture with 8 threads, run by kernel
// name through the processor dispatcher at the catalogue's default rows, each
// compared with the banded copy of the same picture (bench::BandedCopy24MP). There
// is no outside peer for streak painting; the floor is the turning both operators
// must do (one transposition of the picture), measured in the same run.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/painterly/streak.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const bool fire = std::string(name) == "MP_calcPixelFire";
    const float fireRows[7] = {0.25f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f};
    const float smokeRows[7] = {0.25f, 0.5f, 0.75f, 0.5f, 0.4f, 0.7f, 0.0f};
    for (int k = 0; k < 7; ++k)
        p.p[k][0] = fire ? fireRows[k] : smokeRows[k];
    p.p[7][2] = fire ? 0.7f : 0.1f;
    p.p[7][3] = fire ? 0.22f : 0.1f;
    p.p[7][4] = fire ? 0.05f : 0.1f;
    p.p[8][0] = 0.0f;
    p.p[8][1] = 100.0f;
    // The widths the program computes for these operators before a processor run.
    MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 25.0f * p.unit_kernel_multiplier), &p);
    return p;
}

// The operators write their step timings to the standard output, which the
// benchmark's own report uses too: they go to /dev/null while a run lasts.
struct QuietStdout {
    int saved = -1;
    QuietStdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        }
    }
};

void streakLook(benchmark::State& state, const char* name)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = defaults(name);
        MP_Result r;
        {
            QuietStdout quiet;
            r = MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f, 1.0f);
        }
        if (r != MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void turnFloor(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::buffer(1, src.size());
    for (auto _ : state) {
        MP_EngineLock lock;
        streak::transpose48(src.data(), dst, bench::kWidth, bench::kHeight);
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

} // namespace

BENCHMARK(turnFloor)->Name("firesmoke/floor/turnPicture")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(streakLook, Fire, "MP_calcPixelFire")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(streakLook, Smoke, "MP_calcPixelSmoke")->Unit(benchmark::kMillisecond)->UseRealTime();
