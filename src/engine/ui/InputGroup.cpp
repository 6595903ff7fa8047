/*
 * Settles whether a widget may respond by climbing from its object through its parents until a
 * group refuses, a group shuts out those above, or the root is passed.
 */
#include "engine/ui/InputGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

bool InputGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            InputGroup* g = ComponentCast<InputGroup>(c.get());
            if (!g || c->destroyPending() || !g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents still applies
            // its own refusal.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
