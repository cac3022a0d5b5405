// The final blend with AVX2. The modes whose channels blend alike take eight pixels
// (24 channel values, three vectors) a step: read, mode formula, opacity mix, clamp,
// mask mix and 16-bit store in one pass; the other modes keep the pixel rule and
// take only the mask rows eight columns at a time. Every step is the single-precision
// operation of the portable rule in the same order (no fused multiply-add) and each
// 16-bit value the exact truncation of the portable rule's product, so the pictures
// are equal bit for bit.

#include "engine/operators/frame_blend.h"
#include "engine/operators/mp_frame.h"

#include "engine/core/mp_blend.h"
#include "engine/core/mp_geometry.h"

#include <array>
#include <cstring>
#include <immintrin.h>
#include <utility>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace mpf::finalblend {
namespace {

using V = __m256;

inline V k(float v) { return _mm256_set1_ps(v); }
inline V add(V a, V b) { return _mm256_add_ps(a, b); }
inline V sub(V a, V b) { return _mm256_sub_ps(a, b); }
inline V mul(V a, V b) { return _mm256_mul_ps(a, b); }
inline V div(V a, V b) { return _mm256_div_ps(a, b); }
inline V absv(V a) { return _mm256_andnot_ps(k(-0.0f), a); }
// c ? a : b per lane
inline V sel(V c, V a, V b) { return _mm256_blendv_ps(b, a, c); }
inline V le(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
inline V lt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
inline V gt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
inline V ge(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
// max_ps(a, b) is a > b ? a : b and min_ps(a, b) a < b ? a : b, as written in the modes.
inline V larger(V a, V b) { return _mm256_max_ps(a, b); }
inline V smaller(V a, V b) { return _mm256_min_ps(a, b); }

inline V vivid(V o, V e)
{
    const V eps = k(mp_blend_detail::kEps);
    const V one = k(1.0f);
    const V two = k(2.0f);
    const V low = sub(one, div(sub(one, e), add(mul(two, o), eps)));
    const V high = div(e, add(mul(two, sub(one, o)), eps));
    return sel(le(o, k(0.5f)), low, high);
}

// mp_blend_detail::channelOf<M> on eight lanes: base a, effect b.
template <int M>
inline V channelOf(V a, V b)
{
    static_assert(mp_blend_detail::isChannelwise(M));
    const V eps = k(mp_blend_detail::kEps);
    const V one = k(1.0f);
    const V two = k(2.0f);
    const V half = k(0.5f);
    if constexpr (M == 0) return b;
    else if constexpr (M == 1) return larger(a, b);
    else if constexpr (M == 2) return smaller(a, b);
    else if constexpr (M == 3) return mul(a, b);
    else if constexpr (M == 4) return mul(add(a, b), half);
    else if constexpr (M == 5) return _mm256_sqrt_ps(mul(mul(mul(a, b), add(a, b)), half));
    else if constexpr (M == 6) return add(a, mul(two, sub(b, a)));
    else if constexpr (M == 7) return absv(sub(b, a));
    else if constexpr (M == 8) return sub(one, absv(sub(sub(one, b), a)));
    else if constexpr (M == 9) return sub(one, mul(sub(one, a), sub(one, b)));
    else if constexpr (M == 10) return sub(add(a, b), mul(mul(two, a), b));
    else if constexpr (M == 11) return sel(lt(a, b), div(mul(a, a), add(b, eps)), div(mul(b, b), add(a, eps)));
    else if constexpr (M == 12) {
        const V x = larger(b, _mm256_setzero_ps());
        const V f = sub(mul(two, a), one);
        return sel(le(a, half), add(x, mul(f, sub(x, mul(x, x)))), add(x, mul(f, sub(_mm256_sqrt_ps(x), x))));
    }
    else if constexpr (M == 13)
        return sel(le(a, half), mul(mul(two, a), b), sub(one, mul(mul(two, sub(one, a)), sub(one, b))));
    else if constexpr (M == 14) return div(b, add(sub(one, a), eps));
    else if constexpr (M == 15) return sub(one, div(sub(one, b), add(a, eps)));
    else if constexpr (M == 16) return add(a, b);
    else if constexpr (M == 17) return sub(add(a, b), one);
    else if constexpr (M == 18) return sub(add(b, mul(two, a)), one);
    else if constexpr (M == 19) return vivid(a, b);
    else if constexpr (M == 20) {
        const V lo = sub(mul(two, a), one);
        const V hi = mul(two, a);
        return sel(lt(b, lo), lo, sel(gt(b, hi), hi, b));
    }
    else if constexpr (M == 21) return sel(ge(vivid(a, b), half), one, _mm256_setzero_ps());
    else if constexpr (M == 22) return div(mul(b, b), add(sub(one, a), eps));
    else if constexpr (M == 23) return div(mul(a, a), add(larger(sub(one, b), _mm256_setzero_ps()), eps));
    else if constexpr (M == 24) return add(sub(smaller(a, b), larger(a, b)), one);
    else if constexpr (M == 25) return div(b, add(a, eps));
    else if constexpr (M == 26) return _mm256_sqrt_ps(add(mul(mul(a, a), a), mul(mul(b, b), b)));
    else if constexpr (M == 27) return _mm256_sqrt_ps(mul(half, add(mul(a, a), mul(b, b))));
    else return add(a, mul(b, sub(one, b))); // 31
}

struct Consts {
    // Opacity op at most 1 (the mix weights of effect and base).
    explicit Consts(float op)
        : op(k(op)), iop(k(1.0f - op)), inv(k(kInv65535)), zero(_mm256_setzero_ps()), one(k(1.0f)),
          k65536(k(65536.0f)), unitTimes65536(k(kInv65535 * 65536.0f)), inv65536(k(1.0f / 65536.0f)),
          spread0(_mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2)), spread1(_mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5)),
          spread2(_mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7))
    {
    }
    V op, iop, inv, zero, one;
    V k65536, unitTimes65536, inv65536;
    // Pixel weights of eight pixels spread over their 24 channel values.
    __m256i spread0, spread1, spread2;
};

