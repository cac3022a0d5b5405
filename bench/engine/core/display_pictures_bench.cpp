// The display pictures that the viewer redraws continuously: the compare view and the
// radar of a 24-megapixel picture, and the panorama window of an 8000 x 4000 sphere
// (interpolated blocks) in a 1600 x 1000 window.

#include "bench_common.h"
#include "engine/core/mp_display_pictures.h"

namespace {

constexpr int kViewW = 1600, kViewH = 1000;

std::vector<uint16_t>& picture()
{
    static std::vector<uint16_t> pic = bench::makePicture();
    return pic;
}

void BM_CompareView24MPTo1600x1000(benchmark::State& state)
{
    auto& src = picture();
    std::vector<ARGB32> view(static_cast<size_t>(kViewW) * kViewH);
    for (auto _ : state)
        MP_UI_calcCompareView(kViewW, kViewH, view.data(), bench::kWidth, bench::kHeight, src.data(), src.data(), 1, 0,
                              0.3f, 0.0f, 0.7f, 1.0f, 0, 0.2f, 0.6f, 2, 0);
    bench::setMegapixels(state, kViewW, kViewH);
}
BENCHMARK(BM_CompareView24MPTo1600x1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PanoramaView1600x1000(benchmark::State& state)
{
    static std::vector<uint16_t> sphere = bench::makePicture(8000, 4000);
    std::vector<ARGB32> view(static_cast<size_t>(kViewW) * kViewH);
    const float pitch = state.range(0) ? 1.3f : 0.1f; // near a pole more blocks are mapped pixel by pixel
    for (auto _ : state)
        MP_UI_calcPanoramaView(0.4f, pitch, 1.0f, kViewW, kViewH, kViewW, 8000, 4000, sphere.data(), view.data());
    bench::setMegapixels(state, kViewW, kViewH);
}
BENCHMARK(BM_PanoramaView1600x1000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Radar230x172(benchmark::State& state)
{
    auto& src = picture();
    std::vector<ARGB32> view(230 * 172);
    for (auto _ : state)
        MP_UI_calcLoupe(view.data(), 230, 172, 230, 0.4f, 0.6f, bench::kWidth, bench::kHeight, src.data(), src.data(),
                        1, 1);
    bench::setMegapixels(state, 230, 172);
}
BENCHMARK(BM_Radar230x172)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
