// The HUD's manual gear control from assets/ui/manual_gear.json: the lever and the position
// buttons bound to a ManualGear component.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

namespace content {

// Builds the control under `parent` (the driving-controls canvas), hidden; null when the
// layout cannot be read.
engine::GameObject* BuildManualGear(const std::string& path, engine::Transform* parent);

}  // namespace content
