// Median denoise, sharpen and sub-sharpen against straightforward computations of
// their 3 x 3 rules, with their edge and panorama handling.

#include "tests/engine/operators/operator_test_util.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace optest;

namespace {

// Checks the median, sharpen and sub-sharpen kernels by running them on synthetic pictures and
// comparing the result with plain scalar references written here. The references gather a 3 x 3
// window around a pixel, compute the filtered value, mix it with the source through a share and,
// for median and sharpen, a luminance mask curve, and leave rounding to the comparison or truncate
// themselves. The kernels under test and the references must be given the same parameters, so
// shares, modes and opacities appear both in an MP_Params and as literals passed to the reference.
// Panorama mode is global state: it has to be set before a run and is put back to 0 afterwards.
int clampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The remainder of a negative number is negative in C++, hence the second step: with w = 8, x = -1
// gives -1, then 7, and x = 8 gives 0. Without panorama the same positions become 0 and 7.
int column(int x, int w, bool pano) { return pano ? ((x % w) + w) % w : clampI(x, 0, w - 1); }

// ---------------------------------------------------------------- median
Picture medianReference(const Picture& src, int w, int h, float f, const float* curve, bool pano,
                        const MP_Params& p)
{
    // The result goes to a separate picture, so a window never reads a pixel that has already been
    // filtered.
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = at(src, w, x, y);
            float e[3];
            for (int ch = 0; ch < 3; ++ch) {
                // There are always nine samples, because positions past the border fold back onto
                // existing pixels instead of being dropped. In a clamped corner the corner pixel
                // itself counts four times.
                std::array<int, 9> v{};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        v[n++] = at(src, w, column(x + dx, w, pano), clampI(y + dy, 0, h - 1))[ch];
                // Only the fifth smallest of nine is needed, so a partial ordering around index 4
                // is enough.
                std::nth_element(v.begin(), v.begin() + 4, v.end());
                // f is the share of the median: a median of 1000 over a centre of 2000 with f =
                // 0.7 gives 1300. The result stays in float until the mask has been applied.
                e[ch] = float(v[4]) * f + float(c[ch]) * (1.0f - f);
            }
            const float L = float(c[1]) * p.lumg + float(c[0]) * p.lumr + float(c[2]) * p.lumb;
            // The mask is looked up by the truncated luminance of the unfiltered centre. The limit
            // keeps the index on the last of the 65536 entries if the weighted sum rounds above
            // full scale.
            const float m = curve[std::min(65535, static_cast<int>(L))];
            for (int ch = 0; ch < 3; ++ch) {
                // The mask mix in double precision (a share of 0 returns the source).
                const double v = m < 1.0f ? double(m) * e[ch] + (1.0 - double(m)) * double(c[ch]) : double(e[ch]);
                // The cast drops the fraction instead of rounding, so 1299.9 becomes 1299. The
                // tests compare this for equality, which makes the precision and order of the
                // steps above part of the expected result.
                out[(static_cast<size_t>(y) * w + x) * 3 + ch] = static_cast<uint16_t>(v);
            }
        }
    return out;
}

// Expands the six control points of a parameter row into one mask value for each 16-bit luminance,
// the form in which the references index it.
std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

MP_Params medianParams(float f)
{
    // Row 0 holds the share, row 1 the mask curve and row 2 the layer mode and its opacity in
    // percent. Tests that need another curve, mode or geometry overwrite these rows afterwards.
    MP_Params p = baseParams();
    p.p[0][0] = f;
    setFlatCurve(p, 1);
    p.p[2][1] = 100.0f;
    return p;
}

