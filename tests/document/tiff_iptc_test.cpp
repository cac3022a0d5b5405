// TIFF files whose IPTC block the image library would read past its end: the block
// check itself, and the loaders, which read such files without the block.
#include "document/image_loader.h"
#include "document/tiff_iptc.h"

#include "doc_test_util.h"
#include "test_files.h"

#include <QBuffer>
#include <QtEndian>

#include <vector>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A record of data set 2:id with 'length' bytes of text.
QByteArray Record(int id, const QByteArray& data, int length = -1)
{
    if (length < 0)
        length = int(data.size());
    return Bytes({0x1C, 0x02, id, length >> 8, length & 0xFF}) + data;
}

const QByteArray kVersion = Bytes({0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x02});

bool ReadsInside(const QByteArray& block)
{
    return IptcBlockReadsInside(reinterpret_cast<const unsigned char*>(block.constData()), size_t(block.size()));
}

// A small TIFF in either byte order: a 4 x 3 RGB picture, a description, the given
// IPTC entry (type 7 = untyped bytes, 4 = long words) and, when 'subBlock' is
// given, a sub-directory (a second small picture, as a thumbnail) with that IPTC
// block instead.
struct SIptc {
    QByteArray block;
    quint16 type = 7;
};

class TiffBuilder {
public:
    explicit TiffBuilder(bool little) : m_little(little) {}

    QByteArray Build(const SIptc* mainIptc, const SIptc* subIptc)
    {
        m_out = m_little ? QByteArray("II*\0\0\0\0\0", 8) : QByteArray("MM\0*\0\0\0\0", 8);
        const quint32 pixels = Append(Pixels());
        quint32 sub = 0;
        if (subIptc) {
            const quint32 subPixels = Append(Pixels());
            sub = Directory(Picture(subPixels, subIptc, 0, "thumbnail"));
        }
        const quint32 main = Directory(Picture(pixels, mainIptc, sub, "main picture"));
        Put(4, main, 4);
        return m_out;
    }

    static QByteArray Pixels()
    {
        QByteArray p;
        for (int i = 0; i < 4 * 3; ++i)
            p += Bytes({40 + 10 * i, 200 - 10 * i, 7 * i});
        return p;
    }

private:
    struct SEntry {
        quint16 tag, type;
        quint32 count;
        QByteArray data; // in file order
    };

    QByteArray Number(quint64 v, int bytes) const
    {
        QByteArray b(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            b[m_little ? i : bytes - 1 - i] = char((v >> (8 * i)) & 0xFF);
        return b;
    }
    void Put(int at, quint64 v, int bytes) { m_out.replace(at, bytes, Number(v, bytes)); }
    quint32 Append(const QByteArray& data)
    {
        if (m_out.size() & 1)
            m_out.append('\0');
        const auto at = quint32(m_out.size());
        m_out += data;
        return at;
    }
    SEntry Short(quint16 tag, quint16 v) const { return {tag, 3, 1, Number(v, 2)}; }
    SEntry Long(quint16 tag, quint32 v) const { return {tag, 4, 1, Number(v, 4)}; }

    std::vector<SEntry> Picture(quint32 pixels, const SIptc* iptc, quint32 sub, const QByteArray& text) const
    {
        std::vector<SEntry> e = {Long(256, 4), Long(257, 3), Short(258, 8), Short(259, 1), Short(262, 2),
                                 {270, 2, quint32(text.size() + 1), text + '\0'}, Long(273, pixels),
                                 Short(277, 3), Long(278, 3), Long(279, 36)};
        if (sub)
            e.push_back({330, 13, 1, Number(sub, 4)});
        if (iptc) {
            const quint32 size = iptc->type == 4 ? quint32(iptc->block.size() / 4) : quint32(iptc->block.size());
            e.push_back({TIFF_TAG_IPTC, iptc->type, size, iptc->block});
        }
        return e;
    }

    quint32 Directory(const std::vector<SEntry>& entries)
    {
        std::vector<quint32> where(entries.size(), 0);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].data.size() > 4)
                where[i] = Append(entries[i].data);
        QByteArray d = Number(entries.size(), 2);
        for (size_t i = 0; i < entries.size(); ++i) {
            const SEntry& e = entries[i];
            d += Number(e.tag, 2) + Number(e.type, 2) + Number(e.count, 4);
            if (e.data.size() > 4) {
                d += Number(where[i], 4);
            } else {
                QByteArray v = e.data;
                v.resize(4, '\0');
                d += v;
            }
        }
        d += Number(0, 4);
        return Append(d);
    }

    bool m_little;
    QByteArray m_out;
};

