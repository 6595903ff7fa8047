// The menu scene "Garage": the showroom and the menu's screens. Its load is split into
// preparation steps (files read, templates registered, sounds made) so a background load from
// the splash spreads the work over several frames and reports real progress.
#pragma once

#include "engine/core/SceneManager.h"

namespace content {

struct MenuOptions {
    bool touchInput = false;  // the showroom camera reads touches instead of the mouse
};

engine::StagedScene MenuSceneSteps(const MenuOptions& options);

}  // namespace content
