// Registration of the preparation fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/prep/mp_prep.h"
#include "engine/operators/registry.h"

// Ties the names of the preparation fronts to their functions by passing each table row to
// MP_RegisterKernelFront, and does no picture work itself.
void MP_RegisterPrepOperators()
{
    // Name and function are paired by hand and the compiler does not check that they match, so a
    // wrong pairing would register a front under another's name. A new front needs a row here, and
    // its signature must fit MP_KernelFront.
    static const struct {
        const char* name;
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelCombinedPrePass", &MP_calcPixelCombinedPrePass},
        {"MP_calcPixelRAWGeometry", &MP_calcPixelRAWGeometry},
        {"MP_calcPixelReExposePicture", &MP_calcPixelReExposePicture},
        {"MP_calcPixelSyntheticExposePicture", &MP_calcPixelSyntheticExposePicture},
        {"MP_calcPixelColorExchange", &MP_calcPixelColorExchange},
        {"MP_calcPixelColorSpaceConversion", &MP_calcPixelColorSpaceConversion},
        {"MP_calcPixelDeNoiseMedian", &MP_calcPixelDeNoiseMedian},
        {"MP_calcPixelDeNoiseLumHD", &MP_calcPixelDeNoiseLumHD},
        {"MP_calcPixelDeNoiseLumClassHD", &MP_calcPixelDeNoiseLumClassHD},
        {"MP_calcPixelDeNoiseLumIterHD", &MP_calcPixelDeNoiseLumIterHD},
        {"MP_calcPixelDeNoiseLumUHD", &MP_calcPixelDeNoiseLumUHD},
        {"MP_calcPixelDeNoiseHD", &MP_calcPixelDeNoiseHD},
        {"MP_calcPixelHDSharpen", &MP_calcPixelHDSharpen},
        {"MP_calcPixelHDLumSharpen", &MP_calcPixelHDLumSharpen},
        {"MP_calcPixelUHDLumSharpen", &MP_calcPixelUHDLumSharpen},
        {"MP_calcPixelSharpen", &MP_calcPixelSharpen},
        {"MP_calcPixelSubSharpen", &MP_calcPixelSubSharpen},
    };
    // Rows are registered in table order, one call per row.
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
