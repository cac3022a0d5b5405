/*
 * Couples a slider with an optional number box so that both show one value. A user change in
 * either control reaches SliderUpdated or SpinBoxUpdated, which bounds the value, writes it
 * silently into the controls, stores it and hands it to Report. The silent writes keep the two
 * controls from triggering each other. Report compares with the last reported value and keeps
 * "changed" apart from "finished", which waits for the end of a drag. SetValue does the same
 * bookkeeping for calls from code.
 */
#include "gui/kit/kit_slider.h"

#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace GUI {

CSlider::CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText)
    : QWidget(parent), m_iMin(0), m_iMax(100), m_iValue(50), m_iReportedValue(50), m_bWithSpinBox(false)
{
    Build(title, leftText, rightText, QString(), false);
}

// The start value, its reported copy and the midpoint that Build gives both controls agree, so a
// new slider has nothing to report; for 0 to 255 that is 127.
CSlider::CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
                 const QString& unit, int min, int max)
    : QWidget(parent),
      m_iMin(min),
      m_iMax(max),
      m_iValue((min + max) / 2),
      m_iReportedValue((min + max) / 2),
      m_bWithSpinBox(true)
{
    Build(title, leftText, rightText, unit, true);
}

CSlider::~CSlider() = default;

// The first threshold that d reaches decides, so the tests must stay in falling order. A range of
// 100 steps by 5, one of 255 by 10; from 30 to 14999 about 12 to 30 steps cross the range.
int CSlider::StepForRange(int d)
{
    if (d > 14999)
        return 1000;
    if (d >= 7500)
        return 500;
    if (d >= 3000)
        return 250;
    if (d >= 1500)
        return 100;
    if (d >= 750)
        return 50;
    if (d >= 300)
        return 25;
    if (d >= 150)
        return 10;
    if (d >= 60)
        return 5;
    if (d >= 30)
        return 2;
    return 1;
}

