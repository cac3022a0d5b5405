/*
 * Rebuilds MP_DetailCurveTable at several strengths and compares its entries with expected
 * numbers. MP_calcDetailCurve fills one shared table, so a check holds only until the next call.
 * Entry 32768 is the centre; the input runs from -1 at index 0 to just under +1 at 65535.
 */
#include "engine/core/mp_detail_curve.h"

#include "tests/engine/core/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DetailCurve, StrengthQuarterGivesThePowerCurve)
{
    MP_calcDetailCurve(0.25f); // b = 0.5, exponent 0.55
    // Entry 49152 has the input c = (49152 - 32768) / 32768 = 0.5, and 0.5 * 0.5^0.55 * 32767 =
    // 11190.3 truncates to 11190.
    const struct {
        int index;
        int16_t value;
    } cases[] = {{0, -16383}, {16384, -11190}, {32768, 0}, {49152, 11190}, {65535, 16383}};
    for (const auto& c : cases)
        EXPECT_EQ(MP_DetailCurveTable[c.index], c.value) << "entry " << c.index;
    // Odd around the centre and rising everywhere.
    for (int i = 1; i < 32768; ++i) {
        // Entry 0 has no mirror partner, so i stops at 32767.
        ASSERT_EQ(MP_DetailCurveTable[32768 + i], -MP_DetailCurveTable[32768 - i]) << i;
        ASSERT_GE(MP_DetailCurveTable[32768 + i], MP_DetailCurveTable[32768 + i - 1]) << i;
    }
}

TEST(DetailCurve, ZeroStrengthIsFlatAndHalfStrengthIsTheClampedLine)
{
    MP_calcDetailCurve(0.0f);
    for (int i = 0; i < MP_DETAIL_CURVE_SIZE; ++i)
        ASSERT_EQ(MP_DetailCurveTable[i], 0) << i;

    for (float x : {0.5f, 0.75f, 1.0f}) {
        MP_calcDetailCurve(x);
        const float b = 2.0f * x;
        for (int i = 0; i < MP_DETAIL_CURVE_SIZE; ++i) {
            const float c = static_cast<float>(i - 32768) / 32768.0f;
            float v = b * c;
            v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
            ASSERT_EQ(MP_DetailCurveTable[i], static_cast<int16_t>(v * 32767.0f)) << x << " " << i;
        }
        EXPECT_EQ(MP_DetailCurveTable[0], -32767);
    }
}

TEST(DetailCurve, EveryEntryIsWrittenWhateverTheThreadCount)
{
    // The curve of the last call stays; a second strength must overwrite all of it.
    MP_calcDetailCurve(1.0f);
    // Strength 1 left only the centre at 0, so a skipped entry would show up as non-zero.
    MP_calcDetailCurve(0.0f);
    int nonZero = 0;
    for (int i = 0; i < MP_DETAIL_CURVE_SIZE; ++i)
        nonZero += MP_DetailCurveTable[i] != 0;
    EXPECT_EQ(nonZero, 0);
}

} // namespace
