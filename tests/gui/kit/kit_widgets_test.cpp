// Kit widgets driven with real events: quiet reporting, change marking, the slider's
// release jump and double-click reset, the key gate, the wheel rule, and the labels.
#include "gui/kit/kit_widgets.h"
#include "gui/kit/kit_functions.h"

#include "test_main_window.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Builds a left-button event by hand and delivers it with sendEvent, which returns after the
// widget has handled it, so a test can check the result on the next line without running the event
// loop.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    // Qt's buttons() gives the state after the event, so a release carries no button while a press
    // or double click still carries the left one.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Click(QWidget* w, QPoint pos)
{
    SendMouse(w, QEvent::MouseButtonPress, pos);
    SendMouse(w, QEvent::MouseButtonRelease, pos);
}

// A real double click: press, release, double click, release.
void DoubleClick(QWidget* w, QPoint pos)
{
    Click(w, pos);
    SendMouse(w, QEvent::MouseButtonDblClick, pos);
    SendMouse(w, QEvent::MouseButtonRelease, pos);
}

// Asks the style where it places the groove or handle for the slider's present state. The option
// is filled by hand because initStyleOption is protected. The handle rectangle follows
// sliderPosition, so a result goes stale once the value changes and must be fetched again.
QRect StyleRect(GUI::COpacitySlider* s, QStyle::SubControl sc)
{
    QStyleOptionSlider o;
    o.initFrom(s);
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = s->sliderPosition();
    o.sliderValue = s->value();
    o.orientation = s->orientation();
    o.upsideDown = false;
    o.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &o, sc, s);
}

// Sends one upward wheel step (angle delta 120) and returns whether it was accepted. False means
// the widget, and any parent the event went on to, left it alone.
bool SendWheel(QWidget* w)
{
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
    return e.isAccepted();
}

} // namespace

TEST(KitSlider, StartsInTheMiddleOfItsRange)
{
    GUI::COpacitySlider a(0, 100);
    EXPECT_EQ(a.value(), 50);
    EXPECT_EQ(a.ResetValue(), 50);
    EXPECT_EQ(a.ReferenceValue(), 50);
    GUI::COpacitySlider b(-5, 0);
    // The middle of -5 and 0 is -2.5; the expected start value is -2, not -3.
    EXPECT_EQ(b.value(), -2);
    EXPECT_EQ(b.pageStep(), 0);
}

TEST(KitSlider, QuietReporting)
{
    GUI::COpacitySlider s(0, 100);
    QSignalSpy spy(&s, &GUI::COpacitySlider::SigValueChanged);
    s.SetValue(50, false); // the value it last reported
    EXPECT_EQ(spy.count(), 0);
    // Had the slider still remembered 50 as reported, the setValue(50) below would stay silent.
    // The count of 1 there shows that a silent set moves the remembered value to 70.
    s.SetValue(70, true); // silent, but the reported value follows
    EXPECT_EQ(spy.count(), 0);
    s.setValue(50); // a plain Qt setter, as the user would
    EXPECT_EQ(spy.count(), 1);
    s.setValue(50);
    s.SetValue(50, false);
    EXPECT_EQ(spy.count(), 1);
    s.SetValue(500, false); // clamped to 100
    EXPECT_EQ(s.value(), 100);
    EXPECT_EQ(spy.count(), 2);
    // A disabled slider ignores the step, so the value stays at 100; the same call after enabling
    // gives 99 and one more signal.
    s.setEnabled(false);
    s.SingleStepMinus();
    EXPECT_EQ(s.value(), 100);
    s.setEnabled(true);
    s.SingleStepMinus();
    EXPECT_EQ(s.value(), 99);
    EXPECT_EQ(spy.count(), 3);
}

TEST(KitSlider, ChangeMarking)
{
    GUI::COpacitySlider s(0, 100);
    EXPECT_FALSE(s.IsUnchanged()); // marking off, even at the reference
    s.SetValue(80, true);
    s.SetMarkColor(QColor(0, 0, 255));
    s.SetMarkChanges(true);
    EXPECT_TRUE(s.styleSheet().isEmpty()); // no restyle until the next value change
    EXPECT_FALSE(s.IsUnchanged());
    // Even a silent value change rebuilds the style sheet, which is when the marking switched on
    // above becomes visible.
    s.SetValue(81, true);
    EXPECT_TRUE(s.styleSheet().contains("background: #0000ff;"));
    EXPECT_TRUE(s.styleSheet().contains(QColor(0, 0, 255).lighter(130).name()));
    // Unlike SetMarkChanges, a new gradient restyles at once. The groove rule comes first in the
    // sheet, and an empty gradient drops it so that the handle rule leads again.
    s.SetGrooveGradient("stop:0 #000000, stop:1 #ffffff");
    EXPECT_TRUE(s.styleSheet().startsWith("QSlider::groove:horizontal { background: qlineargradient("));
    s.SetGrooveGradient("");
    EXPECT_TRUE(s.styleSheet().startsWith("QSlider::handle:horizontal { background: #0000ff; }"));
    // 50 is the reference value, so with marking still on the slider counts as unchanged and its
    // sheet is emptied.
    s.SetValue(50, true);
    EXPECT_TRUE(s.IsUnchanged());
    EXPECT_TRUE(s.styleSheet().isEmpty());
}

