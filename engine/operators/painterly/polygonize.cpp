// Polygonize: a grid of points snapped to the strongest edge near each grid
// position (or jittered), joined into triangles or quadrilaterals by the grid's
// fixed topology, every polygon filled with the mean colour of the pixels it
// covers; similar polygons can merge, the picture's structure can come back,
// outlines and a relief can be added.

#include "engine/operators/painterly/mp_painterly.h"
#include "engine/operators/painterly/streak.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/core/picture_memory.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/curves/relief_walk.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Fixed capacities: at most 200 cells along the longer side, so 201 x 201 points
// and 80,000 triangles fit.
constexpr int kMaxPoints = 44000;
constexpr int kMaxTriangles = 88000;

float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Truncation of a float that may be out of the int range or NaN.
int truncClamped(float v, int lo, int hi)
{
    if (!(v > static_cast<float>(lo)))
        return lo;
    return v >= static_cast<float>(hi) ? hi : static_cast<int>(v);
}

void progress(float f) { MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * f); }

// A heap block of the family's allocator, freed on every return.
template <class T>
struct Block {
    T* p = nullptr;
    explicit Block(uint64_t count)
    {
        const uint64_t bytes = count * sizeof(T);
        if (bytes < (uint64_t(1) << 62)) {
            p = static_cast<T*>(g_PainterlyMalloc(static_cast<size_t>(bytes ? bytes : sizeof(T))));
            mp_picture_memory::preferHugePages(p, static_cast<size_t>(bytes));
        }
    }
    ~Block() { std::free(p); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    void reset()
    {
        std::free(p);
        p = nullptr;
    }
};

// ---------------------------------------------------------------- edge strength
struct EdgeOp {
    relief::Relief rel; // gradient scale 5, no wrap
    const uint16_t* src = nullptr;
    uint16_t* edge = nullptr;
    float lumr = 0, lumg = 0, lumb = 0;
};

inline int index16(float v) { return !(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : static_cast<int>(v)); }

// sqrt(min(1, |sx| + |sy|)) x 65535 through the square-root table.
void MP_calcGradientStrengthRows(TaskFuncParams t)
{
    const EdgeOp& op = *static_cast<const EdgeOp*>(mpf::jobOf(t).op);
    const int w = op.rel.width;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const uint16_t* s = op.src + static_cast<size_t>(y) * w * 3;
        uint16_t* d = op.edge + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = mpf::unitPixel(s + 3 * x);
            const float a = op.lumr * c.r + op.lumg * c.g + op.lumb * c.b;
            float sx, sy;
            op.rel.slope(x, y, a, sx, sy);
            const float g = std::min(1.0f, std::fabs(sx) + std::fabs(sy));
            d[x] = static_cast<uint16_t>(index16(MP_SharedTable[index16(g * 65535.0f)] * 65535.0f));
        }
    }
}

// ---------------------------------------------------------------- row passes after the polygons
struct PolyJob {
    int width = 0, height = 0;
    const uint16_t* src = nullptr;
    uint16_t* poly = nullptr;
    int32_t* label = nullptr;
    const uint16_t* means = nullptr; // three values per polygon
    float s = 0.0f;                  // structure
    float lumr = 0, lumg = 0, lumb = 0;
    int d14 = 0, e14 = 0;            // outline mix weights
    int colour[3] = {0, 0, 0};       // outline colour, 16 bits
};

inline const PolyJob& polyJob(const TaskFuncParams& t) { return *static_cast<const PolyJob*>(mpf::jobOf(t).op); }

// Clears rows of the label plane: polygon 0 holds every pixel no triangle covers.
// Cleared in bands, so that the fresh pages are first touched on every thread.
void MP_calcPolygonizeClearLabelRows(TaskFuncParams t)
{
    const PolyJob& j = polyJob(t);
    const size_t w = static_cast<size_t>(j.width);
    std::memset(j.label + t.w[MP_TW_BEGIN] * w, 0,
                (t.w[MP_TW_END] - t.w[MP_TW_BEGIN]) * w * sizeof(int32_t));
}

void MP_calcPolygonizePaintRows(TaskFuncParams t)
{
    const PolyJob& j = polyJob(t);
    const size_t w = static_cast<size_t>(j.width);
    for (size_t i = t.w[MP_TW_BEGIN] * w; i < t.w[MP_TW_END] * w; ++i) {
        const uint16_t* m = j.means + 3 * static_cast<size_t>(j.label[i]);
        j.poly[3 * i] = m[0];
        j.poly[3 * i + 1] = m[1];
        j.poly[3 * i + 2] = m[2];
    }
}

