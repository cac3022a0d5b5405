// The processor dispatcher: runs an operator front by its kernel name.
//
// The table holds every kernel name of the system in a fixed order. The fronts
// live in the operator library, which installs them at start-up
// (MP_RegisterOperators); an entry without an installed front selects the
// placeholder front, which leaves the destination untouched and says so.

#include "engine/core/mp_kernels.h"
#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"

#include <cstdio>
#include <cstring>

namespace {

// A row's position in kEntries is its identity: the lookups below turn a name into that index, and
// g_Fronts holds the matching front at the same index. The names are string literals, so pointers
// to them stay valid for the whole run of the program and can be handed out without copying.
struct KernelEntry {
    const char* name;
    int family; // subsystem whose operators own the front (3, 10..14)
};

// clang-format off
const KernelEntry kEntries[] = {
    {"MP_calcPixelCombinedPrePass", 10},
    {"MP_calcPixelRAWGeometry", 10},
    {"MP_calcPixelEnhance", 10},
    {"MP_calcPixelColorEnhance", 10},
    {"MP_calcPixelArtworkEnhance", 10},
    {"MP_calcPixelOilpaint", 10},
    {"MP_calcPixelTMmeandiff", 3},
    {"MP_calcPixelTMmeanlog", 3},
    {"MP_calcPixelTMmeanlin", 3},
    {"MP_calcPixelTMmeanexp", 3},
    {"MP_calcPixelTMfattal", 3},
    {"MP_calcPixelTMgradlum", 3},
    {"MP_calcPixelTMconstgradlum", 3},
    {"MP_calcPixelTMsigmoid", 3},
    {"MP_calcPixelTMlummeangrad", 3},
    {"MP_calcPixelTMintense", 3},
    {"MP_calcPixelDeNoiseAverage", 11},
    {"MP_calcPixelSubDeNoiseAverage", 11},
    {"MP_calcPixelDeNoiseMedian", 11},
    {"MP_calcPixelDeNoiseGapfill", 11},
    {"MP_calcPixelDeNoiseVariance", 11},
    {"MP_calcPixelDeNoiseMinMax", 11},
    {"MP_calcPixelDeNoiseIterative", 11},
    {"MP_calcPixelDeNoiseHD", 11},
    {"MP_calcPixelDeNoiseLumHD", 11},
    {"MP_calcPixelDeNoiseLumClassHD", 11},
    {"MP_calcPixelDeNoiseLumIterHD", 11},
    {"MP_calcPixelDeNoiseLumUHD", 11},
    {"MP_calcPixelOriginalBlend", 10},
    {"MP_calcPixelSyntheticExposePicture", 10},
    {"MP_calcPixelReExposePicture", 10},
    {"MP_calcPixelLocalWhitebalance", 10},
    {"MP_calcPixelColorIntensity", 10},
    {"MP_calcPixelColorMix", 10},
    {"MP_calcPixelColorTemperature", 10},
    {"MP_calcPixelDaytime", 10},
    {"MP_calcPixelYeartime", 13},
    {"MP_calcPixelPolfilter", 13},
    {"MP_calcPixelWeighedBW", 13},
    {"MP_calcPixelWeighedRGB", 10},
    {"MP_calcPixelColorTint", 10},
    {"MP_calcPixelbwpoint", 10},
    {"MP_calcPixelmanualbwpoint", 10},
    {"MP_calcPixelautomaticbwpoint", 10},
    {"MP_calcPixelManualRGBpoint", 10},
    {"MP_calcPixelLightShadow", 10},
    {"MP_calcPixelColorLightShadow", 10},
    {"MP_calcPixelChromaticAberration", 10},
    {"MP_calcPixelLightPaint", 13},
    {"MP_calcPixelComicPaint", 13},
    {"MP_calcPixelPencilPaint", 13},
    {"MP_calcPixelColorPencilPaint", 13},
    {"MP_calcPixelChannelSmooth", 12},
    {"MP_calcPixelImageSmooth", 12},
    {"MP_calcPixelGaussSmooth", 12},
    {"MP_calcPixelGaussAura", 12},
    {"MP_calcPixelVeilingGlare", 12},
    {"MP_calcPixelLocalContrast", 12},
    {"MP_calcPixelLocalContour", 12},
    {"MP_calcPixelColorContrast", 12},
    {"MP_calcPixelColorClouds", 11},
    {"MP_calcPixelBalanceChroma", 12},
    {"MP_calcPixelDeNoiseBanding", 11},
    {"MP_calcPixelDeNoiseColor", 11},
    {"MP_calcPixelDeNoiseFlatten", 11},
    {"MP_calcPixelDeNoiseRecover", 11},
    {"MP_calcPixelColorSmooth", 12},
    {"MP_calcPixelSkySmooth", 12},
    {"MP_calcPixelImageBloom", 12},
    {"MP_calcPixelNeonLight", 12},
    {"MP_calcPixelSharpen", 11},
    {"MP_calcPixelHDSharpen", 11},
    {"MP_calcPixelHDLumSharpen", 11},
    {"MP_calcPixelUHDLumSharpen", 11},
    {"MP_calcPixelSubSharpen", 11},
    {"MP_calcPixelBasicTools", 10},
    {"MP_calcPixelAddGrain", 10},
    {"MP_calcPixelHSL", 10},
    {"MP_calcPixelHueShift", 10},
    {"MP_calcPixelHueExpose", 10},
    {"MP_calcPixelVignette", 12},
    {"MP_calcPixelCenterLight", 12},
    {"MP_calcPixelLensCorrection", 12},
    {"MP_calcPixelChromaticMove", 12},
    {"MP_calcPixelFocus", 12},
    {"MP_calcPixelBokehBlur", 12},
    {"MP_calcPixelBokehLight", 12},
    {"MP_calcPixelTiltShift", 12},
    {"MP_calcPixelTiltFog", 12},
    {"MP_calcPixelFlash", 12},
    {"MP_calcPixelTiltColor", 12},
    {"MP_calcPixelTiltGamma", 12},
    {"MP_calcPixelBWcorrection", 13},
    {"MP_calcPixelRetinex", 10},
    {"MP_calcPixelHistogramEqualize", 13},
    {"MP_calcPixelWhitebalance", 10},
    {"MP_calcPixelGradationLagrange", 10},
    {"MP_calcPixelAdjustLuminance", 10},
    {"MP_calcPixelColorGradation", 10},
    {"MP_calcPixelDynamicLuminance", 13},
    {"MP_calcPixelBleachBypass", 10},
    {"MP_calcPixelPosterize", 10},
    {"MP_calcPixelLightTuner", 10},
    {"MP_calcPixelWaxPaint", 10},
    {"MP_calcPixelGradientHDSharpen", 11},
    {"MP_calcPixelGradientSoften", 11},
    {"MP_calcPixelKirlian", 13},
    {"MP_calcPixelFire", 13},
    {"MP_calcPixelSmoke", 13},
    {"MP_calcPixelSoftKirlian", 13},
    {"MP_calcPixelFluidKirlian", 13},
    {"MP_calcPixelSoftRelief", 10},
    {"MP_calcPixelOelbild", 13},
    {"MP_calcPixelPaintbrush", 13},
    {"MP_calcPixelChalkPaint", 13},
    {"MP_calcPixelPlastics", 10},
    {"MP_calcPixelAddReflector", 10},
    {"MP_calcPixelUnderWater", 10},
    {"MP_calcPixelColorSolarize", 10},
    {"MP_calcPixelGreyscale", 10},
    {"MP_calcPixelColorFilter", 10},
    {"MP_calcPixelNegative", 10},
    {"MP_calcPixelGammaColor", 10},
    {"MP_calcPixelSigmoidColor", 10},
    {"MP_calcPixelSepia", 10},
    {"MP_calcPixelColorBalance", 10},
    {"MP_calcPixelColorExchange", 10},
    {"MP_calcPixelColorPalette", 10},
    {"MP_calcPixelColorSpectrum", 10},
    {"MP_calcPixelMandelbrot", 10},
    {"MP_calcPixelC64", 13},
    {"MP_calcPixelHalftone", 13},
    {"MP_calcPixelPainting", 13},
    {"MP_calcPixelBubble", 13},
    {"MP_calcPixelAirbag", 12},
    {"MP_calcPixelRotate", 12},
    {"MP_calcPixelAddFrame", 12},
    {"MP_calcPixelPerspective", 12},
    {"MP_calcPixelHorizon", 12},
    {"MP_calcPixelTwirl", 12},
    {"MP_calcPixelMagnet", 12},
    {"MP_calcPixelWarp", 12},
    {"MP_calcPixelDirBlur", 12},
    {"MP_calcPixelDirSharpen", 12},
    {"MP_calcPixelGradientSharpen", 12},
    {"MP_calcPixelRadialBlur", 12},
    {"MP_calcPixelWaveDistort", 12},
    {"MP_calcPixelBorder", 12},
    {"MP_calcPixelColorSpaceConversion", 10},
    {"MP_calcPixelSinCity", 13},
    {"MP_calcPixelInvSinCity", 13},
    {"MP_calcPixelStars", 13},
    {"MP_calcPixelReflection", 13},
    {"MP_calcPixelMoon", 14},
    {"MP_calcPixelGlasStruct", 14},
    {"MP_calcPixelCubify", 14},
    {"MP_calcPixelLightBorder", 14},
    {"MP_calcPixelFaultExposure", 14},
    {"MP_calcPixelStructureTone", 14},
    {"MP_calcPixelStructureDust", 14},
    {"MP_calcPixelStructureLight", 14},
    {"MP_calcPixelStructureGlow", 14},
    {"MP_calcPixelStructureSpot", 14},
    {"MP_calcPixelStructureFirework", 14},
    {"MP_calcPixelStructureDouble", 14},
    {"MP_calcPixelStructureFilmframe", 14},
    {"MP_calcPixelStructureProjection", 14},
    {"MP_calcPixelStructureVignette", 14},
    {"MP_calcPixelStructureCloth", 14},
    {"MP_calcPixelStructureLinen", 14},
    {"MP_calcPixelStructureCrack", 14},
    {"MP_calcPixelStructureStone", 14},
    {"MP_calcPixelStructurePaper", 14},
    {"MP_calcPixelStructureMetal", 14},
    {"MP_calcPixelStructureWave", 14},
    {"MP_calcPixelStructurePuzzle", 14},
    {"MP_calcPixelFlags", 14},
    {"MP_calcPixelMotiv", 14},
    {"MP_calcPixelHWMotiv", 14},
    {"MP_calcPixelBlackWhite", 14},
    {"MP_calcPixelLensFlare", 14},
    {"MP_calcPixelLensGlow", 14},
    {"MP_calcPixelRain", 13},
    {"MP_calcPixelHatching", 13},
    {"MP_calcPixelSnow", 13},
    {"MP_calcPixelAirBubbles", 13},
    {"MP_calcPixelSoapBubbles", 14},
    {"MP_calcPixelRegenbogen", 14},
    {"MP_calcPixelPolarLight", 14},
    {"MP_calcPixelPopart", 13},
    {"MP_calcPixelPsycho", 13},
    {"MP_calcPixelSoftContrast", 12},
    {"MP_calcPixelSoftDetail", 12},
    {"MP_calcPixelSoftContour", 12},
    {"MP_calcPixelSoftRGBContrast", 12},
    {"MP_calcPixelSoftBorderlight", 12},
    {"MP_calcPixelRemoveArtifacts", 11},
    {"MP_calcPixelDitherFS", 11},
    {"MP_calcPixelPolygonize", 13},
    {"MP_calcPixelpercentbwpoint", 10},
    {"MP_calcPixelErode", 11},
    {"MP_calcPixelDilate", 11},
    {"MP_calcPixelDoppler", 11},
    {"MP_calcPixelRedEyes", 10},
    {"MP_calcPixelStyleIndianSummer", 13},
    {"MP_calcPixelStyleButtercream", 13},
    {"MP_calcPixelStyleHolga", 13},
    {"MP_calcPixelStyleOrton", 13},
    {"MP_calcPixelStyleLomo", 13},
    {"MP_calcPixelStyleDragan", 13},
    {"MP_calcPixelStyleLithPrint", 13},
    {"MP_calcPixelStyleInfrared", 13},
    {"MP_calcPixelStyleHighKey", 13},
    {"MP_calcPixelStyleLowKey", 13},
    {"MP_calcPixelFotoMosaik", 13},
    {"MP_calcPixelThemeMosaik", 13},
    {"MP_calcPixelStyleCross", 13},
    {"MP_calcPixelHDRaverage", 3},
    {"MP_calcPixelFastHDRentropy", 3},
    {"MP_calcPixelFastHDRdistance", 3},
    {"MP_calcPixelFastHDRrgrbgb", 3},
    {"MP_calcPixelHDRlumentropy", 3},
    {"MP_calcPixelHDRlumrgb", 3},
    {"MP_calcPixelHDRlinear", 3},
    {"MP_calcPixelHDRloglinear", 3},
    {"MP_calcPixelHDRquadriclinear", 3},
    {"MP_calcPixelHDRsatlig", 3},
    {"MP_calcPixelFastHDRabsdist", 3},
    {"MP_calcPixelHDRdetail", 3},
    {"MP_calcPixelHDRrgbdetail", 3},
    {"MP_calcPixelFastHDRrgbabsdist", 3},
    {"MP_calcPixelFastHDRmaxentropy", 3},
    {"MP_calcPixelHDRfocusstacklin", 3},
    {"MP_calcPixelHDRfocusstacklum", 3},
    {"MP_calcPixelHDRfocusstackrgb", 3},
    {"MP_calcPixelHDRfocusstackvar", 3},
    {"MP_calcPixelHDRfocusstackmse", 3},
    {"MP_calcPixelHDRfocusstackmce", 3},
    {"MP_calcPixelHDRfocusstackpyramidmse", 3},
    {"MP_calcPixelHDRfocusstackpyramidmce", 3},
    {"MP_calcPixelHDRlinBlurHorVer", 3},
};
// clang-format on

constexpr int kEntryCount = static_cast<int>(sizeof(kEntries) / sizeof(kEntries[0]));
// Adding or removing a row breaks the build until this number is changed too, which catches a row
// lost by accident. g_Fronts takes its size from kEntryCount and follows by itself, but a row
// inserted in the middle shifts the index of each later name as seen through MP_KernelNameAt.
static_assert(kEntryCount == 241, "the dispatcher table holds 241 kernel names");

// Installed fronts; nullptr selects the placeholder.
MP_KernelFront g_Fronts[kEntryCount] = {};
// The front signature has no name argument, so the running entry's name travels through this
// variable. MP_calcKernelCPU sets it just before a front is called and resets it to the empty
// string afterwards, so it is never null and printing it needs no check.
const char* g_CurrentName = "";

// Entries that select another entry's front instead of one of their own.
int frontIndex(int index)
{
    // Both indices are looked up by name once, on the first call, and then kept. Rows can
    // therefore be reordered without touching this function.
    static const int sky = [] {
        for (int i = 0; i < kEntryCount; ++i)
            if (std::strcmp(kEntries[i].name, "MP_calcPixelSkySmooth") == 0)
                return i;
        // If the row were removed, no valid index would equal -1 and the redirection would simply
        // stop applying.
        return -1;
    }();
    static const int colorSmooth = [] {
        for (int i = 0; i < kEntryCount; ++i)
            if (std::strcmp(kEntries[i].name, "MP_calcPixelColorSmooth") == 0)
                return i;
        // This row has to exist as long as the sky row does: its index is returned for the sky
        // entry and used directly as a subscript into g_Fronts, where -1 would be out of bounds.
        // Renaming the row means changing the string above as well.
        return -1;
    }();
    // In the present table the sky entry, index 67, yields 66, and all other indices come back
    // unchanged.
    return index == sky ? colorSmooth : index;
}

// Finds a full, case-sensitive name by linear search and returns its index or -1. It is stricter
// than the prefix match in MP_calcKernelCPU: "MP_calcPixelHDRlum" gives -1 here, yet it runs two
// entries there.
int exactIndex(const char* name)
{
    // strcmp must not be given a null pointer, so null is treated as an unknown name.
    if (!name)
        return -1;
    for (int i = 0; i < kEntryCount; ++i)
        if (std::strcmp(kEntries[i].name, name) == 0)
            return i;
    return -1;
}

// The front of every entry whose operator is not built yet.
MP_Result placeholderFront(int, int, const uint16_t*, uint16_t*, int, int, MP_Params*)
{
    // The name comes from g_CurrentName, so the message is only meaningful while MP_calcKernelCPU
    // is running the entry.
    std::printf("%s: no processor front yet, picture left unchanged\n", g_CurrentName);
    // Flushing makes the message appear at once even when stdout is buffered, for example when it
    // is redirected to a file.
    std::fflush(stdout);
    // A name that matches nothing gives this same code, so the result alone does not separate the
    // two cases; MP_isKernelName and MP_isKernelPlaceholder do.
    return MP_UNKNOWNKERNEL;
}

// Applies the redirection first and the placeholder second, so the result is never null for a
// valid index and callers can invoke it directly.
MP_KernelFront frontOf(int index)
{
    const MP_KernelFront f = g_Fronts[frontIndex(index)];
    return f ? f : &placeholderFront;
}

} // namespace

