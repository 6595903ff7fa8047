// A small world for the settings components: a runtime with the audio system, an in-memory
// store, an audio manager with "Button Click" and a music loop, the driving-controls registry
// with its camera and buttons, and a settings screen built from plain widgets (outline
// objects, sliders, labels) the way the layout would build it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/PrefManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioManagerTemplate.h"
#include "game/route/RouteSettingsLink.h"
#include "game/settings/GenralManager.h"
#include "game/settings/SettingManager.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/VehicleSettings.h"

namespace settings_test {

using engine::GameObject;

// Synthesises a short tone in code, so no audio file is needed. Each clip made here sounds the
// same and differs only in its name, and that does no harm because the tests look sources up by
// name.
inline engine::AudioClipPtr Beep(const std::string& name) {
    engine::ClipSynth s(0.2f, false, 8000, 3);
    engine::ClipSynth::Tone t;
    t.duration = 0.15f;
    s.AddTone(t);
    return s.Build(name);
}

// A test builds the parts it needs, in this order: MakeAudioManager, MakeRegistry or
// MakeRouteLink, then MakeScreen, and then runs frames to let them act. The parts are optional, so
// the pointers and counters below must be read with that in mind.
class SettingsWorld {
public:
    // Preferences, quality settings and vehicle settings are reached through static calls and
    // outlive any one world. They are put back here so that a test does not start with what an
    // earlier one left behind.
    SettingsWorld() {
        runtime.AddSystem<engine::AudioSystem>();
        engine::PlayerPrefs::OpenInMemory();
        engine::QualitySettings::Reset();
        vehicle::VehicleSettings::Instance().Reset();
        game::AudioTemplate audio;
        // Names the clip that loops. It has to match a ClipName given in the loop below.
        audio.LoopClip = {"Music"};
        for (const char* name : {"Button Click", "Music"}) {
            game::AudioData d;
            d.ClipName = name;
            d.AudioClip = Beep(name);
            audio.audioDatas.push_back(d);
        }
        // This only registers the template. No manager exists until MakeAudioManager loads it by
        // name, so a test can also run a screen without audio.
        game::RegisterAudioManagerTemplate(audio);
    }
    // Resets the shared vehicle settings a second time, so tests that do not use this world start
    // clean too.
    ~SettingsWorld() { vehicle::VehicleSettings::Instance().Reset(); }

    void Frame() { runtime.Frame(1.f / 60.f); }
    void Seconds(float s) {
        // Adding one half rounds to the nearest whole frame instead of cutting off: 0.33 s is 19.8
        // frames and runs 20. Anything under half a frame, such as 0.005 s, runs none.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) Frame();
    }

    // The global audio manager, as the menu makes it.
    void MakeAudioManager() {
        // The result is not kept, since the manager is found afterwards through
        // AudioManager::Instance.
        engine::Resources::Load(game::AudioManager::kTemplateName);
        Frame();
    }
    // Gives null both when there is no manager and when no entry has exactly this name, so callers
    // have to check.
    engine::AudioSource* Source(const std::string& clip) const {
        if (game::AudioManager* m = game::AudioManager::Instance.Get())
            for (auto& d : m->audioDatas)
                if (d.ClipName == clip) return d._mySource.Get();
        return nullptr;
    }
    // Also 0 when the audio manager was never made, so a test that expects silence should make the
    // manager first or the zero proves nothing.
    uint64_t Clicks() const {
        engine::AudioSource* s = Source("Button Click");
        return s ? s->playCount() : 0;
    }

