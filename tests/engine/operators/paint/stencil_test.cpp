// The stencil clone engine: disk marks and soft copies against the rules computed
// here pixel by pixel, the source search on pictures whose best source is known, its
// refusals, and the edge sketch.
#include "engine/operators/paint/mp_stencil.h"

#include "../operators_fixture.h"

#include "engine/core/mp_engine.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<RGB48> noisePicture(int w, int h, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> d(0, 65535);
    std::vector<RGB48> p(static_cast<size_t>(w) * h);
    for (RGB48& px : p)
        px = {uint16_t(d(gen)), uint16_t(d(gen)), uint16_t(d(gen))};
    return p;
}

// The soft copy written out plainly: weight 1 - (d^2/r^2)^3 in 12 bits.
void referenceCopy(float tx, float ty, float radius, float sx, float sy, int w, int h, std::vector<RGB48>& dst,
                   const std::vector<RGB48>& src)
{
    float rp = radius * float(std::min(w, h));
    const int e = int(rp);
    if (rp <= 0.0f)
        rp = 0.001f;
    const int cx = int(float(w) * tx), cy = int(float(h) * ty), qx = int(float(w) * sx), qy = int(float(h) * sy);
    for (int dy = -e; dy <= e; ++dy)
        for (int dx = -e; dx <= e; ++dx) {
            const int x = cx + dx, y = cy + dy, u = qx + dx, v = qy + dy;
            if (x < 0 || y < 0 || x >= w || y >= h || u < 0 || v < 0 || u >= w || v >= h)
                continue;
            const float d2 = float(dx * dx + dy * dy);
            if (!(d2 < rp * rp))
                continue;
            const float q = d2 * ((1.0f / rp) * (1.0f / rp));
            const int wgt = int(4096.0f * (1.0f - q * q * q));
            RGB48& o = dst[size_t(y) * w + x];
            const RGB48& s = src[size_t(v) * w + u];
            o.r = uint16_t((wgt * s.r + (4096 - wgt) * o.r) >> 12);
            o.g = uint16_t((wgt * s.g + (4096 - wgt) * o.g) >> 12);
            o.b = uint16_t((wgt * s.b + (4096 - wgt) * o.b) >> 12);
        }
}

bool samePixels(const std::vector<RGB48>& a, const std::vector<RGB48>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const RGB48& x, const RGB48& y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
}

} // namespace

TEST(Stencil, MarkDiskIsStrictlyInsideTheRadius)
{
    // Radius 0.2 of a 10 x 10 mask is 2 pixels: dx^2 < 4 - dy^2 leaves a plus of 5
    // pixels around (5, 5) and nothing on the rim.
    std::vector<uint8_t> mask(100, 0);
    EXPECT_EQ(MP_StencilMarkDisk(0.5f, 0.5f, 0.2f, 10, 10, mask.data()), MP_SUCCESS);
    std::vector<uint8_t> expected(100, 0);
    for (auto [x, y] : {std::pair{5, 5}, {4, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 4}, {6, 4}, {4, 6}, {6, 6}})
        expected[size_t(y) * 10 + x] = 1;
    EXPECT_EQ(mask, expected);
    // A disk at the corner is cut by the mask, and a radius of 0 marks the centre alone.
    std::fill(mask.begin(), mask.end(), 0);
    MP_StencilMarkDisk(0.0f, 0.0f, 0.0f, 10, 10, mask.data());
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 1);
    EXPECT_EQ(mask[0], 1);
    EXPECT_EQ(MP_StencilMarkDisk(0.5f, 0.5f, 0.1f, 10, 10, nullptr), MP_ZEROPOINTER);
}

TEST(Stencil, CopyDiskBlendsWithTheTwelveBitWeight)
{
    struct Case {
        float tx, ty, radius, sx, sy;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.1f, 0.2f, 0.3f},   // inside
        {0.02f, 0.97f, 0.15f, 0.6f, 0.4f}, // target disk cut by the corner
        {0.5f, 0.5f, 0.12f, 0.01f, 0.5f},  // source disk cut by the left border
        {0.3f, 0.3f, 0.0f, 0.7f, 0.7f},    // radius 0: one pixel at full weight
    };
    const int w = 61, h = 47;
    const std::vector<RGB48> src = noisePicture(w, h, 7);
    for (const Case& c : cases) {
        std::vector<RGB48> got = noisePicture(w, h, 9), want = got;
        EXPECT_EQ(MP_StencilCopyDisk(c.tx, c.ty, c.radius, c.sx, c.sy, w, h, got.data(), src.data()), MP_SUCCESS);
        referenceCopy(c.tx, c.ty, c.radius, c.sx, c.sy, w, h, want, src);
        EXPECT_TRUE(samePixels(got, want)) << c.tx << "," << c.ty << " r " << c.radius;
    }
    // Radius 0: exactly the target pixel changes, to the source pixel.
    std::vector<RGB48> dst = noisePicture(w, h, 9);
    const std::vector<RGB48> before = dst;
    MP_StencilCopyDisk(0.3f, 0.3f, 0.0f, 0.7f, 0.7f, w, h, dst.data(), src.data());
    int changed = 0;
    for (size_t i = 0; i < dst.size(); ++i)
        changed += dst[i].r != before[i].r || dst[i].g != before[i].g || dst[i].b != before[i].b;
    const RGB48 s = src[size_t(int(47 * 0.7f)) * w + int(61 * 0.7f)];
    const RGB48 d = dst[size_t(int(47 * 0.3f)) * w + int(61 * 0.3f)];
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(d.r, s.r);
    EXPECT_EQ(d.g, s.g);
    EXPECT_EQ(d.b, s.b);
}

