#pragma once
// Greyscale rows eight pixels a step (AVX2): the same single-precision steps as
// the one-pixel rule, lane by lane, so the picture is the same.

#include <cstdint>

namespace cg {

// Writes the grey values (0..65535 scale, clamped and truncated) of 'n' pixels of
// the RGB48 row 's' into all three channels of 'd' (which may be 's'); weights are
// the six band weights red .. violet. Returns how many pixels it did (a multiple of
// eight); the caller does the rest.
int greyRowAvx2(const float weight[6], const uint16_t* s, uint16_t* d, int n);

} // namespace cg
