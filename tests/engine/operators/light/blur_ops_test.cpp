// The operators built on a large box blur (Gaussian smoothing, aura, neon light and
// the five soft contrast operators) against computations of their rules that use
// the engine's box blur for the blurred picture or plane; their worked numbers;
// parameter rows at and beyond their ends; refused memory.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_geometry_tables.h"
#include "engine/core/mp_kernels.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/light/light_internal.h"
#include "tests/engine/operators/light/light_reference.h"
#include "tests/engine/operators/operators_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using lref::Pic;

// Rebuilds what the blur-based operators should produce and compares it with the result of
// MP_calcKernelCPU. The references blur with the engine's own box blur, so they test radius, plane
// and per-pixel rule but not the blur itself. The panorama mode and the two allocation hooks are
// process-wide, so a test that changes one sets it back before other runs depend on it. Parameter
// records start here from zero, and each test fills the rows its operator reads. The last tests
// take every name in kAll through extreme values, refused memory, blending and geometry.
MP_Params baseParams()
{
    MP_Params p;
    // A zeroed record also has opacity 0, so tests that look at the output must set the opacity
    // row to 100 themselves.
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f;
    p.lumg = 0.587f;
    p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    p.kernel_exponent = MP_UI_GetKernelExponent();
    return p;
}

// Writes six points as x, y pairs with x at 0, 0.2 up to 1. With full, y is 1 throughout and the
// effect is not masked; otherwise the strength varies with the key, for example 1.0 at x = 0.4 and
// 0.5 at x = 1.
void curve(MP_Params& p, int row, bool full)
{
    const float ys[6] = {0.3f, 0.6f, 1.0f, 0.9f, 0.7f, 0.5f};
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = i * 0.2f;
        p.p[row][2 * i + 1] = full ? 1.0f : ys[i];
    }
}

