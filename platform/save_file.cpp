#include "platform/save_file.h"

#include <QSaveFile>

namespace SaveFile {

bool WriteAll(QFileDevice& file, const char* bytes, qint64 size)
{
    while (size > 0) {
        const qint64 n = file.write(bytes, size);
        if (n <= 0)
            return false;
        bytes += n;
        size -= n;
    }
    return true;
}

bool Commit(QSaveFile& file, QString* reason)
{
    if (!file.flush()) {
        // Read before cancelling: the cancel puts its own text in place.
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

bool Write(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    const auto fail = [&] {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    };
    // Unbuffered: each write reaches the system at once, so that its refusal comes
    // with the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteAll(file, bytes.constData(), bytes.size()))
        return fail();
    return Commit(file, reason);
}

} // namespace SaveFile
