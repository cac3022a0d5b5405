// Gradient HD sharpen and gradient soften: the gradient weight plane against a
// straightforward computation of its axis-weighted slope, the local-contrast step
// run with the record the rule prepares, the 14-bit and layer blends, the record
// restored byte for byte, and the refusals.

#include "tests/engine/operators/operator_test_util.h"

#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/light/light_internal.h"

#include <cmath>
#include <cstdlib>

using namespace optest;

namespace {

using Front = MP_Result (*)(int, int, const uint16_t*, uint16_t*, int, int, MP_Params*);

std::vector<uint16_t> weightReference(const Picture& src, int w, int h, const MP_Params& p, bool soften)
{
    // The radius is truncated and then held within 1 to 50: 0.125 gives 6.25, so 6 when both scale
    // factors are 1, and 0 still gives 1.
    const int r = std::clamp(int(p.p[0][0] * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier), 1, 50);
    const double K = p.p[1][0];
    const double b = soften ? 0.75 * K : 0.75 * (1.0 - K);
    // The exponent that shapes the weights. K = 0.5 gives b = 0.375 and e = 0.5635 for both
    // operators. The added 0.001 keeps e above zero, since pow(0, 0) is 1 and a zero slope would
    // then get full weight.
    const float e = float(4.0 * b * b + 0.001);
    // The width table is written into the record, so a copy takes it. Entry 500 + dy then holds
    // the half width of the window in row dy.
    MP_Params widths = p;
    MP_calcKernelWidths(r, &widths);
    // An odd axis weight that falls with distance: for r = 6 it is 3 at k = 1, 2 at k = 2, -3 at k
    // = -1 and 0 on the axis. Equal differences on opposite sides cancel.
    auto a = [&](int k) { return (k > 0 ? 1.0f : (k < 0 ? -1.0f : 0.0f)) * float(r) / (float(std::abs(k)) + 1.0f); };
    const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    auto P = [&](int x, int y) {
        const uint16_t* n = at(src, w, x, y);
        return float((n[0] * wr + n[1] * wg + n[2] * wb) >> 14) * (1.0f / 65535.0f);
    };
    std::vector<uint16_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = at(src, w, x, y);
            const float L0 = p.lumr * unit(c[0]) + p.lumg * unit(c[1]) + p.lumb * unit(c[2]);
            float Gx = 0, Gy = 0, Nx = 0, Ny = 0;
            // The window is cut at the picture's border rather than padded, so pixels near it sum
            // over fewer neighbours and the two sides no longer balance.
            for (int dy = std::max(-r, -y); dy <= std::min(r, h - 1 - y); ++dy) {
                const int hw = widths.lx[500 + dy];
                int n = 0;
                for (int dx = std::max(-hw, -x); dx <= std::min(hw, w - 1 - x); ++dx) {
                    const float d = L0 - P(x + dx, y + dy);
                    Gx += a(dx) * d;
                    Gy += a(dy) * d;
                    Nx += std::fabs(a(dx));
                    ++n;
                }
                // The row weight is the same for the n pixels visited, so it is added once,
                // multiplied by n. Only pixels inside the cut window count.
                Ny += float(n) * std::fabs(a(dy));
            }
            // Dividing by the weights actually used makes cut windows comparable with full ones.
            // If the right half lies 0.1 below the centre and the left half equals it, Gx is 0.25.
            // A picture one pixel wide has Nx = 0 and skips this.
            if (Nx > 0)
                Gx = Gx * 5.0f / Nx;
            if (Ny > 0)
                Gy = Gy * 5.0f / Ny;
            const float g = std::min(1.0f, std::fabs(Gx) + std::fabs(Gy));
            // Sharpening weights contours and softening weights flat areas, so the slope is
            // inverted for the latter before the power is applied.
            const float gi = (soften ? 1.0f - g : g) * 65535.0f;
            const int i = gi >= 65535.0f ? 65535 : (gi > 0.0f ? int(gi) : 0);
            // The power is taken on the 16-bit index, not on g itself, so its truncation is part
            // of the result. With e = 0.5635 a value of 0.25 becomes about 0.46 of full weight.
            out[size_t(y) * w + x] = uint16_t(int(float(std::pow(double(i) / 65535.0, double(e))) * 65535.0f));
        }
    return out;
}

