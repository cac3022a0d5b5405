// Resampler: path choice, exact pixels of copy, bilinear and box paths against plain
// per-pixel computations of their rules, threaded equals single-threaded, the pyramid
// level, edge sizes and 64-bit box sums.

#include "engine/core/mp_picture.h"
#include "engine_fixture.h"
#include "picture_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using pictest::px;

// Destination size, source size, and the source rectangle from (x0, y0) to (x1, y1) that is mapped
// onto the destination. The rectangle may be fractional or reach past the source.
struct Zoom {
    float dw, dh, sw, sh, x0, y0, x1, y1;
};

// Moves an index to the nearest one in 0 to n - 1, which repeats the edge pixels outward. n must
// be at least 1.
int clampI(int v, int n) { return v < 0 ? 0 : (v > n - 1 ? n - 1 : v); }

// Destination pixel (i, j), channel c, of the bilinear rule.
int refBilinear(const std::vector<uint16_t>& s, const Zoom& z, int i, int j, int c, int channels = 3)
{
    const int sw = static_cast<int>(z.sw), sh = static_cast<int>(z.sh);
    const float sx = (z.x1 - z.x0) / z.dw, sy = (z.y1 - z.y0) / z.dh;
    const float x = z.x0 + static_cast<float>(i) * sx;
    const float y = z.y0 + static_cast<float>(j) * sy;
    // floor, unlike a plain cast, rounds negative positions down and keeps the weight from going
    // negative: x = -3.5 gives ix = -4 and a weight of 8192, where a cast would give -3 and -8192.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const int wx = static_cast<int>((x - static_cast<float>(ix)) * 16384.0f);
    const int wy = static_cast<int>((y - static_cast<float>(iy)) * 16384.0f);
    auto v = [&](int xx, int yy) {
        return static_cast<int>(s[(static_cast<size_t>(clampI(yy, sh)) * sw + clampI(xx, sw)) * channels + c]);
    };
    // The two columns are blended vertically first, then with each other. Each blend drops its
    // fraction, so the other order could differ in the last unit. The weights add up to 16384, and
    // 65535 * 16384 is still below 2^31, so int is wide enough.
    const int left = ((16384 - wy) * v(ix, iy) + wy * v(ix, iy + 1)) >> 14;
    const int right = ((16384 - wy) * v(ix + 1, iy) + wy * v(ix + 1, iy + 1)) >> 14;
    return ((16384 - wx) * left + wx * right) >> 14;
}

// Destination pixel (i, j), channel c, of the box rule.
int refBox(const std::vector<uint16_t>& s, const Zoom& z, int i, int j, int c)
{
    const int sw = static_cast<int>(z.sw), sh = static_cast<int>(z.sh);
    const float sx = (z.x1 - z.x0) / z.dw, sy = (z.y1 - z.y0) / z.dh;
    // The start and the offset are truncated separately, so a fractional start does not carry over
    // into the offset.
    const int cx = static_cast<int>(z.x0) + static_cast<int>(static_cast<float>(i) * sx);
    const int cy = static_cast<int>(z.y0) + static_cast<int>(static_cast<float>(j) * sy);
    const int hx = static_cast<int>(sx * 0.5f), hy = static_cast<int>(sy * 0.5f);
    // The box runs from centre - half up to but not including centre + half, cut to the source.
    // With sx = 4, column 1 has centre 4 and half 2 and takes columns 2 to 5; column 0 would take
    // -2 to 1 and keeps 0 and 1.
    int xa = std::max(cx - hx, 0), xb = std::min(cx + hx, sw);
    int ya = std::max(cy - hy, 0), yb = std::min(cy + hy, sh);
    // A box wholly outside the source takes the nearest edge line.
    if (xb <= xa) {
        // In the case from -8 to 48 over 40 columns, sx = 5.6 and half is 2. Destination 0 has
        // centre -8, ends before the source and takes column 0; destination 9 has centre -8 + 50 =
        // 42, starts behind it and takes column 39. Without this the area would be zero or
        // negative.
        xa = cx + hx <= 0 ? 0 : sw - 1;
        xb = xa + 1;
    }
    if (yb <= ya) {
        ya = cy + hy <= 0 ? 0 : sh - 1;
        yb = ya + 1;
    }
    uint64_t sum = 0;
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x)
            sum += px(s, sw, x, y, c);
    // The area is that of the box after cutting, so pixels at the edge are not darkened. The sum
    // is multiplied by a single-precision reciprocal and truncated; an integer division could give
    // a different last unit.
    const float f = 1.0f / static_cast<float>((xb - xa) * (yb - ya));
    return static_cast<int>(static_cast<float>(sum) * f);
}

