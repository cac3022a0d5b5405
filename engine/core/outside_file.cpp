/*
 * Judges files given from outside by path, and hands over their bytes only when the outcome is Ok.
 * A path starting with ':' is a Qt resource and is checked through QFileInfo. Other paths go
 * through resolve(), which follows links, and then judge(), which applies the type and size rules
 * to stat data. Reading judges the opened descriptor rather than the name, so type and size belong
 * to the file that is read. XML gets one more pass that limits its nesting depth.
 */
#include "engine/core/mp_outside_file.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isResource(const QString& path) { return path.startsWith(QLatin1Char(':')); }

SOutsideFile result(EOutsideFileStatus status, const QString& path = QString(), qint64 size = 0)
{
    SOutsideFile f;
    f.status = status;
    f.path = path;
    f.size = size;
    return f;
}

// Qt serves these paths itself and the system calls cannot see them, hence QFileInfo instead of
// realpath() and stat().
SOutsideFile checkResource(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return result(EOutsideFileStatus::Missing);
    if (!info.isFile())
        return result(EOutsideFileStatus::NotRegular, path);
    if (info.size() > limit)
        return result(EOutsideFileStatus::TooLarge, path, info.size());
    return result(EOutsideFileStatus::Ok, path, info.size());
}

// The path with every link resolved, or why there is none.
SOutsideFile resolve(const QString& path)
{
    if (path.isEmpty())
        return result(EOutsideFileStatus::Missing);
    const QByteArray native = QFile::encodeName(path);
    // With a null buffer realpath() allocates the result with malloc, so free() must release it.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(native.constData(), nullptr), &std::free);
    if (!real) {
        // ENOTDIR means a plain file stands where the path needs a folder, so the target cannot
        // exist. A loop of links never leads to a regular file. Other errors, such as a folder
        // that may not be searched, leave the target unknown.
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return result(EOutsideFileStatus::Missing);
        case ELOOP:
            return result(EOutsideFileStatus::NotRegular);
        default:
            return result(EOutsideFileStatus::Unreadable);
        }
    }
    return result(EOutsideFileStatus::Ok, QFile::decodeName(real.get()));
}

// The type and size of an opened file or of a path.
SOutsideFile judge(const struct stat& st, const QString& path, qint64 limit)
{
    // The limit is inclusive: with a limit of 1000, 1000 bytes pass and 1001 are TooLarge. That
    // result carries the size because reason() prints it.
    if (!S_ISREG(st.st_mode))
        return result(EOutsideFileStatus::NotRegular, path);
    if (qint64(st.st_size) > limit)
        return result(EOutsideFileStatus::TooLarge, path, qint64(st.st_size));
    return result(EOutsideFileStatus::Ok, path, qint64(st.st_size));
}

} // namespace

QString SOutsideFile::reason() const
{
    switch (status) {
    case EOutsideFileStatus::Ok:
        return QString();
    case EOutsideFileStatus::Missing:
        return QStringLiteral("the file does not exist");
    case EOutsideFileStatus::NotRegular:
        return QStringLiteral("not a regular file");
    case EOutsideFileStatus::TooLarge:
        return QStringLiteral("the file is too large (%1 bytes)").arg(size);
    case EOutsideFileStatus::Unreadable:
        return QStringLiteral("the file cannot be read");
    case EOutsideFileStatus::TooDeep:
        return QStringLiteral("the XML nests deeper than %1 levels").arg(MP_MAX_XML_DEPTH);
    }
    return QString();
}

// Judges by name without reading content. The file can change afterwards, so code that needs the
// bytes relies on the checks in MP_ReadOutsideFile.
SOutsideFile MP_CheckOutsideFile(const QString& path, EOutsideFileKind kind)
{
    const qint64 limit = MP_OutsideFileLimit(kind);
    if (isResource(path))
        return checkResource(path, limit);
    SOutsideFile resolved = resolve(path);
    if (!resolved.ok())
        return resolved;
    // stat() never opens the file: a pipe is told by its type without waiting for a
    // writer.
    struct stat st {};
    // ENOENT here means the file vanished after resolve() had found it.
    if (::stat(QFile::encodeName(resolved.path).constData(), &st) != 0)
        return result(errno == ENOENT ? EOutsideFileStatus::Missing : EOutsideFileStatus::Unreadable);
    return judge(st, resolved.path, limit);
}

