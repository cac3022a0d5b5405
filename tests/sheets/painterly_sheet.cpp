// Contact sheet tiles of the chained looks: the corrective looks at settings that
// show them, the photo styles at their catalogue defaults.

#include "contact_sheet.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_kernels.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Puts the values into column 0 of rows 0, 1, 2 and so on, then sets the combo row. When comboRow
// is larger than the number of values, the rows between belong to a colour or a position that the
// setup has to fill itself.
void sliders(MP_Params& p, std::initializer_list<float> values, int comboRow)
{
    int k = 0;
    for (float v : values)
        p.p[k++][0] = v;
    // Written after the sliders, so a list that is too long would lose the value that falls on
    // this row.
    p.p[comboRow][0] = 0.0f;
    p.p[comboRow][1] = 100.0f;
}

void autumnDay(MP_Params& p) { sliders(p, {0.8f}, 1); }
void springDay(MP_Params& p) { sliders(p, {0.3f}, 1); }
// The labels count 0.5 as 100 %, so 1.0 in the strong variant is 200 %.
void polfilter(MP_Params& p) { sliders(p, {0.5f, 0.5f, 0.5f}, 3); }
void polfilterStrong(MP_Params& p) { sliders(p, {1.0f, 1.0f, 1.0f}, 3); }
// These sliders are centred on 0.5, and the label gives twice the distance from it: 0.7 is +40 %
// for white, and 0.4 in the fifth place is -20 % for black.
void warmWhites(MP_Params& p) { sliders(p, {0.7f, 0.6f, 0.5f, 0.2f, 0.4f, 0.5f, 0.5f, 0.5f}, 8); }
void weighedBW(MP_Params& p) { sliders(p, {0.2f}, 1); }
void equalize(MP_Params& p) { sliders(p, {1.0f}, 1); }
// Again centred on 0.5: 0.75 is +50 %, and 0.25 in darker is -50 %.
void brighter(MP_Params& p) { sliders(p, {0.75f, 0.5f}, 2); }
void darker(MP_Params& p) { sliders(p, {0.25f, 0.5f}, 2); }

void buttercream(MP_Params& p)
{
    sliders(p, {0.5f, 0.5f, 0.1f}, 4);
    // Row 3 is the colour row that the three sliders leave free in front of combo row 4.
    p.p[3][2] = 0.63f, p.p[3][3] = 0.40f, p.p[3][4] = 0.40f;
}
void holga(MP_Params& p)
{
    sliders(p, {0.75f, 0.5f, 0.25f, 0.5f}, 4);
    // Completes the position in row 3. The fourth slider value has already put 0.5 into its column
    // 0, so the point is the picture centre.
    p.p[3][1] = 0.5f;
}
void orton(MP_Params& p) { sliders(p, {0.5f, 0.5f, 0.1f}, 3); }
void lomo(MP_Params& p)
{
    sliders(p, {0.5f, 0.5f, 0.15f, 0.5f}, 4);
    p.p[3][1] = 0.5f;
}
void dragan(MP_Params& p) { sliders(p, {0.5f, 0.5f, 0.5f, 0.5f}, 4); }
void lithPrint(MP_Params& p)
{
    sliders(p, {0.75f, 0.5f, 0.4f}, 4);
    p.p[3][2] = 0.98f, p.p[3][3] = 0.82f, p.p[3][4] = 0.63f;
}
void infrared(MP_Params& p) { sliders(p, {0.6f, 0.5f, 0.0f}, 3); }
void highKey(MP_Params& p) { sliders(p, {0.5f, 0.25f, 0.15f, 0.5f, 0.0f}, 5); }
void lowKey(MP_Params& p) { sliders(p, {0.5f, 0.25f, 0.4f, 0.5f}, 4); }
void cross(MP_Params& p) { sliders(p, {0.5f, 0.5f, 0.5f, 0.55f, 0.2f, 0.3f}, 6); }
// The first three values are the red, green and blue shares named in the label; the other three
// stay as in the default.
void crossColoured(MP_Params& p) { sliders(p, {0.8f, 0.6f, 0.2f, 0.55f, 0.2f, 0.3f}, 6); }
void indianSummer(MP_Params& p) { sliders(p, {0.6f, 0.55f, 0.65f, 0.0f, 0.0f}, 5); }
// Grain and glow are the last two values. Both are 0 in the default, so this tile is the one that
// shows them.
void indianSummerGlow(MP_Params& p) { sliders(p, {1.0f, 0.55f, 0.65f, 0.3f, 0.5f}, 5); }

