// What the game does when the driving package reports on its player vehicle.
#pragma once

namespace game {

// Plays "StartGame" when a player vehicle's engine starts. Safe to call more than once.
void InstallVehicleHooks();

}  // namespace game
