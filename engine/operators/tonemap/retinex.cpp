// Multi-scale Retinex: recursive Gaussian cascade, log sums, colour restoration
// and the linear mapping onto 16 bits, every pass in bands on the engine's pool.

#include "engine/operators/tonemap/mp_retinex.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/tonemap/mp_tonemap.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

// Computes a multi-scale Retinex of a 16-bit picture. MP_calcRetinexMSR drives it under the engine
// lock: it allocates float planes, fills the shared g_UIJob record and sends band workers out
// through runPass, which waits for them before the record changes again. For each of the three
// channels one plane is loaded, then smoothed along rows and columns at one scale after another,
// with its logarithm added to an accumulator after each scale. The accumulator is then combined
// with the source pixels and mapped to 16 bits, so the passes depend on this order.
float MP_RetinexScaleList[MP_RETINEX_MAX_SCALES];
namespace {
// Picture-sized planes are faulted in far faster in huge pages; small ones use malloc.
void* allocPlane(size_t bytes)
{
    // 2 MiB. Requests under four such pages, 8 MiB, go to malloc.
    constexpr size_t kHugePage = size_t(2) << 20;
    if (bytes < 4 * kHugePage)
        return std::malloc(bytes);
    // aligned_alloc wants a size that is a multiple of the alignment, so the request is rounded
    // up: 9 MiB becomes 10 MiB.
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p)
        ::madvise(p, rounded, MADV_HUGEPAGE); // a hint only
    return p;
}
} // namespace
// MP_calcRetinexMSR releases these blocks with std::free, so a replacement must return memory that
// std::free accepts, and null on failure.
MP_RetinexAllocFn g_RetinexMalloc = &allocPlane;

namespace {
// Slots of the utility job record.
enum : int {
    // Slots with equal numbers do not clash, since iv and fv are separate arrays: kStride and
    // kLower are both 1.
    kLength = 0,    // iv: samples a line
    kStride = 1,    // iv: elements between samples
    kLineStep = 2,  // iv: elements between lines
    kChannel = 3,   // iv
    kStep = 4,      // iv: samples a pixel
    kWeight = 0,    // fv: scale weight 1 / n
    kLower = 1,     // fv
    kRange = 2,     // fv
};
// kIn and kOut name roles, not fixed planes: the driver swaps the two pointers between the row and
// the column pass.
enum : int { kIn = 0, kOut = 1, kAcc = 2 }; // work[]
enum : int { kCoefs = 0 };                  // tables[]

void printTime(const char* what, double ticks)
{
    std::printf("%s: %f ms \r\n", what, MP_GetElapsedMs(ticks));
    // Flushed at once so that a timing shows when its pass ends, even if stdout is buffered.
    std::fflush(stdout);
}

// T tasks over n items, slot k with its own work lines.
void runPass(MP_TaskFunc fn, int n, int tasks, float* const* lines)
{
    // The words start as a copy of g_MPUITask, so whatever is not set below, the job pointer
    // included, comes from there.
    TaskFuncParams words = g_MPUITask;
    int begin = 0;
    for (int k = 0; k < tasks; ++k) {
        const int end = MP_BandEnd(k + 1, tasks, n);
        // With more tasks than items some bands are empty; those are skipped, and the slot number
        // still advances with k.
        if (end > begin) {
            words.w[MP_TW_BEGIN] = begin;
            words.w[MP_TW_END] = end;
            words.w[MP_TW_SLICE] = k;
            if (lines) {
                words.w[MP_TW_SPARE6] = reinterpret_cast<intptr_t>(lines[2 * k]);
                words.w[MP_TW_SPARE7] = reinterpret_cast<intptr_t>(lines[2 * k + 1]);
            }
            MP_RunTask(fn, words);
        }
        begin = end;
    }
    // Callers rewrite g_UIJob straight after this returns, so every band must have finished with
    // it by then.
    MP_WaitAllTasks();
}
} // namespace

// Fills n smoothing widths from the base size. One scale gives size / 2, two give size / 2 and
// size, and three or more are evenly spaced from 2: size 200 with n = 3 gives 2, 68.67 and 135.33.
// The list must hold n entries; n below 1 leaves it untouched.
void MP_calcRetinexScales(float* list, int n, int size)
{
    if (n < 1)
        return;
    const float s = static_cast<float>(size);
    if (n == 1) {
        list[0] = s * 0.5f;
        return;
    }
    if (n == 2) {
        list[0] = s * 0.5f;
        list[1] = s;
        return;
    }
    const float part = static_cast<float>(static_cast<double>(size) / n);
    for (int i = 0; i < n; ++i)
        list[i] = static_cast<float>(i) * part + 2.0f;
}

