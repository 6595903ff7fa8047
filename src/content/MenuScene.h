// The menu scene "Garage": for now the quick-start screen from assets/ui/menu.json.
#pragma once

#include "engine/ui/UiHandlers.h"

namespace game {
class QuickStartMenu;
}

namespace content {

void BuildMenuScene();
// The handlers assets/ui/menu.json binds ("menu.StepRoute(-1)", "menu.Drive", ...), acting on
// `menu` while it exists.
engine::UiHandlers MenuHandlers(game::QuickStartMenu* menu);

}  // namespace content
