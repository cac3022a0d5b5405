// The final blend with AVX-512: sixteen pixels (48 channel values, three vectors) a
// step. The rows themselves are in frame_blend_body.h, shared with the AVX2 form;
// this file gives them their sixteen-lane operations.

#include "engine/operators/frame_blend.h"
#include "engine/operators/mp_frame.h"

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"

#include <array>
#include <cstring>
#include <immintrin.h>
#include <utility>

// Every function of this file gets the instruction set (GCC's target pragma; clang
// takes the same as an attribute applied to each function).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif
// GCC 12 warns about the deliberately undefined register that several AVX-512
// intrinsics pass as their unused merge source.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace mpf::finalblend {
namespace {

constexpr int kStep = 16;
using V = __m512;
using VI = __m512i;
using Mask = __mmask16;

inline V k(float v) { return _mm512_set1_ps(v); }
inline V add(V a, V b) { return _mm512_add_ps(a, b); }
inline V sub(V a, V b) { return _mm512_sub_ps(a, b); }
inline V mul(V a, V b) { return _mm512_mul_ps(a, b); }
inline V div(V a, V b) { return _mm512_div_ps(a, b); }
inline V sqrtv(V a) { return _mm512_sqrt_ps(a); }
inline V absv(V a)
{
    return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(a), _mm512_set1_epi32(0x7fffffff)));
}
// max_ps(a, b) is a > b ? a : b and min_ps(a, b) a < b ? a : b, as written in the modes.
inline V larger(V a, V b) { return _mm512_max_ps(a, b); }
inline V smaller(V a, V b) { return _mm512_min_ps(a, b); }
inline V sel(Mask c, V a, V b) { return _mm512_mask_blend_ps(c, b, a); }
inline Mask le(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
inline Mask lt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
inline Mask gt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
inline Mask ge(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
inline bool any(Mask m) { return m != 0; }

inline VI widen(const uint16_t* p)
{
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}
inline V toFloat(VI v) { return _mm512_cvtepi32_ps(v); }
inline VI truncate(V v) { return _mm512_cvttps_epi32(v); }
inline VI decrementWhere(VI n, Mask m) { return _mm512_mask_sub_epi32(n, m, n, _mm512_set1_epi32(1)); }
inline V loadFloats(const float* p) { return _mm512_loadu_ps(p); }

// Lane l of part j takes the weight of pixel (16 j + l) / 3.
inline VI spreadIndex(int part)
{
    alignas(64) int32_t index[16];
    for (int l = 0; l < 16; ++l)
        index[l] = (16 * part + l) / 3;
    return _mm512_load_si512(index);
}
inline V spread(V w, VI index) { return _mm512_permutexvar_ps(index, w); }

// The values are in 0..65535, so keeping the low 16 bits of each is exact.
inline void store3(uint16_t* d, VI r0, VI r1, VI r2)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm512_cvtepi32_epi16(r0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 16), _mm512_cvtepi32_epi16(r1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), _mm512_cvtepi32_epi16(r2));
}

#include "engine/operators/frame_blend_body.h"

} // namespace

bool rowsAvx512(const FrameJob& job, int y0, int y1) { return runRows(job, y0, y1); }

} // namespace mpf::finalblend

#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
