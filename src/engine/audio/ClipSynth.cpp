/*
 * Renders sound recipes into one float buffer whose length is fixed at construction. Tones are
 * read from cached one-cycle tables and noise comes from the seeded generator; apart from a bed
 * that fills a whole loop, both are shaped by the envelope and summed through Mix. The filter and
 * echo rewrite the buffer, so they act only on what was added before them. Noise and Random01 draw
 * from the same generator, so adding a noise shifts the values that follow.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// Topology-preserving state-variable filter: stays stable while its cutoff moves.
class Svf {
public:
    // The tangent runs off to infinity at half the rate, so the cutoff stops at 0.45 of it: 19845
    // Hz at 44100. Only coefficients change here; the two states carry on, so a sweep can call
    // this for every sample.
    void Set(float cutoff, float q, float rate) {
        cutoff = std::clamp(cutoff, 10.f, rate * 0.45f);
        const float g = std::tan(std::numbers::pi_v<float> * cutoff / rate);
        k_ = 1.f / std::max(q, 0.05f);
        a1_ = 1.f / (1.f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float Run(float x, ClipSynth::Filter kind) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // Each state becomes twice the new output less its old value, the trapezoidal rule, and
        // must advance once per sample whichever output is returned.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (kind) {
            case ClipSynth::Filter::LowPass:
                return v2;
            case ClipSynth::Filter::HighPass:
                return x - k_ * v1 - v2;
            case ClipSynth::Filter::BandPass:
                return v1;
            case ClipSynth::Filter::None:
                break;
        }
        return x;
    }

private:
    float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Gain of partial `k` of a wave, 0 where the wave has none.
float Partial(ClipSynth::Wave wave, int k) {
    switch (wave) {
        case ClipSynth::Wave::Sine:
            return k == 1 ? 1.f : 0.f;
        case ClipSynth::Wave::Saw:
            // Signs alternate: partials 1, 2 and 3 get about 0.637, -0.318 and 0.212.
            return (2.f / std::numbers::pi_v<float>) / k * ((k % 2) ? 1.f : -1.f);
        case ClipSynth::Wave::Square:
            return (k % 2) ? (4.f / std::numbers::pi_v<float>) / k : 0.f;
        case ClipSynth::Wave::Triangle:
            // Odd partials fall with the square of k and flip sign by k / 2: 1, 3 and 5 get about
            // 0.811, -0.090 and 0.032.
            return (k % 2) ? (8.f / (std::numbers::pi_v<float> * std::numbers::pi_v<float>)) / (k * k) *
                                 (((k / 2) % 2) ? -1.f : 1.f)
                           : 0.f;
    }
    return 0.f;
}
}  // namespace

// A negative length counts as zero and at least one sample is kept, so wrapping by the size cannot
// divide by zero.
ClipSynth::ClipSynth(float seconds, bool loop, int sampleRate, uint32_t seed)
    : buffer_(static_cast<size_t>(std::max(1.f, std::round(std::max(seconds, 0.f) * sampleRate)))),
      sampleRate_(sampleRate),
      loop_(loop),
      rng_(seed) {}

float ClipSynth::Note(int midi) {
    return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

float ClipSynth::Random01() {
    return std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
}

void ClipSynth::Mix(int64_t i, float value) {
    const auto n = static_cast<int64_t>(buffer_.size());
    if (loop_) {
        // Events start inside the clip and are shorter than it, so this rarely divides.
        if (i >= n || i < 0) {
            // The remainder keeps the sign of i: with n = 100, -130 becomes -30 and is then lifted
            // to 70.
            i %= n;
            if (i < 0) i += n;
        }
    } else if (i < 0 || i >= n) {
        return;
    }
    buffer_[static_cast<size_t>(i)] += value;
}

// The strict comparisons skip a zero attack or decay, so neither division meets a zero. With
// sustain 0, a decay halfway down gives 0.5, which the curve turns into 0.25.
float ClipSynth::EnvelopeAt(const Envelope& e, float t, float duration) const {
    float level;
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1.f - (1.f - e.sustain) * ((t - e.attack) / e.decay);
    else
        level = e.sustain;
    // A gentle curve on the decay sounds more natural than a straight line.
    if (t >= e.attack && e.sustain < 1.f) level = e.sustain + (level - e.sustain) * level;
    // The release counts back from the end and scales whatever level was reached: with duration
    // 0.2 and release 0.02, t = 0.19 halves it.
    const float releaseStart = duration - e.release;
    if (e.release > 0 && t > releaseStart) level *= std::max(0.f, (duration - t) / e.release);
    return std::clamp(level, 0.f, 1.f);
}

// An empty entry marks a table not yet built. The returned reference survives later insertions,
// since map nodes do not move.
const std::vector<float>& ClipSynth::Table(Wave wave, int partials) {
    auto& table = tables_[{static_cast<int>(wave), partials}];
    if (!table.empty()) return table;
    table.resize(kTable + 1);
    for (int i = 0; i < kTable; ++i) {
        const float p = kTwoPi * static_cast<float>(i) / kTable;
        float v = 0;
        for (int k = 1; k <= partials; ++k) {
            const float g = Partial(wave, k);
            if (g != 0.f) v += g * std::sin(p * static_cast<float>(k));
        }
        table[static_cast<size_t>(i)] = v;
    }
    // The repeated first entry lets interpolation from index 2047 read its neighbour without
    // wrapping.
    table[kTable] = table[0];
    return table;
}

void ClipSynth::AddTone(const Tone& tone) {
    const auto first = static_cast<int64_t>(std::llround(tone.start * sampleRate_));
    const auto count = static_cast<int64_t>(std::llround(tone.duration * sampleRate_));
    if (count <= 0 || tone.frequency <= 0) return;
    const float glide = tone.frequencyEnd > 0 ? std::log(tone.frequencyEnd / tone.frequency) : 0.f;
    // One cycle of the wave, with only the partials that stay under Nyquist at the tone's
    // highest pitch, looked up per sample: much cheaper than summing partials every sample.
    const float highest = std::max(tone.frequency, tone.frequencyEnd) *
                          std::pow(2.f, std::max(tone.vibratoCents, 0.f) / 1200.f);
    int partials = tone.wave == Wave::Sine ? 1 : std::max(1, tone.harmonics);
    // At 44100 Hz a highest pitch of 2000 Hz allows 19845 / 2000, so 9 partials, and the default
    // 12 is cut to that.
    partials = std::max(1, std::min(partials, static_cast<int>(sampleRate_ * 0.45f / highest)));
    const std::vector<float>& table = Table(tone.wave, partials);
    // An exponential glide is a constant ratio per sample.
    double glideFrequency = tone.frequency;
    // Dividing by count - 1 lands the last sample on the end frequency; with no sweep the ratio is
    // 1.
    const double glideStep =
        std::exp(static_cast<double>(glide) / static_cast<double>(std::max<int64_t>(count - 1, 1)));
    double phase = 0;
    for (int64_t n = 0; n < count; ++n) {
        const float t = static_cast<float>(n) / sampleRate_;
        auto f = static_cast<float>(glideFrequency);
        glideFrequency *= glideStep;
        if (tone.vibratoCents > 0)
            f *= std::pow(2.f, tone.vibratoCents / 1200.f * std::sin(kTwoPi * tone.vibratoHz * t));
        // Phase stays in [0, 1): 0.3 gives 614.4, entry 614 blended 40% towards 615.
        const double x = phase * kTable;
        const auto i = static_cast<size_t>(x);
        const auto frac = static_cast<float>(x - static_cast<double>(i));
        const float v = table[i] + (table[i + 1] - table[i]) * frac;
        Mix(first + n, v * tone.amplitude * EnvelopeAt(tone.envelope, t, tone.duration));
        phase += static_cast<double>(f) / sampleRate_;
        phase -= std::floor(phase);
    }
}

void ClipSynth::AddNoise(const Noise& noise) {
    std::uniform_real_distribution<float> white(-1.f, 1.f);
    Svf svf;
    const auto n = static_cast<int64_t>(buffer_.size());
    if (loop_ && noise.start <= 0 && noise.duration * sampleRate_ >= static_cast<float>(n)) {
        // A steady bed: filter the loop twice round so the filter's state at the seam is the
        // state it would have had coming round again.
        std::vector<float> w(static_cast<size_t>(n));
        for (float& s : w) s = white(rng_);
        svf.Set(noise.cutoff, noise.resonance, static_cast<float>(sampleRate_));
        for (int pass = 0; pass < 2; ++pass)
            for (int64_t i = 0; i < n; ++i) {
                const float y = noise.filter == Filter::None
                                    ? w[static_cast<size_t>(i)]
                                    : svf.Run(w[static_cast<size_t>(i)], noise.filter);
                // The first pass only settles the filter, so its output is not added.
                if (pass == 1) buffer_[static_cast<size_t>(i)] += y * noise.amplitude;
            }
        return;
    }
    const auto first = static_cast<int64_t>(std::llround(noise.start * sampleRate_));
    const auto count = static_cast<int64_t>(std::llround(noise.duration * sampleRate_));
    // The cutoff moves by equal ratios: 500 to 2000 Hz passes 1000 halfway.
    const float sweep = noise.cutoffEnd > 0 ? std::log(noise.cutoffEnd / noise.cutoff) : 0.f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / sampleRate_;
        float y = white(rng_);
        if (noise.filter != Filter::None) {
            // A fixed cutoff needs its coefficients once; a sweep needs them for each sample.
            if (sweep != 0.f || i == 0) {
                const float along = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.f;
                svf.Set(noise.cutoff * std::exp(sweep * along), noise.resonance,
                        static_cast<float>(sampleRate_));
            }
            y = svf.Run(y, noise.filter);
        }
        Mix(first + i, y * noise.amplitude * EnvelopeAt(noise.envelope, t, noise.duration));
    }
}

void ClipSynth::ApplyFilter(Filter filter, float cutoff, float resonance) {
    if (filter == Filter::None) return;
    Svf svf;
    svf.Set(cutoff, resonance, static_cast<float>(sampleRate_));
    if (loop_) {
        // Both passes need the unfiltered input, which the second overwrites in the buffer.
        const std::vector<float> in = buffer_;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < in.size(); ++i) {
                const float y = svf.Run(in[i], filter);
                if (pass == 1) buffer_[i] = y;
            }
        return;
    }
    for (float& s : buffer_) s = svf.Run(s, filter);
}

void ClipSynth::ApplyEcho(float delay, float feedback) {
    const auto d = static_cast<size_t>(std::max(1L, std::lround(delay * sampleRate_)));
    feedback = std::clamp(feedback, 0.f, 0.9f);
    const size_t n = buffer_.size();
    if (loop_) {
        // y = x + feedback * y delayed, solved round the loop by going round a few times.
        const std::vector<float> in = buffer_;
        std::vector<float> y = in;
        // Each pass starts from the echoes the last one left, and d % n keeps the unsigned index
        // from going negative: with n = 100 and d = 30, sample 10 reads sample 80.
        for (int pass = 0; pass < 4; ++pass)
            for (size_t i = 0; i < n; ++i) y[i] = in[i] + feedback * y[(i + n - d % n) % n];
        buffer_ = std::move(y);
        return;
    }
    // Going forwards reads samples that already hold echoes: at feedback 0.5 a single 1 returns as
    // 0.5, 0.25, 0.125.
    for (size_t i = d; i < n; ++i) buffer_[i] += feedback * buffer_[i - d];
}

AudioClipPtr ClipSynth::Build(const std::string& name, float peak) const {
    std::vector<float> mix = buffer_;
    if (loop_) {
        // No offset to jump over when the loop starts or stops.
        double sum = 0;
        for (float s : mix) sum += s;
        const auto mean = static_cast<float>(sum / static_cast<double>(mix.size()));
        for (float& s : mix) s -= mean;
    } else {
        // One-shots end on silence whatever the recipe did.
        const size_t fade = std::min(mix.size(), static_cast<size_t>(sampleRate_ / 200));
        // At 44100 Hz the fade is 220 samples, and the last one is multiplied by 0.
        for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    // Measured after the offset or fade step, since either can change the peak.
    float top = 0;
    for (float s : mix) top = std::max(top, std::abs(s));
    const float scale = top > 0 ? std::clamp(peak, 0.f, 1.f) / top : 0.f;
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.f, 1.f) * 32767.f));
    return std::make_shared<AudioClip>(name, sampleRate_, std::move(pcm));
}

}  // namespace engine
