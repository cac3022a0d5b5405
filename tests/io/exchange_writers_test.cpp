// The batch, series and job writers, each read back through FreeImage value for value.

#include "io/exchange_writers.h"

#include "engine/core/mp_engine.h"

#include <FreeImage.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The sides are small and unequal, so swapped width and height show up. With 7 pixels a 24-bit row
// has 21 bytes and FreeImage pads it to 24, so code that ignores the row pitch would shift the
// later rows.
constexpr int W = 7, H = 5;

// A top-down RGB48 picture whose values tell their position.
std::vector<uint16_t> picture()
{
    // The largest value is 2000 + 36000 + 4200 + 37 = 40237, so nothing wraps in 16 bits. For x =
    // 1, y = 2, c = 1 the sample is 1000 + 18000 + 700 + 37 = 19737.
    std::vector<uint16_t> p(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                p[(size_t(y) * W + x) * 3 + c] = uint16_t(1000 * c + 9000 * y + 700 * x + 37);
    return p;
}

FIBITMAP* load(const QString& path)
{
    const QByteArray n = QFile::encodeName(path);
    // The format comes from the file's signature, not its suffix, so a file with the wrong content
    // for its name is noticed by the type checks. The result is null if loading fails; otherwise
    // the caller must unload it.
    return FreeImage_Load(FreeImage_GetFileType(n.constData(), 0), n.constData(), 0);
}

// The compression tag (259) of a little-endian TIFF's first directory.
int tiffCompression(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    // The bytes go through uint8_t first, because a signed char of 0x80 or more would spread its
    // sign bit over the higher byte.
    auto u16 = [&](qsizetype o) { return int(uint8_t(b[o])) | (int(uint8_t(b[o + 1])) << 8); };
    auto u32 = [&](qsizetype o) { return uint32_t(u16(o)) | (uint32_t(u16(o + 2)) << 16); };
    if (b.size() < 8 || b[0] != 'I')
        return -1;
    // Bytes 4 to 7 of the header hold the offset of the first directory, which starts with a
    // two-byte entry count.
    const qsizetype ifd = u32(4);
    const int count = u16(ifd);
    for (int i = 0; i < count; ++i) {
        // Entries are 12 bytes long and follow the count, so entry 2 starts at ifd + 26. The tag
        // number is at its start and a short value lies in place at offset 8.
        const qsizetype e = ifd + 2 + qsizetype(i) * 12;
        if (u16(e) == 259)
            return u16(e + 8);
    }
    // A missing tag gives the same -1 as an unreadable file, which no expected compression value
    // equals.
    return -1;
}

class ExchangeWritersTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the tests share no files in m_dir.
    // TearDown also runs when the assertion here fails.
    void SetUp() override
    {
        FreeImage_Initialise(FALSE);
        MP_UI_Init("/nonexistent/", 1);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { MP_UI_Exit(); }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ExchangeWritersTest, FloatBatchFilesRoundTripAndTif32IsAlwaysLzw)
{
    // Source and reloaded picture are both FreeImage bitmaps with the bottom row first, so the
    // scanlines are compared without a flip.
    FIBITMAP* source = FreeImage_AllocateT(FIT_RGBF, W, H);
    for (int j = 0; j < H; ++j) {
        auto* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(source, j));
        // These are all exact binary fractions, so a tolerance of 0 can demand equality. Green
        // reaches 5.5, which also shows whether values above 1 survive.
        for (int x = 0; x < W; ++x)
            row[x] = {0.25f * x, 1.5f + j, 0.125f * (x + j)};
    }
    struct Case {
        const char* name;
        // The name expected on disk differs from the requested one only for .tif32, which ends up
        // as .tif.
        const char* written;
        float tolerance; // .hdr stores a shared exponent, .exr half floats
    } cases[] = {{"out.tif32", "out.tif", 0.0f}, {"out.exr", "out.exr", 0.002f}, {"out.pfm", "out.pfm", 0.0f},
                 {"out.hdr", "out.hdr", 0.02f}};
    for (const Case& c : cases) {
        std::vector<std::pair<QString, int>> reports;
        ASSERT_TRUE(SaveImage32(path(c.name), source, [&](const QString& m, float, int s) { reports.emplace_back(m, s); }))
            << c.name;
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().first, QStringLiteral("Speichern erfolgreich")) << c.name;
        FIBITMAP* back = load(path(c.written));
        ASSERT_NE(back, nullptr) << c.name;
        ASSERT_EQ(FreeImage_GetImageType(back), FIT_RGBF) << c.name;
        for (int j = 0; j < H; ++j)
            for (int x = 0; x < W; ++x) {
                const FIRGBF a = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(source, j))[x];
                const FIRGBF b = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(back, j))[x];
                // The allowance grows with the value but stays above zero for black: for .hdr, a
                // green of 5.5 may differ by 0.02 * 6.5 = 0.13.
                EXPECT_NEAR(a.red, b.red, c.tolerance * (1 + a.red)) << c.name;
                EXPECT_NEAR(a.green, b.green, c.tolerance * (1 + a.green)) << c.name;
                EXPECT_NEAR(a.blue, b.blue, c.tolerance * (1 + a.blue)) << c.name;
            }
        FreeImage_Unload(back);
    }
    EXPECT_FALSE(QFileInfo::exists(path("out.tif32")));
    EXPECT_EQ(tiffCompression(path("out.tif")), 5); // LZW
    // Other names write nothing; no picture is reported as missing memory.
    EXPECT_FALSE(SaveImage32(path("out.TIF32"), source, nullptr));
    // The suffix is matched by case, so .TIF32 counts as another name.
    EXPECT_FALSE(QFileInfo::exists(path("out.TIF32")));
    // Starting at -1 makes a report that never comes fail the check for 2.
    int severity = -1;
    EXPECT_FALSE(SaveImage32(path("none.exr"), nullptr, [&](const QString&, float, int s) { severity = s; }));
    EXPECT_EQ(severity, 2);
    FreeImage_Unload(source);
}

