#pragma once
// Shared helpers of the colour operator tests: small pictures, a parameter record
// as a run gets it, and the plain rules of sampling, writing and blending that the
// reference computations are written with.

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_spline.h"
#include "engine/operators/color/color_fronts.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace colortest {

using Picture = std::vector<uint16_t>;

// A picture with smooth gradients, a hard edge and noise, from a fixed LCG.
inline Picture picture(int w, int h, uint32_t seed)
{
    Picture p(static_cast<size_t>(w) * h * 3);
    uint32_t s = seed * 2654435761u + 1u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                int v = (x * 50000 / (w > 1 ? w - 1 : 1)) / (c + 1) + y * 600 + static_cast<int>((s >> 20) & 4095);
                if (x > w / 2)
                    v += 9000 * (c + 1);
                p[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(v > 65535 ? 65535 : v);
            }
    return p;
}

inline Picture flat(int w, int h, uint16_t r, uint16_t g, uint16_t b)
{
    Picture p(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.size(); i += 3) {
        p[i] = r;
        p[i + 1] = g;
        p[i + 2] = b;
    }
    return p;
}

inline MP_Params baseParams()
{
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.kernel_exponent = 2.0f;
    p.cpu_loopstep_mulitplier = 7.0f;
    p.gpu_loopstep_mulitplier = 7.0f;
    return p;
}

// A curve row of six points through (x, y) pairs.
inline void setCurve(MP_Params& p, int row, const float xs[6], const float ys[6])
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = xs[i];
        p.p[row][2 * i + 1] = ys[i];
    }
}
inline void setFlatCurve(MP_Params& p, int row, float y)
{
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float ys[6] = {y, y, y, y, y, y};
    setCurve(p, row, xs, ys);
}
inline void setRisingCurve(MP_Params& p, int row)
{
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float ys[6] = {0.1f, 0.35f, 0.6f, 0.8f, 0.95f, 1.0f};
    setCurve(p, row, xs, ys);
}
inline void setCombo(MP_Params& p, int row, float mode, float opacity)
{
    p.p[row][0] = mode;
    p.p[row][1] = opacity;
}
// One soft additive ellipse over the middle of the picture.
inline void setGeometry(MP_Params& p, int row)
{
    const float set[8] = {1, 0.45f, 0.4f, 0.3f, 0.6f, 0.9f, 0.55f, 0.5f};
    for (int k = 0; k < 8; ++k)
        p.p[row][k] = set[k];
}

inline MP_Result run(const char* name, int w, int h, const uint16_t* src, uint16_t* dst, MP_Params p)
{
    return MP_calcKernelCPU(name, w, h, src, dst, 6, 6, &p, -1, 0.0f, 1.0f);
}

// --------------------------------------------------------------- plain rules
constexpr float kInv = 1.0f / 65535.0f;
inline float unit(uint16_t v) { return static_cast<float>(v) * kInv; }
inline float clamp01(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }
// The engine's write of a 0..1 value: the product in double precision, truncated.
inline uint16_t write16(float v) { return static_cast<uint16_t>(static_cast<int>(static_cast<double>(clamp01(v)) * 65535.0)); }
inline int index16(float v)
{
    const float s = v * 65535.0f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
}

inline int nearest16(float v)
{
    const float s = v * 65535.0f + 0.5f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
}

// The curve of a row as the engine's tables hold it.
inline std::vector<float> curveTable(const MP_Params& p, int row)
{
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    std::vector<float> t(65536);
    bool flat = true;
    for (int i = 1; i < 6; ++i)
        flat = flat && ys[i] == ys[0];
    if (flat)
        std::fill(t.begin(), t.end(), clamp01(ys[0]));
    else
        MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// Reference of a layered write: blend by mode and opacity, then the geometry mix.
inline void layeredWrite(const MP_Params& prepared, int geometryRow, int mode, float opacity, int x, int y, int w,
                         int h, const uint16_t* px, MP_RGBf effect, uint16_t* out)
{
    const MP_RGBf c0{unit(px[0]), unit(px[1]), unit(px[2])};
    float g = 1.0f;
    if (prepared.geometry_needed != 0)
        g = MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, &prepared);
    MP_RGBf c = c0;
    if (g > 0.0f) {
        c = MP_calcLayerMethodOpacity(c0, effect, mode, opacity);
        if (g < 1.0f)
            c = {g * c.r + (1.0f - g) * c0.r, g * c.g + (1.0f - g) * c0.g, g * c.b + (1.0f - g) * c0.b};
    }
    out[0] = write16(c.r);
    out[1] = write16(c.g);
    out[2] = write16(c.b);
}

inline int maxDiff(const Picture& a, const Picture& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        worst = d > worst ? d : worst;
    }
    return worst;
}

} // namespace colortest
