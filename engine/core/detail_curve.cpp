// The HDR detail curve table.

#include "engine/core/mp_detail_curve.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <cmath>

int16_t MP_DetailCurveTable[MP_DETAIL_CURVE_SIZE];

namespace {
// The job record slot that carries the table parameter b = 2x to the tasks.
constexpr int kTableParameter = 0;
} // namespace

void MP_calcDetailCurveRows(TaskFuncParams words)
{
    const auto* job = reinterpret_cast<const MP_CalcJob*>(words.w[MP_TW_JOB]);
    const float b = job->fv[kTableParameter];
    const int begin = static_cast<int>(words.w[MP_TW_BEGIN]);
    const int end = static_cast<int>(words.w[MP_TW_END]);
    // Below 1 the curve is a power with an exponent that rises with the strength, so
    // weak settings lift small details most; from 1 on it is a clamped straight line.
    const float exponent = 0.9f * b + 0.1f;
    for (int i = begin; i < end; ++i) {
        const float c = static_cast<float>(i - 32768) / 32768.0f;
        float value;
        if (b < 1.0f) {
            const float sign = c > 0.0f ? 1.0f : (c < 0.0f ? -1.0f : 0.0f);
            value = b * sign * powf(std::fabs(c), exponent);
        } else {
            value = b * c;
            value = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
        }
        // |value| ≤ 1 on both branches for b in 0..2; clamp before converting so that a
        // strength from outside that range (or NaN) can never convert out of range.
        float scaled = value * 32767.0f;
        if (std::isnan(scaled))
            scaled = 0.0f;
        scaled = scaled < -32767.0f ? -32767.0f : (scaled > 32767.0f ? 32767.0f : scaled);
        MP_DetailCurveTable[i] = static_cast<int16_t>(scaled);
    }
}

void MP_calcDetailCurve(float x)
{
    MP_EngineLock lock;
    g_CalcJob.fv[kTableParameter] = 2.0f * x;
    TaskFuncParams words = g_MPCalcTask;
    MP_RunBands(MP_calcDetailCurveRows, words, MP_DETAIL_CURVE_SIZE, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}
