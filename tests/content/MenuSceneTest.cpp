// The menu scene as built from its data: the showroom, every panel bound, the way from the main
// panel through the garage and the map to the route, and a staged load that spreads its work.
#include <gtest/gtest.h>

#include <set>

#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/frontend/Levels.h"
#include "game/frontend/MenuManager.h"
#include "game/garage/MouseOrbit.h"
#include "game/route/GameManager.h"
#include "support/LogCapture.h"

using engine::GameObject;

namespace {
GameObject* Named(engine::Runtime& rt, const std::string& name) {
    for (const auto& o : rt.objects())
        if (o && o->name() == name) return o.get();
    return nullptr;
}
void Press(engine::Runtime& rt, const std::string& name) {
    GameObject* o = Named(rt, name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->activeInHierarchy()) << name << " is not on screen";
    o->GetComponent<engine::Button>()->onClick.Invoke();
}
std::string TextOf(engine::Runtime& rt, const std::string& name) {
    GameObject* o = Named(rt, name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "";
}
}  // namespace

TEST(MenuScene, FromTheMainPanelThroughTheGarageAndTheMapToTheStoredRoute) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::PhysicsWorld>();
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        testing_support::LogCapture log;
        rt.LoadSceneNow("Garage");
        rt.Frame(1.f / 60.f);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        game::MenuManager* menu = game::MenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
        // The showroom: the stand, the bus on it, a light with shadows, the orbit camera.
        ASSERT_NE(Named(rt, "SpawnPoint"), nullptr);
        EXPECT_NE(Named(rt, "ShowroomBus0"), nullptr);
        ASSERT_NE(engine::Light::sun(), nullptr);
        EXPECT_NE(engine::Light::sun()->shadows(), engine::LightShadows::None);
        ASSERT_NE(menu->cameraOrbit, nullptr);
        EXPECT_FALSE(menu->cameraOrbit->canRotate);
        EXPECT_EQ(TextOf(rt, "CashText"), "500");
        // The menu music sounds (the stored switch is on by default).
        ASSERT_NE(game::AudioManager::Instance.Get(), nullptr);
        bool music = false;
        for (auto& d : game::AudioManager::Instance->audioDatas)
            if (d.ClipName == "Menu Music" && d._mySource && d._mySource->isPlaying()) music = true;
        EXPECT_TRUE(music);

        Press(rt, "PlayBtn");
        EXPECT_TRUE(menu->navigation._GaragePanel->activeSelf());
        EXPECT_TRUE(menu->cameraOrbit->canRotate);
        Press(rt, "Next");
        ASSERT_TRUE(menu->navigation._LevelPanel->activeSelf());
        rt.Frame(1.f / 60.f);
        EXPECT_EQ(TextOf(rt, "FromText"), "MORBI");
        EXPECT_EQ(TextOf(rt, "DistanceText"), "172 KM");
        // Nine pins, each on the map; towns labelled upper-cased.
        for (int i = 0; i < 9; ++i) EXPECT_NE(Named(rt, "Pin" + std::to_string(i)), nullptr) << i;
        std::set<std::string> towns;
        for (int i = 0; i < 9; ++i) towns.insert(TextOf(rt, "TownName" + std::to_string(i)));
        EXPECT_EQ(towns, (std::set<std::string>{"AMRELI", "HALVED", "JASDAN", "JETPUR", "LIMBDI", "MAHUVA",
                                                "MANGROL", "MORBI", "RAJKOT"}));
        Press(rt, "Pin3");
        Press(rt, "Weather1");
        Press(rt, "Day2");
        EXPECT_EQ(game::PrefManager::MapId(), 3);
        EXPECT_EQ(TextOf(rt, "ToText"), "LIMBDI");
        EXPECT_EQ(game::PrefManager::WeatherCycle(), 1);
        EXPECT_EQ(game::PrefManager::DayCycle(), 2);
        // The shared button goes back to the garage, then to the main panel.
        menu->navigation.backBtn->onClick.Invoke();
        EXPECT_TRUE(menu->navigation._GaragePanel->activeSelf());
        menu->navigation.backBtn->onClick.Invoke();
        EXPECT_TRUE(menu->navigation._MenuPanel->activeSelf());
        Press(rt, "PlayBtn");
        Press(rt, "Next");
        Press(rt, "StartBtn");
        for (int i = 0; i < 30 && rt.activeScene() != "GamePlay"; ++i) rt.Frame(1.f / 60.f);
        ASSERT_EQ(rt.activeScene(), "GamePlay");
        rt.Frame(1.f / 60.f);
        ASSERT_NE(game::GameManager::Instance.Get(), nullptr);
        EXPECT_EQ(game::GameManager::Instance->levelNo, 3);
    }
    engine::PlayerPrefs::Close();
}

