// Hue band operators: six bands (red, yellow, green, cyan, blue, purple), each with
// its own slider, found from the hue of the squared channels. HueShift turns the
// hue of a band, HueExpose brightens or darkens it; both act in proportion to the
// pixel's saturation, so greys are hardly touched.

#include "engine/operators/colorgrade/colorgrade_common.h"
#include "engine/operators/colorgrade/colorgrade_fronts.h"
#include "engine/operators/colorgrade/point_rows.h"

#include "engine/core/mp_engine.h"

#include "engine/core/mp_lock.h"

#include <cmath>

namespace {

struct HueBand {
    float H, S, V; // hue, saturation and value of the squared channels
    int band;      // 0 red .. 5 purple
    float w;       // weight in the band: 1 at its centre, 0 at its edges
};

// 'inv30' is the band width's reciprocal, which the two operators hold apart.
inline HueBand hueBand(MP_RGBf x, float inv30)
{
    const float r = x.r * x.r, g = x.g * x.g, b = x.b * x.b;
    const float mx = std::fmax(std::fmax(r, g), b);
    const float mn = std::fmin(std::fmin(r, g), b);
    float d = mx - mn;
    if (!(d > 0.0f))
        d = 0.001f;
    HueBand h{0.0f, 0.0f, 0.0f, 0, 0.0f};
    if (mx != 0.0f) {
        h.S = d / mx;
        h.V = mx;
        if (r == mx)
            h.H = 60.0f * ((g - b) / d);
        else if (g == mx)
            h.H = 60.0f * (2.0f + (b - r) / d);
        else
            h.H = 60.0f * (4.0f + (r - g) / d);
        if (h.H < 0.0f)
            h.H += 360.0f;
    }
    const float H = h.H;
    if (H >= 330.0f) {
        h.band = 0;
        h.w = 1.0f - (360.0f - H) * inv30;
    } else if (H < 30.0f) {
        h.band = 0;
        h.w = 1.0f - H * inv30;
    } else if (H < 90.0f) {
        h.band = 1;
        h.w = 1.0f - std::fabs(60.0f - H) * inv30;
    } else if (H < 150.0f) {
        h.band = 2;
        h.w = 1.0f - std::fabs(120.0f - H) * inv30;
    } else if (H < 210.0f) {
        h.band = 3;
        h.w = 1.0f - std::fabs(180.0f - H) * inv30;
    } else if (H < 270.0f) {
        h.band = 4;
        h.w = 1.0f - std::fabs(240.0f - H) * inv30;
    } else {
        h.band = 5;
        h.w = 1.0f - std::fabs(300.0f - H) * inv30;
    }
    return h;
}

// ---------------------------------------------------------------- hue shift
struct HueShiftOp {
    float d[6]; // shift of each band in degrees

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf x = mpf::unitPixel(px);
        const HueBand h = hueBand(x, 1.0f / 30.0f);
        float a0;
        switch (h.band) {
        case 2: a0 = MP_MaskTable[cg::indexUnit(h.w)]; break;           // w^0.8
        case 3: case 5: a0 = MP_GradationTable[cg::indexUnit(h.w)]; break; // w^0.6
        case 4: a0 = std::sqrt(std::fmax(h.w, 0.0f)); break;
        default: a0 = h.w; break;
        }
        float H = h.H + d[h.band];
        if (H < 0.0f)
            H += 360.0f;
        if (H >= 360.0f)
            H -= 360.0f;
        const float S = h.S < 0.001f ? 0.001f : (h.S > 1.0f ? 1.0f : h.S);
        const float a = MP_SharedTable[cg::indexUnit(S)] * a0;
        const float V = h.V;
        const float z = H * (1.0f / 60.0f);
        const float zi = std::floor(z);
        const float f = z - zi;
        const float p = V * (1.0f - S);
        const float q = V * (1.0f - S * f);
        const float t = V * (1.0f - S * (1.0f - f));
        float c[3] = {x.r * x.r, x.g * x.g, x.b * x.b};
        // A hue outside one turn (band shifts beyond their range) keeps the squares.
        switch (zi >= 0.0f && zi < 6.0f ? static_cast<int>(zi) : -1) {
        case 0: c[0] = V; c[1] = t; c[2] = p; break;
        case 1: c[0] = q; c[1] = V; c[2] = p; break;
        case 2: c[0] = p; c[1] = V; c[2] = t; break;
        case 3: c[0] = p; c[1] = q; c[2] = V; break;
        case 4: c[0] = t; c[1] = p; c[2] = V; break;
        case 5: c[0] = V; c[1] = p; c[2] = q; break;
        default: break;
        }
        const float u = 1.0f - a;
        return {a * MP_SharedTable2[cg::indexUnit(c[0])] + u * x.r, a * MP_SharedTable2[cg::indexUnit(c[1])] + u * x.g,
                a * MP_SharedTable2[cg::indexUnit(c[2])] + u * x.b};
    }
    // The plain road a row at a time: eight pixels a step where the processor has
    // AVX2, the rest one by one.
    bool avx2 = false;
    void row16(const Row& r, int y, const uint16_t* s, uint16_t* dst, int w) const
    {
        const cg::HueShiftRow h{{d[0], d[1], d[2], d[3], d[4], d[5]},
                                MP_SharedTable, MP_GradationTable, MP_MaskTable, MP_SharedTable2};
        const int done = avx2 ? cg::hueShiftRowAvx2(h, s, dst, w) : 0;
        for (int x = done; x < w; ++x) {
            const MP_RGBf e = effect(r, x, y, s + 3 * x);
            mpf::store(dst + 3 * x, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        }
    }
};

// The band powers, the saturation power and the square root back from squares.
void MP_calcHueShiftLUT(TaskFuncParams t)
{
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const double v = i / 65535.0;
        MP_SharedTable[i] = static_cast<float>(std::pow(v, 0.1));
        MP_GradationTable[i] = static_cast<float>(std::pow(v, 0.6));
        MP_MaskTable[i] = static_cast<float>(std::pow(v, 0.8));
        MP_SharedTable2[i] = static_cast<float>(std::sqrt(v));
    }
}

