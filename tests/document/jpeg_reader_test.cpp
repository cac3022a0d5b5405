// The open's own JPEG decode against the image library's: the same samples and the
// same weight sums in any number of bands, for every chroma layout and restart
// interval; every file it does not take (or that makes the decoder warn) is left to
// the library, at once and without a crash when the file is cut or claims too much;
// and the loader takes this road only for pictures that stay upright.
#include "document/engine_services.h"
#include "document/exposure_series.h"
#include "document/image_loader.h"
#include "document/jpeg_reader.h"
#include "engine/operators/mp_operators.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"
#include "tests/support/sanitizer_pace.h"

#include "doc_test_util.h"
#include "test_files.h"
#include "tests/peak_memory.h"
#include "tests/support/jpeg_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>


using namespace Document;

namespace {

FIBITMAP* SamplePhoto(int width, int height)
{
    FIBITMAP* source =
        FreeImage_Load(FIF_PNG, QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/coffee.png").constData(), 0);
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(source);
    FIBITMAP* sized = FreeImage_Rescale(rgb, width, height, FILTER_CATMULLROM);
    FreeImage_Unload(rgb);
    FreeImage_Unload(source);
    return sized;
}

bool SaveJpeg(const QString& path, int width, int height, int flags)
{
    FIBITMAP* b = SamplePhoto(width, height);
    const bool ok = b && FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90 | flags);
    FreeImage_Unload(b);
    return ok;
}

// Restart markers every restartBlocks blocks, written by the JPEG library itself
// (the image library writes none).
bool SaveRestartJpeg(const QString& path, int width, int height, int restartBlocks)
{
    FIBITMAP* b = SamplePhoto(width, height);
    const bool ok = testsupport::WriteRestartJpeg(b, path, 88, restartBlocks);
    FreeImage_Unload(b);
    return ok;
}

// The photo written by the JPEG library in scans of the given components each,
// luminance sampled lumaH x lumaV.
bool SaveScansJpeg(const QString& path, int width, int height, int lumaH, int lumaV,
                   std::vector<std::vector<int>> scans)
{
    FIBITMAP* b = SamplePhoto(width, height);
    testsupport::SJpegLayout layout;
    layout.lumaH = lumaH;
    layout.lumaV = lumaV;
    layout.scans = std::move(scans);
    const bool ok = testsupport::WriteJpeg(b, path, layout);
    FreeImage_Unload(b);
    return ok;
}

// A picture of one grey, as large as it likes: its file stays small and quick to
// write.
bool SaveGreyJpeg(const QString& path, int width, int height)
{
    testsupport::SJpegLayout layout;
    layout.quality = 50;
    return testsupport::WriteJpeg(
        path, width, height, [width](int, JSAMPLE* rgb) { std::memset(rgb, 0x80, size_t(width) * 3); }, layout);
}

// The frame header of a baseline file made to claim width x height.
bool ClaimSize(QByteArray* jpeg, int width, int height)
{
    const qsizetype sof = jpeg->indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0 || sof + 9 > jpeg->size())
        return false;
    (*jpeg)[sof + 5] = char(height >> 8);
    (*jpeg)[sof + 6] = char(height & 0xFF);
    (*jpeg)[sof + 7] = char(width >> 8);
    (*jpeg)[sof + 8] = char(width & 0xFF);
    return true;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Cuts the file to 'keep' bytes the moment somebody opens it: another program
// shortening a photo while the open reads it.
class CCutOnOpen {
public:
    CCutOnOpen(const QString& path, off_t keep) : m_fd(inotify_init1(IN_CLOEXEC))
    {
        const QByteArray name = QFile::encodeName(path);
        if (m_fd < 0 || inotify_add_watch(m_fd, name.constData(), IN_OPEN) < 0)
            return;
        m_thread = std::thread([this, name, keep] {
            pollfd p{m_fd, POLLIN, 0};
            char events[4096];
            if (poll(&p, 1, 10000) == 1 && read(m_fd, events, sizeof(events)) > 0)
                m_cut = truncate(name.constData(), keep) == 0;
        });
    }
    ~CCutOnOpen()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    // Waits for the cut; whether it was made.
    bool Cut()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_cut;
    }

private:
    int m_fd;
    std::thread m_thread;
    bool m_cut = false;
};

// A 24-bit bitmap of the image library as the open's samples: each byte into the
// high half of a 16-bit sample, top row first.
std::vector<uint16_t> Samples(FIBITMAP* b, int* width, int* height)
{
    *width = int(FreeImage_GetWidth(b));
    *height = int(FreeImage_GetHeight(b));
    std::vector<uint16_t> out(size_t(*width) * size_t(*height) * 3);
    for (int y = 0; y < *height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(b, *height - 1 - y);
        uint16_t* o = out.data() + size_t(y) * size_t(*width) * 3;
        for (int x = 0; x < *width; ++x) {
            o[x * 3] = uint16_t(line[x * 3 + FI_RGBA_RED] << 8);
            o[x * 3 + 1] = uint16_t(line[x * 3 + FI_RGBA_GREEN] << 8);
            o[x * 3 + 2] = uint16_t(line[x * 3 + FI_RGBA_BLUE] << 8);
        }
    }
    return out;
}

