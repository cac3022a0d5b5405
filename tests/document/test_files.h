/*
 * Builds small image files as byte arrays, so that a test controls each header field and tag.
 * Makers such as Ascii and Short produce Entry values, Directory lays a list of them out as a
 * little-endian TIFF directory, and DirectorySize gives its length beforehand so that offsets to
 * later parts can be worked out. The EXIF block and the DNG are both assembled this way; the JPEG
 * writers splice the EXIF block into a picture FreeImage has encoded. The PNG is put together
 * separately from checksummed chunks. The functions share no state, and the bitmap a caller passes
 * in stays the caller's.
 */
#pragma once
// Image files written by the tests: JPEGs with an EXIF block (main, advanced and GPS
// sections) built byte by byte, 16-bit TIFF, PNG, PFM and damaged files.

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <initializer_list>
#include <vector>

namespace testfiles {

// Kept in file order: TIFF stores the numerator before the denominator.
struct Rational {
    quint32 num, den;
};

// One TIFF directory entry with its value bytes.
struct Entry {
    quint16 tag, type;
    // Counts values of the type, not bytes: one fraction has count 1 but eight bytes of data.
    quint32 count;
    QByteArray data;
};

// The count includes the terminating zero TIFF requires, so "N" becomes two bytes and still fits
// inside the entry.
inline Entry Ascii(quint16 tag, const QByteArray& text)
{
    QByteArray d = text;
    d.append('\0');
    return {tag, 2, quint32(d.size()), d};
}
inline Entry Short(quint16 tag, quint16 v)
{
    // Four bytes although the value needs two: the number stands at the start of the entry's value
    // field and zeros fill the rest.
    QByteArray d(4, '\0');
    qToLittleEndian<quint16>(v, d.data());
    return {tag, 3, 1, d};
}
inline Entry Long(quint16 tag, quint32 v)
{
    QByteArray d(4, '\0');
    qToLittleEndian<quint32>(v, d.data());
    return {tag, 4, 1, d};
}
// Each fraction takes eight bytes, so even a single one is stored behind the table and reached by
// offset.
inline Entry Rationals(quint16 tag, const std::vector<Rational>& values)
{
    QByteArray d;
    for (const Rational& r : values) {
        char b[8];
        qToLittleEndian<quint32>(r.num, b);
        qToLittleEndian<quint32>(r.den, b + 4);
        d.append(b, 8);
    }
    return {tag, 5, quint32(values.size()), d};
}

// Must agree with the length Directory returns, since callers place the next part by it. Two bytes
// of entry count, 12 per entry, four for the next-directory link, then each value over four bytes
// rounded up to even. A Short and Ascii "Test" (five bytes) give 2 + 24 + 4 + 6 = 36.
inline int DirectorySize(const std::vector<Entry>& entries)
{
    int size = 2 + 12 * int(entries.size()) + 4;
    for (const Entry& e : entries)
        if (e.data.size() > 4)
            size += (e.data.size() + 1) & ~1;
    return size;
}

// The offset is where this directory will stand, counted from the TIFF header; a wrong one makes
// the out-of-line values unreachable. Entries are written in the order given, so the caller has to
// list them by ascending tag, as TIFF demands.
inline QByteArray Directory(const std::vector<Entry>& entries, int offset)
{
    QByteArray out, data;
    char b[12];
    qToLittleEndian<quint16>(quint16(entries.size()), b);
    out.append(b, 2);
    int dataOffset = offset + 2 + 12 * int(entries.size()) + 4;
    for (const Entry& e : entries) {
        qToLittleEndian<quint16>(e.tag, b);
        qToLittleEndian<quint16>(e.type, b + 2);
        qToLittleEndian<quint32>(e.count, b + 4);
        if (e.data.size() <= 4) {
            QByteArray v = e.data;
            v.resize(4, '\0');
            std::memcpy(b + 8, v.constData(), 4);
        } else {
            // The size before the append is this value's position in the data area. The padding
            // byte below keeps the next value on an even offset and matches the rounding in
            // DirectorySize.
            qToLittleEndian<quint32>(quint32(dataOffset + data.size()), b + 8);
            data.append(e.data);
            if (e.data.size() & 1)
                data.append('\0');
        }
        out.append(b, 12);
    }
    // A zero link ends the chain of directories.
    qToLittleEndian<quint32>(0, b);
    out.append(b, 4);
    return out + data;
}

struct ExifFields {
    QByteArray make = "Cam<b>&Co";
    QByteArray model = "X100";
    QByteArray dateTime = "2013:06:15 14:30:05";
    Rational exposure{1, 250};
    quint16 iso = 400;
    // When false, both the GPS directory and the entry pointing to it are left out.
    bool gps = true;
};

// The APP1 payload: "Exif\0\0" and a little-endian TIFF block.
inline QByteArray ExifBlock(const ExifFields& f)
{
    std::vector<Entry> exif = {Rationals(0x829A, {f.exposure}), Short(0x8827, f.iso),
                               Ascii(0x9003, f.dateTime)};
    std::vector<Entry> gps = {Ascii(0x0001, "N"), Rationals(0x0002, {{51, 1}, {30, 1}, {2646, 100}}),
                              Ascii(0x0003, "W"), Rationals(0x0004, {{0, 1}, {7, 1}, {3954, 100}})};
    // The sub-directory offset depends on the size of this list, so a zero holds its place.
    // Replacing it later with another Long leaves the size unchanged.
    std::vector<Entry> ifd0 = {Ascii(0x010F, f.make), Ascii(0x0110, f.model), Ascii(0x0132, f.dateTime),
                               Long(0x8769, 0)};
    if (f.gps)
        ifd0.push_back(Long(0x8825, 0));
    // The 8 is the TIFF header. With the default fields ifd0 takes 66 + 10 + 6 + 20 = 102 bytes,
    // so the EXIF directory starts at 110 and, being 70 bytes long, puts the GPS directory at 180.
    const int exifOffset = 8 + DirectorySize(ifd0);
    const int gpsOffset = exifOffset + DirectorySize(exif);
    // The indices 3 and 4 follow the list order above; an entry inserted before them must shift
    // both.
    ifd0[3] = Long(0x8769, quint32(exifOffset));
    if (f.gps)
        ifd0[4] = Long(0x8825, quint32(gpsOffset));
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += Directory(ifd0, 8);
    tiff += Directory(exif, exifOffset);
    if (f.gps)
        tiff += Directory(gps, gpsOffset);
    // Offsets count from the TIFF header, so the six-byte prefix is added only after they are
    // fixed.
    return QByteArray("Exif\0\0", 6) + tiff;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

// Returns an empty array when encoding fails, which the JPEG writers catch by their size test.
inline QByteArray SaveToMemory(FIBITMAP* bitmap, FREE_IMAGE_FORMAT fif, int flags = 0)
{
    FIMEMORY* mem = FreeImage_OpenMemory();
    QByteArray out;
    if (FreeImage_SaveToMemory(fif, bitmap, mem, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(mem, &data, &size);
        // Copied here because the buffer belongs to the memory stream and goes away when it is
        // closed.
        out = QByteArray(reinterpret_cast<const char*>(data), int(size));
    }
    FreeImage_CloseMemory(mem);
    return out;
}

// A JPEG of the bitmap with the EXIF block inserted right after the start-of-image
// marker.
inline bool WriteExifJpegOf(const QString& path, FIBITMAP* bitmap, const ExifFields& fields)
{
    QByteArray jpeg = SaveToMemory(bitmap, FIF_JPEG, JPEG_QUALITYSUPERB);
    if (jpeg.size() < 4)
        return false;
    const QByteArray payload = ExifBlock(fields);
    QByteArray app1("\xFF\xE1", 2);
    char len[2];
    // The segment length is big-endian and includes its own two bytes but not the marker. Being 16
    // bits wide, it limits the payload to 65533 bytes.
    qToBigEndian<quint16>(quint16(payload.size() + 2), len);
    app1.append(len, 2);
    app1 += payload;
    jpeg.insert(2, app1);
    return WriteFile(path, jpeg);
}

// A grey JPEG with the EXIF block inserted right after the start-of-image marker.
inline bool WriteExifJpeg(const QString& path, int w, int h, int level, const ExifFields& fields)
{
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        std::memset(row, level, size_t(w) * 3);
    }
    QByteArray jpeg = SaveToMemory(b, FIF_JPEG, JPEG_QUALITYSUPERB);
    FreeImage_Unload(b);
    if (jpeg.size() < 4)
        return false;
    const QByteArray payload = ExifBlock(fields);
    QByteArray app1("\xFF\xE1", 2);
    char len[2];
    qToBigEndian<quint16>(quint16(payload.size() + 2), len);
    app1.append(len, 2);
    app1 += payload;
    jpeg.insert(2, app1);
    return WriteFile(path, jpeg);
}

inline quint32 Crc32(const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (unsigned char b : data) {
        c ^= b;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when a one is shifted out.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The length covers the data alone, while the checksum covers type and data. The type must have
// four characters.
inline QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    char crc[4];
    qToBigEndian<quint32>(Crc32(body), crc);
    out.append(crc, 4);
    return out;
}

// A PNG whose header claims w x h RGB pixels and whose data holds almost nothing.
inline QByteArray ClaimingPng(quint32 w, quint32 h)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(w, ihdr.data());
    qToBigEndian<quint32>(h, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // RGB
    // A zlib stream of a few bytes (69 bytes in all).
    const QByteArray idat("\x78\x9c\x63\x60\x60\x60\x00\x00\x00\x04\x00\x01", 12);
    // 8 signature bytes plus chunks of 25, 24 and 12 make the 69.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", idat) +
           PngChunk("IEND", QByteArray());
}

// An uncompressed 16-bit RGGB mosaic DNG of w x h around the given little-endian
// samples (row by row), with a fixed colour matrix and the camera "Test Bayer".
inline QByteArray BayerDngFile(int w, int h, const QByteArray& pixels)
{
    auto bytes = [](quint16 tag, std::initializer_list<int> v) {
        QByteArray d;
        for (int b : v)
            d.append(char(b));
        return Entry{tag, 1, quint32(d.size()), d};
    };
    auto shorts = [](quint16 tag, quint16 a, quint16 b) {
        QByteArray d(4, '\0');
        qToLittleEndian<quint16>(a, d.data());
        qToLittleEndian<quint16>(b, d.data() + 2);
        return Entry{tag, 3, 2, d};
    };
    QByteArray matrix;
    for (double v : {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570}) {
        char s[8];
        // Signed fractions over 10000, numerator first: 3.2406 is stored as about 32406/10000.
        qToLittleEndian<qint32>(qint32(v * 10000), s);
        qToLittleEndian<qint32>(10000, s + 4);
        matrix.append(s, 8);
    }
    // One strip holds the whole picture, hence rows per strip h and w * h * 2 bytes. The samples
    // passed in must have that length; it is not checked.
    std::vector<Entry> ifd = {Long(254, 0),
                              Long(256, quint32(w)),
                              Long(257, quint32(h)),
                              Short(258, 16),
                              Short(259, 1),
                              Short(262, 32803),
                              Ascii(271, "Test"),
                              Ascii(272, "Bayer"),
                              Long(273, 0),
                              Short(274, 1),
                              Short(277, 1),
                              Long(278, quint32(h)),
                              Long(279, quint32(w * h * 2)),
                              Short(284, 1),
                              shorts(33421, 2, 2),
                              bytes(33422, {0, 1, 1, 2}),
                              bytes(50706, {1, 4, 0, 0}),
                              bytes(50707, {1, 1, 0, 0}),
                              Ascii(50708, "Test Bayer"),
                              Long(50714, 0),
                              Long(50717, 65535),
                              Entry{50721, 10, 9, matrix},
                              Rationals(50728, {{1, 1}, {1, 1}, {1, 1}}),
                              Short(50778, 21)};
    // The samples follow the directory directly: 8 + 294 for the 24-entry table + 120 of longer
    // values = 422, whatever w and h are. Index 8 is the strip offset's placeholder.
    const int pixelOffset = 8 + DirectorySize(ifd);
    ifd[8] = Long(273, quint32(pixelOffset));
    return QByteArray("II*\0\x08\0\0\0", 8) + Directory(ifd, 8) + pixels;
}

} // namespace testfiles
