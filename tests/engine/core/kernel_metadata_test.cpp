// Kernel metadata by name: one table over every kernel name with the answers the
// lists give, the effect rules at their bounds, the forced-processor steps, and
// the consistency of the metadata names with the dispatcher's table.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ties one kernel to the answers that EveryKernelNameAnswersItsLists expects. The word leaves out
// the MP_calcPixel prefix, which full() puts back before a query. A new kernel needs a row here
// and a higher count in the two tests that pin it at 241.
struct Row {
    const char* word;
    // Read by expectedRadius(): "P0*500" scales with p[0][0] and the preview scaling, "PSF*25"
    // with the preview scaling alone, and a plain number such as "80" stays the same whatever the
    // parameters are.
    const char* radius; // a number or the formula kind
    // -1 is the answer for a kernel without such a row. The geometry row often lies two above the
    // spline row, as with Enhance (3 and 5), but Sepia has 0 and 3 and ColorGradation 0 and 4, so
    // neither column can be worked out from the other.
    int splineRow;
    int geometryRow;
    // Compared with the query's int as it is, so the query has to answer exactly 0 or 1, not just
    // some non-zero value.
    int unsplittable;
    int forcedAlways; // in the fixed forced-processor list
};

// clang-format off
const Row kRows[] = {
    {"CombinedPrePass", "2", -1, -1, 0, 1},
    {"RAWGeometry", "0", -1, -1, 1, 1},
    {"Enhance", "P0*500", 3, 5, 0, 0},
    {"ColorEnhance", "P0*500", -1, 5, 0, 0},
    {"ArtworkEnhance", "P0*500", -1, 3, 0, 0},
    {"Oilpaint", "P0*500", -1, 2, 0, 0},
    {"TMmeandiff", "P0*500", 5, 7, 0, 0},
    {"TMmeanlog", "P0*500", 5, 7, 0, 0},
    {"TMmeanlin", "P0*500", 5, 7, 0, 0},
    {"TMmeanexp", "P0*500", 5, 7, 0, 0},
    {"TMfattal", "P0*500", 5, 7, 0, 0},
    {"TMgradlum", "P0*500", 5, 7, 0, 0},
    {"TMconstgradlum", "P0*500", 5, 7, 0, 0},
    {"TMsigmoid", "P0*500", 5, 7, 0, 0},
    {"TMlummeangrad", "P0*500", 5, 7, 0, 0},
    {"TMintense", "P0*500", 5, 7, 0, 0},
    {"DeNoiseAverage", "2", 1, 3, 0, 0},
    {"SubDeNoiseAverage", "2", -1, -1, 0, 0},
    {"DeNoiseMedian", "1", 1, 3, 0, 0},
    {"DeNoiseGapfill", "1", 3, 5, 0, 1},
    {"DeNoiseVariance", "P0*50", 2, 4, 0, 0},
    {"DeNoiseMinMax", "1", 1, 3, 0, 0},
    {"DeNoiseIterative", "P0*50", 3, 5, 0, 1},
    {"DeNoiseHD", "80", 2, 4, 0, 0},
    {"DeNoiseLumHD", "80", 2, 4, 0, 0},
    {"DeNoiseLumClassHD", "80", 2, 4, 0, 1},
    {"DeNoiseLumIterHD", "80", 3, 5, 0, 0},
    {"DeNoiseLumUHD", "80", 2, 4, 0, 0},
    {"OriginalBlend", "0", 1, 3, 0, 1},
    {"SyntheticExposePicture", "0", -1, -1, 0, 0},
    {"ReExposePicture", "0", -1, -1, 0, 0},
    {"LocalWhitebalance", "P0*500", -1, 3, 0, 0},
    {"ColorIntensity", "0", 1, 3, 0, 0},
    {"ColorMix", "0", -1, 3, 0, 0},
    {"ColorTemperature", "0", 1, 3, 0, 0},
    {"Daytime", "0", 1, 3, 0, 1},
    {"Yeartime", "0", -1, 2, 0, 1},
    {"Polfilter", "P0*500", -1, 4, 0, 1},
    {"WeighedBW", "0", -1, 2, 0, 1},
    {"WeighedRGB", "0", -1, 4, 0, 1},
    {"ColorTint", "0", 1, 3, 0, 0},
    {"bwpoint", "0", -1, -1, 0, 1},
    {"manualbwpoint", "0", -1, 3, 0, 0},
    {"automaticbwpoint", "0", -1, 1, 0, 1},
    {"ManualRGBpoint", "0", -1, 7, 0, 1},
    {"LightShadow", "0", -1, 5, 0, 0},
    {"ColorLightShadow", "0", -1, 3, 0, 0},
    {"ChromaticAberration", "P0*30", -1, 3, 0, 0},
    {"LightPaint", "0", -1, 4, 1, 1},
    {"ComicPaint", "P0*50", -1, 6, 0, 0},
    {"PencilPaint", "PSF*25", 2, 4, 0, 0},
    {"ColorPencilPaint", "PSF*25", 2, 4, 0, 0},
    {"ChannelSmooth", "P0*500", -1, 5, 0, 0},
    {"ImageSmooth", "P0*500", 2, 4, 0, 0},
    {"GaussSmooth", "0", -1, 2, 1, 1},
    {"GaussAura", "0", -1, 4, 1, 1},
    {"VeilingGlare", "P0*500", 2, 4, 0, 0},
    {"LocalContrast", "P0*500", 2, 4, 0, 0},
    {"LocalContour", "P0*500", 2, 4, 0, 0},
    {"ColorContrast", "P0*500", 2, 4, 0, 0},
    {"ColorClouds", "P0*500", 2, 4, 0, 0},
    {"BalanceChroma", "0", 2, 4, 0, 0},
    {"DeNoiseBanding", "P0*500", 2, 4, 0, 0},
    {"DeNoiseColor", "P0*50/3", 2, 4, 0, 0},
    {"DeNoiseFlatten", "P0*50", 2, 4, 0, 0},
    {"DeNoiseRecover", "P0*50", 2, 4, 0, 1},
    {"ColorSmooth", "P0*500", -1, 4, 0, 0},
    {"SkySmooth", "P0*500", -1, 4, 0, 0},
    {"ImageBloom", "P0*500", 3, 5, 0, 0},
    {"NeonLight", "0", -1, 5, 0, 1},
    {"Sharpen", "1", 1, 3, 0, 0},
    {"HDSharpen", "80", 2, 4, 0, 0},
    {"HDLumSharpen", "80", 2, 4, 0, 0},
    {"UHDLumSharpen", "80", 2, 4, 0, 0},
    {"SubSharpen", "1", -1, -1, 0, 0},
    {"BasicTools", "0", 3, 5, 0, 0},
    {"AddGrain", "0", -1, 4, 0, 1},
    {"HSL", "0", 3, 5, 0, 0},
    {"HueShift", "0", -1, 7, 0, 0},
    {"HueExpose", "0", -1, 7, 0, 0},
    {"Vignette", "0", -1, 6, 1, 0},
    {"CenterLight", "0", -1, 5, 1, 0},
    {"LensCorrection", "0", -1, 3, 1, 0},
    {"ChromaticMove", "0", -1, 6, 1, 0},
    {"Focus", "P0*500", -1, 4, 1, 0},
    {"BokehBlur", "256", -1, 6, 0, 1},
    {"BokehLight", "256", -1, 6, 0, 1},
    {"TiltShift", "P0*500", -1, 5, 1, 0},
    {"TiltFog", "0", -1, 6, 1, 1},
    {"Flash", "0", -1, 9, 1, 1},
    {"TiltColor", "0", -1, 5, 1, 0},
    {"TiltGamma", "0", -1, 4, 1, 1},
    {"BWcorrection", "0", -1, 9, 0, 1},
    {"Retinex", "0", 5, 7, 0, 1},
    {"HistogramEqualize", "0", -1, 2, 0, 1},
    {"Whitebalance", "0", -1, 2, 0, 0},
    {"GradationLagrange", "0", 0, 2, 0, 0},
    {"AdjustLuminance", "0", -1, 9, 0, 1},
    {"ColorGradation", "0", 0, 4, 0, 1},
    {"DynamicLuminance", "0", -1, 3, 0, 1},
    {"BleachBypass", "0", 2, 4, 0, 0},
    {"Posterize", "0", -1, 2, 0, 0},
    {"LightTuner", "P0*50", -1, 4, 0, 0},
    {"WaxPaint", "P0*50", -1, 4, 0, 0},
    {"GradientHDSharpen", "P0*50", 4, 6, 0, 1},
    {"GradientSoften", "P0*50", 4, 6, 0, 1},
    {"Kirlian", "PSF*25", -1, 9, 1, 1},
    {"Fire", "PSF*25", -1, 9, 1, 1},
    {"Smoke", "PSF*25", -1, 9, 1, 1},
    {"SoftKirlian", "PSF*25", -1, 4, 1, 1},
    {"FluidKirlian", "PSF*25", -1, 4, 1, 1},
    {"SoftRelief", "P0*50", -1, 7, 0, 1},
    {"Oelbild", "P0*50", -1, 4, 1, 1},
    {"Paintbrush", "PSF*5", -1, 8, 1, 1},
    {"ChalkPaint", "0", -1, 7, 1, 1},
    {"Plastics", "P0*50", -1, 4, 0, 0},
    {"AddReflector", "PSF*50", -1, 3, 0, 0},
    {"UnderWater", "0", -1, 2, 1, 0},
    {"ColorSolarize", "0", -1, 2, 0, 0},
    {"Greyscale", "0", -1, 7, 0, 0},
    {"ColorFilter", "0", -1, 4, 0, 1},
    {"Negative", "0", -1, 1, 0, 0},
    {"GammaColor", "0", -1, 4, 0, 0},
    {"SigmoidColor", "0", -1, 7, 0, 0},
    {"Sepia", "0", 0, 3, 0, 0},
    {"ColorBalance", "0", -1, 4, 0, 0},
    {"ColorExchange", "0", -1, 4, 0, 1},
    {"ColorPalette", "0", -1, 9, 0, 0},
    {"ColorSpectrum", "0", -1, 9, 0, 0},
    {"Mandelbrot", "0", -1, 6, 1, 0},
    {"C64", "0", -1, 2, 0, 1},
    {"Halftone", "0", -1, 4, 0, 1},
    {"Painting", "0", -1, 3, 0, 1},
    {"Bubble", "0", -1, 4, 0, 1},
    {"Airbag", "0", -1, 4, 1, 0},
    {"Rotate", "0", -1, 5, 1, 0},
    {"AddFrame", "0", -1, 3, 1, 0},
    {"Perspective", "0", -1, 5, 1, 0},
    {"Horizon", "0", -1, 4, 1, 0},
    {"Twirl", "0", -1, 5, 1, 0},
    {"Magnet", "0", -1, 5, 1, 0},
    {"Warp", "P0*500", 3, 5, 1, 0},
    {"DirBlur", "PSF*500", 2, 4, 1, 0},
    {"DirSharpen", "PSF*500", 2, 4, 1, 0},
    {"GradientSharpen", "20", -1, 3, 1, 1},
    {"RadialBlur", "P0*200", -1, 3, 1, 0},
    {"WaveDistort", "0", 5, 7, 1, 0},
    {"Border", "0", -1, 4, 1, 0},
    {"ColorSpaceConversion", "0", -1, -1, 0, 0},
    {"SinCity", "0", -1, 3, 0, 0},
    {"InvSinCity", "0", -1, 3, 0, 0},
    {"Stars", "0", -1, 6, 0, 1},
    {"Reflection", "0", -1, 5, 0, 1},
    {"Moon", "0", -1, 7, 0, 1},
    {"GlasStruct", "0", -1, 4, 0, 1},
    {"Cubify", "0", -1, 5, 0, 1},
    {"LightBorder", "0", 7, 9, 0, 1},
    {"FaultExposure", "0", 7, 9, 0, 1},
    {"StructureTone", "0", 7, 9, 0, 1},
    {"StructureDust", "0", -1, 7, 0, 1},
    {"StructureLight", "0", 5, 7, 0, 1},
    {"StructureGlow", "0", 7, 9, 0, 1},
    {"StructureSpot", "0", -1, 8, 0, 1},
    {"StructureFirework", "0", -1, 9, 0, 1},
    {"StructureDouble", "0", 5, 7, 0, 1},
    {"StructureFilmframe", "0", -1, 3, 0, 1},
    {"StructureProjection", "0", -1, 5, 0, 1},
    {"StructureVignette", "0", -1, 5, 0, 1},
    {"StructureCloth", "0", -1, 5, 0, 1},
    {"StructureLinen", "0", -1, 5, 0, 1},
    {"StructureCrack", "0", -1, 5, 0, 1},
    {"StructureStone", "0", -1, 6, 0, 1},
    {"StructurePaper", "0", -1, 5, 0, 1},
    {"StructureMetal", "0", -1, 6, 0, 1},
    {"StructureWave", "0", -1, 5, 0, 1},
    {"StructurePuzzle", "0", -1, 5, 0, 1},
    {"Flags", "0", -1, 3, 0, 1},
    {"Motiv", "0", -1, 3, 0, 1},
    {"HWMotiv", "0", -1, 3, 0, 1},
    {"BlackWhite", "P0*500", -1, 4, 0, 1},
    {"LensFlare", "0", -1, 8, 0, 1},
    {"LensGlow", "0", -1, 8, 0, 1},
    {"Rain", "0", -1, 5, 0, 1},
    {"Hatching", "0", -1, 5, 0, 1},
    {"Snow", "0", -1, 4, 0, 1},
    {"AirBubbles", "0", -1, 6, 0, 1},
    {"SoapBubbles", "0", -1, 6, 0, 1},
    {"Regenbogen", "0", -1, 7, 0, 1},
    {"PolarLight", "0", -1, 7, 0, 1},
    {"Popart", "0", -1, 6, 1, 0},
    {"Psycho", "0", 3, 5, 0, 0},
    {"SoftContrast", "0", 2, 4, 0, 1},
    {"SoftDetail", "0", 2, 4, 0, 1},
    {"SoftContour", "0", 2, 4, 0, 1},
    {"SoftRGBContrast", "0", 2, 4, 0, 1},
    {"SoftBorderlight", "0", 2, 4, 0, 1},
    {"RemoveArtifacts", "0", -1, 4, 0, 1},
    {"DitherFS", "0", -1, 2, 0, 1},
    {"Polygonize", "P0*50", -1, 9, 0, 1},
    {"percentbwpoint", "0", -1, 4, 0, 1},
    {"Erode", "10", 2, 4, 0, 1},
    {"Dilate", "10", 2, 4, 0, 1},
    {"Doppler", "10", 2, 4, 0, 1},
    {"RedEyes", "0", -1, 2, 0, 0},
    {"StyleIndianSummer", "PSF*500", -1, 6, 0, 1},
    {"StyleButtercream", "PSF*50", -1, 5, 0, 1},
    {"StyleHolga", "PSF*80", -1, 5, 0, 1},
    {"StyleOrton", "PSF*100", -1, 4, 0, 1},
    {"StyleLomo", "PSF*100", -1, 5, 0, 1},
    {"StyleDragan", "PSF*500", -1, 5, 0, 1},
    {"StyleLithPrint", "PSF*500", -1, 5, 0, 1},
    {"StyleInfrared", "PSF*500", -1, 4, 0, 1},
    {"StyleHighKey", "PSF*500", -1, 6, 0, 1},
    {"StyleLowKey", "PSF*500", -1, 5, 0, 1},
    {"FotoMosaik", "0", -1, 4, 1, 1},
    {"ThemeMosaik", "0", -1, 4, 1, 1},
    {"StyleCross", "PSF*500", -1, 7, 0, 1},
    {"HDRaverage", "0", -1, -1, 0, 0},
    {"FastHDRentropy", "0", -1, -1, 0, 0},
    {"FastHDRdistance", "0", -1, -1, 0, 0},
    {"FastHDRrgrbgb", "0", -1, -1, 0, 0},
    {"HDRlumentropy", "P0*50", -1, -1, 0, 0},
    {"HDRlumrgb", "P0*50", -1, -1, 0, 0},
    {"HDRlinear", "P0*50", -1, -1, 0, 0},
    {"HDRloglinear", "P0*50", -1, -1, 0, 0},
    {"HDRquadriclinear", "P0*50", -1, -1, 0, 0},
    {"HDRsatlig", "P0*50", -1, -1, 0, 0},
    {"FastHDRabsdist", "0", -1, -1, 0, 0},
    {"HDRdetail", "P0*50", -1, -1, 0, 0},
    {"HDRrgbdetail", "P0*50", -1, -1, 0, 0},
    {"FastHDRrgbabsdist", "0", -1, -1, 0, 0},
    {"FastHDRmaxentropy", "0", -1, -1, 0, 0},
    {"HDRfocusstacklin", "P0*50", -1, -1, 0, 0},
    {"HDRfocusstacklum", "P0*50", -1, -1, 0, 0},
    {"HDRfocusstackrgb", "P0*50", -1, -1, 0, 0},
    {"HDRfocusstackvar", "P0*50", -1, -1, 0, 0},
    {"HDRfocusstackmse", "P0*50", -1, -1, 0, 0},
    {"HDRfocusstackmce", "P0*50", -1, -1, 0, 0},
    {"HDRfocusstackpyramidmse", "P0*50", -1, -1, 0, 0},
    {"HDRfocusstackpyramidmce", "P0*50", -1, -1, 0, 0},
    {"HDRlinBlurHorVer", "P0", -1, -1, 0, 1},
};
// clang-format on

