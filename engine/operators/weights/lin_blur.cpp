// Separable box blur of a weight map: a horizontal running sum into a work map,
// then a vertical running sum into the destination, repeated for the passes.
// Columns wrap around in panorama mode; rows are always clamped. The horizontal
// pass runs in row bands and the vertical pass in column slices on the engine's
// tasks; the integer sums give the same map whatever the thread count. The blur has
// no stop of its own: its passes run whole whatever the stop request says, as a
// single-threaded blur would, so a caller never gets a half-blurred map, nor an
// untouched one reported as done.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/weights/weights_internal.h"

#include <algorithm>
#include <cstdlib>

namespace {

inline int clampColumn(int x, int w) { return x < 0 ? 0 : (x >= w ? w - 1 : x); }
inline int wrapColumn(int x, int w)
{
    const int m = x % w;
    return m < 0 ? m + w : m;
}

// The running sum S of 2r taps as a mean: (o * (S >> 8)) >> 8 with o = 65536 / (2r).
inline uint16_t mean(int64_t o, int64_t s) { return static_cast<uint16_t>((o * (s >> 8)) >> 8); }

template <bool Wrap>
void horizontal(const uint16_t* src, uint16_t* work, int w, int y0, int y1, int r, int64_t o)
{
    auto col = [w](int x) { return Wrap ? wrapColumn(x, w) : clampColumn(x, w); };
    for (int y = y0; y < y1; ++y) {
        const uint16_t* s = src + static_cast<size_t>(y) * w;
        uint16_t* d = work + static_cast<size_t>(y) * w;
        int64_t sum = 0;
        for (int x = -r; x <= r - 1; ++x)
            sum += s[col(x)];
        for (int x = 0; x < w; ++x) {
            sum += s[col(x + r)];
            sum -= s[col(x - r)];
            d[x] = mean(o, sum);
        }
    }
}

void vertical(const uint16_t* work, uint16_t* dst, int64_t* acc, int w, int h, int x0, int x1, int r, int64_t o)
{
    for (int x = x0; x < x1; ++x) {
        int64_t a = static_cast<int64_t>(r) * work[x];
        for (int j = 0; j < r; ++j)
            a += work[static_cast<size_t>(std::min(j, h - 1)) * w + x];
        acc[x] = a;
    }
    for (int y = 0; y < h; ++y) {
        const uint16_t* add = work + static_cast<size_t>(std::min(y + r, h - 1)) * w;
        const uint16_t* sub = work + static_cast<size_t>(std::max(y - r, 0)) * w;
        uint16_t* d = dst + static_cast<size_t>(y) * w;
        for (int x = x0; x < x1; ++x) {
            acc[x] += add[x] - sub[x];
            d[x] = mean(o, acc[x]);
        }
    }
}

// Job words: src = source map, plane16 = work map, dst = destination, prefixI =
// column accumulators, k = radius, c = wrap.
void MP_calcLinBlurHorRows(TaskFuncParams t)
{
    const mpw::WeightJob& j = mpw::weightJob(t);
    const int64_t o = 65536 / (2 * j.k);
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]), y1 = static_cast<int>(t.w[MP_TW_END]);
    if (j.c)
        horizontal<true>(j.src, j.plane16, j.width, y0, y1, j.k, o);
    else
        horizontal<false>(j.src, j.plane16, j.width, y0, y1, j.k, o);
}

void MP_calcLinBlurVerColumns(TaskFuncParams t)
{
    const mpw::WeightJob& j = mpw::weightJob(t);
    const int64_t o = 65536 / (2 * j.k);
    vertical(j.plane16, j.dst, j.prefixI, j.width, j.height, static_cast<int>(t.w[MP_TW_BEGIN]),
             static_cast<int>(t.w[MP_TW_END]), j.k, o);
}

} // namespace

MP_Result MP_calcPixelHDRlinBlurHorVer(int width, int height, const uint16_t* source, uint16_t* destination, int,
                                       int dstBpp, MP_Params* params)
{
    if (!source || !destination || !params)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    // The work map holds 16-bit values whatever the caller's byte count says.
    const size_t bpp = static_cast<size_t>(std::max(dstBpp, 2));
    MP_EngineLock lock;
    // The work map lives in the engine's grow-only scratch buffer: a fresh map of a
    // big picture each call would spend more time in first-touch page faults (which
    // do not run in parallel) than in the blur.
    auto* acc = static_cast<int64_t*>(g_WeightMalloc(static_cast<size_t>(width) * sizeof(int64_t)));
    auto* work = acc ? static_cast<uint16_t*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(width) * height * bpp))
                     : nullptr;
    if (!work || !acc) {
        std::free(acc);
        return MP_OUTOFMEMORY;
    }
    const float total = params->p[0][0];
    const float count = params->p[1][0];
    const int passes = count >= 1.0f && count < 1e6f ? static_cast<int>(count) : 0;
    float perPass = passes > 0 ? total / count : 0.0f;
    // A radius beyond any picture is no different from the widest one.
    int r = perPass >= 1.0f ? static_cast<int>(std::min(perPass, 1e9f)) : 0;
    mpw::WeightJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.plane16 = work;
    job.dst = destination;
    job.prefixI = acc;
    job.params = params;
    job.c = MP_UI_GetPanoramaMode() != 0 ? 1 : 0;
    for (int pass = 0; pass < passes && r > 0; ++pass) {
        // A map one pixel wide keeps the radius 1: its clamped (or wrapped) columns all
        // read the one column, so the horizontal pass leaves it as it is.
        r = std::min(r, std::max(width - 1, 1));
        job.k = r;
        mpw::runPlane(MP_calcLinBlurHorRows, job, mpf::Ending::Whole);
        mpw::runColumns(MP_calcLinBlurVerColumns, job, mpf::Ending::Whole);
    }
    std::free(acc);
    return MP_SUCCESS;
}
