// The parameter slider (HDRSlider) and the kit slider (GUI::CSlider) driven with real
// mouse and key events: steps, snapping, reset on double press, drags, quiet reports.
#include "gui/kit/hdr_slider.h"
#include "gui/kit/kit_slider.h"
#include "gui/kit/kit_widgets.h"

#include "engine/core/mp_engine.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <climits>

namespace {

// Fills the style option by hand from the slider's public state and asks the style where the
// handle lies, in the slider's own coordinates. The answer holds for the current position only, so
// it has to be asked again after the value changed.
QRect HandleRect(QSlider* s)
{
    QStyleOptionSlider o;
    o.initFrom(s);
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = s->sliderPosition();
    o.sliderValue = s->value();
    o.orientation = s->orientation();
    o.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
}

// sendEvent delivers at once, so the slider has handled the event when this returns and a test can
// check the result on the next line. A move names no button of its own and shows the held one only
// in the button state; a release names the left button but no longer lists it as held.
void Send(QWidget* w, QEvent::Type type, QPoint pos, bool held)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  held ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(), Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Press(QWidget* w, QPoint p) { Send(w, QEvent::MouseButtonPress, p, true); }
// Moves are sent as drags, with the left button down.
void Move(QWidget* w, QPoint p) { Send(w, QEvent::MouseMove, p, true); }
void Release(QWidget* w, QPoint p) { Send(w, QEvent::MouseButtonRelease, p, false); }

// Counting starts when the object is built. Tests create it after their set-up, so that signals
// from preparing the slider are not counted.
struct Spies {
    explicit Spies(HDRSlider* s)
        : updated(s, &HDRSlider::valueUpdated), control(s, &HDRSlider::controlUpdated), finished(s, &HDRSlider::controlFinished)
    {
    }
    QSignalSpy updated;
    QSignalSpy control;
    QSignalSpy finished;
};

// Wall time of f in milliseconds.
template <class F> double ElapsedMs(F f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    // Nanoseconds keep the fraction that whole milliseconds would drop, so 180.4 ms is over a
    // limit of 180.
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Behaviour that depends on two events coming close together: 'attempt' sends them,
// measures how long they took and judges the result only when they came close enough
// (returning true); otherwise 'reset' prepares the next attempt. A loaded machine
// then costs attempts, never a wrong verdict.
constexpr int kWallTimeAttempts = 25;
// The result tells only whether some attempt was quick enough, not whether its checks passed;
// those record their own failures. An attempt must therefore measure first and return false before
// its first EXPECT, or a slow run would leave a failure behind. The reset runs before the first
// attempt too.
template <class Reset, class Attempt> bool WithinWallTime(Reset reset, Attempt attempt)
{
    for (int i = 0; i < kWallTimeAttempts; ++i) {
        reset();
        if (attempt())
            return true;
    }
    return false;
}

// The parent owns the slider. A step of 1 is taken literally, and the default grating of 1 leaves
// each whole number reachable.
HDRSlider* MakeSlider(QWidget* parent, int min, int max, int grating = 1, bool tracking = false)
{
    auto* s = new HDRSlider(parent, "Stärke", "wenig", "viel", "%", min, max, 1, grating, tracking, " ", false);
    return s;
}

} // namespace

TEST(HDRSliderTest, AutomaticSingleStep)
{
    // The 5 passed below as step asks for an automatic one, chosen from the span and not from the
    // maximum: -100..100 spans 200 and gets 10. The limits differ from GUI::CSlider::StepForRange,
    // where a span of 150 gives 10; here it gives 5, and 160 gives 10.
    const struct { int min, max, step; } cases[] = {
        {0, 100, 5}, {0, 1, 1}, {0, 20, 1}, {0, 360, 25}, {-100, 100, 10}, {0, 1000, 50}, {0, 20000, 1000},
        {0, 40, 2}, {0, 150, 5}, {0, 160, 10}, {0, 5000, 250}, {0, 10000, 500}, {0, 2000, 100},
    };
    for (const auto& c : cases) {
        HDRSlider s(nullptr, "n", "l", "r", "u", c.min, c.max, 5, 1, false, " ", false);
        EXPECT_EQ(s.singleStep(), c.step) << c.min << ".." << c.max;
        EXPECT_EQ(s.innerSlider()->singleStep(), c.step);
        EXPECT_EQ(s.pageStep(), 0);
    }
    // A step other than 5 is kept as given, although 0..100 would get 5 automatically.
    HDRSlider explicitStep(nullptr, "n", "l", "r", "u", 0, 100, 3, 1, false, " ", false);
    EXPECT_EQ(explicitStep.singleStep(), 3);
    HDRSlider percent(nullptr, "n", "l", "r", true);
    EXPECT_EQ(percent.singleStep(), 5);
    EXPECT_EQ(percent.getDefaultValue(), 50);
    // Without a name and unit the slider reports fixed placeholder texts, not empty ones.
    HDRSlider bare(nullptr, "l", "r");
    EXPECT_EQ(bare.getName(), "UNDEFINED");
    EXPECT_EQ(bare.getUnit(), "XXX");
}

TEST(HDRSliderTest, GratingSnapAndRelativeValues)
{
    QWidget w;
    HDRSlider* s = MakeSlider(&w, 0, 360, 90);
    // Values go to the nearest multiple of 90, with the half going up: 44 falls to 0, 45 rises to
    // 90, and 300 (3.33 gratings) goes to 270. The composite, its inner slider and its number box
    // must all agree.
    const struct { int in, out; } snaps[] = {{44, 0}, {45, 90}, {300, 270}, {359, 360}, {0, 0}};
    for (const auto& c : snaps) {
        s->setValueSnapped(c.in);
        EXPECT_EQ(s->value(), c.out) << c.in;
        EXPECT_EQ(s->innerSlider()->value(), c.out);
        EXPECT_EQ(s->spinBox()->value(), c.out);
    }

    HDRSlider* p = MakeSlider(&w, 0, 100);
    p->setValueRelative(1.0f);
    EXPECT_EQ(p->value(), 100);
    p->setValueRelative(0.5f);
    EXPECT_EQ(p->value(), 50);
    EXPECT_FLOAT_EQ(p->getValueRelative(), 0.5f);
    // The rounding setters go to the nearest value: 0.255 of 100 is 25.5 and becomes 26, and the
    // default below goes from 33.5 to 34.
    p->setValueRelativeRounded(0.255f);
    EXPECT_EQ(p->value(), 26);
    p->setDefaultValueRelative(0.333f);
    EXPECT_EQ(p->getDefaultValue(), 33);
    p->setDefaultValueRelativeRounded(0.335f);
    EXPECT_EQ(p->getDefaultValue(), 34);
    // A default outside the range is clamped, here from 500 to the maximum 100.
    p->setDefaultValue(500);
    EXPECT_EQ(p->getDefaultValue(), 100);

    HDRSlider* one = MakeSlider(&w, 7, 7);
    EXPECT_FLOAT_EQ(one->getValueRelative(), 0.0f); // no division by zero
    EXPECT_FLOAT_EQ(one->getValueRelativeClamped(), 0.0f);
}

// Ranges whose span no int holds (an add-on may name any int as minimum and
// maximum): every relative value is taken over the true span, never a wrapped one.
TEST(HDRSliderTest, RangesWiderThanAnIntKeepTheirSpan)
{
    QWidget w;
    // The spans lie on both sides of what an int can hold: 0..INT_MAX spans 2147483647, which just
    // fits, while -1..INT_MAX spans one more.
    const struct {
        int min, max;
    } ranges[] = {{INT_MIN, INT_MAX}, {0, INT_MAX}, {INT_MIN, 0}, {-1, INT_MAX}, {1, INT_MAX}, {INT_MIN, 1}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max);
        HDRSlider* s = MakeSlider(&w, r.min, r.max);
        // Both ends are widened before the subtraction. In int arithmetic INT_MIN..INT_MAX would
        // overflow, as its span is 4294967295.
        const double span = double(r.max) - double(r.min);
        s->setValueRelative(0.0f);
        EXPECT_EQ(s->value(), r.min);
        EXPECT_FLOAT_EQ(s->getValueRelative(), 0.0f);
        // The span is multiplied in single precision, as for every range: within a
        // float step of the maximum.
        const double step = span * 1e-6 + 1.0;
        // For the full int range the tolerance is about 4296, well above the 256 that separates
        // neighbouring floats just below 2^32. A wrapped span would miss by far more.
        s->setValueRelative(1.0f);
        EXPECT_NEAR(double(s->value()), double(r.max), step);
        EXPECT_NEAR(s->getValueRelative(), 1.0f, 1e-6f);
        s->setValueRelative(0.5f);
        EXPECT_NEAR(double(s->value()), double(r.min) + span / 2.0, step);
        EXPECT_NEAR(s->getValueRelative(), 0.5f, 1e-6f);
        s->setValueRelativeRounded(0.25f);
        EXPECT_NEAR(double(s->value()), double(r.min) + span / 4.0, step);
        s->setValueRelativeRounded(1.0f);
        EXPECT_NEAR(double(s->value()), double(r.max), step);
        s->setDefaultValueRelative(0.75f);
        EXPECT_NEAR(double(s->getDefaultValue()), double(r.min) + span * 0.75, step);
        EXPECT_NEAR(s->getDefaultValueRelative(), 0.75f, 1e-6f);
        s->setDefaultValueRelativeRounded(1.0f);
        EXPECT_NEAR(double(s->getDefaultValue()), double(r.max), step);
        EXPECT_NEAR(s->getDefaultValueRelative(), 1.0f, 1e-6f);
    }
}