// The record's fields are single precision and so is the product, taken left to
// right and truncated.
int expectedRadius(const std::string& kind, float p0, float psf)
{
    // Passing the product through a float parameter rounds it to single precision before the cast
    // cuts it off. 0.01f is slightly less than 0.01, so 0.01f * 500 is 4.9999999 in double and
    // would be cut to 4; rounded to float it is 5.0 and gives 5.
    auto t = [](float v) { return static_cast<int>(v); };
    // The factors stay in this order because each float product rounds by itself, and another
    // order could land on the other side of a whole number. With 0.7 and 0.6 the steps are 350 and
    // then 210.
    if (kind == "P0*500") return t(p0 * 500.0f * psf);
    if (kind == "P0*200") return t(p0 * 200.0f * psf);
    if (kind == "P0*50") return t(p0 * 50.0f * psf);
    if (kind == "P0*30") return t(p0 * 30.0f * psf);
    // The division comes before the preview scaling: strength 1 gives 50, then 16.67, and at
    // scaling 1 the radius is cut to 16.
    if (kind == "P0*50/3") return t(p0 * 50.0f / 3.0f * psf);
    // Neither a pixel factor nor the preview scaling applies here, so the 0.7 of the table test is
    // cut to a radius of 0.
    if (kind == "P0") return t(p0);
    // substr(4) skips "PSF*" and leaves the factor, so "PSF*25" at scaling 0.6 gives 15. p0 plays
    // no part in this kind.
    if (kind.rfind("PSF*", 0) == 0) return t(psf * static_cast<float>(std::stoi(kind.substr(4))));
    // What is left must be a plain number. A formula kind without a branch above, say "P0*60",
    // makes std::stoi throw, so a mistyped row fails the test instead of passing with a wrong
    // radius.
    return std::stoi(kind);
}

