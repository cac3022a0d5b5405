#pragma once
// The texture and composite masks of the selective-painting effects, applied after
// the standard effects over the processed rectangle.

#include "engine/operators/paint/mp_selective_effects.h"

// The scratch holds the blurred luminance plane (width x height words) followed by
// the gradient pairs (two words a pixel).
void MP_CalcSPTextureMaskStep(const MP_SPEffectsContext* context, int t, int x0, int y0, int x1, int y1,
                              const int* columnMap, const int* rowMap, const uint16_t* scratch);
void MP_CalcSPCompositeMaskStep(const MP_SPEffectsContext* context, int k, int x0, int y0, int x1, int y1,
                                const int* columnMap, const int* rowMap);

// Steps of the above, open for tests.
void MP_CalcSPPhongTable(const MP_SPEffectsContext* context, int t);
uint8_t* MP_CalcSPCreateUVMap(const MP_SPEffectsContext* context, int t);
void MP_CalcSPCompositeTable(const MP_SPEffectsContext* context, int k);
const int* MP_SPGetCompositeTable();

void MP_CalcSPLuminancePlane(const MP_SPEffectsContext* context, uint16_t* scratch, int x0, int y0, int x1, int y1,
                             int margin);
void MP_CalcSPLuminanceGradient(const MP_SPEffectsContext* context, uint16_t* scratch, int x0, int y0, int x1,
                                int y1, int margin);
