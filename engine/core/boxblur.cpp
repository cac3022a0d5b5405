// Iterated separable box blurs. One algorithm for every element kind: a running sum
// along each row into an intermediate plane, then a running sum down each column
// into the destination, repeated pass by pass.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/picture_memory.h"
#include "engine/core/picture_memory.h"
#include "engine/core/mp_tasks.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <immintrin.h>

namespace {

// ---------------------------------------------------------------- element kinds
// T: element type; PS: elements a pixel; MASK: channels blurred (bit c = channel c).
// Integer kinds scale a running sum S by ((S >> 8) * m) >> 8 with m = 65536 div 2r in
// both passes; the 8-bit pre-shift keeps the product small (and costs a little level).

template <class T, int PS, int MASK>
struct IntKind {
    using Elem = T;
    static constexpr int kPixel = PS;
    static constexpr int kMask = MASK;
    static constexpr bool kFloat = false;
};
using Kind16s = IntKind<int16_t, 1, 1>;
using Kind16u = IntKind<uint16_t, 1, 1>;
using KindRGB48 = IntKind<uint16_t, 3, 7>;
using KindVector48 = IntKind<uint16_t, 3, 5>;

// Three floats: the horizontal pass stores plain sums, the vertical pass scales by
// (1 / 2r) / 2r.
struct KindFloat3 {
    using Elem = float;
    static constexpr int kPixel = 3;
    static constexpr int kMask = 7;
    static constexpr bool kFloat = true;
};
// One float: both passes scale by 1 / 2r, the vertical pass stores no negative value.
struct KindFloat1 {
    using Elem = float;
    static constexpr int kPixel = 1;
    static constexpr int kMask = 1;
    static constexpr bool kFloat = true;
};

template <int MASK, class F>
inline void forChannels(F&& f)
{
    if constexpr ((MASK & 1) != 0)
        f(0);
    if constexpr ((MASK & 2) != 0)
        f(1);
    if constexpr ((MASK & 4) != 0)
        f(2);
}

// How sums become elements: integer kinds carry m, float kinds their factors.
template <class K, class Acc>
struct Scale {
    int m = 0;
    float hf = 1.0f, vf = 1.0f;

