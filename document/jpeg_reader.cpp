#include "document/jpeg_reader.h"

#include "document/buffers.h"
#include "document/exposure.h"
#include "document/pool_map.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_estimates.h"
#include "engine/core/mp_picture.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

#include <emmintrin.h>
#include <jpeglib.h>

namespace Document {

SDecodedPicture::~SDecodedPicture()
{
    ReleaseZeroed(pixels);
    ReleaseZeroed(preview);
}

namespace {

std::atomic<int> g_decoded{0};
std::atomic<qint64> g_rows{0};

// libjpeg reports errors by calling error_exit, which must not return: it jumps back
// to the band's decode. Warnings (corrupt data, a premature end) mark the band, so
// that the whole file goes to the image library, which reports them as it does; both
// also raise the decode's shared stop, so that no other band goes on decoding a file
// that is refused anyway (a cut file decodes grey padding for every row it claims).
struct SErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool warned;
    std::atomic<bool>* stop;
};

void Stop(SErrors* errors)
{
    if (errors->stop)
        errors->stop->store(true, std::memory_order_relaxed);
}

void ErrorExit(j_common_ptr c)
{
    SErrors* errors = reinterpret_cast<SErrors*>(c->err);
    Stop(errors);
    std::longjmp(errors->jump, 1);
}

void EmitMessage(j_common_ptr c, int level)
{
    if (level < 0) {
        SErrors* errors = reinterpret_cast<SErrors*>(c->err);
        errors->warned = true;
        Stop(errors);
    }
}

void OutputMessage(j_common_ptr) {}

// The layouts decoded here: what the image library reads as a 24-bit colour picture
// without any conversion of its own, in the samplings cameras write (chroma whole,
// halved across, halved both ways), whose skipped rows the library's smooth
// upsampling handles as it handles them in a whole decode. All components in one
// scan (read after the header): a file whose scans each hold only some of them
// makes the decoder keep the whole file's coefficients, in every band at once.
bool Taken(const jpeg_decompress_struct& c)
{
    if (c.num_components != 3 || c.jpeg_color_space != JCS_YCbCr || c.progressive_mode || c.arith_code ||
        c.data_precision != 8 || c.CCIR601_sampling || c.image_width == 0 || c.image_height == 0 ||
        c.comps_in_scan < c.num_components)
        return false;
    const jpeg_component_info* k = c.comp_info;
    const bool chromaWhole = k[1].h_samp_factor == 1 && k[1].v_samp_factor == 1 && k[2].h_samp_factor == 1 &&
                             k[2].v_samp_factor == 1;
    const int h = k[0].h_samp_factor, v = k[0].v_samp_factor;
    return chromaWhole && ((h == 1 && v == 1) || (h == 2 && v == 1) || (h == 2 && v == 2));
}

// Each 8-bit sample into the high byte of a 16-bit one (v * 256), sixteen at a
// time: interleaving zero bytes below the samples is exactly that. Kept out of the
// decode, whose error jump keeps the compiler from vectorising anything in it.
__attribute__((noinline)) void Widen(const JSAMPLE* in, uint16_t* out, size_t samples)
{
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= samples; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(zero, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(zero, v));
    }
    for (; i < samples; ++i)
        out[i] = static_cast<uint16_t>(in[i] << 8);
}

// The preview's rows as their source rows arrive: row j reads source rows
// [first[j], end[j]) (both rising with j); a band makes the rows whose source rows
// are all its own and marks them done.
struct SPreviewRows {
    RGB48* preview = nullptr;
    int width = 0, height = 0;
    std::vector<int> first, end;
    std::vector<char> done;
    std::atomic<bool> failed{false};
};

struct SBand {
    const uchar* data;
    size_t size;
    int begin, end;
    bool last;
    RGB48* picture;
    int width, height;
    double* sums; // four
    SPreviewRows* preview;
    std::atomic<bool>* stop; // raised by any band's warning or error
};

// Makes the preview rows of the band whose source rows [.., decoded) are in, from
// row *next on.
void MakePreviewRows(const SBand& band, int decoded, int* next)
{
    SPreviewRows& p = *band.preview;
    int j = *next;
    while (j < p.height && p.end[size_t(j)] <= decoded) {
        if (!MP_WholeZoomBoxRows(p.width, p.height, band.width, band.height,
                                 reinterpret_cast<const uint16_t*>(band.picture),
                                 reinterpret_cast<uint16_t*>(p.preview), j, j + 1))
            p.failed.store(true, std::memory_order_relaxed);
        p.done[size_t(j)] = 1;
        ++j;
    }
    *next = j;
}

