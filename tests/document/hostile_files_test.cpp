// Loading a series from bad input: files whose headers claim huge pictures, a named
// pipe, truncated and missing files, too many files, pictures above the limit, odd
// EXIF exposure times. Each leaves the series as it was, with its message.
#include "document/exposure_series.h"
#include "document/image_loader.h"

#include "doc_test_util.h"
#include "test_files.h"
#include "tests/hostile_paths.h"
#include "tests/peak_memory.h"
#include "tests/support/cpu_time.h"
#include "tests/support/sanitizer_pace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtEndian>
#include <QFloat16>

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

// Resident memory of the process in kilobytes: the current figure, or the peak since
// the last reset of the peak.
long StatusKilobytes(const char* key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}
void ResetPeak()
{
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QByteArray Le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// A real small JPEG whose frame header is patched to claim w x h.
QByteArray ClaimingJpeg(int w, int h)
{
    FIBITMAP* b = MakeGrey24(16, 16, 90);
    QByteArray jpeg = testfiles::SaveToMemory(b, FIF_JPEG, 0);
    FreeImage_Unload(b);
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return QByteArray();
    qToBigEndian<quint16>(quint16(h), jpeg.data() + sof + 5);
    qToBigEndian<quint16>(quint16(w), jpeg.data() + sof + 7);
    return jpeg;
}

QByteArray ClaimingTiff(quint32 w, quint32 h)
{
    using namespace testfiles;
    std::vector<Entry> ifd = {Long(256, w), Long(257, h), Short(258, 8), Short(259, 1), Short(262, 2),
                              Long(273, 8), Short(277, 3), Long(278, h), Long(279, 16)};
    return QByteArray("II*\0\x08\0\0\0", 8) + Directory(ifd, 8) + QByteArray(16, '\x40');
}

QByteArray ClaimingBmp(int w, int h)
{
    QByteArray b("BM");
    b += Le32(54 + 16) + Le32(0) + Le32(54);
    b += Le32(40) + Le32(quint32(w)) + Le32(quint32(h)) + Le16(1) + Le16(24) + Le32(0) + Le32(0) + Le32(2835) +
         Le32(2835) + Le32(0) + Le32(0);
    return b + QByteArray(16, '\x40');
}

QByteArray Be16(int v)
{
    QByteArray b(2, '\0');
    qToBigEndian<quint16>(quint16(v), b.data());
    return b;
}
QByteArray Be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}

// The formats whose headers the image library cannot read without the pixels, each
// claiming a picture far above the limit in the field its decoder allocates from.
QByteArray ClaimingWbmp()
{
    // Type 0, no extension headers, 65535 x 65535 in multi-byte integers.
    return QByteArray("\x00\x00\x83\xFF\x7F\x83\xFF\x7F", 8) + QByteArray(16, '\0');
}
QByteArray ClaimingXbm()
{
    return "#define claim_width 100000\n#define claim_height 100000\nstatic char claim_bits[] = {\n0x00 };\n";
}
QByteArray ClaimingIff()
{
    QByteArray bmhd = Be16(65535) + Be16(65535) + Be16(0) + Be16(0) + QByteArray("\x08\x00\x00\x00", 4) +
                      Be16(0) + QByteArray("\x0a\x0b", 2) + Be16(65535) + Be16(65535);
    QByteArray body = QByteArray("ILBM") + "BMHD" + Be32(quint32(bmhd.size())) + bmhd + "BODY" + Be32(16) +
                      QByteArray(16, '\0');
    return QByteArray("FORM") + Be32(quint32(body.size())) + body;
}
QByteArray ClaimingMng()
{
    // A small frame in the stream header, a huge embedded picture after it.
    QByteArray mhdr = Be32(16) + Be32(16) + Be32(1000) + Be32(0) + Be32(1) + Be32(1) + Be32(1);
    QByteArray ihdr = Be32(100000) + Be32(100000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray out("\x8aMNG\r\n\x1a\n", 8);
    out += Be32(quint32(mhdr.size())) + "MHDR" + mhdr + Be32(0);
    out += Be32(quint32(ihdr.size())) + "IHDR" + ihdr + Be32(0);
    out += Be32(0) + "IEND" + Be32(0) + Be32(0) + "MEND" + Be32(0);
    return out;
}
QByteArray J2kStream(quint32 w, quint32 h)
{
    // SOC, then SIZ with one 8-bit component and one tile of the whole picture.
    QByteArray siz = Be16(0) + Be32(w) + Be32(h) + Be32(0) + Be32(0) + Be32(w) + Be32(h) + Be32(0) + Be32(0) +
                     Be16(1) + QByteArray("\x07\x01\x01", 3);
    return QByteArray("\xFF\x4F\xFF\x51", 4) + Be16(quint16(siz.size() + 2)) + siz + QByteArray("\xFF\xD9", 2);
}
QByteArray ClaimingJp2()
{
    QByteArray ihdr = Be32(100000) + Be32(100000) + Be16(3) + QByteArray("\x07\x07\x00\x00", 4);
    QByteArray jp2h = Be32(8 + 8 + quint32(ihdr.size())) + "jp2h" + Be32(8 + quint32(ihdr.size())) + "ihdr" + ihdr;
    const QByteArray stream = J2kStream(16, 16);
    return QByteArray("\x00\x00\x00\x0cjP  \r\n\x87\n", 12) + Be32(20) + "ftypjp2 " + Be32(0) + "jp2 " + jp2h +
           Be32(8 + quint32(stream.size())) + "jp2c" + stream;
}
QByteArray ClaimingPict()
{
    QByteArray out(512, '\0');
    out += Be16(0) + Be16(0) + Be16(0) + Be16(32000) + Be16(32000); // size, frame top left bottom right
    out += QByteArray("\x00\x11\x02\xFF\x0C\x00", 6) + QByteArray(24, '\0') + QByteArray("\x00\xFF", 2);
    return out;
}

// PICT pictures of version 2 built opcode by opcode: the picture frame, then pixel
// maps whose bounds may claim far more than the frame.
QByteArray PictRect(int top, int left, int bottom, int right) { return Be16(top) + Be16(left) + Be16(bottom) + Be16(right); }
QByteArray PictStart(int w, int h)
{
    QByteArray out(512, '\0');
    out += Be16(0) + PictRect(0, 0, h, w);
    out += QByteArray("\x00\x11\x02\xFF\x0C\x00", 6) + QByteArray(24, '\0'); // version 2, header
    return out;
}
// The pixel map record after rowBytes and bounds.
QByteArray PictPixMap(int packType, int pixelSize, int cmpCount, int cmpSize)
{
    return Be16(0) + Be16(packType) + Be32(0) + Be32(0x00480000) + Be32(0x00480000) + Be16(pixelSize > 8 ? 16 : 0) +
           Be16(pixelSize) + Be16(cmpCount) + Be16(cmpSize) + Be32(0) + Be32(0) + Be32(0);
}
// 'n' equal bytes, packed.
QByteArray PictRuns(int n, char value)
{
    QByteArray row;
    for (int left = n; left > 0;) {
        const int run = std::min(left, 128);
        row += run == 1 ? QByteArray(1, '\0') : QByteArray(1, char(257 - run));
        row += value;
        left -= run;
    }
    return row;
}
// A packed row with its length first.
QByteArray PictRow(const QByteArray& packed, int rowBytes)
{
    return (rowBytes > 250 ? Be16(int(packed.size())) : QByteArray(1, char(packed.size()))) + packed;
}
void PictEnd(QByteArray& out)
{
    if (out.size() & 1)
        out += '\0';
    out += Be16(0x00FF);
}
// An 8-bit indexed PackBitsRect of w x h grey pixels whose bounds say bw x bh.
QByteArray PictPackBits(int w, int h, int bw, int bh, int rows = -1)
{
    QByteArray out = Be16(0x0098) + Be16(0x8000 | w) + PictRect(0, 0, bh, bw) + PictPixMap(0, 8, 1, 8);
    out += Be32(0) + Be16(0) + Be16(255);
    for (int i = 0; i < 256; ++i)
        out += Be16(i) + Be16(i * 257) + Be16(i * 257) + Be16(i * 257);
    out += PictRect(0, 0, h, w) + PictRect(0, 0, h, w) + Be16(0);
    for (int y = 0; y < (rows < 0 ? h : rows); ++y)
        out += PictRow(PictRuns(w, char(100 + y % 50)), w);
    return out;
}
// A 32-bit DirectBitsRect whose bounds say bw x bh: packed rows of the red, green
// and blue planes (pack type 4), or with 'packType' 1 or 2 rows of unpacked pixels.
QByteArray PictDirect(int w, int h, int bw, int bh, int rows = -1, int packType = 4)
{
    QByteArray out = Be16(0x009A) + Be32(0xFF) + Be16(0x8000 | (w * 4)) + PictRect(0, 0, bh, bw) +
                     PictPixMap(packType, 32, 3, 8) + PictRect(0, 0, h, w) + PictRect(0, 0, h, w) + Be16(0);
    for (int y = 0; y < (rows < 0 ? h : rows); ++y) {
        if (packType == 4)
            out += PictRow(PictRuns(w, char(40 + y)) + PictRuns(w, char(200 - y)) + PictRuns(w, char(90)), w * 4);
        else
            out += QByteArray(packType == 2 ? w * 3 : w * 4, char(40 + y));
    }
    return out;
}
// A plain 1-bit bitmap (no pixel map), rows unpacked.
QByteArray PictBitmap(int w, int h)
{
    const int rowBytes = (w + 15) / 16 * 2;
    return Be16(0x0090) + Be16(rowBytes) + PictRect(0, 0, h, w) + PictRect(0, 0, h, w) + PictRect(0, 0, h, w) +
           Be16(0) + QByteArray(rowBytes * h, '\x55');
}
// A QuickTime picture holding a JPEG stream after its description.
QByteArray PictQuickTime(const QByteArray& jpeg)
{
    const QByteArray data = QByteArray(154, '\0') + jpeg;
    return Be16(0x8200) + Be32(quint32(data.size())) + data;
}
QByteArray Pict(int w, int h, const QByteArray& opcodes, bool end = true)
{
    QByteArray out = PictStart(w, h) + opcodes;
    if (end)
        PictEnd(out);
    return out;
}

class HostileFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testfiles::WriteFile(path, bytes));
        return path;
    }
    QString WritePng(const QString& name, int w, int h)
    {
        FIBITMAP* b = MakeGrey24(w, h, 120);
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, b, QFile::encodeName(path).constData(), PNG_Z_BEST_SPEED));
        FreeImage_Unload(b);
        return path;
    }
    static void ExpectUntouched(const CExposureSeries& s)
    {
        EXPECT_EQ(s.GetExposureCount(), 0);
        EXPECT_EQ(s.m_iWidth, -1);
        EXPECT_EQ(s.m_pImage, nullptr);
        EXPECT_EQ(s.m_pMaster, nullptr);
    }
    // An OpenEXR file refused both ways before the library reads it, and a series'
    // load of it, as every open takes it, leaves the series as it was.
    static void ExpectExrRefusedAndTheSeriesUntouched(const QString& path);
    // Each of these OpenEXR files (written under its name) opens as the library's own
    // real.exr does, with its picture, and a series' load of it takes it; the library
    // has nothing to say.
    void ExpectEachExrOpensAsTheRealOne(std::initializer_list<std::pair<const char*, QByteArray>> files);
    QTemporaryDir m_dir;
    TestHost m_host;
};

} // namespace

