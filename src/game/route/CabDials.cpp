#include "game/route/CabDials.h"

#include <algorithm>
#include <cmath>

namespace game {

float Speedometer::NeedleDegrees(float speed) const {
    if (!(top > 0) || !std::isfinite(speed)) return 0;
    return std::clamp(std::abs(speed) / top, 0.f, 1.f) * kSweep;
}

std::string CabGearLabel(const vehicle::Gearbox& box) {
    if (box.neutral()) return "N";
    const int gear = box.currentGear();
    if (gear < 0) return "R";
    if (box.mode() == vehicle::GearboxMode::Automatic) return "D";
    return std::to_string(gear + 1);
}

float SteeringWheelTurn::Update(float steer, float dt) {
    if (!std::isfinite(steer)) steer = 0;
    const float wanted = std::clamp(steer, -1.f, 1.f) * kLockDegrees;
    const float step = kRate * std::max(0.f, dt);
    degrees_ += std::clamp(wanted - degrees_, -step, step);
    return degrees_;
}

float WiperSweep::Update(bool on, float dt) {
    if (!on && phase_ == 0.f) return 0;
    phase_ += 2.f * std::max(0.f, dt) / kPeriod;
    // Off: the stroke under way ends at the park and stays there.
    if (phase_ >= 2.f) phase_ = on ? std::fmod(phase_, 2.f) : 0.f;
    return travel();
}

float WiperSweep::travel() const {
    const float x = phase_ <= 1.f ? phase_ : 2.f - phase_;
    // Slow at each end of the stroke, quickest across the middle of the glass.
    return x * x * (3.f - 2.f * x);
}

}  // namespace game
