// What the engine knows about a kernel before it runs it, answered from constant
// name lists.
//
// Matching: the given name is compared with an entry over the length of the given
// name, so a prefix of an entry matches it; where an answer is a value, the last
// matching entry gives it. Full kernel names are never prefixes of one another, so
// a full name matches at most one entry of a list.

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"

#include <cmath>
#include <cstring>

// Joins the common prefix to the word by adjacent literal concatenation at compile time, so the
// argument must itself be a string literal. K("HSL") becomes "MP_calcPixelHSL", the full form
// callers pass in.
#define K(word) "MP_calcPixel" word
// Expands to ten comma-separated entries for use inside an initializer. A name added here reaches
// the tone mapping test, the 500 pixel radius group, spline row 5 and geometry row 7 at once. The
// lists for per-pixel luminance and for the loop step write their tone mappers out and need their
// own edit.
#define TONE_MAPPERS                                                                                    \
    K("TMmeandiff"), K("TMmeanlog"), K("TMmeanlin"), K("TMmeanexp"), K("TMfattal"), K("TMgradlum"),    \
        K("TMconstgradlum"), K("TMsigmoid"), K("TMlummeangrad"), K("TMintense")

namespace {

// Takes the array by reference so that its length is deduced. A list that has decayed to a pointer
// does not compile here, which keeps a wrong count out of the tables below.
template <size_t N>
constexpr int count(const char* const (&)[N])
{
    return static_cast<int>(N);
}

// Holds the caller's pointer, not a copy, so it must not outlive the string. The member name has
// to stay declared before length, because members are initialized in declaration order and strlen
// reads the member, in which null has already been replaced.
struct Given {
    const char* name;
    size_t length;
    explicit Given(const char* n) : name(n ? n : ""), length(std::strlen(name)) {}
    // Works in one direction only: "MP_calcPixelTM" matches all ten tone mappers, while a name
    // longer than the entry fails at the entry's terminator. A name of length zero compares no
    // characters and so matches whatever entry it is tested against.
    bool matches(const char* entry) const { return std::strncmp(entry, name, length) == 0; }
};

template <size_t N>
bool anyMatch(const Given& g, const char* const (&list)[N])
{
    for (const char* e : list)
        if (g.matches(e))
            return true;
    return false;
}

// ---------------------------------------------------------------- effect test
inline bool zero(float v) { return v <= 0.001f; }
// Accepts a band of 0.001 on both sides of 0.5, whereas zero() is open downwards and takes any
// negative value as well. A NaN fails zero, centred and near alike, so a NaN in a value that a
// rule tests leaves the kernel effective.
inline bool centred(float v) { return v >= 0.499f && v <= 0.501f; }
inline bool near(float a, float b) { return std::fabs(a - b) <= 0.001f; }

// Each value names one test in neutral(), and several kernels can share it. A new value needs its
// own case there; without one the switch falls through to false and the kernel counts as effective
// whatever its parameters are.
enum Rule {
    R_P0_P2,
    R_ADDGRAIN,
    R_LIGHTSHADOW,
    R_MANUALBW,
    R_REDEYES,
    R_LOCALWB,
    R_COLORBALANCE,
    R_COLORINTENSITY,
    R_COLORMIX,
    R_PALETTE,
    R_HSL,
    R_HUE,
    R_COLORLIGHTSHADOW,
    R_WHITEBALANCE,
    R_IMAGEBLOOM,
    R_RADIALBLUR,
    R_COLORTEMPERATURE,
    R_IMAGESMOOTH,
    R_GRADATION,
    R_SOFT,
    R_SOFTRGB,
    R_LOCALCONTRAST,
};

// Ties a kernel to the test that tells whether its parameters leave the picture unchanged.
struct EffectEntry {
    const char* name;
    Rule rule;
};

// Kernels missing from this table are reported as effective for any parameters, so leaving one out
// costs a needless run at most, while a wrong rule would make a working kernel look idle.
const EffectEntry kEffect[] = {
    {K("Sharpen"), R_P0_P2},
    {K("DeNoiseAverage"), R_P0_P2},
    {K("DeNoiseMedian"), R_P0_P2},
    {K("DeNoiseMinMax"), R_P0_P2},
    {K("ColorTint"), R_P0_P2},
    {K("AddGrain"), R_ADDGRAIN},
    {K("LightShadow"), R_LIGHTSHADOW},
    {K("manualbwpoint"), R_MANUALBW},
    {K("RedEyes"), R_REDEYES},
    {K("LocalWhitebalance"), R_LOCALWB},
    {K("ColorBalance"), R_COLORBALANCE},
    {K("ColorIntensity"), R_COLORINTENSITY},
    {K("ColorMix"), R_COLORMIX},
    {K("ColorPalette"), R_PALETTE},
    {K("ColorSpectrum"), R_PALETTE},
    {K("HSL"), R_HSL},
    {K("BasicTools"), R_HSL},
    {K("HueShift"), R_HUE},
    {K("HueExpose"), R_HUE},
    {K("ColorLightShadow"), R_COLORLIGHTSHADOW},
    {K("Whitebalance"), R_WHITEBALANCE},
    {K("ImageBloom"), R_IMAGEBLOOM},
    {K("RadialBlur"), R_RADIALBLUR},
    {K("ColorTemperature"), R_COLORTEMPERATURE},
    {K("ImageSmooth"), R_IMAGESMOOTH},
    {K("GradationLagrange"), R_GRADATION},
    {K("SoftContrast"), R_SOFT},
    {K("SoftDetail"), R_SOFT},
    {K("LocalContour"), R_SOFT},
    {K("SoftRGBContrast"), R_SOFTRGB},
    {K("LocalContrast"), R_LOCALCONTRAST},
    {K("ColorContrast"), R_LOCALCONTRAST},
};

// Returns true when the parameters sit at the values where the rule regards the kernel as doing
// nothing. Rows outside the rule are not looked at: R_HSL tests rows 0, 1, 2 and 4 and ignores row
// 3.
bool neutral(Rule rule, const MP_Params& p)
{
    // Most rules need only the first column of a row; white balance and the gradation curve read
    // further columns of row 0 directly.
    auto pk = [&p](int k) { return p.p[k][0]; };
    // The bound is inclusive: centredRows(2) tests rows 0, 1 and 2, and centredRows(7) tests eight
    // rows.
    auto centredRows = [&](int last) {
        for (int k = 0; k <= last; ++k)
            if (!centred(pk(k)))
                return false;
        return true;
    };
    switch (rule) {
    case R_P0_P2: return zero(pk(0)) && zero(pk(2));
    case R_ADDGRAIN: return zero(pk(0)) && zero(pk(3));
    // The neutral point is mixed here: row 0 at its upper end near 1, rows 1 and 4 at zero, rows 2
    // and 3 in the middle.
    case R_LIGHTSHADOW:
        return pk(0) >= 0.999f && zero(pk(1)) && centred(pk(2)) && centred(pk(3)) && zero(pk(4));
    case R_MANUALBW: return zero(pk(0)) && pk(1) >= 0.999f && zero(pk(2));
    case R_REDEYES: return zero(pk(0)) && zero(pk(1));
    case R_LOCALWB: return zero(pk(1)) && zero(pk(2));
    case R_COLORBALANCE: return centredRows(2) && zero(pk(3));
    case R_COLORINTENSITY: return centred(pk(0)) && zero(pk(2));
    // Row 0 is compared with exactly zero, without the tolerance of zero(). A value of 0.0005
    // therefore still counts as an effect here, though zero() would accept it.
    case R_COLORMIX: return pk(0) <= 0.0f && zero(pk(2));
    case R_PALETTE: return centredRows(7) && zero(pk(8));
    case R_HSL: return centredRows(2) && zero(pk(4));
    case R_HUE: return centredRows(5) && zero(pk(6));
    case R_COLORLIGHTSHADOW: return centredRows(1) && zero(pk(2));
    // Only the equality of the three channel values matters, not their size. All three pairs are
    // tested because closeness does not carry over: with r 0.5, g 0.5008 and b 0.4992, both others
    // are within 0.001 of r, yet g and b differ by 0.0016 and the kernel stays effective.
    case R_WHITEBALANCE: {
        const float r = p.p[0][2], g = p.p[0][3], b = p.p[0][4];
        return near(r, g) && near(r, b) && near(g, b) && zero(pk(1));
    }
    case R_IMAGEBLOOM: return zero(pk(1)) && zero(pk(4));
    case R_RADIALBLUR: return zero(pk(0)) && centred(pk(1)) && zero(pk(2));
    case R_COLORTEMPERATURE: return near(pk(0), 0.35385185f) && zero(pk(2));
    case R_IMAGESMOOTH: return zero(pk(1)) && zero(pk(3));
    // Row 0 is read as six pairs, columns 0 and 1 up to 10 and 11, and the curve is neutral when
    // the two members of each pair agree. Row 0 must have at least twelve columns for this.
    case R_GRADATION:
        for (int j = 0; j < 6; ++j)
            if (!near(p.p[0][2 * j], p.p[0][2 * j + 1]))
                return false;
        return zero(pk(1));
    case R_SOFT: return near(pk(1), 0.5f) && zero(pk(3));
    // Zero is the middle of the range for this rule, hence the absolute value: -0.3 is an effect
    // here, while zero() would take it for neutral.
    case R_SOFTRGB: return std::fabs(pk(1)) <= 0.001f && zero(pk(3));
    case R_LOCALCONTRAST: return near(pk(1), 0.25f) && zero(pk(3));
    }
    // Reached only by a rule without a case. False makes the kernel effective, so it is run rather
    // than skipped.
    return false;
}

// ---------------------------------------------------------------- lists of the run decisions
const char* const kUnsplittable[] = {
    K("RAWGeometry"), K("Rotate"),     K("AddFrame"),    K("Perspective"),    K("Horizon"),       K("Twirl"),
    K("Vignette"),    K("Magnet"),     K("Warp"),        K("DirBlur"),        K("DirSharpen"),    K("GradientSharpen"),
    K("Airbag"),      K("Focus"),      K("Border"),      K("RadialBlur"),     K("LensCorrection"), K("ChromaticMove"),
    K("UnderWater"),  K("WaveDistort"), K("CenterLight"), K("TiltFog"),       K("Flash"),         K("TiltColor"),
    K("TiltGamma"),   K("TiltShift"),  K("Mandelbrot"),  K("Popart"),         K("Oelbild"),       K("Paintbrush"),
    K("ChalkPaint"),  K("Kirlian"),    K("Fire"),        K("Smoke"),          K("SoftKirlian"),   K("FluidKirlian"),
    K("GaussSmooth"), K("GaussAura"),  K("FotoMosaik"),  K("ThemeMosaik"),    K("LightPaint"),
};
// Stops the build when the list and the number drift apart. It also catches a lost comma, which
// would silently fuse two neighbouring literals into one entry. Change the number together with
// the list.
static_assert(sizeof(kUnsplittable) / sizeof(kUnsplittable[0]) == 41);

// The fixed part of the CPU decision. No full name in this list also has a slot in kFlagNames, so
// a flag set at run time does not change the answer for these kernels.
const char* const kForceCPU[] = {
    K("RAWGeometry"), K("CombinedPrePass"), K("HDRlinBlurHorVer"), K("HistogramEqualize"), K("AddGrain"),
    K("bwpoint"), K("automaticbwpoint"), K("Stars"), K("Reflection"), K("Moon"), K("GlasStruct"), K("C64"),
    K("Halftone"), K("Painting"), K("Oelbild"), K("Paintbrush"), K("ChalkPaint"), K("Bubble"), K("Cubify"),
    K("LightBorder"), K("FaultExposure"), K("StructureTone"), K("StructureDust"), K("StructureLight"),
    K("StructureGlow"), K("StructureSpot"), K("StructureFirework"), K("StructureDouble"), K("StructureFilmframe"),
    K("StructureProjection"), K("StructureVignette"), K("StructureCloth"), K("StructureLinen"), K("StructureCrack"),
    K("StructureStone"), K("StructurePaper"), K("StructureMetal"), K("StructureWave"), K("StructurePuzzle"),
    K("Flags"), K("Motiv"), K("HWMotiv"), K("BlackWhite"), K("LensFlare"), K("LensGlow"), K("Rain"),
    K("Hatching"), K("Snow"), K("AirBubbles"), K("SoapBubbles"), K("Regenbogen"), K("PolarLight"), K("Yeartime"),
    K("Polfilter"), K("WeighedBW"), K("WeighedRGB"), K("SoftContrast"), K("SoftDetail"), K("SoftContour"),
    K("SoftRGBContrast"), K("SoftBorderlight"), K("RemoveArtifacts"), K("DitherFS"), K("Polygonize"),
    K("percentbwpoint"), K("DeNoiseIterative"), K("Erode"), K("Dilate"), K("Doppler"), K("SoftRelief"),
    K("BokehBlur"), K("BokehLight"), K("ManualRGBpoint"), K("NeonLight"), K("OriginalBlend"), K("Kirlian"),
    K("Fire"), K("Smoke"), K("DynamicLuminance"), K("SoftKirlian"), K("FluidKirlian"), K("StyleIndianSummer"),
    K("StyleButtercream"), K("StyleHolga"), K("StyleOrton"), K("StyleLomo"), K("StyleDragan"), K("StyleLithPrint"),
    K("StyleInfrared"), K("StyleHighKey"), K("StyleLowKey"), K("StyleCross"), K("ColorFilter"), K("ColorExchange"),
    K("TiltGamma"), K("TiltFog"), K("BWcorrection"), K("Retinex"), K("Flash"), K("GaussSmooth"), K("GaussAura"),
    K("FotoMosaik"), K("ThemeMosaik"), K("ColorGradation"), K("LightPaint"), K("Daytime"), K("DeNoiseRecover"),
    K("DeNoiseGapfill"), K("GradientHDSharpen"), K("GradientSoften"), K("DeNoiseLumClassHD"), K("AdjustLuminance"),
    K("GradientSharpen"),
};

// The kernels' own flags: the speed-measured kernels, then the HDR weight kernels.
// DeNoiseLumIterHD has no slot of its own and reads DeNoiseLumHD's.
const char* const kFlagNames[] = {
    K("DeNoiseMedian"), K("ReExposePicture"), K("SyntheticExposePicture"), K("manualbwpoint"), K("BasicTools"),
    K("ColorTint"), K("Negative"), K("Greyscale"), K("ColorSolarize"), K("GammaColor"), K("ColorIntensity"),
    K("ColorTemperature"), K("ColorBalance"), K("Whitebalance"), K("GradationLagrange"), K("UnderWater"),
    K("DeNoiseAverage"), K("Sepia"), K("Posterize"), K("Sharpen"), K("LocalWhitebalance"), K("LightShadow"),
    K("ColorLightShadow"), K("HSL"), K("Vignette"), K("LensCorrection"), K("Airbag"), K("WaveDistort"),
    K("ColorPalette"), K("BleachBypass"), K("ColorSpaceConversion"), K("DeNoiseHD"), K("DeNoiseLumHD"),
    K("HDSharpen"), K("HDLumSharpen"),
    // HDR weight kernels
    K("HDRaverage"), K("FastHDRentropy"), K("FastHDRrgrbgb"), K("FastHDRdistance"), K("HDRlumentropy"),
    K("HDRlumrgb"), K("HDRlinear"), K("HDRloglinear"), K("HDRquadriclinear"), K("HDRsatlig"), K("FastHDRabsdist"),
    K("FastHDRrgbabsdist"), K("FastHDRmaxentropy"),
};
// Must be raised by hand when an entry is added above the HDR weight kernels. It splits the flag
// loops in MP_isKernelForceCPU: flags before it are read ahead of the per-pixel luminance rule and
// can be overruled by it, flags from it on are read afterwards.
constexpr int kOwnFlagCount = 35; // entries before the HDR weight kernels
// Runs parallel to kFlagNames by index and is sized from it, so both grow together. It is the only
// state in these tables that changes at run time; all slots start at 0 and
// MP_SetKernelForceCPUFlag writes them.
int g_ForceFlags[sizeof(kFlagNames) / sizeof(kFlagNames[0])] = {};
const char* const kLumIterHD = K("DeNoiseLumIterHD");
const char* const kLumHD = K("DeNoiseLumHD");

// Applies only while the luminance-per-pixel setting is above 0. LightShadow and GradationLagrange
// also own a flag, which this list overrules; SoftContrast, SoftDetail and AdjustLuminance are on
// the CPU in either case through kForceCPU.
const char* const kForceCPUPerPixelLuminance[] = {
    K("TMfattal"), K("TMgradlum"), K("TMconstgradlum"), K("TMmeanlog"), K("TMmeanexp"), K("TMlummeangrad"),
    K("TMmeanlin"), K("TMsigmoid"), K("TMmeandiff"), K("TMintense"), K("LocalContrast"), K("SoftContrast"),
    K("SoftDetail"), K("LightShadow"), K("GradationLagrange"), K("AdjustLuminance"), K("ImageBloom"),
};

// Applied last in MP_isKernelForceCPU, with no setting or flag that can undo it.
const char* const kForceCPUAlways[] = {
    K("HDRdetail"), K("HDRrgbdetail"), K("HDRfocusstackpyramidmse"), K("HDRfocusstackpyramidmce"),
};

// Retinex counts as a tone mapper in this test although it is not part of TONE_MAPPERS. It is left
// out of the per-pixel luminance list and has radius 0, unlike the other ten.
const char* const kToneMapping[] = {TONE_MAPPERS, K("Retinex")};
const char* const kOriginalBlend[] = {K("OriginalBlend"), K("DeNoiseRecover")};
const char* const kFocusStack[] = {
    K("HDRfocusstacklin"), K("HDRfocusstacklum"), K("HDRfocusstackrgb"), K("HDRfocusstackvar"),
    K("HDRfocusstackmse"), K("HDRfocusstackmce"), K("HDRfocusstackpyramidmse"), K("HDRfocusstackpyramidmce"),
};
// Eight of the ten tone mappers; TMsigmoid and TMintense are absent and keep the factor 1.
const char* const kLoopstep09[] = {
    K("TMmeandiff"), K("TMfattal"), K("TMgradlum"), K("TMconstgradlum"),
    K("TMmeanlog"), K("TMmeanexp"), K("TMlummeangrad"), K("TMmeanlin"),
};
const char* const kNoScale[] = {
    K("RAWGeometry"), K("DeNoiseAverage"), K("SubDeNoiseAverage"), K("DeNoiseMedian"), K("DeNoiseGapfill"),
    K("DeNoiseMinMax"), K("Rotate"), K("AddFrame"), K("Perspective"), K("Horizon"), K("Twirl"), K("Magnet"),
    K("Warp"), K("DirBlur"), K("DirSharpen"), K("GradientSharpen"), K("Airbag"), K("RadialBlur"),
};
// Same guard as for kUnsplittable: the number has to follow the list.
static_assert(sizeof(kNoScale) / sizeof(kNoScale[0]) == 18);

// ---------------------------------------------------------------- radius
enum RadiusKind {
    // Only this kind and RK_PSF read the group's value; the other kinds carry their factor in the
    // switch of MP_GetKernelRadius and leave value at 0. Each kind needs a case there, otherwise
    // the radius comes out as 0.
    RK_CONST,
    RK_P0_500,
    RK_P0_200,
    RK_P0_50,
    RK_P0_30,
    RK_P0_50_3,
    RK_PSF,   // trunc(psf * value)
    RK_P0,    // trunc(p0)
};

// Stores a pointer and a count because the lists differ in length, which lets one table hold them
// all. The lists are static arrays, so the pointers stay valid for the whole run.
struct RadiusGroup {
    RadiusKind kind;
    int value;
    const char* const* names;
    int count;
};

// Radius 0 has to be stated explicitly. A kernel left out of all groups gets the default of 500,
// not 0.
const char* const kRadius0[] = {
    K("RAWGeometry"), K("OriginalBlend"), K("SyntheticExposePicture"), K("ReExposePicture"), K("ColorIntensity"),
    K("ColorMix"), K("ColorTemperature"), K("Daytime"), K("Yeartime"), K("WeighedBW"), K("WeighedRGB"),
    K("ColorTint"), K("bwpoint"), K("manualbwpoint"), K("automaticbwpoint"), K("ManualRGBpoint"), K("LightShadow"),
    K("ColorLightShadow"), K("LightPaint"), K("GaussSmooth"), K("GaussAura"), K("BalanceChroma"), K("NeonLight"),
    K("BasicTools"), K("AddGrain"), K("HSL"), K("HueShift"), K("HueExpose"), K("Vignette"), K("CenterLight"),
    K("LensCorrection"), K("ChromaticMove"), K("TiltFog"), K("Flash"), K("TiltColor"), K("TiltGamma"),
    K("BWcorrection"), K("Retinex"), K("HistogramEqualize"), K("Whitebalance"), K("GradationLagrange"),
    K("AdjustLuminance"), K("ColorGradation"), K("DynamicLuminance"), K("BleachBypass"), K("Posterize"),
    K("ChalkPaint"), K("UnderWater"), K("ColorSolarize"), K("Greyscale"), K("ColorFilter"), K("Negative"),
    K("GammaColor"), K("SigmoidColor"), K("Sepia"), K("ColorBalance"), K("ColorExchange"), K("ColorPalette"),
    K("ColorSpectrum"), K("Mandelbrot"), K("C64"), K("Halftone"), K("Painting"), K("Bubble"), K("Airbag"),
    K("Rotate"), K("AddFrame"), K("Perspective"), K("Horizon"), K("Twirl"), K("Magnet"), K("WaveDistort"),
    K("Border"), K("ColorSpaceConversion"), K("SinCity"), K("InvSinCity"), K("Stars"), K("Reflection"), K("Moon"),
    K("GlasStruct"), K("Cubify"), K("LightBorder"), K("FaultExposure"), K("StructureTone"), K("StructureDust"),
    K("StructureLight"), K("StructureGlow"), K("StructureSpot"), K("StructureFirework"), K("StructureDouble"),
    K("StructureFilmframe"), K("StructureProjection"), K("StructureVignette"), K("StructureCloth"),
    K("StructureLinen"), K("StructureCrack"), K("StructureStone"), K("StructurePaper"), K("StructureMetal"),
    K("StructureWave"), K("StructurePuzzle"), K("Flags"), K("Motiv"), K("HWMotiv"), K("LensFlare"), K("LensGlow"),
    K("Rain"), K("Hatching"), K("Snow"), K("AirBubbles"), K("SoapBubbles"), K("Regenbogen"), K("PolarLight"),
    K("Popart"), K("Psycho"), K("SoftContrast"), K("SoftDetail"), K("SoftContour"), K("SoftRGBContrast"),
    K("SoftBorderlight"), K("RemoveArtifacts"), K("DitherFS"), K("percentbwpoint"), K("RedEyes"), K("FotoMosaik"),
    K("ThemeMosaik"), K("HDRaverage"), K("FastHDRentropy"), K("FastHDRmaxentropy"), K("FastHDRrgrbgb"),
    K("FastHDRdistance"), K("FastHDRabsdist"), K("FastHDRrgbabsdist"),
};
const char* const kRadius1[] = {K("DeNoiseMedian"), K("DeNoiseGapfill"), K("DeNoiseMinMax"), K("Sharpen"),
                                K("SubSharpen")};
const char* const kRadius2[] = {K("CombinedPrePass"), K("DeNoiseAverage"), K("SubDeNoiseAverage")};
const char* const kRadius10[] = {K("Erode"), K("Dilate"), K("Doppler")};
const char* const kRadius20[] = {K("GradientSharpen")};
const char* const kRadius80[] = {K("DeNoiseHD"), K("DeNoiseLumHD"), K("DeNoiseLumClassHD"), K("DeNoiseLumIterHD"),
                                 K("DeNoiseLumUHD"), K("HDSharpen"), K("HDLumSharpen"), K("UHDLumSharpen")};
const char* const kRadius256[] = {K("BokehBlur"), K("BokehLight")};
const char* const kRadiusP0x500[] = {
    K("Enhance"), K("ColorEnhance"), K("ArtworkEnhance"), K("Oilpaint"), TONE_MAPPERS, K("LocalWhitebalance"),
    K("Polfilter"), K("ChannelSmooth"), K("ImageSmooth"), K("VeilingGlare"), K("LocalContrast"), K("LocalContour"),
    K("ColorContrast"), K("ColorClouds"), K("DeNoiseBanding"), K("ColorSmooth"), K("SkySmooth"), K("ImageBloom"),
    K("Focus"), K("TiltShift"), K("Warp"), K("BlackWhite"),
};
const char* const kRadiusP0x200[] = {K("RadialBlur")};
const char* const kRadiusP0x50[] = {
    K("DeNoiseVariance"), K("DeNoiseIterative"), K("ComicPaint"), K("DeNoiseFlatten"), K("DeNoiseRecover"),
    K("LightTuner"), K("WaxPaint"), K("GradientHDSharpen"), K("GradientSoften"), K("SoftRelief"), K("Oelbild"),
    K("Plastics"), K("Polygonize"), K("HDRlinear"), K("HDRlumrgb"), K("HDRloglinear"), K("HDRquadriclinear"),
    K("HDRsatlig"), K("HDRlumentropy"), K("HDRdetail"), K("HDRrgbdetail"), K("HDRfocusstacklin"),
    K("HDRfocusstacklum"), K("HDRfocusstackrgb"), K("HDRfocusstackvar"), K("HDRfocusstackmse"),
    K("HDRfocusstackmce"), K("HDRfocusstackpyramidmse"), K("HDRfocusstackpyramidmce"),
};
const char* const kRadiusP0x30[] = {K("ChromaticAberration")};
const char* const kRadiusP0x50by3[] = {K("DeNoiseColor")};
const char* const kRadiusPsf500[] = {K("DirBlur"), K("DirSharpen"), K("StyleIndianSummer"), K("StyleDragan"),
                                     K("StyleLithPrint"), K("StyleInfrared"), K("StyleHighKey"), K("StyleLowKey"),
                                     K("StyleCross")};
const char* const kRadiusPsf100[] = {K("StyleOrton"), K("StyleLomo")};
const char* const kRadiusPsf80[] = {K("StyleHolga")};
const char* const kRadiusPsf50[] = {K("StyleButtercream"), K("AddReflector")};
const char* const kRadiusPsf25[] = {K("PencilPaint"), K("ColorPencilPaint"), K("Kirlian"), K("Fire"), K("Smoke"),
                                    K("SoftKirlian"), K("FluidKirlian")};
const char* const kRadiusPsf5[] = {K("Paintbrush")};
// The one group whose radius is taken from the parameter without the preview factor, so p0 is
// already in pixels: 7.9 gives 7.
const char* const kRadiusP0[] = {K("HDRlinBlurHorVer")};

// Names the list once and derives both pointer and count from it, so the two cannot disagree. The
// argument must be the array itself, not a pointer to it.
#define GROUP(kind, value, list) {kind, value, list, count(list)}
// The order of the groups matters only for a shortened name that matches in several of them, since
// the last matching entry sets the radius.
const RadiusGroup kRadiusGroups[] = {
    GROUP(RK_CONST, 0, kRadius0),          GROUP(RK_CONST, 1, kRadius1),        GROUP(RK_CONST, 2, kRadius2),
    GROUP(RK_CONST, 10, kRadius10),        GROUP(RK_CONST, 20, kRadius20),      GROUP(RK_CONST, 80, kRadius80),
    GROUP(RK_CONST, 256, kRadius256),      GROUP(RK_P0_500, 0, kRadiusP0x500),  GROUP(RK_P0_200, 0, kRadiusP0x200),
    GROUP(RK_P0_50, 0, kRadiusP0x50),      GROUP(RK_P0_30, 0, kRadiusP0x30),    GROUP(RK_P0_50_3, 0, kRadiusP0x50by3),
    GROUP(RK_PSF, 500, kRadiusPsf500),     GROUP(RK_PSF, 100, kRadiusPsf100),   GROUP(RK_PSF, 80, kRadiusPsf80),
    GROUP(RK_PSF, 50, kRadiusPsf50),       GROUP(RK_PSF, 25, kRadiusPsf25),     GROUP(RK_PSF, 5, kRadiusPsf5),
    GROUP(RK_P0, 0, kRadiusP0),
};

// ---------------------------------------------------------------- rows
struct RowGroup {
    // The value rowOf() returns for the names in this group. It is stored rather than taken from
    // the position in the table, so gaps in the numbering are allowed.
    int row;
    const char* const* names;
    int count;
};
#define ROWS(row, list) {row, list, count(list)}

const char* const kSpline0[] = {K("ColorGradation"), K("GradationLagrange"), K("Sepia")};
const char* const kSpline1[] = {K("ColorIntensity"), K("ColorTemperature"), K("ColorTint"), K("Daytime"),
                                K("DeNoiseAverage"), K("DeNoiseMedian"), K("DeNoiseMinMax"), K("OriginalBlend"),
                                K("Sharpen")};
const char* const kSpline2[] = {
    K("BalanceChroma"), K("BleachBypass"), K("ColorClouds"), K("ColorContrast"), K("ColorPencilPaint"),
    K("DeNoiseBanding"), K("DeNoiseColor"), K("DeNoiseFlatten"), K("DeNoiseHD"), K("DeNoiseLumClassHD"),
    K("DeNoiseLumHD"), K("DeNoiseLumUHD"), K("DeNoiseRecover"), K("DeNoiseVariance"), K("Dilate"), K("DirBlur"),
    K("DirSharpen"), K("Doppler"), K("Erode"), K("HDLumSharpen"), K("HDSharpen"), K("ImageSmooth"),
    K("LocalContour"), K("LocalContrast"), K("PencilPaint"), K("SoftBorderlight"), K("SoftContour"),
    K("SoftContrast"), K("SoftDetail"), K("SoftRGBContrast"), K("UHDLumSharpen"), K("VeilingGlare"),
};
const char* const kSpline3[] = {K("BasicTools"), K("DeNoiseGapfill"), K("DeNoiseIterative"), K("DeNoiseLumIterHD"),
                                K("Enhance"), K("HSL"), K("ImageBloom"), K("Psycho"), K("Warp")};
const char* const kSpline4[] = {K("GradientHDSharpen"), K("GradientSoften")};
const char* const kSpline5[] = {TONE_MAPPERS, K("Retinex"), K("StructureDouble"), K("StructureLight"),
                                K("WaveDistort")};
const char* const kSpline7[] = {K("FaultExposure"), K("LightBorder"), K("StructureGlow"), K("StructureTone")};
// No kernel has row 6, so the possible answers are 0 to 5, 7, and -1 for a name in none of the
// lists.
const RowGroup kSplineRows[] = {ROWS(0, kSpline0), ROWS(1, kSpline1), ROWS(2, kSpline2), ROWS(3, kSpline3),
                                ROWS(4, kSpline4), ROWS(5, kSpline5), ROWS(7, kSpline7)};

const char* const kGeo1[] = {K("automaticbwpoint"), K("Negative")};
const char* const kGeo2[] = {K("C64"), K("ColorSolarize"), K("DitherFS"), K("GaussSmooth"), K("GradationLagrange"),
                             K("HistogramEqualize"), K("Oilpaint"), K("Posterize"), K("RedEyes"), K("UnderWater"),
                             K("WeighedBW"), K("Whitebalance"), K("Yeartime"), K("3dshowz")};
const char* const kGeo3[] = {
    K("AddFrame"), K("AddReflector"), K("ArtworkEnhance"), K("ChromaticAberration"), K("ColorIntensity"),
    K("ColorLightShadow"), K("ColorMix"), K("ColorTemperature"), K("ColorTint"), K("Daytime"), K("DeNoiseAverage"),
    K("DeNoiseMedian"), K("DeNoiseMinMax"), K("DynamicLuminance"), K("Flags"), K("GradientSharpen"), K("HWMotiv"),
    K("InvSinCity"), K("LensCorrection"), K("LocalWhitebalance"), K("manualbwpoint"), K("Motiv"),
    K("OriginalBlend"), K("Painting"), K("RadialBlur"), K("Sepia"), K("Sharpen"), K("SinCity"),
    K("StructureFilmframe"), K("3dsmooth"), K("3dstereo"),
};
const char* const kGeo4[] = {
    K("AddGrain"), K("Airbag"), K("BalanceChroma"), K("BlackWhite"), K("BleachBypass"), K("Border"), K("Bubble"),
    K("ColorBalance"), K("ColorClouds"), K("ColorContrast"), K("ColorExchange"), K("ColorFilter"),
    K("ColorGradation"), K("ColorPencilPaint"), K("ColorSmooth"), K("DeNoiseBanding"), K("DeNoiseColor"),
    K("DeNoiseFlatten"), K("DeNoiseHD"), K("DeNoiseLumClassHD"), K("DeNoiseLumHD"), K("DeNoiseLumUHD"),
    K("DeNoiseRecover"), K("DeNoiseVariance"), K("Dilate"), K("DirBlur"), K("DirSharpen"), K("Doppler"), K("Erode"),
    K("FluidKirlian"), K("Focus"), K("FotoMosaik"), K("GammaColor"), K("GaussAura"), K("GlasStruct"), K("Halftone"),
    K("HDLumSharpen"), K("HDSharpen"), K("Horizon"), K("ImageSmooth"), K("LightPaint"), K("LightTuner"),
    K("LocalContour"), K("LocalContrast"), K("Oelbild"), K("PencilPaint"), K("percentbwpoint"), K("Plastics"),
    K("Polfilter"), K("RemoveArtifacts"), K("SkySmooth"), K("Snow"), K("SoftBorderlight"), K("SoftContour"),
    K("SoftContrast"), K("SoftDetail"), K("SoftKirlian"), K("SoftRGBContrast"), K("StyleInfrared"), K("StyleOrton"),
    K("ThemeMosaik"), K("TiltGamma"), K("UHDLumSharpen"), K("VeilingGlare"), K("WaxPaint"), K("WeighedRGB"),
    K("3ddepthfog"), K("3dfocallength"),
};
const char* const kGeo5[] = {
    K("BasicTools"), K("CenterLight"), K("ChannelSmooth"), K("ColorEnhance"), K("Cubify"), K("DeNoiseGapfill"),
    K("DeNoiseIterative"), K("DeNoiseLumIterHD"), K("Enhance"), K("Hatching"), K("HSL"), K("ImageBloom"),
    K("LightShadow"), K("Magnet"), K("NeonLight"), K("Perspective"), K("Psycho"), K("Rain"), K("Reflection"),
    K("Rotate"), K("StructureCloth"), K("StructureCrack"), K("StructureLinen"), K("StructurePaper"),
    K("StructureProjection"), K("StructurePuzzle"), K("StructureVignette"), K("StructureWave"),
    K("StyleButtercream"), K("StyleDragan"), K("StyleHolga"), K("StyleLithPrint"), K("StyleLomo"), K("StyleLowKey"),
    K("TiltColor"), K("TiltShift"), K("Twirl"), K("Warp"),
};
const char* const kGeo6[] = {
    K("AirBubbles"), K("BokehBlur"), K("BokehLight"), K("ChromaticMove"), K("ComicPaint"), K("GradientHDSharpen"),
    K("GradientSoften"), K("Mandelbrot"), K("Popart"), K("SoapBubbles"), K("Stars"), K("StructureMetal"),
    K("StructureStone"), K("StyleHighKey"), K("StyleIndianSummer"), K("TiltFog"), K("Vignette"), K("3dlight"),
    K("3dsnowcover"),
};
const char* const kGeo7[] = {
    K("ChalkPaint"), K("Greyscale"), K("HueExpose"), K("HueShift"), K("ManualRGBpoint"), K("Moon"), K("PolarLight"),
    K("Regenbogen"), K("Retinex"), K("SigmoidColor"), K("SoftRelief"), K("StructureDouble"), K("StructureDust"),
    K("StructureLight"), K("StyleCross"), TONE_MAPPERS, K("WaveDistort"), K("3dstructure"),
};
const char* const kGeo8[] = {K("LensFlare"), K("LensGlow"), K("Paintbrush"), K("StructureSpot")};
const char* const kGeo9[] = {
    K("AdjustLuminance"), K("BWcorrection"), K("ColorPalette"), K("ColorSpectrum"), K("FaultExposure"), K("Fire"),
    K("Flash"), K("Kirlian"), K("LightBorder"), K("Polygonize"), K("Smoke"), K("StructureFirework"),
    K("StructureGlow"), K("StructureTone"), K("3ddof"), K("3draytrace"), K("3drotation"),
};
// Independent of the spline table: Sepia has spline row 0 and geometry row 3. A kernel that has
// both must be entered in both tables.
const RowGroup kGeometryRows[] = {ROWS(1, kGeo1), ROWS(2, kGeo2), ROWS(3, kGeo3), ROWS(4, kGeo4), ROWS(5, kGeo5),
                                  ROWS(6, kGeo6), ROWS(7, kGeo7), ROWS(8, kGeo8), ROWS(9, kGeo9)};

// Scans all groups without stopping, so the last match decides, and returns -1 when nothing
// matches. With the spline table, "MP_calcPixelDeNoise" matches in rows 1, 2 and 3 and yields 3.
// Returning at the first match would change the answer for such shortened names.
int rowOf(const Given& g, const RowGroup* groups, int groupCount)
{
    int row = -1;
    for (int i = 0; i < groupCount; ++i)
        for (int k = 0; k < groups[i].count; ++k)
            if (g.matches(groups[i].names[k]))
                row = groups[i].row;
    return row;
}

// DeNoiseLumClassHD is in neither pack list, although it shares the radius of 80 with these
// kernels, so its pack size is 0.
const char* const kHDPack[] = {K("DeNoiseHD"), K("DeNoiseLumHD"), K("DeNoiseLumIterHD"), K("HDSharpen"),
                               K("HDLumSharpen")};
const char* const kUHDPack[] = {K("DeNoiseLumUHD"), K("UHDLumSharpen")};

// Compares whole names, unlike the prefix matching used for the other questions, so that a
// shortened name cannot address somebody else's flag. Returns -1 for null and for a name without a
// slot; callers must test for that before indexing.
int flagIndex(const char* name)
{
    if (!name)
        return -1;
    // Redirects the lookup to the shared slot. This is why a reader gets DeNoiseLumHD's flag, and
    // why the setter has to turn this name away before calling here.
    if (std::strcmp(name, kLumIterHD) == 0)
        name = kLumHD;
    for (int i = 0; i < count(kFlagNames); ++i)
        if (std::strcmp(kFlagNames[i], name) == 0)
            return i;
    return -1;
}

} // namespace

