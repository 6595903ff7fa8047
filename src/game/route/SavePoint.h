// A trigger along the road: the bus passing it makes it the place a tow returns to.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SavePoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
