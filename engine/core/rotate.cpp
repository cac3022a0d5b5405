// Picture rotation: turns a picture about a centre with an optional twist and zoom,
// by inverse mapping through the shared sine table and bilinear reads.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/picture_memory.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

float MP_SharedTable[65536];

// One full turn over 65536 entries, so that an angle index is taken modulo 65536 with
// a mask and the cosine is the sine a quarter turn (16384 entries) further on.
void MP_calcSineLUT(TaskFuncParams t)
{
    constexpr double kStep = 6.283185307179586476925 / 65536.0;
    intptr_t first = t.w[MP_TW_BEGIN] < 0 ? 0 : t.w[MP_TW_BEGIN];
    const intptr_t end = t.w[MP_TW_END] > 65536 ? 65536 : t.w[MP_TW_END];
    for (intptr_t i = first; i < end; ++i)
        MP_SharedTable[i] = static_cast<float>(std::sin(static_cast<double>(i) * kStep));
}

namespace {

// 65536 / 2 pi: radians to sine-table entries.
constexpr float kTableUnitsPerRadian = 10430.378f;

// A float angle index truncated toward zero; NaN and values beyond any sensible turn
// count are brought into range first, so the conversion is defined.
inline int angleIndex(float v)
{
    v = v > -1.0e9f ? v : -1.0e9f;
    v = v < 1.0e9f ? v : 1.0e9f;
    return static_cast<int>(v);
}

inline uint16_t toChannel(float v)
{
    const float s = v * 65535.0f;
    return static_cast<uint16_t>(s > 0.0f ? (s < 65535.0f ? static_cast<int>(s) : 65535) : 0);
}

template <bool Wrap>
void rotateRows(TaskFuncParams t)
{
    const MP_UIJob& job = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    const int w = job.width, h = job.height;
    const float phi = job.fv[MP_ROT_ANGLE];
    const float tau = job.fv[MP_ROT_TWIST];
    const float k = (1.0f / job.fv[MP_ROT_ZOOM]) * 0.9995f;
    const float cx = job.fv[MP_ROT_CX], cy = job.fv[MP_ROT_CY];
    const uint16_t* src = job.src;
    uint16_t* dst = job.dst;
    const float* table = MP_SharedTable;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const float dy = static_cast<float>(y) - cy;
        uint16_t* d = dst + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x, d += 3) {
            const float dx = static_cast<float>(x) - cx;
            const float r = std::sqrt(dx * dx + dy * dy) * k;
            const float theta = std::atan2(dy, dx);
            const int g = angleIndex((theta + phi + r * tau) * kTableUnitsPerRadian) & 0xFFFF;
            const float sx = cx - r * table[g];
            const float sy = cy + r * table[(g + 16384) & 0xFFFF];
            MP_FloatRGB c;
            if constexpr (Wrap) {
                MP_tex2D16intBilinearSeemless(&c, sx, sy, w, h, src);
            } else {
                if (!(sx >= 0.0f && sx < static_cast<float>(w) && sy >= 0.0f && sy < static_cast<float>(h))) {
                    d[0] = d[1] = d[2] = 0;
                    continue;
                }
                MP_tex2D16intBilinear(&c, sx, sy, w, h, src);
            }
            d[0] = toChannel(c.r);
            d[1] = toChannel(c.g);
            d[2] = toChannel(c.b);
        }
    }
}

} // namespace

void MP_calcRotatePictureRows(TaskFuncParams t) { rotateRows<false>(t); }
void MP_calcRotatePictureSeemlessRows(TaskFuncParams t) { rotateRows<true>(t); }

MP_Result MP_rotatePicture(int width, int height, const uint16_t* source, uint16_t* destination, float a, float d,
                           float e, float centreX, float centreY, int wrap)
{
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    MP_EngineLock lock;
    // Every read happens before the result reaches the destination: into a working
    // copy when the two pictures share memory, straight into the destination otherwise.
    const auto* s0 = reinterpret_cast<const char*>(source);
    const auto* d0 = reinterpret_cast<const char*>(destination);
    const bool shared = s0 < d0 + bytes && d0 < s0 + bytes;
    uint16_t* work = destination;
    if (shared) {
        work = static_cast<uint16_t*>(mp_picture_memory::acquireWork(bytes));
        if (!work)
            return MP_OUTOFMEMORY;
    }
    const int n = MP_UI_GetIdealThreadCount();
    MP_RunBands(MP_calcSineLUT, g_MPUITask, 65536, n);
    MP_WaitAllTasks();

    constexpr float kTwoPi = 6.2831855f;
    MP_UIJob& job = g_UIJob;
    job.width = width;
    job.height = height;
    job.fv[MP_ROT_ANGLE] = (a - 0.75f) * kTwoPi;
    job.fv[MP_ROT_TWIST] = (1.0f - d - 0.5f) * 0.01f;
    job.fv[MP_ROT_ZOOM] = e + 1.0f;
    job.fv[MP_ROT_CX] = static_cast<float>(width) * centreX;
    job.fv[MP_ROT_CY] = static_cast<float>(height) * centreY;
    job.src = source;
    job.dst = work;

    // Waves of about 64-row bands keep the tasks short.
    const MP_TaskFunc worker = wrap != 0 ? MP_calcRotatePictureSeemlessRows : MP_calcRotatePictureRows;
    const int waves = MP_WaveCount(height, n);
    TaskFuncParams words = g_MPUITask;
    for (int i = 0; i < waves; ++i) {
        int begin = MP_WaveBandEnd(i, 0, n, waves, height);
        for (int j = 1; j <= n; ++j) {
            const int end = MP_WaveBandEnd(i, j, n, waves, height);
            if (end > begin) {
                words.w[MP_TW_BEGIN] = begin;
                words.w[MP_TW_END] = end;
                MP_RunTask(worker, words);
            }
            begin = end;
        }
        MP_WaitAllTasks();
    }
    if (shared) {
        // With the stop request set rows were left out: the destination stays as it was.
        if (MP_UI_GetAbort() == 0)
            std::memcpy(destination, work, bytes);
        mp_picture_memory::releaseWork();
    }
    return MP_SUCCESS;
}
