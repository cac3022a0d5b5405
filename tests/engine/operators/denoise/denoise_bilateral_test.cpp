// The stepped bilateral denoisers (colour clouds, banding, colour, flatten) and the
// detail recovery against a straightforward computation of their window sums and
// per-pixel formulas, with their radius rules, panorama wrap, layer steps, empty
// windows and refusal.

#include "tests/engine/operators/operator_test_util.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace optest;

namespace {

enum Kind { Clouds, Banding, Colour, Flatten, Recover };
const char* const kKernel[] = {"MP_calcPixelColorClouds", "MP_calcPixelDeNoiseBanding", "MP_calcPixelDeNoiseColor",
                               "MP_calcPixelDeNoiseFlatten", "MP_calcPixelDeNoiseRecover"};

std::vector<float> curveTable(const MP_Params& p, int row)
{
    std::vector<float> t(65536);
    float xs[6], ys[6];
    MP_getSplineRow(p, row, xs, ys);
    MP_calcSplineTable(0, 65536, t.data(), xs, ys);
    return t;
}

struct RS {
    int r, st;
};

// Radius and step as the rules state them, written out.
RS radiusAndStep(Kind k, const MP_Params& p)
{
    if (k == Colour || k == Recover) {
        int r0;
        if (k == Colour)
            r0 = int(double(p.p[0][0]) * 50.0 / 3.0 * double(p.previewscalingfactor) * double(p.unit_kernel_multiplier));
        else
            r0 = int(p.p[0][0] * 50.0f * p.previewscalingfactor * p.unit_kernel_multiplier);
        const int r = r0 - r0 % 4;
        return {r > 0 ? r : 1, 4};
    }
    const float K = k == Flatten ? 50.0f : 500.0f;
    const int r0 = int(p.p[0][0] * K * p.previewscalingfactor * p.unit_kernel_multiplier);
    const int st = p.loopstep + r0 / int(p.cpu_loopstep_mulitplier);
    const int r = r0 - r0 % st;
    return {r > 0 ? r : 1, st};
}

// The visited neighbours of (x, y): the grid offsets -r + k st (or from -y in
// panorama mode when y < r) inside the picture's rows, columns on the grid -h + k st
// inside the picture, or wrapped.
template <class F>
void forNeighbours(int w, int h, int x, int y, RS rs, const MP_Params& widths, bool pano, F&& f)
{
    const int start = pano && y < rs.r ? -y : -rs.r;
    for (int dy = start; dy <= rs.r; dy += rs.st) {
        if (y + dy < 0 || y + dy >= h)
            continue;
        const int half = std::min<int>(500, widths.lx[500 + dy]);
        for (int dx = -half; dx <= half; dx += rs.st) {
            if (!pano && (x + dx < 0 || x + dx >= w))
                continue;
            f(dx, dy, ((x + dx) % w + w) % w, y + dy);
        }
    }
}

Picture reference(Kind k, const Picture& src, const Picture& cur, int w, int h, MP_Params p, bool pano)
{
    const RS rs = radiusAndStep(k, p);
    MP_Params widths = p;
    MP_calcKernelWidths(rs.r, &widths);
    const float sc = 65535.0f / float(2 * rs.r * rs.r);
    auto radial = [&](int dx, int dy) {
        const float v = sc * float(dx * dx + dy * dy);
        return g_ExpTable[v >= 65535.0f ? 65535 : int(v)];
    };
    const float S = p.p[1][0];
    const float off = k == Colour ? 0.001f : 0.01f;
    const float ex = k == Clouds ? 0.05f + 1.95f * S : (k == Banding ? 0.05f + 1.45f * S : 0.01f + 1.49f * S);
    std::vector<float> similar(65536), power(65536);
    for (int i = 0; i < 65536; ++i) {
        similar[i] = 1.0f / (float(i) * (1.0f / 65535.0f) + off);
        power[i] = float(std::pow(double(i) * double(1.0f / 65535.0f), double(ex)));
    }
    const std::vector<float> curve = curveTable(p, 2);
    const int mode = int(p.p[3][0]);
    const float opacity = p.p[3][1] * 0.01f;
    const std::vector<float> g = geometryWeights(p, 4, w, h);
    MP_Params prepared = p;
    MP_calcGeometryPrepare(w, h, 4, &prepared);
    const bool layer = mode > 0 || opacity < 1.0f || prepared.geometry_needed != 0;
    const Picture& base = k == Recover ? cur : src;
    const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    auto L = [&](int x, int y) {
        const uint16_t* n = at(base, w, x, y);
        return int((int64_t(n[0]) * wr + int64_t(n[1]) * wg + int64_t(n[2]) * wb) >> 14);
    };
    auto idx = [](float v) { return v >= 65535.0f ? 65535 : (v > 0.0f ? int(v) : 0); };
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* cp = at(base, w, x, y);
            uint16_t* o = out.data() + (size_t(y) * w + x) * 3;
            const float c[3] = {unit(cp[0]), unit(cp[1]), unit(cp[2])};
            const MP_RGBf c0 = {c[0], c[1], c[2]};
            const float gw = g[size_t(y) * w + x];
            auto keep = [&] {
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = to16(c[ch]);
            };
            if (layer && !(gw > 0.0f)) {
                keep();
                continue;
            }
            const float l0 = p.lumr * c[0] + p.lumg * c[1] + p.lumb * c[2];
            int N = idx(65535.0f * l0);
            if (k == Banding && !layer)
                N = idx(p.lumr * float(cp[0]) + p.lumg * float(cp[1]) + p.lumb * float(cp[2]));
            const float v = curve[N];
            float A = 0, D = 0, Sc[3] = {0, 0, 0}, sumL = 0;
            int count = 0;
            forNeighbours(w, h, x, y, rs, widths, pano, [&](int dx, int dy, int xx, int yy) {
                const int Ln = L(xx, yy);
                const int d = std::abs(N - Ln);
                ++count;
                sumL += float(Ln);
                if (k == Flatten) {
                    D += float(d);
                    return;
                }
                const float a = k == Recover ? radial(dx, dy) : radial(dx, dy) * similar[d];
                A += a;
                D += a * float(d);
                const uint16_t* n = at(src, w, xx, yy);
                for (int ch = 0; ch < 3; ++ch)
                    Sc[ch] += a * float(n[ch]);
            });
            if (count == 0) { // no neighbour: the pixel keeps its colour
                if (layer) {
                    const MP_RGBf r = layered(c0, c0, mode, opacity, gw);
                    o[0] = to16(r.r), o[1] = to16(r.g), o[2] = to16(r.b);
                } else if (k == Banding) { // the 16-bit worker keeps the value itself
                    std::copy(cp, cp + 3, o);
                } else {
                    keep();
                }
                continue;
            }
            float e[3], res[3];
            if (k == Clouds) {
                const float kappa = (1.0f / A) * (1.0f / 65535.0f);
                const float q = power[idx(kappa * D * 32.0f * 65535.0f)];
                const float lam = q * q;
                for (int ch = 0; ch < 3; ++ch)
                    e[ch] = std::max(0.001f, lam * c[ch] + (1.0f - lam) * (kappa * Sc[ch]));
                const float phi = l0 / (p.lumr * e[0] + p.lumg * e[1] + p.lumb * e[2]);
                for (int ch = 0; ch < 3; ++ch)
                    e[ch] = std::min(1.0f, phi * e[ch]);
            } else if (k == Banding) {
                const float lam = power[idx(32.0f * D / A)];
                if (!layer) {
                    for (int ch = 0; ch < 3; ++ch) {
                        const float c16 = float(cp[ch]);
                        const float ee = lam * c16 + (1.0f - lam) * (Sc[ch] / A);
                        const float r = v * ee + (1.0f - v) * c16;
                        o[ch] = uint16_t(std::min(65535.0f, r));
                    }
                    continue;
                }
                for (int ch = 0; ch < 3; ++ch)
                    e[ch] = lam * c[ch] + (1.0f - lam) * (Sc[ch] / A / 65535.0f);
            } else if (k == Colour) {
                float mc[3];
                for (int ch = 0; ch < 3; ++ch)
                    mc[ch] = ((1.0f / 65535.0f) / A) * Sc[ch];
                const float l2 = mc[0] * mc[0] + mc[1] * mc[1] + mc[2] * mc[2];
                const float iota = l2 > 0.0f ? 1.0f / std::sqrt(l2) : 1.0f;
                float u = iota * (p.lumr * mc[0] + p.lumg * mc[1] + p.lumb * mc[2]);
                if (u <= 0.0f)
                    u = 0.001f;
                for (int ch = 0; ch < 3; ++ch)
                    e[ch] = std::min(1.0f, iota * mc[ch] * (S * l0 / u) + (1.0f - S) * c[ch]);
            } else if (k == Flatten) {
                const float rho = (1.0f / 65535.0f) / float(count);
                const float lam = power[idx(rho * D * 16.0f * 65535.0f)];
                const float mu = rho * sumL;
                const float l0p = l0 > 0.0f ? l0 : 0.001f;
                const float gg = lam + (mu / l0p) * (1.0f - lam);
                for (int ch = 0; ch < 3; ++ch)
                    e[ch] = std::min(1.0f, gg * c[ch]);
            } else {
                const float J = std::min(1.0f, std::max(0.0f, (1.0f / A) * (1.0f / 65535.0f) * D * 4.0f)) * S;
                const uint16_t* sp = at(src, w, x, y);
                const float ls = p.lumr * unit(sp[0]) + p.lumg * unit(sp[1]) + p.lumb * unit(sp[2]);
                const float M = l0 > 0.0f ? ls / l0 : ls;
                for (int ch = 0; ch < 3; ++ch) {
                    const float lam = c[ch] * J;
                    e[ch] = std::min(1.0f, c[ch] * (1.0f - lam) + c[ch] * M * lam);
                }
            }
            for (int ch = 0; ch < 3; ++ch)
                res[ch] = (k == Colour && v >= 1.0f) ? e[ch] : v * e[ch] + (1.0f - v) * c[ch];
            if (layer) {
                const MP_RGBf r = layered(c0, {res[0], res[1], res[2]}, mode, opacity, gw);
                o[0] = to16(r.r), o[1] = to16(r.g), o[2] = to16(r.b);
            } else {
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = to16(res[ch]);
            }
        }
    return out;
}

