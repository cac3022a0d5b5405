// Artefact removal: each pixel is replaced by a multi-scale average of its
// surroundings as far as they share its luminance, and how flat they are is kept
// per pixel; then, if asked, the result is quantised with an error diffusion whose
// strength follows that flatness.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/quantiser.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/prep/prep_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The negated comparison sends NaN to 0 along with negative values, so the exponents and the scale
// count built from rows stay in range.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Shared read-only by the row tasks; the three pointers are borrowed, and the caller keeps the
// buffers alive until the pass is over.
struct ArtifactsOp {
    int width = 0, height = 0;
    float c0 = 0.0f; // 1 - "Korrektur"
    int scales = 1;  // S
    const uint16_t* src = nullptr;
    uint16_t* smooth = nullptr;
    uint16_t* flatness = nullptr;
};

constexpr int kMaxScales = 9;

// Fills smooth and flatness for the rows from BEGIN up to, not including, END. Neighbours are read
// from src alone and each pixel writes just its own entries, so the split into rows does not
// affect the result.
void MP_calcRemoveArtifactsRows(TaskFuncParams t)
{
    const ArtifactsOp& op = *static_cast<const ArtifactsOp*>(mpf::jobOf(t).op);
    const int w = op.width, h = op.height, S = op.scales;
    float omega[kMaxScales + 1];
    const double e = static_cast<double>(8.0f * op.c0 + 1.0f);
    // Weights fall from 1 at k = 0 to ((S+1)/(2S+1))^e, with e from 1 to 9: for S = 1 the wider
    // window weighs 0.67 at e = 1 but about 0.03 at e = 9.
    for (int k = 0; k <= S; ++k)
        omega[k] = static_cast<float>(std::pow(1.0 - static_cast<double>(k) / static_cast<double>(2 * S + 1), e));
    const size_t stride = static_cast<size_t>(w) * 3;
    constexpr float kLum = 1.0f / (3.0f * 65535.0f);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = op.src + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
            const float l0 = static_cast<float>(c[0] + c[1] + c[2]) * kLum;
            float sum[3] = {0.0f, 0.0f, 0.0f}, weights = 0.0f, deviation = 0.0f, count = 0.0f;
            for (int k = 0; k <= S; ++k) {
                // Half-widths run 0, 1, 3, 7, 15 and so on. A window reaching the picture's width
                // ends the loop, but V = 0 always passes, so weights and count are never zero
                // below.
                const int V = (1 << k) - 1;
                if (V > (1 << S) || V >= w)
                    break;
                // The sampling step grows with the window to bound the cost: V = 7 gives s = 2, V
                // = 15 gives s = 4, and from V = 7 on there are 8 samples an axis.
                int s = 1;
                if (V >= 4)
                    while (2 * s <= V / 2)
                        s *= 2;
                // Must equal the number of turns of each loop below, since q * q is the divisor of
                // the mean: V = 15, s = 4 visits -15, -11, up to 13, which is 30 / 4 + 1 = 8.
                // Samples clamped to the border count too.
                const int q = 2 * V / s + 1;
                int64_t cs[3] = {0, 0, 0};
                for (int dy = -V; dy <= V; dy += s) {
                    const uint16_t* row = op.src + static_cast<size_t>(std::clamp(y + dy, 0, h - 1)) * stride;
                    for (int dx = -V; dx <= V; dx += s) {
                        const uint16_t* n = row + 3 * static_cast<size_t>(std::clamp(x + dx, 0, w - 1));
                        cs[0] += n[0];
                        cs[1] += n[1];
                        cs[2] += n[2];
                        const float d = static_cast<float>(n[0] + n[1] + n[2]) * kLum - l0;
                        deviation += d * d;
                    }
                }
                const float q2 = static_cast<float>(q * q);
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] += omega[k] * static_cast<float>(cs[ch]) / q2;
                weights += omega[k];
                count += q2;
            }
            // Mean squared luminance difference over the samples of all scales, not weighted by
            // omega; an even neighbourhood gives 0 and so a flatness of 65535.
            const float D = deviation / count;
            const float flat = (1.0f - D) * 65535.0f;
            op.flatness[static_cast<size_t>(y) * w + x] =
                static_cast<uint16_t>(flat >= 65535.0f ? 65535 : (flat > 0.0f ? static_cast<int>(flat) : 0));
            // Share of the original pixel: an RMS difference of 0.1 keeps 15 %, and from 2/3 on
            // the pixel stays as it is.
            const float alpha = std::min(1.0f, 1.5f * std::sqrt(D));
            uint16_t* o = op.smooth + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
            for (int ch = 0; ch < 3; ++ch) {
                const float v = alpha * static_cast<float>(c[ch]) + (1.0f - alpha) * (sum[ch] / weights);
                o[ch] = static_cast<uint16_t>(v >= 65535.0f ? 65535 : (v > 0.0f ? static_cast<int>(v) : 0));
            }
        }
    }
}

} // namespace

