#pragma once
// The position and lens operators: frame, vignette and centre light (pointwise, by
// where a pixel lies), lens correction and chromatic move (resampling along rays
// from the picture centre), focus (a sharp zone in a bilateral blur), the geometric
// and wave distortions (inverse mapping), the path blurs, the tilt effects, the flash and the bokeh. Every front has the dispatcher's signature and bears
// its kernel name.

#include "engine/core/mp_types.h"

#define TK_LENS_FRONT(name)                                                                                        \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,   \
                   MP_Params* params)

TK_LENS_FRONT(MP_calcPixelBorder);
TK_LENS_FRONT(MP_calcPixelVignette);
TK_LENS_FRONT(MP_calcPixelCenterLight);
TK_LENS_FRONT(MP_calcPixelLensCorrection);
TK_LENS_FRONT(MP_calcPixelChromaticMove);
TK_LENS_FRONT(MP_calcPixelFocus);
TK_LENS_FRONT(MP_calcPixelRotate);
TK_LENS_FRONT(MP_calcPixelHorizon);
TK_LENS_FRONT(MP_calcPixelTwirl);
TK_LENS_FRONT(MP_calcPixelAddFrame);
TK_LENS_FRONT(MP_calcPixelPerspective);
TK_LENS_FRONT(MP_calcPixelAirbag);
TK_LENS_FRONT(MP_calcPixelMagnet);
TK_LENS_FRONT(MP_calcPixelWaveDistort);
TK_LENS_FRONT(MP_calcPixelWarp);
TK_LENS_FRONT(MP_calcPixelDirBlur);
TK_LENS_FRONT(MP_calcPixelDirSharpen);
TK_LENS_FRONT(MP_calcPixelRadialBlur);
TK_LENS_FRONT(MP_calcPixelGradientSharpen);
TK_LENS_FRONT(MP_calcPixelTiltShift);
TK_LENS_FRONT(MP_calcPixelTiltFog);
TK_LENS_FRONT(MP_calcPixelTiltColor);
TK_LENS_FRONT(MP_calcPixelTiltGamma);
TK_LENS_FRONT(MP_calcPixelFlash);
TK_LENS_FRONT(MP_calcPixelBokehBlur);
TK_LENS_FRONT(MP_calcPixelBokehLight);

#undef TK_LENS_FRONT

// The derived values of a lens correction run from its strength slider.
struct MP_LensGeometry {
    float z = 10.0f;    // eye height above the centre
    float zoom = 1.0f;
};
MP_LensGeometry MP_calcLensGeometry(float strength);
