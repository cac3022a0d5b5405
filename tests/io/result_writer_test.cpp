/*
 * Saves 16-bit pictures through saveImageBuffer and reads the files back to compare pixels,
 * resolution, metadata and what is left in the folder. Source pictures are top-down RGB, whereas
 * FreeImage rows start at the bottom, so row numbers are converted before pixels are compared.
 * Reports collects the writer's messages, writeMasterJpeg supplies a file whose metadata the
 * result should carry, and readBack and tagText fetch what was written. The writer keeps its
 * conversion bitmap between saves, and some tests change process-wide settings, which they put
 * back before they end.
 */
#include "io/result_writer.h"
#include "document/tiff_iptc.h"
#include "io/safe_save.h"
#include "io_test_util.h"

#include <FreeImage.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <map>

namespace {

::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new IoEnvironment);

// Keeps each message with its severity; in the checks 0 goes with success and 2 with an error.
// fn() captures this object, so it must stay alive and in place while the request can still
// report.
struct Reports {
    std::vector<std::pair<QString, int>> lines;
    ResultReportFn fn()
    {
        return [this](const QString& m, float, int s) {
            if (!m.isEmpty())
                lines.push_back({m, s});
        };
    }
    bool has(const QString& part, int severity) const
    {
        for (const auto& l : lines)
            if (l.first.contains(part) && l.second == severity)
                return true;
        return false;
    }
};

// Attaches a text tag to a bitmap. The length counts the closing zero, and for ASCII the count
// equals the length, as one element is one byte; "5" gives 2 for both. The bitmap keeps its own
// copy of the tag.
void addAsciiTag(FIBITMAP* b, FREE_IMAGE_MDMODEL model, const char* key, const char* value, WORD id)
{
    FITAG* tag = FreeImage_CreateTag();
    const DWORD len = DWORD(std::strlen(value) + 1);
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagID(tag, id);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagLength(tag, len);
    FreeImage_SetTagCount(tag, len);
    FreeImage_SetTagValue(tag, value);
    FreeImage_SetMetadata(model, b, key, tag);
    FreeImage_DeleteTag(tag);
}

// A JPEG as a camera writes it: an EXIF block with Make, Model and Orientation 6.
QString writeMasterJpeg(const QString& dir)
{
    std::vector<uint8_t> e = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 3, 0};
    // Low byte first, matching the II byte order mark above: 0x010F is stored as 0F 01.
    auto put16 = [&](unsigned v) { e.push_back(uint8_t(v)); e.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](unsigned v) { put16(v & 0xFFFF); put16(v >> 16); };
    // Text offsets count from the byte order mark: 8 bytes of header, 2 of entry count, 3 entries
    // of 12 and 4 of closing offset make 50. The first text takes 9 + 1 bytes, so the second
    // starts at 60. Another entry would move both by 12.
    put16(0x010F); put16(2); put32(10); put32(50);
    put16(0x0110); put16(2); put32(8); put32(60);
    // A single SHORT fits in the entry itself, so the value 6 stands where the other entries hold
    // an offset; the extra put16 fills the field to 4 bytes.
    put16(0x0112); put16(3); put32(1); put16(6); put16(0);
    put32(0);
    for (const char* t : {"TkTestCam", "Model 7"})
        e.insert(e.end(), t, t + std::strlen(t) + 1);
    FIBITMAP* b = FreeImage_Allocate(16, 16, 24);
    FITAG* tag = FreeImage_CreateTag();
    // FreeImage's JPEG writer stores this raw block as it is, so the entries reach the file
    // unchanged.
    FreeImage_SetTagKey(tag, "ExifRaw");
    FreeImage_SetTagType(tag, FIDT_BYTE);
    FreeImage_SetTagLength(tag, DWORD(e.size()));
    FreeImage_SetTagCount(tag, DWORD(e.size()));
    FreeImage_SetTagValue(tag, e.data());
    FreeImage_SetMetadata(FIMD_EXIF_RAW, b, "ExifRaw", tag);
    FreeImage_DeleteTag(tag);
    const QString path = dir + "/master.jpg";
    EXPECT_TRUE(FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90));
    FreeImage_Unload(b);
    return path;
}

// Gives an empty text when the tag is absent, so a missing tag and an empty one look alike.
// FreeImage_TagToString uses a shared static buffer; copying into the QString keeps the text past
// the next call.
QString tagText(FIBITMAP* b, FREE_IMAGE_MDMODEL model, const char* key)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(model, b, key, &tag) || !tag)
        return QString();
    return QString::fromUtf8(FreeImage_TagToString(model, tag));
}

