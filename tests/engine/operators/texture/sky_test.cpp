// Rainbow and polar light against straightforward computations of their rules.

#include "tests/engine/operators/texture/tx_test_util.h"

#include <algorithm>
#include <cmath>

using namespace txtest;
using optest::Picture;

namespace {

// Checks the rainbow and polar light kernels against reference painters that follow the same rules
// in plain loops. rainbowParams and polarParams lay out the rows at full opacity, and
// rainbowReference and polarReference read those same rows, so a test hands one parameter set to
// both sides. Both effects add light to the source picture: the rainbow computes each pixel on its
// own, while the polar light walks along a line and piles up columns of light. The layered tests
// pass the reference picture on to layerOver, and the last test only asks that extreme values
// still end in success.
constexpr float kPi = 3.14159265358979f;

// ---------------------------------------------------------------- rainbow
constexpr float kRed[23] = {0, 135, 125, 69, 18, 8, 4, 5, 9, 27, 70, 135, 196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0};
// The three tables are read at one shared position between entries j and j + 1. They are 0 at both
// ends, so the colour runs out towards either edge of the band.
constexpr float kGreen[23] = {0, 2, 6, 21, 57, 118, 183, 229, 248, 253, 254, 254, 252, 247, 234, 209, 172, 126, 83, 49, 26, 12, 0};
constexpr float kBlue[23] = {0, 127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10, 5, 4, 4, 4, 5, 11, 19, 25, 21, 12, 0};

// Row 6 column 1 is the opacity in percent; at 100 the kernel's output can be compared with the
// bare effect. The layered test overwrites that row afterwards.
MP_Params rainbowParams(float I, float Z, float width, float left, float right, float px, float py)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = I;
    p.p[1][0] = Z;
    p.p[2][0] = width;
    p.p[3][0] = left;
    p.p[4][0] = right;
    p.p[5][0] = px;
    p.p[5][1] = py;
    p.p[6][1] = 100.0f;
    return p;
}

