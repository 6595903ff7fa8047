/*
 * Turns a JSON layout into the settings window and wires it to a SettingManager. Two tables of
 * names do the joining: SettingsFields pairs widget nodes with references inside the manager, and
 * SettingsHandlers pairs action names with manager methods. BuildSettingsScreen reads and builds
 * the layout first, then adds the manager, fills its references from the built nodes and binds the
 * handlers last. The names are plain strings matched against the layout, so a renamed node or
 * action has to change on both sides together.
 */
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
#include "engine/ui/UiFields.h"
#include "engine/ui/UiLayout.h"
#include "game/settings/SettingManager.h"

namespace content {

using engine::GameObject;
using engine::Ref;

namespace {
using M = game::SettingManager;

// An option row's outlines: prefix0Outline.. (the buttons prefix0.. call the row's handler).
void Row(engine::UiFields& f, const std::string& field, const std::string& prefix, int count,
         game::ObjectRow& row) {
    // The row gets its full size before an element is registered: Add receives references to the
    // elements and the screen fills them later, so a resize after this point could leave those
    // references dangling.
    row.resize(static_cast<size_t>(count));
    // With field "gasPedalOutLine", prefix "Gas" and count 2, this pairs gasPedalOutLine[0] with
    // Gas0Outline and gasPedalOutLine[1] with Gas1Outline.
    for (int i = 0; i < count; ++i)
        f.Add(field + "[" + std::to_string(i) + "]", prefix + std::to_string(i) + "Outline",
              row[static_cast<size_t>(i)]);
}
}  // namespace

// Registers targets without looking a widget up; the references are set when the caller passes `f`
// to UiScreen::Fill. Until then `manager` has to stay alive and the vectors sized here must keep
// their size.
void SettingsFields(engine::UiFields& f, game::SettingManager& manager) {
    // Both arrays run parallel to Header. Index 2 gives the name GamePlay, the nodes Tab2Caption
    // and Tab2Line, and the body GamePlayBody. Another tab needs an entry in each array and both
    // counts of 4 raised.
    const char* tabNames[] = {"Controls", "Graphics", "GamePlay", "Audio"};
    const char* bodies[] = {"ControlBody", "GraphicBody", "GamePlayBody", "AudioBody"};
    manager.Header.resize(4);
    for (int i = 0; i < 4; ++i) {
        game::HeaderSetting& h = manager.Header[static_cast<size_t>(i)];
        const std::string tab = "Tab" + std::to_string(i), field = "Header[" + std::to_string(i) + "].";
        h.name = tabNames[i];
        f.Add(field + "heading", tab + "Caption", h.heading);
        f.Add(field + "bottomLine", tab + "Line", h.bottomLine);
        f.Add(field + "controlBody", bodies[i], h.controlBody);
    }

    game::ControlSetting& c = manager.controllSettings;
    Row(f, "ControllOutLine", "Steer", 4, c.ControllOutLine);
    Row(f, "gasPedalOutLine", "Gas", 2, c.gasPedalOutLine);
    Row(f, "gearOutLine", "Gear", 2, c.gearOutLine);
    Row(f, "vibrationOutLine", "Vibration", 2, c.vibrationOutLine);
    // The aids have a single mark each instead of a row of outlines, which is why their handlers
    // take no option index.
    f.Add("abs", "AbsMark", c.abs);
    f.Add("esp", "EspMark", c.esp);
    f.Add("tcs", "TcsMark", c.tcs);
    f.Add("steeringHealper", "SteeringHelperMark", c.steeringHealper);
    f.Add("steeringSensitivirtText", "SteerSensText", c.steeringSensitivirtText);
    f.Add("steeringSensitivirtSlider", "SteerSensSlider", c.steeringSensitivirtSlider);
    f.Add("buttonSensitivirtText", "ButtonSensText", c.buttonSensitivirtText);
    f.Add("buttonSensitivirtSlider", "ButtonSensSlider", c.buttonSensitivirtSlider);
    f.Add("gyroSensitivirtText", "GyroSensText", c.gyroSensitivirtText);
    f.Add("gyroSensitivirtSlider", "GyroSensSlider", c.gyroSensitivirtSlider);
    f.Add("trafficDensityText", "TrafficDensityText", c.trafficDensityText);
    f.Add("trafficDensitySlider", "TrafficDensitySlider", c.trafficDensitySlider);

    game::GraphicSetting& g = manager.GraphicSettings;
    // Not a Row: these nodes end in Radio instead of Outline (Quality0Radio to Quality3Radio). The
    // resize still has to come before the references are taken.
    g.qualityLevel.resize(4);
    for (int i = 0; i < 4; ++i)
        f.Add("qualityLevel[" + std::to_string(i) + "]", "Quality" + std::to_string(i) + "Radio",
              g.qualityLevel[static_cast<size_t>(i)]);
    Row(f, "shadowOutLine", "Shadow", 2, g.shadowOutLine);
    Row(f, "fpsOutLine", "Fps", 2, g.fpsOutLine);
    f.Add("batteryWarning", "BatteryWarning", g.batteryWarning);
    f.Add("shadowDistanceText", "ShadowDistanceText", g.shadowDistanceText);
    f.Add("shadowDistanceSlider", "ShadowDistanceSlider", g.shadowDistanceSlider);
    f.Add("cameraFarText", "CameraFarText", g.cameraFarText);
    f.Add("cameraFarSlider", "CameraFarSlider", g.cameraFarSlider);

    game::GamePlaySetting& p = manager.gamePlaySettings;
    Row(f, "SpeedUnit", "SpeedUnit", 2, p.SpeedUnit);
    Row(f, "sideCamera", "SideCamera", 2, p.sideCamera);
    Row(f, "driver", "Driver", 2, p.driver);
    Row(f, "driverHand", "DriverHand", 2, p.driverHand);
    Row(f, "steeringAssist", "SteeringAssist", 2, p.steeringAssist);
    Row(f, "speedHold", "SpeedHold", 2, p.speedHold);
    Row(f, "zoneCue", "ZoneCue", 2, p.zoneCue);
    Row(f, "cornerShapes", "CornerShapes", 2, p.cornerShapes);
    Row(f, "largeText", "LargeText", 2, p.largeText);
    // The captions are reached by a path with a slash, Key0/Text to Key3/Text, so Row's naming
    // does not fit here either.
    p.keyCaptions.resize(4);
    for (int i = 0; i < 4; ++i)
        f.Add("keyCaptions[" + std::to_string(i) + "]", "Key" + std::to_string(i) + "/Text",
              p.keyCaptions[static_cast<size_t>(i)]);
    // Unlike the rows above, this one lives on the manager itself and not in gamePlaySettings.
    Row(f, "flagBorders", "Flag", 4, manager.flagBorders);

    game::MusicSetting& a = manager.musicSettings;
    Row(f, "music", "Music", 2, a.music);
    Row(f, "soundEffect", "SoundEffect", 2, a.soundEffect);
    Row(f, "engineSoundEffect", "EngineSound", 2, a.engineSoundEffect);
    f.Add("musicVolumeText", "MusicVolumeText", a.musicVolumeText);
    f.Add("musicVolumeSlider", "MusicVolumeSlider", a.musicVolumeSlider);
}

// Three small helpers cover the three handler shapes: an int for an option's index, no argument
// for a toggle, a float for a slider. They hold `h` by reference and are used only inside this
// function, while the stored handlers copy just the Ref and the method pointer, so nothing in them
// refers to this stack frame after the return.
engine::UiHandlers SettingsHandlers(engine::Ref<game::SettingManager> manager) {
    engine::UiHandlers h;
    // pick("GasPedal", &M::GasPedal) registers "settings.GasPedal", which passes the row index on
    // to GasPedal(i). The Ref is resolved at the time of the call, not here, so a handler that
    // outlives its manager does nothing.
    auto pick = [&h, manager](const char* name, void (M::*op)(int)) {
        h.Add(std::string("settings.") + name, [manager, op](int i) {
            if (M* s = manager.Get()) (s->*op)(i);
        });
    };
    auto press = [&h, manager](const char* name, void (M::*op)()) {
        h.Add(std::string("settings.") + name, [manager, op] {
            if (M* s = manager.Get()) (s->*op)();
        });
    };
    auto slide = [&h, manager](const char* name, void (M::*op)(float)) {
        h.Add(std::string("settings.") + name, [manager, op](float v) {
            if (M* s = manager.Get()) (s->*op)(v);
        });
    };
    // The strings are what the layout's bindings name, so the spelling of each, TuchVibration and
    // FlagBroder included, is part of the contract with the layout.
    pick("HeaderSelect", &M::HeaderSelect);
    // Controls.
    pick("CarControll", &M::CarControll);
    pick("GasPedal", &M::GasPedal);
    pick("GearType", &M::GearType);
    pick("TuchVibration", &M::TuchVibration);
    press("ABS", &M::ABS);
    press("ESP", &M::ESP);
    press("TCS", &M::TCS);
    press("SteeringHelper", &M::SteeringHelper);
    slide("SteeringSensitivity", &M::SteeringSensitivity);
    slide("ButtonSensitivity", &M::ButtonSensitivity);
    slide("GyroSensitivity", &M::GyroSensitivity);
    slide("TrafficDensity", &M::TrafficDensity);
    // Graphics.
    pick("GameQuality", &M::GameQuality);
    pick("Shadow", &M::Shadow);
    pick("FPS", &M::FPS);
    slide("ShadowDistance", &M::ShadowDistance);
    slide("CameraFar", &M::CameraFar);
    // Gameplay.
    pick("SpeedUnit", &M::SpeedUnit);
    pick("SideViewCamera", &M::SideViewCamera);
    pick("Driver", &M::Driver);
    pick("DriverHand", &M::DriverHand);
    pick("SteeringAssist", &M::SteeringAssist);
    pick("SpeedHold", &M::SpeedHold);
    pick("ZoneCue", &M::ZoneCue);
    pick("CornerShapes", &M::CornerShapes);
    pick("LargeText", &M::LargeText);
    pick("RemapKey", &M::RemapKey);
    pick("FlagBroder", &M::FlagBroder);
    // Audio.
    pick("Music", &M::Music);
    pick("SoundEffect", &M::SoundEffect);
    pick("EnginSound", &M::EnginSound);
    slide("MusicVolume", &M::MusicVolume);
    return h;
}

game::SettingManager* BuildSettingsScreen(const std::string& path, engine::Transform* window,
                                          GameObject* holder, const SettingsScreenPlace& place) {
    std::string error;
    const auto read = engine::UiLayout::ReadDocument(path, &error);
    // The holder and the document are both checked before a widget is built, so a failure here
    // leaves the window as it was.
    if (!holder || !read || !read->is_object()) {
        // `error` is worth printing only when the read failed. After a successful read with a null
        // holder or a non-object document, the message gives the path instead.
        engine::Log::Error("cannot build the settings screen" + (read ? " from " + path : ": " + error));
        return nullptr;
    }
    const nlohmann::json& doc = *read;
    // The radio marks are sprites of assets/ui/sprites/.
    engine::UiScreen screen = engine::UiLayout::BuildDocument(doc, path, {}, window);
    GameObject* root = screen.root();
    // Without a root there is nothing to bind, so the holder gets no manager either.
    if (!root) return nullptr;
    // The window grows to hold the screen, with room for its title above and its close button below.
    if (auto* box = window ? window->gameObject().GetComponent<engine::RectTransform>() : nullptr)
        if (auto* screen = root->GetComponent<engine::RectTransform>()) {
            // Taking the maximum means the window can grow but not shrink. A screen 900 wide asks
            // for at least 960; one placed at y 90 and 600 high asks for at least 860.
            box->sizeDelta.x = std::max(box->sizeDelta.x, screen->sizeDelta.x + 60);
            box->sizeDelta.y =
                std::max(box->sizeDelta.y, screen->anchoredPosition().y + screen->sizeDelta.y + 170);
        }

    auto* manager = holder->AddComponent<game::SettingManager>();
    manager->isMenu = place.isMenu;
    manager->isGamePlay = place.isGamePlay;
    manager->isRaceTrack = place.isRaceTrack;
    engine::UiFields fields("settings");
    SettingsFields(fields, *manager);
    game::GraphicSetting& g = manager->GraphicSettings;
    // The two radio sprites are assets and not nodes of the layout, so they are set directly
    // instead of going through the field table.
    g.uncheckSprite = engine::SpriteFile::Named("radioOff");
    g.radioSprite = engine::SpriteFile::Named("radioOn");
    screen.Fill(fields);
    screen.Bind(SettingsHandlers(manager));
    return manager;
}

}  // namespace content
