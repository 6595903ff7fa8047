#include "game/route/lookAt.h"

#include "engine/core/GameObject.h"

namespace game {

void lookAt::Awake() {
    target = engine::GameObject::FindWithTag("Player");
}

void lookAt::Update() {
    engine::GameObject* t = target.Get();
    if (!t) return;
    // Turn about the vertical only, so a passenger never leans toward a taller bus.
    engine::Vector3 aim = t->transform().position();
    aim.y = transform().position().y;
    transform().LookAt(aim);
}

}  // namespace game
