// FreeImage conversions: worked pixels, the float normalisation against its rule, NaN
// and infinite values, the caller's bitmap left unchanged, and round trips through
// files that FreeImage itself writes (8-bit JPEG and PNG, 16-bit TIFF, float TIFF,
// PFM and EXR).

#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"
#include "engine/core/mp_freeimage.h"
#include "engine_fixture.h"
#include "picture_test_util.h"

#include <FreeImage.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using pictest::px;

// Checks the conversions between FreeImage bitmaps and the engine's 16-bit RGB work arrays, in
// memory and through saved files. FreeImage numbers its scan lines from the bottom while a work
// array starts with the top row, so expected values are looked up at row h - 1 - y. Float pictures
// are judged twice: against a normalisation written out here and, after a file round trip, against
// the values they were made from. Work arrays start with a recognisable filler, so that a value
// left unwritten shows up. Bitmaps live in an owning wrapper that unloads them at the end of the
// scope, also when an assertion returns early.
struct Bitmap {
    FIBITMAP* b = nullptr;
    explicit Bitmap(FIBITMAP* p) : b(p) {}
    ~Bitmap()
    {
        if (b)
            FreeImage_Unload(b);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    // Bytes from one scan line to the next, including the padding to a multiple of four: 37 pixels
    // of 24 bits take 111 bytes but have a pitch of 112.
    int pitch() const { return static_cast<int>(FreeImage_GetPitch(b)); }
    // Copies the whole pixel block, row padding included, so comparing two copies also reveals a
    // write into the padding. Comparing bytes works for float bitmaps holding NaN too, where
    // comparing the floats would fail because NaN never equals itself.
    std::vector<BYTE> bytes() const
    {
        const size_t n = static_cast<size_t>(FreeImage_GetPitch(b)) * FreeImage_GetHeight(b);
        return std::vector<BYTE>(FreeImage_GetBits(b), FreeImage_GetBits(b) + n);
    }
};

// Row y counts from the bottom of the picture. The three channels of a pixel lie next to each
// other, so channel c of column x is at index x * 3 + c.
float* floatRow(FIBITMAP* b, int y) { return reinterpret_cast<float*>(FreeImage_GetScanLine(b, y)); }

// The float normalisation written out: negative values count as 0; NaN and +inf stay
// out of the minimum and maximum and become 0 and 65535.
std::vector<uint16_t> normalised(FIBITMAP* b, int w, int h, float gamma)
{
    float lo = 100000000.0f, hi = 0.0f;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i) {
            const float v = floatRow(b, y)[i];
            // Minus infinity is not skipped here: it is negative, counts as 0 below and so pulls
            // the minimum down to 0.
            if (std::isnan(v) || v == std::numeric_limits<float>::infinity())
                continue;
            const float c = v < 0.0f ? 0.0f : v;
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
    // A flat picture has no range to divide by, so the range is widened a little. With 0.5
    // everywhere lo is 0.5 and hi becomes 0.501, and each value maps to (0.5 - 0.5) / 0.001 = 0.
    if (hi <= lo)
        hi = lo + 0.001f;
    const float span = hi - lo;
    // Ranges wider than 1 get a stronger root: a span of e gives ln(1 + 1) = 0.693 on top of the
    // gamma. The test for span <= 1 also keeps the outer logarithm away from spans of 1/e and
    // less, where its argument would be zero or negative.
    const float add = span <= 1.0f ? 0.0f : std::log(std::log(span) + 1.0f);
    const float p = 1.0f / (gamma + add);
    std::vector<uint16_t> out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i) {
            const float v = floatRow(b, y)[i];
            int q;
            if (std::isnan(v))
                q = 0;
            else if (v == std::numeric_limits<float>::infinity())
                q = 65535;
            else {
                const float s = std::pow(((v < 0.0f ? 0.0f : v) - lo) / span, p) * 65535.0f;
                // The scaled value is truncated, not rounded. The exact comparisons with the
                // engine's output depend on this.
                q = s <= 0.0f ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
            }
            out[static_cast<size_t>(h - 1 - y) * w * 3 + i] = static_cast<uint16_t>(q);
        }
    return out;
}

