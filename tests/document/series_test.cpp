// The exposure series: adding and refusing images, the master, global weights, the
// accessors, the program-wide pointer and the project registry.
#include "document/exposure_series.h"

#include "doc_test_util.h"
#include "fake_hdr.h"

#include <memory>

namespace {

// An exposure with a grey preview of the given 8-bit level and an average luminance.
CExposure* MakeExposure(float luminance, bool synthetic = false)
{
    auto* e = new CExposure;
    e->m_iWidth = 16;
    e->m_iHeight = 16;
    e->m_iWidthPrev = 8;
    e->m_iHeightPrev = 8;
    EXPECT_TRUE(e->AllocateBuffers());
    const uint16_t v = uint16_t(luminance * 65535.0f);
    for (int i = 0; i < 64; ++i)
        e->m_pImagePrev[i] = RGB48{v, v, v};
    e->m_fAvgLuminance = luminance;
    e->m_bSynthetic = synthetic;
    e->m_bExifLoaded = true; // no file behind these
    return e;
}

class RecordingProject : public IProject {
public:
    explicit RecordingProject(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
    void SaveProject(QSettings*, const QString&) override { m_log->push_back(m_id); }
    void LoadProject(QSettings*, const QString&) override
    {
        m_log->push_back(IProject::s_bLoading ? 100 + m_id : -1);
    }
    std::vector<int>* m_log;
    int m_id;
};

} // namespace

TEST(Series, FirstImageSizeRules)
{
    TestHost host;
    {
        MessageRecorder rec;
        CExposureSeries series;
        SExp item{"/p/small.png", MakeGrey24(499, 1000, 100), -1.0f};
        EXPECT_FALSE(series.AddImage(item)); // refused; the series is not full
        EXPECT_EQ(series.GetExposureCount(), 0);
        EXPECT_EQ(item.pBitmap, nullptr); // released by the series
        EXPECT_TRUE(rec.contains("Die geladene Bilddatei hat eine zu geringe Auflösung.: small.png"));
        EXPECT_EQ(series.m_iWidth, -1);
    }
    {
        MessageRecorder rec;
        CExposureSeries series;
        SExp item{"/p/ok.png", MakeGrey24(500, 500, 100), -1.0f};
        EXPECT_TRUE(series.AddImage(item)); // full after the first image
        ASSERT_EQ(series.GetExposureCount(), 1);
        EXPECT_EQ(series.m_iWidth, 500);
        EXPECT_EQ(series.m_iWidthPrev, series.m_vecExposures[0]->m_iWidthPrev);
        EXPECT_NEAR(series.m_vecExposures[0]->m_fAvgLuminance, 100.0f / 256.0f, 0.01f);
        EXPECT_EQ(series.GetExposureFileName(5), "ok.png"); // index clamped

        // A second image: the series is full, the bitmap stays with the caller.
        FIBITMAP* second = MakeGrey24(500, 500, 10);
        SExp more{"/p/more.png", second, -1.0f};
        EXPECT_TRUE(series.AddImage(more));
        EXPECT_EQ(more.pBitmap, second);
        FreeImage_Unload(second);
        EXPECT_EQ(series.GetExposureCount(), 1);
        const auto warnings = rec.withSeverity(1);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].strText, "Die maximale Anzahl ladbarer Bilddateien ist erreicht.");
        EXPECT_EQ(warnings[0].iStage, 0);
        EXPECT_TRUE(rec.withSeverity(2).empty());
    }
}

TEST(Series, UpdateMasterChoosesByLuminance)
{
    TestHost host;
    CExposureSeries series(true);
    series.m_vecExposures = {MakeExposure(0.95f)};
    series.UpdateMaster(); // out of range: base 0.25, still the master
    EXPECT_EQ(series.m_pMaster, series.m_vecExposures[0]);
    EXPECT_TRUE(series.m_vecExposures[0]->m_bMaster);

    CExposureSeries two(true);
    CExposure* dark = MakeExposure(0.2f);
    CExposure* bright = MakeExposure(0.6f);
    CExposure* synthetic = MakeExposure(0.3f, true);
    two.m_vecExposures = {bright, synthetic, dark};
    two.UpdateMaster(); // base 0.3 * 0.6 + 0.7 * 0.2 = 0.32: 0.2 is closer
    EXPECT_EQ(two.m_pMaster, dark);
    EXPECT_TRUE(dark->m_bMaster);
    EXPECT_FALSE(bright->m_bMaster);
    EXPECT_FALSE(synthetic->m_bMaster);

    // The new master rebuilt the synthetic exposure from its full picture (black here,
    // no kernel runs without an executor), so its luminance is now 0.
    EXPECT_TRUE(synthetic->m_bSynthetic);
    EXPECT_FLOAT_EQ(synthetic->m_fAvgLuminance, 0.0f);
    // Sorting orders ascending.
    two.SortByLuminance();
    EXPECT_EQ(two.m_vecExposures[0], synthetic);
    EXPECT_EQ(two.m_vecExposures[1], dark);
    EXPECT_EQ(two.m_vecExposures[2], bright);
    two.SwapExposures(1, 1);
    EXPECT_EQ(two.m_vecExposures[1], dark);
    two.SwapExposures(0, 2);
    EXPECT_EQ(two.m_vecExposures[0], bright);
}

