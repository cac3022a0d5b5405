// Parity rows of the light operators' kernels: bilateral smoothing, glow, local
// contrast and chroma balance. The kernels compute the fronts' rules; what differs
// is the rounding of exp and pow on the device against the fronts' tables and the
// spline evaluated from its coefficients against the spline table.

#include "parity_rows.h"

namespace {

void curve(MP_Params& p, int row)
{
    const float ys[6] = {0.2f, 0.5f, 0.9f, 1.0f, 0.8f, 0.6f};
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = i * 0.2f;
        p.p[row][2 * i + 1] = ys[i];
    }
}

void ChannelSmoothSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 1.0f;
    p.p[4][0] = 9.0f; // screen
    p.p[4][1] = 80.0f;
    ParitySetGeometry(p, 5);
}

void ImageSmoothSetup(MP_Params& p)
{
    p.p[0][0] = 0.0125f;
    p.p[1][0] = 0.25f;
    curve(p, 2);
    p.p[3][1] = 100.0f;
    ParitySetGeometry(p, 4);
}

void ColorSmoothSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.5f;
    p.p[2][2] = 0.39f;
    p.p[2][3] = 0.5f;
    p.p[2][4] = 0.74f;
    p.p[3][1] = 100.0f;
}

void VeilingGlareSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.7f;
    curve(p, 2);
    p.p[3][0] = 3.0f;
    p.p[3][1] = 90.0f;
    ParitySetGeometry(p, 4);
}

void ImageBloomSetup(MP_Params& p)
{
    p.p[0][0] = 0.0125f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.387097f;
    curve(p, 3);
    p.p[4][1] = 100.0f;
    ParitySetGeometry(p, 5);
}

void LocalContrastSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.9f;
    curve(p, 2);
    p.p[3][1] = 100.0f;
    ParitySetGeometry(p, 4);
}

void LocalContourSetup(MP_Params& p)
{
    p.p[0][0] = 0.0125f;
    p.p[1][0] = 0.85f;
    curve(p, 2);
    p.p[3][0] = 12.0f; // soft light
    p.p[3][1] = 100.0f;
}

void ColorContrastSetup(MP_Params& p)
{
    p.p[0][0] = 0.0105f;
    p.p[1][0] = 0.6f;
    curve(p, 2);
    p.p[3][1] = 100.0f;
    ParitySetGeometry(p, 4);
}

void BalanceChromaSetup(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.49f;
    curve(p, 2);
    p.p[3][1] = 70.0f;
    ParitySetGeometry(p, 4);
}

const ParityRow kRows[] = {
    {"MP_calcPixelChannelSmooth", ChannelSmoothSetup, 1},
    {"MP_calcPixelImageSmooth", ImageSmoothSetup, 1},
    {"MP_calcPixelColorSmooth", ColorSmoothSetup, 1},
    {"MP_calcPixelSkySmooth", ColorSmoothSetup, 1},
    {"MP_calcPixelVeilingGlare", VeilingGlareSetup, 1},
    {"MP_calcPixelImageBloom", ImageBloomSetup, 1},
    {"MP_calcPixelLocalContrast", LocalContrastSetup, 1},
    // One device step in a first run moves the contour gain 20 k d by 21 / 65535 in
    // the second run of a chain: the tolerance covers that amplification.
    {"MP_calcPixelLocalContour", LocalContourSetup, 3},
    {"MP_calcPixelColorContrast", ColorContrastSetup, 1},
    {"MP_calcPixelBalanceChroma", BalanceChromaSetup, 1},
};

TK_PARITY_ROWS(kRows);

} // namespace
