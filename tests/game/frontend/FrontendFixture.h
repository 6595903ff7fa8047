// A small menu world for the front-end tests: a runtime with sound, an in-memory store, a
// recording ad service, and a one-click audio template whose click player tells whether a
// click sounded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "services/ads/AdService.h"
#include "support/RecordingAds.h"

namespace frontend_test {

using testing_support::RecordingAds;

inline game::AudioTemplate ClickTemplate() {
    auto entry = [](const std::string& name) {
        game::AudioData d;
        d.ClipName = name;
        engine::ClipSynth s(0.2f, false);
        engine::ClipSynth::Tone t;
        t.duration = 0.2f;
        s.AddTone(t);
        d.AudioClip = s.Build(name);
        d.Volume = 1;
        d.minPitch = d.maxPitch = 1;
        return d;
    };
    game::AudioTemplate t;
    t.LoopClip = {"Menu Music", "Rain Outside", "Rain Inside", "Horn"};
    t.audioDatas = {entry("Button Click"), entry("Main Menu"),   entry("Menu Music"),
                    entry("Rain Outside"), entry("Rain Inside"), entry("Horn")};
    return t;
}

class FrontendTest : public ::testing::Test {
protected:
    explicit FrontendTest(bool withAudio = true, bool withAds = true) : runtime_({.seed = 3}) {
        runtime_.AddSystem<engine::AudioSystem>();
        input = runtime_.AddSystem<engine::InputSystem>();
        engine::PlayerPrefs::OpenInMemory();
        if (withAudio) game::RegisterAudioManagerTemplate(ClickTemplate());
        if (withAds) services::AdService::SetInstance(&ads);
    }
    ~FrontendTest() override {
        services::AdService::SetInstance(nullptr);
        engine::PlayerPrefs::OpenInMemory();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Frame(1.f / 60.f);
    }
    engine::AudioSource* Player(const std::string& clip) {
        game::AudioManager* m = game::AudioManager::Instance.Get();
        if (!m) return nullptr;
        for (auto& d : m->audioDatas)
            if (d.ClipName == clip) return d._mySource.Get();
        return nullptr;
    }
    // Silences the click player, so the next check tells whether a click followed.
    void ArmClick() {
        if (auto* p = Player("Button Click")) p->Stop();
    }
    bool Clicked() {
        auto* p = Player("Button Click");
        return p && p->isPlaying();
    }

    // Holds a key down for one frame, then lets go.
    void Tap(engine::KeyCode key) {
        input->InjectKey(key, true);
        Frames(1);
        input->InjectKey(key, false);
        Frames(1);
    }

    engine::Runtime runtime_;
    engine::InputSystem* input = nullptr;
    RecordingAds ads;
};

}  // namespace frontend_test
