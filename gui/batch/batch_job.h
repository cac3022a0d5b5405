#pragma once
// One batch job: a group of source images that becomes one result picture, shown as
// one row of the batch window's list with up to three thumbnails, a preview of the
// result under the batch preset, a hover view and a context menu. Its series holds
// the preview-size pictures for the list; the run loads the files again at full size.

#include "document/exposure.h"
#include "gui/kit/exposure_label.h"

#include <QGroupBox>
#include <QVector>

class CExposureSeries;
class CExposureBatch;
class CPostProcessing;
class HDROperatorDockWidget;
class QAction;
class QLabel;

namespace Kit {

// A job thumbnail: draws only its pixmap, fitted into the label without smoothing.
class HDRExposureLabel : public ::HDRExposureLabel {
    Q_OBJECT
public:
    explicit HDRExposureLabel(QWidget* parent);
    // The picture as the label paints it: fitted into its inner size.
    QPixmap shownPixmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Kit

// The job's result preview; a double click opens the job as a project.
class HDRPreviewLabel : public Kit::HDRExposureLabel {
    Q_OBJECT
public:
    explicit HDRPreviewLabel(QWidget* parent);

signals:
    void SigDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class HDRBatchExposureWidget : public QGroupBox {
    Q_OBJECT
public:
    explicit HDRBatchExposureWidget(bool browserMode);
    ~HDRBatchExposureWidget() override;

    // Hands the exposure to the series; false (the caller keeps it) when the series is full.
    bool addExposure(CExposureBatch* exposure);
    // The exposure of a filled thumbnail taken out of the series: returned when
    // deleteIt is false (the caller owns it), deleted otherwise (null returned).
    CExposure* removeExposure(::HDRExposureLabel* label, bool deleteIt);
    float calcSimilarity(CExposure* exposure) const;
    void deleteSeries();
    // Replaces every picture of the row by the one its label paints: the pictures
    // at their preview size serve only the hover view, which a run leaves unused.
    void keepShownPicturesOnly();
    void updateFileList();
    VecSExp getFileList() const { return m_vecFiles; }
    ::HDRExposureLabel* findLabel(QObject* object) const;
    void updateLabels(bool force);
    void updateTitle();
    // Copies the HDR-method dock's method into the series and merges.
    void applyOperator();
    // Runs the chain over the series' result at the current resolution.
    void renderPostProcessing(CPostProcessing* chain);
    void updatePreview(bool remerge);
    int exposureCount() const;
    // Not hidden by the window (a job removed by the run or the user is).
    bool isShownInList() const { return !(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)); }

    CExposureSeries* m_pSeries = nullptr;
    VecSExp m_vecFiles;
    QVector<Kit::HDRExposureLabel*> m_labels;
    HDRPreviewLabel* m_pPreviewLabel = nullptr;
    QAction* m_pOpenAsProjectAction = nullptr;
    QAction* m_pDeactivateAction = nullptr;
    QAction* m_pRemoveSeriesAction = nullptr;
    QAction* m_pNewSeriesAction = nullptr;
    QAction* m_pCutAction = nullptr;
    QAction* m_pPasteAction = nullptr;
    QAction* m_pRemoveExposureAction = nullptr;
    bool m_bReady = false;
    ::HDRExposureLabel* m_pMenuLabel = nullptr;
    bool m_bBrowserMode = false;

    // Shared by all jobs: the hover label of the batch window made last.
    static QLabel* s_pHoverLabel;
    static ::HDRExposureLabel* s_pHoveredLabel;
    static bool s_bMenuOpen;
    // Set by the window: the dock whose merge method the jobs apply, and the chain
    // of the batch preset (null: none).
    static HDROperatorDockWidget* s_pOperatorDock;
    static CPostProcessing* (*s_fnBatchChain)();

signals:
    void openSeriesAsProject();
    void removeSeries();
    void createNewSeries(::HDRExposureLabel* label);
    void cutExposure(::HDRExposureLabel* label);
    void pasteExposure();
    void removeExposure(::HDRExposureLabel* label);

public slots:
    void contextMenuClicked();
    void labelEntered();
    void labelLeft();
    void OnPreviewDoubleClicked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