// The image library's road: its accurate decode, as the open's samples.
std::vector<uint16_t> LibraryPicture(const QString& path, int* width, int* height)
{
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
    std::vector<uint16_t> out;
    if (!b)
        return out;
    out = Samples(b, width, height);
    FreeImage_Unload(b);
    return out;
}

// An EXIF block that holds only the orientation, put right after the start marker.
bool InsertOrientation(const QString& path, quint16 orientation)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray jpeg = file.readAll();
    file.close();
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += testfiles::Directory({testfiles::Short(0x0112, orientation)}, 8);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((payload.size() + 2) >> 8));
    app1.append(char((payload.size() + 2) & 0xFF));
    jpeg.insert(2, app1 + payload);
    return testfiles::WriteFile(path, jpeg);
}

// The image library's messages reach the program through one handler for the whole
// process, as start-up installs it.
void ForwardLibraryMessage(FREE_IMAGE_FORMAT, const char* message) { NoteImageLibraryMessage(message); }

// What the loader gave for its one file when the own decode left the file to the
// image library (no decode counted since `decodedBefore`): the library's bitmap,
// side x side; null when it gave anything else.
FIBITMAP* LibraryBitmapOfLoader(const CImageLoader& loader, int decodedBefore, unsigned side)
{
    EXPECT_EQ(DecodedJpegCount(), decodedBefore);
    if (loader.m_vecPictures.size() != 1 || loader.m_vecBitmaps.size() != 1) {
        ADD_FAILURE() << "the loader gave " << loader.m_vecBitmaps.size() << " results for one file";
        return nullptr;
    }
    EXPECT_EQ(loader.m_vecPictures[0], nullptr);
    FIBITMAP* bitmap = loader.m_vecBitmaps[0];
    EXPECT_NE(bitmap, nullptr);
    if (bitmap) {
        EXPECT_EQ(FreeImage_GetWidth(bitmap), side);
        EXPECT_EQ(FreeImage_GetHeight(bitmap), side);
    }
    return bitmap;
}

class JpegReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(JpegReaderTest, DecodesAsTheImageLibraryInAnyNumberOfBands)
{
    struct SLayout {
        const char* name;
        int width, height;
        int flags;        // the image library's save flags; -1: restart markers
        int restartBlocks;
    };
    const SLayout layouts[] = {
        {"s420.jpg", 1001, 667, JPEG_SUBSAMPLING_420, 0},
        {"s444.jpg", 999, 511, JPEG_SUBSAMPLING_444, 0},
        {"s422.jpg", 1003, 701, JPEG_SUBSAMPLING_422, 0},
        {"restart1.jpg", 403, 291, -1, 1},
        {"restart7.jpg", 1011, 677, -1, 7},
        // Fewer rows than bands, a single pixel, a picture a block high and wide.
        {"flat.jpg", 4001, 5, JPEG_SUBSAMPLING_420, 0},
        {"dot.jpg", 1, 1, JPEG_SUBSAMPLING_420, 0},
        {"thin.jpg", 7, 1203, JPEG_SUBSAMPLING_420, 0},
    };
    int boxes = 0;
    for (const SLayout& l : layouts) {
        SCOPED_TRACE(l.name);
        const QString path = Path(l.name);
        ASSERT_TRUE(l.flags < 0 ? SaveRestartJpeg(path, l.width, l.height, l.restartBlocks)
                                : SaveJpeg(path, l.width, l.height, l.flags));
        int w = 0, h = 0;
        const std::vector<uint16_t> expected = LibraryPicture(path, &w, &h);
        ASSERT_EQ(w, l.width);
        ASSERT_EQ(h, l.height);
        // The preview of 0.1 megapixels: a box reduction of the larger pictures, made
        // by the decode as the engine's zoom makes it; none for the others.
        float fw = 0.0f, fh = 0.0f, factor = 0.0f;
        MP_PreviewSizeOf(float(w), float(h), 0.1f, &fw, &fh, &factor);
        const int pw = int(fw), ph = int(fh);
        const bool box = MP_WholeZoomIsBox(pw, ph, w, h);
        boxes += box ? 1 : 0;
        std::vector<uint16_t> preview(size_t(pw) * size_t(ph) * 3);
        MP_UI_zoomPreviewPicture(fw, fh, fw, float(w), float(h), 0.0f, 0.0f, float(w), float(h), expected.data(),
                                 preview.data());
        for (int bands : {1, 2, 3, 7, 8, 64}) {
            SCOPED_TRACE(bands);
            const std::unique_ptr<SDecodedPicture> p = DecodeSequentialJpeg(QFile::encodeName(path), bands, 0.1f);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p->width, w);
            ASSERT_EQ(p->height, h);
            EXPECT_EQ(std::memcmp(p->pixels, expected.data(), expected.size() * 2), 0);
            // The weighing conversion's sums: bands cut by MP_BandEnd, every second row
            // of a band from its first, empty bands left at zero.
            ASSERT_EQ(p->weightBands, bands);
            double sums[MP_REDUCTION_SLOTS][4] = {};
            int begin = 0;
            for (int j = 1; j <= bands; ++j) {
                const int end = MP_BandEnd(j, bands, h);
                for (int y = begin; y < end; y += 2)
                    MP_AddLuminanceWeightRow(expected.data() + size_t(y) * size_t(w) * 3, w, sums[j - 1]);
                begin = end;
            }
            EXPECT_EQ(std::memcmp(p->weightSums, sums, sizeof(sums)), 0);
            EXPECT_EQ(p->preview != nullptr, box);
            if (p->preview) {
                ASSERT_EQ(p->previewWidth, pw);
                ASSERT_EQ(p->previewHeight, ph);
                EXPECT_EQ(std::memcmp(p->preview, preview.data(), preview.size() * 2), 0);
            }
        }
    }
    EXPECT_GE(boxes, 4);
}

