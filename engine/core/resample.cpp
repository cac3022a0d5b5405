// The engine's resampler: a rectangle of a source picture onto a destination of any
// size, by row copy, bilinear interpolation or box average, single-threaded or in
// row bands; the bilinear pyramid level of one-channel planes; the scale factor.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

struct Rect {
    float dw, dh, dstride, sw, sh, x0, y0, x1, y1;
};

// Sizes and coordinates far beyond any picture are refused, so every truncation below
// fits an int.
constexpr float kLimit = 1.0e9f;

int truncInt(float v) { return static_cast<int>(v); }

int clampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

int floorInt(float v)
{
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Whether anything may be written: both pictures, a destination and a source of at
// least one pixel, and finite arguments within the limit.
bool usable(const Rect& z, const void* src, const void* dst)
{
    if (!src || !dst)
        return false;
    const float v[9] = {z.dw, z.dh, z.dstride, z.sw, z.sh, z.x0, z.y0, z.x1, z.y1};
    for (float f : v)
        if (!(std::fabs(f) < kLimit))
            return false;
    if (!(z.dw > 0.0f) || !(z.dh > 0.0f))
        return false;
    return truncInt(z.sw) >= 1 && truncInt(z.sh) >= 1 && truncInt(z.dw) >= 1 && truncInt(z.dh) >= 1;
}

enum class Path { Copy, Bilinear, Box };

Path choosePath(const Rect& z)
{
    if (z.dw == z.x1 - z.x0 && z.dh == z.y1 - z.y0)
        return Path::Copy;
    const float sx = (z.x1 - z.x0) / z.dw;
    const float sy = (z.y1 - z.y0) / z.dh;
    if (sx < 2.0f || sy < 2.0f)
        return Path::Bilinear;
    return Path::Box;
}

// Rows [j0, j1) of the copy. A rectangle that reaches outside the source repeats the
// source's edge pixels instead of reading beyond it.
void copyRows(const Rect& z, const uint16_t* src, uint16_t* dst, int j0, int j1)
{
    const int w = truncInt(z.dw);
    const size_t stride = static_cast<size_t>(truncInt(z.dstride)) * 3;
    const int sw = truncInt(z.sw), sh = truncInt(z.sh);
    const int sx0 = truncInt(z.x0), sy0 = truncInt(z.y0);
    const bool inside = sx0 >= 0 && sy0 >= 0 && sx0 + w <= sw && sy0 + j1 <= sh;
    for (int k = j0; k < j1; ++k) {
        uint16_t* d = dst + static_cast<size_t>(k) * stride;
        if (inside) {
            std::memcpy(d, src + (static_cast<size_t>(sy0 + k) * sw + sx0) * 3, static_cast<size_t>(w) * 6);
            continue;
        }
        const uint16_t* row = src + static_cast<size_t>(clampIndex(sy0 + k, sh)) * sw * 3;
        for (int i = 0; i < w; ++i) {
            const uint16_t* p = row + static_cast<size_t>(clampIndex(sx0 + i, sw)) * 3;
            d[i * 3] = p[0];
            d[i * 3 + 1] = p[1];
            d[i * 3 + 2] = p[2];
        }
    }
}

struct ColumnTap {
    int c0, c1; // element offsets of the two clamped source columns
    int w;      // weight of the second column, 2.14
};

// Rows [j0, j1) of the bilinear path for C channels. Returns false (nothing written)
// when the column tap table cannot be allocated.
template <int C>
bool bilinearRows(const Rect& z, const uint16_t* src, uint16_t* dst, int j0, int j1)
{
    const int w = truncInt(z.dw);
    const size_t stride = static_cast<size_t>(truncInt(z.dstride)) * C;
    const int sw = truncInt(z.sw), sh = truncInt(z.sh);
    const float sx = (z.x1 - z.x0) / z.dw;
    const float sy = (z.y1 - z.y0) / z.dh;

    auto* taps = static_cast<ColumnTap*>(std::malloc(sizeof(ColumnTap) * static_cast<size_t>(w)));
    if (!taps)
        return false;
    for (int i = 0; i < w; ++i) {
        const float x = z.x0 + static_cast<float>(i) * sx;
        const int ix = floorInt(x);
        taps[i].c0 = clampIndex(ix, sw) * C;
        taps[i].c1 = clampIndex(ix + 1, sw) * C;
        taps[i].w = truncInt((x - static_cast<float>(ix)) * 16384.0f);
    }
    for (int j = j0; j < j1; ++j) {
        const float y = z.y0 + static_cast<float>(j) * sy;
        const int iy = floorInt(y);
        const int wy = truncInt((y - static_cast<float>(iy)) * 16384.0f);
        const uint16_t* r0 = src + static_cast<size_t>(clampIndex(iy, sh)) * sw * C;
        const uint16_t* r1 = src + static_cast<size_t>(clampIndex(iy + 1, sh)) * sw * C;
        uint16_t* d = dst + static_cast<size_t>(j) * stride;
        for (int i = 0; i < w; ++i) {
            const ColumnTap t = taps[i];
            for (int c = 0; c < C; ++c) {
                const int left = ((16384 - wy) * r0[t.c0 + c] + wy * r1[t.c0 + c]) >> 14;
                const int right = ((16384 - wy) * r0[t.c1 + c] + wy * r1[t.c1 + c]) >> 14;
                d[i * C + c] = static_cast<uint16_t>(((16384 - t.w) * left + t.w * right) >> 14);
            }
        }
    }
    std::free(taps);
    return true;
}

// Half-open box [lo, hi) of a destination cell along one axis. A cell whose box lies
// wholly outside the source takes the nearest edge line, so no box is empty.
void boxRange(int centre, int half, int size, int& lo, int& hi)
{
    lo = centre - half < 0 ? 0 : centre - half;
    hi = centre + half < size ? centre + half : size;
    if (lo > size - 1)
        lo = size - 1;
    if (hi < lo + 1)
        hi = lo + 1;
}

// Rows [j0, j1) of the box average. The sums of a box are 64-bit: a box of more than
// 2^15 pixels of 65535 would overflow 32 bits (reductions by more than about 181).
// The column sums of one box of rows are 32-bit while a box has at most 65537 rows,
// which gives the same sums with half the memory to clear, add into and read.
template <typename ColumnSum>
bool boxRowsWith(const Rect& z, const uint16_t* src, uint16_t* dst, int j0, int j1)
{
    const int w = truncInt(z.dw);
    const size_t stride = static_cast<size_t>(truncInt(z.dstride)) * 3;
    const int sw = truncInt(z.sw), sh = truncInt(z.sh);
    const float sx = (z.x1 - z.x0) / z.dw;
    const float sy = (z.y1 - z.y0) / z.dh;
    const int hx = truncInt(sx * 0.5f), hy = truncInt(sy * 0.5f);
    const int bx = truncInt(z.x0), by = truncInt(z.y0);

    // Column boxes of the destination columns, and the column sums of one box of rows
    // over the columns [first, last) that any box reads.
    int* cols = static_cast<int*>(std::malloc(sizeof(int) * 2 * static_cast<size_t>(w)));
    if (!cols)
        return false;
    int first = sw, last = 0;
    for (int i = 0; i < w; ++i) {
        boxRange(bx + truncInt(static_cast<float>(i) * sx), hx, sw, cols[2 * i], cols[2 * i + 1]);
        first = cols[2 * i] < first ? cols[2 * i] : first;
        last = cols[2 * i + 1] > last ? cols[2 * i + 1] : last;
    }
    auto* sums = static_cast<ColumnSum*>(std::malloc(sizeof(ColumnSum) * 3 * static_cast<size_t>(sw)));
    if (!sums) {
        std::free(cols);
        return false;
    }
    const size_t e0 = static_cast<size_t>(first) * 3, e1 = static_cast<size_t>(last) * 3;
    for (int j = j0; j < j1; ++j) {
        int ylo, yhi;
        boxRange(by + truncInt(static_cast<float>(j) * sy), hy, sh, ylo, yhi);
        std::memset(sums + e0, 0, (e1 - e0) * sizeof(ColumnSum));
        for (int y = ylo; y < yhi; ++y) {
            const uint16_t* row = src + static_cast<size_t>(y) * sw * 3;
            for (size_t e = e0; e < e1; ++e)
                sums[e] += row[e];
        }
        uint16_t* d = dst + static_cast<size_t>(j) * stride;
        const int64_t bh = yhi - ylo;
        for (int i = 0; i < w; ++i) {
            const int lo = cols[2 * i], hi = cols[2 * i + 1];
            uint64_t s0 = 0, s1 = 0, s2 = 0;
            for (int x = lo; x < hi; ++x) {
                s0 += sums[x * 3];
                s1 += sums[x * 3 + 1];
                s2 += sums[x * 3 + 2];
            }
            const float f = 1.0f / static_cast<float>(static_cast<int64_t>(hi - lo) * bh);
            const float v[3] = {static_cast<float>(s0) * f, static_cast<float>(s1) * f, static_cast<float>(s2) * f};
            for (int c = 0; c < 3; ++c)
                d[i * 3 + c] = static_cast<uint16_t>(v[c] < 65535.0f ? static_cast<int>(v[c]) : 65535);
        }
    }
    std::free(sums);
    std::free(cols);
    return true;
}

bool boxRows(const Rect& z, const uint16_t* src, uint16_t* dst, int j0, int j1)
{
    // A box spans at most max(2 * half, 1) rows.
    const int hy = truncInt((z.y1 - z.y0) / z.dh * 0.5f);
    if (hy <= 65537 / 2)
        return boxRowsWith<uint32_t>(z, src, dst, j0, j1);
    return boxRowsWith<uint64_t>(z, src, dst, j0, j1);
}

Rect makeRect(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1, float y1)
{
    return Rect{dw, dh, dstride, sw, sh, x0, y0, x1, y1};
}

void storeRect(MP_UIJob& job, const Rect& z)
{
    const float v[9] = {z.dw, z.dh, z.dstride, z.sw, z.sh, z.x0, z.y0, z.x1, z.y1};
    for (int k = 0; k < 9; ++k)
        job.fv[k] = v[k];
}

Rect loadRect(const MP_UIJob& job)
{
    return Rect{job.fv[0], job.fv[1], job.fv[2], job.fv[3], job.fv[4], job.fv[5], job.fv[6], job.fv[7], job.fv[8]};
}

const MP_UIJob& jobOf(TaskFuncParams t) { return *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]); }

