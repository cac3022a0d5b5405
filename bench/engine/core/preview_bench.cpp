// Rendering a 24-megapixel picture into a 1600 x 1000 view, against a banded copy
// of the view's bytes.

#include "bench_common.h"
#include "engine/core/mp_display.h"

namespace {

constexpr int kViewW = 1600, kViewH = 1000;

std::vector<uint16_t>& picture()
{
    static std::vector<uint16_t> pic = bench::makePicture();
    return pic;
}

void BM_ViewBytesBandedCopy(benchmark::State& state)
{
    // 1600 x 1000 ARGB32 words are (about) the bytes of 1600 x 667 RGB48 rows.
    constexpr int rows = kViewH * 4 / 6 + 1;
    std::vector<uint16_t> src(static_cast<size_t>(kViewW) * rows * 3), dst(src.size());
    for (auto _ : state)
        bench::bandedCopy(src.data(), dst.data(), kViewW, rows);
    bench::setMegapixels(state, kViewW, kViewH);
}
BENCHMARK(BM_ViewBytesBandedCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PreviewPixmap24MPTo1600x1000(benchmark::State& state)
{
    auto& src = picture();
    std::vector<ARGB32> view(static_cast<size_t>(kViewW) * kViewH);
    const int gamma = static_cast<int>(state.range(0));
    for (auto _ : state)
        MP_UI_calcPreviewPixmap(kViewW, kViewH, kViewW, bench::kWidth, 0, 0, bench::kWidth, bench::kHeight, src.data(),
                                view.data(), gamma);
    bench::setMegapixels(state, kViewW, kViewH);
}
BENCHMARK(BM_PreviewPixmap24MPTo1600x1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
