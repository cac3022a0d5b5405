// Writes every texture file of the catalogue into one folder: raw little-endian
// 16-bit RGB, rows top-down, at the size the catalogue gives. The pictures are
// drawn procedurally from fixed seeds, so every run writes the same bytes.
//
// usage: texgen <output folder>

#include "engine/operators/texture/tx_catalogue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- numbers
uint32_t mix32(uint32_t x)
{
    // Each step, an xor with a right shift or a multiply by an odd constant, can be undone, so
    // different inputs give different outputs. Zero maps to zero.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float hash2(int x, int y, uint32_t seed)
{
    // The top 24 of the 32 mixed bits are kept because a float holds 24 bits exactly, so the
    // result lies in 0 up to but not including 1. The seed is added to y before mixing, so raising
    // the seed by 7 reads the same value as moving y by 7.
    return static_cast<float>(mix32(static_cast<uint32_t>(x) * 0x9E3779B1U ^ mix32(static_cast<uint32_t>(y) + seed)) >>
                              8) /
           16777216.0f;
}

// Sequential random numbers for shapes that are placed one after another. A picture depends on how
// many draws came before each use, so adding or removing one draw changes everything drawn after
// it.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(mix32(seed + 0x51ED27U)) {}
    float next()
    {
        // The linear step walks through all 2^32 states before it repeats. Its low bits follow
        // short cycles, so the state goes through mix32 before it becomes a float from 0 up to 1.
        s = s * 1664525U + 1013904223U;
        return static_cast<float>(mix32(s) >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

int wrapi(int v, int n)
{
    // In C++ the remainder takes the sign of the dividend, so -1 % 18 is -1 and needs the extra 18
    // to become 17. n must be positive.
    const int m = v % n;
    return m < 0 ? m + n : m;
}
// Expects t in 0..1. The slope is zero at both ends, which lets neighbouring noise cells meet
// without a visible crease.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Uses floor, so negative values wrap upwards: fract(-0.25) is 0.75. For a tiny negative v the
// subtraction can round to exactly 1.
float fract(float v) { return v - std::floor(v); }

// Value noise whose lattice repeats every cx x cy cells across a w x h picture, so
// the picture tiles seamlessly.
float tileNoise(float x, float y, int w, int h, int cx, int cy, uint32_t seed)
{
    // Converts pixels to lattice units. With w = 512 and cx = 4, x = 500 becomes 3.906, which is
    // cell 3 and 0.906 of the way across it.
    const float fx = x * static_cast<float>(cx) / static_cast<float>(w);
    const float fy = y * static_cast<float>(cy) / static_cast<float>(h);
    // Takes floor before the cast because a plain cast rounds towards zero, which would fold cells
    // -1 and 0 together for negative coordinates.
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const float tx = smooth(fx - static_cast<float>(ix));
    const float ty = smooth(fy - static_cast<float>(iy));
    // The corner indices are wrapped before hashing. In the example above the right-hand corner of
    // cell 3 is 4, which wraps to 0, so the last column blends into the value the first column
    // starts from.
    const float a = hash2(wrapi(ix, cx), wrapi(iy, cy), seed);
    const float b = hash2(wrapi(ix + 1, cx), wrapi(iy, cy), seed);
    const float c = hash2(wrapi(ix, cx), wrapi(iy + 1, cy), seed);
    const float d = hash2(wrapi(ix + 1, cx), wrapi(iy + 1, cy), seed);
    // Blends along x on the upper and lower lattice rows, then moves from the upper result towards
    // the lower one by ty.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
float fbm(float x, float y, int w, int h, int cx, int cy, int octaves, uint32_t seed)
{
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the lattice, and a whole number of cells still spans the picture, so
        // the sum tiles like its parts. The seed step keeps the octaves from being scaled copies
        // of one another.
        sum += amp * tileNoise(x, y, w, h, cx << o, cy << o, seed + 101U * static_cast<uint32_t>(o));
        norm += amp;
        amp *= 0.5f;
    }
    // Brings the sum back to 0..1: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. At least one
    // octave is needed, or this divides zero by zero.
    return sum / norm;
}

// Tileable cell noise: distances to the nearest and second-nearest jittered
// point of an n x m grid, in cell units; 'id' is the nearest cell.
void cells(float x, float y, int w, int h, int n, int m, uint32_t seed, float& f1, float& f2, int& id)
{
    const float fx = x * static_cast<float>(n) / static_cast<float>(w);
    const float fy = y * static_cast<float>(m) / static_cast<float>(h);
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    // Starts both distances far above any real one, so the first point tested becomes the nearest
    // and the second one fills or shifts f2.
    f1 = f2 = 1e9f;
    id = 0;
    // Each point stays inside its own cell, so a point outside this 3 x 3 block is more than one
    // cell unit away. An f1 below 1 is therefore the true nearest distance.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            // The wrapped indices choose the jitter, while the unwrapped ones place the point. A
            // cell past the right edge thus has the jitter of column 0 but sits beyond the
            // picture, which makes distances continuous across the seam.
            const int cxi = wrapi(ix + i, n), cyi = wrapi(iy + j, m);
            const float px = static_cast<float>(ix + i) + hash2(cxi, cyi, seed);
            const float py = static_cast<float>(iy + j) + hash2(cxi, cyi, seed + 7U);
            const float d = std::sqrt((px - fx) * (px - fx) + (py - fy) * (py - fy));
            if (d < f1) {
                // The old nearest point becomes the second nearest before it is replaced. The
                // order matters, since f1 is overwritten on the next line.
                f2 = f1;
                f1 = d;
                // Built from wrapped indices, so both halves of a cell cut by the picture edge
                // carry the same id, between 0 and n * m - 1.
                id = cyi * n + cxi;
            } else if (d < f2) {
                f2 = d;
            }
        }
}

void hsv(float h, float s, float v, float* rgb)
{
    // Hue counts full turns and may be any size, because only its fraction is used. Hue 0.5 gives
    // 3.0, so sector 3 with f = 0; at full saturation and value that row reads (0, 1, 1), which is
    // cyan.
    h = fract(h) * 6.0f;
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const float table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    // The remainder covers the case where fract rounds up to 1: the sector is then 6, one past the
    // table, and wraps back to 0.
    rgb[0] = table[i % 6][0];
    rgb[1] = table[i % 6][1];
    rgb[2] = table[i % 6][2];
}

// ---------------------------------------------------------------- picture
struct Pic {
    int w, h;
    // Additive drawing can push values above 1. They are kept as they are, and writeFile clamps
    // them when it converts to 16 bits.
    std::vector<float> c; // r, g, b interleaved, 0..1
    // Starts out black, which bubble, brush and theme rely on for the pixels they leave untouched.
    // The cast comes before the products so that the size is computed in size_t and not in int.
    Pic(int w_, int h_) : w(w_), h(h_), c(static_cast<size_t>(w_) * h_ * 3, 0.0f) {}
    // Does no bounds check, and neither do set and grey, so the caller must stay inside the
    // picture. Only add and over drop pixels that lie outside.
    float* at(int x, int y) { return &c[(static_cast<size_t>(y) * w + x) * 3]; }
    void set(int x, int y, float r, float g, float b)
    {
        float* p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    void grey(int x, int y, float v) { set(x, y, v, v, v); }
    void fill(float r, float g, float b)
    {
        for (size_t i = 0; i < c.size(); i += 3) {
            c[i] = r;
            c[i + 1] = g;
            c[i + 2] = b;
        }
    }
    // Adds light without a limit, so overlapping sparks or flakes grow brighter than either one
    // alone.
    void add(int x, int y, const float* col, float a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        float* p = at(x, y);
        for (int k = 0; k < 3; ++k)
            p[k] += col[k] * a;
    }
    // Normal blending: the old colour keeps 1 - a of its weight. Since a is limited to 1, the
    // result stays between the old and the new colour.
    void over(int x, int y, const float* col, float a)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f)
            return;
        a = clamp01(a);
        float* p = at(x, y);
        for (int k = 0; k < 3; ++k)
            p[k] = p[k] * (1 - a) + col[k] * a;
    }
};

// A shape drawn with a soft edge: 'inside' returns a signed distance in pixels
// (negative inside).
template <class F>
void shape(Pic& p, float x0, float y0, float x1, float y1, const float* col, F sdf, bool additive = false,
           float alpha = 1.0f)
{
    // The box only limits which pixels are tested, and anything the distance function covers
    // outside it is cut off. It is widened by two pixels to leave room for the soft edge, then
    // clipped to the picture; a box wholly outside leaves the loops empty.
    const int ax = std::max(0, static_cast<int>(x0) - 2), bx = std::min(p.w - 1, static_cast<int>(x1) + 2);
    const int ay = std::max(0, static_cast<int>(y0) - 2), by = std::min(p.h - 1, static_cast<int>(y1) + 2);
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x) {
            // Samples at the pixel centre and turns distance into coverage: -0.5 or less is full,
            // 0 is half, 0.5 or more is nothing. The edge is therefore one pixel wide, provided
            // that sdf measures in pixels. Callers that return plain 1 or -1 get a hard edge.
            const float a = clamp01(0.5f - sdf(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) * alpha;
            if (additive)
                p.add(x, y, col, a);
            else
                p.over(x, y, col, a);
        }
}
void disc(Pic& p, float cx, float cy, float r, const float* col, bool additive = false, float alpha = 1.0f)
{
    shape(p, cx - r, cy - r, cx + r, cy + r, col,
          [&](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; }, additive,
          alpha);
}
void ellipse(Pic& p, float cx, float cy, float rx, float ry, const float* col, float alpha = 1.0f)
{
    // The scaled distance is turned back into pixels with the smaller radius. That is exact on the
    // short axis and too small on the long one, so the edge is softer there: with radii 20 and 10,
    // one pixel beyond the long end counts as 0.5.
    const float m = std::min(rx, ry);
    shape(p, cx - rx, cy - ry, cx + rx, cy + ry, col,
          [&](float x, float y) {
              const float dx = (x - cx) / rx, dy = (y - cy) / ry;
              return (std::sqrt(dx * dx + dy * dy) - 1.0f) * m;
          },
          false, alpha);
}
float segDist(float x, float y, float ax, float ay, float bx, float by)
{
    const float vx = bx - ax, vy = by - ay;
    const float l = vx * vx + vy * vy;
    // Projects the point onto the segment and clamps to its ends, which gives lines round caps. A
    // segment of zero length skips the division and is treated as a single point.
    const float t = l > 0 ? clamp01(((x - ax) * vx + (y - ay) * vy) / l) : 0.0f;
    const float dx = x - ax - t * vx, dy = y - ay - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}
void line(Pic& p, float ax, float ay, float bx, float by, float width, const float* col, bool additive = false,
          float alpha = 1.0f)
{
    // The box grows by the full width although only half of it is drawn on each side, so the round
    // caps fit inside.
    shape(p, std::min(ax, bx) - width, std::min(ay, by) - width, std::max(ax, bx) + width, std::max(ay, by) + width,
          col, [&](float x, float y) { return segDist(x, y, ax, ay, bx, by) - width * 0.5f; }, additive, alpha);
}
void rect(Pic& p, float x0, float y0, float x1, float y1, const float* col, float alpha = 1.0f)
{
    // The largest of the four side distances is negative only when the point is inside all four
    // sides. Corners stay square because this is not the straight-line distance to the corner.
    shape(p, x0, y0, x1, y1, col,
          [&](float x, float y) { return std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1)); }, false,
          alpha);
}
// Regular polygon (n corners) or star (inner radius ratio k < 1).
float polyDist(float x, float y, float cx, float cy, float r, int n, float rot, float k = 1.0f)
{
    // Measured from rot, so one corner lies in that direction. Rows run downwards, so a rot of
    // -kPi / 2 makes a corner point up.
    const float a = std::atan2(y - cy, x - cx) - rot;
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    const float seg = 2.0f * kPi / static_cast<float>(n);
    // Corners lie at whole multiples of seg, so t is -0.5 or 0.5 at a corner and 0 in the middle
    // of a side. fract also handles the negative angles that atan2 returns.
    const float t = fract(a / seg) - 0.5f; // -0.5..0.5 within one side
    float edge;
    // For a star the outline runs evenly with the angle between k * r in the middle of a segment
    // and r at the tips. For a polygon it is the straight side in polar form: a hexagon of radius
    // 100 gives 86.6 at mid-side and 100 at the corners.
    if (k < 1.0f)
        edge = r * (k + (1.0f - k) * std::fabs(2.0f * t)); // star: tips at the corners
    else
        edge = r * std::cos(seg * 0.5f) / std::cos(t * seg);
    // The difference is taken along the ray from the centre, not at right angles to the side. It
    // is zero exactly on the outline, which is what the soft edge needs, but only approximate
    // further away.
    return d - edge;
}

