// Registration of the colour effect fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/registry.h"

// Walks a fixed table and registers its rows one by one; a front declared in colorfx_fronts.h is
// not picked up here until it has a row of its own.
void MP_RegisterColorFxOperators()
{
    static const struct {
        const char* name;
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelUnderWater", &MP_calcPixelUnderWater},
        {"MP_calcPixelColorSolarize", &MP_calcPixelColorSolarize},
        {"MP_calcPixelColorTint", &MP_calcPixelColorTint},
        {"MP_calcPixelRedEyes", &MP_calcPixelRedEyes},
        {"MP_calcPixelWeighedRGB", &MP_calcPixelWeighedRGB},
        {"MP_calcPixelRetinex", &MP_calcPixelRetinex},
        {"MP_calcPixelAddGrain", &MP_calcPixelAddGrain},
        {"MP_calcPixelChromaticAberration", &MP_calcPixelChromaticAberration},
    };
    // The names are string literals, so their pointers stay valid after this function returns.
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
