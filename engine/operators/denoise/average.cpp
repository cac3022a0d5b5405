// Average denoise and the chain's sub-step average: a pixel moves toward the mean
// of its 3 x 3 neighbourhood by an amount that follows the luminance contrast
// around it, so edges and detail keep their colour and flat areas lose their noise.

#include "engine/operators/denoise/mp_denoise.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/mp_frame.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A slider value bounded to 0..1 (NaN counts as 0): rows from presets and projects
// can carry anything, and these values become exponents and weights.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

inline int clampRow(int y, int h) { return y < 0 ? 0 : (y >= h ? h - 1 : y); }

// A luminance weight on the 16383 scale, trunc(v * 16383); a weight outside 0..1
// (NaN included) is bounded first, so the conversion stays defined.
inline int64_t weight14(float v) { return static_cast<int64_t>(unitRow(v) * 16383.0f); }

// ---------------------------------------------------------------- average denoise
// MP_SharedTable[i] = (i / 65535)^(f + 0.005): the base from the single-precision
// 1/65535, the power in double precision.
void MP_calcDeNoiseAverageLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const double e = j.value;
    const double step = mpf::kInv65535;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_SharedTable[i] = static_cast<float>(std::pow(static_cast<double>(i) * step, e));
}

struct AverageOp {
    const uint16_t* src = nullptr;
    int width = 0;
    int height = 0;
    bool panorama = false;
    int64_t wr = 0, wg = 0, wb = 0; // 14-bit weights on the 16383 scale
    float lumr = 0, lumg = 0, lumb = 0;

    struct Row {
        const uint16_t* up;
        const uint16_t* mid;
        const uint16_t* down;
    };
    Row row(int y) const
    {
        const size_t stride = static_cast<size_t>(width) * 3;
        return {src + static_cast<size_t>(clampRow(y - 1, height)) * stride, src + static_cast<size_t>(y) * stride,
                src + static_cast<size_t>(clampRow(y + 1, height)) * stride};
    }

