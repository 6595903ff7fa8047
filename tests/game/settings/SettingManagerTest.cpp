// The settings screen: its start, the control section in each scene, the graphics presets and
// rules, the gameplay and audio options, and stored values outside their rows.
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "game/route/GameManager.h"
#include "game/route/UIManager.h"
#include "game/settings/SettingsFixture.h"
#include "support/LogCapture.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/VehicleController.h"

using engine::QualitySettings;
using engine::ShadowQuality;
using game::PrefManager;
using settings_test::SettingsWorld;
using vehicle::MobileController;
using vehicle::VehicleSettings;

namespace {

// A player vehicle without physics: the screen only sets its aid switches.
vehicle::VehicleController* MakeBus() {
    // The batch stays open until the return, so the component already has its flags when it
    // closes.
    engine::Runtime::BuildScope batch;
    auto* v = engine::GameObject::Create("Bus")->AddComponent<vehicle::VehicleController>();
    v->autoStartEngine = false;
    // The aids start switched on, so a test that stores 0 for one of them can see the switch go
    // from true to false.
    v->ABS = v->ESP = v->TCS = v->steeringHelper = true;
    return v;
}

}  // namespace

// Seeds the store with values that differ from what the package, the driving controls and the bus
// hold, then opens the screen as the menu does. The row marks must follow the store while
// everything outside keeps its old state.
TEST(SettingManager, MenuStoresAndShowsButChangesNothingOutsideTheScreen) {
    SettingsWorld w;
    w.MakeRegistry();
    auto* bus = MakeBus();
    // In gameplay option 0 would select the steering wheel and gear 1 would turn the automatic box
    // off, so a value leaking out of the menu would fail the checks on mobileController and
    // useAutomaticGear.
    PrefManager::SetSettingCarControll(0);
    PrefManager::SetSettingGear(1);
    PrefManager::SetSettingCarAccelerateType(1);
    PrefManager::SetABS(0);
    PrefManager::SetSpeedUnit(1);
    PrefManager::SetSettingCameraFar(800);
    auto* m = w.MakeScreen(false);
    // Longer than the one second after which gameplay hands the aids to the bus, so a delayed call
    // made by mistake in the menu would have run before bus->ABS is checked.
    w.Seconds(1.5f);
    EXPECT_TRUE(m->isLoad);
    // The screen shows the stored values...
    EXPECT_EQ(SettingsWorld::Shown(m->controllSettings.ControllOutLine), 0);
    EXPECT_EQ(SettingsWorld::Shown(m->controllSettings.gearOutLine), 1);
    EXPECT_EQ(SettingsWorld::Shown(m->controllSettings.gasPedalOutLine), 1);
    EXPECT_FALSE(m->controllSettings.abs->activeSelf());
    // ...and neither the package, the driving controls, the camera nor the bus change.
    const VehicleSettings& s = VehicleSettings::Instance();
    EXPECT_EQ(s.mobileController, MobileController::TouchScreen);
    EXPECT_TRUE(s.useAutomaticGear);
    EXPECT_EQ(s.units, vehicle::SpeedUnit::KMH);
    EXPECT_FLOAT_EQ(s.gyroSensitivity, 2.5f);
    EXPECT_FLOAT_EQ(s.UIButtonSensitivity, 3.f);
    EXPECT_TRUE(w.normalGas->activeSelf());
    EXPECT_TRUE(w.autoGear->activeSelf());
    EXPECT_FALSE(w.manualGear->activeSelf());
    EXPECT_FLOAT_EQ(w.wheel->returnSpeed, 2.f);
    // The store holds 800; 1234 is what the camera has when no setting reaches it.
    EXPECT_FLOAT_EQ(w.camera->farClipPlane(), 1234.f);
    EXPECT_TRUE(bus->ABS);
    // Touching a control stores it, still without reaching outside.
    m->CarControll(2);
    EXPECT_EQ(PrefManager::SettingCarControll(), 2);
    EXPECT_EQ(s.mobileController, MobileController::TouchScreen);
}

