#pragma once
// Inside of the tone mappers: the run record, the common front and the window
// worker template that every mapper instantiates with its own sums and formula.

#include "engine/core/mp_geometry.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/tonemap/mp_tonemap.h"

namespace mptm {

// What the row workers of one run read (reached through the frame job's 'op').
struct Job {
    int width = 0;
    int height = 0;
    int radius = 1;          // r after the loop-step rounding
    int step = 1;            // window step s
    float strength = 0.0f;   // row 1, mapped by the mapper
    float light = 0.0f;      // light compression, row 2
    float macro = 0.0f;      // rows 3 and 4: carried, read by no worker
    float micro = 0.0f;
    bool perPixel = false;   // per-pixel channel weights in use
    bool panorama = false;   // columns wrap around
    bool edge = false;       // edge protection on (multiplier >= 0.001)
    MP_RGBf lum{};           // fixed luminance weights
    float logFactor = 0.0f;  // TMmeanlog: A = log2(1 + P)^P
    mpf::Layer layer;
    const uint16_t* src = nullptr;
    uint16_t* out = nullptr;
    const uint16_t* plane = nullptr;
    const uint16_t* weights = nullptr;
    const MP_Params* params = nullptr;
    // Half-width of each window row, indexed by row offset + 500: the record's lx
    // for this run's radius, bounded by the filled kernel-table half-width.
    int16_t half[1001] = {};
};

inline const Job& jobOf(const TaskFuncParams& t) { return *static_cast<const Job*>(mpf::jobOf(t).op); }

// How a mapper's front differs from the others.
enum class Tables { InverseThenSpline, MeanLog, Common };
struct Mapper {
    float strengthMul = 1.0f; // strength = p[1][0] * mul + add
    float strengthAdd = 0.001f;
    bool gaussian = false;   // kernel scale 65535 / (2 r^2), else 1 / r^2
    bool scratchOutput = false; // workers write the scratch picture (colour window sums)
    Tables tables = Tables::Common;
    MP_TaskFunc plain = nullptr;
    MP_TaskFunc layered = nullptr;
};

MP_Result runFront(const Mapper& m, int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp,
                   MP_Params* params);

constexpr float kInv65535 = 1.0f / 65535.0f;

// The window sums every mapper gets; a mapper adds its own through its Sums type.
struct Means {
    float invW; // 1 / W (0 for an empty window)
    float k;    // invW / 65535
};

template <class M, bool Layered, bool PerPixel, bool Pano>
void windowRows(const Job& j, int y0, int y1)
{
    const int w = j.width;
    const int h = j.height;
    const int r = j.radius;
    const int s = j.step;
    const uint16_t* src = j.src;
    const uint16_t* plane = j.plane;
    const uint16_t* weights = j.weights;
    const MP_Params* params = j.params;
    const mpf::Layer layer = j.layer;
    const MP_RGBf lw = j.lum;
    const int32_t fr = static_cast<int32_t>(lw.r * 16384.0f);
    const int32_t fg = static_cast<int32_t>(lw.g * 16384.0f);
    const int32_t fb = static_cast<int32_t>(lw.b * 16384.0f);
    for (int y = y0; y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w);
        const uint16_t* srow = src + rowStart * 3;
        uint16_t* drow = j.out + rowStart * 3;
        float rowWeight = 1.0f;
        bool uniform = true;
        if constexpr (Layered) {
            if (layer.geometry) {
                uniform = MP_geometryRowIsUniform(y, params, &rowWeight);
                if (uniform && !(rowWeight > 0.0f)) {
                    for (int x = 0; x < w; ++x)
                        mpf::store(drow + 3 * x, mpf::unitPixel(srow + 3 * x));
                    continue;
                }
            }
        }
        // Window rows: clipped at the picture's top on the step grid (panoramas:
        // exactly at row 0) and at its bottom.
        int ky0 = -r;
        if constexpr (Pano) {
            if (y - r < 0)
                ky0 = -y;
        } else {
            if (y + ky0 < 0)
                ky0 += (-(y + ky0) + s - 1) / s * s;
        }
        const int ky1 = y + r >= h - 1 ? h - 1 - y : r;
        for (int x = 0; x < w; ++x) {
            const uint16_t* px = srow + 3 * x;
            const MP_RGBf c0 = mpf::unitPixel(px);
            float o = 1.0f;
            if constexpr (Layered) {
                o = rowWeight;
                if (!uniform) {
                    o = MP_calcGeometryMethodOpacity(x, y, w, h, 7, params);
                    if (!(o > 0.0f)) {
                        mpf::store(drow + 3 * x, c0);
                        continue;
                    }
                }
            }
            float lum0;
            if constexpr (PerPixel) {
                const uint16_t* cw = weights + (rowStart + static_cast<size_t>(x)) * 3;
                lum0 = c0.r * (static_cast<float>(cw[0]) * (1.0f / 32767.0f)) +
                       c0.g * (static_cast<float>(cw[1]) * (1.0f / 32767.0f)) +
                       c0.b * (static_cast<float>(cw[2]) * (1.0f / 32767.0f));
            } else {
                lum0 = c0.r * lw.r + c0.g * lw.g + c0.b * lw.b;
            }
            const float tf = lum0 * 65535.0f;
            const int t = !(tf > 0.0f) ? 0 : (tf >= 65535.0f ? 65535 : static_cast<int>(tf));

            typename M::Sums sums{};
            for (int ky = ky0; ky <= ky1; ky += s) {
                const int L = j.half[500 + ky];
                const float* K = MP_KernelWeightTable + static_cast<size_t>(ky + 500) * MP_KERNEL_WEIGHT_SIDE + 500;
                const size_t sampleRow = static_cast<size_t>(y + ky) * static_cast<size_t>(w);
                auto sample = [&](int kx, int xx) {
                    const size_t idx = sampleRow + static_cast<size_t>(xx);
                    int lum1;
                    const uint16_t* sp = nullptr;
                    if constexpr (M::kColour) {
                        sp = src + idx * 3;
                        if constexpr (PerPixel) {
                            const uint16_t* sw = weights + idx * 3;
                            lum1 = static_cast<int>((sp[0] * static_cast<int32_t>(sw[0]) + sp[1] * static_cast<int32_t>(sw[1]) +
                                                     sp[2] * static_cast<int32_t>(sw[2])) >>
                                                    15);
                        } else {
                            lum1 = static_cast<int>((sp[0] * fr + sp[1] * fg + sp[2] * fb) >> 14);
                        }
                    } else {
                        lum1 = plane[idx];
                    }
                    const int delta = t - lum1;
                    int ad = delta < 0 ? -delta : delta;
                    ad = ad > 65535 ? 65535 : ad;
                    const float d = K[kx] * MP_SharedTable[ad];
                    M::add(sums, d, lum1, delta, ad, sp);
                };
                if constexpr (Pano) {
                    for (int kx = -L; kx <= L; kx += s) {
                        int xx = x + kx;
                        if (xx < 0 || xx >= w) {
                            xx %= w;
                            if (xx < 0)
                                xx += w;
                        }
                        sample(kx, xx);
                    }
                } else {
                    int kx0 = -L;
                    if (x + kx0 < 0)
                        kx0 += (-(x + kx0) + s - 1) / s * s;
                    const int kx1 = x + L >= w - 1 ? w - 1 - x : L;
                    for (int kx = kx0; kx <= kx1; kx += s)
                        sample(kx, x + kx);
                }
            }
            Means means;
            means.invW = sums.W > 0.0f ? 1.0f / sums.W : 0.0f;
            means.k = means.invW * kInv65535;
            const float D = means.k * sums.SA;

            const MP_RGBf c0b = MP_calcTMtonecompression(c0, lum0, j.light);
            const MP_RGBf ce = M::effect(j, c0b, lum0, t, sums, means);
            const MP_RGBf c1 = MP_calcTMdampdarkcompression(c0b, ce, lw, 0.7f, lum0);
            MP_RGBf c2 = c1;
            if (j.edge) {
                const float v = MP_TMEdgeProtectTable[MP_TMIndex(D * j.strength)];
                const float nv = 1.0f - v;
                c2 = {v * c1.r + nv * c0b.r, v * c1.g + nv * c0b.g, v * c1.b + nv * c0b.b};
            }
            const float m = MP_SharedTable2[t & 0xFFFF];
            const float nm = 1.0f - m;
            const MP_RGBf c3{m * c2.r + nm * c0.r, m * c2.g + nm * c0.g, m * c2.b + nm * c0.b};
            if constexpr (Layered) {
                mpf::blendStore(drow + 3 * x, c0, c3, layer, o);
            } else {
                mpf::store(drow + 3 * x, {MP_clampUnit(c3.r), MP_clampUnit(c3.g), MP_clampUnit(c3.b)});
            }
        }
    }
}

// The task worker of a mapper: picks the instance for the run's per-pixel and
// panorama settings.
template <class M, bool Layered>
void rowsTask(TaskFuncParams t)
{
    const Job& j = jobOf(t);
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    if (j.perPixel) {
        if (j.panorama)
            windowRows<M, Layered, true, true>(j, y0, y1);
        else
            windowRows<M, Layered, true, false>(j, y0, y1);
    } else {
        if (j.panorama)
            windowRows<M, Layered, false, true>(j, y0, y1);
        else
            windowRows<M, Layered, false, false>(j, y0, y1);
    }
}

} // namespace mptm
