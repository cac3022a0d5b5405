#pragma once
// Fronts of the colour grading operators: greyscale by hue bands, colour filter,
// colour intensity, blend-back, colour mix, hue bands, percentile points, light
// and shadow, manual white balance and bleach bypass.

#include "engine/core/mp_types.h"

#include <cstdint>

#define TK_COLORGRADE_FRONT(name)                                                                                  \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,  \
                   MP_Params* params)

TK_COLORGRADE_FRONT(MP_calcPixelGreyscale);
TK_COLORGRADE_FRONT(MP_calcPixelColorFilter);
TK_COLORGRADE_FRONT(MP_calcPixelWhitebalance);
TK_COLORGRADE_FRONT(MP_calcPixelColorIntensity);
TK_COLORGRADE_FRONT(MP_calcPixelColorMix);
// Source: the picture to blend back in (read only); destination: the current
// picture, read and overwritten pixel by pixel.
TK_COLORGRADE_FRONT(MP_calcPixelOriginalBlend);
TK_COLORGRADE_FRONT(MP_calcPixelBleachBypass);
TK_COLORGRADE_FRONT(MP_calcPixelHueShift);
TK_COLORGRADE_FRONT(MP_calcPixelHueExpose);
TK_COLORGRADE_FRONT(MP_calcPixelpercentbwpoint);
TK_COLORGRADE_FRONT(MP_calcPixelLightShadow);
TK_COLORGRADE_FRONT(MP_calcPixelColorLightShadow);

#undef TK_COLORGRADE_FRONT

// The six colours of the hue ring (red, yellow, green, cyan, blue, magenta): full
// channels 1, the others 0.1.
extern const float MP_HueRing[6][3];

// The colour filter's factors for hue position r (p[0][0] * 6, wrapped into one
// turn) and strength s (p[1][0] * 4).
void MP_calcColorFilterFactors(float r, float s, float factors[3]);

// Percentile points of the luminance histogram (black, mid, white as index / 65536)
// for the fractions fs, fm, fl; a fraction above 1 leaves its index at -1.
struct MP_PercentilePoints {
    float black, mid, white;
};
MP_PercentilePoints MP_calcPercentilePoints(const uint16_t* source, int width, int height, const MP_Params& params,
                                            float fs, float fm, float fl);
