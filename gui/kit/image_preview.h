#pragma once
// The main preview: one pixmap in a scroll area, zoomed from 5 % to 1,000 %, panned
// with the mouse, with a navigator while dragging and a status bar that reports the
// file, its size, the camera and the pixel under the mouse. It never computes pictures.

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QScrollArea>
#include <QVarLengthArray>
#include <QWidget>

#include <functional>

class HDRSlider;
class QAction;
class QPushButton;
class QToolBar;
class QEnterEvent;

// What the preview asks of the program around it; an empty hook does nothing.
struct SPreviewHost {
    struct SSeriesInfo {
        QString filePath;
        int width = 0, height = 0;          // full size
        int widthPrev = 0, heightPrev = 0;  // preview size
        int iso = -1;
        QString model;
    };
    // False while no series exists.
    std::function<bool(SSeriesInfo&)> seriesInfo;
    std::function<bool()> isPreviewMode;     // the mode of the program state
    std::function<bool()> isRealTimeMode;
    std::function<QPixmap(bool swap)> swapPixmap;  // true: swap picture, false: current result
    std::function<void(float rx, float ry)> updateRadar;  // only while a post-processing dock exists
    std::function<void()> refreshPendingMarked;  // the main window's change bookkeeping
    std::function<void(int tool)> extraTool;
    std::function<QColor()> frameColor;  // the program-wide frame colour of the last result    // 0 mirror, 1 flip, 2 rotate left, 3 rotate right
};

// The kit classes keep the Qt class's name inside namespace Kit: a leading
// underscore with a capital letter is reserved for the implementation.
namespace Kit {

class QScrollArea : public ::QScrollArea {
    Q_OBJECT
public:
    explicit QScrollArea(QWidget* parent);
    QPoint m_pointPress;
    int m_iPressH = 0;
    int m_iPressV = 0;
    bool m_bPressed = false;

signals:
    void cursorDrag(qint32 dx, qint32 dy, quint32 pressH, quint32 pressV);
    void sizeUpdated();
    void drawQuit();
    void doubleClick();
    void SigSwapImage(bool swap);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class QPreviewLabel : public QLabel {
    Q_OBJECT
public:
    explicit QPreviewLabel(QWidget* parent);
    ~QPreviewLabel() override;
    static QPreviewLabel* s_pInstance;

    bool m_bMouseInside = false;
    QLabel* m_pMagnifier = nullptr;
    QImage m_imageFilmStrip;
    int m_iFilmStripOffset = 0;
    // Position picker's pick mode; 4 is the colour pipette that shows the magnifier.
    static int s_iPickMode;

    // Picture position under a label position (the width ratio serves both ways).
    QPoint picturePosition(const QPoint& labelPosition) const;

signals:
    void drawEnded(QVarLengthArray<QPoint> stroke, float size, float second);
    void moveSignal(QPoint position, QRgb pixel);
    void leaveSignal();
    void wheelZoom(qint32 delta, QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintNavigator(class QPainter& painter, const QPixmap& pixmap);
    void paintBanner(QPainter& painter, const QString& first, const QString& second, const QColor& secondColor);
    void updateMagnifier(const QPoint& position, const QPoint& globalPosition);
};

} // namespace Kit

class HDRImagePreview : public QWidget {
    Q_OBJECT
public:
    HDRImagePreview(QWidget* parent, QToolBar* toolbar, int unused = 0);
    ~HDRImagePreview() override;
    static HDRImagePreview* s_pInstance;
    static SPreviewHost& host();

    void setImage(const QPixmap& pixmap);
    void clearImage();
    void setRefreshPending(bool pending);
    void setKeepRefreshState(bool keep) { m_bKeepRefreshState = keep; }
    bool isRefreshEnabled() const;
    void setPreviewModeButtonVisible(bool visible);
    bool isPreviewModeButtonVisible() const;
    void resetToolStates();
    void setHistogramShown(bool shown);
    void fitToScreenAndCheck();
    void setPlaybackText(const QString& text) { m_strPlaybackText = text; }
    QString getPlaybackText() const { return m_strPlaybackText; }
    int zoomValue() const;

