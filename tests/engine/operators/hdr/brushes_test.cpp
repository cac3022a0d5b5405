/*
 * Checks painting, smoothing and resizing of signed 16-bit weight maps, and the row functions that
 * turn pictures and weights into a fused picture or a false-colour luminance map. Most tests
 * recompute the expected values with a plain formula or a literal reference loop and demand exact
 * equality, so truncation and the order of float operations matter in the expected values too.
 * Maps are row-major vectors. The brush type and the panorama switch are engine-wide state, so the
 * tests that change them put the old value back. The fusion test sets up the detail curve before
 * it reads the curve table.
 */
#include "engine/operators/hdr/mp_weightmaps.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/tonemap/mp_detail_curve.h"
#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using Map = std::vector<int16_t>;

int16_t at(const Map& m, int w, int x, int y) { return m[static_cast<size_t>(y) * w + x]; }

TEST(PaintWeightBrush, DiscDabValues)
{
    const int w = 41, h = 41;
    Map map(static_cast<size_t>(w) * h, 0);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 20.0f, 20.0f, map.data(), 10.0f, 1.0f);
    // The disc is a parabola: each unit of r² - d² adds o = strength / r² × 32767. At the centre
    // 100 × 327.66998 = 32766.998 is truncated to 32766, and one pixel away 99 × 327.66998 gives
    // 32439.
    const float o = (1.0f / 100.0f) * 32767.0f;
    EXPECT_FLOAT_EQ(o, 327.66998f);
    EXPECT_EQ(at(map, w, 20, 20), 32766);
    for (auto [x, y] : {std::pair{19, 20}, {21, 20}, {20, 19}, {20, 21}})
        EXPECT_EQ(at(map, w, x, y), 32439);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            const int expected = d2 <= 100 ? static_cast<int>(o * static_cast<float>(100 - d2)) : 0;
            ASSERT_EQ(at(map, w, x, y), expected) << x << "," << y;
        }
    // On the rim d² equals r²: the pixel belongs to the disc but gains nothing.
    EXPECT_EQ(at(map, w, 30, 20), 0);
    // A second dab saturates the centre.
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 20.0f, 20.0f, map.data(), 10.0f, 1.0f);
    EXPECT_EQ(at(map, w, 20, 20), 32767);
    EXPECT_EQ(at(map, w, 25, 20), 32767); // 2 × trunc(o × 75) = 49150 → clamped
}

TEST(PaintWeightBrush, StrengthIsClampedAndSigned)
{
    // With radius 10 about pixel (10, 10) the disc just fits the 21 × 21 map, so clipping plays no
    // part here.
    const int w = 21, h = 21;
    Map strong(static_cast<size_t>(w) * h, 0), one(strong), negative(strong);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 10.5f, 10.9f, strong.data(), 10.0f, 2.0f);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 10.0f, 10.0f, one.data(), 10.0f, 1.0f);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 10.0f, 10.0f, negative.data(), 10.0f, -1.0f);
    EXPECT_EQ(strong, one); // 2 acts as 1; the centre is truncated to a whole pixel
    EXPECT_EQ(at(negative, w, 10, 10), -32766);
    // Truncation goes towards zero for both signs, so a negative dab mirrors the positive one
    // pixel by pixel.
    for (size_t i = 0; i < one.size(); ++i)
        ASSERT_EQ(negative[i], -one[i]);
}

