#pragma once
// Small helpers the curve fronts share.

#include "engine/operators/mp_frame.h"

#include <cstdint>

namespace cv {

// Index of a 65536-entry table for a value on the 0..1 scale: trunc(65535 * v),
// bounded to the table. A luminance a little above white (weights that sum to a
// little more than 1) reads the last entry instead of wrapping round to black.
inline int indexUnit(float v)
{
    const float s = 65535.0f * v;
    if (!(s > 0.0f))
        return 0;
    return s >= 65535.0f ? 65535 : static_cast<int>(s);
}

// Runs a table task worker over 0..65535 with 'op' as the job's operator record.
void runTables(MP_TaskFunc worker, const void* op, MP_Params* params, float value = 0.0f);

// Front front of a point operator with its combo and geometry rows.
inline mpf::FrontSpec pointSpec(int comboRow, int geometryRow, int progressEvery)
{
    mpf::FrontSpec s;
    s.comboRow = comboRow;
    s.geometryRow = geometryRow;
    s.progressEvery = progressEvery;
    return s;
}

} // namespace cv
