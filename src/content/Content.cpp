#include "content/Content.h"

#include "content/CustomizationBuilder.h"
#include "content/GamePlayScene.h"
#include "content/MenuScene.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "game/garage/CustomizationHooks.h"
#include "game/route/VehicleHooks.h"
#include "services/colorpicker/ColorPicker.h"

namespace content {

void RegisterAll(const ContentOptions& options) {
    game::RegisterAudioManagerTemplate();
    game::InstallVehicleHooks();
    game::InstallCustomizationHooks();
    RegisterWheelTemplates();
    services::ColorPicker::RegisterKind();
    engine::SceneManager::Register("Garage", [] { BuildMenuScene(); });
    engine::SceneManager::Register("GamePlay", [options] { BuildGamePlayScene({options.autopilot}); });
}

bool IsScene(const std::string& name) {
    return name == "Garage" || name == "GamePlay";
}

// Until the splash exists the game opens on the menu.
std::string FirstScene() {
    return "Garage";
}

}  // namespace content
