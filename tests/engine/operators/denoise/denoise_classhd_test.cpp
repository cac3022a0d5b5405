// The classified luminance patch denoise: the plain radius-2 worker admits an
// interior candidate only when the luminance range and mean of its radius-2 diamond
// lie closer than the class threshold to the pixel's own; everything else is the
// luminance patch denoise. Checked against a straightforward non-local means with
// the gate written out, in double precision.

#include "tests/engine/operators/operator_test_util.h"

#include <algorithm>
#include <cmath>

using namespace optest;

namespace {

// Runs the class-gated luminance denoise on synthetic pictures and judges it in two ways: against
// classReference, which recomputes each pixel in double precision with the gate spelled out, and
// against the plain luminance denoise, which it must equal exactly wherever the gate has no
// effect. classParams and the picture builders give both sides of a comparison the same input. The
// last test covers a buffer shared by source and destination, and dimensions too large to
// allocate.
const char* const kClass = "MP_calcPixelDeNoiseLumClassHD";
const char* const kLum = "MP_calcPixelDeNoiseLumHD";

// Row 0 carries the strength, row 1 the quality and row 3 the layer mode and opacity. Opacity
// starts at 100 because a lower value is one of the cases in which the gated worker must give the
// plain result.
MP_Params classParams(float strength, float quality)
{
    MP_Params p = baseParams();
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    setFlatCurve(p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

Picture noisyGradient(int w, int h, uint32_t seed, int amplitude)
{
    Picture pic(static_cast<size_t>(w) * h * 3);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                s = s * 1664525u + 1013904223u;
                // The low bits of a power-of-two generator repeat soonest, so they are shifted
                // out. The remainder runs from 0 to 2 * amplitude, which centres n on zero:
                // amplitude 5000 gives -5000 to 5000.
                const int n = static_cast<int>((s >> 8) % (2u * amplitude + 1)) - amplitude;
                const int v = 12000 + x * 700 + y * 500 + c * 4000 + n;
                // The ramp can pass full scale: at x 39, y 29 the third channel starts from 12000
                // + 27300 + 14500 + 8000 = 61800, and noise of 5000 makes 66800, which would wrap
                // in 16 bits without the clamp.
                pic[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint16_t>(std::clamp(v, 0, 65535));
            }
    return pic;
}

// Both values are in 16-bit steps, so they compare directly with the integer threshold.
struct ClassOf {
    int range, mean;
};

// Radius-2 patches (quality index 2 and above), search radius L = quality index + 1.
Picture classReference(const Picture& src, int w, int h, const MP_Params& p, int thr)
{
    // Quality 0.223 gives 2.007 + 0.1, hence index 2 and search radius 3; quality 0.5 gives index
    // 4 and radius 5. K is fixed, so this reference does not hold for an index below 2.
    const int q = static_cast<int>(p.p[1][0] * 9.0f + 0.1f);
    const int K = 2, L = q + 1;
    const double s = p.p[0][0];
    const double hh = 0.09 * s * s + 1e-6;
    auto lum = [&](int x, int y) {
        const uint16_t* px = at(src, w, x, y);
        return double((p.lumr * unit(px[0]) + p.lumg * unit(px[1])) + p.lumb * unit(px[2]));
    };
    std::vector<ClassOf> cls(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::vector<int> n;
            // Clamped coordinates repeat the edge pixels, so the diamond has 1 + 4 + 8 = 13 taps
            // at every position and the sum below can be divided by a constant.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= 2)
                        n.push_back(std::min(65535, int(float(lum(std::clamp(x + dx, 0, w - 1),
                                                                  std::clamp(y + dy, 0, h - 1))) *
                                                        65535.0f)));
            int sum = 0;
            for (int v : n)
                sum += v;
            cls[size_t(y) * w + x] = {*std::max_element(n.begin(), n.end()) - *std::min_element(n.begin(), n.end()),
                                      sum / 13};
        }
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Within this margin every candidate's whole patch lies inside the picture. With L = 3
            // the margin is 5, so a 40 pixel wide picture has interior columns 5 to 34; outside
            // them the gate is not applied.
            const bool interior = x >= L + K && x < w - L - K && y >= L + K && y < h - L - K;
            // Near an edge the patch is cut to the taps that exist around the pixel: at x = 0 it
            // covers dx 0 to 2. Candidates are compared over the same cut window, and S sums only
            // its weights, so distances stay normalised.
            const int KxS = std::max(-K, -x), KxE = std::min(K, w - 1 - x);
            const int KyS = std::max(-K, -y), KyE = std::min(K, h - 1 - y);
            double S = 0.0;
            for (int dy = KyS; dy <= KyE; ++dy)
                for (int dx = KxS; dx <= KxE; ++dx)
                    if (std::abs(dx) + std::abs(dy) <= K)
                        S += std::exp(-double(dx * dx + dy * dy));
            double SW = 0, SC[3] = {0, 0, 0};
            const ClassOf c0 = cls[size_t(y) * w + x];
            for (int Lym = y - L; Lym <= y + L; ++Lym)
                for (int Lxm = x - L; Lxm <= x + L; ++Lxm) {
                    if (std::abs(Lxm - x) + std::abs(Lym - y) > L)
                        continue;
                    if (Lym + KyS < 0 || Lym + KyE >= h || Lxm + KxS < 0 || Lxm + KxE >= w)
                        continue;
                    if (interior) {
                        const ClassOf cm = cls[size_t(Lym) * w + Lxm];
                        // A difference equal to the threshold already rejects. The pixel itself
                        // differs by 0 and passes for any positive threshold, so SW is at least 1
                        // and the final division is defined.
                        if (std::abs(c0.range - cm.range) >= thr || std::abs(c0.mean - cm.mean) >= thr)
                            continue;
                    }
                    double sum = 0.0;
                    for (int dy = KyS; dy <= KyE; ++dy)
                        for (int dx = KxS; dx <= KxE; ++dx)
                            if (std::abs(dx) + std::abs(dy) <= K) {
                                const double d = lum(Lxm + dx, Lym + dy) - lum(x + dx, y + dy);
                                sum += std::exp(-double(dx * dx + dy * dy)) * d * d;
                            }
                    // The distance is cut to whole 16-bit steps before weighting. At strength 0,
                    // hh is 1e-6, so step 0 weighs 1 while step 1 gives about exp(-233), leaving
                    // only candidates that match to within one step.
                    const double i = std::floor(std::min(65535.0 * sum / S, 65535.0));
                    const double W = std::exp(-(i / 65535.0) * (i / 65535.0) / (hh * hh));
                    SW += W;
                    for (int k = 0; k < 3; ++k)
                        SC[k] += W * unit(at(src, w, Lxm, Lym)[k]);
                }
            uint16_t* o = out.data() + (size_t(y) * w + x) * 3;
            for (int k = 0; k < 3; ++k)
                o[k] = to16(SC[k] / SW);
        }
    return out;
}

// Even ground with sparse bright specks: a speck on the outer ring of a diamond
// barely moves the patch distance (its tap weighs exp(-4)) but raises the diamond's
// luminance range far past the threshold, so the gate decides there.
Picture speckled(int w, int h, uint32_t seed)
{
    Picture pic = randomPicture(w, h, seed, 29000, 31000);
    // The index counts pixels, not samples, so all three channels of a speck change together. As
    // 17 does not divide the width of 40, the specks shift from row to row (columns 0, 17, 34,
    // then 11, 28) instead of lining up.
    for (size_t i = 0; i < pic.size() / 3; i += 17)
        pic[3 * i] = pic[3 * i + 1] = pic[3 * i + 2] = 50000;
    return pic;
}

TEST(DenoiseClassHD, TheGateLeavesOutInteriorCandidatesOfAnotherClass)
{
    const int w = 40, h = 30;
    const Picture pictures[] = {noisyGradient(w, h, 23, 5000), speckled(w, h, 24)};
    for (int k = 0; k < 2; ++k) {
        for (float strength : {0.5f, 0.0f, 1.0f}) {
            for (float quality : {0.223f, 0.5f}) {
                SCOPED_TRACE(testing::Message() << "picture " << k << " strength " << strength << " quality "
                                                << quality);
                const MP_Params p = classParams(strength, quality);
                const float hf = 1e-6f + 0.09f * ((strength * strength) * 1.0f) * (1.0f - 0.0f);
                // The threshold follows the filter strength with a fixed 0.02 on top: strength 0.5
                // gives (0.022501 + 0.02) * 65535, cut to 2785, and strength 1 gives 7208.
                const int thr = int((hf + 0.02f) * 65535.0f);
                const Picture out = run(kClass, w, h, pictures[k], p);
                EXPECT_LE(maxDiff(out, classReference(pictures[k], w, h, p, thr)), 1);
                // The gate matters on the speckled picture (at strength 0 only exact
                // matches weigh anything, with or without it).
                if (k == 1 && strength > 0.0f) {
                    // Without a visible difference from the ungated denoise, agreement with the
                    // reference would say little about the gate.
                    EXPECT_GT(maxDiff(out, run(kLum, w, h, pictures[k], p)), 100);
                }
            }
        }
    }
    // Strength 0 still gives the threshold 1310.
    EXPECT_EQ(int((1e-6f + 0.02f) * 65535.0f), 1310);
}

TEST(DenoiseClassHD, WhereTheGateDoesNotApplyTheResultIsTheLuminanceDenoise)
{
    const int w = 36, h = 28;
    const Picture src = noisyGradient(w, h, 5, 6000);
    // Each row switches on one condition under which the gate must drop out, and the results are
    // compared for exact equality. Qualities 0 and 0.112 give indices 0 and 1.
    struct Case {
        float quality;
        int mode;
        float opacity;
        bool geometry;
    } cases[] = {
        {0.0f, 0, 100, false},   // radius 1
        {0.112f, 0, 100, false}, // radius 1
        {0.5f, 3, 100, false},   // a layer method
        {0.5f, 0, 60, false},    // opacity below 100 %
        {0.5f, 0, 100, true},    // an active geometry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " mode " << c.mode << " opacity " << c.opacity
                                        << " geometry " << c.geometry);
        MP_Params p = classParams(0.6f, c.quality);
        p.p[3][0] = float(c.mode);
        p.p[3][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 4);
        EXPECT_EQ(run(kClass, w, h, src, p), run(kLum, w, h, src, p));
    }
    // A flat picture has range 0 and one mean everywhere: every candidate passes.
    const Picture flat = flatPicture(w, h, 30000, 31000, 29000);
    Picture noisy = flat;
    // A step of 7 samples over 3 channels touches each channel in turn, so the luminance classes
    // do vary slightly.
    for (size_t i = 0; i < noisy.size(); i += 7)
        noisy[i] = uint16_t(noisy[i] + 9); // below the threshold everywhere
    const MP_Params p = classParams(0.5f, 0.5f);
    EXPECT_EQ(run(kClass, w, h, flat, p), run(kLum, w, h, flat, p));
    EXPECT_EQ(run(kClass, w, h, noisy, p), run(kLum, w, h, noisy, p));
}

TEST(DenoiseClassHD, InPlaceAndRefusal)
{
    const int w = 30, h = 24;
    const Picture src = noisyGradient(w, h, 8, 4000);
    MP_Params p = classParams(0.5f, 0.5f);
    const Picture ref = run(kClass, w, h, src, p);
    Picture inPlace = src;
    // Each pixel depends on neighbours on all sides, so the result matches only if pixels already
    // written are not read back as source.
    ASSERT_EQ(MP_calcKernelCPU(kClass, w, h, inPlace.data(), inPlace.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    EXPECT_EQ(inPlace, ref);
    const int huge = 2147483647;
    const Picture tiny(12, 100);
    Picture dst(12, 4321);
    // The buffers hold four pixels, so the size has to be refused before any pixel is read or
    // written; the untouched 4321 fill confirms that nothing was stored.
    EXPECT_EQ(MP_calcKernelCPU(kClass, huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
    EXPECT_EQ(dst, Picture(12, 4321));
}

} // namespace
