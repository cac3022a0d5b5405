// Parity rows of the colour effect kernels: the table runs the layered road of each
// (a layer mode and a geometry set); the test below runs their plain roads on a
// picture with the corner colours, where both roads must agree sample for sample
// or within the rounding of the float sums.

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

void UnderWater(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][1] = 100.0f;
}
void UnderWaterDeep(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][1] = 100.0f;
}
void UnderWaterLayered(MP_Params& p)
{
    UnderWater(p);
    p.p[1][0] = 13.0f; // hard light
    p.p[1][1] = 80.0f;
    ParitySetGeometry(p, 2);
}

void Solarize(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][1] = 100.0f;
}
void SolarizeLayered(MP_Params& p)
{
    Solarize(p);
    p.p[1][0] = 9.0f; // screen
    p.p[1][1] = 70.0f;
    ParitySetGeometry(p, 2);
}

void ColorTint(MP_Params& p)
{
    p.p[0][0] = 0.4f;
    Curve(p, 1, {0.1f, 0.3f, 0.8f, 1.0f, 0.9f, 0.5f});
    p.p[2][1] = 100.0f;
}
void ColorTintFlat(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    Curve(p, 1, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    p.p[2][1] = 100.0f;
}
void ColorTintLayered(MP_Params& p)
{
    ColorTint(p);
    p.p[2][0] = 4.0f;
    p.p[2][1] = 85.0f;
    ParitySetGeometry(p, 3);
}

void RedEyes(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][1] = 100.0f;
}
void RedEyesFull(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[1][1] = 100.0f;
}
void RedEyesLayered(MP_Params& p)
{
    RedEyes(p);
    p.p[1][0] = 13.0f;
    p.p[1][1] = 60.0f;
    ParitySetGeometry(p, 2);
}

// Tolerance 1: the float blend of the layered road and the device's own rounding of
// the square root and division of the solarize fold.
const ParityRow kRows[] = {
    {"MP_calcPixelUnderWater", UnderWaterLayered, 1},
    {"MP_calcPixelColorSolarize", SolarizeLayered, 1},
    {"MP_calcPixelColorTint", ColorTintLayered, 1},
    {"MP_calcPixelRedEyes", RedEyesLayered, 1},
};
TK_PARITY_ROWS(kRows);

// The underwater and red-eye plain roads are integer or exact float work: equal.
const ParityRow kPlainRows[] = {
    {"MP_calcPixelUnderWater", UnderWater, 0},
    {"MP_calcPixelUnderWater", UnderWaterDeep, 0},
    {"MP_calcPixelColorSolarize", Solarize, 1},
    {"MP_calcPixelColorTint", ColorTint, 1},
    {"MP_calcPixelColorTint", ColorTintFlat, 0},
    {"MP_calcPixelRedEyes", RedEyes, 0},
    {"MP_calcPixelRedEyes", RedEyesFull, 0},
};

TK_PARITY_PLAIN_ROWS(kPlainRows);

} // namespace
