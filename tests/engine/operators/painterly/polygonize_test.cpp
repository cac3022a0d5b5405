// Polygon mosaic: exact pictures against a plain model of the rules (edge strength,
// point snap and jitter, triangle raster, means, merging, structure, outline), the
// relief and final blend steps, merging of distant equal colours, narrow pictures,
// repeatability across thread counts, missing memory and rows beyond their ends.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/core/mp_tasks.h"
#include "engine/operators/painterly/streak.h"

#include <cmath>
#include <array>
#include <set>

using namespace pttest;

namespace {

// Checks the polygon mosaic kernel against model, a slow and plain recomputation of the same
// picture. Rows holds the slider values, record writes them into an MP_Params, and that one record
// goes both to polygonize, which runs the kernel, and to model; most comparisons are exact, so
// even the truncations and the order of float sums in the model matter. The model draws its random
// numbers point by point from a fixed seed, and a changed order of draws would move the points. It
// covers neither the relief nor the final blend, so the tests for those build their expected
// picture from the mosaic.
struct Rows {
    float radius = 0.0f, fine = 0.505f, relief = 0.0f, corners = 1.0f, outline = 0.0f, structure = 0.0f,
          dissolve = 0.0f;
    float colour[3] = {0.1f, 0.1f, 0.1f};
};

MP_Params record(const Rows& r)
{
    MP_Params p = baseParams();
    p.p[0][0] = r.radius;
    p.p[1][0] = r.fine;
    p.p[2][0] = r.relief;
    p.p[3][0] = r.corners;
    p.p[4][0] = r.outline;
    p.p[5][0] = r.structure;
    p.p[6][0] = r.dissolve;
    // The outline colour starts at index 2 of row 7, where model reads it as p[7][2 + c].
    p.p[7][2] = r.colour[0], p.p[7][3] = r.colour[1], p.p[7][4] = r.colour[2];
    plain(p, 8);
    return p;
}

Picture polygonize(int w, int h, const Picture& src, const MP_Params& p, MP_Result expect = MP_SUCCESS)
{
    return runLook("MP_calcPixelPolygonize", w, h, src, p, expect);
}

// ---------------------------------------------------------------- the plain model
struct Model {
    int w, h;
    // One polygon number per pixel. Outlines are found from these numbers and not from the
    // colours.
    std::vector<int> label;
    Picture poly;
    // Counts the triangles of the grid, including those too small to cover a pixel.
    size_t triangles = 0;
    int highest = -1; // the highest polygon number
};

// Edge strength per pixel: the differences between a pixel's luminance and its neighbours',
// weighted by direction, summed for x and y, divided by the weights used, and passed through a
// square root that lifts weak edges.
std::vector<uint16_t> edgePlane(int w, int h, const Picture& src, const MP_Params& p, int r)
{
    // Neighbours use luminance from 14-bit integer weights, rounded down, while the centre pixel A
    // below is computed in float. The two roundings are part of the exact result.
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    std::vector<float> F(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < F.size(); ++i)
        F[i] = static_cast<float>((wr * src[3 * i] + wg * src[3 * i + 1] + wb * src[3 * i + 2]) >> 14) * kInv;
    // MP_calcKernelWidths writes into the record it is given, so it gets a copy.
    MP_Params widths = p;
    MP_calcKernelWidths(r, &widths);
    // The weight falls with distance and changes sign with the side: for r = 1 it is -0.5, 0 and
    // 0.5 at k = -1, 0 and 1.
    auto T1 = [&](int k) { return k == 0 ? 0.0f : (k > 0 ? 1.0f : -1.0f) * static_cast<float>(r) / (std::fabs(float(k)) + 1.0f); };
    auto T2 = [&](int k) { return std::fabs(T1(k)); };
    // The root is looked up in 65536 steps, so g is truncated to a step first: g = 0.25 gives
    // index 16383.
    std::vector<float> root(65536);
    for (int i = 0; i < 65536; ++i)
        root[i] = static_cast<float>(std::sqrt(i / 65535.0));
    std::vector<uint16_t> e(F.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* px = &src[3 * (static_cast<size_t>(y) * w + x)];
            const float A = p.lumr * (px[0] * kInv) + p.lumg * (px[1] * kInv) + p.lumb * (px[2] * kInv);
            float sx = 0, nx = 0, sy = 0, ny = 0;
            // Rows outside the picture are skipped and not repeated from the border, which is why
            // the weights are summed along with the differences.
            for (int j = std::max(-r, -y); j <= std::min(r, h - 1 - y); ++j) {
                // Half the width of the window in this row; entry 500 belongs to the centre row.
                const int l = widths.lx[500 + j];
                int samples = 0;
                for (int k = std::max(-l, -x); k <= std::min(l, w - 1 - x); ++k) {
                    const float d = A - F[static_cast<size_t>(y + j) * w + x + k];
                    sx += T1(k) * d;
                    nx += T2(k);
                    sy += T1(j) * d;
                    ++samples;
                }
                // One product can round differently from adding the weight sample by sample, and
                // the comparison is exact.
                ny += static_cast<float>(samples) * T2(j); // the row's samples at once
            }
            // Without a neighbour to the left or right, as in a picture one pixel wide, the weight
            // sum is 0 and sx stays 0.
            if (nx > 0)
                sx = sx * 5.0f / nx;
            if (ny > 0)
                sy = sy * 5.0f / ny;
            // The factor 5 can push the sum above 1; the limit keeps the table index at 65535 or
            // below.
            const float g = std::min(1.0f, std::fabs(sx) + std::fabs(sy));
            e[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(root[static_cast<int>(g * 65535.0f)] * 65535.0f);
        }
    return e;
}

// Rebuilds the mosaic in order: edge strength, points, triangles, means, merging, structure,
// outline. Each step works on what the one before it left, so the order is part of the rule.
Model model(int w, int h, const Picture& src, const MP_Params& p)
{
    const int r = std::max(1, static_cast<int>(p.p[0][0] * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier));
    // The square gives finer control at the coarse end: 0 gives 5 cells, 0.1 gives 6, 0.505 gives
    // 54 and 1 gives 200.
    const int n = static_cast<int>(p.p[1][0] * p.p[1][0] * 195.0f + 5.0f);
    const bool quads = static_cast<int>(p.p[3][0] + 3.01f) == 4;
    const float k = p.p[4][0] * p.previewscalingfactor;
    const float s = p.p[5][0];
    // The colour distance for merging, in 16-bit steps. Below 1 nothing is merged.
    const int D = static_cast<int>(p.p[6][0] * 16.0f * 256.0f);
    const std::vector<uint16_t> edge = edgePlane(w, h, src, p, r);

    // Points.
    const int M = std::max(w, h);
    // The longer side gets n cells and the shorter one its share, at least 1: 3000 x 1000 with n =
    // 5 gives 5 by 1.
    const int cx = std::max(1, static_cast<int>(float(w) / float(M) * float(n)));
    const int cy = std::max(1, static_cast<int>(float(h) / float(M) * float(n)));
    const float X = float(w - 1), Y = float(h - 1);
    // The largest jitter is just under 0.4 of a cell: 100 / 5 * 0.4 = 8 allows shifts of up to 7
    // pixels. The minimum of 1 keeps the remainder below from dividing by 0, and then means no
    // shift.
    const int jx = std::max(1, static_cast<int>(X / float(cx) * 0.4f)), jy = std::max(1, static_cast<int>(Y / float(cy) * 0.4f));
    std::vector<float> ptx, pty;
    MP_UI_SetRandomSeed(0x12345678);
    auto bound = [](float v, int size) { return std::clamp(static_cast<int>(std::max(v, 0.0f)), 0, size); };
    for (int j = 0; j <= cy; ++j)
        for (int i = 0; i <= cx; ++i) {
            // The search window reaches 0.49 of a cell to each side, so the windows of
            // neighbouring points do not overlap.
            int c0 = bound(X * (float(i) - 0.49f) / float(cx), w), c1 = bound(X * (float(i) + 0.49f) / float(cx), w);
            int r0 = bound(Y * (float(j) - 0.49f) / float(cy), h), r1 = bound(Y * (float(j) + 0.49f) / float(cy), h);
            // Border points search only the outermost column or row. They can slide along the
            // border but not leave it, so the mosaic reaches the edge of the picture.
            if (i == 0) c0 = 0, c1 = 1;
            if (i == cx) c0 = w - 1, c1 = w;
            if (j == 0) r0 = 0, r1 = 1;
            if (j == cy) r0 = h - 1, r1 = h;
            const int gx = std::min(static_cast<int>(X * float(i) / float(cx)), w - 1);
            const int gy = std::min(static_cast<int>(Y * float(j) / float(cy)), h - 1);
            // The strength to beat is that of the grid pixel itself, not of the jittered place
            // chosen next.
            int best = edge[static_cast<size_t>(gy) * w + gx], x = gx, y = gy;
            // An inner point draws twice per axis, first the side and then the distance, with x
            // before y. Border points draw nothing for the axis they are fixed on.
            if (i > 0 && i < cx)
                x = (MP_Random() % 2) ? gx + MP_Random() % jx : gx - MP_Random() % jx;
            if (j > 0 && j < cy)
                y = (MP_Random() % 2) ? gy + MP_Random() % jy : gy - MP_Random() % jy;
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            // Only a strictly stronger pixel takes the point, so the first of equals in row order
            // wins, and the jittered place stays where no pixel beats the grid pixel.
            for (int v = r0; v < r1; ++v)
                for (int u = c0; u < c1; ++u)
                    if (edge[static_cast<size_t>(v) * w + u] > best)
                        best = edge[static_cast<size_t>(v) * w + u], x = u, y = v;
            // A fraction of the last index, which the raster multiplies by the full size: at width
            // 37, column 36 becomes 1 and then 37, so the excluded end of a span still covers the
            // last column. With a width of 1 every point gets 0.
            ptx.push_back(X > 0 ? float(x) / X : 0.0f);
            pty.push_back(Y > 0 ? float(y) / Y : 0.0f);
        }

    // Triangles and their raster.
    std::vector<std::array<int, 3>> tris;
    for (int j = 0; j < cy; ++j)
        for (int i = 0; i < cx; ++i) {
            // Both triangles of a cell share the diagonal from b to c and are stored one after the
            // other, so t >> 1 below numbers the cell.
            const int a = j * (cx + 1) + i, b = a + 1, c = a + cx + 1;
            tris.push_back({a, b, c});
            tris.push_back({b, c + 1, c});
        }
    // Labels start at 0, so a pixel that no triangle covers belongs to polygon 0. At width 1 every
    // span is empty and the whole picture is that polygon.
    Model out{w, h, std::vector<int>(static_cast<size_t>(w) * h, 0), Picture(src.size())};
    int m = -1;
    for (size_t t = 0; t < tris.size(); ++t) {
        const int L = quads ? static_cast<int>(t >> 1) : static_cast<int>(t);
        int vx[3], vy[3];
        for (int q = 0; q < 3; ++q) {
            vx[q] = static_cast<int>(float(w) * ptx[tris[t][q]]);
            vy[q] = static_cast<int>(float(h) * pty[tris[t][q]]);
        }
        const int top = std::max(0, std::min({vy[0], vy[1], vy[2]})), bottom = std::min(h, std::max({vy[0], vy[1], vy[2]}));
        for (int v = top; v < bottom; ++v) {
            std::vector<int> xs;
            for (int a = 0; a < 3; ++a) {
                const int b = (a + 1) % 3;
                // Level edges are left out, as their height would be a divisor of 0. Both ends
                // count, so a corner can enter its column twice, which does not change the minimum
                // or maximum.
                if (vy[a] != vy[b] && v >= std::min(vy[a], vy[b]) && v <= std::max(vy[a], vy[b]))
                    xs.push_back(static_cast<int>(vx[a] + double(v - vy[a]) * (vx[b] - vx[a]) / double(vy[b] - vy[a])));
            }
            if (xs.empty())
                continue;
            const int lo = std::max(0, *std::min_element(xs.begin(), xs.end()));
            const int hi = std::min(w, *std::max_element(xs.begin(), xs.end()));
            // A later triangle takes over pixels that an earlier one already holds, so the order
            // of the list decides where they overlap.
            for (int x = lo; x < hi; ++x)
                out.label[static_cast<size_t>(v) * w + x] = L;
        }
        m = std::max(m, L);
    }
    out.triangles = tris.size();
    out.highest = m;

    auto means = [&](int entries) {
        // Four values per polygon: three colour sums and the pixel count. Doubles hold these whole
        // numbers exactly, even for very large polygons.
        std::vector<double> sum(static_cast<size_t>(entries) * 4, 0.0);
        for (size_t i = 0; i < out.label.size(); ++i) {
            for (int c = 0; c < 3; ++c)
                sum[4 * out.label[i] + c] += src[3 * i + c];
            sum[4 * out.label[i] + 3] += 1;
        }
        std::vector<int> mean(static_cast<size_t>(entries) * 3);
        for (int l = 0; l < entries; ++l) {
            // A polygon without pixels gets the mean 0. For the others the sum is multiplied by a
            // rounded reciprocal and then truncated, so a mean may come out one step low.
            const float f = sum[4 * l + 3] > 0 ? 1.0f / static_cast<float>(sum[4 * l + 3]) : 0.0f;
            for (int c = 0; c < 3; ++c)
                mean[3 * l + c] = static_cast<int>(static_cast<float>(sum[4 * l + c]) * f);
        }
        return mean;
    };
    std::vector<int> mean = means(static_cast<int>(tris.size()));
    if (D >= 1) {
        std::vector<int> parent(static_cast<size_t>(m) + 1);
        for (int l = 0; l <= m; ++l)
            parent[l] = l;
        // The lowest number of a group stays its root and is compared by its first mean. With D =
        // 409 and means 0, 300 and 600, the second joins the first, but the third stays apart
        // although it is near the second. Polygons without pixels take part with mean 0.
        for (int l = 0; l <= m; ++l) {
            if (parent[l] != l)
                continue;
            for (int j = l + 1; j <= m; ++j)
                if (parent[j] == j && std::abs(mean[3 * l] - mean[3 * j]) < D &&
                    std::abs(mean[3 * l + 1] - mean[3 * j + 1]) < D && std::abs(mean[3 * l + 2] - mean[3 * j + 2]) < D)
                    parent[j] = l;
        }
        // One lookup is enough: a root only takes higher numbers and is never merged itself
        // afterwards.
        for (int& l : out.label)
            l = parent[l];
        // Merging changes who owns which pixel, so the means are taken again over the pixels and
        // not averaged from the old means.
        mean = means(m + 1);
    }
    for (size_t i = 0; i < out.label.size(); ++i)
        for (int c = 0; c < 3; ++c)
            out.poly[3 * i + c] = static_cast<uint16_t>(mean[3 * out.label[i] + c]);
    if (s > 0) {
        for (size_t i = 0; i < out.label.size(); ++i) {
            uint16_t* q = &out.poly[3 * i];
            const uint16_t* o = &src[3 * i];
            float u = p.lumr * float(q[0]) + p.lumg * float(q[1]) + p.lumb * float(q[2]);
            const float a = p.lumr * float(o[0]) + p.lumg * float(o[1]) + p.lumb * float(o[2]);
            // Avoids a division by 0 for black polygons, which stay black whatever the factor.
            if (u <= 0)
                u = 0.001f;
            // Scales the polygon's colour towards the luminance of the source pixel: with s = 0.6,
            // polygon 20000 and source 30000, f = (18000 + 8000) / 20000 = 1.3. The limit below
            // catches bright pixels that would overflow.
            const float f = (s * a + (1.0f - s) * u) / u;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<uint16_t>(std::min(65535.0f, float(q[c]) * f));
        }
    }
    if (k > 0) {
        const Picture painted = out.poly;
        // Weights of the painted picture and the outline colour, which add up to 16384: k = 0.25
        // gives 12288 and 4096, and k = 1 leaves the pure colour.
        const int d = static_cast<int>((1.0f - k) * 16384.0f), e = 16384 - d;
        // A neighbour outside the picture is the border pixel itself, so the picture's edge gets
        // no outline.
        auto at = [&](int x, int y) { return out.label[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int l = at(x, y);
                // Pixels on both sides of a border differ from a neighbour, so a line is two
                // pixels wide.
                if (l == at(x - 1, y) && l == at(x + 1, y) && l == at(x, y - 1) && l == at(x, y + 1))
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const int colour = static_cast<int>(p.p[7][2 + c] * 65535.0f);
                    out.poly[3 * (static_cast<size_t>(y) * w + x) + c] =
                        static_cast<uint16_t>((colour * e + d * painted[3 * (static_cast<size_t>(y) * w + x) + c]) >> 14);
                }
            }
    }
    return out;
}

int distinctColours(const Picture& p)
{
    std::set<uint64_t> c;
    // Packs the three 16-bit channels into one key without overlap, so different colours cannot
    // share a key.
    for (size_t i = 0; i < p.size(); i += 3)
        c.insert((uint64_t(p[i]) << 32) | (uint64_t(p[i + 1]) << 16) | p[i + 2]);
    return static_cast<int>(c.size());
}

} // namespace

TEST(Polygonize, MatchesThePlainModelForEveryRow)
{
    struct Case {
        int w, h;
        Rows r;
    };
    // Starts from the default rows and changes only what the case names.
    auto with = [](auto set) {
        Rows r;
        set(r);
        return r;
    };
    const Case cases[] = {
        {37, 23, Rows{}},
        {23, 37, with([](Rows& r) { r.corners = 0.5f; })},                        // triangles
        {37, 23, with([](Rows& r) { r.corners = 0.99f; })},                       // 0.99 already gives quadrilaterals
        {37, 23, with([](Rows& r) { r.corners = 0.98f; r.fine = 0.0f; })},        // 5 cells, triangles
        {40, 40, with([](Rows& r) { r.fine = 1.0f; })},                           // 200 cells: smaller than a pixel
        {37, 23, with([](Rows& r) { r.radius = 0.1f; })},                         // edge radius 5
        {37, 23, with([](Rows& r) { r.radius = 0.04f; r.fine = 0.2f; })},        // edge radius 2 (even: widths r + 1)
        {37, 23, with([](Rows& r) { r.outline = 0.25f; r.colour[0] = 1.0f; })},  // outlines
        {37, 23, with([](Rows& r) { r.outline = 1.0f; r.corners = 0.0f; })},      // outlines in the pure colour
        {37, 23, with([](Rows& r) { r.structure = 0.6f; })},
        {37, 23, with([](Rows& r) { r.structure = 1.0f; r.outline = 0.5f; })},
        {37, 23, with([](Rows& r) { r.dissolve = 0.1f; })},                       // D = 409
        {37, 23, with([](Rows& r) { r.dissolve = 1.0f; r.corners = 0.0f; })},     // D = 4096
        {60, 2, with([](Rows& r) { r.fine = 1.0f; r.outline = 0.3f; })},          // cy would be 0
        {1, 9, with([](Rows& r) { r.outline = 0.3f; })},                          // no width to spread points over
        {1, 1, Rows{}},
    };
    for (const Case& c : cases) {
        const Picture src = picture(c.w, c.h, static_cast<uint32_t>(c.w * 7 + c.h));
        const MP_Params p = record(c.r);
        const Model want = model(c.w, c.h, src, p);
        // The mismatch message lists the rows, since the cases share sizes and could not be told
        // apart otherwise.
        EXPECT_EQ(polygonize(c.w, c.h, src, p), want.poly)
            << c.w << "x" << c.h << " fine " << c.r.fine << " corners " << c.r.corners << " radius " << c.r.radius
            << " outline " << c.r.outline << " structure " << c.r.structure << " dissolve " << c.r.dissolve;
    }
}

TEST(Polygonize, SquareAtTheFinestGridHasEightyThousandTriangles)
{
    // 201 x 201 at 200 cells: every cell is one pixel, every grid point sits on its
    // own pixel, and the 80,000 triangles (40,000 quadrilaterals) are each one colour.
    const int W = 201;
    Picture src(static_cast<size_t>(W) * W * 3);
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x) {
            uint16_t* px = &src[3 * (static_cast<size_t>(y) * W + x)];
            // The largest value is 200 * 300 = 60000, which fits 16 bits, and no two pixels have
            // the same colour.
            px[0] = static_cast<uint16_t>(x * 300), px[1] = static_cast<uint16_t>(y * 300), px[2] = 1000;
        }
    for (float corners : {0.0f, 1.0f}) {
        Rows r;
        r.fine = 1.0f;
        r.corners = corners;
        const MP_Params p = record(r);
        const Model want = model(W, W, src, p);
        EXPECT_EQ(want.triangles, 80000u);
        // Numbers start at 0: 200 * 200 cells give two triangles or one quadrilateral each.
        EXPECT_EQ(want.highest, corners > 0.5f ? 39999 : 79999);
        EXPECT_EQ(polygonize(W, W, src, p), want.poly) << corners;
    }
}

