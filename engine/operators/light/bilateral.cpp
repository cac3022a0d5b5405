// The bilateral smoothing operators (channel, edge-preserving and colour-keyed
// smoothing) and the two glows that sample the same window (veiling glare and
// image bloom). Every neighbour counts with a Gaussian of its offset; the smoothing
// and the glare also with a reciprocal of its luminance difference to the pixel.
// The workers read neighbours of the source, so they write the engine scratch
// picture, which is copied to the destination at the end: in place is safe.

#include "engine/operators/light/light_fronts.h"
#include "engine/operators/light/light_internal.h"
#include "engine/operators/mp_color_contrast.h"

#include <cmath>
#include <memory>
#include <new>

namespace mplight {
namespace {

// Centre key of a pixel: trunc(65535 * luminance), in floating point.
inline int centreKey(const MP_Params& p, MP_RGBf c) { return tableIndex(p.lumr * c.r + p.lumg * c.g + p.lumb * c.b); }

// Weighted sums of one window: range weight table[|L0 - L1|] times spatial weight.
struct RangeSums {
    // t is the total weight; r, g and b are weighted sums still on the 16-bit scale. p is filled
    // just in the WithP version and otherwise stays 0.
    float t = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f, p = 0.0f;
};

// Walks the window once and gathers everything the smoothing operators need. The sums are not
// divided here, so the caller must decide what a total weight of 0 means.
template <bool WithP>
inline RangeSums rangeSums(const Window& W, const uint16_t* src, const LumFixed& lf, int key, const float* range,
                           const float* power, int x, int y)
{
    RangeSums s;
    const size_t w = static_cast<size_t>(W.width);
    forWindow(W, x, y, [&](int row, int col, float k) {
        const uint16_t* sp = src + (static_cast<size_t>(row) * w + static_cast<size_t>(col)) * 3;
        // The centre key comes from floating point and the neighbour's from LumFixed, so the
        // difference is capped to stay inside the 65536 table entries.
        const int d = std::min(65535, std::abs(key - lf.of(sp)));
        const float wt = range[d] * k;
        s.t += wt;
        s.r += static_cast<float>(sp[0]) * wt;
        s.g += static_cast<float>(sp[1]) * wt;
        s.b += static_cast<float>(sp[2]) * wt;
        // Decided at compile time, so callers without the edge factor can pass a null power table.
        if constexpr (WithP)
            s.p += power[d] * wt;
    });
    return s;
}

// Takes the reciprocal of the weight, so that one division serves three channels, and returns the
// mean on the 0..1 scale.
inline float meanOf(float sum, float invT) { return invT * sum * kInv65535; }

// What the window operators share. The pointers are borrowed, so window, source and parameters
// must outlive the row pass. The LumFixed built from empty parameters is a mere placeholder until
// initBase replaces it.
struct Base {
    struct Row {};
    Row row(int) const { return {}; }
    const Window* W = nullptr;
    const uint16_t* src = nullptr;
    const MP_Params* params = nullptr;
    LumFixed lf{MP_Params{}};
};

// Mixes the range-weighted mean into each channel by its own strength: k = 0 leaves a channel as
// it is, k = 1 replaces it by the mean.
struct ChannelSmoothOp : Base {
    float k[3] = {};
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const RangeSums s =
            rangeSums<false>(*W, src, lf, centreKey(*params, c), MP_SharedTable2, nullptr, x, y);
        // An empty window takes the mean as 0.
        const float inv = s.t > 0.0f ? 1.0f / s.t : 0.0f;
        const float m[3] = {meanOf(s.r, inv), meanOf(s.g, inv), meanOf(s.b, inv)};
        return {m[0] * k[0] + c.r * (1.0f - k[0]), m[1] * k[1] + c.g * (1.0f - k[1]),
                m[2] * k[2] + c.b * (1.0f - k[2])};
    }
};

// ImageSmooth and ColorSmooth: the mean mixed in less where the neighbourhood
// differs from the pixel (edge factor P / T), then through the mask or the closeness.
template <bool Colour>
struct EdgeSmoothOp : Base {
    float q[3] = {}; // ColorSmooth: the chosen colour direction
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const int key = centreKey(*params, c);
        const RangeSums s = rangeSums<true>(*W, src, lf, key, MP_SharedTable2, MP_SharedTable, x, y);
        if (!(s.t > 0.0f))
            return c; // no sample: the pixel stays as it is
        const float inv = 1.0f / s.t;
        // Weighted average of the power table over the window's luminance differences. A t of 0.25
        // takes three quarters of the mean and one quarter of the pixel.
        const float t = s.p / s.t;
        const float e[3] = {meanOf(s.r, inv) * (1.0f - t) + c.r * t, meanOf(s.g, inv) * (1.0f - t) + c.g * t,
                            meanOf(s.b, inv) * (1.0f - t) + c.b * t};
        float m;
        if constexpr (Colour) {
            // Direction of the window's colour. Dividing by the length cancels the total weight,
            // so the raw sums will do. The 0.001 keeps the length above 0 for a black window.
            float u[3] = {s.r + 0.001f, s.g + 0.001f, s.b + 0.001f};
            const float len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            for (float& v : u)
                v /= len;
            // Average difference between the two unit vectors; equal directions give 0 and so look
            // up the last table entry.
            const float dist = (std::fabs(q[0] - u[0]) + std::fabs(q[1] - u[1]) + std::fabs(q[2] - u[2])) * 0.33333f;
            m = MP_GradationTable[tableIndex(1.0f - dist)];
        } else {
            // Without a chosen colour the mask follows the pixel's own luminance.
            m = MP_GradationTable[key];
        }
        return {e[0] * m + c.r * (1.0f - m), e[1] * m + c.g * (1.0f - m), e[2] * m + c.b * (1.0f - m)};
    }
};

