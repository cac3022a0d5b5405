// The four workflow docks inside the main window as the program builds it: a camera
// photo is opened, and each dock is driven as a user drives it.

#include "app/program_seams.h"
#include "document/exposure.h"
#include "document/exposure_series.h"
#include "engine/core/mp_display_pictures.h"
#include "gui/kit/collapsible.h"
#include "gui/kit/hdr_slider.h"
#include "gui/workflow/compare_dock.h"
#include "gui/workflow/exif_dock.h"
#include "gui/workflow/exposure_dock.h"
#include "gui/workflow/histogram_dock.h"
#include "tests/app/main_road.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextBrowser>

namespace {

// Gives each test its own temporary folder with one freshly written camera photo, so a test can
// open a window on m_source without depending on what another test left behind.
class WorkflowDocksTest : public ProgramFolderRoadTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, before anything of this fixture is made.
        ProgramFolderRoadTest::SetUp();
        // The last argument holds a tag and an ampersand on purpose: the EXIF test looks for these
        // exact characters, which a view that read them as HTML would not show.
        m_source = writeCameraJpeg(m_dir.path() + "/Kamera.jpg", "chelsea.png", 1, 1, "<b>Evil</b> & Co");
        ASSERT_FALSE(m_source.isEmpty());
    }
    // Deletes the folder when the fixture is destroyed. The windows are locals of the test bodies,
    // so they are gone before the photo is.
    QTemporaryDir m_dir;
    QString m_source;
};

// Copies the pixels as w * h * 3 16-bit values, so 4 x 2 pixels give 24 numbers. The copy stays
// valid for comparison when a later calculation changes the source buffer. The data must not be
// null and must hold at least that many values.
std::vector<uint16_t> pictureOf(const RGB48* data, int w, int h)
{
    const auto* p = reinterpret_cast<const uint16_t*>(data);
    return std::vector<uint16_t>(p, p + size_t(w) * size_t(h) * 3);
}

// What the engine draws for the compare view's present state, by its own rule.
std::vector<unsigned> expectedCompareView(HDRMainWindow& window, CCompareDockWidget* dock)
{
    // Everything is read from the widgets at the moment of the call, so the expectation has to be
    // computed anew after each drag or switch.
    CCompareLabel* label = dock->m_pCompareLabel;
    const int w = label->contentsRect().width(), h = label->contentsRect().height();
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const RGB48* first = window.getHDRImageBuffer(w1, h1);
    const RGB48* second = window.getPostProcessedImageBuffer(w2, h2);
    SClampedPoint a, b;
    label->m_pSplit->GetRelativeSegment(a, b);
    std::vector<unsigned> out(size_t(w) * size_t(h));
    // Mode 0 draws without zones. With zones on, the dock's own mode is shifted by one, so its
    // mode 0 becomes 1 and cannot be mistaken for "off".
    const int mode = dock->m_bLuminance ? dock->m_iLuminanceMode + 1 : 0;
    MP_UI_calcCompareView(w, h, reinterpret_cast<ARGB32*>(out.data()), w1, h1,
                          reinterpret_cast<const uint16_t*>(first), reinterpret_cast<const uint16_t*>(second), 0, 0,
                          a.x.fValue, a.y.fValue, b.x.fValue, b.y.fValue, dock->m_bFlip ? 1 : 0,
                          dock->m_pLuminanceLabel->GetThreshold(0).fValue,
                          dock->m_pLuminanceLabel->GetThreshold(1).fValue, mode, 1);
    return out;
}

// Copies what the label last drew, one 32-bit value for each pixel of its contents. The size is
// worked out as in expectedCompareView, so comparing the two vectors covers the whole view. The
// label must have drawn before, as its buffer is read for that many pixels.
std::vector<unsigned> shownCompareView(CCompareDockWidget* dock)
{
    CCompareLabel* label = dock->m_pCompareLabel;
    const size_t n = size_t(label->contentsRect().width()) * size_t(label->contentsRect().height());
    return std::vector<unsigned>(label->m_Buffer.Data(), label->m_Buffer.Data() + n);
}

