// The menu scene "Garage": for now the quick-start screen from assets/ui/menu.json.
#pragma once

namespace content {

void BuildMenuScene();

}  // namespace content
