#pragma once
// The 3 x 3 denoisers: the catalogue's average denoise, which mixes a pixel with
// its neighbourhood mean the more the flatter its surroundings are, the chain's
// fixed-point sub-step average, and the gap fill, which replaces moderate outliers
// by their neighbourhood median in passes. Every front has the dispatcher's
// signature and bears its kernel name.

#include "engine/core/mp_types.h"

#define TK_DENOISE_FRONT(name)                                                                                     \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,   \
                   MP_Params* params)

TK_DENOISE_FRONT(MP_calcPixelDeNoiseAverage);
TK_DENOISE_FRONT(MP_calcPixelSubDeNoiseAverage);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseGapfill);

#undef TK_DENOISE_FRONT