    explicit Scale(int r)
    {
        if constexpr (K::kFloat) {
            const float inv = 1.0f / static_cast<float>(2 * r);
            if constexpr (K::kPixel == 3) {
                hf = 1.0f;
                vf = inv / static_cast<float>(2 * r);
            } else {
                hf = inv;
                vf = inv;
            }
        } else {
            m = 65536 / (2 * r);
        }
    }
    typename K::Elem horizontal(Acc s) const
    {
        if constexpr (K::kFloat) {
            if constexpr (K::kPixel == 3)
                return s;
            else
                return s * hf;
        } else {
            return static_cast<typename K::Elem>(((s >> 8) * m) >> 8);
        }
    }
    typename K::Elem vertical(Acc s) const
    {
        if constexpr (K::kFloat) {
            const float v = s * vf;
            if constexpr (K::kPixel == 1)
                return v > 0.0f ? v : 0.0f;
            else
                return v;
        } else {
            return static_cast<typename K::Elem>(((s >> 8) * m) >> 8);
        }
    }
};

// ---------------------------------------------------------------- one row, clamped
// Output i is the sum of the 2r taps i - r + 1 .. i + r, taps beyond the row taking the
// nearest end value. The sum starts as the window of output -1 and moves by one tap in
// and one tap out; the row is walked in three stretches so the middle one needs no
// index tests.
template <class K, class Acc>
void rowClamped(const typename K::Elem* in, typename K::Elem* out, int n, int r, const Scale<K, Acc>& sc)
{
    constexpr int P = K::kPixel;
    Acc s[3] = {};
    forChannels<K::kMask>([&](int c) {
        s[c] = static_cast<Acc>(r) * static_cast<Acc>(in[c]);
        for (int k = 0; k < r; ++k)
            s[c] += static_cast<Acc>(in[(k < n ? k : n - 1) * P + c]);
    });
    int i = 0;
    const int endA = r < n ? r : n;
    for (; i < endA; ++i) {
        const int e = (i + r < n ? i + r : n - 1) * P;
        forChannels<K::kMask>([&](int c) {
            s[c] += static_cast<Acc>(in[e + c]) - static_cast<Acc>(in[c]);
            out[i * P + c] = sc.horizontal(s[c]);
        });
    }
    for (; i < n - r; ++i) {
        const typename K::Elem* a = in + (i + r) * P;
        const typename K::Elem* b = in + (i - r) * P;
        forChannels<K::kMask>([&](int c) {
            s[c] += static_cast<Acc>(a[c]) - static_cast<Acc>(b[c]);
            out[i * P + c] = sc.horizontal(s[c]);
        });
    }
    const typename K::Elem* last = in + (n - 1) * P;
    for (; i < n; ++i) {
        const typename K::Elem* b = in + (i - r > 0 ? i - r : 0) * P;
        forChannels<K::kMask>([&](int c) {
            s[c] += static_cast<Acc>(last[c]) - static_cast<Acc>(b[c]);
            out[i * P + c] = sc.horizontal(s[c]);
        });
    }
}

// One row with wrap-around taps: indices reduced modulo n, however long the window.
template <class K, class Acc>
void rowWrapped(const typename K::Elem* in, typename K::Elem* out, int n, int r, const Scale<K, Acc>& sc)
{
    constexpr int P = K::kPixel;
    auto mod = [n](long i) { return static_cast<int>(((i % n) + n) % n); };
    Acc s[3] = {};
    forChannels<K::kMask>([&](int c) {
        for (long k = -r; k < r; ++k)
            s[c] += static_cast<Acc>(in[mod(k) * P + c]);
    });
    int enter = mod(r), leave = mod(-r);
    for (int i = 0; i < n; ++i) {
        forChannels<K::kMask>([&](int c) {
            s[c] += static_cast<Acc>(in[enter * P + c]) - static_cast<Acc>(in[leave * P + c]);
            out[i * P + c] = sc.horizontal(s[c]);
        });
        enter = enter + 1 == n ? 0 : enter + 1;
        leave = leave + 1 == n ? 0 : leave + 1;
    }
}

// ---------------------------------------------------------------- vertical step kernels
// One output row of the vertical pass of an integer kind over a run of elements:
// acc += entering - leaving, output ((acc >> 8) * m) >> 8. Eight elements at a time;
// an AVX2 form uses the wide integer unit where it exists, chosen with the engine's
// processor check (function multi-versioning would resolve through a load-time
// resolver, which runs before a sanitizer's runtime is ready and crashes it).

typedef int32_t V8i __attribute__((vector_size(32)));
typedef uint16_t V8u __attribute__((vector_size(16)));
typedef int16_t V8s __attribute__((vector_size(16)));

template <class T, class V>
[[gnu::always_inline]] inline void verticalStep(const T* a, const T* b, T* d, int32_t* acc, size_t count, int m)
{
    size_t e = 0;
    for (; e + 8 <= count; e += 8) {
        V va, vb;
        V8i ac;
        std::memcpy(&va, a + e, sizeof va);
        std::memcpy(&vb, b + e, sizeof vb);
        std::memcpy(&ac, acc + e, sizeof ac);
        ac += __builtin_convertvector(va, V8i) - __builtin_convertvector(vb, V8i);
        std::memcpy(acc + e, &ac, sizeof ac);
        const V out = __builtin_convertvector(((ac >> 8) * m) >> 8, V);
        std::memcpy(d + e, &out, sizeof out);
    }
    for (; e < count; ++e) {
        acc[e] += static_cast<int32_t>(a[e]) - static_cast<int32_t>(b[e]);
        d[e] = static_cast<T>(((acc[e] >> 8) * m) >> 8);
    }
}

template <class T, class V>
__attribute__((target("avx2"))) void verticalStepAvx2(const T* a, const T* b, T* d, int32_t* acc, size_t count,
                                                       int m)
{
    verticalStep<T, V>(a, b, d, acc, count, m);
}

template <class T, class V>
void verticalStepBaseline(const T* a, const T* b, T* d, int32_t* acc, size_t count, int m)
{
    verticalStep<T, V>(a, b, d, acc, count, m);
}

void verticalStepU16(const uint16_t* a, const uint16_t* b, uint16_t* d, int32_t* acc, size_t count, int m)
{
    if (MP_CpuHasAVX2())
        verticalStepAvx2<uint16_t, V8u>(a, b, d, acc, count, m);
    else
        verticalStepBaseline<uint16_t, V8u>(a, b, d, acc, count, m);
}

void verticalStepS16(const int16_t* a, const int16_t* b, int16_t* d, int32_t* acc, size_t count, int m)
{
    if (MP_CpuHasAVX2())
        verticalStepAvx2<int16_t, V8s>(a, b, d, acc, count, m);
    else
        verticalStepBaseline<int16_t, V8s>(a, b, d, acc, count, m);
}

// One row of the horizontal pass of RGB48 with the three channels of a pixel in one
// vector: the same running sums and scaling as rowClamped. A pixel is loaded and
// stored as 8 bytes, 2 beyond it: the caller keeps the last row of the plane (whose
// last pixel ends the buffer), and any row whose successor another task may write
// meanwhile, on the plain path; the row's last pixel is stored as 6 bytes so the
// neighbouring row of another task is never touched.
__attribute__((target("avx2"))) inline __m128i pixelRGB48(const uint16_t* p)
{
    return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

__attribute__((target("avx2"))) inline __m128i scaledRGB48(__m128i s, __m128i m)
{
    return _mm_packus_epi32(_mm_srai_epi32(_mm_mullo_epi32(_mm_srai_epi32(s, 8), m), 8), _mm_setzero_si128());
}

__attribute__((target("avx2"))) void rowRGB48(const uint16_t* in, uint16_t* out, int n, int r, int m)
{
    const __m128i mv = _mm_set1_epi32(m);
#define TK_PUT(i, s) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + static_cast<size_t>(i) * 3), scaledRGB48(s, mv))
    const __m128i first = pixelRGB48(in);
    __m128i s = _mm_mullo_epi32(first, _mm_set1_epi32(r));
    for (int k = 0; k < r; ++k)
        s = _mm_add_epi32(s, pixelRGB48(in + (k < n ? k : n - 1) * 3));
    // Every output but the last is stored as 8 bytes.
    const int stop = n - 1;
    int i = 0;
    const int endA = r < stop ? r : stop;
    for (; i < endA; ++i) {
        s = _mm_add_epi32(s, _mm_sub_epi32(pixelRGB48(in + (i + r < n ? i + r : n - 1) * 3), first));
        TK_PUT(i, s);
    }
    const int endB = n - r < stop ? n - r : stop;
    for (; i < endB; ++i) {
        s = _mm_add_epi32(s, _mm_sub_epi32(pixelRGB48(in + (i + r) * 3), pixelRGB48(in + (i - r) * 3)));
        TK_PUT(i, s);
    }
    const __m128i last = pixelRGB48(in + (n - 1) * 3);
    for (; i < n; ++i) {
        const int leave = i - r > 0 ? i - r : 0;
        const __m128i enter = i + r < n ? pixelRGB48(in + (i + r) * 3) : last;
        s = _mm_add_epi32(s, _mm_sub_epi32(enter, pixelRGB48(in + leave * 3)));
        if (i < stop) {
            TK_PUT(i, s);
        } else {
            alignas(16) uint16_t v[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(v), scaledRGB48(s, mv));
            std::memcpy(out + static_cast<size_t>(i) * 3, v, 6);
        }
    }
#undef TK_PUT
}


// ---------------------------------------------------------------- columns
// Columns [x0, x1) of a plane: one accumulator per element, rows walked in memory
// order. Row index functions give the entering and leaving row of output y and the
// rows of the start window. Returns false when the accumulators cannot be had.
template <class K, class Acc, bool Wrap>
bool columns(const typename K::Elem* in, typename K::Elem* out, int width, int height, int x0, int x1, int r,
             const Scale<K, Acc>& sc, Acc* acc)
{
    constexpr int P = K::kPixel;
    constexpr bool kFull = K::kMask == (1 << P) - 1;
    const size_t rowElems = static_cast<size_t>(width) * P;
    const size_t e0 = static_cast<size_t>(x0) * P;
    const size_t count = static_cast<size_t>(x1 - x0) * P;
    auto row = [&](long y) { return in + static_cast<size_t>(y) * rowElems + e0; };
    auto clampRow = [height](long y) { return y < 0 ? 0L : (y > height - 1 ? static_cast<long>(height - 1) : y); };
    auto wrapRow = [height](long y) { return ((y % height) + height) % height; };
    auto pick = [&](long y) { return Wrap ? wrapRow(y) : clampRow(y); };

    // Window of output -1: rows -r .. r - 1.
    std::memset(acc, 0, count * sizeof(Acc));
    for (long k = -r; k < r; ++k) {
        const typename K::Elem* a = row(pick(k));
        if constexpr (kFull) {
            for (size_t e = 0; e < count; ++e)
                acc[e] += static_cast<Acc>(a[e]);
        } else {
            for (size_t p = 0; p < count; p += P)
                forChannels<K::kMask>([&](int c) { acc[p + c] += static_cast<Acc>(a[p + c]); });
        }
    }
    for (int y = 0; y < height; ++y) {
        const typename K::Elem* a = row(pick(static_cast<long>(y) + r));
        const typename K::Elem* b = row(pick(static_cast<long>(y) - r));
        typename K::Elem* d = out + static_cast<size_t>(y) * rowElems + e0;
        if constexpr (kFull && !K::kFloat && std::is_same_v<Acc, int32_t>) {
            if constexpr (std::is_same_v<typename K::Elem, uint16_t>)
                verticalStepU16(a, b, d, acc, count, sc.m);
            else
                verticalStepS16(a, b, d, acc, count, sc.m);
        } else if constexpr (kFull) {
            for (size_t e = 0; e < count; ++e) {
                acc[e] += static_cast<Acc>(a[e]) - static_cast<Acc>(b[e]);
                d[e] = sc.vertical(acc[e]);
            }
        } else {
            for (size_t p = 0; p < count; p += P)
                forChannels<K::kMask>([&](int c) {
                    acc[p + c] += static_cast<Acc>(a[p + c]) - static_cast<Acc>(b[p + c]);
                    d[p + c] = sc.vertical(acc[p + c]);
                });
        }
    }
    return true;
}

// ---------------------------------------------------------------- pass description
// The running sum of an integer kind reaches 2r * 65535; beyond r = 16383 it no longer
// fits 32 bits, so such radii sum in 64 bits (same values, no overflow).
constexpr int kWideRadius = 16384;

const MP_UIJob& jobOf(TaskFuncParams t) { return *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]); }

