// Contact sheet tiles of the preparation operators. The denoisers and sharpeners at
// their catalogue defaults change a clean photo only slightly, so each also has a
// tile at a strong setting that shows what it does.

#include "contact_sheet.h"

#include "engine/operators/prep/mp_prep.h"

namespace {

// Fills columns 0 to 11 of the row with six x, y pairs: x climbs from 0 to 1 in steps of 0.2 while
// y stays at 1. For i = 3, column 6 gets 0.6 and column 7 gets 1. The row must therefore have at
// least twelve columns.
void flatCurve(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = 1.0f;
    }
}

// Only column 1 is written; column 0 keeps the value the caller passed in.
void layerRow(MP_Params& p, int row) { p.p[row][1] = 100.0f; }

void prePass(MP_Params& p)
{
    p.p[0][0] = 0.8f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = p.p[2][1] = p.p[2][2] = 1.0f;
    // Rows 3 and 4 each hold a 3 x 3 matrix flattened into nine columns: first sRGB to XYZ, then
    // XYZ to the RGB of colour space 0. proPhoto fills the same two rows but takes colour space 2.
    for (int i = 0; i < 9; ++i) {
        p.p[3][i] = MP_SRGBToXYZ[i];
        p.p[4][i] = MP_ColorSpaces[0].xyzToRgb[i];
    }
}

// Row 4 is not written, so it keeps the value it arrives with.
void rawGeometry(MP_Params& p)
{
    p.p[0][0] = 0.62f; // lens
    p.p[1][0] = 0.56f; // vertical perspective
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.8f; // about six degrees
    p.p[5][0] = 0.5f;
    p.p[6][0] = p.p[6][1] = 0.5f;
    p.p[7][0] = p.p[7][1] = 0.5f;
    p.p[8][0] = 1.0f; // automatic zoom
}

void reExpose(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.8f;
}
void syntheticBright(MP_Params& p) { p.p[0][0] = 0.8f; }
void syntheticDark(MP_Params& p) { p.p[0][0] = 0.2f; }

// The title's 100 and 50 are rows 0 and 2; row 1, between them, is left as it arrives.
void exchange(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[2][0] = 0.5f;
    layerRow(p, 3);
}

void proPhoto(MP_Params& p)
{
    for (int i = 0; i < 9; ++i) {
        p.p[3][i] = MP_SRGBToXYZ[i];
        p.p[4][i] = MP_ColorSpaces[2].xyzToRgb[i];
    }
}

void median(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    flatCurve(p, 1);
    layerRow(p, 2);
}
void medianFull(MP_Params& p)
{
    // The defaults have to come first, because median would set row 0 back to 0.5.
    median(p);
    p.p[0][0] = 1.0f;
}

// The curve parameter is a row index, and the layer row follows directly after it. With curve = 2
// the rows are strength, quality, curve, layer; with curve = 3, row 2 is left for the caller to
// fill.
void patchDefaults(MP_Params& p, float strength, float quality, int curve)
{
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    flatCurve(p, curve);
    layerRow(p, curve + 1);
}
void lumHD(MP_Params& p) { patchDefaults(p, 0.3f, 0.223f, 2); }
void lumHDStrong(MP_Params& p) { patchDefaults(p, 1.0f, 1.0f, 2); }
void lumIterHD(MP_Params& p)
{
    // This operator has an extra value in row 2, so the curve moves to row 3 and the layer row to
    // row 4. Passing 2 here would let the next line overwrite the curve's first x.
    patchDefaults(p, 0.3f, 0.223f, 3);
    p.p[2][0] = 0.05f;
}
void lumUHD(MP_Params& p) { patchDefaults(p, 0.3f, 0.5f, 2); }
void chromaHD(MP_Params& p) { patchDefaults(p, 0.3f, 0.223f, 2); }
void chromaHDStrong(MP_Params& p) { patchDefaults(p, 1.0f, 0.445f, 2); }
void chromaSharpen(MP_Params& p) { patchDefaults(p, 0.5f, 0.223f, 2); }
void lumSharpen(MP_Params& p) { patchDefaults(p, 0.5f, 0.223f, 2); }
void lumSharpenStrong(MP_Params& p) { patchDefaults(p, 1.0f, 0.5f, 2); }
void uhdLumSharpen(MP_Params& p) { patchDefaults(p, 0.5f, 0.5f, 2); }

void sharpen(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    flatCurve(p, 1);
    layerRow(p, 2);
}
void sharpenFull(MP_Params& p)
{
    sharpen(p);
    p.p[0][0] = 1.0f;
}
void subSharpen(MP_Params& p)
{
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
}

// Each entry gives group, title, kernel name and setup function. The kernel is named by a string,
// so the compiler cannot catch a misspelling, and a title that quotes a setting must be changed
// together with its setup.
const SheetTile kTiles[] = {
    {"prep", "Pre-pass: equaliser, dark areas", "MP_calcPixelCombinedPrePass", prePass},
    {"prep", "RAW geometry: lens, tilt, 6 deg, auto zoom", "MP_calcPixelRAWGeometry", rawGeometry},
    {"prep", "Re-expose 0.5 -> 0.8", "MP_calcPixelReExposePicture", reExpose},
    {"prep", "Synthetic exposure 0.8", "MP_calcPixelSyntheticExposePicture", syntheticBright},
    {"prep", "Synthetic exposure 0.2", "MP_calcPixelSyntheticExposePicture", syntheticDark},
    {"prep", "Channel exchange R-G 100, G-B 50", "MP_calcPixelColorExchange", exchange},
    {"prep", "sRGB to ProPhoto (shown as sRGB)", "MP_calcPixelColorSpaceConversion", proPhoto},
    {"prep", "Median (default 50 %)", "MP_calcPixelDeNoiseMedian", median},
    {"prep", "Median 100 %", "MP_calcPixelDeNoiseMedian", medianFull},
    {"prep", "Lum HD denoise (default)", "MP_calcPixelDeNoiseLumHD", lumHD},
    {"prep", "Lum HD denoise 100 %, quality 10", "MP_calcPixelDeNoiseLumHD", lumHDStrong},
    {"prep", "Lum HD iter denoise (default)", "MP_calcPixelDeNoiseLumIterHD", lumIterHD},
    {"prep", "Lum UHD denoise (default)", "MP_calcPixelDeNoiseLumUHD", lumUHD},
    {"prep", "Chroma HD denoise (default)", "MP_calcPixelDeNoiseHD", chromaHD},
    {"prep", "Chroma HD denoise 100 %, quality 5", "MP_calcPixelDeNoiseHD", chromaHDStrong},
    {"prep", "Chroma HD sharpen (default)", "MP_calcPixelHDSharpen", chromaSharpen},
    {"prep", "HD lum sharpen (default)", "MP_calcPixelHDLumSharpen", lumSharpen},
    {"prep", "HD lum sharpen 100 %", "MP_calcPixelHDLumSharpen", lumSharpenStrong},
    {"prep", "UHD lum sharpen (default)", "MP_calcPixelUHDLumSharpen", uhdLumSharpen},
    {"prep", "Sharpen (default 50 %)", "MP_calcPixelSharpen", sharpen},
    {"prep", "Sharpen 100 %", "MP_calcPixelSharpen", sharpenFull},
    {"prep", "Sub-sharpen I 1, S 1", "MP_calcPixelSubSharpen", subSharpen},
};
TK_SHEET_TILES(kTiles);

} // namespace