// Goes by the file's signature and falls back on the suffix when FreeImage finds none it knows.
// The caller unloads the result, which is null if the file cannot be read.
FIBITMAP* readBack(const QString& path)
{
    const QByteArray n = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(n.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(n.constData());
    return FreeImage_Load(fif, n.constData(), 0);
}

// One row of the round trip table: the request, the file it should produce and how exact the
// pixels must be. A kind of 0 stands for the 8-bit JPEG, compared by mean error.
struct FormatCase {
    const char* name;     // the name asked for
    const char* written;  // the name written
    FREE_IMAGE_TYPE type;
    unsigned bpp;
    int kind;             // 8: high byte exact, 16: exact, 3: 16-bit lossy, 32: float
    bool dpi;             // the format stores a resolution
    int meta;             // 2: EXIF and IPTC read back (JPEG); 1: IPTC only (TIFF); 0: none
};

// Two names are written twice: r.pn8 and r.png both end as r.png, r.tif and r.tif32 both as r.tif.
// The rows do not disturb each other because each file is read back before the next is saved.
const FormatCase kCases[] = {
    {"r.tif", "r.tif", FIT_BITMAP, 24, 8, true, 1},
    {"r.pn8", "r.png", FIT_BITMAP, 24, 8, true, 0},
    {"r.jpg", "r.jpg", FIT_BITMAP, 24, 0, true, 2},
    {"r.tiff", "r.tiff", FIT_RGB16, 48, 16, true, 1},
    {"r.png", "r.png", FIT_RGB16, 48, 16, true, 0},
    {"r.jp2", "r.jp2", FIT_RGB16, 48, 3, false, 0},
    {"r.hdr", "r.hdr", FIT_RGBF, 96, 32, false, 0},
    {"r.exr", "r.exr", FIT_RGBF, 96, 32, false, 0},
    {"r.tif32", "r.tif", FIT_RGBF, 96, 32, true, 1},
    {"r.pfm", "r.pfm", FIT_RGBF, 96, 32, false, 0},
};

} // namespace

TEST(ResultWriter, EveryFormatRoundTripsWithCropAndMetadata)
{
    const WorkPicture photo = loadPhoto("chelsea.png");
    ASSERT_GT(photo.width, 0);
    QTemporaryDir dir;
    const QString master = writeMasterJpeg(dir.path());
    // Crop to the middle half: the frame is x 113..338 (451 wide), y 75..225 (300 high).
    SCropData crop;
    crop.rect = {0.25f, 0.25f, 0.75f, 0.75f};
    // The expected size comes from the same frame function the cropped result has to follow: 338 -
    // 113 = 225 wide and 225 - 75 = 150 high.
    const SCropFrame f = resultCropFrame(photo.width, photo.height, crop.rect, 0.0f);
    const int cw = f.right - f.left, ch = f.bottom - f.top;
    const float gamma = MP_UI_GetGamma();
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SResultWrite q;
        q.strPath = dir.path() + "/" + c.name;
        q.pBuffer = photo.rgb.data();
        q.iWidth = photo.width;
        q.iHeight = photo.height;
        q.iJpegQuality = 98;
        q.strMasterFile = master;
        q.pCropData = &crop;
        Reports r;
        q.report = r.fn();
        ASSERT_TRUE(saveImageBuffer(q));
        EXPECT_TRUE(r.has("Speichern erfolgreich", 0));
        EXPECT_TRUE(r.has("gespeichert.", 0));
        const QString out = dir.path() + "/" + c.written;
        FIBITMAP* b = readBack(out);
        ASSERT_NE(b, nullptr) << out.toStdString();
        EXPECT_EQ(FreeImage_GetImageType(b), c.type);
        EXPECT_EQ(FreeImage_GetBPP(b), c.bpp);
        EXPECT_EQ(int(FreeImage_GetWidth(b)), cw);
        EXPECT_EQ(int(FreeImage_GetHeight(b)), ch);
        if (c.written == std::string("r.pfm"))
            FreeImage_FlipVertical(b); // FreeImage reads PFM rows in its own writer's order
        double maxErr = 0.0, sumErr = 0.0;
        int n = 0;
        for (int y = 0; y < ch; y += 7)
            for (int x = 0; x < cw; x += 5) {
                const BYTE* line = FreeImage_GetScanLine(b, ch - 1 - y);
                for (int k = 0; k < 3; ++k) {
                    const uint16_t v = photo.at(f.left + x, f.top + y, k);
                    double got = 0, want = 0;
                    if (c.type == FIT_BITMAP) {
                        // The byte order in 24-bit bitmaps depends on the platform, hence the
                        // index constants; 16-bit and float pixels are stored as red, green, blue.
                        const int idx[3] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE};
                        got = line[x * 3 + idx[k]];
                        // The low byte is cut off, not rounded: 0x12FF must give 0x12. loadPhoto
                        // fills the low bytes with varying values so that rounding would show.
                        want = v >> 8;
                    } else if (c.type == FIT_RGB16) {
                        got = reinterpret_cast<const uint16_t*>(line)[x * 3 + k];
                        want = v;
                    } else {
                        got = reinterpret_cast<const float*>(line)[x * 3 + k];
                        // Scales to just below 1 before the gamma: 65535 x 65537 / 4294967296 =
                        // 0.9999999998.
                        want = std::pow(double(v) * 65537.0 / 4294967296.0, double(gamma));
                    }
                    maxErr = std::max(maxErr, std::fabs(got - want));
                    sumErr += std::fabs(got - want);
                    ++n;
                }
            }
        switch (c.kind) {
        case 8: case 16: EXPECT_EQ(maxErr, 0.0); break;
        case 0: EXPECT_LE(sumErr / n, 2.0); break;   // JPEG at quality 98
        case 3: EXPECT_LE(sumErr / n, 1024.0); break; // JPEG 2000 at its default (lossy) rate
        // Radiance pixels share one exponent among the three channels, which costs precision, so
        // .hdr gets the wider limit.
        case 32: EXPECT_LE(maxErr, c.written == std::string("r.hdr") ? 0.01 : 0.001); break;
        }
        if (c.dpi) {
            // 300 dots per inch in dots per metre: 300 / 0.0254 = 11811.
            EXPECT_EQ(FreeImage_GetDotsPerMeterX(b), 11811u);
            EXPECT_EQ(FreeImage_GetDotsPerMeterY(b), 11811u);
        }
        if (c.meta == 2) {
            EXPECT_EQ(tagText(b, FIMD_EXIF_MAIN, "Make"), "TkTestCam");
            EXPECT_EQ(tagText(b, FIMD_EXIF_MAIN, "Model"), "Model 7");
            // The pixels are upright: the copied orientation must not turn them again.
            EXPECT_EQ(tagText(b, FIMD_EXIF_MAIN, "Orientation"), "top, left side");
            EXPECT_EQ(tagText(b, FIMD_IPTC, "OriginatingProgram"), "VERSION_NAME TAVRIN");
            EXPECT_EQ(tagText(b, FIMD_IPTC, "ProgramVersion"), "TAVRIN VERSION_NORMAL V3.21.02375");
        }
        if (c.meta == 1) {
            EXPECT_EQ(tagText(b, FIMD_IPTC, "ApplicationRecordVersion"), "2");
            EXPECT_EQ(tagText(b, FIMD_IPTC, "OriginatingProgram"), "VERSION_NAME TAVRIN");
            EXPECT_EQ(tagText(b, FIMD_IPTC, "ProgramVersion"), "TAVRIN VERSION_NORMAL V3.21.02375");
        }
        FreeImage_Unload(b);
    }
}

