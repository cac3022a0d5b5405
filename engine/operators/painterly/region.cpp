// Region painting: the picture cut into regions of similar colour by depth-limited
// flood fills grown from the centre outward, each region painted in its mean
// colour; the baroque look grows over a luminance plane and adds a wax relief.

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
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// ---------------------------------------------------------------- fill state
struct FillState {
    int width = 0, height = 0;
    // Holds one entry per pixel, -1 while no region owns it. The fills also use it as their
    // visited mark, so the whole plane has to be -1 before the first seed.
    int32_t* label = nullptr;
    const uint16_t* rgb = nullptr;   // brush look: the source
    const uint16_t* plane = nullptr; // baroque look: the luminance plane
    int32_t current = 0;
    int depthLimit = 1;
    // Colour of the pixel that started the current region, set again for each seed of the brush
    // look. The baroque look compares neighbours with each other and never reads it.
    int seed[3] = {0, 0, 0};
    // Largest allowed step between neighbouring plane values at depth 0, read by the baroque fill
    // only. The brush fill passes its tolerance as an argument, since it shrinks along the path.
    int tolerance = 0;
};

// The fill depth limit of brush slider b, bounded to 1..1001 (the recursion depth).
int depthLimit(float b, float psf)
{
    // The test is written as !(b > 0) so that NaN becomes 0 too; a plain comparison with 0 would
    // let it through into the cast below.
    const float bb = !(b > 0.0f) ? 0.0f : (b > 1.0f ? 1.0f : b);
    const float s = !(psf > 0.0f) ? 0.0f : (psf > 1.0f ? 1.0f : psf);
    // With b = 1 and psf = 0.5 this gives 0.25 * 1000 + 1 = 251. With b = 0 it gives 1, and the
    // fill then stops after the seed pixel itself.
    const double d = static_cast<double>(s * s) * (static_cast<double>(std::pow(bb, 1.2f)) * 1000.0) + 1.0;
    return std::clamp(static_cast<int>(d), 1, 1001);
}

// Depth-first fill over the four direct neighbours, comparing each pixel with the seed colour and
// not with the pixel it came from, so a region cannot drift along a gradient. Up, left and right
// recurse while down loops; both raise depth, so the stack never holds more than depthLimit calls.
// The order of the directions shapes the region, because an early branch may use up the depth on
// pixels that another branch would have reached sooner.
void paintingFill(FillState& f, int x, int y, int depth, float tolerance)
{
    for (;;) {
        const size_t i = static_cast<size_t>(y) * f.width + x;
        if (depth >= f.depthLimit || f.label[i] != -1)
            return;
        // A negative tolerance of -1 or less refuses every pixel, even the seed, because no
        // absolute difference lies below 0.
        const int e = static_cast<int>(tolerance);
        const uint16_t* px = f.rgb + 3 * i;
        if (std::abs(f.seed[0] - px[0]) > e || std::abs(f.seed[1] - px[1]) > e || std::abs(f.seed[2] - px[2]) > e)
            return;
        // The label is set before the recursion, otherwise the neighbours would step straight back
        // onto this pixel.
        f.label[i] = f.current;
        // Pixels further along the path must match more closely: after 100 steps about 82 percent
        // of the start tolerance is left.
        tolerance = tolerance * 0.998f;
        ++depth;
        if (y > 0)
            paintingFill(f, x, y - 1, depth, tolerance);
        if (x > 0)
            paintingFill(f, x - 1, y, depth, tolerance);
        if (x + 1 < f.width)
            paintingFill(f, x + 1, y, depth, tolerance);
        if (y + 1 >= f.height)
            return;
        ++y; // down continues this call
    }
}

// Same fill for panoramas, where the left and right edges join. It calls itself without testing
// the borders first, so the checks at the top of the loop have to come before the index is formed.
void paintingFillWrap(FillState& f, int x, int y, int depth, float tolerance)
{
    for (;;) {
        // The callers step at most one column outside, so adding or taking off one width is
        // enough. Rows do not wrap.
        if (x < 0)
            x += f.width;
        else if (x >= f.width)
            x -= f.width;
        if (y < 0 || y >= f.height)
            return;
        const size_t i = static_cast<size_t>(y) * f.width + x;
        if (depth >= f.depthLimit || f.label[i] != -1)
            return;
        const int e = static_cast<int>(tolerance);
        const uint16_t* px = f.rgb + 3 * i;
        if (std::abs(f.seed[0] - px[0]) > e || std::abs(f.seed[1] - px[1]) > e || std::abs(f.seed[2] - px[2]) > e)
            return;
        f.label[i] = f.current;
        tolerance = tolerance * 0.998f;
        ++depth;
        paintingFillWrap(f, x, y - 1, depth, tolerance);
        paintingFillWrap(f, x - 1, y, depth, tolerance);
        paintingFillWrap(f, x + 1, y, depth, tolerance);
        ++y;
    }
}

