// The bus's engine sound on a test bus: silent until the engine runs, then pitch with engine
// speed and loudness with the throttle.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "game/audio/EngineSound.h"
#include "support/FlatGround.h"
#include "vehicle/TestBus.h"

using game::EngineSound;

TEST(EngineSound, FollowsTheEngineSpeedAndTheThrottle) {
    testing_support::FlatGround ground;
    auto* bus = vehicle_test::MakeBus();
    EngineSound* sound = nullptr;
    {
        engine::Runtime::BuildScope batch;
        auto* holder = engine::GameObject::Create("ExteriorSound", &bus->transform());
        sound = holder->AddComponent<EngineSound>();
        engine::ClipSynth s(0.5f, true, 8000, 1);
        engine::ClipSynth::Tone t;
        t.duration = 0.5f;
        t.frequency = 50;
        s.AddTone(t);
        sound->clip = s.Build("idle");
    }
    ground.Steps(10);
    engine::AudioSource* source = sound->source();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.f);  // the engine has not caught yet
    ground.Seconds(2);
    ASSERT_TRUE(bus->engineRunning());
    EXPECT_NEAR(source->pitch(), 1.f, 0.02f);
    EXPECT_NEAR(source->volume(), sound->idleVolume, 0.01f);
    bus->SetInput({1, 0, 0, 0});
    float lastPitch = source->pitch();
    bool rose = false;
    for (int i = 0; i < 100; ++i) {
        ground.Steps(1);
        EXPECT_NEAR(source->pitch(), EngineSound::PitchFor(bus->engineRpm(), bus->tuning.idleRpm), 1e-4f);
        rose = rose || source->pitch() > lastPitch + 0.5f;
    }
    EXPECT_TRUE(rose);
    EXPECT_GT(source->volume(), 0.9f);  // full throttle
    // Deactivated (the camera link hides it) it stops; shown again it plays on.
    sound->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    sound->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    bus->KillEngine();
    ground.Steps(1);
    EXPECT_FLOAT_EQ(source->volume(), 0.f);
}

TEST(EngineSound, PitchAndVolumeRules) {
    EXPECT_FLOAT_EQ(EngineSound::PitchFor(600, 600), 1.f);
    EXPECT_FLOAT_EQ(EngineSound::PitchFor(1800, 600), 3.f);
    EXPECT_FLOAT_EQ(EngineSound::PitchFor(100, 600), 0.5f);  // never below half
    EXPECT_FLOAT_EQ(EngineSound::PitchFor(9000, 600), 4.f);  // the players' highest pitch
    EXPECT_FLOAT_EQ(EngineSound::PitchFor(1200, 0), 1.f);    // no idle speed to compare with
    EngineSound s;
    s.idleVolume = 0.3f;
    EXPECT_FLOAT_EQ(s.VolumeFor(0), 0.3f);
    EXPECT_FLOAT_EQ(s.VolumeFor(0.5f), 0.65f);
    EXPECT_FLOAT_EQ(s.VolumeFor(2), 1.f);
    EXPECT_FLOAT_EQ(s.VolumeFor(-1), 0.3f);
}