TEST(PaintWeightBrush, DabsAreClippedToTheMap)
{
    const int w = 30, h = 30;
    // A start value of 100 rather than 0 shows that a dab adds to what is there and that pixels
    // outside it keep their value.
    Map map(static_cast<size_t>(w) * h, 100);
    // Centre three pixels left of the map: the columns 0..7 of its rows are painted.
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, -3.0f, 15.0f, map.data(), 10.0f, 0.5f);
    const float o = (0.5f / 100.0f) * 32767.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d2 = (x + 3) * (x + 3) + (y - 15) * (y - 15);
            const int expected = d2 <= 100 ? 100 + static_cast<int>(o * static_cast<float>(100 - d2)) : 100;
            ASSERT_EQ(at(map, w, x, y), expected) << x << "," << y;
        }
    // Column 6 is the last one that changes: there d² = 81 leaves 19 × 163.835, so 3112 is added.
    // Column 7 lies on the rim, where d² = 100 adds 0.
    EXPECT_GT(at(map, w, 6, 15), 100);
    // Wholly outside, on every side: nothing changes.
    const Map before = map;
    // Each centre is just too far out: -11 + 10 reaches column -1, and 40 - 10 reaches column 30
    // while the last one is 29.
    for (auto [x, y] : {std::pair{-11.0f, 5.0f}, {5.0f, -11.0f}, {40.0f, 5.0f}, {5.0f, 40.0f}})
        for (int shape = 0; shape <= 9; ++shape)
            MP_PaintWeightBrushShape(shape, w, h, x, y, map.data(), 10.0f, 1.0f);
    EXPECT_EQ(map, before);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 5.0f, 5.0f, nullptr, 10.0f, 1.0f); // no map: nothing
}

// Shapes 1..9: region and profile of each, from the shape table, at radius 6.5 (r = 6,
// r / 2 = 3, r / 8 = 0) on a 21 × 21 map centred at (10, 10).
TEST(PaintWeightBrush, EveryShapePaintsItsRegionAndProfile)
{
    const int w = 21, h = 21, cx = 10, cy = 10, r = 6;
    const float radius = 6.5f, s = 0.8f;
    using Profile = std::function<bool(int dx, int dy, int row, float& f)>;
    // Divides by the unrounded radius 6.5, while the regions use the whole number 6. The outermost
    // pixels therefore keep 1 - 6 / 6.5 = 0.077 of the strength instead of fading to zero. The
    // diamond, shape 3, divides by the whole r instead.
    auto ratio = [&](int m) { return static_cast<float>(m) / radius; };
    const struct {
        int shape;
        Profile region;
        // Number of pixels the region must hold, counted independently of the predicate. Shape 6
        // widens row by row, 1 + 3 + 5 + 7 + 9 + 11 = 36; shape 7 narrows, 13 + 11 + 9 + 7 + 5 + 3
        // = 48.
        int count;
    } cases[] = {
        {1, [&](int dx, int dy, int, float& f) { f = s * (1.0f - ratio(std::max(std::abs(dx), std::abs(dy)))); return std::abs(dx) <= r && std::abs(dy) <= r; }, 169},
        {2, [&](int dx, int dy, int, float& f) { f = s * 0.25f; return std::abs(dx) <= r && std::abs(dy) <= r; }, 169},
        {3, [&](int dx, int dy, int, float& f) { f = s * (1.0f - static_cast<float>(std::abs(dx) + std::abs(dy)) / r) * 0.5f; return std::abs(dx) + std::abs(dy) < r; }, 61},
        {4, [&](int dx, int dy, int, float& f) { f = s * (1.0f - ratio(std::max(2 * std::abs(dy), std::abs(dx)))); return std::abs(dx) <= r && std::abs(dy) <= 3; }, 91},
        {5, [&](int dx, int dy, int, float& f) { f = s * (1.0f - ratio(std::max(std::abs(dy), 2 * std::abs(dx)))); return std::abs(dx) <= 3 && std::abs(dy) <= r; }, 91},
        {6, [&](int dx, int, int row, float& f) { f = s * 0.25f; return row >= cy - 3 && row < cy + 3 && std::abs(dx) <= row - (cy - 3); }, 36},
        {7, [&](int dx, int, int row, float& f) { f = s * 0.25f; return row >= cy - 3 && row < cy + 3 && std::abs(dx) <= (cy + 3) - row; }, 48},
        {8, [&](int dx, int dy, int, float& f) { f = s * (1.0f - ratio(std::max(8 * std::abs(dy), std::abs(dx)))); return std::abs(dx) <= r && dy == 0; }, 13},
        {9, [&](int dx, int dy, int, float& f) { f = s * (1.0f - ratio(std::max(std::abs(dy), 8 * std::abs(dx)))); return dx == 0 && std::abs(dy) <= r; }, 13},
    };
    for (const auto& c : cases) {
        Map map(static_cast<size_t>(w) * h, -32000);
        // The fractions 0.7 and 0.2 are dropped, so the dab is centred on pixel (10, 10) as the
        // regions assume.
        MP_PaintWeightBrushShape(c.shape, w, h, cx + 0.7f, cy + 0.2f, map.data(), radius, s);
        int painted = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float f = 0.0f;
                const bool inside = c.region(x - cx, y - cy, y, f);
                painted += inside;
                // The increment is truncated before it is added to the old value; truncating the
                // sum would round the other way here, because the sum is negative. The lower limit
                // is -32767, not -32768, which keeps the range symmetric.
                const int expected = inside ? std::clamp(-32000 + static_cast<int>(f * 32767.0f), -32767, 32767) : -32000;
                ASSERT_EQ(at(map, w, x, y), expected) << "shape " << c.shape << " at " << x << "," << y;
            }
        EXPECT_EQ(painted, c.count) << "shape " << c.shape;
    }
    // Spot values: flat square 0.25 × 0.8 × 32767, diamond centre 0.8 × 0.5 × 32767.
    Map flat(static_cast<size_t>(w) * h, 0), diamond(flat);
    MP_PaintWeightBrushShape(2, w, h, cx, cy, flat.data(), radius, s);
    MP_PaintWeightBrushShape(3, w, h, cx, cy, diamond.data(), radius, s);
    EXPECT_EQ(at(flat, w, cx + 6, cy - 6), 6553);
    EXPECT_EQ(at(diamond, w, cx, cy), 13106);
    // Sums saturate at the top and the bottom.
    Map top(static_cast<size_t>(w) * h, 32000), bottom(static_cast<size_t>(w) * h, -32000);
    // A flat square of full strength adds trunc(0.25 × 32767) = 8191, so 32000 would become 40191
    // and -32000 would become -40191; both stop at the limits.
    MP_PaintWeightBrushShape(2, w, h, cx, cy, top.data(), radius, 1.0f);
    MP_PaintWeightBrushShape(2, w, h, cx, cy, bottom.data(), radius, -1.0f);
    EXPECT_EQ(at(top, w, cx, cy), 32767);
    EXPECT_EQ(at(bottom, w, cx, cy), -32767);
}

