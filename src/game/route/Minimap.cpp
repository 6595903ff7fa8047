#include "game/route/Minimap.h"

#include "engine/core/GameObject.h"
#include "game/route/GameManager.h"

namespace game {

void Minimap::Start() {
    GameManager* gm = GameManager::Instance.Get();
    engine::GameObject* bus = gm ? gm->PlayerCar.Get() : nullptr;
    player = bus ? &bus->transform() : nullptr;
}

void Minimap::LateUpdate() {
    GameManager* gm = GameManager::Instance.Get();
    // The bus may have gone with the scene; only follow the one still spawned.
    engine::GameObject* bus = gm ? gm->PlayerCar.Get() : nullptr;
    if (!player || !bus || &bus->transform() != player) return;
    transform().SetPosition(player->position() + engine::Vector3{0, 40, 0});
    transform().SetRotation(engine::Euler(40, player->eulerAngles().y, 0));
}

}  // namespace game
