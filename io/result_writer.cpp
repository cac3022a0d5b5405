#include "io/result_writer.h"

#include "document/buffers.h"
#include "document/image_library.h"
#include "document/image_loader.h"
#include "document/pool_map.h"
#include "document/tiff_iptc.h"
#include "engine/core/mp_engine.h"
#include "engine/core/mp_freeimage.h"
#include "io/safe_save.h"
#include "io/text_shadow.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

struct FormatRow {
    const char* ext;
    EResultFormat format;
    const char* written; // replacement extension of the written file, or null
};
// Longest first so ".tiff" and ".tif32" never fall to ".tif".
const FormatRow kFormats[] = {
    {".tif32", EResultFormat::Tif32, ".tif"}, {".tiff", EResultFormat::Tiff16, nullptr},
    {".tif", EResultFormat::Tif8, nullptr},   {".pn8", EResultFormat::Png8, ".png"},
    {".jpg", EResultFormat::Jpg8, nullptr},   {".png", EResultFormat::Png16, nullptr},
    {".jp2", EResultFormat::Jp2, nullptr},    {".hdr", EResultFormat::Hdr, nullptr},
    {".exr", EResultFormat::Exr, nullptr},    {".pfm", EResultFormat::Pfm, nullptr},
};

// Runs fn(row) for rows [0, height) in 20 chunks, each split over the thread pool,
// and reports 0.5 x row / height after each chunk.
template <class Fn>
void convertRows(int height, const ResultReportFn& report, Fn fn)
{
    const int step = height / 20 + 1;
    const int threads = std::max(1, QThread::idealThreadCount());
    std::vector<int> bands(threads);
    for (int i = 0; i < threads; ++i)
        bands[i] = i;
    for (int r0 = 0; r0 < height; r0 += step) {
        const int r1 = std::min(height, r0 + step);
        const int rows = r1 - r0;
        Document::MapOnPool(bands, [&](int b) {
            const int a = r0 + static_cast<int>(static_cast<int64_t>(b) * rows / threads);
            const int e = r0 + static_cast<int>(static_cast<int64_t>(b + 1) * rows / threads);
            for (int y = a; y < e; ++y)
                fn(y);
        });
        if (report)
            report(QString(), 0.5f * static_cast<float>(r0) / static_cast<float>(height), 0);
    }
}

// The pixels were turned upright when loaded: a copied Orientation tag would make
// other viewers turn the result again. Drops it from the parsed tags and sets it to
// 1 in the raw block that the JPEG writer copies verbatim.
void clearOrientation(FIBITMAP* bitmap)
{
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", nullptr);
    FITAG* raw = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_RAW, bitmap, "ExifRaw", &raw) || !raw)
        return;
    const size_t len = FreeImage_GetTagLength(raw);
    const auto* src = static_cast<const uint8_t*>(FreeImage_GetTagValue(raw));
    if (!src || len < 6 + 8)
        return;
    std::vector<uint8_t> b(src, src + len);
    const size_t base = std::memcmp(b.data(), "Exif\0\0", 6) == 0 ? 6 : 0;
    const bool le = b[base] == 'I';
    auto rd16 = [&](size_t o) -> uint32_t {
        return le ? (b[o] | (b[o + 1] << 8)) : ((b[o] << 8) | b[o + 1]);
    };
    auto rd32 = [&](size_t o) -> uint32_t {
        return le ? (b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (uint32_t(b[o + 3]) << 24))
                  : ((uint32_t(b[o]) << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]);
    };
    const size_t ifd = base + rd32(base + 4);
    if (ifd + 2 > len)
        return;
    const uint32_t count = rd16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + size_t(i) * 12;
        if (e + 12 > len)
            return;
        if (rd16(e) == 0x0112 && rd16(e + 2) == 3) {
            b[e + 8] = le ? 1 : 0;
            b[e + 9] = le ? 0 : 1;
            FreeImage_SetTagValue(raw, b.data());
            return;
        }
    }
}

} // namespace

