// Registration of the weight-map fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/registry.h"
#include "engine/operators/weights/mp_weights.h"

// Makes the weight fronts callable by name: it walks one constant list of name and function pairs
// and hands each pair to MP_RegisterKernelFront in list order. A string must match what a caller
// asks for letter by letter; the compiler checks the signature of the function beside it, but not
// the spelling or that the two belong together. The strings are literals and the list is static,
// so the pointers passed on stay valid after the return. A new front declared in mp_weights.h also
// needs a row here before this call can make it known by name.
void MP_RegisterWeightOperators()
{
    static const struct {
        const char* name;
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelHDRaverage", &MP_calcPixelHDRaverage},
        {"MP_calcPixelFastHDRentropy", &MP_calcPixelFastHDRentropy},
        {"MP_calcPixelFastHDRmaxentropy", &MP_calcPixelFastHDRmaxentropy},
        {"MP_calcPixelFastHDRabsdist", &MP_calcPixelFastHDRabsdist},
        {"MP_calcPixelFastHDRrgbabsdist", &MP_calcPixelFastHDRrgbabsdist},
        {"MP_calcPixelFastHDRdistance", &MP_calcPixelFastHDRdistance},
        {"MP_calcPixelFastHDRrgrbgb", &MP_calcPixelFastHDRrgrbgb},
        {"MP_calcPixelHDRdetail", &MP_calcPixelHDRdetail},
        {"MP_calcPixelHDRrgbdetail", &MP_calcPixelHDRrgbdetail},
        {"MP_calcPixelHDRlinear", &MP_calcPixelHDRlinear},
        {"MP_calcPixelHDRlumrgb", &MP_calcPixelHDRlumrgb},
        {"MP_calcPixelHDRloglinear", &MP_calcPixelHDRloglinear},
        {"MP_calcPixelHDRquadriclinear", &MP_calcPixelHDRquadriclinear},
        {"MP_calcPixelHDRsatlig", &MP_calcPixelHDRsatlig},
        {"MP_calcPixelHDRlumentropy", &MP_calcPixelHDRlumentropy},
        {"MP_calcPixelHDRfocusstacklin", &MP_calcPixelHDRfocusstacklin},
        {"MP_calcPixelHDRfocusstacklum", &MP_calcPixelHDRfocusstacklum},
        {"MP_calcPixelHDRfocusstackrgb", &MP_calcPixelHDRfocusstackrgb},
        {"MP_calcPixelHDRfocusstackvar", &MP_calcPixelHDRfocusstackvar},
        {"MP_calcPixelHDRfocusstackmse", &MP_calcPixelHDRfocusstackmse},
        {"MP_calcPixelHDRfocusstackmce", &MP_calcPixelHDRfocusstackmce},
        {"MP_calcPixelHDRfocusstackpyramidmse", &MP_calcPixelHDRfocusstackpyramidmse},
        {"MP_calcPixelHDRfocusstackpyramidmce", &MP_calcPixelHDRfocusstackpyramidmce},
        {"MP_calcPixelHDRlinBlurHorVer", &MP_calcPixelHDRlinBlurHorVer},
    };
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