// Fill over eight neighbours that compares each pixel with the one it was reached from, passed in
// 'from'. A region can therefore follow a slow gradient far away from its seed value. A seed gets
// its own value as 'from' and depth 0, so it is accepted even with tolerance 0.
void oelbildFill(FillState& f, int x, int y, int depth, int from, bool wrap)
{
    if (wrap) {
        if (x < 0)
            x += f.width;
        else if (x >= f.width)
            x -= f.width;
    }
    if (x < 0 || y < 0 || x >= f.width || y >= f.height || depth >= f.depthLimit)
        return;
    const size_t i = static_cast<size_t>(y) * f.width + x;
    if (f.label[i] != -1)
        return;
    const int v = f.plane[i];
    // The allowed step shrinks by one code per level: with tolerance 100, a pixel at depth 40 may
    // differ by up to 60. Once depth exceeds the tolerance nothing more is accepted.
    if (std::abs(from - v) > f.tolerance - depth)
        return;
    f.label[i] = f.current;
    static constexpr int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    int nx[8], ny[8], nv[8], order[8];
    int n = 0;
    // Collects the neighbours that are free at this moment. An earlier branch may label one of
    // them before its turn, or wrapping may list one twice in a very narrow picture; the label
    // test at the top of the call catches both.
    for (int k = 0; k < 8; ++k) {
        int cx = x + kDx[k];
        const int cy = y + kDy[k];
        if (cy < 0 || cy >= f.height)
            continue;
        if (wrap)
            cx = cx < 0 ? cx + f.width : (cx >= f.width ? cx - f.width : cx);
        if (cx < 0 || cx >= f.width)
            continue;
        const size_t j = static_cast<size_t>(cy) * f.width + cx;
        if (f.label[j] != -1)
            continue;
        nx[n] = cx, ny[n] = cy, nv[n] = f.plane[j], order[n] = n;
        ++n;
    }
    // Ascending plane value, equal values in neighbour order.
    std::stable_sort(order, order + n, [&](int a, int b) { return nv[a] < nv[b]; });
    // Passes v, this pixel's own plane value, as the next 'from', which makes the comparison run
    // from step to step.
    for (int k = 0; k < n; ++k)
        oelbildFill(f, nx[order[k]], ny[order[k]], depth + 1, v, wrap);
}

// The centre-outward ring scan: every pixel is visited in the ring of its
// Chebyshev distance from the centre and seeds a region when still unlabelled.
template <class Seed>
void ringScan(int width, int height, const int32_t* label, float progressShare, Seed seed)
{
    const int cx = width >> 1, cy = height >> 1;
    // The furthest pixel lies max(width, height) / 2 from the centre, so the rings 0 to R - 1
    // cover the whole picture. A width of 5 gives cx = 2 and R = 3.
    const int R = (std::max(width, height) >> 1) + 1;
    for (int r = 0; r < R; ++r) {
        const int k0 = std::max(0, cy - r), k1 = std::min(cy + r, height - 1);
        for (int k = k0; k <= k1; ++k) {
            // The top and bottom rows of a ring are walked completely, the rows between them only
            // at their two outer columns, 2 * r apart. Ring 0 needs step 1, since a step of 0
            // would never leave the loop.
            const bool full = k == k0 || k == k1 || r == 0;
            const int step = full ? 1 : 2 * r;
            const int xEnd = std::min(cx + r, width - 1);
            // At the picture border the clamped start can land inside the ring, so the distance is
            // checked again. The label is read at the time of the visit because earlier seeds have
            // already claimed pixels further out.
            for (int x = std::max(0, cx - r); x <= xEnd; x += step)
                if (label[static_cast<size_t>(k) * width + x] == -1 && std::max(std::abs(cx - x), std::abs(cy - k)) == r)
                    seed(x, k);
        }
        if (r % 511 == 0)
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * progressShare * static_cast<float>(r) /
                                                                    static_cast<float>(R));
    }
}

