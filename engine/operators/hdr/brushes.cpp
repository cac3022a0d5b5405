// Weight-map brushes, the weight-map resize and the weight rows of a series.

#include "engine/operators/hdr/mp_weightmaps.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/tonemap/mp_detail_curve.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Float to int toward zero, with NaN and values beyond any picture size held in
// range first (converting them would be undefined).
int toInt(float v)
{
    // NaN is the one value that differs from itself; it has to be caught here because both range
    // tests below are false for it.
    if (!(v == v))
        return 0;
    if (v > 1073741824.0f)
        return 1073741824;
    if (v < -1073741824.0f)
        return -1073741824;
    return static_cast<int>(v);
}

// Adds saturate through a lookup. The table is read at indexes from -65536 to 65535, so it has to
// be valid below zero as well; the range covers the sum of two 16-bit values, and anything beyond
// is held at its ends.
int16_t clampShort(int64_t v)
{
    if (v < -65536)
        v = -65536;
    if (v > 65535)
        v = 65535;
    return g_ShortClampTable[v];
}

// One brush stroke on a w × h map that the caller owns. `radius` is the exact size and scales the
// profile; `r` is the same value truncated and bounds the pixels visited.
struct Dab {
    int w, h;
    int cx, cy, r;
    float radius, s;
    int16_t* map;
};

// Parabolic disc: the centre gets s × 32767 × r² / radius², the rim about 0. Each row's
// span is computed once; the sums go through the clamp table.
void paintDisc(const Dab& d)
{
    const float radius2 = d.radius * d.radius;
    // Gain per unit of squared distance, so the inner loop needs one multiplication per pixel. The
    // test on radius2 also avoids a division by zero when squaring a tiny radius underflows. With
    // radius 10 and s = 0.5, o is 163.835, and a pixel 6 to the side of the centre gets 163.835 ×
    // (100 − 36), truncated to 10485.
    const float o = (d.radius > 0.0f && radius2 > 0.0f) ? (d.s / radius2) * 32767.0f : d.s * 32767.0f;
    const int64_t r2 = static_cast<int64_t>(d.r) * d.r;
    // The offsets are clipped so that cy + dy stays within rows 0 to h − 1, also when the centre
    // itself is off the map: cy = −3 with r = 5 starts at dy = 3.
    const int dy0 = d.cy - d.r < 0 ? -d.cy : -d.r;
    const int dy1 = d.cy + d.r > d.h - 1 ? d.h - 1 - d.cy : d.r;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int64_t rest = r2 - static_cast<int64_t>(dy) * dy;
        // Half the chord of the circle at this row: r = 5 and dy = 3 leave 16, so the span is 4.
        // The remainder cannot be negative, since |dy| is at most r.
        const int span = static_cast<int>(std::sqrt(static_cast<float>(rest)));
        const int dx0 = d.cx - span < 0 ? -d.cx : -span;
        const int dx1 = d.cx + span > d.w - 1 ? d.w - 1 - d.cx : span;
        int16_t* row = d.map + static_cast<size_t>(d.cy + dy) * d.w + d.cx;
        for (int dx = dx0; dx <= dx1; ++dx) {
            const float k = static_cast<float>(rest - static_cast<int64_t>(dx) * dx);
            row[dx] = clampShort(static_cast<int64_t>(row[dx]) + static_cast<int>(o * k));
        }
    }
}

// The other shapes: over the square |dx|, |dy| ≤ r, 'region' says whether a place
// belongs to the shape and gives its profile f; trunc(f × 32767) is added.
template <typename Region>
void paintRegion(const Dab& d, Region region)
{
    // The square is clipped to the map before the loops, so a shape need not test the map's
    // borders itself.
    const int y0 = d.cy - d.r < 0 ? 0 : d.cy - d.r;
    const int y1 = d.cy + d.r > d.h - 1 ? d.h - 1 : d.cy + d.r;
    const int x0 = d.cx - d.r < 0 ? 0 : d.cx - d.r;
    const int x1 = d.cx + d.r > d.w - 1 ? d.w - 1 : d.cx + d.r;
    for (int y = y0; y <= y1; ++y) {
        int16_t* row = d.map + static_cast<size_t>(y) * d.w;
        for (int x = x0; x <= x1; ++x) {
            float f;
            // The profile is read only after the region has returned true, so a shape may leave f
            // unset for places it refuses.
            if (region(x - d.cx, y - d.cy, y, f))
                row[x] = clampShort(static_cast<int64_t>(row[x]) + static_cast<int>(f * 32767.0f));
        }
    }
}