TEST_F(HostileFilesTest, HugeClaimsAreRefusedBeforeDecoding)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"tiny.png", testfiles::ClaimingPng(30000, 30000)},
        {"claim.jpg", ClaimingJpeg(65500, 65500)},
        {"claim100k.png", testfiles::ClaimingPng(100000, 100000)},
        {"claim.tif", ClaimingTiff(100000, 100000)},
        {"claim.ppm", QByteArray("P6\n100000 100000\n255\n") + QByteArray(16, '\x40')},
        {"claim.bmp", ClaimingBmp(100000, 100000)},
        {"claim.pfm", QByteArray("PF\n100000 100000\n-1.0\n") + QByteArray(48, '\0')},
        {"limit.png", testfiles::ClaimingPng(10001, 10000)},
        {"claim.wbmp", ClaimingWbmp()},
        {"claim.xbm", ClaimingXbm()},
        {"claim.iff", ClaimingIff()},
        {"claim.mng", ClaimingMng()},
        {"claim.j2k", J2kStream(100000, 100000)},
        {"claim.jp2", ClaimingJp2()},
        {"claim.pct", ClaimingPict()},
        // The frame is small; the pixel map (its rows cut short) claims the size.
        {"packbits.pct", Pict(16, 16, PictPackBits(16, 16, 30000, 30000, 2))},
        {"direct.pct", Pict(16, 16, PictDirect(16, 16, 30000, 30000, 2))},
        // A small pixel map first, a huge one after it.
        {"second.pct", Pict(16, 16, PictPackBits(16, 16, 16, 16) + PictDirect(16, 16, 30000, 30000, 1))},
        // A JPEG stream inside a QuickTime picture claims its own size.
        {"quicktime.pct", Pict(16, 16, PictQuickTime(ClaimingJpeg(60000, 60000)))},
    };
    EXPECT_EQ(cases[0].bytes.size(), 69);
    for (const Case& c : cases) {
        MessageRecorder rec;
        const QString path = Write(c.name, c.bytes);
        CExposureSeries series;
        ResetPeak();
        const long before = StatusKilobytes("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        EXPECT_LT(timer.elapsed(), tk_tests::Paced(1000)) << c.name;
        EXPECT_LT(StatusKilobytes("VmHWM:") - before, tk_tests::PacedKilobytes(8 * 1024)) << c.name;
        ExpectUntouched(series);
        EXPECT_TRUE(rec.contains(QString(c.name) + ": Bilddatei übersteigt die Maximalgröße von 100 Megapixeln."))
            << c.name;
    }
}

TEST_F(HostileFilesTest, PictClaimsComeFromTheFrameAndEveryPixelMap)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
        qint64 width, height;
    } cases[] = {
        {"frame only", Pict(320, 200, QByteArray()), true, 320, 200},
        {"packbits bounds", Pict(16, 16, PictPackBits(16, 16, 30000, 30000, 2)), true, 30000, 30000},
        {"direct bounds", Pict(16, 16, PictDirect(16, 16, 30000, 30000, 2)), true, 30000, 30000},
        {"second pixel map", Pict(16, 16, PictPackBits(16, 16, 16, 16) + PictDirect(16, 16, 30000, 30000, 1)), true,
         30000, 30000},
        {"quicktime jpeg", Pict(16, 16, PictQuickTime(ClaimingJpeg(60000, 50000))), true, 60000, 50000},
        {"quicktime without jpeg", Pict(16, 16, Be16(0x8200) + Be32(8) + QByteArray(8, '\xFF')), true, 16, 16},
        {"destination rectangle", Pict(16, 16, PictDirect(16, 16, 16, 16).replace(PictRect(0, 0, 16, 16) + PictRect(0, 0, 16, 16), PictRect(0, 0, 16, 16) + PictRect(0, 0, 20000, 20000))),
         true, 20000, 20000},
        {"honest", Pict(300, 20, PictPackBits(300, 20, 300, 20)), true, 300, 20},
        {"no end opcode", Pict(40, 30, PictDirect(40, 30, 40, 30), false), true, 40, 30},
        // Opcodes that cannot be walked: the file is not read.
        {"rows cut short", Pict(40, 30, PictDirect(40, 30, 40, 30, 10)), false, 0, 0},
        {"length past the end", Pict(16, 16, Be16(0x8200) + Be32(1000000)), false, 0, 0},
        {"unknown version", PictStart(16, 16).replace(512 + 10, 4, QByteArray("\x00\x11\x03\xFF", 4)), false, 0, 0},
        {"no frame", QByteArray(516, '\0'), false, 0, 0},
        // Layouts the image library writes past its bitmap for.
        {"plain bitmap", Pict(16, 4, PictBitmap(16, 4)), false, 0, 0},
        {"plain bitmap after a pixel map", Pict(16, 4, PictPackBits(16, 4, 16, 4) + PictBitmap(16, 4)), false, 0, 0},
        {"direct pixels unpacked", Pict(16, 4, PictDirect(16, 4, 16, 4, -1, 1)), false, 0, 0},
        {"direct pixels without pad", Pict(16, 4, PictDirect(16, 4, 16, 4, -1, 2)), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write("claim.pct", c.bytes);
        qint64 w = 0, h = 0;
        EXPECT_EQ(ReadClaimedPictureSize(FIF_PICT, QFile::encodeName(path), &w, &h), c.read);
        if (c.read) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        }
    }
}

// Small PICTs the image library would write past its bitmap for (under valgrind:
// invalid writes; in a plain run the heap is found corrupted later).
TEST_F(HostileFilesTest, PictLayoutsThatWouldCorruptTheLibraryAreRefused)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"bitmap.pct", Pict(16, 4, PictBitmap(16, 4))},
        {"unpacked.pct", Pict(16, 4, PictDirect(16, 4, 16, 4, -1, 1))},
        {"nopad.pct", Pict(16, 4, PictDirect(16, 4, 16, 4, -1, 2))},
    };
    for (const auto& c : cases) {
        MessageRecorder rec;
        const QString path = Write(c.name, c.bytes);
        EXPECT_EQ(LoadImageFileChecked(FIF_PICT, QFile::encodeName(path), 0), nullptr) << c.name;
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        ExpectUntouched(series);
        EXPECT_TRUE(rec.contains(QString(c.name) + ": Datei konnte nicht geladen werden.")) << c.name;
    }
}

