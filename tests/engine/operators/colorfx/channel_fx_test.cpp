// Weighed channels, the banded channel histogram, the Retinex mix and film grain
// against straightforward computations of their rules.

#include "tests/engine/operators/color/color_test_util.h"

#include "engine/core/mp_picture.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/tonemap/mp_retinex.h"

#include <array>
#include <cmath>
#include <limits>

using namespace colortest;

namespace {

// Runs an operator into a buffer filled with a marker value, so samples it fails to write are
// likely to show up as differences. The check does not abort, because Google Test's aborting
// checks cannot be used in a function that returns a value.
Picture runOp(const char* name, int w, int h, const Picture& src, const MP_Params& p)
{
    Picture out(src.size(), 0xBEEF);
    EXPECT_EQ(run(name, w, h, src.data(), out.data(), p), MP_SUCCESS) << name;
    return out;
}

// ---------------------------------------------------------------- weighed channels
// The effect picture of the rule: per channel the last value whose running fraction
// stays within q becomes the black point, the rest is stretched linearly.
Picture weighedEffect(const Picture& src, const float slider[3])
{
    const size_t pixels = src.size() / 3;
    Picture e(src.size());
    for (int c = 0; c < 3; ++c) {
        // The share of pixels allowed to fall to black grows with the slider: 0 gives 0.0001, 0.05
        // about 0.0029 and 1 gives 0.2501. In a picture of 1200 pixels the first allows no sample
        // at all, the second three.
        const float q = std::pow(slider[c], 1.5f) * 0.25f + 0.0001f;
        std::vector<uint32_t> hist(65536, 0);
        for (size_t i = 0; i < pixels; ++i)
            ++hist[src[3 * i + c]];
        // The running count is multiplied by the reciprocal instead of being divided by the pixel
        // count. Near the limit q the two can round differently and choose another black point.
        const float inv = 1.0f / static_cast<float>(pixels);
        float b = 0.0f;
        uint32_t S = 0;
        for (int v = 0; v < 65536; ++v) {
            S += hist[v];
            // The running count never falls, so the last value to pass the test is the one just
            // before the limit is exceeded. If even value 0 exceeds it, b stays 0 and the channel
            // is not stretched.
            if (static_cast<float>(S) * inv <= q)
                b = static_cast<float>(v) / 65535.0f;
        }
        // Guards the division for a black point at full scale, where the stretch would have no
        // range left.
        const float f = 1.0f - b > 0.0f ? 1.0f / (1.0f - b) : 1.0f;
        for (size_t i = 0; i < pixels; ++i) {
            // Samples below the black point come out negative and are held at 0. The result is
            // cut, not rounded, when it returns to 16 bits.
            const float v = clamp01((src[3 * i + c] * kInv - b) * f);
            e[3 * i + c] = static_cast<uint16_t>(static_cast<int>(v * 65535.0f));
        }
    }
    return e;
}

// Unequal sliders, such as 0.5, 0.2 and 1.0, show that each channel uses its own histogram and its
// own slider; a black point shared by the channels would fail.
TEST(WeighedChannels, EachChannelStretchedFromItsOwnBlackPoint)
{
    const int W = 40, H = 30;
    const Picture src = picture(W, H, 31);
    const float cases[][3] = {{0.05f, 0.05f, 0.05f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.2f, 1.0f}, {1.0f, 0.7f, 0.3f}};
    for (const auto& s : cases) {
        MP_Params p = baseParams();
        for (int c = 0; c < 3; ++c)
            p.p[c][0] = s[c];
        p.p[3][1] = 100.0f;
        const Picture out = runOp("MP_calcPixelWeighedRGB", W, H, src, p);
        EXPECT_EQ(maxDiff(out, weighedEffect(src, s)), 0) << s[0] << " " << s[1] << " " << s[2];
    }
}

TEST(WeighedChannels, WorkedPictures)
{
    MP_Params p = baseParams();
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.05f;
    p.p[3][1] = 100.0f;
    // All 1000: the black point is 999 / 65535 and the channel comes out as
    // trunc((1000 k - 999 / 65535) / (1 - 999 / 65535) * 65535).
    const Picture grey = flat(10, 10, 1000, 1000, 1000);
    const Picture out = runOp("MP_calcPixelWeighedRGB", 10, 10, grey, p);
    const float b = 999.0f / 65535.0f;
    const uint16_t expected = static_cast<uint16_t>(static_cast<int>((1000.0f * kInv - b) * (1.0f / (1.0f - b)) * 65535.0f));
    EXPECT_LE(expected, 1);
    for (uint16_t v : out)
        ASSERT_EQ(v, expected);
    // Black stays black; white stays white.
    const Picture black = flat(10, 10, 0, 0, 0);
    // In an all-black channel the count is complete at value 0, so no value stays within q. The
    // black point remains 0 and nothing is stretched.
    EXPECT_EQ(maxDiff(runOp("MP_calcPixelWeighedRGB", 10, 10, black, p), black), 0);
    Picture mixed = picture(10, 10, 3);
    // One white pixel is planted. Its distance from the black point equals the whole remaining
    // range, so it has to reach full scale again.
    mixed[0] = mixed[1] = mixed[2] = 65535;
    EXPECT_EQ(runOp("MP_calcPixelWeighedRGB", 10, 10, mixed, p)[0], 65535);
}

TEST(WeighedChannels, LayeredRoadBlendsTheStretchedPicture)
{
    const int W = 23, H = 17;
    const Picture src = picture(W, H, 37);
    MP_Params p = baseParams();
    const float s[3] = {0.4f, 0.3f, 0.6f};
    for (int c = 0; c < 3; ++c)
        p.p[c][0] = s[c];
    setCombo(p, 3, 13.0f, 75.0f);
    setGeometry(p, 4);
    const Picture out = runOp("MP_calcPixelWeighedRGB", W, H, src, p);
    // The effect is rounded to 16 bits before blending, and unit turns it back into a fraction for
    // each pixel. The 0.75 below is the 75 % set in the blend row.
    const Picture effect = weighedEffect(src, s);
    MP_Params prepared = p;
    MP_calcGeometryPrepare(W, H, 4, &prepared);
    Picture ref(src.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (static_cast<size_t>(y) * W + x) * 3;
            layeredWrite(prepared, 4, 13, 0.75f, x, y, W, H, &src[i],
                         {unit(effect[i]), unit(effect[i + 1]), unit(effect[i + 2])}, &ref[i]);
        }
    EXPECT_LE(maxDiff(out, ref), 0);
}

// ---------------------------------------------------------------- channel histogram
TEST(ChannelHistogram, EightBandsOneSetEachMergedIntoTheFirst)
{
    const int W = 5;
    // Heights 1 and 7 leave some bands without rows, 9 and 100 do not divide evenly by eight, and
    // 0 leaves all of them empty. At height 1 only the last band has a row, so set 0 gets its
    // counts purely from the merge.
    for (int H : {1, 7, 9, 100, 0}) {
        // For height 0 the picture still gets one row, so a real pointer is passed although no row
        // may be counted.
        Picture src = picture(W, H > 0 ? H : 1, static_cast<uint32_t>(H) + 1);
        // The counters start with a marker value, so a set that is counted into without being
        // cleared first gives wrong numbers.
        std::vector<uint32_t> block(8 * 65536, 0xDEADBEEFu);
        ASSERT_TRUE(MP_countChannelHistogram(W, H, src.data(), block.data()));
        std::vector<uint32_t> all(65536, 0);
        for (int k = 0; k < 8; ++k) {
            // Both limits use the same rounded-down division, so each band ends where the next
            // begins and no row is missed or counted twice. At height 9 the last band covers rows
            // 7 and 8 and the others one row each.
            const int b0 = static_cast<int>(k * H / 8), b1 = static_cast<int>((k + 1) * H / 8);
            std::vector<uint32_t> band(65536, 0);
            for (int y = b0; y < b1; ++y)
                for (int x = 0; x < W; ++x)
                    for (int c = 0; c < 3; ++c)
                        ++band[src[(static_cast<size_t>(y) * W + x) * 3 + c]];
            for (int v = 0; v < 65536; ++v)
                all[v] += band[v];
            // Set 0 is left out here because its own band has been overwritten by the merged sum,
            // which is checked below.
            if (k > 0) {
                for (int v = 0; v < 65536; ++v)
                    ASSERT_EQ(block[static_cast<size_t>(k) * 65536 + v], band[v]) << "height " << H << " band " << k;
            }
        }
        uint64_t total = 0;
        for (int v = 0; v < 65536; ++v) {
            ASSERT_EQ(block[v], all[v]) << "height " << H;
            total += block[v];
        }
        // All three channels go into the same counters, so each pixel counts three times.
        EXPECT_EQ(total, 3ull * W * H);
    }
}

TEST(ChannelHistogram, TaskClearsItsSetEvenForAnEmptyBand)
{
    const Picture src = flat(4, 3, 0, 0, 0);
    std::vector<uint32_t> block(8 * 65536, 7u);
    MP_CalcJob job;
    job.width = 4;
    job.src = src.data();
    job.work[0] = block.data();
    TaskFuncParams t{};
    // The task receives its job as an address stored in an integer slot. The job must therefore
    // outlive the call, and later changes to it are seen by the next call with the same t.
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    // The slice number selects the set of counters to fill, here the fourth of eight.
    t.w[MP_TW_SLICE] = 3;
    t.w[MP_TW_BEGIN] = 2;
    t.w[MP_TW_END] = 2; // empty
    MP_calcWeighedBWHistogramRows(t);
    for (int v = 0; v < 65536; ++v)
        ASSERT_EQ(block[3 * 65536 + v], 0u);
    EXPECT_EQ(block[2 * 65536], 7u); // other sets untouched
    t.w[MP_TW_BEGIN] = 0;
    t.w[MP_TW_END] = 3;
    MP_calcWeighedBWHistogramRows(t);
    EXPECT_EQ(block[3 * 65536], 36u); // black everywhere: 3 x W x H at counter 0
    // The rows are still 0 to 3, but a width of 0 leaves no pixels. The 36 from the previous call
    // must be gone, so clearing may not depend on finding something to count.
    job.width = 0;
    MP_calcWeighedBWHistogramRows(t);
    EXPECT_EQ(block[3 * 65536], 0u);
}

// ---------------------------------------------------------------- Retinex
void retinexRows(MP_Params& p, float scales, float k, float dyn)
{
    p.p[0][0] = scales;
    p.p[1][0] = k;
    p.p[2][0] = dyn;
    p.p[6][1] = 100.0f;
}

// Runs the Retinex core directly with the settings derived from the sliders, mixes its picture
// with the source by hand, and compares the result with the operator exactly.
TEST(RetinexMix, MaskedMixOfTheRetinexPicture)
{
    const int W = 32, H = 24;
    const Picture src = picture(W, H, 41);
    struct {
        float scales, k, dyn;
        bool flatCurve;
    } cases[] = {{0.5f, 1.0f, 0.3f, true}, {0.05f, 0.7f, 0.5f, false}, {1.0f, 0.5f, 1.0f, false}};
    for (const auto& c : cases) {
        MP_Params p = baseParams();
        retinexRows(p, c.scales, c.k, c.dyn);
        if (c.flatCurve)
            setFlatCurve(p, 5, 1.0f);
        else
            setRisingCurve(p, 5);
        // The slider 0..1 becomes 1 to 10 scales, cut to an integer: 0.05 gives 1, 0.5 gives 5 and
        // 1.0 gives 10.
        const int n = std::min(10, std::max(1, static_cast<int>(c.scales * 9.0f + 1.0f)));
        Picture r(src.size());
        ASSERT_EQ(MP_calcRetinexMSR(src.data(), r.data(), W, H, 3, c.dyn * 2.0f + 0.5f, n), MP_SUCCESS);
        const std::vector<float> mask = curveTable(p, 5);
        const Picture out = runOp("MP_calcPixelRetinex", W, H, src, p);
        for (size_t i = 0; i < src.size(); i += 3) {
            // The mask is looked up by the plain average of the channels, not by weighted
            // luminance. The factor is 0.33333 and not a third, so white reads entry 65534. The
            // strength k then scales the mask value.
            const float v = mask[static_cast<int>((static_cast<float>(src[i]) + src[i + 1] + src[i + 2]) * 0.33333f) &
                                 65535] *
                            c.k;
            // The mix runs on values in the 16-bit scale and is cut to an integer at the end.
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(out[i + ch], static_cast<int>(v * r[i + ch] + (1.0f - v) * src[i + ch])) << c.scales;
        }
        if (c.flatCurve) {
            EXPECT_EQ(maxDiff(out, r), 0) << "mask 1, k 1 writes the Retinex picture";
        }
    }
}

// With k = 0 the Retinex share is 0 at each pixel, whatever the mask says, so the source has to
// come back without even a rounding step.
TEST(RetinexMix, ZeroStrengthLeavesThePicture)
{
    const Picture src = picture(20, 16, 43);
    MP_Params p = baseParams();
    retinexRows(p, 0.3f, 0.0f, 0.5f);
    setRisingCurve(p, 5);
    EXPECT_EQ(maxDiff(runOp("MP_calcPixelRetinex", 20, 16, src, p), src), 0);
}

TEST(RetinexMix, NoMemoryForTheCoreLeavesTheDestination)
{
    const Picture src = picture(20, 16, 47);
    MP_Params p = baseParams();
    retinexRows(p, 0.3f, 1.0f, 0.5f);
    setFlatCurve(p, 5, 1.0f);
    const MP_RetinexAllocFn saved = g_RetinexMalloc;
    // Makes each allocation through this hook fail. The hook is global, so it is put back right
    // after the run and before the checks, which keeps later tests from inheriting it.
    g_RetinexMalloc = [](size_t) -> void* { return nullptr; };
    Picture out(src.size(), 0x1234);
    const MP_Result r = run("MP_calcPixelRetinex", 20, 16, src.data(), out.data(), p);
    g_RetinexMalloc = saved;
    EXPECT_EQ(r, MP_OUTOFMEMORY);
    // The marker must still be in every sample, so the operator may not write anything before it
    // knows that the core has succeeded.
    for (uint16_t v : out)
        ASSERT_EQ(v, 0x1234);
}

// ---------------------------------------------------------------- film grain
int grain(int x, int y, int32_t S, int A)
{
    // The arithmetic is done in unsigned integers, where overflow wraps by definition; in signed
    // integers it would be undefined.
    const int32_t a = static_cast<int32_t>(7u * y + 236u + static_cast<uint32_t>(x) * (y + 17u));
    const int32_t b = static_cast<int32_t>(13u * y + 246u + static_cast<uint32_t>(x) * (y + 11u));
    const int32_t u = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b) * 51379u -
                                           static_cast<uint32_t>(S) * 12727479u);
    // The mask keeps 15 bits and drops the sign copies that the shift brings in, so h lies in
    // 0..32767 for negative u as well.
    const int h = (u >> 16) & 32767;
    // Scales h to the range from -A upwards. With A = 1, h below 16384 gives -1 and the rest 0. At
    // A = 32767 the largest product is 2147352578, which just fits in 32 bits, so A may not be
    // larger.
    return ((h * 2 * A) >> 15) - A;
}