// ---------------------------------------------------------------- hue expose
struct HueExposeOp {
    float e[6]; // exposure of each band, -1..1
    float lr, lg, lb;

    struct Row {};
    Row row(int) const { return {}; }

    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf x = mpf::unitPixel(px);
        const HueBand h = hueBand(x, 0.0333333f);
        const float L0 = lr * x.r + lg * x.g + lb * x.b;
        const float u = e[h.band] * h.S * std::sqrt(std::fmax(h.w, 0.0f));
        const float Q = (u + 1.0f) * L0 / (L0 + 0.001f);
        return {MP_clampUnit(x.r * Q), MP_clampUnit(x.g * Q), MP_clampUnit(x.b * Q)};
    }
    // The plain road a row at a time: eight pixels a step where the processor has
    // AVX2, the rest one by one.
    bool avx2 = false;
    void row16(const Row& r, int y, const uint16_t* s, uint16_t* d, int w) const
    {
        const cg::HueExposeRow h{{e[0], e[1], e[2], e[3], e[4], e[5]}, {lr, lg, lb}};
        const int done = avx2 ? cg::hueExposeRowAvx2(h, s, d, w) : 0;
        for (int x = done; x < w; ++x)
            mpf::store(d + 3 * x, effect(r, x, y, s + 3 * x));
    }
};

mpf::FrontSpec bandSpec()
{
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 6;
    frontSpec.geometryRow = 7;
    frontSpec.progressEvery = 8;
    return frontSpec;
}

} // namespace

MP_Result MP_calcPixelHueShift(int width, int height, const uint16_t* source, uint16_t* destination, int,
                               int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    HueShiftOp op;
    for (int k = 0; k < 6; ++k)
        op.d[k] = params->p[k][0] * 360.0f - 180.0f;
    op.avx2 = MP_CpuHasAVX2();
    if (width > 0 && height > 0)
        cg::runTables(MP_calcHueShiftLUT, &op, params);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, bandSpec(), op);
}

MP_Result MP_calcPixelHueExpose(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    HueExposeOp op;
    for (int k = 0; k < 6; ++k)
        op.e[k] = params->p[k][0] * 2.0f - 1.0f;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.avx2 = MP_CpuHasAVX2();
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, bandSpec(), op);
}
