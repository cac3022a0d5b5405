// Operators that weight their effect by a mask curve over luminance: colour
// intensity, blend-back and bleach bypass. Their curves are 65536-entry tables
// filled once per run.

#include "engine/operators/colorgrade/colorgrade_common.h"
#include "engine/operators/colorgrade/colorgrade_fronts.h"
#include "engine/operators/colorgrade/point_rows.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_spline.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------- colour intensity
struct ColorIntensityOp {
    float e = 0.0f;     // curve exponent
    float sigma = 1.0f; // 1 / ln(2)^e
    float lr, lg, lb;

    struct Row {};
    Row row(int) const { return {}; }

    // Channels shifted away from 0, so that every channel has a logarithm.
    static float shift(uint16_t v) { return mpf::unit(v) * 0.999f + 0.001f; }
    MP_RGBf base(const uint16_t* px) const { return {shift(px[0]), shift(px[1]), shift(px[2])}; }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf x = base(px);
        const float l1 = x.r + x.g + x.b;
        const float yr = MP_SharedTable[cg::indexUnit(x.r)];
        const float yg = MP_SharedTable[cg::indexUnit(x.g)];
        const float yb = MP_SharedTable[cg::indexUnit(x.b)];
        const float l2 = yr + yg + yb;
        const float ratio = l2 > 0.0f ? l1 / l2 : 1.0f;
        const float nr = std::fmin(yr * ratio, 1.0f);
        const float ng = std::fmin(yg * ratio, 1.0f);
        const float nb = std::fmin(yb * ratio, 1.0f);
        const float v = MP_GradationTable[cg::indexUnit(lr * x.r + lg * x.g + lb * x.b)];
        const float u = 1.0f - v;
        return {v * nr + u * x.r, v * ng + u * x.g, v * nb + u * x.b};
    }
    // The plain road a row at a time: eight pixels a step where the processor has
    // AVX2, the rest one by one.
    bool avx2 = false;
    void row16(const Row& r, int y, const uint16_t* s, uint16_t* d, int w) const
    {
        const cg::ColorIntensityRow c{{lr, lg, lb}, MP_SharedTable, MP_GradationTable};
        const int done = avx2 ? cg::colorIntensityRowAvx2(c, s, d, w) : 0;
        for (int x = done; x < w; ++x) {
            const MP_RGBf e = effect(r, x, y, s + 3 * x);
            mpf::store(d + 3 * x, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        }
    }
};

// Entry i: sigma * ln(i / 65535 + 1)^e, the logarithm and the power each held in
// single precision.
void MP_calcColorIntensityLUT(TaskFuncParams t)
{
    const auto& op = *static_cast<const ColorIntensityOp*>(mpf::jobOf(t).op);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const float l = static_cast<float>(std::log(static_cast<double>(i) / 65535.0 + 1.0));
        const float pw = static_cast<float>(std::pow(static_cast<double>(l), static_cast<double>(op.e)));
        MP_SharedTable[i] = op.sigma * pw;
    }
}

// ---------------------------------------------------------------- blend-back
struct OriginalBlendOp {
    const uint16_t* org = nullptr; // the picture before the chain
    int width = 0;
    float k = 0.0f;
    float lr, lg, lb;

    struct Row {
        const uint16_t* org;
    };
    Row row(int y) const { return {org + static_cast<size_t>(y) * static_cast<size_t>(width) * 3}; }

    // px is the current picture's pixel; its twin before the chain sits at the same
    // place. The mix is taken in double precision, so that an intensity of 0 gives
    // back the current picture value for value whatever the mask.
    static double mixBack(double v, double k, double org, double cur)
    {
        return v * (k * org + (1.0 - k) * cur) + (1.0 - v) * cur;
    }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const MP_RGBf c0 = mpf::unitPixel(px);
        const MP_RGBf o = mpf::unitPixel(r.org + 3 * x);
        const double v = MP_GradationTable[cg::indexUnit(lr * c0.r + lg * c0.g + lb * c0.b)];
        return {static_cast<float>(mixBack(v, k, o.r, c0.r)), static_cast<float>(mixBack(v, k, o.g, c0.g)),
                static_cast<float>(mixBack(v, k, o.b, c0.b))};
    }
    void effect16(const Row& r, int x, int, const uint16_t* px, uint16_t* out) const
    {
        const float cur[3] = {static_cast<float>(px[0]), static_cast<float>(px[1]), static_cast<float>(px[2])};
        const uint16_t* o = r.org + 3 * x;
        const double v = MP_GradationTable[cg::index16(lr * cur[0] + lg * cur[1] + lb * cur[2])];
        for (int c = 0; c < 3; ++c)
            out[c] = cg::write16(static_cast<float>(mixBack(v, k, o[c], cur[c])));
    }
};