// Turns sigma into the coefficients of a third-order recursive filter by way of the intermediate
// q. The square root form would go negative inside the root above a sigma of about 3.7, so larger
// values take the linear branch. Below 0.5, q stays at the value the root form gives at 0.5.
void MP_calcRecursiveGaussCoefficients(MP_RecursiveGaussCoefs* c, float sigma)
{
    float q;
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f)
        q = 3.97156f - 4.14554f * std::sqrt(1.0f - 0.26891f * sigma);
    else
        q = 0.1147705f;
    const float q2 = q * q;
    const float q3 = q2 * q;
    c->b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    c->b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    c->b2 = -(1.4281f * q2 + 1.26661f * q3);
    c->b3 = 0.422205f * q3;
    // Makes B + (b1 + b2 + b3) / b0 equal 1, so a flat line passes through the filter with its
    // value unchanged, apart from rounding.
    c->B = 1.0f - (c->b1 + c->b2 + c->b3) / c->b0;
}

// Filters one line forward into w1, then backward from w1 into w2 and out, so that the lag of the
// first run is cancelled by the second. Both work lines need m + 3 floats. The input is read
// completely before the first output is written, so in and out may be the same line.
void MP_calcRecursiveGaussLine(const float* in, float* out, float* w1, float* w2, int m, int stride,
                               const MP_RecursiveGaussCoefs* c)
{
    if (m < 1)
        return;
    const float B = c->B, b1 = c->b1, b2 = c->b2, b3 = c->b3;
    const float inv = 1.0f / c->b0;
    const size_t st = static_cast<size_t>(stride);
    // The first sample is repeated as history, as if the line continued flat before its start;
    // zeros here would darken the edge. Forward result n therefore lies at w1[n + 3].
    w1[0] = w1[1] = w1[2] = in[0];
    for (int n = 0; n < m; ++n)
        w1[n + 3] = B * in[static_cast<size_t>(n) * st] + (b1 * w1[n + 2] + b2 * w1[n + 1] + b3 * w1[n]) * inv;
    // The backward run starts from the last forward result, repeated three times past the end for
    // the same reason.
    w2[m] = w2[m + 1] = w2[m + 2] = w1[m + 2];
    for (int n = m - 1; n >= 0; --n) {
        w2[n] = B * w1[n + 3] + (b1 * w2[n + 1] + b2 * w2[n + 2] + b3 * w2[n + 3]) * inv;
        out[static_cast<size_t>(n) * st] = w2[n];
    }
}

namespace {
// Columns of the picture a block at a time: kBlock neighbouring columns share each
// cache line the recursion reads and writes, where one column alone would touch a
// new line with every sample. Each column gets exactly the arithmetic of
// MP_calcRecursiveGaussLine.
constexpr int kBlock = 8;

// Work lines are interleaved: entry n of column g lies at n * kBlock + g, so each needs (m + 3) *
// kBlock floats. The same three-entry history sits before the forward data and after the backward
// data.
void smoothColumnBlock(const float* in, float* out, float* w1, float* w2, int m, size_t stride,
                       const MP_RecursiveGaussCoefs* c)
{
    const float B = c->B, b1 = c->b1, b2 = c->b2, b3 = c->b3;
    const float inv = 1.0f / c->b0;
    for (int g = 0; g < kBlock; ++g)
        w1[g] = w1[kBlock + g] = w1[2 * kBlock + g] = in[g];
    for (int n = 0; n < m; ++n) {
        const float* x = in + static_cast<size_t>(n) * stride;
        float* f = w1 + static_cast<size_t>(n) * kBlock;
        for (int g = 0; g < kBlock; ++g)
            f[3 * kBlock + g] = B * x[g] + (b1 * f[2 * kBlock + g] + b2 * f[kBlock + g] + b3 * f[g]) * inv;
    }
    for (int g = 0; g < kBlock; ++g) {
        const float e = w1[static_cast<size_t>(m + 2) * kBlock + g];
        w2[static_cast<size_t>(m) * kBlock + g] = w2[static_cast<size_t>(m + 1) * kBlock + g] =
            w2[static_cast<size_t>(m + 2) * kBlock + g] = e;
    }
    for (int n = m - 1; n >= 0; --n) {
        float* b = w2 + static_cast<size_t>(n) * kBlock;
        const float* f = w1 + static_cast<size_t>(n + 3) * kBlock;
        float* y = out + static_cast<size_t>(n) * stride;
        for (int g = 0; g < kBlock; ++g) {
            // Rows n + 1 to n + 3 of w2 are already final because n runs downwards; the inner loop
            // over g has no dependence between columns.
            b[g] = B * f[g] + (b1 * b[kBlock + g] + b2 * b[2 * kBlock + g] + b3 * b[3 * kBlock + g]) * inv;
            y[g] = b[g];
        }
    }
}
} // namespace

