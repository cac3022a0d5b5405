// Exposure matching (re-exposure to a target luminance), the job-pool estimate and
// frame stacking.

#include "engine/operators/hdr/mp_matching.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

void copyPicture(uint16_t* dst, const uint16_t* src, int w, int h)
{
    std::memcpy(dst, src, static_cast<size_t>(w) * h * 6);
}

// Runs the curve with a = 0.5 and b = param: the only curves the matching uses.
void reExpose(int w, int h, uint16_t* picture, float param)
{
    MP_Params* params = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    if (!params)
        return;
    params->p[0][0] = 0.5f;
    params->p[1][0] = param;
    MP_ReExposeSimple(w, h, picture, picture, 6, 6, params);
    std::free(params);
}

} // namespace

int MP_ReExposeSimple(int w, int h, const uint16_t* source, uint16_t* destination, int, int,
                      const MP_Params* params)
{
    if (!source || !destination || !params || w <= 0 || h <= 0)
        return 0;
    auto* table = static_cast<uint16_t*>(std::malloc(65536 * sizeof(uint16_t)));
    if (!table)
        return -1;
    const float a = params->p[0][0];
    const float b = params->p[1][0];
    const float baseA = 1.0f - a + 0.5f;
    const float baseB = 1.0f - b + 0.5f;
    // The exponent is the single-precision 1.3 (1.2999999523), as the curves were tuned.
    const double power = static_cast<double>(1.3f);
    const float c = static_cast<float>(std::pow(static_cast<double>(baseB), power));
    const float d = static_cast<float>(std::pow(static_cast<double>(baseA), power));
    const float e = c * (1.0f / d);
    // 65537 / 2^32 instead of 1 / 65535 maps 65535 to just below 1, so the top entry
    // stays 65535 for every exponent.
    const double toUnit = 65537.0 / 4294967296.0;
    for (int i = 0; i < 65536; ++i) {
        float v = static_cast<float>(std::pow(i * toUnit, static_cast<double>(e))) * 65535.0f;
        v = v > 65535.0f ? 65535.0f : (v >= 0.0f ? v : 0.0f); // NaN of a broken exponent -> 0
        table[i] = static_cast<uint16_t>(v);
    }
    const size_t values = static_cast<size_t>(w) * h * 3;
    for (size_t i = 0; i < values; ++i)
        destination[i] = table[source[i]];
    std::free(table);
    return 0;
}

MP_Result MP_AdjustExposureToLuminance(int w, int h, int pw, int ph, float current, float target,
                                       uint16_t* picture, uint16_t*, uint16_t* preview)
{
    const int qw = pw / 4 > 2 ? pw / 4 : 2;
    const int qh = ph / 4 > 2 ? ph / 4 : 2;
    const size_t bytes = static_cast<size_t>(qw) * qh * 6;
    auto* quarter = static_cast<uint16_t*>(std::malloc(bytes));
    auto* trial = static_cast<uint16_t*>(std::malloc(bytes));
    if (!quarter || !trial) {
        std::free(quarter);
        std::free(trial);
        return MP_OUTOFMEMORY;
    }
    if (preview && pw > 0 && ph > 0)
        MP_UI_zoomPreviewPicture(static_cast<float>(qw), static_cast<float>(qh), static_cast<float>(qw),
                                 static_cast<float>(pw), static_cast<float>(ph), 0.0f, 0.0f,
                                 static_cast<float>(pw), static_cast<float>(ph), preview, quarter);
    else
        std::memset(quarter, 0, bytes);

    // Bisection on the curve position r in 0..128: the direction is fixed by the start,
    // each measurement halves the step and turns it towards the target, so at most
    // seven curves are measured (r = 64, ±32, ±16, ±8, ±4, ±2, ±1).
    const bool brighten = current < target;
    float best = current;
    float bestParam = 0.5f;
    int r = 64;
    int m = 64;
    float difference = std::fabs(current - target);
    while (difference > 0.001f) {
        copyPicture(trial, quarter, qw, qh);
        const float param = brighten ? 0.5f + static_cast<float>(r) / 128.0f : 0.5f - static_cast<float>(r) / 128.0f;
        reExpose(qw, qh, trial, param);
        const float t = MP_UI_GetAverageLuminanceFull(static_cast<float>(qw), static_cast<float>(qh), trial);
        difference = std::fabs(t - target);
        if (std::fabs(best - target) > difference) {
            best = t;
            bestParam = param;
        }
        m = (m == 1 || m == -1) ? 0 : m / 2;
        m = target <= t ? -std::abs(m) : std::abs(m);
        r = brighten ? r + m : r - m;
        if (m == 0)
            break;
    }
    if (bestParam != 0.5f) {
        if (picture && w > 0 && h > 0)
            reExpose(w, h, picture, bestParam);
        if (preview && pw > 0 && ph > 0)
            reExpose(pw, ph, preview, bestParam);
    }
    std::free(quarter);
    std::free(trial);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------- job pools

uint64_t MP_GetAvailableMemory()
{
    // Under memory overcommit a trial allocation never fails, so the kernel's own
    // estimate of what it can hand out without swapping is the measure.
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kib = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                found = true;
                break;
            }
        }
        std::fclose(f);
        if (found)
            return static_cast<uint64_t>(kib) * 1024u;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    return 0;
}

int MP_calcMaxParallelJobsFor(int w, int h, int bytesPerPixel, uint64_t availableBytes)
{
    if (w <= 0 || h <= 0 || bytesPerPixel <= 0)
        return 32;
    // n jobs fit when one block of n job sizes plus 64 KiB would: the rule of the
    // original trial allocation, in 64-bit sizes.
    const uint64_t job = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(bytesPerPixel);
    int jobs = 1;
    for (int n = 2; n <= 32; ++n) {
        if (job > (UINT64_MAX - 65536) / static_cast<uint64_t>(n))
            break;
        if (job * static_cast<uint64_t>(n) + 65536 > availableBytes)
            break;
        jobs = n;
    }
    return jobs;
}

int MP_calcMaxParallelJobs(int w, int h, int bytesPerPixel)
{
    return MP_calcMaxParallelJobsFor(w, h, bytesPerPixel, MP_GetAvailableMemory());
}

// ---------------------------------------------------------------- stacking

void MP_StackAddImageRows(TaskFuncParams words)
{
    const auto* job = reinterpret_cast<const MP_UIJob*>(words.w[MP_TW_JOB]);
    const size_t row = static_cast<size_t>(job->width) * 3;
    auto* acc = static_cast<uint32_t*>(job->work[0]);
    const uint16_t* src = job->src;
    const size_t begin = static_cast<size_t>(words.w[MP_TW_BEGIN]) * row;
    const size_t end = static_cast<size_t>(words.w[MP_TW_END]) * row;
    for (size_t i = begin; i < end; ++i)
        acc[i] += src[i];
}

int MP_StackAddImage(int w, int h, uint32_t* accumulator, const uint16_t* picture)
{
    if (!accumulator || !picture || w <= 0 || h <= 0)
        return 0;
    MP_EngineLock lock;
    g_UIJob.width = w;
    g_UIJob.height = h;
    g_UIJob.src = picture;
    g_UIJob.work[0] = accumulator;
    MP_RunBands(MP_StackAddImageRows, g_MPUITask, h, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
    return 0;
}
