// An audio player on a game object: one clip, a volume, a pitch and a loop flag; Play starts
// the clip from the beginning (cutting off what was sounding), Stop silences it. The player's
// state is kept here and advanced by the audio system in game time (unscaled), so a one-shot
// stops playing after its length divided by its pitch whether or not a sound card exists.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Changing the clip stops the player.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; anything not a number reads as 0.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to [kMinPitch, kMaxPitch]; anything not a number reads as 1.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Starts the clip from the beginning. Does nothing without a clip or while disabled.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip at pitch 1.
    double time() const { return position_; }
    // How many times Play has started the clip.
    uint64_t playCount() const { return playCount_; }

    void OnDisable() override { Stop(); }

    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.f;

private:
    friend class AudioSystem;
    // Moves the play position on by `seconds` of game time.
    void Advance(double seconds);
    AudioDevice::Voice EnsureVoice();

    AudioSystem* system_ = nullptr;
    AudioDevice::Voice voice_ = 0;
    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    double position_ = 0;
    uint64_t playCount_ = 0;
};

}  // namespace engine
