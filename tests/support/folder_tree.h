#pragma once
// What a folder holds, to compare before and after a command that must leave it
// alone: every entry below it with its kind, and a file with its bytes.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tk_tests {

// Every entry under a folder, sorted, as "<path below the folder> = <what it is>":
// a link with its target (never followed), "folder", "special" for a pipe, socket or
// device (never opened: a pipe would block the reader), and a file's bytes in base64.
inline QStringList FolderTree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString kind;
        if (info.isSymLink()) {
            kind = QStringLiteral("link to ") + info.symLinkTarget();
        } else if (info.isDir()) {
            kind = QStringLiteral("folder");
        } else if (!info.isFile()) {
            kind = QStringLiteral("special");
        } else {
            QFile file(path);
            kind = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                                  : QStringLiteral("unreadable");
        }
        entries << path.mid(folder.size()) + QStringLiteral(" = ") + kind;
    }
    entries.sort();
    return entries;
}

} // namespace tk_tests
