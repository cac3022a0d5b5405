// The relief operators against a straightforward walk of their neighbourhood rules,
// exactly; flat areas, worked numbers of the reflector, panorama wrap and edges.

#include "tests/engine/operators/curves/curves_test_util.h"

#include <cmath>

namespace {

using namespace cvtest;

// One operator of the family, written out.
struct Kind {
    const char* kernel;
    // comboRow and geoRow are the rows of MP_Params::p that expected() reads for blend mode and
    // opacity and for the geometry set. A wrong row there sends the reference down the other road.
    int posRow, comboRow, geoRow;
    // True selects the Gaussian weights of axisWeight, false the ones that fall off as r / (|k| +
    // 1).
    bool gauss;
    // gradScale multiplies the normalised slopes, so a larger value exaggerates the relief.
    // lightScale turns the 0..1 light position, taken relative to 0.5, into the horizontal part of
    // the light vector.
    float gradScale, lightScale, lz;
};

// Signed weight of offset k along one axis. It is odd in k, so equal neighbours on both sides
// cancel, and k = 0 weighs nothing. For r = 5 and k = 2 the plain form gives 5 / 3 = 1.67, and k =
// -2 gives -1.67. The caller must keep r at 1 or more, since the Gaussian form divides by r
// squared.
float axisWeight(int k, int r, bool gauss)
{
    const float sign = k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f);
    const float r2 = static_cast<float>(r) * static_cast<float>(r);
    const float fk = static_cast<float>(k);
    return gauss ? sign * std::exp(-(fk * fk) / r2) / (3.1415927f * r2) : sign * static_cast<float>(r) / (std::fabs(fk) + 1.0f);
}

// Luminance of the whole picture in 14-bit fixed point: the weights are truncated to 1/16384
// steps, and the shift drops the fraction of each sum. The order matters for an exact comparison,
// because a float sum would keep the fractions lost here. The result is scaled to 0..1 for weights
// that sum to at most 1.
std::vector<float> floatPlane(const Picture& src, int w, int h, const MP_Params& p)
{
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    std::vector<float> plane(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < plane.size(); ++i)
        plane[i] = static_cast<float>((wr * src[3 * i] + wg * src[3 * i + 1] + wb * src[3 * i + 2]) >> 14) *
                   (1.0f / 65535.0f);
    return plane;
}

// Dx, Dy of the rules at (x, y).
void slope(const std::vector<float>& P, int w, int h, int x, int y, int r, bool gauss, float scale, bool pano,
           const MP_Params& widths, float L0, float& Dx, float& Dy)
{
    float dx = 0, dy = 0, ax = 0, ay = 0;
    // Rows past the top or bottom are left out, in panorama mode too. At y = 2 with r = 5 the walk
    // starts at ky = -2.
    const int ky0 = std::max(-r, -y);
    const int ky1 = y + r >= h - 1 ? h - 1 - y : r;
    for (int ky = ky0; ky <= ky1; ++ky) {
        // The half width of each row comes from a table centred on index 500, so negative ky reads
        // the entries below 500. MP_calcKernelWidths must have filled it for the same r.
        const int hw = widths.lx[500 + ky];
        int n = 0;
        for (int kx = -hw; kx <= hw; ++kx) {
            int col = x + kx;
            // Without panorama, outside columns are skipped and add nothing to the weight sums
            // either, so edge pixels are normalised over fewer samples.
            if (!pano && (col < 0 || col > w - 1))
                continue;
            // The second modulo is needed because % keeps the sign in C++: for w = 12, column -13
            // gives -1, then 11. It also copes with rows wider than the picture, where a column is
            // simply visited more than once.
            col = ((col % w) + w) % w;
            // Positive when the neighbour is darker than the centre, so Dx is positive where the
            // picture darkens to the right and Dy where it darkens downwards.
            const float d = L0 - P[static_cast<size_t>(y + ky) * w + col];
            dx += axisWeight(kx, r, gauss) * d;
            dy += axisWeight(ky, r, gauss) * d;
            ax += std::fabs(axisWeight(kx, r, gauss));
            ++n;
        }
        // The vertical weight is the same for the whole row, so its absolute sum is the weight
        // times the n columns actually kept.
        ay += static_cast<float>(n) * std::fabs(axisWeight(ky, r, gauss));
    }
    // Dividing by the absolute weights makes the slope a weighted mean, independent of radius. The
    // sum is zero when only offset 0 took part, as in a picture one column wide without panorama;
    // dx is then zero too and is passed on without a division.
    Dx = ax > 0 ? dx * scale / ax : dx;
    Dy = ay > 0 ? dy * scale / ay : dy;
}

