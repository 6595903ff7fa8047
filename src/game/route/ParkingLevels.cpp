/*
 * Polls the zone every LateUpdate and sets the flag before the delayed call, so later frames
 * cannot schedule it again.
 */
#include "game/route/ParkingLevels.h"

#include "game/route/ParkZone.h"

namespace game {

void ParkingLevels::LateUpdate() {
    if (isLevelComplete || !parkZone || !parkZone->CheckParker()) return;
    isLevelComplete = true;
    Invoke([this] { CallGameComplete(); }, 0.5f);
}

void ParkingLevels::CallGameComplete() {
    if (onComplete) onComplete();
}

}  // namespace game
