// The OpenAL Soft output: the system's default playback device, or a loopback device that
// mixes on request so a run can be recorded sample-exactly in step with the game clock.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice : public AudioDevice {
public:
    enum class Mode { Default, Loopback };
    // Null (and a log line) when the device or its context cannot be made.
    static std::unique_ptr<OpenAlDevice> Open(Mode mode, int sampleRate = 44100);
    ~OpenAlDevice() override;

    std::string kind() const override { return mode_ == Mode::Loopback ? "loopback" : "openal"; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void SetClip(Voice voice, const AudioClipPtr& clip) override;
    void SetGain(Voice voice, float gain) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetLoop(Voice voice, bool loop) override;
    void Play(Voice voice) override;
    void Stop(Voice voice) override;
    bool Render(int16_t* out, int frames) override;
    int sampleRate() const override { return sampleRate_; }

private:
    struct Handles;
    OpenAlDevice(Mode mode, int sampleRate, std::unique_ptr<Handles> handles);
    // The buffer holding a clip, uploaded on first use.
    unsigned BufferFor(const AudioClipPtr& clip);

    Mode mode_;
    int sampleRate_;
    std::unique_ptr<Handles> handles_;
    std::unordered_map<Voice, unsigned> sources_;
    struct Upload {
        AudioClipPtr clip;  // held so the serial stays tied to live data
        unsigned buffer = 0;
    };
    std::map<uint64_t, Upload> buffers_;
    Voice lastVoice_ = 0;
};

}  // namespace engine