// The local-contrast step with the record the rule prepares for it.
Picture contrastReference(const Picture& src, int w, int h, const MP_Params& p, bool soften)
{
    MP_Params q = p;
    q.p[0][0] = 0.1f;
    // The width is computed in double: 0.1f is slightly above 0.1, so 500 times it truncates to 50
    // at scale 1. These widths differ from those of the weight plane, so the table is filled anew.
    MP_calcKernelWidths(int(double(q.previewscalingfactor) * (500.0 * double(0.1f)) * double(q.unit_kernel_multiplier)),
                        &q);
    // This value is what separates the two operators in the contrast step; the rest of the record
    // is prepared alike for both.
    q.p[1][0] = soften ? 0.0f : 1.0f;
    q.p[3][0] = 0.0f;
    q.p[3][1] = 100.0f;
    // The curve moves from row 4 to row 2, where this step expects it, and row 4 is then cleared
    // so that the old curve is not left there. Row 3 asks for mode 0 at full opacity, because the
    // caller does the final blend.
    std::memcpy(q.p[2], p.p[4], sizeof(q.p[2]));
    std::memset(q.p[4], 0, sizeof(q.p[4]));
    Picture out(src.size());
    EXPECT_EQ(MP_calcPixelLocalContrast(w, h, src.data(), out.data(), 6, 6, &q), MP_SUCCESS);
    return out;
}

Picture gradientReference(const Picture& src, int w, int h, const MP_Params& p, bool soften)
{
    const std::vector<uint16_t> wt = weightReference(src, w, h, p, soften);
    const Picture lc = contrastReference(src, w, h, p, soften);
    const float s = p.p[2][0];
    const int mode = int(p.p[5][0]);
    const float opacity = p.p[5][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, 6, w, h);
    MP_Params prepared = p;
    MP_calcGeometryPrepare(w, h, 6, &prepared);
    // Decides between two arithmetics that can round differently: the 14-bit integer mix when no
    // layer setting is active, and the float mix with layered otherwise.
    const bool layer = mode > 0 || opacity < 1.0f || prepared.geometry_needed != 0;
    Picture out(src.size());
    const int s14 = int(s * 16384.0f);
    for (size_t i = 0; i < wt.size(); ++i) {
        if (!layer) {
            // The 16-bit weight is cut to 14 bits before the strength is applied. Weight 65535 and
            // strength 0.75 give 16383 * 12288 >> 14 = 12287 of 16384.
            const int k = ((wt[i] >> 2) * s14) >> 14;
            // The two factors add up to 16384, so the sum stays below 2^31 and fits an int. With k
            // = 0 the source value comes back exactly.
            for (int ch = 0; ch < 3; ++ch)
                out[3 * i + ch] = uint16_t((lc[3 * i + ch] * k + src[3 * i + ch] * (16384 - k)) >> 14);
            continue;
        }
        const MP_RGBf c = {unit(src[3 * i]), unit(src[3 * i + 1]), unit(src[3 * i + 2])};
        MP_RGBf r = c;
        if (g[i] > 0.0f) {
            // Here the weight keeps its 16 bits, and the mix of source and contrast result is the
            // effect that layered then blends over the source.
            const float t = unit(wt[i]) * s;
            const MP_RGBf l = {unit(lc[3 * i]), unit(lc[3 * i + 1]), unit(lc[3 * i + 2])};
            const MP_RGBf e = {c.r * (1.0f - t) + l.r * t, c.g * (1.0f - t) + l.g * t, c.b * (1.0f - t) + l.b * t};
            r = layered(c, e, mode, opacity, g[i]);
        }
        out[3 * i] = to16(r.r), out[3 * i + 1] = to16(r.g), out[3 * i + 2] = to16(r.b);
    }
    return out;
}