TEST(Polygonize, FlatPicturesLargePolygonsAndWindowEnds)
{
    // A flat picture has no edges: every polygon is the picture's colour.
    const Picture flatPic = flat(30, 20, 12000, 34000, 56000);
    EXPECT_EQ(polygonize(30, 20, flatPic, record(Rows{})), flatPic);
    // Outlines follow the polygons, not their colours: on a flat picture they draw
    // the polygon borders, until merging makes one polygon of all.
    Rows outlined;
    outlined.outline = 0.5f;
    const Picture lines = polygonize(30, 20, flatPic, record(outlined));
    EXPECT_EQ(lines, model(30, 20, flatPic, record(outlined)).poly);
    EXPECT_NE(lines, flatPic);
    // D is trunc(40.96) = 40 and the means are equal, so no pixel is left with a neighbour of
    // another number.
    outlined.dissolve = 0.01f;
    EXPECT_EQ(polygonize(30, 20, flatPic, record(outlined)), flatPic);
    // Polygons of hundreds of thousands of pixels still get their mean: the sums do
    // not drift (a 3000 x 1000 picture at the coarsest grid has ten triangles).
    const Picture large = flat(3000, 1000, 30001, 777, 65535);
    // A polygon here averages 300,000 pixels, and a channel at 65535 sums to about 2e10, beyond 32
    // bits. One step is allowed for the truncated mean.
    EXPECT_LE(maxDiff(polygonize(3000, 1000, large, record(Rows{0.0f, 0.0f, 0.0f, 0.0f})), large), 1);
    // Bright pixels on a coarse grid (5 cells over 100 pixels: inner windows span
    // trunc(20 i - 9.8) .. trunc(20 i + 9.8), end excluded, so 10..28 for i = 1):
    // each spot's edge reaches one column (row) past the end of a window, which a
    // window one pixel longer would take in.
    Picture spots = flat(101, 101, 20000, 20000, 20000);
    for (const auto& [x, y] : {std::pair{30, 20}, std::pair{20, 30}})
        for (int c = 0; c < 3; ++c)
            spots[3 * (y * 101 + x) + c] = 60000;
    Rows coarse;
    coarse.fine = 0.0f;
    // With lines in the pure colour and triangles instead of quadrilaterals, a point that lands
    // elsewhere changes the borders in the picture.
    coarse.outline = 1.0f;
    coarse.corners = 0.0f;
    EXPECT_EQ(polygonize(101, 101, spots, record(coarse)), model(101, 101, spots, record(coarse)).poly);
}

