// Picture rotation: turns a picture about a centre with an optional twist and zoom,
// by inverse mapping through the shared sine table and bilinear reads.

#include "engine/core/mp_atan2.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/picture_memory.h"
#include "engine/core/rotate_rows.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <immintrin.h>

// Vector values pass only between functions of this file that share their instruction
// set (or are inlined into one); GCC's note on their passing rules does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"


// One full turn over 65536 entries, so that an angle index is taken modulo 65536 with
// a mask and the cosine is the sine a quarter turn (16384 entries) further on.
void MP_calcSineLUT(TaskFuncParams t)
{
    constexpr double kStep = 6.283185307179586476925 / 65536.0;
    intptr_t first = t.w[MP_TW_BEGIN] < 0 ? 0 : t.w[MP_TW_BEGIN];
    const intptr_t end = t.w[MP_TW_END] > 65536 ? 65536 : t.w[MP_TW_END];
    for (intptr_t i = first; i < end; ++i)
        MP_SharedTable[i] = static_cast<float>(std::sin(static_cast<double>(i) * kStep));
}

namespace {

// 65536 / 2 pi: radians to sine-table entries.
constexpr float kTableUnitsPerRadian = 10430.378f;

// A float angle index truncated toward zero; NaN and values beyond any sensible turn
// count are brought into range first, so the conversion is defined.
inline int angleIndex(float v)
{
    v = v > -1.0e9f ? v : -1.0e9f;
    v = v < 1.0e9f ? v : 1.0e9f;
    return static_cast<int>(v);
}

inline uint16_t toChannel(float v)
{
    const float s = v * 65535.0f;
    return static_cast<uint16_t>(s > 0.0f ? (s < 65535.0f ? static_cast<int>(s) : 65535) : 0);
}

struct Mapping {
    int w, h;
    float phi, tau, k, cx, cy;
    const uint16_t* src;
    uint16_t* dst;
    bool stream; // eight-pixel groups store with non-temporal writes
};

Mapping mappingOf(const MP_UIJob& job)
{
    return Mapping{job.width,
                   job.height,
                   job.fv[MP_ROT_ANGLE],
                   job.fv[MP_ROT_TWIST],
                   (1.0f / job.fv[MP_ROT_ZOOM]) * 0.9995f,
                   job.fv[MP_ROT_CX],
                   job.fv[MP_ROT_CY],
                   job.src,
                   job.dst,
                   false};
}

// The source position of the destination pixel x of the row at dy from the centre.
inline void mapPixel(const Mapping& m, int x, float dy, float& sx, float& sy)
{
    const float dx = static_cast<float>(x) - m.cx;
    const float r = std::sqrt(dx * dx + dy * dy) * m.k;
    const float theta = MP_atan2Rule(dy, dx);
    const int g = angleIndex((theta + m.phi + r * m.tau) * kTableUnitsPerRadian) & 0xFFFF;
    sx = m.cx - r * MP_SharedTable[g];
    sy = m.cy + r * MP_SharedTable[(g + 16384) & 0xFFFF];
}

template <bool Wrap>
void rotatePixel(const Mapping& m, int x, float dy, uint16_t* d)
{
    float sx, sy;
    mapPixel(m, x, dy, sx, sy);
    MP_FloatRGB c;
    if constexpr (Wrap) {
        MP_tex2D16intBilinearSeemless(&c, sx, sy, m.w, m.h, m.src);
    } else {
        if (!(sx >= 0.0f && sx < static_cast<float>(m.w) && sy >= 0.0f && sy < static_cast<float>(m.h))) {
            d[0] = d[1] = d[2] = 0;
            return;
        }
        MP_tex2D16intBilinear(&c, sx, sy, m.w, m.h, m.src);
    }
    d[0] = toChannel(c.r);
    d[1] = toChannel(c.g);
    d[2] = toChannel(c.b);
}

// ---------------------------------------------------------------- eight pixels at a time
// The same rule for eight pixels of a row at once, with the same arctangent. The
// bilinear reads gather the four taps of all eight pixels and weigh them with the same
// 2.14 integer arithmetic as the samplers.
//
// A destination row at a small angle crosses hundreds of source rows, a different page
// every few pixels; whole rows would walk through far more source than the caches and
// the address translation hold, and the next row would fetch most of it again. A band
// is therefore worked in column strips: the source a strip reads stays in the second
// level cache for all rows of the band. The rows of a strip are mapped a row before
// they are read, and the source lines they need are asked for then, since no hardware
// prefetcher follows a slanted walk (walkStrips). Only the order changes, not any
// pixel's rule.

constexpr int kStripWidth = 256; // columns; a multiple of 8
constexpr int kRowChunk = 16;    // rows a task takes at a time: strips of this many rows

// MP_atan2Rule for eight lanes.
__attribute__((target("avx2"))) inline __m256 atan2Eight(__m256 y, __m256 x)
{
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 ax = _mm256_andnot_ps(signMask, x), ay = _mm256_andnot_ps(signMask, y);
    const __m256 big = _mm256_max_ps(ax, ay);
    const __m256 unit = _mm256_andnot_ps(_mm256_cmp_ps(big, _mm256_setzero_ps(), _CMP_EQ_OQ),
                                         _mm256_div_ps(_mm256_min_ps(ax, ay), big));
    __m256 p;
    MP_atanOnUnitInto(unit, p);
    p = _mm256_blendv_ps(p, _mm256_sub_ps(_mm256_set1_ps(1.5707964f), p), _mm256_cmp_ps(ay, ax, _CMP_GT_OQ));
    p = _mm256_blendv_ps(p, _mm256_sub_ps(_mm256_set1_ps(3.1415927f), p),
                         _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ));
    return _mm256_blendv_ps(p, _mm256_xor_ps(p, signMask), _mm256_cmp_ps(y, _mm256_setzero_ps(), _CMP_LT_OQ));
}

// The scaled angle (theta + phi + r tau) * 65536 / 2 pi, in the order of the rule.
__attribute__((target("avx2"))) inline __m256 tableAngle(const Mapping& m, __m256 theta, __m256 r)
{
    return _mm256_mul_ps(
        _mm256_add_ps(_mm256_add_ps(theta, _mm256_set1_ps(m.phi)), _mm256_mul_ps(r, _mm256_set1_ps(m.tau))),
        _mm256_set1_ps(kTableUnitsPerRadian));
}

