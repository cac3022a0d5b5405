// Repaint of the main preview after one zoom step and after one pan step, on a
// 24-megapixel picture (a photo scaled to 6000 x 4000) in a 1600 x 1000 window.
#include "gui/kit/global_state.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "engine/core/mp_engine.h"

#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QToolBar>
#include <benchmark/benchmark.h>

namespace {

// Built once and shared by the benchmarks through TheWindow(), so the zoom and display quality
// that one benchmark sets are still in force when the next one starts.
struct Window {
    Window()
    {
        QImage photo((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/astronaut.png")));
        picture = QPixmap::fromImage(photo.scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_RGB32));
        InitCursors();
        toolbar = new QToolBar(&window);
        window.addToolBar(toolbar);
        preview = new HDRImagePreview(&window, toolbar, 0);
        window.setCentralWidget(preview);
        window.resize(1600, 1000);
        window.show();
        // Handles the pending show and layout events first, so that the preview has its real size
        // when it gets the picture.
        QApplication::processEvents();
        preview->setImage(picture);
    }
    QMainWindow window;
    QToolBar* toolbar = nullptr;
    HDRImagePreview* preview = nullptr;
    QPixmap picture;
};

Window& TheWindow()
{
    // Created on the first call, which comes after main has made the QApplication, and kept on the
    // heap so that no widget destructor runs after the application object is gone.
    static Window* w = new Window;
    return *w;
}

void BM_PreviewZoomStep(benchmark::State& state)
{
    Window& w = TheWindow();
    MP_UI_SetDisplayQuality(int(state.range(0)));
    w.preview->actualSizeClicked();
    // Zooming in and out by turns keeps the zoom within one step of its start, however many
    // iterations run.
    bool in = true;
    for (auto _ : state) {
        if (in)
            w.preview->zoomInClicked();
        else
            w.preview->zoomOutClicked();
        in = !in;
        // repaint() paints before it returns, whereas update() would only queue the work and leave
        // it out of the measured iteration.
        w.preview->m_pLabel->repaint();
    }
    state.SetLabel(state.range(0) ? "smooth" : "fast");
}
BENCHMARK(BM_PreviewZoomStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PreviewPanStep(benchmark::State& state)
{
    Window& w = TheWindow();
    MP_UI_SetDisplayQuality(int(state.range(0)));
    w.preview->m_pZoomSlider->setValueSnapped(int(state.range(1)));
    w.preview->resizeLabel(false);
    const int h = w.preview->m_pScrollArea->horizontalScrollBar()->value();
    const int v = w.preview->m_pScrollArea->verticalScrollBar()->value();
    int step = 0;
    for (auto _ : state) {
        // Drags to 40, 0, 40 and so on, each time with the same starting scroll values, so the
        // view does not drift.
        const int d = (step++ % 2) ? 0 : 40;
        w.preview->cursorDrag(d, d, quint32(h), quint32(v));
        w.preview->m_pLabel->repaint();
    }
    state.SetLabel(state.range(0) ? "smooth" : "fast");
}
BENCHMARK(BM_PreviewPanStep)->Args({1, 100})->Args({1, 37})->Args({0, 37})->Unit(benchmark::kMillisecond);

// The floor: the same repaint with a picture that fits the window.
void BM_PreviewRepaintFloor(benchmark::State& state)
{
    Window& w = TheWindow();
    MP_UI_SetDisplayQuality(1);
    for (auto _ : state)
        w.preview->m_pScrollArea->viewport()->repaint();
}
BENCHMARK(BM_PreviewRepaintFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so this must come first; a value
    // already set, such as xcb, is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
