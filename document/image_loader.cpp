#include "document/image_loader.h"

#include "document/document_log.h"
#include "document/exposure.h"
#include "document/image_library.h"
#include "document/jpeg_reader.h"
#include "document/services.h"
#include "document/thread_waves.h"
#include "document/tiff_iptc.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"
#include "engine/core/mp_outside_file.h"
#include "gui/kit/progress.h"

#include <FreeImage.h>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <vector>


using namespace Document;

namespace {

// Only regular files are opened: a named pipe, a device or a socket would block the
// loader thread in its open (and the GUI thread waiting for it) or never end.
bool IsRegularFileImpl(const QByteArray& path)
{
    return MP_CheckOutsideFile(QFile::decodeName(path), EOutsideFileKind::Image).ok();
}

FIBITMAP* LoadChecked(FREE_IMAGE_FORMAT fif, const QByteArray& path, int flags);

quint32 ReadLE(const unsigned char* p, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
quint32 ReadBE(const unsigned char* p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A multi-byte integer of a wireless bitmap: seven bits per byte, most significant
// first, the high bit set on every byte but the last. The image library keeps 16 bits.
bool WbmpInteger(const unsigned char* b, int size, int* at, qint64* value)
{
    quint32 v = 0;
    for (int n = 0; n < 5 && *at < size; ++n) {
        const unsigned char c = b[(*at)++];
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) {
            *value = v & 0xFFFF;
            return true;
        }
    }
    return false;
}

bool WbmpSize(const QByteArray& head, qint64* width, qint64* height)
{
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    const int size = int(head.size());
    int at = 0;
    qint64 type = 0;
    if (!WbmpInteger(b, size, &at, &type) || at >= size)
        return false;
    const unsigned char fixHeader = b[at++];
    if (fixHeader & 0x80) // extension headers: only the short form is read here
        return false;
    return WbmpInteger(b, size, &at, width) && WbmpInteger(b, size, &at, height);
}

// An X bitmap names its size in "#define <name>_width <n>" lines before the data.
bool XbmSize(QFile& file, qint64* width, qint64* height)
{
    *width = *height = -1;
    for (int line = 0; line < 64 && !file.atEnd(); ++line) {
        const QByteArray text = file.readLine(512).trimmed();
        if (text.startsWith("static"))
            break;
        const QList<QByteArray> words = text.simplified().split(' ');
        if (words.size() != 3 || words[0] != "#define")
            continue;
        bool ok = false;
        const qint64 v = words[2].toLongLong(&ok);
        if (!ok)
            continue;
        if (words[1].endsWith("width"))
            *width = v;
        else if (words[1].endsWith("height"))
            *height = v;
    }
    if (*width < 0 || *height < 0)
        return false;
    return true;
}

// An IFF picture gives its size in the bitmap header chunk "BMHD" inside its "FORM".
bool IffSize(QFile& file, qint64* width, qint64* height)
{
    const QByteArray form = file.read(12);
    if (form.size() < 12 || !form.startsWith("FORM"))
        return false;
    *width = *height = 0;
    for (int chunks = 0; chunks < 256; ++chunks) {
        const QByteArray head = file.read(8);
        if (head.size() < 8)
            return *width > 0;
        const quint32 length = ReadBE(reinterpret_cast<const unsigned char*>(head.constData()) + 4, 4);
        if (head.startsWith("BMHD")) {
            const QByteArray bmhd = file.read(4);
            if (bmhd.size() < 4)
                return false;
            const auto* b = reinterpret_cast<const unsigned char*>(bmhd.constData());
            *width = std::max<qint64>(*width, ReadBE(b, 2));
            *height = std::max<qint64>(*height, ReadBE(b + 2, 2));
            file.seek(file.pos() - 4);
        }
        if (!file.seek(file.pos() + length + (length & 1)))
            return false;
    }
    return true;
}

// A MNG stream names a frame size in its "MHDR" and a size for every embedded PNG or
// JNG picture in "IHDR" or "JHDR"; the largest of them is what decoding may allocate.
bool MngSize(QFile& file, qint64* width, qint64* height)
{
    if (file.read(8).size() < 8)
        return false;
    *width = *height = 0;
    for (int chunks = 0; chunks < 100000; ++chunks) {
        const QByteArray head = file.read(16);
        if (head.size() < 8)
            break;
        const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
        const quint32 length = ReadBE(b, 4);
        const QByteArray name = head.mid(4, 4);
        if ((name == "MHDR" || name == "IHDR" || name == "JHDR") && head.size() >= 16) {
            *width = std::max<qint64>(*width, ReadBE(b + 8, 4));
            *height = std::max<qint64>(*height, ReadBE(b + 12, 4));
        }
        if (name == "MEND" || !file.seek(file.pos() - head.size() + 12 + qint64(length)))
            break;
    }
    return true;
}

// A JPEG 2000 code stream gives its size in the SIZ segment right after its start
// marker; a JP2 file carries that code stream in a box and its size in "ihdr" too.
bool Jpeg2000Size(QFile& file, qint64* width, qint64* height)
{
    const QByteArray head = file.read(64 * 1024);
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    *width = *height = 0;
    bool found = false;
    const qsizetype ihdr = head.indexOf("ihdr");
    if (ihdr >= 0 && ihdr + 12 <= head.size()) {
        *height = ReadBE(b + ihdr + 4, 4);
        *width = ReadBE(b + ihdr + 8, 4);
        found = true;
    }
    const qsizetype siz = head.indexOf(QByteArray("\xFF\x4F\xFF\x51", 4));
    if (siz >= 0 && siz + 22 <= head.size()) {
        const unsigned char* s = b + siz + 8; // past the markers, Lsiz and Rsiz
        const qint64 x = qint64(ReadBE(s, 4)) - qint64(ReadBE(s + 8, 4));
        const qint64 y = qint64(ReadBE(s + 4, 4)) - qint64(ReadBE(s + 12, 4));
        *width = std::max<qint64>(*width, x);
        *height = std::max<qint64>(*height, y);
        found = true;
    }
    return found;
}

// A PICT names its size in the picture frame, but the image library sizes what it
// decodes from the bounds of each pixel map in the opcodes that follow. The opcodes
// are walked here (their data skipped by the lengths the format gives), and the
// claim is the largest of the frame and every pixel map's bounds. A file whose
// opcodes cannot be walked (an unknown length, data past the end) is not read,
// unless what was walked already claims too much.
class CPictWalker {
public:
    CPictWalker(const uchar* data, qint64 size) : m_data(data), m_size(size) {}

    bool Walk(qint64* width, qint64* height)
    {
        // The frame follows a 512-byte header and the old picture size.
        m_at = 512 + 2;
        const qint64 top = S16(), left = S16(), bottom = S16(), right = S16();
        if (!m_ok)
            return false;
        Claim(right - left, bottom - top);
        bool finished = false;
        if (m_at + 2 <= m_size && m_data[m_at] == 0x11 && m_data[m_at + 1] == 0x01) {
            m_at += 2;
            m_wide = false;
            finished = Opcodes();
        } else if (U16() == 0x0011 && U16() == 0x02FF) {
            m_wide = true;
            finished = Opcodes();
        }
        *width = m_width;
        *height = m_height;
        return finished || m_area > EXPOSURE_MAX_PIXELS;
    }

private:
    quint32 Byte()
    {
        if (m_at >= m_size) {
            m_ok = false;
            return 0;
        }
        return m_data[m_at++];
    }
    quint32 U16() { const quint32 hi = Byte(); return (hi << 8) | Byte(); }
    quint32 U32() { const quint32 hi = U16(); return (hi << 16) | U16(); }
    qint64 S16() { return qint16(quint16(U16())); }
    void Skip(qint64 n)
    {
        if (n < 0 || n > m_size - m_at)
            m_ok = false;
        else
            m_at += n;
    }
    void Claim(qint64 w, qint64 h)
    {
        w = std::max<qint64>(0, w);
        h = std::max<qint64>(0, h);
        if (w * h >= m_area) {
            m_area = w * h;
            m_width = w;
            m_height = h;
        }
    }
    // A rectangle (top, left, bottom, right) whose size counts as a claim.
    void ClaimRect()
    {
        const qint64 top = S16(), left = S16(), bottom = S16(), right = S16();
        Claim(right - left, bottom - top);
    }
    // A region or polygon: its size word counts itself.
    void SkipSized()
    {
        const qint64 n = U16();
        if (n < 2)
            m_ok = false;
        Skip(n - 2);
    }
    // The rows of pixel data: plain rows below 8 bytes or when not
    // packed, else each row with its packed length first.
    void Rows(qint64 rowBytes, qint64 rows, bool packed)
    {
        if (rows < 0) {
            m_ok = false;
            return;
        }
        if (!packed || rowBytes < 8) {
            Skip(rowBytes * rows);
            return;
        }
        for (qint64 r = 0; r < rows && m_ok; ++r)
            Skip(rowBytes > 250 ? U16() : Byte());
    }
    // Colour table of an indexed pixel map.
    void ColourTable()
    {
        Skip(4 + 2);
        Skip((qint64(U16()) + 1) * 8);
    }
    // rowBytes, bounds and, for a pixel map, the rest of its record. Returns the row
    // bytes and the number of rows; packType and pixelSize for direct pixel maps.
    bool PixelMap(bool direct, qint64* rowBytes, qint64* rows, quint32* packType)
    {
        const quint32 rb = U16();
        const bool pixmap = direct || (rb & 0x8000);
        *rowBytes = pixmap ? (rb & 0x3FFF) : (rb & 0x7FFF);
        const qint64 top = S16(), left = S16(), bottom = S16(), right = S16();
        Claim(right - left, bottom - top);
        *rows = bottom - top;
        *packType = 0;
        if (pixmap) {
            Skip(2);            // version
            *packType = U16();
            Skip(4 + 4 + 4 + 2 + 2 + 2 + 2 + 4 + 4 + 4); // packSize .. reserved
        }
        if (pixmap && !direct)
            ColourTable();
        return pixmap;
    }
    void Bits(quint32 op)
    {
        qint64 rowBytes = 0, rows = 0;
        quint32 packType = 0;
        const bool pixmap = PixelMap(false, &rowBytes, &rows, &packType);
        // The image library writes past its bitmap for a plain bitmap (no pixel map)
        // whose rows are not packed: such a picture is not read.
        if (!pixmap && (op < 0x98 || rowBytes < 8))
            m_ok = false;
        ClaimRect();            // source and destination rectangles
        ClaimRect();
        Skip(2);                // mode
        if (op & 1)
            SkipSized();        // mask region
        if (m_ok && m_area <= EXPOSURE_MAX_PIXELS)
            Rows(rowBytes, rows, op >= 0x98);
    }
    void DirectBits(quint32 op)
    {
        Skip(4);                // base address
        qint64 rowBytes = 0, rows = 0;
        quint32 packType = 0;
        PixelMap(true, &rowBytes, &rows, &packType);
        ClaimRect();
        ClaimRect();
        Skip(2);
        if (op & 1)
            SkipSized();
        if (!m_ok || m_area > EXPOSURE_MAX_PIXELS)
            return;
        // The image library writes past its bitmap for direct pixels stored without
        // packing (pack types 1 and 2, or rows below 8 bytes): such a picture is not
        // read.
        if (packType == 1 || packType == 2 || rowBytes < 8) {
            m_ok = false;
            return;
        }
        Rows(rowBytes, rows, true);
    }
    void Pattern()
    {
        const quint32 type = U16();
        Skip(8);
        if (type == 2) {
            Skip(6);            // dither colour
        } else if (type == 1) {
            qint64 rowBytes = 0, rows = 0;
            quint32 packType = 0;
            PixelMap(false, &rowBytes, &rows, &packType);
            if (m_ok && m_area <= EXPOSURE_MAX_PIXELS)
                Rows(rowBytes, rows, true);
        }
    }
    // Walks to the end of the picture; false when an opcode cannot be walked.
    bool Opcodes()
    {
        while (m_ok && m_area <= EXPOSURE_MAX_PIXELS) {
            if (m_wide && (m_at & 1))
                ++m_at;
            if (m_at >= m_size)
                return true;    // the end of the file ends the picture too
            const quint32 op = m_wide ? U16() : Byte();
            if (op == 0x00FF)
                return m_ok;
            if (!m_wide && op > 0xFF)
                return false;
            if (!Opcode(op))
                return false;
        }
        return false;
    }
    bool Opcode(quint32 op)
    {
        static const signed char kFixed[0x30] = {
            0, -1, 8, 2, 1, 2, 4, 4, 2, 8, 8, 4, 4, 2, 4, 4,  // 0x00..0x0F
            8, 1, -2, -2, -2, 2, 2, 0, 0, 0, 6, 6, 0, 6, 0, 6, // 0x10..0x1F
            8, 4, 6, 2, -3, -3, -3, -3, -4, -5, -5, -6, -3, -3, -3, -3, // 0x20..0x2F
        };
        if (op < 0x30) {
            const int n = kFixed[op];
            switch (n) {
            case -1: SkipSized(); break;                     // clip region
            case -2: Pattern(); break;                       // pixel patterns
            case -3: Skip(U16()); break;                     // data with its length
            case -4: Skip(4); Skip(Byte()); break;           // long text
            case -5: Skip(1); Skip(Byte()); break;           // text at a horizontal or vertical offset
            case -6: Skip(2); Skip(Byte()); break;           // text at both offsets
            default: Skip(op == 0x11 && m_wide ? 2 : n); break;
            }
            return m_ok;
        }
        if (op < 0x90) {
            const quint32 shape = (op >> 3) & 1;  // the "same shape" opcodes carry nothing
            switch (op & 0xF0) {
            case 0x30: case 0x40: case 0x50: Skip(shape ? 0 : 8); break;
            case 0x60: Skip(shape ? 4 : 12); break;
            case 0x70: case 0x80: if (!shape) SkipSized(); break;
            }
            return m_ok;
        }
        switch (op) {
        case 0x90: case 0x91: case 0x98: case 0x99: Bits(op); return m_ok;
        case 0x9A: case 0x9B: DirectBits(op); return m_ok;
        case 0xA0: Skip(2); return m_ok;
        case 0xA1: Skip(2); Skip(U16()); return m_ok;
        default: break;
        }
        if (op < 0xB0)
            Skip(U16());                                     // reserved, with a length word
        else if (op < 0xD0)
            ;                                                // reserved, no data
        else if (op < 0x100)
            Skip(U32());                                     // reserved, with a long length
        else if (op < 0x8000)
            Skip(qint64(op >> 8) * 2);                       // reserved; the header opcode 0x0C00
        else if (op == 0x8200 || op == 0x8201)
            QuickTime();
        else if (op >= 0x8100)
            Skip(U32());                                     // reserved, with a long length
        return m_ok;
    }
    // A QuickTime picture: the image library decodes a JPEG stream inside it, sized
    // by the stream's frame header. Every stream start in the data is followed to
    // its frame header and claims that size.
    void QuickTime()
    {
        const qint64 length = U32();
        if (!m_ok || length > m_size - m_at) {
            m_ok = false;
            return;
        }
        const qint64 end = m_at + length;
        for (qint64 i = m_at; i + 1 < end; ++i)
            if (m_data[i] == 0xFF && m_data[i + 1] == 0xD8)
                JpegClaim(i + 2, end);
        m_at = end;
    }
    void JpegClaim(qint64 at, qint64 end)
    {
        const auto be16 = [&](qint64 i) { return qint64((quint32(m_data[i]) << 8) | m_data[i + 1]); };
        while (at + 4 <= end) {
            if (m_data[at] != 0xFF)
                return;
            const quint32 marker = m_data[at + 1];
            if (marker == 0xFF) { // fill byte
                ++at;
                continue;
            }
            if (marker == 0xD9 || marker == 0xDA)
                return;           // the end, or the scan, before a frame header
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;
                continue;
            }
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 <= end)
                    Claim(be16(at + 7), be16(at + 5));
                return;
            }
            at += 2 + be16(at + 2);
        }
    }

    const uchar* m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_ok = true;
    bool m_wide = true;
    qint64 m_area = -1, m_width = 0, m_height = 0;
};

