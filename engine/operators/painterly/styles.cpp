// Photo styles: photographic looks from chains of colour, tone, contrast, glow,
// lens and grain operators, scaled by a few sliders of their own.

#include "engine/operators/painterly/composite.h"
#include "engine/operators/painterly/mp_painterly.h"

#include "engine/core/mp_lock.h"
#include "engine/core/mp_tasks.h"
#include "engine/operators/color/color_fronts.h"
#include "engine/operators/colorfx/colorfx_fronts.h"
#include "engine/operators/colorgrade/colorgrade_fronts.h"
#include "engine/operators/curves/curves_fronts.h"
#include "engine/operators/denoise/mp_denoise.h"
#include "engine/operators/lens/mp_lens.h"
#include "engine/operators/light/light_fronts.h"
#include "engine/operators/prep/mp_prep.h"

namespace {

using ptc::Composite;

// The brightness step every style ends its tone work with.
void dynamicLuminance(Composite& c, float brightness)
{
    // Each helper fills the operator's parameter rows in that operator's own order: settings, mask
    // curve if it has one, layer combo, then the geometry row. step() comes last because it works
    // on the rows set before it. MP_calcPixelSharpen shows the same layout from the other side:
    // strength in row 0, mask curve in row 1, layer in rows 2 and 3.
    c.slider(0, brightness);
    c.slider(1, 0.0f);
    c.combo(2);
    c.cleared(3);
    c.step(&MP_calcPixelDynamicLuminance);
}

// Adds grain through the midtone mask, with only the amount left to the style. Callers place it
// after their curves and contrast passes, which would otherwise reshape the grain along with the
// picture.
void grain(Composite& c, float amount)
{
    c.slider(0, amount);
    c.slider(1, 0.1f);
    c.curve(2, ptc::kMidtoneMask);
    c.combo(3);
    c.cleared(4);
    c.step(&MP_calcPixelAddGrain);
}

// Local contrast with radius r and strength s through 'mask'; widths: the kernel
// widths refilled for the radius first.
void localContrast(Composite& c, float r, float s, const float mask[6], bool widths)
{
    c.slider(0, r);
    c.slider(1, s);
    c.curve(2, mask);
    c.combo(3);
    c.cleared(4);
    // A radius of -1 marks a step that leaves the kernel widths as they are.
    c.step(&MP_calcPixelLocalContrast, widths ? r : -1.0f);
}

// Tone curve through six points at even steps of 0.2, so {0, 0.2, 0.4, 0.6, 0.8, 1} is the
// straight line. Callers write their curves as that line plus offsets times p0, which gives back
// the straight line at p0 = 0.
void gradation(Composite& c, const float ys[6])
{
    c.curve(0, ys);
    c.combo(1);
    c.cleared(2);
    c.step(&MP_calcPixelGradationLagrange);
}

// Both callers start from 0.5 for the two values and move them apart with p0: at p0 = 1
// Buttercream passes 0.25 and 0.75, Holga 0.2 and 0.75.
void lightShadow(Composite& c, float shadows, float highlights)
{
    c.slider(0, 1.0f);
    c.slider(1, 0.0f);
    c.slider(2, shadows);
    c.slider(3, highlights);
    c.combo(4);
    c.cleared(5);
    c.step(&MP_calcPixelLightShadow);
}

// Callers give the three tone values as 0.5 plus or minus a share of p0, so 0.5 is what each gets
// at p0 = 0.
void basicTools(Composite& c, float brightness, float contrast, float gamma, const float mask[6])
{
    c.slider(0, brightness);
    c.slider(1, contrast);
    c.slider(2, gamma);
    c.curve(3, mask);
    c.combo(4);
    c.cleared(5);
    c.step(&MP_calcPixelBasicTools);
}

// positionRow is a row of the style's own parameters, not of the operator's. Holga and Lomo hand
// the same row to focus(), so both effects share one centre.
void centerLight(Composite& c, float a, float b, int positionRow)
{
    c.slider(0, a);
    c.slider(1, b);
    c.slider(2, 1.0f);
    c.ownPosition(3, positionRow);
    c.combo(4);
    c.cleared(5);
    c.step(&MP_calcPixelCenterLight);
}

// The opacity is in percent: callers pass p0 * 100, so p0 = 0.4 gives 40. The strength of the
// effect follows the slider through this value alone, as a and b are constants in both callers.
void focus(Composite& c, float a, float b, int positionRow, float opacity)
{
    c.slider(0, a);
    c.slider(1, b);
    c.ownPosition(2, positionRow);
    c.combo(3, 6.0f, opacity);
    c.cleared(4);
    c.step(&MP_calcPixelFocus);
}

// The radius goes in twice, as row 0 and as the step's kernel radius, and the two must agree.
// Callers keep it fixed and scale only the amount with p0.
void bloom(Composite& c, float r, float amount, float threshold, const float mask[6])
{
    c.slider(0, r);
    c.slider(1, amount);
    c.slider(2, threshold);
    c.curve(3, mask);
    c.combo(4);
    c.cleared(5);
    c.step(&MP_calcPixelImageBloom, r);
}

// Shared opening of every style. It declares lock, c and p0 to p3 straight into the calling
// function, so it can't be wrapped in a block, must stand once at the top, and relies on the
// parameter names used there. The lock is held until the style returns; operators such as
// MP_calcPixelSharpen take it again, so it has to be re-entrant. An empty picture succeeds with
// nothing written. steps must equal the number of step() calls that follow, loops and helpers
// included. The void casts quiet warnings where a style leaves a slider unused.
#define TK_STYLE_BEGIN(steps, comboRow, geometryRow)                                                               \
    MP_EngineLock lock;                                                                                            \
    if (width <= 0 || height <= 0)                                                                                 \
        return MP_SUCCESS;                                                                                         \
    Composite c(width, height, source, destination, srcBpp, dstBpp, params, comboRow, geometryRow);                \
    if (!c.begin())                                                                                                \
        return MP_OUTOFMEMORY;                                                                                     \
    c.splitProgress(steps);                                                                                        \
    const float p0 = params->p[0][0], p1 = params->p[1][0], p2 = params->p[2][0], p3 = params->p[3][0];            \
    (void)p0;                                                                                                      \
    (void)p1;                                                                                                      \
    (void)p2;                                                                                                      \
    (void)p3

// High-key and low-key: three local contrast passes of growing radius, each
// followed by the key curve, between a colour and a smoothing pass.
void keyChain(Composite& c, const MP_Params& own, const float keyMask[6], const float keyCurve[6])
{
    // p0 is not read here because the callers have already worked it into keyCurve.
    const float p1 = own.p[1][0], p2 = own.p[2][0], p3 = own.p[3][0];
    c.slider(0, 0.5f * p2);
    c.curve(1, ptc::kFlatMask);
    c.combo(2);
    c.cleared(3);
    c.step(&MP_calcPixelColorIntensity);
    // The smoothing slider p3 lowers the strength from 0.25 to 0.05; the same strength returns
    // after the loop at radius 0.1.
    localContrast(c, 0.05f, 0.25f - 0.2f * p3, ptc::kFlatMask, true);
    // The curve is applied three times, so its effect compounds: a tone lifted from 0.2 to 0.28 in
    // one round enters the next already raised. Small changes to the key curves therefore show
    // strongly. Loop and surroundings make ten steps, which the callers' step counts include.
    for (float r : {0.1f, 0.2f, 0.3f}) {
        localContrast(c, r, 0.25f + 0.5f * p1, keyMask, true);
        gradation(c, keyCurve);
    }
    localContrast(c, 0.1f, 0.25f - 0.2f * p3, ptc::kFlatMask, true);
    c.slider(0, 0.0f);
    c.combo(1);
    c.cleared(2);
    c.step(&MP_calcPixelWeighedBW);
}

} // namespace

