#pragma once
// What a folder holds, to compare before and after a command that must leave it
// alone: every entry below it with its kind, and a file with its bytes.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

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

// One entry as the user left it, to its bytes and times: the entry itself (a file's
// bytes, or "folder") and, for a folder, everything below it as FolderTree gives it,
// each line with its modification time in nanoseconds.
inline QStringList EntryWithTimes(const QString& path)
{
    const auto timeOf = [](const QString& p) {
        struct stat st {};
        if (::lstat(QFile::encodeName(p).constData(), &st) != 0)
            return QStringLiteral(" @ missing");
        return QStringLiteral(" @ %1.%2").arg(qlonglong(st.st_mtim.tv_sec)).arg(qlonglong(st.st_mtim.tv_nsec));
    };
    const QFileInfo info(path);
    QStringList lines;
    if (info.isDir() && !info.isSymLink()) {
        lines << QStringLiteral(". = folder") + timeOf(path);
        for (const QString& entry : FolderTree(path))
            lines << entry + timeOf(path + entry.section(QStringLiteral(" = "), 0, 0));
    } else {
        QFile file(path);
        lines << QStringLiteral(". = ") +
                     (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toBase64())
                                                     : QStringLiteral("unreadable")) +
                     timeOf(path);
    }
    return lines;
}

} // namespace tk_tests
