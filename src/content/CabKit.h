// The cab as the driver sees it, built round the catalogue's driver's eye and the bus's size:
// the dashboard with its speedometer and gear window, the steering wheel with the driver's
// hands on it, the windscreen's pillars and the cab's side walls, the wipers on the glass and
// the right mirror's screen on the dashboard. The meshes are made once and shared by every bus;
// only the places differ.
#pragma once

#include "content/BusBuilder.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// How far the cab view looks down, degrees: enough to see the dashboard and the wheel's rim.
constexpr float kCabPitch = 12.f;

// Builds the cab under `bus` (a route bus with its controller, wipers and right-mirror camera
// already made) and sets its cab view's pitch; `hands` (may be null) go onto the wheel's rim.
engine::GameObject* BuildCabInterior(engine::Transform* bus, const BusEntry& entry, engine::GameObject* hands);

}  // namespace content
