// The engine's sound: owns the output device and every audio player, and each frame moves the
// players on by the frame's unscaled time. Three outputs: the default device (falling back to
// a silent one when it cannot be opened), silent (headless runs), or a recording that mixes
// exactly the samples of each frame's simulated time through a loopback device into a WAV file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class AudioSource;

class AudioSystem : public RuntimeSystem {
public:
    enum class Output { Default, Silent, Record };
    struct Options {
        Output output = Output::Silent;
        std::string recordPath;  // Record only
        int sampleRate = 44100;  // of the recording
    };

    explicit AudioSystem(Options options);
    explicit AudioSystem(Output output, std::string recordPath = {})
        : AudioSystem(Options{output, std::move(recordPath), 44100}) {}
    AudioSystem() : AudioSystem(Output::Silent) {}
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // False when a recording was asked for and cannot be made (no loopback device, no file).
    bool ok() const { return ok_; }
    // "openal", "loopback" or "silent".
    std::string deviceKind() const { return device_->kind(); }
    AudioDevice& device() { return *device_; }
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // Mixes the time since the last frame into the recording, then advances every player.
    void BeginFrame() override;
    // Completes the WAV file; false when it could not be written. Also done on destruction.
    bool FinishRecording();
    uint64_t recordedFrames() const { return wav_.frames(); }
    int recordSampleRate() const { return options_.sampleRate; }

private:
    friend class AudioSource;
    void Attach(AudioSource* source);
    void Detach(AudioSource* source);

    Options options_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    WavWriter wav_;
    std::vector<int16_t> mixBuffer_;
    uint64_t renderedFrames_ = 0;
    double lastTime_ = 0;
    bool ok_ = true;
    bool finished_ = false;
};

}  // namespace engine
