/*
 * Checks how picture files become FreeImage bitmaps: which reader is chosen, when EXIF orientation
 * is applied, which inputs are refused, and what the scaled loader returns. The helpers build a
 * half black, half white picture, attach an orientation to the bitmap or to a JPEG on disk, and
 * find the black half again by sampling two opposite points. FreeImage keeps the bottom row first,
 * so display positions are converted before a pixel is read. Bitmaps returned by the loading
 * functions belong to the caller, which unloads them.
 */
#include "io/image_loading.h"
#include "io/result_writer.h"
#include "io_test_util.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>

namespace {

// 32 x 16, stored left half black, right half white.
FIBITMAP* halves()
{
    FIBITMAP* b = FreeImage_Allocate(32, 16, 24);
    for (int y = 0; y < 16; ++y) {
        BYTE* line = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < 32; ++x)
            std::memset(line + x * 3, x < 16 ? 0 : 255, 3);
    }
    return b;
}

void setOrientation(FIBITMAP* b, WORD value)
{
    // Type, length and count come before the value: FreeImage copies the value by them, here one
    // SHORT of 2 bytes. The bitmap gets its own copy of the tag, so this one is deleted.
    FITAG* o = FreeImage_CreateTag();
    FreeImage_SetTagKey(o, "Orientation");
    FreeImage_SetTagID(o, 0x0112);
    FreeImage_SetTagType(o, FIDT_SHORT);
    FreeImage_SetTagLength(o, 2);
    FreeImage_SetTagCount(o, 1);
    FreeImage_SetTagValue(o, &value);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, b, "Orientation", o);
    FreeImage_DeleteTag(o);
}

// Brightness at a display position (x right, y down) of an 8-bit bitmap.
int displayed(FIBITMAP* b, int x, int y)
{
    return FreeImage_GetScanLine(b, FreeImage_GetHeight(b) - 1 - y)[x * 3 + 1];
}

// Where the black half ends up once the picture is upright.
enum Black { Left, Right, Top, Bottom };

// Samples a point near the edge where black is expected and one near the opposite edge. For Top in
// a 16 x 32 picture these are (8, 2) and (8, 29). The limits 60 and 200 leave room for JPEG loss.
bool blackAt(FIBITMAP* b, Black where)
{
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    const int x = where == Left ? 2 : where == Right ? w - 3 : w / 2;
    const int y = where == Top ? 2 : where == Bottom ? h - 3 : h / 2;
    const int ox = where == Left ? w - 3 : where == Right ? 2 : w / 2;
    const int oy = where == Top ? h - 3 : where == Bottom ? 2 : h / 2;
    return displayed(b, x, y) < 60 && displayed(b, ox, oy) > 200;
}

// Stores the orientation in the file itself, through FreeImage's raw EXIF model, unlike
// setOrientation, which marks a bitmap in memory. Failures are reported by EXPECT because ASSERT
// cannot be used in a function that returns a value.
QString writeJpegWithOrientation(const QString& path, WORD orientation)
{
    std::vector<uint8_t> e = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                              0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0, 0, 0, 0, 0};
    FIBITMAP* b = halves();
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "ExifRaw");
    FreeImage_SetTagType(tag, FIDT_BYTE);
    FreeImage_SetTagLength(tag, DWORD(e.size()));
    FreeImage_SetTagCount(tag, DWORD(e.size()));
    FreeImage_SetTagValue(tag, e.data());
    FreeImage_SetMetadata(FIMD_EXIF_RAW, b, "ExifRaw", tag);
    FreeImage_DeleteTag(tag);
    EXPECT_TRUE(FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 95));
    FreeImage_Unload(b);
    return path;
}

} // namespace

TEST(ImageLoading, ExifOrientationTurnsPicturesUpright)
{
    struct Case {
        WORD orientation;
        bool autoRotate;
        unsigned width;
        Black black;
    } cases[] = {
        {1, true, 32, Left},   // "top, left side"
        {3, true, 32, Right},  // "bottom, right side": 180
        {6, true, 16, Top},    // "right side, top": stored turned left, turned right
        {8, true, 16, Bottom}, // "left side, bottom": stored turned right, turned left
        {2, true, 32, Left},   // mirrored: left as stored
        {6, false, 32, Left},  // setting off: as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        FIBITMAP* b = halves();
        setOrientation(b, c.orientation);
        // The result takes the place of the bitmap passed in, and just the result is unloaded, so
        // the call owns what it is given.
        b = applyExifOrientation(b, c.autoRotate);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(b), c.width);
        EXPECT_TRUE(blackAt(b, c.black));
        // Turned once only: a second pass leaves it.
        FIBITMAP* again = applyExifOrientation(b, c.autoRotate);
        // Pointer equality shows that no new bitmap was made; b and again are one bitmap, hence a
        // single unload.
        EXPECT_EQ(again, b);
        FreeImage_Unload(again);
    }
    EXPECT_EQ(applyExifOrientation(nullptr, true), nullptr);
}

TEST(ImageLoading, JpegIsTurnedByTheReaderOnce)
{
    QTemporaryDir dir;
    for (WORD o : {WORD(6), WORD(8)}) {
        const QString path = writeJpegWithOrientation(dir.path() + QString("/ö %1.jpg").arg(o), o);
        float lum = 5.0f;
        FIBITMAP* b = LoadImageToFiBitmap(path, &lum);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(lum, -1.0f);
        EXPECT_EQ(FreeImage_GetWidth(b), 16u);
        EXPECT_TRUE(blackAt(b, o == 6 ? Top : Bottom));
        b = applyExifOrientation(b, true);
        EXPECT_EQ(FreeImage_GetWidth(b), 16u);
        EXPECT_TRUE(blackAt(b, o == 6 ? Top : Bottom));
        FreeImage_Unload(b);
    }
}

