// The outside of a bus, made by code from its shape: one shell mesh with a rounded roof and
// corners, the nose raked for the windscreen, wheel arches round the axles, door openings and
// window openings with pillars, lined inside so the saloon reads through the glass; the glass
// (side windows, and the windscreen in a slot of its own); bumpers, a grille or a coach's
// front, mirrors and roof pods; the lamps (separate small renderers, so their faces can be
// switched); and the destination display. The shell is one renderer with a sub-mesh per
// material, so a bus costs a handful of draws whatever its length.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/BusShape.h"
#include "content/SceneKit.h"

namespace content {

// The shell's material slots.
enum BodySlot : int { kPaint = 0, kStripe, kTrim, kLining, kFloor, kChrome, kBodySlots };

struct BusBodyParts {
    GameObject* shell = nullptr;  // "Body"
    GameObject* glass = nullptr;  // "Windows": slot 0 the side and rear glass, slot 1 the windscreen
    std::vector<GameObject*> headLamps, tailLamps, leftIndicators, rightIndicators, cabinLights;
    GameObject* destination = nullptr;  // "DestinationDisplay"
};

// Builds the outside of `entry`'s bus under `t`; the display shows `destination` (upper-cased).
BusBodyParts BuildBusBody(Transform* t, const BusEntry& entry, const BusShape& shape,
                          const std::string& destination);

// The lamp materials, dark and lit, shared by every bus.
struct LampLooks {
    std::shared_ptr<engine::Material> headDark, headLit, tailDark, tailLit, brakeLit, indicatorDark,
        indicatorLit, cabinDark, cabinLit;
};
const LampLooks& BusLampLooks();

}  // namespace content