// Runs the engine's float conversion into a fresh array. The filler is 1 because 0 is a regular
// result and would hide a skipped value.
std::vector<uint16_t> fromRGBF(FIBITMAP* b, int w, int h)
{
    std::vector<uint16_t> work(static_cast<size_t>(w) * h * 3, 1);
    MP_UI_ConvertRGBFToRGB48(w, h, b, static_cast<int>(FreeImage_GetPitch(b)), work.data());
    return work;
}

TEST(FreeImageConvert, WorkedPixels)
{
    // 48-bit: bitmap row 0 (the bottom row) red, row 1 green.
    Bitmap rgb16(FreeImage_AllocateT(FIT_RGB16, 2, 2));
    for (int x = 0; x < 2; ++x) {
        reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(rgb16.b, 0))[x] = FIRGB16{65535, 0, 0};
        reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(rgb16.b, 1))[x] = FIRGB16{0, 65535, 0};
    }
    std::vector<uint16_t> work(12, 1);
    MP_UI_CopyRGB16FromFreeImage(2, 2, rgb16.b, rgb16.pitch(), work.data());
    // The first six values are the top row, taken from bitmap row 1 (green); the last six come
    // from bitmap row 0 (red).
    EXPECT_EQ(work, (std::vector<uint16_t>{0, 65535, 0, 0, 65535, 0, 65535, 0, 0, 65535, 0, 0}));

    // 8-bit: bytes (10, 20, 30) in the scan line are B, G, R.
    for (int bpp : {24, 32}) {
        Bitmap b8(FreeImage_Allocate(3, 2, bpp));
        BYTE* line = FreeImage_GetScanLine(b8.b, 1);
        line[0] = 10;
        line[1] = 20;
        line[2] = 30;
        std::vector<uint16_t> w8(18, 1);
        MP_UI_ConvertBitmapToRGB48(3, 2, b8.b, b8.pitch(), w8.data());
        // An 8-bit level is multiplied by 256: red 30 gives 7680, green 20 gives 5120 and blue 10
        // gives 2560. Full white therefore becomes 65280 and not 65535.
        EXPECT_EQ(w8[0], 7680);
        EXPECT_EQ(w8[1], 5120);
        EXPECT_EQ(w8[2], 2560);
        EXPECT_EQ(w8[9], 0); // work row 1 is bitmap row 0
    }

    // Float output: 65535 gives 1.0 and 0 gives 0.0 in every channel.
    Bitmap f(FreeImage_AllocateT(FIT_RGBF, 2, 1));
    const std::vector<uint16_t> ends{65535, 65535, 65535, 0, 0, 0};
    MP_UI_ConvertRGB48ToRGBF(2, 1, f.b, ends.data());
    EXPECT_EQ(floatRow(f.b, 0)[0], 1.0f);
    EXPECT_EQ(floatRow(f.b, 0)[2], 1.0f);
    EXPECT_EQ(floatRow(f.b, 0)[3], 0.0f);
}

