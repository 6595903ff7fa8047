#include "content/GamePlayScene.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/BusBuilder.h"
#include "content/DataCheck.h"
#include "content/Hud.h"
#include "content/ManualGearControl.h"
#include "content/PassengerBuilder.h"
#include "content/RouteBuilder.h"
#include "content/RouteCatalog.h"
#include "content/SceneKit.h"
#include "content/SettingsScreen.h"
#include "content/SkyLook.h"
#include "content/TrafficBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFields.h"
#include "game/PrefManager.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/AudioManager.h"
#include "game/route/Autopilot.h"
#include "game/route/DrivingAssists.h"
#include "game/route/GameManager.h"
#include "game/route/HudTextSize.h"
#include "game/route/Minimap.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/RainFall.h"
#include "game/route/RouteHud.h"
#include "game/route/RouteSetUp.h"
#include "game/route/RouteSettingsLink.h"
#include "game/route/UIManager.h"
#include "game/route/WindscreenRain.h"
#include "game/settings/GenralManager.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/SteeringWheelControl.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {
GameObject* BuildRain() {
    GameObject* rain = GameObject::Create("Rain");
    auto* fall = rain->AddComponent<game::RainFall>();
    auto streak = SharedMaterial("RainStreak", {0.8f, 0.85f, 0.95f, 0.35f}, engine::Shading::Unlit, true);
    // The fixed seed gives the same scatter of drops each time the scene is built.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    for (int i = 0; i < 400; ++i) {
        // u lies between -1 and 1, so the drops fill a square reaching radius to each side and a
        // band of the full height, half of it above the origin and half below.
        GameObject* s = AddBox(&rain->transform(), "Drop", {0.02f, 0.7f, 0.02f}, streak,
                               {u(rng) * fall->radius, u(rng) * fall->height * 0.5f, u(rng) * fall->radius});
        fall->streaks.push_back(&s->transform());
    }
    // Switched off only after all streaks are listed; the controller receives the object as
    // rainObj.
    rain->SetActive(false);
    return rain;
}
}  // namespace

