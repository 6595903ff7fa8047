// The quick-start menu: choices are stored at once and DRIVE loads the stored route.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/route/GameManager.h"

namespace {
engine::Button* FindButton(engine::Runtime& rt, const std::string& name) {
    for (const auto& o : rt.objects())
        if (o && o->name() == name) return o->GetComponent<engine::Button>();
    return nullptr;
}
std::string TextOf(engine::Runtime& rt, const std::string& name) {
    for (const auto& o : rt.objects())
        if (o && o->name() == name)
            if (auto* t = o->GetComponent<engine::Text>()) return t->text();
    return "";
}
}  // namespace

TEST(MenuScene, ChoicesAreStoredAtOnceAndDriveLoadsTheRoute) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::PhysicsWorld>();
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        rt.LoadSceneNow("Garage");
        rt.Frame(1.f / 60.f);
        EXPECT_EQ(TextOf(rt, "RouteValue"), "MORBI - AMRELI");
        EXPECT_EQ(TextOf(rt, "WalletText"), std::to_string(game::PrefManager::PlayerLocalMoney()));

        FindButton(rt, "RoutePrev")->onClick.Invoke();  // wraps to the last route
        EXPECT_EQ(game::PrefManager::MapId(), 8);
        EXPECT_EQ(TextOf(rt, "RouteValue"), "LIMBDI - MAHUVA");
        FindButton(rt, "BusNext")->onClick.Invoke();
        EXPECT_EQ(game::PrefManager::PlayerSelectedCar(), 1);
        FindButton(rt, "WeatherNext")->onClick.Invoke();
        EXPECT_EQ(game::PrefManager::WeatherCycle(), 1);
        FindButton(rt, "DayNext")->onClick.Invoke();
        EXPECT_EQ(game::PrefManager::DayCycle(), 1);

        FindButton(rt, "DriveBtn")->onClick.Invoke();
        for (int i = 0; i < 30 && rt.activeScene() != "GamePlay"; ++i) rt.Frame(1.f / 60.f);
        ASSERT_EQ(rt.activeScene(), "GamePlay");
        rt.Frame(1.f / 60.f);
        ASSERT_NE(game::GameManager::Instance.Get(), nullptr);
        EXPECT_EQ(game::GameManager::Instance->levelNo, 8);
    }
    engine::PlayerPrefs::Close();
}
