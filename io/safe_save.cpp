/*
 * Lets the caller's function fill a hidden temporary file beside the target, then sets its
 * permissions and renames it into place. Staying in the target's folder matters because rename(2)
 * cannot cross file systems.
 */
#include "io/safe_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

bool replaceFileSafely(const QString& target, const std::function<bool(const QString&)>& write, QString* error)
{
    const QFileInfo info(target);
    QTemporaryFile temp(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    temp.setAutoRemove(true);
    if (!temp.open()) {
        if (error)
            *error = temp.errorString();
        return false;
    }
    const QString tempPath = temp.fileName();
    // Closing leaves the file on disk, so the callback can open it by name.
    temp.close();
    if (!write(tempPath)) {
        if (error)
            *error = QStringLiteral("write failed");
        return false;
    }
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // A symbolic link gets the default permissions, as a new file does; the rename replaces the
    // link itself.
    if (info.exists() && !info.isSymLink())
        perms = QFile(target).permissions();
    QFile::setPermissions(tempPath, perms);
    // rename(2) replaces the target in one step; QFile::rename refuses to overwrite.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = QStringLiteral("rename failed");
        return false;
    }
    // Until here, every early return lets the destructor delete the temporary file.
    temp.setAutoRemove(false);
    return true;
}