// Returns a temporary string. Callers either use its c_str() within the same expression or keep
// the string in a local first, as the table test does with name; a stored pointer into the
// temporary would dangle.
std::string full(const char* word) { return std::string("MP_calcPixel") + word; }

// Gives each test zeroed parameters and a known luminance-per-pixel setting. That setting belongs
// to the engine and outlives a test, so the fixture saves it and puts it back. Forced-processor
// flags outlive a test too but are not covered here: a test that sets one has to clear it itself.
class KernelMetadata : public ::testing::Test {
protected:
    void SetUp() override
    {
        // params has no initialiser, so without this a test would read leftover memory. The
        // preview scaling becomes 0 as well, which turns the scaled radius formulas to 0; tests
        // that ask for such a radius set the scaling first.
        std::memset(&params, 0, sizeof(params));
        savedPerPixel = MP_UI_GetLuminancePerPixel();
        // A value left over from elsewhere could change the forced-processor answers:
        // ForcedProcessorSteps shows that 4641 turns LightShadow and TMmeandiff from 0 to 1.
        MP_UI_SetLuminancePerPixel(0);
    }
    // GoogleTest calls this even after an ASSERT has ended the test body early, so the saved
    // setting comes back in that case too.
    void TearDown() override { MP_UI_SetLuminancePerPixel(savedPerPixel); }
    MP_Params params;
    int savedPerPixel = 0;
};

