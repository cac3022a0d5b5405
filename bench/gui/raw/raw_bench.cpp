// A slider move in the RAW adjustment dialog to the updated preview: the move stores
// the value, the dialog starts its worker on the preview picture of a 24-megapixel
// photo, and the figure ends when the new pixmap is set. Two slider kinds: contrast (a
// per-pixel step) and clarity (a local-contrast step with blurs). The floor is the
// chain alone on the same picture, and the stand-in peer a banded parallel copy of it.
#include "bench_common.h"
#include "document/buffers.h"
#include "document/engine_bridge.h"
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/kit/kit_slider.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_host.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QImage>
#include <QThread>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kWidth = 6000; // 24 megapixels
constexpr int kHeight = 4000;

// Builds a series in memory with a single exposure, which is also its master, and opens the dialog
// on it. The constructor returns only once the first preview is finished. The benchmarks share
// this instance through g_harness, so those that move a slider or change the zoom put the default
// back at their end.
struct SHarness {
    CExposureSeries* series = new CExposureSeries(true);
    CRawModule* dialog = nullptr;

    SHarness()
    {
        QImage image((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/chelsea.png")));
        // Without the sample photo a flat colour takes its place; its small size does not matter,
        // as the scaling below brings either picture to 6000 x 4000.
        if (image.isNull()) {
            image = QImage(64, 64, QImage::Format_RGB32);
            image.fill(QColor(120, 90, 60));
        }
        image = image.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGBX64);
        auto* e = new CExposure();
        e->m_iWidth = kWidth;
        e->m_iHeight = kHeight;
        e->m_pImage = Document::NewBuffer<RGB48>(qint64(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            // RGBX64 stores four 16-bit channels per pixel, hence the step of 4: pixel 2 is read
            // from row[8] to row[10], and the filler in row[11] is skipped.
            const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
            for (int x = 0; x < kWidth; ++x)
                e->m_pImage[size_t(y) * kWidth + x] = RGB48{row[4 * x], row[4 * x + 1], row[4 * x + 2]};
        }
        e->m_bMaster = true;
        series->m_iWidth = kWidth;
        series->m_iHeight = kHeight;
        series->m_vecExposures.append(e);
        series->m_pMaster = e;
        series->m_pImagePrev = Document::NewBuffer<RGB48>(1);
        // Needs the full size set above, and yields the preview size from which the exposure's own
        // preview buffer is allocated below.
        series->UpdatePreviewSize();
        e->m_iWidthPrev = series->m_iWidthPrev;
        e->m_iHeightPrev = series->m_iHeightPrev;
        e->m_pImagePrev = Document::NewBuffer<RGB48>(qint64(e->m_iWidthPrev) * e->m_iHeightPrev);
        Document::ZoomPictureMT(e->m_iWidthPrev, e->m_iHeightPrev, kWidth, kHeight, e->m_pImage, e->m_pImagePrev);
        // Set before the dialog is created, so that the series can be found from its constructor
        // on. The callback captures this harness, which is why main replaces the host once the
        // harness is gone.
        Raw::RawModuleHost().currentSeries = [this] { return series; };
        dialog = new CRawModule(nullptr);
        dialog->m_pOptions->m_bPreviewMode = true;
        dialog->m_pOptions->m_bSmoothTransform = true;
        dialog->m_pImage->Reset();
        dialog->m_pExposures->Rebuild();
        dialog->m_Params = dialog->m_pControls->m_Defaults;
        dialog->show();
        QApplication::processEvents();
        // The first calculation is started and finished here, so that it cannot overlap the first
        // measured slider move.
        dialog->Update(true, true);
        waitIdle();
    }

    // Keeps the GUI thread handling events until no worker exists and no calculation is pending.
    // Both are tested because either one alone means that a preview is still to come.
    void waitIdle()
    {
        while (g_pRawModuleCalcThread || dialog->m_pImage->m_bCalcPending)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    }

    // Relies on the descriptions and the slider widgets having the same order, so that index i
    // fits both. The id must belong to an existing slider, as the caller uses the result directly.
    GUI::CSlider* slider(int id) const
    {
        for (int i = 0; i < dialog->m_pControls->m_SliderDescs.Count(); ++i)
            if (dialog->m_pControls->m_SliderDescs.At(i).eParam == id)
                return dialog->m_pControls->m_Sliders[i];
        return nullptr;
    }
};

SHarness* g_harness = nullptr;

// From the move (the slider's own action) to the new pixmap of the large view.
void SliderMoveToPreview(benchmark::State& state, int id)
{
    SHarness& h = *g_harness;
    GUI::CSlider* s = h.slider(id);
    bool up = true;
    for (auto _ : state) {
        // Jumping between the two ends makes the value change on every move. The first iteration
        // starts from the default value, the later ones cross the whole range.
        s->TriggerAction(up ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
        up = !up;
        // Belongs to the measured time: the worker's calculation and the handling of its result
        // happen during this wait.
        h.waitIdle();
    }
    // Runs after the timed loop and waits for the last calculation, so the next benchmark finds
    // the default values and an idle dialog.
    h.dialog->m_Params = h.dialog->m_pControls->m_Defaults;
    h.dialog->Update(true, true);
    h.waitIdle();
    state.counters["preview_w"] = h.series->m_iWidthPrev;
    state.counters["preview_h"] = h.series->m_iHeightPrev;
}
void BM_ContrastSliderToPreview(benchmark::State& state) { SliderMoveToPreview(state, eEXPOSE_CONTRAST); }
void BM_ClaritySliderToPreview(benchmark::State& state) { SliderMoveToPreview(state, eDETAIL_CLARITY); }
// Wall-clock time is needed because the calculation runs in a worker, whose work the CPU time of
// the benchmark's own thread would miss.
BENCHMARK(BM_ContrastSliderToPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ClaritySliderToPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A wheel step on the large view to the repainted view (zoomed in, so the picture is
// scaled and clipped).
void BM_WheelStepRepaint(benchmark::State& state)
{
    SHarness& h = *g_harness;
    CRawModuleImage* view = h.dialog->m_pImage;
    view->SetZoom(2.0f);
    const QPointF at(view->width() / 2.0, view->height() / 2.0);
    // 120 is one notch of an ordinary mouse wheel in Qt's units. The sign flips after each
    // iteration, so steps in and out alternate around the zoom of 2 instead of running to a limit.
    int delta = 120;
    for (auto _ : state) {
        QWheelEvent ev(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the zoom has been handled when
        // repaint() draws the view.
        QApplication::sendEvent(view, &ev);
        view->repaint();
        delta = -delta;
    }
    view->SetZoom(1.0f);
    state.counters["view_w"] = view->width();
    state.counters["view_h"] = view->height();
}
BENCHMARK(BM_WheelStepRepaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The floor: the chain alone on the preview picture with the same values.
void ChainAlone(benchmark::State& state, int id)
{
    SHarness& h = *g_harness;
    CExposure* e = h.series->m_vecExposures[0];
    std::vector<RGB48> out(size_t(e->m_iWidthPrev) * e->m_iHeightPrev);
    // Works on a copy, so the dialog's defaults stay as they are. One parameter is held at 1.0
    // throughout, while the slider benchmark moves between both ends.
    SRawModuleParams p = h.dialog->m_pControls->m_Defaults;
    *p.GetParam(id) = 1.0f;
    for (auto _ : state) {
        // Called directly, without slider, worker or pixmap, so the gap between this figure and
        // that of the matching slider benchmark shows what the dialog adds around the calculation.
        h.series->CalcRAWAdjustOnBuffer(p, e->m_iWidthPrev, e->m_iHeightPrev, e->m_pImagePrev, out.data(), -1, 0.0f,
                                        1.0f, 1.0f);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_ContrastChainAlone(benchmark::State& state) { ChainAlone(state, eEXPOSE_CONTRAST); }
void BM_ClarityChainAlone(benchmark::State& state) { ChainAlone(state, eDETAIL_CLARITY); }
BENCHMARK(BM_ContrastChainAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ClarityChainAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The stand-in peer: a banded parallel copy of the preview picture.
void BM_BandedCopyOfThePreview(benchmark::State& state)
{
    CExposure* e = g_harness->series->m_vecExposures[0];
    std::vector<RGB48> out(size_t(e->m_iWidthPrev) * e->m_iHeightPrev);
    for (auto _ : state) {
        // The pointers are cast to 16-bit channels, but width and height are still given in
        // pixels.
        bench::bandedCopy(reinterpret_cast<const uint16_t*>(e->m_pImagePrev), reinterpret_cast<uint16_t*>(out.data()),
                          e->m_iWidthPrev, e->m_iHeightPrev);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BandedCopyOfThePreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Operators, engine threads and services must be ready before the harness is built, because
    // its constructor already calculates a preview.
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    Document::InstallEngineServices();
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
    // Drops the callback that captured the harness, whose lifetime ended with the block above.
    Raw::RawModuleHost() = Raw::SRawModuleHost();
    MP_UI_Exit();
    return 0;
}