// ---------------------------------------------------------------- paint pass
struct RegionOp {
    const int32_t* label;
    // Three channel sums per region, indexed by label, with the matching pixel number in counts.
    const float* sums;
    const int32_t* counts;
    int width;
    struct Row {
        const int32_t* l;
    };
    Row row(int y) const { return {label + static_cast<size_t>(y) * width}; }
    MP_RGBf effect(const Row& r, int x, int, const uint16_t*) const
    {
        const int l = r.l[x];
        // The count cannot be 0 here: paintRegions counted this very pixel under its label.
        const float inv = 1.0f / static_cast<float>(counts[l]);
        return {sums[3 * l] * inv, sums[3 * l + 1] * inv, sums[3 * l + 2] * inv};
    }
    void effect16(const Row& r, int x, int y, const uint16_t* px, uint16_t* out) const
    {
        const MP_RGBf e = effect(r, x, y, px);
        out[0] = static_cast<uint16_t>(static_cast<int>(MP_clampUnit(e.r) * 65535.0f));
        out[1] = static_cast<uint16_t>(static_cast<int>(MP_clampUnit(e.g) * 65535.0f));
        out[2] = static_cast<uint16_t>(static_cast<int>(MP_clampUnit(e.b) * 65535.0f));
    }
};

// Adds up colour and pixel number per label, then paints every pixel with its region's mean. Every
// label must be set and lie below the pixel number, which holds because each seed takes a new
// number and owns at least its own pixel. That is also why sums and counts need no more than one
// entry per pixel.
void paintRegions(int width, int height, const uint16_t* source, uint16_t* destination, MP_Params* params,
                  const int32_t* label, float* sums, int32_t* counts, int comboRow, int geometryRow)
{
    const size_t pixels = static_cast<size_t>(width) * height;
    std::memset(sums, 0, pixels * 3 * sizeof(float));
    std::memset(counts, 0, pixels * sizeof(int32_t));
    for (size_t i = 0; i < pixels; ++i) {
        const int32_t l = label[i];
        sums[3 * l] += source[3 * i] * (1.0f / 65535.0f);
        sums[3 * l + 1] += source[3 * i + 1] * (1.0f / 65535.0f);
        sums[3 * l + 2] += source[3 * i + 2] * (1.0f / 65535.0f);
        ++counts[l];
    }
    RegionOp op{label, sums, counts, width};
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = destination;
    job.params = params;
    // The blend settings come from the caller's rows; comboRow and geometryRow differ between the
    // two looks.
    job.layer = mpf::readLayer(*params, comboRow, geometryRow);
    job.op = &op;
    mpf::PassOptions quiet;
    quiet.progressEvery = 0;
    mpf::runRowPass(job.layer.layered() ? &mpf::layerRows<RegionOp> : &mpf::plainRows<RegionOp>, job, quiet);
}

struct RegionBuffers {
    float* sums = nullptr;
    int32_t* counts = nullptr;
    uint16_t* plane = nullptr;
    // Frees the blocks on each way out, including the early out-of-memory returns. The label plane
    // is not held here, as it comes from the shared temp buffer.
    ~RegionBuffers()
    {
        ptc::freePicture(sums);
        ptc::freePicture(counts);
        ptc::freePicture(plane);
    }
};

} // namespace