MP_Result MP_calcKernelCPU(const char* name, int width, int height, const uint16_t* source, uint16_t* destination,
                           int srcBpp, int dstBpp, MP_Params* params, int progressId, float progressOffset,
                           float progressSpan)
{
    // Taken before the first write to the shared progress values and g_CurrentName, and held until
    // the function returns, so it also covers the complete run of each front.
    MP_EngineLock lock;
    // The progress values are stored once per call, ahead of the pointer check. When a prefix
    // starts several entries, they all see the same offset and span; the span is not divided among
    // them.
    g_ProgressId = progressId;
    g_ProgressOffset = progressOffset;
    g_ProgressSpan = progressSpan;
    if (!source || !destination)
        return MP_ZEROPOINTER;

    // A prefix runs every entry it starts, in table order; the walk never stops
    // early. No match at all is reported, not taken for success.
    bool matched = false;
    MP_Result result = MP_SUCCESS;
    if (name) {
        // Only the first n characters are compared, so a full name works as well as a prefix.
        // "MP_calcPixelHDRlum" starts MP_calcPixelHDRlumentropy and then MP_calcPixelHDRlumrgb.
        // With n = 0 the comparison succeeds for every row, so an empty name runs the whole table.
        const size_t n = std::strlen(name);
        for (int i = 0; i < kEntryCount; ++i) {
            if (std::strncmp(kEntries[i].name, name, n) != 0)
                continue;
            matched = true;
            // Set to the entry's own name, not that of the row whose front is used. A front shared
            // through frontIndex can thus tell which of its two names was requested.
            g_CurrentName = kEntries[i].name;
            // Each match receives the original source and the same destination, not the output of
            // the match before it. The status is overwritten each time, so the caller gets that of
            // the last match in table order.
            result = frontOf(i)(width, height, source, destination, srcBpp, dstBpp, params);
            g_CurrentName = "";
        }
    }
    if (!matched) {
        // A null name skips the loop and ends up here; it is replaced by a printable text because
        // printf must not receive null for a string conversion.
        std::printf("MP_calcKernelCPU: unknown kernel name \"%s\"\n", name ? name : "(null)");
        std::fflush(stdout);
        return MP_UNKNOWNKERNEL;
    }
    return result;
}

