// Put on a wheel model template: the radius the wheel takes when a change of wheels asks
// to adapt it.
#pragma once

#include "engine/core/Component.h"

namespace vehicle {

class WheelModel : public engine::Component {
public:
    float radius = 0.5f;
};

}  // namespace vehicle