// The bytes of one attribute value of an OpenEXR header, read forward from the
// file and never past the value's stated end.
class CExrValue {
public:
    CExrValue(QFile& file, qint64 bytes) : m_file(file), m_left(bytes) {}
    bool Take(void* out, qint64 n)
    {
        if (n > m_left)
            return false;
        if (m_file.read(static_cast<char*>(out), n) != n)
            return false;
        m_left -= n;
        return true;
    }
    bool Skip(qint64 n)
    {
        if (n > m_left || !m_file.seek(m_file.pos() + n))
            return false;
        m_left -= n;
        return true;
    }
    quint32 U32(bool* ok)
    {
        unsigned char b[4];
        *ok = *ok && Take(b, 4);
        return *ok ? ReadLE(b, 4) : 0;
    }
    // A name up to its terminating zero, at most 255 characters.
    bool Name(bool* empty)
    {
        for (int n = 0; n < 256; ++n) {
            char c = 0;
            if (!Take(&c, 1))
                return false;
            if (c == '\0') {
                *empty = n == 0;
                return true;
            }
        }
        return false;
    }
    qint64 Left() const { return m_left; }

private:
    QFile& m_file;
    qint64 m_left;
};

// Whether the image library's reading of an attribute value of this type ends
// exactly at its stated size. The library reads most types as a fixed number of
// bytes and some by their own structure whatever the stated size says (a channel
// list up to its closing empty name); where the two part, it reads every attribute
// after from other places than the sizes give, so a file of a kilobyte can send it
// reading gigabytes. Types it does not know it reads by the stated size. The file
// stands at the value's first byte.
bool ExrValueEndsAtItsSize(QFile& file, const QByteArray& type, qint64 bytes)
{
    static const struct {
        const char* type;
        qint64 bytes;
    } fixed[] = {
        {"box2i", 16}, {"box2f", 16}, {"chromaticities", 32}, {"compression", 1}, {"deepImageState", 1},
        {"double", 8}, {"envmap", 1}, {"float", 4}, {"int", 4}, {"keycode", 28}, {"lineOrder", 1},
        {"m33d", 72}, {"m33f", 36}, {"m44d", 128}, {"m44f", 64}, {"rational", 8}, {"tiledesc", 9},
        {"timecode", 8}, {"v2d", 16}, {"v2f", 8}, {"v2i", 8}, {"v3d", 24}, {"v3f", 12}, {"v3i", 12},
    };
    for (const auto& f : fixed)
        if (type == f.type)
            return bytes == f.bytes;
    CExrValue value(file, bytes);
    bool ok = true;
    if (type == "chlist") {
        // Records of a name and 16 bytes, up to an empty name.
        for (;;) {
            bool empty = false;
            if (!value.Name(&empty))
                return false;
            if (empty)
                return value.Left() == 0;
            char record[16];
            if (!value.Take(record, sizeof(record)))
                return false;
        }
    }
    if (type == "stringvector") {
        // Strings, each after its length.
        while (value.Left() > 0) {
            const qint64 length = qint32(value.U32(&ok));
            if (!ok || length < 0 || !value.Skip(length))
                return false;
        }
        return true;
    }
    if (type == "preview") {
        // Width and height (read as signed), then four bytes a pixel.
        const quint64 width = value.U32(&ok);
        const quint64 height = value.U32(&ok);
        return ok && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF && width * height * 4 == quint64(value.Left());
    }
    if (type == "floatvector")
        return bytes % 4 == 0;
    if (type == "idmanifest")
        return bytes >= 4; // the size of the manifest unpacked, then the packed bytes
    return true;           // a string, or a type of someone's own: read by its size
}

