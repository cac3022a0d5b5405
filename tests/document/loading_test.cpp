// Real files on the loader threads into exposures of a series: JPEG with EXIF, 16-bit
// TIFF, PNG and PFM; damaged, truncated, empty and non-image files; the metadata tables
// and fields of a JPEG whose EXIF block the test writes.
#include "document/exposure_series.h"
#include "document/image_loader.h"

#include "doc_test_util.h"
#include "test_files.h"

#include <QFile>

#include <memory>
#include <vector>

namespace {

// Fixture for these tests: it writes small picture files into a temporary directory, sends them
// through CImageLoader and hands the results to a CExposureSeries, so the tests can compare
// exposures with pixel values they chose themselves.
class LoadingTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes files
    // without a valid directory.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString WritePng(const QString& name, int w, int h)
    {
        // The coordinates go into the high byte of each 16-bit channel, because the PNG keeps 8
        // bits per channel. Red and green repeat after 256 pixels: x = 263 gives the same red as x
        // = 7.
        FIBITMAP* b = MakeBitmap24(w, h, [](int x, int y) {
            return RGB48{uint16_t((x & 255) << 8), uint16_t((y & 255) << 8), uint16_t(128 << 8)};
        });
        const QString path = Path(name);
        // EXPECT is used because ASSERT cannot return from a function with a result. A failed save
        // is reported here and the path is returned all the same.
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, b, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(b);
        return path;
    }

    QString WriteTiff16(const QString& name, int w, int h)
    {
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, w, h);
        for (int y = 0; y < h; ++y) {
            // FreeImage counts scan lines from the bottom, so h - 1 - y puts row y = 0 at the top
            // of the picture.
            FIRGB16* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, h - 1 - y));
            // Each sample tells its position: red names the column, green the row. The formula
            // fits 16 bits up to coordinate 655 (65501 and 65503), so larger pictures would wrap
            // around.
            for (int x = 0; x < w; ++x)
                row[x] = FIRGB16{WORD(x * 100 + 1), WORD(y * 100 + 3), WORD(40000)};
        }
        const QString path = Path(name);
        EXPECT_TRUE(FreeImage_Save(FIF_TIFF, b, QFile::encodeName(path).constData(), TIFF_NONE));
        FreeImage_Unload(b);
        return path;
    }

    QString WritePfm(const QString& name, int w, int h)
    {
        FIBITMAP* b = FreeImage_AllocateT(FIT_RGBF, w, h);
        for (int y = 0; y < h; ++y) {
            FIRGBF* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b, h - 1 - y));
            // Red climbs from 0 in the first column to exactly 4 in the last, green stays at 0.5
            // and blue is negative to test the clamping. The width must be at least 2, or the
            // division is 0 / 0.
            for (int x = 0; x < w; ++x)
                row[x] = FIRGBF{float(x) / float(w - 1) * 4.0f, 0.5f, -1.0f};
        }
        const QString path = Path(name);
        EXPECT_TRUE(FreeImage_Save(FIF_PFM, b, QFile::encodeName(path).constData(), 0));
        FreeImage_Unload(b);
        return path;
    }

    // Runs the loader over the files and adds each result to a fresh series.
    void LoadInto(CExposureSeries& series, const QStringList& paths)
    {
        CImageLoader loader;
        for (const QString& p : paths)
            loader.AddFile(p, true);
        loader.Run();
        // ASSERT leaves only this helper, not the calling test, so the callers check the exposure
        // count themselves before they index m_vecExposures.
        ASSERT_EQ(loader.m_vecBitmaps.size(), paths.size());
        for (int i = 0; i < paths.size(); ++i) {
            SExp item{paths[i], loader.m_vecBitmaps[i], -1.0f};
            // A failed load is passed on as well, with a null bitmap, so the series has to cope
            // with it. A real bitmap is freed right after the call, while the tests go on reading
            // pixels from the exposure; the exposure must therefore not depend on it.
            series.AddImage(item);
            if (item.pBitmap)
                FreeImage_Unload(item.pBitmap);
        }
    }

    // QTemporaryDir deletes the directory and its contents when the fixture is destroyed, so each
    // test starts with an empty one.
    QTemporaryDir m_dir;
    // Carries the EXIF rotation switch and the rotation counter that the last test sets and reads.
    TestHost m_host;
};

} // namespace

