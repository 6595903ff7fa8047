// One named clip of the audio manager: its sound, the volume its player starts with, the
// bounds of the random pitch of each play, and the player made for it when the manager starts.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

struct AudioData {
    std::string ClipName;  // compared exactly
    engine::AudioClipPtr AudioClip;
    float Volume = 1.0f;
    float maxPitch = 1.0f;
    float minPitch = 1.0f;
    engine::Ref<engine::AudioSource> _mySource;

    // Adds this entry's player to `obj` with the entry's volume and clip; it is not started.
    void AddAudioSource(engine::GameObject* obj);
    // Draws a pitch in [minPitch, maxPitch] and starts the clip from the beginning.
    void PlayAudioClip();
    void StopAudio();
};

}  // namespace game
