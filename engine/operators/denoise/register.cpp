// Registration of the denoise fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/registry.h"

// Ties the name of each of the eighteen denoise kernels to its front function and hands the pairs
// to MP_RegisterKernelFront one by one. The work is a plain walk over a constant table, with no
// state kept between calls.
void MP_RegisterDenoiseOperators()
{
    // A front must match MP_KernelFront to fit here. The table is static, so its entries outlive
    // the call; a new kernel needs a row here and its declaration in mp_denoise.h.
    static const struct {
        const char* name;
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelDeNoiseAverage", &MP_calcPixelDeNoiseAverage},
        {"MP_calcPixelSubDeNoiseAverage", &MP_calcPixelSubDeNoiseAverage},
        {"MP_calcPixelDeNoiseGapfill", &MP_calcPixelDeNoiseGapfill},
        {"MP_calcPixelDeNoiseVariance", &MP_calcPixelDeNoiseVariance},
        {"MP_calcPixelDeNoiseMinMax", &MP_calcPixelDeNoiseMinMax},
        {"MP_calcPixelDeNoiseIterative", &MP_calcPixelDeNoiseIterative},
        {"MP_calcPixelErode", &MP_calcPixelErode},
        {"MP_calcPixelDilate", &MP_calcPixelDilate},
        {"MP_calcPixelDoppler", &MP_calcPixelDoppler},
        {"MP_calcPixelDitherFS", &MP_calcPixelDitherFS},
        {"MP_calcPixelRemoveArtifacts", &MP_calcPixelRemoveArtifacts},
        {"MP_calcPixelGradientHDSharpen", &MP_calcPixelGradientHDSharpen},
        {"MP_calcPixelGradientSoften", &MP_calcPixelGradientSoften},
        {"MP_calcPixelColorClouds", &MP_calcPixelColorClouds},
        {"MP_calcPixelDeNoiseBanding", &MP_calcPixelDeNoiseBanding},
        {"MP_calcPixelDeNoiseColor", &MP_calcPixelDeNoiseColor},
        {"MP_calcPixelDeNoiseFlatten", &MP_calcPixelDeNoiseFlatten},
        {"MP_calcPixelDeNoiseRecover", &MP_calcPixelDeNoiseRecover},
    };
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
