// Exposure buffer codec: the reversible (or nearly reversible) transform that makes
// an exposure's side file compress well under zlib.

#include "engine/operators/hdr/mp_codec.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

// The encoded buffer is stored as little-endian 16-bit values; memory is the file form.
static_assert(std::endian::native == std::endian::little, "the side-file layout assumes a little-endian host");

namespace {

// ---------------------------------------------------------------- constants

// Cosine tables of the 8 × 8 transform, indexed [frequency][position] so that the
// inner sums run over consecutive entries: cos((2 × position + 1) × frequency × π / 16)
// with π in single precision, as the files were written.
struct CosineTables {
    int32_t icos[8][8]; // trunc(single(cos) × 2048): the integer horizontal pass
    float fcos[8][8];   // single(cos): the floating-point vertical pass
    float icosf[8][8];  // icos / 2048 in single precision, for the inverse
    float alpha[8];     // 1/sqrt(2) for the DC frequency, else 1

    CosineTables()
    {
        const double pi = static_cast<double>(std::numbers::pi_v<float>);
        for (int k = 0; k < 8; ++k) {
            for (int i = 0; i < 8; ++i) {
                const int n = (2 * i + 1) * k;
                const float c = static_cast<float>(std::cos(n * pi / 16.0));
                fcos[k][i] = c;
                icos[k][i] = static_cast<int32_t>(c * 2048.0f);
                icosf[k][i] = static_cast<float>(icos[k][i]) * (1.0f / 2048.0f);
            }
            alpha[k] = k == 0 ? 0.70710677f : 1.0f;
        }
    }
};

const CosineTables& tables()
{
    static const CosineTables t;
    return t;
}

// Zig-zag order of an 8 × 8 block: entry k is the natural position 8 × row + column
// (row = vertical frequency, column = horizontal frequency) of the k-th coefficient.
constexpr int kZigZag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// ---------------------------------------------------------------- halved deltas (bit 1)

// Each later sample of a row's channel becomes the difference of the halved samples,
// offset by 32768; the lowest bit is dropped on purpose (it is mostly noise).
void encodeDeltas(uint16_t* buf, int w, int h)
{
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
        uint16_t* p = buf + static_cast<size_t>(y) * row;
        // Backwards, so every difference reads the values before the step.
        for (size_t i = row - 1; i >= 3; --i)
            p[i] = static_cast<uint16_t>((p[i] >> 1) - (p[i - 3] >> 1) + 32768);
    }
}

// Adds twice each stored difference (read as signed) to a running value. The offset
// 32768 vanishes because 2 × 32768 wraps to 0 modulo 65536.
void decodeDeltas(uint16_t* buf, int w, int h)
{
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
        uint16_t* p = buf + static_cast<size_t>(y) * row;
        for (size_t i = 3; i < row; ++i)
            p[i] = static_cast<uint16_t>(p[i - 3] + 2u * static_cast<int16_t>(p[i]));
    }
}

// ---------------------------------------------------------------- byte planes (bit 0)

// Planes in this order: low bytes of R, G, B, then high bytes of R, G, B.
void encodeBytePlanes(uint16_t* buf, uint16_t* work, size_t pixels)
{
    auto* planes = reinterpret_cast<uint8_t*>(work);
    for (int c = 0; c < 3; ++c) {
        uint8_t* lo = planes + c * pixels;
        uint8_t* hi = planes + (3 + c) * pixels;
        const uint16_t* s = buf + c;
        for (size_t i = 0; i < pixels; ++i, s += 3) {
            lo[i] = static_cast<uint8_t>(*s & 0xFF);
            hi[i] = static_cast<uint8_t>(*s >> 8);
        }
    }
    std::memcpy(buf, work, pixels * 6);
}

void decodeBytePlanes(uint16_t* buf, uint16_t* work, size_t pixels)
{
    std::memcpy(work, buf, pixels * 6);
    const auto* planes = reinterpret_cast<const uint8_t*>(work);
    for (int c = 0; c < 3; ++c) {
        const uint8_t* lo = planes + c * pixels;
        const uint8_t* hi = planes + (3 + c) * pixels;
        uint16_t* d = buf + c;
        for (size_t i = 0; i < pixels; ++i, d += 3)
            *d = static_cast<uint16_t>(lo[i] | (hi[i] << 8));
    }
}

// ---------------------------------------------------------------- planes

void splitPlanes(const uint16_t* rgb, uint16_t* planes, size_t pixels)
{
    uint16_t* r = planes;
    uint16_t* g = planes + pixels;
    uint16_t* b = planes + 2 * pixels;
    for (size_t i = 0; i < pixels; ++i, rgb += 3) {
        r[i] = rgb[0];
        g[i] = rgb[1];
        b[i] = rgb[2];
    }
}

void joinPlanes(const uint16_t* planes, uint16_t* rgb, size_t pixels)
{
    const uint16_t* r = planes;
    const uint16_t* g = planes + pixels;
    const uint16_t* b = planes + 2 * pixels;
    for (size_t i = 0; i < pixels; ++i, rgb += 3) {
        rgb[0] = r[i];
        rgb[1] = g[i];
        rgb[2] = b[i];
    }
}

