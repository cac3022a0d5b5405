#pragma once
// What the texture overlays share beyond the operator frame: choosing a slot from
// the "Typ" slider, fetching a slot in the format the operator reads, widening 8-bit
// textures, and float-to-int conversions that stay defined for any slider value.

#include "engine/core/mp_engine.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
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

// The texture tint: colour t (0..1) to HSV (chroma at least 0.001, value at most
// 1), saturation shifted by D and limited to 0.001..1, hue turned by H degrees and
// wrapped into 0..360, and back to RGB. A black colour stays black (value 0).
inline void hsvTint(const float t[3], float H, float D, float out[3])
{
    const float mx = std::max(t[0], std::max(t[1], t[2]));
    const float mn = std::min(t[0], std::min(t[1], t[2]));
    float c = mx - mn;
    if (c <= 0.0f)
        c = 0.001f;
    float sat = 0.0f, hue = 0.0f, value = 0.0f;
    if (mx != 0.0f) {
        sat = c / mx;
        if (mx == t[0])
            hue = 60.0f * ((t[1] - t[2]) / c);
        else if (mx == t[1])
            hue = 60.0f * ((t[2] - t[0]) / c + 2.0f);
        else
            hue = 60.0f * ((t[0] - t[1]) / c + 4.0f);
        if (hue < 0.0f)
            hue += 360.0f;
        value = mx > 1.0f ? 1.0f : mx;
    }
    float s2 = sat + D;
    s2 = s2 < 0.001f ? 0.001f : (s2 > 1.0f ? 1.0f : s2);
    float h2 = hue + H;
    if (h2 < 0.0f)
        h2 += 360.0f;
    if (h2 >= 360.0f)
        h2 -= 360.0f;
    const float sector = std::floor(h2 / 60.0f);
    const float f = h2 / 60.0f - sector;
    const int k = sector < 0.0f ? 0 : (sector > 5.0f ? 5 : static_cast<int>(sector));
    const float p = value * (1.0f - s2), q = value * (1.0f - s2 * f), u = value * (1.0f - s2 * (1.0f - f));
    switch (k) {
    case 0: out[0] = value; out[1] = u; out[2] = p; break;
    case 1: out[0] = q; out[1] = value; out[2] = p; break;
    case 2: out[0] = p; out[1] = value; out[2] = u; break;
    case 3: out[0] = p; out[1] = q; out[2] = value; break;
    case 4: out[0] = u; out[1] = p; out[2] = value; break;
    default: out[0] = value; out[1] = p; out[2] = q; break;
    }
}

} // namespace tx
