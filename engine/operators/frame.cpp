// The operator front frame: passes, tables, the final blend and the common front.

#include "engine/operators/mp_frame.h"
#include "engine/operators/frame_blend.h"
#include "engine/core/mp_picture.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_spline.h"

#include <array>
#include <emmintrin.h>
#include <cmath>
#include <cstring>
#include <utility>


namespace mpf {

// A comboRow outside the table leaves mode and opacity at Layer's own defaults, so a caller
// without a blend row can pass -1. The opacity field is a percentage: 50 in the row becomes 0.5. A
// negative geometryRow turns the geometry off.
Layer readLayer(const MP_Params& params, int comboRow, int geometryRow)
{
    Layer layer;
    if (comboRow >= 0 && comboRow < MP_PARAM_ROWS) {
        // A NaN fails both comparisons and gives mode 0. A fraction is dropped, so 3.7 selects
        // mode 3.
        const float m = params.p[comboRow][0];
        // Modes outside 0..42 blend as mode 0; bounding first keeps the conversion defined.
        layer.mode = (m > 0.0f && m < static_cast<float>(MP_LAYER_METHOD_COUNT)) ? static_cast<int>(m) : 0;
        layer.opacity = params.p[comboRow][1] * 0.01f;
    }
    layer.geometryRow = geometryRow;
    // Both conditions matter: a valid row still counts as no geometry while geometry_needed is 0,
    // and the blend then uses weight 1 everywhere.
    layer.geometry = geometryRow >= 0 && params.geometry_needed != 0;
    return layer;
}

// Fills the globals g_CalcJob and g_MPCalcTask and returns the task words by value, so a pass can
// set its own row range in its copy. Because the globals hold one job at a time, the entry points
// here take MP_EngineLock before they start a pass.
TaskFuncParams installJob(FrameJob& job)
{
    g_CalcJob.width = job.width;
    g_CalcJob.height = job.height;
    g_CalcJob.src = job.src;
    g_CalcJob.dst = job.out;
    g_CalcJob.layerMode = job.layer.mode;
    g_CalcJob.opacity = job.layer.opacity;
    g_CalcJob.geometryRow = job.layer.geometryRow;
    // Only the address is stored, so the job must stay alive until the last task has finished. The
    // passes below ensure this by waiting before they return.
    g_CalcJob.ext = &job;
    g_MPCalcTask.w[MP_TW_PARAMS] = reinterpret_cast<intptr_t>(job.params);
    g_MPCalcTask.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&g_CalcJob);
    return g_MPCalcTask;
}

int threadCount()
{
    const int n = MP_UI_GetIdealThreadCount();
    return n < 1 ? 1 : n;
}

// Runs rows [lo, hi) in waves and waits for each wave before starting the next. A negative lo
// means the top, a negative or too large hi means the bottom. The caller must hold the engine
// lock, as installJob writes globals.
int runRowPass(MP_TaskFunc worker, FrameJob& job, const PassOptions& options)
{
    TaskFuncParams words = installJob(job);
    const int h = job.height;
    const int lo = options.lo < 0 ? 0 : options.lo;
    const int hi = options.hi < 0 || options.hi > h ? h : options.hi;
    const int n = threadCount();
    // A maxBands of 0 or less, or one not below the thread count, sets no limit.
    const int bands = options.maxBands > 0 && options.maxBands < n ? options.maxBands : n;
    // The wave count comes from the full height and thread count, not from lo, hi or maxBands, so
    // the returned value is the same for a partial or empty range.
    const int waves = MP_WaveCount(h, n);
    if (hi <= lo)
        return waves;
    const int span = hi - lo;
    int start = lo;
    MP_SharedRows shared;
    for (int i = 0; i < waves; ++i) {
        if (options.sharedChunk > 0) {
            // Asking for the end of the last band gives the end of the whole wave. The tasks then
            // take sharedChunk rows at a time from that range instead of fixed bands.
            const int end = lo + MP_WaveBandEnd(i, bands, bands, waves, span);
            MP_RunSharedRows(shared, worker, words, start, end, bands, options.sharedChunk);
            start = end;
        }
        for (int j = 1; j <= bands && options.sharedChunk <= 0; ++j) {
            const int end = lo + MP_WaveBandEnd(i, j, bands, waves, span);
            // An empty band starts no task and leaves start alone, so the next band continues from
            // the same row and none is skipped.
            if (end > start) {
                words.w[MP_TW_BEGIN] = start;
                words.w[MP_TW_END] = end;
                words.w[MP_TW_SLICE] = j - 1;
                words.w[MP_TW_SLICES] = bands;
                MP_RunTask(worker, words);
                start = end;
            }
        }
        // The wait must come before the report: only then are all rows before start really done.
        MP_WaitAllTasks();
        // Progress is measured against the full height, not the span. With height 1000 and start
        // at 250, it reports the offset plus a quarter of g_ProgressSpan.
        if (options.progressEvery > 0 && i % options.progressEvery == 0 && h > 0)
            MP_ProgressReport(g_ProgressId,
                              g_ProgressOffset + g_ProgressSpan * static_cast<float>(start) / static_cast<float>(h));
    }
    return waves;
}

