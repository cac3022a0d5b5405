#pragma once
// What the texture overlays share beyond the operator frame: choosing a slot from
// the "Typ" slider, fetching a slot in the format the operator reads, widening 8-bit
// textures, and float-to-int conversions that stay defined for any slider value.

#include "engine/core/mp_engine.h"
#include "engine/operators/mp_frame.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tx {

// trunc(v) toward zero, with NaN as 0 and values beyond the int range bounded, so a
// parameter row far outside its range gives a defined (if useless) number.
inline int truncInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(v);
}

// The slot that the "Typ" slider selects in a family of n + 1 slots starting at
// 'first': a value up to 0.05 of a step under a step already selects it. The slot
// is not compared with the family's range; a slot without a picture fails later.
inline int typeSlot(int first, int n, float p0)
{
    return first + truncInt(static_cast<float>(n) * p0 + 0.05f);
}

// One texture slot as the operators read it.
struct Texture {
    const void* data = nullptr;
    int width = 0;
    int height = 0;
    const uint8_t* bytes() const { return static_cast<const uint8_t*>(data); }
    const uint16_t* words() const { return static_cast<const uint16_t*>(data); }
};

// The slot's picture when it holds one in the format the operator reads ('bytes'
// per pixel: 3 for 8-bit RGB, 6 for RGB48). A slot without pixels, of another
// format or of no size gives false: its reads would leave the buffer.
inline bool fetchTexture(int slot, int bytes, Texture& t)
{
    const unsigned char* d = MP_UI_GetTextureData(slot);
    if (!d || MP_UI_GetTextureChannels(slot) != bytes)
        return false;
    t.data = d;
    t.width = MP_UI_GetTextureWidth(slot);
    t.height = MP_UI_GetTextureHeight(slot);
    return t.width > 0 && t.height > 0;
}

// A private picture that is freed on every path.
struct Buffer {
    uint16_t* p = nullptr;
    explicit Buffer(size_t elements) : p(static_cast<uint16_t*>(std::malloc(elements * sizeof(uint16_t)))) {}
    ~Buffer() { std::free(p); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
};

// Clamps an integer channel into 0..65535.
inline uint16_t sat16(long long v) { return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v)); }

} // namespace tx
