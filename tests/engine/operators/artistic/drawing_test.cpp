// Drawing looks against straightforward computations of their rules: the comic
// outlines (every second row and column of the outline window), the pencils
// (every sample, from the integer luminance plane), in and out of panorama mode.

#include "tests/engine/operators/artistic/artistic_test_util.h"

namespace {

using namespace arttest;
using optest::baseParams;
using optest::Picture;

// Recomputes the drawing looks pixel by pixel and compares them with the kernels' output. A Window
// carries two radii: r limits the rows visited, and outline is the radius from which the half
// width of each row is derived; they part when the unit multiplier or a lower bound acts on r
// alone. A reference first fills the width table of its own copy of the record, then averages
// powered luminance differences over the window and turns the mean into lines. The layer tests
// blend such a reference over the source themselves.
struct Window {
    int r, outline;
};

// The table is centred on index 500 and must have been filled by MP_calcKernelWidths first. Rows
// beyond the outline get 0, which still leaves the centre column: with outline 0, row -1
// contributes one sample.
int halfWidth(const MP_Params& p, int dy, int outline)
{
    return std::abs(dy) > outline ? 0 : p.lx[500 + dy];
}

// The weights become 14-bit integers by truncation, so the result lies slightly below the float
// luminance. Weights 0.299, 0.587 and 0.114 give 4898 + 9617 + 1867 = 16382, and white comes out
// as 65527 instead of 65535.
int fixedLum(const MP_Params& p, const uint16_t* s)
{
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    return (s[0] * wr + s[1] * wg + s[2] * wb) >> 14;
}

// The comic look of the rules, with layer mode 0, full opacity, no geometry.
Picture comicReference(const Picture& src, int w, int h, MP_Params p, Window win, bool panorama)
{
    MP_calcKernelWidths(win.outline, &p);
    // A width of 0.6 gives 1 - 0.868 + 0.001 = 0.133. So small an exponent lifts faint differences
    // strongly: one step of 65535 already counts as about 0.23.
    const float e = 1.0f - (p.p[1][0] * 0.08f + 0.82f) + 0.001f;
    const float k = p.p[2][0] * 2.0f + 1.0f;
    // Steps of 0.7 give 0.0941 and steps of 1 give 0.005. The added 0.005 keeps the divisor of the
    // later fmod above zero.
    const float q = (0.3f - p.p[3][0] * 0.3f) * 0.99f + 0.005f;
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = px(src, w, x, y);
            // The centre uses the float luminance and its neighbours the integer one, so even a
            // flat picture shows a difference of a few steps.
            const float l0 = c.r * p.lumr + c.g * p.lumg + c.b * p.lumb;
            const int L = static_cast<int>(l0 * 65535.0f);
            float S = 0;
            int n = 0;
            float t[3] = {0, 0, 0};
            // Stepping by two from the clipped start makes the start decide which rows count. With
            // r = 1, an inner pixel reads rows -1 and +1 but not its own, while a pixel in the top
            // row reads only its own.
            for (int dy = std::max(-win.r, -y); dy <= std::min(win.r, h - 1 - y); dy += 2) {
                const int hw = halfWidth(p, dy, win.outline);
                // Panorama mode lets columns run past the side edges; rows are cut at the top and
                // bottom in both modes.
                const int x1 = panorama ? -hw : std::max(-hw, -x), x2 = panorama ? hw : std::min(hw, w - 1 - x);
                // Each row is summed in integers and turned into float once. Adding sample by
                // sample in float would round differently, and the comparison allows no tolerance.
                long sums[3] = {0, 0, 0};
                for (int dx = x1; dx <= x2; dx += 2) {
                    // The second modulo handles negative columns: x = 0, dx = -5 and w = 29 give
                    // -5, then 24.
                    const int xx = ((x + dx) % w + w) % w;
                    const uint16_t* s = optest::at(src, w, xx, y + dy);
                    S += std::pow(static_cast<float>(std::abs(L - fixedLum(p, s))) / 65535.0f, e);
                    ++n;
                    for (int c3 = 0; c3 < 3; ++c3)
                        sums[c3] += s[c3];
                }
                for (int c3 = 0; c3 < 3; ++c3)
                    t[c3] += static_cast<float>(sums[c3]);
            }
            // n is at least 1, because the clipped ranges always contain one row and one column.
            const float J = S / n;
            MP_RGBf a{t[0] / n / 65535.0f, t[1] / n / 65535.0f, t[2] / n / 65535.0f};
            // Folds the scaled luminance into a triangle wave between 0 and 1. With k = 1.6, a
            // luminance of 0.8 gives 1.28 and folds back to 0.72.
            float P = std::fmod(l0 * k, 2.0f);
            if (P > 1.0f)
                P = 2.0f - P;
            if (P > 0.0f && l0 > 0.0f) {
                // Whatever length the normalising leaves, the division by the largest channel
                // below brings that channel to P and keeps the ratios.
                MP_normalize3(&a.r, &a.g, &a.b);
                const float m = std::max(std::max(a.r, a.g), a.b);
                if (m > 0.0f)
                    a = {a.r * P / m, a.g * P / m, a.b * P / m};
            }
            // Means up to 0.5 draw no line. Above that the fourth root makes lines come in
            // quickly: J = 0.75 gives E = 0.5, then about 0.84, and K is only about 0.025, so the
            // line colour takes over almost fully.
            float E = (J - 0.5f) * 2.0f;
            E = E >= 0.0f ? std::sqrt(std::sqrt(E)) : 0.0f;
            const float K = (1.0f - E) * (1.0f - E);
            const float lc[3] = {p.p[4][2], p.p[4][3], p.p[4][4]};
            const float av[3] = {a.r, a.g, a.b};
            // Rounds the luminance down to a multiple of q, as a factor: with q = 0.0941, 0.5
            // falls to 0.4705 and f is 0.941. A luminance below q gives 0, which blackens the line
            // colour as well.
            const float f = (l0 - std::fmod(l0, q)) / (l0 <= 0.0f ? 0.001f : l0);
            float ef[3];
            for (int c3 = 0; c3 < 3; ++c3)
                ef[c3] = (lc[c3] * (1.0f - K) + std::log(av[c3] + 1.0f) / std::log(2.0f) * K) * f;
            put(out, w, x, y, {ef[0], ef[1], ef[2]});
        }
    return out;
}

