#pragma once
// The batch window's worker threads: one loader per found file (run in waves), the
// previews pacer, which only hands job indices to the GUI thread, and the run
// itself, which processes every active job and saves its result.

#include "chain/post_processing.h"
#include "document/exposure.h"
#include "gui/batch/batch_processing.h"
#include "io/result_writer.h"

#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

struct FIBITMAP;

class HDRBatchLoadThread : public QThread {
    Q_OBJECT
public:
    explicit HDRBatchLoadThread(const QString& path, QObject* parent = nullptr);
    ~HDRBatchLoadThread() override;

    QString m_strPath;
    FIBITMAP* m_pBitmap = nullptr; // taken over by the window
    float m_fTargetLuminance = -1.0f;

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

    // The files written by the run, in the order written.
    QStringList writtenFiles() const { return m_lstWritten; }

signals:
    void removeBatchExposure(quint32 index);

protected:
    void run() override;

private:
    void processJob(const SBatchRunJob& job);

    SBatchRun m_run;
    std::atomic<bool>* m_pStop;
    QStringList m_lstWritten;
};
