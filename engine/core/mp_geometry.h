#pragma once
// Selective geometry masks: up to 32 soft superellipses per operator that add to
// or cut from the region where the operator's effect shows.
//
// A front prepares its geometry row once before its row workers start; the workers
// then ask the mask opacity of every pixel. One prepared geometry exists at a time.

#include "engine/core/mp_types.h"

// Prepares geometry row 'row' of params for a width x height picture: fills the
// record's geometry_needed (one more than the last active set) and the additive and
// subtractive index lists, and builds the shared tables. The row itself is left as
// the caller passed it, so a record can be prepared any number of times.
// MP_OUTOFMEMORY when the tables could not be had: the mask then reads 0 (no
// effect) everywhere until the next successful prepare.
MP_Result MP_calcGeometryPrepare(int width, int height, int row, MP_Params* params);

// Mask opacity 0..1 at column x, row y of the prepared geometry (x in 0..width-1,
// y in 0..height-1 of the prepared picture). Called per pixel by the row workers.
float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row, const MP_Params* params);

// Number of active sets (direction not 0) of the last prepare.
int MP_GeometryActiveSets();