// Grey and colour pencil share all steps but the last mix. Unlike the comic reference, this one
// visits each row and column of the window, without a step of two.
template <bool Colour>
Picture pencilReference(const Picture& src, int w, int h, MP_Params p, Window win, bool panorama)
{
    MP_calcKernelWidths(win.outline, &p);
    const float e = 1.0f - (p.p[0][0] * 0.16f + 0.74f) + 0.001f;
    // Hardness 0 gives an exponent of 0.9 and hardness 1 gives 0.4.
    const float g = (1.0f - p.p[1][0]) * 0.5f + 0.4f;
    const std::vector<float> mask = curveTable(p, 2);
    // The luminance plane is computed once up front, since each sample is read again by all the
    // windows that cover it.
    std::vector<int> plane(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            plane[static_cast<size_t>(y) * w + x] = fixedLum(p, optest::at(src, w, x, y));
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = px(src, w, x, y);
            const float l0 = c.r * p.lumr + c.g * p.lumg + c.b * p.lumb;
            const int L = static_cast<int>(l0 * 65535.0f);
            float S = 0;
            int n = 0;
            for (int dy = std::max(-win.r, -y); dy <= std::min(win.r, h - 1 - y); ++dy) {
                const int hw = halfWidth(p, dy, win.outline);
                const int x1 = panorama ? -hw : std::max(-hw, -x), x2 = panorama ? hw : std::min(hw, w - 1 - x);
                for (int dx = x1; dx <= x2; ++dx) {
                    const int xx = ((x + dx) % w + w) % w;
                    S += std::pow(static_cast<float>(std::abs(L - plane[static_cast<size_t>(y + dy) * w + xx])) /
                                      65535.0f,
                                  e);
                }
                n += x2 - x1 + 1;
            }
            // Stretches means from 0.4 to 1 over roughly 0 to 1. Anything lower turns negative and
            // leaves the paper white.
            const float D = (S / n - 0.4f) * 1.66666f;
            // The value is cut to 16-bit steps before the power. Leaving that out would shift
            // results that are compared exactly.
            const float s = D < 0.0f ? 0.0f : std::pow(static_cast<float>(static_cast<int>(D * 65535.0f)) / 65535.0f, g);
            const float v = mask[L];
            const float cc[3] = {c.r, c.g, c.b};
            float ef[3];
            for (int k = 0; k < 3; ++k) {
                // With s = 0.25 and a channel of 0.4, grey gives 0.75 and colour 0.75 + 0.1 =
                // 0.85. The mask then blends with the source: v = 0.6 makes 0.16 + 0.51 = 0.67 of
                // the colour value.
                const float t = Colour ? (1.0f - s) + cc[k] * s : 1.0f - s;
                ef[k] = cc[k] * (1.0f - v) + t * v;
            }
            put(out, w, x, y, {ef[0], ef[1], ef[2]});
        }
    return out;
}

