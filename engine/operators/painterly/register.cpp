// Registration of the chained looks.

#include "engine/core/mp_kernels.h"
#include "engine/operators/painterly/mp_painterly.h"
#include "engine/operators/registry.h"

// Walks a fixed table of names and functions and registers each pair, so that a look can be found
// by its name. A new look needs one more line in the table and nothing else in this function.
void MP_RegisterPainterlyOperators()
{
    static const struct {
        // The spelling is checked by nobody at compile time: a mistyped name still builds and is
        // registered as typed. Each name here repeats that of its function.
        const char* name;
        // Every entry must have exactly this signature, otherwise the table does not compile.
        MP_KernelFront front;
    } kFronts[] = {
        {"MP_calcPixelYeartime", &MP_calcPixelYeartime},
        {"MP_calcPixelPolfilter", &MP_calcPixelPolfilter},
        {"MP_calcPixelBWcorrection", &MP_calcPixelBWcorrection},
        {"MP_calcPixelWeighedBW", &MP_calcPixelWeighedBW},
        {"MP_calcPixelHistogramEqualize", &MP_calcPixelHistogramEqualize},
        {"MP_calcPixelDynamicLuminance", &MP_calcPixelDynamicLuminance},
        {"MP_calcPixelStyleButtercream", &MP_calcPixelStyleButtercream},
        {"MP_calcPixelStyleHolga", &MP_calcPixelStyleHolga},
        {"MP_calcPixelStyleOrton", &MP_calcPixelStyleOrton},
        {"MP_calcPixelStyleLomo", &MP_calcPixelStyleLomo},
        {"MP_calcPixelStyleDragan", &MP_calcPixelStyleDragan},
        {"MP_calcPixelStyleLithPrint", &MP_calcPixelStyleLithPrint},
        {"MP_calcPixelStyleInfrared", &MP_calcPixelStyleInfrared},
        {"MP_calcPixelStyleHighKey", &MP_calcPixelStyleHighKey},
        {"MP_calcPixelStyleLowKey", &MP_calcPixelStyleLowKey},
        {"MP_calcPixelStyleCross", &MP_calcPixelStyleCross},
        {"MP_calcPixelStyleIndianSummer", &MP_calcPixelStyleIndianSummer},
        {"MP_calcPixelBubble", &MP_calcPixelBubble},
        {"MP_calcPixelFotoMosaik", &MP_calcPixelFotoMosaik},
        {"MP_calcPixelThemeMosaik", &MP_calcPixelThemeMosaik},
        {"MP_calcPixelPainting", &MP_calcPixelPainting},
        {"MP_calcPixelOelbild", &MP_calcPixelOelbild},
        {"MP_calcPixelPaintbrush", &MP_calcPixelPaintbrush},
        {"MP_calcPixelChalkPaint", &MP_calcPixelChalkPaint},
        {"MP_calcPixelKirlian", &MP_calcPixelKirlian}, {"MP_calcPixelSoftKirlian", &MP_calcPixelSoftKirlian}, {"MP_calcPixelFluidKirlian", &MP_calcPixelFluidKirlian},
        {"MP_calcPixelPolygonize", &MP_calcPixelPolygonize},
        {"MP_calcPixelFire", &MP_calcPixelFire}, {"MP_calcPixelSmoke", &MP_calcPixelSmoke},
    };
    // Registers in table order. For the first entry the call is
    // MP_RegisterKernelFront("MP_calcPixelYeartime", &MP_calcPixelYeartime); both the literal and
    // the function stay valid for the whole run.
    for (const auto& f : kFronts)
        MP_RegisterKernelFront(f.name, f.front);
}
