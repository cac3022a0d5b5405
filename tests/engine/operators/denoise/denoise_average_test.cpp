// Average denoise and the sub-step average against straightforward computations of
// their 3 x 3 rules, with their edges, panorama wrap, layer steps and refusals.

#include "tests/engine/operators/operator_test_util.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

using namespace optest;

namespace {

int clampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Expands the six points of one spline row into a table with an entry for each 16-bit luminance,
// so the mask strength of a pixel is a plain lookup.
std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

// ---------------------------------------------------------------- average denoise
MP_RGBf averageEffect(const Picture& src, int w, int h, int x, int y, bool pano, const MP_Params& p,
                      const std::vector<float>& power, const std::vector<float>& curve)
{
    // The weights are truncated to 14-bit integers. When they sum to at most one, the weighted sum
    // of three 16-bit channels still fits a 32-bit int.
    const int wr = int(p.lumr * 16383.0f), wg = int(p.lumg * 16383.0f), wb = int(p.lumb * 16383.0f);
    const uint16_t* cp = at(src, w, x, y);
    const float c[3] = {unit(cp[0]), unit(cp[1]), unit(cp[2])};
    const float lsum = c[1] * p.lumg + c[0] * p.lumr + c[2] * p.lumb;
    // The centre luminance comes from floats and the neighbours' from the integer weights, so
    // equal colours can differ by a few units: with weights summing to one, white is about 65535
    // here but at most 65531 as a neighbour. Replacing one path by the other would change the
    // results.
    const int L0 = std::min(65535, int(65535.0f * lsum));
    float s = 0.0f;
    int sum[3] = {0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Panorama mode wraps columns, and the double modulo turns -1 into w - 1. Rows are
            // clamped in both modes, so there are always nine samples.
            const int xx = pano ? ((x + dx) % w + w) % w : clampI(x + dx, 0, w - 1);
            const uint16_t* n = at(src, w, xx, clampI(y + dy, 0, h - 1));
            for (int k = 0; k < 3; ++k)
                sum[k] += n[k];
            // The centre belongs to the colour sum but not to the difference sum: nine colours are
            // added, eight differences.
            if (dx == 0 && dy == 0)
                continue;
            const int ln = (n[0] * wr + n[1] * wg + n[2] * wb) >> 14;
            s += power[std::abs(L0 - ln) & 0xFFFF];
        }
    // Eight terms of at most 1 are divided by nine, so the pixel keeps at most 8/9 of its own
    // colour through lambda, and the mean always has some share.
    const float lambda = s * (1.0f / 9.0f);
    // One factor does three things: it divides by the nine samples, brings 16-bit sums to 0..1 and
    // applies the share 1 - lambda left for the mean.
    const float kappa = (1.0f - lambda) * (1.0f / (9.0f * 65535.0f));
    const float v = curve[L0];
    float e[3];
    for (int k = 0; k < 3; ++k) {
        const float a = float(sum[k]) * kappa + c[k] * lambda;
        // The curve is read at the pixel's own luminance: 0 leaves the pixel as it is, 1 takes the
        // whole mix.
        e[k] = v * a + (1.0f - v) * c[k];
    }
    return {e[0], e[1], e[2]};
}

Picture averageReference(const Picture& src, int w, int h, MP_Params p, bool pano)
{
    const float f = p.p[0][0];
    // The added 0.005 keeps the exponent above zero, so a difference of 0 gives 0 even at f = 0,
    // where 0^0 would give 1. At f = 0 a difference of one unit already gives about 0.95; at f = 1
    // the table is nearly linear.
    std::vector<float> power(65536);
    for (int i = 0; i < 65536; ++i)
        power[i] = float(std::pow(double(i) * double(1.0f / 65535.0f), double(f + 0.005f)));
    const std::vector<float> curve = curveTable(p, 1);
    const int mode = int(p.p[2][0]);
    const float opacity = p.p[2][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, 3, w, h);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* cp = at(src, w, x, y);
            const MP_RGBf c0 = {unit(cp[0]), unit(cp[1]), unit(cp[2])};
            const float gw = g[size_t(y) * w + x];
            MP_RGBf r;
            // Written as a negated comparison so that a weight which is not a number also counts
            // as unselected.
            if (!(gw > 0.0f))
                r = c0;
            else {
                const MP_RGBf e = averageEffect(src, w, h, x, y, pano, p, power, curve);
                // The blend is left out when mode, opacity and selection are all neutral, because
                // its extra float steps could change the last unit and the comparison is exact.
                r = (mode > 0 || opacity < 1.0f || gw < 1.0f || p.geometry_needed) ? layered(c0, e, mode, opacity, gw) : e;
            }
            uint16_t* o = out.data() + (size_t(y) * w + x) * 3;
            o[0] = to16(r.r);
            o[1] = to16(r.g);
            o[2] = to16(r.b);
        }
    return out;
}

