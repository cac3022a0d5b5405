/*
 * Turns mouse positions on the temperature bar into kelvin signals, and focus on the number field
 * into a signal, each after the Qt base class has handled the event.
 */
#include "gui/settings/white_balance_widgets.h"

#include <QMouseEvent>

HDRWhiteBalanceLabel::HDRWhiteBalanceLabel(QWidget* parent) : QLabel(parent) { setScaledContents(true); }
HDRWhiteBalanceLabel::~HDRWhiteBalanceLabel() = default;

float HDRWhiteBalanceLabel::kelvinAt(int x) const
{
    const int w = width();
    // Without a width the division below has no meaning, so the scale's lower end is returned.
    if (w <= 0)
        return 1000.0f;
    // With width 310, x = 155 gives 8750.
    return float(double(x) / double(w) * 15500.0 + 1000.0);
}

void HDRWhiteBalanceLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit valueSelected(kelvinAt(int(event->position().x())));
}

void HDRWhiteBalanceLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    emit valueSelected(kelvinAt(int(event->position().x())));
}

HDRWhiteBalanceSpinBox::HDRWhiteBalanceSpinBox(QWidget* parent) : QSpinBox(parent) {}
HDRWhiteBalanceSpinBox::~HDRWhiteBalanceSpinBox() = default;

void HDRWhiteBalanceSpinBox::focusInEvent(QFocusEvent* event)
{
    QSpinBox::focusInEvent(event);
    emit gotFocus();
}