void paintShape(int shape, const Dab& d)
{
    const float s = d.s;
    const int r = d.r;
    // m / radius; a dab of radius 0 covers its centre only, where m is 0 as well.
    auto ratio = [&](int m) { return d.radius > 0.0f ? static_cast<float>(m) / d.radius : 0.0f; };
    auto square = [&](int dx, int dy, int bx, int by) { return std::abs(dx) <= bx && std::abs(dy) <= by; };
    switch (shape) {
    // A pyramid, as the larger of the two distances counts: radius 10 at offset (3, −7) gives s ×
    // 0.3.
    case MP_BRUSH_SQUARE:
        paintRegion(d, [&](int dx, int dy, int, float& f) {
            f = s * (1.0f - ratio(std::max(std::abs(dx), std::abs(dy))));
            return square(dx, dy, r, r);
        });
        break;
    case MP_BRUSH_FLAT_SQUARE:
        paintRegion(d, [&](int dx, int dy, int, float& f) {
            f = s * 0.25f;
            return square(dx, dy, r, r);
        });
        break;
    case MP_BRUSH_DIAMOND:
        paintRegion(d, [&](int dx, int dy, int, float& f) {
            // Refusing m ≥ r also covers r = 0, where the division below would be by zero. The
            // peak is half the strength: r = 10 at offset (2, 3) gives m = 5 and f = s × 0.25.
            const int m = std::abs(dx) + std::abs(dy);
            if (m >= r)
                return false;
            f = s * (1.0f - static_cast<float>(m) / static_cast<float>(r)) * 0.5f;
            return true;
        });
        break;
    // The short axis is doubled in the distance, so the profile runs out near the bar's
    // half-height r / 2 just as it does at its ends. The upright bar swaps the axes, and the thin
    // bars use 8 in place of 2.
    case MP_BRUSH_HBAR:
        paintRegion(d, [&](int dx, int dy, int, float& f) {
            f = s * (1.0f - ratio(std::max(2 * std::abs(dy), std::abs(dx))));
            return square(dx, dy, r, r / 2);
        });
        break;
    case MP_BRUSH_VBAR:
        paintRegion(d, [&](int dx, int dy, int, float& f) {
            f = s * (1.0f - ratio(std::max(std::abs(dy), 2 * std::abs(dx))));
            return square(dx, dy, r / 2, r);
        });
        break;
    case MP_BRUSH_WEDGE_DOWN:
    case MP_BRUSH_WEDGE_UP: {
        // The wedge covers rows top to bottom − 1, and its half-width is the distance to one of
        // these rows. With r = 10 and cy = 50 they are 45 and 55, so in row 47 the downward wedge
        // reaches 2 pixels to each side and the upward one 8. For r below 2 both rows coincide and
        // nothing is painted.
        const int top = d.cy - r / 2;
        const int bottom = d.cy + r / 2;
        const bool down = shape == MP_BRUSH_WEDGE_DOWN;
        paintRegion(d, [&](int dx, int, int row, float& f) {
            f = s * 0.25f;
            if (row < top || row >= bottom)
                return false;
            return std::abs(dx) <= (down ? row - top : bottom - row);
        });
        break;
    }
    case MP_BRUSH_THIN_HBAR:
        // For r below 8 the half-height r / 8 is 0, which leaves a line one pixel high.
        paintRegion(d, [&](int dx, int dy, int, float& f) {
            f = s * (1.0f - ratio(std::max(8 * std::abs(dy), std::abs(dx))));
            return square(dx, dy, r, r / 8);
        });
        break;
    case MP_BRUSH_THIN_VBAR:
        paintRegion(d, [&](int dx, int dy, int, float& f) {
            f = s * (1.0f - ratio(std::max(std::abs(dy), 8 * std::abs(dx))));
            return square(dx, dy, r / 8, r);
        });
        break;
    // Any other shape number paints the disc, so an unknown setting still gives a brush.
    default:
        paintDisc(d);
        break;
    }
}

} // namespace