// The conversion that measures the luminance weights in its own pass: the same
// picture as the plain conversion and, to the bit, the weights the threaded
// measurement takes afterwards, for band counts that do and do not divide the rows
// (the bands add every second row from their first, so their starts matter).
TEST(FreeImageConvert, ConversionMeasuringWeightsMatchesConvertingThenMeasuring)
{
    // 29 rows cannot be split evenly into 3 or 8 bands, and 37 columns of 24 bits leave a padding
    // byte at the end of each scan line.
    const int w = 37, h = 29;
    for (int bpp : {24, 32}) {
        Bitmap b(FreeImage_Allocate(w, h, bpp));
        ASSERT_NE(b.b, nullptr);
        const int bytes = bpp / 8;
        for (int y = 0; y < h; ++y) {
            BYTE* row = FreeImage_GetScanLine(b.b, y);
            for (int x = 0; x < w; ++x) {
                row[x * bytes + FI_RGBA_RED] = BYTE((x * 7 + y * 3) & 255);
                row[x * bytes + FI_RGBA_GREEN] = BYTE((x * 13 + y * 29 + 40) & 255);
                row[x * bytes + FI_RGBA_BLUE] = BYTE((y * 11 + 90) & 255);
            }
        }
        for (int threads : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << bpp << " bits, " << threads << " threads");
            MP_UI_Init("./textures/", threads);
            // The two arrays get different fillers, so a value that neither conversion writes
            // still makes the comparison fail.
            std::vector<uint16_t> plain(size_t(w) * h * 3, 1), fused(size_t(w) * h * 3, 2);
            MP_UI_ConvertBitmapToRGB48(w, h, b.b, b.pitch(), plain.data());
            MP_UI_CalcLuminanceWeights(plain.data(), w, h, 1);
            float r0 = 0, g0 = 0, b0 = 0, r1 = 0, g1 = 0, b1 = 0;
            MP_UI_GetLuminanceWeights(&r0, &g0, &b0);
            // Overwrites the weights just measured. Without this the second reading could return
            // the values left by the first measurement even if the combined conversion never set
            // them.
            MP_UI_SetLuminanceWeights(0.2f, 0.3f, 0.5f);
            ASSERT_TRUE(MP_UI_ConvertBitmapToRGB48MeasuringWeights(w, h, b.b, fused.data()));
            MP_UI_GetLuminanceWeights(&r1, &g1, &b1);
            EXPECT_EQ(fused, plain);
            // Compares the bit patterns, since even a difference in the last bit would mean that
            // the rows were added in another order or grouping.
            EXPECT_EQ(std::memcmp(&r0, &r1, 4), 0);
            EXPECT_EQ(std::memcmp(&g0, &g1, 4), 0);
            EXPECT_EQ(std::memcmp(&b0, &b1, 4), 0);
        }
    }
    // What the plain conversion refuses, this one refuses too, touching nothing.
    Bitmap grey(FreeImage_Allocate(4, 4, 8));
    std::vector<uint16_t> work(4 * 4 * 3, 7);
    // An 8-bit bitmap has one byte per pixel instead of three or four. The next call also asks for
    // a width of 5 from a bitmap 4 wide.
    EXPECT_FALSE(MP_UI_ConvertBitmapToRGB48MeasuringWeights(4, 4, grey.b, work.data()));
    EXPECT_FALSE(MP_UI_ConvertBitmapToRGB48MeasuringWeights(5, 4, grey.b, work.data()));
    EXPECT_EQ(work, std::vector<uint16_t>(4 * 4 * 3, 7));
    MP_UI_Init("./textures/", 8);
}

TEST(FreeImageConvert, FloatNormalisation)
{
    const float gamma = MP_UI_GetGamma();
    // The worked exponent below, 1 / (2.2 + 0.693), holds only for this gamma, so the test stops
    // here if another one is set.
    ASSERT_FLOAT_EQ(gamma, 2.2f);
    // All values 0.5: the maximum becomes 0.501, add 0, every work value 0.
    Bitmap flat(FreeImage_AllocateT(FIT_RGBF, 3, 2));
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 9; ++i)
            floatRow(flat.b, y)[i] = 0.5f;
    EXPECT_EQ(fromRGBF(flat.b, 3, 2), std::vector<uint16_t>(18, 0));

    // Minimum 0, maximum e: add = ln 2, exponent 1 / 2.893; e maps to 65535.
    Bitmap b(FreeImage_AllocateT(FIT_RGBF, 4, 3));
    const float e = 2.71828f;
    // Twelve floats per row hold this pattern twice, so each row starts with the pixel (0, e, 1)
    // followed by (0.25, 2, 0.01).
    const float vals[] = {0.0f, e, 1.0f, 0.25f, 2.0f, 0.01f};
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 12; ++i)
            floatRow(b.b, y)[i] = vals[(y * 12 + i) % 6];
    const auto work = fromRGBF(b.b, 4, 3);
    EXPECT_EQ(work, normalised(b.b, 4, 3, gamma));
    EXPECT_EQ(work[static_cast<size_t>(2) * 12 + 1], 65535); // bitmap row 0, value e
    EXPECT_EQ(work[static_cast<size_t>(2) * 12 + 0], 0);
    const float p = 1.0f / (gamma + std::log(std::log(e) + 1.0f));
    EXPECT_NEAR(p, 1.0f / 2.893f, 1e-4f);
    // The value 1 lies at 1/e of the range; raised to 0.3456 that is about 0.708, or roughly
    // 46380. The tolerance of one level allows for the truncation.
    EXPECT_NEAR(work[static_cast<size_t>(2) * 12 + 2], std::pow(1.0f / e, p) * 65535.0f, 1.0f);
}

