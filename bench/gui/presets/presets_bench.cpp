// Filling the preset browser: sixty tiles, each the preview picture of a
// 24-megapixel photo run through its preset's chain at tile size, as the browser's
// timer computes them. Two figures: the thumbnail work alone (the ticks called back
// to back) and the fill as the user sees it (the 20 ms timer, two tiles a tick).
// No peer does this job; the banded copy of the preview picture stands in.

#include "bench/bench_common.h"
#include "chain/post_processing.h"
#include "document/buffers.h"
#include "document/engine_bridge.h"
#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_operators.h"
#include "gui/postprocessing/pp_catalogue.h"
#include "gui/presets/preset_tile.h"
#include "gui/presets/presets_dock.h"
#include "gui/presets/presets_host.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 6000; // 24 megapixels
constexpr int kHeight = 4000;
constexpr int kTiles = 60;

// The photo at 24 megapixels.
std::vector<RGB48> photo()
{
    QImage image((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")));
    if (image.isNull()) {
        image = QImage(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(QColor(120, 90, 60));
    }
    image = image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGBX64);
    std::vector<RGB48> out(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
        for (int x = 0; x < kWidth; ++x)
            out[size_t(y) * kWidth + x] = RGB48{row[4 * x], row[4 * x + 1], row[4 * x + 2]};
    }
    return out;
}

// A chain entry as a pick in the post-processing dock adds it, its first sliders set.
SPPOperator entry(const char* kernel, std::initializer_list<float> sliders)
{
    static const CPPCatalogue catalogue = [] {
        CPPCatalogue c;
        c.loadBuiltIn();
        return c;
    }();
    SPPOperator e = catalogue.newEntry(catalogue.indexOfKernel(QLatin1String(kernel)));
    e.bActive = true;
    auto value = sliders.begin();
    for (SPPParameter& p : e.vParameters)
        if (p.eType == eSLIDER && value != sliders.end())
            p.pfValues[0] = *value++;
    return e;
}

struct SHarness {
    QTemporaryDir home, program;
    QString oldCurrent = QDir::currentPath();
    CExposureSeries series{true};
    QMainWindow window;
    HDRPresetsDockWidget* dock = nullptr;

    SHarness()
    {
        qputenv("HOME", home.path().toLocal8Bit());
        QDir().mkpath(program.path() + "/settings");
        QDir::setCurrent(program.path());
        // Sixty looks of two or three operators each, as a typical preset has.
        for (int i = 0; i < kTiles; ++i) {
            CPostProcessing chain;
            chain.m_strCategory = QStringLiteral("vintage");
            chain.m_strDisplayName = QStringLiteral("Look %1").arg(i);
            const float a = 0.2f + 0.01f * float(i);
            chain.m_vOperators = {entry("MP_calcPixelBasicTools", {0.5f + a / 4, 0.6f, 0.5f}),
                                  entry("MP_calcPixelSepia", {})};
            if (i % 2)
                chain.m_vOperators.append(entry("MP_calcPixelCenterLight", {0.55f, 0.45f - a / 2}));
            chain.SaveAs(program.path() + QString::asprintf("/settings/tavrinpp_v2_%03d.ini", i), false);
        }
        // The series: the photo at full size and its preview picture, made by the
        // program's rule for the preview size.
        const std::vector<RGB48> full = photo();
        series.m_iWidth = kWidth;
        series.m_iHeight = kHeight;
        series.m_pImagePrev = Document::NewBuffer<RGB48>(1);
        series.UpdatePreviewSize();
        Document::ZoomPictureMT(series.m_iWidthPrev, series.m_iHeightPrev, kWidth, kHeight, full.data(),
                                series.m_pImagePrev);
        PresetsHost().currentSeries = [this] { return &series; };
        dock = new HDRPresetsDockWidget(QStringLiteral("Voreinstellungen"), &window);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        window.resize(1280, 900);
        window.show();
        QApplication::processEvents();
    }
    ~SHarness() { QDir::setCurrent(oldCurrent); }

    void pending()
    {
        for (HDRPresetGroupBox* tile : dock->presets())
            tile->m_bPreviewDone = false;
    }
    bool done() const
    {
        for (const HDRPresetGroupBox* tile : dock->presets())
            if (!tile->m_bPreviewDone)
                return false;
        return true;
    }
};

SHarness* g_harness = nullptr;

// The thumbnail work: ticks back to back until every tile is done.
void BM_FillSixtyTiles(benchmark::State& state)
{
    SHarness& h = *g_harness;
    for (auto _ : state) {
        h.pending();
        int ticks = 0;
        while (!h.done() && ticks < 1000) {
            h.dock->createOnePreview();
            ++ticks;
        }
        h.dock->previewTimer().stop();
        state.counters["ticks"] = ticks;
    }
    state.counters["tiles"] = kTiles;
    state.counters["preview_w"] = h.series.m_iWidthPrev;
    state.counters["preview_h"] = h.series.m_iHeightPrev;
}
BENCHMARK(BM_FillSixtyTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// As the user sees it: the browser's 20 ms timer, two tiles a tick.
void BM_FillSixtyTilesOnTheTimer(benchmark::State& state)
{
    SHarness& h = *g_harness;
    for (auto _ : state) {
        h.pending();
        h.dock->startPreviewTimer(20);
        while (!h.done())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        h.dock->stopPreviewRendering();
    }
    state.counters["tiles"] = kTiles;
}
BENCHMARK(BM_FillSixtyTilesOnTheTimer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The stand-in peer: one banded parallel copy of the preview picture per tile.
void BM_BandedCopyOfThePreviewSixtyTimes(benchmark::State& state)
{
    SHarness& h = *g_harness;
    const int w = h.series.m_iWidthPrev, hh = h.series.m_iHeightPrev;
    std::vector<RGB48> out(size_t(w) * hh);
    for (auto _ : state) {
        for (int i = 0; i < kTiles; ++i)
            bench::bandedCopy(reinterpret_cast<const uint16_t*>(h.series.m_pImagePrev),
                              reinterpret_cast<uint16_t*>(out.data()), w, hh);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BandedCopyOfThePreviewSixtyTimes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    {
        SHarness harness;
        g_harness = &harness;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_harness = nullptr;
    }
    PresetsHost() = SPresetsHost();
    CPostProcessing::FreeResultBuffers();
    MP_UI_Exit();
    return 0;
}
