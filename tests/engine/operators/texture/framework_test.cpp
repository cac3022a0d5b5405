// What the texture overlays share: the slot chosen by the "Typ" slider, and the
// fronts' run in place against separate buffers.

#include "engine/operators/texture/tx_common.h"
#include "tests/engine/operators/texture/tx_test_util.h"

namespace {

TEST(TextureSlot, TypeSliderSelectsFirstLastAndTheStepJustAbove)
{
    // The second number counts the steps between slots, not the slots: first 140 with n = 31
    // covers 32 slots, 140 to 171.
    struct Family {
        int first, n;
    } families[] = {{4, 6}, {61, 6}, {110, 29}, {140, 31}, {200, 27}, {240, 20}, {300, 29},
                    {340, 5}, {360, 31}, {420, 9}, {480, 17}, {600, 11}, {720, 17}, {760, 7}};
    for (const Family& f : families) {
        SCOPED_TRACE(f.first);
        EXPECT_EQ(tx::typeSlot(f.first, f.n, 0.0f), f.first);
        EXPECT_EQ(tx::typeSlot(f.first, f.n, 1.0f), f.first + f.n);
        // The slot is the truncated value of n * type + 0.05, so a step is taken slightly early.
        // For k = 1, 0.96 + 0.05 = 1.01 gives step 1, while 0.94 + 0.05 = 0.99 still gives step 0.
        // This absorbs float rounding in slider values such as 3/11.
        for (int k = 1; k <= f.n; ++k) {
            EXPECT_EQ(tx::typeSlot(f.first, f.n, (static_cast<float>(k) - 0.04f) / static_cast<float>(f.n)), f.first + k);
            EXPECT_EQ(tx::typeSlot(f.first, f.n, (static_cast<float>(k) - 0.06f) / static_cast<float>(f.n)),
                      f.first + k - 1);
        }
    }
    // Values outside the slider's range are used as they come (and stay defined).
    EXPECT_EQ(tx::typeSlot(140, 31, 2.0f), 140 + 62);
    // Truncation goes towards zero: -31 + 0.05 = -30.95 becomes -30, not -31.
    EXPECT_EQ(tx::typeSlot(140, 31, -1.0f), 140 - 30);
    // Converting a NaN to int is undefined in C++, so typeSlot has to catch it first; the expected
    // answer is the first slot.
    EXPECT_EQ(tx::typeSlot(140, 31, std::nanf("")), 140);
}

TEST(TextureFronts, EveryOverlayKernelRunsItsOwnFront)
{
    const char* kernels[] = {
        "MP_calcPixelSoapBubbles", "MP_calcPixelMoon", "MP_calcPixelGlasStruct", "MP_calcPixelStructureTone",
        "MP_calcPixelCubify", "MP_calcPixelStructureDust", "MP_calcPixelStructureLight", "MP_calcPixelStructureGlow",
        "MP_calcPixelStructureSpot", "MP_calcPixelStructureFirework", "MP_calcPixelLightBorder",
        "MP_calcPixelFaultExposure", "MP_calcPixelStructureDouble", "MP_calcPixelStructureFilmframe",
        "MP_calcPixelStructureProjection", "MP_calcPixelStructureVignette", "MP_calcPixelStructureCloth",
        "MP_calcPixelStructureLinen", "MP_calcPixelStructureCrack", "MP_calcPixelStructureStone",
        "MP_calcPixelStructurePaper", "MP_calcPixelStructureMetal", "MP_calcPixelStructureWave",
        "MP_calcPixelStructurePuzzle", "MP_calcPixelFlags", "MP_calcPixelMotiv", "MP_calcPixelHWMotiv",
        "MP_calcPixelBlackWhite", "MP_calcPixelLensFlare", "MP_calcPixelLensGlow", "MP_calcPixelRegenbogen",
        "MP_calcPixelPolarLight"};
    // Each name must be backed by a real kernel. Otherwise the size check below could succeed
    // without running the overlay concerned.
    for (const char* k : kernels)
        EXPECT_FALSE(MP_isKernelPlaceholder(k)) << k;
    // A picture of no size is left alone by every front.
    MP_Params p = optest::baseParams();
    for (const char* k : kernels) {
        uint16_t pixel[3] = {1, 2, 3};
        // The same one-pixel buffer serves as source and destination, so a stray write would show.
        // Both results are accepted because this test loads no textures, and a kernel may look for
        // its texture before or after it looks at the size.
        const MP_Result r = MP_calcKernelCPU(k, 0, 0, pixel, pixel, 6, 6, &p, -1, 0.0f, 1.0f);
        EXPECT_TRUE(r == MP_SUCCESS || r == MP_OUTOFMEMORY) << k;
        EXPECT_EQ(pixel[0], 1) << k;
    }
}

} // namespace