// A picture with hard edges: a bright square and a dark stripe on noise.
Picture edgePicture(int w, int h, uint32_t seed)
{
    Picture pic = optest::randomPicture(w, h, seed, 20000, 30000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* d = pic.data() + (static_cast<size_t>(y) * w + x) * 3;
            if (x > w / 3 && x < 2 * w / 3 && y > h / 4 && y < 3 * h / 4) {
                d[0] = 60000;
                d[1] = 52000;
                d[2] = 30000;
            }
            // Column 0 keeps its noise, so a window at the left edge has the black line on its
            // right side only.
            if (x == 1 || x == 2) {
                d[0] = d[1] = d[2] = 0; // a black line at the left edge
            }
        }
    return pic;
}

MP_Params comicParams(float radius, float width, float solar, float steps)
{
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = width;
    p.p[2][0] = solar;
    p.p[3][0] = steps;
    // The three channels of the line colour differ, so a swapped channel shows up in the
    // comparison.
    p.p[4][2] = 0.1f;
    p.p[4][3] = 0.05f;
    p.p[4][4] = 0.3f;
    p.p[5][1] = 100.0f;
    return p;
}

TEST(ComicPaint, MatchesTheRulesForRadiiAndPanorama)
{
    const int w = 29, h = 21;
    const Picture src = edgePicture(w, h, 5);
    struct Case {
        float radius;
        float psf, ukm;
        bool panorama;
    } cases[] = {
        {0.02f, 1.0f, 1.0f, false}, // r = 1: rows -1 and +1 only
        {0.06f, 1.0f, 1.0f, false}, // r = 3
        {0.1f, 1.0f, 1.0f, true},   // r = 5, columns wrap
        {0.1f, 1.0f, 0.5f, false},  // rows cut at 2, outline of 5
        {0.0f, 1.0f, 1.0f, false},  // R = 0: r = 1 with single-column rows beyond R
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        MP_Params p = comicParams(c.radius, 0.6f, 0.3f, 0.7f);
        p.previewscalingfactor = c.psf;
        p.unit_kernel_multiplier = c.ukm;
        // The unit multiplier shrinks r but not R: radius 0.1 with multiplier 0.5 gives r = 2 and
        // R = 5. Only r has a lower bound, hence r = 1 beside R = 0 in the last case.
        const int r = std::max(1, static_cast<int>(c.radius * 50.0f * c.psf * c.ukm));
        const int R = static_cast<int>(c.radius * 50.0f * c.psf);
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        const Picture got = runWith("MP_calcPixelComicPaint", w, h, src, p, R);
        // The mode is a global, so it is switched off before the comparison and cannot reach later
        // tests. The reference gets it as an argument instead.
        MP_UI_SetPanoramaMode(0);
        expectSame(got, comicReference(src, w, h, p, {r, R}, c.panorama), w);
    }
}

