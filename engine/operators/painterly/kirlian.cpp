// Kirlian glows on the streak engine: coloured glow streaks from pixels of strong
// local contrast added over a reduced-contrast picture, the soft variant that
// replaces every pixel by the mean colour along the flow line starting at it, and
// the fluid variant that traces those lines in the turned picture with a pull
// towards the top, so that the picture runs downwards.

#include "engine/operators/painterly/mp_painterly.h"
#include "engine/operators/painterly/streak.h"

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <cstdlib>
#include <immintrin.h>

namespace {

using streak::StepLine;

// ---------------------------------------------------------------- Kirlian
struct KirlianJob {
    int width = 0;
    int height = 0;
    const uint16_t* reduced = nullptr; // colours of the streak starts
    const uint16_t* field = nullptr;
    const int16_t* vectors = nullptr;
    streak::Accumulator* acc = nullptr;
    float D = 1.0f;  // decay
    float G0 = 0.0f; // glow start
    float b = 0.0f;  // base
    float k = 0.0f;  // cohesion
    float u = 0.0f;  // unrest
    MP_RGBf c{1.0f, 1.0f, 1.0f};
    int nMax = 0;
    float K = 0.0f;
    bool fixed = true;
};

struct Ramp {
    float r, g, b;    // colour
    float sr, sg, sb; // colour step
    float i;          // intensity
};

// A streak under way: where it stands, its direction (a curved streak's velocity),
// its ramp and the steps done and to do.
struct KirlianWalker {
    int64_t px = 0, py = 0, sx = 0, sy = 0; // fixed-point straight streaks
    float fx = 0, fy = 0, dx = 0, dy = 0;   // floating-point streaks
    Ramp q{};
    int i = 0, n = 0;
    bool inside = false; // a straight streak whose every step lies inside
    bool fixed = false;  // walks in fixed point
};

// The streak of a seed, or false when the seed starts none.
bool startKirlian(const KirlianJob& j, bool straight, int x, int y, KirlianWalker& w)
{
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(j.width) + static_cast<size_t>(x)) * 3;
    const uint16_t* g = j.field + at;
    const float s = std::fabs(static_cast<float>(g[1]) / 65535.0f - 0.5f) * 2.0f - 0.005f;
    const float L = s * j.K * 5000.0f;
    if (!(L >= 1.0f))
        return false;
    const float m = std::min(L, static_cast<float>(j.nMax));
    const int n = static_cast<int>(m);
    if (n < 1)
        return false;
    const float dx = 2.0f * j.b * (static_cast<float>(g[0]) / 65535.0f - 0.5f);
    const float dy = 2.0f * j.b * (static_cast<float>(g[2]) / 65535.0f - 0.5f);
    const uint16_t* s0 = j.reduced + at;
    Ramp& q = w.q;
    q.r = static_cast<float>(s0[0]) / 65535.0f;
    q.g = static_cast<float>(s0[1]) / 65535.0f;
    q.b = static_cast<float>(s0[2]) / 65535.0f;
    q.sr = (j.c.r - q.r) / m;
    q.sg = (j.c.g - q.g) / m;
    q.sb = (j.c.b - q.b) / m;
    q.i = j.G0;
    w.i = 0;
    w.n = n;
    const int W = j.width, H = j.height;
    w.fixed = straight && j.fixed;
    if (w.fixed) {
        // Both ends inside means every step is inside, so only a streak that leaves
        // the picture tests its cells.
        w.px = static_cast<int64_t>(x) * 32767, w.py = static_cast<int64_t>(y) * 32767;
        w.sx = streak::toFixed(dx), w.sy = streak::toFixed(dy);
        const int64_t ex = streak::cellOf(w.px + n * w.sx), ey = streak::cellOf(w.py + n * w.sy);
        w.inside = ex >= 0 && ex < W && ey >= 0 && ey < H;
    } else {
        // Floating-point positions are summed step by step, and on pictures this wide
        // the sum's rounding can carry a streak well past where x + n dx lies: each
        // step tests its cell, so that no deposit lands outside the picture.
        w.fx = static_cast<float>(x), w.fy = static_cast<float>(y);
        w.dx = dx, w.dy = dy;
        w.inside = false;
    }
    return true;
}

enum class Path { StraightFixed, StraightFloat, Curved };