    int column(int x) const
    {
        if (x >= 0 && x < width)
            return x;
        return panorama ? mpf::wrapColumn(x, width) : (x < 0 ? 0 : width - 1);
    }

    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float lsum = c.g * lumg + c.r * lumr + c.b * lumb;
        const float l0f = 65535.0f * lsum;
        // Luminance weights summing past 1 must not index past the tables.
        const int L0 = !(l0f > 0.0f) ? 0 : (l0f >= 65535.0f ? 65535 : static_cast<int>(l0f));
        const int xs[3] = {column(x - 1), x, column(x + 1)};
        const uint16_t* rows[3] = {r.up, r.mid, r.down};
        float s = 0.0f;
        int sum[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) {
                const uint16_t* n = rows[k] + 3 * xs[i];
                sum[0] += n[0];
                sum[1] += n[1];
                sum[2] += n[2];
                if (k == 1 && i == 1)
                    continue;
                const int64_t ln = (n[0] * wr + n[1] * wg + n[2] * wb) >> 14;
                const int d = static_cast<int>((L0 - ln < 0 ? ln - L0 : L0 - ln) & 0xFFFF);
                s += MP_SharedTable[d];
            }
        const float lambda = s * (1.0f / 9.0f);
        const float kappa = (1.0f - lambda) * (1.0f / (9.0f * 65535.0f));
        const float a[3] = {static_cast<float>(sum[0]) * kappa + c.r * lambda,
                            static_cast<float>(sum[1]) * kappa + c.g * lambda,
                            static_cast<float>(sum[2]) * kappa + c.b * lambda};
        const float v = MP_GradationTable[L0];
        const float v1 = 1.0f - v;
        return {v * a[0] + v1 * c.r, v * a[1] + v1 * c.g, v * a[2] + v1 * c.b};
    }

    // The plain worker a row at a time: the three rows' fixed-point luminances and
    // the column sums of the channels over the three rows are formed once a row, so
    // a pixel adds three column sums instead of nine pixels and reads its eight
    // neighbours' luminances from a row buffer. The table lookups are added in the
    // per-pixel order, so the result is the per-pixel rule's exactly.
    void row16(const Row& r, int, const uint16_t* s, uint16_t* d, int w) const
    {
        thread_local std::vector<uint32_t> buffer;
        const size_t padded = static_cast<size_t>(w) + 2;
        if (buffer.size() < 6 * padded)
            buffer.resize(6 * padded);
        uint32_t* lum[3] = {buffer.data(), buffer.data() + padded, buffer.data() + 2 * padded};
        uint32_t* colSum = buffer.data() + 3 * padded; // 3 channels a column, padded
        const uint16_t* rows[3] = {r.up, r.mid, r.down};
        const uint32_t ur = static_cast<uint32_t>(wr), ug = static_cast<uint32_t>(wg), ub = static_cast<uint32_t>(wb);
        for (int x = 0; x < w; ++x) {
            uint32_t cs0 = 0, cs1 = 0, cs2 = 0;
            for (int k = 0; k < 3; ++k) {
                const uint16_t* n = rows[k] + 3 * x;
                lum[k][x + 1] = (n[0] * ur + n[1] * ug + n[2] * ub) >> 14;
                cs0 += n[0];
                cs1 += n[1];
                cs2 += n[2];
            }
            colSum[3 * (x + 1)] = cs0;
            colSum[3 * (x + 1) + 1] = cs1;
            colSum[3 * (x + 1) + 2] = cs2;
        }
        // The columns beyond the edges: repeated, or wrapped in panorama mode.
        const int left = column(-1), right = column(w);
        for (int k = 0; k < 3; ++k) {
            lum[k][0] = lum[k][left + 1];
            lum[k][w + 1] = lum[k][right + 1];
        }
        for (int c = 0; c < 3; ++c) {
            colSum[c] = colSum[3 * (left + 1) + c];
            colSum[3 * (w + 1) + c] = colSum[3 * (right + 1) + c];
        }
        for (int x = 0; x < w; ++x) {
            const uint16_t* px = s + 3 * x;
            const MP_RGBf c = mpf::unitPixel(px);
            const float lsum = c.g * lumg + c.r * lumr + c.b * lumb;
            const float l0f = 65535.0f * lsum;
            const int64_t L0 = !(l0f > 0.0f) ? 0 : (l0f >= 65535.0f ? 65535 : static_cast<int>(l0f));
            auto t = [&](uint32_t ln) {
                const int64_t diff = L0 - static_cast<int64_t>(ln);
                return MP_SharedTable[static_cast<int>((diff < 0 ? -diff : diff) & 0xFFFF)];
            };
            const uint32_t* u = lum[0] + x;
            const uint32_t* m = lum[1] + x;
            const uint32_t* dn = lum[2] + x;
            float sum = 0.0f;
            sum += t(u[0]);
            sum += t(u[1]);
            sum += t(u[2]);
            sum += t(m[0]);
            sum += t(m[2]);
            sum += t(dn[0]);
            sum += t(dn[1]);
            sum += t(dn[2]);
            const uint32_t* cs = colSum + 3 * x;
            const int s9[3] = {static_cast<int>(cs[0] + cs[3] + cs[6]), static_cast<int>(cs[1] + cs[4] + cs[7]),
                               static_cast<int>(cs[2] + cs[5] + cs[8])};
            const float lambda = sum * (1.0f / 9.0f);
            const float kappa = (1.0f - lambda) * (1.0f / (9.0f * 65535.0f));
            const float a[3] = {static_cast<float>(s9[0]) * kappa + c.r * lambda,
                                static_cast<float>(s9[1]) * kappa + c.g * lambda,
                                static_cast<float>(s9[2]) * kappa + c.b * lambda};
            const float v = MP_GradationTable[L0];
            const float v1 = 1.0f - v;
            mpf::store(d + 3 * x, {MP_clampUnit(v * a[0] + v1 * c.r), MP_clampUnit(v * a[1] + v1 * c.g),
                                   MP_clampUnit(v * a[2] + v1 * c.b)});
        }
    }
};

// ---------------------------------------------------------------- sub-step average
struct SubAverageOp {
    const uint16_t* src = nullptr;
    int width = 0;
    int height = 0;
    bool panorama = false;
    float I = 0.0f, S = 0.0f;
    int64_t wr = 0, wg = 0, wb = 0, ws = 0;
};

// The new value of the three channels of (x, y) as floats before the truncation.
inline void subAveragePixel(const SubAverageOp& op, int x, int y, float e[3])
{
    const int w = op.width, h = op.height;
    const size_t stride = static_cast<size_t>(w) * 3;
    int64_t sum[3] = {0, 0, 0};
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= h) {
            if (op.panorama)
                continue; // rows beyond the picture are left out
            yy = clampRow(yy, h);
        }
        const uint16_t* r = op.src + static_cast<size_t>(yy) * stride;
        for (int dx = -1; dx <= 1; ++dx) {
            int xx = x + dx;
            if (xx < 0 || xx >= w) {
                if (!op.panorama)
                    continue; // columns beyond the picture are left out
                xx = mpf::wrapColumn(xx, w);
            }
            const uint16_t* p = r + 3 * xx;
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            ++n;
        }
    }
    const uint16_t* c = op.src + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
    const int64_t L0 = (c[0] * op.wr + c[1] * op.wg + c[2] * op.wb) >> 14;
    const int64_t Lm = ((sum[0] * op.wr + sum[1] * op.wg + sum[2] * op.wb) / n) >> 14;
    const int64_t L1 = (Lm * op.ws + (16384 - op.ws) * L0) >> 14;
    const int64_t diff = L0 - L1 / n;
    const int64_t D = diff < 0 ? -diff : diff;
    const float invN = 1.0f / static_cast<float>(n);
    const float lambda = invN * static_cast<float>(D) * mpf::kInv65535;
    const float alpha = op.I * op.S * invN * (1.0f - lambda);
    const float beta = (lambda + (1.0f - op.S) * (1.0f - lambda)) * op.I + (1.0f - op.I);
    for (int k = 0; k < 3; ++k)
        e[k] = alpha * static_cast<float>(sum[k]) + beta * static_cast<float>(c[k]);
}

