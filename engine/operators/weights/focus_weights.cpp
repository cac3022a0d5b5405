// Focus-stack weights: local contrast over a window, minus a noise floor. Each
// member builds one contrast plane (as per-row running sums where the window only
// adds plane values), then weighs every pixel by its window. The pyramid members
// do this at three scales and average the three maps.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/weights/weights_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace mpw;

namespace {

// A plane task first turns the picture into a contrast or luminance plane, then a window task
// gathers that plane around each pixel, scales the result by W, subtracts the floor F and encodes
// it. FocusMember pairs the two tasks with the plane's memory layout, prepare sizes the scratch
// buffer from it, and runLevel runs the tasks in that order. The plane must be finished first,
// since a window reaches into rows of other bands. The plane lives in the engine's shared scratch
// buffer, so the fronts hold MP_EngineLock throughout. The pyramid front repeats runLevel on
// smaller pictures and sums the maps in an accumulator.
const uint16_t* pixelAt(const WeightJob& j, int x, int y)
{
    return j.src + (static_cast<size_t>(y) * static_cast<size_t>(j.width) + static_cast<size_t>(x)) * 3;
}

// Calls the body with absolute row numbers, in rising order, with the end row excluded.
template <class Body>
void rowsOf(TaskFuncParams t, Body&& body)
{
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < y1; ++y)
        body(y);
}

// Absolute columns and rows, not offsets, ready to be passed to pixelAt.
struct Neighbours {
    int xl, xr, yu, yd;
};
// At a border the missing neighbour is replaced by the pixel's own column or row, so reads stay
// inside the picture and a direct neighbour missing there adds no difference. In a picture one
// pixel wide, xl and xr are both 0.
inline Neighbours neighbours(int x, int y, int w, int h)
{
    return {x > 0 ? x - 1 : 0, x < w - 1 ? x + 1 : w - 1, y > 0 ? y - 1 : 0, y < h - 1 ? y + 1 : h - 1};
}

// A float contrast plane as running sums per row.
template <class Contrast>
void contrastRows(TaskFuncParams t, Contrast&& contrast)
{
    const WeightJob& j = weightJob(t);
    const int w = j.width;
    // One row of contrast values per task call, reused for its rows. The contrast functions may
    // look at rows outside the band because they read only the source.
    std::vector<float> v(static_cast<size_t>(w));
    rowsOf(t, [&](int y) {
        for (int x = 0; x < w; ++x)
            v[x] = contrast(j, x, y, neighbours(x, y, w, j.height));
        // Rows lie w + 1 entries apart, the same stride that planeBytes reserves.
        prefixRow(v.data(), j.prefix + static_cast<size_t>(y) * (static_cast<size_t>(w) + 1), w);
    });
}

// ---------------------------------------------------------------- planes
void MP_calcFocusStackLinPlaneRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const LumWeights k = lumWeights(*j.params, 16384.0f);
    const int w = j.width;
    rowsOf(t, [&](int y) {
        // Entry x + 1 holds the sum of pixels 0 to x, so a run of pixels is the difference of two
        // entries. Luminances 10, 20, 30 are stored as 0, 10, 30, 60, and the last two pixels sum
        // to 60 - 10 = 50.
        int64_t* p = j.prefixI + static_cast<size_t>(y) * (static_cast<size_t>(w) + 1);
        const uint16_t* s = pixelAt(j, 0, y);
        // Integer sums stay exact, and 64 bits are needed because full-scale values would overflow
        // 32 bits in rows wider than 32768 pixels.
        int64_t sum = 0;
        p[0] = 0;
        for (int x = 0; x < w; ++x) {
            sum += lum16(s + 3 * x, k);
            p[x + 1] = sum;
        }
    });
}

