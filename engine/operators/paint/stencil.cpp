/*
 * Replaces disks of a picture with matching disks from elsewhere, and separately turns a picture
 * into an edge sketch. The search scores each allowed centre by comparing a thin ring of pixels
 * around it with the same ring around the target, then the copy step blends the chosen disk in
 * with a soft rim. Positions are fractions of width and height and radii are fractions of the
 * shorter side, so a match found on a reduced copy can be used at full size. Tasks receive a
 * pointer to a job on the caller's stack, so MP_WaitAllTasks has to run before that job goes away.
 */
#include "engine/operators/paint/mp_stencil.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/color/color_fronts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
// Sizes SearchJob::results, so the number of slices started must stay at or below it.
constexpr int kMaxSearchTasks = 32;

int truncInt(float v) { return static_cast<int>(v); }
// NaN fails both comparisons, so a NaN coordinate counts as outside.
bool inUnit(float v) { return v >= 0.0f && v <= 1.0f; }

// ---------------------------------------------------------------- best-match search

struct SearchResult {
    // As fractions of the searched picture's width and height; a negative value means that no
    // centre was found.
    float x = -1.0f;
    float y = -1.0f;
    float error = 1.0f;
};

// Shared by all slices of one search. The inputs are only read and slice k writes only results[k],
// so the tasks need no locking between them.
struct SearchJob {
    int width = 0; // of the searched picture
    int height = 0;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float radius = 0.0f;
    const RGB48* picture = nullptr;
    const uint8_t* mask = nullptr;
    SearchResult results[kMaxSearchTasks];
};

// Offsets of the five samples of one ring point, outermost first.
struct RingPoint {
    int dx[5];
    int dy[5];
};

