// Elastic alignment: a grid of control points, each moved to where the master's
// bitmap patch around it lies in the exposure's bitmap, the displacement field
// smoothed once, and the exposure warped triangle by triangle onto the grid.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_samplers.h"
#include "engine/operators/hdr/align_internal.h"
#include "engine/operators/hdr/mp_align.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

using namespace mp_align;

namespace {

// The most control points along one side of a grid. The point count is clamped to it, so it bounds
// every index into the arrays of Grid.
constexpr int kMaxGrid = 101;
constexpr int kMaxPatch = 64;
// One patch row at the largest radius: 64 samples on either side of the centre make 129. A smaller
// radius r keeps this stride and fills only the first 2 r + 1 rows and columns.
constexpr int kPatchStride = 2 * kMaxPatch + 1;

// A square grid of count by count points in pixel coordinates, indexed [row][column]; entries from
// count on are not used. The cell size is the picture size over count, slightly less than the real
// distance between points, which is the size over count - 1.
struct Grid {
    int count;
    float cellW, cellH;
    float x[kMaxGrid][kMaxGrid];
    float y[kMaxGrid][kMaxGrid];
};

// Grids and the reference patch of one call; on the heap because job threads may run
// on small stacks.
struct DetailTables {
    Grid regular;
    Grid displaced;
    // The displacements as the search left them, read while the smoothing overwrites 'displaced'.
    Grid copy;
    uint8_t patch[kPatchStride * kPatchStride];
};

struct Point {
    float x, y;
};

// Finds where the patch around a point of the reference bitmap lies in the exposure's bitmap. Both
// are w * h bytes and are only borrowed, so they must outlive the search.
class PointSearch {
public:
    PointSearch(const uint8_t* reference, const uint8_t* bitmap, int w, int h, int patchRadius, float threshold)
        : m_ref(reference), m_bm(bitmap), m_w(w), m_h(h), m_p(patchRadius)
    {
        // Diamond of samples on a 4-pixel lattice.
        m_total = 0;
        // Counts the samples comparePatch visits, so both loops must change together. For radius
        // 10 the rows -10, -6, -2, 2, 6, 10 hold 1, 3, 5, 5, 3, 1 samples, 18 in all.
        for (int d = -m_p; d <= m_p; d += 4)
            m_total += ((2 * (m_p - std::abs(d)) + 1) >> 2) + 1;
        m_required = truncToInt(static_cast<float>(m_total) * threshold);
        // A position must beat m_required, so this many misses already rule it out: with 18
        // samples and threshold 0.9, 16 are required and the second miss ends the comparison.
        m_allowedMisses = m_total - m_required;
    }