// Moves shadows and highlights apart, mixes in the user's colour from row 3, tones the dark end
// blue, then softens local contrast as p0 grows.
MP_Result MP_calcPixelStyleButtercream(int width, int height, const uint16_t* source, uint16_t* destination,
                                       int srcBpp, int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(7, 4, 5);
    lightShadow(c, 0.5f - 0.25f * p0, 0.5f + 0.25f * p0);

    c.slider(0, 0.8f * p0);
    c.ownColour(1, 3);
    c.combo(2);
    c.cleared(3);
    c.step(&MP_calcPixelColorMix);

    // The weights fall from 1 at black to 0 at white, so the fixed blue colour lands mainly in the
    // shadows.
    const float toning[6] = {1.0f, 0.8f, 0.2f, 0.04f, 0.02f, 0.0f};
    c.curve(0, toning);
    c.colour(1, 0.1f, 0.1f, 0.8f);
    c.combo(2, 0.0f, p0 * 100.0f);
    c.cleared(3);
    c.step(&MP_calcPixelSepia);

    localContrast(c, 0.1f, 0.25f - 0.25f * p0, ptc::kMidtoneMask, false);
    basicTools(c, 0.5f, 0.5f, 0.5f + 0.25f * p0, ptc::kFlatMask);
    dynamicLuminance(c, p1);
    grain(c, p2);
    return c.finish();
}

