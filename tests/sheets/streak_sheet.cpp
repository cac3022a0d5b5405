// Contact sheet tiles of the streak painters: the Kirlian glow, its soft flow-line
// smoothing and the fluid run-down at their catalogue defaults, and one glow with its
// streaks bent.

#include "contact_sheet.h"

#include "engine/core/mp_kernels.h"

namespace {

// The kernel widths of the streak painters' radius, as the chain fills them.
void widths(MP_Params& p, const char* kernel)
{
    int r = MP_GetKernelRadius(kernel, &p);
    r = r < 1 ? 1 : (r > 500 ? 500 : r);
    MP_calcKernelWidths(r, &p);
}

void glow(MP_Params& p, float cohesion, float unrest, float r, float g, float b)
{
    const float rows[] = {0.40f, 0.50f, 0.35f, 1.00f, 1.00f, cohesion, unrest};
    for (int k = 0; k < 7; ++k)
        p.p[k][0] = rows[k];
    p.p[7][2] = r, p.p[7][3] = g, p.p[7][4] = b;
    p.p[8][0] = 0.0f;
    p.p[8][1] = 100.0f;
    widths(p, "MP_calcPixelKirlian");
}
void kirlian(MP_Params& p) { glow(p, 0.50f, 0.00f, 1.0f, 1.0f, 1.0f); }
void kirlianBent(MP_Params& p) { glow(p, 0.90f, 0.30f, 0.3f, 0.6f, 1.0f); }

void flow(MP_Params& p, const char* kernel, float smooth, float length, float cohesion)
{
    p.p[0][0] = smooth;
    p.p[1][0] = length;
    p.p[2][0] = cohesion;
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    widths(p, kernel);
}
void softKirlian(MP_Params& p) { flow(p, "MP_calcPixelSoftKirlian", 0.40f, 0.495f, 0.25f); }
void fluidKirlian(MP_Params& p) { flow(p, "MP_calcPixelFluidKirlian", 0.35f, 0.748f, 0.95f); }

const SheetTile kTiles[] = {
    {"painterly", "Kirlian glow (default)", "MP_calcPixelKirlian", kirlian},
    {"painterly", "Kirlian glow, cohesion 90 %, unrest 30 %, blue", "MP_calcPixelKirlian", kirlianBent},
    {"painterly", "Kirlian smoothing (default)", "MP_calcPixelSoftKirlian", softKirlian},
    {"painterly", "Fluid run-down (default)", "MP_calcPixelFluidKirlian", fluidKirlian},
};
TK_SHEET_TILES(kTiles);

} // namespace