TEST_F(LoadingTest, SixteenBitTiffKeepsItsSamples)
{
    // The recorder has to exist before the loader runs, or the messages checked at the end would
    // be missed.
    MessageRecorder rec;
    CExposureSeries series;
    LoadInto(series, {WriteTiff16("sixteen.tif", 600, 520)});
    ASSERT_EQ(series.GetExposureCount(), 1);
    const CExposure* e = series.m_vecExposures[0];
    ASSERT_EQ(e->m_iWidth, 600);
    ASSERT_EQ(e->m_iHeight, 520);
    // Top-down rows, samples as written.
    EXPECT_EQ(e->m_pImage[0].r, 1);
    EXPECT_EQ(e->m_pImage[0].g, 3);
    // Last pixel of the picture: column 599 gives 599 * 100 + 1 = 59901, row 519 gives 519 * 100 +
    // 3 = 51903. Swapped or flipped rows would change the green value.
    EXPECT_EQ(e->m_pImage[size_t(519) * 600 + 599].r, 59901);
    EXPECT_EQ(e->m_pImage[size_t(519) * 600 + 599].g, 51903);
    EXPECT_EQ(e->m_pImage[5].b, 40000);
    // 0.312 megapixels fit the 1-megapixel preview unchanged.
    EXPECT_EQ(e->m_iWidthPrev, 600);
    EXPECT_EQ(e->m_iHeightPrev, 520);
    // Six bytes per pixel are the three 16-bit channels. The comparison runs over the whole
    // picture, so both buffers must hold their rows without padding.
    EXPECT_EQ(std::memcmp(e->m_pImage, e->m_pImagePrev, size_t(600) * 520 * 6), 0);
    EXPECT_FLOAT_EQ(e->m_fAvgLuminance,
                    MP_UI_GetAverageLuminance(600, 520, reinterpret_cast<const uint16_t*>(e->m_pImage)));
    EXPECT_TRUE(rec.withSeverity(2).empty());
    EXPECT_TRUE(rec.contains("Lade Bild: sixteen.tif"));
}

TEST_F(LoadingTest, PngGetsAReducedPreview)
{
    MessageRecorder rec;
    CExposureSeries series;
    // 1600 x 1200 is 1.92 megapixels, above the 1-megapixel preview limit, so this picture has to
    // be scaled down.
    LoadInto(series, {WritePng("large.png", 1600, 1200)});
    ASSERT_EQ(series.GetExposureCount(), 1);
    const CExposure* e = series.m_vecExposures[0];
    // Row 10, column 7: the full-size image keeps the 8-bit values in the high byte, 7 << 8 = 1792
    // and 10 << 8 = 2560.
    EXPECT_EQ(e->m_pImage[size_t(10) * 1600 + 7].r, 7 << 8);
    EXPECT_EQ(e->m_pImage[size_t(10) * 1600 + 7].g, 10 << 8);
    float pw = 0, ph = 0;
    MP_UI_CalcPreviewSize(1600, 1200, MP_UI_GetPreviewSize(), &pw, &ph, nullptr);
    // The calculated size is fractional; the exposure is expected to cut it to whole pixels, not
    // round it.
    EXPECT_EQ(e->m_iWidthPrev, int(pw));
    EXPECT_EQ(e->m_iHeightPrev, int(ph));
    EXPECT_LE(double(pw) * ph, 1000000.0);
    EXPECT_EQ(series.m_iWidthPrev, e->m_iWidthPrev);
    // The preview is the resampled picture: its blue channel is the constant 128.
    EXPECT_EQ(e->m_pImagePrev[size_t(e->m_iWidthPrev) * 3 + 9].b, 128 << 8);
    EXPECT_GT(e->m_fAvgLuminance, 0.2f);
    EXPECT_LT(e->m_fAvgLuminance, 0.8f);
}

