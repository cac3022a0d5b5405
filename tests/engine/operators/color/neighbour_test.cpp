// The neighbourhood operators of the colour family (edge enhancers, oil paint,
// local white balance) against computations written from their rules: which
// samples a pixel sees (clipped or wrapped), the bilateral sums, the worked
// values, in-place runs, memory refusal and radius rows beyond their ends.

#include "engine/core/mp_scratch_tables.h"
#include "tests/engine/operators/color/color_test_util.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using namespace colortest;

// Neither value is the final radius: radiusAndStep turns both into r and d. With 0.014 and 3.0, r
// starts at 7, d = 1 + 7 / 3 = 3, and r drops to 6.
struct Reach {
    float radius;     // row 0
    float multiplier; // cpu_loopstep_mulitplier: sets the loop step
    bool panorama;
};

// r and d as the rules give them: r = trunc(slider * 500), d = 1 + r / trunc(multiplier),
// r reduced to a multiple of d, at least 1.
void radiusAndStep(const MP_Params& p, int& r, int& d)
{
    r = static_cast<int>(p.p[0][0] * 500.0f * p.previewscalingfactor * p.unit_kernel_multiplier);
    // The bound comes before the step is derived, so a slider of 3.0 (1500) counts as 500. It also
    // keeps 500 + ky inside the 1001 half-widths that samples indexes.
    r = std::clamp(r, 0, 500);
    // The multiplier is truncated before it divides, so it must be at least 1.
    d = p.loopstep + r / static_cast<int>(p.cpu_loopstep_mulitplier);
    // With r a multiple of d, the unwrapped row grid that starts at -r lands on ky = 0. A bounded
    // r of 500 with step 9 becomes 495.
    r -= r % d;
    // A radius of 0 would make the distance scales of the rules, which divide by r * r, infinite.
    r = std::max(r, 1);
}

// Starts from a fresh record, so operator rows are filled in afterwards. Row 0 and the multiplier
// must then stay as they are, because the half-widths were computed for the r they gave.
MP_Params neighbourParams(const Reach& s)
{
    MP_Params p = baseParams();
    p.p[0][0] = s.radius;
    p.cpu_loopstep_mulitplier = s.multiplier;
    p.panoramamode = s.panorama ? 1 : 0;
    int r, d;
    // Both inputs have to be in the record by now; the widths are made for the reduced r, not for
    // the raw slider value.
    radiusAndStep(p, r, d);
    MP_calcKernelWidths(r, &p);
    return p;
}

// Every sample of pixel (x, y): rows aligned on -r (or from max(-r, -y) in panorama
// mode), columns aligned on -w, as membership tests rather than loops.
void samples(const MP_Params& p, int w, int h, int x, int y, const std::function<void(int, int, int, int)>& fn)
{
    int r, d;
    radiusAndStep(p, r, d);
    const bool pano = p.panoramamode == 1;
    // In panorama mode the row grid is anchored at the top of the picture when the kernel reaches
    // above it. With r = 6, d = 3 and y = 2 the picture rows read are 0, 3, 6; the clipped mode
    // reads 2, 5, 8.
    const int yStart = pano ? std::max(-r, -y) : -r;
    for (int ky = -r; ky <= r; ++ky) {
        if ((ky - yStart) % d != 0 || ky < yStart || y + ky < 0 || y + ky >= h)
            continue;
        // A negative half-width becomes 0, which still leaves the single column kx = 0, and one
        // above 500 is cut to 500.
        const int half = std::clamp<int>(p.lx[500 + ky], 0, 500);
        for (int kx = -half; kx <= half; ++kx) {
            // Columns are aligned on each row's own half-width, so the centre column can be
            // missed: half = 4 with d = 3 gives kx = -4, -1, 2.
            if ((kx + half) % d != 0)
                continue;
            int col = x + kx;
            // The remainder of a negative number is negative in C++, hence the second step: column
            // -3 of a 26 wide picture gives -3, then 23.
            if (pano)
                col = ((col % w) + w) % w;
            else if (col < 0 || col >= w)
                continue;
            // kx stays the unwrapped offset, so a sample across the seam is weighted by its
            // distance in the kernel and not by its distance in the picture.
            fn(kx, ky, col, y + ky);
        }
    }
}

// Distance weight of one sample: the scaled squared distance is truncated to a table index and
// held at the last entry. With s = 65535 / (2 * r * r) an offset of r along one axis lands at
// index 32767, and the corner (r, r) near the end of the table.
float grid(float s, int kx, int ky)
{
    const float k = s * static_cast<float>(kx * kx + ky * ky);
    const int i = k >= 65535.0f ? 65535 : static_cast<int>(k);
    return g_ExpTable[i];
}

