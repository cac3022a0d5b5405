// The autumn style: green foliage turned toward red, optional glow and grain.

#include "engine/operators/painterly/composite.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/mp_frame.h"

#include <cmath>

namespace {

// The conversion of n pixels from source to destination.
void autumnPixels(float a, float cs, float cb, size_t n, const uint16_t* source, uint16_t* destination)
{
    const float inv = 1.0f / 65535.0f;
    for (size_t k = 0; k < n; ++k) {
        const uint16_t* s = source + 3 * k;
        uint16_t* d = destination + 3 * k;
        // All three channels are read before anything is written, so source and destination may be
        // the same buffer.
        const float R = s[0] * inv, G = s[1] * inv, B = s[2] * inv;
        float V = std::fmax(R, std::fmax(G, B));
        const bool grey = std::fabs(R - G) < 0.05f && std::fabs(R - B) < 0.05f && std::fabs(G - B) < 0.05f;
        // Pixels where blue is at least as large as red and green, near-black pixels and
        // near-greys are copied as integers, so they keep their exact 16-bit values.
        if (B >= std::fmax(R, G) || V < 0.001f || grey) {
            if (d != s) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
            continue;
        }
        const float m = std::fmin(R, std::fmin(G, B));
        // At least two channels of a pixel that gets here differ by 0.05 or more, so dd and V are
        // both clear of zero for the divisions below.
        float dd = V - m;
        if (dd <= 0.0f)
            dd = 0.001f;
        // Hue in degrees: (0.4, 0.6, 0.2) gives dd = 0.4 and H = ((0.2 - 0.4) / 0.4 + 2) * 60 =
        // 90.
        float H;
        if (V == R)
            H = (G - B) / dd * 60.0f;
        else if (V == G)
            H = ((B - R) / dd + 2.0f) * 60.0f;
        else
            H = ((R - G) / dd + 4.0f) * 60.0f;
        if (H < 0.0f)
            H += 360.0f;
        float S = dd / V;
        // Other hues and weakly saturated pixels skip the change but still take the trip back to
        // RGB below.
        if (S > 0.1f && H >= 50.0f && H < 130.0f) {
            float shift = a * H;
            // The shift fades in from 0 at hue 50 through half at 62.5 to full at 75, so yellows
            // just outside the range do not break away from those inside it.
            if (H < 75.0f)
                shift *= 1.0f - (75.0f - H) / 25.0f;
            // This uses V before cb is added: the darker the pixel, the larger the turn, and V = 1
            // gets none. With a = 0.5, H = 90 and V = 0.6 the shift of 45 shrinks to about 28.5,
            // leaving a hue of about 61.5.
            H = H - shift * std::sqrt(1.0f - V);
            if (H < 0.0f)
                H += 360.0f;
            else if (H >= 360.0f)
                H -= 360.0f;
            V = V + cb;
            V = V < 0.0f ? 0.0f : (V > 1.0f ? 1.0f : V);
            S = S + cs;
            if (S > 1.0f)
                S = 1.0f;
            else if (S < 0.001f)
                S = 0.001f;
        }
        // Starting from the source colour means a sector outside 0 to 5 leaves the pixel as it
        // was.
        float r = R, g = G, b = B;
        if (S == 0.0f) {
            r = g = b = V;
        } else {
            // Whole part of h picks the 60-degree sector, f the place within it. H = 90, S = 2/3,
            // V = 0.6 gives sector 1, f = 0.5, q = 0.4, p = 0.2, hence (0.4, 0.6, 0.2) again.
            const float h = H * (1.0f / 60.0f);
            const float fi = std::floor(h);
            const float f = h - fi;
            const float p = V * (1.0f - S), q = V * (1.0f - S * f), t = V * (1.0f - S * (1.0f - f));
            switch (static_cast<int>(fi)) {
            case 0: r = V; g = t; b = p; break;
            case 1: r = q; g = V; b = p; break;
            case 2: r = p; g = V; b = t; break;
            case 3: r = p; g = q; b = V; break;
            case 4: r = t; g = p; b = V; break;
            case 5: r = V; g = p; b = q; break;
            default: break;
            }
        }
        // The cast cuts off the fraction instead of rounding: 0.5 becomes 32767. V is at most 1,
        // so the product fits 16 bits.
        d[0] = static_cast<uint16_t>(static_cast<int>(r * 65535.0f));
        d[1] = static_cast<uint16_t>(static_cast<int>(g * 65535.0f));
        d[2] = static_cast<uint16_t>(static_cast<int>(b * 65535.0f));
    }
}

// Shared read-only by the bands; it owns neither picture.
struct AutumnJob {
    float a, cs, cb;
    int width;
    const uint16_t* src;
    uint16_t* dst;
};

void MP_calcIndianSummerRows(TaskFuncParams t)
{
    const auto& j = *static_cast<const AutumnJob*>(reinterpret_cast<const MP_CalcJob*>(t.w[MP_TW_JOB])->ext);
    // Offset in 16-bit values, three a pixel, with rows packed without padding. Widening to size_t
    // before multiplying keeps large pictures from overflowing int.
    const size_t first = static_cast<size_t>(t.w[MP_TW_BEGIN]) * j.width * 3;
    const size_t rows = static_cast<size_t>(t.w[MP_TW_END] - t.w[MP_TW_BEGIN]);
    autumnPixels(j.a, j.cs, j.cb, rows * j.width, j.src + first, j.dst + first);
}

// The same conversion in row bands on the engine's threads: every pixel depends on
// itself only, so the bands give the picture of the single pass.
void autumnBands(float a, float cs, float cb, int width, int height, const uint16_t* source, uint16_t* destination)
{
    AutumnJob aj{a, cs, cb, width, source, destination};
    MP_CalcJob job;
    job.ext = &aj;
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    const int T = mpf::threadCount();
    for (int i = 0; i < T; ++i) {
        // One band's end is the next one's begin, so no row is done twice; empty bands start no
        // task.
        words.w[MP_TW_BEGIN] = MP_BandEnd(i, T, height);
        words.w[MP_TW_END] = MP_BandEnd(i + 1, T, height);
        if (words.w[MP_TW_END] > words.w[MP_TW_BEGIN])
            MP_RunTask(MP_calcIndianSummerRows, words);
    }
    // The tasks read aj and job on this stack frame, so returning before they end would leave them
    // with dangling pointers.
    MP_WaitAllTasks();
}

// The conversion as a step of the look, with the look's own rows: hue shift row 0,
// brightness row 1, saturation row 2.
MP_Result autumnStep(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                     MP_Params* params)
{
    const float a = params->p[0][0];
    // Maps 0.5 to no change and the ends 0 and 1 to -0.2 and +0.2; 0.75 gives +0.1.
    const float cb = (params->p[1][0] - 0.5f) * 2.0f * 0.2f;
    const float cs = (params->p[2][0] - 0.5f) * 2.0f * 0.2f;
    autumnBands(a, cs, cb, width, height, source, destination);
    return MP_SUCCESS;
}

} // namespace

