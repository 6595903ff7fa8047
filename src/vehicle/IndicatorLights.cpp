/*
 * Blinks the indicators from one phase clock; Update works out both lamps and Show reports them
 * only when one has changed.
 */
#include "vehicle/IndicatorLights.h"

#include <cmath>

namespace vehicle {

void IndicatorLights::SetState(IndicatorState s) {
    if (s == state_) return;
    state_ = s;
    // Restarting the phase and updating at once lights the new side immediately, without waiting
    // for the next frame.
    phase_ = 0;
    Update(0);
}

void IndicatorLights::Toggle(IndicatorState s) {
    SetState(state_ == s ? IndicatorState::Off : s);
}

void IndicatorLights::Update(float dt) {
    phase_ += dt;
    // The fallback keeps fmod from a zero divisor. By default a lamp is lit for phases 0 to 0.4
    // and dark up to 0.8.
    const float period = halfPeriod > 0 ? halfPeriod * 2 : 0.8f;
    phase_ = std::fmod(phase_, period);
    const bool on = phase_ < period / 2;
    const bool left = on && (state_ == IndicatorState::Left || state_ == IndicatorState::All);
    const bool right = on && (state_ == IndicatorState::Right || state_ == IndicatorState::All);
    Show(left, right);
}

void IndicatorLights::Show(bool left, bool right) {
    if (left == leftLit_ && right == rightLit_) return;
    leftLit_ = left;
    rightLit_ = right;
    if (onLampsChanged) onLampsChanged(left, right);
}

}  // namespace vehicle