    // Searches around (startX, startY) for the position where the reference patch
    // matches better than the threshold; returns whether one was found (outX, outY).
    bool search(uint8_t* patch, float startX, float startY, int rx, int ry, int patience, float& outX, float& outY)
    {
        const int px = truncToInt(startX), py = truncToInt(startY);
        // Copies the reference patch once per point, repeating the border pixels where it reaches
        // outside the picture. The buffer is the caller's and is overwritten by each search.
        for (int d = -m_p; d <= m_p; ++d) {
            const int yy = clampi(py + d, 0, m_h - 1);
            const uint8_t* row = m_ref + static_cast<size_t>(yy) * m_w;
            uint8_t* out = patch + (d + m_p) * kPatchStride + m_p;
            for (int c = -m_p; c <= m_p; ++c)
                out[c] = row[clampi(px + c, 0, m_w - 1)];
        }
        auto pat = [&](int c, int d) { return patch[(d + m_p) * kPatchStride + m_p + c]; };
        auto bm = [&](int x, int y) {
            return m_bm[static_cast<size_t>(clampi(y, 0, m_h - 1)) * m_w + clampi(x, 0, m_w - 1)];
        };

        // Starting at the required count makes the first accepted position need at least one match
        // more. Later ones must be strictly better, so the earliest of equal positions stays.
        int best = m_required;
        bool moved = false;
        int unchanged = 0;
        int last = best;
        // Ends early on a perfect match, as nothing can beat it. A radius of 0 leaves a single
        // offset on that axis.
        for (int i = 0; i <= 2 * ry && best < m_total; ++i) {
            const int oy = walkOffset(i);
            const int y = py + oy;
            if (y >= 0 && y < m_h) {
                for (int j = 0; j <= 2 * rx && best < m_total; ++j) {
                    const int ox = walkOffset(j);
                    const int x = px + ox;
                    // The centre has to lie inside the bitmap; only the samples around it are
                    // clamped to the border.
                    if (x < 0 || x >= m_w)
                        continue;
                    // Five-point screen before the patch comparison.
                    if (pat(0, 0) != bm(x, y) || pat(-2, 0) != bm(x - 2, y) || pat(2, 0) != bm(x + 2, y) ||
                        pat(0, -2) != bm(x, y - 2) || pat(0, 2) != bm(x, y + 2))
                        continue;
                    const int matches = comparePatch(pat, bm, x, y);
                    if (matches > best) {
                        best = matches;
                        // The offset is added to the unrounded start, which keeps the fraction of
                        // the control point: a start of 10.6 with offset -2 gives 8.6.
                        outX = startX + static_cast<float>(ox);
                        outY = startY + static_cast<float>(oy);
                        moved = true;
                    }
                }
            }
            // Patience counts successive offset rows without a better match, including rows
            // outside the picture. With patience 2 the third such row ends the search.
            if (best == last) {
                if (++unchanged > patience)
                    break;
            } else {
                unchanged = 0;
                last = best;
            }
        }
        return moved;
    }

private:
    // Matches of the diamond samples; -1 once the misses reach the allowed number.
    template <class Pat, class Bm>
    int comparePatch(const Pat& pat, const Bm& bm, int x, int y) const
    {
        int matches = 0, misses = 0;
        for (int d = -m_p; d <= m_p; d += 4) {
            const int half = m_p - std::abs(d);
            for (int c = -half; c <= half; c += 4) {
                if (pat(c, d) == bm(x + c, y + d))
                    ++matches;
                else
                    ++misses;
            }
            // Tested once per sample row, not per sample. The -1 can never exceed the best count,
            // so the caller needs no separate check.
            if (misses >= m_allowedMisses)
                return -1;
        }
        return matches;
    }