TEST(MenuScene, TheStoreTheDrawerAndTheOnlinePanelOpenAndClose) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        rt.LoadSceneNow("Garage");
        rt.Frame(1.f / 60.f);
        game::MenuManager* menu = game::MenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
        Press(rt, "StoreBtn");
        EXPECT_TRUE(menu->navigation._StorePanel->activeSelf());
        EXPECT_FALSE(menu->navigation.backBtn->gameObject().activeSelf());
        Press(rt, "StoreBackBtn");
        EXPECT_FALSE(menu->navigation._StorePanel->activeSelf());
        EXPECT_TRUE(menu->navigation.backBtn->gameObject().activeSelf());
        EXPECT_FALSE(menu->navigation.storeBackBtn->activeSelf());

        Press(rt, "MoreBtn");
        for (int i = 0; i < 30; ++i) rt.Frame(1.f / 60.f);
        Press(rt, "RateBtn");
        ASSERT_FALSE(engine::Application::openedUrls().empty());
        EXPECT_NE(engine::Application::openedUrls().back().find("/store/apps/details?id=com.coachway.game"),
                  std::string::npos);
        Press(rt, "BlackBG");  // a tap beside the drawer closes it
        for (int i = 0; i < 30; ++i) rt.Frame(1.f / 60.f);
        EXPECT_FALSE(menu->navigation._MoreOptionPanel->activeSelf());
        Press(rt, "MoreBtn");  // and the next press opens it again
        EXPECT_TRUE(menu->navigation._MoreOptionPanel->activeSelf());

        Press(rt, "OnlineBtn");
        EXPECT_TRUE(menu->navigation._RoomPanel->activeSelf());
        EXPECT_NE(TextOf(rt, "RoomBody").find("not available"), std::string::npos);
        menu->navigation.backBtn->onClick.Invoke();
        EXPECT_FALSE(menu->navigation._RoomPanel->activeSelf());
        EXPECT_TRUE(menu->navigation._MenuPanel->activeSelf());
    }
    engine::PlayerPrefs::Close();
}

TEST(MenuScene, ABackgroundLoadSpreadsTheMenuOverSeveralFrames) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime::Settings settings;
        settings.waitForLoadWork = true;  // the sounds' worker is waited for, not raced
        engine::Runtime rt(settings);
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        engine::SceneManager::Register("Empty", [] {});
        rt.LoadSceneNow("Empty");
        auto op = engine::SceneManager::LoadSceneAsync("Garage");
        op->allowSceneActivation = false;
        std::vector<float> progress;
        for (int i = 0; i < 60 && op->progress < 0.9f; ++i) {
            rt.Frame(1.f / 60.f);
            progress.push_back(op->progress);
        }
        // Preparation steps one a frame (the sounds on the load's worker): never all in one frame.
        ASSERT_GE(progress.size(), 2u);
        EXPECT_LT(progress.front(), 0.9f);
        EXPECT_FLOAT_EQ(progress.back(), 0.9f);
        EXPECT_EQ(rt.activeScene(), "Empty");
        // Nor is the scene made in one frame: the room and the screens are there ahead of the
        // switch, dormant (no canvas or renderer enabled yet), the controller comes with it.
        const size_t ahead = rt.ObjectCount();
        EXPECT_NE(Named(rt, "MenuPanel"), nullptr);
        EXPECT_EQ(Named(rt, "MenuManager"), nullptr);
        EXPECT_TRUE(engine::MeshRenderer::Enabled().empty());
        op->allowSceneActivation = true;
        rt.Frame(1.f / 60.f);
        EXPECT_EQ(rt.activeScene(), "Garage");
        EXPECT_NE(game::MenuManager::Instance.Get(), nullptr);
        EXPECT_GT(rt.ObjectCount(), ahead);
        EXPECT_FALSE(engine::MeshRenderer::Enabled().empty());
    }
    engine::PlayerPrefs::Close();
}

