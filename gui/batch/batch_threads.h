#pragma once
// The batch window's worker threads: one loader per found file (run in waves), the
// previews pacer, which only hands job indices to the GUI thread, and the run
// itself, which processes every active job and saves its result.

#include "chain/post_processing.h"
#include "document/exposure.h"
#include "document/image_loader.h"
#include "document/thread_waves.h"
#include "gui/batch/batch_processing.h"
#include "io/result_writer.h"

#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

struct FIBITMAP;

class HDRBatchLoadThread : public QThread {
    Q_OBJECT
public:
    explicit HDRBatchLoadThread(const QString& path, QObject* parent = nullptr);
    ~HDRBatchLoadThread() override;

    QString m_strPath;
    FIBITMAP* m_pBitmap = nullptr; // taken over by the window
    float m_fTargetLuminance = -1.0f;
    // Published when run() ends; the window collects before it reads the results.
    Document::CThreadResults m_results;

protected:
    void run() override;
};

// Lists the source folder for a scan away from the GUI thread: a tree of half a
// million files takes seconds to walk, and the window keeps answering meanwhile. A
// newer path or a rescan sets the stop flag; the thread then ends at its next entry
// and its list goes nowhere.
class HDRBatchScanThread : public QThread {
    Q_OBJECT
public:
    HDRBatchScanThread(const QString& folder, bool recursive, int families, const QString& textFilter,
                       QObject* parent = nullptr);

    const QString m_strFolder;
    const bool m_bRecursive;
    const int m_iFamilies;
    const QString m_strTextFilter;
    std::atomic<bool> m_bStop{false};
    // Results, read once the thread has finished.
    int m_iListed = 0;        // files found before the filter
    QStringList m_lstFiles;   // the files that pass the filter, in scan order
    Document::CThreadResults m_results;

protected:
    void run() override;
};

class HDRBatchPreviewsThread : public QThread {
    Q_OBJECT
public:
    explicit HDRBatchPreviewsThread(quint32 count, QObject* parent = nullptr);

    quint32 m_nCount = 0;
    std::atomic<bool> m_bStop{false};

    // Called on the GUI thread when it has handled an index: the next one follows
    // only then, so the GUI thread's own events come between two previews instead
    // of waiting behind a whole pass of them.
    void previewHandled() { m_handled.release(); }

signals:
    void calculatePreview(quint32 index);

private:
    QSemaphore m_handled;

protected:
    void run() override;
};

// Everything a run needs, taken from the window and the options on the GUI thread
// before the run starts; the processing thread reads no widget.
struct SBatchRunJob {
    bool bPresent = false; // an empty slot of the job list
    bool bActive = false;
    QString strTitle;
    VecSExp files;
};

struct SBatchRun {
    QVector<SBatchRunJob> jobs; // by job index
    QString strTarget;
    QString strExtension;
    bool bHDR32 = false;
    Batch::SMergeMethod method;
    CPostProcessing chain; // a copy of the batch preset's chain
    bool bHaveChain = false;
    SResultFormatOptions format;
    float afLuminance[3] = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    bool bApplyLuminance = false;
};

class HDRBatchProcessThread : public QThread {
    Q_OBJECT
public:
    HDRBatchProcessThread(SBatchRun run, std::atomic<bool>* stopRequested, QObject* parent = nullptr);

    // The files written by the run, in the order written; read once the thread has
    // finished.
    QStringList writtenFiles() const
    {
        m_results.collect();
        return m_lstWritten;
    }

signals:
    void removeBatchExposure(quint32 index);

protected:
    void run() override;

private:
    // files: the job's files, each with its picture read ahead (taken over here).
    void processJob(const SBatchRunJob& job, VecSExp files, const QStringList& damaged);
    void startReadAhead(int job);
    // Waits for the job's files read ahead (reads them now when they were not) and
    // hands them out with the names of those the image library found damaged.
    VecSExp takeReadAhead(int job, QStringList* damaged);
    void dropReadAhead();

    SBatchRun m_run;
    bool m_bExifRotation = false;
    int m_iReadAheadJob = -1;
    // A job's files read as the series' own loader reads them, on threads of their
    // own, while the job before it runs: only the decode overlaps, the engine still
    // runs one job at a time. What the image library said about a file it still
    // decoded comes with it (CLoadThread::m_lstLibraryMessages).
    std::vector<std::unique_ptr<CLoadThread>> m_vecReadAhead;
    std::atomic<bool>* m_pStop;
    QStringList m_lstWritten;
    Document::CThreadResults m_results;
};
