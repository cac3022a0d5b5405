// The automatic optimizer: engine estimates turned into optima, the user's trends
// added, and fixed operators run with the result.

#include "chain/chain_host.h"
#include "chain/chain_rows.h"
#include "chain/post_processing.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"

#include <cmath>
#include <cstdio>

using namespace Chain;

namespace {

// The negated comparison also sends NaN to 0, so a bad estimate cannot travel on into a row.
float clamp01(float v) { return !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v); }

void toolHeader(bool preview, const char* text)
{
    if (preview || MP_UI_GetAnimMode() == 1)
        return;
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Reports the computed optimum without the user's trend. The dock is dereferenced unchecked, so
// callers must have ruled out null first.
void showOptimum(IPostProcessingDock* dock, bool preview, EOptimizerTool tool, float optimum)
{
    if (!preview && !MP_UI_GetBatchMode())
        dock->setOptimizerOptimum(tool, optimum);
}

} // namespace

// Does nothing in preview, in animation mode 1 or while the type browser is active. Both passes
// share one params fill, so the second changes only rows 0 and 1 and inherits the curve and blend
// rows.
void CPostProcessing::OptimizeDeNoise(int fullWidth, int fullHeight, bool preview, RGB48* picture, int w, int h)
{
    IPostProcessingDock* dock = PostProcessingDock();
    if (!dock || preview || MP_UI_GetAnimMode() == 1 || MP_UI_GetTypBrowserActive() ||
        !dock->isOptimizerOn(eOPT_DENOISE))
        return;
    toolHeader(preview, "Optimizer DeNoise -------------------------------------------------");
    MP_Params params;
    FillBaseParams(&params, fullWidth, fullHeight, w, h);
    const auto* pixels = reinterpret_cast<const uint16_t*>(picture);
    // Needs params filled first, as it reads the preview scale from there. An estimate of 0.09
    // gives 0.3 at scale 1 and 0.15 at scale 0.25.
    const float optimum =
        clamp01(std::sqrt(params.previewscalingfactor) * std::sqrt(MP_UI_EstimateDeNoise(w, h, pixels, 2)));
    showOptimum(dock, preview, eOPT_DENOISE, optimum);
    const float v = clamp01(dock->getOptimizerTrend(eOPT_DENOISE) + optimum);

    SetValueRow(params, 0, v);
    SetValueRow(params, 1, 0.112f);
    SetFlatCurveRow(params, 2);
    SetBlendRow(params, 3);
    ClearRow(params, 4);
    RunKernel("MP_calcPixelDeNoiseLumHD", picture, w, h, &params, 12, 0.0f, 1.0f, true, true);
    // The follow-up pass runs at a third of the strength, with row 1 halved: v = 0.6 becomes about
    // 0.2.
    SetValueRow(params, 0, v * 0.3333f);
    SetValueRow(params, 1, 0.056f);
    RunKernel("MP_calcPixelDeNoiseLumHD", picture, w, h, &params, 12, 0.0f, 1.0f, true, true);
}