// Source positions of destination pixels x .. x + 7 of the row at dy from the centre.
__attribute__((target("avx2"))) inline void mapEight(const Mapping& m, int x, __m256 dy, __m256 dy2, __m256& sx,
                                                     __m256& sy)
{
    const __m256 iota = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 cx = _mm256_set1_ps(m.cx), cy = _mm256_set1_ps(m.cy);
    const __m256i lowMask = _mm256_set1_epi32(0xFFFF);
    const __m256 dx = _mm256_sub_ps(_mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)), iota), cx);
    const __m256 r =
        _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2)), _mm256_set1_ps(m.k));
    // angleIndex: the scaled angle within +-1e9 (NaN to the low end), truncated.
    const __m256 u = _mm256_min_ps(_mm256_max_ps(tableAngle(m, atan2Eight(dy, dx), r), _mm256_set1_ps(-1.0e9f)),
                                   _mm256_set1_ps(1.0e9f));
    const __m256i g = _mm256_and_si256(_mm256_cvttps_epi32(u), lowMask);
    const __m256 sn = _mm256_i32gather_ps(MP_SharedTable, g, 4);
    const __m256 cs = _mm256_i32gather_ps(
        MP_SharedTable, _mm256_and_si256(_mm256_add_epi32(g, _mm256_set1_epi32(16384)), lowMask), 4);
    sx = _mm256_sub_ps(cx, _mm256_mul_ps(r, sn));
    sy = _mm256_add_ps(cy, _mm256_mul_ps(r, cs));
}

// One column of taps for eight pixels: the upper and lower value of each channel
// weighed with (16384 - fy, fy) in one pmaddwd. Both values enter with their top bit
// flipped (value - 32768, a signed 16-bit number); the sum is then short by
// 32768 * 16384 = 2^29, so the arithmetic shift by 14 gives left - 32768 exactly.
__attribute__((target("avx2"))) inline void weighColumn(const int* base, __m256i eTop, __m256i eBottom, __m256i wy,
                                                        __m256i out[3])
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i flip = _mm256_set1_epi32(static_cast<int>(0x80008000u));
    // Channels 0|1 and 1|2 of each tap: two 32-bit reads inside the pixel.
    const __m256i t01 = _mm256_i32gather_epi32(base, eTop, 2);
    const __m256i t12 = _mm256_i32gather_epi32(base, _mm256_add_epi32(eTop, one), 2);
    const __m256i b01 = _mm256_i32gather_epi32(base, eBottom, 2);
    const __m256i b12 = _mm256_i32gather_epi32(base, _mm256_add_epi32(eBottom, one), 2);
    const __m256i p0 = _mm256_blend_epi16(t01, _mm256_slli_epi32(b01, 16), 0xAA);
    const __m256i p1 = _mm256_blend_epi16(_mm256_srli_epi32(t01, 16), b01, 0xAA);
    const __m256i p2 = _mm256_blend_epi16(_mm256_srli_epi32(t12, 16), b12, 0xAA);
    out[0] = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_xor_si256(p0, flip), wy), 14);
    out[1] = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_xor_si256(p1, flip), wy), 14);
    out[2] = _mm256_srai_epi32(_mm256_madd_epi16(_mm256_xor_si256(p2, flip), wy), 14);
}

// The bilinear reads of eight pixels from the element offsets of their four taps
// (upper left, upper right, lower left, lower right) and 2.14 weights, as 0..1 floats
// times 65535 truncated: the stored channel values.
__attribute__((target("avx2"))) inline void bilinearEight(const uint16_t* src, __m256i e00, __m256i e10, __m256i e01,
                                                          __m256i e11, __m256i fx, __m256i fy, __m256i out[3])
{
    const int* base = reinterpret_cast<const int*>(src);
    const __m256i full = _mm256_set1_epi32(16384);
    const __m256i wy = _mm256_or_si256(_mm256_sub_epi32(full, fy), _mm256_slli_epi32(fy, 16));
    const __m256i wx = _mm256_or_si256(_mm256_sub_epi32(full, fx), _mm256_slli_epi32(fx, 16));
    __m256i left[3], right[3];
    weighColumn(base, e00, e01, wy, left);
    weighColumn(base, e10, e11, wy, right);
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    for (int c = 0; c < 3; ++c) {
        // (left - 32768, right - 32768) as a signed pair: the horizontal step comes out
        // 32768 low as well.
        const __m256i pair = _mm256_or_si256(_mm256_and_si256(left[c], low), _mm256_slli_epi32(right[c], 16));
        const __m256i v =
            _mm256_add_epi32(_mm256_srai_epi32(_mm256_madd_epi16(pair, wx), 14), _mm256_set1_epi32(32768));
        const __m256 f = _mm256_mul_ps(
            _mm256_mul_ps(_mm256_cvtepi32_ps(v), _mm256_set1_ps(65537.0f / 4294967296.0f)), _mm256_set1_ps(65535.0f));
        // v is 0 .. 65535, so the product is 0 .. 65535: truncation is the clamped store.
        out[c] = _mm256_cvttps_epi32(f);
    }
}

// Stores eight pixels from three vectors of channel values (0 .. 65535).
// With stream set (o 16-byte aligned) the stores bypass the caches: the destination is
// not read before it is written, and it is not read again by this step.
__attribute__((target("avx2"))) inline void storeEight(uint16_t* o, const __m256i c[3], bool stream)
{
    // Per 128-bit half: a = c0 of four pixels, then c1; b = c2 of the four pixels, twice.
    const __m256i a = _mm256_packus_epi32(c[0], c[1]);
    const __m256i b = _mm256_packus_epi32(c[2], c[2]);
    // Words of a: c0 at 0..3, c1 at 4..7; of b: c2 at 0..3. Four pixels are twelve
    // words: the first eight in 'head', the last four in 'tail'.
    const __m256i headA = _mm256_setr_epi8(0, 1, 8, 9, -1, -1, 2, 3, 10, 11, -1, -1, 4, 5, 12, 13, 0, 1, 8, 9, -1, -1,
                                           2, 3, 10, 11, -1, -1, 4, 5, 12, 13);
    const __m256i headB = _mm256_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1, -1, -1, -1,
                                           -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1);
    const __m256i tailA = _mm256_setr_epi8(-1, -1, 6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 6, 7,
                                           14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i tailB = _mm256_setr_epi8(4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, -1, -1,
                                           -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i head = _mm256_or_si256(_mm256_shuffle_epi8(a, headA), _mm256_shuffle_epi8(b, headB));
    const __m256i tail = _mm256_or_si256(_mm256_shuffle_epi8(a, tailA), _mm256_shuffle_epi8(b, tailB));
    // 48 bytes as three 16-byte pieces: head 0, tail 0 with the start of head 1, the rest
    // of head 1 with tail 1.
    const __m128i h1 = _mm256_extracti128_si256(head, 1);
    const __m128i v0 = _mm256_castsi256_si128(head);
    const __m128i v1 = _mm_unpacklo_epi64(_mm256_castsi256_si128(tail), h1);
    const __m128i v2 = _mm_alignr_epi8(_mm256_extracti128_si256(tail, 1), h1, 8);
    auto* q = reinterpret_cast<__m128i*>(o);
    if (stream) {
        _mm_stream_si128(q, v0);
        _mm_stream_si128(q + 1, v1);
        _mm_stream_si128(q + 2, v2);
    } else {
        _mm_storeu_si128(q, v0);
        _mm_storeu_si128(q + 1, v1);
        _mm_storeu_si128(q + 2, v2);
    }
}

__attribute__((target("avx2"))) inline __m256i times3(__m256i v) { return _mm256_add_epi32(v, _mm256_add_epi32(v, v)); }

// Element offsets (row * width + column) * 3 of the taps of rows y0, y1 and columns
// x0, x1.
__attribute__((target("avx2"))) inline void tapOffsets(__m256i x0, __m256i x1, __m256i y0, __m256i y1, __m256i w,
                                                       __m256i& e00, __m256i& e10, __m256i& e01, __m256i& e11)
{
    const __m256i r0 = _mm256_mullo_epi32(y0, w), r1 = _mm256_mullo_epi32(y1, w);
    e00 = times3(_mm256_add_epi32(r0, x0));
    e10 = times3(_mm256_add_epi32(r0, x1));
    e01 = times3(_mm256_add_epi32(r1, x0));
    e11 = times3(_mm256_add_epi32(r1, x1));
}

__attribute__((target("avx2"))) inline __m256i weightOf(__m256 pos, __m256 cell)
{
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_sub_ps(pos, cell), _mm256_set1_ps(16384.0f)));
}

