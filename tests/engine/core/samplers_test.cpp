// Pixel samplers against a plain computation of the read rule: every member at a table
// of positions (inside, between pixels, left of and beyond the picture, far away),
// clamped and wrapped, 8 and 16 bit, linear and curve weights; the worked positions;
// the row samplers; empty pictures and NaN positions.

#include "engine/core/mp_samplers.h"
#include "engine_fixture.h"
#include "picture_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The factor is 65537 / 2^32, which is 1 / 65535 almost exactly because 65535 * 65537 = 2^32 - 1.
// A full 65535 therefore rounds to 1.0f. The float members are compared with an integer read
// multiplied by this constant.
constexpr float kUnit = 65537.0f / 4294967296.0f;

// The read rule written out: cell floor(x), fraction x - floor(x); clamped cells are
// clamped into the picture, wrapped cells reduced modulo the size (the second tap of
// the last column is the first column).
struct Ref {
    int w, h;
    bool wrap;
    // Selects where the weights come from: g_ZoomTable when set, the plain linear fraction
    // otherwise.
    bool curve;

    // Turns a fraction into a weight on a scale where 16384 is one, truncating: 0.25 gives 4096,
    // and 0.99999 gives 16383. The curve branch reads g_ZoomTable at the moment of the call, so
    // MP_UI_CalcZoomTable must have run with the wanted type first. A fraction that rounds up to 1
    // still lands on index 65535.
    int weight(float frac) const
    {
        return curve ? g_ZoomTable[static_cast<int>(frac * 65535.0f)] : static_cast<int>(frac * 16384.0f);
    }
    int index(long i, int n) const
    {
        // The remainder keeps the sign of i in C++, so n is added before the second reduction. For
        // i = -3 and n = 7: -3 % 7 is -3, plus 7 is 4, column 4. Without that step negative cells
        // would index before the picture.
        if (wrap)
            return static_cast<int>(((i % n) + n) % n);
        return static_cast<int>(i < 0 ? 0 : (i >= n ? n - 1 : i));
    }
    // Reads one channel as an integer on the 16-bit scale. Both the order of the two
    // interpolations and the truncation after each one affect the last bit, and the tests compare
    // for equality, so neither may be rearranged casually.
    template <class T>
    int read(const T* p, float x, float y, int c) const
    {
        // 8-bit samples are brought to the 16-bit scale by 256, not 257, so 255 becomes 65280
        // rather than 65535.
        const int scale = sizeof(T) == 1 ? 256 : 1;
        // floor, not a cast, keeps the fraction in the range of a weight left of the picture: -0.5
        // gives cell -1 and fraction 0.5, where a cast would give cell 0 and fraction -0.5.
        const float fx0 = std::floor(x), fy0 = std::floor(y);
        const long ix = static_cast<long>(fx0), iy = static_cast<long>(fy0);
        const int fx = weight(x - fx0), fy = weight(y - fy0);
        // The two coordinates go through index() for each tap separately, so the neighbour of the
        // last column becomes that column again when clamped and column 0 when wrapped.
        auto v = [&](long xx, long yy) {
            return p[(static_cast<size_t>(index(yy, h)) * w + index(xx, w)) * 3 + c] * scale;
        };
        // Columns are blended vertically first. The two weights add up to 16384, so the largest
        // sum is 16384 * 65535 = 1073725440, which still fits a 32-bit int.
        const int left = ((16384 - fy) * v(ix, iy) + fy * v(ix, iy + 1)) >> 14;
        const int right = ((16384 - fy) * v(ix + 1, iy) + fy * v(ix + 1, iy + 1)) >> 14;
        return ((16384 - fx) * left + fx * right) >> 14;
    }
};

// Chosen for a 7 x 9 picture. 6.5 has its second tap past the last column; -13.7 and -9.1 lie more
// than a whole picture away, with cells -14 and -10 wrapping to column 0 and row 8. -0.0001 falls
// in cell -1 with a weight just below 16384, and the fraction of 4.000001 truncates to weight 0.
const float kPositions[][2] = {
    {3.0f, 5.0f},     {3.25f, 5.5f},  {0.0f, 0.0f},      {6.999f, 4.001f}, {7.5f, 8.75f}, {6.5f, 2.0f},
    {-0.5f, 3.0f},    {-2.25f, 1.5f}, {-13.7f, -9.1f},   {12.3f, 20.6f},   {0.1f, -0.3f}, {1234.56f, -777.25f},
    {-0.0001f, 0.0f}, {2.0f, 8.5f},   {4.000001f, 3.5f},
};

