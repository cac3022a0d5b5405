// Contact sheet of the position and lens operators at their catalogue defaults,
// with a second tile where the default is (nearly) neutral.

#include "contact_sheet.h"

namespace {

void border(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.1f;
    p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f; // white frame
    p.p[3][1] = 100.0f;
}
void borderBlackSquare(MP_Params& p)
{
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.1f;
    p.p[3][1] = 100.0f;
}
void vignette(MP_Params& p, float strength)
{
    p.p[0][0] = strength;
    p.p[1][0] = 0.2f;
    p.p[2][0] = 1.0f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][2] = p.p[4][3] = p.p[4][4] = 1.0f;
    p.p[5][1] = 100.0f;
}
void vignetteDark(MP_Params& p) { vignette(p, 0.3f); }
void vignetteLight(MP_Params& p) { vignette(p, 0.7f); }
void centreLight(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 1.0f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
void lens(MP_Params& p, float strength)
{
    p.p[0][0] = strength;
    p.p[1][0] = 0.5f;
    p.p[1][1] = 0.5f;
    p.p[2][1] = 100.0f;
}
void lensBarrel(MP_Params& p) { lens(p, 0.2f); }
void lensPincushion(MP_Params& p) { lens(p, 0.8f); }
void chromatic(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 1.0f;
    p.p[4][0] = 0.5f;
    p.p[4][1] = 0.5f;
    p.p[5][1] = 100.0f;
}

void focus(MP_Params& p)
{
    p.p[0][0] = 0.02f; // radius 10 at full size
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
    MP_calcKernelWidths(static_cast<int>(0.02f * 500.0f * p.previewscalingfactor), &p);
}

const SheetTile kTiles[] = {
    {"lens", "Rahmen weiss, Rundung 50%", "MP_calcPixelBorder", border},
    {"lens", "Rahmen schwarz, eckig", "MP_calcPixelBorder", borderBlackSquare},
    {"lens", "Vignettierung dunkel", "MP_calcPixelVignette", vignetteDark},
    {"lens", "Vignettierung hell", "MP_calcPixelVignette", vignetteLight},
    {"lens", "Zentrum belichten", "MP_calcPixelCenterLight", centreLight},
    {"lens", "Linsenkorrektur Tonne", "MP_calcPixelLensCorrection", lensBarrel},
    {"lens", "Linsenkorrektur Kissen", "MP_calcPixelLensCorrection", lensPincushion},
    {"lens", "Chromatische Verschiebung", "MP_calcPixelChromaticMove", chromatic},
    {"lens", "Fokus", "MP_calcPixelFocus", focus},
};
TK_SHEET_TILES(kTiles);

} // namespace