// The product is truncated and then held to 1..50, so a slider at 0 still has a neighbourhood.
int radiusOf(float slider, const MP_Params& p)
{
    const int r = static_cast<int>(slider * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier);
    return std::min(50, std::max(1, r));
}

// Expected picture of one light operator. Slopes give a surface normal (Dx, Dy, 1), its cosine
// with the light vector goes through a power curve, and the resulting factor is applied to the
// colour; expected() then handles blending. look must be the index of k in kLights, because it
// selects how the factor is applied.
Picture lightReference(const Kind& k, int look, const Picture& src, int w, int h, const MP_Params& p, bool pano)
{
    const int r = radiusOf(p.p[0][0], p);
    // The added 0.001 keeps the exponent above zero with the slider at 0, so a cosine of 0 still
    // gives a factor of 0 instead of 1.
    const float e = p.p[1][0] * 2.0f + 0.001f;
    const float lx = (p.p[2][0] - 0.5f) * k.lightScale, ly = (p.p[2][1] - 0.5f) * k.lightScale, lz = 0.1f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    MP_Params widths = p;
    MP_calcKernelWidths(r, &widths);
    const std::vector<float> P = floatPlane(src, w, h, p);
    auto factor = [&](const uint16_t* px, int x, int y) {
        // The centre luminance stays in float while the neighbours come from the truncated plane.
        // Even a flat area can therefore show a tiny constant difference, which the odd weights
        // cancel inside the picture but not where the neighbourhood is clipped.
        const float L0 = (p.lumr * px[0] + p.lumg * px[1] + p.lumb * px[2]) / 65535.0f;
        float Dx, Dy;
        slope(P, w, h, x, y, r, k.gauss, k.gradScale, pano, widths, L0, Dx, Dy);
        // The products are widened to double and the cosine is narrowed to float only for the
        // index. The pictures are compared exactly, so other precision here could move the index
        // by one and change a sample.
        const double c = (double(Dx) * lx + double(Dy) * ly + lz) / (std::sqrt(double(Dx) * Dx + double(Dy) * Dy + 1.0) * ll);
        // The sign is dropped, so a surface turned away from the light is lit like one facing it.
        // The cosine becomes a whole step of 0..65535 before the curve is applied.
        const int i = clampIndex(std::fabs(static_cast<float>(c)));
        // The factor peaks at 1 + e / 2 for a cosine of 1, so lit areas can become brighter than
        // the source.
        return (1.0f + e / 2.0f) * static_cast<float>(std::pow(i / 65535.0, static_cast<double>(e)));
    };
    return expected(
        src, w, h, p, k.comboRow, k.geoRow,
        [&](const uint16_t* px, int x, int y) {
            const float f = factor(px, x, y);
            const MP_RGBf c = {unit(px[0]), unit(px[1]), unit(px[2])};
            // The third look uses the factor as a floor for each channel: dark channels rise to it
            // and brighter ones keep their value. The other two looks multiply.
            if (look == 2)
                return MP_RGBf{std::fmax(c.r, f), std::fmax(c.g, f), std::fmax(c.b, f)};
            return MP_RGBf{c.r * f, c.g * f, c.b * f};
        },
        look == 0 ? Plain16([&](const uint16_t* px, int x, int y, uint16_t* o) {
            // On the plain road the first look multiplies the 16-bit sample directly and
            // truncates, without passing through unit() and to16(). The other looks hand over an
            // empty Plain16, which makes expected() convert the effect colour instead.
            const float f = factor(px, x, y);
            for (int c = 0; c < 3; ++c) {
                const float v = px[c] * f;
                // The limit is tested before the conversion because the factor can exceed 1: at
                // 1.5 a sample of 50000 would reach 75000, too large for 16 bits.
                o[c] = static_cast<uint16_t>(v >= 65535.0f ? 65535 : static_cast<int>(v));
            }
        })
                  : Plain16());
}

