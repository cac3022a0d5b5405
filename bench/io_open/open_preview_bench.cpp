// From the open command to the first picture in the view for a 24-megapixel JPEG:
// the load, the series' preparation and merge, the chain's first run at preview
// size and the view's pixmap. The peer is FreeImage's decode of the same file, the
// floor of any open.
#include "app/document_host.h"
#include "app/main_window.h"
#include "app/message_hookup.h"
#include "app/preview_hookup.h"
#include "chain/post_processing.h"
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/jpeg_reader.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/mp_operators.h"
#include "tests/support/camera_photo.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

QString g_photo;

void BM_OpenToFirstPreview(benchmark::State& state)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("bench"));
    for (auto _ : state) {
        // The open runs the chain for the view and hands it its pixmap before it
        // returns: that is the first picture.
        const int runs = window.m_iMainChainRuns;
        window.receiveMessage(g_photo);
        if (!window.m_pExposureSeries || !CPostProcessing::GetResultBuffer() || window.m_iMainChainRuns == runs)
            state.SkipWithError("nothing opened");
        state.PauseTiming();
        window.newProject();
        state.ResumeTiming();
    }
}

void BM_FreeImageDecode(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(g_photo);
    for (auto _ : state) {
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, path.constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
        benchmark::DoNotOptimize(b);
        FreeImage_Unload(b);
    }
}

// The open's own decode of the same file: the work picture and the weights' sums,
// in one band (the whole work on one core) or in the bands of the engine's threads
// (argument 0), as the open decodes.
void BM_DirectJpegDecode(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(g_photo);
    const int bands = state.range(0) > 0 ? int(state.range(0)) : MP_LuminanceWeightBands();
    for (auto _ : state) {
        std::unique_ptr<Document::SDecodedPicture> picture = Document::DecodeSequentialJpeg(path, bands);
        if (!picture)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(picture);
    }
}

} // namespace

BENCHMARK(BM_OpenToFirstPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(2.0);
BENCHMARK(BM_FreeImageDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(2.0);
BENCHMARK(BM_DirectJpegDecode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(2.0);

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv); // as the program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    Document::InstallEngineServices();
    App::InstallImagePreview();
    App::InstallDocumentHost();
    App::InstallMessageInterpreter();
    // Each round drops the opened photo for the next; nobody is there to answer the
    // save question.
    MP_UI_SetSavePrompt(0);
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    g_photo = MakeCameraJpeg24MP(home.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    App::RemoveDocumentHost();
    MP_UI_Exit();
    return 0;
}