TEST_F(ExchangeWritersTest, ExposureTiffsCarryTheWeightSumAsAlphaAfterTheFirstExposure)
{
    const std::vector<uint16_t> p = picture();
    std::vector<uint16_t> weights(size_t(W) * H, 30000);
    std::vector<int16_t> manual(size_t(W) * H, 0);
    weights[0] = 1000, manual[0] = -2000;  // below 0: transparent
    weights[1] = 60000, manual[1] = 10000; // above the range: opaque
    // The sum is 40512, whose high byte is 158, while the weight alone would give 156. The manual
    // part is therefore visible in the 8-bit file too.
    weights[2] = 40000, manual[2] = 512;
    // Both rounds write the same two names, so the second also covers overwriting existing files.
    for (int index : {0, 1}) {
        ASSERT_TRUE(SaveImage16WithMetadata(path("e.tiff"), p.data(), weights.data(), manual.data(), W, H, index,
                                            QString(), nullptr));
        ASSERT_TRUE(SaveImage16WithMetadata(path("e.tif"), p.data(), weights.data(), manual.data(), W, H, index,
                                            QString(), nullptr));
        FIBITMAP* wide = load(path("e.tiff"));
        FIBITMAP* narrow = load(path("e.tif"));
        ASSERT_NE(wide, nullptr);
        ASSERT_NE(narrow, nullptr);
        ASSERT_EQ(FreeImage_GetImageType(wide), FIT_RGBA16);
        ASSERT_EQ(FreeImage_GetBPP(narrow), 32u);
        EXPECT_EQ(tiffCompression(path("e.tiff")), 1);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const size_t i = size_t(y) * W + x;
                // The input is top-down and FreeImage stores the bottom row first, so picture row
                // 0 is scanline H - 1.
                const FIRGBA16 w = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(wide, H - 1 - y))[x];
                const BYTE* n = FreeImage_GetScanLine(narrow, H - 1 - y) + 4 * x;
                EXPECT_EQ(w.red, p[i * 3]);
                EXPECT_EQ(w.green, p[i * 3 + 1]);
                EXPECT_EQ(w.blue, p[i * 3 + 2]);
                // Eight-bit channels are found through the FI_RGBA constants because their byte
                // order depends on the platform. The value is the plain high byte: 19737 becomes
                // 77.
                EXPECT_EQ(n[FI_RGBA_RED], p[i * 3] >> 8);
                EXPECT_EQ(n[FI_RGBA_GREEN], p[i * 3 + 1] >> 8);
                EXPECT_EQ(n[FI_RGBA_BLUE], p[i * 3 + 2] >> 8);
                // The addition is done in int, so -1000 and 70000 exist before the clamp turns
                // them into 0 and 65535.
                const int sum = std::clamp(int(weights[i]) + manual[i], 0, 65535);
                EXPECT_EQ(w.alpha, index == 0 ? 65535 : sum) << i;
                EXPECT_EQ(n[FI_RGBA_ALPHA], index == 0 ? 255 : sum >> 8) << i;
            }
        // Fixed numbers check the two clamped pixels independently of the formula above.
        if (index == 1) {
            EXPECT_EQ(reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(wide, H - 1))[0].alpha, 0);
            EXPECT_EQ(reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(wide, H - 1))[1].alpha, 65535);
            EXPECT_EQ(FreeImage_GetScanLine(narrow, H - 1)[4 + FI_RGBA_ALPHA], 255);
        }
        FreeImage_Unload(wide);
        FreeImage_Unload(narrow);
    }
    // The master's metadata reach the file with 300 dpi.
    FIBITMAP* master = FreeImage_Allocate(4, 4, 24);
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "Artist");
    FreeImage_SetTagType(tag, FIDT_ASCII);
    // Length and count include the terminating zero of "Maker".
    FreeImage_SetTagLength(tag, 6);
    FreeImage_SetTagCount(tag, 6);
    FreeImage_SetTagValue(tag, "Maker");
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, master, "Artist", tag);
    // The bitmap keeps its own copy of the tag, so this one must be deleted here.
    FreeImage_DeleteTag(tag);
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, master, QFile::encodeName(path("master.tif")).constData(), 0));
    FreeImage_Unload(master);
    ASSERT_TRUE(SaveImage16WithMetadata(path("m.tiff"), p.data(), weights.data(), manual.data(), W, H, 1,
                                        path("master.tif"), nullptr));
    FIBITMAP* back = load(path("m.tiff"));
    ASSERT_NE(back, nullptr);
    // FreeImage counts dots per metre: 300 / 0.0254 is about 11811.
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(back), 11811u);
    FITAG* program = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, back, "OriginatingProgram", &program) && program);
    EXPECT_STREQ(FreeImage_TagToString(FIMD_IPTC, program), "VERSION_NAME TAVRIN");
    FreeImage_Unload(back);
    // Other names write nothing.
    EXPECT_FALSE(SaveImage16WithMetadata(path("e.png"), p.data(), weights.data(), manual.data(), W, H, 1, QString(),
                                         nullptr));
    EXPECT_FALSE(QFileInfo::exists(path("e.png")));
}