MP_Params gradientParams(float radius, float contour, float strength)
{
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = contour;
    p.p[2][0] = strength;
    p.p[3][0] = 0.223f;
    setFlatCurve(p, 4);
    p.p[5][1] = 100.0f;
    return p;
}

// Soft shapes with fine noise: contours and flat areas both present.
Picture shapes(int w, int h, uint32_t seed)
{
    Picture pic = randomPicture(w, h, seed, 0, 800);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A disc with a radius of a third of the height. The brightest sample is about 15000 +
            // 30000 + 4000 + 800 = 49800, so the 16-bit addition does not wrap.
            const int inside = (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < (h * h) / 9;
            for (int ch = 0; ch < 3; ++ch)
                pic[(size_t(y) * w + x) * 3 + ch] += uint16_t(15000 + inside * 30000 + ch * 2000);
        }
    return pic;
}

// Calls the front directly instead of by kernel name. The record is passed by reference because
// the front may leave its geometry prepared in it, and the fill of 7 exposes pixels that were not
// written.
Picture runFront(Front f, const Picture& src, int w, int h, MP_Params& p)
{
    Picture dst(src.size(), 7);
    EXPECT_EQ(f(w, h, src.data(), dst.data(), 6, 6, &p), MP_SUCCESS);
    return dst;
}

TEST(DenoiseGradient, WeightsContrastAndBlendsMatchTheRule)
{
    struct Case {
        bool soften;
        float radius, contour, strength;
        int mode;
        float opacity;
        bool geometry, curve;
    } cases[] = {
        {false, 0.125f, 0.5f, 0.75f, 0, 100, false, false}, // defaults: r = 6
        {true, 0.125f, 0.5f, 0.75f, 0, 100, false, false},
        {false, 0.0f, 1.0f, 1.0f, 0, 100, false, true}, // r = 1, e = 0.001
        {true, 0.06f, 0.0f, 0.4f, 0, 100, false, false}, // e = 0.001
        {false, 0.1f, 0.3f, 0.9f, 3, 70, false, false},
        {true, 0.1f, 0.7f, 0.9f, 0, 100, true, true},
    };
    const int w = 36, h = 27;
    const Picture src = shapes(w, h, 41);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.soften ? "soften" : "sharpen") << " radius " << c.radius << " contour "
                                        << c.contour << " strength " << c.strength << " mode " << c.mode
                                        << " opacity " << c.opacity << " geometry " << c.geometry);
        MP_Params p = gradientParams(c.radius, c.contour, c.strength);
        p.p[5][0] = float(c.mode);
        p.p[5][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 6);
        if (c.curve)
            setCurve(p, 4, {1.0f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f});
        // The expected picture is computed first, since the front receives p itself and may change
        // it.
        const Picture expect = gradientReference(src, w, h, p, c.soften);
        EXPECT_EQ(runFront(c.soften ? MP_calcPixelGradientSoften : MP_calcPixelGradientHDSharpen, src, w, h, p),
                  expect);
        // Guards against an empty comparison: if the settings had no effect, a front that just
        // copied the source would pass the check above.
        EXPECT_GT(maxDiff(expect, src), 50) << "the operator changed the picture";
    }
}

