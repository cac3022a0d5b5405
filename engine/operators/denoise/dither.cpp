// Floyd-Steinberg dither: the picture is quantised to a number of levels per channel
// on the calling thread, pixel after pixel, each passing its quantisation error on
// to its right and lower neighbours in proportion to their brightness.

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/denoise/quantiser.h"

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/prep/prep_internal.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Quantises a picture to evenly spaced levels and spreads the rounding loss over pixels still to
// come. The entry point takes the engine lock, derives the level count from a 0..1 setting, copies
// the source into a work buffer and passes both to the scan in a Quantiser. The scan quantises
// from the work buffer, where the shares of earlier pixels have piled up, and takes the blend's
// base colour from the unchanged source. Each pixel depends on those before it, so the
// left-to-right, top-to-bottom order is part of the result.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

namespace dnquant {

void run(const Quantiser& qz)
{
    const int width = qz.width, height = qz.height;
    const float d = qz.levels;
    const float inv = 1.0f / d;
    const float E = qz.errorScale;
    const bool geometry = qz.params->geometry_needed != 0;
    const size_t stride = static_cast<size_t>(width) * 3;
    // Floyd-Steinberg shares (sixteenths) to (x+1, y), (x-1, y+1), (x, y+1), (x+1, y+1).
    const int share[4] = {7, 3, 5, 1};
    const int ox[4] = {1, -1, 0, 1};
    const int oy[4] = {0, 1, 1, 1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
            const MP_RGBf c = mpf::unitPixel(qz.source + at);
            float w = 1.0f;
            if (geometry)
                w = MP_calcGeometryMethodOpacity(x, y, width, height, qz.geometryRow, qz.params);
            // A pixel of zero weight keeps its source colour and passes nothing on; whatever error
            // it had received ends here.
            if (!(w > 0.0f)) {
                mpf::store(qz.destination + at, c);
                continue;
            }
            const MP_RGBf a = mpf::unitPixel(qz.work + at);
            const float ach[3] = {a.r, a.g, a.b};
            float q[3];
            for (int ch = 0; ch < 3; ++ch) {
                q[ch] = static_cast<float>(static_cast<int>(ach[ch] * d)) * inv;
                // Truncation rounds down, so the error is positive or zero. With 32 levels the
                // remainder is below 1/32, which gives 0..15 on the 512 scale; above 512 levels it
                // comes out as 0 and nothing spreads.
                const int err = static_cast<int>((ach[ch] - q[ch]) * E);
                if (err == 0)
                    continue;
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + ox[k], ny = y + oy[k];
                    // Shares that would leave the picture are dropped, not handed to the other
                    // neighbours. No test for ny < 0 is needed, as the offsets in oy are 0 or 1.
                    if (nx < 0 || nx >= width || ny >= height)
                        continue;
                    const size_t px = static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx);
                    const size_t n = 3 * px + ch;
                    const int phi = qz.flatness ? qz.flatness[px] : qz.source[n];
                    // For phi = 16384, err = 8 and share 7 this adds 7 * 16384 * 8 >> 11 = 448; a
                    // larger phi adds proportionally more. The sum can only grow, so just the
                    // upper end is clamped.
                    const int v = qz.work[n] + ((share[k] * phi * err) >> 11);
                    qz.work[n] = static_cast<uint16_t>(v < 65535 ? v : 65535);
                }
            }
            MP_RGBf r = MP_calcLayerMethodOpacity(c, {q[0], q[1], q[2]}, qz.layer.mode, qz.layer.opacity);
            r = {c.r * (1.0f - w) + r.r * w, c.g * (1.0f - w) + r.g * w, c.b * (1.0f - w) + r.b * w};
            mpf::store(qz.destination + at, {MP_clampUnit(r.r), MP_clampUnit(r.g), MP_clampUnit(r.b)});
        }
        if (y % 1024 == 0)
            MP_ProgressReport(g_ProgressId,
                              g_ProgressOffset + g_ProgressSpan * (qz.progressBase + qz.progressScale *
                                                                                         static_cast<float>(y) /
                                                                                         static_cast<float>(height)));
    }
}

} // namespace dnquant

MP_Result MP_calcPixelDitherFS(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                               MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // A setting of 0 gives t = 1 and 65535 levels, 1 gives t = 0 and 32 levels. The tiny exponent
    // makes the count fall steeply: 0.5 already gives t of about 0.0007, or some 77 levels.
    const float t = static_cast<float>(1.0 - std::pow(static_cast<double>(unitRow(params->p[0][0])), 0.001));
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* work = static_cast<uint16_t*>(MP_UI_GetTempBuffer(prep::pictureBytes(width, height, 6)));
    if (!work)
        return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(width, height, 2, params);
    std::memcpy(work, source, pixels * 6);
    dnquant::Quantiser q;
    q.width = width;
    q.height = height;
    q.levels = 65503.0f * t + 32.0f;
    q.errorScale = 512.0f;
    q.source = source;
    q.work = work;
    q.destination = destination;
    q.layer = mpf::readLayer(*params, 1, 2);
    q.geometryRow = 2;
    q.params = params;
    dnquant::run(q);
    return MP_SUCCESS;
}
