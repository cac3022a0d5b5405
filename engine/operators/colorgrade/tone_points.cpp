// Tone operators: percentile black, mid and white point; light and shadow;
// colouring of lights and shadows.

#include "engine/operators/colorgrade/colorgrade_common.h"
#include "engine/operators/colorgrade/colorgrade_fronts.h"
#include "engine/operators/colorgrade/point_rows.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_color_contrast.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

// ---------------------------------------------------------------- percentile points
struct PercentOp {
    // The three points are luminances on the 0..1 scale and are expected in rising order, which
    // the front's choice of fractions provides.
    float b, m, w;        // black, mid and white point
    // The added 0.001 keeps both reciprocals finite when two points fall on the same histogram
    // entry.
    float invWM, invMB;   // 1 / (w - m + 0.001), 1 / (m - b + 0.001)
    float lr, lg, lb;

    struct Row {};
    Row row(int) const { return {}; }

    // Maps luminance L to a target T in pieces that meet near 0.5 at the mid point and near 1 at
    // the white point, then scales the pixel by T / L. With points 0.2, 0.5 and 0.8, L = 0.35
    // gives t = 0.498, T = 0.124 and a gain of 0.354. Below the black point the pixel becomes
    // black.
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const MP_RGBf c = mpf::unitPixel(px);
        const float L = c.r * lr + c.g * lg + c.b * lb;
        float T;
        if (L >= w) {
            const float d = w - L;
            T = (1.0f - d * d) * 0.5f + 0.5f;
        } else if (L >= m) {
            const float t = (L - m) * invWM;
            T = (1.0f - (1.0f - t) * (1.0f - t)) * 0.5f + 0.5f;
        } else if (L >= b) {
            const float t = (L - b) * invMB;
            T = t * t * 0.5f;
        } else {
            return {0.0f, 0.0f, 0.0f};
        }
        const float f = T / (L + 0.001f);
        return {c.r * f, c.g * f, c.b * f};
    }
};

// Histogram of the 16-bit luminance with the weights trunc(lum * 16383): each task
// counts its rows on its own and adds its counts to the front's histogram.
struct HistogramJob {
    // The record, the counters and the mutex are borrowed from the front's stack, so the front
    // must wait for all tasks before it leaves.
    const uint16_t* src;
    int width;
    uint32_t wr, wg, wb;
    int32_t* counts;
    std::mutex* merge;
};

void MP_calcPercentHistogramRows(TaskFuncParams t)
{
    const auto& j = *reinterpret_cast<const HistogramJob*>(t.w[MP_TW_JOB]);
    // With indices up to 65535 this takes at least 256 KB, which each task's stack must be able to
    // hold.
    int32_t local[MP_TABLE_SIZE] = {}; // on the task's own stack: no allocation
    const size_t w = static_cast<size_t>(j.width);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        for (size_t x = 0; x < w; ++x) {
            // The weights are at most 16383, so the largest sum is 3 * 65535 * 16383 = 3220979715,
            // which fits in 32 unsigned bits. White with weights summing to 16383 lands in entry
            // 65531, not 65535.
            const uint32_t v = (s[3 * x] * j.wr + s[3 * x + 1] * j.wg + s[3 * x + 2] * j.wb) >> 14;
            // Weights that sum above 1 could reach past the last counter.
            ++local[v < 65535u ? v : 65535u];
        }
    }
    // The lock is taken once a task, after the counting, so tasks do not wait for each other pixel
    // by pixel.
    std::lock_guard<std::mutex> guard(*j.merge);
    for (int i = 0; i < MP_TABLE_SIZE; ++i)
        j.counts[i] += local[i];
}

// Fixed-point luminance weight trunc(lum * scale), bounded to 0..scale so that a
// weighted sum of three 16-bit channels stays within 32 unsigned bits.
uint32_t fixedWeight(float lum, float scale)
{
    // A negative or NaN weight becomes 0. For example, 0.299 with scale 16383 gives 4898.
    const float v = lum * scale;
    return v > 0.0f ? (v < scale ? static_cast<uint32_t>(v) : static_cast<uint32_t>(scale)) : 0u;
}

