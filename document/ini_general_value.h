#pragma once
// One key of an INI text's general group, read from bytes already in memory with
// the rules the settings reader (QSettings, IniFormat) reads a file by: sections
// with "[General]" in any case as the general group, keys trimmed and unescaped,
// values unquoted and unescaped, comments after ';', lines continued by a quote or
// a backslash, CR and LF both line ends, and the last of repeated keys winning.
// A save's recovery reads the project file's commit mark through it, so that it
// takes the project file for the one the open would read.

#include <QByteArrayView>
#include <QString>

namespace Document {

struct SIniGeneralValue {
    bool wellFormed = true; // false where the settings reader reports a format error
    bool present = false;   // the key is in the general group
    QString text;           // its value as the reader's value(key).toString() gives it
};

SIniGeneralValue ReadIniGeneralValue(QByteArrayView text, QStringView key);

} // namespace Document
