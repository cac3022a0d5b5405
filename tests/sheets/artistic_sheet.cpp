// Contact sheet tiles of the artistic operators. Where the catalogue gives a
// default (C64 raster, halftone sliders, Sin City key) the tile uses it; the other
// operators are shown at middle slider values. The particle looks get generated
// textures in their slots: a soft flake atlas and a ring-shaped bubble.

#include "contact_sheet.h"

#include "engine/core/mp_engine.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Fills one parameter row with curve points stored as x, y pairs. The x values step by 0.2 from 0,
// so six values span 0 to 1 and take columns 0 to 11; a seventh would land at x = 1.2. Every
// preset here passes six.
void curve(MP_Params& p, int row, std::initializer_list<float> ys)
{
    int i = 0;
    for (float y : ys) {
        p.p[row][2 * i] = 0.2f * static_cast<float>(i);
        p.p[row][2 * i + 1] = y;
        ++i;
    }
}

// Allocates the slot before asking for its data pointer, then copies the whole vector, two bytes
// per value. Both generators pass w * h * 3 values, six bytes per pixel, and the vector has to
// keep matching w and h because nothing here compares them.
void setTexture(int slot, int w, int h, const std::vector<uint16_t>& data)
{
    MP_UI_AllocTexture(slot, w, h, 6, 0);
    std::memcpy(MP_UI_GetTextureData(slot), data.data(), data.size() * 2);
}

// Snow atlas: 64 x 64 cells; flake cells (columns 0..7) hold soft six-armed stars
// that shrink with the size row, mask cells (column 8) soft round falloffs.
void snowAtlas()
{
    // Nine columns and ten rows of 64-pixel cells: 9 * 64 = 576 and 10 * 64 = 640. The loops below
    // rely on these counts.
    const int w = 576, h = 640;
    std::vector<uint16_t> t(static_cast<size_t>(w) * h * 3, 0);
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 9; ++col)
            for (int v = 0; v < 64; ++v)
                for (int u = 0; u < 64; ++u) {
                    // The centre lies between pixels 31 and 32, which keeps the cell symmetric and
                    // means atan2 never gets two zeros.
                    const float dx = u - 31.5f, dy = v - 31.5f;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    // Falls from 64 in row 0 to 10 in row 9, so the flake radius, half of it, goes
                    // from 32 down to 5 pixels.
                    const float side = 64.0f - 6.0f * row;
                    float value;
                    if (col < 8) {
                        // Each column turns the star by another 0.4 radians, so the eight flakes
                        // of a row differ.
                        const float a = std::atan2(dy, dx) + col * 0.4f;
                        // The absolute cosine of 3a peaks six times per turn, which gives the six
                        // arms; the eighth power narrows them. Between the arms 0.4 of the falloff
                        // remains.
                        const float arm = std::pow(std::fabs(std::cos(3.0f * a)), 8.0f);
                        value = std::max(0.0f, 1.0f - r / (side * 0.5f)) * (0.4f + 0.6f * arm);
                    } else {
                        // The mask radius shrinks more slowly than the cell side: 64 * 0.3 = 19.2
                        // pixels in row 0, 10 * 0.48 = 4.8 in row 9.
                        value = std::max(0.0f, 1.0f - r / (side * (0.3f + 0.02f * row)));
                    }
                    uint16_t* d = t.data() + ((static_cast<size_t>(row) * 64 + v) * w + col * 64 + u) * 3;
                    // The gain saturates everything from two thirds upwards; the clamp keeps the
                    // product within 16 bits.
                    d[0] = d[1] = d[2] = static_cast<uint16_t>(std::min(1.0f, value * 1.5f) * 65535.0f);
                }
    setTexture(32, w, h, t);
}

// Bubbles: a bright rim and a highlight on a dark inside, six sizes of highlight.
void bubbleTextures()
{
    const int n = 128;
    for (int k = 0; k < 6; ++k) {
        std::vector<uint16_t> t(static_cast<size_t>(n) * n * 3, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // r is 1 at the middle of each edge and larger in the corners, which the next line
                // leaves black.
                const float dx = x - 63.5f, dy = y - 63.5f, r = std::sqrt(dx * dx + dy * dy) / 63.5f;
                // The sixth power keeps the inside dark and the rim bright: about 0.02 at r = 0.5,
                // but 0.53 at r = 0.9.
                float v = r < 1.0f ? std::pow(r, 6.0f) : 0.0f;
                const float hx = dx + 25.0f, hy = dy + 25.0f;
                // The highlight is centred on 38.5, 38.5 and its radius grows from 6 pixels at k =
                // 0 to 16 at k = 5.
                v += std::max(0.0f, 1.0f - std::sqrt(hx * hx + hy * hy) / (6.0f + 2.0f * k));
                uint16_t* d = t.data() + (static_cast<size_t>(y) * n + x) * 3;
                d[0] = d[1] = d[2] = static_cast<uint16_t>(std::min(1.0f, v) * 65535.0f);
            }
        // The six textures occupy slots 40 to 45, clear of the snow atlas in slot 32.
        setTexture(40 + k, n, n, t);
    }
}

