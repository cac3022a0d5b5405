// The main preview: zoom steps, wheel, fit, keeping the view, panning, the status bar
// readout, the swap picture, the label's picture positions, and the pixmap hand-over
// from worker threads while the GUI thread paints.
#include "gui/kit/global_state.h"
#include "gui/kit/hdr_slider.h"
#include "gui/kit/image_preview.h"
#include "gui/kit/thread_safe_pixmap.h"
#include "engine/core/mp_engine.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Gives each test a shown main window with a toolbar and a fresh preview. The hooks behind
// HDRImagePreview::host() are shared by the whole process and outlive a preview, so they are reset
// on both sides of a test. Tests install their own hooks after SetUp.
struct PreviewFixture : ::testing::Test {
    void SetUp() override
    {
        // A static initializer runs once per process, so the cursors are set up by the first test
        // and left alone by later ones. The comma expression only turns the call into a value.
        static const bool cursors = (InitCursors(), true);
        (void)cursors;
        // The reset comes before the preview is constructed, so its constructor sees default
        // hooks.
        HDRImagePreview::host() = SPreviewHost();
        window = new QMainWindow;
        toolbar = new QToolBar(window);
        window->addToolBar(toolbar);
        preview = new HDRImagePreview(window, toolbar, 0);
        // The window takes ownership of its central widget, so deleting the window also deletes
        // the preview.
        window->setCentralWidget(preview);
        window->resize(1000, 700);
        window->show();
        // Showing the window and handling its events lets the layout settle; fit and scrolling
        // depend on the real size of the scroll area.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete window;
        // Hooks may hold references to locals of the test body that has just ended, so they must
        // not stay for the next test.
        HDRImagePreview::host() = SPreviewHost();
    }
    QPixmap picture(int w, int h, QColor colour = QColor(200, 100, 50))
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return QPixmap::fromImage(image);
    }
    QMainWindow* window = nullptr;
    QToolBar* toolbar = nullptr;
    HDRImagePreview* preview = nullptr;
};

