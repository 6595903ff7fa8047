// The HUD's manual gear control from assets/ui/manual_gear.json: the lever and the position
// buttons bound to a ManualGear component.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiHandlers.h"

namespace engine {
class Slider;
}
namespace game {
class ManualGear;
}

namespace content {

// The "gear.*" handlers manual_gear.json binds: the lever's value and its release (back to
// the centre), and the three position buttons. Absent targets make them do nothing.
engine::UiHandlers ManualGearHandlers(engine::Ref<game::ManualGear> gear, engine::Ref<engine::Slider> lever);
// Builds the control under `parent` (the driving-controls canvas), hidden; null when the
// layout cannot be read.
engine::GameObject* BuildManualGear(const std::string& path, engine::Transform* parent);

}  // namespace content
