// Parity rows of the colour grading kernels: each runs with sliders away from their
// neutral values; rows with a layer mode and a geometry set run the layered road,
// the others the plain one.

#include "parity_rows.h"
#include "pocl_fixture.h"

#include <cstdlib>
#include <vector>

namespace {

void Curve(MP_Params& p, int row, const float (&ys)[6])
{
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * static_cast<float>(k);
        p.p[row][2 * k + 1] = ys[k];
    }
}

void GreyscalePlain(MP_Params& p)
{
    const float w[6] = {0.9f, 0.3f, 0.6f, 0.2f, 0.75f, 0.1f};
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = w[k];
    p.p[6][1] = 100.0f;
}

void GreyscaleLayered(MP_Params& p)
{
    GreyscalePlain(p);
    p.p[6][0] = 13.0f; // hard light
    p.p[6][1] = 80.0f;
    ParitySetGeometry(p, 7);
}

void Whitebalance(MP_Params& p)
{
    p.p[0][2] = 0.9f;
    p.p[0][3] = 0.8f;
    p.p[0][4] = 0.6f;
    p.p[1][1] = 100.0f;
}

void WhitebalanceLayered(MP_Params& p)
{
    Whitebalance(p);
    p.p[1][1] = 70.0f;
    ParitySetGeometry(p, 2);
}

void ColorMix(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.7f;
    p.p[1][4] = 0.3f;
    p.p[2][1] = 100.0f;
}

void ColorMixLayered(MP_Params& p)
{
    ColorMix(p);
    p.p[2][0] = 9.0f; // screen
    p.p[2][1] = 90.0f;
    ParitySetGeometry(p, 3);
}

void ColorIntensity(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    Curve(p, 1, {0.2f, 0.5f, 0.9f, 1.0f, 0.8f, 0.6f});
    p.p[2][1] = 100.0f;
}

// A mask of six equal values is that value everywhere on both roads.
void ColorIntensityFlatMask(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    Curve(p, 1, {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f});
    p.p[2][1] = 100.0f;
}

void ColorIntensityLayered(MP_Params& p)
{
    ColorIntensity(p);
    p.p[0][0] = 0.3f;
    p.p[2][0] = 4.0f; // average
    p.p[2][1] = 100.0f;
    ParitySetGeometry(p, 3);
}

void HueShift(MP_Params& p)
{
    const float v[6] = {0.8333333f, 0.3f, 0.65f, 0.1f, 0.9f, 0.45f};
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = v[k];
    p.p[6][1] = 100.0f;
}

void HueShiftLayered(MP_Params& p)
{
    HueShift(p);
    p.p[6][1] = 60.0f;
    ParitySetGeometry(p, 7);
}

void HueExpose(MP_Params& p)
{
    const float v[6] = {1.0f, 0.2f, 0.7f, 0.0f, 0.85f, 0.4f};
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = v[k];
    p.p[6][1] = 100.0f;
}

void HueExposeLayered(MP_Params& p)
{
    HueExpose(p);
    p.p[6][0] = 2.0f; // darken
    ParitySetGeometry(p, 7);
}

void LightShadow(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.1f;
    p.p[2][0] = 0.8f;
    p.p[3][0] = 0.25f;
    p.p[4][1] = 100.0f;
}

void LightShadowLayered(MP_Params& p)
{
    LightShadow(p);
    p.p[4][1] = 75.0f;
    ParitySetGeometry(p, 5);
}

void ColorLightShadow(MP_Params& p)
{
    p.p[0][0] = 0.85f;
    p.p[1][0] = 0.2f;
    p.p[2][1] = 100.0f;
}

void ColorLightShadowLayered(MP_Params& p)
{
    ColorLightShadow(p);
    p.p[2][0] = 3.0f; // multiply
    p.p[2][1] = 100.0f;
    ParitySetGeometry(p, 3);
}

void BleachBypass(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.4f;
    Curve(p, 2, {0.3f, 0.6f, 0.9f, 1.0f, 1.0f, 0.7f});
    p.p[3][1] = 100.0f;
}

void BleachBypassLayered(MP_Params& p)
{
    BleachBypass(p);
    p.p[3][1] = 85.0f;
    ParitySetGeometry(p, 4);
}

// The table's rows run the layered road (a blend mode or opacity and a geometry set).
const ParityRow kRows[] = {
    {"MP_calcPixelGreyscale", GreyscaleLayered, 1},
    {"MP_calcPixelWhitebalance", WhitebalanceLayered, 1},
    {"MP_calcPixelColorMix", ColorMixLayered, 1},
    {"MP_calcPixelColorIntensity", ColorIntensityLayered, 1},
    {"MP_calcPixelHueShift", HueShiftLayered, 1},
    {"MP_calcPixelHueExpose", HueExposeLayered, 1},
    {"MP_calcPixelLightShadow", LightShadowLayered, 1},
    {"MP_calcPixelColorLightShadow", ColorLightShadowLayered, 1},
    {"MP_calcPixelBleachBypass", BleachBypassLayered, 1},
};

TK_PARITY_ROWS(kRows);

} // namespace

namespace {

// The plain road of the same kernels (mode 0, opacity 100, no geometry), on a
// picture that also holds black, white, greys and saturated primaries.
const ParityRow kPlainRows[] = {
    {"MP_calcPixelGreyscale", GreyscalePlain, 1},
    {"MP_calcPixelWhitebalance", Whitebalance, 1},
    {"MP_calcPixelColorMix", ColorMix, 1},
    {"MP_calcPixelColorIntensity", ColorIntensity, 1},
    {"MP_calcPixelColorIntensity", ColorIntensityFlatMask, 1},
    {"MP_calcPixelHueShift", HueShift, 1},
    {"MP_calcPixelHueExpose", HueExpose, 1},
    {"MP_calcPixelLightShadow", LightShadow, 1},
    {"MP_calcPixelColorLightShadow", ColorLightShadow, 1},
    {"MP_calcPixelBleachBypass", BleachBypass, 1},
};

TK_PARITY_PLAIN_ROWS(kPlainRows);

} // namespace
