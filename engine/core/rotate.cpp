// Picture rotation: turns a picture about a centre with an optional twist and zoom,
// by inverse mapping through the shared sine table and bilinear reads.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_picture.h"
#include "engine/core/mp_scratch_tables.h"
#include "engine/core/picture_memory.h"
#include "engine/core/mp_samplers.h"
#include "engine/core/mp_tasks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <immintrin.h>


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
                   job.dst};
}

// Sine-table index of the source direction of a destination pixel at (dx, dy) from the
// centre, at the turned distance r.
inline int angleEntry(const Mapping& m, float dx, float dy, float r)
{
    const float theta = std::atan2(dy, dx);
    return angleIndex((theta + m.phi + r * m.tau) * kTableUnitsPerRadian) & 0xFFFF;
}

template <bool Wrap>
void rotatePixel(const Mapping& m, int x, float dy, uint16_t* d)
{
    const float dx = static_cast<float>(x) - m.cx;
    const float r = std::sqrt(dx * dx + dy * dy) * m.k;
    const int g = angleEntry(m, dx, dy, r);
    const float sx = m.cx - r * MP_SharedTable[g];
    const float sy = m.cy + r * MP_SharedTable[(g + 16384) & 0xFFFF];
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
// The same mapping and clamped read, the mapping computed for eight pixels of a row at
// once. The arctangent is approximated (error below 1e-6 rad); wherever the angle index
// could differ from the exact one (the scaled angle within 0.02 of an integer, or not
// finite), the lane is recomputed with the exact arctangent, so every pixel equals the
// one-pixel path. The reads then go pixel by pixel, both channels triples of a tap row
// in one vector.

__attribute__((target("avx2"))) inline __m256 atan2Approx(__m256 y, __m256 x)
{
    const __m256 signMask = _mm256_set1_ps(-0.0f);
    const __m256 ax = _mm256_andnot_ps(signMask, x), ay = _mm256_andnot_ps(signMask, y);
    const __m256 a = _mm256_div_ps(_mm256_min_ps(ax, ay), _mm256_max_ps(ax, ay));
    const __m256 s = _mm256_mul_ps(a, a);
    // atan on [0, 1], |error| <= 2e-8 (Abramowitz and Stegun 4.4.49).
    const float c[] = {0.0028662257f, -0.0161657367f, 0.0429096138f, -0.0752896400f, 0.1065626393f,
                       -0.1420889944f, 0.1999355085f, -0.3333314528f, 1.0f};
    __m256 p = _mm256_set1_ps(c[0]);
    for (int i = 1; i < 9; ++i)
        p = _mm256_add_ps(_mm256_mul_ps(p, s), _mm256_set1_ps(c[i]));
    p = _mm256_mul_ps(p, a);
    p = _mm256_blendv_ps(p, _mm256_sub_ps(_mm256_set1_ps(1.5707964f), p), _mm256_cmp_ps(ay, ax, _CMP_GT_OQ));
    p = _mm256_blendv_ps(p, _mm256_sub_ps(_mm256_set1_ps(3.1415927f), p),
                         _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_LT_OQ));
    return _mm256_blendv_ps(p, _mm256_xor_ps(p, signMask), _mm256_cmp_ps(y, _mm256_setzero_ps(), _CMP_LT_OQ));
}

