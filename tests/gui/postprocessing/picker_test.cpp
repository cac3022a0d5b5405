// The position picker by mouse: points, lines, curves with presets, colours and the
// geometry store, with the constraints each mode keeps.

#include "gui/postprocessing/position_picker.h"

#include "engine/core/mp_display_pictures.h"
#include "engine/core/mp_engine.h"
#include "gui/postprocessing/pp_catalogue.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include "gui/kit/image_preview.h"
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
    // The pointer comes to the point first: hovering is what grabs it.
    QMouseEvent hover(QEvent::MouseMove, at(p, x0, y0), l->mapToGlobal(at(p, x0, y0)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(l, &hover);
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
    // A press anywhere places the point, and the drag goes on from there.
    drag(p, 0.9f, 0.1f, 0.6f, 0.3f);
    EXPECT_NEAR(p.value(0), 0.6f, 0.01f);
    EXPECT_NEAR(p.value(1), 0.3f, 0.01f);
    EXPECT_EQ(reports, 2);
    // Beyond the picture's edge the point stays on the edge.
    drag(p, 0.6f, 0.3f, 1.4f, -0.5f);
    EXPECT_EQ(p.value(0), 1.0f);
    EXPECT_EQ(p.value(1), 0.0f);
    p.resetToDefault();
    EXPECT_EQ(p.value(0), 0.5f);
}

TEST(PositionPicker, PointSpinBoxesCountDocumentPixels)
{
    HDRPositionPicker::s_document = [](SPickerDocument& d) {
        d.width = 1000;
        d.height = 500;
        return true;
    };
    HDRPositionPicker p(HDRPositionPicker::ePickPoint, QStringLiteral("Zentrum"), nullptr);
    p.adaptToImage();
    // 2:1 is flatter than 4:3: the picture keeps its lowest height.
    EXPECT_EQ(p.pictureLabel()->height(), 174 * p.pictureLabel()->width() / 233);
    p.setPoint(0.5f, 0.25f, 0);
    EXPECT_EQ(p.spinBox(0)->value(), 500);
    EXPECT_EQ(p.spinBox(1)->value(), 125);
    int reports = 0;
    QObject::connect(&p, &HDRPositionPicker::valueUpdated, [&] { ++reports; });
    p.spinBox(0)->setValue(1000);
    EXPECT_EQ(p.value(0), 1.0f);
    EXPECT_EQ(reports, 1);
    HDRPositionPicker::s_document = [](SPickerDocument& d) {
        d.width = 600;
        d.height = 800;
        return true;
    };
    p.adaptToImage();
    EXPECT_EQ(p.pictureLabel()->height(), p.pictureLabel()->width());   // portrait: square at most
    HDRPositionPicker::s_document = nullptr;
}

TEST(PositionPicker, ColourSpinBoxesAndPipetteOnThePreview)
{
    HDRPositionPicker p(HDRPositionPicker::ePickColor, QStringLiteral("Farbton"), nullptr);
    p.setDefaultColorF(0.5f, 0.5f, 0.5f);
    p.resetToDefault();
    int reports = 0;
    QObject::connect(&p, &HDRPositionPicker::valueUpdated, [&] { ++reports; });
    // Typed components are taken exactly; the point goes to the wheel's nearest place.
    p.spinBox(0)->setValue(255);
    p.spinBox(1)->setValue(0);
    p.spinBox(2)->setValue(0);
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(p.value(2), 1.0f);
    EXPECT_EQ(p.value(3), 0.0f);
    EXPECT_EQ(p.value(4), 0.0f);
    float x = 0.0f, y = 0.0f;
    MP_UI_FindWheelPosition(1.0f, 0.0f, 0.0f, &x, &y);
    EXPECT_EQ(p.value(0), x);
    EXPECT_EQ(p.value(1), y);

    // The pipette picks on the main preview's picture and keeps picking until
    // another click ends it.
    Kit::QPreviewLabel preview(nullptr);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    preview.setPixmap(QPixmap::fromImage(picture));
    preview.resize(40, 20);
    preview.show();
    Kit::QPreviewLabel::s_pInstance = &preview;   // as the main preview registers its label
    p.show();
    reports = 0;
    p.pipetteButton()->click();
    EXPECT_EQ(g_iPositionPickerCapture, 4);
    QTest::mouseClick(&preview, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(p.spinBox(1)->value(), 200);
    EXPECT_EQ(g_iPositionPickerCapture, 4);   // still capturing
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(1, 1));   // elsewhere: ends it
    EXPECT_EQ(g_iPositionPickerCapture, -1);
    EXPECT_FALSE(p.pipetteButton()->isChecked());
    EXPECT_EQ(reports, 1);
    Kit::QPreviewLabel::s_pInstance = nullptr;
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
    // The colour is the wheel's colour of its place, in 8-bit steps as the spin boxes show it.
    float r, g, b;
    MP_UI_GetWheelColor(p.value(0), p.value(1), &r, &g, &b);
    EXPECT_EQ(p.value(2), float(int(r * 255.0f)) / 255.0f);
    EXPECT_EQ(p.value(3), float(int(g * 255.0f)) / 255.0f);
    EXPECT_EQ(p.value(4), float(int(b * 255.0f)) / 255.0f);
    EXPECT_EQ(p.spinBox(0)->value(), int(r * 255.0f));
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

// Binding a document redraws every picker of a chain's pages; a hidden one draws its
// picture only when it is first painted (shown, or grabbed for a picture of the dock),
// and then shows the same picture a picker on screen drew at once.
TEST(PositionPicker, AHiddenPickerDrawsTheDocumentWhenItIsFirstPainted)
{
    static std::vector<uint16_t> preview;
    preview.assign(size_t(120) * 80 * 3, 0);
    for (size_t i = 0; i < preview.size(); ++i)
        preview[i] = uint16_t((i * 977) % 65536);
    HDRPositionPicker::s_document = [](SPickerDocument& d) {
        d.width = 1200;
        d.height = 800;
        d.previewWidth = 120;
        d.previewHeight = 80;
        d.preview = preview.data();
        return true;
    };
    auto picker = [] {
        auto p = std::make_unique<HDRPositionPicker>(HDRPositionPicker::ePickPoint, QStringLiteral("Zentrum"), nullptr);
        p->setDefaultPoint(0.3f, 0.6f, 0);
        p->resetToDefault();
        return p;
    };
    auto onScreen = picker(), hidden = picker(), grabbed = picker();
    onScreen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(onScreen.get()));
    const QImage before = onScreen->pictureLabel()->pixmap().toImage();
    for (auto* p : {onScreen.get(), hidden.get(), grabbed.get()})
        p->adaptToImage();
    const QImage drawn = onScreen->pictureLabel()->pixmap().toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_NE(drawn, before); // the document's picture came in at once
    EXPECT_TRUE(hidden->pictureLabel()->pixmap().isNull()); // nothing drawn yet

    hidden->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hidden.get()));
    QTest::qWait(20);
    EXPECT_EQ(hidden->pictureLabel()->pixmap().toImage(), drawn);
    const QImage picture = grabbed->grab().toImage();
    EXPECT_EQ(grabbed->pictureLabel()->pixmap().toImage(), drawn);
    EXPECT_FALSE(picture.isNull());
    HDRPositionPicker::s_document = nullptr;
}

// A position shows its button and both coordinates whole, inside the picker.
TEST(PositionPicker, APositionShowsBothCoordinatesWhole)
{
    HDRPositionPicker p(HDRPositionPicker::ePickPoint, QStringLiteral("Position"), nullptr);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    const QRect inside = p.rect();
    for (int i = 0; i < 2; ++i) {
        QSpinBox* box = p.spinBox(i);
        const QRect r(box->mapTo(&p, QPoint(0, 0)), box->size());
        EXPECT_TRUE(inside.contains(r)) << "coordinate " << i;
        // Nothing to its right covers it: the box's own stack shows it whole.
        const QWidget* stack = box->parentWidget()->parentWidget();
        const QRect inStack(box->mapTo(stack, QPoint(0, 0)), box->size());
        EXPECT_TRUE(stack->rect().contains(inStack)) << "coordinate " << i;
    }
    EXPECT_TRUE(p.positionButton()->isVisible());
}