// Regrouping by frequency: 64 groups in zig-zag order, one coefficient per complete
// block in block raster order; then the right strip (rows 0 .. H8 − 1, columns
// W8 .. w − 1) and the bottom strip (rows H8 .. h − 1, all columns), row by row.
// toGroups = true reads block positions from 'from' and writes the grouped form to
// 'to'; false does the reverse.
void regroup(const uint16_t* from, uint16_t* to, int w, int h, bool toGroups)
{
    const int w8 = w & ~7;
    const int h8 = h & ~7;
    const size_t stride = static_cast<size_t>(w);
    size_t k = 0;
    auto move = [&](size_t blockPos) {
        if (toGroups)
            to[k++] = from[blockPos];
        else
            to[blockPos] = from[k++];
    };
    if (h8 > 0 && w8 > 0) {
        for (int z = 0; z < 64; ++z) {
            const int v = kZigZag[z] >> 3;
            const int u = kZigZag[z] & 7;
            for (int by = 0; by < h8; by += 8) {
                const size_t rowBase = static_cast<size_t>(by + v) * stride + u;
                for (int bx = 0; bx < w8; bx += 8)
                    move(rowBase + bx);
            }
        }
    }
    for (int y = 0; y < h8; ++y)
        for (int x = w8; x < w; ++x)
            move(static_cast<size_t>(y) * stride + x);
    for (int y = h8; y < h; ++y)
        for (int x = 0; x < w; ++x)
            move(static_cast<size_t>(y) * stride + x);
}

// ---------------------------------------------------------------- cosine steps (bits 2 and 3)

// Picture buffer → planar coefficients (block positions, raw strips), regrouped on request.
void encodeCosine(uint16_t* buf, uint16_t* work, int w, int h, bool regrouped)
{
    const size_t pixels = static_cast<size_t>(w) * h;
    splitPlanes(buf, work, pixels);
    std::memcpy(buf, work, pixels * 6);
    for (int c = 0; c < 3; ++c)
        MP_ForwardDCT8x8(work + c * pixels, buf + c * pixels, w, h);
    if (!regrouped)
        return;
    std::memcpy(work, buf, pixels * 6);
    for (int c = 0; c < 3; ++c)
        regroup(work + c * pixels, buf + c * pixels, w, h, true);
}

void decodeCosine(uint16_t* buf, uint16_t* work, int w, int h, bool regrouped)
{
    const size_t pixels = static_cast<size_t>(w) * h;
    if (regrouped) {
        for (int c = 0; c < 3; ++c)
            regroup(buf + c * pixels, work + c * pixels, w, h, false);
    }
    std::memcpy(regrouped ? buf : work, regrouped ? work : buf, pixels * 6);
    // The strips are already in place in the work copy; only the blocks are inverted.
    for (int c = 0; c < 3; ++c)
        MP_InverseDCT8x8(buf + c * pixels, work + c * pixels, w, h);
    joinPlanes(work, buf, pixels);
}

bool needsWorkCopy(int mode)
{
    return (mode & (MP_CODEC_BYTEPLANES | MP_CODEC_DCT | MP_CODEC_DCT_REGROUPED)) != 0;
}

} // namespace

// ---------------------------------------------------------------- block transforms

void MP_ForwardDCT8x8(const uint16_t* pixels, uint16_t* coefficients, int w, int h)
{
    if (!pixels || !coefficients || w < 8 || h < 8)
        return;
    const CosineTables& t = tables();
    // 0.25 × 2^−6 × 2^−11: the standard scale 1/4 and the division by 64, and the
    // 2048 of the integer cosines. A power of two, so its place in the product is exact.
    const float scale = 0.25f * (1.0f / 64.0f) * (1.0f / 2048.0f);
    float ab[8][8];
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u)
            ab[v][u] = t.alpha[v] * t.alpha[u];

    const size_t stride = static_cast<size_t>(w);
    const int w8 = w & ~7;
    const int h8 = h & ~7;
    float T[8][8]; // [u][y]
    for (int by = 0; by < h8; by += 8) {
        for (int bx = 0; bx < w8; bx += 8) {
            const uint16_t* block = pixels + static_cast<size_t>(by) * stride + bx;
            // Horizontal pass in 32-bit integers: at most 8 × 2048 × 65535 < 2^31.
            for (int y = 0; y < 8; ++y) {
                const uint16_t* p = block + y * stride;
                for (int u = 0; u < 8; ++u) {
                    const int32_t* ic = t.icos[u];
                    int32_t sum = 0;
                    for (int x = 0; x < 8; ++x)
                        sum += ic[x] * static_cast<int32_t>(p[x]);
                    T[u][y] = static_cast<float>(sum);
                }
            }
            uint16_t* out = coefficients + static_cast<size_t>(by) * stride + bx;
            for (int v = 0; v < 8; ++v) {
                const float* fc = t.fcos[v];
                for (int u = 0; u < 8; ++u) {
                    float sum = 0.0f;
                    for (int y = 0; y < 8; ++y)
                        sum += T[u][y] * fc[y];
                    float f = ab[v][u] * sum * scale;
                    f = f < -32767.0f ? -32767.0f : (f > 32767.0f ? 32767.0f : f);
                    out[v * stride + u] = static_cast<uint16_t>(f + 32767.5f);
                }
            }
        }
    }
}

