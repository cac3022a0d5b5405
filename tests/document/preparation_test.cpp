// Exposure preparation by the RAW development settings (the passes and their rows),
// the RAW development scaling, and the RAW adjustment chain over a buffer.
#include "document/exposure_series.h"
#include "document/raw_adjust.h"
#include "document/engine_services.h"
#include "engine/operators/mp_operators.h"

#include "doc_test_util.h"
#include "recording_executor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <memory>

using namespace Document;

namespace {

// Checks how settings turn into kernel runs. The tests set global development settings or slider
// values, let the document code run, and compare what RecordingExecutor caught: kernel names in
// order, parameter rows, panorama flag and progress shares. The recorder is never passed to
// anything, so constructing it is enough to catch the runs. Settings, panorama mode and progress
// are global state, so each test has to set what it depends on before the call. The last two tests
// compare pixels instead: clarity with the real operators on several thread counts, and float
// conversion with and without engine threads.
class PreparationTest : public ::testing::Test {
protected:
    // The settings and the panorama mode outlive a test object, so without this reset the next
    // test would start with the last case's values.
    void TearDown() override
    {
        SetRawDevelopmentSettings(SRawDevelopmentSettings());
        MP_UI_SetPanoramaMode(0);
    }
    // An exposure prepared from a 640 x 520 bitmap under the given settings.
    std::unique_ptr<CExposure> Prepared(const SRawDevelopmentSettings& set)
    {
        // Neither load call below takes the settings as an argument, so they have to be in place
        // first.
        SetRawDevelopmentSettings(set);
        // Values sit in the high byte of each 16-bit channel, and both ramps wrap after 256
        // pixels: x = 300 gives 44 << 8 = 11264.
        FIBITMAP* b = MakeBitmap24(640, 520, [](int x, int y) {
            return RGB48{uint16_t((x & 255) << 8), uint16_t((y & 255) << 8), uint16_t(100 << 8)};
        });
        auto e = std::make_unique<CExposure>();
        // EXPECT is needed here, because the ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(e->InitFromBitmap("/x/p.png", b));
        // The second argument is the luminance to match. With -1 no re-exposure runs, which is why
        // the case "nothing" can expect an empty kernel list.
        EXPECT_TRUE(e->LoadFromBitmap(b, -1.0f));
        return e;
    }
    TestHost m_host;
};

const float kWideGamut[9] = {1.462807f, -0.184062f, -0.274361f, -0.521793f, 1.447238f,
                             0.067723f, 0.034934f,  -0.096893f, 1.28841f};

} // namespace