// The weights make a weighted mean, but single-precision rounding may pass 65535 by
// a fraction: bounded before the truncation.
inline uint16_t toValue(float v) { return static_cast<uint16_t>(v >= 65535.0f ? 65535 : (v > 0.0f ? static_cast<int>(v) : 0)); }

void MP_calcSubDeNoiseAverageRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const SubAverageOp& op = *static_cast<const SubAverageOp*>(j.op);
    const int w = j.width;
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            float e[3];
            subAveragePixel(op, x, y, e);
            for (int k = 0; k < 3; ++k)
                d[3 * x + k] = toValue(e[k]);
        }
    }
}

void MP_calcSubDeNoiseAverageLayerRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const SubAverageOp& op = *static_cast<const SubAverageOp*>(j.op);
    const int w = j.width, h = j.height;
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.out + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const float g = MP_calcGeometryMethodOpacity(x, y, w, h, 2, j.params);
            if (!(g > 0.0f)) {
                std::memcpy(d + 3 * x, s + 3 * x, 6);
                continue;
            }
            float e[3];
            subAveragePixel(op, x, y, e);
            for (int k = 0; k < 3; ++k)
                d[3 * x + k] = toValue(g < 1.0f ? static_cast<float>(s[3 * x + k]) * (1.0f - g) + e[k] * g : e[k]);
        }
    }
}

} // namespace

MP_Result MP_calcPixelDeNoiseAverage(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float f = unitRow(params->p[0][0]);
    mpf::FrameJob tables;
    tables.value = f + 0.005f;
    mpf::runTablePass(MP_calcDeNoiseAverageLUT, tables);
    mpf::fillSplineTable(params, 1, MP_GradationTable);

    AverageOp op;
    op.src = source;
    op.width = width;
    op.height = height;
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    op.wr = weight14(params->lumr);
    op.wg = weight14(params->lumg);
    op.wb = weight14(params->lumb);
    op.lumr = params->lumr;
    op.lumg = params->lumg;
    op.lumb = params->lumb;
    mpf::FrontSpec front;
    front.comboRow = 2;
    front.geometryRow = 3;
    front.progressEvery = 4;
    // The workers read neighbours of the source: into the scratch picture and copied
    // when the two pictures share memory, straight into the destination otherwise.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    const auto* s0 = reinterpret_cast<const uint8_t*>(source);
    const auto* d0 = reinterpret_cast<const uint8_t*>(destination);
    const bool overlap = d0 < s0 + bytes && s0 < d0 + bytes;
    // Either way the run needs the scratch picture to be available, as callers expect.
    if (!overlap && !MP_UI_GetTempBuffer(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 6))
        return MP_OUTOFMEMORY;
    front.output = overlap ? mpf::Output::ScratchCopy : mpf::Output::Direct;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, front, op);
}

MP_Result MP_calcPixelSubDeNoiseAverage(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    SubAverageOp op;
    op.src = source;
    op.width = width;
    op.height = height;
    op.I = unitRow(params->p[0][0]);
    op.S = unitRow(params->p[1][0]);
    op.wr = weight14(params->lumr);
    op.wg = weight14(params->lumg);
    op.wb = weight14(params->lumb);
    op.ws = static_cast<int>(op.S * 16384.0f);
    MP_calcGeometryPrepare(width, height, 2, params);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* out = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * static_cast<uint64_t>(dstBpp)));
    if (!out)
        return MP_OUTOFMEMORY;
    op.panorama = MP_UI_GetPanoramaMode() == 1;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = out;
    job.params = params;
    job.op = &op;
    mpf::PassOptions options;
    options.progressEvery = 8;
    options.sharedChunk = 4;
    mpf::runRowPass(params->geometry_needed != 0 ? MP_calcSubDeNoiseAverageLayerRows : MP_calcSubDeNoiseAverageRows,
                    job, options);
    std::memcpy(destination, out, pixels * static_cast<size_t>(dstBpp));
    return MP_SUCCESS;
}