void CPostProcessing::OptimizeToneAndDetail(int fullWidth, int fullHeight, bool preview, RGB48* picture, int w,
                                            int h)
{
    IPostProcessingDock* dock = PostProcessingDock();
    if (!dock)
        return;
    const bool gammaOn = dock->isOptimizerOn(eOPT_GAMMA);
    const bool contrastOn = dock->isOptimizerOn(eOPT_CONTRAST);
    const bool colorOn = dock->isOptimizerOn(eOPT_COLOR);
    const bool sharpenOn = dock->isOptimizerOn(eOPT_SHARPEN);
    // W sums the weights of the enabled tools, and each tool's share is its weight over W. With
    // gamma and contrast on, W is 0.3 and the shares are 1/3 and 2/3.
    float W = 0.0f;
    if (gammaOn)
        W += 0.1f;
    if (contrastOn)
        W += 0.2f;
    if (colorOn)
        W += 0.1f;
    if (sharpenOn)
        W += 0.6f;
    // With no tool enabled there is nothing to do, and the divisions by W below would have a zero
    // divisor.
    if (W <= 0.0f)
        return;
    const int type = dock->getOptimizationType();
    // Points at the picture itself, so each estimate reads what the earlier passes have left
    // there.
    const auto* pixels = reinterpret_cast<const uint16_t*>(picture);
    MP_Params params;
    FillBaseParams(&params, fullWidth, fullHeight, w, h);
    float o = 0.0f;

    if (gammaOn) {
        toolHeader(preview, "Optimizer Gamma ---------------------------------------------------");
        MP_UI_GetMinMaxLuminance(float(w), float(h), pixels, &params.lummin, &params.lummax);
        const float optimum = clamp01(1.0f - MP_UI_EstimateGamma(w, h, pixels));
        showOptimum(dock, preview, eOPT_GAMMA, optimum);
        const float v = clamp01(dock->getOptimizerTrend(eOPT_GAMMA) + optimum);
        // Maps v to 0.3 to 0.7. As m is below 1, exponents above 1 lower it and those below 1
        // raise it. Type 6 therefore always lands above 0.5 (0.3 becomes about 0.62) and type 7
        // always below (0.7 becomes 0.49), which fixes their branch in the test that follows.
        float m = 0.4f * v + 0.3f;
        switch (type) {
        case 1: m = std::pow(m, 1.2f); break;
        case 2: m = std::pow(m, 0.75f); break;
        case 5: m = std::pow(m, 0.9f); break;
        case 6: m = std::pow(m, 0.4f); break;
        case 7: m = std::pow(m, 2.0f); break;
        default: break;
        }
        if (m >= 0.5f) {
            SetValueRow(params, 0, 0.5f);
            SetValueRow(params, 1, 0.5f);
            SetValueRow(params, 2, m);
            SetMidToneCurveRow(params, 3);
            SetBlendRow(params, 4);
            // The stages share one params, so the row after the blend row is zeroed to remove what
            // an earlier pass may have left there.
            ClearRow(params, 5);
            RunKernel("MP_calcPixelBasicTools", picture, w, h, &params, 13, o, 0.1f / W, true, true);
        } else {
            // Doubles the distance below the midpoint: m = 0.4 gives 0.3.
            SetValueRow(params, 0, 2.0f * (m - 0.5f) + 0.5f);
            SetValueRow(params, 1, 0.0f);
            SetBlendRow(params, 2);
            ClearRow(params, 3);
            RunKernel("MP_calcPixelDynamicLuminance", picture, w, h, &params, 13, o, 0.1f / W, true, true);
        }
        // These types get a second operator whose two rows start at 0.5 and drift with v; type 2
        // at v = 0.5 gives 0.3 and 0.45. The default case is type 7. It reuses the same offset and
        // share as the pass before, so o moves on only afterwards.
        if (type == 2 || type == 4 || type == 6 || type == 7) {
            float r2 = 0.5f, r3 = 0.5f;
            switch (type) {
            case 2: r2 = 0.5f - 0.4f * v; r3 = 0.5f - 0.1f * v; break;
            case 4: r2 = 0.5f + 0.1f * v; r3 = 0.5f - 0.1f * v; break;
            case 6: r2 = 0.5f + 0.25f * v; r3 = 0.5f; break;
            default: r2 = 0.5f; r3 = 0.5f - 0.4f * v; break;
            }
            SetValueRow(params, 0, 1.0f);
            SetValueRow(params, 1, 0.0f);
            SetValueRow(params, 2, r2);
            SetValueRow(params, 3, r3);
            SetBlendRow(params, 4);
            ClearRow(params, 5);
            RunKernel("MP_calcPixelLightShadow", picture, w, h, &params, 13, o, 0.1f / W, true, true);
        }
        o = 0.1f / W;
    }

    if (contrastOn) {
        toolHeader(preview, "Optimizer Contrast ------------------------------------------------");
        // Clamping before the root keeps its argument from going negative. An estimate of 0.025
        // gives 1 - sqrt(0.25) = 0.5, and 0.1 or more gives 0.
        const float optimum = 1.0f - std::sqrt(clamp01(10.0f * MP_UI_EstimateContrast(w, h, pixels)));
        showOptimum(dock, preview, eOPT_CONTRAST, optimum);
        const float c = clamp01(dock->getOptimizerTrend(eOPT_CONTRAST) + optimum);
        const float s = params.previewscalingfactor;
        // Dividing by the squared scale recovers the full-size pixel count, so preview and final
        // picture get a like f: 1500 x 1000 at scale 0.5 counts as 6 megapixels, f = 1/3. From 18
        // megapixels on, f stays 1.
        const float megapixels = float(w) * float(h) / (s * s) / 1000000.0f;
        const float f = std::min(megapixels / 18.0f, 1.0f);
        const float span = 0.2f / W;
        auto pass = [&](const char* kernel, float r0, float r1) {
            SetValueRow(params, 0, r0);
            SetValueRow(params, 1, r1);
            SetMidToneCurveRow(params, 2);
            SetBlendRow(params, 3);
            ClearRow(params, 4);
            RunKernel(kernel, picture, w, h, &params, 13, o, span, true, true);
        };
        const char* lc = "MP_calcPixelLocalContrast";
        const char* sd = "MP_calcPixelSoftDetail";
        // Types 2 and 4 run local contrast and then soft detail; the others run one operator. Only
        // local contrast takes its row 0 from f. The power 0.333 lifts a weak c, 0.125 to about
        // 0.5, while 1.4 and 1.5 hold it down.
        switch (type) {
        case 1: pass(sd, 0.5f, std::pow(c, 0.333f)); break;
        case 2:
            pass(lc, 0.6f * f + 0.15f, c);
            pass(sd, 0.5f, 0.25f * std::pow(c, 0.333f) + 0.5f);
            break;
        case 3: pass(lc, 0.1f * f + 0.1f, 0.25f * c); break;
        case 4:
            pass(lc, 0.8f * f + 0.2f, std::pow(c, 1.4f));
            pass(sd, 0.5f, std::pow(c, 0.333f));
            break;
        case 5: pass(lc, 0.6f * f + 0.2f, 0.4f * std::pow(c, 1.5f)); break;
        case 6: pass(lc, 0.2f * f + 0.1f, 0.4f * std::pow(c, 1.5f)); break;
        case 7: pass(lc, 0.8f * f + 0.2f, 0.4f * std::pow(c, 1.5f)); break;
        default: pass(lc, 0.8f * f + 0.2f, std::pow(c, 1.4f)); break;
        }
        o = o + 0.2f / W;
    }

    if (colorOn) {
        toolHeader(preview, "Optimizer Color ---------------------------------------------------");
        float e = MP_UI_EstimateColor(w, h, pixels);
        e = e < 0.01f ? 0.01f : (e > 0.99f ? 0.99f : e);
        // NaN fails both comparisons above and passes through them, so it needs its own test.
        if (std::isnan(e))
            e = 0.01f;
        const float optimum = 1.0f - std::pow(e, 0.35f);
        showOptimum(dock, preview, eOPT_COLOR, optimum);
        // Keeps k within 0.2 to 0.8 before the type bends it. Type 6 also halves the result, so
        // even 0.8 ends near 0.29.
        float k = 0.6f * clamp01(dock->getOptimizerTrend(eOPT_COLOR) + optimum) + 0.2f;
        switch (type) {
        case 1: k = std::pow(k, 0.9f); break;
        case 2: k = std::pow(k, 1.1f); break;
        case 3: k = std::pow(k, 1.2f); break;
        case 4: k = std::pow(k, 0.9f); break;
        case 5: k = std::pow(k, 2.0f); break;
        case 6: k = 0.5f * std::pow(k, 2.5f); break;
        case 7: k = std::pow(k, 1.5f); break;
        default: break;
        }
        SetValueRow(params, 0, k);
        SetFlatCurveRow(params, 1);
        SetBlendRow(params, 2);
        ClearRow(params, 3);
        RunKernel("MP_calcPixelColorIntensity", picture, w, h, &params, 13, o, 0.1f / W, true, true);
        o = o + 0.1f / W;
    }

    // Unlike the other tools here, sharpening is left out of previews and animation mode 1. It
    // comes last, so its estimate sees the toned picture.
    if (!preview && MP_UI_GetAnimMode() != 1 && sharpenOn) {
        toolHeader(preview, "Optimizer Sharpen -------------------------------------------------");
        // An estimate of 0.01 gives 0.75; 0.04 or more gives 0.
        const float optimum = clamp01(1.0f - MP_UI_EstimateSharpen(w, h, 3, pixels) / 0.04f);
        if (!MP_UI_GetBatchMode())
            dock->setOptimizerOptimum(eOPT_SHARPEN, optimum);
        SetValueRow(params, 0, clamp01(dock->getOptimizerTrend(eOPT_SHARPEN) + optimum));
        SetValueRow(params, 1, 0.112f);
        SetFlatCurveRow(params, 2);
        SetBlendRow(params, 3);
        ClearRow(params, 4);
        RunKernel("MP_calcPixelHDLumSharpen", picture, w, h, &params, 13, o, 0.6f / W, true, true);
    }
}
