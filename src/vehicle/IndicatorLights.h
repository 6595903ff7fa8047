// Turn indicators: left, right or both (hazard), blinking at a fixed rate. The lamps hook
// hears every change of the lit lamps, so a HUD can switch its indicator lamps in step.
#pragma once

#include <functional>

namespace vehicle {

enum class IndicatorState { Off, Left, Right, All };

class IndicatorLights {
public:
    IndicatorState state() const { return state_; }
    void SetState(IndicatorState s);
    // Left or Right again switches it off, as a stalk does.
    void Toggle(IndicatorState s);
    bool leftLit() const { return leftLit_; }
    bool rightLit() const { return rightLit_; }
    // Seconds lit and seconds dark per blink.
    float halfPeriod = 0.4f;
    void Update(float dt);

    std::function<void(bool left, bool right)> onLampsChanged;

private:
    void Show(bool left, bool right);
    IndicatorState state_ = IndicatorState::Off;
    float phase_ = 0;
    bool leftLit_ = false;
    bool rightLit_ = false;
};

}  // namespace vehicle