// With a ratio above 0 the frame shrinks about its centre in one direction. The last case starts
// as 400 x 200 around (200, 200); ratio 1 narrows it to 200 x 200, so x runs from 100 to 300.
// Right and bottom lie one past the last pixel, as 799 to 800 for a single pixel shows.
TEST(ResultWriter, CropFrameFollowsRectangleRatioAndClamps)
{
    struct Case {
        int w, h;
        SCropRect r;
        float ratio;
        SCropFrame want;
    } cases[] = {
        {800, 300, {0, 0, 0.5f, 1}, 1.0f, {50, 0, 350, 300}},   // square around x = 200
        {800, 300, {0, 0, 1, 1}, 0.0f, {0, 0, 800, 300}},       // free ratio keeps the frame
        {800, 300, {-0.5f, -1, 2, 3}, 0.0f, {0, 0, 800, 300}},  // corners outside the picture
        {800, 300, {1, 1, 1, 1}, 0.0f, {799, 299, 800, 300}},   // empty frame keeps one pixel
        {800, 300, {0, 0, 1, 1}, 2.0f, {100, 0, 700, 300}},     // narrower: half-width ratio*h/2
        {400, 400, {0, 0, 1, 1}, 0.5f, {100, 0, 300, 400}},
        {400, 400, {0, 0, 1, 1}, 2.0f, {0, 100, 400, 300}},     // wider: half-height (w/2)/ratio
        {400, 400, {0, 0.25f, 1, 0.75f}, 1.0f, {100, 100, 300, 300}},
    };
    for (const Case& c : cases) {
        const SCropFrame f = resultCropFrame(c.w, c.h, c.r, c.ratio);
        EXPECT_EQ(f.left, c.want.left);
        EXPECT_EQ(f.top, c.want.top);
        EXPECT_EQ(f.right, c.want.right);
        EXPECT_EQ(f.bottom, c.want.bottom);
    }
}

