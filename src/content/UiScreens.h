// Every layout file of assets/ui with the handler table its screen binds, built with no
// targets (each handler then does nothing). The layout-wide test builds each file against its
// table, so a file whose controls name a handler nobody registers fails before the game runs.
// A new screen adds its file here.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/ui/UiHandlers.h"

namespace content {

// File name (in assets/ui) to its screen's handler table.
const std::map<std::string, std::function<engine::UiHandlers()>>& LayoutHandlerTables();

}  // namespace content
