// The selective-painting engine against the banded copy of the same picture: a
// brush stroke of 200 stamps into a 24-megapixel mask (each stamp computes its
// edge-stopping brush in the 1024-cell window, then blends it into the mask), one
// stamp at preview size (what a repaint costs while the user drags), and a painted
// effect applied through a whole-picture mask.

#include "bench_common.h"

#include "engine/operators/paint/mp_selective_effects.h"
#include "engine/operators/paint/mp_selective_paint.h"

#include <cstring>

namespace {

constexpr float kRadius = 100.0f / 510.0f; // a brush of 100 cells

uint16_t* mask24MP() { return bench::buffer(1, static_cast<size_t>(bench::kWidth) * bench::kHeight); }

void stroke(benchmark::State& state, int mode)
{
    const auto& pic = bench::picture24MP();
    const auto* picture = reinterpret_cast<const RGB48*>(pic.data());
    uint16_t* mask = mask24MP();
    std::memset(mask, 0, sizeof(uint16_t) * bench::kWidth * bench::kHeight);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const int x = 500 + i * 25, y = 1000 + i * 10;
            MP_UI_CalcSPBrush(mode, x, y, bench::kWidth, bench::kHeight, picture, kRadius, 1.0f, 0.5f, 0.3f);
            MP_UI_SPBrushAdd(x, y, bench::kWidth, bench::kHeight, mask);
        }
    }
    state.counters["stamps/s"] = benchmark::Counter(200.0 * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_BrushStroke200Rays24MP(benchmark::State& state) { stroke(state, MP_SPBRUSH_RAYS); }
void BM_BrushStroke200Region24MP(benchmark::State& state) { stroke(state, MP_SPBRUSH_REGION); }

// One stamp at preview size: the brush and its blend into a preview-sized mask.
void BM_BrushStampPreview(benchmark::State& state)
{
    const int w = 1600, h = 1067;
    static const std::vector<uint16_t> pic = bench::makePicture(w, h);
    std::vector<uint16_t> mask(size_t(w) * h, 0);
    const auto mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        MP_UI_CalcSPBrush(mode, 800, 500, w, h, reinterpret_cast<const RGB48*>(pic.data()), kRadius, 1.0f, 0.5f,
                          0.3f);
        MP_UI_SPBrushAdd(800, 500, w, h, mask.data());
    }
}

// The floor of one stamp: its 1024 x 1024 window of RGB48 copied in bands.
void BM_BandedCopyBrushWindow(benchmark::State& state)
{
    static std::vector<uint16_t> src = bench::makePicture(MP_SP_WINDOW, MP_SP_WINDOW), dst(src.size());
    for (auto _ : state)
        bench::bandedCopy(src.data(), dst.data(), MP_SP_WINDOW, MP_SP_WINDOW);
}

// A painted effect (exposure) through a mask painted over the whole picture.
void BM_PaintedExposeWholePicture24MP(benchmark::State& state)
{
    auto& pic = bench::picture24MP();
    uint16_t* mask = mask24MP();
    std::fill(mask, mask + static_cast<size_t>(bench::kWidth) * bench::kHeight, uint16_t(40000));
    MP_SPEffectsContext ctx{};
    ctx.brushX = ctx.brushY = -1;
    ctx.width = bench::kWidth;
    ctx.height = bench::kHeight;
    ctx.unprocessed = reinterpret_cast<const RGB48*>(pic.data());
    ctx.base = reinterpret_cast<const RGB48*>(pic.data());
    ctx.result = reinterpret_cast<RGB48*>(bench::output24MP());
    ctx.maskWidth = bench::kWidth;
    ctx.maskHeight = bench::kHeight;
    ctx.settings.mask[MP_SP_EXPOSE] = mask;
    ctx.settings.active[MP_SP_EXPOSE] = 1;
    ctx.settings.strength[MP_SP_EXPOSE] = 0.8f;
    for (auto _ : state)
        MP_UI_CalcSPEffects(&ctx);
    bench::setMegapixels(state, bench::kWidth, bench::kHeight);
}

} // namespace

BENCHMARK(bench::BandedCopy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrushStroke200Rays24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrushStroke200Region24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BrushStampPreview)->Arg(MP_SPBRUSH_RAYS)->Arg(MP_SPBRUSH_REGION)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandedCopyBrushWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintedExposeWholePicture24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
