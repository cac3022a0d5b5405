// A project of a 24-megapixel photo: saving and opening it through the program's own
// commands against the floor of its side files (the same transform and compression,
// written and read alone, in the same run), and writing an undo point, which holds
// the GUI thread for its whole length.
//
// What each row includes:
// - BM_SaveProject24MP: HDRMainWindow::writeProjectFile: the groups of the docks and the
//   series, the side-file job (a copy of the picture, its transform, compression and
//   the two files), the staging and the renames that put the project in place.
// - BM_SideFilesWrite24MP: the floor of the save: the copy, the transform and the two
//   compressed files written alone.
// - BM_Transform24MP / BM_Compress24MP: the two parts of the write floor alone: the
//   copy with its cosine transform, and the compression of the transformed picture
//   (in slices on every core, as the side files are written).
// - BM_CompressOneStreamOneCore24MP: the same compression as one zlib pass on one core
//   (qCompress), as the side files were written before.
// - BM_OpenProject24MP: HDRMainWindow::openProject up to the first picture in the view:
//   the checks, the groups, reading, decompressing and decoding the side files, the
//   preview, the merge and the chain's first run.
// - BM_SideFilesRead24MP: the floor of the open: the two files read, decompressed and
//   the picture decoded alone.
// - BM_UndoPoint24MP: HDRMainWindow::saveUndoPoint: the point's project (as the save
//   row), the hover picture and thumbnail, their files and the timeline entry.
#include "app/document_host.h"
#include "app/main_window.h"
#include "app/message_hookup.h"
#include "app/preview_hookup.h"
#include "app/timeline_hookup.h"
#include "chain/post_processing.h"
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/project_file.h"
#include "document/side_file_deflate.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/mp_operators.h"
#include "tests/support/camera_photo.h"

#include <FreeImage.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

QString g_photo;
QString g_folder;
HDRMainWindow* g_window = nullptr;

HDRMainWindow& window()
{
    if (!g_window) {
        g_window = new HDRMainWindow(-1, QString(), QStringLiteral("bench"));
        g_window->loadImage(g_photo, true);
    }
    return *g_window;
}

QString projectPath() { return g_folder + QStringLiteral("/bench.tavrinProject"); }

void BM_SaveProject24MP(benchmark::State& state)
{
    HDRMainWindow& w = window();
    if (!w.m_pExposureSeries) {
        state.SkipWithError("no photo");
        return;
    }
    w.m_strProjectPath = projectPath();
    for (auto _ : state) {
        w.writeProjectFile();
        if (!w.m_bLastProjectWriteOk)
            state.SkipWithError("not written");
    }
}

void BM_SideFilesWrite24MP(benchmark::State& state)
{
    HDRMainWindow& w = window();
    const CExposure* e = w.m_pExposureSeries ? w.m_pExposureSeries->m_pMaster : nullptr;
    if (!e) {
        state.SkipWithError("no photo");
        return;
    }
    const qint64 pixels = qint64(e->m_iWidth) * e->m_iHeight;
    std::unique_ptr<RGB48[]> copy(new RGB48[size_t(pixels)]);
    for (auto _ : state) {
        std::memcpy(copy.get(), e->m_pImage, size_t(pixels) * 6);
        Document::HdrOperators()->encodeExposureBuffer(reinterpret_cast<uint16_t*>(copy.get()), e->m_iWidth,
                                                       e->m_iHeight, 8);
        Document::WriteBufferFile(copy.get(), pixels * 6, g_folder + "/floor_CMap.dat");
        Document::WriteBufferFile(e->m_pManualWeightMap, pixels * 2, g_folder + "/floor_MWMap.dat");
    }
}

// Where the floor's time goes: the transform of the copy, and the compression alone.
void BM_Transform24MP(benchmark::State& state)
{
    HDRMainWindow& w = window();
    const CExposure* e = w.m_pExposureSeries ? w.m_pExposureSeries->m_pMaster : nullptr;
    if (!e) {
        state.SkipWithError("no photo");
        return;
    }
    const qint64 pixels = qint64(e->m_iWidth) * e->m_iHeight;
    std::unique_ptr<RGB48[]> copy(new RGB48[size_t(pixels)]);
    for (auto _ : state) {
        std::memcpy(copy.get(), e->m_pImage, size_t(pixels) * 6);
        Document::HdrOperators()->encodeExposureBuffer(reinterpret_cast<uint16_t*>(copy.get()), e->m_iWidth,
                                                       e->m_iHeight, 8);
    }
}

