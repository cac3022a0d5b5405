// Relief lights: the luminance taken as a relief, its slope estimated from a
// weighted neighbourhood, and the cosine between the slope's normal and a light
// direction mapped to a light factor (light tuner, wax picture, foil), a reflector
// highlight (photo reflector) or a toned light (soft relief).

#include "engine/operators/curves/curves_common.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/curves/relief_walk.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_scratch_tables.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Lights a picture as if its luminance were a height map. A front sets the light vector and
// radius, fills a scratch plane with luminance, then the row widths, the axis weights and, except
// for the reflector, the power curve in MP_SharedTable. Only then does it start the point front,
// whose effect() calls get the slope from Relief::slope and turn its angle to the light into a
// factor or highlight. Plane, weights and curve are shared between runs, so a front holds the
// engine lock from the fills to its return.
float MP_AxisWeightTable[2 * MP_AXIS_WEIGHT_REACH + 1];
// Magnitudes of the weights above, which slope() sums to normalise its results. In both tables
// offset k sits at index k + MP_AXIS_WEIGHT_REACH, and a fill for radius r sets just the offsets
// from -r - 1 to r + 1.
float MP_AxisWeightAbsTable[2 * MP_AXIS_WEIGHT_REACH + 1];

using namespace relief;

namespace {

// Passes pj by address through job.op. planeJob() casts it back unchecked, so the worker has to be
// one that expects a PlaneJob, and pj has to outlive the pass.
void runPlanePass(MP_TaskFunc worker, const PlaneJob& pj, int width, int height, MP_Params* params)
{
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.params = params;
    job.op = &pj;
    mpf::runPrePass(worker, job, 0, mpf::Ending::Whole);
}

// The weights are 14-bit fractions, so a shift by 15 leaves half the 16-bit luminance. With
// weights adding up to 16384, white gives 65535 * 16384 >> 15 = 32767, the largest value an
// int16_t holds.
void MP_calcLuminanceHalfPlaneRows(TaskFuncParams t)
{
    const PlaneJob& pj = planeJob(t);
    const size_t w = static_cast<size_t>(pj.width);
    for (size_t y = static_cast<size_t>(t.w[MP_TW_BEGIN]); y < static_cast<size_t>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = pj.src + y * w * 3;
        int16_t* d = pj.half + y * w;
        for (size_t x = 0; x < w; ++x)
            d[x] = static_cast<int16_t>((pj.wr * s[3 * x] + pj.wg * s[3 * x + 1] + pj.wb * s[3 * x + 2]) >> 15);
    }
}

void MP_calcPlane16sToFloatRows(TaskFuncParams t)
{
    const PlaneJob& pj = planeJob(t);
    const size_t w = static_cast<size_t>(pj.width);
    constexpr float kScale = 1.0f / 32768.0f;
    for (size_t i = t.w[MP_TW_BEGIN] * w; i < t.w[MP_TW_END] * w; ++i)
        pj.plane[i] = static_cast<float>(pj.half[i]) * kScale;
}


// Curve index of |c|, so a slope turned away from the light is lit like one facing it at the same
// angle; 0.5 gives 32767. The negated test sends NaN to 0, and values from 1 up are held to 65535
// before the conversion.
inline int cosIndex(float c)
{
    const float v = std::fabs(c) * 65535.0f;
    if (!(v > 0.0f))
        return 0;
    return v >= 65535.0f ? 65535 : static_cast<int>(v);
}

// ---------------------------------------------------------------- light tuner, wax picture, foil
enum class LightLook { Tuner, Wax, Foil };

template <LightLook Look>
struct LightOp {
    Relief rel;
    float lx = 0, ly = 0, lz = 0.1f, ll = 1.0f;
    float lr = 0, lg = 0, lb = 0;

    struct Row {};
    Row row(int) const { return {}; }