inline V load8(const uint16_t* p, const Consts& c)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return mul(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(v)), c.inv);
}

// to16 on eight values in 0..1: the truncated product v * 65535 without the trip
// through double precision. With u = v * 65536 (exact, a power of two) and n its
// integer part, v * 65535 = n + (u - n) - v, so the truncation is n when the
// fraction u - n (exact) is at least v and n - 1 otherwise; checked against the
// double product for every float in 0..1.
inline __m256i to16x8(V v, const Consts& c)
{
    const V u = mul(v, c.k65536);
    const __m256i n = _mm256_cvttps_epi32(u);
    const V fraction = sub(u, _mm256_cvtepi32_ps(n));
    return _mm256_add_epi32(n, _mm256_castps_si256(lt(fraction, v))); // the mask is -1
}

// A 16-bit value read as a unit float and written back (to16(unit(s))): the
// single-precision 1/65535 is 2^-16 (1 + 2^-16), so u = s (1 + 2^-16) rounded is
// the unit value times 65536, its integer part is s (or s + 1, where the fraction
// is 0), and the value is s less one when the fraction u - s is below the unit
// value; checked against the float round trip for all 65536 values.
inline __m256i roundTrip8(const uint16_t* p, const Consts& c)
{
    const __m256i s = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    const V fs = _mm256_cvtepi32_ps(s);
    const V u = mul(fs, c.unitTimes65536);
    return _mm256_add_epi32(s, _mm256_castps_si256(lt(sub(u, fs), mul(u, c.inv65536))));
}

