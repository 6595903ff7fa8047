// The one global audio manager: plays the game's named clips as one-shots and starts and stops
// the background loops by index. It is made once from the "AudioManager" template, survives
// scene loads, and is reached only through Instance, which callers test before every call.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioData.h"

namespace game {

class AudioManager : public engine::Component {
public:
    static constexpr const char* kTemplateName = "AudioManager";

    // Clip names the loop operation addresses by index (0 menu music, 1 outdoor rain,
    // 2 in-cabin rain, 3 horn).
    std::vector<std::string> LoopClip;
    std::vector<AudioData> audioDatas;
    // The live manager; reads as absent before the first one starts and after it is destroyed.
    static inline engine::Ref<AudioManager> Instance;

    // Becomes the global instance (or removes itself when one is live) and makes the players.
    void Awake() override;
    // Plays every entry named `clip`, unless sound effects are switched off.
    void AudioOneShot(const std::string& clip);
    // Starts (from the beginning, looping, at the stored music volume) or stops loop `loopIndex`.
    void BGSound(int loopIndex, bool Isplay);
    // Sets the volume of the loop entries only; the caller stores the value.
    void MusicVolume(float volume);
    // Silences every entry and destroys the manager.
    void DestroyAudioManager();
};

}  // namespace game
