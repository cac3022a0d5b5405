// Exposure weights that weigh each pixel by itself: a constant weight, and five
// members whose weight is a function of one 16-bit index (luminance or channel
// maximum), evaluated once per index into a table of encoded weights.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/weights/weights_internal.h"

#include <algorithm>
#include <cmath>

using namespace mpw;

namespace {

// Every entry point here fills a WeightJob on its own stack, and the row tasks read it back
// through weightJob for the range between MP_TW_BEGIN and MP_TW_END. Except for the constant
// weight, a run has two steps: the table step must be complete before the pixel step starts,
// because the pixels look their weights up in what it wrote. That table sits in the engine's
// scratch buffer or, for the rgrbgb weight, in two shared global tables, so one MP_EngineLock
// spans both steps.
constexpr uint64_t kTableBytes = 65536 * sizeof(uint16_t);

// Fills whole rows at once, because the weight does not depend on the pixel. The end row is
// exclusive: with width 4, rows 2 to 5 cover elements 8 to 19.
void MP_calcHDRConstWeightRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const size_t w = static_cast<size_t>(j.width);
    const size_t y0 = static_cast<size_t>(t.w[MP_TW_BEGIN]);
    const size_t y1 = static_cast<size_t>(t.w[MP_TW_END]);
    std::fill(j.dst + y0 * w, j.dst + y1 * w, static_cast<uint16_t>(j.c));
}

// The formula gets the absolute table index, not one relative to the band, so bands write separate
// entries and need no order among themselves.
template <class Formula>
void tableRows(TaskFuncParams t, Formula f)
{
    const WeightJob& j = weightJob(t);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i)
        j.table[i] = encode(f(j, i));
}

// The first factor peaks where d equals D, and the second falls to zero as d reaches 1. With E =
// 1, W = 1, D = 0.5 and unitIndex(i) = 0.5, the weight is 1 * 0.5 = 0.5.
void MP_calcHDRentropyLUTRows(TaskFuncParams t)
{
    tableRows(t, [](const WeightJob& j, int i) {
        const float d = std::pow(unitIndex(i), j.E);
        return (1.0f - std::fabs(j.D - d)) * (j.E * j.W * std::fabs(1.0f - d));
    });
}

void MP_calcHDRmaxentropyLUTRows(TaskFuncParams t)
{
    tableRows(t, [](const WeightJob& j, int i) {
        // The small offset keeps the logarithm below finite: with E = 1, index 0 gives about
        // 1.5e-8 instead of zero, and index 65535 gives about 0.999.
        const float f = std::pow((static_cast<float>(i) * 0.999f + 0.001f) / 65535.0f, j.E);
        // For f between 0 and 1 this is positive and highest near f = 0.37, at about 0.53. Both f
        // = 0.5 and f = 0.25 give 0.5.
        const float h = -f * std::log2(f);
        return j.W * h * (1.0f - std::fabs(j.D - h));
    });
}

void MP_calcHDRabsdistLUTRows(TaskFuncParams t)
{
    tableRows(t, [](const WeightJob& j, int i) {
        const float x = unitIndex(i);
        // For a D of zero or more, m is at least 1, so the division below is well defined. D = 0.5
        // gives m = 1.25, and x = 0.5 then gives |1.25 - 0.5| / 1.25 = 0.6.
        const float m = j.D * 0.5f + 1.0f;
        return j.W * (1.0f - std::fabs(j.D - x)) * (j.E * std::fabs(m - x) / m);
    });
}

void MP_calcHDRdistanceLUTRows(TaskFuncParams t)
{
    tableRows(t, [](const WeightJob& j, int i) {
        const float g = std::pow(unitIndex(i), j.E);
        // A g from 0 to 1 keeps the logarithm's argument between 1 and 2, so the base of the power
        // is not negative. It is 1 at g = 0.5, about 0.585 at g = 0.75 and 0 at both ends.
        const float m = std::pow(std::log2(2.0f - 2.0f * std::fabs(0.5f - g)), j.P);
        return j.W * m * (1.0f - std::fabs(j.D - m));
    });
}

// ByMax picks the table index at compile time, so the inner loop carries no run-time branch for
// it. The source has three values per pixel and the destination one, hence the different row
// offsets.
template <bool ByMax>
void weightRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const size_t w = static_cast<size_t>(j.width);
    const LumWeights k = lumWeights(*j.params, 16383.0f);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x, s += 3) {
            // The largest of three 16-bit values cannot pass 65535, so it always falls inside the
            // 65536 entries.
            if constexpr (ByMax)
                d[x] = j.table[std::max(s[0], std::max(s[1], s[2]))];
            else
                d[x] = j.table[lum16(s, k)];
        }
    }
}
void MP_calcHDRWeightByLumRows(TaskFuncParams t) { weightRows<false>(t); }
void MP_calcHDRWeightByMaxRows(TaskFuncParams t) { weightRows<true>(t); }

// Fills the two shared tables instead of job.table: powers with P for the colour difference and
// powers with E for the luminance.
void MP_calcHDRrgrbgbLUTRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int end = static_cast<int>(t.w[MP_TW_END]);
    for (int i = static_cast<int>(t.w[MP_TW_BEGIN]); i < end; ++i) {
        const float x = unitIndex(i);
        MP_SharedTable[i] = std::pow(x, j.P);
        // Stored as a truncated integer, which the pixel step divides by 65535 again: x = 0.5 and
        // E = 2 give 16383.
        g_SharedIntTable[i] = static_cast<int32_t>(std::pow(x, j.E) * 65535.0f);
    }
}

