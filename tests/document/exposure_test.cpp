// Exposure records: fitting rules, names, the size limit, buffers, geometry and the
// shared display buffer.
#include "document/exposure.h"

#include "doc_test_util.h"
#include "test_files.h"

#include <cstring>
#include <memory>

namespace {

struct FitCase {
    int boxW, boxH, w, h;
    int outW, outH;
    bool given;
};

// A sized exposure with buffers; pixel (x, y) of the full picture is (x, y, 7) and of
// the manual map x + 10 y.
std::unique_ptr<CExposure> MakeExposure(int w, int h, int pw, int ph)
{
    auto e = std::make_unique<CExposure>();
    e->m_iWidth = w;
    e->m_iHeight = h;
    e->m_iWidthPrev = pw;
    e->m_iHeightPrev = ph;
    EXPECT_TRUE(e->AllocateBuffers());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            e->m_pImage[y * w + x] = RGB48{uint16_t(x), uint16_t(y), 7};
            e->m_pManualWeightMap[y * w + x] = int16_t(x + 10 * y);
        }
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            e->m_pImagePrev[y * pw + x] = RGB48{uint16_t(100 + x), uint16_t(100 + y), 8};
    return e;
}

} // namespace

TEST(ExposureFunctions, FitSizeIntoBox)
{
    const FitCase cases[] = {
        {100, 100, 200, 50, 200, 50, true},  // box larger in one dimension: no change
        {100, 100, 400, 200, 100, 50, true},
        {0, 0, 400, 200, 400, 200, false},
        {300, 100, 400, 200, 200, 100, true}, // box wider than the picture's aspect
        {160, 160, 4000, 3000, 160, 120, true},
        {500, 500, 640, 480, 640, 480, true}, // box higher than the picture
    };
    for (const FitCase& c : cases) {
        int bw = c.boxW, bh = c.boxH;
        EXPECT_EQ(FitSizeIntoBox(bw, bh, c.w, c.h), c.given) << c.boxW << "x" << c.boxH;
        EXPECT_EQ(bw, c.outW) << c.boxW << "x" << c.boxH << " " << c.w << "x" << c.h;
        EXPECT_EQ(bh, c.outH) << c.boxW << "x" << c.boxH << " " << c.w << "x" << c.h;
    }
}

TEST(ExposureFunctions, FitThumbnailSizeStopsAboveTheBox)
{
    int w = 0, h = 0;
    FitThumbnailSize(4000, 3000, &w, &h);
    // The last size above 160 x 120 in the limiting dimension.
    EXPECT_GE(w, 160);
    EXPECT_LE(w, 161);
    EXPECT_GE(h, 120);
    EXPECT_LE(h, 121);
    FitThumbnailSize(100, 80, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    FitThumbnailSize(1000, 100, &w, nullptr); // height already inside: unchanged
    EXPECT_EQ(w, 1000);
}

TEST(ExposureFunctions, FileNameFromPathAndSorting)
{
    EXPECT_EQ(FileNameFromPath("/home/a/IMG_1.jpg"), "IMG_1.jpg");
    EXPECT_EQ(FileNameFromPath("C:\\Bilder\\IMG_2.tif"), "IMG_2.tif");
    EXPECT_EQ(FileNameFromPath("C:\\a/b\\c.png"), "c.png");
    EXPECT_EQ(FileNameFromPath("plain.png"), "plain.png");
    EXPECT_TRUE(CaseInsensitiveLessThan("abc", "ABD"));
    EXPECT_FALSE(CaseInsensitiveLessThan("ABD", "abc"));
    EXPECT_TRUE(CaseInsensitiveGreaterThan("b", "A"));
}

TEST(Exposure, SizeLimitAndNullBitmap)
{
    TestHost host;
    MessageRecorder rec;
    CExposure exact;
    FIBITMAP* b = FreeImage_Allocate(4000, 3000, 8);
    EXPECT_TRUE(exact.InitFromBitmap("/x/exact.png", b));
    EXPECT_EQ(exact.m_iWidth, 4000);
    EXPECT_EQ(exact.m_iHeight, 3000);
    // The preview follows the engine's preview size (1 megapixel after start-up).
    EXPECT_LE(double(exact.m_iWidthPrev) * exact.m_iHeightPrev, 1000000.0);
    EXPECT_GT(exact.m_iWidthPrev, 1100);
    FreeImage_Unload(b);

    // The limit is 100,000,000 pixels: exactly that many pass, one more is refused
    // (headers without pixels: only the size is read).
    auto header = [](quint32 w, quint32 h) {
        QByteArray png = testfiles::ClaimingPng(w, h);
        FIMEMORY* mem = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(png.data()), DWORD(png.size()));
        FIBITMAP* bitmap = FreeImage_LoadFromMemory(FIF_PNG, mem, FIF_LOAD_NOPIXELS);
        FreeImage_CloseMemory(mem);
        return bitmap;
    };
    CExposure limit;
    b = header(10000, 10000);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(limit.InitFromBitmap("/x/limit.png", b));
    EXPECT_EQ(limit.m_iWidth, 10000);
    FreeImage_Unload(b);
    CExposure over;
    b = header(20000, 5001); // 100,020,000 pixels
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(over.InitFromBitmap("/x/over.png", b));
    EXPECT_EQ(over.m_iWidth, -1);
    EXPECT_EQ(over.m_iHeight, -1);
    FreeImage_Unload(b);
    CExposureBatch batchOver;
    b = header(10001, 10000);
    EXPECT_FALSE(batchOver.InitFromBitmap("/x/b.png", b));
    FreeImage_Unload(b);

    CExposure none;
    EXPECT_FALSE(none.InitFromBitmap("C:\\dir\\missing.jpg", nullptr));
    EXPECT_TRUE(rec.contains("over.png: Bilddatei übersteigt die Maximalgröße von 100 Megapixeln."));
    EXPECT_TRUE(rec.contains("missing.jpg: Datei konnte nicht geladen werden."));
    EXPECT_EQ(rec.withSeverity(2).size(), 2u);
}