// Smooths a band of lines, rows or columns alike, from the geometry in the job: rows have stride 1
// and a line step of width, columns the reverse. Nothing here tells the two apart except those
// numbers.
void MP_calcRetinexSmoothLines(TaskFuncParams t)
{
    const MP_UIJob& j = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    const auto* c = static_cast<const MP_RecursiveGaussCoefs*>(j.tables[kCoefs]);
    const float* in = static_cast<const float*>(j.work[kIn]);
    float* out = static_cast<float*>(j.work[kOut]);
    float* w1 = reinterpret_cast<float*>(t.w[MP_TW_SPARE6]);
    float* w2 = reinterpret_cast<float*>(t.w[MP_TW_SPARE7]);
    const int m = j.iv[kLength];
    const int stride = j.iv[kStride];
    const size_t lineStep = static_cast<size_t>(j.iv[kLineStep]);
    intptr_t line = t.w[MP_TW_BEGIN];
    // Only neighbouring columns can share a block. A band of 20 columns runs as two blocks of
    // eight, and the last four go singly through the loop below.
    if (stride > 1 && lineStep == 1) {
        for (; line + kBlock <= t.w[MP_TW_END]; line += kBlock) {
            const size_t o = static_cast<size_t>(line);
            smoothColumnBlock(in + o, out + o, w1, w2, m, static_cast<size_t>(stride), c);
        }
    }
    for (; line < t.w[MP_TW_END]; ++line) {
        const size_t o = static_cast<size_t>(line) * lineStep;
        MP_calcRecursiveGaussLine(in + o, out + o, w1, w2, m, stride, c);
    }
}

namespace {
// Clears step floats a pixel, so a sample beyond the third is cleared as well; all-zero bytes are
// 0.0f.
void zeroRows(TaskFuncParams t)
{
    const MP_UIJob& j = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    const size_t step = static_cast<size_t>(j.iv[kStep]);
    float* acc = static_cast<float*>(j.work[kAcc]) + static_cast<size_t>(t.w[MP_TW_BEGIN]) * step;
    std::memset(acc, 0, static_cast<size_t>(t.w[MP_TW_END] - t.w[MP_TW_BEGIN]) * step * sizeof(float));
}

// in = channel / 256 + 1 of the pixels of the band.
void loadChannel(TaskFuncParams t)
{
    // The added 1 keeps the logarithm taken later away from zero: a sample of 0 loads as 1, and
    // 65535 as just under 257.
    const MP_UIJob& j = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    float* in = static_cast<float*>(j.work[kIn]);
    const size_t step = static_cast<size_t>(j.iv[kStep]);
    const size_t c = static_cast<size_t>(j.iv[kChannel]);
    for (intptr_t i = t.w[MP_TW_BEGIN]; i < t.w[MP_TW_END]; ++i)
        in[i] = static_cast<float>(j.src[static_cast<size_t>(i) * step + c]) * (1.0f / 256.0f) + 1.0f;
}
} // namespace

// Adds the log of the smoothed plane to channel c of the accumulator. It leaves the plane itself
// alone, because the next scale goes on smoothing it.
void MP_calcRetinexLogSum(TaskFuncParams t)
{
    const MP_UIJob& j = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    const float* in = static_cast<const float*>(j.work[kIn]);
    float* acc = static_cast<float*>(j.work[kAcc]);
    const size_t step = static_cast<size_t>(j.iv[kStep]);
    const size_t c = static_cast<size_t>(j.iv[kChannel]);
    for (intptr_t i = t.w[MP_TW_BEGIN]; i < t.w[MP_TW_END]; ++i)
        acc[static_cast<size_t>(i) * step + c] += std::log(in[i]);
}

