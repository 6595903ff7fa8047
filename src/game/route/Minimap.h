// The minimap camera: 40 units above the bus, looking 40 degrees down, turning with it.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Minimap : public engine::Component {
public:
    engine::Transform* player = nullptr;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
