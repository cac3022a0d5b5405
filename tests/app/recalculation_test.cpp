// Recalculation: each slot runs the merge and the chain exactly as often as the
// change needs, real-time off only arms the refresh button, changes that arrive
// during a run cost one more run and no more, and the crop rectangle, full screen
// and the wheel filter behave.

#include "tests/app/main_road.h"

#include "document/exposure_series.h"
#include "gui/kit/image_preview.h"
#include "io/result_writer.h"
#include "document/raw_adjust.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QToolBar>
#include <QAction>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QSettings>

namespace {

SPPOperator sepia(float amount)
{
    SPPOperator e;
    e.strKernel = QStringLiteral("MP_calcPixelSepia");
    e.uiId = PP_KernelId(e.strKernel);
    SPPParameter s;
    s.eType = eSLIDER;
    s.pfValues[0] = amount;
    e.vParameters.append(s);
    SPPParameter blend;
    blend.eType = eCOMBO;
    blend.pfValues[1] = 100.0f;
    e.vParameters.append(blend);
    SPPParameter geometry;
    geometry.eType = eGEO;
    e.vParameters.append(geometry);
    return e;
}

struct Runs {
    int hdr, chain;
    bool operator==(const Runs& o) const { return hdr == o.hdr && chain == o.chain; }
};

Runs runsSince(const HDRMainWindow& w, const Runs& before)
{
    return Runs{w.m_iHDRRuns - before.hdr, w.m_iMainChainRuns - before.chain};
}

Runs now(const HDRMainWindow& w) { return Runs{w.m_iHDRRuns, w.m_iMainChainRuns}; }

void PrintTo(const Runs& r, std::ostream* os) { *os << "hdr " << r.hdr << ", chain " << r.chain; }

} // namespace

TEST_F(MainRoadTest, EachChangeRecalculatesOnlyWhatItNeeds)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    ASSERT_NE(window.m_pOwnPostProcessing, nullptr);
    auto* view = qobject_cast<HDRImagePreview*>(window.m_pImagePreview);
    ASSERT_NE(view, nullptr);
    CPostProcessing* chain = window.m_pOwnPostProcessing;
    chain->m_vOperators.append(sepia(0.5f));

    struct Step {
        const char* what;
        std::function<void()> act;
        Runs expected;
        bool refreshArmed;
    };
    const Step steps[] = {
        // An edit reruns the chain once; the merge stays.
        {"edit", [&] { chain->m_bNeedsRecalc = true; window.updateCurrentPostProcessing(); }, {0, 1}, false},
        // A call without an edit runs nothing.
        {"no edit", [&] { window.updateCurrentPostProcessing(); }, {0, 0}, false},
        // Real time off: a change only arms the refresh button ...
        {"real time off", [&] { view->m_pRealTimeButton->setChecked(false); }, {0, 0}, false},
        {"edit, real time off", [&] { chain->m_bNeedsRecalc = true; window.updateCurrentPostProcessing(); }, {0, 0}, true},
        {"second edit", [&] { chain->m_bNeedsRecalc = true; window.updateCurrentPostProcessing(); }, {0, 0}, true},
        // ... which performs the pending work once.
        {"refresh", [&] { view->m_pRefreshButton->click(); }, {0, 1}, false},
        // Switching real time back on performs what is pending at once.
        {"edit pending", [&] { chain->m_bNeedsRecalc = true; window.updateCurrentPostProcessing(); }, {0, 0}, true},
        {"real time on", [&] { view->m_pRealTimeButton->setChecked(true); }, {0, 1}, false},
        // A merge parameter that did not change computes nothing; a forced one does.
        {"same merge", [&] { window.operatorUpdated(); }, {0, 0}, false},
        {"forced merge", [&] { window.operatorUpdatedForced(); }, {1, 0}, false},
        // Full size: the merge and the chain in one go, and back.
        {"full size", [&] { window.previewModeToggled(false); }, {1, 1}, false},
        {"preview", [&] { window.previewModeToggled(true); }, {1, 1}, false},
        // Geometry: merge and chain again.
        {"mirror", [&] { window.Mirror(); }, {1, 1}, false},
        // The same chain applied again while it is current computes nothing.
        {"same chain", [&] { window.updatePostProcessing(chain, nullptr); }, {0, 0}, false},
    };
    for (const Step& s : steps) {
        const Runs before = now(window);
        s.act();
        EXPECT_EQ(runsSince(window, before), s.expected) << s.what;
        EXPECT_EQ(view->isRefreshEnabled(), s.refreshArmed) << s.what;
    }
    // Full size reached the chain's buffer, and the view is at 1:1 afterwards.
    EXPECT_EQ(view->zoomValue(), 100);
    EXPECT_TRUE(CProgramState::instance()->m_bPreviewMode.load());
    window.close();
}

