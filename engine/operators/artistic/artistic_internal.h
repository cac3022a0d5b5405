#pragma once
// Small helpers the artistic fronts share: safe conversions, the HSV hue turn of
// the colour looks, texture reads and the particle scheme's frame.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_spline.h"
#include "engine/operators/mp_frame.h"

#include <cmath>
#include <cstdint>

namespace art {

// A slider value that is no number acts as 0.
inline float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// trunc(v) of a float bounded to lo..hi first (NaN gives lo), so the conversion is
// always defined.
inline int truncClamp(float v, int lo, int hi)
{
    if (!(v > static_cast<float>(lo)))
        return lo;
    if (v >= static_cast<float>(hi))
        return hi;
    return static_cast<int>(v);
}

// Index of a 65536-entry table from a value on the 0..65535 scale, truncated.
inline int tableIndex(float v) { return truncClamp(v, 0, 65535); }

// A value on the 0..65535 scale written truncated, bounded to 0..65535.
inline uint16_t write16(float v) { return static_cast<uint16_t>(truncClamp(v, 0, 65535)); }

// Bytes of a width x height picture of 'bpp' bytes a pixel; 0 when the product
// does not fit (such a request must fail, not wrap to a small buffer).
inline uint64_t pictureBytes(int width, int height, uint64_t bpp)
{
    uint64_t n = 0;
    if (width <= 0 || height <= 0 ||
        __builtin_mul_overflow(static_cast<uint64_t>(width), static_cast<uint64_t>(height), &n) ||
        __builtin_mul_overflow(n, bpp, &n))
        return 0;
    return n;
}

// The engine scratch buffer of that size, or null (also when the size does not fit).
inline void* scratch(int width, int height, uint64_t bpp)
{
    const uint64_t bytes = pictureBytes(width, height, bpp);
    return bytes ? MP_UI_GetTempBuffer(bytes) : nullptr;
}

// Floor modulo: the index wrapped into 0..n-1 also for negative values.
inline int wrap(int i, int n)
{
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// The HSV hue turn of the colour looks: saturation changed by ds (kept within
// sMin..1), hue turned by 'shift' degrees, back to RGB. A grey gets the hue 0 and
// the saturation 0.001 / max before the change.
MP_RGBf hsvTurn(MP_RGBf c, float shift, float ds, float sMin);

// A texture slot read as an RGB48 picture; data is null when the slot holds no
// picture of at least six bytes a pixel (reading it as RGB48 would overrun).
struct Texture16 {
    const uint16_t* data = nullptr;
    int width = 0;
    int height = 0;
};
Texture16 texture16(int slot);

// The particle operators' common frame: the marks are drawn into 'work' (the
// source buffer itself, or the destination holding a copy when the two differ, so
// the caller's source stays as it was), an unchanged copy is kept in the engine
// scratch buffer for the final blend, and the finished picture ends in the
// destination. Returns the working picture; keeps the copy in 'original' (null
// when the scratch buffer could not be had).
struct ParticleFrame {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* destination = nullptr;
    uint16_t* work = nullptr;
    uint16_t* original = nullptr;
    MP_Params* params = nullptr;
    int comboRow = -1;
    int geometryRow = -1;

    // Scratch copy and working picture; then the engine generator is seeded.
    void begin();
    // Final blend (when the combo or the geometry asks for it and the copy exists).
    void finish(int progressEvery);
};

} // namespace art
