/*
 * Gives an entry its own player and drives it through a reference, so playing or stopping does
 * nothing while there is no player.
 */
#include "game/audio/AudioData.h"

#include "engine/core/Random.h"

namespace game {

void AudioData::AddAudioSource(engine::GameObject* obj) {
    if (!obj) return;
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->SetVolume(Volume);
    source->SetClip(AudioClip);
    _mySource = source;
}

void AudioData::PlayAudioClip() {
    engine::AudioSource* source = _mySource.Get();
    if (!source) return;
    // Drawn again on each play; equal bounds give a fixed pitch.
    source->SetPitch(engine::Random::Range(minPitch, maxPitch));
    source->Play();
}

void AudioData::StopAudio() {
    if (engine::AudioSource* source = _mySource.Get()) source->Stop();
}

}  // namespace game
