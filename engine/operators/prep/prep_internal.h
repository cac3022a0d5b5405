#pragma once
// Helpers the preparation fronts share: parameter values bounded to their rows
// before they become radii, indices or exponents, and the operator record of a pass.

#include "engine/operators/mp_frame.h"

#include <cmath>

namespace prep {

// A slider value bounded to 0..1; NaN counts as 0. Rows from presets and projects
// can carry anything, and these values become table indices and loop bounds.
inline float unitRow(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The preview scaling factor of a run: callers pass (0, 1]; above 1 the patch
// strength has no real value, so the factor is bounded to 0..1.
inline float scalingFactor(const MP_Params& p) { return unitRow(p.previewscalingfactor); }

// Quality index trunc(v * 9 + 0.1) of the HD patch operators, on the ten-entry tables.
inline int qualityIndex(float v) { return static_cast<int>(unitRow(v) * 9.0f + 0.1f); }

// Index of a 0..1 value into a 65536-entry table: trunc(v * 65535), bounded to the
// table (a value just over 1 reads the last entry instead of wrapping to black).
inline int tableIndex(float v)
{
    const float s = v * 65535.0f;
    return !(s > 0.0f) ? 0 : (s >= 65535.0f ? 65535 : static_cast<int>(s));
}

template <class Op>
inline const Op& opOf(const TaskFuncParams& t)
{
    return *static_cast<const Op*>(mpf::jobOf(t).op);
}

// Bytes of a width x height picture of 'bpp' bytes a pixel for a scratch request; a
// product past 64 bits asks for more than any request can get instead of wrapping.
inline uint64_t pictureBytes(int width, int height, uint64_t bpp)
{
    uint64_t pixels = 0, bytes = 0;
    if (__builtin_mul_overflow(static_cast<uint64_t>(width), static_cast<uint64_t>(height), &pixels) ||
        __builtin_mul_overflow(pixels, bpp, &bytes))
        return UINT64_MAX;
    return bytes;
}

inline int rowBegin(const TaskFuncParams& t) { return static_cast<int>(t.w[MP_TW_BEGIN]); }
inline int rowEnd(const TaskFuncParams& t) { return static_cast<int>(t.w[MP_TW_END]); }

} // namespace prep

namespace prep {

// One tile of interior pixels of the luminance patch family: 'rows' rows from y0 of
// n pixels from x0 (n up to kPatchSpan, rows up to kPatchTileRows), every pixel's
// whole search window and patches inside the plane. The sums go to W, C0, C1, C2
// at [row * kPatchSpan + i].
constexpr int kPatchSpan = 64;
constexpr int kPatchTileRows = 16;
constexpr int kPatchMaxK = 2;
constexpr int kPatchTaps = 13; // the diamond of radius 2
struct PatchTileArgs {
    const float* plane = nullptr; // rows of L, R, G, B, each 'width' floats
    size_t stride = 0;            // floats per plane row
    int width = 0;
    int x0 = 0, n = 0, y0 = 0, rows = 0;
    int K = 1, L = 1;
    int taps = 0;
    const int* tdx = nullptr;
    const int* tdy = nullptr;
    const float* twN = nullptr;   // tap weights normalised by the uncut sum
    const float* table = nullptr; // weights over the truncated distance
    const uint16_t* classes = nullptr; // class gate (range, mean) a pixel, or null
    int thr = 0;
    bool allCandidates = false; // every candidate's distance formed on its own (for comparison)
    float* W = nullptr;
    float* C0 = nullptr;
    float* C1 = nullptr;
    float* C2 = nullptr;
};

// The vector loops of prep_loops.h, compiled for the baseline processor, with AVX2
// and with AVX-512; loops() picks the form the processor runs.
struct Loops {
    void (*medianSamples)(uint16_t* out, const uint16_t* r0, const uint16_t* r1, const uint16_t* r2, int s0, int s1);
    void (*medianSamples2)(uint16_t* out0, uint16_t* out1, const uint16_t* r0, const uint16_t* r1, const uint16_t* r2,
                           const uint16_t* r3, int s0, int s1);
    void (*patchDistances)(float* D, int n, int taps, const float* const* cand, const float* const* ref,
                           const float* wn);
    void (*weightIndices)(int* idx, const float* D, int n);
    void (*accumulate)(float* W, float* C0, float* C1, float* C2, const float* w, const float* p0, const float* p1,
                       const float* p2, int n);
    void (*accumulateOne)(float* W, float* C, const float* w, const float* p, int n);
    void (*medianMix)(uint16_t* out, const uint16_t* med, const uint16_t* centre, int n, float f, float f1);
    void (*patchTile)(const PatchTileArgs& a);
    void (*finishSpan)(uint16_t* out, int n, bool sharpen, const float* v, const float* W, const float* C0,
                       const float* C1, const float* C2, const float* p0, const float* p1, const float* p2);
    void (*planeRow)(const uint16_t* s, int n, float* L, float* R, float* G, float* B, float c, float lr, float lg,
                     float lb);
};
const Loops& loops();
const Loops& baseLoops();
const Loops& avx2Loops();
const Loops& avx512Loops();

} // namespace prep
