// Contact sheet tiles of the colour and tone operators: each at its catalogue
// default rows, and, where the defaults leave the picture as it is, one tile with
// a setting that shows the operator working.

#include "contact_sheet.h"

#include "engine/core/mp_kernels.h"

#include <algorithm>

namespace {

// Builds parameter records for tonal and colour kernels and pairs them with labels in kTiles,
// which the last statement adds to the shared tile list. A setup writes slider values to slot 0 of
// the leading rows, then in most cases a flat curve and a layer row behind them. The variant
// setups mostly call their default setup first and overwrite a few sliders, so that order matters.
// Setups for radius-based kernels finish with widths, which reads the rows and run fields already
// in the record.
void flatCurve(MP_Params& p, int row, float y)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = static_cast<float>(i) * 0.2f;
        p.p[row][2 * i + 1] = y;
    }
}

// Slot 0 is zero already in a cleared record, which is why the other sheets write only the 100 in
// slot 1. The row index differs per operator because this row follows its sliders and curve.
void normalLayer(MP_Params& p, int row)
{
    p.p[row][0] = 0.0f;
    p.p[row][1] = 100.0f;
}

// Kernel half-widths for the operator's radius, as the back end fills them.
void widths(MP_Params& p, const char* kernel)
{
    // The radius lookup receives the record, so call this after the sliders are set. Scaling
    // truncates, hence the second floor: radius 3 at a multiplier of 0.25 gives 0.75, cut to 0,
    // raised to 1. The upper cap is 500.
    int r = std::max(1, MP_GetKernelRadius(kernel, &p));
    r = std::max(1, static_cast<int>(static_cast<float>(r) * p.unit_kernel_multiplier));
    MP_calcKernelWidths(std::min(r, 500), &p);
}

void Enhance(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.1f;
    flatCurve(p, 3, 1.0f);
    normalLayer(p, 4);
    widths(p, "MP_calcPixelEnhance");
}

void ColorEnhance(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.2f;
    p.p[3][2] = p.p[3][3] = p.p[3][4] = 1.0f;
    normalLayer(p, 4);
    widths(p, "MP_calcPixelColorEnhance");
}

void ArtworkEnhance(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    normalLayer(p, 2);
    widths(p, "MP_calcPixelArtworkEnhance");
}

void Oilpaint(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    normalLayer(p, 1);
    widths(p, "MP_calcPixelOilpaint");
}

void OilpaintSmall(MP_Params& p)
{
    // The labels fit a slider scaled by 500: 0.25 is radius 125 and 0.02 is radius 10.
    p.p[0][0] = 0.02f;
    normalLayer(p, 1);
    widths(p, "MP_calcPixelOilpaint");
}

void LocalWhitebalance(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    normalLayer(p, 2);
    widths(p, "MP_calcPixelLocalWhitebalance");
}

void ColorTemperature(MP_Params& p)
{
    p.p[0][0] = 0.353851852f;
    flatCurve(p, 1, 1.0f);
    normalLayer(p, 2);
}

void ColorTemperatureWarm(MP_Params& p)
{
    ColorTemperature(p);
    p.p[0][0] = 0.15f; // 3325 K light: the picture is corrected towards blue
}

void Daytime(MP_Params& p)
{
    // The slider spans a day: 0.65 * 24 = 15.6 hours, the 15:36 of the label.
    p.p[0][0] = 0.65f;
    flatCurve(p, 1, 1.0f);
    normalLayer(p, 2);
}

void DaytimeNight(MP_Params& p)
{
    Daytime(p);
    p.p[0][0] = 0.9f; // 21:36
}

void bwpoint(MP_Params& p)
{
    // The limits go in the record's own fields, not in parameter rows, and no layer row is
    // written.
    p.lummin = 0.15f;
    p.lummax = 0.8f;
}

void automaticbwpoint(MP_Params& p)
{
    normalLayer(p, 0);
    p.lummin = 0.15f;
    p.lummax = 0.8f;
}

void manualbwpoint(MP_Params& p)
{
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    normalLayer(p, 2);
}