// Slopes of a tileable height field: red and blue 0.5 + gain * slope, green the
// given shade (or the height).
void slopes(Pic& p, const std::vector<float>& hgt, float gain, const std::vector<float>* shade = nullptr)
{
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Neighbours are read with wrapped indices, so the slopes at the left edge use the
            // right-hand columns and the result tiles whenever the height field does. hgt must
            // hold w * h values in row order.
            const auto H = [&](int xx, int yy) { return hgt[static_cast<size_t>(wrapi(yy, p.h)) * p.w + wrapi(xx, p.w)]; };
            const float dx = (H(x + 1, y) - H(x - 1, y)) * 0.5f;
            const float dy = (H(x, y + 1) - H(x, y - 1)) * 0.5f;
            const float g = shade ? (*shade)[static_cast<size_t>(y) * p.w + x] : H(x, y);
            // Flat ground gives 0.5 in red and blue. With gain 6, a rise of 0.05 per pixel gives
            // 0.5 + 0.3 = 0.8; slopes steeper than 0.5 / gain are cut off at 0 or 1.
            p.set(x, y, clamp01(0.5f + gain * dx), clamp01(g), clamp01(0.5f + gain * dy));
        }
}

// ---------------------------------------------------------------- families
void glass(Pic& p, uint32_t seed)
{
    std::vector<float> hgt(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float f1, f2;
            int id;
            cells(x, y, p.w, p.h, 18, 18, seed, f1, f2, id);
            // Every cell becomes a dome, highest at its point and falling with the square of the
            // distance. The broad noise tilts the domes so that they do not all look alike.
            hgt[static_cast<size_t>(y) * p.w + x] =
                0.6f * (1.0f - f1 * f1) + 0.4f * fbm(x, y, p.w, p.h, 6, 6, 3, seed + 3U);
        }
    // At this gain the channels saturate once the height changes by about 0.028 per pixel.
    slopes(p, hgt, 18.0f);
}

void cubes(Pic& p)
{
    p.fill(0, 0, 0);
    // Draws eight cube cells, 6 to 34 pixels across, each at the left edge of its own 64-row band.
    // The last one covers rows 448 to 481, and grey does not check bounds, so the picture needs at
    // least 482 rows and 34 columns.
    for (int k = 1; k <= 8; ++k) {
        const float s = static_cast<float>(4 * k + 2); // the smallest cell: half-size 2k + 1
        const float cx = s * 0.5f, cy = s * 0.5f + static_cast<float>(64 * (k - 1)), r = s * 0.5f;
        const float t30 = 0.57735f;
        for (int y = 64 * (k - 1); y < 64 * (k - 1) + static_cast<int>(s); ++y)
            for (int x = 0; x < static_cast<int>(s); ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                // Keeps a hexagon with corners at top and bottom: 0.866 is the cosine of 30
                // degrees and limits the upright sides, t30 is the tangent and gives the four
                // slanted ones.
                if (std::fabs(dx) > r * 0.866f || std::fabs(dy) + std::fabs(dx) * t30 > r)
                    continue;
                float v;
                // The two lines rising from the centre at 30 degrees bound the top face. What lies
                // below them is split at dx = 0 into a middle-toned left face and a darker right
                // one.
                if (dy < -std::fabs(dx) * t30)
                    v = 0.95f;
                else
                    v = dx < 0 ? 0.7f : 0.45f;
                // Repeats the hexagon test with limits 0.8 pixel tighter, so the outermost pixels
                // are darkened and the cell keeps an outline.
                const bool rim = std::fabs(dx) > r * 0.866f - 0.8f || std::fabs(dy) + std::fabs(dx) * t30 > r - 0.8f;
                if (rim)
                    v *= 0.75f;
                p.grey(x, y, v);
            }
    }
}

void weave(Pic& p, int index, bool fine, uint32_t seed)
{
    const int threads[] = {8, 16, 32, 16, 8, 32, 16};
    // t is the thread width in pixels: 4, 6 or 8 for the fine cloth, otherwise taken from the
    // table. The pattern repeats every 4 files and the width every 3 or 7, so the combinations
    // shift against each other.
    const int t = fine ? (4 + (index % 3) * 2) : threads[index % 7];
    const int pattern = index % 4;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int cx = x / t, cy = y / t;
            bool warp;
            // Decides for each crossing which thread lies on top. Pattern 0 alternates at every
            // crossing, 1 makes diagonal bands two threads wide, 2 alternates in blocks of two by
            // two, and the last shows the warp at one crossing in three.
            switch (pattern) {
            case 0: warp = ((cx + cy) & 1) != 0; break;
            case 1: warp = ((cx + cy) % 4) < 2; break;
            case 2: warp = (((cx >> 1) + (cy >> 1)) & 1) != 0; break;
            default: warp = ((cx + 2 * cy) % 3) == 0; break;
            }
            const float u = fract(static_cast<float>(x) / t), v = fract(static_cast<float>(y) / t);
            // A half sine makes the upper thread round: zero at its sides and one along its
            // middle. Warp threads vary with x and so run down the picture; the others vary with y
            // and run across.
            float hgt = warp ? std::sin(kPi * u) : std::sin(kPi * v);
            // The lattice has cells of two pixels. Scaling x by 0.25 and y by 4 makes them eight
            // pixels wide and half a pixel high for warp threads, and the other way round for the
            // crossing ones.
            const float fibre = warp ? tileNoise(x * 0.25f, y * 4.0f, p.w, p.h, p.w / 2, p.h / 2, seed)
                                     : tileNoise(x * 4.0f, y * 0.25f, p.w, p.h, p.w / 2, p.h / 2, seed + 1U);
            const float slub = fine ? fbm(x, y, p.w, p.h, 8, 8, 2, seed + 5U) : 0.5f;
            // The coarse cloth has slub fixed at 0.5, which makes the last factor exactly 1. Even
            // with every factor at its peak the height reaches only 0.15 + 0.7 * 1.2 = 0.99.
            hgt = 0.15f + 0.7f * hgt * (0.8f + 0.2f * fibre) * (0.8f + 0.4f * slub);
            p.grey(x, y, clamp01(hgt));
        }
}

