/*
 * Looks the audio manager up at each call, so a sweep without one is silent.
 */
#include "game/audio/WiperSound.h"

#include "game/audio/AudioManager.h"

namespace game {

void WiperSound::PlayWiperSound() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->AudioOneShot("wiper");
}

}  // namespace game
