// Registration of the position and lens fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/lens/mp_lens.h"
#include "engine/operators/registry.h"

// Passes a fixed table of name and function pointer pairs to MP_RegisterKernelFront, one call per
// row in table order. It runs no kernel itself and keeps no state beyond the constant table.
void MP_RegisterLensOperators()
{
    // The table is static and the names are string literals, so the pointers handed over stay
    // valid after the function has returned.
    static const struct {
        const char* name;
        // A front has to match the MP_KernelFront signature, otherwise its row does not compile.
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelBorder", &MP_calcPixelBorder},
        {"MP_calcPixelVignette", &MP_calcPixelVignette},
        {"MP_calcPixelCenterLight", &MP_calcPixelCenterLight},
        {"MP_calcPixelLensCorrection", &MP_calcPixelLensCorrection},
        {"MP_calcPixelChromaticMove", &MP_calcPixelChromaticMove},
        {"MP_calcPixelFocus", &MP_calcPixelFocus},
        {"MP_calcPixelRotate", &MP_calcPixelRotate},
        {"MP_calcPixelHorizon", &MP_calcPixelHorizon},
        {"MP_calcPixelTwirl", &MP_calcPixelTwirl},
        {"MP_calcPixelAddFrame", &MP_calcPixelAddFrame},
        {"MP_calcPixelPerspective", &MP_calcPixelPerspective},
        {"MP_calcPixelAirbag", &MP_calcPixelAirbag},
        {"MP_calcPixelMagnet", &MP_calcPixelMagnet},
        {"MP_calcPixelWaveDistort", &MP_calcPixelWaveDistort},
        {"MP_calcPixelWarp", &MP_calcPixelWarp},
        {"MP_calcPixelDirBlur", &MP_calcPixelDirBlur},
        {"MP_calcPixelDirSharpen", &MP_calcPixelDirSharpen},
        {"MP_calcPixelRadialBlur", &MP_calcPixelRadialBlur},
        {"MP_calcPixelGradientSharpen", &MP_calcPixelGradientSharpen},
        {"MP_calcPixelTiltShift", &MP_calcPixelTiltShift},
        {"MP_calcPixelTiltFog", &MP_calcPixelTiltFog},
        {"MP_calcPixelTiltColor", &MP_calcPixelTiltColor},
        {"MP_calcPixelTiltGamma", &MP_calcPixelTiltGamma},
        {"MP_calcPixelFlash", &MP_calcPixelFlash},
        {"MP_calcPixelBokehBlur", &MP_calcPixelBokehBlur},
        {"MP_calcPixelBokehLight", &MP_calcPixelBokehLight},
    };
    // The loop takes its length from the table, so a new operator needs just another row. Nothing
    // ties the string to the function beside it, so both must be changed together.
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