// Splits entries [0, total) into one band per thread, with no waves and no progress report. The
// ending only chooses which call launches the bands; both paths wait, so the table is complete on
// return.
void runTablePass(MP_TaskFunc worker, FrameJob& job, int total, Ending ending)
{
    if (ending == Ending::Whole)
        MP_StartBands(worker, installJob(job), total, threadCount());
    else
        MP_RunBands(worker, installJob(job), total, threadCount());
    MP_WaitAllTasks();
}

// Covers the full height in one go, without waves or progress. A positive sharedChunk lets free
// tasks take rows in small groups, which suits rows of uneven cost; otherwise each task gets a
// fixed band.
void runPrePass(MP_TaskFunc worker, FrameJob& job, int sharedChunk, Ending ending)
{
    // Lives in this scope so that it outlasts the tasks that draw rows from it; the wait at the
    // end guarantees that.
    MP_SharedRows shared;
    const bool whole = ending == Ending::Whole;
    if (sharedChunk > 0 && whole)
        MP_StartSharedRows(shared, worker, installJob(job), 0, job.height, threadCount(), sharedChunk);
    else if (sharedChunk > 0)
        MP_RunSharedRows(shared, worker, installJob(job), 0, job.height, threadCount(), sharedChunk);
    else if (whole)
        MP_StartBands(worker, installJob(job), job.height, threadCount());
    else
        MP_RunBands(worker, installJob(job), job.height, threadCount());
    MP_WaitAllTasks();
}

namespace {
// Source and destination share one row size and have no padding between rows, which lets a band be
// copied as a single block.
struct CopySpec {
    uint8_t* dst;
    const uint8_t* src;
    size_t rowBytes;
};

void copyRows(TaskFuncParams t)
{
    const CopySpec& c = *static_cast<const CopySpec*>(jobOf(t).op);
    const size_t y0 = static_cast<size_t>(t.w[MP_TW_BEGIN]);
    const size_t y1 = static_cast<size_t>(t.w[MP_TW_END]);
    std::memmove(c.dst + y0 * c.rowBytes, c.src + y0 * c.rowBytes, (y1 - y0) * c.rowBytes);
}
} // namespace

// The parameter bpp counts bytes, not bits: 1920 pixels at 6 bytes make rows of 11520 bytes. Equal
// pointers or an empty picture return before the lock is taken.
void copyPicture(void* dst, const void* src, int width, int height, int bpp)
{
    if (dst == src || width <= 0 || height <= 0)
        return;
    MP_EngineLock lock;
    CopySpec front{static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src),
                   static_cast<size_t>(width) * static_cast<size_t>(bpp)};
    FrameJob job;
    job.width = width;
    job.height = height;
    // The tasks read this local through the job, which is valid because runPrePass returns only
    // after they have finished.
    job.op = &front;
    runPrePass(copyRows, job);
}