// Number of pixels that make up the share f of n, so 1000 and 0.5 give 500. Zero, negative and NaN
// products give 0, which the cumulative search meets at its first entry. Huge products are capped
// because converting them to int64_t would be undefined.
int64_t threshold(float n, float f)
{
    const float v = n * f;
    if (!(v > 0.0f))
        return 0;
    return v >= 9.0e18f ? INT64_MAX : static_cast<int64_t>(v);
}

// ---------------------------------------------------------------- light and shadow
struct LightShadowOp {
    // lc is the luminance above which pixels are scaled down and sc the one below which they turn
    // black. el and es are exponents, used only while the two tables are filled.
    float lc, sc, el, es;
    float lr, lg, lb;
    // Borrowed, three values a pixel in the layout of the source. When set, it replaces lr, lg and
    // lb.
    const uint16_t* weights = nullptr; // per-pixel luminance weights (0..32767) or null
    int width = 0;

    struct Row {
        const uint16_t* weights;
    };
    Row row(int y) const
    {
        return {weights ? weights + static_cast<size_t>(y) * static_cast<size_t>(width) * 3 : nullptr};
    }

    // Expects MP_SharedTable and MP_GradationTable to be filled by MP_calcLightShadowLUT
    // beforehand. L is measured once and kept: the cut and the blackout change the channels, but
    // both blend weights still follow the original luminance.
    MP_RGBf effect(const Row& r, int x, int, const uint16_t* px) const
    {
        float c[3] = {mpf::unit(px[0]), mpf::unit(px[1]), mpf::unit(px[2])};
        float L;
        if (r.weights) {
            const uint16_t* k = r.weights + 3 * x;
            // A stored weight of 32767 stands for 1.0.
            L = (c[0] * static_cast<float>(k[0]) + c[1] * static_cast<float>(k[1]) + c[2] * static_cast<float>(k[2])) *
                (1.0f / 32767.0f);
        } else {
            L = c[0] * lr + c[1] * lg + c[2] * lb;
        }
        if (L > lc) {
            const float ratio = lc / L;
            for (float& v : c)
                v *= ratio;
        }
        if (L < sc)
            c[0] = c[1] = c[2] = 0.0f;
        const float S = L * L;
        for (float& v : c)
            v = S * MP_SharedTable[cg::indexUnit(v)] + (1.0f - S) * v;
        const float P = (1.0f - L) * 0.5f;
        for (float& v : c)
            v = P * MP_GradationTable[cg::indexUnit(v)] + (1.0f - P) * v;
        return {c[0], c[1], c[2]};
    }
    // The plain road a row at a time: eight pixels a step where the processor has
    // AVX2 and the luminance comes from the record, the rest one by one.
    bool avx2 = false;
    void row16(const Row& r, int y, const uint16_t* s, uint16_t* d, int w) const
    {
        const cg::LightShadowRow l{lc, sc, {lr, lg, lb}, MP_SharedTable, MP_GradationTable};
        // The vector routine knows only three fixed weights, so per-pixel weights send the whole
        // row through effect. Otherwise it returns a multiple of eight: for w = 19 it does 16 and
        // the loop finishes 3.
        const int done = avx2 && !r.weights ? cg::lightShadowRowAvx2(l, s, d, w) : 0;
        for (int x = done; x < w; ++x) {
            const MP_RGBf e = effect(r, x, y, s + 3 * x);
            mpf::store(d + 3 * x, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
        }
    }
};

// Each task writes only its own entries, but the tables are global, so the front keeps the engine
// lock from filling them until the last pixel is done.
void MP_calcLightShadowLUT(TaskFuncParams t)
{
    const auto& op = *static_cast<const LightShadowOp*>(mpf::jobOf(t).op);
    // The light exponent is el squared, while the shadow exponent is es as it stands.
    const double light = static_cast<double>(op.el * op.el);
    const double shadow = op.es;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const double x = static_cast<float>(i) * mpf::kInv65535;
        MP_SharedTable[i] = static_cast<float>(std::pow(x, light));
        // The 0.001 keeps the base above 0, so entry 0 is not black: with an exponent of 1 it
        // holds 0.001.
        MP_GradationTable[i] = static_cast<float>(std::pow(x + 0.001, shadow));
    }
}

// ---------------------------------------------------------------- colour of lights and shadows
struct ColorLightShadowOp {
    float el, es;
    uint32_t wr, wg, wb;

    struct Row {};
    Row row(int) const { return {}; }