TEST(Series, RemovingTheMaster)
{
    TestHost host;
    CExposureSeries series(true);
    CExposure* a = MakeExposure(0.2f);
    CExposure* b = MakeExposure(0.6f);
    series.m_vecExposures = {a, b};
    series.UpdateMaster();
    ASSERT_EQ(series.m_pMaster, a);
    series.RemoveExposure(a, true, false); // the master stays without force
    EXPECT_EQ(series.GetExposureCount(), 2);
    // Forced: the master goes and the next choice never touches it.
    series.RemoveExposure(a, true, true);
    ASSERT_EQ(series.GetExposureCount(), 1);
    EXPECT_EQ(series.m_pMaster, b);
    EXPECT_TRUE(b->m_bMaster);
    series.RemoveExposure(b, true, true);
    EXPECT_EQ(series.GetExposureCount(), 0);
    EXPECT_EQ(series.m_pMaster, nullptr);
}

TEST(Series, GlobalWeightPresets)
{
    TestHost host;
    CExposureSeries series(true);
    CExposure* e = MakeExposure(0.25f);
    series.m_vecExposures = {e};
    series.UpdateMaster();
    e->m_fGlobalWeight = 0.123f;
    series.CalcGlobalWeights(0);
    series.CalcGlobalWeights(8);
    EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 0.123f);
    series.CalcGlobalWeights(5);
    EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 1.0f);
    series.CalcGlobalWeights(1);
    EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 0.5f);
    const float l = MP_UI_GetAverageLuminance(8.0f, 8.0f, reinterpret_cast<const uint16_t*>(e->m_pImagePrev));
    series.CalcGlobalWeights(2);
    EXPECT_NEAR(e->m_fGlobalWeight, std::sqrt(2.0f * (0.6f - std::fabs(0.4f - l))), 1e-6);
    series.CalcGlobalWeights(6);
    EXPECT_NEAR(e->m_fGlobalWeight, std::sqrt(l), 1e-6);
    series.CalcGlobalWeights(7);
    EXPECT_NEAR(e->m_fGlobalWeight, std::sqrt(1.0f - l), 1e-6);
    // Without the threshold-bitmap operators presets 3 and 4 change nothing.
    e->m_fGlobalWeight = 0.3f;
    series.CalcGlobalWeights(3);
    series.CalcGlobalWeights(4);
    EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 0.3f);

    // A lone exposure that is not the master keeps full weight.
    e->m_bMaster = false;
    series.CalcGlobalWeights(5);
    EXPECT_FLOAT_EQ(e->m_fGlobalWeight, 1.0f);
    CExposureSeries three(true);
    three.m_vecExposures = {MakeExposure(0.2f), MakeExposure(0.4f), MakeExposure(0.6f)};
    three.UpdateMaster();
    three.CalcGlobalWeights(5);
    for (CExposure* x : three.m_vecExposures)
        EXPECT_FLOAT_EQ(x->m_fGlobalWeight, x->m_bMaster ? 1.0f : 0.5f);
}

TEST(Series, CongruenceWeightsFromTheThresholdBitmaps)
{
    TestHost host;
    FakeHdr hdr;
    hdr.match = 0.8f;
    CExposureSeries series(true);
    CExposure* master = MakeExposure(0.3f);
    CExposure* other = MakeExposure(0.9f);
    CExposure* synthetic = MakeExposure(0.5f, true);
    series.m_vecExposures = {master, other, synthetic};
    series.m_iWidthPrev = 8; // the scratch bitmaps take the series' preview size
    series.m_iHeightPrev = 8;
    series.UpdateMaster();
    ASSERT_TRUE(master->m_bMaster);
    series.CalcGlobalWeights(3);
    EXPECT_FLOAT_EQ(master->m_fGlobalWeight, 1.0f);
    EXPECT_FLOAT_EQ(synthetic->m_fGlobalWeight, 1.0f);
    EXPECT_NEAR(other->m_fGlobalWeight, 0.64f, 1e-6);
    series.CalcGlobalWeights(4);
    const float l = MP_UI_GetAverageLuminance(8.0f, 8.0f, reinterpret_cast<const uint16_t*>(other->m_pImagePrev));
    EXPECT_NEAR(other->m_fGlobalWeight, 0.64f * (0.5f + 0.5f * std::pow(2.0f * std::fabs(0.5f - l), 0.25f)), 1e-5);
    EXPECT_FLOAT_EQ(master->m_fGlobalWeight, 1.0f);
}

