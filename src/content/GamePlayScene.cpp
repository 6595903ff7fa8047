#include "content/GamePlayScene.h"

#include <random>

#include "content/BusBuilder.h"
#include "content/DataCheck.h"
#include "content/Hud.h"
#include "content/ManualGearControl.h"
#include "content/PassengerBuilder.h"
#include "content/RouteBuilder.h"
#include "content/SceneKit.h"
#include "content/SettingsScreen.h"
#include "content/SkyLook.h"
#include "content/TrafficBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "game/PrefManager.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/AudioManager.h"
#include "game/route/Autopilot.h"
#include "game/route/GameManager.h"
#include "game/route/DrivingAssists.h"
#include "game/route/GenralManager.h"
#include "game/route/HudTextSize.h"
#include "game/route/RouteHud.h"
#include "vehicle/DrivingControls.h"
#include "game/route/Minimap.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/RainFall.h"
#include "game/route/RouteSetUp.h"
#include "game/route/UIManager.h"
#include "game/route/WindscreenRain.h"
#include "vehicle/DrivingCamera.h"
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
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    for (int i = 0; i < 400; ++i) {
        GameObject* s = AddBox(&rain->transform(), "Drop", {0.02f, 0.7f, 0.02f}, streak,
                               {u(rng) * fall->radius, u(rng) * fall->height * 0.5f, u(rng) * fall->radius});
        fall->streaks.push_back(&s->transform());
    }
    rain->SetActive(false);
    return rain;
}
}  // namespace