TEST(ComicPaint, BlackGoesBlackAndAFlatPictureDrawsNoLine)
{
    // Flat white: J stays below 0.5, so K = 1 and the effect is log2(mean + 1) posterised.
    const int w = 9, h = 7;
    MP_Params p = comicParams(0.04f, 0.5f, 0.0f, 1.0f);
    // Equal weights truncate to 5461 each, so white reads about 4 steps lower in the integer
    // luminance. With the exponent 0.141 that makes J about 0.25, well below the 0.5 at which
    // lines begin.
    p.lumr = p.lumg = p.lumb = 1.0f / 3.0f;
    const Picture white = optest::flatPicture(w, h, 65535, 65535, 65535);
    const Picture got = runWith("MP_calcPixelComicPaint", w, h, white, p, 2);
    expectSame(got, comicReference(white, w, h, p, {2, 2}, false), w);
    // No line colour anywhere: every pixel is equal.
    for (size_t i = 3; i < got.size(); ++i)
        EXPECT_EQ(got[i], got[i % 3]);
    EXPECT_GT(got[0], 60000);

    Picture black = optest::flatPicture(w, h, 30000, 30000, 30000);
    // The picture is mid grey, and only the pixel at column 4, row 3 is black. Its neighbours
    // differ strongly, yet it must stay black because the posterising factor is 0 there and scales
    // the line colour too.
    uint16_t* centre = black.data() + (3 * w + 4) * 3;
    centre[0] = centre[1] = centre[2] = 0;
    const Picture out = runWith("MP_calcPixelComicPaint", w, h, black, comicParams(0.04f, 0.5f, 0.3f, 0.5f), 2);
    EXPECT_EQ(out[(3 * w + 4) * 3], 0);
    EXPECT_EQ(out[(3 * w + 4) * 3 + 1], 0);
    EXPECT_EQ(out[(3 * w + 4) * 3 + 2], 0);
}

TEST(ComicPaint, LayerModeAndGeometryBlendOverTheSource)
{
    const int w = 31, h = 23;
    const Picture src = edgePicture(w, h, 8);
    MP_Params p = comicParams(0.06f, 0.4f, 0.5f, 0.5f);
    // The reference reads neither the layer row nor the geometry, so it gives the bare effect that
    // is blended below.
    const Picture plain = comicReference(src, w, h, p, {3, 3}, false);
    p.p[5][0] = 9.0f; // screen
    p.p[5][1] = 70.0f;
    optest::setGeometry(p, 6);
    const std::vector<float> g = optest::geometryWeights(p, 6, w, h);
    Picture want(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wt = g[static_cast<size_t>(y) * w + x];
            const MP_RGBf s = px(src, w, x, y);
            // Where the weight is 0 the source must come through unchanged; elsewhere the opacity
            // of 70 enters as 0.7.
            put(want, w, x, y, wt > 0.0f ? optest::layered(s, px(plain, w, x, y), 9, 0.7f, wt) : s);
        }
    // The plain effect passed through 16 bits in the reference: one step.
    expectSame(runWith("MP_calcPixelComicPaint", w, h, src, p, 3), want, w, 1);
}

MP_Params pencilParams(float width, float hardness)
{
    MP_Params p = baseParams();
    p.p[0][0] = width;
    p.p[1][0] = hardness;
    // The curve rises and then falls, so a mask looked up at the wrong luminance changes the
    // result.
    optest::setCurve(p, 2, {0.2f, 0.6f, 1.0f, 1.0f, 0.9f, 0.7f});
    p.p[3][1] = 100.0f;
    return p;
}

