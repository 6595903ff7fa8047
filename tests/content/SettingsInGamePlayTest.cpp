// The gameplay scene's settings screen, manual gear control and engine sounds as built from
// the assets: the screen starts with the scene, its layout's controls reach the handlers, and
// the spawned bus carries its engine sounds and camera link.
#include <gtest/gtest.h>

#include "SettingsScreenFixture.h"
#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/EngineSound.h"
#include "game/route/GameManager.h"
#include "game/route/DrivingAssists.h"
#include "game/settings/GenralManager.h"
#include "game/route/HudTextSize.h"
#include "game/route/RouteSettingsLink.h"
#include "game/route/RouteHud.h"
#include "vehicle/DrivingControls.h"
#include "game/route/UIManager.h"
#include "game/traffic/TrafficManager.h"
#include "game/settings/EngineSoundCameraLink.h"
#include "game/settings/ManualGear.h"
#include "game/settings/SettingManager.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/SteeringButtons.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/VehicleSettings.h"

namespace {

class SettingsInGamePlay : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // Has to sit between the base SetUp, which opens a fresh store, and LoadScene, which
        // spawns the bus from the stored choice.
        game::PrefManager::SetPlayerSelectedCar(2);  // the bus that keeps its cab as built
        // A fatal failure inside LoadScene only leaves LoadScene; the wrapper makes SetUp stop as
        // well, before the registry is read.
        ASSERT_NO_FATAL_FAILURE(LoadScene("GamePlay"));
        registry = game::GenralManager::Instance.Get();
        ASSERT_NE(registry, nullptr);
    }
    game::GenralManager* registry = nullptr;

    engine::GameObject* HudWidget(const std::string& name) const {
        for (const auto& o : runtime->objects())
            if (o && o->name() == name) return o.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(SettingsInGamePlay, TheScreenStartsWithTheSceneInsideThePauseOverlay) {
    EXPECT_TRUE(settings->isGamePlay);
    EXPECT_FALSE(settings->isMenu);
    EXPECT_TRUE(settings->isLoad);
    // Its widgets sit in the (closed) settings window; the manager itself runs from the start.
    auto* ui = game::GameManager::Instance->uiManager;
    EXPECT_FALSE(ui->settingWindow->activeSelf());
    EXPECT_TRUE(settings->Header[0].controlBody->transform().IsChildOf(ui->settingWindow->transform()));
    EXPECT_EQ(settings->controllSettings.steeringSensitivirtText->text().size(), 3u);  // "2.0" or "2,0"
    EXPECT_EQ(settings->GraphicSettings.cameraFarText->text(), "500.0");  // the default level's preset
    EXPECT_FLOAT_EQ(registry->camera->farClipPlane(), 500.f);
    ASSERT_NE(registry->Steer, nullptr);
    EXPECT_FLOAT_EQ(registry->Steer->returnSpeed, 2.f);
    EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController, vehicle::MobileController::TouchScreen);
}

TEST_F(SettingsInGamePlay, LayoutControlsReachTheHandlers) {
    // Gear 1 is manual. The stored value, the two gear objects and the vehicle flag have to change
    // together.
    Click("Gear1");
    EXPECT_EQ(game::PrefManager::SettingGear(), 1);
    ASSERT_NE(registry->ManualGear, nullptr);
    EXPECT_TRUE(registry->ManualGear->activeSelf());
    EXPECT_NE(registry->ManualGear->GetComponent<game::ManualGear>(), nullptr);
    EXPECT_FALSE(registry->AutoGear->activeSelf());
    EXPECT_FALSE(vehicle::VehicleSettings::Instance().useAutomaticGear);
    // Level 3 brings its own view distance: the far plane goes from the default level's 500 to
    // 1000 without a slider being moved.
    Click("Quality3");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_TRUE(Widget("BatteryWarning")->activeSelf());
    EXPECT_FLOAT_EQ(registry->camera->farClipPlane(), 1000.f);
    Click("Steer0");
    EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileController,
              vehicle::MobileController::SteeringWheel);
    EXPECT_TRUE(Widget("SteerSensSlider")->activeSelf());
    // The slider writes through to the wheel, whose returnSpeed starts at 2.
    Widget("SteerSensSlider")->GetComponent<engine::Slider>()->SetValue(4.f);
    EXPECT_FLOAT_EQ(registry->Steer->returnSpeed, 4.f);
    Click("Tab3");
    // Only activeSelf can tell the tabs apart here, because the closed window keeps them inactive
    // in the hierarchy.
    EXPECT_TRUE(settings->Header[3].controlBody->activeSelf());
    EXPECT_FALSE(settings->Header[0].controlBody->activeSelf());
    Click("EngineSound0");
    EXPECT_EQ(game::PrefManager::EngineSoundEffect(), 0);
}

