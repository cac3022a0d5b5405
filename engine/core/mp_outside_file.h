#pragma once
// Files from outside: every reader of a path it did not make itself (preset files,
// operator catalogues and add-on definitions, image lists, the image files whose
// metadata are shown) checks and reads it here, so each of them refuses the same
// hostile paths in the same way:
//   - links are resolved first; a link loop or a dangling link names no file;
//   - only regular files are read: a named pipe would block its reader in open()
//     for good, a device such as /dev/zero never ends, a folder holds no data;
//   - nothing is opened in a way that can block (the open does not wait for a
//     writer, and the type is checked on the opened file before it is read);
//   - each kind of file has its size limit, checked before and while reading;
//   - XML is pre-scanned with a streaming reader and refused when its elements nest
//     deeper than any real file does, before a document parser builds its tree.
// Qt resource paths (":/...") are the program's own and are read through Qt.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum class EOutsideFileKind {
    Preset,     // a chain in an INI file
    Catalogue,  // operator definitions in XML (catalogues and add-ons)
    ImportList, // a list of pictures to open, in XML
    Image,      // a picture file handed to the image library by path
    Settings,   // an INI or list file of the program's own in the user's folders
};

// Largest file read of a kind, in bytes.
constexpr qint64 MP_OutsideFileLimit(EOutsideFileKind kind)
{
    switch (kind) {
    case EOutsideFileKind::Preset:
        return 4 * 1024 * 1024; // a long chain with every geometry set in use stays far below
    case EOutsideFileKind::Catalogue:
        return 4 * 1024 * 1024; // the catalogue of every operator takes about 100 KB
    case EOutsideFileKind::ImportList:
        return 16 * 1024 * 1024; // thousands of pictures with long paths
    case EOutsideFileKind::Settings:
        return 4 * 1024 * 1024; // a few hundred keys, or a list of favourites with long paths
    case EOutsideFileKind::Image:
        return qint64(8) * 1024 * 1024 * 1024; // an uncompressed picture at the pixel limit, and more
    }
    return 0;
}

// Deepest element nesting accepted in XML from outside (real files nest a few levels).
constexpr int MP_MAX_XML_DEPTH = 256;

enum class EOutsideFileStatus {
    Ok,
    Missing,    // no such file (or a link that points nowhere)
    NotRegular, // a folder, pipe, device, socket, or a link loop
    TooLarge,   // larger than the kind's limit
    Unreadable, // exists but cannot be opened or read
    TooDeep,    // XML nesting deeper than MP_MAX_XML_DEPTH
};

struct SOutsideFile {
    EOutsideFileStatus status = EOutsideFileStatus::Missing;
    QString path;     // the path with its links resolved (empty when none)
    qint64 size = 0;  // bytes, when known
    bool ok() const { return status == EOutsideFileStatus::Ok; }
    // Why the file is not read, in a line for the log (empty when it is).
    QString reason() const;
};

// Checks the path without reading it, for readers that hand a checked path on (the
// image library opens files by name). Never blocks.
SOutsideFile MP_CheckOutsideFile(const QString& path, EOutsideFileKind kind);

// Reads the whole file into 'bytes' (left empty unless the result is Ok). Never
// blocks and never reads more than the kind's limit.
SOutsideFile MP_ReadOutsideFile(const QString& path, EOutsideFileKind kind, QByteArray* bytes);

// The program's settings files (INI through the settings reader, or plain lists):
// the settings reader opens its file by name and would block on a pipe in its place
// (also when it only writes, as it reads the file again first). A file may be read
// when this is Ok; it may be written when it is Ok or Missing. Anything else (a
// pipe, a device, a folder, a link loop, a file beyond the cap) is neither read
// nor written: the defaults stand in for it.
SOutsideFile MP_CheckSettingsFile(const QString& path);
inline bool MP_SettingsFileReadable(const QString& path) { return MP_CheckSettingsFile(path).ok(); }
inline bool MP_SettingsFileWritable(const QString& path)
{
    const EOutsideFileStatus s = MP_CheckSettingsFile(path).status;
    return s == EOutsideFileStatus::Ok || s == EOutsideFileStatus::Missing;
}

// MP_ReadOutsideFile, then the nesting pre-scan of MP_XmlNestingWithin.
SOutsideFile MP_ReadOutsideXml(const QString& path, EOutsideFileKind kind, QByteArray* bytes);

// False when elements of 'xml' nest deeper than 'maxDepth'. Malformed XML is left to
// the parser that follows (this scan stops at the first error), so its own message
// names the fault. Linear in the size of the text.
bool MP_XmlNestingWithin(const QByteArray& xml, int maxDepth = MP_MAX_XML_DEPTH);
