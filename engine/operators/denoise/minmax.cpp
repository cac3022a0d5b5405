// Min-max denoise: where the luminance range of a pixel's 3 x 3 block is small, its
// colour is scaled toward the block's mean luminance; at edges it keeps its colour.
// The iterative denoise runs one variance pass and then min-max passes of falling
// strength, and blends the result over the source.

#include "engine/operators/denoise/mp_denoise.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/prep/prep_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Applies one pixel rule in two fronts: a factor g taken from the 3 x 3 luminance block multiplies
// all three channels, and the mask curve sets how much of the change shows. A pass fills the
// luminance plane from its input, packs the strength into a MinMaxOp and runs a row worker into a
// second buffer. The single denoise does this once; the iterative one repeats it and blends at the
// end. Both hold MP_EngineLock, since they share MP_GradationTable.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline int clampRow(int y, int h) { return y < 0 ? 0 : (y >= h ? h - 1 : y); }

struct MinMaxOp {
    const uint16_t* plane = nullptr;
    bool panorama = false;
    // Sets the gain on the block's range, 1 + 10 x (1 - s^4): about 10.4 at s = 0.5 and 1.4 at s =
    // 0.99, so a stronger setting needs a wider range before a pixel counts as an edge.
    float s4 = 0.0f;  // s^4
    float s14 = 0.0f; // s^(1/4)
};

MinMaxOp minMaxOp(float s, const uint16_t* plane)
{
    MinMaxOp op;
    op.plane = plane;
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    op.s4 = ((s * s) * s) * s;
    op.s14 = std::pow(s, 0.25f);
    return op;
}

// The factor g of pixel (x, y), or 1 where the block is flat or the centre black.
inline float minMaxFactor(const MinMaxOp& op, int w, int h, int x, int y, int L0)
{
    const uint16_t* rows[3] = {op.plane + static_cast<size_t>(clampRow(y - 1, h)) * w,
                               op.plane + static_cast<size_t>(y) * w,
                               op.plane + static_cast<size_t>(clampRow(y + 1, h)) * w};
    int xl = x - 1, xr = x + 1;
    // At a border the edge column stands in for the missing one, or the opposite edge in panorama
    // mode. Nine samples are thus summed at corners too, which the fixed 0.111111 below relies on.
    if (xl < 0)
        xl = op.panorama ? w - 1 : 0;
    if (xr >= w)
        xr = op.panorama ? 0 : w - 1;
    int lo = 65535, hi = 0, sum = 0;
    for (const uint16_t* r : rows)
        for (int xx : {xl, x, xr}) {
            const int v = r[xx];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
    // The values are integers, so a range under 1 means nine equal samples. A centre of 0 leaves
    // here because q would divide by 0.001 alone and become huge.
    if (L0 == 0 || hi - lo < 1)
        return 1.0f;
    // f grows with the range, and at 1 the mean no longer counts. With s4 = 0.5 the gain is 6, so
    // a range of 6554 gives f = 0.6.
    float f = static_cast<float>(hi - lo) * mpf::kInv65535 * (1.0f + 10.0f * (1.0f - op.s4));
    f = f < 1.0f ? f : 1.0f;
    // q is the block mean over the centre. Mean 20000 and L0 25000 give 0.8; with f = 0.6 the
    // inner term is 0.6 + 0.8 x 0.4 = 0.92, and s14 = 0.958 turns it into g = 0.923.
    const float q = static_cast<float>(sum) * 0.111111f / (static_cast<float>(L0) + 0.001f);
    return (f + q * (1.0f - f)) * op.s14 + (1.0f - op.s14);
}

void MP_calcDeNoiseMinMaxRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MinMaxOp& op = *static_cast<const MinMaxOp*>(j.op);
    const int w = j.width, h = j.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const int L0 = op.plane[static_cast<size_t>(y) * w + x];
            const float g = minMaxFactor(op, w, h, x, y, L0);
            const float v = MP_GradationTable[L0];
            for (int k = 0; k < 3; ++k) {
                const float c = static_cast<float>(s[3 * x + k]);
                const float o = v * (g * c) + (1.0f - v) * c;
                d[3 * x + k] = static_cast<uint16_t>(o >= 65535.0f ? 65535 : (o > 0.0f ? static_cast<int>(o) : 0));
            }
        }
    }
}

void MP_calcDeNoiseMinMaxLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MinMaxOp& op = *static_cast<const MinMaxOp*>(j.op);
    const mpf::Layer layer = j.layer;
    const int w = j.width, h = j.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c0 = mpf::unitPixel(s + 3 * x);
            float wgt = 1.0f;
            if (layer.geometry) {
                wgt = MP_calcGeometryMethodOpacity(x, y, w, h, layer.geometryRow, j.params);
                // Outside the selection the pixel is still written, since out is a separate buffer
                // that is copied whole to the destination.
                if (!(wgt > 0.0f)) {
                    mpf::store(d + 3 * x, c0);
                    continue;
                }
            }
            const int L0 = op.plane[static_cast<size_t>(y) * w + x];
            const float g = minMaxFactor(op, w, h, x, y, L0);
            const float v = MP_GradationTable[L0];
            const float v1 = 1.0f - v;
            const MP_RGBf o = {v * (g * c0.r) + v1 * c0.r, v * (g * c0.g) + v1 * c0.g, v * (g * c0.b) + v1 * c0.b};
            mpf::blendStore(d + 3 * x, c0, o, layer, wgt);
        }
    }
}

} // namespace