void comic(MP_Params& p)
{
    p.p[0][0] = 0.06f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[5][1] = 100.0f;
    MP_calcKernelWidths(3, &p);
}
// Two tiles share this preset, the pencil and the colour pencil, so a change here alters both.
void pencil(MP_Params& p)
{
    p.previewscalingfactor = 0.12f; // the preview scale of a 360-pixel tile of a photo
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    curve(p, 2, {1, 1, 1, 1, 1, 1});
    p.p[3][1] = 100.0f;
    MP_calcKernelWidths(3, &p);
}
void popart(MP_Params& p)
{
    p.p[0][0] = 0.12f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][1] = 100.0f;
}
void psycho(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.3f;
    curve(p, 3, {1, 1, 1, 1, 1, 1});
    p.p[4][1] = 100.0f;
}
void stars(MP_Params& p)
{
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.1f;
    p.p[2][0] = 0.0f;
    // The horizon height, which the tile's caption repeats as 60 %.
    p.p[3][1] = 0.6f;
    // The photo has no sky: the key is the brown of its table top.
    p.p[4][2] = 0.6f;
    p.p[4][3] = 0.35f;
    p.p[4][4] = 0.2f;
    p.p[5][1] = 100.0f;
}
void reflection(MP_Params& p)
{
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.25f;
    p.p[2][0] = 0.3f;
    p.p[3][1] = 0.55f;
    p.p[4][1] = 100.0f;
}
void rain(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.4f;
    p.p[3][0] = 0.3f;
    p.p[4][1] = 100.0f;
}
void hatching(MP_Params& p)
{
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.6f;
    p.p[3][0] = 0.8f;
    p.p[4][1] = 100.0f;
}
void lightPaint(MP_Params& p)
{
    p.previewscalingfactor = 0.5f;
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.1f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.3f;
    p.p[5][1] = 100.0f;
}
void snow(MP_Params& p)
{
    // The atlas is generated and uploaded by the preset itself, so slot 32 is filled by the time
    // this function returns.
    snowAtlas();
    p.previewscalingfactor = 0.12f;
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.8f;
    p.p[3][1] = 100.0f;
}
void bubbles(MP_Params& p)
{
    bubbleTextures();
    p.previewscalingfactor = 0.5f;
    p.p[0][0] = 0.1f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.6f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[4][1] = 0.9f;
    p.p[5][1] = 100.0f;
}
// Serves both the normal and the inverse tile. The curve is the identity, y = x at all six points,
// and columns 2 to 4 of row 1 hold the red key colour.
void sinCity(MP_Params& p)
{
    curve(p, 0, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
    p.p[1][2] = 0.43f;
    p.p[1][3] = 0.2f;
    p.p[1][4] = 0.2f;
    p.p[2][1] = 100.0f;
}
void c64(MP_Params& p)
{
    p.p[0][0] = 0.2222f;
    p.p[1][1] = 100.0f;
}
void halftone(MP_Params& p)
{
    p.previewscalingfactor = 0.25f;
    p.p[0][0] = 0.49f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][1] = 100.0f;
}

// Each entry gives the sheet, the caption, the kernel name and the preset that fills its
// parameters. Captions quote preset values such as the horizon, so the two must change together.
const SheetTile kTiles[] = {
    {"artistic", "Comic radius 3", "MP_calcPixelComicPaint", comic},
    {"artistic", "Pencil", "MP_calcPixelPencilPaint", pencil},
    {"artistic", "Colour pencil", "MP_calcPixelColorPencilPaint", pencil},
    {"artistic", "Pop-art 2 x 2", "MP_calcPixelPopart", popart},
    {"artistic", "Psychedelic", "MP_calcPixelPsycho", psycho},
    {"artistic", "Starry sky, horizon 60 %, brown key", "MP_calcPixelStars", stars},
    {"artistic", "Reflection, horizon 55 %", "MP_calcPixelReflection", reflection},
    {"artistic", "Rain", "MP_calcPixelRain", rain},
    {"artistic", "Hatching", "MP_calcPixelHatching", hatching},
    {"artistic", "Light painting", "MP_calcPixelLightPaint", lightPaint},
    {"artistic", "Snow, least density (generated atlas)", "MP_calcPixelSnow", snow},
    {"artistic", "Air bubbles (generated)", "MP_calcPixelAirBubbles", bubbles},
    {"artistic", "Sin City, key red (default)", "MP_calcPixelSinCity", sinCity},
    {"artistic", "Sin City inverse (default)", "MP_calcPixelInvSinCity", sinCity},
    {"artistic", "C64 colours raster 3 (default)", "MP_calcPixelC64", c64},
    {"artistic", "Halftone (default)", "MP_calcPixelHalftone", halftone},
};
TK_SHEET_TILES(kTiles);

} // namespace
