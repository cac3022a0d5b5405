// Registration of the light operator fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/registry.h"

// Binds the name of each light operator to the front function that runs it, one name and one
// function pointer per call, so a new light front needs its own line here to be registered with
// the others.
void MP_RegisterLightOperators()
{
    MP_RegisterKernelFront("MP_calcPixelChannelSmooth", &MP_calcPixelChannelSmooth);
    MP_RegisterKernelFront("MP_calcPixelImageSmooth", &MP_calcPixelImageSmooth);
    MP_RegisterKernelFront("MP_calcPixelColorSmooth", &MP_calcPixelColorSmooth);
    // This name gets the same front as the line above, so both names run identical code and a
    // change to that front changes both.
    MP_RegisterKernelFront("MP_calcPixelSkySmooth", &MP_calcPixelColorSmooth);
    MP_RegisterKernelFront("MP_calcPixelGaussSmooth", &MP_calcPixelGaussSmooth);
    MP_RegisterKernelFront("MP_calcPixelGaussAura", &MP_calcPixelGaussAura);
    MP_RegisterKernelFront("MP_calcPixelVeilingGlare", &MP_calcPixelVeilingGlare);
    MP_RegisterKernelFront("MP_calcPixelImageBloom", &MP_calcPixelImageBloom);
    MP_RegisterKernelFront("MP_calcPixelNeonLight", &MP_calcPixelNeonLight);
    MP_RegisterKernelFront("MP_calcPixelLocalContrast", &MP_calcPixelLocalContrast);
    MP_RegisterKernelFront("MP_calcPixelLocalContour", &MP_calcPixelLocalContour);
    MP_RegisterKernelFront("MP_calcPixelColorContrast", &MP_calcPixelColorContrast);
    MP_RegisterKernelFront("MP_calcPixelBalanceChroma", &MP_calcPixelBalanceChroma);
    // The five fronts from here on are thin entries over one shared routine, so a change there
    // reaches all of them.
    MP_RegisterKernelFront("MP_calcPixelSoftContrast", &MP_calcPixelSoftContrast);
    MP_RegisterKernelFront("MP_calcPixelSoftDetail", &MP_calcPixelSoftDetail);
    MP_RegisterKernelFront("MP_calcPixelSoftContour", &MP_calcPixelSoftContour);
    MP_RegisterKernelFront("MP_calcPixelSoftRGBContrast", &MP_calcPixelSoftRGBContrast);
    MP_RegisterKernelFront("MP_calcPixelSoftBorderlight", &MP_calcPixelSoftBorderlight);
}
