#pragma once
// Fronts of the light operators: smoothing, glow, local contrast and soft contrast.

#include "engine/core/mp_types.h"

#define MP_LIGHT_FRONT(name)                                                                                           \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,     \
                   MP_Params* params)

MP_LIGHT_FRONT(MP_calcPixelChannelSmooth);
MP_LIGHT_FRONT(MP_calcPixelImageSmooth);
MP_LIGHT_FRONT(MP_calcPixelColorSmooth); // also runs MP_calcPixelSkySmooth
MP_LIGHT_FRONT(MP_calcPixelGaussSmooth);
MP_LIGHT_FRONT(MP_calcPixelGaussAura);
MP_LIGHT_FRONT(MP_calcPixelVeilingGlare);
MP_LIGHT_FRONT(MP_calcPixelImageBloom);
MP_LIGHT_FRONT(MP_calcPixelNeonLight);
MP_LIGHT_FRONT(MP_calcPixelLocalContrast);
MP_LIGHT_FRONT(MP_calcPixelLocalContour);
MP_LIGHT_FRONT(MP_calcPixelColorContrast);
MP_LIGHT_FRONT(MP_calcPixelBalanceChroma);
// The soft contrast family processes the picture the destination holds; a caller
// that passes a different source gets that source processed into the destination.
MP_LIGHT_FRONT(MP_calcPixelSoftContrast);
MP_LIGHT_FRONT(MP_calcPixelSoftDetail);
MP_LIGHT_FRONT(MP_calcPixelSoftContour);
MP_LIGHT_FRONT(MP_calcPixelSoftRGBContrast);
MP_LIGHT_FRONT(MP_calcPixelSoftBorderlight);

#undef MP_LIGHT_FRONT
