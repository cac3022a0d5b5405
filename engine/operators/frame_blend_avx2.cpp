// The final blend with AVX2: eight pixels (24 channel values, three vectors) a step.
// The rows themselves are in frame_blend_body.h, shared with the AVX-512 form; this
// file gives them their eight-lane operations.

#include "engine/operators/frame_blend.h"
#include "engine/operators/mp_frame.h"

#include "engine/core/mp_blend.h"
#include "engine/core/mp_geometry.h"

#include <array>
#include <cstring>
#include <immintrin.h>
#include <utility>

// Every function of this file gets the instruction set (GCC's target pragma; clang
// takes the same as an attribute applied to each function).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace mpf::finalblend {
namespace {

constexpr int kStep = 8;
using V = __m256;
using VI = __m256i;
using Mask = __m256; // all bits set where true

inline V k(float v) { return _mm256_set1_ps(v); }
inline V add(V a, V b) { return _mm256_add_ps(a, b); }
inline V sub(V a, V b) { return _mm256_sub_ps(a, b); }
inline V mul(V a, V b) { return _mm256_mul_ps(a, b); }
inline V div(V a, V b) { return _mm256_div_ps(a, b); }
inline V sqrtv(V a) { return _mm256_sqrt_ps(a); }
inline V absv(V a) { return _mm256_andnot_ps(k(-0.0f), a); }
// max_ps(a, b) is a > b ? a : b and min_ps(a, b) a < b ? a : b, as written in the modes.
inline V larger(V a, V b) { return _mm256_max_ps(a, b); }
inline V smaller(V a, V b) { return _mm256_min_ps(a, b); }
inline V sel(Mask c, V a, V b) { return _mm256_blendv_ps(b, a, c); }
inline Mask le(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
inline Mask lt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
inline Mask gt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
inline Mask ge(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
inline bool any(Mask m) { return _mm256_movemask_ps(m) != 0; }

inline VI widen(const uint16_t* p)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
inline V toFloat(VI v) { return _mm256_cvtepi32_ps(v); }
inline VI truncate(V v) { return _mm256_cvttps_epi32(v); }
inline VI decrementWhere(VI n, Mask m) { return _mm256_add_epi32(n, _mm256_castps_si256(m)); } // m is -1
inline V loadFloats(const float* p) { return _mm256_loadu_ps(p); }

// Lane l of part j takes the weight of pixel (8 j + l) / 3.
inline VI spreadIndex(int part)
{
    return part == 0   ? _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2)
           : part == 1 ? _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5)
                       : _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
}
inline V spread(V w, VI index) { return _mm256_permutevar8x32_ps(w, index); }

inline void store3(uint16_t* d, VI r0, VI r1, VI r2)
{
    const __m256i first = _mm256_permute4x64_epi64(_mm256_packus_epi32(r0, r1), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16),
                     _mm_packus_epi32(_mm256_castsi256_si128(r2), _mm256_extracti128_si256(r2, 1)));
}

#include "engine/operators/frame_blend_body.h"

} // namespace

bool rowsAvx2(const FrameJob& job, int y0, int y1) { return runRows(job, y0, y1); }

} // namespace mpf::finalblend

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
