// The series calculation: the snapshot decides whether the result is recalculated
// (engine runs counted), one or two passes by preview mode, the focus-stack sharpen,
// inactive exposures; the geometry of a series and its automatic preview size.
#include "document/exposure_series.h"

#include "doc_test_util.h"
#include "recording_executor.h"
#include "engine/core/mp_picture.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Document;

namespace {

const char* const kFocusStack = "MP_calcPixelHDRfocusstacklin";

class SeriesCalculationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        MP_UI_SetPreviewSize(1.0f);
        MP_UI_SetPreviewSizeMode(0);
        MP_UI_SetDeGhostPanorama(0);
        MP_UI_SetPanoramaMode(0);
    }

    // A series loaded from one PNG whose pixel (x, y) has red x, green y.
    std::unique_ptr<CExposureSeries> Loaded(int w, int h)
    {
        FIBITMAP* b = MakeBitmap24(w, h, [](int x, int y) {
            return RGB48{uint16_t((x & 255) << 8), uint16_t((y & 255) << 8), uint16_t(((x ^ y) & 255) << 8)};
        });
        const QString path = m_dir.filePath(QString("p%1x%2.png").arg(w).arg(h));
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, b, QFile::encodeName(path).constData(), PNG_Z_BEST_SPEED));
        FreeImage_Unload(b);
        auto series = std::make_unique<CExposureSeries>();
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series->LoadImages(items);
        return series;
    }

    QTemporaryDir m_dir;
    TestHost m_host;
};

} // namespace

TEST_F(SeriesCalculationTest, SnapshotDecidesAndEngineRunsAreCounted)
{
    MessageRecorder rec;
    RecordingExecutor exec;
    auto s = Loaded(1600, 1000);
    ASSERT_EQ(s->GetExposureCount(), 1);
    CExposure* e = s->m_vecExposures[0];
    // Loading calculated once (two passes: preview, then full size).
    EXPECT_EQ(m_host.projectChanges, 1);
    ASSERT_NE(s->m_pImage, nullptr);
    ASSERT_NE(s->m_pImagePrev, nullptr);
    EXPECT_EQ(std::memcmp(s->m_pImage, e->m_pImage, size_t(1600) * 1000 * 6), 0);
    EXPECT_EQ(std::memcmp(s->m_pImagePrev, e->m_pImagePrev, size_t(s->m_iWidthPrev) * s->m_iHeightPrev * 6), 0);
    EXPECT_EQ(m_host.previewFlags, (std::vector<bool>{true, false, false}));

    s->m_strOperatorKernel = kFocusStack;
    exec.runs.clear();
    // Unchanged inputs: no run, the result stays as it is, and the snapshot is cleared.
    s->StoreCalculationState();
    s->m_pImage[0] = RGB48{1, 2, 3};
    EXPECT_FALSE(s->CalcHDR(false));
    EXPECT_EQ(exec.runs.size(), 0u);
    EXPECT_EQ(s->m_pImage[0].r, 1);
    EXPECT_EQ(m_host.projectChanges, 1);
    // The cleared snapshot differs: the next call calculates, at preview size, then at
    // full size, and sharpens each result (a focus-stacking merge method).
    EXPECT_TRUE(s->CalcHDR(false));
    ASSERT_EQ(exec.count("MP_calcPixelSharpen"), 2);
    EXPECT_EQ(exec.runs[0].width, s->m_iWidthPrev);
    EXPECT_EQ(exec.runs[1].width, 1600);
    EXPECT_EQ(exec.runs[1].height, 1000);
    EXPECT_FLOAT_EQ(exec.runs[1].params.p[0][0], 0.25f);
    EXPECT_FLOAT_EQ(exec.runs[1].params.p[1][2], 0.2f);
    EXPECT_FLOAT_EQ(exec.runs[1].params.p[1][11], 1.0f);
    EXPECT_FLOAT_EQ(exec.runs[1].params.p[2][1], 100.0f);
    EXPECT_NE(s->m_pImage[0].r, 1);
    EXPECT_EQ(m_host.projectChanges, 2);
    EXPECT_FALSE(m_host.previewMode);

    // A changed global weight is a change; nothing changed is none; a reset clears.
    s->StoreCalculationState();
    EXPECT_FALSE(s->NeedsRecalculation(false));
    e->m_fGlobalWeight = 0.7f;
    EXPECT_TRUE(s->NeedsRecalculation(false));
    s->StoreCalculationState();
    s->m_afOperatorParams[9][255] = 1.0f;
    EXPECT_TRUE(s->NeedsRecalculation(false));
    s->StoreCalculationState();
    EXPECT_FALSE(s->NeedsRecalculation(true));
    EXPECT_TRUE(s->NeedsRecalculation(false));

    // In preview mode one pass at preview size; with force whatever the snapshot says.
    exec.runs.clear();
    m_host.previewMode = true;
    s->StoreCalculationState();
    EXPECT_TRUE(s->CalcHDR(true));
    ASSERT_EQ(exec.count("MP_calcPixelSharpen"), 1);
    EXPECT_EQ(exec.runs[0].width, s->m_iWidthPrev);
    EXPECT_TRUE(m_host.previewMode);

    // Any other merge method: the exact copy, no engine run.
    m_host.previewMode = false;
    exec.runs.clear();
    s->m_strOperatorKernel = "MP_calcPixelHDRfusion";
    std::memset(s->m_pImage, 0, size_t(1600) * 1000 * 6);
    EXPECT_TRUE(s->CalcHDR(true));
    EXPECT_TRUE(exec.runs.empty());
    EXPECT_EQ(std::memcmp(s->m_pImage, e->m_pImage, size_t(1600) * 1000 * 6), 0);

    // The completion line of the full-size pass carries the throughput.
    bool completion = false;
    for (const SMessage& m : rec.messages())
        completion |= m.strText.startsWith("HDR-Berechnung abgeschlossen (") && m.strText.endsWith("Megapixel/s)");
    EXPECT_TRUE(completion);
}