template <class K, class Acc>
void rowsTask(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    const int w = job.width, r = job.iv[0];
    const auto* in = static_cast<const typename K::Elem*>(job.work[0]);
    auto* out = static_cast<typename K::Elem*>(job.work[1]);
    const Scale<K, Acc> sc(r);
    const size_t rowElems = static_cast<size_t>(w) * K::kPixel;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const auto* rowIn = in + static_cast<size_t>(y) * rowElems;
        auto* rowOut = out + static_cast<size_t>(y) * rowElems;
        if constexpr (std::is_same_v<K, KindRGB48> && std::is_same_v<Acc, int32_t>) {
            if (y + 1 < job.height && MP_CpuHasAVX2()) {
                rowRGB48(rowIn, rowOut, w, r, sc.m);
                continue;
            }
        }
        rowClamped<K, Acc>(rowIn, rowOut, w, r, sc);
    }
}

template <class K, class Acc>
void columnsTask(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    const int w = job.width, r = job.iv[0];
    const int k = static_cast<int>(t.w[MP_TW_SLICE]), n = static_cast<int>(t.w[MP_TW_SLICES]);
    const int x0 = MP_SliceBegin(k, n, w), x1 = MP_SliceBegin(k + 1, n, w);
    if (x1 <= x0)
        return;
    // A slice whose accumulators cannot be had keeps its previous contents.
    auto* acc = static_cast<Acc*>(std::malloc(sizeof(Acc) * static_cast<size_t>(x1 - x0) * K::kPixel));
    if (!acc)
        return;
    columns<K, Acc, false>(static_cast<const typename K::Elem*>(job.work[0]),
                           static_cast<typename K::Elem*>(job.work[1]), w, job.height, x0, x1, r, Scale<K, Acc>(r),
                           acc);
    std::free(acc);
}

