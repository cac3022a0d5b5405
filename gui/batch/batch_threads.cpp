/*
 * Carries the batch's slow work away from the GUI thread: decoding list pictures, listing the
 * folder, pacing the previews and processing the jobs. The loader, scan and process threads leave
 * results in members, published when run() ends and to be collected before they are read. The
 * process thread goes through the jobs from the last to the first: it takes one job's decoded
 * files, starts decoding the next job's, then processes and saves the current one. Bitmaps travel
 * as raw pointers with one owner at a time, so each hand-over clears the pointer left behind or
 * ends its use.
 */
#include "gui/batch/batch_threads.h"

#include "document/exposure_series.h"
#include "document/image_library.h"
#include "document/services.h"
#include "engine/core/mp_engine.h"
#include "gui/batch/batch_resize.h"
#include "gui/batch/batch_rules.h"
#include "document/image_loader.h"
#include "gui/kit/progress.h"
#include "io/image_loading.h"

#include <FreeImage.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// ---------------------------------------------------------------- loader

HDRBatchLoadThread::HDRBatchLoadThread(const QString& path, QObject* parent) : QThread(parent), m_strPath(path) {}

HDRBatchLoadThread::~HDRBatchLoadThread() = default;

// Any early return leaves m_pBitmap null, which is how a file that gave no picture shows.
void HDRBatchLoadThread::run()
{
    // Declared first so that it is destroyed last: the results are published on every way out,
    // after all other work in run().
    const Document::CThreadResults::Publisher publish(m_results);
    const QByteArray name = QFile::encodeName(m_strPath);
    // Only regular files: a named pipe among the pictures would block this loader,
    // and the window that waits for it, for good.
    if (!IsRegularImageFile(name))
        return;
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(ImageFileFormat(name));
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return;
    // RAW files give their embedded preview, JPEG files decode fast.
    const int flags = (fif == FIF_RAW || fif == FIF_JPEG) ? 1 : 0;
    FIBITMAP* bitmap = LoadImageFileChecked(fif, name, flags);
    if (!bitmap)
        return;
    bitmap = applyExifOrientation(bitmap, true);
    if (!bitmap)
        return;
    int w = 0, h = 0;
    // Measured after the orientation step, so w and h fit the picture as it will be shown.
    if (Batch::ListSize(int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)), &w, &h)) {
        std::printf("%d - %d\n", w, h);
        std::fflush(stdout);
        // When the reduction fails, the full-size bitmap is kept and still delivered.
        if (FIBITMAP* scaled = Batch::RescaleBilinear(bitmap, w, h)) {
            // The scaled bitmap may be a fresh allocation without metadata, so it is copied before
            // the source is unloaded.
            FreeImage_CloneMetadata(scaled, bitmap);
            FreeImage_Unload(bitmap);
            bitmap = scaled;
        }
    }
    m_pBitmap = bitmap;
}

// ---------------------------------------------------------------- folder listing

HDRBatchScanThread::HDRBatchScanThread(const QString& folder, bool recursive, int families, const QString& textFilter,
                                       QObject* parent)
    : QThread(parent), m_strFolder(folder), m_bRecursive(recursive), m_iFamilies(families),
      m_strTextFilter(textFilter)
{
}

void HDRBatchScanThread::run()
{
    const Document::CThreadResults::Publisher publish(m_results);
    const QStringList all = Batch::ListFolder(m_strFolder, m_bRecursive, &m_bStop);
    // After a stop the results keep their defaults, 0 files and an empty list, even if the flag
    // came just after the walk ended.
    if (m_bStop)
        return;
    // Counted before the filter, so an empty folder can be told from one whose files were all
    // filtered out.
    m_iListed = int(all.size());
    m_lstFiles = Batch::FilterFiles(all, m_iFamilies, m_strTextFilter);
}

// ---------------------------------------------------------------- previews pacer

HDRBatchPreviewsThread::HDRBatchPreviewsThread(quint32 count, QObject* parent) : QThread(parent), m_nCount(count) {}

void HDRBatchPreviewsThread::run()
{
    for (quint32 i = 0; i < m_nCount && !m_bStop; ++i) {
        // The receiver has to answer each index with previewHandled(). Until then the loop below
        // wakes every 10 ms to look at m_bStop, and the thread does not end before the last index
        // is answered or a stop is set.
        emit calculatePreview(i);
        // A stop never waits for the GUI thread, which may be the one stopping.
        while (!m_bStop && !m_handled.tryAcquire(1, 10)) {
        }
    }
}

// ---------------------------------------------------------------- the run

namespace {
// The literals are marked with QT_TRANSLATE_NOOP at the call, because the translation tools cannot
// extract a text passed in a variable. The context there and here must be the same or the lookup
// misses.
QString trWindow(const char* text) { return QCoreApplication::translate("HDRBatchWindow", text); }
} // namespace

// The stop flag is borrowed and must outlive the thread; null means the run cannot be stopped.
HDRBatchProcessThread::HDRBatchProcessThread(SBatchRun run, std::atomic<bool>* stopRequested, QObject* parent)
    : QThread(parent), m_run(std::move(run)), m_pStop(stopRequested)
{
}

