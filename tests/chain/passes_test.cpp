// The passes around the chain: the automatic optimizer, the film type and the
// colour tones, checked by the kernels they run and the rows they hand over.

#include "chain_test_util.h"

#include <cmath>

namespace {

// Runs the passes around the chain against a fake dock and checks what reaches the kernels, not
// the finished picture. A test sets switches, trends or film records on dock, calls a pass on
// chain and then reads rec.runs, where the runs stand in order with their kernel name, rows and
// progress share. GoogleTest builds a new fixture for each test, but within a test the runs add
// up, so rec.runs is cleared before the next step. Members are destroyed in reverse order, so
// chain goes before the dock and the recorder.
struct PassFixture : public ::testing::Test {
    PassFixture() : picture(makePicture(60, 40)) { rec.forward = false; }
    // The animation and batch modes are global and outlive the fixture; resetting them here also
    // covers a test that an ASSERT leaves early. A test that changes another global switch puts it
    // back itself.
    ~PassFixture() override
    {
        MP_UI_SetAnimMode(0);
        MP_UI_SetBatchMode(0);
    }
    RGB48* pic() { return picture.data(); }
    RecordingExecutor rec;
    FakeDock dock;
    CPostProcessing chain;
    std::vector<RGB48> picture;
};

// Row values alternate x and y, so point i lies at values 2i and 2i + 1. The x positions are fixed
// at steps of 0.2, which limits ys to six entries. For {0, 0.8, 1, 1, 0.8, 0} point 1 must be the
// pair 0.2, 0.8 at values 2 and 3.
void expectCurve(const SRun& r, int row, std::initializer_list<float> ys)
{
    const float xs[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    int i = 0;
    for (float y : ys) {
        EXPECT_FLOAT_EQ(r.row(row, 2 * i), xs[i]) << r.kernel << " row " << row << " point " << i;
        EXPECT_FLOAT_EQ(r.row(row, 2 * i + 1), y) << r.kernel << " row " << row << " point " << i;
        ++i;
    }
}

} // namespace

// ---------------------------------------------------------------- optimizer

TEST_F(PassFixture, OptimizerWithEverySwitchOffRunsNothing)
{
    chain.OptimizeDeNoise(60, 40, false, pic(), 60, 40);
    chain.OptimizeToneAndDetail(60, 40, false, pic(), 60, 40);
    EXPECT_TRUE(rec.runs.empty());
    EXPECT_EQ(dock.optimumCalls, 0);
}

TEST_F(PassFixture, DenoiseOptimizerRunsTwoPassesFromTheTrend)
{
    dock.optimizerOn[Chain::eOPT_DENOISE] = true;
    dock.trend[Chain::eOPT_DENOISE] = 2.0f; // v clamps to 1
    chain.OptimizeDeNoise(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.kernels(), (std::vector<std::string>{"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"}));
    EXPECT_FLOAT_EQ(rec.runs[0].row(0), 1.0f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(1), 0.112f);
    expectCurve(rec.runs[0], 2, {1, 1, 1, 1, 1, 1});
    EXPECT_FLOAT_EQ(rec.runs[0].row(3, 1), 100.0f);
    EXPECT_FLOAT_EQ(rec.runs[1].row(0), 0.3333f);
    EXPECT_FLOAT_EQ(rec.runs[1].row(1), 0.056f);
    for (const SRun& r : rec.runs) {
        EXPECT_EQ(r.stage, 12);
        EXPECT_FLOAT_EQ(r.span, 1.0f);
        EXPECT_TRUE(r.upload && r.download);
    }
    EXPECT_GE(dock.optimum_[Chain::eOPT_DENOISE], 0.0f);
    // Preview runs and the type browser run nothing.
    rec.runs.clear();
    chain.OptimizeDeNoise(60, 40, true, pic(), 60, 40);
    MP_UI_SetTypBrowserActive(1);
    chain.OptimizeDeNoise(60, 40, false, pic(), 60, 40);
    MP_UI_SetTypBrowserActive(0);
    EXPECT_TRUE(rec.runs.empty());
}

TEST_F(PassFixture, GammaToolChoosesItsOperatorByTheCombinedValue)
{
    dock.optimizerOn[Chain::eOPT_GAMMA] = true;
    // The trend gives v, v gives m (0.3 at v = 0, 0.7 at v = 1), and the type bends m by a power.
    // Above 0.5 the result goes to basic tools as it is; below 0.5 dynamic luminance gets 2(m -
    // 0.5) + 0.5. Type 1: 0.7^1.2 = 0.65, so basic tools. Type 7: 0.7^2 = 0.49, so dynamic
    // luminance with 0.48. Types 2 and 7 add a light and shadow pass behind it.
    struct Case {
        int type;
        float trend;
        std::vector<std::string> kernels;
        float value; // BasicTools row 2, or DynamicLuminance row 0
    } cases[] = {
        {0, 2.0f, {"MP_calcPixelBasicTools"}, 0.7f},                           // v 1 -> m 0.7
        {0, -2.0f, {"MP_calcPixelDynamicLuminance"}, 0.1f},                    // v 0 -> m 0.3 -> 2(m-0.5)+0.5
        {1, 2.0f, {"MP_calcPixelBasicTools"}, std::pow(0.7f, 1.2f)},
        {7, 2.0f, {"MP_calcPixelDynamicLuminance", "MP_calcPixelLightShadow"}, 2.0f * (0.49f - 0.5f) + 0.5f},
        {2, 2.0f, {"MP_calcPixelBasicTools", "MP_calcPixelLightShadow"}, std::pow(0.7f, 0.75f)},
    };
    for (const Case& c : cases) {
        rec.runs.clear();
        dock.optimizationType = c.type;
        dock.trend[Chain::eOPT_GAMMA] = c.trend;
        chain.OptimizeToneAndDetail(60, 40, false, pic(), 60, 40);
        ASSERT_EQ(rec.kernels(), c.kernels) << "type " << c.type;
        const SRun& r = rec.runs[0];
        if (r.kernel == "MP_calcPixelBasicTools") {
            EXPECT_FLOAT_EQ(r.row(0), 0.5f);
            EXPECT_FLOAT_EQ(r.row(1), 0.5f);
            EXPECT_FLOAT_EQ(r.row(2), c.value) << "type " << c.type;
            expectCurve(r, 3, {0, 0.8f, 1, 1, 0.8f, 0});
        } else {
            EXPECT_FLOAT_EQ(r.row(0), c.value) << "type " << c.type;
            EXPECT_FLOAT_EQ(r.row(1), 0.0f);
            EXPECT_FLOAT_EQ(r.row(2, 1), 100.0f);
        }
        EXPECT_EQ(r.stage, 13);
        EXPECT_FLOAT_EQ(r.span, 1.0f); // 0.1 / W with W = 0.1
        EXPECT_LT(r.lummin, r.lummax);
    }
    // Type 2 with v = 1: light and shadow rows 0.1 and 0.4.
    const SRun& ls = rec.runs[1];
    // rec.runs still holds the last case of the loop, so type 2 must stay the last entry of cases;
    // run 1 is its light and shadow pass.
    EXPECT_FLOAT_EQ(ls.row(0), 1.0f);
    EXPECT_FLOAT_EQ(ls.row(2), 0.1f);
    EXPECT_FLOAT_EQ(ls.row(3), 0.4f);
}

TEST_F(PassFixture, ContrastToolCountsTheFullPictureAndSharesTheRangeOfTwoPasses)
{
    dock.optimizerOn[Chain::eOPT_CONTRAST] = true;
    dock.optimizerOn[Chain::eOPT_COLOR] = true;
    dock.trend[Chain::eOPT_CONTRAST] = 2.0f;
    dock.trend[Chain::eOPT_COLOR] = 2.0f;
    dock.optimizationType = 2;
    // A 1500 x 1000 preview of a 24-megapixel picture: f = 1.
    const std::vector<RGB48> preview = makePicture(1500, 1000);
    // The first size is the full picture, the last the buffer handed in: 1500 / 6000 gives the
    // scale 0.25 checked below.
    chain.OptimizeToneAndDetail(6000, 4000, false, const_cast<RGB48*>(preview.data()), 1500, 1000);
    ASSERT_EQ(rec.kernels(), (std::vector<std::string>{"MP_calcPixelLocalContrast", "MP_calcPixelSoftDetail",
                                                       "MP_calcPixelColorIntensity"}));
    EXPECT_FLOAT_EQ(rec.runs[0].scale, 0.25f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(0), 0.75f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(1), 1.0f);
    expectCurve(rec.runs[0], 2, {0, 0.8f, 1, 1, 0.8f, 0});
    EXPECT_FLOAT_EQ(rec.runs[1].row(0), 0.5f);
    EXPECT_FLOAT_EQ(rec.runs[1].row(1), 0.75f);
    // W = 0.3: both contrast passes share offset 0 and span 0.2 / 0.3; colour follows.
    EXPECT_FLOAT_EQ(rec.runs[0].offset, rec.runs[1].offset);
    EXPECT_FLOAT_EQ(rec.runs[0].span, 0.2f / 0.3f);
    EXPECT_FLOAT_EQ(rec.runs[1].span, 0.2f / 0.3f);
    EXPECT_FLOAT_EQ(rec.runs[2].offset, 0.2f / 0.3f);
    EXPECT_FLOAT_EQ(rec.runs[2].span, 0.1f / 0.3f);
    // Colour: k = 0.6 x 1 + 0.2 with type 2: k^1.1.
    EXPECT_FLOAT_EQ(rec.runs[2].row(0), std::pow(0.8f, 1.1f));
    expectCurve(rec.runs[2], 1, {1, 1, 1, 1, 1, 1});
}

TEST_F(PassFixture, SharpenToolAndTheSwitchesOfBatchAndPlayback)
{
    for (auto& on : dock.optimizerOn)
        on = true;
    dock.trend[Chain::eOPT_SHARPEN] = 2.0f;
    chain.OptimizeToneAndDetail(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.runs.back().kernel, "MP_calcPixelHDLumSharpen");
    EXPECT_FLOAT_EQ(rec.runs.back().row(0), 1.0f);
    EXPECT_FLOAT_EQ(rec.runs.back().row(1), 0.112f);
    // With all tools on, the shares add up to 1: gamma 0.1, contrast 0.2, colour 0.1 and sharpen
    // 0.6. Sharpen comes last, so it starts at 0.1 + 0.2 + 0.1 = 0.4.
    EXPECT_FLOAT_EQ(rec.runs.back().offset, 0.4f);
    EXPECT_FLOAT_EQ(rec.runs.back().span, 0.6f);
    // One report to the panel for each tool: gamma, contrast, colour and sharpen. Noise reduction
    // is switched on too but belongs to OptimizeDeNoise, which is not called here.
    EXPECT_EQ(dock.optimumCalls, 4);

    // Batch mode runs the tools but leaves the panel alone.
    rec.runs.clear();
    dock.optimumCalls = 0;
    MP_UI_SetBatchMode(1);
    chain.OptimizeToneAndDetail(60, 40, false, pic(), 60, 40);
    EXPECT_EQ(rec.runs.size(), 4u);
    EXPECT_EQ(dock.optimumCalls, 0);
    MP_UI_SetBatchMode(0);

    // Real-time playback skips only the sharpen tool.
    rec.runs.clear();
    MP_UI_SetAnimMode(1);
    chain.OptimizeToneAndDetail(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.runs.size(), 3u);
    EXPECT_NE(rec.runs.back().kernel, "MP_calcPixelHDLumSharpen");
}

// ---------------------------------------------------------------- film type

TEST_F(PassFixture, FilmTypeBlendsTowardsNeutralAndRunsItsPassesInOrder)
{
    // Values are blended from neutral by the film intensity. At 0.5, brightness becomes 0.5 + 0.5
    // x (0.7 - 0.5) = 0.6 and saturation 0.5 + 0.5 x (0.3 - 0.5) = 0.4. Gradation, denoisesharp
    // and infrared are neutral at 0 and are simply scaled.
    Chain::SFilmTypeRecord q;
    q.gradation = 0.2f;
    q.brightness = 0.7f;
    q.contrast = 0.5f;
    q.denoisesharp = -0.2f;
    q.saturation = 0.3f;
    q.temperature = 0.5f;
    q.grainsize = 0.4f;
    q.pal_red = 0.51f;
    q.infrared = 0.5f;
    dock.records[3] = q;

    // Film type 0, or intensity 0 with grain 0, runs nothing.
    chain.m_iFilmType = 0;
    chain.m_fFilmIntensity = 1.0f;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    chain.m_iFilmType = 3;
    chain.m_fFilmIntensity = 0.0f;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    EXPECT_TRUE(rec.runs.empty());

    // Intensity 0 with grain 0.3 runs only the grain, with the type's grain size.
    chain.m_fFilmGrain = 0.3f;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.kernels(), std::vector<std::string>{"MP_calcPixelAddGrain"});
    EXPECT_FLOAT_EQ(rec.runs[0].row(0), 0.3f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(1), 0.4f);
    expectCurve(rec.runs[0], 2, {1, 0.8f, 0.65f, 0.52f, 0.41f, 0.31f});
    EXPECT_FLOAT_EQ(rec.runs[0].row(3, 1), 100.0f);
    EXPECT_EQ(rec.runs[0].stage, -1);

