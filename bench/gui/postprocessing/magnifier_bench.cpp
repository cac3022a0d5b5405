// A mouse move over the preview of a 24-megapixel picture redraws the dock's
// magnifier: the position is taken, the loupe is drawn from the HDR result and the
// processed result, turned into a pixmap and painted on its label. The budget of a
// move is 16 ms. The floor beside it copies the same 230 x 172 pixels out of the
// picture, which any magnifier must read.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_types.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct SPictures {
    std::vector<RGB48> hdr, processed;
    SPictures() : hdr(size_t(kWidth) * kHeight), processed(size_t(kWidth) * kHeight)
    {
        for (size_t i = 0; i < hdr.size(); ++i) {
            const auto v = uint16_t((i * 2654435761u) >> 16);
            hdr[i] = RGB48{v, uint16_t(v / 2), uint16_t(65535 - v)};
            processed[i] = RGB48{uint16_t(v / 3), v, uint16_t(v / 5)};
        }
    }
};

SPictures* g_pictures = nullptr;
HDRPostProcessingDockWidget* g_dock = nullptr;

// One move: a position that changes every step, as the mouse gives it.
void BM_MagnifierMouseMove(benchmark::State& state)
{
    int step = 0;
    for (auto _ : state) {
        const float x = 0.05f + 0.9f * float(step % 97) / 97.0f;
        const float y = 0.05f + 0.9f * float((step * 7) % 89) / 89.0f;
        ++step;
        g_dock->updateRadar(x, y);
        g_dock->m_pRadarLabel->repaint();
    }
    state.counters["megapixels"] = double(kWidth) * kHeight / 1e6;
}
BENCHMARK(BM_MagnifierMouseMove)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MagnifierFloorCopy(benchmark::State& state)
{
    std::vector<RGB48> out(230 * 172);
    int step = 0;
    for (auto _ : state) {
        const int left = (step * 131) % (kWidth - 230), top = (step * 71) % (kHeight - 172);
        ++step;
        for (int row = 0; row < 172; ++row)
            std::memcpy(&out[size_t(row) * 230], &g_pictures->processed[size_t(top + row) * kWidth + size_t(left)],
                        230 * sizeof(RGB48));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MagnifierFloorCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    SPictures pictures;
    g_pictures = &pictures;
    auto* dock = PP_CreatePostProcessingDock(nullptr);
    dock->host().hdrPicture = [](int& w, int& h) {
        w = kWidth;
        h = kHeight;
        return g_pictures->hdr.data();
    };
    dock->host().processedPicture = [](int& w, int& h) {
        w = kWidth;
        h = kHeight;
        return g_pictures->processed.data();
    };
    dock->resize(300, 900);
    dock->show();
    QApplication::processEvents();
    g_dock = dock;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dock = nullptr;
    delete dock;
    MP_UI_Exit();
    return 0;
}
