// Photo styles and the autumn style: the autumn colour rule's worked numbers, the
// styles against their chains written out, progress in equal parts, kernel widths
// refilled per step, and the composite conventions for every style.

#include "tests/engine/operators/painterly/painterly_test_util.h"

#include "engine/core/mp_tasks.h"

#include <cmath>

using namespace pttest;

namespace {

// Runs the photo styles through the dispatcher and compares their pictures with ones built
// independently in the test. The autumn colour rule is restated in float arithmetic for a single
// pixel, and three styles are rebuilt as a Chain of single operators that has to match the style
// exactly. One table holds the slider defaults and step count of the styles, and styleRecord turns
// an entry into a parameter record. The last test walks the whole table for progress, in-place
// runs, a zeroed combo row and extreme sliders.
constexpr int W = 41, H = 29;

struct Style {
    const char* name;
    std::vector<float> defaults; // own slider rows (colour and position rows as their p[k][0])
    // combo is the row right after the style's own sliders, so it equals defaults.size() in each
    // entry. steps is the number of equal parts the progress check divides the span into.
    int combo, geometry, steps;
};

const std::vector<Style>& styles()
{
    // The order matters: tests pick entries by position (1 Holga, 7 and 8 the two keys, 9 Cross)
    // and take the autumn style with back(). Insert a new style in the middle and those indices
    // have to move with it.
    static const std::vector<Style> s = {
        {"MP_calcPixelStyleButtercream", {0.5f, 0.5f, 0.1f, 0.0f}, 4, 5, 7},
        {"MP_calcPixelStyleHolga", {0.75f, 0.5f, 0.25f, 0.5f}, 4, 5, 6},
        {"MP_calcPixelStyleOrton", {0.5f, 0.5f, 0.1f}, 3, 4, 6},
        {"MP_calcPixelStyleLomo", {0.5f, 0.5f, 0.15f, 0.5f}, 4, 5, 7},
        {"MP_calcPixelStyleDragan", {0.5f, 0.5f, 0.5f, 0.5f}, 4, 5, 9},
        {"MP_calcPixelStyleLithPrint", {0.75f, 0.5f, 0.4f, 0.0f}, 4, 5, 7},
        {"MP_calcPixelStyleInfrared", {0.6f, 0.5f, 0.0f}, 3, 4, 6},
        {"MP_calcPixelStyleHighKey", {0.5f, 0.25f, 0.15f, 0.5f, 0.0f}, 5, 6, 11},
        {"MP_calcPixelStyleLowKey", {0.5f, 0.25f, 0.4f, 0.5f}, 4, 5, 10},
        {"MP_calcPixelStyleCross", {0.5f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f}, 6, 7, 4},
        {"MP_calcPixelStyleIndianSummer", {0.6f, 0.55f, 0.65f, 0.0f, 0.0f}, 5, 6, 3},
    };
    return s;
}

MP_Params styleRecord(const Style& s)
{
    MP_Params p = baseParams();
    // Set before the kernel widths are computed below, because their radius comes from it: 0.05 x
    // 500 x 0.1 = 2.5, cut to 2.
    p.previewscalingfactor = 0.05f; // small radii on the small picture
    // Fills only cell 0 of each row; styles with a colour or a position in row 3 get their further
    // cells from the name checks below.
    for (size_t k = 0; k < s.defaults.size(); ++k)
        p.p[k][0] = s.defaults[k];
    // Colour rows (Buttercream, LithPrint) and position rows (Holga, Lomo) at their defaults.
    const std::string n = s.name;
    if (n.find("Buttercream") != std::string::npos) {
        p.p[3][2] = 0.63f, p.p[3][3] = 0.40f, p.p[3][4] = 0.40f;
    } else if (n.find("LithPrint") != std::string::npos) {
        p.p[3][2] = 0.98f, p.p[3][3] = 0.82f, p.p[3][4] = 0.63f;
    } else if (n.find("Holga") != std::string::npos || n.find("Lomo") != std::string::npos) {
        p.p[3][0] = 0.5f, p.p[3][1] = 0.5f;
    }
    plain(p, s.combo);
    MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 500.0f * 0.1f), &p);
    return p;
}