// What a part's header says about the size of its picture and of its table of
// chunk offsets, from the attributes that decide them.
struct SExrPart {
    bool window = false;
    qint64 width = 0, height = 0;
    int compression = -1;
    bool tiles = false;
    qint64 tileWidth = 0, tileHeight = 0;
    int levelMode = 0;
    bool roundUp = false;
    QByteArray type;
    qint64 statedChunks = 0; // the part's own count, where it states one
};

// Notes the value of an attribute that decides the part's size; the value starts at
// `at` and is known to end at its stated size.
bool NoteExrAttribute(QFile& file, qint64 at, const QByteArray& name, const QByteArray& type, qint64 bytes,
                      SExrPart* part)
{
    const auto read = [&](qint64 n) {
        const QByteArray value = file.seek(at) ? file.read(n) : QByteArray();
        return value.size() == n ? value : QByteArray();
    };
    const auto le = [](const QByteArray& value, int offset) {
        return qint64(qint32(ReadLE(reinterpret_cast<const unsigned char*>(value.constData()) + offset, 4)));
    };
    if (name == "dataWindow" && type == "box2i") {
        const QByteArray v = read(16);
        if (v.isEmpty())
            return false;
        part->window = true;
        part->width = le(v, 8) - le(v, 0) + 1;
        part->height = le(v, 12) - le(v, 4) + 1;
    } else if (name == "compression" && type == "compression") {
        const QByteArray v = read(1);
        if (v.isEmpty())
            return false;
        part->compression = uchar(v.at(0));
    } else if (name == "tiles" && type == "tiledesc") {
        const QByteArray v = read(9);
        if (v.isEmpty())
            return false;
        part->tiles = true;
        const auto* b = reinterpret_cast<const unsigned char*>(v.constData());
        part->tileWidth = ReadLE(b, 4);
        part->tileHeight = ReadLE(b + 4, 4);
        part->levelMode = uchar(v.at(8)) & 0x0F;
        part->roundUp = (uchar(v.at(8)) >> 4) != 0;
    } else if (name == "type" && type == "string") {
        part->type = read(std::min<qint64>(bytes, 16));
    } else if (name == "chunkCount" && type == "int") {
        const QByteArray v = read(4);
        if (v.isEmpty())
            return false;
        part->statedChunks = le(v, 0);
    }
    return true;
}

