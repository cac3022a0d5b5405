// Cell looks: a 16-colour home-computer palette on cells twice as wide as high,
// and a staggered halftone raster of soft dark dots.

#include "engine/operators/artistic/artistic_fronts.h"
#include "engine/operators/artistic/artistic_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a 16-bit RGB picture into flat cells or into a raster of dots. MP_calcPixelC64 averages a
// cell, lets nearestEntry pick a palette colour and fills the cell, mixing with the source in the
// same loop when a layer is set. MP_calcPixelHalftone measures the brightness around a raster
// centre, draws a dot that grows with darkness, and leaves the mixing to a final blend after the
// last dot. Both take the engine lock first and return success at once for an empty size.
constexpr float kUnit16 = 65537.0f / 4294967296.0f; // the engine's factor for 1/65535

const uint8_t kPalette[16][3] = {
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178}, {111, 61, 134},  {88, 141, 67},
    {53, 40, 121},   {184, 199, 111}, {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149},
};

int nearestEntry(int r, int g, int b)
{
    int best = 0;
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so entry 0 is accepted
    // whatever the colour.
    int bestDist = 3 * 256 * 256;
    for (int i = 0; i < 16; ++i) {
        const int dr = r - kPalette[i][0], dg = g - kPalette[i][1], db = b - kPalette[i][2];
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lower index on a tie, so the palette order matters. Grey
        // 128 is 1200 away from entry 12 (108) and 1323 from entry 15 (149), which gives 12.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

} // namespace

MP_Result MP_calcPixelC64(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                          MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    // Geometry row 2 is named here, in readLayer and in the opacity query below; the three have to
    // agree.
    MP_calcGeometryPrepare(width, height, 2, params);
    const mpf::Layer layer = mpf::readLayer(*params, 1, 2);
    const bool layered = layer.layered();
    MP_RGBf palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = {static_cast<float>(kPalette[i][0]) * 256.0f * kUnit16,
                      static_cast<float>(kPalette[i][1]) * 256.0f * kUnit16,
                      static_cast<float>(kPalette[i][2]) * 256.0f * kUnit16};
    // A raster below 1 from a file would never advance: at least one pixel.
    const int e = art::truncClamp(art::finite(params->p[0][0]) * 9.0f + 1.0f + 0.05f, 1, 1 << 20);
    const size_t w = static_cast<size_t>(width);
    for (int y0 = 0; y0 < height; y0 += e) {
        const int y1 = std::min(y0 + e, height);
        // With p[0][0] = 0.5, e is 5 and a cell is 10 by 5 pixels. Cells at the right and bottom
        // edges are cut to the picture, and count uses the cut size.
        for (int x0 = 0; x0 < width; x0 += 2 * e) {
            const int x1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(x0) + 2 * e, width));
            // The sums are complete before the cell's first pixel is written, and cells do not
            // overlap, so destination may be the source buffer.
            uint64_t sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += source[(y * w + x) * 3 + c];
            const uint64_t count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            const int best = nearestEntry(static_cast<int>((sum[0] / count) >> 8), static_cast<int>((sum[1] / count) >> 8),
                                          static_cast<int>((sum[2] / count) >> 8));
            const MP_RGBf colour = palette[best];
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    uint16_t* d = destination + (y * w + x) * 3;
                    if (!layered) {
                        mpf::store(d, colour);
                        continue;
                    }
                    const MP_RGBf s = mpf::unitPixel(source + (y * w + x) * 3);
                    float g = 1.0f;
                    if (layer.geometry) {
                        g = MP_calcGeometryMethodOpacity(x, y, width, height, 2, params);
                        // The negated test also sends a NaN opacity down this path, which keeps
                        // the source pixel.
                        if (!(g > 0.0f)) {
                            mpf::store(d, s);
                            continue;
                        }
                    }
                    mpf::blendStore(d, s, colour, layer, g);
                }
            }
        }
        if (y1 % 1024 == 0)
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(y1) / height);
    }
    return MP_SUCCESS;
}