TEST_F(SettingsInGamePlay, TheBusCarriesItsEngineSoundsAndCameraLink) {
    engine::GameObject* bus = game::GameManager::Instance->PlayerCar.Get();
    ASSERT_NE(bus, nullptr);
    auto* link = bus->GetComponentInChildren<game::EngineSoundCameraLink>();
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isSwitchInterior);  // the third bus keeps its cab as built
    auto* camera = registry->VehicleCamera->GetComponent<vehicle::DrivingCamera>();
    EXPECT_FLOAT_EQ(camera->tpsDistance, 18.f);
    EXPECT_FLOAT_EQ(camera->tpsHeight, 6.2f);
    ASSERT_NE(link->exteriorSounds.Get(), nullptr);
    ASSERT_NE(link->TPerson.Get(), nullptr);
    ASSERT_NE(link->FPerson.Get(), nullptr);
    ASSERT_NE(link->innerCamera.Get(), nullptr);
    // The view starts outside, so just one of the two sound sets may be active.
    EXPECT_TRUE(link->exteriorSounds->activeSelf());
    EXPECT_FALSE(link->interiorSounds->activeSelf());
    auto* outside = link->exteriorSounds->GetComponent<game::EngineSound>();
    ASSERT_NE(outside, nullptr);
    ASSERT_NE(outside->source()->clip(), nullptr);
    EXPECT_EQ(outside->source()->clip()->name(), "Engine Exterior");
    EXPECT_TRUE(outside->source()->isPlaying());
    // 150 frames are 2.5 s, which leaves about a second after the catch for the volume to rise and
    // the pitch to settle.
    for (int i = 0; i < 150; ++i) runtime->Frame(1.f / 60.f);  // the engine catches after 1.5 s
    EXPECT_GT(outside->source()->volume(), 0.2f);
    EXPECT_NEAR(outside->source()->pitch(), 1.f, 0.1f);  // idling
    camera->ChangeCamera(vehicle::CameraMode::FirstPerson);
    // One frame has to be enough for the sounds to follow the camera.
    runtime->Frame(1.f / 60.f);
    EXPECT_FALSE(link->exteriorSounds->activeSelf());
    EXPECT_TRUE(link->interiorSounds->activeSelf());
    // Being active is not enough: the inner source sat inactive until the switch and has to be
    // started too.
    EXPECT_TRUE(link->interiorSounds->GetComponent<game::EngineSound>()->source()->isPlaying());
}

TEST_F(SettingsInGamePlay, TheHudSteeringFollowsEveryChangeOfTheSteeringMode) {
    // Options: 0 wheel, 1 buttons, 2 tilt (its indicator and recentre control), 3 joystick.
    auto expectShown = [&](int option) {
        SCOPED_TRACE(testing::Message() << "option " << option);
        for (const char* name : {"SteerLeftBtn", "SteerRightBtn"}) {
            ASSERT_NE(HudWidget(name), nullptr) << name;
            EXPECT_EQ(HudWidget(name)->activeSelf(), option == 1) << name;
        }
        ASSERT_NE(HudWidget("SteeringWheel"), nullptr);
        EXPECT_EQ(HudWidget("SteeringWheel")->activeSelf(), option == 0);
        ASSERT_NE(HudWidget("Joystick"), nullptr);
        EXPECT_EQ(HudWidget("Joystick")->activeSelf(), option == 3);
        for (const char* name : {"TiltIndicator", "RecentreBtn"}) {
            ASSERT_NE(HudWidget(name), nullptr) << name;
            EXPECT_EQ(HudWidget(name)->activeSelf(), option == 2) << name;
        }
    };
    expectShown(1);  // a fresh install steers with the buttons
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to) {
            if (from == to) continue;
            SCOPED_TRACE(testing::Message() << from << " to " << to);
            Click("Steer" + std::to_string(from));
            runtime->Frame(1.f / 60.f);
            Click("Steer" + std::to_string(to));
            runtime->Frame(1.f / 60.f);
            expectShown(to);
        }

    // A button held as its row hides does not keep steering when the buttons come back.
    Click("Steer1");
    runtime->Frame(1.f / 60.f);
    vehicle::SteeringButtons* buttons = nullptr;
    for (const auto& o : runtime->objects())
        if (auto* b = o ? o->GetComponent<vehicle::SteeringButtons>() : nullptr) buttons = b;
    ASSERT_NE(buttons, nullptr);
    buttons->SetLeft(true);
    for (int i = 0; i < 30; ++i) runtime->Frame(1.f / 60.f);
    EXPECT_LT(buttons->value(), 0.f);
    Click("Steer0");
    runtime->Frame(1.f / 60.f);
    Click("Steer1");
    for (int i = 0; i < 60; ++i) runtime->Frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(buttons->value(), 0.f);
}