TEST(Polygonize, DissolveMergesDistantPolygonsOfEqualColour)
{
    // Left and right thirds nearly the same colour, the middle far from both: with
    // "Aufloesen" the outer thirds become one polygon whose mean is taken over both.
    const int W = 60, H = 30;
    Picture src(static_cast<size_t>(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                src[3 * (static_cast<size_t>(y) * W + x) + c] =
                    static_cast<uint16_t>(x < 20 ? 20000 + c * 100 : (x < 40 ? 50000 : 20300 + c * 100));
    Rows plainRows;
    // Six cells across 60 pixels, so each third is about two cells wide and the outer thirds have
    // polygons of their own.
    plainRows.fine = 0.1f;
    const Picture apart = polygonize(W, H, src, record(plainRows));
    EXPECT_NE(apart[0], apart[3 * (W - 1)]);
    Rows merged = plainRows;
    merged.dissolve = 0.1f; // D = 409: the outer thirds differ by 300
    const Picture one = polygonize(W, H, src, record(merged));
    EXPECT_EQ(one, model(W, H, src, record(merged)).poly);
    // Compares the top left corner with the top right and the bottom left, which lie in different
    // polygons before merging.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(one[c], one[3 * (W - 1) + c]);
        EXPECT_EQ(one[c], one[3 * (static_cast<size_t>(H - 1) * W) + c]);
    }
    // The merged mean is taken over both thirds.
    EXPECT_GT(one[0], 20000);
    EXPECT_NE(one[3 * (15 * W + 30)], one[0]);
}

TEST(Polygonize, ReliefIsTheWaxPictureOfTheMosaic)
{
    const int W = 48, H = 32;
    const Picture src = picture(W, H, 5);
    Rows rows;
    rows.outline = 0.25f;
    MP_Params q = record(rows);
    // The preview scale also halves the outline strength, so the mosaic must be made with it
    // already set.
    q.previewscalingfactor = 0.5f; // relief radius trunc(0.5 * 12.5) = 6
    Picture mosaic = polygonize(W, H, src, q);
    MP_Params p = q;
    p.p[2][0] = 0.5f;
    // The wax kernel has its own row layout, so rows 0 to 3 are rewritten for it, with the relief
    // value 0.5 in row 1.
    MP_Params rp = p;
    rp.p[0][0] = 0.25f;
    MP_calcKernelWidths(6, &rp);
    rp.p[1][0] = 0.5f;
    rp.p[2][0] = rp.p[2][1] = 0.42f;
    rp.p[3][0] = 0.0f, rp.p[3][1] = 100.0f;
    // Row 4 still holds the outline strength of 0.25, which is no setting of the wax kernel.
    clearRow(rp, 4);
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelWaxPaint", W, H, mosaic.data(), mosaic.data(), 6, 6, &rp, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(polygonize(W, H, src, p), mosaic);
}

TEST(Polygonize, FinalBlendByLayerRowsAndGeometry)
{
    const int W = 40, H = 30;
    const Picture src = picture(W, H, 9);
    // Record sets the blend row to mode 0 at 100, so this is the bare mosaic, which the loop below
    // blends by hand.
    const Picture effect = polygonize(W, H, src, record(Rows{}));
    struct Case {
        float mode, opacity;
        bool geometry;
    } cases[] = {{0, 50, false}, {3, 100, false}, {0, 100, true}, {9, 70, true}};
    for (const Case& c : cases) {
        MP_Params p = record(Rows{});
        setCombo(p, 8, c.mode, c.opacity);
        if (c.geometry)
            setGeometry(p, 9);
        const Picture out = polygonize(W, H, src, p);
        MP_Params prepared = p;
        // The preparation works on a copy, so the record handed to the kernel is not the prepared
        // one.
        ASSERT_EQ(MP_calcGeometryPrepare(W, H, 9, &prepared), MP_SUCCESS);
        Picture want(src.size());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const size_t i = 3 * (static_cast<size_t>(y) * W + x);
                layeredWrite(prepared, 9, static_cast<int>(c.mode), c.opacity * 0.01f, x, y, W, H, &src[i],
                             {unit(effect[i]), unit(effect[i + 1]), unit(effect[i + 2])}, &want[i]);
            }
        // The effect was already rounded to 16 bits before this blend, so one step of difference
        // is allowed.
        EXPECT_LE(maxDiff(out, want), 1) << c.mode << " " << c.opacity << " " << c.geometry;
    }
}