__attribute__((target("avx2"))) void rotateRowsClampedAvx2(const Mapping& m, intptr_t y0, intptr_t y1)
{
    const __m256 iota = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 cx = _mm256_set1_ps(m.cx), cy = _mm256_set1_ps(m.cy);
    const __m256 wf = _mm256_set1_ps(static_cast<float>(m.w)), hf = _mm256_set1_ps(static_cast<float>(m.h));
    const __m256i wMax = _mm256_set1_epi32(m.w - 1), hMax = _mm256_set1_epi32(m.h - 1);
    const __m256i lowMask = _mm256_set1_epi32(0xFFFF);
    alignas(32) int gi[8];
    alignas(32) float rl[8], dxl[8];
    const size_t total = static_cast<size_t>(m.w) * static_cast<size_t>(m.h) * 3;
    const size_t rowElems = static_cast<size_t>(m.w) * 3;
    for (intptr_t y = y0; y < y1; ++y) {
        const float dyS = static_cast<float>(y) - m.cy;
        const __m256 dy = _mm256_set1_ps(dyS), dy2 = _mm256_set1_ps(dyS * dyS);
        uint16_t* d = m.dst + static_cast<size_t>(y) * static_cast<size_t>(m.w) * 3;
        int x = 0;
        for (; x + 8 <= m.w; x += 8) {
            const __m256 dx = _mm256_sub_ps(_mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)), iota), cx);
            const __m256 r = _mm256_mul_ps(_mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), dy2)),
                                           _mm256_set1_ps(m.k));
            const __m256 theta = atan2Approx(dy, dx);
            const __m256 u = _mm256_mul_ps(
                _mm256_add_ps(_mm256_add_ps(theta, _mm256_set1_ps(m.phi)), _mm256_mul_ps(r, _mm256_set1_ps(m.tau))),
                _mm256_set1_ps(kTableUnitsPerRadian));
            const __m256 dist = _mm256_andnot_ps(
                _mm256_set1_ps(-0.0f), _mm256_sub_ps(u, _mm256_round_ps(u, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC)));
            const __m256 doubtful =
                _mm256_or_ps(_mm256_cmp_ps(dist, _mm256_set1_ps(0.02f), _CMP_LT_OQ),
                             _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), u), _mm256_set1_ps(1.0e8f),
                                           _CMP_NLT_UQ));
            __m256i g = _mm256_and_si256(_mm256_cvttps_epi32(u), lowMask);
            if (const int lanes = _mm256_movemask_ps(doubtful)) {
                _mm256_store_si256(reinterpret_cast<__m256i*>(gi), g);
                _mm256_store_ps(rl, r);
                _mm256_store_ps(dxl, dx);
                for (int i = 0; i < 8; ++i)
                    if (lanes & (1 << i))
                        gi[i] = angleEntry(m, dxl[i], dyS, rl[i]);
                g = _mm256_load_si256(reinterpret_cast<const __m256i*>(gi));
            }
            const __m256 sn = _mm256_i32gather_ps(MP_SharedTable, g, 4);
            const __m256 cs = _mm256_i32gather_ps(
                MP_SharedTable, _mm256_and_si256(_mm256_add_epi32(g, _mm256_set1_epi32(16384)), lowMask), 4);
            const __m256 sx = _mm256_sub_ps(cx, _mm256_mul_ps(r, sn));
            const __m256 sy = _mm256_add_ps(cy, _mm256_mul_ps(r, cs));
            const __m256 insideF = _mm256_and_ps(
                _mm256_and_ps(_mm256_cmp_ps(sx, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps(sx, wf, _CMP_LT_OQ)),
                _mm256_and_ps(_mm256_cmp_ps(sy, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps(sy, hf, _CMP_LT_OQ)));
            const __m256i inside = _mm256_castps_si256(insideF);
            // Inside the picture the cell is the truncation; outside lanes get any cell
            // of the picture (their result is discarded).
            const __m256i ix =
                _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(sx), _mm256_setzero_si256()), wMax);
            const __m256i iy =
                _mm256_min_epi32(_mm256_max_epi32(_mm256_cvttps_epi32(sy), _mm256_setzero_si256()), hMax);
            const __m256i fx = _mm256_cvttps_epi32(
                _mm256_mul_ps(_mm256_sub_ps(sx, _mm256_cvtepi32_ps(ix)), _mm256_set1_ps(16384.0f)));
            const __m256i fy = _mm256_cvttps_epi32(
                _mm256_mul_ps(_mm256_sub_ps(sy, _mm256_cvtepi32_ps(iy)), _mm256_set1_ps(16384.0f)));
            {
                // Per pixel: the two tap pairs are 12 adjacent bytes in each source row,
                // read as 16 bytes where that stays inside the picture.
                alignas(32) int lx[8], ly[8], lfx[8], lfy[8], lin[8];
                alignas(32) float lsx[8], lsy[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(lx), ix);
                _mm256_store_si256(reinterpret_cast<__m256i*>(ly), iy);
                _mm256_store_si256(reinterpret_cast<__m256i*>(lfx), fx);
                _mm256_store_si256(reinterpret_cast<__m256i*>(lfy), fy);
                _mm256_store_si256(reinterpret_cast<__m256i*>(lin), inside);
                _mm256_store_ps(lsx, sx);
                _mm256_store_ps(lsy, sy);
                for (int i = 0; i < 8; ++i) {
                    uint16_t* o = d + static_cast<size_t>(x + i) * 3;
                    if (!lin[i]) {
                        o[0] = o[1] = o[2] = 0;
                        continue;
                    }
                    const size_t e0 = (static_cast<size_t>(ly[i]) * m.w + lx[i]) * 3;
                    const size_t e1 = (static_cast<size_t>(ly[i] + 1 < m.h ? ly[i] + 1 : ly[i]) * m.w + lx[i]) * 3;
                    if (lx[i] + 1 >= m.w || e1 + 8 > total) {
                        MP_FloatRGB c;
                        MP_tex2D16intBilinear(&c, lsx[i], lsy[i], m.w, m.h, m.src);
                        o[0] = toChannel(c.r);
                        o[1] = toChannel(c.g);
                        o[2] = toChannel(c.b);
                        continue;
                    }
                    // The next destination row of a small turn reads the source row below
                    // the lower tap; ask for it now (a prefetch never faults).
                    _mm_prefetch(reinterpret_cast<const char*>(m.src + e1 + rowElems), _MM_HINT_T0);
                    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.src + e0));
                    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.src + e1));
                    const __m128i fyv = _mm_set1_epi32(lfy[i]), fy1 = _mm_set1_epi32(16384 - lfy[i]);
                    const __m128i fxv = _mm_set1_epi32(lfx[i]), fx1 = _mm_set1_epi32(16384 - lfx[i]);
                    const __m128i left = _mm_srai_epi32(
                        _mm_add_epi32(_mm_mullo_epi32(fy1, _mm_cvtepu16_epi32(a)), _mm_mullo_epi32(fyv, _mm_cvtepu16_epi32(b))),
                        14);
                    const __m128i right = _mm_srai_epi32(
                        _mm_add_epi32(_mm_mullo_epi32(fy1, _mm_cvtepu16_epi32(_mm_srli_si128(a, 6))),
                                      _mm_mullo_epi32(fyv, _mm_cvtepu16_epi32(_mm_srli_si128(b, 6)))),
                        14);
                    const __m128i v =
                        _mm_srai_epi32(_mm_add_epi32(_mm_mullo_epi32(fx1, left), _mm_mullo_epi32(fxv, right)), 14);
                    __m128 f = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(v), _mm_set1_ps(65537.0f / 4294967296.0f)),
                                          _mm_set1_ps(65535.0f));
                    f = _mm_min_ps(_mm_max_ps(f, _mm_setzero_ps()), _mm_set1_ps(65535.0f));
                    const __m128i q = _mm_packus_epi32(_mm_cvttps_epi32(f), _mm_setzero_si128());
                    if (x + i + 1 < m.w) {
                        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), q); // 2 bytes into the next pixel
                    } else {
                        alignas(16) uint16_t t3[8];
                        _mm_store_si128(reinterpret_cast<__m128i*>(t3), q);
                        o[0] = t3[0];
                        o[1] = t3[1];
                        o[2] = t3[2];
                    }
                }
            }
        }
        for (; x < m.w; ++x)
            rotatePixel<false>(m, x, dyS, d + static_cast<size_t>(x) * 3);
    }
}