// Row 0 holds the exponent f, row 1 the curve (flat by default), row 2 the blend mode and the
// opacity in percent.
MP_Params averageParams(float f)
{
    MP_Params p = baseParams();
    p.p[0][0] = f;
    setFlatCurve(p, 1);
    p.p[2][1] = 100.0f;
    return p;
}

TEST(DenoiseAverage, EveryRowAndEdgeMatchesTheNeighbourhoodRule)
{
    // The one-pixel widths and heights make clamped and wrapped neighbours fall back on the pixel
    // itself.
    struct Case {
        int w, h;
        float f;
        bool curve;
        int pano;
        int mode;
        float opacity;
        bool geometry;
    } cases[] = {
        {23, 17, 0.1f, false, 0, 0, 100, false}, {23, 17, 0.0f, true, 0, 0, 100, false},
        {23, 17, 1.0f, true, 1, 0, 100, false},  {23, 17, 0.5f, false, 0, 0, 50, false},
        {23, 17, 0.5f, false, 0, 3, 100, false}, {23, 17, 0.3f, true, 0, 0, 100, true},
        {1, 9, 0.2f, false, 0, 0, 100, false},   {9, 1, 0.2f, false, 1, 0, 100, false},
        {1, 1, 0.7f, false, 0, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " f " << c.f << " pano " << c.pano << " mode "
                                        << c.mode << " opacity " << c.opacity << " geometry " << c.geometry);
        // Panorama mode is global state and not part of the parameters. It has to be set before
        // the run and reset after the loop, or later tests would wrap too.
        MP_UI_SetPanoramaMode(c.pano);
        MP_Params p = averageParams(c.f);
        if (c.curve)
            setCurve(p, 1, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
        p.p[2][0] = float(c.mode);
        p.p[2][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 3);
        // Low-contrast noise around a mid grey, so both strong and weak mixes occur.
        const Picture src = randomPicture(c.w, c.h, 91, 30000, 36000);
        const Picture got = run("MP_calcPixelDeNoiseAverage", c.w, c.h, src, p);
        EXPECT_EQ(got, averageReference(src, c.w, c.h, p, c.pano == 1));
        // Full-range noise adds large luminance differences, which the narrow band above does not
        // reach.
        const Picture wide = randomPicture(c.w, c.h, 5);
        EXPECT_EQ(run("MP_calcPixelDeNoiseAverage", c.w, c.h, wide, p), averageReference(wide, c.w, c.h, p, c.pano == 1));
    }
    MP_UI_SetPanoramaMode(0);
}

TEST(DenoiseAverage, UniformPictureKeepsItsValueOrLosesOneStep)
{
    for (float f : {0.0f, 0.1f, 1.0f})
        for (uint16_t v : {uint16_t(0), uint16_t(1), uint16_t(12345), uint16_t(40000), uint16_t(65535)}) {
            SCOPED_TRACE(testing::Message() << "f " << f << " v " << v);
            MP_Params p = averageParams(f);
            // An uneven curve is used on purpose: mixing equal values must give the same value at
            // any curve strength.
            setCurve(p, 1, {0.0f, 0.4f, 1.0f, 0.7f, 0.9f, 1.0f});
            const Picture src = flatPicture(6, 5, v, v, v);
            const Picture got = run("MP_calcPixelDeNoiseAverage", 6, 5, src, p);
            // The final conversion truncates, so a float sum just below the exact value loses one
            // unit. A value above v would be an error, hence the one-sided check.
            for (uint16_t o : got)
                EXPECT_TRUE(o == v || o + 1 == v) << o;
        }
}

TEST(DenoiseAverage, CurveZeroGivesTheRoundTripAndOneTheFullMix)
{
    const Picture src = randomPicture(11, 7, 3);
    MP_Params p = averageParams(0.4f);
    setFlatCurve(p, 1, 0.0f);
    const Picture zero = run("MP_calcPixelDeNoiseAverage", 11, 7, src, p);
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(zero[i], roundTrip(src[i])) << i;
    setFlatCurve(p, 1, 1.0f);
    // Guards against a kernel that ignores the curve row: the full mix must differ from the
    // untouched picture.
    EXPECT_NE(run("MP_calcPixelDeNoiseAverage", 11, 7, src, p), zero);
}

// A bright pixel on black: every neighbour differs by its whole luminance, so with
// f = 0 it keeps lambda = 8/9 * (d/65535)^0.005 of its colour and the rest is the mean.
TEST(DenoiseAverage, BrightPixelOnBlackKeepsAboutEightNinths)
{
    Picture src = flatPicture(3, 3, 0, 0, 0);
    // Values 12 to 14 are the pixel (1, 1) of the 3 x 3 picture: (1 * 3 + 1) * 3 = 12.
    src[12] = src[13] = src[14] = 65535;
    MP_Params p = averageParams(0.0f);
    const Picture got = run("MP_calcPixelDeNoiseAverage", 3, 3, src, p);
    const float c = unit(65535);
    const float L0f = 65535.0f * (c * p.lumg + c * p.lumr + c * p.lumb);
    const int L0 = std::min(65535, int(L0f));
    const float t = float(std::pow(double(L0) * double(1.0f / 65535.0f), double(0.005f)));
    // The eight equal terms are added one by one, as averageEffect does, because 8 * t could round
    // differently and the check below is exact.
    float s = 0.0f;
    for (int i = 0; i < 8; ++i)
        s += t;
    const float lambda = s * (1.0f / 9.0f);
    const float a = 65535.0f * ((1.0f - lambda) * (1.0f / (9.0f * 65535.0f))) + c * lambda;
    EXPECT_EQ(got[12], to16(a));
    // The pixel keeps about 8/9 through lambda; the remaining 1/9 goes to the mean, in which the
    // pixel is one of nine, which adds 1/81. Together that is about 59033.
    EXPECT_NEAR(got[12], 65535.0 * (8.0 / 9.0 * 0.9995 + 1.0 / 81.0), 60.0);
    // A black corner sees the bright centre once among nine: its own value is 0 and
    // its neighbours other than the centre are black too.
    EXPECT_GT(got[0], 0);
}

TEST(DenoiseAverage, InPlaceRunEqualsSeparatePictures)
{
    // Every pixel needs the rows above and below it in their source state, which a run into the
    // same buffer would overwrite if it did not keep them.
    const Picture src = randomPicture(40, 150, 17, 20000, 40000);
    MP_Params p = averageParams(0.3f);
    const Picture ref = run("MP_calcPixelDeNoiseAverage", 40, 150, src, p);
    Picture inPlace = src;
    MP_Params q = p;
    ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseAverage", 40, 150, inPlace.data(), inPlace.data(), 6, 6, &q, -1,
                               0.0f, 1.0f),
              MP_SUCCESS);
    EXPECT_EQ(inPlace, ref);
}

