#include "gui/preferences/settings_file_check.h"

#include "engine/core/mp_outside_file.h"

#include <QSettings>
#include <QStringDecoder>

ESettingsFileState CheckSettingsFile(const QString& path)
{
    // Read through the road for outside files: a pipe, a device or a link loop in
    // the file's place is never opened in a way that blocks, and no more than the
    // cap is read.
    QByteArray bytes;
    switch (MP_ReadOutsideFile(path, EOutsideFileKind::Settings, &bytes).status) {
    case EOutsideFileStatus::Ok:
        break;
    case EOutsideFileStatus::Missing:
        return ESettingsFileState::Missing;
    case EOutsideFileStatus::TooLarge:
        return ESettingsFileState::Damaged; // a regular file of ours, replaced by the next write
    default:
        return ESettingsFileState::Unreadable;
    }
    if (bytes.contains('\0'))
        return ESettingsFileState::Damaged;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return ESettingsFileState::Damaged;
    if (QSettings(path, QSettings::IniFormat).status() != QSettings::NoError)
        return ESettingsFileState::Damaged;
    return ESettingsFileState::Usable;
}