// The rounded base-2 logarithm by which the levels of a tiled part are counted.
int ExrLevelLog(qint64 size, bool roundUp)
{
    int log = 0;
    bool rest = false;
    for (; size > 1; size >>= 1, ++log)
        rest = rest || (size & 1);
    return log + (roundUp && rest ? 1 : 0);
}

// The tiles across a size at a level: the level's size, halved per level and
// rounded as the part says (one at least), over the tile size, rounded up.
qint64 ExrTilesAt(qint64 size, int level, bool roundUp, qint64 tile)
{
    const qint64 step = qint64(1) << level;
    const qint64 levelSize = std::max<qint64>(roundUp ? (size + step - 1) / step : size / step, 1);
    return (levelSize + tile - 1) / tile;
}

// The number of chunks the part's offset table holds, each an 8-byte offset that
// the library reads (and seeks to) before any pixel: tiles at every level of a
// tiled part, blocks of scan lines of the part's compression otherwise.
qint64 ExrChunks(const SExrPart& part, bool tiled)
{
    if (tiled && part.tiles) {
        enum { OneLevel, Mipmap, Ripmap };
        const qint64 w = part.width, h = part.height;
        const bool up = part.roundUp;
        if (part.levelMode == Mipmap) {
            qint64 chunks = 0;
            for (int l = 0, levels = ExrLevelLog(std::max(w, h), up) + 1; l < levels; ++l)
                chunks += ExrTilesAt(w, l, up, part.tileWidth) * ExrTilesAt(h, l, up, part.tileHeight);
            return chunks;
        }
        if (part.levelMode == Ripmap) {
            qint64 across = 0, down = 0;
            for (int l = 0, levels = ExrLevelLog(w, up) + 1; l < levels; ++l)
                across += ExrTilesAt(w, l, up, part.tileWidth);
            for (int l = 0, levels = ExrLevelLog(h, up) + 1; l < levels; ++l)
                down += ExrTilesAt(h, l, up, part.tileHeight);
            return across * down;
        }
        return ExrTilesAt(w, 0, false, part.tileWidth) * ExrTilesAt(h, 0, false, part.tileHeight);
    }
    // Lines per block: none, run length and single-line zip 1; zip and pxr24 16;
    // piz, b44, b44a and dwaa 32; dwab 256. A kind the library does not know is
    // counted by single lines.
    static const int lines[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
    const bool known = part.compression >= 0 && part.compression < int(std::size(lines));
    const int perBlock = known ? lines[part.compression] : 1;
    return (part.height + perBlock - 1) / perBlock;
}

// A header may claim, in a few bytes, a picture far above the exposure limit or a
// table of chunk offsets far larger than the file, which the library allocates and
// fills with a seek per chunk before it looks at a pixel: 1 x 1 tiles over 8192 x
// 8192 pixels kept it busy for minutes. Each part's picture is held to the limit and
// the tables of all parts, counted as the library counts them (and as a part's
// chunk count states), to what the file holds after its headers; *tableChunks
// takes their count. Deep parts are refused: the loader has no use for their
// samples, and the library's deep reader has kept the processor busy for minutes
// at the end of a small file.
bool ExrPartsWithinFile(const std::vector<SExrPart>& parts, bool tiledFile, qint64 tableBytes, qint64* tableChunks)
{
    qint64 chunks = 0;
    for (const SExrPart& part : parts) {
        if (part.type == "deepscanline" || part.type == "deeptile")
            return false;
        const bool tiled = tiledFile || part.type == "tiledimage";
        qint64 counted = 0;
        if (part.window) {
            if (part.width < 1 || part.height < 1 || ExceedsExposureLimit(part.width, part.height))
                return false;
            if (tiled && part.tiles && (part.tileWidth < 1 || part.tileHeight < 1))
                return false;
            counted = ExrChunks(part, tiled);
        }
        if (part.statedChunks < 0)
            return false;
        chunks += std::max(counted, part.statedChunks);
        if (chunks > tableBytes / 8)
            return false;
    }
    *tableChunks = chunks;
    return true;
}

// Whether every offset of the tables of chunk offsets, which start at `at` and hold
// `chunks` offsets, lies after the tables and inside the file. A file's length
// says nothing of what it holds (a sparse file of kilobytes on the disk may claim a
// table of a hundred megabytes), and an offset outside those bounds, a zero above
// all, sends the library looking for every chunk by walking the file chunk by
// chunk: minutes and hundreds of megabytes for a table of zeros. The tables are
// read through a small buffer, never held whole, and the first offset out of bounds
// ends the read.
bool ExrChunkOffsetsWithinFile(QFile& file, qint64 at, qint64 chunks, qint64 size)
{
    const quint64 first = quint64(at) + quint64(chunks) * 8;
    if (!file.seek(at))
        return false;
    unsigned char buffer[8 * 1024];
    for (qint64 left = chunks; left > 0;) {
        const qint64 n = std::min<qint64>(left, sizeof(buffer) / 8);
        if (file.read(reinterpret_cast<char*>(buffer), n * 8) != n * 8)
            return false;
        for (qint64 i = 0; i < n; ++i) {
            const quint64 offset = quint64(ReadLE(buffer + 8 * i, 4)) | (quint64(ReadLE(buffer + 8 * i + 4, 4)) << 32);
            if (offset < first || offset >= quint64(size))
                return false;
        }
        left -= n;
    }
    return true;
}

// An OpenEXR header is a list of attributes (name, type, a 32-bit size and that
// many bytes) ended by an empty name; a multi-part file has one such list per part
// and an empty list after the last. The library trusts each size and reads or
// allocates that much, so a file of a kilobyte can keep it busy for minutes. The
// attributes are walked here against the file's length, each value read as the
// library reads it, before the library sees the file; false when one of them does
// not fit or does not end where its size says, when there are more of them than any
// writer makes (a million of them kept the library busy for a minute, in 660 MB),
// when what the headers imply does not fit the file (ExrPartsWithinFile) or an
// offset of the chunk tables after them points outside the chunks
// (ExrChunkOffsetsWithinFile), and for deep data.
constexpr int kExrMostAttributes = 10000;

bool ExrHeaderWithinFile(QFile& file)
{
    const qint64 size = file.size();
    if (!file.seek(0))
        return false;
    const QByteArray head = file.read(8);
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    if (head.size() < 8 || ReadLE(b, 4) != 20000630u)
        return false;
    const quint32 flags = ReadLE(b + 4, 4);
    const int longestName = (flags & 0x400) ? 255 : 31;
    const bool tiled = flags & 0x200;
    const bool multiPart = flags & 0x1000;
    if (flags & 0x800)
        return false; // deep data
    qint64 at = 8;
    int attributes = 0;
    std::vector<SExrPart> parts;
    // A name or a type name: up to its terminating zero, within its longest length.
    // The file is read forward only, so that its buffer serves many attributes.
    const auto name = [&](QByteArray* text) {
        *text = file.peek(longestName + 1);
        const qsizetype end = text->indexOf('\0');
        if (end < 0)
            return false;
        text->truncate(end);
        at += end + 1;
        return file.skip(end + 1) == end + 1;
    };
    for (;;) {
        SExrPart part;
        bool emptyHeader = true;
        for (;;) {
            QByteArray attribute, type;
            if (!name(&attribute))
                return false;
            if (attribute.isEmpty())
                break;          // the end of this header
            emptyHeader = false;
            if (++attributes > kExrMostAttributes || !name(&type) || type.isEmpty())
                return false;
            const QByteArray length = file.read(4);
            if (length.size() < 4)
                return false;
            const qint64 bytes = qint32(ReadLE(reinterpret_cast<const unsigned char*>(length.constData()), 4));
            at += 4;
            if (bytes < 0 || bytes > size - at || !ExrValueEndsAtItsSize(file, type, bytes) ||
                !NoteExrAttribute(file, at, attribute, type, bytes, &part))
                return false;
            at += bytes;
            if (!file.seek(at))
                return false;
        }
        // A single-part file has one header; a multi-part one ends with an empty one.
        if (!emptyHeader)
            parts.push_back(part);
        if (!multiPart || emptyHeader)
            break;
    }
    qint64 chunks = 0;
    return !parts.empty() && ExrPartsWithinFile(parts, tiled && !multiPart, size - at, &chunks) &&
           ExrChunkOffsetsWithinFile(file, at, chunks, size);
}

bool PictSize(QFile& file, qint64* width, qint64* height)
{
    const qint64 size = file.size();
    QByteArray copy;
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (!data) {
        file.seek(0);
        copy = file.readAll();
        if (copy.size() != size)
            return false;
        data = reinterpret_cast<const uchar*>(copy.constData());
    }
    CPictWalker walker(data, size);
    const bool ok = walker.Walk(width, height);
    if (!copy.isEmpty() || size == 0)
        return ok;
    file.unmap(const_cast<uchar*>(data));
    return ok;
}

// Whether the image library's EXIF rotation leaves the picture as it is stored: no
// orientation tag, or the upright one.
bool StoredUpright(FIBITMAP* header)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, header, "Orientation", &tag) || !tag)
        return true;
    const void* value = FreeImage_GetTagValue(tag);
    return FreeImage_GetTagType(tag) == FIDT_SHORT && FreeImage_GetTagCount(tag) == 1 && value &&
           *static_cast<const WORD*>(value) == 1;
}