struct VeilingGlareOp : Base {
    float k = 0.0f;
    // Pushes the pixel away from the mean of its surroundings, which raises local contrast, then
    // limits the change by the luminance mask.
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const int key = centreKey(*params, c);
        const RangeSums s = rangeSums<false>(*W, src, lf, key, MP_SharedTable2, nullptr, x, y);
        const float cc[3] = {c.r, c.g, c.b};
        // An empty window has the pixel itself as its mean (no push).
        const float mean[3] = {s.t > 0.0f ? s.r / s.t / 65535.0f : c.r, s.t > 0.0f ? s.g / s.t / 65535.0f : c.g,
                               s.t > 0.0f ? s.b / s.t / 65535.0f : c.b};
        const float m = MP_GradationTable[key];
        float out[3];
        for (int i = 0; i < 3; ++i) {
            // Size of the push, looked up from the distance between mean and pixel; its direction
            // is chosen on the next line.
            const float q = MP_SharedTable[tableIndex(std::fabs(mean[i] - cc[i]))];
            // With a pixel of 0.4, a brighter mean and q = 0.1, e is 0.3; k = 0.5 then gives 0.35.
            // The clamp below is needed because the push can leave 0..1.
            const float e = mean[i] > cc[i] ? cc[i] - q : cc[i] + q;
            const float e2 = MP_clampUnit(k * e + (1.0f - k) * cc[i]);
            out[i] = e2 * m + cc[i] * (1.0f - m);
        }
        return {out[0], out[1], out[2]};
    }
};

struct ImageBloomOp : Base {
    // One luminance value per pixel, computed beforehand so that the window loop reads a single
    // number per sample instead of weighing three channels.
    const uint16_t* plane = nullptr;
    const uint16_t* weights = nullptr; // per-pixel luminance weights, or null
    float k = 0.0f;
    float tint[3] = {};
    // Spreads the surrounding luminance over the pixel, coloured partly by the pixel and partly by
    // the tint. Samples count by their offset alone, so light also crosses edges.
    MP_RGBf effect(const Row&, int x, int y, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        float l0;
        if (weights) {
            const uint16_t* cw = weights + (static_cast<size_t>(y) * W->width + x) * 3;
            // The division makes a stored weight of 32767 count as 1.
            l0 = (c.r * static_cast<float>(cw[0]) + c.g * static_cast<float>(cw[1]) + c.b * static_cast<float>(cw[2])) /
                 32767.0f;
        } else {
            l0 = params->lumr * c.r + params->lumg * c.g + params->lumb * c.b;
        }
        float sz = 0.0f, st = 0.0f;
        const size_t w = static_cast<size_t>(W->width);
        forWindow(*W, x, y, [&](int row, int col, float kw) {
            sz += static_cast<float>(plane[static_cast<size_t>(row) * w + static_cast<size_t>(col)]) * kw;
            st += kw;
        });
        // Mean luminance on the 0..1 scale; an empty window adds no glow.
        const float a = st > 0.0f ? sz / st / 65535.0f : 0.0f;
        const float sq = std::sqrt(l0);
        const float cc[3] = {c.r, c.g, c.b};
        const float m = MP_GradationTable[tableIndex(l0)];
        float out[3];
        for (int i = 0; i < 3; ++i) {
            // Splits the glow between neutral and the pixel's own colour by the root of its
            // luminance: l0 = 0.25 gives half of each, while a black pixel gets neutral glow. The
            // 0.001 avoids dividing by zero.
            const float b = a * ((1.0f - sq) + sq * cc[i] / (l0 + 0.001f));
            const float bt = b * tint[i];
            // Squaring holds weak glow back more than strong glow: 0.5 becomes 0.25, 0.1 becomes
            // 0.01.
            const float e = k * 1.7f * (bt * bt) + (1.0f - k) * cc[i];
            out[i] = e * m + cc[i] * (1.0f - m);
        }
        return {out[0], out[1], out[2]};
    }
};

