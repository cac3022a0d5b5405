// The program as start-up wires it: every seam through which one library reaches
// another is filled by the one start-up function, and what runs through those seams
// reaches the main window the program builds. A seam left empty does nothing without
// a word, so these tests build the window exactly as start-up does and look at what
// happens in it.

#include "tests/app/main_road.h"

#include "app/program_seams.h"
#include "chain/chain_host.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_detail_curve.h"
#include "engine/core/mp_merge.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/kit_host.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/postprocessing/post_processing_dock.h"
#include "gui/preferences/hdr_statistic.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_host.h"
#include "gui/settings/settings_host.h"
#include "io/result_writer.h"

#include <QAction>
#include <QListWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

class ProgramWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeImage_Initialise(FALSE);
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 4);
        // The program runs in its own folder, where the factory presets lie.
        m_strFolderBefore = QDir::currentPath();
        QDir::setCurrent(QString::fromUtf8(TK_PROGRAM_FOLDER));
        App::InstallProgramSeams();
        // Closing a window with changes asks only in the tests of that question.
        MP_UI_SetSavePrompt(0);
        CProgramState::instance()->m_bPreviewMode = true;
        CProgramState::instance()->m_bRealTimeMode = true;
    }
    void TearDown() override
    {
        Chain::SetKernelExecutor(nullptr);
        App::RemoveProgramSeams();
        App::WindowSeams() = App::SWindowSeams();
        CPostProcessing::FreeResultBuffers();
        MP_UI_SetLogOutput(0);
        MP_UI_SetAbort(0);
        MP_UI_Exit();
        QDir::setCurrent(m_strFolderBefore);
    }
    CTempHome m_home;
    QString m_strFolderBefore;
};

HDRPostProcessingDockWidget* postDock(const HDRMainWindow& window)
{
    return qobject_cast<HDRPostProcessingDockWidget*>(window.m_pPostProcessingDockWidget);
}

// Adds the catalogue's operator of that (German) name through the dock, as a double
// click in its list does.
bool addThroughDock(HDRPostProcessingDockWidget* dock, const QString& name)
{
    const auto found = dock->postProcessList()->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    return dock->addNewOperator(found.first()) != nullptr;
}

// The whole-millisecond times of every "Process()" timing line in a log.
std::vector<int> processTimes(const QString& log)
{
    std::vector<int> times;
    const QRegularExpression line(QStringLiteral(R"(^\s*(\d+\.\d+) ms Process\(\)$)"),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(log); it.hasNext();)
        times.push_back(int(it.next().captured(1).toDouble()));
    return times;
}

// Hands every kernel on to the compute back end and asks the engine to stop during
// the first one, as the progress window's stop does.
class StoppingExecutor : public Document::IKernelExecutor {
public:
    StoppingExecutor() { Chain::SetKernelExecutor(this); }
    ~StoppingExecutor() override { Chain::SetKernelExecutor(nullptr); }
    int executeKernel(const char* kernel, int width, int height, const RGB48* source, RGB48* destination,
                      int sourceBytes, int destinationBytes, MP_Params* params, int stage, float offset, float span,
                      bool upload, bool download) override
    {
        MP_UI_SetAbort(1);
        return Document::EngineKernelExecutor()->executeKernel(kernel, width, height, source, destination, sourceBytes,
                                                               destinationBytes, params, stage, offset, span, upload,
                                                               download);
    }
};

} // namespace

