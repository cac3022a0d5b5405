// The film-type pass (a film stock's record blended towards neutral by the film
// intensity, then up to eight fixed operators) and the colour-tone pass (one or
// two tone colours through the sepia operator along a luminance curve).

#include "chain/chain_host.h"
#include "chain/chain_rows.h"
#include "chain/post_processing.h"

#include <cmath>

using namespace Chain;

namespace {

// Moves a value away from the midpoint 0.5 but keeps it on its side: the distance is raised to the
// power 0.75, so 0.6 with distance 0.1 becomes about 0.678. Exactly 0.5 gets sign 0 and stays put,
// which the neutral test on the palette relies on.
float reshapePalette(float p)
{
    const float d = p - 0.5f;
    const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    return 0.5f + sign * std::pow(std::fabs(d), 0.75f);
}

bool differs(float v, float neutral) { return std::fabs(v - neutral) >= 0.001f; }

// A film type's values are taken as its file gives them; what reaches an operator
// stays in the range of the operator's row.
float unit(float v) { return std::fmin(std::fmax(v, 0.0f), 1.0f); }

} // namespace

// A film type below 1, a null dock or a failed record lookup leaves the picture untouched, grain
// included. Otherwise the passes run one after another on the same picture, so their order affects
// the result, and each one refills params before it sets its own rows.
void CPostProcessing::ProcessFilmType(int fullWidth, int fullHeight, bool, RGB48* picture, int w, int h)
{
    SFilmTypeRecord q;
    IPostProcessingDock* dock = PostProcessingDock();
    if (m_iFilmType < 1 || !dock || !dock->getFilmTypeRecord(m_iFilmType, &q))
        return;
    const float e = m_fFilmIntensity;
    const float G = e * q.gradation;
    const float S = std::fmin(std::fmax(e * q.denoisesharp, -1.0f), 1.0f);
    const float I = unit(e * q.infrared);
    // Blends from neutral 0.5 to the record's value by the intensity: with e = 0.5, a value of 0.8
    // gives 0.25 + 0.4 = 0.65. With e = 0 the result is 0.5 and the matching pass is skipped.
    auto half = [e](float v) { return unit(0.5f * (1.0f - e) + e * v); };
    const float B = half(q.brightness);
    const float K = half(q.contrast);
    const float U = half(q.saturation);
    // The same blend with 0.36 as neutral; the test before the temperature pass has to use the
    // same number.
    const float T = unit(0.36f * (1.0f - e) + e * q.temperature);
    float pal[8] = {half(q.pal_red), half(q.pal_ora), half(q.pal_yel), half(q.pal_grn),
                    half(q.pal_cya), half(q.pal_blu), half(q.pal_pur), half(q.pal_mag)};
    for (float& p : pal)
        p = reshapePalette(p);

    MP_Params params;
    auto run = [&](const char* kernel) { RunKernel(kernel, picture, w, h, &params, -1, 0.0f, 0.0f, true, true); };

    if (I > 0.005f) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        const float Q = 0.5f * (1.0f - I);
        const float rows[6] = {Q, Q + 0.4f * I, Q + I, Q + 0.1f * I, Q, Q};
        for (int r = 0; r < 6; ++r)
            SetValueRow(params, r, rows[r]);
        SetBlendRow(params, 6);
        run("MP_calcPixelHueExpose");
    }
    bool palette = false;
    for (float p : pal)
        palette = palette || differs(p, 0.5f);
    if (palette) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        for (int r = 0; r < 8; ++r)
            SetValueRow(params, r, pal[r]);
        SetBlendRow(params, 8);
        run("MP_calcPixelColorPalette");
    }
    if (std::fabs(G) >= 0.001f) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        // Interleaved x, y points with fixed ends. G = 0.1 gives y = 0, 0.1, 0.35, 0.65, 0.9, 1, a
        // steeper middle; a negative G flattens it instead. The clamp holds the inner points
        // within 0 to 1 for large G.
        const float curve[12] = {0.0f, 0.0f, 0.2f, unit(0.2f - G), 0.4f, unit(0.4f - 0.5f * G),
                                 0.6f, unit(0.6f + 0.5f * G), 0.8f, unit(0.8f + G), 1.0f, 1.0f};
        for (int i = 0; i < 12; ++i)
            params.p[0][i] = curve[i];
        SetBlendRow(params, 1);
        run("MP_calcPixelGradationLagrange");
    }
    // Brightness and contrast share one operator, so a change in either runs it with both values.
    if (differs(B, 0.5f) || differs(K, 0.5f)) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        SetValueRow(params, 0, B);
        SetValueRow(params, 1, K);
        SetValueRow(params, 2, 0.5f);
        SetFlatCurveRow(params, 3);
        SetBlendRow(params, 4);
        run("MP_calcPixelBasicTools");
    }
    if (std::fabs(S) >= 0.001f) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        // The row takes the magnitude only; the sign of S picks the operator, negative for denoise
        // and positive for sharpen.
        SetValueRow(params, 0, S < 0.0f ? -S : S);
        SetFlatCurveRow(params, 1);
        SetBlendRow(params, 2);
        run(S < 0.0f ? "MP_calcPixelDeNoiseAverage" : "MP_calcPixelSharpen");
    }
    if (differs(U, 0.5f)) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        SetValueRow(params, 0, U);
        SetFlatCurveRow(params, 1);
        SetBlendRow(params, 2);
        run("MP_calcPixelColorIntensity");
    }
    if (differs(T, 0.36f)) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        SetValueRow(params, 0, T);
        SetFlatCurveRow(params, 1);
        SetBlendRow(params, 2);
        run("MP_calcPixelColorTemperature");
    }
    // The amount comes straight from the member and is not scaled by the film intensity, so grain
    // still runs at intensity 0. Only the grain size comes from the record.
    if (std::fabs(m_fFilmGrain) >= 0.001f) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        SetValueRow(params, 0, m_fFilmGrain);
        SetValueRow(params, 1, unit(q.grainsize));
        SetGrainCurveRow(params, 2);
        SetBlendRow(params, 3);
        run("MP_calcPixelAddGrain");
    }
}