// The counterpart of the menu test: one frame after the screen is made the stored controls must
// have reached the package and the pedal and gear objects, while the aids are checked on either
// side of their delay.
TEST(SettingManager, GameplayAppliesControlsAtOnceAndTheAidsOneSecondLater) {
    SettingsWorld w;
    w.MakeRegistry();
    auto* bus = MakeBus();
    PrefManager::SetSettingCarControll(2);
    PrefManager::SetSettingSteeringSensitivity(3.f);
    // The one stored button value feeds two package fields, sensitivity and gravity, and both are
    // expected to be 7.
    PrefManager::SetButtongSteeringSensitivity(7.f);
    // Tilt is halved on its way to the package: 6 stored gives gyroSensitivity 3.
    PrefManager::SetGyroSteeringSensitivity(6.f);
    PrefManager::SetSettingCarAccelerateType(1);
    PrefManager::SetSettingGear(1);
    PrefManager::SetABS(0);
    PrefManager::SetESP(0);
    // The one aid stored as on. It must still be on after the delayed call, which shows that each
    // switch takes its own value and the call does not simply clear the four.
    PrefManager::SetTCS(1);
    PrefManager::SetsteeringHelper(0);
    w.MakeScreen(true);
    w.Frame();
    const VehicleSettings& s = VehicleSettings::Instance();
    EXPECT_EQ(s.mobileController, MobileController::Gyro);
    EXPECT_FLOAT_EQ(w.wheel->returnSpeed, 3.f);
    EXPECT_FLOAT_EQ(s.UIButtonSensitivity, 7.f);
    EXPECT_FLOAT_EQ(s.UIButtonGravity, 7.f);
    EXPECT_FLOAT_EQ(s.gyroSensitivity, 3.f);
    EXPECT_FALSE(w.normalGas->activeSelf());
    EXPECT_TRUE(w.gradualGas->activeSelf());
    EXPECT_FALSE(s.useAutomaticGear);
    EXPECT_FALSE(w.autoGear->activeSelf());
    EXPECT_TRUE(w.manualGear->activeSelf());
    // The aids wait for the delayed call on the game clock.
    w.Seconds(0.9f);
    EXPECT_TRUE(bus->ABS);
    EXPECT_TRUE(bus->steeringHelper);
    // The first 0.9 s fall short of the one-second delay; these 0.2 s bring the total to about 1.1
    // s and carry the clock past it.
    w.Seconds(0.2f);
    EXPECT_FALSE(bus->ABS);
    EXPECT_FALSE(bus->ESP);
    EXPECT_TRUE(bus->TCS);
    EXPECT_FALSE(bus->steeringHelper);
}

// Walks through the steering options on one screen, so each choice must also hide the slider shown
// by the one before. The joystick check at the end depends on the last row of the table having
// left the tilt slider visible.
TEST(SettingManager, SteeringOptionsSelectThePackageModeAndTheirSlider) {
    SettingsWorld w;
    const struct {
        int option;
        MobileController mode;
        bool wheel, buttons, tilt;
    } cases[] = {
        {0, MobileController::SteeringWheel, true, false, false},
        {1, MobileController::TouchScreen, false, true, false},
        {2, MobileController::Gyro, false, false, true},
    };
    auto* m = w.MakeScreen(true);
    w.Frame();
    auto& c = m->controllSettings;
    for (const auto& k : cases) {
        m->CarControll(k.option);
        EXPECT_EQ(VehicleSettings::Instance().mobileController, k.mode) << k.option;
        EXPECT_EQ(c.steeringSensitivirtSlider->gameObject().activeSelf(), k.wheel) << k.option;
        EXPECT_EQ(c.buttonSensitivirtSlider->gameObject().activeSelf(), k.buttons) << k.option;
        EXPECT_EQ(c.gyroSensitivirtSlider->gameObject().activeSelf(), k.tilt) << k.option;
        EXPECT_EQ(SettingsWorld::Shown(c.ControllOutLine), k.option);
    }
    // The joystick leaves the sliders as they were (here: the tilt slider shown).
    m->CarControll(3);
    // The package mode does change for option 3, although the sliders do not.
    EXPECT_EQ(VehicleSettings::Instance().mobileController, MobileController::Joystick);
    EXPECT_FALSE(c.steeringSensitivirtSlider->gameObject().activeSelf());
    EXPECT_FALSE(c.buttonSensitivirtSlider->gameObject().activeSelf());
    EXPECT_TRUE(c.gyroSensitivirtSlider->gameObject().activeSelf());
}

