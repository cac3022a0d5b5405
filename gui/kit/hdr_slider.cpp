/*
 * Builds one value control from a groove slider, a spin box and labels, and keeps three copies of
 * the value equal: the composite's own, the inner slider's and the spin box's. User input arrives
 * in sliderUpdated() or spinboxUpdated(), which write through setValueSnapped() with signals
 * blocked and then emit the composite's signals. m_iReportedValue remembers the last value
 * announced, so valueUpdated() goes out only on a change. The programmatic setters share
 * setValueSnapped() and emit none of these signals.
 */
#include "gui/kit/hdr_slider.h"

#include "engine/core/mp_engine.h"
#include "gui/kit/kit_functions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Stands for "nothing reported yet" in m_iReportedValue, so the next user action emits
// valueUpdated() even if the number is the same as before.
constexpr int kNoValue = 2147483647;

const char* const kArrowlessSpinBox =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

// Single step for the automatic step argument 5, from the width of the range.
int AutomaticStep(int min, int max)
{
    // Aims at about 20 steps over the range, then rounds to a handy number: 0..100 gives 5.1, cut
    // to 5, and so step 5. Doubles are used because the span of two ints may not fit an int.
    const int s = int((double(max) - double(min)) / 20.0 + double(0.1f));
    if (s <= 1)
        return 1;
    if (s == 2)
        return 2;
    if (s <= 7)
        return 5;
    if (s <= 15)
        return 10;
    if (s <= 36)
        return 25;
    if (s <= 74)
        return 50;
    if (s <= 174)
        return 100;
    if (s <= 374)
        return 250;
    if (s <= 749)
        return 500;
    return 1000;
}

// Converting a NaN or an out-of-range double to int is undefined in C++, so those cases are
// settled before the cast.
int TruncClamp(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

// Spans and offsets of a range are taken in 64 bits: a range such as
// -2147483648..2147483647 has a span that no int holds, and a position inside it
// added to the minimum may pass the int range on the way.
qint64 Span(int min, int max) { return qint64(max) - qint64(min); }

qint64 TruncTo64(float v)
{
    if (std::isnan(v))
        return 0;
    // The limit lies a little below the 64-bit maximum, which leaves room to add an int minimum to
    // the result without overflow.
    if (v >= 9.0e18f)
        return qint64(9000000000000000000LL);
    if (v <= -9.0e18f)
        return qint64(-9000000000000000000LL);
    return qint64(v);
}

// Halves away from zero, the sum formed in single precision (as GUI::Round).
qint64 Round64(float v) { return v >= 0.0f ? TruncTo64(v + 0.5f) : TruncTo64(v - 0.5f); }

int SaturateInt(qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); }

} // namespace

// ---------------------------------------------------------------- inner widgets

namespace Kit {

QSlider::QSlider(Qt::Orientation orientation, QWidget* parent) : ::QSlider(orientation, parent) {}
QSlider::~QSlider() = default;

void QSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Must be asked before the base class handles the release, because that clears the slider-down
    // state.
    if (!isSliderDown() && width() > 0) {
        // The press was not on the handle: jump to the release position; the
        // outermost slices of the width give the minimum and the maximum.
        const double x = event->position().x();
        // For 0..100 at width 204, x = 0 gives -1, which setValue() raises to 0; x = 102 gives 50;
        // x = 204 gives 101, cut to 100.
        setValue(TruncClamp(x / double(width()) * (double(maximum()) - minimum() + 2.0) + (double(minimum()) - 1.0)));
    }
    ::QSlider::mouseReleaseEvent(event);
}

void QSlider::keyPressEvent(QKeyEvent* event)
{
    // Key presses that come sooner than m_fKeyInterval after the last one handled are dropped,
    // which slows auto-repeat. They are still accepted, so they do not travel on to the parent.
    if (MP_GetElapsedMs(m_fLastKeyTicks) >= m_fKeyInterval) {
        m_fLastKeyTicks = MP_GetTicks();
        QAbstractSlider::keyPressEvent(event);
    } else {
        event->accept();
    }
}

// Strong focus leaves out focus by wheel. With wheelEvent() ignoring the wheel while unfocused,
// scrolling a page across the box moves the page and not the number.
QSpinBox::QSpinBox(QWidget* parent) : ::QSpinBox(parent) { setFocusPolicy(Qt::StrongFocus); }
QSpinBox::~QSpinBox() = default;

void QSpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        ::QSpinBox::wheelEvent(event);
    else
        event->ignore();
}

} // namespace Kit

// ---------------------------------------------------------------- composite

