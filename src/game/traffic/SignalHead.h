// One signal head at a junction: shows the lamp of its phase's light (red, amber or green) as
// the route's traffic model has it, the other two dark.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class SignalHead : public engine::Component {
public:
    int signal = 0;  // the junction's index in the traffic model
    int phase = 0;   // 0 the main road, 1 the side road
    // Lit and dark faces of the red, amber and green lamps.
    std::array<engine::GameObject*, 3> lit{}, dark{};

    void Update() override;
};

}  // namespace game