QVector<STiffEntryRef> UnsafeEntries(QByteArray tiff)
{
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadOnly);
    QVector<STiffEntryRef> unsafe;
    EXPECT_TRUE(FindUnsafeTiffIptc(buffer, &unsafe));
    return unsafe;
}

QString IptcText(FIBITMAP* b, const char* key)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_IPTC, b, key, &tag) || !tag)
        return QString();
    return QString::fromUtf8(FreeImage_TagToString(FIMD_IPTC, tag));
}

// The picture's pixels are those written: the top row first in the file.
void ExpectPicture(FIBITMAP* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(b), 4u);
    ASSERT_EQ(FreeImage_GetHeight(b), 3u);
    const QByteArray want = TiffBuilder::Pixels();
    for (int y = 0; y < 3; ++y) {
        const BYTE* row = FreeImage_GetScanLine(b, 2 - y);
        for (int x = 0; x < 4; ++x) {
            const char* p = want.constData() + (y * 4 + x) * 3;
            EXPECT_EQ(row[x * 3 + FI_RGBA_RED], quint8(p[0]));
            EXPECT_EQ(row[x * 3 + FI_RGBA_GREEN], quint8(p[1]));
            EXPECT_EQ(row[x * 3 + FI_RGBA_BLUE], quint8(p[2]));
        }
    }
}

const QByteArray kCaption = Record(0x78, "Harbour at dusk");

} // namespace

