#include "content/Content.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioManagerTemplate.h"

namespace content {

void RegisterAll() {
    game::RegisterAudioManagerTemplate();
    // Until the splash exists the game opens on an empty scene.
    engine::SceneManager::Register("Boot", [] { engine::GameObject::Create("Main Camera"); });
}

std::string FirstScene() { return "Boot"; }

}  // namespace content