TEST_F(MainRoadTest, ChangesDuringARunCostOneMoreRunNotOneEach)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    CPostProcessing* chain = window.m_pOwnPostProcessing;
    ASSERT_NE(chain, nullptr);
    chain->m_vOperators.append(sepia(0.2f));
    // Five slider moves arrive while the chain runs (the progress window pumps the
    // events that queued up meanwhile); the last value is what the picture must show.
    int delivered = 0;
    bool duringRun = false;
    QTimer::singleShot(0, &window, [&] {
        duringRun = window.m_bChainRunning;
        for (; delivered < 5; ++delivered) {
            chain->m_vOperators[0].vParameters[0].pfValues[0] = 0.3f + 0.1f * float(delivered);
            chain->m_bNeedsRecalc = true;
            window.updateCurrentPostProcessing();
        }
    });
    const Runs before = now(window);
    chain->m_bNeedsRecalc = true;
    window.updateCurrentPostProcessing();
    QApplication::processEvents();
    const Runs runs = runsSince(window, before);
    ASSERT_EQ(delivered, 5);
    ASSERT_TRUE(duringRun);
    // The run under way takes the moves that came before its pictures were read, at
    // most one more run takes the rest: never one run per move.
    EXPECT_GE(runs.chain, 1);
    EXPECT_LE(runs.chain, 2);
    EXPECT_EQ(runs.hdr, 0);
    EXPECT_FALSE(window.m_bChainRerunPending);
    EXPECT_FALSE(window.m_bChainRunning);
    // The picture shows the last value: a direct run of the same chain gives it.
    std::vector<RGB48> shown(CPostProcessing::GetResultBuffer(),
                             CPostProcessing::GetResultBuffer() + CPostProcessing::GetResultSize().width() *
                                                                      CPostProcessing::GetResultSize().height());
    chain->m_bForceRecalc = true;
    window.updatePostProcessing(chain, nullptr, false);
    const RGB48* direct = CPostProcessing::GetResultBuffer();
    EXPECT_EQ(std::memcmp(shown.data(), direct, shown.size() * sizeof(RGB48)), 0);
    window.close();
}