    float factor(int x, int y, const uint16_t* px) const
    {
        const float L0 = (lr * px[0] + lg * px[1] + lb * px[2]) / 65535.0f;
        float Dx, Dy;
        rel.slope(x, y, L0, Dx, Dy);
        // Cosine between the surface normal (Dx, Dy, 1) and the light (lx, ly, lz) of length ll.
        // On a flat area with the light centred it is 0.1 / 0.1 = 1, so the pixel takes the top of
        // the curve.
        const double c = (static_cast<double>(Dx) * lx + static_cast<double>(Dy) * ly + lz) /
                         (std::sqrt(static_cast<double>(Dx) * Dx + static_cast<double>(Dy) * Dy + 1.0) * ll);
        return MP_SharedTable[cosIndex(static_cast<float>(c))];
    }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const float f = factor(x, y, px);
        const MP_RGBf c = mpf::unitPixel(px);
        // Foil uses the factor as a grey floor under the channels, so it does not darken; the
        // other looks multiply and can do both.
        if constexpr (Look == LightLook::Foil)
            return {std::fmax(c.r, f), std::fmax(c.g, f), std::fmax(c.b, f)};
        else
            return {c.r * f, c.g * f, c.b * f};
    }
    // The tuner's plain worker scales the 16-bit values themselves.
    void effect16(const Row& row, int x, int y, const uint16_t* px, uint16_t* out) const
    {
        if constexpr (Look == LightLook::Tuner) {
            const float f = factor(x, y, px);
            for (int c = 0; c < 3; ++c) {
                const float v = static_cast<float>(px[c]) * f;
                // Truncates instead of rounding and limits before the conversion: with f = 1.5,
                // 40000 gives 60000, while 50000 gives 65535 instead of 75000.
                out[c] = static_cast<uint16_t>(!(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)));
            }
        } else {
            const MP_RGBf e = effect(row, x, y, px);
            mpf::store(out, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        }
    }
};

// Fills entries begin to end - 1 with gain * (i / 65535)^e. The gain grows with the exponent, so
// the top entry is 1.5 for e = 1 and 2 for e = 2. The fronts add 0.001 to e, which keeps entry 0
// at 0 when the setting is 0, where pow(0, 0) would give 1.
void MP_calcPowerCurveLUTImpl(TaskFuncParams t)
{
    const double e = mpf::jobOf(t).value;
    const float gain = 1.0f + static_cast<float>(e) / 2.0f;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_SharedTable[i] = gain * static_cast<float>(std::pow(i / 65535.0, e));
}

// Scratch plane of w x h floats filled with the float luminance; null when the
// scratch buffer cannot be had.
float* luminanceFloatPlane(int width, int height, const uint16_t* source, MP_Params* params)
{
    // Negative sizes count as 0, and the 64-bit operands keep the product from overflowing an int.
    // Asking for at least one float makes null mean a failed request, not an empty picture.
    const uint64_t pixels = static_cast<uint64_t>(width > 0 ? width : 0) * static_cast<uint64_t>(height > 0 ? height : 0);
    auto* plane = static_cast<float*>(MP_UI_GetTempBuffer((pixels ? pixels : 1) * sizeof(float)));
    if (!plane || !pixels)
        return plane;
    PlaneJob pj;
    pj.src = source;
    pj.plane = plane;
    pj.width = width;
    pj.wr = weight14(params->lumr);
    pj.wg = weight14(params->lumg);
    pj.wb = weight14(params->lumb);
    runPlanePass(MP_calcLuminanceFloatRows, pj, width, height, params);
    return plane;
}