// ---------------------------------------------------------------- sub-step average
Picture subReference(const Picture& src, int w, int h, float I, float S, bool pano, const MP_Params& p,
                     const std::vector<float>* geometry = nullptr)
{
    // 64 bits are needed here: nine white samples times the weights reach about 9.7 billion,
    // beyond a 32-bit int.
    const int64_t wr = int(p.lumr * 16383.0f), wg = int(p.lumg * 16383.0f), wb = int(p.lumb * 16383.0f);
    // The factor is 16384, not 16383, so that S = 1 leaves exactly nothing of L0 in the luminance
    // blend below.
    const int64_t ws = int(S * 16384.0f);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = at(src, w, x, y);
            uint16_t* o = out.data() + (size_t(y) * w + x) * 3;
            const float gw = geometry ? (*geometry)[size_t(y) * w + x] : 1.0f;
            // An unselected pixel is copied as integers, without the trip through floats that the
            // average denoise makes.
            if (!(gw > 0.0f)) {
                std::copy(c, c + 3, o);
                continue;
            }
            int64_t sum[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    // The edge rules swap with the mode: panorama wraps columns and leaves out
                    // rows beyond the picture, plain mode leaves out columns and clamps rows. A
                    // border column in plain mode and a border row in panorama mode therefore
                    // count six samples. One axis always supplies three, so n is never zero.
                    if (pano) {
                        if (yy < 0 || yy >= h)
                            continue;
                        xx = (xx % w + w) % w;
                    } else {
                        if (xx < 0 || xx >= w)
                            continue;
                        yy = clampI(yy, 0, h - 1);
                    }
                    const uint16_t* q = at(src, w, xx, yy);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += q[k];
                    ++n;
                }
            const int64_t L0 = (c[0] * wr + c[1] * wg + c[2] * wb) >> 14;
            // The division by n comes before the shift, so the fraction bits of the weights are
            // still there when the mean is taken.
            const int64_t Lm = ((sum[0] * wr + sum[1] * wg + sum[2] * wb) / n) >> 14;
            const int64_t L1 = (Lm * ws + (16384 - ws) * L0) >> 14;
            const int64_t D = std::llabs(L0 - L1 / n);
            const float lambda = (1.0f / float(n)) * float(D) * (1.0f / 65535.0f);
            // The weights add up to one, n * alpha + beta = 1, so an even area keeps its value up
            // to rounding. With lambda = 0, I = 0.6 and S = 0.3, the mean gets 0.18 and the pixel
            // keeps 0.82.
            const float alpha = I * S * (1.0f / float(n)) * (1.0f - lambda);
            const float beta = (lambda + (1.0f - S) * (1.0f - lambda)) * I + (1.0f - I);
            for (int k = 0; k < 3; ++k) {
                float e = alpha * float(sum[k]) + beta * float(c[k]);
                // The selection mix works on the 16-bit scale before the single truncation;
                // truncating first would lose a unit more often.
                if (gw < 1.0f)
                    e = float(c[k]) * (1.0f - gw) + e * gw;
                o[k] = uint16_t(std::min(65535, int(e)));
            }
        }
    return out;
}

