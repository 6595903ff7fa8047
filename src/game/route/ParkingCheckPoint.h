// A guidance checkpoint: the bus reaching it lights the next one and plays a chime.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ParkingCheckPoint : public engine::Component {
public:
    engine::GameObject* NextCheckPoint = nullptr;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