// The autumn rule written out for one pixel.
void autumn(float a, float cs, float cb, const uint16_t* s, uint16_t* d)
{
    const float R = s[0] * kInv, G = s[1] * kInv, B = s[2] * kInv;
    float V = std::max(R, std::max(G, B));
    // Three kinds of pixel are copied untouched. Blue that merely ties with the larger of red and
    // green already counts, so (30000, 20000, 30000) is copied. Near grey needs all three
    // differences under 0.05: (30000, 32000, 29000) has 0.031, 0.015 and 0.046 and passes through.
    if (B >= std::max(R, G) || V < 0.001f ||
        (std::fabs(R - G) < 0.05f && std::fabs(R - B) < 0.05f && std::fabs(G - B) < 0.05f)) {
        std::copy(s, s + 3, d);
        return;
    }
    const float m = std::min(R, std::min(G, B));
    float dd = V - m;
    if (dd <= 0.0f)
        dd = 0.001f;
    // Hue in degrees. Red is tested first, so a tie of red and green at the top takes the red
    // formula and gives 60; red on top with more blue than green comes out negative and is wrapped
    // by the next step.
    float Hh = V == R ? (G - B) / dd * 60.0f : (V == G ? ((B - R) / dd + 2.0f) * 60.0f : ((R - G) / dd + 4.0f) * 60.0f);
    if (Hh < 0.0f)
        Hh += 360.0f;
    float S = dd / V;
    // Only yellow to green hues with some colour in them are turned; other pixels still go through
    // the conversion back to RGB and may lose a count to truncation.
    if (S > 0.1f && Hh >= 50.0f && Hh < 130.0f) {
        float shift = a * Hh;
        // Fades the shift in between 50 and 75 degrees so that there is no jump at the lower
        // limit: nothing at 50, half at 62.5, all of it from 75. (40000, 46000, 3000) has a hue of
        // about 68.4 and gets about 0.73 of the shift.
        if (Hh < 75.0f)
            shift *= 1.0f - (75.0f - Hh) / 25.0f;
        // Dark pixels turn further towards red than bright ones, and full brightness does not turn
        // at all. V must still be the value before cb is added below, or the brightness slider
        // would change the hue as well.
        Hh = Hh - shift * std::sqrt(1.0f - V);
        if (Hh < 0.0f)
            Hh += 360.0f;
        else if (Hh >= 360.0f)
            Hh -= 360.0f;
        V = std::min(1.0f, std::max(0.0f, V + cb));
        S = std::min(1.0f, S + cs);
        // Saturation is clamped above by the line before and has its floor here, so a strongly
        // negative cs ends at 0.001 and not at 0.
        if (S < 0.001f)
            S = 0.001f;
    }
    const float h = Hh * (1.0f / 60.0f);
    // Selects the 60 degree sector. In sector 0 red holds V, green rises with f and blue is the
    // smallest; each later row of the table moves these roles on.
    const int i = static_cast<int>(std::floor(h));
    const float f = h - std::floor(h);
    const float p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
    const float rgb[6][3] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
    // A tiny negative hue plus 360 can round to exactly 360, which is sector 6 and has no row in
    // the table; such a pixel falls back to its source channels.
    const float* c = i >= 0 && i < 6 ? rgb[i] : nullptr;
    // The cast truncates and does not round, and the exact comparisons depend on that: 1 - 0.8f
    // times 65535 is just under 13107 and gives 13106.
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<uint16_t>(static_cast<int>((c ? c[k] : (k == 0 ? R : (k == 1 ? G : B))) * 65535.0f));
}

} // namespace