// Adds one dab to the map. The strength is held to −1 … 1 and NaN becomes 0; negative values lower
// the weights.
void MP_PaintWeightBrushShape(int shape, int w, int h, float x, float y, int16_t* map, float radius,
                              float strength)
{
    if (!map || w <= 0 || h <= 0)
        return;
    float s = strength == strength ? strength : 0.0f;
    s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    Dab d{w, h, toInt(x), toInt(y), toInt(radius), radius, s, map};
    // Dabs that miss the map are dropped here. The sums are 64-bit because centre and radius can
    // each be as large as 2^30, and two of those overflow an int.
    if (static_cast<int64_t>(d.cx) + d.r < 0 || static_cast<int64_t>(d.cy) + d.r < 0 ||
        static_cast<int64_t>(d.cx) - d.r >= w || static_cast<int64_t>(d.cy) - d.r >= h)
        return;
    if (d.r < 0)
        return; // a negative radius covers nothing
    paintShape(shape, d);
}

void MP_PaintWeightBrush(int w, int h, float x, float y, int16_t* map, float radius, float strength)
{
    MP_PaintWeightBrushShape(g_BrushType, w, h, x, y, map, radius, strength);
}

// Blends a box-blurred copy of the map into a disc, fully at the centre and fading towards the
// rim. The blur works on a separate window, so pixels already blended do not feed into later ones.
// If the memory or the blur fails, the map stays as it was.
void MP_SmoothWeightBrush(int w, int h, float x, float y, int16_t* map, float radius)
{
    if (!map || w <= 0 || h <= 0)
        return;
    const int r = toInt(radius);
    const int cx = toInt(x);
    const int cy = toInt(y);
    if (r <= 0)
        return; // rows cy − r .. cy + r − 1: none
    // The values that get blended: rows cy − r .. cy + r − 1 and at most the columns
    // cx − r .. cx + r − 1, limited to the map.
    const int64_t by0 = std::max<int64_t>(static_cast<int64_t>(cy) - r, 0);
    const int64_t by1 = std::min<int64_t>(static_cast<int64_t>(cy) + r - 1, h - 1);
    const int64_t bx0 = std::max<int64_t>(static_cast<int64_t>(cx) - r, 0);
    const int64_t bx1 = std::min<int64_t>(static_cast<int64_t>(cx) + r - 1, w - 1);
    if (by0 > by1 || bx0 > bx1)
        return;
    // The window reaches 35 values (the blur radius) beyond them on every side, so
    // every tap of the blur lies inside it: the same values as the full
    // (2r + 70)² window of the dab, without its size where the dab leaves the map.
    constexpr int kBlur = 35;
    // The window origin in map coordinates. It is negative near the left or top edge, which the
    // copy loop below resolves. A dab of r = 10 well inside the map gives a window of 20 + 70 = 90
    // values each way.
    const int ox = static_cast<int>(bx0) - kBlur;
    const int oy = static_cast<int>(by0) - kBlur;
    const int nw = static_cast<int>(bx1 - bx0) + 1 + 2 * kBlur;
    const int nh = static_cast<int>(by1 - by0) + 1 + 2 * kBlur;
    auto* window = static_cast<int16_t*>(std::malloc(static_cast<size_t>(nw) * nh * sizeof(int16_t)));
    if (!window)
        return;
    // In a panorama the left and right edges adjoin, so columns wrap around; rows are clamped in
    // both cases.
    const bool wrap = MP_UI_GetDeGhostPanorama() == 1;
    for (int i = 0; i < nh; ++i) {
        int sy = oy + i;
        sy = sy < 0 ? 0 : (sy > h - 1 ? h - 1 : sy);
        const int16_t* src = map + static_cast<size_t>(sy) * w;
        int16_t* dst = window + static_cast<size_t>(i) * nw;
        // Rows of the window that lie within the map's width need no edge handling and are copied
        // in one go.
        if (ox >= 0 && ox + nw <= w) {
            std::memcpy(dst, src + ox, static_cast<size_t>(nw) * sizeof(int16_t));
            continue;
        }
        for (int j = 0; j < nw; ++j) {
            int sx = ox + j;
            // The remainder of a negative number is negative or zero in C++, hence the second
            // step: −3 with w = 100 gives −3 and then 97.
            if (wrap)
                sx = ((sx % w) + w) % w;
            else
                sx = sx < 0 ? 0 : (sx > w - 1 ? w - 1 : sx);
            dst[j] = src[sx];
        }
    }
    auto params = std::make_unique<MP_Params>();
    params->p[0][0] = static_cast<float>(kBlur);
    params->p[1][0] = 1.0f;
    if (MP_calcBoxBlur16s(nw, nh, window, window, 2, 2, params.get()) != MP_SUCCESS) {
        std::free(window);
        return;
    }
    const float radius2 = radius * radius;
    const int64_t r2 = static_cast<int64_t>(r) * r;
    for (int64_t row = by0; row <= by1; ++row) {
        const int64_t dy = row - cy;
        const int64_t rest = r2 - dy * dy;
        const int span = static_cast<int>(std::sqrt(static_cast<float>(rest)));
        const int64_t x0 = std::max<int64_t>(static_cast<int64_t>(cx) - span, 0);
        const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(cx) + span - 1, w - 1);
        int16_t* dst = map + static_cast<size_t>(row) * w;
        const int16_t* blurred = window + static_cast<size_t>(row - oy) * nw;
        for (int64_t col = x0; col <= x1; ++col) {
            const int64_t dx = col - cx;
            // The share of the blurred value falls from about 1 at the centre to 0 at the rim.
            // With radius 10, five columns from the centre it is 75 / 100, so a weight of 1000
            // over a blurred 200 becomes 250 + 150 = 400. Since r is at most radius, the share
            // stays within 0 to 1 and the result fits 16 bits.
            const float a = static_cast<float>(rest - dx * dx) / radius2;
            const float v = (1.0f - a) * dst[col] + a * blurred[col - ox];
            dst[col] = static_cast<int16_t>(v);
        }
    }
    std::free(window);
}