TEST(KitSlider, ReleaseJumpCentresTheHandleUnderThePointer)
{
    GUI::COpacitySlider s(0, 1000);
    s.resize(300, 24);
    s.show();
    QSignalSpy released(&s, &GUI::COpacitySlider::SigSliderReleased);
    const QRect g = StyleRect(&s, QStyle::SC_SliderGroove);
    const QRect h = StyleRect(&s, QStyle::SC_SliderHandle);
    // The furthest left edge the handle is expected to reach. The max keeps end from falling below
    // g.left(), which std::clamp needs for a valid range.
    const int end = std::max(g.left(), g.right() - h.width());
    // Distance from the handle's left edge to its centre in whole pixels. QRect::right() is left +
    // width - 1, so a handle from 100 to 109 gives 104 - 100 = 4.
    const int half = (h.left() + h.right()) / 2 - h.left();

    const int x = g.left() + 40;
    ASSERT_LT(x, h.left()); // left of the handle, on the groove
    Click(&s, QPoint(x, s.height() / 2));
    // Worked example: with g.left() 0, end 280 and half 5, x is 40 and p is 35, so the expected
    // value is 1000 * 35 / 280 = 125.
    const int p = std::clamp(x - half, g.left(), end);
    EXPECT_EQ(s.value(), GUI::Round(1000.0f * (float(p - g.left()) / float(end - g.left()))));
    const QRect moved = StyleRect(&s, QStyle::SC_SliderHandle);
    // One pixel of tolerance covers the rounding to a whole value and back to a whole pixel.
    EXPECT_LE(std::abs(moved.center().x() - x), 1);

    // Clicks at the outer edges lie beyond the handle's travel and must clamp to the minimum and
    // maximum.
    Click(&s, QPoint(0, s.height() / 2));
    EXPECT_EQ(s.value(), 0);
    Click(&s, QPoint(s.width() - 1, s.height() / 2));
    EXPECT_EQ(s.value(), 1000);
}

TEST(KitSlider, DoubleClickOnHandleResets)
{
    GUI::COpacitySlider s(0, 100);
    s.resize(300, 24);
    s.show();
    s.SetResetValue(20);
    s.SetValue(60, true);
    QSignalSpy spy(&s, &GUI::COpacitySlider::SigValueChanged);

    // The first click lands on the handle and must not move it; the double click then takes 60 to
    // 20 with a single signal.
    DoubleClick(&s, StyleRect(&s, QStyle::SC_SliderHandle).center());
    EXPECT_EQ(s.value(), 20);
    EXPECT_EQ(spy.count(), 1);

    // A double click whose first click landed beside the handle only moves it there.
    const QRect h = StyleRect(&s, QStyle::SC_SliderHandle);
    const QPoint beside(h.right() + 60, s.height() / 2);
    DoubleClick(&s, beside);
    EXPECT_NE(s.value(), 20);
    EXPECT_LE(std::abs(StyleRect(&s, QStyle::SC_SliderHandle).center().x() - beside.x()), 1);
}

TEST(KitSlider, KeysAtMostOncePer100ms)
{
    GUI::COpacitySlider s(0, 100);
    s.show();
    // Three keys in direct succession count as one step, 50 to 51. This relies on them arriving
    // within the 100 ms gate; the wait of 150 ms below lets it open again.
    QTest::keyClick(&s, Qt::Key_Right);
    QTest::keyClick(&s, Qt::Key_Right);
    QTest::keyClick(&s, Qt::Key_Right);
    EXPECT_EQ(s.value(), 51);
    QTest::qWait(150);
    QTest::keyClick(&s, Qt::Key_Right);
    EXPECT_EQ(s.value(), 52);
}

