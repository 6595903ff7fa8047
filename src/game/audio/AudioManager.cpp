/*
 * Keeps one manager alive across scene loads and turns clip names and loop indices into calls on
 * the matching entries. Awake must run first, because it makes the players that the other methods
 * use. Entries that share a name act together, since no search stops at the first match.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/GameObject.h"
#include "game/PrefManager.h"

namespace game {

void AudioManager::Awake() {
    if (Instance && Instance.Get() != this) {
        // The live manager keeps playing; this copy goes at the end of the frame, unheard.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    for (AudioData& entry : audioDatas) entry.AddAudioSource(&gameObject());
}

void AudioManager::AudioOneShot(const std::string& clip) {
    if (PrefManager::soundEffect() == 0) return;
    for (AudioData& entry : audioDatas)
        if (entry.ClipName == clip) entry.PlayAudioClip();
}

void AudioManager::BGSound(int loopIndex, bool Isplay) {
    // With four loop names, -1 and 4 are both ignored.
    if (loopIndex < 0 || static_cast<size_t>(loopIndex) >= LoopClip.size()) return;
    const std::string& name = LoopClip[static_cast<size_t>(loopIndex)];
    for (AudioData& entry : audioDatas) {
        if (entry.ClipName != name) continue;
        if (Isplay) {
            entry.PlayAudioClip();
            // The player was created with the entry's own Volume, so the stored music volume is
            // applied at each start.
            if (engine::AudioSource* source = entry._mySource.Get()) {
                source->SetLoop(true);
                source->SetVolume(PrefManager::MusicVolume());
            }
        } else {
            entry.StopAudio();
        }
    }
}

void AudioManager::MusicVolume(float volume) {
    for (AudioData& entry : audioDatas)
        for (const std::string& name : LoopClip)
            if (entry.ClipName == name)
                if (engine::AudioSource* source = entry._mySource.Get()) source->SetVolume(volume);
}

void AudioManager::DestroyAudioManager() {
    // Destruction waits for the end of the frame; muting first keeps the players from being heard
    // until then.
    for (AudioData& entry : audioDatas)
        if (engine::AudioSource* source = entry._mySource.Get()) source->SetVolume(0);
    // Absent from now on, not only once the object is gone at the end of the frame.
    if (Instance.Get() == this) Instance.Reset();
    engine::GameObject::Destroy(&gameObject());
}

}  // namespace game
