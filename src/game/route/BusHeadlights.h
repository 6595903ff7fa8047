// A bus's headlights: the two beams (spot lights on the rig) and the lamp faces, switched
// together. Built off; route play switches them on after dark (`TOD_Init`).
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

}  // namespace game