TEST(ResultWriter, FormatFlagsFromTheOptions)
{
    // Index 4 lies past the last choice and gives no compression flag, for TIFF and PNG alike.
    const int tiff[] = {TIFF_NONE, TIFF_PACKBITS, TIFF_ADOBE_DEFLATE, TIFF_LZW, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tiffSaveFlags(i), tiff[i]) << i;
    EXPECT_EQ(tiffSaveFlags(0), 0x0800);
    const int png[] = {0x0100, 1, 6, 9, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pngSaveFlags(i, false), png[i]) << i;
        EXPECT_EQ(pngSaveFlags(i, true), png[i] | 0x0200) << i;
    }
    SResultFormatOptions o;
    // Qualities such as 1 and 98 are used as given; 100, 0 and -3 take the slider instead, which
    // maps 0..1 to 10..100: 10 + 90 x 0.5 = 55.
    o.jpgQualityRelative = 0.0f;
    EXPECT_EQ(jpegSaveFlags(98, o), 98);
    EXPECT_EQ(jpegSaveFlags(1, o), 1);
    EXPECT_EQ(jpegSaveFlags(100, o), 10); // slider at its minimum
    EXPECT_EQ(jpegSaveFlags(0, o), 10);
    o.jpgQualityRelative = 1.0f;
    EXPECT_EQ(jpegSaveFlags(100, o), 100);
    o.jpgQualityRelative = 0.5f;
    EXPECT_EQ(jpegSaveFlags(-3, o), 55);
    o.jpgOptimize = true;
    o.jpgProgressive = true;
    EXPECT_EQ(jpegSaveFlags(50, o), 50 | JPEG_OPTIMIZE | JPEG_PROGRESSIVE);
    // Values outside the slider's range are held within 1..100; not-a-number becomes 1.
    EXPECT_EQ(jpegQualityFromSlider(std::nanf("")), 1);
    EXPECT_EQ(jpegQualityFromSlider(5.0f), 100);

    // The second argument receives the name to write, in which .tif32 becomes .tif and .pn8
    // becomes .png; it may be left out.
    QString written;
    EXPECT_EQ(resultFormatFor("/a/bild.tif32", &written), EResultFormat::Tif32);
    EXPECT_EQ(written, "/a/bild.tif");
    EXPECT_EQ(resultFormatFor("/a/bild.pn8", &written), EResultFormat::Png8);
    EXPECT_EQ(written, "/a/bild.png");
    EXPECT_EQ(resultFormatFor("/a/bild.tiff"), EResultFormat::Tiff16);
    EXPECT_EQ(resultFormatFor("/a/BILD.TIF"), EResultFormat::Tif8);
    EXPECT_EQ(resultFormatFor("/a/bild.jpeg"), EResultFormat::None);
    EXPECT_EQ(resultFormatFor("/a/bild"), EResultFormat::None);
}

namespace {

// Writes a uniform grey picture with a white block as subtitle and reads the 16-bit
// result back (top-down).
WorkPicture subtitleResult(bool background, int w, int h, QRect block)
{
    WorkPicture p;
    p.width = w;
    p.height = h;
    p.rgb.assign(size_t(w) * h * 3, 40000);
    SCropData crop;
    crop.strText = "Text";
    crop.bTextBackground = background;
    // Paints a rectangle in place of letters, so the mask's edges are known exactly; block is
    // captured by value.
    crop.paintSubTitle = [block](QPainter& painter, const QImage&) { painter.fillRect(block, Qt::white); };
    QTemporaryDir dir;
    SResultWrite q;
    q.strPath = dir.path() + "/s.tiff";
    q.pBuffer = p.rgb.data();
    q.iWidth = w;
    q.iHeight = h;
    q.pCropData = &crop;
    // Returned empty when a step fails, so callers check the width before they read pixels.
    WorkPicture out;
    if (!saveImageBuffer(q))
        return out;
    FIBITMAP* b = readBack(q.strPath);
    if (!b)
        return out;
    out.width = int(FreeImage_GetWidth(b));
    out.height = int(FreeImage_GetHeight(b));
    out.rgb.resize(size_t(out.width) * out.height * 3);
    // Rows are copied one by one because FreeImage starts at the bottom and pads each line; a
    // pixel takes 6 bytes.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.rgb[size_t(y) * out.width * 3], FreeImage_GetScanLine(b, out.height - 1 - y),
                    size_t(out.width) * 6);
    FreeImage_Unload(b);
    // The caller's picture is never changed.
    for (uint16_t v : p.rgb)
        if (v != 40000)
            return WorkPicture();
    return out;
}

} // namespace