// ---------------------------------------------------------------- run decisions
int MP_isKernelEffective(const char* name, const MP_Params* params)
{
    const Given g(name);
    int effective = 1;
    // Without parameters there is nothing to judge, so the kernel is taken as effective.
    if (!params)
        return effective;
    // The loop runs to the end and later matches overwrite earlier ones. For "MP_calcPixelSoft"
    // the entries SoftContrast, SoftDetail and SoftRGBContrast all match, and the last of them
    // gives the answer. A name without an entry keeps 1.
    for (const EffectEntry& e : kEffect)
        if (g.matches(e.name))
            effective = neutral(e.rule, *params) ? 0 : 1;
    return effective;
}

int MP_isKernelUnsplittable(const char* name) { return anyMatch(Given(name), kUnsplittable) ? 1 : 0; }

// Builds the answer in layers, each able to replace the one before: fixed list, own flags,
// per-pixel luminance, HDR weight flags, and last the kernels that are on the CPU unconditionally.
// The order of the steps is the precedence, so moving one changes results. A flag is returned as
// stored, so the answer is not limited to 0 and 1.
int MP_isKernelForceCPU(const char* name)
{
    const Given g(name);
    int answer = anyMatch(g, kForceCPU) ? 1 : 0;
    // Assigns rather than combines, so a flag of 0 also replaces a 1 from the fixed list. That can
    // only happen for a shortened name that matches in both lists.
    for (int i = 0; i < kOwnFlagCount; ++i)
        if (g.matches(kFlagNames[i]))
            answer = g_ForceFlags[i];
    // The index needs no check because kLumHD is itself an entry of kFlagNames.
    if (g.matches(kLumIterHD))
        answer = g_ForceFlags[flagIndex(kLumHD)];
    // Overrules the flags read so far: LightShadow with flag 0 still answers 1 while the setting
    // is above 0. The setting is queried on each call, so a change takes effect with the next
    // question.
    if (MP_UI_GetLuminancePerPixel() > 0 && anyMatch(g, kForceCPUPerPixelLuminance))
        answer = 1;
    // None of the HDR weight kernels is in the per-pixel luminance list, so for a full name the
    // flag alone decides here.
    for (int i = kOwnFlagCount; i < count(kFlagNames); ++i)
        if (g.matches(kFlagNames[i]))
            answer = g_ForceFlags[i];
    if (anyMatch(g, kForceCPUAlways))
        answer = 1;
    return answer;
}