Picture rainbowReference(const Picture& src, int w, int h, const MP_Params& p)
{
    // c sets the inner edge and 2 - c the outer one, so the band widens evenly to both sides.
    // Width 0.4 gives c = 0.894, and with Z = 0.5 on a 60 pixel wide picture the radii are 26.82
    // and 33.18.
    const float I = p.p[0][0], Z = p.p[1][0], c = 1.0f - (0.24f * p.p[2][0] + 0.01f);
    // Both ends are cut off in fractions of the half circle. left = 0.1 gives L = 0.04 and right =
    // 0.9 gives E = 0.04, so the arc covers 0.04 to 0.96.
    const float L = 0.4f * p.p[3][0], E = 0.5f - (0.4f * p.p[4][0] + 0.1f);
    const float cx = w * p.p[5][0], cy = h * (p.p[5][1] + 0.3f);
    const float M = static_cast<float>(std::max(w, h));
    const float rin = M * c * Z, rout = M * (2.0f - c) * Z;
    // A radius of 0 would divide by zero; 1 stands in, and no pixel then passes the band test, as
    // D < 0 is impossible.
    const float invOut2 = rout * rout <= 0 ? 1.0f : 1.0f / (rout * rout), invBand = 2 - 2 * c <= 0 ? 1.0f : 1.0f / (2 - 2 * c);
    Picture out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t* px = src.data() + (static_cast<size_t>(y) * w + x) * 3;
            float a[3] = {optest::unit(px[0]), optest::unit(px[1]), optest::unit(px[2])};
            const float dx = cx - x, dy = cy - y, D = dx * dx + dy * dy;
            // 0 is left of the centre, 0.5 straight above and 1 to the right. Below the centre
            // alpha turns negative and fails the test against L, which is why only the upper half
            // is painted.
            const float alpha = std::atan2(dy, dx) / kPi;
            if (rin * rin < D && D < rout * rout && L <= alpha && alpha <= 1.0f - E) {
                // Position across the band: 0 at the inner radius, where the root equals c / (2 -
                // c), and 1 at the outer one.
                const float sigma = ((2.0f - c) * std::sqrt(D * invOut2) - c) * invBand;
                const float g = 1.0f + 0.03f * (std::sin(6.35f * kPi * alpha) + std::cos(5.39f * kPi * alpha));
                // Bends the position symmetrically around the middle, leaving 0, 0.5 and 1 in
                // place. The two branches keep the base of the power from going negative, which
                // would give NaN for a fractional g.
                const float Y = sigma > 0.5f ? 0.5f + 0.5f * std::pow(2 * sigma - 1, g) : 0.5f - 0.5f * std::pow(1 - 2 * sigma, g);
                const float tau = 22.0f * Y;
                // Strength is greatest at the middle, tau = 11, and falls to 0 at both edges. It
                // is cut to 16 bits before the power, and exact equality depends on that.
                float beta = std::pow(static_cast<float>(static_cast<int>(65535.0f * (1.0f - std::fabs(tau - 11.0f) / 11.0f)) & 0xffff) / 65535.0f, 0.85f);
                const int j = static_cast<int>(tau);
                const float phi = tau - j;
                const float chi[3] = {((1 - phi) * kRed[j] + phi * kRed[j + 1]) / 256.0f, ((1 - phi) * kGreen[j] + phi * kGreen[j + 1]) / 256.0f,
                                      ((1 - phi) * kBlue[j] + phi * kBlue[j + 1]) / 256.0f};
                // Fades in over the first tenth of the half circle: 0.05 past L the factor is
                // 0.5^0.75, about 0.59. With left and right between 0 and 1 this stretch and the
                // fade at the far end do not overlap.
                if (alpha < L + 0.1f)
                    beta *= std::pow(std::max(0.0f, 10.0f * (alpha - L)), 0.75f);
                if (alpha > 0.9f - E)
                    beta *= std::pow(std::max(0.0f, 1.0f - 10.0f * (alpha - (0.9f - E))), 0.75f);
                // Share of neutral light mixed into the spectral colour. It contains beta, so the
                // haze weakens together with the band.
                const float kappa = beta * (0.3f + 0.145f * (std::sin(7.31f * kPi * alpha) + std::cos(5.73f * kPi * alpha)));
                for (int k = 0; k < 3; ++k)
                    a[k] = std::min(1.0f, a[k] + I * beta * (kappa / 2.0f + (1.0f - kappa) * chi[k]));
            }
            for (int k = 0; k < 3; ++k)
                out[(static_cast<size_t>(y) * w + x) * 3 + k] = optest::to16(a[k]);
        }
    return out;
}

