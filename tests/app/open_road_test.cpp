// Opening a photo through the program's own command, down to the first picture in
// the view: every picture the road makes (the 16-bit exposure, its preview, the
// luminance weights and average, the merged series and the chain's result) is
// pinned by a fingerprint, so a faster road has to give the same pictures, sample
// for sample, whatever the number of engine threads.
#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "document/jpeg_reader.h"
#include "tests/support/camera_photo.h"
#include "tests/support/jpeg_writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>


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

// The same photo written the ways cameras and editors write JPEGs: the chroma
// sampled in both directions, across only, four to one or not at all, progressive,
// grey, and with restart markers (which only the JPEG library itself writes).
QString writeSampledPhoto(const QString& path, int width, int height, int flags)
{
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/motorcycle_left.png").constData(), 0);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(source);
    FIBITMAP* sized = FreeImage_Rescale(rgb, width, height, FILTER_CATMULLROM);
    bool ok = false;
    if (flags < 0) {
        FIBITMAP* grey = FreeImage_ConvertToGreyscale(sized);
        ok = FreeImage_Save(FIF_JPEG, grey, QFile::encodeName(path).constData(), 90);
        FreeImage_Unload(grey);
    } else {
        ok = FreeImage_Save(FIF_JPEG, sized, QFile::encodeName(path).constData(), 90 | flags);
    }
    FreeImage_Unload(sized);
    FreeImage_Unload(rgb);
    FreeImage_Unload(source);
    return ok ? path : QString();
}