MP_Result MP_calcPixelDeNoiseMinMax(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                    int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The fourth root lifts low slider values: 0.0625 gives 0.5 x 0.99 = 0.495. The 0.99 keeps s
    // below 1, so the range gain stays above 1.
    const float s = std::pow(unitRow(params->p[0][0]), 0.25f) * 0.99f;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* block = static_cast<uint16_t*>(MP_UI_GetTempBuffer(prep::pictureBytes(width, height, 8)));
    if (!block)
        return MP_OUTOFMEMORY;
    uint16_t* plane = block + pixels * 3;
    MP_calcGeometryPrepare(width, height, 3, params);
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = block;
    job.plane = plane;
    job.params = params;
    mpf::fillLuminancePlane(job);
    mpf::fillSplineTable(params, 1, MP_GradationTable);
    const MinMaxOp op = minMaxOp(s, plane);
    job.op = &op;
    job.layer = mpf::readLayer(*params, 2, 3);
    mpf::PassOptions options;
    options.progressEvery = 8;
    mpf::runRowPass(job.layer.layered() ? MP_calcDeNoiseMinMaxLayerRows : MP_calcDeNoiseMinMaxRows, job, options);
    std::memcpy(destination, block, pixels * static_cast<size_t>(dstBpp));
    return MP_SUCCESS;
}

MP_Result MP_calcPixelDeNoiseIterative(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                       int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The pass count comes from a 0..1 row: bounded, so a row from a file cannot make
    // the passes run without end.
    const int n = std::max(1, static_cast<int>(unitRow(params->p[1][0]) * 9.0f + 1.0f));
    const float s0 = unitRow(params->p[2][0]) * 0.99f;

    // The variance pass: its own "Schaerfe" and mask curve, no blend, no selection.
    MP_Params q = *params;
    // The variance front reads its sharpness from row 1 and its curve from row 2, so rows 2 and 3
    // move there in the copy; row 0 stays and sets the radius.
    q.p[1][0] = params->p[2][0];
    std::memcpy(q.p[2], params->p[3], sizeof(q.p[2]));
    q.p[3][0] = 0.0f;
    q.p[3][1] = 100.0f;
    std::memset(q.p[4], 0, sizeof(q.p[4]));

    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Fourteen bytes a pixel hold pictures a and b at six each and the plane at two. The block is
    // separate from the temp buffer, which the variance front requests for itself.
    const uint64_t bytes = prep::pictureBytes(width, height, 14);
    auto* block = bytes <= SIZE_MAX / 2 ? static_cast<uint16_t*>(std::malloc(bytes)) : nullptr;
    if (!block)
        return MP_OUTOFMEMORY;
    uint16_t* a = block;
    uint16_t* b = block + pixels * 3;
    uint16_t* plane = block + pixels * 6;

    const float offset = g_ProgressOffset, span = g_ProgressSpan;
    // The variance pass reports in the first half of the span and the min-max passes in the
    // second. Both globals are put back on each way out from here.
    g_ProgressSpan = span * 0.5f;
    if (MP_calcPixelDeNoiseVariance(width, height, source, a, 6, 6, &q) != MP_SUCCESS) {
        g_ProgressOffset = offset;
        g_ProgressSpan = span;
        std::free(block);
        return MP_OUTOFMEMORY;
    }
    const float half = span * 0.5f;
    const float passOffset = offset + half;
    g_ProgressOffset = passOffset;

    MP_calcGeometryPrepare(width, height, 5, params);
    mpf::fillSplineTable(params, 3, MP_GradationTable);
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = a;
    job.base = a;
    job.out = b;
    job.plane = plane;
    job.params = params;
    mpf::PassOptions quiet;
    quiet.progressEvery = 0;
    for (int k = 0; k < n; ++k) {
        // The copy back into a at the end of each pass changes the luminance, so the plane is
        // filled anew.
        mpf::fillLuminancePlane(job);
        // Falls in even steps and stops short of 0: s0 = 0.9 with n = 3 gives 0.9, 0.6 and 0.3.
        const float sk = s0 - s0 * static_cast<float>(k) / static_cast<float>(n);
        const MinMaxOp op = minMaxOp(sk, plane);
        job.op = &op;
        mpf::runRowPass(MP_calcDeNoiseMinMaxRows, job, quiet);
        // Brings the result back to a, so src and out keep their roles and a holds the final
        // picture for any n.
        std::memcpy(a, b, pixels * 6);
        MP_ProgressReport(g_ProgressId, passOffset + half * static_cast<float>(k + 1) / static_cast<float>(n));
    }

    mpf::FrameJob blend;
    blend.width = width;
    blend.height = height;
    blend.src = source;
    blend.base = source;
    blend.effect = a;
    blend.out = destination;
    blend.params = params;
    blend.layer = mpf::readLayer(*params, 4, 5);
    mpf::runFinalBlend(blend, true, quiet);
    (void)dstBpp;
    g_ProgressOffset = offset;
    g_ProgressSpan = span;
    std::free(block);
    return MP_SUCCESS;
}