// Walks a streak on from where its walker stands. Each step deposits colour times
// intensity at its cell through 'sink'.add(cell, row, r, g, b), which may refuse: the
// walk then stops before that step and the walker stands at it, to be walked on
// later from there. Returns true when it stopped so, false when the streak ended.
// A straight streak's positions are (x + i dx, y + i dy); a curved one is bent by the
// random vectors (unrest) and the gradient (cohesion) at every cell it passes.
template <Path P, class Sink>
bool walkKirlian(const KirlianJob& j, KirlianWalker& w, Sink& sink)
{
    const int W = j.width, H = j.height;
    Ramp q = w.q;
    const float D = j.D;
    const int n = w.n;
    int i = w.i;
    bool paused = false;
    if constexpr (P == Path::StraightFixed) {
        int64_t px = w.px, py = w.py;
        const int64_t sx = w.sx, sy = w.sy;
        const bool inside = w.inside;
        for (; i < n; ++i) {
            const int64_t cx = streak::cellOf(px), cy = streak::cellOf(py);
            if (!inside && (cx < 0 || cx >= W || cy < 0 || cy >= H))
                break;
            if (!sink.add(static_cast<size_t>(cy) * static_cast<size_t>(W) + static_cast<size_t>(cx),
                          static_cast<int>(cy), q.r * q.i, q.g * q.i, q.b * q.i)) {
                paused = true;
                break;
            }
            px += sx;
            py += sy;
            q.i *= D;
            q.r += q.sr;
            q.g += q.sg;
            q.b += q.sb;
        }
        w.px = px, w.py = py;
    } else {
        const float fw = static_cast<float>(W), fh = static_cast<float>(H);
        const float uu = j.u / 65535.0f, kk = j.k / 65535.0f;
        float px = w.fx, py = w.fy, dx = w.dx, dy = w.dy;
        for (; i < n; ++i) {
            // The cell is trunc(position): inside while -1 < position < side.
            if (!(px > -1.0f && px < fw && py > -1.0f && py < fh))
                break;
            const int cy = static_cast<int>(py);
            const size_t cell =
                static_cast<size_t>(cy) * static_cast<size_t>(W) + static_cast<size_t>(static_cast<int>(px));
            if (!sink.add(cell, cy, q.r * q.i, q.g * q.i, q.b * q.i)) {
                paused = true;
                break;
            }
            if constexpr (P == Path::Curved) {
                const int16_t* v = j.vectors + 2 * cell;
                const uint16_t* g = j.field + 3 * cell;
                dx = dx + uu * static_cast<float>(v[0]) + kk * static_cast<float>(g[0] - 32767);
                dy = dy + uu * static_cast<float>(v[1]) + kk * static_cast<float>(g[2] - 32767);
            }
            px += dx;
            py += dy;
            q.i *= D;
            q.r += q.sr;
            q.g += q.sg;
            q.b += q.sb;
        }
        w.fx = px, w.fy = py, w.dx = dx, w.dy = dy;
    }
    w.q = q;
    w.i = i;
    return paused;
}

template <class Sink>
bool walkKirlian(const KirlianJob& j, Path path, KirlianWalker& w, Sink& sink)
{
    switch (path) {
    case Path::StraightFixed:
        return walkKirlian<Path::StraightFixed>(j, w, sink);
    case Path::StraightFloat:
        return walkKirlian<Path::StraightFloat>(j, w, sink);
    case Path::Curved:
        break;
    }
    return walkKirlian<Path::Curved>(j, w, sink);
}

inline Path pathOf(const KirlianJob& j)
{
    const bool straight = std::fabs(j.k) < 0.001f && j.u < 0.001f;
    return !straight ? Path::Curved : (j.fixed ? Path::StraightFixed : Path::StraightFloat);
}

// Deposits with atomic additions, gathered while a streak stays in one cell.
struct SharedSink {
    streak::CellRun3 run;
    bool add(size_t cell, int, float r, float g, float b)
    {
        run.add(cell, r, g, b);
        return true;
    }
};

