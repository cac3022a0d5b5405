// Light painting, the colour-key looks and the cell looks against straightforward
// computations; the failure paths of every artistic front.

#include "engine/core/mp_picture.h"
#include "tests/engine/operators/artistic/artistic_test_util.h"

namespace {

using namespace arttest;
using optest::baseParams;
using optest::Picture;

// ---------------------------------------------------------------- light painting
Picture lightPaintReference(const Picture& src, int w, int h, const MP_Params& p, std::vector<float> geo = {})
{
    // At most 0.95 for c keeps the divisor 1 - c below at 0.05 or more. M goes from 1 at
    // saturation 0 (grey light) through 0 at 0.5 (the light's own colour) to -1 at 1 (colour
    // pushed away from grey).
    const float I = p.p[0][0] * 6, c = p.p[1][0] * 0.95f, M = (1 - p.p[2][0]) * 2 - 1, blend = p.p[4][0];
    // Slider 0 gives one pass, 0.5 gives five and 1 gives ten.
    const int n = static_cast<int>(p.p[3][0] * 9 + 1);
    const float psf = p.previewscalingfactor;
    // Mean of the three channels in 0..1. Coordinates are clamped, so border pixels repeat and the
    // gradient needs no special case at the edges.
    auto v = [&](int x, int y) {
        const uint16_t* s = optest::at(src, w, std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1));
        return (s[0] + s[1] + s[2]) / (3.0f * 65535.0f);
    };
    Picture B(src.size()), A(src.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Differences of opposite sides of the 3 x 3 window, the middle pixel counting three
            // times. An upright step from 0 to 1 gives 5, far over the clamp below; a flat area
            // gives exactly 0.
            const float GX = (v(x - 1, y - 1) + 3 * v(x - 1, y) + v(x - 1, y + 1)) - (v(x + 1, y - 1) + 3 * v(x + 1, y) + v(x + 1, y + 1));
            const float GY = (v(x - 1, y - 1) + 3 * v(x, y - 1) + v(x + 1, y - 1)) - (v(x - 1, y + 1) + 3 * v(x, y + 1) + v(x + 1, y + 1));
            // Gradients up to c give no light and the rest is stretched to 0..1: with c = 0.19 a
            // gradient of 0.6 gives 0.41 / 0.81 = 0.51.
            const float o = std::clamp((std::sqrt(GX * GX + GY * GY) - c) / (1 - c), 0.0f, 1.0f);
            for (int k = 0; k < 3; ++k) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 3 + k;
                // B holds the source's own colour, dimmed by the edge strength and cut to 16 bits.
                B[i] = static_cast<uint16_t>(static_cast<int>(src[i] * o));
            }
        }
    // Each pass adds the current B to A and then blurs B further, so the light spreads while its
    // weight falls from 0.3 by 0.01 a pass, to 0.21 in the tenth. Small previews scale the weight
    // by psf to the power 0.85.
    for (int i = 0; i < n; ++i) {
        const float wi = std::pow(psf, 0.85f) * (0.3f - i * 0.01f);
        // The sum is capped and cut to 16 bits after every pass, not once at the end; adding all
        // passes in float would give other low bits.
        for (size_t k = 0; k < A.size(); ++k)
            A[k] = static_cast<uint16_t>(std::min(65535, static_cast<int>(A[k] + wi * B[k])));
        // No blur follows the last pass, as nothing would read it. The blur works in place, so the
        // passes build on one another.
        if (i + 1 < n)
            MP_calcBoxBlurRGB48MT(static_cast<int>(psf * 30), 2, w, h, B.data(), B.data(), 6, 6);
    }
    const int mode = static_cast<int>(p.p[5][0]);
    const float op = p.p[5][1] * 0.01f;
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf s = px(src, w, x, y), a = px(A, w, x, y);
            // Without a geometry every pixel has full weight.
            const float g = geo.empty() ? 1.0f : geo[static_cast<size_t>(y) * w + x];
            // Written as a negation so that a NaN weight also leaves the source pixel as it is.
            if (!(g > 0)) {
                put(out, w, x, y, s);
                continue;
            }
            // Together with a * (1 - M) below this mixes colour and grey: M = 1 leaves grey only,
            // M = -1 gives 2 * a minus grey.
            const float grey = (a.r + a.g + a.b) * 0.3333f * M;
            // The geometry weight counts here, mixing the lit colour with the source, and once
            // more in the layer blend. A weight of 0.5 therefore acts twice, which is what the
            // geometry test pins down.
            auto e = [&](float sc, float ac) { return std::min((sc * blend + (ac * (1 - M) + grey) * I) * g + sc * (1 - g), 1.0f); };
            put(out, w, x, y, optest::layered(s, {e(s.r, a.r), e(s.g, a.g), e(s.b, a.b)}, mode, op, g));
        }
    return out;
}

