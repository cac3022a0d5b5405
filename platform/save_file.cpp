#include "platform/save_file.h"

#include <QSaveFile>

namespace SaveFile {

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
    // Unbuffered: each write reaches the system at once, and one it cuts short is
    // taken up again, so that its refusal comes with the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    const char* data = bytes.constData();
    for (qint64 left = bytes.size(); left > 0;) {
        const qint64 n = file.write(data, left);
        if (n <= 0)
            return fail();
        data += n;
        left -= n;
    }
    return Commit(file, reason);
}

} // namespace SaveFile
