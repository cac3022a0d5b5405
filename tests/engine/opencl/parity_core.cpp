// Parity rows of the kernels that the engine's own families bring.

#include "parity_rows.h"

namespace {

void MandelbrotSetup(MP_Params& p)
{
    p.p[0][0] = 0.0241f;
    p.p[1][0] = 0.02f;
    p.p[2][0] = 0.25f;
    p.p[3][0] = 0.45f;
    p.p[3][1] = 0.55f;
    p.p[4][2] = 0.5f;
    p.p[4][3] = 0.7f;
    p.p[4][4] = 0.7f;
    p.p[5][0] = 4.0f;  // average
    p.p[5][1] = 75.0f; // opacity
    ParitySetGeometry(p, 6);
}

void HDRaverageSetup(MP_Params& p) { p.p[2][0] = 0.37f; }

void NegativeSetup(MP_Params& p)
{
    p.p[0][0] = 9.0f; // screen
    p.p[0][1] = 60.0f;
    ParitySetGeometry(p, 1);
}

// Default tolerance: one step in 16 bits (float rounding of the blend).
const ParityRow kRows[] = {
    {"MP_calcPixelMandelbrot", MandelbrotSetup, 1},
    {"MP_calcPixelNegative", NegativeSetup, 1},
    {"MP_calcPixelHDRaverage", HDRaverageSetup, 0, 2},
};


TK_PARITY_ROWS(kRows);

} // namespace