// The image library reads a TIFF's IPTC block as four times its length: only a block
// that ends its records inside, before its last byte, is read safely.
TEST(TiffIptc, BlockCheckFollowsTheReader)
{
    struct Case {
        const char* what;
        QByteArray block;
        bool inside;
    } cases[] = {
        {"records and padding", kVersion + kCaption + QByteArray(3, '\0'), true},
        {"one byte of padding is enough", kVersion + kCaption + QByteArray(1, '\0'), true},
        {"records up to the last byte", kVersion + kCaption, false},
        {"a record longer than the block", kVersion + Record(0x78, "Harbour", 0x40) + QByteArray(4, '\0'), false},
        {"a record header cut off", kVersion + Bytes({0x1C, 0x02, 0x78}), false},
        {"no record start at all", QByteArray(24, '\0'), false},
        {"a record start found late", QByteArray(9, 'x') + kVersion + QByteArray(1, '\0'), true},
        // The record version is read as two bytes, whatever its length says.
        {"a short version record at the end", kVersion + Bytes({0x1C, 0x02, 0x00, 0x00, 0x01, 0x02}), false},
        {"a short version record before padding", kVersion + Bytes({0x1C, 0x02, 0x00, 0x00, 0x01, 0x02, 0x00}), true},
        {"colour data marker", QByteArray("Adobe_CM") + QByteArray(4, 'x'), true},
        {"too short for the marker compare", Bytes({0x1C, 0x02, 0x00}), false},
        {"one byte", Bytes({0x00}), false},
        {"empty", QByteArray(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsInside(c.block), c.inside) << c.what;
    // The quarter of our program tags' block that the image library's TIFF writer
    // keeps (18 of 72 bytes) is the case first seen under AddressSanitizer.
    const QByteArray whole = kVersion + Record(0x46, QByteArray("TAVRIN VERSION_NORMAL V3.21.02375") + '\0') +
                             Record(0x41, QByteArray("VERSION_NAME TAVRIN") + '\0') + QByteArray(1, '\0');
    ASSERT_EQ(whole.size(), 72);
    EXPECT_TRUE(ReadsInside(whole));
    EXPECT_FALSE(ReadsInside(whole.left(18)));
}

// Which entries of which files the loaders leave out: every IPTC entry the reader
// would leave its block through, in the main directory or a sub-directory, in
// either byte order; a well-formed block of this machine's byte order stays.
TEST(TiffIptc, UnsafeEntriesAreFoundWhereTheLibraryLooks)
{
    const SIptc good{kVersion + kCaption + QByteArray(3, '\0')};
    const SIptc goodLongs{kVersion + kCaption + QByteArray(3, '\0'), 4};
    const SIptc cut{kVersion + Record(0x78, "Harbour", 0x40) + QByteArray(1, '\0')};
    const SIptc exact{kVersion + kCaption}; // 27 bytes, nothing after the last record
    struct Case {
        const char* what;
        bool little;
        const SIptc* main;
        const SIptc* sub;
        int unsafe;
    } cases[] = {
        {"none", true, nullptr, nullptr, 0},
        {"well-formed", true, &good, nullptr, 0},
        {"well-formed as long words", true, &goodLongs, nullptr, 0},
        {"record past the end", true, &cut, nullptr, 1},
        {"no padding", true, &exact, nullptr, 1},
        {"in the thumbnail", true, &good, &cut, 1},
        {"both", true, &cut, &cut, 2},
        {"other byte order", false, &good, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnsafeEntries(TiffBuilder(c.little).Build(c.main, c.sub)).size(), c.unsafe);
    }
    // Not a TIFF: nothing to walk.
    QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QVector<STiffEntryRef> unsafe;
    EXPECT_FALSE(FindUnsafeTiffIptc(buffer, &unsafe));
}

// A hostile TIFF loads through every loader without its IPTC block (the image
// library would have read past the end of it on the heap), with its picture and its
// other metadata; a well-formed block is still read. Clean under AddressSanitizer.
TEST(TiffIptc, LoadersReadHostileFilesWithoutTheBlock)
{
    QTemporaryDir dir;
    const SIptc good{kVersion + kCaption + QByteArray(3, '\0')};
    const SIptc cut{kVersion + Record(0x78, "Harbour", 0x40) + QByteArray(1, '\0')};
    const SIptc exact{kVersion + kCaption};
    struct Case {
        const char* name;
        bool little;
        const SIptc* main;
        const SIptc* sub;
        bool captionKept;
    } cases[] = {
        {"good.tif", true, &good, nullptr, true},
        {"cut.tif", true, &cut, nullptr, false},
        {"exact.tif", true, &exact, nullptr, false},
        {"thumbnail.tif", true, &good, &cut, true},
        {"bigendian.tif", false, &good, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + "/" + c.name;
        ASSERT_TRUE(testfiles::WriteFile(path, TiffBuilder(c.little).Build(c.main, c.sub)));
        const QByteArray name = QFile::encodeName(path);

        qint64 w = 0, h = 0;
        EXPECT_TRUE(ReadClaimedPictureSize(FIF_TIFF, name, &w, &h));
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 3);

        FIBITMAP* b = LoadImageFileChecked(FIF_TIFF, name, 0);
        ExpectPicture(b);
        if (b) {
            EXPECT_EQ(IptcText(b, "Caption-Abstract"), c.captionKept ? "Harbour at dusk" : "");
            FITAG* tag = nullptr;
            ASSERT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_MAIN, b, "ImageDescription", &tag));
            EXPECT_STREQ(static_cast<const char*>(FreeImage_GetTagValue(tag)), "main picture");
            FreeImage_Unload(b);
        }

        // The series' loader thread.
        CLoadThread thread(path, true);
        thread.start();
        thread.wait();
        ExpectPicture(thread.m_pBitmap);
        if (thread.m_pBitmap)
            FreeImage_Unload(thread.m_pBitmap);
    }
}

namespace {

QByteArray Le(quint64 v, int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// An entry whose IPTC block is four bytes standing in the entry: the reader takes
// it for sixteen and reads past it.
QByteArray UnsafeIptcEntry() { return Le(TIFF_TAG_IPTC, 2) + Le(7, 2) + Le(4, 4) + Bytes({0x1C, 0x02, 0x05, 0x00}); }
QByteArray ShortEntry(quint16 tag, quint16 value) { return Le(tag, 2) + Le(3, 2) + Le(1, 4) + Le(value, 4); }
QByteArray SubDirectoryEntry(quint32 offset) { return Le(330, 2) + Le(4, 2) + Le(1, 4) + Le(offset, 4); }

// A little-endian TIFF of 'size' bytes with a directory at 8 and another at
// 'second' (named by the first one's sub-directory entry), written after the first
// and over its bytes where they overlap.
QByteArray OverlappingTiff(int size, const QVector<QByteArray>& first, int second, const QVector<QByteArray>& other)
{
    QByteArray out = QByteArray("II*\0", 4) + Le(8, 4);
    out.resize(size, '\0');
    QByteArray a = Le(quint64(first.size() + 1), 2) + SubDirectoryEntry(quint32(second));
    for (const QByteArray& e : first)
        a += e;
    a += Le(0, 4);
    out.replace(8, a.size(), a);
    QByteArray b = Le(quint64(other.size()), 2);
    for (const QByteArray& e : other)
        b += e;
    b += Le(0, 4);
    out.replace(second, b.size(), b);
    out.resize(size, '\0');
    return out;
}

// The unsafe entries a walk finds (none when the walk cannot start).
QVector<STiffEntryRef> UnsafeAfter(QByteArray tiff)
{
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadOnly);
    QVector<STiffEntryRef> unsafe;
    FindUnsafeTiffIptc(buffer, &unsafe);
    return unsafe;
}

QByteArray Patched(QByteArray tiff, const QVector<STiffPatch>& patches)
{
    ApplyTiffPatches(patches, 0, tiff.data(), size_t(tiff.size()));
    return tiff;
}

// The changes of one walk: each directory's change computed from the file's own
// bytes and laid over it in turn.
QVector<STiffPatch> OnePass(QByteArray tiff)
{
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadOnly);
    QVector<STiffEntryRef> unsafe;
    QVector<STiffPatch> patches;
    FindUnsafeTiffIptc(buffer, &unsafe);
    TiffEntryRemoval(buffer, unsafe, &patches);
    return patches;
}