// Deposits of a task into its zone with plain additions, gathered while a streak
// stays in one cell; a cell outside the zone is refused.
template <bool Plain>
class ZoneSink {
public:
    ZoneSink(int64_t* sums, const streak::Zone& zone) : sums_(sums), zone_(zone) {}
    ~ZoneSink() { flush(); }
    bool add(size_t cell, int row, float r, float g, float b)
    {
        if (cell != cell_) {
            flush();
            if (!zone_.has(row))
                return false;
            cell_ = cell;
        }
        r_ += static_cast<uint64_t>(fixed(r));
        g_ += static_cast<uint64_t>(fixed(g));
        b_ += static_cast<uint64_t>(fixed(b));
        return true;
    }
    void flush()
    {
        if (cell_ == kNone)
            return;
        int64_t* c = sums_ + 3 * cell_;
        streak::addOwned(c[0], static_cast<int64_t>(r_));
        streak::addOwned(c[1], static_cast<int64_t>(g_));
        streak::addOwned(c[2], static_cast<int64_t>(b_));
        cell_ = kNone;
        r_ = g_ = b_ = 0;
    }

private:
    static int64_t fixed(float v) { return Plain ? streak::plainFixed(v) : streak::Accumulator::fixed(v); }
    static constexpr size_t kNone = ~size_t{0};
    int64_t* sums_;
    streak::Zone zone_;
    size_t cell_ = kNone;
    uint64_t r_ = 0, g_ = 0, b_ = 0;
};

// How far ahead of a straight streak its cell sums are asked for: the path is known,
// so the cells arrive from memory while the steps before them are taken.
constexpr int kAheadCells = 12;

// Adds a run's three sums to a cell (the fourth lane is neither read nor written);
// returns an empty run.
template <bool Shared>
__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw"))) inline __m256i addRun(int64_t* cell, __m256i run)
{
    if constexpr (Shared) {
        alignas(32) int64_t v[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(v), run);
        for (int k = 0; k < 3; ++k)
            std::atomic_ref<int64_t>(cell[k]).fetch_add(v[k], std::memory_order_relaxed);
    } else {
        _mm256_mask_storeu_epi64(cell, 0x7, _mm256_add_epi64(_mm256_maskz_loadu_epi64(0x7, cell), run));
    }
    return _mm256_setzero_si256();
}

// The straight fixed-point walk with plain deposits, the three channels of a step in
// one vector register: one multiply by the intensity, one by 2^32, one conversion and
// one addition to the cell's run. Each lane takes the scalar walk's operations in its
// order, so the sums are the same to the last bit. Inside a task's zone (Shared ==
// false) the runs are added plainly and the walk stops at the zone's edge (returning
// true); walked on (Shared), every run is added atomically.
template <bool Shared>
__attribute__((target("avx512f,avx512dq,avx512vl,avx512bw"))) bool
walkWide(const KirlianJob& j, KirlianWalker& w, int64_t* sums, const streak::Zone& zone)
{
    constexpr size_t kNone = ~size_t{0};
    const int64_t W = j.width, H = j.height;
    int64_t px = w.px, py = w.py;
    const int64_t sx = w.sx, sy = w.sy;
    const bool inside = w.inside;
    __m128 col = _mm_setr_ps(w.q.r, w.q.g, w.q.b, 0.0f);
    const __m128 step = _mm_setr_ps(w.q.sr, w.q.sg, w.q.sb, 0.0f);
    __m128 intensity = _mm_set1_ps(w.q.i);
    const __m128 D = _mm_set1_ps(j.D);
    const __m128 scale = _mm_set1_ps(4294967296.0f);
    __m256i run = _mm256_setzero_si256();
    size_t cell = kNone;
    const int n = w.n;
    int i = w.i;
    bool paused = false;
    const int64_t speed = std::max(std::abs(sx), std::abs(sy));
    const int64_t ahead = speed > 0 ? std::min<int64_t>(n, int64_t{kAheadCells} * 32768 / speed + 1) : 0;
    const int64_t ax = ahead * sx, ay = ahead * sy;
    for (; i < n; ++i) {
        const int64_t cx = streak::cellOf(px), cy = streak::cellOf(py);
        if (!inside && (cx < 0 || cx >= W || cy < 0 || cy >= H))
            break;
        const size_t c = static_cast<size_t>(cy * W + cx);
        if (c != cell) {
            const int64_t fx = streak::cellOf(px + ax), fy = streak::cellOf(py + ay);
            if (fx >= 0 && fx < W && fy >= 0 && fy < H)
                __builtin_prefetch(sums + 3 * (fy * W + fx), 1);
            if (cell != kNone)
                run = addRun<Shared>(sums + 3 * cell, run);
            if (!Shared && !zone.has(static_cast<int>(cy))) {
                cell = kNone;
                paused = true;
                break;
            }
            cell = c;
        }
        run = _mm256_add_epi64(run, _mm256_cvttps_epi64(_mm_mul_ps(_mm_mul_ps(col, intensity), scale)));
        px += sx;
        py += sy;
        intensity = _mm_mul_ps(intensity, D);
        col = _mm_add_ps(col, step);
    }
    if (cell != kNone)
        addRun<Shared>(sums + 3 * cell, run);
    alignas(16) float c4[4];
    _mm_store_ps(c4, col);
    w.q.r = c4[0], w.q.g = c4[1], w.q.b = c4[2];
    w.q.i = _mm_cvtss_f32(intensity);
    w.px = px, w.py = py;
    w.i = i;
    return paused;
}