// bytes must not be null. It is emptied first, so a refused file leaves no old content behind.
SOutsideFile MP_ReadOutsideFile(const QString& path, EOutsideFileKind kind, QByteArray* bytes)
{
    bytes->clear();
    const qint64 limit = MP_OutsideFileLimit(kind);
    if (isResource(path)) {
        SOutsideFile f = checkResource(path, limit);
        if (!f.ok())
            return f;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return result(EOutsideFileStatus::Unreadable, path);
        *bytes = file.read(limit);
        return f;
    }
    SOutsideFile resolved = resolve(path);
    if (!resolved.ok())
        return resolved;
    // Opened without waiting (a pipe swapped in after the resolution would otherwise
    // block here) and without following a link swapped in for the resolved name.
    const int fd = ::open(QFile::encodeName(resolved.path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return result(EOutsideFileStatus::Missing);
        // O_NOFOLLOW makes open() fail with ELOOP when the resolved name has become a link.
        return result(errno == ELOOP ? EOutsideFileStatus::NotRegular : EOutsideFileStatus::Unreadable,
                      resolved.path);
    }
    struct stat st {};
    // A pipe opens at once under O_NONBLOCK and is turned away here by its type.
    SOutsideFile f = ::fstat(fd, &st) == 0 ? judge(st, resolved.path, limit)
                                           : result(EOutsideFileStatus::Unreadable, resolved.path);
    if (f.ok()) {
        // A regular file never blocks; the size may still change while it is read, so
        // the limit holds for what is read, not for what stat() said.
        QByteArray data(qsizetype(std::min<qint64>(f.size, limit)) + 1, Qt::Uninitialized);
        qint64 got = 0;
        for (;;) {
            // The spare byte lets an unchanged file end without a resize: 1000 bytes go into 1001,
            // and the next read returns 0. A full buffer means the file grew. Growth stops at
            // limit + 1, as one byte too many already proves it too large.
            if (got == data.size()) {
                if (got > limit)
                    break;
                data.resize(qsizetype(std::min<qint64>(limit + 1, got * 2 + 4096)));
            }
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            // A signal interrupted the read before any data arrived; it is simply repeated.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                f = result(EOutsideFileStatus::Unreadable, resolved.path);
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        if (f.ok() && got > limit)
            f = result(EOutsideFileStatus::TooLarge, resolved.path, got);
        if (f.ok()) {
            data.truncate(qsizetype(got));
            f.size = got;
            *bytes = std::move(data);
        }
    }
    ::close(fd);
    return f;
}

SOutsideFile MP_CheckSettingsFile(const QString& path) { return MP_CheckOutsideFile(path, EOutsideFileKind::Settings); }

// A TooDeep result keeps the path and size of the read but gives no bytes.
SOutsideFile MP_ReadOutsideXml(const QString& path, EOutsideFileKind kind, QByteArray* bytes)
{
    SOutsideFile f = MP_ReadOutsideFile(path, kind, bytes);
    if (f.ok() && !MP_XmlNestingWithin(*bytes)) {
        bytes->clear();
        f.status = EOutsideFileStatus::TooDeep;
    }
    return f;
}

// Walks the tokens with a counter instead of recursion, so deep input costs no stack. With
// maxDepth 2, a third nested element returns false at its start tag.
bool MP_XmlNestingWithin(const QByteArray& xml, int maxDepth)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        // Malformed XML passes, because only the depth reached before the error is judged here.
        case QXmlStreamReader::Invalid:
            return true;
        default:
            break;
        }
    }
    return true;
}