// Each case switches on a few settings and lists the exact kernels in their order, so an extra,
// missing or reordered pass fails. The parameter rows are then checked case by case.
TEST_F(PreparationTest, PassesFollowTheSettings)
{
    // Lives outside the loop, so that it gathers the messages of all cases for the checks at the
    // end.
    MessageRecorder rec;
    struct Case {
        const char* what;
        std::function<void(SRawDevelopmentSettings&)> set;
        std::vector<std::string> kernels;
    };
    const std::vector<Case> cases = {
        {"nothing", [](SRawDevelopmentSettings&) {}, {}},
        {"colour space 0", [](SRawDevelopmentSettings& s) { s.bColorspace = true; }, {}},
        {"colour space 5",
         [](SRawDevelopmentSettings& s) {
             s.bColorspace = true;
             s.iColorspace = 5;
         },
         {"MP_calcPixelColorSpaceConversion"}},
        {"white and colour space",
         [](SRawDevelopmentSettings& s) {
             // Together with white balance the colour conversion no longer gets a kernel of its
             // own: one combined pass does both.
             s.bColorspace = true;
             s.iColorspace = 5;
             s.bWhiteBalance = true;
         },
         {"MP_calcPixelCombinedPrePass"}},
        {"denoise normal",
         [](SRawDevelopmentSettings& s) {
             // Quality 0 is handled inside the combined pass, while qualities 1 and 2 get the
             // separate luminance kernel.
             s.bDenoise = true;
             s.iDenoiseQuality = 0;
             s.fDenoise = 0.25f;
         },
         {"MP_calcPixelCombinedPrePass"}},
        {"denoise high",
         [](SRawDevelopmentSettings& s) {
             s.bDenoise = true;
             s.iDenoiseQuality = 1;
             s.fDenoise = 0.5f;
         },
         {"MP_calcPixelDeNoiseLumHD"}},
        {"hot pixels and ultra",
         [](SRawDevelopmentSettings& s) {
             // The order matters in the expected list: the luminance denoise comes first, and the
             // median against hot pixels works on its result.
             s.bDenoise = true;
             s.bDenoiseHotPixel = true;
             s.iDenoiseQuality = 2;
         },
         {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseMedian"}},
        {"dark areas",
         [](SRawDevelopmentSettings& s) {
             s.bOptimize = true;
             s.bOptimizeDarkGrey = true;
         },
         {"MP_calcPixelCombinedPrePass"}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so runs[0] is that case's first pass.
        RecordingExecutor exec;
        SRawDevelopmentSettings set;
        c.set(set);
        // Cleared before the load, so that the check for 0 afterwards shows the preparation put
        // the flag back, although some kernels ran with it set.
        MP_UI_SetPanoramaMode(0);
        auto e = Prepared(set);
        EXPECT_EQ(exec.names(), c.kernels) << c.what;
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 0) << c.what;
        // These values hold for each preparation pass: it works on the full 640 pixel width,
        // unscaled, and outside the numbered stages (-1).
        for (const KernelRun& r : exec.runs) {
            EXPECT_EQ(r.width, 640);
            EXPECT_EQ(r.stage, -1);
            EXPECT_FLOAT_EQ(r.params.previewscalingfactor, 1.0f);
            EXPECT_EQ(r.params.loopstep, 1);
            const bool combined = r.name == "MP_calcPixelCombinedPrePass";
            const bool median = r.name == "MP_calcPixelDeNoiseMedian";
            // The flag is switched between passes, not once per load. In "hot pixels and ultra"
            // the first run must see 0 and the median after it 1.
            EXPECT_EQ(r.panorama, (combined || median) ? 1 : 0) << c.what << " " << r.name;
            if (r.name == "MP_calcPixelColorSpaceConversion" || combined) {
                // Row 3 is the same in every case that has it. Only row 4 follows the target: it
                // starts with 1.462807 for colour space 5 and with 3.240454 when no colour space
                // is chosen.
                EXPECT_FLOAT_EQ(r.params.p[3][0], 0.412456f);
                EXPECT_FLOAT_EQ(r.params.p[3][8], 0.950304f);
            }
        }
        // Both cases choose colour space 5, so row 4 must be the same whether the dedicated or the
        // combined kernel runs.
        if (std::string(c.what) == "colour space 5" || std::string(c.what) == "white and colour space") {
            for (int i = 0; i < 9; ++i)
                EXPECT_FLOAT_EQ(exec.runs[0].params.p[4][i], kWideGamut[i]) << c.what;
        }
        if (std::string(c.what) == "denoise normal") {
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][0], 0.5f); // 0.25^0.5
            // In the combined kernel this entry switches the dark area treatment: 0 here, 1 in the
            // case "dark areas".
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[1][0], 0.0f);
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[2][0], 1.0f); // no white balance
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[4][0], 3.240454f); // sRGB back
        }
        if (std::string(c.what) == "dark areas") {
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[1][0], 1.0f);
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][0], -1.0f); // denoise off
        }
        if (std::string(c.what) == "denoise high") {
            // What a row means belongs to its kernel: p[1][0] is a denoise value here, not the
            // dark area switch of the combined pass.
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[1][0], 0.112f);
        }
        if (std::string(c.what) == "hot pixels and ultra") {
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[1][0], 0.445f);
            EXPECT_FLOAT_EQ(exec.runs[1].params.p[0][0], 1.0f);
            EXPECT_FLOAT_EQ(exec.runs[1].params.p[2][1], 100.0f); // layer row
        }
        // The preview was resampled from the prepared picture.
        EXPECT_EQ(e->m_pImagePrev[0].r, e->m_pImage[0].r) << c.what;
    }
    // The path /x/p.png appears in messages by its file name only. These checks show that some
    // case announced the pass, not which one.
    EXPECT_TRUE(rec.contains("p.png: Hotpixel werden entfernt"));
    EXPECT_TRUE(rec.contains("p.png: dunkle Bereiche werden optimiert"));
    EXPECT_TRUE(rec.contains("p.png: Weißabgleich wird berechnet"));
    EXPECT_TRUE(rec.contains("p.png: Entrauschen wird berechnet"));
}