// Turns a slider into a pixel radius and a sampling step, with the radius cut to a multiple of the
// step. For a raw radius of 10, a loopstep of 1 and a multiplier of 4, the step is 1 + 10 / 4 = 3
// and the radius becomes 9.
Reach reach(float slider, float maxRadius, const MP_Params& params)
{
    // One single-precision product, left to right, like the record's own fields: the
    // row value 0.02 is then the 10 pixels its slider shows (a double product of the
    // same floats gives 9.99999..., truncated to 9).
    float r = slider * maxRadius;
    r = r * params.previewscalingfactor;
    r = r * params.unit_kernel_multiplier;
    // Written as a negated test so that a NaN also becomes 0 before the conversion to int.
    if (!(r > 0.0f))
        r = 0.0f;
    // The radial weight table is addressed with offsets of -500 to 500, so a larger radius would
    // not fit it.
    if (r > 500.0f)
        r = 500.0f;
    int radius = static_cast<int>(r);
    const float mult = params.cpu_loopstep_mulitplier;
    // The range test keeps the conversion to int defined and the divisor at least 1, so the
    // division below cannot be by zero. A NaN also gives 1.
    const int divisor = mult >= 1.0f && mult < 1e9f ? static_cast<int>(mult) : 1;
    int step = params.loopstep + radius / divisor;
    if (step < 1)
        step = 1;
    // A radius smaller than the step drops to 0 here and is then raised to 1: radius 2 with step 5
    // returns radius 1, the one case where the radius need not be a multiple of the step.
    radius -= radius % step;
    if (radius < 1)
        radius = 1;
    return {radius, step};
}

// Starts from a fixed seed so that each run begins the same way, then reseeds from the generator's
// own output. With reseeds at 0 the fixed seed stays in force. The shift must be 0 to 31 for a
// 32-bit value.
void seedRandom(int reseeds, int shift, bool masked)
{
    MP_UI_SetRandomSeed(0x12345678);
    for (int i = 0; i < reseeds; ++i) {
        // The two draws are separate statements because the order matters: inside one expression
        // the compiler could call them either way round and change the seed.
        const uint32_t a = static_cast<uint32_t>(MP_Random());
        const uint32_t b = static_cast<uint32_t>(MP_Random());
        // The masked form keeps the seed within 31 bits, so never negative, and takes only the low
        // 15 bits of b. The other form adds with wraparound at 32 bits.
        const uint32_t seed = masked ? (((a << shift) & 0x7fffffffu) | (b & 0x7fffu)) : ((a << shift) + b);
        MP_UI_SetRandomSeed(static_cast<int>(seed));
    }
}

// ---------------------------------------------------------------- table workers
void MP_calcRadialKernelWeightsRows(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const int r = j.radius;
    const float s = j.scale;
    // Here the end word is the last row itself, not one past it, unlike the other workers;
    // fillRadialWeights passes end - 1 to match.
    const int last = static_cast<int>(t.w[MP_TW_END]);
    for (int dy = static_cast<int>(t.w[MP_TW_BEGIN]); dy <= last; ++dy) {
        // Points at the centre column, so row[dx] is valid for negative dx too. The offset 500
        // moves dy from -500..500 to 0..1000.
        float* row = MP_KernelWeightTable + static_cast<size_t>(dy + 500) * MP_KERNEL_WEIGHT_SIDE + 500;
        for (int dx = -r; dx <= r; ++dx) {
            const int d = dx * dx + dy * dy;
            const float k = s * static_cast<float>(d);
            // Bounds the index to 0..65535 before use, and the order of tests sends a NaN to 0.
            // With scale 100, dx 3 and dy 4, d is 25 and the index 2500.
            const int idx = k >= 65535.0f ? 65535 : (k > 0.0f ? static_cast<int>(k) : 0);
            row[dx] = g_ExpTable[idx];
        }
    }
}