// Tests every n-th column, starting at column k, as a candidate centre and keeps the one whose
// ring differs least from the target's ring. The slices together cover each column once. If the
// ring table can't be allocated, the slice reports the same result as when no centre fits.
void searchTask(TaskFuncParams t)
{
    SearchJob& job = *reinterpret_cast<SearchJob*>(t.w[MP_TW_JOB]);
    const int k = static_cast<int>(t.w[MP_TW_SLICE]);
    const int n = static_cast<int>(t.w[MP_TW_SLICES]);
    const int w = job.width, h = job.height;
    const float R = static_cast<float>(std::min(w, h)) * job.radius;
    // A ring of circumference 2*pi*R divided by pi*R/2 points puts neighbours about 4 pixels
    // apart. With a shorter side of 400 and a radius of 0.05, R is 20, v is 31.4 and m is 31. The
    // lower bound of 1 keeps at least one point for tiny radii.
    const float v = std::max(1.0f, R * kPi / 2.0f);
    const int m = truncInt(v);
    SearchResult& out = job.results[k];

    std::unique_ptr<RingPoint[]> ring(new (std::nothrow) RingPoint[static_cast<size_t>(m)]);
    // The largest sum possible is m points * 5 samples * 3 channels * 65535, and m is at most v,
    // so this starting value is never below a real score.
    float best = v * 15.0f * 65535.0f;
    int bestX = -1, bestY = -1;
    if (ring) {
        for (int i = 0; i < m; ++i) {
            const float theta = 2.0f * kPi * static_cast<float>(i) / v;
            const float s = std::sin(theta), c = std::cos(theta);
            for (int j = 0; j < 5; ++j) {
                // Runs from 1.05 R at j = 0 down to 0.95 R at j = 4, so for R = 20 the samples lie
                // between 21 and 19 pixels from the centre, straddling the rim of the disk.
                const float r = 0.25f * (static_cast<float>(j) * 0.95f * R + static_cast<float>(4 - j) * 1.05f * R);
                ring[i].dx[j] = truncInt(r * s);
                ring[i].dy[j] = truncInt(r * c);
            }
        }
        const int cx = truncInt(static_cast<float>(w) * job.targetX);
        const int cy = truncInt(static_cast<float>(h) * job.targetY);
        const int F = truncInt(R);
        const auto inside = [w, h](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
        const RGB48* pic = job.picture;
        for (int y = F; y + F < h; ++y) {
            for (int x = k; x < w; x += n) {
                // The whole disk of radius F must fit in the picture, and the mask rules out
                // centres too close to a stroke's target. The ring reaches 5 percent further than
                // the disk, which is why its points get their own bounds test below.
                if (x - F < 0 || x + F >= w || job.mask[static_cast<size_t>(y) * w + x])
                    continue;
                float q = 0.0f;
                bool rejected = false;
                for (int i = 0; i < m && !rejected; ++i) {
                    const RingPoint& p = ring[i];
                    // Only the outermost sample is tested. The inner four have offsets of the same
                    // sign and no greater size. A point that falls outside at either centre adds
                    // nothing to the score.
                    if (inside(cx + p.dx[0], cy + p.dy[0]) && inside(x + p.dx[0], y + p.dy[0])) {
                        int sum = 0;
                        for (int j = 0; j < 5; ++j) {
                            const RGB48& a = pic[static_cast<size_t>(y + p.dy[j]) * w + x + p.dx[j]];
                            const RGB48& b = pic[static_cast<size_t>(cy + p.dy[j]) * w + cx + p.dx[j]];
                            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                        }
                        q += static_cast<float>(sum);
                    }
                    // The sum can only grow, so a candidate is dropped as soon as it reaches the
                    // best score. Equality also rejects, which leaves the first of several equal
                    // candidates in row order.
                    rejected = q >= best;
                }
                if (!rejected) {
                    best = q;
                    bestX = x;
                    bestY = y;
                }
            }
        }
    }
    if (bestX >= 0) {
        out.x = static_cast<float>(bestX) / static_cast<float>(w);
        out.y = static_cast<float>(bestY) / static_cast<float>(h);
        // Mean difference per point, sample and channel, scaled to 0..1 so that scores don't
        // depend on the radius.
        out.error = best / static_cast<float>(m) / 65535.0f / 3.0f / 5.0f;
    } else {
        // Negative coordinates mark the failure. The error is the untouched starting score on the
        // same scale, for example 31.4 / 31 = 1.013, so a slice that found a centre beats this one
        // in the merge.
        out.x = -1.0f / static_cast<float>(w);
        out.y = -1.0f / static_cast<float>(h);
        out.error = v / static_cast<float>(m);
    }
}

// ---------------------------------------------------------------- sketch

struct SketchJob {
    int width = 0;
    int height = 0;
    const RGB48* source = nullptr;
    RGB48* destination = nullptr;
    int16_t* plane = nullptr;
    float exponent = 1.0f;
    int mix = 256;
};

SketchJob& sketchOf(TaskFuncParams t) { return *reinterpret_cast<SketchJob*>(t.w[MP_TW_JOB]); }

// Green counts twice. The weighted sum is at most 4 * 65535 = 262140, and shifting by 3 gives
// 32767, the largest value an int16_t holds.
void sketchLuminanceRows(TaskFuncParams t)
{
    const SketchJob& job = sketchOf(t);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const RGB48* s = job.source + static_cast<size_t>(y) * job.width;
        int16_t* d = job.plane + static_cast<size_t>(y) * job.width;
        for (int x = 0; x < job.width; ++x)
            d[x] = static_cast<int16_t>((s[x].r + 2 * s[x].g + s[x].b) >> 3);
    }
}

// Fills the shared table with a power curve over 0..65535, so that the edge pass needs one lookup
// per pixel instead of a pow call.
void sketchPowerTable(TaskFuncParams t)
{
    const SketchJob& job = sketchOf(t);
    for (intptr_t a = t.w[MP_TW_BEGIN]; a < t.w[MP_TW_END]; ++a)
        MP_SharedTable[a] = std::pow(static_cast<float>(a) / 65535.0f, job.exponent) * 65535.0f;
}

// Measures each pixel's root mean square difference to its eight neighbours, sends it through the
// curve and mixes the resulting grey into the destination. The plane is only read and each band
// writes its own rows, so the bands don't affect each other.
void sketchEdgeRows(TaskFuncParams t)
{
    const SketchJob& job = sketchOf(t);
    const int w = job.width, h = job.height;
    // Eight neighbours that all differ by the full 32767 add up to exactly 1, so the root taken
    // below stays in 0..1.
    const float norm = 1.0f / (8.0f * 32767.0f * 32767.0f);
    const int u = job.mix;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const int16_t* rows[3];
        for (int k = 0; k < 3; ++k) {
            // Rows and columns beyond the border repeat the border pixel, so no neighbour is read
            // outside the plane.
            const int yy = std::clamp(static_cast<int>(y) + k - 1, 0, h - 1);
            rows[k] = job.plane + static_cast<size_t>(yy) * w;
        }
        RGB48* d = job.destination + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const int Y = rows[1][x];
            const int xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
            float m = 0.0f;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) {
                    if (k == 1 && j == 1)
                        continue;
                    const int diff = Y - rows[k][xs[j]];
                    m += static_cast<float>(diff * diff) * norm;
                }
            // Rounding in the sum could push the root slightly above 1; the bound keeps the index
            // inside the table.
            const int index = std::min(65535, truncInt(65535.0f * std::sqrt(m)));
            const int T = truncInt(MP_SharedTable[index]);
            // The remaining share comes from what the destination already holds, not from the
            // source, so the caller must have filled it. At u = 256 nothing of it is left.
            d[x].r = static_cast<uint16_t>((d[x].r * (256 - u) + T * u) >> 8);
            d[x].g = static_cast<uint16_t>((d[x].g * (256 - u) + T * u) >> 8);
            d[x].b = static_cast<uint16_t>((d[x].b * (256 - u) + T * u) >> 8);
        }
    }
}