void HDRBatchProcessThread::startReadAhead(int job)
{
    // The vector holds one job's threads at a time, so whatever an earlier call left is waited for
    // and freed first.
    dropReadAhead();
    // nextActive() gives -1 when no job is left, and nothing is started then.
    if (job < 0 || job >= m_run.jobs.size())
        return;
    m_iReadAheadJob = job;
    // One thread per file, in file order: takeReadAhead() pairs thread k with file k.
    for (const SExp& file : m_run.jobs[job].files) {
        auto thread = std::make_unique<CLoadThread>(file.strPath, true);
        thread->m_bExifRotation = m_bExifRotation;
        // Leaves the luminance to takeReadAhead(), which measures it file by file after the
        // decode.
        thread->m_bDeferLuminance = true;
        thread->start();
        m_vecReadAhead.push_back(std::move(thread));
    }
}

VecSExp HDRBatchProcessThread::takeReadAhead(int job, QStringList* damaged)
{
    // True for the first active job, which nothing has read ahead; its files are then decoded
    // while this call waits.
    if (m_iReadAheadJob != job)
        startReadAhead(job);
    VecSExp files = m_run.jobs[job].files;
    for (int k = 0; k < files.size() && k < int(m_vecReadAhead.size()); ++k) {
        CLoadThread* thread = m_vecReadAhead[size_t(k)].get();
        // The order matters: the thread has to end before its results are collected, and the
        // luminance is measured from the collected picture before both are copied out.
        thread->wait();
        thread->m_results.collect();
        thread->MeasureDeferredLuminance();
        files[k].pBitmap = thread->m_pBitmap;
        files[k].fLuminance = thread->m_fLuminance;
        // The picture now belongs to files; a pointer left here would give it two owners.
        thread->m_pBitmap = nullptr;
        // Only a file that still gave a picture counts as damaged. One that gave none goes on with
        // a null pBitmap and is not named here.
        if (files[k].pBitmap && !thread->m_lstLibraryMessages.isEmpty()) {
            std::printf("Batch: %s is damaged or incomplete: %s\n", thread->m_strFileName.toLocal8Bit().constData(),
                        thread->m_lstLibraryMessages.join(QStringLiteral("; ")).toLocal8Bit().constData());
            *damaged << QFileInfo(files[k].strPath).fileName();
        }
    }
    m_vecReadAhead.clear();
    m_iReadAheadJob = -1;
    return files;
}

void HDRBatchProcessThread::dropReadAhead()
{
    for (auto& thread : m_vecReadAhead) {
        // A QThread must not be destroyed while it runs, and its bitmap is final only once it has
        // ended.
        thread->wait();
        if (thread->m_pBitmap)
            FreeImage_Unload(thread->m_pBitmap);
        thread->m_pBitmap = nullptr;
    }
    m_vecReadAhead.clear();
    m_iReadAheadJob = -1;
}

// Owns the pictures in files from here on: each way out either unloads them or has passed them to
// the series functions.
void HDRBatchProcessThread::processJob(const SBatchRunJob& job, VecSExp files, const QStringList& damaged)
{
    const QString& target = m_run.strTarget;
    const QString& extension = m_run.strExtension;
    if (!damaged.isEmpty()) {
        // The picture decodes, but only partly (a cut-off JPEG comes out grey below
        // the cut): its result would look like a success and is not written.
        for (const SExp& file : files)
            if (file.pBitmap)
                FreeImage_Unload(file.pBitmap);
        for (const QString& name : damaged)
            HDRProgressThread::message(
                11,
                name + QStringLiteral(": ") +
                    trWindow(QT_TRANSLATE_NOOP("HDRBatchWindow",
                                               "Die Bilddatei ist beschädigt oder unvollständig, es wird kein Ergebnis gespeichert.")),
                2);
        return;
    }
    if (m_run.bHDR32) {
        const QString path = target + QLatin1Char('/') + job.strTitle + extension;
        int w = 0, h = 0;
        FIBITMAP* bitmap = Batch::LoadSeries32(files, m_run.method, job.strTitle, &w, &h);
        if (!bitmap) {
            // A load that failed has said so; only a missing picture is a memory shortage.
            if (w > 0 && h > 0)
                HDRProgressThread::message(11, trWindow(QT_TRANSLATE_NOOP("HDRBatchWindow", "Zu wenig Arbeitsspeicher")),
                                           2);
            return;
        }
        HDRProgressThread::message(11,
                                   trWindow(QT_TRANSLATE_NOOP("HDRBatchWindow", "Speichere")) + QLatin1Char(' ') +
                                       job.strTitle + extension,
                                   0);
        QString error;
        if (Batch::SaveImage32(path, bitmap, &error))
            m_lstWritten << path;
        else
            HDRProgressThread::message(11,
                                       trWindow(QT_TRANSLATE_NOOP("HDRBatchWindow", "Datei konnte nicht gespeichert werden:")) +
                                           QLatin1Char(' ') + path,
                                       2);
        FreeImage_Unload(bitmap);
        return;
    }
    // Without a chain there is nothing to run, so the pictures are released and no result is
    // written.
    if (!m_run.bHaveChain) {
        for (const SExp& file : files)
            if (file.pBitmap)
                FreeImage_Unload(file.pBitmap);
        return;
    }
    std::unique_ptr<CExposureSeries> series = Batch::ProcessSeries(files, m_run.method, m_run.chain, job.strTitle);
    if (!series)
        return;
    // Looked up only after the processing, so files written meanwhile, such as an earlier job's
    // result with the same title, are seen.
    const QString name = Batch::FreeResultName(target, job.strTitle, extension);
    const QString path = target + QLatin1Char('/') + name;
    HDRProgressThread::message(11, trWindow(QT_TRANSLATE_NOOP("HDRBatchWindow", "Speichere")) + QLatin1Char(' ') + name,
                               0);
    SResultWrite request;
    request.strPath = path;
    // The result comes from static accessors of CPostProcessing, not from the series, so it is
    // written here before another job is processed.
    request.pBuffer = reinterpret_cast<const uint16_t*>(CPostProcessing::GetResultBuffer());
    const QSize size = CPostProcessing::GetResultSize();
    request.iWidth = size.width();
    request.iHeight = size.height();
    request.iJpegQuality = 100;
    request.strMasterFile = series->m_pMaster ? series->m_pMaster->GetFilePath() : QString();
    request.options = m_run.format;
    // Passes on only messages of severity 2 and above; the start of saving was already announced
    // above.
    request.report = [](const QString& message, float, int severity) {
        if (severity >= 2 && !message.isEmpty())
            HDRProgressThread::message(11, message, severity);
    };
    if (saveImageBuffer(request))
        m_lstWritten << path;
}