TEST(ResultWriter, SubtitleShadowBoxAndBlendExactValues)
{
    const QRect block(100, 50, 40, 10); // x 100..139, y 50..59
    const WorkPicture plain = subtitleResult(false, 300, 200, block);
    ASSERT_EQ(plain.width, 300);
    ASSERT_EQ(plain.height, 200);
    // Text covers 180 parts in 256 and the picture 76: (3040000 + 11796300) >> 8 = 57954. Pixels
    // under text take no shadow. One pixel left of it, the window x 94..104, y 50..60 holds 50
    // text pixels of 121, so 256 x 71 / 121 = 150 and the value drops to 40000 x 150 >> 8 = 23437.
    const int text = (40000 * 76 + 65535 * 180) >> 8;
    EXPECT_EQ(plain.at(120, 55, 0), text);
    EXPECT_EQ(plain.at(10, 10, 1), 40000); // far from the text
    // Left of the text by one: its 11 x 11 window holds 5 x 10 text pixels.
    EXPECT_EQ(plain.at(99, 55, 2), (40000 * ((256 * 71) / 121)) >> 8);
    // Beyond the 5-pixel shadow margin nothing changes.
    EXPECT_EQ(plain.at(94, 55, 0), 40000);

    const WorkPicture boxed = subtitleResult(true, 300, 200, block);
    ASSERT_EQ(boxed.width, 300);
    // Four passes of the box, each cut to a whole number: 40000, 37500, 35156, 32958, 30898. The
    // text is blended afterwards, giving 55252.
    int core = 40000;
    for (int i = 0; i < 4; ++i)
        core = (core * 240) >> 8;
    EXPECT_EQ(boxed.at(120, 55, 0), (core * 76 + 65535 * 180) >> 8);
    // pad = trunc((9 / 6)^0.8) + 1 = 2: the box reaches x 98..141 at its core; the
    // pixel two left of the text is shadowed, then darkened four times.
    const int shadow = (40000 * ((256 * (121 - 40)) / 121)) >> 8;
    // The window of x = 98 reaches to 103 and holds 4 x 10 text pixels: 256 x 81 / 121 = 171, so
    // the shadow leaves 26718. The order matters for the cut-off: shadow first, then four passes,
    // ending at 20638.
    int s = shadow;
    for (int i = 0; i < 4; ++i)
        s = (s * 240) >> 8;
    EXPECT_EQ(boxed.at(98, 55, 1), s);
    // The outermost ring is darkened once only.
    EXPECT_EQ(boxed.at(10, 10, 1), 40000);
}

TEST(ResultWriter, WideFramesPaintTheSubtitleReducedAndSampleIt)
{
    // 23200 wide: 23200^2 exceeds 536,870,911, so the text picture is 11600 x 1 and
    // every mask pixel samples column trunc(x / 2).
    const WorkPicture out = subtitleResult(false, 23200, 2, QRect(0, 0, 11, 1));
    ASSERT_EQ(out.width, 23200);
    const int text = (40000 * 76 + 65535 * 180) >> 8;
    // The 11 text columns 0..10 of the reduced picture cover x = 0..21: 21 / 2 gives column 10,
    // the last with text, and 22 / 2 gives 11.
    EXPECT_EQ(out.at(21, 0, 0), text);
    EXPECT_NE(out.at(22, 0, 0), text);
}

TEST(ResultWriter, UnknownExtensionAndFailedWritesAreReported)
{
    QTemporaryDir dir;
    std::vector<uint16_t> px(8 * 8 * 3, 1000);
    SResultWrite q;
    q.pBuffer = px.data();
    q.iWidth = 8;
    q.iHeight = 8;
    Reports r;
    q.report = r.fn();
    // The writer knows .jpg but not .jpeg, and its refusal must leave no file.
    q.strPath = dir.path() + "/bild.jpeg";
    EXPECT_FALSE(saveImageBuffer(q));
    EXPECT_TRUE(r.has("Dateifehler: " + q.strPath + " konnte nicht erstellt werden", 2));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Upper-case names as Linux dialogs leave them are written.
    q.strPath = dir.path() + "/BILD.TIF";
    EXPECT_TRUE(saveImageBuffer(q));
    EXPECT_TRUE(QFileInfo::exists(q.strPath));

    // The rename over the target fails (a folder holds the name): reported, nothing left behind.
    ASSERT_TRUE(QDir(dir.path()).mkpath("busy.tif/inner"));
    // Earlier messages are dropped, since the success reported for BILD.TIF would upset the check
    // below.
    r.lines.clear();
    q.strPath = dir.path() + "/busy.tif";
    // busy.tif is a folder with content, which a rename cannot replace.
    EXPECT_FALSE(saveImageBuffer(q));
    EXPECT_TRUE(r.has("Dateifehler:", 2));
    EXPECT_FALSE(r.has("Speichern erfolgreich", 0));
    EXPECT_EQ(QDir(dir.path()).entryList(QStringList() << ".busy*", QDir::Files | QDir::Hidden).size(), 0);
}

