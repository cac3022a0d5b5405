#pragma once
// GUI::CSlider: the kit's slider with a title, two end labels and an optional number
// box with unit, built from the kit widgets (it fades with the kit's opacity and
// supports change marking). Reports SigValueChanged and SigControlFinished.

#include <QWidget>

class QColor;

namespace GUI {

class COpacityLabel;
class COpacitySlider;
class CSpinBox;

class CSlider : public QWidget {
    Q_OBJECT
public:
    // Range 0..100, no number box.
    CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText);
    // With number box and unit.
    CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
            const QString& unit, int min, int max);
    ~CSlider() override;

    // Single step for a range of width d (before clamping into [1, 1000]).
    static int StepForRange(int d);

    void SetValue(int value, bool silent);
    int GetValue() const { return m_iValue; }
    void SetValueNormalized(float fraction, bool silent);
    float GetValueNormalized() const;
    void SetResetValueNormalized(float fraction);
    void SetReferenceValueNormalized(float fraction);
    void SetMarkChanges(bool on);
    void SetMarkColor(const QColor& colour);
    void SetGrooveGradient(const QString& stops);
    bool IsUnchanged() const;
    void SetEnabled(bool enabled);
    void SetTracking(bool on) { m_bTracking = on; }
    void TriggerAction(int action);
    void SetOpacity(float opacity);

    COpacitySlider* Slider() const { return m_pSlider; }
    CSpinBox* SpinBox() const { return m_pSpinBox; }

signals:
    void SigValueChanged();
    void SigControlFinished();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();
    void SliderUpdated();
    void SpinBoxUpdated();

private:
    void Build(const QString& title, const QString& leftText, const QString& rightText, const QString& unit,
               bool withSpinBox);
    void Report(int value, bool dragging);

    int m_iMin;
    int m_iMax;
    int m_iValue;
    int m_iReportedValue;
    bool m_bWithSpinBox;
    bool m_bTracking = false;
    bool m_bFinishPending = false;
    COpacitySlider* m_pSlider = nullptr;
    CSpinBox* m_pSpinBox = nullptr;
    COpacityLabel* m_pLeftLabel = nullptr;
    COpacityLabel* m_pTitleLabel = nullptr;
    COpacityLabel* m_pRightLabel = nullptr;
    COpacityLabel* m_pUnitLabel = nullptr;
};

} // namespace GUI