// Smooths into heap buffers, then lets the quantiser write the destination, which is still
// untouched if an allocation fails.
MP_Result MP_calcPixelRemoveArtifacts(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                      MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    ArtifactsOp op;
    op.width = width;
    op.height = height;
    op.c0 = 1.0f - unitRow(params->p[0][0]);
    // Slider 0 gives 1 scale, 0.5 gives 5 and 1 gives 9, the most omega has room for.
    op.scales = std::clamp(static_cast<int>(unitRow(params->p[1][0]) * 8.0f + 1.0f), 1, kMaxScales);
    // The tiny exponent makes t drop steeply: slider 0 gives 1, but 0.5 already gives about
    // 0.0007.
    const float t = static_cast<float>(1.0 - std::pow(static_cast<double>(unitRow(params->p[2][0])), 0.001));
    const uint64_t pictureSize = prep::pictureBytes(width, height, 6);
    const uint64_t planeSize = prep::pictureBytes(width, height, 2);
    // The picture first: a size no picture can have is refused there, before the
    // plane is asked for.
    auto* smooth = pictureSize < SIZE_MAX ? static_cast<uint16_t*>(std::malloc(static_cast<size_t>(pictureSize))) : nullptr;
    if (!smooth)
        return MP_OUTOFMEMORY;
    auto* flat = planeSize < SIZE_MAX ? static_cast<uint16_t*>(std::malloc(static_cast<size_t>(planeSize))) : nullptr;
    if (!flat) {
        std::free(smooth);
        return MP_OUTOFMEMORY;
    }
    MP_calcGeometryPrepare(width, height, 4, params);
    op.src = source;
    op.smooth = smooth;
    op.flatness = flat;

    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.params = params;
    job.op = &op;
    mpf::PassOptions options;
    options.progressEvery = 1;
    // The smoothing pass reports over the first 70 % of the span.
    const float span = g_ProgressSpan;
    // The span is a global, so it is put back right after the pass; the quantiser gets its own 0.7
    // and 0.3 shares.
    g_ProgressSpan = span * 0.7f;
    mpf::runRowPass(MP_calcRemoveArtifactsRows, job, options);
    g_ProgressSpan = span;

    dnquant::Quantiser q;
    q.width = width;
    q.height = height;
    // Slider 0 gives 65535 levels, 0.5 about 59 and 1 gives 14.
    q.levels = 65521.0f * t + 14.0f;
    q.errorScale = 128.0f;
    q.source = source;
    q.work = smooth;
    q.flatness = flat;
    q.destination = destination;
    q.layer = mpf::readLayer(*params, 3, 4);
    // The same row as in the geometry preparation and the layer read above; change them together.
    q.geometryRow = 4;
    q.params = params;
    q.progressBase = 0.7f;
    q.progressScale = 0.3f;
    dnquant::run(q);
    std::free(smooth);
    std::free(flat);
    return MP_SUCCESS;
}
