// The luminance-plane window of eight neighbouring pixels at once with AVX2: each
// lane is one pixel and adds its samples in the same order and with the same
// single-precision operations as the one-pixel loop, so the sums are the same.

#include "engine/operators/light/light_internal.h"

#include <immintrin.h>

// GCC takes the instruction set as a target pragma; clang as an attribute applied
// to each function.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace mplight {

void planeSums8Avx2(const Window& W, const uint16_t* plane, const int* key, int x, int y, float* sums, float* totals)
{
    const int v = W.v;
    const int s = W.step;
    const size_t w = static_cast<size_t>(W.width);
    int ky0 = -v;
    if (y + ky0 < 0)
        ky0 += (-(y + ky0) + s - 1) / s * s;
    const int ky1 = std::min(v, W.height - 1 - y);
    const __m256i keys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key));
    __m256 S = _mm256_setzero_ps();
    __m256 T = _mm256_setzero_ps();
    for (int ky = ky0; ky <= ky1; ky += s) {
        const int L = W.half[kMaxRadius + ky];
        const float* K =
            MP_KernelWeightTable + static_cast<size_t>(ky + kMaxRadius) * MP_KERNEL_WEIGHT_SIDE + kMaxRadius;
        const uint16_t* row = plane + static_cast<size_t>(y + ky) * w + static_cast<size_t>(x);
        for (int kx = -L; kx <= L; kx += s) {
            const __m256i z = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + kx)));
            const __m256i d = _mm256_abs_epi32(_mm256_sub_epi32(keys, z));
            const __m256 range = _mm256_i32gather_ps(MP_SharedTable2, d, 4);
            const __m256 wt = _mm256_mul_ps(range, _mm256_set1_ps(K[kx]));
            S = _mm256_add_ps(S, _mm256_mul_ps(_mm256_cvtepi32_ps(z), wt));
            T = _mm256_add_ps(T, wt);
        }
    }
    _mm256_storeu_ps(sums, S);
    _mm256_storeu_ps(totals, T);
}

} // namespace mplight

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
