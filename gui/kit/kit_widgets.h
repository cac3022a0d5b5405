#pragma once
// The program's own small widgets on top of Qt widgets. Three things are added:
// opacity (a control painted faded without being disabled), change marking (a value
// widget recolours itself while its value differs from a reference) and quiet
// reporting (SigValueChanged only when the value really differs from the last one
// reported; SetValue/SetChecked with silent change the value without reporting).

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>

class QTimer;

namespace GUI {

// Opacity of a widget's own drawing (not of its children).
template <class T>
class COpacityBase : public T {
public:
    using T::T;

    void SetOpacity(float opacity)
    {
        if (opacity != m_fOpacity) {
            m_fOpacity = opacity;
            this->update();
        }
    }
    float Opacity() const { return m_fOpacity; }

protected:
    float m_fOpacity = 1.0f;
};

class COpacityGroupBox : public COpacityBase<QGroupBox> {
public:
    explicit COpacityGroupBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class COpacityLabel : public COpacityBase<QLabel> {
public:
    explicit COpacityLabel(const QString& text, QWidget* parent = nullptr);

protected:
    // Plain text only: no frame, pixmap or rich text is drawn.
    void paintEvent(QPaintEvent* event) override;
};

class COpacityPushButton : public COpacityBase<QPushButton> {
public:
    explicit COpacityPushButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class COpacitySlider : public COpacityBase<QSlider> {
    Q_OBJECT
public:
    COpacitySlider(int min, int max, QWidget* parent = nullptr);
    ~COpacitySlider() override;

    void SetValue(int value, bool silent);
    void SetResetValue(int value);
    void SetReferenceValue(int value);
    void SetMarkChanges(bool on) { m_bMarkChanges = on; }
    void SetMarkColor(const QColor& colour) { m_colorMark = colour; }
    bool IsUnchanged() const;
    void SetGrooveGradient(const QString& stops);
    bool IsOverHandle(const QPoint& position) const;
    void UpdateHover(const QPoint& position);

    int ResetValue() const { return m_iResetValue; }
    int ReferenceValue() const { return m_iReferenceValue; }

signals:
    void SigValueChanged();
    void SigSliderReleased();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();
    void ValueChanged();
    void SliderReleased();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateStyleSheet();

    bool m_bDoubleClicked = false;
    bool m_bJumped = false;
    bool m_bMarkChanges = false;
    int m_iResetValue;
    int m_iReferenceValue;
    int m_iReportedValue;
    QTimer* m_pKeyTimer;
    QStyle::SubControl m_iHoverControl = QStyle::SC_None;
    QColor m_colorMark = Qt::red;
    QString m_strStyleSheet;
};

class CSpinBox : public QSpinBox {
    Q_OBJECT
public:
    CSpinBox(int min, int max, QWidget* parent = nullptr);
    ~CSpinBox() override;

    void SetValue(int value, bool silent);
    void Reset(bool silent);
    bool IsAtResetValue() const { return value() == m_iResetValue; }
    void SetResetValue(int value);
    void SetReferenceValue(int value);
    void SetMarkChanges(bool on) { m_bMarkChanges = on; }
    void SetMarkColor(const QColor& colour) { m_colorMark = colour; }
    bool IsUnchanged() const { return m_bMarkChanges && value() == m_iReferenceValue; }
    void SetBaseStyleSheet(const QString& styleSheet);

signals:
    void SigValueChanged();

public slots:
    void ValueChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void UpdateStyleSheet();

    int m_iResetValue;
    int m_iReferenceValue;
    int m_iReportedValue;
    bool m_bMarkChanges = false;
    QColor m_colorMark = Qt::red;
    QString m_strStyleSheet;
};

class CCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CCheckBox(QWidget* parent = nullptr);
    ~CCheckBox() override;

    void SetChecked(bool checked, bool silent);
    void SetReferenceState(bool state) { m_bReferenceState = state; }
    void SetMarkChanges(bool on) { m_bMarkChanges = on; }
    void SetMarkColor(const QColor& colour) { m_colorMark = colour; }
    bool IsUnchanged() const { return m_bMarkChanges && isChecked() == m_bReferenceState; }

signals:
    void SigValueChanged();

public slots:
    void Toggled(bool checked);

private:
    void UpdateStyleSheet();

    bool m_bMarkChanges = false;
    bool m_bReferenceState = false;
    bool m_bReportedState = false;
    QColor m_colorMark = Qt::red;
    QString m_strStyleSheet;
};

// A push button whose border can be drawn in the mark colour.
class CPushButton : public QPushButton {
public:
    explicit CPushButton(QWidget* parent = nullptr);
    ~CPushButton() override;

    void SetChanged(bool changed);
    void SetMarkColor(const QColor& colour) { m_colorMark = colour; }
    void SetChecked(bool checked, bool blockSignals);

private:
    QColor m_colorMark = Qt::red;
};

// A push button that reports context-menu requests with an id.
class CContextMenuPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit CContextMenuPushButton(QWidget* parent = nullptr);
    ~CContextMenuPushButton() override;

    // -1 switches the context menu off.
    void SetContextMenuId(int id) { m_iContextMenuId = id; }
    void SetContextMenuOnlyWhenChecked(bool on) { m_bOnlyWhenChecked = on; }

signals:
    void SigContextMenu(int id, QPoint position);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_iContextMenuId = -1;
    bool m_bOnlyWhenChecked = false;
};

// Base of the program's image labels, which paint themselves.
class CBaseLabel : public QLabel {
public:
    explicit CBaseLabel(QWidget* parent = nullptr);
    ~CBaseLabel() override;

    void SetBorder(float border) { m_fBorder = border > 0.0f ? border : 0.0f; }
    float Border() const { return m_fBorder; }
    QRectF GetInnerRect() const;
    QRectF GetPixmapRect() const;
    QPointF MapToRelative(const QPoint& position) const;
    // The contents rectangle's outermost pixels in the style's frame colour.
    void DrawFrame(QPainter& painter) const;
    QColor GetBackgroundColor() const;

private:
    float m_fBorder = 0.0f;
};

// The integer-border twin of CBaseLabel.
class iCBaseLabel : public QLabel {
    Q_OBJECT
public:
    explicit iCBaseLabel(QWidget* parent = nullptr);
    ~iCBaseLabel() override;

    void SetBorder(int border) { m_iBorder = border > 0 ? border : 0; }
    QRect GetContentsRect() const { return contentsRect(); }
    QRect GetInnerRect() const;
    QPointF MapToRelative(const QPoint& position) const;

private:
    int m_iBorder = 0;
};

// A framed section panel whose border follows the active colour style.
class CSectionFrame : public QFrame {
public:
    explicit CSectionFrame(QWidget* parent = nullptr);
    ~CSectionFrame() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace GUI
