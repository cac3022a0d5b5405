// Variance denoise: a bilateral average over a disc, each neighbour weighed by its
// distance and by how closely its luminance matches the pixel's, then the pixel's
// own colour mixed back in by a power of the weighted luminance difference, so even
// areas take the average and varied ones keep their colour.

#include "engine/operators/denoise/mp_denoise.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Averages each pixel over a disc in one pass through precomputed tables. The front fills the
// half-widths, radial weights, difference tables and mask curve first, then starts a plain or a
// layered row worker. Both workers call discSums for the weight total A, the difference sum P and
// the colour sums S, and mix average and own colour from them. The tables are shared globals, so
// the front holds MP_EngineLock from the first fill to the last row.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The three tables of the variance denoise: (i/65535)^q, the mask curve of row 2 and
// 1 / (i/65535 + 0.05).
void MP_calcDeNoiseVarianceLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const double q = j.value;
    const double step = mpf::kInv65535;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        // q is at least 0.001, so entry 0 is 0 and neighbours of equal luminance add nothing to P.
        // A small q lifts the other entries toward 1, which keeps more of the pixel's own colour.
        MP_SharedTable[i] = static_cast<float>(std::pow(static_cast<double>(i) * step, q));
        // The 0.05 bounds the weight: 20 for equal luminance, about 0.95 for a difference of the
        // full scale.
        MP_SharedTable2[i] = 1.0f / (static_cast<float>(i) * mpf::kInv65535 + 0.05f);
    }
}

struct VarianceOp {
    const uint16_t* src = nullptr;
    int width = 0, height = 0, radius = 1;
    bool panorama = false;
    // Held in 64 bits because three products of 65535 x 16384 sum to about 3.2 billion, past a
    // signed 32-bit value.
    int64_t wr = 0, wg = 0, wb = 0; // 14-bit weights on the 16384 scale
    float lumr = 0, lumg = 0, lumb = 0;
    const int16_t* halves = nullptr; // lx, centred
};

// The table is centred on 500, so dx and dy must stay within -500 to 500; the front clamps radius
// and half-widths to that.
inline float radialWeight(int dx, int dy)
{
    return MP_KernelWeightTable[static_cast<size_t>(dy + 500) * MP_KERNEL_WEIGHT_SIDE + static_cast<size_t>(dx + 500)];
}

// Sums A, P and S over the disc around (x, y) for the centre luminance L0.
inline void discSums(const VarianceOp& op, int x, int y, int64_t L0, float& A, float& P, float S[3])
{
    const int w = op.width, h = op.height, r = op.radius;
    const size_t stride = static_cast<size_t>(w) * 3;
    A = P = S[0] = S[1] = S[2] = 0.0f;
    const int dy0 = std::max(-r, -y), dy1 = std::min(r, h - 1 - y);
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int half = op.halves[dy];
        const uint16_t* row = op.src + static_cast<size_t>(y + dy) * stride;
        const int dx0 = op.panorama ? -half : std::max(-half, -x);
        const int dx1 = op.panorama ? half : std::min(half, w - 1 - x);
        for (int dx = dx0; dx <= dx1; ++dx) {
            const int xx = op.panorama ? mpf::wrapColumn(x + dx, w) : x + dx;
            const uint16_t* n = row + 3 * xx;
            // Weights 4096, 8192, 4096 turn the channels 40000, 20000, 0 into 327680000 >> 14 =
            // 20000.
            const int64_t Ln = (n[0] * op.wr + n[1] * op.wg + n[2] * op.wb) >> 14;
            int64_t d = L0 - Ln;
            d = d < 0 ? -d : d;
            // Each weight is capped at 1 but not their sum, so Ln can pass 65535; the bound keeps
            // d inside both tables.
            if (d > 65535)
                d = 65535;
            const float a = radialWeight(dx, dy) * MP_SharedTable2[d];
            A += a;
            P += a * MP_SharedTable[d];
            S[0] += a * static_cast<float>(n[0]);
            S[1] += a * static_cast<float>(n[1]);
            S[2] += a * static_cast<float>(n[2]);
        }
    }
}

// Turns a float luminance into a valid table index even when it is negative, too large or NaN,
// which gives 0.
inline int64_t boundedIndex(float v) { return !(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int64_t>(v)); }

void MP_calcDeNoiseVarianceRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const VarianceOp& op = *static_cast<const VarianceOp*>(j.op);
    const int w = op.width;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = op.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const float c[3] = {static_cast<float>(s[3 * x]), static_cast<float>(s[3 * x + 1]),
                                static_cast<float>(s[3 * x + 2])};
            const int64_t L0 = boundedIndex(c[0] * op.lumr + c[1] * op.lumg + c[2] * op.lumb);
            float A, P, S[3];
            discSums(op, x, y, L0, A, P, S);
            // Needs A above 0. The centre offset is in every sum, because the half-widths are
            // never negative and the row and column bounds include 0.
            const float inv = 1.0f / A;
            const float tt = inv * P;
            // tt is the weighted mean of the difference powers, and k spreads the rest over the
            // sums. With tt = 0.25, an own value of 10000 and a disc mean of 12000, e is 2500 +
            // 9000 = 11500.
            const float k = (1.0f - tt) * inv;
            const float v = MP_GradationTable[L0];
            for (int ch = 0; ch < 3; ++ch) {
                const float e = tt * c[ch] + k * S[ch];
                const float o = v * e + (1.0f - v) * c[ch];
                d[3 * x + ch] = static_cast<uint16_t>(o >= 65535.0f ? 65535 : (o > 0.0f ? static_cast<int>(o) : 0));
            }
        }
    }
}

void MP_calcDeNoiseVarianceLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const VarianceOp& op = *static_cast<const VarianceOp*>(j.op);
    const mpf::Layer layer = j.layer;
    const int w = op.width, h = op.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = op.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c0 = mpf::unitPixel(s + 3 * x);
            const int64_t L0 = boundedIndex(65535.0f * (c0.r * op.lumr + c0.g * op.lumg + c0.b * op.lumb));
            float g = 1.0f;
            if (layer.geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, h, layer.geometryRow, j.params);
                // Decided before discSums, so pixels outside the selection do not pay for the
                // disc.
                if (!(g > 0.0f)) {
                    mpf::store(d + 3 * x, c0);
                    continue;
                }
            }
            float A, P, S[3];
            discSums(op, x, y, L0, A, P, S);
            const float inv = 1.0f / A;
            const float tt = inv * P;
            // S holds sums of 16-bit values while c is on 0..1, hence the extra 1/65535 that the
            // plain worker does without.
            const float k = (1.0f - tt) * inv * mpf::kInv65535;
            const float v = MP_GradationTable[L0];
            const float c[3] = {c0.r, c0.g, c0.b};
            float o[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float e = tt * c[ch] + k * S[ch];
                o[ch] = v * e + (1.0f - v) * c[ch];
            }
            mpf::blendStore(d + 3 * x, c0, {o[0], o[1], o[2]}, layer, g);
        }
    }
}

} // namespace

MP_Result MP_calcPixelDeNoiseVariance(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // r = trunc(slider x 50 x preview scale x unit multiplier), one single-precision
    // product; at least 1 and bounded to the 500 of the kernel tables.
    const float rf = unitRow(params->p[0][0]) * 50.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    // With a unit multiplier of 1, a slider of 0.2 gives r = 10, or 5 at a preview scale of 0.5.
    // The negated test sends NaN to 1.
    const int r = !(rf >= 1.0f) ? 1 : (rf >= 500.0f ? 500 : static_cast<int>(rf));
    const float sigma = unitRow(params->p[1][0]) * 0.999f + 0.001f;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * static_cast<uint64_t>(dstBpp)));
    if (!scratch)
        return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(width, height, 4, params);
    // The half-widths are made odd, so a kernel row can reach one column past r: they
    // are filled here for the rows this run reads, and the weights for the widest row.
    MP_calcKernelWidths(r, params);
    int widest = 0;
    for (int dy = -r; dy <= r; ++dy) {
        int16_t& half = params->lx[MP_KERNEL_WIDTH_CENTRE + dy];
        // half is a reference, so the clamped width goes back into lx, where discSums reads it
        // through halves.
        half = std::clamp<int16_t>(half, 0, 500);
        widest = std::max<int>(widest, half);
    }
    const float sc = 65535.0f / static_cast<float>(2 * r * r);
    // dy reaches r and dx reaches widest, so the weights must cover the larger of the two.
    mpf::fillRadialWeights(std::max(r, widest), sc);
    mpf::FrameJob tables;
    tables.value = sigma;
    mpf::runTablePass(MP_calcDeNoiseVarianceLUT, tables);
    mpf::fillSplineTable(params, 2, MP_GradationTable);

    VarianceOp op;
    op.src = source;
    op.width = width;
    op.height = height;
    op.radius = r;
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    // Only the neighbours use these truncated weights, 0.3 becoming 4915; the centre takes the
    // float ones, so equal colours can differ slightly in luminance.
    op.wr = static_cast<int64_t>(unitRow(params->lumr) * 16384.0f);
    op.wg = static_cast<int64_t>(unitRow(params->lumg) * 16384.0f);
    op.wb = static_cast<int64_t>(unitRow(params->lumb) * 16384.0f);
    op.lumr = params->lumr;
    op.lumg = params->lumg;
    op.lumb = params->lumb;
    op.halves = params->lx + MP_KERNEL_WIDTH_CENTRE;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = scratch;
    job.params = params;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 3, 4);
    mpf::PassOptions options;
    options.progressEvery = 1;
    mpf::runRowPass(job.layer.layered() ? MP_calcDeNoiseVarianceLayerRows : MP_calcDeNoiseVarianceRows, job, options);
    // The workers read neighbours from source up to the last row, so the result reaches
    // destination only now.
    std::memcpy(destination, scratch, pixels * static_cast<size_t>(dstBpp));
    return MP_SUCCESS;
}