// A pointer move without a button held, delivered to the widget.
void hoverTo(QWidget* widget, const QPoint& point)
{
    // Both button arguments are NoButton, which makes this a hover and not a drag. sendEvent
    // returns only after the widget has handled it, so the hover state can be checked right away.
    QMouseEvent move(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Converted to QImage because, unlike a pixmap, it can be compared pixel by pixel.
QImage histogramImage(HDRHistogramDockWidget* dock) { return dock->m_pHistogramLabel->pixmap().toImage(); }

} // namespace

TEST_F(WorkflowDocksTest, ExposureDockShowsThePhotoKeepsItOnAndAppliesWeightPresets)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    // The cast gives null if the dock is of another class, and the assertion then ends the test
    // before the pointer is used.
    auto* dock = qobject_cast<HDRExposureDockWidget*>(window.m_pExposureSeriesDock);
    ASSERT_NE(dock, nullptr);
    CExposureSeries* series = window.m_pExposureSeries;
    CExposure* exposure = series->m_vecExposures.first();

    window.editExposureLatitude();
    ASSERT_TRUE(dock->isVisible());
    HDRExposureGroupBox* box = dock->m_pExposureGroupBox;
    EXPECT_EQ(box->title(), "Kamera.jpg");
    EXPECT_EQ(box->m_pExposure, exposure);
    EXPECT_TRUE(box->isCheckable() && box->isChecked());
    EXPECT_TRUE(box->m_pMasterLabel->isVisible());
    EXPECT_FALSE(box->m_pDeleteButton->isVisible());
    EXPECT_FALSE(box->m_pColourLabel->pixmap().isNull());
    EXPECT_EQ(dock->m_iShownExposures, 1);

    // A click on the box's check switches nothing off: it is the last active exposure.
    const int runs = window.m_iHDRRuns;
    // The style needs the same title, parts and frame as the box to place the check. They are
    // filled in by hand because the box's own initStyleOption is protected. The rectangle has to
    // be right: a click beside the check would also change nothing and prove nothing.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.features = QStyleOptionFrame::None;
    option.text = box->title();
    option.lineWidth = 1;
    const QRect check = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, check.center());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(exposure->m_bActive);
    // The refused click must not cost a calculation either.
    EXPECT_EQ(window.m_iHDRRuns, runs);

    // A weight preset through the dock's own combo: one engine run, the preset stays
    // chosen, and the result is what a direct calculation with these weights gives.
    dock->m_pPresetComboBox->setCurrentIndex(2);
    EXPECT_EQ(window.m_iHDRRuns, runs + 1);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 2);
    const float presetWeight = exposure->m_fGlobalWeight;
    EXPECT_NE(presetWeight, -1.0f);
    // Taken as a copy before CalcHDR runs again, otherwise the comparison below could set the new
    // image against itself.
    const std::vector<uint16_t> viaDock =
        pictureOf(series->CurrentImage(), series->CurrentWidth(), series->CurrentHeight());
    ASSERT_TRUE(series->CalcHDR(false));
    EXPECT_EQ(pictureOf(series->CurrentImage(), series->CurrentWidth(), series->CurrentHeight()), viaDock);

    // Moving the weight by hand switches the combo to the custom entry.
    box->m_pWeightSlider->setValueSnapped(20);
    // The dock's handler is called directly after the slider is set. The slider counts in
    // hundredths, so 20 becomes a weight of 0.2; the tolerance allows a little over one step.
    box->sliderWeightValueChanged();
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_NEAR(exposure->m_fGlobalWeight, 0.2f, 0.011f);
    window.close();
}

