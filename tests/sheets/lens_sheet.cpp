// Contact sheet of the position and lens operators at their catalogue defaults,
// with a second tile where the default is (nearly) neutral.

#include "contact_sheet.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"

#include <algorithm>
#include <cmath>

namespace {

// Setups address their rows by number, so the numbers here have to follow the operator's own row
// order. Row 2 carries the frame colour in columns 2 to 4, and the closing row carries 100 in
// column 1.
void border(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.1f;
    p.p[2][2] = p.p[2][3] = p.p[2][4] = 1.0f; // white frame
    p.p[3][1] = 100.0f;
}
// Row 2, which border fills with white, is not written here. The frame colour therefore stays at
// whatever the caller passed in, and the label counts on that being black.
void borderBlackSquare(MP_Params& p)
{
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.1f;
    p.p[3][1] = 100.0f;
}
// The two tiles sit 0.2 to either side of the slider middle: 0.3 gives the dark tile and 0.7 the
// light one. Everything else is shared, so the pair differs in strength alone.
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
// Laid out like vignette up to the centre point in row 3, but without a colour row, so the closing
// 100 moves up from row 5 to row 4.
void centreLight(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.7f;
    p.p[2][0] = 1.0f;
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
// Barrel and pincushion use 0.2 and 0.8, the same distance of 0.3 below and above the middle of
// the slider.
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

// The radius appears twice, in row 0 and in the kernel width call at the end. Change both literals
// together, or the widths no longer belong to the slider.
void focus(MP_Params& p)
{
    p.p[0][0] = 0.02f; // radius 10 at full size
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
    // The slider spans 500 pixels at full size, so 0.02 means 10; a preview scale of 0.5 makes it
    // 5. The cast cuts off any fraction.
    MP_calcKernelWidths(static_cast<int>(0.02f * 500.0f * p.previewscalingfactor), &p);
}

// Fills a curve row with six points of equal height: x goes to the even columns and y to the odd
// ones. It writes columns 0 to 11, so the row must be free for a curve alone.
void flatCurve(MP_Params& p, int row, float v)
{
    for (int k = 0; k < 6; ++k) {
        // The points are spaced 0.2 apart, so k = 0 lands on x = 0 and k = 5 on x = 1, which
        // covers the whole input range.
        p.p[row][2 * k] = 0.2f * static_cast<float>(k);
        p.p[row][2 * k + 1] = v;
    }
}
// Both sliders are neutral at 0.5. The second tile's label follows from a full turn across the
// slider: 0.45 is 0.05 off the middle, and 0.05 x 360 gives 18 degrees.
void rotate(MP_Params& p, float angle, float twist)
{
    p.p[0][0] = angle;
    p.p[1][0] = twist;
    p.p[2][0] = 0.0f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
void rotateDefault(MP_Params& p) { rotate(p, 0.5f, 0.5f); }
void rotateTwisted(MP_Params& p) { rotate(p, 0.45f, 0.6f); }
// The argument goes into row 0 as a plain slider value, not as a count of minutes. The middle,
// 0.5, is the default, and the upper end, 1.0, is the tile labelled 10 degrees.
void horizon(MP_Params& p, float minutes)
{
    p.p[0][0] = minutes;
    p.p[1][0] = 0.0f;
    p.p[2][0] = p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
}
void horizonDefault(MP_Params& p) { horizon(p, 0.5f); }
void horizonTenDegrees(MP_Params& p) { horizon(p, 1.0f); }
void twirl(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.55f;
    p.p[2][0] = 0.0f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
void addFrame(MP_Params& p)
{
    p.p[0][0] = 0.9f;
    p.p[1][0] = p.p[1][1] = 0.5f;
    p.p[2][1] = 100.0f;
}
// The label of the tilted tile is the distance from the middle, doubled: (0.8 - 0.5) x 2 = 60 %.
void perspective(MP_Params& p, float v)
{
    p.p[0][0] = v;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.0f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
void perspectiveDefault(MP_Params& p) { perspective(p, 0.5f); }
void perspectiveTilted(MP_Params& p) { perspective(p, 0.8f); }
void airbag(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.0f;
    p.p[2][0] = p.p[2][1] = 0.5f;
    p.p[3][1] = 100.0f;
}
void magnet(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.0f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[4][1] = 100.0f;
}
void wave(MP_Params& p)
{
    p.p[0][0] = p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.3f;
    p.p[4][0] = 0.0f;
    // Row 5 is a curve rather than a slider, so it needs all six points; a single value in column
    // 0 would leave the rest of the curve undefined by this setup.
    flatCurve(p, 5, 0.5f);
    p.p[6][1] = 100.0f;
}
void warp(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = p.p[2][1] = 0.5f;
    flatCurve(p, 3, 1.0f);
    p.p[4][1] = 100.0f;
}
// Shared by the directional blur and sharpen tiles, which use the same rows and differ in the
// first slider. Row 1 has the column order that line writes, here from (0.4, 0.55) to (0.6, 0.45).
void directionLine(MP_Params& p, float slider)
{
    p.p[0][0] = slider;
    p.p[1][0] = 0.4f;
    p.p[1][1] = 0.55f;
    p.p[1][2] = 0.6f;
    p.p[1][3] = 0.45f;
    flatCurve(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
}
void dirBlur(MP_Params& p) { directionLine(p, 0.8f); }
void dirSharpen(MP_Params& p) { directionLine(p, 0.5f); }
void radialBlur(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.55f;
    p.p[2][1] = 100.0f;
}
void gradientSharpen(MP_Params& p)
{
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.5f;
    p.p[2][1] = 100.0f;
}

// Stores both end points in one row as x1, y1, x2, y2, in fractions of the picture, so a line from
// x = 0 to x = 1 crosses the full width at any tile size.
void line(MP_Params& p, int row, float x1, float y1, float x2, float y2)
{
    p.p[row][0] = x1;
    p.p[row][1] = y1;
    p.p[row][2] = x2;
    p.p[row][3] = y2;
}
void tiltShift(MP_Params& p)
{
    p.p[0][0] = 0.02f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    line(p, 3, 0.0f, 0.55f, 1.0f, 0.45f);
    p.p[4][1] = 100.0f;
    // Uses the same radius as row 0, so the two 0.02 values have to change together.
    MP_calcKernelWidths(static_cast<int>(0.02f * 500.0f * p.previewscalingfactor), &p);
}
// A cloudy fog picture in the first fog slot (the sheet has no texture files).
void tiltFog(MP_Params& p)
{
    const int n = 96;
    // Allocate first and fetch the pointer afterwards, since the loop writes straight into the
    // slot's memory. Three bytes per pixel make this an 8-bit RGB picture.
    MP_UI_AllocTexture(520, n, n, 3, 0);
    unsigned char* t = MP_UI_GetTextureData(520);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // One full turn over n pixels. The waves below use whole multiples of x and y, so the
            // pattern meets itself at the edges and repeats without a seam.
            const double a = 6.2831853 / n;
            // The amplitudes add up to 0.45 around 0.5, which keeps v between 0.05 and 0.95. The
            // clamp matters only once an amplitude is raised, when the cast to a byte would go out
            // of range.
            const double v = 0.5 + 0.2 * std::sin(a * x * 2 + 0.7) * std::cos(a * y * 3) + 0.15 * std::sin(a * (x + 2 * y) * 5) +
                             0.1 * std::cos(a * (3 * x - y) * 7);
            const unsigned char b = static_cast<unsigned char>(std::clamp(v, 0.0, 1.0) * 255.0);
            t[(y * n + x) * 3] = t[(y * n + x) * 3 + 1] = t[(y * n + x) * 3 + 2] = b;
        }
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.9f;
    p.p[3][0] = 0.3f;
    line(p, 4, 0.0f, 0.75f, 1.0f, 0.7f);
    p.p[5][2] = 0.9f;
    p.p[5][3] = 0.92f;
    p.p[5][4] = 0.95f;
    p.p[6][1] = 100.0f;
}
// Both line ends are at y = 0.7, so the gradient line is level. Row 3 holds its blue in columns 2
// to 4.
void tiltColor(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    line(p, 2, 0.0f, 0.7f, 1.0f, 0.7f);
    p.p[3][2] = 0.2f;
    p.p[3][3] = 0.4f;
    p.p[3][4] = 1.0f;
    p.p[4][1] = 100.0f;
}
void tiltGamma(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.5f;
    line(p, 2, 0.0f, 0.8f, 1.0f, 0.8f);
    p.p[3][1] = 100.0f;
}

void flash(MP_Params& p)
{
    p.p[0][0] = 0.25f;
    p.p[1][0] = 0.75f;
    p.p[2][0] = 0.2f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.0f;
    // A vertical line at the middle of the width, from y = 0.1 to y = 0.8.
    line(p, 6, 0.5f, 0.1f, 0.5f, 0.8f);
    p.p[7][2] = 0.31f;
    p.p[7][3] = 0.31f;
    p.p[7][4] = 0.35f;
    p.p[8][1] = 100.0f;
}

// A hexagonal aperture in the first shape slot of either bokeh (the sheet has no
// texture files): 16-bit RGB, the green channel carries the mask.
void hexagonShape(int slot)
{
    const int n = 31;
    // Six bytes per pixel, three channels of 16 bits, which is why the data is addressed through a
    // uint16_t pointer below.
    MP_UI_AllocTexture(slot, n, n, 6, 0);
    auto* t = reinterpret_cast<uint16_t*>(MP_UI_GetTextureData(slot));
    const double c = (n - 1) * 0.5;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A pixel is inside when it lies behind all six edges, whose normals point 60 degrees
            // apart. With c = 15 the limit is 13.05: on the middle row x = 28 is 13 from the
            // centre and counts as inside, x = 29 is 14 away and falls outside. As 0.87 is about
            // cos 30 degrees, the corners just reach the top and bottom rows.
            bool in = true;
            for (int k = 0; k < 6; ++k) {
                const double a = k * 3.14159265 / 3.0;
                in = in && (x - c) * std::cos(a) + (y - c) * std::sin(a) <= c * 0.87;
            }
            for (int ch = 0; ch < 3; ++ch)
                t[(y * n + x) * 3 + ch] = in ? 65535 : 0;
        }
}
// Both bokeh tiles use identical rows; only the texture slot differs. Each has its own slot, so
// drawing the shape for one does not touch the other's.
void bokeh(MP_Params& p, bool lightVariant)
{
    hexagonShape(lightVariant ? 660 : 68);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][1] = 100.0f;
}
void bokehBlur(MP_Params& p) { bokeh(p, false); }
void bokehLight(MP_Params& p) { bokeh(p, true); }

// Operators are named by string, so a misspelt name still compiles. The figures in the labels are
// typed by hand and must be updated along with the setups.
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
    {"lens", "Drehung (Standard)", "MP_calcPixelRotate", rotateDefault},
    {"lens", "Drehung 18 Grad, Twist", "MP_calcPixelRotate", rotateTwisted},
    {"lens", "Horizont (Standard)", "MP_calcPixelHorizon", horizonDefault},
    {"lens", "Horizont 10 Grad", "MP_calcPixelHorizon", horizonTenDegrees},
    {"lens", "Verwirbeln", "MP_calcPixelTwirl", twirl},
    {"lens", "Motiv verkleinern", "MP_calcPixelAddFrame", addFrame},
    {"lens", "Perspektive (Standard)", "MP_calcPixelPerspective", perspectiveDefault},
    {"lens", "Perspektive vertikal 60%", "MP_calcPixelPerspective", perspectiveTilted},
    {"lens", "Airbag", "MP_calcPixelAirbag", airbag},
    {"lens", "Magnet", "MP_calcPixelMagnet", magnet},
    {"lens", "Wave Distort", "MP_calcPixelWaveDistort", wave},
    {"lens", "Warp", "MP_calcPixelWarp", warp},
    {"lens", "gerichtete Weichzeichnung", "MP_calcPixelDirBlur", dirBlur},
    {"lens", "Bewegungsunschaerfe reduzieren", "MP_calcPixelDirSharpen", dirSharpen},
    {"lens", "Kreis-Weichzeichnung", "MP_calcPixelRadialBlur", radialBlur},
    {"lens", "Gradient-Schaerfen", "MP_calcPixelGradientSharpen", gradientSharpen},
    {"lens", "Tilt Shift", "MP_calcPixelTiltShift", tiltShift},
    {"lens", "Nebel", "MP_calcPixelTiltFog", tiltFog},
    {"lens", "Farbverlauf blau", "MP_calcPixelTiltColor", tiltColor},
    {"lens", "Helligkeitsverlauf", "MP_calcPixelTiltGamma", tiltGamma},
    {"lens", "Blitz", "MP_calcPixelFlash", flash},
    {"lens", "Bokeh (Sechseck)", "MP_calcPixelBokehBlur", bokehBlur},
    {"lens", "Licht-Bokeh (Sechseck)", "MP_calcPixelBokehLight", bokehLight},
};
TK_SHEET_TILES(kTiles);

} // namespace