TEST(Exposure, ManualMapsSurviveReallocation)
{
    TestHost host;
    auto e = MakeExposure(8, 6, 4, 3);
    int16_t* manual = e->m_pManualWeightMap;
    e->m_pManualWeightMapPrev[5] = 77;
    ASSERT_TRUE(e->AllocateBuffers());
    EXPECT_EQ(e->m_pManualWeightMap, manual);
    EXPECT_EQ(e->m_pManualWeightMap[2 * 8 + 3], 3 + 10 * 2); // painted value kept
    EXPECT_EQ(e->m_pManualWeightMapPrev[5], 77);
    EXPECT_EQ(e->m_pImage[0].r, 0); // the pictures are cleared
    EXPECT_EQ(e->m_pWeightMap[0], 0);
}

TEST(Exposure, RotationsMirrorAndFlip)
{
    TestHost host;
    {
        auto e = MakeExposure(3, 2, 3, 2);
        e->RotateLeft();
        ASSERT_EQ(e->m_iWidth, 2);
        ASSERT_EQ(e->m_iHeight, 3);
        // old (2, 0) -> (0, 0); old (x, y) -> (y, w - 1 - x)
        EXPECT_EQ(e->m_pImage[0].r, 2);
        EXPECT_EQ(e->m_pImage[0].g, 0);
        EXPECT_EQ(e->m_pImage[2 * 2 + 1].r, 0); // old (0, 1) -> (1, 2)
        EXPECT_EQ(e->m_pImage[2 * 2 + 1].g, 1);
        EXPECT_EQ(e->m_pManualWeightMap[0], 2);
        EXPECT_EQ(e->m_pImagePrev[0].r, 102);
    }
    {
        auto e = MakeExposure(3, 2, 3, 2);
        e->RotateRight();
        ASSERT_EQ(e->m_iWidth, 2);
        EXPECT_EQ(e->m_pImage[0].r, 0); // old (0, 1) -> (0, 0)
        EXPECT_EQ(e->m_pImage[0].g, 1);
        EXPECT_EQ(e->m_pManualWeightMap[0], 10);
    }
    {
        auto e = MakeExposure(3, 2, 3, 2);
        e->Mirror();
        EXPECT_EQ(e->m_pImage[0].r, 2);
        EXPECT_EQ(e->m_pImage[3 + 2].r, 0);
        EXPECT_EQ(e->m_pImage[3 + 2].g, 1);
        e->Flip();
        EXPECT_EQ(e->m_pImage[0].r, 2);
        EXPECT_EQ(e->m_pImage[0].g, 1);
        EXPECT_EQ(e->m_iWidth, 3);
    }
    {
        // The computed weight map is not touched.
        auto e = MakeExposure(3, 2, 3, 2);
        for (int i = 0; i < 6; ++i)
            e->m_pWeightMap[i] = uint16_t(i);
        e->RotateLeft();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(e->m_pWeightMap[i], i);
    }
}

TEST(Exposure, CropMovesOverlappingRowsAndRefusesOutsideRectangles)
{
    TestHost host;
    auto e = MakeExposure(8, 6, 4, 3);
    e->Crop(1, 2, 7, 5, false);
    ASSERT_EQ(e->m_iWidth, 6);
    ASSERT_EQ(e->m_iHeight, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(e->m_pImage[y * 6 + x].r, x + 1);
            EXPECT_EQ(e->m_pImage[y * 6 + x].g, y + 2);
            EXPECT_EQ(e->m_pManualWeightMap[y * 6 + x], (x + 1) + 10 * (y + 2));
        }
    // The preview manual map is zeroed over the new preview size.
    const int pw = e->m_iWidthPrev, ph = e->m_iHeightPrev;
    EXPECT_GT(pw, 0);
    for (int i = 0; i < pw * ph; ++i)
        EXPECT_EQ(e->m_pManualWeightMapPrev[i], 0);

    e->Crop(0, 0, 7, 3, true); // wider than the picture: refused
    EXPECT_EQ(e->m_iWidth, 6);

    // With the rebuild, the preview is resampled from the cropped picture.
    auto f = MakeExposure(8, 6, 4, 3);
    f->Crop(0, 0, 8, 6, true);
    EXPECT_EQ(f->m_iWidthPrev, 8);
    EXPECT_EQ(f->m_pImagePrev[7].r, 7);
}