// The decoder's messages: an error jumps back to the caller's setjmp, a warning is
// noted (a file the library warns about goes to the image library); either raises
// stop when there is one.
void AttachErrors(jpeg_decompress_struct& c, SErrors& errors, std::atomic<bool>* stop = nullptr)
{
    c.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    errors.pub.emit_message = EmitMessage;
    errors.pub.output_message = OutputMessage;
    errors.warned = false;
    errors.stop = stop;
}

// The header of the file: its size and whether it is taken at all.
bool ReadHeader(const uchar* data, size_t size, int* width, int* height)
{
    SErrors errors;
    jpeg_decompress_struct c;
    AttachErrors(c, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, data, static_cast<unsigned long>(size));
    jpeg_read_header(&c, TRUE);
    const bool taken = Taken(c) && !errors.warned;
    *width = int(c.image_width);
    *height = int(c.image_height);
    jpeg_destroy_decompress(&c);
    return taken;
}

// Rows [begin, end) of the picture: the rows above are skipped (their coefficients
// are still read, the transform and colour conversion are not), the band's rows are
// widened to 16 bits and every second one from the first is weighed. The last band
// reads the data to its end, where the library would warn about what it finds. A
// band gives up as soon as the decode's stop is raised, its own warning included.
bool DecodeBand(const SBand& band)
{
    SErrors errors;
    jpeg_decompress_struct c;
    AttachErrors(c, errors, band.stop);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, band.data, static_cast<unsigned long>(band.size));
    jpeg_read_header(&c, TRUE);
    if (!Taken(c) || int(c.image_width) != band.width || int(c.image_height) != band.height) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    // The image library's accurate decode: the exact integer transform and the
    // smooth (triangle-filtered) chroma upsampling, to RGB.
    c.dct_method = JDCT_ISLOW;
    c.do_fancy_upsampling = TRUE;
    c.out_color_space = JCS_RGB;
    const auto stopped = [&band] { return band.stop->load(std::memory_order_relaxed); };
    jpeg_start_decompress(&c);
    if (stopped() ||
        (band.begin > 0 && (int(jpeg_skip_scanlines(&c, JDIMENSION(band.begin))) != band.begin || stopped()))) {
        jpeg_destroy_decompress(&c);
        return false;
    }
    const int rowsAtOnce = std::max(1, c.rec_outbuf_height);
    JSAMPARRAY rows = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                             JDIMENSION(band.width) * 3, JDIMENSION(rowsAtOnce));
    double sums[4] = {};
    const size_t samples = size_t(band.width) * 3;
    // The first preview row whose source rows start in this band.
    int nextPreviewRow = 0;
    if (band.preview)
        nextPreviewRow = int(std::lower_bound(band.preview->first.begin(), band.preview->first.end(), band.begin) -
                             band.preview->first.begin());
    for (int y = band.begin; y < band.end;) {
        const int want = std::min(rowsAtOnce, band.end - y);
        const int got = int(jpeg_read_scanlines(&c, rows, JDIMENSION(want)));
        if (got > 0)
            g_rows.fetch_add(got, std::memory_order_relaxed);
        if (got <= 0 || stopped()) {
            jpeg_destroy_decompress(&c);
            return false;
        }
        for (int k = 0; k < got; ++k, ++y) {
            auto* out = reinterpret_cast<uint16_t*>(band.picture + size_t(y) * size_t(band.width));
            Widen(rows[k], out, samples);
            if ((y - band.begin) % 2 == 0)
                MP_AddLuminanceWeightRow(out, band.width, sums);
        }
        if (band.preview)
            MakePreviewRows(band, y, &nextPreviewRow);
    }
    if (band.last)
        jpeg_finish_decompress(&c);
    else
        jpeg_abort_decompress(&c);
    const bool clean = !errors.warned;
    jpeg_destroy_decompress(&c);
    for (int k = 0; k < 4; ++k)
        band.sums[k] = sums[k];
    return clean;
}

// Where the data of a JPEG file ends: just past its end-of-image marker. Segments
// are passed by their lengths (the end marker of a thumbnail inside one is no end),
// the coded data of a scan byte by byte up to the next marker (0xFF before a
// stuffed zero, a fill byte or a restart marker begins none). The frame header's
// picture is noted on the way.
class CPictureDataEnd {
public:
    enum EState { More, Found, Odd };

