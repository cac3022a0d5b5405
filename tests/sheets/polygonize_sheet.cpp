// Contact sheet tiles of the polygon mosaic: the catalogue's default rows, and a
// coarser grid of triangles without relief, with structure and merging.

#include "contact_sheet.h"

namespace {

void rows(MP_Params& p, float fine, float relief, float corners, float outline, float structure, float dissolve)
{
    p.p[0][0] = 0.0f;
    p.p[1][0] = fine;
    p.p[2][0] = relief;
    p.p[3][0] = corners;
    p.p[4][0] = outline;
    p.p[5][0] = structure;
    p.p[6][0] = dissolve;
    p.p[7][2] = p.p[7][3] = p.p[7][4] = 0.1f;
    p.p[8][0] = 0.0f;
    p.p[8][1] = 100.0f;
}

void polygonize(MP_Params& p) { rows(p, 0.505f, 0.5f, 1.0f, 0.25f, 0.0f, 0.0f); }
void polygonizeCoarse(MP_Params& p) { rows(p, 0.3f, 0.0f, 0.0f, 0.4f, 0.4f, 0.02f); }

const SheetTile kTiles[] = {
    {"painterly", "Polygonize (default)", "MP_calcPixelPolygonize", polygonize},
    {"painterly", "Polygonize triangles 30 %, structure 40 %", "MP_calcPixelPolygonize", polygonizeCoarse},
};
TK_SHEET_TILES(kTiles);

} // namespace
