/*
 * Installs the game's templates and hooks, then registers scenes by name as callbacks, with the
 * start options carried inside the two staged ones.
 */
#include "content/Content.h"

#include "content/CustomizationBuilder.h"
#include "content/GamePlayScene.h"
#include "content/MenuScene.h"
#include "content/SplashScene.h"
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
    engine::SceneManager::Register(kSplashScene, [] { BuildSplashScene(); });
    // Captures options by value, because the reference parameter may be gone by the time the
    // callback runs.
    engine::SceneManager::RegisterStaged("Garage",
                                         [options] { return MenuSceneSteps({options.touchInput}); });
    engine::SceneManager::RegisterStaged(
        "GamePlay", [options] { return GamePlaySceneSteps({options.autopilot, options.touchInput}); });
}

// Compares with literal names, so renaming a staged scene in RegisterAll means changing it here
// too.
bool IsScene(const std::string& name) {
    return name == "Garage" || name == "GamePlay";
}

std::string FirstScene() {
    return kSplashScene;
}

}  // namespace content
