// Before every test, every slot of the texture catalogue holds a small picture in the format the
// catalogue stores it (8-bit where the catalogue reduces it, else 16-bit), as after
// the program's texture loading, so every overlay front can run in the operator
// tests. A test that needs a slot empty or different uses the guards of
// tx_test_util.h, which put the picture back afterwards.

#include "tests/engine/operators/texture/texture_environment.h"

#include "engine/core/mp_engine.h"
#include "engine/operators/texture/tx_catalogue.h"

#include <gtest/gtest.h>

void txtest::fillCatalogueSlots()
{
    for (const TX_TextureFile& f : TX_CatalogueFiles()) {
        if (MP_UI_GetTextureData(f.slot))
            continue;
        const int bytes = f.row->reduce ? 3 : 6;
        const int size = 32;
        MP_UI_AllocTexture(f.slot, size, size, bytes, f.row->previewKind);
        unsigned char* d = MP_UI_GetTextureData(f.slot);
        for (int i = 0; i < size * size * 3; ++i) {
            const int v = (37 * i + 11 * f.slot) % 251 + 2; // never 0, so no texel reads as empty
            if (bytes == 3)
                d[i] = static_cast<unsigned char>(v);
            else
                reinterpret_cast<uint16_t*>(d)[i] = static_cast<uint16_t>(v * 256);
        }
    }
}

namespace {

// Filled before every test: the engine start (which some tests repeat to change the
// thread count) empties the slots.
class CatalogueSlots : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { txtest::fillCatalogueSlots(); }
};

const bool g_catalogueSlots = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CatalogueSlots);
    return true;
}();

} // namespace
