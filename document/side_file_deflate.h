#pragma once
// The compressed form of a side file, made on all processors: the same bytes a
// reader of qCompress's format expects (the content's length as four big-endian
// bytes, then one zlib stream).

#include <QByteArray>

namespace Document {

// Compresses size bytes at zlib level 0..9. The stream is deflated in slices of a few
// megabytes at once, each slice primed with the 32 kB before it, so it compresses
// about as well as one pass and reads back with any zlib. Empty on failure.
QByteArray DeflateSideFile(const void* data, qint64 size, int level);

} // namespace Document
