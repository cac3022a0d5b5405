// Synthetic and exported exposure series, image stacking and the depth map: exact
// values through FreeImage round trips.

#include "io/depth_map_export.h"
#include "io/exchange_writers.h"
#include "io/exposure_series_export.h"
#include "io/image_stacking.h"
#include "io_test_util.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

::testing::Environment* const kEnv = ::testing::AddGlobalTestEnvironment(new IoEnvironment);

// The format comes from the file's content, not from its ending, so a file written in the wrong
// format under the right name still shows up in the type checks. The caller owns the bitmap and
// must unload it; null means the file could not be read.
FIBITMAP* load(const QString& path)
{
    const QByteArray n = QFile::encodeName(path);
    return FreeImage_Load(FreeImage_GetFileType(n.constData(), 0), n.constData(), 0);
}

// A 16-bit TIFF of w x h whose channel c at (x, y) is value(x, y, c).
template <typename Fn>
bool writeTiff16(const QString& path, int w, int h, Fn value)
{
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGB16, w, h);
    for (int y = 0; y < h; ++y) {
        // FreeImage keeps the bottom row first, so picture row y, counted from the top, is scan
        // line h - 1 - y. The tests read back with the same flip.
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(b, h - 1 - y));
        for (int x = 0; x < w; ++x) {
            row[x].red = value(x, y, 0);
            row[x].green = value(x, y, 1);
            row[x].blue = value(x, y, 2);
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, b, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(b);
    return ok;
}

} // namespace

TEST(SyntheticSeries, TheToneTableFollowsItsRule)
{
    // The expected values fit 65535 * (in / 65535) ^ exponent with the fraction cut off, not
    // rounded. Exponent 0.0625 on 32768 gives about 62756.5 and is stored as 62756. Exponents
    // above 1 darken, those below 1 brighten, and both ends of the range stay in place.
    struct Case {
        float exponent;
        int in, out;
    } cases[] = {{4.0f, 32768, 4096},  {1.0f, 32768, 32767}, {0.25f, 32768, 55108}, {16.0f, 32768, 1},
                 {0.0625f, 32768, 62756}, {1.0f, 1, 0},      {3.0f, 0, 0},          {0.125f, 65535, 65535}};
    for (const Case& c : cases)
        EXPECT_EQ(Exports::seriesToneTable(c.exponent)[size_t(c.in)], c.out) << c.exponent << " " << c.in;
    // Exponent 1 is not an identity: 33,407 values come out one lower.
    const auto identity = Exports::seriesToneTable(1.0f);
    // The first counter takes entries exactly one too low, the second any other deviation. Only
    // both together pin the whole table: 33,407 entries one lower and the remaining 32,129
    // unchanged.
    int lower = 0, other = 0;
    for (int j = 0; j < 65536; ++j) {
        lower += identity[size_t(j)] == j - 1;
        other += identity[size_t(j)] != j && identity[size_t(j)] != j - 1;
    }
    EXPECT_EQ(lower, 33407);
    EXPECT_EQ(other, 0);

    EXPECT_EQ(Exports::seriesFileName("/a/Bild.tiff", 1), "/a/Bild_01.tiff");
    EXPECT_EQ(Exports::seriesFileName("/a/Bild.tiff", 12), "/a/Bild_12.tiff");
    // A name without a dot serves as its own ending, hence the doubled word.
    EXPECT_EQ(Exports::seriesFileName("name", 1), "name_01.name");
    const Exports::SSeriesChoice nine = Exports::seriesChoice(2);
    EXPECT_EQ(nine.count, 9);
    // File numbers count from 1, so 9 is the last file of nine and the brightest one checked here,
    // with exponent 1/16.
    EXPECT_FLOAT_EQ(Exports::seriesExponent(nine, 9), 0.0625f);
    EXPECT_FLOAT_EQ(Exports::seriesExponent(Exports::seriesChoice(0), 3), 0.25f);
    // An unknown choice is answered with a count of 0, which callers can test for before writing
    // anything.
    EXPECT_EQ(Exports::seriesChoice(3).count, 0);
}

