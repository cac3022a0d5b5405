// Contact sheet tiles of the colour effect operators at their catalogue defaults;
// the operators whose default changes a photo only slightly also get a tile at a
// strong setting.

#include "contact_sheet.h"

namespace {

// Fills parameter rows for the colour effect kernels and registers the resulting tiles under one
// family. The setups rely on the record arriving zeroed: they write slider values, a flat curve
// where the operator has one, and the 100 in slot 1 of the last row they use. The strong variants
// write their whole record again instead of building on the default setup, so a change to a shared
// row has to be made in both.
void curve(MP_Params& p, int row, float y)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = y;
    }
}

void underWater(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][1] = 100.0f;
}
void solarize(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    p.p[1][1] = 100.0f;
}
void greyInk(MP_Params& p)
{
    p.p[0][0] = 0.1f;
    curve(p, 1, 1.0f);
    p.p[2][1] = 100.0f;
}
void greyInkStrong(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    curve(p, 1, 1.0f);
    p.p[2][1] = 100.0f;
}
void redEyes(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][1] = 100.0f;
}
void redEyesFull(MP_Params& p)
{
    p.p[0][0] = 0.9f;
    p.p[1][1] = 100.0f;
}
void weighed(MP_Params& p)
{
    // Equal sliders of 0.05 are the label's 5 % per channel; the strong variant uses 60, 30 and 10
    // %.
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.05f;
    p.p[3][1] = 100.0f;
}
void weighedStrong(MP_Params& p)
{
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.1f;
    p.p[3][1] = 100.0f;
}
void retinex(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.3f;
    // Rows 3 and 4 are skipped and keep zero, so the curve sits in row 5 and the layer row in row
    // 6.
    curve(p, 5, 1.0f);
    p.p[6][1] = 100.0f;
}
void grain(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.1f;
    curve(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
}
void chromatic(MP_Params& p)
{
    p.p[0][0] = 0.4f;
    p.p[1][0] = 0.5f;
    p.p[2][1] = 100.0f;
}

const SheetTile kTiles[] = {
    {"colorfx", "Underwater 0.3 (default)", "MP_calcPixelUnderWater", underWater},
    {"colorfx", "Solarize 20 % (default)", "MP_calcPixelColorSolarize", solarize},
    {"colorfx", "Grey ink 10 % (default)", "MP_calcPixelColorTint", greyInk},
    {"colorfx", "Grey ink 60 %", "MP_calcPixelColorTint", greyInkStrong},
    {"colorfx", "Red-eye 50 % (default)", "MP_calcPixelRedEyes", redEyes},
    {"colorfx", "Red-eye 90 %", "MP_calcPixelRedEyes", redEyesFull},
    {"colorfx", "Weighed channels 5 % (default)", "MP_calcPixelWeighedRGB", weighed},
    {"colorfx", "Weighed channels 60/30/10 %", "MP_calcPixelWeighedRGB", weighedStrong},
    {"colorfx", "Retinex 3 scales, k 0.8", "MP_calcPixelRetinex", retinex},
    {"colorfx", "Film grain 50 %, 10 % (default)", "MP_calcPixelAddGrain", grain},
    {"colorfx", "Chromatic aberration (default)", "MP_calcPixelChromaticAberration", chromatic},
};
// Runs during static initialisation and copies the tiles into the shared list, before the tests
// are generated from it.
TK_SHEET_TILES(kTiles);

} // namespace
