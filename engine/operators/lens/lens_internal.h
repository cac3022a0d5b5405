#pragma once
// Helpers shared by the position and lens fronts.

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

// atan2(y, x) in single precision as the engine's picture rotation computes it
// (a * P(a^2) on [0, 1], Abramowitz and Stegun 4.4.49, then the octant), not the C
// library's, whose last bit differs between libraries: the distortions, the rotation
// and their device kernels then take the same sine-table index for a pixel.
// atan2(0, 0) is 0.
inline float atan2Rule(float y, float x)
{
    const float ax = x < 0.0f ? -x : x, ay = y < 0.0f ? -y : y;
    const float big = ax > ay ? ax : ay;
    const float a = big == 0.0f ? 0.0f : (ax < ay ? ax : ay) / big;
    const float s = a * a;
    const float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    const float e0 = 1.0f + -0.3333314528f * s, e1 = 0.1999355085f + -0.1420889944f * s;
    const float e2 = 0.1065626393f + -0.0752896400f * s, e3 = 0.0429096138f + -0.0161657367f * s;
    const float f0 = e0 + e1 * s2, f1 = e2 + e3 * s2;
    float p = ((f0 + f1 * s4) + 0.0028662257f * s8) * a;
    p = ay > ax ? 1.5707964f - p : p;
    p = x < 0.0f ? 3.1415927f - p : p;
    return y < 0.0f ? -p : p;
}

} // namespace lens