void bubble(MP_Params& p)
{
    sliders(p, {0.25f, 0.5f}, 3);
    p.p[2][0] = 0.65f, p.p[2][1] = 0.35f;
}
void bubbleFine(MP_Params& p)
{
    sliders(p, {0.05f, 0.8f}, 3);
    p.p[2][0] = 0.3f, p.p[2][1] = 0.3f;
}

void fotoMosaik(MP_Params& p) { sliders(p, {0.75f, 0.56f, 0.5f}, 3); }
void fotoMosaikCoarse(MP_Params& p) { sliders(p, {0.3f, 0.2f, 0.8f}, 3); }

void painting(MP_Params& p) { sliders(p, {0.5f, 0.5f}, 2); }
void paintingFine(MP_Params& p) { sliders(p, {0.3f, 0.1f}, 2); }
void oelbild(MP_Params& p)
{
    sliders(p, {0.2f, 0.5f, 0.3f}, 4);
    p.p[3][0] = 0.2f, p.p[3][1] = 0.2f;
}

// Used twice: as the tile's setup and by paintbrushRender for its own parameters. Row 6 is a pair
// of values, filled here after the six sliders.
void paintbrush(MP_Params& p)
{
    sliders(p, {0.0f, 0.5f, 0.4f, 0.6f, 0.5f, 0.5f}, 7);
    p.p[6][0] = 0.6f, p.p[6][1] = 0.4f;
}

// The brush textures come with the program's texture set, which the sheet does not
// load: the tile paints with a round bristle brush of its own in the first slot.
void paintbrushRender(int w, int h, const uint16_t* photo, uint16_t* out)
{
    static std::vector<uint16_t> brush(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance from the centre, which lies between pixels 31 and 32, as a fraction of 32.
            // The corners come to about 1.39 and are left empty, which makes the brush round.
            const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
            // Varies between 0.5 and 1, so the bristle lines thin the paint without ever
            // interrupting it.
            const float bristle = 0.75f + 0.25f * std::sin(static_cast<float>(x) * 1.7f + static_cast<float>(y) * 0.3f);
            // Only green is written; red and blue keep the zeros from the vector's construction.
            // The falloff is 1 at most, so the product fits into 16 bits.
            brush[(y * 64 + x) * 3 + 1] = d < 1.0f ? static_cast<uint16_t>(65535.0f * (1.0f - d * d) * bristle) : 0;
        }
    // Remember the slot's pointer, size and channels before replacing them. Asked for after
    // MP_UI_SetTexture, they would describe the brush and the slot could not be restored.
    unsigned char* old = MP_UI_GetTextureData(440);
    const int ow = MP_UI_GetTextureWidth(440), oh = MP_UI_GetTextureHeight(440), oc = MP_UI_GetTextureChannels(440);
    MP_UI_SetTexture(440, 64, 64, reinterpret_cast<unsigned char*>(brush.data()), 6);
    MP_Params p;
    // Clears every row, so it must come before the single fields and the setup are written.
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f, p.lumg = 0.587f, p.lumb = 0.114f;
    // Stamps are sized for the full picture: the tile is a preview of a 2400-pixel-wide one.
    p.previewscalingfactor = static_cast<float>(w) / 2400.0f;
    p.kernel_exponent = 2.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 7.0f;
    // The parameters are built locally because this function receives none. Fill the rows after
    // the memset and before the operator runs.
    paintbrush(p);
    MP_calcKernelCPU("MP_calcPixelPaintbrush", w, h, photo, out, 6, 6, &p, -1, 0.0f, 1.0f);
    // Puts the former texture back, so later tiles that use this slot do not get the round brush.
    MP_UI_SetTexture(440, ow, oh, old, oc);
}