// The mean absolute difference to the four direct neighbours over three channels, hence 12 terms.
// The division truncates: a difference of 100 in each term gives 1200 / 12 = 100, while a sum
// below 12 gives 0.
void MP_calcFocusStackRgbPlaneRows(TaskFuncParams t)
{
    contrastRows(t, [](const WeightJob& j, int x, int y, Neighbours n) {
        const uint16_t* c = pixelAt(j, x, y);
        const uint16_t* q[4] = {pixelAt(j, x, n.yu), pixelAt(j, x, n.yd), pixelAt(j, n.xl, y), pixelAt(j, n.xr, y)};
        int sum = 0;
        for (const uint16_t* a : q)
            for (int ch = 0; ch < 3; ++ch)
                sum += std::abs(a[ch] - c[ch]);
        return static_cast<float>(sum / 12);
    });
}

// Takes the mean absolute deviation of five luminances from their own mean, without squaring. For
// 100, 100, 100, 100, 200 the mean is 120, the deviations add up to 160, and the result is 32.
void MP_calcFocusStackVarPlaneRows(TaskFuncParams t)
{
    contrastRows(t, [](const WeightJob& j, int x, int y, Neighbours n) {
        const LumWeights k = lumWeights(*j.params, 16384.0f);
        const int l[5] = {lum16(pixelAt(j, x, y), k), lum16(pixelAt(j, x, n.yu), k), lum16(pixelAt(j, x, n.yd), k),
                          lum16(pixelAt(j, n.xl, y), k), lum16(pixelAt(j, n.xr, y), k)};
        const int m = (l[0] + l[1] + l[2] + l[3] + l[4]) / 5;
        int sum = 0;
        for (int v : l)
            sum += std::abs(v - m);
        return static_cast<float>(sum / 5);
    });
}

// Keeps the plain sum of 12 squared differences, without averaging. One full-scale square is
// already about 4.3e9, beyond a 32-bit int, so the arithmetic is done in float.
void MP_calcFocusStackMsePlaneRows(TaskFuncParams t)
{
    contrastRows(t, [](const WeightJob& j, int x, int y, Neighbours n) {
        const uint16_t* c = pixelAt(j, x, y);
        const uint16_t* q[4] = {pixelAt(j, x, n.yu), pixelAt(j, x, n.yd), pixelAt(j, n.xl, y), pixelAt(j, n.xr, y)};
        float sum = 0.0f;
        for (const uint16_t* a : q)
            for (int ch = 0; ch < 3; ++ch) {
                const float d = static_cast<float>(a[ch]) - static_cast<float>(c[ch]);
                sum += d * d;
            }
        return sum;
    });
}

void MP_calcFocusStackMcePlaneRows(TaskFuncParams t)
{
    contrastRows(t, [](const WeightJob& j, int x, int y, Neighbours n) {
        auto sum3 = [&](int px, int py) {
            const uint16_t* a = pixelAt(j, px, py);
            return a[0] + a[1] + a[2];
        };
        const int sp = sum3(x, y);
        auto cube = [&](int px, int py) {
            // The channel sums are subtracted as integers first, then a third of the difference is
            // scaled to 0 to 1. The absolute value keeps the cube positive, so darker and brighter
            // neighbours cannot cancel out.
            const float a = std::fabs(0.33333f * static_cast<float>(sum3(px, py) - sp) / 65535.0f);
            return (a * a) * a;
        };
        const float corners = cube(n.xl, n.yu) + cube(n.xr, n.yu) + cube(n.xl, n.yd) + cube(n.xr, n.yd);
        const float edges = cube(x, n.yu) + cube(x, n.yd) + cube(n.xl, y) + cube(n.xr, y);
        // Four corners counted once and four edges counted twice make the 12. If all eight
        // neighbours differ by 0.25, the cubes average 0.015625 and the root is 0.125.
        return std::sqrt((corners + 2.0f * edges) / 12.0f);
    });
}

// ---------------------------------------------------------------- windows
template <class Weight>
void prefixWindowRows(TaskFuncParams t, Weight&& weight)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * j.width;
        for (int x = 0; x < j.width; ++x) {
            int64_t n = 0;
            // Returns the plane's sum over the window and sets n to the number of pixels summed,
            // so n must be read after this call.
            const double u = prefixWindowSum<double, double>(j.prefix, x, y, j.width, j.height, j.k, lx, n);
            d[x] = encode(weight(j, x, y, static_cast<float>(u), static_cast<float>(n)));
        }
    });
}

