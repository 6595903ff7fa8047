#include "content/SettingsScreen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/settings/SettingManager.h"

namespace content {

using engine::GameObject;
using engine::Ref;

namespace {
struct Binder {
    GameObject* root;
    Ref<game::SettingManager> manager;

    GameObject* Find(const std::string& name) const {
        engine::Transform* t = root->transform().FindDeep(name);
        if (!t) engine::Log::Error("settings layout has no " + name);
        return t ? &t->gameObject() : nullptr;
    }
    template <typename T>
    Ref<T> Get(const std::string& name) const {
        GameObject* o = Find(name);
        return Ref<T>(o ? o->GetComponent<T>() : nullptr);
    }
    Ref<GameObject> Obj(const std::string& name) const { return Ref<GameObject>(Find(name)); }

    // An option row: buttons prefix0.. with outlines prefix0Outline..; a click calls op(i).
    game::ObjectRow Row(const std::string& prefix, int count, void (game::SettingManager::*op)(int)) const {
        game::ObjectRow outlines;
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i);
            outlines.push_back(Obj(name + "Outline"));
            OnClick(name, [m = manager, op, i] {
                if (game::SettingManager* s = m.Get()) (s->*op)(i);
            });
        }
        return outlines;
    }
    void OnClick(const std::string& name, std::function<void()> fn) const {
        if (auto b = Get<engine::Button>(name)) b->onClick.AddListener(std::move(fn));
    }
    void OnClick(const std::string& name, void (game::SettingManager::*op)()) const {
        OnClick(name, [m = manager, op] {
            if (game::SettingManager* s = m.Get()) (s->*op)();
        });
    }
    Ref<engine::Slider> Slider(const std::string& name, void (game::SettingManager::*op)(float)) const {
        auto slider = Get<engine::Slider>(name);
        if (slider)
            slider->onValueChanged.AddListener([m = manager, op](float v) {
                if (game::SettingManager* s = m.Get()) (s->*op)(v);
            });
        return slider;
    }
};
}  // namespace

