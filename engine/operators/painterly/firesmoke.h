#pragma once
// Fire and smoke: streaks that rise from the picture's contrast edges, traced in the
// turned (transposed) layout so that an upward streak runs along a memory row.
// The pieces of both operators that tests reach directly: their values from the
// parameter rows, the swirl field, the streak tracers, the deposit sums and the merges.

#include "engine/core/mp_blend.h"
#include "engine/core/mp_types.h"
#include "engine/operators/painterly/streak.h"

#include <cstddef>
#include <cstdint>

namespace firesmoke {

// ---------------------------------------------------------------- values of the rows
struct FireValues {
    int S = 0;          // gradient smoothing radius
    float D = 0.0f;     // decay of a streak's intensity per step
    float G0 = 0.0f;    // intensity of a streak's first deposit
    float T = 0.0f;     // target of the glow normalisation
    float aura = 0.0f;  // aura a
    float wind = 0.0f;  // sideways drift per step
    float k = 0.0f;     // cohesion: how strongly the gradient bends a streak
    float c[3] = {};    // flame colour, unit length
};
FireValues fireValues(const MP_Params& params);

struct SmokeValues {
    int S = 0;
    float D = 0.0f;
    float G0 = 0.0f;    // density start
    float wind = 0.0f;
    float k = 0.0f;
    float ws = 0.0f;    // swirl
    int V = 0;          // re-seeds of the generator before the swirl frequencies
    float c[3] = {};    // smoke colour as given
};
SmokeValues smokeValues(const MP_Params& params);

// ---------------------------------------------------------------- smoke's swirl field
// Four floats a pixel in turned layout (pixel (x, y) at x * h + y): the gradient's
// pull k (R / 65535 - 0.5), k (B / 65535 - 0.5) and the two swirl terms. The
// generator is seeded and re-seeded V times here. Without a table (table == false,
// or when it cannot be had) the swirl terms are computed per pixel; the values are
// the same.
void makeSwirlField(float* field, const uint16_t* gradient, int width, int height, float k, float ws, int V,
                    bool table = true);

// ---------------------------------------------------------------- tracers
// A fire streak under way: fixed-point or floating-point position and velocity, its
// intensity and colour, and the steps done and to do.
struct FireWalker {
    int64_t px = 0, py = 0, vx = 0, vy = 0;
    float fx = 0, fy = 0, fvx = 0, fvy = 0;
    float g = 0, col[3] = {}, step[3] = {};
    int i = 0, n = 0;
};

// Everything a fire streak reads; W, H are the turned picture's width and height
// (the unturned height and width).
struct FireTrace {
    int W = 0, H = 0;
    const uint16_t* src = nullptr;  // turned source: the streak colours
    const uint16_t* grad = nullptr; // turned gradient field (pre-scaled when fixed)
    streak::Accumulator* glow = nullptr; // three values a cell, turned
    float D = 0, G0 = 0, k = 0, wind = 0;
    float c[3] = {};
    float K = 0.0f;                 // length factor sqrt(sqrt(w h))
    int nmax = 0;
    bool fixed = true;              // fixed-point positions (both sides below 32767)
    const MP_Params* params = nullptr; // geometry row 9 when geometry_needed
    // The tasks' lists of streaks that left their zones (task j's at lists + j *
    // listCapacity, fireListCapacity walkers each), or null: the tasks then add every
    // deposit atomically instead of writing their zones directly.
    FireWalker* lists = nullptr;
    size_t listCapacity = 0;
};
void traceFireSeed(const FireTrace& f, int X, int Y);
// Whether fire's tracing may step eight streaks at once in wide vectors where the
// processor has them (the same sums as one streak at a time); tests turn it off to
// run the one-streak steps on the same pictures.
extern bool g_FireWideSteps;
// What the tracers do with the deposits of the streaks inside their task's rows:
// add them (None), or, for the speed floors of the benchmark only, leave them out or
// store them over the cell's sums. The walks, their steps and their cells stay the
// same; the pictures do not. Fire's floors take its wide steps (AVX-512 only).
enum class WalkFloor { None, WithoutDeposits, StoredDeposits };
extern WalkFloor g_FireFloor;
extern WalkFloor g_SmokeFloor;
// Walkers a task's list needs over a traced picture of W x H.
size_t fireListCapacity(int W, int H);

// A smoke streak under way.
struct SmokeWalker {
    float px = 0, py = 0, vx = 0, vy = 0, cd = 0, t = 0, m = 0;
    int i = 0, n = 0;
};

struct SmokeTrace {
    int W = 0, H = 0;
    const uint16_t* grad = nullptr; // turned, unscaled
    const float* swirl = nullptr;   // turned swirl field
    streak::Accumulator* density = nullptr; // one value a cell, turned
    float D = 0, G0 = 0, wind = 0;
    float K = 0.0f;
    int nmax = 0;
    const MP_Params* params = nullptr;
    // The tasks' lists, as FireTrace's (smokeListCapacity walkers each).
    SmokeWalker* lists = nullptr;
    size_t listCapacity = 0;
};
void traceSmokeSeed(const SmokeTrace& s, int X, int Y);
size_t smokeListCapacity(int W, int H);

// The tracing pass over the turned picture: task j of N seeds the rows [j H / N,
// (j + 1) H / N) in waves of about 8 rows (fire: every column, smoke: every second
// column of every even row), progress after every wave.
void traceFire(const FireTrace& f, MP_Params* params);
void traceSmoke(const SmokeTrace& s, MP_Params* params);

// ---------------------------------------------------------------- merges
// Fire: the glow g (three floats a pixel, turned) weighted by A added to the picture
// 'base': e = s + A g (1 + sum A g) / (1 + sum s). layered == false: e clamped and
// written; otherwise the layer blend of base and e by mode and opacity.
void mergeFire(int width, int height, const uint16_t* base, const float* glow, float A, bool layered, int mode,
               float opacity, uint16_t* destination);
// Smoke: the picture mixed towards colour c by 1 - K, K = 1 - sqrt(3 density), then
// the layer blend of the source and that mix.
void mergeSmoke(int width, int height, const uint16_t* source, const float* density, const float c[3], int mode,
                float opacity, uint16_t* destination);

} // namespace firesmoke
