// The grow-only buffer and the interpolation helpers.
#include "gui/kit/growing_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks a buffer that allocates a new zero-filled array when asked for more elements than it
// holds and otherwise keeps what it has, then the clamped interpolation helpers. The bool from
// Resize and Reserve tells whether a new array was made, so the tests pair it with Data() and
// Capacity(). Old contents are not carried into a larger array, and a failed request leaves the
// buffer empty.
TEST(GrowingBuffer, GrowsOnlyAndZeroFills)
{
    Helper::CGrowingBuffer<unsigned int> b;
    EXPECT_FALSE(b.HasData());
    b.Free(); // nothing to free
    EXPECT_EQ(b.Data(), nullptr);

    EXPECT_TRUE(b.Resize(16));
    ASSERT_NE(b.Data(), nullptr);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(b.Data()[i], 0u);
    // This marker shows later whether the array was kept or replaced.
    b.Data()[3] = 77;
    unsigned int* first = b.Data();

    // Same or smaller: nothing changes, contents kept.
    EXPECT_FALSE(b.Resize(16));
    EXPECT_FALSE(b.Resize(4));
    EXPECT_EQ(b.Data(), first);
    EXPECT_EQ(b.Capacity(), 16u);
    EXPECT_EQ(b.Data()[3], 77u);

    // Larger: a new zero-filled array.
    EXPECT_TRUE(b.Resize(17));
    EXPECT_EQ(b.Capacity(), 17u);
    // The 77 is gone, so a caller must refill the buffer after a true result.
    EXPECT_EQ(b.Data()[3], 0u);

    b.Free();
    EXPECT_EQ(b.Capacity(), 0u);
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_TRUE(b.Resize(1)); // after Free always allocates
}

TEST(GrowingBuffer, SixteenBitReserveOfZero)
{
    Helper::CGrowingBuffer<unsigned short> b;
    // Even zero elements get a non-null array, so HasData() rather than Data() tells whether there
    // are elements to use.
    EXPECT_TRUE(b.Reserve(0));
    EXPECT_NE(b.Data(), nullptr);
    EXPECT_FALSE(b.HasData());
    EXPECT_EQ(b.Capacity(), 0u);
    EXPECT_FALSE(b.Reserve(0));
    EXPECT_TRUE(b.Reserve(8));
    EXPECT_TRUE(b.HasData());
    b.Data()[7] = 65535;
    EXPECT_FALSE(b.Reserve(8));
    EXPECT_EQ(b.Data()[7], 65535);
}

TEST(GrowingBuffer, ByteSizeBeyond32BitsFailsAndLeavesItEmpty)
{
    Helper::CGrowingBuffer<unsigned int> b;
    ASSERT_TRUE(b.Resize(4));
    // 0x40000000 elements of 4 bytes are exactly 2^32 bytes: one more than fits.
    EXPECT_THROW(b.Resize(0x40000000u), std::bad_alloc);
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.Capacity(), 0u);
    EXPECT_THROW(b.Resize(0xFFFFFFFFu), std::bad_alloc);

    Helper::CGrowingBuffer<unsigned short> s;
    // 0x80000000 elements of 2 bytes are again 2^32 bytes.
    EXPECT_THROW(s.Reserve(0x80000000u), std::bad_alloc);
    EXPECT_FALSE(s.HasData());
}

TEST(HelperInterpolation, Table)
{
    const struct { float lo, hi, t, r; } lerp[] = {
        {1, 0, 0.25f, 0.75f}, {0, 1, 0.25f, 0.25f}, {0, 10, 2.0f, 10.0f}, {0, 10, -1.0f, 0.0f}, {2, 2, 0.5f, 2.0f},
    };
    for (const auto& c : lerp)
        EXPECT_FLOAT_EQ(Helper::Lerp(c.lo, c.hi, c.t), c.r) << c.lo << " " << c.hi << " " << c.t;

    // Empty and inverted ranges, such as 5..5 and 6..5, give 0.
    const struct { float lo, hi, v, r; } inv[] = {
        {0, 10, 2.5f, 0.25f}, {0, 10, -1, 0}, {0, 10, 11, 1}, {5, 5, 7, 0}, {6, 5, 5.5f, 0},
    };
    for (const auto& c : inv)
        EXPECT_FLOAT_EQ(Helper::InverseLerp(c.lo, c.hi, c.v), c.r);

    EXPECT_FLOAT_EQ(Helper::Max3(1, 3, 2), 3);
    EXPECT_FLOAT_EQ(Helper::Max3(3, 1, 2), 3);
    EXPECT_FLOAT_EQ(Helper::Max3(1, 2, 3), 3);
}