std::vector<uint16_t> zoom(const std::vector<uint16_t>& src, const Zoom& z, bool threaded, uint16_t fill = 0)
{
    std::vector<uint16_t> dst(static_cast<size_t>(z.dw) * static_cast<size_t>(z.dh) * 3, fill);
    // Both entry points take the same arguments, the third being the destination stride in pixels.
    // Here it equals the width, so the result has no gaps and can be compared as a whole vector.
    auto fn = threaded ? MP_UI_zoomPreviewPictureMT : MP_UI_zoomPreviewPicture;
    fn(z.dw, z.dh, z.dw, z.sw, z.sh, z.x0, z.y0, z.x1, z.y1, src.data(), dst.data());
    return dst;
}

// The rule a zoom is expected to follow, which selects the reference computation for its pixels.
enum class Expect { Copy, Bilinear, Box };

struct Case {
    const char* name;
    Zoom z;
    Expect path;
};

// A step of 1 in both directions is a copy. The box entries reduce by 4 or more in both
// directions; a reduction by 1.5, or by 2 in one direction alone, is expected to stay bilinear. A
// copy entry must keep its rectangle inside the source, because its expected pixel is read without
// clamping.
const Case kCases[] = {
    {"same size copy", {100, 100, 100, 100, 0, 0, 100, 100}, Expect::Copy},
    {"block copy", {50, 50, 100, 100, 10, 20, 60, 70}, Expect::Copy},
    {"enlarge 2x", {200, 200, 100, 100, 0, 0, 100, 100}, Expect::Bilinear},
    {"reduce 1.5x stays bilinear", {100, 100, 150, 100, 0, 0, 150, 100}, Expect::Bilinear},
    {"reduce 2x in one direction only", {50, 100, 100, 100, 0, 0, 100, 100}, Expect::Bilinear},
    {"reduce 4x box", {100, 100, 400, 400, 0, 0, 400, 400}, Expect::Box},
    {"odd reduction box", {13, 7, 61, 37, 3, 2, 60, 36}, Expect::Box},
    {"odd enlargement", {37, 23, 11, 7, 0.5f, 0.25f, 10.5f, 6.75f}, Expect::Bilinear},
    {"rectangle past the edges", {40, 30, 20, 15, -3.5f, -2.25f, 23.5f, 17.0f}, Expect::Bilinear},
    {"box past the edges", {10, 10, 40, 40, -8, -8, 48, 48}, Expect::Box},
};

class ResampleCases : public ::testing::TestWithParam<Case> {};

TEST_P(ResampleCases, EveryPixelFollowsItsPathRuleThreadedOrNot)
{
    const Case& k = GetParam();
    const Zoom& z = k.z;
    const int sw = static_cast<int>(z.sw), sh = static_cast<int>(z.sh);
    const auto src = pictest::randomRGB48(sw, sh, 11);
    const auto single = zoom(src, z, false);
    const auto threaded = zoom(src, z, true);
    // The pixel loop below looks at the single-threaded result, and this equality extends its
    // findings to the threaded one.
    EXPECT_EQ(single, threaded);
    const int dw = static_cast<int>(z.dw), dh = static_cast<int>(z.dh);
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i)
            for (int c = 0; c < 3; ++c) {
                int want = 0;
                if (k.path == Expect::Copy)
                    want = px(src, sw, static_cast<int>(z.x0) + i, static_cast<int>(z.y0) + j, c);
                else if (k.path == Expect::Bilinear)
                    want = refBilinear(src, z, i, j, c);
                else
                    want = refBox(src, z, i, j, c);
                ASSERT_EQ(px(single, dw, i, j, c), want) << k.name << " at " << i << "," << j << " c" << c;
            }
}

// Each table entry runs as a test of its own, so a further zoom needs just a new entry in kCases.
INSTANTIATE_TEST_SUITE_P(Paths, ResampleCases, ::testing::ValuesIn(kCases));