// Runs one worker over the destination rows in N bands of the utility job record.
void runBanded(MP_TaskFunc worker, const Rect& z, const uint16_t* src, uint16_t* dst)
{
    MP_EngineLock lock;
    g_UIJob.src = src;
    g_UIJob.dst = dst;
    storeRect(g_UIJob, z);
    MP_RunBands(worker, g_MPUITask, truncInt(z.dh), MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

} // namespace

// ---------------------------------------------------------------- task workers

void MP_calcZoomCopyRows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    copyRows(loadRect(job), job.src, job.dst, static_cast<int>(t.w[MP_TW_BEGIN]), static_cast<int>(t.w[MP_TW_END]));
}

void MP_calcZoomBilinearRows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    bilinearRows<3>(loadRect(job), job.src, job.dst, static_cast<int>(t.w[MP_TW_BEGIN]),
                    static_cast<int>(t.w[MP_TW_END]));
}

void MP_calcZoomBoxRows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    boxRows(loadRect(job), job.src, job.dst, static_cast<int>(t.w[MP_TW_BEGIN]), static_cast<int>(t.w[MP_TW_END]));
}

void MP_calcPyramidLevelRows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    bilinearRows<1>(loadRect(job), job.src, job.dst, static_cast<int>(t.w[MP_TW_BEGIN]),
                    static_cast<int>(t.w[MP_TW_END]));
}

