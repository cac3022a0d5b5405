// A bracketed series of a real photo through the public series calls with the engine's
// operators: loading, preparation, alignment, deghosting and the calculation of the
// result at preview and full size.
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/image_loader.h"

#include "bracket_util.h"
#include "doc_test_util.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/mp_operators.h"

#include <memory>

using namespace Document;

namespace {

constexpr int W = 1200, H = 800;

class BracketedSeriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_RegisterOperators();
        InstallEngineServices();
        MP_UI_SetParallelExposures(1);
        ASSERT_TRUE(m_dir.isValid());
        m_scene = bracket::LoadPhoto("coffee.png", W, H);
        ASSERT_EQ(m_scene.w, W);
    }
    void TearDown() override
    {
        SetHdrOperators(nullptr);
        SetKernelExecutor(nullptr);
        SetRawDevelopmentSettings(SRawDevelopmentSettings());
    }

    // Writes the shots as JPEG files with exposure times 1/250, 1/60, 1/15 (darkest
    // first) and returns their paths in the order given.
    QStringList WriteShots(const std::vector<bracket::Shot>& shots)
    {
        static const testfiles::Rational times[3] = {{1, 250}, {1, 60}, {1, 15}};
        QStringList paths;
        for (size_t i = 0; i < shots.size(); ++i) {
            const std::vector<RGB48> picture = bracket::Render(m_scene, shots[i]);
            const QString path = m_dir.filePath(QString("shot%1.jpg").arg(i));
            EXPECT_TRUE(bracket::WriteShot(path, picture, W, H, times[i]));
            paths << path;
        }
        return paths;
    }

    // The batch preview series (the one series kind that holds several exposures):
    // files loaded by the loader threads, each made an exposure, added, the master
    // chosen, then the pre-processing and the calculation.
    std::unique_ptr<CExposureSeries> Build(const QStringList& paths)
    {
        auto series = std::make_unique<CExposureSeries>(true);
        CImageLoader loader;
        for (const QString& p : paths)
            loader.AddFile(p, true);
        loader.Run();
        for (int i = 0; i < paths.size(); ++i) {
            FIBITMAP* b = RescaleBitmapWithMetadata(loader.m_vecBitmaps[i], -1.0f, -1, -1);
            auto* e = new CExposure;
            EXPECT_TRUE(e->InitFromBitmap(paths[i], b));
            EXPECT_TRUE(e->LoadFromBitmap(b, loader.m_vecLuminances[i]));
            series->AddBatchExposure(e);
        }
        series->UpdateMaster();
        series->PreProcess(nullptr);
        EXPECT_TRUE(series->CalcHDR(true));
        return series;
    }

    // Largest residual shift of an exposure against the result over five tiles.
    static int WorstShift(const CExposureSeries& s, const CExposure* e)
    {
        const auto result = bracket::Luminance(s.m_pImage, s.m_iWidth, s.m_iHeight);
        const auto other = bracket::Luminance(e->m_pImage, e->m_iWidth, e->m_iHeight);
        const int t = 128, w = s.m_iWidth, h = s.m_iHeight;
        const int xs[5] = {80, w - 80 - t, 80, w - 80 - t, (w - t) / 2};
        const int ys[5] = {80, 80, h - 80 - t, h - 80 - t, (h - t) / 2};
        int worst = 0;
        for (int k = 0; k < 5; ++k)
            worst = std::max(worst, bracket::ResidualShift(result, other, w, xs[k], ys[k], t, 12));
        return worst;
    }

    QTemporaryDir m_dir;
    bracket::Linear m_scene;
    TestHost m_host;
};

} // namespace

// Both off: the calculation is the series merge (the master's picture copied at each
// size), the master is the middle exposure, untouched by the pipeline, and the other
// exposures keep their shifts.
TEST_F(BracketedSeriesTest, WithoutAlignmentTheResultIsTheMastersPicture)
{
    MessageRecorder rec;
    const QStringList paths =
        WriteShots({{-2.0f, 5.0f, -3.0f, 0.0f}, {0.0f}, {2.0f, -4.0f, 6.0f, 0.4f}});
    auto s = Build(paths);
    ASSERT_EQ(s->GetExposureCount(), 3);
    // Sorted by luminance, which follows the exposure times written into the files.
    float previous = 0.0f;
    for (CExposure* e : s->m_vecExposures) {
        e->GetExif();
        EXPECT_GT(e->m_fExposureTime, previous);
        previous = e->m_fExposureTime;
    }
    CExposure* master = s->m_pMaster;
    ASSERT_EQ(master, s->m_vecExposures[1]);
    EXPECT_EQ(master->GetFileName(), "shot1.jpg");
    // The master is the file's picture as FreeImage decodes it.
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(paths[1]).constData(), JPEG_ACCURATE);
    std::vector<RGB48> decoded(size_t(W) * H);
    ASSERT_TRUE(FiBitmapToRGB48(b, decoded.data(), false));
    FreeImage_Unload(b);
    EXPECT_EQ(std::memcmp(master->m_pImage, decoded.data(), decoded.size() * 6), 0);
    // Full size and preview size both hold the master's pictures.
    EXPECT_EQ(std::memcmp(s->m_pImage, master->m_pImage, size_t(W) * H * 6), 0);
    ASSERT_NE(s->m_pImagePrev, nullptr);
    EXPECT_EQ(std::memcmp(s->m_pImagePrev, master->m_pImagePrev, size_t(s->m_iWidthPrev) * s->m_iHeightPrev * 6), 0);
    // The shifts are still there: the dark shot by 5 pixels, the bright one by 4 to 6
    // and more in the corners.
    EXPECT_GE(WorstShift(*s, s->m_vecExposures[0]), 4);
    EXPECT_GE(WorstShift(*s, s->m_vecExposures[2]), 5);
    EXPECT_TRUE(rec.withSeverity(2).empty());
}