// loadValueRelative sets the value and counts it as already reported. A click that leaves it
// unchanged then sends controlFinished but no valueUpdated, whereas after resetToDefault the same
// click does send valueUpdated.
TEST(HDRSliderTest, LoadedValueIsNotReportedAgain)
{
    QWidget w;
    w.resize(300, 60);
    HDRSlider* s = MakeSlider(&w, 0, 100);
    s->resize(300, 40);
    // Showing the window makes the layout place the inner slider, so the handle position read
    // below is the real one.
    w.show();
    Spies spies(s);
    s->loadValueRelative(0.3f);
    // A press on the centre of the handle does not move it, so the value stays as loaded.
    const QPoint handle = HandleRect(s->innerSlider()).center();
    Press(s->innerSlider(), handle);
    Release(s->innerSlider(), handle);
    EXPECT_EQ(spies.updated.count(), 0);
    EXPECT_EQ(spies.finished.count(), 1); // a release always finishes

    s->resetToDefault(); // the next slider report goes out whatever the value
    EXPECT_EQ(s->value(), 50);
    // The reset moved the handle from 30 to 50, so its place is looked up again.
    Press(s->innerSlider(), HandleRect(s->innerSlider()).center());
    Release(s->innerSlider(), HandleRect(s->innerSlider()).center());
    EXPECT_EQ(spies.updated.count(), 1);
    EXPECT_EQ(spies.finished.count(), 2);
}

