#pragma once
// Helpers shared by the display picture files: the aspect fit, background fills,
// the line stepper and safe float-to-int conversion. Not part of the engine's
// public interface.

#include "engine/core/mp_tasks.h"
#include "engine/core/mp_types.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace mp_display_detail {

// trunc toward zero with NaN and out-of-range values clamped first (converting them
// would be undefined).
inline int truncInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(v);
}
inline int truncInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483647.0)
        return -2147483647;
    return static_cast<int>(v);
}

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

inline uint32_t byteOf(int v) { return static_cast<uint32_t>(clampInt(v, 0, 255)); }

inline ARGB32 argb(int r, int g, int b)
{
    return 0xFF000000u | (byteOf(r) << 16) | (byteOf(g) << 8) | byteOf(b);
}

// Opaque 0xFFRRGGBB of an 0xRRGGBB colour.
inline ARGB32 opaque(int rgb) { return 0xFF000000u | (static_cast<uint32_t>(rgb) & 0xFFFFFFu); }

// Placement of a w x h picture in a W x H view with its aspect kept: columns
// [x0, x1), rows [y0, y1). Empty (pw or ph 0) when a size is below 1 or the picture
// is so thin that it rounds to nothing.
struct Fit {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int pw() const { return x1 - x0; }
    int ph() const { return y1 - y0; }
    bool empty() const { return pw() < 1 || ph() < 1; }
};

inline Fit fitPicture(int W, int H, int w, int h)
{
    Fit f;
    if (W < 1 || H < 1 || w < 1 || h < 1)
        return f;
    const float fw = static_cast<float>(w) * static_cast<float>(H) / static_cast<float>(h);
    const float fh = static_cast<float>(h) * static_cast<float>(W) / static_cast<float>(w);
    const int iw = truncInt(fw);
    const int ih = truncInt(fh);
    if (iw > W) {
        f.x0 = 0;
        f.x1 = W;
        f.y0 = (H - ih) / 2;
        f.y1 = f.y0 + ih;
    } else {
        f.x0 = (W - iw) / 2;
        f.x1 = f.x0 + iw;
        f.y0 = 0;
        f.y1 = H;
    }
    f.x0 = clampInt(f.x0, 0, W);
    f.x1 = clampInt(f.x1, 0, W);
    f.y0 = clampInt(f.y0, 0, H);
    f.y1 = clampInt(f.y1, 0, H);
    return f;
}

// Fills every pixel of the view outside the picture area with the colour.
inline void fillMargins(ARGB32* d, int W, int H, int stride, const Fit& f, ARGB32 colour)
{
    for (int y = 0; y < H; ++y) {
        ARGB32* row = d + static_cast<ptrdiff_t>(y) * stride;
        if (f.empty() || y < f.y0 || y >= f.y1) {
            for (int x = 0; x < W; ++x)
                row[x] = colour;
            continue;
        }
        for (int x = 0; x < f.x0; ++x)
            row[x] = colour;
        for (int x = f.x1; x < W; ++x)
            row[x] = colour;
    }
}

inline void fillAll(ARGB32* d, int W, int H, int stride, ARGB32 colour)
{
    for (int y = 0; y < H; ++y) {
        ARGB32* row = d + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < W; ++x)
            row[x] = colour;
    }
}

// The line stepping of the picker and histogram lines: L = |P1 - P0| in single
// precision (1 when not above 0), n = trunc(L) points at k + 0.5 along the direction.
// plot(x, y) is called for the points inside width x height. maxPoints bounds n so a
// huge or infinite length cannot run unbounded.
template <class Plot>
inline void stepLine(float x0, float y0, float x1, float y1, int width, int height, int maxPoints, Plot plot)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    float L = std::sqrt(dx * dx + dy * dy);
    if (!(L > 0.0f))
        L = 1.0f;
    int n = truncInt(L);
    if (n > maxPoints)
        n = maxPoints;
    const float ux = dx / L;
    const float uy = dy / L;
    for (int k = 0; k < n; ++k) {
        const float kk = static_cast<float>(k) + 0.5f;
        const int px = truncInt(x0 + ux * kk);
        const int py = truncInt(y0 + uy * kk);
        if (px >= 0 && px < width && py >= 0 && py < height)
            plot(px, py);
    }
}

// The step's record travels in task word 9.
template <class Job>
inline const Job& jobOf(TaskFuncParams t)
{
    return *reinterpret_cast<const Job*>(t.w[MP_TW_JOB]);
}

} // namespace mp_display_detail
