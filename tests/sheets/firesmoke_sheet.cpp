// Contact sheet tiles of the flames and the smoke: the catalogue defaults, and one
// setting each that shows what the wind and the aura or the swirl do.

#include "contact_sheet.h"

#include "engine/core/mp_types.h"

namespace {

// The rows as the catalogue sets them, with the kernel widths the program computes
// for these operators before a processor run (radius 25 x preview scale).
void rows(MP_Params& p, std::initializer_list<float> sliders, float r, float g, float b)
{
    int k = 0;
    for (float v : sliders)
        p.p[k++][0] = v;
    p.p[7][2] = r, p.p[7][3] = g, p.p[7][4] = b;
    p.p[8][0] = 0.0f;
    p.p[8][1] = 100.0f;
    MP_calcKernelWidths(static_cast<int>(p.previewscalingfactor * 25.0f * p.unit_kernel_multiplier), &p);
}

void fire(MP_Params& p) { rows(p, {0.25f, 0.5f, 0.4f, 0.5f, 0.5f, 0.5f, 0.0f}, 0.7f, 0.22f, 0.05f); }
void fireWindy(MP_Params& p) { rows(p, {0.1f, 0.5f, 0.7f, 0.0f, 0.8f, 1.0f, 0.0f}, 0.7f, 0.22f, 0.05f); }
void smoke(MP_Params& p) { rows(p, {0.25f, 0.5f, 0.75f, 0.5f, 0.4f, 0.7f, 0.0f}, 0.1f, 0.1f, 0.1f); }
void smokeSwirl(MP_Params& p) { rows(p, {0.1f, 0.5f, 0.9f, 0.3f, 0.4f, 1.0f, 0.5f}, 0.85f, 0.85f, 0.9f); }

const SheetTile kTiles[] = {
    {"painterly", "Fire (default)", "MP_calcPixelFire", fire},
    {"painterly", "Fire flames 10, heat 70 %, aura 0, wind +60 %", "MP_calcPixelFire", fireWindy},
    {"painterly", "Smoke (default)", "MP_calcPixelSmoke", smoke},
    {"painterly", "Smoke white, swirl 100 %, wind -40 %, var. 50", "MP_calcPixelSmoke", smokeSwirl},
};
TK_SHEET_TILES(kTiles);

} // namespace