TEST(Resample, WorkedPixelsOfTheBilinearAndBoxPaths)
{
    const auto src = pictest::randomRGB48(400, 400, 3);
    // Enlargement: destination (1, 0) sits half-way between source (0, 0) and (1, 0);
    // the last column blends source column 99 with itself.
    const Zoom up{200, 200, 100, 100, 0, 0, 100, 100};
    const auto small = pictest::randomRGB48(100, 100, 5);
    const auto big = zoom(small, up, true);
    for (int c = 0; c < 3; ++c) {
        const int a = px(small, 100, 0, 0, c), b = px(small, 100, 1, 0, c);
        // The step is 0.5, so column 1 lies at x = 0.5 and both neighbours weigh 8192 of 16384.
        // Column 199 lies at 99.5, where the right neighbour 100 is moved back to 99.
        EXPECT_EQ(px(big, 200, 1, 0, c), (8192 * a + 8192 * b) >> 14);
        EXPECT_EQ(px(big, 200, 199, 0, c), px(small, 100, 99, 0, c));
    }
    // Reduction by 4: (0, 0) averages the 2x2 block at the corner, (1, 1) the 4x4
    // block from (2, 2) to (5, 5).
    const Zoom down{100, 100, 400, 400, 0, 0, 400, 400};
    const auto red = zoom(src, down, true);
    for (int c = 0; c < 3; ++c) {
        uint64_t s2 = 0, s4 = 0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                s2 += px(src, 400, x, y, c);
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                s4 += px(src, 400, x, y, c);
        // The corner box is centred on 0 and loses its negative half in both directions, which
        // leaves 4 pixels to divide by; the full box of pixel (1, 1) has 16.
        EXPECT_EQ(px(red, 100, 0, 0, c), static_cast<int>(static_cast<float>(s2) * 0.25f));
        EXPECT_EQ(px(red, 100, 1, 1, c), static_cast<int>(static_cast<float>(s4) * (1.0f / 16.0f)));
    }
}

TEST(Resample, BoxSumsDoNotOverflowOnLargeReductions)
{
    // A 400x400 box of 65535 sums to about 1.05e10, far beyond 32 bits.
    const int n = 400;
    // In a uniform picture the average is the value itself whichever box a pixel takes, so the
    // expected result needs no box arithmetic. The first call uses the threaded entry point, the
    // second the single-threaded one.
    std::vector<uint16_t> white(static_cast<size_t>(n) * n * 3, 65535);
    std::vector<uint16_t> out(3, 0);
    MP_UI_zoomPreviewPictureMT(1, 1, 1, n, n, 0, 0, n, n, white.data(), out.data());
    EXPECT_EQ(out, std::vector<uint16_t>(3, 65535));
    std::vector<uint16_t> half(static_cast<size_t>(n) * n * 3, 40000);
    std::vector<uint16_t> two(6, 0);
    MP_UI_zoomPreviewPicture(2, 1, 2, n, n, 0, 0, n, n, half.data(), two.data());
    EXPECT_EQ(two, std::vector<uint16_t>(6, 40000));
}

TEST(Resample, EdgeSizesWriteOnlyTheDestinationAndRepeatEdges)
{
    // 1x1 source: every destination pixel is that pixel, on every path.
    const std::vector<uint16_t> one{100, 200, 300};
    // The steps are 1/7, 1 and 8/3, the last with a rectangle reaching 4 pixels before the source
    // and 3 behind it.
    for (const Zoom& z : {Zoom{7, 5, 1, 1, 0, 0, 1, 1}, Zoom{1, 1, 1, 1, 0, 0, 1, 1}, Zoom{3, 3, 1, 1, -4, -4, 4, 4}}) {
        for (bool mt : {false, true}) {
            const auto out = zoom(one, z, mt);
            for (size_t p = 0; p < out.size(); p += 3) {
                EXPECT_EQ(out[p], 100);
                EXPECT_EQ(out[p + 2], 300);
            }
        }
    }
    // 1xn and nx1 sources, reduced by box and bilinear, against the rules.
    const auto row = pictest::randomRGB48(9, 1, 21);
    const auto col = pictest::randomRGB48(1, 9, 22);
    for (bool mt : {false, true}) {
        const Zoom rz{3, 1, 9, 1, 0, 0, 9, 1}; // sy = 1: bilinear
        const auto r = zoom(row, rz, mt);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(px(r, 3, i, 0, 1), refBilinear(row, rz, i, 0, 1));
        // The same situation turned round: sx = 1 and sy = 9 / 4 = 2.25. Row 1 lies at y = 2.25
        // and blends source rows 2 and 3 with weight 4096 on the latter.
        const Zoom cz{1, 4, 1, 9, 0, 0, 1, 9};
        const auto c = zoom(col, cz, mt);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(px(c, 1, 0, j, 2), refBilinear(col, cz, 0, j, 2));
    }
    // A copy rectangle that lies partly outside the source repeats the edge pixels.
    const auto src = pictest::randomRGB48(5, 4, 8);
    // The step is 1 and the rectangle starts at (2, 1) in a 5x4 source. Destination (5, 4) would
    // be source (7, 5) and takes the corner (4, 3) instead.
    const auto out = zoom(src, Zoom{6, 5, 5, 4, 2, 1, 8, 6}, false);
    EXPECT_EQ(px(out, 6, 0, 0, 0), px(src, 5, 2, 1, 0));
    EXPECT_EQ(px(out, 6, 5, 4, 1), px(src, 5, 4, 3, 1));
}

