// Gap-fill denoise: pixels that stand out moderately from their 3 x 3 neighbourhood
// take the neighbourhood median, in passes whose threshold falls from pass to pass;
// flat areas and strong edges stay as they are.

#include "engine/operators/denoise/mp_denoise.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"
#include "engine/operators/prep/prep_internal.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Replaces moderate outliers by a mix of the median and mean of their 3 x 3 neighbourhood. The
// entry point prepares the geometry, the strength table and a pass record, then runs the row
// function several times, alternating between two buffers so that each pass reads the finished
// output of the one before. The last output is blended with the original source into the
// destination. The pass record is shared by the row tasks and changes between passes, so a pass
// has to be complete before the next begins.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Rows past the top or bottom repeat the edge row, in panorama mode too: -1 gives 0 and h gives h
// - 1.
inline int clampRow(int y, int h) { return y < 0 ? 0 : (y >= h ? h - 1 : y); }

struct GapfillPass {
    float t = 0.0f; // threshold of the pass
    float s = 0.0f; // softening of the pass
    bool panorama = false;
    // 64 bits wide because three products of 65535 * 16384 add up to about 3.2e9, more than a
    // 32-bit int holds.
    int64_t wr = 0, wg = 0, wb = 0; // 14-bit weights on the 16384 scale
    float lumr = 0, lumg = 0, lumb = 0;
};

// Sorts three triples, then brings the largest of their lows to v[6], the median of their middles
// to v[4] and the smallest of their highs to v[2]; the median of those three is the median of all
// nine. The array is reordered in place but not fully sorted, so only v[4] may be relied on.
inline uint16_t median9(uint16_t* v)
{
    auto cx = [v](int a, int b) {
        const uint16_t lo = v[a] < v[b] ? v[a] : v[b];
        const uint16_t hi = v[a] < v[b] ? v[b] : v[a];
        v[a] = lo;
        v[b] = hi;
    };
    cx(1, 2); cx(4, 5); cx(7, 8); cx(0, 1); cx(3, 4); cx(6, 7); cx(1, 2); cx(4, 5); cx(7, 8);
    cx(0, 3); cx(5, 8); cx(4, 7); cx(3, 6); cx(1, 4); cx(2, 5); cx(4, 7); cx(4, 2); cx(6, 4); cx(4, 2);
    return v[4];
}

// One pass over the rows of a task: the pass's source in j.src, its output in j.out.
// 'gated' adds the geometry test of row 5 (the weighting itself is the final blend's).
template <bool Gated>
void gapfillRows(TaskFuncParams t)
{
    const mpf::FrameJob& j = mpf::jobOf(t);
    const GapfillPass& op = *static_cast<const GapfillPass*>(j.op);
    const int w = j.width, h = j.height;
    const size_t stride = static_cast<size_t>(w) * 3;
    // Lower bound of the band that gets filtered: a quarter of the threshold, at most 0.02. A
    // threshold of 0.04 gives 0.01, and 0.08 or more gives 0.02. At threshold 0 no difference
    // falls in the band and the pass is a plain copy.
    const float b = 0.25f * op.t < 0.02f ? 0.25f * op.t : 0.02f;
    const float soft = op.s * (1.0f / (9.0f * 65535.0f));
    const float hard = 1.0f - op.s;
    // Column lookup shifted by one, so entry x holds the left neighbour of x and entry x + 2 the
    // right one. Edges are settled here once, wrapped in panorama mode and repeated otherwise,
    // which spares the inner loop any border test.
    std::vector<int> cols(static_cast<size_t>(w) + 2);
    for (int x = -1; x <= w; ++x)
        cols[static_cast<size_t>(x + 1)] =
            x >= 0 && x < w ? x : (op.panorama ? mpf::wrapColumn(x, w) : (x < 0 ? 0 : w - 1));
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* rows[3] = {j.src + static_cast<size_t>(clampRow(y - 1, h)) * stride,
                                   j.src + static_cast<size_t>(y) * stride,
                                   j.src + static_cast<size_t>(clampRow(y + 1, h)) * stride};
        uint16_t* d = j.out + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint16_t* cp = rows[1] + 3 * x;
            const MP_RGBf c = mpf::unitPixel(cp);
            if constexpr (Gated) {
                const float g = MP_calcGeometryMethodOpacity(x, y, w, h, 5, j.params);
                if (!(g > 0.0f)) {
                    // Skipped pixels still have to be written, since the next pass reads this
                    // buffer as its source.
                    mpf::store(d + 3 * x, c);
                    continue;
                }
            }
            const float l0f = 65535.0f * (c.g * op.lumg + c.r * op.lumr + c.b * op.lumb);
            const int64_t L0 = !(l0f > 0.0f) ? 0 : (l0f >= 65535.0f ? 65535 : static_cast<int64_t>(l0f));
            const int xs[3] = {cols[static_cast<size_t>(x)], x, cols[static_cast<size_t>(x + 2)]};
            // Largest luminance difference between the centre and its neighbourhood. With L0 =
            // 20000 and a farthest neighbour at 23000, delta is about 0.046: filtered at threshold
            // 0.1, copied at threshold 0.04.
            int64_t big = 0;
            for (const uint16_t* r : rows)
                for (int xx : xs) {
                    const uint16_t* n = r + 3 * xx;
                    int64_t diff = ((n[0] * op.wr + n[1] * op.wg + n[2] * op.wb) >> 14) - L0;
                    diff = diff < 0 ? -diff : diff;
                    big = diff > big ? diff : big;
                }
            const float delta = static_cast<float>(big) * mpf::kInv65535;
            if (delta < b || delta >= op.t) {
                mpf::store(d + 3 * x, c);
                continue;
            }
            // Strength for this brightness, from the table filled out of row 3; 0 leaves the pixel
            // as it is.
            const float v = MP_GradationTable[L0 & 0xFFFF];
            const float cs[3] = {c.r, c.g, c.b};
            float out[3];
            for (int k = 0; k < 3; ++k) {
                uint16_t nine[9];
                int sum = 0, i = 0;
                for (const uint16_t* r : rows)
                    for (int xx : xs) {
                        nine[i] = r[3 * xx + k];
                        sum += nine[i++];
                    }
                const float md = median9(nine);
                // Moves from the median towards the mean as the softening grows: at 0.5, a median
                // of 30000 and a mean of 32000 give 31000 / 65535.
                const float e = md * hard / 65535.0f + static_cast<float>(sum) * soft;
                out[k] = v * e + (1.0f - v) * cs[k];
            }
            mpf::store(d + 3 * x, {MP_clampUnit(out[0]), MP_clampUnit(out[1]), MP_clampUnit(out[2])});
        }
    }
}

} // namespace

