// The innermost loops of the median and the HD patch operators, over runs of
// consecutive pixels or samples so that the compiler turns them into vector
// instructions. This text is compiled twice, for the baseline processor and with
// AVX2 (prep_avx2.cpp); PREP_LOOPS_NS names the namespace of each compilation.
// Every lane does the same single-precision operations in the same order as the
// per-pixel rules, so both compilations give the same results.
//
// No include guard: each translation unit includes it once, inside its own
// target options.

#include <algorithm>
#include <cstdint>

namespace prep::PREP_LOOPS_NS {

// Medians of the nine values around samples [s0, s1) of the middle row: the
// samples s - 3, s, s + 3 (the same channel of the left and right pixel) of the
// rows above, at and below. A fixed network of 19 compare-exchange steps.
inline void medianSamples(uint16_t* __restrict out, const uint16_t* __restrict r0, const uint16_t* __restrict r1,
                          const uint16_t* __restrict r2, int s0, int s1)
{
    for (int s = s0; s < s1; ++s) {
        uint16_t v0 = r0[s - 3], v1 = r0[s], v2 = r0[s + 3];
        uint16_t v3 = r1[s - 3], v4 = r1[s], v5 = r1[s + 3];
        uint16_t v6 = r2[s - 3], v7 = r2[s], v8 = r2[s + 3];
#define PREP_CX(a, b)                                                                                                \
    {                                                                                                                \
        const uint16_t lo = std::min(a, b);                                                                          \
        b = std::max(a, b);                                                                                          \
        a = lo;                                                                                                      \
    }
        PREP_CX(v1, v2) PREP_CX(v4, v5) PREP_CX(v7, v8) PREP_CX(v0, v1) PREP_CX(v3, v4) PREP_CX(v6, v7)
        PREP_CX(v1, v2) PREP_CX(v4, v5) PREP_CX(v7, v8) PREP_CX(v0, v3) PREP_CX(v5, v8) PREP_CX(v4, v7)
        PREP_CX(v3, v6) PREP_CX(v1, v4) PREP_CX(v2, v5) PREP_CX(v4, v7) PREP_CX(v4, v2) PREP_CX(v6, v4)
        PREP_CX(v4, v2)
#undef PREP_CX
        out[s] = v4;
    }
}

// The median's mix with the centre where the mask curve is at full strength:
// out = trunc(med * f + centre * f1), bounded to 0..65535, for n samples.
inline void medianMix(uint16_t* __restrict out, const uint16_t* __restrict med, const uint16_t* __restrict centre,
                      int n, float f, float f1)
{
    for (int i = 0; i < n; ++i) {
        const float e = static_cast<float>(med[i]) * f + static_cast<float>(centre[i]) * f1;
        const float b = e > 0.0f ? (e < 65535.0f ? e : 65535.0f) : 0.0f;
        out[i] = static_cast<uint16_t>(static_cast<int>(b));
    }
}

// Patch distances of n pixels for one candidate: D[i] = sum over the taps, in tap
// order, of wn[t] * (d * d), d = cand[t][i] - ref[t][i].
inline void patchDistances(float* __restrict D, int n, int taps, const float* const* cand, const float* const* ref,
                           const float* wn)
{
    for (int i = 0; i < n; ++i)
        D[i] = 0.0f;
    for (int t = 0; t < taps; ++t) {
        const float* __restrict c = cand[t];
        const float* __restrict r = ref[t];
        const float w = wn[t];
        for (int i = 0; i < n; ++i) {
            const float d = c[i] - r[i];
            D[i] = D[i] + w * (d * d);
        }
    }
}

// Weight-table indices of n distances: trunc(D), bounded to the table.
inline void weightIndices(int* __restrict idx, const float* __restrict D, int n)
{
    for (int i = 0; i < n; ++i) {
        const float v = D[i] > 0.0f ? (D[i] < 65535.0f ? D[i] : 65535.0f) : 0.0f;
        idx[i] = static_cast<int>(v);
    }
}

// Sums of one candidate: W += w, C_c += w * p_c for the three channels.
inline void accumulate(float* __restrict W, float* __restrict C0, float* __restrict C1, float* __restrict C2,
                       const float* __restrict w, const float* __restrict p0, const float* __restrict p1,
                       const float* __restrict p2, int n)
{
    for (int i = 0; i < n; ++i) {
        W[i] = W[i] + w[i];
        C0[i] = C0[i] + w[i] * p0[i];
        C1[i] = C1[i] + w[i] * p1[i];
        C2[i] = C2[i] + w[i] * p2[i];
    }
}

// One channel of the chroma family: W += w, C += w * p.
inline void accumulateOne(float* __restrict W, float* __restrict C, const float* __restrict w,
                          const float* __restrict p, int n)
{
    for (int i = 0; i < n; ++i) {
        W[i] = W[i] + w[i];
        C[i] = C[i] + w[i] * p[i];
    }
}

} // namespace prep::PREP_LOOPS_NS