HDRSlider::HDRSlider(QWidget* parent, const QString& name, const QString& leftText, const QString& rightText,
                     const QString& unit, int min, int max, int step, int grating, bool tracking,
                     const QString& stops, bool centred)
    : QAbstractSlider(parent), m_bTracking(tracking)
{
    init(name, leftText, rightText, unit, min, max, step, grating, stops, true, centred);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& name, const QString& leftText, const QString& rightText,
                     bool centred)
    : QAbstractSlider(parent)
{
    // Step 5 asks for the automatic step, which is 5 for this range too. The single blank as stops
    // is too short for setGrooveGradient(), so the groove keeps its normal look.
    init(name, leftText, rightText, tr("%"), 0, 100, 5, 1, " ", true, centred);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& leftText, const QString& rightText) : QAbstractSlider(parent)
{
    init("UNDEFINED", leftText, rightText, "XXX", 0, 100, 5, 1, " ", false, false);
}

HDRSlider::~HDRSlider() = default;

::QSlider* HDRSlider::innerSlider() const { return m_pSlider; }
::QSpinBox* HDRSlider::spinBox() const { return m_pSpinBox; }

void HDRSlider::init(const QString& name, const QString& leftText, const QString& rightText, const QString& unit,
                     int min, int max, int step, int grating, const QString& stops, bool spinBoxShown, bool centred)
{
    // Comes first because the default value and the spin box set-up below read minimum() and
    // maximum().
    setRange(min, max);
    m_fLastClickTicks = 0.0;
    m_iReportedValue = kNoValue;
    m_iInitialMin = min;
    m_iInitialMax = max;
    m_bIsRadius = false;
    m_strName = name;
    m_strUnit = unit;

    setSingleStep(step == 5 ? AutomaticStep(min, max) : step);
    // No paging: a click beside the handle is answered by the jump in
    // Kit::QSlider::mouseReleaseEvent().
    setPageStep(0);
    setDefaultValueRelative(0.5f);
    // A grating of 1 means no snapping, and 0 is taken as 1.
    m_uGrating = grating == 0 ? 1u : unsigned(grating);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(bottom);

    auto* left = new QLabel(leftText, this);
    left->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    left->setStyleSheet("font: 9px;");
    auto* right = new QLabel(rightText, this);
    right->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    right->setStyleSheet("font: 9px;");
    m_pLeftLabel = left;
    m_pRightLabel = right;
    m_pTopRow = top;

    m_pNameLabel = new QLabel(name, this);
    m_pUnitLabel = new QLabel(unit, this);
    m_pUnitLabel->setStyleSheet("font: 11px;");
    m_pSpinBox = new Kit::QSpinBox(this);
    setupSpinBox();

    top->addWidget(left);
    auto* values = new QHBoxLayout;
    values->setSpacing(0);
    values->setContentsMargins(0, 0, 0, 0);
    if (centred)
        buildValueRowCentred(values);
    else
        buildValueRow(values);
    top->addLayout(values);
    top->addWidget(right);
    m_pValueRow = values;
    m_pNameLabel->setVisible(spinBoxShown);
    // Has to follow the building of the row, since the spacers it resizes exist only from then on.
    setSpinBoxVisible(spinBoxShown);

    m_pSlider = new Kit::QSlider(Qt::Horizontal, this);
    m_pSlider->setFixedHeight(14);
    m_pSlider->setRange(min, max);
    m_pSlider->setSingleStep(singleStep());
    m_pSlider->setPageStep(pageStep());
    // The inner slider always tracks, so the number follows a drag; m_bTracking decides only
    // whether sliderUpdated() reports during it.
    m_pSlider->setTracking(true);
    setGrooveGradient(stops);
    bottom->addWidget(m_pSlider);
    // Empty, and so without height, until the end texts have to move below the groove.
    m_pEndRow = new QHBoxLayout;
    m_pEndRow->setSpacing(0);
    m_pEndRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_pEndRow);

    // Connected last, so the set-up above triggers none of these slots. A release needs its own
    // connection because the value may not change at that moment, yet controlFinished() must go
    // out.
    connect(m_pSpinBox, &::QSpinBox::valueChanged, this, &HDRSlider::spinboxUpdated);
    connect(m_pSlider, &::QSlider::valueChanged, this, &HDRSlider::updateSpinBoxValue);
    connect(m_pSlider, &::QSlider::valueChanged, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &::QSlider::sliderReleased, this, &HDRSlider::sliderUpdated);
    connect(m_pSlider, &::QSlider::sliderPressed, this, &HDRSlider::sliderClicked);
}

