// Registers every scene and template of the game with the runtime.
#pragma once

#include <string>

namespace content {

void RegisterAll();
// The scene a plain start opens.
std::string FirstScene();

}  // namespace content
