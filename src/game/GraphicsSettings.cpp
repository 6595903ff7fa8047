/*
 * Passes the stored quality number to the engine after clamping it to the range of levels.
 */
#include "game/GraphicsSettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/QualitySettings.h"
#include "game/PrefManager.h"

namespace game {

void GraphicsSettings::ApplyStored() {
    const int stored = PrefManager::SettingGraphicQuality();
    const int level = std::clamp(stored, 0, engine::QualitySettings::kLevelCount - 1);
    // The bad number stays in the store, so the next call meets it again.
    if (level != stored)
        engine::Log::Error("the stored graphics quality " + std::to_string(stored) +
                           " is not a level; using " + std::to_string(level));
    engine::QualitySettings::SetQualityLevel(level);
}

}  // namespace game
