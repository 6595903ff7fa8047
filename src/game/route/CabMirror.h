// The right mirror seen from the cab: while the bus's right-mirror camera is on, the mirror's
// glass shows what it sees of the road behind; while it is off, the glass is a dull grey.
#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class CabMirror : public engine::Component {
public:
    engine::GameObject* rightCamera = nullptr;  // the bus's right-mirror camera object
    engine::MeshRenderer* glass = nullptr;
    std::shared_ptr<engine::Material> dull;

    void Awake() override;
    void LateUpdate() override;
    bool showsRoad() const { return showsRoad_; }

private:
    std::shared_ptr<engine::Material> live_;
    bool showsRoad_ = false;
};

}  // namespace game
