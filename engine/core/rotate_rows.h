#pragma once
// The row forms of the picture rotation. MP_rotatePicture and its row workers take the
// widest form the processor runs and the one-pixel form otherwise; all give the same
// pixels, which the tests check on the same inputs.

#include <cstdint>

struct MP_JobRecord;

namespace mp_rotate {

// Rows [y0, y1) of the job record's picture (width, height, src, dst, fv[MP_ROT_*]),
// one pixel at a time. The sine table must be filled.
void portableRows(const MP_JobRecord& job, intptr_t y0, intptr_t y1, bool wrap);

// Lays the sine table's values out as the sixteen-pixel form reads them; after every
// refill of the table.
void pairSineTable();

enum class RowForm {
    widest,  // the widest of the two below that the processor runs
    eight,   // AVX2
    sixteen, // AVX-512
};

// The same rows several pixels at a time, once the sine table is filled and paired;
// false, with nothing written, where the processor lacks the form's instructions or
// the picture is too large for 32-bit element offsets.
bool fastRows(const MP_JobRecord& job, intptr_t y0, intptr_t y1, bool wrap, RowForm form = RowForm::widest);

} // namespace mp_rotate
