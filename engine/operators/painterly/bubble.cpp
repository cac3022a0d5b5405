// Bubble raster: every square cell becomes a shaded sphere sized by the cell's
// brightness, coloured from its mean and the picture under it, lit from the light
// position. Overlaps are resolved by a height map: each pixel keeps the highest
// surface painted so far, so no sorting of the bubbles is needed.

#include "engine/operators/painterly/composite.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_blend.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_progress.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Settings and buffers shared by all cells of one run. B collects the picture and M holds the
// height of the surface visible at each pixel, where 0 means that no bubble has covered it.
struct BubbleRun {
    int width, height, u;
    float g, sigma, Lx, Ly, Lz, L2;
    // Three 16-bit channels per pixel, in the same layout as B.
    const uint16_t* src;
    uint16_t* B;
    float* M;
    const MP_Params* params;
    bool layered, geometry;
    int mode;
    float opacity;
};

// Truncates instead of rounding, so 0.5 becomes 32767.
inline uint16_t write16(float v) { return static_cast<uint16_t>(static_cast<int>(MP_clampUnit(v) * 65535.0f)); }

// Averages one cell, derives the sphere's radius from that mean and shades the pixels where this
// sphere rises above those painted before. The sphere may extend into neighbouring cells, also
// ones painted earlier.
void paintCell(const BubbleRun& r, int x0, int y0)
{
    // Cells at the right and bottom border are cut off, which also moves their centre, as it is
    // taken from the clipped edges.
    const int x1 = std::min(x0 + r.u, r.width), y1 = std::min(y0 + r.u, r.height);
    uint64_t sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y) {
        const uint16_t* s = r.src + (static_cast<size_t>(y) * r.width + x0) * 3;
        for (int x = x0; x < x1; ++x, s += 3) {
            sum[0] += s[0];
            sum[1] += s[1];
            sum[2] += s[2];
        }
    }
    const float count = static_cast<float>((x1 - x0) * (y1 - y0));
    const float k = (1.0f / 65535.0f) / count;
    const float a[3] = {static_cast<float>(sum[0]) * k, static_cast<float>(sum[1]) * k, static_cast<float>(sum[2]) * k};
    // The radius in pixels runs from about 0.17 g for a black cell to 1.17 g for a white one; the
    // added 0.5 keeps black cells from vanishing.
    const float rho = r.g * (a[0] + a[1] + a[2] + 0.5f) * 0.3333f;
    const float q = rho / r.g * 0.5f;
    const float iota = 1.0f / (rho + 0.001f);
    const int cx = (x0 + x1) >> 1, cy = (y0 + y1) >> 1;
    // Bounds the pixels to visit. For a white cell with g = u = 20 at x0 = 100, q is 0.583 and the
    // box runs from 89 up to but not including 131. The sphere ends at the radius or at the box,
    // whichever comes first.
    const int reach = static_cast<int>(static_cast<float>(r.u) * q);
    const int reachFar = static_cast<int>(static_cast<float>(r.u) * (q + 1.0f));
    const int bx0 = std::max(0, x0 - reach), bx1 = std::min(x0 + reachFar, r.width);
    const int by0 = std::max(0, y0 - reach), by1 = std::min(y0 + reachFar, r.height);
    const float rho2 = rho * rho;
    for (int y = by0; y < by1; ++y) {
        const int dy = y - cy;
        if (static_cast<float>(dy * dy) >= rho2)
            continue;
        for (int x = bx0; x < bx1; ++x) {
            const int dx = x - cx;
            const int d2 = dx * dx + dy * dy;
            if (!(static_cast<float>(d2) < rho2))
                continue;
            const size_t i = static_cast<size_t>(y) * r.width + x;
            // Falls linearly from 1 at the centre and stays above 0 inside the radius, because
            // iota is slightly smaller than 1 / rho. The final pass relies on this to recognise
            // uncovered pixels.
            const float h = 1.0f - std::sqrt(static_cast<float>(d2)) * iota;
            // At equal height the bubble painted first stays.
            if (!(h > r.M[i]))
                continue;
            const uint16_t* s = r.src + 3 * i;
            uint16_t* b = r.B + 3 * i;
            float w = 1.0f;
            if (r.layered && r.geometry) {
                w = MP_calcGeometryMethodOpacity(x, y, r.width, r.height, 4, r.params);
                // Fully masked pixels show the source. Their height isn't raised, so another
                // bubble or the final pass simply writes the same source pixel again.
                if (!(w > 0.0f)) {
                    b[0] = s[0], b[1] = s[1], b[2] = s[2];
                    continue;
                }
            }
            r.M[i] = h;
            const float rr = std::sqrt(h);
            const float nx = static_cast<float>(dx) / static_cast<float>(r.u);
            const float ny = static_cast<float>(dy) / static_cast<float>(r.u);
            const float nlen = std::sqrt(nx * nx + ny * ny + rr * rr);
            float c = (r.Lx * nx + r.Ly * ny + r.Lz * rr) / (nlen * r.L2);
            // Four squarings raise the value to the 16th power, which narrows it to a small
            // highlight: 0.9 becomes 0.185 and 0.5 practically 0.
            c = c * c;
            c = c * c;
            c = c * c;
            c = c * c;
            const float light = c + rr;
            float e[3];
            // Sigma mixes the picture's own pixel (1) with the cell's mean (0). The light factor
            // can exceed 1, so the result is limited before it is stored.
            for (int ch = 0; ch < 3; ++ch)
                e[ch] = light * (r.sigma * static_cast<float>(s[ch]) / 65535.0f + (1.0f - r.sigma) * a[ch]);
            if (!r.layered) {
                for (int ch = 0; ch < 3; ++ch)
                    b[ch] = write16(std::fmin(1.0f, e[ch]));
                continue;
            }
            // The blend starts from the source pixel and not from B, so a bubble hidden by a
            // higher one leaves no trace.
            const MP_RGBf c0 = mpf::unitPixel(s);
            MP_RGBf o = MP_calcLayerMethodOpacity(c0, {e[0], e[1], e[2]}, r.mode, r.opacity);
            if (w < 1.0f)
                o = {w * o.r + (1.0f - w) * c0.r, w * o.g + (1.0f - w) * c0.g, w * o.b + (1.0f - w) * c0.b};
            b[0] = write16(o.r);
            b[1] = write16(o.g);
            b[2] = write16(o.b);
        }
    }
}

} // namespace