void BuildGamePlayScene(const GamePlayOptions& options) {
    // Start straight into a route as the menu would: the global audio manager must exist.
    if (!game::AudioManager::Instance && engine::Resources::Has(game::AudioManager::kTemplateName))
        GameObject::Instantiate(game::AudioManager::kTemplateName, {}, {});

    std::string error;
    auto catalogue = RouteCatalog::Load(engine::Assets::Path("routes.json"), &error);
    if (!catalogue) {
        ReportSceneFault(error);
        return;
    }
    const std::vector<BusEntry> busCatalogue = LoadBusCatalogue(engine::Assets::Path("vehicles.json"));
    // The menu's choices, read and checked once; everything below is handed this record.
    const game::RouteSetUp setUp = game::ReadRouteSetUp(static_cast<int>(catalogue->routes.size()),
                                                        static_cast<int>(busCatalogue.size()));

    const SkyLook look = SkyLookFor(setUp.look(), setUp.rain());
    ApplySkyLook(look);
    const TimeOfDay tod{setUp.look(), setUp.rain(), GroundShadowPerMetre(look)};
    const auto passengers = RegisterPassengerTemplates();
    const auto buses = RegisterBusTemplates(busCatalogue);

    // HUD first: the controller's set-up reads it.
    Hud hud = LoadHud(engine::Assets::Path("ui/hud.json"));

    GameObject* cameraObject = GameObject::Create("VehicleCamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    camera->SetFarClipPlane(game::PrefManager::SettingCameraFar() > 0 ? game::PrefManager::SettingCameraFar()
                                                                      : 1000.f);
    camera->SetClearFlags(engine::CameraClearFlags::Skybox);
    camera->SetBackgroundColor(look.sky.horizon);
    auto* driving = cameraObject->AddComponent<vehicle::DrivingCamera>();
    driving->onModeChanged = [raining = setUp.rain()](vehicle::CameraMode m) {
        game::FollowCameraRain(m, raining);
    };

    GameObject* controller = GameObject::Create("GameManager");
    auto* ui = controller->AddComponent<game::UIManager>();
    auto* gm = controller->AddComponent<game::GameManager>();
    gm->Vehicle = buses;
    gm->setUp = setUp;
    gm->audioSource = controller->AddComponent<engine::AudioSource>();
    gm->countClip = game::AudioClipBank::Get("Button Click");
    gm->rainObj = BuildRain();
    gm->rainDropObj = hud.Find("RainDrops");
    if (GameObject* drops = gm->rainDropObj) {
        auto* glass = drops->AddComponent<game::WindscreenRain>();
        glass->image = drops->GetComponent<engine::Image>();
        glass->camera = driving;
    }

    // Every route keeps its record; only the one played is built.
    game::DrivingAssists* assists = nullptr;  // the player's, for the settings to switch
    for (size_t i = 0; i < catalogue->routes.size(); ++i) {
        const RouteData& data = catalogue->routes[i];
        game::BusLevel level;
        level.levelNo = data.levelNo;
        level.LevelCash = data.LevelCash;
        level.LevelTime = data.LevelTime;
        if (static_cast<int>(i) == setUp.route) {
            BuiltRoute built = BuildRoute(data, static_cast<int>(i), passengers, tod);
            level.parkingLevels = built.root;
            level.waypoints = built.waypoints;
            const size_t bus = static_cast<size_t>(setUp.bus);
            TrafficSetUp traffic{setUp.trafficDensity,
                                 bus < busCatalogue.size() ? busCatalogue[bus].length : 12.f,
                                 {},
                                 4000u + static_cast<unsigned>(i)};
            for (const BusEntry& entry : busCatalogue) traffic.paints.push_back(entry.body);
            BuildTraffic(&built.root->transform(), data, tod, traffic);
            if (options.autopilot) {
                controller->AddComponent<game::Autopilot>()->drivingLine = built.drivingLine;
            } else {
                assists = controller->AddComponent<game::DrivingAssists>();
                assists->drivingLine = built.drivingLine;
                assists->speedLimitKmh = data.speedLimit;
            }
        }
        ui->LevelTaxi.push_back(level);
    }

    // The first-drive guide shows until it has once been finished or skipped.
    const GuideStart guide{.show = !game::PrefManager::FirstDriveGuideDone(),
                           .touch = options.touchInput,
                           .steeringOption = setUp.steeringOption};
    BindHud(hud, *gm, *ui, cameraObject, driving, !options.autopilot, guide);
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
    mapCam->SetBackgroundColor(look.fog);
    mapCam->SetFarClipPlane(200);
    mapCam->SetDepth(-10);
    mapCamObject->AddComponent<game::Minimap>();
    if (auto* mapImage = hud.Get<engine::Image>("Minimap")) mapImage->SetSprite(mapTexture.get());

    GameObject* registry = GameObject::Create("GenralManager");
    auto* reg = registry->AddComponent<game::GenralManager>();
    reg->VehicleCamera = cameraObject;
    reg->camera = camera;
    reg->NormalGasBtn = hud.Find("GasPedal");
    reg->GradualGasBtn = hud.Find("GradualGasPedal");
    reg->AutoGear = hud.Find("AutoGear");
    reg->ManualGear = hud.Find("ManualGear");
    reg->Steer = hud.Get<vehicle::SteeringWheelControl>("SteeringWheel");
    reg->Assists = assists;
    if (GameObject* controls = GameObject::Find("DrivingControls"))
        reg->Controls = controls->GetComponent<vehicle::DrivingControls>();
    if (hud.hudRoot) {
        reg->Hud = hud.hudRoot->GetComponent<game::RouteHud>();
        reg->TextSize = hud.hudRoot->GetComponent<game::HudTextSize>();
    }
    if (GameObject* lever = BuildManualGear(engine::Assets::Path("ui/manual_gear.json"),
                                            hud.controlsRoot ? &hud.controlsRoot->transform() : nullptr))
        reg->ManualGear = lever;

    // The settings screen in the pause overlay's window; it applies the stored settings at the start.
    if (GameObject* window = hud.Find("SettingWindow")) {
        if (GameObject* hint = hud.Find("SettingHint")) hint->SetActive(false);
        BuildSettingsScreen(engine::Assets::Path("ui/settings.json"), &window->transform(),
                            GameObject::Create("SettingManager"), {.isGamePlay = true});
    }
}

}  // namespace content
