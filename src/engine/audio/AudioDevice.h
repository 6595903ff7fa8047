// The output behind the audio system: voices (one per player) that take a clip, gain, pitch
// and loop flag and are started from the beginning or stopped. The system keeps the players'
// state itself, so a device only has to make sound; the silent device makes none.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
public:
    using Voice = uint32_t;  // 0 is never a voice

    virtual ~AudioDevice() = default;
    // "openal", "loopback" or "silent".
    virtual std::string kind() const = 0;
    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    // A null clip empties the voice.
    virtual void SetClip(Voice voice, const AudioClipPtr& clip) = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    // Starts from the beginning, cutting off what was sounding.
    virtual void Play(Voice voice) = 0;
    virtual void Stop(Voice voice) = 0;
    // Loopback devices mix `frames` stereo frames of 16-bit samples into `out`; others do nothing
    // and return false.
    virtual bool Render(int16_t* /*out*/, int /*frames*/) { return false; }
    virtual int sampleRate() const { return 44100; }
};

}  // namespace engine
