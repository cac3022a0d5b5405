#pragma once
// Helpers shared by the position and lens fronts.

#include "engine/core/mp_atan2.h"
#include "engine/core/mp_engine.h"
#include "engine/operators/mp_frame.h"

#include <cstddef>
#include <cstdint>

namespace lens {

inline float clampUnit(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A value on the 0..65535 scale written as 16 bits, truncated (NaN and below 0 give 0).
inline uint16_t write16(float v)
{
    return static_cast<uint16_t>(!(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)));
}

// The aspect-corrected offset of a pixel from a centre (cx, cy): with a = 0 in units
// of the shorter side, with a = 1 in fractions of each side.
struct Offset {
    float w = 1.0f, h = 1.0f, a = 0.0f, cx = 0.5f, cy = 0.5f, fx = 1.0f, fy = 1.0f;
    Offset() = default;
    Offset(int width, int height, float aspect, float centreX, float centreY)
        : w(static_cast<float>(width)), h(static_cast<float>(height)), a(aspect), cx(centreX), cy(centreY)
    {
        const float m = w < h ? w : h;
        fx = (1.0f - a) * (w / m);
        fy = (1.0f - a) * (h / m);
    }
    float dx(int x) const
    {
        const float d = static_cast<float>(x) / w - cx;
        return a * d + fx * d;
    }
    float dy(int y) const
    {
        const float d = static_cast<float>(y) / h - cy;
        return a * d + fy * d;
    }
};

// The 2.14 fixed-point bilinear read of channel c at (tx, ty), 0 <= tx, ty; the
// right and lower neighbours are limited to the last column and row.
inline int bilinear(const uint16_t* s, int w, int h, float tx, float ty, int c)
{
    const int ix = static_cast<int>(tx);
    const int iy = static_cast<int>(ty);
    const int ix1 = ix + 1 < w ? ix + 1 : w - 1;
    const int iy1 = iy + 1 < h ? iy + 1 : h - 1;
    const int fx = static_cast<int>((tx - static_cast<float>(ix)) * 16384.0f);
    const int fy = static_cast<int>((ty - static_cast<float>(iy)) * 16384.0f);
    const size_t r0 = static_cast<size_t>(iy) * static_cast<size_t>(w);
    const size_t r1 = static_cast<size_t>(iy1) * static_cast<size_t>(w);
    const int v00 = s[3 * (r0 + ix) + c], v01 = s[3 * (r1 + ix) + c];
    const int v10 = s[3 * (r0 + ix1) + c], v11 = s[3 * (r1 + ix1) + c];
    const int left = (fy * v01 + (16384 - fy) * v00) >> 14;
    const int right = (fy * v11 + (16384 - fy) * v10) >> 14;
    return (fx * right + (16384 - fx) * left) >> 14;
}

// The same read for the three channels of the cell at once (one set of taps).
inline void bilinear3(const uint16_t* s, int w, int h, float tx, float ty, uint16_t* out)
{
    const int ix = static_cast<int>(tx);
    const int iy = static_cast<int>(ty);
    const int ix1 = ix + 1 < w ? ix + 1 : w - 1;
    const int iy1 = iy + 1 < h ? iy + 1 : h - 1;
    const int fx = static_cast<int>((tx - static_cast<float>(ix)) * 16384.0f);
    const int fy = static_cast<int>((ty - static_cast<float>(iy)) * 16384.0f);
    const uint16_t* p00 = s + 3 * (static_cast<size_t>(iy) * static_cast<size_t>(w) + static_cast<size_t>(ix));
    const uint16_t* p01 = s + 3 * (static_cast<size_t>(iy1) * static_cast<size_t>(w) + static_cast<size_t>(ix));
    const ptrdiff_t right = 3 * (ix1 - ix);
    for (int c = 0; c < 3; ++c) {
        const int left = (fy * p01[c] + (16384 - fy) * p00[c]) >> 14;
        const int rgt = (fy * p01[right + c] + (16384 - fy) * p00[right + c]) >> 14;
        out[c] = static_cast<uint16_t>((fx * rgt + (16384 - fx) * left) >> 14);
    }
}

} // namespace lens
