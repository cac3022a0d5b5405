// Erosion, dilation and Doppler: each pixel becomes a weighted mean of the
// neighbours whose luminance is below (erosion), above (dilation) or different from
// (Doppler, weighted by the difference) its own, mixed back by the mask curve.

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

// Runs one neighbourhood mean with three tests picked at compile time. Each task builds a distance
// table, morphPixel compares the plane's luminances with the pixel's own and averages the
// neighbours that pass, and the mask curve mixes that mean with the old colour. Erosion and
// dilation repeat a window of radius 1, refilling the plane before each pass, and blend once at
// the end. Doppler makes one pass over a window of adjustable radius and, when layered, blends in
// its row worker.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

enum class Test { Below, Above, Differs };

constexpr int kMaxReach = 20; // the weight table of a task holds 41 x 41 offsets

// q serves erosion and dilation, v and u serve Doppler. r must not exceed kMaxReach, which sizes
// the tasks' stack tables; qualityCount keeps it at 10 or less.
struct MorphOp {
    const uint16_t* plane = nullptr;
    int r = 1;
    bool panorama = false;
    bool doppler = false;
    float q = 0.0f;      // erosion and dilation
    float v = 0.0f;      // Doppler
    float u = 1.0f;      // Doppler
    float lumr = 0, lumg = 0, lumb = 0;
};

// The weights of every offset of the window, each times 1/65535.
void fillWeights(const MorphOp& op, float* table)
{
    const int r = op.r, side = 2 * r + 1;
    // A larger q narrows the window. At r = 1 and q = 0 a side neighbour weighs exp(-0.5) = 0.61
    // and a corner 0.37; at q = 0.98 they drop to 0.23 and 0.05.
    const float ce = (2.0f * op.q + 1.0f) / static_cast<float>(2 * r * r);
    const float cd = 1.0f / (op.u * op.u);
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const float d = static_cast<float>(dx * dx + dy * dy);
            // For Doppler v runs from a flat window at 0 to a pure Gaussian at 1, and u is the
            // distance at which that Gaussian falls to 1/e.
            const float w = op.doppler ? op.v * std::exp(-d * cd) + (1.0f - op.v) : std::exp(-d * ce);
            table[(dy + r) * side + (dx + r)] = w * mpf::kInv65535;
        }
}

// The mixed colour of pixel (x, y) of the input picture on the 0..1 scale.
template <Test T>
inline MP_RGBf morphPixel(const MorphOp& op, const float* table, const uint16_t* in, int w, int h, int x, int y)
{
    const int r = op.r, side = 2 * r + 1;
    const MP_RGBf c = mpf::unitPixel(in + (static_cast<size_t>(y) * w + x) * 3);
    const float ff = 65535.0f * (op.lumr * c.r + op.lumg * c.g + op.lumb * c.b);
    const int F = !(ff > 0.0f) ? 0 : (ff >= 65535.0f ? 65535 : static_cast<int>(ff));
    float E = 0.0f, S[3] = {0.0f, 0.0f, 0.0f};
    // Rows beyond the picture are dropped and the mean is taken over what remains; columns are
    // dropped likewise, or wrap in panorama mode.
    const int y0 = std::max(0, y - r), y1 = std::min(h - 1, y + r);
    for (int yy = y0; yy <= y1; ++yy) {
        const uint16_t* prow = op.plane + static_cast<size_t>(yy) * w;
        const uint16_t* crow = in + static_cast<size_t>(yy) * w * 3;
        // Points at the middle of the table row, so negative dx is valid. For r = 1 and yy = y - 1
        // it is table + 1, and dx = -1 reads entry 0.
        const float* wrow = table + (yy - y + r) * side + r;
        const int dx0 = op.panorama ? -r : std::max(-r, -x);
        const int dx1 = op.panorama ? r : std::min(r, w - 1 - x);
        for (int dx = dx0; dx <= dx1; ++dx) {
            const int xx = op.panorama ? mpf::wrapColumn(x + dx, w) : x + dx;
            const int L = prow[xx];
            float a;
            if constexpr (T == Test::Below) {
                if (!(L < F))
                    continue;
                a = wrow[dx];
            } else if constexpr (T == Test::Above) {
                if (!(L > F))
                    continue;
                a = wrow[dx];
            } else {
                if (L == F)
                    continue;
                // The weight already carries 1/65535, so the difference enters on the 0..1 scale
                // and larger differences pull harder.
                a = static_cast<float>(L > F ? L - F : F - L) * wrow[dx];
            }
            const uint16_t* n = crow + 3 * xx;
            E += a;
            S[0] += a * static_cast<float>(n[0]);
            S[1] += a * static_cast<float>(n[1]);
            S[2] += a * static_cast<float>(n[2]);
        }
    }
    MP_RGBf M = c;
    // When no neighbour passes the test, as in an even area, the pixel keeps its colour and a
    // division by zero is avoided.
    if (E > 0.0f) {
        // E takes out the weight total and 65535 brings the channels to 0..1: red 20000 at weight
        // 0.6 and 30000 at 0.4 average to 24000, or 0.366.
        const float den = 65535.0f * E;
        M = {S[0] / den, S[1] / den, S[2] / den};
    }
    const float k = MP_GradationTable[F];
    const float k1 = 1.0f - k;
    return {k * M.r + k1 * c.r, k * M.g + k1 * c.g, k * M.b + k1 * c.b};
}