// 24 values (three vectors of 32-bit values in 0..65535) as 16 bits.
inline void store24(uint16_t* d, __m256i r0, __m256i r1, __m256i r2)
{
    const __m256i first = _mm256_permute4x64_epi64(_mm256_packus_epi32(r0, r1), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16),
                     _mm_packus_epi32(_mm256_castsi256_si128(r2), _mm256_extracti128_si256(r2, 1)));
}

template <int M>
inline __m256i blend8(const uint16_t* b, const uint16_t* e, V w, const Consts& c)
{
    const V o = load8(b, c);
    V v = channelOf<M>(o, load8(e, c));
    v = add(mul(c.op, v), mul(c.iop, o));
    v = smaller(larger(v, c.zero), c.one); // a NaN becomes 0
    v = add(mul(w, v), mul(sub(c.one, w), o));
    return to16x8(v, c);
}

// Eight pixels with their own weights (w8: one weight a pixel, at least 0).
template <int M>
inline void blendPixels8(const uint16_t* b, const uint16_t* e, uint16_t* d, V w8, const Consts& c)
{
    if (_mm256_movemask_ps(gt(w8, c.zero)) == 0) {
        // Weight 0 everywhere: 0 * (a value in 0..1) + 1 * o is o, the base after the round trip.
        store24(d, roundTrip8(b, c), roundTrip8(b + 8, c), roundTrip8(b + 16, c));
        return;
    }
    const __m256i r0 = blend8<M>(b, e, _mm256_permutevar8x32_ps(w8, c.spread0), c);
    const __m256i r1 = blend8<M>(b + 8, e + 8, _mm256_permutevar8x32_ps(w8, c.spread1), c);
    const __m256i r2 = blend8<M>(b + 16, e + 16, _mm256_permutevar8x32_ps(w8, c.spread2), c);
    store24(d, r0, r1, r2);
}

// Pixels [0, n) from b, e into d, pixel x weighted by mask[x] (taken as 0 when not
// above 0) or, without a mask, all by 'weight' (at least 0).
template <int M>
void blendRange(const uint16_t* b, const uint16_t* e, uint16_t* d, int n, const float* mask, float weight,
                const Consts& c)
{
    const V constant = k(weight);
    int x = 0;
    for (; x + 8 <= n; x += 8)
        blendPixels8<M>(b + 3 * x, e + 3 * x, d + 3 * x, mask ? larger(_mm256_loadu_ps(mask + x), c.zero) : constant,
                        c);
    if (x < n) {
        // The last pixels through local copies of a whole step.
        const int rest = n - x;
        uint16_t bl[24] = {}, el[24] = {}, dl[24];
        float wl[8] = {};
        std::memcpy(bl, b + 3 * x, sizeof(uint16_t) * 3 * rest);
        std::memcpy(el, e + 3 * x, sizeof(uint16_t) * 3 * rest);
        if (mask)
            std::memcpy(wl, mask + x, sizeof(float) * rest);
        blendPixels8<M>(bl, el, dl, mask ? larger(_mm256_loadu_ps(wl), c.zero) : constant, c);
        std::memcpy(d + 3 * x, dl, sizeof(uint16_t) * 3 * rest);
    }
}

constexpr int kChunk = 1024; // pixels of the mask computed at a time