TEST(Rainbow, PaintsTheSpectralBandAboveItsCentreExactly)
{
    const int w = 60, h = 40;
    const Picture src = optest::randomPicture(w, h, 121, 0, 50000);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"defaults", rainbowParams(0.5f, 0.5f, 0.4f, 0.1f, 0.9f, 0.5f, 0.5f)},
        {"full half circle, widest", rainbowParams(1.0f, 0.4f, 1.0f, 0.0f, 1.0f, 0.4f, 0.6f)},
        {"narrow, short arc", rainbowParams(0.8f, 0.3f, 0.0f, 0.5f, 0.2f, 0.6f, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture want = rainbowReference(src, w, h, c.p);
        // Guards against an empty comparison: a reference that painted nothing would match a
        // kernel that did nothing.
        EXPECT_NE(want, src);
        EXPECT_EQ(optest::run("MP_calcPixelRegenbogen", w, h, src, c.p), want);
        EXPECT_EQ(runInPlace("MP_calcPixelRegenbogen", w, h, src, c.p), want);
    }
    // Radius 0 and intensity 0 add nothing (also at the arc's very ends, where the
    // fades reach 0); nothing is drawn below the centre's height.
    for (const MP_Params& p : {rainbowParams(1.0f, 0.0f, 0.4f, 0.0f, 1.0f, 0.5f, 0.5f), rainbowParams(0.0f, 0.5f, 0.4f, 0.0f, 1.0f, 0.5f, 0.5f)})
        EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelRegenbogen", w, h, src, p), src), 1);
    const Picture high = optest::run("MP_calcPixelRegenbogen", w, h, src, rainbowParams(1.0f, 0.3f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f));
    // The centre lies at 0.3 of the height, row 12 of 40, so the rows from 13 on must keep the
    // source.
    for (int y = static_cast<int>(h * 0.3f) + 1; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_LE(std::abs(high[(static_cast<size_t>(y) * w + x) * 3 + k] - src[(static_cast<size_t>(y) * w + x) * 3 + k]), 1);
}

TEST(Rainbow, LayeredRunBlendsTheCutColours)
{
    const int w = 60, h = 40;
    const Picture src = optest::randomPicture(w, h, 122);
    MP_Params p = rainbowParams(1.0f, 0.5f, 0.6f, 0.0f, 1.0f, 0.5f, 0.5f);
    p.p[6][0] = 8;
    p.p[6][1] = 70;
    optest::setGeometry(p, 7);
    // The reference rounds the effect to 16 bits, with sums cut at 1, before blending; a
    // difference of one step is allowed.
    EXPECT_LE(optest::maxDiff(optest::run("MP_calcPixelRegenbogen", w, h, src, p),
                              layerOver(src, rainbowReference(src, w, h, rainbowParams(1.0f, 0.5f, 0.6f, 0.0f, 1.0f, 0.5f, 0.5f)), p, 6, 7, w, h)),
              1);
}

// ---------------------------------------------------------------- polar light
constexpr float kBases[9] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};
// Brightness from the top of a curtain to its bottom. Positions stay below 12, so reading entry ti
// + 1 ends at the last of the 13 entries.
constexpr int kProfile[13] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1};

// Row 4 holds both end points of the line as fractions of the picture size, and row 5 keeps the
// colour in columns 2 to 4.
MP_Params polarParams(float K, float Hf, float F, float J, float x1, float y1, float x2, float y2, float r, float g, float b)
{
    MP_Params p = optest::baseParams();
    p.p[0][0] = K;
    p.p[1][0] = Hf;
    p.p[2][0] = F;
    p.p[3][0] = J;
    p.p[4][0] = x1;
    p.p[4][1] = y1;
    p.p[4][2] = x2;
    p.p[4][3] = y2;
    p.p[5][2] = r;
    p.p[5][3] = g;
    p.p[5][4] = b;
    p.p[6][1] = 100.0f;
    return p;
}

