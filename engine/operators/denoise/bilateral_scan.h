#pragma once
// The stepped neighbourhood scan of the bilateral denoisers and the detail recovery:
// every st-th row and column of the superquadric window around a pixel, clipped to
// the picture, or with its columns wrapped round in panorama mode (rows never wrap).

#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_types.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace dnscan {

struct Scan {
    int width = 0, height = 0;
    int radius = 1, step = 1;
    bool panorama = false;
    const int16_t* halves = nullptr; // lx, centred on row offset 0
};

// The first value of the grid first, first + step, ... that is at least 'lo'.
inline int firstOnGrid(int first, int step, int lo)
{
    if (first >= lo)
        return first;
    return first + (lo - first + step - 1) / step * step;
}

// Calls f(dx, dy, column, row) for every visited neighbour of (x, y), rows first.
template <class F>
inline void visit(const Scan& s, int x, int y, F&& f)
{
    const int st = s.step;
    int dy0 = -s.radius;
    if (s.panorama) {
        if (y < s.radius)
            dy0 = -y;
    } else {
        dy0 = firstOnGrid(-s.radius, st, -y);
    }
    const int dy1 = std::min(s.radius, s.height - 1 - y);
    for (int dy = dy0; dy <= dy1; dy += st) {
        const int half = s.halves[dy];
        const int yy = y + dy;
        if (s.panorama) {
            for (int dx = -half; dx <= half; dx += st)
                f(dx, dy, mpf::wrapColumn(x + dx, s.width), yy);
        } else {
            const int dx1 = std::min(half, s.width - 1 - x);
            for (int dx = firstOnGrid(-half, st, -x); dx <= dx1; dx += st)
                f(dx, dy, x + dx, yy);
        }
    }
}

// The radial weight of offset (dx, dy) from the engine's kernel weight table.
inline float radialWeight(int dx, int dy)
{
    return MP_KernelWeightTable[static_cast<size_t>(dy + 500) * MP_KERNEL_WEIGHT_SIDE + static_cast<size_t>(dx + 500)];
}

// Fills the record's half-widths for radius r (whatever an earlier run left there),
// bounded to the 500 columns the weight table holds; returns the widest.
inline int prepareHalves(int r, MP_Params* params)
{
    MP_calcKernelWidths(r, params);
    int widest = 0;
    for (int dy = -r; dy <= r; ++dy) {
        int16_t& half = params->lx[MP_KERNEL_WIDTH_CENTRE + dy];
        half = std::clamp<int16_t>(half, 0, 500);
        widest = std::max<int>(widest, half);
    }
    return widest;
}

} // namespace dnscan
