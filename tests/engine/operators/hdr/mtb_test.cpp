// Threshold bitmaps: levels, smoothing and match scores.

#include "engine/core/mp_engine.h"
#include "engine/operators/hdr/mp_align.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/operators/hdr/align_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace align_test;

namespace {

// Sets the luminance weights for one test and restores them afterwards.
class LuminanceWeights {
public:
    LuminanceWeights(float r, float g, float b)
    {
        MP_UI_GetLuminanceWeights(&m_r, &m_g, &m_b);
        MP_UI_SetLuminanceWeights(r, g, b);
    }
    ~LuminanceWeights() { MP_UI_SetLuminanceWeights(m_r, m_g, m_b); }

private:
    float m_r, m_g, m_b;
};

// With the weights (1, 0, 0) a red value of 4 * bin lands exactly in that bin.
Picture binPicture(const std::vector<int>& bins, int w)
{
    const int h = static_cast<int>((bins.size() + w - 1) / w);
    Picture p = constant(w, h, 0, 0, 0);
    for (size_t i = 0; i < bins.size(); ++i)
        p.px[3 * i] = static_cast<uint16_t>(bins[i] * 4);
    return p;
}

// The box smoothing written out from its definition: two passes of (k * S) >> 20 over
// the window x - r + 1 .. x + r with clamped edges.
std::vector<uint8_t> boxReference(std::vector<uint8_t> b, int w, int h, int r)
{
    if (r >= w)
        r = w - 1;
    if (r <= 0)
        return b;
    const int64_t k = (int64_t{1} << 20) / (2 * r);
    std::vector<uint8_t> t(b.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int i = x - r + 1; i <= x + r; ++i)
                s += b[static_cast<size_t>(y) * w + std::clamp(i, 0, w - 1)];
            t[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((k * s) >> 20);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int i = y - r + 1; i <= y + r; ++i)
                s += t[static_cast<size_t>(std::clamp(i, 0, h - 1)) * w + x];
            b[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((k * s) >> 20);
        }
    return b;
}

std::vector<uint8_t> randomBitmap(int w, int h, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> b(static_cast<size_t>(w) * h);
    for (auto& v : b)
        v = static_cast<uint8_t>(rng() & 3);
    return b;
}

} // namespace

TEST(ThresholdBitmap, BlackAndWhitePicturesPutEveryPixelOnLevelThree)
{
    LuminanceWeights weights(1.0f, 0.0f, 0.0f);
    struct Case {
        uint16_t value;
        float fraction;
    } cases[] = {{0, 0.0f}, {65535, 1.0f}};
    for (const Case& c : cases) {
        Picture p = constant(9, 7, c.value, c.value, c.value);
        std::vector<uint8_t> bitmap(p.pixels(), 99);
        float low = -1, mid = -1, high = -1;
        MP_calcMTB(p.data(), bitmap.data(), p.w, p.h, &low, &mid, &high);
        EXPECT_EQ(low, c.fraction);
        EXPECT_EQ(mid, c.fraction);
        EXPECT_EQ(high, c.fraction);
        EXPECT_TRUE(std::all_of(bitmap.begin(), bitmap.end(), [](uint8_t v) { return v == 3; })) << c.value;
    }
}

TEST(ThresholdBitmap, LevelsFollowTheCutsAndABoundaryAtBinOneFallsToPositionZero)
{
    LuminanceWeights weights(1.0f, 0.0f, 0.0f);
    // 100 pixels: 17 in bin 0, 1 in bin 1 (so the 17 % cut is bin 1), 32 in bin 1000,
    // 33 in bin 2000 and 17 in bin 3000.
    std::vector<int> bins;
    bins.insert(bins.end(), 17, 0);
    bins.push_back(1);
    bins.insert(bins.end(), 32, 1000);
    bins.insert(bins.end(), 33, 2000);
    bins.insert(bins.end(), 17, 3000);
    Picture p = binPicture(bins, 10);
    std::vector<uint8_t> bitmap(p.pixels());
    float low, mid, high;
    MP_CreateMTB(p.data(), bitmap.data(), p.w, p.h, &low, &mid, &high);
    const float inv = static_cast<float>(1.0 / 16383.0);
    EXPECT_EQ(low, 1.0f * inv);
    EXPECT_EQ(mid, 2000.0f * inv);
    EXPECT_EQ(high, 3000.0f * inv);
    // The fraction of bin 1 converts back to table position 0, so bin 0 is level 1.
    for (size_t i = 0; i < bins.size(); ++i) {
        const int expected = bins[i] < 2000 ? 1 : (bins[i] < 3000 ? 2 : 3);
        EXPECT_EQ(bitmap[i], expected) << "pixel " << i << " bin " << bins[i];
    }
}

TEST(ThresholdBitmap, WidePicturesCountEverySecondColumnInTheHistogram)
{
    LuminanceWeights weights(1.0f, 0.0f, 0.0f);
    // Even columns dark, odd columns bright: at 800 columns only the dark ones are
    // counted and the median is bin 0; at 798 all are counted and it is bin 1000.
    for (int w : {798, 800}) {
        std::vector<int> bins(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x)
            bins[x] = (x & 1) ? 1000 : 0;
        Picture p = binPicture(bins, w);
        std::vector<uint8_t> bitmap(p.pixels());
        float mid;
        MP_calcMTB(p.data(), bitmap.data(), p.w, p.h, nullptr, &mid, nullptr);
        EXPECT_EQ(mid, w == 800 ? 0.0f : 1000.0f * static_cast<float>(1.0 / 16383.0)) << w;
    }
}

