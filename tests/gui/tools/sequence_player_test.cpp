// The sequence player's speeds, positions, playback and controls, and a bracket of
// three exposures played in real time.

#include "document/exposure_series.h"
#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/tools/sequence_player.h"
#include "tests/support/sanitizer_pace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

TEST(SequencePlayer, SpeedRangesFollowTheSeriesLength)
{
    struct Case { int n; float min, max, def; unsigned steps; float stepPerMs; };
    const Case cases[] = {{2, 0.2f, 5.0f, 0.8f, 256, 0.0005f}, {10, 0.8f, 20.0f, 4.0f, 2296, 0.0001f},
                          {1000, 1.0f, 500.0f, 400.0f, 999 * 255 + 1, 0.000001f}};
    for (const Case& c : cases) {
        SSequenceState s;
        s.InitForCount(c.n);
        EXPECT_FLOAT_EQ(s.fMinSpeed, c.min) << c.n;
        EXPECT_FLOAT_EQ(s.fMaxSpeed, c.max) << c.n;
        EXPECT_FLOAT_EQ(s.fDefaultSpeed, c.def) << c.n;
        EXPECT_FLOAT_EQ(s.fSpeed, c.def) << c.n;
        EXPECT_TRUE(s.AtDefaults());
        EXPECT_FLOAT_EQ(s.SpeedFromRelative(s.RelativeFromSpeed(s.fDefaultSpeed)), s.fDefaultSpeed);
    }
    SSequenceState one;
    one.fSpeed = 3.0f;
    one.InitForCount(1);
    EXPECT_FLOAT_EQ(one.fSpeed, 0.0f);
    EXPECT_FLOAT_EQ(one.fMaxSpeed, 500.0f);
}

TEST(SequencePlayer, PositionsPickThePairAndTheFade)
{
    SSequenceFramePos f;
    f.uSteps = 2 * 255 + 1;
    f.SetPosition(0.5f, 3);
    EXPECT_EQ(f.uFirst, 1u);
    EXPECT_EQ(f.uSecond, 2u);
    EXPECT_FLOAT_EQ(f.fBlend, 0.0f);
    f.SetPosition(1.0f, 3);
    EXPECT_EQ(f.uFirst, 1u);
    EXPECT_EQ(f.uSecond, 2u);
    EXPECT_FLOAT_EQ(f.fBlend, 1.0f);
    f.SetPosition(0.25f, 3);
    EXPECT_EQ(f.uFirst, 0u);
    EXPECT_FLOAT_EQ(f.fBlend, float(127 % 255) / 256.0f);
    // One exposure: nothing is chosen.
    SSequenceFramePos none;
    none.SetPosition(0.7f, 1);
    EXPECT_EQ(none.uFirst, 0u);
    EXPECT_EQ(none.uSecond, 0u);
}

TEST(SequencePlayer, PlaybackTurnsOrRestartsAtTheEnds)
{
    CSequencePlayer player(nullptr);
    player.m_sState.InitForCount(3);
    player.m_sFrames.fStepPerMs = (1.0f / 3.0f) * 0.001f;
    player.m_sState.fSpeed = 1.2f;
    // Ping-pong: 10 ms ticks reach 1 after about 2.5 s, stay there for that tick, then run back.
    int ticks = 0;
    while (player.m_sState.fPosition < 1.0f && ticks < 1000) {
        player.Advance(10.0f);
        ++ticks;
    }
    EXPECT_NEAR(ticks * 10, 2500, 20);
    EXPECT_FLOAT_EQ(player.m_sState.fPosition, 1.0f);
    EXPECT_FLOAT_EQ(player.m_sState.fDirection, -1.0f);
    player.Advance(10.0f);
    EXPECT_LT(player.m_sState.fPosition, 1.0f);
    // Forward: the tick that would pass 1 shows position 0.
    player.m_sState.SetMode(1);
    player.m_sState.fPosition = 0.999f;
    player.Advance(100.0f);
    EXPECT_FLOAT_EQ(player.m_sState.fPosition, 0.0f);
    // Backward restarts at 1.
    player.m_sState.SetMode(2);
    player.m_sState.fPosition = 0.001f;
    player.Advance(100.0f);
    EXPECT_FLOAT_EQ(player.m_sState.fPosition, 1.0f);
}

