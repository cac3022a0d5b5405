#pragma once
// The selectable thumbnail of a preset tile: a framed picture label that reports
// clicks and shows whether it is selected with a style of its own.

#include <QLabel>

class HDRPresetPreviewLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRPresetPreviewLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetPreviewLabel() override;

    // Applies the selected or the plain style, only while the label is selectable.
    void setSelected(bool selected);
    void applyStyle();

    bool m_bSelected = false;
    bool m_bSelectable = true;
    // A click on a selected label leaves it selected.
    bool m_bStaySelected = false;
    // A press emits nothing and changes nothing.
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