// The picture size a file claims, read from its header before any pixel is decoded;
// false when the header cannot be read. The image library reads the header alone for
// most formats; the few it decodes whole are read here. upright, when asked for,
// tells whether the EXIF rotation would leave the picture as stored (formats read
// whole: always).
bool ClaimedSize(FREE_IMAGE_FORMAT fif, const QByteArray& path, qint64* width, qint64* height,
                 bool* upright = nullptr)
{
    if (upright)
        *upright = true;
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        FIBITMAP* header = LoadChecked(fif, path, FIF_LOAD_NOPIXELS);
        if (!header)
            return false;
        *width = FreeImage_GetWidth(header);
        *height = FreeImage_GetHeight(header);
        if (upright)
            *upright = StoredUpright(header);
        FreeImage_Unload(header);
        return true;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(32);
    const auto* b = reinterpret_cast<const unsigned char*>(head.constData());
    switch (fif) {
    case FIF_GIF: // logical screen
        if (head.size() < 10)
            return false;
        *width = ReadLE(b + 6, 2);
        *height = ReadLE(b + 8, 2);
        return true;
    case FIF_DDS:
        if (head.size() < 20)
            return false;
        *height = ReadLE(b + 12, 4);
        *width = ReadLE(b + 16, 4);
        return true;
    case FIF_SGI:
        if (head.size() < 10)
            return false;
        *width = ReadBE(b + 6, 2);
        *height = ReadBE(b + 8, 2);
        return true;
    case FIF_WBMP:
        return WbmpSize(head, width, height);
    case FIF_XBM:
        file.seek(0);
        return XbmSize(file, width, height);
    case FIF_IFF:
        file.seek(0);
        return IffSize(file, width, height);
    case FIF_MNG:
        file.seek(0);
        return MngSize(file, width, height);
    case FIF_J2K:
    case FIF_JP2:
        file.seek(0);
        return Jpeg2000Size(file, width, height);
    case FIF_PICT:
        return PictSize(file, width, height);
    default: // Koala pictures have a fixed size of 320 x 200
        *width = 0;
        *height = 0;
        return true;
    }
}