TEST(SequencePlayer, WithOneExposureTheControlsStillWork)
{
    MP_UI_Init("/nonexistent/", 2);
    CSequencePlayer player(nullptr);
    player.show();
    EXPECT_TRUE(player.m_pTimer->isActive());
    EXPECT_FALSE(player.m_pDefaultButton->isEnabled());
    EXPECT_TRUE(player.m_pImageLabel->pixmap().isNull());
    player.m_pPlayButton->click();
    EXPECT_TRUE(player.m_bPlaying);
    player.m_pModeButtons[2]->click();
    EXPECT_EQ(player.m_sState.iMode, 2);
    EXPECT_FLOAT_EQ(player.m_sState.fDirection, -1.0f);
    EXPECT_TRUE(player.m_pDefaultButton->isEnabled());
    player.m_pDefaultButton->click();
    EXPECT_EQ(player.m_sState.iMode, 0);
    EXPECT_FALSE(player.m_pDefaultButton->isEnabled());
    // The weight slider away from 0.75 enables Default.
    player.m_pWeightSlider->setValueSnapped(20);
    player.OnWeightBlendUpdated();
    EXPECT_NEAR(player.m_sState.fWeightBlend, 0.2f, 0.02f);
    EXPECT_TRUE(player.m_pDefaultButton->isEnabled());
    // Dragging the empty strip changes nothing.
    const float position = player.m_sState.fPosition;
    player.OnSequencePosRel(0.8f);
    EXPECT_FLOAT_EQ(player.m_sState.fPosition, position);
    player.m_pCloseButton->click();
    EXPECT_FALSE(player.isVisible());
    EXPECT_FALSE(player.m_pTimer->isActive());
    MP_UI_Exit();
}

// ---------------------------------------------------------------- a bracket of three

namespace {

// A bracket of one photograph at three exposure levels (a quarter, half and the full
// brightness: -2, -1 and 0 EV), laid out as the loader leaves an exposure: full and
// preview pictures, an even computed weight map and an empty manual one. While it
// lives it is the program's current series.
struct CBracketSeries {
    explicit CBracketSeries(const QString& photoPath)
    {
        const QImage photo = QImage(photoPath).convertToFormat(QImage::Format_RGBX64);
        const QImage preview = photo.scaled(photo.width() / 2, photo.height() / 2, Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
        const float gains[3] = {0.25f, 0.5f, 1.0f};
        const char* names[3] = {"Düne -2 EV.jpg", "Düne -1 EV.jpg", "Düne 0 EV.jpg"};
        // Brightest first: the series puts them in order of luminance itself.
        for (int k = 2; k >= 0; --k) {
            auto* e = new CExposure;
            e->m_iWidth = photo.width();
            e->m_iHeight = photo.height();
            e->m_iWidthPrev = preview.width();
            e->m_iHeightPrev = preview.height();
            EXPECT_TRUE(e->AllocateBuffers());
            Fill(photo, gains[k], e->m_pImage);
            Fill(preview, gains[k], e->m_pImagePrev);
            std::fill_n(e->m_pWeightMap, size_t(e->m_iWidth) * e->m_iHeight, uint16_t(0x8000));
            std::fill_n(e->m_pWeightMapPrev, size_t(e->m_iWidthPrev) * e->m_iHeightPrev, uint16_t(0x8000));
            e->SetFilePath(QStringLiteral("/Fotos/") + QString::fromUtf8(names[k]));
            e->m_bExifLoaded = true; // no file behind it
            e->m_fAvgLuminance = MP_UI_GetAverageLuminance(float(e->m_iWidth), float(e->m_iHeight),
                                                           reinterpret_cast<const uint16_t*>(e->m_pImage));
            series.AddBatchExposure(e);
        }
    }
    static void Fill(const QImage& image, float gain, RGB48* out)
    {
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                RGB48& p = out[size_t(y) * image.width() + x];
                p.r = uint16_t(float(line[x * 4]) * gain);
                p.g = uint16_t(float(line[x * 4 + 1]) * gain);
                p.b = uint16_t(float(line[x * 4 + 2]) * gain);
            }
        }
    }
    CExposureSeries series;
};

