/*
 * Enabling the component starts a sequence that waits once and then destroys the object carrying
 * it.
 */
#include "game/route/destroy.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
engine::Sequence DestroyNextFrame(engine::GameObject* self) {
    co_await engine::Wait(0);
    engine::GameObject::Destroy(self);
}
}  // namespace

void destroy::OnEnable() {
    StartSequence(DestroyNextFrame(&gameObject()));
}

}  // namespace game