void HDRSlider::setupSpinBox()
{
    m_pSpinBox->setFixedWidth(40);
    m_pSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pSpinBox->setRange(minimum(), maximum());
    m_pSpinBox->setStyleSheet(kArrowlessSpinBox);
    m_pSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    // A typed number takes effect on Enter or when focus leaves, not at each digit.
    m_pSpinBox->setKeyboardTracking(false);
}

void HDRSlider::buildValueRow(QHBoxLayout* row)
{
    m_pNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pNameLabel->setStyleSheet("font: 10px;");
    fitNameLabel();
    m_pUnitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_pNameLabel);
    row->addSpacing(2);
    row->addWidget(m_pSpinBox);
    row->addSpacing(2);
    row->addWidget(m_pUnitLabel);
}

void HDRSlider::buildValueRowCentred(QHBoxLayout* row)
{
    m_pNameLabel->setAlignment(Qt::AlignVCenter);
    m_pNameLabel->setStyleSheet("font: 10px;");
    m_pUnitLabel->setAlignment(Qt::AlignVCenter);
    m_pSpinBox->setAlignment(Qt::AlignVCenter);
    m_pSpacerLeft = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pSpacerRight = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addStretch(8);
    row->addWidget(m_pNameLabel);
    row->addSpacerItem(m_pSpacerLeft);
    row->addWidget(m_pSpinBox);
    row->addSpacerItem(m_pSpacerRight);
    row->addWidget(m_pUnitLabel);
    row->addStretch(8);
}

void HDRSlider::fitNameLabel()
{
    // At least 90 pixels, so that the values of a page stand in one column, and never
    // less than the caption needs: a narrower label would cut it.
    if (m_pSpacerLeft)
        return;   // the centred layout sizes the caption by its text alone
    // The size hint counts the style sheet's font only once the label is polished.
    m_pNameLabel->ensurePolished();
    m_pNameLabel->setMinimumWidth(std::max(90, m_pNameLabel->sizeHint().width()));
}

void HDRSlider::placeEndTexts()
{
    if (!m_pTopRow || !m_pEndRow || !m_pValueRow)
        return;
    // A caption that leaves no room for the end texts beside it would be drawn over
    // them: the end texts then go below the groove, at its two ends.
    m_pLeftLabel->ensurePolished();
    m_pRightLabel->ensurePolished();
    // Drops the row's cached sizes, which may date from before a change of caption.
    m_pValueRow->invalidate();
    const int inRow = m_pLeftLabel->sizeHint().width() + m_pValueRow->minimumSize().width()
                      + m_pRightLabel->sizeHint().width();
    const bool below = inRow > width();
    // Leaves the layout alone unless the side changes; this runs on every resize, and moving the
    // labels causes a new layout pass.
    if (below == m_bEndTextsBelow)
        return;
    m_bEndTextsBelow = below;
    m_pTopRow->removeWidget(m_pLeftLabel);
    m_pTopRow->removeWidget(m_pRightLabel);
    m_pEndRow->removeWidget(m_pLeftLabel);
    m_pEndRow->removeWidget(m_pRightLabel);
    // The labels are already out of the row, so only the stretch is left to delete.
    while (QLayoutItem* item = m_pEndRow->takeAt(0))
        delete item;
    if (below) {
        m_pLeftLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_pRightLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_pEndRow->addWidget(m_pLeftLabel);
        m_pEndRow->addStretch(1);
        m_pEndRow->addWidget(m_pRightLabel);
    } else {
        m_pLeftLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        m_pRightLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        m_pTopRow->insertWidget(0, m_pLeftLabel);
        m_pTopRow->addWidget(m_pRightLabel);
    }
    layout()->invalidate();
    updateGeometry();
}

void HDRSlider::resizeEvent(QResizeEvent* event)
{
    QAbstractSlider::resizeEvent(event);
    placeEndTexts();
}

void HDRSlider::setValueSnapped(int value)
{
    // Nearest multiple of the grating, halfway going up. Negative values are not
    // snapped: every slider with a grating above 1 starts at 0.
    if (m_uGrating > 1 && value >= 0) {
        // With a grating of 10, 14 becomes 19 - 9 = 10 and 15 becomes 20. A result above the
        // maximum is cut by setValue(): in 0..95, 95 snaps to 100 and ends at 95.
        const long long a = (long long)value + m_uGrating / 2;
        value = int(std::min<long long>(a - a % m_uGrating, 2147483647LL));
    }
    // All three copies change with signals blocked; otherwise the inner widgets would call
    // sliderUpdated() or spinboxUpdated(), which lead back here.
    const bool b0 = blockSignals(true);
    setValue(value);
    blockSignals(b0);
    if (m_pSpinBox) {
        const bool b1 = m_pSpinBox->blockSignals(true);
        m_pSpinBox->setValue(value);
        m_pSpinBox->blockSignals(b1);
    }
    if (m_pSlider) {
        const bool b2 = m_pSlider->blockSignals(true);
        m_pSlider->setValue(value);
        m_pSlider->blockSignals(b2);
    }
}

