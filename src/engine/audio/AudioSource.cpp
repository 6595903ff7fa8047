/*
 * Keeps a player's settings in its own fields and copies them to a device voice, which is made
 * only at the first Play. The audio system moves the position on separately from the device, so
 * playing and looping work out the same without a voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSource::AudioSource() {
    if (Runtime::Exists()) system_ = Runtime::Current().GetSystem<AudioSystem>();
    if (system_) system_->Attach(this);
}

AudioSource::~AudioSource() {
    if (!system_) return;
    // The voice goes back while the system, and so its device, still exists; a system destroyed
    // first has already cleared the pointer.
    if (voice_) system_->device().DestroyVoice(voice_);
    system_->Detach(this);
}

AudioDevice::Voice AudioSource::EnsureVoice() {
    if (!system_ || voice_) return voice_;
    AudioDevice& d = system_->device();
    voice_ = d.CreateVoice();
    if (voice_) {
        // Hands over everything set before the voice existed.
        d.SetClip(voice_, clip_);
        d.SetGain(voice_, volume_);
        d.SetPitch(voice_, pitch_);
        d.SetLoop(voice_, loop_);
    }
    return voice_;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    // Stopping first resets the position, so it is never measured against the new clip's length.
    Stop();
    clip_ = std::move(clip);
    if (voice_) system_->device().SetClip(voice_, clip_);
}

void AudioSource::SetVolume(float volume) {
    // Clamp would let a NaN through, so it is caught first.
    volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    if (voice_) system_->device().SetGain(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.f : std::clamp(pitch, kMinPitch, kMaxPitch);
    if (voice_) system_->device().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) system_->device().SetLoop(voice_, loop_);
}

void AudioSource::Play() {
    if (!clip_ || clip_->frames() == 0 || !isActiveAndEnabled()) return;
    playing_ = true;
    position_ = 0;
    ++playCount_;
    if (EnsureVoice()) system_->device().Play(voice_);
}

void AudioSource::Stop() {
    const bool was = playing_;
    playing_ = false;
    position_ = 0;
    if (was && voice_) system_->device().Stop(voice_);
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip_) return;
    const double length = clip_->length();
    // At pitch 2 a 2-second clip ends after 1 second.
    position_ += seconds * pitch_;
    if (position_ < length) return;
    if (loop_ && length > 0) {
        // The overrun carries into the next round: 2.5 in a 2-second clip becomes 0.5.
        position_ = std::fmod(position_, length);
    } else {
        // The device stops by itself at the end of the buffer.
        playing_ = false;
        position_ = 0;
    }
}

}  // namespace engine
