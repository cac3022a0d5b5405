// Fire and smoke: streaks that rise from the contrast edges of a contrast-reduced
// copy of the picture. Fire deposits a colour ramp from the picture's colour to the
// flame colour with decaying intensity, normalises the glow, adds it and adds it again
// widely blurred as an aura. Smoke deposits a density that grows along its streaks,
// which a swirl field of sines and cosines stirs; the blurred density mixes the
// picture with the smoke colour.
//
// Both trace in the turned (transposed) layout, so that a streak that rises in the
// picture runs along a memory row. The caller's source is never turned: the tracers
// read a turned copy, and the merges read the source as it came.

#include "engine/operators/painterly/firesmoke.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <vector>

namespace firesmoke {

bool g_FireWideSteps = true;
WalkFloor g_FireFloor = WalkFloor::None;
WalkFloor g_SmokeFloor = WalkFloor::None;

namespace {

constexpr float kInv = mpf::kInv65535;

// A slider value that is not a number acts as 0.
inline float row0(const MP_Params& p, int row) { return p.p[row][0] == p.p[row][0] ? p.p[row][0] : 0.0f; }

} // namespace

FireValues fireValues(const MP_Params& p)
{
    FireValues v;
    const float psf = p.previewscalingfactor;
    v.S = streak::smoothingRadius(p, row0(p, 0));
    v.D = streak::decay(row0(p, 1), psf);
    v.G0 = streak::glowStart(row0(p, 2), psf);
    v.T = (psf + 1.0f) * (row0(p, 2) * row0(p, 2) * 10.0f) + 0.25f;
    v.aura = row0(p, 3);
    v.wind = (row0(p, 4) * 2.0f - 1.0f) * 1.5f;
    v.k = (row0(p, 5) + 0.1f) * 0.1f;
    const MP_RGBf c = streak::unitColour(p.p[7][2], p.p[7][3], p.p[7][4]);
    v.c[0] = c.r, v.c[1] = c.g, v.c[2] = c.b;
    return v;
}

SmokeValues smokeValues(const MP_Params& p)
{
    SmokeValues v;
    const float psf = p.previewscalingfactor;
    v.S = streak::smoothingRadius(p, row0(p, 0));
    v.D = streak::decay(0.5f, psf);
    const float d = 1.2f * row0(p, 2);
    v.G0 = streak::glowStart(d * d, psf);
    v.wind = (row0(p, 3) * 2.0f - 1.0f) * 1.5f;
    v.k = (row0(p, 4) + 0.1f) * 0.2f;
    v.ws = row0(p, 5) + 0.1f;
    const float reseeds = row0(p, 6) * 100.0f + 9.0f;
    v.V = !(reseeds > 0.0f) ? 0 : (reseeds > 1.0e6f ? 1000000 : static_cast<int>(reseeds));
    for (int i = 0; i < 3; ++i)
        v.c[i] = p.p[7][2 + i];
    return v;
}

// ---------------------------------------------------------------- swirl field
namespace {

struct SwirlJob {
    float* field;
    const uint16_t* gradient;
    int w, h;
    float k, ws;
    const float* table; // six floats per entry, or null
    float f[6];
};

inline void swirlTerms(const SwirlJob& s, int x, int y, float& t2, float& t3)
{
    const int p = x + y;
    const int d = x - y + s.h;
    float A, B, C, D, E, F;
    if (s.table) {
        const float* tp = s.table + 6 * p;
        const float* td = s.table + 6 * d;
        A = tp[0], E = tp[4], F = tp[5];
        B = td[1], C = td[2], D = td[3];
    } else {
        A = -std::sin(static_cast<float>(p) * s.f[0]);
        B = std::cos(static_cast<float>(d) * s.f[1]);
        C = std::sin(static_cast<float>(d) * s.f[2]);
        D = std::cos(static_cast<float>(d) * s.f[3]);
        E = std::sin(static_cast<float>(p) * s.f[4]);
        F = std::cos(static_cast<float>(p) * s.f[5]);
    }
    t2 = (A + B + C) * 0.333f * s.ws * 1.4f;
    t3 = ((E + D + F) * 0.333f - 0.2f) * s.ws * 1.4f;
}

// Turned rows [begin, end) (unturned columns), in blocks of 16 columns so that the
// unturned gradient is read along its rows.
void MP_calcSmokeSwirlRows(TaskFuncParams t)
{
    const SwirlJob& s = *static_cast<const SwirlJob*>(mpf::jobOf(t).op);
    const int x1 = static_cast<int>(t.w[MP_TW_END]);
    for (int x0 = static_cast<int>(t.w[MP_TW_BEGIN]); x0 < x1; x0 += 16) {
        const int xe = std::min(x1, x0 + 16);
        for (int y = 0; y < s.h; ++y) {
            const uint16_t* g = s.gradient + (static_cast<size_t>(y) * s.w + x0) * 3;
            for (int x = x0; x < xe; ++x, g += 3) {
                float* F = s.field + (static_cast<size_t>(x) * s.h + y) * 4;
                F[0] = s.k * (static_cast<float>(g[0]) * kInv - 0.5f);
                F[1] = s.k * (static_cast<float>(g[2]) * kInv - 0.5f);
                swirlTerms(s, x, y, F[2], F[3]);
            }
        }
    }
}

} // namespace

void makeSwirlField(float* field, const uint16_t* gradient, int w, int h, float k, float ws, int V, bool table)
{
    SwirlJob s{field, gradient, w, h, k, ws, nullptr, {}};
    const float phi = 1.0f / static_cast<float>(w + h) * 3.1415927f * ws;
    MP_UI_SetRandomSeed(0x12345678);
    for (int i = 0; i < V; ++i) {
        const int a = MP_Random();
        const int b = MP_Random();
        MP_UI_SetRandomSeed(((a & 0x7fff) << 16) + (b & 0x7fff));
    }
    static const float kMul[6] = {5.71f, 3.64f, 9.43f, 9.93f, 5.37f, 21.43f};
    for (int i = 0; i < 6; ++i) {
        const int q = MP_Random() % 32767;
        s.f[i] = (static_cast<float>(q) / 32767.0f + 1.5f) * kMul[i] * phi;
    }
    const size_t entries = static_cast<size_t>(w) + static_cast<size_t>(h);
    float* tab = table ? static_cast<float*>(std::malloc(entries * 6 * sizeof(float))) : nullptr;
    if (tab) {
        for (size_t j = 0; j < entries; ++j) {
            const float fj = static_cast<float>(j);
            float* e = tab + 6 * j;
            e[0] = -std::sin(fj * s.f[0]);
            e[1] = std::cos(fj * s.f[1]);
            e[2] = std::sin(fj * s.f[2]);
            e[3] = std::cos(fj * s.f[3]);
            e[4] = std::sin(fj * s.f[4]);
            e[5] = std::cos(fj * s.f[5]);
        }
    }
    s.table = tab;
    mpf::FrameJob job;
    job.width = h; // rows of the pass: the unturned columns
    job.height = w;
    job.op = &s;
    mpf::runPrePass(MP_calcSmokeSwirlRows, job, 0, mpf::Ending::Whole);
    std::free(tab);
}

// ---------------------------------------------------------------- tracers
namespace {

using streak::addOwned;
using streak::plainDeposits;
using streak::plainFixed;

inline int64_t* sumsOf(const streak::Accumulator& acc) { return const_cast<int64_t*>(acc.sums()); }

// The streak of a seed, or false when the seed starts none.
inline bool startFire(const FireTrace& f, int X, int Y, FireWalker& w)
{
    const size_t seed = static_cast<size_t>(Y) * f.W + X;
    const uint16_t* gs = f.grad + 3 * seed;
    const float s = std::fabs(static_cast<float>(gs[1]) * kInv - 0.5f) * 2.0f - 0.005f;
    float L = s * f.K * static_cast<float>(f.H);
    if (f.params && f.params->geometry_needed)
        L = L * MP_calcGeometryMethodOpacity(Y, X, f.H, f.W, 9, f.params);
    if (!(L >= 1.0f))
        return false;
    const float m = std::min(L, static_cast<float>(f.nmax));
    w.n = static_cast<int>(m);
    w.i = 0;
    const uint16_t* sp = f.src + 3 * seed;
    for (int c = 0; c < 3; ++c) {
        w.col[c] = static_cast<float>(sp[c]) * kInv;
        w.step[c] = (f.c[c] - w.col[c]) / m;
    }
    w.g = f.G0;
    const float vy0 = static_cast<float>(gs[0]) * kInv - 0.5f + f.wind;
    if (f.fixed) {
        // Positions and velocities in units of 1/32767 pixel; the cell is the
        // position shifted right by 15 (so position 100.0 falls in cell 99).
        w.px = static_cast<int64_t>(X) * 32767, w.py = static_cast<int64_t>(Y) * 32767;
        w.vx = streak::toFixed(-0.8f), w.vy = streak::toFixed(vy0);
    } else {
        w.fx = static_cast<float>(X), w.fy = static_cast<float>(Y);
        w.fvx = -0.8f, w.fvy = vy0;
    }
    return w.n > 0;
}

enum class Walk { Going, Ended, Paused };

// One fixed-point step of a walker, as walkFire takes it, and a request for the cells
// of the next step: a task steps several streaks in turns, so that the cells one
// asks for arrive while the others step.
template <class Deposit>
inline Walk stepFireFixed(const FireTrace& f, FireWalker& w, const int64_t* sums, Deposit deposit)
{
    const int64_t cx = streak::cellOf(w.px), cy = streak::cellOf(w.py);
    if (cx < 0 || cx >= f.W || cy < 0 || cy >= f.H)
        return Walk::Ended;
    const size_t cell = static_cast<size_t>(cy) * f.W + static_cast<size_t>(cx);
    if (!deposit(static_cast<int>(cx), static_cast<int>(cy), cell, w.col[0] * w.g, w.col[1] * w.g, w.col[2] * w.g))
        return Walk::Paused;
    const uint16_t* q = f.grad + 3 * cell;
    w.vy += static_cast<int>(q[0]) - 32767;
    w.vx += static_cast<int>(q[2]) - 32767;
    w.px += w.vx;
    w.py += w.vy;
    w.g *= f.D;
    for (int c = 0; c < 3; ++c)
        w.col[c] += w.step[c];
    const int64_t nx = streak::cellOf(w.px), ny = streak::cellOf(w.py);
    if (nx >= 0 && nx < f.W && ny >= 0 && ny < f.H) {
        const size_t next = static_cast<size_t>(ny) * f.W + static_cast<size_t>(nx);
        __builtin_prefetch(f.grad + 3 * next);
        __builtin_prefetch(sums + 3 * next, 1);
    }
    return ++w.i < w.n ? Walk::Going : Walk::Ended;
}

// Walks a streak on from where its walker stands. Each step deposits colour times
// intensity at its cell through 'deposit'(cx, cy, cell, r, g, b), which may refuse:
// the walk then stops before that step and the walker stands at it, to be walked on
// later from there. Returns true when it stopped so, false when the streak ended.
template <class Deposit>
bool walkFire(const FireTrace& f, FireWalker& w, Deposit deposit)
{
    // The walker's state is kept in locals while it walks (stored back when it stops)
    // so that the step's chain of dependent loads does not pass through memory.
    float g = w.g, col[3] = {w.col[0], w.col[1], w.col[2]};
    const float step[3] = {w.step[0], w.step[1], w.step[2]};
    const float D = f.D;
    const int n = w.n;
    int i = w.i;
    bool paused = false;
    if (f.fixed) {
        int64_t px = w.px, py = w.py, vx = w.vx, vy = w.vy;
        for (; i < n; ++i) {
            const int64_t cx = streak::cellOf(px), cy = streak::cellOf(py);
            if (cx < 0 || cx >= f.W || cy < 0 || cy >= f.H)
                break;
            const size_t cell = static_cast<size_t>(cy) * f.W + static_cast<size_t>(cx);
            if (!deposit(static_cast<int>(cx), static_cast<int>(cy), cell, col[0] * g, col[1] * g, col[2] * g)) {
                paused = true;
                break;
            }
            const uint16_t* q = f.grad + 3 * cell;
            vy += static_cast<int>(q[0]) - 32767;
            vx += static_cast<int>(q[2]) - 32767;
            px += vx;
            py += vy;
            g *= D;
            for (int c = 0; c < 3; ++c)
                col[c] += step[c];
        }
        w.px = px, w.py = py, w.vx = vx, w.vy = vy;
    } else {
        const float kk = f.k / 65535.0f;
        const float W = static_cast<float>(f.W), H = static_cast<float>(f.H);
        float px = w.fx, py = w.fy, vx = w.fvx, vy = w.fvy;
        for (; i < n; ++i) {
            // The cell is trunc(position): inside while -1 < position < side.
            if (!(px > -1.0f && px < W && py > -1.0f && py < H))
                break;
            const int cx = static_cast<int>(px), cy = static_cast<int>(py);
            const size_t cell = static_cast<size_t>(cy) * f.W + static_cast<size_t>(cx);
            if (!deposit(cx, cy, cell, col[0] * g, col[1] * g, col[2] * g)) {
                paused = true;
                break;
            }
            const uint16_t* q = f.grad + 3 * cell;
            vy += kk * static_cast<float>(static_cast<int>(q[0]) - 32767);
            vx += kk * static_cast<float>(static_cast<int>(q[2]) - 32767);
            px += vx;
            py += vy;
            g *= D;
            for (int c = 0; c < 3; ++c)
                col[c] += step[c];
        }
        w.fx = px, w.fy = py, w.fvx = vx, w.fvy = vy;
    }
    w.g = g, w.i = i;
    for (int c = 0; c < 3; ++c)
        w.col[c] = col[c];
    return paused;
}

} // namespace

void traceFireSeed(const FireTrace& f, int X, int Y)
{
    FireWalker w;
    if (startFire(f, X, Y, w))
        walkFire(f, w, [&](int, int, size_t cell, float r, float g, float b) {
            f.glow->add3(cell, r, g, b);
            return true;
        });
}

namespace {

// The streak of a seed, or false when the seed starts none.
inline bool startSmoke(const SmokeTrace& s, int X, int Y, SmokeWalker& w)
{
    const size_t seed = static_cast<size_t>(Y) * s.W + X;
    const uint16_t* gs = s.grad + 3 * seed;
    const float st = std::fabs(static_cast<float>(gs[1]) * kInv - 0.5f) * 2.0f - 0.001f;
    float L = st * s.K * static_cast<float>(s.H);
    if (s.params && s.params->geometry_needed)
        L = L * MP_calcGeometryMethodOpacity(Y, X, s.H, s.W, 9, s.params);
    if (!(L >= 1.0f))
        return false;
    w.m = std::min(L, static_cast<float>(s.nmax));
    w.n = static_cast<int>(w.m);
    w.i = 0;
    w.px = static_cast<float>(X) + 0.5f;
    w.py = static_cast<float>(Y) + 0.5f;
    w.vy = static_cast<float>(gs[0]) * kInv - 0.5f + s.wind;
    w.vx = -0.8f;
    w.cd = s.G0;
    w.t = 0.0f;
    return w.n > 0;
}

// One step. Deposits go to 'deposit'(cell, cy, value), which may refuse: the walker
// then stays before this step (Paused), to be walked on later from there.
template <class Deposit>
inline Walk stepSmoke(const SmokeTrace& s, SmokeWalker& w, Deposit deposit)
{
    if (!(w.px >= 0.0f && w.px < static_cast<float>(s.W) && w.py >= 0.0f && w.py < static_cast<float>(s.H)))
        return Walk::Ended;
    const int cy = static_cast<int>(w.py);
    const size_t cell = static_cast<size_t>(cy) * s.W + static_cast<size_t>(static_cast<int>(w.px));
    // The first deposit (t = 0) is 0 and needs no addition.
    if (w.i > 0 && !deposit(cell, cy, w.cd * w.t))
        return Walk::Paused;
    const float q = w.t * w.t;
    const float* F = s.swirl + 4 * cell;
    w.vy = (w.vy + F[0] + q * (F[2] * q)) * 0.998f;
    w.vx = (F[1] + w.vx + q * (F[3] * q)) * 0.998f - (1.0f - q) * 0.008f;
    w.px += w.vx;
    w.py += w.vy;
    w.cd *= s.D;
    w.t += 1.0f / w.m;
    // Ask for the next cell's swirl and sum now: they arrive while the other streaks
    // step.
    if (w.px >= 0.0f && w.px < static_cast<float>(s.W) && w.py >= 0.0f && w.py < static_cast<float>(s.H)) {
        const size_t next = static_cast<size_t>(static_cast<int>(w.py)) * s.W + static_cast<size_t>(static_cast<int>(w.px));
        __builtin_prefetch(s.swirl + 4 * next);
        __builtin_prefetch(s.density->sums() + next, 1);
    }
    return ++w.i < w.n ? Walk::Going : Walk::Ended;
}

} // namespace

void traceSmokeSeed(const SmokeTrace& s, int X, int Y)
{
    SmokeWalker w;
    auto add = [&](size_t cell, int, float v) {
        s.density->add(cell, v);
        return true;
    };
    if (startSmoke(s, X, Y, w))
        while (stepSmoke(s, w, add) == Walk::Going) {
        }
}

namespace {

using streak::listCapacity;
using streak::listOf;
using streak::runStripes;
using streak::SeedCursor;
using streak::StripeJob;
using streak::Zone;

// Whether a fire run may step its streaks eight at a time: the processor has the
// vectors, and three times the cell count fits the lanes' 32-bit field offsets.
bool wideFireSteps(const FireTrace& f)
{
    return g_FireWideSteps && MP_CpuHasAVX512() &&
           static_cast<int64_t>(f.W) * static_cast<int64_t>(f.H) * 3 < (int64_t{1} << 31);
}

// The whole function, its lambdas included, gets the instruction set.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl")
// GCC 12 warns about the undefined register several AVX-512 intrinsics pass as their
// unused merge source.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Eight fixed-point fire streaks stepped at once in the lanes of wide vectors, for a
// task that owns the rows [lo, hi) and deposits plain values (plainDeposits): each
// lane takes the same integer and single-precision operations, in the same order,
// as stepFireFixed, so every deposit and every path is the same as there. Streaks
// that leave the rows are put on 'list' as they stand before that step; the count
// listed is returned.
int traceFireWide(const FireTrace& f, SeedCursor& seeds, int lo, int hi, int64_t* sums, FireWalker* list)
{
    constexpr int kLanes = 8;
    alignas(64) int64_t PX[kLanes] = {}, PY[kLanes] = {}, VX[kLanes] = {}, VY[kLanes] = {};
    alignas(64) int64_t R[kLanes], G[kLanes], B[kLanes];
    alignas(32) float Gl[kLanes] = {}, CR[kLanes] = {}, CG[kLanes] = {}, CB[kLanes] = {};
    alignas(32) float SR[kLanes] = {}, SG[kLanes] = {}, SB[kLanes] = {};
    alignas(32) int32_t I[kLanes] = {}, N[kLanes] = {}, cells[kLanes];
    unsigned live = 0;
    bool more = true;
    int listed = 0;

    const __m512i W = _mm512_set1_epi64(f.W), H = _mm512_set1_epi64(f.H);
    const __m512i zoneLo = _mm512_set1_epi64(lo), zoneSpan = _mm512_set1_epi64(static_cast<int64_t>(hi) - lo);
    const __m256i W32 = _mm256_set1_epi32(f.W), mid = _mm256_set1_epi32(32767), low16 = _mm256_set1_epi32(0xffff);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256 D = _mm256_set1_ps(f.D), scale = _mm256_set1_ps(4294967296.0f);
    const char* grad = reinterpret_cast<const char*>(f.grad);
    const WalkFloor floor = g_FireFloor;

    __m512i px = _mm512_setzero_si512(), py = px, vx = px, vy = px;
    __m256 g = _mm256_setzero_ps(), cr = g, cg = g, cb = g, sr = g, sg = g, sb = g;
    __m256i i = _mm256_setzero_si256(), n = i;
    auto store = [&] {
        _mm512_store_si512(PX, px), _mm512_store_si512(PY, py), _mm512_store_si512(VX, vx),
            _mm512_store_si512(VY, vy);
        _mm256_store_ps(Gl, g), _mm256_store_ps(CR, cr), _mm256_store_ps(CG, cg), _mm256_store_ps(CB, cb);
        _mm256_store_si256(reinterpret_cast<__m256i*>(I), i);
    };
    auto load = [&] {
        px = _mm512_load_si512(PX), py = _mm512_load_si512(PY), vx = _mm512_load_si512(VX),
        vy = _mm512_load_si512(VY);
        g = _mm256_load_ps(Gl), cr = _mm256_load_ps(CR), cg = _mm256_load_ps(CG), cb = _mm256_load_ps(CB);
        sr = _mm256_load_ps(SR), sg = _mm256_load_ps(SG), sb = _mm256_load_ps(SB);
        i = _mm256_load_si256(reinterpret_cast<const __m256i*>(I));
        n = _mm256_load_si256(reinterpret_cast<const __m256i*>(N));
    };
    for (;;) {
        if (live != 0xffu && more) {
            // Free lanes take the next seeds that start streaks.
            store();
            for (int l = 0; l < kLanes && more; ++l) {
                if (live & (1u << l))
                    continue;
                FireWalker w;
                int X, Y;
                while ((more = seeds.next(X, Y)) && !startFire(f, X, Y, w)) {
                }
                if (!more)
                    break;
                PX[l] = w.px, PY[l] = w.py, VX[l] = w.vx, VY[l] = w.vy;
                Gl[l] = w.g, CR[l] = w.col[0], CG[l] = w.col[1], CB[l] = w.col[2];
                SR[l] = w.step[0], SG[l] = w.step[1], SB[l] = w.step[2];
                I[l] = w.i, N[l] = w.n;
                live |= 1u << l;
            }
            load();
        }
        if (live == 0)
            break;
        const __m512i cx = _mm512_srai_epi64(px, 15), cy = _mm512_srai_epi64(py, 15);
        // Unsigned comparisons: a negative cell is far above the bounds.
        const unsigned inside = _mm512_mask_cmplt_epu64_mask(
            static_cast<__mmask8>(live), cx, W) & _mm512_cmplt_epu64_mask(cy, H);
        const unsigned own = inside & _mm512_cmplt_epu64_mask(_mm512_sub_epi64(cy, zoneLo), zoneSpan);
        if (inside != own) {
            // Streaks about to step outside the rows stop before that step.
            store();
            for (unsigned m = inside & ~own; m; m &= m - 1) {
                const int l = __builtin_ctz(m);
                FireWalker& w = list[listed++];
                w.px = PX[l], w.py = PY[l], w.vx = VX[l], w.vy = VY[l];
                w.g = Gl[l], w.col[0] = CR[l], w.col[1] = CG[l], w.col[2] = CB[l];
                w.step[0] = SR[l], w.step[1] = SG[l], w.step[2] = SB[l];
                w.i = I[l], w.n = N[l];
            }
        }
        live = own;
        if (own == 0)
            continue;
        const __mmask8 k = static_cast<__mmask8>(own);
        const __m256i cell = _mm256_add_epi32(_mm256_mullo_epi32(_mm512_cvtepi64_epi32(cy), W32),
                                              _mm512_cvtepi64_epi32(cx));
        // The deposits: colour times intensity, in fixed point.
        _mm512_store_si512(R, _mm512_cvttps_epi64(_mm256_mul_ps(_mm256_mul_ps(cr, g), scale)));
        _mm512_store_si512(G, _mm512_cvttps_epi64(_mm256_mul_ps(_mm256_mul_ps(cg, g), scale)));
        _mm512_store_si512(B, _mm512_cvttps_epi64(_mm256_mul_ps(_mm256_mul_ps(cb, g), scale)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(cells), cell);
        // The field at the cell, read before the deposits go out so that the next
        // step's chain does not wait behind them: its first two codes from byte
        // 6 cell, its last two from byte 6 cell + 2 (a read never passes the field's end).
        const __m256i at = _mm256_add_epi32(cell, _mm256_add_epi32(cell, cell));
        const __m256i q01 = _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), k, at, grad, 2);
        const __m256i q12 = _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), k, at, grad + 2, 2);
        const __m512i dy = _mm512_cvtepi32_epi64(_mm256_sub_epi32(_mm256_and_si256(q01, low16), mid));
        const __m512i dx = _mm512_cvtepi32_epi64(_mm256_sub_epi32(_mm256_srli_epi32(q12, 16), mid));
        vy = _mm512_mask_add_epi64(vy, k, vy, dy);
        vx = _mm512_mask_add_epi64(vx, k, vx, dx);
        px = _mm512_mask_add_epi64(px, k, px, vx);
        py = _mm512_mask_add_epi64(py, k, py, vy);
        g = _mm256_mask_mul_ps(g, k, g, D);
        cr = _mm256_mask_add_ps(cr, k, cr, sr);
        cg = _mm256_mask_add_ps(cg, k, cg, sg);
        cb = _mm256_mask_add_ps(cb, k, cb, sb);
        i = _mm256_mask_add_epi32(i, k, i, one);
        live = own & ~static_cast<unsigned>(_mm256_cmpge_epi32_mask(i, n));
        if (floor == WalkFloor::None) {
            for (unsigned m = own; m; m &= m - 1) {
                const int l = __builtin_ctz(m);
                int64_t* p = sums + 3 * static_cast<size_t>(cells[l]);
                addOwned(p[0], R[l]);
                addOwned(p[1], G[l]);
                addOwned(p[2], B[l]);
            }
        } else if (floor == WalkFloor::StoredDeposits) {
            for (unsigned m = own; m; m &= m - 1) {
                const int l = __builtin_ctz(m);
                int64_t* p = sums + 3 * static_cast<size_t>(cells[l]);
                p[0] = R[l], p[1] = G[l], p[2] = B[l];
            }
        }
    }
    return listed;
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

