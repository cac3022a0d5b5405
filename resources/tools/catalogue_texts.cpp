// Lists the texts of operator catalogues for the translation files: every name,
// tool tip, range label and style of every operator and parameter, in the
// translation context the catalogue's loader uses (the catalogue's file name, such
// as "PPOperators.xml"), written as QT_TRANSLATE_NOOP lines that lupdate collects.
//
//   catalogue_texts <output .cpp> <catalogue.xml> [...]

#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

QString quoted(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void collect(const QDomElement& element, QStringList& texts)
{
    for (const char* attribute : {"name", "tooltip", "low", "high", "style"}) {
        const QString value = element.attribute(QLatin1String(attribute));
        if (!value.trimmed().isEmpty() && !texts.contains(value))
            texts << value;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        collect(child, texts);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: catalogue_texts <output .cpp> <catalogue.xml> [...]\n");
        return 2;
    }
    QStringList lines;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        QDomDocument document;
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        QStringList texts;
        collect(document.documentElement(), texts);
        const QString context = quoted(QFileInfo(file.fileName()).fileName());
        for (const QString& entry : texts)
            lines << QStringLiteral("    QT_TRANSLATE_NOOP(%1, %2),\n").arg(context, quoted(entry));
    }
    QString text = QStringLiteral(
        "// Texts of the operator catalogues, for the translation files. Written by\n"
        "// resources/tools/catalogue_texts.cpp (target tk_update_translations); do not edit.\n\n"
        "#define QT_TRANSLATE_NOOP(context, text) text\n\n"
        "static const char* const kCatalogueTexts[] = {\n");
    text += lines.join(QString());
    text += QStringLiteral("};\n");
    return SaveFile::Write(QString::fromLocal8Bit(argv[1]), text.toUtf8()) ? 0 : 1;
}