// Replaces each sum by the log of the pixel minus the mean log of its surroundings, times a colour
// factor. It must run once, after all channels and scales, since it overwrites the sums it reads.
void MP_calcRetinexSaturate(TaskFuncParams t)
{
    const MP_UIJob& j = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    float* acc = static_cast<float*>(j.work[kAcc]);
    const size_t step = static_cast<size_t>(j.iv[kStep]);
    const float weight = j.fv[kWeight];
    for (intptr_t i = t.w[MP_TW_BEGIN]; i < t.w[MP_TW_END]; ++i) {
        const uint16_t* px = j.src + static_cast<size_t>(i) * step;
        float* a = acc + static_cast<size_t>(i) * step;
        // The 3 matches the 1 added to each channel below and keeps a black pixel from taking
        // log(0).
        const float L = std::log(static_cast<float>(px[0] + px[1] + px[2] + 3));
        for (int c = 0; c < 3; ++c) {
            const float x1 = static_cast<float>(px[c]) + 1.0f;
            const float lx = std::log(x1);
            // The factor is log(128 * x1 / sum). For a grey pixel that is log(128 / 3), about
            // 3.75, whatever its brightness; a channel stronger than the others gets more, a
            // weaker one less.
            const float restore = std::log(128.0f * x1);
            a[c] = (lx - weight * a[c]) * (restore - L) + 0.0f;
        }
    }
}

// Maps the interval from lower to lower + range onto 0 to 65535 and clips the rest. With lower 14
// and range 12 the gain is 5461.25, so a value of 20 becomes 32767.5 and is cut to 32767. Samples
// beyond the third in the destination are not written.
void MP_calcRetinexFinalize(TaskFuncParams t)
{
    const MP_UIJob& j = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    const float* acc = static_cast<const float*>(j.work[kAcc]);
    const size_t step = static_cast<size_t>(j.iv[kStep]);
    const float lower = j.fv[kLower];
    const float gain = 65535.0f / j.fv[kRange];
    for (intptr_t i = t.w[MP_TW_BEGIN]; i < t.w[MP_TW_END]; ++i) {
        const size_t o = static_cast<size_t>(i) * step;
        for (int c = 0; c < 3; ++c) {
            float v = (acc[o + c] - lower) * gain;
            // Written as a negated test so that NaN also ends up as 0 before the cast.
            v = !(v > 0.0f) ? 0.0f : (v > 65535.0f ? 65535.0f : v);
            j.dst[o + c] = static_cast<uint16_t>(v);
        }
    }
}

