// The RAW adjustment chain over one buffer, and the RAW development of a series.
#include "document/raw_adjust.h"

#include "document/document_log.h"
#include "document/engine_bridge.h"
#include "document/exposure_series.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "gui/kit/progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

using namespace Document;

namespace {

// Neutral values by id; -1 marks the values without one of their own.
constexpr float kNeutral[eRAW_PARAM_COUNT] = {
    0.34814814f, -1, -1, -1,                            // temperature, red, green, blue
    -1, 0, 0, 0, 0,                                     // quality, noise, smooth, hot pixel, sharpen
    0.5f, 0.5f, 0.5f,                                   // colour balance
    0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 1,                    // brilliance .. white point
    0.25f, -1, -1, -1, 0.25f, -1, -1, -1,               // clarity, micro detail and their curves
    0, 0.5f, 0.5f, 0.5f,                                // aberration, intensity, colour shadows, lights
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,     // palette
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f // vignette, lens .. scroll v
};

// Writes six x/y pairs, x from 0 to 1 in steps of 0.2 with y = 1 at each, so the curve weighs the
// whole range equally. It fills the first 12 floats; the rest of the row stays as it was.
void FlatCurve(float* row)
{
    static const float kFlat[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    std::memcpy(row, kFlat, sizeof(kFlat));
}
// Steps place this row right after their own parameter rows, so its index differs from step to
// step: row 1 for brilliance, row 8 for the palette.
void LayerRow(float* row)
{
    row[0] = 0.0f;   // blend mode normal
    row[1] = 100.0f; // opacity per cent
}
// One record serves all steps, so without this the row behind the layer row would still hold what
// an earlier step wrote there.
void ClearRow(float* row) { std::memset(row, 0, sizeof(float) * MP_PARAM_ROW_LENGTH); }

// Clarity and micro detail: up to 0.25 the value itself, above it twice the excess.
float DetailStrength(float v) { return v <= 0.25f ? v : (v - 0.25f) * 2.0f; }

void DetailCurve(float* row, float s, float m, float l)
{
    const float pts[12] = {0, s, 0.2f, s + m / 4, 0.4f, m + s / 4, 0.6f, m + l / 4, 0.8f, l + m / 4, 1, l};
    // Odd indexes are the y values. They need the clamp because a sum can pass 1: s = 1 and m =
    // 0.5 give 1.125 at x = 0.2, stored as 1.
    for (int i = 0; i < 12; ++i)
        row[i] = (i & 1) ? std::clamp(pts[i], 0.0f, 1.0f) : pts[i];
}

// Sets the engine's weights, not those in a parameter record already filled: they are measured
// from the given picture in automatic mode, otherwise the chosen ones are applied.
void RefreshLuminanceWeights(const RGB48* picture, int w, int h)
{
    if (LuminanceAuto())
        MeasureLuminanceWeights(picture, w, h, true);
    else
        ApplyLuminanceWeights();
}

} // namespace

// Values without a neutral of their own get 0.5, except the denoise quality, which gets 0. The
// three white balance values thus come out equal, which keeps that step from running.
SRawModuleParams SRawModuleParams::Neutral()
{
    SRawModuleParams p;
    for (int i = 0; i < eRAW_PARAM_COUNT; ++i)
        *p.GetParam(i) = kNeutral[i] >= 0.0f ? kNeutral[i] : 0.5f;
    *p.GetParam(eDENOISE_QUALITY) = 0.0f;
    return p;
}

// An id out of range gives -1, the same answer as a value that has no neutral, so callers need a
// single test for both.
float RawModuleNeutral(int id) { return (id >= 0 && id < eRAW_PARAM_COUNT) ? kNeutral[id] : -1.0f; }

// A value without a neutral never counts as changed: the quality or a clarity curve slider alone
// starts no step. The early return also keeps an id out of range from reaching GetParam.
bool RawModuleChanged(const SRawModuleParams& params, int id)
{
    const float neutral = RawModuleNeutral(id);
    if (neutral < 0.0f)
        return false;
    // Lens and rotation react to finer moves: 0.5005 counts as changed for them, but not for the
    // zoom.
    const float threshold = (id == eDISTORTION_LENS || id == eDISTORTION_ROTATE) ? 0.0001f : 0.001f;
    return std::fabs(*params.GetParam(id) - neutral) >= threshold;
}

// Copies the source to the destination and works in place there: up to 19 steps in a fixed order,
// each on the result of the one before, and only those whose settings differ from neutral. Source
// and destination may be the same buffer. Log output, panorama mode and luminance weights of the
// engine are changed for the run and put back at the end, so a new early return after that point
// must restore them too.
void CExposureSeries::CalcRAWAdjustOnBuffer(const SRawModuleParams& params, int width, int height,
                                            const RGB48* source, RGB48* destination, int progressStage,
                                            float progressBase, float progressSpan, float progressDivisor)
{
    MP_UI_ResetProgress();
    // Nothing that needs restoring has been changed yet, so this return can be a plain one.
    if (!source || !destination || width <= 0 || height <= 0)
        return;
    const double start = Now();
    const int logOutput = MP_UI_GetLogOutput();
    MP_UI_SetLogOutput(0);
    // Widened before multiplying, so that a large picture does not overflow int. A pixel takes 6
    // bytes, three 16-bit channels.
    const size_t pixels = size_t(width) * size_t(height);
    if (source != destination)
        std::memcpy(destination, source, pixels * 6);
    const int panorama = MP_UI_GetPanoramaMode();
    MP_UI_SetPanoramaMode(params.bFlags[ePANORAMA_MODE]);

    // The values by id.
    float v[eRAW_PARAM_COUNT];
    for (int i = 0; i < eRAW_PARAM_COUNT; ++i)
        v[i] = *params.GetParam(i);
    auto changed = [&](int i) { return RawModuleChanged(params, i); };
    const float q = v[eDENOISE_QUALITY];
    // These three have no neutral, so what counts is whether they differ from each other: 0.7,
    // 0.7, 0.7 skips the step, 0.7, 0.5, 0.5 runs it.
    const bool whiteDiffers = v[eWHITEBALANCE_RED] != v[eWHITEBALANCE_GREEN] ||
                              v[eWHITEBALANCE_GREEN] != v[eWHITEBALANCE_BLUE] ||
                              v[eWHITEBALANCE_RED] != v[eWHITEBALANCE_BLUE];
    bool paletteChanged = false;
    for (int i = ePALETTE_RED; i <= ePALETTE_MAGENTA; ++i)
        paletteChanged |= changed(i);
    // The auto-fit flag is not looked at here: it is passed on only when one of these values has
    // changed.
    bool distortionChanged = false;
    for (int i = eDISTORTION_LENS; i <= eDISTORTION_SCROLLV; ++i)
        distortionChanged |= changed(i);

    // The steps in order: whether each runs and its share of the progress range.
    const bool run[19] = {changed(eDENOISE_NOISE),
                          changed(eDENOISE_SMOOTH),
                          changed(eDENOISE_HOTPIXEL),
                          changed(eWHITEBALANCE_TEMPERATURE),
                          whiteDiffers,
                          changed(eCOLOR_ABERRATION),
                          changed(eCOLORBALANCE_MG) || changed(eCOLORBALANCE_CR) || changed(eCOLORBALANCE_YB),
                          changed(eEXPOSE_BRILLIANCE),
                          changed(eEXPOSE_GAMMA) || changed(eEXPOSE_CONTRAST),
                          changed(eEXPOSE_LIGHTS) || changed(eEXPOSE_SHADOWS),
                          changed(eEXPOSE_BLACKPOINT) || changed(eEXPOSE_WHITEPOINT),
                          changed(eDETAIL_CLARITY),
                          changed(eDETAIL_MICRODETAIL),
                          changed(eCOLOR_INTENSITY),
                          paletteChanged,
                          changed(eCOLOR_LIGHTS) || changed(eCOLOR_SHADOWS),
                          changed(eDISTORTION_VIGNETTE),
                          distortionChanged,
                          changed(eDENOISE_SHARPEN)};
    // Relative costs, in the same order as run[] and the step numbers below; a new step must be
    // entered in both arrays at the same index. The quality drives the first and last: noise
    // weighs about 17.7 at q = 0 and about 550 at q = 1.
    const float weight[19] = {(3.0f * q + 0.1f) * 177.3f, 147.5f, 27.3f, 2.1f, 1.3f, 29.1f, 1.9f, 4.2f, 4.9f, 3.6f,
                              0.5f, 68.8f, 60.1f, 3.8f, 14.5f, 3.6f, 4.9f, 23.8f, (3.0f * q + 0.1f) * 177.0f};
    // Stays 0 when no step runs. That is harmless, since only the kernel calls divide by it.
    float total = 0.0f;
    for (int i = 0; i < 19; ++i)
        if (run[i])
            total += weight[i];

    // Cleared once, not between steps: rows a step does not write keep the values of earlier ones.
    // Each step therefore sets its rows right before its kernel.
    MP_Params r;
    std::memset(&r, 0, sizeof(r));
    r.loopstep = MP_UI_GetLoopstep();
    // Read before the first refresh below, so the record carries the weights found at entry
    // through the whole run.
    MP_UI_GetLuminanceWeights(&r.lumr, &r.lumg, &r.lumb);
    const float entryWeights[3] = {r.lumr, r.lumg, r.lumb};
    r.kernel_exponent = MP_UI_GetKernelExponent();
    const float scale = MP_UI_GetScaleFactor(float(m_iWidth), float(m_iHeight), float(width), float(height));
    r.previewscalingfactor = scale;
    RefreshLuminanceWeights(destination, width, height);

    float done = 0.0f;
    // Runs one kernel with `share` of step i's weight.
    auto kernel = [&](const char* name, int step, float share, float before) {
        // `share` is a fraction of the step's weight, `before` an amount in weight units. With
        // only hot pixel (27.3) and temperature (2.1) running, the first takes 27.3 / 29.4, about
        // 93 per cent of the span. The steps join up without gaps only if the divisor is 1 / span,
        // as RAWAdjust passes them.
        const float offset = progressBase + (done + before) / total / progressDivisor;
        const float span = weight[step] * share / total * progressSpan;
        ExecuteKernelStaged(name, width, height, destination, destination, &r, progressStage, offset, span);
    };
    // To be called after the last kernel of a step, since the offsets of later kernels start from
    // this sum.
    auto finish = [&](int step) { done += weight[step]; };
    const float sqrtScale = std::sqrt(scale);
    // Keeps the quality above 0 at q = 0 (0.001) and at 1 for q = 1.
    const float quality = std::min(q + 0.001f, 1.0f);

    // Two passes: the second runs on the result of the first with a third of the strength and half
    // the quality, and reuses rows 2 to 4.
    if (run[0]) {
        r.p[0][0] = std::pow(v[eDENOISE_NOISE], 1.2f) * sqrtScale;
        r.p[1][0] = quality;
        FlatCurve(r.p[2]);
        LayerRow(r.p[3]);
        ClearRow(r.p[4]);
        kernel("MP_calcPixelDeNoiseLumHD", 0, 0.75f, 0.0f);
        r.p[0][0] = std::pow(v[eDENOISE_NOISE], 1.2f) * 0.33333f * sqrtScale;
        r.p[1][0] = quality * 0.5f;
        kernel("MP_calcPixelDeNoiseLumHD", 0, 0.25f, weight[0] * 0.75f);
        finish(0);
    }
    // Smoothing uses the local contrast kernel with a value below 0.25, the neutral of clarity,
    // which feeds the same kernel: full smoothing gives 0.25 - 0.1875 = 0.0625.
    if (run[1]) {
        r.p[0][0] = 0.1f;
        r.p[1][0] = 0.25f - std::pow(v[eDENOISE_SMOOTH], 0.75f) * 0.1875f;
        FlatCurve(r.p[2]);
        LayerRow(r.p[3]);
        ClearRow(r.p[4]);
        kernel("MP_calcPixelLocalContrast", 1, 0.5f, 0.0f);
        kernel("MP_calcPixelLocalContrast", 1, 0.5f, weight[1] * 0.5f);
        finish(1);
    }
    if (run[2]) {
        r.p[0][0] = v[eDENOISE_HOTPIXEL];
        // Unlike the flat curve, this one drops to 0 at both ends and is 1 only from 0.4 to 0.6.
        const float mid[12] = {0, 0, 0.2f, 0.8f, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 0};
        std::memcpy(r.p[1], mid, sizeof(mid));
        LayerRow(r.p[2]);
        ClearRow(r.p[3]);
        kernel("MP_calcPixelDeNoiseMedian", 2, 1.0f, 0.0f);
        finish(2);
    }
    if (run[3]) {
        r.p[0][0] = v[eWHITEBALANCE_TEMPERATURE];
        FlatCurve(r.p[1]);
        LayerRow(r.p[2]);
        ClearRow(r.p[3]);
        kernel("MP_calcPixelColorTemperature", 3, 1.0f, 0.0f);
        finish(3);
    }
    if (run[4]) {
        r.p[0][2] = v[eWHITEBALANCE_RED];
        r.p[0][3] = v[eWHITEBALANCE_GREEN];
        r.p[0][4] = v[eWHITEBALANCE_BLUE];
        LayerRow(r.p[1]);
        ClearRow(r.p[2]);
        kernel("MP_calcPixelWhitebalance", 4, 1.0f, 0.0f);
        finish(4);
    }
    if (run[5]) {
        r.p[0][0] = 0.4f;
        r.p[1][0] = v[eCOLOR_ABERRATION];
        LayerRow(r.p[2]);
        ClearRow(r.p[3]);
        kernel("MP_calcPixelChromaticAberration", 5, 1.0f, 0.0f);
        finish(5);
    }
    // Only half of each slider's way from the middle is passed on: 1 becomes 0.75, 0 becomes 0.25.
    // The rows take CR, MG, YB in that order.
    if (run[6]) {
        r.p[0][0] = (v[eCOLORBALANCE_CR] - 0.5f) * 0.5f + 0.5f;
        r.p[1][0] = (v[eCOLORBALANCE_MG] - 0.5f) * 0.5f + 0.5f;
        r.p[2][0] = (v[eCOLORBALANCE_YB] - 0.5f) * 0.5f + 0.5f;
        LayerRow(r.p[3]);
        ClearRow(r.p[4]);
        kernel("MP_calcPixelColorBalance", 6, 1.0f, 0.0f);
        finish(6);
    }
    if (run[7]) {
        const float b = v[eEXPOSE_BRILLIANCE];
        // The kernel overwrites the picture, so the old one is kept for the mix afterwards. If the
        // memory is not to be had, the kernel's result stands unmixed.
        std::unique_ptr<uint16_t[]> copy(new (std::nothrow) uint16_t[pixels * 3]);
        if (copy)
            std::memcpy(copy.get(), destination, pixels * 6);
        const float l = MP_UI_GetAverageLuminance(float(width), float(height),
                                                  reinterpret_cast<const uint16_t*>(destination));
        // The strength follows the picture's average luminance: b = 0.5 and l = 0.25 give 0.5 *
        // 0.125 = 0.0625.
        r.p[0][0] = b * std::pow(l, 1.5f);
        LayerRow(r.p[1]);
        ClearRow(r.p[2]);
        kernel("MP_calcPixelWeighedBW", 7, 1.0f, 0.0f);
        if (copy) {
            // Mix factor in fixed point, 16384 standing for 1: b = 0.25 gives 8192, half old and
            // half new. The two factors add up to 16384, so the sum is at most 65535 * 16384,
            // which fits 32 bits, and the shift by 14 brings it back to 16 bits.
            const uint32_t m = uint32_t(std::clamp(TruncToInt(std::sqrt(b) * 16384.0f), 0, 16384));
            uint16_t* out = reinterpret_cast<uint16_t*>(destination);
            const uint16_t* old = copy.get();
            for (size_t i = 0; i < pixels * 3; ++i)
                out[i] = uint16_t((uint32_t(old[i]) * (16384 - m) + uint32_t(out[i]) * m) >> 14);
        }
        finish(7);
    }
    if (run[8]) {
        r.p[0][0] = 0.5f;
        r.p[1][0] = v[eEXPOSE_CONTRAST];
        r.p[2][0] = (v[eEXPOSE_GAMMA] - 0.5f) * 0.5f + 0.5f;
        FlatCurve(r.p[3]);
        LayerRow(r.p[4]);
        ClearRow(r.p[5]);
        kernel("MP_calcPixelBasicTools", 8, 1.0f, 0.0f);
        finish(8);
    }
    if (run[9]) {
        r.p[0][0] = 1.0f;
        r.p[1][0] = 0.0f;
        r.p[2][0] = v[eEXPOSE_LIGHTS];
        r.p[3][0] = v[eEXPOSE_SHADOWS];
        LayerRow(r.p[4]);
        ClearRow(r.p[5]);
        kernel("MP_calcPixelLightShadow", 9, 1.0f, 0.0f);
        finish(9);
    }
    if (run[10]) {
        r.p[0][0] = v[eEXPOSE_BLACKPOINT];
        r.p[1][0] = v[eEXPOSE_WHITEPOINT];
        LayerRow(r.p[2]);
        ClearRow(r.p[3]);
        kernel("MP_calcPixelmanualbwpoint", 10, 1.0f, 0.0f);
        finish(10);
    }
    // The steps so far have changed colours and brightness, so automatic weights are measured anew
    // before the detail steps. The record keeps its entry weights.
    RefreshLuminanceWeights(destination, width, height);
    if (run[11]) {
        r.p[0][0] = 1.0f;
        r.p[1][0] = DetailStrength(v[eDETAIL_CLARITY]);
        DetailCurve(r.p[2], v[eDETAIL_CLARITY_SHADOWS], v[eDETAIL_CLARITY_MIDTONES], v[eDETAIL_CLARITY_LIGHTS]);
        LayerRow(r.p[3]);
        ClearRow(r.p[4]);
        kernel("MP_calcPixelLocalContrast", 11, 1.0f, 0.0f);
        finish(11);
    }
    if (run[12]) {
        r.p[0][0] = 0.1f;
        r.p[1][0] = DetailStrength(v[eDETAIL_MICRODETAIL]);
        DetailCurve(r.p[2], v[eDETAIL_MICRODETAIL_SHADOWS], v[eDETAIL_MICRODETAIL_MIDTONES],
                    v[eDETAIL_MICRODETAIL_LIGHTS]);
        LayerRow(r.p[3]);
        ClearRow(r.p[4]);
        kernel("MP_calcPixelLocalContrast", 12, 1.0f, 0.0f);
        finish(12);
    }
    if (run[13]) {
        r.p[0][0] = v[eCOLOR_INTENSITY];
        FlatCurve(r.p[1]);
        LayerRow(r.p[2]);
        ClearRow(r.p[3]);
        kernel("MP_calcPixelColorIntensity", 13, 1.0f, 0.0f);
        finish(13);
    }
    // Eight colours fill rows 0 to 7. Reading them by offset needs the palette ids to stay
    // consecutive from ePALETTE_RED.
    if (run[14]) {
        for (int i = 0; i < 8; ++i)
            r.p[i][0] = v[ePALETTE_RED + i];
        LayerRow(r.p[8]);
        ClearRow(r.p[9]);
        kernel("MP_calcPixelColorPalette", 14, 1.0f, 0.0f);
        finish(14);
    }
    if (run[15]) {
        r.p[0][0] = v[eCOLOR_LIGHTS];
        r.p[1][0] = v[eCOLOR_SHADOWS];
        LayerRow(r.p[2]);
        ClearRow(r.p[3]);
        kernel("MP_calcPixelColorLightShadow", 15, 1.0f, 0.0f);
        finish(15);
    }
    if (run[16]) {
        // Maps the slider to -1..1 and bends it so that it acts gently near the middle: 0.75 gives
        // about 0.62, 1 gives 0.85, 0 gives 0.15. The power is taken of the absolute value, as a
        // negative base with exponent 1.5 would give NaN; the sign is put back after.
        const float vig = (v[eDISTORTION_VIGNETTE] - 0.5f) * 2.0f;
        r.p[0][0] = MP_signf(vig) * std::pow(std::fabs(vig), 1.5f) * 0.35f + 0.5f;
        r.p[1][0] = 0.0f;
        r.p[2][0] = 1.0f;
        r.p[3][0] = 0.5f;
        r.p[3][1] = 0.5f;
        r.p[4][2] = 1.0f;
        r.p[4][3] = 1.0f;
        r.p[4][4] = 1.0f;
        LayerRow(r.p[5]);
        ClearRow(r.p[6]);
        kernel("MP_calcPixelVignette", 16, 1.0f, 0.0f);
        finish(16);
    }
    // The one step without a layer row and a cleared row: its own values take rows 0 to 8. The
    // zoom goes in as a distance from its neutral 0.5, the others as they are.
    if (run[17]) {
        r.p[0][0] = v[eDISTORTION_LENS];
        r.p[1][0] = v[eDISTORTION_VERTICAL];
        r.p[2][0] = v[eDISTORTION_HORIZONTAL];
        r.p[3][0] = v[eDISTORTION_ROTATE];
        r.p[4][0] = v[eDISTORTION_ZOOM] - 0.5f;
        r.p[5][0] = v[eDISTORTION_ASPECT];
        r.p[6][0] = v[eDISTORTION_SCROLLH];
        r.p[6][1] = v[eDISTORTION_SCROLLV];
        r.p[7][0] = 0.5f;
        r.p[7][1] = 0.5f;
        r.p[8][0] = float(params.bFlags[eDISTORTION_AUTOFIT]);
        kernel("MP_calcPixelRAWGeometry", 17, 1.0f, 0.0f);
        finish(17);
    }
    RefreshLuminanceWeights(destination, width, height);
    // Runs last, on the picture after geometry, and scales its strength with the buffer size as
    // the noise step does.
    if (run[18]) {
        r.p[0][0] = v[eDENOISE_SHARPEN] * sqrtScale;
        r.p[1][0] = quality;
        FlatCurve(r.p[2]);
        LayerRow(r.p[3]);
        ClearRow(r.p[4]);
        kernel("MP_calcPixelHDLumSharpen", 18, 1.0f, 0.0f);
        finish(18);
    }
    MP_UI_SetProgress(1.0f);
    MP_UI_SetLogOutput(logOutput);
    Log(QString("CalcRAWAdjustOnBuffer: %1 ms").arg(ElapsedMs(start)));
    MP_UI_SetPanoramaMode(panorama);
    // The luminance weights go back to what the run found: the steps that read the
    // record take the weights of the run's start, and weights measured from this
    // run's result would make the next run of the same settings on the same picture
    // (the next preview, the next exposure) give another picture.
    MP_UI_SetLuminanceWeights(entryWeights[0], entryWeights[1], entryWeights[2]);
}

// Develops every exposure that is not synthetic in its own buffer. The result replaces the image,
// so a second call works on the already developed picture.
void CExposureSeries::RAWAdjust(const SRawModuleParams& params)
{
    const int logOutput = MP_UI_GetLogOutput();
    // CalcRAWAdjustOnBuffer restores the value it finds, here 0, so the output stays off over the
    // whole loop.
    MP_UI_SetLogOutput(0);
    int count = 0;
    for (const CExposure* e : m_vecExposures)
        if (!e->m_bSynthetic)
            ++count;
    count = std::max(count, 1);
    MP_UI_SetProgress(0.0f);
    int k = 0;
    for (int i = 0; i < m_vecExposures.size(); ++i) {
        CExposure* e = m_vecExposures[i];
        if (e->m_bSynthetic)
            continue;
        ++k;
        const double start = Now();
        const QString title = Tr("ProgressWindowTitle", "RAW-Entwicklung") + QString::asprintf(" %d/%d", k, count);
        HDRProgressThread::setTitle(title);
        // An exposure without an image is passed over but still counts in the title and the
        // progress. For the second of four, the base is 0.25, the span 0.25 and the divisor 4.
        if (e->m_pImage) {
            CalcRAWAdjustOnBuffer(params, m_iWidth, m_iHeight, e->m_pImage, e->m_pImage, 22, float(k - 1) / count,
                                  1.0f / count, float(count));
            // Must follow the development, as the preview is scaled from the developed image.
            if (e->m_pImagePrev)
                ZoomPictureMT(e->m_iWidthPrev, e->m_iHeightPrev, e->m_iWidth, e->m_iHeight, e->m_pImage,
                              e->m_pImagePrev);
        }
        HDRProgressThread::setTitle(title);
        HDRProgressThread::setProgress(22, float(i + 1) / count);
        Log(QString("RAW-Adjust %1/%2: %3 ms").arg(k).arg(count).arg(ElapsedMs(start)));
    }
    // Left until all real exposures are developed; the loop itself does not touch the synthetic
    // ones.
    UpdateSyntheticExposures();
    MP_UI_SetLogOutput(logOutput);
}