// ---------------------------------------------------------------- whole pictures by rows

namespace {
Rect wholeRect(int dw, int dh, int sw, int sh)
{
    return makeRect(static_cast<float>(dw), static_cast<float>(dh), static_cast<float>(dw), static_cast<float>(sw),
                    static_cast<float>(sh), 0.0f, 0.0f, static_cast<float>(sw), static_cast<float>(sh));
}
} // namespace

bool MP_WholeZoomIsBox(int dw, int dh, int sw, int sh)
{
    const Rect z = wholeRect(dw, dh, sw, sh);
    return dw >= 1 && dh >= 1 && sw >= 1 && sh >= 1 && z.sw < kLimit && z.sh < kLimit &&
           choosePath(z) == Path::Box;
}

void MP_WholeZoomBoxSourceRows(int dw, int dh, int sw, int sh, int j, int* first, int* end)
{
    // As boxRowsWith finds the rows of its destination row.
    const Rect z = wholeRect(dw, dh, sw, sh);
    const float sy = (z.y1 - z.y0) / z.dh;
    boxRange(truncInt(z.y0) + truncInt(static_cast<float>(j) * sy), truncInt(sy * 0.5f), sh, *first, *end);
}

bool MP_WholeZoomBoxRows(int dw, int dh, int sw, int sh, const uint16_t* source, uint16_t* destination, int j0,
                         int j1)
{
    const Rect z = wholeRect(dw, dh, sw, sh);
    if (!usable(z, source, destination) || j0 < 0 || j1 > dh || j0 >= j1)
        return j0 >= j1;
    return boxRows(z, source, destination, j0, j1);
}