// Compares the pixel with the window's total, so differences of opposite sign cancel: a pixel of
// 100 among 90, 100 and 110 gives |300 - 300| = 0. MP_calcFocusStackLumRows would count 20 for the
// same window. In exchange, running sums are enough here.
void MP_calcFocusStackLinRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const LumWeights k = lumWeights(*j.params, 16384.0f);
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * j.width;
        for (int x = 0; x < j.width; ++x) {
            int64_t n = 0;
            const int64_t sum = prefixWindowSum<int64_t, int64_t>(j.prefixI, x, y, j.width, j.height, j.k, lx, n);
            const int64_t g = lum16(pixelAt(j, x, y), k);
            // The subtraction stays in 64-bit integers and is exact; only the result becomes a
            // float.
            const float dist = static_cast<float>(std::llabs(g * n - sum));
            d[x] = encode(j.W * (dist / 65535.0f / static_cast<float>(n)) - j.F);
        }
    });
}

// Adds up absolute differences to the centre pixel. These change with the centre value, so running
// sums cannot supply them and the whole window is walked for each pixel, which makes the cost grow
// with the window's area.
void MP_calcFocusStackLumRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const int16_t* lx = j.params->lx;
    const int w = j.width;
    rowsOf(t, [&](int y) {
        uint16_t* d = j.dst + static_cast<size_t>(y) * w;
        int dy0, dy1;
        // The vertical reach depends only on y, so it is worked out once per row.
        windowRows(y, j.height, j.k, dy0, dy1);
        for (int x = 0; x < w; ++x) {
            const int g = j.plane16[static_cast<size_t>(y) * w + x];
            int64_t S = 0, n = 0;
            for (int dy = dy0; dy <= dy1; ++dy) {
                int dx0, dx1;
                // dy can be negative, so the width table is read relative to its centre entry.
                windowColumns(x, w, lx[MP_KERNEL_WIDTH_CENTRE + dy], dx0, dx1);
                // Points at column x of the window's row, so the negative dx values reach the
                // pixels to its left.
                const uint16_t* row = j.plane16 + static_cast<size_t>(y + dy) * w + x;
                int32_t rowSum = 0;
                for (int dx = dx0; dx <= dx1; ++dx)
                    rowSum += std::abs(g - row[dx]);
                S += rowSum;
                n += dx1 - dx0 + 1;
            }
            d[x] = encode(j.W * ((static_cast<float>(S) / 65535.0f) / static_cast<float>(n)) - j.F);
        }
    });
}

// Dividing by the pixel's luminance makes the contrast relative to brightness, and the 0.001 keeps
// a black pixel from dividing by zero. The factors 12, 0.3333 and 4 nearly cancel, leaving the
// mean contrast: a mean of 655.35 at luminance 0.5 gives about 0.02 before W and F.
void MP_calcFocusStackRgbRows(TaskFuncParams t)
{
    prefixWindowRows(t, [](const WeightJob& j, int x, int y, float u, float n) {
        const float o = 0.3333f / (lumUnit(pixelAt(j, x, y), *j.params) + 0.001f);
        return j.W * ((u * 12.0f * o / 65535.0f) / (4.0f * n)) - j.F;
    });
}

// The two fives cancel, so this is the mean plane value, scaled to 0 to 1 and divided by the
// pixel's luminance.
void MP_calcFocusStackVarRows(TaskFuncParams t)
{
    prefixWindowRows(t, [](const WeightJob& j, int x, int y, float u, float n) {
        const float o = 1.0f / (lumUnit(pixelAt(j, x, y), *j.params) + 0.001f);
        return j.W * ((u * 5.0f * o / 65535.0f) / (5.0f * n)) - j.F;
    });
}

