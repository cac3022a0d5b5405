// The operator front frame against the banded parallel copy of the same
// 24-megapixel picture: a copy front run by kernel name through the dispatcher
// (frame overhead: waves, joins, worker templates), and the final blend worker
// with a selective geometry (per-pixel mask, layer blend and the float round trip).

#include "bench_common.h"

#include "engine/core/mp_kernels.h"
#include "engine/operators/mp_frame.h"

#include <cstring>

namespace {

std::vector<uint16_t>& effect()
{
    static std::vector<uint16_t> pic = [] {
        std::vector<uint16_t> p = bench::makePicture();
        for (auto& v : p)
            v = static_cast<uint16_t>(65535 - v);
        return p;
    }();
    return pic;
}

// The copy front: the plain worker with a row effect that is the source row.
struct CopyOp {
    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const { return mpf::unitPixel(px); }
    void row16(const Row&, int, const uint16_t* s, uint16_t* d, int w) const
    {
        if (s != d)
            std::memcpy(d, s, static_cast<size_t>(w) * 6);
    }
};

MP_Result copyFront(int w, int h, const uint16_t* src, uint16_t* dst, int, int dstBpp, MP_Params* params)
{
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 0;
    return mpf::runPointFront(w, h, src, dst, dstBpp, params, frontSpec, CopyOp{});
}

// A kernel name that still selects the placeholder front carries the copy front
// for the benchmark's run.
const char* copyKernelName()
{
    static const char* name = [] {
        for (int i = 0; i < MP_KernelNameCount(); ++i)
            if (MP_isKernelPlaceholder(MP_KernelNameAt(i)))
                return MP_KernelNameAt(i);
        return static_cast<const char*>(nullptr);
    }();
    return name;
}

BENCHMARK(bench::BandedCopy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFrontByName24MP(benchmark::State& state)
{
    auto& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    const char* name = copyKernelName();
    if (!name) {
        state.SkipWithError("no kernel name left for the copy front");
        return;
    }
    MP_RegisterKernelFront(name, &copyFront);
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][1] = 100.0f;
    for (auto _ : state)
        MP_calcKernelCPU(name, bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &params, -1, 0.0f, 1.0f);
    MP_RegisterKernelFront(name, nullptr);
    if (std::memcmp(dst, src.data(), src.size() * 2) != 0)
        state.SkipWithError("copy front changed the picture");
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_CopyFrontByName24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinalBlendWithGeometry24MP(benchmark::State& state)
{
    auto& base = bench::picture24MP();
    auto& fx = effect();
    uint16_t* out = bench::output24MP();
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    // Two soft additive ellipses and a subtractive one over the middle of the picture.
    const float sets[3][8] = {{1, 0.35f, 0.4f, 0.5f, 0.5f, 1.0f, 0.35f, 0.5f},
                              {1, 0.3f, 0.3f, 0.3f, 0.7f, 0.8f, 0.7f, 0.4f},
                              {2, 0.1f, 0.15f, 0.6f, 0.5f, 1.0f, 0.5f, 0.5f}};
    for (int i = 0; i < 3; ++i)
        std::memcpy(params.p[5] + 8 * i, sets[i], sizeof(sets[i]));
    MP_EngineLock lock;
    MP_calcGeometryPrepare(bench::kWidth, bench::kHeight, 5, &params);
    mpf::FrameJob job;
    job.width = bench::kWidth;
    job.height = bench::kHeight;
    job.base = base.data();
    job.effect = fx.data();
    job.out = out;
    job.params = &params;
    job.layer = {9, 0.8f, 5, true}; // screen at 80 % inside the mask
    for (auto _ : state)
        mpf::runFinalBlend(job, true);
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(BM_FinalBlendWithGeometry24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