    // Intensity 0.5: every pass in order.
    rec.runs.clear();
    // Film type 3 and grain 0.3 still stand from above, which is why the grain pass closes the
    // list.
    chain.m_fFilmIntensity = 0.5f;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.kernels(),
              (std::vector<std::string>{"MP_calcPixelHueExpose", "MP_calcPixelColorPalette",
                                        "MP_calcPixelGradationLagrange", "MP_calcPixelBasicTools",
                                        "MP_calcPixelDeNoiseAverage", "MP_calcPixelColorIntensity",
                                        "MP_calcPixelColorTemperature", "MP_calcPixelAddGrain"}));
    const float I = 0.25f, Q = 0.5f * (1.0f - I);
    const float infrared[6] = {Q, Q + 0.4f * I, Q + I, Q + 0.1f * I, Q, Q};
    for (int r = 0; r < 6; ++r)
        EXPECT_FLOAT_EQ(rec.runs[0].row(r), infrared[r]) << r;
    EXPECT_FLOAT_EQ(rec.runs[0].row(6, 1), 100.0f);
    // Palette red 0.51 at intensity 0.5 is 0.505, reshaped to 0.5 + 0.005^0.75.
    EXPECT_FLOAT_EQ(rec.runs[1].row(0), 0.5f + std::pow(0.005f, 0.75f));
    EXPECT_FLOAT_EQ(rec.runs[1].row(1), 0.5f);
    // Gradation G = 0.1.
    const float g[12] = {0, 0, 0.2f, 0.1f, 0.4f, 0.35f, 0.6f, 0.65f, 0.8f, 0.9f, 1, 1};
    // The pairs of g are x, y. The curve falls by G at 0.2 and by G / 2 at 0.4, then rises by G /
    // 2 at 0.6 and by G at 0.8, so 0.4 becomes 0.35 and 0.8 becomes 0.9. The ends stay fixed.
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(rec.runs[2].row(0, i), g[i]) << i;
    EXPECT_FLOAT_EQ(rec.runs[3].row(0), 0.6f);
    EXPECT_FLOAT_EQ(rec.runs[3].row(1), 0.5f);
    EXPECT_FLOAT_EQ(rec.runs[3].row(2), 0.5f);
    // The sign chooses the kernel: negative smooths, positive sharpens. The row gets the amount
    // without its sign.
    EXPECT_FLOAT_EQ(rec.runs[4].row(0), 0.1f); // denoisesharp -0.2 at 0.5
    EXPECT_FLOAT_EQ(rec.runs[5].row(0), 0.4f);
    // The record's 0.5 is not neutral for temperature: 0.43 lies halfway between 0.36 and 0.5, so
    // the neutral value is 0.36.
    EXPECT_FLOAT_EQ(rec.runs[6].row(0), 0.43f);
}