// ---------------------------------------------------------------- single-threaded paths

void MP_zoomPictureCopy(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                        float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (usable(z, source, destination))
        copyRows(z, source, destination, 0, truncInt(dh));
}

void MP_zoomPictureBilinear(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                            float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (usable(z, source, destination))
        bilinearRows<3>(z, source, destination, 0, truncInt(dh));
}

void MP_zoomPictureBox(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                       float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (usable(z, source, destination))
        boxRows(z, source, destination, 0, truncInt(dh));
}

void MP_UI_zoomPreviewPicture(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                              float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (!usable(z, source, destination))
        return;
    switch (choosePath(z)) {
    case Path::Copy:
        copyRows(z, source, destination, 0, truncInt(dh));
        break;
    case Path::Bilinear:
        bilinearRows<3>(z, source, destination, 0, truncInt(dh));
        break;
    case Path::Box:
        boxRows(z, source, destination, 0, truncInt(dh));
        break;
    }
}

// ---------------------------------------------------------------- threaded paths

void MP_zoomPictureBilinearMT(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                              float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (usable(z, source, destination))
        runBanded(MP_calcZoomBilinearRows, z, source, destination);
}

void MP_zoomPictureBoxMT(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                         float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (usable(z, source, destination))
        runBanded(MP_calcZoomBoxRows, z, source, destination);
}

void MP_UI_zoomPreviewPictureMT(float dw, float dh, float dstride, float sw, float sh, float x0, float y0,
                                float x1, float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (!usable(z, source, destination))
        return;
    switch (choosePath(z)) {
    case Path::Copy:
        // In bands as well: a destination that was just allocated is faulted in by
        // every thread at once instead of page by page by one.
        runBanded(MP_calcZoomCopyRows, z, source, destination);
        break;
    case Path::Bilinear:
        runBanded(MP_calcZoomBilinearRows, z, source, destination);
        break;
    case Path::Box:
        runBanded(MP_calcZoomBoxRows, z, source, destination);
        break;
    }
}

void MP_calcPyramidLevel(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                         float y1, const uint16_t* source, uint16_t* destination)
{
    const Rect z = makeRect(dw, dh, dstride, sw, sh, x0, y0, x1, y1);
    if (usable(z, source, destination))
        runBanded(MP_calcPyramidLevelRows, z, source, destination);
}

float MP_UI_GetScaleFactor(float w, float h, float w2, float h2)
{
    const float from = w > h ? w : h;
    const float to = w2 > h2 ? w2 : h2;
    if (!(from > 0.0f))
        return 1.0f;
    return to / from;
}
