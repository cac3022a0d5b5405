#pragma once
// Settings-file values as plain text: a float is written with the fewest digits that
// read back as the same float ("0.2", "0.24242425"), so the files read as people
// expect and round-trip exactly.

#include <QSettings>
#include <QString>

#include <charconv>

namespace Settings {

inline QString FloatText(float value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return QString::fromLatin1(text, int(end - text));
}

inline void WriteFloat(QSettings& settings, const QString& key, float value)
{
    settings.setValue(key, FloatText(value));
}

} // namespace Settings