// Colour fringes, blurred surroundings and a light falloff, all centred on the position in row 3
// and driven by p0.
MP_Result MP_calcPixelStyleHolga(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(6, 4, 5);
    c.slider(0, 1.0f);
    c.slider(1, 1.0f);
    c.slider(2, 0.0f);
    c.slider(3, 0.0f);
    c.ownPosition(4, 3);
    c.combo(5, 1.0f, p0 * 100.0f);
    c.cleared(6);
    c.step(&MP_calcPixelChromaticMove);

    focus(c, 0.16f, 0.7f, 3, p0 * 100.0f);
    lightShadow(c, 0.5f - 0.3f * p0, 0.5f + 0.25f * p0);
    centerLight(c, 0.5f + 0.25f * p0, 0.5f - 0.4f * p0, 3);
    dynamicLuminance(c, p1);
    grain(c, p2);
    return c.finish();
}

// Blends a smoothed copy over the picture, then raises local and soft colour contrast to bring
// back definition.
MP_Result MP_calcPixelStyleOrton(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(6, 3, 4);
    basicTools(c, 0.5f, 0.5f, 0.5f + 0.1f * p0, ptc::kMidtoneMask);

    // The smoothing settings are constant; p0 acts only through the opacity.
    c.slider(0, 0.2f);
    c.slider(1, 0.5f);
    c.curve(2, ptc::kMidtoneMask);
    c.combo(3, 0.0f, p0 * 100.0f);
    c.cleared(4);
    c.step(&MP_calcPixelImageSmooth);

    localContrast(c, 0.2f, 0.25f + 0.5f * p0, ptc::kMidtoneMask, false);

    const float soft[6] = {0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f};
    c.slider(0, 0.5f);
    c.slider(1, p0);
    c.curve(2, soft);
    c.combo(3);
    c.cleared(4);
    c.step(&MP_calcPixelSoftRGBContrast);

    dynamicLuminance(c, p1);
    grain(c, p2);
    return c.finish();
}

