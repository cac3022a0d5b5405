// The variant browser: its grid for each variant count, slot bounds, frame-period
// snapping, eased zoom and pan within their limits, and a run driven by mouse and keys
// with its three kinds of result.

#include "engine/core/mp_engine.h"
#include "gui/kit/animated_view.h"
#include "gui/kit/global_state.h"
#include "gui/tools/algorithm_browser.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Half-size variants of a real photograph, each tinted differently, as the
// post-processing panels hand them over.
struct CVariants {
    // Builds the variants in two passes: tinted images first, then tightly packed copies whose
    // addresses go into pictures. Those addresses point into packed, so this object must outlive
    // any browser using them, and a copy of it would still point at the original's buffers.
    explicit CVariants(int count)
    {
        QImage photo((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/coffee.png")));
        // Without the photograph a 200 x 150 image takes its place, so the variants become 100 x
        // 75 and the size-dependent steps still have something to work on.
        if (photo.isNull())
            photo = QImage(200, 150, QImage::Format_RGB888);
        // RGB888 fixes three bytes per pixel in R, G, B order, which the tinting and the packing
        // below both rely on.
        photo = photo.scaled(photo.width() / 2, photo.height() / 2).convertToFormat(QImage::Format_RGB888);
        for (int n = 0; n < count; ++n) {
            QImage v = photo.copy();
            for (int y = 0; y < v.height(); ++y) {
                uchar* row = v.scanLine(y);
                // Variant n brightens channel n % 3 by 20 * (n % 7), capped at 255 so that the
                // byte does not wrap. Variant 5 gets 100 more blue; variant 0 stays as it is.
                for (int x = 0; x < v.width(); ++x)
                    row[x * 3 + n % 3] = uchar(std::min(255, row[x * 3 + n % 3] + 20 * (n % 7)));
            }
            images.push_back(v);
            names << QStringLiteral("Variante %1").arg(n + 1);
        }
        // The browser reads rows of exactly width x 3 bytes.
        for (QImage& image : images) {
            // QImage pads each row to a multiple of four bytes, so a 75-pixel row takes 228 bytes
            // where the browser expects 225. Copying row by row drops the padding.
            packed.emplace_back(size_t(image.width()) * image.height() * 3);
            for (int y = 0; y < image.height(); ++y)
                std::memcpy(packed.back().data() + size_t(y) * image.width() * 3, image.constScanLine(y),
                            size_t(image.width()) * 3);
            // Later growth of packed moves the inner vectors but not their heap buffers, so an
            // address taken here stays valid as further images are added.
            pictures.push_back({packed.back().data(), image.width(), image.height()});
        }
    }
    std::vector<QImage> images;
    // Owns the bytes that pictures refers to; its buffers must not be resized once their addresses
    // have been handed out.
    std::vector<std::vector<unsigned char>> packed;
    std::vector<SVariantPicture> pictures;
    QStringList names;
};

// Gives each test an initialised engine UI and the helpers to act as a user. Browsers are local to
// the test bodies, so they are destroyed before TearDown shuts the engine UI down.
class AlgorithmBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCursors();
        MP_UI_Init("/nonexistent/", 4);
    }
    void TearDown() override { MP_UI_Exit(); }

    // Keys as a shortcut file could give them.
    static QShortcut* Keys(QWidget* parent, const QString& key)
    {
        // The table is built once and shared, but each successful lookup creates a new shortcut
        // owned by the parent. An unknown key gives null, so the nine entries here decide the nine
        // shortcuts counted later.
        static const std::map<QString, QKeySequence> bindings = {
            {"zoomIn", QKeySequence(Qt::Key_Plus)},   {"zoomOut", QKeySequence(Qt::Key_Minus)},
            {"moveLeft", QKeySequence(Qt::Key_Left)}, {"moveRight", QKeySequence(Qt::Key_Right)},
            {"moveUp", QKeySequence(Qt::Key_Up)},     {"moveDown", QKeySequence(Qt::Key_Down)},
            {"toStart", QKeySequence(Qt::Key_Home)},  {"toCenter", QKeySequence(Qt::CTRL | Qt::Key_0)},
            {"select", QKeySequence(Qt::Key_Return)},
        };
        const auto it = bindings.find(key);
        return it == bindings.end() ? nullptr : new QShortcut(it->second, parent);
    }

