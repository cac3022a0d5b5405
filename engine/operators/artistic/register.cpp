// Registration of the artistic fronts.

#include "engine/core/mp_kernels.h"
#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/registry.h"

// Makes the artistic looks available by name: it walks a fixed table of name and function pairs
// and passes each to the engine's registration call.
void MP_RegisterArtisticOperators()
{
    // The compiler checks a pointer's signature but not that its string matches, so both halves of
    // a row must be edited together. A new look needs a row here to be registered by this
    // function.
    static const struct {
        const char* name;
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelComicPaint", &MP_calcPixelComicPaint},
        {"MP_calcPixelPencilPaint", &MP_calcPixelPencilPaint},
        {"MP_calcPixelColorPencilPaint", &MP_calcPixelColorPencilPaint},
        {"MP_calcPixelPopart", &MP_calcPixelPopart},
        {"MP_calcPixelPsycho", &MP_calcPixelPsycho},
        {"MP_calcPixelStars", &MP_calcPixelStars},
        {"MP_calcPixelReflection", &MP_calcPixelReflection},
        {"MP_calcPixelRain", &MP_calcPixelRain},
        {"MP_calcPixelHatching", &MP_calcPixelHatching},
        {"MP_calcPixelLightPaint", &MP_calcPixelLightPaint},
        {"MP_calcPixelSnow", &MP_calcPixelSnow},
        {"MP_calcPixelAirBubbles", &MP_calcPixelAirBubbles},
        {"MP_calcPixelSinCity", &MP_calcPixelSinCity},
        {"MP_calcPixelInvSinCity", &MP_calcPixelInvSinCity},
        {"MP_calcPixelC64", &MP_calcPixelC64},
        {"MP_calcPixelHalftone", &MP_calcPixelHalftone},
    };
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
