#pragma once
// The stencil clone engine: soft-edged round patches copied from one place of a
// picture to another to hide dust, scratches and sensor dirt, the search for the
// best source of a patch, and a grey edge sketch that makes blemishes stand out.

#include "engine/core/mp_types.h"

#include <cstdint>

constexpr int MP_STENCIL_MAX_STROKES = 200;

// The strokes the stencil painter hands to the engine: positions as fractions 0..1
// of the picture's width and height, radii as fractions of its shorter side.
struct MP_StencilStrokes {
    int32_t count = 0;
    float targetX[MP_STENCIL_MAX_STROKES] = {};
    float targetY[MP_STENCIL_MAX_STROKES] = {};
    float sourceX[MP_STENCIL_MAX_STROKES] = {};
    float sourceY[MP_STENCIL_MAX_STROKES] = {};
    float radius[MP_STENCIL_MAX_STROKES] = {};
};

// The source centre whose ring of surroundings looks most like the ring around
// stroke 'index'. quality 0..1 shrinks the searched picture (1 = full size).
MP_Result MP_StencilFindBestMatch(float quality, int count, int index, const float* targetX, const float* targetY,
                                  const float* radius, int width, int height, const RGB48* picture,
                                  float* outSourceX, float* outSourceY);
// Copies every stroke's source disk onto its target disk; destination and source
// may be the same picture.
void MP_StencilPaint(int count, const float* targetX, const float* targetY, const float* radius,
                     const float* sourceX, const float* sourceY, int width, int height, RGB48* destination,
                     const RGB48* source);
// A grey edge sketch of the source into the destination (may be the same picture).
void MP_StencilCalcSketch(float strength, int width, int height, const RGB48* source, RGB48* destination);

// Steps of the above, open for tests.
int MP_StencilMarkDisk(float x, float y, float radius, int width, int height, uint8_t* mask);
int MP_StencilCopyDisk(float targetX, float targetY, float radius, float sourceX, float sourceY, int width,
                       int height, RGB48* destination, const RGB48* source);