    // The centre of cell n in view coordinates at zoom 1 and the grid centred.
    static QPoint CellCentre(const HDRAlgorithmBrowser& b, int n)
    {
        // Needs a grid already laid out by calcView, since it divides by the column and row
        // counts. In a 4 x 2 grid, cell 5 is column 1, row 1, so its centre lies at 0.375 of the
        // width and 0.75 of the height.
        return QPoint(int(b.m_iViewWidth * (n % b.m_iColumns + 0.5) / b.m_iColumns),
                      int(b.m_iViewHeight * (n / b.m_iColumns + 0.5) / b.m_iRows));
    }

    // Runs the browser over the variants; during the run 'drive' acts as the user.
    int Run(HDRAlgorithmBrowser& browser, const CVariants& variants, const std::function<void()>& drive)
    {
        // browse blocks until the dialog ends, so the user's actions are queued beforehand and run
        // inside its event loop. A drive function must bring about the end of the dialog, or
        // browse does not return.
        QTimer::singleShot(0, [&] {
            // Keyboard shortcuts act only in an active window, so the actions wait for activation
            // first.
            browser.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&browser));
            drive();
        });
        return browser.browse(variants.pictures, variants.names);
    }
};

// Moves the pointer without a button and refreshes at once, so m_iHovered is up to date when the
// function returns. Calls that depend on the hovered variant can follow directly.
void Hover(HDRAlgorithmBrowser& b, QPoint p)
{
    // The event carries both the viewport position and the matching global one, and sendEvent
    // delivers it synchronously, before the refresh that looks for the variant.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), b.m_pViewArea->viewport()->mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b.m_pViewArea->viewport(), &move);
    // The next refresh finds the variant under the pointer; on a busy machine the
    // timer may be late, so the test runs it.
    b.calcView();
}

} // namespace

TEST(AlgorithmBrowserGrid, ColumnsAndRowsForEachCount)
{
    // The rows give the first and last count of a grid size: 9 and 12 both give 4 x 3, and 13
    // moves on to 5 x 3. The last count fills its grid exactly, up to 25 x 12 = 300; larger counts
    // keep that grid, so 301 and 512 have more variants than cells.
    const struct {
        int count, columns, rows;
    } table[] = {
        {0, 3, 2},    {6, 3, 2},    {7, 4, 2},    {8, 4, 2},    {9, 4, 3},    {12, 4, 3},  {13, 5, 3},
        {15, 5, 3},   {16, 6, 4},   {24, 6, 4},   {25, 6, 5},   {30, 6, 5},   {31, 8, 5},  {40, 8, 5},
        {41, 9, 5},   {45, 9, 5},   {46, 9, 6},   {54, 9, 6},   {55, 10, 6},  {60, 10, 6}, {61, 11, 6},
        {66, 11, 6},  {67, 12, 6},  {72, 12, 6},  {73, 12, 7},  {84, 12, 7},  {85, 14, 7}, {98, 14, 7},
        {99, 20, 9},  {180, 20, 9}, {181, 25, 12}, {301, 25, 12}, {512, 25, 12},
    };
    for (const auto& row : table) {
        // Both start at 0, a size no row expects, so an output that GridFor failed to set would
        // show up.
        int columns = 0, rows = 0;
        HDRAlgorithmBrowser::GridFor(row.count, columns, rows);
        EXPECT_EQ(columns, row.columns) << row.count;
        EXPECT_EQ(rows, row.rows) << row.count;
    }
}

