#pragma once
// Fronts of the curve and relief operators: luminance gradation curves, posterize,
// per-channel tone curves, hue-selective saturation, relief lights, soft relief and
// the photo reflector; and the workers other families share (float luminance plane,
// power curve, axis weights).

#include "engine/core/mp_tasks.h"
#include "engine/core/mp_types.h"

#include <cstdint>

#define TK_CURVES_FRONT(name)                                                                                      \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,  \
                   MP_Params* params)

TK_CURVES_FRONT(MP_calcPixelNegative);
TK_CURVES_FRONT(MP_calcPixelSepia);
TK_CURVES_FRONT(MP_calcPixelGammaColor);
TK_CURVES_FRONT(MP_calcPixelColorBalance);
TK_CURVES_FRONT(MP_calcPixelSigmoidColor);
TK_CURVES_FRONT(MP_calcPixelGradationLagrange);
TK_CURVES_FRONT(MP_calcPixelAdjustLuminance);
TK_CURVES_FRONT(MP_calcPixelColorGradation);
TK_CURVES_FRONT(MP_calcPixelPosterize);
TK_CURVES_FRONT(MP_calcPixelColorPalette);
TK_CURVES_FRONT(MP_calcPixelColorSpectrum);
TK_CURVES_FRONT(MP_calcPixelLightTuner);
TK_CURVES_FRONT(MP_calcPixelWaxPaint);
TK_CURVES_FRONT(MP_calcPixelPlastics);
TK_CURVES_FRONT(MP_calcPixelSoftRelief);
TK_CURVES_FRONT(MP_calcPixelAddReflector);

#undef TK_CURVES_FRONT

// Per-offset relief weights w(k) and |w(k)| at index k + MP_AXIS_WEIGHT_REACH: radii
// up to 50, and one column more, where the odd row half-widths reach.
constexpr int MP_AXIS_WEIGHT_REACH = 51;
extern float MP_AxisWeightTable[2 * MP_AXIS_WEIGHT_REACH + 1];
extern float MP_AxisWeightAbsTable[2 * MP_AXIS_WEIGHT_REACH + 1];

// Float luminance plane: rows [word 2, word 3) of the job's source into its float
// plane, ((wr R + wg G + wb B) >> 14) / 65535 with w = trunc(lum * 16384).
void MP_calcLuminanceFloatRows(TaskFuncParams t);
// MP_SharedTable entries [word 2, word 3): (1 + e / 2) * (i / 65535)^e, e the job's value.
void MP_calcPowerCurveLUT(TaskFuncParams t);