TEST(HDRSliderTest, TwoQuickPressesOnTheHandleRestoreTheDefault)
{
    QWidget w;
    HDRSlider* s = MakeSlider(&w, 0, 100);
    s->resize(300, 40);
    w.show();
    s->setDefaultValue(20);
    s->setValueSnapped(70);
    QSlider* inner = s->innerSlider();
    QPoint h = HandleRect(inner).center();
    Press(inner, h); // a first release reports the value
    Release(inner, h);
    // Two presses count as quick only when they come within 200 ms; an attempt that
    // a busy machine stretched beyond that is repeated rather than judged.
    const bool quick = WithinWallTime([&] {
        // Longer than the 200 ms limit, so the last press of one attempt cannot pair with the
        // first press of the next.
        QTest::qWait(250);
        s->setValueSnapped(70);
        // An earlier attempt may have moved the handle to the default, so its place is read again
        // once the value is back at 70.
        h = HandleRect(inner).center();
    }, [&] {
        Spies spies(s);
        const double ms = ElapsedMs([&] {
            Press(inner, h);
            Release(inner, h);
            Press(inner, h);
            Release(inner, h);
        });
        // The time covers both clicks, so it is at least the gap between the presses. Stopping at
        // 180 ms keeps a margin below the limit of 200 ms.
        if (ms > 180.0)
            return false;
        EXPECT_EQ(s->value(), 20);
        EXPECT_EQ(inner->value(), 20);
        EXPECT_EQ(spies.updated.count(), 1); // reported on release
        EXPECT_GE(spies.finished.count(), 2);
        return true;
    });
    EXPECT_TRUE(quick) << "no two presses came within 180 ms in " << kWallTimeAttempts << " attempts";

    // Slow presses do not reset.
    QTest::qWait(250);
    s->setValueSnapped(70);
    h = HandleRect(inner).center();
    Press(inner, h);
    Release(inner, h);
    QTest::qWait(250);
    Press(inner, h);
    Release(inner, h);
    EXPECT_EQ(s->value(), 70);

    // Presses on the groove jump but never reset.
    QTest::qWait(250);
    s->setValueSnapped(70);
    // 40 px to the left of the handle, so the press hits the groove and the value must fall.
    const QPoint groove(HandleRect(inner).left() - 40, inner->height() / 2);
    Press(inner, groove);
    Release(inner, groove);
    const int jumped = s->value();
    EXPECT_LT(jumped, 70);
    // Measured from the handle's new place, so the second press lands beside the handle again. Two
    // presses in a row on the groove must not count as the double press that restores the default
    // of 20.
    const QPoint groove2(HandleRect(inner).left() - 20, inner->height() / 2);
    Press(inner, groove2);
    Release(inner, groove2);
    EXPECT_NE(s->value(), 20);
}