template <int M>
void blendRows(const FrameJob& j, int y0, int y1)
{
    const int w = j.width;
    const float opacity = j.layer.opacity;
    const Consts c(opacity < 1.0f ? opacity : 1.0f);
    alignas(32) float mask[kChunk];
    for (int y = y0; y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const uint16_t* b = j.base + rowStart;
        const uint16_t* e = j.effect + rowStart;
        uint16_t* d = j.out + rowStart;
        float rowWeight = 1.0f;
        if (!j.layer.geometry || MP_geometryRowIsUniform(y, j.params, &rowWeight)) {
            blendRange<M>(b, e, d, w, nullptr, rowWeight > 0.0f ? rowWeight : 0.0f, c);
            continue;
        }
        // Outside the columns a set may cover the mask is one value.
        int first = 0, last = w - 1;
        float outside = 0.0f;
        MP_geometryRowSpan(y, j.params, &first, &last, &outside);
        outside = outside > 0.0f ? outside : 0.0f;
        first = first < 0 ? 0 : (first > w ? w : first);
        last = last >= w ? w - 1 : (last < first - 1 ? first - 1 : last);
        blendRange<M>(b, e, d, first, nullptr, outside, c);
        for (int x0 = first; x0 <= last; x0 += kChunk) {
            const int n = last + 1 - x0 < kChunk ? last + 1 - x0 : kChunk;
            MP_calcGeometryRowOpacityAvx2(y, x0, n, j.params, mask);
            const size_t off = static_cast<size_t>(x0) * 3;
            blendRange<M>(b + off, e + off, d + off, n, mask, 0.0f, c);
        }
        const size_t off = static_cast<size_t>(last + 1) * 3;
        blendRange<M>(b + off, e + off, d + off, w - 1 - last, nullptr, outside, c);
    }
}

// The modes whose channels do not blend alike: the pixel rule of the portable rows,
// only the mask rows computed eight columns at a time.
void blendRowsByPixel(const FrameJob& j, int y0, int y1)
{
    const int w = j.width;
    const Layer& layer = j.layer;
    alignas(32) float mask[kChunk];
    for (int y = y0; y < y1; ++y) {
        const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        const uint16_t* b = j.base + rowStart;
        const uint16_t* e = j.effect + rowStart;
        uint16_t* d = j.out + rowStart;
        auto pixel = [&](int x, float g) {
            const MP_RGBf s = unitPixel(b + 3 * x);
            if (!(g > 0.0f))
                store(d + 3 * x, s);
            else
                blendStore(d + 3 * x, s, unitPixel(e + 3 * x), layer, g);
        };
        float rowWeight = 1.0f;
        if (!layer.geometry || MP_geometryRowIsUniform(y, j.params, &rowWeight)) {
            for (int x = 0; x < w; ++x)
                pixel(x, rowWeight);
            continue;
        }
        int first = 0, last = w - 1;
        float outside = 0.0f;
        MP_geometryRowSpan(y, j.params, &first, &last, &outside);
        first = first < 0 ? 0 : (first > w ? w : first);
        last = last >= w ? w - 1 : (last < first - 1 ? first - 1 : last);
        for (int x = 0; x < first; ++x)
            pixel(x, outside);
        for (int x0 = first; x0 <= last; x0 += kChunk) {
            const int n = last + 1 - x0 < kChunk ? last + 1 - x0 : kChunk;
            MP_calcGeometryRowOpacityAvx2(y, x0, n, j.params, mask);
            for (int k = 0; k < n; ++k)
                pixel(x0 + k, mask[k]);
        }
        for (int x = last + 1; x < w; ++x)
            pixel(x, outside);
    }
}

using RowsFn = void (*)(const FrameJob&, int, int);

template <int M>
constexpr RowsFn rowsOf()
{
    if constexpr (mp_blend_detail::isChannelwise(M))
        return &blendRows<M>;
    else
        return &blendRowsByPixel;
}

template <int... Modes>
constexpr auto rowsTable(std::integer_sequence<int, Modes...>)
{
    return std::array<RowsFn, sizeof...(Modes)>{rowsOf<Modes>()...};
}
constexpr auto kRows = rowsTable(std::make_integer_sequence<int, MP_LAYER_METHOD_COUNT>{});

} // namespace

bool rowsAvx2(const FrameJob& job, int y0, int y1)
{
    const int mode = job.layer.mode;
    if (mode < 0 || mode >= MP_LAYER_METHOD_COUNT)
        return false;
    kRows[static_cast<size_t>(mode)](job, y0, y1);
    return true;
}

} // namespace mpf::finalblend

#pragma GCC pop_options
