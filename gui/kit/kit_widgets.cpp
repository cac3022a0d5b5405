/*
 * Gives Qt's slider, spin box, check box, buttons, labels and frames the kit's own signals,
 * marking and painting. The slider, spin box and check box remember the value they last reported:
 * a native change signal or a setter compares against it, emits SigValueChanged on a difference
 * and then moves it on, so that one change is not reported twice. Their setters block the native
 * signal and therefore refresh the style sheet themselves. With marking on, a value off its
 * reference adds a colour rule to the base sheet. The opacity widgets draw themselves, since the
 * opacity must be set on the painter before anything is drawn.
 */
#include "gui/kit/kit_widgets.h"

#include "gui/kit/kit_functions.h"
#include "gui/kit/kit_host.h"

#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QTextOption>
#include <QTimer>
#include <QWheelEvent>

namespace GUI {

namespace {
// Sets a value widget's value, bounded to its range, without its own change
// signal; true when the value now differs from the one last reported.
template <class Widget>
bool setSilently(Widget& widget, int value, int reported)
{
    // Keeps the widget's ValueChanged slot from running, so the caller has to emit and restyle;
    // the former blocking state returns when the function ends.
    const QSignalBlocker blocker(&widget);
    widget.setValue(Clamp(value, widget.minimum(), widget.maximum()));
    return widget.value() != reported;
}

// Gives "#rrggbb", ready for a style sheet; transparency is dropped.
QString ColourName(const QColor& c) { return c.name(); }

// A colour of the active style read as a hexadecimal number; false when the
// resolver gives none.
bool StyleColour(const char* placeholder, QColor* colour)
{
    bool ok = false;
    // The text must be bare hexadecimal digits: "1A2B3C" parses, while a leading "#" or the empty
    // text of a missing main window fails and leaves the caller's colour untouched.
    const uint rgb = ResolveStyleSheet(placeholder).trimmed().toUInt(&ok, 16);
    if (ok)
        *colour = QColor::fromRgb(0xff000000u | (rgb & 0xffffffu));
    return ok;
}

} // namespace

// ---------------------------------------------------------------- opacity widgets

COpacityGroupBox::COpacityGroupBox(QWidget* parent) : COpacityBase<QGroupBox>(parent) {}

void COpacityGroupBox::paintEvent(QPaintEvent*)
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QStylePainter painter(this);
    painter.setOpacity(m_fOpacity);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

COpacityLabel::COpacityLabel(const QString& text, QWidget* parent) : COpacityBase<QLabel>(text, parent) {}

// Replaces QLabel's painting, so the text is drawn plain, from the top left and wrapped at words;
// QLabel's own alignment, rich text and pixmap have no effect here.
void COpacityLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_fOpacity);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(QRectF(contentsRect()), text(), option);
}

COpacityPushButton::COpacityPushButton(QWidget* parent) : COpacityBase<QPushButton>(parent) {}

void COpacityPushButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QStylePainter painter(this);
    painter.setOpacity(m_fOpacity);
    painter.drawControl(QStyle::CE_PushButton, option);
}

// ---------------------------------------------------------------- slider

COpacitySlider::COpacitySlider(int min, int max, QWidget* parent)
    : COpacityBase<QSlider>(parent),
      m_iResetValue((min + max) / 2),
      m_iReferenceValue((min + max) / 2),
      m_iReportedValue((min + max) / 2)
{
    // Runs for 100 ms after a handled key press; keyPressEvent swallows further presses meanwhile.
    m_pKeyTimer = new QTimer(this);
    m_pKeyTimer->setSingleShot(true);
    m_pKeyTimer->setInterval(100);
    // The range has to come before the value, because Qt's default range ends at 99 and would cut
    // a larger midpoint. The signals are connected after both, so the start value is not reported.
    setRange(min, max);
    setValue((min + max) / 2);
    setOrientation(Qt::Horizontal);
    setSingleStep(1);
    // With a zero page step, paging from a press on the groove or from the page keys leaves the
    // value alone; mouseReleaseEvent does the jump instead.
    setPageStep(0);
    connect(this, &QSlider::valueChanged, this, &COpacitySlider::ValueChanged);
    connect(this, &QSlider::sliderReleased, this, &COpacitySlider::SliderReleased);
    UpdateStyleSheet();
}

COpacitySlider::~COpacitySlider() = default;