TEST_F(HostileFilesTest, NamedPipeIsNotOpened)
{
    MessageRecorder rec;
    const QString fifo = m_dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CExposureSeries series;
    QElapsedTimer timer;
    timer.start();
    VecSExp items{SExp{fifo, nullptr, -1.0f}, SExp{m_dir.path(), nullptr, -1.0f}};
    series.LoadImages(items);
    // An opened pipe would block its reader for good; the bound only has to tell that
    // from a normal load, which the thread checker slows several times over.
#if defined(__SANITIZE_THREAD__)
    constexpr qint64 kBoundMs = 10000;
#else
    constexpr qint64 kBoundMs = 2000;
#endif
    EXPECT_LT(timer.elapsed(), kBoundMs);
    ExpectUntouched(series);
    EXPECT_TRUE(rec.contains("pipe.png: Datei konnte nicht geladen werden."));
}

TEST_F(HostileFilesTest, MetadataOfPipesDevicesFoldersAndLinkLoopsIsNotRead)
{
    hostile::CPaths paths(QStringLiteral(".jpg"));
    for (const hostile::SPath& p : paths.paths()) {
        SCOPED_TRACE(p.name);
        CExposure e;
        e.SetFilePath(p.path);
        bool empty = false;
        ASSERT_TRUE(paths.RunBounded([&] {
            const auto [titles, tables] = e.GetExif();
            empty = titles.isEmpty() && tables.isEmpty();
        }));
        EXPECT_TRUE(empty);
    }
}

TEST_F(HostileFilesTest, BadFilesAmongGoodOnes)
{
    // A missing and a truncated file before a good one: both reported, the good one
    // loaded.
    MessageRecorder rec;
    const QString good = WritePng("good.png", 640, 520);
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray whole = g.readAll();
    const QString truncated = Write("truncated.png", whole.left(whole.size() / 3));
    CExposureSeries series;
    VecSExp items{SExp{m_dir.filePath("missing.png"), nullptr, -1.0f}, SExp{truncated, nullptr, -1.0f},
                  SExp{good, nullptr, -1.0f}};
    series.LoadImages(items);
    EXPECT_TRUE(rec.contains("missing.png: Datei ist kein Bild") ||
                rec.contains("missing.png: Datei konnte nicht geladen werden."));
    EXPECT_TRUE(rec.contains("missing.png: Datei konnte nicht geladen werden."));
    // libpng reads the rows it has: the file either fails or loads a picture whose
    // missing rows are black; either way the series then holds one exposure only.
    ASSERT_EQ(series.GetExposureCount(), 1);
    EXPECT_EQ(series.m_vecExposures[0]->m_iWidth, 640);
}

TEST_F(HostileFilesTest, OneFileAndTooManyFiles)
{
    {
        MessageRecorder rec;
        CExposureSeries series;
        VecSExp items{SExp{WritePng("one.png", 640, 520), nullptr, -1.0f}};
        series.LoadImages(items);
        ASSERT_EQ(series.GetExposureCount(), 1);
        EXPECT_TRUE(rec.contains("Die maximale Anzahl ladbarer Bilddateien ist erreicht."));
        EXPECT_FALSE(rec.contains("Es konnten nicht alle Bilder geladen werden."));
        EXPECT_TRUE(rec.withSeverity(2).empty());
        EXPECT_EQ(m_host.statistics["m_iLargestImageLoaded"], 640.0 * 520.0);
    }
    {
        // Three files (one of another size): the first is taken, the rest released.
        MessageRecorder rec;
        CExposureSeries series;
        VecSExp items{SExp{WritePng("a.png", 640, 520), nullptr, -1.0f},
                      SExp{WritePng("b.png", 800, 700), nullptr, -1.0f}, SExp{QString(), nullptr, -1.0f},
                      SExp{WritePng("c.png", 640, 520), nullptr, -1.0f}};
        series.LoadImages(items);
        ASSERT_EQ(series.GetExposureCount(), 1);
        EXPECT_EQ(series.m_vecExposures[0]->GetFileName(), "a.png");
        EXPECT_EQ(series.m_iWidth, 640);
        const auto errors = rec.withSeverity(2);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].strText, "Es konnten nicht alle Bilder geladen werden.");
        for (const SExp& item : items)
            EXPECT_EQ(item.pBitmap, nullptr);
    }
    {
        // A small picture is brought up to 500 pixels on its short side by the RAW
        // development scaling before the series sees it.
        MessageRecorder rec;
        CExposureSeries series;
        VecSExp items{SExp{WritePng("small.png", 400, 300), nullptr, -1.0f}};
        series.LoadImages(items);
        ASSERT_EQ(series.GetExposureCount(), 1);
        EXPECT_EQ(series.m_iWidth, 667);
        EXPECT_EQ(series.m_iHeight, 500);
    }
}

TEST_F(HostileFilesTest, LargePhotosLoadUpToTheLimit)
{
    for (auto [w, h] : {std::pair{6000, 4000}, std::pair{10000, 6000}}) {
        MessageRecorder rec;
        FIBITMAP* b = MakeBitmap24(w, h, [](int x, int y) {
            return RGB48{uint16_t((x & 255) << 8), uint16_t((y & 255) << 8), 0x4000};
        });
        const QString path = m_dir.filePath(QString("big%1.jpg").arg(w));
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), JPEG_QUALITYNORMAL));
        FreeImage_Unload(b);
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        ASSERT_EQ(series.GetExposureCount(), 1) << w;
        EXPECT_EQ(series.m_iWidth, w);
        EXPECT_EQ(series.m_iHeight, h);
        EXPECT_TRUE(rec.withSeverity(2).empty());
        QFile::remove(path);
    }
}

TEST_F(HostileFilesTest, ExposureTimesOfZeroMissingOrExtreme)
{
    struct Case {
        const char* name;
        bool exif;
        testfiles::Rational time;
        float expected;
    };
    const Case cases[] = {{"zero.jpg", true, {0, 1}, 0.0f},
                          {"noexif.jpg", false, {0, 0}, 0.0f},
                          {"extreme.jpg", true, {1, 2147483647u}, 1.0f / 2147483647.0f},
                          {"long.jpg", true, {30, 1}, 30.0f}};
    for (const Case& c : cases) {
        MessageRecorder rec;
        const QString path = m_dir.filePath(c.name);
        if (c.exif) {
            testfiles::ExifFields f;
            f.exposure = c.time;
            ASSERT_TRUE(testfiles::WriteExifJpeg(path, 640, 512, 100, f));
        } else {
            FIBITMAP* b = MakeGrey24(640, 512, 100);
            ASSERT_TRUE(FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 0));
            FreeImage_Unload(b);
        }
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        // The series orders by luminance: an odd or missing exposure time is no reason
        // to refuse the picture.
        ASSERT_EQ(series.GetExposureCount(), 1) << c.name;
        CExposure* e = series.m_vecExposures[0];
        e->GetExif();
        EXPECT_FLOAT_EQ(e->m_fExposureTime, c.expected) << c.name;
        EXPECT_TRUE(rec.withSeverity(2).empty()) << c.name;
        if (std::string(c.name) == "extreme.jpg") {
            EXPECT_TRUE(e->GetExif().second.value(2).contains("1/2147483520")) << c.name;
        }
    }
}

// An OpenEXR file written by the image library: 32 x 24 float RGB.
QByteArray RealExr(const QString& path, FREE_IMAGE_FORMAT fif = FIF_EXR, int flags = EXR_NONE)
{
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGBF, 32, 24);
    for (unsigned y = 0; y < 24; ++y) {
        auto* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b, int(y)));
        for (unsigned x = 0; x < 32; ++x)
            row[x] = FIRGBF{float(x) / 32.0f, float(y) / 24.0f, 0.5f};
    }
    EXPECT_TRUE(FreeImage_Save(fif, b, QFile::encodeName(path).constData(), flags));
    FreeImage_Unload(b);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The size field of the named attribute of an OpenEXR header set to `bytes`.
QByteArray WithAttributeSize(QByteArray exr, const QByteArray& attribute, qint32 bytes)
{
    const qsizetype at = exr.indexOf(attribute + QByteArray(1, '\0'));
    EXPECT_GT(at, 0) << attribute.constData();
    if (at <= 0)
        return exr;
    const qsizetype type = at + attribute.size() + 1;
    const qsizetype sizeField = exr.indexOf('\0', type) + 1;
    qToLittleEndian<qint32>(bytes, exr.data() + sizeField);
    return exr;
}

