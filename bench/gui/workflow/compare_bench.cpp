// One drag step of the compare view's split line over a 24-megapixel result (the
// view re-renders both pictures and repaints), against the engine's render of the
// view alone at the same size.
#include "bench_common.h"
#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/workflow/compare_dock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// The two pictures to compare, equal in size: second starts as a copy of first and is then
// inverted, so 0 becomes 65535 and 1000 becomes 64535. The two sides of the split therefore differ
// nearly everywhere.
struct Pictures {
    Pictures() : first(bench::makePicture()), second(first)
    {
        for (uint16_t& v : second)
            v = uint16_t(65535 - v);
    }
    std::vector<uint16_t> first, second;
};

Pictures& ThePictures()
{
    // Never deleted, because the dock's hook and the engine benchmark both read these buffers
    // through raw pointers.
    static Pictures* p = new Pictures;
    return *p;
}

struct Dock {
    Dock()
    {
        // The label fetches its pictures through this hook, so it is set in the constructor body
        // before the dock is shown or updated. The dock member itself is already constructed by
        // then.
        CCompareLabel::s_pictures = [] {
            SComparePictures s;
            s.first = ThePictures().first.data();
            s.second = ThePictures().second.data();
            s.firstWidth = s.secondWidth = bench::kWidth;
            s.firstHeight = s.secondHeight = bench::kHeight;
            return s;
        };
        dock.setFloating(true);
        dock.show();
        // A user enlarges the floating view to see more.
        dock.UpdateSizeConstraints(false);
        dock.resize(900, 700);
        // Lets the pending show and resize events take effect, so that OnUpdate works with the
        // enlarged view.
        QApplication::processEvents();
        dock.OnUpdate();
    }
    CCompareDockWidget dock;
};

Dock& TheDock()
{
    // Built on first use, which must come after QApplication exists. Both benchmarks take their
    // view size from this one dock, so their times can be compared.
    static Dock* d = new Dock;
    return *d;
}

void send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Each iteration times what the label does while it handles one move; no event loop runs between
// moves, so queued work is not counted.
void BM_CompareDragStep(benchmark::State& state)
{
    CCompareLabel* label = TheDock().dock.m_pCompareLabel;
    const int y = label->height() / 2;
    const int x0 = label->width() / 2;
    send(label, QEvent::MouseButtonPress, QPoint(x0, y), Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // 7 and 200 share no factor, so the offset takes all 200 values before it repeats, for
        // example 196 and then 3. The pointer thus sweeps from x0 - 100 to x0 + 99.
        step = (step + 7) % 200;
        send(label, QEvent::MouseMove, QPoint(x0 - 100 + step, y), Qt::NoButton, Qt::LeftButton);
    }
    send(label, QEvent::MouseButtonRelease, QPoint(x0, y), Qt::LeftButton, Qt::NoButton);
    state.SetLabel(QString("%1 x %2 view").arg(label->width()).arg(label->height()).toStdString());
}
BENCHMARK(BM_CompareDragStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the engine composing the same view, without widgets or painting.
void BM_CompareViewRenderAlone(benchmark::State& state)
{
    CCompareLabel* label = TheDock().dock.m_pCompareLabel;
    // The area inside the label's frame, without its margins.
    const int w = label->contentsRect().width(), h = label->contentsRect().height();
    // Allocated once before the loop, so the timing holds no allocation of the output.
    std::vector<ARGB32> out(size_t(w) * size_t(h));
    float t = 0.3f;
    for (auto _ : state) {
        // The position climbs from 0.3 in steps of 0.01 until it has passed 0.7, then starts
        // again, so no two successive renders get the same one.
        t = t > 0.7f ? 0.3f : t + 0.01f;
        MP_UI_calcCompareView(w, h, out.data(), bench::kWidth, bench::kHeight, ThePictures().first.data(),
                              ThePictures().second.data(), 0, 0, t, 0.0f, t, 1.0f, 0, 0.05f, 0.95f, 0, 1);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CompareViewRenderAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication reads it; offscreen is just the fallback when the environment names
    // no platform.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The engine is set up before any benchmark runs, since the first one to run builds the dock
    // and renders through it.
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
