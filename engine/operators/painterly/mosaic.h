#pragma once
// Mosaic tiles: the library of resampled tiles in brightness variants and
// orientations, and the choice and toning of one grid cell's tile.

#include <cstdint>

namespace ptm {

// Appends the tiles of the rectangle [x0, x1) x [y0, y1) of a sw x sh picture,
// resampled to tw x th: for each of the exponents 0.25, 0.5, 1, 2, 4 the straight
// variant, and with orientations after it the variant flipped top to bottom,
// mirrored left to right and turned by 180 degrees. 'tile' is a tw x th work
// picture. Returns the number of tiles appended (5 or 20).
int addTiles(const uint16_t* picture, int sw, int sh, float x0, float y0, float x1, float y1, int tw, int th,
             bool orientations, uint16_t* library, uint16_t* tile);

struct TileJob {
    const uint16_t* src = nullptr;
    uint16_t* out = nullptr;
    const uint16_t* library = nullptr;
    int tiles = 0, tw = 0, th = 0, width = 0, height = 0;
    float tau = 0.0f;
};

// The cells of the tile row starting at row a: each gets the library tile that
// differs least from the picture under it, toned toward the cell's mean colour.
void tileRow(const TileJob& job, int a);

} // namespace ptm
