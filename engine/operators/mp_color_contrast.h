#pragma once
// Colour-contrast pre-pass: per-pixel luminance weights that follow each pixel's
// own colour balance, smoothed so that neighbouring pixels get similar weights.
// Used by the tone mappers (when per-pixel luminance is switched on), by several
// colour and light operators and by the post-processing chain.

#include "engine/core/mp_types.h"

#include <cstdint>

// How the engine's per-pixel luminance flags steer the pre-pass.
struct MP_ColorContrastFlags {
    int exponent = 1;          // 0x100..0x800: 1..4, the highest set bit decides
    int passes = 1;            // 0x20, 0x40, 0x80: 2, 3, 4 (0x10 or none: 1)
    float radiusFactor = 0.2f; // 0x1000: 0.05, 0x2000: 0.1 (0x2000 wins)
};
MP_ColorContrastFlags MP_decodeColorContrastFlags(int flags);

// Fills 'weights' (three u16 a pixel, in channel order) with
// trunc(c'^k * 32767 / (r'^k + g'^k + b'^k)), c' = c / 65535 + 0.001, from the
// engine's per-pixel flags, then smooths them in place with the threaded RGB48 box
// blur of total radius max(P, trunc(min(w, h) * (f * scale))) in P passes.
// Returns the blur's result: MP_SUCCESS, or MP_OUTOFMEMORY when the blur could not
// get its intermediate plane (the weights are then filled but not smoothed).
// Flags without any exponent bit use the exponent 1, so the weights are always filled.
MP_Result MP_calcColorContrastPrePass(float scale, const uint16_t* source, uint16_t* weights, int width, int height,
                                      int bppIn, int bppOut);

// Task worker: rows [word 2, word 3) of the job's source into its weights.
void MP_calcColorContrastWeightsRows(TaskFuncParams t);