TEST_F(PreparationTest, AlignmentLeavesThePreviewToItsOwnRebuild)
{
    SRawDevelopmentSettings set;
    set.bAlignment = true;
    set.bAlignDisplacement = false;
    set.bAlignRotate = true; // rotation alone does not rebuild the previews
    auto built = Prepared(set);
    EXPECT_EQ(built->m_pImagePrev[10].g, built->m_pImage[10].g);
    // The rotation stays on from the first load, so this flag is the only difference between the
    // two.
    set.bAlignDetail = true;
    auto left = Prepared(set);
    // Still zero, because with bAlignDetail set the load skips the resampling that fills the
    // preview.
    EXPECT_EQ(left->m_pImagePrev[641].g, 0);
}

TEST_F(PreparationTest, RescalingFollowsTheScaleSettings)
{
    struct Case {
        // The area is a percentage of the pixel count, not of the side length; a target of -1
        // means that no fixed size is asked for.
        int w, h, area, targetW, targetH;
        int expectW, expectH;
    };
    // For 300 x 200 the factor is 500.25 / 200 = 2.50125, giving 750.375 x 500.25, which is cut to
    // 750 x 500. For 25 percent the side factor is the square root of 0.25, so 2000 becomes 1000.
    const Case cases[] = {
        {600, 520, 100, -1, -1, 600, 520},   // unchanged: the same bitmap
        {300, 200, 100, -1, -1, 750, 500},   // the short side brought up to 500.25
        {2000, 1200, 25, -1, -1, 1000, 600}, // a quarter of the area: half of each side
        {2000, 1200, 100, 1500, 900, 1500, 900},
    };
    for (const Case& c : cases) {
        SRawDevelopmentSettings set;
        set.iScaleArea = c.area;
        SetRawDevelopmentSettings(set);
        FIBITMAP* b = FreeImage_Allocate(c.w, c.h, 24);
        FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, b, "Note", "kept");
        // From here on only the result is used and unloaded. It can be the input itself, so
        // unloading both would free one bitmap twice in the unchanged case.
        FIBITMAP* out = RescaleBitmapWithMetadata(b, -1.0f, c.targetW, c.targetH);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(int(FreeImage_GetWidth(out)), c.expectW) << c.w;
        EXPECT_EQ(int(FreeImage_GetHeight(out)), c.expectH) << c.w;
        // Compares the addresses only: an unchanged size must hand back the very same bitmap, and
        // a changed one must not.
        EXPECT_EQ(out == b, c.expectW == c.w && c.expectH == c.h);
        FITAG* tag = nullptr;
        // The comment has to survive in both situations, in the returned original and in a newly
        // scaled bitmap.
        EXPECT_TRUE(FreeImage_GetMetadata(FIMD_COMMENTS, out, "Note", &tag));
        FreeImage_Unload(out);
    }
    // Above the exposure limit: shrunk by steps of 0.995 until it fits 100 megapixels.
    FIBITMAP* big = FreeImage_Allocate(12000, 9000, 8);
    // 12000 x 9000 is 108 million pixels; at 8 bits each the bitmap takes about 108 MB. The
    // settings of the last case, 100 percent, still apply to it.
    ASSERT_NE(big, nullptr);
    FIBITMAP* out = RescaleBitmapWithMetadata(big, -1.0f, -1, -1);
    // Repeats the shrinking in float, step by step, so that rounding builds up the same way. Eight
    // steps are needed: 0.995^8 is about 0.9607, which gives roughly 11528 x 8646, or 99.7 million
    // pixels.
    float w = 12000.0f, h = 9000.0f;
    while (double(w) * double(h) > 1e8) {
        w *= 0.995f;
        h *= 0.995f;
    }
    EXPECT_EQ(int(FreeImage_GetWidth(out)), int(w));
    EXPECT_EQ(int(FreeImage_GetHeight(out)), int(h));
    EXPECT_LE(qint64(FreeImage_GetWidth(out)) * FreeImage_GetHeight(out), EXPOSURE_MAX_PIXELS);
    FreeImage_Unload(out);
}

