#include "gui/batch/batch_resize.h"

#include "document/pool_map.h"

#include <FreeImage.h>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

namespace Batch {

namespace {

// For every destination position the first source position and the normalised
// weights of the bilinear (triangle) filter, widened by the reduction factor; the
// same table, to the last bit, as the image library builds.
struct SWeights {
    std::vector<int> left;
    std::vector<int> count;
    std::vector<double> weights; // window entries per position
    int window = 0;
};

SWeights bilinearWeights(int dstSize, int srcSize)
{
    SWeights table;
    const double scale = double(dstSize) / double(srcSize);
    const double width = scale < 1.0 ? 1.0 / scale : 1.0;
    const double filterScale = scale < 1.0 ? scale : 1.0;
    table.window = 2 * int(std::ceil(width)) + 1;
    table.left.resize(size_t(dstSize));
    table.count.resize(size_t(dstSize));
    table.weights.assign(size_t(dstSize) * size_t(table.window), 0.0);
    const double offset = 0.5 / scale;
    for (int u = 0; u < dstSize; ++u) {
        const double center = double(u) / scale + offset;
        const int left = std::max(0, int(center - width + 0.5));
        int right = std::min(int(center + width + 0.5), srcSize);
        double* w = &table.weights[size_t(u) * size_t(table.window)];
        double total = 0.0;
        for (int s = left; s < right; ++s) {
            const double x = std::fabs(filterScale * (double(s) + 0.5 - center));
            const double weight = filterScale * (x < 1.0 ? 1.0 - x : 0.0);
            w[s - left] = weight;
            total += weight;
        }
        if (total > 0.0 && total != 1.0)
            for (int s = left; s < right; ++s)
                w[s - left] /= total;
        // Null weights at the right end are left out.
        for (int trailing = right - left - 1; trailing >= 0 && w[trailing] == 0.0; --trailing) {
            --right;
            if (right == left)
                break;
        }
        table.left[size_t(u)] = left;
        table.count[size_t(u)] = right - left;
    }
    return table;
}

inline BYTE rounded(double v) { return BYTE(std::clamp(int(v + 0.5), 0, 255)); }

// Runs rows(first, end) over [0, total) in bands, one per processor.
template <typename Rows>
void inBands(int total, const Rows& rows)
{
    const int bands = std::clamp(QThread::idealThreadCount(), 1, std::max(1, total));
    std::vector<int> index(static_cast<size_t>(bands));
    std::iota(index.begin(), index.end(), 0);
    Document::MapOnPool(index, [&](int band) {
        rows(int(qint64(band) * total / bands), int(qint64(band + 1) * total / bands));
    });
}

// Rows of pixels: the bitmap's scan lines (in the library's order, bottom row first)
// or a working picture of the same layout that no one needs to clear first.
struct SRows {
    BYTE* bits = nullptr;
    size_t pitch = 0;
    BYTE* row(int y) const { return bits + size_t(y) * pitch; }
};

SRows rowsOf(FIBITMAP* bitmap) { return {FreeImage_GetBits(bitmap), size_t(FreeImage_GetPitch(bitmap))}; }

// Rows of src into rows dstWidth wide, Bpp bytes a pixel.
template <int Bpp>
void horizontalOf(const SRows& src, const SRows& dst, int rows, int dstWidth, const SWeights& table)
{
    inBands(rows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const BYTE* in = src.row(y);
            BYTE* out = dst.row(y);
            for (int x = 0; x < dstWidth; ++x, out += Bpp) {
                const double* w = &table.weights[size_t(x) * size_t(table.window)];
                const BYTE* pixel = in + size_t(table.left[size_t(x)]) * Bpp;
                double acc[Bpp] = {};
                for (int i = 0, n = table.count[size_t(x)]; i < n; ++i, pixel += Bpp)
                    for (int c = 0; c < Bpp; ++c)
                        acc[c] += w[i] * double(pixel[c]);
                for (int c = 0; c < Bpp; ++c)
                    out[c] = rounded(acc[c]);
            }
        }
    });
}

void horizontal(const SRows& src, const SRows& dst, int rows, int dstWidth, int bpp, const SWeights& table)
{
    if (bpp == 4)
        horizontalOf<4>(src, dst, rows, dstWidth, table);
    else
        horizontalOf<3>(src, dst, rows, dstWidth, table);
}

// Rows of src into dstRows rows of the same width. Each destination row is summed
// row by row; the library sums the same products in the same order down a column.
void vertical(const SRows& src, const SRows& dst, int width, int dstRows, int bpp, const SWeights& table)
{
    const size_t samples = size_t(width) * size_t(bpp);
    inBands(dstRows, [&](int first, int end) {
        std::vector<double> acc(samples);
        for (int y = first; y < end; ++y) {
            const double* w = &table.weights[size_t(y) * size_t(table.window)];
            const int left = table.left[size_t(y)];
            const int n = table.count[size_t(y)];
            std::fill(acc.begin(), acc.end(), 0.0);
            for (int i = 0; i < n; ++i) {
                const BYTE* in = src.row(left + i);
                const double weight = w[i];
                for (size_t k = 0; k < samples; ++k)
                    acc[k] += weight * double(in[k]);
            }
            BYTE* out = dst.row(y);
            for (size_t k = 0; k < samples; ++k)
                out[k] = rounded(acc[k]);
        }
    });
}

} // namespace

FIBITMAP* RescaleBilinear(FIBITMAP* bitmap, int width, int height)
{
    if (!bitmap || width <= 0 || height <= 0)
        return nullptr;
    const unsigned bits = FreeImage_GetBPP(bitmap);
    const int srcWidth = int(FreeImage_GetWidth(bitmap)), srcHeight = int(FreeImage_GetHeight(bitmap));
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || (bits != 24 && bits != 32) ||
        (width == srcWidth && height == srcHeight))
        return FreeImage_Rescale(bitmap, width, height, FILTER_BILINEAR);
    const int bpp = int(bits / 8);
    FIBITMAP* dst = FreeImage_Allocate(width, height, int(bits), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                       FI_RGBA_BLUE_MASK);
    if (!dst)
        return nullptr;
    const SRows source = rowsOf(bitmap), target = rowsOf(dst);
    // The library's order of the two passes: across first unless the picture widens.
    const bool xFirst = width <= srcWidth;
    const bool both = width != srcWidth && height != srcHeight;
    // The picture between the passes, left uncleared: every byte is written by the
    // bands of the first pass, which also touch its pages first.
    const int tmpWidth = xFirst ? width : srcWidth, tmpHeight = xFirst ? srcHeight : height;
    std::unique_ptr<BYTE[]> tmpBits;
    SRows between = target;
    if (both) {
        between.pitch = size_t(tmpWidth) * size_t(bpp);
        tmpBits.reset(new (std::nothrow) BYTE[between.pitch * size_t(tmpHeight)]);
        if (!tmpBits) {
            FreeImage_Unload(dst);
            return nullptr;
        }
        between.bits = tmpBits.get();
    }
    if (xFirst) {
        SRows first = source;
        if (width != srcWidth) {
            horizontal(source, between, srcHeight, width, bpp, bilinearWeights(width, srcWidth));
            first = between;
        }
        if (height != srcHeight)
            vertical(first, target, width, height, bpp, bilinearWeights(height, srcHeight));
    } else {
        SRows first = source;
        if (height != srcHeight) {
            vertical(source, between, srcWidth, height, bpp, bilinearWeights(height, srcHeight));
            first = between;
        }
        if (width != srcWidth)
            horizontal(first, target, height, width, bpp, bilinearWeights(width, srcWidth));
    }
    return dst;
}

} // namespace Batch