// Sends the whole table through the queries with one set of parameters. Strength 0.7 and scaling
// 0.6 keep the radius kinds apart: Enhance expects 210, DeNoiseVariance 21, PencilPaint 15 and
// DeNoiseHD its fixed 80.
TEST_F(KernelMetadata, EveryKernelNameAnswersItsLists)
{
    // Stops the test if a row was added or lost without a change to this number.
    // NamesAgreeWithTheDispatcherTable pins the dispatcher's own count at 241 as well, so the two
    // numbers change together.
    ASSERT_EQ(sizeof(kRows) / sizeof(kRows[0]), 241u);
    params.p[0][0] = 0.7f;
    params.previewscalingfactor = 0.6f;
    for (const Row& r : kRows) {
        const std::string name = full(r.word);
        SCOPED_TRACE(name);
        EXPECT_TRUE(MP_isKernelName(name.c_str()));
        // The literals 0.7f and 0.6f repeat the two parameters set before the loop; change them in
        // both places or the scaled rows fail.
        EXPECT_EQ(MP_GetKernelRadius(name.c_str(), &params),
                  expectedRadius(r.radius, 0.7f, 0.6f));
        EXPECT_EQ(MP_GetKernelSplineRow(name.c_str()), r.splineRow);
        EXPECT_EQ(MP_GetKernelGeometryRow(name.c_str()), r.geometryRow);
        EXPECT_EQ(MP_isKernelUnsplittable(name.c_str()), r.unsplittable);
        const std::string w = r.word;
        // These four kernels hold 0 in the forcedAlways column and are still expected to be
        // forced, with no flag set and the luminance setting at 0. They are kept apart because the
        // column stands for the fixed list alone.
        const bool alwaysLate = w == "HDRdetail" || w == "HDRrgbdetail" || w == "HDRfocusstackpyramidmse" ||
                                w == "HDRfocusstackpyramidmce";
        // The || binds tighter than the ?:, so this reads as (forcedAlways or alwaysLate) ? 1 : 0.
        // The expected zeros hold as long as no forced-processor flag is left at 1 by another
        // test.
        EXPECT_EQ(MP_isKernelForceCPU(name.c_str()), r.forcedAlways || alwaysLate ? 1 : 0);
        // HD in the name does not settle the pack size: DeNoiseLumClassHD and GradientHDSharpen
        // are expected to give 0. The 64 holds because p[1][0] is still zero here; HDPackSizes
        // shows the size falling as that value rises.
        const bool hd = std::string(r.word) == "DeNoiseHD" || std::string(r.word) == "DeNoiseLumHD" ||
                        std::string(r.word) == "DeNoiseLumIterHD" || std::string(r.word) == "HDSharpen" ||
                        std::string(r.word) == "HDLumSharpen";
        const bool uhd = std::string(r.word) == "DeNoiseLumUHD" || std::string(r.word) == "UHDLumSharpen";
        EXPECT_EQ(MP_calcHDPackSize(name.c_str(), &params), hd ? 64 : (uhd ? 2 : 0));
    }
}