void manualbwpointSet(MP_Params& p)
{
    // The label's 0.2..0.75 follows from each slider covering half the range: black 0.4 * 0.5 =
    // 0.2, white 0.5 + 0.5 * 0.5 = 0.75.
    p.p[0][0] = 0.4f;
    p.p[1][0] = 0.5f;
    normalLayer(p, 2);
}

void ManualRGBpoint(MP_Params& p)
{
    // Odd rows are the white points; the black points in rows 0, 2 and 4 stay at the zero of the
    // cleared record.
    p.p[1][0] = p.p[3][0] = p.p[5][0] = 1.0f;
    normalLayer(p, 6);
}

void ManualRGBpointSet(MP_Params& p)
{
    ManualRGBpoint(p);
    p.p[0][0] = 0.3f; // red black point up: cooler shadows
    p.p[5][0] = 0.4f; // blue white point down: bluer highlights
}

void BasicTools(MP_Params& p)
{
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    flatCurve(p, 3, 1.0f);
    normalLayer(p, 4);
}

void BasicToolsSet(MP_Params& p)
{
    BasicTools(p);
    // With 0.5 as neutral, the label's figures are (0.55 - 0.5) * 2 = +0.1, 0.7 * 2 = 1.4 and (1 -
    // 0.6) * 2 = 0.8.
    p.p[0][0] = 0.55f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.6f;
}

void HSL(MP_Params& p)
{
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    flatCurve(p, 3, 1.0f);
    normalLayer(p, 4);
}

void HSLSet(MP_Params& p)
{
    HSL(p);
    // The offset from the middle covers a full turn: (0.6667 - 0.5) * 360 = 60 degrees. Likewise
    // 0.65 in the next row is +30 %.
    p.p[0][0] = 0.6667f; // hue +60 degrees
    p.p[1][0] = 0.65f;
}

const SheetTile kTiles[] = {
    {"color", "Enhance (defaults)", "MP_calcPixelEnhance", Enhance},
    {"color", "ColorEnhance (defaults)", "MP_calcPixelColorEnhance", ColorEnhance},
    {"color", "ArtworkEnhance (defaults)", "MP_calcPixelArtworkEnhance", ArtworkEnhance},
    {"color", "Oilpaint (defaults, r 125)", "MP_calcPixelOilpaint", Oilpaint},
    {"color", "Oilpaint r 10", "MP_calcPixelOilpaint", OilpaintSmall},
    {"color", "LocalWhitebalance (defaults)", "MP_calcPixelLocalWhitebalance", LocalWhitebalance},
    {"color", "ColorTemperature (defaults)", "MP_calcPixelColorTemperature", ColorTemperature},
    {"color", "ColorTemperature 3325 K", "MP_calcPixelColorTemperature", ColorTemperatureWarm},
    {"color", "Daytime (defaults, 15:36)", "MP_calcPixelDaytime", Daytime},
    {"color", "Daytime 21:36", "MP_calcPixelDaytime", DaytimeNight},
    {"color", "bwpoint 0.15..0.8", "MP_calcPixelbwpoint", bwpoint},
    {"color", "automaticbwpoint 0.15..0.8", "MP_calcPixelautomaticbwpoint", automaticbwpoint},
    {"color", "manualbwpoint (defaults)", "MP_calcPixelmanualbwpoint", manualbwpoint},
    {"color", "manualbwpoint 0.2..0.75", "MP_calcPixelmanualbwpoint", manualbwpointSet},
    {"color", "ManualRGBpoint (defaults)", "MP_calcPixelManualRGBpoint", ManualRGBpoint},
    {"color", "ManualRGBpoint R.15 B.70", "MP_calcPixelManualRGBpoint", ManualRGBpointSet},
    {"color", "BasicTools (defaults)", "MP_calcPixelBasicTools", BasicTools},
    {"color", "BasicTools br +0.1 ct 1.4 g 0.8", "MP_calcPixelBasicTools", BasicToolsSet},
    {"color", "HSL (defaults)", "MP_calcPixelHSL", HSL},
    {"color", "HSL hue +60 sat +30%", "MP_calcPixelHSL", HSLSet},
};

TK_SHEET_TILES(kTiles);

} // namespace