bool useAvx2(const Mapping&)
{
    return MP_CpuHasAVX2();
}

template <bool Wrap>
void rotateRows(TaskFuncParams t)
{
    const Mapping m = mappingOf(*reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]));
    if (!Wrap && useAvx2(m)) {
        rotateRowsClampedAvx2(m, t.w[MP_TW_BEGIN], t.w[MP_TW_END]);
        return;
    }
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const float dy = static_cast<float>(y) - m.cy;
        uint16_t* d = m.dst + static_cast<size_t>(y) * static_cast<size_t>(m.w) * 3;
        for (int x = 0; x < m.w; ++x)
            rotatePixel<Wrap>(m, x, dy, d + static_cast<size_t>(x) * 3);
    }
}

} // namespace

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

    // Waves of about 64-row bands keep the tasks short.
    const MP_TaskFunc worker = wrap != 0 ? MP_calcRotatePictureSeemlessRows : MP_calcRotatePictureRows;
    const int waves = MP_WaveCount(height, n);
    TaskFuncParams words = g_MPUITask;
    for (int i = 0; i < waves; ++i) {
        int begin = MP_WaveBandEnd(i, 0, n, waves, height);
        for (int j = 1; j <= n; ++j) {
            const int end = MP_WaveBandEnd(i, j, n, waves, height);
            if (end > begin) {
                words.w[MP_TW_BEGIN] = begin;
                words.w[MP_TW_END] = end;
                MP_RunTask(worker, words);
            }
            begin = end;
        }
        MP_WaitAllTasks();
    }
    if (shared) {
        // With the stop request set rows were left out: the destination stays as it was.
        if (MP_UI_GetAbort() == 0)
            std::memcpy(destination, work, bytes);
        mp_picture_memory::releaseWork();
    }
    return MP_SUCCESS;
}