void crack(Pic& p, int index, uint32_t seed)
{
    const int n = 4 + 2 * index;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Moves the sampling point by up to 9 pixels so that the straight cell borders bend.
            // The shift itself tiles, and cells wraps positions outside the picture, so the cracks
            // still meet at the edges.
            const float wx = x + 18.0f * (fbm(x, y, p.w, p.h, 4, 4, 3, seed + 9U) - 0.5f);
            const float wy = y + 18.0f * (fbm(x, y, p.w, p.h, 4, 4, 3, seed + 19U) - 0.5f);
            float f1, f2;
            int id;
            cells(wx, wy, p.w, p.h, n, n, seed, f1, f2, id);
            // f2 - f1 is zero on the border between two cells. Multiplying by the cell size turns
            // it into pixels, so cracks keep about the same width for every n: at 512 pixels and n
            // = 4 the factor is 128.
            const float edge = (f2 - f1) * static_cast<float>(p.w) / static_cast<float>(n); // pixels
            const float crackv = clamp01(1.0f - edge / 2.5f);
            const float base = 0.75f + 0.15f * fbm(x, y, p.w, p.h, 16, 16, 3, seed + 3U);
            p.grey(x, y, clamp01(base - 0.65f * crackv));
        }
}

void paper(Pic& p, int index, uint32_t seed)
{
    const int grain = 16 << (index % 3);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float a = fbm(x, y, p.w, p.h, grain, grain, 3, seed);
            const float b = fbm(x, y, p.w, p.h, grain, grain, 3, seed + 50U);
            // Two stretched noises are crossed: 128 x 8 cells make streaks running down the
            // picture, 8 x 128 make streaks running across it.
            const float fibre = tileNoise(x, y, p.w, p.h, 128, 8, seed + 77U) * 0.5f +
                                tileNoise(x, y, p.w, p.h, 8, 128, seed + 78U) * 0.5f;
            // Red and blue push the picture aside: kept close to 0.5 so paper only
            // ripples it; green is the fibrous relief.
            p.set(x, y, clamp01(0.5f + 0.25f * (a - 0.5f)), clamp01(0.45f + 0.35f * fibre + 0.2f * a),
                  clamp01(0.5f + 0.25f * (b - 0.5f)));
        }
}

void metal(Pic& p, int index, uint32_t seed)
{
    std::vector<float> hgt(static_cast<size_t>(p.w) * p.h), shade(hgt.size());
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float h = 0.0f;
            // Four surfaces take turns, and each yields a height of roughly 0..1. The brushed one
            // has 256 cells across but only 4 down, so its streaks run vertically.
            switch (index % 4) {
            case 0: h = tileNoise(x, y, p.w, p.h, 256, 4, seed); break; // brushed
            case 1: {
                float f1, f2;
                int id;
                cells(x, y, p.w, p.h, 12, 12, seed, f1, f2, id);
                h = f1 * f1; // hammered dimples
                break;
            }
            // The sines run along the two diagonals and their product gives raised and sunken
            // diamonds. Eight whole periods fit the width, so a square picture tiles.
            case 2: h = 0.5f + 0.5f * std::sin(2 * kPi * (x + y) * 8.0f / p.w) * std::sin(2 * kPi * (x - y) * 8.0f / p.w); break;
            default: h = fbm(x, y, p.w, p.h, 8, 8, 4, seed); break;
            }
            // The same four surfaces get rougher with the index: the factor is 2 at index 0 and 6
            // at index 4.
            hgt[static_cast<size_t>(y) * p.w + x] = h * (2.0f + static_cast<float>(index));
            // The brightness comes from its own slow noise and stays within 0.4 to 0.7, so green
            // does not follow the relief.
            shade[static_cast<size_t>(y) * p.w + x] = 0.55f + 0.3f * (fbm(x, y, p.w, p.h, 4, 4, 3, seed + 5U) - 0.5f);
        }
    slopes(p, hgt, 6.0f, &shade);
}

void puzzle(Pic& p, uint32_t seed)
{
    const int P = 128;
    // The picture sides should be multiples of P for the pieces to meet at the edges. A side
    // shorter than P makes nx or ny zero, which wrapi cannot divide by.
    const int nx = p.w / P, ny = p.h / P;
    // Returns the number of the piece a pixel belongs to. It starts from the plain square grid and
    // hands the pixel to a neighbour when it falls into that neighbour's knob.
    auto owner = [&](int x, int y) {
        int i = x / P, j = y / P;
        const float fx = static_cast<float>(x % P) + 0.5f, fy = static_cast<float>(y % P) + 0.5f;
        // The knob has radius 16.64 and its centre lies 14.08 pixels inside the piece. It
        // therefore reaches back over the side by 2.56 pixels, which leaves a neck about 18 pixels
        // wide.
        const float r = 0.13f * P, off = 0.11f * P;
        // Knobs on the four sides: the edge's hash says which piece the knob belongs to.
        struct Side { int ei, ej; bool vertical; float ex, ey; int ni, nj; };
        // A side is named after the piece on its right or below it, with wrapping. The right side
        // of piece i and the left side of piece i + 1 thus get the same ei and ej, and both pieces
        // read the same hash. The entries are built before i and j change in the loop.
        const Side sides[4] = {{wrapi(i, nx), j, true, 0, P * 0.5f, i - 1, j},
                               {wrapi(i + 1, nx), j, true, static_cast<float>(P), P * 0.5f, i + 1, j},
                               {i, wrapi(j, ny), false, P * 0.5f, 0, i, j - 1},
                               {i, wrapi(j + 1, ny), false, P * 0.5f, static_cast<float>(P), i, j + 1}};
        for (const Side& s : sides) {
            // The offset of 1000 keeps the hashes of horizontal sides apart from those of vertical
            // ones. A value below 0.5 puts the knob into the piece that has this side on its left
            // or top.
            const bool intoThis = hash2(s.ei + (s.vertical ? 0 : 1000), s.ej, seed) < 0.5f;
            const bool fromLowSide = (s.ex == 0.0f && s.vertical) || (s.ey == 0.0f && !s.vertical);
            // Of the two pieces sharing a side, exactly one passes this test, so each side gets
            // one knob and not two or none.
            if (intoThis != fromLowSide)
                continue; // this side's knob points out of the piece
            float kx = s.ex, ky = s.ey;
            if (s.vertical)
                kx += fromLowSide ? off : -off;
            else
                ky += fromLowSide ? off : -off;
            if ((fx - kx) * (fx - kx) + (fy - ky) * (fy - ky) < r * r) {
                // The knob lies in this square but belongs to the neighbour, whose indices may be
                // -1 or nx here and are wrapped on return. The four knob circles do not overlap,
                // so at most one side matches.
                i = s.ni;
                j = s.nj;
            }
        }
        return wrapi(j, ny) * nx + wrapi(i, nx);
    };
    std::vector<int> id(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            id[static_cast<size_t>(y) * p.w + x] = owner(x, y);
    std::vector<float> hgt(id.size());
    const int R = 4;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int me = id[static_cast<size_t>(y) * p.w + x];
            // Begins just above R * R, so a pixel with no foreign neighbour in the window ends
            // with sqrt(17), which is then cut to R and gives height 1. A pixel right beside a
            // seam has d2 = 1 and height 0.25.
            float d2 = static_cast<float>(R * R + 1);
            // Searches the 9 x 9 window around the pixel, wrapping at the picture edges. The bevel
            // is therefore four pixels wide, and the work grows with the square of R.
            for (int dy = -R; dy <= R; ++dy)
                for (int dx = -R; dx <= R; ++dx)
                    if (id[static_cast<size_t>(wrapi(y + dy, p.h)) * p.w + wrapi(x + dx, p.w)] != me)
                        d2 = std::min(d2, static_cast<float>(dx * dx + dy * dy));
            hgt[static_cast<size_t>(y) * p.w + x] = std::min(std::sqrt(d2), static_cast<float>(R)) / R;
        }
    std::vector<float> shade(hgt.size());
    for (size_t i = 0; i < hgt.size(); ++i)
        shade[i] = 0.3f + 0.7f * hgt[i];
    slopes(p, hgt, 3.0f, &shade);
}

void bubble(Pic& p, int index)
{
    const float c = p.w * 0.5f, R = p.w * 0.47f;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float dx = (x + 0.5f - c) / R, dy = (y + 0.5f - c) / R;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Leaves the pixels beyond the rim black, but goes one pixel past the radius so that
            // the soft edge is still drawn.
            if (d > 1.0f + 1.0f / R)
                continue;
            // (1 - d) * R is the distance to the rim in pixels, so this is the same one-pixel edge
            // that shape produces.
            const float edge = clamp01((1.0f - d) * R + 0.5f);
            const float swirl = 0.6f * std::sin(3.0f * std::atan2(dy, dx) + index) * d;
            // The hue shifts with the distance from the centre, bends with a threefold swirl and
            // starts 0.16 of a turn further on for each index.
            const float film = 0.35f * d * d + swirl * 0.3f + 0.16f * static_cast<float>(index);
            float rgb[3];
            hsv(film, 0.45f, 1.0f, rgb);
            // The high power keeps the inside dark: at d = 0.8 the factor is only about 0.08, and
            // it reaches 1 at the rim.
            const float rim = 0.04f + 0.96f * std::pow(d, 14.0f); // a thin bright film at the rim
            const float hx = dx + 0.38f, hy = dy + 0.38f;
            // A round highlight up and to the left of the centre, added after the rim factor so
            // that it stays bright inside the dark body.
            const float highlight = std::exp(-(hx * hx + hy * hy) * 40.0f);
            for (int k = 0; k < 3; ++k)
                rgb[k] = clamp01(rgb[k] * rim + highlight) * edge;
            p.set(x, y, rgb[0], rgb[1], rgb[2]);
        }
}

