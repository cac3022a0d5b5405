#pragma once
// Inside of the light operators: the bilateral sampling window they share, the
// table fills they use and the pass runner that starts the plain or the layer
// worker of an operator record.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace mplight {

constexpr float kInv65535 = 1.0f / 65535.0f;
constexpr float kInv32767 = 1.0f / 32767.0f;
constexpr int kMaxRadius = 500; // the smoothing and glow operators' largest radius

// Index of a 0..1 value in a 65536-entry table: trunc(v * 65535), bounded to the table
// (a NaN reads entry 0).
inline int tableIndex(float v)
{
    const float f = v * 65535.0f;
    return !(f > 0.0f) ? 0 : (f >= 65535.0f ? 65535 : static_cast<int>(f));
}

// The neighbourhood of the bilateral operators: rows on the step lattice from -v to
// v (cut at the top and bottom, in panorama mode starting exactly at the top row),
// columns of each row from -half to half on the same step, cut at the left and right
// edge or, in panorama mode, wrapped around. The half widths come from the record's
// kernel widths, bounded to the weight table.
struct Window {
    int width = 0;
    int height = 0;
    int v = 1;
    int step = 1;
    bool pano = false;
    int widest = 0;      // the widest row half width in use
    float scale = 0.0f;  // spatial weight scale
    int16_t half[2 * kMaxRadius + 1] = {};
};

// Kernel half widths are rounded up to odd numbers, so a row of the largest radius
// reaches 501 columns, one beyond the weight table.
constexpr int kMaxHalf = kMaxRadius + 1;

void setupWindow(Window& w, const MP_Params& params, const mpf::Reach& reach, int width, int height);
// MP_KernelWeightTable for every offset the window reaches: exp(-min(65535,
// trunc(scale * (dx^2 + dy^2))) / 65535), out to the widest row.
void fillWindowWeights(Window& w, float scale);

// Weight of an offset beyond the table (|dx| = 501).
inline float spatialWeight(float scale, int dx, int dy)
{
    const float k = scale * static_cast<float>(dx * dx + dy * dy);
    return g_ExpTable[k >= 65535.0f ? 65535 : (k > 0.0f ? static_cast<int>(k) : 0)];
}

template <bool Pano, class F>
inline void forWindowT(const Window& W, int x, int y, F&& f)
{
    const int v = W.v;
    const int s = W.step;
    const int w = W.width;
    int ky0 = -v;
    if constexpr (Pano) {
        if (y - v < 0)
            ky0 = -y;
    } else {
        if (y + ky0 < 0)
            ky0 += (-(y + ky0) + s - 1) / s * s;
    }
    const int ky1 = std::min(v, W.height - 1 - y);
    for (int ky = ky0; ky <= ky1; ky += s) {
        const int L = W.half[kMaxRadius + ky];
        const float* K =
            MP_KernelWeightTable + static_cast<size_t>(ky + kMaxRadius) * MP_KERNEL_WEIGHT_SIDE + kMaxRadius;
        const int row = y + ky;
        if (L <= kMaxRadius) {
            if constexpr (Pano) {
                for (int kx = -L; kx <= L; kx += s)
                    f(row, mpf::wrapColumn(x + kx, w), K[kx]);
            } else {
                int kx0 = -L;
                if (x + kx0 < 0)
                    kx0 += (-(x + kx0) + s - 1) / s * s;
                const int kx1 = std::min(L, w - 1 - x);
                for (int kx = kx0; kx <= kx1; kx += s)
                    f(row, x + kx, K[kx]);
            }
            continue;
        }
        // A row one column wider than the table (largest radius only).
        auto weight = [&](int kx) {
            return kx >= -kMaxRadius && kx <= kMaxRadius ? K[kx] : spatialWeight(W.scale, kx, ky);
        };
        if constexpr (Pano) {
            for (int kx = -L; kx <= L; kx += s)
                f(row, mpf::wrapColumn(x + kx, w), weight(kx));
        } else {
            int kx0 = -L;
            if (x + kx0 < 0)
                kx0 += (-(x + kx0) + s - 1) / s * s;
            const int kx1 = std::min(L, w - 1 - x);
            for (int kx = kx0; kx <= kx1; kx += s)
                f(row, x + kx, weight(kx));
        }
    }
}