void compress(benchmark::State& state, bool compressOnOneCore)
{
    HDRMainWindow& w = window();
    const CExposure* e = w.m_pExposureSeries ? w.m_pExposureSeries->m_pMaster : nullptr;
    if (!e) {
        state.SkipWithError("no photo");
        return;
    }
    const qint64 pixels = qint64(e->m_iWidth) * e->m_iHeight;
    std::unique_ptr<RGB48[]> copy(new RGB48[size_t(pixels)]);
    std::memcpy(copy.get(), e->m_pImage, size_t(pixels) * 6);
    Document::HdrOperators()->encodeExposureBuffer(reinterpret_cast<uint16_t*>(copy.get()), e->m_iWidth,
                                                   e->m_iHeight, 8);
    for (auto _ : state) {
        const QByteArray packed =
            compressOnOneCore
                ? qCompress(reinterpret_cast<const uchar*>(copy.get()), qsizetype(pixels * 6), MP_UI_GetCompressionLevel())
                : Document::DeflateSideFile(copy.get(), pixels * 6, MP_UI_GetCompressionLevel());
        benchmark::DoNotOptimize(packed.constData());
    }
}

void BM_Compress24MP(benchmark::State& state) { compress(state, false); }
void BM_CompressOneStreamOneCore24MP(benchmark::State& state) { compress(state, true); }

void BM_OpenProject24MP(benchmark::State& state)
{
    HDRMainWindow& w = window();
    if (!QFile::exists(projectPath())) {
        w.m_strProjectPath = projectPath();
        w.writeProjectFile();
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.saveProjectAct->setEnabled(false);
        w.newProject();
        state.ResumeTiming();
        w.openProject(projectPath());
        if (!w.m_pExposureSeries || !CPostProcessing::GetResultBuffer())
            state.SkipWithError("nothing opened");
    }
}

void BM_SideFilesRead24MP(benchmark::State& state)
{
    const int width = 6000, height = 4000;
    const qint64 pixels = qint64(width) * height;
    std::unique_ptr<RGB48[]> picture(new RGB48[size_t(pixels)]);
    std::unique_ptr<int16_t[]> weights(new int16_t[size_t(pixels)]);
    if (!QFile::exists(g_folder + "/floor_CMap.dat")) {
        state.SkipWithError("run the write floor first");
        return;
    }
    Document::SetSaveMode(8);
    for (auto _ : state) {
        Document::ReadBufferFile(picture.get(), pixels * 6, g_folder + "/floor_CMap.dat");
        Document::HdrOperators()->decodeExposureBuffer(reinterpret_cast<uint16_t*>(picture.get()), width, height, 8);
        Document::ReadBufferFile(weights.get(), pixels * 2, g_folder + "/floor_MWMap.dat");
    }
}

void BM_UndoPoint24MP(benchmark::State& state)
{
    HDRMainWindow& w = window();
    if (!w.m_pExposureSeries) {
        state.SkipWithError("no photo");
        return;
    }
    for (auto _ : state) {
        w.saveUndoPoint();
        state.PauseTiming();
        w.clearUndo();
        w.setUndoLevel(-1);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SaveProject24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_SideFilesWrite24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_Transform24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_Compress24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_CompressOneStreamOneCore24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_OpenProject24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_SideFilesRead24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);
BENCHMARK(BM_UndoPoint24MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.5);

int main(int argc, char** argv)
{
    mp_picture_memory::restartWithHugePageBlocks(argv); // as the program starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    FreeImage_Initialise(FALSE);
    MP_RegisterOperators();
    MP_UI_Init("./textures/", QThread::idealThreadCount());
    Document::InstallEngineServices();
    App::InstallImagePreview();
    App::InstallTimelineDock();
    App::InstallDocumentHost();
    App::InstallMessageInterpreter();
    MP_UI_SetRawDevelopment(0);
    MP_UI_SetSavePrompt(0);
    g_folder = home.path();
    g_photo = MakeCameraJpeg24MP(home.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    App::RemoveDocumentHost();
    MP_UI_Exit();
    return 0;
}