// OpenEXR headers whose attributes claim more bytes than the file holds are refused
// before the image library reads them, within a second and without memory; the
// honest file still loads.
TEST_F(HostileFilesTest, ExrHeadersWhoseAttributesOutgrowTheFileAreRefusedAtOnce)
{
    const QByteArray real = RealExr(m_dir.filePath("real.exr"));
    ASSERT_GT(real.size(), 100);
    QByteArray noEnd = real.left(real.indexOf("channels"));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"compression.exr", WithAttributeSize(real, "compression", 1677721601)},
        {"negative.exr", WithAttributeSize(real, "dataWindow", -16)},
        {"channels.exr", WithAttributeSize(real, "channels", real.size())},
        {"cut.exr", noEnd},
        {"nameless.exr", real.left(8) + QByteArray(300, 'a')},
    };
    // A reader that would spend minutes in the header would hang the suite: the
    // watchdog ends the process instead.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 600 && !done; ++i)
            QThread::msleep(50);
        if (!done) {
            std::fprintf(stderr, "an OpenEXR header kept the loader busy for 30 s\n");
            std::_Exit(1);
        }
    });
    for (const auto& c : cases) {
        const QString path = Write(c.name, c.bytes);
        CExposureSeries series;
        const long base = peak::Reset();
        QElapsedTimer timer;
        timer.start();
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        const qint64 ms = timer.elapsed();
        const long rise = peak::RiseSince(base);
        std::printf("%s (%lld bytes): %lld ms, peak +%ld KB\n", c.name, qlonglong(c.bytes.size()), qlonglong(ms),
                    rise);
        EXPECT_LT(ms, tk_tests::Paced(1000)) << c.name;
        EXPECT_LT(rise, tk_tests::PacedKilobytes(8 * 1024)) << c.name;
        ExpectUntouched(series);
        EXPECT_EQ(LoadImageFileChecked(FIF_EXR, QFile::encodeName(path), FIF_LOAD_NOPIXELS), nullptr) << c.name;
    }
    done = true;
    watchdog.join();

    // Honest files: one part scan lines, tiled, and the sizes that fit exactly.
    for (const auto& [name, flags] : {std::pair<const char*, int>{"plain.exr", EXR_NONE}, {"zip.exr", EXR_ZIP},
                                      {"half.exr", EXR_FLOAT | EXR_PIZ}}) {
        const QString path = m_dir.filePath(name);
        RealExr(path, FIF_EXR, flags);
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        EXPECT_EQ(series.GetExposureCount(), 1) << name;
    }
}

// One attribute of an OpenEXR header: its name, its type, the size it states (the
// value's own unless given) and the value.
QByteArray ExrAttribute(const QByteArray& name, const QByteArray& type, const QByteArray& value, int stated = -1)
{
    return name + '\0' + type + '\0' + Le32(quint32(stated < 0 ? value.size() : stated)) + value;
}
// One record of a channel list: the name, half samples, linear off, sampled 1 x 1.
QByteArray ExrChannel(const QByteArray& name)
{
    return name + '\0' + Le32(1) + QByteArray(4, '\0') + Le32(1) + Le32(1);
}
QByteArray LeFloats(std::initializer_list<float> values)
{
    QByteArray b;
    for (float v : values) {
        char c[4];
        qToLittleEndian<float>(v, c);
        b.append(c, 4);
    }
    return b;
}
QByteArray LeDoubles(int count, double value)
{
    QByteArray b;
    for (int i = 0; i < count; ++i) {
        char c[8];
        qToLittleEndian<double>(value, c);
        b.append(c, 8);
    }
    return b;
}
QByteArray LeInts(std::initializer_list<qint32> values)
{
    QByteArray b;
    for (qint32 v : values)
        b += Le32(quint32(v));
    return b;
}

// Where the header of a single-part OpenEXR file ends: the offset of its closing
// empty name.
qsizetype ExrHeaderEnd(const QByteArray& exr)
{
    qsizetype at = 8;
    while (at < exr.size() && exr.at(at) != '\0') {
        at = exr.indexOf('\0', at) + 1;
        at = exr.indexOf('\0', at) + 1;
        at += 4 + qFromLittleEndian<qint32>(exr.constData() + at);
    }
    return at;
}
// The file with more attributes at the end of its header; the offsets of its
// `chunks` pixel chunks move along.
QByteArray WithExtraAttributes(QByteArray exr, const QByteArray& extra, int chunks)
{
    const qsizetype end = ExrHeaderEnd(exr);
    for (int i = 0; i < chunks; ++i) {
        char* p = exr.data() + end + 1 + 8 * i;
        qToLittleEndian<quint64>(qFromLittleEndian<quint64>(p) + quint64(extra.size()), p);
    }
    exr.insert(end, extra);
    return exr;
}

// A header whose channel list states 18 bytes (one channel, no closing empty name):
// the walk by sizes then reads an attribute "a" of 25 bytes and the end, while the
// image library reads on through "a" as a second channel, ends the list inside the
// value and takes the rest for an attribute of an unknown type and two gigabytes,
// which it reads at the end of the file for good.
QByteArray ExrChannelsRunningOn(bool multiPart)
{
    const QByteArray inside = QByteArray(10, '\x01') + '\0' + "junk" + '\0' + "opaq" + '\0' + Le32(0x7FFFFFF0);
    const QByteArray runningOn = ExrAttribute("channels", "chlist", ExrChannel("R"), 18) +
                                 ExrAttribute("a", "b", inside) + '\0';
    QByteArray exr = Le32(20000630) + Le32(multiPart ? 0x1002 : 2);
    if (multiPart) {
        // An honest first part; the second one runs on.
        exr += ExrAttribute("channels", "chlist", ExrChannel("R") + '\0') +
               ExrAttribute("name", "string", "first") + ExrAttribute("type", "string", "scanlineimage") + '\0';
        return exr + runningOn + '\0';
    }
    return exr + runningOn;
}

// Ends the process when the cases under watch outlast `seconds`, naming the one it
// was on: a reader kept busy for minutes would hang the suite.
class CWatchdog {
public:
    CWatchdog(int seconds, const char* what)
        : m_thread([this, seconds, what] {
              for (int i = 0; i < seconds * 20 && !m_done; ++i)
                  QThread::msleep(50);
              if (!m_done) {
                  std::fprintf(stderr, "%s \"%s\" kept the reader busy for %d s\n", what, m_current.load(),
                               seconds);
                  std::_Exit(1);
              }
          })
    {
    }
    ~CWatchdog() { Done(); }
    void On(const char* current) { m_current = current; }
    void Done()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<const char*> m_current{""};
    std::atomic<bool> m_done{false};
    std::thread m_thread; // last: it starts once the flags above are made
};

// A refusal costs the processor under 100 ms; on a busy machine it may wait longer
// for a core, but never for seconds (the library's own reads of these files took
// seconds of processor time, or never ended).
void ExpectQuickRefusal(const tk_tests::CCpuTimer& cpu, const QElapsedTimer& wall)
{
    EXPECT_LT(cpu.ElapsedMs(), tk_tests::Paced(100));
    EXPECT_LT(wall.elapsed(), tk_tests::Paced(2000));
}

// An OpenEXR file read both ways the program reads one (its header alone, and
// whole): each refused within 100 ms, before the library read a byte (it has
// nothing to say).
void ExpectExrRefusedBeforeTheLibrary(const QByteArray& path)
{
    for (int flags : {int(FIF_LOAD_NOPIXELS), 0}) {
        CImageLibraryReport report;
        QElapsedTimer timer;
        timer.start();
        const tk_tests::CCpuTimer cpu;
        FIBITMAP* bitmap = LoadImageFileChecked(FIF_EXR, path, flags);
        ExpectQuickRefusal(cpu, timer);
        EXPECT_EQ(bitmap, nullptr);
        if (bitmap)
            FreeImage_Unload(bitmap);
        EXPECT_TRUE(report.empty()) << report.messages().join("; ").toStdString();
    }
}

void HostileFilesTest::ExpectExrRefusedAndTheSeriesUntouched(const QString& path)
{
    ExpectExrRefusedBeforeTheLibrary(QFile::encodeName(path));
    CExposureSeries series;
    VecSExp items{SExp{path, nullptr, -1.0f, nullptr, {}}};
    series.LoadImages(items);
    ExpectUntouched(series);
}