TEST(Resample, RefusedArgumentsLeaveTheDestinationUntouched)
{
    const auto src = pictest::randomRGB48(8, 8, 1);
    // NaN makes ordinary comparisons false, so a check of the form "less than or equal to 0" does
    // not catch it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Zoom bad[] = {
        {0, 4, 8, 8, 0, 0, 8, 8},   // no destination width
        {4, -1, 8, 8, 0, 0, 8, 8},  // negative height
        {4, 4, 0, 8, 0, 0, 8, 8},   // empty source
        {4, 4, 8, 8, nan, 0, 8, 8}, // not a number
    };
    for (const Zoom& z : bad) {
        std::vector<uint16_t> dst(4 * 4 * 3, 777);
        // Both entry points get the same buffer, so a write by either one shows in the comparison
        // after them. The buffer holds 4x4 pixels at stride 4.
        MP_UI_zoomPreviewPictureMT(z.dw, z.dh, 4, z.sw, z.sh, z.x0, z.y0, z.x1, z.y1, src.data(), dst.data());
        MP_UI_zoomPreviewPicture(z.dw, z.dh, 4, z.sw, z.sh, z.x0, z.y0, z.x1, z.y1, src.data(), dst.data());
        EXPECT_EQ(dst, std::vector<uint16_t>(4 * 4 * 3, 777));
    }
    std::vector<uint16_t> dst(48, 777);
    MP_UI_zoomPreviewPicture(4, 4, 4, 8, 8, 0, 0, 8, 8, nullptr, dst.data());
    EXPECT_EQ(dst[0], 777);
}

TEST(Resample, DestinationStrideLeavesTheGapAlone)
{
    const auto src = pictest::randomRGB48(10, 10, 4);
    // Rows are 8 pixels long and the picture is 6 wide, so pixels 6 and 7 of each row must keep
    // the 9. Reading them back needs 8 as the row length.
    std::vector<uint16_t> dst(8 * 6 * 3, 9);
    MP_UI_zoomPreviewPictureMT(6, 6, 8, 10, 10, 0, 0, 10, 10, src.data(), dst.data());
    const Zoom z{6, 6, 10, 10, 0, 0, 10, 10};
    for (int j = 0; j < 6; ++j) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(px(dst, 8, i, j, 0), refBilinear(src, z, i, j, 0));
        EXPECT_EQ(px(dst, 8, 6, j, 0), 9);
        EXPECT_EQ(px(dst, 8, 7, j, 2), 9);
    }
}

TEST(Resample, PyramidLevelIsTheBilinearRuleOnOnePlane)
{
    const int sw = 33, sh = 17;
    const auto plane = pictest::randomPlane(static_cast<size_t>(sw) * sh, 9);
    // The second size reduces by 3 and 3.4 and is still compared with the bilinear rule: unlike
    // the picture zoom, this call is not expected to change to box averaging.
    for (const Zoom& z : {Zoom{16, 8, 33, 17, 0, 0, 33, 17}, Zoom{11, 5, 33, 17, 0, 0, 33, 17},
                          Zoom{40, 30, 33, 17, 0, 0, 33, 17}}) {
        const int dw = static_cast<int>(z.dw), dh = static_cast<int>(z.dh), stride = dw + 3;
        std::vector<uint16_t> dst(static_cast<size_t>(stride) * dh, 5);
        MP_calcPyramidLevel(z.dw, z.dh, static_cast<float>(stride), z.sw, z.sh, z.x0, z.y0, z.x1, z.y1, plane.data(),
                            dst.data());
        for (int j = 0; j < dh; ++j) {
            for (int i = 0; i < dw; ++i)
                ASSERT_EQ(dst[static_cast<size_t>(j) * stride + i], refBilinear(plane, z, i, j, 0, 1));
            EXPECT_EQ(dst[static_cast<size_t>(j) * stride + dw], 5);
        }
    }
}