TEST(FreeImageConvert, NegativeNaNAndInfiniteValuesLeaveTheBitmapAlone)
{
    const int w = 5, h = 4;
    Bitmap clean(FreeImage_AllocateT(FIT_RGBF, w, h));
    const auto noise = pictest::randomPlane(static_cast<size_t>(w) * h * 3, 40);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * 3; ++i)
            floatRow(clean.b, y)[i] = static_cast<float>(noise[static_cast<size_t>(y) * w * 3 + i]) / 10000.0f;
    // Cloned before the odd values go in, so the two bitmaps differ only at the four places
    // written below.
    Bitmap dirty(FreeImage_Clone(clean.b));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    floatRow(dirty.b, 0)[0] = nan;
    floatRow(dirty.b, 1)[4] = inf;
    floatRow(dirty.b, 2)[7] = -inf;
    floatRow(dirty.b, 3)[1] = -3.0f;
    floatRow(clean.b, 0)[0] = 0.0f; // what the others become: 0 (NaN, -inf, -3) ...
    floatRow(clean.b, 2)[7] = 0.0f;
    floatRow(clean.b, 3)[1] = 0.0f;
    // The 0 put here does not move the range of the clean picture, because the other replaced
    // values already make 0 its minimum.
    floatRow(clean.b, 1)[4] = 0.0f; // ... and +inf takes no part in the maximum
    const auto before = dirty.bytes();

    auto got = fromRGBF(dirty.b, w, h);
    EXPECT_EQ(dirty.bytes(), before); // the caller's bitmap is not written
    const auto want = normalised(dirty.b, w, h, MP_UI_GetGamma());
    EXPECT_EQ(got, want);
    auto cleanWork = fromRGBF(clean.b, w, h);
    // Bitmap row 1 is work row h - 2 = 2, so the infinite value lands at 2 * 15 + 4 = 34. It is
    // the one place where the two results must differ, 65535 against 0, and it is levelled out
    // before the comparison.
    const size_t infAt = static_cast<size_t>(h - 1 - 1) * w * 3 + 4;
    EXPECT_EQ(got[infAt], 65535);
    cleanWork[infAt] = 65535;
    EXPECT_EQ(got, cleanWork); // the other pixels are as without the odd values
}

TEST(FreeImageConvert, RefusesMismatchedBitmaps)
{
    Bitmap b8(FreeImage_Allocate(4, 4, 8));
    std::vector<uint16_t> work(48, 3);
    MP_UI_ConvertBitmapToRGB48(4, 4, b8.b, b8.pitch(), work.data()); // 1 byte a pixel
    MP_UI_CopyRGB16FromFreeImage(4, 4, b8.b, b8.pitch(), work.data()); // wrong type
    Bitmap small(FreeImage_AllocateT(FIT_RGBF, 2, 2));
    // Reading 4 x 4 pixels from a 2 x 2 bitmap would run past its pixel block, so the size has to
    // be checked before the first row is touched.
    MP_UI_ConvertRGBFToRGB48(4, 4, small.b, small.pitch(), work.data()); // too small
    MP_UI_ConvertRGB48ToRGBF(4, 4, small.b, work.data());
    // 48 is the pitch a float bitmap of 4 columns would have (4 * 12 bytes), which leaves the null
    // pointer as the only reason to refuse.
    MP_UI_ConvertRGBFToRGB48(4, 4, nullptr, 48, work.data());
    EXPECT_EQ(work, std::vector<uint16_t>(48, 3));
}