template <bool Plain>
int traceZone(const KirlianJob& j, Path path, streak::SeedCursor& seeds, const streak::Zone& zone,
              KirlianWalker* list)
{
    int64_t* sums = const_cast<int64_t*>(j.acc->sums());
    ZoneSink<Plain> sink(sums, zone);
    KirlianWalker w;
    int X, Y, listed = 0;
    if (Plain && path == Path::StraightFixed && streak::g_StreakWideSteps && MP_CpuHasAVX512()) {
        while (seeds.next(X, Y))
            if (startKirlian(j, true, X, Y, w) && walkWide<false>(j, w, sums, zone))
                list[listed++] = w;
        return listed;
    }
    while (seeds.next(X, Y))
        if (startKirlian(j, path != Path::Curved, X, Y, w) && walkKirlian(j, path, w, sink))
            list[listed++] = w;
    return listed;
}

// A task's block of seed rows, every column: deposits inside its zone with plain
// additions, the streaks that leave it listed for the walk-on.
void MP_calcKirlianStreakRows(TaskFuncParams t)
{
    streak::StripeJob& sj = streak::stripeJobOf(t);
    const KirlianJob& j = *static_cast<const KirlianJob*>(sj.trace);
    const Path path = pathOf(j);
    streak::SeedCursor seeds(t, 1, j.width, streak::kSeedTile);
    if (!sj.lists) {
        SharedSink sink{streak::CellRun3(*j.acc)};
        KirlianWalker w;
        int X, Y;
        while (seeds.next(X, Y))
            if (startKirlian(j, path != Path::Curved, X, Y, w))
                walkKirlian(j, path, w, sink);
        return;
    }
    const int task = static_cast<int>(t.w[MP_TW_SPARE0]);
    const streak::Zone zone(t, true);
    KirlianWalker* list = streak::listOf<KirlianWalker>(sj, task);
    sj.counts[static_cast<size_t>(task)] =
        sj.plain ? traceZone<true>(j, path, seeds, zone, list) : traceZone<false>(j, path, seeds, zone, list);
}

// The listed streaks [word 2, word 3) of the wave, walked on with atomic additions.
// In rounds: the walkers [word 2, word 3) of one stripe, walked on inside it with
// plain additions; those that leave it are listed again.
template <bool Plain>
int walkOnZone(const KirlianJob& j, Path path, const TaskFuncParams& t, const streak::StripeJob& sj)
{
    const KirlianWalker* walking = static_cast<const KirlianWalker*>(sj.walking);
    KirlianWalker* leaving = static_cast<KirlianWalker*>(sj.leaving) + t.w[MP_TW_BEGIN];
    const streak::Zone zone(t, true);
    int64_t* sums = const_cast<int64_t*>(j.acc->sums());
    int listed = 0;
    const bool wide = Plain && path == Path::StraightFixed && streak::g_StreakWideSteps && MP_CpuHasAVX512();
    ZoneSink<Plain> sink(sums, zone);
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k) {
        KirlianWalker w = walking[k];
        if (wide ? walkWide<false>(j, w, sums, zone) : walkKirlian(j, path, w, sink))
            leaving[listed++] = w;
    }
    return listed;
}

// The row a listed walker stands at.
int rowOfWalker(const void* walker)
{
    const auto& w = *static_cast<const KirlianWalker*>(walker);
    if (w.fixed)
        return static_cast<int>(std::clamp<int64_t>(streak::cellOf(w.py), -1, INT32_MAX));
    // The cell row is trunc(position) (a row outside the picture ends the walk).
    return w.fy > -1.0f ? static_cast<int>(std::min(w.fy, 2.0e9f)) : -1;
}