TEST(Stencil, PaintSkipsStrokesOutsideThePictureAndReadsWhatItPaintedInPlace)
{
    const int w = 80, h = 60;
    // Stroke 0 paints (0.5, 0.5) from (0.2, 0.5); stroke 1 takes its source right
    // there and paints (0.8, 0.5); stroke 2 lies outside and is skipped.
    MP_StencilStrokes s;
    s.count = 3;
    const float tx[] = {0.5f, 0.8f, 1.2f}, ty[] = {0.5f, 0.5f, 0.5f};
    const float sx[] = {0.2f, 0.5f, 0.1f}, sy[] = {0.5f, 0.5f, 0.1f}, r[] = {0.1f, 0.1f, 0.1f};
    std::copy(tx, tx + 3, s.targetX);
    std::copy(ty, ty + 3, s.targetY);
    std::copy(sx, sx + 3, s.sourceX);
    std::copy(sy, sy + 3, s.sourceY);
    std::copy(r, r + 3, s.radius);

    const std::vector<RGB48> original = noisePicture(w, h, 3);
    // In place (the chain's call): stroke 1 copies the freshly painted disk.
    std::vector<RGB48> inPlace = original, want = original;
    MP_StencilPaint(s.count, s.targetX, s.targetY, s.radius, s.sourceX, s.sourceY, w, h, inPlace.data(),
                    inPlace.data());
    referenceCopy(tx[0], ty[0], r[0], sx[0], sy[0], w, h, want, want);
    referenceCopy(tx[1], ty[1], r[1], sx[1], sy[1], w, h, want, want);
    EXPECT_TRUE(samePixels(inPlace, want));
    // From the unpainted picture (the painter's preview): stroke 1 copies the original.
    std::vector<RGB48> preview = original;
    want = original;
    MP_StencilPaint(s.count, s.targetX, s.targetY, s.radius, s.sourceX, s.sourceY, w, h, preview.data(),
                    original.data());
    referenceCopy(tx[0], ty[0], r[0], sx[0], sy[0], w, h, want, original);
    referenceCopy(tx[1], ty[1], r[1], sx[1], sy[1], w, h, want, original);
    EXPECT_TRUE(samePixels(preview, want));
    EXPECT_FALSE(samePixels(preview, inPlace));
    // A missing column paints nothing.
    std::vector<RGB48> untouched = original;
    MP_StencilPaint(s.count, s.targetX, nullptr, s.radius, s.sourceX, s.sourceY, w, h, untouched.data(),
                    original.data());
    EXPECT_TRUE(samePixels(untouched, original));
}

TEST(Stencil, SearchFindsTheCopiedSurroundings)
{
    // A noise picture with the surroundings of the target copied to one other place:
    // the ring there matches exactly, so the search returns that centre with error 0.
    const int w = 120, h = 90;
    std::vector<RGB48> pic = noisePicture(w, h, 11);
    const int cx = 30, cy = 40, qx = 85, qy = 55, reach = 8;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            pic[size_t(qy + dy) * w + qx + dx] = pic[size_t(cy + dy) * w + cx + dx];
    const float tx = float(cx) / float(w) + 0.001f, ty = float(cy) / float(h) + 0.001f;
    const float radius = 5.0f / float(h);
    float ox = -9.0f, oy = -9.0f;
    ASSERT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, &tx, &ty, &radius, w, h, pic.data(), &ox, &oy), MP_SUCCESS);
    EXPECT_EQ(int(std::lround(ox * float(w))), qx);
    EXPECT_EQ(int(std::lround(oy * float(h))), qy);

    // A reduced search resamples the picture, which pixel noise does not survive: on a
    // smooth picture it finds the place within the reduction's rounding.
    std::vector<RGB48> smooth(pic.size());
    const std::vector<RGB48> noise = noisePicture(w, h, 13);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sr = 0, sg = 0, sb = 0, n = 0;
            for (int v = std::max(0, y - 4); v <= std::min(h - 1, y + 4); ++v)
                for (int u = std::max(0, x - 4); u <= std::min(w - 1, x + 4); ++u, ++n) {
                    const RGB48& p = noise[size_t(v) * w + u];
                    sr += p.r, sg += p.g, sb += p.b;
                }
            smooth[size_t(y) * w + x] = {uint16_t(sr / n), uint16_t(sg / n), uint16_t(sb / n)};
        }
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx)
            smooth[size_t(qy + dy) * w + qx + dx] = smooth[size_t(cy + dy) * w + cx + dx];
    ASSERT_EQ(MP_StencilFindBestMatch(0.8f, 1, 0, &tx, &ty, &radius, w, h, smooth.data(), &ox, &oy), MP_SUCCESS);
    EXPECT_NEAR(ox * float(w), float(qx), 2.5f);
    EXPECT_NEAR(oy * float(h), float(qy), 2.5f);
}