EResultFormat resultFormatFor(const QString& path, QString* writtenPath)
{
    for (const FormatRow& row : kFormats) {
        const QString ext = QLatin1String(row.ext);
        if (path.endsWith(ext, Qt::CaseInsensitive)) {
            if (writtenPath)
                *writtenPath = row.written ? path.left(path.size() - ext.size()) + QLatin1String(row.written) : path;
            return row.format;
        }
    }
    if (writtenPath)
        *writtenPath = path;
    return EResultFormat::None;
}

int tiffSaveFlags(int comboIndex)
{
    switch (comboIndex) {
    case 0: return TIFF_NONE;
    case 1: return TIFF_PACKBITS;
    case 2: return TIFF_ADOBE_DEFLATE;
    case 3: return TIFF_LZW;
    default: return 0;
    }
}

int pngSaveFlags(int comboIndex, bool interlace)
{
    int flags = 0;
    switch (comboIndex) {
    case 0: flags = PNG_Z_NO_COMPRESSION; break;
    case 1: flags = PNG_Z_BEST_SPEED; break;
    case 2: flags = PNG_Z_DEFAULT_COMPRESSION; break;
    case 3: flags = PNG_Z_BEST_COMPRESSION; break;
    default: break;
    }
    return interlace ? flags | PNG_INTERLACED : flags;
}

int jpegQualityFromSlider(float relative)
{
    float q = relative * 90.0f + 10.0f;
    if (!(q >= 1.0f)) // also NaN
        q = 1.0f;
    if (q > 100.0f)
        q = 100.0f;
    return std::clamp(static_cast<int>(q), 1, 100);
}

int jpegSaveFlags(int iJpegQuality, const SResultFormatOptions& o)
{
    int flags = (iJpegQuality >= 1 && iJpegQuality <= 99) ? iJpegQuality : jpegQualityFromSlider(o.jpgQualityRelative);
    if (o.jpgOptimize)
        flags |= JPEG_OPTIMIZE;
    if (o.jpgProgressive)
        flags |= JPEG_PROGRESSIVE;
    return flags;
}

SCropFrame resultCropFrame(int W, int H, const SCropRect& r, float ratio)
{
    auto tr32 = [](float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f)) : 0; };
    SCropFrame f;
    f.left = std::clamp(tr32(r.x1 * static_cast<float>(W)), 0, std::max(0, W - 1));
    f.right = std::clamp(tr32(r.x2 * static_cast<float>(W)), std::min(1, W), W);
    f.top = std::clamp(tr32(r.y1 * static_cast<float>(H)), 0, std::max(0, H - 1));
    f.bottom = std::clamp(tr32(r.y2 * static_cast<float>(H)), std::min(1, H), H);
    if (ratio > 0.0f) {
        const float w = static_cast<float>(f.right - f.left), h = static_cast<float>(f.bottom - f.top);
        const float cx = static_cast<float>(f.left + f.right) / 2.0f;
        const float cy = static_cast<float>(f.top + f.bottom) / 2.0f;
        std::cout << "Initial Ratio: " << (h != 0.0f ? w / h : 0.0f) << std::endl;
        if (std::fabs(ratio - 1.0f) < 0.001f) {
            if (w > h) {
                f.left = tr32(cx - h / 2.0f);
                f.right = tr32(cx + h / 2.0f);
            } else if (w < h) {
                f.top = tr32(cy - w / 2.0f);
                f.bottom = tr32(cy + w / 2.0f);
            }
        } else if (h > 0.0f) {
            const float current = w / h;
            if (ratio < current) {
                const float half = ratio * h / 2.0f;
                f.left = tr32(cx - half);
                f.right = tr32(cx + half);
            } else if (ratio > current) {
                const float half = (w / 2.0f) / ratio;
                f.top = tr32(cy - half);
                f.bottom = tr32(cy + half);
            }
        }
        if (f.left < 0) {
            f.right -= f.left;
            f.left = 0;
        }
        if (f.right > W) {
            f.left += W - f.right;
            f.right = W;
        }
        if (f.top < 0) {
            f.bottom -= f.top;
            f.top = 0;
        }
        if (f.bottom > H) {
            f.top += H - f.bottom;
            f.bottom = H;
        }
        f.left = std::clamp(f.left, 0, W);
        f.right = std::clamp(f.right, 0, W);
        f.top = std::clamp(f.top, 0, H);
        f.bottom = std::clamp(f.bottom, 0, H);
        const int fh = f.bottom - f.top;
        std::cout << "Final Ratio: " << (fh != 0 ? float(f.right - f.left) / float(fh) : 0.0f) << std::endl;
    }
    return f;
}