// Each assist of the gameplay tab is off on a fresh install and takes effect the moment its
// option is touched: stored, shown and applied to the route under way.
TEST_F(SettingsInGamePlay, TheAssistsApplyTheMomentTheirOptionIsTouched) {
    // The settings reach the route's helpers through the registry's link alone.
    auto* link = dynamic_cast<game::RouteSettingsLink*>(registry->Route);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->assists, nullptr);
    ASSERT_NE(link->hud, nullptr);
    ASSERT_NE(link->textSize, nullptr);
    ASSERT_NE(registry->Controls, nullptr);
    auto* speed = HudWidget("SpeedText")->GetComponent<engine::Text>();
    const int normalSize = speed->fontSize;
    const char* rows[] = {"SteeringAssist", "SpeedHold", "ZoneCue", "CornerShapes", "LargeText"};
    auto applied = [&] {
        return std::vector<bool>{link->assists->steeringAssist, link->assists->speedHold, link->hud->zoneCue,
                                 link->hud->cornerShapes, link->textSize->large()};
    };
    EXPECT_EQ(applied(), std::vector<bool>(5, false));
    for (const char* row : rows) {
        EXPECT_TRUE(Widget(std::string(row) + "0Outline")->activeSelf()) << row;
        EXPECT_FALSE(Widget(std::string(row) + "1Outline")->activeSelf()) << row;
    }
    EXPECT_EQ(speed->fontSize, normalSize);

    for (size_t i = 0; i < 5; ++i) {
        Click(std::string(rows[i]) + "1");
        std::vector<bool> expected(5, false);
        for (size_t k = 0; k <= i; ++k) expected[k] = true;
        EXPECT_EQ(applied(), expected) << rows[i];
        EXPECT_TRUE(Widget(std::string(rows[i]) + "1Outline")->activeSelf()) << rows[i];
    }
    EXPECT_EQ(game::PrefManager::SteeringAssist(), 1);
    EXPECT_EQ(game::PrefManager::SpeedHold(), 1);
    EXPECT_EQ(game::PrefManager::ZoneCue(), 1);
    EXPECT_EQ(game::PrefManager::CornerShapes(), 1);
    EXPECT_EQ(game::PrefManager::LargeText(), 1);
    EXPECT_EQ(speed->fontSize, static_cast<int>(std::lround(normalSize * game::HudTextSize::kLarge)));
    // The first stand waits with no corner inside: every corner shows its cross.
    runtime->Frame(1.f / 60.f);
    for (const char* corner : {"CornerFL", "CornerFR", "CornerBL", "CornerBR"}) {
        EXPECT_TRUE(HudWidget(std::string(corner) + "Out")->activeSelf()) << corner;
        EXPECT_FALSE(HudWidget(std::string(corner) + "In")->activeSelf()) << corner;
    }
    Click("CornerShapes0");
    Click("LargeText0");
    runtime->Frame(1.f / 60.f);
    EXPECT_FALSE(HudWidget("CornerFLOut")->activeSelf());
    EXPECT_EQ(speed->fontSize, normalSize);
}

