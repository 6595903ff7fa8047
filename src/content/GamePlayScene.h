// The gameplay scene "GamePlay": the nine routes, the driving camera, the sun and weather for
// the stored time of day, the HUD from assets/ui/hud.json and the route controller.
#pragma once

#include "engine/core/SceneManager.h"

namespace content {

struct GamePlayOptions {
    bool autopilot = false;  // a driver bot drives the stored route
    bool touchInput = false;  // the player drives with touches (phones, --input touch)
};

// The scene in steps: the catalogues and the menu's choices read first, then the HUD and the
// route made a frame each ahead of the switch, the rest at the switch.
// (An immediate load runs them all at once, in the same order.)
engine::StagedScene GamePlaySceneSteps(const GamePlayOptions& options);

}  // namespace content