Picture polarReference(const Picture& src, int w, int h, const MP_Params& p)
{
    Picture out = src;
    const float K = 25.0f * p.p[0][0], Hf = p.p[1][0], F = 0.7f * p.p[2][0], J = 100.0f * p.p[3][0];
    const float x1 = w * p.p[4][0], y1 = h * p.p[4][1], dx = w * p.p[4][2] - x1, dy = h * p.p[4][3] - y1;
    // Ten steps for each pixel of line length, but at least one. A line of length 0 therefore
    // takes the single step i = 0, where the fade towards the ends makes the brightness 0.
    const float V = std::max(1.0f, 10.0f * std::sqrt(dx * dx + dy * dy));
    Lcg rng{0x12345678u};
    // J picks the variation by reseeding the generator: 0.07 gives 7 rounds of two draws each, and
    // 0 keeps the starting seed. The order of the draws matters, as the first fills the upper part
    // of the state.
    for (float done = 0; done < J; done += 1) {
        const uint32_t a = static_cast<uint32_t>(rng.next()), b = static_cast<uint32_t>(rng.next());
        rng.state = (a & 0xffff) * 32768u + (b & 0xffff);
    }
    float f[9];
    // Nine more draws stretch the base frequencies by a factor between 1 and about 2.24. They must
    // follow the reseeding in this order to give the kernel's numbers.
    for (int k = 0; k < 9; ++k)
        f[k] = kBases[k] * (1.0f + (rng.next() & 0x7fff) / 26384.0f);
    // Starts beyond either side so that the first step passes, whichever way the line runs.
    float last = dx > 0 ? -1e9f : (dx < 0 ? 1e9f : 0.0f);
    for (int i = 0; i < V; ++i) {
        const float u = i / V, psi = u * kPi * F;
        const float xf = x1 + u * dx + dx * (0.05f * std::sin(f[0] * psi) + 0.03f * std::sin(f[1] * psi));
        // The sines can bend the path backwards; such steps are skipped, so a stretch already
        // passed is not lit again. On a vertical line each step may pass and the light piles up in
        // one column.
        if (!((dx > 0 && xf > last) || (dx < 0 && xf < last) || dx == 0))
            continue;
        const int xi = static_cast<int>(xf);
        // Light goes to columns xi and xi + 1, and this keeps both inside the row. Steps outside
        // do not move last.
        if (xi < 1 || xi >= w - 1)
            continue;
        last = xf;
        const float phi = xf - xi;
        // 0 in the middle of the line and 1 at its start, so 1 - e * e lets the curtain fade out
        // towards both ends.
        const float e = std::fabs(V / 2 - i) / (V / 2);
        const float P = (0.4f + 0.15f * std::sin(f[4] * psi) + 0.1f * std::sin(f[5] * psi) + 0.05f * std::sin(f[6] * psi)) * (1 - e * e);
        // Faint steps are dropped after last has moved on, so they still count as passed. The
        // negated test drops NaN too.
        if (!(P * K > 0.05f))
            continue;
        int yl = static_cast<int>(u * dy + y1);
        // Curtains shrink the lower the line lies: at row 6 of 40 the last factor is 0.88. The
        // height uses yl before the next statement shifts it, so the two lines cannot change
        // places.
        const int Hc = std::max(1, static_cast<int>((0.7f + 0.05f * std::sin(f[3] * psi) + 0.1f * std::sin(f[2] * psi)) * (h * Hf) * (1.0f - 0.8f * yl / h)));
        yl += static_cast<int>(F * 0.5f * dy * (0.03f * std::sin(f[8] * psi) + 0.05f * std::sin(f[7] * psi)));
        const int top = yl - Hc / 2;
        const float col[3] = {p.p[5][2], p.p[5][3], p.p[5][4]};
        for (int k = 0; k < Hc; ++k) {
            if (top + k < 0 || top + k >= h)
                continue;
            const float t = 12.0f * k / Hc;
            const int ti = static_cast<int>(t), fr = static_cast<int>(256.0f * (t - ti));
            // Interpolates in steps of 1/256. For Hc = 8 and k = 1, t is 1.5, so q = 7 * 128 + 18
            // * 128 = 3200.
            const long long q = kProfile[ti] * (256 - fr) + kProfile[ti + 1] * fr;
            for (int ch = 0; ch < 3; ++ch) {
                // phi splits this amount between two neighbouring columns: at xf = 10.25, three
                // quarters go to column 10 and one quarter to column 11. Sums stop at 65535
                // instead of wrapping around.
                const float A = P * K * col[ch] * 256.0f;
                uint16_t* l = &out[(static_cast<size_t>(top + k) * w + xi) * 3 + ch];
                *l = static_cast<uint16_t>(std::min<long long>(65535, *l + ((q * static_cast<int>(A * (1 - phi))) >> 16)));
                uint16_t* r = l + 3;
                *r = static_cast<uint16_t>(std::min<long long>(65535, *r + ((q * static_cast<int>(A * phi)) >> 16)));
            }
        }
    }
    return out;
}

