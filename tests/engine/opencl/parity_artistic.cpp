// Parity rows of the artistic kernels. The device takes the neighbour powers, the
// curves and the colour intensification at the same integer indices as the
// processor's tables but computes them directly, so the pictures differ by the
// rounding of those powers and curves; the pop-art kernel posterises without the
// processor table's 0.99 scale and 0.005 lift (at most 0.005 of the range) and
// lets the saturation reach 0.

#include "parity_rows.h"
#include "pocl_fixture.h"

namespace {

void Curve(MP_Params& p, int row, const float (&ys)[6])
{
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * static_cast<float>(k);
        p.p[row][2 * k + 1] = ys[k];
    }
}

void Comic(MP_Params& p)
{
    p.p[0][0] = 0.06f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.4f;
    p.p[3][0] = 0.6f;
    p.p[4][2] = 0.1f;
    p.p[4][3] = 0.05f;
    p.p[4][4] = 0.3f;
    p.p[5][1] = 100.0f;
}
void ComicLayered(MP_Params& p)
{
    Comic(p);
    p.p[5][0] = 9.0f;
    p.p[5][1] = 80.0f;
    ParitySetGeometry(p, 6);
}

void Pencil(MP_Params& p)
{
    p.previewscalingfactor = 0.2f; // r = 5, as the stripes' overlap
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.4f;
    Curve(p, 2, {0.2f, 0.6f, 1.0f, 1.0f, 0.9f, 0.7f});
    p.p[3][1] = 100.0f;
}
void PencilLayered(MP_Params& p)
{
    Pencil(p);
    p.p[3][0] = 4.0f;
    p.p[3][1] = 70.0f;
    ParitySetGeometry(p, 4);
}

void Popart(MP_Params& p)
{
    p.p[0][0] = 0.12f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 0.3f;
    p.p[4][0] = 0.8f;
    p.p[5][1] = 100.0f;
}
// Finest steps: a chained second run starts from pictures that differ by the first
// run's tolerance, and a coarse step would carry that over as a whole step.
void PopartLayered(MP_Params& p)
{
    Popart(p);
    p.p[4][0] = 1.0f;
    p.p[0][0] = 0.25f;
    p.p[5][0] = 13.0f;
    p.p[5][1] = 85.0f;
    ParitySetGeometry(p, 6);
}

void Psycho(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.3f;
    Curve(p, 3, {0.0f, 0.5f, 1.0f, 1.0f, 0.7f, 0.4f});
    p.p[4][1] = 100.0f;
}
void PsychoLayered(MP_Params& p)
{
    Psycho(p);
    p.p[4][0] = 9.0f;
    p.p[4][1] = 75.0f;
    ParitySetGeometry(p, 5);
}

void SinCity(MP_Params& p)
{
    Curve(p, 0, {0.0f, 0.1f, 0.35f, 0.7f, 0.9f, 1.0f});
    p.p[1][2] = 0.43f;
    p.p[1][3] = 0.2f;
    p.p[1][4] = 0.2f;
    p.p[2][1] = 100.0f;
}
void SinCityLayered(MP_Params& p)
{
    SinCity(p);
    p.p[2][0] = 4.0f;
    p.p[2][1] = 60.0f;
    ParitySetGeometry(p, 3);
}

// The layered roads in the table (whole, striped, chained).
const ParityRow kRows[] = {
    {"MP_calcPixelComicPaint", ComicLayered, 2},  {"MP_calcPixelPencilPaint", PencilLayered, 4},
    {"MP_calcPixelColorPencilPaint", PencilLayered, 4}, {"MP_calcPixelPopart", PopartLayered, 400},
    {"MP_calcPixelPsycho", PsychoLayered, 2},      {"MP_calcPixelSinCity", SinCityLayered, 2},
    {"MP_calcPixelInvSinCity", SinCityLayered, 2},
};
TK_PARITY_ROWS(kRows);

// The plain roads on the picture of extremes and primaries.
const ParityRow kPlainRows[] = {
    {"MP_calcPixelComicPaint", Comic, 2}, {"MP_calcPixelPencilPaint", Pencil, 4},
    {"MP_calcPixelColorPencilPaint", Pencil, 4}, {"MP_calcPixelPopart", Popart, 400},
    {"MP_calcPixelPsycho", Psycho, 2},    {"MP_calcPixelSinCity", SinCity, 2},
    {"MP_calcPixelInvSinCity", SinCity, 2},
};
TK_PARITY_PLAIN_ROWS(kPlainRows);

} // namespace