TEST(Polygonize, RepeatsInPlaceAndAcrossThreadCounts)
{
    const int W = 90, H = 61;
    const Picture src = picture(W, H, 11);
    Rows r;
    // Turns on every step at once, so a result that depends on how the work is split shows in any
    // of them.
    r.outline = 0.3f, r.structure = 0.4f, r.dissolve = 0.05f, r.relief = 0.3f, r.radius = 0.06f;
    const MP_Params p = record(r);
    const Picture once = polygonize(W, H, src, p);
    EXPECT_EQ(polygonize(W, H, src, p), once);
    // The structure rule needs the source luminance after the mosaic is formed, so writing into
    // the source buffer too early would change the picture.
    Picture inPlace = src;
    MP_Params q = p;
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelPolygonize", W, H, inPlace.data(), inPlace.data(), 6, 6, &q, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(inPlace, once);
    for (int threads : {1, 3, 16}) {
        MP_UI_Init("./textures/", threads);
        EXPECT_EQ(polygonize(W, H, src, p), once) << threads;
    }
    // Leaves the engine at 8 threads for the tests that follow, not at the 16 of the last round.
    MP_UI_Init("./textures/", 8);
    EXPECT_GT(distinctColours(once), 20); // a mosaic, not one colour
}

TEST(Polygonize, ProgressStepsInOrder)
{
    const Picture src = picture(40, 30, 3);
    Rows r;
    r.outline = 0.2f, r.structure = 0.3f, r.relief = 0.2f;
    MP_Params p = record(r);
    // Must exist before the call: its constructor clears the list and installs the sink, which
    // keeps reports of stage 7 only.
    ProgressLog log;
    Picture out(src.size());
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelPolygonize", 40, 30, src.data(), out.data(), 6, 6, &p, 7, 0.2f, 0.5f),
              MP_SUCCESS);
    const std::vector<float>& v = ProgressLog::values();
    ASSERT_FALSE(v.empty());
    EXPECT_FLOAT_EQ(v.back(), 0.7f);
    std::vector<float> marks;
    for (float f : {0.25f, 0.3f, 0.35f, 0.4f, 0.43f, 0.47f, 0.5f, 0.85f})
        marks.push_back(0.2f + 0.5f * f);
    size_t at = 0;
    // Other reports may lie between the marks; the index moves on only when the next expected one
    // comes. The values are compared exactly.
    for (float f : v)
        if (at < marks.size() && f == marks[at])
            ++at;
    EXPECT_EQ(at, marks.size()) << "the step marks appear in order";
}

