// Conversions between FreeImage bitmaps and RGB48 work pictures, in row bands.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_freeimage.h"
#include "engine/core/mp_estimates.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <FreeImage.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <immintrin.h>

namespace {

// Job slots: work[0] the bitmap, iv[0] its pitch, iv[1] bytes per pixel, src/dst the
// work picture, fv[0..2] minimum, span and exponent, tables[0] a value table.
constexpr int kPitch = 0;
constexpr int kBytesPerPixel = 1;
constexpr int kMin = 0;
constexpr int kSpan = 1;
constexpr int kExponent = 2;

const MP_UIJob& jobOf(TaskFuncParams t) { return *reinterpret_cast<const MP_UIJob*>(t.w[MP_TW_JOB]); }

FIBITMAP* bitmapOf(const MP_UIJob& job) { return static_cast<FIBITMAP*>(job.work[0]); }

// The bitmap has the expected type and at least the given size, and a work picture
// exists: otherwise a conversion would read or write outside one of them.
bool fits(int width, int height, FIBITMAP* bitmap, const void* work, FREE_IMAGE_TYPE type)
{
    if (!bitmap || !work || width < 1 || height < 1 || !FreeImage_HasPixels(bitmap))
        return false;
    if (FreeImage_GetImageType(bitmap) != type)
        return false;
    return FreeImage_GetWidth(bitmap) >= static_cast<unsigned>(width) &&
           FreeImage_GetHeight(bitmap) >= static_cast<unsigned>(height);
}

void runRows(MP_TaskFunc worker, int height)
{
    MP_RunBands(worker, g_MPUITask, height, MP_UI_GetIdealThreadCount());
    MP_WaitAllTasks();
}

uint16_t* workRow(uint16_t* work, int width, int height, intptr_t y)
{
    return work + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 3;
}

template <int Bpp>
void bytesToRGB48(const BYTE* in, uint16_t* out, int width)
{
    for (int x = 0; x < width; ++x, in += Bpp, out += 3) {
        out[0] = static_cast<uint16_t>(in[FI_RGBA_RED] << 8);
        out[1] = static_cast<uint16_t>(in[FI_RGBA_GREEN] << 8);
        out[2] = static_cast<uint16_t>(in[FI_RGBA_BLUE] << 8);
    }
}

// Eight pixels of B, G, R bytes into eight RGB48 pixels with three byte shuffles: each
// output value is its byte in the high half (value * 256). The loads stay inside the
// 24 bytes of the eight pixels.
__attribute__((target("avx2"))) void bgrToRGB48(const BYTE* in, uint16_t* out, int width)
{
    static_assert(FI_RGBA_RED == 2 && FI_RGBA_GREEN == 1 && FI_RGBA_BLUE == 0, "bytes are B, G, R");
    // Output values 0..7 (R0 G0 B0 R1 G1 B1 R2 G2) from bytes 0..15.
    const __m128i m0 = _mm_setr_epi8(-128, 2, -128, 1, -128, 0, -128, 5, -128, 4, -128, 3, -128, 8, -128, 7);
    // Values 8..15 (B2 R3 G3 B3 R4 G4 B4 R5) from bytes 6..21.
    const __m128i m1 = _mm_setr_epi8(-128, 0, -128, 5, -128, 4, -128, 3, -128, 8, -128, 7, -128, 6, -128, 11);
    // Values 16..23 (G5 B5 R6 G6 B6 R7 G7 B7) from bytes 8..23.
    const __m128i m2 = _mm_setr_epi8(-128, 8, -128, 7, -128, 12, -128, 11, -128, 10, -128, 15, -128, 14, -128, 13);
    int x = 0;
    for (; x + 8 <= width; x += 8, in += 24, out += 24) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 6));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(a, m0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_shuffle_epi8(b, m1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_shuffle_epi8(c, m2));
    }
    bytesToRGB48<3>(in, out, width - x);
}


} // namespace

// ---------------------------------------------------------------- task workers

void MP_calcCopyRGB16FromFreeImageRows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    const BYTE* bits = FreeImage_GetBits(bitmapOf(job));
    const size_t pitch = static_cast<size_t>(job.iv[kPitch]);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y)
        std::memcpy(workRow(job.dst, job.width, job.height, y), bits + static_cast<size_t>(y) * pitch,
                    static_cast<size_t>(job.width) * 6);
}