void setBitmapDpi(FIBITMAP* bitmap, int dpi)
{
    if (!bitmap)
        return;
    const double perMetre = static_cast<double>(dpi) / static_cast<double>(0.0254f);
    const auto v = static_cast<unsigned>(perMetre);
    FreeImage_SetDotsPerMeterX(bitmap, v);
    FreeImage_SetDotsPerMeterY(bitmap, v);
}

void setMetadataTag(int model, FIBITMAP* bitmap, const char* key, const char* value)
{
    if (!bitmap || !key || !value)
        return;
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return;
    const DWORD len = static_cast<DWORD>(std::strlen(value) + 1);
    FreeImage_SetTagKey(tag, key);
    FreeImage_SetTagLength(tag, len);
    FreeImage_SetTagCount(tag, len);
    FreeImage_SetTagType(tag, FIDT_ASCII);
    FreeImage_SetTagValue(tag, value);
    FreeImage_SetMetadata(static_cast<FREE_IMAGE_MDMODEL>(model), bitmap, key, tag);
    FreeImage_DeleteTag(tag);
}

void writeProgramMetadata(FIBITMAP* bitmap)
{
    const QString name = QCoreApplication::translate("Program", "VERSION_NAME TAVRIN");
    const QString version = QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "TAVRIN VERSION_NORMAL"),
                                                         QCoreApplication::translate("Program", "V3.21.02375"));
    setMetadataTag(FIMD_IPTC, bitmap, "OriginatingProgram", name.toUtf8().constData());
    setMetadataTag(FIMD_IPTC, bitmap, "ProgramVersion", version.toUtf8().constData());
}

namespace {

// FreeImage's encoders do not all look at what their writes return: a disk that
// fills up half-way gives a cut file and a save reported as done. The bytes go
// through a handle that notes every short write, and the file counts as written
// only when all of them and the final flush went through.
// After the first short write the rest are skipped and reported to the encoder as
// done: the save has failed already, and an encoder's own way out of a failed write
// is not clean (the JPEG encoder's drops its row buffer).
struct SCheckedFile {
    FILE* file = nullptr;
    bool failed = false;
};

unsigned DLL_CALLCONV checkedWrite(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto* f = static_cast<SCheckedFile*>(handle);
    if (!f->failed && std::fwrite(buffer, size, count, f->file) != count)
        f->failed = true;
    return count;
}

unsigned DLL_CALLCONV checkedRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    return unsigned(std::fread(buffer, size, count, static_cast<SCheckedFile*>(handle)->file));
}

int DLL_CALLCONV checkedSeek(fi_handle handle, long offset, int origin)
{
    return std::fseek(static_cast<SCheckedFile*>(handle)->file, offset, origin);
}

long DLL_CALLCONV checkedTell(fi_handle handle) { return std::ftell(static_cast<SCheckedFile*>(handle)->file); }

} // namespace

// The library exports a bitmap made around pixels of the caller's, which the header
// of the distribution's package does not declare.
extern "C" FIBITMAP* FreeImage_AllocateHeaderForBits(BYTE* ext_bits, unsigned ext_pitch, FREE_IMAGE_TYPE type,
                                                     int width, int height, int bpp, unsigned red_mask,
                                                     unsigned green_mask, unsigned blue_mask);

