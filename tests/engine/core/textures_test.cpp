#include "engine/core/mp_engine.h"
#include "engine_fixture.h"

#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

TEST(TextureSlots, IndexGuards)
{
    for (int bad : {1024, -1, 5000}) {
        EXPECT_EQ(MP_UI_GetTextureWidth(bad), -1);
        EXPECT_EQ(MP_UI_GetTextureHeight(bad), -1);
        EXPECT_EQ(MP_UI_GetTextureData(bad), nullptr);
        EXPECT_EQ(MP_UI_GetTextureUsed(bad), 0);
        EXPECT_EQ(MP_UI_SetTextureUsed(bad, 1), bad);
        MP_UI_AllocTexture(bad, 4, 4, 3, 0); // ignored
    }
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
}

TEST(TextureSlots, AllocateFreeAndMemory)
{
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
    MP_UI_SetTextureUsed(7, 1);
    MP_UI_AllocTexture(7, 256, 256, 3, 2);
    ASSERT_NE(MP_UI_GetTextureData(7), nullptr);
    EXPECT_EQ(MP_UI_GetTextureWidth(7), 256);
    EXPECT_EQ(MP_UI_GetTextureHeight(7), 256);
    EXPECT_EQ(MP_UI_GetTextureChannels(7), 3);
    EXPECT_EQ(MP_UI_GetTextureExtra(7), 2);
    EXPECT_EQ(MP_UI_GetTextureMemory(), 196608.0);

    // A halved copy replaces the full-size pixels; the table owns it from then on.
    auto* half = static_cast<unsigned char*>(std::malloc(128 * 128 * 3));
    MP_UI_FreeTexture(7);
    EXPECT_EQ(MP_UI_GetTextureExtra(7), -1);
    MP_UI_SetTexture(7, 128, 128, half, 3);
    EXPECT_EQ(MP_UI_GetTextureMemory(), 49152.0);

    MP_UI_FreeAllTextures();
    EXPECT_EQ(MP_UI_GetTextureData(7), nullptr);
    EXPECT_EQ(MP_UI_GetTextureWidth(7), -1);
    EXPECT_EQ(MP_UI_GetTextureUsed(7), 1); // needed flags survive, so a reload brings it back
    EXPECT_EQ(MP_UI_GetTextureChannels(7), 3);
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
}

TEST(TextureSlots, FreeOnEmptySlotChangesNothing)
{
    MP_UI_AllocTexture(9, 2, 2, 4, 5);
    MP_UI_FreeAllTextures(); // data gone; channels and extra stay
    MP_UI_FreeTexture(9);
    EXPECT_EQ(MP_UI_GetTextureWidth(9), -1);
    EXPECT_EQ(MP_UI_GetTextureChannels(9), 4);
    EXPECT_EQ(MP_UI_GetTextureExtra(9), 5);
}

TEST(ScratchBuffer, GrowsAndIsReused)
{
    MP_UI_FreeTempBuffer();
    void* a = MP_UI_GetTempBuffer(100);
    ASSERT_NE(a, nullptr);
    std::memset(a, 1, 100);
    EXPECT_EQ(MP_UI_GetTempBuffer(50), a);
    EXPECT_EQ(MP_UI_GetTempBuffer(100), a);
    void* b = MP_UI_GetTempBuffer(200);
    ASSERT_NE(b, nullptr);
    std::memset(b, 2, 200);
    EXPECT_EQ(MP_UI_GetTempBuffer(150), b);
    MP_UI_FreeTempBuffer();
    void* c = MP_UI_GetTempBuffer(1);
    ASSERT_NE(c, nullptr);
    MP_UI_FreeTempBuffer();
}

TEST(ScratchBuffer, FailedRequestDoesNotStick)
{
    MP_UI_FreeTempBuffer();
    // Far beyond any address space: must fail rather than hand back a smaller block.
    EXPECT_EQ(MP_UI_GetTempBuffer(uint64_t(1) << 62), nullptr);
    // Memory is available again for an ordinary request.
    void* p = MP_UI_GetTempBuffer(4096);
    EXPECT_NE(p, nullptr);
    MP_UI_FreeTempBuffer();
}

// A step that frees the scratch picture and the next one that needs it: the next
// one writes into the pages the first left instead of faulting in fresh ones.
TEST(ScratchBuffer, AFreedScratchPictureServesTheNextStepWithoutFreshPages)
{
    constexpr uint64_t kBytes = uint64_t(64) << 20;
    auto minorFaults = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_minflt;
    };
    MP_UI_FreeTempBuffer();
    void* first = MP_UI_GetTempBuffer(kBytes);
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, kBytes);
    MP_UI_FreeTempBuffer();
    EXPECT_EQ(MP_UI_GetTempBufferSize(), 0u);
    void* next = MP_UI_GetTempBuffer(kBytes);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(MP_UI_GetTempBufferSize(), kBytes);
    const long before = minorFaults();
    std::memset(next, 2, kBytes);
    // Fresh, even on huge pages, the block takes 32 faults or more.
    EXPECT_LT(minorFaults() - before, 8);
    // A larger request than the block holds takes a larger block.
    void* larger = MP_UI_GetTempBuffer(kBytes * 2);
    ASSERT_NE(larger, nullptr);
    std::memset(larger, 3, kBytes * 2);
    MP_UI_FreeTempBuffer();
}

TEST(DriveSpace, QueryAndFailure)
{
    double total = 0, freeSpace = 0;
    MP_UI_GetDiskFreeSpace("/", &total, &freeSpace);
    EXPECT_GT(total, 0.0);
    EXPECT_GE(freeSpace, 0.0);
    EXPECT_LE(freeSpace, total);
    MP_UI_GetDiskFreeSpace("/no/such/folder/anywhere", &total, &freeSpace);
    EXPECT_EQ(total, -1.0);
    EXPECT_EQ(freeSpace, -1.0);
    MP_UI_GetDiskFreeSpace(nullptr, &total, &freeSpace);
    EXPECT_EQ(total, -1.0);
}

} // namespace