// Must run before the rows do, since the operator has no window, source or luminance weights until
// then. The window is kept by address, not copied.
template <class Op>
void initBase(Op& op, const Window& W, const uint16_t* src, const MP_Params* params)
{
    op.W = &W;
    op.src = src;
    op.params = params;
    op.lf = LumFixed(*params);
}

// The common course of the scratch-writing window fronts: scratch request, geometry,
// spatial weights with 'scale', the operator's tables, rows, copy.
template <class Op, class Tables, class Make>
MP_Result runWindowFront(int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* params,
                         int comboRow, int geometryRow, bool gaussian2, Tables tables, Make make)
{
    // Held to the end, because the scratch picture and the lookup tables are shared.
    MP_EngineLock lock;
    // An empty picture or a missing buffer counts as nothing to do, not as an error.
    if (width <= 0 || height <= 0 || !src || !dst)
        return MP_SUCCESS;
    const mpf::Reach rc = mpf::reach(params->p[0][0], static_cast<float>(kMaxRadius), *params);
    auto* out = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixelsOf(width, height) * static_cast<uint64_t>(dstBpp)));
    if (!out)
        return MP_OUTOFMEMORY;
    if (!prepareGeometry(width, height, geometryRow, params))
        return MP_OUTOFMEMORY;
    Window W;
    setupWindow(W, *params, rc, width, height);
    const float vv = static_cast<float>(W.v * W.v);
    // gaussian2 halves the scale: v = 10 gives about 327.7 instead of 655.4.
    fillWindowWeights(W, gaussian2 ? 65535.0f / (2.0f * vv) : 65535.0f / vv);
    // Passed in as a callable so that the shared tables are filled under the lock and not already
    // by the calling front.
    tables();
    Op op;
    initBase(op, W, src, params);
    make(op);
    // The rows go to the scratch picture, so neighbours read from src are still the original ones
    // even when dst is the same picture.
    runPass(op, width, height, src, out, params, mpf::readLayer(*params, comboRow, geometryRow));
    copyPicture(dst, out, width, height, dstBpp);
    return MP_SUCCESS;
}

} // namespace
} // namespace mplight

using namespace mplight;

// Row 0 holds the radius, rows 1 to 3 the channel strengths. The power table is not needed, as
// this operator asks for no edge factor.
MP_Result MP_calcPixelChannelSmooth(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    return runWindowFront<ChannelSmoothOp>(
        width, height, source, destination, dstBpp, params, 4, 5, true,
        [] { fillCurve(MP_SharedTable2, Curve::Reciprocal, 0.05f); },
        [params](ChannelSmoothOp& op) {
            op.k[0] = params->p[1][0];
            op.k[1] = params->p[2][0];
            op.k[2] = params->p[3][0];
        });
}

namespace {
// Maps the slider 0..1 to 0.002..2, so the exponent stays above 0 at the lowest setting.
float sharpnessOf(const MP_Params& p) { return (p.p[1][0] * 0.999f + 0.001f) * 2.0f; }
} // namespace

// Fills three tables: the edge factor, the luminance mask from the spline in row 2, and the range
// weights. The operator needs no values of its own.
MP_Result MP_calcPixelImageSmooth(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    return runWindowFront<EdgeSmoothOp<false>>(
        width, height, source, destination, dstBpp, params, 3, 4, true,
        [params] {
            fillCurve(MP_SharedTable, Curve::Power, sharpnessOf(*params));
            mpf::fillSplineTable(params, 2, MP_GradationTable);
            fillCurve(MP_SharedTable2, Curve::Reciprocal, 0.05f);
        },
        [](EdgeSmoothOp<false>&) {});
}