TEST_F(JpegReaderTest, LeavesEveryOtherFileToTheImageLibrary)
{
    ASSERT_TRUE(SaveJpeg(Path("camera.jpg"), 1200, 800, 0));
    QFile whole(Path("camera.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Cut off: the library pads the rest grey and warns.
    ASSERT_TRUE(testfiles::WriteFile(Path("cut.jpg"), bytes.left(bytes.size() * 6 / 10)));
    // A run of garbage inside the scan: the decoder warns about the corrupt data.
    QByteArray damaged = bytes;
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
        damaged[i] = char(0xFF);
    ASSERT_TRUE(testfiles::WriteFile(Path("damaged.jpg"), damaged));
    ASSERT_TRUE(SaveJpeg(Path("progressive.jpg"), 640, 480, JPEG_PROGRESSIVE));
    FIBITMAP* photo = SamplePhoto(640, 480);
    FIBITMAP* grey = FreeImage_ConvertToGreyscale(photo);
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, grey, QFile::encodeName(Path("grey.jpg")).constData(), 90));
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, photo, QFile::encodeName(Path("photo.png")).constData(), 0));
    FreeImage_Unload(grey);
    FreeImage_Unload(photo);
    ASSERT_TRUE(testfiles::WriteFile(Path("empty.jpg"), QByteArray()));

    ASSERT_NE(DecodeSequentialJpeg(QFile::encodeName(Path("camera.jpg")), 8), nullptr);
    const int before = Document::DecodedJpegCount();
    // Chroma a quarter across: rare in cameras, left to the library.
    ASSERT_TRUE(SaveJpeg(Path("s411.jpg"), 517, 333, JPEG_SUBSAMPLING_411));
    // Sequential, but in more than one scan: every band would have to keep the whole
    // file's coefficients.
    ASSERT_TRUE(SaveScansJpeg(Path("scans444.jpg"), 611, 409, 1, 1, {{0}, {1}, {2}}));
    ASSERT_TRUE(SaveScansJpeg(Path("scans422.jpg"), 613, 407, 2, 1, {{0}, {2}, {1}}));
    ASSERT_TRUE(SaveScansJpeg(Path("scans420.jpg"), 617, 403, 2, 2, {{0}, {1, 2}}));
    ASSERT_TRUE(SaveScansJpeg(Path("chroma first.jpg"), 619, 401, 2, 2, {{1, 2}, {0}}));
    for (const char* name : {"cut.jpg", "damaged.jpg", "progressive.jpg", "grey.jpg", "s411.jpg", "scans444.jpg",
                             "scans422.jpg", "scans420.jpg", "chroma first.jpg", "photo.png", "empty.jpg",
                             "missing.jpg"}) {
        SCOPED_TRACE(name);
        for (int bands : {1, 8})
            EXPECT_EQ(DecodeSequentialJpeg(QFile::encodeName(Path(name)), bands), nullptr);
    }
    EXPECT_EQ(Document::DecodedJpegCount(), before);
}

