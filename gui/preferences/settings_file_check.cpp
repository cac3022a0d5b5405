#include "gui/preferences/settings_file_check.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

ESettingsFileState CheckSettingsFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return ESettingsFileState::Missing;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return ESettingsFileState::Unreadable;
    const QByteArray bytes = file.readAll();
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
