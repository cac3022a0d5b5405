// The HD patch operators against a straightforward non-local means written from the
// distance rule (cut patches normalised by their own weight sum at every pixel, in
// double precision), their worked numbers, and the denoisers on a real photograph.

#include "tests/engine/operators/operator_test_util.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace optest;

namespace {

// Compares seven patch-based denoise and sharpen kernels with a brute-force non-local means in
// double precision, and measures three denoisers on a photograph with added noise. A table
// describes each patch kernel by its radii, its curve row and its kind, and most tests loop over
// it, build matching parameters and run kernel and reference on a synthetic noisy gradient. The
// reference compares patches, averages the candidates by weight, turns the mean into a denoised or
// sharpened colour, and applies the mask and, if asked, the layer step. The filter strength is
// passed to the reference separately, so it must be computed from the same strength and preview
// scale that the parameters hold.
enum class Kind { LumDenoise, LumSharpen, ChromaDenoise, ChromaSharpen };

struct PatchKernel {
    const char* kernel;
    Kind kind;
    // Row of the mask curve. The following row holds the layer mode and opacity, and the one after
    // that the geometry, so tests derive those rows from this number.
    int splineRow;
    // Patch radius for each of the ten quality levels. A patch is the diamond |dx| + |dy| <= K.
    int K[10];
    // Search radius for each quality level, also a diamond: L = 1 gives 5 candidates and L = 10
    // gives 221.
    int L[10];
};

// The iterated operator keeps its iteration value in row 2, so its curve sits in row 3. The radii
// must equal those the kernels use, or the reference averages other candidates.
const PatchKernel kPatchKernels[] = {
    {"MP_calcPixelDeNoiseLumHD", Kind::LumDenoise, 2, {1, 1, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"MP_calcPixelDeNoiseLumIterHD", Kind::LumDenoise, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"MP_calcPixelDeNoiseLumUHD", Kind::LumDenoise, 2, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    {"MP_calcPixelHDLumSharpen", Kind::LumSharpen, 2, {1, 1, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"MP_calcPixelUHDLumSharpen", Kind::LumSharpen, 2, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    {"MP_calcPixelDeNoiseHD", Kind::ChromaDenoise, 2, {1, 1, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"MP_calcPixelHDSharpen", Kind::ChromaSharpen, 2, {1, 1, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
};

// Chroma kinds compare and weight each colour channel on its own. The luminance kinds derive one
// weight from luminance and use it for all three channels.
bool chroma(Kind k) { return k == Kind::ChromaDenoise || k == Kind::ChromaSharpen; }

double filterStrength(Kind kind, double s, double psf)
{
    // Returns h of the weight formula. At psf = 1, strength 0.5 gives 0.0225 for luminance and
    // 0.0675 for chroma. The added 1e-6 keeps h above 0 at strength 0, where the weight would
    // otherwise divide by zero.
    const double n = s * s * psf;
    return (chroma(kind) ? 0.27 : 0.09) * n * (1.0 - std::sqrt(1.0 - psf)) + 1e-6;
}

MP_Params patchParams(const PatchKernel& pk, float strength, float quality)
{
    MP_Params p = baseParams();
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    setFlatCurve(p, pk.splineRow);
    p.p[pk.splineRow + 1][1] = 100.0f;
    return p;
}

// Non-local means from the rule. The weight is exp(-(trunc(D)/65535)^2 / h^2).
Picture patchReference(const PatchKernel& pk, const Picture& src, int w, int h, const MP_Params& p, double hh,
                       const std::vector<float>& mask, int mode = 0, float opacity = 1.0f,
                       const std::vector<float>* geo = nullptr)
{
    // Maps quality to a level from 0 to 9: 0.223 gives 2.107 and so level 2, 0.5 gives level 4 and
    // 1.0 level 9. The 0.1 keeps a quality of k / 9 from dropping a level through rounding.
    const int q = std::min(9, std::max(0, static_cast<int>(p.p[1][0] * 9.0f + 0.1f)));
    const int K = pk.K[q], L = pk.L[q];
    auto plane = [&](int x, int y, int c) -> double {
        const uint16_t* px = at(src, w, x, y);
        if (c < 3)
            return unit(px[c]);
        // Plane 3 is the luminance of the pixel, which the luminance kinds use for the patch
        // distance.
        return (p.lumr * unit(px[0]) + p.lumg * unit(px[1])) + p.lumb * unit(px[2]);
    };
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double c0[3] = {plane(x, y, 0), plane(x, y, 1), plane(x, y, 2)};
            const double g = geo ? (*geo)[static_cast<size_t>(y) * w + x] : 1.0;
            uint16_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 3;
            // Outside the geometry the pixel is only converted to float and back. The negated test
            // also sends a NaN weight this way.
            if (!(g > 0.0)) {
                for (int c = 0; c < 3; ++c)
                    o[c] = to16(c0[c]);
                continue;
            }
            // The patch is cut to the offsets that stay inside the picture around the current
            // pixel, and candidates use the same cut. At x = 0 with K = 2 only dx from 0 to 2
            // remain.
            const int KxS = std::max(-K, -x), KxE = std::min(K, w - 1 - x);
            const int KyS = std::max(-K, -y), KyE = std::min(K, h - 1 - y);
            // The Gaussian weight sum of the cut patch. For K = 1 it is 1 + 4 / e = 2.47 inside
            // and 1 + 2 / e = 1.74 in a corner. Dividing by it puts border distances on the same
            // scale as those inside.
            double S = 0.0;
            for (int dy = KyS; dy <= KyE; ++dy)
                for (int dx = KxS; dx <= KxE; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= K)
                        S += std::exp(-double(dx * dx + dy * dy));
            // The pixel itself is always a valid candidate with distance 0 and weight 1, so SW is
            // at least 1 for each channel and the division below is defined.
            double SW[3] = {0, 0, 0}, SC[3] = {0, 0, 0};
            for (int Lym = y - L; Lym <= y + L; ++Lym)
                for (int Lxm = x - L; Lxm <= x + L; ++Lxm) {
                    if (std::abs(Lxm - x) + std::abs(Lym - y) > L)
                        continue;
                    // Only candidates whose cut patch lies inside the picture.
                    if (Lym + KyS < 0 || Lym + KyE >= h || Lxm + KxS < 0 || Lxm + KxE >= w)
                        continue;
                    // A luminance kind needs one pass, whose weight goes to all three channels. A
                    // chroma kind takes one pass per channel.
                    for (int c = 0; c < (chroma(pk.kind) ? 3 : 1); ++c) {
                        const int pc = chroma(pk.kind) ? c : 3;
                        double sum = 0.0;
                        for (int dy = KyS; dy <= KyE; ++dy)
                            for (int dx = KxS; dx <= KxE; ++dx)
                                if (std::abs(dx) + std::abs(dy) <= K) {
                                    const double d = plane(Lxm + dx, Lym + dy, pc) - plane(x + dx, y + dy, pc);
                                    sum += std::exp(-double(dx * dx + dy * dy)) * d * d;
                                }
                        const double D = 65535.0 * sum / S;
                        // The distance is truncated to a whole step and capped at full scale
                        // before weighting. A constant difference of 0.1 gives D = 655.35, so 655,
                        // and with h = 0.0225 a weight of about 0.82.
                        const double i = std::floor(std::min(D, 65535.0));
                        const double W = std::exp(-(i / 65535.0) * (i / 65535.0) / (hh * hh));
                        for (int k = 0; k < 3; ++k) {
                            if (chroma(pk.kind) && k != c)
                                continue;
                            SW[k] += W;
                            SC[k] += W * plane(Lxm, Lym, k);
                        }
                    }
                }
            const double lum0 = (p.lumr * c0[0] + p.lumg * c0[1]) + p.lumb * c0[2];
            // The mask comes from the centre pixel's own luminance, not from the filtered one.
            const double v = mask[std::min(65535, static_cast<int>(lum0 * 65535.0))];
            float r[3];
            for (int c = 0; c < 3; ++c) {
                // The luminance kinds add the same weights to all channels, so the first sum
                // serves for the three of them.
                const double E = SC[chroma(pk.kind) ? c : c] / SW[chroma(pk.kind) ? c : 0];
                double e;
                switch (pk.kind) {
                case Kind::LumDenoise:
                case Kind::ChromaDenoise: e = E; break;
                // Sharpening pushes the colour away from the local mean. With c0 = 0.5 and E = 0.4
                // the luminance kinds give 0.62 and the chroma sharpen 0.6.
                case Kind::LumSharpen: e = c0[c] + 1.2 * (c0[c] - E); break;
                default: e = 2.0 * c0[c] - E; break;
                }
                r[c] = static_cast<float>(v * e + (1.0 - v) * c0[c]);
            }
            MP_RGBf res{r[0], r[1], r[2]};
            const MP_RGBf base{float(c0[0]), float(c0[1]), float(c0[2])};
            // Sharpened values can leave 0..1. The layer step receives them unclamped, and only
            // the plain path clamps here.
            res = (mode > 0 || opacity < 1.0f || geo) ? layered(base, res, mode, opacity, static_cast<float>(g))
                                                      : MP_RGBf{MP_clampUnit(res.r), MP_clampUnit(res.g),
                                                                MP_clampUnit(res.b)};
            o[0] = to16(res.r);
            o[1] = to16(res.g);
            o[2] = to16(res.b);
        }
    return out;
}

// A smooth picture with noise of about the patch strength, so weights spread over 0..1.
Picture noisyGradient(int w, int h, uint32_t seed, int amplitude)
{
    Picture pic(static_cast<size_t>(w) * h * 3);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Unsigned arithmetic wraps modulo 2^32, which is well defined, so a seed gives
                // the same picture on each platform.
                s = s * 1664525u + 1013904223u;
                // The low bits of such a generator repeat quickly, so they are shifted out. The
                // remainder gives whole numbers from -amplitude to +amplitude.
                const int n = static_cast<int>((s >> 8) % (2u * amplitude + 1)) - amplitude;
                const int v = 12000 + x * 700 + y * 500 + c * 4000 + n;
                // Large pictures need the limit: at x = 39, y = 29 and c = 2 the gradient alone
                // reaches 61800, and noise of 9000 would pass 65535.
                pic[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(std::clamp(v, 0, 65535));
            }
    return pic;
}

std::vector<float> curveTable(const MP_Params& p, int row)
{
    // One entry for each 16-bit luminance, matching the index limit of 65535 in patchReference.
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

TEST(PrepPatch, EveryOperatorMatchesTheDistanceRuleInsideAndAtTheBorders)
{
    const int w = 40, h = 30;
    for (const PatchKernel& pk : kPatchKernels) {
        // These select levels 0, 2 and 4, so both patch radii occur where a kernel has two. With
        // the larger search radii many candidates fall outside the 40 x 30 picture and the border
        // rule decides the result.
        for (float quality : {0.0f, 0.223f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << pk.kernel << " quality " << quality);
            const Picture src = noisyGradient(w, h, 17, chroma(pk.kind) ? 9000 : 5000);
            MP_Params p = patchParams(pk, 0.5f, quality);
            setCurve(p, pk.splineRow, {1.0f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f});
            // The 0.5 must be the strength passed to patchParams, since the reference takes h from
            // here and not from the parameters.
            const Picture ref = patchReference(pk, src, w, h, p, filterStrength(pk.kind, 0.5, 1.0),
                                               curveTable(p, pk.splineRow));
            const Picture out = run(pk.kernel, w, h, src, p);
            EXPECT_LE(maxDiff(out, ref), 1);
            // Guards against a kernel that returns its input, which a weak filter could otherwise
            // hide behind the comparison above.
            EXPECT_GT(maxDiff(out, src), 100) << "the operator changed the picture";
        }
    }
}

TEST(PrepPatch, LayerModeOpacityAndGeometryOfEachFamily)
{
    const int w = 36, h = 28;
    // One luminance denoiser, one luminance sharpener and one chroma denoiser. All three have
    // their curve in row 2, so mode and opacity are in row 3 and geometry in row 4.
    for (const PatchKernel* pk : {&kPatchKernels[0], &kPatchKernels[3], &kPatchKernels[5]}) {
        SCOPED_TRACE(pk->kernel);
        const Picture src = noisyGradient(w, h, 5, 6000);
        MP_Params p = patchParams(*pk, 0.6f, 0.223f);
        p.p[3][0] = 13.0f; // hard light
        p.p[3][1] = 55.0f;
        setGeometry(p, 4);
        const std::vector<float> g = geometryWeights(p, 4, w, h);
        const Picture ref = patchReference(*pk, src, w, h, p, filterStrength(pk->kind, 0.6, 1.0),
                                           curveTable(p, 2), 13, 0.55f, &g);
        EXPECT_LE(maxDiff(run(pk->kernel, w, h, src, p), ref), 1);
    }
}

TEST(PrepPatch, WorkedNumbersOfTheLuminanceSharpen)
{
    // Luminance from red alone and red flat: every patch matches exactly, so at
    // strength 0 every candidate weighs 1 and E is the window's plain mean.
    const int w = 5, h = 5;
    Picture src = flatPicture(w, h, 30000, 24575, 1000);
    // Index (2 * 5 + 2) * 3 + 1 = 37 is the green value of the centre pixel (2, 2).
    src[(2 * w + 2) * 3 + 1] = 32768; // centre green about 0.5; the diamond's mean about 0.4
    for (float mask : {1.0f, 0.5f}) {
        MP_Params p = patchParams(kPatchKernels[3], 0.0f, 0.0f); // q = 0: K = 1, L = 1
        p.lumr = 1.0f;
        p.lumg = p.lumb = 0.0f;
        setFlatCurve(p, 2, mask);
        const Picture out = run("MP_calcPixelHDLumSharpen", w, h, src, p);
        const float c0 = unit(32768), n = unit(24575);
        // The window is the centre and its four neighbours, all with weight 1: (0.5 + 4 * 0.375) /
        // 5 = 0.4.
        const float E = (c0 + 4.0f * n) * (1.0f / 5.0f);
        const float x1 = 2.0f * c0 - E;
        // x1 + 0.2 (x1 - c0) is another way to write c0 + 1.2 (c0 - E). Here x1 is 0.6 and the
        // sharpened value 0.62.
        const float expect = c0 * (1.0f - mask) + (x1 + 0.2f * (x1 - c0)) * mask;
        EXPECT_NEAR(out[(2 * w + 2) * 3 + 1], to16(expect), 1);
        // 0.62 * 65535 is 40631, and half the mask gives 0.56 or 36699. A gain of 1.0 would give
        // 39321 at full mask, far outside the tolerance of 4.
        EXPECT_NEAR(out[(2 * w + 2) * 3 + 1], mask == 1.0f ? 40631 : 36699, 4) << "gain 1.2, not 1.0";
    }
}

TEST(PrepPatch, StrengthZeroStillAveragesExactMatchesAndMaskZeroKeepsTheSource)
{
    const int w = 9, h = 9;
    Picture src = noisyGradient(w, h, 2, 3000);
    for (size_t i = 0; i < src.size(); i += 3)
        src[i] = 30000; // red flat: luminance from red alone is flat
    // At strength 0, h is 1e-6. A distance of 0 still weighs 1, but one step of 1 / 65535 already
    // gives exp(-233), which is practically 0, so only matching patches are averaged.
    MP_Params p = patchParams(kPatchKernels[0], 0.0f, 0.0f);
    p.lumr = 1.0f;
    p.lumg = p.lumb = 0.0f;
    const Picture out = run("MP_calcPixelDeNoiseLumHD", w, h, src, p);
    // Interior pixel (4, 4): the mean of its five-candidate diamond in green.
    double sum = 0.0;
    for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}})
        sum += unit(at(src, w, 4 + dx, 4 + dy)[1]);
    EXPECT_NEAR(at(out, w, 4, 4)[1], to16(sum / 5.0), 1);
    // Mask 0 everywhere: every pixel is its own value converted to float and back.
    for (const PatchKernel& pk : kPatchKernels) {
        MP_Params q = patchParams(pk, 0.7f, 0.3f);
        // With v = 0 the mix v e + (1 - v) c0 returns c0 for denoisers and sharpeners alike.
        setFlatCurve(q, pk.splineRow, 0.0f);
        const Picture same = run(pk.kernel, w, h, src, q);
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_EQ(same[i], roundTrip(src[i])) << pk.kernel;
    }
    // A one-pixel picture: patch and window are the pixel itself.
    for (const PatchKernel& pk : kPatchKernels) {
        // Even at the largest search radius all other candidates lie outside the picture, so E
        // equals the pixel and the sharpeners have no difference to amplify.
        const Picture one = {40000, 1, 65535};
        const Picture r = run(pk.kernel, 1, 1, one, patchParams(pk, 0.5f, 1.0f));
        EXPECT_EQ(r, (Picture{roundTrip(40000), roundTrip(1), roundTrip(65535)})) << pk.kernel;
    }
}

TEST(PrepPatch, QualityAndStrengthBeyondTheirRowsAreBounded)
{
    const int w = 24, h = 20;
    const Picture src = noisyGradient(w, h, 3, 4000);
    for (const PatchKernel& pk : kPatchKernels) {
        SCOPED_TRACE(pk.kernel);
        const Picture top = run(pk.kernel, w, h, src, patchParams(pk, 1.0f, 1.0f));
        EXPECT_EQ(run(pk.kernel, w, h, src, patchParams(pk, 1.0f, 1.5f)), top);
        // Without a limit a quality of 40 would ask for level 360 of a ten-entry row. Strength
        // above 1 must give the same picture as 1.
        EXPECT_EQ(run(pk.kernel, w, h, src, patchParams(pk, 7.0f, 40.0f)), top);
        const Picture bottom = run(pk.kernel, w, h, src, patchParams(pk, 0.0f, 0.0f));
        EXPECT_EQ(run(pk.kernel, w, h, src, patchParams(pk, -3.0f, -0.5f)), bottom);
        // Comparisons with NaN are false, so the outcome of a clamp depends on how it is written.
        // The test fixes it to the lower bound for strength and quality.
        EXPECT_EQ(run(pk.kernel, w, h, src, patchParams(pk, NAN, NAN)), bottom);
        MP_Params big = patchParams(pk, 0.5f, 0.5f);
        big.previewscalingfactor = 4.0f; // callers pass (0, 1]; above 1 counts as 1
        EXPECT_EQ(run(pk.kernel, w, h, src, big), run(pk.kernel, w, h, src, patchParams(pk, 0.5f, 0.5f)));
    }
}


TEST(PrepPatch, PreviewScaleIterationsRowAndPanoramaMode)
{
    const int w = 30, h = 26;
    const Picture src = noisyGradient(w, h, 29, 7000);
    for (const PatchKernel& pk : kPatchKernels) {
        SCOPED_TRACE(pk.kernel);
        // Preview scaling 0.5: h shrinks with psf (1 - sqrt(1 - psf)).
        MP_Params p = patchParams(pk, 0.9f, 0.223f);
        // At strength 0.9 the luminance h falls from 0.0729 to about 0.0107, since 0.5 * (1 -
        // sqrt(0.5)) is 0.146.
        p.previewscalingfactor = 0.5f;
        const Picture ref = patchReference(pk, src, w, h, p, filterStrength(pk.kind, 0.9, 0.5),
                                           curveTable(p, pk.splineRow));
        const Picture out = run(pk.kernel, w, h, src, p);
        EXPECT_LE(maxDiff(out, ref), 1);
        // The search window never wraps, also in panorama mode.
        MP_UI_SetPanoramaMode(1);
        EXPECT_EQ(run(pk.kernel, w, h, src, p), out);
        MP_UI_SetPanoramaMode(0);
    }
    // The iterated operator's iteration row does not change a single run.
    MP_Params p = patchParams(kPatchKernels[1], 0.6f, 0.3f);
    p.p[2][0] = 0.05f;
    const Picture a = run("MP_calcPixelDeNoiseLumIterHD", w, h, src, p);
    p.p[2][0] = 1.0f;
    EXPECT_EQ(run("MP_calcPixelDeNoiseLumIterHD", w, h, src, p), a);
}

// ---------------------------------------------------------------- real photograph

TEST(PrepDenoisePhoto, DefaultRowsRaiseThePSNROfANoisyPhoto)
{
    int w = 0, h = 0;
    const Picture clean = loadPhoto("astronaut.png", w, h);
    ASSERT_FALSE(clean.empty()) << "sample photo missing";
    const double sigma = 0.04 * 65535.0; // noise of 4 % of full scale
    // The fixed seed gives each operator the same noise on each run, so the margins below are
    // compared with one constant starting value.
    const Picture noisy = addNoise(clean, sigma, 2024);
    const double before = psnr(noisy, clean);
    struct Case {
        const char* kernel;
        int splineRow;
        double margin; // dB the operator must add at its default rows
    } cases[] = {
        {"MP_calcPixelDeNoiseMedian", 1, 2.5},
        {"MP_calcPixelDeNoiseLumHD", 2, 5.0},
        {"MP_calcPixelDeNoiseHD", 2, 4.0},
    };
    for (const Case& c : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = std::string(c.kernel) == "MP_calcPixelDeNoiseMedian" ? 0.5f : 0.3f; // catalogue defaults
        p.p[1][0] = 0.223f;
        // This has to follow the quality value above: the median keeps its curve in row 1, where
        // that value was just stored.
        setFlatCurve(p, c.splineRow);
        p.p[c.splineRow + 1][1] = 100.0f;
        const Picture out = run(c.kernel, w, h, noisy, p);
        const double after = psnr(out, clean);
        std::printf("%s: PSNR %.2f dB -> %.2f dB (noise sigma %.0f)\n", c.kernel, before, after, sigma);
        // The margin is a minimum gain over the noisy picture rather than an exact result.
        EXPECT_GT(after, before + c.margin) << c.kernel;
    }
}

} // namespace
