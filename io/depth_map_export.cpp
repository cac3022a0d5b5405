/*
 * Spreads one channel of a depth map over three equal channels; missing input or exhausted memory
 * gives false.
 */
#include "io/depth_map_export.h"

#include <cstddef>
#include <new>

bool depthMapToGrey(const uint16_t* depthMap, int w, int h, std::vector<uint16_t>& picture)
{
    if (!depthMap || w <= 0 || h <= 0)
        return false;
    // Widened before multiplying, so large sizes cannot overflow int.
    const size_t pixels = size_t(w) * size_t(h);
    try {
        picture.resize(pixels * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < pixels; ++i) {
        const uint16_t g = depthMap[i * 3 + 1];
        picture[i * 3] = picture[i * 3 + 1] = picture[i * 3 + 2] = g;
    }
    return true;
}