    // The gameplay scene's registry of driving controls.
    void MakeRegistry() {
        // Lives to the end of the function, so it spans both the creation of the objects and the
        // wiring of the registry's fields.
        engine::Runtime::BuildScope batch;
        GameObject* cam = GameObject::Create("VehicleCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->SetFarClipPlane(1234);
        drivingCamera = cam->AddComponent<vehicle::DrivingCamera>();
        auto* reg = GameObject::Create("GenralManager")->AddComponent<game::GenralManager>();
        reg->VehicleCamera = cam;
        reg->camera = camera;
        // The registry and this world point at the same objects, so a test can see directly which
        // pedal or gear control the screen switched on.
        reg->NormalGasBtn = normalGas = GameObject::Create("GasPedal");
        reg->GradualGasBtn = gradualGas = GameObject::Create("GradualGasPedal");
        // With the manual gear hidden below as well, the scene begins on the normal pedal and the
        // automatic gear, one shown out of each pair.
        gradualGas->SetActive(false);
        reg->AutoGear = autoGear = GameObject::Create("AutoGear");
        reg->ManualGear = manualGear = GameObject::Create("ManualGear");
        manualGear->SetActive(false);
        wheel = GameObject::Create("SteeringWheel")->AddComponent<vehicle::SteeringWheelControl>();
        reg->Steer = wheel;
    }

    // Route play's side of the screen, set up in `setUp`'s weather and time of day (the
    // registry too, when there is none yet).
    game::RouteSettingsLink* MakeRouteLink(const game::RouteSetUp& setUp) {
        // Done before the scope below opens, so MakeRegistry's own scope has already closed and
        // Instance can be dereferenced further down. A registry that exists is kept, and the
        // pointers in this world stay valid.
        if (!game::GenralManager::Instance) MakeRegistry();
        engine::Runtime::BuildScope batch;
        auto* link = GameObject::Create("RouteLink")->AddComponent<game::RouteSettingsLink>();
        link->setUp = setUp;
        game::GenralManager::Instance.Get()->Route = link;
        return link;
    }

    // An object's place in the row is the number of the option it marks: Row("Gas", 2) gives Gas0
    // and Gas1. None is hidden here; picking the one to show is left to the screen.
    static game::ObjectRow Row(const std::string& name, int n) {
        game::ObjectRow row;
        for (int i = 0; i < n; ++i) row.emplace_back(GameObject::Create(name + std::to_string(i)));
        return row;
    }
    // Sets the range only. The value is left for the screen to fill in.
    static engine::Slider* MakeSlider(const std::string& name, float min, float max) {
        auto* s = GameObject::Create(name)->AddComponent<engine::Slider>();
        s->SetRange(min, max);
        return s;
    }
    static engine::Text* Label(const std::string& name) {
        return GameObject::Create(name)->AddComponent<engine::Text>();
    }

    // The screen, not started yet (it starts with the next frame).
    game::SettingManager* MakeScreen(bool gamePlay, bool raceTrack = false) {
        // The fields are assigned after AddComponent, so the scope has to last until the whole
        // screen is wired up.
        engine::Runtime::BuildScope batch;
        GameObject* o = GameObject::Create("Settings");
        auto* m = o->AddComponent<game::SettingManager>();
        m->isGamePlay = gamePlay;
        // The two flags are kept opposite: a screen built here is either the menu's or the one in
        // play.
        m->isMenu = !gamePlay;
        m->isRaceTrack = raceTrack;
        // Set explicitly so that the number texts tests compare have a known separator.
        m->decimalSeparator = '.';
        // The caption, line and body of a tab share its index, so Caption2, Line2 and Body2 belong
        // together.
        for (int i = 0; i < 4; ++i) {
            game::HeaderSetting tab;
            tab.name = "Tab" + std::to_string(i);
            tab.heading = Label("Caption" + std::to_string(i));
            tab.bottomLine = GameObject::Create("Line" + std::to_string(i));
            tab.controlBody = GameObject::Create("Body" + std::to_string(i));
            m->Header.push_back(tab);
        }
        auto& c = m->controllSettings;
        // The length of each row is the number of choices for that setting. The driving aids
        // further down have a single mark each, as they are simply on or off.
        c.ControllOutLine = Row("Steer", 4);
        c.gasPedalOutLine = Row("Gas", 2);
        c.gearOutLine = Row("Gear", 2);
        c.vibrationOutLine = Row("Vibration", 2);
        c.abs = GameObject::Create("AbsMark");
        c.esp = GameObject::Create("EspMark");
        c.tcs = GameObject::Create("TcsMark");
        c.steeringHealper = GameObject::Create("HelperMark");
        c.steeringSensitivirtText = Label("SteerText");
        // Steering has a range of its own, 0.5 to 5, while the button and gyro sliders run from 1
        // to 10.
        c.steeringSensitivirtSlider = MakeSlider("SteerSlider", 0.5f, 5);
        c.buttonSensitivirtText = Label("ButtonText");
        c.buttonSensitivirtSlider = MakeSlider("ButtonSlider", 1, 10);
        c.gyroSensitivirtText = Label("GyroText");
        c.gyroSensitivirtSlider = MakeSlider("GyroSlider", 1, 10);
        auto& g = m->GraphicSettings;
        // The screen gets the addresses of this world's own textures, so a test can compare an
        // image's sprite with them. The world has to stay alive and in place while the screen uses
        // them.
        g.uncheckSprite = &uncheck;
        g.radioSprite = &radio;
        for (int i = 0; i < 4; ++i)
            g.qualityLevel.emplace_back(
                GameObject::Create("Quality" + std::to_string(i))->AddComponent<engine::Image>());
        g.shadowOutLine = Row("Shadow", 2);
        g.fpsOutLine = Row("Fps", 2);
        g.batteryWarning = GameObject::Create("BatteryWarning");
        g.shadowDistanceText = Label("ShadowDistanceText");
        g.cameraFarText = Label("CameraFarText");
        g.shadowDistanceSlider = MakeSlider("ShadowDistanceSlider", 10, 150);
        g.cameraFarSlider = MakeSlider("CameraFarSlider", 100, 1500);
        // Counts how often the screen raises the event. The listener captures this world by
        // pointer, so the world must not be moved or copied away from under it.
        g.QualitySettingEvent.AddListener([this] { ++qualityEvents; });
        auto& p = m->gamePlaySettings;
        p.SpeedUnit = Row("SpeedUnit", 2);
        p.sideCamera = Row("SideCamera", 2);
        p.driver = Row("Driver", 2);
        p.driverHand = Row("DriverHand", 2);
        // This row sits on the manager itself, not in one of its settings groups.
        m->flagBorders = Row("Flag", 4);
        auto& a = m->musicSettings;
        a.music = Row("Music", 2);
        a.soundEffect = Row("SoundEffect", 2);
        a.engineSoundEffect = Row("EngineSound", 2);
        a.musicVolumeText = Label("MusicVolumeText");
        a.musicVolumeSlider = MakeSlider("MusicVolumeSlider", 0, 1);
        return m;
    }

    // Index of the one shown object of a row; -1 for none, -2 for several.
    static int Shown(const game::ObjectRow& row) {
        // The first shown object stores its index and a further one turns it into -2, which then
        // sticks because it is no longer -1. A row of hidden, shown, shown goes -1, 1, -2.
        int shown = -1;
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::Runtime runtime;
    engine::Texture uncheck, radio;
    int qualityEvents = 0;
    // These pointers own nothing and stay null until MakeRegistry has run.
    engine::Camera* camera = nullptr;
    vehicle::DrivingCamera* drivingCamera = nullptr;
    GameObject *normalGas = nullptr, *gradualGas = nullptr, *autoGear = nullptr, *manualGear = nullptr;
    vehicle::SteeringWheelControl* wheel = nullptr;
};

}  // namespace settings_test