// Needs the range members set beforehand, since both controls are created from them. Without a
// number box m_pSpinBox and m_pUnitLabel stay null, which is why other methods test them.
void CSlider::Build(const QString& title, const QString& leftText, const QString& rightText, const QString& unit,
                    bool withSpinBox)
{
    QVBoxLayout* layout = NewVBoxLayout();
    setLayout(layout);
    layout->setSpacing(4);
    QGridLayout* grid = NewGridLayout();
    QHBoxLayout* col0 = NewHBoxLayout();
    QHBoxLayout* col1 = NewHBoxLayout();
    QHBoxLayout* col2 = NewHBoxLayout();
    grid->addLayout(col0, 0, 0);
    grid->addLayout(col1, 0, 1);
    grid->addLayout(col2, 0, 2);
    layout->addLayout(grid);
    QHBoxLayout* sliderRow = NewHBoxLayout();
    layout->addLayout(sliderRow);

    m_pLeftLabel = new COpacityLabel(leftText, this);
    m_pLeftLabel->setStyleSheet("font: 9px;");
    m_pTitleLabel = new COpacityLabel(title, this);
    m_pTitleLabel->setStyleSheet("font: 10px;");
    m_pRightLabel = new COpacityLabel(rightText, this);
    m_pRightLabel->setStyleSheet("font: 9px;");

    col0->addWidget(m_pLeftLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    col0->addStretch();
    if (withSpinBox) {
        col0->addWidget(m_pTitleLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
        col1->addSpacing(2);
        m_pSpinBox = new CSpinBox(m_iMin, m_iMax, this);
        m_pSpinBox->setFixedWidth(40);
        m_pSpinBox->SetValue((m_iMin + m_iMax) / 2, true);
        m_pUnitLabel = new COpacityLabel(unit, this);
        m_pUnitLabel->setStyleSheet("font: 10px;");
        col2->addWidget(m_pSpinBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
        col2->addSpacing(2);
        col2->addWidget(m_pUnitLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
        connect(m_pSpinBox, &CSpinBox::SigValueChanged, this, &CSlider::SpinBoxUpdated);
    } else {
        col1->addWidget(m_pTitleLabel, 0, Qt::AlignCenter);
    }
    col2->addStretch();
    col2->addWidget(m_pRightLabel, 0, Qt::AlignRight | Qt::AlignBottom);

    m_pSlider = new COpacitySlider(m_iMin, m_iMax, this);
    m_pSlider->SetValue((m_iMin + m_iMax) / 2, true);
    sliderRow->addWidget(m_pSlider);
    connect(m_pSlider, &COpacitySlider::SigValueChanged, this, &CSlider::SliderUpdated);
    // The release needs its own connection: with tracking off a drag reports nothing before it,
    // and with tracking on it still owes the finish signal.
    connect(m_pSlider, &COpacitySlider::SigSliderReleased, this, &CSlider::SliderUpdated);
    m_pSlider->setSingleStep(Clamp(StepForRange(m_iMax - m_iMin), 1, 1000));

    SetOpacity(1.0f);
}

// A silent call still moves the reported value and drops a pending finish, so neither signal is
// made up for later. A call that is not silent and repeats the current value still emits
// SigControlFinished if a drag step left it pending.
void CSlider::SetValue(int value, bool silent)
{
    value = Clamp(value, m_iMin, m_iMax);
    m_pSlider->SetValue(value, true);
    if (m_pSpinBox)
        m_pSpinBox->SetValue(value, true);
    m_iValue = value;
    if (value != m_iReportedValue) {
        if (!silent)
            emit SigValueChanged();
        m_iReportedValue = value;
        m_bFinishPending = true;
    }
    if (m_bFinishPending) {
        if (!silent)
            emit SigControlFinished();
        m_bFinishPending = false;
    }
}

void CSlider::SetValueNormalized(float fraction, bool silent) { SetValue(Interpolate(m_iMin, m_iMax, fraction), silent); }
float CSlider::GetValueNormalized() const { return Normalize(m_iMin, m_iMax, m_iValue); }
void CSlider::SetResetValueNormalized(float fraction) { m_pSlider->SetResetValue(Interpolate(m_iMin, m_iMax, fraction)); }

void CSlider::SetReferenceValueNormalized(float fraction)
{
    m_pSlider->SetReferenceValue(Interpolate(m_iMin, m_iMax, fraction));
}

void CSlider::SetMarkChanges(bool on) { m_pSlider->SetMarkChanges(on); }
void CSlider::SetMarkColor(const QColor& colour) { m_pSlider->SetMarkColor(colour); }
void CSlider::SetGrooveGradient(const QString& stops) { m_pSlider->SetGrooveGradient(stops); }
bool CSlider::IsUnchanged() const { return m_pSlider ? m_pSlider->IsUnchanged() : false; }

// Switches only the controls; the labels and this widget itself keep their state.
void CSlider::SetEnabled(bool enabled)
{
    m_pSlider->setEnabled(enabled);
    if (m_pSpinBox)
        m_pSpinBox->setEnabled(enabled);
}

void CSlider::TriggerAction(int action) { m_pSlider->triggerAction(QAbstractSlider::SliderAction(action)); }
void CSlider::SingleStepMinus() { m_pSlider->SingleStepMinus(); }
void CSlider::SingleStepPlus() { m_pSlider->SingleStepPlus(); }

void CSlider::SetOpacity(float opacity)
{
    // The number-box variant always paints fully opaque.
    if (m_bWithSpinBox)
        opacity = 1.0f;
    for (COpacityLabel* label : {m_pLeftLabel, m_pRightLabel, m_pTitleLabel, m_pUnitLabel})
        if (label)
            label->SetOpacity(opacity);
    m_pSlider->SetOpacity(opacity);
}

// With tracking on, a drag from 50 over 53 to 57 emits SigValueChanged twice, and the release adds
// only SigControlFinished. With tracking off the release emits each once, or nothing if the drag
// ended at 50 again.
void CSlider::Report(int value, bool dragging)
{
    if (!dragging) {
        if (value != m_iReportedValue) {
            emit SigValueChanged();
            m_iReportedValue = value;
            m_bFinishPending = true;
        }
        if (m_bFinishPending) {
            emit SigControlFinished();
            m_bFinishPending = false;
        }
    } else if (m_bTracking && value != m_iReportedValue) {
        emit SigValueChanged();
        m_iReportedValue = value;
        m_bFinishPending = true;
    }
}

void CSlider::SliderUpdated()
{
    const int v = Clamp(m_pSlider->value(), m_iMin, m_iMax);
    m_pSlider->SetValue(v, true);
    if (m_pSpinBox)
        m_pSpinBox->SetValue(v, true);
    // Stored before Report so that a handler calling GetValue reads the new value.
    m_iValue = v;
    Report(v, m_pSlider->isSliderDown());
}

void CSlider::SpinBoxUpdated()
{
    const int v = Clamp(m_pSpinBox->value(), m_iMin, m_iMax);
    m_pSlider->SetValue(v, true);
    m_pSpinBox->SetValue(v, true);
    m_iValue = v;
    // An edit in the number box does not count as a drag, so a new value and its finish are
    // signalled together.
    Report(v, false);
}

} // namespace GUI
