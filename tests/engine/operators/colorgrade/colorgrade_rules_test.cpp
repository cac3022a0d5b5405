// Every colour grading front against the reference rules, pixel for pixel and
// exactly, on pictures of engine random numbers: each parameter row moved, the
// plain road and the layered road (blend modes, opacity, geometry).

#include "tests/engine/operators/colorgrade/colorgrade_operators_ref.h"
#include "tests/engine/operators/operators_fixture.h"

#include "engine/operators/mp_color_contrast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cgref;

// Checks the colour grading kernels pixel for pixel against the plain reference rules. A case
// table pairs a kernel name with a factory for its reference operator and a setup function that
// fills a zeroed parameter record. The main test runs the kernel, then the reference, on the same
// picture and record, and compares the two 16-bit results without tolerance. Two more tests cover
// what the table cannot express: a blend that needs two different pictures, and luminance taken
// from per-pixel weights, which depends on an engine-wide flag that has to be switched on and off
// around the runs.
struct RuleCase {
    const char* label;
    const char* kernel;
    Operator (*make)();
    std::function<void(MP_Params&)> setup;
};

// The size check comes first because the loop indexes both buffers with one counter. It returns
// from this helper only, so the calling test goes on to its next case.
void expectSame(const Picture& got, const Picture& want, const std::string& label)
{
    ASSERT_EQ(got.px.size(), want.px.size());
    int mismatches = 0;
    for (size_t i = 0; i < got.px.size(); ++i) {
        // The counter moves only when values differ, because the right side of && is skipped
        // otherwise. The first three mismatches are printed in detail, while later ones are still
        // counted for the total below. Index 7, for example, is reported as pixel 2, channel 1.
        if (got.px[i] != want.px[i] && mismatches++ < 3)
            ADD_FAILURE() << label << ": pixel " << i / 3 << " channel " << i % 3 << " front " << got.px[i]
                          << " reference " << want.px[i] << " (source pixel index " << i / 3 << ")";
    }
    EXPECT_EQ(mismatches, 0) << label;
}

// Sets the layer row to a mode and opacity (100 %: plain road unless a mode is set).
std::function<void(MP_Params&)> layer(std::function<void(MP_Params&)> rows, int comboRow, float mode, float opacity,
                                      int geometryRow = -1)
{
    // The operator's own rows are written first, so the layer row wins if both touch the same
    // cell. comboRow has to equal the operator's comboRow, since the reference reads mode and
    // opacity from there. Opacity is in percent: 100 times 0.01f rounds to exactly 1.0f, so with
    // mode 0 and no geometry the reference takes its plain rule, while 70 sends it through the
    // blend.
    return [=](MP_Params& p) {
        rows(p);
        p.p[comboRow][0] = mode;
        p.p[comboRow][1] = opacity;
        if (geometryRow >= 0)
            setGeometry(p, geometryRow);
    };
}

std::function<void(MP_Params&)> sliders(std::initializer_list<float> values)
{
    // The values are copied into a vector because the storage behind an initializer_list ends with
    // the calling expression, whereas the returned function runs much later. Value r lands in
    // column 0 of row r, and rows beyond the list keep what the record held.
    std::vector<float> v(values);
    return [v](MP_Params& p) {
        for (size_t r = 0; r < v.size(); ++r)
            p.p[r][0] = v[r];
    };
}