TEST(MenuScene, TheGaragePanelStepsBuysSelectsAndUpgradesTheShownBus) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        game::PrefManager::SetPlayerLocalMoney(20000);
        testing_support::LogCapture log;
        rt.LoadSceneNow("Garage");
        rt.Frame(1.f / 60.f);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        Press(rt, "PlayBtn");
        // Bus 0 is the player's and selected: no buy control, no lock, no price.
        EXPECT_FALSE(Named(rt, "BuySelect")->activeSelf());
        EXPECT_FALSE(Named(rt, "Lock")->activeSelf());
        EXPECT_EQ(TextOf(rt, "SpeedText"), "88.1");

        // The next bus: its card, price, video progress and model on the stand.
        Press(rt, "NextBus");
        rt.Frame(1.f / 60.f);
        EXPECT_EQ(TextOf(rt, "BusName"), "COASTAL LINER");
        EXPECT_EQ(TextOf(rt, "PriceText"), "5,000");
        EXPECT_TRUE(Named(rt, "Lock")->activeSelf());
        GameObject* ad = Named(rt, "UnlockAd");
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(engine::UiScreen::FindIn(ad, "Text")->GetComponent<engine::Text>()->text(), "0/2");
        EXPECT_NE(Named(rt, "ShowroomBus1"), nullptr);
        EXPECT_EQ(Named(rt, "ShowroomBus0"), nullptr);
        EXPECT_EQ(game::PrefManager::PlayerSelectedCar(), 0);

        // Buying: the panel cancels, then confirms.
        Press(rt, "BuySelect");
        EXPECT_TRUE(Named(rt, "PurchasePanel")->activeSelf());
        EXPECT_EQ(TextOf(rt, "CashLineText"), "- 5000");
        Press(rt, "PurchaseCancel");
        EXPECT_FALSE(Named(rt, "PurchasePanel")->activeSelf());
        EXPECT_EQ(game::PrefManager::PlayerLocalMoney(), 20000);
        Press(rt, "BuySelect");
        Press(rt, "PurchaseConfirm");
        EXPECT_EQ(game::PrefManager::PlayerLocalMoney(), 15000);
        EXPECT_EQ(TextOf(rt, "CashText"), "15000");
        EXPECT_TRUE(game::PrefManager::GetCarLockStatus(1));
        EXPECT_EQ(game::PrefManager::PlayerSelectedCar(), 1);
        EXPECT_FALSE(Named(rt, "Lock")->activeSelf());

        // Two engine levels: 500 and 1,000; the gauge and the next price follow.
        Press(rt, "UpgradeBtn");
        Press(rt, "TrackUpgrade0");
        Press(rt, "TrackUpgrade0");
        EXPECT_EQ(game::PrefManager::PlayerLocalMoney(), 13500);
        EXPECT_EQ(TextOf(rt, "TrackLevel0"), "2");
        EXPECT_EQ(TextOf(rt, "TrackPrice0"), "1500");
        EXPECT_EQ(TextOf(rt, "TrackLevel1"), "0");
        Press(rt, "UpgradeClose");
        EXPECT_FALSE(Named(rt, "UpgradePanel")->activeSelf());
        EXPECT_TRUE(Named(rt, "GaragePanel")->activeSelf());

        // The last bus is beyond the wallet: the alert, and its close.
        for (int i = 0; i < 6; ++i) Press(rt, "NextBus");
        EXPECT_EQ(TextOf(rt, "BusName"), "METRO STRETCH");
        Press(rt, "BuySelect");
        EXPECT_TRUE(Named(rt, "MoneyLack")->activeSelf());
        EXPECT_FALSE(Named(rt, "PurchasePanel")->activeSelf());
        Press(rt, "MoneyLackClose");
        EXPECT_FALSE(Named(rt, "MoneyLack")->activeSelf());
        EXPECT_EQ(game::PrefManager::PlayerLocalMoney(), 13500);
        EXPECT_EQ(game::PrefManager::PlayerSelectedCar(), 1);
    }
    engine::PlayerPrefs::Close();
}

// An upgrade beyond the wallet opens the store over the upgrade panel; once the store's own back
// control closes it, the top bar's shared button still leads back out: to the garage, then to
// the main panel (not to settings, which would leave the garage with no way back).
TEST(MenuScene, AfterTheStoreOpenedByAnUpgradeTheSharedButtonLeadsBackToTheMainPanel) {
    engine::PlayerPrefs::OpenInMemory();
    {
        engine::Runtime rt;
        rt.AddSystem<engine::AudioSystem>();
        content::RegisterAll();
        game::PrefManager::SetPlayerLocalMoney(100);  // the first engine level costs 500
        testing_support::LogCapture log;
        rt.LoadSceneNow("Garage");
        rt.Frame(1.f / 60.f);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        game::MenuManager* menu = game::MenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
        const game::MenuNavigation& n = menu->navigation;
        auto icon = [&] { return n._Setting_Back.sprite().name; };
        Press(rt, "PlayBtn");
        Press(rt, "UpgradeBtn");
        Press(rt, "TrackUpgrade0");
        EXPECT_EQ(game::PrefManager::PlayerLocalMoney(), 100);
        EXPECT_TRUE(n._StorePanel->activeSelf());
        EXPECT_FALSE(n.backBtn->gameObject().activeSelf());
        Press(rt, "StoreBackBtn");
        EXPECT_FALSE(n._StorePanel->activeSelf());
        EXPECT_TRUE(Named(rt, "UpgradePanel")->activeSelf());
        EXPECT_EQ(icon(), "_Undo");
        Press(rt, "BackBtn");
        EXPECT_FALSE(n._SettingPanel->activeSelf());
        EXPECT_FALSE(Named(rt, "UpgradePanel")->activeSelf());
        EXPECT_TRUE(n._GaragePanel->activeSelf());
        EXPECT_EQ(icon(), "_Undo");
        Press(rt, "BackBtn");
        EXPECT_FALSE(n._SettingPanel->activeSelf());
        EXPECT_FALSE(n._GaragePanel->activeSelf());
        EXPECT_TRUE(n._MenuPanel->activeSelf());
        EXPECT_EQ(icon(), "_setting");
        Press(rt, "BackBtn");  // and from there it opens settings, as ever
        EXPECT_TRUE(n._SettingPanel->activeSelf());
    }
    engine::PlayerPrefs::Close();
}
