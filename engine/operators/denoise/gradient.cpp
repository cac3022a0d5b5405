// Gradient HD sharpen and gradient soften: the local-contrast operator's result mixed
// into the picture through a per-pixel weight from the local luminance gradient,
// g^e on contours for the sharpen (local contrast raised) and (1 - g)^e in flat areas
// for the soften (local contrast lowered).

#include "engine/operators/denoise/mp_denoise.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/operators/curves/relief_walk.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/prep/prep_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Mixes a local-contrast rendering of the picture into the picture itself, pixel by pixel, by a
// weight taken from the luminance gradient. One routine serves both sharpen and soften: it builds
// a power table and a float luminance plane, derives a 16-bit weight plane from them, has the
// local-contrast operator render into a buffer, and blends the two. GradientOp carries the buffers
// and strengths from the weight pass to the blend. The caller's parameter record is borrowed for
// the local-contrast call, so it is saved first and restored before the blend reads it.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Shared by the weight pass, which fills the weights, and the blend pass, which reads them. The
// contrast pointer stays null until the local contrast has succeeded. The strength is kept twice,
// as a float for the layered blend and on the 16384 scale for the integer one.
struct GradientOp {
    relief::Relief rel;       // the walk over the float plane, gradient scale 5, no wrap
    const uint16_t* src = nullptr;
    uint16_t* weights = nullptr;      // gradient weight plane
    const uint16_t* contrast = nullptr; // local-contrast picture
    bool inverse = false;
    float lumr = 0, lumg = 0, lumb = 0;
    float s = 0.0f;
    int s14 = 0;
};

// Tabulates (i / 65535)^e so the weight pass needs no pow per pixel. The exponent is above 0, so
// entry 0 is 0 and entry 65535 is 1.
void MP_calcGradientPowerLUT(TaskFuncParams t)
{
    const double e = mpf::jobOf(t).value;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_SharedTable[i] = static_cast<float>(std::pow(static_cast<double>(i) / 65535.0, e));
}

// The negated test also sends NaN to 0, so the result is a valid index into a 65536-entry table
// whatever comes in.
inline int index16(float v) { return !(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)); }

// Sharpen weight g^e, soften weight (1 - g)^e, with g the clamped gradient magnitude.
void MP_calcGradientWeightRows(TaskFuncParams t)
{
    const GradientOp& op = *static_cast<const GradientOp*>(mpf::jobOf(t).op);
    const int w = op.rel.width;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = op.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = op.weights + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = mpf::unitPixel(s + 3 * x);
            const float L0 = op.lumr * c.r + op.lumg * c.g + op.lumb * c.b;
            float Gx, Gy;
            op.rel.slope(x, y, L0, Gx, Gy);
            const float g = std::min(1.0f, std::fabs(Gx) + std::fabs(Gy));
            // With exponent 2.251 and g = 0.2, the sharpen weight is 0.2^2.251, about 0.03, and
            // the soften weight 0.8^2.251, about 0.6.
            const float v = MP_SharedTable[index16((op.inverse ? 1.0f - g : g) * 65535.0f)] * 65535.0f;
            d[x] = static_cast<uint16_t>(index16(v));
        }
    }
}

// 14-bit mix of the local-contrast picture L into the source v by weight x strength.
void MP_calcGradientBlendRows(TaskFuncParams t)
{
    const GradientOp& op = *static_cast<const GradientOp*>(mpf::jobOf(t).op);
    const int w = op.rel.width;
    uint16_t* out = mpf::jobOf(t).out;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            // Both factors are on a 14-bit scale. Full weight and strength give 16383 * 16384 >>
            // 14 = 16383, so k stays below 16384 and 16384 - k cannot go negative. The two
            // products below sum to at most 65535 * 16384, which fits a 32-bit int.
            const int k = ((op.weights[row + x] >> 2) * op.s14) >> 14;
            const size_t at = 3 * (row + x);
            for (int ch = 0; ch < 3; ++ch)
                out[at + ch] = static_cast<uint16_t>((op.contrast[at + ch] * k + op.src[at + ch] * (16384 - k)) >> 14);
        }
    }
}

