// Left and right steering buttons: held, the steering moves toward full lock at the button
// sensitivity; released, it returns to centre at the button gravity (both from the settings).
#pragma once

#include "engine/core/Component.h"

namespace vehicle {

class SteeringButtons : public engine::Component {
public:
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
