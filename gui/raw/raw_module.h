#pragma once
// The RAW adjustment dialog: the user develops the exposures of the current series by
// eye with 48 values on category pages, a live preview that follows every change,
// before/after on the right mouse button, white balance by pipette and camera
// profiles. On "Anwenden" the values are applied to every exposure of the series.

#include "document/raw_adjust.h"
#include "document/thread_waves.h"
#include "gui/kit/growing_buffer.h"
#include "gui/kit/kit_widgets.h"
#include "gui/kit/zoom_view.h"
#include "gui/raw/raw_module_descs.h"

#include <QDialog>
#include <QImage>
#include <QScrollArea>
#include <QThread>
#include <QVarLengthArray>

#include <functional>
#include <memory>

class CRawModule;
class CRawModuleExposure;
class HDRCollapsible;
class HDRBusyGuard;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QShortcut;
class QTimer;
class QVBoxLayout;

namespace GUI {
class CSlider;
}

// ---------------------------------------------------------------- preview computation

// A reference to an RGB48 picture; it never owns the samples.
struct SRawModuleBuffer {
    uint16_t* pData = nullptr;
    int iWidth = 0;
    int iHeight = 0;
};

struct SRawModuleCalcRequest {
    SRawModuleBuffer Source;
    SRawModuleBuffer Result; // may be the same picture as Source
    SRawModuleParams Params;
};

// The worker that runs the RAW adjustment chain on one request. It holds the engine
// lock for the whole chain, so no other engine step (a thumbnail timer, say) can run
// between its steps.
class CRawModuleCalcThread : public QThread {
public:
    CRawModuleCalcThread(const SRawModuleCalcRequest& request, QObject* parent);

    // Whether run() computed anything; a skipped run leaves the result buffer as it was,
    // which must then not be shown as a new picture.
    bool HasRun() const { return m_bRan; }

    SRawModuleBuffer m_Source;
    SRawModuleBuffer m_Result;
    SRawModuleParams m_Params;
    // Published when run() ends; collected after the wait, before the result is read.
    Document::CThreadResults m_results;

protected:
    void run() override;

private:
    bool m_bRan = false;
};

// The running worker (at most one), and the module's grow-only buffers.
extern CRawModuleCalcThread* g_pRawModuleCalcThread;
extern Helper::CGrowingBuffer<unsigned int> g_RawModuleDisplayBuffer;
extern Helper::CGrowingBuffer<unsigned short> g_RawModuleImageBuffer;
extern Helper::CGrowingBuffer<unsigned short> g_RawModuleThumbnailBuffer;

// A label that shows the adjusted preview of one exposure: the large view and each
// thumbnail of the strip.
class CRawModuleLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    CRawModuleLabel(QWidget* parent, bool small);
    ~CRawModuleLabel() override;

    void Calc(int exposureIndex, const SRawModuleParams& params);
    void StartCalc(const SRawModuleCalcRequest& request);
    void SetBuffer(const SRawModuleBuffer& buffer);
    void ClearPixmap();
    void DrawProgress(QPainter& painter, int radius);

    // The pending scheme shared by both views: a restart makes the label pending; then
    // calc runs while something is pending, else the label repaints.
    bool Pending(bool restart);

    virtual Helper::CGrowingBuffer<unsigned short>& GetCalcBuffer() = 0;
    virtual void OnImageSet(const SRawModuleBuffer& buffer) = 0;

    // Resets the computation state (flags, step, shown picture, buffers).
    void ResetCalcState();

    bool m_bSmall;
    bool m_bCalcPending = false;
    bool m_bCalculating = false;
    bool m_bShowSpinner = false;
    int m_iSpinnerStep = 0;
    int m_iShown = 0; // 0 nothing, 1 the source picture, 2 the result
    SRawModuleBuffer m_Source;
    SRawModuleBuffer m_Result;
    QTimer* m_pDelayTimer = nullptr;
    QTimer* m_pStepTimer = nullptr;

signals:
    void SigUpdate(bool bUpdateImage, bool bUpdateThumbnails);

public slots:
    void OnProgressTimeout();
    void OnCalcFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// ---------------------------------------------------------------- parameter panel

class CRawModuleControls : public QScrollArea {
    Q_OBJECT
public:
    explicit CRawModuleControls(QWidget* parent);
    ~CRawModuleControls() override;

    void UpdateControls();
    void SetResetValues();
    void ResetView();
    static QString GetCategoryTitle(int page);

