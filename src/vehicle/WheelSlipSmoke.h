// The smoke of a sliding or spinning tyre: a puff under each wheel of the bus's controller,
// shown while that wheel slips past the controller's smoke threshold. One material for all
// puffs, so a change of its "_TintColor" recolours the smoke at once.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace vehicle {

class WheelSlipSmoke : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;

    // The puff of wheel i; null before Start or when out of range.
    engine::GameObject* Puff(int wheel) const;

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<engine::Ref<engine::GameObject>> puffs_;
};

}  // namespace vehicle
