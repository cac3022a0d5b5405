#include "document/tiff_iptc.h"

#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

// Larger blocks are not looked into (real ones hold a few kilobytes of text); the
// reader's fourfold length would also leave 32 bits for blocks of a gigabyte.
constexpr quint64 kMaxIptcBlock = 16u << 20;
// Directories walked at most, and sub-directories taken from one entry.
constexpr int kMaxDirectories = 64;
constexpr quint64 kMaxSubDirectories = 16;
constexpr quint16 kTagSubDirectories = 330;

struct STiffLayout {
    bool little = true;
    bool big = false; // the 64-bit variant
    quint64 first = 0;
    int countSize() const { return big ? 8 : 2; }
    int entrySize() const { return big ? 20 : 12; }
    int valueSize() const { return big ? 8 : 4; }
};

struct SEntry {
    quint16 tag = 0, type = 0;
    quint64 count = 0;
    quint64 position = 0; // of the entry in the file
};

quint64 readNumber(const char* p, int bytes, bool little)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i) {
        const int k = little ? bytes - 1 - i : i;
        v = (v << 8) | quint8(p[k]);
    }
    return v;
}

void writeNumber(char* p, quint64 v, int bytes, bool little)
{
    for (int i = 0; i < bytes; ++i) {
        const int k = little ? i : bytes - 1 - i;
        p[k] = char(v & 0xFF);
        v >>= 8;
    }
}

bool readAt(QIODevice& file, quint64 position, qint64 size, QByteArray* out)
{
    if (size < 0 || position > quint64(file.size()) || quint64(size) > quint64(file.size()) - position)
        return false;
    if (!file.seek(qint64(position)))
        return false;
    *out = file.read(size);
    return out->size() == size;
}

bool readLayout(QIODevice& file, STiffLayout* layout)
{
    QByteArray head;
    if (!readAt(file, 0, 8, &head))
        return false;
    if (head.startsWith("II"))
        layout->little = true;
    else if (head.startsWith("MM"))
        layout->little = false;
    else
        return false;
    const quint64 version = readNumber(head.constData() + 2, 2, layout->little);
    if (version == 42) {
        layout->big = false;
        layout->first = readNumber(head.constData() + 4, 4, layout->little);
        return true;
    }
    if (version != 43 || !readAt(file, 0, 16, &head))
        return false;
    layout->big = true;
    if (readNumber(head.constData() + 4, 2, layout->little) != 8 || readNumber(head.constData() + 6, 2, layout->little) != 0)
        return false;
    layout->first = readNumber(head.constData() + 8, 8, layout->little);
    return true;
}

// Byte size of one value of a TIFF field type; 0 for unknown types.
quint64 typeSize(quint16 type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;   // byte, text, signed byte, untyped
    case 3: case 8: return 2;                   // short, signed short
    case 4: case 9: case 11: case 13: return 4; // long, signed long, float, directory
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;
    default: return 0;
    }
}

bool readDirectory(QIODevice& file, const STiffLayout& l, quint64 offset, QVector<SEntry>* entries, quint64* next)
{
    QByteArray raw;
    if (!readAt(file, offset, l.countSize(), &raw))
        return false;
    const quint64 count = readNumber(raw.constData(), l.countSize(), l.little);
    if (count == 0 || count > 65535)
        return false;
    const quint64 start = offset + quint64(l.countSize());
    if (!readAt(file, start, qint64(count) * l.entrySize() + l.valueSize(), &raw))
        return false;
    const int countBytes = l.big ? 8 : 4;
    entries->clear();
    for (quint64 i = 0; i < count; ++i) {
        const char* e = raw.constData() + i * quint64(l.entrySize());
        SEntry s;
        s.tag = quint16(readNumber(e, 2, l.little));
        s.type = quint16(readNumber(e + 2, 2, l.little));
        s.count = readNumber(e + 4, countBytes, l.little);
        s.position = start + i * quint64(l.entrySize());
        entries->append(s);
    }
    *next = readNumber(raw.constData() + count * quint64(l.entrySize()), l.valueSize(), l.little);
    return true;
}