// Even a silent call moves the reported value, so a later native signal for the same value stays
// quiet. CSlider sets the value again silently from within SigValueChanged, which is harmless
// because the value is already in place.
void COpacitySlider::SetValue(int value, bool silent)
{
    if (setSilently(*this, value, m_iReportedValue)) {
        if (!silent)
            emit SigValueChanged();
        m_iReportedValue = this->value();
    }
    UpdateStyleSheet();
}

// Bounded to the range in force at the call; a later change of range does not adjust it.
void COpacitySlider::SetResetValue(int value) { m_iResetValue = Clamp(value, minimum(), maximum()); }
void COpacitySlider::SetReferenceValue(int value) { m_iReferenceValue = Clamp(value, minimum(), maximum()); }

// False while marking is off, even if the value equals the reference.
bool COpacitySlider::IsUnchanged() const { return m_bMarkChanges && value() == m_iReferenceValue; }

// The stops are spliced into the gradient as they are, so they must be in Qt's form, such as
// "stop:0 #000000, stop:1 #ffffff", and run from left to right. An empty text removes the
// gradient.
void COpacitySlider::SetGrooveGradient(const QString& stops)
{
    if (stops.isEmpty())
        m_strStyleSheet.clear();
    else
        m_strStyleSheet =
            "QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, " + stops + "); }";
    UpdateStyleSheet();
}

// With marking on and a reference of 50, the value 51 adds the handle rules and a return to 50
// removes them. They are appended to the base text, which must therefore consist of complete
// rules.
void COpacitySlider::UpdateStyleSheet()
{
    QString wanted = m_strStyleSheet;
    if (m_bMarkChanges && value() != m_iReferenceValue) {
        QString mark = "QSlider::handle:horizontal { background: COLOR_TAG0; }"
                       "QSlider::handle:horizontal:hover { background: COLOR_TAG1; }";
        mark.replace("COLOR_TAG0", ColourName(m_colorMark));
        mark.replace("COLOR_TAG1", ColourName(m_colorMark.lighter(130)));
        wanted += mark;
    }
    // Setting a style sheet makes Qt restyle the widget, and this runs on each step of a drag, so
    // an unchanged text is not set again.
    if (wanted != styleSheet())
        setStyleSheet(wanted);
}

// Asks the style for the handle's rectangle at the current value, so the answer changes as soon as
// the value does.
bool COpacitySlider::IsOverHandle(const QPoint& position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(position);
}

// Remembers the hovered part for paintEvent and repaints only when it changes, not on each pointer
// move.
void COpacitySlider::UpdateHover(const QPoint& position)
{
    const QStyle::SubControl hover = IsOverHandle(position) ? QStyle::SC_SliderHandle : QStyle::SC_None;
    if (hover != m_iHoverControl) {
        m_iHoverControl = hover;
        repaint();
    }
}

// SetValue bounds the result, so a step at the end of the range changes nothing and emits nothing.
void COpacitySlider::SingleStepMinus()
{
    if (isEnabled())
        SetValue(value() - singleStep(), false);
}

void COpacitySlider::SingleStepPlus()
{
    if (isEnabled())
        SetValue(value() + singleStep(), false);
}

void COpacitySlider::ValueChanged()
{
    UpdateStyleSheet();
    if (value() != m_iReportedValue) {
        emit SigValueChanged();
        m_iReportedValue = value();
    }
}

// Passed on even when the value has not changed; CSlider decides what is left to report.
void COpacitySlider::SliderReleased()
{
    UpdateStyleSheet();
    emit SigSliderReleased();
}

bool COpacitySlider::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // Qt gives a leave event the position (-1, -1), which is off the handle, so leaving clears
        // the hover mark.
        UpdateHover(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    default:
        break;
    }
    return QSlider::event(event);
}

void COpacitySlider::mousePressEvent(QMouseEvent* event)
{
    // Qt delivers a double click as press, release, double click, release. This flag carries a
    // jump made by the first release to the double click, so a new press has to clear it.
    m_bJumped = false;
    QSlider::mousePressEvent(event);
}