namespace {

// The conversion bitmap of the last save, kept for the next one. A fresh bitmap of
// a 24-megapixel result is 72 to 288 MB that the system has to hand out page by
// page and the image library clears first; on the first touch of each page that
// costs more than the encoders themselves. The pixels therefore live in a buffer of
// our own on huge pages, which comes cleared from the system and is faulted in by
// the parallel conversion; and a save of the same size and type reuses them, every
// pixel of which it writes anew.
QMutex g_recycleMutex;
FIBITMAP* g_recycled = nullptr;
QHash<FIBITMAP*, void*> g_ownPixels; // bitmap -> the pixel buffer it was made around

FIBITMAP* allocateBitmap(FREE_IMAGE_TYPE type, int width, int height)
{
    const unsigned bpp = type == FIT_BITMAP ? 24u : type == FIT_RGB16 ? 48u : 96u;
    const unsigned pitch = (unsigned(width) * bpp + 31u) / 32u * 4u;
    void* pixels = Document::AllocateZeroed(size_t(pitch) * size_t(height));
    if (!pixels)
        return nullptr;
    FIBITMAP* b = FreeImage_AllocateHeaderForBits(static_cast<BYTE*>(pixels), pitch, type, width, height, int(bpp),
                                                  FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!b) {
        Document::ReleaseZeroed(pixels);
        return nullptr;
    }
    FreeImage_SetDotsPerMeterX(b, 2835);
    FreeImage_SetDotsPerMeterY(b, 2835);
    QMutexLocker lock(&g_recycleMutex);
    g_ownPixels.insert(b, pixels);
    return b;
}

// Under g_recycleMutex.
void unloadBitmap(FIBITMAP* bitmap)
{
    if (!bitmap)
        return;
    void* pixels = g_ownPixels.take(bitmap);
    FreeImage_Unload(bitmap);
    Document::ReleaseZeroed(pixels);
}

FIBITMAP* takeBitmap(FREE_IMAGE_TYPE type, int width, int height)
{
    {
        QMutexLocker lock(&g_recycleMutex);
        FIBITMAP* b = g_recycled;
        if (b && FreeImage_GetImageType(b) == type && int(FreeImage_GetWidth(b)) == width &&
            int(FreeImage_GetHeight(b)) == height && (type != FIT_BITMAP || FreeImage_GetBPP(b) == 24)) {
            g_recycled = nullptr;
            // Nothing of the last file may reach the next one.
            for (int model = FIMD_COMMENTS; model <= FIMD_EXIF_RAW; ++model)
                FreeImage_SetMetadata(FREE_IMAGE_MDMODEL(model), b, nullptr, nullptr);
            FreeImage_SetDotsPerMeterX(b, 2835);
            FreeImage_SetDotsPerMeterY(b, 2835);
            return b;
        }
    }
    return allocateBitmap(type, width, height);
}

void recycleBitmap(FIBITMAP* bitmap)
{
    QMutexLocker lock(&g_recycleMutex);
    if (g_recycled)
        unloadBitmap(g_recycled);
    g_recycled = bitmap;
}

} // namespace

void releaseResultWriterMemory()
{
    QMutexLocker lock(&g_recycleMutex);
    unloadBitmap(g_recycled);
    g_recycled = nullptr;
}