    // Follows data[0, have) on from where the last call stopped: Found when the end
    // marker is in, More when the data so far holds no end, Odd when it is no JPEG
    // the decoder would read.
    EState Follow(const uchar* data, size_t have)
    {
        if (m_at == 0) {
            if (have < 2)
                return More;
            if (data[0] != 0xFF || data[1] != 0xD8)
                return Odd;
            m_at = 2;
        }
        for (;;) {
            while (m_at + 1 < have) {
                const auto* ff = static_cast<const uchar*>(std::memchr(data + m_at, 0xFF, have - 1 - m_at));
                if (!ff) {
                    m_at = have - 1;
                    return More;
                }
                m_at = size_t(ff - data);
                const uchar code = data[m_at + 1];
                if (code != 0x00 && code != 0xFF && (code < 0xD0 || code > 0xD7))
                    break;
                ++m_at;
            }
            if (m_at + 1 >= have)
                return More;
            const uchar code = data[m_at + 1];
            if (code == 0xD9) {
                m_end = m_at + 2;
                return Found;
            }
            if (code == 0xD8 || code == 0x01) { // markers without a segment
                m_at += 2;
                continue;
            }
            if (m_at + 4 > have)
                return More;
            const size_t length = (size_t(data[m_at + 2]) << 8) | data[m_at + 3];
            if (length < 2)
                return Odd;
            const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
            if (frame && !m_frameEnd) {
                if (m_at + 2 + length > have)
                    return More;
                if (length < 8)
                    return Odd;
                m_height = (int(data[m_at + 5]) << 8) | data[m_at + 6];
                m_width = (int(data[m_at + 7]) << 8) | data[m_at + 8];
                m_components = data[m_at + 9];
                m_frameEnd = m_at + 2 + length;
            }
            m_at += 2 + length;
        }
    }
    size_t End() const { return m_end; }
    // Where the frame header ends; 0 before it is read.
    size_t FrameEnd() const { return m_frameEnd; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Components() const { return m_components; }

private:
    size_t m_at = 0;
    size_t m_end = 0;
    size_t m_frameEnd = 0;
    int m_width = 0, m_height = 0, m_components = 0;
};

// The segments before the frame header are held within this much.
constexpr qint64 kHeaderBytes = qint64(64) << 20;
// The tables and segments between the frame header and the scan, and after it.
constexpr qint64 kTableBytes = qint64(1) << 20;
// The coded bytes held per sample the frame claims. The most a sample can take (27
// bits a coefficient, twice that when every byte is a stuffed 0xFF: 8 bytes) would
// let a frame that claims 10,000 x 10,000 pixels over a file's endless tail hold
// 2.4 GB; real pictures need far less: photographs at quality 100 with whole chroma
// take at most 0.52 bytes a sample, strongly grained ones 0.94. Data past this is
// left to the image library, which reads as it goes (pure noise, at 1.4 bytes a
// sample, is no photograph).
constexpr qint64 kBytesPerSample = 1;
constexpr qint64 kReadStep = qint64(1) << 20;

// The file up to its end-of-image marker, in a buffer of its own, read in steps.
// The decoder never reads the file itself: a mapping of it would fault (and end the
// program) where another program shortened the file during the decode. What is held
// is bounded by what real pictures need (the segments before the frame header, then
// its tables and its coded samples); a file whose data runs on past that bound
// without its end marker is left to the image library, which reads as it goes, and
// a file that ends without one (a cut file) is held whole for the decoder to warn
// about. A file whose size changes while it is read, or that gives less than its
// size, is refused; so is a frame above the exposure limit, before the rest is read.
std::unique_ptr<uchar[]> ReadPictureData(const QByteArray& path, size_t* size)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() <= 0)
        return nullptr;
    const qint64 bytes = file.size();
    qint64 limit = std::min(bytes, kHeaderBytes);
    qint64 capacity = std::min(limit, kReadStep);
    std::unique_ptr<uchar[]> data(new (std::nothrow) uchar[size_t(capacity)]);
    if (!data)
        return nullptr;
    qint64 have = 0;
    bool bounded = false;
    CPictureDataEnd end;
    CPictureDataEnd::EState state = CPictureDataEnd::More;
    while (state == CPictureDataEnd::More && have < limit) {
        if (have == capacity) {
            // Once the frame is known, the buffer takes the whole bound at once: its
            // pages cost nothing until the data arrives in them.
            const qint64 grown = bounded ? limit : std::min(limit, capacity * 2);
            std::unique_ptr<uchar[]> larger(new (std::nothrow) uchar[size_t(grown)]);
            if (!larger)
                return nullptr;
            std::memcpy(larger.get(), data.get(), size_t(have));
            data = std::move(larger);
            capacity = grown;
        }
        const qint64 step = std::min(kReadStep, std::min(capacity, limit) - have);
        if (file.read(reinterpret_cast<char*>(data.get() + have), step) != step)
            return nullptr;
        have += step;
        state = end.Follow(data.get(), size_t(have));
        if (!bounded && end.FrameEnd()) {
            if (ExceedsExposureLimit(end.Width(), end.Height()))
                return nullptr;
            bounded = true;
            const qint64 samples = qint64(end.Width()) * end.Height() * end.Components();
            limit = std::clamp(qint64(end.FrameEnd()) + kTableBytes + kBytesPerSample * samples, have, bytes);
        }
    }
    if (state == CPictureDataEnd::Odd || file.size() != bytes)
        return nullptr;
    if (state == CPictureDataEnd::Found)
        *size = end.End();
    else if (have == bytes)
        *size = size_t(have);
    else
        return nullptr;
    return data;
}

} // namespace