// Clamped reads: inside the picture the cell is the truncation and the second tap is
// clamped to the last column or row; outside lanes read any cell and store black.
__attribute__((target("avx2"))) inline void clampedEight(const Mapping& m, __m256 sx, __m256 sy, uint16_t* o)
{
    const __m256 inside = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(sx, _mm256_setzero_ps(), _CMP_GE_OQ),
                      _mm256_cmp_ps(sx, _mm256_set1_ps(static_cast<float>(m.w)), _CMP_LT_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(sy, _mm256_setzero_ps(), _CMP_GE_OQ),
                      _mm256_cmp_ps(sy, _mm256_set1_ps(static_cast<float>(m.h)), _CMP_LT_OQ)));
    const int lanes = _mm256_movemask_ps(inside);
    __m256i c[3];
    if (lanes == 0) {
        c[0] = c[1] = c[2] = _mm256_setzero_si256();
        storeEight(o, c, m.stream);
        return;
    }
    const __m256i wMax = _mm256_set1_epi32(m.w - 1), hMax = _mm256_set1_epi32(m.h - 1);
    const __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(sx), _mm256_setzero_si256()), wMax);
    const __m256i iy = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(sy), _mm256_setzero_si256()), hMax);
    const __m256i one = _mm256_set1_epi32(1);
    __m256i e00, e10, e01, e11;
    tapOffsets(ix, _mm256_min_epi32(_mm256_add_epi32(ix, one), wMax), iy,
               _mm256_min_epi32(_mm256_add_epi32(iy, one), hMax), _mm256_set1_epi32(m.w), e00, e10, e01, e11);
    bilinearEight(m.src, e00, e10, e01, e11, weightOf(sx, _mm256_cvtepi32_ps(ix)), weightOf(sy, _mm256_cvtepi32_ps(iy)),
                  c);
    if (lanes != 0xFF) {
        const __m256i keep = _mm256_castps_si256(inside);
        for (auto& v : c)
            v = _mm256_and_si256(v, keep);
    }
    storeEight(o, c, m.stream);
}

// i modulo n (0 .. n - 1) for |i| <= 1e9: the quotient from a double product is off by
// at most one, which the two corrections take back.
__attribute__((target("avx2"))) inline __m256i wrapEight(__m256i i, int n, __m256d inverse)
{
    const __m128i q0 = _mm256_cvttpd_epi32(
        _mm256_floor_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(i)), inverse)));
    const __m128i q1 = _mm256_cvttpd_epi32(
        _mm256_floor_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(i, 1)), inverse)));
    const __m256i nv = _mm256_set1_epi32(n);
    __m256i r = _mm256_sub_epi32(i, _mm256_mullo_epi32(_mm256_set_m128i(q1, q0), nv));
    r = _mm256_add_epi32(r, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), r), nv));
    r = _mm256_sub_epi32(r, _mm256_andnot_si256(_mm256_cmpgt_epi32(nv, r), nv));
    return r;
}

// Tiled reads: the cell is the floor of the position (brought into +-1e9 first, NaN to
// the far left), reduced modulo the size; the second tap of the last column or row is
// the first.
__attribute__((target("avx2"))) inline void wrappedEight(const Mapping& m, __m256 sx, __m256 sy, __m256d invW,
                                                         __m256d invH, uint16_t* o)
{
    const __m256 lo = _mm256_set1_ps(-1.0e9f), hi = _mm256_set1_ps(1.0e9f);
    sx = _mm256_min_ps(_mm256_max_ps(sx, lo), hi);
    sy = _mm256_min_ps(_mm256_max_ps(sy, lo), hi);
    const __m256 fx = _mm256_floor_ps(sx), fy = _mm256_floor_ps(sy);
    __m256i x0 = _mm256_cvtps_epi32(fx), y0 = _mm256_cvtps_epi32(fy);
    const __m256i one = _mm256_set1_epi32(1);
    __m256i x1, y1;
    // Mostly all eight cells lie inside the picture, off its last column and row: then
    // the cell is its own remainder and the second taps are the next column and row.
    // (A picture one pixel high has no such cells.)
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i inner = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi32(x0, minusOne), _mm256_cmpgt_epi32(_mm256_set1_epi32(m.w - 1), x0)),
        _mm256_and_si256(_mm256_cmpgt_epi32(y0, minusOne), _mm256_cmpgt_epi32(_mm256_set1_epi32(m.h - 1), y0)));
    if (_mm256_movemask_epi8(inner) == -1) {
        x1 = _mm256_add_epi32(x0, one);
        y1 = _mm256_add_epi32(y0, one);
    } else {
        x0 = wrapEight(x0, m.w, invW);
        y0 = wrapEight(y0, m.h, invH);
        x1 = _mm256_add_epi32(x0, one);
        y1 = _mm256_add_epi32(y0, one);
        x1 = _mm256_andnot_si256(_mm256_cmpeq_epi32(x1, _mm256_set1_epi32(m.w)), x1);
        y1 = _mm256_andnot_si256(_mm256_cmpeq_epi32(y1, _mm256_set1_epi32(m.h)), y1);
    }
    __m256i e00, e10, e01, e11;
    tapOffsets(x0, x1, y0, y1, _mm256_set1_epi32(m.w), e00, e10, e01, e11);
    __m256i c[3];
    bilinearEight(m.src, e00, e10, e01, e11, weightOf(sx, fx), weightOf(sy, fy), c);
    storeEight(o, c, m.stream);
}

