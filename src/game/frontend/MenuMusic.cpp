/*
 * Asks the audio manager, when one exists, to play loop 0 if the stored music switch is 1.
 */
#include "game/frontend/MenuMusic.h"

#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"

namespace game {

void MenuMusic::Start() {
    if (PrefManager::gameMusic() != 1) return;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->BGSound(0, true);
}

}  // namespace game