// Centre light, focus and a shift of the three colour gammas: at p0 = 1 they are 0.65, 0.6 and
// 0.425.
MP_Result MP_calcPixelStyleLomo(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(7, 4, 5);
    centerLight(c, 0.5f + 0.15f * p0, 0.5f - 0.5f * p0, 3);
    basicTools(c, 0.5f - 0.05f * p0, 0.5f + 0.25f * p0, 0.5f, ptc::kMidtoneMask);
    focus(c, 0.2f, 0.7f, 3, p0 * 100.0f);

    c.slider(0, 0.5f + 0.15f * p0);
    c.slider(1, 0.5f + 0.1f * p0);
    c.slider(2, 0.5f - 0.075f * p0);
    c.combo(3);
    c.cleared(4);
    c.step(&MP_calcPixelGammaColor);

    const float curve[6] = {0.0f, 0.2f + 0.04f * p0, 0.4f + 0.03f * p0, 0.6f, 0.8f, 1.0f};
    gradation(c, curve);
    dynamicLuminance(c, p1);
    grain(c, p2);
    return c.finish();
}

// The only style without grain: its third slider feeds the enhance step and its fourth the bleach
// bypass.
MP_Result MP_calcPixelStyleDragan(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                  int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(9, 4, 5);
    c.slider(0, 0.3f * p0);
    c.slider(1, 1.0f - p3);
    c.curve(2, ptc::kMidtoneMask);
    c.combo(3);
    c.cleared(4);
    c.step(&MP_calcPixelBleachBypass);

    localContrast(c, 0.1f, 0.25f - 0.125f * p0, ptc::kFlatMask, true);

    c.slider(0, 0.1f);
    c.slider(1, 0.5f * p2 + 0.1f * p0);
    c.slider(2, p0);
    c.curve(3, ptc::kFlatMask);
    c.combo(4);
    c.cleared(5);
    c.step(&MP_calcPixelEnhance, 0.1f);

    localContrast(c, 0.3f, 0.25f + 0.5f * p0, ptc::kMidtoneMask, true);
    localContrast(c, 1.0f, 0.25f + 0.5f * p0, ptc::kMidtoneMask, true);
    // Sharpen, average, sharpen again. One loop serves because the operators take the same rows:
    // strength, mask, combo, geometry.
    for (ptc::Front f : {static_cast<ptc::Front>(&MP_calcPixelSharpen), static_cast<ptc::Front>(&MP_calcPixelDeNoiseAverage),
                    static_cast<ptc::Front>(&MP_calcPixelSharpen)}) {
        c.slider(0, p0);
        c.curve(1, ptc::kFlatMask);
        c.combo(2);
        c.cleared(3);
        c.step(f);
    }
    dynamicLuminance(c, p1);
    return c.finish();
}

// At p0 = 1 the curve is {0, 0.02, 0.28, 0.65, 0.9, 1}: darks are crushed and lights lifted. Fine
// local contrast then drops to 0 while the broad pass rises to 0.75.
MP_Result MP_calcPixelStyleLithPrint(int width, int height, const uint16_t* source, uint16_t* destination,
                                     int srcBpp, int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(7, 4, 5);
    const float curve[6] = {0.0f, 0.2f - 0.18f * p0, 0.4f - 0.12f * p0, 0.6f + 0.05f * p0, 0.8f + 0.1f * p0, 1.0f};
    gradation(c, curve);
    localContrast(c, 0.1f, 0.25f - 0.25f * p0, ptc::kMidtoneMask, true);
    localContrast(c, 1.0f, 0.25f + 0.5f * p0, ptc::kMidtoneMask, true);

    c.curve(0, ptc::kFlatMask);
    c.ownColour(1, 3);
    c.combo(2);
    c.cleared(3);
    c.step(&MP_calcPixelSepia);

    const float glow[6] = {0.0f, 0.04f, 0.1f, 0.6f, 0.8f, 1.0f};
    bloom(c, 0.15f, p0, 0.35385185f, glow);
    dynamicLuminance(c, p1);
    grain(c, p2);
    return c.finish();
}