TEST(PaintWeightBrush, FollowsTheEngineBrushType)
{
    const int w = 21, h = 21;
    Map viaType(static_cast<size_t>(w) * h, 0), direct(viaType);
    // The brush type is global, so it is restored right after the call and later tests do not
    // inherit shape 3.
    const int saved = g_BrushType;
    g_BrushType = 3;
    MP_PaintWeightBrush(w, h, 10, 10, viaType.data(), 6.0f, 1.0f);
    g_BrushType = saved;
    MP_PaintWeightBrushShape(3, w, h, 10, 10, direct.data(), 6.0f, 1.0f);
    EXPECT_EQ(viaType, direct);
}

// The smoothing brush written as literally as it reads: the (2r + 70)² window around
// the dab (rows clamped, columns wrapped in panorama mode, else clamped), a one-pass
// box blur of radius 35, and the parabolic blend of rows cy − r .. cy + r − 1.
Map smoothReference(const Map& in, int w, int h, float x, float y, float radius, bool wrap)
{
    Map map = in;
    // The margin of 35 on each side equals the blur radius, so the blur of every blended pixel
    // stays inside the window. For r = 20, n is 110 and the blended rows are window rows 35 to 74,
    // whose boxes reach from 0 to 109.
    const int r = static_cast<int>(radius), n = 2 * r + 70;
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    const int ox = cx - r - 35, oy = cy - r - 35;
    Map win(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int sy = std::clamp(oy + i, 0, h - 1);
            // The remainder of a negative number is negative in C++, hence the second step: with w
            // = 150, column -5 gives -5 + 150 = 145, and column 155 gives 5.
            const int sx = wrap ? (((ox + j) % w) + w) % w : std::clamp(ox + j, 0, w - 1);
            win[static_cast<size_t>(i) * n + j] = at(map, w, sx, sy);
        }
    auto params = std::make_unique<MP_Params>();
    params->p[0][0] = 35;
    params->p[1][0] = 1;
    // Blurs in place. The window was filled completely beforehand, so the blending below, which
    // changes the map, cannot feed back into the blurred values.
    EXPECT_EQ(MP_calcBoxBlur16s(n, n, win.data(), win.data(), 2, 2, params.get()), MP_SUCCESS);
    for (int row = cy - r; row <= cy + r - 1; ++row) {
        if (row < 0 || row >= h)
            continue;
        const int dy = row - cy;
        // On the first row dy is -r, the span is 0 and the column loop does not run. Columns end
        // at cx + span - 1, one short of symmetric, just like the rows.
        const int span = static_cast<int>(std::sqrt(static_cast<float>(r * r - dy * dy)));
        for (int col = cx - span; col <= cx + span - 1; ++col) {
            if (col < 0 || col >= w)
                continue;
            const int dx = col - cx;
            // The blend factor divides the whole-number r² by the square of the unrounded radius.
            // It is 1 at the centre for radius 20, but 289 / 306.25 = 0.94 for radius 17.5, so
            // there some of the old value remains.
            const float a = static_cast<float>(r * r - dx * dx - dy * dy) / (radius * radius);
            int16_t& v = map[static_cast<size_t>(row) * w + col];
            v = static_cast<int16_t>((1.0f - a) * v + a * win[static_cast<size_t>(row - oy) * n + (col - ox)]);
        }
    }
    return map;
}

