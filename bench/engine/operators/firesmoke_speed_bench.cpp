// Flames and smoke at the catalogue's defaults on the 24-megapixel test picture (the
// photograph TK_BENCH_PHOTO names, else the synthetic one) with the engine's threads,
// each beside its floor in the same run: the same operator on a flat picture of the
// same size, which runs every pass of the operator (contrast pre-pass, gradient
// field, smoothing, swirl or random field, turning, blurs, merges) but starts no
// streak. What lies between the two is the tracing of the streaks.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

MP_Params defaultsOf(bool fire)
{
    MP_Params p = bench::runParams(fire ? "MP_calcPixelFire" : "MP_calcPixelSmoke");
    const float fireRows[7] = {0.25f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f};
    const float smokeRows[7] = {0.25f, 0.5f, 0.75f, 0.5f, 0.4f, 0.7f, 0.0f};
    for (int k = 0; k < 7; ++k)
        p.p[k][0] = fire ? fireRows[k] : smokeRows[k];
    p.p[7][2] = fire ? 0.7f : 0.1f;
    p.p[7][3] = fire ? 0.22f : 0.1f;
    p.p[7][4] = fire ? 0.05f : 0.1f;
    p.p[8][0] = 0.0f;
    p.p[8][1] = 100.0f;
    MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 25.0f * p.unit_kernel_multiplier), &p);
    return p;
}

// The operators write their step timings to the standard output, which the report
// uses too: they go to /dev/null while a run lasts.
struct Quiet {
    int saved = -1;
    Quiet()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            close(null);
        }
    }
    ~Quiet()
    {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, 1);
            close(saved);
        }
    }
};

const uint16_t* flatPicture()
{
    const size_t samples = static_cast<size_t>(bench::kWidth) * bench::kHeight * 3;
    uint16_t* flat = bench::buffer(3, samples);
    for (size_t i = 0; i < samples; i += 3)
        flat[i] = 30000, flat[i + 1] = 20000, flat[i + 2] = 9000;
    return flat;
}

void run(benchmark::State& state, bool fire, bool flat)
{
    const uint16_t* src = flat ? flatPicture() : bench::picture24MP().data();
    uint16_t* dst = bench::output24MP();
    const char* name = fire ? "MP_calcPixelFire" : "MP_calcPixelSmoke";
    for (auto _ : state) {
        MP_Params p = defaultsOf(fire);
        MP_Result r;
        {
            Quiet quiet;
            r = MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src, dst, 6, 6, &p, -1, 0.0f, 1.0f);
        }
        if (r != MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

} // namespace

BENCHMARK_CAPTURE(run, Fire, true, false)->Name("firesmokeSpeed/Fire")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(run, FireFloor, true, true)
    ->Name("firesmokeSpeed/floor/FireWithoutStreaks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(run, Smoke, false, false)->Name("firesmokeSpeed/Smoke")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(run, SmokeFloor, false, true)
    ->Name("firesmokeSpeed/floor/SmokeWithoutStreaks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