TEST_F(JpegReaderTest, LoaderDecodesOnlyPicturesThatStayUpright)
{
    TestHost host;
    host.exifRotation = true;
    struct SCase {
        const char* name;
        int orientation; // 0: no EXIF block
        bool direct;     // the loader may decode straight into a work picture
        bool picture;    // and did
    };
    const SCase cases[] = {
        {"plain.jpg", 0, true, true},
        {"upright.jpg", 1, true, true},
        {"turned.jpg", 6, true, false},
        {"mirrored.jpg", 2, true, false},
        {"library.jpg", 1, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(c.name);
        ASSERT_TRUE(SaveJpeg(path, 900, 600, 0));
        if (c.orientation) {
            ASSERT_TRUE(InsertOrientation(path, quint16(c.orientation)));
        }
        CImageLoader loader;
        loader.m_bDirectJpeg = c.direct;
        loader.AddFile(path, true);
        loader.Run();
        ASSERT_EQ(loader.m_vecBitmaps.size(), 1);
        ASSERT_EQ(loader.m_vecPictures.size(), 1);
        const std::shared_ptr<SDecodedPicture> picture = loader.m_vecPictures[0];
        FIBITMAP* bitmap = loader.m_vecBitmaps[0];
        EXPECT_EQ(picture != nullptr, c.picture);
        EXPECT_EQ(bitmap == nullptr, c.picture);
        if (picture) {
            int w = 0, h = 0;
            const std::vector<uint16_t> expected = LibraryPicture(path, &w, &h);
            ASSERT_EQ(picture->width, w);
            ASSERT_EQ(picture->height, h);
            EXPECT_EQ(picture->weightBands, MP_LuminanceWeightBands());
            EXPECT_EQ(std::memcmp(picture->pixels, expected.data(), expected.size() * 2), 0);
        }
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
}

// An exposure made from the decoded picture is the exposure made from the image
// library's bitmap, whatever the preparation settings do to the picture and its
// preview afterwards (the decode's preview is kept only where nothing changed the
// picture), with measured or preset luminance weights; a picture the settings scale
// is read again through the library.
TEST_F(JpegReaderTest, ExposureIsTheLibraryRoadsUnderEverySetting)
{
    TestHost host;
    MP_RegisterOperators();
    InstallEngineServices();
    const QString path = Path("photo.jpg");
    ASSERT_TRUE(SaveJpeg(path, 1601, 1067, 0));
    // A preview small enough to be a box reduction, which the decode makes itself.
    const float previewSize = MP_UI_GetPreviewSize();
    MP_UI_SetPreviewSize(0.2f);
    struct SCase {
        const char* what;
        std::function<void(SRawDevelopmentSettings&)> set;
    };
    const std::vector<SCase> cases = {
        {"nothing", [](SRawDevelopmentSettings&) {}},
        {"white balance", [](SRawDevelopmentSettings& s) { s.bWhiteBalance = true; }},
        {"colour space", [](SRawDevelopmentSettings& s) {
             s.bColorspace = true;
             s.iColorspace = 5;
         }},
        {"hot pixels", [](SRawDevelopmentSettings& s) {
             s.bDenoise = true;
             s.bDenoiseHotPixel = true;
             s.iDenoiseQuality = 0;
         }},
        {"dark grey", [](SRawDevelopmentSettings& s) {
             s.bOptimize = true;
             s.bOptimizeDarkGrey = true;
         }},
        {"alignment", [](SRawDevelopmentSettings& s) { s.bAlignment = true; }},
    };
    for (bool measured : {true, false}) {
        host.luminanceAuto = measured;
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (measured ? ", measured weights" : ", preset weights"));
            SRawDevelopmentSettings set;
            c.set(set);
            SetRawDevelopmentSettings(set);
            struct SMade {
                std::vector<uint16_t> picture, preview;
                float average = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
            };
            auto make = [&](bool direct) {
                SMade m;
                MP_UI_SetLuminanceWeights(0.2126f, 0.7152f, 0.0722f);
                CImageLoader loader;
                loader.m_bDirectJpeg = direct;
                loader.AddFile(path, true);
                loader.Run();
                SExp item{path, loader.m_vecBitmaps.value(0), -1.0f, loader.m_vecPictures.value(0)};
                EXPECT_EQ(item.pPicture != nullptr, direct);
                if (item.pPicture) {
                    EXPECT_NE(item.pPicture->preview, nullptr);
                }
                CExposureSeries series(true);
                series.AddImage(item);
                if (series.GetExposureCount() != 1)
                    return m;
                const CExposure* e = series.m_vecExposures[0];
                m.picture.assign(reinterpret_cast<const uint16_t*>(e->m_pImage),
                                 reinterpret_cast<const uint16_t*>(e->m_pImage) + size_t(e->m_iWidth) * e->m_iHeight * 3);
                m.preview.assign(reinterpret_cast<const uint16_t*>(e->m_pImagePrev),
                                 reinterpret_cast<const uint16_t*>(e->m_pImagePrev) +
                                     size_t(e->m_iWidthPrev) * e->m_iHeightPrev * 3);
                m.average = e->m_fAvgLuminance;
                MP_UI_GetLuminanceWeights(&m.r, &m.g, &m.b);
                return m;
            };
            const SMade library = make(false);
            const SMade direct = make(true);
            ASSERT_FALSE(library.picture.empty());
            EXPECT_TRUE(direct.picture == library.picture);
            EXPECT_TRUE(direct.preview == library.preview);
            EXPECT_EQ(direct.average, library.average);
            EXPECT_EQ(direct.r, library.r);
            EXPECT_EQ(direct.g, library.g);
            EXPECT_EQ(direct.b, library.b);
        }
    }
    // Half the area: the series reads the file again through the library and scales it.
    SRawDevelopmentSettings half;
    half.iScaleArea = 50;
    SetRawDevelopmentSettings(half);
    CExposureSeries series(true);
    VecSExp items{SExp{path, nullptr, -1.0f}};
    series.LoadImages(items);
    ASSERT_EQ(series.GetExposureCount(), 1);
    CImageLoader loader;
    loader.AddFile(path, true);
    loader.Run();
    FIBITMAP* scaled = RescaleBitmapWithMetadata(loader.m_vecBitmaps[0], -1.0f, -1, -1);
    const CExposure* e = series.m_vecExposures[0];
    ASSERT_EQ(e->m_iWidth, int(FreeImage_GetWidth(scaled)));
    ASSERT_EQ(e->m_iHeight, int(FreeImage_GetHeight(scaled)));
    std::vector<RGB48> expected(size_t(e->m_iWidth) * e->m_iHeight);
    ASSERT_TRUE(FiBitmapToRGB48(scaled, expected.data(), false));
    FreeImage_Unload(scaled);
    EXPECT_EQ(std::memcmp(e->m_pImage, expected.data(), expected.size() * sizeof(RGB48)), 0);
    SetRawDevelopmentSettings(SRawDevelopmentSettings());
    MP_UI_SetPreviewSize(previewSize);
}

