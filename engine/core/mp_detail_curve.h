#pragma once
// The HDR detail curve: a signed 16-bit table over a signed detail value + 32768,
// read as out = base + 2 × curve[detail + 32768] by the weighted fusion, the series
// merge and the detail preview. It keeps the curve of the last MP_calcDetailCurve.

#include "engine/core/mp_types.h"

#include <cstdint>

constexpr int MP_DETAIL_CURVE_SIZE = 65536;
extern int16_t MP_DetailCurveTable[MP_DETAIL_CURVE_SIZE];

// Fills the table for detail strength x (0..1): strength 0 gives all zeros, 0.5 or
// more the straight line clamp(2x × c, −1, 1) with c = (i − 32768) / 32768, values in
// between a power curve that lifts small details more than large ones.
// An engine step: takes the engine lock and runs its bands on the task runner.
void MP_calcDetailCurve(float x);

// Table task: entries [word 2, word 3) from the job record's table parameter.
void MP_calcDetailCurveRows(TaskFuncParams words);
