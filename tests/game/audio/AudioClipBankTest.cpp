// The synthesised clips: every recipe makes a sound, one-shots begin and end on silence, and the
// loops repeat without a click at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/audio/AudioClipBank.h"

using game::AudioClipBank;

namespace {

struct Steps {
    double rms = 0;
    int max = 0;
};

// Sample-to-sample steps inside the clip (not across the seam).
Steps InteriorSteps(const std::vector<int16_t>& s) {
    Steps out;
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const int d = std::abs(s[i] - s[i - 1]);
        out.max = std::max(out.max, d);
        sum += static_cast<double>(d) * d;
    }
    out.rms = std::sqrt(sum / static_cast<double>(s.size() - 1));
    return out;
}

double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

}  // namespace

TEST(AudioClipBank, EveryRecipeMakesAnAudibleClipOfASensibleLength) {
    const auto loops = AudioClipBank::LoopNames();
    for (const auto& name : AudioClipBank::Names()) {
        auto clip = AudioClipBank::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), 44100) << name;
        const bool loop = std::find(loops.begin(), loops.end(), name) != loops.end();
        EXPECT_GE(clip->length(), loop ? 0.5 : 0.05) << name;
        EXPECT_LE(clip->length(), loop ? 10.0 : 3.0) << name;
        EXPECT_GT(Rms(clip->samples()), 0.02) << name;
    }
    EXPECT_EQ(AudioClipBank::Get("no such clip"), nullptr);
    EXPECT_EQ(AudioClipBank::Get("Door"), nullptr);  // names are exact
}

TEST(AudioClipBank, OneShotsStartAndEndOnSilence) {
    const auto loops = AudioClipBank::LoopNames();
    for (const auto& name : AudioClipBank::Names()) {
        if (std::find(loops.begin(), loops.end(), name) != loops.end()) continue;
        const auto& s = AudioClipBank::Get(name)->samples();
        EXPECT_LT(std::abs(s.front()), 400) << name;
        EXPECT_EQ(s.back(), 0) << name;
    }
}

TEST(AudioClipBank, LoopsJoinWithoutAClick) {
    for (const auto& name : AudioClipBank::LoopNames()) {
        const auto& s = AudioClipBank::Get(name)->samples();
        ASSERT_GT(s.size(), 1000u) << name;
        const Steps steps = InteriorSteps(s);
        const int seam = std::abs(s.front() - s.back());
        // The step from the last sample to the first is one more ordinary step of the sound:
        // no larger than any inside it, and not far from a typical one.
        EXPECT_LE(seam, steps.max) << name;
        EXPECT_LE(seam, 4 * steps.rms + 2) << name << ": seam " << seam << ", typical " << steps.rms;
        // The slope carries on too (a kink is heard as a click as well).
        const int before = s[s.size() - 1] - s[s.size() - 2];
        const int across = s.front() - s.back();
        const int after = s[1] - s[0];
        EXPECT_LE(std::abs(across - before), 4 * steps.rms + 2) << name;
        EXPECT_LE(std::abs(after - across), 4 * steps.rms + 2) << name;
    }
}

TEST(AudioClipBank, LoopsHaveNoOffsetToJumpOverWhenTheyStartOrStop) {
    for (const auto& name : AudioClipBank::LoopNames()) {
        const auto& s = AudioClipBank::Get(name)->samples();
        double sum = 0;
        for (int16_t v : s) sum += v;
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 40.0) << name;
    }
}