void CPostProcessing::ProcessColorTones(int fullWidth, int fullHeight, bool, RGB48* picture, int w, int h,
                                        int type, float opacity, float saturation)
{
    // Keeps type - 1 inside the eight entries of the table.
    if (type < 1 || type > 8)
        return;
    // White stays in both colours when there is no dock to supply them.
    float c1[3] = {1.0f, 1.0f, 1.0f}, c2[3] = {1.0f, 1.0f, 1.0f};
    if (IPostProcessingDock* dock = PostProcessingDock())
        dock->getColorTonesColors(&c1[0], &c1[1], &c1[2], &c2[0], &c2[1], &c2[2]);
    SaturateToneColor(c1[0], c1[1], c1[2], saturation, &c1[0], &c1[1], &c1[2]);
    SaturateToneColor(c2[0], c2[1], c2[2], saturation, &c2[0], &c2[1], &c2[2]);

    // Curves as factors of the opacity, per type: first pass, then second pass
    // (an empty second curve means one pass).
    struct Pass {
        bool opposite;
        float y[6];
    };
    struct Tones {
        Pass first;
        bool two;
        Pass second;
    };
    // Types 1 to 4 use the first colour in one pass. Types 5 to 8 lay down the second colour
    // first, then the first colour along a different curve; type 5, for example, weights them to
    // opposite ends.
    static const Tones kTones[8] = {
        {{false, {1, 1, 1, 1, 1, 1}}, false, {}},
        {{false, {1, 0.9f, 0.7f, 0.3f, 0.1f, 0}}, false, {}},
        {{false, {0, 0.1f, 0.3f, 0.7f, 0.9f, 1}}, false, {}},
        {{false, {0, 0.5f, 0.9f, 0.9f, 0.5f, 0}}, false, {}},
        {{true, {1, 0.9f, 0.7f, 0.3f, 0.1f, 0}}, true, {false, {0, 0.35f, 0.6f, 0.75f, 0.9f, 1}}},
        {{true, {1, 0.6f, 0.2f, 0.05f, 0.02f, 0}}, true, {false, {0, 0.05f, 0.1f, 0.3f, 0.8f, 1}}},
        {{true, {1, 0.9f, 0.65f, 0.36f, 0.09f, 0}}, true, {false, {0, 0.09f, 0.36f, 0.65f, 0.9f, 1}}},
        {{true, {1, 0.8f, 0.1f, 0.1f, 0.8f, 1}}, true, {false, {0, 0.14f, 0.85f, 0.85f, 0.14f, 0}}},
    };
    const Tones& tones = kTones[type - 1];
    MP_Params params;
    // Scales the curve by the opacity: type 2 at 0.5 gives 0.5, 0.45, 0.35, 0.15, 0.05, 0. The
    // colour goes into entries 2 to 4 of row 1, after the clear has zeroed the rest.
    auto pass = [&](const Pass& p) {
        FillBaseParams(&params, fullWidth, fullHeight, w, h);
        const float O = opacity;
        SetCurveRow(params, 0, p.y[0] * O, p.y[1] * O, p.y[2] * O, p.y[3] * O, p.y[4] * O, p.y[5] * O);
        const float* c = p.opposite ? c2 : c1;
        ClearRow(params, 1);
        params.p[1][2] = c[0];
        params.p[1][3] = c[1];
        params.p[1][4] = c[2];
        SetBlendRow(params, 2);
        RunKernel("MP_calcPixelSepia", picture, w, h, &params, -1, 0.0f, 0.0f, true, true);
    };
    pass(tones.first);
    // The flag decides this, not the contents of the second curve.
    if (tones.two)
        pass(tones.second);
}
