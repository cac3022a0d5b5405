// The workflow docks' own rules: the split line's geometry and drags, the zone bar's
// thresholds, the thumbnails' selection, the EXIF sections' heights and the
// histogram switches.

#include "gui/kit/collapsible.h"
#include "gui/workflow/compare_dock.h"
#include "gui/workflow/exif_dock.h"
#include "gui/workflow/exposure_dock.h"
#include "gui/workflow/histogram_dock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

SClampedIntRect Rect(int x1, int y1, int x2, int y2)
{
    SClampedIntRect r;
    r.SetRange(x1, x2, y1, y2);
    r.SetValue(x1, y1, x2, y2);
    return r;
}

// A 201 x 101 view: the area keeps (0, 0)-(200, 100), so the middle is a whole pixel.
void Vertical(CCompareSplitLine& line, float position)
{
    line.Reset();
    line.SetArea(Rect(0, 0, 201, 101));
    line.m_iOrientation = 1;
    line.m_Position.SetValue(position);
}

} // namespace

TEST(CompareSplitLine, LineStopsAtItsMarginAndFollowsEveryOrientation)
{
    CCompareSplitLine line;
    Vertical(line, 0.5f);
    EXPECT_EQ(line.m_Area.Right(), 200);
    EXPECT_EQ(line.m_Area.Bottom(), 100);
    EXPECT_EQ(line.GetSegment(), QLine(100, 0, 100, 100));
    // At the borders the line stays 10 pixels inside although the position reaches 0 or 1.
    line.m_Position.SetValue(0.0f);
    EXPECT_EQ(line.GetSegment(), QLine(10, 0, 10, 100));
    line.m_Position.SetValue(1.0f);
    EXPECT_EQ(line.GetSegment(), QLine(190, 0, 190, 100));
    // Horizontal: position 0 is the bottom edge.
    line.m_iOrientation = 2;
    line.m_Position.SetValue(0.0f);
    EXPECT_EQ(line.GetSegment(), QLine(0, 90, 200, 90));
    // Diagonals through the middle run corner to corner.
    line.m_iOrientation = 4;
    line.m_Position.SetValue(0.5f);
    EXPECT_EQ(line.GetSegment(), QLine(0, 0, 200, 100));
    line.m_iOrientation = 3;
    EXPECT_EQ(line.GetSegment(), QLine(200, 0, 0, 100));
    // Shifted towards the top-left corner, both ends are clipped onto the area.
    line.m_Position.SetValue(0.2f);
    const QLine shifted = line.GetSegment();
    for (const QPoint& p : {shifted.p1(), shifted.p2()}) {
        EXPECT_GE(p.x(), 0);
        EXPECT_LE(p.x(), 200);
        EXPECT_GE(p.y(), 0);
        EXPECT_LE(p.y(), 100);
    }
    EXPECT_LT(shifted.x1() + shifted.y1(), 200);
}

TEST(CompareSplitLine, SmallOrEmptyAreas)
{
    CCompareSplitLine line;
    line.Reset();
    // Below 10 pixels there is no area: no line, no interaction.
    line.SetArea(Rect(0, 0, 9, 50));
    EXPECT_TRUE(line.IsAreaEmpty());
    EXPECT_EQ(line.GetSegment(), QLine(0, 0, 0, 0));
    line.MousePress(QPoint(3, 3), Qt::LeftButton);
    EXPECT_FALSE(line.m_bDragging);
    // A sweep of at most twice the margin always shows the line in the middle.
    line.SetArea(Rect(0, 0, 20, 50));
    line.m_Position.SetValue(0.0f);
    EXPECT_EQ(line.GetSegment().x1(), 10);
}

