#pragma once
// Darkens the picture around a subtitle so white text stays readable on bright
// ground.

#include <cstdint>

// picture: 48-bit RGB of width 'pictureWidth' (changed in place); mask: 48-bit RGB
// of maskWidth x maskHeight, the crop frame, text pixels non-zero in the first
// channel. Text rectangle (inclusive) and frame (right, bottom exclusive) are in
// picture coordinates. Every non-text pixel in the text rectangle grown by 5 (kept
// inside the frame) is scaled by trunc(256 * (n - text) / n) >> 8, n the pixels of
// its 11 x 11 window clipped to the mask. Row bands on the thread pool, joined.
void MP_calcTextShadow(uint16_t* picture, const uint16_t* mask, int pictureWidth, int maskWidth, int maskHeight,
                       int textLeft, int textRight, int textTop, int textBottom, int frameLeft, int frameRight,
                       int frameTop, int frameBottom);
