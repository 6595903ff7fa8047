#include "content/GamePlayScene.h"

#include <fstream>
#include <random>

#include "content/BusBuilder.h"
#include "content/PassengerBuilder.h"
#include "content/RouteBuilder.h"
#include "content/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/PrefManager.h"
#include "game/audio/AudioClipBank.h"
#include "game/audio/AudioManager.h"
#include "game/route/AdBreak.h"
#include "game/route/Autopilot.h"
#include "game/route/GameManager.h"
#include "game/route/GenralManager.h"
#include "game/route/Minimap.h"
#include "game/route/PlayerVehicle.h"
#include "game/route/RainFall.h"
#include "game/route/RightMirrorView.h"
#include "game/route/RouteHud.h"
#include "game/route/UIManager.h"
#include "vehicle/DrivingCamera.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/JoystickControl.h"
#include "vehicle/PedalButton.h"
#include "vehicle/PlayerVehicles.h"
#include "vehicle/SteeringButtons.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleSettings.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;

namespace {
const std::string kAssets = COACHWAY_ASSET_DIR;
Color skyColour{0.52f, 0.7f, 0.9f};  // the camera's clear colour for the time of day

// A named object below a root, whatever its active state.
GameObject* FindIn(GameObject* root, const std::string& name) {
    Transform* t = root ? root->transform().FindDeep(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

template <typename T>
T* FindComponent(GameObject* root, const std::string& name) {
    GameObject* o = FindIn(root, name);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) engine::Log::Error("HUD layout has no " + name);
    return c;
}

void OnClick(GameObject* root, const std::string& name, std::function<void()> fn) {
    if (auto* b = FindComponent<engine::Button>(root, name)) b->onClick.AddListener(std::move(fn));
}

void SetUpSky(int dayCycle) {
    struct Look {
        Color sun, ambient, fog, sky;
        float intensity, pitch;
    };
    const Look looks[] = {
        {{1.f, 0.97f, 0.9f}, {0.45f, 0.5f, 0.58f}, {0.72f, 0.8f, 0.88f}, {0.52f, 0.7f, 0.9f}, 1.1f, 50},
        {{1.f, 0.62f, 0.35f}, {0.4f, 0.3f, 0.32f}, {0.78f, 0.55f, 0.45f}, {0.85f, 0.5f, 0.35f}, 0.75f, 12},
        {{0.45f, 0.55f, 0.8f}, {0.09f, 0.1f, 0.16f}, {0.04f, 0.05f, 0.09f}, {0.02f, 0.03f, 0.07f}, 0.2f, 35},
    };
    const Look& l = looks[dayCycle >= 0 && dayCycle <= 2 ? dayCycle : 0];
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({l.pitch, 35, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(l.sun);
    light->SetIntensity(l.intensity);
    engine::RenderSettings::SetAmbientLight(l.ambient);
    engine::RenderSettings::SetFogColor(l.fog);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    engine::RenderSettings::SetFogStartDistance(dayCycle == 2 ? 40.f : 150.f);
    engine::RenderSettings::SetFogEndDistance(dayCycle == 2 ? 260.f : 900.f);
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
// The player's controls: pedals, steering of the stored mode, gears, keyboard and gamepad.
template <typename Find>
void BuildDrivingControls(Find& find, GameObject* controlsRoot, vehicle::DrivingCamera* camera,
                          game::GameManager* gm) {
    GameObject* holder = GameObject::Create("DrivingControls");
    auto* controls = holder->AddComponent<vehicle::DrivingControls>();
    controls->drivingCamera = camera;
    if (GameObject* gas = find("GasPedal")) controls->gasPedal = gas->AddComponent<vehicle::PedalButton>();
    if (GameObject* gas = find("GradualGasPedal")) {
        auto* pedal = gas->AddComponent<vehicle::PedalButton>();
        pedal->gradual = true;
        controls->gradualGasPedal = pedal;
    }
    if (GameObject* brake = find("BrakePedal"))
        controls->brakePedal = brake->AddComponent<vehicle::PedalButton>();
    if (controlsRoot) {
        auto* buttons = controlsRoot->AddComponent<vehicle::SteeringButtons>();
        controls->steeringButtons = buttons;
        engine::Ref<vehicle::SteeringButtons> b(buttons);
        auto hold = [&](const char* name, bool left) {
            GameObject* o = find(name);
            if (!o) return;
            auto* trigger = o->AddComponent<engine::EventTrigger>();
            trigger->onPointerDown.AddListener([b, left](engine::PointerEventData&) {
                if (auto* s = b.Get()) left ? s->SetLeft(true) : s->SetRight(true);
            });
            trigger->onPointerUp.AddListener([b, left](engine::PointerEventData&) {
                if (auto* s = b.Get()) left ? s->SetLeft(false) : s->SetRight(false);
            });
        };
        hold("SteerLeftBtn", true);
        hold("SteerRightBtn", false);
    }
    if (GameObject* wheel = find("SteeringWheel"))
        controls->steeringWheel = wheel->AddComponent<vehicle::SteeringWheelControl>();
    if (GameObject* stick = find("Joystick"))
        controls->joystick = stick->AddComponent<vehicle::JoystickControl>();

    // Show the steering of the stored mode: buttons (0), tilt (1, no on-screen steering),
    // wheel (2), joystick (3).
    const int mode = game::PrefManager::SettingCarControll();
    vehicle::VehicleSettings::Instance().SetMobileController(mode);
    for (const char* name : {"SteerLeftBtn", "SteerRightBtn"})
        if (GameObject* o = find(name)) o->SetActive(mode == 0);
    if (GameObject* o = find("SteeringWheel")) o->SetActive(mode == 2);
    if (GameObject* o = find("Joystick")) o->SetActive(mode == 3);

    engine::Ref<game::GameManager> g(gm);
    controls->cruiseEnabled = [] { return game::PrefManager::IsCruiseEnable(); };
    controls->cruiseTarget = [g] { return g ? static_cast<float>(g->targetSpeed) : 60.f; };
    controls->onHorn = [g](bool on) {
        if (g) g->Horn(on);
    };
    controls->onPause = [g] {
        if (g && g->uiManager && g->uiManager->gameSettingCanvas)
            g->GameSetting(!g->uiManager->gameSettingCanvas->activeSelf());
    };
    // The automatic gearbox's drive, neutral and reverse buttons.
    auto gear = [&](const char* name, std::function<void(vehicle::VehicleController&)> fn) {
        GameObject* o = find(name);
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        if (b)
            b->onClick.AddListener([fn] {
                if (auto* v = vehicle::PlayerVehicles::Active()) fn(*v);
            });
    };
    gear("GearDriveBtn", [](vehicle::VehicleController& v) {
        v.SetNeutral(false);
        if (v.gearbox().currentGear() < 0) v.StartGearChange(0);
    });
    gear("GearNeutralBtn", [](vehicle::VehicleController& v) { v.SetNeutral(true); });
    gear("GearReverseBtn", [](vehicle::VehicleController& v) {
        v.SetNeutral(false);
        v.StartGearChange(-1);
    });
}
}  // namespace

void BuildGamePlayScene(const GamePlayOptions& options) {
    // Start straight into a route as the menu would: the global audio manager must exist.
    if (!game::AudioManager::Instance && engine::Resources::Has(game::AudioManager::kTemplateName))
        GameObject::Instantiate(game::AudioManager::kTemplateName, {}, {});

    const int dayCycle = game::PrefManager::DayCycle();
    SetUpSky(dayCycle);
    TimeOfDay tod{dayCycle >= 0 && dayCycle <= 2 ? dayCycle : 0};

    std::string error;
    auto catalogue = RouteCatalog::Load(kAssets + "/routes.json", &error);
    if (!catalogue) {
        engine::Log::Error(error);
        return;
    }
    const auto passengers = RegisterPassengerTemplates();
    const auto buses = RegisterBusTemplates(LoadBusCatalogue(kAssets + "/vehicles.json"));

    // HUD first: the controller's set-up reads it.
    std::vector<GameObject*> canvases;
    {
        std::ifstream in(kAssets + "/ui/hud.json");
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_discarded() && doc.contains("canvases"))
            for (const auto& c : doc["canvases"]) canvases.push_back(engine::UiLayout::Build(c));
    }
    GameObject* hudRoot = canvases.size() > 0 ? canvases[0] : nullptr;
    GameObject* controlsRoot = canvases.size() > 1 ? canvases[1] : nullptr;
    GameObject* overlayRoot = canvases.size() > 2 ? canvases[2] : nullptr;
    auto find = [&](const std::string& name) {
        for (GameObject* root : canvases)
            if (GameObject* o = FindIn(root, name)) return o;
        engine::Log::Error("HUD layout has no " + name);
        return static_cast<GameObject*>(nullptr);
    };

    GameObject* cameraObject = GameObject::Create("VehicleCamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60);
    camera->SetFarClipPlane(game::PrefManager::SettingCameraFar() > 0 ? game::PrefManager::SettingCameraFar()
                                                                      : 1000.f);
    camera->SetBackgroundColor(skyColour);
    auto* driving = cameraObject->AddComponent<vehicle::DrivingCamera>();
    driving->onModeChanged = [](vehicle::CameraMode m) { game::FollowCameraRain(m); };

    GameObject* controller = GameObject::Create("GameManager");
    auto* ui = controller->AddComponent<game::UIManager>();
    auto* gm = controller->AddComponent<game::GameManager>();
    gm->Vehicle = buses;
    gm->audioSource = controller->AddComponent<engine::AudioSource>();
    gm->countClip = game::AudioClipBank::Get("Button Click");
    gm->rainObj = BuildRain();
    gm->rainDropObj = find("RainDrops");

    for (size_t i = 0; i < catalogue->routes.size(); ++i) {
        const RouteData& data = catalogue->routes[i];
        BuiltRoute built = BuildRoute(data, static_cast<int>(i), passengers, tod);
        game::BusLevel level;
        level.levelNo = data.levelNo;
        level.LevelCash = data.LevelCash;
        level.LevelTime = data.LevelTime;
        level.parkingLevels = built.root;
        level.waypoints = built.waypoints;
        ui->LevelTaxi.push_back(level);
        if (options.autopilot && static_cast<int>(i) == game::PrefManager::MapId())
            controller->AddComponent<game::Autopilot>()->drivingLine = built.drivingLine;
    }

    // The HUD record.
    ui->ControlsCanvas = controlsRoot ? controlsRoot->GetComponent<engine::Canvas>() : nullptr;
    ui->loadingPanel = find("LoadingPanel");
    ui->gameSettingCanvas = find("PausePanel");
    ui->settingWindow = find("SettingWindow");
    ui->TimeOverPanel = find("TimeOverPanel");
    ui->TaxiFadePanel = find("TaxiFadePanel");
    ui->CommercialBreak = find("CommercialBreak");
    ui->rightMirror = find("RightMirror");
    ui->GameCompletePanel = find("GameCompletePanel");
    ui->GameFinishPanel = find("GameFinishPanel");
    ui->ResultPanel = find("ResultPanel");
    ui->DoubleCashBtn = find("DoubleCashBtn");
    ui->ContinueBtn = find("ContinueBtn");
    ui->NoThanksBtn = find("NoThanksBtn");
    ui->timeText = FindComponent<engine::Text>(overlayRoot, "TimeValue");
    ui->routText = FindComponent<engine::Text>(overlayRoot, "RouteValue");
    ui->earningText = FindComponent<engine::Text>(overlayRoot, "EarningValue");
    ui->penalityText = FindComponent<engine::Text>(overlayRoot, "PenaltyValue");
    ui->speedText = FindComponent<engine::Text>(hudRoot, "CruiseSpeedText");
    ui->speedChange = find("SpeedChange");
    ui->distanceTrackerText = FindComponent<engine::Text>(hudRoot, "DistanceText");
    ui->RightIndicator = find("RightIndicator");
    ui->LeftIndicator = find("LeftIndicator");
    ui->wiper = FindComponent<engine::Image>(hudRoot, "WiperBtn");
    ui->VehicleCamera = cameraObject;
    ui->gateOpenBtn = find("GateOpenBtn");
    if (!options.autopilot) BuildDrivingControls(find, controlsRoot, driving, gm);
    if (GameObject* brake = find("BrakePedal")) ui->breakBtn = brake->GetComponent<vehicle::PedalButton>();

    // HUD controls to the controller's handlers.
    engine::Ref<game::GameManager> g(gm);
    auto call = [g](auto fn) {
        return [g, fn] {
            if (game::GameManager* m = g.Get()) fn(*m);
        };
    };
    OnClick(hudRoot, "PauseBtn", call([](game::GameManager& m) { m.GameSetting(true); }));
    OnClick(overlayRoot, "ResumeBtn", call([](game::GameManager& m) { m.GameSetting(false); }));
    OnClick(overlayRoot, "HomeBtn", call([](game::GameManager& m) { m.GameHome(); }));
    OnClick(overlayRoot, "TimeOverHomeBtn", call([](game::GameManager& m) { m.GameHome(); }));
    OnClick(overlayRoot, "SettingsBtn", call([](game::GameManager& m) { m.SettingWindow(true); }));
    OnClick(overlayRoot, "SettingCloseBtn", call([](game::GameManager& m) { m.SettingWindow(false); }));
    OnClick(overlayRoot, "SkipBtn", call([](game::GameManager& m) { m.SkipLevel(); }));
    OnClick(overlayRoot, "RewardBtn", call([](game::GameManager& m) { m.InGameReward(); }));
    OnClick(overlayRoot, "ContinueBtn", call([](game::GameManager& m) { m.Continue(); }));
    OnClick(overlayRoot, "DoubleCashBtn", call([](game::GameManager& m) { m.X2Cash(); }));
    OnClick(overlayRoot, "NoThanksBtn", [ui] {
        if (ui->NoThanksBtn) ui->NoThanksBtn->SetActive(false);
        if (ui->DoubleCashBtn) ui->DoubleCashBtn->SetActive(false);
        if (ui->ContinueBtn) ui->ContinueBtn->SetActive(true);
    });
    OnClick(hudRoot, "WiperBtn", call([](game::GameManager& m) { m.Wiper(); }));
    OnClick(hudRoot, "TowBtn", call([](game::GameManager& m) { m.Tow(); }));
    OnClick(hudRoot, "GateOpenBtn", call([](game::GameManager& m) { m.OpenBusGate(); }));
    OnClick(hudRoot, "SpeedUpBtn", call([](game::GameManager& m) { m.ChangeSpeedLimit(true); }));
    OnClick(hudRoot, "SpeedDownBtn", call([](game::GameManager& m) { m.ChangeSpeedLimit(false); }));
    auto* mirrorImage = FindComponent<engine::Image>(hudRoot, "MirrorBtn");
    OnClick(hudRoot, "MirrorBtn", call([mirrorImage](game::GameManager& m) { m.RightMirrir(mirrorImage); }));
    auto* cruiseImage = FindComponent<engine::Image>(hudRoot, "CruiseBtn");
    OnClick(hudRoot, "CruiseBtn",
            call([cruiseImage](game::GameManager& m) { m.CruiseControll(cruiseImage); }));
    OnClick(hudRoot, "CameraBtn", [driving] { driving->NextCamera(); });
    // The horn sounds while held.
    if (GameObject* hornObject = find("HornBtn")) {
        auto* horn = hornObject->AddComponent<engine::EventTrigger>();
        horn->onPointerDown.AddListener([g](engine::PointerEventData&) {
            if (game::GameManager* m = g.Get()) m->Horn(true);
        });
        horn->onPointerUp.AddListener([g](engine::PointerEventData&) {
            if (game::GameManager* m = g.Get()) m->Horn(false);
        });
    }

    // The commercial-break panel counts itself down: a second a step, then the ad.
    if (GameObject* panel = ui->CommercialBreak) {
        auto* brk = panel->AddComponent<game::AdBreak>();
        brk->BGFill = find("BGFill");
        brk->commercialAdObj = panel;
        brk->timeText = FindComponent<engine::Text>(overlayRoot, "CountText");
        auto* anim = panel->AddComponent<engine::Animator>();
        auto& count = anim->AddState("Count");
        for (float t : {1.f, 2.f, 3.f}) count.Event(t, [brk] { brk->ChnageTime(); });
        count.Event(3.f, [brk] { brk->ShowAd(); });
        count.length = 4.5f;
        anim->SetDefaultState("Count");
    }
    // A tow fades the screen out and back in.
    if (GameObject* fade = ui->TaxiFadePanel) {
        auto* image = fade->GetComponent<engine::Image>();
        auto* anim = fade->AddComponent<engine::Animator>();
        auto& state = anim->AddState("Fade");
        state.Colour(
            [image](const Color& c) {
                if (image) image->color = c;
            },
            {{0, {0, 0, 0, 1}}, {0.8f, {0, 0, 0, 0}}});
        state.Active(fade, {{0, true}, {0.8f, false}});
        anim->SetDefaultState("Fade");
    }

    auto* readout = hudRoot ? hudRoot->AddComponent<game::RouteHud>() : nullptr;
    if (readout) {
        readout->speedText = FindComponent<engine::Text>(hudRoot, "SpeedText");
        readout->speedUnitText = FindComponent<engine::Text>(hudRoot, "SpeedUnit");
        readout->gearText = FindComponent<engine::Text>(hudRoot, "GearText");
        readout->routeLabel = FindComponent<engine::Text>(hudRoot, "RouteLabel");
        readout->cornerFL = FindComponent<engine::Image>(hudRoot, "CornerFL");
        readout->cornerFR = FindComponent<engine::Image>(hudRoot, "CornerFR");
        readout->cornerBL = FindComponent<engine::Image>(hudRoot, "CornerBL");
        readout->cornerBR = FindComponent<engine::Image>(hudRoot, "CornerBR");
        readout->parkAssist = find("ParkAssist");
    }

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
    if (auto* mapImage = FindComponent<engine::Image>(hudRoot, "Minimap"))
        mapImage->SetSprite(mapTexture.get());

    if (GameObject* mirror = ui->rightMirror) {
        auto* link = mirror->AddComponent<game::RightMirrorView>();
        link->view = mirror->GetComponent<engine::Image>();
        link->texture = std::make_shared<engine::Texture>(360, 220);
        link->texture->SetRenderTarget(true);
    }

    GameObject* registry = GameObject::Create("GenralManager");
    auto* reg = registry->AddComponent<game::GenralManager>();
    reg->VehicleCamera = cameraObject;
    reg->camera = camera;
    reg->NormalGasBtn = find("GasPedal");
    reg->GradualGasBtn = find("GradualGasPedal");
    reg->AutoGear = find("AutoGear");
    reg->ManualGear = find("ManualGear");
}

}  // namespace content