TEST_F(ExchangeWritersTest, JobJpegHoldsTheHighBytesAndOnlyDotJpgIsWritten)
{
    // A flat picture survives JPEG exactly enough to compare values.
    std::vector<uint16_t> p(size_t(16) * 16 * 3);
    for (size_t i = 0; i < p.size(); i += 3) {
        // The high bytes are 200, 100 and 32, far enough apart that swapped channels exceed the
        // tolerance of 2.
        p[i] = 0xC812;
        p[i + 1] = 0x6433;
        p[i + 2] = 0x20FF;
    }
    ASSERT_TRUE(SaveBufferAsJpeg(path("job.jpg"), p.data(), 90, 16, 16));
    FIBITMAP* back = load(path("job.jpg"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(back), 16u);
    EXPECT_EQ(FreeImage_GetBPP(back), 24u);
    for (int j = 0; j < 16; ++j)
        for (int x = 0; x < 16; ++x) {
            const BYTE* d = FreeImage_GetScanLine(back, j) + 3 * x;
            EXPECT_NEAR(d[FI_RGBA_RED], 0xC8, 2);
            EXPECT_NEAR(d[FI_RGBA_GREEN], 0x64, 2);
            EXPECT_NEAR(d[FI_RGBA_BLUE], 0x20, 2);
        }
    FreeImage_Unload(back);
    // The longer suffix is refused although it names the same format, and no file may be left
    // behind.
    EXPECT_FALSE(SaveBufferAsJpeg(path("job.jpeg"), p.data(), 90, 16, 16));
    EXPECT_FALSE(QFileInfo::exists(path("job.jpeg")));
}
