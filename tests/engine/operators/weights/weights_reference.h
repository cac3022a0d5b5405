/*
 * Recomputes weight maps in plain loops over an interleaved three-channel 16-bit picture, so that
 * a test can hold the engine's output against them. Slider values from MP_Params first become four
 * formula factors, a window size with its step, and the half-widths of the window outline.
 * Per-pixel maps then need one value or table entry per pixel, while windowed maps pass each pixel
 * to a callback that walks its clipped window. Weights are encoded into 1..65535. The linear blur
 * takes a finished map rather than a picture.
 */
#pragma once
// Double-precision computation of the weight maps, written from their formulas
// with plain loops, for comparison with the fronts.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_types.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace wref {

using Map = std::vector<uint16_t>;
using Picture = std::vector<uint16_t>;

inline uint16_t encode(double w)
{
    // The negated test also turns NaN into 0, which w <= 0.0 would let through to the integer
    // cast.
    if (!(w > 0.0))
        w = 0.0;
    if (w > 1.0)
        w = 1.0;
    // Truncates after the offset: 0 gives 1, 0.5 gives 32767 + 1 = 32768, 1 gives 65535.
    return static_cast<uint16_t>(static_cast<int>(w * 65534.0 + 1.0));
}
// Does not clamp, so c must already lie in 0..1; callers apply clampUnit first and then a root,
// which stays in that range.
inline uint16_t encodeUnit(double c) { return static_cast<uint16_t>(static_cast<int>(c * 65534.0 + 1.0)); }
inline double clampUnit(double w) { return !(w > 0.0) ? 0.0 : (w > 1.0 ? 1.0 : w); }
inline int idx(double v) { return v <= 0.0 ? 0 : (v >= 65535.0 ? 65535 : static_cast<int>(v)); }

// A view without ownership: the pixels must outlive it, and rows follow each other without
// padding.
struct Pic {
    int w, h;
    const uint16_t* p;
    const uint16_t* at(int x, int y) const { return p + (static_cast<size_t>(y) * w + x) * 3; }
};

inline int lum16(const uint16_t* px, const MP_Params& p, double scale)
{
    // Each weight is truncated, so together they can fall short of 1 << 14. With 0.299, 0.587,
    // 0.114 and scale 16383 they are 4898 + 9616 + 1867 = 16381, and white gives 65523; scale
    // 16384 gives 16382 and 65527.
    const int kr = static_cast<int>(p.lumr * scale), kg = static_cast<int>(p.lumg * scale),
              kb = static_cast<int>(p.lumb * scale);
    return std::min(65535, (px[0] * kr + px[1] * kg + px[2] * kb) >> 14);
}
inline int Y16(const uint16_t* px, const MP_Params& p) { return lum16(px, p, 16383.0); }
inline int Y16p(const uint16_t* px, const MP_Params& p) { return lum16(px, p, 16384.0); }
// The luminance Yf and the integer table entries trunc(x^e * 65535) are single
// precision by definition: the indices they give select the bilateral range
// weights, where one step near a zero difference changes a weight by 1.5 %.
inline double Yf(const uint16_t* px, const MP_Params& p)
{
    return p.lumr * (static_cast<float>(px[0]) / 65535.0f) + p.lumg * (static_cast<float>(px[1]) / 65535.0f) +
           p.lumb * (static_cast<float>(px[2]) / 65535.0f);
}
inline int intEntry(int i, double e)
{
    return static_cast<int>(std::pow(static_cast<float>(i) * (1.0f / 65535.0f), static_cast<float>(e)) * 65535.0f);
}

struct Rows {
    double W, D, E, P;
};
inline Rows rows(const MP_Params& p)
{
    // Slider 0.45 gives W = 0.9^3 = 0.729, and 0.3 gives P = 0.7 * 1.99 + 0.001 = 1.394. The 0.001
    // keeps P above 0 when its slider is 1.
    return {std::pow(2.0 * p.p[2][0], 3.0), p.p[3][0], p.p[5][0], (1.0 - p.p[1][0]) * 1.99 + 0.001};
}

