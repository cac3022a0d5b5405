// The geometry-mask editor on a picture of its own with a real position picker: the
// list operations, handles and their hit radius, mouse moves and resizes, the preview
// and the write-back to the picker.

#include "engine/core/mp_engine.h"
#include "gui/postprocessing/position_picker.h"
#include "gui/tools/geometry_painter.h"
#include "gui/tools/tool_picture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void Drag(QWidget* w, QPoint from, QPoint to)
{
    Send(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

class GeometryPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_UI_Init("/nonexistent/", 2);
        m_picture.assign(size_t(kW) * kH * 3, 30000);
        ToolPictures::s_displayed = [this] { return SToolPicture{m_picture.data(), kW, kH}; };
        m_picker = new HDRPositionPicker(HDRPositionPicker::ePickGeometry, QStringLiteral("Geometrie"), nullptr);
        m_editor = new CGeometryPainter(nullptr);
        m_editor->Load(m_picker, QStringLiteral("Schärfen"));
        m_editor->show();
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(m_editor, &enter);
    }
    void TearDown() override
    {
        delete m_editor;
        delete m_picker;
        ToolPictures::s_displayed = nullptr;
        MP_UI_Exit();
    }
    static constexpr int kW = 600, kH = 400;
    std::vector<uint16_t> m_picture;
    HDRPositionPicker* m_picker = nullptr;
    CGeometryPainter* m_editor = nullptr;
};

} // namespace

TEST_F(GeometryPainterTest, ListOperationsKeepTheUsedShapesInFront)
{
    CGeometryLabel* view = m_editor->View();
    QSignalSpy commits(m_picker, &HDRPositionPicker::valueUpdated);
    for (int i = 0; i < 5; ++i)
        m_editor->m_pAddPosButton->click();
    EXPECT_EQ(commits.count(), 5);
    for (int i = 0; i < 5; ++i)
        view->Geometry(i)->m_sValues.fSizeX.SetValue(0.05f * (i + 1));
    // Deleting 2 of 0..4 moves 3 and 4 down and selects the last used one.
    view->DeselectAll();
    view->Geometry(2)->m_iState = CGeometry::eSelected;
    m_editor->m_pDeleteButton->click();
    EXPECT_EQ(view->CountUsed(), 4);
    EXPECT_FLOAT_EQ(view->Geometry(2)->m_sValues.fSizeX.fValue, 0.2f);
    EXPECT_FLOAT_EQ(view->Geometry(3)->m_sValues.fSizeX.fValue, 0.25f);
    EXPECT_FALSE(view->Geometry(4)->IsUsed());
    EXPECT_EQ(view->GetSelectedIndex(), 3);
    // Next from the last used wraps to 0; previous with none selected takes the last.
    m_editor->m_pSelectNextButton->click();
    EXPECT_EQ(view->GetSelectedIndex(), 0);
    view->DeselectAll();
    m_editor->m_pSelectPreviousButton->click();
    EXPECT_EQ(view->GetSelectedIndex(), 3);
    // A duplicate starts at the picture centre; invert switches the mode.
    view->Geometry(3)->m_sValues.fCenterX.SetValue(0.1f);
    m_editor->m_pDuplicateButton->click();
    EXPECT_EQ(view->GetSelectedIndex(), 4);
    EXPECT_FLOAT_EQ(view->Geometry(4)->m_sValues.fCenterX.fValue, 0.5f);
    EXPECT_FLOAT_EQ(view->Geometry(4)->m_sValues.fSizeX.fValue, 0.25f);
    m_editor->m_pInvertAllButton->click();
    EXPECT_EQ(view->Geometry(0)->m_sValues.iMode, 2);
    // The picker holds exactly the shapes.
    float v[8];
    m_picker->getGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 4);
    EXPECT_EQ(v[0], 2.0f);
    EXPECT_FLOAT_EQ(v[6], 0.5f);
    m_picker->getGeometry(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 5);
    EXPECT_EQ(v[0], 0.0f);
    // Reloading from the picker gives the same shapes, nothing selected.
    m_editor->Load(m_picker, QString());
    EXPECT_EQ(view->CountUsed(), 5);
    EXPECT_EQ(view->GetSelectedIndex(), -1);
    // With one shape, select next and previous are off.
    while (view->CountUsed() > 1) {
        view->Geometry(0)->m_iState = CGeometry::eSelected;
        m_editor->m_pDeleteButton->click();
    }
    m_editor->Refresh();
    EXPECT_FALSE(m_editor->m_pSelectNextButton->isEnabled());
    // "Nein" to the reset question keeps the shape.
    QTimer::singleShot(100, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Nein") && b->isVisible())
                    b->click();
    });
    m_editor->m_pResetButton->click();
    EXPECT_EQ(view->CountUsed(), 1);
}