// The record is taken by value, so whatever a kernel writes into it does not reach the next run.
// The fill of 4321 makes unwritten samples stand out.
Pic run(const char* kernel, const Pic& src, int w, int h, MP_Params p)
{
    Pic dst(src.size(), 4321);
    EXPECT_EQ(MP_calcKernelCPU(kernel, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_SUCCESS);
    return dst;
}

// Largest difference of a sample in 16-bit steps. The loop follows the size of a, so b must be at
// least as long.
int worstDiff(const Pic& a, const Pic& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// The source as it looks after one trip through 0..1 floats. It is the yardstick for workers that
// leave a pixel alone but still convert it.
Pic roundTrip(const Pic& s)
{
    Pic o(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        o[i] = lref::out16(lref::unit(s[i]));
    return o;
}

// ---------------------------------------------------------------- Gaussian smoothing and aura

TEST(LightBlur, GaussSmoothIsTheFourPassBoxBlurOfItsRadius)
{
    const int w = 41, h = 29;
    const Pic src = lref::picture(w, h, 21);
    for (float slider : {0.0f, 0.05f, 0.1f, 0.3f, 1.0f}) {
        SCOPED_TRACE(slider);
        MP_Params p = baseParams();
        p.p[0][0] = slider;
        p.p[1][1] = 100.0f;
        // The shorter side of 29 gives a factor of 13.92. Slider 1 yields radius 13, while 0.3
        // yields 0.209 * 13.92 = 2.9, cut to 2. So only the last slider reaches the branch that
        // expects a visible blur.
        const int R = static_cast<int>(std::pow(slider, 1.3f) * static_cast<float>(std::min(w, h)) * 0.48f);
        Pic blurred = src;
        MP_calcBoxBlurRGB48MT(R, 4, w, h, blurred.data(), blurred.data(), 6, 6);
        const Pic out = run("MP_calcPixelGaussSmooth", src, w, h, p);
        EXPECT_EQ(out, blurred); // the plain worker keeps the blurred values
        if (R < 4)
            EXPECT_EQ(out, src); // below 4 the copy stays unblurred: the picture itself
        else
            EXPECT_GT(worstDiff(out, src), 1000);
        // Blended at half opacity with the screen mode.
        p.p[1][0] = 9.0f;
        p.p[1][1] = 50.0f;
        const Pic blended = run("MP_calcPixelGaussSmooth", src, w, h, p);
        // The reference blends the same blurred picture over the source, here with mode 9 and
        // opacity 0.5 and a tolerance of one step for the float arithmetic.
        const Pic want = lref::apply(src, w, h, 9, 0.5f, [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            return MP_RGBf{lref::unit(blurred[i]), lref::unit(blurred[i + 1]), lref::unit(blurred[i + 2])};
        });
        EXPECT_LE(worstDiff(blended, want), 1);
    }
}

TEST(LightBlur, GaussSmoothWithoutBlurGivesThePictureBackValueForValue)
{
    // Radius 0 leaves the copy unblurred, and the plain worker writes it as it is:
    // no step is lost to a float round trip (1 would become 0, 2 would become 1).
    const Pic src = {1, 2, 65535};
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][1] = 100.0f;
    EXPECT_EQ(run("MP_calcPixelGaussSmooth", src, 1, 1, p), src);
    // Every 16-bit value, on a picture too small for the radius to reach 4.
    Pic all(65536 * 3);
    // Each grey value fills one pixel of the 256 x 256 picture, so neighbours in a row differ and
    // a blur would show.
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint16_t>(i / 3);
    // 0.02 to the power 1.3 is about 0.0062; times 256 * 0.48 that is 0.76, which is cut to radius
    // 0.
    p.p[0][0] = 0.02f;
    EXPECT_EQ(run("MP_calcPixelGaussSmooth", all, 256, 256, p), all);
}

TEST(LightBlur, GaussAuraScreensTheDarkenedSourceWithTheBlur)
{
    const int w = 37, h = 23;
    const Pic src = lref::picture(w, h, 22);
    struct Row {
        float radius, intensity, darken;
    };
    for (const Row& r : {Row{0.2f, 0.5f, 0.0f}, Row{0.5f, 1.7f, 0.6f}, Row{0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(r.radius);
        MP_Params p = baseParams();
        p.p[0][0] = r.radius;
        p.p[1][0] = r.intensity;
        p.p[2][0] = r.darken;
        p.p[3][1] = 100.0f;
        // With the shorter side of 23 the three rows give radius 1, 4 and 0, so only the second
        // one really blurs.
        const int R = static_cast<int>(std::pow(r.radius, 1.3f) * static_cast<float>(std::min(w, h)) * 0.48f);
        Pic blurred = src;
        MP_calcBoxBlurRGB48MT(R, 4, w, h, blurred.data(), blurred.data(), 6, 6);
        // Darkening exponent from 1 upwards: slider 0.6 gives 2.8, and slider 0 leaves the source
        // as it is.
        const double g = r.darken * 3.0f + 1.0f;
        Pic want = lref::apply(src, w, h, 0, 1.0f, [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            float e[3];
            for (int c = 0; c < 3; ++c) {
                const float d = lref::powCurve(lref::key(lref::unit(src[i + c])), g);
                const float b = lref::unit(blurred[i + c]);
                // Screen of the darkened source with the blur: 0.5 and 0.5 give 0.75.
                const float s = 1.0f - (1.0f - d) * (1.0f - b);
                // Intensity may exceed 1 and then goes beyond the screened value: d = 0.5, s =
                // 0.75 and intensity 1.7 give 0.925. Larger steps can leave 0..1, hence the clamp.
                e[c] = std::clamp(d + r.intensity * (s - d), 0.0f, 1.0f);
            }
            return MP_RGBf{e[0], e[1], e[2]};
        });
        // Then the automatic black and white point stretches the result (when that
        // operator is built; until then the dispatcher's placeholder leaves it).
        // The stretch multiplies the one step the two roads may differ by before it
        // by its gain 1 / (white - black).
        int tolerance = 1;
        if (!MP_isKernelPlaceholder("MP_calcPixelautomaticbwpoint")) {
            MP_KernelFront bw = MP_FindKernelFront("MP_calcPixelautomaticbwpoint");
            MP_Params s = baseParams();
            s.p[0][1] = 100.0f;
            // The limits have to be measured on the reference before it is stretched, because the
            // stretch below runs in place and takes them from the record.
            MP_UI_GetMinMaxLuminance(static_cast<float>(w), static_cast<float>(h), want.data(), &s.lummin, &s.lummax);
            bw(w, h, want.data(), want.data(), 6, 6, &s);
            // A luminance span of 0.5 doubles a difference, so the tolerance becomes 3. With no
            // span there is no gain to divide for, and the tolerance stays at 1.
            if (s.lummax > s.lummin)
                tolerance = 1 + static_cast<int>(std::ceil(1.0f / (s.lummax - s.lummin)));
        }
        MP_Params q = p;
        const Pic out = run("MP_calcPixelGaussAura", src, w, h, q);
        EXPECT_LE(worstDiff(out, want), tolerance);
        // The caller's record is not rewritten.
        EXPECT_EQ(q.p[1][0], p.p[1][0]);
        EXPECT_EQ(q.p[2][0], p.p[2][0]);
    }
}

// ---------------------------------------------------------------- neon light

TEST(LightBlur, NeonLightMaskWorkedNumbers)
{
    // On a flat picture the blurred mask equals the mask; with "Abdunkeln" 0 (g = 1)
    // the output is c + colour * k * mask, so the mask shows through.
    struct Row {
        float r, g, b, mask;
    };
    for (const Row& row : {Row{0.5f, 0.1f, 0.1f, 0.995f}, Row{1.0f, 0.0f, 0.0f, 0.21f}, Row{0.5f, 0.5f, 0.5f, 0.017f}}) {
        SCOPED_TRACE(row.r + row.g + row.b);
        MP_Params p = baseParams();
        p.p[0][0] = 0.02f; // k = 0.1
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.0f;
        p.p[3][2] = 1.0f;
        p.p[3][3] = 0.2f;
        p.p[3][4] = 0.2f;
        p.p[4][1] = 100.0f;
        const int w = 16, h = 12;
        Pic src(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0; i < src.size(); i += 3) {
            src[i] = static_cast<uint16_t>(row.r * 65535.0f);
            src[i + 1] = static_cast<uint16_t>(row.g * 65535.0f);
            src[i + 2] = static_cast<uint16_t>(row.b * 65535.0f);
        }
        const Pic out = run("MP_calcPixelNeonLight", src, w, h, p);
        // Blue channel: 0.2 * 0.1 * mask on top of the source.
        const double mask = (lref::unit(out[2]) - lref::unit(src[2])) / (0.2 * 0.1);
        EXPECT_NEAR(mask, row.mask, 0.006);
    }
}

TEST(LightBlur, NeonLightAtStrengthZeroIsTheDarkenedSource)
{
    const int w = 19, h = 13;
    const Pic src = lref::picture(w, h, 23);
    MP_Params p = baseParams();
    // Strength 0 removes the coloured glow and leaves only the darkening curve.
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f; // g = 3.5
    p.p[3][2] = 1.0f;
    p.p[4][1] = 100.0f;
    const Pic out = run("MP_calcPixelNeonLight", src, w, h, p);
    const double g = 0.5f * 0.5f * 10.0f + 1.0f;
    for (size_t i = 0; i < src.size(); ++i) {
        // With exponent 3.5 a sample of 32768 comes out near 5793, since 0.5 to the power 3.5 is
        // about 0.088.
        const float want = static_cast<float>(std::pow(src[i] / 65535.0, g));
        ASSERT_NEAR(out[i], want * 65535.0f, 1.0) << i;
    }
}

// ---------------------------------------------------------------- soft contrast family

struct SoftCase {
    const char* kernel;
    // Raw slider values for rows 0 and 1; softReference turns them into blur size and signed
    // strength.
    float smooth, strength;
    // Runs the kernel in panorama mode and makes the reference blur with the wrapping version,
    // except for the border light.
    bool pano;
};
// GoogleTest finds this through the argument's namespace and prints the case in readable form
// instead of as raw bytes. It therefore has to stay in the same namespace as SoftCase.
void PrintTo(const SoftCase& c, std::ostream* os) { *os << c.kernel << " " << c.smooth << " " << c.strength; }

// Planes and per-pixel rules of the five operators, with the engine's box blur.
Pic softReference(const SoftCase& c, const Pic& src, int w, int h, const MP_Params& p)
{
    // Works in three stages: build a 15-bit plane from the source, blur it, then turn plane and
    // pixel into a factor weighted by the curve. The kernel name selects the variant of each
    // stage.
    const std::string n = c.kernel;
    const bool border = n == "MP_calcPixelSoftBorderlight";
    const bool rgb = n == "MP_calcPixelSoftRGBContrast";
    const bool detail = n == "MP_calcPixelSoftDetail";
    const bool contour = n == "MP_calcPixelSoftContour";
    // s is the blur size as a fraction of the longer side, and k is the strength. For four of the
    // operators slider 0.5 means k = 0, and lower values turn the effect round.
    float s, k;
    if (n == "MP_calcPixelSoftContrast") {
        s = p.p[0][0] * 0.25f;
        k = p.p[1][0] * 8.0f - 4.0f;
    } else if (detail) {
        s = p.p[0][0] * 0.25f + 0.01f;
        k = p.p[1][0] * 2.0f - 1.0f;
    } else if (contour) {
        s = p.p[0][0] * 0.05f + 0.05f;
        k = p.p[1][0] * 6.0f - 3.0f;
    } else if (rgb) {
        s = p.p[0][0] * 0.025f + 0.005f;
        // Here the neutral point is slider 0 and k runs up to 2, so sliders within 0..1 never
        // reach the inverted plane.
        k = p.p[1][0] * 2.0f;
    } else {
        s = p.p[0][0] * 0.25f + 0.05f;
        k = p.p[1][0] * 8.0f - 4.0f;
    }
    const size_t n1 = static_cast<size_t>(w) * h;
    // The RGB variant keeps three planes one after the other, channel ch starting at ch * n1.
    // Values stay within 0..32767 to fit the signed 16-bit type.
    std::vector<int16_t> plane(n1 * (rgb ? 3 : 1));
    auto at = [&](int x, int y) { return &src[(static_cast<size_t>(y) * w + x) * 3]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const uint16_t* px = at(x, y);
            if (rgb) {
                for (int ch = 0; ch < 3; ++ch)
                    plane[ch * n1 + i] = static_cast<int16_t>(k < 0 ? 32767 - px[ch] / 2 : px[ch] / 2);
            } else if (contour) {
                auto q = [](const uint16_t* v) { return (v[0] + 2 * v[1] + v[2]) / 4; };
                long sum = 0, count = 0;
                for (int yy = y - 3; yy <= y + 3; ++yy)
                    for (int xx = x - 3; xx <= x + 3; ++xx)
                        if (xx >= 0 && yy >= 0 && xx < w && yy < h && (xx != x || yy != y)) {
                            sum += q(px) - q(at(xx, yy));
                            ++count;
                        }
                // Whole-number division cuts toward zero, so a mean difference below one step
                // counts as none: a sum of 10 over 48 neighbours gives 0.
                const long qt = sum / count;
                // Only the sign of the difference is kept. A pixel brighter than its surroundings
                // gives 32767, a darker one 1 and an equal one 16384; for negative k these become
                // 0, 32766 and 16383.
                const int t = qt > 0 ? 16383 : (qt < 0 ? -16383 : 0);
                plane[i] = static_cast<int16_t>(k >= 0 ? 16384 + t : 16383 - t);
            } else if (border) {
                // Inner pixels sit in the middle of the range, where the overlay changes almost
                // nothing. The order of the tests decides the corners: bottom, then top, then
                // right, then left.
                int v = 16384;
                if (y == h - 1)
                    v = static_cast<int>((1.0f - p.p[5][0]) * 32767.0f);
                else if (y == 0)
                    v = static_cast<int>((1.0f - p.p[4][0]) * 32767.0f);
                else if (x == w - 1)
                    v = static_cast<int>((1.0f - p.p[3][0]) * 32767.0f);
                else if (x == 0)
                    v = static_cast<int>((1.0f - p.p[2][0]) * 32767.0f);
                plane[i] = static_cast<int16_t>(k < 0 ? 32767 - v : v);
            } else {
                const int l = lref::lumFixed(p, px, 15);
                // A negative strength is expressed by inverting the plane, and the factor below
                // then uses only the size of k. The detail operator keeps its plane because its
                // own formula works with the signed k.
                plane[i] = static_cast<int16_t>(k < 0 && !detail ? 32767 - l : l);
            }
        }
    // The radius is forced to an even number: a side of 47 with s = 0.1875 gives 4.4, cut to 4 and
    // doubled to 8.
    const int R = 2 * static_cast<int>(static_cast<float>(std::max(w, h)) * s * 0.5f);
    for (int ch = 0; ch < (rgb ? 3 : 1); ++ch) {
        int16_t* pl = plane.data() + ch * n1;
        // The border light uses the plain blur in panorama mode too. The wrapping version takes
        // its radius and the value 2 from a parameter record instead of from arguments.
        if (c.pano && !border) {
            MP_Params bp;
            std::memset(&bp, 0, sizeof(bp));
            bp.p[0][0] = static_cast<float>(R);
            bp.p[1][0] = 2.0f;
            MP_calcBoxBlur16sWrap(w, h, pl, pl, 2, 2, &bp);
        } else {
            MP_calcBoxBlur16sMT(R, 2, w, h, pl, pl, 2, 2);
        }
    }
    // The border light keeps its four edge sliders in rows 2 to 5, so its curve moves to row 6.
    const std::vector<float> mask = lref::spline(p, border ? 6 : 2);
    const float ak = std::fabs(k);
    auto ratio = [&](float d, float e) {
        // Overlay of d with the plane, turned into a factor by dividing by d. For d = 0.25 and e =
        // 0.75 this is 0.375 / 0.251 = 1.49; at e = 0.5 the overlay returns d, so the factor is
        // close to 1.
        const float ov = d < 0.5f ? 2.0f * d * e : 1.0f - 2.0f * (1.0f - d) * (1.0f - e);
        // ak can be as large as 4, which makes the first term negative, so a dark plane could push
        // the factor below 0. The lower limit prevents that.
        return std::max((1.0f - ak) + ak * (ov / (d + 0.001f)), 0.0f);
    };
    return lref::apply(src, w, h, 0, 1.0f, [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * w + x;
        const uint16_t* px = at(x, y);
        const float c3[3] = {lref::unit(px[0]), lref::unit(px[1]), lref::unit(px[2])};
        float xn[3], key;
        // Each channel is set against its own plane here, so colours may shift. The other variants
        // use one factor for all three channels, which keeps their proportions until one is
        // clipped.
        if (rgb) {
            for (int ch = 0; ch < 3; ++ch)
                xn[ch] = std::min(ratio(c3[ch], plane[ch * n1 + i] * (1.0f / 32767.0f)) * c3[ch], 1.0f);
            key = (c3[0] + c3[1] + c3[2]) * 0.3333f;
        } else {
            const float P = plane[i] * (1.0f / 32767.0f);
            if (contour || border) {
                key = (c3[0] + 2.0f * c3[1] + c3[2]) * 0.25f;
                const float f = ratio(key, P);
                for (int ch = 0; ch < 3; ++ch)
                    xn[ch] = std::min(f * c3[ch], 1.0f);
            } else {
                key = p.lumr * c3[0] + p.lumg * c3[1] + p.lumb * c3[2];
                if (detail) {
                    // Compares the pixel with its blurred surroundings. key = 0.36 against P =
                    // 0.249 gives a root of 1.2, and k = 0.5 makes the factor 1.1. A negative k
                    // pulls the pixel toward its surroundings and can turn the factor negative,
                    // hence the clamp at 0.
                    const float a = (1.0f - k) + k * std::sqrt(key / (P + 0.001f));
                    for (int ch = 0; ch < 3; ++ch)
                        xn[ch] = std::clamp(a * c3[ch], 0.0f, 1.0f);
                } else {
                    const float f = ratio(key, P);
                    for (int ch = 0; ch < 3; ++ch)
                        xn[ch] = std::min(f * c3[ch], 1.0f);
                }
            }
        }
        // The curve is looked up by the brightness of the source pixel, not of the result. 1 takes
        // the full effect and 0 keeps the source.
        const float m = mask[static_cast<int>(key * 65535.0f) & 0xFFFF];
        return MP_RGBf{xn[0] * m + c3[0] * (1.0f - m), xn[1] * m + c3[1] * (1.0f - m), xn[2] * m + c3[2] * (1.0f - m)};
    });
}

// Row with blend mode and opacity: it follows the curve, which is in row 6 for the border light
// and in row 2 for the other four.
int comboOf(const std::string& k) { return k == "MP_calcPixelSoftBorderlight" ? 7 : 3; }

class SoftOps : public ::testing::TestWithParam<SoftCase> {};

TEST_P(SoftOps, EqualTheirPlanesAndRules)
{
    const SoftCase& c = GetParam();
    const int w = 47, h = 31;
    const Pic src = lref::picture(w, h, 31);
    MP_Params p = baseParams();
    p.p[0][0] = c.smooth;
    p.p[1][0] = c.strength;
    const bool border = std::string(c.kernel) == "MP_calcPixelSoftBorderlight";
    // Only the border light has edge sliders in these rows. For the others row 3 holds the blend
    // mode and opacity, so a value written there would change how they blend.
    if (border) {
        p.p[2][0] = 0.1f;
        p.p[3][0] = 0.3f;
        p.p[4][0] = 0.7f;
        p.p[5][0] = 0.9f;
    }
    curve(p, border ? 6 : 2, false);
    p.p[comboOf(c.kernel)][1] = 100.0f;
    const Pic want = softReference(c, src, w, h, p);
    // The reference is already built at this point and picks its blur from c.pano alone; the
    // switch is meant for the two kernel runs.
    MP_UI_SetPanoramaMode(c.pano ? 1 : 0);
    // In place, as the chain runs it.
    Pic inPlace = src;
    MP_Params q = p;
    ASSERT_EQ(MP_calcKernelCPU(c.kernel, w, h, inPlace.data(), inPlace.data(), 6, 6, &q, -1, 0.0f, 1.0f), MP_SUCCESS);
    // Two pictures: the source is what gets processed.
    const Pic two = run(c.kernel, src, w, h, p);
    MP_UI_SetPanoramaMode(0);
    // Both sides use the same blur and the same arithmetic, so no rounding step is allowed here.
    EXPECT_EQ(worstDiff(inPlace, want), 0);
    EXPECT_EQ(two, inPlace);
    // Guards against a pass in which kernel and reference both leave the picture almost as it was.
    EXPECT_GT(worstDiff(inPlace, src), 200) << "the effect barely acts";
}

// Every operator appears with panorama off and on. The strengths cover both signs of k, for
// example -1 and 3.2 for the soft contrast, except for the RGB variant, which has 1 and 2.
const SoftCase kSoft[] = {
    {"MP_calcPixelSoftContrast", 0.75f, 0.375f, false},  {"MP_calcPixelSoftContrast", 0.3f, 0.9f, true},
    {"MP_calcPixelSoftContrast", 1.0f, 0.0f, false},     {"MP_calcPixelSoftDetail", 0.4f, 0.75f, false},
    {"MP_calcPixelSoftDetail", 0.2f, 0.1f, true},        {"MP_calcPixelSoftContour", 0.498f, 0.25f, false},
    {"MP_calcPixelSoftContour", 0.9f, 0.8f, true},       {"MP_calcPixelSoftRGBContrast", 0.5f, 0.5f, false},
    {"MP_calcPixelSoftRGBContrast", 1.0f, 1.0f, true},   {"MP_calcPixelSoftBorderlight", 0.75f, 0.05f, false},
    {"MP_calcPixelSoftBorderlight", 0.2f, 0.9f, true},
};
INSTANTIATE_TEST_SUITE_P(Light, SoftOps, ::testing::ValuesIn(kSoft));

TEST(LightBlur, SoftFamilyAtNeutralStrengthReturnsThePicture)
{
    const int w = 30, h = 20;
    const Pic src = lref::picture(w, h, 41);
    struct Row {
        const char* kernel;
        float strength;
    };
    // With these strengths k is 0, so the factor is 1 whatever the plane holds, and only the float
    // conversion may change a sample.
    for (const Row& r : {Row{"MP_calcPixelSoftContrast", 0.5f}, Row{"MP_calcPixelSoftDetail", 0.5f},
                         Row{"MP_calcPixelSoftContour", 0.5f}, Row{"MP_calcPixelSoftRGBContrast", 0.0f},
                         Row{"MP_calcPixelSoftBorderlight", 0.5f}}) {
        SCOPED_TRACE(r.kernel);
        MP_Params p = baseParams();
        p.p[0][0] = 0.5f;
        p.p[1][0] = r.strength;
        // The full curve keeps the mask at 1, so an effect that should be neutral cannot hide
        // behind a low mask.
        curve(p, comboOf(r.kernel) == 7 ? 6 : 2, true);
        p.p[comboOf(r.kernel)][1] = 100.0f;
        EXPECT_LE(worstDiff(run(r.kernel, src, w, h, p), roundTrip(src)), 1);
    }
}

TEST(LightBlur, BorderlightPlanePrecedenceShowsInTheCorners)
{
    // A flat mid-grey picture, no blur worth the name (the smallest smoothing on a
    // tiny picture): where the plane is darker than the inside the overlay darkens.
    const int w = 9, h = 7;
    Pic src(static_cast<size_t>(w) * h * 3, 32768);
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f; // s = 0.05: R = 2 * trunc(9 * 0.025) = 0
    p.p[1][0] = 0.6f; // k = 0.8
    p.p[2][0] = 0.0f; // left: plane 32767
    p.p[3][0] = 0.2f; // right
    p.p[4][0] = 0.6f; // top
    p.p[5][0] = 1.0f; // bottom: plane 0
    curve(p, 6, true);
    p.p[7][1] = 100.0f;
    const Pic out = run("MP_calcPixelSoftBorderlight", src, w, h, p);
    auto v = [&](int x, int y) { return out[(static_cast<size_t>(y) * w + x) * 3]; };
    EXPECT_EQ(v(0, h - 1), v(4, h - 1)); // bottom wins in its corners
    EXPECT_EQ(v(w - 1, h - 1), v(4, h - 1));
    EXPECT_EQ(v(0, 0), v(4, 0));         // top over the columns
    EXPECT_EQ(v(w - 1, 0), v(4, 0));
    // At mid grey the overlay equals the plane value, so the factors are about 0.2 for the bottom,
    // 0.84 for the top, 1.48 for the right and 1.80 for the left. None of them clips, which keeps
    // the order strict.
    EXPECT_LT(v(4, h - 1), v(4, 0));     // plane 0 darkens most
    EXPECT_LT(v(4, 0), v(w - 1, 3));
    EXPECT_LT(v(w - 1, 3), v(0, 3));
    // A one-row picture takes the bottom value.
    Pic one(static_cast<size_t>(w) * 3, 32768);
    const Pic oneOut = run("MP_calcPixelSoftBorderlight", one, w, 1, p);
    EXPECT_EQ(oneOut[0], v(4, h - 1));
}

// ---------------------------------------------------------------- ends of the rows

const char* const kAll[] = {
    "MP_calcPixelChannelSmooth", "MP_calcPixelImageSmooth",    "MP_calcPixelColorSmooth",
    "MP_calcPixelSkySmooth",     "MP_calcPixelGaussSmooth",    "MP_calcPixelGaussAura",
    "MP_calcPixelVeilingGlare",  "MP_calcPixelImageBloom",     "MP_calcPixelNeonLight",
    "MP_calcPixelLocalContrast", "MP_calcPixelLocalContour",   "MP_calcPixelColorContrast",
    "MP_calcPixelBalanceChroma", "MP_calcPixelSoftContrast",   "MP_calcPixelSoftDetail",
    "MP_calcPixelSoftContour",   "MP_calcPixelSoftRGBContrast", "MP_calcPixelSoftBorderlight",
};

TEST(LightEnds, RowsAtAndBeyondTheirEndsStayInsideEveryPictureAndTable)
{
    // Sliders at 0, 1 and far outside, kernel widths wider than any table, tiny and
    // thin pictures, panorama on and off: every run ends, writes only numbers and
    // reads nothing outside (this test also runs under AddressSanitizer).
    const float values[] = {0.0f, 1.0f, -3.0f, 40.0f, 1e30f, std::nanf("")};
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {3, 2}, {17, 11}};
    for (const char* k : kAll) {
        SCOPED_TRACE(k);
        // A placeholder would get through the loops below without doing any work, so a real kernel
        // is required first.
        EXPECT_FALSE(MP_isKernelPlaceholder(k));
        for (float v : values)
            for (const auto& sz : sizes)
                for (int pano = 0; pano < 2; ++pano) {
                    MP_Params p = baseParams();
                    // The value goes into the first 12 columns of every row, so blend mode,
                    // opacity and geometry get it as well as the sliders.
                    for (int row = 0; row < MP_PARAM_ROWS; ++row)
                        for (int j = 0; j < 12; ++j)
                            p.p[row][j] = v;
                    // Mixes widths that are far too large, negative and just above 500, the index
                    // of the centre entry.
                    for (int j = 0; j < 2 * 500 + 1; ++j)
                        p.lx[j] = static_cast<int16_t>(j % 3 == 0 ? 30000 : (j % 3 == 1 ? -7 : 501));
                    // v != v is true only for NaN. For NaN and 1e30 the factor is set to 0, for
                    // the other values to 2.
                    p.cpu_loopstep_mulitplier = v > 1e20f || v != v ? 0.0f : 2.0f;
                    const Pic src = lref::picture(sz[0], sz[1], 3);
                    MP_UI_SetPanoramaMode(pano);
                    Pic dst(src.size());
                    MP_Params q = p;
                    EXPECT_EQ(MP_calcKernelCPU(k, sz[0], sz[1], src.data(), dst.data(), 6, 6, &q, -1, 0.0f, 1.0f),
                              MP_SUCCESS);
                    MP_UI_SetPanoramaMode(0);
                }
    }
}

// Has the signature of malloc, so it can be put into the allocation hooks, where it fails every
// request.
void* refuse(size_t) { return nullptr; }

TEST(LightEnds, RefusedMemoryLeavesTheDestination)
{
    const int w = 12, h = 9;
    const Pic src = lref::picture(w, h, 5);
    const char* privateBuffers[] = {"MP_calcPixelImageBloom",
                                    "MP_calcPixelLocalContrast",   "MP_calcPixelSoftContrast", "MP_calcPixelSoftDetail",
                                    "MP_calcPixelSoftContour",     "MP_calcPixelSoftRGBContrast",
                                    "MP_calcPixelSoftBorderlight"};
    for (const char* k : privateBuffers) {
        SCOPED_TRACE(k);
        MP_Params p = baseParams();
        p.p[0][0] = 0.3f;
        p.p[1][0] = 0.7f;
        const MP_Params before = p;
        Pic dst(src.size(), 1234);
        mplight::g_LightMalloc = &refuse;
        // EXPECT lets the test go on after a mismatch, so the next line still restores the hook.
        // An ASSERT here would leave later tests without memory.
        EXPECT_EQ(MP_calcKernelCPU(k, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
        mplight::g_LightMalloc = &std::malloc;
        // The destination must still hold its fill value everywhere: a kernel has to get its
        // memory before it writes the first pixel.
        EXPECT_EQ(std::count(dst.begin(), dst.end(), 1234), static_cast<long>(dst.size()));
        // The byte comparison covers the whole record, so a kernel may not leave adjusted
        // parameters behind when it fails.
        EXPECT_EQ(std::memcmp(&p, &before, sizeof(p)), 0);
    }
    // Geometry tables refused: every front fails before it writes.
    for (const char* k : kAll) {
        SCOPED_TRACE(k);
        MP_Params p = baseParams();
        p.p[0][0] = 0.02f;
        const std::string n = k;
        // Geometry row of the operator, one below its blend row. It has to match the kernel, since
        // values in another row would be read as sliders and no geometry would be requested.
        int row = 4;
        if (n.find("ChannelSmooth") != std::string::npos || n.find("Bloom") != std::string::npos ||
            n.find("Neon") != std::string::npos)
            row = 5;
        else if (n.find("GaussSmooth") != std::string::npos)
            row = 2;
        else if (n.find("Borderlight") != std::string::npos)
            row = 8;
        const float set[8] = {1, 0.45f, 0.4f, 0.3f, 0.6f, 0.9f, 0.55f, 0.5f};
        for (int i = 0; i < 8; ++i)
            p.p[row][i] = set[i];
        Pic dst(src.size(), 1234);
        // Drops tables kept from earlier runs; with those still in place the kernel would not need
        // to allocate and the refusal would not be noticed.
        MP_calcGeometryFree();
        g_GeometryMalloc = &refuse;
        EXPECT_EQ(MP_calcKernelCPU(k, w, h, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f), MP_OUTOFMEMORY);
        g_GeometryMalloc = &std::malloc;
        EXPECT_EQ(std::count(dst.begin(), dst.end(), 1234), static_cast<long>(dst.size()));
    }
}

TEST(LightEnds, GeometryOutsideKeepsTheSourceAndTheLayerWorkerMatchesThePlainOne)
{
    const int w = 25, h = 19;
    const Pic src = lref::picture(w, h, 8);
    for (const char* k : kAll) {
        SCOPED_TRACE(k);
        const std::string n = k;
        MP_Params p = baseParams();
        p.p[0][0] = n.find("Soft") != std::string::npos || n.find("Gauss") != std::string::npos ||
                            n.find("Neon") != std::string::npos || n.find("Balance") != std::string::npos
                        ? 0.5f
                        : 0.0105f;
        p.p[1][0] = 0.8f;
        MP_calcKernelWidths(5, &p);
        // Rows of the blend settings and of the geometry; the geometry always comes directly
        // after.
        int combo = 3, geo = 4;
        if (n.find("ChannelSmooth") != std::string::npos || n.find("Bloom") != std::string::npos ||
            n.find("Neon") != std::string::npos)
            combo = 4, geo = 5;
        else if (n.find("GaussSmooth") != std::string::npos)
            combo = 1, geo = 2;
        else if (n.find("Borderlight") != std::string::npos)
            combo = 7, geo = 8;
        const int splineRow = n.find("Borderlight") != std::string::npos ? 6 : (n.find("Bloom") != std::string::npos ? 3 : 2);
        // The operators named here get no curve. For the aura and the neon light, for instance,
        // row 2 holds the darkening slider, which the curve's first point would overwrite.
        if (n.find("ColorSmooth") == std::string::npos && n.find("SkySmooth") == std::string::npos &&
            n.find("Gauss") == std::string::npos && n.find("Neon") == std::string::npos &&
            n.find("ChannelSmooth") == std::string::npos)
            curve(p, splineRow, false);
        p.p[combo][1] = 100.0f;
        const Pic plain = run(k, src, w, h, p);
        // Opacity 99.9999 % selects the layer worker with (almost) the same mix.
        MP_Params l = p;
        // Floats just below 100 are about 0.0000076 apart, so this literal stays under 100 instead
        // of rounding up to it.
        l.p[combo][1] = 99.99999f;
        const Pic layered = run(k, src, w, h, l);
        // The neon light's layer worker looks its darkening up at trunc(65535 c) of
        // the single-precision channel, one entry below the sample for some values.
        EXPECT_LE(worstDiff(plain, layered), n.find("Neon") != std::string::npos ? 2 : 1);
        // A rectangle-free geometry set that weighs 0 everywhere: direction set but
        // the opening outside the picture keeps every pixel as the source.
        MP_Params g = p;
        const float set[8] = {1, 0.45f, 0.4f, 0.3f, 0.6f, 0.9f, 0.55f, 0.5f};
        for (int i = 0; i < 8; ++i)
            g.p[geo][i] = set[i];
        const Pic masked = run(k, src, w, h, g);
        int same = 0, moved = 0;
        // Pixels outside the geometry pass through the float conversion, so they are compared with
        // the round trip and not with the raw source.
        const Pic base = roundTrip(src);
        for (size_t i = 0; i < src.size(); ++i) {
            // Both counts must end above 0: some samples keep their source, and some differ from
            // the run without geometry. A mask that is ignored fails the second check.
            same += masked[i] == base[i];
            moved += masked[i] != plain[i];
        }
        EXPECT_GT(same, 0) << "no pixel kept its source under the geometry";
        EXPECT_GT(moved, 0);
    }
}

} // namespace
