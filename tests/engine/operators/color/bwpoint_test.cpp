// Black and white point stretch: the table's worked entries, the four fronts
// against the table rule, in-place runs, the points left in the record, layered
// rows and pictures lower than the thread count.

#include "tests/engine/operators/color/color_test_util.h"

#include <algorithm>

namespace {

using namespace colortest;

uint16_t stretchEntry(int i, float black, float white)
{
    const float d = white - black;
    const float s = d > 0.0f ? 1.0f / d : 1.0f;
    return write16(clamp01(s * (static_cast<float>(i) * kInv - black)));
}

Picture referenceStretch(const Picture& src, const float black[3], const float white[3])
{
    Picture out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = stretchEntry(src[i], black[i % 3], white[i % 3]);
    return out;
}

// Every 16-bit value once per channel, in a 256 x 256 picture.
Picture allValues()
{
    Picture p(65536 * 3);
    for (int i = 0; i < 65536; ++i) {
        p[3 * i] = static_cast<uint16_t>(i);
        p[3 * i + 1] = static_cast<uint16_t>(65535 - i);
        p[3 * i + 2] = static_cast<uint16_t>((i * 7919) & 0xFFFF);
    }
    return p;
}

TEST(BWPoint, WorkedEntries)
{
    const Picture src = allValues();
    Picture out(src.size());
    MP_Params p = baseParams();
    p.lummin = 0.2f;
    p.lummax = 0.6f;
    ASSERT_EQ(run("MP_calcPixelbwpoint", 256, 256, src.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out[3 * 26214], 32767);
    for (int i = 0; i < 65536; ++i) {
        if (i < 0.2 * 65535) {
            ASSERT_EQ(out[3 * i], 0) << i;
        }
        if (i > 0.6 * 65535) {
            ASSERT_EQ(out[3 * i], 65535) << i;
        }
    }
    const float b[3] = {0.2f, 0.2f, 0.2f}, w[3] = {0.6f, 0.6f, 0.6f};
    EXPECT_EQ(out, referenceStretch(src, b, w));
}

TEST(BWPoint, ManualDefaultsReproduceThePictureUpToOneStep)
{
    const Picture src = allValues();
    Picture out(src.size());
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    setCombo(p, 2, 0, 100);
    ASSERT_EQ(run("MP_calcPixelmanualbwpoint", 256, 256, src.data(), out.data(), p), MP_SUCCESS);
    int lower = 0;
    for (int i = 0; i < 65536; ++i) {
        const int d = i - out[3 * i];
        ASSERT_TRUE(d == 0 || d == 1) << i << " gives " << out[3 * i];
        lower += d;
    }
    // About half of the entries come back one lower (the single-precision 1/65535).
    EXPECT_GT(lower, 65536 / 4);
    EXPECT_LT(lower, 3 * 65536 / 4);
}

struct StretchCase {
    const char* kernel;
    float rows[6];
    int combo;
    float black[3], white[3];
};

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, FrontsFollowTheTableRule)
{
    const StretchCase c = GetParam();
    const int w = 41, h = 27;
    const Picture src = picture(w, h, 12);
    MP_Params p = baseParams();
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = c.rows[k];
    setCombo(p, c.combo, 0, 100);
    p.lummin = 0.1f;
    p.lummax = 0.7f;
    Picture out(src.size());
    MP_Params record = p;
    ASSERT_EQ(MP_calcKernelCPU(c.kernel, w, h, src.data(), out.data(), 6, 6, &record, -1, 0.0f, 1.0f), MP_SUCCESS);
    EXPECT_EQ(out, referenceStretch(src, c.black, c.white));
    // The record keeps the points of the last table pass (ManualRGB: the blue pair).
    EXPECT_EQ(record.lummin, c.black[2]);
    EXPECT_EQ(record.lummax, c.white[2]);
    // In place gives the same picture.
    Picture inPlace = src;
    record = p;
    ASSERT_EQ(MP_calcKernelCPU(c.kernel, w, h, inPlace.data(), inPlace.data(), 6, 6, &record, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(inPlace, out);
}

const float kB1 = 0.3f * 0.499f, kW1 = 0.6f * 0.499f + 0.501f;
const float kB2 = 0.1f * 0.499f, kW2 = 0.2f * 0.499f + 0.501f;
const float kB3 = 0.9f * 0.499f, kW3 = 1.0f * 0.499f + 0.501f;

INSTANTIATE_TEST_SUITE_P(
    Fronts, Stretch,
    ::testing::Values(
        StretchCase{"MP_calcPixelautomaticbwpoint", {0, 0, 0, 0, 0, 0}, 0, {0.1f, 0.1f, 0.1f}, {0.7f, 0.7f, 0.7f}},
        StretchCase{"MP_calcPixelmanualbwpoint", {0.3f, 0.6f, 0, 0, 0, 0}, 2, {kB1, kB1, kB1}, {kW1, kW1, kW1}},
        StretchCase{"MP_calcPixelManualRGBpoint",
                    {0.3f, 0.6f, 0.1f, 0.2f, 0.9f, 1.0f},
                    6,
                    {kB1, kB2, kB3},
                    {kW1, kW2, kW3}}));

TEST(BWPoint, ManualRGBRowsBeyondTheirEnds)
{
    // Points outside 0..1 and a white point below the black point follow the formula.
    const int w = 16, h = 9;
    const Picture src = picture(w, h, 2);
    MP_Params p = baseParams();
    const float rows[6] = {-2.0f, 5.0f, 1.5f, -1.0f, 0.9f, 0.0f};
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = rows[k];
    setCombo(p, 6, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelManualRGBpoint", w, h, src.data(), out.data(), p), MP_SUCCESS);
    const float b[3] = {-2.0f * 0.499f, 1.5f * 0.499f, 0.9f * 0.499f};
    const float wh[3] = {5.0f * 0.499f + 0.501f, -1.0f * 0.499f + 0.501f, 0.0f * 0.499f + 0.501f};
    EXPECT_EQ(out, referenceStretch(src, b, wh));
}

TEST(BWPoint, FlatPointsOnlyShiftDown)
{
    // lummin equal to lummax: scale 1, the picture moves down by the point (a flat grey
    // picture through the chain's stretch step comes out black).
    const Picture src = flat(5, 3, 30000, 30000, 30000);
    MP_Params p = baseParams();
    p.lummin = p.lummax = unit(30000);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelbwpoint", 5, 3, src.data(), out.data(), p), MP_SUCCESS);
    for (uint16_t v : out)
        EXPECT_EQ(v, 0);
}

TEST(BWPoint, LayeredRowsAndFewRows)
{
    const int w = 23, h = 3; // fewer rows than threads: empty bands write nothing
    const Picture src = picture(w, h, 7);
    MP_Params p = baseParams();
    p.p[0][0] = 0.4f;
    p.p[1][0] = 0.3f;
    setCombo(p, 2, 9, 60);
    setGeometry(p, 3);
    Picture out(src.size(), 7);
    ASSERT_EQ(run("MP_calcPixelmanualbwpoint", w, h, src.data(), out.data(), p), MP_SUCCESS);
    MP_Params prepared = p;
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, 3, &prepared), MP_SUCCESS);
    const float black = 0.4f * 0.499f, white = 0.3f * 0.499f + 0.501f;
    Picture ref(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const MP_RGBf e{unit(stretchEntry(src[i], black, white)), unit(stretchEntry(src[i + 1], black, white)),
                            unit(stretchEntry(src[i + 2], black, white))};
            layeredWrite(prepared, 3, 9, p.p[2][1] * 0.01f, x, y, w, h, &src[i], e, &ref[i]);
        }
    for (size_t i = 0; i < ref.size(); ++i)
        EXPECT_EQ(out[i], ref[i]) << i << " source " << src[i];
    // One row, one pixel.
    Picture one(3);
    ASSERT_EQ(run("MP_calcPixelautomaticbwpoint", 1, 1, src.data(), one.data(), baseParams()), MP_SUCCESS);
}

} // namespace
