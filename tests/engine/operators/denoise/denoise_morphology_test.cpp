// Erosion, dilation and Doppler against a straightforward computation of their
// luminance-gated window means, passes, edges, panorama wrap and blends.

#include "tests/engine/operators/operator_test_util.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace optest;

namespace {

// Samples the spline of one parameter row at every 16-bit level, so a luminance can index its
// curve value directly.
std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

enum Kind { Erode, Dilate, Doppler };

// One pass of the rule; 'g' non-null applies the layer step of the fronts.
Picture morphPass(const Picture& in, int w, int h, Kind kind, int r, float q, float v, float u, const MP_Params& p,
                  bool pano, int mode, float opacity, const std::vector<float>* g)
{
    // Each weight is truncated to 14 fractional bits, so the plane can fall slightly below the
    // float luminance: with weights summing to 16382, a grey of 10000 gives 9998.
    const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    std::vector<int> L(in.size() / 3);
    for (size_t i = 0; i < L.size(); ++i)
        L[i] = ((in[3 * i] * wr + in[3 * i + 1] * wg + in[3 * i + 2] * wb) >> 14) & 0xFFFF;
    const std::vector<float> curve = curveTable(p, 2);
    // Erode and Dilate use a Gaussian that a larger 'q' narrows. Doppler mixes a Gaussian of width
    // 'u' with a constant, so distant positions keep at least the share 1 - v. The factor 1/65535
    // cancels in S / E but takes part in the float rounding. With q = 0.735 and r = 1, a side
    // neighbour weighs about 0.29 and a diagonal one about 0.085 before that factor.
    auto weight = [&](int dx, int dy) {
        const float d = float(dx * dx + dy * dy);
        const float wgt = kind == Doppler ? v * std::exp(-d * (1.0f / (u * u))) + (1.0f - v)
                                          : std::exp(-d * ((2.0f * q + 1.0f) / float(2 * r * r)));
        return wgt * (1.0f / 65535.0f);
    };
    Picture out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* cp = at(in, w, x, y);
            const MP_RGBf c = {unit(cp[0]), unit(cp[1]), unit(cp[2])};
            uint16_t* o = out.data() + (size_t(y) * w + x) * 3;
            const float gw = g ? (*g)[size_t(y) * w + x] : 1.0f;
            // A pixel without mask weight skips the window, but it still passes through unit and
            // to16 instead of being copied.
            if (g && !(gw > 0.0f)) {
                o[0] = to16(c.r), o[1] = to16(c.g), o[2] = to16(c.b);
                continue;
            }
            // F indexes the curve table, hence the cap at 65535. It is computed from the floats
            // and not read from L, so a pixel can differ from its own plane entry.
            const int F = std::min(65535, int(65535.0f * (p.lumr * c.r + p.lumg * c.g + p.lumb * c.b)));
            float E = 0, S[3] = {0, 0, 0};
            // Rows beyond the top and bottom drop out in both modes; only columns can wrap.
            for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
                for (int dx = -r; dx <= r; ++dx) {
                    int xx = x + dx;
                    // The second modulo handles negative columns: with w = 4, column -1 stays -1
                    // after the first and becomes 3 after the second. A window wider than the
                    // picture visits a column repeatedly and adds its weight each time.
                    if (pano)
                        xx = (xx % w + w) % w;
                    else if (xx < 0 || xx >= w)
                        continue;
                    const int Ln = L[size_t(yy) * w + xx];
                    float a;
                    if (kind == Erode) {
                        if (!(Ln < F))
                            continue;
                        a = weight(dx, yy - y);
                    } else if (kind == Dilate) {
                        if (!(Ln > F))
                            continue;
                        a = weight(dx, yy - y);
                    } else {
                        if (Ln == F)
                            continue;
                        // Doppler accepts both darker and brighter neighbours and favours those
                        // whose luminance differs most from the centre.
                        a = float(std::abs(Ln - F)) * weight(dx, yy - y);
                    }
                    const uint16_t* n = at(in, w, xx, yy);
                    E += a;
                    for (int k = 0; k < 3; ++k)
                        S[k] += a * float(n[k]);
                }
            MP_RGBf M = c;
            // With no accepted neighbour E is 0, so M stays the pixel itself and the division is
            // avoided. Dividing by 65535 brings the 16-bit sums to the 0..1 scale of c.
            if (E > 0.0f)
                M = {S[0] / (65535.0f * E), S[1] / (65535.0f * E), S[2] / (65535.0f * E)};
            // The curve is read at the centre's luminance: 0 keeps the pixel, 1 takes the full
            // window mean.
            const float k = curve[F];
            MP_RGBf e = {k * M.r + (1.0f - k) * c.r, k * M.g + (1.0f - k) * c.g, k * M.b + (1.0f - k) * c.b};
            if (g)
                e = layered(c, e, mode, opacity, gw);
            o[0] = to16(e.r), o[1] = to16(e.g), o[2] = to16(e.b);
        }
    return out;
}

