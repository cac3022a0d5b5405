// Opening a photo through the program's own command, down to the first picture in
// the view: every picture the road makes (the 16-bit exposure, its preview, the
// luminance weights and average, the merged series and the chain's result) is
// pinned by a fingerprint, so a faster road has to give the same pictures, sample
// for sample, whatever the number of engine threads.
#include "tests/app/main_road.h"

#include "document/exposure_series.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

namespace {

uint64_t fingerprint(const void* data, size_t bytes)
{
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint32_t bitsOf(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, sizeof(u));
    return u;
}

// A photo at a size no band or block divides evenly, written as a camera JPEG.
QString writeOddPhoto(const QString& path, const char* photo, int width, int height)
{
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/" + photo).constData(), 0);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(source);
    FIBITMAP* big = FreeImage_Rescale(rgb, width, height, FILTER_CATMULLROM);
    const bool ok = FreeImage_Save(FIF_JPEG, big, QFile::encodeName(path).constData(), 92);
    FreeImage_Unload(big);
    FreeImage_Unload(rgb);
    FreeImage_Unload(source);
    return ok ? path : QString();
}

struct SOpenedPrints {
    int width = 0, height = 0, previewWidth = 0, previewHeight = 0;
    uint64_t exposure = 0, exposurePreview = 0, merged = 0, mergedPreview = 0, result = 0;
    uint32_t average = 0, weightR = 0, weightG = 0, weightB = 0;
    QSize resultSize;
};

SOpenedPrints openAndPrint(HDRMainWindow& window, const QString& photo)
{
    SOpenedPrints p;
    window.receiveMessage(photo);
    CExposureSeries* series = window.m_pExposureSeries;
    EXPECT_NE(series, nullptr);
    if (!series || series->GetExposureCount() != 1)
        return p;
    const CExposure* e = series->m_vecExposures[0];
    p.width = e->m_iWidth;
    p.height = e->m_iHeight;
    p.previewWidth = e->m_iWidthPrev;
    p.previewHeight = e->m_iHeightPrev;
    if (e->m_pImage)
        p.exposure = fingerprint(e->m_pImage, size_t(e->m_iWidth) * e->m_iHeight * 6);
    if (e->m_pImagePrev)
        p.exposurePreview = fingerprint(e->m_pImagePrev, size_t(e->m_iWidthPrev) * e->m_iHeightPrev * 6);
    if (series->m_pImage)
        p.merged = fingerprint(series->m_pImage, size_t(series->m_iWidth) * series->m_iHeight * 6);
    if (series->m_pImagePrev)
        p.mergedPreview = fingerprint(series->m_pImagePrev, size_t(series->m_iWidthPrev) * series->m_iHeightPrev * 6);
    p.average = bitsOf(e->m_fAvgLuminance);
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    p.weightR = bitsOf(r);
    p.weightG = bitsOf(g);
    p.weightB = bitsOf(b);
    p.resultSize = CPostProcessing::GetResultSize();
    if (RGB48* result = CPostProcessing::GetResultBuffer())
        p.result = fingerprint(result, size_t(p.resultSize.width()) * p.resultSize.height() * 6);
    return p;
}

class OpenRoadTest : public ProgramWindowFixture, public ::testing::WithParamInterface<int> {
protected:
    OpenRoadTest() : ProgramWindowFixture(GetParam()) {}
};

} // namespace

TEST_P(OpenRoadTest, FirstPictureIsTheSameSampleForSample)
{
    QTemporaryDir dir;
    // The luminance weights are summed in one band a thread, so they and the chain's
    // result (which uses them) are pinned for each thread count.
    struct SThreaded {
        uint64_t result;
        uint32_t weightR, weightG, weightB;
    };
    struct SCase {
        QString path;
        int width, height, previewWidth, previewHeight;
        uint64_t exposure, exposurePreview, merged, mergedPreview;
        uint32_t average;
        SThreaded oneThread, eightThreads;
    };
    const SCase cases[] = {
        // A camera photo with its EXIF block, larger than the preview.
        {writeCameraJpeg(dir.path() + "/camera.jpg", "astronaut.png", 1, 2), 1024, 1024, 999, 999,
         0xe7f8ab8ed7d69413ull, 0x7b88a0ef137c7324ull, 0xb79bfe6cd81d0383ull, 0x7b88a0ef137c7324ull, 0x3ef60833u,
         {0x93f16f54f838a861ull, 0x3f09ebf8u, 0x3e85ee62u, 0x3e4c735cu},
         {0xca6bf91b3db59e97ull, 0x3f09fbbfu, 0x3e85de5du, 0x3e4c5447u}},
        // Odd sizes: the last band and the last preview block are partial.
        {writeOddPhoto(dir.path() + "/odd.jpg", "coffee.png", 2501, 1667), 2501, 1667, 1223, 815,
         0xc39458c67119290cull, 0x64ebe55dda63285cull, 0x2506c7807bdcae1bull, 0x64ebe55dda63285cull, 0x3eecf27eu,
         {0xd228a6c03ece90c7ull, 0x3f09f4d8u, 0x3e96e860u, 0x3e2a5be4u},
         {0x2626e1388205611bull, 0x3f09f41au, 0x3e96e961u, 0x3e2a5cd9u}},
        // Below the smallest size a picture is scaled up to; the preview is the
        // picture itself.
        {writeOddPhoto(dir.path() + "/small.jpg", "chelsea.png", 601, 443), 678, 500, 678, 500,
         0x863ae8ab15e20e1bull, 0x863ae8ab15e20e1bull, 0xc7e72fc386701b43ull, 0x863ae8ab15e20e1bull, 0x3ef7aee5u,
         {0xff2f7d8841112dd7ull, 0x3efd3f8du, 0x3e9ca0f3u, 0x3e4c3f03u},
         {0xa4aff166229af581ull, 0x3efd330du, 0x3e9ca2f2u, 0x3e4c5404u}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_FALSE(c.path.isEmpty());
        // Twice in one window: the second open reuses the blocks the first one gave
        // back when the project was dropped.
        HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const SOpenedPrints p = openAndPrint(window, c.path);
            window.newProject();
            const SThreaded& t = GetParam() == 1 ? c.oneThread : c.eightThreads;
            EXPECT_EQ(p.width, c.width);
            EXPECT_EQ(p.height, c.height);
            EXPECT_EQ(p.previewWidth, c.previewWidth);
            EXPECT_EQ(p.previewHeight, c.previewHeight);
            EXPECT_EQ(p.resultSize, QSize(c.previewWidth, c.previewHeight));
            EXPECT_EQ(p.exposure, c.exposure);
            EXPECT_EQ(p.exposurePreview, c.exposurePreview);
            EXPECT_EQ(p.merged, c.merged);
            EXPECT_EQ(p.mergedPreview, c.mergedPreview);
            EXPECT_EQ(p.average, c.average);
            EXPECT_EQ(p.result, t.result);
            EXPECT_EQ(p.weightR, t.weightR);
            EXPECT_EQ(p.weightG, t.weightG);
            EXPECT_EQ(p.weightB, t.weightB);
        }
    }
}

// One engine thread and eight: the bands must not show in any picture but in the
// weights that are summed by band.
INSTANTIATE_TEST_SUITE_P(Threads, OpenRoadTest, ::testing::Values(1, 8));