TEST(SyntheticSeries, ThreeFiveAndNineFilesRoundTripValueForValue)
{
    QTemporaryDir dir;
    const int w = 37, h = 11;
    std::vector<uint16_t> picture(size_t(w) * h * 3);
    // Multiplying by a large odd number and keeping bits 16 to 31 scatters the samples over the
    // 16-bit range, yet gives the same picture in every run.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = uint16_t((i * 2654435761u) >> 16);
    // The formula gives 0 for the first sample, and 0 stays 0 under the tone curve. A middle value
    // makes the check after the loop tell the files apart.
    picture[0] = 32768;
    for (int choice = 0; choice < 3; ++choice) {
        const Exports::SSeriesChoice c = Exports::seriesChoice(choice);
        const QString chosen = dir.path() + QString("/Serie%1.tiff").arg(choice);
        int progressCalls = 0;
        float lastProgress = 0.0f;
        const QStringList files = Exports::writeSyntheticSeries(picture.data(), w, h, c, chosen, {}, {},
                                                                [&](float f) {
                                                                    ++progressCalls;
                                                                    lastProgress = f;
                                                                });
        // The loop below indexes the list up to c.count, so a shorter list has to stop the test
        // here.
        ASSERT_EQ(files.size(), c.count);
        EXPECT_EQ(progressCalls, c.count);
        EXPECT_FLOAT_EQ(lastProgress, 1.0f);
        for (int k = 1; k <= c.count; ++k) {
            EXPECT_EQ(files[k - 1], QDir::toNativeSeparators(Exports::seriesFileName(chosen, k)));
            // The expected values come from the same table the writer is meant to use. The table's
            // own numbers are pinned in the test above, so this one is about file order, channel
            // order, row order and loss in the TIFF.
            const auto table = Exports::seriesToneTable(Exports::seriesExponent(c, k));
            FIBITMAP* b = load(files[k - 1]);
            ASSERT_TRUE(b) << files[k - 1].toStdString();
            ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGB16);
            int wrong = 0;
            for (int y = 0; y < h; ++y) {
                const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, h - 1 - y));
                for (int x = 0; x < w; ++x) {
                    const uint16_t* p = &picture[(size_t(y) * w + x) * 3];
                    wrong += row[x].red != table[p[0]] || row[x].green != table[p[1]] || row[x].blue != table[p[2]];
                }
            }
            EXPECT_EQ(wrong, 0) << "file " << k << " of " << c.count;
            FreeImage_Unload(b);
        }
    }
    // "Drei" on 32768: 4096, 32767 and 55108 in files _01 .. _03.
    FIBITMAP* last = load(dir.path() + "/Serie0_03.tiff");
    ASSERT_TRUE(last);
    // Scan line h - 1 is the top row, so this is the sample set to 32768 above. The third of three
    // files has exponent 0.25, which gives 55108.
    EXPECT_EQ(reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(last, h - 1))[0].red, 55108);
    FreeImage_Unload(last);
}

TEST(ExportedSeries, ExposuresCarryTheirWeightAsAlpha)
{
    QTemporaryDir dir;
    const int w = 3, h = 2;
    const std::vector<uint16_t> picture = {100, 200, 300, 40000, 50000, 60000, 65535, 0, 1,
                                           1000, 2000, 3000, 7, 8, 9, 256, 512, 65280};
    // The pairs of weight and manual correction cover both limits and the range between: 1000 -
    // 2000 falls below 0, 60000 + 10000 exceeds 65535, and 65535 - 32768 leaves 32767.
    const std::vector<uint16_t> weights = {1000, 60000, 30000, 0, 65535, 500};
    const std::vector<int16_t> manual = {-2000, 10000, 0, 12, -32768, 300};
    for (const char* ext : {".tiff", ".tif"}) {
        for (int index : {0, 1}) {
            const QString path = dir.path() + QString("/e%1%2").arg(index).arg(ext);
            ASSERT_TRUE(SaveImage16WithMetadata(path, picture.data(), weights.data(), manual.data(), w, h,
                                                        index, QString(), {}));
            FIBITMAP* b = load(path);
            ASSERT_TRUE(b);
            const bool sixteen = QString(ext) == ".tiff";
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * w + x;
                    // The sum is formed in int before it is limited. In 16 bits 70000 would wrap
                    // to 4464 and turn a strong weight into a weak one.
                    const int sum = std::clamp(int(weights[i]) + int(manual[i]), 0, 65535);
                    // The exposure with index 0 is fully opaque whatever its weights say; only the
                    // later one carries the limited sum.
                    const int alpha = index == 0 ? 65535 : sum;
                    if (sixteen) {
                        ASSERT_EQ(FreeImage_GetImageType(b), FIT_RGBA16);
                        const auto& p = reinterpret_cast<const FIRGBA16*>(FreeImage_GetScanLine(b, h - 1 - y))[x];
                        EXPECT_EQ(p.red, picture[i * 3]);
                        EXPECT_EQ(p.green, picture[i * 3 + 1]);
                        EXPECT_EQ(p.blue, picture[i * 3 + 2]);
                        EXPECT_EQ(p.alpha, alpha) << x << "," << y;
                    } else {
                        // The ending alone selects the depth: .tiff keeps 16 bits per channel,
                        // .tif holds 8 bits with alpha, four bytes per pixel. The FI_RGBA
                        // constants supply the byte order, which differs between platforms.
                        ASSERT_EQ(FreeImage_GetBPP(b), 32u);
                        const BYTE* p = FreeImage_GetScanLine(b, h - 1 - y) + x * 4;
                        // The low byte is dropped without rounding, so 200 becomes 0, 300 becomes
                        // 1 and 65280 becomes 255.
                        EXPECT_EQ(p[FI_RGBA_RED], picture[i * 3] >> 8);
                        EXPECT_EQ(p[FI_RGBA_GREEN], picture[i * 3 + 1] >> 8);
                        EXPECT_EQ(p[FI_RGBA_BLUE], picture[i * 3 + 2] >> 8);
                        EXPECT_EQ(p[FI_RGBA_ALPHA], alpha >> 8) << x << "," << y;
                    }
                }
            FreeImage_Unload(b);
        }
    }
    // 1000 - 2000 gives 0, 60000 + 10000 gives the top.
    EXPECT_FALSE(SaveImage16WithMetadata(dir.path() + "/no/such/folder/x.tiff", picture.data(),
                                                 weights.data(), manual.data(), w, h, 1, QString(), {}));
}