void fillRadialWeights(int radius, float scale)
{
    MP_EngineLock lock;
    FrameJob job;
    // The clamp keeps every row and column the workers touch inside the table.
    job.radius = radius < 0 ? 0 : (radius > 500 ? 500 : radius);
    job.scale = scale;
    TaskFuncParams words = installJob(job);
    const int r = job.radius;
    const int n = threadCount();
    const int rows = 2 * r + 1;
    // Rows run from -r to r, so the bands are shifted here by hand rather than started at 0 by
    // runTablePass. A radius of 2 gives five rows, -2 to 2.
    int start = -r;
    for (int i = 1; i <= n; ++i) {
        const int end = -r + MP_BandEnd(i, n, rows); // exclusive
        if (end > start) {
            words.w[MP_TW_BEGIN] = start;
            words.w[MP_TW_END] = end - 1;
            MP_RunTask(MP_calcRadialKernelWeightsRows, words);
        }
        start = end;
    }
    MP_WaitAllTasks();
}

// Each task reads the row's six points into its own arrays, so the bands share nothing but the
// output table, where their ranges do not overlap.
void MP_calcSplineRowTableRows(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    float xs[6];
    float ys[6];
    MP_getSplineRow(*j.params, j.tableRow, xs, ys);
    MP_calcSplineTable(static_cast<int>(t.w[MP_TW_BEGIN]), static_cast<int>(t.w[MP_TW_END]), j.table, xs, ys);
}

void fillSplineTable(MP_Params* params, int row, float* table)
{
    MP_EngineLock lock;
    FrameJob job;
    job.params = params;
    job.tableRow = row;
    job.table = table;
    runTablePass(MP_calcSplineRowTableRows, job);
}

void MP_calcGammaLUT(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const double g = j.value;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    // The base is the entry's 16-bit value read as every channel is read (times the
    // single-precision 1/65535), so a gamma of 1 gives back exactly the value that
    // read; only the power is taken in double precision.
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_SharedTable[i] = static_cast<float>(std::pow(static_cast<double>(unit(static_cast<uint16_t>(i))), g));
}

// The gamma, power and posterize fills all write MP_SharedTable, so each replaces the one before.
// Finish using one table before filling the next.
void fillGammaTable(float gamma)
{
    MP_EngineLock lock;
    FrameJob job;
    job.value = gamma;
    runTablePass(MP_calcGammaLUT, job);
}

// Unlike the gamma table, the base here is divided in double precision, so the two tables can
// differ in the last bits for the same exponent.
void MP_calcPowerLUT(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const double e = j.value;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        MP_SharedTable[i] = static_cast<float>(std::pow(i / 65535.0, e));
}

void fillPowerTable(float exponent)
{
    MP_EngineLock lock;
    FrameJob job;
    job.value = exponent;
    runTablePass(MP_calcPowerLUT, job);
}

// Each entry is the ratio of the value rounded down to a multiple of step to the value itself,
// squeezed into about 0.005..0.995. For step 0.25 and x = 0.6, the remainder is 0.1 and the entry
// 0.5 / 0.6 * 0.99 + 0.005 = 0.83. The step must not be 0, as fmod would give NaN.
void MP_calcPosterizeLUT(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const double step = j.value;
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        // The formula divides by x, so entry 0 has to be set apart.
        if (i == 0) {
            MP_SharedTable[0] = 0.0f;
            continue;
        }
        const double x = i / 65535.0;
        const float q = static_cast<float>(std::fmod(x, step));
        MP_SharedTable[i] = static_cast<float>((x - q) / x * 0.99 + 0.005);
    }
}

void fillPosterizeTable(float step)
{
    MP_EngineLock lock;
    FrameJob job;
    job.value = step;
    runTablePass(MP_calcPosterizeLUT, job);
}

// The engine keeps one sine table (the rotation's): a full turn over 65536 entries,
// the cosine a quarter turn (16384 entries) further on.
void fillSineTable()
{
    MP_EngineLock lock;
    FrameJob job;
    runTablePass(::MP_calcSineLUT, job);
}