std::vector<RuleCase> Cases()
{
    std::vector<RuleCase> c;
    // Greyscale: each band weight moved on its own, then all; layered with a mode and geometry.
    for (int band = 0; band < 6; ++band) {
        // The other five bands stay at 0.5, so a wrong result points at the one that moved. Even
        // bands go up to 1 and odd bands down to 0, which covers both ends of the range without
        // doubling the cases.
        std::vector<float> w(6, 0.5f);
        w[band] = band % 2 ? 0.0f : 1.0f;
        c.push_back({"Greyscale band", "MP_calcPixelGreyscale", greyscale, layer([w](MP_Params& p) {
                         for (int r = 0; r < 6; ++r)
                             p.p[r][0] = w[r];
                     }, 6, 0, 100)});
    }
    const auto grey = sliders({0.9f, 0.3f, 0.6f, 0.2f, 0.75f, 0.1f});
    c.push_back({"Greyscale mixed", "MP_calcPixelGreyscale", greyscale, layer(grey, 6, 0, 100)});
    // Mode 12 at 70 % with the soft geometry on row 7, the row after the layer row. The layered
    // cases below keep this layout: sliders first, then the layer row, then geometry.
    c.push_back({"Greyscale layered", "MP_calcPixelGreyscale", greyscale, layer(grey, 6, 12, 70, 7)});

    // Colour filter: hue positions around the ring, strengths up to 500 %, decolouring.
    for (float hue : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        for (float strength : {0.0f, 0.3f, 1.0f})
            c.push_back({"ColorFilter", "MP_calcPixelColorFilter", colorFilter,
                         layer(sliders({hue, strength, 0.35f}), 3, 0, 100)});
    c.push_back({"ColorFilter grey", "MP_calcPixelColorFilter", colorFilter, layer(sliders({0.4f, 0.3f, 1.0f}), 3, 0, 100)});
    c.push_back({"ColorFilter layered", "MP_calcPixelColorFilter", colorFilter,
                 layer(sliders({0.4f, 0.6f, 0.2f}), 3, 9, 80, 4)});

    // White balance.
    for (auto w : std::vector<std::array<float, 3>>{{1, 1, 1}, {0.9f, 0.8f, 0.7f}, {0, 0, 0}, {0.2f, 0.9f, 0.5f}})
        c.push_back({"Whitebalance", "MP_calcPixelWhitebalance", whitebalance, layer([w](MP_Params& p) {
                         // The three values sit in columns 2 to 4 of row 0, not in column 0 of
                         // separate rows, so the sliders helper cannot fill them.
                         p.p[0][2] = w[0];
                         p.p[0][3] = w[1];
                         p.p[0][4] = w[2];
                     }, 1, 0, 100)});
    c.push_back({"Whitebalance layered", "MP_calcPixelWhitebalance", whitebalance, layer([](MP_Params& p) {
                     p.p[0][2] = 0.9f;
                     p.p[0][3] = 0.6f;
                     p.p[0][4] = 0.3f;
                 }, 1, 3, 90, 2)});

    // Colour mix.
    auto tint = [](float s, float r, float g, float b) {
        // Captures by value, since the returned function outlives this call and its arguments. The
        // strength goes to row 0, the tint colour to columns 2 to 4 of row 1.
        return [=](MP_Params& p) {
            p.p[0][0] = s;
            p.p[1][2] = r;
            p.p[1][3] = g;
            p.p[1][4] = b;
        };
    };
    for (float s : {0.0f, 0.25f, 0.5f, 1.0f})
        c.push_back({"ColorMix", "MP_calcPixelColorMix", colorMix, layer(tint(s, 0.9f, 0.7f, 0.3f), 2, 0, 100)});
    c.push_back({"ColorMix black tint", "MP_calcPixelColorMix", colorMix, layer(tint(1.0f, 0, 0, 0), 2, 0, 100)});
    c.push_back({"ColorMix layered", "MP_calcPixelColorMix", colorMix, layer(tint(0.8f, 0.2f, 0.5f, 0.9f), 2, 13, 75, 3)});

    // Colour intensity: strengths on both sides of the joint, masks.
    for (float s : {0.0f, 0.2f, 0.5f, 0.5625f, 1.0f})
        c.push_back({"ColorIntensity", "MP_calcPixelColorIntensity", colorIntensity, layer([s](MP_Params& p) {
                         p.p[0][0] = s;
                         // setCurve spaces its points 0.2 apart, so six values span 0 to 1. All
                         // ones make a flat curve, leaving the strength as the only thing that
                         // varies between these cases.
                         setCurve(p, 1, {1, 1, 1, 1, 1, 1});
                     }, 2, 0, 100)});
    c.push_back({"ColorIntensity mask", "MP_calcPixelColorIntensity", colorIntensity, layer([](MP_Params& p) {
                     p.p[0][0] = 0.9f;
                     // An uneven curve makes the result depend on where a pixel falls on it: the
                     // points run from 0 at position 0 up to 1 at 0.6 and back to 0.1 at 1.
                     setCurve(p, 1, {0, 0.2f, 0.8f, 1, 0.6f, 0.1f});
                 }, 2, 0, 100)});
    c.push_back({"ColorIntensity layered", "MP_calcPixelColorIntensity", colorIntensity, layer([](MP_Params& p) {
                     p.p[0][0] = 0.3f;
                     setCurve(p, 1, {0.3f, 0.5f, 1, 1, 0.7f, 0.4f});
                 }, 2, 4, 65, 3)});

    // Bleach bypass.
    for (auto sv : std::vector<std::array<float, 2>>{{0.25f, 0.5f}, {0, 0}, {1, 1}, {0.7f, 0.2f}})
        c.push_back({"BleachBypass", "MP_calcPixelBleachBypass", bleachBypass, layer([sv](MP_Params& p) {
                         p.p[0][0] = sv[0];
                         p.p[1][0] = sv[1];
                         // Two strengths in rows 0 and 1 push the curve to row 2 and the layer
                         // settings to row 3.
                         setCurve(p, 2, {1, 1, 1, 1, 1, 1});
                     }, 3, 0, 100)});
    c.push_back({"BleachBypass mask", "MP_calcPixelBleachBypass", bleachBypass, layer([](MP_Params& p) {
                     p.p[0][0] = 0.5f;
                     p.p[1][0] = 0.6f;
                     setCurve(p, 2, {0, 0.3f, 1, 1, 0.5f, 0.2f});
                 }, 3, 0, 100)});
    c.push_back({"BleachBypass layered", "MP_calcPixelBleachBypass", bleachBypass, layer([](MP_Params& p) {
                     p.p[0][0] = 0.4f;
                     p.p[1][0] = 0.5f;
                     setCurve(p, 2, {0.5f, 1, 1, 1, 1, 0.5f});
                 }, 3, 9, 85, 4)});

    // Hue bands: each band's slider on its own, then all, for both operators.
    for (int band = 0; band < 6; ++band) {
        std::vector<float> v(6, 0.5f);
        v[band] = band % 2 ? 0.1f : 0.8333333f;
        auto rows = [v](MP_Params& p) {
            for (int r = 0; r < 6; ++r)
                p.p[r][0] = v[r];
        };
        // Both hue operators use the same row layout, so one setup function serves the two
        // kernels.
        c.push_back({"HueShift band", "MP_calcPixelHueShift", hueShift, layer(rows, 6, 0, 100)});
        c.push_back({"HueExpose band", "MP_calcPixelHueExpose", hueExpose, layer(rows, 6, 0, 100)});
    }
    const auto bands = sliders({0.0f, 0.3f, 0.65f, 1.0f, 0.9f, 0.45f});
    c.push_back({"HueShift mixed", "MP_calcPixelHueShift", hueShift, layer(bands, 6, 0, 100)});
    c.push_back({"HueShift layered", "MP_calcPixelHueShift", hueShift, layer(bands, 6, 10, 80, 7)});
    c.push_back({"HueExpose mixed", "MP_calcPixelHueExpose", hueExpose, layer(bands, 6, 0, 100)});
    c.push_back({"HueExpose layered", "MP_calcPixelHueExpose", hueExpose, layer(bands, 6, 1, 90, 7)});

    // Percentile points: defaults, each slider moved.
    for (auto v : std::vector<std::array<float, 3>>{{0, 0.5f, 1}, {1, 0.5f, 1}, {0.5f, 0, 1}, {0.5f, 1, 0.5f}, {0.2f, 0.7f, 0}})
        c.push_back({"percentbwpoint", "MP_calcPixelpercentbwpoint", percentPoint,
                     layer(sliders({v[0], v[1], v[2]}), 3, 0, 100)});
    c.push_back({"percentbwpoint layered", "MP_calcPixelpercentbwpoint", percentPoint,
                 layer(sliders({0.6f, 0.4f, 0.8f}), 3, 7, 60, 4)});

    // Light and shadow (luminance weights of the record).
    for (auto v : std::vector<std::array<float, 4>>{
             {1, 0, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {1, 1, 0.5f, 0.5f}, {1, 0, 0, 1}, {1, 0, 1, 0}, {0.7f, 0.3f, 0.8f, 0.2f}})
        c.push_back({"LightShadow", "MP_calcPixelLightShadow", [] { return lightShadow(); },
                     layer(sliders({v[0], v[1], v[2], v[3]}), 4, 0, 100)});
    // lightShadow can also be called with weights and a width, so a lambda without captures wraps
    // the call without arguments and converts to the plain function pointer that make expects.
    c.push_back({"LightShadow layered", "MP_calcPixelLightShadow", [] { return lightShadow(); },
                 layer(sliders({0.6f, 0.2f, 0.7f, 0.3f}), 4, 13, 70, 5)});

    // Colour of lights and shadows.
    for (auto v : std::vector<std::array<float, 2>>{{0.5f, 0.5f}, {0, 1}, {1, 0}, {0.3f, 0.8f}})
        c.push_back({"ColorLightShadow", "MP_calcPixelColorLightShadow", colorLightShadow,
                     layer(sliders({v[0], v[1]}), 2, 0, 100)});
    // Opacity is 100 % here, yet the reference still blends, because a mode above 0 is enough to
    // leave the plain rule.
    c.push_back({"ColorLightShadow layered", "MP_calcPixelColorLightShadow", colorLightShadow,
                 layer(sliders({0.9f, 0.1f}), 2, 2, 100, 3)});
    return c;
}

class ColourGradeRules : public ::testing::Test {
protected:
    // The flag is engine-wide state that outlives a test. Clearing it before each test of this
    // fixture also covers a test that stopped at a failed assertion before its own reset.
    void SetUp() override { MP_UI_SetLuminancePerPixel(0); }
};

TEST_F(ColourGradeRules, EveryFrontFollowsItsRulesExactly)
{
    // A wide picture (rows in steps of several pixels) and one narrower than any step.
    for (const Picture& in : {randomPicture(41, 29, 7), randomPicture(7, 5, 8)}) {
        for (const RuleCase& rc : Cases()) {
            MP_Params p = baseParams();
            rc.setup(p);
            // Starts as a failure value, so success can only come from the kernel call.
            MP_Result r = MP_OUTOFMEMORY;
            const Picture got = run(rc.kernel, in, p, &r);
            ASSERT_EQ(r, MP_SUCCESS) << rc.label;
            // The record is passed by value to both run and reference, so whatever the engine
            // writes into its copy during the first cannot reach the second.
            const Picture want = reference(rc.make(), in, p);
            expectSame(got, want, std::string(rc.label) + " width " + std::to_string(in.w));
        }
    }
}

TEST_F(ColourGradeRules, BlendBackMixesThePictureBeforeTheChainIntoTheCurrentOne)
{
    const Picture org = randomPicture(37, 23, 3);
    const Picture cur = randomPicture(37, 23, 4);
    struct Row {
        float k;
        std::initializer_list<float> mask;
        float mode, opacity;
        bool geometry;
    };
    const Row rows[] = {{0.5f, {1, 1, 1, 1, 1, 1}, 0, 100, false}, {1.0f, {1, 1, 1, 1, 1, 1}, 0, 100, false},
                        {0.0f, {1, 1, 1, 1, 1, 1}, 0, 100, false}, {0.8f, {0, 0, 0.5f, 1, 1, 1}, 0, 100, false},
                        {0.3f, {0.2f, 0.9f, 1, 0.4f, 0.1f, 0}, 0, 100, false},
                        {0.9f, {1, 1, 1, 1, 1, 1}, 9, 80, true}};
    for (const Row& row : rows) {
        MP_Params p = baseParams();
        p.p[0][0] = row.k;
        setCurve(p, 1, row.mask);
        p.p[2][0] = row.mode;
        p.p[2][1] = row.opacity;
        if (row.geometry)
            setGeometry(p, 3);
        MP_Params run = p;
        // The target buffer starts as the current picture while the source pointer gets the
        // earlier one, and the kernel mixes the two in place. The run helper passes one picture
        // for both roles, so the dispatcher is called directly. It receives its own copy of the
        // record, leaving p untouched for the reference.
        Picture got = cur;
        ASSERT_EQ(MP_calcKernelCPU("MP_calcPixelOriginalBlend", cur.w, cur.h, org.px.data(), got.px.data(), 6, 6, &run,
                                   -1, 0.0f, 1.0f),
                  MP_SUCCESS);
        expectSame(got, reference(originalBlend(&org), cur, p), "OriginalBlend k " + std::to_string(row.k));
    }
}

// With the engine's per-pixel luminance flags on, the pixel's own colour-contrast
// weights give its luminance.
TEST_F(ColourGradeRules, LightShadowTakesPerPixelLuminanceFromTheColourContrastWeights)
{
    const Picture in = randomPicture(33, 27, 9);
    MP_Params p = baseParams();
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.2f;
    p.p[2][0] = 0.8f;
    p.p[3][0] = 0.3f;
    // The record starts zeroed, so opacity has to be set by hand; left at 0, the reference would
    // blend instead of using its plain rule.
    p.p[4][1] = 100.0f;
    MP_UI_SetLuminancePerPixel(0x100 | 0x10);
    auto weights = std::make_shared<std::vector<uint16_t>>(in.px.size());
    // The weights must be filled before the reference runs, as it reads them through the shared
    // pointer. The buffer has the picture's size, three values per pixel.
    ASSERT_EQ(MP_calcColorContrastPrePass(0.25f, in.px.data(), weights->data(), in.w, in.h, 6, 6), MP_SUCCESS);
    const Picture got = run("MP_calcPixelLightShadow", in, p);
    const Picture want = reference(lightShadow(weights, in.w), in, p);
    // The flagged result is already stored in got, so the flags can go off here; the runs below
    // need them cleared to use the record's weights.
    MP_UI_SetLuminancePerPixel(0);
    expectSame(got, want, "LightShadow per-pixel luminance");
    // The flags change the picture: the weights are not the record's.
    expectSame(run("MP_calcPixelLightShadow", in, p), reference(lightShadow(), in, p), "LightShadow record weights");
    // Guards against a picture on which both kinds of weights give the same output, where the two
    // comparisons above would pass without showing that the flags matter.
    EXPECT_NE(got.px, run("MP_calcPixelLightShadow", in, p).px);
}

} // namespace