TEST_F(SeriesCalculationTest, LogLinesBelongToTheTimingLog)
{
    auto s = Loaded(640, 480);
    ASSERT_EQ(s->GetExposureCount(), 1);
    const int before = MP_UI_GetLogOutput();
    struct Case {
        int log;
        bool lines;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        MP_UI_SetLogOutput(c.log);
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(s->CalcHDR(true));
        std::fflush(stdout);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        // The rule, the resolution and both timing lines with the scratch-buffer size.
        EXPECT_EQ(out.contains("________"), c.lines) << out.toStdString();
        const QRegularExpression resolution(R"(\nResolution \(\d+,\d+\) - Megapixel: [0-9.]+ - Preview scaling: )");
        EXPECT_EQ(out.contains(resolution), c.lines) << out.toStdString();
        const QRegularExpression since(R"( ms Time since last HDR - MP_buffer_size: \d+\n)");
        const QRegularExpression time(R"( ms HDR calculation time - MP_buffer_size: \d+ \( *\d+\.\d\d Megapixel/s\)\n)");
        EXPECT_EQ(out.contains(since), c.lines) << out.toStdString();
        EXPECT_EQ(out.contains(time), c.lines) << out.toStdString();
    }
    MP_UI_SetLogOutput(before);
}

TEST_F(SeriesCalculationTest, InactiveExposuresFillNoSlot)
{
    TestHost host;
    CExposureSeries s(true);
    auto make = [](uint16_t v, float luminance) {
        auto* e = new CExposure;
        e->m_iWidth = 600;
        e->m_iHeight = 500;
        e->m_iWidthPrev = 300;
        e->m_iHeightPrev = 250;
        EXPECT_TRUE(e->AllocateBuffers());
        for (int i = 0; i < 600 * 500; ++i)
            e->m_pImage[i] = RGB48{v, v, v};
        for (int i = 0; i < 300 * 250; ++i)
            e->m_pImagePrev[i] = RGB48{v, v, v};
        e->m_fAvgLuminance = luminance;
        e->m_bExifLoaded = true;
        return e;
    };
    CExposure* a = make(1000, 0.2f);
    CExposure* b = make(40000, 0.6f);
    s.AddBatchExposure(a);
    s.AddBatchExposure(b);
    s.UpdateMaster(); // a (closer to 0.3 x 0.6 + 0.7 x 0.2)
    ASSERT_TRUE(a->m_bMaster);
    a->m_bActive = false;
    EXPECT_TRUE(s.CalcHDR(true));
    EXPECT_EQ(s.m_pImage[123].g, 40000);
    EXPECT_EQ(s.m_pImagePrev[77].g, 40000);
    // With none active nothing is merged: the result stays as it was.
    b->m_bActive = false;
    s.m_pImage[5] = RGB48{7, 7, 7};
    EXPECT_TRUE(s.CalcHDR(true));
    EXPECT_EQ(s.m_pImage[5].r, 7);
}

TEST_F(SeriesCalculationTest, PanoramaModeIsRestoredOnEveryPath)
{
    MessageRecorder rec;
    auto s = Loaded(640, 520);
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetDeGhostPanorama(1);
    s->StoreCalculationState();
    EXPECT_FALSE(s->CalcHDR(false));
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_TRUE(s->CalcHDR(false));
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_UI_GetCalculating(), 0);
}