// Brightness comes before the two colour filters here, so they and the glow work on the adjusted
// tones.
MP_Result MP_calcPixelStyleInfrared(int width, int height, const uint16_t* source, uint16_t* destination,
                                    int srcBpp, int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(6, 3, 4);
    localContrast(c, 0.1f, 0.25f - 0.25f * p0, ptc::kFlatMask, true);
    dynamicLuminance(c, p1);
    const float filters[2][3] = {{0.0f, 0.5f * p0, 0.0f}, {0.2911f, 0.95f * p0, 1.0f}};
    for (const auto& f : filters) {
        c.slider(0, f[0]);
        c.slider(1, f[1]);
        c.slider(2, f[2]);
        c.combo(3);
        c.cleared(4);
        c.step(&MP_calcPixelColorFilter);
    }
    bloom(c, 0.1f, 0.3f * p0, 0.348148f, ptc::kGlowMask);
    grain(c, p2);
    return c.finish();
}

// At p0 = 1 the key curve is {0, 0.28, 0.64, 0.82, 0.93, 1}. The eleventh step is the tint, added
// after the shared chain.
MP_Result MP_calcPixelStyleHighKey(int width, int height, const uint16_t* source, uint16_t* destination,
                                   int srcBpp, int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(11, 5, 6);
    const float key[6] = {0.0f, 0.2f + 0.08f * p0, 0.4f + 0.24f * p0, 0.6f + 0.22f * p0, 0.8f + 0.13f * p0, 1.0f};
    keyChain(c, *params, ptc::kHighlightMask, key);
    c.slider(0, 0.5f * params->p[4][0]);
    c.curve(1, ptc::kFlatMask);
    c.combo(2);
    c.cleared(3);
    c.step(&MP_calcPixelColorTint);
    return c.finish();
}

// Mirror of the high key: at p0 = 1 the curve sinks to {0, 0.07, 0.18, 0.36, 0.72, 1}, and local
// contrast works through the shadow mask.
MP_Result MP_calcPixelStyleLowKey(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                  int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(10, 4, 5);
    const float key[6] = {0.0f, 0.2f - 0.13f * p0, 0.4f - 0.22f * p0, 0.6f - 0.24f * p0, 0.8f - 0.08f * p0, 1.0f};
    keyChain(c, *params, ptc::kShadowMask, key);
    return c.finish();
}

MP_Result MP_calcPixelStyleCross(int width, int height, const uint16_t* source, uint16_t* destination, int srcBpp,
                                 int dstBpp, MP_Params* params)
{
    TK_STYLE_BEGIN(4, 6, 7);
    // Sliders run 0 to 1 with 0.5 as neutral, mapped to -0.5 to 0.5.
    const float r = (p0 * 2.0f - 1.0f) * 0.5f, g = (p1 * 2.0f - 1.0f) * 0.5f, b = (p2 * 2.0f - 1.0f) * 0.5f;
    // Each channel loses a quarter of the other two. With red at 1 and the others at 0.5, t is
    // {0.5, -0.125, -0.125}.
    const float t[3] = {r - (g + b) * 0.25f, g - (r + b) * 0.25f, b - (r + g) * 0.25f};
    for (int ch = 0; ch < 3; ++ch) {
        // A positive t flattens the middle of the channel's curve and a negative one steepens it.
        // Since t stays within -0.75 to 0.75, the points keep rising: at 0.75 they are 0.346,
        // 0.471, 0.529 and 0.654.
        const float ys[6] = {0.0f, 0.2f + 0.195f * t[ch], 0.4f + 0.095f * t[ch], 0.6f - 0.095f * t[ch],
                             0.8f - 0.195f * t[ch], 1.0f};
        c.curve(ch, ys);
    }
    c.combo(3);
    c.cleared(4);
    c.step(&MP_calcPixelColorGradation);
    dynamicLuminance(c, p3);
    grain(c, params->p[4][0]);
    c.slider(0, 0.75f);
    c.slider(1, 0.05f);
    // One border slider fills all four rows, so they stay equal.
    for (int k = 2; k <= 5; ++k)
        c.slider(k, params->p[5][0]);
    c.curve(6, ptc::kFlatMask);
    c.combo(7);
    c.cleared(8);
    c.step(&MP_calcPixelSoftBorderlight);
    return c.finish();
}
