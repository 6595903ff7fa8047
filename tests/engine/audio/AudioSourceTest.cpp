// Audio players: their state in game time (the same with or without a sound card), and the
// values they accept.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using engine::AudioSource;
using engine::AudioSystem;

namespace {

// Checks when an AudioSource counts as playing, and which values it accepts, by running frames of
// 1/60 s and never listening to the output. Clip builds a single tone of a chosen length, and the
// tests work out from that length on which frame a player has to stop. The fixture gives each of
// its tests an AudioSystem and one speaker with a 0.5 s clip, and the suite runs once per output
// kind with the same expectations. The two tests at the end do without the fixture, to cover the
// choice of device and a player with no system.
engine::AudioClipPtr Clip(float seconds) {
    engine::ClipSynth s(seconds, false);
    engine::ClipSynth::Tone t;
    t.duration = seconds;
    s.AddTone(t);
    return s.Build("tone");
}

class AudioSourceTest : public ::testing::TestWithParam<AudioSystem::Output> {
protected:
    AudioSourceTest() {
        system_ = runtime_.AddSystem<AudioSystem>(GetParam());
        source_ = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source_->SetClip(Clip(0.5f));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Frame(1.f / 60.f);
    }
    engine::Runtime runtime_;
    AudioSystem* system_ = nullptr;
    AudioSource* source_ = nullptr;
};

}  // namespace

TEST_P(AudioSourceTest, OneShotPlaysForItsLengthOverPitchInGameTime) {
    struct Case {
        float pitch;
        int stillPlayingAt;  // frames
        int stoppedAt;
    };
    // 0.5 s clip: 30 frames at pitch 1, 15 at pitch 2, 60 at pitch 0.5.
    for (const Case c : {Case{1.f, 29, 30}, Case{2.f, 14, 15}, Case{0.5f, 59, 60}}) {
        source_->SetPitch(c.pitch);
        source_->Play();
        // Looks on the last playing frame and again one frame later, so a stop that comes a single
        // frame early or late fails.
        Frames(c.stillPlayingAt);
        EXPECT_TRUE(source_->isPlaying()) << c.pitch;
        Frames(c.stoppedAt - c.stillPlayingAt);
        EXPECT_FALSE(source_->isPlaying()) << c.pitch;
    }
}

TEST_P(AudioSourceTest, TimeScaleDoesNotSlowSound) {
    engine::Time::SetTimeScale(0.5f);
    source_->Play();
    // 30 frames are 0.5 s of real time but only 0.25 s at half scale. The clip has to be over, so
    // players count unscaled time.
    Frames(30);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceTest, LoopGoesRoundUntilStopped) {
    source_->SetLoop(true);
    source_->Play();
    Frames(75);  // 1.25 s: two and a half times round
    EXPECT_TRUE(source_->isPlaying());
    // The position wraps at the clip's end: 1.25 s less two rounds of 0.5 s leaves 0.25.
    EXPECT_NEAR(source_->time(), 0.25, 1e-3);
    source_->Stop();
    EXPECT_FALSE(source_->isPlaying());
    // Stop rewinds; it does not hold the position as a pause would.
    EXPECT_EQ(source_->time(), 0.0);
    Frames(5);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsFromTheBeginning) {
    source_->Play();
    Frames(10);
    EXPECT_GT(source_->time(), 0.1);
    source_->Play();
    EXPECT_EQ(source_->time(), 0.0);
    EXPECT_EQ(source_->playCount(), 2u);
    // 10 + 29 frames are more than the clip's 30, so the player would be silent by now if the
    // second Play had carried on from the old position.
    Frames(29);
    EXPECT_TRUE(source_->isPlaying());  // counted from the second start
}

TEST_P(AudioSourceTest, NothingPlaysWithoutAClipOrWhileDisabled) {
    auto* empty = engine::GameObject::Create("Empty")->AddComponent<AudioSource>();
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    source_->SetEnabled(false);
    source_->Play();
    EXPECT_FALSE(source_->isPlaying());
    source_->SetEnabled(true);
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    source_->gameObject().SetActive(false);  // hiding the object silences it
    EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceTest, ChangingTheClipStops) {
    source_->Play();
    source_->SetClip(Clip(1.f));
    EXPECT_FALSE(source_->isPlaying());
    source_->Play();
    // 0.75 s lies past the end of the old clip but inside the new one, so the new clip's length
    // has to be the one that counts.
    Frames(45);
    EXPECT_TRUE(source_->isPlaying());
}

TEST_P(AudioSourceTest, VolumeAndPitchAreKeptInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each input goes to both setters. Volume is held to 0..1 and pitch to its two limits, with -1
    // and 0 both landing on kMinPitch. NaN compares false with everything, so a plain clamp can
    // let it through; here it has to become silence for the volume and normal speed for the pitch.
    const struct {
        float in, volume, pitch;
    } cases[] = {{0.5f, 0.5f, 0.5f},
                 {-1.f, 0.f, AudioSource::kMinPitch},
                 {0.f, 0.f, AudioSource::kMinPitch},
                 {7.f, 1.f, AudioSource::kMaxPitch},
                 {nan, 0.f, 1.f}};
    for (const auto& c : cases) {
        source_->SetVolume(c.in);
        source_->SetPitch(c.in);
        EXPECT_FLOAT_EQ(source_->volume(), c.volume) << c.in;
        EXPECT_FLOAT_EQ(source_->pitch(), c.pitch) << c.in;
    }
}

TEST_P(AudioSourceTest, DestroyedPlayersLeaveTheSystem) {
    EXPECT_EQ(system_->sources().size(), 1u);
    source_->Play();
    engine::GameObject::Destroy(&source_->gameObject());
    // The frame lets the destruction take effect. From here on source_ points at a player that is
    // gone and must not be used.
    Frames(1);
    EXPECT_TRUE(system_->sources().empty());
    // Longer than the 30-frame clip, so the run passes the moment at which the destroyed player
    // would have stopped.
    Frames(40);  // nothing left to advance
}

// Silent is what headless runs and machines without a sound card get; Default opens the null
// driver under the tests (or falls back to silent); both keep the same state.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         ::testing::Values(AudioSystem::Output::Silent, AudioSystem::Output::Default),
                         [](const auto& info) {
                             // GoogleTest appends this to the test names, so it has to be unique
                             // for each value and hold only letters, digits or underscores.
                             return info.param == AudioSystem::Output::Silent ? "Silent" : "Default";
                         });

TEST(AudioSystem, DefaultOutputOpensADeviceOrFallsBackToSilence) {
    engine::Runtime runtime;
    auto* system = runtime.AddSystem<AudioSystem>(AudioSystem::Output::Default);
    // Falling back to silence is no failure: ok() has to hold either way, and only deviceKind
    // tells the two apart.
    EXPECT_TRUE(system->ok());
    const std::string kind = system->deviceKind();
    EXPECT_TRUE(kind == "openal" || kind == "silent") << kind;
}

TEST(AudioSystem, PlayersWithoutASystemKeepTheirSettings) {
    // No AudioSystem is added, so the play state and the volume have to be kept by the source
    // itself.
    engine::Runtime runtime;
    auto* source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Clip(0.2f));
    source->SetVolume(0.3f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}