TEST_F(GeometryPainterTest, MouseResizeIsSymmetricAndNeverBelowElevenPixels)
{
    CGeometryLabel* view = m_editor->View();
    m_editor->m_pAddPosButton->click();
    m_editor->Refresh();
    CGeometry* g = view->Geometry(0);
    const QPoint centre = g->CenterPixel();
    const QPoint half = g->HalfSizePixels();
    // A right edge handle (index 6), isolated: hit radius up to 30.
    const SGeometryHandle& right = g->m_Handles.m_aHandles[6];
    ASSERT_TRUE(right.bVisible);
    EXPECT_EQ(g->m_Handles.HitRadius(6), 30);
    Drag(view, QPoint(right.x, right.y), QPoint(right.x - 2000, right.y));
    m_editor->Refresh();
    EXPECT_EQ(g->HalfSizePixels().x(), 11);
    EXPECT_EQ(g->CenterPixel(), centre);
    EXPECT_EQ(g->HalfSizePixels().y(), half.y());
    // The bottom-right corner (index 2) grows both halves about the fixed centre.
    const SGeometryHandle& corner = g->m_Handles.m_aHandles[2];
    ASSERT_TRUE(corner.bVisible);
    const QPoint h0 = g->HalfSizePixels();
    Drag(view, QPoint(corner.x, corner.y), QPoint(corner.x + 30, corner.y + 20));
    EXPECT_EQ(g->HalfSizePixels(), h0 + QPoint(30, 20));
    EXPECT_EQ(g->CenterPixel(), centre);
    // A keyboard move with Ctrl moves the centre by ten view pixels.
    m_editor->OnMoveGeometry(9);
    EXPECT_EQ(g->CenterPixel(), centre + QPoint(10, 0));
    // A press beside every shape deselects.
    Send(view, QEvent::MouseMove, QPoint(8, 8), Qt::NoButton, Qt::NoButton);
    Send(view, QEvent::MouseButtonPress, QPoint(8, 8), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view->GetSelectedIndex(), -1);
}

TEST_F(GeometryPainterTest, ThePreviewLightsThePositiveMask)
{
    CGeometryLabel* view = m_editor->View();
    m_editor->m_pAddPosButton->click();
    CGeometry* g = view->Geometry(0);
    g->m_sValues.fSharpness.SetValue(1.0f);
    g->m_sValues.fExponent.SetValue(1.0f);
    m_editor->Refresh();
    const QImage none = view->pixmap().toImage();
    m_editor->m_apDisplayButtons[2]->click();
    QTest::mousePress(m_editor->m_apDisplayButtons[2], Qt::LeftButton);
    EXPECT_EQ(m_editor->m_iDisplayMode, 2);
    const QImage all = view->pixmap().toImage();
    const QPoint inside = g->CenterPixel() - QPoint(5, 5);
    const QPoint outside(view->PictureRect().Left() + 3 - 5, view->PictureRect().Top() + 3 - 5);
    EXPECT_GT(qGray(all.pixel(inside)), qGray(all.pixel(outside)));
    EXPECT_NE(all, none);
    // Leaving the window hides the preview again.
    m_editor->m_bMouseOverWindow = false;
    m_editor->Refresh();
    EXPECT_EQ(view->pixmap().toImage(), none);
}
