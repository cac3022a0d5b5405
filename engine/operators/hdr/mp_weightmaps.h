#pragma once
// Weight-map brushes and rows: painting and smoothing dabs in a signed 16-bit manual
// weight map, resizing such maps, the weighted fusion of exposures and the
// false-colour luminance map.
//
// Manual weight map: one int16_t a pixel, rows packed top-down, values −32767..32767.
// The brushes and the resize run in the calling thread and start no engine tasks;
// one map must not be painted from two threads at once.

#include "engine/core/mp_types.h"

#include <cstdint>

// Brush shapes of g_BrushType.
enum MP_BrushShape : int {
    MP_BRUSH_DISC = 0,          // parabolic disc (the only shape the program paints)
    MP_BRUSH_SQUARE = 1,
    MP_BRUSH_FLAT_SQUARE = 2,
    MP_BRUSH_DIAMOND = 3,
    MP_BRUSH_HBAR = 4,
    MP_BRUSH_VBAR = 5,
    MP_BRUSH_WEDGE_DOWN = 6,
    MP_BRUSH_WEDGE_UP = 7,
    MP_BRUSH_THIN_HBAR = 8,
    MP_BRUSH_THIN_VBAR = 9,
};

// Adds one dab of the shape g_BrushType at (x, y) with the given radius and strength
// (−1..1; the disc adds strength × 32767 at its centre, about 0 at its rim). The dab
// is clipped to the map; values saturate at ±32767. A shape outside 0..9 paints the disc.
void MP_PaintWeightBrush(int w, int h, float x, float y, int16_t* map, float radius, float strength);
// The same dab with an explicit shape, leaving g_BrushType alone.
void MP_PaintWeightBrushShape(int shape, int w, int h, float x, float y, int16_t* map, float radius,
                              float strength);

// Softens the map under a disc at (x, y): each value moves towards a 35-pixel box blur
// of its surroundings by the disc's parabolic profile. Columns wrap around while the
// merge panorama switch is on. Nothing happens when the window cannot be allocated.
void MP_SmoothWeightBrush(int w, int h, float x, float y, int16_t* map, float radius);

// Box-averaging resample of the source rectangle (x0, y0)–(x1, y1) of a signed map
// (stride = source width) onto a destination of dw × dh values with row stride dstride.
void MP_ResizeWeightMap(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                        float y1, const int16_t* source, int16_t* destination);

// Job record of the weight rows: the exposures of a series (the program has one).
// An exposure that lacks a picture, a weight map or a manual weight map takes no part.
struct MP_WeightRowsJob {
    int width = 0;
    int count = 0;                        // exposures
    const uint16_t* const* pictures = nullptr; // count RGB48 pictures
    const uint16_t* const* weights = nullptr;  // count HDR weight maps (1..65535)
    const int16_t* const* manual = nullptr;    // count manual weight maps
    uint16_t* destination = nullptr;           // RGB48
};

// Weighted fusion of rows [first, end): per exposure the weight max(32, W + 2 × detail
// curve[M + 32768]) (the detail curve must be built), normalised over the exposures
// in fixed point. Rows are left unwritten when no exposure takes part.
void MP_calcWeightedFusionRows(const MP_WeightRowsJob* job, int first, int end);

// False-colour luminance map of rows [first, end): the mean of R, G and B over the
// job's pictures picks one of 256 colours from magenta (black) through blue, cyan,
// green and yellow to red (white). Rows are left unwritten when the job has no picture.
void MP_calcLuminanceMapRows(const MP_WeightRowsJob* job, int first, int end);