Picture morphReference(const Picture& src, int w, int h, Kind kind, const MP_Params& p, bool pano)
{
    // A slider of 0..1 becomes 1..10: 0.112 gives int(2.018) = 2 and 1.0 gives int(10.01) = 10.
    // Erode and Dilate use it as the number of passes, Doppler as the radius of its single pass.
    const int n = int(p.p[0][0] * 9.0f + 1.01f);
    const float b = p.p[1][0];
    const int mode = int(p.p[3][0]);
    const float opacity = p.p[3][1] * 0.01f;
    // The prepare call writes into its parameters, so it works on a copy that is only used to read
    // geometry_needed.
    MP_Params prepared = p;
    MP_calcGeometryPrepare(w, h, 4, &prepared);
    const bool layer = mode > 0 || opacity < 1.0f || prepared.geometry_needed != 0;
    const std::vector<float> g = geometryWeights(p, 4, w, h);
    // At b = 0 the constant share is 1 and the window is a plain box; at b = 1 only the Gaussian
    // of width n remains.
    if (kind == Doppler)
        return morphPass(src, w, h, kind, n, 0, std::pow(b, 0.75f), float(n) * (0.5f + 0.5f * b), p, pano, mode,
                         opacity, layer ? &g : nullptr);
    Picture cur = src;
    // Every pass has radius 1 and reads the 16-bit result of the one before, so luminance and
    // curve strength are evaluated afresh each time. The layer step is held back because it must
    // mix the end result with the untouched source once, not once per pass.
    for (int i = 0; i < n; ++i)
        cur = morphPass(cur, w, h, kind, 1, b * 0.98f, 0, 1, p, pano, 0, 1.0f, nullptr);
    if (!layer)
        return cur;
    Picture out(src.size());
    for (size_t i = 0; i < src.size() / 3; ++i) {
        const MP_RGBf c0 = {unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
        const MP_RGBf e = {unit(cur[3 * i]), unit(cur[3 * i + 1]), unit(cur[3 * i + 2])};
        const MP_RGBf r = g[i] > 0.0f ? layered(c0, e, mode, opacity, g[i]) : c0;
        out[3 * i] = to16(r.r), out[3 * i + 1] = to16(r.g), out[3 * i + 2] = to16(r.b);
    }
    return out;
}

const char* kernelOf(Kind k)
{
    return k == Erode ? "MP_calcPixelErode" : (k == Dilate ? "MP_calcPixelDilate" : "MP_calcPixelDoppler");
}

// Row 0 holds the quality, row 1 the sharpness, row 2 the curve. The 100 is a percentage: anything
// lower would switch the layer step on.
MP_Params morphParams(float quality, float sharp)
{
    MP_Params p = baseParams();
    p.p[0][0] = quality;
    p.p[1][0] = sharp;
    setFlatCurve(p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

TEST(DenoiseMorphology, EveryOperatorRowEdgeAndBlendMatchesTheRule)
{
    struct Case {
        int w, h;
        float quality, sharp;
        bool curve;
        int pano, mode;
        float opacity;
        bool geometry;
    } cases[] = {
        {23, 17, 0.112f, 0.75f, false, 0, 0, 100, false}, {23, 17, 0.223f, 0.3f, false, 0, 0, 100, false},
        {23, 17, 0.0f, 0.0f, true, 1, 0, 100, false},     {23, 17, 1.0f, 1.0f, false, 1, 0, 100, false},
        {23, 17, 0.3f, 0.5f, false, 0, 0, 50, false},     {23, 17, 0.3f, 0.5f, false, 0, 6, 100, false},
        {23, 17, 0.2f, 0.6f, true, 1, 0, 100, true},      {4, 9, 0.5f, 0.5f, false, 1, 0, 100, false},
        {9, 1, 0.3f, 0.5f, false, 0, 0, 100, false},      {1, 1, 0.3f, 0.5f, false, 0, 0, 100, false},
    };
    for (Kind kind : {Erode, Dilate, Doppler})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kernelOf(kind) << " " << c.w << "x" << c.h << " quality " << c.quality
                                            << " sharp " << c.sharp << " pano " << c.pano << " mode " << c.mode
                                            << " opacity " << c.opacity << " geometry " << c.geometry);
            // The panorama mode is global and not part of MP_Params, so it is set before each run
            // and put back after the loops; otherwise later tests would inherit the wrap.
            MP_UI_SetPanoramaMode(c.pano);
            MP_Params p = morphParams(c.quality, c.sharp);
            if (c.curve)
                setCurve(p, 2, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
            p.p[3][0] = float(c.mode);
            p.p[3][1] = c.opacity;
            if (c.geometry)
                setGeometry(p, 4);
            const Picture src = randomPicture(c.w, c.h, 83);
            // The comparison is exact, so reordering a float operation in the reference can break
            // it.
            EXPECT_EQ(run(kernelOf(kind), c.w, c.h, src, p), morphReference(src, c.w, c.h, kind, p, c.pano == 1));
        }
    MP_UI_SetPanoramaMode(0);
}

// A bright dot on a dark ground. The ground's plane luminance (fixed point, weights
// summing to 16382) lies below its float luminance, so every ground position passes
// the erosion test and the ground keeps its value; the dot's own position passes too,
// so erosion takes it most of the way to the ground. Dilation finds no brighter
// neighbour at the dot (kept) and spreads it to the ground around it.
TEST(DenoiseMorphology, ErosionTakesDarkerNeighboursAndDilationBrighterOnes)
{
    Picture src = flatPicture(5, 5, 10000, 10000, 10000);
    const size_t dot = (2 * 5 + 2) * 3;
    src[dot] = src[dot + 1] = src[dot + 2] = 50000;
    const MP_Params p = morphParams(0.0f, 0.75f);
    // One pass of radius 1: the dot weighs 1 and its eight neighbours about 1.50 together, which
    // gives 10000 + 40000 / 2.50, roughly 26000.
    const Picture eroded = run("MP_calcPixelErode", 5, 5, src, p);
    EXPECT_GT(eroded[dot], 10000);
    EXPECT_LT(eroded[dot], 30000);
    EXPECT_NEAR(eroded[0], 10000, 1);
    const Picture dilated = run("MP_calcPixelDilate", 5, 5, src, p);
    EXPECT_EQ(dilated[dot], roundTrip(50000)) << "no brighter neighbour: kept";
    EXPECT_NEAR(dilated[(2 * 5 + 1) * 3], 50000, 1) << "the only brighter neighbour wins";
    EXPECT_EQ(dilated[0], roundTrip(10000)) << "the dot is outside the corner's window";
    // Doppler on one colour: every mean is that colour again.
    const Picture flat = flatPicture(4, 3, 30000, 20000, 1000);
    EXPECT_LE(maxDiff(run("MP_calcPixelDoppler", 4, 3, flat, morphParams(0.5f, 0.3f)), flat), 1);
}

TEST(DenoiseMorphology, InPlaceRowsBeyondTheirEndsAndRefusal)
{
    const Picture src = randomPicture(20, 130, 5);
    for (Kind kind : {Erode, Dilate, Doppler}) {
        SCOPED_TRACE(kernelOf(kind));
        MP_Params p = morphParams(0.223f, 0.5f);
        const Picture ref = run(kernelOf(kind), 20, 130, src, p);
        Picture inPlace = src;
        MP_Params q = p;
        // Source and destination are the same buffer here, so a pass that read pixels it had
        // already replaced would differ from 'ref'.
        ASSERT_EQ(MP_calcKernelCPU(kernelOf(kind), 20, 130, inPlace.data(), inPlace.data(), 6, 6, &q, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(inPlace, ref);
        const Picture small = randomPicture(7, 6, 3);
        // The operator has to limit the rows itself; morphReference does not, and a quality of 12
        // would give it 109 passes.
        EXPECT_EQ(run(kernelOf(kind), 7, 6, small, morphParams(12.0f, -4.0f)),
                  run(kernelOf(kind), 7, 6, small, morphParams(1.0f, 0.0f)));
        // The buffers hold only four pixels, so the size must be refused before any pixel is
        // touched; the unchanged 4321 values confirm that nothing was written.
        const int huge = 2147483647;
        const Picture tiny(12, 100);
        Picture dst(12, 4321);
        EXPECT_EQ(MP_calcKernelCPU(kernelOf(kind), huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                  MP_OUTOFMEMORY);
        EXPECT_EQ(dst, Picture(12, 4321));
    }
}

} // namespace
