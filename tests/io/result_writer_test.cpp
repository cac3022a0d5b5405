#include "io/result_writer.h"
#include "io_test_util.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new IoEnvironment);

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

// A small TIFF carrying EXIF camera fields and an Orientation, as a camera file would.
QString writeMasterTiff(const QString& dir)
{
    FIBITMAP* b = FreeImage_Allocate(16, 16, 24);
    addAsciiTag(b, FIMD_EXIF_MAIN, "Make", "TkTestCam", 0x010F);
    addAsciiTag(b, FIMD_EXIF_MAIN, "Model", "Model 7", 0x0110);
    FITAG* o = FreeImage_CreateTag();
    WORD six = 6;
    FreeImage_SetTagKey(o, "Orientation");
    FreeImage_SetTagID(o, 0x0112);
    FreeImage_SetTagType(o, FIDT_SHORT);
    FreeImage_SetTagLength(o, 2);
    FreeImage_SetTagCount(o, 1);
    FreeImage_SetTagValue(o, &six);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, b, "Orientation", o);
    FreeImage_DeleteTag(o);
    const QString path = dir + "/master.tif";
    EXPECT_TRUE(FreeImage_Save(FIF_TIFF, b, QFile::encodeName(path).constData(), TIFF_NONE));
    FreeImage_Unload(b);
    return path;
}

// A JPEG as a camera writes it: an EXIF block with Make, Model and Orientation 6.
QString writeMasterJpeg(const QString& dir)
{
    std::vector<uint8_t> e = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 3, 0};
    auto put16 = [&](unsigned v) { e.push_back(uint8_t(v)); e.push_back(uint8_t(v >> 8)); };
    auto put32 = [&](unsigned v) { put16(v & 0xFFFF); put16(v >> 16); };
    put16(0x010F); put16(2); put32(10); put32(50);
    put16(0x0110); put16(2); put32(8); put32(60);
    put16(0x0112); put16(3); put32(1); put16(6); put16(0);
    put32(0);
    for (const char* t : {"TkTestCam", "Model 7"})
        e.insert(e.end(), t, t + std::strlen(t) + 1);
    FIBITMAP* b = FreeImage_Allocate(16, 16, 24);
    FITAG* tag = FreeImage_CreateTag();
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

QString tagText(FIBITMAP* b, FREE_IMAGE_MDMODEL model, const char* key)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(model, b, key, &tag) || !tag)
        return QString();
    return QString::fromUtf8(FreeImage_TagToString(model, tag));
}

FIBITMAP* readBack(const QString& path)
{
    const QByteArray n = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(n.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(n.constData());
    return FreeImage_Load(fif, n.constData(), 0);
}

struct FormatCase {
    const char* name;     // the name asked for
    const char* written;  // the name written
    FREE_IMAGE_TYPE type;
    unsigned bpp;
    int kind;             // 8: high byte exact, 16: exact, 3: 16-bit lossy, 32: float
    bool dpi;             // the format stores a resolution
    int meta;             // 2: EXIF and IPTC read back (JPEG); 1: IPTC block only
                          // (FreeImage writes TIFF IPTC but misreads its texts); 0: none
};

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
                        const int idx[3] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE};
                        got = line[x * 3 + idx[k]];
                        want = v >> 8;
                    } else if (c.type == FIT_RGB16) {
                        got = reinterpret_cast<const uint16_t*>(line)[x * 3 + k];
                        want = v;
                    } else {
                        got = reinterpret_cast<const float*>(line)[x * 3 + k];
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
        case 32: EXPECT_LE(maxErr, c.written == std::string("r.hdr") ? 0.01 : 0.001); break;
        }
        if (c.dpi) {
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
        if (c.meta == 1)
            EXPECT_EQ(tagText(b, FIMD_IPTC, "ApplicationRecordVersion"), "2");
        FreeImage_Unload(b);
    }
}