// Asks for the source lines of the upper and lower taps of eight pixels (a hint only:
// positions outside the picture ask for its edge).
__attribute__((target("avx2"))) inline void prefetchEight(const Mapping& m, __m256 sx, __m256 sy)
{
    const __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(sx), _mm256_setzero_si256()),
                                        _mm256_set1_epi32(m.w - 1));
    const __m256i iy = _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(sy), _mm256_setzero_si256()),
                                        _mm256_set1_epi32(m.h - 2 > 0 ? m.h - 2 : 0));
    alignas(32) int e[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(e),
                       times3(_mm256_add_epi32(_mm256_mullo_epi32(iy, _mm256_set1_epi32(m.w)), ix)));
    const size_t below = m.h > 1 ? static_cast<size_t>(m.w) * 3 : 0;
    // Every other lane: with the lower row it covers the lines of its neighbours.
    for (int i = 0; i < 8; i += 2) {
        const uint16_t* p = m.src + e[i];
        _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(p + below), _MM_HINT_T0);
    }
}

// The eight-pixel form of the two row steps of walkStrips: mapping the first 'count'
// columns (a multiple of 8) of a strip row from x0, and reading them.
struct EightForm {
    // Maps the columns into the ring and asks for their source lines.
    __attribute__((target("avx2"))) static void mapRow(const Mapping& m, intptr_t y, int x0, int count,
                                                        float* ringX, float* ringY)
    {
        const float dyS = static_cast<float>(y) - m.cy;
        const __m256 dy = _mm256_set1_ps(dyS), dy2 = _mm256_set1_ps(dyS * dyS);
        for (int j = 0; j < count; j += 8) {
            __m256 sx, sy;
            mapEight(m, x0 + j, dy, dy2, sx, sy);
            _mm256_store_ps(ringX + j, sx);
            _mm256_store_ps(ringY + j, sy);
            prefetchEight(m, sx, sy);
        }
    }

    // Reads the mapped columns into the destination row d.
    template <bool Wrap>
    __attribute__((target("avx2"))) static void readRow(const Mapping& m, const float* ringX, const float* ringY,
                                                         uint16_t* d, int x0, int count)
    {
        const __m256d invW = _mm256_set1_pd(1.0 / m.w), invH = _mm256_set1_pd(1.0 / m.h);
        for (int j = 0; j < count; j += 8) {
            const __m256 sx = _mm256_load_ps(ringX + j), sy = _mm256_load_ps(ringY + j);
            uint16_t* o = d + static_cast<size_t>(x0 + j) * 3;
            if constexpr (Wrap)
                wrappedEight(m, sx, sy, invW, invH, o);
            else
                clampedEight(m, sx, sy, o);
        }
    }
};

// ---------------------------------------------------------------- sixteen pixels at a time
// With AVX-512 the rows take sixteen pixels a step and use no gathers: on the
// processors this runs on a gather costs about two cycles per element, more than all
// the rest of a pixel's work. The sine and cosine of a lane are one 8-byte read from a
// table of pairs, and the four taps of a bilinear read are two 16-byte reads: the two
// upper taps lie side by side in their row, and so do the two lower ones. The values
// are then weighed in registers with the same integer arithmetic. A group whose taps
// are not side by side (a cell in the last column or row), or whose reads could pass
// the end of the picture, takes the eight-pixel form instead.

// sin(i) and cos(i) of the sine table side by side, one 8-byte word per entry (held as
// a double only so that it can be read as one).
alignas(64) double g_sinCosPairs[65536];

#define ROTATE_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))

// GCC 12 warns about the deliberately undefined register that several AVX-512
// intrinsics pass as their unused merge source.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// MP_atan2Rule for sixteen lanes.
ROTATE_AVX512 inline __m512 atan2Sixteen(__m512 y, __m512 x)
{
    const __m512 signMask = _mm512_set1_ps(-0.0f);
    const __m512 ax = _mm512_andnot_ps(signMask, x), ay = _mm512_andnot_ps(signMask, y);
    const __m512 big = _mm512_max_ps(ax, ay);
    const __m512 unit = _mm512_maskz_div_ps(_mm512_cmp_ps_mask(big, _mm512_setzero_ps(), _CMP_NEQ_UQ),
                                            _mm512_min_ps(ax, ay), big);
    __m512 p;
    MP_atanOnUnitInto(unit, p);
    p = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(ay, ax, _CMP_GT_OQ), p,
                             _mm512_sub_ps(_mm512_set1_ps(1.5707964f), p));
    p = _mm512_mask_blend_ps(_mm512_cmp_ps_mask(x, _mm512_setzero_ps(), _CMP_LT_OQ), p,
                             _mm512_sub_ps(_mm512_set1_ps(3.1415927f), p));
    return _mm512_mask_blend_ps(_mm512_cmp_ps_mask(y, _mm512_setzero_ps(), _CMP_LT_OQ), p,
                                _mm512_xor_ps(p, signMask));
}

ROTATE_AVX512 inline __m512 tableAngle16(const Mapping& m, __m512 theta, __m512 r)
{
    return _mm512_mul_ps(
        _mm512_add_ps(_mm512_add_ps(theta, _mm512_set1_ps(m.phi)), _mm512_mul_ps(r, _mm512_set1_ps(m.tau))),
        _mm512_set1_ps(kTableUnitsPerRadian));
}

// (sin, cos) of the two table entries in the low and high half of 'two'.
ROTATE_AVX512 inline __m128d sinCosOf(long long two)
{
    const auto pair = static_cast<uint64_t>(two);
    return _mm_loadh_pd(_mm_load_sd(g_sinCosPairs + static_cast<uint32_t>(pair)), g_sinCosPairs + (pair >> 32));
}

