// The menu scene "Garage": the showroom and the menu's screens from assets/ui/menu.json, bound
// to MenuManager and Levels. Its load is split into preparation steps (files read, templates
// registered, sounds made), so a background load from the splash spreads the work over several
// frames and reports real progress.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/ui/UiHandlers.h"

namespace game {
class Levels;
class MenuManager;
class VehicleGarage;
}  // namespace game

namespace content {

struct MenuOptions {
    bool touchInput = false;  // the showroom camera reads touches instead of the mouse
};

engine::StagedScene MenuSceneSteps(const MenuOptions& options);

// What the menu's controls may call ("menu.GameMode(0)", "levels.SelectMap(3)", "garage.Next",
// ...), acting on `menu`, `levels` and `garage` while they exist (null: the handler does nothing).
engine::UiHandlers MenuHandlers(game::MenuManager* menu, game::Levels* levels,
                                game::VehicleGarage* garage = nullptr);

}  // namespace content
