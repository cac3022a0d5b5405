// Contact sheet tiles of the light operators at their default rows.

#include "contact_sheet.h"

#include "engine/core/mp_types.h"

#include <cmath>
#include <cstring>

namespace {

// The operator run fills the kernel half widths for the radius of row 0 before a
// neighbourhood operator runs; the sheet does the same.
void widths(MP_Params& p)
{
    // The slider spans 500 pixels at full size: 0.5 at a preview scale of 0.25 gives 62.5, cut to
    // 62. Row 0 must already be set, so the setups call this last.
    const int r = static_cast<int>(p.p[0][0] * 500.0f * p.previewscalingfactor);
    // Keeps the radius within 1 to 500. A small preview can truncate it to 0, for example 0.25 x
    // 500 x 0.004 = 0.5, and then 1 is used.
    MP_calcKernelWidths(r < 1 ? 1 : (r > 500 ? 500 : r), &p);
}

// Six curve points at x = 0, 0.2 and so on up to 1, all at height 1, so the mask curve gives full
// weight over its whole range. x is in the even columns, y in the odd ones, 12 columns in all.
void fullMask(MP_Params& p, int row)
{
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = i * 0.2f;
        p.p[row][2 * i + 1] = 1.0f;
    }
}

// The setups are named after the operator without its MP_calcPixel prefix, which makes it easy to
// match them with the table at the end.
void ChannelSmooth(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f;
    p.p[4][1] = 100.0f;
    widths(p);
}
void ImageSmooth(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.25f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    widths(p);
}
void ColorSmooth(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f;
    p.p[3][1] = 100.0f;
    widths(p);
}
// Row 2 holds the sky colour as red, green and blue in columns 2 to 4. The radius is 125 at full
// size.
void SkySmooth(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.5f;
    p.p[2][2] = 0.39f;
    p.p[2][3] = 0.50f;
    p.p[2][4] = 0.74f;
    p.p[3][1] = 100.0f;
    widths(p);
}
// No widths call here, so the kernel widths in p stay as the caller left them. The same goes for
// GaussAura, NeonLight, BalanceChroma and the Soft setups.
void GaussSmooth(MP_Params& p)
{
    p.p[0][0] = 0.1f;
    p.p[1][1] = 100.0f;
}
void GaussAura(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.0f;
    p.p[3][1] = 100.0f;
}
void VeilingGlare(MP_Params& p)
{
    p.p[0][0] = 0.75f;
    p.p[1][0] = 0.5f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    widths(p);
}
// An additional slider in row 2 pushes the mask curve to row 3 and the closing row to 4.
void ImageBloom(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.387097f;
    fullMask(p, 3);
    p.p[4][1] = 100.0f;
    widths(p);
}
void NeonLight(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.1f;
    p.p[3][2] = 1.0f;
    p.p[3][3] = 0.2f;
    p.p[3][4] = 0.2f;
    p.p[4][1] = 100.0f;
}
void LocalContrast(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    widths(p);
}
void BalanceChroma(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.49f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
}
void LocalContour(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.75f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    widths(p);
}
void ColorContrast(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
    widths(p);
}
void SoftContrast(MP_Params& p)
{
    p.p[0][0] = 0.75f;
    p.p[1][0] = 0.375f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
}
void SoftDetail(MP_Params& p)
{
    p.p[0][0] = 0.40f;
    p.p[1][0] = 0.75f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
}
void SoftContour(MP_Params& p)
{
    p.p[0][0] = 0.498f;
    p.p[1][0] = 0.25f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
}
void SoftRGBContrast(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    fullMask(p, 2);
    p.p[3][1] = 100.0f;
}
void SoftBorderlight(MP_Params& p)
{
    p.p[0][0] = 0.75f;
    p.p[1][0] = 0.05f;
    // Four equal parts of 0.25, which add up to 1. They occupy rows 2 to 5, so the mask curve
    // follows in row 6.
    p.p[2][0] = p.p[3][0] = p.p[4][0] = p.p[5][0] = 0.25f;
    fullMask(p, 6);
    p.p[7][1] = 100.0f;
}

// Every entry pairs an operator name with the setup for its rows. Mixing up two of them still
// compiles, since the setups share one signature, and would feed an operator another one's row
// layout.
const SheetTile kTiles[] = {
    {"light", "Farbkanal Weichzeichnung", "MP_calcPixelChannelSmooth", ChannelSmooth},
    {"light", "kantenerhaltende Weichz.", "MP_calcPixelImageSmooth", ImageSmooth},
    {"light", "Farbton Weichzeichnung", "MP_calcPixelColorSmooth", ColorSmooth},
    {"light", "Himmel entrauschen", "MP_calcPixelSkySmooth", SkySmooth},
    {"light", "Gauss-Weichzeichnung", "MP_calcPixelGaussSmooth", GaussSmooth},
    {"light", "Aura", "MP_calcPixelGaussAura", GaussAura},
    {"light", "Veiling Glare", "MP_calcPixelVeilingGlare", VeilingGlare},
    {"light", "Bildleuchten", "MP_calcPixelImageBloom", ImageBloom},
    {"light", "Neon Leuchten", "MP_calcPixelNeonLight", NeonLight},
    {"light", "Local Contrast", "MP_calcPixelLocalContrast", LocalContrast},
    {"light", "Chrominanz ausgleichen", "MP_calcPixelBalanceChroma", BalanceChroma},
    {"light", "Local Contour", "MP_calcPixelLocalContour", LocalContour},
    {"light", "Color Contrast", "MP_calcPixelColorContrast", ColorContrast},
    {"light", "Weicher Kontrast", "MP_calcPixelSoftContrast", SoftContrast},
    {"light", "Weiche Details", "MP_calcPixelSoftDetail", SoftDetail},
    {"light", "Weiche Kontur", "MP_calcPixelSoftContour", SoftContour},
    {"light", "Intensives Leuchten", "MP_calcPixelSoftRGBContrast", SoftRGBContrast},
    {"light", "Randlicht-Verteilung", "MP_calcPixelSoftBorderlight", SoftBorderlight},
};
TK_SHEET_TILES(kTiles);

} // namespace
