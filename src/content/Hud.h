// The gameplay HUD: its four canvases (HUD, driving controls, overlays, guide and comfort) built from
// assets/ui/hud.json, bound to the route controller's record and handlers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UiHandlers.h"
#include "engine/ui/UiScreen.h"

namespace game {
class FirstDriveGuide;
class GameManager;
class UIManager;
}  // namespace game
namespace vehicle {
class DrivingCamera;
class DrivingControls;
class SteeringButtons;
}  // namespace vehicle
namespace engine {
class Image;
}

namespace content {

struct Hud {
    // The loaded layout; a widget the game needs and the layout lacks fails it.
    mutable engine::UiScreen screen;
    std::vector<engine::GameObject*> canvases;
    engine::GameObject* hudRoot = nullptr;
    engine::GameObject* controlsRoot = nullptr;
    engine::GameObject* overlayRoot = nullptr;
};

Hud LoadHud(const std::string& path);

// What the HUD's handlers act on besides the route controller, filled in as the scene builds.
struct HudTargets {
    engine::Ref<engine::Image> mirrorImage, cruiseImage;
    engine::Ref<vehicle::SteeringButtons> steering;
    engine::Ref<vehicle::DrivingCamera> driving;
    engine::Ref<vehicle::DrivingControls> controls;  // the tilt's recentre control
    engine::Ref<game::FirstDriveGuide> guide;
    bool playerControls = false;
};
// The handlers hud.json binds: "hud.*" act on the route controller and its HUD record,
// "controls.*" on the player's steering buttons and gears (only with player controls). Every
// target may be absent (the handlers then do nothing).
engine::UiHandlers HudHandlers(game::GameManager* gm, game::UIManager* ui,
                               std::shared_ptr<HudTargets> targets);
// What the guide and comfort canvas starts with: whether the first-drive guide is still to be
// shown, and the input and steering option its first words are for.
struct GuideStart {
    bool show = false;
    bool touch = false;
    int steeringOption = 1;
};
// Fills the controller's HUD record and ties the HUD's controls to its operations; with
// player controls, also the pedals, steering and gears, whose controls it returns (null
// without player controls).
vehicle::DrivingControls* BindHud(const Hud& hud, game::GameManager& gm, game::UIManager& ui,
                                  engine::GameObject* cameraObject, vehicle::DrivingCamera* driving,
                                  bool playerControls, const GuideStart& guide = {});

}  // namespace content