TEST(SettingManager, DefaultsShowTheButtonSliderAndTheirLabels) {
    SettingsWorld w;
    auto* m = w.MakeScreen(true);
    // Set between making the screen and the first frame, because the labels checked below are
    // written during that frame.
    m->decimalSeparator = ',';
    w.Frame();
    auto& c = m->controllSettings;
    // Nothing was stored beforehand, so these are the values the store gives by default: steering
    // option 1, wheel 2, buttons 5 and tilt 5.
    EXPECT_EQ(VehicleSettings::Instance().mobileController, MobileController::TouchScreen);
    EXPECT_EQ(SettingsWorld::Shown(c.ControllOutLine), 1);
    EXPECT_TRUE(c.buttonSensitivirtSlider->gameObject().activeSelf());
    EXPECT_FALSE(c.steeringSensitivirtSlider->gameObject().activeSelf());
    EXPECT_FALSE(c.gyroSensitivirtSlider->gameObject().activeSelf());
    EXPECT_EQ(c.steeringSensitivirtText->text(), "2,0");
    EXPECT_EQ(c.buttonSensitivirtText->text(), "5,0");
    EXPECT_EQ(c.gyroSensitivirtText->text(), "5,0");
    EXPECT_FLOAT_EQ(c.buttonSensitivirtSlider->value(), 5.f);
    EXPECT_FLOAT_EQ(VehicleSettings::Instance().gyroSensitivity, 2.5f);  // half the stored value
    // A slider moved by the player stores, labels and applies its value.
    m->GyroSensitivity(7.25f);
    EXPECT_FLOAT_EQ(PrefManager::GyroSteeringSensitivity(), 7.25f);
    // 7.25 is exact in binary, so this is a true tie at one decimal. The label rounds it up to
    // 7,3, where formatting that rounds ties to even would give 7,2.
    EXPECT_EQ(c.gyroSensitivirtText->text(), "7,3");
    EXPECT_FLOAT_EQ(VehicleSettings::Instance().gyroSensitivity, 3.625f);
}

// A touch turns a stored 1 into 0 and the other values tried here, 0 and 2, into 1. An aid stored
// as 2 therefore looks switched on, and its first touch keeps the mark and settles the value at 1;
// the second touch is the one that switches it off.
TEST(SettingManager, AnAidStoredAsTwoKeepsItsMarkUntilTheFirstTouch) {
    SettingsWorld w;
    PrefManager::SetABS(2);
    PrefManager::SetESP(0);
    auto* m = w.MakeScreen(true);
    w.Frame();
    EXPECT_TRUE(m->controllSettings.abs->activeSelf());
    EXPECT_FALSE(m->controllSettings.esp->activeSelf());
    // The bus arrives after the screen has started, so the touches below must reach a vehicle that
    // was not there during the restore.
    auto* bus = MakeBus();
    w.Frame();
    m->ABS();
    EXPECT_EQ(PrefManager::ABS(), 1);
    EXPECT_TRUE(m->controllSettings.abs->activeSelf());
    EXPECT_TRUE(bus->ABS);
    m->ABS();
    EXPECT_EQ(PrefManager::ABS(), 0);
    EXPECT_FALSE(m->controllSettings.abs->activeSelf());
    // This is the check that proves the touch reaches the bus: it was made with ABS on, so the
    // true expected after the first touch needed no change.
    EXPECT_FALSE(bus->ABS);
    m->ESP();
    EXPECT_EQ(PrefManager::ESP(), 1);
    EXPECT_TRUE(m->controllSettings.esp->activeSelf());
}

// Counts clicks as a running total, so each expectation includes the sounds of the steps before
// it.
TEST(SettingManager, RestoringPlaysNoClickAndEachLaterOptionExactlyOne) {
    SettingsWorld w;
    w.MakeAudioManager();
    auto* m = w.MakeScreen(true);
    w.Frame();
    EXPECT_TRUE(m->isLoad);
    EXPECT_EQ(w.Clicks(), 0u);
    m->GasPedal(1);
    EXPECT_EQ(w.Clicks(), 1u);
    m->TCS();
    EXPECT_EQ(w.Clicks(), 2u);
    m->Driver(1);
    EXPECT_EQ(w.Clicks(), 3u);
    m->ButtonSensitivity(6);  // sliders do not click
    m->MusicVolume(0.4f);
    EXPECT_EQ(w.Clicks(), 3u);
    // With sound effects off the option that turns them off is silent; turning them on clicks.
    m->SoundEffect(0);
    EXPECT_EQ(w.Clicks(), 3u);
    // The click follows the setting just chosen, not the one it replaces, so switching off left
    // the total at three and switching on raises it to four.
    m->SoundEffect(1);
    EXPECT_EQ(w.Clicks(), 4u);
}