// The order is fixed: lightReference treats index 0 and index 2 specially.
const Kind kLights[] = {{"MP_calcPixelLightTuner", 2, 3, 4, true, 1.0f, 0.5f, 0.1f},
                        {"MP_calcPixelWaxPaint", 2, 3, 4, false, 10.0f, 1.0f, 0.1f},
                        {"MP_calcPixelPlastics", 2, 3, 4, false, 10.0f, 1.0f, 0.1f}};

TEST(CurvesRelief, LightsFollowTheirRules)
{
    const int w = 29, h = 21;
    const Picture src = testPicture(w, h, 31);
    struct Case {
        float radius, sharp, px, py, mode, opacity;
        bool geometry, pano;
    };
    // Radius 0 is raised to 1 and radius 1.0 gives 50, more than the picture height, so rows are
    // clipped at both ends. The fourth case, with mode 13, 80 % opacity and a geometry set, takes
    // the layered road; the others take the plain road.
    const Case cases[] = {{0.08f, 0.5f, 0.4f, 0.4f, 0, 100, false, false}, {0.0f, 0.9f, 0.1f, 0.8f, 0, 100, false, false},
                          {0.1f, 0.3f, 0.75f, 0.25f, 0, 100, false, true},  {0.06f, 0.6f, 0.3f, 0.7f, 13, 80, true, false},
                          {1.0f, 0.7f, 0.6f, 0.2f, 0, 100, false, true}};
    for (int look = 0; look < 3; ++look)
        for (const Case& c : cases) {
            MP_Params p = baseParams();
            p.p[0][0] = c.radius;
            p.p[1][0] = c.sharp;
            p.p[2][0] = c.px;
            p.p[2][1] = c.py;
            p.p[3][0] = c.mode;
            p.p[3][1] = c.opacity;
            if (c.geometry)
                setGeometry(p, 4);
            MP_UI_SetPanoramaMode(c.pano ? 1 : 0);
            const Picture got = run(kLights[look].kernel, w, h, src, p);
            // The panorama switch is global and outlives the call, so it is put back for the tests
            // that follow. The reference gets the mode as an argument instead.
            MP_UI_SetPanoramaMode(0);
            expectSame(got, lightReference(kLights[look], look, src, w, h, p, c.pano),
                       std::string(kLights[look].kernel) + " r=" + std::to_string(c.radius) + (c.pano ? " pano" : ""));
        }
}

TEST(CurvesRelief, FlatAreaWithCentredLightScalesByTheCurveGain)
{
    // Flat: Dx = Dy = 0, cos = 1, factor 1 + e/2 (e = 0.5 * 2 + 0.001).
    const int w = 15, h = 11;
    const Picture src = flatPicture(w, h, 20000, 10000, 5000);
    MP_Params p = baseParams();
    p.p[0][0] = 0.05f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
    const Picture out = run("MP_calcPixelLightTuner", w, h, src, p);
    const float f = 1.0f + 1.001f / 2.0f;
    // The pixel (7, 5) is far enough from the edges for a radius of 2 to be complete on all sides.
    // With f = 1.5005, 5000 becomes 7502.5 and is truncated to 7502.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(out[3 * (5 * w + 7) + c], static_cast<int>(src[c] * f)) << c;
    // The radius slider at 0 still reads the rows next to the pixel (r = 1), and
    // with unit multiplier 0.5 the default radius is 12.
    EXPECT_EQ(radiusOf(0.0f, p), 1);
    MP_Params q = p;
    q.unit_kernel_multiplier = 0.5f;
    // 0.5 * 50 * 0.5 is 12.5, truncated to 12.
    EXPECT_EQ(radiusOf(0.5f, q), 12);
}