TEST(CompareSplitLine, PressAwayFromTheLineJumpsAndDragsWithoutAJump)
{
    CCompareSplitLine line;
    Vertical(line, 0.5f);
    EXPECT_FLOAT_EQ(line.SignedDistance(QPoint(150, 50)), -50.0f);
    line.MousePress(QPoint(150, 50), Qt::LeftButton);
    EXPECT_TRUE(line.m_bDragging);
    EXPECT_EQ(line.GetSegment().x1(), 150);
    line.MouseMove(QPoint(120, 60), Qt::LeftButton);
    EXPECT_EQ(line.GetSegment().x1(), 120);
    line.MouseRelease(QPoint(120, 60), Qt::LeftButton);
    EXPECT_FALSE(line.m_bDragging);
    EXPECT_TRUE(line.m_bHover);
    // Pressing within 13 pixels grabs the line where it is: a move by 5 moves it by 5.
    line.MouseMove(QPoint(130, 40), Qt::NoButton);
    EXPECT_TRUE(line.m_bHover);
    line.MousePress(QPoint(130, 40), Qt::LeftButton);
    EXPECT_EQ(line.GetSegment().x1(), 120);
    line.MouseMove(QPoint(135, 40), Qt::LeftButton);
    EXPECT_EQ(line.GetSegment().x1(), 125);
    // Outside the area a move only clears the hover.
    line.MouseRelease(QPoint(135, 40), Qt::LeftButton);
    line.MouseMove(QPoint(250, 40), Qt::NoButton);
    EXPECT_FALSE(line.m_bHover);
}

TEST(LuminanceBar, ThresholdsKeepTheirGapAndDefaults)
{
    CLuminanceLabel bar;
    EXPECT_FLOAT_EQ(bar.GetThreshold(0).fValue, 0.045454547f);
    EXPECT_FLOAT_EQ(bar.GetThreshold(1).fValue, 0.95454544f);
    bar.SetThreshold(0, 0.93f);
    EXPECT_FLOAT_EQ(bar.GetThreshold(1).fValue, 0.98f);
    bar.SetThreshold(1, 0.5f);
    EXPECT_FLOAT_EQ(bar.GetThreshold(0).fValue, 0.45f);
    bar.SetThreshold(2, 0.1f);
    EXPECT_FLOAT_EQ(bar.GetThreshold(0).fValue, 0.45f);
    EXPECT_FLOAT_EQ(bar.GetThreshold(2).fValue, 0.0f);
    bar.ResetThresholds();
    EXPECT_FLOAT_EQ(bar.GetThreshold(0).fValue, 1.0f / 22.0f);

    // A bar 240 wide: the value axis runs from x 4 to x 235.
    bar.resize(240, 25);
    EXPECT_EQ(bar.ValueToX(0.0f), 4);
    EXPECT_EQ(bar.ValueToX(1.0f), 235);
    EXPECT_FLOAT_EQ(bar.XToValue(-20), 0.0f);
    // The axis is W - 7 long but x stops at W - 4: the last pixel reads just below 1.
    EXPECT_FLOAT_EQ(bar.XToValue(300), 231.0f / 232.0f);
}

TEST(ExposureLabel, SelectionFollowsClicksAndLocks)
{
    HDRExposureLabel label;
    QSignalSpy clicks(&label, &HDRExposureLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_TRUE(label.isSelected());
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_FALSE(label.isSelected());
    label.m_bStaySelected = true;
    QTest::mouseClick(&label, Qt::LeftButton);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_TRUE(label.isSelected());
    EXPECT_EQ(clicks.count(), 4);
    label.m_bClickLocked = true;
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 4);
    label.m_bClickLocked = false;
    label.m_bSelectable = false;
    const QString style = label.styleSheet();
    label.setSelected(false);
    EXPECT_TRUE(label.isSelected());
    EXPECT_EQ(label.styleSheet(), style);
    EXPECT_EQ(label.size(), QSize(104, 60));
}

