// Colour effects that look at the whole picture first: weighed channels (a black
// point per channel from its histogram), the banded channel histogram task, the
// Retinex mix and film grain.

#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/colorfx/colorfx_internal.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_spline.h"
#include "engine/operators/tonemap/mp_retinex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Runs effects that need something built over the whole frame before pixels can be mixed: black
// points from channel histograms, a separate Retinex picture, or a smoothed noise plane. Each
// front takes the engine lock, allocates its working memory, prepares the layer geometry and only
// then writes the destination, so the early error returns leave it untouched. The operator structs
// borrow the front's buffers, which therefore have to live until the row pass ends. A separate
// counting function splits its histogram over eight bands and merges them.
void progress(float fraction) { MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * fraction); }

// ---------------------------------------------------------------- weighed channels
struct StretchJob {
    int width = 0;
    const uint16_t* src = nullptr;
    uint16_t* effect = nullptr;
    // The front rewrites channel, black and scale for each channel while the workers read them
    // through a pointer, so the rewrite has to wait until the previous channel's tasks are done.
    int channel = 0;
    float black = 0.0f;
    float scale = 1.0f;
};

void MP_calcWeighedRGBChannelRows(TaskFuncParams t)
{
    const auto& j = *static_cast<const StretchJob*>(reinterpret_cast<const MP_CalcJob*>(t.w[MP_TW_JOB])->ext);
    const size_t w = static_cast<size_t>(j.width);
    const int c = j.channel;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        // Source and target both start at the channel's offset and step by 3, so three runs with
        // different channels fill the interleaved picture without touching each other's samples.
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3 + c;
        uint16_t* d = j.effect + static_cast<size_t>(y) * w * 3 + c;
        for (size_t x = 0; x < w; ++x) {
            // With black = 0.1 and scale = 1 / 0.9, an input of 0.55 becomes 0.5, and inputs of
            // 0.1 or less become 0.
            const float v = MP_clampUnit((static_cast<float>(s[3 * x]) * mpf::kInv65535 - j.black) * j.scale);
            d[3 * x] = static_cast<uint16_t>(static_cast<int>(v * 65535.0f));
        }
    }
}

// ---------------------------------------------------------------- Retinex mix
struct RetinexOp {
    // Borrowed from the front, as is the mask table.
    const uint16_t* retinex = nullptr;
    const float* table = nullptr;
    int width = 0;

    struct Row {
        const uint16_t* r;
    };
    Row row(int y) const { return {retinex + static_cast<size_t>(y) * static_cast<size_t>(width) * 3}; }

    // The mask works on the plain channel mean.
    void effect16(const Row& row, int x, int, const uint16_t* px, uint16_t* out) const
    {
        const uint16_t* r = row.r + 3 * x;
        // v is the share of the Retinex picture. The table already contains the strength slider,
        // so no further factor is needed here.
        const float v = table[cfx::tableIndex((static_cast<float>(px[0]) + px[1] + px[2]) * 0.33333f)];
        const float u = 1.0f - v;
        for (int c = 0; c < 3; ++c)
            out[c] = cfx::write16(v * static_cast<float>(r[c]) + u * static_cast<float>(px[c]));
    }
    MP_RGBf effect(const Row& row, int x, int, const uint16_t* px) const
    {
        const uint16_t* r = row.r + 3 * x;
        const MP_RGBf c0 = mpf::unitPixel(px);
        // The mean is brought back to the 16-bit scale because the table is indexed the same way
        // as in effect16.
        const float v = table[cfx::tableIndex(65535.0f * ((c0.r + c0.g + c0.b) * 0.33333f))];
        const float u = 1.0f - v;
        return {v * r[0] * mpf::kInv65535 + u * c0.r, v * r[1] * mpf::kInv65535 + u * c0.g,
                v * r[2] * mpf::kInv65535 + u * c0.b};
    }
};

// Computes its own band of the spline and scales that same band, so no other band has to be ready.
// A curve value of 0.8 with strength 0.5 ends up as a Retinex share of 0.4.
void MP_calcRetinexMaskTable(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    float xs[6], ys[6];
    MP_getSplineRow(*j.params, j.tableRow, xs, ys);
    const int b = static_cast<int>(t.w[MP_TW_BEGIN]), e = static_cast<int>(t.w[MP_TW_END]);
    MP_calcSplineTable(b, e, j.table, xs, ys);
    for (int i = b; i < e; ++i)
        j.table[i] *= j.value;
}