TEST(AlgorithmBrowserGrid, ViewSizeAndFramePeriod)
{
    // The view is twice as wide as high. The first two sizes take 85 % of the width, 1360 of 1600.
    // For 1000 x 400 that would be 850 x 425, higher than the 400 given, so the height limits the
    // view and the width follows at 750.
    EXPECT_EQ(HDRAlgorithmBrowser::ViewSize(1600, 1000), QSize(1360, 680));
    EXPECT_EQ(HDRAlgorithmBrowser::ViewSize(1280, 720), QSize(1088, 544));
    EXPECT_EQ(HDRAlgorithmBrowser::ViewSize(1000, 400), QSize(750, 375));
    // 1.5 x the average, snapped to the five rates.
    const std::pair<float, float> periods[] = {{1.0f, 16.66f},  {10.6f, 16.66f}, {10.7f, 33.33f}, {21.3f, 33.33f},
                                               {21.4f, 50.0f},  {32.6f, 50.0f},  {32.7f, 66.66f}, {43.3f, 66.66f},
                                               {43.4f, 100.0f}, {500.0f, 100.0f}};
    // The pairs sit on both sides of each switch: 10.6 * 1.5 = 15.9 still gives 16.66, while 10.7
    // * 1.5 = 16.05 already gives 33.33. Anything beyond the fourth step, even 500, stays at 100.
    for (const auto& [average, period] : periods)
        EXPECT_FLOAT_EQ(GUI::SnapFramePeriod(average), period) << average;
}

TEST_F(AlgorithmBrowser, SlotsOutsideTheTableAndNullPicturesAreIgnored)
{
    HDRAlgorithmBrowser browser(nullptr);
    const unsigned char pixel[3] = {1, 2, 3};
    browser.setVariant(pixel, 511, 1, 1);
    // The slot holds the caller's own address, not a copy of the pixels, so the buffer has to live
    // as long as the browser shows it. 511 is the last valid slot.
    EXPECT_EQ(browser.m_apVariantImage[511], pixel);
    EXPECT_FLOAT_EQ(browser.m_afVariantFade[511], 0.05f);
    // A marker value: setting a variant resets its fade to 0.05, so an index of 512 or -1 that
    // ended up in slot 0 would overwrite the 0.7.
    browser.m_afVariantFade[0] = 0.7f;
    browser.setVariant(pixel, 512, 1, 1);
    browser.setVariant(pixel, -1, 1, 1);
    EXPECT_FLOAT_EQ(browser.m_afVariantFade[0], 0.7f);
    browser.setVariant(pixel, 3, 1, 1);
    // Slot 3 held a picture just before, and null replaces it. Passing null therefore empties a
    // slot; the earlier address is not kept.
    browser.setVariant(nullptr, 3, 1, 1);
    EXPECT_EQ(browser.m_apVariantImage[3], nullptr);
}

