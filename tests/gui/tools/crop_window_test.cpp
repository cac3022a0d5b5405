// The crop window on a picture of its own: the nine handles and the frame dragged by
// mouse with and without a fixed aspect, presets, help lines, the subtitle painter,
// the dialog's answer, and two instances that keep their own state.

#include "engine/core/mp_engine.h"
#include "gui/tools/crop_window.h"
#include "gui/tools/tool_picture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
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

// Hover, press, drag and release as a hand on the mouse would.
void Drag(QWidget* w, QPoint from, QPoint to)
{
    Send(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

struct Rect {
    int x1, y1, x2, y2;
};
Rect FrameOf(const CCropWindow& w)
{
    const SClampedIntRect& f = w.Label()->m_pFrame->m_rFrame;
    return {f.Left(), f.Top(), f.Right(), f.Bottom()};
}
Rect BoundsOf(const CCropWindow& w)
{
    const SClampedIntRect& f = w.Label()->m_pFrame->m_rBounds;
    return {f.Left(), f.Top(), f.Right(), f.Bottom()};
}
QPoint HandleAt(const CCropWindow& w, int i)
{
    const SCropHandle* h = w.Label()->m_pFrame->m_apHandles[i];
    return QPoint(h->x, h->y);
}

class CropWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_UI_Init("/nonexistent/", 2);
        m_picture.resize(size_t(kW) * kH * 3);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint16_t* p = &m_picture[(size_t(y) * kW + x) * 3];
                p[0] = uint16_t(x * 100);
                p[1] = uint16_t(y * 150);
                p[2] = 30000;
            }
        ToolPictures::s_displayed = [this] { return SToolPicture{m_picture.data(), kW, kH}; };
    }
    void TearDown() override
    {
        ToolPictures::s_displayed = nullptr;
        MP_UI_Exit();
    }
    static constexpr int kW = 600, kH = 400;
    std::vector<uint16_t> m_picture;
};

} // namespace