bool SafePatches(QByteArray tiff, QVector<STiffPatch>* patches)
{
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::ReadOnly);
    return SafeTiffIptcPatches(buffer, patches);
}

} // namespace

// Directories that overlap (the second starting inside the first one's entries):
// removing an entry from one moves bytes of the other, so changes computed from the
// file's own bytes overwrite each other and an unsafe entry survives one pass. The
// changes the loaders use leave none, checked by walking the changed file again.
TEST(TiffIptc, OverlappingDirectoriesKeepNoUnsafeEntry)
{
    // 134 bytes, directories at 8 and 88: the second begins inside the seventh entry
    // of the first (an unsafe block) and holds one of its own. Each directory's
    // change, computed from the file's bytes, undoes part of the other's.
    const QByteArray unsafe = UnsafeIptcEntry();
    const QByteArray file = OverlappingTiff(134,
                                            {unsafe, unsafe, ShortEntry(256, 0xb0a2), ShortEntry(273, 0xdde9),
                                             ShortEntry(267, 0xc406), unsafe, ShortEntry(256, 0x1534)},
                                            88, {ShortEntry(282, 0x99d7), unsafe, ShortEntry(266, 0xb6c5)});
    ASSERT_EQ(file.size(), 134);
    ASSERT_FALSE(UnsafeEntries(file).isEmpty());
    // One pass leaves an unsafe entry (the fault this guards against).
    EXPECT_FALSE(UnsafeAfter(Patched(file, OnePass(file))).isEmpty());
    QVector<STiffPatch> patches;
    ASSERT_TRUE(SafePatches(file, &patches));
    EXPECT_FALSE(patches.isEmpty());
    EXPECT_TRUE(UnsafeAfter(Patched(file, patches)).isEmpty());

    // Random overlapping layouts: every file either walks clean after its changes or
    // is refused whole.
    MP_UI_SetRandomSeed(57005);
    auto rnd = [](int n) { return int(unsigned(MP_Random()) % unsigned(n)); };
    int onePassFailures = 0, refused = 0;
    for (int n = 0; n < 20000; ++n) {
        auto entries = [&](int count) {
            QVector<QByteArray> e;
            for (int i = 0; i < count; ++i)
                e.append(rnd(3) == 0 ? unsafe : ShortEntry(quint16(256 + rnd(40)), quint16(rnd(65536))));
            return e;
        };
        const QVector<QByteArray> first = entries(2 + rnd(6));
        const int second = 22 + rnd(12 * int(first.size()));
        const QByteArray tiff = OverlappingTiff(std::max(134, second + 80), first, second, entries(1 + rnd(5)));
        if (UnsafeAfter(tiff).isEmpty())
            continue;
        if (!UnsafeAfter(Patched(tiff, OnePass(tiff))).isEmpty())
            ++onePassFailures;
        QVector<STiffPatch> p;
        if (!SafePatches(tiff, &p)) {
            ++refused;
            continue;
        }
        ASSERT_TRUE(UnsafeAfter(Patched(tiff, p)).isEmpty()) << "layout " << n;
    }
    EXPECT_GT(onePassFailures, 0);
    std::printf("overlapping layouts: %d left unsafe by one pass, %d refused\n", onePassFailures, refused);
}
