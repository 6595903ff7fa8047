#include "vehicle/PedalButton.h"

#include "engine/core/Time.h"

namespace vehicle {

void PedalButton::Tick(float dt) {
    if (!pressed())
        value_ = 0;
    else if (!gradual)
        value_ = 1;
    else
        value_ = engine::MoveTowards(value_, 1, rampRate * dt);
}

void PedalButton::Update() {
    Tick(engine::Time::deltaTime());
}

// A hidden pedal is not held (its release never arrives).
void PedalButton::OnDisable() {
    held_ = false;
    value_ = forced_ ? value_ : 0;
}

}  // namespace vehicle