template <class K>
void rowsWorker(TaskFuncParams t)
{
    if constexpr (K::kFloat)
        rowsTask<K, float>(t);
    else if (jobOf(t).iv[0] >= kWideRadius)
        rowsTask<K, int64_t>(t);
    else
        rowsTask<K, int32_t>(t);
}

template <class K>
void columnsWorker(TaskFuncParams t)
{
    if constexpr (K::kFloat)
        columnsTask<K, float>(t);
    else if (jobOf(t).iv[0] >= kWideRadius)
        columnsTask<K, int64_t>(t);
    else
        columnsTask<K, int32_t>(t);
}

// Radius of every pass: R div P, limited to the width - 1. A plane one pixel wide keeps
// radius 1 there: its rows are constant whatever the radius, and 2r must not be 0.
int passRadius(int radius, int passes, int width)
{
    if (passes <= 0)
        return 0;
    const int r = radius / passes;
    if (r <= 0)
        return 0;
    const int cap = width - 1 > 1 ? width - 1 : 1;
    return r < cap ? r : cap;
}

bool badPlane(int width, int height, const void* source, const void* destination)
{
    return width < 1 || height < 1 || !source || !destination;
}

// Threaded member: P passes of N row bands into the intermediate and N column slices
// into the destination.
// ---------------------------------------------------------------- row bands in one sweep
// The same two passes for integer kinds with each task owning a band of rows: it keeps
// the horizontal results of the last 2r + 1 rows in a small ring and moves its column
// sums down its band, so the intermediate never travels through main memory. Integer
// sums are exact, so a band that starts its column sums afresh gives the values of the
// whole-column walk. Rows of other bands that a band reads (r above, r below) are
// copied first, before any band writes: with one buffer as source and destination a
// band would otherwise read rows its neighbour has already blurred.