TEST(Polygonize, LeavesTheGradientWeightTablesOfItsRadius)
{
    // Radius slider 0.1 at full scale: r = 5, T1[k] = sign(k) 5 / (|k| + 1).
    const Picture src = picture(20, 10, 2);
    Rows r;
    r.radius = 0.1f;
    // The picture is not needed: the run is made for the global weight tables it leaves behind.
    polygonize(20, 10, src, record(r));
    // The pointer is moved to the middle of the table, so that negative offsets such as T1[-4] =
    // -5 / 5 are valid.
    const float* T1 = MP_StreakGradientWeights + MP_STREAK_WEIGHT_REACH;
    const float* T2 = MP_StreakGradientAbsWeights + MP_STREAK_WEIGHT_REACH;
    EXPECT_EQ(T1[0], 0.0f);
    EXPECT_EQ(T1[1], 2.5f);
    EXPECT_EQ(T1[-4], -1.0f);
    EXPECT_EQ(T2[-4], 1.0f);
    EXPECT_EQ(g_CalcJob.tables[0], T1);
    EXPECT_EQ(g_CalcJob.tables[1], T2);
}

TEST(Polygonize, MissingMemoryLeavesTheDestination)
{
    const Picture src = picture(20, 10, 1);
    NoMemory none;
    const Picture out = polygonize(20, 10, src, record(Rows{}), MP_OUTOFMEMORY);
    // The fill value of runLook must survive, so the kernel may not write before it has its
    // memory.
    EXPECT_EQ(out, Picture(src.size(), 0xBEEF));
}

