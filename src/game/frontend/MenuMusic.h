// Starts the menu music (loop 0) when the stored music switch is on, as the settings screen
// does when it applies the stored switch at its start; it stands in for that screen in the menu
// until the screen is there.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MenuMusic : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
