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

using namespace Document;

CLoadThread::CLoadThread(const QString& fileName, bool load)
    : m_strFileName(fileName), m_bLoad(load)
{
}

void CLoadThread::run()
{
    const QByteArray path = QFile::encodeName(m_strFileName);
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
