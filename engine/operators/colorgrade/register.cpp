// Registration of the colour grading fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/colorgrade/colorgrade_fronts.h"
#include "engine/operators/registry.h"

// Each front is registered under a string spelled exactly like its function. The compiler checks
// the function but not the text, so a rename must deal with both by hand; note the lower-case tail
// of MP_calcPixelpercentbwpoint. That front, MP_calcPixelLightShadow and
// MP_calcPixelColorLightShadow are defined in tone_points.cpp.
void MP_RegisterColorGradeOperators()
{
    MP_RegisterKernelFront("MP_calcPixelGreyscale", &MP_calcPixelGreyscale);
    MP_RegisterKernelFront("MP_calcPixelColorFilter", &MP_calcPixelColorFilter);
    MP_RegisterKernelFront("MP_calcPixelWhitebalance", &MP_calcPixelWhitebalance);
    MP_RegisterKernelFront("MP_calcPixelColorIntensity", &MP_calcPixelColorIntensity);
    MP_RegisterKernelFront("MP_calcPixelColorMix", &MP_calcPixelColorMix);
    MP_RegisterKernelFront("MP_calcPixelOriginalBlend", &MP_calcPixelOriginalBlend);
    MP_RegisterKernelFront("MP_calcPixelBleachBypass", &MP_calcPixelBleachBypass);
    MP_RegisterKernelFront("MP_calcPixelHueShift", &MP_calcPixelHueShift);
    MP_RegisterKernelFront("MP_calcPixelHueExpose", &MP_calcPixelHueExpose);
    MP_RegisterKernelFront("MP_calcPixelpercentbwpoint", &MP_calcPixelpercentbwpoint);
    MP_RegisterKernelFront("MP_calcPixelLightShadow", &MP_calcPixelLightShadow);
    MP_RegisterKernelFront("MP_calcPixelColorLightShadow", &MP_calcPixelColorLightShadow);
}