TEST_F(ProgramWiringTest, EverySeamIsFilledInTheWindowTheProgramBuilds)
{
    {
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        // The documents reach the engine, the options and the window.
        EXPECT_NE(Document::Host(), nullptr);
        EXPECT_NE(Document::KernelExecutor(), nullptr);
        EXPECT_NE(Document::HdrOperators(), nullptr);
        // Chain processing reaches the window and the program's one post-processing dock.
        EXPECT_NE(Chain::ChainHost(), nullptr);
        ASSERT_NE(postDock(window), nullptr);
        EXPECT_EQ(Chain::PostProcessingDock(), static_cast<Chain::IPostProcessingDock*>(postDock(window)));
        // The widget kit reaches the window.
        EXPECT_EQ(GUI::MainWindow(), static_cast<GUI::IMainWindow*>(&window));
        // Every dock and window the program has was made through its seam.
        const App::SWindowSeams& seams = App::WindowSeams();
        EXPECT_TRUE(seams.postProcessingDock && seams.hdrOperatorDock && seams.rawDevelopmentWindow &&
                    seams.imagePreview && seams.messageInterpreter);
        EXPECT_NE(window.m_pHDROperatorDock, nullptr);
        EXPECT_NE(window.m_pRAWDevelopmentWindow, nullptr);
        EXPECT_NE(window.m_pImagePreview, nullptr);
        // The RAW adjustment dialog, which reaches the window's series and development.
        EXPECT_TRUE(seams.rawModule);
        EXPECT_NE(qobject_cast<CRawModule*>(window.m_pRawModule), nullptr);
        EXPECT_TRUE(Raw::RawModuleHost().currentSeries && Raw::RawModuleHost().rawDevelopSeries &&
                    Raw::RawModuleHost().homePath);
        // The preview, the settings windows and the position pickers read the program.
        const SPreviewHost& preview = HDRImagePreview::host();
        EXPECT_TRUE(preview.seriesInfo && preview.isPreviewMode && preview.refreshPendingMarked);
        EXPECT_TRUE(Settings::SettingsHost().hasSeries && Settings::SettingsHost().recalculateDeGhost);
        EXPECT_TRUE(static_cast<bool>(HDRPositionPicker::s_document));
    }
    // A dock that is gone is no longer read.
    EXPECT_EQ(Chain::PostProcessingDock(), nullptr);
}

TEST_F(ProgramWiringTest, AChainRunInTheWindowMarksTheProjectChangedAndRecordsItsTime)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.filePath(QStringLiteral("photo.jpg")), "motorcycle_left.png", 1, 2);
    ASSERT_FALSE(source.isEmpty());
    MP_UI_SetLogOutput(1);
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    QString log;
    {
        CUserAnswers user;
        HDRMainWindow window(-1, source, QStringLiteral("Debian"));
        window.show();
        HDRPostProcessingDockWidget* dock = postDock(window);
        ASSERT_NE(dock, nullptr);
        ASSERT_TRUE(window.isPostProcessingStage());
        ASSERT_NE(window.m_pCurrentPostProcessing, nullptr);
        EXPECT_EQ(dock->currentPostProcessing(), window.m_pCurrentPostProcessing);

        // Saved just now: nothing changed since.
        window.saveProjectAct->setEnabled(false);
        window.m_iChangeCount = 0;
        const int runs = window.m_iMainChainRuns;
        ASSERT_TRUE(addThroughDock(dock, QStringLiteral("Sepia Tönung")));
        EXPECT_EQ(window.m_iMainChainRuns, runs + 1);
        EXPECT_TRUE(window.saveProjectAct->isEnabled());
        EXPECT_EQ(window.m_iChangeCount, 1);
        ASSERT_TRUE(addThroughDock(dock, QStringLiteral("Schärfen")));
        EXPECT_EQ(window.m_iMainChainRuns, runs + 2);
        EXPECT_EQ(window.m_iChangeCount, 2);

        std::fflush(stdout);
        log = QString::fromStdString(testing::internal::GetCapturedStdout());
        // The longest run of the session is the usage counter's value, in whole
        // milliseconds as the timing lines give them.
        const std::vector<int> times = processTimes(log);
        ASSERT_GE(times.size(), 3u) << log.toStdString();
        const int longest = *std::max_element(times.begin(), times.end());
        EXPECT_GT(longest, 0);
        ASSERT_NE(window.m_pStatistic, nullptr);
        EXPECT_EQ(window.m_pStatistic->value(QStringLiteral("m_iHighestPPCalcTime")), longest);
        // The counter is in the file too.
        QSettings file(window.m_pStatistic->filePath(), QSettings::IniFormat);
        EXPECT_EQ(file.allKeys().filter(QStringLiteral("m_iHighestPPCalcTime")).size(), 1);
    }
}

TEST_F(ProgramWiringTest, APresetNamingAnOperatorTheCatalogueLacksIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preset.ini"));
    {
        // A preset naming an operator the engine has but the catalogue does not offer
        // (a pass the chain runs on its own).
        CPostProcessing written;
        for (const char* kernel : {"MP_calcPixelSepia", "MP_calcPixelSubSharpen"}) {
            SPPOperator e;
            e.strKernel = QLatin1String(kernel);
            e.bActive = true;
            SPPParameter geometry;
            geometry.eType = eGEO;
            e.vParameters.append(geometry);
            written.m_vOperators.append(e);
        }
        written.SaveAs(path, false);
    }
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    CPostProcessing chain;
    chain.SetFilePath(path);
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    const bool loaded = chain.Load();
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(loaded);
    EXPECT_NE(out.find("Missing Effect: MP_calcPixelSubSharpen\n"), std::string::npos) << out;
    ASSERT_EQ(chain.m_vOperators.size(), 1);
    EXPECT_EQ(chain.m_vOperators[0].strKernel, QStringLiteral("MP_calcPixelSepia"));
}

