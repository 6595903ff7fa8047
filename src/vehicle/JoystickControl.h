// The on-screen joystick: a knob dragged within `radius` pixels of where the finger went
// down. Sideways steers; up is gas, down is brake.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace vehicle {

class JoystickControl : public engine::Component, public engine::PointerHandler {
public:
    float radius = 80;
    float deadZone = 0.1f;

    void Grab() { held_ = true; }
    void Let();
    // Knob offset in screen pixels (y down).
    void MoveKnob(const engine::Vector2& offset);
    // x right, y up, each -1..1, with the dead zone taken out.
    engine::Vector2 value() const;

    void OnDisable() override { Let(); }
    void OnPointerDown(engine::PointerEventData&) override { Grab(); }
    void OnPointerUp(engine::PointerEventData&) override { Let(); }
    void OnDrag(engine::PointerEventData& e) override { MoveKnob(e.position - e.pressPosition); }
    bool DragsAtOnce() const override { return true; }

private:
    bool held_ = false;
    engine::Vector2 knob_{0, 0};
};

}  // namespace vehicle
