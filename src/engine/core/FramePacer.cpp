/*
 * Turns a frame rate into evenly spaced start times and returns the wait until the next one.
 */
#include "engine/core/FramePacer.h"

#include <cmath>

namespace engine {

void FramePacer::SetRate(double framesPerSecond) {
    const double rate = std::isfinite(framesPerSecond) && framesPerSecond > 0 ? framesPerSecond : 0.0;
    if (rate == rate_) return;
    rate_ = rate;
    interval_ = rate > 0
                    ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate))
                    : Clock::duration::zero();
    // Forgets the old beat, so the next call starts at once.
    lastStart_.reset();
}

FramePacer::Clock::duration FramePacer::WaitBeforeNextFrame(Clock::time_point now) {
    if (rate_ <= 0) return Clock::duration::zero();
    // With a 20 ms interval and a last start at 100, now = 105 waits 15.
    Clock::time_point start = lastStart_ ? *lastStart_ + interval_ : now;
    if (start < now) start = now;  // late: no wait, and the beat goes on from here
    lastStart_ = start;
    return start - now;
}

}  // namespace engine