struct BandSweep {
    const void* src;
    void* dst;
    void* halo;   // per band: r rows above, then r rows below
    int r;
    size_t rowBytes;
};

constexpr size_t kRingLimit = size_t(3) << 20; // ring bytes a task may keep warm

inline int clampRow(long y, int h) { return y < 0 ? 0 : (y >= h ? h - 1 : static_cast<int>(y)); }

template <class K>
void copyHaloTask(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    const auto& sw = *static_cast<const BandSweep*>(job.ext);
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]), y1 = static_cast<int>(t.w[MP_TW_END]);
    const int band = static_cast<int>(t.w[MP_TW_SLICE]);
    char* halo = static_cast<char*>(sw.halo) + static_cast<size_t>(band) * 2 * sw.r * sw.rowBytes;
    const char* src = static_cast<const char*>(sw.src);
    for (int k = 0; k < sw.r; ++k) {
        const long above = static_cast<long>(y0) - sw.r + k;
        if (above >= 0)
            std::memcpy(halo + static_cast<size_t>(k) * sw.rowBytes, src + static_cast<size_t>(above) * sw.rowBytes,
                        sw.rowBytes);
        const long below = static_cast<long>(y1) + k;
        if (below < job.height)
            std::memcpy(halo + static_cast<size_t>(sw.r + k) * sw.rowBytes,
                        src + static_cast<size_t>(below) * sw.rowBytes, sw.rowBytes);
    }
}

