#include "content/MenuScene.h"

#include <functional>

#include "content/BusBuilder.h"
#include "content/MenuStartup.h"
#include "content/RouteCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/audio/AudioManager.h"
#include "game/frontend/QuickStartMenu.h"

namespace content {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

engine::UiHandlers MenuHandlers(game::QuickStartMenu* menu) {
    engine::Ref<game::QuickStartMenu> m(menu);
    engine::UiHandlers h;
    auto on = [&h, m](const char* name, std::function<void(game::QuickStartMenu&)> fn) {
        h.Add(name, [m, fn] {
            if (game::QuickStartMenu* q = m.Get()) fn(*q);
        });
    };
    h.Add("menu.StepRoute", [m](int step) {
        if (game::QuickStartMenu* q = m.Get()) q->StepRoute(step);
    });
    h.Add("menu.StepBus", [m](int step) {
        if (game::QuickStartMenu* q = m.Get()) q->StepBus(step);
    });
    on("menu.ToggleWeather", [](game::QuickStartMenu& q) { q.ToggleWeather(); });
    on("menu.StepDay", [](game::QuickStartMenu& q) { q.StepDay(); });
    on("menu.Drive", [](game::QuickStartMenu& q) { q.Drive(); });
    return h;
}

void BuildMenuScene() {
    // The menu makes the global audio manager when none exists yet.
    if (!game::AudioManager::Instance && engine::Resources::Has(game::AudioManager::kTemplateName))
        engine::GameObject::Instantiate(game::AudioManager::kTemplateName, {}, {});

    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>()->SetBackgroundColor({0.09f, 0.2f, 0.3f});

    engine::UiScreen screen = engine::UiLayout::Load(engine::Assets::Path("ui/menu.json"));
    engine::GameObject* root = screen.root();
    if (!root) return;  // the loader said why
    BuildMenuStartup(root);
    auto* menu = root->AddComponent<game::QuickStartMenu>();
    menu->walletText = screen.Get<engine::Text>("WalletText");
    menu->routeText = screen.Get<engine::Text>("RouteValue");
    menu->busText = screen.Get<engine::Text>("BusValue");
    menu->weatherText = screen.Get<engine::Text>("WeatherValue");
    menu->dayText = screen.Get<engine::Text>("DayValue");
    menu->loadingPanel = screen.Require("LoadingPanel");
    if (!screen.Bind(MenuHandlers(menu))) return;
    std::string error;
    if (auto catalogue = RouteCatalog::Load(engine::Assets::Path("routes.json"), &error))
        for (const RouteData& r : catalogue->routes)
            menu->routeNames.push_back(Upper(r.from) + " - " + Upper(r.to));
    for (const BusEntry& b : LoadBusCatalogue(engine::Assets::Path("vehicles.json")))
        menu->busNames.push_back(Upper(b.name));
}

}  // namespace content
