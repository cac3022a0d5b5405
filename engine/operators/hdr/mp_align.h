#pragma once
// Exposure alignment on threshold bitmaps: building, smoothing and comparing the
// bitmaps, and the translation, rotation, scale and elastic searches that move an
// exposure onto the master exposure.
//
// Pictures are RGB48 (three interleaved unsigned 16-bit channels, rows packed);
// a threshold bitmap holds one byte a pixel with the levels 0..3 (0 darkest).
// Nothing here starts engine tasks or writes shared state: several searches may run
// at once on different threads, each on its own picture and work area. They read
// the engine's luminance weights and alignment preset words, which must not change
// while an alignment runs.

#include "engine/core/mp_types.h"

#include <cstddef>
#include <cstdint>

// Work area of one alignment call: one block of 8 * w * h bytes owned by the caller,
// used as the exposure's bitmap (w * h bytes), the smoothing scratch (w * h bytes)
// and a moved copy of the picture (6 * w * h bytes), in this order.
using MP_AlignWorkspace = uint8_t;

// ---------------------------------------------------------------- threshold bitmaps

// Builds the bitmap of a picture; low, mid and high (each may be null) receive the
// positions 0..1 of the three level boundaries on the luminance scale.
void MP_calcMTB(const uint16_t* picture, uint8_t* bitmap, int w, int h, float* low, float* mid,
                float* high);
// The entry other subsystems use; the same as MP_calcMTB.
void MP_CreateMTB(const uint16_t* picture, uint8_t* bitmap, int w, int h, float* low, float* mid,
                  float* high);

// Box smoothing of a bitmap in place; scratch holds w * h bytes. Radius 2 on bitmaps
// larger than 4 x 4 takes the packed fast path.
void MP_SmoothMTB(int radius, int w, int h, uint8_t* bitmap, uint8_t* scratch);
void MP_BoxBlurMTB(int radius, int w, int h, uint8_t* bitmap, uint8_t* scratch);
void MP_SmoothMTB5(int w, int h, uint8_t* bitmap, uint8_t* scratch);

// Share of equal bytes of two bitmaps: on every 4th pixel of every 4th row (divided
// by w * h / 16), or over all pixels. 0 when a bitmap is null.
float MP_calcMTBMatchSampled(const uint8_t* a, const uint8_t* b, int w, int h);
float MP_calcMTBMatch(const uint8_t* a, const uint8_t* b, int w, int h);

// Builds the picture's bitmap into `bitmap`, smooths it at radius 2 (scratch: w * h
// bytes) and returns its full match with the reference.
float MP_CompareMTB(const uint8_t* reference, uint8_t* scratch, uint8_t* bitmap, const uint16_t* picture,
                    int w, int h);

// Sampled scores of the bitmap rotated by `angle` (radians) or scaled by `factor`
// about (cx, cy) against the reference. `best` lets a candidate stop early once it
// cannot beat that score. The column tables hold MP_ALIGN_COLUMN_TABLE pairs of
// floats (rotation) or ints (scale).
constexpr int MP_ALIGN_COLUMN_TABLE = 30000;
float MP_calcMTBMatchRotated(float* columnTable, const uint8_t* reference, const uint8_t* bitmap, int w,
                             int h, float angle, float cx, float cy, float best);
float MP_calcMTBMatchZoomed(int* columnTable, const uint8_t* reference, const uint8_t* bitmap, int w,
                            int h, float factor, float cx, float cy, float best);

// ---------------------------------------------------------------- alignment searches
// Common to all: the reference is the master's bitmap smoothed at radius 2; before and
// after receive the scores of the unmoved and the moved exposure; the picture changes
// only with MP_SUCCESS. A null work area makes the call allocate its own.

// Translation. `unused` is not read; range scales the search radius. The crop values
// are reset to 0, 0, w, h and, on success, moved with the picture.
MP_Result MP_AlignScroll(MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                         float unused, float range, float* before, float* after, int* left, int* top,
                         int* right, int* bottom, const uint8_t* reference);

// Rotation and scale about a searched centre. pass counts from 1; interpolation < 1
// reads nearest pixels, otherwise bilinear. The crop values change only on success.
MP_Result MP_AlignRotate(int pass, MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w,
                         int h, int interpolation, float unused1, float unused2, float unused3, float* before,
                         float* after, int* left, int* top, int* right, int* bottom,
                         const uint8_t* reference);
MP_Result MP_AlignZoom(int pass, MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w,
                       int h, int interpolation, float unused1, float unused2, float unused3, float* before,
                       float* after, int* left, int* top, int* right, int* bottom, const uint8_t* reference);

// Elastic alignment on a grid of control points spaced about `gridSpacing` pixels;
// detail scales the patch size, range the search radius, threshold (0.8..1) the share
// of a patch that must match before a point moves.
MP_Result MP_AlignDetail(MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                         int interpolation, float detail, float range, int gridSpacing, float threshold,
                         float* before, float* after, const uint8_t* reference);
// The fine variant: 10-pixel grid, smallest patch and search radius, threshold 0.9.
MP_Result MP_AlignMikro(MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                        int interpolation, float* before, float* after, const uint8_t* reference);
