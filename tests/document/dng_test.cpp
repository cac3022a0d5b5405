// A DNG written by the test (a Bayer mosaic with the colour-filter tags) loads through
// the image library's RAW reader, passes the RAW development settings and the RAW
// adjustment chain, and becomes the exposure of a series.
#include "document/exposure_series.h"
#include "document/image_loader.h"
#include "document/raw_adjust.h"

#include "doc_test_util.h"
#include "recording_executor.h"
#include "test_files.h"

#include <QFile>

namespace {

// An uncompressed 16-bit RGGB mosaic of w x h: red rises to the right, green to the
// bottom, blue is constant.
QByteArray BayerDng(int w, int h)
{
    using namespace testfiles;
    QByteArray pixels;
    pixels.reserve(w * h * 2);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const quint16 r = quint16(65535.0 * x / w), g = quint16(65535.0 * y / h), b = 30000;
            const quint16 v = (y & 1) == 0 ? ((x & 1) == 0 ? r : g) : ((x & 1) == 0 ? g : b);
            char le[2];
            qToLittleEndian<quint16>(v, le);
            pixels.append(le, 2);
        }
    }
    return BayerDngFile(w, h, pixels);
}

} // namespace

TEST(RawFiles, DngBecomesAnExposureThroughTheRawSettingsAndChain)
{
    TestHost host;
    MessageRecorder rec;
    QTemporaryDir dir;
    const QString path = dir.filePath("mosaic.dng");
    ASSERT_TRUE(testfiles::WriteFile(path, BayerDng(640, 520)));
    // The image library takes it for a camera RAW file by its content.
    EXPECT_EQ(FreeImage_GetFileType(QFile::encodeName(path).constData(), 0), FIF_RAW);

    RecordingExecutor exec;
    Document::SRawDevelopmentSettings set;
    set.bWhiteBalance = true;
    set.bColorspace = true;
    set.iColorspace = 2;
    Document::SetRawDevelopmentSettings(set);
    CExposureSeries series;
    VecSExp items{SExp{path, nullptr, -1.0f}};
    series.LoadImages(items);
    Document::SetRawDevelopmentSettings(Document::SRawDevelopmentSettings());
    ASSERT_EQ(series.GetExposureCount(), 1);
    CExposure* e = series.m_vecExposures[0];
    EXPECT_EQ(e->m_iWidth, 640);
    EXPECT_EQ(e->m_iHeight, 520);
    // The developed picture: red rises to the right, green towards the bottom.
    const RGB48* p = e->m_pImage;
    EXPECT_GT(p[size_t(260) * 640 + 600].r, p[size_t(260) * 640 + 40].r + 10000);
    EXPECT_GT(p[size_t(480) * 640 + 320].g, p[size_t(40) * 640 + 320].g + 10000);
    // The luminance of the file's RAW preview was matched (both sizes re-exposed), then
    // the RAW development settings ran their pass (white balance and ProPhoto).
    ASSERT_EQ(exec.names(), (std::vector<std::string>{"MP_calcPixelReExposePicture", "MP_calcPixelReExposePicture",
                                                      "MP_calcPixelCombinedPrePass"}));
    EXPECT_FLOAT_EQ(exec.runs[2].params.p[4][0], 1.345943f);
    EXPECT_EQ(exec.runs[2].width, 640);

    // The RAW adjustment chain develops it further and the preview follows.
    exec.runs.clear();
    SRawModuleParams params = SRawModuleParams::Neutral();
    *params.GetParam(eCOLOR_INTENSITY) = 0.7f;
    *params.GetParam(eEXPOSE_CONTRAST) = 0.6f;
    series.RAWAdjust(params);
    EXPECT_EQ(exec.names(), (std::vector<std::string>{"MP_calcPixelBasicTools", "MP_calcPixelColorIntensity"}));
    for (const KernelRun& r : exec.runs)
        EXPECT_EQ(r.stage, 22);
    EXPECT_TRUE(rec.withSeverity(2).empty());
}

// A loader that runs ahead of the work (the batch decodes the next job's files while
// the current job may set other luminance weights) measures the RAW preview with the
// weights in force when the work takes the file, exactly as a loader started then.
TEST(RawFiles, ALoaderRunningAheadMeasuresThePreviewWithTheWeightsOfTheTakingMoment)
{
    TestHost host;
    QTemporaryDir dir;
    const QString path = dir.filePath("mosaic.dng");
    ASSERT_TRUE(testfiles::WriteFile(path, BayerDng(320, 260)));
    float r0, g0, b0;
    MP_UI_GetLuminanceWeights(&r0, &g0, &b0);

    auto measure = [&](bool defer, float weightsWhileLoading, float weightsAfter) {
        MP_UI_SetLuminanceWeights(weightsWhileLoading, weightsWhileLoading, 1.0f - 2.0f * weightsWhileLoading);
        CLoadThread thread(path, true);
        thread.m_bDeferLuminance = defer;
        thread.start();
        thread.wait();
        MP_UI_SetLuminanceWeights(weightsAfter, weightsAfter, 1.0f - 2.0f * weightsAfter);
        thread.MeasureDeferredLuminance();
        if (thread.m_pBitmap)
            FreeImage_Unload(thread.m_pBitmap);
        return thread.m_fLuminance;
    };
    const float atTaking = measure(false, 0.45f, 0.45f);
    const float other = measure(false, 0.05f, 0.05f);
    ASSERT_GE(atTaking, 0.0f);
    ASSERT_NE(atTaking, other); // the weights matter for this picture
    EXPECT_EQ(measure(true, 0.05f, 0.45f), atTaking);
    EXPECT_EQ(measure(false, 0.05f, 0.45f), other); // a loader measuring at once keeps its moment's weights
    MP_UI_SetLuminanceWeights(r0, g0, b0);
}