// The image library reads most attribute types by their own structure or as a fixed
// number of bytes rather than by the size the file states: a header whose values end
// elsewhere than their stated sizes is refused before the library reads it (it
// would read the attributes that follow from elsewhere, and one such file kept it
// busy for good), within 100 ms each. Every value at its own size still opens, with
// the picture of the file without them.
TEST_F(HostileFilesTest, ExrValuesThatEndElsewhereThanTheirSizesAreRefused)
{
    const QByteArray real = RealExr(m_dir.filePath("real.exr"));
    ASSERT_GT(real.size(), 100);
    // Uncompressed scan lines: one chunk per row.
    const int chunks = 24;
    const auto with = [&](const QByteArray& extra) { return WithExtraAttributes(real, extra, chunks); };
    const QByteArray rgb = ExrChannel("B") + ExrChannel("G") + ExrChannel("R");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"channels running on.exr", ExrChannelsRunningOn(false)},
        {"second part running on.exr", ExrChannelsRunningOn(true)},
        {"channels short of their size.exr",
         with(ExrAttribute("layers", "chlist", ExrChannel("Z") + '\0' + QByteArray("xyz\0", 4)))},
        {"channel name without end.exr", with(ExrAttribute("layers", "chlist", QByteArray(300, 'A')))},
        {"channel list cut.exr", with(ExrAttribute("layers", "chlist", rgb.left(rgb.size() - 5)))},
        {"compression of four bytes.exr", with(ExrAttribute("compression", "compression", QByteArray(4, '\0')))},
        {"box of twenty bytes.exr", with(ExrAttribute("dataWindow", "box2i", LeInts({0, 0, 31, 23, 0})))},
        {"float of eight bytes.exr", with(ExrAttribute("pixelAspectRatio", "float", LeFloats({1.0f, 0.0f})))},
        {"vector of four bytes.exr", with(ExrAttribute("screenWindowCenter", "v2f", LeFloats({0.0f})))},
        {"line order of two bytes.exr", with(ExrAttribute("lineOrder", "lineOrder", QByteArray(2, '\0')))},
        {"tiles of twelve bytes.exr", with(ExrAttribute("tiling", "tiledesc", LeInts({32, 32, 0})))},
        {"matrix of a vector.exr", with(ExrAttribute("camera", "m44f", LeFloats({1.0f, 2.0f})))},
        {"string past its list.exr", with(ExrAttribute("names", "stringvector", Le32(10) + "abc"))},
        {"string length cut.exr", with(ExrAttribute("names", "stringvector", Le32(3) + "abc" + "\x01\x00"))},
        {"preview not its pixels.exr",
         with(ExrAttribute("preview", "preview", LeInts({100, 100}) + QByteArray(8, 'p')))},
        {"preview past the int range.exr",
         with(ExrAttribute("preview", "preview", LeInts({65536, 65536})))},
        {"floats of six bytes.exr", with(ExrAttribute("weights", "floatvector", QByteArray(6, '\0')))},
        {"manifest without its size.exr", with(ExrAttribute("manifest", "idmanifest", QByteArray(2, '\0')))},
    };
    FreeImage_SetOutputMessage(
        [](FREE_IMAGE_FORMAT, const char* message) { NoteImageLibraryMessage(message); });
    // A header that keeps the library reading would hang the suite.
    CWatchdog watchdog(20, "the OpenEXR header");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watchdog.On(c.name);
        const QByteArray path = QFile::encodeName(Write(c.name, c.bytes));
        ExpectExrRefusedBeforeTheLibrary(path);
        // The series' load, as every open takes it.
        CExposureSeries series;
        VecSExp items{SExp{QFile::decodeName(path), nullptr, -1.0f, nullptr, {}}};
        QElapsedTimer timer;
        timer.start();
        const tk_tests::CCpuTimer cpu;
        series.LoadImages(items);
        ExpectQuickRefusal(cpu, timer);
        ExpectUntouched(series);
    }
    watchdog.Done();

    // Every type the library reads by its own structure, at its own size, and one
    // it does not know.
    const QByteArray honest = with(
        ExrAttribute("layers", "chlist", ExrChannel("diffuse.R") + ExrChannel(QByteArray(200, 'n')) + '\0') +
        ExrAttribute("note", "string", "hello") + ExrAttribute("empty note", "string", "") +
        ExrAttribute("names", "stringvector", Le32(3) + "abc" + Le32(0)) +
        ExrAttribute("weights", "floatvector", LeFloats({1.0f, 2.0f, 3.0f})) +
        ExrAttribute("thumb", "preview", LeInts({2, 1}) + QByteArray(8, '\x7f')) +
        ExrAttribute("code", "keycode", LeInts({1, 2, 3, 4, 5, 4, 64})) +
        ExrAttribute("time", "timecode", LeInts({0, 0})) + ExrAttribute("rate", "rational", LeInts({24, 1})) +
        ExrAttribute("chromaticities", "chromaticities",
                     LeFloats({0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 0.06f, 0.3127f, 0.329f})) +
        ExrAttribute("m3", "m33f", LeFloats({1, 0, 0, 0, 1, 0, 0, 0, 1})) +
        ExrAttribute("m4", "m44f", LeFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})) +
        ExrAttribute("m3d", "m33d", LeDoubles(9, 0.5)) + ExrAttribute("m4d", "m44d", LeDoubles(16, 0.5)) +
        ExrAttribute("i2", "v2i", LeInts({1, 2})) + ExrAttribute("d2", "v2d", LeDoubles(2, 1.0)) +
        ExrAttribute("i3", "v3i", LeInts({1, 2, 3})) + ExrAttribute("f3", "v3f", LeFloats({1, 2, 3})) +
        ExrAttribute("d3", "v3d", LeDoubles(3, 1.0)) + ExrAttribute("fbox", "box2f", LeFloats({0, 0, 1, 1})) +
        ExrAttribute("ibox", "box2i", LeInts({0, 0, 1, 1})) + ExrAttribute("d", "double", LeDoubles(1, 2.0)) +
        ExrAttribute("n", "int", LeInts({7})) + ExrAttribute("f", "float", LeFloats({0.5f})) +
        ExrAttribute("map", "envmap", QByteArray(1, '\0')) +
        ExrAttribute("state", "deepImageState", QByteArray(1, '\0')) +
        ExrAttribute("tiling", "tiledesc", LeInts({32, 32}) + QByteArray(1, '\0')) +
        ExrAttribute("manifest", "idmanifest", Le32(3) + "xyz") +
        ExrAttribute("private", "someone's own", QByteArray(7, '\x55')));
    std::vector<float> expected;
    for (const auto& [name, bytes] : {std::pair<const char*, QByteArray>{"real.exr", real}, {"honest.exr", honest}}) {
        SCOPED_TRACE(name);
        const QByteArray path = QFile::encodeName(Write(name, bytes));
        CImageLibraryReport report;
        FIBITMAP* bitmap = LoadImageFileChecked(FIF_EXR, path, 0);
        ASSERT_NE(bitmap, nullptr) << report.messages().join("; ").toStdString();
        EXPECT_TRUE(report.empty()) << report.messages().join("; ").toStdString();
        ASSERT_EQ(FreeImage_GetImageType(bitmap), FIT_RGBF);
        ASSERT_EQ(FreeImage_GetWidth(bitmap), 32u);
        ASSERT_EQ(FreeImage_GetHeight(bitmap), 24u);
        std::vector<float> picture;
        for (int y = 0; y < 24; ++y) {
            const auto* row = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, y));
            picture.insert(picture.end(), row, row + 32 * 3);
        }
        FreeImage_Unload(bitmap);
        if (expected.empty())
            expected = picture;
        else
            EXPECT_TRUE(picture == expected);
    }
    FreeImage_SetOutputMessage(nullptr);
}

// The attributes every image part has: RGB channels of half samples, the
// compression, a width x height data window at the origin or at (x, y).
QByteArray ExrImageAttributes(qint64 width, qint64 height, int compression, qint32 x = 0, qint32 y = 0)
{
    const QByteArray channels = ExrChannel("B") + ExrChannel("G") + ExrChannel("R");
    const QByteArray window = LeInts({x, y, qint32(x + width - 1), qint32(y + height - 1)});
    return ExrAttribute("channels", "chlist", channels + '\0') +
           ExrAttribute("compression", "compression", QByteArray(1, char(compression))) +
           ExrAttribute("dataWindow", "box2i", window) + ExrAttribute("displayWindow", "box2i", window) +
           ExrAttribute("lineOrder", "lineOrder", QByteArray(1, '\0')) +
           ExrAttribute("pixelAspectRatio", "float", LeFloats({1.0f})) +
           ExrAttribute("screenWindowCenter", "v2f", LeFloats({0.0f, 0.0f})) +
           ExrAttribute("screenWindowWidth", "float", LeFloats({1.0f}));
}
// Tiles of w x h; mode: 0 one level, 1 mipmap, 2 ripmap levels, plus 16 to round
// the level sizes up.
QByteArray ExrTiles(int w, int h, int mode)
{
    return ExrAttribute("tiles", "tiledesc", LeInts({w, h}) + QByteArray(1, char(mode)));
}
enum { kExrNone = 0, kExrZip = 3, kExrPiz = 4, kExrDwab = 9 };
enum { kOneLevel = 0, kMipmap = 1, kRipmap = 2, kRoundUp = 16 };
// The headers of a single-part file, scan lines or tiled.
QByteArray ExrSinglePart(const QByteArray& attributes, bool tiled)
{
    return Le32(20000630) + Le32(tiled ? 0x202 : 2) + attributes + '\0';
}
// The headers of a multi-part file of the given parts (their attributes), each
// named and stating its type and the number of its chunks; `flags` are the version
// field's.
QByteArray ExrMultiPart(const std::vector<std::tuple<QByteArray, QByteArray, qint32>>& parts,
                        quint32 flags = 0x1002)
{
    QByteArray exr = Le32(20000630) + Le32(flags);
    int n = 0;
    for (const auto& [attributes, type, chunks] : parts)
        exr += attributes + ExrAttribute("name", "string", "part" + QByteArray::number(++n)) +
               ExrAttribute("type", "string", type) + ExrAttribute("chunkCount", "int", LeInts({chunks})) + '\0';
    return exr + '\0';
}
// The same of image parts, scan lines or tiled.
QByteArray ExrMultiPart(const std::vector<std::tuple<QByteArray, bool, qint32>>& parts)
{
    std::vector<std::tuple<QByteArray, QByteArray, qint32>> typed;
    for (const auto& [attributes, tiled, chunks] : parts)
        typed.emplace_back(attributes, tiled ? "tiledimage" : "scanlineimage", chunks);
    return ExrMultiPart(typed);
}
// The headers followed by a table of `chunks` offsets as a writer makes one: each
// points at a chunk of its own after the table (here a byte of junk).
QByteArray WithChunkTable(const QByteArray& headers, qint64 chunks)
{
    QByteArray exr = headers;
    exr.reserve(headers.size() + 9 * chunks);
    const quint64 first = quint64(headers.size() + 8 * chunks);
    for (qint64 i = 0; i < chunks; ++i) {
        char offset[8];
        qToLittleEndian<quint64>(first + quint64(i), offset);
        exr.append(offset, 8);
    }
    return exr + QByteArray(chunks, '\x5a');
}

