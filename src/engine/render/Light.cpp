/*
 * Lists lights while they are enabled and scans that shared list for the brightest one on request.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"

namespace engine {

Light::~Light() {
    Light::OnDisable();
}

void Light::OnEnable() {
    enabled_.Add(this, enabledSlot_);
}

void Light::OnDisable() {
    enabled_.Remove(enabledSlot_, [](Light* l) -> int& { return l->enabledSlot_; });
}

Light* Light::sun() {
    Light* best = nullptr;
    // The strict comparison keeps the earliest listed of equally bright lights.
    for (Light* l : enabled_.items())
        if (!best || l->intensity_ > best->intensity_) best = l;
    return best;
}

}  // namespace engine