// Luminance of the whole picture in integers, one value per pixel. It can differ from lumOf for
// the same pixel, so a centre compared with its own plane entry need not give a difference of 0.
std::vector<int> plane(const MP_Params& p, const Picture& src)
{
    // The weights are truncated to 14 bits: 0.299, 0.587 and 0.114 become 4898, 9617 and 1867,
    // together 16382 rather than 16384. White therefore reads 65527. The sum for weights adding up
    // to 1 stays below 2^30 and fits an int.
    const int wr = static_cast<int>(p.lumr * 16384.0f), wg = static_cast<int>(p.lumg * 16384.0f),
              wb = static_cast<int>(p.lumb * 16384.0f);
    std::vector<int> l(src.size() / 3);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = (src[3 * i] * wr + src[3 * i + 1] * wg + src[3 * i + 2] * wb) >> 14;
    return l;
}

MP_RGBf unitAt(const Picture& src, size_t i) { return {unit(src[i]), unit(src[i + 1]), unit(src[i + 2])}; }
// The centre's luminance in floating point, truncated and bounded to 0..65535, so it can index a
// 65536 entry curve table directly.
int lumOf(const MP_Params& p, MP_RGBf c) { return index16(c.r * p.lumr + c.g * p.lumg + c.b * p.lumb); }
// sign(d) * m, 0 for d = 0 whatever m is (an infinite curve value at 0 included).
float sgn(int v, float m) { return v > 0 ? m : (v < 0 ? -m : 0.0f); }

using Effect = std::function<MP_RGBf(int x, int y)>;

// Writes the bare effect with no blend and no geometry, which is what a run with mode 0 at opacity
// 100 and no geometry is compared with. Values outside 0..1, and NaN, are settled by write16.
Picture plainPicture(int w, int h, const Effect& effect)
{
    Picture out(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MP_RGBf e = effect(x, y);
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            out[i] = write16(e.r);
            out[i + 1] = write16(e.g);
            out[i + 2] = write16(e.b);
        }
    return out;
}

// ---------------------------------------------------------------- the rules, one by one
Effect enhanceRule(const MP_Params& p, const Picture& src, int w, int h)
{
    int r, d;
    radiusAndStep(p, r, d);
    const float s = 65535.0f / static_cast<float>(r * 2 * r);
    // The plane is computed once per rule and held by a shared pointer, so copies of the
    // std::function share it instead of duplicating it.
    auto L = std::make_shared<std::vector<int>>(plane(p, src));
    auto mask = std::make_shared<std::vector<float>>(curveTable(p, 3));
    // The parameters are copied into the closure, but the picture is held by reference: src must
    // outlive the effect and keep its contents while pixels are computed.
    return [=, &src](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        const MP_RGBf c0 = unitAt(src, i);
        const int L0 = lumOf(p, c0);
        float S = 0, U = 0;
        samples(p, w, h, x, y, [&](int kx, int ky, int col, int row) {
            const int delta = L0 - (*L)[static_cast<size_t>(row) * w + col];
            const float a = static_cast<float>(std::abs(delta)) / 65535.0f;
            // Similar luminance counts most: a difference of 0 multiplies the distance weight by
            // 1000, a full difference of 1 by about 0.999. The 0.001 keeps the division finite.
            const float u = grid(s, kx, ky) * (1.0f / (a + 0.001f));
            // The contribution is positive where the centre is brighter than the sample, so t ends
            // up as a signed local contrast that brightens bright sides and darkens dark ones.
            S += sgn(delta, std::sqrt(a)) * u;
            U += u;
        });
        const float t = U > 0 ? S / U : 0.0f;
        const float n = std::sqrt(c0.r * c0.r + c0.g * c0.g + c0.b * c0.b);
        const float macro = p.p[1][0], micro = p.p[2][0];
        // Micro detail divides the contrast by the pixel's length n and so acts harder on dark
        // pixels; the rest uses a plain 1.3. With macro 0.6, micro 0.3, t = 0.1 and n = 0.999 the
        // two parts are 1.5 and 1.13, mixed 1.241, and f = 0.4 + 0.6 * 1.241 = 1.145.
        const float f = (1 - macro) + macro * (micro * (1 + 5 * t / (n + 0.001f)) + (1 - micro) * (1 + 1.3f * t));
        // The curve of row 3, read at the centre's luminance, mixes result and source: m = 0
        // returns the source colour, m = 1 the full effect.
        const float m = (*mask)[L0];
        return MP_RGBf{m * (c0.r * f) + (1 - m) * c0.r, m * (c0.g * f) + (1 - m) * c0.g, m * (c0.b * f) + (1 - m) * c0.b};
    };
}