// RealExr's picture in uncompressed 16 x 16 tiles of half samples, written by hand
// (the image library writes scan lines only): one level, or mipmap or ripmap levels
// rounded down, every tile of every level with its data.
QByteArray TiledExr(int levelMode)
{
    const int width = 32, height = 24, tile = 16;
    // Levels rounded down: six across (32 to 1), five down (24, 12, 6, 3, 1).
    std::vector<std::pair<int, int>> levels{{0, 0}};
    if (levelMode == kMipmap)
        for (int l = 1; l < 6; ++l)
            levels.push_back({l, l});
    if (levelMode == kRipmap) {
        levels.clear();
        for (int ly = 0; ly < 5; ++ly)
            for (int lx = 0; lx < 6; ++lx)
                levels.push_back({lx, ly});
    }
    std::vector<QByteArray> chunks;
    for (const auto& [lx, ly] : levels) {
        const int lw = std::max(width >> lx, 1), lh = std::max(height >> ly, 1);
        for (int ty = 0; ty * tile < lh; ++ty)
            for (int tx = 0; tx * tile < lw; ++tx) {
                const int x0 = tx * tile, y0 = ty * tile;
                const int tw = std::min(tile, lw - x0), th = std::min(tile, lh - y0);
                QByteArray data;
                for (int y = y0; y < y0 + th; ++y) {
                    const int sy = std::min(y << ly, height - 1);
                    for (int channel : {2, 1, 0}) // B, G, R
                        for (int x = x0; x < x0 + tw; ++x) {
                            const int sx = std::min(x << lx, width - 1);
                            // The library's bottom row is the file's top one.
                            const float rgb[3] = {float(sx) / 32.0f, float(height - 1 - sy) / 24.0f, 0.5f};
                            const qfloat16 half(rgb[channel]);
                            char bytes[2];
                            qToLittleEndian<quint16>(std::bit_cast<quint16>(half), bytes);
                            data.append(bytes, 2);
                        }
                }
                chunks.push_back(LeInts({tx, ty, lx, ly, qint32(data.size())}) + data);
            }
    }
    const QByteArray headers =
        ExrSinglePart(ExrImageAttributes(width, height, kExrNone) + ExrTiles(tile, tile, levelMode), true);
    quint64 at = quint64(headers.size() + 8 * qsizetype(chunks.size()));
    QByteArray table, data;
    for (const QByteArray& chunk : chunks) {
        char offset[8];
        qToLittleEndian<quint64>(at, offset);
        table.append(offset, 8);
        data += chunk;
        at += quint64(chunk.size());
    }
    return headers + table + data;
}

// A float RGB picture of the image library, top row first.
std::vector<float> RgbfPicture(FIBITMAP* bitmap)
{
    std::vector<float> picture;
    const int width = int(FreeImage_GetWidth(bitmap)), height = int(FreeImage_GetHeight(bitmap));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, y));
        picture.insert(picture.end(), row, row + width * 3);
    }
    return picture;
}

void HostileFilesTest::ExpectEachExrOpensAsTheRealOne(std::initializer_list<std::pair<const char*, QByteArray>> files)
{
    CImageLibraryReport report;
    FIBITMAP* expected = LoadImageFileChecked(FIF_EXR, QFile::encodeName(m_dir.filePath("real.exr")), 0);
    ASSERT_NE(expected, nullptr);
    const std::vector<float> picture = RgbfPicture(expected);
    FreeImage_Unload(expected);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const QString path = Write(name, bytes);
        FIBITMAP* bitmap = LoadImageFileChecked(FIF_EXR, QFile::encodeName(path), 0);
        ASSERT_NE(bitmap, nullptr) << report.messages().join("; ").toStdString();
        EXPECT_EQ(FreeImage_GetImageType(bitmap), FIT_RGBF);
        EXPECT_TRUE(RgbfPicture(bitmap) == picture);
        FreeImage_Unload(bitmap);
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f, nullptr, {}}};
        series.LoadImages(items);
        EXPECT_EQ(series.GetExposureCount(), 1);
    }
    EXPECT_TRUE(report.empty()) << report.messages().join("; ").toStdString();
}

// A header claims in a few bytes a picture above the exposure limit, or a table of
// one 8-byte offset per chunk (per tile at every level, per block of scan lines)
// larger than the file, which the library allocates and fills with a seek per
// chunk before it looks at a pixel: 1 x 1 tiles over 8192 x 8192 pixels kept it
// busy for minutes. Such headers, and one of more attributes than a writer makes,
// are refused before the library reads them, within 100 ms each. A file that holds
// exactly the table its headers imply, and the chunks it points at, reaches the
// library; a table short by a byte does not.
// Real tiled files, with every level, still open with their picture.
TEST_F(HostileFilesTest, ExrHeadersImplyingMoreThanTheFileHoldsAreRefused)
{
    const QByteArray real = RealExr(m_dir.filePath("real.exr"));
    ASSERT_GT(real.size(), 100);
    const auto tiledOver = [](int side) {
        return ExrSinglePart(ExrImageAttributes(side, side, kExrNone) + ExrTiles(1, 1, kOneLevel), true);
    };
    const QByteArray small = ExrImageAttributes(32, 24, kExrNone);
    const auto fillers = [](int count) {
        QByteArray extra;
        for (int i = 0; i < count; ++i)
            extra += ExrAttribute("n" + QByteArray::number(i), "int", LeInts({i}));
        return extra;
    };
    // The attributes of the file written by the image library (eight) and enough
    // more to make `count` in all.
    const auto withAttributes = [&](int count) { return WithExtraAttributes(real, fillers(count - 8), 24); };
    int libraryAttributes = 0;
    for (qsizetype at = 8; real.at(at) != '\0'; ++libraryAttributes) {
        at = real.indexOf('\0', at) + 1;
        at = real.indexOf('\0', at) + 1;
        at += 4 + qFromLittleEndian<qint32>(real.constData() + at);
    }
    ASSERT_EQ(libraryAttributes, 8);
    const struct {
        const char* name;
        QByteArray headers;
        qint64 chunks; // the chunks the headers imply; -1: beyond any file here
    } cases[] = {
        {"1 x 1 tiles over 2048 x 2048.exr", tiledOver(2048), -1},
        {"1 x 1 tiles over 4096 x 4096.exr", tiledOver(4096), -1},
        {"1 x 1 tiles over 8192 x 8192.exr", tiledOver(8192), -1},
        {"1 x 1 tiles over 16384 x 16384.exr", tiledOver(16384), -1},
        {"second part in 1 x 1 tiles over 4096 x 4096.exr",
         ExrMultiPart({{small, false, 24},
                       {ExrImageAttributes(4096, 4096, kExrNone) + ExrTiles(1, 1, kOneLevel), true, 1}}),
         -1},
        {"a part stating two billion chunks.exr", ExrMultiPart({{small, false, 0x7FFFFFFF}}), -1},
        {"a part stating a negative number of chunks.exr", ExrMultiPart({{small, false, -1}}), -1},
        {"one column of 100 million scan lines.exr",
         ExrSinglePart(ExrImageAttributes(1, 100000000, kExrNone), false), -1},
        {"20000 x 20000 in dwab blocks.exr", ExrSinglePart(ExrImageAttributes(20000, 20000, kExrDwab), false),
         -1},
        {"10001 attributes.exr", withAttributes(10001), -1},
        // Eleven attributes a part and fillers: 5,001 and 5,000.
        {"10001 attributes in two parts.exr",
         ExrMultiPart({{small + fillers(4990), false, 24}, {small + fillers(4989), false, 24}}), -1},
        {"one level of 1 x 1 tiles over 64 x 64.exr",
         ExrSinglePart(ExrImageAttributes(64, 64, kExrNone) + ExrTiles(1, 1, kOneLevel), true), 4096},
        {"mipmap levels of 64 x 64 in 1 x 1 tiles.exr",
         ExrSinglePart(ExrImageAttributes(64, 64, kExrNone) + ExrTiles(1, 1, kMipmap), true), 5461},
        {"mipmap levels of 65 x 65 rounded up.exr",
         ExrSinglePart(ExrImageAttributes(65, 65, kExrNone) + ExrTiles(1, 1, kMipmap | kRoundUp), true), 5723},
        {"mipmap levels of 100 x 10 in 3 x 3 tiles.exr",
         ExrSinglePart(ExrImageAttributes(100, 10, kExrNone) + ExrTiles(3, 3, kMipmap), true), 187},
        {"ripmap levels of 64 x 48 in 1 x 1 tiles.exr",
         ExrSinglePart(ExrImageAttributes(64, 48, kExrNone) + ExrTiles(1, 1, kRipmap), true), 127 * 94},
        {"ripmap levels of 65 x 33 in 4 x 2 tiles rounded up.exr",
         ExrSinglePart(ExrImageAttributes(65, 33, kExrNone) + ExrTiles(4, 2, kRipmap | kRoundUp), true), 39 * 38},
        {"1000 scan lines.exr", ExrSinglePart(ExrImageAttributes(100, 1000, kExrNone), false), 1000},
        {"1000 scan lines in zip blocks.exr", ExrSinglePart(ExrImageAttributes(100, 1000, kExrZip), false), 63},
        {"1000 scan lines in piz blocks.exr", ExrSinglePart(ExrImageAttributes(100, 1000, kExrPiz), false), 32},
        {"1000 scan lines in dwab blocks.exr", ExrSinglePart(ExrImageAttributes(100, 1000, kExrDwab), false), 4},
        {"10000 x 10000 in dwab blocks.exr", ExrSinglePart(ExrImageAttributes(10000, 10000, kExrDwab), false),
         40},
        {"16 x 16 tiles over 10000 x 10000.exr",
         ExrSinglePart(ExrImageAttributes(10000, 10000, kExrNone) + ExrTiles(16, 16, kOneLevel), true), 625 * 625},
        {"scan lines and a tiled part.exr",
         ExrMultiPart({{small, false, 24}, {ExrImageAttributes(64, 64, kExrNone) + ExrTiles(16, 16, kOneLevel), true, 16}}),
         24 + 16},
    };
    FreeImage_SetOutputMessage(
        [](FREE_IMAGE_FORMAT, const char* message) { NoteImageLibraryMessage(message); });
    CWatchdog watchdog(20, "the OpenEXR header");
    for (const auto& c : cases) {
        for (bool fits : {false, true}) {
            if (fits && c.chunks < 0)
                continue;
            SCOPED_TRACE(std::string(c.name) + (fits ? ", its table whole" : ", its table short by a byte"));
            watchdog.On(c.name);
            QByteArray bytes = c.headers;
            if (c.chunks >= 0)
                bytes = fits ? WithChunkTable(c.headers, c.chunks) : c.headers + QByteArray(8 * c.chunks - 1, '\0');
            const QByteArray path = QFile::encodeName(Write(c.name, bytes));
            if (fits) {
                // The library reads it: it gives the header or says what it misses.
                CImageLibraryReport report;
                FIBITMAP* header = LoadImageFileChecked(FIF_EXR, path, FIF_LOAD_NOPIXELS);
                EXPECT_TRUE(header || !report.empty());
                if (header)
                    FreeImage_Unload(header);
                continue;
            }
            ExpectExrRefusedBeforeTheLibrary(path);
            CExposureSeries series;
            VecSExp items{SExp{QFile::decodeName(path), nullptr, -1.0f, nullptr, {}}};
            series.LoadImages(items);
            ExpectUntouched(series);
        }
    }
    watchdog.Done();

    // Real files: as many attributes as are allowed, and tiles at every level.
    ExpectEachExrOpensAsTheRealOne({{"10000 attributes.exr", withAttributes(10000)},
                                    {"one level of tiles.exr", TiledExr(kOneLevel)},
                                    {"mipmap levels of tiles.exr", TiledExr(kMipmap)},
                                    {"ripmap levels of tiles.exr", TiledExr(kRipmap)}});
    FreeImage_SetOutputMessage(nullptr);
}

