// The manager heard through a recording of a short run: a one-shot sounds where it was played,
// a loop sounds while it runs and is quiet once stopped, and a one-shot with sound effects off
// adds nothing.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "support/TempDir.h"
#include "support/WavFile.h"

using game::AudioManager;
using testing_support::WavFile;

TEST(AudioRecording, PlayedClipsAreHeardWhereTheyPlayedAndStoppedLoopsGoQuiet) {
    testing_support::TempDir dir;
    const std::string path = dir.str() + "/run.wav";
    {
        engine::Runtime runtime({.seed = 5});
        auto* audio = runtime.AddSystem<engine::AudioSystem>(engine::AudioSystem::Output::Record, path);
        ASSERT_TRUE(audio->ok());
        engine::PlayerPrefs::OpenInMemory();
        ASSERT_TRUE(game::RegisterAudioManagerTemplate());
        engine::SceneManager::Register("Test", [] {
            if (!AudioManager::Instance) engine::Resources::Load(AudioManager::kTemplateName);
        });
        runtime.LoadSceneNow("Test");
        AudioManager* m = AudioManager::Instance.Get();
        ASSERT_NE(m, nullptr);
        // 0.5 s "door"; horn from 2.0 s to 3.0 s; at 3.5 s a click with sound effects off.
        for (int frame = 1; frame <= 240; ++frame) {
            runtime.Frame(1.f / 60.f);
            if (frame == 30) m->AudioOneShot("door");
            if (frame == 120) m->BGSound(3, true);
            if (frame == 180) m->BGSound(3, false);
            if (frame == 210) {
                game::PrefManager::SetsoundEffect(0);
                m->AudioOneShot("Button Click");
            }
        }
    }
    engine::PlayerPrefs::OpenInMemory();
    const WavFile wav = WavFile::Read(path);
    ASSERT_TRUE(wav.ok);
    EXPECT_EQ(wav.frames(), 4u * 44100);
    EXPECT_LT(wav.Rms(0.0, 0.5), 1e-4);
    EXPECT_GT(wav.Rms(0.5, 1.2), 0.02);   // the door
    EXPECT_LT(wav.Rms(1.9, 2.0), 1e-4);   // door finished, horn not started
    EXPECT_GT(wav.Rms(2.0, 3.0), 0.05);   // the horn, held
    EXPECT_LT(wav.Rms(3.01, 4.0), 1e-4);  // released: quiet, and the muted click added nothing
}