// The reflector written out.
Picture reflectorReference(const Picture& src, int w, int h, const MP_Params& p, bool pano)
{
    // No slider enters the radius here; row 0 holds the light position instead.
    const int r = std::min(50, std::max(1, static_cast<int>(p.previewscalingfactor * 50.0f * p.unit_kernel_multiplier)));
    const float lx = (p.p[0][0] - 0.5f) * 0.5f, ly = (p.p[0][1] - 0.5f) * 0.5f, lz = 0.15f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    // The tint is divided by its largest channel, and the 0.001 prevents a division by zero for a
    // black tint. For 0.9, 0.9, 0.6 the shares are about 0.999, 0.999 and 0.666.
    const float km = std::fmax(std::fmax(p.p[1][2], p.p[1][3]), p.p[1][4]) + 0.001f;
    MP_Params widths = p;
    MP_calcKernelWidths(r, &widths);
    const std::vector<float> P = floatPlane(src, w, h, p);
    return expected(src, w, h, p, 2, 3, [&](const uint16_t* px, int x, int y) {
        const MP_RGBf c = {unit(px[0]), unit(px[1]), unit(px[2])};
        const float L0 = p.lumr * c.r + p.lumg * c.g + p.lumb * c.b;
        float Dx, Dy;
        slope(P, w, h, x, y, r, true, 1.0f, pano, widths, L0, Dx, Dy);
        // The normal has a height of 0.125 here, whose square is the 0.015625 under the root. The
        // two constants must change together or the cosine is no longer normalised.
        const float cs = (Dx * lx + Dy * ly + 0.125f * lz) / (std::sqrt(Dx * Dx + Dy * Dy + 0.015625f) * ll);
        // The highlight is proportional to the pixel's own luminance, which is why black receives
        // none.
        const float s = std::pow(std::fabs(cs), 8.001f) * 5.0005f * (L0 * 0.95f) * ll;
        // The colour is normalised once per run, then scaled by s.
        return MP_RGBf{c.r + s * (p.p[1][2] / km), c.g + s * (p.p[1][3] / km), c.b + s * (p.p[1][4] / km)};
    });
}

MP_Params reflectorParams(float x, float y)
{
    MP_Params p = baseParams();
    p.p[0][0] = x;
    p.p[0][1] = y;
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.9f;
    p.p[1][4] = 0.6f;
    p.p[2][1] = 100.0f;
    p.previewscalingfactor = 0.1f; // radius 5
    return p;
}