TEST(ResultWriter, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/old.tiff";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD CONTENT");
    }
    std::vector<uint16_t> px(8 * 8 * 3, 1000);
    SResultWrite q;
    q.strPath = target;
    q.pBuffer = px.data();
    q.iWidth = 8;
    q.iHeight = 8;
    Reports r;
    q.report = r.fn();
    // A read-only folder: no temporary file can be made beside the target.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Permission bits do not stop the superuser, so the refusal is checked only where the folder
    // really is read-only.
    const bool writable = QFileInfo(dir.path()).isWritable(); // true for the superuser
    if (!writable) {
        EXPECT_FALSE(saveImageBuffer(q));
        EXPECT_TRUE(r.has("Dateifehler:", 2));
    }
    // Write access is needed again for the temporary file in the next step and for removing the
    // folder at the end.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A write that fails half-way leaves the target as it was and no temporary file.
    QString error;
    // The callback writes part of the data and reports failure; replaceFileSafely must then drop
    // the temporary file instead of renaming it.
    EXPECT_FALSE(replaceFileSafely(target, [](const QString& temp) {
        QFile t(temp);
        t.open(QIODevice::WriteOnly);
        t.write("PART");
        return false;
    }, &error));
    EXPECT_FALSE(error.isEmpty());
    // Hidden files are counted too, because temporary files beside the target have names starting
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("OLD CONTENT"));
}

TEST(ResultWriter, TypeBrowserWritesEightBitPngUncompressed)
{
    const WorkPicture photo = loadPhoto("coffee.png");
    QTemporaryDir dir;
    SResultWrite q;
    q.pBuffer = photo.rgb.data();
    q.iWidth = photo.width;
    q.iHeight = photo.height;
    // Index 3 selects the strongest compression, so that the size differs clearly once the type
    // browser overrides it.
    q.options.pngCompressionIndex = 3;
    q.strPath = dir.path() + "/a.pn8";
    ASSERT_TRUE(saveImageBuffer(q));
    const qint64 compressed = QFileInfo(dir.path() + "/a.png").size();
    MP_UI_SetTypBrowserActive(1);
    q.strPath = dir.path() + "/b.pn8";
    const bool ok = saveImageBuffer(q);
    // Switched off before the ASSERT, whose early return would leave the setting on for later
    // tests.
    MP_UI_SetTypBrowserActive(0);
    ASSERT_TRUE(ok);
    const qint64 raw = QFileInfo(dir.path() + "/b.png").size();
    EXPECT_GE(raw, qint64(photo.width) * photo.height * 3);
    EXPECT_LT(compressed, raw);
    // Without a master file no resolution is claimed.
    FIBITMAP* b = readBack(dir.path() + "/b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(FreeImage_GetDotsPerMeterX(b), 11811u);
    FreeImage_Unload(b);
}

TEST(ResultWriter, SuccessfulSaveReplacesTheOldFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/ä ö/bild 1.tif";
    ASSERT_TRUE(QDir(dir.path()).mkpath("ä ö"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD");
    }
    // Others may not read the old file; a new file with common default permissions would allow it,
    // so the difference shows.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    std::vector<uint16_t> px(8 * 4 * 3, 0x8000);
    SResultWrite q;
    q.strPath = target;
    q.pBuffer = px.data();
    q.iWidth = 8;
    q.iHeight = 4;
    ASSERT_TRUE(saveImageBuffer(q));
    FIBITMAP* b = readBack(target);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(b), 8u);
    FreeImage_Unload(b);
    EXPECT_EQ(QFile(target).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(QDir(dir.path() + "/ä ö").entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ResultWriter, AWriteCutShortByTheFileSystemIsAFailure)
{
    // FreeImage's encoders report success when the disk fills up half-way; the
    // writer must not, or the cut file would replace the old one.
    QTemporaryDir dir;
    const QString target = dir.path() + "/old.tiff";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD CONTENT");
    }
    std::vector<uint16_t> px(300 * 200 * 3);
    // Values that look random hardly compress, so the 180000 samples exceed the 8 KiB limit in
    // each format.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint16_t(i * 2654435761u >> 16);
    SResultWrite q;
    q.strPath = target;
    q.pBuffer = px.data();
    q.iWidth = 300;
    q.iHeight = 200;
    Reports r;
    q.report = r.fn();
    // Exceeding the file size limit raises SIGXFSZ, which by default ends the process; ignored, it
    // lets the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limited = before;
    // Lowering just the soft limit allows it to be raised again afterwards.
    limited.rlim_cur = 8 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    for (const char* name : {"old.tiff", "old.jpg", "old.png"}) {
        q.strPath = dir.path() + "/" + name;
        EXPECT_FALSE(saveImageBuffer(q)) << name;
    }
    // Put back before the checks, so nothing later in the process is limited.
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(r.has("Dateifehler:", 2));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("OLD CONTENT"));
    // old.jpg and old.png did not exist before, so their failed saves must leave no file at all.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.tiff"});
}

TEST(ResultWriter, TheNextSaveCarriesNothingOfTheLastOne)
{
    // The writer keeps its conversion bitmap for the next save of the same size: the
    // metadata and resolution of one file must not reach the next.
    QTemporaryDir dir;
    const QString master = writeMasterJpeg(dir.path());
    std::vector<uint16_t> px(64 * 48 * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint16_t(i * 977);
    SResultWrite q;
    q.pBuffer = px.data();
    q.iWidth = 64;
    q.iHeight = 48;
    q.strMasterFile = master;
    q.strPath = dir.path() + "/with.jpg";
    ASSERT_TRUE(saveImageBuffer(q));
    // The size stays the same, so the kept bitmap comes into use again; just the master, the
    // pixels and the name change.
    q.strMasterFile.clear();
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint16_t(65535 - i * 977);
    q.strPath = dir.path() + "/without.jpg";
    ASSERT_TRUE(saveImageBuffer(q));
    FIBITMAP* with = readBack(dir.path() + "/with.jpg");
    FIBITMAP* without = readBack(dir.path() + "/without.jpg");
    ASSERT_TRUE(with && without);
    EXPECT_EQ(tagText(with, FIMD_EXIF_MAIN, "Make"), "TkTestCam");
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(with), 11811u);
    EXPECT_TRUE(tagText(without, FIMD_EXIF_MAIN, "Make").isEmpty());
    EXPECT_TRUE(tagText(without, FIMD_IPTC, "OriginatingProgram").isEmpty());
    EXPECT_NE(FreeImage_GetDotsPerMeterX(without), 11811u);
    // The pixels are the second picture's.
    const BYTE* row = FreeImage_GetScanLine(without, 47);
    EXPECT_GT(row[FI_RGBA_RED], 240); // the first picture had 0 here
    FreeImage_Unload(with);
    FreeImage_Unload(without);
    releaseResultWriterMemory();
}

namespace {

// Every IPTC tag of a bitmap as key and text.
std::map<QString, QString> iptcTexts(FIBITMAP* b)
{
    std::map<QString, QString> out;
    FITAG* tag = nullptr;
    // The search already delivers the first tag, hence do-while; with no IPTC tags the handle is
    // null and the map stays empty.
    if (FIMETADATA* it = FreeImage_FindFirstMetadata(FIMD_IPTC, b, &tag)) {
        do
            out[QString::fromUtf8(FreeImage_GetTagKey(tag))] = QString::fromUtf8(FreeImage_TagToString(FIMD_IPTC, tag));
        while (FreeImage_FindNextMetadata(it, &tag));
        FreeImage_FindCloseMetadata(it);
    }
    return out;
}

// Lists the IPTC entries that FindUnsafeTiffIptc objects to. bytes is a copy because QBuffer needs
// an array it may change; the EXPECT concerns the scan itself, not its findings.
QVector<STiffEntryRef> unsafeIptcOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QVector<STiffEntryRef> unsafe;
    EXPECT_TRUE(FindUnsafeTiffIptc(buffer, &unsafe));
    return unsafe;
}

} // namespace

