// Switches for a whole branch of widgets: whether they respond (interactable), whether they
// take touches at all (blocksRaycasts: when false, touches go to what lies beneath), and a
// fade (alpha). Groups nest; a group can ignore the ones above it.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class InputGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether every enabled group from `object` up allows interaction.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace engine