TEST(Exposure, DisplayBufferGrowsWithTheLargestPicture)
{
    TestHost host;
    auto small = MakeExposure(40, 30, 20, 15);
    ASSERT_NE(DisplayBuffer(40 * 30), nullptr);
    EXPECT_GE(DisplayBufferCapacity(), 40 * 30);
    {
        // A larger rendering while the first object lives: the buffer must follow, or
        // it would be written past its end.
        auto large = MakeExposure(400, 300, 40, 30);
        ARGB32* p = DisplayBuffer(500 * 400);
        ASSERT_NE(p, nullptr);
        p[500 * 400 - 1] = 0xFF00FF00u; // the whole request is writable
        EXPECT_GE(DisplayBufferCapacity(), 500 * 400);
    }
    DisplayBuffer(10);
    EXPECT_GE(DisplayBufferCapacity(), 500 * 400); // it never shrinks while objects live
    EXPECT_EQ(DisplayBuffer(qint64(UINT32_MAX) + 1), nullptr); // beyond any rendering
}

TEST(Exposure, DisplayBufferIsFreedWithTheLastImageObject)
{
    TestHost host;
    {
        auto e = MakeExposure(10, 10, 5, 5);
        DisplayBuffer(100);
        EXPECT_GT(DisplayBufferCapacity(), 0);
    }
    EXPECT_EQ(g_iExposureInstances, 0);
    EXPECT_EQ(DisplayBufferCapacity(), 0);
}

TEST(Exposure, ClearingKeepsOnlyTheManualMapsAfterTheFirstTime)
{
    TestHost host;
    auto e = MakeExposure(6, 4, 3, 2);
    e->m_pWeightMap[5] = 9;
    e->m_pManualWeightMap[5] = 9;
    e->ClearBuffers();
    EXPECT_EQ(e->m_pWeightMap[5], 0);
    EXPECT_EQ(e->m_pManualWeightMap[5], 9);
    EXPECT_EQ(e->m_pImage[5].r, 0);
    EXPECT_EQ(e->m_pImagePrev[1].r, 0);
}

TEST(Exposure, PixmapsRenderThroughTheDisplayBuffer)
{
    TestHost host;
    auto small = MakeExposure(600, 500, 60, 50);
    for (int i = 0; i < 600 * 500; ++i)
        small->m_pImage[i] = RGB48{0x1000, 0x2000, 0x3000};
    for (int i = 0; i < 60 * 50; ++i)
        small->m_pImagePrev[i] = RGB48{0x4000, 0x5000, 0x6000};
    // A picture larger than any image object: the buffer grows for it.
    std::vector<RGB48> big(size_t(1200) * 900);
    big.back() = RGB48{0xAB00, 0xCD00, 0xEF00};
    QPixmap p = BufferToPixmap(big.data(), 1200, 900, 1200, 900);
    ASSERT_EQ(p.width(), 1200);
    EXPECT_GE(DisplayBufferCapacity(), 1200 * 900);
    EXPECT_EQ(p.toImage().pixel(1199, 899), 0xFFABCDEFu);
    EXPECT_EQ(p.toImage().pixel(0, 0), 0xFF000000u);

    // Without a box the frame colour is the border of what was rendered.
    g_rgbFrameColor = SFrameColor{};
    p = small->GetPixmap(0, 0);
    EXPECT_EQ(p.width(), 600);
    EXPECT_EQ(g_rgbFrameColor.r, 0x10);
    EXPECT_EQ(g_rgbFrameColor.b, 0x30);
    // A box below 500 pixels renders the preview picture, fitted into the box.
    p = small->GetPixmap(400, 300);
    EXPECT_EQ(p.width(), 360);
    EXPECT_EQ(p.height(), 300);
    EXPECT_EQ(p.toImage().pixel(10, 10), 0xFF405060u);
    EXPECT_EQ(g_rgbFrameColor.r, 0x10); // a boxed rendering leaves the frame colour

    // A histogram of 1000 x 1000 for 640 x 480 is drawn at 640 x 480 with the grey frame.
    std::vector<RGB48> pic(size_t(640) * 480, RGB48{30000, 30000, 30000});
    p = BufferToHistogramPixmap(pic.data(), 640, 480, 1000, 1000, true, false, false, false, false);
    EXPECT_EQ(p.width(), 640);
    EXPECT_EQ(p.height(), 480);
    EXPECT_EQ(g_rgbFrameColor.r, 46);
    EXPECT_EQ(g_rgbFrameColor.g, 46);
    p = small->GetHistogramPixmap(-1, -1, true, true, true, true, false);
    EXPECT_EQ(p.width(), 600);

    p = small->GetWeightMapPixmap(300, 250);
    EXPECT_EQ(p.width(), 300);
    EXPECT_EQ(qAlpha(p.toImage().pixel(0, 0)), 255);
    EXPECT_TRUE(BufferToPixmap(nullptr, 10, 10, 10, 10).isNull());
}