void MP_calcFireStreakRows(TaskFuncParams t)
{
    StripeJob& sj = *static_cast<StripeJob*>(const_cast<void*>(streak::tracingJobOf(t)));
    const FireTrace& f = *static_cast<const FireTrace*>(sj.trace);
    const int task = static_cast<int>(t.w[MP_TW_SPARE0]);
    const Zone zone(t, sj.lists != nullptr);
    int64_t* sums = sumsOf(*f.glow);
    auto own = [&](int, int cy, size_t cell, float r, float g, float b) {
        if (!zone.has(cy))
            return false;
        int64_t* p = sums + 3 * cell;
        if (sj.plain) {
            addOwned(p[0], plainFixed(r));
            addOwned(p[1], plainFixed(g));
            addOwned(p[2], plainFixed(b));
        } else {
            addOwned(p[0], streak::Accumulator::fixed(r));
            addOwned(p[1], streak::Accumulator::fixed(g));
            addOwned(p[2], streak::Accumulator::fixed(b));
        }
        return true;
    };
    auto shared = [&](int, int, size_t cell, float r, float g, float b) {
        f.glow->add3(cell, r, g, b);
        return true;
    };
    SeedCursor seeds(t, 1, f.W, streak::kSeedTile);
    int X, Y, listed = 0;
    if (!sj.lists || !f.fixed) {
        FireWalker w;
        while (seeds.next(X, Y)) {
            if (!startFire(f, X, Y, w))
                continue;
            if (!sj.lists)
                walkFire(f, w, shared);
            else if (walkFire(f, w, own))
                listOf<FireWalker>(sj, task)[listed++] = w;
        }
    } else if (sj.plain && wideFireSteps(f)) {
        listed = traceFireWide(f, seeds, zone.lo, zone.hi, sums, listOf<FireWalker>(sj, task));
    } else {
        // Sixteen streaks in turns, one step each.
        constexpr int kLanes = 16;
        FireWalker lanes[kLanes];
        bool live[kLanes] = {};
        bool more = true;
        int active = 0;
        do {
            for (int l = 0; l < kLanes; ++l) {
                while (!live[l] && more) {
                    more = seeds.next(X, Y);
                    if (more && startFire(f, X, Y, lanes[l])) {
                        live[l] = true;
                        ++active;
                    }
                }
                if (!live[l])
                    continue;
                const Walk r = stepFireFixed(f, lanes[l], sums, own);
                if (r == Walk::Going)
                    continue;
                if (r == Walk::Paused)
                    listOf<FireWalker>(sj, task)[listed++] = lanes[l];
                live[l] = false;
                --active;
            }
        } while (more || active > 0);
    }
    if (sj.lists)
        sj.counts[static_cast<size_t>(task)] = listed;
}