float HDRSlider::getValueRelative() const
{
    // A range of a single value has no relative position; 0 instead of a division
    // by zero.
    if (maximum() == minimum())
        return 0.0f;
    return float(qint64(value()) - minimum()) / float(Span(minimum(), maximum()));
}

float HDRSlider::getValueRelativeClamped() const
{
    if (maximum() <= minimum())
        return 0.0f;
    return GUI::ClampF(getValueRelative(), 0.0f, 1.0f);
}

void HDRSlider::setValueRelative(float fraction)
{
    fraction = GUI::ClampF(fraction, 0.0f, 1.0f);
    // The span plus one gives each value an equal share of the fraction: in 0..100, 0.5 gives
    // 50.5, cut to 50, and 1.0 gives 101, which setValue() holds at 100.
    setValueSnapped(SaturateInt(minimum() + TruncTo64(float(Span(minimum(), maximum()) + 1) * fraction)));
}

void HDRSlider::loadValueRelative(float fraction)
{
    setValueRelative(fraction);
    // Counts the loaded value as reported, so a release that leaves it unchanged emits no
    // valueUpdated().
    m_iReportedValue = m_pSlider->value();
}

void HDRSlider::setValueRelativeRounded(float fraction)
{
    // Rounds over the plain span, so it can differ from setValueRelative(): in 0..100, 0.994 gives
    // 99 here and 100 there.
    setValueSnapped(int(std::clamp<qint64>(minimum() + Round64(float(Span(minimum(), maximum())) * fraction),
                                           minimum(), maximum())));
}

// Clamped to the range of this moment, so a new range must be set before the default that belongs
// to it.
void HDRSlider::setDefaultValue(int value) { m_iDefaultValue = GUI::Clamp(value, minimum(), maximum()); }

void HDRSlider::setDefaultValueRelative(float fraction)
{
    fraction = GUI::ClampF(fraction, 0.0f, 1.0f);
    setDefaultValue(SaturateInt(minimum() + TruncTo64(float(Span(minimum(), maximum())) * fraction)));
}

void HDRSlider::setDefaultValueRelativeRounded(float fraction)
{
    setDefaultValue(SaturateInt(minimum() + Round64(float(Span(minimum(), maximum())) * fraction)));
}

float HDRSlider::getDefaultValueRelative() const
{
    if (maximum() == minimum())
        return 0.0f;
    return float(qint64(m_iDefaultValue) - minimum()) / float(Span(minimum(), maximum()));
}

void HDRSlider::resetToDefault()
{
    // Emits nothing; forgetting the reported value makes the next user action announce itself.
    setValueSnapped(m_iDefaultValue);
    m_iReportedValue = kNoValue;
}

void HDRSlider::setName(const QString& name)
{
    m_strName = name;
    m_pNameLabel->setText(name);
    fitNameLabel();
    placeEndTexts();
}

void HDRSlider::setGrooveGradient(const QString& stops)
{
    if (stops.length() > 1)
        m_pSlider->setStyleSheet("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, " +
                                 stops + "); }");
}

void HDRSlider::setSpinBoxVisible(bool visible)
{
    if (m_pSpinBox && m_pUnitLabel) {
        m_pSpinBox->setVisible(visible);
        m_pUnitLabel->setVisible(visible);
    }
    // Only the centred row has spacers. They shrink to nothing with the hidden box so that the
    // caption stays in the middle, and the layout must be told, as a spacer does not do that
    // itself.
    if (m_pSpacerLeft && m_pSpacerRight) {
        const int w = visible ? 4 : 0;
        m_pSpacerLeft->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pSpacerRight->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        if (layout())
            layout()->invalidate();
    }
}

void HDRSlider::setSpinBoxWidth(int width) { m_pSpinBox->setFixedWidth(width); }

void HDRSlider::setEnabledSilently(bool enabled)
{
    const bool blocked = blockSignals(true);
    setEnabled(enabled);
    blockSignals(blocked);
    // The spin box is a child and takes its enabled state from this widget, so its style is chosen
    // after setEnabled().
    updateSpinBoxStyle();
}

