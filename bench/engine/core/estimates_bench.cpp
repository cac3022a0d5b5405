// The automatic estimators on a 24-megapixel picture, milliseconds each.

#include "bench_common.h"
#include "engine/core/mp_estimates.h"

namespace {

// The picture is built on the first call and then shared, so the estimators all work on the same
// pixels and its construction stays outside the timed loop.
std::vector<uint16_t>& picture()
{
    static std::vector<uint16_t> pic = bench::makePicture();
    return pic;
}

// The benchmark argument picks the estimator, one row for each value from 0 to 5.
void BM_Estimate(benchmark::State& state)
{
    auto& pic = picture();
    const int which = static_cast<int>(state.range(0));
    MP_UI_SetAnimMode(1); // no timing lines
    for (auto _ : state) {
        float v = 0;
        switch (which) {
        case 0: v = MP_UI_EstimateDeNoise(bench::kWidth, bench::kHeight, pic.data(), 1); break;
        case 1: v = MP_UI_EstimateColor(bench::kWidth, bench::kHeight, pic.data()); break;
        case 2: v = MP_UI_EstimateGamma(bench::kWidth, bench::kHeight, pic.data()); break;
        case 3: v = MP_UI_EstimateSharpen(bench::kWidth, bench::kHeight, 3, pic.data()); break;
        case 4: v = MP_UI_EstimateContrast(bench::kWidth, bench::kHeight, pic.data()); break;
        // Argument 5 lands here; the call's result is not taken, so v stays 0.
        default: MP_UI_CalcLuminanceWeights(pic.data(), bench::kWidth, bench::kHeight, 1); break;
        }
        benchmark::DoNotOptimize(v);
    }
    MP_UI_SetAnimMode(0);
    // Indexed by the same argument as the switch, so the order must match its cases, and a wider
    // DenseRange needs more names.
    static const char* names[] = {"DeNoise step 1", "Color", "Gamma", "Sharpen step 3", "Contrast", "LuminanceWeights threaded"};
    state.SetLabel(names[which]);
}
BENCHMARK(BM_Estimate)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