class Samplers : public ::testing::Test {
protected:
    // Width and height differ, so exchanging them in a call addresses other pixels and shows up in
    // the comparison.
    static constexpr int W = 7, H = 9;
    std::vector<uint16_t> pic16 = pictest::randomRGB48(W, H, 31);
    std::vector<uint8_t> pic8 = pictest::randomBytes(static_cast<size_t>(W) * H * 3, 32);
    // g_ZoomTable is shared by the whole process and some tests leave another curve in it.
    // Restoring type 1 here, which also happens after a failed ASSERT, keeps the tests independent
    // of their order.
    void TearDown() override { MP_UI_CalcZoomTable(1); }
};

// Equality instead of a tolerance is possible because Ref yields an integer and the float members
// differ from it by a single multiplication with kUnit.
TEST_F(Samplers, ClampedMembersFollowTheRule)
{
    const Ref ref{W, H, false, false};
    for (const auto& pos : kPositions) {
        const float x = pos[0], y = pos[1];
        SCOPED_TRACE(::testing::Message() << "at " << x << "," << y);
        MP_FloatRGB f{};
        MP_tex2D16intBilinear(&f, x, y, W, H, pic16.data());
        EXPECT_EQ(f.r, static_cast<float>(ref.read(pic16.data(), x, y, 0)) * kUnit);
        EXPECT_EQ(f.b, static_cast<float>(ref.read(pic16.data(), x, y, 2)) * kUnit);
        MP_tex2D8intBilinear(&f, x, y, W, H, pic8.data());
        EXPECT_EQ(f.g, static_cast<float>(ref.read(pic8.data(), x, y, 1)) * kUnit);
        float two[2] = {};
        MP_tex2D8intBilinear2(two, x, y, W, H, pic8.data());
        EXPECT_EQ(two[0], static_cast<float>(ref.read(pic8.data(), x, y, 0)) * kUnit);
        EXPECT_EQ(two[1], static_cast<float>(ref.read(pic8.data(), x, y, 1)) * kUnit);
        int a, b, c;
        MP_tex2D16intBilinearInt(x, y, W, H, pic16.data(), &a, &b, &c);
        EXPECT_EQ(a, ref.read(pic16.data(), x, y, 0));
        EXPECT_EQ(c, ref.read(pic16.data(), x, y, 2));
        uint16_t s0, s1, s2;
        MP_tex2D16intBilinearShort(x, y, W, H, pic16.data(), &s0, &s1, &s2);
        EXPECT_EQ(s1, ref.read(pic16.data(), x, y, 1));
        // These clamped one-channel members return the integer itself, unlike their wrapped
        // counterparts, whose result is already multiplied by kUnit.
        EXPECT_EQ(MP_tex2D8intBilinearG(x, y, W, H, pic8.data()), ref.read(pic8.data(), x, y, 1));
        EXPECT_EQ(MP_tex2D16intBilinearG(x, y, W, H, pic16.data()), ref.read(pic16.data(), x, y, 1));
    }
}

TEST_F(Samplers, WrappedMembersFollowTheRule)
{
    const Ref ref{W, H, true, false};
    for (const auto& pos : kPositions) {
        const float x = pos[0], y = pos[1];
        SCOPED_TRACE(::testing::Message() << "at " << x << "," << y);
        MP_FloatRGB f{};
        MP_tex2D16intBilinearSeemless(&f, x, y, W, H, pic16.data());
        EXPECT_EQ(f.r, static_cast<float>(ref.read(pic16.data(), x, y, 0)) * kUnit);
        EXPECT_EQ(f.b, static_cast<float>(ref.read(pic16.data(), x, y, 2)) * kUnit);
        MP_tex2D8intBilinearSeemless(&f, x, y, W, H, pic8.data());
        EXPECT_EQ(f.g, static_cast<float>(ref.read(pic8.data(), x, y, 1)) * kUnit);
        int a, b, c;
        MP_tex2D16intBilinearSeemlessInt(x, y, W, H, pic16.data(), &a, &b, &c);
        EXPECT_EQ(b, ref.read(pic16.data(), x, y, 1));
        EXPECT_EQ(MP_tex2D8intBilinearSeemlessG(x, y, W, H, pic8.data()),
                  static_cast<float>(ref.read(pic8.data(), x, y, 1)) * kUnit);
        EXPECT_EQ(MP_tex2D16intBilinearSeemlessG(x, y, W, H, pic16.data()),
                  static_cast<float>(ref.read(pic16.data(), x, y, 1)) * kUnit);
    }
}