TEST(Stacking, NamesOrderAndSliderMapping)
{
    EXPECT_FLOAT_EQ(Stacking::alignSliderValue(0.25f), 0.35f);
    EXPECT_FLOAT_EQ(Stacking::alignSliderValue(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Stacking::alignSliderValue(0.9f), 0.9f);
    // The number in the name leaves out the reference frame: ten files give plus_9 and a single
    // file gives plus_0. Folder and ending are removed, for backslash paths too.
    EXPECT_EQ(Stacking::defaultMasterName("/x/IMG_0001.CR2", 10, "Masterlight", "MyImage"),
              "IMG_0001_plus_9_Masterlight");
    EXPECT_EQ(Stacking::defaultMasterName("C:\\fotos\\a.tif", 1, "Masterdark", "MyImage"), "a_plus_0_Masterdark");
    EXPECT_EQ(Stacking::stackOrder({"b.tif", "a.tif", "c.tif"}), (QStringList{"a.tif", "b.tif", "c.tif"}));
    QStringList many;
    for (int i = 0; i < Stacking::kMaxFiles + 5; ++i)
        many << QString::asprintf("f%06d.tif", i);
    // A list above the limit is cut to kMaxFiles, not refused.
    EXPECT_EQ(Stacking::stackOrder(many).size(), Stacking::kMaxFiles);
    // Preview luminance above the picture's brightens, below darkens, equal keeps.
    EXPECT_FLOAT_EQ(Stacking::reExposeTarget(0.4f, 0.4f), 0.5f);
    EXPECT_GT(Stacking::reExposeTarget(0.6f, 0.4f), 0.5f);
    EXPECT_LT(Stacking::reExposeTarget(0.2f, 0.4f), 0.5f);
    // The target has a floor: a black preview against a white picture gives 0.01 and not 0.
    EXPECT_FLOAT_EQ(Stacking::reExposeTarget(0.0f, 1.0f), 0.01f);
}

TEST(Stacking, DarkAndFlatMastersAreTheExactAverage)
{
    QTemporaryDir dir;
    const int w = 64, h = 40, frames = 7;
    // Seven frames can add up to 458,745 per sample, far beyond 16 bits, so the sums need a wider
    // type.
    std::vector<uint64_t> sums(size_t(w) * h * 3, 0);
    QStringList files;
    for (int f = 0; f < frames; ++f) {
        // The frame number shifts every sample by 60013 modulo 65536, so the frames differ
        // strongly. The first sample runs 0, 60013, 54490, 48967, 43444, 37921, 32398; the sum
        // 277233 divided by 7 is 39604.7, and the master must hold 39604.
        auto value = [f](int x, int y, int c) { return uint16_t((x * 977 + y * 131 + c * 7919 + f * 60013) % 65536); };
        const QString path = dir.path() + QString::asprintf("/dark_%02d.tif", f);
        ASSERT_TRUE(writeTiff16(path, w, h, value));
        files << path;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    sums[(size_t(y) * w + x) * 3 + c] += value(x, y, c);
    }
    // A frame of another size is left out.
    const QString odd = dir.path() + "/dark_03b.tif";
    ASSERT_TRUE(writeTiff16(odd, w + 1, h, [](int, int, int) { return uint16_t(65535); }));
    // Both extra entries must be skipped without ending the stack: nine names go in and seven
    // frames are counted. The names sort behind dark_00, so that frame sets the size the others
    // are measured against.
    files << odd << dir.path() + "/not_there.tif";
    for (Stacking::EFrameKind kind : {Stacking::eDarkFrames, Stacking::eFlatFrames}) {
        Stacking::SStackRequest request;
        request.files = Stacking::stackOrder(files);
        request.kind = kind;
        Stacking::SStackResult result;
        Stacking::stackImages(request, result);
        ASSERT_EQ(result.stack.frameCount(), frames);
        EXPECT_EQ(result.referenceFile, files.first());
        std::vector<uint16_t> master;
        ASSERT_TRUE(result.stack.result(master));
        int wrong = 0;
        for (size_t i = 0; i < master.size(); ++i) {
            wrong += master[i] != uint16_t(sums[i] / frames);
            // The raw sums are compared as well, because the division by seven would hide small
            // errors in them.
            wrong += result.stack.sums()[i] != sums[i];
        }
        EXPECT_EQ(wrong, 0);
    }
    // Three frames of 100, 101 and 103 give 101.
    QStringList three;
    // The sum is 304, and 304 / 3 = 101.33 loses its fraction.
    for (int v : {100, 101, 103}) {
        three << dir.path() + QString("/v%1.tif").arg(v);
        ASSERT_TRUE(writeTiff16(three.last(), 2, 2, [v](int, int, int) { return uint16_t(v); }));
    }
    Stacking::SStackRequest request;
    request.files = three;
    Stacking::SStackResult result;
    Stacking::stackImages(request, result);
    std::vector<uint16_t> master;
    ASSERT_TRUE(result.stack.result(master));
    EXPECT_EQ(master[0], 101);
}

TEST(DepthMap, TheGreenChannelBecomesGrey)
{
    // Two pixels whose red and blue differ from green. The second has full red and blue but green
    // 0 and must come out black, which a mean of the channels would not give.
    const std::vector<uint16_t> depth = {10, 20000, 30, 65535, 0, 65535};
    std::vector<uint16_t> grey;
    ASSERT_TRUE(depthMapToGrey(depth.data(), 2, 1, grey));
    EXPECT_EQ(grey, (std::vector<uint16_t>{20000, 20000, 20000, 0, 0, 0}));
    // Null input or an empty size is refused with false, so the result has to be checked before
    // grey is used.
    EXPECT_FALSE(depthMapToGrey(nullptr, 2, 1, grey));
    EXPECT_FALSE(depthMapToGrey(depth.data(), 0, 1, grey));
}

TEST(Stacking, MemoryDoesNotGrowWithTheNumberOfFrames)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a hundred 24-megapixel frames under the race checker outlast the suite's time limit; "
                    "the address-checked build runs this test";
#endif
    // One 24-megapixel frame, stacked 10 and 100 times in a process of its own.
    QTemporaryDir dir;
    const QString frame = dir.path() + "/frame24mp.tif";
    {
        // Uncompressed, one such frame takes 72 MB. A stack that kept its frames would need about
        // 7.2 GB for a hundred, which the comparison below could not miss.
        FIBITMAP* b = FreeImage_Allocate(6000, 4000, 24);
        ASSERT_TRUE(b);
        for (int y = 0; y < 4000; ++y) {
            BYTE* row = FreeImage_GetScanLine(b, y);
            for (int x = 0; x < 6000 * 3; ++x)
                row[x] = BYTE((x * 7 + y) & 0xFF);
        }
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, b, QFile::encodeName(frame).constData(), TIFF_NONE));
        FreeImage_Unload(b);
    }
    // A process's peak memory never falls again, so each count gets a fresh process; measured in
    // here, the second run would inherit the peak of the first. A timeout after ten minutes or a
    // missing report line gives -1 and leaves frames untouched.
    auto peakFor = [&](int count, int& frames) -> double {
        QProcess probe;
        probe.start(TK_STACK_PROBE, {frame, QString::number(count)});
        if (!probe.waitForFinished(600000))
            return -1.0;
        // The probe reports on standard error: the first number is the peak in kB, the second the
        // frames it stacked.
        const QRegularExpressionMatch m =
            QRegularExpression("peak (\\d+) frames (\\d+)").match(QString::fromUtf8(probe.readAllStandardError()));
        if (!m.hasMatch())
            return -1.0;
        frames = m.captured(2).toInt();
        return m.captured(1).toDouble();
    };
    int frames10 = 0, frames100 = 0;
    const double peak10 = peakFor(10, frames10);
    const double peak100 = peakFor(100, frames100);
    // Stops on the -1 of a failed probe, before peak10 is used as a divisor.
    ASSERT_GT(peak10, 0.0);
    ASSERT_GT(peak100, 0.0);
    EXPECT_EQ(frames10, 10);
    // The same file is passed each time, so this proves that repeats were really stacked;
    // otherwise equal peaks would mean nothing.
    EXPECT_EQ(frames100, 100);
    // The allowance is relative to the short run: with a peak of 500,000 kB the long run may
    // differ by less than 50,000 kB, which is below the size of one raw frame.
    EXPECT_LT(std::fabs(peak100 - peak10) / peak10, 0.10) << peak10 << " kB for 10, " << peak100 << " kB for 100";
}
