#pragma once
// The HDR document: the exposures of the picture being worked on, the master, the
// merge method and the merge result at full and preview size.

#include "document/exposure.h"
#include "document/project_registry.h"
#include "document/job_threads.h"

#include <QString>
#include <QVector>

struct SRawModuleParams;

// The inputs of the last calculation (one entry per exposure slot).
struct SCalculationState {
    CExposure* apExposures[BATCH_MAX_EXPOSURES] = {};
    float afAvgLuminance[BATCH_MAX_EXPOSURES] = {};
    float afGlobalWeight[BATCH_MAX_EXPOSURES] = {};
    bool abActive[BATCH_MAX_EXPOSURES] = {};
    bool abMaster[BATCH_MAX_EXPOSURES] = {};
    bool abSynthetic[BATCH_MAX_EXPOSURES] = {};
    float afExposureValue[BATCH_MAX_EXPOSURES] = {};
    QString strOperatorKernel;
    float afParams[10][256] = {};
};

// What one size of a calculation hands to its row-band jobs. The slots are sized for
// the largest series that is calculated (a batch preview series of three).
struct SHDRMergeRecord {
    int iWidth = 0;
    int iHeight = 0;
    int iCount = 0; // filled slots
    RGB48* apImages[BATCH_MAX_EXPOSURES] = {};
    uint16_t* apWeightMaps[BATCH_MAX_EXPOSURES] = {};
    int16_t* apManualWeightMaps[BATCH_MAX_EXPOSURES] = {};
    int aiSynthetic[BATCH_MAX_EXPOSURES] = {};
    float afGlobalWeight[BATCH_MAX_EXPOSURES] = {};
    float afAvgLuminance[BATCH_MAX_EXPOSURES] = {};
    RGB48* pSource = nullptr;
    RGB48* pResult = nullptr;
    float afParams[10][256] = {};
    float fPreviewScaling = 1.0f;
    float fCompression = 0.0f;
};

class CExposureSeries : public IExposure, public IProject {
public:
    // A batch series (built by the batch window's jobs for their previews) stays out of
    // the project registry and leaves g_pExposureSeries alone: a project save must
    // never reach it, and its end must not touch the program's current series.
    explicit CExposureSeries(bool batch = false);
    ~CExposureSeries() override;

    bool IsBatch() const { return m_bBatch; }

    // Exposures.
    bool AddImage(SExp& item);
    void AddBatchExposure(CExposure* exposure);
    void RemoveExposure(CExposure* exposure, bool deleteIt, bool force);
    void SwapExposures(int i, int j);
    void SortByLuminance();
    void UpdateMaster();

    // Weights.
    void CalcGlobalWeights(int preset);
    void CalcGlobalHDRWeightsEqual();
    void CalcGlobalHDRWeightsLuminance();
    void CalcGlobalHDRWeightsCongruence();
    void CalcGlobalHDRWeights();
    void CalcGlobalHDRWeightsMaster();
    void CalcGlobalHDRWeightsBright();
    void CalcGlobalHDRWeightsDark();
    void ClearManualWeightMaps();
    void CreateLuminanceRGBFromMaster();

    // Accessors; the index is clamped to the list.
    RGB48* GetExposureImage(int i) const;
    uint16_t* GetExposureWeightMap(int i) const;
    int16_t* GetExposureManualWeightMap(int i) const;
    QString GetExposureFileName(int i) const;
    QString GetOperatorKernel() const { return m_strOperatorKernel; }
    int GetActiveExposureCount() const;
    int GetExposureCount() const { return int(m_vecExposures.size()); }

    // Drops one holder of the load reserve; the last one frees it.
    void ReleaseLoadReserve();
    // Takes the load reserve for one more holder; false when the memory is not there.
    bool TakeLoadReserve();

    // Loading and preparation.
    void LoadImages(VecSExp& items);
    void PreProcess(CExposure* only);
    void OptimizeLatitude();
    void UpdateSyntheticExposures();
    bool SetSyntheticExposure(CExposure* exposure, float exposureValue, bool append, bool recalculate);
    void RAWAdjust(const SRawModuleParams& params);
    // The RAW development scaling of a loaded bitmap (scale, width, height of -1: the
    // window's settings); returns the bitmap to use.
    FIBITMAP* RescaleBitmapWithMetadata(FIBITMAP* bitmap, float scale, int width, int height);
    // The RAW adjustment chain over one buffer (see raw_adjust.h).
    void CalcRAWAdjustOnBuffer(const SRawModuleParams& params, int width, int height, const RGB48* source,
                               RGB48* destination, int progressStage, float progressBase, float progressSpan,
                               float progressDivisor);

    // Calculation.
    bool CalcHDR(bool force);
    void StoreCalculationState();
    bool IsCalculationStateUnchanged() const;
    bool NeedsRecalculation(bool reset);
    // The result of the current mode.
    RGB48* GetResultImage() const { return CurrentImage(); }

    // Alignment and deghosting.
    void Align(int detailFromPass, bool displacement, bool rotate, bool zoom, bool detail, bool micro, float radius,
               float precision, bool autoCrop, int curveType, bool multiPass, CExposure* only);
    void AutoDeGhost(float strength);

    // Geometry and previews.
    int Resize(int left, int top, int right, int bottom, bool rebuildPreview);
    int Mirror();
    int Flip();
    int RotateLeft();
    int RotateRight();
    void UpdatePreviewSize();
    void RebuildPreviews();

    // Naming and similarity.
    QString GetDefaultOutputName(int maxLength) const;
    QString GetCameraName(bool filterCharacters) const;
    float CalcSimilarity(CExposure* exposure) const;

    // Project groups (written and read by the project file code).
    void SaveProject(QSettings* settings, const QString& dataFolder) override;
    void LoadProject(QSettings* settings, const QString& dataFolder) override;

    QVector<CExposure*> m_vecExposures;
    CExposure* m_pMaster = nullptr;
    QString m_strOperatorKernel;
    float m_afOperatorParams[10][256] = {};
    void* m_pLoadReserve = nullptr;
    unsigned int m_iLoadReserveUsers = 0;
    int m_iDepthMapWidth = 0;
    int m_iDepthMapHeight = 0;
    uint16_t* m_pDepthMap = nullptr;

    SCalculationState m_lastCalculation;

private:
    void MatchWeights(bool withLuminanceTerm, const char* timingName);
    int Transform(EAlignmentJob job, const char* name, bool swapSizes);

    bool m_bBatch = false;
};

// The most recently constructed series of the program (batch series excluded).
extern CExposureSeries* g_pExposureSeries;