TEST_F(Samplers, CurveWeightedReadUsesTheWeightCurve)
{
    for (int type : {1, 3, 6, 0}) {
        // The table has to be refilled before the reads, since the expected value from Ref uses
        // the same g_ZoomTable.
        MP_UI_CalcZoomTable(type);
        const Ref ref{W, H, false, true};
        for (const auto& pos : kPositions) {
            RGB48 out{};
            MP_tex2D16intBilinearRec(pos[0], pos[1], W, H, pic16.data(), &out);
            EXPECT_EQ(out.r, ref.read(pic16.data(), pos[0], pos[1], 0)) << type;
            EXPECT_EQ(out.b, ref.read(pic16.data(), pos[0], pos[1], 2)) << type;
        }
    }
    // Type 1 is the linear weight; type 0 always takes the first tap.
    MP_UI_CalcZoomTable(1);
    RGB48 lin{};
    int a, b, c;
    MP_tex2D16intBilinearRec(2.3f, 4.6f, W, H, pic16.data(), &lin);
    MP_tex2D16intBilinearInt(2.3f, 4.6f, W, H, pic16.data(), &a, &b, &c);
    // The curve weight passes through a table index of 65535 steps while the linear one is
    // truncated directly to 16384 steps. The weights can thus differ slightly, hence the allowance
    // of one.
    EXPECT_NEAR(lin.g, b, 1);
    MP_UI_CalcZoomTable(0);
    // Both fractions are 0.9, close to the next pixel, so getting pixel (2, 4) exactly shows that
    // the fraction had no influence.
    MP_tex2D16intBilinearRec(2.9f, 4.9f, W, H, pic16.data(), &lin);
    EXPECT_EQ(lin.g, pictest::px(pic16, W, 2, 4, 1));
}

TEST_F(Samplers, NearestMembers)
{
    for (const auto& pos : kPositions) {
        const float x = pos[0], y = pos[1];
        // Nearest means the truncated coordinate, not the rounded one: 6.999 reads column 6.
        const int cx = std::clamp(static_cast<int>(x), 0, W - 1), cy = std::clamp(static_cast<int>(y), 0, H - 1);
        int a, b, c;
        MP_tex2D16intNearestInt(x, y, W, H, pic16.data(), &a, &b, &c);
        EXPECT_EQ(c, pictest::px(pic16, W, cx, cy, 2));
        MP_tex2D8intNearestInt(x, y, W, H, pic8.data(), &a, &b, &c);
        EXPECT_EQ(a, pic8[(static_cast<size_t>(cy) * W + cx) * 3] * 256);
        // Truncation goes toward zero here, unlike the floor of the bilinear reads: -2.25 becomes
        // -2 and wraps to column 5 of 7, where floor would give -3 and column 4.
        const int wx = ((static_cast<int>(x) % W) + W) % W, wy = ((static_cast<int>(y) % H) + H) % H;
        MP_FloatRGB f{};
        MP_tex2D16intNearestSeemless(&f, x, y, W, H, pic16.data());
        EXPECT_EQ(f.g, static_cast<float>(pictest::px(pic16, W, wx, wy, 1)) * kUnit);
    }
}

