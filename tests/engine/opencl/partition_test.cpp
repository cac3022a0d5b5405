// How a run is cut: stripe windows with overlap and tiled kernel packs.

#include "engine/opencl/opencl_manager.h"

#include <gtest/gtest.h>

namespace {

// Checks two calculations by their exact numbers. A stripe owns the rows given by y and
// outputRows, its window adds overlap rows around them, and outputOffset leads from the window's
// top to the first owned row, here 500 - 480 = 20. Packs tile a rectangle in whole work groups,
// and the columns that fill no group get packs of their own.
TEST(StripeWindows, TwoStripesWithOverlap)
{
    const auto w = MP_calcStripeWindows(1000, 20);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].y, 0);
    EXPECT_EQ(w[0].windowStart, 0);
    EXPECT_EQ(w[0].windowRows, 520);
    EXPECT_EQ(w[0].outputOffset, 0);
    EXPECT_EQ(w[0].outputRows, 500);
    EXPECT_EQ(w[1].y, 500);
    EXPECT_EQ(w[1].windowStart, 480);
    EXPECT_EQ(w[1].windowRows, 520);
    EXPECT_EQ(w[1].outputOffset, 20);
    EXPECT_EQ(w[1].outputRows, 500);
}

TEST(StripeWindows, EveryRowOnceAndWindowsInsideThePicture)
{
    for (int height : {520, 999, 1001, 1519, 2345}) {
        for (int overlap : {1, 20, 250}) {
            // A picture shorter than 500 rows plus the overlap is left out: 520 rows run with
            // overlaps 1 and 20, but not with 250, which would need 750.
            if (height < overlap + 500)
                continue;
            std::vector<int> covered(height, 0);
            for (const auto& w : MP_calcStripeWindows(height, overlap)) {
                EXPECT_GE(w.windowStart, 0);
                EXPECT_LE(w.windowStart + w.windowRows, height);
                EXPECT_EQ(w.windowStart + w.outputOffset, w.y);
                EXPECT_LE(w.outputOffset + w.outputRows, w.windowRows);
                for (int r = 0; r < w.outputRows; ++r)
                    ++covered[w.y + r];
            }
            for (int r = 0; r < height; ++r)
                ASSERT_EQ(covered[r], 1) << "height " << height << " overlap " << overlap << " row " << r;
        }
    }
}

TEST(KernelPacks, LocalSizeRowsPerPackAndLeftoverColumns)
{
    const auto packs = MP_calcKernelPacks(0, 1000, 50, 16384, 1024, 1024);
    ASSERT_FALSE(packs.empty());
    // Group size capped at 256: 3 groups cover 768 columns, 16384 / 768 = 21 rows a pack.
    EXPECT_EQ(packs[0].localX, 256u);
    EXPECT_EQ(packs[0].sizeX, 768u);
    EXPECT_EQ(packs[0].sizeY, 21u);
    EXPECT_EQ(packs[1].offsetY, 21u);
    EXPECT_EQ(packs[2].offsetY, 42u);
    EXPECT_EQ(packs[2].sizeY, 8u) << "the rest";
    size_t pixels = 0;
    for (const auto& p : packs) {
        // The summed area shows a lost or doubled pack that the checks on single packs would miss.
        pixels += p.sizeX * p.sizeY;
        if (p.offsetX == 768) {
            EXPECT_EQ(p.sizeX, 232u);
            EXPECT_EQ(p.localX, 232u);
        }
    }
    EXPECT_EQ(pixels, 1000u * 50u);
}

TEST(KernelPacks, RowsWiderThanAPackStillAdvance)
{
    // 40000 / 256 gives 156 whole groups, or 39936 columns. 16384 / 39936 is 0 rows, so the row
    // count has to be raised to 1 or the packs would never move down.
    const auto packs = MP_calcKernelPacks(10, 40000, 3, 16384, 256, 256);
    // One row a pack over the covered columns; the 64 leftover columns fit in one pack.
    ASSERT_EQ(packs.size(), 4u);
    EXPECT_EQ(packs[3].offsetX, 39936u);
    EXPECT_EQ(packs[3].sizeY, 3u);
    EXPECT_EQ(packs[0].offsetY, 10u);
    EXPECT_EQ(packs[0].sizeY, 1u);
}

} // namespace