// Gathers contrast and the weighted mean colour in one pass, then lets the contrast act only as
// far as that mean colour matches the hue in row 3. The match is judged on the neighbourhood, not
// on the centre pixel.
Effect colorEnhanceRule(const MP_Params& p, const Picture& src, int w, int h)
{
    int r, d;
    radiusAndStep(p, r, d);
    const float s = 65535.0f / static_cast<float>(r * 2 * r);
    // Exponent of the contrast: slider 0 gives 1 (linear), 1 gives 0.5 (square root), 0.7 gives
    // 0.65. Above 2 it turns negative, and the power of a zero difference is infinite; sgn drops
    // that term.
    const float q = 1.0f - p.p[1][0] * 0.5f;
    auto L = std::make_shared<std::vector<int>>(plane(p, src));
    // The small offset keeps a hue row of three zeros from having length 0.
    float hr = p.p[3][2] + 0.001f, hg = p.p[3][3] + 0.001f, hb = p.p[3][4] + 0.001f;
    const float len = std::sqrt(hr * hr + hg * hg + hb * hb);
    MP_normalize3(&hr, &hg, &hb);
    (void)len;
    return [=, &src](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        const MP_RGBf c0 = unitAt(src, i);
        const int L0 = lumOf(p, c0);
        // U starts slightly above 0, so the divisions below need no test for an empty sum.
        float S = 0, U = 0.0001f, AR = 0, AG = 0, AB = 0;
        samples(p, w, h, x, y, [&](int kx, int ky, int col, int row) {
            const size_t j = static_cast<size_t>(row) * w + col;
            const int delta = L0 - (*L)[j];
            const float a = static_cast<float>(std::abs(delta)) / 65535.0f;
            const float u = grid(s, kx, ky) * (1.0f / (a + 0.001f));
            S += sgn(delta, std::pow(a, q)) * u;
            U += u;
            AR += u * static_cast<float>(src[3 * j]);
            AG += u * static_cast<float>(src[3 * j + 1]);
            AB += u * static_cast<float>(src[3 * j + 2]);
        });
        const float t = S / U;
        const float aR = AR / U / 65535.0f, aG = AG / U / 65535.0f, aB = AB / U / 65535.0f;
        // Scales the mean colour to about unit length, so that hue and not brightness is compared;
        // the 0.001 covers a black neighbourhood.
        const float k = 1.0f / (std::sqrt(aR * aR + aG * aG + aB * aB) + 0.001f);
        const float e = std::fabs(hr - aR * k) + std::fabs(hg - aG * k) + std::fabs(hb - aB * k);
        // The power of 24 makes the match narrow: e = 0.3 leaves a base of 0.9 and v of about
        // 0.08. Going through index16 turns a negative or NaN base into 0 before the power is
        // taken.
        const float v = std::pow(static_cast<float>(index16(1.0f - e * 0.333333f)) / 65535.0f, 24.0f);
        const float n = std::sqrt(c0.r * c0.r + c0.g * c0.g + c0.b * c0.b);
        const float micro = p.p[2][0];
        const float f = micro * (1 + 5 * t / (n + 0.001f)) + (1 - micro) * (1 + t);
        // Without a match, v = 0 and finite f give a factor of 1, so the pixel keeps its colour.
        const float g = v * f + (1 - v);
        return MP_RGBf{c0.r * g, c0.g * g, c0.b * g};
    };
}

// Works in two passes over the same samples: the first finds a smoothed luminance M around the
// centre, the second measures the contrast of M, not of the pixel itself, against the neighbours.
Effect artworkRule(const MP_Params& p, const Picture& src, int w, int h)
{
    int r, d;
    radiusAndStep(p, r, d);
    // This scale is far smaller than in the other weighted rules. Within a half-width of r the
    // index stays at 2 or below, so distance hardly matters and the luminance difference decides
    // the weight.
    const float s = 1.0f / static_cast<float>(r * r);
    // Slider 0.6 gives an exponent of 0.201. The 0.001 keeps it above 0 at slider 1, where the
    // curve is almost a plain sign.
    const float q = 0.5f - p.p[1][0] * 0.5f + 0.001f;
    auto L = std::make_shared<std::vector<int>>(plane(p, src));
    return [=, &src](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        const MP_RGBf c0 = unitAt(src, i);
        const int L0 = lumOf(p, c0);
        float E = 0, F = 0;
        samples(p, w, h, x, y, [&](int kx, int ky, int col, int row) {
            const int l = (*L)[static_cast<size_t>(row) * w + col];
            const float u = grid(s, kx, ky) * (1.0f / (static_cast<float>(std::abs(L0 - l)) / 65535.0f + 0.001f));
            E += static_cast<float>(l) * u;
            F += u;
        });
        // M is rounded to the nearest step, whereas the centre luminance is truncated; using
        // index16 here could shift M by one and break the exact comparison.
        const int M = nearest16((E / 65535.0f) / F);
        float S = 0, U = 0;
        samples(p, w, h, x, y, [&](int kx, int ky, int col, int row) {
            const int delta = M - (*L)[static_cast<size_t>(row) * w + col];
            const float a = static_cast<float>(std::abs(delta)) / 65535.0f;
            const float u = grid(s, kx, ky) * (1.0f / (a + 0.001f));
            S += sgn(delta, std::pow(a, q)) * u;
            U += u;
        });
        // One gain for all three channels keeps their ratios until the write clamps.
        const float g = 1 + S / U;
        return MP_RGBf{c0.r * g, c0.g * g, c0.b * g};
    };
}

