// The shared zoomable view: fitting, zoom limits, the logarithmic slider scale, centre
// clamping, mapping both ways, panning, the visible rectangle and the overview label.

#include "gui/kit/zoom_view.h"

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using GUI::CZoomView;

namespace {

CZoomView MakeView(double innerW, double innerH, double picW, double picH, double border = 3.0)
{
    CZoomView v;
    v.SetViewRects(QRectF(0, 0, innerW + 2 * border, innerH + 2 * border),
                   QRectF(border, border, innerW, innerH));
    v.SetPictureSize(QSizeF(picW, picH));
    v.Layout();
    return v;
}

} // namespace

TEST(ZoomView, FitsA24MegapixelPictureAndLimitsTheZoom)
{
    // 6000 x 4000 in 1344 x 756: fitted 1134 x 756, maximum zoom 10 x 4000 / 756.
    CZoomView v = MakeView(1344, 756, 6000, 4000);
    EXPECT_NEAR(v.FittedSize().width(), 1134.0, 1e-6);
    EXPECT_NEAR(v.FittedSize().height(), 756.0, 1e-6);
    EXPECT_NEAR(v.GetMaxZoom(), 40000.0 / 756.0, 1e-3);
    EXPECT_NEAR(v.FitRatios().x(), 1344.0 / 1134.0, 1e-9);
    EXPECT_NEAR(v.FitRatios().y(), 1.0, 1e-9);
    // Zoom 1 centres the picture horizontally and fills the height.
    EXPECT_NEAR(v.DisplayRect().x(), 3 + (1344 - 1134) / 2.0, 1e-9);
    EXPECT_NEAR(v.DisplayRect().y(), 3.0, 1e-9);

    v.SetZoom(0.5f);
    EXPECT_FLOAT_EQ(v.Zoom(), 1.0f);
    v.SetZoom(1000.0f);
    EXPECT_FLOAT_EQ(v.Zoom(), v.GetMaxZoom());
    v.SetZoom(std::nanf(""));
    EXPECT_FLOAT_EQ(v.Zoom(), 1.0f);

    // A picture smaller than a tenth of the view never goes below a maximum of 1.
    CZoomView small = MakeView(1000, 1000, 50, 50);
    EXPECT_FLOAT_EQ(small.GetMaxZoom(), 1.0f);
    EXPECT_FLOAT_EQ(small.GetZoomNormalized(), 0.0f);
    small.SetZoomNormalized(1.0f);
    EXPECT_FLOAT_EQ(small.Zoom(), 1.0f);
}

TEST(ZoomView, WheelStepsAndTheSliderScale)
{
    CZoomView v = MakeView(1344, 756, 6000, 4000);
    // Delta 120 and delta 1 both zoom by exactly 1.1; any negative delta divides.
    for (int delta : {120, 1, 0}) {
        v.SetZoom(2.0f);
        v.ZoomBy(CZoomView::WheelFactor(delta));
        EXPECT_FLOAT_EQ(v.Zoom(), 2.0f * 1.1f) << delta;
    }
    for (int delta : {-120, -1}) {
        v.SetZoom(2.0f);
        v.ZoomBy(CZoomView::WheelFactor(delta));
        EXPECT_FLOAT_EQ(v.Zoom(), 2.0f / 1.1f) << delta;
    }
    // The slider fraction runs logarithmically from 1 to the maximum and back.
    v.SetZoomNormalized(0.0f);
    EXPECT_FLOAT_EQ(v.Zoom(), 1.0f);
    v.SetZoomNormalized(1.0f);
    EXPECT_NEAR(v.Zoom(), v.GetMaxZoom(), 1e-3);
    v.SetZoomNormalized(0.5f);
    EXPECT_NEAR(v.Zoom(), std::sqrt(v.GetMaxZoom()), 1e-3);
    EXPECT_NEAR(v.GetZoomNormalized(), 0.5f, 1e-5);
    v.SetZoomNormalized(7.0f);
    EXPECT_NEAR(v.GetZoomNormalized(), 1.0f, 1e-5);

    // One-to-one around a point: one picture pixel per screen pixel.
    v.ZoomTo(QPointF(0.25, 0.75), 1.0f);
    EXPECT_NEAR(v.DisplayScale(), 1.0, 1e-5);
    EXPECT_NEAR(v.Center().x(), 0.25, 1e-9);
    EXPECT_NEAR(v.Center().y(), 0.75, 1e-9);
}

