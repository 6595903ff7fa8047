// The menu's start-up objects: the remote configuration reader (ConfigSetting) with the
// update pop-up from assets/ui/update_popup.json, and the advertising start-up (AdsIntialize).
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UiHandlers.h"

namespace engine {
class GameObject;
}

namespace game {
class ConfigSetting;
}

namespace content {

// The "update.*" handlers update_popup.json binds: update (the store page) and close.
engine::UiHandlers UpdatePopUpHandlers(engine::Ref<game::ConfigSetting> reader,
                                       engine::Ref<engine::GameObject> popUp);

// Builds the pop-up under the menu's canvas (drawn over the menu) and the two components.
void BuildMenuStartup(engine::GameObject* menuCanvas);

}  // namespace content
