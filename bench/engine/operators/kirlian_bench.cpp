// The Kirlian glow on a 24-megapixel RGB48 picture with 8 threads at its catalogue
// defaults, beside a banded copy of the same picture in the same run (no other
// program paints this look, so the copy stands in as the floor). Every run also
// prints its step-timing lines.

#include "bench_common.h"

#include "engine/operators/painterly/streak.h"

#include <QThread>

#include <cstdio>

namespace {

constexpr int kThreads = 8;

struct EngineThreads {
    EngineThreads() { MP_UI_Init("./textures/", kThreads); }
    ~EngineThreads() { MP_UI_Init("./textures/", QThread::idealThreadCount()); }
};

MP_Params kirlianDefaults()
{
    const char* name = "MP_calcPixelKirlian";
    MP_Params p = bench::runParams(name);
    const float rows[] = {0.40f, 0.50f, 0.35f, 1.00f, 1.00f, 0.50f, 0.00f};
    for (int k = 0; k < 7; ++k)
        p.p[k][0] = rows[k];
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 1.0f;
    p.p[8][1] = 100.0f;
    const int r = MP_GetKernelRadius(name, &p);
    MP_calcKernelWidths(r < 1 ? 1 : (r > 500 ? 500 : r), &p);
    return p;
}

void kirlian(benchmark::State& state)
{
    EngineThreads threads;
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = kirlianDefaults();
        if (MP_calcKernelCPU("MP_calcPixelKirlian", bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f,
                             1.0f) != MP_SUCCESS)
            state.SkipWithError("operator failed");
        std::fflush(stdout);
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

void bandedCopy(benchmark::State& state)
{
    EngineThreads threads;
    bench::BandedCopy24MP(state);
}

} // namespace

BENCHMARK(bandedCopy)->Name("kirlian/bandedCopy")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(kirlian)->Name("kirlian/Kirlian_defaults")->Unit(benchmark::kMillisecond)->UseRealTime();
