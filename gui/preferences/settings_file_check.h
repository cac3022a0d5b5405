#pragma once
// Whether a settings file can be trusted before it is read: the settings reader
// takes almost anything as INI text, so a file that is not text at all is caught
// here and replaced by defaults instead of being read as a handful of odd keys.

#include <QString>

enum class ESettingsFileState {
    Missing,     // no file: the defaults are written
    Usable,      // read it
    Unreadable,  // exists but cannot be opened
    Damaged,     // not INI text (zero bytes, not UTF-8, or rejected by the reader)
};

ESettingsFileState CheckSettingsFile(const QString& path);