    // Blends the pixel with its own channels passed through a table. The table's output is scaled
    // to the pixel's channel sum, so the blend changes colour but keeps r + g + b unless all three
    // table values are 0.
    MP_RGBf effect(const Row&, int, int, const uint16_t* px) const
    {
        const uint32_t n = (px[0] * wr + px[1] * wg + px[2] * wb) >> 14;
        const float l = static_cast<float>(n) * mpf::kInv65535;
        const float* table;
        float s;
        // The strength s is 1 at black, falls to about 0 at mid luminance and rises again to 1 at
        // white. The change of table therefore happens where it has no visible weight. A luminance
        // of 0.75 gives s = 0.5 with MP_SharedTable.
        if (n < 32767u) {
            s = 2.0f * (0.5f - l);
            table = MP_GradationTable;
        } else {
            s = 2.0f * (l - 0.5f);
            table = MP_SharedTable;
        }
        const MP_RGBf c = mpf::unitPixel(px);
        const float tr = table[px[0]], tg = table[px[1]], tb = table[px[2]];
        const float ST = tr + tg + tb;
        const float SC = c.r + c.g + c.b;
        const float ratio = ST > 0.0f ? SC / ST : 1.0f;
        const float q = s * ratio;
        const float u = 1.0f - s;
        return {tr * q + u * c.r, tg * q + u * c.g, tb * q + u * c.b};
    }
};

// ln(1 + i k)^e / ln(2)^e, the divisor a single-precision value applied through its
// single-precision reciprocal.
void fillLogPower(float* table, int begin, int end, float e)
{
    // Dividing by ln(2)^e brings the last entry, where 1 + x is 2, to about 1, so white stays
    // white for every exponent.
    const float divisor = static_cast<float>(std::pow(static_cast<double>(static_cast<float>(M_LN2)), e));
    const double r = 1.0f / divisor;
    for (int i = begin; i < end; ++i) {
        const double x = static_cast<float>(i) * mpf::kInv65535;
        table[i] = static_cast<float>(std::pow(std::log(1.0 + x), static_cast<double>(e)) * r);
    }
}

void MP_calcColorLightShadowLUT(TaskFuncParams t)
{
    const auto& op = *static_cast<const ColorLightShadowOp*>(mpf::jobOf(t).op);
    const int begin = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    fillLogPower(MP_SharedTable, begin, end, op.el);
    fillLogPower(MP_GradationTable, begin, end, op.es);
}

} // namespace

// Finds the luminances below which the shares fs, fm and fl of the pixels lie. Tasks build a
// histogram, then one walk over its running sum finds all three. An empty picture has thresholds
// of 0 and gives three points at 0.
MP_PercentilePoints MP_calcPercentilePoints(const uint16_t* source, int width, int height, const MP_Params& params,
                                            float fs, float fm, float fl)
{
    // MP_calcPixelpercentbwpoint already holds this lock when it calls here, so the lock has to
    // allow nested use by one thread.
    MP_EngineLock lock;
    // The counters live on the front's stack (no allocation, no failure path); the
    // tasks count their rows apart and add their counts in.
    int32_t counts[MP_TABLE_SIZE] = {};
    if (width > 0 && height > 0) {
        std::mutex merge;
        HistogramJob job{source,
                         width,
                         fixedWeight(params.lumr, 16383.0f),
                         fixedWeight(params.lumg, 16383.0f),
                         fixedWeight(params.lumb, 16383.0f),
                         counts, &merge};
        TaskFuncParams words{};
        words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
        MP_RunBands(MP_calcPercentHistogramRows, words, height, mpf::threadCount());
        // Must stay inside this block: the job and the mutex go out of scope at its end, and the
        // counters are complete only after the last task has merged.
        MP_WaitAllTasks();
    }
    // Cumulative counts in 64 bits: a picture of more than 2^31 pixels must not wrap.
    const float n = static_cast<float>(static_cast<double>(width) * static_cast<double>(height));
    const int64_t ts = threshold(n, fs), tm = threshold(n, fm), tl = threshold(n, fl);
    int is = -1, im = -1, il = -1;
    int64_t sum = 0;
    for (int i = 0; i < MP_TABLE_SIZE; ++i) {
        sum += counts[i];
        // The index is set once, at the first entry where the running sum reaches the threshold;
        // -1 marks a point not yet found.
        if (is < 0 && sum >= ts)
            is = i;
        if (im < 0 && sum >= tm)
            im = i;
        if (il < 0 && sum >= tl)
            il = i;
    }
    // The divisor is 65536, so an index converts exactly and the highest point, 65535 / 65536,
    // stays just below 1.
    constexpr float k16 = 1.0f / 65536.0f;
    return {static_cast<float>(is) * k16, static_cast<float>(im) * k16, static_cast<float>(il) * k16};
}