// Needs the full kernel name. Returns false and changes nothing for null, for an unknown name and
// for a kernel without a slot of its own. The flag is stored as given, without reducing it to 0 or
// 1.
bool MP_SetKernelForceCPUFlag(const char* name, int flag)
{
    // Has to come before flagIndex(), which would map this name to DeNoiseLumHD and let the call
    // overwrite the flag of another kernel.
    if (name && std::strcmp(name, kLumIterHD) == 0)
        return false;
    const int i = flagIndex(name);
    if (i < 0)
        return false;
    g_ForceFlags[i] = flag;
    return true;
}

// For DeNoiseLumIterHD this reads the flag of DeNoiseLumHD. A result of 0 can mean a cleared flag
// or an unknown name; the return value of the setter tells the two apart, except for
// DeNoiseLumIterHD, which can be read but not set.
int MP_GetKernelForceCPUFlag(const char* name)
{
    const int i = flagIndex(name);
    return i < 0 ? 0 : g_ForceFlags[i];
}

int MP_isToneMappingKernel(const char* name) { return anyMatch(Given(name), kToneMapping) ? 1 : 0; }
int MP_isOriginalBlendKernel(const char* name) { return anyMatch(Given(name), kOriginalBlend) ? 1 : 0; }
int MP_isFocusStackKernel(const char* name) { return anyMatch(Given(name), kFocusStack) ? 1 : 0; }
// The answer runs opposite to the three tests above: 0 for a kernel in kNoScale and 1 for all
// others. Callers must read it that way round.
int MP_isKernelNoScale(const char* name) { return anyMatch(Given(name), kNoScale) ? 0 : 1; }
float MP_GetKernelLoopstepFactor(const char* name) { return anyMatch(Given(name), kLoopstep09) ? 0.9f : 1.0f; }

