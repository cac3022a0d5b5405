#pragma once
// Pieces shared by the timer-driven views that draw each frame into the engine's
// scratch buffer (the variant browser, the history viewer, the panorama viewer): a
// scroll area that turns mouse input into drag, wheel, press and double-click
// signals, a label that shows its pixmap scaled without blending, and the rule that
// snaps a measured refresh time to one of five fixed frame periods.

#include <QLabel>
#include <QPoint>
#include <QScrollArea>

#include <functional>

namespace GUI {

// Mouse input of an animated view. A press starts a drag; every move while dragging
// reports the distance from the previous event (previous minus current, so a drag to
// the left gives a positive dx) and the pointer position; the wheel never scrolls the
// view and is reported only while the left button is up.
class CAnimatedViewArea : public QScrollArea {
    Q_OBJECT
public:
    explicit CAnimatedViewArea(QWidget* parent = nullptr);
    ~CAnimatedViewArea() override;

    // The pointer's position in view coordinates, as of the last mouse event.
    QPoint m_currentPosition{-1, -1};
    QPoint m_previousPosition{-1, -1};
    bool m_bDragging = false;

signals:
    void doubleClick();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void mousePressed(qint32 x, qint32 y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Shows its pixmap stretched over the whole label in the Source composition mode, and
// keeps the duration of the last frame that was rendered for it.
class CAnimatedViewLabel : public QLabel {
    Q_OBJECT
public:
    explicit CAnimatedViewLabel(QWidget* parent = nullptr);
    ~CAnimatedViewLabel() override;

    float m_fRenderTime = 1000.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The frame period for an averaged refresh time in milliseconds: 1.5 times the
// average, snapped to 16.66, 33.33, 50, 66.66 or 100.
float SnapFramePeriod(float averageMs);
// Runs refresh once untimed and then five times, and returns the snapped period for
// the average of the five durations it reports (in milliseconds). Writes
// "Synctime <raw> to <snapped>" to standard output.
float CalibrateFramePeriod(const std::function<float()>& refresh);

} // namespace GUI