// ---------------------------------------------------------------- autumn colours
TEST(IndianSummerColor, WorkedPixels)
{
    struct Case {
        uint16_t in[3];
        float a, cs, cb;
        int out[3]; // -1: compare with the rule written out
    } cases[] = {
        {{1000, 2000, 40000}, 1, 0.2f, 0.2f, {1000, 2000, 40000}},  // blue-dominated
        {{30000, 20000, 30000}, 1, 0.2f, 0.2f, {-1, -1, -1}},      // not blue-dominated: converted
        {{30, 60, 10}, 1, 0.2f, 0.2f, {30, 60, 10}},               // black (V < 0.001)
        {{30000, 32000, 29000}, 1, 0.2f, 0.2f, {30000, 32000, 29000}}, // near grey
        // Pure green: sqrt(1 - V) = 0 keeps the hue at 120; saturation 1 - 0.2, value stays 1.
        {{0, 65535, 0}, 1, -0.2f, 0.2f, {13106, 65535, 13106}}, // 1 - 0.8f is just below 0.2
        {{0, 65535, 0}, 0.5f, 0.0f, -0.2f, {0, 52428, 0}},
        {{20000, 50000, 5000}, 0.7f, 0.1f, -0.05f, {-1, -1, -1}},  // yellow-green, fading in
        {{40000, 46000, 3000}, 1, 0, 0, {-1, -1, -1}},              // H just above 50
    };
    // Each pixel is checked against the rule above, and where a literal is given against that too,
    // so a mistake shared by the operator and the rule would still show.
    for (const Case& k : cases) {
        uint16_t d[3];
        MP_calcIndianSummerColor(k.a, k.cs, k.cb, 1, 1, k.in, d);
        uint16_t ref[3];
        autumn(k.a, k.cs, k.cb, k.in, ref);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(d[c], ref[c]) << k.in[0] << " " << k.in[1] << " " << k.in[2];
            if (k.out[c] >= 0) {
                EXPECT_EQ(d[c], k.out[c]) << k.in[0] << " " << k.in[1] << " " << k.in[2] << " channel " << c;
            }
        }
    }
    // Dark green (0, 0.25, 0) with full strength: hue 120 - 120 sqrt(0.75), about 16 degrees.
    const uint16_t green[3] = {0, 16384, 0};
    uint16_t d[3];
    MP_calcIndianSummerColor(1.0f, 0.0f, 0.0f, 1, 1, green, d);
    // Reads the hue back from the output. With saturation 1 and a hue below 60, red is V, blue is
    // 0 and green is V x hue / 60, so 60 x green / red is the hue; here green is near 4390.
    const float hue = 60.0f * static_cast<float>(d[1]) / static_cast<float>(d[0]);
    EXPECT_NEAR(hue, 120.0f - 120.0f * std::sqrt(1.0f - 16384.0f / 65535.0f), 0.05f);
    EXPECT_NEAR(d[0], 16384, 1);
    EXPECT_EQ(d[2], 0);
}

TEST(IndianSummerColor, NeutralSettingsOnlyRoundTripAndInPlaceIsTheSame)
{
    const Picture src = picture(W, H, 14);
    Picture out(src.size()), ref(src.size());
    MP_calcIndianSummerColor(0.0f, 0.0f, 0.0f, W, H, src.data(), out.data());
    EXPECT_LE(maxDiff(out, src), 2); // the HSV round trip, truncated
    MP_calcIndianSummerColor(0.8f, 0.1f, -0.1f, W, H, src.data(), out.data());
    for (size_t i = 0; i < src.size(); i += 3)
        autumn(0.8f, 0.1f, -0.1f, &src[i], &ref[i]);
    EXPECT_EQ(out, ref);
    // In place, a pixel's three samples have to be read before the first is written.
    Picture inplace = src;
    MP_calcIndianSummerColor(0.8f, 0.1f, -0.1f, W, H, inplace.data(), inplace.data());
    EXPECT_EQ(inplace, ref);
}

