/*
 * Derives the light from the clock alone by folding the time into the phase's own cycle, so
 * nothing has to be stepped.
 */
#include "game/traffic/SignalCycle.h"

#include <algorithm>
#include <cmath>

namespace game {

SignalCycle::SignalCycle(Timings t) : t_(t) {
    // Timings come from route data: keep every interval positive so a cycle always turns.
    t_.green = std::max(t_.green, 1.f);
    t_.amber = std::max(t_.amber, 1.f);
    t_.allRed = std::max(t_.allRed, 0.f);
}

float SignalCycle::Local(double time, int phase) const {
    const double cycle = cycleLength();
    // Phase 1 runs half a cycle shifted. With the default 52 s cycle, time 30 is 30 s in for phase
    // 0 (red) and 56 - 52 = 4 s in for phase 1 (green).
    double local = std::fmod(time + t_.offset + (phase ? cycle / 2 : 0.0), cycle);
    // fmod keeps the sign of its first argument, which a negative offset can make negative.
    if (local < 0) local += cycle;
    return static_cast<float>(local);
}

SignalState SignalCycle::StateAt(double time, int phase) const {
    const float local = Local(time, phase);
    if (local < t_.green) return SignalState::Green;
    if (local < t_.green + t_.amber) return SignalState::Amber;
    return SignalState::Red;
}

float SignalCycle::SecondsToGreen(double time, int phase) const {
    const float local = Local(time, phase);
    return local < t_.green ? 0.f : cycleLength() - local;
}

}  // namespace game