void MP_calcBitmapToRGB48Rows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    FIBITMAP* bitmap = bitmapOf(job);
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        uint16_t* out = workRow(job.dst, job.width, job.height, y);
        if (job.iv[kBytesPerPixel] == 4)
            bytesToRGB48<4>(line, out, job.width);
        else if (MP_CpuHasAVX2())
            bgrToRGB48(line, out, job.width);
        else
            bytesToRGB48<3>(line, out, job.width);
    }
}

namespace {

// The conversion that measures the luminance weights on the way: its bands are those
// of the weights' measurement, over the picture's rows top-down, and each band adds
// every second of its rows while they are still in the cache.
struct WeighedConversion {
    FIBITMAP* bitmap;
    int width;
    int height;
    int bytesPerPixel;
    uint16_t* work;
    double sums[MP_REDUCTION_SLOTS][4];
};

void MP_calcBitmapToRGB48WeighedRows(TaskFuncParams t)
{
    auto& job = *reinterpret_cast<WeighedConversion*>(t.w[MP_TW_JOB]);
    const intptr_t begin = t.w[MP_TW_BEGIN];
    const bool avx2 = MP_CpuHasAVX2();
    double sums[4] = {};
    for (intptr_t y = begin; y < t.w[MP_TW_END]; ++y) {
        // Row y of the picture is the bitmap's scan line height - 1 - y.
        const BYTE* line = FreeImage_GetScanLine(job.bitmap, static_cast<int>(job.height - 1 - y));
        uint16_t* out = job.work + static_cast<size_t>(y) * static_cast<size_t>(job.width) * 3;
        if (job.bytesPerPixel == 4)
            bytesToRGB48<4>(line, out, job.width);
        else if (avx2)
            bgrToRGB48(line, out, job.width);
        else
            bytesToRGB48<3>(line, out, job.width);
        if ((y - begin) % 2 == 0)
            MP_AddLuminanceWeightRow(out, job.width, sums);
    }
    for (int c = 0; c < 4; ++c)
        job.sums[t.w[MP_TW_SLICE]][c] = sums[c];
}

} // namespace

void MP_calcRGBFToRGB48Rows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    const BYTE* bits = FreeImage_GetBits(bitmapOf(job));
    const size_t pitch = static_cast<size_t>(job.iv[kPitch]);
    const float lo = job.fv[kMin], span = job.fv[kSpan], p = job.fv[kExponent];
    const int n = job.width * 3;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        const float* in = reinterpret_cast<const float*>(bits + static_cast<size_t>(y) * pitch);
        uint16_t* out = workRow(job.dst, job.width, job.height, y);
        for (int i = 0; i < n; ++i) {
            const float v = in[i];
            if (std::isnan(v)) {
                out[i] = 0;
                continue;
            }
            if (v == INFINITY) {
                out[i] = 65535;
                continue;
            }
            // Negative values count as 0; a span that vanished in float maps to 0.
            float ratio = span > 0.0f ? ((v > 0.0f ? v : 0.0f) - lo) / span : 0.0f;
            ratio = ratio > 0.0f ? ratio : 0.0f;
            const float s = std::pow(ratio, p) * 65535.0f;
            out[i] = static_cast<uint16_t>(s > 0.0f ? (s < 65535.0f ? static_cast<int>(s) : 65535) : 0);
        }
    }
}

void MP_calcRGB48ToRGBFRows(TaskFuncParams t)
{
    const MP_UIJob& job = jobOf(t);
    FIBITMAP* bitmap = bitmapOf(job);
    const float* table = static_cast<const float*>(job.tables[0]);
    const int n = job.width * 3;
    for (intptr_t y = t.w[MP_TW_BEGIN]; y < t.w[MP_TW_END]; ++y) {
        float* out = reinterpret_cast<float*>(FreeImage_GetScanLine(bitmap, static_cast<int>(y)));
        const uint16_t* in = job.src + static_cast<size_t>(job.height - 1 - y) * static_cast<size_t>(job.width) * 3;
        for (int i = 0; i < n; ++i)
            out[i] = table[in[i]];
    }
}

// ---------------------------------------------------------------- drivers

void MP_UI_CopyRGB16FromFreeImage(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* work)
{
    if (!fits(width, height, bitmap, work, FIT_RGB16) || pitch < width * 6)
        return;
    MP_EngineLock lock;
    g_UIJob.width = width;
    g_UIJob.height = height;
    g_UIJob.work[0] = bitmap;
    g_UIJob.iv[kPitch] = pitch;
    g_UIJob.dst = work;
    runRows(MP_calcCopyRGB16FromFreeImageRows, height);
}

