#pragma once
// The two row forms of the picture rotation. MP_rotatePicture and its row workers take
// the eight-pixel form where it can run and the one-pixel form otherwise; both give
// the same pixels, which the tests check on the same inputs.

#include <cstdint>

struct MP_JobRecord;

namespace mp_rotate {

// Rows [y0, y1) of the job record's picture (width, height, src, dst, fv[MP_ROT_*]),
// one pixel at a time. The sine table must be filled.
void portableRows(const MP_JobRecord& job, intptr_t y0, intptr_t y1, bool wrap);

// The same rows eight pixels at a time; false, with nothing written, where the
// processor lacks AVX2 or the picture is too large for 32-bit element offsets.
bool fastRows(const MP_JobRecord& job, intptr_t y0, intptr_t y1, bool wrap);

} // namespace mp_rotate
