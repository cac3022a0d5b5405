// The streak painters on a 24-megapixel RGB48 picture with 8 threads, run by kernel
// name through the processor dispatcher at their catalogue defaults, each compared
// with the banded copy of the same picture (bench::BandedCopy24MP, registered by the
// frame benchmark). No other program paints these looks, so the floors are the
// engine's own shared steps run alone in the same program: the gradient field (the
// neighbourhood walk every streak painter pays once) and the tracing of the default
// glow streaks. Every run also prints its step-timing lines.

#include "bench_common.h"

#include "engine/operators/painterly/streak.h"

#include <cstdio>
#include <string>

namespace {

MP_Params defaults(const char* name)
{
    MP_Params p = bench::runParams(name);
    const std::string n = name;
    if (n == "MP_calcPixelKirlian") {
        const float rows[] = {0.40f, 0.50f, 0.35f, 1.00f, 1.00f, 0.50f, 0.00f};
        for (int k = 0; k < 7; ++k)
            p.p[k][0] = rows[k];
        p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
        p.p[8][1] = 100.0f;
    } else {
        const bool fluid = n == "MP_calcPixelFluidKirlian";
        p.p[0][0] = fluid ? 0.35f : 0.40f;
        p.p[1][0] = fluid ? 0.748f : 0.495f;
        p.p[2][0] = fluid ? 0.95f : 0.25f;
        p.p[3][1] = 100.0f;
    }
    int r = MP_GetKernelRadius(name, &p);
    MP_calcKernelWidths(r < 1 ? 1 : (r > 500 ? 500 : r), &p);
    return p;
}

void streakLook(benchmark::State& state, const char* name)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = defaults(name);
        if (MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f, 1.0f) !=
            MP_SUCCESS)
            state.SkipWithError("operator failed");
        std::fflush(stdout);
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

// The gradient field of the picture at the default radius, with its luminance plane.
void gradientField(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    const size_t pixels = static_cast<size_t>(bench::kWidth) * bench::kHeight;
    std::vector<float> plane(pixels);
    uint16_t* field = bench::buffer(1, pixels * 3);
    MP_Params p = defaults("MP_calcPixelSoftKirlian");
    for (auto _ : state) {
        MP_EngineLock lock;
        streak::fillLuminancePlane(bench::kWidth, bench::kHeight, src.data(), plane.data(), p);
        MP_calcStreakGradientTables(streak::gradientRadius(p));
        streak::makeGradientField(bench::kWidth, bench::kHeight, src.data(), plane.data(), field,
                                  streak::gradientRadius(p), &p);
        benchmark::DoNotOptimize(field);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(gradientField)->Name("streak/floor/gradientField")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#define TK_STREAK_BENCH(op)                                                                                        \
    BENCHMARK_CAPTURE(streakLook, op, "MP_calcPixel" #op)->Unit(benchmark::kMillisecond)->UseRealTime()
TK_STREAK_BENCH(Kirlian);
TK_STREAK_BENCH(SoftKirlian);
TK_STREAK_BENCH(FluidKirlian);