Effect oilpaintRule(const MP_Params& p, const Picture& src, int w, int h)
{
    return [=, &src](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        const MP_RGBf c0 = unitAt(src, i);
        // Three times the centre's luminance is compared with the plain sum of a sample's
        // channels, which avoids a division per sample.
        const int64_t L3 = 3 * static_cast<int64_t>(lumOf(p, c0));
        int64_t n = 0, k = 0, SR = 0, SG = 0, SB = 0;
        samples(p, w, h, x, y, [&](int, int, int col, int row) {
            const size_t j = (static_cast<size_t>(row) * w + col) * 3;
            ++n;
            SR += src[j];
            SG += src[j + 1];
            SB += src[j + 2];
            if (int64_t{src[j]} + src[j + 1] + src[j + 2] < L3)
                ++k;
        });
        // The mean is used when the centre is brighter than about three quarters of the samples or
        // than at most one quarter; otherwise the pixel stays. Both limits are integer divisions:
        // for n = 49 it averages at k >= 36 or k <= 12 and keeps the pixel for 13 to 35.
        if (k >= (3 * n) / 4 || n / 4 >= k) {
            const float inv = 1.0f / static_cast<float>(n);
            return MP_RGBf{static_cast<float>(SR) * kInv * inv, static_cast<float>(SG) * kInv * inv,
                           static_cast<float>(SB) * kInv * inv};
        }
        return c0;
    };
}

Effect whitebalanceRule(const MP_Params& p, const Picture& src, int w, int h)
{
    int r, d;
    radiusAndStep(p, r, d);
    const float sc = 65535.0f / static_cast<float>(r * 2 * r);
    auto L = std::make_shared<std::vector<int>>(plane(p, src));
    // The slider reaches at most 0.45 of the correction at 1, so more than half of the original
    // colour always stays in the mix over its 0..1 range; 0.8 gives 0.36.
    const float s = p.p[1][0] * 0.45f;
    return [=, &src](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * w + x) * 3;
        const MP_RGBf c0 = unitAt(src, i);
        const int L0 = lumOf(p, c0);
        float U = 0, SR = 0, SG = 0, SB = 0;
        samples(p, w, h, x, y, [&](int kx, int ky, int col, int row) {
            const size_t j = static_cast<size_t>(row) * w + col;
            const float u = grid(sc, kx, ky) * (1.0f / (static_cast<float>(std::abs(L0 - (*L)[j])) / 65535.0f + 0.001f));
            U += u;
            SR += u * static_cast<float>(src[3 * j]);
            SG += u * static_cast<float>(src[3 * j + 1]);
            SB += u * static_cast<float>(src[3 * j + 2]);
        });
        // Combines the division by the weight sum with the scaling from 16 bits to 0..1.
        const float k = (1.0f / 65535.0f) / U;
        auto sq = [](int i2) {
            const float x2 = static_cast<float>(i2) / 65535.0f;
            return x2 * x2;
        };
        // Each mean is cut to a 16 bit step before it is squared, a truncation the exact
        // comparison depends on.
        float aR = sq(index16(SR * k)), aG = sq(index16(SG * k)), aB = sq(index16(SB * k));
        const float m = std::max(aR, std::max(aG, aB));
        // In a black neighbourhood the three stay 0, so v = 1 and each factor is 1; dividing by m
        // would give NaN.
        if (m > 0) {
            aR /= m;
            aG /= m;
            aB /= m;
        }
        const float v = 1 + (aR + aG + aB) * 0.33333f;
        // The channel that dominates the surroundings is reduced and the weaker ones are raised. A
        // grey neighbourhood gives 1, 1, 1, v of about 2 and factors of about 1, so it is left
        // almost unchanged.
        return MP_RGBf{c0.r * ((1 - s) + s * ((v - aR) * (v - aR))), c0.g * ((1 - s) + s * ((v - aG) * (v - aG))),
                       c0.b * ((1 - s) + s * ((v - aB) * (v - aB)))};
    };
}

// ---------------------------------------------------------------- the table of operators
struct OperatorCase {
    const char* kernel;
    // Builds the reference effect from the same parameter record the kernel gets, so the rows must
    // be filled before it is called.
    Effect (*rule)(const MP_Params&, const Picture&, int, int);
    // Row numbers, not values: combo holds blend mode and opacity in percent, geometry the
    // ellipse. They differ per operator because they follow its own slider rows.
    int combo, geometry;
    void (*rows)(MP_Params&);
};