void MP_calcHDRrgrbgbRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const size_t w = static_cast<size_t>(j.width);
    const LumWeights k = lumWeights(*j.params, 16384.0f);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y) {
        const uint16_t* s = j.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        for (size_t x = 0; x < w; ++x, s += 3) {
            const int r = s[0], g = s[1], b = s[2];
            const float l0 = static_cast<float>(g_SharedIntTable[lum16(s, k)]) / 65535.0f;
            // Each channel difference is weighted by the channel that is not part of it, and the
            // shift by 14 takes the 16384 scale out again. With 5461 for each weight, the pixel
            // (60000, 30000, 0) gives 120000 * 5461 >> 14 = 39997.
            const int64_t c = (static_cast<int64_t>(std::abs(g - b)) * k.r + static_cast<int64_t>(std::abs(r - g)) * k.b +
                               static_cast<int64_t>(std::abs(b - r)) * k.g) >> 14;
            // The clamp to 65535 comes before the narrowing to int, so a large c cannot wrap to a
            // wrong index.
            float wf = (1.0f - std::fabs(j.D - l0)) * MP_SharedTable[boundIndex(static_cast<int>(std::min<int64_t>(c, 65535)))] * j.W;
            d[x] = encode(wf);
        }
    }
}

// A table member: table step, then the picture in waves.
MP_Result tableFrontInto(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                         MP_TaskFunc table, MP_TaskFunc pixels)
{
    // Held until return, because the table must survive in the shared scratch buffer from the
    // table step to the last pixel row.
    MP_EngineLock lock;
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    WeightJob job;
    // The formulas take D, E, W and P from the job, so this has to come before runTable.
    readRows(*params, job);
    job.params = params;
    job.table = static_cast<uint16_t*>(MP_UI_GetTempBuffer(kTableBytes));
    if (!job.table)
        return MP_OUTOFMEMORY;
    // The table tasks read neither size nor picture pointers, which is why those are set only
    // afterwards, for the pixel step.
    runTable(table, job);
    job.width = width;
    job.height = height;
    job.src = src;
    job.dst = dst;
    runWaves(pixels, job);
    return MP_SUCCESS;
}

MP_Result tableFront(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                     MP_TaskFunc table, MP_TaskFunc pixels)
{
    // The work goes to the out pointer that runSeparated hands over, which need not be dst.
    return runSeparated(width, height, src, dst, [&](uint16_t* out) {
        return tableFrontInto(width, height, src, out, params, table, pixels);
    });
}

// Declared here because its caller comes before the definition; both unnamed namespaces are the
// same one within this source.
MP_Result rgrbgbInto(int width, int height, const uint16_t* source, uint16_t* destination, MP_Params* params);

} // namespace

MP_Result MP_calcPixelHDRaverage(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                 MP_Params* params)
{
    MP_EngineLock lock;
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    WeightJob job;
    // Encoded once here, so the row task only copies it. The source is checked for null below the
    // lock but its pixels are not read.
    job.c = encode(params->p[2][0]);
    job.width = width;
    job.height = height;
    job.src = source;
    job.dst = destination;
    job.params = params;
    runWaves(MP_calcHDRConstWeightRows, job);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelFastHDRentropy(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int, MP_Params* params)
{
    return tableFront(width, height, source, destination, params, MP_calcHDRentropyLUTRows,
                      MP_calcHDRWeightByLumRows);
}

MP_Result MP_calcPixelFastHDRmaxentropy(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int, MP_Params* params)
{
    return tableFront(width, height, source, destination, params, MP_calcHDRmaxentropyLUTRows,
                      MP_calcHDRWeightByMaxRows);
}

MP_Result MP_calcPixelFastHDRabsdist(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int, MP_Params* params)
{
    return tableFront(width, height, source, destination, params, MP_calcHDRabsdistLUTRows,
                      MP_calcHDRWeightByLumRows);
}

// Uses the same table as MP_calcPixelFastHDRabsdist, but looks it up by the channel maximum
// instead of the luminance.
MP_Result MP_calcPixelFastHDRrgbabsdist(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                        int, MP_Params* params)
{
    return tableFront(width, height, source, destination, params, MP_calcHDRabsdistLUTRows,
                      MP_calcHDRWeightByMaxRows);
}

MP_Result MP_calcPixelFastHDRdistance(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                      int, MP_Params* params)
{
    return tableFront(width, height, source, destination, params, MP_calcHDRdistanceLUTRows,
                      MP_calcHDRWeightByLumRows);
}

MP_Result MP_calcPixelFastHDRrgrbgb(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                    MP_Params* params)
{
    return runSeparated(width, height, source, destination,
                        [&](uint16_t* out) { return rgrbgbInto(width, height, source, out, params); });
}

namespace {
MP_Result rgrbgbInto(int width, int height, const uint16_t* source, uint16_t* destination, MP_Params* params)
{
    // The lock protects the two global tables between filling and reading. No scratch buffer is
    // requested, so there is no out-of-memory result here.
    MP_EngineLock lock;
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    WeightJob job;
    readRows(*params, job);
    job.params = params;
    runTable(MP_calcHDRrgrbgbLUTRows, job);
    job.width = width;
    job.height = height;
    job.src = source;
    job.dst = destination;
    runWaves(MP_calcHDRrgrbgbRows, job);
    return MP_SUCCESS;
}
} // namespace
