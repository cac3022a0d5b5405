#pragma once
// The sampled neighbourhood of the edge-preserving colour operators: kernel rows
// -r..r in steps of the loop step d, each as wide as the superquadric outline
// (lx) gives it, clipped at the picture's edges or, in panorama mode, with the
// columns wrapping around to the other side of the row.

#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_types.h"
#include "engine/operators/mp_frame.h"

#include <cstdint>

namespace colorop {

constexpr int kWindowCentre = 500; // index of row offset 0 in the half-width list

struct Window {
    int width = 0;
    int height = 0;
    int radius = 1;
    int step = 1;
    bool panorama = false;
    int16_t half[2 * kWindowCentre + 1] = {}; // half-width per row offset, bounded to 0..500
    int widest = 1;                           // the widest half-width a run reads (at least r)
};

// The window of a run: radius and loop step from the radius slider, the
// half-widths of the record bounded so that no kernel-weight read leaves the
// table (the list from the back end can be one wider than the radius, or stale).
inline void prepareWindow(Window& w, const MP_Params& params, float slider, int width, int height)
{
    const mpf::Reach reach = mpf::reach(slider, 500.0f, params);
    w.width = width;
    w.height = height;
    w.radius = reach.radius;
    w.step = reach.step < 1 ? 1 : reach.step;
    w.panorama = params.panoramamode == 1;
    w.widest = w.radius;
    for (int k = -w.radius; k <= w.radius; ++k) {
        int v = params.lx[kWindowCentre + k];
        v = v < 0 ? 0 : (v > kWindowCentre ? kWindowCentre : v);
        w.half[kWindowCentre + k] = static_cast<int16_t>(v);
        w.widest = v > w.widest ? v : w.widest;
    }
}

// The first offset at or above 'from', raised by whole steps until pos + offset >= 0.
inline int raiseToPicture(int from, int pos, int step)
{
    if (pos + from >= 0)
        return from;
    const int missing = -(pos + from);
    return from + (missing + step - 1) / step * step;
}

// Calls fn(kx, ky, column, row) for every sample of pixel (x, y).
template <class Fn>
inline void visit(const Window& w, int x, int y, Fn&& fn)
{
    const int r = w.radius;
    const int d = w.step;
    const int y1 = w.panorama ? (-r > -y ? -r : -y) : raiseToPicture(-r, y, d);
    const int y2 = r < w.height - 1 - y ? r : w.height - 1 - y;
    for (int ky = y1; ky <= y2; ky += d) {
        const int half = w.half[kWindowCentre + ky];
        const int row = y + ky;
        if (w.panorama) {
            for (int kx = -half; kx <= half; kx += d)
                fn(kx, ky, mpf::wrapColumn(x + kx, w.width), row);
        } else {
            const int x1 = raiseToPicture(-half, x, d);
            const int x2 = half < w.width - 1 - x ? half : w.width - 1 - x;
            for (int kx = x1; kx <= x2; kx += d)
                fn(kx, ky, x + kx, row);
        }
    }
}

// Radial kernel weight of offset (kx, ky), as the last fill left it.
inline float gridWeight(int kx, int ky)
{
    return MP_KernelWeightTable[static_cast<size_t>(ky + 500) * MP_KERNEL_WEIGHT_SIDE + static_cast<size_t>(kx + 500)];
}

// Table index of a 0..1 value: trunc(v * 65535) bounded to the table (a value at or
// past 1, or a NaN, must not read past either end).
inline int unitIndex(float v)
{
    const float s = v * 65535.0f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
}

// The entry nearest a 0..1 value. A channel read as v * (1/65535) in single
// precision lands a hair below v / 65535 for about half of all v; truncating would
// then read entry v - 1, and a curve read there and written back (truncating again)
// would lose two steps where the neutral setting must lose at most one.
inline int nearestIndex(float v)
{
    const float s = v * 65535.0f + 0.5f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
}

// Luminance of a 0..1 colour as a 16-bit index: trunc(65535 * (R lumr + G lumg + B lumb)).
inline int lumIndex(const MP_RGBf& c, const MP_Params& p)
{
    return unitIndex(c.r * p.lumr + c.g * p.lumg + c.b * p.lumb);
}

} // namespace colorop