void MP_calcKirlianWalkOnRows(TaskFuncParams t)
{
    streak::StripeJob& sj = streak::stripeJobOf(t);
    const KirlianJob& j = *static_cast<const KirlianJob*>(sj.trace);
    const Path path = pathOf(j);
    if (sj.walking) {
        const int task = static_cast<int>(t.w[MP_TW_SPARE0]);
        sj.counts[static_cast<size_t>(task)] = sj.plain ? walkOnZone<true>(j, path, t, sj) : walkOnZone<false>(j, path, t, sj);
        return;
    }
    KirlianWalker* list = static_cast<KirlianWalker*>(sj.lists);
    if (sj.plain && path == Path::StraightFixed && streak::g_StreakWideSteps && MP_CpuHasAVX512()) {
        int64_t* sums = const_cast<int64_t*>(j.acc->sums());
        const streak::Zone none(t, false);
        for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k)
            walkWide<true>(j, list[k], sums, none);
        return;
    }
    SharedSink sink{streak::CellRun3(*j.acc)};
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k)
        walkKirlian(j, path, list[k], sink);
}

// The merge: e = min(1, a + o q / 65535) per channel, a the normalised glow and q
// the reduced copy.
struct KirlianMergeOp {
    struct Row {};
    Row row(int) const { return {}; }
    const float* glow = nullptr;
    const uint16_t* reduced = nullptr;
    int width = 0;
    float o = 1.0f;
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {std::min(1.0f, glow[i] + o * static_cast<float>(reduced[i]) / 65535.0f),
                std::min(1.0f, glow[i + 1] + o * static_cast<float>(reduced[i + 1]) / 65535.0f),
                std::min(1.0f, glow[i + 2] + o * static_cast<float>(reduced[i + 2]) / 65535.0f)};
    }
};

// ---------------------------------------------------------------- flow lines
struct FlowJob {
    int width = 0; // of the traced picture
    int height = 0;
    int unturnedWidth = 0;
    int unturnedHeight = 0;
    const uint16_t* picture = nullptr; // colours along the line
    const uint16_t* field = nullptr;
    float* means = nullptr;
    MP_Params* params = nullptr;
    float k = 0.0f;
    int Ls = 1;
    bool geometry = false;
    bool fixed = true;
    bool turned = false; // the fluid variant: turned picture, pull towards the top
};

inline int stepsOf(const FlowJob& j, int ux, int uy)
{
    float g = 1.0f;
    if (j.geometry)
        g = MP_calcGeometryMethodOpacity(ux, uy, j.unturnedWidth, j.unturnedHeight, 4, j.params);
    const int n = streak::truncBounded(static_cast<float>(j.Ls) * g);
    return n < 1 ? 1 : n;
}

// Mean colour along the line from (x + 0.5, y + 0.5) of the traced picture.
template <bool Fixed, bool Turned>
void flowLine(const FlowJob& j, int x, int y, int n)
{
    const int w = j.width, h = j.height;
    uint64_t sr = 0, sg = 0, sb = 0;
    int count = 0;
    if constexpr (Fixed) {
        int64_t px = streak::toFixed(static_cast<float>(x) + 0.5f), py = streak::toFixed(static_cast<float>(y) + 0.5f);
        int64_t vx = 0, vy = 0;
        for (int i = 0; i < n; ++i) {
            const int64_t cx = streak::cellOf(px), cy = streak::cellOf(py);
            if (cx < 0 || cx >= w || cy < 0 || cy >= h)
                break;
            const size_t at = (static_cast<size_t>(cy) * static_cast<size_t>(w) + static_cast<size_t>(cx)) * 3;
            const uint16_t* s = j.picture + at;
            sr += s[0];
            sg += s[1];
            sb += s[2];
            ++count;
            const uint16_t* g = j.field + at;
            if constexpr (Turned) {
                vx += static_cast<int64_t>(g[2]) - 32767;
                vy += static_cast<int64_t>(g[0]) - 32767;
            } else {
                vx += static_cast<int64_t>(g[0]) - 32767;
                vy += static_cast<int64_t>(g[2]) - 32767;
            }
            px += vx;
            py += vy;
        }
    } else {
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float kk = j.k / 65535.0f, kk2 = 2.0f * j.k / 65535.0f;
        float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float vx = 0.0f, vy = 0.0f;
        for (int i = 0; i < n; ++i) {
            if (!(px > -1.0f && px < fw && py > -1.0f && py < fh))
                break;
            const size_t at = (static_cast<size_t>(static_cast<int>(py)) * static_cast<size_t>(w) +
                               static_cast<size_t>(static_cast<int>(px))) *
                              3;
            const uint16_t* s = j.picture + at;
            sr += s[0];
            sg += s[1];
            sb += s[2];
            ++count;
            const uint16_t* g = j.field + at;
            if constexpr (Turned) {
                vx += kk * static_cast<float>(g[2] - 32767) - 0.15f;
                vy += kk2 * static_cast<float>(g[0] - 32767);
            } else {
                vx += kk * static_cast<float>(g[0] - 32767);
                vy += kk * static_cast<float>(g[2] - 32767);
            }
            px += vx;
            py += vy;
        }
    }
    // The seed's own cell is always inside, so count is at least 1.
    const float inv = 1.0f / static_cast<float>(count > 0 ? count : 1);
    float* m = j.means + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    m[0] = static_cast<float>(sr) * inv;
    m[1] = static_cast<float>(sg) * inv;
    m[2] = static_cast<float>(sb) * inv;
}

