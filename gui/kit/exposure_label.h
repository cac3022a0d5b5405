#pragma once

#include <QLabel>

// A selectable 104 x 60 thumbnail; the preset tiles, the batch browser and the undo
// timeline use it as well.
class HDRExposureLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRExposureLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRExposureLabel() override;

    void setSelected(bool selected);
    bool isSelected() const { return m_bSelected; }
    // Applies the style of the present state (selected or not).
    void applyStyle();

    bool m_bSelected = false;
    bool m_bSelectable = true;
    bool m_bStaySelected = false;
    bool m_bClickLocked = false;
    int m_iBorderWidth = 2;

signals:
    void clicked();
    void doubleClicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