TEST(ExposureDock, PresetKeyRoundTripNeverAppliesAPreset)
{
    HDRExposureDockWidget dock("Belichtungsreihe", nullptr);
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 1);
    EXPECT_EQ(dock.m_pPresetComboBox->count(), 5);
    QTemporaryDir dir;
    const QString file = dir.path() + "/p.ini";
    {
        QSettings settings(file, QSettings::IniFormat);
        dock.ResetPresetToIndex(3);
        dock.SaveProject(&settings, dir.path());
    }
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("ExposureDock/Preset").toInt(), 3);
    QSignalSpy changes(dock.m_pPresetComboBox, &QComboBox::currentIndexChanged);
    {
        QSettings settings(file, QSettings::IniFormat);
        dock.ResetPresetToIndex(0);
        dock.LoadProject(&settings, dir.path());
    }
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 3);
    // Without the key, and with a value out of range, the custom entry.
    for (const QVariant& value : {QVariant(), QVariant(17), QVariant("x")}) {
        QSettings settings(dir.path() + "/q.ini", QSettings::IniFormat);
        settings.clear();
        if (value.isValid())
            settings.setValue("ExposureDock/Preset", value);
        dock.LoadProject(&settings, dir.path());
        EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    }
    EXPECT_EQ(changes.count(), 0);
    // Without a series the group box is hidden and disabled.
    dock.updateFromSeries(nullptr, false);
    EXPECT_FALSE(dock.m_pExposureGroupBox->isEnabled());
    EXPECT_FALSE(dock.m_pExposureGroupBox->isCheckable());
}

TEST(ExifDock, SectionHeightsFollowTheirRows)
{
    HDRExifDockwidget dock("Exif-Informationen", nullptr);
    QMap<unsigned, QString> titles, tables;
    QString ten = "<table>";
    for (int i = 0; i < 10; ++i)
        ten += "<TR><td>a</td></tr>";
    titles[1] = "Main";
    tables[1] = ten + "</table>";
    titles[3] = "GPS";
    tables[3] = "<table><tr><td>x</td></tr></table>";
    dock.m_pExifTitles = &titles;
    dock.m_pExifTables = &tables;
    for (int i = 0; i < HDRExifDockwidget::kSections; ++i)
        dock.m_pSections[i]->setVisible(titles.contains(unsigned(i + 1)));
    dock.resizeContent();
    EXPECT_EQ(dock.m_pSections[0]->height(), 215);
    // Section 2 (model 3) is collapsed at start: 50 pixels.
    EXPECT_EQ(dock.m_pSections[2]->height(), 50);
    EXPECT_EQ(dock.content()->height(), 215 + 50 + 50);
    dock.m_pSections[0]->setExpanded(false);
    dock.resizeContent();
    EXPECT_EQ(dock.content()->height(), 50 + 50 + 50);
    dock.resetSections();
    EXPECT_TRUE(dock.m_pSections[0]->isExpanded());
    EXPECT_TRUE(dock.m_pSections[1]->isExpanded());
    EXPECT_FALSE(dock.m_pSections[2]->isExpanded());
    // The map address carries the coordinates as one query value.
    const QUrl url = HDRExifDockwidget::MapUrl("N 48.1", "E 11.5&x=<y>");
    EXPECT_EQ(url.path(), "/maps");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), "N 48.1,E 11.5&x=<y>");
}

TEST(HistogramDock, EachSwitchAsksOnceAndAClickAsksForThePreview)
{
    HDRHistogramDockWidget dock("HDR-Histogramm", nullptr);
    EXPECT_TRUE(dock.luminance() && dock.red() && dock.green() && dock.blue());
    EXPECT_FALSE(dock.cumulative());
    EXPECT_EQ(dock.histogramLabelSize(), QSize(270, 160));
    QSignalSpy updates(&dock, &HDRHistogramDockWidget::updateHistogram);
    QSignalSpy shows(&dock, &HDRHistogramDockWidget::showHistogram);
    int expected = 0;
    for (QCheckBox* box : {dock.m_pLuminanceCheckBox, dock.m_pRedCheckBox, dock.m_pGreenCheckBox,
                           dock.m_pBlueCheckBox, dock.m_pCumulativeCheckBox}) {
        box->click();
        EXPECT_EQ(updates.count(), ++expected);
    }
    EXPECT_FALSE(dock.red());
    EXPECT_TRUE(dock.cumulative());
    QTest::mouseClick(dock.m_pHistogramLabel, Qt::LeftButton);
    EXPECT_EQ(shows.count(), 1);
    EXPECT_EQ(updates.count(), 5);
}
