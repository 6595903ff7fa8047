/*
 * Hiss() plays through an AudioSource that Awake finds or adds; clip and volume are handed over
 * there, so they must be set before Awake runs.
 */
#include "game/audio/AirBrakeSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/PrefManager.h"

namespace game {

void AirBrakeSound::Awake() {
    auto* s = GetComponent<engine::AudioSource>();
    if (!s) s = gameObject().AddComponent<engine::AudioSource>();
    s->SetClip(clip);
    s->SetVolume(volume);
    source_ = s;
}

void AirBrakeSound::Hiss() {
    if (PrefManager::soundEffect() == 0) return;
    if (engine::AudioSource* s = source_.Get()) s->Play();
}

}  // namespace game
