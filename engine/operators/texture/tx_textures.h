#pragma once
// Filling the engine's texture slots from the catalogue's files.

#include <string>

// Registers the whole catalogue: the "an" group always, the others when 'groups'
// (TX_Group bits of the active add-ons) holds them. A file is looked up first in
// userDataPath + "Addons/textures/", then in programPath + "/textures/". Writes the
// texture memory in use to standard output.
void TX_RegisterTextures(unsigned groups, const std::string& userDataPath, const std::string& programPath);

// Fills one slot from one file when the slot is marked as needed. Texture files can
// come from add-ons, so they are not trusted: a file that is missing or not exactly
// width x height x bytes long leaves the slot empty (no pixels), with a message on
// standard output, so an operator that needs it fails instead of reading garbage.
void TX_LoadTexture(const std::string& name, int slot, int width, int height, int bytes, int previewKind,
                    bool halve, bool reduce, const std::string& userDataPath, const std::string& programPath);

// Frees the pixels of all slots and writes the texture memory that remains.
void TX_FreeAllTextures();
