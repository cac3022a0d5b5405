// Writes the help texts of the effect catalogue into the translation files: the
// German and English text of every operator, kept together in
// translations/operator_help.txt, become the translations of "tooltip " + kernel
// name in the context "PPOperators.xml" (the tool tip the dock shows for an
// operator). The keys also go to translations/operator_help_keys.cpp, which the
// text collector reads, so that collecting texts keeps them.
//
//   operator_help <resources folder> <catalogue.xml>
//
// The texts go into each file as one context block of their own, after the
// catalogue's other texts; entries of these keys found anywhere else in that
// context are taken out first, so running the tool again gives the same bytes.
// Every operator of the catalogue needs both texts, and no text may name an
// operator the catalogue does not have.

#include "platform/save_file.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QString kContext = QStringLiteral("PPOperators.xml");

struct SHelp {
    QString kernel;
    QString de;
    QString en;
};

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "operator_help: %s\n", text.toLocal8Bit().constData());
    std::exit(1);
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

void writeText(const QString& path, const QString& text)
{
    QString why;
    if (!SaveFile::Write(path, text.toUtf8(), &why))
        fail(QStringLiteral("cannot write %1: %2").arg(path, why));
}

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;")); }

QString xmlUnescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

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

// The blocks of the text file: a kernel name alone on its line, then "de: " and
// "en: " lines.
std::vector<SHelp> readHelp(const QString& path)
{
    std::vector<SHelp> help;
    const QStringList lines = readText(path).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString where = QStringLiteral("%1:%2").arg(path).arg(i + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("de:")) || line.startsWith(QLatin1String("en:"))) {
            if (help.empty())
                fail(QStringLiteral("%1: a text before the first operator").arg(where));
            QString& text = line.startsWith(QLatin1String("de:")) ? help.back().de : help.back().en;
            if (!text.isEmpty())
                fail(QStringLiteral("%1: a second text in one language for %2").arg(where, help.back().kernel));
            text = line.mid(3).trimmed();
            if (text.isEmpty())
                fail(QStringLiteral("%1: an empty text for %2").arg(where, help.back().kernel));
            continue;
        }
        if (line.contains(QLatin1Char(' ')))
            fail(QStringLiteral("%1: neither a kernel name nor a text: %2").arg(where, line));
        help.push_back({line, QString(), QString()});
    }
    return help;
}

QStringList catalogueKernels(const QString& path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        fail(QStringLiteral("cannot read %1").arg(path));
    QStringList kernels;
    for (QDomElement op = document.documentElement().firstChildElement(QStringLiteral("operator")); !op.isNull();
         op = op.nextSiblingElement(QStringLiteral("operator")))
        kernels << op.attribute(QStringLiteral("kernel"));
    return kernels;
}

QString contextBlock(const std::vector<SHelp>& help, bool german)
{
    QString block = QStringLiteral("<context>\n    <name>%1</name>\n").arg(kContext);
    for (const SHelp& h : help)
        block += QStringLiteral("    <message>\n        <source>%1</source>\n        <translation>%2</translation>\n"
                                "    </message>\n")
                     .arg(xmlEscaped(QStringLiteral("tooltip ") + h.kernel), xmlEscaped(german ? h.de : h.en));
    return block + QStringLiteral("</context>\n");
}

// Takes the help keys out of every catalogue context of the file (a context left
// without messages goes with them) and puts the block after the last one.
void putHelp(const QString& tsPath, const QSet<QString>& keys, const QString& block)
{
    const QString text = readText(tsPath);
    const QRegularExpression contexts(QStringLiteral("<context>\\n    <name>([^<]*)</name>\\n(.*?)</context>\\n"),
                                      QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression messages(QStringLiteral("    <message[^>]*>\\n.*?    </message>\\n"),
                                      QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression source(QStringLiteral("<source>(.*?)</source>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype done = 0, insertAt = -1, sortedAt = -1;
    for (auto it = contexts.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        if (m.captured(1) != kContext) {
            if (sortedAt < 0 && m.captured(1) > kContext)
                sortedAt = out.size();
            out += m.captured(0);
            continue;
        }
        const QString body = m.captured(2);
        QString kept;
        qsizetype at = 0;
        bool anyMessage = false;
        for (auto mi = messages.globalMatch(body); mi.hasNext();) {
            const QRegularExpressionMatch message = mi.next();
            kept += body.mid(at, message.capturedStart() - at);
            at = message.capturedEnd();
            if (keys.contains(xmlUnescaped(source.match(message.captured(0)).captured(1))))
                continue;
            kept += message.captured(0);
            anyMessage = true;
        }
        kept += body.mid(at);
        if (anyMessage)
            out += QStringLiteral("<context>\n    <name>%1</name>\n").arg(kContext) + kept +
                   QStringLiteral("</context>\n");
        insertAt = out.size();
    }
    out += text.mid(done);
    if (insertAt < 0)
        insertAt = sortedAt;
    if (insertAt < 0)
        insertAt = out.lastIndexOf(QStringLiteral("</TS>"));
    if (insertAt < 0)
        fail(QStringLiteral("%1 is not a translation file").arg(tsPath));
    out.insert(insertAt, block);
    writeText(tsPath, out);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: operator_help <resources folder> <catalogue.xml>\n");
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const std::vector<SHelp> help = readHelp(resources + QStringLiteral("/translations/operator_help.txt"));
    const QStringList kernels = catalogueKernels(QString::fromLocal8Bit(argv[2]));

    QSet<QString> named, keys;
    for (const SHelp& h : help) {
        if (!kernels.contains(h.kernel))
            fail(QStringLiteral("%1 is no operator of the catalogue").arg(h.kernel));
        if (named.contains(h.kernel))
            fail(QStringLiteral("%1 has two blocks").arg(h.kernel));
        if (h.de.isEmpty() || h.en.isEmpty())
            fail(QStringLiteral("%1 lacks its %2 text").arg(h.kernel, h.de.isEmpty() ? "German" : "English"));
        named.insert(h.kernel);
        keys.insert(QStringLiteral("tooltip ") + h.kernel);
    }
    for (const QString& kernel : kernels)
        if (!named.contains(kernel))
            fail(QStringLiteral("%1 has no help text").arg(kernel));

    QString source = QStringLiteral(
        "// Keys of the effect catalogue's help texts, for the translation files. Written\n"
        "// by resources/tools/operator_help.cpp (target tk_update_operator_help) from\n"
        "// operator_help.txt; do not edit.\n\n"
        "#define QT_TRANSLATE_NOOP(context, text) text\n\n"
        "static const char* const kOperatorHelpKeys[] = {\n");
    for (const SHelp& h : help)
        source += QStringLiteral("    QT_TRANSLATE_NOOP(%1, %2),\n").arg(quoted(kContext), quoted(QStringLiteral("tooltip ") + h.kernel));
    source += QStringLiteral("};\n");
    writeText(resources + QStringLiteral("/translations/operator_help_keys.cpp"), source);

    putHelp(resources + QStringLiteral("/translations/hdrkelvanis_de_DE.ts"), keys, contextBlock(help, true));
    putHelp(resources + QStringLiteral("/translations/hdrkelvanis_en_GB.ts"), keys, contextBlock(help, false));
    std::printf("help texts of %zu operators written\n", help.size());
    return 0;
}