TEST_F(MainRoadTest, ProgressDelayAndCropRectangle)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("Debian"));
    EXPECT_EQ(window.getProgressWindowDelay(), 0);
    SCropData crop;
    qint32 l = -1, r = -1, t = -1, b = -1;
    EXPECT_EQ(window.CalcCropRectCoordsFromCropData(&crop, &l, &r, &t, &b), -2);
    EXPECT_EQ((std::array<qint32, 4>{l, r, t, b}), (std::array<qint32, 4>{0, 500, 0, 500}));

    window.m_pExposureSeries = new CExposureSeries;
    CExposureSeries* series = window.m_pExposureSeries;
    // The working image is the preview in preview mode.
    CProgramState::instance()->m_bPreviewMode = true;
    series->m_iWidthPrev = 1000;
    series->m_iHeightPrev = 500;
    MP_UI_SetPreviewSize(0.5f);
    EXPECT_EQ(window.getProgressWindowDelay(), 500);
    series->m_iWidthPrev = 1001;
    EXPECT_EQ(window.getProgressWindowDelay(), 0);

    struct Case {
        int w, h;
        SCropRect rect;
        int result, left, right, top, bottom;
    };
    const Case cases[] = {
        {4000, 3000, {0.4f, 0.4f, 0.6f, 0.6f}, 0, 1600, 2400, 1200, 1800},
        // 401 pixels wide in the middle (0.45 x 4000 is 1799.99 in single precision):
        // grows one pixel a side to 501.
        {4000, 3000, {0.45f, 0.2f, 0.55f, 0.8f}, -9, 1749, 2250, 600, 2400},
        // Touching the left edge: grows to the right only once left is 0.
        {4000, 3000, {0.0f, 0.2f, 0.05f, 0.8f}, -9, 0, 500, 600, 2400},
        // A picture narrower than 500 pixels ends with its full width.
        {400, 3000, {0.25f, 0.2f, 0.75f, 0.8f}, -9, 0, 400, 600, 2400},
        // Fractions outside 0..1 stay inside the picture.
        {1000, 1000, {-0.5f, -1.0f, 1.5f, 2.0f}, 0, 0, 1000, 0, 1000},
    };
    for (const Case& c : cases) {
        series->m_iWidth = c.w;
        series->m_iHeight = c.h;
        crop.rect = c.rect;
        EXPECT_EQ(window.CalcCropRectCoordsFromCropData(&crop, &l, &r, &t, &b), c.result) << c.w << " " << c.rect.x1;
        EXPECT_EQ((std::array<qint32, 4>{l, r, t, b}), (std::array<qint32, 4>{c.left, c.right, c.top, c.bottom}))
            << c.w << " " << c.rect.x1;
    }
    // Null out pointers are skipped.
    EXPECT_EQ(window.CalcCropRectCoordsFromCropData(&crop, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(MainRoadTest, FullScreenRestoresWhatWasShownAndTheWheelNeverTurnsACombo)
{
    App::WindowSeams().postProcessingDock = [](HDRMainWindow* w) { return new QDockWidget(w); };
    App::WindowSeams().exifDock = [](HDRMainWindow* w) { return new QDockWidget(w); };
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    window.show();
    ASSERT_TRUE(window.m_pPostProcessingDockWidget->isVisible());
    EXPECT_FALSE(window.m_pExifDock->isVisible());
    ASSERT_TRUE(window.showFullscreenAct->isEnabled());
    window.showFullscreenAct->trigger();
    EXPECT_FALSE(window.m_pPostProcessingDockWidget->isVisible());
    EXPECT_FALSE(window.toolBar->isVisible());
    EXPECT_FALSE(window.showExifAct->isEnabled());
    // Escape leaves full screen and brings back exactly what was there.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.m_pImagePreview, &escape);
    EXPECT_FALSE(window.showFullscreenAct->isChecked());
    EXPECT_TRUE(window.m_pPostProcessingDockWidget->isVisible());
    EXPECT_TRUE(window.toolBar->isVisible());
    EXPECT_FALSE(window.m_pExifDock->isVisible());
    EXPECT_TRUE(window.showExifAct->isEnabled());

    QComboBox combo(&window);
    combo.addItems({"a", "b", "c"});
    combo.setCurrentIndex(1);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&combo, &wheel);
    EXPECT_EQ(combo.currentIndex(), 1);
    window.close();
}

TEST_F(MainRoadTest, DockCommandsFollowTheirActionsAndCountOnlyWhenShowing)
{
    App::SWindowSeams& seams = App::WindowSeams();
    const auto dock = [](HDRMainWindow* w) { return new QDockWidget(w); };
    seams.exifDock = seams.histogramDock = seams.compareDock = dock;
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    window.show();
    // The toolbar's histogram action carries the menu's with it, and the dock follows.
    window.showHistogramAct->trigger();
    EXPECT_TRUE(window.showHistogramMenuAct->isChecked());
    EXPECT_TRUE(window.m_pHistogramDock->isVisible());
    window.showHistogramMenuAct->trigger();
    EXPECT_FALSE(window.showHistogramAct->isChecked());
    EXPECT_FALSE(window.m_pHistogramDock->isVisible());
    window.showHistogramAct->trigger();
    window.histogramDockClosed();
    EXPECT_FALSE(window.showHistogramAct->isChecked());
    EXPECT_FALSE(window.showHistogramMenuAct->isChecked());
    // The EXIF dock is counted when it is shown, not when it is hidden.
    window.showExifAct->trigger();
    window.showExifAct->trigger();
    EXPECT_FALSE(window.m_pExifDock->isVisible());
    QSettings statistic(m_home.userFolder() + "statistic.ini", QSettings::IniFormat);
    EXPECT_EQ(statistic.value("m_iExifViewed").toInt(), 1);
    window.compareWindowAct->trigger();
    EXPECT_TRUE(window.m_pCompareDock->isVisible());
    window.OnCompareWindowClosed();
    EXPECT_FALSE(window.compareWindowAct->isChecked());
    // The frame colour command names the colour it switches to.
    window.frameColorAct->setChecked(true);
    EXPECT_EQ(window.frameColorAct->text(), QStringLiteral("Rahmenfarbe: Ambient"));
    window.close();
}

TEST_F(MainRoadTest, RawAdjustmentEndsInTheGeometryRecalculation)
{
    QTemporaryDir dir;
    const QString source = writeCameraJpeg(dir.path() + "/a.jpg", "coffee.png", 1);
    CUserAnswers user;
    HDRMainWindow window(-1, source, QStringLiteral("Debian"));
    ASSERT_NE(window.m_pExposureSeries, nullptr);
    const Runs before = now(window);
    SRawModuleParams params = SRawModuleParams::Neutral();
    window.rawDevelopSeries(params);
    // The merge again and the chain rerun in the post-processing stage.
    EXPECT_EQ(runsSince(window, before), (Runs{1, 1}));
    window.close();
}