// ---------------------------------------------------------------- bleach bypass
struct BleachBypassOp {
    float g = 1.0f;           // colour kept
    float xs[6], ys[6];       // the tone curve's points
    float lr, lg, lb;
    MP_Params* params = nullptr;

    struct Row {};
    Row row(int) const { return {}; }

    // The steps on either scale: 'top' is the largest channel value (65535 or 1).
    MP_RGBf apply(float R, float G, float B, int n, float top) const
    {
        const float a = MP_SharedTable[n];
        const float vr = std::fmin(R * a, top), vg = std::fmin(G * a, top), vb = std::fmin(B * a, top);
        const float D = (1.0f - g) * (vr * lr + vg * lg + vb * lb);
        const float m = MP_GradationTable[n];
        const float u = 1.0f - m;
        return {m * (g * vr + D) + u * R, m * (g * vg + D) + u * G, m * (g * vb + D) + u * B};
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        return apply(c.r, c.g, c.b, cg::indexUnit(c.r * lr + c.g * lg + c.b * lb), 1.0f);
    }
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        const float R = px[0], G = px[1], B = px[2];
        const MP_RGBf r = apply(R, G, B, cg::index16(R * lr + G * lg + B * lb), 65535.0f);
        out[0] = cg::write16(r.r);
        out[1] = cg::write16(r.g);
        out[2] = cg::write16(r.b);
    }
};

// Gain at luminance i (the tone curve divided by the luminance) and the mask curve.
// The tone curve is the natural spline through its own six points (0, 0) .. (1, 1),
// evaluated at i / 65535: the curve rows' spline pins its end nodes at -0.01 and
// 1.01, which would lift the curve above 0 at black and turn the division into
// gains of several hundred for the darkest pixels.
void MP_calcBleachBypassLUT(TaskFuncParams t)
{
    const auto& op = *static_cast<const BleachBypassOp*>(mpf::jobOf(t).op);
    const int begin = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = begin; i < end; ++i) {
        const float x = static_cast<float>(i) * mpf::kInv65535;
        float curve[2];
        MP_calcSplineSolve(x, x + 1.0f, 1, curve, 6, op.xs, op.ys);
        const float c = curve[0] < 1.0f ? curve[0] : 1.0f;
        MP_SharedTable[i] = c / (static_cast<float>(i > 1 ? i : 1) * mpf::kInv65535);
    }
    float mx[6], my[6];
    MP_getSplineRow(*op.params, 2, mx, my);
    cg::fillCurveRange(begin, end, MP_GradationTable, mx, my);
}

void maskTable(MP_Params* params, int row)
{
    float xs[6], ys[6];
    MP_getSplineRow(*params, row, xs, ys);
    if (cg::flatCurve(ys)) {
        cg::fillCurveRange(0, MP_TABLE_SIZE, MP_GradationTable, xs, ys);
        return;
    }
    mpf::fillSplineTable(params, row, MP_GradationTable);
}

} // namespace

MP_Result MP_calcPixelColorIntensity(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    ColorIntensityOp op;
    op.e = cg::spreadExponent(params->p[0][0]);
    op.sigma = 1.0f / static_cast<float>(std::pow(static_cast<double>(static_cast<float>(M_LN2)),
                                                  static_cast<double>(op.e)));
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.avx2 = MP_CpuHasAVX2();
    if (width > 0 && height > 0) {
        cg::runTables(MP_calcColorIntensityLUT, &op, params);
        maskTable(params, 1);
    }
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 2;
    frontSpec.geometryRow = 3;
    frontSpec.progressEvery = 8;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelOriginalBlend(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    OriginalBlendOp op;
    op.org = source;
    op.width = width;
    op.k = params->p[0][0] * 2.0f - 1.0f;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    if (width > 0 && height > 0)
        maskTable(params, 1);
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 2;
    frontSpec.geometryRow = 3;
    frontSpec.progressEvery = 8;
    // The current picture is what the effect starts from, what the blend mixes with
    // and what is overwritten; each pixel reads only its own place of both pictures.
    return mpf::runPointFront(width, height, destination, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelBleachBypass(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    BleachBypassOp op;
    const float e = params->p[0][0] + 1.0f;
    op.g = 1.0f - params->p[1][0];
    const float y2 = MP_powf(0.2f, e);
    const float y3 = MP_powf(0.4f, e);
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float ys[6] = {0.0f, y2, y3, 1.0f - y3, 1.0f - y2, 1.0f};
    for (int i = 0; i < 6; ++i) {
        op.xs[i] = xs[i];
        op.ys[i] = ys[i];
    }
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.params = params;
    if (width > 0 && height > 0)
        cg::runTables(MP_calcBleachBypassLUT, &op, params);
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 3;
    frontSpec.geometryRow = 4;
    frontSpec.progressEvery = 4;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}