// A file read through the image library's handle interface, with changed bytes laid
// over what is read.
struct SPatchedFile {
    FILE* file = nullptr;
    QVector<STiffPatch> patches;
};

unsigned DLL_CALLCONV PatchedRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto* f = static_cast<SPatchedFile*>(handle);
    const long position = std::ftell(f->file);
    const size_t done = std::fread(buffer, size, count, f->file);
    if (position >= 0 && done > 0)
        ApplyTiffPatches(f->patches, quint64(position), static_cast<char*>(buffer), done * size);
    return unsigned(done);
}

unsigned DLL_CALLCONV PatchedWrite(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV PatchedSeek(fi_handle handle, long offset, int origin)
{
    return std::fseek(static_cast<SPatchedFile*>(handle)->file, offset, origin);
}

long DLL_CALLCONV PatchedTell(fi_handle handle) { return std::ftell(static_cast<SPatchedFile*>(handle)->file); }

FIBITMAP* LoadChecked(FREE_IMAGE_FORMAT fif, const QByteArray& path, int flags)
{
    if (fif == FIF_PICT) {
        // Every decode of a PICT passes its walk first, whoever asks for it: the
        // library allocates from the pixel maps' bounds and corrupts its heap on some
        // bitmaps.
        QFile file(QFile::decodeName(path));
        qint64 width = 0, height = 0;
        if (!file.open(QIODevice::ReadOnly) || !PictSize(file, &width, &height) ||
            ExceedsExposureLimit(width, height))
            return nullptr;
    }
    if (fif == FIF_EXR) {
        // Every read of an OpenEXR file, the header-only one included, passes the
        // walk of its attributes first.
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::ReadOnly) || !ExrHeaderWithinFile(file))
            return nullptr;
    }
    if (fif != FIF_TIFF)
        return FreeImage_Load(fif, path.constData(), flags);
    QVector<STiffPatch> patches;
    {
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        if (!SafeTiffIptcPatches(file, &patches))
            return nullptr;
    }
    if (patches.isEmpty())
        return FreeImage_Load(fif, path.constData(), flags);
    SPatchedFile f;
    f.file = std::fopen(path.constData(), "rb");
    if (!f.file)
        return nullptr;
    f.patches = patches;
    FreeImageIO io{PatchedRead, PatchedWrite, PatchedSeek, PatchedTell};
    FIBITMAP* bitmap = FreeImage_LoadFromHandle(fif, &io, &f, flags);
    std::fclose(f.file);
    return bitmap;
}

} // namespace