// Each polygon pixel scaled so that its luminance moves toward the source's by s.
void MP_calcPolygonizeStructureRows(TaskFuncParams t)
{
    const PolyJob& j = polyJob(t);
    const size_t w = static_cast<size_t>(j.width);
    for (size_t i = t.w[MP_TW_BEGIN] * w; i < t.w[MP_TW_END] * w; ++i) {
        uint16_t* p = j.poly + 3 * i;
        const uint16_t* q = j.src + 3 * i;
        float u = j.lumr * static_cast<float>(p[0]) + j.lumg * static_cast<float>(p[1]) +
                  j.lumb * static_cast<float>(p[2]);
        const float a = j.lumr * static_cast<float>(q[0]) + j.lumg * static_cast<float>(q[1]) +
                        j.lumb * static_cast<float>(q[2]);
        if (!(u > 0.0f))
            u = 0.001f;
        const float f = (j.s * a + (1.0f - j.s) * u) / u;
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint16_t>(truncClamped(static_cast<float>(p[c]) * f, 0, 65535));
    }
}

// Pixels on a polygon border (a 4-neighbour with another label; outside the
// picture the nearest row or column stands in) mixed toward the outline colour.
void MP_calcPolygonizeOutlineRows(TaskFuncParams t)
{
    const PolyJob& j = polyJob(t);
    const int w = j.width, h = j.height;
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y) {
        const int32_t* row = j.label + static_cast<size_t>(y) * w;
        const int32_t* up = j.label + static_cast<size_t>(y > 0 ? y - 1 : 0) * w;
        const int32_t* down = j.label + static_cast<size_t>(y + 1 < h ? y + 1 : h - 1) * w;
        uint16_t* p = j.poly + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            const int32_t l = row[x];
            const int32_t left = row[x > 0 ? x - 1 : 0];
            const int32_t right = row[x + 1 < w ? x + 1 : w - 1];
            if (l == left && l == right && l == up[x] && l == down[x])
                continue;
            for (int c = 0; c < 3; ++c)
                p[3 * x + c] = static_cast<uint16_t>((j.colour[c] * j.e14 + j.d14 * p[3 * x + c]) >> 14);
        }
    }
}

void runPolyPass(MP_TaskFunc worker, PolyJob& pj, MP_Params* params, bool chunked)
{
    mpf::FrameJob job;
    job.width = pj.width;
    job.height = pj.height;
    job.params = params;
    job.op = &pj;
    if (chunked) {
        mpf::PassOptions quiet;
        quiet.progressEvery = 0;
        mpf::runRowPass(worker, job, quiet);
    } else {
        mpf::runPrePass(worker, job, 0, mpf::Ending::Whole);
    }
}

// ---------------------------------------------------------------- the polygons
struct Grid {
    int cx = 1, cy = 1;
};

// Cells across and down for n cells along the longer side, at least one each.
Grid gridOf(int width, int height, int n)
{
    const float longer = static_cast<float>(std::max(width, height));
    Grid g;
    g.cx = std::max(1, static_cast<int>(static_cast<float>(width) / longer * static_cast<float>(n)));
    g.cy = std::max(1, static_cast<int>(static_cast<float>(height) / longer * static_cast<float>(n)));
    return g;
}

// The window bound trunc(extent * (i + offset) / cells), held within 0..size.
int windowBound(float extent, int i, float offset, int cells, int size)
{
    return truncClamped(extent * (static_cast<float>(i) + offset) / static_cast<float>(cells), 0, size);
}