// ---------------------------------------------------------------- run sizes
int MP_GetKernelRadius(const char* name, const MP_Params* params)
{
    const Given g(name);
    // Single precision like the record's fields, each product left to right: the row
    // value 0.02 gives the 10 pixels its slider shows, where a double product gives 9.
    const float p0 = params ? params->p[0][0] : 0.0f;
    // With null parameters both factors are 0, so the scaled kinds give radius 0, while constant
    // groups and the default are unaffected.
    const float psf = params ? params->previewscalingfactor : 0.0f;
    // Default for a kernel in no group. It is a plain pixel count that the preview factor does not
    // reduce.
    int radius = 500;
    for (const RadiusGroup& group : kRadiusGroups) {
        for (int k = 0; k < group.count; ++k) {
            if (!g.matches(group.names[k]))
                continue;
            float r = 0.0f;
            switch (group.kind) {
            case RK_CONST: r = static_cast<float>(group.value); break;
            // With p0 0.02 and a preview factor of 0.5 this gives 10 and then 5 pixels. The kinds
            // below differ only in the factor.
            case RK_P0_500: r = p0 * 500.0f * psf; break;
            case RK_P0_200: r = p0 * 200.0f * psf; break;
            case RK_P0_50: r = p0 * 50.0f * psf; break;
            case RK_P0_30: r = p0 * 30.0f * psf; break;
            // Multiplies before dividing: p0 0.5 at full scale gives 25, then 8.33, and so radius
            // 8.
            case RK_P0_50_3: r = p0 * 50.0f / 3.0f * psf; break;
            // Depends on the preview factor alone: a value of 25 at factor 0.25 gives 6.25 and so
            // radius 6.
            case RK_PSF: r = psf * static_cast<float>(group.value); break;
            case RK_P0: r = p0; break;
            }
            // Parameter values from files are clamped before they get here; a NaN or
            // an absurd value must still not reach the integer conversion.
            if (!(r > -1e9f && r < 1e9f))
                r = 0.0f;
            // The conversion cuts towards zero, and the limits of 1e9 fit in an int. The loops
            // continue after a match, so a later matching entry replaces this radius.
            radius = static_cast<int>(r);
        }
    }
    return radius;
}