    CRawModuleSpinBoxDescContainer m_SpinBoxDescs;
    CRawModuleSliderDescContainer m_SliderDescs;
    SRawModuleParams m_Defaults;
    QVarLengthArray<GUI::CSlider*, 256> m_Sliders;
    QVarLengthArray<GUI::CSpinBox*, 256> m_SpinBoxes;
    QVarLengthArray<HDRCollapsible*, 256> m_Pages;
    QVarLengthArray<QWidget*, 256> m_PageSpacers;
    QPushButton* m_pPipetteButton = nullptr;
    QPushButton* m_pResetColorButton = nullptr;
    GUI::CCheckBox* m_pAutofitCheckBox = nullptr;
    GUI::CCheckBox* m_pPanoramaCheckBox = nullptr;
    bool m_bReapplyExpansion = false;
    bool m_bGroupChanged = true;
    int m_iSelectedGroup = -1;
    // Which pages carry the changed marker (the collapsible keeps it to itself).
    bool m_abPageChanged[RAW_MODULE_PAGE_COUNT] = {};

signals:
    void SigUpdate(bool bUpdateImage, bool bUpdateThumbnails);
    void SigPipette(bool bState);

public slots:
    void OnControlUpdated();
    void OnPipette(bool bState);
    void OnSetColor(QColor Color);
    void OnResetColor();
    void OnGroupSelected(int iSelectedGroup);

private:
    void CalcDefaults();
};

class CRawModuleSelector : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleSelector(QWidget* parent);
    ~CRawModuleSelector() override;

    void UpdateMarks();

    GUI::CPushButton* m_apButtons[10] = {};
    QButtonGroup* m_pGroup = nullptr;

signals:
    void SigGroupSelected(int iGroup);

public slots:
    void OnSelection(int iButtonId);
};

// ---------------------------------------------------------------- option, view and profile panels

class CRawModuleHistogramm;

class CRawModuleOptions : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleOptions(QWidget* parent);
    ~CRawModuleOptions() override;

    void Refresh();

    bool m_bPreviewMode = false;
    bool m_bSmoothTransform = false;
    QPushButton* m_pPreviewModeButton = nullptr;
    QPushButton* m_pSmoothTransformButton = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;

signals:
    void SigResetZoom();
    void SigUpdate(bool bUpdateImage, bool bUpdateThumbnails);

public slots:
    void OnPreviewModeEnable(bool bState);
    void OnSmoothTransformEnable(bool bState);
    void OnZoom();
};

class CRawModuleTopControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleTopControls(QWidget* parent);
    ~CRawModuleTopControls() override;

    void Refresh();

    bool m_bGrid = false;
    float m_fGridSize = 0.5f;
    CRawModuleHistogramm* m_pHistogramm = nullptr;
    QPushButton* m_pGridButton = nullptr;
    GUI::CSlider* m_pGridSizeSlider = nullptr;

signals:
    void SigUpdate(bool bUpdateImage, bool bUpdateThumbnails);

public slots:
    void OnGridEnable(bool bState);
    void OnGridSize();
};

struct SRawModuleProfileEntry {
    QString strFileName;
    SRawModuleParams Params;

    SRawModuleProfileEntry() { Reset(); }
    void Reset()
    {
        strFileName = QStringLiteral(RAW_MODULE_EMPTY);
        Params.Reset();
    }
};

// Largest camera profile file that is read; a profile holds some 60 short lines.
constexpr qint64 RAW_PROFILE_MAX_BYTES = 64 * 1024;

class CRawModuleProfileControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleProfileControls(QWidget* parent);
    ~CRawModuleProfileControls() override;

    // The folder of the camera profiles, with a trailing "/".
    static QString ProfileFolder();
    static QString MakeProfileHash(const QString& fileName);
    void LoadProfiles();
    int FindProfileByName(const QString& name) const;
    // False when the file could not be written (the user is told).
    bool WriteProfileFile(const SRawModuleProfileEntry& entry);
    void SaveCurrentProfile();
    void AskSaveModifiedProfile();
    void UpdateButtons();

    int m_iAutoProfileIndex = -1;
    SRawModuleProfileEntry m_CurrentProfile;
    QVarLengthArray<SRawModuleProfileEntry, 256> m_Profiles;
    QHBoxLayout* m_pLayout = nullptr;
    QLabel* m_pCountLabel = nullptr;
    QPushButton* m_pAutoProfileButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QComboBox* m_pComboBox = nullptr;

signals:
    void SigProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages);

public slots:
    void OnSetAutoProfile();
    void OnProfileSelected(int iCBIdx);
    void OnResetToProfile();
    void OnSaveProfile();

private:
    // Reads one file of the folder; false (with the reason printed) when it is refused.
    bool ReadProfileFile(const QString& fileName, const SRawModuleParams& defaults, SRawModuleParams& params);
};

// ---------------------------------------------------------------- large view

class CRawModuleImage : public CRawModuleLabel {
    Q_OBJECT
public:
    explicit CRawModuleImage(QWidget* parent);
    ~CRawModuleImage() override;

    void Reset();
    void ClearImage();
    void Update(bool restart, int exposureIndex, const SRawModuleParams& params);
    void InitShortcuts(const std::function<QShortcut*(QWidget*, const QString&)>& createShortcut);

    float GetMaxZoom() const;
    void SetZoom(float zoom);
    void ZoomBy(float factor);
    void ZoomTo(const QPointF& centre, float factor);
    float GetZoomSliderPos() const;
    void SetZoomFromSlider(float t);
    float Zoom() const { return m_View.Zoom(); }
    QPointF Center() const { return m_View.Center(); }

