// The ten tone mappers on a 24-megapixel picture, run by kernel name through the
// dispatcher with the settings a program run gives them (radius slider 0.5, quality
// 0.65, edge protection 0.5), and the Retinex core with three scales.

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/operators/tonemap/mp_retinex.h"
#include "engine/operators/tonemap/mp_tonemap.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

MP_Params operatorParams(const char* name)
{
    MP_Params p = bench::runParams(name);
    MP_UI_SetTMEdgeProtect(0.5f);
    p.tmedgeprotectexp = MP_UI_GetTMEdgeProtectExp();
    p.tmedgeprotectmul = MP_UI_GetTMEdgeProtectMul();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.701f;
    p.p[2][0] = 0.25f;
    for (int i = 0; i < 6; ++i) {
        p.p[5][2 * i] = i * 0.2f;
        p.p[5][2 * i + 1] = 1.0f;
    }
    p.p[6][1] = 100.0f;
    return p;
}

void toneMapper(benchmark::State& state, const char* name)
{
    MP_RegisterToneMapOperators();
    bench::runOperator24MP(state, name, operatorParams);
}

void retinex(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        std::FILE* keep = stdout; // the core prints its step times; keep them out of the table
        stdout = std::fopen("/dev/null", "w");
        const MP_Result r = MP_calcRetinexMSR(src.data(), dst, bench::kWidth, bench::kHeight, 3, 1.5f, 3);
        std::fclose(stdout);
        stdout = keep;
        if (r != MP_SUCCESS)
            state.SkipWithError("Retinex failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

} // namespace

#define TK_TONEMAP_BENCH(mapper)                                                                                   \
    BENCHMARK_CAPTURE(toneMapper, mapper, "MP_calcPixel" #mapper)->Unit(benchmark::kMillisecond)->UseRealTime()

TK_TONEMAP_BENCH(TMmeandiff);
TK_TONEMAP_BENCH(TMmeanlog);
TK_TONEMAP_BENCH(TMmeanlin);
TK_TONEMAP_BENCH(TMmeanexp);
TK_TONEMAP_BENCH(TMfattal);
TK_TONEMAP_BENCH(TMintense);
TK_TONEMAP_BENCH(TMgradlum);
TK_TONEMAP_BENCH(TMconstgradlum);
TK_TONEMAP_BENCH(TMsigmoid);
TK_TONEMAP_BENCH(TMlummeangrad);
BENCHMARK(retinex)->Unit(benchmark::kMillisecond)->UseRealTime();
