// The final blend's AVX2 and AVX-512 rows against the portable rows: every mode,
// opacities at, below and above 1, row widths around the eight- and sixteen-pixel
// steps, the 256-pixel chunks of the portable rows and the 1024-column mask steps, a
// geometry with soft, cut and uniform rows, and the blend in place.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/operators/frame_blend.h"
#include "engine/operators/mp_frame.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Random 16-bit values with the extremes and the middle mixed in, where the
// modes switch branches.
std::vector<uint16_t> picture(int w, int h, uint32_t seed)
{
    std::vector<uint16_t> p(static_cast<size_t>(w) * h * 3);
    const uint16_t special[] = {0, 1, 65535, 65534, 32767, 32768, 16384, 49151};
    for (size_t i = 0; i < p.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        p[i] = (seed >> 28) == 0 ? special[(seed >> 8) & 7] : static_cast<uint16_t>(seed >> 16);
    }
    return p;
}

void putSet(MP_Params& params, int row, int i, std::initializer_list<float> v)
{
    std::copy(v.begin(), v.end(), params.p[row] + 8 * i);
}

constexpr int kRow = 4;

using RowsFn = bool (*)(const mpf::FrameJob&, int, int);

// The fast rows against the portable rows for every mode, geometry and opacity at
// the given widths, whole and in bands of five rows written over the effect picture.
void expectSameAsPortable(RowsFn fast, std::initializer_list<int> widths)
{
    const int h = 23;
    int compared = 0;
    for (int w : widths) {
        const std::vector<uint16_t> base = picture(w, h, 17u + static_cast<uint32_t>(w));
        const std::vector<uint16_t> effect = picture(w, h, 91u + static_cast<uint32_t>(w));
        for (int geometry = 0; geometry < 3; ++geometry) {
            MP_Params params;
            std::memset(&params, 0, sizeof(params));
            if (geometry == 1) {
                // Soft additive sets, one past the left edge, and a cut; the top and
                // bottom rows lie outside every set.
                putSet(params, kRow, 0, {1, 0.45f, 0.3f, 0.5f, 0.5f, 1.0f, 0.4f, 0.5f});
                putSet(params, kRow, 1, {1, 0.2f, 0.25f, 0.2f, 0.8f, 0.7f, 0.0f, 0.45f});
                putSet(params, kRow, 2, {2, 0.1f, 0.15f, 0.6f, 0.5f, 0.9f, 0.55f, 0.5f});
            } else if (geometry == 2) {
                // Only a cut: outside it the mask is 1.
                putSet(params, kRow, 5, {2, 0.3f, 0.2f, 0.3f, 0.4f, 0.8f, 0.6f, 0.5f});
            }
            ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
            for (float opacity : {1.0f, 0.8f, 0.3f, 1.5f}) {
                for (int mode = 0; mode < MP_LAYER_METHOD_COUNT; ++mode) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << " width " << w << " geometry "
                                                    << geometry << " opacity " << opacity);
                    mpf::FrameJob job;
                    job.width = w;
                    job.height = h;
                    job.base = base.data();
                    job.effect = effect.data();
                    job.params = &params;
                    job.layer = {mode, opacity, geometry > 0 ? kRow : -1, geometry > 0};
                    std::vector<uint16_t> portable(base.size(), 7), out(base.size(), 7);
                    job.out = portable.data();
                    mpf::finalblend::rowsPortable(job, 0, h);
                    job.out = out.data();
                    ASSERT_TRUE(fast(job, 0, h));
                    ASSERT_EQ(out, portable);
                    // Bands of a few rows and the blend written over its effect picture.
                    std::vector<uint16_t> inPlace = effect;
                    job.effect = inPlace.data();
                    job.out = inPlace.data();
                    for (int y = 0; y < h; y += 5)
                        ASSERT_TRUE(fast(job, y, y + 5 < h ? y + 5 : h));
                    ASSERT_EQ(inPlace, portable);
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, static_cast<int>(widths.size()) * 3 * 4 * MP_LAYER_METHOD_COUNT);
    // A mode number outside the table is left to the portable rows.
    const std::vector<uint16_t> pic = picture(9, 2, 5);
    std::vector<uint16_t> out(pic.size(), 7);
    mpf::FrameJob job;
    job.width = 9;
    job.height = 2;
    job.base = job.effect = pic.data();
    job.out = out.data();
    for (int mode : {-1, MP_LAYER_METHOD_COUNT}) {
        job.layer = {mode, 1.0f, -1, false};
        EXPECT_FALSE(fast(job, 0, 2));
        EXPECT_EQ(out, std::vector<uint16_t>(pic.size(), 7));
    }
}

// Two rows holding all 65536 values; an additive set only on the second row leaves
// the first with mask 0 (every value makes the float round trip) and gives the
// second soft and zero weights.
void expectRoundTripOutsideTheMask(RowsFn fast)
{
    const int w = 21846, h = 2;
    std::vector<uint16_t> base(static_cast<size_t>(w) * h * 3), effect(base.size());
    for (size_t i = 0; i < base.size(); ++i) {
        base[i] = static_cast<uint16_t>(i);
        effect[i] = static_cast<uint16_t>(i * 40503u);
    }
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    putSet(params, kRow, 0, {1, 0.5f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, 1.0f});
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, &params), MP_SUCCESS);
    float first = -1.0f;
    ASSERT_TRUE(MP_geometryRowIsUniform(0, &params, &first));
    ASSERT_EQ(first, 0.0f);
    mpf::FrameJob job;
    job.width = w;
    job.height = h;
    job.base = base.data();
    job.effect = effect.data();
    job.params = &params;
    job.layer = {9, 0.8f, kRow, true};
    std::vector<uint16_t> out(base.size()), portable(base.size());
    job.out = out.data();
    ASSERT_TRUE(fast(job, 0, h));
    job.out = portable.data();
    mpf::finalblend::rowsPortable(job, 0, h);
    EXPECT_EQ(out, portable);
    for (size_t i = 0; i < static_cast<size_t>(w) * 3; ++i)
        ASSERT_EQ(out[i], mpf::to16(mpf::unit(base[i]))) << base[i];
    EXPECT_EQ(out[1], 0);          // 1 comes back as 0
    EXPECT_EQ(out[65535], 65535);  // the top value stays
}

