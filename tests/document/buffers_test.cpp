// Picture buffers: the one block kept for the next picture of its size (the written
// one of two) comes back cleared, or as it is for a buffer its caller overwrites
// whole, and is let go for a larger picture, on request and when it lies unused.

#include "document/buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kPicture = size_t(6000) * 4000 * 6; // a 24-megapixel picture
constexpr size_t kMap = size_t(6000) * 4000 * 2;      // its weight map

bool AllZero(const void* p, size_t bytes)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; i += 4093)
        if (b[i])
            return false;
    return b[bytes - 1] == 0;
}

TEST(PictureBuffers, TheLargestBlockGivenBackServesTheNextPictureOfItsSizeCleared)
{
    Document::ReleaseKeptBuffers();
    void* picture = Document::AllocateZeroed(kPicture);
    void* map = Document::AllocateZeroed(kMap);
    ASSERT_TRUE(picture && map);
    std::memset(picture, 0x5A, kPicture);
    std::memset(map, 0x5A, kMap);
    Document::ReleaseZeroed(picture);
    Document::ReleaseZeroed(map); // smaller: not kept in place of the picture
    const size_t kept = Document::KeptBufferBytes();
    EXPECT_GE(kept, kPicture);
    EXPECT_LT(kept, kPicture + (size_t(8) << 20));

    // A map first (no block of its size), then the picture: the kept block.
    void* nextMap = Document::AllocateZeroed(kMap);
    EXPECT_EQ(Document::KeptBufferBytes(), kept);
    void* next = Document::AllocateZeroed(kPicture);
    EXPECT_EQ(next, picture);
    EXPECT_EQ(Document::KeptBufferBytes(), 0u);
    EXPECT_TRUE(AllZero(next, kPicture));
    EXPECT_TRUE(AllZero(nextMap, kMap));
    Document::ReleaseZeroed(nextMap);
    Document::ReleaseZeroed(next);

    // A larger picture lets the kept block go.
    void* larger = Document::AllocateZeroed(kPicture * 2);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(Document::KeptBufferBytes(), 0u);
    EXPECT_TRUE(AllZero(larger, kPicture * 2));
    Document::ReleaseZeroed(larger);
    EXPECT_GE(Document::KeptBufferBytes(), kPicture * 2);
    Document::ReleaseKeptBuffers();
    EXPECT_EQ(Document::KeptBufferBytes(), 0u);
}

TEST(PictureBuffers, AKeptBlockThatLiesUnusedForAWholePeriodIsGivenBack)
{
    Document::ReleaseKeptBuffers();
    Document::ReleaseZeroed(Document::AllocateZeroed(kPicture));
    Document::ReleaseKeptBuffersIfUnused(); // the first look only notes it
    EXPECT_GT(Document::KeptBufferBytes(), 0u);
    // Used in between: kept again for the next period.
    Document::ReleaseZeroed(Document::AllocateZeroed(kPicture));
    Document::ReleaseKeptBuffersIfUnused();
    EXPECT_GT(Document::KeptBufferBytes(), 0u);
    // Unused since the last look: gone.
    Document::ReleaseKeptBuffersIfUnused();
    EXPECT_EQ(Document::KeptBufferBytes(), 0u);
    // Small buffers come from the heap and are never kept.
    Document::ReleaseZeroed(Document::AllocateZeroed(4096));
    EXPECT_EQ(Document::KeptBufferBytes(), 0u);
}

} // namespace

TEST(PictureBuffers, OfTwoBlocksOfOneSizeTheWrittenOneIsKept)
{
    // A written picture and one of its size that nothing ever wrote (a full-size
    // buffer that only preview work had), given back in either order.
    for (bool writtenFirst : {true, false}) {
        SCOPED_TRACE(writtenFirst);
        Document::ReleaseKeptBuffers();
        void* written = Document::AllocateZeroed(kPicture);
        void* untouched = Document::AllocateZeroed(kPicture);
        ASSERT_TRUE(written && untouched);
        std::memset(written, 0x5A, kPicture);
        Document::ReleaseZeroed(writtenFirst ? written : untouched);
        Document::ReleaseZeroed(writtenFirst ? untouched : written);
        // The written block serves the next picture: its pages are there already.
        void* next = Document::AllocateZeroed(kPicture);
        EXPECT_EQ(next, written);
        EXPECT_TRUE(AllZero(next, kPicture));
        Document::ReleaseZeroed(next);
    }
    Document::ReleaseKeptBuffers();
}

TEST(PictureBuffers, ABufferForOverwriteTakesTheKeptBlockAsItIs)
{
    Document::ReleaseKeptBuffers();
    void* picture = Document::AllocateZeroed(kPicture);
    ASSERT_NE(picture, nullptr);
    std::memset(picture, 0x5A, kPicture);
    Document::ReleaseZeroed(picture);
    // No pass over the block: what the last picture left is still there.
    auto* reused = static_cast<unsigned char*>(Document::AllocateForOverwrite(kPicture));
    EXPECT_EQ(reused, picture);
    EXPECT_EQ(reused[0], 0x5A);
    EXPECT_EQ(reused[kPicture - 1], 0x5A);
    Document::ReleaseZeroed(reused);
    // Without a kept block of its size, or small, it comes zeroed like any other.
    Document::ReleaseKeptBuffers();
    void* fresh = Document::AllocateForOverwrite(kPicture);
    void* small = Document::AllocateForOverwrite(4096);
    ASSERT_TRUE(fresh && small);
    EXPECT_TRUE(AllZero(fresh, kPicture));
    EXPECT_TRUE(AllZero(small, 4096));
    Document::ReleaseZeroed(fresh);
    Document::ReleaseZeroed(small);
    Document::ReleaseKeptBuffers();
}