// Computes one 16-bit luminance per pixel in integer arithmetic, either with weights of its own
// for each pixel or with one set for the picture.
void MP_calcLuminancePlaneRows(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const MP_Params& p = *j.params;
    const size_t w = static_cast<size_t>(j.width);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    const bool perPixel = j.lumWeights && MP_UI_GetLuminancePerPixel() > 0;
    // The weights become 14-bit fixed point, truncated: 0.299, 0.587 and 0.114 give 4898, 9617 and
    // 1867. They add up to 16382 rather than 16384, so white (65535) comes out as 65527.
    const int32_t wr = static_cast<int32_t>(p.lumr * 16384.0f);
    const int32_t wg = static_cast<int32_t>(p.lumg * 16384.0f);
    const int32_t wb = static_cast<int32_t>(p.lumb * 16384.0f);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.plane + static_cast<size_t>(y) * w;
        if (perPixel) {
            // These weights are 15-bit fixed point, hence the shift by 15. A pixel's three weights
            // must add up to at most 32768: 65535 * 32768 is 2147450880, just inside a signed
            // 32-bit sum.
            const uint16_t* k = j.lumWeights + static_cast<size_t>(y) * w * 3;
            for (size_t x = 0; x < w; ++x)
                d[x] = static_cast<uint16_t>((s[3 * x] * static_cast<int32_t>(k[3 * x]) +
                                              s[3 * x + 1] * static_cast<int32_t>(k[3 * x + 1]) +
                                              s[3 * x + 2] * static_cast<int32_t>(k[3 * x + 2])) >>
                                             15);
        } else {
            for (size_t x = 0; x < w; ++x)
                d[x] = static_cast<uint16_t>((s[3 * x] * wr + s[3 * x + 1] * wg + s[3 * x + 2] * wb) >> 14);
        }
    }
}

// The caller sets width, height, src, plane and params in the job; lumWeights may stay null, which
// selects the picture-wide weights.
void fillLuminancePlane(FrameJob& job)
{
    MP_EngineLock lock;
    runPrePass(MP_calcLuminancePlaneRows, job);
}

// ---------------------------------------------------------------- final blend
namespace {
// The final blend, per channel value, of a mode whose channels blend alike. The
// mixes are written without branches: a mix by opacity 1 (or more, taken as 1) or
// by weight 1 gives the blended value exactly, a mix by weight 0 the base value
// exactly, so the results equal the per-pixel rules. A chunk works on local copies
// of a fixed length, which the compiler turns into vector instructions.
constexpr int kChunk = 256;          // pixels
// Must stay a multiple of 4, because mixClampStore steps by four and has no code for a remainder.
constexpr int kLanes = 3 * kChunk;   // channel values

// Mixes twice: first by opacity, then, after the clamp, by the mask weight. With base 0.2, blended
// value 0.8, opacity 0.5 and weight 0.5, the first mix gives 0.5 and the second 0.35.
template <int Mode>
inline uint16_t blendLane(float o, float x, float w, float op, float iop)
{
    float c = mp_blend_detail::channelOf<Mode>(o, x);
    c = op * c + iop * o;
    c = !(c > 0.0f) ? 0.0f : (c > 1.0f ? 1.0f : c);
    c = w * c + (1.0f - w) * o;
    return to16(c);
}

// The same steps as blendLane after the mode formula, four values at a time: the
// same single-precision operations in the same order (no fused multiply-add), the
// clamp as max/min (a NaN becomes 0 as in the scalar rule), and the product for
// the 16-bit value in double precision.
inline void mixClampStore(const float* c, const float* o, const float* g, int32_t* out, float op, float iop)
{
    const __m128 vop = _mm_set1_ps(op);
    const __m128 viop = _mm_set1_ps(iop);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128d scale = _mm_set1_pd(65535.0);
    for (int i = 0; i < kLanes; i += 4) {
        const __m128 vo = _mm_loadu_ps(o + i);
        __m128 v = _mm_add_ps(_mm_mul_ps(vop, _mm_loadu_ps(c + i)), _mm_mul_ps(viop, vo));
        // The operand order matters: _mm_max_ps returns its second operand when either is NaN, so
        // zero has to come second.
        v = _mm_min_ps(_mm_max_ps(v, zero), one);
        const __m128 w = _mm_loadu_ps(g + i);
        v = _mm_add_ps(_mm_mul_ps(w, v), _mm_mul_ps(_mm_sub_ps(one, w), vo));
        // Doubles fit two to a register, so the low and high pairs are converted separately. The
        // conversion truncates: 0.35 becomes 22937.
        const __m128i lo = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(v), scale));
        const __m128i hi = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), scale));
        // Each conversion leaves its two integers in the low half of its register, and this joins
        // the halves back in the original order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi64(lo, hi));
    }
}