// ---------------------------------------------------------------- film grain
struct GrainOp {
    int amplitude = 1;
    int32_t seed = 0;
    // Signed noise, one value a pixel, owned by the front.
    int16_t* plane = nullptr;
    int width = 0;
    // Integer weights from lumWeight, where 16383 stands for 1.
    int wr = 0, wg = 0, wb = 0;
    const float* mask = nullptr;

    struct Row {
        const int16_t* n;
    };
    Row row(int y) const { return {plane + static_cast<size_t>(y) * static_cast<size_t>(width)}; }

    // Mask index from integer luminance weights; bounded to the table for weights
    // whose sum passes 1.
    float maskOf(const uint16_t* px) const
    {
        const int64_t l = (static_cast<int64_t>(px[0]) * wr + static_cast<int64_t>(px[1]) * wg +
                           static_cast<int64_t>(px[2]) * wb) >> 14;
        return mask[l < 0 ? 0 : (l > 65535 ? 65535 : l)];
    }
    // Holds the rule for both output routes; the caller's out decides whether a channel is stored
    // as 16 bits or as a unit float.
    template <class Out>
    void grained(const Row& row, int x, const uint16_t* px, Out&& out) const
    {
        const float m = maskOf(px);
        const int n = row.n[x];
        const float u = 1.0f - m;
        for (int c = 0; c < 3; ++c) {
            // The same noise value goes to the three channels. The sum is clamped before the mix:
            // 65000 with noise 1000 is held at 65535, and a mask of 0.5 then gives 65267.5.
            int v = px[c] + n;
            v = v < 0 ? 0 : (v > 65535 ? 65535 : v);
            out(c, m * static_cast<float>(v) + u * static_cast<float>(px[c]));
        }
    }
    void effect16(const Row& row, int x, int, const uint16_t* px, uint16_t* out) const
    {
        grained(row, x, px, [&](int c, float v) { out[c] = cfx::write16(v); });
    }
    MP_RGBf effect(const Row& row, int x, int, const uint16_t* px) const
    {
        float e[3];
        grained(row, x, px, [&](int c, float v) { e[c] = v * mpf::kInv65535; });
        return {e[0], e[1], e[2]};
    }
};

// Each value depends on nothing but position, seed and amplitude, so the noise is the same however
// the rows are split between tasks.
void MP_calcGrainNoiseRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const GrainOp& op = *static_cast<const GrainOp*>(j.op);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        int16_t* row = op.plane + static_cast<size_t>(y) * static_cast<size_t>(j.width);
        for (int x = 0; x < j.width; ++x)
            row[x] = static_cast<int16_t>(cfx::grainValue(x, static_cast<int>(y), op.seed, op.amplitude));
    }
}

int lumWeight(float l)
{
    // Bounded before the integer conversion, which is undefined for values outside the int range.
    // 0.3 becomes 4914, a NaN becomes 0, and the limits are -16383 and 65532.
    const float v = l * 16383.0f;
    return !(v > 0.0f) ? (v < -16383.0f ? -16383 : (std::isnan(v) ? 0 : static_cast<int>(v)))
                       : (v > 16383.0f * 4.0f ? 16383 * 4 : static_cast<int>(v));
}

} // namespace

namespace cfx {

// The hash is unsigned so that its overflow wraps in a defined way. The result runs from
// -amplitude to amplitude - 1: with amplitude 1000, h = 0 gives -1000 and h = 32767 gives 999.
int grainValue(int x, int y, int32_t seed, int amplitude)
{
    const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    const uint32_t a = 7u * uy + 236u + ux * (uy + 17u);
    const uint32_t b = 13u * uy + 246u + ux * (uy + 11u);
    const uint32_t u = a * b * 51379u - static_cast<uint32_t>(seed) * 12727479u;
    // Keeps bits 16 to 30 of the hash, a value from 0 to 32767.
    const int h = static_cast<int>(static_cast<int32_t>(u) >> 16) & 32767;
    // With the largest amplitude the front allows, 32767, the product reaches 2147352578 and still
    // fits a 32-bit int. A larger amplitude could overflow.
    return ((h * 2 * amplitude) >> 15) - amplitude;
}

} // namespace cfx

