// The clip synthesiser: lengths, levels, determinism, and loops that wrap round without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/ClipSynth.h"

using engine::ClipSynth;

namespace {

int Seam(const std::vector<int16_t>& s) {
    return std::abs(s.front() - s.back());
}

double StepRms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += std::pow(s[i] - s[i - 1], 2);
    return std::sqrt(sum / static_cast<double>(s.size() - 1));
}

ClipSynth::Noise Bed(float seconds) {
    ClipSynth::Noise n;
    n.duration = seconds;
    n.filter = ClipSynth::Filter::LowPass;
    n.cutoff = 300;
    n.envelope = {0, 0, 1, 0};
    return n;
}

}  // namespace

TEST(ClipSynth, LengthRateAndPeak) {
    ClipSynth s(0.25f, false, 22050);
    ClipSynth::Tone t;
    t.duration = 0.25f;
    t.wave = ClipSynth::Wave::Saw;
    s.AddTone(t);
    auto clip = s.Build("saw", 0.5f);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frames(), 5513u);
    int peak = 0;
    for (int16_t v : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_NEAR(peak, 0.5 * 32767, 2);
    EXPECT_EQ(clip->samples().back(), 0);  // a one-shot ends on silence
}

TEST(ClipSynth, SilenceStaysSilent) {
    ClipSynth s(0.1f, false);
    auto clip = s.Build("nothing");
    for (int16_t v : clip->samples()) ASSERT_EQ(v, 0);
}

TEST(ClipSynth, SameSeedSameSamples) {
    auto make = [](uint32_t seed) {
        ClipSynth s(0.2f, false, 44100, seed);
        ClipSynth::Noise n;
        n.duration = 0.2f;
        s.AddNoise(n);
        return s.Build("n")->samples();
    };
    EXPECT_EQ(make(4), make(4));
    EXPECT_NE(make(4), make(5));
}

TEST(ClipSynth, ToneSweepsToItsEndFrequency) {
    // Count zero crossings in the first and last tenth of a 100 Hz -> 400 Hz sweep.
    ClipSynth s(1.f, false, 44100);
    ClipSynth::Tone t;
    t.duration = 1.f;
    t.frequency = 100;
    t.frequencyEnd = 400;
    t.envelope = {0.001f, 0, 1, 0.001f};
    s.AddTone(t);
    const auto clip = s.Build("sweep");
    const auto& v = clip->samples();
    auto crossings = [&v](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (v[i - 1] < 0) != (v[i] < 0);
        return n;
    };
    EXPECT_NEAR(crossings(0, 4410) / 2.0 / 0.1, 107, 10);
    EXPECT_NEAR(crossings(39690, 44100) / 2.0 / 0.1, 373, 20);
}

TEST(ClipSynth, LoopedEventsWrapRoundTheEnd) {
    ClipSynth s(1.f, true);
    ClipSynth::Tone t;
    t.start = 0.9f;
    t.duration = 0.3f;  // the last 0.1 s spills into the start
    t.envelope = {0.01f, 0, 1, 0.01f};
    s.AddTone(t);
    const auto clip = s.Build("wrap");
    const auto& v = clip->samples();
    int early = 0;
    for (size_t i = 0; i < 4000; ++i) early = std::max(early, std::abs(static_cast<int>(v[i])));
    EXPECT_GT(early, 10000);
    EXPECT_LE(Seam(v), 4 * StepRms(v) + 2);
}

TEST(ClipSynth, FilteredNoiseBedJoinsCleanlyOnlyInLoopMode) {
    // The same filtered noise cut to length clicks at the seam; the loop-mode bed does not.
    ClipSynth loop(1.f, true, 44100, 9);
    loop.AddNoise(Bed(1.f));
    loop.ApplyFilter(ClipSynth::Filter::LowPass, 800);
    const auto a = loop.Build("bed")->samples();
    EXPECT_LE(Seam(a), 4 * StepRms(a) + 2);

    int clicks = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        ClipSynth cut(1.f, false, 44100, seed);
        cut.AddNoise(Bed(2.f));  // longer than the clip, so it is simply cut off
        auto samples = cut.Build("cut", 0.9f)->samples();
        samples.resize(samples.size() - 300);  // drop the fade-out a one-shot gets
        clicks += Seam(samples) > 4 * StepRms(samples) + 2;
    }
    EXPECT_GE(clicks, 6);  // the check does see a jump
}

TEST(ClipSynth, LoopEchoWrapsToo) {
    ClipSynth s(1.f, true);
    ClipSynth::Tone t;
    t.start = 0.8f;
    t.duration = 0.1f;
    s.AddTone(t);
    s.ApplyEcho(0.25f, 0.5f);
    const auto clip = s.Build("echo");
    const auto& v = clip->samples();
    // The first repeat lands at 0.05 s, past the seam.
    int repeat = 0;
    for (size_t i = 2205; i < 6615; ++i) repeat = std::max(repeat, std::abs(static_cast<int>(v[i])));
    EXPECT_GT(repeat, 5000);
    EXPECT_LE(Seam(v), 4 * StepRms(v) + 2);
}

TEST(ClipSynth, NoteNumbersAreEqualTempered) {
    EXPECT_FLOAT_EQ(ClipSynth::Note(69), 440.f);
    EXPECT_NEAR(ClipSynth::Note(60), 261.63f, 0.01f);
    EXPECT_NEAR(ClipSynth::Note(81), 880.f, 0.01f);
}
