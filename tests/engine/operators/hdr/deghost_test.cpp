#include "engine/operators/hdr/mp_deghost.h"

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/mp_weightmaps.h"
#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Picture = std::vector<uint16_t>;
using Bitmap = std::vector<uint8_t>;
using Map = std::vector<int16_t>;

// Saves and restores the engine words the deghosting reads.
class DeGhost : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto_ = MP_UI_GetDeGhostAuto();
        method_ = MP_UI_GetDeGhostLocalMethod();
        panorama_ = MP_UI_GetDeGhostPanorama();
        factor_ = MP_UI_GetPreviewScalingFactor();
        MP_UI_GetLuminanceWeights(&r_, &g_, &b_);
        MP_UI_SetDeGhostAuto(0);
        MP_UI_SetDeGhostLocalMethod(0);
        MP_UI_SetDeGhostPanorama(0);
        MP_UI_SetPreviewScalingFactor(0.5f);
        MP_UI_SetLuminanceWeights(0.25f, 0.5f, 0.25f);
    }
    void TearDown() override
    {
        MP_UI_SetDeGhostAuto(auto_);
        MP_UI_SetDeGhostLocalMethod(method_);
        MP_UI_SetDeGhostPanorama(panorama_);
        MP_UI_SetPreviewScalingFactor(factor_);
        MP_UI_SetLuminanceWeights(r_, g_, b_);
    }
    int auto_ = 0, method_ = 0, panorama_ = 0;
    float factor_ = 1.0f, r_ = 0, g_ = 0, b_ = 0;
};

Picture noisePicture(int w, int h, uint32_t seed)
{
    std::mt19937 rng(seed);
    Picture p(static_cast<size_t>(w) * h * 3);
    for (auto& v : p)
        v = static_cast<uint16_t>(10000 + rng() % 40000);
    return p;
}

void fillBox(Picture& p, int w, int x0, int y0, int size, uint16_t value)
{
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
            for (int c = 0; c < 3; ++c)
                p[(static_cast<size_t>(y) * w + x) * 3 + c] = value;
}

// Distance from (x, y) to the box [x0, x0 + size) × [y0, y0 + size).
double boxDistance(int x, int y, int x0, int y0, int size)
{
    const double dx = std::max({x0 - x, 0, x - (x0 + size - 1)});
    const double dy = std::max({y0 - y, 0, y - (y0 + size - 1)});
    return std::sqrt(dx * dx + dy * dy);
}

TEST_F(DeGhost, MovingObjectGetsNegativeDabsWhereItMovedAndNowhereElse)
{
    const int w = 320, h = 240, w2 = 640, h2 = 480, size = 24;
    const int ax = 40, ay = 40, bx = 230, by = 150; // object in the reference, then in the exposure
    Picture reference = noisePicture(w, h, 77);
    Picture exposure = reference;
    fillBox(reference, w, ax, ay, size, 60000);
    fillBox(exposure, w, bx, by, size, 60000);
    Bitmap refBitmap(static_cast<size_t>(w) * h);
    MP_calcDeGhostMTB(reference.data(), refBitmap.data(), w, h, nullptr, nullptr);

    Map map(static_cast<size_t>(w) * h, 0), map2(static_cast<size_t>(w2) * h2, 0);
    ASSERT_EQ(MP_calcDeGhostWeightMap(w, h, w2, h2, exposure.data(), refBitmap.data(), map.data(), map2.data(), 1.0f),
              1);
    // A marked block of 16 reaches 16 pixels past the object, its dab 66 further.
    const double reach = 16 + 66 + 1;
    int negative = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int16_t v = map[static_cast<size_t>(y) * w + x];
            ASSERT_LE(v, 0) << x << "," << y;
            negative += v < 0;
            if (boxDistance(x, y, ax, ay, size) > reach && boxDistance(x, y, bx, by, size) > reach) {
                ASSERT_EQ(v, 0) << "dab far from the object at " << x << "," << y;
            }
        }
    EXPECT_GT(negative, 1000);
    for (auto [x, y] : {std::pair{ax + size / 2, ay + size / 2}, {bx + size / 2, by + size / 2}}) {
        EXPECT_LT(map[static_cast<size_t>(y) * w + x], -20000) << x << "," << y;
        EXPECT_LT(map2[static_cast<size_t>(2 * y) * w2 + 2 * x], -20000) << x << "," << y;
    }
    // The full-size map gets the same dabs at twice the coordinates and radius.
    for (int y = 0; y < h2; y += 3)
        for (int x = 0; x < w2; x += 3) {
            const int16_t v = map2[static_cast<size_t>(y) * w2 + x];
            ASSERT_LE(v, 0);
            if (boxDistance(x / 2, y / 2, ax, ay, size) > reach + 1 && boxDistance(x / 2, y / 2, bx, by, size) > reach + 1) {
                ASSERT_EQ(v, 0) << x << "," << y;
            }
        }
    // Nothing moved: nothing painted.
    Map still(static_cast<size_t>(w) * h, 0);
    EXPECT_EQ(MP_calcDeGhostWeightMap(w, h, w2, h2, reference.data(), refBitmap.data(), still.data(), nullptr, 1.0f), 0);
    EXPECT_EQ(still, Map(still.size(), 0));
    // The local builder finds the same object.
    MP_UI_SetDeGhostAuto(1);
    Bitmap localRef(refBitmap.size());
    MP_calcDeGhostMTBLocal(reference.data(), localRef.data(), w, h, nullptr, nullptr);
    Map local(static_cast<size_t>(w) * h, 0);
    EXPECT_EQ(MP_calcDeGhostWeightMap(w, h, w2, h2, exposure.data(), localRef.data(), local.data(), nullptr, 1.0f), 1);
    EXPECT_LT(local[static_cast<size_t>(by + size / 2) * w + bx + size / 2], 0);
}