// Fills each destination value with the mean of a box in the source rectangle x0, y0 to x1, y1.
// Source rows are packed at the source width, while destination rows are `dstride` values apart,
// not bytes. The negated size tests also turn away NaN.
void MP_ResizeWeightMap(float dw, float dh, float dstride, float sw, float sh, float x0, float y0, float x1,
                        float y1, const int16_t* source, int16_t* destination)
{
    if (!source || !destination || !(dw > 0.0f) || !(dh > 0.0f))
        return;
    const int w = toInt(dw), h = toInt(dh), stride = toInt(dstride);
    const int srcW = toInt(sw), srcH = toInt(sh);
    if (w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0)
        return;
    const float sx = (x1 - x0) / dw;
    const float sy = (y1 - y0) / dh;
    // Half the box size, truncated. A scale of 4 source columns per value gives hx = 2 and a box
    // of 5 columns; a scale below 2 gives 0, so a single column is read.
    const int hx = toInt(sx * 0.5f);
    const int hy = toInt(sy * 0.5f);
    const int64_t ox = toInt(x0), oy = toInt(y0);
    for (int i = 0; i < h; ++i) {
        const int64_t cyy = oy + toInt(sy * static_cast<float>(i));
        const int64_t r0 = std::max<int64_t>(cyy - hy, 0);
        const int64_t r1 = std::min<int64_t>(cyy + hy, srcH - 1);
        int16_t* out = destination + static_cast<size_t>(i) * stride;
        for (int j = 0; j < w; ++j) {
            const int64_t cxx = ox + toInt(sx * static_cast<float>(j));
            // At the edges the box is cut to the source and the mean taken over what is left: with
            // hx = 2 the box around column 0 holds columns 0 to 2.
            const int64_t c0 = std::max<int64_t>(cxx - hx, 0);
            const int64_t c1 = std::min<int64_t>(cxx + hx, srcW - 1);
            int64_t sum = 0;
            int64_t count = 0;
            for (int64_t y = r0; y <= r1; ++y) {
                const int16_t* row = source + static_cast<size_t>(y) * srcW;
                for (int64_t x = c0; x <= c1; ++x)
                    sum += row[x];
                if (c1 >= c0)
                    count += c1 - c0 + 1;
            }
            // A box wholly outside the source has no values: 0 rather than 0 / 0.
            out[j] = count > 0 ? static_cast<int16_t>(static_cast<float>(sum) * (1.0f / static_cast<float>(count)))
                               : 0;
        }
    }
}

