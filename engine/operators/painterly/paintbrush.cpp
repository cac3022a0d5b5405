// Brush strokes: layers of textured brush stamps on a jittered grid, each stamp in
// the mean colour of the picture under its brush texels, shrinking from layer to
// layer, then an optional wax relief.

#include "engine/operators/painterly/composite.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// One record is shared by every band task of a layer. The tasks only read it, and the caller
// changes B and the offsets between layers, once all tasks have finished.
struct StrokeJob {
    const uint16_t* src;
    uint16_t* canvas;
    const uint16_t* texture; // RGB48 brush texels; G16 is read
    int texW, texH;
    int width, height;
    // Half the side of a stamp in pixels, at least 1; the stamp grid steps by 2 * B.
    int B;
    const int32_t* offsets; // 65536 entries
    int e;                  // stamp opacity in 14-bit fixed point
};

// Every band walks the whole stamp grid in the same order but paints only its own rows. A stamp's
// mean comes from all its rows inside the picture and from src, never from the canvas, so a stamp
// crossing two bands has one colour and the band split leaves no seam.
void MP_calcPaintbrushStrokeRows(TaskFuncParams t)
{
    const auto& j = *static_cast<const StrokeJob*>(reinterpret_cast<const MP_CalcJob*>(t.w[MP_TW_JOB])->ext);
    const int first = static_cast<int>(t.w[MP_TW_BEGIN]), end = static_cast<int>(t.w[MP_TW_END]);
    std::unique_ptr<int[]> colMap(new (std::nothrow) int[j.width]);
    std::unique_ptr<int[]> rowMap(new (std::nothrow) int[j.height]);
    if (!colMap || !rowMap)
        return;
    const int B = j.B;
    const float sx = static_cast<float>(j.texW) * (1.0f / static_cast<float>(2 * B));
    const float sy = static_cast<float>(j.texH) * (1.0f / static_cast<float>(2 * B));
    // The grid starts at -B and runs past the far side because jitter can move a stamp by up to B,
    // so stamps centred outside can still reach the border.
    for (int64_t y = -B; y < static_cast<int64_t>(j.height) + B; y += 2 * static_cast<int64_t>(B)) {
        for (int64_t x = -B; x < static_cast<int64_t>(j.width) + B; x += 2 * static_cast<int64_t>(B)) {
            // The position is hashed to 16 bits, so every band finds the same jitter without
            // drawing random numbers. For x = 10, y = 0 the product is 24.07, h is 24, and entries
            // 24 and 65511 shift the stamp; a negative product wraps into 0..65535 through the
            // mask.
            const long double hv = static_cast<long double>(x) * 0.1415926L * 17.0L + static_cast<long double>(y) * 0.71281826L * 31.0L;
            const int h = static_cast<int>(static_cast<int64_t>(hv) & 0xffff);
            const int64_t cx = x + j.offsets[h], cy = y + j.offsets[65535 - h];
            const int y0 = static_cast<int>(std::max<int64_t>(0, cy - B)), y1 = static_cast<int>(std::min<int64_t>(cy + B, j.height));
            const int x0 = static_cast<int>(std::max<int64_t>(0, cx - B)), x1 = static_cast<int>(std::min<int64_t>(cx + B, j.width));
            if (y1 <= first || y0 >= end || x1 <= x0 || y1 <= y0)
                continue;
            // Texel rows and columns, bounded to the texture where float rounding reaches its side.
            for (int yy = y0; yy < y1; ++yy)
                rowMap[yy] = std::min(j.texH - 1, static_cast<int>(static_cast<float>(yy - cy + B) * sy));
            for (int xx = x0; xx < x1; ++xx)
                colMap[xx] = std::min(j.texW - 1, static_cast<int>(static_cast<float>(xx - cx + B) * sx));
            uint32_t sum[3] = {0, 0, 0}, count = 0;
            for (int yy = y0; yy < y1; ++yy) {
                const uint16_t* trow = j.texture + static_cast<size_t>(rowMap[yy]) * j.texW * 3;
                const uint16_t* s = j.src + static_cast<size_t>(yy) * j.width * 3;
                for (int xx = x0; xx < x1; ++xx) {
                    // 1024 is the same limit as a < 4 after the shift by 8 below, so exactly the
                    // texels that paint also count toward the mean.
                    if (trow[colMap[xx] * 3 + 1] < 1024)
                        continue;
                    // Three bits are dropped here and restored by the factor 8 in the mix, so a
                    // flat 65535 comes back as 65528.
                    sum[0] += s[3 * xx] >> 3;
                    sum[1] += s[3 * xx + 1] >> 3;
                    sum[2] += s[3 * xx + 2] >> 3;
                    ++count;
                }
            }
            // With a count of 0 no texel passes the paint limit either, so the zero mean never
            // reaches the canvas.
            const uint32_t mean[3] = {count ? sum[0] / count : 0, count ? sum[1] / count : 0, count ? sum[2] / count : 0};
            const int r0 = std::max(y0, first), r1 = std::min(y1, end);
            for (int yy = r0; yy < r1; ++yy) {
                const uint16_t* trow = j.texture + static_cast<size_t>(rowMap[yy]) * j.texW * 3;
                uint16_t* c = j.canvas + static_cast<size_t>(yy) * j.width * 3;
                for (int xx = x0; xx < x1; ++xx) {
                    const uint32_t a = trow[colMap[xx] * 3 + 1] >> 8;
                    if (a < 4)
                        continue;
                    for (int ch = 0; ch < 3; ++ch) {
                        const uint32_t cv = c[3 * xx + ch];
                        // Opacity first, then brush coverage. With e = 8192, a canvas value of
                        // 1000 and a mean of 375 (3000 after the factor 8), tv is 2000; a = 128
                        // then stores 1500.
                        const uint32_t tv = (cv * static_cast<uint32_t>(16384 - j.e) + mean[ch] * 8 * static_cast<uint32_t>(j.e)) >> 14;
                        c[3 * xx + ch] = static_cast<uint16_t>((tv * a + cv * (256 - a)) >> 8);
                    }
                }
            }
        }
    }
}

