/*
 * Plays a sound when the driving package reports an engine start, through a single hook.
 */
#include "game/route/VehicleHooks.h"

#include "game/audio/AudioManager.h"
#include "vehicle/PlayerVehicles.h"

namespace game {

void InstallVehicleHooks() {
    static int engineHook = -1;
    // Removing the earlier hook first keeps a repeated call from playing the sound twice.
    if (engineHook >= 0) vehicle::PlayerVehicles::RemoveHook(engineHook);
    engineHook = vehicle::PlayerVehicles::OnEngineStarted([](vehicle::VehicleController&) {
        if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("StartGame");
    });
}

}  // namespace game
