/*
 * Compresses a buffer into a big-endian length followed by one zlib stream, using several threads.
 * The input is cut into slices that workers deflate independently into their own records. After
 * all workers have returned, the calling thread combines the checksums and joins the pieces in
 * input order between one header and one trailer. A single failed slice makes the whole result
 * empty.
 */
#include "document/side_file_deflate.h"
#include "document/thread_waves.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace Document {

namespace {

constexpr size_t kSlice = size_t(4) << 20;
constexpr size_t kWindow = size_t(32) << 10;

// One worker fills each record. ok stays false when deflate cannot be set up, which the caller
// takes as failure.
struct Slice {
    QByteArray packed;
    uLong adler = 1;
    size_t length = 0;
    bool ok = false;
};

// One slice as raw deflate data: primed with the window before it, ended on a byte
// boundary (a sync flush) or, for the last slice, with the final block.
void deflateSlice(const uint8_t* data, size_t begin, size_t end, bool last, int level, Slice& out)
{
    z_stream z{};
    // The negative window bits give raw deflate data, since header and checksum may appear only
    // once in the joined stream.
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // A reader has already unpacked these bytes when it reaches this slice, so matches may point
    // back into them.
    if (begin > 0) {
        const size_t from = begin > kWindow ? begin - kWindow : 0;
        deflateSetDictionary(&z, data + from, uInt(begin - from));
    }
    const size_t length = end - begin;
    out.packed.resize(qsizetype(deflateBound(&z, uLong(length)) + 16));
    z.next_in = const_cast<Bytef*>(data + begin);
    z.avail_in = uInt(length);
    z.next_out = reinterpret_cast<Bytef*>(out.packed.data());
    z.avail_out = uInt(out.packed.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A slice counts only if its input was used up; the last one must also have closed the stream.
    out.ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0;
    out.packed.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    out.adler = adler32(1, data + begin, uInt(length));
    out.length = length;
}

} // namespace

// Sizes above 0xFFFFFFFF are refused because the length field has four bytes.
QByteArray DeflateSideFile(const void* data, qint64 size, int level)
{
    if (!data || size <= 0 || quint64(size) > 0xFFFFFFFFull)
        return QByteArray();
    level = std::clamp(level, 0, 9);
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t total = size_t(size);
    // Rounds up: 10 MiB make three slices of 4, 4 and 2 MiB.
    const size_t count = (total + kSlice - 1) / kSlice;
    std::vector<Slice> slices(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to one thread, so the records need no lock.
        for (size_t i; (i = next.fetch_add(1)) < count;)
            deflateSlice(bytes, i * kSlice, std::min(total, (i + 1) * kSlice), i + 1 == count, level, slices[i]);
    };
    RunOnSomeThreads(std::min<size_t>(count, 16), work);

    qsizetype packedSize = 4 + 2 + 4;
    uLong adler = 1;
    for (const Slice& s : slices) {
        if (!s.ok)
            return QByteArray();
        packedSize += s.packed.size();
        // Combining depends on the order and on each slice's length.
        adler = adler32_combine(adler, s.adler, z_off_t(s.length));
    }
    QByteArray out;
    out.reserve(packedSize);
    const quint32 stated = quint32(size);
    out.append(char(stated >> 24)).append(char(stated >> 16)).append(char(stated >> 8)).append(char(stated));
    // zlib header: deflate with a 32 kB window, the level class, and the check bits.
    const int cmf = 0x78;
    int flg = (level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3) << 6;
    // Makes the two header bytes a multiple of 31: level 6 starts at 0x7880, remainder 3, and
    // adding 28 gives 0x789C.
    flg += 31 - (cmf * 256 + flg) % 31;
    out.append(char(cmf)).append(char(flg));
    for (const Slice& s : slices)
        out.append(s.packed);
    out.append(char(adler >> 24)).append(char(adler >> 16)).append(char(adler >> 8)).append(char(adler));
    return out;
}

} // namespace Document