// The negated comparison sends NaN to lo, so the integer casts of the results stay defined.
float bounded(float v, float lo, float hi) { return !(v > lo) ? lo : (v > hi ? hi : v); }

} // namespace

MP_Result MP_calcPixelPaintbrush(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // Sliders bounded to their ranges: the slot, the layer count, the opacity and the
    // re-seed count index tables and size loops.
    const int slot = 440 + static_cast<int>(bounded(params->p[0][0], 0.0f, 1.0f) * 31.0f + 0.05f);
    const auto* texture = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureData(slot));
    const int texW = MP_UI_GetTextureWidth(slot), texH = MP_UI_GetTextureHeight(slot);
    if (!texture || texW <= 0 || texH <= 0)
        return MP_OUTOFMEMORY;
    uint16_t* canvas = ptc::allocPicture(width, height);
    if (!canvas)
        return MP_OUTOFMEMORY;
    std::unique_ptr<uint16_t, void (*)(void*)> canvasOwner(canvas, &ptc::freePicture);
    std::vector<int32_t> offsets(65536);
    // Copied before the geometry prepare, which converts the caller's record; the relief step
    // needs the unconverted one.
    auto relief = std::make_unique<MP_Params>(*params);
    if (MP_calcGeometryPrepare(width, height, 8, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    const size_t pixels = static_cast<size_t>(width) * height;
    // The canvas starts as the picture, so pixels no stamp touches keep their source colour.
    std::memcpy(canvas, source, pixels * 6);

    const int L = static_cast<int>(bounded(params->p[1][0], 0.0f, 1.0f) * 95.0f + 5.0f);
    const float z = bounded(params->p[2][0] * params->previewscalingfactor, 0.0f, 100.0f);
    const int e = static_cast<int>(bounded(params->p[3][0], 0.0f, 1.0f) * 16384.0f);
    mpf::seedRandom(static_cast<int>(bounded(params->p[4][0], 0.0f, 1.0f) * 1000.0f));

    StrokeJob sj{source, canvas, texture, texW, texH, width, height, 1, offsets.data(), e};
    MP_CalcJob job;
    job.ext = &sj;
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    const int N = mpf::threadCount();
    for (int q = 0; q < L; ++q) {
        // Layers go from large to small so that finer strokes lie on top. With L = 5 the factor
        // falls from 1 to 0.36.
        const float size = (1.0f - static_cast<float>(q) / static_cast<float>(L) * 0.8f) *
                           (static_cast<float>(texW) * z * 3.0f);
        // The upper bound keeps the cast and 2 * B within int; the lower one keeps the grid step
        // and the modulus below from being zero.
        sj.B = std::max(1, static_cast<int>(std::min(size, 1.0e6f)));
        for (int k = 0; k < 65536; ++k)
            offsets[k] = MP_Random() % (2 * sj.B) - sj.B;
        for (int i = 0; i < N; ++i) {
            // Bands meet without gaps: height 10 over 4 threads splits at 0, 2, 5, 7, 10. With
            // fewer rows than threads some bands are empty and are skipped.
            words.w[MP_TW_BEGIN] = static_cast<int>(static_cast<int64_t>(i) * height / N);
            words.w[MP_TW_END] = static_cast<int>(static_cast<int64_t>(i + 1) * height / N);
            if (words.w[MP_TW_END] > words.w[MP_TW_BEGIN])
                MP_RunTask(MP_calcPaintbrushStrokeRows, words);
        }
        // The next layer rewrites B and the offsets and mixes over this layer's canvas, so no task
        // may still be running.
        MP_WaitAllTasks();
        if (q % 4 == 0)
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * 0.9f * static_cast<float>(q + 1) /
                                                                    static_cast<float>(L));
    }

    mpf::blendEffectQuietly(width, height, source, canvas, destination, params, 7, 8);

    // The relief works in place on the blended destination, so it must follow the blend.
    if (params->p[5][0] > 0.01f) {
        MP_Params& r = *relief;
        r.p[0][0] = 0.1f;
        r.p[1][0] = 0.5f;
        r.p[2][0] = params->p[6][0];
        r.p[2][1] = params->p[6][1];
        r.p[3][0] = 0.0f;
        r.p[3][1] = params->p[5][0] * 100.0f;
        std::memcpy(r.p[4], params->p[8], sizeof(r.p[4]));
        MP_calcPixelWaxPaint(width, height, destination, destination, srcBpp, dstBpp, &r);
    }
    return MP_SUCCESS;
}