namespace {
thread_local CImageLibraryReport* t_pImageLibraryReport = nullptr;
} // namespace

CImageLibraryReport::CImageLibraryReport() : m_pOuter(t_pImageLibraryReport) { t_pImageLibraryReport = this; }

CImageLibraryReport::~CImageLibraryReport() { t_pImageLibraryReport = m_pOuter; }

void NoteImageLibraryMessage(const char* message)
{
    if (CImageLibraryReport* report = t_pImageLibraryReport)
        report->m_lstMessages << QString::fromLocal8Bit(message ? message : "").trimmed();
}

bool IsRegularImageFile(const QByteArray& path) { return IsRegularFileImpl(path); }

FIBITMAP* LoadImageFileChecked(int fif, const QByteArray& path, int flags)
{
    return LoadChecked(FREE_IMAGE_FORMAT(fif), path, flags);
}

bool ReadClaimedPictureSize(int fif, const QByteArray& path, qint64* width, qint64* height)
{
    return ClaimedSize(FREE_IMAGE_FORMAT(fif), path, width, height);
}

CLoadThread::CLoadThread(const QString& fileName, bool load)
    : m_strFileName(fileName), m_bLoad(load)
{
}

void CLoadThread::run()
{
    const Document::CThreadResults::Publisher publish(m_results);
    CImageLibraryReport report;
    Read();
    m_lstLibraryMessages = report.messages();
}

