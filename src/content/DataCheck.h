// The data files the game cannot run without, checked before the first scene: the routes,
// the bus catalogue and every screen. A damaged one is told in one line and the run stops
// (exit 1) before anything is shown or stored. Files with a sound fallback are not checked
// here: app.json (the built-in addresses and names), audio.json (a silent game), showroom.json
// (the built-in room), and a screen's bad value (its default, with an error line).
#pragma once

#include <optional>
#include <string>

namespace content {

// The first damage found, "FILE: what", or nothing. Builds each screen in a runtime of its own,
// so it runs before the game's runtime exists.
std::optional<std::string> FirstDataFault();

// A scene that found an essential file damaged while building (the gameplay HUD without a
// widget it binds) tells it here; the program then stops with exit 1 instead of running the
// half-built scene.
// `logged`: the line is in the log already.
void ReportSceneFault(const std::string& line, bool logged = false);
const std::optional<std::string>& SceneFault();

}  // namespace content