    QPushButton* m_pPreviewModeButton = nullptr;
    QAction* m_pPreviewModeAction = nullptr;
    QPushButton* m_pRealTimeButton = nullptr;
    QPushButton* m_pRefreshButton = nullptr;
    bool m_bKeepRefreshState = false;
    unsigned char m_frameColor[3] = {46, 46, 46};
    QPushButton* m_pDisplayQualityButton = nullptr;
    QAction* m_pDisplayQualityAction = nullptr;
    HDRSlider* m_pZoomSlider = nullptr;
    QPushButton* m_pActualSizeButton = nullptr;
    QPushButton* m_pFitButton = nullptr;
    QPushButton* m_pExtraToolsButton = nullptr;
    QWidget* m_pExtraToolsSpacer = nullptr;
    QAction* m_pExtraToolsSpacerAction = nullptr;
    QPushButton* m_pMirrorButton = nullptr;
    QPushButton* m_pFlipButton = nullptr;
    QPushButton* m_pRotateLeftButton = nullptr;
    QPushButton* m_pRotateRightButton = nullptr;
    Kit::QScrollArea* m_pScrollArea = nullptr;
    Kit::QPreviewLabel* m_pLabel = nullptr;
    int m_iImageWidth = -1;
    int m_iImageHeight = -1;
    bool m_bHistogramShown = false;
    bool m_bFrameColor = false;
    QLabel* m_pFileLabel = nullptr;
    QLabel* m_pCameraLabel = nullptr;
    QLabel* m_pPositionCaptionLabel = nullptr;
    QLabel* m_pPositionLabel = nullptr;
    QLabel* m_pRedLabel = nullptr;
    QLabel* m_pGreenLabel = nullptr;
    QLabel* m_pBlueLabel = nullptr;
    QLabel* m_pColorSwatchLabel = nullptr;
    QString m_strPlaybackText;

signals:
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();
    void weightSliderUpdated();
    void brushOpacitySliderUpdated();
    void brushSliderUpdated();

public slots:
    void zoomOutClicked();
    void zoomInClicked();
    void actualSizeClicked();
    void fitToScreenClicked();
    void fitToScreenResize();
    void wheelZoom(qint32 delta, QPoint position);
    void cursorDrag(qint32 dx, qint32 dy, quint32 pressH, quint32 pressV);
    void doubleClick();
    void previewModeToggled(bool on);
    void realTimeModeToggled(bool on);
    void sliderValueUpdated();
    void resizeLabel(bool keep);
    void resizeLabel();
    void updateFrameColor(bool on);
    void updateDisplayQuality();
    void updateMirror();
    void updateFlip();
    void updateRotateLeft();
    void updateRotateRight();
    void updateStatusBar(QPoint position, QRgb pixel);
    void clearStatusBar();
    void additionalButtonToggled(bool on);
    void OnSwapImage(bool swap);
    void updateShowLimits() {}
    void updateShowHeatmap() {}
    void updateAlignScroll() {}
    void updateAlignRotate() {}
    void updateAlignZoom() {}
    void updateAlignDetail() {}
    void updateAlignMikro() {}
    void weightZeroClicked() {}
    void weightFullClicked() {}
    void brushTypeIndexChanged() {}
    void weightSliderValueUpdated() {}
    void brushOpacitySliderValueUpdated() {}
    void brushSliderValueUpdated() {}

private:
    void setZoomSilently(int value);
    void updateModeIcons();
    QPushButton* makeButton(const QString& icon, const char* text);
    void connectToWindow(QObject* sender, const char* signal, QWidget* window, const char* slot);

    QList<QAction*> m_extraToolActions;
};

namespace GUI {
// Zoom values of the preview's steps.
int ZoomInStep(int value);
int ZoomOutStep(int value);
int WheelZoomStep(int value, int delta);
int FitZoomValue(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);
} // namespace GUI
