// Gradation curves over luminance as a per-pixel gain (six-point curve, ten-point
// curve through eight slider heights, one curve a channel) and posterisation.

#include "engine/operators/curves/curves_common.h"
#include "engine/operators/curves/curves_fronts.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_spline.h"
#include "engine/operators/mp_color_contrast.h"

#include <cmath>
#include <cstdlib>

namespace {

// Bytes of one gain table, one float for each 16-bit luminance.
constexpr uint64_t kGainBytes = MP_TABLE_SIZE * sizeof(float);

// A curve table turned into gains: entry i / (i / 65535), entry 0 = 0.
void toGains(float* table, int begin, int end)
{
    // Works in place, so it must run once for each entry after the curve is written; a second run
    // would divide again. A curve value of 0.75 at half luminance becomes a gain of 1.5. Entry 0
    // is set apart because it would divide by 0.
    for (int i = begin; i < end; ++i)
        table[i] = i == 0 ? 0.0f : table[i] / (static_cast<float>(i) * mpf::kInv65535);
}

// ---------------------------------------------------------------- one gain over luminance
struct GradationOp {
    // Points into the engine's scratch buffer and is not owned. The table worker writes through
    // it; the pixel pass only reads.
    const float* gain = nullptr;
    const uint16_t* weights = nullptr; // per-pixel luminance weights, or null
    int width = 0;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    MP_Params* params = nullptr;

    struct Row {
        const uint16_t* q;
    };
    Row row(int y) const
    {
        return {weights ? weights + static_cast<size_t>(y) * static_cast<size_t>(width) * 3 : nullptr};
    }
    // One gain, looked up at the pixel's luminance, multiplies all three channels, which keeps
    // their ratios until one is clipped. A gain of 1.5 turns (0.8, 0.4, 0.2) into (1, 0.6, 0.3).
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        float L;
        if (r.q) {
            constexpr float k = 1.0f / 32767.0f;
            const uint16_t* q = r.q + 3 * x;
            L = (static_cast<float>(q[0]) * k) * c.r + (static_cast<float>(q[1]) * k) * c.g +
                (static_cast<float>(q[2]) * k) * c.b;
        } else {
            L = lr * c.r + lg * c.g + lb * c.b;
        }
        const float g = gain[cv::indexUnit(L)];
        return {std::fmin(1.0f, c.r * g), std::fmin(1.0f, c.g * g), std::fmin(1.0f, c.b * g)};
    }
};

void MP_calcGradationLagrangeLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const auto& op = *static_cast<const GradationOp*>(j.op);
    float xs[6], ys[6];
    // The curve's six points come from parameter row 0. Each task fetches them for itself and then
    // fills only its own range.
    MP_getSplineRow(*j.params, 0, xs, ys);
    const int begin = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    // The pointer is const for the pixel pass; the cast is for this worker, which runs before that
    // pass.
    float* table = const_cast<float*>(op.gain);
    MP_calcSplineTable(begin, end, table, xs, ys);
    toGains(table, begin, end);
}

// The shared part of the two luminance gradation fronts; 'fill' builds the gain
// table after the geometry is prepared.
template <class Fill>
MP_Result runGradation(int width, int height, const uint16_t* source, uint16_t* destination, int dstBpp,
                       MP_Params* params, int comboRow, int geometryRow, Fill fill)
{
    // Tried first so that a shortage shows before any work is done. The returned pointer is not
    // kept, since the buffer is asked for again below.
    if (!MP_UI_GetTempBuffer(kGainBytes))
        return MP_OUTOFMEMORY;
    // Negative sizes count as 0, which avoids a huge product after the cast to size_t.
    const size_t samples = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 3;
    // An empty picture still asks for one byte, because malloc(0) may return null and would look
    // like a failure.
    uint16_t* weights = static_cast<uint16_t*>(std::malloc(samples ? samples * sizeof(uint16_t) : 1));
    if (!weights)
        return MP_OUTOFMEMORY;
    GradationOp op;
    op.width = width;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.params = params;
    if (samples && MP_UI_GetLuminancePerPixel() > 0) {
        MP_calcColorContrastPrePass(0.25f, source, weights, width, height, 6, 6);
        op.weights = weights;
    }
    // The pre-pass may have replaced the scratch buffer: ask again.
    op.gain = static_cast<float*>(MP_UI_GetTempBuffer(kGainBytes));
    if (!op.gain) {
        std::free(weights);
        return MP_OUTOFMEMORY;
    }
    // Comes after the final buffer address is known, since fill writes through op.gain.
    if (samples)
        fill(op);
    const MP_Result r = mpf::runPointFront(width, height, source, destination, dstBpp, params,
                                           cv::pointSpec(comboRow, geometryRow, 8), op);
    // The pixel pass reads the weights through op, so they are freed only after it. Any new return
    // between the allocation and here must free them too.
    std::free(weights);
    return r;
}

// ---------------------------------------------------------------- one gain a channel
struct ColorGradationOp {
    const float* gain = nullptr; // red, green, blue tables one after the other
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    struct Row {};
    Row row(int) const { return {}; }
    // All three tables are read at the same luminance index, not at the channel's own value. Since
    // the gains differ by channel, the colour can shift with brightness.
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const int i = cv::indexUnit(lr * c.r + lg * c.g + lb * c.b);
        return {std::fmin(1.0f, c.r * gain[i]), std::fmin(1.0f, c.g * gain[MP_TABLE_SIZE + i]),
                std::fmin(1.0f, c.b * gain[2 * MP_TABLE_SIZE + i])};
    }
};