// The chalk textures come with the program's texture set as well: a ridged paper
// grain of the tile's own in the first chalk slot.
void chalkRender(int w, int h, const uint16_t* photo, uint16_t* out)
{
    // Values lie between 50 and 250, which fits a byte. The inner sine shifts the ridges sideways
    // by up to about 2 pixels from row to row, so they wander instead of running straight.
    static std::vector<uint8_t> grain(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c)
                grain[(y * 64 + x) * 3 + c] =
                    static_cast<uint8_t>(150 + 100 * std::sin(static_cast<float>(x) * 0.9f + std::sin(static_cast<float>(y) * 0.37f) * 2.0f));
    unsigned char* old = MP_UI_GetTextureData(510);
    const int ow = MP_UI_GetTextureWidth(510), oh = MP_UI_GetTextureHeight(510), oc = MP_UI_GetTextureChannels(510);
    MP_UI_SetTexture(510, 64, 64, grain.data(), 3);
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f, p.lumg = 0.587f, p.lumb = 0.114f;
    // Full scale, unlike the brush tile, which derives its scale from the tile width.
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 2.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 7.0f;
    // Five sliders fill rows 0 to 4. Row 5 is the colour set on the next line, and the combo row
    // is 6.
    sliders(p, {0.0f, 0.75f, 0.5f, 1.0f, 0.0f}, 6);
    p.p[5][2] = 0.05f, p.p[5][3] = 0.25f, p.p[5][4] = 0.2f;
    MP_calcKernelCPU("MP_calcPixelChalkPaint", w, h, photo, out, 6, 6, &p, -1, 0.0f, 1.0f);
    MP_UI_SetTexture(510, ow, oh, old, oc);
}
// Empty because chalkRender and themeRender build their own parameters; both tiles use it to fill
// the setup entry.
void chalkSetup(MP_Params&) {}

// The theme textures come with the texture set too: a 6 x 6 grid of small tiles of
// our own (soft gradients in a range of hues) in the first theme slot.
void themeRender(int w, int h, const uint16_t* photo, uint16_t* out)
{
    static std::vector<uint16_t> theme(192 * 192 * 3);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 192; ++x) {
            // Cells are counted row by row in blocks of 32 pixels: x = 40, y = 70 is column 1 of
            // row 2, which is cell 13 of 0 to 35.
            const int cell = (y / 32) * 6 + x / 32;
            // Dividing by 36 rather than 35 stops one step short of a full turn, so the last cell
            // does not repeat the hue of the first.
            const float hue = static_cast<float>(cell) / 36.0f * 6.2832f;
            // Brightens from 0.35 at a cell's top left corner to 1 at its bottom right, where both
            // remainders are 31 and add up to 62.
            const float shade = 0.35f + 0.65f * static_cast<float>((x % 32) + (y % 32)) / 62.0f;
            // The channels are a third of a turn apart, 2.0944 in radians. Cell 0 at full shade
            // has red at 1 and green and blue at 0.25 each.
            for (int c = 0; c < 3; ++c)
                theme[(y * 192 + x) * 3 + c] = static_cast<uint16_t>(
                    65535.0f * shade * (0.5f + 0.5f * std::cos(hue - static_cast<float>(c) * 2.0944f)));
        }
    unsigned char* old = MP_UI_GetTextureData(540);
    const int ow = MP_UI_GetTextureWidth(540), oh = MP_UI_GetTextureHeight(540), oc = MP_UI_GetTextureChannels(540);
    MP_UI_SetTexture(540, 192, 192, reinterpret_cast<unsigned char*>(theme.data()), 6);
    MP_Params p;
    std::memset(&p, 0, sizeof(p));
    p.loopstep = 1;
    p.lumr = 0.299f, p.lumg = 0.587f, p.lumb = 0.114f;
    p.previewscalingfactor = 1.0f;
    p.kernel_exponent = 2.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 7.0f;
    sliders(p, {0.0f, 0.75f, 0.5f}, 3);
    MP_calcKernelCPU("MP_calcPixelThemeMosaik", w, h, photo, out, 6, 6, &p, -1, 0.0f, 1.0f);
    // Hands the slot back only after the operator has run, as it still needs the theme tiles until
    // then.
    MP_UI_SetTexture(540, ow, oh, old, oc);
}

