// Frame pacing with a made-up clock: a loop without vertical sync keeps to 30 frames a second
// however quick its frames are, a slow frame is not made up for by rushed ones, and with
// vertical sync the pacer holds nothing back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FramePacer.h"

using engine::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::duration;
using std::chrono::milliseconds;

namespace {
// Runs `frames` frames of the given work times through the pacer, sleeping as told (plus a
// late wake-up of `oversleep`), and returns when each frame started.
std::vector<Clock::time_point> RunFrames(FramePacer& pacer, const std::vector<Clock::duration>& work,
                                         Clock::duration oversleep = Clock::duration::zero()) {
    std::vector<Clock::time_point> starts;
    Clock::time_point now{};  // the clock the loop would read
    for (const Clock::duration w : work) {
        const Clock::duration wait = pacer.WaitBeforeNextFrame(now);
        EXPECT_GE(wait, Clock::duration::zero());
        if (wait > Clock::duration::zero()) now += wait + oversleep;
        starts.push_back(now);
        now += w;
    }
    return starts;
}

double FramesPerSecond(const std::vector<Clock::time_point>& starts) {
    const double seconds = duration<double>(starts.back() - starts.front()).count();
    return static_cast<double>(starts.size() - 1) / seconds;
}
}  // namespace

TEST(FramePacer, WithoutVerticalSyncTheLoopKeepsToThirtyFramesASecond) {
    EXPECT_EQ(FramePacer::RateFor(0), 30.0);
    EXPECT_EQ(FramePacer::RateFor(1), 0.0);
    // Frames of 1 ms (a quick menu), 5 ms and 30 ms: each loop keeps 30 a second, and with a
    // wake-up 1 ms late every time as well (the beat is kept, not the sleep).
    for (const auto work : {milliseconds(1), milliseconds(5), milliseconds(30)}) {
        for (const auto oversleep : {milliseconds(0), milliseconds(1)}) {
            SCOPED_TRACE(std::to_string(work.count()) + " ms frames, " + std::to_string(oversleep.count()) +
                         " ms late wake-ups");
            FramePacer pacer;
            pacer.SetRate(FramePacer::RateFor(0));
            const auto starts = RunFrames(pacer, std::vector<Clock::duration>(301, work), oversleep);
            EXPECT_NEAR(FramesPerSecond(starts), 30.0, 0.2);
            for (size_t i = 1; i < starts.size(); ++i)
                ASSERT_GE(starts[i] - starts[i - 1], duration<double>(1.0 / 30) - milliseconds(1)) << i;
        }
    }
}

TEST(FramePacer, ASlowFrameIsNotMadeUpForByRushedOnes) {
    FramePacer pacer;
    pacer.SetRate(30);
    std::vector<Clock::duration> work(20, milliseconds(2));
    work[5] = milliseconds(100);  // three beats long
    const auto starts = RunFrames(pacer, work);
    // The frame after the slow one starts at once; every later one a whole beat after the last.
    EXPECT_EQ(starts[6] - starts[5], milliseconds(100));
    for (size_t i = 7; i < starts.size(); ++i)
        EXPECT_NEAR(duration<double>(starts[i] - starts[i - 1]).count(), 1.0 / 30, 1e-6) << i;
}

TEST(FramePacer, WithVerticalSyncOrNoRateNothingWaits) {
    for (const double rate : {FramePacer::RateFor(1), 0.0, -5.0, std::nan("")}) {
        FramePacer pacer;
        pacer.SetRate(rate);
        EXPECT_EQ(pacer.rate(), 0.0);
        Clock::time_point now{};
        for (int i = 0; i < 10; ++i, now += milliseconds(1))
            EXPECT_EQ(pacer.WaitBeforeNextFrame(now), Clock::duration::zero());
    }
    // Switching vertical sync on mid-run lets the next frame go at once; off again, 30 a second.
    FramePacer pacer;
    pacer.SetRate(30);
    Clock::time_point now{};
    pacer.WaitBeforeNextFrame(now);
    now += milliseconds(1);
    EXPECT_GT(pacer.WaitBeforeNextFrame(now), milliseconds(30));
    pacer.SetRate(FramePacer::RateFor(1));
    EXPECT_EQ(pacer.WaitBeforeNextFrame(now), Clock::duration::zero());
    pacer.SetRate(FramePacer::RateFor(0));
    EXPECT_EQ(pacer.WaitBeforeNextFrame(now), Clock::duration::zero());  // a new beat starts now
    now += milliseconds(3);
    EXPECT_NEAR(duration<double>(pacer.WaitBeforeNextFrame(now)).count(), 1.0 / 30 - 0.003, 1e-6);
}