TEST(StyleIndianSummer, ConversionGlowAndGrainChain)
{
    const Picture src = picture(W, H, 15);
    for (float glow : {0.0f, 0.6f})
        for (float grainAmount : {0.0f, 0.5f}) {
            const Style& s = styles().back();
            MP_Params p = styleRecord(s);
            p.p[3][0] = grainAmount;
            p.p[4][0] = glow;
            // Maps a slider from 0..1 to -0.2..0.2: the defaults 0.55 and 0.65 give 0.02
            // brightness and 0.06 saturation. Brightness is row 1 and saturation row 2, while the
            // colour function takes saturation first.
            const float a = p.p[0][0], cb = (p.p[1][0] - 0.5f) * 2.0f * 0.2f, cs = (p.p[2][0] - 0.5f) * 2.0f * 0.2f;
            Chain c(W, H, src, p);
            // The conversion is called directly and not through c.step, so the test fills c.pic
            // and sets started itself before the first step is added.
            MP_calcIndianSummerColor(a, cs, cb, W, H, src.data(), c.pic.data());
            c.started = true;
            // At 0 the step is left out of the expected chain altogether, so the style must then
            // leave no trace of it. The grain below follows the same rule.
            if (glow > 0.0f)
                c.step("MP_calcPixelImageBloom", [&](MP_Params& r) {
                    r.p[0][0] = 0.05f;
                    r.p[1][0] = 0.75f * glow;
                    r.p[2][0] = 0.348148f;
                    curve(r, 3, {0, 0.6f, 1, 1, 0.6f, 0});
                    plain(r, 4);
                    clearRow(r, 5);
                }, 0.05f);
            if (grainAmount > 0.0f)
                c.step("MP_calcPixelAddGrain", [&](MP_Params& r) {
                    r.p[0][0] = grainAmount;
                    r.p[1][0] = 0.1f;
                    curve(r, 2, {0.3f, 0.8f, 1, 1, 0.8f, 0.3f});
                    plain(r, 3);
                    clearRow(r, 4);
                });
            EXPECT_EQ(runLook(s.name, W, H, src, p), c.pic) << glow << " " << grainAmount;
        }
}

// ---------------------------------------------------------------- chains written out
TEST(StyleCross, EqualsItsChainAndNeutralColoursGiveIdentityCurves)
{
    const Picture src = picture(W, H, 16);
    const float cases[][6] = {{0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f}, {0.9f, 0.2f, 0.5f, 0.55f, 0.2f, 0.3f},
                              {0.0f, 1.0f, 0.3f, 0.7f, 0.0f, 1.0f}};
    const Style& st = styles()[9];
    for (const auto& v : cases) {
        MP_Params p = styleRecord(st);
        for (int k = 0; k < 6; ++k)
            p.p[k][0] = v[k];
        // Sliders become offsets from -0.5 to 0.5, and each channel then loses a quarter of the
        // sum of the other two. For (0.9, 0.2, 0.5) the offsets are 0.4, -0.3 and 0, and t is
        // 0.475, -0.4 and -0.025.
        const float r = (v[0] * 2 - 1) * 0.5f, g = (v[1] * 2 - 1) * 0.5f, b = (v[2] * 2 - 1) * 0.5f;
        const float t[3] = {r - (g + b) * 0.25f, g - (r + b) * 0.25f, b - (r + g) * 0.25f};
        Chain c(W, H, src, p);
        c.step("MP_calcPixelColorGradation", [&](MP_Params& q) {
            for (int ch = 0; ch < 3; ++ch) {
                // A positive t lifts the lower points and lowers the upper ones by the same
                // amounts, which flattens the channel around the middle; 0.475 moves 0.2 to about
                // 0.293 and 0.8 to about 0.707.
                curve(q, ch,
                      {0, 0.2f + 0.195f * t[ch], 0.4f + 0.095f * t[ch], 0.6f - 0.095f * t[ch], 0.8f - 0.195f * t[ch], 1});
                // With all three sliders at 0.5, t is exactly 0 and each curve height has to equal
                // its position, which an exact comparison can test.
                if (v[0] == 0.5f && v[1] == 0.5f && v[2] == 0.5f) {
                    for (int i = 0; i < 6; ++i)
                        EXPECT_EQ(q.p[ch][2 * i + 1], kXs[i]);
                }
            }
            plain(q, 3);
            clearRow(q, 4);
        });
        c.step("MP_calcPixelDynamicLuminance", [&](MP_Params& q) {
            q.p[0][0] = v[3];
            q.p[1][0] = 0;
            plain(q, 2);
            clearRow(q, 3);
        });
        // Unlike in the autumn chain, this step stays in when its amount is 0, as in the first and
        // third cases.
        c.step("MP_calcPixelAddGrain", [&](MP_Params& q) {
            q.p[0][0] = v[4];
            q.p[1][0] = 0.1f;
            curve(q, 2, {0, 0.8f, 1, 1, 0.8f, 0});
            plain(q, 3);
            clearRow(q, 4);
        });
        c.step("MP_calcPixelSoftBorderlight", [&](MP_Params& q) {
            q.p[0][0] = 0.75f;
            q.p[1][0] = 0.05f;
            // One style slider drives all four of these rows.
            for (int k = 2; k <= 5; ++k)
                q.p[k][0] = v[5];
            curve(q, 6, {1, 1, 1, 1, 1, 1});
            plain(q, 7);
            clearRow(q, 8);
        });
        EXPECT_EQ(runLook(st.name, W, H, src, p), c.pic) << v[0] << " " << v[1];
    }
}

