// Contact sheet of the colour grading operators at their catalogue defaults, with a
// second tile where the default is (nearly) neutral.

#include "contact_sheet.h"

namespace {

// Prepares records for the grading kernels and lists them as tiles of one family. Colours are
// passed as three values in slots 2 to 4 of a row, sliders in slot 0, and the closing layer row
// gets its 100 in slot 1. Several variants start from the default setup and then move single
// sliders away from neutral. One setup, hueBands, serves two different kernels, so changing it
// alters both default tiles and the variants built on it.
void flatCurve(MP_Params& p, int row, float level)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = level;
    }
}

void greyscale(MP_Params& p)
{
    // Six colour bands, one per row, all at 100 %: the slider maps 0..1 to 0..200 %, so 0.5 leaves
    // a band unchanged in weight.
    for (int r = 0; r < 6; ++r)
        p.p[r][0] = 0.5f;
    p.p[6][1] = 100.0f;
}
void greyscaleRed(MP_Params& p)
{
    greyscale(p);
    p.p[0][0] = 1.0f; // red 200 %
    p.p[4][0] = 0.0f; // blue 0 %
}
void colorFilter(MP_Params& p)
{
    // Row 0, the position on the colour ring, stays at zero, which is the red named in the label.
    p.p[1][0] = 0.30f;
    p.p[3][1] = 100.0f;
}
void colorFilterBlue(MP_Params& p)
{
    // Six steps make the ring, so 4 / 6 is 240 degrees.
    p.p[0][0] = 4.0f / 6.0f; // blue on the ring
    p.p[1][0] = 0.30f;
    p.p[3][1] = 100.0f;
}
void colorIntensity(MP_Params& p)
{
    p.p[0][0] = 0.5625f;
    flatCurve(p, 1, 1.0f);
    p.p[2][1] = 100.0f;
}
void originalBlend(MP_Params& p)
{
    // The slider's middle is 0 %: (0.75 - 0.5) * 2 = 50 %. The current picture is black because
    // the test hands the kernel a zero-filled output buffer.
    p.p[0][0] = 0.75f; // 50 % of the photo back over a black current picture
    flatCurve(p, 1, 1.0f);
    p.p[2][1] = 100.0f;
}
void colorMix(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][2] = 0.90f;
    p.p[1][3] = 0.70f;
    p.p[1][4] = 0.30f;
    p.p[2][1] = 100.0f;
}
void hueBands(MP_Params& p)
{
    for (int r = 0; r < 6; ++r)
        p.p[r][0] = 0.5f;
    p.p[6][1] = 100.0f;
}
void hueShiftRed(MP_Params& p)
{
    hueBands(p);
    // Hue offsets cover a full turn around 0.5: (0.8333 - 0.5) * 360 = 120 degrees, and 0.6 in the
    // next row gives yellow +36 degrees.
    p.p[0][0] = 0.8333333f; // red +120 degrees
    p.p[1][0] = 0.6f;
}
void hueExposeWarm(MP_Params& p)
{
    hueBands(p);
    // The same rows mean exposure here, with 0.5 as no change, so the ends of the slider are +100
    // % and -100 %.
    p.p[0][0] = 1.0f; // red +100 %
    p.p[4][0] = 0.0f; // blue -100 %
}
void percentPoints(MP_Params& p)
{
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 1.0f;
    p.p[3][1] = 100.0f;
}
void lightShadow(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][1] = 100.0f;
}
void lightShadowBent(MP_Params& p)
{
    lightShadow(p);
    // Offsets count from the middle and double: (0.8 - 0.5) * 2 = +60 %, (0.2 - 0.5) * 2 = -60 %.
    // Rows 0 and 1 keep the values set by lightShadow.
    p.p[2][0] = 0.8f; // lights +60 %
    p.p[3][0] = 0.2f; // shadows -60 %
}
void colorLightShadow(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][1] = 100.0f;
}
void whitebalance(MP_Params& p)
{
    // Pure white as the picked colour is the neutral default, which is why a second tile with a
    // tinted white exists.
    p.p[0][2] = p.p[0][3] = p.p[0][4] = 1.0f;
    p.p[1][1] = 100.0f;
}
void whitebalanceWarm(MP_Params& p)
{
    p.p[0][2] = 0.7f; // a bluish white picked: the picture turns warmer
    p.p[0][3] = 0.8f;
    p.p[0][4] = 0.95f;
    p.p[1][1] = 100.0f;
}
void bleachBypass(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.50f;
    flatCurve(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
}

const SheetTile kTiles[] = {
    {"colorgrade", "Graustufen (default)", "MP_calcPixelGreyscale", greyscale},
    {"colorgrade", "Graustufen Rot 200%, Blau 0%", "MP_calcPixelGreyscale", greyscaleRed},
    {"colorgrade", "Farbfilter (default, rot 30%)", "MP_calcPixelColorFilter", colorFilter},
    {"colorgrade", "Farbfilter blau 30%", "MP_calcPixelColorFilter", colorFilterBlue},
    {"colorgrade", "Farbleuchtkraft (default)", "MP_calcPixelColorIntensity", colorIntensity},
    {"colorgrade", "Originalbild einblenden 50% ueber Schwarz", "MP_calcPixelOriginalBlend", originalBlend},
    {"colorgrade", "Farbton hinzumischen (default)", "MP_calcPixelColorMix", colorMix},
    {"colorgrade", "Farbtoene anpassen (default)", "MP_calcPixelHueShift", hueBands},
    {"colorgrade", "Farbtoene anpassen Rot +120, Gelb +36", "MP_calcPixelHueShift", hueShiftRed},
    {"colorgrade", "Farbtoene belichten (default)", "MP_calcPixelHueExpose", hueBands},
    {"colorgrade", "Farbtoene belichten Rot +100%, Blau -100%", "MP_calcPixelHueExpose", hueExposeWarm},
    {"colorgrade", "Percentile justieren (default)", "MP_calcPixelpercentbwpoint", percentPoints},
    {"colorgrade", "Licht/Schatten anpassen (default)", "MP_calcPixelLightShadow", lightShadow},
    {"colorgrade", "Licht/Schatten Lichter +60%, Schatten -60%", "MP_calcPixelLightShadow", lightShadowBent},
    {"colorgrade", "Licht/Schatten faerben (default)", "MP_calcPixelColorLightShadow", colorLightShadow},
    {"colorgrade", "manueller Weissabgleich (default)", "MP_calcPixelWhitebalance", whitebalance},
    {"colorgrade", "manueller Weissabgleich blaeuliches Weiss", "MP_calcPixelWhitebalance", whitebalanceWarm},
    {"colorgrade", "Bleach Bypass (default)", "MP_calcPixelBleachBypass", bleachBypass},
};

TK_SHEET_TILES(kTiles);

} // namespace