// ---------------------------------------------------------------- file round trips

class FileRoundTrip : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one writes into its own directory,
    // which is removed with its files when the fixture is destroyed.
    QTemporaryDir dir;
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    static constexpr int W = 37, H = 23; // odd sizes: rows are padded in the bitmap

    // Picks the format from the file's contents. The caller owns the returned bitmap; null means
    // the format was not recognised or the loading failed.
    static FIBITMAP* load(const std::string& file)
    {
        const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(file.c_str(), 0);
        return fif == FIF_UNKNOWN ? nullptr : FreeImage_Load(fif, file.c_str(), 0);
    }
};

TEST_F(FileRoundTrip, EightBitPngAndJpeg)
{
    ASSERT_TRUE(dir.isValid());
    Bitmap src(FreeImage_Allocate(W, H, 24));
    for (int y = 0; y < H; ++y) {
        BYTE* line = FreeImage_GetScanLine(src.b, y);
        for (int x = 0; x < W; ++x) {
            // With 37 columns and 23 rows the channels reach at most 216 and 220, and blue stays
            // within 106 to 164. No byte wraps, and the picture stays smooth enough for JPEG to
            // keep it close.
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(x * 6);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(y * 10);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(128 + (x - y));
        }
    }
    auto expectFrom = [](FIBITMAP* b) {
        std::vector<uint16_t> w(static_cast<size_t>(W) * H * 3);
        for (int y = 0; y < H; ++y) {
            const BYTE* line = FreeImage_GetScanLine(b, y);
            // The bytes per pixel come from the bitmap itself, so the same lambda serves a file
            // that loads with 24 or with 32 bits.
            const int bpp = static_cast<int>(FreeImage_GetLine(b) / FreeImage_GetWidth(b));
            for (int x = 0; x < W; ++x) {
                uint16_t* o = &w[(static_cast<size_t>(H - 1 - y) * W + x) * 3];
                o[0] = static_cast<uint16_t>(line[x * bpp + FI_RGBA_RED] * 256);
                o[1] = static_cast<uint16_t>(line[x * bpp + FI_RGBA_GREEN] * 256);
                o[2] = static_cast<uint16_t>(line[x * bpp + FI_RGBA_BLUE] * 256);
            }
        }
        return w;
    };
    const auto original = expectFrom(src.b);

    ASSERT_TRUE(FreeImage_Save(FIF_PNG, src.b, path("a.png").c_str(), PNG_DEFAULT));
    Bitmap png(load(path("a.png")));
    ASSERT_NE(png.b, nullptr);
    std::vector<uint16_t> work(original.size(), 1);
    const auto before = png.bytes();
    MP_UI_ConvertBitmapToRGB48(W, H, png.b, png.pitch(), work.data());
    EXPECT_EQ(work, original); // lossless
    EXPECT_EQ(png.bytes(), before);

    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, src.b, path("a.jpg").c_str(), JPEG_QUALITYSUPERB));
    Bitmap jpg(load(path("a.jpg")));
    ASSERT_NE(jpg.b, nullptr);
    // Clears the PNG result, which could otherwise pass for a JPEG conversion that wrote little or
    // nothing.
    std::fill(work.begin(), work.end(), 1);
    MP_UI_ConvertBitmapToRGB48(W, H, jpg.b, jpg.pitch(), work.data());
    // JPEG is lossy, so the exact check is made against the pixels FreeImage decoded. The original
    // only bounds the mean error, at eight 8-bit levels or 2048 on the 16-bit scale.
    EXPECT_EQ(work, expectFrom(jpg.b));
    double diff = 0;
    for (size_t i = 0; i < work.size(); ++i)
        diff += std::abs(static_cast<double>(work[i]) - original[i]);
    EXPECT_LT(diff / static_cast<double>(work.size()), 8.0 * 256); // a close copy (chroma is subsampled)
}