    const uint8_t* m_ref;
    const uint8_t* m_bm;
    int m_w, m_h, m_p;
    int m_total = 0;
    int m_required = 0;
    int m_allowedMisses = 0;
};

// One edge of a warp triangle: its upper and lower points at their regular
// (destination) positions and at their displaced (source) positions.
struct Edge {
    Point dst0, dst1, src0, src1;
};

// Fills the destination rows topY .. bottomY of a triangle between its left and right
// edge, reading the source along the displaced edges.
void fillTriangle(const uint16_t* src, uint16_t* dst, int w, int h, float topY, float bottomY, const Edge& left,
                  const Edge& right, int interpolation)
{
    const float span = bottomY - topY;
    // Written as a negation so that a NaN height is rejected along with an empty or inverted one,
    // before the divisions below.
    if (!(span > 0.0f))
        return;
    const float ldx = (left.dst1.x - left.dst0.x) / span;
    const float rdx = (right.dst1.x - right.dst0.x) / span;
    const float lsx = (left.src1.x - left.src0.x) / span, lsy = (left.src1.y - left.src0.y) / span;
    const float rsx = (right.src1.x - right.src0.x) / span, rsy = (right.src1.y - right.src0.y) / span;
    float lx = left.dst0.x, rx = right.dst0.x;
    float lSrcX = left.src0.x, lSrcY = left.src0.y, rSrcX = right.src0.x, rSrcY = right.src0.y;
    const int yEnd = truncToInt(bottomY);
    const float fh = static_cast<float>(h);
    // The bottom row is included, so triangles that meet there both write it and the later one
    // wins. The edge positions advance in the loop header, so rows skipped by 'continue' still
    // keep them in step.
    for (int y = truncToInt(topY); y <= yEnd;
         ++y, lx += ldx, rx += rdx, lSrcX += lsx, lSrcY += lsy, rSrcX += rsx, rSrcY += rsy) {
        if (y < 0 || y >= h)
            continue;
        const float stepX = (rSrcX - lSrcX) / (rx - lx);
        const float stepY = (rSrcY - lSrcY) / (rx - lx);
        const int x0 = truncToInt(lx);
        const float frac = lx - static_cast<float>(x0);
        // Moves the source position back from the exact edge to the whole column x0. With lx =
        // 10.25 and stepX = 1.5 the row starts 0.375 before the edge's source x.
        float sx = lSrcX - stepX * frac;
        float sy = lSrcY - stepY * frac;
        // Rows of zero width give no defined step; rows whose first source lies above
        // or below the picture are left to the copy.
        if (!(sy >= 0.0f && sy < fh) || !std::isfinite(sx) || !std::isfinite(stepX) || !std::isfinite(stepY))
            continue;
        const int x1 = std::min(truncToInt(rx), w - 1);
        uint16_t* row = dst + static_cast<size_t>(y) * w * 3;
        if (interpolation < 1) {
            // 14-bit fixed point positions, clamped into the picture per pixel.
            auto fixed = [](float v) {
                // Limits the value before the cast, because converting a float outside the int64_t
                // range is undefined.
                const float s = v * 16384.0f;
                return static_cast<int64_t>(s > 9.0e15f ? 9.0e15f : (s < -9.0e15f ? -9.0e15f : s));
            };
            int64_t fx = fixed(sx), fy = fixed(sy);
            const int64_t stx = fixed(stepX), sty = fixed(stepY);
            if (x0 < 0) {
                // The row starts left of the picture: advance the source by the columns that are
                // not drawn, so that column 0 gets its own position.
                fx += stx * (-x0);
                fy += sty * (-x0);
            }
            for (int x = std::max(x0, 0); x <= x1; ++x, fx += stx, fy += sty) {
                // The shift drops the fraction instead of rounding: 10.75 is stored as 176128 and
                // reads column 10.
                const int ix = static_cast<int>(std::clamp<int64_t>(fx >> 14, 0, w - 1));
                const int iy = static_cast<int>(std::clamp<int64_t>(fy >> 14, 0, h - 1));
                std::memcpy(row + 3 * x, src + (static_cast<size_t>(iy) * w + ix) * 3, 6);
            }
        } else {
            if (x0 < 0) {
                sx += stepX * static_cast<float>(-x0);
                sy += stepY * static_cast<float>(-x0);
            }
            for (int x = std::max(x0, 0); x <= x1; ++x, sx += stepX, sy += stepY)
                MP_tex2D16intBilinearRec(sx, sy, w, h, src, reinterpret_cast<RGB48*>(row + 3 * x));
        }
    }
}

// Exact comparison works because unmoved points are copies of the regular ones, and smoothing a
// neighbourhood without displacement adds exactly 0.
bool undisplaced(const Grid& reg, const Grid& dis, int r, int k)
{
    return reg.x[r][k] == dis.x[r][k] && reg.y[r][k] == dis.y[r][k];
}

} // namespace