TEST(CurvesRelief, ReflectorFollowsItsRulesAndWorkedNumbers)
{
    const int w = 27, h = 19;
    const Picture src = testPicture(w, h, 41);
    for (int pano = 0; pano < 2; ++pano)
        for (int layeredRoad = 0; layeredRoad < 2; ++layeredRoad) {
            MP_Params p = reflectorParams(0.3f, 0.8f);
            // Row 2 carries mode and opacity and row 3 the geometry, the same rows that
            // reflectorReference passes to expected().
            if (layeredRoad) {
                p.p[2][0] = 9;
                p.p[2][1] = 75;
                setGeometry(p, 3);
            }
            MP_UI_SetPanoramaMode(pano);
            const Picture got = run("MP_calcPixelAddReflector", w, h, src, p);
            MP_UI_SetPanoramaMode(0);
            expectSame(got, reflectorReference(src, w, h, p, pano != 0), "reflector");
        }
    // Flat grey 0.5: centre light gives about (56090, 56090, 48316), the default
    // position about (33873, 33873, 33505); black stays black.
    const Picture grey = flatPicture(w, h, 32767, 32767, 32767);
    // Centred light: the cosine is 1 and the light length 0.15, so s is 5.0005 * 0.475 * 0.15 =
    // 0.356. Red becomes 0.5 + 0.356 * 0.999 = 0.856, or about 56090.
    Picture out = run("MP_calcPixelAddReflector", w, h, grey, reflectorParams(0.5f, 0.5f));
    EXPECT_NEAR(out[3 * (9 * w + 13)], 56090, 3);
    EXPECT_NEAR(out[3 * (9 * w + 13) + 2], 48316, 3);
    // Both offsets are -0.125, so the light length is 0.232 and the cosine 0.15 / 0.232 = 0.647.
    // Its power 8.001 is about 0.031, which leaves s near 0.017 and lifts red only to about 0.517.
    out = run("MP_calcPixelAddReflector", w, h, grey, reflectorParams(0.25f, 0.25f));
    EXPECT_NEAR(out[3 * (9 * w + 13)], 33873, 3);
    EXPECT_NEAR(out[3 * (9 * w + 13) + 2], 33505, 3);
    const Picture black = flatPicture(w, h, 0, 0, 0);
    EXPECT_EQ(run("MP_calcPixelAddReflector", w, h, black, reflectorParams(0.5f, 0.5f)), black);
}