TEST(SmoothWeightBrush, BlendsTowardsTheBlurredWindow)
{
    const int w = 150, h = 110;
    // A fixed seed gives the same noise, -20000 to 20000, on every run.
    std::mt19937 rng(9);
    Map noisy(static_cast<size_t>(w) * h);
    for (auto& v : noisy)
        v = static_cast<int16_t>(static_cast<int>(rng() % 40001) - 20000);
    struct Case {
        float x, y, radius;
        int panorama;
    } cases[] = {
        {75.0f, 55.0f, 20.0f, 0},  // inside
        {3.0f, 100.0f, 17.5f, 0},  // corner: clamped window
        {2.0f, 50.0f, 12.0f, 1},   // left edge of a panorama: columns wrap
        {148.0f, 40.0f, 30.0f, 1}, // right edge of a panorama
        {-30.0f, 50.0f, 12.0f, 0}, // outside: nothing
    };
    const int saved = MP_UI_GetDeGhostPanorama();
    for (const Case& c : cases) {
        MP_UI_SetDeGhostPanorama(c.panorama);
        Map map = noisy;
        MP_SmoothWeightBrush(w, h, c.x, c.y, map.data(), c.radius);
        EXPECT_EQ(map, smoothReference(noisy, w, h, c.x, c.y, c.radius, c.panorama == 1))
            << c.x << "," << c.y << " r " << c.radius << " panorama " << c.panorama;
    }
    MP_UI_SetDeGhostPanorama(saved);
    // The centre moves all the way to the blurred value, so the noise there shrinks.
    Map map = noisy;
    MP_SmoothWeightBrush(w, h, 75.0f, 55.0f, map.data(), 20.0f);
    // The blend factor at the centre is 1 here, so the pixel becomes the box mean. Uniform noise
    // of this range has a standard deviation near 11500, and averaging 71 × 71 samples brings it
    // down to about 160, far below the limit.
    EXPECT_LT(std::abs(at(map, w, 75, 55)), 2000);
}

