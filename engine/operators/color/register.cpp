// Registration of the colour and tone operator fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/registry.h"

// Hands the colour and tone fronts to the kernel registry, one name and function pair at a time,
// from a static table.
void MP_RegisterColorOperators()
{
    struct Entry {
        const char* name;
        MP_KernelFront front;
    };
    // Name and function are typed separately and nothing ties them together, so a rename has to
    // reach both columns. A front left out of this table still links but is not registered here.
    static const Entry kFronts[] = {
        {"MP_calcPixelMandelbrot", &MP_calcPixelMandelbrot},
        {"MP_calcPixelEnhance", &MP_calcPixelEnhance},
        {"MP_calcPixelColorEnhance", &MP_calcPixelColorEnhance},
        {"MP_calcPixelArtworkEnhance", &MP_calcPixelArtworkEnhance},
        {"MP_calcPixelOilpaint", &MP_calcPixelOilpaint},
        {"MP_calcPixelLocalWhitebalance", &MP_calcPixelLocalWhitebalance},
        {"MP_calcPixelColorTemperature", &MP_calcPixelColorTemperature},
        {"MP_calcPixelDaytime", &MP_calcPixelDaytime},
        {"MP_calcPixelbwpoint", &MP_calcPixelbwpoint},
        {"MP_calcPixelautomaticbwpoint", &MP_calcPixelautomaticbwpoint},
        {"MP_calcPixelmanualbwpoint", &MP_calcPixelmanualbwpoint},
        {"MP_calcPixelManualRGBpoint", &MP_calcPixelManualRGBpoint},
        {"MP_calcPixelBasicTools", &MP_calcPixelBasicTools},
        {"MP_calcPixelHSL", &MP_calcPixelHSL},
    };
    for (const Entry& e : kFronts)
        MP_RegisterKernelFront(e.name, e.front);
}
