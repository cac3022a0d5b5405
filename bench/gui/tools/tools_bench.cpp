// One drag step in each tool window that works on the picture, on a 24-megapixel
// picture (a photo scaled to 6000 x 4000): the mouse move with the button held and the
// repaint it causes (the crop overlay and the mask preview are rendered by the engine
// at the view's size; the stencil view draws the cached retouched picture).
#include "engine/core/mp_engine.h"
#include "gui/tools/crop_window.h"
#include "gui/tools/geometry_painter.h"
#include "gui/kit/global_state.h"
#include "gui/tools/panorama_view.h"
#include "gui/tools/stencil_painter.h"
#include "gui/tools/tool_picture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kW = 6000, kH = 4000;

std::vector<uint16_t>& Picture()
{
    static std::vector<uint16_t> p = [] {
        QImage photo(QStringLiteral(TK_SAMPLE_PHOTOS "/astronaut.png"));
        photo = photo.scaled(kW, kH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGBX64);
        std::vector<uint16_t> out(size_t(kW) * kH * 3);
        for (int y = 0; y < kH; ++y) {
            const auto* line = reinterpret_cast<const uint16_t*>(photo.constScanLine(y));
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                    out[(size_t(y) * kW + x) * 3 + c] = line[x * 4 + c];
        }
        return out;
    }();
    return p;
}

// Waits until the window is on screen, so that a repaint really paints.
void Expose(QWidget* w)
{
    w->show();
    for (int i = 0; i < 200 && !(w->windowHandle() && w->windowHandle()->isExposed()); ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    QApplication::processEvents();
}

void Send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void BM_CropFrameDragStep(benchmark::State& state)
{
    CCropWindow window(nullptr, 0);
    Expose(&window);
    CCropLabel* label = window.Label();
    const SCropHandle* corner = label->m_pFrame->m_apHandles[0];
    const QPoint start(corner->x, corner->y);
    Send(label, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    Send(label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 20) * 3;
        Send(label, QEvent::MouseMove, start + QPoint(d, d), Qt::NoButton, Qt::LeftButton);
        label->repaint();
    }
    Send(label, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    state.SetLabel(QStringLiteral("view %1 x %2").arg(label->width()).arg(label->height()).toStdString());
}
BENCHMARK(BM_CropFrameDragStep)->Unit(benchmark::kMillisecond);

void BM_GeometryMaskDragStep(benchmark::State& state)
{
    CGeometryPainter painter(nullptr);
    Expose(&painter);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&painter, &enter);
    painter.m_iDisplayMode = 2; // the preview of every mask
    CGeometryLabel* view = painter.View();
    view->AddGeometry(true);
    painter.Refresh();
    const QPoint start = view->Geometry(0)->CenterPixel();
    Send(view, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    Send(view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 20) * 3;
        Send(view, QEvent::MouseMove, start + QPoint(d, d / 2), Qt::NoButton, Qt::LeftButton);
        view->repaint();
    }
    Send(view, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    state.SetLabel(QStringLiteral("view %1 x %2").arg(view->width()).arg(view->height()).toStdString());
}
BENCHMARK(BM_GeometryMaskDragStep)->Unit(benchmark::kMillisecond);

// range(0): 0 drags a unit's target, 1 pans the zoomed view.
void BM_StencilDragStep(benchmark::State& state)
{
    CStencilPainter painter(nullptr);
    painter.Prepare(Picture().data(), kW, kH);
    Expose(&painter);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&painter, &enter);
    CStencilLabel* label = painter.Label();
    SStencilData unit;
    unit.bFindBestMatch = false;
    unit.dDstX = 0.5;
    unit.dDstY = 0.5;
    unit.dSrcX = 0.6;
    unit.dSrcY = 0.5;
    painter.SetStencil(0, unit);
    if (state.range(0) == 1)
        label->SetZoom(4.0f); // a zoomed view can be panned
    painter.Update();
    label->repaint(); // builds the cached preview once
    const QPoint start = state.range(0) == 0 ? label->MapRelativeToWidget(QPointF(0.5, 0.5)).toPoint()
                                             : label->MapRelativeToWidget(QPointF(0.3, 0.3)).toPoint();
    Send(label, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    Send(label, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 20) * 2;
        Send(label, QEvent::MouseMove, start + QPoint(d, d), Qt::NoButton, Qt::LeftButton);
        label->repaint();
    }
    // The release searches a source once; it is not part of the drag.
    painter.Label()->DeselectAll();
    state.SetLabel(QStringLiteral("%1, zoom %2").arg(state.range(0) ? "pan" : "unit").arg(label->Zoom()).toStdString());
    painter.hide();
    painter.Close();
}
BENCHMARK(BM_StencilDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of the panorama viewer's automatic flight at the view size it takes on a
// 1600 x 1000 screen: the camera step, the engine's projection of a 6000 x 3000
// equirectangular picture (the dune photograph stretched round), the pixmap and the
// repaint. Thirty frames a second leave 33 ms a frame.
void BM_PanoramaFlightFrame(benchmark::State& state)
{
    static std::vector<uint16_t> panorama = [] {
        QImage photo(QStringLiteral(TK_SAMPLE_PHOTOS "/dune.jpg"));
        photo = photo.scaled(6000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGBX64);
        std::vector<uint16_t> out(size_t(6000) * 3000 * 3);
        for (int y = 0; y < 3000; ++y) {
            const auto* line = reinterpret_cast<const uint16_t*>(photo.constScanLine(y));
            for (int x = 0; x < 6000; ++x)
                for (int c = 0; c < 3; ++c)
                    out[(size_t(y) * 6000 + x) * 3 + c] = line[x * 4 + c];
        }
        return out;
    }();
    HDRPanoramaView::s_source = [] { return SPanoramaSource{panorama.data(), 6000, 3000}; };
    InitCursors(); // the program loads them while it builds its main window
    HDRPanoramaView view(nullptr, QString());
    const QSize size = HDRPanoramaView::ViewSize(1600, 1000);
    view.m_iViewWidth = size.width();
    view.m_iViewHeight = size.height();
    Expose(&view);
    view.m_bAutomatic = true;
    for (auto _ : state) {
        view.m_bRedraw = true;
        view.calcView();
        view.m_pViewLabel->repaint();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(QStringLiteral("view %1 x %2").arg(size.width()).arg(size.height()).toStdString());
    HDRPanoramaView::s_source = nullptr;
}
BENCHMARK(BM_PanoramaFlightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    MP_UI_Init("/nonexistent/", QThread::idealThreadCount());
    ToolPictures::s_displayed = [] { return SToolPicture{Picture().data(), kW, kH}; };
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_UI_Exit();
    return 0;
}
