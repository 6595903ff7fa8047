// The menu scene's settings screen as built from the assets: it sits in the settings panel the
// shared back button opens and closes, restores the stored settings when the menu starts, stores
// and applies a change at once, and leaves alone what only the driving scene has.
#include <gtest/gtest.h>

#include "SettingsScreenFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/frontend/MenuManager.h"
#include "game/settings/SettingManager.h"
#include "support/LogCapture.h"
#include "vehicle/VehicleSettings.h"

namespace {

class SettingsInMenu : public SettingsScreenTest {
protected:
    // Loads the menu with whatever the test stored before.
    void LoadMenu() {
        ASSERT_NO_FATAL_FAILURE(LoadScene("Garage"));
        menu = game::MenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
    }
    engine::AudioSource* Player(const std::string& clip) const {
        for (auto& d : game::AudioManager::Instance->audioDatas)
            if (d.ClipName == clip) return d._mySource.Get();
        return nullptr;
    }
    bool Playing(const std::string& clip) const {
        engine::AudioSource* s = Player(clip);
        return s && s->isPlaying();
    }
    game::MenuManager* menu = nullptr;
};

}  // namespace

TEST_F(SettingsInMenu, TheScreenSitsInTheSettingsPanelTheBackButtonOpensAndCloses) {
    testing_support::LogCapture log;
    LoadMenu();
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_TRUE(settings->isMenu);
    EXPECT_FALSE(settings->isGamePlay);
    EXPECT_TRUE(settings->isLoad);  // started with the menu, while its panel is still closed
    EXPECT_FALSE(menu->navigation._SettingPanel->activeSelf());
    EXPECT_TRUE(
        settings->Header[0].controlBody->transform().IsChildOf(menu->navigation._SettingPanel->transform()));
    // The shared back button opens the panel and, pressed again, closes it.
    menu->navigation.backBtn->onClick.Invoke();
    EXPECT_TRUE(menu->navigation._SettingPanel->activeSelf());
    EXPECT_TRUE(settings->Header[0].controlBody->activeInHierarchy());  // the first tab is shown
    EXPECT_FALSE(settings->Header[1].controlBody->activeInHierarchy());
    menu->navigation.backBtn->onClick.Invoke();
    EXPECT_FALSE(menu->navigation._SettingPanel->activeSelf());
}

TEST_F(SettingsInMenu, StoredSettingsAreRestoredWithoutAClick) {
    game::PrefManager::SetgameMusic(0);
    game::PrefManager::SetMusicVolume(0.4f);
    game::PrefManager::SetSettingGear(1);
    game::PrefManager::SetSpeedUnit(1);
    game::PrefManager::SetSettingGraphicQuality(0);
    LoadMenu();
    EXPECT_FALSE(Playing("Button Click"));
    EXPECT_FALSE(Playing("Menu Music"));  // stored off: the menu stays silent
    EXPECT_TRUE(Widget("Music0Outline")->activeSelf());
    EXPECT_FALSE(Widget("Music1Outline")->activeSelf());
    EXPECT_TRUE(Widget("Gear1Outline")->activeSelf());
    EXPECT_TRUE(Widget("SpeedUnit1Outline")->activeSelf());
    EXPECT_FLOAT_EQ(Widget("MusicVolumeSlider")->GetComponent<engine::Slider>()->value(), 0.4f);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);  // the level and its preset apply
    EXPECT_EQ(settings->GraphicSettings.cameraFarText->text(), "200.0");
    // A player's change is stored and clicks once.
    Click("Music1");
    EXPECT_EQ(game::PrefManager::gameMusic(), 1);
    EXPECT_TRUE(Playing("Button Click"));
    EXPECT_TRUE(Playing("Menu Music"));  // on starts the music in the menu
    EXPECT_FLOAT_EQ(Player("Menu Music")->volume(), 0.4f);
}

TEST_F(SettingsInMenu, MenuSettingsApplyAtOnce) {
    LoadMenu();
    ASSERT_TRUE(Playing("Menu Music"));  // on by default
    Click("Quality3");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_FLOAT_EQ(game::PrefManager::SettingCameraFar(), 1000.f);
    Click("Quality0");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(engine::QualitySettings::shadows(), engine::ShadowQuality::Disable);
    Widget("MusicVolumeSlider")->GetComponent<engine::Slider>()->SetValue(0.25f);
    EXPECT_FLOAT_EQ(game::PrefManager::MusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Player("Menu Music")->volume(), 0.25f);
    Click("Music0");
    EXPECT_EQ(game::PrefManager::gameMusic(), 0);
    EXPECT_FALSE(Playing("Menu Music"));
    Click("SoundEffect0");
    EXPECT_EQ(game::PrefManager::soundEffect(), 0);
    Player("Button Click")->Stop();
    Click("Flag2");
    EXPECT_FALSE(Playing("Button Click"));  // effects off: the screen's own clicks are silent
}