void MP_InverseDCT8x8(const uint16_t* coefficients, uint16_t* pixels, int w, int h)
{
    if (!pixels || !coefficients || w < 8 || h < 8)
        return;
    const CosineTables& t = tables();
    const size_t stride = static_cast<size_t>(w);
    const int w8 = w & ~7;
    const int h8 = h & ~7;
    float S[8][8]; // [u][y]: vertical frequencies already summed
    for (int by = 0; by < h8; by += 8) {
        for (int bx = 0; bx < w8; bx += 8) {
            const uint16_t* in = coefficients + static_cast<size_t>(by) * stride + bx;
            float c[8][8]; // [v][u], α applied
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u)
                    c[v][u] = t.alpha[v] * t.alpha[u] *
                              static_cast<float>(static_cast<int32_t>(in[v * stride + u]) - 32767);
            // Vertical pass with the single-precision cosines...
            for (int u = 0; u < 8; ++u) {
                for (int y = 0; y < 8; ++y) {
                    float sum = 0.0f;
                    for (int v = 0; v < 8; ++v)
                        sum += c[v][u] * t.fcos[v][y];
                    S[u][y] = sum;
                }
            }
            // ...and the horizontal pass with the integer cosines of the forward pass.
            uint16_t* out = pixels + static_cast<size_t>(by) * stride + bx;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    float sum = 0.0f;
                    for (int u = 0; u < 8; ++u)
                        sum += S[u][y] * t.icosf[u][x];
                    float p = 16.0f * sum;
                    p = p < 0.0f ? 0.0f : (p > 65535.0f ? 65535.0f : p);
                    out[y * stride + x] = static_cast<uint16_t>(p);
                }
            }
        }
    }
}

// ---------------------------------------------------------------- buffers

size_t MP_ExposureBufferBytes(int w, int h)
{
    if (w <= 0 || h <= 0)
        return 0;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (pixels > std::numeric_limits<size_t>::max() / 6)
        return 0;
    return pixels * 6;
}

MP_Result MP_EncodeExposureBuffer(const uint16_t* picture, int w, int h, int mode, uint16_t* out,
                                  size_t outBytes)
{
    if (!picture || !out)
        return MP_ZEROPOINTER;
    const size_t bytes = MP_ExposureBufferBytes(w, h);
    if (bytes == 0 || outBytes != bytes)
        return MP_NOINFORMATION;
    // One work copy for every step, had before anything is written: a side file is
    // either encoded whole or not at all.
    uint16_t* work = nullptr;
    if (needsWorkCopy(mode)) {
        work = static_cast<uint16_t*>(std::malloc(bytes));
        if (!work)
            return MP_OUTOFMEMORY;
    }
    if (out != picture)
        std::memcpy(out, picture, bytes);
    const size_t pixels = bytes / 6;
    if (mode & MP_CODEC_DELTAS)
        encodeDeltas(out, w, h);
    if (mode & MP_CODEC_BYTEPLANES)
        encodeBytePlanes(out, work, pixels);
    if (mode & MP_CODEC_DCT)
        encodeCosine(out, work, w, h, false);
    if (mode & MP_CODEC_DCT_REGROUPED)
        encodeCosine(out, work, w, h, true);
    std::free(work);
    return MP_SUCCESS;
}

MP_Result MP_DecodeExposureBuffer(const uint8_t* data, size_t bytes, int w, int h, int mode,
                                  uint16_t* picture)
{
    if (!data || !picture)
        return MP_ZEROPOINTER;
    const size_t expected = MP_ExposureBufferBytes(w, h);
    if (expected == 0 || bytes != expected)
        return MP_NOINFORMATION;
    uint16_t* work = nullptr;
    if (needsWorkCopy(mode)) {
        work = static_cast<uint16_t*>(std::malloc(bytes));
        if (!work)
            return MP_OUTOFMEMORY;
    }
    std::memcpy(picture, data, bytes);
    const size_t pixels = bytes / 6;
    if (mode & MP_CODEC_DCT_REGROUPED)
        decodeCosine(picture, work, w, h, true);
    if (mode & MP_CODEC_DCT)
        decodeCosine(picture, work, w, h, false);
    if (mode & MP_CODEC_BYTEPLANES)
        decodeBytePlanes(picture, work, pixels);
    if (mode & MP_CODEC_DELTAS)
        decodeDeltas(picture, w, h);
    std::free(work);
    return MP_SUCCESS;
}