// Panorama: the left and right edges see each other, so the result on a picture
// equals the middle third of the result on the picture tiled three times side by
// side without panorama mode.
TEST(CurvesRelief, PanoramaWrapsColumnsOnly)
{
    const int w = 12, h = 9;
    const Picture src = testPicture(w, h, 51);
    // A radius of 5 is less than the 12 columns of one copy, so pixels of the middle copy find the
    // same neighbours in the outer copies as wrapping would give them.
    Picture tiled(static_cast<size_t>(3 * w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int t = 0; t < 3; ++t)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    tiled[(static_cast<size_t>(y) * 3 * w + t * w + x) * 3 + c] = src[(static_cast<size_t>(y) * w + x) * 3 + c];
    for (const char* k : {"MP_calcPixelWaxPaint", "MP_calcPixelSoftRelief", "MP_calcPixelAddReflector"}) {
        MP_Params p = baseParams();
        p.p[0][0] = 0.1f; // radius 5 for the lights; position for the reflector
        p.p[1][0] = 0.5f;
        p.p[2][1] = 0.7f;
        p.p[3][0] = 0.0f;
        p.p[3][1] = std::string(k) == "MP_calcPixelSoftRelief" ? 0.0f : 100.0f;
        p.p[6][1] = 100.0f;
        // Row 2 means different things per kernel: light position for the wax paint, mode and
        // opacity for the reflector. That is why its second value is set to 100 again below.
        p.p[2][0] = std::string(k) == "MP_calcPixelSoftRelief" ? 0.0f : 0.3f; // no smoothing there
        p.p[4][0] = 0.3f;
        p.p[4][1] = 0.6f;
        if (std::string(k) == "MP_calcPixelAddReflector") {
            p.p[2][1] = 100.0f;
            p.previewscalingfactor = 0.1f;
        }
        MP_UI_SetPanoramaMode(1);
        const Picture wrapped = run(k, w, h, src, p);
        MP_UI_SetPanoramaMode(0);
        const Picture wide = run(k, 3 * w, h, tiled, p);
        Picture middle(src.size());
        // Skipping w columns in each row of the wide result selects the middle copy.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    middle[(static_cast<size_t>(y) * w + x) * 3 + c] = wide[(static_cast<size_t>(y) * 3 * w + w + x) * 3 + c];
        if (std::string(k) == "MP_calcPixelSoftRelief")
            EXPECT_LE(maxDiff(wrapped, middle), 1) << k; // the light factor comes from a smoothed plane
        else
            expectSame(wrapped, middle, k);
    }
}

TEST(CurvesRelief, SoftReliefTonesAndKeepsBlack)
{
    const int w = 21, h = 15;
    const Picture src = testPicture(w, h, 61);
    MP_Params p = baseParams();
    p.p[0][0] = 0.1f;
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.35f;
    p.p[4][0] = 0.4f;
    p.p[4][1] = 0.4f;
    p.p[5][2] = 0.47f;
    p.p[5][3] = 0.33f;
    p.p[5][4] = 0.16f;
    p.p[6][1] = 100.0f;
    // t = 0: the lit colour; t = 1 changes the picture towards the tint.
    p.p[3][0] = 0.0f;
    const Picture lit = run("MP_calcPixelSoftRelief", w, h, src, p);
    p.p[3][0] = 1.0f;
    const Picture toned = run("MP_calcPixelSoftRelief", w, h, src, p);
    EXPECT_NE(lit, toned);
    // A flat area with the light at the centre: factor 1 + e/2, no toning.
    MP_Params f = p;
    // The copy was taken after toning had been set to 1, so it has to be switched off again here.
    f.p[3][0] = 0.0f;
    f.p[4][0] = f.p[4][1] = 0.5f;
    const Picture flat = flatPicture(w, h, 20000, 15000, 10000);
    const Picture out = run("MP_calcPixelSoftRelief", w, h, flat, f);
    // e is 1.126, so the factor is 1.563 and 20000 becomes about 31260.
    const float e = 0.75f * 1.5f + 0.001f;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(out[3 * (7 * w + 10) + c], to16(unit(flat[c]) * (1.0f + e / 2.0f))) << c;
    // Black with a black tint stays black at full toning.
    p.p[5][2] = p.p[5][3] = p.p[5][4] = 0.0f;
    const Picture black = flatPicture(w, h, 0, 0, 0);
    // p still has toning at 1, because the flat case changed only its copy.
    EXPECT_EQ(run("MP_calcPixelSoftRelief", w, h, black, p), black);
}

// Parameter rows far beyond their ends, NaN and narrow pictures: no read outside a
// picture or table (this test is the one to run under AddressSanitizer).
TEST(CurvesRelief, RowsBeyondTheirEndsStayInside)
{
    const char* kernels[] = {"MP_calcPixelLightTuner",     "MP_calcPixelWaxPaint",        "MP_calcPixelPlastics",
                             "MP_calcPixelSoftRelief",     "MP_calcPixelAddReflector",    "MP_calcPixelGradationLagrange",
                             "MP_calcPixelAdjustLuminance", "MP_calcPixelColorGradation", "MP_calcPixelPosterize",
                             "MP_calcPixelNegative",       "MP_calcPixelSepia",           "MP_calcPixelGammaColor",
                             "MP_calcPixelColorBalance",   "MP_calcPixelSigmoidColor",    "MP_calcPixelColorPalette",
                             "MP_calcPixelColorSpectrum"};
    const float values[] = {-1.0f, 0.0f, 1.0f, 7.0f, 1e6f, std::nanf("")};
    // Widths 1 and 2 are narrower than even the smallest neighbourhood of three columns, which
    // strains clipping and wrapping most.
    for (int width : {1, 2, 40})
        for (const char* k : kernels)
            for (float v : values)
                for (int pano = 0; pano < 2; ++pano) {
                    MP_Params p = baseParams();
                    for (int row = 0; row < 8; ++row)
                        for (int j = 0; j < 12; ++j)
                            p.p[row][j] = v;
                    // Raising the multiplier along with the rows also pushes the radius
                    // computation far past its upper limit of 50.
                    p.unit_kernel_multiplier = v == 1e6f ? 1e6f : 1.0f;
                    const int h = 5;
                    const Picture src = testPicture(width, h, 71);
                    Picture dst(src.size());
                    MP_UI_SetPanoramaMode(pano);
                    const MP_Result r = MP_calcKernelCPU(k, width, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f);
                    MP_UI_SetPanoramaMode(0);
                    // Only the status is checked. The pixel values are left open, since such
                    // parameters have no expected picture.
                    EXPECT_EQ(r, MP_SUCCESS) << k;
                }
}

} // namespace