// Paints into a separate buffer and copies it out at the end. The source therefore stays intact
// while cells are still being read, and the destination isn't touched when an allocation or the
// geometry setup fails.
MP_Result MP_calcPixelBubble(int width, int height, const uint16_t* source, uint16_t* destination, int,
                             int dstBpp, MP_Params* params)
{
    MP_EngineLock lock;
    if (width <= 0 || height <= 0)
        return MP_SUCCESS;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* B = static_cast<uint16_t*>(MP_UI_GetTempBuffer(pixels * static_cast<uint64_t>(dstBpp)));
    auto* M = static_cast<float*>(g_PainterlyMalloc(pixels * sizeof(float)));
    if (!B || !M) {
        ptc::freePicture(M);
        return MP_OUTOFMEMORY;
    }
    BubbleRun r{};
    r.width = width;
    r.height = height;
    // The raster slider bounded to its range, so that the cell size stays a
    // number of pixels between 3 and the picture's size.
    const float raster = !(params->p[0][0] > 0.0f) ? 0.0f : (params->p[0][0] > 1.0f ? 1.0f : params->p[0][0]);
    r.g = raster * MP_fminf(static_cast<float>(width), static_cast<float>(height)) * 0.05f + 3.0f;
    // The small offset keeps a size that float rounding left just under a whole number from
    // dropping a pixel. For a raster of 0.5 and a shorter side of 800, g is 0.5 * 800 * 0.05 + 3 =
    // 23.
    r.u = std::max(3, static_cast<int>(r.g + 0.05f));
    r.sigma = params->p[1][0];
    // A slider pair of 0.5, 0.5 puts the light straight above the picture. With Lz fixed at 1, L2
    // is at least 1 and can be divided by.
    r.Lx = params->p[2][0] - 0.5f;
    r.Ly = params->p[2][1] - 0.5f;
    r.Lz = 1.0f;
    r.L2 = r.Lx * r.Lx + r.Ly * r.Ly + r.Lz * r.Lz;
    r.src = source;
    r.B = B;
    r.M = M;
    r.params = params;
    // The index 4 must match the one given to MP_calcGeometryMethodOpacity. M is released on this
    // exit as on the others.
    if (MP_calcGeometryPrepare(width, height, 4, params) != MP_SUCCESS) {
        ptc::freePicture(M);
        return MP_OUTOFMEMORY;
    }
    const mpf::Layer layer = mpf::readLayer(*params, 3, 4);
    r.layered = layer.layered();
    r.geometry = params->geometry_needed != 0;
    r.mode = layer.mode;
    r.opacity = layer.opacity;
    std::memset(B, 0, pixels * 6);
    // Zero lies below every bubble's height, so the first one to reach a pixel always wins.
    // Without a layer, uncovered pixels keep the black set in B.
    std::memset(M, 0, pixels * sizeof(float));

    for (int y0 = 0; y0 < height; y0 += r.u) {
        for (int x0 = 0; x0 < width; x0 += r.u)
            paintCell(r, x0, y0);
        // y0 advances in steps of u, so this reports once every eight rows of cells.
        if (y0 % (8 * r.u) == 0)
            MP_ProgressReport(g_ProgressId, g_ProgressOffset + g_ProgressSpan * static_cast<float>(y0) /
                                                                    static_cast<float>(height));
    }
    if (r.layered) {
        // Uncovered pixels are covered by black, blended like the bubbles.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                // Covered pixels hold a height above 0 and are already blended.
                if (M[i] != 0.0f)
                    continue;
                const uint16_t* s = source + 3 * i;
                uint16_t* b = B + 3 * i;
                const float w = r.geometry ? MP_calcGeometryMethodOpacity(x, y, width, height, 4, params) : 1.0f;
                if (!(w > 0.0f)) {
                    b[0] = s[0], b[1] = s[1], b[2] = s[2];
                    continue;
                }
                const MP_RGBf c0 = mpf::unitPixel(s);
                MP_RGBf o = MP_calcLayerMethodOpacity(c0, {0.0f, 0.0f, 0.0f}, r.mode, r.opacity);
                o = {w * o.r + (1.0f - w) * c0.r, w * o.g + (1.0f - w) * c0.g, w * o.b + (1.0f - w) * c0.b};
                b[0] = write16(o.r);
                b[1] = write16(o.g);
                b[2] = write16(o.b);
            }
    }
    std::memcpy(destination, B, pixels * 6);
    ptc::freePicture(M);
    return MP_SUCCESS;
}