// One choice of level writes four settings together. Level 3 gives shadows on, distance 100, draw
// distance 1000 and the higher frame rate option; level 0 gives shadows off, 20, 200 and the lower
// one. Store, engine state, labels and sprites must agree after each choice.
TEST(SettingManager, QualityPresetsStoreAndApplyTheirValues) {
    SettingsWorld w;
    auto* m = w.MakeScreen(false);
    w.Frame();
    auto& g = m->GraphicSettings;
    m->GameQuality(3);
    EXPECT_EQ(PrefManager::SettingGraphicShadow(), 1);
    EXPECT_FLOAT_EQ(PrefManager::SettingGraphicShadowDistance(), 100.f);
    EXPECT_FLOAT_EQ(PrefManager::SettingCameraFar(), 1000.f);
    EXPECT_EQ(PrefManager::SettingFPS(), 1);
    // The battery warning and vSyncCount go with the stored frame rate option: 1 shows the warning
    // and sets a count of 1, 0 hides it and sets 0.
    EXPECT_TRUE(g.batteryWarning->activeSelf());
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 100.f);
    EXPECT_EQ(g.shadowDistanceText->text(), "100.0");
    EXPECT_EQ(g.cameraFarText->text(), "1000.0");
    EXPECT_EQ(g.qualityLevel[3]->sprite.Get(), &w.radio);
    // The level chosen carries the radio sprite and its neighbour the uncheck sprite, so the mark
    // has to move and not just be added.
    EXPECT_EQ(g.qualityLevel[2]->sprite.Get(), &w.uncheck);
    m->GameQuality(0);
    EXPECT_EQ(PrefManager::SettingGraphicShadow(), 0);
    EXPECT_FLOAT_EQ(PrefManager::SettingGraphicShadowDistance(), 20.f);
    EXPECT_FLOAT_EQ(PrefManager::SettingCameraFar(), 200.f);
    EXPECT_EQ(PrefManager::SettingFPS(), 0);
    EXPECT_FALSE(g.batteryWarning->activeSelf());
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    EXPECT_EQ(g.shadowDistanceText->text(), "20.0");
    EXPECT_EQ(g.cameraFarText->text(), "200.0");
    EXPECT_EQ(w.qualityEvents, 3);  // the start's restore and the two choices
}

// Moving the slider stores 33 but leaves the quality level at 1. The next start applies that
// level's preset again, so its 50 overwrites the 33 in the store as well as on the label.
TEST(SettingManager, APresetReplacesAMovedSliderAtTheNextStart) {
    SettingsWorld w;
    auto* first = w.MakeScreen(false);
    w.Frame();
    first->GameQuality(1);
    first->ShadowDistance(33);  // the slider moved after the choice
    EXPECT_FLOAT_EQ(PrefManager::SettingGraphicShadowDistance(), 33.f);
    EXPECT_EQ(first->GraphicSettings.shadowDistanceText->text(), "33.0");
    auto* again = w.MakeScreen(false);
    w.Frame();
    EXPECT_FLOAT_EQ(PrefManager::SettingGraphicShadowDistance(), 50.f);
    EXPECT_EQ(again->GraphicSettings.shadowDistanceText->text(), "50.0");
}