MP_Params subParams(float I, float S)
{
    MP_Params p = baseParams();
    p.p[0][0] = I;
    p.p[1][0] = S;
    return p;
}

TEST(DenoiseSubAverage, EveryEdgeAndPanoramaModeMatchesTheRule)
{
    // The small sizes test the sample count: 1 x 1 in plain mode still has three samples, since
    // its rows are clamped while its side columns are left out.
    struct Case {
        int w, h;
        float I, S;
        int pano;
    } cases[] = {{19, 13, 1.0f, 1.0f, 0}, {19, 13, 0.6f, 0.3f, 0}, {19, 13, 0.6f, 0.3f, 1}, {1, 7, 1.0f, 1.0f, 0},
                 {7, 1, 1.0f, 0.5f, 1},   {1, 1, 0.8f, 0.8f, 0},   {2, 2, 1.0f, 1.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " I " << c.I << " S " << c.S << " pano " << c.pano);
        MP_UI_SetPanoramaMode(c.pano);
        const MP_Params p = subParams(c.I, c.S);
        const Picture src = randomPicture(c.w, c.h, 23);
        EXPECT_EQ(run("MP_calcPixelSubDeNoiseAverage", c.w, c.h, src, p),
                  subReference(src, c.w, c.h, c.I, c.S, c.pano == 1, p));
    }
    MP_UI_SetPanoramaMode(0);
}