// Float counterpart of the integer blend, for when a layer is in use. The effect is mixed by
// weight and strength first, and the layer settings and geometry weight are then applied to that
// result.
void MP_calcGradientBlendLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const GradientOp& op = *static_cast<const GradientOp*>(j.op);
    const int w = op.rel.width, h = op.rel.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const size_t at = 3 * (row + x);
            const MP_RGBf c = mpf::unitPixel(op.src + at);
            float g = 1.0f;
            if (j.layer.geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, h, j.layer.geometryRow, j.params);
                if (!(g > 0.0f)) {
                    // Outside the geometry the source is written out explicitly, because nothing
                    // else fills the destination.
                    mpf::store(j.out + at, c);
                    continue;
                }
            }
            const MP_RGBf l = mpf::unitPixel(op.contrast + at);
            const float tw = mpf::unit(op.weights[row + x]) * op.s;
            const MP_RGBf e = {c.r * (1.0f - tw) + l.r * tw, c.g * (1.0f - tw) + l.g * tw, c.b * (1.0f - tw) + l.b * tw};
            mpf::blendStore(j.out + at, c, e, j.layer, g);
        }
    }
}

// The buffers come from malloc, so they must go back through free and not the default delete.
struct FreeBuffer {
    void operator()(void* p) const { std::free(p); }
};
// Returns an uninitialised buffer, or null when the size is out of range or malloc fails.
// Ownership lies with the returned pointer, so the early returns of the caller release whatever
// was already allocated.
template <class T>
std::unique_ptr<T, FreeBuffer> heap(int width, int height, uint64_t perPixel)
{
    const uint64_t bytes = prep::pictureBytes(width, height, perPixel);
    return std::unique_ptr<T, FreeBuffer>(bytes < SIZE_MAX ? static_cast<T*>(std::malloc(static_cast<size_t>(bytes)))
                                                           : nullptr);
}