TEST(KitSlider, WheelOnlyWithFocus)
{
    QWidget window;
    auto* s = new GUI::COpacitySlider(0, 100, &window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window; without this wait the focus checks below could fail
    // for reasons unrelated to the slider.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    // Set before the unfocused wheel event, so that the unchanged value shows a refusal and not
    // merely a page step of 0.
    s->setPageStep(10);
    EXPECT_FALSE(SendWheel(s)); // goes on to the parent
    EXPECT_EQ(s->value(), 50);
    s->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(s->hasFocus());
    // The focus policy follows the focus: WheelFocus while the slider has it, StrongFocus again
    // once it is lost.
    EXPECT_EQ(s->focusPolicy(), Qt::WheelFocus);
    s->setPageStep(10); // with page step 0 the wheel cannot move any slider
    SendWheel(s);
    EXPECT_GT(s->value(), 50);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->focusPolicy(), Qt::StrongFocus);
}

TEST(KitSpinBox, InputRulesAndQuietReporting)
{
    QWidget window;
    auto* box = new GUI::CSpinBox(0, 100, &window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(box->value(), 50);
    EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(box->contextMenuPolicy(), Qt::NoContextMenu);
    QSignalSpy spy(box, &GUI::CSpinBox::SigValueChanged);

    // Keyboard tracking is off: typing reports once, at Enter.
    box->setFocus();
    // Selecting the old text makes the typed digits replace 50 instead of being inserted beside
    // it.
    box->selectAll();
    QTest::keyClicks(box, "73");
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->value(), 73);
    EXPECT_EQ(spy.count(), 1);

    // Wheel only with focus.
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(SendWheel(box));
    EXPECT_EQ(box->value(), 73);

    box->SetResetValue(10);
    EXPECT_FALSE(box->IsAtResetValue());
    box->Reset(true);
    EXPECT_TRUE(box->IsAtResetValue());
    EXPECT_EQ(spy.count(), 1);
    box->setValue(73); // back to the last reported value: reported once more (10 was reported silently)
    EXPECT_EQ(spy.count(), 2);
    box->SetValue(73, false);
    EXPECT_EQ(spy.count(), 2);

    box->SetReferenceValue(73);
    box->SetMarkChanges(true);
    EXPECT_TRUE(box->IsUnchanged());
    // A silent change still restyles: 74 differs from the reference 73, so the mark rule is
    // appended after the base sheet. Clearing the base sheet then leaves the mark rule alone.
    box->SetValue(74, true);
    EXPECT_TRUE(box->styleSheet().endsWith("QSpinBox { color: #ff0000; }"));
    box->SetBaseStyleSheet("");
    EXPECT_EQ(box->styleSheet(), "QSpinBox { color: #ff0000; }");
}

TEST(KitCheckBox, QuietReportingAndMarking)
{
    GUI::CCheckBox box;
    EXPECT_FALSE(box.isChecked());
    QSignalSpy spy(&box, &GUI::CCheckBox::SigValueChanged);
    box.SetChecked(true, true);
    EXPECT_EQ(spy.count(), 0);
    box.setChecked(false);
    EXPECT_EQ(spy.count(), 1);
    box.SetChecked(false, false);
    EXPECT_EQ(spy.count(), 1);
    box.SetMarkChanges(true);
    EXPECT_TRUE(box.IsUnchanged());
    box.click();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(box.IsUnchanged());
    // Both indicator states get the mark colour, so a changed box is marked whether it ends up
    // checked or unchecked.
    EXPECT_EQ(box.styleSheet(), "QCheckBox::indicator:checked { background: #ff0000; }"
                                "QCheckBox::indicator:unchecked { background: #ff0000; }");
}

TEST(KitButtons, MarkAndContextMenu)
{
    GUI::CPushButton b;
    b.SetMarkColor(QColor(0, 255, 0));
    b.SetChanged(true);
    EXPECT_EQ(b.styleSheet(), "QPushButton { border: 2px solid #00ff00; }");
    b.SetChanged(false);
    EXPECT_TRUE(b.styleSheet().isEmpty());
    b.setCheckable(true);
    QSignalSpy toggled(&b, &QPushButton::toggled);
    // The silent flag holds back Qt's own toggled signal too, not just a signal of the kit.
    b.SetChecked(true, true);
    EXPECT_TRUE(b.isChecked());
    EXPECT_EQ(toggled.count(), 0);

    QWidget parent;
    auto* c = new GUI::CContextMenuPushButton(&parent);
    QSignalSpy spy(c, &GUI::CContextMenuPushButton::SigContextMenu);
    const auto send = [&] {
        // The local and global positions differ on purpose: the signal's second argument must be
        // the global one, (102, 52).
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(102, 52));
        QCoreApplication::sendEvent(c, &e);
        return e.isAccepted();
    };
    EXPECT_FALSE(send()); // id -1: silent; the event goes on to the parent
    EXPECT_EQ(spy.count(), 0);
    c->SetContextMenuId(7);
    send();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 7);
    EXPECT_EQ(spy.at(0).at(1).toPoint(), QPoint(102, 52));
    // The button is checkable but not yet checked, so the request is dropped until
    // setChecked(true) below.
    c->setCheckable(true);
    c->SetContextMenuOnlyWhenChecked(true);
    send();
    EXPECT_EQ(spy.count(), 1);
    c->setChecked(true);
    send();
    EXPECT_EQ(spy.count(), 2);
    c->setEnabled(false);
    send();
    EXPECT_EQ(spy.count(), 2);
}