TEST(DenoiseGradient, FlatAreasStrengthZeroAndTheRestoredRecord)
{
    const int w = 30, h = 20;
    // A flat area away from the border (r = 6): g = 0, the sharpen weight is 0 and
    // the plain blend keeps the source exactly. (At the border the cut window is not
    // symmetric, and the float luminance of the pixel differs from the plane's
    // fixed-point one by a little, which the cut window turns into a small gradient.)
    const Picture flat = flatPicture(w, h, 30000, 20000, 10000);
    MP_Params p = gradientParams(0.125f, 0.5f, 0.75f);
    const Picture kept = runFront(MP_calcPixelGradientHDSharpen, flat, w, h, p);
    // Seven pixels of margin keep the window of radius 6 inside the picture on each side.
    for (int y = 7; y < h - 7; ++y)
        for (int x = 7; x < w - 7; ++x)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(at(kept, w, x, y)[ch], at(flat, w, x, y)[ch]) << x << "," << y;
    // Black has the same float and fixed-point luminance: kept everywhere.
    const Picture black = flatPicture(w, h, 0, 0, 0);
    EXPECT_EQ(runFront(MP_calcPixelGradientHDSharpen, black, w, h, p), black);
    const Picture src = shapes(w, h, 5);
    // Strength 0 makes k = 0 for every weight, so the integer mix must return the source exactly,
    // whatever the contrast step produced.
    p = gradientParams(0.125f, 0.5f, 0.0f);
    EXPECT_EQ(runFront(MP_calcPixelGradientHDSharpen, src, w, h, p), src);
    EXPECT_EQ(runFront(MP_calcPixelGradientSoften, src, w, h, p), src);
    // The record comes back as it was given, apart from the geometry prepare.
    for (Front f : {MP_calcPixelGradientHDSharpen, MP_calcPixelGradientSoften}) {
        MP_Params q = gradientParams(0.125f, 0.5f, 0.75f);
        setCurve(q, 4, {1.0f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f});
        // The two steps need different widths, so the table is overwritten on the way. A
        // recognisable pattern in it shows whether the caller's values come back.
        for (int i = 0; i < 1001; ++i)
            q.lx[i] = int16_t(i % 7);
        MP_Params expect = q;
        MP_calcGeometryPrepare(w, h, 6, &expect);
        runFront(f, src, w, h, q);
        EXPECT_EQ(std::memcmp(&q, &expect, sizeof(MP_Params)), 0);
    }
    // In place equals separate pictures.
    MP_Params a = gradientParams(0.125f, 0.5f, 0.75f), b = a;
    Picture inPlace = src;
    ASSERT_EQ(MP_calcPixelGradientSoften(w, h, inPlace.data(), inPlace.data(), 6, 6, &a), MP_SUCCESS);
    EXPECT_EQ(inPlace, runFront(MP_calcPixelGradientSoften, src, w, h, b));
}

void* refuse(size_t) { return nullptr; }

TEST(DenoiseGradient, RefusalsLeaveTheDestinationAndTheRecord)
{
    const int w = 30, h = 20;
    const Picture src = shapes(w, h, 6);
    // The local-contrast step cannot get its memory: there is nothing to mix in.
    mplight::g_LightMalloc = &refuse;
    for (Front f : {MP_calcPixelGradientHDSharpen, MP_calcPixelGradientSoften}) {
        MP_Params p = gradientParams(0.125f, 0.5f, 0.75f);
        const MP_Params before = p;
        Picture dst(src.size(), 4321);
        EXPECT_EQ(f(w, h, src.data(), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
        EXPECT_EQ(dst, Picture(src.size(), 4321));
        // Unlike after a successful run, not even the prepared geometry may remain: the record
        // must equal the one passed in.
        EXPECT_EQ(std::memcmp(&p, &before, sizeof(MP_Params)), 0);
    }
    mplight::g_LightMalloc = &std::malloc;
    const int huge = 2147483647;
    const Picture tiny(12, 100);
    for (const char* k : {"MP_calcPixelGradientHDSharpen", "MP_calcPixelGradientSoften"}) {
        MP_Params p = gradientParams(0.125f, 0.5f, 0.75f);
        Picture dst(12, 4321);
        EXPECT_EQ(MP_calcKernelCPU(k, huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
        EXPECT_EQ(dst, Picture(12, 4321));
    }
}

} // namespace