// Without tracking, a drag moves only the inner slider and the number box. The composite's value
// and its signals wait for the release, which takes the value over and reports it once.
TEST(HDRSliderTest, DragWithoutTrackingReportsAtRelease)
{
    QWidget w;
    HDRSlider* s = MakeSlider(&w, 0, 100, 1, false);
    s->resize(300, 40);
    w.show();
    s->setValueSnapped(50);
    Spies spies(s);
    QSlider* inner = s->innerSlider();
    QPoint p = HandleRect(inner).center();
    Press(inner, p);
    for (int i = 1; i <= 5; ++i) {
        // The point keeps moving, so the five moves add up to a drag of 50 px from the centre of
        // the handle.
        p.rx() += 10;
        Move(inner, p);
    }
    EXPECT_GT(s->spinBox()->value(), 50); // the number box follows
    EXPECT_EQ(spies.updated.count(), 0);
    EXPECT_EQ(spies.finished.count(), 0);
    EXPECT_EQ(spies.control.count(), 0);
    EXPECT_EQ(s->value(), 50); // the composite keeps its value until the release
    Release(inner, p);
    EXPECT_EQ(spies.updated.count(), 1);
    EXPECT_EQ(spies.finished.count(), 1);
    EXPECT_EQ(s->value(), inner->value());

    // Press and release without moving: controlFinished only. (Wait first: two
    // presses within 200 ms would restore the default.)
    QTest::qWait(250);
    const QPoint h = HandleRect(inner).center();
    Press(inner, h);
    Release(inner, h);
    // The same spies go on counting: the drag left one update and one finish, and this click adds
    // only a finish.
    EXPECT_EQ(spies.updated.count(), 1);
    EXPECT_EQ(spies.finished.count(), 2);
}

// With tracking, a single move already updates the composite and sends valueUpdated and
// controlUpdated. The release adds only controlFinished, because the value it finds has been
// reported.
TEST(HDRSliderTest, DragWithTrackingReportsWhileMoving)
{
    QWidget w;
    HDRSlider* s = MakeSlider(&w, 0, 100, 1, true);
    s->resize(300, 40);
    w.show();
    s->setValueSnapped(50);
    Spies spies(s);
    QSlider* inner = s->innerSlider();
    QPoint p = HandleRect(inner).center();
    Press(inner, p);
    p.rx() += 30;
    Move(inner, p);
    EXPECT_EQ(spies.updated.count(), 1);
    EXPECT_EQ(spies.control.count(), 1);
    EXPECT_EQ(spies.finished.count(), 0);
    EXPECT_EQ(s->value(), inner->value());
    Release(inner, p);
    EXPECT_EQ(spies.updated.count(), 1);
    EXPECT_EQ(spies.finished.count(), 1);
}

TEST(HDRSliderTest, NumberBoxEntryAndGrooveJump)
{
    QWidget w;
    HDRSlider* s = MakeSlider(&w, 0, 100);
    s->resize(300, 40);
    w.show();
    w.activateWindow();
    // A widget gets keyboard focus only in an active window. The typing below depends on it, so
    // the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Spies spies(s);
    s->spinBox()->setFocus();
    // With the old number selected, the typed digits replace it instead of being added to it.
    s->spinBox()->selectAll();
    QTest::keyClicks(s->spinBox(), "42");
    QTest::keyClick(s->spinBox(), Qt::Key_Return);
    EXPECT_EQ(s->value(), 42);
    EXPECT_EQ(s->innerSlider()->value(), 42);
    // One report for the whole entry: the 4 that stands in the box before the 2 is typed is not
    // reported on its own.
    EXPECT_EQ(spies.updated.count(), 1);
    EXPECT_EQ(spies.finished.count(), 1);

    QSlider* inner = s->innerSlider();
    // A press on the groove jumps to the place pressed, so the first pixel gives the minimum and
    // the last pixel, at width - 1, the maximum.
    Press(inner, QPoint(0, 5));
    Release(inner, QPoint(0, 5));
    EXPECT_EQ(s->value(), 0);
    Press(inner, QPoint(inner->width() - 1, 5));
    Release(inner, QPoint(inner->width() - 1, 5));
    EXPECT_EQ(s->value(), 100);
}