TEST(ResizeWeightMap, BoxMeans)
{
    // Both directions shrink by 4, while the box is 5 pixels wide, so neighbouring boxes share one
    // row or column.
    const int sw = 400, sh = 300, dw = 100, dh = 75;
    std::mt19937 rng(4);
    Map src(static_cast<size_t>(sw) * sh);
    for (auto& v : src)
        v = static_cast<int16_t>(static_cast<int>(rng() % 65535) - 32767);
    Map dst(static_cast<size_t>(dw) * dh, 0);
    MP_ResizeWeightMap(dw, dh, dw, sw, sh, 0, 0, sw, sh, src.data(), dst.data());
    for (int i = 0; i < dh; ++i)
        for (int j = 0; j < dw; ++j) {
            // 5 × 5 box (half-box 2) centred at (4j, 4i), clipped at the top and left.
            int sum = 0, count = 0;
            // The corner pixel averages 3 × 3 = 9 samples, hence the running count. No limit is
            // needed at the right and bottom: the last boxes end at column 398 of 400 and row 298
            // of 300.
            for (int y = std::max(4 * i - 2, 0); y <= 4 * i + 2; ++y)
                for (int x = std::max(4 * j - 2, 0); x <= 4 * j + 2; ++x, ++count)
                    sum += at(src, sw, x, y);
            // The sum is multiplied by the reciprocal, not divided by the count; the two can round
            // differently, and the comparison is exact.
            ASSERT_EQ(at(dst, dw, j, i), static_cast<int16_t>(static_cast<float>(sum) * (1.0f / count)))
                << j << "," << i;
        }
    // A sub-rectangle into a destination with a wider stride; the padding stays.
    Map part(static_cast<size_t>(12) * 10, 777);
    // The source rectangle runs from (100, 50) to (140, 90), so 40 pixels become 10, again a step
    // of 4. Columns 10 and 11 of each destination row are padding.
    MP_ResizeWeightMap(10, 10, 12, sw, sh, 100, 50, 140, 90, src.data(), part.data());
    for (int i = 0; i < 10; ++i) {
        int sum = 0;
        // The boxes may reach beyond the rectangle into the rest of the source: the first column
        // averages source columns 98 to 102. All 25 samples therefore count.
        for (int y = 50 + 4 * i - 2; y <= 50 + 4 * i + 2; ++y)
            for (int x = 100 - 2; x <= 100 + 2; ++x)
                sum += at(src, sw, x, y);
        EXPECT_EQ(part[static_cast<size_t>(i) * 12], static_cast<int16_t>(static_cast<float>(sum) * (1.0f / 25)));
        EXPECT_EQ(part[static_cast<size_t>(i) * 12 + 10], 777);
    }
    // No destination size: nothing happens.
    Map untouched(4, 5);
    MP_ResizeWeightMap(0, 2, 2, sw, sh, 0, 0, sw, sh, src.data(), untouched.data());
    EXPECT_EQ(untouched, Map(4, 5));
}

