#pragma once
// The compare dock: two pictures of the current workflow stage in one view, divided
// by a split line the user drags (vertical, horizontal or along either diagonal), and
// a luminance zone bar whose two thresholds mark a brightness zone in both pictures.
// The engine composes the pictures; this file owns the widgets, the line geometry,
// the thresholds and the mouse handling.

#include "gui/kit/growing_buffer.h"
#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_widgets.h"

#include <QDockWidget>

#include <cstdint>
#include <functional>

class QButtonGroup;
class QPushButton;
class CLuminanceLabel;

// The two pictures the view compares: 16-bit RGB, each with its size, and whether the
// display gamma applies to each.
struct SComparePictures {
    const uint16_t* first = nullptr;
    int firstWidth = 0;
    int firstHeight = 0;
    const uint16_t* second = nullptr;
    int secondWidth = 0;
    int secondHeight = 0;
    bool gammaFirst = false;
    bool gammaSecond = false;
};

class CCompareSplitLine {
public:
    CCompareSplitLine() = default;
    CCompareSplitLine(const CCompareSplitLine&) = delete;
    CCompareSplitLine& operator=(const CCompareSplitLine&) = delete;

    void SetArea(const SClampedIntRect& rect);
    bool IsAreaEmpty() const;
    float SweepLength() const;
    // The line in label pixels, clipped onto the area.
    QLine GetSegment() const;
    // Its ends relative to the area, each in [0,1].
    void GetRelativeSegment(SClampedPoint& a, SClampedPoint& b) const;
    float SignedDistance(const QPoint& point) const;
    bool Contains(const QPoint& point) const;

    void MousePress(const QPoint& point, Qt::MouseButton button);
    void MouseMove(const QPoint& point, Qt::MouseButtons buttons);
    void MouseRelease(const QPoint& point, Qt::MouseButton button);
    void ClearInteraction();
    void Reset();

    void Draw(QPainter& painter) const;
    void DrawOverlay(QPainter& painter) const;

    bool m_bHover = false;
    bool m_bDragging = false;
    int m_iOrientation = 0;
    QPoint m_DragOffset;
    SClampedValue m_Position;
    SClampedIntRect m_Area;

private:
    void BeginDrag(const QPoint& point);
    void UpdateHover(const QPoint& point);
};

class CCompareLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    explicit CCompareLabel(QWidget* parent = nullptr);
    ~CCompareLabel() override;

    void Render(int engineMode, bool flip, bool grey, const CLuminanceLabel* zones);

    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    CCompareSplitLine* m_pSplit = nullptr;

    // The picture pair of the current stage; set by the program.
    static std::function<SComparePictures()> s_pictures;

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

struct SLuminanceMarker {
    CLuminanceLabel* owner = nullptr;
    SClampedValue m_Threshold;
    bool m_bHover = false;
    bool m_bDragging = false;
    int m_iDragOffset = 0;
};

class CLuminanceLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    static constexpr float kDefaultThresholds[2] = {1.0f / 22.0f, 21.0f / 22.0f};

    explicit CLuminanceLabel(QWidget* parent = nullptr);
    ~CLuminanceLabel() override;

    void Render(int engineMode);
    SClampedValue GetThreshold(int index) const;
    void SetThreshold(int index, float value);
    void ResetThresholds();
    int ValueToX(float value) const;
    float XToValue(int x) const;
    bool HitTest(int index, int x) const;

    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    SLuminanceMarker* m_pMarkers[2] = {};

signals:
    void SigUpdate();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int Width() const { return contentsRect().width() - 1; }
};

class CCompareDockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit CCompareDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CCompareDockWidget() override;

    Q_INVOKABLE bool Refresh();
    Q_INVOKABLE void Reset();
    Q_INVOKABLE void UpdateSizeConstraints(bool adjust);

    bool m_bFlip = false;
    bool m_bLuminance = false;
    bool m_bGrey = false;
    int m_iLuminanceMode = 0;
    QString m_strTitle;
    CCompareLabel* m_pCompareLabel = nullptr;
    QPushButton* m_pOrientationButtons[4] = {};
    QButtonGroup* m_pOrientationGroup = nullptr;
    QPushButton* m_pFlipButton = nullptr;
    QPushButton* m_pLuminanceButton = nullptr;
    QPushButton* m_pLuminanceModeButton = nullptr;
    CLuminanceLabel* m_pLuminanceLabel = nullptr;

signals:
    void SigClosed();

public slots:
    void OnUpdate();
    void OnOrientationChanged(int id);
    void OnFlipSide(bool flip);
    void OnGreyEnable(bool grey);
    void OnLuminanceEnable(bool enable);
    void OnLuminanceMode();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateIcons();
};