// The listed streaks [word 2, word 3) of the wave, walked on with atomic additions.
void MP_calcFireWalkOnRows(TaskFuncParams t)
{
    StripeJob& sj = *static_cast<StripeJob*>(const_cast<void*>(streak::tracingJobOf(t)));
    const FireTrace& f = *static_cast<const FireTrace*>(sj.trace);
    FireWalker* list = static_cast<FireWalker*>(sj.lists);
    streak::CellRun3 run(*f.glow);
    for (intptr_t k = t.w[MP_TW_BEGIN]; k < t.w[MP_TW_END]; ++k)
        walkFire(f, list[k], [&](int, int, size_t cell, float r, float g, float b) {
            run.add(cell, r, g, b);
            return true;
        });
}

// Every second column of every even row. The swirl carries a streak across the
// turned rows, so nearly every step reads memory far from the last one: eight
// streaks are traced in turns, so that their reads wait for memory together.
void MP_calcSmokeStreakRows(TaskFuncParams t)
{
    StripeJob& sj = *static_cast<StripeJob*>(const_cast<void*>(streak::tracingJobOf(t)));
    const SmokeTrace& s = *static_cast<const SmokeTrace*>(sj.trace);
    const int task = static_cast<int>(t.w[MP_TW_SPARE0]);
    const Zone zone(t, sj.lists != nullptr);
    int64_t* sums = sumsOf(*s.density);
    const WalkFloor floor = g_SmokeFloor;
    SeedCursor seeds(t, 2, s.W, streak::kSeedTile);
    SmokeWalker* list = sj.lists ? listOf<SmokeWalker>(sj, task) : nullptr;
    int listed = 0;
    // Deposits outside the zone: with lists, the walker is listed; without, every
    // deposit is an atomic addition (the zone is empty then).
    constexpr int kLanes = 8;
    SmokeWalker lanes[kLanes];
    bool live[kLanes] = {};
    bool more = true;
    int active = 0;
    do {
        for (int l = 0; l < kLanes; ++l) {
            while (!live[l] && more) {
                int X, Y;
                more = seeds.next(X, Y);
                if (more && startSmoke(s, X, Y, lanes[l])) {
                    live[l] = true;
                    ++active;
                }
            }
            if (!live[l])
                continue;
            const Walk r = stepSmoke(s, lanes[l], [&](size_t cell, int cy, float v) {
                if (zone.has(cy)) {
                    const int64_t d = sj.plain ? plainFixed(v) : streak::Accumulator::fixed(v);
                    if (floor == WalkFloor::None)
                        addOwned(sums[cell], d);
                    else if (floor == WalkFloor::StoredDeposits)
                        sums[cell] = d;
                    return true;
                }
                if (list)
                    return false;
                s.density->add(cell, v);
                return true;
            });
            if (r == Walk::Going)
                continue;
            if (r == Walk::Paused)
                list[listed++] = lanes[l];
            live[l] = false;
            --active;
        }
    } while (more || active > 0);
    if (list)
        sj.counts[static_cast<size_t>(task)] = listed;
}

