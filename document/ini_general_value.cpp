#include "document/ini_general_value.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace Document {

namespace {

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One logical line from pos on: leading blanks and line ends skipped, comment lines
// (';' first) skipped whole; the line ends at a line end or a ';' outside quotes,
// and a backslash takes the character after it (a line end too) into the line.
// *equals is the first '=' outside quotes (-1 when none). False at the end.
bool NextLine(QByteArrayView data, qsizetype& pos, qsizetype& start, qsizetype& length, qsizetype& equals)
{
    const qsizetype n = data.size();
    bool quoted = false;
    equals = -1;
    start = pos;
    while (start < n && IsLineSpace(data[start]))
        ++start;
    // The line runs from start to end (the line end or ';' that stopped it is left).
    const auto endAt = [&](qsizetype end) {
        pos = end;
        length = end - start;
        return length > 0;
    };
    qsizetype i = start;
    while (i < n) {
        const char c = data[i++];
        switch (c) {
        case '=':
            if (!quoted && equals < 0)
                equals = i - 1;
            break;
        case '\n':
        case '\r':
            if (i == start + 1) {
                ++start;
            } else if (!quoted) {
                return endAt(i - 1);
            }
            break;
        case '\\':
            if (i < n) {
                const char taken = data[i++];
                if (i < n) {
                    const char next = data[i];
                    if ((taken == '\n' && next == '\r') || (taken == '\r' && next == '\n'))
                        ++i;
                }
            }
            break;
        case '"':
            quoted = !quoted;
            break;
        case ';':
            if (i == start + 1) {
                while (i < n && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < n && IsLineSpace(data[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                return endAt(i - 1);
            }
            break;
        default:
            break;
        }
    }
    return endAt(i);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int OctDigit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

// A key as the reader unescapes it: "\" is "/", "%XX" and "%UXXXX" are characters.
QString UnescapedKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    QString out;
    out.reserve(decoded.size());
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i == decoded.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[i + 1] == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code = first + digits <= decoded.size()
                                ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                : ushort(0);
        if (!ok) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

constexpr QByteArrayView kByteOrderMark = "\xef\xbb\xbf";

// Whether a key line's key is key; asciiKey is key's bytes when it is plain ASCII
// (then a key without escapes is compared byte for byte, after the byte order mark
// that decoding it from UTF-8 would drop).
bool KeyIs(QByteArrayView rawKey, QStringView key, const QByteArray& asciiKey)
{
    QByteArrayView trimmed = rawKey.trimmed();
    if (!trimmed.contains('%') && !trimmed.contains('\\')) {
        if (asciiKey.isEmpty())
            return QString::fromUtf8(trimmed) == key;
        if (trimmed.startsWith(kByteOrderMark))
            trimmed = trimmed.sliced(kByteOrderMark.size());
        return trimmed == QByteArrayView(asciiKey);
    }
    return UnescapedKey(trimmed) == key;
}

void ChopBlanks(QString& text, qsizetype limit)
{
    qsizetype n = text.size();
    while (n > limit && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QLatin1Char('\t')))
        --n;
    text.truncate(n);
}

// A value as the reader unescapes it: blanks before it skipped, quotes taken off
// (inside them ',' and ';' are text), C escapes, and a ',' outside quotes making a
// list (true then, the items in *items).
bool UnescapedValue(QByteArrayView str, QString& text, QStringList& items)
{
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool list = false;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = str.size();
    const auto skipBlanks = [&] {
        while (i < n && (str[i] == ' ' || str[i] == '\t'))
            ++i;
    };
    skipBlanks();
    qsizetype chopLimit = text.size();
    while (i < n) {
        const char c = str[i];
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char e = str[i++];
            bool simple = false;
            for (const auto& pair : kEscapes)
                if (e == pair[0]) {
                    text += QLatin1Char(pair[1]);
                    simple = true;
                    break;
                }
            if (simple) {
                chopLimit = text.size();
                continue;
            }
            if (e == 'x') {
                if (i >= n)
                    break;
                if (HexDigit(str[i]) >= 0) {
                    char16_t value = 0;
                    while (i < n && HexDigit(str[i]) >= 0)
                        value = char16_t((value << 4) + HexDigit(str[i++]));
                    text += QChar(value);
                    if (i >= n)
                        break;
                    chopLimit = text.size();
                    continue;
                }
            } else if (OctDigit(e) >= 0) {
                char16_t value = char16_t(OctDigit(e));
                while (i < n && OctDigit(str[i]) >= 0)
                    value = char16_t((value << 3) + OctDigit(str[i++]));
                text += QChar(value);
                if (i >= n)
                    break;
                chopLimit = text.size();
                continue;
            } else if (e == '\n' || e == '\r') {
                if (i < n && (str[i] == '\n' || str[i] == '\r') && str[i] != e)
                    ++i;
            }
            chopLimit = text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
            continue;
        }
        if (c == ',' && !inQuotes) {
            if (!quoted)
                ChopBlanks(text, chopLimit);
            list = true;
            items.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && str[j] != '\\' && str[j] != '"' && str[j] != ',')
            ++j;
        text += utf8(str.sliced(i, j - i));
        i = j;
        if (i >= n && !quoted)
            ChopBlanks(text, chopLimit);
    }
    if (list)
        items.append(text);
    return list;
}

// The argument count the reader finds in "@Rect(1 2 3 4)" and its kin: after the
// parenthesis at open, an item ends at each space and at each ')'.
qsizetype ArgumentCount(const QString& text, qsizetype open)
{
    const QStringView inside = QStringView(text).sliced(open + 1);
    return inside.count(QLatin1Char(' ')) + inside.count(QLatin1Char(')'));
}

// What value(key).toString() gives for a value's text.
QString ValueAsText(const QString& s)
{
    if (!s.startsWith(QLatin1Char('@')))
        return s;
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return QStringView(s).sliced(8).chopped(1).toString();
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            const bool dateTime = s.at(1) == QLatin1Char('D');
            QByteArray bytes = QStringView(s).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant value;
            stream >> value;
            return value.toString();
        }
        const struct {
            const char* head;
            qsizetype open;
            qsizetype count;
        } shapes[] = {{"@Rect(", 5, 4}, {"@Size(", 5, 2}, {"@Point(", 6, 2}};
        for (const auto& shape : shapes)
            if (s.startsWith(QLatin1String(shape.head)))
                return ArgumentCount(s, shape.open) == shape.count ? QString() : s;
        if (s == QLatin1String("@Invalid()"))
            return QString();
    }
    if (s.startsWith(QLatin1String("@@")))
        return s.sliced(1);
    return s;
}

} // namespace