// The grid points, each moved to the first pixel of its window with the window's
// strongest edge when that beats the grid position, else jittered. Draws from the
// engine generator in grid order.
int placePoints(int width, int height, const Grid& g, const uint16_t* edge, float* px, float* py)
{
    const float X = static_cast<float>(width - 1), Y = static_cast<float>(height - 1);
    const int jx = std::max(1, static_cast<int>(X / static_cast<float>(g.cx) * 0.4f));
    const int jy = std::max(1, static_cast<int>(Y / static_cast<float>(g.cy) * 0.4f));
    int count = 0;
    for (int j = 0; j <= g.cy; ++j) {
        int y0, y1;
        if (j == 0)
            y0 = 0, y1 = 1;
        else if (j == g.cy)
            y0 = height - 1, y1 = height;
        else
            y0 = windowBound(Y, j, -0.49f, g.cy, height), y1 = windowBound(Y, j, 0.49f, g.cy, height);
        const int gy = std::clamp(truncClamped(Y * static_cast<float>(j) / static_cast<float>(g.cy), 0, height), 0,
                                  height - 1);
        for (int i = 0; i <= g.cx; ++i) {
            int x0, x1;
            if (i == 0)
                x0 = 0, x1 = 1;
            else if (i == g.cx)
                x0 = width - 1, x1 = width;
            else
                x0 = windowBound(X, i, -0.49f, g.cx, width), x1 = windowBound(X, i, 0.49f, g.cx, width);
            const int gx = std::clamp(truncClamped(X * static_cast<float>(i) / static_cast<float>(g.cx), 0, width),
                                      0, width - 1);
            int best = edge[static_cast<size_t>(gy) * width + gx];
            int x = gx, y = gy;
            if (i > 0 && i < g.cx) {
                if (MP_Random() & 1)
                    x = gx + MP_Random() % jx;
                else
                    x = gx - MP_Random() % jx;
            }
            if (j > 0 && j < g.cy) {
                if (MP_Random() & 1)
                    y = gy + MP_Random() % jy;
                else
                    y = gy - MP_Random() % jy;
            }
            x = std::clamp(x, 0, width - 1);
            y = std::clamp(y, 0, height - 1);
            for (int v = y0; v < y1; ++v) {
                const uint16_t* e = edge + static_cast<size_t>(v) * width;
                for (int u = x0; u < x1; ++u)
                    if (e[u] > best) {
                        best = e[u];
                        x = u;
                        y = v;
                    }
            }
            if (count < kMaxPoints) {
                // A one-pixel-wide (or high) picture has no extent: its points sit at 0.
                px[count] = X > 0.0f ? static_cast<float>(x) / X : 0.0f;
                py[count] = Y > 0.0f ? static_cast<float>(y) / Y : 0.0f;
                ++count;
            }
        }
    }
    return count;
}

// Two triangles a cell, the diagonal from the top-right to the bottom-left corner.
int buildTriangles(const Grid& g, int32_t* tri)
{
    int n = 0;
    for (int j = 0; j < g.cy; ++j)
        for (int i = 0; i < g.cx; ++i) {
            if (n >= kMaxTriangles - 2)
                return n;
            const int a = j * (g.cx + 1) + i, b = a + 1, c = a + (g.cx + 1);
            int32_t* t = tri + 3 * n;
            t[0] = a, t[1] = b, t[2] = c;
            t[3] = b, t[4] = c + 1, t[5] = c;
            n += 2;
        }
    return n;
}

// The column where edge (p, q) crosses row v, x_p + (v - y_p)(x_q - x_p)/(y_q - y_p)
// truncated; exact integer arithmetic gives the same column from either end.
inline int crossing(int xp, int yp, int xq, int yq, int v)
{
    int64_t num = static_cast<int64_t>(v - yp) * (xq - xp);
    int64_t den = yq - yp;
    if (den < 0)
        num = -num, den = -den;
    const int64_t q = num / den;
    const int64_t x = xp + ((num % den != 0 && num < 0) ? q - 1 : q);
    return static_cast<int>(x);
}

