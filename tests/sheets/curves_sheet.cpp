// Contact sheet of the curve and relief operators at their catalogue defaults (curve
// rows, which default to the diagonal, get a visible S or tone curve).

#include "contact_sheet.h"

namespace {

// Sets up the curve, relief and toning kernels and registers them as one family. This helper pins
// the curve's ends at 0 and 1 and takes only the four inner heights, at x = 0.2, 0.4, 0.6 and 0.8.
// The setups place curves, sliders, point pairs and colours in the rows their kernel uses, then
// write 100 into slot 1 of the row after them. Rows left out keep the zeros of the cleared record.
void curve(MP_Params& p, int row, float a, float b, float c, float d)
{
    const float ys[6] = {0.0f, a, b, c, d, 1.0f};
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = ys[i];
    }
}

// Used for two kernels, so a change here alters the light tuner tile and the wax picture tile
// alike.
void lightTuner(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = p.p[2][1] = 0.4f;
    p.p[3][1] = 100.0f;
}
void plastics(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.75f;
    p.p[2][1] = 0.25f;
    p.p[3][1] = 100.0f;
}
void softRelief(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.35f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = p.p[4][1] = 0.4f;
    // Slots 2 to 4 carry a colour, as opposed to the slider in slot 0 and the pair in slots 0 and
    // 1 of the row before.
    p.p[5][2] = 0.47f;
    p.p[5][3] = 0.33f;
    p.p[5][4] = 0.16f;
    p.p[6][1] = 100.0f;
}
void gradation(MP_Params& p)
{
    // Symmetric around the middle: 0.12 + 0.88 = 1 and 0.33 + 0.67 = 1, so shadows drop as much as
    // lights rise.
    curve(p, 0, 0.12f, 0.33f, 0.67f, 0.88f); // an S curve
    p.p[1][1] = 100.0f;
}
void adjustLuminance(MP_Params& p)
{
    // Eight evenly spaced levels, from 0.112 in row 0 to 0.112 + 7 * 0.111 = 0.889 in row 7.
    for (int k = 0; k < 8; ++k)
        p.p[k][0] = 0.112f + 0.111f * static_cast<float>(k);
    p.p[8][1] = 100.0f;
}
void adjustLuminanceDark(MP_Params& p)
{
    adjustLuminance(p);
    // Pulls down two shadow levels, from 0.223 to 0.05 and from 0.334 to 0.15; the other six keep
    // their default.
    p.p[1][0] = 0.05f;
    p.p[2][0] = 0.15f;
}
void colorGradation(MP_Params& p)
{
    curve(p, 0, 0.3f, 0.5f, 0.7f, 0.85f); // red lifted
    // Green lies exactly on the diagonal, so it stays neutral between the lifted red and the
    // lowered blue.
    curve(p, 1, 0.2f, 0.4f, 0.6f, 0.8f);
    curve(p, 2, 0.1f, 0.3f, 0.5f, 0.75f); // blue lowered
    p.p[3][1] = 100.0f;
}
void posterize(MP_Params& p)
{
    p.p[0][0] = 0.48f;
    p.p[1][1] = 100.0f;
}
// There are no sliders, so the layer row is row 0.
void negative(MP_Params& p) { p.p[0][1] = 100.0f; }
void sepia(MP_Params& p)
{
    curve(p, 0, 1.0f, 1.0f, 1.0f, 1.0f);
    // The helper pins the first point to height 0, so it is raised here afterwards to make the
    // curve flat at 1.
    p.p[0][1] = 1.0f;
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.8f;
    p.p[1][4] = 0.6f;
    p.p[2][1] = 100.0f;
}
void gammaColor(MP_Params& p)
{
    p.p[0][0] = 0.7f; // red stronger
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.3f;
    p.p[3][1] = 100.0f;
}
void colorBalance(MP_Params& p)
{
    // Offsets from 0.5 are doubled: 0.6 is red +20 %, 0.4 is blue -20 %, and green at 0.5 is
    // unchanged.
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.4f;
    p.p[3][1] = 100.0f;
}
void sigmoid(MP_Params& p)
{
    for (int k = 0; k < 6; ++k)
        p.p[k][0] = 0.5f;
    p.p[6][1] = 100.0f;
}
void palette(MP_Params& p)
{
    // All eight colours start at the middle; the overrides must follow the loop or it would reset
    // them.
    for (int k = 0; k < 8; ++k)
        p.p[k][0] = 0.5f;
    p.p[0][0] = 1.0f; // red strong
    p.p[5][0] = 0.0f; // royal blue weak
    p.p[8][1] = 100.0f;
}
void reflector(MP_Params& p)
{
    p.p[0][0] = p.p[0][1] = 0.25f;
    // A pale yellow: red and green at 0.9, blue at 0.6.
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.9f;
    p.p[1][4] = 0.6f;
    p.p[2][1] = 100.0f;
}

const SheetTile kTiles[] = {
    {"curves", "Lichttuner (default)", "MP_calcPixelLightTuner", lightTuner},
    {"curves", "Wachsbild (default)", "MP_calcPixelWaxPaint", lightTuner},
    {"curves", "Folie (default)", "MP_calcPixelPlastics", plastics},
    {"curves", "Weiches Relief (default)", "MP_calcPixelSoftRelief", softRelief},
    {"curves", "Gradationskurve S-Kurve", "MP_calcPixelGradationLagrange", gradation},
    {"curves", "Tonwerte justieren (default)", "MP_calcPixelAdjustLuminance", adjustLuminance},
    {"curves", "Tonwerte justieren Schatten dunkler", "MP_calcPixelAdjustLuminance", adjustLuminanceDark},
    {"curves", "Farbkanal Gradation rot hoch, blau tief", "MP_calcPixelColorGradation", colorGradation},
    {"curves", "Posterize (default)", "MP_calcPixelPosterize", posterize},
    {"curves", "Negativ", "MP_calcPixelNegative", negative},
    {"curves", "Sepia Toenung Maske 1", "MP_calcPixelSepia", sepia},
    {"curves", "Farbkanal Gamma Rot stark, Blau schwach", "MP_calcPixelGammaColor", gammaColor},
    {"curves", "Farbbalance Rot +20%, Blau -20%", "MP_calcPixelColorBalance", colorBalance},
    {"curves", "Sigmoid Mitte", "MP_calcPixelSigmoidColor", sigmoid},
    {"curves", "Farbpalette Rot stark, Koenigsblau schwach", "MP_calcPixelColorPalette", palette},
    {"curves", "Foto-Reflektor (default)", "MP_calcPixelAddReflector", reflector},
};

TK_SHEET_TILES(kTiles);

} // namespace