// The listed streaks [word 2, word 3) of the wave, walked on with atomic additions
// in bursts whose cells are fetched first (an atomic addition waits for its cell and
// holds back the reads behind it).
void MP_calcSmokeWalkOnRows(TaskFuncParams t)
{
    StripeJob& sj = *static_cast<StripeJob*>(const_cast<void*>(streak::tracingJobOf(t)));
    const SmokeTrace& s = *static_cast<const SmokeTrace*>(sj.trace);
    SmokeWalker* list = static_cast<SmokeWalker*>(sj.lists) + t.w[MP_TW_BEGIN];
    const int count = static_cast<int>(t.w[MP_TW_END] - t.w[MP_TW_BEGIN]);
    constexpr int kBurst = 128;
    size_t cells[kBurst];
    float values[kBurst];
    int pending = 0;
    const int64_t* sums = s.density->sums();
    auto flush = [&] {
        for (int k = 0; k < pending; ++k)
            __builtin_prefetch(sums + cells[k], 1);
        for (int k = 0; k < pending; ++k)
            s.density->add(cells[k], values[k]);
        pending = 0;
    };
    constexpr int kLanes = 8;
    int live[kLanes];
    int lanes = 0, next = 0;
    while (lanes < kLanes && next < count)
        live[lanes++] = next++;
    while (lanes > 0) {
        for (int l = 0; l < lanes;) {
            const Walk r = stepSmoke(s, list[live[l]], [&](size_t cell, int, float v) {
                cells[pending] = cell;
                values[pending] = v;
                if (++pending == kBurst)
                    flush();
                return true;
            });
            if (r == Walk::Going) {
                ++l;
                continue;
            }
            if (next < count)
                live[l++] = next++;
            else
                live[l] = live[--lanes];
        }
    }
    flush();
}

} // namespace