// The edge counts show in a picture whose only bright column is the last: a mean over
// six pixels (the left-out column) differs from one over nine (the wrapped column).
TEST(DenoiseSubAverage, EdgesLeaveOutColumnsAndPanoramaLeavesOutRows)
{
    Picture src = flatPicture(4, 3, 1000, 1000, 1000);
    // The checks below look at row 1, where all three rows lie inside the picture, so any
    // difference between the runs comes from the columns.
    for (int y = 0; y < 3; ++y)
        for (int k = 0; k < 3; ++k)
            src[(size_t(y) * 4 + 3) * 3 + k] = 60000;
    const MP_Params p = subParams(1.0f, 1.0f);
    MP_UI_SetPanoramaMode(0);
    const Picture plain = run("MP_calcPixelSubDeNoiseAverage", 4, 3, src, p);
    MP_UI_SetPanoramaMode(1);
    const Picture pano = run("MP_calcPixelSubDeNoiseAverage", 4, 3, src, p);
    MP_UI_SetPanoramaMode(0);
    // Without panorama mode column 0 sees only columns 0 and 1: it stays dark.
    EXPECT_EQ(plain[(1 * 4 + 0) * 3], 1000);
    // In panorama mode it sees the bright last column as its left neighbour.
    EXPECT_GT(pano[(1 * 4 + 0) * 3], 1000);
}

TEST(DenoiseSubAverage, NeutralSettingsAndUniformPictures)
{
    const Picture src = randomPicture(17, 11, 8);
    // I = 0 makes alpha exactly 0 and beta exactly 1, so the source must come back unchanged. With
    // S = 0 in the next check, beta is a sum of rounded floats, and truncation may take one unit.
    EXPECT_EQ(run("MP_calcPixelSubDeNoiseAverage", 17, 11, src, subParams(0.0f, 0.7f)), src);
    EXPECT_LE(maxDiff(run("MP_calcPixelSubDeNoiseAverage", 17, 11, src, subParams(1.0f, 0.0f)), src), 1);
    for (uint16_t v : {uint16_t(0), uint16_t(777), uint16_t(32768), uint16_t(65535)}) {
        const Picture flat = flatPicture(5, 4, v, v, v);
        EXPECT_LE(maxDiff(run("MP_calcPixelSubDeNoiseAverage", 5, 4, flat, subParams(1.0f, 1.0f)), flat), 1) << v;
    }
}

// Nine white pixels with weights of one third each: trunc(16383 / 3) = 5461, and
// 65535 * 5461 * 3 >> 14 = 65531 for the centre and the mean alike.
TEST(DenoiseSubAverage, WhiteNeighbourhoodAtThirdWeightsGivesLuminance65531)
{
    MP_Params p = subParams(1.0f, 1.0f);
    p.lumr = p.lumg = p.lumb = 1.0f / 3.0f;
    const Picture flat = flatPicture(3, 3, 65535, 65535, 65535);
    const int64_t w = int(p.lumr * 16383.0f);
    EXPECT_EQ(w, 5461);
    EXPECT_EQ((65535 * w * 3) >> 14, 65531);
    // Mirrors the reference's order for the mean: nine samples summed, divided by nine, then
    // shifted. The division is exact, so the mean matches the single pixel.
    EXPECT_EQ((65535 * 9 * w * 3 / 9) >> 14, 65531);
    EXPECT_EQ(run("MP_calcPixelSubDeNoiseAverage", 3, 3, flat, p), subReference(flat, 3, 3, 1.0f, 1.0f, false, p));
}

