// A bus's headlights: the two beams (spot lights on the rig) and the lamp faces, switched
// together. Built off; route play switches them on for the time of day (`TOD_Init`).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class LocalLight;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class BusHeadlights : public engine::Component {
public:
    std::vector<engine::LocalLight*> beams;
    std::vector<engine::MeshRenderer*> lamps;
    std::shared_ptr<engine::Material> lampLit, lampDark;

    void SetOn(bool on);
    bool isOn() const { return on_; }

private:
    bool on_ = false;
};

// Whether the buses drive with their headlights on at this time of day (as stored: 0 day,
// 1 evening, 2 night): at night.
bool HeadlightsOn(int dayCycle);

}  // namespace game