TEST_F(LoadingTest, FloatPictureIsNormalised)
{
    MessageRecorder rec;
    CExposureSeries series;
    LoadInto(series, {WritePfm("float.pfm", 640, 500)});
    ASSERT_EQ(series.GetExposureCount(), 1);
    const CExposure* e = series.m_vecExposures[0];
    // Negatives become 0; min 0, max 4: the largest value maps to white, the rest grows
    // with x.
    EXPECT_EQ(e->m_pImage[639].r, 65535);
    // The first pixel has red 0 and blue -1, and both must end at 0: the negative value is clamped
    // and does not shift the minimum below 0.
    EXPECT_EQ(e->m_pImage[0].r, 0);
    EXPECT_EQ(e->m_pImage[0].b, 0);
    EXPECT_LT(e->m_pImage[100].r, e->m_pImage[200].r);
    // The expected tone curve: the value is divided by the range, then raised to 1 / (gamma +
    // add). For range 4, ln 4 = 1.386 and add = ln 2.386, about 0.870. Green 0.5 becomes 0.125
    // before the power. Green is the same everywhere, so pixel 77 stands for any other.
    const float range = 4.0f, add = std::log(std::log(range) + 1.0f);
    const float expectedGreen = std::pow(0.5f / range, 1.0f / (MP_UI_GetGamma() + add)) * 65535.0f;
    EXPECT_NEAR(e->m_pImage[77].g, expectedGreen, 1.0f);
}

// A float map as the format has it (and as the export plug-in writes it): the bottom
// row first. Here the rows grow brighter towards the bottom of the picture.
TEST_F(LoadingTest, FloatMapRowsStandUpright)
{
    const int w = 520, h = 510; // a series takes pictures of 500 x 500 and more
    const QString path = Path("upright.pfm");
    {
        // The inner block closes the file before the loader opens it, so all buffered rows are on
        // disk by then.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // PF announces three channels and the negative scale little-endian floats. Width and
        // height are spelled out in the text and must be changed together with w and h.
        f.write("PF\n520\n510\n-1.0000\n");
        std::vector<float> row(size_t(w) * 3);
        for (int fileRow = 0; fileRow < h; ++fileRow) {
            // The first row in the file is picture row 509 with red 510; the last is row 0 with
            // red 1.
            const int y = h - 1 - fileRow; // picture row, counted from the top
            for (int x = 0; x < w; ++x) {
                row[size_t(x) * 3] = float(y + 1);
                row[size_t(x) * 3 + 1] = float(x + 1);
                row[size_t(x) * 3 + 2] = 1.0f;
            }
            // The floats are written as they lie in memory, which matches the header on a
            // little-endian machine.
            f.write(reinterpret_cast<const char*>(row.data()), qint64(row.size() * sizeof(float)));
        }
    }
    MessageRecorder rec;
    CExposureSeries series;
    LoadInto(series, {path});
    ASSERT_EQ(series.GetExposureCount(), 1);
    const CExposure* e = series.m_vecExposures[0];
    ASSERT_EQ(e->m_iWidth, w);
    ASSERT_EQ(e->m_iHeight, h);
    // Red rises from the top row to the bottom one; green from left to right.
    for (int y = 0; y + 100 < h; y += 100)
        EXPECT_LT(e->m_pImage[size_t(y) * w].r, e->m_pImage[size_t(y + 100) * w].r) << y;
    // Red runs from 1 in the top row to 510 in the bottom one. The wide margin of 20000 shows a
    // real gradient, and a picture standing on its head would turn the sign.
    EXPECT_GT(e->m_pImage[size_t(h - 1) * w].r, e->m_pImage[0].r + 20000);
    EXPECT_LT(e->m_pImage[0].g, e->m_pImage[200].g);
}

