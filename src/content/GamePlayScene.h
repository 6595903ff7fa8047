// The gameplay scene "GamePlay": the nine routes, the driving camera, the sun and weather for
// the stored time of day, the HUD from assets/ui/hud.json and the route controller.
#pragma once

namespace content {

struct GamePlayOptions {
    bool autopilot = false;  // a driver bot drives the stored route
    bool touchInput = false;  // the player drives with touches (phones, --input touch)
};

void BuildGamePlayScene(const GamePlayOptions& options);

}  // namespace content