// A damaged JPEG that the open's own decode refuses still gives a picture through the
// image library, which complains; what it says stays with the file it said it about,
// also while two files decode at once, and the series' load hands it on with the file.
TEST_F(JpegReaderTest, WhatTheLibrarySaysAboutAFileStaysWithThatFile)
{
    TestHost host;
    MP_RegisterOperators();
    InstallEngineServices();
    FreeImage_SetOutputMessage(ForwardLibraryMessage);
    ASSERT_TRUE(SaveJpeg(Path("whole.jpg"), 1200, 800, 0));
    QFile whole(Path("whole.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const qsizetype n = bytes.size();
    // Cut off at half, as an interrupted copy leaves it.
    ASSERT_TRUE(testfiles::WriteFile(Path("half.jpg"), bytes.left(n / 2)));
    // A quarter cut out of the middle.
    ASSERT_TRUE(testfiles::WriteFile(Path("gap.jpg"), bytes.left(n * 3 / 8) + bytes.mid(n * 5 / 8)));
    ASSERT_TRUE(SaveJpeg(Path("other.jpg"), 900, 600, 0));
    FIBITMAP* photo = SamplePhoto(640, 480);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, photo, QFile::encodeName(Path("photo.png")).constData(), 0));
    FreeImage_Unload(photo);
    const struct {
        const char* name;
        bool damaged;
    } files[] = {
        {"half.jpg", true}, {"whole.jpg", false}, {"gap.jpg", true}, {"photo.png", false}, {"other.jpg", false},
    };
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "own decode first" : "library only");
        CImageLoader loader;
        loader.m_bDirectJpeg = direct;
        for (const auto& f : files)
            loader.AddFile(Path(f.name), true);
        loader.Run();
        ASSERT_EQ(loader.m_vecLibraryMessages.size(), int(std::size(files)));
        for (int k = 0; k < int(std::size(files)); ++k) {
            SCOPED_TRACE(files[k].name);
            EXPECT_EQ(!loader.m_vecLibraryMessages[k].isEmpty(), files[k].damaged)
                << loader.m_vecLibraryMessages[k].join("; ").toStdString();
            // Damaged or not, every file gives a picture.
            EXPECT_TRUE(loader.m_vecBitmaps[k] || loader.m_vecPictures[k]);
            if (loader.m_vecBitmaps[k])
                FreeImage_Unload(loader.m_vecBitmaps[k]);
        }
        EXPECT_TRUE(loader.m_vecLibraryMessages[0].contains(QStringLiteral("Premature end of JPEG file")))
            << loader.m_vecLibraryMessages[0].join("; ").toStdString();
    }
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        CExposureSeries series(true);
        VecSExp items{SExp{Path(f.name), nullptr, -1.0f}};
        series.LoadImages(items);
        ASSERT_EQ(series.GetExposureCount(), 1);
        EXPECT_EQ(!items[0].lstLibraryMessages.isEmpty(), f.damaged);
    }
    FreeImage_SetOutputMessage(nullptr);
}