TEST_F(LoadingTest, ExifJpegLoadsWithItsMetadata)
{
    MessageRecorder rec;
    const QString path = Path("exif.jpg");
    ASSERT_TRUE(testfiles::WriteExifJpeg(path, 640, 512, 128, {}));
    CExposureSeries series;
    LoadInto(series, {path});
    ASSERT_EQ(series.GetExposureCount(), 1);
    CExposure* e = series.m_vecExposures[0];
    EXPECT_EQ(e->m_iWidth, 640);
    // JPEG is lossy, so the grey level 128 may be off by two 8-bit steps. Index 1000 is row 1,
    // column 360.
    EXPECT_NEAR(e->m_pImage[1000].r, 128 << 8, 2 << 8);
    EXPECT_NEAR(e->m_fAvgLuminance, 0.5f, 0.02f);

    // Both maps share the section number as key. The metadata fields checked below are read after
    // this call, which leaves m_bExifLoaded set.
    auto [titles, tables] = e->GetExif();
    EXPECT_TRUE(e->m_bExifLoaded);
    EXPECT_EQ(titles.value(1), "Exif - main info");
    EXPECT_EQ(titles.value(2), "Exif - advanced info");
    EXPECT_EQ(titles.value(3), "Exif GPS");
    EXPECT_FALSE(titles.contains(4)); // no maker note tags
    // The field holds the raw text from the file; only the HTML table further down has it escaped.
    EXPECT_EQ(e->m_strMake, "Cam<b>&Co");
    EXPECT_EQ(e->GetModel(), "X100");
    EXPECT_EQ(e->m_iISO, 400);
    EXPECT_NEAR(e->m_fExposureTime, 1.0f / 250.0f, 1e-7);
    EXPECT_EQ(e->m_strDateTime, "2013:06:15 14:30:05");
    EXPECT_EQ(e->m_strDateTimeOriginal, "2013:06:15 14:30:05");
    EXPECT_EQ(e->GetGPSLatitude(), "N51.50734711");
    EXPECT_TRUE(e->GetGPSLongitude().startsWith("W0.127"));

    // Texts from the file are escaped before they go into the HTML.
    const QString main = tables.value(1);
    EXPECT_TRUE(main.startsWith("<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">"));
    EXPECT_TRUE(main.endsWith("</table>"));
    EXPECT_TRUE(main.contains("Cam&lt;b&gt;&amp;Co"));
    EXPECT_FALSE(main.contains("<b>"));
    EXPECT_TRUE(main.contains("<TR><TD width=\"125\">Make</TD>"));
    // The shutter value is rewritten from the truncated 249 to 250.
    EXPECT_TRUE(tables.value(2).contains(">1/250 "));

    // The time stamp of the main section's DateTime.
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), 0);
    // The time stamp is read from a bitmap's metadata and not from the path, so the file is loaded
    // once more for it.
    e->ReadExifTimeStamp(b);
    FreeImage_Unload(b);
    // Seconds since 1 January 1980: 12219 days up to 15 June 2013 are 1055721600, and 14:30:05
    // adds 52205.
    EXPECT_EQ(e->m_iTimeStamp, 1055773805);
}

TEST_F(LoadingTest, ShutterValuesAndDatesFromFiles)
{
    // The shown text and the stored seconds are checked apart, because the table may round a
    // shutter time that the field keeps exactly.
    struct Case {
        testfiles::Rational exposure;
        const char* shown;
        float seconds;
    };
    // 1/8 s appears as 1/10 in the table while the field stays at 0.125; 1/3 is shown as it is,
    // and whole seconds appear without a fraction. The leading bracket and trailing space pin the
    // whole number, so 1/2500 would not pass for 1/250.
    const Case cases[] = {{{1, 250}, ">1/250 ", 0.004f}, {{1, 8}, ">1/10 ", 0.125f}, {{1, 3}, ">1/3 ", 1.0f / 3.0f},
                          {{2, 1}, ">2 ", 2.0f},        {{30, 1}, ">30 ", 30.0f}};
    // The counter runs on through both loops.
    int k = 0;
    for (const Case& c : cases) {
        testfiles::ExifFields f;
        f.exposure = c.exposure;
        f.gps = false;
        const QString path = Path(QString("shutter%1.jpg").arg(k++));
        ASSERT_TRUE(testfiles::WriteExifJpeg(path, 16, 16, 50, f));
        CExposure e;
        // The exposure has no pixels, only a path; GetExif gets the metadata from the file itself.
        e.SetFilePath(path);
        const QString advanced = e.GetExif().second.value(2);
        EXPECT_TRUE(advanced.contains(c.shown)) << c.exposure.num << "/" << c.exposure.den << " " << advanced.toStdString();
        EXPECT_NEAR(e.m_fExposureTime, c.seconds, 1e-6) << c.exposure.num << "/" << c.exposure.den;
        EXPECT_FALSE(e.GetExif().first.contains(3)); // no GPS section
    }
    struct DateCase {
        const char* text;
        qint64 stamp;
    };
    // Stamps count from 1980, and -1 marks a date that is refused: before 1980, from 2055 on, or
    // with month 13. 1 March 1980 is day 60 because 1980 is a leap year. The last accepted second,
    // 2366841599, exceeds a signed 32-bit integer, so the stamp needs 64 bits.
    const DateCase dates[] = {{"2013:06:15 14:30:05", 1055773805},
                              {"1979:12:31 23:59:59", -1},
                              {"2055:01:01 00:00:00", -1},
                              {"2013:13:01 00:00:00", -1},
                              {"1980:03:01 00:00:00", 60LL * 86400},
                              {"2054:12:31 23:59:59", 2366841599LL}};
    for (const DateCase& d : dates) {
        testfiles::ExifFields f;
        f.dateTime = d.text;
        const QString path = Path(QString("date%1.jpg").arg(k++));
        ASSERT_TRUE(testfiles::WriteExifJpeg(path, 16, 16, 50, f));
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), 0);
        CExposure e;
        e.ReadExifTimeStamp(b);
        FreeImage_Unload(b);
        EXPECT_EQ(e.m_iTimeStamp, d.stamp) << d.text;
    }
}