MP_Result MP_calcPixelpercentbwpoint(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    // For sliders in 0..1 the shares lie in 0..0.33, 0.335..0.665 and 0.67..1, so they cannot
    // cross and the points come out in order. With all sliders at 0.5 they are about 0.02, 0.5 and
    // 0.95.
    const float fs = static_cast<float>(std::pow(static_cast<double>(params->p[0][0]), 4.0) * 0.33f);
    const float fm = (1.0f - params->p[1][0]) * 0.33f + 0.335f;
    const float fl = static_cast<float>(std::pow(static_cast<double>(params->p[2][0]), 0.25) * 0.33f + 0.67f);
    const MP_PercentilePoints pts = MP_calcPercentilePoints(source, width, height, *params, fs, fm, fl);
    PercentOp op;
    op.b = pts.black;
    op.m = pts.mid;
    op.w = pts.white;
    op.invWM = 1.0f / (op.w - op.m + 0.001f);
    op.invMB = 1.0f / (op.m - op.b + 0.001f);
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    mpf::FrontSpec frontSpec;
    // The sliders take parameter rows 0 to 2, and the combo and geometry rows follow them. The
    // other fronts here are laid out the same way.
    frontSpec.comboRow = 3;
    frontSpec.geometryRow = 4;
    frontSpec.progressEvery = 0;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelLightShadow(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                  int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    LightShadowOp op;
    // For sliders in 0..1 the upper limit stays in 0.5..1 and the lower in 0..0.5. The exponents
    // run from 1.95 at slider 0 down to 0.05 at slider 1, so they never reach 0.
    op.lc = params->p[0][0] * 0.5f + 0.5f;
    op.sc = params->p[1][0] * 0.5f;
    op.el = (1.0f - params->p[2][0]) * 1.9f + 0.05f;
    op.es = (1.0f - params->p[3][0]) * 1.9f + 0.05f;
    op.lr = params->lumr;
    op.lg = params->lumg;
    op.lb = params->lumb;
    op.width = width;
    op.avx2 = MP_CpuHasAVX2();
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t values = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    // Allocated even when per-pixel luminance is off, so a failure is reported in both modes. The
    // owner lives until the return, which covers the whole pixel pass that reads through
    // op.weights.
    std::unique_ptr<uint16_t[]> weights(new (std::nothrow) uint16_t[values]);
    if (!weights)
        return MP_OUTOFMEMORY;
    if (MP_UI_GetLuminancePerPixel() > 0) {
        MP_calcColorContrastPrePass(0.25f, source, weights.get(), width, height, 6, 6);
        op.weights = weights.get();
    }
    // The tables must be complete before the pixel pass starts, because effect reads them
    // directly.
    cg::runTables(MP_calcLightShadowLUT, &op, params);
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 4;
    frontSpec.geometryRow = 5;
    frontSpec.progressEvery = 8;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}

MP_Result MP_calcPixelColorLightShadow(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                       int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    ColorLightShadowOp op;
    // The slider is first mapped to 0.01..1, so spreadExponent is not given 0.
    op.el = cg::spreadExponent(params->p[0][0] * 0.99f + 0.01f);
    op.es = cg::spreadExponent(params->p[1][0] * 0.99f + 0.01f);
    // The scale is 16384 here, matching the shift by 14 in effect: weights that sum to exactly
    // 16384 give index 65535 for white.
    op.wr = fixedWeight(params->lumr, 16384.0f);
    op.wg = fixedWeight(params->lumg, 16384.0f);
    op.wb = fixedWeight(params->lumb, 16384.0f);
    if (width > 0 && height > 0)
        cg::runTables(MP_calcColorLightShadowLUT, &op, params);
    mpf::FrontSpec frontSpec;
    frontSpec.comboRow = 2;
    frontSpec.geometryRow = 3;
    frontSpec.progressEvery = 8;
    return mpf::runPointFront(width, height, source, destination, dstBpp, params, frontSpec, op);
}
