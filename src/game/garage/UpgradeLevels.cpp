/*
 * Turns stored levels into multipliers through EffectOf and scales the catalogue figures by them,
 * with nothing written back.
 */
#include "game/garage/UpgradeLevels.h"

#include <algorithm>
#include <cmath>

#include "game/PrefManager.h"

namespace game {

vehicle::UpgradeLevels StoredUpgradeLevels(int vid) {
    return {PrefManager::GetEnginUpgradeValue(vid), PrefManager::GetTyreUpgradeValue(vid),
            PrefManager::GetSuspensionUpgradeValue(vid)};
}

CarStats UpgradedStats(const CarManagers& car, const vehicle::UpgradeLevels& levels) {
    const vehicle::UpgradeEffect e = vehicle::EffectOf(levels);
    // One decimal, as the catalogue's figures are kept.
    auto tidy = [](float v) { return std::round(v * 10.f) / 10.f; };
    CarStats s;
    s.Speed = tidy(car.Speed * e.topSpeed);
    // A handling of 95 with a grip factor of 1.1 gives 104.5 and is held at 100.
    s.Handling = tidy(std::min(100.f, car.Handling * e.grip));
    s.Break = tidy(std::min(100.f, car.Break * e.grip));
    return s;
}

}  // namespace game