// Both sliders lie strictly between 0 and 1 so that each term of the mix contributes, and the
// rising curve makes the mask vary with luminance.
void enhanceRows(MP_Params& p)
{
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.3f;
    setRisingCurve(p, 3);
}
void colorEnhanceRows(MP_Params& p)
{
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.4f;
    // The hue sits in columns 2 to 4 of its row; the rule does not read columns 0 and 1.
    p.p[3][2] = 0.9f;
    p.p[3][3] = 0.5f;
    p.p[3][4] = 0.2f;
}
void artworkRows(MP_Params& p) { p.p[1][0] = 0.6f; }
void noRows(MP_Params&) {}
void whitebalanceRows(MP_Params& p) { p.p[1][0] = 0.8f; }

// The position in this table is the test parameter: a new entry needs the ranges of both suites
// extended, which now end at 5.
const OperatorCase kOperators[] = {
    {"MP_calcPixelEnhance", enhanceRule, 4, 5, enhanceRows},
    {"MP_calcPixelColorEnhance", colorEnhanceRule, 4, 5, colorEnhanceRows},
    {"MP_calcPixelArtworkEnhance", artworkRule, 2, 3, artworkRows},
    {"MP_calcPixelOilpaint", oilpaintRule, 1, 2, noRows},
    {"MP_calcPixelLocalWhitebalance", whitebalanceRule, 2, 3, whitebalanceRows},
};

const Reach kSetups[] = {
    {0.008f, 7.0f, false},  // r = 4, every pixel
    {0.018f, 4.0f, false},  // r = 9, every third row and column
    {0.014f, 3.0f, true},   // r = 7 -> step 3, r = 6, panorama
    {0.0f, 7.0f, false},    // slider 0: r = 1
    {3.0f, 60.0f, false},   // beyond its end: r = 500 (bounded), step 9
    {-2.0f, 7.0f, true},    // below its start: r = 1
};

class Neighbourhood : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Neighbourhood, PlainRunsFollowTheRule)
{
    const OperatorCase& oc = kOperators[std::get<0>(GetParam())];
    const Reach& reachCase = kSetups[std::get<1>(GetParam())];
    // Small enough that the radius of 500 is clipped on every side, yet larger than the short
    // radii, so inner pixels with a full neighbourhood occur too.
    const int w = 26, h = 19;
    const Picture src = picture(w, h, 21);
    MP_Params p = neighbourParams(reachCase);
    oc.rows(p);
    setCombo(p, oc.combo, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run(oc.kernel, w, h, src.data(), out.data(), p), MP_SUCCESS);
    const Picture ref = plainPicture(w, h, oc.rule(p, src, w, h));
    // No tolerance is allowed. Float sums depend on order, so the sample order and the grouping of
    // terms in the rules are part of what is compared.
    EXPECT_EQ(maxDiff(out, ref), 0);
}

INSTANTIATE_TEST_SUITE_P(Operators, Neighbourhood,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 6)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             // Skips the 12 characters of "MP_calcPixel", which leaves a short
                             // test name such as Enhance_0.
                             return std::string(kOperators[std::get<0>(info.param)].kernel + 12) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

class NeighbourLayer : public ::testing::TestWithParam<int> {};

TEST_P(NeighbourLayer, LayeredRunsInPlaceBlendTheSameEffect)
{
    const OperatorCase& oc = kOperators[GetParam()];
    const int w = 28, h = 21;
    const Picture src = picture(w, h, 4);
    MP_Params p = neighbourParams({0.012f, 7.0f, false});
    oc.rows(p);
    setCombo(p, oc.combo, 13, 85); // overlay at 85 %
    setGeometry(p, oc.geometry);
    Picture out = src; // in place, as the chain runs its entries
    // Source and destination are the same buffer here, so a kernel that read neighbours already
    // written would differ from the reference, which reads the untouched src.
    ASSERT_EQ(run(oc.kernel, w, h, out.data(), out.data(), p), MP_SUCCESS);
    const Effect effect = oc.rule(p, src, w, h);
    // The reference needs the prepared geometry, but the kernel was handed the unprepared record;
    // preparing a copy keeps the two apart.
    MP_Params prepared = p;
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, oc.geometry, &prepared), MP_SUCCESS);
    Picture ref(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            // The row stores opacity in percent while the blend takes 0..1, so 85 becomes 0.85.
            layeredWrite(prepared, oc.geometry, 13, p.p[oc.combo][1] * 0.01f, x, y, w, h, &src[i], effect(x, y),
                         &ref[i]);
        }
    EXPECT_EQ(maxDiff(out, ref), 0);
}

INSTANTIATE_TEST_SUITE_P(Operators, NeighbourLayer, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kOperators[info.param].kernel + 12);
                         });

