/*
 * Computes an edge-aware brush stamp around a picture position, blends it into 16-bit masks and
 * turns masks into display pixels. One shared working set carries the data: the picture window is
 * copied and smoothed, an edge map is taken from it, and rays or a region growth turn that map
 * into the stamp, which is blurred last. The stamp stays in the shared table, so a brush must be
 * computed before stamping, and the same stamp can then be applied repeatedly. Brush, stamp and
 * display calls take the engine lock, split their rows or rays into tasks, and wait for those
 * tasks before their local job record goes out of scope.
 */
#include "engine/operators/paint/mp_selective_paint.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/paint/paint_bands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int N = MP_SP_WINDOW;
constexpr int C = MP_SP_CENTRE;
constexpr size_t kCells = size_t(N) * N;
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxGenerations = 1048576;

int truncInt(float v) { return static_cast<int>(v); }

// The brush's engine-wide working set: kept from one brush to the next, so that the
// stamp stays valid until the next brush and the cost table is built once per
// hardness. Allocated on first use.
struct BrushState {
    std::unique_ptr<uint16_t[]> table;
    std::unique_ptr<RGB48[]> patch;
    std::unique_ptr<uint16_t[]> edge;
    std::unique_ptr<uint8_t[]> grow;
    std::unique_ptr<uint16_t[]> cost;
    // No hardness used here is negative, so -1 makes the first brush build the cost table.
    float costHardness = -1.0f;
    std::vector<uint32_t> frontier, next; // (x << 16) | y

    // The table pointer doubles as the flag for the whole set. If one allocation fails, the table
    // is released again, so the next call retries all five buffers instead of running with a
    // partial set. Once complete, the buffers are kept and their addresses stay the same.
    bool ready()
    {
        if (table)
            return true;
        table.reset(new (std::nothrow) uint16_t[kCells]());
        patch.reset(new (std::nothrow) RGB48[kCells]());
        edge.reset(new (std::nothrow) uint16_t[kCells]());
        grow.reset(new (std::nothrow) uint8_t[kCells]());
        cost.reset(new (std::nothrow) uint16_t[65536]());
        if (table && patch && edge && grow && cost)
            return true;
        table.reset();
        return false;
    }
};

BrushState& brush()
{
    static BrushState state;
    return state;
}

struct BrushJob {
    int x = 0, y = 0, width = 0, height = 0;
    const RGB48* picture = nullptr;
    float hardness = 0.0f; // h' of the cost table
    int edgeReach = 1;     // b
    int radius = 1;        // R
    // Edge values reach 65535 at most, so the default of 65536 lets no edge stop the brush.
    int threshold = 65536; // t
    int strength = 0;      // S of the rays
    int rays = 0;          // F
    // Stamping and display.
    int maskWidth = 0, maskHeight = 0, c0 = 0, c1 = 0;
    uint16_t* mask = nullptr;
    int target = 0;
    const uint16_t* displayMask = nullptr;
    ARGB32* dest = nullptr;
    int x0 = 0, x1 = 0, y0 = 0, destWidth = 0, destHeight = 0;
    const ARGB32* lut = nullptr;
};

BrushJob& jobOf(TaskFuncParams t) { return *reinterpret_cast<BrushJob*>(t.w[MP_TW_JOB]); }

// Only the address of the job travels in the task words, so the caller must keep the job alive
// until its tasks have been joined.
TaskFuncParams wordsFor(BrushJob* job)
{
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(job);
    return words;
}

// Fills the price a ray pays for an edge by how far the edge exceeds the threshold. The curve runs
// from 0 at no excess to h x 65535 at the full range, and an exponent below 1 raises the price of
// small excesses. With h = 1, an excess of 5000 costs about 9500, roughly a seventh of a ray's
// starting energy.
void costTableBand(TaskFuncParams t)
{
    const BrushJob& job = jobOf(t);
    uint16_t* cost = brush().cost.get();
    const float h = job.hardness;
    for (intptr_t a = t.w[MP_TW_BEGIN]; a < t.w[MP_TW_END]; ++a) {
        const float v = h * 65535.0f * std::pow(static_cast<float>(a) / 65535.0f, 1.0f - h / 4.0f);
        cost[a] = static_cast<uint16_t>(std::min(65535, truncInt(v)));
    }
}