// Restart markers every few blocks, chroma sampled in both directions; all
// components in one scan, or in the scans given.
QString writeRestartPhoto(const QString& path, int width, int height, int restartBlocks,
                          std::vector<std::vector<int>> scans = {})
{
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/motorcycle_right.png").constData(), 0);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(source);
    FIBITMAP* sized = FreeImage_Rescale(rgb, width, height, FILTER_CATMULLROM);
    FreeImage_Unload(rgb);
    FreeImage_Unload(source);
    testsupport::SJpegLayout layout;
    layout.restartBlocks = restartBlocks;
    layout.scans = std::move(scans);
    const bool ok = testsupport::WriteJpeg(sized, path, layout);
    FreeImage_Unload(sized);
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

// The JPEGs of every layout the program may meet, the 24-megapixel camera photo
// among them: whichever road a file takes through the decoder, the pictures of
// the open are those of the image library's decode.
TEST_P(OpenRoadTest, EveryJpegLayoutGivesTheSamePictures)
{
    QTemporaryDir dir;
    // The average and the weights follow the bands the weights are summed in.
    struct SThreaded {
        uint32_t average;
        uint64_t result;
        uint32_t weightR;
    };
    struct SCase {
        QString path;
        bool direct; // decoded by the open itself rather than by the image library
        uint64_t exposure, exposurePreview, merged;
        SThreaded oneThread, eightThreads;
    };
    const QString d = dir.path();
    const SCase cases[] = {
        {MakeCameraJpeg24MP(d), true,
         0xd52fef57e4de2303ull, 0xcb40a57958219b44ull, 0x533b4b639be03383ull,
         {0x3ef5b5ccu, 0x311304067583579bull, 0x3f09f6dcu},
         {0x3ef5b5ccu, 0x311304067583579bull, 0x3f09f6dcu}},
        {writeSampledPhoto(d + "/s444.jpg", 1201, 803, JPEG_SUBSAMPLING_444), true,
         0x2f6d3740924b4ff0ull, 0x2f6d3740924b4ff0ull, 0xe64dce1d2ab8413bull,
         {0x3ee1fe12u, 0xea75c047ae9cfc98ull, 0x3f03487cu},
         {0x3ee1fe12u, 0x61dda0757d7b17bbull, 0x3f035548u}},
        {writeSampledPhoto(d + "/s422.jpg", 1203, 801, JPEG_SUBSAMPLING_422), true,
         0x6925ffed5b62d254ull, 0x6925ffed5b62d254ull, 0x44b796436baf383bull,
         {0x3ee25058u, 0xd3813a1d613698e9ull, 0x3f031c13u},
         {0x3ee25058u, 0xd3813a1d613698e9ull, 0x3f031c13u}},
        {writeSampledPhoto(d + "/s411.jpg", 1205, 799, JPEG_SUBSAMPLING_411), false,
         0xc22f9f66b1ed6fdfull, 0xc22f9f66b1ed6fdfull, 0x494ba6b5906e4afbull,
         {0x3ee2228cu, 0xa61931b66ee16e99ull, 0x3f0347dfu},
         {0x3ee2228cu, 0xcc7812e3f73b6627ull, 0x3f035afdu}},
        {writeSampledPhoto(d + "/progressive.jpg", 1207, 797, JPEG_PROGRESSIVE), false,
         0xd7f30fa5a6adb7afull, 0xd7f30fa5a6adb7afull, 0xa42af7b0523d497bull,
         {0x3ee28a65u, 0xd08b4580f1a7fccdull, 0x3f032f1du},
         {0x3ee28a65u, 0xe32a1d9352bcd46dull, 0x3f034a3du}},
        {writeSampledPhoto(d + "/grey.jpg", 1209, 795, -1), false,
         0x86b87fde62784915ull, 0x86b87fde62784915ull, 0x964a3d68b01393bbull,
         {0x3ed464e9u, 0x887a2a8a5645c563ull, 0x3eaaaaabu},
         {0x3ed464e9u, 0x887a2a8a5645c563ull, 0x3eaaaaabu}},
        {writeRestartPhoto(d + "/restart.jpg", 1211, 809, 7), true,
         0x344ab40ff312e039ull, 0x344ab40ff312e039ull, 0xfcc75575ce4a3f3bull,
         {0x3edccf81u, 0xa1e273fa2cd64010ull, 0x3f04e76du},
         {0x3edc1c1fu, 0xc7957594bf42926aull, 0x3f04ff6cu}},
        // The same coefficients in a scan per component: the image library's road
        // gives the pictures the open's own decode gave above.
        {writeRestartPhoto(d + "/scans.jpg", 1211, 809, 7, {{0}, {1}, {2}}), false,
         0x344ab40ff312e039ull, 0x344ab40ff312e039ull, 0xfcc75575ce4a3f3bull,
         {0x3edccf81u, 0xa1e273fa2cd64010ull, 0x3f04e76du},
         {0x3edc1c1fu, 0xc7957594bf42926aull, 0x3f04ff6cu}},
        {writeCameraJpeg(d + "/turned.jpg", "chelsea.png", 6, 2), false,
         0x9a24457c6e77c53dull, 0x9a24457c6e77c53dull, 0x94988d1bbd635803ull,
         {0x3ef811e7u, 0xec558306793868d6ull, 0x3efd4c53u},
         {0x3ef811e7u, 0xc8a25f4b09e1230eull, 0x3efd3ad6u}},
    };
    // One window opens them all, each after the project before was dropped.
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_FALSE(c.path.isEmpty());
        const int decoded = Document::DecodedJpegCount();
        const SOpenedPrints p = openAndPrint(window, c.path);
        window.newProject();
        EXPECT_EQ(Document::DecodedJpegCount() - decoded, c.direct ? 1 : 0);
        EXPECT_EQ(p.exposure, c.exposure);
        EXPECT_EQ(p.exposurePreview, c.exposurePreview);
        EXPECT_EQ(p.merged, c.merged);
        const SThreaded& t = GetParam() == 1 ? c.oneThread : c.eightThreads;
        EXPECT_EQ(p.average, t.average);
        EXPECT_EQ(p.result, t.result);
        EXPECT_EQ(p.weightR, t.weightR);
    }
}

// One engine thread and eight: the bands must not show in any picture but in the
// weights that are summed by band.
INSTANTIATE_TEST_SUITE_P(Threads, OpenRoadTest, ::testing::Values(1, 8));
