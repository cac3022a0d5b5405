#include "document/image_loader.h"

#include "document/document_log.h"
#include "document/exposure.h"
#include "document/services.h"
#include "document/thread_waves.h"
#include "document/tiff_iptc.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/progress.h"

#include <FreeImage.h>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>

using namespace Document;

namespace {

// Only regular files are opened: a named pipe, a device or a socket would block the
// loader thread in its open (and the GUI thread waiting for it) or never end.
bool IsRegularFileImpl(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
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

// The picture size a file claims, read from its header before any pixel is decoded;
// false when the header cannot be read. The image library reads the header alone for
// most formats; the few it decodes whole are read here.
bool ClaimedSize(FREE_IMAGE_FORMAT fif, const QByteArray& path, qint64* width, qint64* height)
{
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        FIBITMAP* header = LoadChecked(fif, path, FIF_LOAD_NOPIXELS);
        if (!header)
            return false;
        *width = FreeImage_GetWidth(header);
        *height = FreeImage_GetHeight(header);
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
    case FIF_PICT: {
        // The picture frame follows a 512-byte header and the old picture size.
        file.seek(512 + 2);
        const QByteArray rect = file.read(8);
        if (rect.size() < 8)
            return false;
        const auto* r = reinterpret_cast<const unsigned char*>(rect.constData());
        const auto coord = [&](int i) { return qint64(qint16(ReadBE(r + 2 * i, 2))); };
        *width = std::max<qint64>(0, coord(3) - coord(1));
        *height = std::max<qint64>(0, coord(2) - coord(0));
        return true;
    }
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
    if (fif != FIF_TIFF)
        return FreeImage_Load(fif, path.constData(), flags);
    QVector<STiffEntryRef> unsafe;
    QVector<STiffPatch> patches;
    {
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        FindUnsafeTiffIptc(file, &unsafe);
        if (!unsafe.isEmpty() && !TiffEntryRemoval(file, unsafe, &patches))
            return nullptr;
    }
    if (unsafe.isEmpty())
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
    const QByteArray path = QFile::encodeName(m_strFileName);
    if (!IsRegularFileImpl(path))
        return; // the series reports the file as not loadable
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(path.constData());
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
    if (!ClaimedSize(fif, path, &claimedWidth, &claimedHeight))
        return;
    if (ExceedsExposureLimit(claimedWidth, claimedHeight)) {
        Message(1, FileNameFromPath(m_strFileName) + ": " + Tr("IExposure", EXPOSURE_MAX_SIZE_TEXT), 2);
        return;
    }
    double start = Now();
    FIBITMAP* bitmap = nullptr;
    if (fif == FIF_JPEG) {
        bitmap = LoadChecked(fif, path, JPEG_ACCURATE | JPEG_EXIFROTATE);
    } else if (fif == FIF_RAW) {
        // The embedded preview tells the brightness of the shot before the slow full
        // decode; a RAW file without a readable preview keeps luminance -1.
        if (FIBITMAP* preview = LoadChecked(fif, path, RAW_PREVIEW)) {
            const int w = int(FreeImage_GetWidth(preview)), h = int(FreeImage_GetHeight(preview));
            std::unique_ptr<RGB48[]> buffer(new (std::nothrow) RGB48[size_t(w) * size_t(h)]);
            if (buffer && FiBitmapToRGB48(preview, buffer.get(), false))
                m_fLuminance = MP_UI_GetAverageLuminance(float(w), float(h),
                                                         reinterpret_cast<const uint16_t*>(buffer.get()));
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

CImageLoader::~CImageLoader()
{
    DeleteThreads();
    m_vecBitmaps.clear();
    m_vecLuminances.clear();
    m_vecReadable.clear();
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
    for (CLoadThread* t : m_vecThreads)
        t->m_bExifRotation = exifRotation;
    RunInWaves(
        m_vecThreads, m_iMaxThreads,
        [](CLoadThread* t) {
            const QString what = t->m_bLoad ? Tr("CImageLoader", "Lade Bild") : Tr("CImageLoader", "Prüfe Datei");
            Message(1, what + ": " + FileNameFromPath(t->m_strFileName), 0);
        },
        [this](CLoadThread*) { ReportProgress(); });
    for (const CLoadThread* t : m_vecThreads) {
        m_vecBitmaps.append(t->m_pBitmap);
        m_vecLuminances.append(t->m_fLuminance);
        m_vecReadable.append(t->m_bReadable);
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