TEST_F(DeGhost, GlobalThresholds)
{
    // All samples in one bin k > 0: both thresholds (k − 1) / 16383, every pixel bright.
    const int w = 9, h = 7;
    const Picture grey(static_cast<size_t>(w) * h * 3, 20000);
    const int k = static_cast<int>((20000 * 4096 + 20000 * 8192 + 20000 * 4096) >> 16);
    Bitmap bitmap(static_cast<size_t>(w) * h, 9);
    float lower = -1, upper = -1;
    MP_calcDeGhostMTB(grey.data(), bitmap.data(), w, h, &lower, &upper);
    EXPECT_FLOAT_EQ(lower, (k - 1) / 16383.0f);
    EXPECT_FLOAT_EQ(upper, (k - 1) / 16383.0f);
    EXPECT_EQ(bitmap, Bitmap(bitmap.size(), 1));
    // One sample: the targets are 0, the thresholds stay 0 and 1.
    MP_calcDeGhostMTB(grey.data(), bitmap.data(), 1, 1, &lower, &upper);
    EXPECT_EQ(lower, 0.0f);
    EXPECT_EQ(upper, 1.0f);
    // A ramp of 100 values: the 45 % and 55 % points.
    Picture ramp(100 * 3);
    for (int i = 0; i < 100; ++i)
        ramp[i * 3] = ramp[i * 3 + 1] = ramp[i * 3 + 2] = static_cast<uint16_t>(600 * i + 300);
    Bitmap rampBits(100);
    MP_calcDeGhostMTB(ramp.data(), rampBits.data(), 100, 1, &lower, &upper);
    auto binOf = [](int v) { return (v * 16384) >> 16; };
    EXPECT_FLOAT_EQ(lower, (binOf(600 * 44 + 300) - 1) / 16383.0f); // 45th value: index 44
    EXPECT_FLOAT_EQ(upper, (binOf(600 * 54 + 300) - 1) / 16383.0f);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(rampBits[i], binOf(600 * i + 300) > static_cast<int>(upper * 16383.0f)  ? 1
                               : binOf(600 * i + 300) < static_cast<int>(lower * 16383.0f) ? 0
                                                                                          : 2)
            << i;
    // Null out pointers are allowed.
    MP_calcDeGhostMTB(ramp.data(), rampBits.data(), 100, 1, nullptr, nullptr);
}