// Stores the job's address, not its contents, and leaves the other words zero. Fields changed
// while tasks run would be seen by them.
TaskFuncParams wordsFor(void* job)
{
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(job);
    return words;
}

} // namespace

// Sets every pixel nearer to the centre than the radius to 1 and clears none, so repeated calls
// build up the union of several disks. Parts outside the picture are clipped.
int MP_StencilMarkDisk(float x, float y, float radius, int width, int height, uint8_t* mask)
{
    if (!mask)
        return MP_ZEROPOINTER;
    float rp = radius * static_cast<float>(std::min(width, height));
    const int e = truncInt(rp);
    // Keeps the centre pixel marked for a zero radius, since 0 < rp2 still holds there. The loop
    // bound e is taken beforehand, so a radius of minus one pixel or less marks nothing.
    if (rp <= 0.0f)
        rp = 0.001f;
    const int cx = truncInt(static_cast<float>(width) * x);
    const int cy = truncInt(static_cast<float>(height) * y);
    const float rp2 = rp * rp;
    for (int dy = -e; dy <= e; ++dy) {
        const int py = cy + dy;
        if (py < 0 || py >= height)
            continue;
        const float limit = rp2 - static_cast<float>(dy * dy);
        for (int dx = -e; dx <= e; ++dx) {
            const int px = cx + dx;
            if (px >= 0 && px < width && static_cast<float>(dx * dx) < limit)
                mask[static_cast<size_t>(py) * width + px] = 1;
        }
    }
    return MP_SUCCESS;
}

// Blends the disk around the source point over the one around the target. A pixel is skipped when
// either its own position or its counterpart lies outside the picture, so disks at the border are
// copied in part.
int MP_StencilCopyDisk(float targetX, float targetY, float radius, float sourceX, float sourceY, int width,
                       int height, RGB48* destination, const RGB48* source)
{
    if (!destination || !source)
        return MP_ZEROPOINTER;
    float rp = radius * static_cast<float>(std::min(width, height));
    const int e = truncInt(rp);
    if (rp <= 0.0f)
        rp = 0.001f;
    const int tx = truncInt(static_cast<float>(width) * targetX), ty = truncInt(static_cast<float>(height) * targetY);
    const int sx = truncInt(static_cast<float>(width) * sourceX), sy = truncInt(static_cast<float>(height) * sourceY);
    const float rp2 = rp * rp;
    const float inv = 1.0f / rp;
    const float inv2 = inv * inv;
    // Strictly in scan order, one pixel after the other: with the picture as its own
    // source, a disk that overlaps the one being painted reads what is already painted.
    for (int dy = -e; dy <= e; ++dy) {
        const int py = ty + dy, qy = sy + dy;
        if (py < 0 || py >= height || qy < 0 || qy >= height)
            continue;
        for (int dx = -e; dx <= e; ++dx) {
            const int px = tx + dx, qx = sx + dx;
            if (px < 0 || px >= width || qx < 0 || qx >= width)
                continue;
            const float d2 = static_cast<float>(dx * dx + dy * dy);
            if (!(d2 < rp2))
                continue;
            const float q = d2 * inv2;
            // The weight falls with the sixth power of the distance, so the disk stays nearly
            // solid until close to its rim. It is 4096 at the centre, 4032 at half the radius and
            // about 1919 at nine tenths.
            const int wgt = truncInt(4096.0f * (1.0f - q * q * q));
            const RGB48& s = source[static_cast<size_t>(qy) * width + qx];
            RGB48& d = destination[static_cast<size_t>(py) * width + px];
            d.r = static_cast<uint16_t>((wgt * s.r + (4096 - wgt) * d.r) >> 12);
            d.g = static_cast<uint16_t>((wgt * s.g + (4096 - wgt) * d.g) >> 12);
            d.b = static_cast<uint16_t>((wgt * s.b + (4096 - wgt) * d.b) >> 12);
        }
    }
    return MP_SUCCESS;
}

