// Registration of the curve and relief fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/registry.h"

// Hands each curve and relief front to the kernel registry under its own function name. The table
// pairs the name with the function's address, and the loop registers the pairs in table order.
void MP_RegisterCurvesOperators()
{
    // A new front needs a row here and has to match the MP_KernelFront signature. The string is
    // the name it is registered under, so renaming a function alone leaves the registered name as
    // it was.
    static const struct {
        const char* name;
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelLightTuner", &MP_calcPixelLightTuner},
        {"MP_calcPixelWaxPaint", &MP_calcPixelWaxPaint},
        {"MP_calcPixelPlastics", &MP_calcPixelPlastics},
        {"MP_calcPixelSoftRelief", &MP_calcPixelSoftRelief},
        {"MP_calcPixelGradationLagrange", &MP_calcPixelGradationLagrange},
        {"MP_calcPixelAdjustLuminance", &MP_calcPixelAdjustLuminance},
        {"MP_calcPixelColorGradation", &MP_calcPixelColorGradation},
        {"MP_calcPixelPosterize", &MP_calcPixelPosterize},
        {"MP_calcPixelNegative", &MP_calcPixelNegative},
        {"MP_calcPixelSepia", &MP_calcPixelSepia},
        {"MP_calcPixelGammaColor", &MP_calcPixelGammaColor},
        {"MP_calcPixelColorBalance", &MP_calcPixelColorBalance},
        {"MP_calcPixelSigmoidColor", &MP_calcPixelSigmoidColor},
        {"MP_calcPixelColorPalette", &MP_calcPixelColorPalette},
        {"MP_calcPixelColorSpectrum", &MP_calcPixelColorSpectrum},
        {"MP_calcPixelAddReflector", &MP_calcPixelAddReflector},
    };
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