// Window cell (512, 512) receives picture pixel (x, y). Cells that fall outside the picture become
// black, so a brush near the border needs no special case later, though the border itself then
// counts as an edge wherever the picture is not dark.
void patchRows(TaskFuncParams t)
{
    const BrushJob& job = jobOf(t);
    RGB48* patch = brush().patch.get();
    for (intptr_t j = t.w[MP_TW_BEGIN]; j < t.w[MP_TW_END]; ++j) {
        RGB48* row = patch + size_t(j) * N;
        const int py = job.y + static_cast<int>(j) - C;
        if (py < 0 || py >= job.height) {
            std::memset(row, 0, sizeof(RGB48) * N);
            continue;
        }
        const RGB48* src = job.picture + size_t(py) * job.width;
        for (int i = 0; i < N; ++i) {
            const int px = job.x + i - C;
            row[i] = (px >= 0 && px < job.width) ? src[px] : RGB48{0, 0, 0};
        }
    }
}

inline int channelSpread(const RGB48& a, const RGB48& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Each cell inside the disk gets its largest channel difference to twelve neighbours: the eight
// around it and the four two cells away along the axes. Cells outside hold 65535, which acts as a
// wall whenever the threshold is below that.
void edgeRows(TaskFuncParams t)
{
    const BrushJob& job = jobOf(t);
    const RGB48* patch = brush().patch.get();
    uint16_t* edge = brush().edge.get();
    const int b = job.edgeReach;
    for (intptr_t n = t.w[MP_TW_BEGIN]; n < t.w[MP_TW_END]; ++n) {
        uint16_t* out = edge + size_t(n) * N;
        const int dn = static_cast<int>(n) - C;
        if (std::abs(dn) > b) {
            std::fill(out, out + N, uint16_t(65535));
            continue;
        }
        // Half the chord of the disk in this row. The computed span is half-open, columns C - e to
        // C + e - 1; for b = 100 and dn = 60, e is 80 and columns 432 to 591 are computed. With b
        // at most 509, the reads two columns to either side stay inside the window.
        const int e = truncInt(std::sqrt(static_cast<float>(b * b - dn * dn)));
        std::fill(out, out + (C - e), uint16_t(65535));
        std::fill(out + (C + e), out + N, uint16_t(65535));
        const auto row = [patch](int r) { return patch + size_t(std::clamp(r, 0, N - 1)) * N; };
        const int nn = static_cast<int>(n);
        const RGB48 *up2 = row(nn - 2), *up = row(nn - 1), *mid = row(nn), *down = row(nn + 1), *down2 = row(nn + 2);
        for (int c = C - e; c < C + e; ++c) {
            const RGB48& p = mid[c];
            int m = std::max({channelSpread(p, up[c - 1]), channelSpread(p, up[c]), channelSpread(p, up[c + 1]),
                              channelSpread(p, mid[c - 1]), channelSpread(p, mid[c + 1]),
                              channelSpread(p, down[c - 1]), channelSpread(p, down[c]),
                              channelSpread(p, down[c + 1])});
            m = std::max({m, channelSpread(p, mid[c - 2]), channelSpread(p, mid[c + 2]), channelSpread(p, up2[c]),
                          channelSpread(p, down2[c])});
            out[c] = static_cast<uint16_t>(m);
        }
    }
}

// Rays of neighbouring tasks meet in the same cells (near the centre all of them
// do); each cell keeps the largest contribution whatever the order of the tasks.
inline void raiseTo(uint16_t& cell, uint16_t v)
{
    std::atomic_ref<uint16_t> ref(cell);
    uint16_t old = ref.load(std::memory_order_relaxed);
    // A failed exchange reloads old, so the loop also ends once another task has stored a value at
    // least as large.
    while (old < v && !ref.compare_exchange_weak(old, v, std::memory_order_relaxed)) {
    }
}

void rayBand(TaskFuncParams t)
{
    const BrushJob& job = jobOf(t);
    uint16_t* table = brush().table.get();
    const uint16_t* edge = brush().edge.get();
    const uint16_t* cost = brush().cost.get();
    const float R = static_cast<float>(job.radius);
    for (intptr_t a = t.w[MP_TW_BEGIN]; a < t.w[MP_TW_END]; ++a) {
        const float theta = 2.0f * kPi * static_cast<float>(a) / static_cast<float>(job.rays);
        // The end point is truncated to whole cells before the direction is derived. For R = 100
        // at 45 degrees it lies 70 cells away on each axis, so len is about 98.99 and each step
        // moves 46340/65536 of a cell per axis.
        float dx = static_cast<float>(-truncInt(std::sin(theta) * R));
        float dy = static_cast<float>(-truncInt(std::cos(theta) * R));
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.0f) {
            dx /= len;
            dy /= len;
        }
        const int sx = truncInt(dx * 65536.0f), sy = truncInt(dy * 65536.0f);
        // A ray of length 0 paints its cell once and ends.
        const int fall = len > 0.0f ? truncInt(65536.0f / len) : 65536;
        // Positions are 16.16 fixed point, and the shift by 16 further down recovers the cell.
        int px = C << 16, py = C << 16;
        // The ray's remaining energy: a plain ray loses 65536 / len per step and so runs out near
        // its end point. For len = 100 the fall is 655, and the cell 100 steps out still gets 35
        // before the energy drops below zero.
        int A = 65535;
        do {
            const uint16_t v = static_cast<uint16_t>((A * job.strength) >> 14);
            const int cx = px >> 16, cy = py >> 16;
            // The fall-off is truncated, so the longest rays take a step or two past
            // the rim: they end where their cell and its neighbours would leave the window.
            if (cx < 1 || cy < 1 || cx > N - 2 || cy > N - 2)
                break;
            // The four direct neighbours are raised along with the cell, which closes the gaps
            // between rays that diverge towards the rim.
            uint16_t* cell = table + size_t(cy) * N + cx;
            raiseTo(cell[0], v);
            raiseTo(cell[-1], v);
            raiseTo(cell[1], v);
            raiseTo(cell[-N], v);
            raiseTo(cell[N], v);
            // The edge is charged after the cell has been painted, so an edge cell still takes the
            // incoming energy and only the cells behind it fade. A price above the remaining
            // energy ends the ray.
            const int d = edge[size_t(cy) * N + cx] - job.threshold;
            if (d > 0)
                A -= cost[d];
            A -= fall;
            px += sx;
            py += sy;
        } while (A > 0);
    }
}

