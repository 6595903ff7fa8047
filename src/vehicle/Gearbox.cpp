/*
 * Runs gear changes as a countdown: StartGearChange sets the target and the timer, and Update
 * engages the target when time is up. While a change runs, Update does nothing else, so automatic
 * shifts cannot interrupt it.
 */
#include "vehicle/Gearbox.h"

#include <algorithm>

namespace vehicle {

Gearbox::Gearbox(int forwardGears, float shiftDelay)
    : forwardGears_(std::max(1, forwardGears)), shiftDelay_(std::max(0.f, shiftDelay)) {}

int Gearbox::Clamp(int gear) const {
    return std::clamp(gear, -1, forwardGears_ - 1);
}

void Gearbox::StartGearChange(int gear) {
    gear = Clamp(gear);
    // The engaged gear is still accepted during a change: it calls the change off by retargeting,
    // with a fresh delay.
    if (gear == gear_ && !changing_) return;
    target_ = gear;
    changing_ = true;
    timer_ = shiftDelay_;
    if (timer_ <= 0) {
        gear_ = target_;
        changing_ = false;
    }
}

void Gearbox::ShiftUp() {
    // Steps from the target, so two quick calls in gear 1 aim for gear 3.
    StartGearChange(targetGear() + 1);
}
void Gearbox::ShiftDown() {
    StartGearChange(targetGear() - 1);
}

void Gearbox::ForceGear(int gear) {
    gear_ = target_ = Clamp(gear);
    changing_ = false;
    timer_ = 0;
}

void Gearbox::Update(float dt, float engineRpm, float shiftUpRpm, float shiftDownRpm, float forwardSpeedKmh,
                     float throttle) {
    if (changing_) {
        timer_ -= dt;
        if (timer_ <= 0) {
            gear_ = target_;
            changing_ = false;
        }
        return;
    }
    if (mode_ != GearboxMode::Automatic || neutral_ || gear_ < 0) return;
    // Shifting up needs some throttle, so a coasting bus does not climb through the gears.
    if (engineRpm > shiftUpRpm && gear_ < forwardGears_ - 1 && throttle > 0.05f)
        StartGearChange(gear_ + 1);
    else if (engineRpm < shiftDownRpm && gear_ > 0)
        StartGearChange(gear_ - 1);
    else if (forwardSpeedKmh < 3 && gear_ > 0)
        StartGearChange(0);
}

}  // namespace vehicle