// Writes rows first to end − 1 of the fused picture, each pixel being the weighted mean of the
// exposures. An exposure that lacks its picture, weights or manual map is left out of both the sum
// and the blend.
void MP_calcWeightedFusionRows(const MP_WeightRowsJob* job, int first, int end)
{
    if (!job || !job->destination || job->width <= 0 || job->count <= 0 || !job->pictures || !job->weights ||
        !job->manual)
        return;
    const int n = job->count;
    auto takesPart = [&](int e) { return job->pictures[e] && job->weights[e] && job->manual[e]; };
    bool any = false;
    for (int e = 0; e < n; ++e)
        any = any || takesPart(e);
    // With no exposure taking part the sum below would be 0 and the normaliser would divide by it.
    if (!any)
        return;
    const size_t w = static_cast<size_t>(job->width);
    for (int y = first; y < end; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            int64_t sum = 0;
            // The floor of 32 keeps the sum above zero and gives each participating exposure some
            // influence. Adding 32768 turns the signed manual value into a table index. The second
            // loop has to use the same expression, or the shares no longer match the sum.
            for (int e = 0; e < n; ++e)
                if (takesPart(e))
                    sum += std::max<int32_t>(32, job->weights[e][i] + 2 * MP_DetailCurveTable[job->manual[e][i] + 32768]);
            // Fixed point: the normaliser 2^30 / sum and each share ((n/2)(l/2)) >> 15
            // give contributions that sum to about 2^13.
            const int64_t norm = (int64_t{1} << 30) / sum;
            int64_t acc[3] = {0, 0, 0};
            for (int e = 0; e < n; ++e) {
                if (!takesPart(e))
                    continue;
                const int64_t l = std::max<int32_t>(32, job->weights[e][i] + 2 * MP_DetailCurveTable[job->manual[e][i] + 32768]);
                // Weights of 1000 and 3000 give norm = 268435 and shares of 2047 and 6143,
                // together 8190 of 8192. Truncation can thus darken slightly: 40000 in both
                // exposures comes out as 39990.
                const int64_t t = ((norm >> 1) * (l >> 1)) >> 15;
                const uint16_t* p = job->pictures[e] + i * 3;
                for (int c = 0; c < 3; ++c)
                    acc[c] += p[c] * t;
            }
            uint16_t* out = job->destination + i * 3;
            // 2^29 is 65536 × 2^13, so any smaller sum fits 16 bits after the shift; larger ones
            // saturate.
            for (int c = 0; c < 3; ++c)
                out[c] = acc[c] < 0 ? 0 : (acc[c] < (int64_t{1} << 29) ? static_cast<uint16_t>(acc[c] >> 13) : 65535);
        }
    }
}

// Colours each pixel by the mean brightness of the series, from magenta for dark to red for
// bright. Every exposure must have a picture here, otherwise nothing is written; the weights and
// manual maps are not used.
void MP_calcLuminanceMapRows(const MP_WeightRowsJob* job, int first, int end)
{
    if (!job || !job->destination || !job->pictures || job->width <= 0 || job->count <= 0)
        return;
    const int n = job->count;
    for (int e = 0; e < n; ++e)
        if (!job->pictures[e])
            return;
    // Magenta, blue, cyan, green, yellow, red.
    static constexpr float kPalette[6][3] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    uint16_t ramp[256][3];
    for (int i = 0; i < 256; ++i) {
        // t stays below 5 (255 gives about 4.98), so k + 1 is at most 5, the last palette entry.
        // Level 128 gives t = 2.5, halfway from cyan to green: (0, 65535, 32767).
        const float t = static_cast<float>(i) / 256.0f * 5.0f;
        const int k = static_cast<int>(std::floor(t));
        const float u = t - static_cast<float>(k);
        for (int c = 0; c < 3; ++c)
            ramp[i][c] = static_cast<uint16_t>((u * kPalette[k + 1][c] + (1.0f - u) * kPalette[k][c]) * 65535.0f);
    }
    // The reciprocal of the count in 16-bit fixed point, which replaces a division per pixel. For
    // 3 exposures it is 21845.
    const int64_t share = 65536 / n;
    const size_t w = static_cast<size_t>(job->width);
    for (int y = first; y < end; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            int64_t s = 0;
            for (int e = 0; e < n; ++e)
                s += job->pictures[e][i] + job->pictures[e][i + 1] + job->pictures[e][i + 2];
            // Sums the exposures' channel means, reduces them to 8 bits and scales by the share.
            // Three exposures at 40000 give 360000 / 3 = 120000, then 468, then 468 × 21845 >> 16
            // = 155.
            int64_t index = (((s / 3) >> 8) * share) >> 16;
            index = index < 0 ? 0 : (index > 255 ? 255 : index);
            std::memcpy(job->destination + i, ramp[index], 6);
        }
    }
}
