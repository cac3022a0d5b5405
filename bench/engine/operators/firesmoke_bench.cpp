// Flames and smoke on a 24-megapixel RGB48 picture (the photograph TK_BENCH_PHOTO
// names, else the synthetic one) with 8 threads, run by kernel name through the
// processor dispatcher at the catalogue's default rows. There is no outside peer for
// streak painting; the floors, measured in the same run, are the turning both
// operators must do (one transposition of the picture) and each operator on a flat
// picture of the same size, which runs every pass (contrast pre-pass, gradient
// field, smoothing, swirl or random field, turning, blurs, merges) but starts no
// streak: what lies between an operator and its flat floor is the streak tracing.
// Fire's tracing has two floors of its own, on the same picture: the same run with
// the same walks (every step over the same cells, the same streaks handed on at the
// zone edges) whose deposits inside the zones are left out, and the same with each
// such deposit stored over its cell instead of added. The first is what the walks
// cost, the second adds the traffic of the cells the deposits touch; what lies above
// it is the reading and adding of the sums. (The floors are taken in the wide steps
// of processors with AVX-512; elsewhere these rows run Fire itself.)

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/painterly/firesmoke.h"
#include "engine/operators/painterly/streak.h"

#include <cstdio>
#include <cstdlib>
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

const uint16_t* flatPicture()
{
    const size_t samples = static_cast<size_t>(bench::kWidth) * bench::kHeight * 3;
    uint16_t* flat = bench::buffer(3, samples);
    for (size_t i = 0; i < samples; i += 3)
        flat[i] = 30000, flat[i + 1] = 20000, flat[i + 2] = 9000;
    return flat;
}

void streakRun(benchmark::State& state, const char* name, bool flat)
{
    const uint16_t* src = flat ? flatPicture() : bench::picture24MP().data();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = defaults(name);
        MP_Result r;
        {
            QuietStdout quiet;
            r = MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src, dst, 6, 6, &p, -1, 0.0f, 1.0f);
        }
        if (r != MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void streakLook(benchmark::State& state, const char* name) { streakRun(state, name, false); }

// Fire on the picture with the given treatment of its deposits (the picture it gives
// is not Fire's unless 'floor' is None).
void walkFloor(benchmark::State& state, firesmoke::WalkFloor& which, firesmoke::WalkFloor floor, const char* name)
{
    struct Floor {
        firesmoke::WalkFloor& which;
        Floor(firesmoke::WalkFloor& w, firesmoke::WalkFloor f) : which(w) { which = f; }
        ~Floor() { which = firesmoke::WalkFloor::None; }
    } scoped(which, floor);
    streakRun(state, name, false);
}
void fireWalkFloor(benchmark::State& state, firesmoke::WalkFloor floor)
{
    walkFloor(state, firesmoke::g_FireFloor, floor, "MP_calcPixelFire");
}
// Smoke on the picture with the given treatment of its deposits, as fire's above.
void smokeWalkFloor(benchmark::State& state, firesmoke::WalkFloor floor)
{
    walkFloor(state, firesmoke::g_SmokeFloor, floor, "MP_calcPixelSmoke");
}
void streakFloor(benchmark::State& state, const char* name) { streakRun(state, name, true); }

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
BENCHMARK_CAPTURE(streakFloor, Fire, "MP_calcPixelFire")
    ->Name("firesmoke/floor/FireWithoutStreaks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fireWalkFloor, WithoutDeposits, firesmoke::WalkFloor::WithoutDeposits)
    ->Name("firesmoke/floor/FireWalkWithoutDeposits")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(fireWalkFloor, StoredDeposits, firesmoke::WalkFloor::StoredDeposits)
    ->Name("firesmoke/floor/FireWalkStoringDeposits")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(smokeWalkFloor, WithoutDeposits, firesmoke::WalkFloor::WithoutDeposits)
    ->Name("firesmoke/floor/SmokeWalkWithoutDeposits")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(smokeWalkFloor, StoredDeposits, firesmoke::WalkFloor::StoredDeposits)
    ->Name("firesmoke/floor/SmokeWalkStoringDeposits")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(streakFloor, Smoke, "MP_calcPixelSmoke")
    ->Name("firesmoke/floor/SmokeWithoutStreaks")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