TEST(SettingManager, ShadowsFollowTheWeather) {
    // In route play the weather is the route's set-up; the menu goes by the weather chosen so far.
    for (bool gamePlay : {true, false}) {
        SCOPED_TRACE(testing::Message() << "gameplay " << gamePlay);
        SettingsWorld w;
        // With no link in the menu pass, the stored weather has to decide there.
        game::RouteSettingsLink* link = gamePlay ? w.MakeRouteLink({.weather = 1}) : nullptr;
        auto* m = w.MakeScreen(gamePlay);
        w.Frame();
        PrefManager::SetWeatherCycle(1);
        // Shadow() sets HardOnly or Disable in this test, so finding All afterwards proves that
        // the call left the engine's value alone.
        QualitySettings::SetShadows(ShadowQuality::All);
        m->Shadow(1);  // rain: the route's own choice stays
        EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
        // Rain holds back only the switch to on; turning shadows off takes effect whatever the
        // weather.
        m->Shadow(0);
        EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
        // The link and the store are both moved to clear weather, so the same lines serve the
        // route pass and the menu pass.
        if (link) link->setUp.weather = 0;
        PrefManager::SetWeatherCycle(0);
        m->Shadow(1);
        EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    }
    SettingsWorld w;
    auto* m = w.MakeScreen(true);
    w.Frame();
    m->ShadowDistance(5);
    EXPECT_EQ(m->GraphicSettings.shadowDistanceText->text(), "10.0");  // the slider's lowest
    // 5 was raised to the lowest distance of 10; 12 lies above that limit and must come through
    // unchanged.
    m->ShadowDistance(12);
    EXPECT_EQ(m->GraphicSettings.shadowDistanceText->text(), "12.0");
}

// Runs both scenes against the three times of day. In gameplay days 1 and 2 keep shadows off
// although option 1 is chosen; the other four combinations switch to HardOnly.
TEST(SettingManager, OnAClearEveningOrNightRouteShadowsStayAsTheSetUpLeftThem) {
    // The route's set-up has switched them off before the screen starts; in the menu the
    // time of day does not count. In route play the screen goes by the light the route was
    // set up in, whatever the store says now.
    for (bool gamePlay : {true, false})
        for (int day : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "gameplay " << gamePlay << ", DayCycle " << day);
            SettingsWorld w;
            if (gamePlay) {
                w.MakeRouteLink({.weather = 0, .dayCycle = day});
                PrefManager::SetWeatherCycle(1);
                // The store is made to contradict the link. For day 0 the link means a clear day
                // while the store says weather 1 and DayCycle 2, so a screen that read the store
                // would leave the shadows off and fail.
                PrefManager::SetDayCycle(day == 0 ? 2 : 0);
            } else {
                PrefManager::SetWeatherCycle(0);
                PrefManager::SetDayCycle(day);
            }
            auto* m = w.MakeScreen(gamePlay);
            w.Frame();
            // Stands in for what the set-up leaves behind, and is done after the first frame so
            // that the screen's own restore cannot overwrite it.
            QualitySettings::SetShadows(ShadowQuality::Disable);
            m->Shadow(1);
            const bool kept = gamePlay && day != 0;
            EXPECT_EQ(QualitySettings::shadows(), kept ? ShadowQuality::Disable : ShadowQuality::HardOnly);
            m->Shadow(0);
            EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
        }
}

TEST(SettingManager, DrawDistanceReachesTheDrivingCameraOnlyInGameplayOffRaceTracks) {
    const struct {
        bool gamePlay, raceTrack;
        float far;
    } cases[] = {{false, false, 1234}, {true, false, 640}, {true, true, 1234}};
    for (const auto& k : cases) {
        SettingsWorld w;
        w.MakeRegistry();
        // A level with a preset would replace the 640 set on the next line, as level 0 does with
        // 200 and level 3 with 1000.
        PrefManager::SetSettingGraphicQuality(9);  // no preset: the stored distance is restored
        PrefManager::SetSettingCameraFar(640);
        w.MakeScreen(k.gamePlay, k.raceTrack);
        w.Frame();
        EXPECT_FLOAT_EQ(w.camera->farClipPlane(), k.far) << k.gamePlay << k.raceTrack;
        // The stored distance stays 640 in the three cases, including those where the camera is
        // not touched.
        EXPECT_FLOAT_EQ(PrefManager::SettingCameraFar(), 640.f);
    }
}