TEST_F(DeGhost, ThresholdsOutsideTheWindowPaintNothing)
{
    // More than 45 % black: the lower threshold stays 0.0, below 0.02.
    const int w = 40, h = 30;
    Picture pic = noisePicture(w, h, 3);
    for (size_t i = 0; i < pic.size() / 2; ++i)
        pic[i] = 0;
    Bitmap ref(static_cast<size_t>(w) * h, 0); // differs everywhere it matters
    Map map(static_cast<size_t>(w) * h, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MP_calcDeGhostWeightMap(w, h, w, h, pic.data(), ref.data(), map.data(), map.data(), 1.0f), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(map, Map(map.size(), 0));
    EXPECT_NE(log.find("DeGhost MinError: 0.080000 - mtb45: 0.000000 / mtb55: "), std::string::npos) << log;
    EXPECT_NE(log.find(" \r\n"), std::string::npos);
}

// The local builder as it reads: per pixel, a cleared 256-bin histogram of the
// diamond, the first bins past 45 % and 55 %, the class.
Bitmap localReference(const Picture& p, int w, int h, int method)
{
    const int r = method == 1 ? 6 : (method == 2 ? 5 : 4);
    auto value = [&](int x, int y) {
        const uint16_t* q = &p[(static_cast<size_t>(y) * w + x) * 3];
        switch (method) {
        case 1: return (q[0] + 2 * q[1] + q[2]) >> 10;
        case 2: return std::max({q[0], q[1], q[2]}) >> 8;
        case 3: return (std::max({q[0], q[1], q[2]}) - std::min({q[0], q[1], q[2]})) >> 8;
        default: return static_cast<int>((q[0] * 4096ll + q[1] * 8192ll + q[2] * 4096ll) >> 22);
        }
    };
    Bitmap out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hist[256] = {};
            int q = 0;
            for (int dy = -r; dy <= r; ++dy) {
                if (y + dy < 0 || y + dy >= h)
                    continue;
                for (int xx = std::max(0, x - r + std::abs(dy)); xx <= std::min(w - 1, x + r - std::abs(dy)); ++xx, ++q)
                    ++hist[value(xx, y + dy)];
            }
            int lo = 0, run = 0;
            for (lo = 0; lo < 256; ++lo)
                if ((run += hist[lo]) > q * 45 / 100)
                    break;
            int hi = lo;
            for (; hi < 255 && run <= q * 55 / 100;)
                run += hist[++hi];
            const int v = value(x, y);
            uint8_t c = 2;
            if (v < lo && (method != 0 || v > 8))
                c = 0;
            else if (v > hi && (method != 0 || v < 248))
                c = 1;
            out[static_cast<size_t>(y) * w + x] = c;
        }
    return out;
}

TEST_F(DeGhost, LocalBuilderByMethod)
{
    const int w = 37, h = 23;
    std::mt19937 rng(12);
    Picture pic(static_cast<size_t>(w) * h * 3);
    for (auto& v : pic)
        v = static_cast<uint16_t>(rng() % 65536);
    // Near-black and near-white patches, which method 0 leaves out of the comparison.
    fillBox(pic, w, 3, 3, 5, 1000);
    fillBox(pic, w, 20, 10, 5, 65000);
    for (int method = 0; method <= 3; ++method) {
        MP_UI_SetDeGhostLocalMethod(method);
        Bitmap bits(static_cast<size_t>(w) * h, 7);
        float lower = 0, upper = 0;
        MP_calcDeGhostMTBLocal(pic.data(), bits.data(), w, h, &lower, &upper);
        EXPECT_EQ(lower, 0.45f);
        EXPECT_EQ(upper, 0.55f);
        EXPECT_EQ(bits, localReference(pic, w, h, method)) << "method " << method;
    }
    // Method 0: a dark spot among brighter values stays 2 when its value is 8 or less.
    MP_UI_SetDeGhostLocalMethod(0);
    Picture spot(static_cast<size_t>(15) * 15 * 3, 30000);
    fillBox(spot, 15, 7, 7, 1, 2000); // value (2000 × 16384) >> 22 = 7
    Bitmap bits(15 * 15);
    MP_calcDeGhostMTBLocal(spot.data(), bits.data(), 15, 15, nullptr, nullptr);
    EXPECT_EQ(bits[7 * 15 + 7], 2);
    fillBox(spot, 15, 7, 7, 1, 2400); // value 9
    MP_calcDeGhostMTBLocal(spot.data(), bits.data(), 15, 15, nullptr, nullptr);
    EXPECT_EQ(bits[7 * 15 + 7], 0);
    MP_UI_SetDeGhostLocalMethod(2); // max >> 8: the spot of value 7 is dark
    fillBox(spot, 15, 7, 7, 1, 2000);
    MP_calcDeGhostMTBLocal(spot.data(), bits.data(), 15, 15, nullptr, nullptr);
    EXPECT_EQ(bits[7 * 15 + 7], 0);
}

