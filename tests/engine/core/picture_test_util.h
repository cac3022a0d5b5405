/*
 * Makes repeatable test samples: the same count and seed give the same values, so a failing pixel
 * fails again on the next run.
 */
#pragma once
// Small pictures for the picture-utility tests.

#include <cstdint>
#include <vector>

namespace pictest {

// Deterministic pseudo-random 16-bit values (seeded linear congruential sequence).
inline std::vector<uint16_t> randomPlane(size_t count, uint32_t seed)
{
    std::vector<uint16_t> v(count);
    uint32_t s = seed * 2654435761u + 1u;
    for (auto& x : v) {
        // Unsigned arithmetic wraps modulo 2^32. The top bits are kept because the low bits of
        // such a sequence repeat after short periods.
        s = s * 1664525u + 1013904223u;
        x = static_cast<uint16_t>(s >> 16);
    }
    return v;
}

inline std::vector<uint8_t> randomBytes(size_t count, uint32_t seed)
{
    std::vector<uint8_t> v(count);
    uint32_t s = seed * 2654435761u + 7u;
    for (auto& x : v) {
        s = s * 1664525u + 1013904223u;
        x = static_cast<uint8_t>(s >> 24);
    }
    return v;
}

inline std::vector<uint16_t> randomRGB48(int w, int h, uint32_t seed)
{
    return randomPlane(static_cast<size_t>(w) * h * 3, seed);
}

inline uint16_t px(const std::vector<uint16_t>& p, int w, int x, int y, int c)
{
    // w is the row length in pixels, so a padded buffer passes its stride.
    return p[(static_cast<size_t>(y) * w + x) * 3 + c];
}

} // namespace pictest
