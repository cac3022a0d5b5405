#pragma once
// Exposure and focus weight maps: each front turns one RGB48 picture into a map of
// one unsigned 16-bit weight a pixel, a weight w in 0..1 stored as
// trunc(clamp(w, 0, 1) * 65534 + 1), so stored weights run from 1 to 65535.
// The linear blur smooths such a map. All fronts run by kernel name through the
// processor dispatcher and share the dispatcher's front signature.
//
// Parameter rows of the exposure weights: 0 radius slider, 1 bilateral power
// P = (1 - p) * 1.99 + 0.001, 2 weight W = (2 p)^3, 3 day/night D, 5 exponent E.
// Focus stacks: 0 radius slider, 2 weight, 3 noise floor slider.

#include "engine/core/mp_types.h"

#include <cstddef>
#include <cstdint>

#define MP_WEIGHT_FRONT(name)                                                                                     \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp, \
                   MP_Params* params)

// Per-pixel members.
MP_WEIGHT_FRONT(MP_calcPixelHDRaverage);
MP_WEIGHT_FRONT(MP_calcPixelFastHDRentropy);
MP_WEIGHT_FRONT(MP_calcPixelFastHDRmaxentropy);
MP_WEIGHT_FRONT(MP_calcPixelFastHDRabsdist);
MP_WEIGHT_FRONT(MP_calcPixelFastHDRrgbabsdist);
MP_WEIGHT_FRONT(MP_calcPixelFastHDRdistance);
MP_WEIGHT_FRONT(MP_calcPixelFastHDRrgrbgb);
// Windowed members.
MP_WEIGHT_FRONT(MP_calcPixelHDRdetail);
MP_WEIGHT_FRONT(MP_calcPixelHDRrgbdetail);
MP_WEIGHT_FRONT(MP_calcPixelHDRlinear);
MP_WEIGHT_FRONT(MP_calcPixelHDRlumrgb);
MP_WEIGHT_FRONT(MP_calcPixelHDRloglinear);
MP_WEIGHT_FRONT(MP_calcPixelHDRquadriclinear);
MP_WEIGHT_FRONT(MP_calcPixelHDRsatlig);
MP_WEIGHT_FRONT(MP_calcPixelHDRlumentropy);
// Focus stacks.
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstacklin);
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstacklum);
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstackrgb);
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstackvar);
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstackmse);
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstackmce);
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstackpyramidmse);
MP_WEIGHT_FRONT(MP_calcPixelHDRfocusstackpyramidmce);
// Box blur of a weight map (source and destination u16 maps; may be the same).
MP_WEIGHT_FRONT(MP_calcPixelHDRlinBlurHorVer);

#undef MP_WEIGHT_FRONT

// Noise floor of the focus stacks: base / mp^e above one megapixel, scaled by the
// radius slider r: ((0.75 - r) * (r > 0.75 ? 1.8 : 3.5) + 1).
float MP_calcFocusThreshold(float base, float exponent, float radius, int width, int height);

// Weight w (0..1) as stored in a map.
uint16_t MP_encodeWeight(float w);

// Allocation of the pyramid members' and the blur's own work memory (a seam for tests).
using MP_WeightAllocFn = void* (*)(size_t);
extern MP_WeightAllocFn g_WeightMalloc;

// Installs the weight fronts in the dispatcher's name table.
void MP_RegisterWeightOperators();
