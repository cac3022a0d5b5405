#pragma once
// Shared helpers of the benchmarks: test pictures and the banded parallel copy that
// every picture step is compared with.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace bench {

constexpr int kWidth = 6000;  // 24 megapixels
constexpr int kHeight = 4000;

// A vector of n zeros whose pages the kernel may back with 2 MB pages: a large
// buffer's first touch then takes a few hundred page faults instead of tens of
// thousands, which on a virtual machine cost more than filling it.
inline std::vector<uint16_t> hugePageVector(size_t n)
{
    std::vector<uint16_t> v;
    v.reserve(n); // allocated, not yet touched
    constexpr uintptr_t kHuge = uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t last = (begin + n * sizeof(uint16_t)) & ~(kHuge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    v.resize(n);
    return v;
}

// A photograph-like picture: smooth gradients per channel with texture and a
// little noise, so lookups and branches see the value spread of real pictures.
inline std::vector<uint16_t> makePicture(int w = kWidth, int h = kHeight)
{
    std::vector<uint16_t> pic = hugePageVector(static_cast<size_t>(w) * h * 3);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        uint16_t* row = pic.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = static_cast<int>((state >> 16) & 1023) - 512;
            const int base = (x * 40000 / w) + (y * 20000 / h) + ((x ^ y) & 255) * 8;
            for (int c = 0; c < 3; ++c) {
                int v = base + c * 3000 + noise;
                row[x * 3 + c] = static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
            }
        }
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

// A real photograph as the 24-megapixel test picture: TK_BENCH_PHOTO names a file
// of raw 16-bit little-endian RGB samples, 6000 x 4000 pixels, rows top-down (what
// `convert photo.jpg -resize 6000x4000! -depth 16 -endian LSB rgb:FILE` writes).
// Empty when the variable is not set; a file of another size is refused.
inline std::vector<uint16_t> readPhoto()
{
    const char* path = std::getenv("TK_BENCH_PHOTO");
    if (!path || !*path)
        return {};
    std::vector<uint16_t> pic = hugePageVector(static_cast<size_t>(kWidth) * kHeight * 3);
    std::FILE* f = std::fopen(path, "rb");
    const size_t read = f ? std::fread(pic.data(), sizeof(uint16_t), pic.size(), f) : 0;
    const bool whole = f && read == pic.size() && std::fgetc(f) == EOF;
    if (f)
        std::fclose(f);
    if (!whole) {
        std::fprintf(stderr, "TK_BENCH_PHOTO: %s is not 6000 x 4000 raw 16-bit RGB\n", path);
        std::exit(2);
    }
    return pic;
}

// The 24-megapixel test picture, made once per benchmark program: the photograph
// TK_BENCH_PHOTO names, else the synthetic picture.
inline std::vector<uint16_t>& picture24MP()
{
    static std::vector<uint16_t> pic = [] {
        std::vector<uint16_t> photo = readPhoto();
        return photo.empty() ? makePicture() : photo;
    }();
    return pic;
}

// Output and work pictures, made once per program and reused by every benchmark
// that asks for the same slot: a fresh 144 MB buffer per benchmark costs more in
// zero-filling and first-touch page faults (very slow on a virtual machine) than
// a short run of the step it hosts, so a filtered or short run would spend its
// time making buffers. The buffer only grows; its contents are whatever the last
// user left, so a benchmark that reads it first fills it.
constexpr int kBufferSlots = 4;
inline uint16_t* buffer(int slot, size_t samples)
{
    static std::vector<uint16_t> slots[kBufferSlots];
    std::vector<uint16_t>& v = slots[slot < 0 ? 0 : (slot >= kBufferSlots ? kBufferSlots - 1 : slot)];
    if (v.size() < samples) {
        std::vector<uint16_t> grown = hugePageVector(samples);
        std::copy(v.begin(), v.end(), grown.begin());
        v = std::move(grown);
    }
    return v.data();
}
// The usual output: a 24-megapixel picture in slot 0.
inline uint16_t* output24MP() { return buffer(0, static_cast<size_t>(kWidth) * kHeight * 3); }

// A parameter record with the run fields the kernel execution fills from the
// engine settings before a run; the caller sets the operator's rows.
inline MP_Params runParams(const char* name)
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&p.lumr, &p.lumg, &p.lumb);
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    p.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    p.cpu_loopstep_mulitplier = MP_UI_GetSampleRate() * MP_GetKernelLoopstepFactor(name) * 17.5f;
    return p;
}

inline void setMegapixels(benchmark::State& state, int w, int h)
{
    state.counters["MP/s"] = benchmark::Counter(static_cast<double>(w) * h * 1e-6 * state.iterations(),
                                                benchmark::Counter::kIsRate);
}

// A curve row of six nodes at x = 0, 0.2, ..., 1, all at height y (the operators'
// mask and curve rows; y = 1 is the neutral mask).
inline void flatCurve(MP_Params& p, int row, float y = 1.0f)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = y;
    }
}

// Runs the operator 'name' by kernel name on the 24 MP picture, from the picture into
// a destination that starts as a copy of it (a blend-back reads it in place), with
// its rows made fresh by rows(name) each run (fronts may change their record).
template <class Rows>
void runOperator24MP(benchmark::State& state, const char* name, Rows rows)
{
    const std::vector<uint16_t>& src = picture24MP();
    uint16_t* dst = output24MP();
    std::memcpy(dst, src.data(), src.size() * sizeof(uint16_t));
    for (auto _ : state) {
        MP_Params p = rows(name);
        if (MP_calcKernelCPU(name, kWidth, kHeight, src.data(), dst, 6, 6, &p, -1, 0.0f, 1.0f) != MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    setMegapixels(state, kWidth, kHeight);
}

// The baseline every picture step is compared with, registered by each program.
inline void BandedCopy24MP(benchmark::State& state)
{
    auto& src = picture24MP();
    uint16_t* dst = output24MP();
    for (auto _ : state)
        bandedCopy(src.data(), dst, kWidth, kHeight);
    setMegapixels(state, kWidth, kHeight);
}

} // namespace bench
