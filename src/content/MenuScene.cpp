#include "content/MenuScene.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/AppSettings.h"
#include "content/BusBuilder.h"
#include "content/CustomizationBuilder.h"
#include "content/MenuStartup.h"
#include "content/RouteCards.h"
#include "content/RouteCatalog.h"
#include "content/SettingsScreen.h"
#include "content/Showroom.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFile.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/PrefManager.h"
#include "game/audio/AudioClipBank.h"
#include "game/frontend/Levels.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/StorePages.h"
#include "game/garage/MouseOrbit.h"
#include "game/garage/VehicleCustomization.h"
#include "game/garage/VehicleGarage.h"
#include "game/settings/SettingFormat.h"
#include "services/colorpicker/ColorPicker.h"
#include "vehicle/VehicleSettings.h"

namespace content {

using engine::Color;
using engine::GameObject;
using nlohmann::json;

namespace {

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which a plain char can hold for non-ASCII bytes.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What the preparation steps read and make before the scene's objects are created.
struct Prepared {
    json menuDoc;
    json customizeDoc;  // the customization screens and the colour canvas
    MapData map;        // the "map" section of routes.json
    // Set by the first prepare step; MakeRoomAndScreen dereferences it, so that step has to run
    // first.
    std::shared_ptr<ShowroomData> showroom;
    // The stored car selection is a position in this list, and so is shownBus below.
    std::vector<BusEntry> buses;
    // A route's position here is its number everywhere else: in the names of its map nodes, in the
    // pin's click action and in the level chooser's list of pins.
    std::vector<RouteData> routes;
    // Made ahead of the switch (`MakeRoomAndScreen`), finished by `BuildMenuScene`.
    size_t shownBus = 0;
    Showroom room;
    engine::UiScreen screen;
    engine::UiScreen customize;
};

json ReadJson(const std::string& path) {
    std::string error;
    auto doc = engine::UiLayout::ReadDocument(path, &error);
    if (!doc || !doc->is_object()) {
        engine::Log::Error(doc ? engine::QuoteForLog(path) + ": not a JSON object" : error);
        return json::object();
    }
    return std::move(*doc);
}

// If the icon name has no code point, the glyph text is left as the struct sets it, and the name
// and colour are still filled in.
game::MenuSprite Glyph(const std::string& name, const char* icon, Color color) {
    game::MenuSprite s;
    s.name = name;
    if (auto cp = engine::Icons::CodePoint(icon)) s.glyph = engine::Icons::Utf8(*cp);
    s.color = color;
    return s;
}

// Null passes straight through: a null button, one without an "Icon" child, or an icon without a
// Text component gives null, so callers can hand over the result of a lookup unchecked.
engine::Text* IconOf(GameObject* button) {
    GameObject* icon = button ? engine::UiScreen::FindIn(button, "Icon") : nullptr;
    return icon ? icon->GetComponent<engine::Text>() : nullptr;
}

// The region map: towns as labelled points, each route a dotted line between its towns, and a
// pin on each route that chooses it. Positions are fractions of the map area, so the map fits
// any screen.
json MapNodes(const MapData& map, const std::vector<RouteData>& routes) {
    json nodes = json::array();
    const float pinAt = map.pinAt;
    auto place = [&](const std::string& name, float* x, float* y) {
        for (const MapTown& town : map.towns)
            if (town.name == name) {
                *x = town.at.x;
                *y = town.at.y;
                return true;
            }
        return false;
    };
    for (size_t r = 0; r < routes.size(); ++r) {
        float x0, y0, x1, y1;
        if (!place(routes[r].from, &x0, &y0) || !place(routes[r].to, &x1, &y1)) continue;
        constexpr int kDots = 16;
        for (int k = 1; k < kDots; ++k) {
            const float t = static_cast<float>(k) / kDots;
            nodes.push_back({{"name", "Route" + std::to_string(r) + "Dot" + std::to_string(k)},
                             {"kind", "panel"},
                             {"color", "#5C7A94"},
                             {"radius", 5},
                             {"anchor", {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t}},
                             {"size", {10, 10}}});
        }
    }
    int i = 0;
    for (auto it = map.towns.begin(); it != map.towns.end(); ++it, ++i) {
        const json at = {it->at.x, it->at.y};
        nodes.push_back({{"name", "Town" + std::to_string(i)},
                         {"kind", "panel"},
                         {"color", "#FFFFFF"},
                         {"radius", 13},
                         {"anchor", at},
                         {"size", {26, 26}},
                         {"children",
                          {{{"name", "TownName" + std::to_string(i)},
                            {"kind", "text"},
                            {"text", Upper(it->name)},
                            {"fontSize", 26},
                            {"bold", true},
                            {"color", "#C8D7E8"},
                            {"align", "middleCenter"},
                            {"anchor", {0.5, 1}},
                            {"pivot", {0.5, 0}},
                            {"position", {0, 4}},
                            {"size", {240, 36}}}}}});
    }
    for (size_t r = 0; r < routes.size(); ++r) {
        float x0, y0, x1, y1;
        if (!place(routes[r].from, &x0, &y0) || !place(routes[r].to, &x1, &y1)) continue;
        // A route's own place for its pin, where the common one would cover a town's name.
        const float at = r < map.pinsAt.size() ? map.pinsAt[r] : pinAt;
        nodes.push_back({{"name", "Pin" + std::to_string(r)},
                         {"kind", "button"},
                         {"color", "#00000000"},
                         {"icon", "location_on"},
                         {"iconSize", 66},
                         {"iconColor", "#8A96A3"},
                         {"text", std::to_string(r + 1)},
                         {"fontSize", 30},
                         {"bold", true},
                         {"textColor", "#FFFFFF"},
                         {"iconInset", 0},
                         {"anchor", {x0 + (x1 - x0) * at, y0 + (y1 - y0) * at}},
                         {"pivot", {0.3, 0.85}},
                         {"size", {108, 80}},
                         {"onClick", "levels.SelectMap(" + std::to_string(r) + ")"}});
    }
    return nodes;
}

// The drawer slides in from the right and out again, leaving itself inactive once out, so the
// next press of the more-options button opens it.
void AddDrawerMoves(GameObject* drawer, GameObject* topBar, game::MenuManager& m) {
    const engine::Vector3 in = drawer->transform().localPosition();
    const engine::Vector3 out = in + engine::Vector3{560, 0, 0};
    auto* a = drawer->AddComponent<engine::Animator>();
    a->AddState("MoreOptionIdle");
    a->AddState("MoreOptionIn").Position(drawer, {{0, out}, {0.25f, in}}, engine::Ease::EaseInOut);
    a->AddState("MoreOptionOut")
        .Position(drawer, {{0, in}, {0.25f, out}}, engine::Ease::EaseInOut)
        .Active(drawer, {{0, true}, {0.25f, false}});
    m.navigation._MoreOptionAniamtior = a;
    const engine::Vector3 shown = topBar->transform().localPosition();
    const engine::Vector3 hidden = shown + engine::Vector3{0, -150, 0};
    auto* t = topBar->AddComponent<engine::Animator>();
    t->AddState("TopBarIdle");
    t->AddState("TopBarShow").Position(topBar, {{0, hidden}, {0.25f, shown}}, engine::Ease::EaseInOut);
    t->AddState("TopBarHide").Position(topBar, {{0, shown}, {0.25f, hidden}}, engine::Ease::EaseInOut);
    m.navigation._TopBarAnimator = t;
}

// The garage on the menu controller's object, its widgets from the garage panel. It places the
// shown bus on the turntable itself, so the room's first bus makes way for it: the showroom
// template of each bus, with its customization and the driving package (engine off), so the
// customization screens change the bus on display.
game::VehicleGarage* AddGarage(GameObject* controller, game::MenuManager* m, engine::UiScreen& screen,
                               const Showroom& room, const std::vector<BusEntry>& buses) {
    auto* g = controller->AddComponent<game::VehicleGarage>();
    g->vehicleManager = MakeVehicleManager(buses);
    g->SpawnPoint = room.spawnPoint;
    g->menuManager = m;
    if (room.shownBus) GameObject::Destroy(room.shownBus);
    engine::UiFields fields("garage");
    g->Fields(fields);
    screen.Fill(fields);
    return g;
}

// The customization screens' panels, sliders, labels and spoiler frames on the menu controller.
// The wheel sliders start on the first shown bus's wheel model and size; after that they keep
// their last positions.
void AddCustomizeScreens(game::MenuManager* m, engine::UiScreen& screen, const BusEntry& shown) {
    engine::UiFields fields("menu");
    m->CustomizeFields(fields);
    screen.Fill(fields);
    if (m->screens._ColorCanvas) m->screens._ColorCanvas->SetEnabled(false);
    const auto& wheels = vehicle::VehicleSettings::Instance().changableWheels;
    if (engine::Slider* s = m->screens._ChangeWheelSlider.Get()) {
        s->SetRange(0, std::max(0.f, static_cast<float>(wheels.size()) - 1));
        const int vid = shown.vehicleId;
        s->SetValueWithoutNotify(
            game::PrefManager::HasKey(game::PrefManager::Prefix::CarWheelIndex, vid)
                ? game::PrefManager::GetSavedCustomization(game::PrefManager::Prefix::CarWheelIndex, vid)
                : static_cast<float>(DefaultWheelIndex(shown)));
        if (m->screens._ChangewheelPercentage)
            m->screens._ChangewheelPercentage->SetText(game::Format00(s->value() + 1));
    }
    if (engine::Slider* s = m->screens._WheelSizeSlider.Get()) {
        // Every wheel model has the same sizes; the stored default, 6, is one of them.
        s->SetRange(0, static_cast<float>(
                           std::max(kTyreSizes, game::VehicleCustomization::kDefaultWheelSize + 1) - 1));
        const int vid = shown.vehicleId;
        if (game::PrefManager::HasKey(game::PrefManager::Prefix::CarWheelSizeIndex, vid))
            s->SetValueWithoutNotify(
                game::PrefManager::GetSavedCustomization(game::PrefManager::Prefix::CarWheelSizeIndex, vid));
        if (m->screens._ChangeWheelSizePercentage)
            m->screens._ChangeWheelSizePercentage->SetText(game::Format00(s->value() + 1));
    }
}

// The room and the menu's screens: the bigger half of the scene, made a frame ahead of the rest.
void MakeRoomAndScreen(Prepared& p, const MenuOptions& options) {
    // Needs the bus list and the showroom from the prepare steps. It stores the chosen index, room
    // and screens in Prepared, where BuildMenuScene picks them up.
    const int shown = game::PrefManager::PlayerSelectedCar();
    // The card names the bus the garage will show: bus 0 for a stored selection it refuses.
    const bool known = shown >= 0 && static_cast<size_t>(shown) < p.buses.size() &&
                       (shown == 0 || game::PrefManager::GetCarLockStatus(shown));
    // With three buses, a stored 4 or -1 falls back to 0, and so does a stored 2 whose lock status
    // comes back false. The range is tested first, so the lock status is asked only for a bus that
    // exists, and bus 0 is accepted without asking.
    p.shownBus = known ? static_cast<size_t>(shown) : 0;
    p.room = BuildShowroom(*p.showroom, p.buses[p.shownBus], options.touchInput);
    p.screen = engine::UiLayout::BuildDocument(p.menuDoc, engine::Assets::Path("ui/menu.json"));
    p.customize = engine::UiLayout::BuildDocument(p.customizeDoc, engine::Assets::Path("ui/customize.json"));
}

void BuildMenuScene(Prepared& p) {
    const BusEntry& bus = p.buses[p.shownBus];
    Showroom& room = p.room;
    engine::UiScreen& screen = p.screen;
    if (!screen.root()) return;  // the loader said why
    // Advertising start-up, the remote configuration and its update pop-up.
    BuildMenuStartup(screen.root());

    GameObject* controller = GameObject::Create("MenuManager");
    auto* m = controller->AddComponent<game::MenuManager>();
    m->_Garage = room.root;
    m->cameraOrbit = room.orbit;
    // Where the scene builds into the menu's screen: the settings dialog and the map.
    engine::Ref<GameObject> settingsDialog, mapArea;
    engine::UiFields fields("menu");
    m->MenuFields(fields);
    fields.Add("settingsDialog", "SettingsDialog", settingsDialog);
    fields.Add("mapArea", "MapArea", mapArea);
    screen.Fill(fields);
    m->navigation._Undo = Glyph("_Undo", "arrow_back", Color::White());
    m->navigation._setting = Glyph("_setting", "settings", Color::White());
    m->navigation._MoreptionIn = Glyph("_MoreptionIn", "more_vert", Color::White());
    m->navigation._MoreptionOut = Glyph("_MoreptionOut", "close", Color::White());
    if (m->navigation._MoreOptionPanel && m->navigation._TopBar)
        AddDrawerMoves(m->navigation._MoreOptionPanel.Get(), m->navigation._TopBar.Get(), *m);
    // The settings screen in the settings panel's dialog. Its manager sits outside the (hidden)
    // panel, so the stored settings, the menu music among them, apply when the menu starts.
    if (GameObject* dialog = settingsDialog.Get())
        BuildSettingsScreen(engine::Assets::Path("ui/settings.json"), &dialog->transform(),
                            GameObject::Create("SettingManager"), {.isMenu = true});

    auto* garage = AddGarage(controller, m, screen, room, p.buses);
    if (garage->busName) garage->busName->SetText(Upper(bus.name));
    engine::UiScreen& customize = p.customize;
    if (customize.root()) AddCustomizeScreens(m, customize, bus);

    auto* levels =
        m->navigation._LevelPanel ? m->navigation._LevelPanel->AddComponent<game::Levels>() : nullptr;
    const engine::UiHandlers handlers = MenuHandlers(m, levels, garage);
    if (levels) {
        levels->routes = RouteCards(p.routes);
        engine::UiFields fields("levels");
        levels->Fields(fields);
        screen.Fill(fields);
        levels->grayPinSprite = Glyph("grayPinSprite", "location_on", *engine::ParseHexColor("#8A96A3"));
        levels->orangePinSprite = Glyph("orangePinSprite", "location_on", *engine::ParseHexColor("#FF8C1A"));
        levels->blackWeatherSprite = {"blackWeatherSprite", nullptr, "", *engine::ParseHexColor("#1E3550")};
        levels->orangeWeatherSprite = {"orangeWeatherSprite", nullptr, "", *engine::ParseHexColor("#E8820C")};
        engine::UiLayout::Options mapOptions;
        mapOptions.handlers = &handlers;
        if (mapArea)
            for (const json& node : MapNodes(p.map, p.routes))
                engine::UiLayout::Build(node, &mapArea->transform(), mapOptions);
        // The pins are the map's own, one a route.
        for (size_t i = 0; i < p.routes.size(); ++i) {
            GameObject* pin =
                mapArea ? engine::UiScreen::FindIn(mapArea.Get(), "Pin" + std::to_string(i)) : nullptr;
            game::SpriteImage s;
            s.glyph = IconOf(pin);
            levels->pins.push_back(s);
        }
    }
    screen.Bind(handlers);
    customize.Bind(handlers);
}
}  // namespace

namespace {
using MenuRef = engine::Ref<game::MenuManager>;

// The top bar's navigation, the store pages, the rewarded cash and the route's start.
void AddNavigationHandlers(engine::UiHandlers& h, MenuRef mr) {
    auto on = [&h, mr](const std::string& name, void (game::MenuManager::*fn)()) {
        h.Add("menu." + name, [mr, fn] {
            if (game::MenuManager* m = mr.Get()) (m->*fn)();
        });
    };
    on("GotoLevel", &game::MenuManager::GotoLevel);
    on("GotoLevelBack", &game::MenuManager::GotoLevelBack);
    on("GameModeBack", &game::MenuManager::GameModeBack);
    on("GameSetting", &game::MenuManager::GameSetting);
    on("GameSettingBack", &game::MenuManager::GameSettingBack);
    on("GameStore", &game::MenuManager::GameStore);
    on("GameStoreBack", &game::MenuManager::GameStoreBack);
    on("Multiplayer", &game::MenuManager::Multiplayer);
    on("GameRoomBack", &game::MenuManager::GameRoomBack);
    on("GameMoreOption", &game::MenuManager::GameMoreOption);
    on("QuitGame", &game::MenuManager::QuitGame);
    on("RateGame", &game::MenuManager::RateGame);
    on("MoreGame", &game::MenuManager::MoreGame);
    on("NormalCashReward", &game::MenuManager::NormalCashReward);
    on("LoadGameplay", &game::MenuManager::LoadGameplay);
    h.Add("menu.GameMode", [mr](int task) {
        if (game::MenuManager* m = mr.Get()) m->GameMode(task);
    });
    h.Add("menu.ExitClick", [mr](bool isExit) {
        if (game::MenuManager* m = mr.Get()) m->ExitClick(isExit);
    });
    h.Add("menu.SterGameWithMode", [mr](int mode) {
        if (game::MenuManager* m = mr.Get()) m->SterGameWithMode(mode);
    });
    h.Add("menu.ChangeRegion", [mr](int index) {
        if (game::MenuManager* m = mr.Get()) m->ChangeRegion(index);
    });
}

// The upgrade panel and the customization screens, with their sliders and options.
void AddCustomizeHandlers(engine::UiHandlers& h, MenuRef mr) {
    auto on = [&h, mr](const std::string& name, void (game::MenuManager::*fn)()) {
        h.Add("menu." + name, [mr, fn] {
            if (game::MenuManager* m = mr.Get()) (m->*fn)();
        });
    };
    // The customization screens; their ways back are the shared button's. The upgrade dialog
    // has its own close control too (the shared button is hidden while the store, opened when
    // cash is short, covers it).
    on("UpgradeVehicleBack", &game::MenuManager::UpgradeVehicleBack);
    on("UpgradeVehicle", &game::MenuManager::UpgradeVehicle);
    on("CustomizeVehicle", &game::MenuManager::CustomizeVehicle);
    on("ChangePaint", &game::MenuManager::ChangePaint);
    on("ChangeRim", &game::MenuManager::ChangeRim);
    on("ChangeSuspension", &game::MenuManager::ChangeSuspension);
    on("ChangeSpoiler", &game::MenuManager::ChangeSpoiler);
    on("ChangeVinyls", &game::MenuManager::ChangeVinyls);
    on("ChangeSmoke", &game::MenuManager::ChangeSmoke);
    on("PaintBody", &game::MenuManager::PaintBody);
    on("PaintRim", &game::MenuManager::PaintRim);
    on("PaintCliper", &game::MenuManager::PaintCliper);
    on("PaintWindowTint", &game::MenuManager::PaintWindowTint);
    auto value = [&h, mr](const std::string& name, void (game::MenuManager::*fn)(float)) {
        h.Add("menu." + name, [mr, fn](float v) {
            if (game::MenuManager* m = mr.Get()) (m->*fn)(v);
        });
    };
    value("MaterialSmoothness", &game::MenuManager::MaterialSmoothness);
    value("MaterialMatlic", &game::MenuManager::MaterialMatlic);
    value("ChangeWheelsBySlider", &game::MenuManager::ChangeWheelsBySlider);
    value("ChangeWheelSize", &game::MenuManager::ChangeWheelSize);
    value("SetCambersBySlider", &game::MenuManager::SetCambersBySlider);
    value("SetSuspensionTargetsBySlider", &game::MenuManager::SetSuspensionTargetsBySlider);
    h.Add("menu.SetSpoiler", [mr](int vid) {
        if (game::MenuManager* m = mr.Get()) m->SetSpoiler(vid);
    });
    h.Add("menu.SetVinyls", [mr](int vid) {
        if (game::MenuManager* m = mr.Get()) m->SetVinyls(vid);
    });
}

// Scene bindings around the handlers: the store's own back control gives the top bar its
// button again; the confirmations close; the room fields are the room panel's own.
void AddSceneBindings(engine::UiHandlers& h, MenuRef mr) {
    h.Add("menu.StoreBack", [mr] {
        game::MenuManager* m = mr.Get();
        if (!m) return;
        m->GameStoreBack();
        if (m->navigation.backBtn) m->navigation.backBtn->gameObject().SetActive(true);
        if (m->navigation.storeBackBtn) m->navigation.storeBackBtn->SetActive(false);
    });
    h.Add("menu.CloseRewarded", [mr] {
        if (game::MenuManager* m = mr.Get(); m && m->rewards._RewardedSuccess)
            m->rewards._RewardedSuccess->SetActive(false);
    });
    h.Add("menu.PlayerNickName", [mr](const std::string&) {
        if (game::MenuManager* m = mr.Get()) m->PlayerNickName(m->navigation.nickName.Get());
    });
    h.Add("menu.UpdateRoomCreatFeaild", [mr] {
        if (game::MenuManager* m = mr.Get()) m->UpdateRoomCreatFeaild(m->navigation.roomName.Get());
    });
}

// Route selection: the map's pins, the weather and the time of day.
void AddLevelHandlers(engine::UiHandlers& h, engine::Ref<game::Levels> lr) {
    h.Add("levels.SelectMap", [lr](int mp) {
        if (game::Levels* l = lr.Get()) l->SelectMap(mp);
    });
    h.Add("levels.WeatherCycle", [lr](int wc) {
        if (game::Levels* l = lr.Get()) l->WeatherCycle(wc);
    });
    h.Add("levels.DayCycle", [lr](int dc) {
        if (game::Levels* l = lr.Get()) l->DayCycle(dc);
    });
}
}  // namespace

engine::UiHandlers MenuHandlers(game::MenuManager* menu, game::Levels* levels, game::VehicleGarage* garage) {
    engine::UiHandlers h;
    AddNavigationHandlers(h, menu);
    AddCustomizeHandlers(h, menu);
    AddSceneBindings(h, menu);
    game::VehicleGarage::Handlers(h, garage);
    AddLevelHandlers(h, levels);
    return h;
}

engine::StagedScene MenuSceneSteps(const MenuOptions& options) {
    auto p = std::make_shared<Prepared>();
    engine::StagedScene steps;
    steps.prepare.push_back([p] {
        p->menuDoc = ReadJson(engine::Assets::Path("ui/menu.json"));
        p->customizeDoc = ReadJson(engine::Assets::Path("ui/customize.json"));
        // The store pages the menu's rate, more-games and update controls open.
        const AppSettings app = LoadAppSettings();
        game::StorePages::Configure({app.storeBaseAddress, app.developerName});
        p->showroom = LoadShowroom(engine::Assets::Path("showroom.json"));
    });
    steps.prepare.push_back([p] {
        std::string error;
        if (auto catalogue = RouteCatalog::Load(engine::Assets::Path("routes.json"), &error)) {
            p->routes = catalogue->routes;
            p->map = catalogue->map;
        } else {
            engine::Log::Error(error);
        }
        p->buses = LoadBusCatalogue(engine::Assets::Path("vehicles.json"));
        RegisterBusTemplates(p->buses);
        // The device's number format, read once per process, here rather than in the frame
        // the settings screen is made.
        game::SettingFormat::DeviceDecimalSeparator();
    });
    // The sounds are made once per process on workers of their own; the load's worker waits
    // for all of them, so no frame of the menu ever waits for a clip. One task a clip: a
    // build without threads runs one a frame.
    for (const std::string& name : game::AudioClipBank::Names())
        steps.background.push_back([name] { game::AudioClipBank::Get(name); });
    steps.buildAhead.push_back([p, options] { MakeRoomAndScreen(*p, options); });
    steps.build = [p] { BuildMenuScene(*p); };
    return steps;
}

}  // namespace content
