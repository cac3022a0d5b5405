#pragma once
// Whether a settings file can be trusted before it is read: the settings reader
// takes almost anything as INI text, so a file that is not text at all is caught
// here and replaced by defaults instead of being read as a handful of odd keys. The
// file is read through the road for outside files (regular files only, links
// resolved, a size cap, never blocking).

#include <QString>

enum class ESettingsFileState {
    Missing,     // no file: the defaults are written
    Usable,      // read it
    Unreadable,  // exists but cannot be opened, or is no regular file (a pipe, a
                 // device, a folder, a link loop): neither read nor written
    Damaged,     // a regular file that is not INI text (zero bytes, not UTF-8,
                 // rejected by the reader, or beyond the cap): written anew
};

ESettingsFileState CheckSettingsFile(const QString& path);