TEST_F(CropWindowTest, EachHandleAndTheFrameDragAsTheFreeFrameAllows)
{
    CCropWindow window(nullptr, 0);
    window.show();
    const Rect b = BoundsOf(window);
    ASSERT_GT(b.x2 - b.x1, 300);
    ASSERT_GT(b.y2 - b.y1, 200);
    // The first frame is the whole picture and no crop.
    EXPECT_FALSE(window.Label()->HasCropFrame());
    for (int i = 0; i < CCropFrame::kHandles; ++i)
        EXPECT_TRUE(window.Label()->m_pFrame->m_apHandles[i]->bVisible) << i;

    // handle index, drag, which edges follow the mouse (left, top, right, bottom)
    struct Case {
        int handle;
        QPoint delta;
        bool left, top, right, bottom;
    };
    const Case cases[] = {
        {0, QPoint(30, 20), true, true, false, false},  {1, QPoint(-25, 15), false, true, true, false},
        {2, QPoint(-20, -30), false, false, true, true}, {3, QPoint(10, -12), true, false, false, true},
        {4, QPoint(7, 18), false, true, false, false},   {5, QPoint(-9, -21), false, false, false, true},
        {6, QPoint(16, 3), true, false, false, false},   {7, QPoint(-14, 5), false, false, true, false},
    };
    for (const Case& c : cases) {
        const Rect before = FrameOf(window);
        const QPoint from = HandleAt(window, c.handle);
        Drag(window.Label(), from, from + c.delta);
        const Rect after = FrameOf(window);
        EXPECT_EQ(after.x1, before.x1 + (c.left ? c.delta.x() : 0)) << c.handle;
        EXPECT_EQ(after.y1, before.y1 + (c.top ? c.delta.y() : 0)) << c.handle;
        EXPECT_EQ(after.x2, before.x2 + (c.right ? c.delta.x() : 0)) << c.handle;
        EXPECT_EQ(after.y2, before.y2 + (c.bottom ? c.delta.y() : 0)) << c.handle;
    }
    EXPECT_TRUE(window.Label()->HasCropFrame());

    // The move handle shifts the frame and stops at the bounds with its size kept.
    Rect before = FrameOf(window);
    QPoint centre = HandleAt(window, 8);
    Drag(window.Label(), centre, centre + QPoint(11, -6));
    Rect after = FrameOf(window);
    EXPECT_EQ(after.x1, before.x1 + 11);
    EXPECT_EQ(after.y1, before.y1 - 6);
    EXPECT_EQ(after.x2 - after.x1, before.x2 - before.x1);
    centre = HandleAt(window, 8);
    Drag(window.Label(), centre, centre + QPoint(-1000, 1000));
    after = FrameOf(window);
    EXPECT_EQ(after.x1, b.x1);
    EXPECT_EQ(after.y2, b.y2);
    EXPECT_EQ(after.x2 - after.x1, before.x2 - before.x1);
    EXPECT_EQ(after.y2 - after.y1, before.y2 - before.y1);

    // An edge never comes closer than 40 pixels to the opposite one; beyond the bounds
    // it stops at them.
    const QPoint left = HandleAt(window, 6);
    Drag(window.Label(), left, left + QPoint(2000, 0));
    after = FrameOf(window);
    EXPECT_EQ(after.x2 - after.x1, 40);
    const QPoint right = HandleAt(window, 7);
    Drag(window.Label(), right, right + QPoint(2000, 0));
    EXPECT_EQ(FrameOf(window).x2, b.x2);

    // Leaving the label ends a drag; a double click inside the frame starts afresh.
    const QPoint top = HandleAt(window, 4);
    Send(window.Label(), QEvent::MouseMove, top, Qt::NoButton, Qt::NoButton);
    Send(window.Label(), QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window.Label(), &leave);
    const Rect held = FrameOf(window);
    Send(window.Label(), QEvent::MouseMove, top + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(FrameOf(window).y1, held.y1);
    Send(window.Label(), QEvent::MouseButtonRelease, top, Qt::LeftButton, Qt::NoButton);
    const QPoint inside = HandleAt(window, 8);
    Send(window.Label(), QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(window.Label()->HasCropFrame());
}

TEST_F(CropWindowTest, AFixedAspectKeepsItsRatioAboutTheCentreLine)
{
    CCropWindow window(nullptr, 0);
    window.show();
    // 16:9 replaces the frame by the largest centred frame of that ratio.
    QTest::mousePress(window.AspectButton(5), Qt::LeftButton);
    QTest::mouseRelease(window.AspectButton(5), Qt::LeftButton);
    EXPECT_FLOAT_EQ(window.Settings().fRatio, 16.0f / 9.0f);
    const Rect b = BoundsOf(window);
    Rect f = FrameOf(window);
    EXPECT_EQ(f.x2 - f.x1, b.x2 - b.x1);
    EXPECT_NEAR(double(f.x2 - f.x1) / (f.y2 - f.y1), 16.0 / 9.0, 0.02);
    // No corner handles with a fixed aspect.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(window.Label()->m_pFrame->m_apHandles[i]->bVisible) << i;

    for (int handle : {7, 6, 4, 5}) {
        const Rect before = FrameOf(window);
        const QPoint from = HandleAt(window, handle);
        const QPoint delta = handle >= 6 ? QPoint(handle == 7 ? -60 : 50, 0) : QPoint(0, handle == 4 ? 25 : -25);
        Drag(window.Label(), from, from + delta);
        f = FrameOf(window);
        EXPECT_NEAR(double(f.x2 - f.x1) / (f.y2 - f.y1), 16.0 / 9.0, 0.06) << handle;
        if (handle == 7)
            EXPECT_EQ(f.x1, before.x1);
        if (handle == 6)
            EXPECT_EQ(f.x2, before.x2);
        if (handle >= 6)
            EXPECT_NEAR((f.y1 + f.y2) / 2, (before.y1 + before.y2) / 2, 1) << handle;
        else
            EXPECT_NEAR((f.x1 + f.x2) / 2, (before.x1 + before.x2) / 2, 1) << handle;
    }
    // The move handle keeps the size.
    const Rect before = FrameOf(window);
    const QPoint centre = HandleAt(window, 8);
    Drag(window.Label(), centre, centre + QPoint(-8, 9));
    f = FrameOf(window);
    EXPECT_EQ(f.x2 - f.x1, before.x2 - before.x1);
    EXPECT_EQ(f.y2 - f.y1, before.y2 - before.y1);

    // The free preset gives the whole picture again.
    QTest::mousePress(window.AspectButton(0), Qt::LeftButton);
    f = FrameOf(window);
    EXPECT_EQ(f.x1, b.x1);
    EXPECT_EQ(f.y2, b.y2);
    EXPECT_FALSE(window.Label()->HasCropFrame());
}

TEST_F(CropWindowTest, TheAnswerCarriesFrameAndSubtitleAndTheTwoWindowsKeepTheirOwn)
{
    CCropWindow image(nullptr, 0);
    CCropWindow series(nullptr, 1);
    EXPECT_TRUE(series.SubTitleRow()->isHidden());
    EXPECT_FALSE(image.SubTitleRow()->isHidden());

    // Accepting without a frame: no crop, but the subtitle settings and the aspect.
    QTimer::singleShot(100, [&] {
        QTest::keyClicks(image.SubTitleEdit(), QStringLiteral("Hallo"));
        QTest::mousePress(image.PositionButton(1), Qt::LeftButton);
        QTest::mousePress(image.SizeButton(2), Qt::LeftButton);
        QTest::mousePress(image.HelpLineButton(2), Qt::LeftButton);
        image.AcceptButton() ? image.AcceptButton()->click() : image.OnAccept();
    });
    SCropDialogResult r = image.GetCropData();
    EXPECT_EQ(r.bCancelled, 0);
    EXPECT_FALSE(r.sCropData.bCrop);
    EXPECT_FLOAT_EQ(r.sCropData.rect.x2, 1.0f);
    EXPECT_EQ(r.sCropData.strText, QStringLiteral("Hallo"));
    EXPECT_FALSE(r.sCropData.bSubTitleBottom);
    EXPECT_EQ(r.sCropData.iSubTitleSize, 2);
    EXPECT_FLOAT_EQ(r.sCropData.fHelpLineRatio, -1.0f);
    EXPECT_FLOAT_EQ(image.Settings().fHelpLineRatio, 1.0f / 3.0f);

    // The series window keeps its own defaults; its accept waits for a frame.
    series.show();
    EXPECT_TRUE(series.Settings().strText.isEmpty());
    EXPECT_FALSE(series.AcceptButton()->isEnabled());
    const QPoint corner = HandleAt(series, 0);
    Drag(series.Label(), corner, corner + QPoint(40, 30));
    EXPECT_TRUE(series.AcceptButton()->isEnabled());
    const SCropDialogResult s = series.MakeResult(true);
    EXPECT_TRUE(s.sCropData.bCrop);
    EXPECT_GT(s.sCropData.rect.x1, 0.05f);
    EXPECT_GT(s.sCropData.rect.y1, 0.05f);
    EXPECT_EQ(image.Settings().strText, QStringLiteral("Hallo"));
    series.hide();

    // A rejection answers the defaults; a reset brings the defaults back.
    QTimer::singleShot(100, [&] { image.OnReject(); });
    r = image.GetCropData();
    EXPECT_EQ(r.bCancelled, 1);
    EXPECT_TRUE(r.sCropData.strText.isEmpty());
    image.Reset();
    EXPECT_TRUE(image.Settings().strText.isEmpty());
    EXPECT_TRUE(image.Settings().bSubTitleBottom);
    EXPECT_TRUE(image.AspectButton(0)->isChecked());
}

TEST_F(CropWindowTest, SubtitlePainterSizesTheTextByThePictureAndPaintsOnlyWhite)
{
    SCropData s;
    s.strText = QStringLiteral("Tavrin");
    for (int size : {0, 1, 2}) {
        s.iSubTitleSize = size;
        QImage img(3000, 2000, QImage::Format_RGB32);
        img.fill(0xFF000000u);
        QPainter p(&img);
        CCropWindow::PaintSubTitle(&p, s);
        p.end();
        int top = img.height(), bottom = -1, other = 0, white = 0;
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2) {
                const QRgb c = img.pixel(x, y) & 0xFFFFFFu;
                if (c == 0xFFFFFFu) {
                    ++white;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                } else if (c != 0) {
                    ++other;
                }
            }
        EXPECT_EQ(other, 0) << size;
        ASSERT_GT(white, 0) << size;
        // At the bottom, above the margin of a twentieth of the height.
        EXPECT_LE(bottom, 2000 - 100) << size;
        EXPECT_GT(top, 1000) << size;
        // Larger sizes paint taller text: 2000 / 40, / 30, / 20 points.
        const int expectedPt = 2000 / (size == 0 ? 40 : size == 1 ? 30 : 20);
        EXPECT_GT(bottom - top, expectedPt / 2) << size;
        EXPECT_LT(bottom - top, expectedPt * 3) << size;
    }
    // A size outside 0..2 and an empty text paint nothing.
    s.iSubTitleSize = 3;
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(0xFF000000u);
    QPainter p(&img);
    CCropWindow::PaintSubTitle(&p, s);
    s.iSubTitleSize = 1;
    s.strText.clear();
    CCropWindow::PaintSubTitle(&p, s);
    p.end();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(img.pixel(x, y) & 0xFFFFFFu, 0u);
}