// Measures a grey picture, then loads it with that very luminance as the target: re-exposure still
// runs, but its slider has to come out at the neutral 0.5.
TEST_F(PreparationTest, MatchingToTheMeasuredLuminanceIsNeutral)
{
    RecordingExecutor exec;
    SetRawDevelopmentSettings(SRawDevelopmentSettings());
    // 520 pixels on the short side is enough to escape the enlargement, so the loaded picture has
    // the same size as the buffer measured below.
    FIBITMAP* b = MakeGrey24(600, 520, 100);
    auto e = std::make_unique<CExposure>();
    ASSERT_TRUE(e->InitFromBitmap("/x/g.png", b));
    const std::vector<RGB48> grey(size_t(600) * 520, RGB48{100 << 8, 100 << 8, 100 << 8});
    const float measured = MP_UI_GetAverageLuminance(600, 520, reinterpret_cast<const uint16_t*>(grey.data()));
    ASSERT_TRUE(e->LoadFromBitmap(b, measured));
    ASSERT_EQ(exec.count("MP_calcPixelReExposePicture"), 2); // preview, then full
    EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][0], 0.5f);
    // This value is worked out from measured luminances, hence the tolerance; the exposure's own
    // value below must stay at 0.5.
    EXPECT_NEAR(exec.runs[0].params.p[1][0], 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(e->m_fExposureValue, 0.5f);
}

// ---------------------------------------------------------------- RAW adjustment chain

namespace {

// Runs the chain from one buffer into another, so the tests can tell what was copied, mixed or
// left alone.
struct RawChain : ::testing::Test {
    void SetUp() override
    {
        // The series has the size of the buffers here. The clarity test further down states ten
        // times the buffer's size instead, so that its buffer stands for a reduced picture.
        series.m_iWidth = 64;
        series.m_iHeight = 40;
        // Three different channel values make swapped or wrongly mixed channels visible, and the
        // zeroed destination shows whether anything was written at all.
        source.assign(size_t(64) * 40, RGB48{1000, 20000, 40000});
        destination.assign(source.size(), RGB48{0, 0, 0});
    }
    // The chain starts its progress at base. Each run's span is its share of the weights times
    // span, while the offset advances by that share divided by divisor. The runs join without gaps
    // only if span equals 1 / divisor, as with 0.5 and 2.
    void Run(const SRawModuleParams& p, float base = 0.0f, float span = 1.0f, float divisor = 1.0f)
    {
        series.CalcRAWAdjustOnBuffer(p, 64, 40, source.data(), destination.data(), 22, base, span, divisor);
    }
    TestHost host;
    CExposureSeries series{true};
    std::vector<RGB48> source, destination;
};

} // namespace

TEST_F(RawChain, NeutralRunsNothingAndCopies)
{
    RecordingExecutor exec;
    // Set away from 1 beforehand, so that the final check proves the chain completes the progress
    // even when no kernel runs.
    MP_UI_SetProgress(0.3f);
    Run(SRawModuleParams::Neutral());
    EXPECT_TRUE(exec.runs.empty());
    // Six bytes a pixel: three channels of 16 bits.
    EXPECT_EQ(std::memcmp(source.data(), destination.data(), source.size() * 6), 0);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 1.0f);
}