TEST(PreviewZoomSteps, TableOfSteps)
{
    struct Case { int from, in, out; };
    // A step goes to the next multiple of 25 in its direction, within 5 to 1000. From 110 that is
    // 125 or 100; from 25 a step out would reach 0 and is raised to 5.
    const Case cases[] = {{100, 125, 75}, {110, 125, 100}, {20, 25, 5}, {1000, 1000, 975}, {5, 25, 5}, {25, 50, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(GUI::ZoomInStep(c.from), c.in) << c.from;
        EXPECT_EQ(GUI::ZoomOutStep(c.from), c.out) << c.from;
    }
}

TEST(PreviewZoomSteps, WheelSteps)
{
    struct Case { int from, delta, to; };
    // A wheel step grows with the zoom: 1 at zoom 5 or 10, but 10 at zoom 100. Half a notch (60)
    // does nothing, and a delta of 240 still counts as one step.
    const Case cases[] = {{10, -120, 9}, {5, 120, 6}, {100, 120, 110}, {100, -120, 90}, {100, 0, 100},
                          {100, 60, 100}, {1000, 120, 1000}, {5, -120, 5}, {100, 240, 110}};
    for (const Case& c : cases)
        EXPECT_EQ(GUI::WheelZoomStep(c.from, c.delta), c.to) << c.from << " " << c.delta;
}

TEST(PreviewZoomSteps, FitRatio)
{
    // The tighter side decides: 1000/4000 is 25 percent, 600/3000 is 20 percent, and the result is
    // one below that, 19. An exact 100 percent fit likewise gives 99.
    EXPECT_EQ(GUI::FitZoomValue(1000, 600, 4000, 3000), 19);
    EXPECT_EQ(GUI::FitZoomValue(1000, 1000, 1000, 500), 99);
}

TEST_F(PreviewFixture, ZoomSlotsResizeTheLabel)
{
    preview->setImage(picture(400, 300));
    EXPECT_EQ(preview->m_pLabel->size(), QSize(400, 300));
    preview->zoomInClicked();
    EXPECT_EQ(preview->zoomValue(), 125);
    EXPECT_EQ(preview->m_pLabel->size(), QSize(500, 375));
    // Two steps from 125 pass 100 and end at 75, and 400x300 at 75 percent is 300x225.
    preview->zoomOutClicked();
    preview->zoomOutClicked();
    EXPECT_EQ(preview->zoomValue(), 75);
    EXPECT_EQ(preview->m_pLabel->size(), QSize(300, 225));
    preview->actualSizeClicked();
    EXPECT_EQ(preview->m_pLabel->size(), QSize(400, 300));
}

TEST_F(PreviewFixture, FitAndDoubleClick)
{
    preview->setImage(picture(4000, 3000));
    preview->fitToScreenAndCheck();
    const QSize area = preview->m_pScrollArea->size();
    // The expected zoom is computed from the actual area, because its size depends on the style
    // and the platform's toolbar height.
    EXPECT_EQ(preview->zoomValue(), GUI::FitZoomValue(area.width(), area.height(), 4000, 3000));
    EXPECT_TRUE(preview->m_pFitButton->isChecked());
    // The signal is emitted directly, so the test covers the switch between fit and 100 percent
    // without relying on double-click timing.
    emit preview->m_pScrollArea->doubleClick();
    EXPECT_EQ(preview->zoomValue(), 100);
    EXPECT_FALSE(preview->m_pFitButton->isChecked());
    emit preview->m_pScrollArea->doubleClick();
    EXPECT_TRUE(preview->m_pFitButton->isChecked());
    EXPECT_LT(preview->zoomValue(), 100);
    // A zoom step unchecks fit.
    preview->zoomInClicked();
    EXPECT_FALSE(preview->m_pFitButton->isChecked());
}

TEST_F(PreviewFixture, SameSizeKeepsViewOtherSizeCentres)
{
    preview->setImage(picture(3000, 2000));
    QScrollBar* hs = preview->m_pScrollArea->horizontalScrollBar();
    QScrollBar* vs = preview->m_pScrollArea->verticalScrollBar();
    // Without a scroll range the panning checks below would have nothing to move.
    ASSERT_GT(hs->maximum(), 0);
    // Panning: press values plus the drag difference, clamped by the bars.
    preview->cursorDrag(-50, 40, 100, 200);
    EXPECT_EQ(hs->value(), 50);
    EXPECT_EQ(vs->value(), 240);
    preview->cursorDrag(-500, 100000, 100, 200);
    EXPECT_EQ(hs->value(), 0);
    EXPECT_EQ(vs->value(), vs->maximum());
    // A zero drag puts the bars at 100 and 200, a position away from both the edges and the
    // centre, so a kept view can be told from a reset one.
    preview->cursorDrag(0, 0, 100, 200);
    preview->setImage(picture(3000, 2000, Qt::blue));
    EXPECT_EQ(hs->value(), 100);
    EXPECT_EQ(vs->value(), 200);
    // Swapping the sides changes the size, so the old position is dropped and both bars go to the
    // middle.
    preview->setImage(picture(2000, 3000));
    EXPECT_EQ(hs->value(), hs->maximum() / 2);
    EXPECT_EQ(vs->value(), vs->maximum() / 2);
}

TEST_F(PreviewFixture, StatusBarReadoutAndClear)
{
    // The picture is 4000x3000 while the previewed one is 2000x1500, so pointer positions have to
    // be scaled by two.
    HDRImagePreview::host().seriesInfo = [](SPreviewHost::SSeriesInfo& info) {
        info.filePath = QStringLiteral("/photos/a.tif");
        info.width = 4000;
        info.height = 3000;
        info.widthPrev = 2000;
        info.heightPrev = 1500;
        info.iso = 200;
        info.model = QStringLiteral("Camera X");
        return true;
    };
    HDRImagePreview::host().isPreviewMode = [] { return true; };
    // Starting at -1, outside the expected fractions, makes a radar hook that was never called
    // show up as a failure.
    float radarX = -1, radarY = -1;
    HDRImagePreview::host().updateRadar = [&](float x, float y) { radarX = x, radarY = y; };
    preview->updateStatusBar(QPoint(10, 20), qRgb(1, 2, 3));
    // The pixel centre is scaled, not its corner: 10.5 * 4000 / 2000 is 21 and 20.5 * 3000 / 1500
    // is 41.
    EXPECT_EQ(preview->m_pPositionLabel->text(), QStringLiteral("(21,41) -"));
    EXPECT_TRUE(preview->m_pFileLabel->text().startsWith(QStringLiteral("/photos/a.tif - 4000x3000 ")));
    // 4000 * 3000 is 12 million pixels, shown as 12.00.
    EXPECT_TRUE(preview->m_pFileLabel->text().contains(QStringLiteral("(12.00 ")));
    EXPECT_EQ(preview->m_pCameraLabel->text(), QStringLiteral(" - ISO 200 - Camera X"));
    EXPECT_EQ(preview->m_pRedLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(preview->m_pBlueLabel->text(), QStringLiteral("3"));
    // The radar gets the same pixel centre as a fraction of the preview size, not of the full
    // picture.
    EXPECT_FLOAT_EQ(radarX, 10.5f / 2000.0f);
    EXPECT_FLOAT_EQ(radarY, 20.5f / 1500.0f);
    EXPECT_TRUE(preview->m_pColorSwatchLabel->styleSheet().contains(QStringLiteral("rgb(1, 2, 3)")));
    preview->clearStatusBar();
    EXPECT_TRUE(preview->m_pPositionLabel->text().isEmpty());
    EXPECT_TRUE(preview->m_pColorSwatchLabel->styleSheet().isEmpty());
    // Clearing removes the swatch's style, but the red label keeps its text colour for the next
    // readout.
    EXPECT_TRUE(preview->m_pRedLabel->styleSheet().contains(QStringLiteral("#ff3f3f")));

    // No series: nothing is written.
    HDRImagePreview::host().seriesInfo = [](SPreviewHost::SSeriesInfo&) { return false; };
    preview->updateStatusBar(QPoint(10, 20), qRgb(1, 2, 3));
    EXPECT_TRUE(preview->m_pPositionLabel->text().isEmpty());
}

TEST_F(PreviewFixture, LabelMapsScreenPixelsToPicturePixels)
{
    preview->setImage(picture(300, 200));
    preview->m_pZoomSlider->setValueSnapped(200);
    // At 200 percent the label becomes 600x400, so each picture pixel covers two by two label
    // pixels. Positions are halved and cut down: 3 maps to 1, and the last label pixel 599 maps to
    // 299, still inside the picture.
    preview->resizeLabel(false);
    EXPECT_EQ(preview->m_pLabel->picturePosition(QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(preview->m_pLabel->picturePosition(QPoint(1, 1)), QPoint(0, 0));
    EXPECT_EQ(preview->m_pLabel->picturePosition(QPoint(2, 3)), QPoint(1, 1));
    EXPECT_EQ(preview->m_pLabel->picturePosition(QPoint(599, 399)), QPoint(299, 199));
}

TEST_F(PreviewFixture, RightButtonShowsSwapPictureUntilRelease)
{
    const QPixmap result = picture(200, 100, Qt::red);
    const QPixmap swap = picture(200, 100, Qt::green);
    // The hook returns the swap picture for true and the result for false; the distinct colours
    // let a single pixel tell which one is shown.
    HDRImagePreview::host().swapPixmap = [&](bool s) { return s ? swap : result; };
    preview->setImage(result);
    QTest::mousePress(preview->m_pLabel, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(preview->m_pLabel->pixmap().toImage().pixel(0, 0), QColor(Qt::green).rgb());
    // The event went to the label, yet the scroll area must also know that a button is held.
    EXPECT_TRUE(preview->m_pScrollArea->m_bPressed);
    QTest::mouseRelease(preview->m_pLabel, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(preview->m_pLabel->pixmap().toImage().pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_FALSE(preview->m_pScrollArea->m_bPressed);
}

TEST_F(PreviewFixture, ModesAndRefresh)
{
    preview->m_pRealTimeButton->setChecked(false);
    EXPECT_FALSE(preview->isRefreshEnabled());
    int marks = 0;
    HDRImagePreview::host().refreshPendingMarked = [&] { ++marks; };
    // A pending refresh enables refreshing even though real time is off, and the hook is told
    // once.
    preview->setRefreshPending(true);
    EXPECT_TRUE(preview->isRefreshEnabled());
    EXPECT_EQ(marks, 1);
    // The keep flag absorbs one clearing call: the first setRefreshPending(false) leaves refresh
    // enabled, the second one ends it.
    preview->setKeepRefreshState(true);
    preview->setRefreshPending(false);
    EXPECT_TRUE(preview->isRefreshEnabled());
    preview->setRefreshPending(false);
    EXPECT_FALSE(preview->isRefreshEnabled());
    // Unchecking first makes the next call a real change, since Qt buttons emit toggled only when
    // the state differs. Entering preview mode has to turn real time back on.
    preview->m_pPreviewModeButton->setChecked(false);
    preview->m_pPreviewModeButton->setChecked(true);
    EXPECT_TRUE(preview->m_pRealTimeButton->isChecked());
    // Display quality switched off is switched on again by a reset.
    preview->m_pDisplayQualityButton->click();
    EXPECT_EQ(MP_UI_GetDisplayQuality(), 0);
    preview->resetToolStates();
    EXPECT_EQ(MP_UI_GetDisplayQuality(), 1);
    // Extra tools: their actions and the spacer take turns.
    EXPECT_TRUE(preview->m_pExtraToolsSpacerAction->isVisible());
    preview->m_pExtraToolsButton->setChecked(true);
    EXPECT_FALSE(preview->m_pExtraToolsSpacerAction->isVisible());
}

TEST_F(PreviewFixture, WorkersHandPixmapsWhileGuiPaints)
{
    // The counter keeps running across tests, so only its growth is compared.
    const int before = GUI::PixmapHandOverQueuedCount();
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    // The vector has its full size before the threads start and each worker writes only its own
    // element, so no lock is needed; the elements are read after the joins.
    std::vector<QPixmap> results(4);
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                QImage image(64 + t, 32 + i, QImage::Format_RGB32);
                image.fill(QColor(10 * t, 20 * i, 30));
                // The image lives on the worker's stack, and the pixmap is read right after
                // construction, so the constructor must not return before the conversion is
                // finished.
                CThreadSafePixmap request(&image);
                if (request.pixmap.size() == image.size())
                    results[t] = request.pixmap;
            }
            done.fetch_add(1);
        });
    }
    // The GUI thread paints and processes events meanwhile.
    const auto start = std::chrono::steady_clock::now();
    // Requests from workers are served by the GUI thread, so it has to keep processing events
    // here; going straight to join would leave both sides waiting for each other.
    while (done.load() < 4 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        preview->setImage(picture(320, 200, QColor(done.load() * 40, 0, 0)));
        preview->m_pLabel->repaint();
        QApplication::processEvents();
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(done.load(), 4);
    // Four workers with five images each make 20 queued requests.
    EXPECT_EQ(GUI::PixmapHandOverQueuedCount() - before, 20);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(results[t].size(), QSize(64 + t, 36));

    // On the GUI thread the conversion is served at once, and a second convert replaces the first.
    QImage a(5, 5, QImage::Format_RGB32), b(7, 3, QImage::Format_RGB32);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    const int queued = GUI::PixmapHandOverQueuedCount();
    CThreadSafePixmap here(&a);
    EXPECT_EQ(here.pixmap.size(), QSize(5, 5));
    here.convert(&b);
    EXPECT_EQ(here.pixmap.size(), QSize(7, 3));
    // Conversions on the GUI thread bypass the queue; waiting there for its own event loop would
    // never end.
    EXPECT_EQ(GUI::PixmapHandOverQueuedCount(), queued);
    // A null image gives a null pixmap rather than an error.
    QImage empty;
    CThreadSafePixmap none(&empty);
    EXPECT_TRUE(none.pixmap.isNull());
}

} // namespace
