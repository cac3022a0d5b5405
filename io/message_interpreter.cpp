#include "io/message_interpreter.h"

#include "document/image_library.h"
#include "document/image_loader.h"
#include "engine/core/mp_outside_file.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QXmlStreamReader>

#include <iostream>

const QStringList& messageImageSuffixes()
{
    static const QStringList list = {
        ".ppm", ".pfm", ".jpg", ".jpe", ".jpeg", ".jif", ".tiff", ".tif", ".tif32", ".bmp", ".png",
        ".psd", ".pcx", ".tga", ".exr", ".hdr", ".cr2", ".crw", ".raf", ".fff", ".3fr", ".dng",
        ".kdc", ".dcr", ".mrw", ".nef", ".nrw", ".nrf", ".orf", ".rw2", ".raw", ".rwl", ".pef",
        ".srw", ".sr2", ".srf", ".pcd", ".koa", ".iff", ".lbm", ".pict", ".pct", ".pic", ".sgi",
        // What the program saves opens again: its 16-bit JPEG 2000 result.
        ".jp2",
    };
    return list;
}

namespace {

// Length of the image suffix ending at position 'end' (exclusive) of the lower-case
// text, or 0.
int suffixEndingAt(const QString& lower, int end)
{
    int best = 0;
    for (const QString& s : messageImageSuffixes())
        if (end >= s.size() && QStringView(lower).mid(end - s.size(), s.size()) == s)
            best = std::max(best, int(s.size()));
    return best;
}

QString unescape(const QString& value) { return QTextDocumentFragment::fromHtml(value).toPlainText(); }

} // namespace

SMessageDecision interpretMessageText(QString text)
{
    SMessageDecision d;
    if (text.contains(QLatin1String("-rawdevelopment "))) {
        d.rawDevelopment = true;
        text.remove(QLatin1String("-rawdevelopment "));
    }
    if (text.isEmpty())
        return d;
    text.replace('\\', '/');
    if (text.endsWith(QLatin1String(".tavrinProject")) || text.endsWith(QLatin1String("UNUSED_STRING"))) {
        d.kind = SMessageDecision::Project;
        d.path = text;
        return d;
    }
    const QString lower = text.toLower();
    if (lower.endsWith(QLatin1String(".lif"))) {
        d.kind = SMessageDecision::ImportList;
        d.path = text;
        return d;
    }
    // Paths end where an image suffix is followed by the blank that joined them.
    QStringList paths;
    int start = 0;
    for (int i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && lower[i] != ' ')
            continue;
        if (i > start && suffixEndingAt(lower, i) > 0) {
            paths << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // Whatever follows the last image suffix is one more name: the load checks it and
    // tells the user why it does not open, instead of leaving it out unsaid.
    const QString rest = text.mid(start).trimmed();
    if (!paths.isEmpty() && !rest.isEmpty())
        paths << rest;
    if (paths.isEmpty()) {
        // No image suffix: the text is taken as one file, which the load opens when it
        // is a picture and otherwise names with the reason.
        d.path = text;
    } else if (paths.size() == 1) {
        d.kind = SMessageDecision::Image;
        d.path = paths.first();
        const QString pl = d.path.toLower();
        d.fromPlugin = pl.endsWith(QLatin1String(".ppm")) || pl.endsWith(QLatin1String(".pfm"));
    } else if (paths.size() > 1) {
        d.kind = SMessageDecision::ImageList;
        d.paths = paths;
    }
    return d;
}

SImportList readImportList(const QString& path)
{
    SImportList l;
    // The list comes from outside: read through the checks every such file takes (a
    // pipe, a device or a list nested without end is not read; it lists nothing).
    QByteArray bytes;
    const SOutsideFile file = MP_ReadOutsideXml(path, EOutsideFileKind::ImportList, &bytes);
    if (!file.ok() && file.status != EOutsideFileStatus::Missing) {
        std::cout << "Import list not read: " << file.reason().toStdString() << std::endl;
        l.xmlError = true;
        return l;
    }
    QTextStream stream(bytes);
    const QString text = stream.readAll();
    QXmlStreamReader xml(text);
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid) {
            std::cout << "Invalid token found" << std::endl;
            l.xmlError = true;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("SourceApplication")) {
            l.sourceApplication = unescape(xml.readElementText());
        } else if (name == QLatin1String("ImageCount")) {
            bool ok = false;
            const int n = unescape(xml.readElementText()).trimmed().toInt(&ok);
            // Bounded: the count only selects element names, never a loop over data.
            l.imageCount = ok ? std::clamp(n, 0, 10000) : 0;
        } else if (name == QLatin1String("ImportPath")) {
            l.importPath = unescape(xml.readElementText());
        } else if (name == QLatin1String("SourcePath")) {
            const QString v = unescape(xml.readElementText());
            l.sourcePath = v == QLatin1String("NA") ? QString() : v + "/";
        } else if (name.startsWith(QLatin1String("Image")) && name.size() == 9) {
            bool ok = false;
            const int index = name.mid(5).toInt(&ok);
            if (ok && index >= 0 && index < l.imageCount && name == QString::asprintf("Image%04d", index))
                l.images << l.importPath + "/" + unescape(xml.readElementText());
        }
    }
    if (xml.hasError())
        l.xmlError = true;
    return l;
}

QString fileOpenProblem(const QString& path)
{
    const QFileInfo info(path); // follows symbolic links
    if (!info.exists())
        return QCoreApplication::translate("HDRMainWindow", "Datei nicht gefunden");
    if (!info.isFile() || !info.isReadable())
        return QCoreApplication::translate("HDRMainWindow", "Datei nicht lesbar");
    return QString();
}

SFileCheck checkImageFiles(const QStringList& paths)
{
    SFileCheck c;
    for (const QString& p : paths) {
        const QString problem = fileOpenProblem(p);
        if (!problem.isEmpty()) {
            c.rejected << p + ": " + problem;
            continue;
        }
        const QByteArray name = QFile::encodeName(p);
        FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
        bool readable = fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif);
        if (fif == FIF_UNKNOWN) {
            // Only the name suggests a format: the file counts when its header reads.
            fif = FREE_IMAGE_FORMAT(ImageFormatFromName(name));
            if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
                FIBITMAP* header = LoadImageFileChecked(fif, name, FIF_LOAD_NOPIXELS);
                readable = header != nullptr;
                if (header)
                    FreeImage_Unload(header);
            }
        }
        if (!readable) {
            c.rejected << p + ": " + QCoreApplication::translate("CLoadThread", "Datei ist kein Bild");
            continue;
        }
        c.readable << p;
    }
    return c;
}
