#pragma once
// The relief neighbourhood walk the relief lights and the gradient weights share:
// the float luminance plane, the per-offset axis weights and the slope of a pixel
// from its superquadric neighbourhood.

#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/mp_frame.h"

#include "engine/core/mp_types.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace relief {

constexpr float kPi = 3.1415927f;
constexpr int kMaxReliefRadius = 50;

// What the plane and table workers read.
struct PlaneJob {
    const uint16_t* src = nullptr;
    int16_t* half = nullptr; // half-scale 16-bit plane
    float* plane = nullptr;
    int width = 0;
    int wr = 0, wg = 0, wb = 0;
    float e = 0.0f;
};

inline const PlaneJob& planeJob(const TaskFuncParams& t) { return *static_cast<const PlaneJob*>(mpf::jobOf(t).op); }

inline int weight14(float lum) { return static_cast<int>(lum * 16384.0f); }

// Radius of a relief slider product (single precision, left to right), 1..50.
inline int reliefRadius(float product)
{
    if (!(product >= 1.0f))
        return 1;
    return product >= static_cast<float>(kMaxReliefRadius) ? kMaxReliefRadius : static_cast<int>(product);
}

enum class Weights { Gauss, Inverse };

// w(k) for |k| <= r + 1 (the odd row half-widths reach one column past the radius).
inline void fillAxisWeights(int r, Weights kind)
{
    const float r2 = static_cast<float>(r) * static_cast<float>(r);
    for (int k = -r - 1; k <= r + 1; ++k) {
        const float sign = k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f);
        const float fk = static_cast<float>(k);
        const float v = kind == Weights::Gauss ? sign * std::exp(-(fk * fk) / r2) / (kPi * r2)
                                               : sign * static_cast<float>(r) / (std::fabs(fk) + 1.0f);
        MP_AxisWeightTable[k + MP_AXIS_WEIGHT_REACH] = v;
        MP_AxisWeightAbsTable[k + MP_AXIS_WEIGHT_REACH] = std::fabs(v);
    }
}

// Row half-widths for radius r: the superquadric widths of the record's kernel
// exponent, prepared here for this run's own radius (the record is not touched), and
// held within the filled weights.
inline void fillWidths(int r, const MP_Params& params, int widths[2 * kMaxReliefRadius + 1])
{
    static thread_local MP_Params scratch;
    std::memcpy(&scratch, &params, sizeof(MP_Params));
    MP_calcKernelWidths(r, &scratch);
    for (int ky = -r; ky <= r; ++ky) {
        int hw = scratch.lx[MP_KERNEL_WIDTH_CENTRE + ky];
        hw = hw < 0 ? -1 : (hw > r + 1 ? r + 1 : hw);
        widths[ky + kMaxReliefRadius] = hw;
    }
}

// The neighbourhood and what the front derives for it.
struct Relief {
    const float* plane = nullptr;
    int width = 0, height = 0, r = 1;
    bool pano = false;
    float scale = 1.0f; // gradient scale
    int widths[2 * kMaxReliefRadius + 1];

    // Slope sums Dx, Dy of pixel (x, y) around the luminance L0, normalised.
    void slope(int x, int y, float L0, float& Dx, float& Dy) const
    {
        const float* wt = MP_AxisWeightTable + MP_AXIS_WEIGHT_REACH;
        const float* at = MP_AxisWeightAbsTable + MP_AXIS_WEIGHT_REACH;
        float dx = 0.0f, dy = 0.0f, ax = 0.0f, ay = 0.0f;
        const int ky0 = -y > -r ? -y : -r;
        const int ky1 = y + r >= height - 1 ? height - 1 - y : r;
        for (int ky = ky0; ky <= ky1; ++ky) {
            const int hw = widths[ky + kMaxReliefRadius];
            if (hw < 0)
                continue;
            const float wy = wt[ky];
            const float* row = plane + static_cast<size_t>(y + ky) * static_cast<size_t>(width);
            int n = 0;
            if (!pano) {
                const int kx0 = -hw > -x ? -hw : -x;
                const int kx1 = x + hw >= width - 1 ? width - 1 - x : hw;
                for (int kx = kx0; kx <= kx1; ++kx) {
                    const float d = L0 - row[x + kx];
                    dx += wt[kx] * d;
                    dy += wy * d;
                    ax += at[kx];
                }
                n = kx1 - kx0 + 1;
            } else {
                for (int kx = -hw; kx <= hw; ++kx) {
                    const float d = L0 - row[mpf::wrapColumn(x + kx, width)];
                    dx += wt[kx] * d;
                    dy += wy * d;
                    ax += at[kx];
                }
                n = 2 * hw + 1;
            }
            ay += static_cast<float>(n) * at[ky];
        }
        if (ax > 0.0f)
            dx = dx * scale / ax;
        if (ay > 0.0f)
            dy = dy * scale / ay;
        Dx = dx;
        Dy = dy;
    }
};

} // namespace relief
