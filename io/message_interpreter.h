#pragma once
// What a command line or a forwarded message asks to load, the import lists that
// image-host plug-ins write (".lif"), and the check of a list of files before it is
// loaded. The main window acts on the decisions (bringing itself to the front, the
// engine switches, the loads); these functions only read.

#include <QString>
#include <QStringList>

struct SMessageDecision {
    enum Kind { Nothing, Project, ImportList, Image, ImageList };
    Kind kind = Nothing;
    bool rawDevelopment = false; // the text held "-rawdevelopment "
    bool fromPlugin = false;     // one ".ppm" or ".pfm" image (the export plug-in's formats)
    QString path;                // project, import list or single image; for Nothing the
                                 // text without a known suffix (empty for an empty text)
    QStringList paths;           // image list
};

// The image suffixes, lower case, in the order they are tested: the 44 of the
// import hosts and ".jp2", which the program writes itself.
const QStringList& messageImageSuffixes();

// Decides what the text names. Backslashes become "/"; suffixes are compared in
// lower case, paths keep their case. A list is cut after every image suffix that is
// followed by a blank or ends the text, so names like "a.jpeg b.jpeg" and lists of
// mixed types ("a.jpg b.tif") split where the paths end; text after the last image
// suffix is one more entry of the list.
SMessageDecision interpretMessageText(QString text);

struct SImportList {
    QString sourceApplication;
    int imageCount = 0;
    QString importPath;
    QString sourcePath; // with a trailing "/", empty for "NA"
    QStringList images;
    bool xmlError = false;
};
// Reads an import list: every start element at any depth, values unescaped as HTML;
// image elements "Image%04d" count only below the "ImageCount" read before them.
SImportList readImportList(const QString& path);

// Splits files into those FreeImage can read and the others, each with its reason
// ("Datei nicht gefunden", "Datei nicht lesbar", "Datei ist kein Bild").
struct SFileCheck {
    QStringList readable;
    QStringList rejected; // "path: reason"
};
SFileCheck checkImageFiles(const QStringList& paths);
// Why a file given from outside cannot be opened before its content is looked at
// ("Datei nicht gefunden", "Datei nicht lesbar"); empty when it can be read.
QString fileOpenProblem(const QString& path);
