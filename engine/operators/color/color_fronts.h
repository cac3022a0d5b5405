#pragma once
// Fronts of the colour and tone operators built so far.

#include "engine/core/mp_types.h"

MP_Result MP_calcPixelMandelbrot(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params);