// A film type's values are blended as its file gives them; only what reaches an
// operator is kept in the range of the operator's row.
TEST_F(PassFixture, FilmTypeValuesBeyondTheRowsReachTheOperatorsInRange)
{
    Chain::SFilmTypeRecord q;
    q.gradation = 0.5f;
    q.brightness = -3.0f;
    q.denoisesharp = -7.0f;
    q.temperature = 1e30f;
    q.grainsize = 4.0f;
    q.infrared = 2.0f;
    dock.records[1] = q;
    chain.m_iFilmType = 1;

    // Gradation 0.5 at intensity 0.4 is G = 0.2 exactly: the whole curve stays in range.
    chain.m_fFilmIntensity = 0.4f;
    // records[1] keeps the values set above for the second half; q starts afresh with gradation
    // alone. Operators whose values stay neutral are not run, so one kernel remains.
    q = Chain::SFilmTypeRecord();
    q.gradation = 0.5f;
    dock.records[2] = q;
    chain.m_iFilmType = 2;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.kernels(), std::vector<std::string>{"MP_calcPixelGradationLagrange"});
    expectCurve(rec.runs[0], 0, {0, 0.0f, 0.3f, 0.7f, 1.0f, 1});

    // At full intensity the values lie beyond their rows.
    rec.runs.clear();
    chain.m_iFilmType = 1;
    chain.m_fFilmIntensity = 1.0f;
    chain.m_fFilmGrain = 0.5f;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.kernels(),
              (std::vector<std::string>{"MP_calcPixelHueExpose", "MP_calcPixelGradationLagrange",
                                        "MP_calcPixelBasicTools", "MP_calcPixelDeNoiseAverage",
                                        "MP_calcPixelColorTemperature", "MP_calcPixelAddGrain"}));
    const float infrared[6] = {0, 0.4f, 1, 0.1f, 0, 0}; // infrared 1
    for (int r = 0; r < 6; ++r)
        EXPECT_FLOAT_EQ(rec.runs[0].row(r), infrared[r]) << r;
    // G is 0.5 here: 0.2 - 0.5 and 0.8 + 0.5 leave the range and are held at 0 and 1, while 0.4 -
    // 0.25 = 0.15 and 0.6 + 0.25 = 0.85 lie inside it.
    expectCurve(rec.runs[1], 0, {0, 0.0f, 0.15f, 0.85f, 1.0f, 1});
    EXPECT_FLOAT_EQ(rec.runs[2].row(0), 0.0f); // brightness
    EXPECT_FLOAT_EQ(rec.runs[2].row(1), 0.5f); // contrast as it was
    EXPECT_FLOAT_EQ(rec.runs[3].row(0), 1.0f); // smoothing
    EXPECT_FLOAT_EQ(rec.runs[4].row(0), 1.0f); // temperature
    EXPECT_FLOAT_EQ(rec.runs[5].row(1), 1.0f); // grain size
}

