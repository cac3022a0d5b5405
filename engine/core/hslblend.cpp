// HSL blend: the colours of a kept colour picture brought back into the processed
// result, keeping the result's brightness, in place and in row bands.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"

#include <cmath>

namespace {

// Runs one of five per-pixel blends over two RGB48 pictures of equal size, overwriting the target.
// The driver fills the shared job record under the engine lock, splits the rows into bands and
// waits. Each worker scales a pixel of both pictures to 0..1, gives the source colour a brightness
// taken from the target, mixes by the amount and stores 16-bit values. kUnit is 1/65535 to float
// precision, so 65535 maps to 1.0.
constexpr float kUnit = 65537.0f / 4294967296.0f;

// 0..1 to a channel; values outside 0..1 (an amount outside 0..1) are clamped first.
inline uint16_t store(float v)
{
    // The cast truncates, so 0.5 gives 32767; NaN fails the first test and becomes 0.
    const float s = v * 65535.0f;
    return static_cast<uint16_t>(s > 0.0f ? (s < 65535.0f ? static_cast<int>(s) : 65535) : 0);
}

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

struct Rgb {
    float r, g, b;
};

// Hue and saturation of s, value v, back to RGB.
inline Rgb recolour(const Rgb& s, float v)
{
    const float mx = std::fmax(std::fmax(s.r, s.g), s.b);
    const float mn = std::fmin(std::fmin(s.r, s.g), s.b);
    float d = mx - mn;
    // A grey source has no spread; the floor keeps the hue divisions below from being 0/0.
    if (d <= 0.0f)
        d = 0.001f;
    float hue = 0.0f, sat = 0.0f;
    if (mx != 0.0f) {
        sat = d / mx;
        if (mx == s.r)
            hue = 60.0f * ((s.g - s.b) / d);
        else if (mx == s.g)
            hue = 60.0f * ((s.b - s.r) / d + 2.0f);
        else
            hue = 60.0f * ((s.r - s.g) / d + 4.0f);
        // Red largest with blue above green gives a negative angle: -30 becomes 330.
        if (hue < 0.0f)
            hue += 360.0f;
    }
    v = clamp01(v);
    sat = sat < 0.001f ? 0.001f : (sat > 1.0f ? 1.0f : sat);
    if (hue >= 360.0f)
        hue -= 360.0f;
    const float h6 = hue * 0.016666666f;
    int i = static_cast<int>(std::floor(h6));
    const float f = h6 - static_cast<float>(i);
    i = i < 0 ? 0 : (i > 5 ? 5 : i);
    const float p = v * (1.0f - sat);
    const float q = v * (1.0f - f * sat);
    const float t = v * (1.0f - (1.0f - f) * sat);
    switch (i) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// The values are also the caller's method numbers and the indices into the workers table, so the
// orders must agree.
enum Method { kHSV = 0, kMean = 1, kWeighted = 2, kSquared = 3, kLength = 4 };

// The method is a template argument, so the choice is settled at compile time, not per pixel.
template <int M>
void blendRows(TaskFuncParams words)
{
    const MP_UIJob& job = *reinterpret_cast<const MP_UIJob*>(words.w[MP_TW_JOB]);
    const float a = job.fv[0];
    const size_t w = static_cast<size_t>(job.width);
    for (intptr_t y = words.w[MP_TW_BEGIN]; y < words.w[MP_TW_END]; ++y) {
        const uint16_t* sp = job.src + static_cast<size_t>(y) * w * 3;
        uint16_t* tp = job.dst + static_cast<size_t>(y) * w * 3;
        for (size_t x = 0; x < w; ++x, sp += 3, tp += 3) {
            const Rgb s{sp[0] * kUnit, sp[1] * kUnit, sp[2] * kUnit};
            const Rgb t{tp[0] * kUnit, tp[1] * kUnit, tp[2] * kUnit};
            if constexpr (M == kHSV) {
                // Only the target's green channel supplies the brightness here and in the two mean
                // methods.
                const Rgb c = recolour(s, t.g);
                tp[0] = store(a * c.r + (1.0f - a) * t.r);
                tp[1] = store(a * c.g + (1.0f - a) * t.g);
                tp[2] = store(a * c.b + (1.0f - a) * t.b);
                continue;
            }
            float k;
            if constexpr (M == kMean || M == kWeighted) {
                // Both floors of 0.001 bound k: a black source cannot cause a division by zero.
                const float lt = std::fmax(t.g, 0.001f);
                const float ls = M == kMean ? (s.r + s.g + s.b) / 3.0f
                                            : 0.2126f * s.r + 0.7152f * s.g + 0.0722f * s.b;
                k = lt / std::fmax(ls, 0.001f);
            } else if constexpr (M == kSquared) {
                // No root is taken: a target vector twice as long as the source gives 4, where
                // kLength gives 2.
                k = (t.r * t.r + t.g * t.g + t.b * t.b) / std::fmax(s.r * s.r + s.g * s.g + s.b * s.b, 0.001f);
            } else {
                k = std::sqrt(t.r * t.r + t.g * t.g + t.b * t.b) /
                    std::fmax(std::sqrt(s.r * s.r + s.g * s.g + s.b * s.b), 0.001f);
            }
            // k may lift a channel above 1; store() then clips it.
            tp[0] = store(a * (k * s.r) + (1.0f - a) * t.r);
            tp[1] = store(a * (k * s.g) + (1.0f - a) * t.g);
            tp[2] = store(a * (k * s.b) + (1.0f - a) * t.b);
        }
    }
}

} // namespace

void MP_calcHSLBlendHSVRows(TaskFuncParams t) { blendRows<kHSV>(t); }
void MP_calcHSLBlendMeanRows(TaskFuncParams t) { blendRows<kMean>(t); }
void MP_calcHSLBlendWeightedRows(TaskFuncParams t) { blendRows<kWeighted>(t); }
void MP_calcHSLBlendSquaredRows(TaskFuncParams t) { blendRows<kSquared>(t); }
void MP_calcHSLBlendLengthRows(TaskFuncParams t) { blendRows<kLength>(t); }

void MP_UI_calcHSLBlend(int width, int height, float amount, const uint16_t* colourPicture, uint16_t* target,
                        int method)
{
    static const MP_TaskFunc workers[5] = {MP_calcHSLBlendHSVRows, MP_calcHSLBlendMeanRows,
                                           MP_calcHSLBlendWeightedRows, MP_calcHSLBlendSquaredRows,
                                           MP_calcHSLBlendLengthRows};
    if (method < 0 || method > 4 || !colourPicture || !target || width < 1 || height < 1)
        return;
    // Held until the wait returns, because the bands read the shared job while they run.
    MP_EngineLock lock;
    g_UIJob.width = width;
    g_UIJob.height = height;
    g_UIJob.fv[0] = amount;
    g_UIJob.src = colourPicture;
    g_UIJob.dst = target;
    MP_RunBands(workers[method], g_MPUITask, height, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}