MP_Params lightParams(float gain, float contrast, float sat, float passes, float blend)
{
    MP_Params p = baseParams();
    p.p[0][0] = gain;
    p.p[1][0] = contrast;
    p.p[2][0] = sat;
    p.p[3][0] = passes;
    p.p[4][0] = blend;
    // Row 5 holds the layer mode and the opacity in percent; 100 is full opacity.
    p.p[5][1] = 100.0f;
    return p;
}

TEST(LightPaint, MatchesTheRulesForPassesContrastAndSaturation)
{
    const int w = 34, h = 26;
    Picture src = optest::randomPicture(w, h, 61, 0, 20000);
    // A bright block on darker noise: its border has a gradient well above 0.95, so even the case
    // with full contrast has some light to compare.
    for (int y = 8; y < 18; ++y)
        for (int x = 10; x < 24; ++x)
            for (int c = 0; c < 3; ++c)
                src[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(50000 + 5000 * c);
    struct Case {
        MP_Params p;
        float psf;
    } cases[] = {
        {lightParams(0.5f, 0.2f, 0.5f, 0.0f, 0.5f), 1.0f},  // one pass, no blur
        {lightParams(0.8f, 1.0f, 0.5f, 0.0f, 1.0f), 1.0f},  // only gradients above 0.95
        {lightParams(0.3f, 0.1f, 1.0f, 0.3f, 0.3f), 0.1f},  // M = -1, four passes with blurs of radius 3
        {lightParams(0.6f, 0.3f, 0.0f, 1.0f, 0.0f), 0.05f}, // grey light, ten passes
    };
    for (Case& c : cases) {
        // The preview scale sets both the pass weight and the blur radius int(psf * 30): 0.1 gives
        // 3 and 0.05 gives 1.
        c.p.previewscalingfactor = c.psf;
        SCOPED_TRACE(c.p.p[3][0]);
        expectSame(runWith("MP_calcPixelLightPaint", w, h, src, c.p), lightPaintReference(src, w, h, c.p), w);
    }
    // A flat picture gives no light: the result is the source times "Blenden".
    const Picture flat = optest::flatPicture(w, h, 40000, 20000, 10000);
    // All gradients are exactly 0, so B and A stay black and neither gain nor passes matter; red
    // comes out as 40000 * 0.5.
    const Picture out = runWith("MP_calcPixelLightPaint", w, h, flat, lightParams(1.0f, 0.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(out[0], optest::to16(optest::unit(40000) * 0.5f));
}

TEST(LightPaint, GeometryWeighsBeforeAndAfterTheBlend)
{
    const int w = 30, h = 22;
    const Picture src = optest::randomPicture(w, h, 67);
    MP_Params p = lightParams(0.4f, 0.1f, 0.4f, 0.2f, 0.6f);
    // Mode 4 at 75 percent, so a mistake in the first weighting can't hide behind a plain
    // full-strength blend.
    p.p[5][0] = 4.0f;
    p.p[5][1] = 75.0f;
    optest::setGeometry(p, 6);
    expectSame(runWith("MP_calcPixelLightPaint", w, h, src, p),
               lightPaintReference(src, w, h, p, optest::geometryWeights(p, 6, w, h)), w);
}

// ---------------------------------------------------------------- colour-key looks
template <bool Inverse>
Picture sinCityReference(const Picture& src, int w, int h, const MP_Params& p)
{
    const std::vector<float> curve = curveTable(p, 0);
    // One over the cube of ln 2, about 3.003, which makes intens(1) equal to 1.
    const float factor = 1.0f / static_cast<float>(std::pow(std::log(2.0L), 3.0L));
    // The small offset gives black a direction too; without it the normalising would meet a zero
    // vector. Pixels get the same offset below, so key and pixel stay comparable.
    float k[3] = {p.p[1][2] + 0.001f, p.p[1][3] + 0.001f, p.p[1][4] + 0.001f};
    MP_normalize3(&k[0], &k[1], &k[2]);
    auto intens = [&](float c) {
        // The cube of a logarithm, taken at a 16-bit step. It keeps 0 and 1 and lowers what is
        // between: 0.5 becomes about 0.2.
        return std::pow(std::log(1.0f + static_cast<float>(static_cast<int>(c * 65535.0f)) / 65535.0f), 3.0f) * factor;
    };
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf c = px(src, w, x, y);
            // The mask keeps the index within 65536 entries even if the luma weights add up to a
            // little more than 1.
            const float U = curve[static_cast<int>(65535.0f * (c.r * p.lumr + c.g * p.lumg + c.b * p.lumb)) & 0xffff];
            float n[3] = {c.r + 0.001f, c.g + 0.001f, c.b + 0.001f};
            MP_normalize3(&n[0], &n[1], &n[2]);
            // Mean difference of the normalised colours, so brightness hardly counts: near 0 for
            // the key's own hue, 2/3 for pure green against pure red.
            const float v = (std::fabs(k[0] - n[0]) + std::fabs(k[1] - n[1]) + std::fabs(k[2] - n[2])) * 0.333333f;
            const float g[3] = {intens(c.r), intens(c.g), intens(c.b)};
            const float s = g[0] + g[1] + g[2];
            // Scales the darkened channels back to the pixel's old channel sum, which raises the
            // colour contrast. (1, 0.5, 0.5) becomes (1, 0.2, 0.2), the ratio is 2 / 1.4 = 1.43,
            // and the result is (1, 0.29, 0.29) with red capped. Black has no sum to divide by and
            // takes 1.
            const float ratio = s > 0 ? (c.r + c.g + c.b) / s : 1.0f;
            float e[3];
            for (int i = 0; i < 3; ++i) {
                const float col = std::min(1.0f, g[i] * ratio);
                if (Inverse) {
                    // Distances up to 1/6 are held at a = 1, so colours near the key turn fully
                    // grey; beyond that the colour comes back with the fourth power.
                    const float a = 1 - std::max(v * 1.2f - 0.2f, 0.0f);
                    const float Q = (a * a) * (a * a);
                    e[i] = Q * U + (1 - Q) * col;
                } else {
                    // The share of colour is (1 - v) to the eighth power: 1 at the key, 0.43 at v
                    // = 0.1 and about 0.00015 at v = 2/3.
                    const float a = 1 - v;
                    float Q = a * a;
                    Q = Q * Q;
                    Q = Q * Q;
                    e[i] = (1 - Q) * U + Q * col;
                }
            }
            put(out, w, x, y, {e[0], e[1], e[2]});
        }
    return out;
}

MP_Params sinCityParams(float r, float g, float b)
{
    MP_Params p = baseParams();
    // A bent curve, so that the grey U differs from the plain luma and a skipped lookup would
    // show.
    optest::setCurve(p, 0, {0.0f, 0.1f, 0.35f, 0.7f, 0.9f, 1.0f});
    p.p[1][2] = r;
    p.p[1][3] = g;
    p.p[1][4] = b;
    p.p[2][1] = 100.0f;
    return p;
}

TEST(SinCity, BothLooksMatchTheRules)
{
    const int w = 28, h = 20;
    Picture src = optest::randomPicture(w, h, 71);
    // The third colour is 0.43, 0.2, 0.2 in 16 bits, the key of the first parameter set, and so
    // has a distance of about 0. The fourth, pure green, starts at index 9, where the checks at
    // the end read it.
    const uint16_t special[][3] = {{0, 0, 0}, {65535, 65535, 65535}, {28180, 13107, 13107}, {0, 65535, 0}, {65535, 0, 0}};
    for (int k = 0; k < 5; ++k)
        std::copy_n(special[k], 3, src.data() + 3 * k);
    for (const MP_Params& p : {sinCityParams(0.43f, 0.2f, 0.2f), sinCityParams(0.1f, 0.8f, 0.3f), sinCityParams(0.5f, 0.5f, 0.5f)}) {
        const Picture look = runWith("MP_calcPixelSinCity", w, h, src, p);
        const Picture inverse = runWith("MP_calcPixelInvSinCity", w, h, src, p);
        expectSame(look, sinCityReference<false>(src, w, h, p), w);
        expectSame(inverse, sinCityReference<true>(src, w, h, p), w);
    }
    // Pure green against a red key: grey with less than 0.1 % colour left, or about 97 % colour kept.
    const MP_Params red = sinCityParams(1.0f, 0.0f, 0.0f);
    const Picture look = runWith("MP_calcPixelSinCity", w, h, src, red);
    const Picture inverse = runWith("MP_calcPixelInvSinCity", w, h, src, red);
    const std::vector<float> curve = curveTable(red, 0);
    // For pure green the luma is just the green weight.
    const float U = curve[static_cast<int>(65535.0f * red.lumg)];
    EXPECT_NEAR(look[9 + 1] / 65535.0, U, 0.001);
    EXPECT_NEAR(look[9] / 65535.0, look[9 + 1] / 65535.0, 0.001); // grey: the channels agree
    // v' = 2/3 * 1.2 - 0.2 = 0.6, Q = 0.4^4 = 0.0256: the grey takes 2.6 %.
    EXPECT_NEAR(inverse[9] / 65535.0, 0.0256 * U, 0.002);
    EXPECT_NEAR(inverse[9 + 1] / 65535.0, 0.0256 * U + 0.974, 0.002);
}

// ---------------------------------------------------------------- cell looks
const int kC64[16][3] = {{0, 0, 0},      {255, 255, 255}, {104, 55, 43},  {112, 164, 178}, {111, 61, 134}, {88, 141, 67},
                         {53, 40, 121},  {184, 199, 111}, {111, 79, 37},  {67, 57, 0},     {154, 103, 89}, {68, 68, 68},
                         {108, 108, 108}, {154, 210, 132}, {108, 94, 181}, {149, 149, 149}};

Picture c64Reference(const Picture& src, int w, int h, int e)
{
    Picture out(src.size());
    // Cells are twice as wide as high: 2 * e by e pixels.
    for (int y0 = 0; y0 < h; y0 += e)
        for (int x0 = 0; x0 < w; x0 += 2 * e) {
            // Cells at the right and lower edges are cut, and their mean is taken over the pixels
            // that are left.
            const int y1 = std::min(y0 + e, h), x1 = std::min(x0 + 2 * e, w);
            long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += optest::at(src, w, x, y)[c];
            const long cnt = static_cast<long>(y1 - y0) * (x1 - x0);
            // The start value only has to exceed the largest distance, 3 * 255 * 255 = 195075.
            int best = 0, bestD = 1 << 30;
            for (int i = 0; i < 16; ++i) {
                int d = 0;
                for (int c = 0; c < 3; ++c) {
                    // The integer mean is brought to 8 bits by dropping its low byte, then
                    // compared with the palette.
                    const int v = static_cast<int>((sum[c] / cnt) >> 8) - kC64[i][c];
                    d += v * v;
                }
                // Strictly less, so the first of two equally near entries wins.
                if (d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c)
                        out[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(kC64[best][c] ? kC64[best][c] * 256 - 1 : 0);
        }
    return out;
}

TEST(C64, PaintsCellsInTheNearestPaletteColour)
{
    const int w = 47, h = 23; // cut cells at both ends
    const Picture src = optest::randomPicture(w, h, 73);
    // The cell size is given by hand next to its slider, so the engine's conversion of the slider
    // is checked as well.
    struct Case {
        float slider;
        int e;
    } cases[] = {{0.0f, 1}, {0.2222f, 3}, {1.0f, 10}};
    for (const Case& c : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = c.slider;
        p.p[1][1] = 100.0f;
        SCOPED_TRACE(c.e);
        expectSame(runWith("MP_calcPixelC64", w, h, src, p), c64Reference(src, w, h, c.e), w);
    }
    // White to entry 1 (65279), black stays 0, and a mean between dark grey (68)
    // and grey (108) at 88 takes the lower index (68 * 256 - 1).
    MP_Params p = baseParams();
    p.p[1][1] = 100.0f;
    // Six pixels in one row make three cells of two: white in values 0 to 5, black in 6 to 11,
    // grey in 12 to 17.
    Picture tiny = optest::flatPicture(6, 1, 65535, 65535, 65535);
    for (int k = 6; k < 12; ++k)
        tiny[k] = 0;
    for (int k = 12; k < 18; ++k)
        tiny[k] = 88 * 256;
    // The grey of 88 is 20 away from 68 and from 108 in each channel, a distance of 1200 either
    // way, so the order of the entries decides.
    const Picture out = runWith("MP_calcPixelC64", 6, 1, tiny, p);
    EXPECT_EQ(out[0], 65279);
    EXPECT_EQ(out[6], 0);
    EXPECT_EQ(out[12], 17407);
}

Picture halftoneReference(const Picture& src, int w, int h, const MP_Params& p)
{
    const float psf = p.previewscalingfactor, f = p.p[0][0] * 48.0f * psf + 2.0f, o = p.p[1][0];
    // Half the distance between dot centres. It is at least 2 for sliders from 0 up, so the loops
    // over the centres move on.
    const int g = static_cast<int>(f + 0.05f);
    // The exponent runs from 1 to 4; a higher one shrinks the dots of mid tones faster.
    const float q = (p.p[2][0] + 1) * (p.p[2][0] + 1);
    // Pixels that no dot covers keep the source.
    Picture T = src;
    int row = 0;
    // Centres lie 2 * g apart and every other row is shifted by g. Both loops start and end
    // outside the picture, because a dot centred beyond the edge can still reach into it.
    for (int yc = -2 * g; yc < h + 2 * g; yc += 2 * g, ++row)
        for (int xc = row % 2 == 0 ? -g : -2 * g; xc < w + 2 * g; xc += 2 * g) {
            const int by0 = std::max(0, yc - g), by1 = std::min(yc + g, h - 1), bx0 = std::max(0, xc - g), bx1 = std::min(xc + g, w - 1);
            // A window wholly outside has no pixels; going on would divide by a count that isn't
            // one.
            if (by0 > by1 || bx0 > bx1)
                continue;
            long sum = 0;
            for (int y = by0; y <= by1; ++y)
                for (int x = bx0; x <= bx1; ++x) {
                    const uint16_t* s = optest::at(src, w, x, y);
                    // Green counts double and the shift divides by 4, so the sum stays in whole
                    // numbers.
                    sum += (s[0] + 2 * s[1] + s[2]) >> 2;
                }
            const long L = sum / ((by1 - by0 + 1) * (bx1 - bx0 + 1));
            // The radius grows with darkness: a white window gives 0, a black one f * 1.414,
            // enough to reach the corners between neighbouring dots.
            const float J = f * 1.414f * std::pow((65535 - L) * (65537.0f / 4294967296.0f), q);
            // Dots no larger than the preview scale are left out. This also keeps a radius of 0
            // away from the division by J * J below.
            if (!(psf < J))
                continue;
            const int K = static_cast<int>(J), O = static_cast<int>(J * J);
            // The factor is fixed-point with 16384 as 1. It starts at 1 - o in the centre and
            // climbs to 1 at the rim.
            const float a = (1 - o) * 16384.0f, s = o * 16384.0f / (J * J);
            for (int y = std::max(0, yc - K); y <= std::min(yc + K, h - 1); ++y)
                for (int x = std::max(0, xc - K); x <= std::min(xc + K, w - 1); ++x) {
                    const int d2 = (x - xc) * (x - xc) + (y - yc) * (y - yc);
                    // O is J * J cut down, so a pixel let through has d2 below J * J and its
                    // factor doesn't pass 16384.
                    if (d2 >= O)
                        continue;
                    // With o = 0.5 and J * J = 8 the centre gets 8192, half the light, and d2 = 4
                    // gets 4096 + 8192 = 12288, three quarters.
                    const int U = static_cast<int>(d2 * s + a);
                    for (int c = 0; c < 3; ++c) {
                        const size_t i = (static_cast<size_t>(y) * w + x) * 3 + c;
                        // Reads src and not T: where dots overlap the later one replaces the
                        // earlier instead of darkening twice. The product is at most 65535 *
                        // 16384, which fits a signed 32-bit int.
                        T[i] = static_cast<uint16_t>((src[i] * U) >> 14);
                    }
                }
        }
    return T;
}

TEST(Halftone, MatchesTheRulesInPlaceAndWithTwoBuffers)
{
    const int w = 53, h = 41;
    Picture src = optest::randomPicture(w, h, 79);
    for (int x = 0; x < w; ++x) // a white band: no dots there
        for (int c = 0; c < 3; ++c)
            src[(5 * static_cast<size_t>(w) + x) * 3 + c] = 65535;
    struct Case {
        float size, intensity, sharp, psf;
    } cases[] = {{0.49f, 0.5f, 0.5f, 0.1f}, {0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.8f, 1.0f, 0.2f}, {0.3f, 0.0f, 0.5f, 0.1f}};
    for (const Case& c : cases) {
        MP_Params p = baseParams();
        p.previewscalingfactor = c.psf;
        p.p[0][0] = c.size;
        p.p[1][0] = c.intensity;
        p.p[2][0] = c.sharp;
        p.p[3][1] = 100.0f;
        SCOPED_TRACE(c.size);
        const Picture want = halftoneReference(src, w, h, p);
        expectSame(runWith("MP_calcPixelHalftone", w, h, src, p), want, w);
        // Windows and dots overlap, so a run that read back its own output would differ from the
        // reference here.
        Picture inPlace = src;
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelHalftone", w, h, inPlace.data(), inPlace.data(), 6, 6, &p, -1, 0, 1), MP_SUCCESS);
        expectSame(inPlace, want, w);
        if (c.intensity == 0.0f) {
            EXPECT_EQ(want, src); // every factor is 16384
        }
    }
}

TEST(CellLooks, LayerRowsBlendTheCellsOverTheSource)
{
    const int w = 31, h = 21;
    const Picture src = optest::randomPicture(w, h, 83);
    MP_Params p = baseParams();
    p.p[0][0] = 0.2222f;
    p.p[1][0] = 9.0f;
    p.p[1][1] = 60.0f;
    optest::setGeometry(p, 2);
    // A cell size of 3 belongs to the slider value 0.2222, as in the C64 test above.
    const Picture cells = c64Reference(src, w, h, 3);
    const std::vector<float> g = optest::geometryWeights(p, 2, w, h);
    Picture want(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float wt = g[static_cast<size_t>(y) * w + x];
            const MP_RGBf s = px(src, w, x, y);
            put(want, w, x, y, wt > 0 ? optest::layered(s, px(cells, w, x, y), 9, 0.6f, wt) : s);
        }
    expectSame(runWith("MP_calcPixelC64", w, h, src, p), want, w, 1);
}

// ---------------------------------------------------------------- failures and bounds
TEST(ArtisticBounds, RefusedBuffersReturnOutOfMemoryAndWriteNothing)
{
    // This width squared times 6 bytes is about 2.8e19, more than 64 bits can count, so a size
    // that wrapped round would look small. The buffers hold only four pixels.
    const int huge = 2147483647;
    for (const char* kernel : {"MP_calcPixelComicPaint", "MP_calcPixelPencilPaint", "MP_calcPixelColorPencilPaint",
                               "MP_calcPixelPopart", "MP_calcPixelPsycho", "MP_calcPixelStars", "MP_calcPixelReflection",
                               "MP_calcPixelLightPaint", "MP_calcPixelHalftone"}) {
        SCOPED_TRACE(kernel);
        const Picture src(12, 100);
        Picture dst(12, 4321);
        MP_Params p = baseParams();
        EXPECT_EQ(MP_calcKernelCPU(kernel, huge, huge, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
        // The marker value must still be in every element: a refused call may not have begun to
        // write.
        EXPECT_EQ(dst, Picture(12, 4321));
    }
}

// Textures in the slots the particle looks read, for as long as a test runs.
struct TextureSlotGuard {
    // Seeds depend on the slot, so the textures differ from one another but are the same in every
    // run. Three 16-bit channels make the 6 bytes per pixel passed to the allocation, which
    // matches the t.size() * 2 bytes copied.
    TextureSlotGuard()
    {
        const int sizes[7][3] = {{32, 576, 640}, {40, 16, 16}, {41, 16, 16}, {42, 16, 16}, {43, 16, 16}, {44, 16, 16}, {45, 16, 16}};
        for (const auto& s : sizes) {
            const Picture t = optest::randomPicture(s[1], s[2], 97 + s[0]);
            MP_UI_AllocTexture(s[0], s[1], s[2], 6, 0);
            std::memcpy(MP_UI_GetTextureData(s[0]), t.data(), t.size() * 2);
        }
    }
    // Frees the slots even when a failed ASSERT leaves the test early. The list must name the same
    // slots as the constructor.
    ~TextureSlotGuard()
    {
        for (int s : {32, 40, 41, 42, 43, 44, 45})
            MP_UI_FreeTexture(s);
    }
};

// Parameter rows at and beyond their ends (as a file could carry them) on small
// pictures: every front finishes and reads nothing outside a picture or table (this
// test also runs in the AddressSanitizer build).
TEST(ArtisticBounds, RowsAtAndBeyondTheirEndsStayInside)
{
    const char* kernels[] = {"MP_calcPixelComicPaint", "MP_calcPixelPencilPaint", "MP_calcPixelColorPencilPaint",
                             "MP_calcPixelPopart",     "MP_calcPixelPsycho",      "MP_calcPixelStars",
                             "MP_calcPixelReflection", "MP_calcPixelRain",        "MP_calcPixelHatching",
                             "MP_calcPixelLightPaint", "MP_calcPixelSinCity",     "MP_calcPixelInvSinCity",
                             "MP_calcPixelC64",        "MP_calcPixelHalftone",    "MP_calcPixelSnow",
                             "MP_calcPixelAirBubbles"};
    // The ends of a slider, values outside them on both sides, one far beyond int range, and NaN,
    // which fails every comparison.
    const float values[] = {0.0f, 1.0f, -1.0f, 2.5f, 40.0f, -1e9f, std::nanf("")};
    const int w = 13, h = 9;
    const Picture src = optest::randomPicture(w, h, 89);
    const TextureSlotGuard guard;
    for (const char* kernel : kernels)
        for (float v : values)
            for (int pano = 0; pano < 2; ++pano) {
                SCOPED_TRACE(std::string(kernel) + " " + std::to_string(v));
                MP_Params p = baseParams();
                p.previewscalingfactor = 0.02f; // keeps the flake counts of a full-size run small
                for (int r = 0; r < 8; ++r)
                    for (int k = 0; k < 8; ++k)
                        p.p[r][k] = v;
                // Runs after the fill and replaces column 1 only; column 0 still carries v.
                for (int r = 0; r < 8; ++r) // combo rows keep a mode the blend knows
                    p.p[r][1] = std::isfinite(v) && v > 0 ? 100.0f : 50.0f;
                // Called after the rows are filled, so the width calculation meets the extreme
                // values too.
                MP_calcKernelWidths(50, &p);
                MP_UI_SetPanoramaMode(pano);
                Picture dst(src.size());
                // The returned status and the picture aren't checked: finishing without a stray
                // access is the whole test.
                MP_calcKernelCPU(kernel, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f);
                // The panorama mode outlasts the call, so it is put back for the tests that
                // follow.
                MP_UI_SetPanoramaMode(0);
            }
}

} // namespace

namespace {

// Every front that reads other pixels than its own (windows, tiles, mirrors, cells,
// the edge picture) gives the same picture in place as with two buffers.
TEST(ArtisticInPlace, InPlaceEqualsTwoBuffers)
{
    const int w = 37, h = 29;
    const Picture src = optest::randomPicture(w, h, 101);
    struct Case {
        const char* kernel;
        // Index for the kernel width calculation; -1 leaves it out.
        int outline;
        void (*setup)(MP_Params&);
    } cases[] = {
        {"MP_calcPixelComicPaint", 3, [](MP_Params& p) { p.p[0][0] = 0.06f; p.p[5][1] = 100.0f; }},
        {"MP_calcPixelPencilPaint", 3, [](MP_Params& p) { p.previewscalingfactor = 0.12f; optest::setFlatCurve(p, 2); p.p[3][1] = 100.0f; }},
        {"MP_calcPixelColorPencilPaint", 3, [](MP_Params& p) { p.previewscalingfactor = 0.12f; optest::setFlatCurve(p, 2); p.p[3][1] = 100.0f; }},
        {"MP_calcPixelPopart", -1, [](MP_Params& p) { p.p[0][0] = 0.25f; p.p[5][1] = 100.0f; }},
        {"MP_calcPixelStars", -1, [](MP_Params& p) { p.p[0][0] = 0.1f; p.p[1][0] = 0.2f; p.p[3][1] = 0.7f; p.p[5][1] = 100.0f; }},
        {"MP_calcPixelReflection", -1, [](MP_Params& p) { p.p[0][0] = 0.8f; p.p[1][0] = 0.25f; p.p[2][0] = 0.4f; p.p[3][1] = 0.4f; p.p[4][1] = 100.0f; }},
        {"MP_calcPixelLightPaint", -1, [](MP_Params& p) { p.previewscalingfactor = 0.1f; p.p[0][0] = 0.5f; p.p[3][0] = 0.3f; p.p[4][0] = 0.5f; p.p[5][1] = 100.0f; }},
        {"MP_calcPixelC64", -1, [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][1] = 100.0f; }},
        {"MP_calcPixelC64", -1, [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][0] = 4.0f; p.p[1][1] = 60.0f; }},
        {"MP_calcPixelHalftone", -1, [](MP_Params& p) { p.previewscalingfactor = 0.1f; p.p[0][0] = 0.5f; p.p[1][0] = 0.7f; p.p[3][0] = 9.0f; p.p[3][1] = 80.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        MP_Params p = baseParams();
        c.setup(p);
        // Widths go into p before either run, so both work with the same ones.
        if (c.outline >= 0)
            MP_calcKernelWidths(c.outline, &p);
        const Picture two = runWith(c.kernel, w, h, src, p);
        Picture inPlace = src;
        // The kernel takes its parameters by non-const pointer, so the second run gets a copy of
        // its own.
        MP_Params q = p;
        ASSERT_EQ(MP_calcKernelCPU(c.kernel, w, h, inPlace.data(), inPlace.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
        expectSame(inPlace, two, w);
        // An effect that did nothing would pass the comparison above without proving anything;
        // this rules it out.
        EXPECT_NE(two, src);
    }
}

} // namespace

namespace {

// The layer road of the fronts whose blend takes their plain effect as it is: a
// layer mode, an opacity and a geometry set on each front's own rows give the
// plain picture blended over the source (within the one step of the plain
// picture's 16-bit rounding).
TEST(ArtisticLayers, EachFrontBlendsItsPlainEffectWithItsOwnRows)
{
    const int w = 33, h = 27;
    const Picture src = optest::randomPicture(w, h, 103);
    // Has to live through both runs of a case: the plain and the blended picture must read the
    // same textures.
    const TextureSlotGuard textures;
    struct Case {
        const char* kernel;
        // Row of layer mode and opacity, first row of the geometry, and index for the kernel
        // widths or -1.
        int combo, geometry, outline;
        void (*setup)(MP_Params&);
    } cases[] = {
        {"MP_calcPixelPencilPaint", 3, 4, 3, [](MP_Params& p) { p.previewscalingfactor = 0.12f; optest::setFlatCurve(p, 2); }},
        {"MP_calcPixelPopart", 5, 6, -1, [](MP_Params& p) { p.p[0][0] = 0.25f; p.p[2][0] = 0.6f; }},
        {"MP_calcPixelStars", 5, 6, -1, [](MP_Params& p) { p.p[0][0] = 0.1f; p.p[1][0] = 0.2f; p.p[3][1] = 0.8f; p.p[4][4] = 1.0f; }},
        {"MP_calcPixelRain", 4, 5, -1, [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][0] = 0.5f; }},
        {"MP_calcPixelHatching", 4, 5, -1, [](MP_Params& p) { p.p[0][0] = 0.1f; p.p[1][0] = 0.5f; p.p[3][0] = 1.0f; }},
        {"MP_calcPixelSnow", 3, 4, -1, [](MP_Params& p) { p.previewscalingfactor = 0.002f; p.p[0][0] = 1.0f; p.p[2][0] = 1.0f; }},
        {"MP_calcPixelAirBubbles", 5, 6, -1, [](MP_Params& p) { p.previewscalingfactor = 0.5f; p.p[0][0] = 0.2f; p.p[1][0] = 1.0f; p.p[2][0] = 1.0f; p.p[3][0] = 1.0f; p.p[4][0] = 0.5f; p.p[4][1] = 0.7f; }},
        {"MP_calcPixelSinCity", 2, 3, -1, [](MP_Params& p) { optest::setCurve(p, 0, {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}); p.p[1][2] = 0.43f; p.p[1][3] = 0.2f; p.p[1][4] = 0.2f; }},
        {"MP_calcPixelInvSinCity", 2, 3, -1, [](MP_Params& p) { optest::setCurve(p, 0, {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}); p.p[1][2] = 0.43f; p.p[1][3] = 0.2f; p.p[1][4] = 0.2f; }},
        {"MP_calcPixelHalftone", 3, 4, -1, [](MP_Params& p) { p.previewscalingfactor = 0.1f; p.p[0][0] = 0.5f; p.p[1][0] = 0.8f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        MP_Params p = baseParams();
        c.setup(p);
        // Full opacity and no geometry yet, so the first run gives the effect by itself.
        p.p[c.combo][1] = 100.0f;
        const Picture plain = runWith(c.kernel, w, h, src, p, c.outline);
        // If the effect left the source as it is, the blend below would have nothing to show.
        ASSERT_NE(plain, src);
        // Set only after the plain run; otherwise the effect would be blended twice in the
        // expected picture.
        p.p[c.combo][0] = 13.0f;
        p.p[c.combo][1] = 70.0f;
        optest::setGeometry(p, c.geometry);
        // Taken from the same parameters the engine gets, after the geometry is set.
        const std::vector<float> g = optest::geometryWeights(p, c.geometry, w, h);
        Picture want(src.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float wt = g[static_cast<size_t>(y) * w + x];
                const MP_RGBf s = px(src, w, x, y);
                put(want, w, x, y, wt > 0 ? optest::layered(s, px(plain, w, x, y), 13, 0.7f, wt) : s);
            }
        // The second run must also place its drops, flakes and bubbles exactly as the first did,
        // since the expected picture is built from that one.
        expectSame(runWith(c.kernel, w, h, src, p, c.outline), want, w, 1);
    }
}

} // namespace
