// Registration of the colour and tone operator fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/registry.h"

void MP_RegisterColorOperators()
{
    MP_RegisterKernelFront("MP_calcPixelMandelbrot", &MP_calcPixelMandelbrot);
}
