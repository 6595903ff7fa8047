// An on-screen pedal: the gas pedal (normal: full at once; gradual: ramps up while held)
// or the brake, whose pressed state can be forced: the game holding the bus (the pause).
// Presses come from the UI event system; Press/Release are the same operations for tests.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace vehicle {

class PedalButton : public engine::Component, public engine::PointerHandler {
public:
    bool gradual = false;
    float rampRate = 0.8f;  // per second, for the gradual pedal

    void Press() { held_ = true; }
    void Release() { held_ = false; }
    void SetForcePressed(bool on) { forced_ = on; }
    bool pressed() const { return held_ || forced_; }
    bool forcePressed() const { return forced_; }
    // 0..1
    float value() const { return value_; }
    // Advances the ramp; run every frame by Update.
    void Tick(float dt);

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData&) override { Press(); }
    void OnPointerUp(engine::PointerEventData&) override { Release(); }

private:
    bool held_ = false;
    bool forced_ = false;
    float value_ = 0;
};

}  // namespace vehicle