TEST_F(AlgorithmBrowser, ZoomAndPanStayWithinTheirLimits)
{
    // Declared before the browser, so the buffers are destroyed after it and the stored addresses
    // stay valid throughout.
    CVariants variants(7);
    HDRAlgorithmBrowser browser(nullptr);
    for (int n = 0; n < 7; ++n)
        browser.setVariant(variants.pictures[n].picture, n, variants.pictures[n].width, variants.pictures[n].height);
    // browse would normally fill in the count and the names. Here they are set by hand so that
    // calcView can lay out the grid without opening the dialog.
    browser.m_iVariantCount = 7;
    browser.m_slVariantNames = variants.names;
    browser.calcView();
    EXPECT_EQ(browser.m_iColumns, 4);
    EXPECT_EQ(browser.m_iRows, 2);
    // The margins are half a cell: 1 / 4 / 2 = 0.125 across and 1 / 2 / 2 = 0.25 down. They hold
    // the target between 0.125 and 0.875 in x, and between 0.25 and 0.75 in y.
    EXPECT_FLOAT_EQ(browser.m_fMarginX, 0.125f);
    EXPECT_FLOAT_EQ(browser.m_fMarginY, 0.25f);
    // The largest zoom shows a variant at its own pixel size.
    const float s = std::min(float(browser.m_iViewWidth / 4) / variants.pictures[0].width,
                             float(browser.m_iViewHeight / 2) / variants.pictures[0].height);
    // A variant is fitted to its cell by s and then reduced to 95 %, so the zoom that undoes both
    // is the largest. With s = 0.5 that would be about 2.1.
    EXPECT_FLOAT_EQ(browser.m_fMaxZoom, 1.0f / s / 0.95f);

    for (int i = 0; i < 4; ++i)
        browser.shortcutZoomIn();
    EXPECT_FLOAT_EQ(browser.m_fTargetZoom, browser.m_fMaxZoom);
    browser.wheelZoom(-1000000);
    EXPECT_FLOAT_EQ(browser.m_fTargetZoom, 1.0f);
    // The wheel step is scaled by the frame period, so the period is fixed to make the result
    // predictable: 16.66 * 120 * 0.0001 adds about 0.2 to the zoom.
    browser.m_fFramePeriod = 16.66f;
    browser.wheelZoom(120);
    EXPECT_NEAR(browser.m_fTargetZoom, 1.0f + 16.66f * 120 * 0.0001f, 1e-5);
    browser.shortcutZoomOut();
    EXPECT_FLOAT_EQ(browser.m_fTargetZoom, 1.0f);

    // The first and last column and row come to the centre, not further.
    browser.shortcutMoveLeft();
    // Moving left raises x by one column, a quarter here: 0.5 becomes 0.75. The next step would
    // reach 1.0 and is held at 0.875, where the first column is centred.
    EXPECT_FLOAT_EQ(browser.m_fTargetX, 0.75f);
    browser.shortcutMoveLeft();
    EXPECT_FLOAT_EQ(browser.m_fTargetX, 0.875f);
    // Three steps already bring x from 0.875 down to 0.125; the remaining three press against the
    // limit.
    for (int i = 0; i < 6; ++i)
        browser.shortcutMoveRight();
    EXPECT_FLOAT_EQ(browser.m_fTargetX, 0.125f);
    browser.shortcutMoveUp();
    EXPECT_FLOAT_EQ(browser.m_fTargetY, 0.75f);
    browser.shortcutMoveDown();
    browser.shortcutMoveDown();
    EXPECT_FLOAT_EQ(browser.m_fTargetY, 0.25f);
    // The arguments run against the coordinates: a negative first value raises x and a positive
    // second one lowers y. Both are far too large, so the target must stop at the margins.
    browser.cursorDrag(-100000, 100000);
    EXPECT_FLOAT_EQ(browser.m_fTargetX, 0.875f);
    EXPECT_FLOAT_EQ(browser.m_fTargetY, 0.25f);
    browser.shortcutZoomIn();
    // Centring changes only the position and keeps the zoom, whereas the jump to the start also
    // takes the zoom back to 1.
    browser.shortcutToCenter();
    EXPECT_FLOAT_EQ(browser.m_fTargetX, 0.5f);
    EXPECT_GT(browser.m_fTargetZoom, 1.0f);
    browser.shortcutToStart();
    EXPECT_FLOAT_EQ(browser.m_fTargetZoom, 1.0f);

    // The view eases toward the target, scaled by the frame period.
    browser.m_fTargetX = 0.875f;
    browser.m_fX = 0.5f;
    browser.calcView();
    // One refresh covers the fraction 16.66 * 0.008, about 0.133, of the remaining distance: 0.375
    // * 0.133 moves x from 0.5 to about 0.55. The target itself is not reached in one step.
    EXPECT_NEAR(browser.m_fX, 0.5f + 0.375f * 16.66f * 0.008f, 1e-5);
}

