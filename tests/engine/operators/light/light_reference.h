#pragma once
// Straightforward computations of the light operators' pictures, written from
// their rules pixel by pixel (no bands, no lattice arithmetic: every offset of the
// window is tried and kept when it lies on the lattice and inside the picture).

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_spline.h"
#include "engine/core/mp_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lref {

using Pic = std::vector<uint16_t>;

inline float unit(uint16_t v) { return static_cast<float>(v) * (1.0f / 65535.0f); }
// The engine's write of a 0..1 value: clamped, the product in double, truncated.
inline uint16_t out16(float v)
{
    v = !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint16_t>(static_cast<int>(static_cast<double>(v) * 65535.0));
}
inline int key(float v)
{
    const float f = v * 65535.0f;
    return !(f > 0.0f) ? 0 : (f >= 65535.0f ? 65535 : static_cast<int>(f));
}
inline float invRange(int d, float a) { return 1.0f / (static_cast<float>(d) * (1.0f / 65535.0f) + a); }
inline float powCurve(int i, double a) { return static_cast<float>(std::pow(static_cast<double>(i * (1.0f / 65535.0f)), a)); }

// A test picture: smooth shades, a hard vertical edge and a little noise.
inline Pic picture(int w, int h, uint32_t seed)
{
    Pic p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1664525u + 1013904223u;
                double v = 0.35 + 0.25 * std::sin(0.31 * x + 0.7 * c) * std::cos(0.27 * y - 0.4 * c);
                if (x > w / 2)
                    v += 0.3;
                v += ((seed >> 16) & 1023) / 1023.0 * 0.06;
                p[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(std::clamp(v, 0.0, 1.0) * 65535.0);
            }
    return p;
}

// Radius and lattice: r = trunc(slider * 500 * scale * multiplier) in single
// precision, step = loopstep + r / trunc(multiplier), v = r - r mod step (>= 1).
struct Win {
    int r = 0, v = 1, step = 1;
    bool pano = false;
    const MP_Params* p = nullptr;
};
inline Win window(const MP_Params& p, float slider, bool pano)
{
    Win w;
    const float rf = slider * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier;
    w.r = std::clamp(static_cast<int>(rf), 0, 500);
    w.step = p.loopstep + w.r / static_cast<int>(p.cpu_loopstep_mulitplier);
    w.v = std::max(1, w.r - w.r % w.step);
    w.pano = pano;
    w.p = &p;
    return w;
}
inline float spatial(float s, int dx, int dy)
{
    const float k = s * static_cast<float>(dx * dx + dy * dy);
    const int i = k >= 65535.0f ? 65535 : static_cast<int>(k);
    return g_ExpTable[i];
}
// f(row, column, dx, dy) for every sample of pixel (x, y).
template <class F>
void samples(const Win& W, int w, int h, int x, int y, F f)
{
    const int first = W.pano ? std::max(-W.v, -y) : -W.v;
    for (int dy = first; dy <= W.v; dy += W.step) {
        if (y + dy < 0 || y + dy > h - 1)
            continue;
        const int hh = std::clamp(static_cast<int>(W.p->lx[500 + dy]), 0, 501);
        for (int dx = -hh; dx <= hh; dx += W.step) {
            int col = x + dx;
            if (W.pano)
                col = ((col % w) + w) % w;
            else if (col < 0 || col > w - 1)
                continue;
            f(y + dy, col, dx, dy);
        }
    }
}

inline int lumFixed(const MP_Params& p, const uint16_t* px, int shift = 14)
{
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    return (px[0] * wr + px[1] * wg + px[2] * wb) >> shift;
}

inline std::vector<float> spline(const MP_Params& p, int row)
{
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    std::vector<float> t(65536);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// The picture of an effect function e(x, y) -> MP_RGBf, written plain or blended
// over the source by mode and opacity (no geometry).
template <class E>
Pic apply(const Pic& src, int w, int h, int mode, float opacity, E e)
{
    Pic out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            MP_RGBf c = e(x, y);
            if (mode > 0 || opacity < 1.0f)
                c = MP_calcLayerMethodOpacity({unit(src[i]), unit(src[i + 1]), unit(src[i + 2])}, c, mode, opacity);
            out[i] = out16(c.r);
            out[i + 1] = out16(c.g);
            out[i + 2] = out16(c.b);
        }
    return out;
}

} // namespace lref