TEST_F(ProgramWiringTest, AStoppedRunShowsTheOverlayAndLeavesTheRefreshPending)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.filePath(QStringLiteral("photo.jpg")), "coffee.png", 1);
    ASSERT_FALSE(source.isEmpty());
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    window.show();
    HDRPostProcessingDockWidget* dock = postDock(window);
    ASSERT_NE(dock, nullptr);
    HDRImagePreview* view = HDRImagePreview::s_pInstance;
    ASSERT_NE(view, nullptr);
    view->setKeepRefreshState(false);
    view->setRefreshPending(false);
    ASSERT_FALSE(view->m_bKeepRefreshState);
    {
        StoppingExecutor stop;
        ASSERT_TRUE(addThroughDock(dock, QStringLiteral("Sepia Tönung")));
    }
    // The result is the stop picture (background 0x2E2E in every channel) and the
    // refresh button stays pending until the user recalculates.
    const QSize size = CPostProcessing::GetResultSize();
    const RGB48* result = CPostProcessing::GetResultBuffer();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result[0].r, 0x2E2E);
    EXPECT_EQ(result[size_t(size.width()) * size.height() - 1].b, 0x2E2E);
    EXPECT_TRUE(view->m_bKeepRefreshState);
    EXPECT_TRUE(view->isRefreshEnabled());
    EXPECT_EQ(MP_UI_GetAbort(), 0);
}

namespace {

// The series' merge as the engine forms it from the active exposure, at the size the
// preview mode gives, written by the result writer under path: the picture a 32-bit
// save at the series stage must produce.
bool writeMergedReference(const CExposureSeries& series, const QString& path)
{
    const bool preview = CProgramState::instance()->m_bPreviewMode.load();
    const CExposure* e = series.m_vecExposures[0];
    const int w = preview ? series.m_iWidthPrev : series.m_iWidth;
    const int h = preview ? series.m_iHeightPrev : series.m_iHeight;
    MP_SeriesMergeRecord record{};
    record.width = w;
    record.height = h;
    record.picture = reinterpret_cast<const uint16_t*>(preview ? e->m_pImagePrev : e->m_pImage);
    record.weightMap = preview ? e->m_pWeightMapPrev : e->m_pWeightMap;
    record.weightEdits = preview ? e->m_pManualWeightMapPrev : e->m_pManualWeightMap;
    FIBITMAP* merged = FreeImage_AllocateT(FIT_RGBF, w, h);
    record.output = merged;
    if (!merged || MP_calcPreviewMerge(&record, 0, h, 4) != MP_SUCCESS)
        return false;
    SResultWrite request;
    request.strPath = path;
    request.pBuffer = reinterpret_cast<const uint16_t*>(series.CurrentImage());
    request.iWidth = w;
    request.iHeight = h;
    request.bSeriesStage = true;
    request.strMasterFile = e->GetFilePath();
    request.seriesMerge = [merged, w, h](FIBITMAP* target) {
        for (int y = 0; y < h; ++y)
            std::memcpy(FreeImage_GetScanLine(target, y), FreeImage_GetScanLine(merged, y), size_t(w) * 12);
        return true;
    };
    const bool ok = saveImageBuffer(request);
    FreeImage_Unload(merged);
    return ok;
}

// The plain conversion of the series' result picture, as every other save writes it.
bool writeConvertedReference(const CExposureSeries& series, const QString& path)
{
    SResultWrite request;
    request.strPath = path;
    request.pBuffer = reinterpret_cast<const uint16_t*>(series.CurrentImage());
    request.iWidth = series.CurrentWidth();
    request.iHeight = series.CurrentHeight();
    request.strMasterFile = series.m_vecExposures[0]->GetFilePath();
    return saveImageBuffer(request);
}

// Largest difference of two float pictures read back from files; -1 when they
// cannot be compared.
double floatDifference(const QString& a, const QString& b)
{
    FIBITMAP* x = readBack(a);
    FIBITMAP* y = readBack(b);
    double worst = -1.0;
    if (x && y && FreeImage_GetImageType(x) == FIT_RGBF && FreeImage_GetImageType(y) == FIT_RGBF &&
        FreeImage_GetWidth(x) == FreeImage_GetWidth(y) && FreeImage_GetHeight(x) == FreeImage_GetHeight(y)) {
        worst = 0.0;
        const unsigned w = FreeImage_GetWidth(x);
        for (unsigned row = 0; row < FreeImage_GetHeight(x); ++row) {
            const float* p = reinterpret_cast<const float*>(FreeImage_GetScanLine(x, int(row)));
            const float* q = reinterpret_cast<const float*>(FreeImage_GetScanLine(y, int(row)));
            for (unsigned i = 0; i < 3 * w; ++i)
                worst = std::max(worst, double(std::fabs(p[i] - q[i])));
        }
    }
    if (x)
        FreeImage_Unload(x);
    if (y)
        FreeImage_Unload(y);
    return worst;
}

} // namespace