// mapEight for pixels x .. x + 15.
ROTATE_AVX512 inline void mapSixteen(const Mapping& m, int x, __m512 dy, __m512 dy2, __m512& sx, __m512& sy)
{
    const __m512 iota = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 cx = _mm512_set1_ps(m.cx), cy = _mm512_set1_ps(m.cy);
    const __m512 dx = _mm512_sub_ps(_mm512_add_ps(_mm512_set1_ps(static_cast<float>(x)), iota), cx);
    const __m512 r =
        _mm512_mul_ps(_mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(dx, dx), dy2)), _mm512_set1_ps(m.k));
    const __m512 u = _mm512_min_ps(_mm512_max_ps(tableAngle16(m, atan2Sixteen(dy, dx), r), _mm512_set1_ps(-1.0e9f)),
                                   _mm512_set1_ps(1.0e9f));
    // The entries of lane pairs straight from the registers (a round trip through memory
    // would wait for the store), 16 bytes of (sin, cos) per pair, four pairs into a
    // register, then split.
    const __m512i g = _mm512_and_si512(_mm512_cvttps_epi32(u), _mm512_set1_epi32(0xFFFF));
    const __m128i g0 = _mm512_castsi512_si128(g), g1 = _mm512_extracti32x4_epi32(g, 1);
    const __m128i g2 = _mm512_extracti32x4_epi32(g, 2), g3 = _mm512_extracti32x4_epi32(g, 3);
    __m512d low = _mm512_castpd128_pd512(sinCosOf(_mm_cvtsi128_si64(g0)));
    low = _mm512_insertf64x2(low, sinCosOf(_mm_extract_epi64(g0, 1)), 1);
    low = _mm512_insertf64x2(low, sinCosOf(_mm_cvtsi128_si64(g1)), 2);
    low = _mm512_insertf64x2(low, sinCosOf(_mm_extract_epi64(g1, 1)), 3);
    __m512d high = _mm512_castpd128_pd512(sinCosOf(_mm_cvtsi128_si64(g2)));
    high = _mm512_insertf64x2(high, sinCosOf(_mm_extract_epi64(g2, 1)), 1);
    high = _mm512_insertf64x2(high, sinCosOf(_mm_cvtsi128_si64(g3)), 2);
    high = _mm512_insertf64x2(high, sinCosOf(_mm_extract_epi64(g3, 1)), 3);
    const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odds = _mm512_add_epi32(evens, _mm512_set1_epi32(1));
    const __m512 sn = _mm512_permutex2var_ps(_mm512_castpd_ps(low), evens, _mm512_castpd_ps(high));
    const __m512 cs = _mm512_permutex2var_ps(_mm512_castpd_ps(low), odds, _mm512_castpd_ps(high));
    sx = _mm512_sub_ps(cx, _mm512_mul_ps(r, sn));
    sy = _mm512_add_ps(cy, _mm512_mul_ps(r, cs));
}

ROTATE_AVX512 inline __m512i times3x16(__m512i v) { return _mm512_add_epi32(v, _mm512_add_epi32(v, v)); }

// prefetchEight for sixteen pixels.
ROTATE_AVX512 inline void prefetchSixteen(const Mapping& m, __m512 sx, __m512 sy)
{
    const __m512i ix = _mm512_min_epi32(_mm512_max_epi32(_mm512_cvttps_epi32(sx), _mm512_setzero_si512()),
                                        _mm512_set1_epi32(m.w - 1));
    const __m512i iy = _mm512_min_epi32(_mm512_max_epi32(_mm512_cvttps_epi32(sy), _mm512_setzero_si512()),
                                        _mm512_set1_epi32(m.h - 2 > 0 ? m.h - 2 : 0));
    const __m512i e = times3x16(_mm512_add_epi32(_mm512_mullo_epi32(iy, _mm512_set1_epi32(m.w)), ix));
    const size_t below = m.h > 1 ? static_cast<size_t>(m.w) * 3 : 0;
    // Every other lane: the low halves of the four 64-bit words of each 128-bit part,
    // taken from the registers (a round trip through memory would wait for the store).
    const auto ask = [&m, below](long long two) {
        const uint16_t* p = m.src + static_cast<uint32_t>(two);
        _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(p + below), _MM_HINT_T0);
    };
    const __m128i e0 = _mm512_castsi512_si128(e), e1 = _mm512_extracti32x4_epi32(e, 1);
    const __m128i e2 = _mm512_extracti32x4_epi32(e, 2), e3 = _mm512_extracti32x4_epi32(e, 3);
    ask(_mm_cvtsi128_si64(e0));
    ask(_mm_extract_epi64(e0, 1));
    ask(_mm_cvtsi128_si64(e1));
    ask(_mm_extract_epi64(e1, 1));
    ask(_mm_cvtsi128_si64(e2));
    ask(_mm_extract_epi64(e2, 1));
    ask(_mm_cvtsi128_si64(e3));
    ask(_mm_extract_epi64(e3, 1));
}

// Word k of the sixteen pixels' 48 channel values (pixel k / 3, channel k % 3) within
// the two packed registers of bilinearSixteen: pixel p sits in 128-bit lane p % 4 of
// the first (p < 8) or second register, in its lower (p % 8 < 4) or upper half.
struct StoreOrder {
    alignas(64) uint16_t first[32];
    alignas(64) uint16_t second[32];
};
constexpr StoreOrder kStoreOrder = [] {
    StoreOrder o{};
    for (int k = 0; k < 64; ++k) {
        const int p = k / 3, c = k % 3;
        const int word = k < 48 ? ((p & 8) ? 32 : 0) + 8 * (p & 3) + ((p & 4) ? 4 : 0) + c : 0;
        (k < 32 ? o.first[k] : o.second[k - 32]) = static_cast<uint16_t>(word);
    }
    return o;
}();

// Stores sixteen pixels (48 channel values: 32 in 'a', 16 at the start of 'b').
ROTATE_AVX512 inline void storeSixteen(uint16_t* o, __m512i a, __m512i b, bool stream)
{
    if (stream) {
        auto* q = reinterpret_cast<__m128i*>(o);
        _mm_stream_si128(q, _mm512_castsi512_si128(a));
        _mm_stream_si128(q + 1, _mm512_extracti32x4_epi32(a, 1));
        _mm_stream_si128(q + 2, _mm512_extracti32x4_epi32(a, 2));
        _mm_stream_si128(q + 3, _mm512_extracti32x4_epi32(a, 3));
        _mm_stream_si128(q + 4, _mm512_castsi512_si128(b));
        _mm_stream_si128(q + 5, _mm512_extracti32x4_epi32(b, 1));
    } else {
        _mm512_storeu_si512(o, a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), _mm512_castsi512_si256(b));
    }
}

// 16 bytes from each of four element offsets, one per 128-bit lane.
ROTATE_AVX512 inline __m512i fourReads(const uint16_t* s, __m128i off)
{
    // The offsets straight from the register: a round trip through memory would wait
    // for the store.
    const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(off));
    const auto high = static_cast<uint64_t>(_mm_extract_epi64(off, 1));
    const auto at = [s](uint64_t e) { return reinterpret_cast<const __m128i*>(s + static_cast<uint32_t>(e)); };
    __m512i v = _mm512_castsi128_si512(_mm_loadu_si128(at(low)));
    v = _mm512_inserti32x4(v, _mm_loadu_si128(at(low >> 32)), 1);
    v = _mm512_inserti32x4(v, _mm_loadu_si128(at(high)), 2);
    return _mm512_inserti32x4(v, _mm_loadu_si128(at(high >> 32)), 3);
}