TEST(StyleHolga, ZeroIntensityLeavesTheLensStepsWithoutEffect)
{
    // Chromatic shift and focus blend at c.p[0] x 100 percent: at 0 only steps 3 to 6 show.
    const Picture src = picture(W, H, 17);
    const Style& st = styles()[1];
    MP_Params p = styleRecord(st);
    p.p[0][0] = 0.0f;
    // An off-centre position, so that a step which ignored it and used the middle would show; it
    // has to reach the chromatic, focus and centre light steps, each in a different row.
    p.p[3][0] = 0.3f, p.p[3][1] = 0.6f;
    Chain c(W, H, src, p);
    c.step("MP_calcPixelChromaticMove", [&](MP_Params& q) {
        q.p[0][0] = 1, q.p[1][0] = 1, q.p[2][0] = 0, q.p[3][0] = 0;
        q.p[4][0] = 0.3f, q.p[4][1] = 0.6f;
        setCombo(q, 5, 1.0f, 0.0f);
        clearRow(q, 6);
    });
    c.step("MP_calcPixelFocus", [&](MP_Params& q) {
        q.p[0][0] = 0.16f, q.p[1][0] = 0.7f;
        q.p[2][0] = 0.3f, q.p[2][1] = 0.6f;
        setCombo(q, 3, 6.0f, 0.0f);
        clearRow(q, 4);
    });
    // Nothing of the two lens steps shows: only the 16-bit round trip of their blends.
    EXPECT_LE(maxDiff(c.pic, src), 2);
    c.step("MP_calcPixelLightShadow", [&](MP_Params& q) {
        q.p[0][0] = 1, q.p[1][0] = 0, q.p[2][0] = 0.5f, q.p[3][0] = 0.5f;
        plain(q, 4);
        clearRow(q, 5);
    });
    c.step("MP_calcPixelCenterLight", [&](MP_Params& q) {
        q.p[0][0] = 0.5f, q.p[1][0] = 0.5f, q.p[2][0] = 1;
        q.p[3][0] = 0.3f, q.p[3][1] = 0.6f;
        plain(q, 4);
        clearRow(q, 5);
    });
    c.step("MP_calcPixelDynamicLuminance", [&](MP_Params& q) {
        // p is the style's record and q the step's own: style row 1 feeds the luminance and style
        // row 2 the grain.
        q.p[0][0] = p.p[1][0], q.p[1][0] = 0;
        plain(q, 2);
        clearRow(q, 3);
    });
    c.step("MP_calcPixelAddGrain", [&](MP_Params& q) {
        q.p[0][0] = p.p[2][0], q.p[1][0] = 0.1f;
        curve(q, 2, {0, 0.8f, 1, 1, 0.8f, 0});
        plain(q, 3);
        clearRow(q, 4);
    });
    EXPECT_EQ(runLook(st.name, W, H, src, p), c.pic);
}

