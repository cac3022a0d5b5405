#pragma once
// Shared pieces of the benchmarks: test pictures and the banded parallel copy that
// every picture step is compared with.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace bench {

constexpr int kWidth = 6000;  // 24 megapixels
constexpr int kHeight = 4000;

inline std::vector<uint16_t> makePicture(int w = kWidth, int h = kHeight)
{
    std::vector<uint16_t> pic(static_cast<size_t>(w) * h * 3);
    uint32_t state = 12345;
    for (auto& v : pic) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(state >> 16);
    }
    return pic;
}

struct CopyJob {
    const uint16_t* src;
    uint16_t* dst;
    int w;
};

inline void copyRows(TaskFuncParams t)
{
    auto* job = reinterpret_cast<const CopyJob*>(t.w[MP_TW_JOB]);
    const size_t row = static_cast<size_t>(job->w) * 3;
    const size_t y0 = static_cast<size_t>(t.w[MP_TW_BEGIN]);
    const size_t y1 = static_cast<size_t>(t.w[MP_TW_END]);
    std::memcpy(job->dst + y0 * row, job->src + y0 * row, (y1 - y0) * row * sizeof(uint16_t));
}

// The baseline: the same picture copied in N row bands on the engine's pool.
inline void bandedCopy(const uint16_t* src, uint16_t* dst, int w, int h)
{
    MP_EngineLock lock;
    CopyJob job{src, dst, w};
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_RunBands(copyRows, t, h, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

inline void setMegapixels(benchmark::State& state, int w, int h)
{
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(w) * h * 1e-6 * state.iterations(),
                                                benchmark::Counter::kIsRate);
}

} // namespace bench