TEST_F(ProgramWiringTest, ThirtyTwoBitSavesAtTheSeriesStageAreMergedFromTheExposures)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.filePath(QStringLiteral("photo.jpg")), "coffee.png", 1);
    ASSERT_FALSE(source.isEmpty());
    // The program has no exposure dock yet; a plain dock stands in for it.
    App::WindowSeams().exposureSeriesDock = [](HDRMainWindow* w) { return new QDockWidget(w); };
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    window.show();
    CExposureSeries* series = window.m_pExposureSeries;
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->GetExposureCount(), 1);
    CExposure* exposure = series->m_vecExposures[0];
    // The series stage: the exposure dock is shown, the chain's dock is not.
    window.showWorkflowDocks(1);
    ASSERT_TRUE(window.m_pExposureSeriesDock->isVisible());
    ASSERT_FALSE(window.m_pPostProcessingDockWidget->isVisible());

    struct Format {
        const char* name;    // the name the user gives
        const char* written; // the file that appears
    };
    const Format formats[] = {{"s.pfm", "s.pfm"}, {"s.tif32", "s.tif"}, {"s.exr", "s.exr"}, {"s.hdr", "s.hdr"}};

    // Weight painted into the upper half only: the merge keeps the picture there and
    // leaves the rest black, which the plain conversion never does.
    for (bool preview : {false, true}) {
        const int w = preview ? series->m_iWidthPrev : series->m_iWidth;
        const int h = preview ? series->m_iHeightPrev : series->m_iHeight;
        int16_t* edits = preview ? exposure->m_pManualWeightMapPrev : exposure->m_pManualWeightMap;
        ASSERT_NE(edits, nullptr);
        for (int y = 0; y < h; ++y)
            std::fill(edits + size_t(y) * w, edits + size_t(y + 1) * w, int16_t(y < h / 2 ? 20000 : 0));
    }
    for (const Format& f : formats) {
        const QString saved = dir.filePath(QStringLiteral("saved_") + f.name);
        window.saveResultImage(saved, false);
        EXPECT_TRUE(window.m_strLastSaveError.isEmpty()) << f.name << window.m_strLastSaveError.toStdString();
        const QString merged = dir.filePath(QStringLiteral("merged_") + f.name);
        const QString converted = dir.filePath(QStringLiteral("converted_") + f.name);
        ASSERT_TRUE(writeMergedReference(*series, merged)) << f.name;
        ASSERT_TRUE(writeConvertedReference(*series, converted)) << f.name;
        const auto file = [&](const char* prefix) { return dir.filePath(QLatin1String(prefix) + f.written); };
        // The same picture through the same encoding: the same values.
        EXPECT_EQ(floatDifference(file("saved_"), file("merged_")), 0.0) << f.name;
        EXPECT_GT(floatDifference(file("saved_"), file("converted_")), 0.1) << f.name;
    }

    // Without weight anywhere the merge would be all black: the save writes the
    // series' picture as every other save does.
    for (bool preview : {false, true}) {
        const int w = preview ? series->m_iWidthPrev : series->m_iWidth;
        const int h = preview ? series->m_iHeightPrev : series->m_iHeight;
        int16_t* edits = preview ? exposure->m_pManualWeightMapPrev : exposure->m_pManualWeightMap;
        std::fill(edits, edits + size_t(w) * h, int16_t(0));
    }
    window.saveResultImage(dir.filePath(QStringLiteral("unweighted.pfm")), false);
    ASSERT_TRUE(writeConvertedReference(*series, dir.filePath(QStringLiteral("plain.pfm"))));
    EXPECT_EQ(floatDifference(dir.filePath(QStringLiteral("unweighted.pfm")), dir.filePath(QStringLiteral("plain.pfm"))),
              0.0);
}