// Pins radii as literal numbers, independent of expectedRadius(), so that a mistake shared by the
// formula and its copy in this file would still show.
TEST_F(KernelMetadata, RadiusWorkedNumbers)
{
    // 0.4 * 500 * 0.5 is 100. With the scaling at 0.251 the product is 50.2, and the expected 50
    // shows that the fraction is cut off.
    params.p[0][0] = 0.4f;
    params.previewscalingfactor = 0.5f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelTMmeanlog", &params), 100);
    params.previewscalingfactor = 0.251f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelTMmeanlog", &params), 50);
    params.p[0][0] = 1.0f;
    params.previewscalingfactor = 1.0f;
    // 1 * 50 / 3 is 16.67. Rounding to the nearest pixel would give 17, while cutting off gives
    // the 16 expected here.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseColor", &params), 16);
    // DirBlur takes its radius from the preview scaling alone: at scaling 1 it stays 500, although
    // a strength of 0.1 would bring a P0*500 kernel down to 50.
    params.p[0][0] = 0.1f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDirBlur", &params), 500);
    // An unknown name gets 500 too. The strength is still 0.1 at this point, so the fallback does
    // not follow the P0*500 rule, which would give 50. With the scaling at 1, nothing here tells
    // whether the fallback depends on it.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelNoSuchThing", &params), 500);
    // Row values that the sliders label 10, 5 and 1 pixels are 10, 5 and 1 pixels
    // (a double product falls one short).
    struct Case {
        const char* word;
        float p0, psf;
        int radius;
    };
    // The products are chosen to be whole pixels, where a tiny rounding error shows. For
    // DeNoiseColor, 0.06f * 50 rounds to 3 in single precision and a third of that is 1; in double
    // it is 2.9999999, a third of that lies just below 1, and the radius would be 0.
    const Case cases[] = {
        {"TMmeanlog", 0.02f, 1.0f, 10}, {"TMmeanlog", 0.01f, 1.0f, 5},  {"TMmeanlog", 0.03f, 1.0f, 15},
        {"TMmeanlog", 0.004f, 1.0f, 2}, {"TMmeanlog", 0.02f, 0.5f, 5},  {"TMmeanlog", 0.06f, 0.5f, 15},
        {"TMmeanlog", 0.7f, 1.0f, 350}, {"HDRlinear", 0.02f, 1.0f, 1},  {"HDRlinear", 0.06f, 1.0f, 3},
        {"RadialBlur", 0.01f, 1.0f, 2}, {"RadialBlur", 0.03f, 0.5f, 3}, {"DeNoiseColor", 0.06f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        // Both inputs are written afresh for each case, so the strength and scaling of the checks
        // above do not carry over.
        params.p[0][0] = c.p0;
        params.previewscalingfactor = c.psf;
        EXPECT_EQ(MP_GetKernelRadius(full(c.word).c_str(), &params), c.radius) << c.word << " " << c.p0 << " " << c.psf;
    }
    // A geometry row does not imply a spline row: AddGrain has the first and answers -1 for the
    // second.
    EXPECT_EQ(MP_GetKernelSplineRow("MP_calcPixelAddGrain"), -1);
    EXPECT_EQ(MP_GetKernelGeometryRow("MP_calcPixelAddGrain"), 4);
    // 3ddof has no row in kRows and belongs to the 3D names listed in
    // NamesAgreeWithTheDispatcherTable, yet the geometry query is expected to know it.
    EXPECT_EQ(MP_GetKernelGeometryRow("MP_calcPixel3ddof"), 9);
}

// The size halves from 64 down to 4 as p[1][0] grows. The probes enclose the switching points
// without naming them: 0.2 still gives 64 and 0.23 gives 32, so a limit moved within that gap
// would go unnoticed.
TEST_F(KernelMetadata, HDPackSizes)
{
    const struct {
        float p1;
        int size;
    } cases[] = {{0.0f, 64}, {0.2f, 64}, {0.23f, 32}, {0.4f, 32}, {0.45f, 16}, {0.6f, 16},
                 {0.7f, 8},  {0.8f, 8},  {0.9f, 4},   {1.0f, 4}};
    for (const auto& c : cases) {
        // The pack size reads row 1, not the row 0 that feeds the radius formulas. The same value
        // also goes to UHDLumSharpen and Sharpen, whose answers must stay at 2 and 0 whatever it
        // is.
        params.p[1][0] = c.p1;
        EXPECT_EQ(MP_calcHDPackSize("MP_calcPixelDeNoiseHD", &params), c.size) << c.p1;
        EXPECT_EQ(MP_calcHDPackSize("MP_calcPixelUHDLumSharpen", &params), 2);
        EXPECT_EQ(MP_calcHDPackSize("MP_calcPixelSharpen", &params), 0);
    }
}

// Asks whether a kernel with given parameters has an effect: 0 is expected for neutral values and
// 1 once a value leaves its limit. Cases often come in pairs close to that limit, so a changed
// tolerance or a changed row shows up.
TEST_F(KernelMetadata, EffectRulesAtTheirBounds)
{
    struct Case {
        const char* word;
        // Rows left out are zero, because the record is cleared before each case. A zero that is
        // spelled out, as in {2, 0.0f}, just shows that the row matters to the case.
        std::vector<std::pair<int, float>> rows; // (row, p[row][0])
        int effective;
    };
    // Tolerances differ between kernels. Sharpen ignores 0.0005 but not 0.002, ColorBalance
    // accepts 0.501 around its neutral 0.5 but not 0.502, and ColorMix already counts 0.0005 as an
    // effect. A later row can decide by itself: Sharpen with 0 in row 0 and 3 in row 2 expects 1.
    // HSL ignores the 0.9 in row 3, its spline row. Negative and an unknown name answer 1 even
    // with cleared parameters.
    const Case cases[] = {
        {"Sharpen", {{0, 0.0005f}}, 0},
        {"Sharpen", {{0, 0.002f}}, 1},
        {"Sharpen", {{0, 0.0f}, {2, 3.0f}}, 1},
        {"DeNoiseMinMax", {{0, 0.001f}, {2, 0.001f}}, 0},
        {"AddGrain", {{0, 0.0f}, {3, 0.0f}}, 0},
        {"AddGrain", {{0, 0.0f}, {3, 1.0f}}, 1},
        {"LightShadow", {{0, 0.999f}, {1, 0.0f}, {2, 0.5f}, {3, 0.499f}, {4, 0.0f}}, 0},
        {"LightShadow", {{0, 0.998f}, {1, 0.0f}, {2, 0.5f}, {3, 0.5f}, {4, 0.0f}}, 1},
        {"manualbwpoint", {{0, 0.0f}, {1, 1.0f}, {2, 0.0f}}, 0},
        {"RedEyes", {{0, 0.0f}, {1, 0.0f}}, 0},
        {"LocalWhitebalance", {{0, 0.9f}, {1, 0.0f}, {2, 0.0f}}, 0},
        {"ColorBalance", {{0, 0.4995f}, {1, 0.5f}, {2, 0.501f}, {3, 0.0f}}, 0},
        {"ColorBalance", {{0, 0.4995f}, {1, 0.5f}, {2, 0.502f}, {3, 0.0f}}, 1},
        {"ColorIntensity", {{0, 0.5f}, {2, 0.0f}}, 0},
        {"ColorMix", {{0, 0.0005f}, {2, 0.0f}}, 1},
        {"ColorMix", {{0, 0.0f}, {2, 0.0f}}, 0},
        {"ColorPalette", {{0, .5f}, {1, .5f}, {2, .5f}, {3, .5f}, {4, .5f}, {5, .5f}, {6, .5f}, {7, .5f}}, 0},
        {"ColorSpectrum", {{0, .5f}, {1, .5f}, {2, .5f}, {3, .5f}, {4, .5f}, {5, .5f}, {6, .5f}, {7, .6f}}, 1},
        {"HSL", {{0, .5f}, {1, .5f}, {2, .5f}, {3, .9f}, {4, 0.0f}}, 0},
        {"BasicTools", {{0, .5f}, {1, .5f}, {2, .5f}, {4, 1.0f}}, 1},
        {"HueShift", {{0, .5f}, {1, .5f}, {2, .5f}, {3, .5f}, {4, .5f}, {5, .5f}, {6, 0.0f}}, 0},
        {"HueExpose", {{0, .5f}, {1, .5f}, {2, .5f}, {3, .5f}, {4, .5f}, {5, .4f}, {6, 0.0f}}, 1},
        {"ColorLightShadow", {{0, .5f}, {1, .5f}, {2, 0.0f}}, 0},
        {"ImageBloom", {{1, 0.0f}, {4, 0.0f}}, 0},
        {"RadialBlur", {{0, 0.0f}, {1, 0.5f}, {2, 0.0f}}, 0},
        {"RadialBlur", {{0, 0.0f}, {1, 0.2f}, {2, 0.0f}}, 1},
        {"ColorTemperature", {{0, 0.35385185f}, {2, 0.0f}}, 0},
        {"ColorTemperature", {{0, 0.356f}, {2, 0.0f}}, 1},
        {"ImageSmooth", {{1, 0.0f}, {3, 0.0f}}, 0},
        {"SoftContrast", {{1, 0.5f}, {3, 0.0f}}, 0},
        {"SoftDetail", {{1, 0.6f}, {3, 0.0f}}, 1},
        {"LocalContour", {{1, 0.5f}, {3, 0.0f}}, 0},
        {"SoftRGBContrast", {{1, 0.0f}, {3, 0.0f}}, 0},
        {"LocalContrast", {{1, 0.25f}, {3, 0.0f}}, 0},
        {"ColorContrast", {{1, 0.5f}, {3, 0.0f}}, 1},
        {"Negative", {}, 1},
        {"NoSuchKernel", {}, 1},
    };
    for (const Case& c : cases) {
        // SetUp clears the record once per test, not once per case. Without this, a value from an
        // earlier case would remain in a row that a later case leaves out and could turn its
        // expected 0 into 1.
        std::memset(&params, 0, sizeof(params));
        for (auto [row, v] : c.rows)
            params.p[row][0] = v;
        EXPECT_EQ(MP_isKernelEffective(full(c.word).c_str(), &params), c.effective) << c.word;
    }
    // Whitebalance: a grey colour row and no blend mode.
    std::memset(&params, 0, sizeof(params));
    // This rule reads columns 2 to 4 of row 0, which the table above cannot express since it fills
    // column 0. The three values span 0.001 and still count as grey; raising the last to 0.302
    // widens the span to 0.002, and the answer becomes 1.
    params.p[0][2] = 0.3f;
    params.p[0][3] = 0.3005f;
    params.p[0][4] = 0.301f;
    EXPECT_EQ(MP_isKernelEffective("MP_calcPixelWhitebalance", &params), 0);
    params.p[0][4] = 0.302f;
    EXPECT_EQ(MP_isKernelEffective("MP_calcPixelWhitebalance", &params), 1);
    // GradationLagrange: every curve point on the diagonal.
    std::memset(&params, 0, sizeof(params));
    // Six points lie as pairs in columns 0 to 11: j = 3 writes 0.6 to columns 6 and 7. Both halves
    // of a pair come from one assignment, so they are equal to the last bit.
    for (int j = 0; j < 6; ++j)
        params.p[0][2 * j] = params.p[0][2 * j + 1] = 0.2f * static_cast<float>(j);
    EXPECT_EQ(MP_isKernelEffective("MP_calcPixelGradationLagrange", &params), 0);
    // Column 7 is the second half of the pair for j = 3. That point moves from (0.6, 0.6) to (0.6,
    // 0.61), and one point off the diagonal is enough for an effect.
    params.p[0][7] += 0.01f;
    EXPECT_EQ(MP_isKernelEffective("MP_calcPixelGradationLagrange", &params), 1);
}

// Goes through the ways a kernel can become forced: its own flag, the luminance-per-pixel setting,
// a flag shared with another kernel, and no setting at all. Flags stay in the engine after the
// test, so a step that sets one to 1 sets it back to 0, as the table test relies on zeros there.
TEST_F(KernelMetadata, ForcedProcessorSteps)
{
    // Own flags: stored by exact name; DeNoiseLumIterHD reads DeNoiseLumHD's.
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelLightShadow"), 0);
    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelLightShadow", 1));
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelLightShadow"), 1);
    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelLightShadow", 0));
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelLightShadow"), 0);
    // LightShadow's own flag is back at 0, so its 1 now comes from this setting alone. Putting the
    // setting back to 0 before the later steps keeps it from standing in for a flag they mean to
    // test.
    MP_UI_SetLuminancePerPixel(4641);
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelLightShadow"), 1);
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelTMmeandiff"), 1);
    MP_UI_SetLuminancePerPixel(0);
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelTMmeandiff"), 0);

    // DeNoiseLumIterHD has no flag of its own to set, so the call reports false. DeNoiseLum is
    // refused as well, although DeNoiseLumHD begins with it.
    EXPECT_FALSE(MP_SetKernelForceCPUFlag("MP_calcPixelDeNoiseLumIterHD", 1));
    EXPECT_FALSE(MP_SetKernelForceCPUFlag("MP_calcPixelDeNoiseLum", 1)); // flags take exact names
    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelDeNoiseLumHD", 1));
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelDeNoiseLumIterHD"), 1);
    // The getter follows the shared flag too, so what it reads for DeNoiseLumIterHD is the value
    // just stored under DeNoiseLumHD.
    EXPECT_EQ(MP_GetKernelForceCPUFlag("MP_calcPixelDeNoiseLumIterHD"), 1);
    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelDeNoiseLumHD", 0));
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelDeNoiseLumIterHD"), 0);

    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelHDRaverage", 1));
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelHDRaverage"), 1);
    ASSERT_TRUE(MP_SetKernelForceCPUFlag("MP_calcPixelHDRaverage", 0));
    // Forced without a flag having been set here. Negative and the unknown name below show the
    // other end: with no list entry and no flag the answer is 0.
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelHDRdetail"), 1);
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelHDRfocusstackpyramidmce"), 1);
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelNegative"), 0);
    EXPECT_EQ(MP_isKernelForceCPU("MP_calcPixelNoSuchKernel"), 0);
}

TEST_F(KernelMetadata, FamiliesAndLoopStep)
{
    const char* mappers[] = {"TMmeandiff", "TMmeanlog", "TMmeanlin",      "TMmeanexp", "TMfattal",
                             "TMgradlum",  "TMconstgradlum", "TMsigmoid", "TMlummeangrad", "TMintense"};
    for (const char* m : mappers) {
        EXPECT_EQ(MP_isToneMappingKernel(full(m).c_str()), 1) << m;
        // TMintense and TMsigmoid keep the neutral factor 1.0; the other eight tone mappers expect
        // 0.9.
        const bool slow = std::string(m) != "TMintense" && std::string(m) != "TMsigmoid";
        EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor(full(m).c_str()), slow ? 0.9f : 1.0f) << m;
    }
    // Retinex belongs to the family without sharing the TM prefix, so the family cannot be told
    // from the start of the name.
    EXPECT_EQ(MP_isToneMappingKernel("MP_calcPixelRetinex"), 1);
    EXPECT_EQ(MP_isToneMappingKernel("MP_calcPixelTMmean"), 1); // a prefix matches
    EXPECT_EQ(MP_isToneMappingKernel("MP_calcPixelSharpen"), 0);
    EXPECT_EQ(MP_isOriginalBlendKernel("MP_calcPixelOriginalBlend"), 1);
    EXPECT_EQ(MP_isOriginalBlendKernel("MP_calcPixelDeNoiseRecover"), 1);
    // Differs from DeNoiseRecover in the last letter alone, so a comparison that stops one
    // character short would wrongly answer 1.
    EXPECT_EQ(MP_isOriginalBlendKernel("MP_calcPixelDeNoiseRecove_"), 0);
    EXPECT_EQ(MP_isFocusStackKernel("MP_calcPixelHDRfocusstackvar"), 1);
    EXPECT_EQ(MP_isFocusStackKernel("MP_calcPixelHDRlinear"), 0);
    // Counts the kernels for which the query answers 0. The total alone is pinned, so two kernels
    // that swapped their answers would not be noticed.
    int noScale = 0;
    for (const Row& r : kRows)
        noScale += MP_isKernelNoScale(full(r.word).c_str()) == 0;
    EXPECT_EQ(noScale, 18);
    // The answers for an unknown name are pinned as well: it has an effect, can be split and keeps
    // the loop step at 1.0.
    const char* unknown = "MP_calcPixelNoSuchKernel";
    EXPECT_EQ(MP_isKernelEffective(unknown, &params), 1);
    EXPECT_EQ(MP_isKernelUnsplittable(unknown), 0);
    EXPECT_FLOAT_EQ(MP_GetKernelLoopstepFactor(unknown), 1.0f);
}