void MP_calcFocusStackMseRows(TaskFuncParams t)
{
    // n divides outside the root, so equal contrast gives a smaller value in a larger window: four
    // pixels of s give sqrt(4s) / 4, half of what one pixel gives. The clamp keeps a negative sum
    // from turning into NaN.
    prefixWindowRows(t, [](const WeightJob& j, int, int, float m, float n) {
        return j.W * (std::sqrt(std::max(m, 0.0f) / (65535.0f * 65535.0f)) / n) - j.F;
    });
}

// The plane already holds values on the 0 to 1 scale, so there is no division by 65535 as in the
// other windows.
void MP_calcFocusStackMceRows(TaskFuncParams t)
{
    prefixWindowRows(t, [](const WeightJob& j, int, int, float u, float n) { return j.W * (u / n) - j.F; });
}

// Adds the full-size map of the current level, whose number is in j.c. Three 16-bit maps reach at
// most 196605, well within the 32-bit sums.
void MP_calcFocusPyramidAccumulateRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const size_t w = static_cast<size_t>(j.width);
    const size_t end = static_cast<size_t>(t.w[MP_TW_END]) * w;
    // The first level starts the sums, so the accumulator needs no zeroing pass
    // of its own (and its fresh pages are first touched in the bands).
    if (j.c == 0) {
        for (size_t i = static_cast<size_t>(t.w[MP_TW_BEGIN]) * w; i < end; ++i)
            j.accumulator[i] = j.dst[i];
    } else {
        for (size_t i = static_cast<size_t>(t.w[MP_TW_BEGIN]) * w; i < end; ++i)
            j.accumulator[i] += j.dst[i];
    }
}

// Replaces the last level's map in dst with the mean of the three, rounded down: 10, 20 and 21
// give 17. The largest sum gives exactly 65535, so the cast loses nothing.
void MP_calcFocusPyramidAverageRows(TaskFuncParams t)
{
    const WeightJob& j = weightJob(t);
    const size_t w = static_cast<size_t>(j.width);
    const size_t end = static_cast<size_t>(t.w[MP_TW_END]) * w;
    for (size_t i = static_cast<size_t>(t.w[MP_TW_BEGIN]) * w; i < end; ++i)
        j.dst[i] = static_cast<uint16_t>(j.accumulator[i] / 3);
}

// ---------------------------------------------------------------- fronts
enum class PlaneKind { LinPrefix, Lum16, FloatPrefix };

// c and e feed the noise floor in prepare. kind must agree with what the plane task writes and the
// window task reads, because the buffer is sized from it alone.
struct FocusMember {
    float c, e;
    PlaneKind kind;
    MP_TaskFunc plane;
    MP_TaskFunc window;
};

// A running-sum row has one entry more than its pixels. A 4 x 3 picture takes 24 bytes as Lum16
// and 5 * 3 * 8 = 120 bytes as either prefix kind.
size_t planeBytes(PlaneKind kind, int w, int h)
{
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    switch (kind) {
    case PlaneKind::Lum16:
        return pixels * 2;
    case PlaneKind::LinPrefix:
        return (static_cast<size_t>(w) + 1) * static_cast<size_t>(h) * sizeof(int64_t);
    case PlaneKind::FloatPrefix:
        break;
    }
    return (static_cast<size_t>(w) + 1) * static_cast<size_t>(h) * sizeof(double);
}

// Rows, radius and floor of a member into the job; 'extra' bytes of the scratch
// buffer follow the planes (at a 64-byte boundary).
bool prepare(WeightJob& job, MP_Params* params, const FocusMember& m, int width, int height, size_t extra = 0,
             uint8_t** extraAt = nullptr)
{
    readRows(*params, job); // the focus members read W of these
    // Computed once from the full picture size; the smaller pyramid levels use the same floor and
    // the same radius.
    job.F = MP_calcFocusThreshold(params->p[3][0] * m.c, m.e, params->p[0][0], width, height);
    job.k = windowReach(params).radius;
    job.s = 1;
    job.params = params;
    // Rounds up to a multiple of 64, so 120 bytes become 128 and the extra area starts on that
    // boundary.
    const size_t planes = (planeBytes(m.kind, width, height) + 63) & ~static_cast<size_t>(63);
    auto* scratch = static_cast<uint8_t*>(MP_UI_GetTempBuffer(planes + extra));
    if (!scratch)
        return false;
    if (extraAt)
        *extraAt = scratch + planes;
    // Three typed views of the same memory. Only the one that matches the member's kind holds
    // meaningful values.
    job.prefix = reinterpret_cast<double*>(scratch);
    job.prefixI = reinterpret_cast<int64_t*>(scratch);
    job.plane16 = reinterpret_cast<uint16_t*>(scratch);
    return true;
}

