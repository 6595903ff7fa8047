// Registers every scene and template of the game with the runtime.
#pragma once

#include <string>

namespace content {

struct ContentOptions {
    bool autopilot = false;   // the gameplay scene gets a driver bot
    bool touchInput = false;  // the showroom camera reads touches (phones, --input touch)
};

void RegisterAll(const ContentOptions& options = {});
// Whether RegisterAll registers a scene of that name (asked before any runtime exists).
bool IsScene(const std::string& name);
// The scene a plain start opens.
std::string FirstScene();

}  // namespace content