void waves(Pic& p, int index, uint32_t seed)
{
    std::vector<float> hgt(static_cast<size_t>(p.w) * p.h);
    Rng rng(seed);
    int kx[6], ky[6];
    float ph[6], amp[6];
    for (int i = 0; i < 6; ++i) {
        // The cast to int gives whole wave counts across the picture, so each sine ends where it
        // began and the water tiles. At index 0 the counts run from 1 to 5. Only kx takes a random
        // sign, which is enough because flipping both only reverses the direction.
        kx[i] = static_cast<int>(rng.range(1, 6 + 4 * index)) * (rng.next() < 0.5f ? -1 : 1);
        ky[i] = static_cast<int>(rng.range(1, 6 + 4 * index));
        ph[i] = rng.range(0, 2 * kPi);
        // Later waves are weaker, the sixth at most a sixth as strong as the first can be, so the
        // first few set the overall swell.
        amp[i] = rng.range(0.5f, 1.0f) / static_cast<float>(i + 1);
    }
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float h = 0;
            for (int i = 0; i < 6; ++i)
                h += amp[i] * std::sin(2 * kPi * (kx[i] * static_cast<float>(x) / p.w + ky[i] * static_cast<float>(y) / p.h) + ph[i]);
            hgt[static_cast<size_t>(y) * p.w + x] = h * 8.0f;
        }
    std::vector<float> shade(hgt.size());
    for (size_t i = 0; i < hgt.size(); ++i)
        shade[i] = 0.5f + 0.04f * hgt[i];
    slopes(p, hgt, 0.6f, &shade); // gentle slopes: water bends the picture, it does not tear it
}

void brush(Pic& p, int index, uint32_t seed, bool bokeh)
{
    const float c = p.w * 0.5f, r = p.w * 0.42f;
    const float white[3] = {1, 1, 1};
    // Eight shapes repeat with the index, while the rotation keeps growing by 0.3 radians. The
    // seed matters only for the last kind, the scattered dots.
    const int kind = index % 8;
    const float rot = static_cast<float>(index) * 0.3f;
    switch (kind) {
    case 0: disc(p, c, c, r, white); break;
    case 1: shape(p, 0, 0, p.w, p.h, white, [&](float x, float y) { return polyDist(x, y, c, c, r, 6, rot); }); break;
    case 2: shape(p, 0, 0, p.w, p.h, white, [&](float x, float y) { return polyDist(x, y, c, c, r, 5, rot); }); break;
    case 3: shape(p, 0, 0, p.w, p.h, white, [&](float x, float y) { return polyDist(x, y, c, c, r, 5, rot, 0.45f); }); break;
    case 4:
        shape(p, 0, 0, p.w, p.h, white, [&](float x, float y) {
            const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
            // Distance to a ring: the band lies 0.18 r to either side of the circle at 0.8 r, so
            // it runs from 0.62 r to 0.98 r.
            return std::fabs(d - r * 0.8f) - r * 0.18f;
        });
        break;
    case 5: shape(p, 0, 0, p.w, p.h, white, [&](float x, float y) { return polyDist(x, y, c, c, r, 8, rot); }); break;
    case 6: {
        // heart: two lobes over a point
        shape(p, 0, 0, p.w, p.h, white, [&](float x, float y) {
            const float l = std::sqrt((x - c + 0.42f * r) * (x - c + 0.42f * r) + (y - c + 0.2f * r) * (y - c + 0.2f * r)) - 0.5f * r;
            const float rr = std::sqrt((x - c - 0.42f * r) * (x - c - 0.42f * r) + (y - c + 0.2f * r) * (y - c + 0.2f * r)) - 0.5f * r;
            // The point of the heart is a wedge that narrows to nothing at 0.85 r below the centre
            // and is cut off at the height of the lobes' centres. The smaller of the distances
            // then joins the wedge with both lobes.
            const float tri = std::max(std::fabs(x - c) - 0.88f * (c + 0.85f * r - y), c - 0.2f * r - y);
            return std::min(std::min(l, rr), tri);
        });
        break;
    }
    default: {
        Rng rng(seed);
        for (int i = 0; i < 60; ++i) {
            // The square root spreads the dots evenly over the area. Without it they would crowd
            // at the centre, where a ring of given width has less room.
            const float a = rng.range(0, 2 * kPi), d = std::sqrt(rng.next()) * r;
            disc(p, c + d * std::cos(a), c + d * std::sin(a), rng.range(1.0f, 3.0f), white);
        }
    }
    }
    // Bokeh shapes are brighter at their rim; brushes fade towards it.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float* px = p.at(x, y);
            const float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / r;
            // Only brushes from index 8 on fade, down to 0.4 at d = 1, so the second round of
            // eight shapes is a soft version of the first. Bokeh rises from 0.75 at the centre to
            // 1 at the rim.
            const float f = bokeh ? 0.75f + 0.25f * std::pow(std::min(d, 1.0f), 4.0f)
                                  : (index >= 8 ? 1.0f - 0.6f * d * d : 1.0f);
            for (int k = 0; k < 3; ++k)
                px[k] = clamp01(px[k] * f);
        }
}

void chalk(Pic& p, int index, uint32_t seed)
{
    const float angle = 0.4f + 0.6f * index;
    const float ca = std::cos(angle), sa = std::sin(angle);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Turns the axes by the angle so that u runs along the stroke and v across it.
            const float u = x * ca + y * sa, v = -x * sa + y * ca;
            // The lattice has one cell per pixel, so the scaling makes streaks ten pixels long and
            // half a pixel thick.
            const float streak = tileNoise(u * 0.1f + 1000, v * 2.0f + 1000, p.w, p.h, p.w, p.h, seed);
            const float grain = hash2(x, y, seed + 3U);
            // Subtracting and stretching raises the contrast, so weak spots drop to black: streak
            // and grain both at 0.5 give 0.4, and both at 0.25 give 0.
            const float v2 = clamp01((streak * 0.7f + grain * 0.5f - 0.35f) * 1.6f);
            p.grey(x, y, v2);
        }
}

void theme(Pic& p, int index, uint32_t seed)
{
    Rng rng(seed);
    const int n = 4 + 2 * index;
    const float cell = static_cast<float>(p.w) / n;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float col[3], col2[3];
            hsv(0.1f * index + rng.range(0, 0.25f), rng.range(0.4f, 0.9f), rng.range(0.5f, 1.0f), col);
            hsv(rng.next(), 0.3f, 0.95f, col2);
            // The inset of one pixel on each side lets the black ground show as a thin line
            // between cells.
            rect(p, i * cell + 1, j * cell + 1, (i + 1) * cell - 1, (j + 1) * cell - 1, col);
            disc(p, (i + 0.5f) * cell, (j + 0.5f) * cell, cell * rng.range(0.15f, 0.35f), col2);
        }
}

const float kFlagColours[][3] = {{0.80f, 0.08f, 0.12f}, {1, 1, 1},          {0.05f, 0.20f, 0.55f},
                                 {0.0f, 0.50f, 0.25f},  {1.0f, 0.80f, 0.0f}, {0, 0, 0},
                                 {0.35f, 0.65f, 0.90f}, {0.95f, 0.45f, 0.05f}};

void flag(Pic& p, int index)
{
    // Eight layouts, each in four colour sets.
    const int ia = index % 8;
    // The second colour is an odd number of places after the first, and the offset grows by 2 with
    // every round of eight layouts. Index 0 takes colours 0, 1 and 4; index 8 takes 0, 3 and 7.
    int ib = (ia + 1 + 2 * (index / 8)) % 8;
    if (ib == ia)
        ib = (ib + 1) % 8;
    int ic = (ib + 3 + index / 8) % 8;
    // Steps on until the third colour differs from both others. At index 32 it starts at 0, which
    // is ia, passes 1, which is ib, and stops at 2. Two taken colours out of eight leave a free
    // one, so the loop ends.
    while (ic == ia || ic == ib)
        ic = (ic + 1) % 8;
    const float* a = kFlagColours[ia];
    const float* b = kFlagColours[ib];
    const float* c = kFlagColours[ic];
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    switch (index % 8) {
    case 0: rect(p, 0, 0, W / 3, H, a); rect(p, W / 3, 0, 2 * W / 3, H, b); rect(p, 2 * W / 3, 0, W, H, c); break;
    case 1: rect(p, 0, 0, W, H / 3, a); rect(p, 0, H / 3, W, 2 * H / 3, b); rect(p, 0, 2 * H / 3, W, H, c); break;
    case 2: rect(p, 0, 0, W, H, a); rect(p, W * 0.3f, 0, W * 0.42f, H, b); rect(p, 0, H * 0.42f, W, H * 0.58f, b); break;
    case 3: rect(p, 0, 0, W, H, a); disc(p, W * 0.5f, H * 0.5f, H * 0.3f, b); break;
    case 4: rect(p, 0, 0, W, H / 2, a); rect(p, 0, H / 2, W, H, b); break;
    case 5:
        // Nine stripes begin and end with a. The field drawn next covers the first five, so the
        // order of the calls matters.
        for (int s = 0; s < 9; ++s)
            rect(p, 0, s * H / 9, W, (s + 1) * H / 9, s % 2 ? b : a);
        rect(p, 0, 0, W * 0.4f, H * 5 / 9, c);
        // Six stars in three columns and two rows on the field, in entry 1 of the colour table
        // whatever the other colours are.
        for (int s = 0; s < 6; ++s)
            shape(p, 0, 0, W, H, kFlagColours[1], [&, s](float x, float y) {
                return polyDist(x, y, W * (0.07f + 0.13f * (s % 3)), H * (0.12f + 0.28f * (s / 3)), H * 0.07f, 5, -kPi / 2, 0.4f);
            });
        break;
    case 6:
        rect(p, 0, 0, W, H, a);
        // Fills the half above the diagonal from top left to bottom right, with the distance taken
        // straight up. The band that follows runs along the other diagonal.
        shape(p, 0, 0, W, H, b, [&](float x, float y) { return x / W * H - y - 0.0f > 0 ? -(x / W * H - y) : 1.0f; });
        line(p, 0, H, W, 0, H * 0.12f, c);
        break;
    default:
        rect(p, 0, 0, W, H, a);
        shape(p, 0, 0, W, H, b, [&](float x, float y) { return polyDist(x, y, W * 0.5f, H * 0.5f, H * 0.32f, 5, -kPi / 2, 0.4f); });
        break;
    }
}