// Plane and window of one picture (a level) into dst.
void runLevel(WeightJob& job, const FocusMember& m, int width, int height, const uint16_t* src, uint16_t* dst)
{
    job.width = width;
    job.height = height;
    job.src = src;
    job.dst = dst;
    // Has to be complete before the window step, because windows near a band's edge read plane
    // rows that another band wrote.
    runPlane(m.plane, job);
    runWaves(m.window, job);
}

MP_Result focusFrontInto(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                     const FocusMember& m)
{
    MP_EngineLock lock;
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    // An empty picture counts as done and leaves dst untouched, but null pointers are reported
    // first.
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    WeightJob job;
    if (!prepare(job, params, m, width, height))
        return MP_OUTOFMEMORY;
    runLevel(job, m, width, height, src, dst);
    return MP_SUCCESS;
}

// The full-size level runs straight from src. The other two are scaled down, weighed and stretched
// back to full size. dst holds one level's map at a time and becomes the result only in the final
// averaging.
MP_Result pyramidFrontInto(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                       const FocusMember& m)
{
    MP_EngineLock lock;
    if (!src || !dst || !params)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The level pictures and the accumulator follow the planes in the engine's
    // grow-only scratch buffer: fresh memory of this size each run would spend more
    // time in first-touch page faults than in the levels.
    WeightJob job;
    uint8_t* extra = nullptr;
    // Eight bytes per full-size pixel: three 16-bit channels for the level picture plus one 16-bit
    // map value. The reduced levels are no larger than the full picture, so both parts fit.
    const size_t workBytes = pixels * 8;
    if (!prepare(job, params, m, width, height, workBytes + pixels * sizeof(int32_t), &extra))
        return MP_OUTOFMEMORY;
    auto* work = reinterpret_cast<uint16_t*>(extra);
    auto* accumulator = reinterpret_cast<int32_t*>(extra + workBytes);
    job.accumulator = accumulator;
    const float scales[3] = {1.0f, 0.5f, 0.25f};
    for (int level = 0; level < 3; ++level) {
        const float g = scales[level];
        if (g == 1.0f) {
            runLevel(job, m, width, height, src, dst);
        } else {
            // A level of a picture narrower or lower than 1 / g keeps one pixel.
            const int lw = std::max(1, static_cast<int>(g * static_cast<float>(width)));
            const int lh = std::max(1, static_cast<int>(g * static_cast<float>(height)));
            const float fw = static_cast<float>(lw), fh = static_cast<float>(lh);
            // Inside this block the name level means the picture pointer and hides the loop
            // counter. The assignment to job.c further down is outside the block and uses the
            // counter.
            uint16_t* level = work;
            // The map starts right behind the level picture: a 100 x 60 source at half scale gives
            // 50 x 30, so it begins at element 4500.
            uint16_t* levelMap = work + static_cast<size_t>(lw) * lh * 3;
            MP_UI_zoomPreviewPictureMT(fw, fh, fw, static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                                       static_cast<float>(width), static_cast<float>(height), src, level);
            runLevel(job, m, lw, lh, level, levelMap);
            MP_calcPyramidLevel(static_cast<float>(width), static_cast<float>(height), static_cast<float>(width), fw,
                                fh, 0.0f, 0.0f, fw, fh, levelMap, dst);
        }
        // runLevel left the reduced size and levelMap in the job, so the full size and dst must be
        // put back before accumulating.
        job.width = width;
        job.height = height;
        job.dst = dst;
        job.c = level;
        // Must run before the next level, which overwrites dst.
        runPlane(MP_calcFocusPyramidAccumulateRows, job);
    }
    runPlane(MP_calcFocusPyramidAverageRows, job);
    return MP_SUCCESS;
}