MP_Result MP_calcRetinexMSR(const uint16_t* source, uint16_t* destination, int width, int height, int step,
                            float dynamic, int scales)
{
    // g_UIJob and MP_RetinexScaleList are shared by all runs, so the lock is held for the whole
    // call.
    MP_EngineLock lock;
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    if (step < 3)
        step = 3;
    int tasks = MP_UI_GetIdealThreadCount();
    // The cap of 32 belongs to the lines array below, which has room for two lines for each of 32
    // tasks.
    tasks = tasks < 1 ? 1 : (tasks > 32 ? 32 : tasks);
    const int n = scales < 1 ? 1 : (scales > MP_RETINEX_MAX_SCALES ? MP_RETINEX_MAX_SCALES : scales);
    // A twentieth of the longer side, kept within 20 to 250: 4000 x 3000 gives 200.
    int size = (width > height ? width : height) / 20;
    size = size < 20 ? 20 : (size > 250 ? 250 : size);

    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels > static_cast<size_t>(INT32_MAX))
        return MP_OUTOFMEMORY; // the passes count pixels in int
    // A work line holds a row, or a block of columns side by side.
    const size_t rowLine = static_cast<size_t>(width) + 3;
    const size_t blockLine = (static_cast<size_t>(height) + 3) * kBlock;
    // Both passes use the same buffers, so the larger need wins: at 4000 x 3000 a row needs 4003
    // floats and a column block 24024.
    const size_t lineLength = rowLine > blockLine ? rowLine : blockLine;
    float* acc = static_cast<float*>(g_RetinexMalloc(pixels * static_cast<size_t>(step) * sizeof(float)));
    float* in = static_cast<float*>(g_RetinexMalloc(pixels * sizeof(float)));
    float* out = static_cast<float*>(g_RetinexMalloc(pixels * sizeof(float)));
    // Starts out all null, so the clean-up can free every entry even if allocation stopped
    // halfway.
    float* lines[64] = {};
    bool ok = acc && in && out;
    for (int k = 0; k < 2 * tasks && ok; ++k) {
        lines[k] = static_cast<float*>(g_RetinexMalloc(lineLength * sizeof(float)));
        ok = lines[k] != nullptr;
    }

    // Stands unless every buffer was obtained; in that case the destination has not been touched.
    MP_Result result = MP_OUTOFMEMORY;
    if (ok) {
        double ticks = MP_GetTicks();
        // Zeroed in bands: the first touch of a fresh plane costs more than the
        // clearing, and the bands share it out.
        g_UIJob.work[kAcc] = acc;
        g_UIJob.iv[kStep] = step;
        runPass(zeroRows, static_cast<int>(pixels), tasks, nullptr);
        printTime("memset", ticks);

        MP_calcRetinexScales(MP_RetinexScaleList, n, size);
        MP_UIJob& j = g_UIJob;
        j.src = source;
        j.dst = destination;
        j.work[kAcc] = acc;
        j.iv[kStep] = step;
        j.fv[kWeight] = 1.0f / static_cast<float>(n);
        // Lives on this stack frame while workers read it through the job, and is rewritten for
        // each scale. That works only because runPass waits for its tasks.
        MP_RecursiveGaussCoefs coefs{};
        j.tables[kCoefs] = &coefs;
        ticks = MP_GetTicks();
        for (int c = 0; c < 3; ++c) {
            j.iv[kChannel] = c;
            j.work[kIn] = in;
            // Loaded once for each channel, not for each scale: every scale smooths the result of
            // the one before. As Gaussian variances add, widths 2, 68.67 and 135.33 act like about
            // 2, 68.7 and 151.8 on the original channel.
            runPass(loadChannel, static_cast<int>(pixels), tasks, nullptr);
            for (int s = 0; s < n; ++s) {
                MP_calcRecursiveGaussCoefficients(&coefs, MP_RetinexScaleList[s]);
                // Rows from "in" into "out", then columns from "out" back into "in".
                j.work[kIn] = in;
                j.work[kOut] = out;
                j.iv[kLength] = width;
                j.iv[kStride] = 1;
                j.iv[kLineStep] = width;
                runPass(MP_calcRetinexSmoothLines, height, tasks, lines);
                j.work[kIn] = out;
                j.work[kOut] = in;
                j.iv[kLength] = height;
                j.iv[kStride] = width;
                j.iv[kLineStep] = 1;
                runPass(MP_calcRetinexSmoothLines, width, tasks, lines);
                // The column pass left its result in "in", while kIn still points at the plane
                // smoothed along rows only; without this reset the sum would use that one.
                j.work[kIn] = in;
                runPass(MP_calcRetinexLogSum, static_cast<int>(pixels), tasks, nullptr);
            }
        }
        printTime("Smooth&Sum", ticks);

        ticks = MP_GetTicks();
        runPass(MP_calcRetinexSaturate, static_cast<int>(pixels), tasks, nullptr);
        printTime("Saturate", ticks);

        ticks = MP_GetTicks();
        // The output window is centred on 20 and reaches 3 * dynamic to either side: dynamic 2
        // gives 14 to 26.
        const float lower = 20.0f - 3.0f * dynamic;
        const float upper = 20.0f + 3.0f * dynamic;
        float range = upper - lower;
        // A dynamic of 0 would make the worker divide by zero; a width of 1 gives a steep ramp
        // starting at 20.
        if (range == 0.0f)
            range = 1.0f;
        j.fv[kLower] = lower;
        j.fv[kRange] = range;
        printTime("Variance", ticks);

        // A stop request that came during the passes left them incomplete: write
        // nothing. Once started, the final pass runs whole.
        if (MP_UI_GetAbort() != 0) {
            result = MP_RUN_STOPPED;
        } else {
            ticks = MP_GetTicks();
            MP_StartBands(MP_calcRetinexFinalize, g_MPUITask, static_cast<int>(pixels), tasks);
            MP_WaitAllTasks();
            printTime("Finalize", ticks);
            result = MP_SUCCESS;
        }
    }

    const double ticks = MP_GetTicks();
    std::free(acc);
    std::free(in);
    std::free(out);
    for (float* line : lines)
        std::free(line);
    printTime("FreeMem", ticks);
    return result;
}
