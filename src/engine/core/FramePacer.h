// Keeps a frame loop to a rate. Without vertical sync nothing else holds a loop back, and it
// would draw as fast as the machine allows (and drain a phone's battery for frames nobody
// needs): the loop then keeps to the engine's standard rate, as a phone's engine does. With
// vertical sync the display paces the loop itself.
// Pure arithmetic on the times it is given, so it can be tested with a made-up clock.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames per second of a loop without vertical sync.
    static constexpr double kStandardRate = 30.0;
    // The rate to keep for a vertical-sync count (QualitySettings): 0 when the display paces.
    static double RateFor(int vSyncCount) { return vSyncCount > 0 ? 0.0 : kStandardRate; }

    // Frames per second to keep; 0 or less keeps none. A new rate starts a new beat.
    void SetRate(double framesPerSecond);
    double rate() const { return rate_; }

    // Called once a frame, when the previous frame's work is done, at `now`: how long to wait
    // before the next frame starts. Frames start on a steady beat of 1/rate from the first
    // call; a frame that ran past its beat starts the next one at once and moves the beat on,
    // so the frames after it are not rushed to catch up. A late wake-up does not add up.
    Clock::duration WaitBeforeNextFrame(Clock::time_point now);

private:
    double rate_ = 0;
    Clock::duration interval_{};
    std::optional<Clock::time_point> lastStart_;  // when the last frame was due to start
};

}  // namespace engine