void HDRSlider::updateSpinBoxStyle()
{
    if (m_pSpinBox->isEnabled()) {
        m_pSpinBox->setStyleSheet(kArrowlessSpinBox);
        return;
    }
    // The number takes the background colour, so it disappears.
    const QColor c = m_pSpinBox->palette().color(m_pSpinBox->backgroundRole());
    m_pSpinBox->setStyleSheet(QString(kArrowlessSpinBox) + " " +
                              QString::asprintf("QSpinBox { color : rgba( %i, %i, %i, %i ); }", c.red(), c.green(),
                                                c.blue(), c.alpha()));
}

void HDRSlider::updateSpinBoxValue(int value)
{
    // Unblocked, each step of a drag would enter spinboxUpdated() and emit controlFinished() too
    // early.
    const bool blocked = m_pSpinBox->blockSignals(true);
    m_pSpinBox->setValue(value);
    m_pSpinBox->blockSignals(blocked);
}

void HDRSlider::sliderUpdated()
{
    const bool down = m_pSlider->isSliderDown();
    // Without tracking, a drag changes only the inner slider and the number; the composite's value
    // and signals wait for the release.
    if (!down || m_bTracking) {
        setValueSnapped(m_pSlider->value());
        // Read back after snapping: with a grating of 10, a drag from 11 to 14 stays at 10 and is
        // reported once.
        if (m_pSlider->value() != m_iReportedValue) {
            m_iReportedValue = m_pSlider->value();
            emit valueUpdated();
        }
    }
    if (!down)
        emit controlFinished();
    else if (m_bTracking)
        emit controlUpdated();
}

void HDRSlider::spinboxUpdated()
{
    setValueSnapped(m_pSpinBox->value());
    // Keeps a handler of the signals below that sets the spin box from entering this slot again.
    const bool blocked = m_pSpinBox->blockSignals(true);
    if (m_pSlider->value() != m_iReportedValue) {
        m_iReportedValue = m_pSlider->value();
        emit valueUpdated();
    }
    emit controlFinished();
    m_pSpinBox->blockSignals(blocked);
}

void HDRSlider::sliderClicked()
{
    if (!m_bResetOnDoubleClick)
        return;
    // Two presses on the handle within 200 ms reset the value; 0 means no press so far. The reset
    // is silent, and the release that follows runs sliderUpdated(), which reports it because the
    // reported value was cleared.
    if (m_fLastClickTicks != 0.0 && MP_GetElapsedMs(m_fLastClickTicks) <= 200.0) {
        setValueSnapped(m_iDefaultValue);
        m_iReportedValue = kNoValue;
    }
    m_fLastClickTicks = MP_GetTicks();
}

void HDRSlider::paintEvent(QPaintEvent* event)
{
    if (m_bIsRadius) {
        // The maximum of a radius slider follows the kernel multiplier and is checked at each
        // paint: a multiplier of 1.5 with an initial maximum of 100 gives 300.
        const int n = TruncClamp(double(MP_UI_GetUnitKernelMultiplier()) * m_iInitialMax * 2.0 + 0.5);
        const int m = maximum();
        if (n != m) {
            std::printf("SliderMax from %d to %d\n", m, n);
            std::fflush(stdout);
            // Nothing may be reported from inside a paint. setValueSnapped() restores the blocked
            // state it finds, so the signals stay blocked until the end.
            const bool b0 = blockSignals(true);
            const bool b1 = m_pSlider->blockSignals(true);
            const bool b2 = m_pSpinBox->blockSignals(true);
            // Taken before setRange(), which may clamp the value and so lose the relative
            // position.
            const float r = getValueRelative();
            setRange(m_iInitialMin, n);
            // Scales the default with the range: 50 of 0..100 becomes 150 of 0..300. The test
            // avoids dividing by a maximum of zero.
            if (m > 0)
                setDefaultValue(TruncClamp((double(m_iDefaultValue) - m_iInitialMin) * n / m + m_iInitialMin + 0.5));
            m_pSlider->setRange(m_iInitialMin, n);
            m_pSpinBox->setRange(m_iInitialMin, n);
            // Needs the new ranges in both inner widgets, or they would cut the value at the old
            // maximum.
            setValueRelative(r);
            m_pSpinBox->blockSignals(b2);
            m_pSlider->blockSignals(b1);
            blockSignals(b0);
        }
    }
    QWidget::paintEvent(event);
}