TEST_F(SeriesCalculationTest, CropRotateMirrorFlip)
{
    MessageRecorder rec;
    auto s = Loaded(1200, 900);
    CExposure* e = s->m_vecExposures[0];
    const RGB48 corner = e->m_pImage[size_t(50) * 1200 + 100];
    EXPECT_EQ(s->Resize(100, 50, 1100, 850, true), 0);
    EXPECT_EQ(s->m_iWidth, 1000);
    EXPECT_EQ(s->m_iHeight, 800);
    EXPECT_EQ(e->m_iWidth, 1000);
    EXPECT_EQ(e->m_pImage[0].r, corner.r);
    EXPECT_EQ(e->m_pImage[0].g, corner.g);
    EXPECT_EQ(e->m_pImage[size_t(799) * 1000 + 999].r, uint16_t(((1099) & 255) << 8));
    float pw = 0, ph = 0;
    MP_UI_CalcPreviewSize(1000, 800, MP_UI_GetPreviewSize(), &pw, &ph, nullptr);
    EXPECT_EQ(s->m_iWidthPrev, int(pw));
    EXPECT_EQ(e->m_iWidthPrev, int(pw));
    EXPECT_GE(DisplayBufferCapacity(), qint64(1000) * 800);
    // The crop rebuilt the preview from the cropped picture.
    EXPECT_EQ(e->m_pImagePrev[0].g, e->m_pImage[0].g);

    const RGB48 topRight = e->m_pImage[999];
    EXPECT_EQ(s->RotateLeft(), 0);
    EXPECT_EQ(s->m_iWidth, 800);
    EXPECT_EQ(s->m_iHeight, 1000);
    EXPECT_EQ(s->m_iWidthPrev, int(ph));
    EXPECT_EQ(e->m_pImage[0].r, topRight.r); // the top right corner turns to the top left
    EXPECT_EQ(s->RotateRight(), 0);
    EXPECT_EQ(e->m_pImage[999].r, topRight.r);
    EXPECT_EQ(s->Mirror(), 0);
    EXPECT_EQ(e->m_pImage[0].r, topRight.r);
    EXPECT_EQ(s->Flip(), 0);
    EXPECT_EQ(e->m_pImage[size_t(799) * 1000].r, topRight.r);
    EXPECT_EQ(s->m_iWidth, 1000);
}

TEST_F(SeriesCalculationTest, AutomaticPreviewSizeFollowsTheViewingArea)
{
    MessageRecorder rec;
    auto s = Loaded(2000, 1500);
    CExposure* e = s->m_vecExposures[0];
    struct Case {
        int mode, areaW, areaH;
    };
    for (const Case c : {Case{1, 1000, 700}, Case{2, 1000, 700}, Case{1, 150, 900}}) {
        MP_UI_SetPreviewSize(1.0f);
        MP_UI_SetPreviewSizeMode(c.mode);
        m_host.area = QSize(c.areaW, c.areaH);
        float expected = 1.0f;
        if (c.areaW > 150 && c.areaH > 150) {
            float fw = 2000.0f, fh = 1500.0f;
            while (!(int(fw) < c.areaW - 10 && int(fh) < c.areaH - 10)) {
                fw *= 0.999f;
                fh *= 0.999f;
            }
            expected = std::clamp(float(int(fh / float(c.mode))) * float(int(fw / float(c.mode))) / 1e6f, 0.3f, 2.5f);
        }
        s->RebuildPreviews();
        EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), expected) << c.mode << " " << c.areaW;
        float pw = 0, ph = 0;
        MP_UI_CalcPreviewSize(2000, 1500, expected, &pw, &ph, nullptr);
        EXPECT_EQ(s->m_iWidthPrev, int(pw));
        EXPECT_EQ(e->m_iWidthPrev, int(pw));
        EXPECT_EQ(e->m_iHeightPrev, int(ph));
    }
    // 1000 x 700 at mode 1: 0.46 megapixels of preview, rebuilt from the picture.
    MP_UI_SetPreviewSizeMode(1);
    m_host.area = QSize(1000, 700);
    s->RebuildPreviews();
    std::vector<RGB48> expected(size_t(e->m_iWidthPrev) * e->m_iHeightPrev);
    MP_UI_zoomPreviewPicture(float(e->m_iWidthPrev), float(e->m_iHeightPrev), float(e->m_iWidthPrev), 2000, 1500, 0, 0,
                             2000, 1500, reinterpret_cast<const uint16_t*>(e->m_pImage),
                             reinterpret_cast<uint16_t*>(expected.data()));
    EXPECT_EQ(std::memcmp(expected.data(), e->m_pImagePrev, expected.size() * 6), 0);
}
