// A junction's fixed cycle: both phases never green together, an all-red between them, and
// out-of-range timings from route data still give a cycle that turns.
#include <gtest/gtest.h>

#include "game/traffic/SignalCycle.h"

namespace {
using game::SignalCycle;
using game::SignalState;

TEST(SignalCycle, PhasesTakeTurnsWithAmberAndAllRed) {
    // Green, amber, all-red and offset. Each phase takes 10 + 3 + 2 = 15 s, and there are two of
    // them.
    const SignalCycle cycle({10.f, 3.f, 2.f, 0.f});  // a 30 s cycle
    struct Case {
        double time;
        SignalState phase0, phase1;
    };
    // A change belongs to the new state, so 10.0 is already amber. Times outside one cycle wrap:
    // -1 reads as 29 s, in the last all-red, and 3616 is 120 whole cycles plus 16 s, in phase 1's
    // green.
    const Case cases[] = {
        {0.0, SignalState::Green, SignalState::Red},         {9.9, SignalState::Green, SignalState::Red},
        {10.0, SignalState::Amber, SignalState::Red},        {12.9, SignalState::Amber, SignalState::Red},
        {13.5, SignalState::Red, SignalState::Red},          {15.0, SignalState::Red, SignalState::Green},
        {25.5, SignalState::Red, SignalState::Amber},        {28.5, SignalState::Red, SignalState::Red},
        {30.0, SignalState::Green, SignalState::Red},        {-1.0, SignalState::Red, SignalState::Red},
        {3600.0 + 16, SignalState::Red, SignalState::Green},
    };
    EXPECT_FLOAT_EQ(cycle.cycleLength(), 30.f);
    for (const Case& c : cases) {
        EXPECT_EQ(cycle.StateAt(c.time, 0), c.phase0) << "t=" << c.time;
        EXPECT_EQ(cycle.StateAt(c.time, 1), c.phase1) << "t=" << c.time;
    }
    // Covers three full cycles. Amber counts as not red here, so one phase's amber may not overlap
    // the other's green either.
    for (double t = 0; t < 90; t += 0.25)
        EXPECT_FALSE(cycle.StateAt(t, 0) != SignalState::Red && cycle.StateAt(t, 1) != SignalState::Red) << t;
}

TEST(SignalCycle, CountsDownToGreenAndKeepsOffsetAndSaneTimings) {
    // The offset of 5 s is added to the time asked for. At 6 s the cycle stands at 11, so phase 0
    // waits 30 - 11 = 19 s; at 0 it stands at 5, and phase 1, green from 15, waits 10 s.
    const SignalCycle cycle({10.f, 3.f, 2.f, 5.f});
    EXPECT_FLOAT_EQ(cycle.SecondsToGreen(0, 0), 0.f);   // 5 s into green
    EXPECT_FLOAT_EQ(cycle.SecondsToGreen(6, 0), 19.f);  // 11 s in: amber
    EXPECT_FLOAT_EQ(cycle.SecondsToGreen(0, 1), 10.f);
    // Negative and zero timings must still give a cycle of positive length that opens with phase 0
    // on green.
    const SignalCycle broken({-5.f, 0.f, -1.f, 0.f});
    EXPECT_GT(broken.cycleLength(), 0.f);
    EXPECT_EQ(broken.StateAt(0.5, 0), SignalState::Green);
    EXPECT_EQ(broken.StateAt(0.5, 1), SignalState::Red);
}
}  // namespace