template <class K>
void sweepBandTask(TaskFuncParams t)
{
    using T = typename K::Elem;
    const MP_UIJob& job = jobOf(t);
    const auto& sw = *static_cast<const BandSweep*>(job.ext);
    const int w = job.width, h = job.height, r = sw.r;
    const int y0 = static_cast<int>(t.w[MP_TW_BEGIN]), y1 = static_cast<int>(t.w[MP_TW_END]);
    const int band = static_cast<int>(t.w[MP_TW_SLICE]);
    const size_t rowElems = static_cast<size_t>(w) * K::kPixel;
    const int ringRows = 2 * r + 1;
    T* ring = static_cast<T*>(std::malloc(sizeof(T) * rowElems * static_cast<size_t>(ringRows)));
    int32_t* acc = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * rowElems));
    if (!ring || !acc) { // the band keeps its previous contents
        std::free(ring);
        std::free(acc);
        return;
    }
    const T* src = static_cast<const T*>(sw.src);
    T* dst = static_cast<T*>(sw.dst);
    const T* halo = reinterpret_cast<const T*>(static_cast<const char*>(sw.halo) +
                                               static_cast<size_t>(band) * 2 * r * sw.rowBytes);
    auto sourceRow = [&](int y) -> const T* {
        if (y >= y0 && y < y1)
            return src + static_cast<size_t>(y) * rowElems;
        if (y < y0)
            return halo + static_cast<size_t>(y - (y0 - r)) * rowElems;
        return halo + static_cast<size_t>(r + (y - y1)) * rowElems;
    };
    const Scale<K, int32_t> sc(r);
    auto ringRow = [&](int y) { return ring + static_cast<size_t>(y % ringRows) * rowElems; };
    int done = clampRow(static_cast<long>(y0) - r, h) - 1; // last row with its horizontal result
    auto need = [&](int y) {
        for (; done < y; ++done) {
            const int yy = done + 1;
            const T* in = sourceRow(yy);
            T* out = ringRow(yy);
            if constexpr (std::is_same_v<K, KindRGB48>) {
                // The vector row reads 2 bytes past its last pixel: only rows that
                // another row of this band follows (in place, the next band writes its
                // first row while this one reads).
                if (yy >= y0 && yy + 1 < y1 && MP_CpuHasAVX2()) {
                    rowRGB48(in, out, w, r, sc.m);
                    continue;
                }
            }
            rowClamped<K, int32_t>(in, out, w, r, sc);
        }
    };
    // Window of output y0 - 1: rows y0 - r .. y0 + r - 1, clamped.
    need(clampRow(static_cast<long>(y0) + r - 1, h));
    std::memset(acc, 0, sizeof(int32_t) * rowElems);
    for (long k = static_cast<long>(y0) - r; k < static_cast<long>(y0) + r; ++k) {
        const T* a = ringRow(clampRow(k, h));
        for (size_t e = 0; e < rowElems; ++e)
            acc[e] += static_cast<int32_t>(a[e]);
    }
    constexpr bool kFull = K::kMask == (1 << K::kPixel) - 1;
    for (int y = y0; y < y1; ++y) {
        const int enter = clampRow(static_cast<long>(y) + r, h), leave = clampRow(static_cast<long>(y) - r, h);
        need(enter);
        const T* a = ringRow(enter);
        const T* b = ringRow(leave);
        T* d = dst + static_cast<size_t>(y) * rowElems;
        if constexpr (kFull && std::is_same_v<T, uint16_t>) {
            verticalStepU16(a, b, d, acc, rowElems, sc.m);
        } else if constexpr (kFull) {
            verticalStepS16(a, b, d, acc, rowElems, sc.m);
        } else {
            for (size_t p = 0; p < rowElems; p += K::kPixel)
                forChannels<K::kMask>([&](int c) {
                    acc[p + c] += static_cast<int32_t>(a[p + c]) - static_cast<int32_t>(b[p + c]);
                    d[p + c] = sc.vertical(acc[p + c]);
                });
        }
    }
    std::free(acc);
    std::free(ring);
}

// Whether the band sweep applies: integer kinds whose ring stays small.
template <class K>
bool sweepFits(int r, int width)
{
    if constexpr (K::kFloat)
        return false;
    else
        return r < kWideRadius &&
               static_cast<size_t>(2 * r + 1) * static_cast<size_t>(width) * sizeof(typename K::Elem) * K::kPixel <=
                   kRingLimit;
}

// Caller holds the engine lock; r > 0 and the ring fits.
template <class K>
MP_Result blurSwept(int r, int passes, int width, int height, const void* source, void* destination, int n)
{
    const size_t rowBytes = sizeof(typename K::Elem) * K::kPixel * static_cast<size_t>(width);
    void* halo = mp_picture_memory::acquireWork(static_cast<size_t>(n) * 2 * r * rowBytes);
    if (!halo)
        return MP_OUTOFMEMORY;
    BandSweep sw{source, destination, halo, r, rowBytes};
    g_UIJob.ext = &sw;
    for (int p = 0; p < passes; ++p) {
        MP_RunBands(copyHaloTask<K>, g_MPUITask, height, n);
        MP_WaitAllTasks();
        MP_RunBands(sweepBandTask<K>, g_MPUITask, height, n);
        MP_WaitAllTasks();
    }
    g_UIJob.ext = nullptr;
    mp_picture_memory::releaseWork();
    return MP_SUCCESS;
}