template <int Mode>
void blendSpan(const uint16_t* b, const uint16_t* e, uint16_t* d, const float* g, int n, float opacity)
{
    const float op = opacity < 1.0f ? opacity : 1.0f;
    const float iop = 1.0f - op;
    // Full chunks take the vector path and the end of a row the scalar one. A row 600 pixels wide
    // gives spans of 768, 768 and 264 values.
    if (n == kLanes) {
        float o[kLanes], c[kLanes];
        int32_t wide[kLanes];
        uint16_t out[kLanes];
        for (int i = 0; i < kLanes; ++i)
            o[i] = unit(b[i]);
        for (int i = 0; i < kLanes; ++i)
            c[i] = mp_blend_detail::channelOf<Mode>(o[i], unit(e[i]));
        mixClampStore(c, o, g, wide, op, iop);
        // The clamp has already bounded the values to 0..65535, so narrowing loses nothing.
        for (int i = 0; i < kLanes; ++i)
            out[i] = static_cast<uint16_t>(wide[i]);
        std::memcpy(d, out, sizeof(out));
        return;
    }
    for (int i = 0; i < n; ++i)
        d[i] = blendLane<Mode>(unit(b[i]), unit(e[i]), g[i], op, iop);
}

} // namespace

void finalblend::columnSpan(const FrameJob& j, int y, int& first, int& last, float& outside)
{
    const int w = j.width;
    // The whole row with weight 0 outside is the starting value passed to the geometry call.
    first = 0;
    last = w - 1;
    outside = 0.0f;
    MP_geometryRowSpan(y, j.params, &first, &last, &outside);
    // The bounds let the caller's three loops cover each column exactly once. At width 100, a span
    // of 120..130 becomes first 100 and last 99, so all 100 columns get the outside weight.
    first = first < 0 ? 0 : (first > w ? w : first);
    last = last >= w ? w - 1 : (last < first - 1 ? first - 1 : last);
}

void finalblend::rowsByPixel(const FrameJob& j, int y0, int y1, MaskRowFn maskRow)
{
    constexpr int kMaskChunk = 1024;
    const int w = j.width;
    const Layer& layer = j.layer;
    alignas(64) float mask[kMaskChunk];
    for (int y = y0; y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const uint16_t* b = j.base + rowStart;
        const uint16_t* e = j.effect + rowStart;
        uint16_t* d = j.out + rowStart;
        auto pixel = [&](int x, float g) {
            const MP_RGBf s = unitPixel(b + 3 * x);
            // A weight of 0, below 0 or NaN keeps the base pixel, and the effect pixel is not
            // read.
            if (!(g > 0.0f))
                store(d + 3 * x, s);
            else
                blendStore(d + 3 * x, s, unitPixel(e + 3 * x), layer, g);
        };
        float rowWeight = 1.0f;
        // Without geometry the uniformity call is skipped and rowWeight keeps its 1.
        if (!layer.geometry || MP_geometryRowIsUniform(y, j.params, &rowWeight)) {
            for (int x = 0; x < w; ++x)
                pixel(x, rowWeight);
            continue;
        }
        int first, last;
        float outside;
        columnSpan(j, y, first, last, outside);
        for (int x = 0; x < first; ++x)
            pixel(x, outside);
        for (int x0 = first; x0 <= last; x0 += kMaskChunk) {
            // Limits each request to the mask buffer: columns 100..2000 are 1901, taken as 1024
            // and then 877.
            const int n = last + 1 - x0 < kMaskChunk ? last + 1 - x0 : kMaskChunk;
            maskRow(y, x0, n, j.params, mask);
            for (int i = 0; i < n; ++i)
                pixel(x0 + i, mask[i]);
        }
        for (int x = last + 1; x < w; ++x)
            pixel(x, outside);
    }
}