// Mean of the three channels over a rectangle of a picture, 0 … 255.
double MeanLevel(const QImage& picture, const QRect& area)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const QRect r = area.intersected(image.rect());
    double sum = 0.0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            sum += qRed(c) + qGreen(c) + qBlue(c);
        }
    return r.isEmpty() ? 0.0 : sum / (3.0 * r.width() * r.height());
}

double MeanLevel(const QPixmap& picture) { return MeanLevel(picture.toImage(), picture.rect()); }

class SequencePlayerSeries : public ::testing::Test {
protected:
    void SetUp() override { MP_UI_Init("/nonexistent/", 4); }
    void TearDown() override { MP_UI_Exit(); }
};

// What the player did at one tick of its timer (seen right after its own slot ran).
struct STick {
    double ms;       // since the player was opened
    float position;
    float direction;
    unsigned first, second;
    float blend;
    bool frame;      // a new frame was rendered at this tick
    QPixmap picture; // the frame shown after the tick
};

// Records every tick of the player's timer while the event loop runs for the given time.
class CTickRecorder {
public:
    explicit CTickRecorder(CSequencePlayer& player) : m_player(player)
    {
        // Connected after the player's own slot, so it sees each tick's outcome.
        QObject::connect(player.m_pTimer, &QTimer::timeout, &player, [this] { Record(); });
    }
    void Open()
    {
        m_clock.start();
        m_player.show();
        m_lastKey = m_player.m_pImageLabel->pixmap().cacheKey();
    }
    // A slot's refresh renders outside the pacing: the next tick compares with it.
    void Rendered() { m_lastKey = m_player.m_pImageLabel->pixmap().cacheKey(); }
    double Now() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    void Run(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Runs until a tick shows a new frame (at most two seconds); false when none came.
    bool NextFrame()
    {
        ticks.clear();
        for (int i = 0; i < 100; ++i) {
            Run(20);
            if (std::any_of(ticks.begin(), ticks.end(), [](const STick& t) { return t.frame; }))
                return true;
        }
        return false;
    }
    std::vector<STick> ticks;

private:
    void Record()
    {
        const QPixmap shown = m_player.m_pImageLabel->pixmap();
        const SSequenceFramePos& f = m_player.m_sFrames;
        ticks.push_back({Now(), m_player.m_sState.fPosition, m_player.m_sState.fDirection, f.uFirst, f.uSecond,
                         f.fBlend, shown.cacheKey() != m_lastKey, shown});
        m_lastKey = shown.cacheKey();
    }
    CSequencePlayer& m_player;
    QElapsedTimer m_clock;
    qint64 m_lastKey = 0;
};

} // namespace