TEST_F(DeGhost, BlockRules)
{
    const int w = 16, h = 16;
    const size_t n = static_cast<size_t>(w) * h;
    Bitmap checker(n), zeros(n, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            checker[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x + y) & 1);
    Map map(n, 0);
    // Equal bitmaps: no block, no dab.
    Bitmap same = checker;
    EXPECT_EQ(MP_calcDeGhostBlocks(w, h, w, h, same.data(), checker.data(), map.data(), nullptr, 1.0f, 0.0f, 9), 0);
    EXPECT_EQ(map, Map(n, 0));
    // Every even block of a checkerboard against zeros differs in exactly half its
    // pixels: not marked at a minimum error of exactly 0.5 (the test is strict) ...
    Bitmap bits = checker;
    EXPECT_EQ(MP_calcDeGhostBlocks(w, h, w, h, bits.data(), zeros.data(), map.data(), nullptr, 1.0f, 0.5f, 7), 0);
    EXPECT_EQ(map, Map(n, 0));
    // ... and marked at 0.49: the 16-block takes it all; its dab has radius 66 and
    // strength −(0.5)^(1/4), centred at (8, 8).
    bits = checker;
    EXPECT_EQ(MP_calcDeGhostBlocks(w, h, w, h, bits.data(), zeros.data(), map.data(), nullptr, 1.0f, 0.49f, 7), 1);
    Map expected(n, 0);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 8.0f, 8.0f, expected.data(), 66.0f, -std::sqrt(std::sqrt(0.5f)));
    EXPECT_EQ(map, expected);
    EXPECT_EQ(bits, Bitmap(n, 2)); // marked blocks are excluded from smaller levels

    // Three quarters excluded and the rest differing: never marked at any level.
    Bitmap mostlyExcluded(n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mostlyExcluded[static_cast<size_t>(y) * w + x] = (x % 2 == 0 && y % 2 == 0) ? 1 : 2;
    std::fill(map.begin(), map.end(), 0);
    EXPECT_EQ(MP_calcDeGhostBlocks(w, h, w, h, mostlyExcluded.data(), zeros.data(), map.data(), nullptr, 1.0f, 0.0f, 7), 0);
    EXPECT_EQ(map, Map(n, 0));

    // One differing pixel: too little for blocks of 4 and more (1/16 < 0.08), found by
    // the 2-blocks of method 3 (1/4), whose centre is the block's origin + 1.
    Bitmap one(64 * 64, 0), ref(64 * 64, 0);
    one[20 * 64 + 33] = 1;
    Map big(64 * 64, 0);
    Bitmap copy = one;
    EXPECT_EQ(MP_calcDeGhostBlocks(64, 64, 64, 64, copy.data(), ref.data(), big.data(), nullptr, 1.0f, 0.08f,
                                   MP_DeGhostLevelCount(0)),
              0);
    copy = one;
    EXPECT_EQ(MP_calcDeGhostBlocks(64, 64, 64, 64, copy.data(), ref.data(), big.data(), nullptr, 1.0f, 0.08f,
                                   MP_DeGhostLevelCount(3)),
              1);
    Map single(64 * 64, 0);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, 64, 64, 33.0f, 21.0f, single.data(), std::pow(2.0f / 16.0f, 0.8f) * 66.0f,
                             -std::sqrt(std::sqrt(0.25f)));
    EXPECT_EQ(big, single);
    // With a minimum error of 0.3 only the single pixel itself qualifies (share 1).
    copy = one;
    std::fill(big.begin(), big.end(), 0);
    std::fill(single.begin(), single.end(), 0);
    EXPECT_EQ(MP_calcDeGhostBlocks(64, 64, 64, 64, copy.data(), ref.data(), big.data(), nullptr, 1.0f, 0.3f, 9), 1);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, 64, 64, 33.0f, 20.0f, single.data(), std::pow(1.0f / 16.0f, 0.8f) * 66.0f,
                             -1.0f);
    EXPECT_EQ(big, single);
    EXPECT_EQ(MP_DeGhostLevelCount(0), 7);
    EXPECT_EQ(MP_DeGhostLevelCount(1), 7);
    EXPECT_EQ(MP_DeGhostLevelCount(2), 7);
    EXPECT_EQ(MP_DeGhostLevelCount(3), 9);

    // Strength 0: marked, a dab of strength 0.
    bits = checker;
    std::fill(map.begin(), map.end(), 0);
    EXPECT_EQ(MP_calcDeGhostBlocks(w, h, w, h, bits.data(), zeros.data(), map.data(), nullptr, 0.0f, 0.1f, 7), 1);
    EXPECT_EQ(map, Map(n, 0));
}

