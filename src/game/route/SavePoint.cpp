/*
 * Records its own transform as the respawn point, then deactivates the object rather than
 * destroying it, because RespawnPoint keeps pointing there.
 */
#include "game/route/SavePoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/route/GameManager.h"

namespace game {

void SavePoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GameManager* gm = GameManager::Instance.Get()) gm->RespawnPoint = &transform();
    gameObject().SetActive(false);
}

}  // namespace game
