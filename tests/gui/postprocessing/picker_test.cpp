// The position picker by mouse: points, lines, curves with presets, colours and the
// geometry store, with the constraints each mode keeps.

#include "gui/postprocessing/position_picker.h"

#include "engine/core/mp_engine.h"
#include "gui/postprocessing/pp_catalogue.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QPoint at(HDRPositionPicker& p, float x, float y)
{
    const QWidget* l = p.pictureLabel();
    return QPoint(int(x * l->width()), int(y * l->height()));
}

// Drags point from (x0, y0) to (x1, y1) in picture coordinates (y down).
void drag(HDRPositionPicker& p, float x0, float y0, float x1, float y1)
{
    QWidget* l = p.pictureLabel();
    QTest::mouseMove(l, at(p, x0, y0));
    QTest::mousePress(l, Qt::LeftButton, {}, at(p, x0, y0));
    QMouseEvent move(QEvent::MouseMove, at(p, x1, y1), l->mapToGlobal(at(p, x1, y1)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(l, &move);
    QTest::mouseRelease(l, Qt::LeftButton, {}, at(p, x1, y1));
}

} // namespace

TEST(PositionPicker, PointMovesFreelyAndReportsOnRelease)
{
    HDRPositionPicker p(HDRPositionPicker::ePickPoint, QStringLiteral("Zentrum"), nullptr);
    p.setDefaultPoint(0.5f, 0.5f, 0);
    p.resetToDefault();
    int reports = 0;
    QObject::connect(&p, &HDRPositionPicker::valueUpdated, [&] { ++reports; });
    drag(p, 0.5f, 0.5f, 0.2f, 0.8f);
    EXPECT_NEAR(p.value(0), 0.2f, 0.01f);
    EXPECT_NEAR(p.value(1), 0.8f, 0.01f);
    EXPECT_EQ(reports, 1);
    // A press away from the point grabs nothing.
    drag(p, 0.9f, 0.1f, 0.5f, 0.5f);
    EXPECT_NEAR(p.value(0), 0.2f, 0.01f);
    p.resetToDefault();
    EXPECT_EQ(p.value(0), 0.5f);
}

TEST(PositionPicker, LineRefusesEndsCloserThanFiveHundredths)
{
    HDRPositionPicker p(HDRPositionPicker::ePickLine, QStringLiteral("Position"), nullptr);
    p.setDefaultPoint(0.1f, 0.4f, 0);
    p.setDefaultPoint(0.9f, 0.6f, 1);
    p.resetToDefault();
    drag(p, 0.1f, 0.4f, 0.89f, 0.59f);   // onto the other end: refused
    EXPECT_FLOAT_EQ(p.value(0), 0.1f);
    EXPECT_FLOAT_EQ(p.value(1), 0.4f);
    drag(p, 0.1f, 0.4f, 0.5f, 0.5f);
    EXPECT_NEAR(p.value(0), 0.5f, 0.01f);
}

TEST(PositionPicker, CurveKeepsItsEndsAndOrderAndShowsPresets)
{
    HDRPositionPicker p(HDRPositionPicker::ePickSpline, QStringLiteral("Gradationskurve"), nullptr);
    p.setSplinePreset(0, 1);   // linear
    EXPECT_EQ(p.presetCombo()->currentIndex(), 1);
    const float* linear = PP_SplinePreset(0, 1);
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(p.value(i), linear[i]);
    // End points keep x = 0 and 1; y moves (the curve's y runs upward).
    drag(p, 0.0f, 1.0f, 0.3f, 0.7f);
    EXPECT_EQ(p.value(0), 0.0f);
    EXPECT_NEAR(p.value(1), 0.3f, 0.01f);
    EXPECT_EQ(p.presetCombo()->currentIndex(), 0);   // custom
    // Point 2 (0.4) cannot pass within 0.05 of its neighbour at 0.6.
    drag(p, 0.4f, 0.6f, 0.58f, 0.6f);
    EXPECT_FLOAT_EQ(p.value(4), 0.4f);
    drag(p, 0.4f, 0.6f, 0.5f, 0.6f);
    EXPECT_NEAR(p.value(4), 0.5f, 0.01f);
    // Choosing a preset loads it and reports.
    int reports = 0;
    QObject::connect(&p, &HDRPositionPicker::valueUpdated, [&] { ++reports; });
    p.presetCombo()->setCurrentIndex(11);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(p.value(1), 1.0f);
    EXPECT_EQ(p.value(11), 0.0f);
    // Values within 0.05 of a preset show that preset; further away "custom".
    float values[256] = {};
    for (int i = 0; i < 12; ++i)
        values[i] = PP_SplinePreset(0, 3)[i] + (i % 2 ? 0.05f : 0.0f);
    p.setValues(values);
    p.matchSplinePreset();
    EXPECT_EQ(p.presetCombo()->currentIndex(), 3);
    values[3] += 0.02f;
    p.setValues(values);
    p.matchSplinePreset();
    EXPECT_EQ(p.presetCombo()->currentIndex(), 0);
    // Effect curves use their own combo.
    HDRPositionPicker e(HDRPositionPicker::ePickSpline, QStringLiteral("Maskierung"), nullptr);
    e.setSplinePreset(1, 10);
    EXPECT_EQ(e.value(9), 0.8f);
    EXPECT_EQ(e.presetCombo()->currentIndex(), 10);
}

TEST(PositionPicker, ColourStaysOnTheWheelAndTakesItsColour)
{
    HDRPositionPicker p(HDRPositionPicker::ePickColor, QStringLiteral("Farbton"), nullptr);
    p.setDefaultColorF(1.0f, 1.0f, 1.0f);
    p.resetToDefault();
    EXPECT_EQ(p.value(2), 1.0f);
    const float x0 = p.value(0), y0 = p.value(1);
    drag(p, x0, y0, 1.0f, 0.5f);
    const float dx = p.value(0) - 0.5f, dy = p.value(1) - 0.5f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 0.5f, 0.01f);   // held on the rim
    // Halfway out the wheel's colour is saturated: its channels differ, and the
    // picker holds exactly the wheel's colour of its place.
    drag(p, p.value(0), p.value(1), 0.75f, 0.5f);
    float r, g, b;
    MP_UI_GetWheelColor(p.value(0), p.value(1), &r, &g, &b);
    EXPECT_EQ(p.value(2), r);
    EXPECT_EQ(p.value(3), g);
    EXPECT_EQ(p.value(4), b);
    EXPECT_GT(std::max({p.value(2), p.value(3), p.value(4)}) - std::min({p.value(2), p.value(3), p.value(4)}), 0.2f);
    float x = 0.9f, y = 0.9f;
    p.constrainPoint(x, y, 0);
    EXPECT_NEAR(std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f)), 0.5f, 1e-5f);
}

TEST(PositionPicker, GeometryStoreKeepsValuesUninterpreted)
{
    HDRPositionPicker p(HDRPositionPicker::ePickGeometry, QString(), nullptr);
    float v[256];
    for (int i = 0; i < 256; ++i)
        v[i] = float(i % 8) / 8.0f;
    p.setValues(v);
    float x = 3.0f, y = -1.0f;
    p.constrainPoint(x, y, 5);
    EXPECT_EQ(x, 3.0f);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(p.value(i), v[i]);
    drag(p, 0.0f, 0.0f, 0.5f, 0.5f);   // nothing to grab
    EXPECT_EQ(p.value(0), 0.0f);
}