void MP_calcIndianSummerColor(float a, float cs, float cb, int width, int height, const uint16_t* source,
                              uint16_t* destination)
{
    // Each side is clamped by itself, so two negative sides cannot multiply to a positive count.
    const size_t n = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
    autumnPixels(a, cs, cb, n, source, destination);
}

MP_Result MP_calcPixelStyleIndianSummer(int width, int height, const uint16_t* source, uint16_t* destination,
                                        int srcBpp, int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const float grainAmount = params->p[3][0];
    const float glow = params->p[4][0];
    ptc::Composite c(width, height, source, destination, srcBpp, dstBpp, params, 5, 6);
    if (!c.begin())
        return MP_OUTOFMEMORY;
    // Every path below makes exactly three step or advance calls, to match this 3; an effect that
    // is added or removed must change both.
    c.splitProgress(3);
    // The private record still holds the look's own rows here.
    c.step(&autumnStep);
    if (glow > 0.001f) {
        const float mask[6] = {0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f};
        // Bloom and grain both number their settings from 0, so each set is filled in right before
        // its own step.
        c.slider(0, 0.05f);
        c.slider(1, 0.75f * glow);
        c.slider(2, 0.348148f);
        c.curve(3, mask);
        c.combo(4);
        c.cleared(5);
        // The widths of a 25-pixel radius (0.05 of 500).
        c.step(&MP_calcPixelImageBloom, 0.05f);
    } else {
        c.advance();
    }
    if (grainAmount > 0.001f) {
        const float mask[6] = {0.3f, 0.8f, 1.0f, 1.0f, 0.8f, 0.3f};
        c.slider(0, grainAmount);
        c.slider(1, 0.1f);
        c.curve(2, mask);
        c.combo(3);
        c.cleared(4);
        c.step(&MP_calcPixelAddGrain);
    } else {
        c.advance();
    }
    return c.finish();
}