size_t fireListCapacity(int W, int H) { return listCapacity(W, H, 1); }
size_t smokeListCapacity(int W, int H) { return listCapacity(W, H, 2); }

void traceFire(const FireTrace& f, MP_Params* params)
{
    StripeJob sj;
    sj.trace = &f;
    sj.lists = f.lists;
    sj.capacity = f.listCapacity;
    sj.walkerBytes = sizeof(FireWalker);
    sj.plain = plainDeposits(f.D, f.G0, f.nmax, f.c, 3);
    runStripes(MP_calcFireStreakRows, MP_calcFireWalkOnRows, sj, params, f.W, f.H, 1);
}
void traceSmoke(const SmokeTrace& s, MP_Params* params)
{
    StripeJob sj;
    sj.trace = &s;
    sj.lists = s.lists;
    sj.capacity = s.listCapacity;
    sj.walkerBytes = sizeof(SmokeWalker);
    sj.plain = plainDeposits(s.D, s.G0, s.nmax, nullptr, 0);
    runStripes(MP_calcSmokeStreakRows, MP_calcSmokeWalkOnRows, sj, params, s.W, s.H, 2);
}

// ---------------------------------------------------------------- merges
namespace {

struct MergeJob {
    int w, h;
    const uint16_t* base;
    const float* acc; // turned
    float A;
    int mode;
    float opacity;
    float c[3];
    uint16_t* out;
};

// Strips of 32 rows walked column by column: the turned accumulator is then read
// along its rows, and the strip's 32 destination rows stay in the cache.
template <class Pixel>
void mergeStrips(TaskFuncParams t, Pixel pixel)
{
    const MergeJob& j = *static_cast<const MergeJob*>(mpf::jobOf(t).op);
    const int y1 = static_cast<int>(t.w[MP_TW_END]);
    for (int y0 = static_cast<int>(t.w[MP_TW_BEGIN]); y0 < y1; y0 += 32) {
        const int ye = std::min(y1, y0 + 32);
        for (int x = 0; x < j.w; ++x) {
            const size_t turned = static_cast<size_t>(x) * j.h;
            for (int y = y0; y < ye; ++y) {
                const size_t i = (static_cast<size_t>(y) * j.w + x) * 3;
                pixel(j, j.base + i, turned + y, j.out + i);
            }
        }
    }
}

// e = s + A g (1 + sum A g) / (1 + sum s) of one pixel.
inline MP_RGBf fireGlow(const MergeJob& j, MP_RGBf s, size_t turned)
{
    const float* g = j.acc + 3 * turned;
    const float gr = j.A * g[0], gg = j.A * g[1], gb = j.A * g[2];
    const float k = (1.0f + gr + gg + gb) / (1.0f + s.r + s.g + s.b);
    return {s.r + gr * k, s.g + gg * k, s.b + gb * k};
}

// The glow added and clamped, without a blend.
void MP_calcFireBaseRows(TaskFuncParams t)
{
    mergeStrips(t, [](const MergeJob& j, const uint16_t* b, size_t turned, uint16_t* d) {
        const MP_RGBf e = fireGlow(j, mpf::unitPixel(b), turned);
        mpf::store(d, {MP_clampUnit(e.r), MP_clampUnit(e.g), MP_clampUnit(e.b)});
    });
}

// The glow added, then blended with the picture by mode and opacity.
void MP_calcFireLayerRows(TaskFuncParams t)
{
    mergeStrips(t, [](const MergeJob& j, const uint16_t* b, size_t turned, uint16_t* d) {
        const MP_RGBf s = mpf::unitPixel(b);
        mpf::store(d, MP_calcLayerMethodOpacity(s, fireGlow(j, s, turned), j.mode, j.opacity));
    });
}

void MP_calcSmokeLayerRows(TaskFuncParams t)
{
    mergeStrips(t, [](const MergeJob& j, const uint16_t* b, size_t turned, uint16_t* d) {
        const MP_RGBf s = mpf::unitPixel(b);
        const float dens = j.acc[turned];
        const float K = std::max(0.0f, 1.0f - std::sqrt(std::max(0.0f, dens) * 3.0f));
        const float v = 1.0f - K;
        const MP_RGBf e = {K * s.r + v * j.c[0], K * s.g + v * j.c[1], K * s.b + v * j.c[2]};
        mpf::store(d, MP_calcLayerMethodOpacity(s, e, j.mode, j.opacity));
    });
}

void runMerge(MP_TaskFunc worker, MergeJob& m)
{
    mpf::FrameJob job;
    job.width = m.w;
    job.height = m.h;
    job.op = &m;
    mpf::runPrePass(worker, job, 0, mpf::Ending::Whole);
}

} // namespace

