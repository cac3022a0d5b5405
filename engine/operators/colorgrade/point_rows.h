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

} // namespace cg
