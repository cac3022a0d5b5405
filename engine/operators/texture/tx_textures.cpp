// Loads the catalogue's texture files into the engine's texture slots.

#include "engine/operators/texture/tx_textures.h"

#include "engine/core/mp_engine.h"
#include "engine/core/mp_picture.h"
#include "engine/operators/texture/tx_catalogue.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

// Fills the engine's texture slots with raw pixel files chosen by group bits. TX_RegisterTextures
// marks extra slots, walks the catalogue and passes the rows of requested groups to
// TX_LoadTexture, which allocates the slot, reads the file straight into its pixels and may then
// put a halved or 8-bit copy in their place. A slot has to be marked as used before its load,
// because unmarked slots are skipped.
bool isFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Reads exactly 'bytes' bytes of a file that must have that size. The size is
// checked before anything is read, so a short or long file never fills the slot.
bool readExactly(const std::string& path, unsigned char* into, size_t bytes, std::string& why)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        why = "cannot be read";
        return false;
    }
    if (size != bytes) {
        why = "has " + std::to_string(size) + " bytes instead of " + std::to_string(bytes);
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = "cannot be opened";
        return false;
    }
    const size_t got = std::fread(into, 1, bytes, f);
    std::fclose(f);
    // The file can still change between the size check and the read, so a short read counts as a
    // failure too.
    if (got != bytes) {
        why = "could not be read completely";
        return false;
    }
    // A big-endian machine swaps each byte pair so that samples stored low byte first read
    // correctly; i + 1 < bytes leaves an odd last byte alone.
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i + 1 < bytes; i += 2)
            std::swap(into[i], into[i + 1]);
    }
    return true;
}

} // namespace

void TX_LoadTexture(const std::string& name, int slot, int width, int height, int bytes, int previewKind,
                    bool halve, bool reduce, const std::string& userDataPath, const std::string& programPath)
{
    if (!MP_UI_GetTextureUsed(slot))
        return;
    MP_UI_AllocTexture(slot, width, height, bytes, previewKind);
    unsigned char* pixels = MP_UI_GetTextureData(slot);
    if (!pixels)
        return;
    const std::string addonPath = userDataPath + "Addons/textures/" + name;
    const std::string programFile = programPath + "/textures/" + name;
    const std::string path = isFile(addonPath) ? addonPath : (isFile(programFile) ? programFile : std::string());
    // Each factor is widened before multiplying: 30000 x 30000 x 6 is 5.4 billion, beyond a 32-bit
    // int.
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytes);
    std::string why = "was not found";
    // An empty path skips the read, so why keeps its initial text. Either failure gives back the
    // slot allocated above.
    if (path.empty() || !readExactly(path, pixels, size, why)) {
        MP_UI_FreeTexture(slot);
        std::cout << "Texture " << name << (path.empty() ? std::string() : " (" + path + ")") << " " << why
                  << ": slot " << slot << " stays empty" << std::endl;
        return;
    }
    if (halve && bytes == 6) {
        const int hw = width / 2, hh = height / 2;
        auto* half = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(hw) * hh * 6));
        // A side of 1 halves to 0; then, as after a failed allocation, the full-size picture stays
        // in the slot.
        if (half && hw > 0 && hh > 0) {
            MP_UI_zoomPreviewPictureMT(static_cast<float>(hw), static_cast<float>(hh), static_cast<float>(hw),
                                       static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                                       static_cast<float>(width), static_cast<float>(height),
                                       reinterpret_cast<const uint16_t*>(pixels), reinterpret_cast<uint16_t*>(half));
            MP_UI_SetTexture(slot, hw, hh, half, bytes);
            // The slot gets the new block before the old one is freed. Pixels, width and height
            // then follow it, so the reduce step works on the halved picture.
            std::free(pixels);
            pixels = half;
            width = hw;
            height = hh;
        } else {
            std::free(half);
        }
    }
    if (reduce && bytes == 6) {
        // One byte for each of three samples: a 512 x 512 picture shrinks from 1572864 to 786432
        // bytes.
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
        auto* small = static_cast<unsigned char*>(std::malloc(count));
        if (small) {
            const auto* wide = reinterpret_cast<const uint16_t*>(pixels);
            // Keeps the high byte, rounding down: 65535 becomes 255 and 511 becomes 1.
            for (size_t i = 0; i < count; ++i)
                small[i] = static_cast<unsigned char>(wide[i] >> 8);
            MP_UI_SetTexture(slot, width, height, small, 3);
            std::free(pixels);
        }
    }
}

void TX_RegisterTextures(unsigned groups, const std::string& userDataPath, const std::string& programPath)
{
    groups |= TX_GROUP_AN;
    if (groups & TX_GROUP_2D) {
        // Marked ahead of the catalogue loop, since TX_LoadTexture returns at once for an unmarked
        // slot.
        for (int slot : {2, 3, 40, 41, 42, 43, 44, 45})
            MP_UI_SetTextureUsed(slot, 1);
    }
    bool natMarked = false;
    for (const TX_TextureFile& f : TX_CatalogueFiles()) {
        const TX_CatalogueRow& row = *f.row;
        if (!(groups & row.group))
            continue;
        // The first row of this group marks slots 32 and 1 before it is loaded; the flag keeps
        // later rows from repeating that.
        if (row.group == TX_GROUP_NAT && !natMarked) {
            MP_UI_SetTextureUsed(32, 1);
            MP_UI_SetTextureUsed(1, 1);
            natMarked = true;
        }
        TX_LoadTexture(f.name, f.slot, f.width, f.height, 6, row.previewKind, row.halve, row.reduce, userDataPath,
                       programPath);
    }
    std::cout << "LoadAllTextures - Texture Memory: " << MP_UI_GetTextureMemory() / 1048576.0 << " MB" << std::endl;
}

void TX_FreeAllTextures()
{
    MP_UI_FreeAllTextures();
    std::cout << "FreeAllTextures - Texture Memory: " << MP_UI_GetTextureMemory() / 1048576.0 << " MB" << std::endl;
}
