// Anwenden in the RAW adjustment dialog, once the dialog has closed: the development
// of a 24-megapixel photo and the recalculation that follows in the main window as the
// program builds it (merge, the highlighted tile's chain, the chain for the view).
// The floor is one full-size adjustment of the same picture with the same values;
// the second row adds the tile refresh that used to follow the dialog as well.
#include "app/main_window.h"
#include "app/program_seams.h"
#include "app/program_state.h"
#include "chain/post_processing.h"
#include "document/engine_services.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/raw_adjust.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/raw/raw_module.h"
#include "tests/support/camera_photo.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

QString g_photo;
HDRMainWindow* g_window = nullptr;

// The dialog's own starting values with the colour a pipette would take.
SRawModuleParams applied()
{
    auto* dialog = qobject_cast<CRawModule*>(g_window->m_pRawModule);
    SRawModuleParams params = dialog->m_pControls->m_Defaults;
    // A white balance taken with the pipette: the colour sliders moved.
    params.fParams[RawModuleSlot(eWHITEBALANCE_RED)] = 0.55f;
    params.fParams[RawModuleSlot(eWHITEBALANCE_BLUE)] = 0.42f;
    return params;
}

void BM_OneFullSizeAdjustment(benchmark::State& state)
{
    CExposureSeries* series = g_window->m_pExposureSeries;
    const CExposure* e = series->m_vecExposures[0];
    const size_t pixels = size_t(e->m_iWidth) * e->m_iHeight;
    std::vector<RGB48> out(pixels);
    const SRawModuleParams params = applied();
    for (auto _ : state)
        series->CalcRAWAdjustOnBuffer(params, series->m_iWidth, series->m_iHeight, e->m_pImage, out.data(), -1, 0.0f,
                                      1.0f, 1.0f);
}

void BM_ApplyDevelopAndRecalculate(benchmark::State& state)
{
    const SRawModuleParams params = applied();
    for (auto _ : state)
        g_window->rawDevelopSeries(params);
}

void BM_ApplyWithSecondTileRefresh(benchmark::State& state)
{
    const SRawModuleParams params = applied();
    QDockWidget* presets = g_window->m_pPresetsDockWidget;
    for (auto _ : state) {
        g_window->rawDevelopSeries(params);
        QMetaObject::invokeMethod(presets, "refreshPreviews", Qt::DirectConnection, Q_ARG(bool, true));
    }
}

} // namespace

BENCHMARK(BM_OneFullSizeAdjustment)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(3.0);
BENCHMARK(BM_ApplyDevelopAndRecalculate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(3.0);
BENCHMARK(BM_ApplyWithSecondTileRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5)->MinTime(3.0);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    App::InstallProgramSeams();
    MP_UI_SetSavePrompt(0);
    CProgramState::instance()->m_bPreviewMode = true;
    CProgramState::instance()->m_bRealTimeMode = true;
    g_photo = MakeCameraJpeg24MP(home.path());
    int status = 0;
    {
        auto window = std::make_unique<HDRMainWindow>(-1, g_photo, QStringLiteral("bench"));
        window->show();
        QCoreApplication::processEvents();
        g_window = window.get();
        if (!window->m_pExposureSeries || !window->isPostProcessingStage() || !window->m_pPresetsDockWidget) {
            std::fprintf(stderr, "the photo did not open into the post-processing stage\n");
            status = 1;
        } else {
            benchmark::Initialize(&argc, argv);
            if (benchmark::ReportUnrecognizedArguments(argc, argv))
                return 1;
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        g_window = nullptr;
        window->close();
    }
    App::RemoveProgramSeams();
    CPostProcessing::FreeResultBuffers();
    MP_UI_Exit();
    return status;
}