MP_Result focusFront(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                     const FocusMember& m)
{
    // Null pointers are not checked here but inside the lambda's call, on the out pointer that
    // runSeparated supplies.
    return runSeparated(width, height, src, dst,
                        [&](uint16_t* out) { return focusFrontInto(width, height, src, out, params, m); });
}

MP_Result pyramidFront(int width, int height, const uint16_t* src, uint16_t* dst, MP_Params* params,
                       const FocusMember& m)
{
    return runSeparated(width, height, src, dst,
                        [&](uint16_t* out) { return pyramidFrontInto(width, height, src, out, params, m); });
}

// clang-format off
const FocusMember kLin         {0.13f,  0.0f,  PlaneKind::LinPrefix,   MP_calcFocusStackLinPlaneRows, MP_calcFocusStackLinRows};
// The one member whose plane task is defined elsewhere; it is paired with the plain 16-bit layout
// that its window task reads through plane16.
const FocusMember kLum         {0.29f,  0.01f, PlaneKind::Lum16,       mpf::MP_calcLuminancePlaneRows, MP_calcFocusStackLumRows};
const FocusMember kRgb         {0.32f,  0.05f, PlaneKind::FloatPrefix, MP_calcFocusStackRgbPlaneRows, MP_calcFocusStackRgbRows};
const FocusMember kVar         {0.2f,   0.05f, PlaneKind::FloatPrefix, MP_calcFocusStackVarPlaneRows, MP_calcFocusStackVarRows};
const FocusMember kMse         {0.05f,  0.45f, PlaneKind::FloatPrefix, MP_calcFocusStackMsePlaneRows, MP_calcFocusStackMseRows};
// Same tasks as kMse; only the factor for the noise floor differs, 0.08 against 0.05.
const FocusMember kPyramidMse  {0.08f,  0.45f, PlaneKind::FloatPrefix, MP_calcFocusStackMsePlaneRows, MP_calcFocusStackMseRows};
const FocusMember kMce         {0.006f, 0.11f, PlaneKind::FloatPrefix, MP_calcFocusStackMcePlaneRows, MP_calcFocusStackMceRows};
const FocusMember kPyramidMce  {0.007f, 0.11f, PlaneKind::FloatPrefix, MP_calcFocusStackMcePlaneRows, MP_calcFocusStackMceRows};
// clang-format on

} // namespace

// Generates the public entry points, which differ only in the front they run and the member they
// pass. The two unnamed int parameters are ignored.
#define FOCUS_FRONT(name, run, member)                                                                            \
    MP_Result name(int width, int height, const uint16_t* source, uint16_t* destination, int, int,              \
                   MP_Params* params)                                                                            \
    {                                                                                                            \
        return run(width, height, source, destination, params, member);                                         \
    }

FOCUS_FRONT(MP_calcPixelHDRfocusstacklin, focusFront, kLin)
FOCUS_FRONT(MP_calcPixelHDRfocusstacklum, focusFront, kLum)
FOCUS_FRONT(MP_calcPixelHDRfocusstackrgb, focusFront, kRgb)
FOCUS_FRONT(MP_calcPixelHDRfocusstackvar, focusFront, kVar)
FOCUS_FRONT(MP_calcPixelHDRfocusstackmse, focusFront, kMse)
FOCUS_FRONT(MP_calcPixelHDRfocusstackmce, focusFront, kMce)
FOCUS_FRONT(MP_calcPixelHDRfocusstackpyramidmse, pyramidFront, kPyramidMse)
FOCUS_FRONT(MP_calcPixelHDRfocusstackpyramidmce, pyramidFront, kPyramidMce)
