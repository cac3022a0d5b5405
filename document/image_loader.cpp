#include "document/image_loader.h"

#include "document/document_log.h"
#include "document/exposure.h"
#include "document/services.h"
#include "document/thread_waves.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/progress.h"

#include <FreeImage.h>
#include <QFile>

#include <cstdio>
#include <memory>
#include <new>

#include <sys/stat.h>

using namespace Document;

namespace {

// Only regular files are opened: a named pipe, a device or a socket would block the
// loader thread in its open (and the GUI thread waiting for it) or never end.
bool IsRegularFile(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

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

// The picture size a file claims, read from its header before any pixel is decoded;
// false when the header cannot be read. The image library reads the header alone for
// most formats; the few it decodes whole are read here.
bool ClaimedSize(FREE_IMAGE_FORMAT fif, const QByteArray& path, qint64* width, qint64* height)
{
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        FIBITMAP* header = FreeImage_Load(fif, path.constData(), FIF_LOAD_NOPIXELS);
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
    default: // formats of fixed or small size (Koala, WBMP, XBM, IFF, MNG, JPEG 2000, PICT)
        *width = 0;
        *height = 0;
        return true;
    }
}

} // namespace

CLoadThread::CLoadThread(const QString& fileName, bool load)
    : m_strFileName(fileName), m_bLoad(load)
{
}

void CLoadThread::run()
{
    const QByteArray path = QFile::encodeName(m_strFileName);
    if (!IsRegularFile(path))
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
        bitmap = FreeImage_Load(fif, path.constData(), JPEG_ACCURATE | JPEG_EXIFROTATE);
    } else if (fif == FIF_RAW) {
        // The embedded preview tells the brightness of the shot before the slow full
        // decode; a RAW file without a readable preview keeps luminance -1.
        if (FIBITMAP* preview = FreeImage_Load(fif, path.constData(), RAW_PREVIEW)) {
            const int w = int(FreeImage_GetWidth(preview)), h = int(FreeImage_GetHeight(preview));
            std::unique_ptr<RGB48[]> buffer(new (std::nothrow) RGB48[size_t(w) * size_t(h)]);
            if (buffer && FiBitmapToRGB48(preview, buffer.get(), false))
                m_fLuminance = MP_UI_GetAverageLuminance(float(w), float(h),
                                                         reinterpret_cast<const uint16_t*>(buffer.get()));
            FreeImage_Unload(preview);
        }
        start = Now();
        bitmap = FreeImage_Load(fif, path.constData(), 0);
    } else {
        bitmap = FreeImage_Load(fif, path.constData(), 0);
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
