// A junction's fixed-cycle traffic lights: two phases that take turns, each green, then
// amber, then a short all-red before the other phase's green. Pure timing, no scene.
#pragma once

namespace game {

enum class SignalState { Green, Amber, Red };

class SignalCycle {
public:
    struct Timings {
        float green = 20.f;  // s
        float amber = 4.f;   // s
        float allRed = 2.f;  // s, both phases red between greens
        float offset = 0.f;  // s, where in its cycle the junction is at time 0
    };
    SignalCycle() : SignalCycle(Timings{}) {}
    explicit SignalCycle(Timings t);

    float cycleLength() const { return 2.f * (t_.green + t_.amber + t_.allRed); }
    // The light shown to `phase` (0 or 1) at a time in seconds.
    SignalState StateAt(double time, int phase) const;
    // Seconds until `phase` next shows green (0 while green).
    float SecondsToGreen(double time, int phase) const;

private:
    float Local(double time, int phase) const;  // seconds into this phase's own cycle
    Timings t_;
};

}  // namespace game