int MP_GetKernelSplineRow(const char* name)
{
    return rowOf(Given(name), kSplineRows, static_cast<int>(sizeof(kSplineRows) / sizeof(kSplineRows[0])));
}

int MP_GetKernelGeometryRow(const char* name)
{
    return rowOf(Given(name), kGeometryRows, static_cast<int>(sizeof(kGeometryRows) / sizeof(kGeometryRows[0])));
}

// Returns 0 for a kernel that does not work in packs, 2 for the UHD kernels whatever their
// parameters, and for the HD kernels a size between 64 and 4 that shrinks as row 1 grows.
int MP_calcHDPackSize(const char* name, const MP_Params* params)
{
    const Given g(name);
    int size = 0;
    if (anyMatch(g, kHDPack)) {
        // The added 0.1 keeps a product just below a whole number from being cut to the step
        // beneath: 0.2222 gives 1.9998, then 2.0998 and step 2, where without it the step would be
        // 1.
        double v = params ? 9.0 * params->p[1][0] + 0.1 : 0.0;
        // Written as a negated range test because a NaN fails both comparisons and so ends up at 0
        // too. Converting a NaN or an out-of-range value to int would be undefined.
        if (!(v > -1e9 && v < 1e9))
            v = 0.0;
        const int a = static_cast<int>(v);
        // Two steps share each size: up to 1 gives 64, 2 and 3 give 32, 4 and 5 give 16, 6 and 7
        // give 8, the rest 4. A parameter of 0.5 gives 4.6, step 4 and size 16; a parameter of 1
        // gives step 9 and size 4. Negative values land on 64.
        size = a <= 1 ? 64 : a <= 3 ? 32 : a <= 5 ? 16 : a <= 7 ? 8 : 4;
    }
    // Comes second, so a shortened name that matches in both pack lists gets 2.
    if (anyMatch(g, kUHDPack))
        size = 2;
    return size;
}