// The value bytes of an entry as they stand in the file, at most 'limit' bytes: a
// longer value fails, or with 'cut' gives its first whole values. False when the
// bytes lie outside the file.
bool readValue(QIODevice& file, const STiffLayout& l, const SEntry& e, quint64 limit, bool cut, QByteArray* out)
{
    const quint64 size = typeSize(e.type);
    if (size == 0)
        return false;
    const quint64 n = std::min(e.count, limit / size);
    if (n < e.count && !cut)
        return false;
    const quint64 valueAt = e.position + 4 + (l.big ? 8 : 4);
    // A value that fits into the entry stands in it.
    if (e.count <= quint64(l.valueSize()) / size)
        return readAt(file, valueAt, qint64(n * size), out);
    QByteArray pointer;
    if (!readAt(file, valueAt, l.valueSize(), &pointer))
        return false;
    return readAt(file, readNumber(pointer.constData(), l.valueSize(), l.little), qint64(n * size), out);
}

// What the TIFF library hands over for an IPTC entry is its bytes for the byte-sized
// types and for long words (taken as bytes); the other types it converts value by
// value, which no writer of IPTC blocks uses. A file of the other byte order has the
// block turned over by the image library at four times its length: never safe.
bool iptcEntryIsSafe(QIODevice& file, const STiffLayout& l, const SEntry& e)
{
    const bool otherOrder = l.little != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    if (otherOrder)
        return false;
    switch (e.type) {
    case 1: case 2: case 4: case 6: case 7: break;
    default: return false;
    }
    QByteArray block;
    if (e.count == 0 || !readValue(file, l, e, kMaxIptcBlock, false, &block))
        return false;
    return IptcBlockReadsInside(reinterpret_cast<const unsigned char*>(block.constData()), size_t(block.size()));
}

} // namespace

bool IptcBlockReadsInside(const unsigned char* p, size_t size)
{
    // Follows the library's reader step by step and says whether any byte it reads
    // lies at or past 'size'. The reader believes the block to be four times longer.
    if (size == 0)
        return true; // nothing is read
    const quint64 S = size, L = 4 * quint64(size);
    if (L > 8) {
        // It first compares eight bytes with a marker of colour data.
        if (S < 8)
            return false;
        if (std::memcmp(p, "Adobe_CM", 8) == 0)
            return true; // and stops there when they match
    }
    // The start of the first record is searched for pair by pair.
    quint64 at = 0;
    while (at < L - 1) {
        if (at + 1 >= S)
            return false;
        if (p[at] == 0x1C && p[at + 1] == 0x02)
            break;
        ++at;
    }
    while (at < L) {
        if (at >= S)
            return false;
        if (p[at] != 0x1C)
            break; // the byte after the last record ends the walk
        if (at + 5 >= L)
            break;
        if (at + 4 >= S)
            return false; // a record header cut off by the end of the block
        const unsigned id = (unsigned(p[at + 1]) << 8) | p[at + 2];
        const quint64 length = (quint64(p[at + 3]) << 8) | p[at + 4];
        at += 5;
        if (at + length > L)
            break;
        if (length == 0)
            continue;
        // The record version is read as two bytes whatever its length says.
        const quint64 read = id == 0x0200 ? 2 : length;
        if (at + read > S)
            return false;
        at += length;
    }
    return true;
}

bool FindUnsafeTiffIptc(QIODevice& file, QVector<STiffEntryRef>* unsafe)
{
    unsafe->clear();
    STiffLayout l;
    if (!readLayout(file, &l))
        return false;
    QVector<quint64> queue{l.first};
    QSet<quint64> seen;
    bool first = true;
    for (int walked = 0; !queue.isEmpty() && walked < kMaxDirectories; ++walked) {
        const quint64 offset = queue.takeFirst();
        if (offset == 0 || seen.contains(offset))
            continue;
        seen.insert(offset);
        QVector<SEntry> entries;
        quint64 next = 0;
        if (!readDirectory(file, l, offset, &entries, &next)) {
            if (first)
                return false;
            continue;
        }
        first = false;
        for (int i = 0; i < entries.size(); ++i) {
            const SEntry& e = entries[i];
            if (e.tag == TIFF_TAG_IPTC && !iptcEntryIsSafe(file, l, e))
                unsafe->append({offset, i});
            if (e.tag == kTagSubDirectories && e.count > 0) {
                const quint64 size = typeSize(e.type);
                if (size != 4 && size != 8)
                    continue;
                QByteArray offsets;
                if (!readValue(file, l, e, kMaxSubDirectories * size, true, &offsets))
                    continue;
                for (qsizetype k = 0; k + qsizetype(size) <= offsets.size(); k += qsizetype(size))
                    queue.append(readNumber(offsets.constData() + k, int(size), l.little));
            }
        }
        queue.append(next);
    }
    return true;
}