void football(Pic& p, int index, uint32_t seed)
{
    p.fill(1, 1, 1);
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    const float grass[3] = {0.25f, 0.6f, 0.2f}, black[3] = {0.05f, 0.05f, 0.05f}, white[3] = {1, 1, 1};
    Rng rng(seed);
    // A strip of pitch along the bottom and a ball in a corner.
    const float top = H * (0.78f + 0.04f * (index % 3));
    for (int y = static_cast<int>(top); y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float stripe = ((x / 64) % 2) ? 0.9f : 1.0f;
            p.set(x, y, grass[0] * stripe, grass[1] * stripe, grass[2] * stripe);
        }
    line(p, 0, top + 20, W, top + 20, 6, white);
    const float r = H * (0.10f + 0.02f * (index % 4));
    // The ball changes sides with odd and even indices, and its lower 0.3 r reaches over the top
    // of the pitch.
    const float bx = (index % 2) ? W - r * 1.6f : r * 1.6f, by = top - r * 0.7f;
    // A black disc four pixels larger lies under the white one and remains visible as the outline.
    disc(p, bx, by, r + 4, black);
    disc(p, bx, by, r, white);
    disc(p, bx, by, r * 0.999f, white);
    // Five patches stand 72 degrees apart at 0.68 r from the centre, and the sixth pass draws the
    // middle one. Adding the index turns the whole ball.
    for (int k = 0; k < 6; ++k) {
        const float a = k * 2 * kPi / 5 + index;
        const float px = k == 5 ? bx : bx + 0.68f * r * std::cos(a), py = k == 5 ? by : by + 0.68f * r * std::sin(a);
        shape(p, bx - r, by - r, bx + r, by + r, black, [&](float x, float y) {
            // Cuts the patches off at the edge of the ball. A distance of 1 means no coverage, so
            // nothing spills onto the background.
            if ((x - bx) * (x - bx) + (y - by) * (y - by) > r * r)
                return 1.0f;
            return polyDist(x, y, px, py, r * 0.26f, 5, a);
        });
    }
    // A goal net in the upper corner opposite the ball.
    const float gx0 = (index % 2) ? W * 0.05f : W * 0.62f, gx1 = gx0 + W * 0.33f, gy0 = H * 0.08f, gy1 = top;
    const float grey[3] = {0.55f, 0.55f, 0.55f};
    for (float x = gx0; x <= gx1; x += 24)
        line(p, x, gy0, x, gy1, 1.5f, grey);
    for (float y = gy0; y <= gy1; y += 24)
        line(p, gx0, y, gx1, y, 1.5f, grey);
    rect(p, gx0 - 8, gy0 - 8, gx1 + 8, gy0, white);
    // Posts and bar come after the net so that they cover the ends of its strands.
    line(p, gx0, gy0, gx0, gy1, 10, black);
    line(p, gx1, gy0, gx1, gy1, 10, black);
    line(p, gx0, gy0, gx1, gy0, 10, black);
}

void halloween(Pic& p, int index, uint32_t seed)
{
    p.fill(1, 1, 1);
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    const float orange[3] = {0.95f, 0.5f, 0.05f}, dark[3] = {0.08f, 0.05f, 0.1f}, green[3] = {0.2f, 0.45f, 0.1f};
    const float ghost[3] = {0.85f, 0.88f, 0.92f}, moon[3] = {1.0f, 0.92f, 0.55f};
    Rng rng(seed);
    // A pumpkin with a carved face low in the picture.
    const float px = W * (0.25f + 0.5f * (index % 3) / 2.0f), py = H * 0.78f, pr = H * (0.12f + 0.01f * (index % 4));
    // Three overlapping ellipses side by side form the ribs of the pumpkin. The stalk and the face
    // must follow, or the orange would cover them.
    for (int k = -1; k <= 1; ++k)
        ellipse(p, px + k * pr * 0.45f, py, pr * 0.65f, pr * 0.9f, orange);
    rect(p, px - pr * 0.08f, py - pr * 1.2f, px + pr * 0.08f, py - pr * 0.8f, green);
    shape(p, px - pr, py - pr, px + pr, py + pr, dark, [&](float x, float y) { return polyDist(x, y, px - pr * 0.35f, py - pr * 0.2f, pr * 0.18f, 3, -kPi / 2); });
    shape(p, px - pr, py - pr, px + pr, py + pr, dark, [&](float x, float y) { return polyDist(x, y, px + pr * 0.35f, py - pr * 0.2f, pr * 0.18f, 3, -kPi / 2); });
    ellipse(p, px, py + pr * 0.35f, pr * 0.5f, pr * 0.15f, dark);
    // Moon and bats in the sky, a ghost on every third motif, a web in a corner.
    disc(p, W * 0.82f, H * 0.16f, H * 0.09f, moon);
    const int bats = 3 + index % 4;
    for (int b = 0; b < bats; ++b) {
        const float bx = rng.range(0.1f, 0.9f) * W, by = rng.range(0.08f, 0.4f) * H, s = rng.range(20, 45);
        ellipse(p, bx, by, s * 0.25f, s * 0.35f, dark);
        // One wing formula serves both sides: multiplying by side makes u positive outwards for
        // either wing, in units of the bat's size.
        for (int side = -1; side <= 1; side += 2)
            shape(p, bx - 2 * s, by - s, bx + 2 * s, by + s, dark, [&](float x, float y) {
                const float u = (x - bx) * side / s, v = (y - by) / s;
                if (u < 0.2f || u > 1.6f)
                    return 1.0f;
                // v grows downwards. The upper edge falls from the body to the tip, and the sine
                // cuts scallops into the lower one. The result is plain 1 or -1, so the wings have
                // hard edges.
                const float topEdge = -0.5f + 0.3f * u, bottom = 0.25f - 0.15f * std::fabs(std::sin(u * 6.0f));
                return (v < topEdge || v > bottom) ? 1.0f : -1.0f;
            });
    }
    if (index % 3 == 1) {
        const float gx = W * 0.7f, gy = H * 0.55f, gr = H * 0.12f;
        disc(p, gx, gy, gr, ghost);
        rect(p, gx - gr, gy, gx + gr, gy + gr * 1.3f, ghost);
        disc(p, gx - gr * 0.35f, gy - gr * 0.1f, gr * 0.12f, dark);
        disc(p, gx + gr * 0.35f, gy - gr * 0.1f, gr * 0.12f, dark);
    }
    // The web hangs in the top left corner for odd indices and in the top right for even ones.
    // With y pointing down, the spokes then sweep from 0 to 90 degrees or from 90 to 180.
    const float cx = (index % 2) ? 0.0f : W, cy = 0.0f, webR = H * 0.3f;
    for (int k = 0; k <= 6; ++k) {
        const float a = (index % 2 ? 0.0f : kPi / 2) + k * (kPi / 2) / 6;
        line(p, cx, cy, cx + webR * std::cos(a), cy + webR * std::sin(a), 2, dark);
    }
    for (int ring = 1; ring <= 4; ++ring)
        for (int k = 0; k < 6; ++k) {
            const float a0 = (index % 2 ? 0.0f : kPi / 2) + k * (kPi / 2) / 6, a1 = a0 + (kPi / 2) / 6;
            // Dividing by 4.5 puts the fourth ring at about 0.89 of the web's radius, so the
            // spokes stick out beyond it. Each ring is made of straight threads between
            // neighbouring spokes.
            const float rr = webR * ring / 4.5f;
            line(p, cx + rr * std::cos(a0), cy + rr * std::sin(a0), cx + rr * std::cos(a1), cy + rr * std::sin(a1), 1.5f, dark);
        }
}