TEST_F(WorkflowDocksTest, CompareDockFollowsTheDraggedLineAndZones)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(window.isPostProcessingStage());
    // A chain that changes the picture, so the two sides differ.
    CPostProcessing* chain = window.m_pCurrentPostProcessing;
    ASSERT_NE(chain, nullptr);
    chain->m_vOperators.append(entry("MP_calcPixelSepia", {0.8f}));
    // The operator was put straight into the list, so the chain is marked by hand before the
    // update.
    chain->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();

    auto* dock = qobject_cast<CCompareDockWidget*>(window.m_pCompareDock);
    ASSERT_NE(dock, nullptr);
    // Triggering a disabled action does nothing, so this tells a disabled action from a dock that
    // fails to open.
    EXPECT_TRUE(window.compareWindowAct->isEnabled());
    window.compareWindowAct->trigger();
    ASSERT_TRUE(dock->isVisible());
    // Lets the layout and drawing of the newly shown dock finish before its label is measured.
    QApplication::processEvents();
    CCompareLabel* label = dock->m_pCompareLabel;
    ASSERT_FALSE(label->pixmap().isNull());
    ASSERT_FALSE(label->m_pSplit->IsAreaEmpty());
    EXPECT_TRUE(dock->m_pOrientationButtons[0]->isEnabled());
    EXPECT_EQ(shownCompareView(dock), expectedCompareView(window, dock));

    // Drag the line by mouse from the middle to a quarter of the picture.
    const QLine before = label->m_pSplit->GetSegment();
    const int y = (before.y1() + before.y2()) / 2;
    const int left = label->m_pSplit->m_Area.Left();
    // Half the way from the left edge to the line: with left at 10 and the line at 110, the target
    // is 60. For a line in the middle that is a quarter of the width.
    const int target = left + (before.x1() - left) / 2;
    hoverTo(label, QPoint(before.x1() + 2, y));
    EXPECT_TRUE(label->m_pSplit->m_bHover);
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(before.x1() + 2, y));
    // A move during a drag names no button as its cause but lists the left one as held; without
    // that it would be a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(target + 2, y), label->mapToGlobal(QPointF(target + 2, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(target + 2, y));
    EXPECT_NEAR(label->m_pSplit->GetSegment().x1(), target, 1);
    EXPECT_EQ(shownCompareView(dock), expectedCompareView(window, dock));

    // The zones: switch them on and drag the lower threshold to the middle.
    dock->m_pLuminanceButton->click();
    EXPECT_TRUE(dock->m_bLuminance);
    CLuminanceLabel* bar = dock->m_pLuminanceLabel;
    ASSERT_FALSE(bar->pixmap().isNull());
    // The marker's place is computed from its present value, so the press meets it whatever the
    // width of the bar.
    const int markerX = bar->ValueToX(bar->GetThreshold(0).fValue);
    hoverTo(bar, QPoint(markerX, 10));
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(markerX, 10));
    const int middle = bar->ValueToX(0.5f);
    QMouseEvent drag(QEvent::MouseMove, QPointF(middle, 10), bar->mapToGlobal(QPointF(middle, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drag);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(middle, 10));
    // Pixels are whole numbers, so the value read back can differ slightly from 0.5.
    EXPECT_NEAR(bar->GetThreshold(0).fValue, 0.5f, 0.01f);
    EXPECT_EQ(shownCompareView(dock), expectedCompareView(window, dock));
    // Double-clicking the marker brings its default back.
    hoverTo(bar, QPoint(middle, 10));
    // The pointer goes to the middle first, since the marker now stands there and no longer at
    // markerX.
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(middle, 10));
    EXPECT_FLOAT_EQ(bar->GetThreshold(0).fValue, 1.0f / 22.0f);

    // A new project puts everything back.
    dock->Reset();
    EXPECT_FALSE(dock->m_pLuminanceButton->isChecked());
    EXPECT_EQ(label->m_pSplit->m_iOrientation, 1);
    window.close();
}