// Every triangle's pixels get its polygon label, later triangles over earlier
// ones; returns the highest label.
int rasterise(int width, int height, const float* px, const float* py, int points, const int32_t* tri, int count,
              bool quads, int32_t* label)
{
    int m = -1;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    for (int t = 0; t < count; ++t) {
        const int L = quads ? t >> 1 : t;
        int vx[3], vy[3];
        for (int k = 0; k < 3; ++k) {
            const int p = tri[3 * t + k];
            const float fx = p < points ? px[p] : 0.0f, fy = p < points ? py[p] : 0.0f;
            vx[k] = truncClamped(W * fx, 0, width);
            vy[k] = truncClamped(H * fy, 0, height);
        }
        const int top = std::max(0, std::min({vy[0], vy[1], vy[2]}));
        const int bottom = std::min(height, std::max({vy[0], vy[1], vy[2]}));
        for (int v = top; v < bottom; ++v) {
            int lo = width, hi = -1;
            for (int k = 0; k < 3; ++k) {
                const int p = k, q = (k + 1) % 3;
                if (vy[p] == vy[q] || v < std::min(vy[p], vy[q]) || v > std::max(vy[p], vy[q]))
                    continue;
                const int x = crossing(vx[p], vy[p], vx[q], vy[q], v);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            lo = std::max(lo, 0);
            hi = std::min(hi, width);
            int32_t* row = label + static_cast<size_t>(v) * width;
            for (int x = lo; x < hi; ++x)
                row[x] = L;
        }
        m = std::max(m, L);
    }
    return m;
}

// Red, green, blue sums and pixel counts by label, exact: single-precision sums
// drift by several per cent over the hundreds of thousands of pixels a coarse
// polygon covers on a large picture. Being exact, they come out the same whether
// one thread adds every pixel or each band adds its rows into its own sums.
void addColours(const uint16_t* src, const int32_t* label, size_t first, size_t end, uint64_t* sums)
{
    for (size_t i = first; i < end; ++i) {
        uint64_t* s = sums + 4 * static_cast<size_t>(label[i]);
        s[0] += src[3 * i];
        s[1] += src[3 * i + 1];
        s[2] += src[3 * i + 2];
        s[3] += 1;
    }
}

struct SumJob {
    const uint16_t* src = nullptr;
    const int32_t* label = nullptr;
    size_t width = 0;
    size_t entries = 0;
    uint64_t* partial = nullptr; // the sums of band b at b * entries * 4
};

void MP_calcPolygonizeSumRows(TaskFuncParams t)
{
    const SumJob& j = *static_cast<const SumJob*>(mpf::jobOf(t).op);
    uint64_t* sums = j.partial + static_cast<size_t>(t.w[MP_TW_SLICE]) * j.entries * 4;
    std::memset(sums, 0, j.entries * 4 * sizeof(uint64_t));
    addColours(j.src, j.label, t.w[MP_TW_BEGIN] * j.width, t.w[MP_TW_END] * j.width, sums);
}

constexpr int kMaxSumBands = 8;

void sumColours(const uint16_t* src, const int32_t* label, int width, int height, uint64_t* sums, int entries,
                MP_Params* params)
{
    const size_t n = static_cast<size_t>(entries) * 4;
    const int bands = std::min({mpf::threadCount(), kMaxSumBands, height});
    Block<uint64_t> partial(bands > 1 ? static_cast<uint64_t>(bands) * n : 0);
    if (bands <= 1 || !partial.p) {
        std::memset(sums, 0, n * sizeof(uint64_t));
        addColours(src, label, 0, static_cast<size_t>(width) * height, sums);
        return;
    }
    SumJob sj;
    sj.src = src;
    sj.label = label;
    sj.width = static_cast<size_t>(width);
    sj.entries = static_cast<size_t>(entries);
    sj.partial = partial.p;
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.params = params;
    job.op = &sj;
    TaskFuncParams words = mpf::installJob(job);
    for (int b = 0; b < bands; ++b) {
        words.w[MP_TW_BEGIN] = MP_BandEnd(b, bands, height);
        words.w[MP_TW_END] = MP_BandEnd(b + 1, bands, height);
        words.w[MP_TW_SLICE] = b;
        MP_StartTask(MP_calcPolygonizeSumRows, words);
    }
    MP_WaitAllTasks();
    std::memcpy(sums, partial.p, n * sizeof(uint64_t));
    for (int b = 1; b < bands; ++b) {
        const uint64_t* p = partial.p + static_cast<size_t>(b) * n;
        for (size_t i = 0; i < n; ++i)
            sums[i] += p[i];
    }
}

// mean = trunc(sum x (1 / count)), 0 for an empty polygon.
void meanColours(const uint64_t* sums, int entries, uint16_t* means)
{
    for (int l = 0; l < entries; ++l) {
        const uint64_t* s = sums + 4 * static_cast<size_t>(l);
        const float f = s[3] ? 1.0f / static_cast<float>(s[3]) : 0.0f;
        for (int c = 0; c < 3; ++c)
            means[3 * l + c] = static_cast<uint16_t>(truncClamped(static_cast<float>(s[c]) * f, 0, 65535));
    }
}

// Polygons 0..m merged into the lowest-numbered unmerged polygon whose mean is
// closer than D in every channel. Candidates are looked up by red in a sorted
// index, which gives the same merges as comparing every pair in order.
void dissolve(const uint16_t* means, int m, int D, int32_t* parent)
{
    const int n = m + 1;
    for (int l = 0; l < n; ++l)
        parent[l] = l;
    std::vector<int32_t> byRed(static_cast<size_t>(n));
    for (int l = 0; l < n; ++l)
        byRed[static_cast<size_t>(l)] = l;
    std::stable_sort(byRed.begin(), byRed.end(), [&](int32_t a, int32_t b) { return means[3 * a] < means[3 * b]; });
    for (int l = 0; l < n; ++l) {
        if (parent[l] != l)
            continue;
        const int r = means[3 * l], g = means[3 * l + 1], b = means[3 * l + 2];
        auto first = std::lower_bound(byRed.begin(), byRed.end(), r - D + 1,
                                      [&](int32_t a, int v) { return static_cast<int>(means[3 * a]) < v; });
        for (auto it = first; it != byRed.end() && static_cast<int>(means[3 * *it]) < r + D; ++it) {
            const int j = *it;
            if (j <= l || parent[j] != j)
                continue;
            if (std::abs(g - static_cast<int>(means[3 * j + 1])) < D && std::abs(b - static_cast<int>(means[3 * j + 2])) < D)
                parent[j] = l;
        }
    }
}

} // namespace