// A key button waits for the next key, which becomes that action's key at once: stored, on
// the button, and driving the bus.
TEST_F(SettingsInGamePlay, AKeyButtonTakesTheNextKeyPressed) {
    auto* input = runtime->AddSystem<engine::InputSystem>();
    auto caption = [&](int i) { return settings->gamePlaySettings.keyCaptions.at(static_cast<size_t>(i))->text(); };
    EXPECT_EQ(caption(0), "GAS W");
    EXPECT_EQ(caption(3), "RIGHT D");
    Click("Key0");
    EXPECT_EQ(settings->remapping(), 0);
    EXPECT_EQ(caption(0), "GAS ?");
    input->InjectKey(engine::KeyCode::Escape, true);  // Escape leaves the key as it was
    runtime->Frame(1.f / 60.f);
    input->InjectKey(engine::KeyCode::Escape, false);
    runtime->Frame(1.f / 60.f);
    EXPECT_EQ(settings->remapping(), -1);
    EXPECT_EQ(caption(0), "GAS W");

    Click("Key0");
    input->InjectKey(engine::KeyCode::I, true);
    runtime->Frame(1.f / 60.f);
    input->InjectKey(engine::KeyCode::I, false);
    runtime->Frame(1.f / 60.f);
    EXPECT_EQ(settings->remapping(), -1);
    EXPECT_EQ(caption(0), "GAS I");
    EXPECT_EQ(game::PrefManager::KeyBindings(), "I,S,A,D");
    EXPECT_EQ(registry->Controls->keys.gas, engine::KeyCode::I);
    // Taking the brake's key gives the brake the key given up.
    Click("Key0");
    input->InjectKey(engine::KeyCode::S, true);
    runtime->Frame(1.f / 60.f);
    input->InjectKey(engine::KeyCode::S, false);
    runtime->Frame(1.f / 60.f);
    EXPECT_EQ(game::PrefManager::KeyBindings(), "S,I,A,D");
    EXPECT_EQ(caption(1), "BRAKE I");
}

// Tilt steering: the lean of the sensor's first reading is straight ahead, the recentre
// control takes the lean of the moment instead, and the indicator's needle shows the lean.
TEST_F(SettingsInGamePlay, TheRecentreControlTakesTheLeanOfTheMomentAsStraight) {
    auto* input = runtime->AddSystem<engine::InputSystem>();
    Click("Steer2");
    runtime->Frame(1.f / 60.f);
    const auto lean = [](float degrees) {
        const float r = degrees / 57.29578f;
        return engine::Vector3{std::sin(r), 0, -std::cos(r)};
    };
    vehicle::DrivingControls* controls = registry->Controls;
    input->InjectAcceleration(lean(4));  // the sensor's first reading: straight ahead
    for (int i = 0; i < 3; ++i) runtime->Frame(1.f / 60.f);
    EXPECT_NEAR(controls->tilt().neutralDegrees(), 4, 1e-2f);
    input->InjectAcceleration(lean(22));
    for (int i = 0; i < 3; ++i) runtime->Frame(1.f / 60.f);
    EXPECT_NEAR(controls->tiltLean(), 18, 1e-2f);
    EXPECT_GT(controls->tiltSteer(), 0.f);
    auto* needle = HudWidget("TiltNeedle")->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(needle->anchoredPosition().x, 18.f / 30.f * 150.f, 0.5f);
    HudWidget("RecentreBtn")->GetComponent<engine::Button>()->onClick.Invoke();
    runtime->Frame(1.f / 60.f);
    EXPECT_NEAR(controls->tilt().neutralDegrees(), 22, 1e-2f);
    EXPECT_NEAR(controls->tiltLean(), 0, 1e-2f);
    EXPECT_EQ(controls->tiltSteer(), 0.f);
    runtime->Frame(1.f / 60.f);
    EXPECT_NEAR(needle->anchoredPosition().x, 0, 0.5f);
}

// The traffic slider in the pause overlay changes the route in play at once: the road is
// asked for the new number of vehicles, and they come and go only out of the camera's sight.
TEST_F(SettingsInGamePlay, TheTrafficSliderChangesTheRoadsTrafficDuringTheRoute) {
    game::TrafficManager* traffic = game::TrafficManager::Instance.Get();
    ASSERT_NE(traffic, nullptr);
    ASSERT_NE(traffic->traffic(), nullptr);
    EXPECT_EQ(traffic->traffic()->wanted(), game::PrefManager::TrafficDensity());
    engine::GameObject* slider = Widget("TrafficDensitySlider");
    ASSERT_NE(slider, nullptr);
    for (const int density : {30, 3, 0}) {
        slider->GetComponent<engine::Slider>()->SetValue(static_cast<float>(density));
        EXPECT_EQ(traffic->traffic()->wanted(), density);
        for (int i = 0; i < 60 * 60 && traffic->traffic()->activeVehicles() != density; ++i)
            runtime->Frame(1.f / 60.f);
        EXPECT_EQ(traffic->traffic()->activeVehicles(), density);
    }
}