// Entries with a fifth member draw through that function, which supplies its own texture and
// parameters. For chalk and theme the rows are therefore changed in the render function, not in
// the setup.
const SheetTile kTiles[] = {
    {"painterly", "Season: day 0.8 (autumn)", "MP_calcPixelYeartime", autumnDay},
    {"painterly", "Season: day 0.3 (spring)", "MP_calcPixelYeartime", springDay},
    {"painterly", "Polarising filter 100/100/100 %", "MP_calcPixelPolfilter", polfilter},
    {"painterly", "Polarising filter 200/200/200 %", "MP_calcPixelPolfilter", polfilterStrong},
    {"painterly", "White +40 %, warm, black -20 %", "MP_calcPixelBWcorrection", warmWhites},
    {"painterly", "Weighed black/white point 20 %", "MP_calcPixelWeighedBW", weighedBW},
    {"painterly", "Histogram equalisation 100 %", "MP_calcPixelHistogramEqualize", equalize},
    {"painterly", "Dynamic brightness +50 %", "MP_calcPixelDynamicLuminance", brighter},
    {"painterly", "Dynamic brightness -50 %", "MP_calcPixelDynamicLuminance", darker},
    {"painterly", "Style Buttercream (default)", "MP_calcPixelStyleButtercream", buttercream},
    {"painterly", "Style Holga (default)", "MP_calcPixelStyleHolga", holga},
    {"painterly", "Style Orton (default)", "MP_calcPixelStyleOrton", orton},
    {"painterly", "Style Lomo (default)", "MP_calcPixelStyleLomo", lomo},
    {"painterly", "Style Dragan (default)", "MP_calcPixelStyleDragan", dragan},
    {"painterly", "Style Lith print (default)", "MP_calcPixelStyleLithPrint", lithPrint},
    {"painterly", "Style Infrared (default)", "MP_calcPixelStyleInfrared", infrared},
    {"painterly", "Style High key (default)", "MP_calcPixelStyleHighKey", highKey},
    {"painterly", "Style Low key (default)", "MP_calcPixelStyleLowKey", lowKey},
    {"painterly", "Style Cross (default)", "MP_calcPixelStyleCross", cross},
    {"painterly", "Style Cross red 80, green 60, blue 20", "MP_calcPixelStyleCross", crossColoured},
    {"painterly", "Style Indian summer (default)", "MP_calcPixelStyleIndianSummer", indianSummer},
    {"painterly", "Indian summer 100 %, grain 30, glow 50", "MP_calcPixelStyleIndianSummer", indianSummerGlow},
    {"painterly", "Bubble-Tea (default)", "MP_calcPixelBubble", bubble},
    {"painterly", "Bubble-Tea raster 5 %, structure 80 %", "MP_calcPixelBubble", bubbleFine},
    {"painterly", "Brush drawing (default)", "MP_calcPixelPainting", painting},
    {"painterly", "Brush drawing brush 30 %, sharpness 10 %", "MP_calcPixelPainting", paintingFine},
    {"painterly", "Baroque painting (default)", "MP_calcPixelOelbild", oelbild},
    {"painterly", "Brush strokes (own round brush)", "MP_calcPixelPaintbrush", paintbrush, paintbrushRender},
    {"painterly", "Chalk drawing (default, own chalk grain)", "MP_calcPixelChalkPaint", chalkSetup, chalkRender},
    {"painterly", "Photo mosaic (default)", "MP_calcPixelFotoMosaik", fotoMosaik},
    {"painterly", "Photo mosaic coarse, 3 cut-outs, toning 80 %", "MP_calcPixelFotoMosaik", fotoMosaikCoarse},
    {"painterly", "Theme mosaic (default, own theme tiles)", "MP_calcPixelThemeMosaik", chalkSetup, themeRender},
};
TK_SHEET_TILES(kTiles);

} // namespace
