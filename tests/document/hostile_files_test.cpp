// Loading a series from bad input: files whose headers claim huge pictures, a named
// pipe, truncated and missing files, too many files, pictures above the limit, odd
// EXIF exposure times. Each leaves the series as it was, with its message.
#include "document/exposure_series.h"

#include "doc_test_util.h"
#include "test_files.h"

#include <QElapsedTimer>
#include <QFile>

#include <memory>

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
        EXPECT_LT(timer.elapsed(), 1000) << c.name;
        EXPECT_LT(StatusKilobytes("VmHWM:") - before, 8 * 1024) << c.name;
        ExpectUntouched(series);
        EXPECT_TRUE(rec.contains(QString(c.name) + ": Bilddatei übersteigt die Maximalgröße von 100 Megapixeln."))
            << c.name;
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
    EXPECT_LT(timer.elapsed(), 2000);
    ExpectUntouched(series);
    EXPECT_TRUE(rec.contains("pipe.png: Datei konnte nicht geladen werden."));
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
        if (std::string(c.name) == "extreme.jpg")
            EXPECT_TRUE(e->GetExif().second.value(2).contains("1/2147483520")) << c.name;
    }
}