MP_Result MP_calcPixelHalftone(int width, int height, const uint16_t* source, uint16_t* destination, int, int,
                               MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t bytes = art::pictureBytes(width, height, 6);
    // Requested in every case, even when neither a layer nor an in-place run needs it. A failure
    // returns before destination is touched.
    auto* scratch = static_cast<uint16_t*>(art::scratch(width, height, 6));
    if (!scratch)
        return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(width, height, 4, params);
    const mpf::Layer layer = mpf::readLayer(*params, 3, 4);
    const bool layered = layer.layered();
    const float psf = params->previewscalingfactor;
    const float f = art::finite(params->p[0][0]) * 48.0f * psf + 2.0f;
    // A half pitch below 1 from a file would never advance the raster.
    const int g = art::truncClamp(f + 0.05f, 1, 1 << 20);
    const float o = art::finite(params->p[1][0]);
    // The exponent runs from 1 to 4 as the setting goes from 0 to 1; higher values shrink the dots
    // of mid tones more than those of dark areas.
    const float q = (art::finite(params->p[2][0]) + 1.0f) * (art::finite(params->p[2][0]) + 1.0f);

    // Dots always read the picture as it was on entry: in place without a layer
    // step, the scratch buffer keeps that picture while the destination takes dots.
    uint16_t* T = destination;
    const uint16_t* in = source;
    // Whichever buffer takes the dots starts as a copy of the picture, so pixels that no dot
    // reaches keep their source value. With a layer, source itself must stay untouched because the
    // final blend reads it again.
    if (layered) {
        T = scratch;
        std::memcpy(T, source, bytes);
    } else if (destination == source) {
        std::memcpy(scratch, source, bytes);
        in = scratch;
    } else {
        std::memcpy(T, source, bytes);
    }

    const size_t w = static_cast<size_t>(width);
    const int64_t g2 = 2 * static_cast<int64_t>(g);
    int rowIndex = 0;
    for (int64_t yc = -g2; yc < height + g2; yc += g2, ++rowIndex) {
        // Alternate rows shift by half a pitch: with g = 26 the centres lie at -26, 26, 78 in even
        // rows and at -52, 0, 52 in odd ones.
        const int64_t xStart = rowIndex % 2 == 0 ? -static_cast<int64_t>(g) : -g2;
        for (int64_t xc = xStart; xc < width + g2; xc += g2) {
            const int64_t by0 = std::max<int64_t>(0, yc - g), by1 = std::min<int64_t>(yc + g, height - 1);
            const int64_t bx0 = std::max<int64_t>(0, xc - g), bx1 = std::min<int64_t>(xc + g, width - 1);
            // Centres outside the picture still count when their square reaches into it. The first
            // row, at -2g, ends at -g and is skipped, but it advances rowIndex. Past this test the
            // area below is at least one pixel.
            if (by0 > by1 || bx0 > bx1)
                continue;
            uint64_t sum = 0;
            for (int64_t y = by0; y <= by1; ++y)
                for (int64_t x = bx0; x <= bx1; ++x) {
                    const uint16_t* p = in + (y * w + x) * 3;
                    sum += static_cast<uint64_t>((p[0] + 2 * p[1] + p[2]) >> 2);
                }
            const int64_t L = static_cast<int64_t>(sum / static_cast<uint64_t>((by1 - by0 + 1) * (bx1 - bx0 + 1)));
            // J is the dot radius. With f = 26, q = 1 and a mean L of 32768 it is about 18.4; on
            // black it is 36.8, enough for neighbouring dots to close all gaps.
            const float J = f * 1.414f * std::pow(static_cast<float>(65535 - L) * kUnit16, q);
            // Dots no larger than the preview scale are dropped, and so is a NaN radius.
            if (!(psf < J))
                continue;
            const int K = art::truncClamp(J, 0, 1 << 20);
            const int O = art::truncClamp(J * J, 0, 1 << 30);
            const float a = (1.0f - o) * 16384.0f;
            // The 14-bit factor rises with the squared distance from (1 - o) * 16384 at the centre
            // to 16384 at the rim, which makes the edge soft. With o = 0.5 the centre is halved
            // and a pixel at half the squared radius keeps three quarters.
            const float s = o * 16384.0f / (J * J);
            const int64_t y0 = std::max<int64_t>(0, yc - K), y1 = std::min<int64_t>(yc + K, height - 1);
            const int64_t x0 = std::max<int64_t>(0, xc - K), x1 = std::min<int64_t>(xc + K, width - 1);
            for (int64_t y = y0; y <= y1; ++y)
                for (int64_t x = x0; x <= x1; ++x) {
                    const int64_t d2 = (x - xc) * (x - xc) + (y - yc) * (y - yc);
                    if (d2 >= O)
                        continue;
                    const int64_t U = art::truncClamp(static_cast<float>(d2) * s + a, -(1 << 20), 1 << 20);
                    const size_t i = (static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 3;
                    // The factor is applied to the entry picture, not to T, so where dots overlap
                    // the later one replaces the earlier instead of darkening twice.
                    for (int c = 0; c < 3; ++c)
                        T[i + c] = static_cast<uint16_t>(std::clamp<int64_t>((in[i + c] * U) >> 14, 0, 65535));
                }
        }
        if (yc > 0 && yc % 1024 == 0)
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(yc) / height);
    }
    if (layered) {
        mpf::FrameJob job;
        job.width = width;
        job.height = height;
        job.src = source;
        job.base = source;
        job.effect = T;
        job.out = destination;
        job.params = params;
        job.layer = layer;
        mpf::PassOptions options;
        options.progressEvery = 8;
        mpf::runFinalBlend(job, true, options);
    }
    return MP_SUCCESS;
}
