// A parking level: completes once when the bus is parked in its zone, into a hook that does
// nothing further for now.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

class ParkZone;

class ParkingLevels : public engine::Component {
public:
    engine::Transform* SpawnPoint = nullptr;
    ParkZone* parkZone = nullptr;
    // Runs 0.5 s after the bus is parked (tests and a future parking mode hang on here).
    std::function<void()> onComplete;

    void LateUpdate() override;
    void CallGameComplete();
    bool completed() const { return isLevelComplete; }

private:
    bool isLevelComplete = false;
};

}  // namespace game
