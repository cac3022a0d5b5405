// The innermost loops of the median and the HD patch operators, over runs of
// consecutive pixels or samples so that the compiler turns them into vector
// instructions. This text is compiled three times, for the baseline processor,
// with AVX2 (prep_avx2.cpp) and with AVX-512 (prep_avx512.cpp); PREP_LOOPS_NS
// names the namespace of each compilation. Every lane does the same
// single-precision operations in the same order as the per-pixel rules, so all
// compilations give the same results. The medians are integer minima and maxima
// and the median of nine is one of the nine values, so their forms may differ in
// the order of comparisons: the two-row medians take a shuffle form where the unit
// defines PREP_MEDIAN_VECTOR_BYTES (its vector width), the block form elsewhere.
//
// No include guard: each translation unit includes it once, inside its own
// target options.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace prep::PREP_LOOPS_NS {

// The median of nine from the three sorted columns around each of n samples:
// column values at i, i + 3 and i + 6 of lo, mid and hi (the same channel of the
// left, own and right pixel). The median of the nine is the median of the largest
// column minimum, the median of the column medians and the smallest column
// maximum. The median of nine values is one value, whichever way it is found.
inline void medianOfColumns(uint16_t* __restrict o, const uint16_t* __restrict lo, const uint16_t* __restrict mid,
                            const uint16_t* __restrict hi, int n)
{
    // Values, not references, go into min and max: the vectoriser takes a
    // reference chosen by a comparison for a gathered load.
    auto mn = [](uint16_t x, uint16_t y) -> uint16_t { return x < y ? x : y; };
    auto mx = [](uint16_t x, uint16_t y) -> uint16_t { return x < y ? y : x; };
    for (int i = 0; i < n; ++i) {
        const uint16_t l0 = lo[i], l1 = lo[i + 3], l2 = lo[i + 6];
        const uint16_t h0 = hi[i], h1 = hi[i + 3], h2 = hi[i + 6];
        const uint16_t m0 = mid[i], m1 = mid[i + 3], m2 = mid[i + 6];
        const uint16_t a = mx(mx(l0, l1), l2);
        const uint16_t c = mn(mn(h0, h1), h2);
        const uint16_t b = mx(mn(m0, m1), mn(mx(m0, m1), m2));
        o[i] = mx(mn(a, b), mn(mx(a, b), c));
    }
}

// Samples of a block of the median: the column sorts of a block, then the medians.
constexpr int kMedianBlock = 384;

// Medians of the nine values around samples [s0, s1) of the middle row: the
// samples s - 3, s, s + 3 (the same channel of the left and right pixel) of the
// rows above, at and below. The three values of each column are sorted once and
// serve the three windows that hold the column.
inline void medianSamples(uint16_t* __restrict out, const uint16_t* __restrict r0, const uint16_t* __restrict r1,
                          const uint16_t* __restrict r2, int s0, int s1)
{
    constexpr int kBlock = kMedianBlock;
    uint16_t lo[kBlock + 6], mid[kBlock + 6], hi[kBlock + 6];
    auto mn = [](uint16_t x, uint16_t y) -> uint16_t { return x < y ? x : y; };
    auto mx = [](uint16_t x, uint16_t y) -> uint16_t { return x < y ? y : x; };
    for (int b0 = s0; b0 < s1; b0 += kBlock) {
        const int n = std::min(kBlock, s1 - b0);
        const uint16_t* __restrict a0 = r0 + b0 - 3;
        const uint16_t* __restrict a1 = r1 + b0 - 3;
        const uint16_t* __restrict a2 = r2 + b0 - 3;
        for (int i = 0; i < n + 6; ++i) {
            const uint16_t a = a0[i], b = a1[i], c = a2[i];
            const uint16_t l = mn(a, b), h = mx(a, b);
            lo[i] = mn(l, c);
            hi[i] = mx(h, c);
            mid[i] = mx(l, mn(h, c));
        }
        medianOfColumns(out + b0, lo, mid, hi, n);
    }
}