// Searches a possibly reduced copy of the picture for the disk that best fits stroke index, and
// returns its centre as fractions. Coordinates are negative whenever the search did not succeed.
MP_Result MP_StencilFindBestMatch(float quality, int count, int index, const float* targetX, const float* targetY,
                                  const float* radius, int width, int height, const RGB48* picture,
                                  float* outSourceX, float* outSourceY)
{
    const double start = MP_GetTicks();
    float error = 1.0f;
    // Writes through the output pointers, so it may only be called after the null check. It
    // captures error by reference and thus prints 1.0 until the search has set it.
    const auto finish = [&](MP_Result result, float x, float y) {
        *outSourceX = x;
        *outSourceY = y;
        std::printf("%6.2f ms - MP_StencilFindBestMatch - ME: %8.6f\n", MP_GetElapsedMs(start), error);
        return result;
    };
    if (!targetX || !targetY || !radius || !outSourceX || !outSourceY || !picture)
        return MP_ZEROPOINTER;
    if (index < 0 || index >= count || count > MP_STENCIL_MAX_STROKES || width <= 0 || height <= 0)
        return finish(MP_NOINFORMATION, -1.0f, -1.0f);
    if (!inUnit(targetX[index]) || !inUnit(targetY[index]))
        return finish(MP_NOINFORMATION, -1.0f, -1.0f);

    MP_EngineLock lock;
    const int n = std::clamp(MP_UI_GetIdealThreadCount(), 1, kMaxSearchTasks);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    if (quality < 1.0f) {
        const float budget = static_cast<float>(width) * static_cast<float>(height) * (0.25f + 0.75f * quality);
        // Shrinks both sides by the same factor until the area fits, which keeps the proportions.
        // Quality 0 asks for a quarter of the pixels: 1000 x 800 ends after 69 steps at 499 x 399.
        while (w * h > budget)
            w *= 0.99f, h *= 0.99f;
    }
    const int ws = truncInt(w), hs = truncInt(h);
    if (ws <= 0 || hs <= 0)
        return finish(MP_NOINFORMATION, -1.0f, -1.0f);
    const size_t pixels = static_cast<size_t>(ws) * hs;
    std::unique_ptr<RGB48[]> searched(new (std::nothrow) RGB48[pixels]);
    std::unique_ptr<uint8_t[]> mask(new (std::nothrow) uint8_t[pixels]);
    if (!searched || !mask)
        return finish(MP_OUTOFMEMORY, -1.0f, -1.0f);
    if (quality < 1.0f)
        MP_UI_zoomPreviewPictureMT(w, h, static_cast<float>(ws), static_cast<float>(width), static_cast<float>(height),
                                   0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                                   reinterpret_cast<const uint16_t*>(picture),
                                   reinterpret_cast<uint16_t*>(searched.get()));
    else
        std::memcpy(searched.get(), picture, pixels * sizeof(RGB48));
    std::memset(mask.get(), 0, pixels);

    // Every candidate centre outside these disks gives a source disk that covers no
    // stroke's target, its own included.
    const float onePixel = 1.0f / static_cast<float>(std::min(width, height));
    for (int i = 0; i < count; ++i)
        MP_StencilMarkDisk(targetX[i], targetY[i], radius[i] + radius[index] + onePixel, ws, hs, mask.get());

    SearchJob job;
    job.width = ws;
    job.height = hs;
    job.targetX = targetX[index];
    job.targetY = targetY[index];
    job.radius = radius[index];
    job.picture = searched.get();
    job.mask = mask.get();
    TaskFuncParams words = wordsFor(&job);
    words.w[MP_TW_SLICES] = n;
    // The slices differ only in this index; job, picture and mask are shared.
    for (int k = 0; k < n; ++k) {
        words.w[MP_TW_SLICE] = k;
        MP_StartTask(searchTask, words);
    }
    // The tasks still use the job, the searched copy and the mask, all owned by this function, and
    // the results are complete only after this wait.
    MP_WaitAllTasks();

    SearchResult best = job.results[0];
    // The strict comparison gives ties to the lower slice, so among equally good centres the
    // choice can vary with the thread count.
    for (int k = 1; k < n; ++k)
        if (job.results[k].error < best.error)
            best = job.results[k];
    error = best.error;
    if (best.x < 0.0f || best.y < 0.0f)
        return finish(MP_NOINFORMATION, best.x, best.y);
    return finish(MP_SUCCESS, best.x, best.y);
}