template <LightLook Look>
MP_Result runLight(int width, int height, const uint16_t* source, uint16_t* destination, int dstBpp,
                   MP_Params* params)
{
    LightOp<Look> op;
    op.rel.r = reliefRadius(params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier);
    const float e = params->p[1][0] * 2.0f + 0.001f;
    const float ls = Look == LightLook::Tuner ? 0.5f : 1.0f;
    op.lx = (params->p[2][0] - 0.5f) * ls;
    op.ly = (params->p[2][1] - 0.5f) * ls;
    op.lz = 0.1f;
    // lz is fixed at 0.1, so ll stays above 0 and the cosine's division is defined even with the
    // light centred.
    op.ll = std::sqrt(op.lx * op.lx + op.ly * op.ly + op.lz * op.lz);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.rel.plane = luminanceFloatPlane(width, height, source, params);
    if (!op.rel.plane)
        return MP_OUTOFMEMORY;
    op.rel.width = width;
    op.rel.height = height;
    op.rel.pano = MP_UI_GetPanoramaMode() == 1;
    op.rel.scale = Look == LightLook::Tuner ? 1.0f : 10.0f;
    // Both fills need the same radius: the widths are held to r + 1 columns, and the weights are
    // filled just that far.
    fillWidths(op.rel.r, *params, op.rel.widths);
    fillAxisWeights(op.rel.r, Look == LightLook::Tuner ? Weights::Gauss : Weights::Inverse);
    if (width > 0 && height > 0)
        cv::runTables(MP_calcPowerCurveLUTImpl, nullptr, params, e);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(3, 4, 1), op);
}

// ---------------------------------------------------------------- photo reflector
struct ReflectorOp {
    Relief rel;
    float lx = 0, ly = 0, lz = 0.15f, ll = 0.15f;
    float kr = 0, kg = 0, kb = 0; // colour over its largest component
    float lr = 0, lg = 0, lb = 0;

    struct Row {};
    Row row(int) const { return {}; }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float L0 = lr * c.r + lg * c.g + lb * c.b;
        float Dx, Dy;
        rel.slope(x, y, L0, Dx, Dy);
        // Here the normal is (Dx, Dy, 0.125), and 0.015625 is the square of that z. Compared with
        // a z of 1, a given slope counts eight times as much.
        const float cs = (Dx * lx + Dy * ly + 0.125f * lz) / (std::sqrt(Dx * Dx + Dy * Dy + 0.015625f) * ll);
        // The high power narrows the highlight: a cosine of 1 gives about 5, and 0.9 about 2.15.
        // Without fabs a negative cosine would give NaN, as the exponent is not a whole number.
        const float f = std::pow(std::fabs(cs), 8.001f) * 5.0005f;
        // Scaling by the pixel's own luminance leaves black pixels black, and ll strengthens the
        // highlight as the light moves off centre.
        const float s = f * (L0 * 0.95f) * ll;
        return {c.r + s * kr, c.g + s * kg, c.b + s * kb};
    }
};

// ---------------------------------------------------------------- soft relief
struct SoftReliefOp {
    Relief rel;
    float lx = 0, ly = 0, lz = 0.1f, ll = 1.0f;
    float t = 0.0f;
    float kr = 0, kg = 0, kb = 0;
    float lr = 0, lg = 0, lb = 0;

    struct Row {};
    Row row(int) const { return {}; }