TEST(FinalBlendAvx2, SameAsPortableForEveryModeWidthAndOpacity)
{
    if (!MP_CpuHasAVX2())
        GTEST_SKIP() << "no AVX2 on this processor";
    expectSameAsPortable(mpf::finalblend::rowsAvx2, {1, 7, 8, 9, 255, 256, 257, 263, 611, 1025});
}

TEST(FinalBlendAvx2, EveryValueOutsideTheMaskMakesTheFloatRoundTrip)
{
    if (!MP_CpuHasAVX2())
        GTEST_SKIP() << "no AVX2 on this processor";
    expectRoundTripOutsideTheMask(mpf::finalblend::rowsAvx2);
}

TEST(FinalBlendAvx512, SameAsPortableForEveryModeWidthAndOpacity)
{
    if (!MP_CpuHasAVX512())
        GTEST_SKIP() << "no AVX-512 (F, BW, DQ and VL) on this processor";
    expectSameAsPortable(mpf::finalblend::rowsAvx512, {1, 15, 16, 17, 31, 33, 255, 256, 257, 1025});
}

TEST(FinalBlendAvx512, EveryValueOutsideTheMaskMakesTheFloatRoundTrip)
{
    if (!MP_CpuHasAVX512())
        GTEST_SKIP() << "no AVX-512 (F, BW, DQ and VL) on this processor";
    expectRoundTripOutsideTheMask(mpf::finalblend::rowsAvx512);
}

} // namespace
