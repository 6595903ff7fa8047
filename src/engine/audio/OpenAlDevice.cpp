/*
 * Plays clips through OpenAL, mapping the engine's voice numbers to OpenAL sources and clip
 * serials to shared buffers. Open prepares the device and context, then hands them to the object,
 * whose destructor releases them. A voice comes from CreateVoice, gets its buffer through SetClip,
 * and is then started by Play. Calls naming an unknown voice do nothing. In loopback mode sound is
 * mixed only when Render asks for it.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

struct OpenAlDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

// Each failure path closes what was opened so far, since Handles has no destructor of its own to
// do it.
std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(Mode mode, int sampleRate) {
    auto h = std::make_unique<Handles>();
    if (mode == Mode::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Log::Error("audio: the OpenAL library has no loopback device");
            return nullptr;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        // Extension functions are looked up at run time; this one is kept in Handles because
        // Render calls it later.
        h->renderSamples =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !isSupported || !h->renderSamples) {
            Log::Error("audio: the loopback functions are missing");
            return nullptr;
        }
        h->device = openLoopback(nullptr);
        if (!h->device) {
            Log::Error("audio: cannot open the loopback device");
            return nullptr;
        }
        // Checked before the context is made, because the attributes below request exactly this
        // format and Render writes into 16-bit stereo buffers.
        if (!isSupported(h->device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
            Log::Error("audio: the loopback device cannot render 16-bit stereo");
            alcCloseDevice(h->device);
            return nullptr;
        }
        // Key and value pairs ended by a single 0: the first of the last two zeros is the send
        // count, the second ends the list.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_SHORT_SOFT,
                                ALC_FREQUENCY,
                                sampleRate,
                                ALC_HRTF_SOFT,
                                ALC_FALSE,
                                ALC_MAX_AUXILIARY_SENDS,
                                0,
                                0};
        h->context = alcCreateContext(h->device, attrs);
    } else {
        h->device = alcOpenDevice(nullptr);
        if (!h->device) {
            Log::Info("audio: no output device, sound is off");
            return nullptr;
        }
        // No effect slots are used: a voice without auxiliary sends is smaller, and the context
        // makes hundreds of them up front.
        const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
        h->context = alcCreateContext(h->device, attrs);
        // An OpenAL without effects (the browser's, over Web Audio) refuses the attribute it
        // does not know; its own defaults do.
        if (!h->context) h->context = alcCreateContext(h->device, nullptr);
        ALCint rate = 0;
        alcGetIntegerv(h->device, ALC_FREQUENCY, 1, &rate);
        // The device may run at another rate than requested, so sampleRate() reports the actual
        // one. For example, a request for 44100 on a device running at 48000 gives 48000.
        if (rate > 0) sampleRate = rate;
    }
    if (!h->context || !alcMakeContextCurrent(h->context)) {
        Log::Error("audio: cannot create an OpenAL context");
        // The context goes before its device: OpenAL refuses to close a device that still has
        // contexts.
        if (h->context) alcDestroyContext(h->context);
        alcCloseDevice(h->device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(mode, sampleRate, std::move(h)));
}

OpenAlDevice::OpenAlDevice(Mode mode, int sampleRate, std::unique_ptr<Handles> handles)
    : mode_(mode), sampleRate_(sampleRate), handles_(std::move(handles)) {}

OpenAlDevice::~OpenAlDevice() {
    // The al* calls below act on the current context, so this device's own must be current before
    // its sources and buffers are deleted.
    alcMakeContextCurrent(handles_->context);
    // Sources hold buffers, so they go first.
    for (auto& [voice, source] : sources_) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
    for (auto& [serial, upload] : buffers_) alDeleteBuffers(1, &upload.buffer);
    // Released first, as a context should not be destroyed while current.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(handles_->context);
    alcCloseDevice(handles_->device);
}

AudioDevice::Voice OpenAlDevice::CreateVoice() {
    ALuint source = 0;
    // Clears any older error, so the check below reports only on alGenSources.
    alGetError();
    alGenSources(1, &source);
    // 0 means no voice. Numbers are incremented before use, so the first real voice is 1 and 0
    // never matches an entry in sources_.
    if (alGetError() != AL_NO_ERROR) return 0;
    // Every player is heard as is, not placed in the world.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    const Voice voice = ++lastVoice_;
    sources_[voice] = source;
    return voice;
}

void OpenAlDevice::DestroyVoice(Voice voice) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
}

// Uploads are keyed by clip serial, so voices playing the same clip share one buffer, which stays
// until the device is destroyed. Returns 0 on failure without caching it, so a later call tries
// again.
unsigned OpenAlDevice::BufferFor(const AudioClipPtr& clip) {
    auto it = buffers_.find(clip->serial());
    if (it != buffers_.end()) return it->second.buffer;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& s = clip->samples();
    // The size is in bytes: 44100 mono samples take 88200.
    alBufferData(buffer, AL_FORMAT_MONO16, s.data(), static_cast<ALsizei>(s.size() * sizeof(int16_t)),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip->serial()] = {clip, buffer};
    return buffer;
}

void OpenAlDevice::SetClip(Voice voice, const AudioClipPtr& clip) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    // OpenAL rejects a buffer change on a playing source, so it is stopped first.
    alSourceStop(it->second);
    // Buffer 0 detaches the old clip, so a null or empty clip, or a failed upload, leaves the
    // voice with nothing to play.
    const ALuint buffer = clip && clip->frames() > 0 ? BufferFor(clip) : 0;
    alSourcei(it->second, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlDevice::SetGain(Voice voice, float gain) {
    if (auto it = sources_.find(voice); it != sources_.end()) alSourcef(it->second, AL_GAIN, gain);
}

void OpenAlDevice::SetPitch(Voice voice, float pitch) {
    if (auto it = sources_.find(voice); it != sources_.end()) alSourcef(it->second, AL_PITCH, pitch);
}

void OpenAlDevice::SetLoop(Voice voice, bool loop) {
    if (auto it = sources_.find(voice); it != sources_.end()) alSourcei(it->second, AL_LOOPING, loop);
}

void OpenAlDevice::Play(Voice voice) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    // Rewind first: a replay always starts from the beginning.
    alSourceRewind(it->second);
    alSourcePlay(it->second);
}

void OpenAlDevice::Stop(Voice voice) {
    if (auto it = sources_.find(voice); it != sources_.end()) alSourceStop(it->second);
}

bool OpenAlDevice::Render(int16_t* out, int frames) {
    // renderSamples is set only in loopback mode. The caller's buffer must hold two values per
    // frame, so 735 frames need 1470.
    if (mode_ != Mode::Loopback || frames <= 0) return false;
    handles_->renderSamples(handles_->device, out, frames);
    return true;
}

}  // namespace engine