SIniGeneralValue ReadIniGeneralValue(QByteArrayView data, QStringView key)
{
    SIniGeneralValue result;
    // The reader looks for sections after a byte order mark at the start, but its
    // lines of keys keep the mark: the file's first line, when only blanks stand
    // between it and the mark, has its key start at the mark.
    const bool marked = data.startsWith(kByteOrderMark);
    bool firstLine = marked;
    bool general = true;
    qsizetype pos = marked ? kByteOrderMark.size() : 0;
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
    // The last line of the key in the general group wins; only it is unescaped.
    QByteArrayView last;
    bool found = false;
    bool ascii = true;
    for (const QChar c : key)
        ascii = ascii && c.unicode() < 0x80;
    const QByteArray asciiKey = ascii ? key.toLatin1() : QByteArray();
    while (NextLine(data, pos, start, length, equals)) {
        const QByteArrayView line = data.sliced(start, length);
        qsizetype keyStart = start;
        if (std::exchange(firstLine, false)) {
            const QByteArrayView blanks = data.first(start).sliced(kByteOrderMark.size());
            if (!blanks.contains('\n') && !blanks.contains('\r'))
                keyStart = 0;
        }
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            if (close < 0) {
                result.wellFormed = false;
                close = length;
            }
            general = line.sliced(1, close - 1).trimmed().compare("general", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!general || equals < 0)
            continue;
        if (KeyIs(data.sliced(keyStart, equals - keyStart), key, asciiKey)) {
            last = line.sliced(equals - start + 1);
            found = true;
        }
    }
    if (found) {
        result.present = true;
        QString text;
        QStringList items;
        if (!UnescapedValue(last, text, items))
            result.text = ValueAsText(text);
    }
    return result;
}

} // namespace Document