// Expected picture of the grain operator: one noise plane for the picture, smoothed by a box blur,
// then added to the pixels under the mask.
Picture grainReference(const Picture& src, int W, int H, const MP_Params& p, int32_t S)
{
    const float M = std::fmax(static_cast<float>(W), static_cast<float>(H));
    // The strength follows the longer side, so a smaller picture gets weaker grain. At 48 pixels
    // and slider 0.5 the result is 197. The added 1 keeps A from reaching 0.
    const int A = std::min(32767, static_cast<int>(p.p[0][0] * 32766.0f * M / 4000.0f + 1.0f));
    const float f = p.p[1][0] * 0.05f;
    std::vector<int16_t> plane(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            plane[static_cast<size_t>(y) * W + x] = static_cast<int16_t>(grain(x, y, S, A));
    // The radius also grows with the longer side and never falls below 1. At 48 pixels even full
    // smoothing gives only 0.15 and is raised to 1. Larger radii get two or three passes.
    const float R = std::fmax(1.0f, M * f * 0.48f - 1.0f);
    const int P = R >= 3.0f ? 3 : (R >= 2.0f ? 2 : 1);
    MP_calcBoxBlur16sMT(static_cast<int>(R), P, W, H, plane.data(), plane.data(), 2, 2);
    const std::vector<float> mask = curveTable(p, 2);
    // The weights are scaled by 16383, but the sum is shifted by 14 bits. With weights adding up
    // to 1, white therefore reads entry 65531 at most and stays inside the table.
    const int wr = static_cast<int>(p.lumr * 16383.0f), wg = static_cast<int>(p.lumg * 16383.0f),
              wb = static_cast<int>(p.lumb * 16383.0f);
    Picture out(src.size());
    for (size_t i = 0; i < plane.size(); ++i) {
        const uint16_t* px = &src[3 * i];
        const float m = mask[(px[0] * wr + px[1] * wg + px[2] * wb) >> 14];
        for (int c = 0; c < 3; ++c) {
            // The same noise value goes to all three channels, so the grain changes brightness
            // rather than colour, except where a channel reaches an end of its range. The clamp
            // comes before the mask mix.
            const int v = std::clamp(px[c] + plane[i], 0, 65535);
            out[3 * i + c] = static_cast<uint16_t>(static_cast<int>(m * v + (1.0f - m) * px[c]));
        }
    }
    return out;
}

TEST(FilmGrain, WorkedGrainValues)
{
    // Koernung 0: A = 1, each value -1 or 0.
    int minus = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int g = grain(x, y, 12345, 1);
            ASSERT_TRUE(g == -1 || g == 0);
            minus += g == -1;
        }
    // Over 400 positions about 200 values of -1 would be an even split. The wide limits only catch
    // noise that is badly one-sided.
    EXPECT_GT(minus, 100);
    EXPECT_LT(minus, 300);
    // The cap: 4000 pixels at 1.0 give A = 32767 and the grain spans -32767..32766.
    EXPECT_EQ(static_cast<int>(1.0f * 32766.0f * 4000.0f / 4000.0f + 1.0f), 32767);
    EXPECT_EQ(grain(0, 0, 0, 32767) >= -32767 && grain(0, 0, 0, 32767) <= 32766, true);
    // Smoothing 0.1 on a 1000-pixel picture: R = 1.4, one pass.
    EXPECT_NEAR(1000.0f * (0.1f * 0.05f) * 0.48f - 1.0f, 1.4f, 1e-5f);
}