// The image library's TIFF writer hands the TIFF library a quarter of the IPTC block,
// and its reader then reads the stored quarter as four times its length (past the end
// of the heap block). A TIFF it writes with the program tags shows that fault.
TEST(ResultWriter, TheImageLibrarysOwnTiffIptcBlockIsReadPastItsEnd)
{
    FIBITMAP* b = FreeImage_Allocate(8, 8, 24);
    writeProgramMetadata(b);
    FIMEMORY* mem = FreeImage_OpenMemory();
    ASSERT_TRUE(FreeImage_SaveToMemory(FIF_TIFF, b, mem, TIFF_NONE));
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(mem, &data, &size);
    // Copied out because the memory stream owns the data and frees it on close.
    const QByteArray tiff(reinterpret_cast<const char*>(data), qsizetype(size));
    FreeImage_CloseMemory(mem);
    FreeImage_Unload(b);
    EXPECT_EQ(unsafeIptcOf(tiff).size(), 1);
}

// Our TIFFs carry the whole IPTC block: read back, its texts are those written (the
// master's, as the image library reads them from it, and the program tags), and the
// reader stays inside the block (the suite runs under AddressSanitizer too).
TEST(ResultWriter, TiffIptcBlockRoundTripsWhole)
{
    QTemporaryDir dir;
    FIBITMAP* m = FreeImage_Allocate(16, 16, 24);
    addAsciiTag(m, FIMD_IPTC, "Caption-Abstract", "Harbour at dusk", 0x0278);
    // Repeated records: the image library keeps them as one text joined by ';'.
    addAsciiTag(m, FIMD_IPTC, "Keywords", "harbour;dusk", 0x0219);
    addAsciiTag(m, FIMD_IPTC, "Urgency", "5", 0x020A);
    const QString master = dir.path() + "/master.jpg";
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, m, QFile::encodeName(master).constData(), 90));
    FreeImage_Unload(m);
    FIBITMAP* read = readBack(master);
    ASSERT_NE(read, nullptr);
    // What the library reads from the master is the yardstick, so its own record version is
    // expected in the result as well.
    std::map<QString, QString> written = iptcTexts(read);
    FreeImage_Unload(read);
    EXPECT_EQ(written.size(), 4u); // the three and the record version
    EXPECT_EQ(written["Caption-Abstract"], "Harbour at dusk");
    written["OriginatingProgram"] = "VERSION_NAME TAVRIN";
    written["ProgramVersion"] = "TAVRIN VERSION_NORMAL V3.21.02375";

    std::vector<uint16_t> px(40 * 30 * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint16_t(i * 4099);
    SResultWrite q;
    q.pBuffer = px.data();
    q.iWidth = 40;
    q.iHeight = 30;
    q.strMasterFile = master;
    for (const char* name : {"r.tif", "r.tiff", "r.tif32"}) {
        SCOPED_TRACE(name);
        q.strPath = dir.path() + "/" + name;
        ASSERT_TRUE(saveImageBuffer(q));
        const QString out = q.strPath.endsWith("32") ? dir.path() + "/r.tif" : q.strPath;
        FIBITMAP* b = readBack(out);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(iptcTexts(b) == written);
        FreeImage_Unload(b);
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Equal texts alone would not prove the block's stored length right, so the file's entries
        // are checked too.
        EXPECT_TRUE(unsafeIptcOf(file.readAll()).isEmpty());
    }
    releaseResultWriterMemory();
}

