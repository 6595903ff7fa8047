// Turns a waiting passenger to face the bus every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class lookAt : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    void Awake() override;
    void Update() override;
};

}  // namespace game