// Moves one slider at a time away from neutral and expects exactly the kernels listed for it,
// including values just inside and just outside a threshold.
TEST_F(RawChain, StepsThresholdsAndRows)
{
    struct Case {
        const char* what;
        int index;
        float value;
        std::vector<std::string> kernels;
    };
    // The thresholds differ by slider: 0.5002 already starts the geometry pass for the lens but
    // not for the zoom, and temperature starts between 0.3485 and 0.3495. Noise and smoothing each
    // take two passes of one kernel.
    const Case cases[] = {
        {"temperature 0.3485", eWHITEBALANCE_TEMPERATURE, 0.3485f, {}},
        {"temperature 0.3495", eWHITEBALANCE_TEMPERATURE, 0.3495f, {"MP_calcPixelColorTemperature"}},
        {"lens 0.5002", eDISTORTION_LENS, 0.5002f, {"MP_calcPixelRAWGeometry"}},
        {"zoom 0.5002", eDISTORTION_ZOOM, 0.5002f, {}},
        {"noise", eDENOISE_NOISE, 0.5f, {"MP_calcPixelDeNoiseLumHD", "MP_calcPixelDeNoiseLumHD"}},
        {"smooth", eDENOISE_SMOOTH, 0.5f, {"MP_calcPixelLocalContrast", "MP_calcPixelLocalContrast"}},
        {"blue", eWHITEBALANCE_BLUE, 0.7f, {"MP_calcPixelWhitebalance"}},
        {"palette", ePALETTE_CYAN, 0.6f, {"MP_calcPixelColorPalette"}},
        {"sharpen", eDENOISE_SHARPEN, 0.6f, {"MP_calcPixelHDLumSharpen"}},
        {"vignette", eDISTORTION_VIGNETTE, 1.0f, {"MP_calcPixelVignette"}},
    };
    for (const Case& c : cases) {
        RecordingExecutor exec;
        // Starting from neutral for each case leaves the slider under test as the only one that
        // can start a kernel.
        SRawModuleParams p = SRawModuleParams::Neutral();
        *p.GetParam(c.index) = c.value;
        Run(p);
        EXPECT_EQ(exec.names(), c.kernels) << c.what;
        if (std::string(c.what) == "noise") {
            // Spans 0.75 and 0.25 of the weight; the first starts at the base.
            EXPECT_FLOAT_EQ(exec.runs[0].span, 0.75f);
            EXPECT_FLOAT_EQ(exec.runs[1].span, 0.25f);
            EXPECT_FLOAT_EQ(exec.runs[0].offset, 0.0f);
            EXPECT_FLOAT_EQ(exec.runs[1].offset, 0.75f);
            // Taken from the run itself, because the strength depends on it: 0.5^1.2 is about
            // 0.435, multiplied by the square root of this scale.
            const float scale = exec.runs[0].params.previewscalingfactor;
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][0], std::pow(0.5f, 1.2f) * std::sqrt(scale));
            EXPECT_FLOAT_EQ(exec.runs[1].params.p[1][0], 0.001f * 0.5f);
        }
        if (std::string(c.what) == "vignette") {
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][0], 0.35f + 0.5f);
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[4][4], 1.0f);
        }
        if (std::string(c.what) == "blue") {
            // Blue has its own slot in row 0; slot 2 staying at 0.5 shows that moving blue leaves
            // that one neutral.
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][4], 0.7f);
            EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][2], 0.5f);
        }
    }
}

