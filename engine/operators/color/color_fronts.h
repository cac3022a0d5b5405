#pragma once
// Fronts of the colour and tone operators built so far.

#include "engine/core/mp_types.h"

MP_Result MP_calcPixelMandelbrot(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);

// Allocation of the buffers the colour fronts own (a luminance plane, a copy of a
// picture read in place); tests replace it to reach the out-of-memory paths.
#include <cstddef>
using MP_ColorAllocFn = void* (*)(size_t);
extern MP_ColorAllocFn g_ColorMalloc;

#define MP_COLOR_FRONT(name)                                                                                        \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp, \
                   MP_Params* params)

// Edge enhancers: each pixel against a bilateral average of its neighbourhood (radius
// row 0 up to 500 pixels). Source and destination may be the same picture.
MP_COLOR_FRONT(MP_calcPixelEnhance);
MP_COLOR_FRONT(MP_calcPixelColorEnhance);
MP_COLOR_FRONT(MP_calcPixelArtworkEnhance);
// Oil paint: the plain neighbourhood mean where the pixel is clearly brighter or darker than most neighbours.
MP_COLOR_FRONT(MP_calcPixelOilpaint);
// Local white balance: each pixel times the complement of its neighbourhood's colour cast.
MP_COLOR_FRONT(MP_calcPixelLocalWhitebalance);
// Colour temperature: the correction for light of p[0][0] * 15500 + 1000 Kelvin.
MP_COLOR_FRONT(MP_calcPixelColorTemperature);
// Time of day: middle exposure, the light of the hour and the day's brightness curve.
MP_COLOR_FRONT(MP_calcPixelDaytime);
// Black and white point stretch from lummin/lummax, from sliders or per channel.
MP_COLOR_FRONT(MP_calcPixelbwpoint);
MP_COLOR_FRONT(MP_calcPixelautomaticbwpoint);
MP_COLOR_FRONT(MP_calcPixelmanualbwpoint);
MP_COLOR_FRONT(MP_calcPixelManualRGBpoint);
// Brightness, contrast and gamma; hue, saturation and value.
MP_COLOR_FRONT(MP_calcPixelBasicTools);
MP_COLOR_FRONT(MP_calcPixelHSL);

// The light of the time-of-day slider: the brightness exponent G and the colour
// temperature in Kelvin (slider bounded to 0..1).
void MP_calcDaytimeLight(float slider, float* G, float* kelvin);
