#include "content/MenuScene.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/BusBuilder.h"
#include "content/MenuStartup.h"
#include "content/RouteCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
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
}  // namespace

void BuildMenuScene() {
    // The menu makes the global audio manager when none exists yet.
    if (!game::AudioManager::Instance && engine::Resources::Has(game::AudioManager::kTemplateName))
        engine::GameObject::Instantiate(game::AudioManager::kTemplateName, {}, {});

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->SetBackgroundColor({0.09f, 0.2f, 0.3f});

    std::ifstream in(kAssets + "/ui/menu.json");
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    engine::GameObject* root =
        doc.is_object() && doc.contains("canvas") ? engine::UiLayout::Build(doc["canvas"]) : nullptr;
    if (!root) {
        engine::Log::Error("cannot build the menu from " + kAssets + "/ui/menu.json");
        return;
    }
    BuildMenuStartup(root);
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
    std::string error;
    if (auto catalogue = RouteCatalog::Load(kAssets + "/routes.json", &error))
        for (const RouteData& r : catalogue->routes)
            menu->routeNames.push_back(Upper(r.from) + " - " + Upper(r.to));
    for (const BusEntry& b : LoadBusCatalogue(kAssets + "/vehicles.json"))
        menu->busNames.push_back(Upper(b.name));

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

}  // namespace content