int MP_isKernelName(const char* name) { return exactIndex(name) >= 0 ? 1 : 0; }

int MP_KernelNameCount() { return kEntryCount; }

// Valid indices run from 0 to MP_KernelNameCount() - 1, at present 240; others give null. The
// returned string belongs to the table and must not be freed.
const char* MP_KernelNameAt(int index)
{
    return index >= 0 && index < kEntryCount ? kEntries[index].name : nullptr;
}

// Returns 0 for an unknown name too, so 0 alone does not prove that a front is installed. The sky
// entry is judged by the colour smoothing slot, and its answer changes as soon as that front is
// registered.
int MP_isKernelPlaceholder(const char* name)
{
    const int i = exactIndex(name);
    return i >= 0 && g_Fronts[frontIndex(i)] == nullptr ? 1 : 0;
}

// Installs a front under its exact name, replacing an earlier one; passing a null front returns
// the entry to the placeholder. It takes no engine lock itself, so registration belongs before the
// first kernel runs.
bool MP_RegisterKernelFront(const char* name, MP_KernelFront front)
{
    const int i = exactIndex(name);
    // A redirected entry is refused because frontOf never reads its own slot: a front stored there
    // would have no effect.
    if (i < 0 || frontIndex(i) != i)
        return false;
    g_Fronts[i] = front;
    return true;
}

// Null means the name is unknown. A known name without an installed front yields the placeholder,
// so a non-null result does not mean the operator exists. Calling the returned front directly
// bypasses the lock, the progress values and the current name that MP_calcKernelCPU sets up.
MP_KernelFront MP_FindKernelFront(const char* name)
{
    const int i = exactIndex(name);
    return i >= 0 ? frontOf(i) : nullptr;
}

// Gives a front the table name it is being run under; outside such a run the result is an empty
// string, not null.
const char* MP_CurrentKernelName() { return g_CurrentName; }