// Two seconds of playing at the default speed: the 10 ms timer moves the position every
// tick by the time that passed, a new frame comes no sooner than every 50 ms of it, and
// the frames run from the darkest exposure towards the brightest.
TEST_F(SequencePlayerSeries, ThreeExposuresPlayAtTheFramePace)
{
    CBracketSeries bracket((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/dune.jpg")));
    ASSERT_EQ(bracket.series.GetExposureCount(), 3);
    ASSERT_EQ(bracket.series.GetExposureFileName(0), QString::fromUtf8("Düne -2 EV.jpg"));
    CSequencePlayer player(nullptr);
    CTickRecorder recorder(player);
    recorder.Open();
    EXPECT_TRUE(player.m_pTimer->isActive());
    EXPECT_EQ(player.m_pTimer->interval(), 10);
    // The speeds of a series of three, and the opening frame: exposures 0 and 1 unblended.
    EXPECT_FLOAT_EQ(player.m_sState.fDefaultSpeed, 1.2f);
    EXPECT_FLOAT_EQ(player.m_sState.fSpeed, 1.2f);
    EXPECT_EQ(player.m_sFrames.uSteps, 511u);
    ASSERT_FALSE(player.m_pImageLabel->pixmap().isNull());
    EXPECT_EQ(player.m_sFrames.uFirst, 0u);
    EXPECT_EQ(player.m_sFrames.uSecond, 1u);
    const double opening = MeanLevel(player.m_pImageLabel->pixmap());

    player.m_pPlayButton->click();
    recorder.Rendered();
    const double played = recorder.Now();
    recorder.Run(2000);
    player.m_pPlayButton->click();
    const double stopped = recorder.Now();
    const std::vector<STick>& ticks = recorder.ticks;
    ASSERT_FALSE(ticks.empty());

    // The timer: about a tick every 10 ms (never many more; fewer on a loaded machine,
    // and far fewer in a sanitizer build).
    const double span = stopped;
    EXPECT_LE(double(ticks.size()), span / 9.5 + 2.0);
    EXPECT_GE(double(ticks.size()), span / (40.0 * tk_tests::kSanitizerPace));

    // The pacing: the k-th frame of the timer comes no sooner than k times 50 ms after the
    // opening, and frames keep coming. A late tick is made up for (its surplus counts
    // towards the next frame), so single intervals may be shorter than 50 ms.
    std::vector<double> frames, intervals;
    for (const STick& t : ticks)
        if (t.frame)
            frames.push_back(t.ms);
    for (size_t k = 0; k < frames.size(); ++k)
        EXPECT_GE(frames[k], 50.0 * double(k + 1) - 0.5) << "frame " << k + 1;
    for (size_t k = 1; k < frames.size(); ++k)
        intervals.push_back(frames[k] - frames[k - 1]);
    EXPECT_GE(frames.size(), size_t(span / 50.0 / 4.0));
    EXPECT_LE(frames.size(), size_t(span / 50.0) + 1);
    ASSERT_FALSE(intervals.empty());
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_LT(median, 200.0);
    std::printf("frames shown: %zu in %.0f ms; interval min %.1f, median %.1f, max %.1f ms; ticks %zu\n",
                frames.size(), span, sorted.front(), median, sorted.back(), ticks.size());

    // The position follows the clock: speed 1.2 exposures a second over three exposures
    // is 0.0004 of the series a millisecond, forwards (ping-pong starts forwards).
    const STick& last = ticks.back();
    EXPECT_NEAR(last.position, float((last.ms - played) * 0.0004), 0.03f);
    for (size_t k = 1; k < ticks.size(); ++k)
        EXPECT_GE(ticks[k].position, ticks[k - 1].position);

    // The frames: from the pair 0/1 to the pair 1/2 once the middle is passed, and
    // brighter as the position moves on.
    double before = opening;
    unsigned pair = 0;
    for (const STick& t : ticks) {
        if (!t.frame)
            continue;
        if (std::fabs(t.position - 0.5f) > 0.01f) {
            EXPECT_EQ(t.first, t.position < 0.5f ? 0u : 1u) << t.position;
        }
        EXPECT_EQ(t.second, t.first + 1);
        EXPECT_GE(t.first, pair);
        pair = t.first;
        const double level = MeanLevel(t.picture);
        EXPECT_GE(level, before - 0.5) << t.position;
        before = level;
    }
    EXPECT_EQ(pair, 1u);
    EXPECT_GT(before, opening * 1.5);
    player.m_pCloseButton->click();
    EXPECT_FALSE(player.m_pTimer->isActive());
}

// At top speed each mode runs its course several times: ping-pong turns at the ends,
// forward restarts at 0, backward at 1; the frame shown always matches the position.
TEST_F(SequencePlayerSeries, ModesTurnOrRestartAtTheEnds)
{
    CBracketSeries bracket((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/dune.jpg")));
    CSequencePlayer player(nullptr);
    CTickRecorder recorder(player);
    recorder.Open();
    player.m_pSpeedSlider->setValueSnapped(100);
    player.OnSpeedUpdated();
    ASSERT_FLOAT_EQ(player.m_sState.fSpeed, 6.0f); // across the series in half a second
    player.m_pPlayButton->click();
    for (int mode : {0, 1, 2}) {
        player.m_pModeButtons[mode]->click();
        recorder.ticks.clear();
        recorder.Rendered();
        recorder.Run(1300);
        const std::vector<STick>& ticks = recorder.ticks;
        ASSERT_GT(ticks.size(), 10u) << mode;
        int turns = 0, restarts = 0;
        for (size_t k = 1; k < ticks.size(); ++k) {
            const STick& a = ticks[k - 1];
            const STick& b = ticks[k];
            if (b.direction != a.direction) {
                // Only at an end, and only in ping-pong.
                EXPECT_EQ(mode, 0);
                EXPECT_TRUE(a.position == 0.0f || a.position == 1.0f || b.position == 0.0f || b.position == 1.0f)
                    << a.position << " " << b.position;
                ++turns;
            }
            const float step = b.position - a.position;
            if (mode == 1 && step < 0.0f) {
                EXPECT_FLOAT_EQ(b.position, 0.0f);
                ++restarts;
            } else if (mode == 2 && step > 0.0f) {
                EXPECT_FLOAT_EQ(b.position, 1.0f);
                ++restarts;
            } else if (mode == 0) {
                EXPECT_GE(step * a.direction, -1e-6f); // the tick moved as the direction said
            }
        }
        EXPECT_GE(mode == 0 ? turns : restarts, 1) << mode;
        // Frames in the order of the position: a brighter frame never stands for a
        // position nearer the dark end.
        std::vector<std::pair<float, double>> shown;
        for (const STick& t : ticks)
            if (t.frame)
                shown.emplace_back(t.position, MeanLevel(t.picture));
        ASSERT_GE(shown.size(), 5u) << mode;
        std::sort(shown.begin(), shown.end());
        for (size_t k = 1; k < shown.size(); ++k)
            EXPECT_GE(shown[k].second, shown[k - 1].second - 0.5) << mode << " at " << shown[k].first;
    }
    player.m_pCloseButton->click();
}

// The film strip: the exposures in series order from left to right, rebuilt only when
// the blend changes; a white line at the position that a press or a drag moves, and
// playback that waits while the line is held.
TEST_F(SequencePlayerSeries, FilmStripShowsTheSeriesAndTheLineFollowsTheMouse)
{
    CBracketSeries bracket((QString::fromUtf8(TK_SAMPLE_PHOTOS) + QStringLiteral("/dune.jpg")));
    CSequencePlayer player(nullptr);
    CTickRecorder recorder(player);
    recorder.Open();
    CSequenceTimelineLabel* strip = player.m_pTimelineLabel;
    const QRect inner = strip->GetInnerRect().toRect();
    ASSERT_FALSE(strip->pixmap().isNull());
    EXPECT_EQ(strip->pixmap().size(), inner.size());
    EXPECT_EQ(strip->m_rPixmap, QRectF(inner));

    // Thumbnails as high as the strip's inner part, side by side; the middle rows
    // (between the perforations) of the first, middle and last one show the darkest,
    // the middle and the brightest exposure.
    const auto levels = [&] {
        const QImage picture = strip->pixmap().toImage();
        const int h = picture.height();
        const int tw = int(float(h) * 1680.0f / 1050.0f);
        const int middle = (picture.width() - tw) / 2;
        const QRect rows(0, 8, tw, h - 16);
        return std::array<double, 3>{MeanLevel(picture, rows),
                                     MeanLevel(picture, rows.translated(middle, 0)),
                                     MeanLevel(picture, rows.translated(picture.width() - tw, 0))};
    };
    const std::array<double, 3> blended = levels();
    EXPECT_LT(blended[0] * 1.3, blended[1]);
    EXPECT_LT(blended[1] * 1.3, blended[2]);
    // Without image blending each thumbnail is one exposure whole: 1 : 2 : 4.
    const qint64 before = strip->pixmap().cacheKey();
    player.m_pBlendButton->click();
    EXPECT_FALSE(player.m_sState.bEnableBlend);
    for (int i = 0; i < 100 && (strip->pixmap().cacheKey() == before || strip->m_bNeedsUpdate); ++i)
        recorder.Run(20);
    EXPECT_NE(strip->pixmap().cacheKey(), before);
    EXPECT_FALSE(strip->m_bNeedsUpdate);
    const std::array<double, 3> whole = levels();
    EXPECT_NEAR(whole[1] / whole[0], 2.0, 0.25);
    EXPECT_NEAR(whole[2] / whole[1], 2.0, 0.25);
    // Playing moves the line every tick but leaves the strip's picture alone.
    const qint64 built = strip->pixmap().cacheKey();
    player.m_pPlayButton->click();
    recorder.Run(200);
    EXPECT_EQ(strip->pixmap().cacheKey(), built);
    EXPECT_GT(player.m_sState.fPosition, 0.0f);

    // A press at three quarters of the strip puts the line and the position there, and
    // holds it while playing; a drag moves it; the release lets it play on.
    const auto lineAt = [&](double x) {
        const QImage shown = strip->grab().toImage();
        // The perforation row is an even grey across: the line is the only white in it.
        const int y = inner.top() + 1;
        const auto white = [&](int column) { return shown.pixelColor(column, y) == QColor(Qt::white); };
        return (white(int(x) - 1) || white(int(x)) || white(int(x) + 1)) && !white(int(x) + 3) &&
               !white(int(x) - 3);
    };
    const QPoint press(inner.left() + inner.width() * 3 / 4, inner.center().y());
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, press);
    const float held = player.m_sState.fPosition;
    EXPECT_NEAR(held, 0.75f, 0.01f);
    recorder.ticks.clear();
    recorder.Run(200);
    EXPECT_FLOAT_EQ(player.m_sState.fPosition, held);
    EXPECT_TRUE(lineAt(strip->PositionX()));
    EXPECT_NEAR(strip->PositionX(), press.x(), 1.0);
    // The frame of three quarters: halfway between exposures 1 and 2.
    ASSERT_FALSE(recorder.ticks.empty());
    EXPECT_EQ(player.m_sFrames.uFirst, 1u);
    EXPECT_EQ(player.m_sFrames.uSecond, 2u);
    EXPECT_NEAR(player.m_sFrames.fBlend, 128.0f / 256.0f, 0.01f);
    // Without image blending the frame is one exposure whole, switching at half the
    // fade: at nine tenths (80 % of the way from exposure 1 to 2) the brighter one, as
    // at the end; at six tenths (20 %) the darker one, at half its brightness.
    const auto frameAt = [&](float fraction) {
        const QPoint at(inner.left() + int(float(inner.width()) * fraction), inner.center().y());
        QMouseEvent move(QEvent::MouseMove, QPointF(at), strip->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        EXPECT_TRUE(recorder.NextFrame());
        return MeanLevel(player.m_pImageLabel->pixmap());
    };
    const double end = frameAt(1.0f);
    EXPECT_NEAR(frameAt(0.9f) / end, 1.0, 0.02);
    EXPECT_NEAR(frameAt(0.6f) / end, 0.5, 0.05);
    const QPoint moved(inner.left() + inner.width() / 10, inner.center().y());
    QMouseEvent drag(QEvent::MouseMove, QPointF(moved), strip->mapToGlobal(QPointF(moved)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &drag);
    EXPECT_NEAR(player.m_sState.fPosition, 0.1f, 0.01f);
    recorder.Run(100);
    EXPECT_NEAR(player.m_sState.fPosition, 0.1f, 0.01f);
    EXPECT_TRUE(lineAt(strip->PositionX()));
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, moved);
    recorder.Run(100);
    EXPECT_GT(player.m_sState.fPosition, 0.1f);

    // Hovering over the strip writes the current exposure's name under the frame.
    player.m_pPlayButton->click(); // paused: the frame stays as it is
    const QImage plain = player.m_pImageLabel->grab().toImage();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(strip, &enter);
    EXPECT_TRUE(player.m_pImageLabel->m_bShowFileName);
    const QImage named = player.m_pImageLabel->grab().toImage();
    const QRect bottom(0, plain.height() - 48, plain.width(), 40);
    EXPECT_NE(plain.copy(bottom), named.copy(bottom));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(strip, &leave);
    EXPECT_FALSE(player.m_pImageLabel->m_bShowFileName);
    player.m_pCloseButton->click();
}
