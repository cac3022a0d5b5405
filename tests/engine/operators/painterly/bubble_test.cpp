// Bubble raster: the rule written out for both variants, the worked numbers of the
// cell centres, uncovered pixels, overlaps, missing memory and rows beyond their ends.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include <cmath>

using namespace pttest;

namespace {

// One test record before it is packed into parameters. Opacity is a percentage, so 100 means full
// strength, and geometry only says whether a geometry mask is added.
struct Settings {
    float raster, sigma, lx, ly, mode, opacity;
    bool geometry;
};

// Starts from the base record and overwrites just what the effect reads: raster in row 0, sigma in
// row 1, light position in row 2, mode and opacity in row 3. The geometry row is 4, and bubbles()
// must pass the same number to the geometry calls.
MP_Params bubbleRecord(const Settings& s)
{
    MP_Params p = baseParams();
    p.p[0][0] = s.raster;
    p.p[1][0] = s.sigma;
    p.p[2][0] = s.lx;
    p.p[2][1] = s.ly;
    setCombo(p, 3, s.mode, s.opacity);
    if (s.geometry)
        setGeometry(p, 4);
    return p;
}

// Truncates instead of rounding, so 0.5 gives 32767. The exact comparisons depend on this.
uint16_t w16(float v) { return static_cast<uint16_t>(static_cast<int>(clamp01(v) * 65535.0f)); }

// The rule, cell by cell in row order, with its own height map.
Picture bubbles(int W, int H, const Picture& src, MP_Params p)
{
    // Must run before geometry_needed is read. The record was passed by value, so the caller's
    // copy stays as it was.
    MP_calcGeometryPrepare(W, H, 4, &p);
    const int mode = static_cast<int>(p.p[3][0]);
    const float opacity = p.p[3][1] * 0.01f;
    const bool geometry = p.geometry_needed != 0;
    // Any one of the three conditions selects the layered variant. An opacity of 100 times 0.01f
    // rounds to exactly 1.0f, so full opacity alone stays in the plain variant.
    const bool layered = mode > 0 || opacity < 1.0f || geometry;
    const float g = p.p[0][0] * std::fmin(static_cast<float>(W), static_cast<float>(H)) * 0.05f + 3.0f;
    // The cell size is a whole number while g keeps its fraction for the radius. For H = 37 and
    // raster 1, g = 4.85 and u = 4. The lower bound of 3 matters for negative rasters.
    const int u = std::max(3, static_cast<int>(g + 0.05f));
    const float sigma = p.p[1][0];
    const float Lx = p.p[2][0] - 0.5f, Ly = p.p[2][1] - 0.5f, Lz = 1.0f;
    // This is the squared length, with no root taken, so a slanted light also weakens the
    // highlight.
    const float L2 = Lx * Lx + Ly * Ly + Lz * Lz;
    Picture B(src.size(), 0);
    // Height of the highest bubble surface so far at each pixel; 0 means that no bubble has
    // claimed it.
    std::vector<float> M(static_cast<size_t>(W) * H, 0.0f);
    for (int y0 = 0; y0 < H; y0 += u)
        for (int x0 = 0; x0 < W; x0 += u) {
            // Cells at the right and bottom borders are cut, and the mean divides by their real
            // area. With W = 53 and u = 3 the last column of cells is 2 pixels wide.
            const int x1 = std::min(x0 + u, W), y1 = std::min(y0 + u, H);
            double sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += src[(static_cast<size_t>(y) * W + x) * 3 + c];
            const float k = (1.0f / 65535.0f) / static_cast<float>((x1 - x0) * (y1 - y0));
            float a[3];
            for (int c = 0; c < 3; ++c)
                a[c] = static_cast<float>(sum[c]) * k;
            // Brighter cells get larger bubbles: the radius runs from about g / 6 for black to
            // about 1.17 g for white, which overlaps the neighbours.
            const float rho = g * (a[0] + a[1] + a[2] + 0.5f) * 0.3333f;
            const float q = rho / g * 0.5f, iota = 1.0f / (rho + 0.001f);
            const int cx = (x0 + x1) >> 1, cy = (y0 + y1) >> 1;
            // The box is part of the rule, since it can cut the disk. With g = u = 3 a white cell
            // has rho near 3.5, yet the box reaches only 2 pixels either side of the centre.
            for (int y = std::max(0, y0 - static_cast<int>(u * q)); y < std::min(y0 + static_cast<int>(u * (q + 1)), H); ++y)
                for (int x = std::max(0, x0 - static_cast<int>(u * q)); x < std::min(x0 + static_cast<int>(u * (q + 1)), W);
                     ++x) {
                    const int dx = x - cx, dy = y - cy;
                    // Written as a negated comparison so that a NaN radius skips the pixel too.
                    if (!(static_cast<float>(dx * dx + dy * dy) < rho * rho))
                        continue;
                    const size_t i = static_cast<size_t>(y) * W + x;
                    const float h = 1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)) * iota;
                    // On equal heights the earlier cell in row order keeps the pixel, so the order
                    // of the cell loops affects the result.
                    if (!(h > M[i]))
                        continue;
                    float w = 1.0f;
                    if (layered && geometry) {
                        w = MP_calcGeometryMethodOpacity(x, y, W, H, 4, &p);
                        if (!(w > 0.0f)) {
                            // M stays unchanged here, so a pixel masked out completely still
                            // counts as uncovered and the last pass copies the source again.
                            std::copy(&src[3 * i], &src[3 * i] + 3, &B[3 * i]);
                            continue;
                        }
                    }
                    M[i] = h;
                    const float r = std::sqrt(h);
                    const float nx = static_cast<float>(dx) / u, ny = static_cast<float>(dy) / u;
                    float c = (Lx * nx + Ly * ny + Lz * r) / (std::sqrt(nx * nx + ny * ny + r * r) * L2);
                    // Four squarings raise c to the 16th power, which narrows the highlight: 0.8
                    // drops to about 0.028.
                    for (int s = 0; s < 4; ++s)
                        c = c * c;
                    const float light = c + r;
                    float e[3];
                    for (int ch = 0; ch < 3; ++ch)
                        e[ch] = light * (sigma * src[3 * i + ch] / 65535.0f + (1.0f - sigma) * a[ch]);
                    if (!layered) {
                        for (int ch = 0; ch < 3; ++ch)
                            B[3 * i + ch] = w16(std::fmin(1.0f, e[ch]));
                    } else {
                        // Blending starts from the source, not from B, so a higher bubble replaces
                        // a lower one instead of being layered over it.
                        const MP_RGBf c0{unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
                        MP_RGBf o = MP_calcLayerMethodOpacity(c0, {e[0], e[1], e[2]}, mode, opacity);
                        if (w < 1.0f)
                            o = {w * o.r + (1 - w) * c0.r, w * o.g + (1 - w) * c0.g, w * o.b + (1 - w) * c0.b};
                        B[3 * i] = w16(o.r), B[3 * i + 1] = w16(o.g), B[3 * i + 2] = w16(o.b);
                    }
                }
        }
    // Only the layered variant visits the gaps, treating them as a black bubble colour; the plain
    // variant leaves the zeros B started with.
    if (layered)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const size_t i = static_cast<size_t>(y) * W + x;
                if (M[i] != 0.0f)
                    continue;
                const float w = geometry ? MP_calcGeometryMethodOpacity(x, y, W, H, 4, &p) : 1.0f;
                if (!(w > 0.0f)) {
                    std::copy(&src[3 * i], &src[3 * i] + 3, &B[3 * i]);
                    continue;
                }
                const MP_RGBf c0{unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
                MP_RGBf o = MP_calcLayerMethodOpacity(c0, {0, 0, 0}, mode, opacity);
                o = {w * o.r + (1 - w) * c0.r, w * o.g + (1 - w) * c0.g, w * o.b + (1 - w) * c0.b};
                B[3 * i] = w16(o.r), B[3 * i + 1] = w16(o.g), B[3 * i + 2] = w16(o.b);
            }
    return B;
}

} // namespace

