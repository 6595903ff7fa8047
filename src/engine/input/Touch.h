// One finger on the screen as the game reads it in a frame. Positions are window pixels with
// the origin at the top-left corner and y pointing down, the same space as the UI.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool fromMouse = false;  // the desktop mouse standing in for a finger
};

}  // namespace engine
