#include "content/GamePlayScene.h"

#include <cassert>
#include <random>

#include "content/BusBuilder.h"
#include "content/Hud.h"
#include "content/ManualGearControl.h"
#include "content/PassengerBuilder.h"
#include "content/RouteBuilder.h"
#include "content/SceneKit.h"
#include "content/SettingsScreen.h"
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
#include "game/route/GenralManager.h"
#include "game/route/Minimap.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/RainFall.h"
#include "game/route/RouteSetUp.h"
#include "game/route/UIManager.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/SteeringWheelControl.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {
Color skyColour{0.52f, 0.7f, 0.9f};  // the camera's clear colour for the time of day

// The sun, sky and fog of the time of day; rain draws an overcast grey sky, a dimmer sun and
// fog closer in over any time of day.
void SetUpSky(int dayCycle, bool rain) {
    struct Look {
        Color sun, ambient, fog, sky;
        float intensity, pitch;
    };
    const Look looks[] = {
        {{1.f, 0.97f, 0.9f}, {0.45f, 0.5f, 0.58f}, {0.72f, 0.8f, 0.88f}, {0.52f, 0.7f, 0.9f}, 1.1f, 50},
        {{1.f, 0.62f, 0.35f}, {0.4f, 0.3f, 0.32f}, {0.78f, 0.55f, 0.45f}, {0.85f, 0.5f, 0.35f}, 0.75f, 12},
        {{0.45f, 0.55f, 0.8f}, {0.09f, 0.1f, 0.16f}, {0.04f, 0.05f, 0.09f}, {0.02f, 0.03f, 0.07f}, 0.2f, 35},
    };
    Look l = looks[dayCycle >= 0 && dayCycle <= 2 ? dayCycle : 0];
    if (rain) {
        const auto overcast = [](const Color& c, float grey, float keep) {
            const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            return Color{lum * grey + c.r * keep, lum * grey + c.g * keep,
                         lum * grey + c.b * keep * 0.9f + 0.02f};
        };
        l.sky = overcast(l.sky, 0.55f, 0.12f);
        l.fog = overcast(l.fog, 0.6f, 0.15f);
        l.ambient = overcast(l.ambient, 0.75f, 0.1f);
        l.intensity *= 0.45f;
    }
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({l.pitch, 35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(l.sun);
    light->SetIntensity(l.intensity);
    engine::RenderSettings::SetAmbientLight(l.ambient);
    engine::RenderSettings::SetFogColor(l.fog);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    engine::RenderSettings::SetFogStartDistance(dayCycle == 2 || rain ? 40.f : 150.f);
    engine::RenderSettings::SetFogEndDistance(dayCycle == 2 ? 260.f : rain ? 420.f : 900.f);
    engine::RenderSettings::SetFog(false);  // the route controller switches it on
    skyColour = l.sky;
}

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
        engine::Log::Error(error);
        return;
    }
    const std::vector<BusEntry> busCatalogue = LoadBusCatalogue(engine::Assets::Path("vehicles.json"));
    // The menu's choices, read and checked once; everything below is handed this record.
    const game::RouteSetUp setUp = game::ReadRouteSetUp(static_cast<int>(catalogue->routes.size()),
                                                        static_cast<int>(busCatalogue.size()));

    SetUpSky(setUp.look(), setUp.rain());
    const TimeOfDay tod{setUp.look(), setUp.rain()};
    const auto passengers = RegisterPassengerTemplates();
    const auto buses = RegisterBusTemplates(busCatalogue, setUp.night());

    // HUD first: the controller's set-up reads it.
    Hud hud = LoadHud(engine::Assets::Path("ui/hud.json"));

    GameObject* cameraObject = GameObject::Create("VehicleCamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    camera->SetFarClipPlane(game::PrefManager::SettingCameraFar() > 0 ? game::PrefManager::SettingCameraFar()
                                                                      : 1000.f);
    camera->SetBackgroundColor(skyColour);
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

    // Every route keeps its record; only the one played is built.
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
            if (options.autopilot)
                controller->AddComponent<game::Autopilot>()->drivingLine = built.drivingLine;
        }
        ui->LevelTaxi.push_back(level);
    }

    BindHud(hud, *gm, *ui, cameraObject, driving, !options.autopilot);
    // A HUD that lacks a reference would turn its operation into a silent no-op: a debug
    // build stops here instead.
    std::vector<std::string> missing = ui->MissingReferences();
    if (options.autopilot) std::erase(missing, "breakBtn");  // the driver bot has no pedals
    for (const std::string& name : missing) engine::Log::Error("the gameplay HUD does not bind " + name);
    assert(missing.empty() && "the gameplay HUD is wired incompletely");

    // Minimap: a camera above the bus drawing into the HUD's corner.
    GameObject* mapCamObject = GameObject::Create("MinimapCamera");
    auto* mapCam = mapCamObject->AddComponent<engine::Camera>();
    auto mapTexture = std::make_shared<engine::Texture>(320, 320);
    mapTexture->SetRenderTarget(true);
    mapCam->SetTargetTexture(mapTexture);
    mapCam->SetFieldOfView(70);
    mapCam->SetBackgroundColor(skyColour);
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
