#pragma once
// Files written beside the old one and put in its place once whole (QSaveFile).
//
// QSaveFile::commit() writes out what it still holds in its buffer, but a write
// refused there (a full disk) does not stop it: it puts the short or empty file in
// place of the old one and answers true. These functions write out the buffer first
// and give up on a refusal, so that the old file stays as it was.

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace SaveFile {

// Writes all bytes to an open file: a write the system cuts short is taken up
// again, so that its refusal (a full disk) comes with the system's reason. False on
// a refusal; the file's error then says why.
bool WriteAll(QFileDevice& file, const char* bytes, qint64 size);

// Commits an open file whose bytes were all written. False when the buffered bytes
// or the commit are refused: the file is then dropped, the old one stays, and reason
// (when given) holds the system's text.
bool Commit(QSaveFile& file, QString* reason = nullptr);

// Writes bytes whole as the file at path, in place of the old one. False with the
// system's text in reason (when given) when any step is refused; the old file stays.
bool Write(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

} // namespace SaveFile