void COpacitySlider::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // Also true after a drag whose pointer has left the handle. After a double click the handle
    // has moved to the reset value, and without the flag this closing release would pull it back
    // to the pointer.
    if (!IsOverHandle(position) && !m_bDoubleClicked) {
        // Jump so that the handle's centre lies under the pointer.
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect g = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect h = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        // The last position of the handle's left edge. The maximum keeps the travel from going
        // negative when the handle is wider than the groove.
        const int end = std::max(g.left(), g.right() - h.width());
        const int travel = end - g.left();
        // Without travel there is no position to map; the value stays.
        if (travel > 0) {
            // Example: a groove from 0 to 109 and a handle 9 wide give an end and travel of 100
            // and a half of 4. A release at x = 54 yields p = 50 and the fraction 0.5, so a range
            // of 0 to 200 gets 100. A release at x = 2 is bounded to p = 0, the minimum.
            const int half = (h.left() + h.right()) / 2 - h.left();
            const int p = Clamp(position.x() - half, g.left(), end);
            const float fraction = float(p - g.left()) / float(travel);
            const int v = minimum() + Round(float(maximum() - minimum()) * fraction);
            SetValue(v, false);
        }
        // The handle may have moved under a resting pointer, which brings no hover event of its
        // own.
        UpdateHover(position);
        m_bJumped = true;
    }
    m_bDoubleClicked = false;
    // Follows the jump so that, at the end of a drag, the slider still counts as down while the
    // value changes, and the release signal then finishes the drag with the final value.
    QSlider::mouseReleaseEvent(event);
}

void COpacitySlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // If the first click jumped, the handle now lies under the pointer only because of that;
    // without m_bJumped a quick double click on the groove would reset the value.
    if (IsOverHandle(position) && !m_bJumped) {
        // The plain setter lets the native signal run, so ValueChanged restyles and reports the
        // reset.
        setValue(m_iResetValue);
        UpdateHover(position);
        m_bDoubleClicked = true;
    }
    // The plain handling treats the double click as a further press.
    QWidget::mouseDoubleClickEvent(event);
}

void COpacitySlider::wheelEvent(QWheelEvent* event)
{
    // Without focus the wheel belongs to the scrolling panel around the slider.
    if (hasFocus())
        QAbstractSlider::wheelEvent(event);
    else
        event->ignore();
}

void COpacitySlider::keyPressEvent(QKeyEvent* event)
{
    // Held keys move the slider at most once per 100 ms.
    if (!m_pKeyTimer->isActive()) {
        // Any handled key starts the pause, not just those that move the slider.
        QAbstractSlider::keyPressEvent(event);
        m_pKeyTimer->start();
    } else {
        // Accepted so that a swallowed press does not go on to the parent.
        event->accept();
    }
}

// Wheel focus is allowed only while the slider has focus; focusOutEvent takes it back, so that
// scrolling a panel across the slider does not move the focus to it.
void COpacitySlider::focusInEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::WheelFocus);
    QSlider::focusInEvent(event);
}

void COpacitySlider::focusOutEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::StrongFocus);
    QSlider::focusOutEvent(event);
}

void COpacitySlider::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Limits drawing to groove and handle, without tick marks; the active part set next lets the
    // style show the handle as hovered.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.activeSubControls = m_iHoverControl;
    QStylePainter painter(this);
    painter.setOpacity(m_fOpacity);
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

// ---------------------------------------------------------------- spin box

CSpinBox::CSpinBox(int min, int max, QWidget* parent)
    : QSpinBox(parent),
      m_iResetValue((min + max) / 2),
      m_iReferenceValue((min + max) / 2),
      m_iReportedValue((min + max) / 2),
      m_strStyleSheet("QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }")
{
    // As in the slider, the range precedes the value and the connection follows both, so
    // construction reports nothing.
    setRange(min, max);
    setValue((min + max) / 2);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Text left invalid at the end of an edit falls back to the previous valid value.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // Typing 120 reports once, on Enter or loss of focus, instead of reporting 1 and 12 on the
    // way.
    setKeyboardTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSpinBox::valueChanged, this, &CSpinBox::ValueChanged);
    UpdateStyleSheet();
}

CSpinBox::~CSpinBox() = default;

void CSpinBox::SetValue(int value, bool silent)
{
    if (setSilently(*this, value, m_iReportedValue)) {
        if (!silent)
            emit SigValueChanged();
        m_iReportedValue = this->value();
    }
    UpdateStyleSheet();
}

void CSpinBox::Reset(bool silent)
{
    if (value() != m_iResetValue)
        SetValue(m_iResetValue, silent);
}

