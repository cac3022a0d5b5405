#pragma once
// Deghosting: finds where an exposure shows something the reference exposure does not
// (a passer-by, a moving branch) and paints negative weight over those places into
// the exposure's manual weight maps.
//
// Deghost bitmap: one byte a pixel, 0 = darker than the lower threshold, 1 = brighter
// than the upper threshold, 2 = in between (excluded from the comparison). A bitmap is
// only compared with one of the same size built by the same builder.
//
// Nothing here starts engine tasks or writes shared state: the deghost jobs of several
// exposures run at once, each on its own bitmap and maps, reading the shared reference.

#include <cstdint>

// Bitmap with global thresholds at the 45 % and 55 % luminance percentiles of about
// 400 × 400 samples. The thresholds (0..1) go through the pointers that are not null.
void MP_calcDeGhostMTB(const uint16_t* source, uint8_t* bitmap, int width, int height, float* lower,
                       float* upper);
// Bitmap with the percentiles of each pixel's diamond neighbourhood, by the engine's
// local deghost method (0..3); reports the fixed thresholds 0.45 and 0.55.
void MP_calcDeGhostMTBLocal(const uint16_t* source, uint8_t* bitmap, int width, int height, float* lower,
                            float* upper);

// Builds the bitmap of source (width × height) with the builder MP_UI_GetDeGhostAuto
// selects, compares it block by block with the reference bitmap and paints a negative
// disc dab over every block that differs: into map (width × height) and, scaled by the
// preview scaling factor, into map2 (width2 × height2). Prints the thresholds line.
// 1 when a block was painted, 0 when none was (or the thresholds fell outside
// 0.02..0.98), −1 (MP_OUTOFMEMORY) when the work bitmap cannot be allocated.
int MP_calcDeGhostWeightMap(int width, int height, int width2, int height2, const uint16_t* source,
                            const uint8_t* reference, int16_t* map, int16_t* map2, float strength);

// Number of block levels the comparison uses under a local deghost method: 7 (blocks
// of 16 down to 4 pixels), or 9 (down to single pixels) for method 3.
int MP_DeGhostLevelCount(int method);

// The comparison step of MP_calcDeGhostWeightMap on a built bitmap: for block sizes
// 16, 14, … (levels of them), a block is marked when its share of pixels that differ
// (neither byte 2) exceeds minError while its share of excluded pixels stays below
// 0.65; a marked block is set to 2 in bitmap and painted. 1 when any block was marked.
int MP_calcDeGhostBlocks(int width, int height, int width2, int height2, uint8_t* bitmap,
                         const uint8_t* reference, int16_t* map, int16_t* map2, float strength, float minError,
                         int levels);