// Deep OpenEXR data (a count of samples per pixel, then the samples) is of no use
// to the loader, and the library's deep reader has kept the processor busy for
// minutes at the end of a file of 84 KB, in some runs only. Every part that is deep
// by its type, and a file whose version field says it holds deep data, is refused
// before the library reads it, within 100 ms each; their tables point at chunks as
// a writer's do, so that nothing else refuses them.
TEST_F(HostileFilesTest, ExrDeepDataIsRefusedBeforeTheLibraryReadsIt)
{
    const QByteArray real = RealExr(m_dir.filePath("real.exr"));
    ASSERT_GT(real.size(), 100);
    const quint32 deepFlag = 0x800;
    QByteArray flaggedReal = real;
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(real.constData() + 4) | deepFlag, flaggedReal.data() + 4);
    // A single deep part: the version field says deep data, the part's type which.
    const auto deepSingle = [&](const QByteArray& type, const QByteArray& attributes, qint32 chunks,
                                quint32 flags) {
        return WithChunkTable(Le32(20000630) + Le32(flags) + attributes + ExrAttribute("type", "string", type) +
                                  ExrAttribute("chunkCount", "int", LeInts({chunks})) +
                                  ExrAttribute("version", "int", LeInts({1})) + '\0',
                              chunks);
    };
    const QByteArray small = ExrImageAttributes(32, 24, kExrNone);
    const QByteArray tiles = ExrImageAttributes(64, 64, kExrNone) + ExrTiles(16, 16, kOneLevel);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"deep scan lines of 10000 x 10000.exr",
         deepSingle("deepscanline", ExrImageAttributes(10000, 10000, kExrNone), 10000, 2 | deepFlag)},
        {"deep scan lines of 4 x 1000.exr",
         deepSingle("deepscanline", ExrImageAttributes(4, 1000, kExrNone), 1000, 2 | deepFlag)},
        {"deep tiles.exr", deepSingle("deeptile", tiles, 16, 2 | deepFlag)},
        {"deep tiles flagged tiled.exr", deepSingle("deeptile", tiles, 16, 0x202 | deepFlag)},
        {"deep scan lines without the deep flag.exr",
         deepSingle("deepscanline", ExrImageAttributes(4, 1000, kExrNone), 1000, 2)},
        {"deep tiles without the deep flag.exr", deepSingle("deeptile", tiles, 16, 2)},
        {"scan lines flagged deep.exr", flaggedReal},
        {"second part deep scan lines.exr",
         WithChunkTable(ExrMultiPart({{small, "scanlineimage", 24},
                                      {ExrImageAttributes(4, 1000, kExrNone), "deepscanline", 1000}},
                                     0x1002 | deepFlag),
                        24 + 1000)},
        {"first part deep tiles.exr",
         WithChunkTable(ExrMultiPart({{tiles, "deeptile", 16}, {small, "scanlineimage", 24}}, 0x1002 | deepFlag),
                        16 + 24)},
        {"deep parts without the deep flag.exr",
         WithChunkTable(ExrMultiPart({{tiles, "deeptile", 16}, {small, "deepscanline", 24}}, 0x1002), 16 + 24)},
    };
    FreeImage_SetOutputMessage(
        [](FREE_IMAGE_FORMAT, const char* message) { NoteImageLibraryMessage(message); });
    CWatchdog watchdog(20, "the deep OpenEXR file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watchdog.On(c.name);
        ExpectExrRefusedAndTheSeriesUntouched(Write(c.name, c.bytes));
    }
    watchdog.Done();
    FreeImage_SetOutputMessage(nullptr);
}