TEST(WeightedFusionRows, OneExposureAndTwo)
{
    // Must come first, since the expected weights below read MP_DetailCurveTable.
    MP_calcDetailCurve(0.25f);
    const int w = 4; // two rows
    const std::vector<uint16_t> pic = {65535, 32768, 1, 1000, 2000, 3000, 40000, 50000, 60000, 7, 8, 9,
                                       100,   200,   300, 0,  65535, 0,   12345, 23456, 34567, 9, 9, 9};
    // l = max(32, W + 2 × curve[M + 32768]): 32 (exact), 33, clamped up to 32, 65535 + detail.
    const std::vector<uint16_t> weights = {32, 33, 40, 65535, 32, 1000, 1, 20000};
    const std::vector<int16_t> manual = {0, 0, -32767, 16384, 0, -16384, 0, 0};
    const uint16_t* pictures[] = {pic.data()};
    const uint16_t* weightMaps[] = {weights.data()};
    const int16_t* manualMaps[] = {manual.data()};
    std::vector<uint16_t> out(pic.size(), 0xEEEE);
    MP_WeightRowsJob job;
    job.width = w;
    job.count = 1;
    job.pictures = pictures;
    job.weights = weightMaps;
    job.manual = manualMaps;
    job.destination = out.data();
    // The row band is half open: 0 to 1 covers row 0 alone.
    MP_calcWeightedFusionRows(&job, 0, 1);
    // The fixed-point share of a single exposure, with 8192 (2^13) standing for 1. For l = 32:
    // 2^30 / 32 / 2 = 16777216, times 16, shifted right by 15, gives 8192. For l = 33 the halving
    // drops the odd bit, leaving 7943, so the pixel comes out about 3 percent darker.
    auto share = [](int64_t l) { return (((int64_t{1} << 30) / l >> 1) * (l >> 1)) >> 15; };
    for (int x = 0; x < w; ++x) {
        // Adding 32768 turns the signed manual value into a table index from 0 to 65535. The floor
        // of 32 keeps the divisor above zero.
        const int64_t l = std::max<int64_t>(32, weights[x] + 2 * MP_DetailCurveTable[manual[x] + 32768]);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out[x * 3 + c], (pic[x * 3 + c] * share(l)) >> 13) << x << " " << c;
    }
    EXPECT_EQ(share(32), 8192); // a weight of 32 reproduces the picture exactly
    EXPECT_EQ(share(33), 7943);
    EXPECT_EQ((std::vector<uint16_t>{out[0], out[1], out[2]}), (std::vector<uint16_t>{65535, 32768, 1}));
    for (size_t i = w * 3; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xEEEE); // row 1 is not in the band

    // Two exposures: shares by weight, the sum saturating at 65535.
    const std::vector<uint16_t> pic2(pic.size(), 65535);
    const std::vector<uint16_t> weights2(weights.size(), 3000);
    const uint16_t* pictures2[] = {pic.data(), pic2.data()};
    const uint16_t* weightMaps2[] = {weights.data(), weights2.data()};
    const int16_t* manualMaps2[] = {manual.data(), manual.data()};
    job.count = 2;
    job.pictures = pictures2;
    job.weights = weightMaps2;
    job.manual = manualMaps2;
    MP_calcWeightedFusionRows(&job, 1, 2);
    for (int x = 0; x < w; ++x) {
        const size_t i = w + x;
        const int64_t l1 = std::max<int64_t>(32, weights[i] + 2 * MP_DetailCurveTable[manual[i] + 32768]);
        const int64_t l2 = std::max<int64_t>(32, 3000 + 2 * MP_DetailCurveTable[manual[i] + 32768]);
        // One normaliser serves both exposures, so each share is its own weight relative to l1 +
        // l2.
        const int64_t n = (int64_t{1} << 30) / (l1 + l2);
        for (int c = 0; c < 3; ++c) {
            const int64_t acc = pic[i * 3 + c] * (((n >> 1) * (l1 >> 1)) >> 15) + 65535 * (((n >> 1) * (l2 >> 1)) >> 15);
            // 2^29 shifted right by 13 is 65536, the first value that no longer fits 16 bits, so
            // sums from there on become 65535.
            EXPECT_EQ(out[i * 3 + c], acc < (int64_t{1} << 29) ? acc >> 13 : 65535) << x << " " << c;
        }
    }
    // An exposure without a manual map takes no part; without any, rows stay as they were.
    const int16_t* noManual[] = {nullptr};
    job.count = 1;
    job.pictures = pictures;
    job.weights = weightMaps;
    job.manual = noManual;
    std::vector<uint16_t> before = out;
    MP_calcWeightedFusionRows(&job, 0, 2);
    EXPECT_EQ(out, before);
}

TEST(LuminanceMapRows, RampEnds)
{
    const std::vector<uint16_t> pic = {0, 0, 0, 65535, 65535, 65535, 32768, 32768, 32768, 65535, 0, 0};
    std::vector<uint16_t> out(pic.size());
    const uint16_t* pictures[] = {pic.data()};
    MP_WeightRowsJob job;
    job.width = 4;
    job.count = 1;
    job.pictures = pictures;
    job.destination = out.data();
    MP_calcLuminanceMapRows(&job, 0, 1);
    // Black: entry 0, magenta. White: entry 255 (t = 4.98, between yellow and red).
    // Mid grey: entry 128 (t = 2.5, between cyan and green). Pure red: (65535 / 3) >> 8 = 85.
    const std::vector<uint16_t> expected = {65535, 0,    65535, 65535, 1279, 0,
                                            0,     65535, 32767, 0,     43263, 65535};
    EXPECT_EQ(out, expected);
    // Two pictures: the sum over both, scaled by 65536 / 2.
    const std::vector<uint16_t> white(pic.size(), 65535);
    const uint16_t* two[] = {pic.data(), white.data()};
    job.count = 2;
    job.pictures = two;
    MP_calcLuminanceMapRows(&job, 0, 1);
    // The second pixel is white in both pictures, so the scaled sum must land on entry 255 again,
    // as it did with one picture.
    EXPECT_EQ((std::vector<uint16_t>(out.begin() + 3, out.begin() + 6)), (std::vector<uint16_t>{65535, 1279, 0}));
}

} // namespace