TEST_F(BracketedSeriesTest, AlignmentLinesTheExposuresUpWithTheResult)
{
    MessageRecorder rec;
    SRawDevelopmentSettings set;
    set.bAlignment = true;
    set.bAlignDisplacement = true;
    set.bAlignRotate = true;
    set.bAlignGenetic = true; // several passes: the turn is found once the shift is gone
    set.fAlignSearchRadius = 0.5f;
    set.fAlignPrecision = 0.5f;
    SetRawDevelopmentSettings(set);
    const QStringList paths =
        WriteShots({{-2.0f, 5.0f, -3.0f, 0.0f}, {0.0f}, {2.0f, -4.0f, 6.0f, 0.4f}});
    auto s = Build(paths);
    ASSERT_EQ(s->GetExposureCount(), 3);
    ASSERT_EQ(s->m_pMaster, s->m_vecExposures[1]);
    // Measured residual shift against the merged result at five places.
    EXPECT_LE(WorstShift(*s, s->m_vecExposures[0]), 1);
    EXPECT_LE(WorstShift(*s, s->m_vecExposures[2]), 1);
    // The master came back exactly (its temporary re-exposure leaves no trace) and the
    // result is its picture.
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(paths[1]).constData(), JPEG_ACCURATE);
    std::vector<RGB48> decoded(size_t(W) * H);
    ASSERT_TRUE(FiBitmapToRGB48(b, decoded.data(), false));
    FreeImage_Unload(b);
    EXPECT_EQ(std::memcmp(s->m_pMaster->m_pImage, decoded.data(), decoded.size() * 6), 0);
    EXPECT_EQ(std::memcmp(s->m_pImage, decoded.data(), decoded.size() * 6), 0);
    // The previews were rebuilt from the aligned pictures.
    for (CExposure* e : s->m_vecExposures) {
        std::vector<RGB48> preview(size_t(e->m_iWidthPrev) * e->m_iHeightPrev);
        MP_UI_zoomPreviewPicture(float(e->m_iWidthPrev), float(e->m_iHeightPrev), float(e->m_iWidthPrev), float(W),
                                 float(H), 0, 0, float(W), float(H), reinterpret_cast<const uint16_t*>(e->m_pImage),
                                 reinterpret_cast<uint16_t*>(preview.data()));
        EXPECT_EQ(std::memcmp(preview.data(), e->m_pImagePrev, preview.size() * 6), 0) << e->GetFileName().toStdString();
    }
    EXPECT_TRUE(rec.contains("shot0.jpg wurde erfolgreich ausgerichtet"));
    EXPECT_TRUE(rec.contains("shot2.jpg wurde erfolgreich ausgerichtet"));
}

TEST_F(BracketedSeriesTest, DeghostingMarksTheMovingObjectSoNoDoubleImageRemains)
{
    MessageRecorder rec;
    SRawDevelopmentSettings set;
    set.bDeGhost = true;
    set.fDeGhost = 0.5f;
    SetRawDevelopmentSettings(set);
    // A checkered square walks from left to right across the table.
    const int y = 650, xs[3] = {250, 600, 950};
    const QStringList paths = WriteShots({{-2.0f, 0, 0, 0, xs[0], y}, {0.0f, 0, 0, 0, xs[1], y},
                                          {2.0f, 0, 0, 0, xs[2], y}});
    auto s = Build(paths);
    ASSERT_EQ(s->GetExposureCount(), 3);
    ASSERT_EQ(s->m_pMaster, s->m_vecExposures[1]);
    // Mean manual weight over the object's square at its own place and at the master's.
    auto meanWeight = [&](const CExposure* e, int cx, int cy) {
        double sum = 0.0;
        for (int yy = cy - 24; yy < cy + 24; ++yy)
            for (int xx = cx - 24; xx < cx + 24; ++xx)
                sum += e->m_pManualWeightMap[size_t(yy) * W + xx];
        return sum / (48.0 * 48.0);
    };
    for (int k : {0, 2}) {
        const CExposure* e = s->m_vecExposures[k];
        // Where the object stands in this exposure and where it stands in the master,
        // the exposure is weighted down strongly; far from both, hardly at all.
        EXPECT_LT(meanWeight(e, xs[k], y), -8000.0) << k;
        EXPECT_LT(meanWeight(e, xs[1], y), -8000.0) << k;
        EXPECT_GT(meanWeight(e, xs[k], 150), -2000.0) << k;
    }
    // The master is the reference and keeps its weights.
    EXPECT_EQ(meanWeight(s->m_pMaster, xs[1], y), 0.0);
    // One object in the result: at the master's place the checkered square, at the
    // other two places the table as the master shows it.
    const CExposure* m = s->m_pMaster;
    for (int k = 0; k < 3; ++k) {
        const size_t i = size_t(y) * W + xs[k] + 4;
        EXPECT_EQ(s->m_pImage[i].g, m->m_pImage[i].g);
    }
    int light = 0, dark = 0;
    for (int yy = y - 20; yy < y + 20; ++yy)
        for (int xx = xs[1] - 20; xx < xs[1] + 20; ++xx) {
            const int g = s->m_pImage[size_t(yy) * W + xx].g;
            light += g > 50000;
            dark += g < 9000;
        }
    EXPECT_GT(light, 500);
    EXPECT_GT(dark, 500);
    for (int k : {0, 2}) {
        int checks = 0;
        for (int yy = y - 20; yy < y + 20; ++yy)
            for (int xx = xs[k] - 20; xx < xs[k] + 20; ++xx)
                checks += s->m_pImage[size_t(yy) * W + xx].g > 50000;
        EXPECT_LT(checks, 100) << k;
    }
}