TEST(SettingManager, MusicStartsOnlyInTheMenuAndStopsInBothScenes) {
    for (bool menu : {true, false}) {
        SettingsWorld w;
        w.MakeAudioManager();
        // Music is stored as off so that nothing plays at the start and a source found playing
        // later must have been started by Music(1).
        PrefManager::SetgameMusic(0);
        auto* m = w.MakeScreen(!menu);
        w.Frame();
        engine::AudioSource* music = w.Source("Music");
        ASSERT_NE(music, nullptr);
        EXPECT_FALSE(music->isPlaying());
        m->Music(1);
        EXPECT_EQ(music->isPlaying(), menu) << menu;
        EXPECT_EQ(PrefManager::gameMusic(), 1);
        // In gameplay Music(1) stores the choice without starting the source, so the test starts
        // it here. Without this the stop check below would pass on a source that was silent all
        // along.
        if (!menu) game::AudioManager::Instance->BGSound(0, true);
        m->Music(0);
        EXPECT_FALSE(music->isPlaying()) << menu;
        m->MusicVolume(0.5f);
        EXPECT_EQ(m->musicSettings.musicVolumeText->text(), "0.5");
        EXPECT_FLOAT_EQ(music->volume(), 0.5f);
        // Instance is static and outlives the loop's SettingsWorld, so the manager is taken down
        // here, with a frame after the call, before the second pass makes its own.
        game::AudioManager::Instance->DestroyAudioManager();
        w.Frame();
    }
}

TEST(SettingManager, SpeedUnitAndViewOptionsAreStoredAndTheUnitAppliedInGameplay) {
    SettingsWorld w;
    auto* m = w.MakeScreen(true);
    w.Frame();
    m->SpeedUnit(1);
    EXPECT_EQ(VehicleSettings::Instance().units, vehicle::SpeedUnit::MPH);
    EXPECT_NEAR(VehicleSettings::Instance().FromKmh(100), 62.1f, 0.1f);
    m->SpeedUnit(0);
    EXPECT_EQ(VehicleSettings::Instance().units, vehicle::SpeedUnit::KMH);
    m->SideViewCamera(1);
    m->Driver(1);
    m->DriverHand(1);
    EXPECT_EQ(PrefManager::sideCamera(), 1);
    EXPECT_EQ(PrefManager::driver(), 1);
    EXPECT_EQ(PrefManager::driverHand(), 1);
    EXPECT_EQ(SettingsWorld::Shown(m->gamePlaySettings.driver), 1);
    m->FlagBroder(2);
    // The flag's index is itself the stored language value.
    EXPECT_EQ(PrefManager::Language(), 2);
    EXPECT_EQ(SettingsWorld::Shown(m->flagBorders), 2);
    // Selecting one header must also close the other three, which is why the loop checks all four
    // with the expected state reversed for the rest.
    m->HeaderSelect(2);
    for (int i = 0; i < 4; ++i) {
        const bool open = i == 2;
        EXPECT_EQ(m->Header[i].controlBody->activeSelf(), open) << i;
        EXPECT_EQ(m->Header[i].bottomLine->activeSelf(), open) << i;
        EXPECT_EQ(m->Header[i].heading->color,
                  open ? engine::Color::White() : engine::Color(0.5f, 0.5f, 0.5f, 1))
            << i;
    }
}