void mergeFire(int w, int h, const uint16_t* base, const float* glow, float A, bool layered, int mode, float opacity,
               uint16_t* destination)
{
    MergeJob m{w, h, base, glow, A, mode, opacity, {}, destination};
    runMerge(layered ? MP_calcFireLayerRows : MP_calcFireBaseRows, m);
}

void mergeSmoke(int w, int h, const uint16_t* source, const float* density, const float c[3], int mode, float opacity,
                uint16_t* destination)
{
    MergeJob m{w, h, source, density, 0.0f, mode, opacity, {c[0], c[1], c[2]}, destination};
    runMerge(MP_calcSmokeLayerRows, m);
}

} // namespace firesmoke

// ---------------------------------------------------------------- fronts
namespace {

using namespace firesmoke;
using streak::StepLine;

using streak::allocateLists;

// What both fronts share up to the smoothed gradient field: the reduced copy, the
// luminance plane, the gradient field of the reduced copy (which is freed then) and
// its smoothing, each with its timing line. The accumulator is taken beside the
// gradient field. false: memory could not be had (everything taken is given back).
struct Prepared {
    streak::Buffer<uint16_t> gradient;
    streak::Accumulator acc;
};

bool prepareField(int w, int h, const uint16_t* source, MP_Params* params, int channels,
                  streak::StepClock& clock, Prepared& out)
{
    const size_t pixels = streak::pixelsOf(w, h);
    streak::Buffer<uint16_t> reduced = streak::allocate<uint16_t>(pixels * 3);
    if (!reduced || streak::reduceLocalContrast(w, h, source, reduced.get(), *params) != MP_SUCCESS)
        return false;
    clock.line(StepLine::ReduceLocalContrast);

    auto* plane = static_cast<float*>(MP_UI_GetTempBuffer(pixels * sizeof(float)));
    out.gradient = streak::allocate<uint16_t>(pixels * 3);
    if (!plane || !out.gradient || !out.acc.allocate(pixels, channels) ||
        MP_calcGeometryPrepare(w, h, 9, params) != MP_SUCCESS)
        return false;
    streak::fillLuminancePlane(w, h, reduced.get(), plane, *params);
    const int r = streak::gradientRadius(*params);
    MP_calcStreakGradientTables(r);
    clock.line(StepLine::CreateTables);

    streak::makeGradientField(w, h, reduced.get(), plane, out.gradient.get(), r, params);
    reduced.reset();
    clock.line(StepLine::CreateGradient);
    return true;
}

// The turned copy of a picture (three 16-bit values a pixel); empty when it cannot
// be had.
streak::Buffer<uint16_t> turnedCopy(const uint16_t* picture, int w, int h)
{
    streak::Buffer<uint16_t> t = streak::allocate<uint16_t>(streak::pixelsOf(w, h) * 3);
    if (t)
        streak::transpose48(picture, t.get(), w, h);
    return t;
}

} // namespace