MP_Result MP_calcPixelPolygonize(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    (void)srcBpp;
    (void)dstBpp;

    // Rows, each held to its slider's range.
    const int r = relief::reliefRadius(params->p[0][0] * 50.0f * params->previewscalingfactor *
                                       params->unit_kernel_multiplier);
    const float fine = unitRow(params->p[1][0]);
    const int n = std::clamp(static_cast<int>(fine * fine * 195.0f + 5.0f), 5, 200);
    const float reliefStrength = unitRow(params->p[2][0]);
    const float cornersRow = params->p[3][0];
    const bool quads = cornersRow + 3.01f >= 4.0f; // trunc(p + 3.01) is 3 or 4
    const float k = unitRow(params->p[4][0] * params->previewscalingfactor);
    const float s = unitRow(params->p[5][0]);
    const int D = static_cast<int>(unitRow(params->p[6][0]) * 16.0f * 256.0f);
    const float colour[3] = {unitRow(params->p[7][2]), unitRow(params->p[7][3]), unitRow(params->p[7][4])};

    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    Block<uint16_t> poly(pixels * 3);
    // The three planes live in the engine's scratch buffer: a picture-sized plane
    // allocated afresh on every run costs more in page faults than the passes that
    // fill it. The relief step takes the scratch over only after they are done.
    auto* planes = static_cast<uint8_t*>(MP_UI_GetTempBuffer(pixels * 10));
    int32_t* label = reinterpret_cast<int32_t*>(planes);
    float* lum = planes ? reinterpret_cast<float*>(planes + pixels * 4) : nullptr;
    uint16_t* edge = planes ? reinterpret_cast<uint16_t*>(planes + pixels * 8) : nullptr;
    Block<float> pointX(kMaxPoints), pointY(kMaxPoints);
    Block<int32_t> tri(static_cast<uint64_t>(kMaxTriangles) * 3);
    Block<int32_t> parent(kMaxTriangles);
    Block<uint64_t> sums(static_cast<uint64_t>(kMaxTriangles) * 4);
    Block<uint16_t> means(static_cast<uint64_t>(kMaxTriangles) * 3);
    if (!poly.p || !planes || !pointX.p || !pointY.p || !tri.p || !parent.p || !sums.p ||
        !means.p)
        return MP_OUTOFMEMORY;
    // The relief step's own record, before the geometry prepare converts the caller's.
    MP_Params reliefParams;
    std::memcpy(&reliefParams, params, sizeof(MP_Params));
    const size_t count = static_cast<size_t>(pixels);
    // The polygon picture needs no clearing: the paint pass writes every pixel.

    // Edge strength: the square-root table, the float luminance plane, the gradient
    // weights and the weighted neighbourhood differences.
    mpf::fillPowerTable(0.5f);
    relief::PlaneJob pj;
    pj.src = source;
    pj.plane = lum;
    pj.width = width;
    pj.wr = relief::weight14(params->lumr);
    pj.wg = relief::weight14(params->lumg);
    pj.wb = relief::weight14(params->lumb);
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.params = params;
        job.op = &pj;
        mpf::runPrePass(MP_calcLuminanceFloatRows, job, 0, mpf::Ending::Whole);
    }
    // The gradient weight tables T1[k] = sign(k) r / (|k| + 1), T2 = |T1| of the job
    // record, and the same weights where the neighbourhood walk of the gradient
    // estimator reads them.
    MP_calcStreakGradientTables(r);
    relief::fillAxisWeights(r, relief::Weights::Inverse);
    EdgeOp eop;
    eop.rel.plane = lum;
    eop.rel.width = width;
    eop.rel.height = height;
    eop.rel.r = r;
    eop.rel.pano = false;
    eop.rel.scale = 5.0f;
    relief::fillWidths(r, *params, eop.rel.widths);
    eop.src = source;
    eop.edge = edge;
    eop.lumr = params->lumr;
    eop.lumg = params->lumg;
    eop.lumb = params->lumb;
    {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.params = params;
        job.op = &eop;
        mpf::PassOptions quiet;
        quiet.progressEvery = 0;
        mpf::runRowPass(MP_calcGradientStrengthRows, job, quiet);
    }
    progress(0.25f);

    // Points, triangles, labels, sums and means on this thread, in a fixed order.
    MP_UI_SetRandomSeed(0x12345678);
    const Grid grid = gridOf(width, height, n);
    const int points = placePoints(width, height, grid, edge, pointX.p, pointY.p);
    progress(0.3f);
    const int triangles = buildTriangles(grid, tri.p);
    PolyJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.poly = poly.p;
    job.label = label;
    job.means = means.p;
    job.lumr = params->lumr;
    job.lumg = params->lumg;
    job.lumb = params->lumb;
    runPolyPass(MP_calcPolygonizeClearLabelRows, job, params, false);
    const int m = rasterise(width, height, pointX.p, pointY.p, points, tri.p, triangles, quads, label);
    progress(0.35f);
    sumColours(source, label, width, height, sums.p, triangles, params);
    progress(0.4f);
    meanColours(sums.p, triangles, means.p);
    if (D >= 1 && m >= 0) {
        dissolve(means.p, m, D, parent.p);
        for (size_t i = 0; i < count; ++i)
            label[i] = parent.p[label[i]];
        sumColours(source, label, width, height, sums.p, m + 1, params);
        meanColours(sums.p, m + 1, means.p);
    }

    runPolyPass(MP_calcPolygonizePaintRows, job, params, false);
    progress(0.43f);
    if (s > 0.0f) {
        job.s = s;
        runPolyPass(MP_calcPolygonizeStructureRows, job, params, true);
        progress(0.47f);
    }
    if (k > 0.0f) {
        job.d14 = static_cast<int>((1.0f - k) * 16384.0f);
        job.e14 = 16384 - job.d14;
        for (int c = 0; c < 3; ++c)
            job.colour[c] = static_cast<int>(colour[c] * 65535.0f);
        runPolyPass(MP_calcPolygonizeOutlineRows, job, params, false);
        progress(0.5f);
    }
    pointX.reset();
    pointY.reset();
    tri.reset();
    parent.reset();
    sums.reset();
    means.reset();

    if (reliefStrength > 0.0f) {
        MP_Params& rp = reliefParams;
        rp.p[0][0] = 0.25f;
        MP_calcKernelWidths(static_cast<int>(rp.previewscalingfactor * 12.5f * rp.unit_kernel_multiplier), &rp);
        rp.p[1][0] = reliefStrength;
        rp.p[2][0] = rp.p[2][1] = 0.42f;
        rp.p[3][0] = 0.0f;
        rp.p[3][1] = 100.0f;
        std::memset(rp.p[4], 0, sizeof(rp.p[4]));
        // Without its relief the mosaic is still a result.
        (void)MP_calcPixelWaxPaint(width, height, poly.p, poly.p, 6, 6, &rp);
        progress(0.85f);
    }

    if (MP_calcGeometryPrepare(width, height, 9, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    mpf::blendEffectQuietly(width, height, source, poly.p, destination, params, 8, 9);
    progress(1.0f);
    return MP_SUCCESS;
}