game::SettingManager* BuildSettingsScreen(const std::string& path, engine::Transform* window,
                                          GameObject* holder, const SettingsScreenPlace& place) {
    std::string error;
    const auto read = engine::UiLayout::ReadDocument(path, &error);
    if (!holder || !read || !read->is_object()) {
        engine::Log::Error("cannot build the settings screen" + (read ? " from " + path : ": " + error));
        return nullptr;
    }
    const nlohmann::json& doc = *read;
    // The radio marks are sprites of assets/ui/sprites/.
    GameObject* root = engine::UiLayout::BuildDocument(doc, path, {}, window).root();
    if (!root) return nullptr;
    // The window grows to hold the screen, with room for its title above and its close button below.
    if (auto* box = window ? window->gameObject().GetComponent<engine::RectTransform>() : nullptr)
        if (auto* screen = root->GetComponent<engine::RectTransform>()) {
            box->sizeDelta.x = std::max(box->sizeDelta.x, screen->sizeDelta.x + 60);
            box->sizeDelta.y =
                std::max(box->sizeDelta.y, screen->anchoredPosition().y + screen->sizeDelta.y + 170);
        }

    auto* manager = holder->AddComponent<game::SettingManager>();
    manager->isMenu = place.isMenu;
    manager->isGamePlay = place.isGamePlay;
    manager->isRaceTrack = place.isRaceTrack;
    using M = game::SettingManager;
    const Binder b{root, Ref<M>(manager)};

    const char* tabNames[] = {"Controls", "Graphics", "GamePlay", "Audio"};
    const char* bodies[] = {"ControlBody", "GraphicBody", "GamePlayBody", "AudioBody"};
    for (int i = 0; i < 4; ++i) {
        const std::string tab = "Tab" + std::to_string(i);
        manager->Header.push_back(
            {tabNames[i], b.Get<engine::Text>(tab + "Caption"), b.Obj(tab + "Line"), b.Obj(bodies[i])});
        b.OnClick(tab, [m = b.manager, i] {
            if (M* s = m.Get()) s->HeaderSelect(i);
        });
    }

    game::ControlSetting& c = manager->controllSettings;
    c.ControllOutLine = b.Row("Steer", 4, &M::CarControll);
    c.gasPedalOutLine = b.Row("Gas", 2, &M::GasPedal);
    c.gearOutLine = b.Row("Gear", 2, &M::GearType);
    c.vibrationOutLine = b.Row("Vibration", 2, &M::TuchVibration);
    c.abs = b.Obj("AbsMark");
    c.esp = b.Obj("EspMark");
    c.tcs = b.Obj("TcsMark");
    c.steeringHealper = b.Obj("SteeringHelperMark");
    b.OnClick("AbsBtn", &M::ABS);
    b.OnClick("EspBtn", &M::ESP);
    b.OnClick("TcsBtn", &M::TCS);
    b.OnClick("SteeringHelperBtn", &M::SteeringHelper);
    c.steeringSensitivirtText = b.Get<engine::Text>("SteerSensText");
    c.steeringSensitivirtSlider = b.Slider("SteerSensSlider", &M::SteeringSensitivity);
    c.buttonSensitivirtText = b.Get<engine::Text>("ButtonSensText");
    c.buttonSensitivirtSlider = b.Slider("ButtonSensSlider", &M::ButtonSensitivity);
    c.gyroSensitivirtText = b.Get<engine::Text>("GyroSensText");
    c.gyroSensitivirtSlider = b.Slider("GyroSensSlider", &M::GyroSensitivity);
    c.trafficDensityText = b.Get<engine::Text>("TrafficDensityText");
    c.trafficDensitySlider = b.Slider("TrafficDensitySlider", &M::TrafficDensity);

    game::GraphicSetting& g = manager->GraphicSettings;
    g.uncheckSprite = engine::SpriteFile::Named("radioOff");
    g.radioSprite = engine::SpriteFile::Named("radioOn");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Quality" + std::to_string(i);
        g.qualityLevel.push_back(b.Get<engine::Image>(name + "Radio"));
        b.OnClick(name, [m = b.manager, i] {
            if (M* s = m.Get()) s->GameQuality(i);
        });
    }
    g.shadowOutLine = b.Row("Shadow", 2, &M::Shadow);
    g.fpsOutLine = b.Row("Fps", 2, &M::FPS);
    g.batteryWarning = b.Obj("BatteryWarning");
    g.shadowDistanceText = b.Get<engine::Text>("ShadowDistanceText");
    g.shadowDistanceSlider = b.Slider("ShadowDistanceSlider", &M::ShadowDistance);
    g.cameraFarText = b.Get<engine::Text>("CameraFarText");
    g.cameraFarSlider = b.Slider("CameraFarSlider", &M::CameraFar);

    game::GamePlaySetting& p = manager->gamePlaySettings;
    p.SpeedUnit = b.Row("SpeedUnit", 2, &M::SpeedUnit);
    p.sideCamera = b.Row("SideCamera", 2, &M::SideViewCamera);
    p.driver = b.Row("Driver", 2, &M::Driver);
    p.driverHand = b.Row("DriverHand", 2, &M::DriverHand);
    p.steeringAssist = b.Row("SteeringAssist", 2, &M::SteeringAssist);
    p.speedHold = b.Row("SpeedHold", 2, &M::SpeedHold);
    p.zoneCue = b.Row("ZoneCue", 2, &M::ZoneCue);
    p.cornerShapes = b.Row("CornerShapes", 2, &M::CornerShapes);
    p.largeText = b.Row("LargeText", 2, &M::LargeText);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Key" + std::to_string(i);
        GameObject* key = b.Find(name);
        p.keyCaptions.emplace_back(key ? key->GetComponentInChildren<engine::Text>(true) : nullptr);
        b.OnClick(name, [m = b.manager, i] {
            if (M* s = m.Get()) s->RemapKey(i);
        });
    }
    manager->flagBorders = b.Row("Flag", 4, &M::FlagBroder);

    game::MusicSetting& a = manager->musicSettings;
    a.music = b.Row("Music", 2, &M::Music);
    a.soundEffect = b.Row("SoundEffect", 2, &M::SoundEffect);
    a.engineSoundEffect = b.Row("EngineSound", 2, &M::EnginSound);
    a.musicVolumeText = b.Get<engine::Text>("MusicVolumeText");
    a.musicVolumeSlider = b.Slider("MusicVolumeSlider", &M::MusicVolume);
    return manager;
}

}  // namespace content
