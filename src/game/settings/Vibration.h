// Touch vibration as the player sets it: a short shake of the gamepad on the moments a driver
// feels (a kerb hit, arriving at a stand), only while the stored vibration option is on.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Vibration {
public:
    // Whether the stored option asks for vibration (option 1).
    static bool On();
    // Shakes the gamepad at `strength` (0..1) for `seconds` when vibration is on.
    static void Pulse(float strength, float seconds);
};

// On the bus: a sudden compression of a wheel's spring while moving is a kerb or a bump hit,
// felt as a short shake.
class KerbRumble : public engine::Component {
public:
    float threshold = 0.6f;  // rise of a wheel's load in one step, as a share of its static load
    float minSpeedKmh = 3.f;
    float cooldown = 0.6f;  // seconds between two shakes

    void FixedUpdate() override;
    // Hits felt since the bus was made, whether or not vibration is on (passenger comfort
    // counts them too).
    int hits() const { return hits_; }

private:
    int hits_ = 0;
    float loads_[8] = {};
    int known_ = 0;
    float wait_ = 0;
};

}  // namespace game