template <class K>
MP_Result blurThreaded(int radius, int passes, int width, int height, const void* source, void* destination,
                       int bppOut, MP_TaskFunc rowsFn, MP_TaskFunc columnsFn)
{
    if (badPlane(width, height, source, destination))
        return width < 1 || height < 1 ? MP_SUCCESS : MP_ZEROPOINTER;
    const size_t elemBytes = sizeof(typename K::Elem) * K::kPixel;
    const size_t pixelBytes = static_cast<size_t>(bppOut) > elemBytes ? static_cast<size_t>(bppOut) : elemBytes;
    MP_EngineLock lock;
    const int r = passRadius(radius, passes, width);
    const int n = MP_UI_GetIdealThreadCount();
    MP_UIJob& job = g_UIJob;
    job.width = width;
    job.height = height;
    job.iv[0] = r;
    if constexpr (!K::kFloat) {
        if (r > 0 && sweepFits<K>(r, width))
            return blurSwept<K>(r, passes, width, height, source, destination, n);
    }
    void* mid = mp_picture_memory::acquireWork(pixelBytes * static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!mid)
        return MP_OUTOFMEMORY;
    if (r > 0) {
        for (int p = 0; p < passes; ++p) {
            job.work[0] = const_cast<void*>(source);
            job.work[1] = mid;
            MP_RunBands(rowsFn, g_MPUITask, height, n);
            MP_WaitAllTasks();
            job.work[0] = mid;
            job.work[1] = destination;
            TaskFuncParams t = g_MPUITask;
            t.w[MP_TW_SLICES] = n;
            for (int k = 0; k < n; ++k) {
                if (MP_SliceBegin(k + 1, n, width) <= MP_SliceBegin(k, n, width))
                    continue;
                t.w[MP_TW_SLICE] = k;
                MP_RunTask(columnsFn, t);
            }
            MP_WaitAllTasks();
        }
    }
    mp_picture_memory::releaseWork();
    return MP_SUCCESS;
}

// Single-threaded member: the same two passes over all rows and all columns.
template <class K, class Acc, bool Wrap>
MP_Result blurSingle(int r, int passes, int width, int height, const typename K::Elem* source,
                     typename K::Elem* destination, int bppOut)
{
    const size_t elemBytes = sizeof(typename K::Elem) * K::kPixel;
    const size_t pixelBytes = static_cast<size_t>(bppOut) > elemBytes ? static_cast<size_t>(bppOut) : elemBytes;
    auto* mid = static_cast<typename K::Elem*>(
        std::malloc(pixelBytes * static_cast<size_t>(width) * static_cast<size_t>(height)));
    auto* acc = static_cast<Acc*>(std::malloc(sizeof(Acc) * static_cast<size_t>(width) * K::kPixel));
    if (!mid || !acc) {
        std::free(mid);
        std::free(acc);
        return MP_OUTOFMEMORY;
    }
    if (r > 0) {
        const Scale<K, Acc> sc(r);
        const size_t rowElems = static_cast<size_t>(width) * K::kPixel;
        for (int p = 0; p < passes; ++p) {
            for (int y = 0; y < height; ++y) {
                const auto* in = source + static_cast<size_t>(y) * rowElems;
                auto* out = mid + static_cast<size_t>(y) * rowElems;
                if constexpr (Wrap)
                    rowWrapped<K, Acc>(in, out, width, r, sc);
                else
                    rowClamped<K, Acc>(in, out, width, r, sc);
            }
            columns<K, Acc, Wrap>(mid, destination, width, height, 0, width, r, sc, acc);
        }
    }
    std::free(acc);
    std::free(mid);
    return MP_SUCCESS;
}

template <class K, bool Wrap>
MP_Result blurSingleDispatch(int r, int passes, int width, int height, const typename K::Elem* source,
                             typename K::Elem* destination, int bppOut)
{
    if constexpr (K::kFloat)
        return blurSingle<K, float, Wrap>(r, passes, width, height, source, destination, bppOut);
    else if (r >= kWideRadius)
        return blurSingle<K, int64_t, Wrap>(r, passes, width, height, source, destination, bppOut);
    else
        return blurSingle<K, int32_t, Wrap>(r, passes, width, height, source, destination, bppOut);
}

// Radius and passes of the signed members from the record: r = p[0][0] / p[1][0]
// truncated, P = p[1][0] truncated. A pass count below 1 blurs nothing, and a ratio
// beyond any picture is limited before it is truncated.
template <bool Wrap>
MP_Result blur16sFromParams(int width, int height, const int16_t* source, int16_t* destination, int bppOut,
                            const MP_Params* params)
{
    if (!params || !source || !destination)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    const double pr = params->p[0][0], pp = params->p[1][0];
    const int passes = pp >= 1.0 && pp < 1.0e6 ? static_cast<int>(pp) : 0;
    double ratio = passes > 0 ? pr / pp : 0.0;
    ratio = ratio > 1.0e9 ? 1.0e9 : (ratio > 0.0 ? ratio : 0.0);
    int r = static_cast<int>(ratio);
    const int cap = width - 1 > 1 ? width - 1 : 1;
    r = r < cap ? r : cap;
    return blurSingleDispatch<Kind16s, Wrap>(r, passes, width, height, source, destination, bppOut);
}

} // namespace