TEST(HDRSliderTest, KeysAtMostOncePer100ms)
{
    QWidget w;
    HDRSlider* s = MakeSlider(&w, 0, 100);
    w.show();
    QSlider* inner = s->innerSlider();
    // The second key counts as quick only within 100 ms of the first; an attempt that a
    // busy machine stretched beyond that is repeated rather than judged.
    const bool quick = WithinWallTime([&] {
        // Also separates the attempts: without the wait, a key accepted in the last attempt could
        // make the first key of this one be dropped.
        QTest::qWait(120); // the last accepted key is 100 ms old
        s->setValueSnapped(50);
    }, [&] {
        const double ms = ElapsedMs([&] {
            QTest::keyClick(inner, Qt::Key_Right);
            QTest::keyClick(inner, Qt::Key_Right);
        });
        // Stays 10 ms below the limit of 100 ms, so a run judged here was surely quick enough for
        // the second key to be dropped.
        if (ms > 90.0)
            return false;
        // The first key goes from 50 to 51 with the step of 1; the second is ignored, not queued
        // for later.
        EXPECT_EQ(s->value(), 51);
        return true;
    });
    EXPECT_TRUE(quick) << "no two keys came within 90 ms in " << kWallTimeAttempts << " attempts";
    QTest::qWait(120);
    // After the pause a key counts again and goes on from 51.
    QTest::keyClick(inner, Qt::Key_Right);
    EXPECT_EQ(s->value(), 52);
}

TEST(HDRSliderTest, DisabledHidesTheNumberAndRadiusFollowsTheMultiplier)
{
    QWidget w;
    HDRSlider* s = MakeSlider(&w, 0, 100);
    QSignalSpy changed(s, &QAbstractSlider::valueChanged);
    s->setEnabledSilently(false);
    // A disabled slider hides its number by giving the text the colour of the box's own
    // background, so the expected rule is built from that colour.
    const QColor bg = s->spinBox()->palette().color(s->spinBox()->backgroundRole());
    EXPECT_TRUE(s->spinBox()->styleSheet().endsWith(
        QString::asprintf("QSpinBox { color : rgba( %i, %i, %i, %i ); }", bg.red(), bg.green(), bg.blue(), bg.alpha())));
    s->setEnabledSilently(true);
    EXPECT_FALSE(s->spinBox()->styleSheet().contains("rgba"));

    // The multiplier is shared by the whole process. It is put back at the end so that later tests
    // find it as it was.
    const float saved = MP_UI_GetUnitKernelMultiplier();
    MP_UI_SetUnitKernelMultiplier(1.0f);
    HDRSlider* r = MakeSlider(&w, 1, 50);
    r->m_bIsRadius = true;
    r->setValueSnapped(25);
    // 25 in 1..50 is 24 / 49, about 0.49. This share has to survive the change of range.
    const float before = r->getValueRelative();
    r->resize(200, 40);
    w.show();
    // grab() paints the slider at once, without waiting for the event loop. The checks after it
    // expect the upper end to have gone from 50 to 100 at a multiplier of 1.
    r->grab();
    EXPECT_EQ(r->minimum(), 1);
    EXPECT_EQ(r->maximum(), 100);
    EXPECT_EQ(r->innerSlider()->maximum(), 100);
    EXPECT_EQ(r->spinBox()->maximum(), 100);
    // 0.49 of the new span 99 puts the value near 49. One step is now worth about 0.01, so the
    // tolerance of 0.02 allows for landing on a whole number.
    EXPECT_NEAR(r->getValueRelative(), before, 0.02f);
    MP_UI_SetUnitKernelMultiplier(saved);
}

// ---------------------------------------------------------------- kit slider

