// Exposure buffer codec: the reversible (or nearly reversible) transform that makes
// an exposure's side file compress well under zlib.

#include "engine/operators/hdr/mp_codec.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

// The encoded buffer is stored as little-endian 16-bit values; memory is the file form.
static_assert(std::endian::native == std::endian::little, "the side-file layout assumes a little-endian host");

namespace {

// ---------------------------------------------------------------- constants

// Cosine tables of the 8 × 8 transform, indexed [frequency][position] so that the
// inner sums run over consecutive entries: cos((2 × position + 1) × frequency × π / 16)
// with π in single precision, as the files were written.
struct CosineTables {
    int32_t icos[8][8]; // trunc(single(cos) × 2048): the integer horizontal pass
    int32_t icosT[8][8]; // the same, [position][frequency]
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
                icosT[i][k] = icos[k][i];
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

// ---------------------------------------------------------------- block transforms

// Forward transform of one 8 × 8 block whose pixel (x, y) is p[y × rowStride + x × step];
// out[8v + u] receives the stored coefficient of vertical frequency v, horizontal u.
// The inner loops run over the eight frequencies (or positions) at once; every single
// sum still adds its terms in the written order.
void forwardBlock(const uint16_t* p, size_t step, size_t rowStride, uint16_t out[64])
{
    const CosineTables& t = tables();
    // 0.25 × 2^−6 × 2^−11: the standard scale 1/4, the division by 64 and the 2048 of
    // the integer cosines. A power of two, so its place in the product is exact.
    const float scale = 0.25f * (1.0f / 64.0f) * (1.0f / 2048.0f);
    float T[8][8]; // [y][u]
    // Horizontal pass in 32-bit integers: at most 8 × 2048 × 65535 < 2^31.
    for (int y = 0; y < 8; ++y) {
        const uint16_t* row = p + y * rowStride;
        int32_t sum[8] = {};
        for (int x = 0; x < 8; ++x) {
            const int32_t px = row[x * step];
            for (int u = 0; u < 8; ++u)
                sum[u] += t.icosT[x][u] * px;
        }
        for (int u = 0; u < 8; ++u)
            T[y][u] = static_cast<float>(sum[u]);
    }
    for (int v = 0; v < 8; ++v) {
        float sum[8] = {};
        for (int y = 0; y < 8; ++y) {
            const float c = t.fcos[v][y];
            for (int u = 0; u < 8; ++u)
                sum[u] += T[y][u] * c;
        }
        for (int u = 0; u < 8; ++u) {
            float f = t.alpha[v] * t.alpha[u] * sum[u] * scale;
            f = f < -32767.0f ? -32767.0f : (f > 32767.0f ? 32767.0f : f);
            out[v * 8 + u] = static_cast<uint16_t>(f + 32767.5f);
        }
    }
}

// Inverse transform of one block of stored coefficients in[8v + u] into pixel (x, y) at
// p[y × rowStride + x × step]. The vertical pass uses the single-precision cosines, the
// horizontal pass the integer cosines of the forward transform.
void inverseBlock(const uint16_t in[64], uint16_t* p, size_t step, size_t rowStride)
{
    const CosineTables& t = tables();
    float c[8][8]; // [v][u], α applied
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u)
            c[v][u] = t.alpha[v] * t.alpha[u] * static_cast<float>(static_cast<int32_t>(in[v * 8 + u]) - 32767);
    for (int y = 0; y < 8; ++y) {
        float S[8] = {}; // [u]: vertical frequencies summed for this row
        for (int v = 0; v < 8; ++v) {
            const float f = t.fcos[v][y];
            for (int u = 0; u < 8; ++u)
                S[u] += c[v][u] * f;
        }
        float sum[8] = {}; // [x]
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                sum[x] += S[u] * t.icosf[u][x];
        uint16_t* row = p + y * rowStride;
        for (int x = 0; x < 8; ++x) {
            float v = 16.0f * sum[x];
            v = v < 0.0f ? 0.0f : (v > 65535.0f ? 65535.0f : v);
            row[x * step] = static_cast<uint16_t>(v);
        }
    }
}

// ---------------------------------------------------------------- steps
// Every step but the in-place delta decoding reads one buffer and writes another, so a
// mode of one moving step (all modes the program writes or reads) needs no work copy.

struct Layout {
    int w, h;
    size_t pixels;
    int w8, h8;
    int nbx, nby; // complete blocks across and down (0 when either size is below 8)
    size_t blocks;
    explicit Layout(int width, int height)
        : w(width), h(height), pixels(static_cast<size_t>(width) * height), w8(width & ~7), h8(height & ~7)
    {
        nbx = (w8 > 0 && h8 > 0) ? w8 / 8 : 0;
        nby = (w8 > 0 && h8 > 0) ? h8 / 8 : 0;
        blocks = static_cast<size_t>(nbx) * nby;
    }
};

// Halved horizontal deltas (bit 1), per row and channel: each later sample becomes the
// difference of the halved samples, offset by 32768; the lowest bit (mostly noise) is
// dropped. Backwards, so src may equal dst.
void encodeDeltas(const uint16_t* src, uint16_t* dst, const Layout& l)
{
    const size_t row = static_cast<size_t>(l.w) * 3;
    for (int y = 0; y < l.h; ++y) {
        const uint16_t* s = src + static_cast<size_t>(y) * row;
        uint16_t* d = dst + static_cast<size_t>(y) * row;
        for (size_t i = row - 1; i >= 3; --i)
            d[i] = static_cast<uint16_t>((s[i] >> 1) - (s[i - 3] >> 1) + 32768);
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    }
}

// In place: adds twice each stored difference (read as signed) to the running value.
// The offset 32768 vanishes because 2 × 32768 wraps to 0 modulo 65536.
void decodeDeltas(uint16_t* buf, const Layout& l)
{
    const size_t row = static_cast<size_t>(l.w) * 3;
    for (int y = 0; y < l.h; ++y) {
        uint16_t* p = buf + static_cast<size_t>(y) * row;
        for (size_t i = 3; i < row; ++i)
            p[i] = static_cast<uint16_t>(p[i - 3] + 2u * static_cast<int16_t>(p[i]));
    }
}

// Byte planes (bit 0): low bytes of R, G, B, then high bytes of R, G, B, each in pixel
// order. withDeltas applies the halved deltas on the way (they come first in the mode).
void encodeBytePlanes(const uint16_t* src, uint8_t* planes, const Layout& l, bool withDeltas)
{
    const size_t n = l.pixels;
    for (int c = 0; c < 3; ++c) {
        uint8_t* lo = planes + c * n;
        uint8_t* hi = planes + (3 + c) * n;
        for (int y = 0; y < l.h; ++y) {
            const uint16_t* s = src + static_cast<size_t>(y) * l.w * 3 + c;
            const size_t base = static_cast<size_t>(y) * l.w;
            for (int x = 0; x < l.w; ++x) {
                uint16_t v = s[x * 3];
                if (withDeltas && x > 0)
                    v = static_cast<uint16_t>((v >> 1) - (s[x * 3 - 3] >> 1) + 32768);
                lo[base + x] = static_cast<uint8_t>(v & 0xFF);
                hi[base + x] = static_cast<uint8_t>(v >> 8);
            }
        }
    }
}

void decodeBytePlanes(const uint8_t* planes, uint16_t* dst, const Layout& l)
{
    const size_t n = l.pixels;
    for (int c = 0; c < 3; ++c) {
        const uint8_t* lo = planes + c * n;
        const uint8_t* hi = planes + (3 + c) * n;
        uint16_t* d = dst + c;
        for (size_t i = 0; i < n; ++i, d += 3)
            *d = static_cast<uint16_t>(lo[i] | (hi[i] << 8));
    }
}

// Where the regrouped form keeps the strips: after the 64 × blocks coefficients, the
// right strip (rows 0 .. H8 − 1, columns W8 .. w − 1), then the bottom strip (rows
// H8 .. h − 1, all columns), row by row. Calls f(position in the picture, position in
// the plane) for every strip value; without regrouping both positions are the same.
template <typename F>
void forEachStripValue(const Layout& l, bool regrouped, F f)
{
    size_t k = 64 * l.blocks;
    for (int y = 0; y < l.h8; ++y)
        for (int x = l.w8; x < l.w; ++x) {
            const size_t at = static_cast<size_t>(y) * l.w + x;
            f(at, regrouped ? k++ : at);
        }
    for (int y = l.h8; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x) {
            const size_t at = static_cast<size_t>(y) * l.w + x;
            f(at, regrouped ? k++ : at);
        }
}

// Runs f(first, last) over [0, count) in slices on threads of its own: the codec
// works outside the engine's pool (job threads call it, several at once), and a
// 24-megapixel side file is otherwise a few seconds of one core. The slices write
// disjoint parts of the output, so the result does not depend on the split.
template <typename F>
void inSlices(int count, F f)
{
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
    const int slice = 8;
    if (threads == 1 || count <= slice) {
        f(0, count);
        return;
    }
    std::atomic<int> next{0};
    auto work = [&] {
        for (int first; (first = next.fetch_add(slice)) < count;)
            f(first, std::min(count, first + slice));
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(threads - 1));
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
}

// Cosine transform (bits 2 and 3): interleaved RGB48 → three planes of w × h values.
// Each plane holds the coefficients of its complete blocks (at their block positions,
// or regrouped: 64 groups in zig-zag order, one coefficient per block in block raster
// order) and the raw values of the strips outside the blocks.
void encodeCosine(const uint16_t* src, uint16_t* dst, const Layout& l, bool regrouped)
{
    const size_t row = static_cast<size_t>(l.w) * 3;
    inSlices(3 * l.nby, [&](int first, int last) {
        uint16_t coefficients[64];
        for (int k = first; k < last; ++k) {
            const int c = k / l.nby, by = k % l.nby;
            uint16_t* plane = dst + c * l.pixels;
            const uint16_t* channel = src + c;
            for (int bx = 0; bx < l.nbx; ++bx) {
                forwardBlock(channel + static_cast<size_t>(by) * 8 * row + static_cast<size_t>(bx) * 24, 3, row,
                             coefficients);
                if (regrouped) {
                    const size_t block = static_cast<size_t>(by) * l.nbx + bx;
                    for (int z = 0; z < 64; ++z)
                        plane[z * l.blocks + block] = coefficients[kZigZag[z]];
                } else {
                    uint16_t* at = plane + static_cast<size_t>(by) * 8 * l.w + static_cast<size_t>(bx) * 8;
                    for (int v = 0; v < 8; ++v)
                        std::memcpy(at + static_cast<size_t>(v) * l.w, coefficients + v * 8, 16);
                }
            }
        }
    });
    for (int c = 0; c < 3; ++c) {
        uint16_t* plane = dst + c * l.pixels;
        const uint16_t* channel = src + c;
        forEachStripValue(l, regrouped, [&](size_t at, size_t k) { plane[k] = channel[at * 3]; });
    }
}

void decodeCosine(const uint16_t* src, uint16_t* dst, const Layout& l, bool regrouped)
{
    const size_t row = static_cast<size_t>(l.w) * 3;
    inSlices(3 * l.nby, [&](int first, int last) {
        uint16_t coefficients[64];
        for (int k = first; k < last; ++k) {
            const int c = k / l.nby, by = k % l.nby;
            const uint16_t* plane = src + c * l.pixels;
            uint16_t* channel = dst + c;
            for (int bx = 0; bx < l.nbx; ++bx) {
                if (regrouped) {
                    const size_t block = static_cast<size_t>(by) * l.nbx + bx;
                    for (int z = 0; z < 64; ++z)
                        coefficients[kZigZag[z]] = plane[z * l.blocks + block];
                } else {
                    const uint16_t* at = plane + static_cast<size_t>(by) * 8 * l.w + static_cast<size_t>(bx) * 8;
                    for (int v = 0; v < 8; ++v)
                        std::memcpy(coefficients + v * 8, at + static_cast<size_t>(v) * l.w, 16);
                }
                inverseBlock(coefficients, channel + static_cast<size_t>(by) * 8 * row + static_cast<size_t>(bx) * 24,
                             3, row);
            }
        }
    });
    for (int c = 0; c < 3; ++c) {
        const uint16_t* plane = src + c * l.pixels;
        uint16_t* channel = dst + c;
        forEachStripValue(l, regrouped, [&](size_t at, size_t k) { channel[at * 3] = plane[k]; });
    }
}

} // namespace