TEST(PrepMedian, PlainWorkerMatchesTheNineValueMedianAtEveryEdge)
{
    // The degenerate sizes make neighbours coincide: in the 1 x 1 picture all nine samples are the
    // same pixel, and in the 9 x 1 picture three equal rows are seen while the columns still wrap.
    struct Case {
        int w, h;
        float f;
        bool curve;
        int pano;
    } cases[] = {{23, 17, 0.7f, false, 0}, {23, 17, 1.0f, true, 0}, {23, 17, 0.7f, true, 1},
                 {1, 9, 1.0f, false, 0},   {9, 1, 1.0f, false, 1},   {1, 1, 0.5f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " f " << c.f << " pano " << c.pano);
        // The worker takes this mode from global state, not from the parameters, so it must be set
        // before both runs below and match the pano argument of the reference.
        MP_UI_SetPanoramaMode(c.pano);
        MP_Params p = medianParams(c.f);
        if (c.curve)
            setCurve(p, 1, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
        const Picture src = randomPicture(c.w, c.h, 77);
        const std::vector<float> t = curveTable(p, 1);
        const Picture expected = medianReference(src, c.w, c.h, c.f, t.data(), c.pano == 1, p);
        EXPECT_EQ(run("MP_calcPixelDeNoiseMedian", c.w, c.h, src, p), expected);
        // In place, as the chain runs it: the same picture.
        Picture inPlace = src;
        MP_Params q = p;
        // Source and destination are one buffer here. A worker that read a neighbour after
        // overwriting it would give a different picture than the run with separate buffers.
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelDeNoiseMedian", c.w, c.h, inPlace.data(), inPlace.data(), 6, 6, &q, -1,
                                   0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(inPlace, expected);
        MP_UI_SetPanoramaMode(0);
    }
}

// Rows go through the worker two at a time within a band, an odd last row alone:
// heights from one row up, odd and even, cut into bands of every length by the
// thread counts, on a picture wide enough for whole vectors and chunks; full share
// straight into the destination, partial share with a mask curve through the
// chunk scratch.
TEST(PrepMedian, RowPairsOddRowsAndBandEdgesMatchTheNineValueMedian)
{
    // Restarts the engine with n threads for one scope and goes back to 8 when the scope ends,
    // including when a test leaves it early, so later tests do not inherit the odd thread count.
    struct Threads {
        explicit Threads(int n) { MP_UI_Init("./textures/", n); }
        ~Threads() { MP_UI_Init("./textures/", 8); }
    };
    const int w = 1103; // three chunks of the mixed path, the last one partial
    for (int threads : {1, 3, 8}) {
        Threads t(threads);
        // The seed below depends on the height, so each height gets its own picture, but all
        // thread counts see the same one and must agree on the same expected result.
        for (int h : {1, 2, 3, 4, 5, 7, 12, 13, 34}) {
            const Picture src = randomPicture(w, h, 300 + h);
            for (float f : {1.0f, 0.6f}) {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << w << "x" << h << " f " << f);
                MP_Params p = medianParams(f);
                if (f < 1.0f)
                    setCurve(p, 1, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
                const std::vector<float> curve = curveTable(p, 1);
                EXPECT_EQ(run("MP_calcPixelDeNoiseMedian", w, h, src, p),
                          medianReference(src, w, h, f, curve.data(), false, p));
            }
        }
    }
}

TEST(PrepMedian, HotPixelGoesAndZeroShareReturnsTheSource)
{
    Picture src = flatPicture(7, 7, 12000, 15000, 9000);
    at(src, 7, 3, 3);
    // Pixel (3, 3) starts at (3 * 7 + 3) * 3 = 72, so index 73 is its green value.
    src[(3 * 7 + 3) * 3 + 1] = 65535; // hot green
    const Picture out = run("MP_calcPixelDeNoiseMedian", 7, 7, src, medianParams(1.0f));
    // The hot pixel is not on the border, so clamping never repeats it. Each window holds at most
    // one 65535 among nine values, and the median stays at 15000.
    EXPECT_EQ(out, flatPicture(7, 7, 12000, 15000, 9000));
    const Picture noisy = randomPicture(15, 11, 3);
    EXPECT_EQ(run("MP_calcPixelDeNoiseMedian", 15, 11, noisy, medianParams(0.0f)), noisy);
}

TEST(PrepMedian, ZeroShareReturnsTheSourceUnderAPartialMask)
{
    // With a mask below 1 the mix v e + (1 - v) c of e = c must still give c: in
    // single precision 1175 under the mask y = x came out as 1174.
    MP_Params p = medianParams(0.0f);
    setCurve(p, 1, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
    // In a one-pixel picture the median equals the source, so any difference can only come from
    // the arithmetic of the two mixes.
    const Picture one = {1175, 1175, 1175};
    EXPECT_EQ(run("MP_calcPixelDeNoiseMedian", 1, 1, one, p), one);
    for (int pano = 0; pano < 2; ++pano) {
        MP_UI_SetPanoramaMode(pano);
        const Picture noisy = randomPicture(41, 23, 9 + pano);
        EXPECT_EQ(run("MP_calcPixelDeNoiseMedian", 41, 23, noisy, p), noisy) << "panorama " << pano;
    }
    MP_UI_SetPanoramaMode(0);
}

TEST(PrepMedian, PanoramaWrapsColumnsOnly)
{
    // A bright column at the right edge: with wrap it is one of the left edge pixel's
    // neighbours; a bright top row is never read by the bottom row.
    const int w = 8, h = 6;
    Picture src = flatPicture(w, h, 1000, 1000, 1000);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            src[(static_cast<size_t>(y) * w + w - 1) * 3 + c] = 60000;
    MP_Params p = medianParams(1.0f);
    MP_UI_SetPanoramaMode(1);
    const Picture wrapped = run("MP_calcPixelDeNoiseMedian", w, h, src, p);
    // The same picture without wrapping is the control: the right edge must come out differently
    // in the two runs, which shows that the mode reaches the worker.
    MP_UI_SetPanoramaMode(0);
    const Picture clamped = run("MP_calcPixelDeNoiseMedian", w, h, src, p);
    // Left edge: clamped sees 9 dark values, wrapped sees 3 bright of 9: still dark.
    EXPECT_EQ(at(wrapped, w, 0, 2)[0], 1000);
    // Right edge: clamped repeats the bright column (6 of 9 bright), wrapped brings in the dark first column.
    EXPECT_EQ(at(clamped, w, w - 1, 2)[0], 60000);
    // The window spans columns 6, 7 and 0, so only three of its nine values are bright and the
    // fifth smallest is dark.
    EXPECT_EQ(at(wrapped, w, w - 1, 2)[0], 1000);
}

TEST(PrepMedian, LayerModeOpacityAndGeometry)
{
    const int w = 29, h = 21;
    const Picture src = randomPicture(w, h, 13);
    MP_Params p = medianParams(0.8f);
    setCurve(p, 1, {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f});
    const std::vector<float> t = curveTable(p, 1);
    // Opacity 50 %, mode 0: the mean of source and filtered picture within one step.
    {
        MP_Params q = p;
        q.p[2][1] = 50.0f;
        const Picture half = run("MP_calcPixelDeNoiseMedian", w, h, src, q);
        const Picture full = run("MP_calcPixelDeNoiseMedian", w, h, src, p);
        // The exact mean can end in one half, which no 16-bit value can meet, so 1.5 leaves one
        // full step beyond that half.
        for (size_t i = 0; i < src.size(); ++i)
            EXPECT_NEAR(half[i], (src[i] + full[i]) / 2.0, 1.5) << i;
    }
    // Mode, opacity and geometry: the filtered colour on the 0..1 scale through the layer step.
    p.p[2][0] = 3.0f; // multiply
    p.p[2][1] = 70.0f;
    // Row 3 holds the geometry for this kernel. The weights computed from the same row on the next
    // line scale the layer pixel by pixel.
    setGeometry(p, 3);
    const std::vector<float> g = geometryWeights(p, 3, w, h);
    const Picture out = run("MP_calcPixelDeNoiseMedian", w, h, src, p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = at(src, w, x, y);
            const MP_RGBf c0{unit(c[0]), unit(c[1]), unit(c[2])};
            const float gw = g[static_cast<size_t>(y) * w + x];
            MP_RGBf r = c0;
            // Where the geometry weight is 0 the expected colour stays the source, so the filtered
            // value need not be computed there.
            if (gw > 0.0f) {
                float e[3];
                const float cs[3] = {c0.r, c0.g, c0.b};
                for (int ch = 0; ch < 3; ++ch) {
                    std::array<int, 9> v{};
                    int n = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            v[n++] = at(src, w, clampI(x + dx, 0, w - 1), clampI(y + dy, 0, h - 1))[ch];
                    std::nth_element(v.begin(), v.begin() + 4, v.end());
                    // The layer path works on the 0..1 scale, unlike the plain reference. The
                    // literal 0.8 repeats the share given to medianParams and has to change with
                    // it.
                    e[ch] = unit(static_cast<uint16_t>(v[4])) * 0.8f + cs[ch] * (1.0f - 0.8f);
                }
                const float L = c0.g * p.lumg + c0.r * p.lumr + c0.b * p.lumb;
                // L is on the 0..1 scale here, so it is scaled to 65535 and truncated to find the
                // table entry, again with a limit at the last index.
                const float m = t[std::min(65535, static_cast<int>(L * 65535.0f))];
                for (int ch = 0; ch < 3; ++ch)
                    e[ch] = m * e[ch] + (1.0f - m) * cs[ch];
                // Mode 3 and opacity 0.7 repeat p[2][0] = 3 and p[2][1] = 70 from above. The mask
                // has already been applied to e, so the layer step sees the masked colour.
                r = layered(c0, {e[0], e[1], e[2]}, 3, 0.7f, gw);
            }
            const uint16_t* o = at(out, w, x, y);
            ASSERT_NEAR(o[0], to16(r.r), 1) << x << "," << y;
            ASSERT_NEAR(o[1], to16(r.g), 1) << x << "," << y;
            ASSERT_NEAR(o[2], to16(r.b), 1) << x << "," << y;
        }
}

// ---------------------------------------------------------------- sharpen
int lum14(const uint16_t* px, const MP_Params& p)
{
    // Luminance in 14-bit fixed point: 16384 stands for 1.0, so a weight of 0.25 becomes 4096. The
    // weights are truncated, so the result may fall slightly below the float luminance. With
    // weights that sum to 1 the largest sum is 65535 * 16384 = 1073725440, which fits a 32-bit
    // int.
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    return (px[0] * wr + px[1] * wg + px[2] * wb) >> 14;
}

// Stretched colour before the clamp; a black centre in a contrasty window keeps its colour.
MP_RGBf sharpenReference(const Picture& src, int w, int h, int x, int y, float s, const std::vector<float>& curve,
                         bool pano, const MP_Params& p)
{
    const uint16_t* c = at(src, w, x, y);
    const MP_RGBf c0{unit(c[0]), unit(c[1]), unit(c[2])};
    const int Lc = lum14(c, p);
    // Starting from the centre keeps lo <= Lc <= hi whatever the window holds.
    int lo = Lc, hi = Lc;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int l = lum14(at(src, w, column(x + dx, w, pano), clampI(y + dy, 0, h - 1)), p);
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    MP_RGBf e = c0;
    // A flat window has nothing to stretch, and Lc is a divisor below. In both cases e stays the
    // source colour.
    if (hi > lo && Lc > 0) {
        // q fades the stretch in with local contrast. A range of 1000 gives about 0.31, and from
        // 3277 upwards q is 1, so faint noise in even areas is hardly amplified.
        const float q = std::min(1.0f, float(hi - lo) * 20.0f / 65535.0f);
        // The gain compares the centre with its window. With s = 1, lo = 20000 and hi = 40000, a
        // centre of 30000 gets 20000 / 19578 = 1.02, a centre of 20000 gets 0.77 and one of 40000
        // gets 1.15: dark pixels get darker and bright ones brighter. The added 32768 keeps the
        // divisor above 0. The halves are integer divisions and lose the odd bit.
        const float f = (1.0f - s) + s * (q * float(Lc - lo / 2) / (float(hi / 2 - lo / 2 + 32768) * float(Lc) / 65535.0f) +
                                          (1.0f - q));
        e = {c0.r * f, c0.g * f, c0.b * f};
    }
    // The mask is indexed by the fixed-point luminance of the centre, not by the float one that
    // the median uses.
    const float g = curve[Lc];
    return {c0.r * (1 - g) + e.r * g, c0.g * (1 - g) + e.g * g, c0.b * (1 - g) + e.b * g};
}

TEST(PrepSharpen, PlainWorkerMatchesTheWindowRule)
{
    const int w = 27, h = 19;
    const Picture src = randomPicture(w, h, 8, 2000, 60000);
    for (int pano = 0; pano <= 1; ++pano) {
        for (float s : {0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "pano " << pano << " s " << s);
            MP_UI_SetPanoramaMode(pano);
            MP_Params p = baseParams();
            p.p[0][0] = s;
            setCurve(p, 1, {1.0f, 1.0f, 0.9f, 0.6f, 0.3f, 0.2f});
            p.p[2][1] = 100.0f;
            const std::vector<float> t = curveTable(p, 1);
            const Picture out = run("MP_calcPixelSharpen", w, h, src, p);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const MP_RGBf r = sharpenReference(src, w, h, x, y, s, t, pano == 1, p);
                    const uint16_t* o = at(out, w, x, y);
                    ASSERT_NEAR(o[0], to16(r.r), 1) << x << "," << y;
                    ASSERT_NEAR(o[1], to16(r.g), 1);
                    ASSERT_NEAR(o[2], to16(r.b), 1);
                }
            MP_UI_SetPanoramaMode(0);
        }
    }
}

TEST(PrepSharpen, FlatPictureZeroStrengthBlackCentreAndLayer)
{
    MP_Params p = baseParams();
    p.p[0][0] = 1.0f;
    setFlatCurve(p, 1);
    p.p[2][1] = 100.0f;
    const Picture flat = flatPicture(6, 5, 30001, 20002, 10003);
    const Picture out = run("MP_calcPixelSharpen", 6, 5, flat, p);
    // With hi equal to lo the colour is left alone, but it still passes through float and back, so
    // the expectation is roundTrip rather than the raw value.
    for (size_t i = 0; i < flat.size(); ++i)
        EXPECT_EQ(out[i], roundTrip(flat[i]));
    // s = 0: every pixel with luminance above 0 comes back converted.
    const Picture noisy = randomPicture(9, 9, 4, 100, 65535);
    MP_Params zero = p;
    // With s = 0 the gain is (1 - 0) + 0 * (...) = 1 for any window, so the conversion to float
    // and back is all that is left.
    zero.p[0][0] = 0.0f;
    const Picture same = run("MP_calcPixelSharpen", 9, 9, noisy, zero);
    for (size_t i = 0; i < noisy.size(); ++i)
        EXPECT_EQ(same[i], roundTrip(noisy[i]));
    // A black centre beside bright neighbours keeps its colour (no 0/0).
    Picture dot = flatPicture(3, 3, 50000, 50000, 50000);
    // Indices 12 to 14 are the three channels of pixel (1, 1), the centre of the 3 x 3 picture.
    dot[12] = dot[13] = dot[14] = 0;
    const Picture dark = run("MP_calcPixelSharpen", 3, 3, dot, p);
    EXPECT_EQ(dark[12], 0);
    // Layer: mode, opacity and geometry over the stretched colour before its clamp.
    const int w = 25, h = 23;
    const Picture src = randomPicture(w, h, 19, 1000, 64000);
    MP_Params q = p;
    q.p[0][0] = 0.8f;
    q.p[2][0] = 12.0f; // soft light
    q.p[2][1] = 65.0f;
    setGeometry(q, 3);
    const std::vector<float> t = curveTable(q, 1);
    const std::vector<float> g = geometryWeights(q, 3, w, h);
    const Picture lay = run("MP_calcPixelSharpen", w, h, src, q);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = at(src, w, x, y);
            const MP_RGBf c0{unit(c[0]), unit(c[1]), unit(c[2])};
            const float gw = g[static_cast<size_t>(y) * w + x];
            // The literals 0.8, 12 and 0.65 repeat the rows set in q. The stretched colour enters
            // the layer step unclamped, so values above 1 take part in the blend.
            const MP_RGBf r = gw > 0.0f ? layered(c0, sharpenReference(src, w, h, x, y, 0.8f, t, false, q), 12, 0.65f, gw)
                                        : c0;
            ASSERT_NEAR(at(lay, w, x, y)[0], to16(r.r), 1) << x << "," << y;
            ASSERT_NEAR(at(lay, w, x, y)[2], to16(r.b), 1) << x << "," << y;
        }
}