TEST(ImageLoading, ContentDecidesBeforeTheName)
{
    QTemporaryDir dir;
    const QByteArray photo = QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/coffee.png");
    const QString disguised = dir.path() + "/really png.jpg";
    // PNG bytes under a .jpg name: the picture must be recognised by its content.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(photo), disguised));
    float lum = 0.0f;
    FIBITMAP* b = LoadImageToFiBitmap(disguised, &lum);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(b), 600u);
    EXPECT_EQ(lum, -1.0f);
    FreeImage_Unload(b);

    const QString garbage = dir.path() + "/noise.png";
    {
        // The inner scope closes the file, so the bytes are on disk before the loader opens it.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    lum = 0.0f;
    EXPECT_EQ(LoadImageToFiBitmap(garbage, &lum), nullptr);
    EXPECT_EQ(lum, -1.0f);
    EXPECT_EQ(LoadImageToFiBitmap(dir.path() + "/missing.tif", nullptr), nullptr);
    EXPECT_EQ(LoadImageToFiBitmap(dir.path() + "/unknown.xyz", nullptr), nullptr);
}

TEST(ImageLoading, PipesAndHugeClaimsAreRefusedBeforeDecoding)
{
    // A named pipe would block the reader in its open; a tiny file whose header claims
    // 30000 x 30000 pixels would make the image library allocate gigabytes.
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/pipe.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Width and height are big-endian in the first eight bytes; with 8 bits and three channels the
    // claim amounts to 30000 x 30000 x 3 = 2.7 billion bytes.
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(30000, ihdr.data());
    qToBigEndian<quint32>(30000, ihdr.data() + 4);
    ihdr[8] = 8;
    ihdr[9] = 2;
    // A chunk is a big-endian data length, the type, the data and four bytes in the checksum's
    // place, left zero.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray c(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), c.data());
        c += type;
        c += data;
        return c + QByteArray(4, '\0');
    };
    const QString huge = dir.path() + "/huge.png";
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Explicit lengths are needed because the IDAT data holds zero bytes, which would end a C
        // string early.
        f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
                chunk("IDAT", QByteArray("\x78\x9c\x63\x60\x60\x60\x00\x00\x00\x04\x00\x01", 12)) +
                chunk("IEND", QByteArray()));
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(LoadImageToFiBitmap(fifo, nullptr), nullptr);
    EXPECT_EQ(LoadImageToFiBitmap(huge, nullptr), nullptr);
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(ImageLoading, PortableFloatMapsReadAsWritten)
{
    QTemporaryDir dir;
    std::vector<uint16_t> px(4 * 6 * 3, 0);
    for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c)
            px[size_t(x) * 3 + c] = 65535; // the top row white
    SResultWrite q;
    q.strPath = dir.path() + "/top.pfm";
    q.pBuffer = px.data();
    q.iWidth = 4;
    q.iHeight = 6;
    ASSERT_TRUE(saveImageBuffer(q));
    FIBITMAP* b = LoadImageToFiBitmap(q.strPath, nullptr);
    ASSERT_NE(b, nullptr);
    const auto* top = reinterpret_cast<const float*>(FreeImage_GetScanLine(b, 5));
    const auto* bottom = reinterpret_cast<const float*>(FreeImage_GetScanLine(b, 0));
    EXPECT_GT(top[0], 0.9f);
    EXPECT_EQ(bottom[0], 0.0f);
    FreeImage_Unload(b);
}

TEST(ImageLoading, ScaledLoadCodesAndSizes)
{
    std::vector<uint16_t> buffer(64 * 48 * 3, 0);
    const QString photo = QString(TK_SAMPLE_PHOTOS) + "/coffee.png";
    // Size and buffer are both missing, and the buffer is the one reported, so it is checked
    // first.
    EXPECT_EQ(loadImageScaled(photo, 0, 0, nullptr, nullptr, nullptr), IO_LOAD_NO_BUFFER);
    EXPECT_EQ(loadImageScaled(photo, 0, 48, buffer.data(), nullptr, nullptr), IO_LOAD_NO_RESOLUTION);
    EXPECT_EQ(loadImageScaled(QString(), 64, 48, buffer.data(), nullptr, nullptr), IO_LOAD_NO_PATH);
    EXPECT_EQ(loadImageScaled("/nonexistent/x.png", 64, 48, buffer.data(), nullptr, nullptr), IO_LOAD_FAILED);
    // The size reported is the file's own 600 x 400, not the 64 x 48 asked for.
    int sw = 0, sh = 0;
    ASSERT_EQ(loadImageScaled(photo, 64, 48, buffer.data(), &sw, &sh), IO_LOAD_SUCCESS);
    EXPECT_EQ(sw, 600);
    EXPECT_EQ(sh, 400);
    uint64_t sum = 0;
    for (uint16_t v : buffer)
        sum += v;
    EXPECT_GT(sum, 0u);
}

TEST(ImageLoading, OpenFilterListsEveryFormat)
{
    const QStringList entries = openImageFilter().split(";;");
    ASSERT_EQ(entries.size(), 30);
    EXPECT_EQ(entries[0], "Alle Dateien (*)");
    EXPECT_EQ(entries[1], "JPEG (*.jpeg *.jpg *.jp2 *.jif)");
    EXPECT_EQ(entries[29], "others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)");
}
