#pragma once
// The texture catalogue: every texture file of the program and of the add-on
// groups, the slot it fills, its stored size and how it is prepared in memory.
// Shared by the texture loader and by the program that generates the files, so
// both always agree on names and sizes.

#include <string>
#include <vector>

// Texture groups by file-name prefix; "an" is the program's own and always present.
enum TX_Group : unsigned {
    TX_GROUP_2D = 1u << 0,
    TX_GROUP_CD0 = 1u << 1,
    TX_GROUP_CD2 = 1u << 2,
    TX_GROUP_AN = 1u << 3,
    TX_GROUP_NAT = 1u << 4,
    TX_GROUP_LI = 1u << 5,
};

struct TX_CatalogueRow {
    TX_Group group;
    const char* stem;   // file name before the number ("an_frame")
    int digits;         // 2: "01", 1: "1", 0: one file without a number
    int count;          // files in the row
    int firstSlot;      // the first file's slot; the others follow
    int width, height;  // stored size (all files, unless 'sizes' is set)
    const int* sizes;   // width, height pairs per file, or null
    int previewKind;    // how the texture selector draws it
    bool halve;         // stored at half width and height
    bool reduce;        // stored as 8-bit RGB (the high byte of each channel)
};

// The rows in registration order (a later row for the same slot replaces an
// earlier one when both groups are present).
const std::vector<TX_CatalogueRow>& TX_CatalogueRows();

// One texture file of the catalogue.
struct TX_TextureFile {
    std::string name; // "an_frame01.dat"
    const TX_CatalogueRow* row;
    int index;        // 0-based number within its row
    int slot;
    int width, height; // stored size
};

// Every file of the catalogue, in registration order (455 files).
std::vector<TX_TextureFile> TX_CatalogueFiles();