TEST_F(PassFixture, FilmTypePaletteWorkedValue)
{
    Chain::SFilmTypeRecord q;
    q.pal_cya = 0.51f;
    dock.records[1] = q;
    chain.m_iFilmType = 1;
    chain.m_fFilmIntensity = 1.0f;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.kernels(), std::vector<std::string>{"MP_calcPixelColorPalette"});
    // At full intensity 0.51 is reshaped to 0.5 + 0.01^0.75 = 0.5316, further from neutral than
    // the 0.01 in the record. This colour goes to row 4, where the red of the earlier test went to
    // row 0.
    EXPECT_NEAR(rec.runs[0].row(4), 0.5316f, 0.00005f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(8, 1), 100.0f);
}

TEST_F(PassFixture, PositiveDenoiseSharpRunsSharpen)
{
    Chain::SFilmTypeRecord q;
    q.denoisesharp = 0.4f;
    dock.records[2] = q;
    chain.m_iFilmType = 2;
    chain.m_fFilmIntensity = 0.5f;
    chain.ProcessFilmType(60, 40, false, pic(), 60, 40);
    ASSERT_EQ(rec.kernels(), std::vector<std::string>{"MP_calcPixelSharpen"});
    EXPECT_FLOAT_EQ(rec.runs[0].row(0), 0.2f);
}

