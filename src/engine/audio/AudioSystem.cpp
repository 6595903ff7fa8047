/*
 * Picks the output device once, at construction, and from then on each frame first mixes the
 * recording up to the present and then moves the players' clocks. Players add and remove
 * themselves through Attach and Detach, and reach the device through this object. Finishing the
 * recording closes the file and stops further mixing, while the players carry on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/audio/SilentDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Options options) : options_(std::move(options)) {
    if (options_.sampleRate < 8000 || options_.sampleRate > 192000) options_.sampleRate = 44100;
    switch (options_.output) {
        case Output::Default:
            device_ = OpenAlDevice::Open(OpenAlDevice::Mode::Default);
            break;
        case Output::Record:
            if (!wav_.Open(options_.recordPath, options_.sampleRate, 2)) {
                Log::Error("audio: cannot write the recording to " + options_.recordPath);
                // A failed recording only clears the flag; the system still runs, on the silent
                // device.
                ok_ = false;
                break;
            }
            device_ = OpenAlDevice::Open(OpenAlDevice::Mode::Loopback, options_.sampleRate);
            if (!device_) ok_ = false;
            break;
        case Output::Silent:
            break;
    }
    // Covers the silent output and every failed open, so the device is never null afterwards.
    if (!device_) device_ = std::make_unique<SilentDevice>();
    // A system added mid-run records from now on.
    if (Runtime::Exists()) lastTime_ = Runtime::Current().time().unscaledTime;
}

AudioSystem::~AudioSystem() {
    FinishRecording();
    // Players that outlive the system (never in a runtime's own order) forget it.
    for (AudioSource* s : sources_) {
        // Voices are released while the device is still alive. Clearing the back pointer makes a
        // player's later destructor return early and not call into a destroyed system.
        if (s->voice_) device_->DestroyVoice(s->voice_);
        s->voice_ = 0;
        s->system_ = nullptr;
    }
    sources_.clear();
}

void AudioSystem::Attach(AudioSource* source) {
    sources_.push_back(source);
}

void AudioSystem::Detach(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioSystem::BeginFrame() {
    if (!Runtime::Exists()) return;
    const double now = Runtime::Current().time().unscaledTime;
    // A clock that steps back counts as no time passed.
    const double elapsed = std::max(0.0, now - lastTime_);
    lastTime_ = now;

    if (wav_.isOpen() && !finished_ && device_->kind() == "loopback") {
        // Counted from the total, so rounding never drifts however many frames pass.
        const auto due = static_cast<uint64_t>(std::llround(now * options_.sampleRate));
        if (due > renderedFrames_) {
            constexpr uint64_t kChunk = 4096;
            uint64_t left = due - renderedFrames_;
            // Two samples per frame, as the recording is stereo.
            mixBuffer_.resize(kChunk * 2);
            while (left > 0) {
                // Fixed chunks bound the buffer however long the frame was: 10000 frames go out as
                // 4096, 4096 and 1808.
                const uint64_t n = std::min(left, kChunk);
                device_->Render(mixBuffer_.data(), static_cast<int>(n));
                wav_.Write(mixBuffer_.data(), n);
                left -= n;
            }
            renderedFrames_ = due;
        }
    }
    for (AudioSource* s : sources_) s->Advance(elapsed);
}

bool AudioSystem::FinishRecording() {
    // Later calls return the first result, so the destructor can call this again after an explicit
    // finish.
    if (finished_ || options_.output != Output::Record) return ok_;
    finished_ = true;
    if (!wav_.isOpen()) return false;
    if (!wav_.Close()) {
        Log::Error("audio: writing the recording to " + options_.recordPath + " failed");
        ok_ = false;
    }
    return ok_;
}

}  // namespace engine