bool TiffEntryRemoval(QIODevice& file, const QVector<STiffEntryRef>& refs, QVector<STiffPatch>* patches)
{
    patches->clear();
    STiffLayout l;
    if (!readLayout(file, &l))
        return false;
    QVector<quint64> directories;
    for (const STiffEntryRef& r : refs)
        if (!directories.contains(r.directory))
            directories.append(r.directory);
    for (const quint64 d : directories) {
        QByteArray raw;
        if (!readAt(file, d, l.countSize(), &raw))
            return false;
        const quint64 count = readNumber(raw.constData(), l.countSize(), l.little);
        const quint64 start = d + quint64(l.countSize());
        if (count > 65535 || !readAt(file, start, qint64(count) * l.entrySize() + l.valueSize(), &raw))
            return false;
        QByteArray kept;
        quint64 left = 0;
        for (quint64 i = 0; i < count; ++i) {
            bool drop = false;
            for (const STiffEntryRef& r : refs)
                drop = drop || (r.directory == d && quint64(r.index) == i);
            if (drop)
                continue;
            kept.append(raw.constData() + i * quint64(l.entrySize()), l.entrySize());
            ++left;
        }
        kept.append(raw.constData() + count * quint64(l.entrySize()), l.valueSize()); // the link
        QByteArray head(l.countSize(), '\0');
        writeNumber(head.data(), left, l.countSize(), l.little);
        patches->append({d, head + kept});
    }
    return true;
}

void ApplyTiffPatches(const QVector<STiffPatch>& patches, quint64 position, char* data, size_t size)
{
    for (const STiffPatch& p : patches) {
        const quint64 from = std::max(position, p.position);
        const quint64 to = std::min(position + size, p.position + quint64(p.bytes.size()));
        if (from < to)
            std::memcpy(data + (from - position), p.bytes.constData() + (from - p.position), size_t(to - from));
    }
}

namespace {

// A device that reads another one with changes laid over its bytes.
class CPatchedView : public QIODevice {
public:
    CPatchedView(QIODevice& base, const QVector<STiffPatch>& patches) : m_base(base), m_patches(patches)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_base.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        if (!m_base.seek(at))
            return -1;
        const qint64 n = m_base.read(data, maxSize);
        if (n > 0)
            ApplyTiffPatches(m_patches, quint64(at), data, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_base;
    const QVector<STiffPatch>& m_patches;
};

// Rounds of walking and patching before a file is given up: each round removes
// every unsafe entry a walk finds, so real files need one and overlapping
// directories a few.
constexpr int kMaxPatchRounds = 16;

} // namespace

bool SafeTiffIptcPatches(QIODevice& file, QVector<STiffPatch>* patches)
{
    patches->clear();
    for (int round = 0; round < kMaxPatchRounds; ++round) {
        CPatchedView view(file, *patches);
        QVector<STiffEntryRef> unsafe;
        // A file no walk can read is left to the image library as it is (it reads
        // no IPTC block from it either); after changes, a directory they emptied
        // ends the walk as it ends the library's.
        if (!FindUnsafeTiffIptc(view, &unsafe) || unsafe.isEmpty())
            return true;
        QVector<STiffPatch> more;
        if (!TiffEntryRemoval(view, unsafe, &more))
            break;
        *patches += more;
    }
    patches->clear();
    return false;
}

bool StoreTiffIptcBlock(QIODevice& file, const QByteArray& block)
{
    STiffLayout l;
    if (!readLayout(file, &l) || l.big)
        return false;
    QVector<SEntry> entries;
    quint64 next = 0;
    if (!readDirectory(file, l, l.first, &entries, &next))
        return false;
    const SEntry* iptc = nullptr;
    for (const SEntry& e : entries)
        if (e.tag == TIFF_TAG_IPTC) {
            iptc = &e;
            break;
        }
    if (!iptc)
        return true;
    // The block goes to the end of the file, on a word boundary as the format wants.
    const quint64 end = quint64(file.size());
    const quint64 at = (end + 3) & ~quint64(3);
    if (at + quint64(block.size()) > 0xFFFFFFFFull)
        return false;
    char entry[8];
    writeNumber(entry, 7, 2, l.little); // untyped bytes
    writeNumber(entry + 2, quint64(block.size()), 4, l.little);
    char value[4] = {0, 0, 0, 0};
    if (block.size() <= 4) {
        std::memcpy(value, block.constData(), size_t(block.size()));
    } else {
        writeNumber(value, at, 4, l.little);
        if (!file.seek(qint64(end)) || file.write(QByteArray(int(at - end), '\0') + block) != qint64(at - end) + block.size())
            return false;
    }
    return file.seek(qint64(iptc->position + 2)) && file.write(entry, 6) == 6 && file.write(value, 4) == 4;
}