// ---------------------------------------------------------------- plane transforms

void MP_ForwardDCT8x8(const uint16_t* pixels, uint16_t* coefficients, int w, int h)
{
    if (!pixels || !coefficients || w < 8 || h < 8)
        return;
    const size_t stride = static_cast<size_t>(w);
    uint16_t block[64];
    for (int by = 0; by + 8 <= h; by += 8)
        for (int bx = 0; bx + 8 <= w; bx += 8) {
            forwardBlock(pixels + by * stride + bx, 1, stride, block);
            for (int v = 0; v < 8; ++v)
                std::memcpy(coefficients + (by + v) * stride + bx, block + v * 8, 16);
        }
}

void MP_InverseDCT8x8(const uint16_t* coefficients, uint16_t* pixels, int w, int h)
{
    if (!pixels || !coefficients || w < 8 || h < 8)
        return;
    const size_t stride = static_cast<size_t>(w);
    uint16_t block[64];
    for (int by = 0; by + 8 <= h; by += 8)
        for (int bx = 0; bx + 8 <= w; bx += 8) {
            for (int v = 0; v < 8; ++v)
                std::memcpy(block + v * 8, coefficients + (by + v) * stride + bx, 16);
            inverseBlock(block, pixels + by * stride + bx, 1, stride);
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
    if (out == picture) {
        // Every step reads one buffer and writes another: work from a copy.
        auto* copy = static_cast<uint16_t*>(std::malloc(bytes));
        if (!copy)
            return MP_OUTOFMEMORY;
        std::memcpy(copy, picture, bytes);
        const MP_Result r = MP_EncodeExposureBuffer(copy, w, h, mode, out, outBytes);
        std::free(copy);
        return r;
    }
    const Layout l(w, h);
    // The steps in encoding order; the deltas ride along with the byte planes.
    enum Step { Deltas, BytePlanes, BytePlanesWithDeltas, Cosine, CosineRegrouped };
    Step steps[4];
    int count = 0;
    if (mode & MP_CODEC_BYTEPLANES)
        steps[count++] = (mode & MP_CODEC_DELTAS) ? BytePlanesWithDeltas : BytePlanes;
    else if (mode & MP_CODEC_DELTAS)
        steps[count++] = Deltas;
    if (mode & MP_CODEC_DCT)
        steps[count++] = Cosine;
    if (mode & MP_CODEC_DCT_REGROUPED)
        steps[count++] = CosineRegrouped;
    if (count == 0) {
        std::memcpy(out, picture, bytes);
        return MP_SUCCESS;
    }
    // Steps alternate between out and one work copy so that the last lands in out; the
    // copy is had before anything is written, so a side file is encoded whole or not at all.
    uint16_t* work = nullptr;
    if (count > 1) {
        work = static_cast<uint16_t*>(std::malloc(bytes));
        if (!work)
            return MP_OUTOFMEMORY;
    }
    const uint16_t* src = picture;
    for (int i = 0; i < count; ++i) {
        uint16_t* dst = ((count - 1 - i) % 2 == 0) ? out : work;
        switch (steps[i]) {
        case Deltas: encodeDeltas(src, dst, l); break;
        case BytePlanes: encodeBytePlanes(src, reinterpret_cast<uint8_t*>(dst), l, false); break;
        case BytePlanesWithDeltas: encodeBytePlanes(src, reinterpret_cast<uint8_t*>(dst), l, true); break;
        case Cosine: encodeCosine(src, dst, l, false); break;
        case CosineRegrouped: encodeCosine(src, dst, l, true); break;
        }
        src = dst;
    }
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
    const Layout l(w, h);
    // The moving steps in decoding order; the deltas are undone in place at the end.
    enum Step { CosineRegrouped, Cosine, BytePlanes };
    Step steps[3];
    int count = 0;
    if (mode & MP_CODEC_DCT_REGROUPED)
        steps[count++] = CosineRegrouped;
    if (mode & MP_CODEC_DCT)
        steps[count++] = Cosine;
    if (mode & MP_CODEC_BYTEPLANES)
        steps[count++] = BytePlanes;
    // The cosine steps read 16-bit values; a side file that does not start on a 16-bit
    // boundary is read from an aligned copy.
    const bool aligned = reinterpret_cast<uintptr_t>(data) % alignof(uint16_t) == 0;
    const bool copyInput = count > 0 && steps[0] != BytePlanes && !aligned;
    uint16_t* work = nullptr;
    uint16_t* input = nullptr;
    if (count > 1)
        work = static_cast<uint16_t*>(std::malloc(bytes));
    if (copyInput)
        input = static_cast<uint16_t*>(std::malloc(bytes));
    if ((count > 1 && !work) || (copyInput && !input)) {
        std::free(work);
        std::free(input);
        return MP_OUTOFMEMORY;
    }
    if (count == 0)
        std::memcpy(picture, data, bytes);
    if (input)
        std::memcpy(input, data, bytes);
    const uint8_t* src = input ? reinterpret_cast<const uint8_t*>(input) : data;
    for (int i = 0; i < count; ++i) {
        uint16_t* dst = ((count - 1 - i) % 2 == 0) ? picture : work;
        switch (steps[i]) {
        case CosineRegrouped: decodeCosine(reinterpret_cast<const uint16_t*>(src), dst, l, true); break;
        case Cosine: decodeCosine(reinterpret_cast<const uint16_t*>(src), dst, l, false); break;
        case BytePlanes: decodeBytePlanes(src, dst, l); break;
        }
        src = reinterpret_cast<const uint8_t*>(dst);
    }
    if (mode & MP_CODEC_DELTAS)
        decodeDeltas(picture, l);
    std::free(work);
    std::free(input);
    return MP_SUCCESS;
}