TEST(ThresholdBitmap, BoxSmoothingMatchesItsDefinition)
{
    struct Case {
        int w, h, r;
    } cases[] = {{4, 4, 2}, {4, 9, 2}, {9, 4, 2}, {7, 5, 1}, {13, 11, 3}, {17, 6, 5}, {5, 5, 9}, {31, 23, 4}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = randomBitmap(c.w, c.h, static_cast<uint32_t>(c.w * 100 + c.h * 10 + c.r));
        const std::vector<uint8_t> expected = boxReference(b, c.w, c.h, c.r);
        std::vector<uint8_t> scratch(b.size());
        MP_SmoothMTB(c.r, c.w, c.h, b.data(), scratch.data());
        EXPECT_EQ(b, expected) << c.w << "x" << c.h << " r " << c.r;
    }
}

TEST(ThresholdBitmap, RadiusThreeLosesALevelThroughTheTruncatedFactor)
{
    // Six 1s sum to 0 after one pass; six 3s to 2 after the first pass and 1 after the second.
    std::vector<uint8_t> ones(8 * 8, 1), threes(8 * 8, 3), scratch(8 * 8);
    MP_BoxBlurMTB(3, 8, 8, ones.data(), scratch.data());
    MP_BoxBlurMTB(3, 8, 8, threes.data(), scratch.data());
    EXPECT_TRUE(std::all_of(ones.begin(), ones.end(), [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(threes.begin(), threes.end(), [](uint8_t v) { return v == 1; }));
}

TEST(ThresholdBitmap, RadiusTwoFastPathEqualsGeneralPath)
{
    for (int w = 5; w <= 21; w += 3)
        for (int h = 5; h <= 19; h += 2) {
            std::vector<uint8_t> fast = randomBitmap(w, h, static_cast<uint32_t>(w * 37 + h));
            std::vector<uint8_t> general = fast, scratch(fast.size());
            MP_SmoothMTB5(w, h, fast.data(), scratch.data());
            MP_BoxBlurMTB(2, w, h, general.data(), scratch.data());
            ASSERT_EQ(fast, general) << w << "x" << h;
        }
    std::vector<uint8_t> big = randomBitmap(1021, 67, 5), general = big, scratch(big.size());
    MP_SmoothMTB5(1021, 67, big.data(), scratch.data());
    MP_BoxBlurMTB(2, 1021, 67, general.data(), scratch.data());
    EXPECT_EQ(big, general);
}

TEST(ThresholdBitmap, OnePixelWideBitmapStaysUnchanged)
{
    std::vector<uint8_t> b = randomBitmap(1, 9, 3), original = b, scratch(b.size());
    MP_SmoothMTB(2, 1, 9, b.data(), scratch.data());
    EXPECT_EQ(b, original);
}

TEST(ThresholdBitmap, MatchScores)
{
    std::vector<uint8_t> a = randomBitmap(16, 12, 1);
    std::vector<uint8_t> other(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        other[i] = static_cast<uint8_t>((a[i] + 1) & 3);
    EXPECT_EQ(MP_calcMTBMatch(a.data(), a.data(), 16, 12), 1.0f);
    EXPECT_EQ(MP_calcMTBMatchSampled(a.data(), a.data(), 16, 12), 1.0f);
    EXPECT_EQ(MP_calcMTBMatch(a.data(), other.data(), 16, 12), 0.0f);
    EXPECT_EQ(MP_calcMTBMatchSampled(a.data(), other.data(), 16, 12), 0.0f);
    // One differing byte off the 4 x 4 grid changes only the full score.
    other = a;
    other[1] ^= 1;
    EXPECT_EQ(MP_calcMTBMatchSampled(a.data(), other.data(), 16, 12), 1.0f);
    EXPECT_EQ(MP_calcMTBMatch(a.data(), other.data(), 16, 12), 191.0f / 192.0f);
    // The sampled divisor is w * h / 16: four samples of a 5 x 5 bitmap score 2.56.
    std::vector<uint8_t> five = randomBitmap(5, 5, 2);
    EXPECT_FLOAT_EQ(MP_calcMTBMatchSampled(five.data(), five.data(), 5, 5), 2.56f);
    EXPECT_EQ(MP_calcMTBMatch(nullptr, a.data(), 16, 12), 0.0f);
    EXPECT_EQ(MP_calcMTBMatchSampled(a.data(), nullptr, 16, 12), 0.0f);
}

TEST(ThresholdBitmap, CompareScoresAPictureAgainstTheReference)
{
    const Picture m = master(64, 48);
    const std::vector<uint8_t> ref = reference(m);
    std::vector<uint8_t> bitmap(m.pixels()), scratch(m.pixels());
    EXPECT_EQ(MP_CompareMTB(ref.data(), scratch.data(), bitmap.data(), m.data(), m.w, m.h), 1.0f);
    const Picture shifted = render(64, 48, [](double x, double y, double& u, double& v) {
        u = x + 7;
        v = y - 5;
    });
    EXPECT_LT(MP_CompareMTB(ref.data(), scratch.data(), bitmap.data(), shifted.data(), m.w, m.h), 0.8f);
}
