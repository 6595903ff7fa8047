// The gameplay HUD: its three canvases (HUD, driving controls, overlays) built from
// assets/ui/hud.json, bound to the route controller's record and handlers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {
class GameManager;
class UIManager;
}  // namespace game
namespace vehicle {
class DrivingCamera;
}

namespace content {

struct Hud {
    std::vector<engine::GameObject*> canvases;
    engine::GameObject* hudRoot = nullptr;
    engine::GameObject* controlsRoot = nullptr;
    engine::GameObject* overlayRoot = nullptr;

    // A named object of any canvas, active or not; null (and an error line) when the layout lacks it.
    engine::GameObject* Find(const std::string& name) const;
    template <typename T>
    T* Get(const std::string& name) const {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

Hud LoadHud(const std::string& path);
// Fills the controller's HUD record and ties the HUD's controls to its operations; with
// player controls, also the pedals, steering and gears.
void BindHud(const Hud& hud, game::GameManager& gm, game::UIManager& ui, engine::GameObject* cameraObject,
             vehicle::DrivingCamera* driving, bool playerControls);

}  // namespace content
