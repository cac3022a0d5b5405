// Parity rows of the curve kernels: each runs with its rows away from their neutral
// values, on the plain road and on the layered road (blend mode, opacity and a
// geometry set).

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

void Layered(MP_Params& p, int combo, int geometry)
{
    p.p[combo][0] = 13.0f; // hard light
    p.p[combo][1] = 80.0f;
    ParitySetGeometry(p, geometry);
}

void Negative(MP_Params& p) { p.p[0][1] = 100.0f; }
void NegativeLayered(MP_Params& p) { Layered(p, 0, 1); }

void Sepia(MP_Params& p)
{
    Curve(p, 0, {0.1f, 0.9f, 0.3f, 1.0f, 0.6f, 0.2f});
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.8f;
    p.p[1][4] = 0.6f;
    p.p[2][1] = 100.0f;
}
void SepiaFlatMask(MP_Params& p)
{
    Sepia(p);
    Curve(p, 0, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
}
void SepiaLayered(MP_Params& p)
{
    Sepia(p);
    Layered(p, 2, 3);
}

void Channels(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.55f;
    p.p[3][1] = 100.0f;
}
void ChannelsClipped(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = 0.5f;
    p.p[3][1] = 100.0f;
}
void ChannelsLayered(MP_Params& p)
{
    Channels(p);
    Layered(p, 3, 4);
}

void Gradation(MP_Params& p)
{
    Curve(p, 0, {0.0f, 0.35f, 0.55f, 0.7f, 0.85f, 1.0f});
    p.p[1][1] = 100.0f;
}
void GradationLayered(MP_Params& p)
{
    Gradation(p);
    Layered(p, 1, 2);
}

void Posterize(MP_Params& p)
{
    p.p[0][0] = 0.48f;
    p.p[1][1] = 100.0f;
}
void PosterizeFine(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[1][1] = 100.0f;
}
void PosterizeLayered(MP_Params& p)
{
    Posterize(p);
    Layered(p, 1, 2);
}

void Palette(MP_Params& p)
{
    const float s[8] = {0.9f, 0.2f, 0.5f, 0.7f, 0.1f, 1.0f, 0.0f, 0.65f};
    for (int k = 0; k < 8; ++k)
        p.p[k][0] = s[k];
    p.p[8][1] = 100.0f;
}
void PaletteLayered(MP_Params& p)
{
    Palette(p);
    Layered(p, 8, 9);
}

// Relief lights: radius 10 (the stripes' overlap covers it), the light off-centre.
void Relief(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.3f;
    p.p[2][1] = 0.7f;
    p.p[3][1] = 100.0f;
}
void ReliefLayered(MP_Params& p)
{
    Relief(p);
    Layered(p, 3, 4);
}
void ReliefSmall(MP_Params& p)
{
    Relief(p);
    p.p[0][0] = 0.0f; // radius 1
    p.p[1][0] = 1.0f;
}

// The layered road of each kernel through the table test (whole, striped, chained).
const ParityRow kRows[] = {
    {"MP_calcPixelLightTuner", ReliefLayered, 1},
    {"MP_calcPixelWaxPaint", ReliefLayered, 1},
    {"MP_calcPixelPlastics", ReliefLayered, 1},
    {"MP_calcPixelSepia", SepiaLayered, 1},
    {"MP_calcPixelGammaColor", ChannelsLayered, 1},
    {"MP_calcPixelColorBalance", ChannelsLayered, 1},
    {"MP_calcPixelGradationLagrange", GradationLayered, 1},
    {"MP_calcPixelPosterize", PosterizeLayered, 1},
    {"MP_calcPixelColorPalette", PaletteLayered, 1},
};

TK_PARITY_ROWS(kRows);

// The plain road and the settings the table leaves out, on a picture that also
// holds black, white, greys and saturated primaries.
const ParityRow kPlainRows[] = {
    {"MP_calcPixelNegative", Negative, 0},
    {"MP_calcPixelNegative", NegativeLayered, 1},
    {"MP_calcPixelSepia", Sepia, 1},
    {"MP_calcPixelSepia", SepiaFlatMask, 1},
    {"MP_calcPixelGammaColor", Channels, 1},
    {"MP_calcPixelColorBalance", Channels, 1},
    {"MP_calcPixelColorBalance", ChannelsClipped, 1},
    {"MP_calcPixelGradationLagrange", Gradation, 1},
    {"MP_calcPixelPosterize", Posterize, 1},
    {"MP_calcPixelPosterize", PosterizeFine, 1},
    {"MP_calcPixelColorPalette", Palette, 1},
    {"MP_calcPixelLightTuner", Relief, 1},
    {"MP_calcPixelWaxPaint", Relief, 1},
    {"MP_calcPixelWaxPaint", ReliefSmall, 1},
    {"MP_calcPixelPlastics", Relief, 1},
};

TK_PARITY_PLAIN_ROWS(kPlainRows);

} // namespace