std::unique_ptr<SDecodedPicture> DecodeSequentialJpeg(const QByteArray& path, int bands, float previewMegapixels)
{
    bands = std::clamp(bands, 1, MP_REDUCTION_SLOTS);
    size_t size = 0;
    const std::unique_ptr<uchar[]> file = ReadPictureData(path, &size);
    if (!file)
        return nullptr;
    const uchar* data = file.get();
    int width = 0, height = 0;
    // The caller checked the size the file claimed when it looked; the file may
    // have been replaced since, and the picture's memory follows this header.
    if (!ReadHeader(data, size, &width, &height) || ExceedsExposureLimit(width, height))
        return nullptr;
    auto picture = std::make_unique<SDecodedPicture>();
    picture->pixels = static_cast<RGB48*>(AllocateForOverwrite(size_t(width) * size_t(height) * sizeof(RGB48)));
    if (!picture->pixels)
        return nullptr;
    picture->width = width;
    picture->height = height;
    picture->weightBands = bands;
    SPreviewRows previewRows;
    if (previewMegapixels > 0.0f) {
        float fw = 0.0f, fh = 0.0f, factor = 1.0f;
        MP_PreviewSizeOf(float(width), float(height), previewMegapixels, &fw, &fh, &factor);
        const int pw = int(fw), ph = int(fh);
        if (MP_WholeZoomIsBox(pw, ph, width, height))
            previewRows.preview = static_cast<RGB48*>(AllocateZeroed(size_t(pw) * size_t(ph) * sizeof(RGB48)));
        if (previewRows.preview) {
            previewRows.width = pw;
            previewRows.height = ph;
            previewRows.first.resize(size_t(ph));
            previewRows.end.resize(size_t(ph));
            previewRows.done.assign(size_t(ph), 0);
            for (int j = 0; j < ph; ++j)
                MP_WholeZoomBoxSourceRows(pw, ph, width, height, j, &previewRows.first[size_t(j)],
                                          &previewRows.end[size_t(j)]);
        }
    }
    SPreviewRows* rows = previewRows.preview ? &previewRows : nullptr;
    std::atomic<bool> stop{false};
    std::vector<SBand> list;
    int begin = 0;
    for (int j = 1; j <= bands; ++j) {
        const int end = MP_BandEnd(j, bands, height);
        // An empty band adds nothing, as an empty band of the weighing conversion.
        if (end > begin)
            list.push_back(SBand{data, size, begin, end, end == height, picture->pixels, width, height,
                                 picture->weightSums[j - 1], rows, &stop});
        begin = end;
    }
    // A band that fails raises the stop for the others (an error or a warning does
    // from inside the decoder; a short read or a picture of another size here).
    const auto decode = [&stop](const SBand& band) {
        if (!stop.load(std::memory_order_relaxed) && !DecodeBand(band))
            stop.store(true, std::memory_order_relaxed);
    };
    if (list.size() == 1)
        decode(list.front());
    else
        MapOnPool(list, decode);
    if (stop.load()) {
        ReleaseZeroed(previewRows.preview);
        return nullptr;
    }
    if (rows) {
        // The rows whose source rows straddle two bands.
        for (int j = 0; j < rows->height; ++j)
            if (!rows->done[size_t(j)] &&
                !MP_WholeZoomBoxRows(rows->width, rows->height, width, height,
                                     reinterpret_cast<const uint16_t*>(picture->pixels),
                                     reinterpret_cast<uint16_t*>(rows->preview), j, j + 1))
                rows->failed.store(true);
        if (rows->failed.load()) {
            ReleaseZeroed(rows->preview);
        } else {
            picture->preview = rows->preview;
            picture->previewWidth = rows->width;
            picture->previewHeight = rows->height;
        }
    }
    g_decoded.fetch_add(1);
    return picture;
}

int DecodedJpegCount() { return g_decoded.load(); }

qint64 DecodedJpegRows() { return g_rows.load(); }

} // namespace Document