TEST(ZoomView, CentreIsClampedSoThePictureCoversTheView)
{
    CZoomView v = MakeView(1344, 756, 6000, 4000);
    // At zoom 1 the picture is narrower than the view: the centre is fixed at 0.5.
    v.SetCenter(QPointF(0.0, 1.0));
    v.Layout();
    EXPECT_DOUBLE_EQ(v.Center().x(), 0.5);
    EXPECT_DOUBLE_EQ(v.Center().y(), 0.5);
    EXPECT_DOUBLE_EQ(v.CenterRange().width(), 0.0);

    v.SetZoom(4.0f);
    v.SetCenter(QPointF(0.0, 1.0));
    v.Layout();
    const double dw = 1134.0 * 4, dh = 756.0 * 4;
    EXPECT_NEAR(v.Center().x(), 1344.0 / (2 * dw), 1e-9);
    EXPECT_NEAR(v.Center().y(), 1.0 - 756.0 / (2 * dh), 1e-9);
    // The picture's left edge sits on the view's left edge, its bottom on the bottom.
    EXPECT_NEAR(v.DisplayRect().left(), 3.0, 1e-6);
    EXPECT_NEAR(v.DisplayRect().bottom(), 3.0 + 756.0, 1e-6);

    // A picture exactly as wide as the view: the range is the single value 0.5.
    CZoomView exact = MakeView(400, 300, 800, 600);
    exact.SetCenter(QPointF(0.1, 0.9));
    exact.Layout();
    EXPECT_DOUBLE_EQ(exact.Center().x(), 0.5);
    EXPECT_DOUBLE_EQ(exact.CenterRange().width(), 0.0);
}

TEST(ZoomView, MappingAndVisibleRectangle)
{
    CZoomView v = MakeView(1344, 756, 6000, 4000);
    v.SetZoom(3.0f);
    v.SetCenter(QPointF(0.3, 0.6));
    v.Layout();
    for (QPointF p : {QPointF(0.3, 0.6), QPointF(0.25, 0.55), QPointF(0.4, 0.7)}) {
        const QPointF w = v.MapRelativeToWidget(p);
        const QPointF back = v.MapWidgetToRelative(w);
        EXPECT_NEAR(back.x(), p.x(), 1e-9);
        EXPECT_NEAR(back.y(), p.y(), 1e-9);
    }
    // The centre of the view shows the centre point.
    const QPointF mid = v.MapWidgetToRelative(v.InnerRect().center());
    EXPECT_NEAR(mid.x(), 0.3, 1e-9);
    EXPECT_NEAR(mid.y(), 0.6, 1e-9);
    // The pointer is taken within the contents rectangle.
    EXPECT_EQ(v.MapWidgetToRelative(QPointF(-500, -500)), v.MapWidgetToRelative(QPointF(0, 0)));

    const QRectF vis = v.GetVisibleRect();
    EXPECT_NEAR(vis.center().x(), 0.3, 1e-9);
    EXPECT_NEAR(vis.center().y(), 0.6, 1e-9);
    EXPECT_NEAR(vis.width(), 1344.0 / (1134.0 * 3), 1e-9);
    EXPECT_NEAR(vis.height(), 1.0 / 3.0, 1e-9);

    // Zoom 1: the whole picture.
    v.SetZoom(1.0f);
    v.Layout();
    EXPECT_NEAR(v.GetVisibleRect().x(), 0.0, 1e-9);
    EXPECT_NEAR(v.GetVisibleRect().width(), 1.0, 1e-9);
    EXPECT_NEAR(v.GetVisibleRect().height(), 1.0, 1e-9);

    EXPECT_TRUE(CZoomView::IsValidRelPos(QPointF(0, 0)));
    EXPECT_FALSE(CZoomView::IsValidRelPos(QPointF(1.0, 0.5)));
    EXPECT_FALSE(CZoomView::IsValidRelPos(QPointF(0.5, -0.001)));
}

TEST(ZoomView, WithoutPictureOrViewNothingIsLaidOut)
{
    CZoomView none;
    none.Layout();
    EXPECT_FALSE(none.HasLayout());
    EXPECT_FLOAT_EQ(none.GetMaxZoom(), 1.0f);
    EXPECT_EQ(none.MapWidgetToRelative(QPointF(10, 10)), QPointF(-1, -1));
    EXPECT_EQ(none.MapRelativeToWidget(QPointF(0.5, 0.5)), QPointF(0, 0));
    EXPECT_TRUE(none.GetVisibleRect().isNull());
    none.ZoomBy(2.0f);
    EXPECT_FLOAT_EQ(none.Zoom(), 1.0f);

    CZoomView emptyView = MakeView(0, 100, 100, 100, 0);
    EXPECT_FALSE(emptyView.HasLayout());
}