TEST(DenoiseSubAverage, PixelsOutsideTheSelectionKeepTheirExactValue)
{
    MP_Params p = subParams(1.0f, 1.0f);
    // The geometry row is 2 here and 3 for the average denoise, because this operator has no curve
    // row in between.
    setGeometry(p, 2);
    const Picture src = randomPicture(21, 15, 4);
    const std::vector<float> g = geometryWeights(p, 2, 21, 15);
    // Without at least one pixel of weight 0 the comparison would not test the exact copy at all.
    ASSERT_TRUE(std::count(g.begin(), g.end(), 0.0f) > 0);
    const Picture got = run("MP_calcPixelSubDeNoiseAverage", 21, 15, src, p);
    EXPECT_EQ(got, subReference(src, 21, 15, 1.0f, 1.0f, false, p, &g));
}

TEST(DenoiseAverages, RefusedScratchReturnsOutOfMemoryAndWritesNothing)
{
    // The buffers hold just 12 values, so a kernel that started work at this size would run past
    // them. It must refuse first and leave the destination's fill value in place.
    const int huge = 2147483647;
    for (const char* kernel : {"MP_calcPixelDeNoiseAverage", "MP_calcPixelSubDeNoiseAverage"}) {
        SCOPED_TRACE(kernel);
        const Picture src(12, 100);
        Picture dst(12, 4321);
        MP_Params p = averageParams(0.5f);
        EXPECT_EQ(MP_calcKernelCPU(kernel, huge, huge, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                  MP_OUTOFMEMORY);
        EXPECT_EQ(dst, Picture(12, 4321));
    }
}

// Rows from files beyond their ends: bounded before they become exponents and weights.
TEST(DenoiseAverages, RowsBeyondTheirEndsActAsTheirBounds)
{
    const Picture src = randomPicture(9, 8, 12);
    EXPECT_EQ(run("MP_calcPixelDeNoiseAverage", 9, 8, src, averageParams(7.0f)),
              run("MP_calcPixelDeNoiseAverage", 9, 8, src, averageParams(1.0f)));
    EXPECT_EQ(run("MP_calcPixelDeNoiseAverage", 9, 8, src, averageParams(-3.0f)),
              run("MP_calcPixelDeNoiseAverage", 9, 8, src, averageParams(0.0f)));
    // A setting that is not a number passes through ordinary comparisons, so it needs its own
    // check: it must act as 0 and not spread into every pixel.
    EXPECT_EQ(run("MP_calcPixelSubDeNoiseAverage", 9, 8, src, subParams(5.0f, NAN)),
              run("MP_calcPixelSubDeNoiseAverage", 9, 8, src, subParams(1.0f, 0.0f)));
}

// ---------------------------------------------------------------- real photograph

TEST(DenoiseAveragePhoto, DefaultRowsRaiseThePSNROfANoisyPhoto)
{
    int w = 0, h = 0;
    const Picture clean = loadPhoto("astronaut.png", w, h);
    // Stops the test here, since neither the noise nor the PSNR means anything without picture
    // data.
    ASSERT_FALSE(clean.empty()) << "sample photo missing";
    const double sigma = 0.04 * 65535.0; // noise of 4 % of full scale
    const Picture noisy = addNoise(clean, sigma, 2024);
    const double before = psnr(noisy, clean);
    MP_Params p = averageParams(0.1f); // the catalogue default
    const Picture out = run("MP_calcPixelDeNoiseAverage", w, h, noisy, p);
    const double after = psnr(out, clean);
    std::printf("MP_calcPixelDeNoiseAverage: PSNR %.2f dB -> %.2f dB (noise sigma %.0f)\n", before, after, sigma);
    // A gain of 2 dB means the mean squared error falls to less than 0.64 of its earlier value.
    // The limit lies below the measured gain to leave room for small numeric changes.
    EXPECT_GT(after, before + 2.0); // measured: +2.6 dB
}

} // namespace
