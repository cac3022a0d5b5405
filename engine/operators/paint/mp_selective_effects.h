#pragma once
// Selective-painting effects: ten standard effects, texture masks and composite
// masks, each applied through its own painted 16-bit mask and strength, over the
// whole picture or only the square under the last brush stamp.

#include "engine/core/mp_types.h"

#include <cstdint>

constexpr int MP_SP_EFFECTS = 10;
constexpr int MP_SP_COMPOSITES = 4;
constexpr int MP_SP_TEXTURES = 16;

// Standard effect numbers.
enum MP_SPEffect : int {
    MP_SP_ORIGINALBLEND = 0,
    MP_SP_EXPOSE = 1,
    MP_SP_EXPOSE_NEG = 2,
    MP_SP_COLORINTENSITY = 3,
    MP_SP_COLORINTENSITY_NEG = 4,
    MP_SP_COLORSHIFT = 5,
    MP_SP_SHARPEN = 6,
    MP_SP_BLUR = 7,
    MP_SP_DETAILS = 8,
    MP_SP_DETAILS_NEG = 9,
};

struct MP_SPEffectSettings {
    uint16_t* mask[MP_SP_EFFECTS];
    int32_t active[MP_SP_EFFECTS];
    float strength[MP_SP_EFFECTS];
    uint16_t* compositeMask[MP_SP_COMPOSITES];
    RGB48* compositePicture[MP_SP_COMPOSITES];
    int32_t compositeActive[MP_SP_COMPOSITES];
    float compositeStrength[MP_SP_COMPOSITES];
    float compositeScale[MP_SP_COMPOSITES];
    float compositeScrollH[MP_SP_COMPOSITES];
    float compositeScrollV[MP_SP_COMPOSITES];
    int32_t compositeTile[MP_SP_COMPOSITES];
    float compositeGradation[MP_SP_COMPOSITES];
    int32_t compositeFit[MP_SP_COMPOSITES];
    float compositeAspect[MP_SP_COMPOSITES];
    int32_t compositeWidth[MP_SP_COMPOSITES];
    int32_t compositeHeight[MP_SP_COMPOSITES];
    uint16_t* textureMask[MP_SP_TEXTURES];
    int32_t textureActive[MP_SP_TEXTURES];
    float textureStrength[MP_SP_TEXTURES];
    int32_t textureSlot[MP_SP_TEXTURES];
    float textureScale[MP_SP_TEXTURES];
    float texturePhong[MP_SP_TEXTURES];
    float textureShine[MP_SP_TEXTURES];
    float textureRelief[MP_SP_TEXTURES];
    float textureShiftX[MP_SP_TEXTURES];
    float textureShiftY[MP_SP_TEXTURES];
    float textureColorMix[MP_SP_TEXTURES];
};

struct MP_SPEffectsContext {
    int32_t brushX;      // brush centre in mask pixels; negative: the whole picture
    int32_t brushY;
    float brushRadius;   // 0..1: the square reaches trunc(512 x radius) mask pixels
    int32_t width;       // picture size
    int32_t height;
    const RGB48* unprocessed; // the picture before any processing
    const RGB48* base;        // the picture the effects start from
    RGB48* result;            // the output (may be the base picture)
    int32_t maskWidth;
    int32_t maskHeight;
    MP_SPEffectSettings settings;
};

// Applies every running effect and mask; writes the result inside the processed
// rectangle only. MP_ZEROPOINTER for a missing context or picture, MP_OUTOFMEMORY
// when a work buffer cannot be had (result untouched).
MP_Result MP_UI_CalcSPEffects(MP_SPEffectsContext* context);