template <bool Turned>
void flowStreakRows(TaskFuncParams t)
{
    const FlowJob& j = streak::tracingJob<FlowJob>(t);
    for (int y = static_cast<int>(t.w[MP_TW_BEGIN]); y < static_cast<int>(t.w[MP_TW_END]); ++y)
        for (int x = static_cast<int>(t.w[MP_TW_SLICE]); x < j.width; x += static_cast<int>(t.w[MP_TW_SLICES])) {
            // In the turned picture the seed (x, y) is the unturned pixel (y, x).
            const int n = Turned ? stepsOf(j, y, x) : stepsOf(j, x, y);
            if (j.fixed)
                flowLine<true, Turned>(j, x, y, n);
            else
                flowLine<false, Turned>(j, x, y, n);
        }
}

// The flow merge: the mean colour blended over the source by method and opacity (the
// geometry shortens the lines instead of weighting the merge).
struct MeanMergeOp {
    struct Row {};
    Row row(int) const { return {}; }
    const float* means = nullptr;
    int width = 0;
    int height = 0;
    bool turned = false;
    MP_RGBf effect(const Row&, int x, int y, const uint16_t*) const
    {
        const size_t i = turned ? static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y)
                                : static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        const float* m = means + 3 * i;
        return {m[0] / 65535.0f, m[1] / 65535.0f, m[2] / 65535.0f};
    }
};

void MP_calcSoftKirlianStreakRows(TaskFuncParams t) { flowStreakRows<false>(t); }
void MP_calcFluidKirlianStreakRows(TaskFuncParams t) { flowStreakRows<true>(t); }

// The merge workers.
void MP_calcKirlianRows(TaskFuncParams t) { mpf::plainRows<KirlianMergeOp>(t); }
void MP_calcKirlianLayerRows(TaskFuncParams t) { mpf::layerRows<KirlianMergeOp>(t); }
void MP_calcSoftKirlianLayerRows(TaskFuncParams t) { mpf::layerRows<MeanMergeOp>(t); }
void MP_calcFluidKirlianLayerRows(TaskFuncParams t) { mpf::layerRows<MeanMergeOp>(t); }

void runMerge(MP_TaskFunc worker, const void* op, int width, int height, const uint16_t* source,
              uint16_t* destination, MP_Params* params, const mpf::Layer& layer)
{
    mpf::FrameJob job;
    job.width = width;
    job.height = height;
    job.src = source;
    job.base = source;
    job.out = destination;
    job.params = params;
    job.layer = layer;
    job.op = op;
    mpf::runPrePass(worker, job, 0, mpf::Ending::Whole);
}