TEST(ResultWriter, TheMastersMetadataComesOverFromEveryKindOfMaster)
{
    // The master is read for its metadata only (its pixels are not decoded where
    // the format allows): a JPEG and a 16-bit TIFF master, each with an XMP packet,
    // give it to a JPEG and a TIFF result alike.
    QTemporaryDir dir;
    const QByteArray packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/"
                              "22-rdf-syntax-ns#\"><rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                              "dc:source=\"Dune 7\"/></rdf:RDF></x:xmpmeta>";
    QStringList masters;
    for (const char* name : {"master.jpg", "master.tif"}) {
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, 32, 24);
        FITAG* tag = FreeImage_CreateTag();
        FreeImage_SetTagKey(tag, "XMLPacket");
        FreeImage_SetTagType(tag, FIDT_ASCII);
        FreeImage_SetTagLength(tag, DWORD(packet.size() + 1));
        FreeImage_SetTagCount(tag, DWORD(packet.size() + 1));
        FreeImage_SetTagValue(tag, packet.constData());
        FreeImage_SetMetadata(FIMD_XMP, b, "XMLPacket", tag);
        FreeImage_DeleteTag(tag);
        const QString path = dir.path() + "/" + name;
        const bool jpeg = QString::fromLatin1(name).endsWith(".jpg");
        // JPEG takes 8 bits a channel, so the 48-bit picture is converted for it; the metadata is
        // then copied onto either bitmap.
        FIBITMAP* saved = jpeg ? FreeImage_ConvertTo24Bits(b) : FreeImage_Clone(b);
        FreeImage_CloneMetadata(saved, b);
        ASSERT_TRUE(FreeImage_Save(jpeg ? FIF_JPEG : FIF_TIFF, saved, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(saved);
        FreeImage_Unload(b);
        masters << path;
    }
    std::vector<uint16_t> px(64 * 48 * 3, 30000);
    for (const QString& master : masters) {
        for (const char* name : {"r.jpg", "r.tiff"}) {
            SCOPED_TRACE(master.toStdString() + " -> " + name);
            SResultWrite q;
            q.pBuffer = px.data();
            q.iWidth = 64;
            q.iHeight = 48;
            q.strMasterFile = master;
            q.strPath = dir.path() + "/" + name;
            ASSERT_TRUE(saveImageBuffer(q));
            FIBITMAP* b = readBack(q.strPath);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(tagText(b, FIMD_XMP, "XMLPacket").contains(QStringLiteral("dc:source=\"Dune 7\"")))
                << tagText(b, FIMD_XMP, "XMLPacket").toStdString();
            EXPECT_EQ(FreeImage_GetDotsPerMeterX(b), 11811u);
            FreeImage_Unload(b);
        }
    }
    releaseResultWriterMemory();
}
