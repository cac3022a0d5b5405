#pragma once
// Small helpers the colour effect fronts share.

#include "engine/core/mp_lock.h"
#include "engine/operators/mp_frame.h"

#include <cmath>
#include <cstdint>

namespace cfx {

// A slider value that is no number acts as 0.
inline float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// A value on the 0..65535 scale written truncated toward zero, bounded to 0..65535
// (NaN gives 0) before the conversion.
inline uint16_t write16(float v)
{
    return static_cast<uint16_t>(!(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)));
}
// trunc(v * 65535) of a 0..1 value, the product in single precision, bounded alike.
inline uint16_t unitTo16(float v) { return write16(v * 65535.0f); }

// Index of a 65536-entry table: trunc(v) AND 65535, with v bounded to the int range
// (NaN gives 0) before the conversion.
inline int tableIndex(float v)
{
    if (!(v > 0.0f))
        return v <= -2147483520.0f ? 0 : (static_cast<int>(v) & 65535);
    return (v >= 2147483520.0f ? 2147483647 : static_cast<int>(v)) & 65535;
}

// The three 14-bit channel weights of row y of the underwater look.
void underWaterWeights(int y, int height, float depth, int w[3]);

} // namespace cfx

namespace cfx {

// The grain value of pixel (x, y) before smoothing: an integer hash of the position
// and the engine's random state, in -amplitude..amplitude-1.
int grainValue(int x, int y, int32_t seed, int amplitude);

} // namespace cfx