TEST_F(FileRoundTrip, SixteenBitTiff)
{
    ASSERT_TRUE(dir.isValid());
    const auto values = pictest::randomRGB48(W, H, 41);
    Bitmap src(FreeImage_AllocateT(FIT_RGB16, W, H));
    // The source is written bottom row first, so the conversion's own flip should return the
    // values in their original order.
    for (int y = 0; y < H; ++y)
        std::memcpy(FreeImage_GetScanLine(src.b, y), &values[static_cast<size_t>(H - 1 - y) * W * 3],
                    static_cast<size_t>(W) * 6);
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, src.b, path("a.tif").c_str(), TIFF_DEFAULT));
    Bitmap tif(load(path("a.tif")));
    ASSERT_NE(tif.b, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(tif.b), FIT_RGB16);
    std::vector<uint16_t> work(values.size(), 1);
    const auto before = tif.bytes();
    MP_UI_CopyRGB16FromFreeImage(W, H, tif.b, tif.pitch(), work.data());
    EXPECT_EQ(work, values);
    EXPECT_EQ(tif.bytes(), before);
}

TEST_F(FileRoundTrip, FloatTiffPfmAndExr)
{
    ASSERT_TRUE(dir.isValid());
    auto values = pictest::randomRGB48(W, H, 42);
    // These two values pin the float range to exactly 0 to 1. Random extremes would fall short of
    // it, the normalisation would stretch them, and the result would no longer match the source
    // values.
    values[0] = 0;
    values[1] = 65535; // the full range: minimum 0, maximum 1, no extra exponent
    Bitmap f(FreeImage_AllocateT(FIT_RGBF, W, H));
    MP_UI_ConvertRGB48ToRGBF(W, H, f.b, values.data());

    struct Format {
        const char* file;
        FREE_IMAGE_FORMAT fif;
        int flags;
        int tolerance; // levels after the trip back through the gamma
    };
    const Format formats[] = {
        {"a.tif", FIF_TIFF, TIFF_DEFAULT, 1},
        {"a.pfm", FIF_PFM, PFM_DEFAULT, 1},
        {"a.exr", FIF_EXR, EXR_FLOAT, 1},
        {"half.exr", FIF_EXR, EXR_DEFAULT, 64}, // half floats keep about 11 bits
    };
    for (const Format& fm : formats) {
        SCOPED_TRACE(fm.file);
        ASSERT_TRUE(FreeImage_Save(fm.fif, f.b, path(fm.file).c_str(), fm.flags));
        Bitmap back(load(path(fm.file)));
        ASSERT_NE(back.b, nullptr);
        ASSERT_EQ(FreeImage_GetImageType(back.b), FIT_RGBF);
        const auto before = back.bytes();
        const auto work = fromRGBF(back.b, W, H);
        EXPECT_EQ(back.bytes(), before);
        // The exact check uses the floats as reloaded; the loop after it compares with the
        // original levels and so also takes in what the file format lost.
        EXPECT_EQ(work, normalised(back.b, W, H, MP_UI_GetGamma()));
        for (size_t i = 0; i < work.size(); ++i)
            ASSERT_NEAR(work[i], values[i], fm.tolerance) << i;
    }

    // A float file with NaN and infinite values: the normalisation still spans the
    // finite values.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The odd values go into bitmap rows 3, 7 and 9. The pinned 0 and 65535 sit in the top row,
    // which is bitmap row 22, so the finite range remains 0 to 1.
    floatRow(f.b, 3)[5] = nan;
    floatRow(f.b, 7)[2] = inf;
    floatRow(f.b, 9)[9] = -inf;
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, f.b, path("odd.tif").c_str(), TIFF_DEFAULT));
    Bitmap odd(load(path("odd.tif")));
    ASSERT_NE(odd.b, nullptr);
    const auto work = fromRGBF(odd.b, W, H);
    EXPECT_EQ(work, normalised(odd.b, W, H, MP_UI_GetGamma()));
    int far = 0;
    for (size_t i = 0; i < work.size(); ++i)
        far += std::abs(static_cast<int>(work[i]) - static_cast<int>(values[i])) > 1;
    EXPECT_EQ(far, 3); // only the three odd values differ
}

} // namespace
