// A small synthesiser that makes clips from code recipes: band-limited tones with pitch sweeps,
// vibrato and envelopes, filtered noise bursts, whole-clip filters and an echo. A clip made in
// loop mode wraps every event and filter around its end, so it repeats without a click.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipSynth {
public:
    enum class Wave { Sine, Triangle, Saw, Square };
    enum class Filter { None, LowPass, HighPass, BandPass };

    // Attack to the peak, decay to the sustain level, held until the release at the end.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.f;  // fraction of the peak
        float release = 0.02f;
    };
    struct Tone {
        float start = 0;  // seconds
        float duration = 0.2f;
        float frequency = 440;
        float frequencyEnd = 0;  // 0: no sweep; otherwise glides exponentially to this
        float amplitude = 0.5f;
        Wave wave = Wave::Sine;
        int harmonics = 12;  // most partials of the non-sine waves (fewer near the top)
        float vibratoHz = 0;
        float vibratoCents = 0;
        Envelope envelope;
    };
    struct Noise {
        float start = 0;
        float duration = 0.2f;
        float amplitude = 0.5f;
        Filter filter = Filter::None;
        float cutoff = 1000;     // Hz
        float cutoffEnd = 0;     // 0: constant
        float resonance = 0.7f;  // Q
        Envelope envelope;
    };

    // In loop mode a noise spanning the whole clip is a steady bed with no envelope.
    ClipSynth(float seconds, bool loop, int sampleRate = 44100, uint32_t seed = 1);

    void AddTone(const Tone& tone);
    void AddNoise(const Noise& noise);
    // Filters everything so far.
    void ApplyFilter(Filter filter, float cutoff, float resonance = 0.7f);
    // Adds repeats every `delay` seconds, each `feedback` times the last.
    void ApplyEcho(float delay, float feedback);
    // Uniform in [0, 1), from the recipe's own seed, for placing events.
    float Random01();

    float seconds() const { return static_cast<float>(buffer_.size()) / sampleRate_; }
    int sampleRate() const { return sampleRate_; }
    bool looping() const { return loop_; }
    // Normalises the mix to `peak` and quantises it to 16 bits.
    AudioClipPtr Build(const std::string& name, float peak = 0.9f) const;

    // Equal-tempered frequency of a MIDI note number (69 = A 440 Hz).
    static float Note(int midi);

private:
    // Adds `value` at sample i of the clip (wrapped in loop mode, dropped past the end otherwise).
    void Mix(int64_t i, float value);
    float EnvelopeAt(const Envelope& e, float t, float duration) const;
    // One cycle of a wave made of its first `partials` partials, sampled kTable times.
    const std::vector<float>& Table(Wave wave, int partials);

    static constexpr int kTable = 2048;
    std::map<std::pair<int, int>, std::vector<float>> tables_;

    std::vector<float> buffer_;
    int sampleRate_;
    bool loop_;
    std::mt19937 rng_;
};

}  // namespace engine
