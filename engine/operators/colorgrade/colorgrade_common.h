#pragma once
// Small helpers the colour grading fronts share.

#include "engine/operators/mp_frame.h"

#include <cstdint>

namespace cg {

// Index of a 65536-entry table for a value on the 0..65535 scale, truncated toward
// zero; values outside the table (or NaN) read its first or last entry.
inline int index16(float v)
{
    if (!(v > 0.0f))
        return 0;
    return v >= 65535.0f ? 65535 : static_cast<int>(v);
}
// The same for a value on the 0..1 scale: trunc(65535 * v).
inline int indexUnit(float v) { return index16(65535.0f * v); }

inline float clamp16(float v) { return !(v > 0.0f) ? 0.0f : (v > 65535.0f ? 65535.0f : v); }
inline uint16_t write16(float v) { return static_cast<uint16_t>(static_cast<int>(clamp16(v))); }

// Luminance of a colour with the record's weights, in the order red, green, blue.
inline float luminance(const MP_Params& p, float r, float g, float b) { return p.lumr * r + p.lumg * g + p.lumb * b; }

// Exponent of a colour-spread slider value x: 2.5 x below 0.5 (x / 4, then * 10),
// 10 (x - 0.375) from 0.5 on.
inline float spreadExponent(float x)
{
    float o = x;
    if (o < 0.5f)
        o = o * 0.25f;
    if (o >= 0.5f)
        o = o - 0.375f;
    return o * 10.0f;
}

// A curve row whose six values are all equal is that value everywhere (clamped to
// 0..1): its table holds it exactly, so a mask of 1 leaves a picture untouched.
inline bool flatCurve(const float ys[6])
{
    for (int i = 1; i < 6; ++i)
        if (ys[i] != ys[0])
            return false;
    return true;
}
// The curve of the six points over table entries [begin, end) (clamped to 0..1).
void fillCurveRange(int begin, int end, float* table, const float xs[6], const float ys[6]);

// Runs a table task worker over 0..65535 with 'op' as the job's operator record.
void runTables(MP_TaskFunc worker, const void* op, MP_Params* params);

} // namespace cg