// ---------------------------------------------------------------- task workers

void MP_calcBoxBlur16sRows(TaskFuncParams t) { rowsWorker<Kind16s>(t); }
void MP_calcBoxBlur16sColumns(TaskFuncParams t) { columnsWorker<Kind16s>(t); }
void MP_calcBoxBlur16uRows(TaskFuncParams t) { rowsWorker<Kind16u>(t); }
void MP_calcBoxBlur16uColumns(TaskFuncParams t) { columnsWorker<Kind16u>(t); }
void MP_calcBoxBlurRGB48Rows(TaskFuncParams t) { rowsWorker<KindRGB48>(t); }
void MP_calcBoxBlurRGB48Columns(TaskFuncParams t) { columnsWorker<KindRGB48>(t); }
void MP_calcBoxBlurVector48Rows(TaskFuncParams t) { rowsWorker<KindVector48>(t); }
void MP_calcBoxBlurVector48Columns(TaskFuncParams t) { columnsWorker<KindVector48>(t); }
void MP_calcBoxBlurFloat3Rows(TaskFuncParams t) { rowsWorker<KindFloat3>(t); }
void MP_calcBoxBlurFloat3Columns(TaskFuncParams t) { columnsWorker<KindFloat3>(t); }

// ---------------------------------------------------------------- members

MP_Result MP_calcBoxBlur16s(int width, int height, const int16_t* source, int16_t* destination, int, int bppOut,
                            const MP_Params* params)
{
    return blur16sFromParams<false>(width, height, source, destination, bppOut, params);
}

MP_Result MP_calcBoxBlur16sWrap(int width, int height, const int16_t* source, int16_t* destination, int,
                                int bppOut, const MP_Params* params)
{
    return blur16sFromParams<true>(width, height, source, destination, bppOut, params);
}

MP_Result MP_calcBoxBlur16sMT(int radius, int passes, int width, int height, const int16_t* source,
                              int16_t* destination, int, int bppOut)
{
    return blurThreaded<Kind16s>(radius, passes, width, height, source, destination, bppOut, MP_calcBoxBlur16sRows,
                                 MP_calcBoxBlur16sColumns);
}

MP_Result MP_calcBoxBlur16uMT(int radius, int passes, int width, int height, const uint16_t* source,
                              uint16_t* destination, int, int bppOut)
{
    return blurThreaded<Kind16u>(radius, passes, width, height, source, destination, bppOut, MP_calcBoxBlur16uRows,
                                 MP_calcBoxBlur16uColumns);
}

MP_Result MP_calcBoxBlurRGB48MT(int radius, int passes, int width, int height, const uint16_t* source,
                                uint16_t* destination, int, int bppOut)
{
    return blurThreaded<KindRGB48>(radius, passes, width, height, source, destination, bppOut,
                                   MP_calcBoxBlurRGB48Rows, MP_calcBoxBlurRGB48Columns);
}

MP_Result MP_calcBoxBlurVector48MT(int radius, int passes, int width, int height, const uint16_t* source,
                                   uint16_t* destination, int, int bppOut)
{
    return blurThreaded<KindVector48>(radius, passes, width, height, source, destination, bppOut,
                                      MP_calcBoxBlurVector48Rows, MP_calcBoxBlurVector48Columns);
}

MP_Result MP_calcBoxBlurFloat3MT(int radius, int passes, int width, int height, const float* source,
                                 float* destination, int, int bppOut)
{
    return blurThreaded<KindFloat3>(radius, passes, width, height, source, destination, bppOut,
                                    MP_calcBoxBlurFloat3Rows, MP_calcBoxBlurFloat3Columns);
}

MP_Result MP_calcBoxBlurFloat(int radius, int passes, int width, int height, const float* source,
                              float* destination, int, int bppOut)
{
    if (badPlane(width, height, source, destination))
        return width < 1 || height < 1 ? MP_SUCCESS : MP_ZEROPOINTER;
    return blurSingleDispatch<KindFloat1, false>(passRadius(radius, passes, width), passes, width, height, source,
                                                 destination, bppOut);
}