// Breadth-first growth from the centre through cells whose edge value is below the threshold. In
// the state map 1 is out of bounds, 0 is free and 2 is taken. A cell's value depends on its
// distance from the centre alone, so the order of growth does not change the stamp.
void growRegion(BrushState& s, float strength, int R2, float invR2, int threshold)
{
    uint16_t* table = s.table.get();
    uint8_t* state = s.grow.get();
    const uint16_t* edge = s.edge.get();
    std::memset(table, 0, kCells * sizeof(uint16_t));
    // Everything starts out of bounds and only the disk is opened. With R at most 510, the closed
    // cells around the disk keep the neighbour lookups inside the window.
    std::memset(state, 1, kCells);
    const int reach = static_cast<int>(std::sqrt(static_cast<float>(R2))) + 1;
    for (int n = std::max(0, C - reach); n < std::min(N, C + reach + 1); ++n)
        for (int c = std::max(0, C - reach); c < std::min(N, C + reach + 1); ++c) {
            const int d2 = (c - C) * (c - C) + (n - C) * (n - C);
            if (d2 <= R2)
                state[size_t(n) * N + c] = 0;
        }
    state[size_t(C) * N + C] = 2;
    table[size_t(C) * N + C] = static_cast<uint16_t>(truncInt(strength * 65535.0f));
    const float K = strength * 65535.0f * invR2;
    s.frontier.assign(1, (uint32_t(C) << 16) | uint32_t(C));
    static constexpr int kSteps[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}}; // up, left, right, down
    for (int generation = 0; generation < kMaxGenerations && !s.frontier.empty(); ++generation) {
        s.next.clear();
        for (const uint32_t cell : s.frontier) {
            const int cx = int(cell >> 16), cy = int(cell & 0xFFFF);
            for (const auto& step : kSteps) {
                const int x = cx + step[0], y = cy + step[1];
                const size_t i = size_t(y) * N + x;
                if (state[i] != 0 || edge[i] >= threshold)
                    continue;
                // Marked when queued, not when visited, so a cell reachable from several
                // neighbours enters the frontier once.
                state[i] = 2;
                s.next.push_back((uint32_t(x) << 16) | uint32_t(y));
                // The value falls with the squared distance and reaches 0 on the rim. With
                // strength 1 and R = 100, a cell 50 away has a rest of 7500 and gets 49151.
                const float rest = static_cast<float>(R2 - (x - C) * (x - C) - (y - C) * (y - C));
                table[i] = static_cast<uint16_t>(truncInt(K * rest));
            }
        }
        s.frontier.swap(s.next);
    }
}

