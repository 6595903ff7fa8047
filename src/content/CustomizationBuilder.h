// The customizable parts of the buses: the wheel models the garage can fit ("Wheel0".., each
// with a spoked rim, a brake caliper behind it and eight tyre sizes), and on each bus its
// VehicleCustomization with the body paint slots, the window tint, the spoiler variants and
// the tyre-smoke materials.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

struct BusEntry;

// Registers the wheel templates and lists them as the driving package's changeable wheels.
void RegisterWheelTemplates();
// Adds the bus's VehicleCustomization (before its vehicle controller, so the customization
// starts first and is Instance when the bus registers) with its spoilers and smoke.
void AddCustomization(engine::GameObject* bus, const BusEntry& entry, bool showroom);

// The wheel model a bus wears until the player changes it (coaches their own, else the first).
int DefaultWheelIndex(const BusEntry& entry);

// How many wheel models and tyre sizes there are.
constexpr int kWheelModels = 4, kTyreSizes = 8;

}  // namespace content
