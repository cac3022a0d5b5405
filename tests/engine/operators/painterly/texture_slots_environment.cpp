// The program loads its brush, chalk and theme textures from its texture set, which
// the operator tests do not have: the test program fills those slots with small
// textures of its own, so that every front that needs one can run.

#include "engine/core/mp_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class TextureSlots : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Brushes (64 x 64, 16 bits a channel, the green channel read): soft discs.
        brush_.assign(64 * 64 * 3, 0);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
                brush_[(y * 64 + x) * 3 + 1] = d < 1.0f ? static_cast<uint16_t>(65535.0f * (1.0f - d * d)) : 0;
            }
        for (int s = 440; s <= 471; ++s)
            if (!MP_UI_GetTextureData(s))
                fill(s, 64, 64, 6, brush_.data());
        // Chalk (32 x 32, 8 bits a channel): a ridged pattern.
        chalk_.assign(32 * 32 * 3, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                for (int c = 0; c < 3; ++c)
                    chalk_[(y * 32 + x) * 3 + c] = static_cast<uint8_t>(128 + 120 * std::sin(x * 0.7f + y * 0.2f));
        for (int s = 510; s <= 513; ++s)
            if (!MP_UI_GetTextureData(s))
                fill(s, 32, 32, 3, chalk_.data());
        // Themes (36 x 36, 16 bits a channel): a 6 x 6 grid of flat colours.
        theme_.assign(36 * 36 * 3, 0);
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
                for (int c = 0; c < 3; ++c)
                    theme_[(y * 36 + x) * 3 + c] = static_cast<uint16_t>(((y / 6) * 6 + x / 6) * 1800 + c * 2000);
        for (int s = 540; s <= 543; ++s)
            if (!MP_UI_GetTextureData(s))
                fill(s, 36, 36, 6, theme_.data());
    }

private:
    // The engine owns the slot's memory (and frees it at exit).
    static void fill(int slot, int w, int h, int bytesPerTexel, const void* data)
    {
        MP_UI_AllocTexture(slot, w, h, bytesPerTexel, 0);
        if (unsigned char* d = MP_UI_GetTextureData(slot))
            std::memcpy(d, data, static_cast<size_t>(w) * h * bytesPerTexel);
    }

    std::vector<uint16_t> brush_;
    std::vector<uint8_t> chalk_;
    std::vector<uint16_t> theme_;
};

::testing::Environment* const g_textureSlots = ::testing::AddGlobalTestEnvironment(new TextureSlots);

} // namespace
