// The riders seen through a bus's windows: one seated figure per passenger on board, shown in
// a fixed order spread over the saloon (the passengers themselves are hidden once seated).
// Lives on the bus's "Passenger" object, so the figures show from the first drive-off on.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class BusWayPoint;

class SeatedRiders : public engine::Component {
public:
    std::vector<engine::GameObject*> figures;  // in the order they fill
    BusWayPoint* bus = nullptr;

    // How many figures show for `onBoard` passengers.
    size_t Shown(size_t onBoard) const { return onBoard < figures.size() ? onBoard : figures.size(); }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(size_t count);
    size_t shown_ = static_cast<size_t>(-1);
};

}  // namespace game