    void UpdateGeometry();
    QPointF MapToRelative(const QPoint& position);
    static bool IsValidRelPos(const QPointF& position) { return GUI::CZoomView::IsValidRelPos(position); }
    bool GetColorAt(QColor& colour, const QPointF& position) const;
    void DrawGrid(QPainter& painter);

    Helper::CGrowingBuffer<unsigned short>& GetCalcBuffer() override;
    void OnImageSet(const SRawModuleBuffer& buffer) override;

    int m_iMode = 0; // 0 none, 1 panning, 2 pipette
    bool m_bMouseInside = false;
    bool m_bResetZoom = false;
    QRectF m_TargetRect;
    QImage m_Image;

signals:
    void SigSetColor(QColor Color);
    void SigPipette(bool bState);

public slots:
    void OnWheel(int iDelta);
    void OnZoomIn();
    void OnZoomOut();
    void OnPipette(bool bState);
    void OnResetZoom();
    void OnAbort();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The zoom and centre arithmetic, shared with the program's other picture views.
    GUI::CZoomView m_View;
    void SyncView();
    void EmitRedraw() { emit SigUpdate(false, false); }
};

// ---------------------------------------------------------------- exposure strip and histogram

class CRawModuleExposureLabel : public CRawModuleLabel {
    Q_OBJECT
public:
    explicit CRawModuleExposureLabel(CRawModuleExposure* exposure);
    ~CRawModuleExposureLabel() override;

    void Update(bool restart, const SRawModuleParams& params);
    void DrawSelection(QPainter& painter);

    Helper::CGrowingBuffer<unsigned short>& GetCalcBuffer() override;
    void OnImageSet(const SRawModuleBuffer&) override {}

    CRawModuleExposure* m_pExposure;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CRawModuleExposure : public QGroupBox {
    Q_OBJECT
public:
    explicit CRawModuleExposure(QWidget* parent);
    ~CRawModuleExposure() override;

    void Reset();
    void UpdateTitle();

    bool m_bSelected = false;
    bool m_bMaster = false;
    int m_iExposureIndex = -1;
    CRawModuleExposureLabel* m_pLabel = nullptr;
    QLabel* m_pMasterLabel = nullptr;

signals:
    void SigClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class CRawModuleExposureSeries : public QScrollArea {
    Q_OBJECT
public:
    explicit CRawModuleExposureSeries(QWidget* parent);
    ~CRawModuleExposureSeries() override;

    void Rebuild();
    void Clear();
    void Select(int position);
    int GetSelectedIndex() const;
    void ScrollToSelected();
    void Update(bool restart, const SRawModuleParams& params);

    QVBoxLayout* m_pLayout = nullptr;
    QVarLengthArray<CRawModuleExposure*, 256> m_Exposures;

signals:
    void SigUpdate(bool bUpdateImage, bool bUpdateThumbnails);

public slots:
    void OnExposureClicked(int iIdx);
    void OnSliderValueChanged(int iValue);

protected:
    void showEvent(QShowEvent* event) override;
};

class CRawModuleHistogramm : public QLabel {
public:
    CRawModuleHistogramm(QSize size, QWidget* parent);
    ~CRawModuleHistogramm() override;

    void Clear();
    void SetImage(const SRawModuleBuffer& buffer);

    int m_iWidth;
    int m_iHeight;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;

private:
    void ShowBuffer();
};

// ---------------------------------------------------------------- the dialog

class CRawModule : public QDialog {
    Q_OBJECT
public:
    explicit CRawModule(QWidget* parent);
    ~CRawModule() override;

    // True when the user applied the values to the series.
    bool Exec();
    void InitShortcuts(const std::function<QShortcut*(QWidget*, const QString&)>& createShortcut);
    bool BeginCapture(QObject* target);
    void EndCapture();
    void Update(bool bUpdateImage, bool bUpdateThumbnails);

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bCapturing = false;
    CRawModuleExposureSeries* m_pExposures = nullptr;
    CRawModuleOptions* m_pOptions = nullptr;
    CRawModuleTopControls* m_pTopControls = nullptr;
    CRawModuleSelector* m_pSelector = nullptr;
    CRawModuleProfileControls* m_pProfileControls = nullptr;
    CRawModuleControls* m_pControls = nullptr;
    CRawModuleImage* m_pImage = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QObject* m_pCaptureTarget = nullptr;
    SRawModuleParams m_Params;

signals:
    void SigAbort();

public slots:
    void accept() override;
    void reject() override;
    void OnUpdate(bool bUpdateImage, bool bUpdateThumbnails);
    void OnResetToDefaults();
    void OnProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages);
    void OnClose();
    void OnFinish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Marks the engine busy while a preview computes, so timer-driven engine work
    // (the presets' thumbnails) waits for it.
    std::unique_ptr<HDRBusyGuard> m_pBusy;
    friend class CRawModuleLabel;
};

extern CRawModule* g_pRawModule;