TEST(PencilPaint, BothPencilsMatchTheRulesInAndOutOfPanorama)
{
    const int w = 27, h = 19;
    const Picture src = edgePicture(w, h, 3);
    struct Case {
        float psf, ukm;
        bool panorama;
    } cases[] = {{0.1f, 1.0f, false}, {0.1f, 1.0f, true}, {0.2f, 0.5f, false}, {0.04f, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.psf);
        MP_Params p = pencilParams(0.5f, 0.3f);
        p.previewscalingfactor = c.psf;
        p.unit_kernel_multiplier = c.ukm;
        // The pencil radius comes from the preview scale alone. Scale 0.04 gives R = 1 while r is
        // held at 2, so the outermost rows lie beyond the outline and count one column each.
        const int r = std::max(2, static_cast<int>(c.psf * 25.0f * c.ukm));
        const int R = static_cast<int>(c.psf * 25.0f);
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        const Picture grey = runWith("MP_calcPixelPencilPaint", w, h, src, p, R);
        const Picture colour = runWith("MP_calcPixelColorPencilPaint", w, h, src, p, R);
        MP_UI_SetPanoramaMode(0);
        expectSame(grey, pencilReference<false>(src, w, h, p, {r, R}, c.panorama), w);
        expectSame(colour, pencilReference<true>(src, w, h, p, {r, R}, c.panorama), w);
    }
}

TEST(PencilPaint, PanoramaTakesTheLeftEdgesNeighboursFromTheRight)
{
    const int w = 24, h = 9;
    const Picture src = edgePicture(w, h, 4);
    MP_Params p = pencilParams(0.8f, 0.0f);
    p.previewscalingfactor = 0.12f; // r = 3
    const Picture cut = runWith("MP_calcPixelPencilPaint", w, h, src, p, 3);
    MP_UI_SetPanoramaMode(1);
    const Picture wrapped = runWith("MP_calcPixelPencilPaint", w, h, src, p, 3);
    MP_UI_SetPanoramaMode(0);
    // Column 0 sees the dark line at columns 1 and 2 either way, but in panorama
    // mode also the right edge, which changes its mean.
    EXPECT_NE(std::vector<uint16_t>(cut.begin(), cut.begin() + 3), std::vector<uint16_t>(wrapped.begin(), wrapped.begin() + 3));
    // The middle of the picture is the same.
    EXPECT_EQ(cut[(4 * w + 12) * 3], wrapped[(4 * w + 12) * 3]);
}

TEST(PencilPaint, AFlatPictureIsWhitePaperUnderAFullMask)
{
    const int w = 11, h = 8;
    MP_Params p = pencilParams(0.5f, 0.5f);
    // A mask of 1 removes the source from the mix. What is left is 1 - s, and s is 0 because a
    // mean below 0.4 counts as no stroke; with this exponent a difference would need some 415
    // steps to get there.
    optest::setFlatCurve(p, 2, 1.0f);
    p.previewscalingfactor = 0.1f;
    const Picture flat = optest::flatPicture(w, h, 20000, 30000, 40000);
    for (const char* k : {"MP_calcPixelPencilPaint", "MP_calcPixelColorPencilPaint"}) {
        const Picture out = runWith(k, w, h, flat, p, 2);
        for (uint16_t v : out)
            ASSERT_EQ(v, 65535) << k;
    }
}

TEST(PencilPaint, LayerWorkerBlendsByModeOpacityAndGeometry)
{
    const int w = 25, h = 17;
    const Picture src = edgePicture(w, h, 9);
    MP_Params p = pencilParams(0.3f, 0.6f);
    p.previewscalingfactor = 0.08f;
    const Picture plain = pencilReference<true>(src, w, h, p, {2, 2}, false);
    p.p[3][0] = 4.0f;
    p.p[3][1] = 60.0f;
    optest::setGeometry(p, 4);
    const std::vector<float> g = optest::geometryWeights(p, 4, w, h);
    Picture want(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wt = g[static_cast<size_t>(y) * w + x];
            const MP_RGBf s = px(src, w, x, y);
            put(want, w, x, y, wt > 0.0f ? optest::layered(s, px(plain, w, x, y), 4, 0.6f, wt) : s);
        }
    // The bare effect was already rounded to 16 bits before it was blended here, hence the
    // tolerance of one step.
    expectSame(runWith("MP_calcPixelColorPencilPaint", w, h, src, p, 2), want, w, 1);
}

} // namespace
