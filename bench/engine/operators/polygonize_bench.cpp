// The polygon mosaic on a 24-megapixel RGB48 picture with 8 threads, run by kernel
// name through the processor dispatcher, at the catalogue's default rows and without
// its relief; beside it, in the same run, the wax relief alone at the rows the
// mosaic gives it, the banded copy of the same picture (bench::BandedCopy24MP,
// registered by the frame benchmark) and the floor of the steps that run on one
// thread (one pass of per-polygon colour sums over a label plane).

#include "bench_common.h"

#include "engine/core/mp_kernels.h"

#include <cstdlib>
#include <vector>

namespace {

MP_Params defaults(bool relief)
{
    MP_Params p = bench::runParams("MP_calcPixelPolygonize");
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.505f;
    p.p[2][0] = relief ? 0.5f : 0.0f;
    p.p[3][0] = 1.0f;
    p.p[4][0] = 0.25f;
    p.p[5][0] = 0.0f;
    p.p[6][0] = 0.0f;
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.1f;
    p.p[8][1] = 100.0f;
    return p;
}

void polygonize(benchmark::State& state, bool relief)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* dst = bench::output24MP();
    for (auto _ : state) {
        MP_Params p = defaults(relief);
        if (MP_calcKernelCPU("MP_calcPixelPolygonize", bench::kWidth, bench::kHeight, src.data(), dst, 6, 6, &p, -1,
                             0.0f, 1.0f) != MP_SUCCESS)
            state.SkipWithError("operator failed");
        benchmark::DoNotOptimize(dst);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK_CAPTURE(polygonize, Polygonize, true)->Name("painterly/Polygonize")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(polygonize, PolygonizeNoRelief, false)
    ->Name("painterly/PolygonizeNoRelief")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The relief step alone: the wax picture at radius trunc(12.5 psf), strength 0.5.
void waxRelief(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    uint16_t* work = bench::buffer(1, src.size());
    for (auto _ : state) {
        MP_Params p = bench::runParams("MP_calcPixelWaxPaint");
        p.p[0][0] = 0.25f;
        MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 12.5f * p.unit_kernel_multiplier), &p);
        p.p[1][0] = 0.5f;
        p.p[2][0] = p.p[2][1] = 0.42f;
        p.p[3][1] = 100.0f;
        MP_calcKernelCPU("MP_calcPixelWaxPaint", bench::kWidth, bench::kHeight, src.data(), work, 6, 6, &p, -1, 0.0f,
                         1.0f);
        benchmark::DoNotOptimize(work);
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(waxRelief)->Name("painterly/steps/PolygonizeRelief")->Unit(benchmark::kMillisecond)->UseRealTime();

// What the steps on the front's thread cannot go below: one pass over the picture
// and a label plane adding every pixel to its polygon's sums.
void sequentialSums(benchmark::State& state)
{
    const std::vector<uint16_t>& src = bench::picture24MP();
    const size_t pixels = static_cast<size_t>(bench::kWidth) * bench::kHeight;
    std::vector<int32_t> label(pixels);
    for (int y = 0; y < bench::kHeight; ++y)
        for (int x = 0; x < bench::kWidth; ++x)
            label[static_cast<size_t>(y) * bench::kWidth + x] = (y / 111) * 108 + x / 111;
    std::vector<uint64_t> sums(4 * 108 * 40);
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0);
        for (size_t i = 0; i < pixels; ++i) {
            uint64_t* s = &sums[4 * static_cast<size_t>(label[i])];
            s[0] += src[3 * i];
            s[1] += src[3 * i + 1];
            s[2] += src[3 * i + 2];
            s[3] += 1;
        }
        benchmark::DoNotOptimize(sums.data());
    }
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}
BENCHMARK(sequentialSums)->Name("painterly/floor/PolygonSumsOneThread")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