#if defined(PREP_MEDIAN_VECTOR_BYTES)
// The two-row medians on whole vectors of kMedianLanes samples, for processors
// with an unsigned 16-bit minimum and a cross-lane shuffle. The column minimum,
// median and maximum of each sample are formed once, in registers; the columns of
// the left and right pixel (three samples away) come from the neighbouring vectors
// by a shuffle instead of from memory, so the loop reads each row once and writes
// nothing but the result.
typedef uint16_t MedianLanes __attribute__((vector_size(PREP_MEDIAN_VECTOR_BYTES)));
constexpr int kMedianLanes = PREP_MEDIAN_VECTOR_BYTES / 2;

struct MedianColumns {
    MedianLanes lo0, mid0, hi0; // rows r0, r1, r2
    MedianLanes lo1, mid1, hi1; // rows r1, r2, r3
};

__attribute__((always_inline)) inline MedianLanes lanesMin(MedianLanes x, MedianLanes y) { return x < y ? x : y; }
__attribute__((always_inline)) inline MedianLanes lanesMax(MedianLanes x, MedianLanes y) { return x < y ? y : x; }

__attribute__((always_inline)) inline MedianLanes loadLanes(const uint16_t* p)
{
    MedianLanes v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

__attribute__((always_inline)) inline void medianColumns(MedianColumns& k, const uint16_t* r0, const uint16_t* r1,
                                                         const uint16_t* r2, const uint16_t* r3, int i)
{
    const MedianLanes b = loadLanes(r1 + i), c = loadLanes(r2 + i);
    const MedianLanes p = lanesMin(b, c), q = lanesMax(b, c);
    const MedianLanes a = loadLanes(r0 + i), d = loadLanes(r3 + i);
    k.lo0 = lanesMin(p, a);
    k.hi0 = lanesMax(q, a);
    k.mid0 = lanesMax(p, lanesMin(q, a));
    k.lo1 = lanesMin(p, d);
    k.hi1 = lanesMax(q, d);
    k.mid1 = lanesMax(p, lanesMin(q, d));
}

// Lanes Off .. Off + kMedianLanes - 1 of the pair (x, y) laid end to end.
template <int Off, size_t... I>
__attribute__((always_inline)) inline MedianLanes lanesFrom(MedianLanes x, MedianLanes y, std::index_sequence<I...>)
{
    return __builtin_shufflevector(x, y, (static_cast<int>(I) + Off)...);
}

// The median of nine of one vector: the columns of the left pixel from (prev,
// cur), the own from cur, the right pixel's from (cur, next).
__attribute__((always_inline)) inline MedianLanes medianOfLanes(MedianLanes loP, MedianLanes lo, MedianLanes loN,
                                                                MedianLanes midP, MedianLanes mid, MedianLanes midN,
                                                                MedianLanes hiP, MedianLanes hi, MedianLanes hiN)
{
    constexpr auto seq = std::make_index_sequence<kMedianLanes>();
    const MedianLanes l0 = lanesFrom<kMedianLanes - 3>(loP, lo, seq), l2 = lanesFrom<3>(lo, loN, seq);
    const MedianLanes m0 = lanesFrom<kMedianLanes - 3>(midP, mid, seq), m2 = lanesFrom<3>(mid, midN, seq);
    const MedianLanes h0 = lanesFrom<kMedianLanes - 3>(hiP, hi, seq), h2 = lanesFrom<3>(hi, hiN, seq);
    const MedianLanes a = lanesMax(lanesMax(l0, lo), l2);
    const MedianLanes c = lanesMin(lanesMin(h0, hi), h2);
    const MedianLanes b = lanesMax(lanesMin(m0, mid), lanesMin(lanesMax(m0, mid), m2));
    return lanesMax(lanesMin(a, b), lanesMin(lanesMax(a, b), c));
}
#endif

// The medians of two neighbouring rows at once, samples [s0, s1): out0 from the
// rows r0, r1, r2 and out1 from r1, r2, r3. Both windows hold the rows r1 and r2,
// so each column pair of those is ordered once and the outer row of each window
// is merged into it: the same column minimum, median and maximum as sorting each
// column of three on its own, for five comparisons a column instead of six. Reads
// the samples s0 - 3 .. s1 + 2 of each row, as the one-row form.
inline void medianSamples2(uint16_t* __restrict out0, uint16_t* __restrict out1, const uint16_t* __restrict r0,
                           const uint16_t* __restrict r1, const uint16_t* __restrict r2,
                           const uint16_t* __restrict r3, int s0, int s1)
{
#if defined(PREP_MEDIAN_VECTOR_BYTES)
    // Whole vectors from v0 on, each reading the vectors before and after it: the
    // first starts a vector less three samples in, the last ends where the one after
    // it still lies inside the readable samples. The few samples before and after
    // take the one-row form.
    constexpr int N = kMedianLanes;
    const int v0 = s0 + N - 3;
    const int count = s1 + 3 - 2 * N >= v0 ? (s1 + 3 - 2 * N - v0) / N + 1 : 0;
    if (count > 0) {
        const int v1 = v0 + count * N;
        MedianColumns prev, cur, next;
        medianColumns(prev, r0, r1, r2, r3, v0 - N);
        medianColumns(cur, r0, r1, r2, r3, v0);
        for (int i = v0; i < v1; i += N) {
            medianColumns(next, r0, r1, r2, r3, i + N);
            const MedianLanes o0 = medianOfLanes(prev.lo0, cur.lo0, next.lo0, prev.mid0, cur.mid0, next.mid0,
                                                 prev.hi0, cur.hi0, next.hi0);
            const MedianLanes o1 = medianOfLanes(prev.lo1, cur.lo1, next.lo1, prev.mid1, cur.mid1, next.mid1,
                                                 prev.hi1, cur.hi1, next.hi1);
            std::memcpy(out0 + i, &o0, sizeof(o0));
            std::memcpy(out1 + i, &o1, sizeof(o1));
            prev = cur;
            cur = next;
        }
        medianSamples(out0, r0, r1, r2, s0, v0);
        medianSamples(out1, r1, r2, r3, s0, v0);
        medianSamples(out0, r0, r1, r2, v1, s1);
        medianSamples(out1, r1, r2, r3, v1, s1);
        return;
    }
#endif
    constexpr int kBlock = kMedianBlock;
    uint16_t lo0[kBlock + 6], mid0[kBlock + 6], hi0[kBlock + 6];
    uint16_t lo1[kBlock + 6], mid1[kBlock + 6], hi1[kBlock + 6];
    auto mn = [](uint16_t x, uint16_t y) -> uint16_t { return x < y ? x : y; };
    auto mx = [](uint16_t x, uint16_t y) -> uint16_t { return x < y ? y : x; };
    for (int b0 = s0; b0 < s1; b0 += kBlock) {
        const int n = std::min(kBlock, s1 - b0);
        const uint16_t* __restrict a0 = r0 + b0 - 3;
        const uint16_t* __restrict a1 = r1 + b0 - 3;
        const uint16_t* __restrict a2 = r2 + b0 - 3;
        const uint16_t* __restrict a3 = r3 + b0 - 3;
        for (int i = 0; i < n + 6; ++i) {
            const uint16_t b = a1[i], c = a2[i];
            const uint16_t p = mn(b, c), q = mx(b, c);
            const uint16_t a = a0[i], d = a3[i];
            lo0[i] = mn(p, a);
            hi0[i] = mx(q, a);
            mid0[i] = mx(p, mn(q, a));
            lo1[i] = mn(p, d);
            hi1[i] = mx(q, d);
            mid1[i] = mx(p, mn(q, d));
        }
        medianOfColumns(out0 + b0, lo0, mid0, hi0, n);
        medianOfColumns(out1 + b0, lo1, mid1, hi1, n);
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

// Distances of a span of kPatchSpan pixels from squared differences: D[i] = sum
// over the taps, in tap order, of wn[t] * q[t][i]. The whole span stays in
// registers over all taps (its sums are independent, so they overlap in the
// pipeline); the rows q[t] are readable over the whole span. Written with vectors
// of sixteen floats: as a plain loop the compiler interleaves pairs of taps and
// leaves the result scalar. Each lane is the same multiply and add.
inline void tapSums(float* __restrict D, int taps, const float* const* q, const float* wn)
{
    typedef float Lanes __attribute__((vector_size(64)));
    constexpr int kVectors = kPatchSpan / 16;
    Lanes acc[kVectors];
    for (int k = 0; k < kVectors; ++k)
        acc[k] = Lanes{};
    for (int t = 0; t < taps; ++t) {
        const float w = wn[t];
        for (int k = 0; k < kVectors; ++k) {
            Lanes x;
            std::memcpy(&x, q[t] + 16 * k, sizeof(x));
            acc[k] = acc[k] + w * x;
        }
    }
    std::memcpy(D, acc, sizeof(acc));
}

// The tile of the nearest search window (L = 1) without the class gate: the
// candidates above, left, centre, right and below. A pixel's distance to its left
// neighbour's patch is that neighbour's distance to its right one: the same squares
// (a difference and its negation square alike) summed over the taps in the same
// order, so the same weight. Only the right and the downward weights are formed,
// over the tile and one more column to the left and row above; the upward and the
// leftward ones are read from the pixel above and the one to the left, and the
// centre's distance is 0 everywhere. The sums then take the five candidates in the
// order of the rule, as the general tile does.
inline void patchTileNear(const PatchTileArgs& a)
{
    constexpr int kDStride = kPatchSpan + 2 * kPatchMaxK + 12;
    alignas(64) float dd[(kPatchTileRows + 1 + 2 * kPatchMaxK) * kDStride];
    alignas(64) float WR[kPatchTileRows][kPatchSpan + 16]; // [r][1 + i]: column i's rightward weight, i >= -1
    alignas(64) float WD[kPatchTileRows + 1][kPatchSpan];  // [1 + r][i]: row r's downward weight, r >= -1
    alignas(64) float D[kPatchSpan];
    alignas(64) int idx[kPatchSpan];
    const int K = a.K, n = a.n, rows = a.rows, taps = a.taps;
    const size_t stride = a.stride;
    const size_t w = static_cast<size_t>(a.width);
    std::memset(dd, 0, sizeof(dd));
    for (int i = 0; i < rows * kPatchSpan; ++i)
        a.W[i] = a.C0[i] = a.C1[i] = a.C2[i] = 0.0f;
    auto weightOf = [&](float d) {
        const float v = d > 0.0f ? (d < 65535.0f ? d : 65535.0f) : 0.0f;
        return a.table[static_cast<int>(v)];
    };
    // Rightward: squares of L(Y, X + 1) - L(Y, X) over rows y0 - K .. and columns x0 - 1 - K ..
    {
        const int dn = n + 2 * K + 1;
        for (int r = 0; r < rows + 2 * K; ++r) {
            const size_t Y = static_cast<size_t>(a.y0 - K + r);
            const float* __restrict ref = a.plane + Y * stride + (a.x0 - 1 - K);
            float* __restrict d = dd + r * kDStride;
            for (int i = 0; i < dn; ++i) {
                const float t = ref[i + 1] - ref[i];
                d[i] = t * t;
            }
        }
        for (int r = 0; r < rows; ++r) {
            const float* q[kPatchTaps];
            for (int t = 0; t < taps; ++t)
                q[t] = dd + (r + K + a.tdy[t]) * kDStride + (1 + K + a.tdx[t]);
            tapSums(D, taps, q, a.twN);
            weightIndices(idx, D, n);
            for (int i = 0; i < n; ++i)
                WR[r][1 + i] = a.table[idx[i]];
            float d0 = 0.0f; // column -1, lane by lane as tapSums forms it
            for (int t = 0; t < taps; ++t)
                d0 = d0 + a.twN[t] * dd[(r + K + a.tdy[t]) * kDStride + (K + a.tdx[t])];
            WR[r][0] = weightOf(d0);
        }
    }
    // Downward: squares of L(Y + 1, X) - L(Y, X) over rows y0 - 1 - K .. and columns x0 - K ..
    {
        const int dn = n + 2 * K;
        for (int r = 0; r < rows + 1 + 2 * K; ++r) {
            const size_t Y = static_cast<size_t>(a.y0 - 1 - K + r);
            const float* __restrict ref = a.plane + Y * stride + (a.x0 - K);
            const float* __restrict cand = ref + stride;
            float* __restrict d = dd + r * kDStride;
            for (int i = 0; i < dn; ++i) {
                const float t = cand[i] - ref[i];
                d[i] = t * t;
            }
        }
        for (int r = -1; r < rows; ++r) {
            const float* q[kPatchTaps];
            for (int t = 0; t < taps; ++t)
                q[t] = dd + (r + 1 + K + a.tdy[t]) * kDStride + (K + a.tdx[t]);
            tapSums(D, taps, q, a.twN);
            weightIndices(idx, D, n);
            for (int i = 0; i < n; ++i)
                WD[1 + r][i] = a.table[idx[i]];
        }
    }
    const float wc = weightOf(0.0f);
    // The five candidates' additions in one pass, each sum held in a register: the
    // same additions in the same order as five passes of accumulate. Vectors of
    // sixteen lanes, as the plain loop stays scalar; the rest lane by lane.
    typedef float V __attribute__((vector_size(64)));
    for (int r = 0; r < rows; ++r) {
        const float* row = a.plane + static_cast<size_t>(a.y0 + r) * stride + a.x0;
        float* W = a.W + r * kPatchSpan;
        float* C[3] = {a.C0 + r * kPatchSpan, a.C1 + r * kPatchSpan, a.C2 + r * kPatchSpan};
        // The candidates in the rule's order: above, left, centre, right, below.
        const float* wt[5] = {WD[r], WR[r], nullptr, WR[r] + 1, WD[r + 1]};
        const float* px[5] = {row - stride, row - 1, row, row + 1, row + stride};
        const int nv = n & ~15;
        for (int i = 0; i < nv; i += 16) {
            V sW, s[3], wk, p;
            std::memcpy(&sW, W + i, sizeof(V));
            for (int c = 0; c < 3; ++c)
                std::memcpy(&s[c], C[c] + i, sizeof(V));
            for (int k = 0; k < 5; ++k) {
                if (k == 2)
                    wk = V{} + wc;
                else
                    std::memcpy(&wk, wt[k] + i, sizeof(V));
                sW = sW + wk;
                for (int c = 0; c < 3; ++c) {
                    std::memcpy(&p, px[k] + (c + 1) * w + i, sizeof(V));
                    s[c] = s[c] + wk * p;
                }
            }
            std::memcpy(W + i, &sW, sizeof(V));
            for (int c = 0; c < 3; ++c)
                std::memcpy(C[c] + i, &s[c], sizeof(V));
        }
        for (int i = nv; i < n; ++i)
            for (int k = 0; k < 5; ++k) {
                const float wi = k == 2 ? wc : wt[k][i];
                W[i] = W[i] + wi;
                for (int c = 0; c < 3; ++c)
                    C[c][i] = C[c][i] + wi * px[k][(c + 1) * w + i];
            }
    }
}

// The luminance patch sums of one tile of interior pixels (PatchTileArgs), each
// pixel's sums formed in the order of the per-pixel interior rule: candidates row
// by row, a candidate's distance over the diamond's taps in order, its weight from
// the table (zero where the class gate leaves it out), then W += w, C_c += w p_c.
// A tap's term w_t (d * d) reads d = L(Y + v, X + u) - L(Y, X) at the tap's plane
// position (X, Y); neighbouring pixels share those positions, so the squares of a
// candidate are formed once over the tile and its border of K and read by every
// pixel whose patch covers them: the same numbers, summed in the same order.
inline void patchTile(const PatchTileArgs& a)
{
    constexpr int kDStride = kPatchSpan + 2 * kPatchMaxK + 12; // a tap reads up to 2 K + 63
    alignas(64) float dd[(kPatchTileRows + 2 * kPatchMaxK) * kDStride];
    alignas(64) float D[kPatchSpan];
    alignas(64) float Wt[kPatchSpan];
    alignas(64) int idx[kPatchSpan];
    const int K = a.K, L = a.L, n = a.n, rows = a.rows, taps = a.taps;
    if (L == 1 && !a.classes && !a.allCandidates) {
        patchTileNear(a);
        return;
    }
    const int dn = n + 2 * K;
    // The squares past dn are read by tapSums for the whole span and never used:
    // they stay 0.
    std::memset(dd, 0, sizeof(dd));
    for (int i = 0; i < rows * kPatchSpan; ++i)
        a.W[i] = a.C0[i] = a.C1[i] = a.C2[i] = 0.0f;
    const size_t stride = a.stride;
    const size_t w = static_cast<size_t>(a.width);
    for (int v = -L; v <= L; ++v) {
        const int ll = L - (v < 0 ? -v : v);
        for (int u = -ll; u <= ll; ++u) {
            for (int r = 0; r < rows + 2 * K; ++r) {
                const size_t Y = static_cast<size_t>(a.y0 - K + r);
                const float* __restrict cand = a.plane + (Y + v) * stride + (a.x0 - K + u);
                const float* __restrict ref = a.plane + Y * stride + (a.x0 - K);
                float* __restrict d = dd + r * kDStride;
                for (int i = 0; i < dn; ++i) {
                    const float t = cand[i] - ref[i];
                    d[i] = t * t;
                }
            }
            for (int r = 0; r < rows; ++r) {
                const float* q[kPatchTaps];
                for (int t = 0; t < taps; ++t)
                    q[t] = dd + (r + K + a.tdy[t]) * kDStride + (K + a.tdx[t]);
                tapSums(D, taps, q, a.twN);
                weightIndices(idx, D, n);
                for (int i = 0; i < n; ++i)
                    Wt[i] = a.table[idx[i]];
                const size_t y = static_cast<size_t>(a.y0 + r);
                if (a.classes) {
                    // Each pixel's pair (range, mean) read as one 32-bit word, range in the low half.
                    uint32_t refc[kPatchSpan], candc[kPatchSpan];
                    std::memcpy(refc, a.classes + (y * w + a.x0) * 2, static_cast<size_t>(n) * 4);
                    std::memcpy(candc, a.classes + ((y + v) * w + a.x0 + u) * 2, static_cast<size_t>(n) * 4);
                    const int thr = a.thr;
                    for (int i = 0; i < n; ++i) {
                        const int dr = static_cast<int>(refc[i] & 0xFFFFu) - static_cast<int>(candc[i] & 0xFFFFu);
                        const int dm = static_cast<int>(refc[i] >> 16) - static_cast<int>(candc[i] >> 16);
                        const bool keep = (dr < thr) & (-dr < thr) & (dm < thr) & (-dm < thr);
                        Wt[i] = keep ? Wt[i] : 0.0f;
                    }
                }
                const float* row = a.plane + (y + v) * stride + a.x0 + u;
                accumulate(a.W + r * kPatchSpan, a.C0 + r * kPatchSpan, a.C1 + r * kPatchSpan, a.C2 + r * kPatchSpan, Wt,
                           row + w, row + 2 * w, row + 3 * w, n);
            }
        }
    }
}

// The unblended result of n interior pixels of the luminance family from their sums
// W, C0..C2, mask values v and own channels p0..p2, as 16-bit RGB to out: the
// denoise mixes the weighted mean with the pixel by v, the sharpen pushes the pixel
// away from the mean and mixes that in by v; each value bounded to 0..1 and written
// as trunc(value * 65535) in double precision, the engine's 16-bit store.
inline void finishSpan(uint16_t* __restrict out, int n, bool sharpen, const float* __restrict v,
                       const float* __restrict W, const float* __restrict C0, const float* __restrict C1,
                       const float* __restrict C2, const float* __restrict p0, const float* __restrict p1,
                       const float* __restrict p2)
{
    // Written with vectors of eight lanes: as a plain loop the bounding and the store
    // through double precision stay scalar. Each lane does the same operations.
    typedef float F8 __attribute__((vector_size(32)));
    typedef double D8 __attribute__((vector_size(64)));
    typedef int I8 __attribute__((vector_size(32)));
    constexpr int kMax = kPatchSpan;
    alignas(64) int o[3][kMax];
    const float* C[3] = {C0, C1, C2};
    const float* P[3] = {p0, p1, p2};
    // Vectors go in and out of the helpers through memory (the baseline form may not
    // pass them in registers); inlined, the copies vanish.
    auto load = [](F8& x, const float* a) { std::memcpy(&x, a, sizeof(x)); };
    auto to16 = [](int* dst, const F8& x) {
        const F8 zero = F8{}, one = zero + 1.0f;
        const F8 b = x > zero ? (x > one ? one : x) : zero;
        const I8 r = __builtin_convertvector(__builtin_convertvector(b, D8) * 65535.0, I8);
        std::memcpy(dst, &r, sizeof(r));
    };
    auto to16One = [](float x) {
        const float b = x > 0.0f ? (x > 1.0f ? 1.0f : x) : 0.0f;
        return static_cast<int>(static_cast<double>(b) * 65535.0);
    };
    const int nv = n & ~7;
    for (int c = 0; c < 3; ++c) {
        const float* __restrict Cc = C[c];
        const float* __restrict Pc = P[c];
        if (!sharpen) {
            for (int i = 0; i < nv; i += 8) {
                F8 vi, pi, Wi, Ci;
                load(vi, v + i), load(pi, Pc + i), load(Wi, W + i), load(Ci, Cc + i);
                const F8 sv = vi / Wi;
                to16(&o[c][i], sv * Ci + (1.0f - vi) * pi);
            }
            for (int i = nv; i < n; ++i) {
                const float sv = v[i] / W[i];
                o[c][i] = to16One(sv * Cc[i] + (1.0f - v[i]) * Pc[i]);
            }
        } else {
            for (int i = 0; i < nv; i += 8) {
                F8 vi, pi, Wi, Ci;
                load(vi, v + i), load(pi, Pc + i), load(Wi, W + i), load(Ci, Cc + i);
                const F8 r = 1.0f / Wi;
                const F8 E = Ci * r;
                const F8 x1 = 2.0f * pi - E;
                const F8 x2 = x1 + 0.2f * (x1 - pi);
                to16(&o[c][i], pi * (1.0f - vi) + x2 * vi);
            }
            for (int i = nv; i < n; ++i) {
                const float r = 1.0f / W[i];
                const float E = Cc[i] * r;
                const float x1 = 2.0f * Pc[i] - E;
                const float x2 = x1 + 0.2f * (x1 - Pc[i]);
                o[c][i] = to16One(Pc[i] * (1.0f - v[i]) + x2 * v[i]);
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        out[3 * i] = static_cast<uint16_t>(o[0][i]);
        out[3 * i + 1] = static_cast<uint16_t>(o[1][i]);
        out[3 * i + 2] = static_cast<uint16_t>(o[2][i]);
    }
}

// Plane values of n pixels of 16-bit RGB: each channel times c (the single-precision
// 1/65535) and the luminance (lr R + lg G) + lb B from those floats.
inline void planeRow(const uint16_t* __restrict s, int n, float* __restrict L, float* __restrict R,
                     float* __restrict G, float* __restrict B, float c, float lr, float lg, float lb)
{
    for (int x = 0; x < n; ++x) {
        R[x] = static_cast<float>(s[3 * x]) * c;
        G[x] = static_cast<float>(s[3 * x + 1]) * c;
        B[x] = static_cast<float>(s[3 * x + 2]) * c;
    }
    for (int x = 0; x < n; ++x)
        L[x] = (lr * R[x] + lg * G[x]) + lb * B[x];
}

} // namespace prep::PREP_LOOPS_NS