// Kernel size and step of the windowed members.
struct Reach {
    int k, s;
};
inline Reach reach(const MP_Params& p)
{
    // One single-precision product, left to right.
    float r = p.p[0][0] * 50.0f;
    r = r * p.previewscalingfactor;
    r = r * p.unit_kernel_multiplier;
    const int k0 = r > 0.0f ? static_cast<int>(std::min(r, 500.0f)) : 0;
    // The multiplier must not truncate to 0, as it divides here.
    const int s = p.loopstep + k0 / static_cast<int>(p.cpu_loopstep_mulitplier);
    // Rounding k down to a multiple of s lets an unclipped window step from -k exactly onto 0 and
    // k. Radius 500 with multiplier 3 gives s = 167 and k = 334.
    int k = k0 - k0 % s;
    if (k < 1)
        k = 1;
    return {k, s};
}

// Half-widths for the rows -k..k of a record (the engine's superquadric outline).
inline std::vector<int> halfWidths(const MP_Params& p, int k)
{
    // Works on a copy, so the caller's lx table stays as it was.
    MP_Params c = p;
    MP_calcKernelWidths(k, &c);
    std::vector<int> lx(2 * k + 1);
    for (int dy = -k; dy <= k; ++dy)
        lx[dy + k] = std::min<int>(c.lx[500 + dy], 500);
    return lx;
}

// Visits the window of (x, y) with step s; visit(qx, qy, dx, dy).
inline void window(int x, int y, int w, int h, int k, int s, const std::vector<int>& lx,
                   const std::function<void(int, int, int, int)>& visit)
{
    // Clipping comes before stepping, so near an edge the steps start at the border. With k = 4, s
    // = 2, y = 1 the rows are -1, 1, 3, and the pixel's own row is skipped.
    const int dy0 = std::max(-k, -y);
    const int dy1 = y + k >= h - 1 ? h - 1 - y : k;
    for (int dy = dy0; dy <= dy1; dy += s) {
        const int half = lx[dy + k];
        const int dx0 = std::max(-half, -x);
        const int dx1 = x + half >= w - 1 ? w - 1 - x : half;
        for (int dx = dx0; dx <= dx1; dx += s)
            visit(x + dx, y + dy, dx, dy);
    }
}

inline double kernelWeight(int dx, int dy, int k)
{
    // The floor makes this 1 everywhere inside the circle of radius k; at dx = dy = k it is exp(-2
    // / 65535), still almost 1. k must not be 0.
    const double v = static_cast<double>(dx * dx + dy * dy) / (static_cast<double>(k) * k);
    return std::exp(-std::floor(std::min(v, 65535.0)) / 65535.0);
}

// ---------------------------------------------------------------- per-pixel members
inline Map tableMember(const Pic& pic, const MP_Params& p, const std::function<double(int)>& wf, bool byMax)
{
    Map m(static_cast<size_t>(pic.w) * pic.h);
    std::vector<uint16_t> table(65536);
    for (int i = 0; i < 65536; ++i)
        table[i] = encode(wf(i));
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const uint16_t* px = pic.at(x, y);
            const int i = byMax ? std::max({px[0], px[1], px[2]}) : Y16(px, p);
            m[static_cast<size_t>(y) * pic.w + x] = table[i];
        }
    return m;
}

inline Map rgrbgb(const Pic& pic, const MP_Params& p)
{
    const Rows r = rows(p);
    Map m(static_cast<size_t>(pic.w) * pic.h);
    const int kr = static_cast<int>(p.lumr * 16384.0), kg = static_cast<int>(p.lumg * 16384.0),
              kb = static_cast<int>(p.lumb * 16384.0);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const uint16_t* px = pic.at(x, y);
            const int R = px[0], G = px[1], B = px[2];
            const double l0 = static_cast<int>(std::pow(Y16p(px, p) / 65535.0, r.E) * 65535.0) / 65535.0;
            // Each difference takes the weight of the channel it leaves out. Grey gives c = 0 and
            // so the least weight.
            const int c = std::min(65535, (std::abs(G - B) * kr + std::abs(R - G) * kb + std::abs(B - R) * kg) >> 14);
            const double wf = (1.0 - std::fabs(r.D - l0)) * std::pow(c / 65535.0, r.P) * r.W;
            m[static_cast<size_t>(y) * pic.w + x] = encode(std::min(wf, 1.0));
        }
    return m;
}