// Neighbours come from j.src, so j.out must be another buffer. Each task builds its own table on
// its stack, so the tasks share no weights.
template <Test T>
void morphRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MorphOp& op = *static_cast<const MorphOp*>(j.op);
    float table[(2 * kMaxReach + 1) * (2 * kMaxReach + 1)];
    fillWeights(op, table);
    const int w = j.width, h = j.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf o = morphPixel<T>(op, table, j.src, w, h, x, y);
            mpf::store(d + 3 * x, {MP_clampUnit(o.r), MP_clampUnit(o.g), MP_clampUnit(o.b)});
        }
    }
}

// The Doppler worker for a layered run. A pixel whose geometry opacity is not above 0 skips the
// costly window and is copied through, since out still needs its value.
void MP_calcDopplerLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const MorphOp& op = *static_cast<const MorphOp*>(j.op);
    const mpf::Layer layer = j.layer;
    float table[(2 * kMaxReach + 1) * (2 * kMaxReach + 1)];
    fillWeights(op, table);
    const int w = j.width, h = j.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c0 = mpf::unitPixel(s + 3 * x);
            float g = 1.0f;
            if (layer.geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, h, layer.geometryRow, j.params);
                if (!(g > 0.0f)) {
                    mpf::store(d + 3 * x, c0);
                    continue;
                }
            }
            mpf::blendStore(d + 3 * x, c0, morphPixel<Test::Differs>(op, table, j.src, w, h, x, y), layer, g);
        }
    }
}

MorphOp baseOp(const MP_Params& p)
{
    MorphOp op;
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    op.lumr = p.lumr;
    op.lumg = p.lumg;
    op.lumb = p.lumb;
    return op;
}

// Gives 1 to 10: 0.5 becomes 5.51 and then 5. The extra 0.01 keeps a product just under a whole
// number from losing a step.
int qualityCount(const MP_Params& p) { return static_cast<int>(unitRow(p.p[0][0]) * 9.0f + 1.01f); }