MP_Result MP_calcPixelDeNoiseGapfill(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                     int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // The pass count comes from a 0..1 row; bounded, so a row from a file cannot make
    // the passes run without end.
    const int n = static_cast<int>(unitRow(params->p[1][0]) * 9.0f + 0.1f) + 1;
    const float t0 = unitRow(params->p[0][0]);
    const float s0 = unitRow(params->p[2][0]);
    const uint64_t bytes = prep::pictureBytes(width, height, 6);
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetTempBuffer(bytes));
    // Second buffer of the alternation, owned by this function, whereas the scratch buffer is not
    // freed here. The size test comes first so that an oversized byte count never reaches malloc.
    auto* heap = scratch && bytes <= SIZE_MAX / 2 ? static_cast<uint16_t*>(std::malloc(bytes)) : nullptr;
    if (!scratch || !heap) {
        std::free(heap);
        return MP_OUTOFMEMORY;
    }
    MP_calcGeometryPrepare(width, height, 5, params);
    mpf::fillSplineTable(params, 3, MP_GradationTable);

    GapfillPass pass;
    pass.panorama = MP_UI_GetPanoramaMode() == 1;
    pass.wr = static_cast<int64_t>(unitRow(params->lumr) * 16384.0f);
    pass.wg = static_cast<int64_t>(unitRow(params->lumg) * 16384.0f);
    pass.wb = static_cast<int64_t>(unitRow(params->lumb) * 16384.0f);
    pass.lumr = params->lumr;
    pass.lumg = params->lumg;
    pass.lumb = params->lumb;
    const bool gated = params->geometry_needed != 0;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.params = params;
    job.op = &pass;
    mpf::PassOptions options;
    options.progressEvery = 0;
    const uint16_t* in = source;
    uint16_t* out = scratch;
    // Even passes write to scratch, odd ones to heap, and the source is left alone for the final
    // blend. Threshold and softening shrink linearly: three passes from 0.3 use 0.3, 0.2 and 0.1.
    for (int i = 0; i < n; ++i) {
        out = i % 2 == 0 ? scratch : heap;
        pass.t = static_cast<float>(n - i) * t0 / static_cast<float>(n);
        pass.s = static_cast<float>(n - i) * s0 / static_cast<float>(n);
        job.src = in;
        job.base = in;
        job.out = out;
        mpf::runRowPass(gated ? gapfillRows<true> : gapfillRows<false>, job, options);
        MP_ProgressReport(g_ProgressId,
                          g_ProgressOffset + g_ProgressSpan * static_cast<float>(i + 1) / static_cast<float>(n));
        in = out;
    }
    // With an even pass count the last output is the heap buffer, so it must not be freed before
    // this blend is done.
    mpf::blendEffectQuietly(width, height, source, out, destination, params, 4, 5);
    (void)dstBpp;
    std::free(heap);
    return MP_SUCCESS;
}