void MP_calcColorGradationLUT(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const auto& op = *static_cast<const ColorGradationOp*>(j.op);
    const int begin = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    // Channel c takes its curve from parameter row c and writes the c-th table, the same order in
    // which effect reads them.
    for (int c = 0; c < 3; ++c) {
        float xs[6], ys[6];
        MP_getSplineRow(*j.params, c, xs, ys);
        float* table = const_cast<float*>(op.gain) + static_cast<size_t>(c) * MP_TABLE_SIZE;
        MP_calcSplineTable(begin, end, table, xs, ys);
        toGains(table, begin, end);
    }
}

// ---------------------------------------------------------------- posterize
struct PosterizeOp {
    // Fixed-point weights with 16384 for 1.0.
    int wr = 0, wg = 0, wb = 0;
    struct Row {};
    Row row(int) const { return {}; }
    // The luminance index in integers; white lands on the last entry when the
    // weights sum to 1, and anything beyond it reads the last entry too.
    float gainOf(const uint16_t* px) const
    {
        // The sum is a signed int. White with weights summing to 16384 reaches 1073725440 and
        // shifts down to 65535; non-negative weights may sum to 32768 before the int overflows.
        const int i = (wr * px[0] + wg * px[1] + wb * px[2]) >> 14;
        return MP_SharedTable[i < 0 ? 0 : (i > 65535 ? 65535 : i)];
    }
    // Works directly on the 0..65535 scale, with no detour through 0..1. The value is bounded on
    // both sides before the narrowing to 16 bits, which would otherwise wrap.
    void effect16(const Row&, int, int, const uint16_t* px, uint16_t* out) const
    {
        const float g = gainOf(px);
        for (int c = 0; c < 3; ++c) {
            const float v = std::fmin(65535.0f, static_cast<float>(px[c]) * g);
            out[c] = static_cast<uint16_t>(static_cast<int>(v > 0.0f ? v : 0.0f));
        }
    }
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        // Folding 1 / 65535 into the gain brings the raw channels to the 0..1 scale in the same
        // multiplication.
        const float g = gainOf(px) * mpf::kInv65535;
        return {std::fmin(1.0f, static_cast<float>(px[0]) * g), std::fmin(1.0f, static_cast<float>(px[1]) * g),
                std::fmin(1.0f, static_cast<float>(px[2]) * g)};
    }
};

// Truncates, so 0.299 becomes 4898. The shift by 14 in gainOf undoes the scale.
inline int weight14(float lum) { return static_cast<int>(lum * 16384.0f); }

} // namespace

MP_Result MP_calcPixelGradationLagrange(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    // Parameter row 0 holds the curve, so the combo and geometry rows are 1 and 2.
    return runGradation(width, height, source, destination, dstBpp, params, 1, 2, [&](GradationOp& op) {
        cv::runTables(MP_calcGradationLagrangeLUT, &op, params);
    });
}

MP_Result MP_calcPixelAdjustLuminance(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    return runGradation(width, height, source, destination, dstBpp, params, 8, 9, [&](GradationOp& op) {
        float xs[10], ys[10];
        for (int k = 0; k < 10; ++k)
            xs[k] = static_cast<float>(k) / 9.0f;
        ys[0] = 0.0f;
        // The eight sliders are the heights at x = 1/9 to 8/9, between ends fixed at 0 and 1.
        // Slider 0 therefore acts at luminance 0.11, and black and white are anchored.
        for (int k = 0; k < 8; ++k)
            ys[k + 1] = params->p[k][0];
        ys[9] = 1.0f;
        float* table = const_cast<float*>(op.gain);
        // The curve is solved in one call for the whole table, not in task ranges, so the gains
        // are also made in one go.
        MP_calcSplineSolve(0.0f, 1.0f, 65535, table, 10, xs, ys);
        toGains(table, 0, MP_TABLE_SIZE);
    });
}

MP_Result MP_calcPixelColorGradation(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    ColorGradationOp op;
    // Three tables back to back. No pre-pass runs in this front, so the buffer is fetched once.
    op.gain = static_cast<float*>(MP_UI_GetTempBuffer(3 * kGainBytes));
    if (!op.gain)
        return MP_OUTOFMEMORY;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    if (width > 0 && height > 0)
        cv::runTables(MP_calcColorGradationLUT, &op, params);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(3, 4, 8), op);
}

MP_Result MP_calcPixelPosterize(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    PosterizeOp op;
    op.wr = weight14(params->lumr);
    op.wg = weight14(params->lumg);
    op.wb = weight14(params->lumb);
    // The slider is held to its range, so the step stays above 0.
    const float q = (0.3f - MP_clampUnit(params->p[0][0]) * 0.3f) * 0.99f + 0.005f;
    // q runs from 0.302 at slider 0 down to 0.005 at slider 1. The table has to be filled before
    // the pixel pass, because gainOf reads its gains from MP_SharedTable.
    if (width > 0 && height > 0)
        mpf::fillPosterizeTable(q);
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, cv::pointSpec(1, 2, 4), op);
}
