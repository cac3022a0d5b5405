/*
 * Turns mouse input into signals, paints a stretched pixmap and picks a frame period from measured
 * refresh times. The view area keeps the last two pointer positions and a dragging flag, which the
 * press, move and release handlers share. CalibrateFramePeriod() averages the timings and leaves
 * the rounding to SnapFramePeriod().
 */
#include "gui/kit/animated_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdio>

namespace GUI {

CAnimatedViewArea::CAnimatedViewArea(QWidget* parent) : QScrollArea(parent) {}
CAnimatedViewArea::~CAnimatedViewArea() = default;

void CAnimatedViewArea::mousePressEvent(QMouseEvent* event)
{
    // Both positions start at the press, so the first move of a drag reports only the distance
    // from there.
    m_previousPosition = event->position().toPoint();
    m_currentPosition = m_previousPosition;
    m_bDragging = true;
    emit mousePressed(m_previousPosition.x(), m_previousPosition.y());
    QScrollArea::mousePressEvent(event);
}

void CAnimatedViewArea::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    QScrollArea::mouseReleaseEvent(event);
}

void CAnimatedViewArea::mouseMoveEvent(QMouseEvent* event)
{
    m_currentPosition = event->position().toPoint();
    if (m_bDragging) {
        emit cursorDrag(m_previousPosition.x() - m_currentPosition.x(),
                        m_previousPosition.y() - m_currentPosition.y());
        emit mousePressed(m_currentPosition.x(), m_currentPosition.y());
    }
    // Updated without a drag as well, so that each reported distance covers one move.
    m_previousPosition = m_currentPosition;
    QScrollArea::mouseMoveEvent(event);
}

void CAnimatedViewArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClick();
    QScrollArea::mouseDoubleClickEvent(event);
}

void CAnimatedViewArea::wheelEvent(QWheelEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        emit wheelZoom(event->angleDelta().y());
    // The base class is not called, which keeps the view from scrolling; accepting the event keeps
    // it from the parent.
    event->accept();
}

CAnimatedViewLabel::CAnimatedViewLabel(QWidget* parent) : QLabel(parent) {}
CAnimatedViewLabel::~CAnimatedViewLabel() = default;

void CAnimatedViewLabel::paintEvent(QPaintEvent*)
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    QPainter painter(this);
    // Source mode replaces the pixels underneath, alpha included, instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(rect(), picture, picture.rect());
}

float SnapFramePeriod(float averageMs)
{
    // An average of 20 ms gives 30 and snaps to 33.33; 33 ms gives 49.5 and snaps to 66.66. From
    // 65 upwards the result stays at 100.
    const float period = averageMs * 1.5f;
    if (period < 16.0f)
        return 16.66f;
    if (period < 32.0f)
        return 33.33f;
    if (period < 49.0f)
        return 50.0f;
    if (period < 65.0f)
        return 66.66f;
    return 100.0f;
}

float CalibrateFramePeriod(const std::function<float()>& refresh)
{
    // This duration is dropped, so a slower first run does not raise the average.
    refresh();
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i)
        sum += refresh();
    const float average = sum / 5.0f;
    const float snapped = SnapFramePeriod(average);
    std::printf("Synctime %g to %g\n", double(average * 1.5f), double(snapped));
    std::fflush(stdout);
    return snapped;
}

} // namespace GUI