// Compares the names known to the metadata with those of the dispatcher, then checks that no
// dispatcher name could be mistaken for the beginning of another.
TEST_F(KernelMetadata, NamesAgreeWithTheDispatcherTable)
{
    // Called with a null array and size 0 it just returns the number of names, which sizes the
    // vector for the second call that fills it.
    const int n = MP_KernelMetadataNames(nullptr, 0);
    std::vector<const char*> names(static_cast<size_t>(n));
    ASSERT_EQ(MP_KernelMetadataNames(names.data(), n), n);
    // Metadata names that need not be known to the dispatcher. The loop skips them without
    // claiming that the dispatcher lacks them; a new 3D kernel that exists in the metadata alone
    // has to be added here.
    const std::vector<std::string> threeD = {"3dshowz", "3dsmooth", "3dstereo", "3ddepthfog", "3dfocallength",
                                             "3dlight", "3dsnowcover", "3dstructure", "3ddof", "3draytrace",
                                             "3drotation"};
    for (const char* name : names) {
        bool only3d = false;
        for (const std::string& w : threeD)
            only3d = only3d || full(w.c_str()) == name;
        if (!only3d) {
            EXPECT_TRUE(MP_isKernelName(name)) << name;
        }
    }
    const int count = MP_KernelNameCount();
    ASSERT_EQ(count, 241);
    // Where a lookup accepts prefixes, a name that begins another would make the match ambiguous.
    // HDRlinear and HDRlinBlurHorVer share their first letters, but neither begins the other, so
    // they pass. A name listed twice fails, since it is a prefix of its copy.
    for (int i = 0; i < count; ++i) {
        const std::string a = MP_KernelNameAt(i);
        for (int j = 0; j < count; ++j) {
            if (i != j) {
                // With start position 0, rfind looks at the beginning of the string alone: it
                // returns 0 if a stands there and npos otherwise, without searching the rest.
                EXPECT_NE(std::string(MP_KernelNameAt(j)).rfind(a, 0), 0u) << a << " is a prefix of " << MP_KernelNameAt(j);
            }
        }
    }
}

} // namespace