void MP_StencilPaint(int count, const float* targetX, const float* targetY, const float* radius,
                     const float* sourceX, const float* sourceY, int width, int height, RGB48* destination,
                     const RGB48* source)
{
    if (!targetX || !targetY || !radius || !sourceX || !sourceY)
        return;
    count = std::min(count, MP_STENCIL_MAX_STROKES);
    for (int i = 0; i < count; ++i) {
        // Skips strokes without a usable position, including the negative coordinates
        // MP_StencilFindBestMatch returns when it finds nothing. The others are painted in list
        // order, so later strokes cover earlier ones.
        if (!inUnit(targetX[i]) || !inUnit(targetY[i]) || !inUnit(sourceX[i]) || !inUnit(sourceY[i]))
            continue;
        MP_StencilCopyDisk(targetX[i], targetY[i], radius[i], sourceX[i], sourceY[i], width, height, destination,
                           source);
    }
}

// Reduces the source to a blurred luminance plane, turns its local differences into bright lines
// and stretches the result to full contrast. If the plane can't be allocated, the destination is
// left as it was.
void MP_StencilCalcSketch(float strength, int width, int height, const RGB48* source, RGB48* destination)
{
    if (!source || !destination || width <= 0 || height <= 0)
        return;
    const size_t pixels = static_cast<size_t>(width) * height;
    std::unique_ptr<int16_t[]> plane(new (std::nothrow) int16_t[pixels]);
    if (!plane)
        return;
    // MP_SharedTable is filled and read by the passes below, so the lock is held across all of
    // them.
    MP_EngineLock lock;
    const int n = MP_UI_GetIdealThreadCount();
    SketchJob job;
    job.width = width;
    job.height = height;
    job.source = source;
    job.destination = destination;
    job.plane = plane.get();
    const float e = 0.8f - 0.5f * strength;
    // The exponent runs from 1.6 at strength 0 to 0.6 at strength 1. A difference of 0.01 becomes
    // 0.0006 in the first case and 0.063 in the second, so higher strengths bring out faint edges.
    job.exponent = 2.0f * e;
    // Gives 245 of 256 at strength 0 and the full 256 at strength 1.
    job.mix = truncInt(256.0f * (0.96f + 0.04f * strength));
    const TaskFuncParams words = wordsFor(&job);

    // The edge pass needs both the blurred plane and the finished table, so each group of bands is
    // waited for before its output is used.
    MP_StartBands(sketchLuminanceRows, words, height, n);
    MP_WaitAllTasks();
    MP_Params blur{};
    blur.p[0][0] = 6.0f;
    blur.p[1][0] = 2.0f;
    MP_calcBoxBlur16s(width, height, plane.get(), plane.get(), 2, 2, &blur);
    MP_StartBands(sketchPowerTable, words, MP_TABLE_SIZE, n);
    MP_WaitAllTasks();
    MP_StartBands(sketchEdgeRows, words, height, n);
    MP_WaitAllTasks();
    plane.reset();

    // Stretch the sketch so that its darkest pixel is black and its brightest white.
    MP_Params stretch{};
    MP_UI_GetLuminanceWeights(&stretch.lumr, &stretch.lumg, &stretch.lumb);
    stretch.loopstep = MP_UI_GetLoopstep();
    stretch.previewscalingfactor = 1.0f;
    stretch.kernel_exponent = MP_UI_GetKernelExponent();
    // Has to follow the edge pass, because the limits are measured on the finished sketch.
    MP_UI_GetMinMaxLuminance(static_cast<float>(width), static_cast<float>(height),
                             reinterpret_cast<const uint16_t*>(destination), &stretch.lummin, &stretch.lummax);
    stretch.p[0][1] = 100.0f;
    MP_calcPixelautomaticbwpoint(width, height, reinterpret_cast<const uint16_t*>(destination),
                                 reinterpret_cast<uint16_t*>(destination), 6, 6, &stretch);
}