TEST_F(LoadingTest, GpsComponentsThatRepeat)
{
    CExposure e;
    // The arguments are the two hemisphere letters, then the two positions. All four parts of the
    // latitude are 10, so each must be taken by its place and not by looking up its text. The last
    // part counts hundredths of a second.
    e.SetGPSFields("N", "", "10:10:10.10", "");
    // 10 + 10/60 + 10/3600 + 10/360000, each partial sum in single precision.
    float v = 10.0f;
    v += 10.0f / 60.0f;
    v += 10.0f / 3600.0f;
    v += 10.0f / 360000.0f;
    // Eight decimals show the rounding of single precision, so a sum in double or in another order
    // could give a different text. The result is near 10.16947.
    EXPECT_EQ(e.GetGPSLatitude(), "N" + QString::asprintf("%.8f", v));
    EXPECT_EQ(e.GetGPSLongitude(), "");
    // A letter without a position is returned alone, whereas both empty give an empty text.
    e.SetGPSFields("", "E", "", "");
    EXPECT_EQ(e.GetGPSLongitude(), "E");
}

TEST_F(LoadingTest, BadFilesLeaveTheSeriesAsItWas)
{
    const QString good = WriteTiff16("good.tif", 600, 520);
    const QString text = Path("notes.txt");
    testfiles::WriteFile(text, "not a picture at all, only some words\n");
    const QString empty = Path("empty.jpg");
    testfiles::WriteFile(empty, QByteArray());
    // The whole picture has the same size as the good TIFF, so its cut copy is refused for the
    // missing data and not for its dimensions.
    QFile pngFile(WritePng("whole.png", 600, 520));
    ASSERT_TRUE(pngFile.open(QIODevice::ReadOnly));
    const QByteArray png = pngFile.readAll();
    const QString truncated = Path("truncated.png");
    // Only the first third of the bytes is kept: the start of the file is genuine PNG, but the
    // picture data breaks off.
    testfiles::WriteFile(truncated, png.left(png.size() / 3));
    const QString damaged = Path("damaged.jpg");
    QByteArray garbage("\xFF\xD8\xFF\xE0", 4);
    garbage += QByteArray(300, '\x5A');
    testfiles::WriteFile(damaged, garbage);

    MessageRecorder rec;
    CExposureSeries series(true); // a batch series takes up to three, so refusals show
    LoadInto(series, {text, empty, truncated, damaged});
    EXPECT_EQ(series.GetExposureCount(), 0);
    // A width of -1 means that no image has fixed the size of the series yet.
    EXPECT_EQ(series.m_iWidth, -1);
    EXPECT_TRUE(rec.contains("notes.txt: Datei ist kein Bild"));
    EXPECT_TRUE(rec.contains("notes.txt: Datei konnte nicht geladen werden."));
    EXPECT_TRUE(rec.contains("empty.jpg: Datei konnte nicht geladen werden."));
    EXPECT_TRUE(rec.contains("truncated.png: Datei konnte nicht geladen werden."));
    EXPECT_TRUE(rec.contains("damaged.jpg: Datei konnte nicht geladen werden."));
    // A file that cannot be decoded must not be reported as a lack of memory.
    for (const SMessage& m : rec.withSeverity(2))
        EXPECT_FALSE(m.strText.contains("Arbeitsspeicher")) << m.strText.toStdString();

    // A series that holds an image keeps it unchanged.
    CExposureSeries loaded;
    LoadInto(loaded, {good});
    ASSERT_EQ(loaded.GetExposureCount(), 1);
    // A copy of the pixel, so the later comparison does not depend on the buffer inside the
    // series.
    const RGB48 first = loaded.m_vecExposures[0]->m_pImage[0];
    CImageLoader loader;
    loader.AddFile(truncated, true);
    loader.Run();
    // value(0) gives a null pointer even if the result list were empty, so the refused file
    // reaches AddImage as a null bitmap.
    SExp item{truncated, loader.m_vecBitmaps.value(0), -1.0f};
    loaded.AddImage(item);
    EXPECT_EQ(loaded.GetExposureCount(), 1);
    EXPECT_EQ(loaded.m_vecExposures[0]->m_pImage[0].r, first.r);
    EXPECT_EQ(loaded.m_iWidth, 600);
}

