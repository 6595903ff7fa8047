// The menu's start-up objects: the remote configuration reader (ConfigSetting) with the
// update pop-up from assets/ui/update_popup.json, and the advertising start-up (AdsIntialize).
#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Builds the pop-up under the menu's canvas (drawn over the menu) and the two components.
void BuildMenuStartup(engine::GameObject* menuCanvas);

}  // namespace content