TEST(Bubble, EqualsTheRuleForEveryRowAndVariant)
{
    const int W = 53, H = 37;
    const Picture src = picture(W, H, 40);
    const Settings cases[] = {
        {0.25f, 0.5f, 0.65f, 0.35f, 0, 100, false}, // catalogue defaults
        {0.0f, 0.5f, 0.5f, 0.5f, 0, 100, false},    // smallest raster, light at the centre
        {1.0f, 0.0f, 0.9f, 0.1f, 0, 100, false},    // largest raster, mean colour only
        {0.6f, 1.0f, 0.2f, 0.8f, 0, 100, false},    // the picture under the bubble
        {0.25f, 0.5f, 0.65f, 0.35f, 0, 60, false},  // layer variant by opacity
        {0.4f, 0.3f, 0.65f, 0.35f, 4, 100, false},  // by method
        {0.25f, 0.7f, 0.3f, 0.6f, 0, 100, true},    // by geometry
        {0.15f, 0.5f, 0.65f, 0.35f, 9, 80, true},
    };
    for (const Settings& s : cases) {
        const MP_Params p = bubbleRecord(s);
        const Picture out = runLook("MP_calcPixelBubble", W, H, src, p);
        EXPECT_EQ(out, bubbles(W, H, src, p)) << s.raster << " " << s.sigma << " " << s.mode << " " << s.opacity;
        // Bubbles reach into neighbouring cells, so an in-place run matches only if pixels already
        // written are not read back as source.
        Picture inplace = src;
        MP_Params q = p;
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelBubble", W, H, inplace.data(), inplace.data(), 6, 6, &q, -1, 0, 1),
                  MP_SUCCESS);
        EXPECT_EQ(inplace, out);
    }
}