// ---------------------------------------------------------------- histogram task
void MP_calcWeighedBWHistogramRows(TaskFuncParams t)
{
    const MP_CalcJob& job = *reinterpret_cast<const MP_CalcJob*>(t.w[MP_TW_JOB]);
    // Each slice counts into its own block of 65536 counters, so the tasks need no locking.
    uint32_t* set = static_cast<uint32_t*>(job.work[0]) + static_cast<size_t>(t.w[MP_TW_SLICE]) * 65536;
    // Cleared ahead of the empty-band return, because the merge adds this block whether or not it
    // had rows.
    std::memset(set, 0, 65536 * sizeof(uint32_t));
    if (t.w[MP_TW_BEGIN] >= t.w[MP_TW_END])
        return;
    const size_t w = job.width > 0 ? static_cast<size_t>(job.width) : 0;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const uint16_t* px = job.src + static_cast<size_t>(y) * w * 3;
        for (size_t x = 0; x < w; ++x, px += 3) {
            // The three channels share one set, so the merged counts add up to three times the
            // pixel number.
            ++set[px[0]];
            ++set[px[1]];
            ++set[px[2]];
        }
    }
}

// The caller provides room for 8 * 65536 counters. The first 65536 receive the totals and the
// others keep their band counts. False means a stop was requested, so the totals may be
// incomplete.
bool MP_countChannelHistogram(int width, int height, const uint16_t* source, uint32_t* counters)
{
    MP_EngineLock lock;
    // Cleared here as well, so that a band the stop request kept from starting
    // merges as zeros rather than whatever the block held.
    std::memset(counters, 0, 8 * 65536 * sizeof(uint32_t));
    MP_CalcJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.work[0] = counters;
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    words.w[MP_TW_BEGIN] = 0;
    const int H = height > 0 ? height : 0;
    for (int k = 0; k < 8; ++k) {
        // Ten rows give the band ends 1, 2, 3, 5, 6, 7, 8 and 10. Each band starts where the
        // previous one ended, so no row is skipped or counted twice.
        int end = static_cast<int>((k + 1) * 0.125 * H);
        if (end > H)
            end = H;
        words.w[MP_TW_SLICE] = k;
        words.w[MP_TW_END] = end;
        MP_RunTask(MP_calcWeighedBWHistogramRows, words);
        words.w[MP_TW_BEGIN] = end;
    }
    // The tasks read the local job and write the blocks merged below, so they have to finish
    // first.
    MP_WaitAllTasks();
    for (int k = 1; k < 8; ++k) {
        const uint32_t* set = counters + static_cast<size_t>(k) * 65536;
        for (int v = 0; v < 65536; ++v)
            counters[v] += set[v];
    }
    return MP_UI_GetAbort() == 0;
}