TEST(Stencil, SearchTiesGoToTheFirstCandidateOfTheLowestTask)
{
    // On a flat picture every candidate matches exactly: the result is the first
    // free column of task 0 (columns 0, n, 2n, ...) in the first row a disk fits in.
    const int w = 64, h = 48;
    std::vector<RGB48> flat(size_t(w) * h, RGB48{20000, 30000, 40000});
    const float tx = 0.75f, ty = 0.5f, radius = 0.1f;
    float ox = 0.0f, oy = 0.0f;
    ASSERT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, &tx, &ty, &radius, w, h, flat.data(), &ox, &oy), MP_SUCCESS);
    const int n = std::clamp(MP_UI_GetIdealThreadCount(), 1, 32);
    const int F = int(float(std::min(w, h)) * radius);
    int x = 0;
    while (x < F)
        x += n;
    EXPECT_EQ(int(std::lround(ox * float(w))), x);
    EXPECT_EQ(int(std::lround(oy * float(h))), F);
}

TEST(Stencil, SearchRefusals)
{
    const int w = 40, h = 30;
    std::vector<RGB48> pic = noisePicture(w, h, 5);
    float tx = 1.2f, ty = 0.5f, radius = 0.05f;
    float ox = 7.0f, oy = 7.0f;
    // A target outside the picture.
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, &tx, &ty, &radius, w, h, pic.data(), &ox, &oy), MP_NOINFORMATION);
    EXPECT_EQ(ox, -1.0f);
    EXPECT_EQ(oy, -1.0f);
    // A missing column leaves the outputs alone.
    ox = oy = 7.0f;
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, nullptr, &ty, &radius, w, h, pic.data(), &ox, &oy), MP_ZEROPOINTER);
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, &tx, &ty, &radius, w, h, nullptr, &ox, &oy), MP_ZEROPOINTER);
    EXPECT_EQ(ox, 7.0f);
    // A disk larger than the picture fits nowhere.
    tx = 0.5f;
    radius = 0.6f;
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 1, 0, &tx, &ty, &radius, w, h, pic.data(), &ox, &oy), MP_NOINFORMATION);
    EXPECT_LT(ox, 0.0f);
    // Exclusion disks that cover every place a disk would fit.
    radius = 0.2f;
    const float xs[] = {0.5f, 0.2f, 0.8f}, ys[] = {0.5f, 0.5f, 0.5f}, rs[] = {0.2f, 0.3f, 0.3f};
    EXPECT_EQ(MP_StencilFindBestMatch(1.0f, 3, 0, xs, ys, rs, w, h, pic.data(), &ox, &oy), MP_NOINFORMATION);
}

TEST(Stencil, SketchBrightensEdgesAndStretchesToFullRange)
{
    const int w = 64, h = 40;
    // A flat picture has no edges: every edge value is 0 and the stretch leaves black.
    std::vector<RGB48> flat(size_t(w) * h, RGB48{30000, 30000, 30000});
    MP_StencilCalcSketch(0.5f, w, h, flat.data(), flat.data());
    for (const RGB48& p : flat)
        ASSERT_EQ(p.r | p.g | p.b, 0);

    // A vertical step: bright along the step, black far from it, full range.
    std::vector<RGB48> step(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            step[size_t(y) * w + x] = x < w / 2 ? RGB48{8000, 8000, 8000} : RGB48{56000, 56000, 56000};
    MP_StencilCalcSketch(1.0f, w, h, step.data(), step.data());
    const RGB48* row = &step[size_t(h / 2) * w];
    EXPECT_EQ(row[2].r, 0);
    const int brightest = int(std::max_element(row, row + w, [](const RGB48& a, const RGB48& b) { return a.r < b.r; }) - row);
    EXPECT_LE(std::abs(brightest - w / 2), 3);
    EXPECT_EQ(row[brightest].r, row[brightest].g);
    EXPECT_EQ(row[brightest].g, row[brightest].b);
    uint16_t hi = 0;
    for (const RGB48& p : step)
        hi = std::max(hi, p.r);
    EXPECT_EQ(hi, 65535);
}
