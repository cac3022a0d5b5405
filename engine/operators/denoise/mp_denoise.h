#pragma once
// The neighbourhood denoisers: the catalogue's average denoise, which mixes a pixel
// with its 3 x 3 mean the more the flatter its surroundings are; the chain's
// fixed-point sub-step average; the gap fill, which replaces moderate outliers by
// their 3 x 3 median in passes; and the variance denoise, a bilateral average over a
// disc, with the min-max and iterative denoisers built on it; and erosion, dilation
// and Doppler, luminance-gated neighbourhood means; the Floyd-Steinberg dither and the
// artefact removal, which share the error-diffusion quantiser;
// and the stepped bilateral denoisers (colour clouds, banding, colour, flatten) with
// the detail recovery that shares their scan; and the gradient-weighted sharpen and
// soften over the local-contrast operator.
// Every front has the dispatcher's signature and bears its kernel name.

#include "engine/core/mp_types.h"

#define TK_DENOISE_FRONT(name)                                                                                     \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,   \
                   MP_Params* params)

TK_DENOISE_FRONT(MP_calcPixelDeNoiseAverage);
TK_DENOISE_FRONT(MP_calcPixelSubDeNoiseAverage);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseGapfill);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseVariance);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseMinMax);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseIterative);
TK_DENOISE_FRONT(MP_calcPixelErode);
TK_DENOISE_FRONT(MP_calcPixelDilate);
TK_DENOISE_FRONT(MP_calcPixelDoppler);
TK_DENOISE_FRONT(MP_calcPixelDitherFS);
TK_DENOISE_FRONT(MP_calcPixelRemoveArtifacts);
TK_DENOISE_FRONT(MP_calcPixelGradientHDSharpen);
TK_DENOISE_FRONT(MP_calcPixelGradientSoften);
TK_DENOISE_FRONT(MP_calcPixelColorClouds);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseBanding);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseColor);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseFlatten);
TK_DENOISE_FRONT(MP_calcPixelDeNoiseRecover);

#undef TK_DENOISE_FRONT
