#pragma once
// The two widgets of the white-balance group: the colour-temperature bar, which
// reports the temperature under the mouse while a button is held, and the number
// field, which reports when it gets the focus.

#include <QLabel>
#include <QSpinBox>

class HDRWhiteBalanceLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRWhiteBalanceLabel(QWidget* parent = nullptr);
    ~HDRWhiteBalanceLabel() override;

    // x / width * 15500 + 1000, not limited: a drag beyond the ends goes past the range.
    float kelvinAt(int x) const;

signals:
    void valueSelected(float kelvin);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class HDRWhiteBalanceSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit HDRWhiteBalanceSpinBox(QWidget* parent = nullptr);
    ~HDRWhiteBalanceSpinBox() override;

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
};