MP_Result MP_calcPixelPainting(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                               MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t pixels = static_cast<size_t>(width) * height;
    auto* label = static_cast<int32_t*>(MP_UI_GetTempBuffer(pixels * 4));
    RegionBuffers b;
    b.sums = static_cast<float*>(g_PainterlyMalloc(pixels * 3 * sizeof(float)));
    b.counts = static_cast<int32_t*>(g_PainterlyMalloc(pixels * sizeof(int32_t)));
    if (!label || !b.sums || !b.counts)
        return MP_OUTOFMEMORY;
    // Row 3 is the same geometry row that paintRegions is given below.
    if (MP_calcGeometryPrepare(width, height, 3, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    std::fill(label, label + pixels, -1);
    FillState f;
    f.width = width;
    f.height = height;
    f.label = label;
    f.rgb = source;
    f.depthLimit = depthLimit(params->p[0][0], params->previewscalingfactor);
    const float t = params->p[1][0] * 0.6f;
    // The start tolerance bounded to the 16-bit range (the fill truncates it to an integer).
    const float start = std::clamp(std::isfinite(t) ? t * 65535.0f : 0.0f, -1.0f, 65535.0f);
    const bool wrap = MP_UI_GetPanoramaMode() != 0;
    int32_t regions = 0;
    ringScan(width, height, label, 1.0f, [&](int x, int y) {
        const uint16_t* px = source + 3 * (static_cast<size_t>(y) * width + x);
        f.seed[0] = px[0], f.seed[1] = px[1], f.seed[2] = px[2];
        // Numbers are handed out from 0 without gaps, so they can index sums and counts directly.
        f.current = regions++;
        if (wrap)
            paintingFillWrap(f, x, y, 0, start);
        else
            paintingFill(f, x, y, 0, start);
        // A seed that its own fill refused (tolerance below 0) is a region of itself.
        if (label[static_cast<size_t>(y) * width + x] == -1)
            label[static_cast<size_t>(y) * width + x] = f.current;
    });
    paintRegions(width, height, source, destination, params, label, b.sums, b.counts, 2, 3);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelOelbild(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                              int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t pixels = static_cast<size_t>(width) * height;
    auto* label = static_cast<int32_t*>(MP_UI_GetTempBuffer(pixels * 4));
    RegionBuffers b;
    b.sums = static_cast<float*>(g_PainterlyMalloc(pixels * 3 * sizeof(float)));
    b.counts = static_cast<int32_t*>(g_PainterlyMalloc(pixels * sizeof(int32_t)));
    b.plane = static_cast<uint16_t*>(g_PainterlyMalloc(pixels * sizeof(uint16_t)));
    if (!label || !b.sums || !b.counts || !b.plane)
        return MP_OUTOFMEMORY;
    // Copied before the geometry step gets the parameters as writable, so the relief starts from
    // the values the caller passed in.
    auto relief = std::make_unique<MP_Params>(*params);
    if (MP_calcGeometryPrepare(width, height, 5, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    // Green counts twice: (1000, 2000, 3000) gives 8000 >> 2 = 2000. The largest sum, 4 * 65535,
    // comes back to 65535 and fits the plane.
    for (size_t i = 0; i < pixels; ++i)
        b.plane[i] = static_cast<uint16_t>((source[3 * i] + 2 * source[3 * i + 1] + source[3 * i + 2]) >> 2);
    std::fill(label, label + pixels, -1);
    FillState f;
    f.width = width;
    f.height = height;
    f.label = label;
    f.plane = b.plane;
    f.depthLimit = depthLimit(params->p[1][0], params->previewscalingfactor);
    const float tf = params->p[2][0] * 0.04f * 3.0f * 65535.0f;
    // NaN and negative values become 0. The upper bound keeps the cast within int and already
    // exceeds any 16-bit difference plus the deepest level. A slider value of 0.1 gives 786.
    f.tolerance = !(tf > 0.0f) ? 0 : (tf > 1.0e6f ? 1000000 : static_cast<int>(tf));
    const bool wrap = MP_UI_GetPanoramaMode() != 0;
    int32_t regions = 0;
    // The scan reports only the first half of the progress span; 0.75 follows after painting. No
    // fallback label is needed, as this fill always accepts its seed.
    ringScan(width, height, label, 0.5f, [&](int x, int y) {
        f.current = regions++;
        oelbildFill(f, x, y, 0, b.plane[static_cast<size_t>(y) * width + x], wrap);
    });
    paintRegions(width, height, source, destination, params, label, b.sums, b.counts, 4, 5);
    MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * 0.75f);

    const mpf::Layer layer = mpf::readLayer(*params, 4, 5);
    MP_Params& r = *relief;
    r.p[0][0] = params->p[0][0];
    r.p[1][0] = 0.5f;
    // A slider from 0 to 1 is squeezed into 0.35 to 0.65, with 0.5 staying at 0.5.
    r.p[2][0] = params->p[3][0] * 0.3f + 0.35f;
    r.p[2][1] = params->p[3][1] * 0.3f + 0.35f;
    r.p[3][0] = static_cast<float>(layer.mode);
    // readLayer's opacity is scaled up by 100 to go back into a parameter row, together with the
    // mode above.
    r.p[3][1] = layer.opacity * 100.0f;
    std::memcpy(r.p[4], params->p[5], sizeof(r.p[4]));
    // Runs in place: the painted regions are both the input and the output, so paintRegions has to
    // be finished before this call.
    MP_calcPixelWaxPaint(width, height, destination, destination, srcBpp, dstBpp, &r);
    return MP_SUCCESS;
}