// A table of chunk offsets holds offsets into the file, after the tables; one
// outside them, a zero above all, sends the library through the file chunk by
// chunk to find every chunk, and a sparse file has the length of a whole table
// without its bytes: a table of zeros of 134 MB in 8 KB on the disk cost the
// library a minute and 343 MB. Every offset is read before the library reads the
// file, and a file with one outside the chunks is refused within 100 ms, an
// incomplete one (whose unwritten chunks have zero offsets) among them. Files whose
// tables point at their chunks still open with their picture.
TEST_F(HostileFilesTest, ExrChunkTablesPointingOutsideTheChunksAreRefused)
{
    const QByteArray real = RealExr(m_dir.filePath("real.exr"));
    ASSERT_GT(real.size(), 100);
    const qsizetype realTable = ExrHeaderEnd(real) + 1;
    // The file written by the image library with offset `i` of its 24 set to `offset`.
    const auto realWith = [&](int i, quint64 offset) {
        QByteArray exr = real;
        qToLittleEndian<quint64>(offset, exr.data() + realTable + 8 * i);
        return exr;
    };
    const auto tiledOver = [](int side) {
        return ExrSinglePart(ExrImageAttributes(side, side, kExrNone) + ExrTiles(1, 1, kOneLevel), true);
    };
    const QByteArray bigTiles =
        WithChunkTable(ExrSinglePart(ExrImageAttributes(10000, 10000, kExrNone) + ExrTiles(16, 16, kOneLevel), true),
                       625 * 625);
    const qsizetype bigTable = bigTiles.size() - 625 * 625; // the table's end: a byte a chunk follows it
    const QByteArray twoParts = WithChunkTable(
        ExrMultiPart({{ExrImageAttributes(32, 24, kExrNone), false, 24},
                      {ExrImageAttributes(64, 64, kExrNone) + ExrTiles(16, 16, kOneLevel), true, 16}}),
        24 + 16);
    const qsizetype twoPartsEnd = twoParts.size() - 40;
    const auto withOffset = [](QByteArray exr, qsizetype at, quint64 offset) {
        qToLittleEndian<quint64>(offset, exr.data() + at);
        return exr;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 sparseLength; // the length a sparse tail gives the file; 0: none
    } cases[] = {
        {"1 x 1 tiles over 4096 x 4096 with a sparse tail.exr", tiledOver(4096), 8ll * 4096 * 4096},
        {"1 x 1 tiles over 10000 x 10000 with a sparse tail.exr", tiledOver(10000), 8ll * 10000 * 10000},
        {"10000 x 10000 in dwab blocks with a table of zeros.exr",
         ExrSinglePart(ExrImageAttributes(10000, 10000, kExrDwab), false) + QByteArray(8 * 40, '\0'), 0},
        {"an offset at the end of the file.exr", realWith(23, quint64(real.size())), 0},
        {"an offset far past the end.exr", realWith(5, ~quint64(0)), 0},
        {"an offset into the table.exr", realWith(0, quint64(realTable + 8 * 23)), 0},
        {"an offset into the headers.exr", realWith(0, 8), 0},
        {"an unwritten chunk.exr", realWith(12, 0), 0},
        {"the last of 390625 offsets unwritten.exr", withOffset(bigTiles, bigTable - 8, 0), 0},
        {"an offset past the end in the second part's table.exr",
         withOffset(twoParts, twoPartsEnd - 8, quint64(twoParts.size())), 0},
        {"an offset into the second part's table.exr", withOffset(twoParts, twoPartsEnd - 16, quint64(twoPartsEnd - 8)),
         0},
    };
    FreeImage_SetOutputMessage(
        [](FREE_IMAGE_FORMAT, const char* message) { NoteImageLibraryMessage(message); });
    CWatchdog watchdog(20, "the OpenEXR offset table");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watchdog.On(c.name);
        const QString path = Write(c.name, c.bytes);
        if (c.sparseLength > 0) {
            QFile file(path);
            ASSERT_TRUE(file.resize(c.bytes.size() + c.sparseLength));
        }
        ExpectExrRefusedAndTheSeriesUntouched(path);
        if (c.sparseLength > 0)
            QFile::remove(path);
    }
    watchdog.Done();

    // Tables that point at their chunks: the library's own file, hand-made tiles at
    // every level, two parts and a table of 390625 offsets (which the library reads
    // too: it gives the header or says what it misses).
    ExpectEachExrOpensAsTheRealOne({{"one level of tiles.exr", TiledExr(kOneLevel)},
                                    {"mipmap levels of tiles.exr", TiledExr(kMipmap)},
                                    {"ripmap levels of tiles.exr", TiledExr(kRipmap)}});
    for (const auto& [name, bytes] :
         {std::pair<const char*, QByteArray>{"two parts.exr", twoParts}, {"390625 tiles.exr", bigTiles}}) {
        SCOPED_TRACE(name);
        CImageLibraryReport said;
        FIBITMAP* header = LoadImageFileChecked(FIF_EXR, QFile::encodeName(Write(name, bytes)), FIF_LOAD_NOPIXELS);
        EXPECT_TRUE(header || !said.empty());
        if (header)
            FreeImage_Unload(header);
    }
    FreeImage_SetOutputMessage(nullptr);
}

// The exposure limit holds for sides whose product is beyond 64 bits: an OpenEXR
// data window from INT_MIN to INT_MAX is 2^32 pixels a side. Tiled headers of such
// windows, in tiles large enough that their tables are small and whole, are refused
// by the header check (the library is not asked); a wrapped product passed it.
TEST_F(HostileFilesTest, ExrWindowsOfFourBillionPixelsASideAreAboveTheLimit)
{
    const qint64 k31 = qint64(1) << 31, k32 = qint64(1) << 32;
    const struct {
        qint64 width, height;
        bool exceeds;
    } sides[] = {
        {k32, k32, true},
        {k32, k31, true},
        {k31, k32, true},
        {k32, 1, true},
        {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), true},
        {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min(), true},
        {10000, 10000, false},
        {10000, 10001, true},
        {EXPOSURE_MAX_PIXELS, 1, false},
        {1, EXPOSURE_MAX_PIXELS + 1, true},
        {0, std::numeric_limits<qint64>::max(), false},
        {-k32, k32, false},
    };
    for (const auto& s : sides)
        EXPECT_EQ(ExceedsExposureLimit(s.width, s.height), s.exceeds) << s.width << " x " << s.height;

    // Tiles of 2^30 pixels a side: four across 2^32.
    const int tile = 1 << 30;
    const qint32 lowest = std::numeric_limits<qint32>::min();
    const QByteArray square = ExrImageAttributes(k32, k32, kExrNone, lowest, lowest);
    const struct {
        const char* name;
        QByteArray headers;
        qint64 chunks;
    } cases[] = {
        {"one level over 2^32 x 2^32.exr", ExrSinglePart(square + ExrTiles(tile, tile, kOneLevel), true), 16},
        {"one level over 2^32 x 2^31.exr",
         ExrSinglePart(ExrImageAttributes(k32, k31, kExrNone, lowest, 0) + ExrTiles(tile, tile, kOneLevel), true), 8},
        {"one level over 2^31 x 2^32.exr",
         ExrSinglePart(ExrImageAttributes(k31, k32, kExrNone, 0, lowest) + ExrTiles(tile, tile, kOneLevel), true), 8},
        // 16 + 4 tiles, then one at each of the 31 levels below.
        {"mipmap levels over 2^32 x 2^32.exr", ExrSinglePart(square + ExrTiles(tile, tile, kMipmap), true), 51},
        // 4 + 2 + 31 across, 2 + 31 down.
        {"ripmap levels over 2^32 x 2^31 rounded up.exr",
         ExrSinglePart(ExrImageAttributes(k32, k31, kExrNone, lowest, 0) + ExrTiles(tile, tile, kRipmap | kRoundUp),
                       true),
         37 * 33},
        {"second part over 2^32 x 2^32.exr",
         ExrMultiPart({{ExrImageAttributes(32, 24, kExrNone), false, 24},
                       {square + ExrTiles(tile, tile, kOneLevel), true, 16}}),
         24 + 16},
    };
    FreeImage_SetOutputMessage(
        [](FREE_IMAGE_FORMAT, const char* message) { NoteImageLibraryMessage(message); });
    CWatchdog watchdog(20, "the OpenEXR header");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watchdog.On(c.name);
        ExpectExrRefusedAndTheSeriesUntouched(Write(c.name, WithChunkTable(c.headers, c.chunks)));
    }
    watchdog.Done();
    FreeImage_SetOutputMessage(nullptr);
}

TEST_F(HostileFilesTest, HeaderReadFormatsStillLoadTheirRealPictures)
{
    // The header readers of the formats above must not refuse an honest file.
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT fif;
        bool oneBit;
    };
    const Case cases[] = {{"real.j2k", FIF_J2K, false}, {"real.jp2", FIF_JP2, false}, {"real.wbmp", FIF_WBMP, true}};
    // The image library writes no PICT: honest ones are built by hand.
    const struct {
        const char* name;
        QByteArray bytes;
        int width, height;
    } picts[] = {
        {"real-packbits.pct", Pict(300, 20, PictPackBits(300, 20, 300, 20)), 300, 20},
        {"real-direct.pct", Pict(40, 30, PictDirect(40, 30, 40, 30)), 40, 30},
        {"real-with-comments.pct",
         Pict(40, 30, Be16(0x00A1) + Be16(100) + Be16(3) + "abc" + QByteArray(1, '\0') + Be16(0x001E) +
                          Be16(0x0001) + Be16(10) + PictRect(0, 0, 30, 40) + PictDirect(40, 30, 40, 30)),
         40, 30},
        {"real-quicktime.pct", Pict(16, 16, PictQuickTime(ClaimingJpeg(16, 16))), 16, 16},
    };
    for (const auto& c : picts) {
        const QString path = Write(c.name, c.bytes);
        FIBITMAP* b = LoadImageFileChecked(FIF_PICT, QFile::encodeName(path), 0);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(int(FreeImage_GetWidth(b)), c.width) << c.name;
        EXPECT_EQ(int(FreeImage_GetHeight(b)), c.height) << c.name;
        FreeImage_Unload(b);
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        EXPECT_EQ(series.GetExposureCount(), 1) << c.name;
    }
    for (const Case& c : cases) {
        MessageRecorder rec;
        FIBITMAP* grey = MakeGrey24(640, 520, 120);
        FIBITMAP* saved = c.oneBit ? FreeImage_Threshold(grey, 100) : grey;
        const QString path = m_dir.filePath(c.name);
        ASSERT_TRUE(FreeImage_Save(c.fif, saved, QFile::encodeName(path).constData(), 0)) << c.name;
        if (saved != grey)
            FreeImage_Unload(saved);
        FreeImage_Unload(grey);
        CExposureSeries series;
        VecSExp items{SExp{path, nullptr, -1.0f}};
        series.LoadImages(items);
        ASSERT_EQ(series.GetExposureCount(), 1) << c.name;
        EXPECT_EQ(series.m_vecExposures[0]->m_iWidth, 640) << c.name;
        EXPECT_EQ(series.m_vecExposures[0]->m_iHeight, 520) << c.name;
    }
}
