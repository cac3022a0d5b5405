#pragma once
// Contact sheets: each operator family renders its operators at their default
// parameter rows on a real photo, one labelled tile each, into one PNG in the build
// tree (sheets/<family>.png), so a person can look at every look at once. A family
// adds its tiles in a file of its own (<family>_sheet.cpp) with TK_SHEET_TILES.

#include "engine/core/mp_types.h"

#include <vector>

// Sets the parameter rows an operator is shown with (the record arrives zeroed
// with the engine's run fields filled).
using SheetSetup = void (*)(MP_Params&);

// Renders a tile of an engine step that is not run by kernel name (painting
// engines): the photo in, the tile out, both RGB48 of w x h.
using SheetRender = void (*)(int w, int h, const uint16_t* photo, uint16_t* out);

struct SheetTile {
    const char* family; // the sheet the tile goes on
    const char* label;  // what the tile shows, e.g. "Median 5x5"
    const char* kernel; // the kernel name run through the processor dispatcher
    SheetSetup setup;
    SheetRender render = nullptr; // used instead of the kernel when set
};

std::vector<SheetTile>& SheetTiles();

struct SheetTilesAdder {
    template <size_t N>
    explicit SheetTilesAdder(const SheetTile (&tiles)[N])
    {
        SheetTiles().insert(SheetTiles().end(), tiles, tiles + N);
    }
};

#define TK_SHEET_CAT2(a, b) a##b
#define TK_SHEET_CAT(a, b) TK_SHEET_CAT2(a, b)
// TK_SHEET_TILES(kMyTiles); at namespace scope, once per file.
#define TK_SHEET_TILES(tiles) static const SheetTilesAdder TK_SHEET_CAT(sheetTilesAdder_, __LINE__)(tiles)
