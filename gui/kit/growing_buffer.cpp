/*
 * Defines the clamped interpolation helpers and the maximum of three, and instantiates the
 * grow-only buffer for its two element types.
 */
#include "gui/kit/growing_buffer.h"

namespace Helper {

float Lerp(float lo, float hi, float t)
{
    // Lerp(10, 0, 0.25) turns into Lerp(0, 10, 0.75) and gives 7.5; the clamps below also catch a
    // t outside [0, 1].
    if (hi < lo) {
        t = 1.0f - t;
        const float s = lo;
        lo = hi;
        hi = s;
    }
    const float d = hi - lo;
    const float p = d * t;
    const float v = lo + p;
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

float InverseLerp(float lo, float hi, float v)
{
    const float d = hi - lo;
    if (d <= 0.0f)
        return 0.0f;
    const float t = (v - lo) / d;
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return 1.0f;
    return t;
}

float Max3(float a, float b, float c)
{
    const float m = b < a ? a : b;
    return c < m ? m : c;
}

// The two element types the views use.
template class CGrowingBuffer<unsigned int>;
template class CGrowingBuffer<unsigned short>;

} // namespace Helper
