#pragma once
// The few calls the project's file format and the transaction that replaces a
// project both make: a file read never through a link, the looks at an entry, and
// a failure's wording. Included by the two halves of the document layer alone.

#include "document/project_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Document::FileAccess {

// The reasons a file is refused for that a read of it gives.
inline const char* const kNotAPlainFile =
    QT_TRANSLATE_NOOP("CProjectFile", "Die Datei fehlt oder ist keine gewöhnliche Datei.");
inline const char* const kSymbolicLink =
    QT_TRANSLATE_NOOP("CProjectFile", "Die Datei ist eine symbolische Verknüpfung und wird nicht gelesen.");

inline void NoteFailure(QString* failure, const QString& path, int error)
{
    if (failure && failure->isEmpty())
        *failure = path + QStringLiteral(": ") + SystemReason(error);
}

// lstat of a path: false when it does not exist.
inline bool Stat(const QString& path, struct stat& st)
{
    const QByteArray name = QFile::encodeName(path);
    return !name.isEmpty() && ::lstat(name.constData(), &st) == 0;
}

inline bool IsSymLink(const QString& path)
{
    struct stat st {};
    return Stat(path, st) && S_ISLNK(st.st_mode);
}

inline bool Exists(const QString& path)
{
    struct stat st {};
    return Stat(path, st);
}

// An open side file for reading, never through a link; the descriptor is closed by
// the destructor.
class CReadFile {
public:
    explicit CReadFile(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        m_fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0) {
            m_reason = IsSymLink(path) ? kSymbolicLink : kNotAPlainFile;
            return;
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            m_reason = kNotAPlainFile;
            return;
        }
        m_iLength = st.st_size;
    }
    ~CReadFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_reason == nullptr; }
    const char* reason() const { return m_reason; }
    qint64 length() const { return m_iLength; }
    // Reads exactly count bytes; false when the file ends first.
    bool read(void* buffer, qint64 count)
    {
        auto* p = static_cast<char*>(buffer);
        while (count > 0) {
            const ssize_t n = ::read(m_fd, p, size_t(std::min<qint64>(count, 1 << 30)));
            if (n <= 0)
                return false;
            p += n;
            count -= n;
        }
        return true;
    }

private:
    int m_fd = -1;
    qint64 m_iLength = 0;
    const char* m_reason = nullptr;
};

} // namespace Document::FileAccess