// The soft and the fluid Kirlian share everything but the turning.
MP_Result runFlow(bool fluid, int w, int h, const uint16_t* source, uint16_t* destination, MP_Params* params)
{
    MP_EngineLock lock;
    if (w <= 0 || h <= 0 || !source || !destination)
        return MP_SUCCESS;
    const int r = streak::gradientRadius(*params);
    const int S = streak::smoothingRadius(*params, params->p[0][0]);
    const float psf = params->previewscalingfactor > 0.0f ? params->previewscalingfactor : 0.0f;
    int Ls = streak::truncBounded(std::sqrt(psf) * params->p[1][0] * 100.0f);
    Ls = Ls < 1 ? 1 : Ls;
    const float k = (params->p[2][0] - 0.5f) * 2.0f;
    const size_t pixels = streak::pixelsOf(w, h);
    const bool fixed = streak::fixedPoint(w, h);
    streak::StepClock clock;

    auto* plane = static_cast<float*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(pixels) * 4));
    if (!plane)
        return MP_OUTOFMEMORY;
    streak::Buffer<uint16_t> field = streak::allocate<uint16_t>(pixels * 3);
    if (!field)
        return MP_OUTOFMEMORY;
    if (MP_calcGeometryPrepare(w, h, 4, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    const mpf::Layer layer = mpf::readLayer(*params, 3, 4);
    streak::fillLuminancePlane(w, h, source, plane, *params);
    MP_calcStreakGradientTables(r);
    clock.line(StepLine::CreateTables);

    clock.restart();
    streak::makeGradientField(w, h, source, plane, field.get(), r, params);
    clock.line(StepLine::CreateGradient);
    streak::smoothGradientField(S, w, h, field.get());
    clock.line(StepLine::SmoothGradient);

    // The fluid variant traces the turned picture. The caller's source is never
    // turned where it lies: the turned copy is a buffer of its own, so a failure at any
    // point leaves the source as it came in.
    streak::Buffer<uint16_t> turned;
    if (fluid) {
        turned = streak::allocate<uint16_t>(pixels * 3);
        if (!turned)
            return MP_OUTOFMEMORY;
        if (fixed)
            streak::prescaleGradient(field.get(), w, h, 2.0f * k, k, 0.15f);
        streak::turnInPlace48(field.get(), turned.get(), w, h);
        streak::transpose48(source, turned.get(), w, h);
    } else if (fixed) {
        streak::prescaleGradient(field.get(), w, h, k, k);
    }
    streak::Buffer<float> means = streak::allocate<float>(pixels * 3);
    if (!means)
        return MP_OUTOFMEMORY;
    streak::clearBuffer(means.get(), pixels * 3 * sizeof(float));

    FlowJob job;
    job.width = fluid ? h : w;
    job.height = fluid ? w : h;
    job.unturnedWidth = w;
    job.unturnedHeight = h;
    job.picture = fluid ? turned.get() : source;
    job.field = field.get();
    job.means = means.get();
    job.params = params;
    job.k = k;
    job.Ls = Ls;
    job.geometry = params->geometry_needed != 0;
    job.fixed = fixed;
    job.turned = fluid;
    if (fluid)
        streak::runTracing(&MP_calcFluidKirlianStreakRows, &job, params, h, w, 32);
    else
        streak::runTracing(&MP_calcSoftKirlianStreakRows, &job, params, w, h, 8);
    if (fluid) {
        field.reset();
        turned.reset();
    }
    clock.line(StepLine::CalcStreaks);

    MeanMergeOp op;
    op.means = means.get();
    op.width = w;
    op.height = h;
    op.turned = fluid;
    mpf::Layer merge = layer;
    merge.geometry = false; // the geometry has shortened the lines
    runMerge(fluid ? &MP_calcFluidKirlianLayerRows : &MP_calcSoftKirlianLayerRows, &op, w, h, source, destination,
             params, merge);
    clock.line(StepLine::Merge);
    return MP_SUCCESS;
}

} // namespace