TEST(Bubble, CellCentresCarryTheMeanColourTimesTheLight)
{
    // Structure 0: the bubble is its cell's mean colour; the centre has surface height 1,
    // which no neighbour's bubble can exceed, so it keeps its own colour. Light at the
    // centre: c = 1, light 2; light at (1, 0.5): L = (0.5, 0, 1), c = 1 / 1.25, light 1 + 0.8^16.
    const int W = 30, H = 21;
    const Picture src = picture(W, H, 41);
    // The third number is the light expected at the centre, not a coordinate.
    for (auto light : {std::array<float, 3>{0.5f, 0.5f, 2.0f}, {1.0f, 0.5f, 1.0f + std::pow(0.8f, 16.0f)}}) {
        const Picture out = runLook("MP_calcPixelBubble", W, H, src, bubbleRecord({0.0f, 0.0f, light[0], light[1], 0, 100, false}));
        const int u = 3; // the smallest raster: 3 x 3 cells
        for (int y0 = 0; y0 < H; y0 += u)
            for (int x0 = 0; x0 < W; x0 += u) {
                const int cx = (2 * x0 + u) >> 1, cy = (2 * y0 + u) >> 1;
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int y = y0; y < y0 + u; ++y)
                        for (int x = x0; x < x0 + u; ++x)
                            sum += src[(static_cast<size_t>(y) * W + x) * 3 + c];
                    const float a = static_cast<float>(sum) * ((1.0f / 65535.0f) / 9.0f);
                    const int want = static_cast<int>(std::fmin(1.0f, light[2] * a) * 65535.0f);
                    EXPECT_NEAR(out[(static_cast<size_t>(cy) * W + cx) * 3 + c], want, 1) << x0 << "," << y0;
                }
            }
    }
}

TEST(Bubble, DarkCellsLeaveBlackGapsAndLayersCoverThemWithBlack)
{
    const int W = 40, H = 40;
    const Picture dark = flat(W, H, 2000, 3000, 2500);
    const MP_Params plainRun = bubbleRecord({0.2f, 0.5f, 0.5f, 0.5f, 0, 100, false});
    const Picture out = runLook("MP_calcPixelBubble", W, H, dark, plainRun);
    // g = 0.2 * 40 * 0.05 + 3 = 3.4, u = 3; a dark cell's radius is about g / 6 + ..., so the
    // cell corners are not reached.
    EXPECT_EQ(out[0], 0);
    // The channel means add up to 0.114, so rho = 3.4 * 0.614 * 0.3333, about 0.70. That is below
    // 1, and each bubble covers just its centre pixel, such as (1, 1).
    EXPECT_EQ(out[(static_cast<size_t>(2) * W + 2) * 3 + 1], 0);
    EXPECT_GT(out[(static_cast<size_t>(1) * W + 1) * 3 + 1], 0);
    // Layer variant at opacity 50: the gaps get half of black over the source.
    const Picture half = runLook("MP_calcPixelBubble", W, H, dark, bubbleRecord({0.2f, 0.5f, 0.5f, 0.5f, 0, 50, false}));
    EXPECT_EQ(half[0], w16(0.5f * unit(2000)));
}

TEST(Bubble, MissingMemoryAndRowsBeyondTheirEnds)
{
    const int W = 23, H = 17;
    const Picture src = picture(W, H, 42);
    {
        NoMemory none;
        // The fill value shows whether a failed call wrote anything to the output.
        Picture out(src.size(), 0xBEEF);
        MP_Params p = bubbleRecord({0.25f, 0.5f, 0.65f, 0.35f, 0, 100, false});
        EXPECT_EQ(MP_calcKernelCPU("MP_calcPixelBubble", W, H, src.data(), out.data(), 6, 6, &p, -1, 0, 1),
                  MP_OUTOFMEMORY);
        EXPECT_EQ(out, Picture(src.size(), 0xBEEF));
    }
    const float nan = std::nanf("");
    const Settings extremes[] = {{-1.0f, -1.0f, -5.0f, 9.0f, 0, 100, false}, {5.0f, 3.0f, 0.5f, 0.5f, 0, 100, false},
                                 {nan, nan, nan, nan, 0, 100, false},        {1e30f, 1e30f, 1e30f, -1e30f, 3, 50, true}};
    // Only completion and size are checked. The reference is not run on these records, because
    // converting NaN or 1e30 to int is undefined in C++.
    for (const Settings& s : extremes) {
        const Picture out = runLook("MP_calcPixelBubble", W, H, src, bubbleRecord(s));
        EXPECT_EQ(out.size(), src.size());
    }
}
