// Puts the player's stored graphics choices into the engine's quality settings: called once
// at start, before the first scene draws (and again by whatever changes them).
#pragma once

namespace game {

struct GraphicsSettings {
    // The stored quality level ("SettingGraphicQuality"); a value outside 0..3 falls back to
    // the nearest level.
    static void ApplyStored();
};

}  // namespace game