namespace {

// IPTC data sets (record 2) that the image library treats apart.
constexpr unsigned kIptcRecordVersion = 0x0200;
constexpr unsigned kIptcUrgency = 0x020A;
constexpr unsigned kIptcSupplementalCategories = 0x0214;
constexpr unsigned kIptcKeywords = 0x0219;

// The IPTC block of the bitmap's IPTC tags, in the form the image library's own
// writer gives it.
QByteArray iptcBlockOf(FIBITMAP* bitmap)
{
    const auto record = [](QByteArray& block, unsigned id, const char* data, qsizetype length) {
        // Longer values would need the extended length form, which readers of the
        // program tags do not expect; no text the writer stores comes near it.
        if (length > 0x7FFF)
            return;
        const char head[5] = {0x1C, 0x02, char(id & 0xFF), char(length >> 8), char(length & 0xFF)};
        block.append(head, 5);
        block.append(data, length);
    };
    // The record version first, as 2 (two bytes, most significant first).
    QByteArray block("\x1C\x02\x00\x00\x02\x00\x02", 7);
    FITAG* tag = nullptr;
    FIMETADATA* it = FreeImage_FindFirstMetadata(FIMD_IPTC, bitmap, &tag);
    if (it) {
        do {
            const unsigned id = FreeImage_GetTagID(tag);
            const auto* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
            if (id == kIptcRecordVersion || FreeImage_GetTagType(tag) != FIDT_ASCII || !value)
                continue;
            if (id == kIptcKeywords || id == kIptcSupplementalCategories) {
                // The image library keeps repeated records as one text joined by ';'.
                for (const QByteArray& part : QByteArray(value).split(';'))
                    record(block, id, part.constData(), part.size());
            } else if (id == kIptcUrgency) {
                record(block, id, value, 1);
            } else {
                record(block, id, value, qsizetype(FreeImage_GetTagLength(tag)));
            }
        } while (FreeImage_FindNextMetadata(it, &tag));
        FreeImage_FindCloseMetadata(it);
    }
    // Padding to whole long words, at least one byte of it: the zero after the last
    // record is what stops the image library's reader inside the block.
    block.append(QByteArray(4 - (block.size() & 3), '\0'));
    return block;
}

// The image library's TIFF writer looks every tag of its EXIF table up in the TIFF
// library whenever the picture carries main EXIF tags; the TIFF library knows none
// of the EXIF directory's tags there and prints an error for each on standard error,
// dozens a save, and the writer stores none of the main tags either. They are set
// aside for the save and put back after it.
class CMainExifSetAside {
public:
    explicit CMainExifSetAside(FIBITMAP* bitmap) : m_pBitmap(bitmap)
    {
        FITAG* tag = nullptr;
        FIMETADATA* it = FreeImage_FindFirstMetadata(FIMD_EXIF_MAIN, bitmap, &tag);
        if (!it)
            return;
        do {
            if (const char* key = FreeImage_GetTagKey(tag))
                m_vecTags.emplace_back(QByteArray(key), FreeImage_CloneTag(tag));
        } while (FreeImage_FindNextMetadata(it, &tag));
        FreeImage_FindCloseMetadata(it);
        FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, nullptr, nullptr);
    }
    ~CMainExifSetAside()
    {
        for (auto& [key, tag] : m_vecTags) {
            if (!tag)
                continue;
            FreeImage_SetMetadata(FIMD_EXIF_MAIN, m_pBitmap, key.constData(), tag);
            FreeImage_DeleteTag(tag);
        }
    }
    CMainExifSetAside(const CMainExifSetAside&) = delete;
    CMainExifSetAside& operator=(const CMainExifSetAside&) = delete;

private:
    FIBITMAP* m_pBitmap;
    std::vector<std::pair<QByteArray, FITAG*>> m_vecTags;
};

} // namespace

bool saveBitmapChecked(int fif, FIBITMAP* bitmap, const QString& path, int flags)
{
    std::optional<CMainExifSetAside> mainExif;
    if (fif == FIF_TIFF)
        mainExif.emplace(bitmap);
    SCheckedFile f;
    f.file = std::fopen(QFile::encodeName(path).constData(), "w+b");
    if (!f.file)
        return false;
    FreeImageIO io{checkedRead, checkedWrite, checkedSeek, checkedTell};
    const bool saved = FreeImage_SaveToHandle(FREE_IMAGE_FORMAT(fif), bitmap, &io, &f, flags) != FALSE;
    const bool flushed = std::fflush(f.file) == 0 && !std::ferror(f.file);
    const bool closed = std::fclose(f.file) == 0;
    if (!(saved && !f.failed && flushed && closed))
        return false;
    // The image library's TIFF writer gives the TIFF library the IPTC block's length
    // in long words where it now wants bytes, so only the first quarter of the block
    // reaches the file, and reading that quarter back runs past its end. The block is
    // stored again, whole.
    if (fif == FIF_TIFF && FreeImage_GetMetadataCount(FIMD_IPTC, bitmap) > 0) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !StoreTiffIptcBlock(file, iptcBlockOf(bitmap)))
            return false;
        return file.flush() && file.error() == QFileDevice::NoError;
    }
    return true;
}