TEST_F(SettingsInMenu, TheGameplayTabsTrafficSliderShowsAndStoresWholeVehicles) {
    game::PrefManager::SetTrafficDensity(45);  // more than the road takes: shown and kept as 30
    LoadMenu();
    engine::GameObject* slider = Widget("TrafficDensitySlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->activeSelf());
    EXPECT_EQ(slider->transform().parent()->parent()->gameObject().name(), "GamePlayBody");
    const engine::Text* text = settings->controllSettings.trafficDensityText.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "30");
    EXPECT_EQ(game::PrefManager::TrafficDensity(), 30);
    struct Case {
        float moved;  // where the player drags the slider
        int stored;
    };
    for (const Case c : {Case{7.6f, 8}, Case{0.f, 0}, Case{30.f, 30}, Case{14.4f, 14}}) {
        slider->GetComponent<engine::Slider>()->SetValue(c.moved);
        EXPECT_EQ(game::PrefManager::TrafficDensity(), c.stored) << c.moved;
        EXPECT_EQ(text->text(), std::to_string(c.stored)) << c.moved;
    }
}

TEST_F(SettingsInMenu, DrivingSettingsAreStoredButTouchNothingInTheMenu) {
    LoadMenu();
    const vehicle::VehicleSettings& v = vehicle::VehicleSettings::Instance();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const float far = camera->farClipPlane();
    Click("Steer3");
    Click("Gear1");
    Click("SpeedUnit1");
    Click("Gas1");
    auto* buttons = Widget("ButtonSensSlider")->GetComponent<engine::Slider>();
    buttons->SetValue(buttons->minValue());
    auto* tilt = Widget("GyroSensSlider")->GetComponent<engine::Slider>();
    tilt->SetValue(tilt->maxValue());
    Widget("CameraFarSlider")->GetComponent<engine::Slider>()->SetValue(250.f);
    // Stored for the next drive ...
    EXPECT_EQ(game::PrefManager::SettingCarControll(), 3);
    EXPECT_EQ(game::PrefManager::SettingGear(), 1);
    EXPECT_EQ(game::PrefManager::SpeedUnit(), 1);
    EXPECT_EQ(game::PrefManager::SettingCarAccelerateType(), 1);
    EXPECT_FLOAT_EQ(game::PrefManager::SettingCameraFar(), 250.f);
    // ... and nothing of the driving package or the menu's camera moved.
    EXPECT_EQ(v.mobileController, vehicle::MobileController::TouchScreen);
    EXPECT_TRUE(v.useAutomaticGear);
    EXPECT_EQ(v.units, vehicle::SpeedUnit::KMH);
    EXPECT_FLOAT_EQ(v.UIButtonSensitivity, 3.f);
    EXPECT_FLOAT_EQ(v.UIButtonGravity, 5.f);
    EXPECT_FLOAT_EQ(v.gyroSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), far);
}

TEST_F(SettingsInMenu, TheLanguageRowUnderlinesTheStoredFlagAloneAtEveryStart) {
    // -1: nothing stored (a fresh install reads the first flag).
    for (const int stored : {-1, 0, 3, 1}) {
        SCOPED_TRACE(stored);
        runtime.reset();
        engine::PlayerPrefs::DeleteAll();
        if (stored >= 0) game::PrefManager::SetLanguage(stored);
        LoadMenu();
        const int shown = stored < 0 ? 0 : stored;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Widget("Flag" + std::to_string(i) + "Outline")->activeSelf(), i == shown) << i;
        EXPECT_EQ(game::PrefManager::Language(), shown);
        EXPECT_FALSE(Playing("Button Click"));  // restoring is not a touch
        // The player's choice moves the underline and is what the next start shows.
        Click("Flag2");
        EXPECT_TRUE(Widget("Flag2Outline")->activeSelf());
        EXPECT_FALSE(Widget("Flag" + std::to_string(shown == 2 ? 0 : shown) + "Outline")->activeSelf());
    }
}