TEST(Resample, ScaleFactor)
{
    // 800 / 4000 and 600 / 3000 both give 0.2, upright or lying. An empty picture gives 1 where a
    // division by its size would have no usable result.
    EXPECT_FLOAT_EQ(MP_UI_GetScaleFactor(4000, 3000, 800, 600), 0.2f);
    EXPECT_FLOAT_EQ(MP_UI_GetScaleFactor(3000, 4000, 600, 800), 0.2f);
    EXPECT_FLOAT_EQ(MP_UI_GetScaleFactor(0, 0, 600, 800), 1.0f);
}

} // namespace

// The whole-picture zoom made one destination row at a time, as a decoder makes it
// while the source rows arrive: each row is the row of the whole zoom, and it reads
// no source row outside the span it names (rows outside are spoilt first).
TEST(WholeZoomByRows, EachRowIsTheZoomsRowAndReadsOnlyItsSpan)
{
    // Destination and source size, and whether the whole-picture zoom is expected to use the box
    // path. Cases without it end after that check, because the row functions tested below belong
    // to the box path.
    struct SCase {
        int dw, dh, sw, sh;
        bool box;
    };
    const SCase cases[] = {
        {1224, 816, 6000, 4000, true}, {203, 97, 1001, 667, true}, {100, 3, 4001, 13, true},
        {500, 400, 800, 700, false},   {64, 64, 64, 64, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sw);
        EXPECT_EQ(MP_WholeZoomIsBox(c.dw, c.dh, c.sw, c.sh), c.box);
        if (!c.box)
            continue;
        std::vector<uint16_t> src(static_cast<size_t>(c.sw) * c.sh * 3);
        uint32_t s = 7;
        for (uint16_t& v : src) {
            s = s * 1664525u + 1013904223u;
            v = static_cast<uint16_t>(s >> 16);
        }
        std::vector<uint16_t> whole(static_cast<size_t>(c.dw) * c.dh * 3);
        MP_UI_zoomPreviewPictureMT(float(c.dw), float(c.dh), float(c.dw), float(c.sw), float(c.sh), 0, 0,
                                   float(c.sw), float(c.sh), src.data(), whole.data());
        std::vector<uint16_t> spoilt(src.size());
        std::vector<uint16_t> row(whole.size());
        // Neither end of the span may move backwards from one tested row to a later one, so source
        // rows before the current start are not needed again. Starting from 0 also rules out
        // negative values.
        int lastFirst = 0, lastEnd = 0;
        // About eight rows spread over the height are tested: 816 / 7 = 116 gives rows 0, 116 and
        // so on up to 812. For a height of 3 the quotient is 0, and without the lower limit of 1
        // the loop would never advance.
        for (int j = 0; j < c.dh; j += std::max(1, c.dh / 7)) {
            int first = -1, end = -1;
            // The span includes first and excludes end. By the box rule, 13 source rows over 3
            // have a step of 4.33 and a half height of 2, so destination row 1 is centred on 4 and
            // needs rows 2 to 5.
            MP_WholeZoomBoxSourceRows(c.dw, c.dh, c.sw, c.sh, j, &first, &end);
            ASSERT_GE(first, lastFirst);
            ASSERT_GE(end, lastEnd);
            ASSERT_LT(first, end);
            ASSERT_LE(end, c.sh);
            lastFirst = first;
            lastEnd = end;
            // The buffer is spoilt again for each row, since the true rows copied for the previous
            // one would otherwise hide a read outside the new span.
            std::fill(spoilt.begin(), spoilt.end(), uint16_t(0xA5A5));
            const size_t rowSamples = static_cast<size_t>(c.sw) * 3;
            std::copy(src.begin() + first * rowSamples, src.begin() + end * rowSamples,
                      spoilt.begin() + first * rowSamples);
            ASSERT_TRUE(MP_WholeZoomBoxRows(c.dw, c.dh, c.sw, c.sh, spoilt.data(), row.data(), j, j + 1));
            // The output buffer is that of the whole picture and row j is written at its place in
            // it, so the same offset serves both sides of the comparison.
            const size_t at = static_cast<size_t>(j) * c.dw * 3;
            EXPECT_TRUE(std::equal(row.begin() + at, row.begin() + at + static_cast<size_t>(c.dw) * 3,
                                   whole.begin() + at))
                << j;
        }
    }
}
