#pragma once
// The HDR document: the exposures of the picture being worked on, the master, the
// merge method and the merge result at full and preview size.

#include "document/exposure.h"
#include "document/project_registry.h"

#include <QString>
#include <QVector>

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

private:
    void MatchWeights(bool withLuminanceTerm, const char* timingName);

    bool m_bBatch = false;
};

// The most recently constructed series of the program (batch series excluded).
extern CExposureSeries* g_pExposureSeries;
