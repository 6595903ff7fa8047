// The device used without a sound card or in headless runs: it accepts every call and makes no
// sound. Players keep their state in the audio system, so nothing else changes.
#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine {

class SilentDevice : public AudioDevice {
public:
    std::string kind() const override { return "silent"; }
    Voice CreateVoice() override { return ++lastVoice_; }
    void DestroyVoice(Voice) override {}
    void SetClip(Voice, const AudioClipPtr&) override {}
    void SetGain(Voice, float) override {}
    void SetPitch(Voice, float) override {}
    void SetLoop(Voice, bool) override {}
    void Play(Voice) override {}
    void Stop(Voice) override {}

private:
    Voice lastVoice_ = 0;
};

}  // namespace engine