MP_Params params(float radius, float strength)
{
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    setFlatCurve(p, 2);
    p.p[3][1] = 100.0f;
    return p;
}

// The recovery runs on two pictures: the earlier state (source) and the current one
// (destination, read and written).
Picture runRecover(const Picture& earlier, const Picture& current, int w, int h, MP_Params p)
{
    Picture dst = current;
    EXPECT_EQ(MP_calcKernelCPU(kKernel[Recover], w, h, earlier.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    return dst;
}

TEST(DenoiseBilateral, EveryOperatorRowEdgeAndBlendMatchesTheWindowRule)
{
    struct Case {
        Kind kind;
        int w, h;
        float radius, strength, multiplier;
        bool curve;
        int pano, mode;
        float opacity;
        bool geometry;
    } cases[] = {
        // colour clouds and banding: r0 = slider x 500; step 1 + r0 / trunc(multiplier)
        {Clouds, 23, 17, 0.01f, 0.5f, 17.5f, false, 0, 0, 100, false}, // r 5, step 1
        {Clouds, 23, 17, 0.01f, 0.0f, 2.0f, true, 0, 0, 100, false},   // r0 5, step 3, r 3
        {Clouds, 23, 17, 0.016f, 1.0f, 3.0f, false, 1, 0, 100, false}, // r0 8, step 3, r 6, wrap
        {Clouds, 23, 17, 0.01f, 0.5f, 17.5f, false, 0, 3, 60, true},
        {Banding, 23, 17, 0.01f, 0.5f, 17.5f, false, 0, 0, 100, false},
        {Banding, 23, 17, 0.01f, 1.0f, 2.0f, true, 1, 0, 100, false},
        {Banding, 23, 17, 0.008f, 0.5f, 17.5f, false, 0, 0, 50, false}, // the layer worker's 0..1 scale
        {Banding, 23, 17, 0.008f, 0.2f, 17.5f, false, 0, 7, 100, true},
        // colour: r0 = slider x 50/3, step 4
        {Colour, 23, 17, 0.5f, 1.0f, 17.5f, false, 0, 0, 100, false}, // r0 8, r 8
        {Colour, 23, 17, 0.2f, 0.5f, 17.5f, true, 1, 0, 100, false},  // r0 3: r 1, windows without neighbours
        {Colour, 23, 17, 0.7f, 0.3f, 17.5f, false, 0, 2, 70, true},
        // flatten: r0 = slider x 50
        {Flatten, 23, 17, 0.1f, 0.75f, 17.5f, false, 0, 0, 100, false}, // r 5
        {Flatten, 23, 17, 0.1f, 0.0f, 2.0f, true, 1, 0, 100, false},    // step 3, r 3, wrap
        {Flatten, 23, 17, 0.06f, 0.75f, 17.5f, false, 0, 5, 80, true},
        // recovery: r0 = slider x 50 cut to a multiple of 4
        {Recover, 23, 17, 0.2f, 0.5f, 17.5f, false, 0, 0, 100, false}, // r 8
        {Recover, 23, 17, 0.2f, 1.0f, 17.5f, true, 1, 0, 100, false},
        {Recover, 23, 17, 0.05f, 1.0f, 17.5f, false, 0, 0, 100, false}, // r 1
        {Recover, 23, 17, 0.3f, 0.7f, 17.5f, false, 0, 4, 90, true},
        // a picture narrower than the window: the wrap goes round several times
        {Clouds, 3, 9, 0.02f, 0.5f, 17.5f, false, 1, 0, 100, false},
        {Flatten, 3, 9, 0.2f, 0.5f, 17.5f, false, 1, 0, 100, false},
        {Recover, 2, 9, 0.3f, 1.0f, 17.5f, false, 1, 0, 100, false},
        {Colour, 1, 1, 1.0f, 1.0f, 17.5f, false, 0, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << kKernel[c.kind] << " " << c.w << "x" << c.h << " radius " << c.radius
                                        << " strength " << c.strength << " mult " << c.multiplier << " pano "
                                        << c.pano << " mode " << c.mode << " opacity " << c.opacity << " geometry "
                                        << c.geometry);
        MP_UI_SetPanoramaMode(c.pano);
        MP_Params p = params(c.radius, c.strength);
        p.cpu_loopstep_mulitplier = c.multiplier;
        if (c.curve)
            setCurve(p, 2, {1.0f, 1.0f, 0.8f, 0.5f, 0.2f, 0.0f});
        p.p[3][0] = float(c.mode);
        p.p[3][1] = c.opacity;
        if (c.geometry)
            setGeometry(p, 4);
        for (auto& v : p.lx) // stale half-widths of an earlier run must not matter
            v = 499;
        const Picture src = randomPicture(c.w, c.h, 71, 15000, 45000);
        if (c.kind == Recover) {
            const Picture cur = randomPicture(c.w, c.h, 72, 15000, 45000);
            EXPECT_EQ(runRecover(src, cur, c.w, c.h, p), reference(Recover, src, cur, c.w, c.h, p, c.pano == 1));
        } else {
            EXPECT_EQ(run(kKernel[c.kind], c.w, c.h, src, p), reference(c.kind, src, src, c.w, c.h, p, c.pano == 1));
        }
    }
    MP_UI_SetPanoramaMode(0);
}

TEST(DenoiseBilateral, RadiusAndStepExamples)
{
    // Colour clouds: slider 0.5, unit multiplier 0.5, loop step 1, processor multiplier
    // 11.375: r0 = 125, step 1 + 125 / 11 = 12, radius 120.
    MP_Params p = params(0.5f, 0.5f);
    p.unit_kernel_multiplier = 0.5f;
    p.cpu_loopstep_mulitplier = 11.375f;
    const RS rs = radiusAndStep(Clouds, p);
    EXPECT_EQ(rs.r, 120);
    EXPECT_EQ(rs.st, 12);
    const Picture src = randomPicture(40, 30, 5, 10000, 50000);
    EXPECT_EQ(run(kKernel[Clouds], 40, 30, src, p), reference(Clouds, src, src, 40, 30, p, false));
    // Recovery: slider 1.0 at unit multiplier 0.5: r0 = 25, radius 24.
    MP_Params q = params(1.0f, 0.5f);
    q.unit_kernel_multiplier = 0.5f;
    EXPECT_EQ(radiusAndStep(Recover, q).r, 24);
    const Picture cur = randomPicture(40, 30, 6, 10000, 50000);
    EXPECT_EQ(runRecover(src, cur, 40, 30, q), reference(Recover, src, cur, 40, 30, q, false));
    // Slider rows beyond their ends act as their bounds.
    MP_Params wild = params(7.0f, -3.0f);
    wild.unit_kernel_multiplier = 0.02f;
    MP_Params bound = params(1.0f, 0.0f);
    bound.unit_kernel_multiplier = 0.02f;
    for (Kind k : {Clouds, Banding, Colour, Flatten})
        EXPECT_EQ(run(kKernel[k], 40, 30, src, wild), run(kKernel[k], 40, 30, src, bound)) << kKernel[k];
}

TEST(DenoiseBilateral, WorkedBehaviours)
{
    const int w = 21, h = 15;
    // Colour clouds in an area of one luminance: the weighted mean difference is 0,
    // q = 0 and the pixel takes the weighted mean colour, brought to its own luminance.
    {
        const Picture flat = flatPicture(w, h, 30000, 20000, 10000);
        const Picture out = run(kKernel[Clouds], w, h, flat, params(0.01f, 0.0f));
        EXPECT_LE(maxDiff(out, flat), 1);
    }
    // Colour denoise at strength 0 reproduces the source (converted and back).
    {
        const Picture src = randomPicture(w, h, 9);
        Picture expect(src.size());
        std::transform(src.begin(), src.end(), expect.begin(), roundTrip);
        EXPECT_EQ(run(kKernel[Colour], w, h, src, params(1.0f, 0.0f)), expect);
    }
    // Flatten keeps a black pixel black.
    {
        Picture src = randomPicture(w, h, 10, 20000, 40000);
        uint16_t* b = src.data() + (size_t(7) * w + 10) * 3;
        b[0] = b[1] = b[2] = 0;
        const Picture out = run(kKernel[Flatten], w, h, src, params(0.1f, 0.75f));
        const uint16_t* o = at(out, w, 10, 7);
        EXPECT_EQ(o[0] + o[1] + o[2], 0);
    }
    // Recovery: strength 0, or the same picture as source and destination, keeps the
    // current picture (converted and back).
    {
        const Picture earlier = randomPicture(w, h, 11);
        const Picture cur = randomPicture(w, h, 12);
        Picture expect(cur.size());
        std::transform(cur.begin(), cur.end(), expect.begin(), roundTrip);
        EXPECT_EQ(runRecover(earlier, cur, w, h, params(0.2f, 0.0f)), expect);
        Picture same = cur;
        MP_Params p = params(0.2f, 1.0f);
        ASSERT_EQ(MP_calcKernelCPU(kKernel[Recover], w, h, same.data(), same.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_LE(maxDiff(same, cur), 1);
    }
    // The colour denoise at radius 1 (step 4): the first row and column see no
    // neighbour and keep their colour instead of turning into undefined values.
    {
        const Picture src = randomPicture(w, h, 13);
        const Picture out = run(kKernel[Colour], w, h, src, params(0.0f, 1.0f));
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_EQ(at(out, w, x, 0)[ch], roundTrip(at(src, w, x, 0)[ch])) << x;
    }
}

// The recovery's purpose: after a soft denoise has flattened texture, it takes the
// earlier picture's luminance back where the current picture still shows structure,
// so the result lies closer to the earlier picture than the denoised one does (by
// part of the way only: a channel takes the luminance ratio by its own value times
// the detail measure).
TEST(DenoiseBilateral, RecoveryBringsFlattenedDetailBack)
{
    const int w = 64, h = 48;
    Picture original(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch)
                original[(size_t(y) * w + x) * 3 + ch] =
                    uint16_t(20000 + ((x / 4 + y / 4) % 2) * 12000 + ((x * 7 + y * 3) % 5) * 1500 + ch * 3000);
    MP_Params soft = params(0.2f, 1.0f);
    const Picture denoised = run("MP_calcPixelDeNoiseVariance", w, h, original, soft);
    const Picture recovered = runRecover(original, denoised, w, h, params(0.2f, 1.0f));
    auto distance = [&](const Picture& p) {
        double d = 0;
        for (size_t i = 0; i < p.size(); ++i)
            d += std::abs(int(p[i]) - int(original[i]));
        return d;
    };
    EXPECT_GT(distance(denoised), 0.0);
    EXPECT_LT(distance(recovered), 0.95 * distance(denoised));
}

TEST(DenoiseBilateral, InPlaceEqualsOutOfPlaceAndRefusalLeavesTheDestination)
{
    const int w = 20, h = 70;
    const Picture src = randomPicture(w, h, 21, 15000, 45000);
    for (Kind k : {Clouds, Banding, Colour, Flatten}) {
        SCOPED_TRACE(kKernel[k]);
        MP_Params p = params(k == Colour ? 0.5f : (k == Flatten ? 0.1f : 0.01f), 0.6f);
        const Picture ref = run(kKernel[k], w, h, src, p);
        Picture inPlace = src;
        ASSERT_EQ(MP_calcKernelCPU(kKernel[k], w, h, inPlace.data(), inPlace.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        EXPECT_EQ(inPlace, ref);
    }
    const int huge = 2147483647;
    const Picture tiny(12, 100);
    for (Kind k : {Clouds, Banding, Colour, Flatten, Recover}) {
        MP_Params p = params(0.1f, 0.5f);
        Picture dst(12, 4321);
        EXPECT_EQ(MP_calcKernelCPU(kKernel[k], huge, huge, tiny.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
                  MP_OUTOFMEMORY)
            << kKernel[k];
        EXPECT_EQ(dst, Picture(12, 4321)) << kKernel[k];
    }
}

} // namespace

namespace {

// Every row of the denoisers built here at and beyond its ends, on pictures smaller
// than their windows, with and without panorama wrap: each run stays inside its
// pictures and tables (the sanitizer build checks the reads) and gives the result of
// the row's bound.
TEST(DenoiseRowsAtTheirEnds, TinyPicturesLargestWindows)
{
    const char* const kernels[] = {"MP_calcPixelColorClouds",       "MP_calcPixelDeNoiseBanding",
                                   "MP_calcPixelDeNoiseColor",      "MP_calcPixelDeNoiseFlatten",
                                   "MP_calcPixelDeNoiseRecover",    "MP_calcPixelDeNoiseLumClassHD",
                                   "MP_calcPixelGradientHDSharpen", "MP_calcPixelGradientSoften",
                                   "MP_calcPixelRemoveArtifacts"};
    const int sizes[][2] = {{1, 1}, {2, 3}, {5, 4}, {3, 11}};
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaMode(pano);
        for (const auto& size : sizes) {
            const int w = size[0], h = size[1];
            const Picture src = randomPicture(w, h, 90 + w, 0, 65535);
            for (const char* k : kernels) {
                SCOPED_TRACE(testing::Message() << k << " " << w << "x" << h << " pano " << pano);
                MP_Params wild = baseParams(), bound = baseParams();
                // Row 2 is a slider for the gradient operators and the artefact
                // removal, a mask curve for the others.
                const std::string name = k;
                const bool thirdSlider = name.find("Gradient") != std::string::npos ||
                                         name.find("Artifacts") != std::string::npos;
                for (MP_Params* p : {&wild, &bound}) {
                    setFlatCurve(*p, 2);
                    setFlatCurve(*p, 4);
                    for (int row = 3; row < 6; ++row)
                        p->p[row][1] = 100.0f;
                }
                for (int row = 0; row < (thirdSlider ? 3 : 2); ++row) {
                    wild.p[row][0] = row == 1 ? -4.0f : 9.0f;
                    bound.p[row][0] = row == 1 ? 0.0f : 1.0f;
                }
                EXPECT_EQ(run(k, w, h, src, wild), run(k, w, h, src, bound));
            }
        }
    }
    MP_UI_SetPanoramaMode(0);
}

} // namespace

namespace {

// Bands, waves, the class pass and the table slices: one thread and many give the
// same picture.
TEST(DenoiseThreads, OneThreadAndManyGiveTheSamePicture)
{
    struct Run {
        const char* kernel;
        float r0, r1, r2;
    } runs[] = {{"MP_calcPixelColorClouds", 0.01f, 0.5f, -1},   {"MP_calcPixelDeNoiseBanding", 0.01f, 0.5f, -1},
                {"MP_calcPixelDeNoiseColor", 0.5f, 1.0f, -1},   {"MP_calcPixelDeNoiseFlatten", 0.1f, 0.75f, -1},
                {"MP_calcPixelDeNoiseRecover", 0.2f, 0.5f, -1}, {"MP_calcPixelDeNoiseLumClassHD", 0.5f, 0.5f, -1},
                {"MP_calcPixelGradientHDSharpen", 0.125f, 0.5f, 0.75f},
                {"MP_calcPixelRemoveArtifacts", 0.3f, 0.3f, 0.5f}};
    const int w = 40, h = 150;
    const Picture src = randomPicture(w, h, 77, 10000, 50000);
    const Picture cur = randomPicture(w, h, 78, 10000, 50000);
    auto once = [&](const Run& r) {
        MP_Params p = baseParams();
        p.p[0][0] = r.r0;
        p.p[1][0] = r.r1;
        const std::string name = r.kernel;
        if (r.r2 >= 0.0f) {
            p.p[2][0] = r.r2;
            setFlatCurve(p, 4);
            p.p[3][1] = p.p[5][1] = 100.0f;
        } else {
            setFlatCurve(p, 2);
            p.p[3][1] = 100.0f;
        }
        Picture dst = name == "MP_calcPixelDeNoiseRecover" ? cur : Picture(src.size());
        EXPECT_EQ(MP_calcKernelCPU(r.kernel, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
        return dst;
    };
    std::vector<Picture> many;
    for (const Run& r : runs)
        many.push_back(once(r));
    for (int threads : {1, 3}) {
        MP_UI_Init("./textures/", threads);
        for (size_t i = 0; i < std::size(runs); ++i)
            EXPECT_EQ(once(runs[i]), many[i]) << runs[i].kernel << " with " << threads << " threads";
    }
    MP_UI_Init("./textures/", 8);
}

} // namespace