namespace {
// What the scene's steps hand on to the next ones.
struct Prepared {
    GamePlayOptions options;
    std::optional<RouteCatalog> catalogue;
    std::string error;  // why there is no catalogue
    std::vector<BusEntry> busCatalogue;
    game::RouteSetUp setUp;
    SkyLook look;
    std::vector<std::string> passengers, buses;
    std::optional<Hud> hud;
    GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    vehicle::DrivingCamera* driving = nullptr;
    game::UIManager* ui = nullptr;
    game::GameManager* gm = nullptr;
    game::DrivingAssists* assists = nullptr;  // the player's, for the settings to switch
};

// The route and bus catalogues and the menu's choices, read and checked once; everything
// below is handed this record.
void ReadChoices(Prepared& p) {
    p.catalogue = RouteCatalog::Load(engine::Assets::Path("routes.json"), &p.error);
    if (!p.catalogue) return;
    p.busCatalogue = LoadBusCatalogue(engine::Assets::Path("vehicles.json"));
    p.setUp = game::ReadRouteSetUp(static_cast<int>(p.catalogue->routes.size()),
                                   static_cast<int>(p.busCatalogue.size()));
    p.look = SkyLookFor(p.setUp.look(), p.setUp.rain());
}

// The templates and the HUD (first: the controller's set-up reads it).
void MakeHud(Prepared& p) {
    if (!p.catalogue) return;
    // Start straight into a route as the menu would: the global audio manager must exist.
    if (!game::AudioManager::Instance && engine::Resources::Has(game::AudioManager::kTemplateName))
        GameObject::Instantiate(game::AudioManager::kTemplateName, {}, {});
    p.passengers = RegisterPassengerTemplates();
    // The bus shows the route's destination on its display.
    const auto& routes = p.catalogue->routes;
    const size_t route = static_cast<size_t>(p.setUp.route);
    p.buses = RegisterBusTemplates(p.busCatalogue, route < routes.size() ? routes[route].to : "");
    p.hud = LoadHud(engine::Assets::Path("ui/hud.json"));
}

// The driving camera, the route controller, the rain and the route played.
void MakeCameraAndRoute(Prepared& p) {
    if (!p.catalogue) return;
    const game::RouteSetUp& setUp = p.setUp;
    const SkyLook& look = p.look;
    const TimeOfDay tod{setUp.look(), setUp.rain(), GroundShadowPerMetre(look)};
    Hud& hud = *p.hud;

    GameObject* cameraObject = p.cameraObject = GameObject::Create("VehicleCamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = p.camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    camera->SetFarClipPlane(game::PrefManager::SettingCameraFar() > 0 ? game::PrefManager::SettingCameraFar()
                                                                      : 1000.f);
    camera->SetClearFlags(engine::CameraClearFlags::Skybox);
    camera->SetBackgroundColor(look.sky.horizon);
    auto* driving = p.driving = cameraObject->AddComponent<vehicle::DrivingCamera>();
    driving->onModeChanged = [raining = setUp.rain()](vehicle::CameraMode m) {
        game::FollowCameraRain(m, raining);
    };

    GameObject* controller = GameObject::Create("GameManager");
    auto* ui = p.ui = controller->AddComponent<game::UIManager>();
    auto* gm = p.gm = controller->AddComponent<game::GameManager>();
    gm->Vehicle = p.buses;
    gm->setUp = setUp;
    gm->audioSource = controller->AddComponent<engine::AudioSource>();
    gm->countClip = game::AudioClipBank::Get("Button Click");
    gm->rainObj = BuildRain();
    engine::UiFields glass("gm");
    glass.Add("rainDropObj", "RainDrops", gm->rainDropObj);
    hud.screen.Fill(glass);
    if (GameObject* drops = gm->rainDropObj) {
        auto* glass = drops->AddComponent<game::WindscreenRain>();
        glass->image = drops->GetComponent<engine::Image>();
        glass->camera = driving;
    }

    // Every route keeps its record; only the one played is built.
    for (size_t i = 0; i < p.catalogue->routes.size(); ++i) {
        const RouteData& data = p.catalogue->routes[i];
        game::BusLevel level;
        level.levelNo = data.levelNo;
        level.LevelCash = data.LevelCash;
        level.LevelTime = data.LevelTime;
        if (static_cast<int>(i) == setUp.route) {
            BuiltRoute built = BuildRoute(data, static_cast<int>(i), p.passengers, tod);
            level.parkingLevels = built.root;
            level.waypoints = built.waypoints;
            const size_t bus = static_cast<size_t>(setUp.bus);
            TrafficSetUp traffic{setUp.trafficDensity,
                                 bus < p.busCatalogue.size() ? p.busCatalogue[bus].length : 12.f,
                                 {},
                                 4000u + static_cast<unsigned>(i)};
            for (const BusEntry& entry : p.busCatalogue) traffic.paints.push_back(entry.body);
            BuildTraffic(&built.root->transform(), data, tod, traffic);
            if (p.options.autopilot) {
                controller->AddComponent<game::Autopilot>()->drivingLine = built.drivingLine;
            } else {
                p.assists = controller->AddComponent<game::DrivingAssists>();
                p.assists->drivingLine = built.drivingLine;
                p.assists->speedLimitKmh = data.speedLimit;
            }
        }
        ui->LevelTaxi.push_back(level);
    }
}

// The rest, in the frame the scene switches: the sky (the old scene shows its own until
// then), the HUD's bindings, the minimap, the registry and the settings screen.
void FinishScene(Prepared& p) {
    if (!p.catalogue) {
        ReportSceneFault(p.error);
        return;
    }
    ApplySkyLook(p.look);
    Hud& hud = *p.hud;
    const GamePlayOptions& options = p.options;
    game::GameManager* gm = p.gm;
    game::UIManager* ui = p.ui;
    GameObject* cameraObject = p.cameraObject;

    // The first-drive guide shows until it has once been finished or skipped.
    const GuideStart guide{.show = !game::PrefManager::FirstDriveGuideDone(),
                           .touch = options.touchInput,
                           .steeringOption = p.setUp.steeringOption};
    vehicle::DrivingControls* controls =
        BindHud(hud, *gm, *ui, cameraObject, p.driving, !options.autopilot, guide);
    // The minimap's picture and the pause window's placeholder line, which the settings replace.
    engine::Ref<engine::Image> mapImage;
    engine::Ref<GameObject> settingHint;
    engine::UiFields scene("gamePlay");
    scene.Add("mapImage", "Minimap", mapImage);
    scene.Add("settingHint", "SettingHint", settingHint);
    hud.screen.Fill(scene);
    // A HUD that lacks a reference would turn its operation into a silent no-op: the run stops
    // instead of playing the route without it.
    std::vector<std::string> missing = ui->MissingReferences();
    if (options.autopilot) std::erase(missing, "breakBtn");  // the driver bot has no pedals
    if (!hud.screen.ok())
        ReportSceneFault(hud.screen.error(), /*logged=*/true);  // the screen told the first widget it lacks
    else if (!missing.empty())
        ReportSceneFault(
            "ui/hud.json: the gameplay HUD does not bind " + missing.front() +
            (missing.size() > 1 ? " (and " + std::to_string(missing.size() - 1) + " more)" : ""));

    // Minimap: a camera above the bus drawing into the HUD's corner.
    GameObject* mapCamObject = GameObject::Create("MinimapCamera");
    auto* mapCam = mapCamObject->AddComponent<engine::Camera>();
    auto mapTexture = std::make_shared<engine::Texture>(320, 320);
    mapTexture->SetRenderTarget(true);
    mapCam->SetTargetTexture(mapTexture);
    mapCam->SetFieldOfView(70);
    mapCam->SetBackgroundColor(p.look.fog);
    mapCam->SetFarClipPlane(200);
    mapCam->SetDepth(-10);
    mapCamObject->AddComponent<game::Minimap>();
    if (mapImage) mapImage->SetSprite(mapTexture.get());

    GameObject* registry = GameObject::Create("GenralManager");
    auto* reg = registry->AddComponent<game::GenralManager>();
    reg->VehicleCamera = cameraObject;
    reg->camera = p.camera;
    engine::UiFields registryFields("registry");
    reg->Fields(registryFields);
    hud.screen.Fill(registryFields);
    if (controls) {
        reg->Steer = controls->steeringWheel.Get();
        reg->Controls = controls;
    }
    // The settings screen reaches the route through this link alone.
    auto* link = p.gm->gameObject().AddComponent<game::RouteSettingsLink>();
    link->setUp = p.setUp;
    link->assists = p.assists;
    if (hud.hudRoot) {
        link->hud = hud.hudRoot->GetComponent<game::RouteHud>();
        link->textSize = hud.hudRoot->GetComponent<game::HudTextSize>();
    }
    reg->Route = link;
    if (GameObject* lever = BuildManualGear(engine::Assets::Path("ui/manual_gear.json"),
                                            hud.controlsRoot ? &hud.controlsRoot->transform() : nullptr))
        reg->ManualGear = lever;

    // The settings screen in the pause overlay's window; it applies the stored settings at the start.
    if (GameObject* window = ui->settingWindow) {
        if (settingHint) settingHint->SetActive(false);
        BuildSettingsScreen(engine::Assets::Path("ui/settings.json"), &window->transform(),
                            GameObject::Create("SettingManager"), {.isGamePlay = true});
    }
}
}  // namespace

engine::StagedScene GamePlaySceneSteps(const GamePlayOptions& options) {
    auto p = std::make_shared<Prepared>();
    p->options = options;
    engine::StagedScene steps;
    steps.prepare.push_back([p] { ReadChoices(*p); });
    // Objects made in the order one build makes them, split over frames while the menu's
    // loading panel shows (they wake together at the switch, in that order).
    steps.buildAhead.push_back([p] { MakeHud(*p); });
    steps.buildAhead.push_back([p] { MakeCameraAndRoute(*p); });
    steps.build = [p] { FinishScene(*p); };
    return steps;
}

}  // namespace content
