// The built-in texture catalogue.

#include "engine/operators/texture/tx_catalogue.h"

#include <cstdio>

namespace {

// Expands a fixed table of texture families into one record per texture file. TX_CatalogueRows
// builds the table once and returns a reference to it; TX_CatalogueFiles walks it in order,
// derives name, slot and stored size for each number in a row, and points the record back at its
// row. Those pointers rely on the table staying in place after the call. A row that names a size
// array takes its files' sizes from there, and its own width and height are then not read.
const int kPuzzleSizes[] = {1024, 768, 768, 1024, 512, 512, 1024, 1024, 1024, 768, 768, 1024, 512, 512};
// One width and height pair for each of the row's 12 files; a larger count would read past the
// end. The twelfth file is 600 x 600.
const int kGlowSizes[] = {1400, 1400, 1200, 1200, 1000, 1000, 1200, 1200, 1200, 1200, 900,  900,
                          1100, 1100, 900,  900,  1200, 1200, 1100, 1100, 1300, 1300, 600,  600};

} // namespace

// The static table is built on the first call, and later calls get the same object. Row order
// carries meaning, because slots can repeat: 2d_paper and an_paper both start at 18.
const std::vector<TX_CatalogueRow>& TX_CatalogueRows()
{
    // clang-format off
    static const std::vector<TX_CatalogueRow> rows = {
        {TX_GROUP_2D, "2d_structure", 0, 1, 2, 993, 993, nullptr, 0, true, false},
        {TX_GROUP_2D, "2d_cubes", 0, 1, 3, 512, 512, nullptr, 0, false, false},
        {TX_GROUP_2D, "2d_Fabric", 2, 7, 4, 512, 512, nullptr, 0, true, true},
        {TX_GROUP_2D, "2d_crack", 2, 7, 11, 512, 512, nullptr, 0, true, true},
        {TX_GROUP_2D, "2d_paper", 2, 7, 18, 512, 512, nullptr, 0, true, true},
        {TX_GROUP_2D, "2d_metal", 2, 7, 25, 512, 512, nullptr, 0, true, true},
        {TX_GROUP_2D, "2d_puzzle", 1, 7, 33, 0, 0, kPuzzleSizes, 0, true, true},
        {TX_GROUP_2D, "2d_bubble", 1, 6, 40, 128, 128, nullptr, 0, false, false},
        {TX_GROUP_2D, "2d_linen", 2, 7, 46, 512, 512, nullptr, 0, true, true},
        {TX_GROUP_2D, "2d_wave", 2, 4, 400, 1024, 1024, nullptr, 0, true, true},
        {TX_GROUP_2D, "2d_pbrush", 2, 32, 440, 64, 64, nullptr, 0, false, false},
        {TX_GROUP_2D, "2d_chalk", 2, 4, 510, 512, 512, nullptr, 1, true, true},
        {TX_GROUP_2D, "2d_theme", 2, 4, 540, 384, 384, nullptr, 1, true, false},
        {TX_GROUP_CD0, "cd0_flag", 2, 32, 360, 1024, 768, nullptr, 1, true, true},
        {TX_GROUP_CD0, "cd0_motiv_", 2, 10, 420, 1024, 768, nullptr, 1, true, true},
        {TX_GROUP_CD2, "cd2_hwmotiv", 2, 18, 480, 1024, 1024, nullptr, 1, true, true},
        {TX_GROUP_AN, "an_paper", 2, 7, 18, 512, 512, nullptr, 0, true, true},
        {TX_GROUP_AN, "an_lierr", 2, 10, 680, 1024, 1024, nullptr, 1, true, true},
        {TX_GROUP_AN, "an_stone", 2, 28, 200, 512, 512, nullptr, 0, true, true},
        {TX_GROUP_AN, "an_Staub", 2, 7, 61, 512, 512, nullptr, 0, false, false},
        {TX_GROUP_AN, "an_Bokeh", 2, 32, 68, 64, 64, nullptr, 0, false, false},
        {TX_GROUP_AN, "an_light", 2, 30, 110, 512, 512, nullptr, 1, true, false},
        {TX_GROUP_AN, "an_tone", 2, 32, 140, 128, 128, nullptr, 1, false, false},
        {TX_GROUP_AN, "an_vignette", 2, 21, 240, 320, 320, nullptr, 1, true, true},
        {TX_GROUP_AN, "an_double", 2, 12, 280, 768, 768, nullptr, 2, true, true},
        {TX_GROUP_AN, "an_frame", 2, 30, 300, 1024, 1024, nullptr, 1, true, true},
        {TX_GROUP_AN, "an_obscura", 2, 6, 340, 1024, 1024, nullptr, 3, false, true},
        {TX_GROUP_NAT, "nat_snow", 0, 1, 32, 576, 640, nullptr, 1, false, false},
        {TX_GROUP_NAT, "nat_moon", 0, 1, 1, 1000, 1000, nullptr, 0, true, true},
        {TX_GROUP_NAT, "nat_fog", 2, 8, 520, 512, 512, nullptr, 1, true, true},
        {TX_GROUP_LI, "li_glow", 2, 12, 600, 0, 0, kGlowSizes, 1, true, true},
        {TX_GROUP_LI, "li_border", 2, 10, 630, 1000, 1000, nullptr, 1, true, true},
        {TX_GROUP_LI, "li_bokeh", 2, 18, 660, 64, 64, nullptr, 0, false, false},
        {TX_GROUP_LI, "li_lierr", 2, 10, 680, 1024, 1024, nullptr, 1, true, true},
        {TX_GROUP_LI, "li_firework", 2, 18, 720, 512, 512, nullptr, 1, true, true},
        {TX_GROUP_LI, "li_spot", 2, 8, 760, 600, 600, nullptr, 1, false, true},
    };
    // clang-format on
    return rows;
}

std::vector<TX_TextureFile> TX_CatalogueFiles()
{
    std::vector<TX_TextureFile> files;
    // The reference matters: &row is stored below, and the address of a loop copy would dangle.
    for (const TX_CatalogueRow& row : TX_CatalogueRows()) {
        for (int i = 0; i < row.count; ++i) {
            TX_TextureFile f;
            // Stays empty for digits 0, so such a row needs a count of 1 or its files would share
            // a name.
            char number[16] = "";
            if (row.digits == 2)
                std::snprintf(number, sizeof(number), "%02d", i + 1);
            else if (row.digits == 1)
                std::snprintf(number, sizeof(number), "%d", i + 1);
            f.name = std::string(row.stem) + number + ".dat";
            f.row = &row;
            f.index = i;
            f.slot = row.firstSlot + i;
            // Example: the third puzzle file has i = 2, which gives 2d_puzzle3.dat, slot 35 and
            // the pair sizes[4], sizes[5] = 512 x 512.
            f.width = row.sizes ? row.sizes[2 * i] : row.width;
            f.height = row.sizes ? row.sizes[2 * i + 1] : row.height;
            files.push_back(std::move(f));
        }
    }
    return files;
}