// Here the quality is a number of passes. Each one works on the former result, so with radius 1
// the reach grows by a pixel a pass, up to 10.
MP_Result erodeOrDilate(int width, int height, const uint16_t* source, uint16_t* destination, MP_Params* params,
                        MP_TaskFunc worker)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const int n = qualityCount(*params);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const uint64_t planeBytes = prep::pictureBytes(width, height, 2);
    const uint64_t pictureBytes = prep::pictureBytes(width, height, 6);
    auto* plane = planeBytes <= SIZE_MAX / 2 ? static_cast<uint16_t*>(std::malloc(planeBytes)) : nullptr;
    auto* scratch = plane ? static_cast<uint16_t*>(MP_UI_GetTempBuffer(pictureBytes)) : nullptr;
    // Each buffer is requested only when the one before succeeded, so testing work covers all
    // three; free accepts a null plane.
    auto* work = scratch && pictureBytes <= SIZE_MAX / 2 ? static_cast<uint16_t*>(std::malloc(pictureBytes)) : nullptr;
    if (!work) {
        std::free(plane);
        return MP_OUTOFMEMORY;
    }
    MP_calcGeometryPrepare(width, height, 4, params);
    mpf::fillSplineTable(params, 2, MP_GradationTable);
    std::memcpy(work, source, pixels * 6);
    MorphOp op = baseOp(*params);
    op.r = 1;
    op.q = unitRow(params->p[1][0]) * 0.98f;
    op.plane = plane;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = work;
    job.base = work;
    job.out = scratch;
    job.plane = plane;
    job.params = params;
    job.op = &op;
    mpf::PassOptions quiet;
    quiet.progressEvery = 0;
    for (int i = 1; i <= n; ++i) {
        // Each pass compares against the luminance of its own input, so the plane follows work.
        mpf::fillLuminancePlane(job);
        mpf::runRowPass(worker, job, quiet);
        // The last result stays in scratch, where the blend reads it.
        if (i < n)
            std::memcpy(work, scratch, pixels * 6);
        MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(i) / static_cast<float>(n));
    }
    mpf::FrameJob blend;
    blend.width = width;
    blend.height = height;
    blend.src = source;
    blend.base = source;
    blend.effect = scratch;
    blend.out = destination;
    blend.params = params;
    blend.layer = mpf::readLayer(*params, 3, 4);
    // The passes ignore the layer; it is applied once here, over the source.
    mpf::runFinalBlend(blend, false, quiet);
    std::free(work);
    std::free(plane);
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelErode(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                            MP_Params* params)
{
    return erodeOrDilate(width, height, source, destination, params, morphRows<Test::Below>);
}

MP_Result MP_calcPixelDilate(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                             MP_Params* params)
{
    return erodeOrDilate(width, height, source, destination, params, morphRows<Test::Above>);
}

MP_Result MP_calcPixelDoppler(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                              MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const int n = qualityCount(*params);
    const float b = unitRow(params->p[1][0]);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    const uint64_t planeBytes = prep::pictureBytes(width, height, 2);
    auto* plane = planeBytes <= SIZE_MAX / 2 ? static_cast<uint16_t*>(std::malloc(planeBytes)) : nullptr;
    auto* scratch = plane ? static_cast<uint16_t*>(MP_UI_GetTempBuffer(prep::pictureBytes(width, height, 6))) : nullptr;
    if (!scratch) {
        std::free(plane);
        return MP_OUTOFMEMORY;
    }
    MP_calcGeometryPrepare(width, height, 4, params);
    MorphOp op = baseOp(*params);
    op.doppler = true;
    // Doppler uses the quality as the window radius, not as a pass count: n = 10 gives 21 x 21
    // offsets in one pass.
    op.r = n;
    op.v = std::pow(b, 0.75f);
    // u lies between n / 2 and n, so fillWeights never divides by 0: n = 4 with b = 0.5 gives 3.
    op.u = static_cast<float>(n) * (0.5f + 0.5f * b);
    op.plane = plane;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = scratch;
    job.plane = plane;
    job.params = params;
    mpf::fillLuminancePlane(job);
    mpf::fillSplineTable(params, 2, MP_GradationTable);
    job.op = &op;
    job.layer = mpf::readLayer(*params, 3, 4);
    mpf::PassOptions options;
    options.progressEvery = n > 4 ? 4 : 8;
    mpf::runRowPass(job.layer.layered() ? MP_calcDopplerLayerRows : morphRows<Test::Differs>, job, options);
    // The rows read neighbours from source, so the result stays in scratch until the whole pass is
    // done.
    std::memcpy(destination, scratch, pixels * static_cast<size_t>(dstBpp));
    std::free(plane);
    return MP_SUCCESS;
}