TEST(ZoomView, PanningMakesThePictureFollowThePointer)
{
    CZoomView v = MakeView(1344, 756, 6000, 4000);
    v.SetZoom(5.0f);
    v.Layout();
    const QPointF grabbed(700, 400);
    const QPointF under = v.MapWidgetToRelative(grabbed);
    v.StartPan(grabbed);
    EXPECT_TRUE(v.IsPanning());
    const QPointF moved(640, 430);
    v.PanTo(moved);
    v.Layout();
    // The step is measured in contents fractions (the 3 px border included), so the
    // picture follows the pointer to within the border's share of the view.
    const QPointF now = v.MapWidgetToRelative(moved);
    EXPECT_NEAR(now.x(), under.x(), 1e-4);
    EXPECT_NEAR(now.y(), under.y(), 1e-4);
    EXPECT_GT(v.Center().x(), 0.5); // dragged left: the view moved right over the picture
    v.EndPan();
    EXPECT_FALSE(v.IsPanning());
    // Panning only works between start and end.
    const QPointF c = v.Center();
    v.PanTo(QPointF(0, 0));
    EXPECT_EQ(v.Center(), c);
}

TEST(ZoomOverview, MapsClicksAndDrawsTheVisibleFrame)
{
    GUI::CZoomOverview overview;
    overview.resize(176, 106);
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    overview.SetPicture(QPixmap::fromImage(picture));
    EXPECT_EQ(overview.MapFromRadar(QPoint(5, 5)), QPointF(-1, -1));
    overview.Layout();
    // 170 x 100 available, picture 2:1 inscribed: 170 x 85, centred.
    EXPECT_NEAR(overview.TargetRect().width(), 170.0, 1e-9);
    EXPECT_NEAR(overview.TargetRect().height(), 85.0, 1e-9);
    EXPECT_NEAR(overview.TargetRect().x(), 3.0, 1e-9);
    EXPECT_NEAR(overview.TargetRect().y(), 10.5, 1e-9);

    QSignalSpy centre(&overview, &GUI::CZoomOverview::SigSetZoomCenter);
    QSignalSpy wheel(&overview, &GUI::CZoomOverview::SigWheel);
    overview.show();
    QTest::mousePress(&overview, Qt::LeftButton, {}, QPoint(88, 53));
    QTest::mouseMove(&overview, QPoint(3 + 17, 53));
    QTest::mouseRelease(&overview, Qt::LeftButton, {}, QPoint(3 + 17, 53));
    QTest::mouseMove(&overview, QPoint(100, 60)); // no drag after the release
    ASSERT_EQ(centre.count(), 2);
    EXPECT_NEAR(centre.at(0).at(0).toPointF().x(), 0.5, 1e-9);
    EXPECT_NEAR(centre.at(0).at(0).toPointF().y(), 0.5, 1e-9);
    EXPECT_NEAR(centre.at(1).at(0).toPointF().x(), 0.1, 1e-9);

    QWheelEvent ev(QPointF(50, 50), overview.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&overview, &ev);
    ASSERT_EQ(wheel.count(), 1);
    EXPECT_EQ(wheel.at(0).at(0).toInt(), -120);

    // A large visible part is framed in white; a tiny one becomes a cross.
    overview.SetVisibleRect(QRectF(0.25, 0.25, 0.5, 0.5));
    QImage shot = overview.grab().toImage();
    const QRectF frame = overview.MapToRadar(QRectF(0.25, 0.25, 0.5, 0.5));
    EXPECT_EQ(shot.pixel(int(frame.left()) + 10, int(frame.top())), qRgb(255, 255, 255));
    EXPECT_NE(shot.pixel(int(frame.center().x()), int(frame.center().y())), qRgb(255, 255, 255));
    overview.SetVisibleRect(QRectF(0.5, 0.5, 0.01, 0.01));
    shot = overview.grab().toImage();
    const QRectF tiny = overview.MapToRadar(QRectF(0.5, 0.5, 0.01, 0.01));
    EXPECT_EQ(shot.pixel(int(frame.left()) + 10, int(frame.top())), qRgb(0, 0, 0));
    int white = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (shot.pixel(int(tiny.center().x()) + dx, int(tiny.center().y()) + dy) == qRgb(255, 255, 255))
                ++white;
    EXPECT_GT(white, 4);
}
