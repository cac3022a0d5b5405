#pragma once
// The engine's own arctangent, atan2(y, x) in single precision (within 5e-7 rad of
// the exact angle), not the C library's, whose last bit differs between libraries:
// the picture rotation, the lens distortions and their device kernels evaluate it
// with the same operations in the same order, so every form takes the same sine-table
// index for a pixel. atan2(0, 0) is 0.

#include <cmath>

// atan(a) for a in [0, 1] as a * P(a^2), |error| <= 2e-8 (Abramowitz and Stegun
// 4.4.49), P in Estrin's order (short dependency chains). Written once over plain +
// and * for a float and for vector types alike (always inlined into a caller of the
// vector's instruction set). The vectors go in and out by reference: a vector passed
// by value to a function without the vector's instruction set would change the
// calling convention, which clang refuses even for a function always inlined.
template <class V>
[[gnu::always_inline]] inline void MP_atanOnUnitInto(const V& a, V& out)
{
    const V s = a * a;
    const V s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    const V e0 = 1.0f + -0.3333314528f * s, e1 = 0.1999355085f + -0.1420889944f * s;
    const V e2 = 0.1065626393f + -0.0752896400f * s, e3 = 0.0429096138f + -0.0161657367f * s;
    const V f0 = e0 + e1 * s2, f1 = e2 + e3 * s2;
    out = ((f0 + f1 * s4) + 0.0028662257f * s8) * a;
}

inline float MP_atan2Rule(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    // The comparisons of the vector minimum and maximum instructions, NaN included.
    const float big = ax > ay ? ax : ay;
    float p;
    MP_atanOnUnitInto(big == 0.0f ? 0.0f : (ax < ay ? ax : ay) / big, p);
    p = ay > ax ? 1.5707964f - p : p;
    p = x < 0.0f ? 3.1415927f - p : p;
    return y < 0.0f ? -p : p;
}