// f(row, column, spatial weight) for every sample of pixel (x, y)'s window.
template <class F>
inline void forWindow(const Window& W, int x, int y, F&& f)
{
    if (W.pano)
        forWindowT<true>(W, x, y, f);
    else
        forWindowT<false>(W, x, y, f);
}

// Sums of the luminance plane window (range weight MP_SharedTable2[|key - Z|] times
// the spatial weight; S of Z * w and T of w) for the eight pixels x..x+7 of row y,
// one lane each. Only without panorama wrap, for pixels whose window rows all lie
// inside the picture's columns (x - widest >= 0, x + 7 + widest < width), rows no
// wider than the table, and only when MP_CpuHasAVX2().
void planeSums8Avx2(const Window& W, const uint16_t* plane, const int* key, int x, int y, float* sums, float* totals);

// Fixed-point luminance weights trunc(lum * 16384).
struct LumFixed {
    int32_t r, g, b;
    explicit LumFixed(const MP_Params& p)
        : r(static_cast<int32_t>(p.lumr * 16384.0f)), g(static_cast<int32_t>(p.lumg * 16384.0f)),
          b(static_cast<int32_t>(p.lumb * 16384.0f))
    {
    }
    int of(const uint16_t* px) const { return (px[0] * r + px[1] * g + px[2] * b) >> 14; }
};

// ---------------------------------------------------------------- tables
// Entry i of 'table' over 0..65535 in T slices (x = i / 65535):
enum class Curve {
    Reciprocal, // 1 / (x + a)
    Power,      // x^a
    SelfPower,  // x^(1 + 4x)
    LogPower,   // ln(1 + x)^a / ln(2)^a
};
void fillCurve(float* table, Curve curve, float a);

// ---------------------------------------------------------------- passes
// Runs the plain or the layer worker of an operator record over the rows, writing
// 'out'; the base the blend mixes with is 'src'.
template <class Op>
void runPass(const Op& op, int width, int height, const uint16_t* src, uint16_t* out, MP_Params* params,
             const mpf::Layer& layer, int progressEvery = 1)
{
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = src;
    job.base = src;
    job.out = out;
    job.params = params;
    job.layer = layer;
    job.op = &op;
    mpf::PassOptions options;
    options.progressEvery = progressEvery;
    mpf::runRowPass(layer.layered() ? &mpf::layerRows<Op> : &mpf::plainRows<Op>, job, options);
}

// The private buffers of the light operators come from this allocator (a test
// refuses it to reach the out-of-memory paths).
using LightAllocFn = void* (*)(size_t);
extern LightAllocFn g_LightMalloc;
struct FreeBuffer {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Buffer = std::unique_ptr<T[], FreeBuffer>;
template <class T>
Buffer<T> allocate(size_t count)
{
    return Buffer<T>(static_cast<T*>(g_LightMalloc(count * sizeof(T))));
}

// The selective geometry of 'row' prepared; false when its tables could not be had.
inline bool prepareGeometry(int width, int height, int row, MP_Params* params)
{
    return MP_calcGeometryPrepare(width, height, row, params) == MP_SUCCESS;
}

using mpf::copyPicture;

inline size_t pixelsOf(int width, int height) { return static_cast<size_t>(width) * static_cast<size_t>(height); }

// Overlay of the soft contrast family: 2DE below D = 0.5, else 1 - 2(1 - D)(1 - E).
inline float overlay(float d, float e) { return d < 0.5f ? 2.0f * d * e : 1.0f - 2.0f * (1.0f - d) * (1.0f - e); }

} // namespace mplight
