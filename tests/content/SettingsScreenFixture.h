// The settings screen as a scene built from the assets holds it: fresh stores for every test,
// a runtime with physics and sound that loads the scene, and the screen's own widgets by name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "game/settings/SettingManager.h"
#include "vehicle/VehicleSettings.h"

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        engine::QualitySettings::Reset();
        vehicle::VehicleSettings::Instance().Reset();
    }
    void TearDown() override {
        runtime.reset();
        vehicle::VehicleSettings::Instance().Reset();
        engine::PlayerPrefs::Close();
    }
    // Loads `scene` with whatever the test stored before, runs its first frame and finds the
    // settings screen in it.
    void LoadScene(const std::string& scene) {
        runtime = std::make_unique<engine::Runtime>();
        runtime->AddSystem<engine::PhysicsWorld>();
        runtime->AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        runtime->LoadSceneNow(scene);
        runtime->Frame(1.f / 60.f);
        for (const auto& o : runtime->objects())
            if (auto* m = o ? o->GetComponent<game::SettingManager>() : nullptr) settings = m;
        ASSERT_NE(settings, nullptr);
    }
    engine::GameObject* Widget(const std::string& name) const {
        engine::Transform* t = settings->Header[0].controlBody->transform().parent()->FindDeep(name);
        return t ? &t->gameObject() : nullptr;
    }
    void Click(const std::string& name) const {
        engine::GameObject* o = Widget(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->onClick.Invoke();
    }

    std::unique_ptr<engine::Runtime> runtime;
    game::SettingManager* settings = nullptr;
};
