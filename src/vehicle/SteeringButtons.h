// Left and right steering buttons: held, the steering moves toward full lock at the button
// sensitivity; released, it returns to centre at the button gravity (both from the settings),
// easing off over the last stretch the way a bus's power steering settles the wheel instead
// of snapping it straight.
#pragma once

#include "engine/core/Component.h"

namespace vehicle {

class SteeringButtons : public engine::Component {
public:
    // Below this much lock the return slows in step with what is left of it.
    static constexpr float kEaseBand = 0.3f;
    // The slowest return, as a share of the gravity rate, so the wheel does come straight.
    static constexpr float kEaseFloor = 0.1f;

    void SetLeft(bool held) { left_ = held; }
    void SetRight(bool held) { right_ = held; }
    // -1..1
    float value() const { return value_; }
    void Tick(float dt);
    void Update() override;
    void OnDisable() override;

private:
    bool left_ = false, right_ = false;
    float value_ = 0;
};

}  // namespace vehicle