TEST(Series, ClearManualWeightMapsAndAccessors)
{
    TestHost host;
    CExposureSeries series(true);
    CExposure* e = MakeExposure(0.5f);
    series.AddBatchExposure(e);
    EXPECT_EQ(series.m_iWidth, 16);
    e->m_pManualWeightMap[17] = 5;
    e->m_pManualWeightMapPrev[3] = -5;
    series.ClearManualWeightMaps();
    EXPECT_EQ(e->m_pManualWeightMap[17], 0);
    EXPECT_EQ(e->m_pManualWeightMapPrev[3], 0);
    EXPECT_EQ(series.GetExposureImage(0), e->m_pImage);
    host.previewMode = true;
    EXPECT_EQ(series.GetExposureImage(-3), e->m_pImagePrev);
    EXPECT_EQ(series.GetExposureManualWeightMap(0), e->m_pManualWeightMapPrev);
    e->m_bActive = false;
    EXPECT_EQ(series.GetActiveExposureCount(), 0);
    // Batch series keep at most three exposures.
    series.AddBatchExposure(MakeExposure(0.1f));
    series.AddBatchExposure(MakeExposure(0.9f));
    CExposure* fourth = MakeExposure(0.3f);
    series.AddBatchExposure(fourth);
    EXPECT_EQ(series.GetExposureCount(), 3);
    EXPECT_FLOAT_EQ(series.m_vecExposures[0]->m_fAvgLuminance, 0.1f); // sorted
    delete fourth;
}

TEST(Series, LuminanceWeightsFromTheMasterOrTheOptions)
{
    TestHost host;
    CExposureSeries series(true);
    CExposure* e = MakeExposure(0.5f);
    for (int i = 0; i < 256; ++i)
        e->m_pImage[i] = RGB48{60000, 30000, 10000};
    series.m_vecExposures = {e};
    series.UpdateMaster();
    float r0 = 0, g0 = 0, b0 = 0;
    MP_UI_GetLuminanceWeights(&r0, &g0, &b0);
    series.CreateLuminanceRGBFromMaster(); // options switch off: the options' sliders
    EXPECT_EQ(host.luminanceWeightsApplied, 1);
    host.luminanceAuto = true;
    series.CreateLuminanceRGBFromMaster(); // measured from the master's picture
    EXPECT_EQ(host.luminanceWeightsApplied, 1);
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_NEAR(r + g + b, 1.0f, 1e-4);
    EXPECT_GT(r, b); // the red channel carries most of this picture
    MP_UI_SetLuminanceWeights(r0, g0, b0);
}

TEST(Series, ProgramPointerSurvivesASecondSeries)
{
    TestHost host;
    auto first = std::make_unique<CExposureSeries>();
    EXPECT_EQ(g_pExposureSeries, first.get());
    {
        // A batch series neither takes the pointer nor clears it.
        CExposureSeries batch(true);
        EXPECT_EQ(g_pExposureSeries, first.get());
        EXPECT_FALSE(batch.IsRegistered());
    }
    EXPECT_EQ(g_pExposureSeries, first.get());
    auto second = std::make_unique<CExposureSeries>();
    EXPECT_EQ(g_pExposureSeries, second.get());
    first.reset(); // the older series ends: the current one stays
    EXPECT_EQ(g_pExposureSeries, second.get());
    EXPECT_TRUE(second->IsRegistered());
    second.reset();
    EXPECT_EQ(g_pExposureSeries, nullptr);
}

TEST(Series, ReleaseLoadReserveCountsHolders)
{
    CExposureSeries series(true);
    series.ReleaseLoadReserve(); // no holder: nothing
    EXPECT_EQ(series.m_iLoadReserveUsers, 0u);
    series.m_pLoadReserve = std::malloc(16);
    series.m_iLoadReserveUsers = 2;
    series.ReleaseLoadReserve();
    EXPECT_NE(series.m_pLoadReserve, nullptr);
    series.ReleaseLoadReserve();
    EXPECT_EQ(series.m_pLoadReserve, nullptr);
}

TEST(ProjectRegistry, SlotsBroadcastOrderAndLoadingFlag)
{
    std::vector<int> log;
    std::vector<std::unique_ptr<RecordingProject>> objects;
    for (int i = 0; i < 9; ++i)
        objects.push_back(std::make_unique<RecordingProject>(&log, i));
    EXPECT_FALSE(objects[8]->IsRegistered()); // the ninth finds no slot
    IProject::SaveAll(nullptr, QString());
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    objects[2].reset();
    auto late = std::make_unique<RecordingProject>(&log, 42); // takes the freed slot 2
    EXPECT_TRUE(late->IsRegistered());
    log.clear();
    EXPECT_FALSE(IProject::s_bLoading);
    IProject::LoadAll(nullptr, QString());
    EXPECT_FALSE(IProject::s_bLoading);
    EXPECT_EQ(log, (std::vector<int>{100, 101, 142, 103, 104, 105, 106, 107}));

    // Destroying an unregistered object changes nothing.
    objects[8].reset();
    log.clear();
    IProject::SaveAll(nullptr, QString());
    EXPECT_EQ(log.size(), 8u);
    objects.clear();
    late.reset();
    log.clear();
    IProject::LoadAll(nullptr, QString());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(IProject::s_bLoading);
}
