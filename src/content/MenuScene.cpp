#include "content/MenuScene.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/BusBuilder.h"
#include "content/RouteCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "content/Showroom.h"
#include "game/PrefManager.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/AudioManager.h"
#include "game/frontend/QuickStartMenu.h"

namespace content {

namespace {
const std::string kAssets = COACHWAY_ASSET_DIR;


engine::GameObject* FindIn(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? root->transform().FindDeep(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What the preparation steps read and make before the scene's objects are created.
struct Prepared {
    nlohmann::json menuDoc;
    std::shared_ptr<ShowroomData> showroom;
    std::vector<BusEntry> buses;
    std::vector<std::string> routeNames;
};

void BuildMenuScene(const Prepared& p, const MenuOptions& options) {
    // The menu makes the global audio manager when none exists yet.
    if (!game::AudioManager::Instance && engine::Resources::Has(game::AudioManager::kTemplateName))
        engine::GameObject::Instantiate(game::AudioManager::kTemplateName, {}, {});

    const int shown = game::PrefManager::PlayerSelectedCar();
    const BusEntry& bus = p.buses[shown >= 0 && static_cast<size_t>(shown) < p.buses.size() ? shown : 0];
    BuildShowroom(*p.showroom, bus, options.touchInput);

    const auto& doc = p.menuDoc;
    engine::GameObject* root =
        doc.is_object() && doc.contains("canvas") ? engine::UiLayout::Build(doc["canvas"]) : nullptr;
    if (!root) {
        engine::Log::Error("cannot build the menu from " + kAssets + "/ui/menu.json");
        return;
    }
    auto* menu = root->AddComponent<game::QuickStartMenu>();
    auto text = [&](const char* name) {
        engine::GameObject* o = FindIn(root, name);
        return o ? o->GetComponent<engine::Text>() : nullptr;
    };
    menu->walletText = text("WalletText");
    menu->routeText = text("RouteValue");
    menu->busText = text("BusValue");
    menu->weatherText = text("WeatherValue");
    menu->dayText = text("DayValue");
    menu->loadingPanel = FindIn(root, "LoadingPanel");
    menu->routeNames = p.routeNames;
    for (const BusEntry& b : p.buses) menu->busNames.push_back(Upper(b.name));

    engine::Ref<game::QuickStartMenu> m(menu);
    auto bind = [&](const char* name, std::function<void(game::QuickStartMenu&)> fn) {
        engine::GameObject* o = FindIn(root, name);
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        if (b)
            b->onClick.AddListener([m, fn] {
                if (game::QuickStartMenu* q = m.Get()) fn(*q);
            });
    };
    bind("RoutePrev", [](game::QuickStartMenu& q) { q.StepRoute(-1); });
    bind("RouteNext", [](game::QuickStartMenu& q) { q.StepRoute(1); });
    bind("BusPrev", [](game::QuickStartMenu& q) { q.StepBus(-1); });
    bind("BusNext", [](game::QuickStartMenu& q) { q.StepBus(1); });
    bind("WeatherPrev", [](game::QuickStartMenu& q) { q.ToggleWeather(); });
    bind("WeatherNext", [](game::QuickStartMenu& q) { q.ToggleWeather(); });
    bind("DayPrev", [](game::QuickStartMenu& q) { q.StepDay(); });
    bind("DayNext", [](game::QuickStartMenu& q) { q.StepDay(); });
    bind("DriveBtn", [](game::QuickStartMenu& q) { q.Drive(); });
}

}  // namespace

engine::StagedScene MenuSceneSteps(const MenuOptions& options) {
    auto p = std::make_shared<Prepared>();
    engine::StagedScene steps;
    steps.prepare.push_back([p] {
        std::ifstream in(kAssets + "/ui/menu.json");
        p->menuDoc = nlohmann::json::parse(in, nullptr, false);
        p->showroom = LoadShowroom(kAssets + "/showroom.json");
    });
    steps.prepare.push_back([p] {
        std::string error;
        if (auto catalogue = RouteCatalog::Load(kAssets + "/routes.json", &error))
            for (const RouteData& r : catalogue->routes) p->routeNames.push_back(Upper(r.from) + " - " + Upper(r.to));
        else
            engine::Log::Error(error);
        p->buses = LoadBusCatalogue(kAssets + "/vehicles.json");
        RegisterBusTemplates(p->buses);
    });
    // The sounds are made once per process; a few per frame keeps every frame short.
    const std::vector<std::string> clips = game::AudioClipBank::Names();
    constexpr size_t kClipsPerStep = 3;
    for (size_t i = 0; i < clips.size(); i += kClipsPerStep) {
        std::vector<std::string> batch(clips.begin() + static_cast<long>(i),
                                       clips.begin() + static_cast<long>(std::min(clips.size(), i + kClipsPerStep)));
        steps.prepare.push_back([batch] {
            for (const auto& name : batch) game::AudioClipBank::Get(name);
        });
    }
    steps.build = [p, options] { BuildMenuScene(*p, options); };
    return steps;
}

}  // namespace content