TEST(KitCSlider, StepsAndOpacity)
{
    EXPECT_EQ(GUI::CSlider::StepForRange(100), 5);
    EXPECT_EQ(GUI::CSlider::StepForRange(10), 1);
    EXPECT_EQ(GUI::CSlider::StepForRange(20000), 1000);
    // The spans mark where the step changes: 29 still gives 1 and 30 gives 2, and 14999 gives 500
    // while 15000 gives 1000.
    const struct { int d, step; } table[] = {{29, 1}, {30, 2}, {60, 5}, {150, 10}, {300, 25}, {750, 50},
                                              {1500, 100}, {3000, 250}, {7500, 500}, {14999, 500}, {15000, 1000}};
    for (const auto& c : table)
        EXPECT_EQ(GUI::CSlider::StepForRange(c.d), c.step) << c.d;

    GUI::CSlider plain(nullptr, "Titel", "links", "rechts");
    EXPECT_EQ(plain.Slider()->singleStep(), 5);
    EXPECT_EQ(plain.GetValue(), 50);
    // Without a unit and range there is no number box, so callers have to be ready for a null
    // pointer.
    EXPECT_EQ(plain.SpinBox(), nullptr);
    plain.SetOpacity(0.25f);
    EXPECT_FLOAT_EQ(plain.Slider()->Opacity(), 0.25f);

    GUI::CSlider boxed(nullptr, "Titel", "links", "rechts", "px", 0, 20000);
    EXPECT_EQ(boxed.Slider()->singleStep(), 1000);
    // The start value is the middle of the range, 10000 of 0..20000, just as the plain slider
    // starts at 50.
    EXPECT_EQ(boxed.SpinBox()->value(), 10000);
    boxed.SetOpacity(0.25f); // the number-box variant stays opaque
    EXPECT_FLOAT_EQ(boxed.Slider()->Opacity(), 1.0f);
}

TEST(KitCSlider, SilentAndNormalizedValues)
{
    GUI::CSlider s(nullptr, "Titel", "l", "r", "%", 0, 200);
    QSignalSpy changed(&s, &GUI::CSlider::SigValueChanged);
    QSignalSpy finished(&s, &GUI::CSlider::SigControlFinished);
    // The silent call moves the value without a signal. Setting the same 30 again aloud is no
    // change, so it sends nothing either.
    s.SetValue(30, true);
    s.SetValue(30, false); // nothing pending after a silent set
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    // Half of 0..200 is 100. A value set aloud from code counts as a complete action and sends
    // both the change and the finish.
    s.SetValueNormalized(0.5f, false);
    EXPECT_EQ(s.GetValue(), 100);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FLOAT_EQ(s.GetValueNormalized(), 0.5f);
    EXPECT_EQ(s.SpinBox()->value(), 100);
    // The reference becomes 100, the current value, so the slider counts as unchanged until the
    // value moves away from it.
    s.SetReferenceValueNormalized(0.5f);
    s.SetMarkChanges(true);
    EXPECT_TRUE(s.IsUnchanged());
    // 500 is clamped to the maximum 200. The call is silent, so both counts stay at 1 for the
    // check further down.
    s.SetValue(500, true);
    EXPECT_EQ(s.GetValue(), 200);
    EXPECT_FALSE(s.IsUnchanged());

    // The number box reports through the slider.
    s.SpinBox()->setValue(40);
    EXPECT_EQ(s.GetValue(), 40);
    EXPECT_EQ(s.Slider()->value(), 40);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(finished.count(), 2);
}

// Runs the same drag with and without tracking: changes are reported while moving or only at the
// release, but the finish comes once, at the release, in both cases.
TEST(KitCSlider, TrackingDragEndsWithOneFinish)
{
    for (bool tracking : {true, false}) {
        QWidget w;
        auto* s = new GUI::CSlider(&w, "Titel", "l", "r");
        s->resize(300, 60);
        w.resize(300, 60);
        w.show();
        s->SetTracking(tracking);
        QSignalSpy changed(s, &GUI::CSlider::SigValueChanged);
        QSignalSpy finished(s, &GUI::CSlider::SigControlFinished);
        QSlider* inner = s->Slider();
        QPoint p = HandleRect(inner).center();
        Press(inner, p);
        for (int i = 0; i < 4; ++i) {
            p.rx() += 12;
            Move(inner, p);
        }
        EXPECT_EQ(finished.count(), 0);
        if (tracking)
            EXPECT_GE(changed.count(), 2);
        else
            EXPECT_EQ(changed.count(), 0);
        // How many moves change the value depends on the pixel size of a step, so the count is
        // noted before the release and not fixed in advance.
        const int during = int(changed.count());
        Release(inner, p);
        EXPECT_EQ(finished.count(), 1) << tracking;
        // With tracking the last move has already reported the final value, so the release adds
        // nothing; without it the release sends the only change.
        EXPECT_EQ(changed.count(), tracking ? during : 1);
        EXPECT_GT(s->GetValue(), 50);
    }
}