void stampRows(TaskFuncParams t)
{
    const BrushJob& job = jobOf(t);
    const uint16_t* table = brush().table.get();
    for (intptr_t r = t.w[MP_TW_BEGIN]; r < t.w[MP_TW_END]; ++r) {
        const uint16_t* stamp = table + size_t(r) * N;
        // Shifted by x - C so that m[c] is the mask pixel under stamp column c; it may only be
        // indexed from c0 to c1 - 1.
        uint16_t* m = job.mask + size_t(job.y + static_cast<int>(r) - C) * job.maskWidth + (job.x - C);
        for (int c = job.c0; c < job.c1; ++c) {
            // The weight is at most 8191 of 16384, so one stamp moves a mask value just under
            // halfway to the target. A full stamp on an empty mask with target 65535 gives 32763,
            // and repeated stamps build up further.
            const int k = stamp[c] >> 3;
            m[c] = static_cast<uint16_t>(((16384 - k) * m[c] + job.target * k) >> 14);
        }
    }
}

void maskPixmapRows(TaskFuncParams t)
{
    const BrushJob& job = jobOf(t);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const uint16_t* m = job.displayMask + size_t(y) * job.maskWidth;
        // Offset by x0 so that mask and output share the index x; the rectangle's first pixel
        // lands at the start of dest.
        ARGB32* d = job.dest + size_t(y - job.y0) * job.destWidth - job.x0;
        for (int x = job.x0; x < job.x1; ++x)
            d[x] = job.lut[m[x] >> 8];
    }
}

} // namespace