MP_Result MP_calcPixelKirlian(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                              MP_Params* params)
{
    MP_EngineLock lock;
    const int w = width, h = height;
    if (w <= 0 || h <= 0 || !source || !destination)
        return MP_SUCCESS;
    const MP_Params& p = *params;
    const float psf = p.previewscalingfactor;
    const int r = streak::gradientRadius(p);
    const int S = streak::smoothingRadius(p, p.p[0][0]);
    KirlianJob job;
    job.width = w;
    job.height = h;
    job.D = streak::decay(p.p[1][0], psf);
    job.G0 = streak::glowStart(p.p[2][0], psf);
    const float T = p.p[2][0] * p.p[2][0] * 12.0f * (psf + 1.0f) + 0.25f;
    const float o = p.p[3][0];
    job.b = (1.0f - p.p[4][0]) * 2.0f - 1.0f;
    job.k = -MP_signf(job.b) * (p.p[5][0] * 2.0f - 1.0f) * 0.02f;
    job.u = p.p[6][0] * 0.02f;
    job.c = streak::unitColour(p.p[7][2], p.p[7][3], p.p[7][4]);
    job.fixed = streak::fixedPoint(w, h);
    const size_t pixels = streak::pixelsOf(w, h);
    streak::StepClock clock;

    streak::Buffer<uint16_t> reduced = streak::allocate<uint16_t>(pixels * 3);
    if (!reduced)
        return MP_OUTOFMEMORY;
    if (streak::reduceLocalContrast(w, h, source, reduced.get(), p) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    clock.line(StepLine::ReduceLocalContrast);

    auto* plane = static_cast<float*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(pixels) * 4));
    if (!plane)
        return MP_OUTOFMEMORY;
    streak::Buffer<uint16_t> field = streak::allocate<uint16_t>(pixels * 3);
    if (!field)
        return MP_OUTOFMEMORY;
    streak::Accumulator acc;
    if (!acc.allocate(pixels, 3))
        return MP_OUTOFMEMORY;
    if (MP_calcGeometryPrepare(w, h, 9, params) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    const mpf::Layer layer = mpf::readLayer(*params, 8, 9);
    streak::fillLuminancePlane(w, h, reduced.get(), plane, p);
    MP_calcStreakGradientTables(r);
    clock.line(StepLine::CreateTables);

    streak::makeGradientField(w, h, reduced.get(), plane, field.get(), r, params);
    clock.line(StepLine::CreateGradient);
    streak::smoothGradientField(S, w, h, field.get());
    clock.line(StepLine::SmoothGradient);

    // The luminance plane is done with; the vectors may take its memory.
    auto* vectors = static_cast<int16_t*>(MP_UI_GetTempBuffer(static_cast<uint64_t>(pixels) * 4));
    if (!vectors)
        return MP_OUTOFMEMORY;
    streak::fillRandomVectors(vectors, w, h);
    clock.line(StepLine::CreateRandomField);

    job.nMax = streak::maxSteps(job.G0, job.D, 5000);
    job.K = std::sqrt(std::sqrt(static_cast<float>(w) * static_cast<float>(h))) * 0.5f;
    job.reduced = reduced.get();
    job.field = field.get();
    job.vectors = vectors;
    job.acc = &acc;
    {
        // The tasks' lists of streaks that leave their zones; without them every
        // deposit is an atomic addition.
        streak::StripeJob sj;
        sj.trace = &job;
        // Two stripes per thread: the glow streaks of a photograph are spread over
        // its rows unevenly (about twice as many steps in the heaviest stripe of a
        // wave as in the mean one), and the longer walk-on costs less than the wait.
        // (Four gain nothing more and need twice the lists.)
        constexpr int perTask = 2;
        streak::Buffer<KirlianWalker> lists =
            streak::allocateLists<KirlianWalker>(streak::listCapacity(w, h, 1, perTask), sj.capacity, perTask);
        sj.lists = lists.get();
        sj.walkerBytes = sizeof(KirlianWalker);
        // The walk-on goes in rounds, stripe by stripe without atomic additions, when
        // a second set of lists can be had.
        size_t spareCapacity = 0;
        streak::Buffer<KirlianWalker> spare =
            lists ? streak::allocateLists<KirlianWalker>(sj.capacity, spareCapacity, perTask)
                  : streak::Buffer<KirlianWalker>();
        if (spare) {
            sj.spare = spare.get();
            sj.rowOf = &rowOfWalker;
        }
        const float colour[3] = {job.c.r, job.c.g, job.c.b};
        sj.plain = streak::plainDeposits(job.D, job.G0, job.nMax, colour, 3);
        streak::runStripes(&MP_calcKirlianStreakRows, &MP_calcKirlianWalkOnRows, sj, params, w, h, 1, perTask);
    }
    field.reset();
    clock.line(StepLine::CalcStreaks);

    float* glow = acc.toFloat();
    const float q = streak::normaliseGlow(glow, pixels * 3, T);
    clock.line(StepLine::NormalizeGlow, q);

    KirlianMergeOp op;
    op.glow = glow;
    op.reduced = reduced.get();
    op.width = w;
    op.o = o;
    runMerge(layer.layered() ? &MP_calcKirlianLayerRows : &MP_calcKirlianRows, &op, w, h, source, destination, params,
             layer);
    clock.line(StepLine::Merge);
    return MP_SUCCESS;
}

MP_Result MP_calcPixelSoftKirlian(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                  MP_Params* params)
{
    return runFlow(false, width, height, source, destination, params);
}

MP_Result MP_calcPixelFluidKirlian(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                                   MP_Params* params)
{
    return runFlow(true, width, height, source, destination, params);
}
