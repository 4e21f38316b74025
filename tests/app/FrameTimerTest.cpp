// The frame timer's commands, on a controllable clock and on the real counter.
#include <gtest/gtest.h>

#include "app/FrameTimer.h"

namespace {

using namespace Tamb::Gamebase;

TEST(FrameTimer, CommandsOnAManualClock) {
    ManualFrameClock clock(50.0);
    EXPECT_DOUBLE_EQ(FrameTimer(kTimerAbsolute), 50.0);
    // The first elapsed query measures from when the clock was installed.
    clock.Advance(0.25);
    EXPECT_DOUBLE_EQ(FrameTimer(kTimerElapsed), 0.25);
    EXPECT_DOUBLE_EQ(FrameTimer(kTimerElapsed), 0.0);

    FrameTimer(kTimerReset);
    clock.Advance(2.0);
    EXPECT_DOUBLE_EQ(FrameTimer(kTimerAppTime), 2.0);

    // Stopped: app time freezes; advance moves the frozen time by 0.1 s; start resumes
    // without counting the stopped span.
    FrameTimer(kTimerStop);
    clock.Advance(5.0);
    EXPECT_DOUBLE_EQ(FrameTimer(kTimerAppTime), 2.0);
    FrameTimer(kTimerAdvance);
    EXPECT_NEAR(FrameTimer(kTimerAppTime), 2.1, 1e-12);
    EXPECT_DOUBLE_EQ(FrameTimer(kTimerAbsolute), 57.25);  // absolute time never freezes
    FrameTimer(kTimerStart);
    clock.Advance(1.0);
    EXPECT_NEAR(FrameTimer(kTimerAppTime), 3.1, 1e-9);

    EXPECT_DOUBLE_EQ(FrameTimer(99), -1.0);
    EXPECT_DOUBLE_EQ(FrameTimer(-1), -1.0);
}

TEST(FrameTimer, RealCounterMovesForward) {
    SetFrameClockSource({});
    EXPECT_DOUBLE_EQ(FrameTimer(kTimerReinit), 0.0);
    const double first = FrameTimer(kTimerAbsolute);
    const double elapsed = FrameTimer(kTimerElapsed);
    EXPECT_GE(elapsed, 0.0);
    EXPECT_LT(elapsed, 60.0);  // measured from initialisation, not from the counter's epoch
    EXPECT_GE(FrameTimer(kTimerAbsolute), first);
}

}  // namespace