MP_Result MP_calcPixelFire(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                           MP_Params* params)
{
    if (width < 1 || height < 1 || source == nullptr || destination == nullptr || params == nullptr)
        return MP_ZEROPOINTER;
    MP_EngineLock lock;
    const FireValues v = fireValues(*params);
    const size_t pixels = streak::pixelsOf(width, height);
    const int w = width, h = height;

    streak::StepClock clock;
    Prepared f;
    if (!prepareField(w, h, source, params, 3, clock, f))
        return MP_OUTOFMEMORY;
    // The random vector field is made (and left in the scratch for whoever reads it
    // next) although the flames do not read it.
    auto* vectors = static_cast<int16_t*>(MP_UI_GetTempBuffer(pixels * 4));
    if (!vectors)
        return MP_OUTOFMEMORY;
    streak::smoothGradientField(v.S, w, h, f.gradient.get());
    clock.line(StepLine::SmoothGradient);
    streak::fillRandomVectors(vectors, w, h);
    clock.line(StepLine::CreateRandomField);

    // Turning: the tracers read a turned copy of the source and the gradient field
    // turned where it lies; the caller's source is never turned.
    const bool fixed = streak::fixedPoint(w, h);
    if (fixed)
        streak::prescaleGradient(f.gradient.get(), w, h, v.k, v.k);
    streak::Buffer<uint16_t> turnedSource = turnedCopy(source, w, h);
    {
        streak::Buffer<uint16_t> scratch = streak::allocate<uint16_t>(pixels * 3);
        if (!turnedSource || !scratch)
            return MP_OUTOFMEMORY;
        streak::turnInPlace48(f.gradient.get(), scratch.get(), w, h);
    }
    clock.line(StepLine::RotateBuffer);

    FireTrace trace;
    trace.W = h;
    trace.H = w;
    trace.src = turnedSource.get();
    trace.grad = f.gradient.get();
    trace.glow = &f.acc;
    trace.D = v.D;
    trace.G0 = v.G0;
    trace.k = v.k;
    trace.wind = v.wind;
    std::copy(v.c, v.c + 3, trace.c);
    trace.K = std::sqrt(std::sqrt(static_cast<float>(w) * static_cast<float>(h)));
    trace.nmax = streak::maxSteps(v.G0, v.D, w);
    trace.fixed = fixed;
    trace.params = params;
    // The tasks' lists of streaks that leave their zones; without them every deposit
    // is an atomic addition.
    streak::Buffer<FireWalker> lists = allocateLists<FireWalker>(fireListCapacity(h, w), trace.listCapacity);
    trace.lists = lists.get();
    traceFire(trace, params);
    lists.reset();
    clock.line(StepLine::CalcStreaks);

    turnedSource.reset();
    clock.line(StepLine::RotateBack);

    float* glow = f.acc.toFloat();
    const float q = streak::normaliseGlow(glow, pixels * 3, v.T);
    clock.line(StepLine::NormalizeGlow, q);

    const mpf::Layer layer = mpf::readLayer(*params, 8, 9);
    const float Rf = std::sqrt(params->previewscalingfactor) * (static_cast<float>(w + h) * 0.2f);
    const int Rb = streak::truncBounded(Rf);
    // With a blur the base merge adds the glow unblended; without one it is the final merge.
    mergeFire(w, h, source, glow, 1.0f - v.aura * 0.5f, Rb < 1, layer.mode, layer.opacity, destination);
    clock.line(StepLine::MergeBase);
    if (Rb >= 1) {
        MP_calcBoxBlurInt3MT(Rb, 5, h, w, glow, glow, 12, 12);
        clock.line(StepLine::Soften);
        mergeFire(w, h, destination, glow, v.aura * 2.0f, true, layer.mode, layer.opacity, destination);
        clock.line(StepLine::Merge);
    }
    return MP_SUCCESS;
}

