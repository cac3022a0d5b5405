// The benchmark's frames, tests, report, score and speedometer.

#include "engine/core/mp_engine.h"
#include "engine/operators/mp_operators.h"
#include "gui/tools/benchmark_window.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Drives the benchmark window by hand: each test writes a time, frame counts or a dirty state
// straight into its members, calls one step such as calcView or updateReport, and reads the
// members back. Frames and times per test feed throughput, which feeds the score and then the
// stars. The fixture starts the engine for each test and stops it afterwards.
class BenchmarkWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MP_RegisterOperators();
        MP_UI_Init("/nonexistent/", 2);
    }
    // Runs after the test body, so a window local to the test is destroyed while the engine is
    // still up.
    void TearDown() override { MP_UI_Exit(); }
};

// Cuts the 512 x 512 square starting at pixel column offset out of the 8-bit picture and widens
// each channel by 256, so 255 becomes 65280. The offset may be at most 2048, or rows of the 2560
// wide picture are overrun.
std::vector<uint16_t> testSection(const HDRBenchmarkWindow& w, int offset)
{
    std::vector<uint16_t> out(size_t(512) * 512 * 3);
    for (int y = 0; y < 512; ++y)
        for (int i = 0; i < 512 * 3; ++i)
            out[size_t(y) * 512 * 3 + i] = uint16_t(w.m_imgTestPicture.constScanLine(y)[offset * 3 + i] * 256);
    return out;
}

} // namespace

TEST_F(BenchmarkWindowTest, FramesOnTheTestBordersRunNothingAndCountNothing)
{
    HDRBenchmarkWindow window(nullptr);
    ASSERT_EQ(window.m_imgTestPicture.size(), QSize(2560, 512));
    ASSERT_FALSE(window.m_pSourceBuffer.empty());
    for (double t : {0.0, 10000.0, 20000.0, 30000.0, 40000.0}) {
        window.m_dFixedElapsed = t;
        window.calcView();
        // On a border the buffer must equal the unprocessed picture at the current scroll
        // position, whose fraction is cut off.
        EXPECT_EQ(window.m_pSourceBuffer, testSection(window, int(window.m_fSourceOffset))) << t;
    }
    for (float frames : window.m_afTestFrames)
        EXPECT_EQ(frames, 0.0f);

    // Inside test 1 the chain runs on the picture and the frame counts.
    window.m_dFixedElapsed = 5000.0;
    window.calcView();
    EXPECT_EQ(window.m_afTestFrames[1], 1.0f);
    EXPECT_NE(window.m_pSourceBuffer, testSection(window, 0));
    // The engine's settings are back as they were.
    EXPECT_EQ(MP_UI_GetLogOutput(), 1);
    // Test 2 scrolls towards its own section of the picture.
    window.m_dFixedElapsed = 15000.0;
    window.calcView();
    EXPECT_GT(window.m_fSourceOffset, 0.0f);
    EXPECT_LE(window.m_fSourceOffset, 512.0f);
    EXPECT_EQ(window.m_afTestFrames[2], 1.0f);
}

TEST_F(BenchmarkWindowTest, ReportRowsScoreAndStars)
{
    HDRBenchmarkWindow window(nullptr);
    window.m_afTestFrames[1] = 4.0f;
    window.m_afTestTime[1] = 8.0f; // 2 ms a frame
    // 8 ms over 4 frames is 2 ms, and 0.262144 is 512 * 512 pixels in millions, giving about 262.
    // Test 2 has no frames and must give 0.
    EXPECT_FLOAT_EQ(window.throughput(1), 2000.0f / 2.001f * 0.262144f);
    EXPECT_FLOAT_EQ(window.throughput(2), 0.0f);
    EXPECT_FLOAT_EQ(window.score(), 9.80665f * window.throughput(1));

    // The running test is marked from the start of its interval.
    window.m_dElapsed = 0.0;
    window.updateReport();
    EXPECT_TRUE(window.m_strReport.contains("#7f1f00"));
    EXPECT_TRUE(window.m_strReport.contains("Chromatische Verzerrung"));
    EXPECT_FALSE(window.m_strReport.contains("Geometrie"));
    EXPECT_FALSE(window.m_strReport.contains("Ihr Ergebnis"));
    window.m_dElapsed = 50001.0;
    window.updateReport();
    EXPECT_FALSE(window.m_strReport.contains("#7f1f00"));
    EXPECT_TRUE(window.m_strReport.contains("Ihr Ergebnis"));

    // Scores come in pairs one point either side of a step. Full, partial and empty stars add up
    // to five; a null partial means no quarter star is expected.
    struct Case { float score; int full; const char* partial; int empty; const char* text; };
    const Case cases[] = {
        {999.0f, 1, nullptr, 4, " (1/5)"},         {1000.0f, 1, "Star025", 3, " (1.25/5)"},
        {2199.0f, 1, "Star075", 3, " (1.75/5)"},   {2200.0f, 2, nullptr, 3, " (2/5)"},
        {15999.0f, 4, "Star075", 0, " (4.75/5)"},  {16000.0f, 5, nullptr, 0, " (5/5)"},
    };
    for (const Case& c : cases) {
        const QString html = HDRBenchmarkWindow::StarsHtml(c.score);
        EXPECT_EQ(html.count("Star100"), c.full) << c.score;
        EXPECT_EQ(html.count("Star000"), c.empty) << c.score;
        if (c.partial)
            EXPECT_TRUE(html.contains(c.partial)) << c.score;
        EXPECT_TRUE(html.endsWith(c.text)) << html.toStdString();
    }
}

TEST_F(BenchmarkWindowTest, NeedleFollowsTheFrameRate)
{
    // The argument is milliseconds per frame: 1000 is one frame a second, log(1 + 1) to base 1.35,
    // about -96.9 degrees. The target itself is not capped at 120, which is passed between 0.75
    // and 0.74 ms.
    EXPECT_FLOAT_EQ(benchmarkQLabel::NeedleTarget(1000.0f), float(std::log(2.0) / std::log(1.35) * 10.0 - 120.0));
    EXPECT_GT(benchmarkQLabel::NeedleTarget(0.74f), 120.0f);
    EXPECT_LT(benchmarkQLabel::NeedleTarget(0.75f), 120.0f);
    EXPECT_EQ(benchmarkQLabel::NeedleColor(-120.0f), QColor(255, 0, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColor(0.0f), QColor(255, 255, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColor(120.0f), QColor(0, 255, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColor(300.0f), QColor(0, 255, 0));
}

TEST_F(BenchmarkWindowTest, EveryOpeningStartsTheTestsAgain)
{
    HDRBenchmarkWindow window(nullptr);
    // Leftovers of an earlier run, which show() has to clear.
    window.m_afTestFrames[3] = 7.0f;
    window.m_afTestTime[3] = 70.0f;
    window.m_fSourceOffset = 900.0f;
    window.show();
    ASSERT_NE(window.m_pTimer, nullptr);
    EXPECT_TRUE(window.m_pTimer->isActive());
    EXPECT_EQ(window.m_afTestFrames[3], 0.0f);
    EXPECT_LT(window.m_fSourceOffset, 2.0f);
    // No event loop has run here, so show() itself must have drawn the first picture.
    EXPECT_FALSE(window.m_pViewLabel->pixmap().isNull());
    window.m_pExitButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.m_pTimer, nullptr);
    EXPECT_FLOAT_EQ(window.m_pViewLabel->m_fNeedleAngle, -120.0f);
}