TEST(PolarLight, HangsTheCurtainsAlongTheLineExactly)
{
    const int w = 64, h = 40;
    const Picture src = optest::randomPicture(w, h, 123, 0, 40000);
    struct Case {
        const char* what;
        MP_Params p;
    } cases[] = {
        {"defaults", polarParams(0.5f, 0.25f, 0.7f, 0.3f, 0.1f, 0.15f, 0.9f, 0.35f, 0.55f, 0.98f, 0.69f)},
        {"right to left, no variation, saturating", polarParams(1.0f, 0.8f, 1.0f, 0.0f, 0.95f, 0.6f, 0.05f, 0.3f, 1, 1, 1)},
        {"smooth band without fluctuation", polarParams(0.6f, 0.5f, 0.0f, 0.07f, 0.2f, 0.5f, 0.8f, 0.5f, 0.3f, 0.9f, 0.5f)},
        {"vertical line", polarParams(0.8f, 0.4f, 0.7f, 0.12f, 0.5f, 0.2f, 0.5f, 0.8f, 0.5f, 1.0f, 0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture want = polarReference(src, w, h, c.p);
        EXPECT_NE(want, src);
        EXPECT_EQ(runInPlace("MP_calcPixelPolarLight", w, h, src, c.p), want);
        // Separate pictures: the curtains still go onto the source.
        Picture dst(src.size(), 0xBEEF);
        // The target starts with a fill value, so a kernel that adds light without first bringing
        // over the source would fail here.
        EXPECT_EQ(runInto("MP_calcPixelPolarLight", w, h, src, dst, c.p), MP_SUCCESS);
        EXPECT_EQ(dst, want);
        // Columns 0 and w - 1 are never drawn.
        for (int y = 0; y < h; ++y)
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(want[(static_cast<size_t>(y) * w) * 3 + k], src[(static_cast<size_t>(y) * w) * 3 + k]);
                ASSERT_EQ(want[(static_cast<size_t>(y) * w + w - 1) * 3 + k], src[(static_cast<size_t>(y) * w + w - 1) * 3 + k]);
            }
    }
    // A line of length 0 draws nothing; intensity 0 draws nothing.
    EXPECT_EQ(runInPlace("MP_calcPixelPolarLight", w, h, src, polarParams(1, 0.5f, 0.5f, 0.3f, 0.4f, 0.4f, 0.4f, 0.4f, 1, 1, 1)), src);
    // With K = 0 the product P * K stays below the 0.05 threshold, so the source must come back
    // exactly.
    EXPECT_EQ(runInPlace("MP_calcPixelPolarLight", w, h, src, polarParams(0, 0.5f, 0.5f, 0.3f, 0.1f, 0.4f, 0.9f, 0.4f, 1, 1, 1)), src);
}

TEST(PolarLight, LayeredRunBlendsWithTheSavedSource)
{
    const int w = 64, h = 40;
    const Picture src = optest::randomPicture(w, h, 124);
    MP_Params p = polarParams(0.9f, 0.5f, 0.7f, 0.3f, 0.1f, 0.5f, 0.9f, 0.4f, 0.5f, 1.0f, 0.7f);
    p.p[6][0] = 4;
    p.p[6][1] = 60;
    optest::setGeometry(p, 7);
    const Picture drawn = polarReference(src, w, h, polarParams(0.9f, 0.5f, 0.7f, 0.3f, 0.1f, 0.5f, 0.9f, 0.4f, 0.5f, 1.0f, 0.7f));
    // Run in place, the curtains and the blend share one buffer, yet the result must match a blend
    // with the untouched source.
    EXPECT_LE(optest::maxDiff(runInPlace("MP_calcPixelPolarLight", w, h, src, p), layerOver(src, drawn, p, 6, 7, w, h)), 1);
}

TEST(Sky, WildRowsStayDefined)
{
    const int w = 40, h = 30;
    const Picture src = optest::randomPicture(w, h, 125);
    // Mixed signs put centres and end points far outside the picture on different sides. Only the
    // result code is checked, as no reference is drawn for such rows.
    for (float v : {-3.0f, 4.0f, 300.0f}) {
        Picture dst(src.size());
        EXPECT_EQ(runInto("MP_calcPixelRegenbogen", w, h, src, dst, rainbowParams(v, v, v, -v, v, v, -v)), MP_SUCCESS);
        EXPECT_EQ(runInto("MP_calcPixelPolarLight", w, h, src, dst, polarParams(v, v, v, v, -v, v, v, -v, v, -v, v)), MP_SUCCESS);
    }
}

} // namespace
