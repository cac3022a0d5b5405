#pragma once
// Fronts of the chained looks: corrective composites, photo styles and the autumn
// colour conversion. Each runs other operators' fronts on a private picture with
// preset rows and blends the outcome over its source with its own layer rows.

#include "engine/core/mp_types.h"

#include <cstddef>

// Allocation of the private pictures and histogram blocks these fronts own; tests
// replace it to reach the out-of-memory paths.
using MP_PainterlyAllocFn = void* (*)(size_t);
extern MP_PainterlyAllocFn g_PainterlyMalloc;

#define TK_PAINTERLY_FRONT(name)                                                                                    \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp, int dstBpp, \
                   MP_Params* params)

// Corrective composites.
TK_PAINTERLY_FRONT(MP_calcPixelYeartime);
TK_PAINTERLY_FRONT(MP_calcPixelPolfilter);
TK_PAINTERLY_FRONT(MP_calcPixelBWcorrection);
TK_PAINTERLY_FRONT(MP_calcPixelWeighedBW);
TK_PAINTERLY_FRONT(MP_calcPixelHistogramEqualize);
TK_PAINTERLY_FRONT(MP_calcPixelDynamicLuminance);

// Photo styles.
TK_PAINTERLY_FRONT(MP_calcPixelStyleButtercream);
TK_PAINTERLY_FRONT(MP_calcPixelStyleHolga);
TK_PAINTERLY_FRONT(MP_calcPixelStyleOrton);
TK_PAINTERLY_FRONT(MP_calcPixelStyleLomo);
TK_PAINTERLY_FRONT(MP_calcPixelStyleDragan);
TK_PAINTERLY_FRONT(MP_calcPixelStyleLithPrint);
TK_PAINTERLY_FRONT(MP_calcPixelStyleInfrared);
TK_PAINTERLY_FRONT(MP_calcPixelStyleHighKey);
TK_PAINTERLY_FRONT(MP_calcPixelStyleLowKey);
TK_PAINTERLY_FRONT(MP_calcPixelStyleCross);
TK_PAINTERLY_FRONT(MP_calcPixelStyleIndianSummer);

// Bubble raster: shaded spheres sized by each cell's brightness.
TK_PAINTERLY_FRONT(MP_calcPixelBubble);

// Photo mosaics: the picture rebuilt from tiles of itself or of a theme texture.
TK_PAINTERLY_FRONT(MP_calcPixelFotoMosaik);
TK_PAINTERLY_FRONT(MP_calcPixelThemeMosaik);

// Region painting: flood-filled regions painted in their mean colour.
TK_PAINTERLY_FRONT(MP_calcPixelPainting);
TK_PAINTERLY_FRONT(MP_calcPixelOelbild);

// Brush strokes: layers of textured stamps in the mean colour under them.
TK_PAINTERLY_FRONT(MP_calcPixelPaintbrush);
// Chalk drawing: textured cone strokes along the edges over a paper colour.
TK_PAINTERLY_FRONT(MP_calcPixelChalkPaint);
// Kirlian glows on the streak engine: glow streaks, flow-line smoothing, run-down flow.
TK_PAINTERLY_FRONT(MP_calcPixelKirlian); TK_PAINTERLY_FRONT(MP_calcPixelSoftKirlian); TK_PAINTERLY_FRONT(MP_calcPixelFluidKirlian);
// Polygon mosaic: edge-snapped grid points joined into flat-coloured polygons.
TK_PAINTERLY_FRONT(MP_calcPixelPolygonize);
// Flames and smoke rising from the contrast edges, on the streak engine.
TK_PAINTERLY_FRONT(MP_calcPixelFire); TK_PAINTERLY_FRONT(MP_calcPixelSmoke);

// The season values of day slider t (0..1): ten values in the order of the season
// table's rows.
void MP_calcYeartimeValues(float t, float values[10]);

// The autumn conversion: green pixels turned toward red by strength a, their value
// shifted by cb and their saturation by cs; runs on the caller's thread, source and
// destination may be the same picture.
void MP_calcIndianSummerColor(float a, float cs, float cb, int width, int height, const uint16_t* source,
                              uint16_t* destination);