// ---------------------------------------------------------------- fronts
MP_Result MP_calcPixelWeighedRGB(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    float q[3];
    // The fraction of pixels that may fall to black: 0.0001 at slider 0, about 0.0885 at 0.5 and
    // 0.2501 at 1.
    for (int c = 0; c < 3; ++c)
        q[c] = std::pow(cfx::finite(params->p[c][0]), 1.5f) * 0.25f + 0.0001f;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint16_t[]> effect(new (std::nothrow) uint16_t[pixels * 3]);
    if (!effect)
        return MP_OUTOFMEMORY;
    // The three channel histograms, counted in one pass over the source on the
    // calling thread.
    std::unique_ptr<uint32_t[]> histograms(new (std::nothrow) uint32_t[3 * 65536]());
    if (!histograms)
        return MP_OUTOFMEMORY;
    {
        uint32_t* hr = histograms.get();
        uint32_t* hg = hr + 65536;
        uint32_t* hb = hg + 65536;
        const uint16_t* px = source;
        for (size_t i = 0; i < pixels; ++i, px += 3) {
            ++hr[px[0]];
            ++hg[px[1]];
            ++hb[px[2]];
        }
    }

    StretchJob stretch;
    stretch.width = width;
    stretch.src = source;
    stretch.effect = effect.get();
    MP_CalcJob job;
    job.ext = &stretch;
    const float inv = 1.0f / static_cast<float>(pixels);
    const int T = mpf::threadCount();
    for (int c = 0; c < 3; ++c) {
        const uint32_t* histogram = histograms.get() + static_cast<size_t>(c) * 65536;
        // Ends as the highest level whose running share is still within q. With 1000 pixels, q =
        // 0.0885 and counts of 50, 30 and 20 at levels 0 to 2, the shares are 0.05, 0.08 and 0.10,
        // so last is 1. If level 0 alone exceeds q it stays -1 and the black point is 0.
        int last = -1;
        uint64_t S = 0;
        for (int v = 0; v < 65536; ++v) {
            S += histogram[v];
            if (static_cast<float>(S) * inv <= q[c])
                last = v;
            else
                break; // the running fraction only grows
        }
        const float b = last > 0 ? static_cast<float>(last) / 65535.0f : 0.0f;
        stretch.channel = c;
        stretch.black = b;
        // Maps the range from the black point to 1 back onto 0..1; the fallback avoids dividing by
        // zero.
        stretch.scale = 1.0f - b > 0.0f ? 1.0f / (1.0f - b) : 1.0f;
        TaskFuncParams words{};
        words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
        int start = 0;
        for (int i = 1; i <= T; ++i) {
            // The product is taken in 64 bits. With 3 rows and 8 threads the ends are 0, 0, 1, 1,
            // 1, 2, 2 and 3, and the bands without rows start no task.
            const int end = std::min(height, static_cast<int>(static_cast<int64_t>(i) * height / T));
            if (end > start) {
                words.w[MP_TW_BEGIN] = start;
                words.w[MP_TW_END] = end;
                MP_StartTask(MP_calcWeighedRGBChannelRows, words);
            }
            start = end;
        }
        MP_WaitAllTasks();
    }
    progress(0.5f);
    // Prepares geometry row 4, the same row the blend is given below.
    if (MP_calcGeometryPrepare(width, height, 4, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    mpf::blendEffectQuietly(width, height, source, effect.get(), destination, params, 3, 4);
    (void)dstBpp;
    progress(1.0f);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelRetinex(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                              MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float n0 = cfx::finite(params->p[0][0]) * 9.0f + 1.0f;
    // Bounded before the integer conversion: slider 0 gives 1, 0.5 gives 5 and 1 gives 10.
    const int n = n0 >= 10.0f ? 10 : (n0 > 1.0f ? static_cast<int>(n0) : 1);
    const float k = cfx::finite(params->p[1][0]);
    const float dynamic = cfx::finite(params->p[2][0]) * 2.0f + 0.5f;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint16_t[]> retinex(new (std::nothrow) uint16_t[pixels * 3]);
    if (!retinex) {
        progress(1.0f);
        return MP_OUTOFMEMORY;
    }
    {
        // Fills the mask table that RetinexOp reads, from spline row 5 and already multiplied by
        // the strength k.
        mpf::FrameJob tables;
        tables.params = params;
        tables.tableRow = 5;
        tables.table = MP_GradationTable;
        tables.value = k;
        mpf::runTablePass(MP_calcRetinexMaskTable, tables, MP_TABLE_SIZE, mpf::Ending::Whole);
    }
    // The core reports a shortage of its working memory (or a stop) and then leaves
    // the Retinex picture unwritten: the destination stays untouched.
    const MP_Result core = MP_calcRetinexMSR(source, retinex.get(), width, height, 3, dynamic, n);
    if (core != MP_SUCCESS) {
        // Progress is completed on this failure as well, before the core's own result is passed
        // on.
        progress(1.0f);
        return core;
    }
    if (MP_calcGeometryPrepare(width, height, 7, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    RetinexOp op;
    op.retinex = retinex.get();
    op.table = MP_GradationTable;
    op.width = width;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = destination;
    job.params = params;
    job.op = &op;
    job.layer = mpf::readLayer(*params, 6, 7);
    mpf::PassOptions options;
    options.progressEvery = 0;
    // The layered worker runs when the layer settings read from rows 6 and 7 ask for it; row 7 is
    // the geometry prepared above.
    mpf::runRowPass(job.layer.layered() ? &mpf::layerRows<RetinexOp> : &mpf::plainRows<RetinexOp>, job, options);
    (void)dstBpp;
    progress(1.0f);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelAddGrain(int width, int height, const uint16_t* source, uint16_t* destination, int, int dstBpp,
                               MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float M = std::fmax(static_cast<float>(width), static_cast<float>(height));
    // Grain strength follows the larger side: slider 0.1 gives 3277 at 4000 pixels and 1639 at
    // 2000. The blur radius below also grows with M.
    const float a = cfx::finite(params->p[0][0]) * 32766.0f * M / 4000.0f + 1.0f;
    GrainOp op;
    // The upper bound keeps the noise inside int16_t and the product in grainValue inside 32 bits;
    // a NaN gives no grain.
    op.amplitude = !(a > 0.0f) ? 0 : (a >= 32767.0f ? 32767 : static_cast<int>(a));
    const float f = cfx::finite(params->p[1][0]) * 0.05f;
    MP_UI_FreeTempBuffer();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<int16_t[]> plane(new (std::nothrow) int16_t[pixels]);
    if (!plane)
        return MP_OUTOFMEMORY;
    if (MP_calcGeometryPrepare(width, height, 4, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    // GrainOp reads its mask from MP_SharedTable, so this has to come before the blend pass.
    mpf::fillSplineTable(params, 2, MP_SharedTable);

    // Read once for the run, so the rows of one picture share a seed.
    op.seed = MP_UI_GetRandomSeed();
    op.plane = plane.get();
    op.width = width;
    op.wr = lumWeight(params->lumr);
    op.wg = lumWeight(params->lumg);
    op.wb = lumWeight(params->lumb);
    op.mask = MP_SharedTable;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = destination;
    job.params = params;
    job.op = &op;
    mpf::PassOptions quiet;
    quiet.progressEvery = 0;
    // The whole raw plane has to exist before the blur, which mixes neighbouring values across
    // band borders.
    mpf::runRowPass(MP_calcGrainNoiseRows, job, quiet);

    // Radius and pass count of the smoothing; a radius beyond the picture is bounded
    // to its larger side before it becomes an integer.
    float R = std::fmax(1.0f, M * f * 0.48f - 1.0f);
    // Written as a negated test so that a NaN radius is replaced too. With M = 4000 and slider
    // 0.5, f is 0.025 and R is 4000 * 0.025 * 0.48 - 1 = 47, which gives three passes; slider 0
    // gives radius 1 and one pass.
    if (!(R <= M))
        R = std::fmax(1.0f, M);
    const int P = R >= 3.0f ? 3 : (R >= 2.0f ? 2 : 1);
    // A blur that could not get its working memory leaves the grain unsmoothed: the
    // run then fails with nothing written rather than reporting raw grain as success.
    MP_Result blurred = MP_SUCCESS;
    if (MP_UI_GetPanoramaMode() != 0) {
        auto blur = std::make_unique<MP_Params>();
        // This blur takes its radius and pass count from a parameter block; the rest of the block
        // is zeroed so that no stray value reaches it.
        std::memset(blur.get(), 0, sizeof(MP_Params));
        blur->p[0][0] = R;
        blur->p[1][0] = static_cast<float>(P);
        blurred = MP_calcBoxBlur16sWrap(width, height, plane.get(), plane.get(), 2, 2, blur.get());
    } else {
        // The plane is both input and output, with 2 bytes a value.
        blurred = MP_calcBoxBlur16sMT(static_cast<int>(R), P, width, height, plane.get(), plane.get(), 2, 2);
    }
    if (blurred != MP_SUCCESS)
        return blurred;

    // The job from the noise pass is reused: source, destination and operator already fit the
    // blend, and just the layer settings are added.
    job.layer = mpf::readLayer(*params, 3, 4);
    mpf::PassOptions options;
    options.progressEvery = 8;
    mpf::runRowPass(job.layer.layered() ? &mpf::layerRows<GrainOp> : &mpf::plainRows<GrainOp>, job, options);
    (void)dstBpp;
    return MP_SUCCESS;
}