TEST_F(LoadingTest, CheckModeAndOrderOfResults)
{
    const QString text = Path("a.txt");
    testfiles::WriteFile(text, "words");
    const QString jpeg = Path("b.jpg");
    ASSERT_TRUE(testfiles::WriteExifJpeg(jpeg, 32, 32, 90, {}));
    // PNG content under a JPEG name: the content decides.
    const QString wrongName = Path("c.jpg");
    QFile::copy(WritePng("c.png", 40, 30), wrongName);

    {
        MessageRecorder rec;
        CImageLoader loader;
        EXPECT_EQ(loader.m_iMaxThreads, 2);
        // With false the files are only checked: the verdict goes into m_vecReadable and no bitmap
        // is handed out.
        for (const QString& p : {text, jpeg, wrongName})
            loader.AddFile(p, false);
        // AddFile only queues; nothing starts before Run, which returns when all files are
        // finished.
        EXPECT_TRUE(loader.HasUnstartedThreads());
        loader.Run();
        EXPECT_TRUE(loader.AllFinished());
        EXPECT_FALSE(loader.HasUnstartedThreads());
        // Results stand in the order of the AddFile calls, whichever thread finishes first.
        EXPECT_EQ(loader.m_vecReadable, (QVector<bool>{false, true, true}));
        EXPECT_EQ(loader.m_vecBitmaps, (QVector<FIBITMAP*>{nullptr, nullptr, nullptr}));
        EXPECT_TRUE(rec.contains("Prüfe Datei: b.jpg"));
        EXPECT_EQ(rec.withSeverity(2).size(), 1u);
    }
    {
        MessageRecorder rec;
        CImageLoader loader;
        // Five files for two threads, so some must wait for a free one. The widths 32 and 40
        // reveal whether a result landed in the wrong place.
        for (const QString& p : {text, jpeg, wrongName, jpeg, wrongName})
            loader.AddFile(p, true);
        loader.Run();
        ASSERT_EQ(loader.m_vecBitmaps.size(), 5);
        EXPECT_EQ(loader.m_vecBitmaps[0], nullptr);
        EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[1]), 32u);
        EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[2]), 40u);
        EXPECT_EQ(FreeImage_GetWidth(loader.m_vecBitmaps[4]), 40u);
        EXPECT_EQ(loader.m_vecLuminances, (QVector<float>(5, -1.0f)));
        // The caller owns the bitmaps after Run. A path queued twice must yield two separate
        // bitmaps, or this loop would free one twice.
        for (FIBITMAP* b : loader.m_vecBitmaps)
            if (b)
                FreeImage_Unload(b);
        EXPECT_EQ(rec.withSeverity(2).size(), 1u);
    }
    {
        // The EXIF rotation follows the options as read before the threads start.
        m_host.exifRotation = true;
        CImageLoader loader;
        loader.AddFile(jpeg, true);
        loader.AddFile(text, true);
        loader.Run();
        // Only the JPEG is rotated, not the text file, and the earlier blocks ran with the switch
        // off, so the total is 1.
        EXPECT_EQ(m_host.rotations.load(), 1);
        FreeImage_Unload(loader.m_vecBitmaps[0]);
        m_host.exifRotation = false;
    }
    {
        CImageLoader loader; // empty: nothing starts, empty results
        loader.Run();
        EXPECT_TRUE(loader.m_vecBitmaps.isEmpty());
        EXPECT_TRUE(loader.m_vecLuminances.isEmpty());
    }
}
