// Each merge method of the catalogue, chosen in the dock through its first preset and
// handed to a bracketed series of a real photo as the main window hands it over,
// gives the same result, kernel and parameter block as a series calculated directly
// with that method.
#include "settings_fixture.h"

#include "bracket_util.h"
#include "doc_test_util.h"
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/image_loader.h"
#include "engine/operators/mp_operators.h"

#include <cstring>
#include <memory>

using namespace Document;

namespace {

constexpr int W = 240, H = 160;

struct SMethod {
    int preset;
    const char* kernel;
    float values[5]; // relative values of slots 0..4; < 0: no slider
};

// The first preset of each method and the block it gives.
const SMethod kMethods[] = {
    {0, "MP_calcPixelHDRaverage", {-1, -1, 0.2f, -1, -1}},
    {1, "MP_calcPixelFastHDRentropy", {-1, -1, 0.0f, 0.5f, 0.0f}},
    {5, "MP_calcPixelFastHDRdistance", {-1, 0.5f, 0.0f, 0.5f, 0.0f}},
    {9, "MP_calcPixelFastHDRrgrbgb", {-1, 0.2f, 0.0f, 0.5f, 0.25f}},
    {12, "MP_calcPixelHDRlumentropy", {-1, 0.5f, 0.0f, 0.5f, 0.25f}},
    {15, "MP_calcPixelHDRlumrgb", {-1, 0.5f, 0.0f, 0.5f, 0.25f}},
    {18, "MP_calcPixelHDRlinear", {-1, 0.5f, 0.0f, 0.5f, 0.25f}},
};

class SeriesMethodTest : public SettingsTest, public ::testing::WithParamInterface<SMethod> {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        MP_RegisterOperators();
        InstallEngineServices();
        MP_UI_SetParallelExposures(1);
        ASSERT_TRUE(m_dir.isValid());
        const bracket::Linear scene = bracket::LoadPhoto("chelsea.png", W, H);
        ASSERT_EQ(scene.w, W);
        static const testfiles::Rational times[3] = {{1, 250}, {1, 60}, {1, 15}};
        const float evs[3] = {-2.0f, 0.0f, 2.0f};
        for (int i = 0; i < 3; ++i) {
            const QString path = m_dir.filePath(QString("shot%1.jpg").arg(i));
            ASSERT_TRUE(bracket::WriteShot(path, bracket::Render(scene, {evs[i]}), W, H, times[i]));
            m_paths << path;
        }
    }
    void TearDown() override
    {
        SetHdrOperators(nullptr);
        SetKernelExecutor(nullptr);
        SettingsTest::TearDown();
    }
    std::unique_ptr<CExposureSeries> Build()
    {
        auto series = std::make_unique<CExposureSeries>(true);
        CImageLoader loader;
        for (const QString& p : m_paths)
            loader.AddFile(p, true);
        loader.Run();
        for (int i = 0; i < m_paths.size(); ++i) {
            FIBITMAP* b = RescaleBitmapWithMetadata(loader.m_vecBitmaps[i], -1.0f, -1, -1);
            auto* e = new CExposure;
            EXPECT_TRUE(e->InitFromBitmap(m_paths[i], b));
            EXPECT_TRUE(e->LoadFromBitmap(b, loader.m_vecLuminances[i]));
            series->AddBatchExposure(e);
        }
        series->UpdateMaster();
        series->PreProcess(nullptr);
        return series;
    }
    QTemporaryDir m_dir;
    QStringList m_paths;
    TestHost m_host;
};

} // namespace

TEST_P(SeriesMethodTest, ChosenInTheDockCalculatesAsTheDirectCall)
{
    const SMethod& m = GetParam();
    HDROperatorDockWidget* dock = MakeDock();
    auto viaDock = Build();
    auto direct = Build();
    ASSERT_EQ(viaDock->GetExposureCount(), 3);
    // Both series start from another method, so the choice is a change.
    viaDock->m_strOperatorKernel = direct->m_strOperatorKernel = QStringLiteral("MP_calcPixelHDRfocusstacklin");
    viaDock->CalcHDR(true);
    direct->CalcHDR(true);

    // The user's choice, then the main window's hand-over and recalculation.
    dock->m_pPresetComboBox->setCurrentIndex(m.preset);
    viaDock->StoreCalculationState();
    viaDock->m_strOperatorKernel = dock->getOperatorKernel();
    dock->getOperatorParameters(&viaDock->m_afOperatorParams[0][0]);
    EXPECT_TRUE(viaDock->NeedsRecalculation(false));
    EXPECT_TRUE(viaDock->CalcHDR(false));

    // The direct calculation with the method's kernel and block.
    direct->m_strOperatorKernel = QLatin1String(m.kernel);
    std::memset(direct->m_afOperatorParams, 0, sizeof(direct->m_afOperatorParams));
    for (int slot = 0; slot < 5; ++slot)
        if (m.values[slot] >= 0.0f)
            direct->m_afOperatorParams[slot][0] = m.values[slot];
    EXPECT_TRUE(direct->CalcHDR(true));

    EXPECT_EQ(viaDock->GetOperatorKernel(), QLatin1String(m.kernel));
    EXPECT_EQ(std::memcmp(viaDock->m_afOperatorParams, direct->m_afOperatorParams, sizeof(direct->m_afOperatorParams)),
              0);
    ASSERT_NE(viaDock->m_pImage, nullptr);
    EXPECT_EQ(std::memcmp(viaDock->m_pImage, direct->m_pImage, size_t(direct->m_iWidth) * direct->m_iHeight * 6), 0);
    EXPECT_EQ(std::memcmp(viaDock->m_pImagePrev, direct->m_pImagePrev,
                          size_t(direct->m_iWidthPrev) * direct->m_iHeightPrev * 6),
              0);
    // Unchanged settings: the next ordinary update calculates nothing.
    viaDock->StoreCalculationState();
    EXPECT_FALSE(viaDock->NeedsRecalculation(false));
}

INSTANTIATE_TEST_SUITE_P(Methods, SeriesMethodTest, ::testing::ValuesIn(kMethods),
                         [](const ::testing::TestParamInfo<SMethod>& info) {
                             return std::string(info.param.kernel).substr(sizeof("MP_calcPixel") - 1);
                         });
