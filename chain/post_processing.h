#pragma once
// One operator chain: the ordered entries with the preset's identity, the settings
// the docks hand to every chain and the change flags; its processing over the
// series result; its preset file. The two result buffers that every run fills
// belong to the class (module level): the main one (preview, saving, export) and
// the preview one (preset tiles, quick previews).

#include "chain/pp_entries.h"
#include "engine/core/mp_types.h"

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class CExposureSeries;

// How the last Load of a chain went.
enum class EPresetRead {
    Loaded,         // every entry read
    MissingEffects, // entries naming an unknown kernel were dropped, the rest read
    Refused,        // the file was not read at all; chain and header unchanged
};

class CPostProcessing {
public:
    CPostProcessing();
    virtual ~CPostProcessing();
    CPostProcessing(const CPostProcessing&) = default;
    CPostProcessing& operator=(const CPostProcessing&) = default;

    // ---------------------------------------------------------------- identity and settings
    void SetDisplayName(const QString& name) { m_strDisplayName = name; }
    void SetCategory(const QString& category) { m_strCategory = category; }
    void SetFilePath(const QString& path) { m_strFilePath = path; }
    void SetGreyScaleColor(float v) { m_fGreyScaleColor = v; }
    void SetGreyScaleSaturation(float v) { m_fGreyScaleSaturation = v; }
    void SetFilmType(int id) { m_iFilmType = id; }
    void SetExposureSeries(CExposureSeries* series) { m_pExposureSeries = series; }
    void SetStructureDetection(int type, float smoothing, float strength1, float strength2, float strength3,
                               float strength4, bool show, int colour1, int colour2, int colour3, int colour4);

    QString GetFilePath() const { return m_strFilePath; }
    void StampTimeNow() { m_uiTimeStamp = GetTimeStamp(); }
    QString GetSearchTag() const { return m_strSearchTagText; }
    static uint32_t GetTimeStamp();
    QString GetDisplayName() const;
    QString GetCategoryAndName() const;

    // ---------------------------------------------------------------- queries over the chain
    int GetLayerState(int i) const;
    static bool OperatorHasEffect(const SPPOperator& entry);
    bool PreviousStepOnCPU(int i) const;
    bool NextStepOnCPU(int i) const;

    // ---------------------------------------------------------------- result buffers
    // Fits the box into the source and resamples the whole source into the main
    // (preview false) or preview result buffer; the buffer is reused while its size
    // stays. False (buffer left null, message given) when the memory cannot be had.
    static bool InitBuffer(const RGB48* source, const QSize& sourceSize, const QSize& box, bool preview);
    static RGB48* GetResultBuffer();
    static QSize GetResultSize();
    static RGB48* GetPreviewResultBuffer();
    static QSize GetPreviewResultSize();
    static QPixmap GetResultPixmap(bool measureFrame, bool preview);
    static QPixmap GetResultHistogramPixmap(int displayWidth, int displayHeight, bool luminance, bool red,
                                            bool green, bool blue, bool cumulative);
    static void FreeResultBuffers();

    // ---------------------------------------------------------------- processing
    // Turns the picture of the chosen result buffer into the finished picture.
    void Process(int fullWidth, int fullHeight, bool preview);
    static void DrawAbortOverlay(RGB48* picture, int w, int h);

    void OptimizeDeNoise(int fullWidth, int fullHeight, bool preview, RGB48* picture, int w, int h);
    void OptimizeToneAndDetail(int fullWidth, int fullHeight, bool preview, RGB48* picture, int w, int h);
    void ProcessFilmType(int fullWidth, int fullHeight, bool preview, RGB48* picture, int w, int h);
    void ProcessColorTones(int fullWidth, int fullHeight, bool preview, RGB48* picture, int w, int h, int type,
                           float opacity, float saturation);

    // Kernel names of the entries the last run left unchanged because no operator
    // front for them is built yet or their run failed (in chain order).
    QStringList GetUnchangedEntries() const { return m_lstUnchanged; }

    // ---------------------------------------------------------------- preset files
    bool Load();
    // Writes the chain to the file path through a temporary file in the same folder
    // that replaces the old file only once it is complete; false (old file kept)
    // when the file could not be written.
    bool Save(bool asUserPreset);
    bool SaveAs(const QString& path, bool asUserPreset);
    void AppendOperatorsFrom(const QString& path);
    EPresetRead GetLastRead() const { return m_eLastRead; }
    QString GetLastReadMessage() const { return m_strLastReadMessage; }

    // ---------------------------------------------------------------- members
    QVector<SPPOperator> m_vOperators;
    QString m_strDisplayName;
    QString m_strCategory;
    QString m_strFilePath;
    bool m_bAppendOnly = false;
    bool m_bForceRecalc = false;
    bool m_bNeedsRecalc = false;
    bool m_bEdited = false;
    // Set with the changed flag when an assistant panel or an engine-wide switch
    // changed what the chain gives, not the chain's own entries: the rerun then leaves
    // the preset tile's reset and save buttons as they are. The main window clears it
    // once a run has carried the change; an edit of the chain's own entries clears
    // it at once (the change the user waits for is then the user's own).
    bool m_bKeepPresetButtons = false;
    uint32_t m_uiTimeStamp = 0;
    float m_fGreyScaleColor = 0.0f;
    float m_fGreyScaleSaturation = 0.0f;
    int m_iStructureType = 0;
    float m_fStructureSmoothing = 0.0f;
    float m_afStructureStrength[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int m_aiStructureColor[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    bool m_bShowStructure = false;
    int m_iFilmType = 0;
    float m_fFilmIntensity = 0.0f;
    float m_fFilmGrain = 0.0f;
    CExposureSeries* m_pExposureSeries = nullptr;
    QString m_strSearchTagText = QString(""); // empty, not null
    QString m_strSearchTag;

private:
    // Fills the base of a parameter record: zeroed, scale factor, luminance
    // weights, kernel exponent, loop step.
    // The block for the unprocessed copy of a run (null when memory is short).
    static RGB48* UnprocessedCopyBuffer(size_t bytes);
    static void FillBaseParams(MP_Params* params, int fullWidth, int fullHeight, int w, int h);
    int RunKernel(const char* kernel, RGB48* picture, int w, int h, MP_Params* params, int stage, float offset,
                  float span, bool upload, bool download, const RGB48* source = nullptr);

    QStringList m_lstUnchanged;
    EPresetRead m_eLastRead = EPresetRead::Loaded;
    QString m_strLastReadMessage;
};
