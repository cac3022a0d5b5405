// One drag step in each tool window that works on the picture, on a 24-megapixel
// picture (a photo scaled to 6000 x 4000): the mouse move with the button held and the
// repaint it causes (the crop overlay and the mask preview are rendered by the engine
// at the view's size; the stencil view draws the cached retouched picture).
#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "gui/tools/crop_window.h"
#include "gui/tools/geometry_painter.h"
#include "gui/kit/global_state.h"
#include "gui/tools/panorama_view.h"
#include "gui/tools/sequence_player.h"
#include "gui/tools/stencil_painter.h"
#include "gui/tools/tool_picture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kW = 6000, kH = 4000;

std::vector<uint16_t>& Picture()
{
    static std::vector<uint16_t> p = [] {
        QImage photo((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/astronaut.png")));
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
        QImage photo((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/dune.jpg")));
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

// A bracket of the 6000 x 4000 picture at a quarter, half and the full brightness
// (-2, -1 and 0 EV) with even weight maps: the current series while it lives.
struct CBenchBracket {
    CBenchBracket()
    {
        const float gains[3] = {0.25f, 0.5f, 1.0f};
        for (float gain : gains) {
            auto* e = new CExposure;
            e->m_iWidth = kW;
            e->m_iHeight = kH;
            e->m_iWidthPrev = kW / 4;
            e->m_iHeightPrev = kH / 4;
            if (!e->AllocateBuffers()) {
                delete e;
                continue;
            }
            const uint16_t* from = Picture().data();
            auto* to = reinterpret_cast<uint16_t*>(e->m_pImage);
            for (size_t i = 0; i < size_t(kW) * kH * 3; ++i)
                to[i] = uint16_t(float(from[i]) * gain);
            std::fill_n(e->m_pWeightMap, size_t(kW) * kH, uint16_t(0x8000));
            e->SetFilePath(QStringLiteral("/bench/bracket_%1.png").arg(gain));
            e->m_bExifLoaded = true;
            e->m_fAvgLuminance = gain;
            series.AddBatchExposure(e);
        }
    }
    CExposureSeries series;
};

// The player as it is on a 1600 x 1000 screen: an 800 x 500 frame, the strip 50 high.
void SizeForScreen(CSequencePlayer& player)
{
    player.m_iLabelWidth = 800;
    player.m_iLabelHeight = 500;
    player.m_pImageLabel->setFixedSize(800, 500);
    player.m_pTimelineLabel->setFixedSize(800, 50);
}

// One frame of the sequence player: the pair and fade of the next position, the
// engine's cross-fade of the two exposures with their weight maps into the 800 x 500
// frame, the pixmap and the repaint. The player renders at most one every 50 ms.
void BM_SequencePlayerFrame(benchmark::State& state)
{
    CBenchBracket bracket;
    CSequencePlayer player(nullptr);
    SizeForScreen(player);
    Expose(&player);
    float position = 0.0f;
    for (auto _ : state) {
        position = position >= 1.0f ? 0.0f : position + 0.01f;
        player.m_sState.fPosition = position;
        player.m_sFrames.SetPosition(position, 3);
        player.m_pImageLabel->UpdateFrame();
        player.m_pImageLabel->repaint();
    }
    state.SetLabel(QStringLiteral("frame %1 x %2, series %3 x %4")
                       .arg(int(player.m_pImageLabel->m_rPixmap.width()))
                       .arg(int(player.m_pImageLabel->m_rPixmap.height()))
                       .arg(kW)
                       .arg(kH)
                       .toStdString());
    player.hide();
}
BENCHMARK(BM_SequencePlayerFrame)->Unit(benchmark::kMillisecond);

// The player playing the bracket on its own timer: one iteration is the wall time from
// one shown frame to the next (the 50 ms pacing plus what the ticks cost); the counters
// give the shortest, the median and the longest interval.
void BM_SequencePlayerPlaying(benchmark::State& state)
{
    CBenchBracket bracket;
    CSequencePlayer player(nullptr);
    SizeForScreen(player);
    Expose(&player);
    QEventLoop loop;
    qint64 lastKey = player.m_pImageLabel->pixmap().cacheKey();
    QObject::connect(player.m_pTimer, &QTimer::timeout, &player, [&] {
        const qint64 key = player.m_pImageLabel->pixmap().cacheKey();
        if (key != lastKey) {
            lastKey = key;
            loop.quit();
        }
    });
    player.m_pPlayButton->click();
    loop.exec(); // the first frame of the timer
    std::vector<double> intervals;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        loop.exec();
        intervals.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(intervals.begin(), intervals.end());
    if (!intervals.empty()) {
        state.counters["min_ms"] = intervals.front();
        state.counters["median_ms"] = intervals[intervals.size() / 2];
        state.counters["max_ms"] = intervals.back();
    }
    state.SetLabel(QStringLiteral("%1 frames").arg(intervals.size()).toStdString());
    player.m_pPlayButton->click();
    player.hide();
}
BENCHMARK(BM_SequencePlayerPlaying)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