void MP_UI_ConvertBitmapToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* work)
{
    if (!fits(width, height, bitmap, work, FIT_BITMAP))
        return;
    // Bytes a pixel from the line length; anything but 3 or 4 has no B, G, R bytes.
    const unsigned bpp = FreeImage_GetLine(bitmap) / FreeImage_GetWidth(bitmap);
    if (bpp != 3 && bpp != 4)
        return;
    MP_EngineLock lock;
    g_UIJob.width = width;
    g_UIJob.height = height;
    g_UIJob.work[0] = bitmap;
    g_UIJob.iv[kPitch] = pitch;
    g_UIJob.iv[kBytesPerPixel] = static_cast<int>(bpp);
    g_UIJob.dst = work;
    runRows(MP_calcBitmapToRGB48Rows, height);
}

bool MP_UI_ConvertBitmapToRGB48MeasuringWeights(int width, int height, FIBITMAP* bitmap, uint16_t* work)
{
    if (!fits(width, height, bitmap, work, FIT_BITMAP))
        return false;
    const unsigned bpp = FreeImage_GetLine(bitmap) / FreeImage_GetWidth(bitmap);
    if (bpp != 3 && bpp != 4)
        return false;
    MP_EngineLock lock;
    auto job = std::make_unique<WeighedConversion>();
    job->bitmap = bitmap;
    job->width = width;
    job->height = height;
    job->bytesPerPixel = static_cast<int>(bpp);
    job->work = work;
    const int n = MP_LuminanceWeightBands();
    TaskFuncParams t{};
    t.w[MP_TW_JOB] = reinterpret_cast<intptr_t>(job.get());
    MP_RunBands(MP_calcBitmapToRGB48WeighedRows, t, height, n);
    MP_WaitAllTasks();
    MP_SetLuminanceWeightsFromBands(job->sums, n);
    return true;
}

void MP_UI_ConvertRGBFToRGB48(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* work)
{
    if (!fits(width, height, bitmap, work, FIT_RGBF) || pitch < width * 12)
        return;
    // Minimum and maximum over the finite values, negative ones counting as 0. The
    // bitmap is only read: it belongs to the caller, so negative, NaN and infinite
    // values are settled in the work picture and never written back into it.
    float lo = 100000000.0f, hi = 0.0f;
    const BYTE* bits = FreeImage_GetBits(bitmap);
    for (int y = 0; y < height; ++y) {
        const float* in = reinterpret_cast<const float*>(bits + static_cast<size_t>(y) * static_cast<size_t>(pitch));
        for (int i = 0; i < width * 3; ++i) {
            float v = in[i];
            if (!std::isfinite(v) && !(v < 0.0f))
                continue; // NaN and +inf
            v = v > 0.0f ? v : 0.0f;
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    }
    if (hi <= lo)
        hi = lo + 0.001f;
    const float span = hi - lo;
    const float add = span <= 1.0f ? 0.0f : std::log(std::log(span) + 1.0f);
    std::printf("Min: %f | Max: %f -> add: %f\r\n", lo, hi, add);

    MP_EngineLock lock;
    g_UIJob.width = width;
    g_UIJob.height = height;
    g_UIJob.work[0] = bitmap;
    g_UIJob.iv[kPitch] = pitch;
    g_UIJob.dst = work;
    g_UIJob.fv[kMin] = lo;
    g_UIJob.fv[kSpan] = span;
    g_UIJob.fv[kExponent] = 1.0f / (MP_UI_GetGamma() + add);
    runRows(MP_calcRGBFToRGB48Rows, height);
}

void MP_UI_ConvertRGB48ToRGBF(int width, int height, FIBITMAP* bitmap, const uint16_t* work)
{
    if (!fits(width, height, bitmap, work, FIT_RGBF))
        return;
    // Every 16-bit value has one result: build them once instead of once a channel.
    auto* table = static_cast<float*>(std::malloc(65536 * sizeof(float)));
    if (!table)
        return;
    const float gamma = MP_UI_GetGamma();
    constexpr float kUnit = 65537.0f / 4294967296.0f;
    for (int v = 0; v < 65536; ++v)
        table[v] = std::pow(static_cast<float>(v) * kUnit, gamma);
    {
        MP_EngineLock lock;
        g_UIJob.width = width;
        g_UIJob.height = height;
        g_UIJob.work[0] = bitmap;
        g_UIJob.src = work;
        g_UIJob.tables[0] = table;
        runRows(MP_calcRGB48ToRGBFRows, height);
        g_UIJob.tables[0] = nullptr;
    }
    std::free(table);
}