bool saveImageBuffer(const SResultWrite& q)
{
    const ResultReportFn& report = q.report;
    auto say = [&](const QString& m, float f, int s) {
        if (report)
            report(m, f, s);
    };
    MP_UI_FreeTempBuffer();
    if (!q.pBuffer || q.iWidth <= 0 || q.iHeight <= 0) {
        say(tr("Dateifehler:") + " " + q.strPath + " " + tr("konnte nicht erstellt werden"), 1.0f, 2);
        return false;
    }

    const uint16_t* picture = q.pBuffer;
    int W = q.iWidth, H = q.iHeight;
    std::unique_ptr<uint16_t[]> cut, copy;

    // ---------------------------------------------------------------- crop and subtitle
    if (!q.pCropData) {
        std::cout << "CropData=NULL" << std::endl;
    } else {
        const SCropData& crop = *q.pCropData;
        const SCropFrame fr = resultCropFrame(W, H, crop.rect, crop.fRatio);
        const int fw = fr.right - fr.left, fh = fr.bottom - fr.top;
        if (fw > 0 && fh > 0) {
            const size_t maskPixels = size_t(fw) * size_t(fh);
            cut.reset(new (std::nothrow) uint16_t[maskPixels * 3]);
            copy.reset(new (std::nothrow) uint16_t[size_t(W) * size_t(H) * 3]);
            if (!cut || !copy) {
                cut.reset();
                copy.reset();
                say(tr("Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar."), 0.0f, 0);
            } else {
                std::memset(cut.get(), 0, maskPixels * 6);
                std::memcpy(copy.get(), picture, size_t(W) * size_t(H) * 6);
                uint16_t* mask = cut.get();
                QElapsedTimer timer;
                timer.start();
                if (!crop.strText.isEmpty()) {
                    int s = 1, a = fw, b = fh;
                    while (a > 32767 || b > 32767 || int64_t(a) * a > 536870911) {
                        a /= 2;
                        b /= 2;
                        s *= 2;
                    }
                    a = std::max(a, 1);
                    b = std::max(b, 1);
                    std::cout << "QImage scaling Faktor: " << s << " - " << a << "," << b << std::endl;
                    QImage text(a, b, QImage::Format_RGB32);
                    if (!text.isNull()) {
                        text.fill(0xFF000000u);
                        {
                            QPainter painter(&text);
                            if (crop.paintSubTitle)
                                crop.paintSubTitle(painter, text);
                            painter.end();
                        }
                        const float fa = static_cast<float>(a) / static_cast<float>(fw);
                        const float fb = static_cast<float>(b) / static_cast<float>(fh);
                        for (int y = 0; y < fh; ++y) {
                            const int iy = s == 1 ? y : std::min(b - 1, static_cast<int>(static_cast<float>(y) * fb));
                            const auto* line = reinterpret_cast<const QRgb*>(text.constScanLine(iy));
                            uint16_t* m = mask + size_t(y) * fw * 3;
                            for (int x = 0; x < fw; ++x) {
                                const int ix = s == 1 ? x : std::min(a - 1, static_cast<int>(static_cast<float>(x) * fa));
                                if ((line[ix] & 0x00FFFFFFu) != 0)
                                    m[x * 3] = m[x * 3 + 1] = m[x * 3 + 2] = 65535;
                            }
                        }
                    }
                    std::cout << "CropData.strText=" << crop.strText.toStdString() << std::endl;
                    std::cout << timer.elapsed() << " ms - Paint subtitle to QImage" << std::endl;
                }
                std::cout << "Crop Dimension: " << W << "," << H << " to " << fw << "," << fh << std::endl;
                if (!crop.strText.isEmpty()) {
                    timer.restart();
                    int minX = fr.right, maxX = fr.left, minY = fr.bottom, maxY = fr.top;
                    for (int y = 0; y < fh; ++y)
                        for (int x = 0; x < fw; ++x)
                            if (mask[(size_t(y) * fw + x) * 3]) {
                                minX = std::min(minX, fr.left + x);
                                maxX = std::max(maxX, fr.left + x);
                                minY = std::min(minY, fr.top + y);
                                maxY = std::max(maxY, fr.top + y);
                            }
                    std::cout << timer.elapsed() << " ms - Find minimum rectangle of Text (" << minX << "," << minY
                              << ") (" << maxX << "," << maxY << ")" << std::endl;
                    // A subtitle that painted nothing leaves no rectangle to shade.
                    if (minX <= maxX && minY <= maxY) {
                        timer.restart();
                        MP_calcTextShadow(copy.get(), mask, W, fw, fh, minX, maxX, minY, maxY, fr.left, fr.right,
                                          fr.top, fr.bottom);
                        std::cout << timer.elapsed() << " ms - Paint Text Shadows" << std::endl;
                        if (crop.bTextBackground) {
                            timer.restart();
                            const float th = static_cast<float>(maxY - minY);
                            int pad = static_cast<int>(std::pow(th / 6.0f, 0.8f)) + 1;
                            pad = std::max(pad, 2);
                            int l = minX - pad, r = maxX + pad, t = minY - pad, bt = maxY + pad;
                            for (int pass = 0; pass < 4; ++pass) {
                                l = std::max(l, fr.left);
                                r = std::min(r, fr.right - 1);
                                t = std::max(t, fr.top);
                                bt = std::min(bt, fr.bottom - 1);
                                for (int y = t; y < bt; ++y) {
                                    uint16_t* p = copy.get() + (size_t(y) * W + l) * 3;
                                    for (int x = l; x < r; ++x, p += 3)
                                        for (int c = 0; c < 3; ++c)
                                            p[c] = static_cast<uint16_t>((uint32_t(p[c]) * 240u) >> 8);
                                }
                                --l;
                                ++r;
                                --t;
                                ++bt;
                            }
                            std::cout << timer.elapsed() << " ms - Paint Text Background" << std::endl;
                        }
                    }
                }
                timer.restart();
                for (int y = 0; y < fh; ++y) {
                    const uint16_t* p = copy.get() + (size_t(fr.top + y) * W + fr.left) * 3;
                    uint16_t* m = mask + size_t(y) * fw * 3;
                    for (int i = 0; i < fw * 3; i += 3) {
                        if (m[i]) {
                            for (int c = 0; c < 3; ++c)
                                m[i + c] = static_cast<uint16_t>((uint32_t(p[i + c]) * 76u + uint32_t(m[i + c]) * 180u) >> 8);
                        } else {
                            m[i] = p[i];
                            m[i + 1] = p[i + 1];
                            m[i + 2] = p[i + 2];
                        }
                    }
                }
                std::cout << timer.elapsed() << " ms - Copy Text to Image" << std::endl;
                copy.reset();
                picture = cut.get();
                W = fw;
                H = fh;
            }
        }
    }

    // ---------------------------------------------------------------- format
    QString written;
    const EResultFormat format = resultFormatFor(q.strPath, &written);
    if (format == EResultFormat::None) {
        // A name without a known extension used to write nothing and say nothing.
        say(tr("Dateifehler:") + " " + q.strPath + " " + tr("konnte nicht erstellt werden"), 1.0f, 2);
        return false;
    }

    // ---------------------------------------------------------------- master metadata
    FIBITMAP* master = nullptr;
    if (!q.strMasterFile.isEmpty()) {
        const QByteArray name = QFile::encodeName(q.strMasterFile);
        const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(ImageFileFormat(name));
        if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif)) {
            // Only the metadata is cloned: where the format can, its pixels are not
            // decoded at all (for a 24-megapixel master that is most of the save).
            int loadFlags = fif == FIF_RAW ? RAW_PREVIEW : 0;
            if (FreeImage_FIFSupportsNoPixels(fif))
                loadFlags |= FIF_LOAD_NOPIXELS;
            master = LoadImageFileChecked(fif, name, loadFlags);
            if (master) {
                std::cout << "Load Master to CloneMetaData: " << name.constData() << std::endl;
                FIICCPROFILE* icc = FreeImage_GetICCProfile(master);
                if (icc && icc->data && icc->size)
                    std::cout << "ICC Profile in " << name.constData() << " -> Size: " << icc->size << std::endl;
            }
        }
    }

    FREE_IMAGE_TYPE type = FIT_BITMAP;
    FREE_IMAGE_FORMAT fif = FIF_TIFF;
    int flags = 0;
    const char* text = "";
    const SResultFormatOptions& o = q.options;
    switch (format) {
    case EResultFormat::Tif8: fif = FIF_TIFF; flags = tiffSaveFlags(o.tifCompressionIndex); text = "wird als 8-Bit .tif gespeichert."; break;
    case EResultFormat::Png8:
        fif = FIF_PNG;
        flags = MP_UI_GetTypBrowserActive() ? PNG_Z_NO_COMPRESSION : pngSaveFlags(o.pngCompressionIndex, o.pngInterlace);
        text = "wird als 8-Bit .png gespeichert.";
        break;
    case EResultFormat::Jpg8: fif = FIF_JPEG; flags = jpegSaveFlags(q.iJpegQuality, o); text = "wird als 8-Bit .jpg gespeichert."; break;
    case EResultFormat::Tiff16: type = FIT_RGB16; fif = FIF_TIFF; flags = tiffSaveFlags(o.tifCompressionIndex); text = "wird als 16-Bit .tiff gespeichert."; break;
    case EResultFormat::Png16: type = FIT_RGB16; fif = FIF_PNG; flags = pngSaveFlags(o.pngCompressionIndex, o.pngInterlace); text = "wird als 16-Bit .png gespeichert."; break;
    case EResultFormat::Jp2: type = FIT_RGB16; fif = FIF_JP2; text = "wird als 16-Bit .jp2 gespeichert."; break;
    case EResultFormat::Hdr: type = FIT_RGBF; fif = FIF_HDR; text = "wird als HDR .hdr gespeichert."; break;
    case EResultFormat::Exr: type = FIT_RGBF; fif = FIF_EXR; flags = EXR_NONE; text = "wird als OpenEXR .exr gespeichert."; break;
    case EResultFormat::Tif32: type = FIT_RGBF; fif = FIF_TIFF; flags = tiffSaveFlags(o.tifCompressionIndex); text = "wird als 32-Bit .tif32 gespeichert."; break;
    case EResultFormat::Pfm: type = FIT_RGBF; fif = FIF_PFM; text = "wird als 32-Bit .pfm gespeichert."; break;
    case EResultFormat::None: break;
    }

    FIBITMAP* bmp = takeBitmap(type, W, H);
    bool ok = false;
    if (!bmp) {
        say(tr("Nicht genug Arbeitsspeicher zum Speichern verfügbar."), 1.0f, 2);
    } else {
        const int w = W, h = H;
        const uint16_t* pic = picture;
        if (type == FIT_BITMAP) {
            convertRows(h, report, [&](int j) {
                BYTE* d = FreeImage_GetScanLine(bmp, j);
                const uint16_t* s = pic + size_t(h - 1 - j) * w * 3;
                for (int x = 0; x < w; ++x, d += 3, s += 3) {
                    d[FI_RGBA_RED] = static_cast<BYTE>(s[0] >> 8);
                    d[FI_RGBA_GREEN] = static_cast<BYTE>(s[1] >> 8);
                    d[FI_RGBA_BLUE] = static_cast<BYTE>(s[2] >> 8);
                }
            });
        } else if (type == FIT_RGB16) {
            convertRows(h, report, [&](int j) {
                std::memcpy(FreeImage_GetScanLine(bmp, j), pic + size_t(h - 1 - j) * w * 3, size_t(w) * 6);
            });
        } else {
            const bool merged = !q.pCropData && q.bSeriesStage && q.seriesMerge && q.seriesMerge(bmp);
            if (!merged)
                MP_UI_ConvertRGB48ToRGBF(w, h, bmp, pic);
            // FreeImage's PFM writer stores the rows bottom-up, the format top-down.
            if (format == EResultFormat::Pfm)
                FreeImage_FlipVertical(bmp);
        }
        say(q.strPath + " " + tr(text), 0.5f, 0);
        if (master) {
            FreeImage_CloneMetadata(bmp, master);
            clearOrientation(bmp);
            setBitmapDpi(bmp, 300);
            writeProgramMetadata(bmp);
        }
        QString error;
        ok = replaceFileSafely(written, [&](const QString& temp) {
            return saveBitmapChecked(fif, bmp, temp, flags);
        }, &error);
        recycleBitmap(bmp);
        if (ok)
            say(tr("Speichern erfolgreich"), 1.0f, 0);
        else
            say(tr("Dateifehler:") + " " + q.strPath + " " + tr("konnte nicht erstellt werden"), 1.0f, 2);
    }
    if (master)
        FreeImage_Unload(master);
    return ok;
}