// A file another program shortens while it is decoded (a re-export over the same
// name, a sync tool) is refused or decoded as it was read, never the end of the
// program. It is cut to its first 64 KiB the moment the decode opens it, over a few
// rounds; the decode runs in a child process, whose end is the verdict.
TEST_F(JpegReaderTest, FileCutWhileDecodedIsRefusedOrDecodedWhole)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = Path("shrinking.jpg");
    ASSERT_TRUE(SaveJpeg(path, 4000, 3000, JPEG_SUBSAMPLING_422));
    const QByteArray whole = ReadAll(path);
    int w = 0, h = 0;
    const std::vector<uint16_t> expected = LibraryPicture(path, &w, &h);
    ASSERT_EQ(w, 4000);
    EXPECT_EXIT(
        {
            int decoded = 0;
            for (int round = 0; round < 4; ++round) {
                if (!testfiles::WriteFile(path, whole))
                    std::exit(2);
                CCutOnOpen cut(path, 64 * 1024);
                const std::unique_ptr<SDecodedPicture> p = DecodeSequentialJpeg(QFile::encodeName(path), 8);
                if (!cut.Cut())
                    std::exit(3);
                if (p && (p->width != w || p->height != h ||
                          std::memcmp(p->pixels, expected.data(), expected.size() * 2) != 0))
                    std::exit(4);
                decoded += p ? 1 : 0;
            }
            std::fprintf(stderr, "decoded %d of 4\n", decoded);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "decoded");
}

// A cut file whose frame claims 10,000 x 10,000 pixels (exactly the exposure limit,
// so the loader's look at the header lets it through): the decode stops at the
// first warning in every band rather than decoding a hundred million rows of
// padding, and the image library still reads the file.
TEST_F(JpegReaderTest, CutFileClaimingAHugePictureIsRefusedAtOnce)
{
    ASSERT_TRUE(SaveJpeg(Path("small.jpg"), 640, 480, JPEG_SUBSAMPLING_420));
    QByteArray jpeg = ReadAll(Path("small.jpg"));
    ASSERT_TRUE(ClaimSize(&jpeg, 10000, 10000));
    const QString path = Path("claims.jpg");
    ASSERT_TRUE(testfiles::WriteFile(path, jpeg.left(2615)));
    for (int bands : {1, 8}) {
        SCOPED_TRACE(bands);
        const qint64 rows = DecodedJpegRows();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(DecodeSequentialJpeg(QFile::encodeName(path), bands), nullptr);
        // The rows a band decodes before its first read runs out, in a few bands,
        // in a few milliseconds; all 10,000 rows took seconds.
        EXPECT_LT(DecodedJpegRows() - rows, 100);
        EXPECT_LT(clock.elapsed(), tk_tests::Paced(500));
    }
    TestHost host;
    CImageLoader loader;
    loader.m_bDirectJpeg = true;
    loader.AddFile(path, true);
    const int decoded = DecodedJpegCount();
    loader.Run();
    FIBITMAP* bitmap = LibraryBitmapOfLoader(loader, decoded, 10000);
    ASSERT_NE(bitmap, nullptr);
    FreeImage_Unload(bitmap);
}

// The decode reads the header again itself: a file replaced since the loader
// looked at it is measured against the exposure limit before any memory is taken.
TEST_F(JpegReaderTest, DecodeKeepsToTheExposureLimit)
{
    struct SCase {
        int width, height;
        bool decoded;
    };
    const SCase cases[] = {
        {10000, 10000, true},  // exactly the limit
        {10001, 10000, false}, // one column over it
        {65500, 1527, false},  // the widest frame there is
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const QString path = Path("grey.jpg");
        ASSERT_TRUE(SaveGreyJpeg(path, c.width, c.height));
        const qint64 rows = DecodedJpegRows();
        const std::unique_ptr<SDecodedPicture> p = DecodeSequentialJpeg(QFile::encodeName(path), 8);
        EXPECT_EQ(p != nullptr, c.decoded);
        EXPECT_EQ(DecodedJpegRows() - rows, c.decoded ? c.height : 0);
        if (p) {
            EXPECT_EQ(p->width, c.width);
            EXPECT_EQ(p->height, c.height);
        }
    }
}

