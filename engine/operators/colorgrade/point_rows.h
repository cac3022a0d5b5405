#pragma once
// Plain-road rows of point colour operators eight pixels a step (AVX2): each lane
// runs the one-pixel rule's single-precision steps in the same order, so the
// pictures are the same. Each returns how many pixels it did (a multiple of eight).

#include <cstdint>

namespace cg {

struct ColorMixRow {
    float s;          // strength
    float t[3];       // tint
    float lum[3];     // luminance weights
};
int colorMixRowAvx2(const ColorMixRow& m, const uint16_t* s, uint16_t* d, int n);

struct HueExposeRow {
    float e[6];   // exposure of each band
    float lum[3]; // luminance weights
};
int hueExposeRowAvx2(const HueExposeRow& h, const uint16_t* s, uint16_t* d, int n);

// Hue shift: the six band shifts in degrees and the run's four tables (x^0.1 as
// 'sat', x^0.6 as 'cyanPurple', x^0.8 as 'green', square root as 'root').
struct HueShiftRow {
    float d[6];
    const float* sat;
    const float* cyanPurple;
    const float* green;
    const float* root;
};
int hueShiftRowAvx2(const HueShiftRow& h, const uint16_t* s, uint16_t* d, int n);

// Light and shadow with the record's luminance weights: cuts, then the lights and
// shadows tables of the run.
struct LightShadowRow {
    float lc, sc;
    float lum[3];
    const float* lights;
    const float* shadows;
};
int lightShadowRowAvx2(const LightShadowRow& l, const uint16_t* s, uint16_t* d, int n);

// Colour intensity: the channel curve and the mask of the run.
struct ColorIntensityRow {
    float lum[3];
    const float* curve;
    const float* mask;
};
int colorIntensityRowAvx2(const ColorIntensityRow& c, const uint16_t* s, uint16_t* d, int n);

} // namespace cg