TEST_F(WorkflowDocksTest, ExifDockShowsTheCameraDataAsText)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    auto* dock = qobject_cast<HDRExifDockwidget*>(window.m_pExifDock);
    ASSERT_NE(dock, nullptr);
    window.showExifAct->trigger();
    ASSERT_TRUE(dock->isVisible());
    // Only the end of the title is compared, which leaves the wording before the file name free.
    EXPECT_TRUE(dock->windowTitle().endsWith(": Kamera.jpg")) << dock->windowTitle().toStdString();
    // The main EXIF model is shown; the maker's markup arrives as text.
    ASSERT_TRUE(dock->m_pSections[0]->isVisibleTo(dock));
    // Markup taken as HTML would come back here as "Evil & Co" without its tags, and the next
    // check would fail.
    const QString text = dock->m_pBrowsers[0]->toPlainText();
    EXPECT_TRUE(text.contains("<b>Evil</b> & Co")) << text.toStdString();
    EXPECT_TRUE(text.contains("Model 7"));
    int shown = 0;
    for (HDRCollapsible* section : dock->m_pSections)
        shown += section->isVisibleTo(dock) ? 1 : 0;
    EXPECT_GE(shown, 1);
    // At least one section must stay hidden, so showing them all regardless of content fails.
    EXPECT_LT(shown, HDRExifDockwidget::kSections);
    EXPECT_FALSE(dock->m_pGpsButton->isVisible());
    window.close();
}

TEST_F(WorkflowDocksTest, HistogramDockSwitchesRedrawTheHistogram)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    window.show();
    auto* dock = qobject_cast<HDRHistogramDockWidget*>(window.m_pHistogramDock);
    ASSERT_NE(dock, nullptr);
    window.showHistogramAct->trigger();
    ASSERT_TRUE(dock->isVisible());
    // Asks for a fresh histogram, so the first picture does not depend on when the dock last drew.
    window.updateHistogram();
    const QImage all = histogramImage(dock);
    ASSERT_FALSE(all.isNull());
    EXPECT_EQ(all.size(), QSize(270, 160));
    // Only red: the picture is the chain result's histogram with that one switch.
    for (QCheckBox* box : {dock->m_pLuminanceCheckBox, dock->m_pGreenCheckBox, dock->m_pBlueCheckBox})
        box->click();
    // The three clicks turn luminance, green and blue off, which leaves red as the one channel
    // drawn.
    const QImage red = histogramImage(dock);
    EXPECT_NE(red, all);
    const QImage expected =
        CPostProcessing::GetResultHistogramPixmap(270, 160, false, true, false, false, false).toImage();
    // Images of different formats never compare equal, so both are brought to the same one first.
    EXPECT_EQ(red.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    dock->m_pCumulativeCheckBox->click();
    EXPECT_NE(histogramImage(dock), red);
    window.close();
}

TEST_F(WorkflowDocksTest, AllFourDocksBesideAPhoto)
{
    CUserAnswers user;
    HDRMainWindow window(-1, m_source, QStringLiteral("Debian"));
    // Sized before it is shown, to give four docks and the photo room.
    window.resize(1600, 1000);
    window.show();
    window.editExposureLatitude();
    window.compareWindowAct->trigger();
    window.showExifAct->trigger();
    window.showHistogramAct->trigger();
    QApplication::processEvents();
    for (QWidget* dock : {static_cast<QWidget*>(window.m_pExposureSeriesDock), static_cast<QWidget*>(window.m_pCompareDock),
                          static_cast<QWidget*>(window.m_pExifDock), static_cast<QWidget*>(window.m_pHistogramDock)})
        EXPECT_TRUE(dock->isVisible()) << dock->objectName().toStdString();
    // For looking at: TK_SHOT_DIR=<folder> leaves a picture of each dock there.
    const QString shots = qEnvironmentVariable("TK_SHOT_DIR");
    // An unset variable gives an empty string and nothing is written. The folder must already
    // exist, because saving a pixmap does not create it.
    if (!shots.isEmpty())
        for (QWidget* dock : {static_cast<QWidget*>(window.m_pExposureSeriesDock), static_cast<QWidget*>(window.m_pCompareDock),
                              static_cast<QWidget*>(window.m_pExifDock), static_cast<QWidget*>(window.m_pHistogramDock)})
            dock->grab().save(shots + "/" + dock->objectName() + ".png");
    window.close();
}