// Four pixels' bilinear reads, one per 128-bit lane: element offsets 'off' of the
// upper left taps, 'below' elements to the lower ones; wy and wx hold each pixel's
// weight pair (16384 - f, f) in its lane. Returns the stored channel values
// (c0, c1, c2, unused) per lane, as the eight-pixel form computes them.
ROTATE_AVX512 inline __m512i bilinearQuad(const uint16_t* s, __m128i off, size_t below, __m512i wy, __m512i wx)
{
    // Words per lane: left tap c0 c1 c2, right tap c0 c1 c2, two more. With the top bit
    // flipped (value - 32768) as in weighColumn.
    const __m512i flip = _mm512_set1_epi32(static_cast<int>(0x80008000u));
    const __m512i top = _mm512_xor_si512(fourReads(s, off), flip);
    const __m512i bottom = _mm512_xor_si512(fourReads(s + below, off), flip);
    // (top, bottom) pairs: left c0 c1 c2, right c0 | right c1 c2, unused.
    const __m512i lo = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(top, bottom), wy), 14);
    const __m512i hi = _mm512_srai_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(top, bottom), wy), 14);
    // Words left c0 c1 c2, right c0 c1 c2 (each value - 32768), into (left, right) pairs.
    const __m512i order = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, 12, 13, 14, 15));
    const __m512i pair = _mm512_shuffle_epi8(_mm512_packs_epi32(lo, hi), order);
    const __m512i v = _mm512_add_epi32(_mm512_srai_epi32(_mm512_madd_epi16(pair, wx), 14), _mm512_set1_epi32(32768));
    const __m512 f = _mm512_mul_ps(_mm512_mul_ps(_mm512_cvtepi32_ps(v), _mm512_set1_ps(65537.0f / 4294967296.0f)),
                                   _mm512_set1_ps(65535.0f));
    return _mm512_cvttps_epi32(f);
}

// 128-bit part q of v.
ROTATE_AVX512 inline __m128i quarter(__m512i v, int q)
{
    switch (q) {
    case 0:
        return _mm512_castsi512_si128(v);
    case 1:
        return _mm512_extracti32x4_epi32(v, 1);
    case 2:
        return _mm512_extracti32x4_epi32(v, 2);
    default:
        return _mm512_extracti32x4_epi32(v, 3);
    }
}

// The bilinear reads of sixteen pixels whose upper left taps are at element offsets
// e00 (next column and next row beside and below them), weighed with the 2.14 weights
// fx, fy, stored at o; pixels outside 'keep' are stored black.
ROTATE_AVX512 inline void bilinearSixteen(const Mapping& m, __m512i e00, __m512i fx, __m512i fy, __mmask16 keep,
                                          uint16_t* o)
{
    const __m512i full = _mm512_set1_epi32(16384);
    const __m512i wy = _mm512_or_si512(_mm512_sub_epi32(full, fy), _mm512_slli_epi32(fy, 16));
    const __m512i wx = _mm512_or_si512(_mm512_sub_epi32(full, fx), _mm512_slli_epi32(fx, 16));
    const size_t below = static_cast<size_t>(m.w) * 3;
    __m512i c[4];
    for (int q = 0; q < 4; ++q) {
        // Lane l of this quarter is pixel 4q + l.
        const __m512i spread =
            _mm512_add_epi32(_mm512_set1_epi32(4 * q), _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3));
        c[q] = bilinearQuad(m.src, quarter(e00, q), below, _mm512_permutexvar_epi32(spread, wy),
                            _mm512_permutexvar_epi32(spread, wx));
    }
    const __m512i p0 = _mm512_packus_epi32(c[0], c[1]), p1 = _mm512_packus_epi32(c[2], c[3]);
    __m512i a = _mm512_permutex2var_epi16(p0, _mm512_load_si512(kStoreOrder.first), p1);
    __m512i b = _mm512_permutex2var_epi16(p0, _mm512_load_si512(kStoreOrder.second), p1);
    if (keep != 0xFFFF) {
        uint64_t words = 0;
        for (unsigned lanes = keep; lanes != 0; lanes &= lanes - 1)
            words |= uint64_t(7) << (3 * __builtin_ctz(lanes));
        a = _mm512_maskz_mov_epi16(static_cast<__mmask32>(words), a);
        b = _mm512_maskz_mov_epi16(static_cast<__mmask32>(words >> 32), b);
    }
    storeSixteen(o, a, b, m.stream);
}

ROTATE_AVX512 inline __m256 lowHalf(__m512 v) { return _mm512_castps512_ps256(v); }
ROTATE_AVX512 inline __m256 highHalf(__m512 v)
{
    return _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v), 1));
}

// Whether every lane's taps lie side by side and its two 16-byte reads stay inside the
// picture: cells off the last column and row, and the lower read's end not past the
// picture's end.
ROTATE_AVX512 inline bool pairedReads(const Mapping& m, __m512i ix, __m512i iy, __m512i e00)
{
    const int total = m.w * m.h * 3;
    const __mmask16 ok = _mm512_cmple_epi32_mask(ix, _mm512_set1_epi32(m.w - 2)) &
                         _mm512_cmple_epi32_mask(iy, _mm512_set1_epi32(m.h - 2)) &
                         _mm512_cmple_epi32_mask(e00, _mm512_set1_epi32(total - 8 - 3 * m.w));
    return ok == 0xFFFF;
}

ROTATE_AVX512 inline __m512i weightOf16(__m512 pos, __m512 cell)
{
    return _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_sub_ps(pos, cell), _mm512_set1_ps(16384.0f)));
}

// clampedEight for sixteen pixels.
ROTATE_AVX512 inline void clampedSixteen(const Mapping& m, __m512 sx, __m512 sy, uint16_t* o)
{
    const __m512 zero = _mm512_setzero_ps();
    const __mmask16 inside = _mm512_cmp_ps_mask(sx, zero, _CMP_GE_OQ) &
                             _mm512_cmp_ps_mask(sx, _mm512_set1_ps(static_cast<float>(m.w)), _CMP_LT_OQ) &
                             _mm512_cmp_ps_mask(sy, zero, _CMP_GE_OQ) &
                             _mm512_cmp_ps_mask(sy, _mm512_set1_ps(static_cast<float>(m.h)), _CMP_LT_OQ);
    if (inside == 0) {
        storeSixteen(o, _mm512_setzero_si512(), _mm512_setzero_si512(), m.stream);
        return;
    }
    // Inside, the cell is the truncation; lanes outside read the first cell.
    const __m512i ix = _mm512_maskz_cvttps_epi32(inside, sx), iy = _mm512_maskz_cvttps_epi32(inside, sy);
    const __m512i e00 = times3x16(_mm512_add_epi32(_mm512_mullo_epi32(iy, _mm512_set1_epi32(m.w)), ix));
    if (!pairedReads(m, ix, iy, e00)) {
        clampedEight(m, lowHalf(sx), lowHalf(sy), o);
        clampedEight(m, highHalf(sx), highHalf(sy), o + 24);
        return;
    }
    bilinearSixteen(m, e00, weightOf16(sx, _mm512_cvtepi32_ps(ix)), weightOf16(sy, _mm512_cvtepi32_ps(iy)), inside,
                    o);
}