TEST_F(RawChain, ClarityStrengthAndCurve)
{
    // The strength equals the slider at 0.2 and 0.5 but has reached 1.0 at 0.75: above the middle,
    // a quarter more slider adds a half.
    for (auto [value, strength] : {std::pair{0.2f, 0.2f}, std::pair{0.5f, 0.5f}, std::pair{0.75f, 1.0f}}) {
        RecordingExecutor exec;
        SRawModuleParams p = SRawModuleParams::Neutral();
        *p.GetParam(eDETAIL_CLARITY) = value;
        *p.GetParam(eDETAIL_CLARITY_SHADOWS) = 0.8f;
        *p.GetParam(eDETAIL_CLARITY_MIDTONES) = 0.4f;
        *p.GetParam(eDETAIL_CLARITY_LIGHTS) = 1.0f;
        Run(p);
        ASSERT_EQ(exec.names(), std::vector<std::string>{"MP_calcPixelLocalContrast"});
        EXPECT_FLOAT_EQ(exec.runs[0].params.p[0][0], 1.0f);
        EXPECT_FLOAT_EQ(exec.runs[0].params.p[1][0], strength) << value;
        // The curve's points are not plain copies of the three sliders. A neighbouring slider adds
        // a quarter of its value, so point 3 lies above the shadows' 0.8, and the sum is limited
        // to 1.
        const float* curve = exec.runs[0].params.p[2];
        EXPECT_FLOAT_EQ(curve[1], 0.8f);
        EXPECT_FLOAT_EQ(curve[3], 0.9f);        // 0.8 + 0.4 / 4
        EXPECT_FLOAT_EQ(curve[5], 0.6f);        // 0.4 + 0.8 / 4
        EXPECT_FLOAT_EQ(curve[9], 1.0f);        // 1.0 + 0.1, clamped
        EXPECT_FLOAT_EQ(curve[10], 1.0f);
    }
}

// An executor that blackens the picture, to see the brilliance mix.
class BlackeningExecutor : public RecordingExecutor {
public:
    int executeKernel(const char* kernel, int width, int height, const RGB48* s, RGB48* d, int sb, int db,
                      MP_Params* params, int stage, float offset, float span, bool up, bool down) override
    {
        // The run is recorded first, so names() still works; the output is then blackened whatever
        // the kernel is.
        RecordingExecutor::executeKernel(kernel, width, height, s, d, sb, db, params, stage, offset, span, up, down);
        std::memset(d, 0, size_t(width) * height * 6);
        return 0;
    }
};

TEST_F(RawChain, BrillianceMixesWithTheUnchangedPicture)
{
    // At 1.0 the kernel's black picture replaces the source completely. At 0.25 half of the source
    // remains: red 1000 becomes 500 and blue 40000 becomes 20000.
    for (auto [value, red] : {std::pair{1.0f, 0}, std::pair{0.25f, 500}}) {
        BlackeningExecutor exec;
        SRawModuleParams p = SRawModuleParams::Neutral();
        *p.GetParam(eEXPOSE_BRILLIANCE) = value;
        Run(p);
        ASSERT_EQ(exec.names(), std::vector<std::string>{"MP_calcPixelWeighedBW"});
        EXPECT_EQ(destination[17].r, red) << value;
        EXPECT_EQ(destination[17].b, value == 1.0f ? 0 : 20000) << value;
    }
}