void lightLeak(Pic& p, int index, uint32_t seed, bool li)
{
    Rng rng(seed);
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    float warm[3];
    hsv((li ? 0.9f : 0.0f) + 0.03f * (index % 5), 0.85f, 1.0f, warm);
    const int side = index % 4;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float u = static_cast<float>(x) / W, v = static_cast<float>(y) / H;
            // d is 0 at the edge where the light enters and grows to 1 at the opposite one, as a
            // share of the picture size. The coordinate along that edge drives the flicker.
            const float d = side == 0 ? u : side == 1 ? 1 - u : side == 2 ? v : 1 - v;
            const float along = side < 2 ? v : u;
            const float flicker = 0.6f + 0.4f * std::sin(along * (6 + index) + index) *
                                             fbm(x, y, p.w, p.h, 3, 3, 3, seed);
            // Two falloffs are layered: a wide coloured one and a narrow, nearly white core. At
            // index 0, a quarter of the way in, the first has dropped to 0.37 before flicker and
            // the core to about 0.02.
            const float leak = std::exp(-d * (4.0f + index * 0.4f)) * flicker;
            const float core = std::exp(-d * 14.0f) * 0.8f;
            p.set(x, y, clamp01(warm[0] * leak + core), clamp01(warm[1] * leak + core * 0.8f),
                  clamp01(warm[2] * leak * 0.8f + core * 0.4f));
        }
}

void stone(Pic& p, int index, uint32_t seed)
{
    const int kind = index % 4;
    // Each round of four kinds uses one more cell per side, so later files have a finer pattern.
    const int n = 3 + index / 4;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float v;
            float f1, f2;
            int id;
            switch (kind) {
            case 0:
                cells(x, y, p.w, p.h, n, n, seed, f1, f2, id);
                // Dark in the joints, where f2 - f1 is near zero, and level from a third of a cell
                // unit on. The noise roughens both.
                v = 0.2f + 0.6f * clamp01((f2 - f1) * 3.0f) + 0.2f * fbm(x, y, p.w, p.h, 16, 16, 3, seed + 1U);
                break;
            case 1: v = 0.3f + 0.6f * fbm(x, y, p.w, p.h, 4 + n, 4 + n, 5, seed); break;
            // n whole bands fit the height and the noise that bends them tiles too, so the layers
            // meet at the top and bottom edges.
            case 2: v = 0.5f + 0.4f * std::sin(2 * kPi * (y * n / static_cast<float>(p.h) + 0.3f * fbm(x, y, p.w, p.h, 4, 4, 4, seed))); break;
            default:
                cells(x, y, p.w, p.h, n * 2, n * 2, seed, f1, f2, id);
                // Each block gets one shade hashed from its id, which is the same on both sides of
                // the seam. The last term darkens a joint where f2 - f1 is below 0.05 cell units.
                v = 0.3f + 0.4f * hash2(id, 0, seed) + 0.3f * fbm(x, y, p.w, p.h, 32, 32, 2, seed + 4U) -
                    0.4f * clamp01(1.0f - (f2 - f1) * 20.0f);
            }
            p.grey(x, y, clamp01(v));
        }
}

void dust(Pic& p, int index, uint32_t seed)
{
    p.fill(1, 1, 1);
    const float dark[3] = {0.1f, 0.1f, 0.1f};
    Rng rng(seed);
    // The picture is a 4 x 4 sheet of 128-pixel tiles. Speck centres stay 12 pixels away from the
    // tile border.
    for (int t = 0; t < 16; ++t) {
        const float ox = static_cast<float>(128 * (t % 4)), oy = static_cast<float>(128 * (t / 4));
        const int specks = 3 + static_cast<int>(rng.range(0, 12 + 4 * index));
        for (int s = 0; s < specks; ++s)
            disc(p, ox + rng.range(12, 116), oy + rng.range(12, 116), rng.range(0.6f, 2.5f + index * 0.3f), dark,
                 false, rng.range(0.5f, 1.0f));
        // About a third of the tiles get a hair, and adding the index moves them to other tiles in
        // the next file.
        if ((t + index) % 3 == 0) {
            // a hair: a bent line across the tile
            float x = ox + rng.range(20, 108), y = oy + rng.range(20, 108), a = rng.range(0, 2 * kPi);
            for (int k = 0; k < 30; ++k) {
                const float nx = x + 2.5f * std::cos(a), ny = y + 2.5f * std::sin(a);
                // Ends the hair 4 pixels before the tile border so that it does not run into the
                // neighbouring tile. Otherwise it stops after 30 steps of 2.5 pixels.
                if (nx < ox + 4 || nx > ox + 124 || ny < oy + 4 || ny > oy + 124)
                    break;
                line(p, x, y, nx, ny, 1.1f, dark);
                x = nx;
                y = ny;
                // A small random turn at each step bends the hair gently instead of making it
                // jagged.
                a += rng.range(-0.25f, 0.25f);
            }
        }
    }
}

void lightStructure(Pic& p, int index, uint32_t seed)
{
    const float W = static_cast<float>(p.w);
    float col[3];
    hsv(0.08f + 0.11f * index, 0.6f, 1.0f, col);
    const int kind = index % 3;
    // The light starts above the top edge for the two ray kinds and in the middle for the soft
    // blob. For the rays dy is thus positive at every pixel, the angle stays between 0 and pi, and
    // the jump of atan2 does not show in the picture.
    const float ox = W * (0.2f + 0.6f * fract(index * 0.37f)), oy = W * (kind == 2 ? 0.5f : -0.1f);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float dx = x - ox, dy = y - oy;
            const float d = std::sqrt(dx * dx + dy * dy) / W;
            const float a = std::atan2(dy, dx);
            float v;
            // The sixth power narrows the sine into separate rays. The next kind gets thin beams
            // instead, bright only where the sine passes through zero.
            if (kind == 0)
                v = std::pow(0.5f + 0.5f * std::sin(a * (10 + index)), 6.0f) * std::exp(-d * 1.5f);
            else if (kind == 1)
                v = std::exp(-std::fabs(std::sin(a * 3 + index)) * 6.0f) * std::exp(-d * 2.0f);
            else
                v = std::exp(-d * d * 12.0f) * (0.7f + 0.3f * fbm(x, y, p.w, p.h, 4, 4, 3, seed));
            p.set(x, y, clamp01(col[0] * v * 1.2f), clamp01(col[1] * v * 1.2f), clamp01(col[2] * v * 1.2f));
        }
}

void tone(Pic& p, int index)
{
    float a[3], b[3];
    hsv(index / 32.0f, 0.7f, 0.25f, a);
    hsv(index / 32.0f + 0.12f, 0.45f, 1.0f, b);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Odd indices run diagonally from corner to corner, even ones outwards from the point
            // (64, 64). The divisor 90 is about 64 times the square root of 2, so on a 128-pixel
            // picture the blend reaches its end at the corners.
            const float u = (index % 2) ? static_cast<float>(x + y) / (p.w + p.h)
                                        : std::sqrt((x - 64.0f) * (x - 64.0f) + (y - 64.0f) * (y - 64.0f)) / 90.0f;
            const float t = clamp01(u);
            p.set(x, y, a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t);
        }
}

void vignette(Pic& p, int index)
{
    const float c = p.w * 0.5f;
    // The exponent shapes the outline: 2 gives a circle and 11, at index 6, almost a square. After
    // each seven shapes the reach grows by 0.05.
    const float exponent = 2.0f + static_cast<float>(index % 7) * 1.5f;
    const float reach = 0.85f + 0.05f * static_cast<float>(index / 7);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float u = std::fabs(x + 0.5f - c) / c, v = std::fabs(y + 0.5f - c) / c;
            const float d = std::pow(std::pow(u, exponent) + std::pow(v, exponent), 1.0f / exponent) / reach;
            // Full white up to d = 0.35 and black from 1.1. The inner clamp is needed because
            // smooth only makes sense for 0..1. In a corner with exponent 2 and reach 0.85, d is
            // 1.66 and the result is 0.
            const float g = clamp01(1.0f - smooth(clamp01((d - 0.35f) / 0.75f)));
            p.grey(x, y, g);
        }
}