    float lum(MP_RGBf v) const { return lr * v.r + lg * v.g + lb * v.b; }
    // (v + k) / |v + k|, or the grey direction when that has no length.
    MP_RGBf direction(MP_RGBf v) const
    {
        const float a = v.r + kr, b = v.g + kg, c = v.b + kb;
        const float n2 = a * a + b * b + c * c;
        // Reached when v and the tone colour are both black, for example; the negated test catches
        // NaN as well. The constant is about 1 / sqrt(3), which gives the grey direction unit
        // length.
        if (!(n2 > 0.0f)) {
            constexpr float n = 0.57734996f;
            return {n, n, n};
        }
        const float inv = 1.0f / std::sqrt(n2);
        return {a * inv, b * inv, c * inv};
    }
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float L0 = lum(c);
        float Dx, Dy;
        // The plane was smoothed, L0 was not. In a row that no border cuts, the weights for +k and
        // -k cancel, so L0 drops out of Dx and the horizontal slope follows the smoothed plane
        // alone.
        rel.slope(x, y, L0, Dx, Dy);
        const double cd = (static_cast<double>(Dx) * lx + static_cast<double>(Dy) * ly + lz) /
                          (std::sqrt(static_cast<double>(Dx) * Dx + static_cast<double>(Dy) * Dy + 1.0) * ll);
        const float f = MP_SharedTable[cosIndex(static_cast<float>(cd))];
        const MP_RGBf p = {c.r * f, c.g * f, c.b * f};
        const float u = 1.0f - t;
        const MP_RGBf d1 = direction(p);
        // Scales d1 to carry t times the luminance of p, so the blend keeps nearly the same
        // brightness: t = 0.5, lum(p) = 0.4 and lum(d1) = 0.577 give s1 = 0.346, which adds 0.1997
        // to the 0.2 left from p. The 0.001 keeps a zero lum(d1) from dividing by 0.
        const float s1 = t * lum(p) / (lum(d1) + 0.001f);
        const MP_RGBf q = {p.r * u + d1.r * s1, p.g * u + d1.g * s1, p.b * u + d1.b * s1};
        // The second round takes a new direction from the toned q but blends it with p again, so
        // the share of p stays at 1 - t, and t = 0 returns the lit pixel.
        const MP_RGBf d2 = direction(q);
        const float s2 = t * lum(q) / (lum(d2) + 0.001f);
        return {MP_clampUnit(p.r * u + d2.r * s2), MP_clampUnit(p.g * u + d2.g * s2),
                MP_clampUnit(p.b * u + d2.b * s2)};
    }
};

} // namespace

// With weights adding up to 16384, white gives 65535 after the shift and 1.0 after the scaling,
// and the weighted sum stays below 2^30, so it fits an int. Smaller weight sums darken the plane
// slightly.
void MP_calcLuminanceFloatRows(TaskFuncParams t)
{
    const PlaneJob& pj = planeJob(t);
    const size_t w = static_cast<size_t>(pj.width);
    for (size_t y = static_cast<size_t>(t.w[MP_TW_BEGIN]); y < static_cast<size_t>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = pj.src + y * w * 3;
        float* d = pj.plane + y * w;
        for (size_t x = 0; x < w; ++x)
            d[x] = static_cast<float>((pj.wr * s[3 * x] + pj.wg * s[3 * x + 1] + pj.wb * s[3 * x + 2]) >> 14) *
                   mpf::kInv65535;
    }
}

void MP_calcPowerCurveLUT(TaskFuncParams t) { MP_calcPowerCurveLUTImpl(t); }