TEST_F(RawChain, PanoramaFlagProgressAndSeriesDevelopment)
{
    RecordingExecutor exec;
    MP_UI_SetPanoramaMode(0);
    SRawModuleParams p = SRawModuleParams::Neutral();
    *p.GetParam(eDENOISE_NOISE) = 0.3f;
    *p.GetParam(eCOLOR_INTENSITY) = 0.9f;
    *p.GetParam(eDENOISE_SHARPEN) = 0.2f;
    *p.GetParam(eDENOISE_QUALITY) = 0.5f;
    p.bFlags[ePANORAMA_MODE] = 1;
    // Covers the second half of a progress range: it starts at 0.5 and may use 0.5, with the
    // matching divisor 2.
    Run(p, 0.5f, 0.5f, 2.0f);
    ASSERT_EQ(exec.runs.size(), 4u);
    float spans = 0.0f;
    for (const KernelRun& r : exec.runs) {
        // The flag comes from the parameters, since the global mode was 0 before the call; it must
        // be 0 again after it.
        EXPECT_EQ(r.panorama, 1);
        EXPECT_EQ(r.stage, 22);
        spans += r.span;
    }
    // The shares add up to the span that was passed, so the progress ends at 0.5 + 0.5 = 1.
    EXPECT_NEAR(spans, 0.5f, 1e-5f);
    // Weights: denoise (3 x 0.5 + 0.1) x 177.3, intensity 3.8, sharpen (1.6) x 177.
    const float total = 1.6f * 177.3f + 3.8f + 1.6f * 177.0f;
    // Run 2 is the intensity, after the two denoise passes. The total is 283.68 + 3.8 + 283.2 =
    // 570.68, so it starts at 0.5 + 283.68 / 570.68 / 2, about 0.7486, and spans about 0.0033.
    EXPECT_NEAR(exec.runs[2].offset, 0.5f + 1.6f * 177.3f / total / 2.0f, 1e-5f);
    EXPECT_NEAR(exec.runs[2].span, 3.8f / total * 0.5f, 1e-6f);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);

    // The series development: every file exposure with its share of stage 22.
    MessageRecorder rec;
    CExposureSeries s(true);
    auto* e = new CExposure;
    // All four sizes must be set before AllocateBuffers, which takes none as arguments.
    e->m_iWidth = 64;
    e->m_iHeight = 40;
    e->m_iWidthPrev = 32;
    e->m_iHeightPrev = 20;
    ASSERT_TRUE(e->AllocateBuffers());
    for (int i = 0; i < 64 * 40; ++i)
        e->m_pImage[i] = RGB48{3000, 3000, 3000};
    s.AddBatchExposure(e);
    // Without this the four runs of the buffer test above would be counted again.
    exec.runs.clear();
    s.RAWAdjust(p);
    ASSERT_EQ(exec.runs.size(), 4u);
    EXPECT_FLOAT_EQ(exec.runs[0].offset, 0.0f);
    // The preview was resampled from the developed picture.
    EXPECT_EQ(e->m_pImagePrev[0].r, 3000);
    bool titled = false;
    for (const SMessage& m : rec.messages())
        titled |= m.strText.contains("RAW-Entwicklung 1/1");
    (void)titled; // the title goes to the window, not to the message list
}