void CLoadThread::Read()
{
    const QByteArray path = QFile::encodeName(m_strFileName);
    if (!IsRegularFileImpl(path))
        return; // the series reports the file as not loadable
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(ImageFileFormat(path));
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) {
        Message(1, FileNameFromPath(m_strFileName) + ": " + tr("Datei ist kein Bild"), 2);
        return;
    }
    if (!m_bLoad) {
        m_bReadable = true;
        return;
    }
    // A file may claim a picture far larger than itself; the claim is checked before
    // anything is decoded, so such a file costs neither the memory nor the time.
    qint64 claimedWidth = 0, claimedHeight = 0;
    bool upright = true;
    if (!ClaimedSize(fif, path, &claimedWidth, &claimedHeight, &upright))
        return;
    if (ExceedsExposureLimit(claimedWidth, claimedHeight)) {
        Message(1, FileNameFromPath(m_strFileName) + ": " + Tr("IExposure", EXPOSURE_MAX_SIZE_TEXT), 2);
        return;
    }
    double start = Now();
    FIBITMAP* bitmap = nullptr;
    if (fif == FIF_JPEG) {
        // A picture the EXIF rotation would turn is left to the image library, which
        // turns it while it decodes.
        if (m_bDirectJpeg && upright) {
            if (std::unique_ptr<SDecodedPicture> picture =
                    DecodeSequentialJpeg(path, m_iWeightBands, m_fPreviewMegapixels)) {
                m_pPicture = std::move(picture);
                std::printf("%6.2f ms Load: %s\n", ElapsedMs(start), path.constData());
                return;
            }
        }
        bitmap = LoadChecked(fif, path, JPEG_ACCURATE | JPEG_EXIFROTATE);
    } else if (fif == FIF_RAW) {
        // The embedded preview tells the brightness of the shot before the slow full
        // decode; a RAW file without a readable preview keeps luminance -1.
        if (FIBITMAP* preview = LoadChecked(fif, path, RAW_PREVIEW)) {
            const int w = int(FreeImage_GetWidth(preview)), h = int(FreeImage_GetHeight(preview));
            std::unique_ptr<uint16_t[]> buffer(new (std::nothrow) uint16_t[size_t(w) * size_t(h) * 3]);
            if (buffer && FiBitmapToRGB48(preview, reinterpret_cast<RGB48*>(buffer.get()), false)) {
                if (m_bDeferLuminance) {
                    m_pPreviewPixels = std::move(buffer);
                    m_iPreviewWidth = w;
                    m_iPreviewHeight = h;
                } else {
                    m_fLuminance = MP_UI_GetAverageLuminance(float(w), float(h), buffer.get());
                }
            }
            FreeImage_Unload(preview);
        }
        start = Now();
        bitmap = LoadChecked(fif, path, 0);
    } else {
        bitmap = LoadChecked(fif, path, 0);
        // A Portable Float Map stores its bottom row first; the image library takes the
        // first row of the file for the top one, so such files (the export plug-in's
        // among them) would stand on their heads.
        if (bitmap && fif == FIF_PFM)
            FreeImage_FlipVertical(bitmap);
    }
    std::printf("%6.2f ms Load: %s\n", ElapsedMs(start), path.constData());
    m_pBitmap = (bitmap && m_bExifRotation) ? RotateByExifOrientation(bitmap) : bitmap;
}

void CLoadThread::MeasureDeferredLuminance()
{
    if (!m_pPreviewPixels)
        return;
    m_fLuminance = MP_UI_GetAverageLuminance(float(m_iPreviewWidth), float(m_iPreviewHeight), m_pPreviewPixels.get());
    m_pPreviewPixels.reset();
}

CImageLoader::~CImageLoader()
{
    DeleteThreads();
    m_vecBitmaps.clear();
    m_vecPictures.clear();
    m_vecLuminances.clear();
    m_vecReadable.clear();
    m_vecLibraryMessages.clear();
}

void CImageLoader::AddFile(const QString& fileName, bool load) { m_vecThreads.append(new CLoadThread(fileName, load)); }

bool CImageLoader::AllFinished() const { return AllThreadsFinished(m_vecThreads); }

bool CImageLoader::HasUnstartedThreads() const
{
    for (const CLoadThread* t : m_vecThreads)
        if (t && !t->isRunning() && !t->isFinished())
            return true;
    return false;
}

void CImageLoader::ReportProgress() const
{
    if (m_vecThreads.isEmpty())
        return;
    int finished = 0;
    for (const CLoadThread* t : m_vecThreads)
        if (!t || t->isFinished())
            ++finished;
    HDRProgressThread::setProgress(1, float(finished) / float(m_vecThreads.size()));
}

void CImageLoader::Run()
{
    HDRProgressThread::registerStage(1, false);
    Message(1, Tr("CImageLoader", "Ladevorgang"), 0);
    HDRProgressThread::setTitle(Tr("ProgressWindowTitle", "Bilder laden"));
    const bool exifRotation = ExifRotationOn();
    const int weightBands = MP_LuminanceWeightBands();
    for (CLoadThread* t : m_vecThreads) {
        t->m_bExifRotation = exifRotation;
        t->m_bDirectJpeg = m_bDirectJpeg;
        t->m_iWeightBands = weightBands;
        t->m_fPreviewMegapixels = MP_UI_GetPreviewSize();
    }
    RunInWaves(
        m_vecThreads, m_iMaxThreads,
        [](CLoadThread* t) {
            const QString what = t->m_bLoad ? Tr("CImageLoader", "Lade Bild") : Tr("CImageLoader", "Prüfe Datei");
            Message(1, what + ": " + FileNameFromPath(t->m_strFileName), 0);
        },
        [this](CLoadThread*) { ReportProgress(); });
    for (const CLoadThread* t : m_vecThreads) {
        m_vecBitmaps.append(t->m_pBitmap);
        m_vecPictures.append(t->m_pPicture);
        m_vecLuminances.append(t->m_fLuminance);
        m_vecReadable.append(t->m_bReadable);
        m_vecLibraryMessages.append(t->m_lstLibraryMessages);
    }
    DeleteThreads();
}

void CImageLoader::DeleteThreads()
{
    for (CLoadThread* t : m_vecThreads) {
        if (t) {
            t->wait();
            delete t;
        }
    }
    m_vecThreads.clear();
}