namespace {
// The final blend of rows [y0, y1) for one blend mode; the mode is a template
// argument so that its formula is inlined into the loop. The modes whose channels
// do not blend alike, and Mode -1 (the job's mode at run time), go pixel by pixel.
template <int Mode>
void blendRows(const FrameJob& j, int y0, int y1)
{
    // The branch not taken is never instantiated, so channelOf is not needed for modes whose
    // channels depend on each other.
    if constexpr (!(Mode >= 0 && mp_blend_detail::isChannelwise(Mode))) {
        finalblend::rowsByPixel(j, y0, y1, &MP_calcGeometryRowOpacity);
    } else {
        const int w = j.width;
        const Layer& layer = j.layer;
        float weights[kLanes];
        for (int y = y0; y < y1; ++y) {
            const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
            const uint16_t* b = j.base + rowStart;
            const uint16_t* e = j.effect + rowStart;
            uint16_t* d = j.out + rowStart;
            float rowWeight = 1.0f;
            const bool uniform = !layer.geometry || MP_geometryRowIsUniform(y, j.params, &rowWeight);
            // Negative and NaN weights become 0, which gives the same result as the pixel rule's
            // test.
            const float rowW = rowWeight > 0.0f ? rowWeight : 0.0f;
            // Refilled for each uniform row, since a row with a mask may have overwritten the
            // array in between.
            if (uniform)
                for (float& v : weights)
                    v = rowW;
            for (int x0 = 0; x0 < w; x0 += kChunk) {
                const int n = w - x0 < kChunk ? w - x0 : kChunk;
                if (!uniform) {
                    float mask[kChunk];
                    MP_calcGeometryRowOpacity(y, x0, n, j.params, mask);
                    for (int k = 0; k < n; ++k) {
                        const float v = mask[k] > 0.0f ? mask[k] : 0.0f;
                        // The weight is repeated for the three channels because blendSpan works on
                        // channel values, not pixels. In a short last chunk the entries past 3 * n
                        // are stale but not read.
                        weights[3 * k] = weights[3 * k + 1] = weights[3 * k + 2] = v;
                    }
                }
                const size_t off = static_cast<size_t>(x0) * 3;
                blendSpan<Mode>(b + off, e + off, d + off, weights, 3 * n, layer.opacity);
            }
        }
    }
}

using BlendRowsFn = void (*)(const FrameJob&, int, int);

template <int... Modes>
constexpr auto blendTable(std::integer_sequence<int, Modes...>)
{
    return std::array<BlendRowsFn, sizeof...(Modes)>{&blendRows<Modes>...};
}
// Built at compile time with entry m holding blendRows<m>, so the mode is looked up once per band
// instead of once per pixel.
constexpr auto kBlendRows = blendTable(std::make_integer_sequence<int, MP_LAYER_METHOD_COUNT>{});
} // namespace

void finalblend::rowsPortable(const FrameJob& j, int y0, int y1)
{
    const int mode = j.layer.mode;
    if (mode >= 0 && mode < MP_LAYER_METHOD_COUNT)
        kBlendRows[static_cast<size_t>(mode)](j, y0, y1);
    else
        blendRows<-1>(j, y0, y1); // any other mode blends as mode 0 at run time
}