// floor(i * inverse) for eight lanes.
ROTATE_AVX512 inline __m256i quotientOf(__m256i i, __m512d inverse)
{
    return _mm512_cvttpd_epi32(_mm512_roundscale_pd(_mm512_mul_pd(_mm512_cvtepi32_pd(i), inverse),
                                                    _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
}

// wrapEight for sixteen lanes.
ROTATE_AVX512 inline __m512i wrapSixteen(__m512i i, int n, __m512d inverse)
{
    const __m256i q0 = quotientOf(_mm512_castsi512_si256(i), inverse);
    const __m256i q1 = quotientOf(_mm512_extracti64x4_epi64(i, 1), inverse);
    const __m512i nv = _mm512_set1_epi32(n);
    const __m512i q = _mm512_inserti64x4(_mm512_castsi256_si512(q0), q1, 1);
    __m512i r = _mm512_sub_epi32(i, _mm512_mullo_epi32(q, nv));
    r = _mm512_mask_add_epi32(r, _mm512_cmplt_epi32_mask(r, _mm512_setzero_si512()), r, nv);
    r = _mm512_mask_sub_epi32(r, _mm512_cmpge_epi32_mask(r, nv), r, nv);
    return r;
}

// wrappedEight for sixteen pixels. The cells are reduced to the picture; where one
// lies in the last column or row its second tap is the first column or row, which the
// eight-pixel form reads.
ROTATE_AVX512 inline void wrappedSixteen(const Mapping& m, __m512 sx, __m512 sy, __m512d invW, __m512d invH,
                                         uint16_t* o)
{
    const __m512 lo = _mm512_set1_ps(-1.0e9f), hi = _mm512_set1_ps(1.0e9f);
    const __m512 cx = _mm512_min_ps(_mm512_max_ps(sx, lo), hi), cy = _mm512_min_ps(_mm512_max_ps(sy, lo), hi);
    const __m512 fx = _mm512_roundscale_ps(cx, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 fy = _mm512_roundscale_ps(cy, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    __m512i x0 = _mm512_cvtps_epi32(fx), y0 = _mm512_cvtps_epi32(fy);
    const __m512i zero = _mm512_setzero_si512();
    const __mmask16 inner = _mm512_cmpge_epi32_mask(x0, zero) & _mm512_cmplt_epi32_mask(x0, _mm512_set1_epi32(m.w)) &
                            _mm512_cmpge_epi32_mask(y0, zero) & _mm512_cmplt_epi32_mask(y0, _mm512_set1_epi32(m.h));
    if (inner != 0xFFFF) {
        x0 = wrapSixteen(x0, m.w, invW);
        y0 = wrapSixteen(y0, m.h, invH);
    }
    const __m512i e00 = times3x16(_mm512_add_epi32(_mm512_mullo_epi32(y0, _mm512_set1_epi32(m.w)), x0));
    if (!pairedReads(m, x0, y0, e00)) {
        const __m256d invW4 = _mm512_castpd512_pd256(invW), invH4 = _mm512_castpd512_pd256(invH);
        wrappedEight(m, lowHalf(sx), lowHalf(sy), invW4, invH4, o);
        wrappedEight(m, highHalf(sx), highHalf(sy), invW4, invH4, o + 24);
        return;
    }
    bilinearSixteen(m, e00, weightOf16(cx, fx), weightOf16(cy, fy), 0xFFFF, o);
}

// EightForm with groups of sixteen; a group of eight that the count leaves goes to
// EightForm.
struct SixteenForm {
    ROTATE_AVX512 static void mapRow(const Mapping& m, intptr_t y, int x0, int count, float* ringX, float* ringY)
    {
        const float dyS = static_cast<float>(y) - m.cy;
        const __m512 dy = _mm512_set1_ps(dyS), dy2 = _mm512_set1_ps(dyS * dyS);
        int j = 0;
        for (; j + 16 <= count; j += 16) {
            __m512 sx, sy;
            mapSixteen(m, x0 + j, dy, dy2, sx, sy);
            _mm512_store_ps(ringX + j, sx);
            _mm512_store_ps(ringY + j, sy);
            prefetchSixteen(m, sx, sy);
        }
        EightForm::mapRow(m, y, x0 + j, count - j, ringX + j, ringY + j);
    }

    template <bool Wrap>
    ROTATE_AVX512 static void readRow(const Mapping& m, const float* ringX, const float* ringY, uint16_t* d, int x0,
                                      int count)
    {
        const __m512d invW = _mm512_set1_pd(1.0 / m.w), invH = _mm512_set1_pd(1.0 / m.h);
        int j = 0;
        for (; j + 16 <= count; j += 16) {
            const __m512 sx = _mm512_load_ps(ringX + j), sy = _mm512_load_ps(ringY + j);
            uint16_t* o = d + static_cast<size_t>(x0 + j) * 3;
            if constexpr (Wrap)
                wrappedSixteen(m, sx, sy, invW, invH, o);
            else
                clampedSixteen(m, sx, sy, o);
        }
        EightForm::readRow<Wrap>(m, ringX + j, ringY + j, d, x0 + j, count - j);
    }
};

#pragma GCC diagnostic pop

constexpr uint64_t kStreamBytes = uint64_t(64) << 20;

// Rows [y0, y1) in column strips with a wide form: each strip row is mapped one row
// before it is read, so the source lines it reads are on their way while the row
// before it is worked (asked for further ahead, they leave the first-level cache
// again before they are read). Columns past the form's last group of eight take the
// one-pixel rule.
template <class Form, bool Wrap>
void walkStrips(Mapping m, intptr_t y0, intptr_t y1)
{
    // Streaming pays where the picture is far larger than the caches (a small result is
    // better left in them for the next step). It needs every group on a 16-byte
    // boundary: an aligned picture whose width is a multiple of 8 (rows of 48-byte
    // multiples).
    m.stream = static_cast<uint64_t>(m.w) * static_cast<uint64_t>(m.h) * 6 >= kStreamBytes &&
               reinterpret_cast<uintptr_t>(m.dst) % 16 == 0 && m.w % 8 == 0;
    alignas(64) float ringX[kStripWidth];
    alignas(64) float ringY[kStripWidth];
    for (int x0 = 0; x0 < m.w; x0 += kStripWidth) {
        const int x1 = m.w - x0 > kStripWidth ? x0 + kStripWidth : m.w;
        const int count = (x1 - x0) / 8 * 8;
        if (y0 < y1)
            Form::mapRow(m, y0, x0, count, ringX, ringY);
        for (intptr_t y = y0; y < y1; ++y) {
            uint16_t* d = m.dst + static_cast<size_t>(y) * static_cast<size_t>(m.w) * 3;
            Form::template readRow<Wrap>(m, ringX, ringY, d, x0, count);
            if (y + 1 < y1)
                Form::mapRow(m, y + 1, x0, count, ringX, ringY);
            const float dyS = static_cast<float>(y) - m.cy;
            for (int x = x0 + count; x < x1; ++x)
                rotatePixel<Wrap>(m, x, dyS, d + static_cast<size_t>(x) * 3);
        }
    }
    if (m.stream)
        _mm_sfence(); // the streamed rows are visible before the task reports its end
}

// The wide forms need AVX2, element offsets that fit 32-bit indices, and columns that
// are exact in a float (x + lane as a float sum equals the float of x + lane).
bool useAvx2(const Mapping& m)
{
    return MP_CpuHasAVX2() && static_cast<uint64_t>(m.w) * static_cast<uint64_t>(m.h) * 3 < 0x7FFFFFF0u &&
           m.w <= (1 << 24);
}

template <bool Wrap>
void portableRowsOf(const Mapping& m, intptr_t y0, intptr_t y1)
{
    for (intptr_t y = y0; y < y1; ++y) {
        const float dy = static_cast<float>(y) - m.cy;
        uint16_t* d = m.dst + static_cast<size_t>(y) * static_cast<size_t>(m.w) * 3;
        for (int x = 0; x < m.w; ++x)
            rotatePixel<Wrap>(m, x, dy, d + static_cast<size_t>(x) * 3);
    }
}

template <bool Wrap>
void rotateRows(TaskFuncParams t)
{
    const auto& job = *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]);
    if (!mp_rotate::fastRows(job, t.w[MP_TW_BEGIN], t.w[MP_TW_END], Wrap))
        mp_rotate::portableRows(job, t.w[MP_TW_BEGIN], t.w[MP_TW_END], Wrap);
}

struct CopyJob {
    const uint16_t* from;
    uint16_t* to;
    size_t rowElems;
};

void copyRows(TaskFuncParams t)
{
    const auto* job = reinterpret_cast<const CopyJob*>(t.w[MP_TW_JOB]);
    const size_t begin = static_cast<size_t>(t.w[MP_TW_BEGIN]) * job->rowElems;
    const size_t end = static_cast<size_t>(t.w[MP_TW_END]) * job->rowElems;
    std::memcpy(job->to + begin, job->from + begin, (end - begin) * sizeof(uint16_t));
}

// The working copy into the destination in row bands. The tasks start whatever the
// stop request says: once begun, the copy is whole.
void copyBack(const uint16_t* work, uint16_t* destination, int width, int height, int n)
{
    CopyJob job{work, destination, static_cast<size_t>(width) * 3};
    TaskFuncParams words{};
    words.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(&job);
    MP_StartBands(copyRows, words, height, n);
    MP_WaitAllTasks();
}

} // namespace

void mp_rotate::portableRows(const MP_JobRecord& job, intptr_t y0, intptr_t y1, bool wrap)
{
    const Mapping m = mappingOf(job);
    if (wrap)
        portableRowsOf<true>(m, y0, y1);
    else
        portableRowsOf<false>(m, y0, y1);
}

void mp_rotate::pairSineTable()
{
    for (int i = 0; i < 65536; ++i) {
        const float pair[2] = {MP_SharedTable[i], MP_SharedTable[(i + 16384) & 0xFFFF]};
        std::memcpy(&g_sinCosPairs[i], pair, sizeof pair);
    }
}

bool mp_rotate::fastRows(const MP_JobRecord& job, intptr_t y0, intptr_t y1, bool wrap, RowForm form)
{
    const Mapping m = mappingOf(job);
    if (!useAvx2(m))
        return false;
    if (form == RowForm::widest)
        form = MP_CpuHasAVX512() ? RowForm::sixteen : RowForm::eight;
    if (form == RowForm::sixteen) {
        if (!MP_CpuHasAVX512())
            return false;
        if (wrap)
            walkStrips<SixteenForm, true>(m, y0, y1);
        else
            walkStrips<SixteenForm, false>(m, y0, y1);
        return true;
    }
    if (wrap)
        walkStrips<EightForm, true>(m, y0, y1);
    else
        walkStrips<EightForm, false>(m, y0, y1);
    return true;
}

void MP_calcRotatePictureRows(TaskFuncParams t) { rotateRows<false>(t); }
void MP_calcRotatePictureSeemlessRows(TaskFuncParams t) { rotateRows<true>(t); }

MP_Result MP_rotatePicture(int width, int height, const uint16_t* source, uint16_t* destination, float a, float d,
                           float e, float centreX, float centreY, int wrap)
{
    if (!source || !destination)
        return MP_ZEROPOINTER;
    if (width < 1 || height < 1)
        return MP_SUCCESS;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 6;
    MP_EngineLock lock;
    // Every read happens before the result reaches the destination: into a working
    // copy when the two pictures share memory, straight into the destination otherwise.
    const auto* s0 = reinterpret_cast<const char*>(source);
    const auto* d0 = reinterpret_cast<const char*>(destination);
    const bool shared = s0 < d0 + bytes && d0 < s0 + bytes;
    uint16_t* work = destination;
    if (shared) {
        work = static_cast<uint16_t*>(mp_picture_memory::acquireWork(bytes));
        if (!work)
            return MP_OUTOFMEMORY;
    }
    const int n = MP_UI_GetIdealThreadCount();
    MP_RunBands(MP_calcSineLUT, g_MPUITask, 65536, n);
    MP_WaitAllTasks();
    mp_rotate::pairSineTable();

    constexpr float kTwoPi = 6.2831855f;
    MP_UIJob& job = g_UIJob;
    job.width = width;
    job.height = height;
    job.fv[MP_ROT_ANGLE] = (a - 0.75f) * kTwoPi;
    job.fv[MP_ROT_TWIST] = (1.0f - d - 0.5f) * 0.01f;
    job.fv[MP_ROT_ZOOM] = e + 1.0f;
    job.fv[MP_ROT_CX] = static_cast<float>(width) * centreX;
    job.fv[MP_ROT_CY] = static_cast<float>(height) * centreY;
    job.src = source;
    job.dst = work;

    // Waves of about 64-row bands keep the tasks short. Every destination row
    // depends only on the source, so a wave's rows go out in chunks to whichever
    // task is free, and the tasks stay for all the waves (each waits for the end of a
    // wave before it takes rows of the next).
    const MP_TaskFunc worker = wrap != 0 ? MP_calcRotatePictureSeemlessRows : MP_calcRotatePictureRows;
    const int waves = MP_WaveCount(height, n);
    std::vector<int> ends(static_cast<size_t>(waves));
    for (int i = 0; i < waves; ++i)
        ends[static_cast<size_t>(i)] = MP_WaveBandEnd(i, n, n, waves, height);
    MP_RunSharedWaves(worker, g_MPUITask, 0, ends, n, kRowChunk);
    if (shared) {
        // With the stop request set rows were left out: the destination stays as it was.
        if (MP_UI_GetAbort() == 0)
            copyBack(work, destination, width, height, n);
        mp_picture_memory::releaseWork();
    }
    return MP_SUCCESS;
}