TEST(Polygonize, RowsBeyondTheirEndsStayInsideThePicture)
{
    const int W = 50, H = 20;
    const Picture src = picture(W, H, 4);
    const float nan = std::nanf("");
    const float values[] = {-1.0f, 2.0f, 1e30f, -1e30f, nan};
    // One row at a time goes beyond its ends while the others keep their defaults. The model is
    // not asked, because its casts to int are undefined for NaN and 1e30.
    for (int row = 0; row < 8; ++row)
        for (float v : values) {
            MP_Params p = record(Rows{});
            if (row == 7)
                p.p[7][2] = p.p[7][3] = p.p[7][4] = v;
            else
                p.p[row][0] = v;
            const Picture out = polygonize(W, H, src, p);
            EXPECT_GT(distinctColours(out), 0) << row << " " << v;
        }
    // Above their ends the rows act as their ends.
    Rows top;
    top.fine = 1.0f, top.outline = 1.0f, top.structure = 1.0f, top.dissolve = 1.0f, top.radius = 1.0f;
    Rows over = top;
    // Unlimited, a fineness of 3 would give 9 * 195 + 5 = 1760 cells instead of 200, so equal
    // pictures show that the rows are limited.
    over.fine = 3.0f, over.outline = 5.0f, over.structure = 2.0f, over.dissolve = 9.0f, over.radius = 4.0f;
    EXPECT_EQ(polygonize(W, H, src, record(over)), polygonize(W, H, src, record(top)));
}