TEST(FilmGrain, PlainRoadMatchesTheRuleAcrossSliders)
{
    const int W = 48, H = 40;
    const Picture src = picture(W, H, 53);
    MP_UI_SetRandomSeed(987654);
    // The state is read back after seeding and handed to the reference, which then uses the number
    // the engine reports.
    const int32_t S = MP_UI_GetRandomSeed();
    struct {
        float amount, smooth;
    } cases[] = {{0.5f, 0.1f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.3f, 0.6f}};
    for (const auto& c : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = c.amount;
        p.p[1][0] = c.smooth;
        setRisingCurve(p, 2);
        p.p[3][1] = 100.0f;
        const Picture out = runOp("MP_calcPixelAddGrain", W, H, src, p);
        EXPECT_EQ(maxDiff(out, grainReference(src, W, H, p, S)), 0) << c.amount << " " << c.smooth;
        // The reference and each following case rely on the same S, so the operator must leave it
        // as it was.
        EXPECT_EQ(MP_UI_GetRandomSeed(), S) << "the random state is read, not advanced";
    }
}

// On a flat picture each difference is grain. With A = 263 around 30000 no sample comes near a
// limit, so clamping cannot hide a difference between two runs.
TEST(FilmGrain, SameStateSameGrainOtherStateOtherGrain)
{
    const int W = 40, H = 30;
    const Picture src = flat(W, H, 30000, 30000, 30000);
    MP_Params p = baseParams();
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.1f;
    setFlatCurve(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    MP_UI_SetRandomSeed(1);
    const Picture a = runOp("MP_calcPixelAddGrain", W, H, src, p);
    const Picture b = runOp("MP_calcPixelAddGrain", W, H, src, p);
    MP_UI_SetRandomSeed(2);
    const Picture c = runOp("MP_calcPixelAddGrain", W, H, src, p);
    EXPECT_EQ(maxDiff(a, b), 0);
    EXPECT_GT(maxDiff(a, c), 0);
    EXPECT_GT(maxDiff(a, src), 0);
    // A mask of 0 leaves the picture unchanged.
    setFlatCurve(p, 2, 0.0f);
    EXPECT_EQ(maxDiff(runOp("MP_calcPixelAddGrain", W, H, src, p), src), 0);
}

TEST(FilmGrain, PanoramaBlurWrapsAndStaysExact)
{
    const int W = 36, H = 20;
    const Picture src = picture(W, H, 59);
    MP_Params p = baseParams();
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.5f;
    setFlatCurve(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    MP_UI_SetRandomSeed(77);
    MP_UI_SetPanoramaMode(1);
    const Picture out = runOp("MP_calcPixelAddGrain", W, H, src, p);
    // Panorama mode is global, so it is switched off directly after the run; otherwise the other
    // tests would blur with wrap-around as well.
    MP_UI_SetPanoramaMode(0);
    // Reference: the same grain blurred by the wrap-around box blur.
    const float M = 36.0f;
    const int A = static_cast<int>(0.6f * 32766.0f * M / 4000.0f + 1.0f);
    std::vector<int16_t> plane(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            plane[static_cast<size_t>(y) * W + x] = static_cast<int16_t>(grain(x, y, 77, A));
    MP_Params blur = baseParams();
    // At 36 pixels the formula gives less than 1, so the smallest radius applies. Pixels at the
    // left and right borders still show whether the blur wraps around.
    const float R = std::fmax(1.0f, M * (0.5f * 0.05f) * 0.48f - 1.0f);
    blur.p[0][0] = R;
    blur.p[1][0] = 1.0f;
    MP_calcBoxBlur16sWrap(W, H, plane.data(), plane.data(), 2, 2, &blur);
    for (size_t i = 0; i < plane.size(); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(out[3 * i + c], std::clamp(src[3 * i + c] + plane[i], 0, 65535)) << i;
}

// Rows beyond their ends: no read outside a picture or table (also run under ASan).
TEST(ChannelEffects, RowsBeyondTheirEnds)
{
    const Picture src = picture(13, 9, 4);
    const float values[] = {-5.0f, 0.0f, 1.0f, 7.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
    for (const char* name : {"MP_calcPixelWeighedRGB", "MP_calcPixelRetinex", "MP_calcPixelAddGrain"})
        for (float v : values) {
            MP_Params p = baseParams();
            for (int r = 0; r < 3; ++r)
                p.p[r][0] = v;
            // Rows 2 and 5 both get a damaged curve because the grain reads its mask from row 2
            // and the Retinex mix from row 5.
            setCurve(p, 2, std::array<float, 6>{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}.data(),
                     std::array<float, 6>{v, -v, v, 2, -1, v}.data());
            setCurve(p, 5, std::array<float, 6>{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}.data(),
                     std::array<float, 6>{v, 3, v, 2, -1, v}.data());
            // The red weight feeds the luminance that serves as a table index, so values like 1e30
            // or not-a-number test how that index is limited.
            p.lumr = v;
            const Picture out = runOp(name, 13, 9, src, p);
            EXPECT_EQ(out.size(), src.size());
        }
}

} // namespace