// Tries the widest instruction set first. A form that returns false has written nothing, so the
// next one can start the band afresh.
void MP_calcLayerBlendRows(TaskFuncParams t)
{
    const FrameJob& j = jobOf(t);
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    if (MP_CpuHasAVX512() && finalblend::rowsAvx512(j, y0, y1))
        return;
    if (MP_CpuHasAVX2() && finalblend::rowsAvx2(j, y0, y1))
        return;
    finalblend::rowsPortable(j, y0, y1);
}

// Blends a finished effect over its source and reports no progress. Unlike runFrontPass it does
// not call MP_calcGeometryPrepare.
void blendEffectQuietly(int width, int height, const uint16_t* source, const uint16_t* effect,
                        uint16_t* destination, MP_Params* params, int comboRow, int geometryRow)
{
    FrameJob blend;
    blend.width = width;
    blend.height = height;
    blend.src = source;
    blend.base = source;
    blend.effect = effect;
    blend.out = destination;
    blend.params = params;
    blend.layer = readLayer(*params, comboRow, geometryRow);
    PassOptions quiet;
    quiet.progressEvery = 0;
    runFinalBlend(blend, false, quiet);
}

// Without a layer the result is simply the effect, copied at 6 bytes per pixel (three 16-bit
// channels), or left in place when out is effect. Passing always as true runs the blend pass
// regardless.
void runFinalBlend(FrameJob& job, bool always, const PassOptions& options)
{
    MP_EngineLock lock;
    if (!always && !job.layer.layered()) {
        if (job.out != job.effect)
            std::memmove(job.out, job.effect, static_cast<size_t>(job.width) * job.height * 6);
        return;
    }
    // A row's cost follows the geometry (rows inside a set cost several times the
    // others), so the rows of a wave go to whichever task is free, a few at a time.
    PassOptions shared = options;
    // A chunk size chosen by the caller is kept; only an unset one becomes 4.
    if (shared.sharedChunk <= 0)
        shared.sharedChunk = 4;
    runRowPass(MP_calcLayerBlendRows, job, shared);
}

// ---------------------------------------------------------------- the common front
MP_Result runFrontPass(int width, int height, const uint16_t* src, uint16_t* dst, int dstBpp, MP_Params* params,
                       const FrontSpec& frontSpec, const void* op, MP_TaskFunc plain, MP_TaskFunc layered)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // Widened before multiplying, since 50000 by 50000 pixels would overflow an int.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto prepare = [&] {
        return frontSpec.geometryRow < 0 || MP_calcGeometryPrepare(width, height, frontSpec.geometryRow, params) == MP_SUCCESS;
    };
    // The preparation runs once, either before or after the scratch buffer is requested, as
    // geometryFirst says. On either failure the function returns before dst is written.
    if (frontSpec.geometryFirst && !prepare())
        return MP_OUTOFMEMORY;
    uint16_t* out = dst;
    // With a scratch buffer, dst is not touched until all rows are finished, so workers still read
    // unchanged source pixels if dst and src are the same picture.
    if (frontSpec.output == Output::ScratchCopy) {
        out = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * static_cast<uint64_t>(dstBpp)));
        if (!out)
            return MP_OUTOFMEMORY;
    }
    if (!frontSpec.geometryFirst && !prepare())
        return MP_OUTOFMEMORY;

    FrameJob job;
    job.width = width;
    job.height = height;
    job.src = src;
    job.base = src;
    job.out = out;
    job.params = params;
    job.op = op;
    job.layer = readLayer(*params, frontSpec.comboRow, frontSpec.geometryRow);
    PassOptions options;
    options.progressEvery = frontSpec.progressEvery;
    // A point front's rows depend only on their own source rows.
    options.sharedChunk = 4;
    // The layered worker is responsible for its own blending, as no separate final blend follows
    // here.
    runRowPass(job.layer.layered() ? layered : plain, job, options);
    if (out != dst)
        std::memcpy(dst, out, pixels * static_cast<size_t>(dstBpp));
    return MP_SUCCESS;
}

} // namespace mpf
