// The sequence player's speeds, positions, playback and controls.

#include "engine/core/mp_engine.h"
#include "gui/kit/hdr_slider.h"
#include "gui/tools/sequence_player.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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