TEST(KitLabels, BaseLabelGeometryAndFrame)
{
    GUI::CBaseLabel l;
    l.SetBorder(-3);
    EXPECT_FLOAT_EQ(l.Border(), 0.0f);
    // A border of 5 on both sides uses up the width of 10. The whole rectangle then becomes empty,
    // although 30 pixels of height would remain.
    l.resize(10, 40);
    l.SetBorder(5);
    EXPECT_EQ(l.GetInnerRect(), QRectF(0, 0, 0, 0));
    l.resize(40, 30);
    EXPECT_EQ(l.GetInnerRect(), QRectF(5, 5, 30, 20));
    EXPECT_EQ(l.GetPixmapRect(), QRectF(0, 0, 0, 0));
    QPixmap pm(7, 3);
    pm.fill(Qt::red);
    l.setPixmap(pm);
    EXPECT_EQ(l.GetPixmapRect(), QRectF(0, 0, 7, 3));
    // Relative positions refer to the full label, not the inner rectangle: 10 / 40 = 0.25 and 15 /
    // 30 = 0.5. Points outside are clamped to 0..1.
    EXPECT_EQ(l.MapToRelative(QPoint(10, 15)), QPointF(0.25, 0.5));
    EXPECT_EQ(l.MapToRelative(QPoint(-10, 99)), QPointF(0.0, 1.0));

    // Without a style resolver the frame colour is not a number: nothing is drawn.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter has its own block so that it has finished before the pixels are read.
        QPainter p(&img);
        l.DrawFrame(p);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(l.GetBackgroundColor(), QColor(Qt::black));

    TestMainWindow main;
    // The text is read as hexadecimal, so 10, 20, 30 become 16, 32, 48 in the checks below. Text
    // that is no number falls back to black as the background.
    main.colour = "102030";
    {
        QPainter p(&img);
        l.DrawFrame(p);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(16, 32, 48));
    EXPECT_EQ(img.pixel(39, 29), qRgb(16, 32, 48));
    EXPECT_EQ(img.pixel(20, 15), qRgb(255, 255, 255));
    EXPECT_EQ(l.GetBackgroundColor(), QColor(16, 32, 48));
    main.colour = "no colour";
    EXPECT_EQ(l.GetBackgroundColor(), QColor(Qt::black));

    GUI::iCBaseLabel il;
    il.resize(20, 10);
    il.SetBorder(3);
    EXPECT_EQ(il.GetInnerRect(), QRect(3, 3, 14, 4));
    il.SetBorder(5);
    // 10 - 2 * 5 leaves no height, so the integer label returns a null rectangle.
    EXPECT_EQ(il.GetInnerRect(), QRect());
    EXPECT_EQ(il.MapToRelative(QPoint(5, 5)), QPointF(0.25, 0.5));
}

TEST(KitLabels, SectionFrameFollowsTheStyleAndOpacityFades)
{
    TestMainWindow main;
    GUI::CSectionFrame f;
    EXPECT_EQ(f.objectName(), "Frame");
    f.show();
    EXPECT_EQ(f.styleSheet(), "#Frame { border: 1px solid; border-color: #5a6b7c; }");
    // The colour is read when the frame is shown, so it takes a hide and a new show to pick up the
    // change.
    f.hide();
    main.colour = "111111";
    f.show();
    EXPECT_EQ(f.styleSheet(), "#Frame { border: 1px solid; border-color: #111111; }");

    // Returns the lowest grey value in the rendered label, a measure of how strongly the text
    // stands out from the white background.
    const auto darkest = [](GUI::COpacityLabel& l) {
        QImage img = l.grab().toImage();
        int d = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                d = std::min(d, qGray(img.pixel(x, y)));
        return d;
    };
    GUI::COpacityLabel label("Opazität");
    label.setStyleSheet("background: white; color: black;");
    label.resize(120, 30);
    const int full = darkest(label);
    label.SetOpacity(0.25f);
    // Black text at opacity 0.25 over white gives about 255 * 0.75 = 191; the limits 80 and 150
    // leave room for smoothed glyph edges.
    const int faded = darkest(label);
    EXPECT_LT(full, 80);
    EXPECT_GT(faded, 150);
}
