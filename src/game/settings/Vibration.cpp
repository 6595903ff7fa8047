/*
 * Gates gamepad rumble on the stored option, and compares wheel loads between physics steps so
 * that a sudden rise becomes one shake.
 */
#include "game/settings/Vibration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/PrefManager.h"
#include "vehicle/VehicleController.h"

namespace game {

bool Vibration::On() {
    return PrefManager::SettingVibration() == 1;
}

void Vibration::Pulse(float strength, float seconds) {
    if (!On()) return;
    engine::Input::Rumble(strength, strength, seconds);
}

void KerbRumble::FixedUpdate() {
    auto* v = GetComponent<vehicle::VehicleController>();
    if (!v) return;
    wait_ = std::max(0.f, wait_ - engine::Time::fixedDeltaTime());
    const int n = std::min(v->WheelCount(), 8);
    const float staticLoad = n > 0 ? v->tuning.mass * 9.81f / static_cast<float>(n) : 0.f;
    bool hit = false;
    for (int i = 0; i < n; ++i) {
        const float load = v->WheelSuspensionForce(i);
        // Wheels without a load from the step before are skipped, so the first step cannot count a
        // resting load as a hit. With 10,000 kg on 4 wheels the static load is 24,525 N, and a
        // rise above 14,715 N counts.
        if (i < known_ && load - loads_[i] > threshold * staticLoad) hit = true;
        loads_[i] = load;
    }
    known_ = n;
    // A rise during the cooldown or at low speed is dropped, not deferred: loads_ already holds
    // the new value.
    if (hit && wait_ <= 0 && std::abs(v->speedKmh()) > minSpeedKmh) {
        wait_ = cooldown;
        ++hits_;
        Vibration::Pulse(0.7f, 0.25f);
    }
}

}  // namespace game