// ---------------------------------------------------------------- windowed members
// The weight of pixel (x, y) from its window.
using PixelWeight = std::function<uint16_t(int x, int y, int k, int s, const std::vector<int>& lx)>;

inline Map windowed(const Pic& pic, const MP_Params& p, bool everyPixel, const PixelWeight& weight)
{
    // k is already rounded to the step, even for members that then visit every pixel.
    const Reach rc = reach(p);
    const std::vector<int> lx = halfWidths(p, rc.k);
    Map m(static_cast<size_t>(pic.w) * pic.h);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            m[static_cast<size_t>(y) * pic.w + x] = weight(x, y, rc.k, everyPixel ? 1 : rc.s, lx);
    return m;
}

// A plane of one value a pixel.
inline std::vector<double> plane(const Pic& pic, const std::function<double(int, int)>& f)
{
    std::vector<double> v(static_cast<size_t>(pic.w) * pic.h);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            v[static_cast<size_t>(y) * pic.w + x] = f(x, y);
    return v;
}

// Sum over the four (clamped) neighbours.
inline double fourNeighbours(const Pic& pic, int x, int y, const std::function<double(int, int)>& f)
{
    // Outside the picture the neighbour becomes the pixel itself, so a difference there adds 0.
    const int xl = std::max(x - 1, 0), xr = std::min(x + 1, pic.w - 1);
    const int yu = std::max(y - 1, 0), yd = std::min(y + 1, pic.h - 1);
    return f(x, yu) + f(x, yd) + f(xl, y) + f(xr, y);
}

// Window sum of a plane (every pixel); n the count.
inline double windowSum(const Pic& pic, const std::vector<double>& v, int x, int y, int k, const std::vector<int>& lx,
                        double& n)
{
    double S = 0.0;
    n = 0.0;
    window(x, y, pic.w, pic.h, k, 1, lx, [&](int qx, int qy, int, int) {
        S += v[static_cast<size_t>(qy) * pic.w + qx];
        n += 1.0;
    });
    return S;
}

// ---------------------------------------------------------------- linear blur
inline Map linBlur(const Map& srcIn, int w, int h, double total, double count, bool wrap, bool sameMap, Map dst)
{
    const int passes = static_cast<int>(count);
    // Total 9 in 3 passes gives radius 3; no passes or a radius below 1 returns dst untouched.
    int r = passes > 0 ? static_cast<int>(total / count) : 0;
    Map src = srcIn;
    for (int pass = 0; pass < passes && r > 0; ++pass) {
        // The width limits the radius of the vertical pass too.
        r = std::min(r, std::max(w - 1, 1));
        // Fixed-point reciprocal of the 2r samples; its truncation and the shifts below drop low
        // bits.
        const int64_t o = 65536 / (2 * r);
        Map work(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int64_t S = 0;
                for (int c = x - r + 1; c <= x + r; ++c) {
                    // The second modulo brings negative columns back into range. Only columns
                    // wrap; rows are clamped.
                    int cc = wrap ? ((c % w) + w) % w : std::clamp(c, 0, w - 1);
                    S += src[static_cast<size_t>(y) * w + cc];
                }
                work[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>((o * (S >> 8)) >> 8);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int64_t S = 0;
                for (int rr = y - r + 1; rr <= y + r; ++rr)
                    S += work[static_cast<size_t>(std::clamp(rr, 0, h - 1)) * w + x];
                dst[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>((o * (S >> 8)) >> 8);
            }
        // Without this, each pass starts from the original map again and rewrites the same result.
        if (sameMap)
            src = dst;
    }
    return dst;
}

} // namespace wref