// ---------------------------------------------------------------- worked behaviours
TEST(NeighbourValues, FlatAreasAndNeutralRows)
{
    // A flat picture whose plane luminance equals the centre's (weights 0.25, 0.5,
    // 0.25 and a value that the single-precision read keeps): every difference is 0.
    const int w = 12, h = 9;
    uint16_t v = 0;
    for (int c = 30000; c < 31000 && v == 0; ++c) {
        const float u = unit(static_cast<uint16_t>(c));
        // Truncation in the float path can land one step below c. The plane is exact for these
        // weights (4096 + 8192 + 4096 = 16384), so such a c would leave a difference of 1 instead
        // of 0.
        if (index16(u * 0.25f + u * 0.5f + u * 0.25f) == c)
            v = static_cast<uint16_t>(c);
    }
    ASSERT_NE(v, 0);
    const Picture src = flat(w, h, v, v, v);
    for (const OperatorCase& oc : kOperators) {
        MP_Params p = neighbourParams({0.0102f, 7.0f, false});
        p.lumr = 0.25f;
        p.lumg = 0.5f;
        p.lumb = 0.25f;
        oc.rows(p);
        setCombo(p, oc.combo, 0, 100);
        Picture out(src.size());
        ASSERT_EQ(run(oc.kernel, w, h, src.data(), out.data(), p), MP_SUCCESS);
        // One step of slack, because write16 truncates and a factor just under 1 can lose a count.
        for (uint16_t o : out)
            ASSERT_LE(std::abs(int(o) - int(v)), 1) << oc.kernel;
    }
    // Enhance with macro detail 0, or a mask of 0 everywhere, leaves every pixel.
    const Picture pic = picture(20, 14, 3);
    // Variant 0 makes f equal to 1 through the macro slider; variant 1 leaves f alone and sets the
    // mask to 0.
    for (int variant = 0; variant < 2; ++variant) {
        MP_Params p = neighbourParams({0.0102f, 7.0f, false});
        enhanceRows(p);
        if (variant == 0)
            p.p[1][0] = 0.0f;
        else
            setFlatCurve(p, 3, 0.0f);
        setCombo(p, 4, 0, 100);
        Picture out(pic.size());
        ASSERT_EQ(run("MP_calcPixelEnhance", 20, 14, pic.data(), out.data(), p), MP_SUCCESS);
        for (size_t i = 0; i < pic.size(); ++i)
            ASSERT_LE(std::abs(int(out[i]) - int(pic[i])), 1) << variant;
    }
}