// Modes other than rays and region, or a missing picture, skip the computation and only blur the
// stamp already in the table, so repeated calls of that kind soften it further.
int MP_UI_CalcSPBrush(int mode, int x, int y, int width, int height, const RGB48* picture, float radius,
                      float strength, float hardness, float blur)
{
    MP_EngineLock lock;
    BrushState& s = brush();
    if (!s.ready())
        return MP_OUTOFMEMORY;
    const int threads = MP_UI_GetIdealThreadCount();
    BrushJob job;
    const TaskFuncParams words = wordsFor(&job);

    const int R = std::max(1, truncInt(radius * 510.0f));
    const int R2 = std::max(1, R * R);
    const float invR2 = 1.0f / static_cast<float>(R2);
    float h = hardness < 0.001f ? 0.0f : hardness;
    // The small exponent lifts low settings strongly: a hardness of 0.5 becomes about 0.89.
    h = std::pow(h, 0.166f);
    // Harder brushes stop at weaker edges: h = 0.89 gives a threshold near 2020 and h = 1 gives
    // 20. At zero hardness the threshold lies above every edge value, so nothing holds the brush
    // back.
    const int t = h < 0.001f ? 65536 : truncInt((1.0f - h) * 16384.0f + (1.0f - 0.99f * h) * 2048.0f);
    job.hardness = h;
    // The table depends on h alone, so it is rebuilt only when h changes.
    if (h != s.costHardness) {
        MP_StartBands(costTableBand, words, 65536, threads);
        MP_WaitAllTasks();
        s.costHardness = h;
    }

    const bool fresh = (mode == MP_SPBRUSH_RAYS || mode == MP_SPBRUSH_REGION) && picture && width > 0 && height > 0;
    if (fresh) {
        job.x = x;
        job.y = y;
        job.width = width;
        job.height = height;
        job.picture = picture;
        // Only the rows the blur and the edge map read (two beyond the disk) are
        // taken from the picture; the window's other rows are never looked at.
        const int first = std::max(0, C - R - 2), last = std::min(N, C + R + 3);
        MP_PaintRunRows(patchRows, words, first, last);
        // Smooth only the rows around the centre that the brush can reach.
        const int B = std::min(514 - R, C);
        // A radius of 1 or 2 cells makes B 512 and leaves no rows to smooth; R = 100 smooths rows
        // 414 to 609.
        if (N - 2 * B > 0) {
            uint16_t* rows = reinterpret_cast<uint16_t*>(s.patch.get() + size_t(B) * N);
            MP_calcBoxBlurRGB48MT(4, 1, N, N - 2 * B, rows, rows, 6, 6);
        }
        job.edgeReach = std::max(1, truncInt(radius * 509.0f));
        // Runs over all window rows, because those outside the disk must be reset to 65535 after
        // an earlier, larger brush.
        MP_StartBands(edgeRows, words, N, threads);
        MP_WaitAllTasks();

        if (mode == MP_SPBRUSH_REGION) {
            growRegion(s, strength, R2, invR2, t);
        } else {
            // Rays can only raise a cell, so the previous stamp has to be cleared first.
            std::memset(s.table.get(), 0, kCells * sizeof(uint16_t));
            job.radius = R;
            job.threshold = t;
            job.strength = truncInt(strength * 16384.0f);
            // About one ray per cell of the circumference: R = 100 gives 628.
            job.rays = truncInt(2.0f * kPi * static_cast<float>(R));
            MP_StartBands(rayBand, words, job.rays, threads);
            MP_WaitAllTasks();
        }
    }

    // The blur size grows with the brush: blur 0.5 at R = 200 gives 7, and below 1 the stamp is
    // left unblurred.
    const int n = truncInt(std::pow(blur, 1.5f) * static_cast<float>(R) * 0.1f);
    // A fresh stamp is zero beyond its disk (rays end a cell or two past the rim), so
    // blurring the rows around it gives the whole window's result: the rows beyond
    // stay zero. A kept stamp (other modes) may hold anything and is blurred whole.
    int top = 0, rows = N;
    if (fresh) {
        // For R = 100 and n = 7 the band starts at row 393 and is 239 rows high.
        top = std::max(0, C - R - 3 - 2 * n - 2);
        rows = std::min(N, C + R + 4 + 2 * n + 2) - top;
    }
    uint16_t* band = s.table.get() + size_t(top) * N;
    int result = MP_SUCCESS;
    if (n == 1)
        result = MP_calcBoxBlur16uMT(1, 1, N, rows, band, band, 2, 2);
    else if (n >= 2)
        result = MP_calcBoxBlur16uMT(n, 2, N, rows, band, band, 2, 2);
    return result == MP_SUCCESS ? MP_SUCCESS : MP_OUTOFMEMORY;
}

