// From a slider change on a parameter page to the preview showing the result: the
// dock stores the value and asks for a re-run, the chain runs at preview size and
// the label shows the finished picture. The chain holds three operators, as a
// typical look does.

#include "chain/post_processing.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/kit/hdr_slider.h"
#include "gui/postprocessing/post_processing_dock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Preview size of the bench: the program's preview of a 24-megapixel photo fits a
// screen, about 1200 x 800.
constexpr int kWidth = 1224;
constexpr int kHeight = 816;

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

struct SHarness {
    std::vector<RGB48> source = photo();
    CPostProcessing chain;
    HDRPostProcessingDockWidget* dock = nullptr;
    QLabel* preview = nullptr;
    QMainWindow window;
    int frames = 0;

    SHarness()
    {
        dock = PP_CreatePostProcessingDock(&window);
        preview = new QLabel(&window);
        preview->setAlignment(Qt::AlignCenter);
        preview->setMinimumSize(kWidth / 2, kHeight / 2);
        window.setCentralWidget(preview);
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setCurrentPostProcessing(&chain);
        for (const char* name : {"Helligkeit Kontrast Gamma", "Farbtemperatur", "Schärfen"}) {
            const auto found = dock->postProcessList()->findItems(QString::fromUtf8(name), Qt::MatchExactly);
            if (!found.isEmpty())
                dock->addNewOperator(found.first());
        }
        // What the main window does on the dock's signal: re-run the chain at
        // preview size and show the finished picture.
        QObject::connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, [this] {
            if (!chain.m_bNeedsRecalc)
                return;
            chain.m_bNeedsRecalc = false;
            CPostProcessing::InitBuffer(source.data(), QSize(kWidth, kHeight), QSize(kWidth, kHeight), true);
            chain.Process(kWidth, kHeight, true);
            preview->setPixmap(CPostProcessing::GetResultPixmap(false, true)
                                   .scaled(preview->size(), Qt::KeepAspectRatio, Qt::FastTransformation));
            preview->repaint();
            ++frames;
        });
        chain.m_bNeedsRecalc = true;
        emit dock->updateCurrentPostProcessing();
        dock->selectOperator(0);
    }
    HDRSlider* brightness() const { return dock->operatorWidgets(dock->getChainRowDefinition(0)).m_vSliders[0]; }
};

SHarness* g_harness = nullptr;

void BM_SliderToPreview(benchmark::State& state)
{
    SHarness& h = *g_harness;
    QSlider* slider = h.brightness()->innerSlider();
    int step = 0;
    for (auto _ : state) {
        // One slider step, as a key press makes it.
        slider->setValue(slider->minimum() + 20 + (step++ % 40));
        QApplication::processEvents();
    }
    state.counters["frames"] = double(h.frames);
    state.counters["megapixels"] = double(kWidth) * kHeight / 1e6;
}
BENCHMARK(BM_SliderToPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    SHarness harness;
    g_harness = &harness;
    bool show = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--show") == 0)
            show = true;
    if (show) {
        // Stays on screen for a few seconds so a screenshot can be taken.
        harness.window.resize(1400, 980);
        harness.window.show();
        harness.dock->selectOperator(1);
        QTimer::singleShot(8000, &app, &QApplication::quit);
        app.exec();
    } else {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    g_harness = nullptr;
    MP_UI_Exit();
    return 0;
}
