#pragma once
// Per-exposure and per-band work of the series on worker threads: one job a thread,
// run by a pool on the caller's stack in waves of at most 32.

#include "document/thread_waves.h"
#include "engine/core/mp_types.h"

#include <QString>
#include <QThread>
#include <QVector>

class CExposure;
struct FIBITMAP;

enum EAlignmentJob : int {
    eJOB_ALIGN_SCROLL = 1,
    eJOB_ALIGN_DETAIL = 2,
    eJOB_ALIGN_MICRO = 3,
    eJOB_CROP = 4,
    eJOB_BUILD_PREVIEW = 5,
    eJOB_BLUR_WEIGHTS = 6,
    eJOB_FUSION_ROWS = 7,
    eJOB_NONE = 8,
    eJOB_DEGHOST_BLUR = 9,
    eJOB_DEGHOST_WEIGHTS = 10,
    eJOB_ADJUST_EXPOSURE = 11,
    eJOB_SMOOTH_BRUSH = 12,
    eJOB_PAINT_BRUSH = 13,
    eJOB_RESIZE_WEIGHTS = 14,
    eJOB_SAVE_SIDE_FILES = 15,
    eJOB_LOAD_SIDE_FILES = 16,
    eJOB_REBUILD_PREVIEW = 17,
    eJOB_ROTATE_LEFT = 18,
    eJOB_ROTATE_RIGHT = 19,
    eJOB_MIRROR = 20,
    eJOB_FLIP = 21,
    eJOB_LUMINANCE_MAP_ROWS = 22,
    eJOB_ALIGN_ROTATE = 23,
    eJOB_ALIGN_ZOOM = 24,
    eJOB_WEIGHT_COMBINE_ROWS = 25,
    eJOB_CROP_AND_PREVIEW = 26,
    eJOB_LOAD_BITMAP = 27,
    eJOB_ALIGN_SCROLL_ROTATE_ZOOM = 28,
    eJOB_WRITE_BUFFER = 29,
    eJOB_READ_BUFFER = 30,
    eJOB_SAVE_JPEG = 31,
};

// Most jobs a pool runs at once.
constexpr int JOB_POOL_MAX_THREADS = 32;

class CAlignmentThread : public QThread {
public:
    CAlignmentThread() = default;
    ~CAlignmentThread() override = default;

    int m_eJob = 0;
    int m_iResult = 0;
    CExposure* m_pExposure = nullptr;
    RGB48* m_pImage1 = nullptr;
    RGB48* m_pImage2 = nullptr;
    RGB48* m_pImage3 = nullptr;
    RGB48* m_pImage4 = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iWidth2 = 0;
    int m_iHeight2 = 0;
    float m_fSearch1 = 0.0f;
    float m_fSearch2 = 0.0f;
    int m_iGrid = 0;
    float m_fThreshold = 0.0f;
    float m_fImprovement = 0.0f;
    float m_fImprovement2 = 1.0f;
    int m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    unsigned char* m_pReferenceBitmap = nullptr;
    int m_iIndex = -1;
    MP_Params* m_pParams = nullptr;
    void* m_pRowJob = nullptr;
    int m_iFirstRow = 0, m_iLastRow = 0;
    int16_t* m_pMap = nullptr;
    int16_t* m_pMap2 = nullptr;
    float m_fMapFactor = 0.5f;
    float m_fLuminance1 = 0.5f, m_fLuminance2 = 0.5f;
    float m_fBrushRadius = 1.0f;
    float m_fBrushX = 0.0f, m_fBrushY = 0.0f;
    QString m_strImageFile;
    QString m_strWeightFile;
    // The first side file a save job could not write and why ("" when not told).
    QString m_strError;
    float m_fBrushStrength = 0.0f;
    int m_iRowExtra = 0;
    void* m_pWork = nullptr;
    int m_iAlignParam1 = 0;
    int m_iAlignParam2 = 0;
    float m_fLoadedLuminance = -1.0f;
    FIBITMAP* m_pLoadedBitmap = nullptr;
    QString m_strFile;
    int m_iBytesPerPixel = 0;
    // Set when run() ends; the waiting thread collects the results through it.
    Document::CThreadResults m_results;

protected:
    void run() override;

private:
    void ResetRectangle();
    void RebuildPreview();
    void SaveSideFiles();
    void LoadSideFiles();
};

class CAlignmentThreadPool {
public:
    // requested is capped at 32 while the parallel-exposures switch is on, else 1.
    explicit CAlignmentThreadPool(int requested);
    // The request for jobs on pictures of w x h with the given bytes a pixel: as many as
    // fit into the available memory (1 without the estimate); logs the count.
    static int JobsForPicture(int width, int height, int bytesPerPixel);
    ~CAlignmentThreadPool();
    CAlignmentThreadPool(const CAlignmentThreadPool&) = delete;
    CAlignmentThreadPool& operator=(const CAlignmentThreadPool&) = delete;

    CAlignmentThread* AddJob(EAlignmentJob code);
    // Runs every job to its end: at most m_iLimit start, all are awaited, then the next wave.
    void Run();

    int m_iLimit = 1;
    QVector<CAlignmentThread*> m_vecThreads;
};