MP_Result MP_calcPixelSmoke(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                            MP_Params* params)
{
    if (width < 1 || height < 1 || source == nullptr || destination == nullptr || params == nullptr)
        return MP_ZEROPOINTER;
    MP_EngineLock lock;
    const SmokeValues v = smokeValues(*params);
    const size_t pixels = streak::pixelsOf(width, height);
    const int w = width, h = height;

    streak::StepClock clock;
    Prepared f;
    if (!prepareField(w, h, source, params, 1, clock, f))
        return MP_OUTOFMEMORY;
    auto* swirl = static_cast<float*>(MP_UI_GetTempBuffer(pixels * 16));
    if (!swirl)
        return MP_OUTOFMEMORY;
    streak::smoothGradientField(v.S, w, h, f.gradient.get());
    clock.line(StepLine::SmoothGradient);
    makeSwirlField(swirl, f.gradient.get(), w, h, v.k, v.ws, v.V);
    clock.line(StepLine::CreateSwirlField);

    {
        streak::Buffer<uint16_t> scratch = streak::allocate<uint16_t>(pixels * 3);
        if (!scratch)
            return MP_OUTOFMEMORY;
        streak::turnInPlace48(f.gradient.get(), scratch.get(), w, h);
    }
    clock.line(StepLine::RotateBuffer);

    SmokeTrace trace;
    trace.W = h;
    trace.H = w;
    trace.grad = f.gradient.get();
    trace.swirl = swirl;
    trace.density = &f.acc;
    trace.D = v.D;
    trace.G0 = v.G0;
    trace.wind = v.wind;
    trace.K = std::sqrt(std::sqrt(static_cast<float>(w) * static_cast<float>(h)));
    trace.nmax = streak::maxSteps(v.G0, v.D, w);
    trace.params = params;
    streak::Buffer<SmokeWalker> lists = allocateLists<SmokeWalker>(smokeListCapacity(h, w), trace.listCapacity);
    trace.lists = lists.get();
    traceSmoke(trace, params);
    lists.reset();
    clock.line(StepLine::CalcStreaks);
    // Smoke reads no colours along its streaks: there is no turned source to give back.
    clock.line(StepLine::RotateBack);

    float* density = f.acc.toFloat();
    MP_calcBoxBlurFloat(2 * v.S + 6, 3, h, w, density, density, 4, 4);
    clock.line(StepLine::Soften);
    const mpf::Layer layer = mpf::readLayer(*params, 8, 9);
    mergeSmoke(w, h, source, density, v.c, layer.mode, layer.opacity, destination);
    clock.line(StepLine::Merge);
    return MP_SUCCESS;
}