// Hands out the shared buffer itself, which the next brush overwrites. Before the first brush it
// is all zero.
uint16_t* MP_UI_GetSPBrushTable()
{
    BrushState& s = brush();
    return s.ready() ? s.table.get() : nullptr;
}

const uint16_t* MP_SPGetEdgeMap() { return brush().ready() ? brush().edge.get() : nullptr; }

int MP_SPStampBrush(int x, int y, int maskWidth, int maskHeight, uint16_t* mask, uint16_t target)
{
    if (!mask)
        return 0;
    MP_EngineLock lock;
    if (!brush().ready())
        return MP_OUTOFMEMORY;
    BrushJob job;
    job.x = x;
    job.y = y;
    job.maskWidth = maskWidth;
    job.mask = mask;
    job.target = target;
    // The stamp is clipped to the mask. At x = 100 it starts at column 412, which falls on mask
    // column 0; at x = 1800 in a mask 2000 wide it ends before column 712, so the last pixel
    // written is 1999.
    job.c0 = std::max(0, C - x);
    job.c1 = x + C <= maskWidth ? N : maskWidth - x + C;
    const int r0 = std::max(0, C - y);
    const int r1 = y + C <= maskHeight ? N : maskHeight - y + C;
    // A brush wholly outside the mask is not an error and changes nothing.
    if (job.c1 <= job.c0 || r1 <= r0)
        return 0;
    MP_PaintRunRows(stampRows, wordsFor(&job), r0, r1);
    return 0;
}

int MP_UI_SPBrushAdd(int x, int y, int maskWidth, int maskHeight, uint16_t* mask)
{
    return MP_SPStampBrush(x, y, maskWidth, maskHeight, mask, 65535);
}

int MP_UI_SPBrushErase(int x, int y, int maskWidth, int maskHeight, uint16_t* mask)
{
    return MP_SPStampBrush(x, y, maskWidth, maskHeight, mask, 0);
}

void MP_UI_CalcSPMaskPixmap(int maskWidth, int maskHeight, int x0, int y0, int x1, int y1, int destWidth,
                            int destHeight, const uint16_t* mask, ARGB32* dest, int alphaMode, float gamma)
{
    if (!mask || !dest || maskWidth <= 0 || maskHeight <= 0 || destWidth <= 0 || destHeight <= 0)
        return;
    const float g = std::clamp(gamma, 0.001f, 1.0e9f);
    ARGB32 lut[256];
    // Only the top eight bits of a mask value select the grey, so 256 entries replace a power per
    // pixel. With gamma 2, a mask value of 32768 uses entry 128 and gives grey 64: 0x40404040 with
    // alpha, 0xFF404040 opaque.
    for (int i = 0; i < 256; ++i) {
        const ARGB32 L = static_cast<ARGB32>(truncInt(std::pow(static_cast<float>(i) / 255.0f, g) * 255.0f));
        lut[i] = alphaMode != 0 ? L * 0x01010101u : 0xFF000000u + L * 0x010101u;
    }
    x0 = std::clamp(x0, 0, maskWidth);
    x1 = std::clamp(x1, 0, maskWidth);
    y0 = std::clamp(y0, 0, maskHeight);
    y1 = std::clamp(y1, 0, maskHeight);
    // The output holds destWidth x destHeight pixels: a rectangle larger than that is
    // cut, never written past the buffer.
    x1 = std::min(x1, x0 + destWidth);
    y1 = std::min(y1, y0 + destHeight);
    if (x1 <= x0 || y1 <= y0)
        return;
    MP_EngineLock lock;
    BrushJob job;
    job.maskWidth = maskWidth;
    job.displayMask = mask;
    job.dest = dest;
    job.x0 = x0;
    job.x1 = x1;
    job.y0 = y0;
    job.destWidth = destWidth;
    job.lut = lut;
    // The lookup table and the job live on this stack frame, which is sound because the call joins
    // its tasks before returning.
    MP_PaintRunRows(maskPixmapRows, wordsFor(&job), y0, y1);
}