// Photos followed by three gigabytes of something else (sparse files: no disk
// spent): the open holds what the picture needs, not the file. The end of the
// picture is found past a segment holding a thumbnail with its own end marker and
// past restart markers. Both roads give the image library's picture, in under a
// second and 100 MB. Without its end marker the data runs on past anything the
// picture can need: the own decode gives it up as quickly and as cheaply.
TEST_F(JpegReaderTest, DataAfterThePictureIsNotHeld)
{
    TestHost host;
    ASSERT_TRUE(SaveJpeg(Path("plain.jpg"), 641, 479, 0));
    ASSERT_TRUE(SaveRestartJpeg(Path("restart.jpg"), 641, 479, 7));
    ASSERT_TRUE(SaveJpeg(Path("small.jpg"), 64, 48, 0));
    const QByteArray thumbnail = ReadAll(Path("small.jpg"));
    QByteArray withThumbnail = ReadAll(Path("plain.jpg"));
    withThumbnail.insert(2, QByteArray("\xFF\xEF", 2) + char((thumbnail.size() + 2) >> 8) +
                                char((thumbnail.size() + 2) & 0xFF) + thumbnail);
    ASSERT_TRUE(testfiles::WriteFile(Path("thumbnail.jpg"), withThumbnail));
    const qint64 tail = qint64(3) << 30;
    for (const char* name : {"plain.jpg", "thumbnail.jpg", "restart.jpg"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        const std::vector<uint16_t> expected = LibraryPicture(Path(name), &w, &h);
        ASSERT_EQ(w, 641);
        const QString path = Path(QStringLiteral("tailed ") + name);
        ASSERT_TRUE(QFile::copy(Path(name), path));
        QFile tailed(path);
        ASSERT_TRUE(tailed.resize(tailed.size() + tail));
        for (bool direct : {true, false}) {
            SCOPED_TRACE(direct ? "own decode" : "image library");
            const int decoded = DecodedJpegCount();
            CImageLoader loader;
            loader.m_bDirectJpeg = direct;
            loader.AddFile(path, true);
            const long base = peak::Reset();
            QElapsedTimer clock;
            clock.start();
            loader.Run();
            const qint64 ms = clock.elapsed();
            const long rise = peak::RiseSince(base);
            std::printf("%s, %s: %lld ms, peak +%ld KB\n", name, direct ? "own decode" : "image library",
                        qlonglong(ms), rise);
            EXPECT_LT(ms, tk_tests::Paced(1000));
            EXPECT_LT(rise, 100 * 1024);
            ASSERT_EQ(loader.m_vecPictures.size(), 1);
            ASSERT_EQ(loader.m_vecBitmaps.size(), 1);
            EXPECT_EQ(DecodedJpegCount(), decoded + (direct ? 1 : 0));
            if (const std::shared_ptr<SDecodedPicture> picture = loader.m_vecPictures[0]) {
                ASSERT_EQ(picture->width, w);
                ASSERT_EQ(picture->height, h);
                EXPECT_EQ(std::memcmp(picture->pixels, expected.data(), expected.size() * 2), 0);
            }
            if (FIBITMAP* bitmap = loader.m_vecBitmaps[0]) {
                int bw = 0, bh = 0;
                EXPECT_TRUE(Samples(bitmap, &bw, &bh) == expected);
                FreeImage_Unload(bitmap);
            }
            EXPECT_TRUE(loader.m_vecPictures[0] || loader.m_vecBitmaps[0]);
        }
    }

    const QByteArray bytes = ReadAll(Path("plain.jpg"));
    ASSERT_TRUE(bytes.endsWith("\xFF\xD9"));
    const QString noEnd = Path("no end.jpg");
    ASSERT_TRUE(testfiles::WriteFile(noEnd, bytes.chopped(2)));
    QFile cut(noEnd);
    ASSERT_TRUE(cut.resize(cut.size() + tail));
    for (int bands : {1, 8}) {
        SCOPED_TRACE(bands);
        const long base = peak::Reset();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(DecodeSequentialJpeg(QFile::encodeName(noEnd), bands), nullptr);
        EXPECT_LT(clock.elapsed(), tk_tests::Paced(1000));
        EXPECT_LT(peak::RiseSince(base), 100 * 1024);
    }
}

// A 641 x 479 photo whose frame claims far more pixels, its end marker removed and
// three gigabytes of something else after it (a sparse file): what the own decode
// holds follows what real pictures of the claimed size need, not the most a sample
// could take (8 bytes a sample held 2.3 GB for the 10,000 x 10,000 claim). The
// loader gives the image library's picture (the same as the library's own load of
// the file, compared where that costs seconds rather than tens), in under 400 MB.
TEST_F(JpegReaderTest, FrameClaimingMoreThanItsDataHoldsWhatRealPicturesNeed)
{
    TestHost host;
    ASSERT_TRUE(SaveJpeg(Path("plain.jpg"), 641, 479, 0));
    const QByteArray plain = ReadAll(Path("plain.jpg"));
    ASSERT_TRUE(plain.endsWith("\xFF\xD9"));
    for (const auto& [side, compared] : {std::pair{10000, false}, {5000, true}}) {
        SCOPED_TRACE(side);
        QByteArray jpeg = plain.chopped(2);
        ASSERT_TRUE(ClaimSize(&jpeg, side, side));
        const QString path = Path(QStringLiteral("claims %1.jpg").arg(side));
        ASSERT_TRUE(testfiles::WriteFile(path, jpeg));
        QFile tailed(path);
        ASSERT_TRUE(tailed.resize(tailed.size() + (qint64(3) << 30)));
        const int decoded = DecodedJpegCount();
        CImageLoader loader;
        loader.m_bDirectJpeg = true;
        loader.AddFile(path, true);
        const long base = peak::Reset();
        loader.Run();
        const long rise = peak::RiseSince(base);
        std::printf("frame claiming %d x %d: peak +%ld KB\n", side, side, rise);
        EXPECT_LT(rise, 400 * 1024);
        FIBITMAP* bitmap = LibraryBitmapOfLoader(loader, decoded, unsigned(side));
        ASSERT_NE(bitmap, nullptr);
        if (compared) {
            FIBITMAP* library =
                FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
            ASSERT_NE(library, nullptr);
            bool same = FreeImage_GetBPP(library) == FreeImage_GetBPP(bitmap);
            for (int row = 0; same && row < side; ++row)
                same = std::memcmp(FreeImage_GetScanLine(library, row), FreeImage_GetScanLine(bitmap, row),
                                   FreeImage_GetLine(bitmap)) == 0;
            EXPECT_TRUE(same);
            FreeImage_Unload(library);
        }
        FreeImage_Unload(bitmap);
    }
}

// The sample photographs side by side at their own resolution, 4000 x 3000, at
// quality 100 with whole chroma, as they are and with strong grain: the finest
// pictures a camera writes stay on the own decode, with the library's samples.
TEST_F(JpegReaderTest, FinestPhotographsStayOnTheOwnDecode)
{
    TestHost host;
    // Cells of 400 x 300 cut from the photographs in turn, each from its own place.
    FIBITMAP* mosaic = FreeImage_Allocate(4000, 3000, 24);
    ASSERT_NE(mosaic, nullptr);
    const QStringList photos = QDir(TK_SAMPLE_PHOTOS).entryList({"*.png", "*.jpg"}, QDir::Files, QDir::Name);
    ASSERT_GE(photos.size(), 3);
    std::vector<FIBITMAP*> sources;
    for (const QString& photo : photos) {
        const QByteArray file = QFile::encodeName(QString(TK_SAMPLE_PHOTOS) + "/" + photo);
        FIBITMAP* source = FreeImage_Load(FreeImage_GetFileType(file.constData()), file.constData(), 0);
        ASSERT_NE(source, nullptr);
        sources.push_back(FreeImage_ConvertTo24Bits(source));
        FreeImage_Unload(source);
        ASSERT_GE(FreeImage_GetWidth(sources.back()), 400u);
        ASSERT_GE(FreeImage_GetHeight(sources.back()), 300u);
    }
    for (int cell = 0; cell < 100; ++cell) {
        FIBITMAP* source = sources[size_t(cell) % sources.size()];
        const int left = (cell * 37) % int(FreeImage_GetWidth(source) - 400 + 1);
        const int top = (cell * 23) % int(FreeImage_GetHeight(source) - 300 + 1);
        FIBITMAP* part = FreeImage_Copy(source, left, top, left + 400, top + 300);
        ASSERT_TRUE(FreeImage_Paste(mosaic, part, (cell % 10) * 400, (cell / 10) * 300, 256));
        FreeImage_Unload(part);
    }
    for (FIBITMAP* source : sources)
        FreeImage_Unload(source);
    for (bool grain : {false, true}) {
        SCOPED_TRACE(grain ? "grained" : "as photographed");
        FIBITMAP* picture = FreeImage_Clone(mosaic);
        if (grain) {
            // Noise of about 7 levels (standard deviation) on every sample.
            quint32 state = 12345;
            for (int row = 0; row < 3000; ++row) {
                BYTE* line = FreeImage_GetScanLine(picture, row);
                for (int i = 0; i < 4000 * 3; ++i) {
                    state = state * 1664525u + 1013904223u;
                    const int noise = int((state >> 24) % 33) - 16 + int((state >> 8) % 33) - 16;
                    line[i] = BYTE(std::clamp(int(line[i]) + noise / 2, 0, 255));
                }
            }
        }
        const QString path = Path(grain ? "grained.jpg" : "photographed.jpg");
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, picture, QFile::encodeName(path).constData(),
                                   100 | JPEG_SUBSAMPLING_444));
        FreeImage_Unload(picture);
        std::printf("%s: %.3f bytes a sample\n", grain ? "grained" : "as photographed",
                    double(QFileInfo(path).size()) / (4000.0 * 3000.0 * 3.0));
        int w = 0, h = 0;
        const std::vector<uint16_t> expected = LibraryPicture(path, &w, &h);
        const int decoded = DecodedJpegCount();
        CImageLoader loader;
        loader.m_bDirectJpeg = true;
        loader.AddFile(path, true);
        loader.Run();
        EXPECT_EQ(DecodedJpegCount(), decoded + 1);
        ASSERT_EQ(loader.m_vecPictures.size(), 1);
        const std::shared_ptr<SDecodedPicture> decodedPicture = loader.m_vecPictures[0];
        ASSERT_NE(decodedPicture, nullptr);
        ASSERT_EQ(decodedPicture->width, 4000);
        ASSERT_EQ(decodedPicture->height, 3000);
        EXPECT_EQ(std::memcmp(decodedPicture->pixels, expected.data(), expected.size() * 2), 0);
    }
    FreeImage_Unload(mosaic);
}
