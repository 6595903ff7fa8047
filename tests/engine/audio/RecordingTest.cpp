// Recording a run through the loopback device: the file holds exactly the simulated time, and
// what played is heard where it played.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using engine::AudioSource;
using engine::AudioSystem;
using engine::ClipSynth;
using testing_support::TempDir;
using testing_support::WavFile;

namespace {

engine::AudioClipPtr Beep(float seconds, bool loop) {
    ClipSynth s(seconds, loop);
    ClipSynth::Tone t;
    t.duration = seconds;
    t.frequency = loop ? 400.f : 660.f;  // 400 Hz fits whole cycles into the loop
    t.envelope = loop ? ClipSynth::Envelope{0, 0, 1, 0} : ClipSynth::Envelope{0.005f, 0.05f, 0.8f, 0.02f};
    s.AddTone(t);
    return s.Build(loop ? "hum" : "beep", 0.8f);
}

// Plays a 0.25 s beep at 0.5 s and runs a loop from 1.0 s to 2.0 s in a 3 s run.
WavFile RecordRun(const std::string& path, uint64_t* recordedFrames) {
    {
        engine::Runtime runtime({.seed = 1});
        auto* audio = runtime.AddSystem<AudioSystem>(AudioSystem::Output::Record, path);
        EXPECT_TRUE(audio->ok());
        EXPECT_EQ(audio->deviceKind(), "loopback");
        runtime.RegisterScene("Test", [] {});
        runtime.LoadSceneNow("Test");
        auto* go = engine::GameObject::Create("Speakers");
        auto* shot = go->AddComponent<AudioSource>();
        shot->SetClip(Beep(0.25f, false));
        auto* hum = go->AddComponent<AudioSource>();
        hum->SetClip(Beep(0.5f, true));
        hum->SetLoop(true);
        hum->SetVolume(0.5f);
        // Calls made after frame N's updates are heard from N/60 s on.
        for (int frame = 1; frame <= 180; ++frame) {
            runtime.Frame(1.f / 60.f);
            if (frame == 30) shot->Play();
            if (frame == 60) hum->Play();
            if (frame == 120) hum->Stop();
        }
        *recordedFrames = audio->recordedFrames();
    }
    return WavFile::Read(path);
}

}  // namespace

TEST(Recording, HoldsEverySimulatedSecondAndWhatPlayedWhere) {
    TempDir dir;
    uint64_t recorded = 0;
    const WavFile wav = RecordRun(dir.str() + "/run.wav", &recorded);
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 44100);
    // 180 frames of 1/60 s: exactly 3 s of samples, whatever the wall clock did.
    EXPECT_EQ(wav.frames(), 132300u);
    EXPECT_EQ(recorded, 132300u);

    EXPECT_LT(wav.Rms(0.0, 0.5), 1e-4);    // nothing before the beep
    EXPECT_GT(wav.Rms(0.5, 0.74), 0.05);   // the beep
    EXPECT_LT(wav.Rms(0.80, 0.98), 1e-4);  // the beep is over, the loop not started
    EXPECT_GT(wav.Rms(1.0, 1.98), 0.05);   // the loop, round several times
    EXPECT_LT(wav.Rms(2.01, 3.0), 1e-4);   // the stopped loop went quiet
}

TEST(Recording, SameRunRecordsTheSameSamples) {
    TempDir dir;
    uint64_t a = 0, b = 0;
    const WavFile first = RecordRun(dir.str() + "/a.wav", &a);
    const WavFile second = RecordRun(dir.str() + "/b.wav", &b);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.samples, second.samples);
}

TEST(Recording, UnwritablePathIsReportedAndTheGameStillRuns) {
    testing_support::LogCapture log;
    engine::Runtime runtime;
    auto* audio =
        runtime.AddSystem<AudioSystem>(AudioSystem::Output::Record, "/nonexistent-folder/x/run.wav");
    EXPECT_FALSE(audio->ok());
    EXPECT_EQ(audio->deviceKind(), "silent");
    EXPECT_TRUE(log.HasErrorContaining("cannot write the recording"));
    runtime.Frame(1.f / 60.f);
    EXPECT_FALSE(audio->FinishRecording());
}