void CSpinBox::SetResetValue(int value) { m_iResetValue = Clamp(value, minimum(), maximum()); }
void CSpinBox::SetReferenceValue(int value) { m_iReferenceValue = Clamp(value, minimum(), maximum()); }

// Replaces the constructor's sheet entirely, including its zero-size button rules. The text must
// consist of complete rules, since the marking rule is appended to it.
void CSpinBox::SetBaseStyleSheet(const QString& styleSheet)
{
    m_strStyleSheet = styleSheet;
    UpdateStyleSheet();
}

void CSpinBox::ValueChanged()
{
    UpdateStyleSheet();
    if (value() != m_iReportedValue) {
        emit SigValueChanged();
        m_iReportedValue = value();
    }
}

void CSpinBox::UpdateStyleSheet()
{
    QString wanted = m_strStyleSheet;
    if (m_bMarkChanges && value() != m_iReferenceValue)
        wanted += QString("QSpinBox { color: COLOR_TAG; }").replace("COLOR_TAG", ColourName(m_colorMark));
    if (wanted != styleSheet())
        setStyleSheet(wanted);
}

void CSpinBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void CSpinBox::focusInEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::WheelFocus);
    QSpinBox::focusInEvent(event);
}

void CSpinBox::focusOutEvent(QFocusEvent* event)
{
    setFocusPolicy(Qt::StrongFocus);
    QSpinBox::focusOutEvent(event);
}

// ---------------------------------------------------------------- check box

CCheckBox::CCheckBox(QWidget* parent) : QCheckBox(parent)
{
    setChecked(false);
    connect(this, &QCheckBox::toggled, this, &CCheckBox::Toggled);
    UpdateStyleSheet();
}

CCheckBox::~CCheckBox() = default;

// The former blocking state is restored rather than cleared, so a block set by the caller
// survives. Toggled does not run meanwhile, which is why reporting and restyling are repeated
// here.
void CCheckBox::SetChecked(bool checked, bool silent)
{
    const bool blocked = blockSignals(true);
    setChecked(checked);
    blockSignals(blocked);
    if (isChecked() != m_bReportedState) {
        if (!silent)
            emit SigValueChanged();
        m_bReportedState = isChecked();
    }
    UpdateStyleSheet();
}

void CCheckBox::Toggled(bool)
{
    UpdateStyleSheet();
    if (isChecked() != m_bReportedState) {
        emit SigValueChanged();
        m_bReportedState = isChecked();
    }
}

void CCheckBox::UpdateStyleSheet()
{
    QString wanted = m_strStyleSheet;
    // Both indicator states get the colour, because the differing state may be the checked or the
    // unchecked one.
    if (m_bMarkChanges && isChecked() != m_bReferenceState)
        wanted += QString("QCheckBox::indicator:checked { background: COLOR_TAG; }"
                          "QCheckBox::indicator:unchecked { background: COLOR_TAG; }")
                      .replace("COLOR_TAG", ColourName(m_colorMark));
    if (wanted != styleSheet())
        setStyleSheet(wanted);
}

// ---------------------------------------------------------------- push buttons

CPushButton::CPushButton(QWidget* parent) : QPushButton(parent) {}
CPushButton::~CPushButton() = default;

// Takes over the button's whole style sheet: any other text set on it is lost, and false clears
// it.
void CPushButton::SetChanged(bool changed)
{
    const QString wanted =
        changed ? QString("QPushButton { border: 2px solid COLOR_TAG; }").replace("COLOR_TAG", ColourName(m_colorMark))
                : QString();
    if (wanted != styleSheet())
        setStyleSheet(wanted);
}

// With block set, no toggled signal goes out and the earlier blocking state returns afterwards;
// otherwise signals run as they stand.
void CPushButton::SetChecked(bool checked, bool block)
{
    const bool blocked = block ? blockSignals(true) : signalsBlocked();
    setChecked(checked);
    if (block)
        blockSignals(blocked);
}

CContextMenuPushButton::CContextMenuPushButton(QWidget* parent) : QPushButton(parent) {}
CContextMenuPushButton::~CContextMenuPushButton() = default;

