#pragma once
// The free interface style: one base colour picked from a colour field, the bright
// range of the field, and the round design. The window only holds the chosen values;
// the main window stores them.

#include "gui/kit/dialog_bases.h"

#include <QLabel>

#include <vector>

class QCheckBox;
class QPushButton;

class HDRStyleColorLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRStyleColorLabel(QWidget* parent = nullptr);
    ~HDRStyleColorLabel() override;

signals:
    void valueSelected(float x, float y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void report(const QPointF& position);
};

class HDRStyleSelectWindow : public HDRInfoDialog {
    Q_OBJECT
    // The confirmed values, read by the caller after the window closes.
    Q_PROPERTY(int m_iColor MEMBER m_iColor)
    Q_PROPERTY(bool m_bRound MEMBER m_bRound)
public:
    static constexpr int kFieldWidth = 350;
    static constexpr int kFieldHeight = 150;

    explicit HDRStyleSelectWindow(QWidget* parent);
    ~HDRStyleSelectWindow() override;

    Q_INVOKABLE void setStyle(int color, bool round);

    int m_iColor = 0;
    bool m_bRound = true;
    int m_iPendingColor = 0;
    bool m_bPendingRound = true;
    float m_fPickX = 0.5f;
    float m_fPickY = 0.5f;

    HDRStyleColorLabel* m_pColorField = nullptr;
    HDRStyleColorLabel* m_pSwatch = nullptr;
    QCheckBox* m_pBrightCheckBox = nullptr;
    QCheckBox* m_pRoundCheckBox = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pDiscardButton = nullptr;

public slots:
    void styleColorSelected(float x, float y);
    void brightCheckBoxClicked();
    void borderCheckBoxClicked();
    void discardClicked();
    void confirmClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updatePicker(float x, float y);

    std::vector<unsigned int> m_field;
};