MP_Result MP_calcPixelLightTuner(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    return runLight<LightLook::Tuner>(width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelWaxPaint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                               int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    return runLight<LightLook::Wax>(width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelPlastics(int width, int height, const uint16_t* source, uint16_t* destination, int,
                               int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    return runLight<LightLook::Foil>(width, height, source, destination, dstBpp, params);
}

MP_Result MP_calcPixelAddReflector(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    ReflectorOp op;
    op.rel.r = reliefRadius(params->previewscalingfactor * 50.0f * params->unit_kernel_multiplier);
    op.lx = (params->p[0][0] - 0.5f) * 0.5f;
    op.ly = (params->p[0][1] - 0.5f) * 0.5f;
    op.lz = 0.15f;
    op.ll = std::sqrt(op.lx * op.lx + op.ly * op.ly + op.lz * op.lz);
    const float kr = params->p[1][2], kg = params->p[1][3], kb = params->p[1][4];
    // The added 0.001 allows for a black colour, which becomes (0, 0, 0) and adds no highlight;
    // white comes to 1 / 1.001 per component.
    const float km = std::fmax(std::fmax(kr, kg), kb) + 0.001f;
    op.kr = kr / km;
    op.kg = kg / km;
    op.kb = kb / km;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.rel.plane = luminanceFloatPlane(width, height, source, params);
    if (!op.rel.plane)
        return MP_OUTOFMEMORY;
    op.rel.width = width;
    op.rel.height = height;
    op.rel.pano = MP_UI_GetPanoramaMode() == 1;
    op.rel.scale = 1.0f;
    fillWidths(op.rel.r, *params, op.rel.widths);
    fillAxisWeights(op.rel.r, Weights::Gauss);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(2, 3, 1), op);
}

MP_Result MP_calcPixelSoftRelief(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    SoftReliefOp op;
    op.rel.r = reliefRadius(params->p[0][0] * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier);
    const float e = params->p[1][0] * 1.5f + 0.001f;
    const float g = params->p[2][0] * 0.05f + 0.001f;
    op.t = params->p[3][0];
    op.lx = (params->p[4][0] - 0.5f) * 0.95f;
    op.ly = (params->p[4][1] - 0.5f) * 0.95f;
    op.lz = 0.1f;
    op.ll = std::sqrt(op.lx * op.lx + op.ly * op.ly + op.lz * op.lz);
    op.kr = params->p[5][2];
    op.kg = params->p[5][3];
    op.kb = params->p[5][4];
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;

    const uint64_t pixels = static_cast<uint64_t>(width > 0 ? width : 0) * static_cast<uint64_t>(height > 0 ? height : 0);
    auto* plane = static_cast<float*>(MP_UI_GetTempBuffer((pixels ? pixels : 1) * sizeof(float)));
    if (!plane)
        return MP_OUTOFMEMORY;
    // Only half is owned by this function. The plane comes from the scratch buffer and is not
    // freed here, so a failure at this point can return directly.
    auto* half = static_cast<int16_t*>(std::malloc((pixels ? pixels : 1) * sizeof(int16_t)));
    if (!half)
        return MP_OUTOFMEMORY;
    if (pixels) {
        PlaneJob pj;
        pj.src = source;
        pj.half = half;
        pj.plane = plane;
        pj.width = width;
        pj.wr = weight14(params->lumr);
        pj.wg = weight14(params->lumg);
        pj.wb = weight14(params->lumb);
        runPlanePass(MP_calcLuminanceHalfPlaneRows, pj, width, height, params);
        // Two box passes over the whole picture, wrapping at all four edges; the
        // radius follows the picture size. Without memory the plane stays unsmoothed.
        static thread_local MP_Params smooth;
        // The record is static and keeps its contents between runs on the same thread, so old
        // settings are cleared before the blur reads it.
        std::memset(&smooth, 0, sizeof(smooth));
        const float side = static_cast<float>(width > height ? width : height);
        // A smoothing row from a file (or NaN) is held to the picture size before the
        // conversion; the blur bounds its radius to the width anyway.
        float reachHalf = side * g * 0.5f;
        reachHalf = !(reachHalf > 0.0f) ? 0.0f : (reachHalf > side ? side : reachHalf);
        // Truncating before doubling makes this an even whole number: side = 2500 with g = 0.026
        // gives 32.5, then 32, then 64.
        smooth.p[0][0] = static_cast<float>(2 * static_cast<int>(reachHalf));
        smooth.p[1][0] = 2.0f;
        MP_calcBoxBlur16sWrap(width, height, half, half, 2, 2, &smooth);
        runPlanePass(MP_calcPlane16sToFloatRows, pj, width, height, params);
    }
    op.rel.plane = plane;
    op.rel.width = width;
    op.rel.height = height;
    op.rel.pano = MP_UI_GetPanoramaMode() == 1;
    op.rel.scale = 40.0f;
    fillWidths(op.rel.r, *params, op.rel.widths);
    fillAxisWeights(op.rel.r, Weights::Inverse);
    if (pixels)
        cv::runTables(MP_calcPowerCurveLUTImpl, nullptr, params, e);
    const MP_Result r =
        mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(6, 7, 1), op);
    std::free(half);
    return r;
}