MP_Result runGradient(bool soften, int width, int height, const uint16_t* source, uint16_t* destination,
                      MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    float rf = unitRow(params->p[0][0]) * 50.0f;
    rf = rf * params->previewscalingfactor;
    rf = rf * params->unit_kernel_multiplier;
    const int r = relief::reliefRadius(rf); // 1..50, the reach of the axis tables
    const double K = unitRow(params->p[1][0]);
    // The setting acts in opposite directions. For the sharpen, raising it lowers the exponent
    // from 2.251 to 0.001, spreading the effect from strong contours to nearly any gradient; for
    // the soften, raising it confines the effect to ever flatter areas. The 0.001 keeps the
    // exponent above 0, where pow(0, 0) would give 1.
    const double base = soften ? 0.75 * K : 0.75 * (1.0 - K);
    const float e = static_cast<float>(4.0 * (base * base) + 0.001);
    const float s = unitRow(params->p[2][0]);
    // The record as the caller gave it, restored byte for byte after the
    // local-contrast step has used it.
    static thread_local MP_Params saved;
    // The copy is taken before the parameter rows are overwritten, so the out-of-memory returns
    // below need no restore.
    std::memcpy(&saved, params, sizeof(MP_Params));

    // The largest buffer first: a size no picture can have is refused there.
    auto contrast = heap<uint16_t>(width, height, 6);
    if (!contrast)
        return MP_OUTOFMEMORY;
    auto plane = heap<float>(width, height, 4);
    if (!plane)
        return MP_OUTOFMEMORY;
    auto weights = heap<uint16_t>(width, height, 2);
    if (!weights)
        return MP_OUTOFMEMORY;

    mpf::FrameJob tables;
    tables.value = e;
    // Must run before the weight pass, which looks its results up in this table.
    mpf::runTablePass(MP_calcGradientPowerLUT, tables);

    // Describes the conversion of the source to one float luminance per pixel, the plane the
    // slopes are measured on. It has to be complete before the weight pass, which reads
    // neighbouring rows.
    relief::PlaneJob pj;
    pj.src = source;
    pj.plane = plane.get();
    pj.width = width;
    pj.wr = relief::weight14(params->lumr);
    pj.wg = relief::weight14(params->lumg);
    pj.wb = relief::weight14(params->lumb);
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.params = params;
        job.op = &pj;
        mpf::runPrePass(MP_calcLuminanceFloatRows, job, 0, mpf::Ending::Whole);
    }
    relief::fillAxisWeights(r, relief::Weights::Inverse);

    GradientOp op;
    op.rel.plane = plane.get();
    op.rel.width = width;
    op.rel.height = height;
    op.rel.r = r;
    op.rel.pano = false;
    op.rel.scale = 5.0f;
    relief::fillWidths(r, *params, op.rel.widths);
    op.src = source;
    op.weights = weights.get();
    op.inverse = soften;
    op.lumr = params->lumr;
    op.lumg = params->lumg;
    op.lumb = params->lumb;
    op.s = s;
    op.s14 = static_cast<int>(s * 16384.0f);

    // The weight pass reports over the first half of the span, the local contrast over
    // the second.
    g_ProgressSpan = g_ProgressSpan * 0.5f;
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.params = params;
        job.op = &op;
        mpf::PassOptions options;
        options.progressEvery = 1;
        mpf::runRowPass(MP_calcGradientWeightRows, job, options);
    }
    // Moves on to the second half: a span of 1 from offset 0 becomes 0..0.5 for the weights and
    // 0.5..1 for the local contrast.
    g_ProgressOffset = g_ProgressOffset + g_ProgressSpan;
    // Frees four bytes per pixel before the local contrast runs. From here op.rel.plane points to
    // released memory, so slope must not be called again; the blends take just the width and
    // height from op.rel.
    plane.reset();

    // Fixed radius setting for the local contrast, independent of the caller's row 0, which has
    // already gone into r. At preview and kernel scales of 1 the kernel widths are computed for
    // radius 50.
    params->p[0][0] = 0.1f;
    const double f = 500.0 * static_cast<double>(0.1f);
    MP_calcKernelWidths(static_cast<int>(static_cast<double>(params->previewscalingfactor) * f *
                                         static_cast<double>(params->unit_kernel_multiplier)),
                        params);
    // Selects the direction of the local contrast: 0 lowers it for the soften, 1 raises it for the
    // sharpen.
    params->p[1][0] = soften ? 0.0f : 1.0f;
    params->p[3][0] = 0.0f;
    params->p[3][1] = 100.0f;
    // The caller's row 4 is handed over as row 2 of the local contrast, and row 4 itself is then
    // cleared.
    std::memcpy(params->p[2], saved.p[4], sizeof(params->p[2]));
    std::memset(params->p[4], 0, sizeof(params->p[4]));
    const MP_Result lc = MP_calcPixelLocalContrast(width, height, source, contrast.get(), 6, 6, params);
    // Restored before the result is tested, so the caller gets its record back on failure too.
    std::memcpy(params, &saved, sizeof(MP_Params));
    // Without its result there is nothing to mix in: refused before the destination
    // is touched.
    if (lc != MP_SUCCESS)
        return lc;
    // Has to follow the restore, since it works from the caller's record, and precede the blend,
    // which asks for the geometry weight of row 6.
    MP_calcGeometryPrepare(width, height, 6, params);

    op.contrast = contrast.get();
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.out = destination;
    job.params = params;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 5, 6);
    mpf::PassOptions options;
    options.progressEvery = 0;
    // The integer blend knows neither layer nor geometry, so it is used only when the layer
    // settings ask for nothing.
    mpf::runRowPass(job.layer.layered() ? MP_calcGradientBlendLayerRows : MP_calcGradientBlendRows, job, options);
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelGradientHDSharpen(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int, MP_Params* params)
{
    return runGradient(false, width, height, source, destination, params);
}

// Differs from the sharpen in the flag alone, which inverts the gradient, reverses the exponent's
// direction and asks for lowered local contrast.
MP_Result MP_calcPixelGradientSoften(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                     MP_Params* params)
{
    return runGradient(true, width, height, source, destination, params);
}
