// What the customization adds to the driving package's wheel operations: after a change of
// wheels the bus's VehicleCustomization learns the new wheel models and each caliper moves
// onto its wheel; when a player bus registers, the stored wheel model and size are fitted.
#pragma once

namespace game {

// Safe to call more than once.
void InstallCustomizationHooks();

}  // namespace game