MP_Result MP_calcPixelColorSmooth(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    return runWindowFront<EdgeSmoothOp<true>>(
        width, height, source, destination, dstBpp, params, 3, 4, true,
        [params] {
            fillCurve(MP_SharedTable, Curve::Power, sharpnessOf(*params));
            // The gradation table holds the closeness curve here, not a luminance mask, so row 2
            // is free to carry the chosen colour.
            fillCurve(MP_GradationTable, Curve::Power, 24.0f);
            fillCurve(MP_SharedTable2, Curve::Reciprocal, 0.05f);
        },
        [params](EdgeSmoothOp<true>& op) {
            // The same 0.001 as in the operator, so a black choice and a black window both point
            // along the grey direction, about (0.577, 0.577, 0.577).
            float q[3] = {params->p[2][2] + 0.001f, params->p[2][3] + 0.001f, params->p[2][4] + 0.001f};
            const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
            for (int i = 0; i < 3; ++i)
                op.q[i] = len > 0.0f ? q[i] / len : 0.0f;
        });
}

MP_Result MP_calcPixelVeilingGlare(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                   int dstBpp, MP_Params* params)
{
    // Used twice: as the mixing strength and, below, to lower the exponent of the push from 1 to
    // 0.5 as k goes from 0 to 1.
    const float k = params->p[1][0];
    return runWindowFront<VeilingGlareOp>(
        width, height, source, destination, dstBpp, params, 3, 4, true,
        [params, k] {
            fillCurve(MP_SharedTable, Curve::Power, 1.0f - k / 2.0f);
            mpf::fillSplineTable(params, 2, MP_GradationTable);
            fillCurve(MP_SharedTable2, Curve::Reciprocal, 0.01f);
        },
        [k](VeilingGlareOp& op) { op.k = k; });
}

// Follows the same course as runWindowFront but has its own body, because it also needs a
// luminance plane and, on request, luminance weights per pixel.
MP_Result MP_calcPixelImageBloom(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0 || !source || !destination)
        return MP_SUCCESS;
    const size_t pixels = pixelsOf(width, height);
    const mpf::Reach rc = mpf::reach(params->p[0][0], static_cast<float>(kMaxRadius), *params);
    // The two extra bytes per pixel hold the luminance plane behind the output picture. For 1000
    // pixels at 6 bytes, 8000 bytes are requested and the plane starts at byte 6000.
    auto* out = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * static_cast<uint64_t>(dstBpp + 2)));
    Buffer<uint16_t> weights = allocate<uint16_t>(pixels * 3);
    if (!out || !weights)
        return MP_OUTOFMEMORY;
    uint16_t* plane = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(out) + pixels * dstBpp);
    const bool perPixel = MP_UI_GetLuminancePerPixel() > 0;
    // Has to come before the luminance plane is filled, since both the plane and the operator read
    // these weights.
    if (perPixel)
        MP_calcColorContrastPrePass(params->p[0][0], source, weights.get(), width, height, srcBpp, dstBpp);
    if (!prepareGeometry(width, height, 5, params))
        return MP_OUTOFMEMORY;
    Window W;
    setupWindow(W, *params, rc, width, height);
    fillWindowWeights(W, 65535.0f / static_cast<float>(W.v * W.v));
    mpf::fillSplineTable(params, 3, MP_GradationTable);
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.src = source;
        job.plane = plane;
        job.lumWeights = perPixel ? weights.get() : nullptr;
        job.params = params;
        // The whole plane must be ready before the row pass, as a window also reads entries of
        // rows that lie further down.
        mpf::fillLuminancePlane(job);
    }
    // Maps the slider to 1000..16500 kelvin.
    const float kelvin = params->p[2][0] * 15500.0f + 1000.0f;
    float t[3];
    GetRGBFromTemperatur(kelvin, &t[0], &t[1], &t[2]);
    const float u = (t[0] + t[1] + t[2]) * 0.33333f + 1.0f;
    ImageBloomOp op;
    initBase(op, W, source, params);
    op.plane = plane;
    op.weights = perPixel ? weights.get() : nullptr;
    op.k = params->p[1][0] * 0.5f;
    // Mirrors the temperature colour around its mean, so the tint averages about 1 and a strong
    // channel gets a weak factor: (1, 0.8, 0.6) has u = 1.8 and gives (0.8, 1, 1.2).
    for (int i = 0; i < 3; ++i)
        op.tint[i] = u - t[i];
    runPass(op, width, height, source, out, params, mpf::readLayer(*params, 4, 5));
    copyPicture(destination, out, width, height, dstBpp);
    return MP_SUCCESS;
}