// ---------------------------------------------------------------- sub-sharpen
Picture subSharpenReference(const Picture& src, int w, int h, float I, float S, bool pano, const MP_Params& p,
                            std::vector<int>* counts = nullptr)
{
    Picture out(src.size());
    // The window share in 14-bit fixed point, truncated: 0.4 becomes 6553.
    const int s14 = static_cast<int>(S * 16384.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int Yc = lum14(at(src, w, x, y), p);
            int lo = Yc, hi = Yc, n = 0;
            for (int yy = y - 1; yy <= y + 1; ++yy) {
                // Rows outside the picture are left out rather than clamped, also in panorama
                // mode. This differs from median and sharpen, where each window has nine samples.
                if (yy < 0 || yy >= h)
                    continue;
                for (int xx = x - 1; xx <= x + 1; ++xx) {
                    if ((xx < 0 || xx >= w) && !pano)
                        continue;
                    // xx is at least -1, so adding w once is enough to make the remainder
                    // non-negative.
                    const int l = lum14(at(src, w, (xx + w) % w, yy), p);
                    lo = std::min(lo, l);
                    hi = std::max(hi, l);
                    ++n;
                }
            }
            if (counts)
                counts->push_back(n);
            // The window extremes are mixed with the centre by S. Dividing by 32768, twice 16384,
            // also halves them, and lmax gets 0.5 on top. So lmax - lmin is at least 0.5 and can
            // be divided by. With S = 0 both extremes equal the centre and the quotient is lc /
            // (lc + 0.001), just under 1.
            const double Y2 = double(16384 - s14) * Yc;
            const double lmin = (s14 * double(lo) + Y2) / (65535.0 * 32768.0);
            const double lmax = (s14 * double(hi) + Y2) / (65535.0 * 32768.0) + 0.5;
            const double lc = Yc / 65535.0;
            const double f = I * ((lc - lmin) / ((lc + 0.001) * (lmax - lmin))) + (1.0 - I);
            for (int c = 0; c < 3; ++c)
                out[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    static_cast<uint16_t>(std::min(65535.0, at(src, w, x, y)[c] * f));
        }
    return out;
}

TEST(PrepSubSharpen, FixedPointRuleWithPositionsInsideThePicture)
{
    const int w = 13, h = 9;
    const Picture src = randomPicture(w, h, 23);
    for (int pano = 0; pano <= 1; ++pano)
        for (float S : {0.0f, 0.4f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "pano " << pano << " S " << S);
            MP_UI_SetPanoramaMode(pano);
            MP_Params p = baseParams();
            p.p[0][0] = 0.7f;
            p.p[1][0] = S;
            std::vector<int> counts;
            const Picture ref = subSharpenReference(src, w, h, 0.7f, S, pano == 1, p, &counts);
            EXPECT_LE(maxDiff(run("MP_calcPixelSubSharpen", w, h, src, p), ref), 1);
            // counts is in row order: entry 0 is the corner, entry 1 its right neighbour and entry
            // w the first pixel of the second row. Wrapping adds the missing column to the two at
            // the left edge but never a row, so the corner reaches 6 and not 9.
            EXPECT_EQ(counts[0], pano ? 6 : 4);
            EXPECT_EQ(counts[w], pano ? 9 : 6);
            EXPECT_EQ(counts[1], 6);
            MP_UI_SetPanoramaMode(0);
        }
    // I = 0 returns the source exactly; so does geometry weight 0 everywhere.
    MP_Params p = baseParams();
    p.p[1][0] = 0.5f;
    EXPECT_EQ(run("MP_calcPixelSubSharpen", w, h, src, p), src);
    // With full strength the filter would change the picture, so only a geometry weight of 0 can
    // account for an unchanged result. This kernel has no curve row, and its geometry starts in
    // row 2.
    p.p[0][0] = 1.0f;
    p.p[2][0] = 1.0f; // an additive set far outside the picture
    p.p[2][1] = 5.0f;
    p.p[2][2] = 5.0f;
    p.p[2][3] = 0.01f;
    p.p[2][4] = 0.01f;
    EXPECT_EQ(run("MP_calcPixelSubSharpen", w, h, src, p), src);
    // Bright channels are capped at 65535.
    Picture bright = flatPicture(3, 3, 65535, 65535, 100);
    // On an even picture the 0.001 holds the gain just below 1 and the cap would not be reached.
    // Lowering the centre's red lowers lo in the window of pixel 0, which lifts its gain above 1.
    bright[12] = 30000;
    MP_Params q = baseParams();
    q.p[0][0] = 1.0f;
    q.p[1][0] = 1.0f;
    EXPECT_GT(subSharpenReference(bright, 3, 3, 1.0f, 1.0f, false, q)[0], 65534) << "the rule pushes past full scale";
    const Picture capped = run("MP_calcPixelSubSharpen", 3, 3, bright, q);
    EXPECT_EQ(capped[0], 65535);
}

} // namespace
