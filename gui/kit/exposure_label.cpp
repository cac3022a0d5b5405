/*
 * Implements a clickable thumbnail whose selection shows through its style sheet. A press emits
 * clicked() first and settles the selection afterwards in setSelected(), which restyles through
 * applyStyle(). The constructor applies no style sheet, so its plain box frame stays until one of
 * those two runs.
 */
#include "gui/kit/exposure_label.h"

#include "gui/kit/kit_host.h"

#include <QMouseEvent>

HDRExposureLabel::HDRExposureLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    setFixedSize(104, 60);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
}

HDRExposureLabel::~HDRExposureLabel() = default;

void HDRExposureLabel::setSelected(bool selected)
{
    if (!m_bSelectable)
        return;
    m_bSelected = selected;
    applyStyle();
}

void HDRExposureLabel::applyStyle()
{
    if (m_bSelected) {
        // m_iBorderWidth counts only while selected: the default 2 gives a 4 pixel border, the
        // other branch is fixed at 1.
        const QString style = QString("QLabel { border-radius: STYLE_BORDERRADIUS; border-style: solid; "
                                      "border-width: %1px; border-color: #STYLE_SELECTCOLOR; "
                                      "background: #STYLE_BACKGROUND; }")
                                  .arg(m_iBorderWidth + 2);
        setStyleSheet(GUI::ResolveStyleSheet(style, 139));
    } else {
        const QString style =
            QString("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: %1px; "
                    "border-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 #STYLE_BORDERCOLOR+2, "
                    "stop: 1 #STYLE_BORDERCOLOR+3); background: #STYLE_BACKGROUND; }")
                .arg(1);
        setStyleSheet(GUI::ResolveStyleSheet(style, 11));
    }
}

void HDRExposureLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (m_bClickLocked)
        return;
    // Taken before clicked(): handlers that reset the selection are overridden below.
    const bool wasSelected = m_bSelected;
    emit clicked();
    // clicked() is already out, so a label that cannot be selected still works as a button.
    if (!m_bSelectable)
        return;
    // A press on a selected label clears it unless m_bStaySelected is set, whatever a clicked()
    // handler did to m_bSelected.
    if (wasSelected)
        setSelected(m_bStaySelected);
    else
        setSelected(true);
}

void HDRExposureLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void HDRExposureLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit entered();
}

void HDRExposureLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit left();
}