// For rows the nearest option is the first or last: 9 and 7 show row 3, and -1 shows row 0. The
// number is corrected for display alone; the store keeps what it had.
TEST(SettingManager, StoredValuesOutsideTheirRowsShowTheNearestOptionWithOneErrorLine) {
    SettingsWorld w;
    PrefManager::SetSettingCarControll(9);
    PrefManager::SetSettingGraphicQuality(7);
    PrefManager::SetSettingGraphicShadow(-1);
    PrefManager::SetButtongSteeringSensitivity(-2.f);
    // 42 differs from the preset distances met in these tests (20, 50 and 100), so finding it
    // unchanged shows that no preset was applied.
    PrefManager::SetSettingGraphicShadowDistance(42.f);
    auto* m = w.MakeScreen(true);
    testing_support::LogCapture log;
    w.Frame();
    auto& c = m->controllSettings;
    EXPECT_EQ(SettingsWorld::Shown(c.ControllOutLine), 3);
    // Row 3 is marked, yet the mode does not become Joystick: the nearest row is used for the mark
    // and not taken as a choice.
    EXPECT_EQ(VehicleSettings::Instance().mobileController, MobileController::TouchScreen);  // unchanged
    EXPECT_EQ(PrefManager::SettingCarControll(), 9);
    EXPECT_EQ(m->GraphicSettings.qualityLevel[3]->sprite.Get(), &w.radio);
    // Quality differs from steering here: the nearest level, 3, is also applied to the engine,
    // though without its preset.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    // No preset for level 7: the stored shadow distance stays.
    EXPECT_FLOAT_EQ(PrefManager::SettingGraphicShadowDistance(), 42.f);
    EXPECT_EQ(SettingsWorld::Shown(m->GraphicSettings.shadowOutLine), 0);
    // Shown at the slider's lowest, and, like the rows, left stored as it was.
    EXPECT_FLOAT_EQ(PrefManager::ButtongSteeringSensitivity(), -2.f);
    EXPECT_EQ(c.buttonSensitivirtText->text(), "1.0");
    EXPECT_FLOAT_EQ(c.buttonSensitivirtSlider.Get()->value(), 1.f);
    // Each counter adds one for every error line that contains its phrase, so a value reported
    // twice would fail just as one not reported at all.
    int steering = 0, quality = 0, shadows = 0, buttons = 0;
    for (const auto& e : log.errors) {
        steering += e.find("steering mode") != std::string::npos;
        quality += e.find("quality level") != std::string::npos;
        shadows += e.find("shadows") != std::string::npos;
        buttons += e.find("button sensitivity") != std::string::npos;
    }
    EXPECT_EQ(steering, 1);
    EXPECT_EQ(quality, 1);
    EXPECT_EQ(shadows, 1);
    EXPECT_EQ(buttons, 1);
}

// Changing the unit converts the cruise target, rounds it to a step of 5 and keeps it in the new
// unit's range, so a round trip can return the old number: 80 km/h is 49.7 mph, shown as 50, and
// 50 mph is 80.5 km/h, back to 80.
TEST(SettingManager, TheCruiseTargetKeepsItsSpeedInTheNewUnit) {
    SettingsWorld w;
    game::GameManager* gm = nullptr;
    engine::Text* label = nullptr;
    {
        engine::Runtime::BuildScope batch;
        auto* o = engine::GameObject::Create("GameManager");
        auto* ui = o->AddComponent<game::UIManager>();
        // The label is kept in a local as well, so the test can read the text that the manager
        // writes through the UI.
        ui->speedText = label = SettingsWorld::Label("CruiseSpeedText");
        gm = o->AddComponent<game::GameManager>();
    }
    w.MakeRouteLink({});
    auto* m = w.MakeScreen(true);
    w.Frame();
    gm->targetSpeed = 80;  // km/h
    m->SpeedUnit(1);
    EXPECT_EQ(gm->targetSpeed, 50);  // 49.7 mph, in steps of 5
    EXPECT_EQ(label->text(), "50");
    // Converting again here would treat 50 as km/h and give 31.1, rounded to 30.
    m->SpeedUnit(1);  // no change of unit: the target stays
    EXPECT_EQ(gm->targetSpeed, 50);
    m->SpeedUnit(0);
    EXPECT_EQ(gm->targetSpeed, 80);

    // Converted, then kept inside the new unit's range: the same 30 to 120 km/h of speeds, in
    // mph 20 to 75, so the bus's speed changes as little as the steps allow.
    struct Case {
        int from;
        int toUnit;  // 0 km/h, 1 mph
        int want;
    };
    // Rounding goes to the nearest step, up or down: 120 km/h is 74.6 mph and becomes 75, while 60
    // km/h is 37.3 mph and becomes 35. The other way, 35 mph is 56.3 km/h and becomes 55.
    const Case cases[] = {{30, 1, 20}, {120, 1, 75}, {60, 1, 35}, {35, 1, 20},  // 35 km/h is 21.7 mph
                          {20, 0, 30}, {75, 0, 120}, {35, 0, 55}, {60, 0, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.toUnit ? " km/h in mph" : " mph in km/h"));
        // Puts the screen in the opposite unit first, so that the second call is a real change.
        // This call may itself convert the target left by the previous case, so the starting value
        // has to be written after it.
        m->SpeedUnit(1 - c.toUnit);
        gm->targetSpeed = c.from;
        m->SpeedUnit(c.toUnit);
        EXPECT_EQ(gm->targetSpeed, c.want);
        EXPECT_EQ(label->text(), std::to_string(c.want));
    }
}