TEST_F(DeGhost, LevelRadii)
{
    const float expected[9] = {66.0f, 59.31f, 52.43f, 45.32f, 37.91f, 30.11f, 21.77f, 12.50f, 7.18f};
    const int sizes[9] = {16, 14, 12, 10, 8, 6, 4, 2, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(std::pow(sizes[i] / 16.0f, 0.8f) * 66.0f, expected[i], 0.006f) << sizes[i];
}

TEST_F(DeGhost, PanoramaPaintsAcrossTheSeamInBothMaps)
{
    const int w = 48, h = 16, w2 = 96, h2 = 32;
    Bitmap bits(static_cast<size_t>(w) * h, 0), ref(bits.size(), 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bits[static_cast<size_t>(y) * w + x] = 1; // the left-most block differs wholly
    MP_UI_SetDeGhostPanorama(1);
    Map map(bits.size(), 0), map2(static_cast<size_t>(w2) * h2, 0);
    EXPECT_EQ(MP_calcDeGhostBlocks(w, h, w2, h2, bits.data(), ref.data(), map.data(), map2.data(), 0.5f, 0.1f, 7), 1);
    Map expected(map.size(), 0), expected2(map2.size(), 0);
    for (float dx : {0.0f, float(w), -float(w)})
        MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 8.0f + dx, 8.0f, expected.data(), 66.0f, -0.5f);
    for (float dx : {0.0f, float(w2), -float(w2)})
        MP_PaintWeightBrushShape(MP_BRUSH_DISC, w2, h2, 16.0f + dx, 16.0f, expected2.data(), 132.0f, -0.5f);
    EXPECT_EQ(map, expected);
    EXPECT_EQ(map2, expected2);
    // The wrapped dab reaches the right edge, which a single dab at x = 8 does not.
    Map plain(map.size(), 0);
    MP_PaintWeightBrushShape(MP_BRUSH_DISC, w, h, 8.0f, 8.0f, plain.data(), 66.0f, -0.5f);
    EXPECT_LT(map[static_cast<size_t>(8) * w + w - 1], plain[static_cast<size_t>(8) * w + w - 1]);
}

TEST_F(DeGhost, BrushWordStaysAsItWas)
{
    const int w = 64, h = 48;
    Picture reference = noisePicture(w, h, 5), exposure = reference;
    fillBox(exposure, w, 20, 20, 16, 60000);
    Bitmap ref(static_cast<size_t>(w) * h);
    MP_calcDeGhostMTB(reference.data(), ref.data(), w, h, nullptr, nullptr);
    const int saved = g_BrushType;
    g_BrushType = 5;
    Map map(ref.size(), 0);
    EXPECT_EQ(MP_calcDeGhostWeightMap(w, h, w, h, exposure.data(), ref.data(), map.data(), nullptr, 1.0f), 1);
    EXPECT_EQ(g_BrushType, 5);
    g_BrushType = saved;
    // The dabs are discs all the same: the value at a block centre is the deepest nearby.
    EXPECT_LT(map[static_cast<size_t>(28) * w + 28], 0);
}

} // namespace
