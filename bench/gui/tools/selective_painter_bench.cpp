// Brush moves of the selective painter over a 24-megapixel picture: while a stroke is
// painted (stamp built, laid into the mask, overlay and result updated under the
// brush, view repainted) and while the brush only hovers (stamp and cursor).
#include "bench_common.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/kit/global_state.h"
#include "gui/tools/selective_painter.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// The two pictures the painter's hooks hand out. Declaration order matters: post is filled first,
// then hdr is copied from it and darkened, so the two have the same size but different values.
struct Pictures {
    Pictures() : post(bench::makePicture()), hdr(post)
    {
        // The product is computed as int, so it cannot wrap: 65535 * 3 / 4 gives 49151, which fits
        // back into 16 bits.
        for (uint16_t& v : hdr)
            v = uint16_t(v * 3 / 4);
    }
    std::vector<uint16_t> post, hdr;
};

Pictures& ThePictures()
{
    // Built on the first call and never deleted, so the raw pointers the hooks return stay valid
    // until the process ends.
    static Pictures* p = new Pictures;
    return *p;
}

struct Painter {
    Painter()
    {
        // Both hooks are set before the window is constructed, so a picture is there whenever it
        // asks for one.
        CSelectivePainter::s_host.postProcessedPicture = [](int& w, int& h) -> const RGB48* {
            w = bench::kWidth;
            h = bench::kHeight;
            return reinterpret_cast<const RGB48*>(ThePictures().post.data());
        };
        CSelectivePainter::s_host.hdrPicture = [](int& w, int& h) -> const RGB48* {
            w = bench::kWidth;
            h = bench::kHeight;
            return reinterpret_cast<const RGB48*>(ThePictures().hdr.data());
        };
        InitCursors();
        painter = new CSelectivePainter(nullptr);
        painter->resize(1600, 1000);
        painter->show();
        QApplication::processEvents();
        // Mask and button are worked through the real widgets, so the painter's own handlers
        // prepare it for painting.
        painter->m_pMasks->m_pMaskCombo->setCurrentIndex(1);
        painter->m_pPaint->m_pAddButton->click();
        QApplication::processEvents();
    }
    CSelectivePainter* painter = nullptr;
};

Painter& ThePainter()
{
    // Both benchmarks share this painter. It needs a living QApplication for its first call, and
    // is never deleted, so no widget is destroyed after the application has gone.
    static Painter* p = new Painter;
    return *p;
}

// sendEvent returns only after the widget has handled the event, so the handler's cost falls
// inside the timed iteration.
void send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// One mouse move of a stroke, with the repaint it asks for.
void BM_SelectivePainterStrokeMove(benchmark::State& state)
{
    CSePa_Image* view = ThePainter().painter->m_pCentral->m_pImage;
    const QRect d = view->m_rDisplayed;
    const QPoint start(d.left() + d.width() / 4, d.center().y());
    // A move without buttons brings the brush to the start before the press.
    send(view, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // With a displayed width of 800 the offset runs 3, 6 up to 399, then wraps to 2, so the
        // brush stays between one quarter and three quarters of the picture. The vertical offset
        // cycles through 0 to 4 pixels.
        step = (step + 3) % (d.width() / 2);
        send(view, QEvent::MouseMove, start + QPoint(step, (step / 3) % 5), Qt::NoButton, Qt::LeftButton);
        // No event loop runs here, so the paint is forced at once instead of being left queued.
        view->repaint();
    }
    // Ends the stroke outside the timing and leaves no button held for whatever uses the shared
    // painter next.
    send(view, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    state.SetLabel(QString("%1 x %2 view, %3 stamps laid")
                       .arg(view->width())
                       .arg(view->height())
                       .arg(ThePainter().painter->m_pPainter->m_iStampCount)
                       .toStdString());
}
BENCHMARK(BM_SelectivePainterStrokeMove)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The brush hovering while painting is chosen: the stamp follows, the cursor repaints.
void BM_SelectivePainterHoverMove(benchmark::State& state)
{
    CSePa_Image* view = ThePainter().painter->m_pCentral->m_pImage;
    const QRect d = view->m_rDisplayed;
    const QPoint start(d.left() + d.width() / 4, d.center().y());
    int step = 0;
    for (auto _ : state) {
        step = (step + 3) % (d.width() / 2);
        send(view, QEvent::MouseMove, start + QPoint(step, 0), Qt::NoButton, Qt::NoButton);
        view->repaint();
    }
}
BENCHMARK(BM_SelectivePainterHoverMove)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed; a platform already
    // set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
