#pragma once
// The preparation operators: what a picture passes before its effects (the combined
// pre-pass, RAW geometry, exposure shift, channel exchange and colour-space
// conversion) and the denoise and sharpen steps that exposure preparation, the RAW
// adjustment and the chain run on it (median, the HD patch operators, sharpen).
// Every front has the dispatcher's signature and bears its kernel name.

#include "engine/core/mp_types.h"

#define TK_PREP_FRONT(name)                                                                                        \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp,   \
                   MP_Params* params)

TK_PREP_FRONT(MP_calcPixelCombinedPrePass);
TK_PREP_FRONT(MP_calcPixelRAWGeometry);
TK_PREP_FRONT(MP_calcPixelReExposePicture);
TK_PREP_FRONT(MP_calcPixelSyntheticExposePicture);
TK_PREP_FRONT(MP_calcPixelColorExchange);
TK_PREP_FRONT(MP_calcPixelColorSpaceConversion);
TK_PREP_FRONT(MP_calcPixelDeNoiseMedian);
TK_PREP_FRONT(MP_calcPixelDeNoiseLumHD);
TK_PREP_FRONT(MP_calcPixelDeNoiseLumClassHD);
TK_PREP_FRONT(MP_calcPixelDeNoiseLumIterHD);
TK_PREP_FRONT(MP_calcPixelDeNoiseLumUHD);
TK_PREP_FRONT(MP_calcPixelDeNoiseHD);
TK_PREP_FRONT(MP_calcPixelHDSharpen);
TK_PREP_FRONT(MP_calcPixelHDLumSharpen);
TK_PREP_FRONT(MP_calcPixelUHDLumSharpen);
TK_PREP_FRONT(MP_calcPixelSharpen);
TK_PREP_FRONT(MP_calcPixelSubSharpen);

#undef TK_PREP_FRONT

// The colour spaces of exposure preparation: the linear sRGB (D65) to CIE XYZ
// matrix and, per working space, the XYZ to RGB matrix relative to the space's own
// white (no chromatic adaptation), both row by row. Exposure preparation puts the
// first into row 3 and one of the second into row 4 of the conversion's record.
struct MP_ColorSpace {
    const char* name;
    float xyzToRgb[9];
};
extern const float MP_SRGBToXYZ[9];
constexpr int MP_COLORSPACE_COUNT = 16;
extern const MP_ColorSpace MP_ColorSpaces[MP_COLORSPACE_COUNT]; // sRGB first