TEST(StyleKeys, LocalContrastStepsUseTheirOwnWidths)
{
    const Picture src = picture(W, H, 18);
    for (int which : {7, 8}) {
        const Style& st = styles()[which];
        MP_Params p = styleRecord(st);
        const Picture a = runLook(st.name, W, H, src, p);
        // Widths of another radius (and another exponent's shape) in the style's own record.
        MP_Params q = p;
        // The exponent is changed only while the widths are filled and then put back, so q differs
        // from p in its width tables alone. A style that used the incoming widths would give
        // another picture.
        q.kernel_exponent = 7.0f;
        MP_calcKernelWidths(3, &q);
        q.kernel_exponent = p.kernel_exponent;
        EXPECT_EQ(runLook(st.name, W, H, src, q), a) << st.name;
    }
}

// ---------------------------------------------------------------- every style
TEST(PhotoStyles, ConventionsAndProgressInEqualParts)
{
    const Picture src = picture(W, H, 19);
    for (const Style& st : styles()) {
        MP_Params p = styleRecord(st);
        float offsetAfter = 0, spanAfter = 0;
        Picture out(src.size());
        {
            ProgressLog log;
            MP_Params q = p;
            // Seeded again before the in-place run below; without that the grain would differ
            // between the two pictures.
            MP_UI_SetRandomSeed(kSeed);
            ASSERT_EQ(MP_calcKernelCPU(st.name, W, H, src.data(), out.data(), 6, 6, &q, 7, 0.2f, 0.6f), MP_SUCCESS);
            // Read straight after the call, before the later runs in this loop can change these
            // globals.
            offsetAfter = g_ProgressOffset;
            spanAfter = g_ProgressSpan;
            // Step i reports within its own n-th of the span; a corrective look
            // chained as a step reports over that whole n-th again, so the reports
            // may fall back within a step, never into an earlier step's part.
            const float share = 0.6f / st.steps;
            int lastStep = 0;
            for (float v : log.values()) {
                EXPECT_GE(v, 0.2f - 1e-6f) << st.name;
                EXPECT_LE(v, 0.8f + 1e-5f) << st.name;
                // Finds the part a report belongs to: with 6 steps a part is 0.1, so 0.5 gives
                // step 3. The small addend stops rounding from pulling a boundary down, and the
                // min keeps the final 0.8 in the last part.
                const int step = std::min(st.steps - 1, static_cast<int>((v - 0.2f) / share + 1e-4f));
                // One step back is allowed because a report at the end of a part already counts as
                // the next one. With 6 steps, part 2 ends at 0.5, counted as 3, and a chained look
                // may then start again from 0.4.
                EXPECT_GE(step, lastStep - 1) << st.name << " " << v;
                lastStep = std::max(lastStep, step);
            }
            if (st.steps != 3) { // the autumn style's conversion reports nothing of its own
                EXPECT_FALSE(log.values().empty()) << st.name;
            }
        }
        // Each step moved the offset by one n-th of the span.
        EXPECT_NEAR(spanAfter, 0.6f / st.steps, 1e-7f) << st.name;
        // The autumn style runs here with grain and glow at 0, yet the offset must still reach the
        // end, so steps without effect have to advance it too.
        EXPECT_NEAR(offsetAfter, 0.8f, 1e-5f) << st.name;
        EXPECT_GT(maxDiff(out, src), 200) << st.name; // the look shows at its defaults

        Picture inplace = src;
        MP_Params r = p;
        MP_UI_SetRandomSeed(kSeed);
        ASSERT_EQ(MP_calcKernelCPU(st.name, W, H, inplace.data(), inplace.data(), 6, 6, &r, -1, 0, 1), MP_SUCCESS);
        EXPECT_EQ(inplace, out) << st.name;

        // With the combo row zeroed the source must come back, give or take one count.
        MP_Params z = p;
        setCombo(z, st.combo, 0.0f, 0.0f);
        EXPECT_LE(maxDiff(runLook(st.name, W, H, src, z), src), 1) << st.name;

        // Sliders at and beyond their ends run to the end.
        for (float v : {0.0f, 1.0f, -0.5f, 1.5f}) {
            MP_Params e = p;
            for (size_t k = 0; k < st.defaults.size(); ++k)
                e.p[k][0] = v;
            runLook(st.name, W, H, src, e);
        }
    }
}