// Clarity over a real photo gives the same picture every time and on any thread
// count, whether the luminance weights come from the preferences or are measured:
// a run reads the engine's weights as it starts, and one run must not change what
// the next run of the same settings reads.
TEST(RawClarity, SamePictureEveryTimeAndOnAnyThreadCount)
{
    TestHost host;
    // Registers the real operators, so this test calculates pixels instead of recording calls.
    MP_RegisterOperators();
    InstallEngineServices();
    const QImage image = QImage((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png")))
                             .scaled(QSize(240, 160), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB888);
    // Scaling or converting a null image gives a null image again, so this one check also catches
    // a photo that could not be loaded.
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    std::vector<RGB48> photo(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // QImage pads its rows to four bytes, so each row's address comes from constScanLine
            // and not from one running pointer.
            const uchar* p = image.constScanLine(y) + 3 * x;
            // 257 stretches 8 bits over the full 16-bit range: 255 x 257 = 65535, and 128 becomes
            // 32896.
            photo[size_t(y) * w + x] = RGB48{uint16_t(p[0] * 257), uint16_t(p[1] * 257), uint16_t(p[2] * 257)};
        }
    CExposureSeries series(true);
    series.m_iWidth = w * 10;
    series.m_iHeight = h * 10;
    SRawModuleParams p = SRawModuleParams::Neutral();
    *p.GetParam(eDETAIL_CLARITY) = 0.7f;
    *p.GetParam(eDETAIL_CLARITY_SHADOWS) = 0.6f;
    *p.GetParam(eDETAIL_CLARITY_MIDTONES) = 1.0f;
    *p.GetParam(eDETAIL_CLARITY_LIGHTS) = 0.4f;
    auto run = [&] {
        std::vector<RGB48> out(photo.size());
        series.CalcRAWAdjustOnBuffer(p, w, h, photo.data(), out.data(), -1, 0.0f, 1.0f, 1.0f);
        return out;
    };
    // A new engine starts from its own weights; these stand for what the program
    // left before the first run.
    auto restart = [](int threads) {
        MP_UI_Init("./textures/", threads);
        // Has to follow MP_UI_Init, because a new engine brings its own weights and would replace
        // these.
        MP_UI_SetLuminanceWeights(0.2126f, 0.7152f, 0.0722f);
    };
    for (bool measured : {false, true}) {
        SCOPED_TRACE(measured ? "measured weights" : "weights of the preferences");
        host.luminanceAuto = measured;
        restart(8);
        const std::vector<RGB48> first = run();
        // Guards the comparisons below: if clarity did nothing, all runs would agree without
        // proving anything.
        EXPECT_NE(std::memcmp(first.data(), photo.data(), photo.size() * 6), 0); // clarity changed the photo
        // A 0 runs again on the engine as the previous run left it; the other numbers restart it
        // with that many threads. The mix catches both leftover state and results that depend on
        // how the work is divided.
        for (int threads : {0, 0, 1, 0, 3, 8}) {
            if (threads > 0)
                restart(threads);
            const std::vector<RGB48> again = run();
            size_t differing = 0;
            int largest = 0;
            for (size_t i = 0; i < photo.size(); ++i) {
                // The 16-bit channels widen to int before the subtraction, so a negative
                // difference is kept and abs sees its true size.
                const int d = std::max({std::abs(first[i].r - again[i].r), std::abs(first[i].g - again[i].g),
                                        std::abs(first[i].b - again[i].b)});
                differing += d > 0;
                largest = std::max(largest, d);
            }
            EXPECT_EQ(differing, 0u) << (threads ? "after a restart on " : "again, ") << threads
                                     << " threads: up to " << largest;
        }
    }
    // Engine, operators and executor are global, so they are put back here; otherwise later tests
    // would go on running the real operators.
    MP_UI_Init("./textures/", 8);
    SetHdrOperators(nullptr);
    SetKernelExecutor(nullptr);
}

// A float picture converts alike whether the caller passes engine threads or not (a
// loader or worker thread), values above 1 included.
TEST(FloatConversion, SameOnEveryThread)
{
    TestHost host;
    const int w = 37, h = 23;
    FIBITMAP* b = FreeImage_AllocateT(FIT_RGBF, w, h);
    for (int y = 0; y < h; ++y) {
        FIRGBF* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b, y));
        for (int x = 0; x < w; ++x)
            row[x] = FIRGBF{float(x) * 0.2f, float(y) - 3.0f, 0.01f * float(x * y)};
    }
    // A NaN and an infinity are planted in rows that the pixel checks can find. If infinity
    // counted as the largest value, green 19 would scale to 0 and the check for white would fail.
    reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b, 4))[5].red = std::nanf("");
    reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b, 6))[7].green = INFINITY;
    std::vector<RGB48> threaded(size_t(w) * h), plain(size_t(w) * h);
    // The flag is the only difference between the two conversions, so the byte comparison below
    // covers each pixel, the planted ones included.
    ASSERT_TRUE(FiBitmapToRGB48(b, threaded.data(), true));
    ASSERT_TRUE(FiBitmapToRGB48(b, plain.data(), false));
    FreeImage_Unload(b);
    EXPECT_EQ(std::memcmp(threaded.data(), plain.data(), threaded.size() * 6), 0);
    // Top row first (the library's last row); the largest value (green 19 in the top
    // row) maps to white, negatives to black.
    EXPECT_EQ(plain[0].g, 65535);
    // The last output row is the library's row 0, where green is 0 - 3 = -3 and is therefore cut
    // to black.
    EXPECT_EQ(plain[size_t(h - 1) * w].g, 0);
    // Library row 4 becomes output row 23 - 1 - 4 = 18, because the conversion turns the rows
    // upside down; the NaN's red has to arrive there as 0.
    EXPECT_EQ(plain[size_t(h - 1 - 4) * w + 5].r, 0); // NaN
}