void doubleExposure(Pic& p, int index, uint32_t seed)
{
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    float sky0[3], sky1[3], land[3];
    hsv(0.55f + 0.07f * index, 0.5f, 0.95f, sky0);
    hsv(0.08f + 0.05f * index, 0.4f, 1.0f, sky1);
    hsv(0.3f + 0.1f * index, 0.5f, 0.25f, land);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float t = static_cast<float>(y) / H;
            const float cloud = (index % 3 == 1) ? clamp01((fbm(x, y, p.w, p.h, 4, 3, 5, seed) - 0.45f) * 3.0f) : 0.0f;
            p.set(x, y, sky0[0] + (sky1[0] - sky0[0]) * t + cloud * 0.4f, sky0[1] + (sky1[1] - sky0[1]) * t + cloud * 0.4f,
                  sky0[2] + (sky1[2] - sky0[2]) * t + cloud * 0.4f);
        }
    const int kind = index % 4;
    if (kind == 0 || kind == 1) {
        // layered hills
        for (int layer = 0; layer < 3; ++layer) {
            // The hills are painted from back to front. The farthest layer begins highest and is
            // 2.2 times as bright as the land colour, the nearest one uses it unchanged, and each
            // covers the foot of the one behind.
            const float base = H * (0.55f + 0.12f * layer);
            float col[3];
            for (int k = 0; k < 3; ++k)
                col[k] = land[k] * (1.0f + 0.6f * (2 - layer));
            for (int x = 0; x < p.w; ++x) {
                // Reads a single row of the noise per layer and uses it as the ridge height, which
                // raises the hill by up to 0.18 of the picture height.
                const float top = base - H * 0.18f * fbm(x, static_cast<float>(layer * 50), p.w, p.h, 5, 5, 4, seed + layer);
                for (int y = std::max(0, static_cast<int>(top)); y < p.h; ++y)
                    p.set(x, y, clamp01(col[0]), clamp01(col[1]), clamp01(col[2]));
            }
        }
    } else if (kind == 2) {
        // a skyline
        Rng rng(seed);
        float x = 0;
        const float win[3] = {1.0f, 0.85f, 0.4f};
        // Each pass moves on by at least 40 pixels, so the row of buildings always reaches the
        // right edge. rect clips the last one.
        while (x < W) {
            const float bw = rng.range(40, 110), top = H * rng.range(0.35f, 0.75f);
            rect(p, x, top, x + bw, H, land);
            for (float wy = top + 12; wy < H - 12; wy += 22)
                for (float wx = x + 8; wx < x + bw - 12; wx += 18)
                    if (rng.next() < 0.45f)
                        rect(p, wx, wy, wx + 7, wy + 10, win);
            x += bw + rng.range(0, 12);
        }
    } else {
        // trees
        Rng rng(seed);
        for (int t = 0; t < 14; ++t) {
            const float tx = rng.range(0, W), th = H * rng.range(0.3f, 0.6f), tw = th * 0.35f;
            shape(p, tx - tw, H - th, tx + tw, H, land, [&](float x, float y) {
                // rel is 0 at the tip and 1 at the ground, and the half-width grows with it, which
                // makes a triangle. Above the tip it is negative and the distance stays positive.
                const float rel = (y - (H - th)) / th;
                return std::fabs(x - tx) - tw * rel;
            });
        }
    }
    const float sun[3] = {1.0f, 0.95f, 0.8f};
    disc(p, W * (0.2f + 0.05f * index), H * 0.25f, H * 0.06f, sun, false, 0.9f);
}

void filmFrame(Pic& p, int index, uint32_t seed)
{
    p.fill(1, 1, 1);
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    const float black[3] = {0.02f, 0.02f, 0.02f}, white[3] = {1, 1, 1};
    const int kind = index % 5;
    const float border = W * (0.06f + 0.01f * static_cast<float>(index % 3));
    const float corner = W * 0.02f * static_cast<float>(1 + index % 4);
    // Black surround with rounded inner corners.
    shape(p, 0, 0, W, H, black, [&](float x, float y) {
        // These bounds are the window shrunk by the corner radius. The distance to that smaller
        // box is zero inside it and equals the radius on the rounded outline.
        const float ix0 = border + corner, ix1 = W - border - corner;
        // Kinds 0 and 3 have strips 2.2 times as high at the top and bottom, which makes room for
        // the holes drawn below.
        const float iy0 = (kind == 0 || kind == 3) ? border * 2.2f + corner : border + corner;
        const float iy1 = H - (iy0 - corner) - corner;
        const float qx = std::max(std::max(ix0 - x, x - ix1), 0.0f), qy = std::max(std::max(iy0 - y, y - iy1), 0.0f);
        // The sign is the reverse of the usual, so shape paints the surround and leaves the window
        // white. At 1000 pixels and index 0 the border is 60 and the radius 20: halfway down, x =
        // 50 gives -10 and is black, x = 70 gives 10 and stays white.
        return corner - std::sqrt(qx * qx + qy * qy); // positive inside the window
    });
    if (kind == 0 || kind == 3) {
        // sprocket holes along the top and bottom strips
        for (float x = border * 0.5f; x < W; x += W / 16)
            for (int s = 0; s < 2; ++s) {
                const float y0 = s ? H - border * 1.6f : border * 0.6f;
                shape(p, x, y0, x + W / 32, y0 + border, white, [&, x, y0](float px, float py) {
                    // The same rounded box as the window, with a radius of 3 pixels and the usual
                    // sign, so here the inside is filled.
                    const float qx = std::max(std::max(x + 3 - px, px - (x + W / 32 - 3)), 0.0f);
                    const float qy = std::max(std::max(y0 + 3 - py, py - (y0 + border - 3)), 0.0f);
                    return std::sqrt(qx * qx + qy * qy) - 3.0f;
                });
            }
    } else if (kind == 1) {
        for (float y = border * 0.5f; y < H; y += H / 16)
            for (int s = 0; s < 2; ++s) {
                const float x0 = s ? W - border * 0.75f : border * 0.25f;
                rect(p, x0, y, x0 + border * 0.5f, y + H / 32, white);
            }
    } else if (kind == 4) {
        // frame numbers and notches on a medium-format edge
        for (int k = 0; k < 6; ++k)
            rect(p, W * (0.1f + 0.15f * k), H - border * 0.7f, W * (0.1f + 0.15f * k) + 14, H - border * 0.3f, white, 0.8f);
        disc(p, border * 0.5f, H * 0.5f, border * 0.3f, white);
    }
    // Fine scratches and dust over the window.
    Rng rng(seed);
    const float grey[3] = {0.6f, 0.6f, 0.6f};
    for (int s = 0; s < 3 + index % 6; ++s) {
        const float x = rng.range(border, W - border);
        line(p, x, border, x + rng.range(-20, 20), H - border, 1.0f, grey, false, 0.5f);
    }
}

void obscura(Pic& p, int index, uint32_t seed)
{
    const float W = static_cast<float>(p.w), H = static_cast<float>(p.h);
    const int kind = index % 3;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float u = x / W - 0.5f, v = y / H - 0.45f;
            // The wall is brightest slightly above the middle and never darker than 0.2; a higher
            // index narrows the light. It goes into red and the relief into green, while blue
            // stays 0.
            const float wall = clamp01(0.2f + 0.8f * std::exp(-(u * u + v * v) * (3.0f + index)));
            float relief;
            if (kind == 0) {
                // bricks
                const int row = y / 48;
                // Bricks measure 96 x 48 pixels, and odd rows move by half a brick so that the
                // upright joints do not line up. The joints come out about 6 pixels wide and 5
                // high.
                const float bx = fract((x + (row % 2) * 48.0f) / 96.0f), by = fract(y / 48.0f);
                const bool mortar = bx < 0.06f || by < 0.1f;
                relief = mortar ? 0.15f : 0.5f + 0.15f * (fbm(x, y, p.w, p.h, 32, 32, 2, seed) - 0.5f);
            } else if (kind == 1) {
                // wallpaper stripes with a pattern
                relief = 0.5f + 0.1f * std::sin(x * 2 * kPi / 64.0f) + 0.05f * std::sin(y * 2 * kPi / 32.0f);
            } else {
                relief = 0.5f + 0.3f * (fbm(x, y, p.w, p.h, 8, 8, 5, seed) - 0.5f); // rough plaster
            }
            p.set(x, y, wall, clamp01(relief), 0.0f);
        }
}

void snow(Pic& p, uint32_t seed)
{
    Rng rng(seed);
    const float white[3] = {1, 1, 1};
    // Flakes are added to each other, so overlaps may exceed 1 and are cut when the file is
    // written. Those near the border are clipped, as their centres may lie anywhere in the
    // picture.
    for (int i = 0; i < 900; ++i)
        disc(p, rng.range(0, p.w), rng.range(0, p.h), rng.range(0.7f, 4.0f), white, true, rng.range(0.4f, 1.0f));
}

void moon(Pic& p, uint32_t seed)
{
    const float W = static_cast<float>(p.w);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Only noise above 0.48 darkens the ground, fully so from 0.73 on, which leaves
            // separate dark patches with soft borders.
            const float maria = clamp01((fbm(x, y, p.w, p.h, 3, 3, 5, seed) - 0.48f) * 4.0f);
            const float grain = fbm(x, y, p.w, p.h, 40, 40, 3, seed + 9U);
            p.grey(x, y, clamp01(0.72f - 0.3f * maria + 0.12f * (grain - 0.5f)));
        }
    Rng rng(seed);
    for (int c = 0; c < 140; ++c) {
        // Cubing the random number makes small craters common and large ones rare: 0.5 gives only
        // an eighth of the largest extra size.
        const float cx = rng.range(0, W), cy = rng.range(0, W), r = std::pow(rng.next(), 3.0f) * W * 0.06f + 3.0f;
        const float rim[3] = {0.95f, 0.95f, 0.95f}, floor_[3] = {0.45f, 0.45f, 0.45f};
        // The pale disc is 12 percent larger than the darker one laid over it, so a thin bright
        // ring remains. Both are partly transparent and let the ground show through.
        disc(p, cx, cy, r * 1.12f, rim, false, 0.35f);
        disc(p, cx, cy, r, floor_, false, 0.3f);
    }
}

void fog(Pic& p, int index, uint32_t seed)
{
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float v = fbm(x, y, p.w, p.h, 2 + index % 4, 2 + index % 3, 6, seed);
            // Stretches noise values from 0.3 to about 0.86 over the full range, so the thin parts
            // become truly black and the dense ones white.
            const float g = clamp01((v - 0.3f) * 1.8f);
            p.set(x, y, g, g, clamp01(g * 1.05f));
        }
}