// Returns MP_SUCCESS only when the warped picture was accepted and copied back. An early return
// may leave *before and *after unwritten: MP_NOALIGNMENTNEEDED sets only *before, MP_NOIMPROVEMENT
// sets both.
MP_Result MP_AlignDetail(MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                         int interpolation, float detail, float range, int gridSpacing, float threshold, float* before,
                         float* after, const uint8_t* reference)
{
    Outputs spare;
    before = before ? before : &spare.before;
    after = after ? after : &spare.after;

    Frame frame;
    const MP_Result opened = frame.open(work, master, picture, w, h, reference);
    if (opened != MP_SUCCESS)
        return opened;
    // About 261 KB, allocated without throwing so that a failure becomes a result code.
    std::unique_ptr<DetailTables> tables(new (std::nothrow) DetailTables);
    if (!tables)
        return MP_OUTOFMEMORY;

    float low, mid, high;
    frame.buildBitmap(picture, &low, &mid, &high);
    if (high < 0.001f || low > 0.999f)
        return MP_NOINFORMATION;
    *before = frame.score();
    if (*before >= 0.99f)
        return MP_NOALIGNMENTNEEDED;

    // Settings of this call.
    // At least 2, so the five-point screen stays inside the patch for any detail factor.
    const int patchRadius = std::clamp(10 + truncToInt(54.0f * detail), 2, kMaxPatch);
    // The reach in pixels: 4 plus 'range' percent of the mean side. A 6000 x 4000 picture with
    // range 1 gives 4 + 50 = 54.
    const int searchLimit =
        std::max(0, 4 + truncToInt(static_cast<float>(w + h) * 0.5f * 0.01f * range));
    const int64_t spacing = std::max(1, gridSpacing);
    // In 64 bits, since the pixel count and the squared spacing can both exceed an int. For 6000 x
    // 4000 and spacing 100 this is 2401, hence 49 points a side.
    const int64_t cells = static_cast<int64_t>(w) * h / (spacing * spacing) + 1;
    const int count = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(cells))), 2, kMaxGrid);
    // The upper limit just below 1 keeps the required count under the total, so a perfect match
    // can still be accepted. A NaN passes through clamp and is caught by the next test.
    threshold = std::clamp(threshold, 0.8f, 0.99999988f);
    if (!(threshold == threshold))
        threshold = 0.8f;

    Grid& reg = tables->regular;
    Grid& dis = tables->displaced;
    reg.count = count;
    reg.cellW = static_cast<float>(w) / static_cast<float>(count);
    reg.cellH = static_cast<float>(h) / static_cast<float>(count);
    const float stepX = static_cast<float>(w) / static_cast<float>(count - 1);
    const float stepY = static_cast<float>(h) / static_cast<float>(count - 1);
    for (int r = 0; r < count; ++r) {
        float y = static_cast<float>(r) * stepY;
        // The last row would land on h, one past the picture, where the search tests no position.
        if (y >= static_cast<float>(h))
            y = static_cast<float>(h - 1);
        for (int k = 0; k < count; ++k) {
            reg.x[r][k] = static_cast<float>(k) * stepX;
            reg.y[r][k] = y;
        }
    }
    dis = reg;

    // Local search per control point; border points only slide along their border.
    PointSearch search(reference, frame.bitmap, w, h, patchRadius, threshold);
    // Limiting the reach to a quarter cell keeps two neighbours that move towards each other from
    // crossing, which would fold the warp. A 122-pixel cell allows 30 pixels even if searchLimit
    // is 54.
    const int cellRx = std::min(searchLimit, truncToInt(reg.cellW * 0.25f));
    const int cellRy = std::min(searchLimit, truncToInt(reg.cellH * 0.25f));
    for (int r = 0; r < count; ++r) {
        for (int k = 0; k < count; ++k) {
            const int rx = (k == 0 || k == count - 1) ? 0 : cellRx;
            const int ry = (r == 0 || r == count - 1) ? 0 : cellRy;
            float nx = dis.x[r][k], ny = dis.y[r][k];
            // On failure nx and ny are not used and the point keeps its regular position.
            if (search.search(tables->patch, dis.x[r][k], dis.y[r][k], rx, ry, g_AlignDetailPatience, nx, ny)) {
                dis.x[r][k] = nx;
                dis.y[r][k] = ny;
            }
        }
    }

    // One pass of 1-2-1 / 2-8-2 / 1-2-1 smoothing over the inner displacements.
    if (g_AlignDetailSwitch && count > 2) {
        Grid& c = tables->copy;
        // The sums must read unsmoothed values; working in place would feed finished points into
        // their neighbours.
        c = dis;
        static const float weight[3][3] = {{1, 2, 1}, {2, 8, 2}, {1, 2, 1}};
        for (int r = 1; r < count - 1; ++r) {
            for (int k = 1; k < count - 1; ++k) {
                float sx = 0.0f, sy = 0.0f;
                for (int i = -1; i <= 1; ++i) {
                    for (int j = -1; j <= 1; ++j) {
                        sx += weight[i + 1][j + 1] * (c.x[r + i][k + j] - reg.x[r + i][k + j]);
                        sy += weight[i + 1][j + 1] * (c.y[r + i][k + j] - reg.y[r + i][k + j]);
                    }
                }
                // The weights add up to 20, hence the 0.05. A lone point moved by 5 pixels keeps
                // 2, passes 0.5 to each inner side neighbour and 0.25 to each inner diagonal one.
                dis.x[r][k] = reg.x[r][k] + sx * 0.05f;
                dis.y[r][k] = reg.y[r][k] + sy * 0.05f;
            }
        }
    }

    // Warp: every cell split along its top-left to bottom-right diagonal.
    std::memcpy(frame.moved, picture, frame.pixels * 6);
    for (int r = 0; r < count - 1; ++r) {
        for (int k = 0; k < count - 1; ++k) {
            const Point tl{reg.x[r][k], reg.y[r][k]}, tr{reg.x[r][k + 1], reg.y[r][k + 1]};
            const Point bl{reg.x[r + 1][k], reg.y[r + 1][k]}, br{reg.x[r + 1][k + 1], reg.y[r + 1][k + 1]};
            const Point stl{dis.x[r][k], dis.y[r][k]}, str{dis.x[r][k + 1], dis.y[r][k + 1]};
            const Point sbl{dis.x[r + 1][k], dis.y[r + 1][k]}, sbr{dis.x[r + 1][k + 1], dis.y[r + 1][k + 1]};
            const bool fixedTL = undisplaced(reg, dis, r, k), fixedTR = undisplaced(reg, dis, r, k + 1);
            const bool fixedBL = undisplaced(reg, dis, r + 1, k), fixedBR = undisplaced(reg, dis, r + 1, k + 1);
            // Both triangles use this same edge, as the left side of the upper one and the right
            // side of the lower one, so they meet without a gap.
            const Edge diagonal{tl, br, stl, sbr};
            // With all three corners in place the copy made above already holds the right pixels.
            if (!(fixedTL && fixedTR && fixedBR))
                fillTriangle(picture, frame.moved, w, h, tl.y, br.y, diagonal, Edge{tr, br, str, sbr},
                             interpolation);
            if (!(fixedTL && fixedBL && fixedBR))
                fillTriangle(picture, frame.moved, w, h, tl.y, br.y, Edge{tl, bl, stl, sbl}, diagonal,
                             interpolation);
        }
    }

    frame.buildBitmap(frame.moved, nullptr, nullptr, nullptr);
    *after = frame.score();
    // The picture has not been overwritten by the warp at this point, so a rejected result needs
    // no undoing.
    if (!accepted(*before, *after))
        return MP_NOIMPROVEMENT;
    std::memcpy(picture, frame.moved, frame.pixels * 6);
    return MP_SUCCESS;
}

// The detail alignment with fixed small settings: patch radius 10, a reach of at most 4 pixels and
// spacing 10. At threshold 0.9 a move needs 17 of the 18 samples to match.
MP_Result MP_AlignMikro(MP_AlignWorkspace* work, const uint16_t* master, uint16_t* picture, int w, int h,
                        int interpolation, float* before, float* after, const uint8_t* reference)
{
    return MP_AlignDetail(work, master, picture, w, h, interpolation, 0.0f, 0.0f, 10, 0.9f, before, after,
                          reference);
}