TEST_F(AlgorithmBrowser, PlaceholdersFillTheCellsWithoutVariantsAndLateVariantsStayHidden)
{
    HDRAlgorithmBrowser browser(nullptr);
    CVariants variants(7);
    for (int n = 0; n < 7; ++n)
        browser.setVariant(variants.pictures[n].picture, n, variants.pictures[n].width, variants.pictures[n].height);
    browser.m_iVariantCount = 7;
    browser.calcView();
    const QImage frame = browser.m_pViewLabel->pixmap().toImage();
    ASSERT_FALSE(frame.isNull());
    // Without a style the background is 46, 46, 46; the placeholder of cell 7 darkens
    // it by its black fill at opacity 0.1.
    EXPECT_EQ(qRed(frame.pixel(2, 2)), 46);
    EXPECT_LT(qRed(frame.pixel(CellCentre(browser, 7))), 46);

    // 301 variants: a 25 x 12 grid, and the 301st is never drawn or faded in.
    HDRAlgorithmBrowser many(nullptr);
    const unsigned char pixel[3] = {200, 10, 10};
    // All slots can share one pixel because only its address is stored. The last pass fills slot
    // 300, one past the final grid cell.
    for (int n = 0; n < 301; ++n)
        many.setVariant(pixel, n, 1, 1);
    many.m_iVariantCount = 301;
    many.calcView();
    EXPECT_EQ(many.m_iColumns * many.m_iRows, 300);
    // One refresh already raises the fade of the last drawn slot, so an unchanged 0.05 in slot 300
    // shows that the drawing never got to it.
    EXPECT_GT(many.m_afVariantFade[299], 0.05f);
    EXPECT_FLOAT_EQ(many.m_afVariantFade[300], 0.05f);
}

