// Removes its own object one frame after it is enabled.
#pragma once

#include "engine/core/Component.h"

namespace game {

class destroy : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