void CContextMenuPushButton::contextMenuEvent(QContextMenuEvent* event)
{
    // An id of -1 means no menu. The position is global, so a receiver can open a menu there
    // without knowing the button.
    if (isEnabled() && m_iContextMenuId != -1 && (!m_bOnlyWhenChecked || isChecked()))
        emit SigContextMenu(m_iContextMenuId, event->globalPos());
    // Left unhandled so that it goes on to the parent.
    QWidget::contextMenuEvent(event);
}

// ---------------------------------------------------------------- labels and frames

CBaseLabel::CBaseLabel(QWidget* parent) : QLabel(parent) {}
CBaseLabel::~CBaseLabel() = default;

// A border of 5 turns 100 by 40 into 90 by 30. A border of 20 uses up the whole height, and the
// result is an empty rectangle at the origin.
QRectF CBaseLabel::GetInnerRect() const
{
    const QRectF r(contentsRect());
    const qreal twice = 2.0 * m_fBorder;
    if (twice < r.width() && twice < r.height())
        return r.adjusted(m_fBorder, m_fBorder, -m_fBorder, -m_fBorder);
    return QRectF(0, 0, 0, 0);
}

QRectF CBaseLabel::GetPixmapRect() const
{
    const QPixmap p = pixmap();
    if (p.isNull())
        return QRectF(0, 0, 0, 0);
    return QRectF(QPointF(0, 0), QSizeF(p.size()));
}

// In a label 200 wide, x = 50 gives 0.25 and x = 250 is held at 1. The size test prevents a
// division by zero.
QPointF CBaseLabel::MapToRelative(const QPoint& position) const
{
    const QRectF r(contentsRect());
    const float w = float(r.width());
    const float h = float(r.height());
    if (w <= 0.0f || h <= 0.0f)
        return QPointF(0, 0);
    return QPointF(ClampF(float(position.x()) / w, 0.0f, 1.0f), ClampF(float(position.y()) / h, 0.0f, 1.0f));
}

void CBaseLabel::DrawFrame(QPainter& painter) const
{
    painter.save();
    const QRect r = contentsRect();
    QColor colour;
    // Without a resolvable style colour no frame is drawn. QRect's right and bottom are the last
    // pixels inside, so the lines stay within the contents.
    if (r.isValid() && StyleColour("STYLE_MAINCOLOR-2", &colour)) {
        painter.setPen(QPen(colour, 1, Qt::SolidLine));
        painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
        painter.drawLine(r.right(), r.bottom(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    }
    painter.restore();
}

QColor CBaseLabel::GetBackgroundColor() const
{
    QColor colour(Qt::black);
    // The result can be ignored: on failure the colour stays black.
    StyleColour("STYLE_BACKGROUND", &colour);
    return colour;
}

iCBaseLabel::iCBaseLabel(QWidget* parent) : QLabel(parent) {}
iCBaseLabel::~iCBaseLabel() = default;

// Both sides must exceed twice the border, so a width of 10 with a border of 5 already gives a
// null rectangle.
QRect iCBaseLabel::GetInnerRect() const
{
    const QRect r = contentsRect();
    if (r.isValid() && r.width() > 2 * m_iBorder && r.height() > 2 * m_iBorder)
        return QRect(r.left() + m_iBorder, r.top() + m_iBorder, r.width() - 2 * m_iBorder, r.height() - 2 * m_iBorder);
    return QRect();
}

QPointF iCBaseLabel::MapToRelative(const QPoint& position) const
{
    const QRect r = contentsRect();
    if (!r.isValid() || r.isEmpty())
        return QPointF(0, 0);
    return QPointF(ClampF(float(position.x()) / float(r.width()), 0.0f, 1.0f),
                   ClampF(float(position.y()) / float(r.height()), 0.0f, 1.0f));
}

CSectionFrame::CSectionFrame(QWidget* parent) : QFrame(parent)
{
    // The selector "#Frame" in showEvent finds the frame by this name, so the two must change
    // together.
    setObjectName("Frame");
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

CSectionFrame::~CSectionFrame() = default;

void CSectionFrame::showEvent(QShowEvent* event)
{
    // Follows the active colour style each time the frame is shown.
    const QString wanted = ResolveStyleSheet("#Frame { border: 1px solid; border-color: #STYLE_MAINCOLOR-2; }");
    // Avoids restyling on each show while the colours are the same. Without a main window the text
    // is empty, which removes the border rule.
    if (wanted != styleSheet())
        setStyleSheet(wanted);
    QFrame::showEvent(event);
}

} // namespace GUI