// Expected values are written as numbers here, so this test also holds without Ref.
TEST_F(Samplers, WorkedPositions)
{
    // Width 10: a ramp whose column value is 1000 * (column + 1).
    const int w = 10, h = 3;
    std::vector<uint16_t> ramp(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ramp[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(1000 * (x + 1));
    int a, b, c;
    MP_tex2D16intBilinearInt(w - 0.5f, 1, w, h, ramp.data(), &a, &b, &c);
    EXPECT_EQ(a, 10000); // both taps are the last column
    MP_tex2D16intBilinearInt(-0.5f, 1, w, h, ramp.data(), &a, &b, &c);
    EXPECT_EQ(a, 1000); // both taps are column 0
    // Cell -1 with weight 8192 wraps to column 9, giving 5500.
    MP_tex2D16intBilinearSeemlessInt(-0.5f, 1, w, h, ramp.data(), &a, &b, &c);
    EXPECT_EQ(a, (8192 * 10000 + 8192 * 1000) >> 14); // last and first column 1:1
    // floor(-2.25) is -3 and the fraction 0.75, so the result is 8750.
    MP_tex2D16intBilinearSeemlessInt(-2.25f, 1, w, h, ramp.data(), &a, &b, &c);
    EXPECT_EQ(a, (4096 * 8000 + 12288 * 9000) >> 14); // columns 7 and 8, fx = 12288

    // An 8-bit 255 reads as 65280, and as 65280 * 65537 / 2^32 from a float member.
    std::vector<uint8_t> full(static_cast<size_t>(w) * h * 3, 255);
    EXPECT_EQ(MP_tex2D8intBilinearG(3, 1, w, h, full.data()), 65280);
    MP_tex2D8intNearestInt(3, 1, w, h, full.data(), &a, &b, &c);
    EXPECT_EQ(c, 65280);
    MP_FloatRGB f{};
    MP_tex2D8intBilinear(&f, 3, 1, w, h, full.data());
    EXPECT_EQ(f.r, 65280.0f * kUnit);

    // 65535 at all four taps stays 65535 for any fraction.
    std::vector<uint16_t> white(static_cast<size_t>(w) * h * 3, 65535);
    for (float fr : {0.0f, 0.1f, 0.5f, 0.999f, 0.99999f}) {
        MP_tex2D16intBilinearInt(2 + fr, 1 + fr, w, h, white.data(), &a, &b, &c);
        EXPECT_EQ(a, 65535);
        // The coordinates are negative in x and beyond the height of 3 in y, so the wrapped taps
        // are folded back before blending.
        MP_tex2D16intBilinearSeemlessInt(-3 - fr, 7 + fr, w, h, white.data(), &a, &b, &c);
        EXPECT_EQ(b, 65535);
    }
}

TEST_F(Samplers, TwoTextureWrappedRead)
{
    // A different seed from pic8 makes a mix-up of the two textures visible.
    const auto texB = pictest::randomBytes(static_cast<size_t>(W) * H * 3, 33);
    const Ref ref{W, H, true, false};
    for (const auto& pos : kPositions) {
        const float x = pos[0], y = pos[1];
        const float fx0 = std::floor(x), fy0 = std::floor(y);
        const int fx = static_cast<int>((x - fx0) * 16384.0f), fy = static_cast<int>((y - fy0) * 16384.0f);
        const int x0 = ref.index(static_cast<long>(fx0), W), x1 = ref.index(static_cast<long>(fx0) + 1, W);
        const int y0 = ref.index(static_cast<long>(fy0), H), y1 = ref.index(static_cast<long>(fy0) + 1, H);
        auto expect = [&](const std::vector<uint8_t>& t, int c) {
            auto v = [&](int xx, int yy) { return static_cast<int>(t[(static_cast<size_t>(yy) * W + xx) * 3 + c]); };
            // Same value as Ref::read in another form: scaling by 256 and dividing by 16384 is a
            // shift by 6. With samples 10 and 20 and fy = 8192: 2560 + (10 * 8192 >> 6) = 3840,
            // which is 15 * 256.
            const int left = v(x0, y0) * 256 + (((v(x0, y1) - v(x0, y0)) * fy) >> 6);
            const int right = v(x1, y0) * 256 + (((v(x1, y1) - v(x1, y0)) * fy) >> 6);
            return static_cast<float>(((16384 - fx) * left + fx * right) >> 14) * kUnit;
        };
        MP_FloatRGB f{};
        // Negative markers cannot come from a read. The middle one must survive, because the
        // member writes only elements 0 and 2 from the second texture.
        float slope[3] = {-1.0f, -2.0f, -3.0f};
        MP_tex2D8intBilinearSeemless2(x, y, W, H, pic8.data(), texB.data(), &f, slope);
        EXPECT_EQ(f.r, expect(pic8, 0));
        EXPECT_EQ(f.b, expect(pic8, 2));
        EXPECT_EQ(slope[0], expect(texB, 0));
        EXPECT_EQ(slope[1], -2.0f);
        EXPECT_EQ(slope[2], expect(texB, 2));
    }
}

TEST_F(Samplers, RowSamplers)
{
    MP_UI_CalcZoomTable(4);
    const Ref ref{W, H, false, true};
    std::vector<uint16_t> row(W * 3, 4242);
    MP_sampleRow16(-1.3f, 1.37f, 3.4f, W, H, pic16.data(), row.data());
    // x advances by repeated addition on purpose: x0 + i * step can round differently and truncate
    // to a neighbouring weight.
    float x = -1.3f;
    for (int i = 0; i < W; ++i, x += 1.37f)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(row[i * 3 + c], ref.read(pic16.data(), x, 3.4f, c)) << i;

    // Clip: x0 = -3.2, step 1 leaves pixels 0..3 alone; pixel 4 reads at x = 0.8.
    std::fill(row.begin(), row.end(), 4242);
    MP_sampleRow16Clip(-3.2f, 1.0f, 2.0f, W, H, pic16.data(), row.data());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(row[i * 3], 4242);
    // The sum restarts at x0 and also runs over the skipped pixels, so pixel 4 gets its position
    // with the same accumulated rounding.
    x = -3.2f;
    for (int i = 0; i < W; ++i, x += 1.0f) {
        if (i >= 4) {
            EXPECT_EQ(row[i * 3 + 1], ref.read(pic16.data(), x, 2.0f, 1)) << i;
        }
    }
    // Beyond the right edge the clip variant also skips.
    std::fill(row.begin(), row.end(), 4242);
    // Pixel 3 reads at 6.0, the last column, and is still written; pixel 6 would read at 9.0 and
    // keeps its marker.
    MP_sampleRow16Clip(3.0f, 1.0f, 2.0f, W, H, pic16.data(), row.data());
    EXPECT_EQ(row[(W - 1) * 3], 4242);
    EXPECT_EQ(row[3 * 3], ref.read(pic16.data(), 6.0f, 2.0f, 0));
}

TEST_F(Samplers, EmptyPicturesAndNaNPositionsAreSafe)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Outputs start at nonzero values, so a zero sum shows that the member cleared them for an
    // empty picture. The row sampler instead leaves its row untouched.
    MP_FloatRGB f{1, 1, 1};
    MP_tex2D16intBilinear(&f, 1, 1, 0, 5, pic16.data());
    EXPECT_EQ(f.r + f.g + f.b, 0.0f);
    int a = 1, b = 1, c = 1;
    MP_tex2D16intBilinearSeemlessInt(1, 1, 5, 0, pic16.data(), &a, &b, &c);
    EXPECT_EQ(a + b + c, 0);
    EXPECT_EQ(MP_tex2D8intBilinearSeemlessG(1, 1, 4, 4, nullptr), 0.0f);
    std::vector<uint16_t> row(9, 7);
    MP_sampleRow16(0, 1, 0, 3, 0, pic16.data(), row.data());
    EXPECT_EQ(row[0], 7);
    // A NaN or infinite position reads some pixel of the picture, never outside it.
    for (float bad : {nan, inf, -inf}) {
        // Ref cannot supply an expected value, since converting NaN or infinity to long is
        // undefined in C++; only the lower bound is checked.
        MP_tex2D16intBilinearInt(bad, 2, W, H, pic16.data(), &a, &b, &c);
        EXPECT_GE(a, 0);
        MP_tex2D16intBilinearSeemless(&f, bad, bad, W, H, pic16.data());
        EXPECT_GE(f.g, 0.0f);
        MP_tex2D16intNearestSeemless(&f, bad, 1, W, H, pic16.data());
        MP_tex2D8intNearestInt(1, bad, W, H, pic8.data(), &a, &b, &c);
        MP_sampleRow16Clip(bad, 1, bad, W, H, pic16.data(), row.data());
    }
    // One pixel: every member reads that pixel.
    const std::vector<uint16_t> one{10, 20, 30};
    // With a size of 1 the four taps coincide and their weights add up to one, so the fractions do
    // not alter the value.
    MP_tex2D16intBilinearSeemlessInt(-5.5f, 7.25f, 1, 1, one.data(), &a, &b, &c);
    EXPECT_EQ(b, 20);
    MP_tex2D16intBilinearInt(0.75f, -3.0f, 1, 1, one.data(), &a, &b, &c);
    EXPECT_EQ(c, 30);
}

} // namespace
