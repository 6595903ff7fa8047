// The settings screen from assets/ui/settings.json: its widgets built under a window of the
// scene and a SettingManager bound to them. The manager sits on an object that is active from
// the scene's start, so the stored settings are applied when the scene starts, not when the
// window is first opened.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiHandlers.h"

namespace game {
class SettingManager;
}

namespace content {

struct SettingsScreenPlace {
    bool isMenu = false;
    bool isGamePlay = false;
    bool isRaceTrack = false;
};

// The manager's widget fields, by their nodes in settings.json.
void SettingsFields(engine::UiFields& f, game::SettingManager& manager);
// The "settings.*" handlers settings.json binds: the tabs, each option row (its index), the
// driving aids, the sliders and the key remapping. They do nothing once `manager` is gone.
engine::UiHandlers SettingsHandlers(engine::Ref<game::SettingManager> manager);

// Builds the widgets under `window` and the manager on `holder`; null when the layout cannot be read.
game::SettingManager* BuildSettingsScreen(const std::string& path, engine::Transform* window,
                                          engine::GameObject* holder, const SettingsScreenPlace& place);

}  // namespace content