TEST_F(AlgorithmBrowser, UserPicksByDoubleClickAndByKeyOrLeavesWithoutAChoice)
{
    CVariants variants(7);
    HDRAlgorithmBrowser browser(nullptr);
    browser.initShortcuts(&AlgorithmBrowser::Keys);
    ASSERT_EQ(browser.m_apShortcuts.size(), 9u);

    // A double click on variant 5.
    int result = Run(browser, variants, [&] {
        // The pointer has to be over the variant first: the refresh in Hover sets m_iHovered, and
        // the select key has nothing else to tell it which variant is meant.
        Hover(browser, CellCentre(browser, 5));
        EXPECT_EQ(browser.m_iHovered, 5);
        QTest::mouseDClick(browser.m_pViewLabel, Qt::LeftButton, Qt::NoModifier, CellCentre(browser, 5));
    });
    EXPECT_EQ(result, 5);
    // The refresh timer is gone once browse has returned, and the same browser can be run again,
    // as the following steps do.
    EXPECT_EQ(browser.m_pTimer, nullptr);

    // The select key on variant 2.
    result = Run(browser, variants, [&] {
        Hover(browser, CellCentre(browser, 2));
        QTest::keyClick(&browser, Qt::Key_Return);
    });
    EXPECT_EQ(result, 2);

    // Select between variants keeps the dialog open; the close button then gives -1.
    bool stillOpen = false;
    result = Run(browser, variants, [&] {
        // The view's corner lies outside the first picture, so no variant is hovered and the
        // select key has nothing to choose.
        Hover(browser, QPoint(1, 1));
        EXPECT_EQ(browser.m_iHovered, -1);
        QTest::keyClick(&browser, Qt::Key_Return);
        // Gives the event loop time to carry out a close, so that a dialog ended by the key would
        // really be gone when its visibility is recorded. The check itself waits until the run is
        // over.
        QTest::qWait(50);
        stillOpen = browser.isVisible();
        QTest::mouseClick(browser.m_pExitButton, Qt::LeftButton);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, HDRAlgorithmBrowser::kClosed);

    // Escape leaves without a choice too; abort gives -2.
    result = Run(browser, variants, [&] { QTest::keyClick(&browser, Qt::Key_Escape); });
    EXPECT_EQ(result, HDRAlgorithmBrowser::kClosed);
    // The abort arrives from the event loop after the drive function has returned, with the
    // browser as context, so the timer cannot call a destroyed dialog.
    result = Run(browser, variants, [&] { QTimer::singleShot(100, &browser, &HDRAlgorithmBrowser::abort); });
    EXPECT_EQ(result, HDRAlgorithmBrowser::kAborted);
}

TEST_F(AlgorithmBrowser, KeysWheelAndDragMoveTheEasedView)
{
    CVariants variants(7);
    HDRAlgorithmBrowser browser(nullptr);
    browser.initShortcuts(&AlgorithmBrowser::Keys);
    // Values are noted during the run and compared only after browse has returned, because the
    // later steps and the end of the dialog change the state.
    float afterKeys[3] = {}, afterWheel = 0, zoomSeen = 0, afterDrag = 0, afterHome[3] = {};
    const int result = Run(browser, variants, [&] {
        QTest::keyClick(&browser, Qt::Key_Plus);
        QTest::keyClick(&browser, Qt::Key_Left);
        QTest::keyClick(&browser, Qt::Key_Up);
        // The keys change the targets at once; the displayed zoom follows through the timer. That
        // is why the targets are read without waiting and the zoom only after 300 ms.
        afterKeys[0] = browser.m_fTargetZoom;
        afterKeys[1] = browser.m_fTargetX;
        afterKeys[2] = browser.m_fTargetY;
        QTest::qWait(300);
        zoomSeen = browser.m_fZoom; // eased part of the way
        QTest::keyClick(&browser, Qt::Key_Minus);
        // An angle of 120 is one notch of an ordinary wheel, turned away from the user, which
        // zooms in.
        QWheelEvent wheel(QPointF(100, 100), browser.m_pViewArea->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(browser.m_pViewArea->viewport(), &wheel);
        afterWheel = browser.m_fTargetZoom;
        // Dragging to the left brings the right-hand columns in: x falls.
        const float x = browser.m_fTargetX;
        // x starts at 0.75 here, well above its lower limit of 0.125, so the drag has room to
        // lower it. The move is sent with the left button held, which makes it a drag and not a
        // hover.
        QTest::mousePress(browser.m_pViewLabel, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
        QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), browser.m_pViewLabel->mapToGlobal(QPointF(300, 200)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(browser.m_pViewArea->viewport(), &move);
        QTest::mouseRelease(browser.m_pViewLabel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        // Only the change is kept, since the distance depends on the view size; the test relies on
        // its sign alone.
        afterDrag = browser.m_fTargetX - x;
        QTest::keyClick(&browser, Qt::Key_Home);
        afterHome[0] = browser.m_fTargetZoom;
        afterHome[1] = browser.m_fTargetX;
        afterHome[2] = browser.m_fTargetY;
        // Called directly from within the run, which ends the dialog with the aborted result and
        // no variant chosen.
        browser.abort();
    });
    EXPECT_EQ(result, HDRAlgorithmBrowser::kAborted);
    EXPECT_GT(afterKeys[0], 1.0f);
    EXPECT_FLOAT_EQ(afterKeys[1], 0.75f);
    // The single step up reaches the vertical limit, 1 - 0.25, while the step left stops one
    // column from the centre; both happen to be 0.75.
    EXPECT_FLOAT_EQ(afterKeys[2], 0.75f);
    EXPECT_GT(zoomSeen, 1.0f);
    // Still below the target after the wait, so the zoom was eased and did not jump.
    EXPECT_LT(zoomSeen, afterKeys[0]);
    EXPECT_GT(afterWheel, 1.0f);
    EXPECT_LT(afterDrag, 0.0f);
    EXPECT_FLOAT_EQ(afterHome[0], 1.0f);
    EXPECT_FLOAT_EQ(afterHome[1], 0.5f);
    EXPECT_FLOAT_EQ(afterHome[2], 0.5f);
}
