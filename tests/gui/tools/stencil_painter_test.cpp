// The stencil painter on a real photo with a dust spot: units placed and dragged by
// mouse, the source search, re-matching, sorting, selection, deletion, the 200-unit
// store, the panel and the measured removal of the spot.

#include "engine/core/mp_engine.h"
#include "gui/kit/kit_slider.h"
#include "gui/tools/stencil_painter.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// sendEvent delivers the event synchronously, so whatever the widget does in response is done when
// this returns. Following Qt, `button` is the one that caused the event and `buttons` is the state
// after it: a press lists the button in both, a release leaves it out of `buttons`, and a move
// passes NoButton as its cause.
void Send(QWidget* w, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The move with no button held brings the pointer to p before the press, as a real mouse would.
void Click(QWidget* w, QPointF p)
{
    Send(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

// The drag passes through the midpoint, so the widget gets two moves with the button held; the
// second lands exactly on `to`, where the release follows.
void Drag(QWidget* w, QPointF from, QPointF to)
{
    Send(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Returns the photo as tightly packed 16-bit RGB triples, row after row, and sets w and h. An
// image that cannot be loaded gives 0 x 0 and an empty vector, which the fixture catches by its
// width check.
std::vector<uint16_t> LoadPhoto(const char* name, int& w, int& h)
{
    QImage img((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/")) + QString::fromLatin1(name));
    img = img.convertToFormat(QImage::Format_RGBX64);
    w = img.width();
    h = img.height();
    std::vector<uint16_t> out(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Rows are fetched one by one because QImage may pad them. Each source pixel has four
        // 16-bit values and the fourth is dropped, hence x * 4 on the right and a step of 3 in the
        // output.
        const auto* line = reinterpret_cast<const uint16_t*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out[(size_t(y) * w + x) * 3 + c] = line[x * 4 + c];
    }
    return out;
}

// Mean absolute difference of two pictures inside a disk.
double DiskError(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int w, int cx, int cy, int r)
{
    // The sum runs over single channel values on the 0 to 65535 scale. A radius of 5 covers 81
    // pixels, so 243 values. Nothing checks the bounds: the disk has to lie inside both pictures.
    double sum = 0.0;
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                for (int c = 0; c < 3; ++c) {
                    sum += std::abs(int(a[(size_t(y) * w + x) * 3 + c]) - int(b[(size_t(y) * w + x) * 3 + c]));
                    ++n;
                }
    // With r of 0 or more the centre pixel is counted, so only a negative radius reaches the 0.0.
    return n ? sum / n : 0.0;
}

// Holds the photo twice: m_clean is the reference for measuring and m_spotted is what the painters
// work on. The painters are locals of the test bodies, so they are destroyed before TearDown shuts
// the engine down.
class StencilPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_UI_Init("/nonexistent/", 4);
        m_clean = LoadPhoto("coffee.png", m_w, m_h);
        // A photo that failed to load has width 0; the fatal assertion leaves SetUp before the
        // speck is written and the test body does not run.
        ASSERT_GT(m_w, 100);
        m_spotted = m_clean;
        // A dark speck of dust, radius 5 pixels.
        for (int y = m_sy - 5; y <= m_sy + 5; ++y)
            for (int x = m_sx - 5; x <= m_sx + 5; ++x)
                if ((x - m_sx) * (x - m_sx) + (y - m_sy) * (y - m_sy) <= 25)
                    for (int c = 0; c < 3; ++c)
                        m_spotted[(size_t(y) * m_w + x) * 3 + c] = 1500;
    }
    void TearDown() override { MP_UI_Exit(); }

    // The centre of the speck's middle pixel as a fraction of the picture. The half pixel matters:
    // without it the point would lie on the pixel's top left corner.
    QPointF SpotRel() const { return QPointF((m_sx + 0.5) / m_w, (m_sy + 0.5) / m_h); }

    std::vector<uint16_t> m_clean, m_spotted;
    int m_w = 0, m_h = 0;
    const int m_sx = 270, m_sy = 220;
};

} // namespace

TEST_F(StencilPainterTest, AClickInNewModePlacesAUnitWhoseCloneHidesTheSpot)
{
    CStencilPainter painter(nullptr);
    painter.Prepare(m_spotted.data(), m_w, m_h);
    painter.show();
    CStencilLabel* label = painter.Label();
    ASSERT_TRUE(label->IsEditable());
    // The window opens 10 % past the zoom at which editing starts.
    EXPECT_NEAR(label->Zoom(), std::max(1.0f, 1.1f * label->GetEditZoom()), 1e-4);
    EXPECT_EQ(painter.m_pUnitsGroup->title(), QStringLiteral("Korrektureinheiten  ( 0/200 )"));
    EXPECT_FALSE(painter.m_pDeleteButton->isEnabled());

    painter.m_pNewStencilButton->click();
    EXPECT_TRUE(painter.m_bNewStencilMode);
    Click(label, label->MapRelativeToWidget(SpotRel()));
    ASSERT_EQ(painter.GetStencilCount(), 1);
    // New mode lasts for one unit: placing it clears the flag and releases the button, so another
    // unit needs another press of the button.
    EXPECT_FALSE(painter.m_bNewStencilMode);
    EXPECT_FALSE(painter.m_pNewStencilButton->isChecked());
    const SStencilData unit = painter.GetStencil(0);
    // The tolerance is one and a half picture pixels, as the position has gone to widget
    // coordinates and back.
    EXPECT_NEAR(unit.dDstX, SpotRel().x(), 1.5 / m_w);
    EXPECT_NEAR(unit.dDstY, SpotRel().y(), 1.5 / m_h);
    EXPECT_TRUE(unit.bFindBestMatch);
    // The search found a source away from the target disk.
    const double r = unit.fRadius * std::min(m_w, m_h);
    // Positions are fractions of width and height separately, while a radius is a fraction of the
    // shorter side, so both are turned into pixels before they are compared. On a 600 x 400
    // picture a radius of 0.025 is 10 pixels.
    EXPECT_GT(std::hypot((unit.dSrcX - unit.dDstX) * m_w, (unit.dSrcY - unit.dDstY) * m_h), r);
    EXPECT_EQ(painter.m_pUnitsGroup->title(), QStringLiteral("Korrektureinheiten  ( 1/200 )"));

    // The chain's stencil step on the picture removes the spot.
    const MP_StencilStrokes* s = painter.GetStencilParams();
    ASSERT_EQ(s->count, 1);
    std::vector<uint16_t> result = m_spotted;
    // Reads from the untouched m_spotted and writes into a copy of it. The casts rely on RGB48
    // being three packed 16-bit values.
    MP_StencilPaint(s->count, s->targetX, s->targetY, s->radius, s->sourceX, s->sourceY, m_w, m_h,
                    reinterpret_cast<RGB48*>(result.data()), reinterpret_cast<const RGB48*>(m_spotted.data()));
    const double before = DiskError(m_spotted, m_clean, m_w, m_sx, m_sy, 5);
    const double after = DiskError(result, m_clean, m_w, m_sx, m_sy, 5);
    // First makes sure that the speck is a clear error at all, so that the relative limit below
    // means something: an error of 20000 would have to fall under 5000.
    EXPECT_GT(before, 5000.0);
    EXPECT_LT(after, before * 0.25) << before << " -> " << after;

    // The painter's preview shows exactly that picture.
    const QPixmap* preview = painter.GetPixmap(0);
    ASSERT_NE(preview, nullptr);
    const QImage shown = preview->toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = m_sy - 12; y <= m_sy + 12; ++y)
        for (int x = m_sx - 12; x <= m_sx + 12; ++x) {
            // The preview has 8 bits a channel, so it is compared with the high byte of the 16-bit
            // result: 40000 >> 8 is 156.
            const uint16_t* p = &result[(size_t(y) * m_w + x) * 3];
            ASSERT_EQ(qRed(shown.pixel(x, y)), p[0] >> 8) << x << "," << y;
            ASSERT_EQ(qBlue(shown.pixel(x, y)), p[2] >> 8) << x << "," << y;
        }
    // The unretouched overview still has the spot.
    const QImage raw = painter.GetPixmap(1)->toImage();
    // The speck's 1500 of 65535 comes to about 5 on the 8-bit scale, hence the limit of 10.
    EXPECT_LT(qGreen(raw.pixel(m_sx, m_sy)), 10);
    painter.hide();
    painter.Close();
    EXPECT_FALSE(painter.Picture().IsValid());
    // Close gives up the picture but keeps the units.
    EXPECT_EQ(painter.GetStencilCount(), 1);
}

TEST_F(StencilPainterTest, DraggingTheSourceByHandKeepsItAndTheSliderSearchesAgain)
{
    CStencilPainter painter(nullptr);
    painter.Prepare(m_spotted.data(), m_w, m_h);
    painter.show();
    CStencilLabel* label = painter.Label();
    painter.m_pNewStencilButton->click();
    Click(label, label->MapRelativeToWidget(SpotRel()));
    // A newly placed unit is selected at once; the drag below depends on that.
    ASSERT_EQ(label->GetSelectedIndex(), 0);
    // The selected unit's source handle can be grabbed.
    SStencilData u = painter.GetStencil(0);
    const QPointF src = label->MapRelativeToWidget(QPointF(u.dSrcX, u.dSrcY));
    const QPointF to(label->MapRelativeToWidget(QPointF(0.5, 0.5)));
    Drag(label, src, to);
    u = painter.GetStencil(0);
    // Dragging the source by hand clears the flag, which marks the source as chosen by the user.
    EXPECT_FALSE(u.bFindBestMatch);
    EXPECT_NEAR(label->MapRelativeToWidget(QPointF(u.dSrcX, u.dSrcY)).x(), to.x(), 1.5);
    EXPECT_TRUE(painter.m_pBestMatchButton->isEnabled());

    // Resizing with the slider turns the search back on; its release searches.
    painter.m_pSizeSlider->SetValueNormalized(1.0f, false);
    u = painter.GetStencil(0);
    EXPECT_TRUE(u.bFindBestMatch);
    EXPECT_FLOAT_EQ(u.fRadius, kStencilMaxRadius);

    // The wheel zooms by 1.1 whatever the delta; a double click on free area fits.
    const float zoom = label->Zoom();
    // The angle delta is 1, where a usual wheel notch gives 120, so a zoom step scaled by the
    // delta would hardly change anything here.
    QWheelEvent wheel(QPointF(20, 20), label->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 1), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(label, &wheel);
    // The step stops at the maximum zoom: 2.0 becomes 2.2 unless the maximum is lower.
    EXPECT_FLOAT_EQ(label->Zoom(), std::min(zoom * 1.1f, label->GetMaxZoom()));
    label->DeselectAll();
    Send(label, QEvent::MouseMove, QPointF(8, 8), Qt::NoButton, Qt::NoButton);
    Send(label, QEvent::MouseButtonDblClick, QPointF(8, 8), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FLOAT_EQ(label->Zoom(), 1.0f);
}

TEST_F(StencilPainterTest, SortSelectDeleteAndTheFullStore)
{
    CStencilPainter painter(nullptr);
    painter.Prepare(m_spotted.data(), m_w, m_h);
    painter.show();
    CStencilLabel* label = painter.Label();

    // Three radii end largest first.
    for (int i = 0; i < 3; ++i) {
        SStencilData d;
        d.fRadius = (i == 0 ? 0.02f : i == 1 ? 0.04f : 0.03f);
        d.dDstX = 0.2 + 0.3 * i;
        painter.SetStencil(unsigned(i), d);
    }
    // The slots run from 0 to 199, so index 200 is ignored and the count stays at 3.
    painter.SetStencil(200, SStencilData());
    EXPECT_EQ(painter.GetStencilCount(), 3);
    label->SortByRadius();
    EXPECT_FLOAT_EQ(painter.GetStencil(0).fRadius, 0.04f);
    EXPECT_FLOAT_EQ(painter.GetStencil(1).fRadius, 0.03f);
    EXPECT_FLOAT_EQ(painter.GetStencil(2).fRadius, 0.02f);
    // Reading a slot beyond the count is allowed and gives a default unit, whose radius is 0.025.
    EXPECT_FLOAT_EQ(painter.GetStencil(5).fRadius, 0.025f);

    // Next with nothing selected takes slot 0, previous the last used slot.
    painter.OnSelectOther(1);
    EXPECT_EQ(label->GetSelectedIndex(), 0);
    label->DeselectAll();
    painter.OnSelectOther(0);
    EXPECT_EQ(label->GetSelectedIndex(), 2);
    // Deleting slot 0 of three selects the last remaining one.
    label->DeselectAll();
    painter.OnSelectOther(1);
    // The units behind the deleted slot move down: 0.04, 0.03, 0.02 becomes 0.03, 0.02, and the
    // selection goes to slot 1.
    painter.m_pDeleteButton->click();
    EXPECT_EQ(painter.GetStencilCount(), 2);
    EXPECT_FLOAT_EQ(painter.GetStencil(0).fRadius, 0.03f);
    EXPECT_EQ(label->GetSelectedIndex(), 1);
    // Each deletion leaves a remaining unit selected, so the button can be clicked again without
    // selecting anew until the store is empty and the index is -1.
    painter.m_pDeleteButton->click();
    painter.m_pDeleteButton->click();
    EXPECT_EQ(painter.GetStencilCount(), 0);
    EXPECT_EQ(label->GetSelectedIndex(), -1);
    EXPECT_FALSE(painter.m_pDeleteButton->isEnabled());

    // Keyboard move with Ctrl: ten pixels; the source follows only through the search.
    SStencilData d;
    // With the search off the source has to stay at its default of 0.5 while the target moves.
    d.bFindBestMatch = false;
    d.dDstX = 0.4;
    painter.SetStencil(0, d);
    painter.OnSelectOther(1);
    painter.OnMoveStencil(9);
    EXPECT_NEAR(painter.GetStencil(0).dDstX, 0.4 + 10.0 / m_w, 1e-9);
    EXPECT_DOUBLE_EQ(painter.GetStencil(0).dSrcX, 0.5);

    // 199 units plus one click make 200; the button is disabled and a click adds none.
    for (unsigned i = 0; i < 199; ++i) {
        // The targets run from 0.1 to 0.892 across the picture, all inside it. With the search
        // off, each unit keeps the source given here.
        SStencilData e;
        e.bFindBestMatch = false;
        e.dDstX = e.dSrcX = 0.1 + 0.004 * i;
        painter.SetStencil(i, e);
    }
    painter.Update();
    ASSERT_TRUE(painter.m_pNewStencilButton->isEnabled());
    painter.m_pNewStencilButton->click();
    Click(label, label->MapRelativeToWidget(SpotRel()));
    EXPECT_EQ(painter.GetStencilCount(), 200);
    EXPECT_FALSE(painter.m_pNewStencilButton->isEnabled());
    EXPECT_EQ(painter.m_pUnitsGroup->title(), QStringLiteral("Korrektureinheiten  ( 200/200 )"));
    // Called directly because click() on a disabled button does nothing; this way the limit itself
    // is tested and not just the button.
    painter.OnNewStencil(true);
    Click(label, label->MapRelativeToWidget(QPointF(0.6, 0.6)));
    EXPECT_EQ(painter.GetStencilCount(), 200);
    EXPECT_EQ(painter.GetStencilParams()->count, 200);

    // Delete all asks; "Nein" keeps everything.
    QTimer::singleShot(100, [] {
        // The timer is set before the button is clicked because the click returns only after the
        // question is answered. This runs in the box's own event loop and finds the answer by its
        // text.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w))
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Nein"))
                        b->click();
    });
    painter.m_pDeleteAllButton->click();
    EXPECT_EQ(painter.GetStencilCount(), 200);
    // Reset empties the store without asking; no timer is waiting to answer a question here.
    painter.Reset();
    EXPECT_EQ(painter.GetStencilCount(), 0);
}

TEST_F(StencilPainterTest, ANewUnitOverAnotherUnitsSourceMakesItSearchAgain)
{
    CStencilPainter painter(nullptr);
    painter.Prepare(m_spotted.data(), m_w, m_h);
    painter.show();
    CStencilLabel* label = painter.Label();
    painter.m_pNewStencilButton->click();
    Click(label, label->MapRelativeToWidget(SpotRel()));
    const SStencilData first = painter.GetStencil(0);
    // A second unit right on the first one's source.
    painter.m_pNewStencilButton->click();
    Click(label, label->MapRelativeToWidget(QPointF(first.dSrcX, first.dSrcY)));
    ASSERT_EQ(painter.GetStencilCount(), 2);
    SStencilData a = painter.GetStencil(0), b = painter.GetStencil(1);
    // The slot order may have changed when the second unit was added, so the first unit is
    // recognised by its target, which did not move.
    if (std::abs(a.dDstX - first.dDstX) > 1e-9)
        std::swap(a, b);
    const double side = std::min(m_w, m_h);
    // The first unit's source no longer lies under the second unit's target.
    EXPECT_GT(std::hypot((a.dSrcX - b.dDstX) * m_w, (a.dSrcY - b.dDstY) * m_h), (a.fRadius + b.fRadius) * side * 0.99);
}

TEST(StencilRadius, SliderFractionAndRadiusConvertBothWays)
{
    EXPECT_FLOAT_EQ(StencilRadiusFromNormalized(0.0f), 0.009f);
    EXPECT_FLOAT_EQ(StencilRadiusFromNormalized(1.0f), 0.05f);
    EXPECT_FLOAT_EQ(StencilRadiusFromNormalized(2.0f), 0.05f);
    // The scale is linear from 0.009 to 0.05: (0.025 - 0.009) / 0.041 is about 0.39. Values
    // outside the range are clamped both ways.
    EXPECT_NEAR(StencilRadiusToNormalized(0.025f), 0.016f / 0.041f, 1e-6);
    EXPECT_FLOAT_EQ(StencilRadiusToNormalized(0.5f), 1.0f);
    // A wide picture: the source disk stays inside, the target may sit on the last column.
    CStencilUnit unit(nullptr);
    unit.m_sData.fRadius = 0.05f;
    unit.m_sData.dSrcX = 0.0;
    unit.m_sData.dSrcY = 1.0;
    unit.m_sData.dDstX = 1.0;
    // The radius is 0.05 of the shorter side, 50 pixels. Horizontally that is 50 / 2000, so the
    // source moves from 0 to 0.025; vertically it is 50 / 1000, so it moves from 1 to 0.95. The
    // target is only kept on the picture, at 1999 / 2000.
    unit.Clamp(2000, 1000);
    // double(0.05f) repeats the rounding of the float field; a plain 0.05 would differ by more
    // than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(unit.m_sData.dSrcX, double(0.05f) * 1000.0 / 2000.0);
    EXPECT_DOUBLE_EQ(unit.m_sData.dSrcY, 1.0 - double(0.05f));
    EXPECT_DOUBLE_EQ(unit.m_sData.dDstX, 1999.0 / 2000.0);
}
