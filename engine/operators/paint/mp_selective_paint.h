#pragma once
// The selective-painting brush: a stamp that stops at edges, computed around a
// picture position in a fixed 1024 x 1024 window, stamped into 16-bit effect masks
// to paint or erase, and masks rendered as 32-bit overlays for display.

#include "engine/core/mp_types.h"

#include <cstdint>

constexpr int MP_SP_WINDOW = 1024;  // side of the brush window
constexpr int MP_SP_CENTRE = 512;   // window cell on the brush position

// Brush modes of MP_UI_CalcSPBrush.
enum MP_SPBrushMode : int {
    MP_SPBRUSH_RAYS = 1,   // rays from the centre that fade and die at strong edges
    MP_SPBRUSH_REGION = 2, // growing over colour-similar cells
};

// Computes the brush stamp for a brush centred on picture pixel (x, y); radius,
// strength, hardness and blur 0..1. Returns the final blur's result (0, or -1 when
// it had no memory).
int MP_UI_CalcSPBrush(int mode, int x, int y, int width, int height, const RGB48* picture, float radius,
                      float strength, float hardness, float blur);
// The 1024 x 1024 stamp of the last MP_UI_CalcSPBrush.
uint16_t* MP_UI_GetSPBrushTable();
// Blends the stamp into the mask, cell (512, 512) on mask pixel (x, y), toward target.
int MP_SPStampBrush(int x, int y, int maskWidth, int maskHeight, uint16_t* mask, uint16_t target);
int MP_UI_SPBrushAdd(int x, int y, int maskWidth, int maskHeight, uint16_t* mask);
int MP_UI_SPBrushErase(int x, int y, int maskWidth, int maskHeight, uint16_t* mask);
// Renders the mask rectangle [x0, x1) x [y0, y1) into dest (rows destWidth long):
// alphaMode != 0 grey with alpha, 0 opaque grey; gamma shapes the grey.
void MP_UI_CalcSPMaskPixmap(int maskWidth, int maskHeight, int x0, int y0, int x1, int y1, int destWidth,
                            int destHeight, const uint16_t* mask, ARGB32* dest, int alphaMode, float gamma);

// The edge map of the last brush (65535 outside its disk), open for tests.
const uint16_t* MP_SPGetEdgeMap();
