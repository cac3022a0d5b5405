/*
 * Turns mouse events on the thumbnail into signals and keeps a selected state that is shown by
 * swapping style sheets. A press first lets the clicked() handlers run and then sets the selection
 * itself, so the label has the last word over handlers that clear it. Nothing is styled until
 * setSelected() or applyStyle() is called.
 */
#include "gui/presets/preview_label.h"

#include "gui/kit/kit_host.h"

#include <QMouseEvent>

HDRPresetPreviewLabel::HDRPresetPreviewLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    setFixedSize(104, 60);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
}

HDRPresetPreviewLabel::~HDRPresetPreviewLabel() = default;

void HDRPresetPreviewLabel::applyStyle()
{
    if (m_bSelected) {
        setStyleSheet(GUI::ResolveStyleSheet(
            QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS; border-style: solid; border-width: %1px; "
                           "border-color: #STYLE_SELECTCOLOR; background: #STYLE_BACKGROUND; }")
                .arg(m_iBorderWidth + 2),
            139));
    } else {
        setStyleSheet(GUI::ResolveStyleSheet(
            QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: %1px; "
                           "border-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 #STYLE_BORDERCOLOR+2, "
                           "stop: 1 #STYLE_BORDERCOLOR+3); background: #STYLE_BACKGROUND; }")
                .arg(1),
            11));
    }
}

void HDRPresetPreviewLabel::setSelected(bool selected)
{
    // A label that is not selectable keeps its state and style, yet a press on it still emits
    // clicked().
    if (!m_bSelectable)
        return;
    m_bSelected = selected;
    applyStyle();
}

void HDRPresetPreviewLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (m_bClickLocked)
        return;
    // The state before the press decides: handlers of clicked() that reset the
    // selection are overridden here.
    const bool wasSelected = m_bSelected;
    emit clicked();
    // A second press toggles the selection off, unless m_bStaySelected is set.
    if (wasSelected)
        setSelected(m_bStaySelected);
    else
        setSelected(true);
}

void HDRPresetPreviewLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void HDRPresetPreviewLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit entered();
}

void HDRPresetPreviewLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit left();
}
