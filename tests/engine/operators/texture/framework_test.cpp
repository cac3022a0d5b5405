// What the texture overlays share: the slot chosen by the "Typ" slider, and the
// fronts' run in place against separate buffers.

#include "engine/operators/texture/tx_common.h"
#include "tests/engine/operators/texture/tx_test_util.h"

namespace {

TEST(TextureSlot, TypeSliderSelectsFirstLastAndTheStepJustAbove)
{
    struct Family {
        int first, n;
    } families[] = {{4, 6}, {61, 6}, {110, 29}, {140, 31}, {200, 27}, {240, 20}, {300, 29},
                    {340, 5}, {360, 31}, {420, 9}, {480, 17}, {600, 11}, {720, 17}, {760, 7}};
    for (const Family& f : families) {
        SCOPED_TRACE(f.first);
        EXPECT_EQ(tx::typeSlot(f.first, f.n, 0.0f), f.first);
        EXPECT_EQ(tx::typeSlot(f.first, f.n, 1.0f), f.first + f.n);
        for (int k = 1; k <= f.n; ++k) {
            EXPECT_EQ(tx::typeSlot(f.first, f.n, (static_cast<float>(k) - 0.04f) / static_cast<float>(f.n)), f.first + k);
            EXPECT_EQ(tx::typeSlot(f.first, f.n, (static_cast<float>(k) - 0.06f) / static_cast<float>(f.n)),
                      f.first + k - 1);
        }
    }
    // Values outside the slider's range are used as they come (and stay defined).
    EXPECT_EQ(tx::typeSlot(140, 31, 2.0f), 140 + 62);
    EXPECT_EQ(tx::typeSlot(140, 31, -1.0f), 140 - 30);
    EXPECT_EQ(tx::typeSlot(140, 31, std::nanf("")), 140);
}

} // namespace
