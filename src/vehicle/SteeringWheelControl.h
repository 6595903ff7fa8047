// The on-screen steering wheel: dragged round by a finger up to `maxAngle` either way, it
// springs back to centre when let go at `returnSpeed` (the settings' steering sensitivity;
// 1 is 180 degrees of wheel per second).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace vehicle {

class SteeringWheelControl : public engine::Component, public engine::PointerHandler {
public:
    float maxAngle = 270;  // degrees of wheel rotation to full lock
    float returnSpeed = 2;
    float degreesPerPixel = 0.6f;

    void Grab() { held_ = true; }
    void Let() { held_ = false; }
    void TurnBy(float degrees);
    float angle() const { return angle_; }
    bool held() const { return held_; }
    // -1..1
    float value() const { return maxAngle > 0 ? angle_ / maxAngle : 0; }
    void Tick(float dt);

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData&) override { Grab(); }
    void OnPointerUp(engine::PointerEventData&) override { Let(); }
    void OnDrag(engine::PointerEventData& e) override { TurnBy(e.delta.x * degreesPerPixel); }
    bool DragsAtOnce() const override { return true; }

private:
    bool held_ = false;
    float angle_ = 0;
};

}  // namespace vehicle