// ---------------------------------------------------------------- colour tones

TEST_F(PassFixture, ColorTonesRunOneOrTwoSepiaPasses)
{
    dock.tone1[0] = 0.9f, dock.tone1[1] = 0.5f, dock.tone1[2] = 0.1f;
    dock.tone2[0] = 0.1f, dock.tone2[1] = 0.5f, dock.tone2[2] = 0.9f;
    float c1[3], c2[3];
    // The expected colours come from the chain's own helper, so that is checked first: the result
    // has length 1, and the ratio of two channels shows the power 0.61 at amount 0.6.
    Chain::SaturateToneColor(0.9f, 0.5f, 0.1f, 0.6f, &c1[0], &c1[1], &c1[2]);
    Chain::SaturateToneColor(0.1f, 0.5f, 0.9f, 0.6f, &c2[0], &c2[1], &c2[2]);
    EXPECT_NEAR(c1[0] * c1[0] + c1[1] * c1[1] + c1[2] * c1[2], 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c1[0] / c1[1], std::pow(0.9f, 0.61f) / std::pow(0.5f, 0.61f));

    // Type 5: shadows with the opposite hue first, then highlights with the tone hue.
    chain.ProcessColorTones(60, 40, false, pic(), 60, 40, 5, 0.8f, 0.6f);
    ASSERT_EQ(rec.kernels(), (std::vector<std::string>{"MP_calcPixelSepia", "MP_calcPixelSepia"}));
    const float O = 0.8f;
    // The curves scale with the strength O. The first falls from O at x = 0 to 0 at x = 1 and
    // carries the second tone; the other rises from 0 to O and carries the first tone.
    expectCurve(rec.runs[0], 0, {O, 0.9f * O, 0.7f * O, 0.3f * O, 0.1f * O, 0});
    expectCurve(rec.runs[1], 0, {0, 0.35f * O, 0.6f * O, 0.75f * O, 0.9f * O, O});
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rec.runs[0].row(1, 2 + i), c2[i]);
        EXPECT_FLOAT_EQ(rec.runs[1].row(1, 2 + i), c1[i]);
    }
    EXPECT_EQ(rec.runs[0].row(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(rec.runs[0].row(2, 1), 100.0f);

    // Type 4 one pass; types 0 and 9 nothing.
    rec.runs.clear();
    chain.ProcessColorTones(60, 40, false, pic(), 60, 40, 4, 0.5f, 0.6f);
    ASSERT_EQ(rec.runs.size(), 1u);
    expectCurve(rec.runs[0], 0, {0, 0.25f, 0.45f, 0.45f, 0.25f, 0});
    rec.runs.clear();
    chain.ProcessColorTones(60, 40, false, pic(), 60, 40, 0, 0.5f, 0.6f);
    chain.ProcessColorTones(60, 40, false, pic(), 60, 40, 9, 0.5f, 0.6f);
    EXPECT_TRUE(rec.runs.empty());
}

// ---------------------------------------------------------------- the run around the chain

TEST_F(PassFixture, ARunWithoutEntriesRunsOnlyTheExtraPassesInTheirOrder)
{
    for (auto& on : dock.optimizerOn)
        on = true;
    Chain::SFilmTypeRecord q;
    q.brightness = 0.8f;
    dock.records[4] = q;
    dock.filmType = 4;
    dock.filmIntensity = 1.0f;
    dock.toneType = 1;
    dock.hslAmount = 0.5f;
    dock.trend[Chain::eOPT_GAMMA] = 2.0f; // the gamma tool takes basic tools
    // An inactive entry with the kernel of the tone pass: if the chain ran it, a second sepia run
    // would show up in the list.
    SPPOperator off = entry("MP_calcPixelSepia", {0.5f});
    off.bActive = false;
    chain.m_vOperators = {off};
    ASSERT_TRUE(CPostProcessing::InitBuffer(picture.data(), QSize(60, 40), QSize(), false));
    const int keptOrder = MP_UI_GetFilmTypPrePost();
    for (int order : {0, 1}) {
        rec.runs.clear();
        MP_UI_SetFilmTypPrePost(order);
        chain.Process(60, 40, false);
        std::vector<std::string> expected = {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"};
        if (order == 0)
            expected.push_back("MP_calcPixelBasicTools");
        // Basic tools appear twice, once from the film type's brightness and once from the gamma
        // tool. The order setting moves the film type's run from before the tone and detail tools
        // to behind them; noise reduction stays first and the tone pass last.
        for (const char* k : {"MP_calcPixelBasicTools", "MP_calcPixelLocalContrast", "MP_calcPixelColorIntensity",
                              "MP_calcPixelHDLumSharpen"})
            expected.push_back(k);
        if (order == 1)
            expected.push_back("MP_calcPixelBasicTools");
        expected.push_back("MP_calcPixelSepia");
        EXPECT_EQ(rec.kernels(), expected) << "film type order " << order;
        EXPECT_EQ(chain.m_iFilmType, 4); // refreshed from the dock
    }
    MP_UI_SetFilmTypPrePost(0);

    // A preview run skips the optimizer and keeps the rest.
    rec.runs.clear();
    ASSERT_TRUE(CPostProcessing::InitBuffer(picture.data(), QSize(60, 40), QSize(), true));
    chain.Process(60, 40, true);
    EXPECT_EQ(rec.kernels(), (std::vector<std::string>{"MP_calcPixelBasicTools", "MP_calcPixelSepia"}));
    MP_UI_SetFilmTypPrePost(keptOrder);
}