void HDRBatchProcessThread::run()
{
    const Document::CThreadResults::Publisher publish(m_results);
    const int n = int(m_run.jobs.size());
    // Counts the jobs that will really be processed; the progress text and the estimate rest on
    // it, not on the number of slots.
    int active = 0;
    for (const SBatchRunJob& job : m_run.jobs)
        active += job.bPresent && job.bActive ? 1 : 0;
    int done = 0;
    double total = 0.0;
    MP_UI_SetAnimCount(0.0f);
    m_bExifRotation = Document::ExifRotationOn();
#ifdef __GLIBC__
    // The list's preview pictures were released when the run started; their pages go
    // back before the first job's full-size buffers come, so the list adds nothing to
    // the run's peak.
    malloc_trim(0);
#endif
    // Searches downwards like the main loop: with jobs 1 and 3 active, nextActive(3) gives 1 and
    // nextActive(1) gives -1.
    auto nextActive = [this](int below) {
        for (int k = below - 1; k >= 0; --k)
            if (m_run.jobs[k].bPresent && m_run.jobs[k].bActive)
                return k;
        return -1;
    };
    // Going down keeps the lower indices valid for a receiver that takes job i out of its list.
    for (int i = n - 1; i >= 0; --i) {
        // Looked at between jobs only, so a job already begun is finished and saved.
        if (m_pStop && m_pStop->load())
            break;
        const SBatchRunJob& job = m_run.jobs[i];
        if (!job.bPresent)
            continue;
        if (job.bActive) {
            if (m_run.bApplyLuminance)
                MP_UI_SetLuminanceWeights(m_run.afLuminance[0], m_run.afLuminance[1], m_run.afLuminance[2]);
            MP_UI_StepRandom();
            MP_UI_SetAnimCount(MP_UI_GetAnimCount() + 1.0f);
            const double start = MP_GetTicks();
            QStringList damaged;
            // Has to come before startReadAhead(), which would drop this job's pictures.
            VecSExp files = takeReadAhead(i, &damaged);
            // The next job's files decode while this one runs.
            startReadAhead(nextActive(i));
            processJob(job, std::move(files), damaged);
#ifdef __GLIBC__
            // The job's full-size buffers are gone; the allocator gives them back.
            malloc_trim(0);
#endif
            ++done;
            total += MP_GetElapsedMs(start);
            // Mean time per finished job times the jobs left: 2 of 5 done in 60000 ms gives 60000
            // * 3 / 2 = 90000 ms. done is at least 1 here, so the division holds.
            const double eta = total * double(active - done) / double(done);
            HDRProgressThread::message(11, Batch::ProgressText(done, active, eta), 1);
        }
        // Sent for inactive jobs as well, which leave the list unprocessed; empty slots send
        // nothing.
        emit removeBatchExposure(quint32(i));
        // With 4 slots the steps are 0.25, 0.5, 0.75 and 1, as i falls from 3 to 0.
        HDRProgressThread::setProgress(11, 1.0f - float(i) / float(n));
    }
    // After a stop the next job's files may still be decoding; they are waited for and their
    // pictures freed.
    dropReadAhead();
}