// Lists the names of all the tables and returns how many there are, even when fewer fit into out.
// A caller can pass null to learn the size and call again with a large enough array. A kernel in
// several lists appears once for each of them. The pointers refer to string literals and must not
// be freed.
int MP_KernelMetadataNames(const char** out, int capacity)
{
    int n = 0;
    auto add = [&](const char* const* list, int c) {
        for (int i = 0; i < c; ++i) {
            // The counter advances whether or not the name is stored, which keeps the returned
            // total independent of capacity. A capacity of zero or less stores nothing.
            if (n < capacity && out)
                out[n] = list[i];
            ++n;
        }
    };
    // Repeats the steps of add() because the names here sit inside structs, not in a plain array
    // of pointers.
    for (const EffectEntry& e : kEffect) {
        if (n < capacity && out)
            out[n] = e.name;
        ++n;
    }
    // Each list is named by hand from here on, so a new one is reported only after a line for it
    // is added. The radius and row tables are walked by group and pick up new groups by
    // themselves.
    add(kUnsplittable, count(kUnsplittable));
    add(kForceCPU, count(kForceCPU));
    add(kFlagNames, count(kFlagNames));
    add(kForceCPUPerPixelLuminance, count(kForceCPUPerPixelLuminance));
    add(kForceCPUAlways, count(kForceCPUAlways));
    add(kToneMapping, count(kToneMapping));
    add(kOriginalBlend, count(kOriginalBlend));
    add(kFocusStack, count(kFocusStack));
    add(kLoopstep09, count(kLoopstep09));
    add(kNoScale, count(kNoScale));
    for (const RadiusGroup& grp : kRadiusGroups)
        add(grp.names, grp.count);
    for (const RowGroup& grp : kSplineRows)
        add(grp.names, grp.count);
    for (const RowGroup& grp : kGeometryRows)
        add(grp.names, grp.count);
    add(kHDPack, count(kHDPack));
    add(kUHDPack, count(kUHDPack));
    return n;
}