TEST(NeighbourValues, WhiteBalanceFactorsOfARedCast)
{
    // A red neighbourhood (aR = 1, aG = aB = 0) at strength 1: red times about 0.60,
    // green and blue times about 1.35. Centre pixel dark grey among pure reds.
    const int w = 9, h = 9;
    Picture src = flat(w, h, 65535, 0, 0);
    const size_t c = (4 * w + 4) * 3;
    src[c] = src[c + 1] = src[c + 2] = 20000;
    MP_Params p = neighbourParams({0.008f, 7.0f, false});
    p.p[1][0] = 1.0f;
    setCombo(p, 2, 0, 100);
    Picture out(src.size());
    ASSERT_EQ(run("MP_calcPixelLocalWhitebalance", w, h, src.data(), out.data(), p), MP_SUCCESS);
    const Picture ref = plainPicture(w, h, whitebalanceRule(p, src, w, h));
    EXPECT_EQ(out, ref);
    // A black picture has no cast: unchanged.
    const Picture black = flat(w, h, 0, 0, 0);
    ASSERT_EQ(run("MP_calcPixelLocalWhitebalance", w, h, black.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out, black);
    // A pure red neighbourhood weighted fully: the factors of the rule.
    const float v = 1.0f + 1.0f * 0.33333f;
    const float red = 0.55f + 0.45f * ((v - 1) * (v - 1)), other = 0.55f + 0.45f * (v * v);
    EXPECT_NEAR(red, 0.60f, 0.005f);
    EXPECT_NEAR(other, 1.35f, 0.005f);
    // The same on a picture: a lone pink pixel in a red field, luminance from red
    // alone so that every neighbour counts fully; its cast is nearly pure red.
    Picture field = flat(w, h, 65535, 0, 0);
    field[c] = 65535;
    field[c + 1] = field[c + 2] = 30000;
    // With red as the only weight, the pink centre and the field have the same luminance, so the
    // green and blue of the centre cannot lower the weight of its neighbours.
    p.lumr = 1.0f;
    p.lumg = p.lumb = 0.0f;
    ASSERT_EQ(run("MP_calcPixelLocalWhitebalance", w, h, field.data(), out.data(), p), MP_SUCCESS);
    EXPECT_EQ(out, plainPicture(w, h, whitebalanceRule(p, field, w, h)));
    EXPECT_NEAR(out[c] / 65535.0, red, 0.02);
    // 30000 times 1.35 is about 40500, below the 16 bit ceiling, so the factor can be read back
    // without clipping.
    EXPECT_NEAR(out[c + 1] / 30000.0, other, 0.03);
}

TEST(NeighbourValues, PanoramaReadsAcrossTheSeam)
{
    // A red column at the right edge shows up at the left edge only in panorama
    // mode. Weights 0.25, 0.5, 0.25 and a grey the single-precision read keeps, so
    // the centre's luminance equals the plane's and the flat part stays flat.
    const int w = 24, h = 10;
    uint16_t grey = 0;
    for (int c = 20000; c < 21000 && grey == 0; ++c) {
        const float u = unit(static_cast<uint16_t>(c));
        if (index16(u * 0.25f + u * 0.5f + u * 0.25f) == c)
            grey = static_cast<uint16_t>(c);
    }
    ASSERT_NE(grey, 0);
    Picture src = flat(w, h, grey, grey, grey);
    for (int y = 0; y < h; ++y) {
        const size_t i = (static_cast<size_t>(y) * w + (w - 1)) * 3;
        src[i] = 60000;
        src[i + 1] = src[i + 2] = 10000;
    }
    for (const char* kernel : {"MP_calcPixelOilpaint", "MP_calcPixelLocalWhitebalance", "MP_calcPixelEnhance"}) {
        Picture off(src.size()), on(src.size());
        MP_Params p = neighbourParams({0.008f, 7.0f, false});
        p.lumr = 0.25f;
        p.lumg = 0.5f;
        p.lumb = 0.25f;
        enhanceRows(p);
        if (std::string(kernel) == "MP_calcPixelOilpaint") {
            // enhanceRows has filled rows that mean something else for oil paint, where row 1 is
            // the combo and row 2 the geometry, so both are cleared first.
            std::memset(p.p[1], 0, sizeof(p.p[1]));
            std::memset(p.p[2], 0, sizeof(p.p[2]));
            setCombo(p, 1, 0, 100);
        } else if (std::string(kernel) == "MP_calcPixelLocalWhitebalance") {
            p.p[1][0] = 1.0f;
            setCombo(p, 2, 0, 100);
        } else {
            setCombo(p, 4, 0, 100);
        }
        ASSERT_EQ(run(kernel, w, h, src.data(), off.data(), p), MP_SUCCESS);
        // Only the flag changes between the two runs, so a difference at the left edge can come
        // from nothing but the wrap.
        p.panoramamode = 1;
        ASSERT_EQ(run(kernel, w, h, src.data(), on.data(), p), MP_SUCCESS);
        bool leftChanged = false;
        for (int y = 0; y < h; ++y) {
            const size_t left = static_cast<size_t>(y) * w * 3;
            leftChanged = leftChanged || on[left] != off[left];
            // Without the wrap the left edge sees only the flat grey.
            EXPECT_LE(std::abs(int(off[left]) - int(grey)), 1) << kernel;
        }
        EXPECT_TRUE(leftChanged) << kernel;
    }
}

TEST(NeighbourValues, ColorEnhanceActsOnlyNearTheChosenHue)
{
    // Micro detail 1, a hard edge: on the chosen hue the detail shows, on the
    // complementary hue v is near 0 and the pixel stays.
    const int w = 16, h = 8;
    auto edge = [&](uint16_t r, uint16_t g, uint16_t b) {
        Picture p = flat(w, h, r, g, b);
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    p[(static_cast<size_t>(y) * w + x) * 3 + k] = static_cast<uint16_t>(p[(static_cast<size_t>(y) * w + x) * 3 + k] / 2);
        return p;
    };
    // Radius 4 at step 1, so the column beside the edge sees both halves.
    MP_Params p = neighbourParams({0.008f, 7.0f, false});
    p.p[1][0] = 0.5f;
    p.p[2][0] = 1.0f;
    p.p[3][2] = 1.0f; // red
    p.p[3][3] = 0.0f;
    p.p[3][4] = 0.0f;
    setCombo(p, 4, 0, 100);
    const Picture red = edge(60000, 2000, 2000), cyan = edge(2000, 60000, 60000);
    Picture outRed(red.size()), outCyan(cyan.size());
    ASSERT_EQ(run("MP_calcPixelColorEnhance", w, h, red.data(), outRed.data(), p), MP_SUCCESS);
    ASSERT_EQ(run("MP_calcPixelColorEnhance", w, h, cyan.data(), outCyan.data(), p), MP_SUCCESS);
    // Last column before the edge, in row 4: the bright side, where the contrast is positive.
    const size_t atEdge = (static_cast<size_t>(4) * w + w / 2 - 1) * 3;
    EXPECT_GT(std::abs(int(outRed[atEdge]) - int(red[atEdge])), 100);
    // Checks green, which is strong in cyan. Against a red hue the match is a base of about 0.2,
    // and its 24th power vanishes.
    EXPECT_LE(std::abs(int(outCyan[atEdge + 1]) - int(cyan[atEdge + 1])), 2);
}

TEST(NeighbourValues, ColourAndDetailRowsBeyondTheirEnds)
{
    const int w = 18, h = 13;
    const Picture src = picture(w, h, 15);
    // The values drive the exponent to -1.5, 2.5 and NaN and put the hue far outside 0..1. A NaN
    // that reaches the write comes out as 0 in the reference, and the kernel has to agree exactly.
    for (float v : {5.0f, -3.0f, std::nanf("")}) {
        MP_Params p = neighbourParams({0.012f, 7.0f, false});
        colorEnhanceRows(p);
        p.p[3][2] = v;
        p.p[3][4] = -v;
        p.p[1][0] = v; // exponent of the detail curve
        setCombo(p, 4, 0, 100);
        Picture out(src.size());
        ASSERT_EQ(run("MP_calcPixelColorEnhance", w, h, src.data(), out.data(), p), MP_SUCCESS);
        EXPECT_EQ(out, plainPicture(w, h, colorEnhanceRule(p, src, w, h))) << v;
    }
}

// Stands in for malloc and fails for whatever size is asked.
void* refuse(size_t) { return nullptr; }

TEST(NeighbourValues, RefusedMemoryLeavesTheDestination)
{
    const int w = 14, h = 11;
    const Picture src = picture(w, h, 5);
    {
        // The local white balance's own luminance plane.
        MP_Params p = neighbourParams({0.0102f, 7.0f, false});
        setCombo(p, 2, 0, 100);
        Picture out(src.size(), 1234);
        g_ColorMalloc = &refuse;
        // EXPECT rather than ASSERT: a failing ASSERT would return before the allocator is
        // restored, and the global would then refuse memory in later tests.
        EXPECT_EQ(run("MP_calcPixelLocalWhitebalance", w, h, src.data(), out.data(), p), MP_OUTOFMEMORY);
        g_ColorMalloc = &std::malloc;
        // The marker value 1234 must survive in every sample, which shows that nothing was written
        // before the refusal was noticed.
        EXPECT_EQ(std::count(out.begin(), out.end(), 1234), static_cast<long>(out.size()));
    }
    {
        // An edge enhancer run in place needs a copy of its source.
        MP_Params p = neighbourParams({0.0102f, 7.0f, false});
        enhanceRows(p);
        setCombo(p, 4, 0, 100);
        Picture pic = src;
        g_ColorMalloc = &refuse;
        EXPECT_EQ(run("MP_calcPixelEnhance", w, h, pic.data(), pic.data(), p), MP_OUTOFMEMORY);
        g_ColorMalloc = &std::malloc;
        // Source and destination are one buffer, so a partial run would have damaged the picture
        // itself.
        EXPECT_EQ(pic, src);
    }
}

TEST(NeighbourValues, StaleKernelWidthsReadNoStaleWeights)
{
    // Half-widths wider than the radius (or garbage) are bounded and the weights
    // are filled as wide as they reach: the result does not depend on what the
    // weight table held before.
    const int w = 22, h = 15;
    const Picture src = picture(w, h, 9);
    MP_Params p = neighbourParams({0.008f, 7.0f, false});
    enhanceRows(p);
    setCombo(p, 4, 0, 100);
    // Mixes the three cases: 900 is above the bound of 500, -5 is negative, and 7 is valid but
    // wider than the radius of 4.
    for (int k = 0; k < 1001; ++k)
        p.lx[k] = static_cast<int16_t>(k % 3 == 0 ? 900 : (k % 3 == 1 ? -5 : 7));
    Picture first(src.size()), second(src.size());
    ASSERT_EQ(run("MP_calcPixelEnhance", w, h, src.data(), first.data(), p), MP_SUCCESS);
    // Overwrites the whole weight table between two equal runs; an entry the second run used
    // without refilling would show up as a difference.
    std::fill(MP_KernelWeightTable, MP_KernelWeightTable + MP_KERNEL_WEIGHT_SIDE * MP_KERNEL_WEIGHT_SIDE, 77.0f);
    ASSERT_EQ(run("MP_calcPixelEnhance", w, h, src.data(), second.data(), p), MP_SUCCESS);
    EXPECT_EQ(first, second);
    MP_Params bounded = p;
    for (int k = 0; k < 1001; ++k)
        bounded.lx[k] = static_cast<int16_t>(std::clamp<int>(p.lx[k], 0, 500));
    EXPECT_EQ(first, plainPicture(w, h, enhanceRule(bounded, src, w, h)));
}

} // namespace