void glow(Pic& p, int index, uint32_t seed)
{
    const float c = p.w * 0.5f;
    float col[3];
    hsv(0.05f + 0.09f * index, 0.75f, 1.0f, col);
    // Every third glow has no rays. The others get an even number that grows with the index.
    const int rays = (index % 3 == 0) ? 0 : 4 + 2 * index;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float dx = (x + 0.5f - c) / c, dy = (y + 0.5f - c) / c;
            const float d = std::sqrt(dx * dx + dy * dy);
            float v = std::exp(-d * d * 6.0f) + 0.6f * std::exp(-d * 25.0f);
            // The absolute cosine of half the angle times rays peaks exactly rays times per turn,
            // and the 40th power thins each peak to a narrow beam.
            if (rays)
                v += 0.35f * std::pow(std::fabs(std::cos(std::atan2(dy, dx) * rays * 0.5f)), 40.0f) * std::exp(-d * 3.0f);
            const float core = std::exp(-d * d * 80.0f);
            p.set(x, y, clamp01(col[0] * v + core), clamp01(col[1] * v + core), clamp01(col[2] * v + core));
        }
}

void lightBorder(Pic& p, int index, uint32_t seed)
{
    const float W = static_cast<float>(p.w);
    float col[3];
    hsv(0.1f * index, index % 2 ? 0.0f : 0.5f, 1.0f, col);
    const float width = 0.06f + 0.02f * (index % 4);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float u = x / W, v = y / W;
            // Distance to the nearest edge as a share of the width. y is divided by W too, so the
            // picture is expected to be square.
            float d = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
            if (index % 5 == 4)
                d = std::min(v, 1 - v); // only top and bottom
            const float flick = 0.75f + 0.25f * fbm(x, y, p.w, p.h, 6, 6, 3, seed);
            // At a distance of width from the edge the light has dropped to 37 percent, before the
            // flicker.
            const float l = std::exp(-d / width) * flick;
            p.set(x, y, clamp01(col[0] * l), clamp01(col[1] * l), clamp01(col[2] * l));
        }
}

void firework(Pic& p, int index, uint32_t seed)
{
    Rng rng(seed);
    const float c = p.w * 0.5f;
    float col[3], col2[3];
    hsv(0.13f * index, 0.8f, 1.0f, col);
    hsv(0.13f * index + 0.3f, 0.6f, 1.0f, col2);
    const int rays = 40 + 4 * index;
    for (int r = 0; r < rays; ++r) {
        const float a = rng.range(0, 2 * kPi), len = c * rng.range(0.55f, 0.95f);
        const float* cc = (r % 3) ? col : col2;
        // Each ray is a chain of 28 discs that overlap and add up. Their radius grows outwards
        // from 1 to about 2.5 pixels, and the strength rises from 0.2 to about 0.5.
        for (int k = 0; k < 28; ++k) {
            const float t = static_cast<float>(k) / 28.0f;
            // The fall grows with the square of the way travelled, like a spark under gravity, and
            // reaches nearly 0.15 of the ray's length at the end.
            const float droop = t * t * len * 0.15f;
            disc(p, c + t * len * std::cos(a), c + t * len * std::sin(a) + droop, 1.0f + 1.6f * t, cc, true,
                 (0.2f + 0.8f * t) * (1.0f - 0.5f * t));
        }
    }
    const float white[3] = {1, 1, 1};
    disc(p, c, c, c * 0.05f, white, true, 0.6f);
    // Many sparks overlap near the centre, so the sums are brought back to 0..1 here.
    for (auto& v : p.c)
        v = clamp01(v);
}

void spot(Pic& p, int index)
{
    const float c = p.w * 0.5f;
    float col[3];
    hsv(0.1f + 0.05f * index, index % 2 ? 0.15f : 0.4f, 1.0f, col);
    // A factor above 1 makes dx grow faster, so the spot becomes narrower than it is high.
    const float ax = 1.0f + 0.15f * static_cast<float>(index % 4);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float dx = (x + 0.5f - c) / c * ax, dy = (y + 0.5f - c) / c;
            const float d = std::sqrt(dx * dx + dy * dy);
            // The light ends at d = 0.9, and the soft zone inside that limit widens with the
            // index. At index 0 it is full up to 0.8; the next line then rounds off both ends of
            // the ramp.
            float v = clamp01((0.9f - d) / (0.1f + 0.08f * index));
            v = v * v * (3 - 2 * v);
            p.set(x, y, col[0] * v, col[1] * v, col[2] * v);
        }
}

// ---------------------------------------------------------------- one file
void draw(const TX_TextureFile& f, Pic& p)
{
    const std::string stem = f.row->stem;
    const int i = f.index;
    // The seed depends only on the slot and the stem, not on time or on which thread draws, so
    // changing either one in the catalogue changes the picture. The stem must have at least three
    // characters for stem[3] to be a valid read.
    const uint32_t seed = mix32(static_cast<uint32_t>(f.slot) * 7919U + static_cast<uint32_t>(stem.size()) * 131U +
                                static_cast<uint32_t>(stem[3]));
    // Stems are compared exactly, including upper and lower case. A stem without a branch only
    // prints a message: the picture stays black and is still written. A new family in the
    // catalogue therefore needs a line here as well.
    if (stem == "2d_structure") glass(p, seed);
    else if (stem == "2d_cubes") cubes(p);
    else if (stem == "2d_Fabric") weave(p, i, false, seed);
    else if (stem == "2d_linen") weave(p, i, true, seed);
    else if (stem == "2d_crack") crack(p, i, seed);
    else if (stem == "2d_paper" || stem == "an_paper") paper(p, i + (stem[0] == 'a' ? 3 : 0), seed);
    else if (stem == "2d_metal") metal(p, i, seed);
    else if (stem == "2d_puzzle") puzzle(p, seed);
    else if (stem == "2d_bubble") bubble(p, i);
    else if (stem == "2d_wave") waves(p, i, seed);
    else if (stem == "2d_pbrush") brush(p, i, seed, false);
    else if (stem == "an_Bokeh" || stem == "li_bokeh") brush(p, i, seed, true);
    else if (stem == "2d_chalk") chalk(p, i, seed);
    else if (stem == "2d_theme") theme(p, i, seed);
    else if (stem == "cd0_flag") flag(p, i);
    else if (stem == "cd0_motiv_") football(p, i, seed);
    else if (stem == "cd2_hwmotiv") halloween(p, i, seed);
    else if (stem == "an_lierr") lightLeak(p, i, seed, false);
    else if (stem == "li_lierr") lightLeak(p, i, seed, true);
    else if (stem == "an_stone") stone(p, i, seed);
    else if (stem == "an_Staub") dust(p, i, seed);
    else if (stem == "an_light") lightStructure(p, i, seed);
    else if (stem == "an_tone") tone(p, i);
    else if (stem == "an_vignette") vignette(p, i);
    else if (stem == "an_double") doubleExposure(p, i, seed);
    else if (stem == "an_frame") filmFrame(p, i, seed);
    else if (stem == "an_obscura") obscura(p, i, seed);
    else if (stem == "nat_snow") snow(p, seed);
    else if (stem == "nat_moon") moon(p, seed);
    else if (stem == "nat_fog") fog(p, i, seed);
    else if (stem == "li_glow") glow(p, i, seed);
    else if (stem == "li_border") lightBorder(p, i, seed);
    else if (stem == "li_firework") firework(p, i, seed);
    else if (stem == "li_spot") spot(p, i);
    else std::fprintf(stderr, "texgen: no drawing for %s\n", f.name.c_str());
}

bool writeFile(const std::filesystem::path& path, const Pic& p)
{
    std::vector<unsigned char> bytes(p.c.size() * 2);
    for (size_t i = 0; i < p.c.size(); ++i) {
        const float v = clamp01(p.c[i]);
        // Scales to 0..65535 and rounds to nearest: 0.5 becomes 32768, stored as the bytes 00 80.
        // The clamp above keeps the value within 16 bits. Splitting it by hand gives the low byte
        // first on any machine.
        const auto q = static_cast<uint16_t>(static_cast<int>(v * 65535.0f + 0.5f));
        bytes[2 * i] = static_cast<unsigned char>(q & 0xff);
        bytes[2 * i + 1] = static_cast<unsigned char>(q >> 8);
    }
    // Writes under a temporary name and renames at the end, so the final name does not show up on
    // a half-written file. After a failed write the .part file stays behind.
    const std::filesystem::path tmp = path.string() + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition, so the file is closed even when the write fell short.
    // Its result counts as well, because buffered data may only reach the disk at this point.
    if (std::fclose(f) != 0 || !ok)
        return false;
    std::error_code ec;
    // The error_code form reports failure through the return value instead of throwing, which
    // inside a worker thread would end the program.
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: texgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // The error is not examined here. If the folder is not usable, opening the files fails and
    // each one is reported by the workers.
    std::filesystem::create_directories(out, ec);
    const std::vector<TX_TextureFile> files = TX_CatalogueFiles();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of one. The
    // limit of four also bounds memory, since each worker holds a whole picture at 12 bytes per
    // pixel plus its output bytes.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker, and whoever finishes
            // early takes the next file. Every worker stops on its first index past the end.
            for (size_t i = next++; i < files.size(); i = next++) {
                Pic p(files[i].width, files[i].height);
                draw(files[i], p);
                if (!writeFile(out / files[i].name, p)) {
                    std::fprintf(stderr, "texgen: cannot write %s\n", files[i].name.c_str());
                    // One failed file does not stop the others; it only turns the exit code into
                    // 1. The flag is atomic because several workers may set it.
                    failed = true;
                }
            }
        });
    // All workers must be joined before failed is read, and before files and next, which they use
    // by reference, go out of scope.
    for (auto& t : pool)
        t.join();
    return failed ? 1 : 0;
}
